/*
 * Works out speeds, accelerations and path lengths from the G-variable settings and a command
 * record. The base methods pick a value in the units of the settings, and convertSpeed turns it
 * into a motion speed by the class that axisClass gives the axis. getFeedSpeedNR hands a record to
 * the kinematics model or to getFeedSpeedAxes, which weighs travel, head rotation and
 * acceleration; fillRapidSpeed weighs the same things for rapid moves. Both give a ratio besides
 * the speed. No result is kept between calls, so a changed setting acts on the next call.
 */
#include <core/kinematicsmodel.h>
#include <core/numeric.h>
#include <core/planeaxes.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>

#include <QDebug>
#include <cmath>

namespace
{

// Axis mapping codes of the drives set-up.
enum Mapping { X1 = 0, Y1 = 1, Z1 = 2, A1 = 3, B1 = 4, C1 = 5, Linear = 9, Rotational = 10 };

// Codes 6, 7 and 8 have no name in the enum but lie inside the range, so they count as known too.
bool knownMapping(int mapping)
{
    return mapping >= X1 && mapping <= Rotational;
}

// a1, b1, c1: rotations about x, y and z that may count as tool-tip motion.
bool turnsAboutAxis(int mapping)
{
    return mapping == A1 || mapping == B1 || mapping == C1;
}

// a2, b2, c2 and "rotational": moved the short way.
bool shortWayMapping(int mapping)
{
    return (mapping >= 6 && mapping <= 8) || mapping == Rotational;
}

// There is no range check: the shift needs an axis from 0 to 30, so the index must be bounded
// before the call.
bool inMask(int mask, int axis)
{
    return (mask & (1 << axis)) != 0;
}

// Records whose speed is their own, already converted one.
bool ownSpeed(const QCmdRec *rec)
{
    return rec->state.processCode == 9 || rec->state.processCode == 2045;
}

// Axis index of the group operations: outside 0..7 counts as axis 0.
int groupAxis(int axis)
{
    return (axis < 0 || axis > 7) ? 0 : axis;
}

// Tool-tip displacements of x, y and z that the rotation of a head with a pivot arm of length h
// adds between the a and b angles of the start and the end.
void pivotDisplacement(const QCmdRec *rec, double h, bool withX, bool withYZ, double delta[3])
{
    const double a0 = rec->start.a, b0 = rec->start.b, a1 = rec->end.a, b1 = rec->end.b;
    // Only the two end positions are compared. With h = 100, a = 0 and b turning from 0 to 30
    // degrees (given in radians), x gets 100 * 0.5 = 50, y gets 0 and z gets 100 * (1 - 0.866) =
    // 13.4. From -30 to 30 degrees z gets 0, although the tip moves in between.
    delta[0] = withX ? h * std::fabs(std::sin(b0) - std::sin(b1)) : 0.0;
    delta[1] =
        withYZ ? h * std::fabs(std::sin(a0) * std::cos(b0) - std::sin(a1) * std::cos(b1)) : 0.0;
    delta[2] =
        withYZ ? h * std::fabs(std::cos(a1) * std::cos(b1) - std::cos(a0) * std::cos(b0)) : 0.0;
}

} // namespace

// Limits in the units of the settings, so they are compared with raw values or converted first. A
// limit of 0 makes maxSpeed fall back to the rapid speed.
double ZelCNCBase::axisMaxSpeed(int axis) const
{
    static const double defaults[8] = {3000, 3000, 3000, 360, 360, 360, 0, 0};
    return (axis >= 0 && axis < 8) ? defaults[axis] : 0.0;
}

ZelCNCBase::AxisClass ZelCNCBase::axisClass(int axis) const
{
    // Index 8 is answered before any mapping is read: the acceleration methods use it as an extra
    // entry past the eight axes, and convertAcceleration needs a class for it.
    if (axis == 8)
        return LinearAxis;
    const int mapping = axisType(axis);
    if (mapping == X1 || mapping == Y1 || mapping == Z1 || mapping == Linear)
        return LinearAxis;
    if (isRotaryAxisType(mapping))
        return RotaryAxis;
    return UnknownAxis;
}

double ZelCNCBase::axisDimension(int axis)
{
    if (axis < 0 || axis > 8)
        return 0.0;
    // The setting of a rotary axis is per degree while positions are in radians, so 100 per degree
    // becomes 100 * 180 / pi = 5729.6 per radian.
    const double perSettingUnit = getFVariable(5530 + axis);
    return axisClass(axis) == RotaryAxis ? perSettingUnit * 180.0 / M_PI : perSettingUnit;
}

// Angles of the angular unit of the settings (0 degrees, 2 grads, other radians) to radians.
static double angleToRadians(int unit, double v)
{
    if (unit == 0)
        return v * M_PI / 180.0;
    if (unit == 2)
        return v * M_PI / 200.0;
    return v;
}

double ZelCNCBase::convertSpeed(int axis, double v)
{
    switch (axisClass(axis)) {
    case LinearAxis: {
        // Unit 0 is per minute, so 6000 gives 100 per second. Units 1 and 2 pass unchanged, and so
        // does an unknown unit after its message.
        const int unit = getIVariable(7003);
        if (unit == 0)
            return v / 60.0;
        if (unit != 1 && unit != 2)
            qDebug() << "Error: Feed Rate Unit not supported:" << unit;
        return v;
    }
    case RotaryAxis: {
        // One revolution per minute is six degrees per second.
        const double radians = angleToRadians(defaultAngularUnit(), v);
        // With degrees as the unit, 10 revolutions per minute give 0.1745 * 6 = 1.047 radians per
        // second, which is 60 degrees per second.
        return getFVariable(7004) != 0.0 ? radians * 6.0 : radians;
    }
    case UnknownAxis:
        break;
    }
    qDebug() << "(5)Error:Unnown AxisMapping:Axis:" << axis;
    return v;
}

