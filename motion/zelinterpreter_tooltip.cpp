/*
 * Relates the speeds of rotary axes to the speed of the tool tip. get6startSpeed and get6endSpeed
 * give a record's tip speed, and fillSpeedCV_Kinematics scales a record so that it starts at the
 * tip speed at which the previous one ended. That speed is kept in lastEndSpeeds and lastNodeCode,
 * so records must be handled in execution order. fixRtcpAcceleration2 separately returns the
 * factor by which a move must be slowed to respect the axis accelerations. Angles are in radians.
 */
#include <motion/zelinterpreter.h>

#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>

#include <algorithm>
#include <cmath>

// Distances up to this count as zero: the tip lies on the rotation axis.
static constexpr double TooltipTiny = 1e-9;

static int axisTypeOf(int axis)
{
    // Without a controller object the axis number itself serves as the type.
    return zelcnc ? zelcnc->axisType(axis) : axis;
}

// A rotary axis whose motion counts as tool-tip motion around it.
static bool tipKinematics(int axis)
{
    return zelcnc && axis >= 0 && axis < 8 && zelcnc->kinematicsKind(axis) == 1;
}

// The start point's distance from the rotation of an axis of type 3 (about x), 4 (about y) or
// 5 (about z); 0 for other types.
static double startDistance(const QCmdRec *rec, int type)
{
    switch (type) {
    case 3:
        return rec->getLengthStartYZ();
    case 4:
        return rec->getLengthStartXZ();
    case 5:
        return rec->getLengthStartXY();
    default:
        return 0.0;
    }
}

static double norm8(const double *v)
{
    double sum = 0.0;
    for (int i = 0; i < 8; ++i)
        sum += v[i] * v[i];
    return std::sqrt(sum);
}

// The tool-tip speed of axis speeds `speeds`: rotary axes under tool-tip kinematics turned
// into speed at the start point's distance.
static double tipSpeed(const QCmdRec *rec, const double *speeds)
{
    double v[8];
    for (int i = 0; i < 8; ++i) {
        v[i] = speeds[i];
        if (!tipKinematics(i))
            continue;
        // The distance turns radians per time into length per time. A rotary speed of 0.5 at
        // distance 100 counts as 50, and with a linear 120 the norm is 130.
        const double distance = startDistance(rec, axisTypeOf(i));
        if (distance > TooltipTiny)
            v[i] *= distance;
    }
    return norm8(v);
}

void ZelInterpreter::checkLastSpeeds()
{
    // fillSpeedCV_Kinematics compares the next record with these values, so clearing them makes it
    // see a predecessor that ended at rest.
    std::fill(std::begin(lastEndSpeeds), std::end(lastEndSpeeds), 0.0);
}

double ZelInterpreter::getMoveK(QCmdRec *rec, int i)
{
    // An axis outside the record's mask counts as not moving, whatever its end points say.
    if (!rec || i < 0 || i >= 16 || !(rec->axisMask & (1u << i)))
        return 0.0;
    const int type = axisTypeOf(i);
    const double d = rec->end.get(i) - rec->start.get(i);
    if ((type >= 0 && type <= 5) || type == 9)
        return d;
    if ((type >= 6 && type <= 8) || type == 10)
        return d - TwoPi * std::round(d / TwoPi);
    return 0.0;
}

double ZelInterpreter::get6startSpeed(QCmdRec *rec)
{
    return rec ? tipSpeed(rec, rec->startSpeeds) : 0.0;
}

double ZelInterpreter::get6endSpeed(QCmdRec *rec)
{
    // End speeds, too, are weighted with the distance of the start point.
    return rec ? tipSpeed(rec, rec->endSpeeds) : 0.0;
}

void ZelInterpreter::checkAcceleration(const char *caption, ZelXPoint start, ZelXPoint end,
                                       double a, double b)
{
    Q_UNUSED(caption);
    Q_UNUSED(start);
    Q_UNUSED(end);
    Q_UNUSED(a);
    Q_UNUSED(b);
}

void ZelInterpreter::checkShortArcSpeed(QCmdRec *rec, double &speed)
{
    Q_UNUSED(rec);
    Q_UNUSED(speed);
}

