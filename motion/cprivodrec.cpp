/*
 * Turns one command node into a block of the board's program: a block copies the node's header
 * data, takes its points through initPrivodRec, and writes its straight axes as fixed-point
 * velocity records. FillLinear reads nstep and both end points, so these must be settled before it
 * runs. A block can absorb a neighbour, which joins their ends and counts the steps again. The
 * velocity limits are static atomics shared by all blocks, and the base virtuals are fallbacks for
 * kinds without their own version.
 */
#include <motion/cmdnodecomplex_t.h>
#include <motion/cprivodrec.h>
#include <motion/criticalcompilerstop.h>
#include <motion/linear_t.h>
#include <motion/s_cadrheader_t.h>
#include <motion/work_mode_t.h>
#include <nc/kprgstate.h>

#include <QDebug>
#include <QString>
#include <climits>
#include <cmath>

std::atomic<unsigned> CPrivodRec::MaxADelta{CPrivodRec::NormalMaxADelta};
std::atomic<unsigned> CPrivodRec::MaxBDelta{CPrivodRec::NormalMaxBDelta};

// Velocities and increments carry 32 fractional bits: 1.5 steps per step is stored as 6442450944.
static const double TwoPow32 = 4294967296.0;
static const int LinearSize = int(sizeof(linear_t));

// Nearest integer, halves away from zero; a speed far outside the board's range saturates
// instead of overflowing (the range check then stops the job), NaN gives 0.
static qint64 roundFixed(double value)
{
    // NaN compares false with everything, so without this test it would pass both range checks and
    // reach llround, whose result for it is unspecified.
    if (!(value == value))
        return 0;
    if (value >= 9.2e18)
        return LLONG_MAX;
    if (value <= -9.2e18)
        return LLONG_MIN;
    return std::llround(value);
}

static qint64 absolute(qint64 value)
{
    // Negating LLONG_MIN overflows; LLONG_MAX keeps a saturated negative speed above the limit it
    // is compared with.
    return value == LLONG_MIN ? LLONG_MAX : qAbs(value);
}

void CPrivodRec::setStepMode(bool highSpeed)
{
    // These are two separate stores, so a compile running meanwhile could read one limit of each
    // mode.
    MaxADelta = highSpeed ? HighSpeedMaxADelta : NormalMaxADelta;
    MaxBDelta = highSpeed ? HighSpeedMaxBDelta : NormalMaxBDelta;
}

CPrivodRec::CPrivodRec() = default;

// Needs a non-null node. Points, nstep and DriveCmd keep their defaults here.
CPrivodRec::CPrivodRec(const cmdNodeComplex_t *node)
    : numNC(node->header.numNC), srcLine(node->header.srcLine), nodeNumber(node->header.nodeNumber),
      prgState(node->header.prgState), nodeCode(node->header.nodeCode),
      entryMask(node->header.entryMask), moveTime(node->header.moveTime),
      machineCoords((node->header.nodeFlags & RapidMachineCoords) != 0)
{
}

CPrivodRec::~CPrivodRec() = default;

int CPrivodRec::Compile()
{
    qWarning() << "Pure virtual Compile!";
    return 0;
}

int CPrivodRec::TryCompile(CFC &actual, bool useActual)
{
    Q_UNUSED(actual);
    Q_UNUSED(useActual);
    qWarning() << "Pure virtual try Compile!";
    return 0;
}

void CPrivodRec::Debug() const
{
    qWarning() << "Pure virtual Debug!";
}

unsigned char *CPrivodRec::GetBuffer()
{
    qDebug() << "CPrivodRec::GetBuffer: block type" << int(DriveCmd) << "keeps no bytes";
    return nullptr;
}

CPrivodRec *CPrivodRec::clone() const
{
    qDebug() << "CPrivodRec::clone: block type" << int(DriveCmd) << "cannot be copied";
    return nullptr;
}

void CPrivodRec::CalcNStep()
{
    nstep = 0;
}

void CPrivodRec::initPrivodRec(const CFC *start, const CFC *centre, const CFC *end)
{
    if (start)
        startPoint = *start;
    if (centre)
        centerPoint = *centre;
    if (end)
        endPoint = *end;
    for (double &steps : axisSteps)
        steps = 0.0;
    // The call is virtual and comes last, so an override finds the new points in place.
    CalcNStep();
}