double ZelCNCBase::convertCmdSpeed(QCmdRec *rec, int axis, double v)
{
    switch (axisClass(axis)) {
    case LinearAxis: {
        const int unit = getIVariable(7003);
        const bool perRevolution = rec && rec->state.feedPerRev;
        // Feed per revolution is divided by 60 whatever the unit, and so is unit 2, which
        // convertSpeed passes unchanged. The two methods are therefore not interchangeable for a
        // linear axis.
        return (unit == 0 || unit == 2 || perRevolution) ? v / 60.0 : v;
    }
    case RotaryAxis:
        return convertSpeed(axis, v);
    case UnknownAxis:
        break;
    }
    qDebug() << "Error:ConvertSpeed:Unnown Axis:" << axis;
    return v;
}

// Turns a motion speed back into the units of the settings. Feed per revolution is looked at only
// when the unit is not 0: 2 per second at 600 turns per minute gives 2 * 60 / 600 = 0.2 per
// revolution. At a spindle speed of 0.001 or less the quotient would explode, so v comes back
// unchanged.
double ZelCNCBase::convertSpeedBack(QCmdRec *rec, int axis, double v)
{
    switch (axisClass(axis)) {
    case LinearAxis: {
        if (getIVariable(7003) == 0)
            return v * 60.0;
        if (!rec || !rec->state.feedPerRev)
            return v;
        if (!rec->state.cssMode) {
            const double s = spindleSpeedSetting();
            return s > 0.001 ? v * 60.0 / s : v;
        }
        // With constant surface speed the turns depend on x. An x below 0.001, on the centre or
        // negative, counts as 0.001, which keeps n finite; g96MaxSpeed then caps the large value.
        double n = 1000.0 * rec->state.spindleSpeed / (TwoPi * qMax(0.001, rec->start.x));
        if (!(machineType() == 1 && latheXDiameter()))
            n *= 2.0;
        qDebug() << "Convert-back-setting::s=" << n << "<" << g96MaxSpeed();
        const double limit = qMin(g96MaxSpeed(), n);
        return limit > 0.001 ? v * 60.0 / limit : v;
    }
    case RotaryAxis: {
        const int unit = defaultAngularUnit();
        double angle = v;
        if (unit == 0)
            angle = v * 180.0 / M_PI;
        else if (unit == 2)
            angle = v * 200.0 / M_PI;
        return getFVariable(7004) != 0.0 ? angle / 6.0 : angle;
    }
    case UnknownAxis:
        break;
    }
    return v;
}

double ZelCNCBase::convertAcceleration(int axis, double a) const
{
    switch (axisClass(axis)) {
    case LinearAxis:
        return a;
    case RotaryAxis:
        // Only degrees are converted, so 180 becomes pi. The unit read here is the display one,
        // while convertSpeed reads the default one; the two settings can differ.
        return displayAngularUnit() == 0 ? a * M_PI / 180.0 : a;
    case UnknownAxis:
        break;
    }
    qDebug() << "Error:Unknown AxisMapping:" << axis;
    return a;
}

// The default feed `base` during a simulation run: the fast-simulation speed (G7530 on), else
// the rapid speed G-variable `axisRapid` (none when 0), else the general rapid speed; with the
// switch off the simulation feed G7061 when it is set.
static double simulationFeed(ZelCNCBase &core, double base, int axisRapid)
{
    if (core.getFVariable(7530) != 0.0) {
        double v = core.getFVariable(7531);
        if (v < 0.001 && axisRapid > 0)
            v = core.getFVariable(axisRapid);
        if (v < 0.001)
            v = core.getFVariable(7040);
        return v;
    }
    return core.getIVariable(7061) > 0 ? core.getFVariable(7061) : base;
}

double ZelCNCBase::feedSpeedBase(int axis)
{
    const int index = groupAxis(axis);
    const int mapping = axisType(index);
    double base = 0.0;
    int rapidOffset = 0;
    if (!knownMapping(mapping)) {
        qDebug() << "(*1)Unknown axes mapping";
        // An unknown mapping reads the variables of its own index: axis 5 takes G7036 as its feed
        // and G7046 as its rapid. Known mappings other than z share G7031 and G7041, rotary ones
        // included.
        base = getFVariable(7031 + index);
        rapidOffset = index;
    } else if (mapping == Z1) {
        base = getFVariable(7033);
        rapidOffset = 2;
    } else {
        base = getFVariable(7031);
    }
    // A feed under 0.001 counts as unset and gives way to the general feed.
    if (base < 0.001)
        base = getFVariable(7030);
    return simulationRun() ? simulationFeed(*this, base, 7041 + rapidOffset) : base;
}

double ZelCNCBase::feedSpeed(int axis)
{
    // The floor of 0.001 keeps the result usable as a divisor, since getFeedSpeedAxes divides
    // travel by it. An axis outside 0 to 7 is treated as axis 0 in both steps.
    return qMax(0.001, convertSpeed(groupAxis(axis), feedSpeedBase(axis)));
}

