/*
 * Derives the values the engines share, such as axis units, work and tool offsets and soft limits,
 * from raw G-variables and settings. Inputs come through virtual calls such as getFVariable,
 * axisType and machineType, so an overriding core object changes the results without touching
 * these methods. The modal state takes a separate path: publishGstate stores it and fillGstate
 * hands it to a parse, both through copyGstate and under one mutex.
 */
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>

#include <QDebug>
#include <QMutexLocker>
#include <cmath>

ZelCNCBase *zelcnc = nullptr;

ZelCNCBase::~ZelCNCBase() = default;

bool isRotaryAxis(int axis)
{
    return zelcnc && ZelCNCBase::isRotaryAxisType(zelcnc->axisType(axis));
}

// With unit 0, 90 becomes 1.5708; with unit 2, 100 gives the same angle. Any other unit is taken
// as radians already.
double ZelCNCBase::convertAxis(int axis, double value) const
{
    switch (axisClass(axis)) {
    case LinearAxis:
        return value;
    case RotaryAxis: {
        const int unit = defaultAngularUnit();
        if (unit == 0)
            return value * 0.017453292519943295;
        if (unit == 2)
            return value * 0.015707963267948967;
        return value;
    }
    case UnknownAxis:
        break;
    }
    qDebug() << "convertAxis:Error:Unnown AxisMapping:Axis:" << axis;
    return value;
}

void ZelCNCBase::convertDegree2Radians(ZelXPoint *point) const
{
    if (!point)
        return;
    for (int i = 0; i < 8; ++i) {
        // Testing the class first keeps axes of unknown mapping out of convertAxis, which would
        // log each of them.
        if (axisClass(i) == RotaryAxis)
            point->set(i, convertAxis(i, point->get(i)));
    }
}

bool ZelCNCBase::isAxisConfigured(int axis) const
{
    // The range test must come before the shift, which is undefined for a negative axis.
    return axis >= 0 && axis < 9 && (configuredAxes() & (1 << axis)) != 0;
}

double ZelCNCBase::currentWorkOffset(int axis)
{
    const int system = getIVariable(5220);
    if (system < 1 || system > 9) {
        qDebug() << "Error: Wrong Coordinate system number:" << system;
        return 0.0;
    }
    // Each system takes a block of 20 numbers: X of system 1 is 5221, Z of system 2 is 5243.
    return isAxisConfigured(axis) ? getFVariable(5201 + 20 * system + axis) : 0.0;
}

int ZelCNCBase::toolCorrectionNumber(int tool)
{
    // On a lathe tool 1203 uses correction 3, and 1200 leaves 0, meaning none.
    if (machineType() == 1)
        tool %= 100;
    else if (tool > 99)
        return 0;
    return tool < 1 ? 0 : tool;
}

double ZelCNCBase::toolCorrection(int tool, int axis)
{
    const int n = toolCorrectionNumber(tool);
    if (n == 0)
        return 0.0;
    if (axis == 0) {
        const double x = getFVariable(4600 + n);
        // A diameter correction of 3.0 moves the tool by 1.5, hence the half.
        return (machineType() == 1 && latheXDiameter()) ? x * 0.5 : x;
    }
    if (axis == 2)
        return getFVariable(4700 + n);
    return 0.0;
}

double ZelCNCBase::toolOffset(int tool, int axis, int mode)
{
    if (tool < 0 || tool > 99)
        return 0.0;
    switch (axis) {
    case 0:
    case 1:
    case 5:
        return toolEntryOffset(tool, axis);
    case 2: {
        // G49 cancels the length offset.
        const int lengthMode = mode != 0 ? mode : getIVariable(4008);
        return lengthMode == 49 ? 0.0 : toolEntryOffset(tool, 2);
    }
    default:
        return 0.0;
    }
}

// Axes 0 to 8 read 5421 to 5429 for the minimum and 5431 to 5439 for the maximum. Rotary limits
// are taken as degrees whatever defaultAngularUnit returns.
static double softLimit(ZelCNCBase *core, int first, int axis)
{
    if (axis < 0 || axis > 8) {
        qDebug() << "ZelCNCBase: soft limit of a wrong axis:" << axis;
        return 0.0;
    }
    const double value = core->getFVariable(first + axis);
    return ZelCNCBase::isRotaryAxisType(core->axisType(axis)) ? value * M_PI / 180.0 : value;
}

double ZelCNCBase::softLimitMin(int axis)
{
    return softLimit(this, 5421, axis);
}

double ZelCNCBase::softLimitMax(int axis)
{
    return softLimit(this, 5431, axis);
}

int ZelCNCBase::decimalAttributeNumber(const QString &text, bool *ok)
{
    bool converted = false;
    int number = 0;
    if (!text.startsWith(QLatin1Char('#')))
        number = text.toInt(&converted, 10);
    // Callers may pass null for `ok`; a failed conversion then looks the same as a real 0.
    if (ok)
        *ok = converted;
    return converted ? number : 0;
}

QVector<int> ZelCNCBase::cuttingOffCodes() const
{
    const QVector<TTimeCmd> list = cuttingOffMList();
    QVector<int> codes;
    codes.reserve(list.size());
    for (const TTimeCmd &entry : list)
        codes.append(entry.code);
    return codes;
}

bool ZelCNCBase::offListContains(int code) const
{
    return cuttingOffCodes().contains(code);
}

// The fields of the modal state that the interpreter publishes and a parse takes back.
static void copyGstate(const KCmdState &from, KCmdState &to, bool motion)
{
    to.feed = from.feed;
    // The flag is dropped for a negligible feed: 0.0005 is copied as it is, but counts as not set.
    to.feedSet = from.feed > 0.001 && from.feedSet;
    to.rapidFeed = from.rapidFeed;
    to.spindleSpeed = from.spindleSpeed;
    to.processSpeed = from.processSpeed;
    to.spindleLimit = from.spindleLimit;
    to.arcCenterAbsolute = from.arcCenterAbsolute;
    to.plane = from.plane;
    to.reserved1 = from.reserved1;
    to.feedPerRev = from.feedPerRev;
    to.cssMode = from.cssMode;
    to.polar = from.polar;
    to.rapidFeedSet = from.rapidFeedSet;
    to.rotation = from.rotation;
    to.m41State = from.m41State;
    to.m23State = from.m23State;
    if (motion) {
        to.motion = from.motion;
        to.absolute = from.absolute;
        to.machineCoords = from.machineCoords;
        to.units = from.units;
        to.radiusComp = from.radiusComp;
    }
}

void ZelCNCBase::publishGstate(const KCmdState &state, bool motion, int coordSystem)
{
    QMutexLocker lock(&m_gstateLock);
    copyGstate(state, m_gstate, motion);
    m_gstatePublished = true;
    // Once set, this stays set: a later publish without motion keeps the motion fields stored
    // earlier, and fillGstate still delivers them.
    m_gstateMotionPublished = m_gstateMotionPublished || motion;
    m_gstateCoordSystem = coordSystem;
}

int ZelCNCBase::publishedCoordSystem() const
{
    QMutexLocker lock(&m_gstateLock);
    return m_gstateCoordSystem;
}

void ZelCNCBase::fillGstate(KCmdState *state)
{
    if (!state)
        return;
    QMutexLocker lock(&m_gstateLock);
    // Until a motion publish has happened, the caller's own motion, distance mode, units and
    // radius compensation stay untouched.
    if (m_gstatePublished)
        copyGstate(m_gstate, *state, m_gstateMotionPublished);
}
