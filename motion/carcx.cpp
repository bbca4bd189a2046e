#include <core/numeric.h>
#include <core/planegeometry.h>
#include <motion/carcx.h>
#include <motion/cmdnodecomplex_t.h>
#include <motion/cprivodcore.h>
#include <motion/criticalcompilerstop.h>
#include <motion/motionshared.h>
#include <motion/s_cavinty_t.h>
#include <motion/work_mode_t.h>

#include <QDebug>
#include <climits>
#include <cmath>
#include <cstring>

// Radians x UnitsPerRadian gives angle units, 2^26 per turn.
static const double UnitsPerRadian = 33554432.0 / M_PI;
static const double MinRadius = 0.0001;
static const double ArcXAngularAccelerationBound = 32766.0;
// Beyond these the actual start is no longer the same arc drawn a little off: 135 degrees of
// swept angle, a radius change of 5 %.
static const double MaxCompensatedAngle = 2.356194490192345;
static const double MaxCompensatedRadiusChange = 0.05;
static const int ArcStepWarning = 65530;

static qint16 radiusWord(double value, int nodeNumber)
{
    const int word = iround(value);
    if (word > SHRT_MAX || word < SHRT_MIN) {
        qWarning() << "CArcX: radius acceleration" << value << "beyond the block's field, num"
                   << nodeNumber;
        return word > 0 ? SHRT_MAX : SHRT_MIN;
    }
    return qint16(word);
}

// Radians into 0 .. 2 pi; the shared angle function gives -pi .. pi, so one turn does.
static double wrapTurn(double angle)
{
    while (angle > TwoPi)
        angle -= TwoPi;
    while (angle < 0.0)
        angle += TwoPi;
    return angle;
}

static double swept(double phi0, double phi1, int direction)
{
    double df = phi1 - phi0;
    if (df > TwoPi) {
        while (df > TwoPi)
            df -= TwoPi;
        if (direction == -1 && df > 0)
            df -= TwoPi;
    } else if (df < -TwoPi) {
        while (df < -TwoPi)
            df += TwoPi;
        if (direction == 1)
            df += TwoPi;
    } else if (direction == 1 && df < 0) {
        df += TwoPi;
    } else if (direction == -1 && df > 0) {
        df -= TwoPi;
    }
    return df;
}

CArcX::CArcX(const cmdNodeComplex_t *node) : CPrivodRec(node)
{
    DriveCmd = CadrArc;
    m_bytes.header.type = CadrArc;
    direction = int(node->header.nodeFlags) < 0 ? -1 : 1;
    machineCoords = false;
    endAbsolute = true;
}

void CArcX::CalcNStep()
{
    nstep = stepCount(moveTime);
    if (nstep < 0) {
        qWarning() << "??nstep arc" << moveTime << nstep << "num" << nodeNumber;
        nstep = 1;
    } else if (nstep > ArcStepWarning) {
        qWarning() << "arc privodrec num=" << nodeNumber << "nstep=" << nstep;
    }
}

bool CArcX::planArc()
{
    if (CompilerPrivodCore)
        CompilerPrivodCore->SetArcIndexes(&axisA, &axisB, &normalAxis);
    const int speedAxis = (entryMask & (1 << axisA)) ? axisA : axisB;
    startArcSpeed = startPoint.point[speedAxis].speed;
    endArcSpeed = endPoint.point[speedAxis].speed;

    sa = startPoint.point[axisA].position - centerPoint.point[axisA].position;
    sb = startPoint.point[axisB].position - centerPoint.point[axisB].position;
    ea = endPoint.point[axisA].position - centerPoint.point[axisA].position;
    eb = endPoint.point[axisB].position - centerPoint.point[axisB].position;
    if (!std::isfinite(sa) || !std::isfinite(sb) || !std::isfinite(ea) || !std::isfinite(eb) ||
        !std::isfinite(startArcSpeed)) {
        qWarning() << "Error!!!!!: Cadr=" << nodeNumber << " CArcX without a finite geometry" << sa
                   << sb << ea << eb << "StartArcSpeed=" << startArcSpeed;
        ResetCmdParam();
        setCriticalCompilerStop(1);
        return false;
    }

    phi0 = wrapTurn(CalcAngle(sa, sb));
    phi1 = wrapTurn(CalcAngle(ea, eb));
    df = swept(phi0, phi1, direction);

    R0 = qMax(std::hypot(sa, sb), MinRadius);
    const double R1 = qMax(std::hypot(ea, eb), MinRadius);
    dr = qMax(R0, R1) >= 2.0 * std::fabs(R1 - R0) ? R1 - R0 : 0.0;

    if (std::fabs(startArcSpeed) > 1e-20 && sign(df) != sign(startArcSpeed)) {
        qWarning().noquote() << "Sign on cadr:" << nodeNumber << "df=" << df
                             << "  StartArcSpeed=" << startArcSpeed
                             << "Mask=" << QString::number(entryMask, 16);
        startArcSpeed = -startArcSpeed;
    }

    if (nstep <= 0) {
        qWarning() << "Error!!!!!: Cadr=" << nodeNumber << " CArcX nstep == 0 ";
        qDebug() << "rs/re" << R0 << R1;
        qDebug() << "dx/dy" << sa << sb << ea << eb;
        qDebug() << "ntime" << moveTime;
        qDebug() << "nstep" << nstep;
        qDebug() << "StartArcSpeed=" << startArcSpeed;
        qDebug() << "EndArcSpeed=" << endArcSpeed;
        ResetCmdParam();
        setCriticalCompilerStop(1);
        return false;
    }
    if (nstep > MaxBlockSteps) {
        // The 16-bit count would wrap to another arc: the block goes out as a single step
        // without motion and the job stops.
        qWarning() << "CArcX: arc num=" << nodeNumber << "of" << nstep
                   << "steps does not fit the block; critical stop" << int(StopTooManySteps);
        ResetCmdParam();
        setCriticalCompilerStop(StopTooManySteps);
        return false;
    }

    const double L = nstep;
    const double T = double(qint64(nstep) * (qint64(nstep) + 1) / 2);
    m_startAngle = WorkMode.stepPeriod * L * startArcSpeed / (0.5 * dr + R0);
    m_rest = df - m_startAngle;
    if (std::fabs(df) > 1e-9) {
        m_drLin = dr / (std::fabs(m_rest / m_startAngle) + 1.0);
        if (!std::isfinite(m_drLin))
            m_drLin = 0.0;
        m_drAcc = dr - m_drLin;
    } else {
        m_drLin = 0.0;
        m_drAcc = dr;
    }
    angularVelocity = m_startAngle / L * TwoPow16 * UnitsPerRadian;
    angularAcceleration = m_rest / T * UnitsPerRadian;
    radiusVelocity = m_drLin * TwoPow16 / L;
    radiusAcceleration = m_drAcc * 256.0 / T;
    if (!std::isfinite(angularVelocity) || !std::isfinite(angularAcceleration)) {
        qWarning() << "Error!!!!!: Cadr=" << nodeNumber << " CArcX angle terms" << angularVelocity
                   << angularAcceleration << "are not finite";
        ResetCmdParam();
        setCriticalCompilerStop(1);
        return false;
    }
    return true;
}