// Stays in the units of the settings. The 0 handed to simulationFeed means that no axis rapid is
// tried, only the general one.
double ZelCNCBase::rawFeedSpeed()
{
    double base = getFVariable(7031);
    if (base < 0.001)
        base = getFVariable(7030);
    if (simulationRun())
        base = simulationFeed(*this, base, 0);
    return qMax(0.001, base);
}

// The axis's own rapid, capped by its limit: G7044 = 500 with a limit of 360 gives 360 for axis 3.
// A result under 0.001, from an unset variable or a limit of 0, falls through: axes 0 and 1 take
// the general rapid, the others the largest of G7044 to G7046, or the general one when that is 0.
// These fallbacks are returned without the cap.
double ZelCNCBase::rapidSpeedBase(int axis)
{
    const double general = getFVariable(7040);
    if (axis < 0 || axis > 7) {
        const double v = qMin(axisMaxSpeed(0), general);
        return v < 0.001 ? general : v;
    }
    double v = qMin(axisMaxSpeed(axis), getFVariable(7041 + axis));
    if (v >= 0.001)
        return v;
    if (axis <= 1)
        return general;
    v = qMax(getFVariable(7044), qMax(getFVariable(7045), getFVariable(7046)));
    return v == 0.0 ? general : v;
}

double ZelCNCBase::rapidSpeed(int axis)
{
    // An axis out of range is converted as axis 0, but rapidSpeedBase gets the raw index and
    // answers with the general rapid capped by the limit of axis 0.
    return qMax(0.001, convertSpeed(groupAxis(axis), rapidSpeedBase(axis)));
}

double ZelCNCBase::rawRapidSpeed(int axis)
{
    return qMax(0.001, rapidSpeedBase(axis));
}

// Unlike rapidSpeedBase it does not look at axisMaxSpeed, and only an exact 0 counts as unset. The
// result stays in the units of the settings.
double ZelCNCBase::rapidSpeed4F(int axis)
{
    const double general = getFVariable(7040);
    if (axis < 0 || axis > 7)
        return qMax(0.001, general);
    double v = getFVariable(7041 + axis);
    if (v == 0.0) {
        if (axis <= 1) {
            v = general;
        } else {
            // The macros take the z, a and b rapids here.
            v = qMax(getFVariable(7043), qMax(getFVariable(7044), getFVariable(7045)));
            if (v == 0.0)
                v = general;
        }
    }
    return qMax(0.001, v);
}

double ZelCNCBase::maxSpeed(int axis)
{
    const int index = (axis < 0 || axis >= 8) ? 0 : axis;
    const double setting = axisMaxSpeed(index);
    // A limit of 0 taken literally would hold the axis at the floor speed, so the rapid speed
    // serves as the maximum. rapidSpeed does not call maxSpeed, so this cannot recurse.
    if (setting <= 0.0)
        return rapidSpeed(index);
    return qMax(0.001, convertSpeed(index, setting));
}

double ZelCNCBase::getRapidSpeed(QCmdRec *rec, int axis)
{
    // The rapid feed of the record applies only to axes in its mask; the others keep their
    // configured rapid. It may exceed that rapid, but not maxSpeed.
    if (rec && rec->state.rapidFeedSet && axis >= 0 && axis < 16 && inMask(rec->axisMask, axis) &&
        rec->state.rapidFeed > 0.001)
        return qMin(maxSpeed(axis), convertSpeed(axis, rec->state.rapidFeed));
    return rapidSpeed(axis);
}

double ZelCNCBase::acceleration(int axis) const
{
    // An index out of range is clamped rather than refused. An axis without a value of its own
    // borrows entry 0, which is converted as axis 0, so a linear value is not scaled as if it were
    // an angle.
    const int index = qBound(0, axis, 8);
    const double own = accelerationEntry(index);
    if (accelerationSet(index) && own > 0.001)
        return convertAcceleration(index, own);
    return convertAcceleration(0, accelerationEntry(0));
}

// The rapid or jog acceleration of the table group from entry `first`: x, y and z their own
// when set, else that of x, else the axis acceleration of x; the other axes their axis
// acceleration.
static double groupAcceleration(const ZelCNCBase &core, int first, int axis)
{
    const int index = axis < 1 ? 0 : (axis > 7 ? 8 : axis);
    if (index > 2)
        return core.acceleration(index);
    // For jogging, first = 9, so y reads entry 10. When that is unset it takes entry 9, and when
    // that is unset too, entry 0. The rapid group works the same way from entry 18.
    const double own = core.accelerationEntry(first + index);
    if (own > 0.001)
        return core.convertAcceleration(index, own);
    const double ofX = core.accelerationEntry(first);
    return core.convertAcceleration(0, ofX >= 0.001 ? ofX : core.accelerationEntry(0));
}

double ZelCNCBase::rapid_acceleration(int axis) const
{
    return groupAcceleration(*this, 18, axis);
}

double ZelCNCBase::jog_acceleration(int axis) const
{
    return groupAcceleration(*this, 9, axis);
}

// Expresses a fraction of the rapid speed as a multiple of the speed gained in one cycle: 0.5 *
// 100 / (500 * 0.001) = 100. With the doubled cycle the same speed gives 50.
int ZelCNCBase::speed2drive(double fraction, int axis)
{
    const double a = acceleration(axis);
    double cycle = processingTime();
    if (overspeed2x())
        cycle *= 2.0;
    const double divisor = a * cycle;
    // The negated test also catches a NaN divisor, which a plain comparison with <= 0 would let
    // through to the rounding below.
    if (!(divisor > 0.0) || !std::isfinite(fraction))
        return 0;
    const double value = fraction * rapidSpeed(axis) / divisor;
    // The limits are applied before rounding, so lround gets a value that fits an int, and they
    // are symmetric for both directions.
    if (value >= 32767.0)
        return 32767;
    if (value <= -32767.0)
        return -32767;
    return int(std::lround(value));
}

