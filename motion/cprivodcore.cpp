#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <motion/cfc.h>
#include <motion/cprivodcore.h>
#include <motion/work_mode_t.h>

#include <QDebug>
#include <QFile>
#include <climits>
#include <cmath>
#include <mutex>

quint32 Sinus[513];
std::atomic<bool> SinusTableInitialized{false};
CPrivodCore *CompilerPrivodCore = nullptr;

static void fillSinus()
{
    Sinus[0] = 0;
    for (int i = 1; i < 512; ++i)
        Sinus[i] = quint32(std::llround(std::sin(i * M_PI / 1024.0) * 4294967296.0));
    Sinus[512] = 0xFFFFFFFFu;
    SinusTableInitialized = true;
}

// The plane table: arc axes (first, second) and the normal axis of planes 17, 18 and 19.
static const int PlaneAxes[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};

static double gvar(int n)
{
    return zelcnc ? zelcnc->getFVariable(n) : 0.0;
}

static int ivar(int n)
{
    return zelcnc ? zelcnc->getIVariable(n) : 0;
}

qint32 CPrivodCore::wholeSteps(double steps)
{
    if (!(steps == steps))
        return 0;
    if (steps >= double(INT_MAX))
        return INT_MAX;
    if (steps <= double(INT_MIN))
        return INT_MIN;
    return qint32(steps);
}

qint64 CPrivodCore::fromSteps(qint64 steps)
{
    return qint64(quint64(steps) << 32);
}

// Machine units of a number of steps. An axis without steps per unit (no link configuration
// yet) has no position to give: 0, never a division by zero.
static double unitsOf(qint64 steps, int axis)
{
    const double k = WorkMode.stepsPerUnit[axis];
    return (k != 0.0 && std::isfinite(k)) ? double(steps) / k : 0.0;
}

// The position feedback writes angular axes in the angle unit of the settings (0 degrees,
// 2 grads, anything else radians), with the same factors as here.
static double angleToRadians(double value)
{
    switch (zelcnc ? zelcnc->defaultAngularUnit() : 1) {
    case 0:
        return value / 57.29577951308232;
    case 2:
        return value / 63.66197723675813;
    default:
        return value;
    }
}

// Angular kind of axis 0..5, as the position feedback tells them apart.
static bool angularAxisIndex(int axis)
{
    return isRotaryAxis(axis);
}

CPrivodCore::CPrivodCore()
{
    static std::once_flag once;
    std::call_once(once, fillSinus);
}

CPrivodCore::~CPrivodCore() = default;

// Steps 4 and 5 of the sine for b in 0 .. 2^24: table entry and linear interpolation over the
// remaining 15 bits, times the amplitude.
static qint64 quarterSine(quint32 b, int r)
{
    const quint32 i = b >> 15;
    const quint64 f = (quint64(b) * 2) & 0xffffu;
    // f is 0 at the quarter itself, where i is 512 and there is no next entry.
    const quint64 next = f ? Sinus[i + 1] : Sinus[i];
    const quint64 v = Sinus[i] + ((f * (next - Sinus[i])) >> 16);
    return qint64(v) * r;
}

qint64 CPrivodCore::sin_(int angle) const
{
    bool negative = angle < 0;
    quint32 b = (negative ? 0u - quint32(angle) : quint32(angle)) & 0x3ffffffu;
    if (b > 0x2000000u) {
        b -= 0x2000000u;
        negative = !negative;
    }
    if (b > 0x1000000u)
        b = 0x2000000u - b;
    const qint64 result = b == 0x1000000u ? fromSteps(m_amplitude) : quarterSine(b, m_amplitude);
    return negative ? qint64(0u - quint64(result)) : result;
}

qint64 CPrivodCore::s_exact(int angle) const
{
    if (angle < 0 || angle > QuarterTurn) {
        qDebug() << "s_exact: angle" << angle << "outside the first quarter";
        angle = qBound(0, angle, int(QuarterTurn));
    }
    return quarterSine(quint32(angle), m_amplitude);
}

const CTMSCoordinate &CPrivodCore::axis(int i) const
{
    static const CTMSCoordinate none;
    if (i < 0 || i >= Axes) {
        qDebug() << "CPrivodCore: no axis" << i;
        return none;
    }
    return m_axis[i];
}

const CCoordSystem &CPrivodCore::coordSystem(int n) const
{
    if (n < 0 || n >= Systems) {
        qDebug() << "CPrivodCore: no coordinate system" << n;
        return m_systems[0];
    }
    return m_systems[n];
}

int CPrivodCore::toolOffset(int i) const
{
    return (i >= 0 && i < Axes) ? m_toolOffset[i] : 0;
}

void CPrivodCore::LoadCFCPoint(CFC *point) const
{
    LoadMaskedCFCPoint(point, 0xff);
    if (zelcnc && zelcnc->machineType() == 1 && zelcnc->latheXDiameter())
        point->point[0].position *= 0.5;
}

void CPrivodCore::LoadMaskedCFCPoint(CFC *point, unsigned short mask) const
{
    const CCoordSystem &system = m_systems[m_currentSystem];
    for (int i = 0; i < Axes; ++i) {
        if (!(mask & (1u << i)))
            continue;
        const qint64 steps = m_axis[i].integerPosition() - m_toolOffset[i] - system.Get(i);
        point->point[i].position = unitsOf(steps, i);
    }
}