void ZelInterpreter::fillSpeedCV_Kinematics(QCmdRec *rec, double &speed)
{
    if (!rec)
        return;
    double S[8], E[8], a[8];
    for (int i = 0; i < 8; ++i) {
        // The work is done on copies; the record changes only by the common factor at the end.
        S[i] = rec->startSpeeds[i];
        E[i] = rec->endSpeeds[i];
        a[i] = lastEndSpeeds[i];
    }
    // An arc node carries its tangential speed in both plane axes.
    if (lastNodeCode == QCmdRec::CodeArc)
        a[1] = 0.0;
    for (int i = 0; i < 8; ++i) {
        if (!tipKinematics(i))
            continue;
        const int type = axisTypeOf(i);
        int p, q;
        // p and q are the two linear axes at right angles to the axis of rotation, such as y and z
        // for type 3.
        if (type == 3) {
            p = 1;
            q = 2;
        } else if (type == 4) {
            p = 0;
            q = 2;
        } else if (type == 5) {
            p = 0;
            q = 1;
        } else {
            continue;
        }
        const double rotary = E[i];
        const double m = std::hypot(rec->end.get(p), rec->end.get(q));
        if (m > TooltipTiny) {
            // The rotary speed becomes a share of the two linear axes, and its own slot is then
            // cleared so that it does not count twice.
            E[p] += m * std::cos(rec->end.get(i)) * rotary;
            E[q] += m * std::sin(rec->end.get(i)) * rotary;
            E[i] = 0.0;
        }
        const double g = startDistance(rec, type);
        if (g > TooltipTiny) {
            S[p] += g * std::cos(rec->start.get(i)) * rotary;
            S[q] += g * std::sin(rec->start.get(i)) * rotary;
            S[i] = 0.0;
            // The previous record ended where this one starts, so its rotary speed is weighted
            // with the start distance.
            a[i] *= g;
        }
    }
    // The caller gets the tip speed at the end of the record.
    speed = norm8(E);
    const double s = norm8(S);
    const double target = norm8(a);
    // The first test avoids dividing by almost zero, the second leaves matching speeds alone.
    if (s > 1e-6 && std::fabs(s - target) > 1e-6) {
        // One factor for all axes keeps the direction of the motion. With s = 40 and a target of
        // 50, k is 1.25, and the start, end and returned speeds all rise by a quarter.
        const double k = target / s;
        for (int i = 0; i < 8; ++i) {
            rec->startSpeeds[i] *= k;
            rec->endSpeeds[i] *= k;
        }
        speed *= k;
    }
}

// Returns at most 1, where 1 means that no slowing is needed.
double ZelInterpreter::fixRtcpAcceleration2(QCmdRec *rec)
{
    if (!rec || !zelcnc)
        return 1.0;
    double delta[8];
    double T = 0.0;
    for (int i = 0; i < 8; ++i) {
        delta[i] = getMoveK(rec, i);
        const double vs = rec->startSpeeds[i], ve = rec->endSpeeds[i];
        // Opposite signs turn within the move, and two zero speeds give no time.
        if (vs * ve < 0.0 || vs + ve == 0.0)
            continue;
        // The slowest axis sets the time of the move. A travel of 10 from speed 0 to 5 takes 2 *
        // 10 / 5 = 4.
        T = std::max(T, std::fabs(2.0 * delta[i] / (vs + ve)));
    }
    double k[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    bool arm = false;
    // The arm matters only if a configured rotary axis of kinematics kind 2 really turns in this
    // record.
    for (int axis = 3; axis <= 5; ++axis)
        if (zelcnc->isAxisConfigured(axis) && zelcnc->kinematicsKind(axis) == 2 &&
            std::fabs(delta[axis]) > 0.001)
            arm = true;
    if (arm) {
        const double L = zelcnc->rtcpShoulderLength();
        const double as = rec->start.get(3), ae = rec->end.get(3);
        const double bs = rec->start.get(4), be = rec->end.get(4);
        // How far the tilt of axes 3 and 4 shifts the end of an arm of length L along x, y and z
        // between start and end.
        const double arms[3] = {
            std::fabs(std::sin(bs) * L - std::sin(be) * L),
            std::fabs(std::sin(as) * std::cos(bs) * L - std::sin(ae) * std::cos(be) * L),
            std::fabs((1.0 - std::cos(as) * std::cos(bs)) * L -
                      (1.0 - std::cos(ae) * std::cos(be)) * L)};
        // An axis that does not travel keeps its factor: the arm's share has nothing to scale.
        for (int j = 0; j < 3; ++j)
            if (std::fabs(delta[j]) > TooltipTiny)
                k[j] = (arms[j] + std::fabs(delta[j])) / std::fabs(delta[j]);
    }
    // With no time there is no acceleration to compute, and the division below would fail.
    if (T <= 0.0)
        return 1.0;
    double result = 1.0;
    for (int j = 0; j < 8; ++j) {
        // A speed change of 5 in a time of 4 needs 1.25, and with a factor of 1.5 it needs 1.875.
        // A limit of 1.5 then gives 0.8.
        const double need = std::fabs((rec->endSpeeds[j] - rec->startSpeeds[j]) / T) * k[j];
        const double limit = zelcnc->acceleration(j);
        // An axis whose limit is not above zero is not checked. The smallest ratio wins, so the
        // most loaded axis decides.
        if (limit > 0.0 && need > limit)
            result = std::min(result, limit / need);
    }
    return result;
}