// Arcs have their own rule, and commands other than lines and arcs take the acceleration of axis
// 0. For a line the slowest linear axis and the slowest rotary axis are found separately and then
// weighed against each other.
double ZelCNCBase::cmdAcceleration(QCmdRec *rec)
{
    if (!rec)
        return acceleration(0);
    if (rec->code == QCmdRec::CodeArc)
        return arcAcceleration(rec);
    if (rec->code != QCmdRec::CodeLine)
        return convertAcceleration(0, accelerationEntry(0));
    double d[9];
    for (int i = 0; i < 9; ++i) {
        const bool moves = inMask(rec->axisMask, i) && inMask(configuredAxes(), i);
        d[i] = moves ? rec->end.get(i) - rec->start.get(i) : 0.0;
    }
    // The axis of the group that needs the longest to cover its travel at its own acceleration
    // (travel over acceleration stands for the squared time). An axis without a configured
    // acceleration takes no part.
    auto longest = [&](int first, int last, double &value) {
        int found = -1;
        value = 0.0;
        for (int i = first; i <= last; ++i) {
            const double own = accelerationEntry(i);
            // An axis without an acceleration of its own is weighed with that of axis 0; it drops
            // out only when the value used is 0 or less.
            const double a = (accelerationSet(i) && own > 0.001)
                                 ? convertAcceleration(i, own)
                                 : convertAcceleration(0, accelerationEntry(0));
            if (a <= 0.0)
                continue;
            // Travel alone does not decide: 50 at 500 gives 0.1 and 10 at 50 gives 0.2, so the
            // shorter travel wins here. When nothing moves, found stays -1.
            const double r = std::fabs(d[i]) / a;
            if (r > value) {
                value = r;
                found = i;
            }
        }
        return found;
    };
    double t1 = 0.0, t2 = 0.0;
    const int p = longest(0, 2, t1);
    const int q = longest(3, 7, t2);
    // Below two steps the linear travel does not count (travel x steps per unit < 2).
    if (p < 0 || std::fabs(d[p]) * axisDimension(p) < 2.0) {
        if (q < 0 || kinematicsKind(q) == 1)
            return acceleration(0);
        return acceleration(q);
    }
    if (t1 > t2)
        return acceleration(p);
    // The rotary axis takes at least as long, so the linear acceleration is lowered by the ratio
    // of the two times: t1 = 0.01 and t2 = 0.04 give a factor of 0.5. t2 cannot be 0 here, because
    // a found p means t1 > 0.
    return acceleration(p) * std::sqrt(t1 / t2);
}

double ZelCNCBase::arcAcceleration(QCmdRec *rec)
{
    // Along an arc both plane axes take their turn at the whole path acceleration, so the
    // weaker of them sets it; the helix axis and any other axis moving with the arc take
    // their share of it.
    double a = rec->planeAcceleration();
    const double length = rec->getArcLength();
    const PlaneAxes ax = planeAxes(rec->state.plane);
    for (int i = 0; i < 8 && length > 1e-9; ++i) {
        if (i == ax.first || i == ax.second || !inMask(rec->axisMask, i))
            continue;
        const double d = std::fabs(rec->end.get(i) - rec->start.get(i));
        const double own = acceleration(i);
        // The axis sees only d / length of the path acceleration, so its own limit allows own *
        // length / d along the path: 200 * 100 / 10 = 2000. A small d thus hardly limits the arc.
        if (d > 1e-9 && own > 0.0)
            a = std::min(a, own * length / d);
    }
    return a;
}

double ZelCNCBase::getFeedSpeed(QCmdRec *rec, int axis)
{
    if (!rec)
        return feedSpeed(axis);
    // A simulation run has its own order of sources: G7061, the record's own speed, the rapid
    // speed when G7530 is on, the feed word, then the default feed. The first that applies wins,
    // and no arc slow-down follows.
    if (simulationRun()) {
        double speed;
        if (getFVariable(7061) > 0.001)
            speed = convertSpeed(0, getFVariable(7061));
        else if (ownSpeed(rec))
            speed = rec->state.processSpeed;
        else if (getFVariable(7530) != 0.0)
            speed = rapidSpeed(axis);
        else if (rec->isFeedrateSet())
            speed = convertSpeed(0, rec->state.feed);
        else
            speed = feedSpeed(axis);
        return rec->state.units == 1 ? speed * 25.4 : speed;
    }
    if (ownSpeed(rec))
        return rec->state.processSpeed;
    const bool arcSlowDown = rec->code == QCmdRec::CodeArc && getFVariable(9790) != 0.0;
    // May stay 0 for an arc without a feed word when slow-down is on; the last line of the method
    // then supplies the default feed.
    double speed = 0.0;
    if (rec->isFeedrateSet()) {
        const double processFeed = getFVariable(7605);
        // When the record's feed variable is G7605, the present value of that variable is used
        // instead of the feed stored in the record, so a later change of the variable still acts.
        if (prgStateFeedVariable(rec) == 7605)
            speed = convertSpeed(0, processFeed);
        else if (getFVariable(7696) != 0.0 && processFeed >= 0.1)
            speed = convertSpeed(0, processFeed);
        else
            speed = convertCmdSpeed(rec, axis, rec->state.feed);
    } else if (machineType() >= 2 && machineType() <= 4) {
        speed = convertSpeed(0, getFVariable(7605));
    } else if (!arcSlowDown) {
        return feedSpeed(axis);
    }
    // G9791 is compared with twice the radius, so it holds a diameter. A nonzero G7607 drops the
    // size test and slows arcs of any radius.
    if (arcSlowDown &&
        (getFVariable(7607) != 0.0 || 2.0 * rec->getSRadius(1) < getFVariable(9791))) {
        const double slowSetting = getFVariable(7606);
        const double slow = convertSpeed(0, slowSetting);
        const int percent = getIVariable(7609);
        if (percent <= 0) {
            speed = slow;
        } else {
            // A speed of 50 at 40 percent gives 20, and a slow speed of 15 lowers that to 15. A
            // slow setting under 0.1 counts as unset and leaves the 20.
            const double share = speed * percent / 100.0;
            speed = slowSetting < 0.1 ? share : qMin(slow, share);
        }
    }
    return speed > 0.001 ? speed : feedSpeed(axis);
}