int CPrivodRec::FillLinear(int maxAxes, linear_t *out)
{
    const int mask = entryMask & EntryAxes;
    if (mask == 0) {
        qWarning() << "Linear Mask==0!!!";
        return LinearSize * maxAxes;
    }
    const double period = WorkMode.stepPeriod;
    const qint64 steps = nstep;
    // T in integers; the kinds make nstep at least 1 before they encode, and no step count
    // may make the encoder divide by zero.
    const qint64 triangle = qMax<qint64>(steps * (steps + 1) / 2, 1);
    const unsigned maxB = MaxBDelta;
    int written = 0;
    for (int i = 0; i < CFC::Axes; ++i) {
        if (!(mask & (1 << i)))
            continue;
        if (written >= maxAxes) {
            qWarning() << "FillLinear: no room for axis" << i << "in a block of" << maxAxes
                       << "axes; mask" << Qt::hex << mask;
            continue;
        }
        const double k = WorkMode.stepsPerUnit[i];
        const PLpoint_t &start = startPoint.point[i];
        const PLpoint_t &end = endPoint.point[i];
        const double d = (end.position - start.position) * k;
        axisSteps[i] = d;
        const qint64 n = roundFixed(k * start.speed * period * TwoPow32);
        // Solves d = steps * n + p * T for the increment p. With 4 steps, T is 10; a move of 100
        // steps from rest gives p = 10 steps per step, so the velocities 10, 20, 30 and 40 add up
        // to 100. Taking the already rounded n lets p absorb its rounding error.
        const qint64 p = roundFixed((d * TwoPow32 - double(steps) * double(n)) / double(triangle));
        const QString coordinate = QStringLiteral("coord[%1]").arg(i);

        const qint64 bdelta1 = absolute(n >> 32);
        if (bdelta1 > qint64(maxB)) {
            setCriticalCompilerStop(2);
            qDebug() << "CriticalCompilerStop=2 (LINEAR); bdelta1=" << bdelta1 << "num_line"
                     << srcLine;
            qDebug() << "End-Start" << end.position << "-" << start.position << "K" << k;
            qDebug().noquote() << coordinate << d << " StartSpeed=" << start.speed
                               << " bdata=" << Qt::hex << n << Qt::dec << " adata=" << p
                               << " nstep=" << nstep << " snstep=" << moveTime;
        }
        // The velocity changes linearly, so its extremes are at the two ends; in the example above
        // the end value is 0 + 4 * 10 = 40.
        const qint64 bdelta2 =
            absolute(roundFixed((double(n) + double(steps) * double(p)) / TwoPow32));
        if (bdelta2 > qint64(maxB)) {
            setCriticalCompilerStop(3);
            qDebug() << "CriticalCompilerStop=3; (LINEAR) bdelta2=" << bdelta2 << "num_line"
                     << srcLine;
            qDebug().noquote() << coordinate << d << " StartSpeed=" << start.speed
                               << " bdata=" << Qt::hex << n << Qt::dec << " adata=" << p
                               << " nstep=" << nstep;
            qDebug() << "CMD===" << srcLine << int(DriveCmd) << "MASK=" << Qt::hex << mask
                     << Qt::dec << "POINTS" << end.position << "-" << start.position;
        }
        // The increment field holds 40 bits (under 128 steps per step per step); the speed
        // checks above do not bound it.
        const qint64 incrementLimit = qint64(1) << (linear_t::IncrementBits - 1);
        if (p >= incrementLimit || p < -incrementLimit)
            qWarning() << "FillLinear: velocity increment" << double(p) / TwoPow32
                       << "steps per step beyond the record, axis" << i << "num_line" << srcLine;
        // Records are packed by the count written, not by axis: mask 5 puts axis 0 in out[0] and
        // axis 2 in out[1].
        out[written].setVelocity(n);
        out[written].setIncrement(p);
        ++written;
    }
    return LinearSize * (maxAxes - written);
}

void CPrivodRec::SetCadrNumber(unsigned n)
{
    // Kinds without bytes return null here and get only blockNumber.
    if (unsigned char *bytes = GetBuffer()) {
        S_cadrheader_t *header = reinterpret_cast<S_cadrheader_t *>(bytes);
        if (DriveCmd == CadrArc && header->length <= 42)
            qWarning() << "invalid avint size" << int(header->length) << "num=" << header->number
                       << n;
        header->number = qint32(n);
    }
    blockNumber = qint32(n);
}

void CPrivodRec::merge(CPrivodRec *other, bool tail)
{
    if (!other || other == this) {
        qDebug() << "CPrivodRec: a block cannot be merged with" << (other ? "itself" : "nothing");
        return;
    }
    if (tail)
        endPoint = other->endPoint;
    else
        startPoint = other->startPoint;
    moveTime += other->moveTime;
    // Counted afresh, because each count already includes the extra step: at a period of 0.25 s,
    // moves of 0.5 s and 0.25 s have 3 and 2 steps, but the merged 0.75 s has 4.
    nstep = stepCount(moveTime);
    // The merge takes ownership of the other block; the caller's pointer is dead afterwards,
    // except when the merge was refused above.
    delete other;
}

void CPrivodRec::AddToTail(CPrivodRec *next)
{
    merge(next, true);
}

void CPrivodRec::AddToHead(CPrivodRec *previous)
{
    merge(previous, false);
}

void CPrivodRec::PointDebug() const
{
    startPoint.Debug("startPoint");
    centerPoint.Debug("centerPoint");
    endPoint.Debug("endPoint");
}

int CPrivodRec::stepCount(double seconds)
{
    const double period = WorkMode.stepPeriod;
    if (!(period > 0.0) || !std::isfinite(period)) {
        qWarning() << "CPrivodRec: the step period" << period << "is not set; one step";
        return 1;
    }
    const double steps = seconds / period;
    if (!(steps == steps))
        return 1;
    // Saturates before the cast, since converting an out-of-range double to int is undefined.
    if (steps >= double(INT_MAX - 1))
        return INT_MAX;
    if (steps <= double(INT_MIN + 1))
        return INT_MIN + 1;
    return int(steps) + 1;
}