double CArcX::boundedAngularAcceleration(double bound)
{
    double b = angularAcceleration;
    if (b > bound || b < -bound) {
        const double T = double(qint64(nstep) * (qint64(nstep) + 1) / 2);
        qWarning() << nodeNumber
                   << (b > bound ? "::::ArcX Error! reset +df_a" : "::::ArcX Error! reset -df_a")
                   << b << "nstep=" << nstep << T << "df=" << df << "START XY"
                   << startPoint.point[axisA].position << startPoint.point[axisB].position
                   << "df_a0=" << m_rest << m_startAngle;
        qDebug() << "Start/End Speed::" << startArcSpeed << endArcSpeed;
        b = b > bound ? bound : -bound;
    }
    return b;
}

qint64 CArcX::velocityWord(double scale, double acceleration, qint64 accelerationWord) const
{
    // The acceleration word is rounded to its last bit, and the angle takes that rounding
    // L (L + 1) / 2 times: on a block of 10000 steps half a bit of 2^-16 units is 380 angle
    // units, a micrometre on a radius of 30. The velocity word, taken L times, makes it up, so
    // that the block sweeps its angle to within L half bits; the start speed moves by at most
    // (L + 1) / 4 bits of the velocity word, a few hundredths of an angle unit per step.
    const double L = nstep;
    const double T = double(qint64(nstep) * (qint64(nstep) + 1) / 2);
    const double left = (acceleration * scale - double(accelerationWord)) * T;
    return std::llround(angularVelocity / TwoPow16 * scale + left / L);
}

int CArcX::radiusVelocityWord(double k, int accelerationWord) const
{
    if (dr == 0.0)
        return iround(radiusVelocity * k);
    // The acceleration word (8 fraction bits, taken L (L + 1) / 2 times) rounds a small
    // accelerated share of the radius change to nothing on a long block: the velocity word
    // carries what it leaves, so that the radius still changes by dr over the block.
    const double L = nstep;
    const double T = double(qint64(nstep) * (qint64(nstep) + 1) / 2);
    const double byAcceleration = double(accelerationWord) * T / 256.0;
    return iround((k * dr - byAcceleration) * TwoPow16 / L);
}

int CArcX::fillFurtherAxes(linear_t *records, int maxAxes, quint8 *mask, int baseLength)
{
    const int further = entryMask & EntryAxes & ~((1 << axisA) | (1 << axisB));
    *mask = quint8(further);
    if (further == 0)
        return baseLength;
    const quint16 full = entryMask;
    entryMask = quint16(further);
    const int unused = FillLinear(maxAxes, records);
    entryMask = full;
    const int length = baseLength + int(sizeof(linear_t)) * maxAxes - unused;
    if (length < baseLength)
        setCriticalCompilerStop(4);
    return length;
}

void CArcX::writeSteps(int n)
{
    nstep = n;
    const quint16 steps = quint16(n);
    std::memcpy(GetBuffer() + offsetof(S_cavintx_t, nstep), &steps, sizeof steps);
}