// ratio is not written when rec is null, so the caller must give it a value beforehand. A
// configuration without a case of its own, such as 1, goes to getFeedSpeedAxes.
double ZelCNCBase::getFeedSpeedNR(QCmdRec *rec, double &ratio)
{
    if (!rec)
        return feedSpeed(0);
    const KinematicsModel &model = kinematicsModel();
    switch (getAxesConfig()) {
    case 0:
        return model.getFeedSpeed_XYZ(*this, rec, ratio);
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        return model.getFeedSpeed_XYZBC(*this, rec, ratio);
    case 4:
        return model.getFeedSpeed_3DPlasma(*this, rec, ratio);
    default:
        return getFeedSpeedAxes(rec, ratio);
    }
}

// Distances of 10 at the start and 20 at the end give 15, by which a turn is converted into an
// approximate tip travel. A null record or an unknown mapping gives 0, which callers take as no
// contribution.
double ZelCNCBase::meanRadius(QCmdRec *rec, int mapping) const
{
    if (!rec)
        return 0.0;
    // The end point's distance by the same formula as the start's.
    QCmdRec atEnd;
    atEnd.start = rec->end;
    switch (mapping) {
    case A1:
        return 0.5 * (rec->getLengthStartYZ() + atEnd.getLengthStartYZ());
    case B1:
        return 0.5 * (rec->getLengthStartXZ() + atEnd.getLengthStartXZ());
    case C1:
        return 0.5 * (rec->getLengthStartXY() + atEnd.getLengthStartXY());
    default:
        return 0.0;
    }
}

bool ZelCNCBase::sphericalCorrection() const
{
    return kinematicsKind(3) == 2 || kinematicsKind(4) == 2 || kinematicsKind(5) == 2;
}

// f is the raw feed word. At or below the threshold it counts as missing, and the simulation feed,
// the record's own speed and the default feed are tried in that order.
double ZelCNCBase::programmedFeed(QCmdRec *rec, int axis, double f, double threshold)
{
    if (f > threshold)
        return convertSpeed(axis, f);
    if (simulationRun() && getFVariable(7061) > 0.001)
        return convertSpeed(0, getFVariable(7061));
    if (ownSpeed(rec))
        return rec->state.processSpeed;
    return feedSpeed(axis);
}