void CPrivodCore::SetAllSystem()
{
    for (int k = 1; k < Systems; ++k) {
        for (int i = 0; i < Axes; ++i)
            m_systems[k].Set(quint8(i),
                             wholeSteps(WorkMode.stepsPerUnit[i] * gvar(5201 + 20 * k + i)));
    }
    const int system = ivar(5220);
    if (system >= 0 && system < Systems)
        SetCoordSystem(quint8(system));
    SetPlane(quint8(ivar(4002) & 0xff));
    loadTool(ivar(5400));

    // Positions as the position feedback writes G-variables 5021 on: axes 0 to 5 of angular
    // kind in the angle unit, linear axes as they are; axes 6 and 7 unconverted above firmware
    // 17, and not at all at 17 or below, where they are the plus and focus axes and the
    // variables hold nothing of them.
    const bool eightAxes = zelcnc && zelcnc->firmwareVersion() > 17;
    for (int i = 0; i < Axes; ++i) {
        if (i >= 6 && !eightAxes)
            continue;
        double value = gvar(5021 + i);
        if (i < 6 && angularAxisIndex(i))
            value = angleToRadians(value);
        m_axis[i].position = fromSteps(wholeSteps(WorkMode.stepsPerUnit[i] * value));
    }
    ClearCurrentDeltas();
}

void CPrivodCore::loadTool(int tool)
{
    // Tool numbers outside a byte have no table entry, as 255 has none.
    LoadToolOffset(quint8((tool >= 0 && tool <= 255) ? tool : 255));
}

void CPrivodCore::LoadToolOffset(unsigned char tool)
{
    if (tool == m_tool)
        return;
    m_tool = tool;
    int x = 0;
    int y = 0;
    int c = 0;
    int z = 0;
    if (zelcnc) {
        if (tool < 100) {
            // X and Y are totals already: entry 0 plus the tool.
            const double ox = zelcnc->toolLengthX0(tool);
            const double oy = zelcnc->toolLengthY0(tool);
            double oc = zelcnc->toolOffsetC(0);
            if (tool != 0)
                oc += zelcnc->toolOffsetC(tool);
            x = iround(ox * WorkMode.stepsPerUnit[0]);
            y = iround(oy * WorkMode.stepsPerUnit[1]);
            c = iround(oc * WorkMode.stepsPerUnit[5]);
        }
        z = zelcnc->toolLengthZ(tool);
    }
    m_toolOffset[0] = x;
    m_toolOffset[1] = y;
    m_toolOffset[2] = z;
    m_toolOffset[3] = 0;
    m_toolOffset[4] = 0;
    m_toolOffset[5] = c;
}

void CPrivodCore::GetAllCoord(unsigned *out) const
{
    const CCoordSystem &system = m_systems[m_currentSystem];
    for (int i = 0; i < Axes; ++i)
        out[i] = unsigned(m_axis[i].integerPosition() - m_toolOffset[i] - system.Get(i));
}

void CPrivodCore::SetCoordByIndex(int axis, int steps)
{
    if (axis < 0 || axis >= Axes) {
        qDebug() << "SetCoordByIndex: no axis" << axis;
        return;
    }
    m_axis[axis].position = fromSteps(steps);
}

void CPrivodCore::ShiftAxis(int axis, qint64 delta)
{
    if (axis < 0 || axis >= Axes) {
        qDebug() << "ShiftAxis: no axis" << axis;
        return;
    }
    m_axis[axis].position = qint64(quint64(m_axis[axis].position) + quint64(delta));
}

void CPrivodCore::SetCoordSystem(unsigned char n)
{
    if (n >= Systems)
        return;
    m_systemNumber = n;
    if (n != 0) {
        m_machineCoords = false;
        m_currentSystem = n;
    } else {
        m_machineCoords = true;
    }
}

void CPrivodCore::SetPlane(unsigned char plane)
{
    if (plane < 17 || plane > 19) {
        qDebug() << "CPrivodCore: no plane" << int(plane) << "; plane" << m_plane << "kept";
        return;
    }
    m_plane = plane;
    SetPlaneCoord();
}

void CPrivodCore::SetPlaneCoord()
{
    const int *axes = PlaneAxes[m_plane - 17];
    m_arcFirst = axes[0];
    m_arcSecond = axes[1];
    m_normalAxis = axes[2];
}

void CPrivodCore::SetArcIndexes(int *first, int *second, int *normal) const
{
    *first = m_arcFirst;
    *second = m_arcSecond;
    *normal = m_normalAxis;
}

void CPrivodCore::ClearCurrentDeltas()
{
    for (CTMSCoordinate &a : m_axis)
        a.InitDeltas(0, 0);
}

void CPrivodCore::Reset()
{
    ClearCurrentDeltas();
}

void CPrivodCore::SetAccelerations(const int *accelerations)
{
    for (int i = 0; i < Axes; ++i)
        m_axis[i].SetAcceleration(accelerations[i]);
}

void CPrivodCore::SetAcceleration(int x, int y)
{
    m_axis[0].SetAcceleration(x);
    m_axis[1].SetAcceleration(y);
}

void CPrivodCore::SetAccelerationAC(int a, int c)
{
    m_axis[3].SetAcceleration(a);
    m_axis[5].SetAcceleration(c);
}

void CPrivodCore::ExtendedNStep(int n)
{
    for (int i = 2; i < Axes; ++i)
        m_axis[i].NStep(n);
}

int CPrivodCore::Manual(int n, const unsigned *steps, const int *targets)
{
    int moving = 0;
    for (int i = 0; i < Axes; ++i)
        moving |= m_axis[i].Manual(n, steps[i], targets[i]);
    return moving ? 1 : 0;
}

void CPrivodCore::DebugPosition() const
{
    qDebug() << "MachinePrivodPosition";
    for (int i = 0; i < Axes; ++i)
        qDebug().nospace() << "Coord[" << i << "]= " << m_axis[i].position;
}