int CArcX::Compile()
{
    m_bytes.header.type = CadrArc;
    if (!planArc())
        return 0;
    encodeCommon(&m_bytes);
    const double b = boundedAngularAcceleration(ArcXAngularAccelerationBound);
    m_bytes.angleAcceleration = qint32(std::llround(b * TwoPow16));
    const qint64 w = velocityWord(TwoPow16, b, m_bytes.angleAcceleration);
    m_bytes.angleVelocityLow = quint8(w & 0xff);
    m_bytes.angleVelocityHigh = qint32(w >> 8);
    return 0;
}

template <class Arc> void CArcX::encodeCommon(Arc *bytes)
{
    bytes->header.number = nodeNumber;
    bytes->nstep = quint16(nstep);
    bytes->angle = iround(phi0 * UnitsPerRadian);
    const double ka = WorkMode.stepsPerUnit[axisA];
    const double kb = WorkMode.stepsPerUnit[axisB];
    bytes->radiusA = iround(ka * R0);
    bytes->radiusB = iround(R0 * kb);
    bytes->radiusAAcceleration = radiusWord(ka * radiusAcceleration, nodeNumber);
    bytes->radiusBAcceleration = radiusWord(radiusAcceleration * kb, nodeNumber);
    bytes->radiusAVelocity = radiusVelocityWord(ka, bytes->radiusAAcceleration);
    bytes->radiusBVelocity = radiusVelocityWord(kb, bytes->radiusBAcceleration);
    bytes->header.length =
        quint8(fillFurtherAxes(bytes->axis, Arc::MaxAxes, &bytes->linearMask, Arc::length(0)));
}

int CArcX::TryCompile(CFC &actual, bool useActual)
{
    const CFC planned = startPoint;
    int result = Compile();
    if (!useActual)
        return result;
    const double df0 = df;
    startPoint = actual;
    result = Compile();

    bool keep = true;
    if (sign(df) != sign(df0)) {
        qWarning() << "Disable error compensation on current Arc (df sign)" << nodeNumber;
        keep = false;
    }
    if (std::fabs(df) > MaxCompensatedAngle) {
        qWarning() << "Disable error compensation on current Arc (df too big) DF="
                   << df * 180.0 / M_PI << nodeNumber << "DF_ORIG=" << df0;
        planned.Debug("StartPoint,TestStart;");
        actual.Debug("StartPoint,TestStart;");
        keep = false;
    }
    if (std::fabs(dr) > MaxCompensatedRadiusChange * R0) {
        qWarning() << "Disable error compensation on current Arc (dr too big)" << dr << "RS=" << R0
                   << nodeNumber;
        planned.Debug("StartPoint,TestStart;");
        actual.Debug("StartPoint,TestStart;");
        keep = false;
    }
    startPoint = planned;
    if (!keep)
        result = Compile();
    return result;
}

void CArcX::ResetCmdParam()
{
    resetBytes(&m_bytes, CadrArc);
}

template <class Arc> void CArcX::resetBytes(Arc *bytes, quint8 type)
{
    bytes->header.type = type;
    bytes->header.number = nodeNumber;
    nstep = 1;
    bytes->nstep = 1;
    unsigned char *raw = reinterpret_cast<unsigned char *>(bytes);
    std::memset(raw + offsetof(Arc, radiusA), 0, offsetof(Arc, axis) - offsetof(Arc, radiusA));
    entryMask = 0;
    FillLinear(Arc::MaxAxes, bytes->axis);
    bytes->header.length = quint8(Arc::length(0));
}

static void initModel(CPrivodCore &model, const S_cavintx_t *bytes)
{
    model.AvintXInit(bytes);
}

static void initModel(CPrivodCore &model, const S_cavinty_t *bytes)
{
    model.AvintYInit(bytes);
}

static void updateFromModel(const CPrivodCore &model, S_cavintx_t *bytes)
{
    model.UpdateAvintX(bytes);
}

static void updateFromModel(const CPrivodCore &model, S_cavinty_t *bytes)
{
    model.UpdateAvintY(bytes);
}

template <class Arc> void CArcX::correctStartOf(Arc *bytes, int n)
{
    if (n <= 0 || n > nstep) {
        qWarning() << "CArcX::CorrectStart: cannot keep" << n << "of" << nstep << "steps, num"
                   << nodeNumber;
        return;
    }
    CPrivodCore model;
    initModel(model, bytes);
    model.AvintNStep(nstep - n);
    model.LineXNStep(nstep - n);
    updateFromModel(model, bytes);
    writeSteps(n);
}

void CArcX::CorrectStart(int n)
{
    correctStartOf(&m_bytes, n);
}

template void CArcX::encodeCommon(S_cavinty_t *);
template void CArcX::resetBytes(S_cavinty_t *, quint8);
template void CArcX::correctStartOf(S_cavinty_t *, int);

void CArcX::CorrectEnd(int n)
{
    if (n < 0 || n >= nstep) {
        qWarning() << "CArcX::CorrectEnd: cannot take" << n << "of" << nstep << "steps, num"
                   << nodeNumber;
        return;
    }
    writeSteps(nstep - n);
}