// Returns the feed of the leading axis and sets ratio to how far the motion must be held back for
// tip displacement or rotary acceleration. It also leaves the travel of each axis in
// rec->axisTravel.
double ZelCNCBase::getFeedSpeedAxes(QCmdRec *rec, double &ratio)
{
    if (!rec)
        return feedSpeed(0);
    ratio = 1.0;
    double travel[8];
    int m = 0;
    for (int i = 0; i < 8; ++i) {
        travel[i] = std::fabs(rec->end.get(i) - rec->start.get(i));
        if (travel[i] > travel[m])
            m = i;
    }
    // m and dm are fixed before the arc shares are added below, so they describe the programmed
    // travel alone.
    const double dm = travel[m];

    // Constant-surface-speed axes: the turn at the mean radius moves the tool tip along the two
    // linear axes of the rotation's plane.
    for (int i = 0; i < 8; ++i) {
        if (kinematicsKind(i) != 1)
            continue;
        const int mapping = axisType(i);
        if (!turnsAboutAxis(mapping)) {
            qDebug() << "(*1)Unknown axes mapping";
            continue;
        }
        const double r = meanRadius(rec, mapping);
        if (r <= 1e-9)
            continue;
        const double theta = rec->start.get(i);
        const int first = mapping == A1 ? 1 : 0;
        const int second = mapping == C1 ? 1 : 2;
        // A c turn of 0.5 radians at mean radius 20 from theta = 0 adds 10 to x and 0 to y. The
        // cosine or sine can be negative, so a travel may change sign; the search for the largest
        // one therefore compares magnitudes.
        travel[first] += travel[i] * r * std::cos(theta);
        travel[second] += travel[i] * r * std::sin(theta);
    }
    for (int i = 0; i < 8; ++i)
        rec->axisTravel[i] = float(travel[i]);

    int d = -1;
    double largest = 1e-6;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(travel[i]) > largest) {
            largest = std::fabs(travel[i]);
            d = i;
        }
    }
    const double f = rec->isFeedrateSet() ? rec->state.feed : 0.0;
    // Without an axis of kind 2 no pivot arm is taken into account, so ratio stays 1. A moving
    // linear axis is preferred, and m serves when none moves.
    if (!sphericalCorrection())
        return getFeedSpeed(rec, d >= 0 ? d : m);

    // Spherical correction: the pivot arm moves the tool tip while the head turns.
    double delta[3];
    pivotDisplacement(rec, rtcpShoulderLength(), true, true, delta);
    int kH = -1, kI = -1;
    double h = 0.0, tipOnly = 0.0;
    for (int i = 0; i < 3; ++i) {
        // h is the longest travel, arm displacement included, of an axis that is programmed to
        // move. tipOnly is the largest displacement of an axis that stands still in the program
        // and moves only to compensate.
        if (travel[i] > 0.001) {
            if (kH < 0 || travel[i] + delta[i] > h) {
                h = travel[i] + delta[i];
                kH = i;
            }
        } else if (kI < 0 || delta[i] > tipOnly) {
            tipOnly = delta[i];
            kI = i;
        }
    }
    // The rotary axis that takes longest at its feed or its maximum speed.
    int a = -1;
    double t = 0.0;
    for (int i = 3; i < 8; ++i) {
        if (travel[i] <= 1e-9)
            continue;
        double v = ownSpeed(rec) ? rec->state.processSpeed : feedSpeed(i);
        if (simulationRun() && getFVariable(7061) > 0.001)
            v = convertSpeed(0, getFVariable(7061));
        if (f > 0.001)
            v = convertSpeed(i, f);
        // Both speeds bound the time: a travel of 2 at a maximum of 4 and a feed of 1 takes 2, not
        // 0.5.
        double time = travel[i] / maxSpeed(i);
        if (v > 0.0)
            time = qMax(time, travel[i] / v);
        if (a < 0 || time > t) {
            t = time;
            a = i;
        }
    }
    const double tipTime = kI >= 0 ? tipOnly / maxSpeed(kI) : 0.0;
    if (kH >= 0) {
        const double dominantFeed = f > 1e-6 ? convertSpeed(m, f) : feedSpeed(m);
        // c is the time the programmed travel takes at its feed. With dm = 100 at 50, c is 2; if h
        // = 300 at a maximum of 100 needs 3, ratio becomes 2 / 3 and the returned speed is at most
        // 66.7.
        const double c = dominantFeed > 0.0 ? dm / dominantFeed : 0.0;
        const double longestTime = qMax(t, qMax(tipTime, h / maxSpeed(kH)));
        if (longestTime > 1e-6)
            ratio = qMin(1.0, c / longestTime);
        const double v = programmedFeed(rec, kH, f, 1e-6);
        const double result = qMin(ratio * maxSpeed(kH), v);
        if (a > 0 && acceleration(kH) > 0.0 && acceleration(a) > 0.0) {
            const double x = result / acceleration(kH);
            const double y = (f > 0.0 ? convertSpeed(a, f) : feedSpeed(a)) / acceleration(a);
            // From here ratio compares the times to reach speed: 0.1 for the linear axis and 0.2
            // for the rotary one give 0.5. It replaces the earlier ratio, while result was already
            // computed with that one.
            if (y > x)
                ratio = x / y;
        }
        return result;
    }
    if (a >= 0 && kI >= 0 && tipTime > 0.001) {
        // Only rotary axes are programmed. If the compensating axis needs 2 at its maximum speed
        // while the turn takes 1, ratio is 0.5 and the turn runs at half its feed.
        ratio = qMin(1.0, t / tipTime);
        const double v = f > 0.001 ? convertSpeed(a, f) : feedSpeed(0);
        const double result = ratio * v;
        if (acceleration(a) > 0.0 && acceleration(kI) > 0.0) {
            const double x = result / acceleration(a);
            const double y = maxSpeed(kI) / acceleration(kI);
            ratio = y > x ? x / y : 1.0;
        }
        return result;
    }
    // The turn hardly displaces the tip, so the rotary axis runs at its plain feed and ratio stays
    // 1.
    if (a >= 0)
        return f > 1e-6 ? convertSpeed(a, f) : feedSpeed(a);
    qDebug() << "::getFeedSpeed: Error: No Motion !!??";
    return programmedFeed(rec, 0, f, 1e-6);
}

// Writes a rapid speed for each axis into speeds and returns a factor above 0 and at most 1. With
// a null record it returns 1 and leaves speeds untouched.
double ZelCNCBase::fillRapidSpeed(QCmdRec *rec, ZelXPoint &speeds)
{
    if (!rec)
        return 1.0;
    double travel[8], s[8];
    int m = 0, w = -1;
    double stepsMax = 0.0;
    for (int i = 0; i < 8; ++i) {
        const bool moves = inMask(configuredAxes(), i) && inMask(rec->axisMask, i);
        travel[i] = moves ? std::fabs(rec->end.get(i) - rec->start.get(i)) : 0.0;
        s[i] = moves ? getRapidSpeed(rec, i) : rapidSpeed(i);
        if (travel[i] > travel[m])
            m = i;
        // Steps make linear and rotary travel comparable, which their units are not. w therefore
        // need not be the same axis as m.
        const double steps = travel[i] * axisDimension(i);
        if (steps > stepsMax) {
            stepsMax = steps;
            w = i;
        }
    }
    auto store = [&] {
        for (int i = 0; i < 8; ++i)
            speeds.set(i, s[i]);
    };
    // Stored at once, so that the early returns below leave usable speeds behind.
    store();
    if (travel[m] < 1e-6)
        return 1.0;

    if (!sphericalCorrection()) {
        // The time of the slowest axis; every faster axis is slowed to it.
        double e = 0.0;
        for (int i = 0; i < 8; ++i) {
            if (inMask(rec->axisMask, i) && travel[i] > 1e-6 && s[i] > 1e-6 &&
                acceleration(i) > 1e-6)
                e = qMax(e, travel[i] / s[i]);
        }
        // When the axis with the longest travel is also the slowest, the speeds stay as they are.
        // An e of 0 ends here as well, so the division below has a positive divisor.
        if (e <= travel[m] / s[m])
            return 1.0;
        for (int i = 0; i < 8; ++i) {
            // If x needs 1 for 100 at speed 100 and a rotary axis needs 2, e is 2 and x drops to
            // 50. Axes that stand still give v = 0 and keep their speed.
            const double v = travel[i] / e;
            if (v > 0.001 && v < s[i])
                s[i] = v;
        }
        store();
        return 1.0;
    }

    // Spherical correction. It weighs the axis of the most steps; without one (no moving axis
    // has a dimension) the speeds stay as they are.
    if (w < 0)
        return 1.0;
    const bool bMoves = inMask(rec->axisMask, 4);
    // The displacement of x depends on b alone, that of y and z on a and b, so x is left out when
    // only a turns.
    const bool abMoves = bMoves || inMask(rec->axisMask, 3);
    double delta[3];
    pivotDisplacement(rec, rtcpShoulderLength(), bMoves, abMoves, delta);
    int kN = -1, kG = -1;
    double n = 0.0, o = 0.0, g = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (travel[i] > 1e-9) {
            if (kN < 0 || travel[i] + delta[i] > n) {
                n = travel[i] + delta[i];
                o = travel[i];
                kN = i;
            }
        } else if (kG < 0 || delta[i] > g) {
            g = delta[i];
            kG = i;
        }
    }
    const bool tipFound = kN >= 0 && s[kN] > 1e-9;
    // tN includes the arm displacement and is taken at the maximum speed; oN is the programmed
    // travel alone at the rapid speed. tG belongs to an axis that only compensates.
    const double tN = tipFound ? n / maxSpeed(kN) : 0.0;
    const double oN = tipFound ? o / s[kN] : 0.0;
    const double tG = (kG >= 0 && maxSpeed(kG) > 1e-9) ? g / maxSpeed(kG) : 0.0;
    int p = -1;
    double rotaryTime = 0.0;
    for (int i = 3; i < 8; ++i) {
        if (travel[i] > 1e-9 && s[i] > 1e-9 && (p < 0 || travel[i] / maxSpeed(i) > rotaryTime)) {
            rotaryTime = travel[i] / maxSpeed(i);
            p = i;
        }
    }

    double k = 1.0;
    if (kN < 0) {
        k = tG <= stepsMax / s[w] ? 1.0 : rotaryTime / tG;
        const double accG = acceleration(kG);
        const double accP = acceleration(p);
        // The root is the time to cover g from rest at constant acceleration: g = 0.1 at 500 takes
        // 0.02. If that is shorter than the time the rotary axis needs to reach speed, only axis w
        // is slowed and the others keep their rapid.
        if (accG > 1e-9 && accP > 1e-9 && std::sqrt(2.0 * g / accG) < rapidSpeed(p) * k / accP) {
            if (k <= 1e-6)
                return k < 1e-6 ? 1.0 : 1e-6;
            if (k < 1.0) {
                s[w] *= k;
                store();
            }
            return qMin(k, 1.0);
        }
    } else {
        const double deltaW = w < 3 ? delta[w] : 0.0;
        const double u = qMax(oN, qMax(tN, rotaryTime > 0.0 ? rotaryTime : 0.0));
        const double wTime = (deltaW + travel[w]) / maxSpeed(w);
        if (wTime > u) {
            // Axis w has to cover its travel and the displacement of the arm. If that takes 2 at
            // its maximum speed while the others are done in 1.5, k is 0.75.
            k = u / wTime;
            s[w] *= k;
            store();
        }
        if (p > 0 && acceleration(kN) > 1e-9 && acceleration(p) > 1e-9) {
            if (travel[w] > 0.001)
                return travel[w] / (deltaW + travel[w]);
            const double x = rapidSpeed(kN) * k / acceleration(kN);
            const double y = rapidSpeed(p) / acceleration(p);
            if (x < y) {
                const double r = x / y;
                return r < 1e-6 ? 1.0 : qMin(r, 1.0);
            }
        }
    }
    // Outside this range k is not used as a factor; the speeds remain as last stored.
    if (k < 1e-6 || k > 1.0)
        return 1.0;
    for (int i = 0; i < 8; ++i)
        s[i] *= k;
    store();
    return k;
}

// Scales a tip speed to the combined motion of the eight axes: v = 50 with a joint distance of 20
// and a tip path of 10 gives 100, capped by the maximum of axis 0. With hardly any tip path the
// quotient would explode, so the cap itself is returned.
double ZelCNCBase::max6Speed(QCmdRec *rec, double v)
{
    if (!rec)
        return v;
    double joint = 0.0;
    for (int i = 0; i < 8; ++i) {
        const double d = rec->end.get(i) - rec->start.get(i);
        joint += d * d;
    }
    joint = std::sqrt(joint);
    const double tip = getLineLengthXYZBC(rec);
    const double limit = maxSpeed(0);
    if (tip < 1e-6)
        return limit;
    return qMin(limit, v * joint / tip);
}

// Lines are measured by the axes configuration, arcs by radius and swept angle; other commands and
// a null record give 0. A direction of 0 or less measures the move backwards.
double ZelCNCBase::getCmdLength(QCmdRec *rec, int direction)
{
    if (!rec)
        return 0.0;
    if (rec->code == QCmdRec::CodeLine) {
        switch (getAxesConfig()) {
        case 2:
            return rec->getLineLengthTube();
        case 3:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            return getLineLengthXYZBC(rec);
        default: {
            ZelXPoint delta;
            for (int i = 0; i < NUM_AXES_XPOINT; ++i) {
                const double d = rec->end.get(i) - rec->start.get(i);
                delta.set(i, direction > 0 ? d : -d);
            }
            return getLineLength(delta, rec);
        }
        }
    }
    if (rec->code != QCmdRec::CodeArc)
        return 0.0;
    const double swept = CalcDelta(rec->getStartAngle(direction), rec->getEndAngle(direction),
                                   direction * rec->arcDir, rec->meetInPlane(rec->start, rec->end));
    double dz = 0.0;
    const double radius = rec->getSRadiusZ(direction, dz);
    // Half the difference of the radii is added, so a spiral is measured at its mean radius: 10 at
    // the start and 14 at the end count as 12.
    const double length =
        (0.5 * (rec->getERadius(direction) - rec->getSRadius(direction)) + radius) * swept;
    // An arc with a rise is a helix: 30 along the circle and a rise of 40 give 50. Without a rise
    // the sign of the sweep has to be dropped.
    return std::fabs(dz) > 1e-9 ? std::hypot(length, dz) : std::fabs(length);
}

// Changes delta for the caller: the turns of short-way axes are reduced in place. Lengths and
// angles are not mixed, except for kind 1 axes, whose turn is first converted into an arc length.
double ZelCNCBase::getLineLength(ZelXPoint &delta, QCmdRec *rec)
{
    const bool masked = rec && (rec->code == QCmdRec::CodeRapid || rec->code == QCmdRec::CodeLine);
    double sum = 0.0;
    double linear = 0.0;
    for (int i = 0; i < 8; ++i) {
        const int mapping = axisType(i);
        double d = delta.get(i);
        if (shortWayMapping(mapping)) {
            // fmod keeps the sign, so 7 radians become 0.717 and -7 become -0.717.
            d = std::fmod(d, TwoPi);
            delta.set(i, d);
        }
        const double stored = d;
        if (masked && !inMask(rec->axisMask, i))
            d = 0.0;
        if (axisClass(i) == LinearAxis) {
            sum += d * d;
            // linear is the sum over axes 0 to 2, so the axes after them can tell whether any
            // linear travel exists. Their angles count only when it does not.
            if (i == 2)
                linear = sum;
        } else if (turnsAboutAxis(mapping)) {
            if (kinematicsKind(i) == 1) {
                const double r = meanRadius(rec, mapping);
                if (r > 1e-9)
                    sum += (r * stored) * (r * stored);
            }
        } else if (linear < 1e-9) {
            sum += d * d;
        }
    }
    const double length = std::sqrt(sum);
    // A turn of a, b or c that is not of kind 1 adds nothing above, so a pure turn of 1.2 would
    // have length 0. The angles then serve as the length, giving 1.2.
    return length > 1e-6 ? length : getLineLengthABC(delta);
}

// Unlike getLineLength it neither looks at the axis mask nor reduces turns, and it leaves delta as
// it was.
double ZelCNCBase::getLineLengthXYZ(ZelXPoint &delta, QCmdRec *rec)
{
    double linear = 0.0;
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double d = delta.get(i);
        linear += std::fabs(d);
        // An axis of the first three that is mapped to a rotation is left out here; the second
        // loop adds it as an arc if it is of kind 1.
        if (!turnsAboutAxis(axisType(i)))
            sum += d * d;
    }
    for (int i = 0; i < 8; ++i) {
        const int mapping = axisType(i);
        const double d = delta.get(i);
        if (turnsAboutAxis(mapping)) {
            if (kinematicsKind(i) == 1) {
                const double r = meanRadius(rec, mapping);
                if (r > 1e-9)
                    sum += (r * d) * (r * d);
            }
        } else if (i >= 3 && linear < 1e-9) {
            sum += d * d;
        }
    }
    return sum > 1e-12 ? std::sqrt(sum) : 0.0;
}

// The square root of the summed squares of axes 3 to 7. A result of 1e-6 or less becomes exactly
// 0, since the test is made on the square.
double ZelCNCBase::getLineLengthABC(const ZelXPoint &delta) const
{
    double sum = 0.0;
    for (int i = 3; i < 8; ++i)
        sum += delta.get(i) * delta.get(i);
    return sum > 1e-12 ? std::sqrt(sum) : 0.0;
}

void ZelCNCBase::resetCurrentFeedrate()
{
    setProgramFeedState(false);
    setVariable(7440, 0.0);
}

int ZelCNCBase::getAxesGotoPath(QCmdRec *rec)
{
    const int mask = gotoPathAxes();
    // G7520 is tested first, so it also overrides machine coordinates and the axes excluded by the
    // record. It forces bits 0 and 1, and on machine type 3 bits 3 and 4 as well.
    if (getFVariable(7520) != 0.0) {
        int widened = mask | 0x3;
        if (machineType() == 3)
            widened |= 0x18;
        return widened;
    }
    if (!rec)
        return mask;
    if (rec->state.machineCoords)
        return 0;
    // Axes in this mask are taken out of the path: 0x1F without 0x04 leaves 0x1B.
    const int excluded = prgStateMachineAxes(rec);
    return excluded ? (mask & ~excluded) : mask;
}
