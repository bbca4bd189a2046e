#include <machine/zelpendant.h>

#include <core/kmessage.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <cmath>

static const double PendantMulDistances[4] = {0.001, 0.01, 0.1, 1.0};
static const int PendantSpindleSpeedAxis = 102;
// More counts than this between two readings come from a bad reading, not from a hand.
static const double PendantLargestChange = 100.0;

// A 32-bit value in two's complement, as the board's counters wrap.
static qint32 pendantWrapped32(quint32 value)
{
    return value <= quint32(INT32_MAX) ? qint32(value) : qint32(qint64(value) - 4294967296LL);
}

// count x scale truncated toward zero, wrapped to 32 bits as the counter wraps: a product
// beyond the 32-bit range has no plain conversion. A scale that is not a number gives 0.
static qint32 pendantScaledCount(quint32 count, double scale)
{
    const double product = std::trunc(double(count) * scale);
    if (!std::isfinite(product))
        return 0;
    double wrapped = std::fmod(product, 4294967296.0);
    if (wrapped < 0)
        wrapped += 4294967296.0;
    return pendantWrapped32(quint32(wrapped));
}

static bool pendantMovesAxis(quint8 code)
{
    return (code >= 1 && code <= 8) || (code >= 32 && code <= 35);
}

void ZelPendant::updateMPG(quint32 count)
{
    const qint32 n = pendantScaledCount(count, scale);
    if (!started) {
        started = true;
        last_count = n;
        return;
    }
    if (axis == 0) {
        last_count = n;
        return;
    }
    // A change of axis never moves anything by itself.
    if (axis != prev_axis) {
        last_count = n;
        prev_axis = axis;
        return;
    }
    if (n == last_count)
        return;

    // A counter that wrapped past its range counts as a short turn in the right direction.
    double change = double(n) - double(last_count);
    const int half = counter_range / 2;
    if (change > half)
        change -= counter_range;
    if (change < -half)
        change += counter_range;
    if (std::fabs(change) < 0.99)
        return;
    if (std::fabs(change) > PendantLargestChange) {
        kmessage(QString::asprintf("(%d)MPG error, value adjusted. %d <<< %d", int(axis),
                                   int(last_count), int(n)),
                 1);
        last_count = n;
        return;
    }

    ZelCNC *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (axis == PendantSpindleSpeedAxis) {
        const double m = step * 0.25 * change;
        qDebug() << "sw_axis==AXIS__SPINDLE_SPEED" << m;
        // Smaller changes wait in the counter until they make one unit.
        if (!(std::fabs(m) >= 1))
            return;
        if (cnc)
            cnc->spindleSpeedChange(m);
        last_count = n;
        return;
    }

    const double distance =
        step >= 0 ? change * step : change * PendantMulDistances[mul < 4 ? mul : 0];
    if (pendantMovesAxis(axis) && cnc)
        cnc->cmdPendantMove(axis, distance, true, false);
    last_count = n;
    prev_axis = axis;
}

void ZelPendant::updateMPG2(quint32 count)
{
    started = true;
    last_count = pendantScaledCount(count, scale);
}

void ZelPendant::parseData(quint8 newAxis, quint8 newMul, quint32 count)
{
    mul = newMul;
    const qint32 raw = pendantWrapped32(count);
    if (!started) {
        started = true;
        last_count = raw;
        axis = newAxis;
        return;
    }
    if (newAxis == 0 || newAxis != axis) {
        last_count = raw;
        axis = newAxis;
        return;
    }
    if (raw == last_count)
        return;
    updateMPG(count);
}

void ZelPendant::setAxis(quint8 code)
{
    axis = code;
}

void ZelPendant::setMul(quint8 index)
{
    mul = index;
}

int ZelPendant::loopMul()
{
    mul = mul + 1 > 3 ? 0 : quint8(mul + 1);
    return mul;
}

void ZelPendant::setAxisType(int code)
{
    axis_type = quint8(code);
    if (code < 10 || code >= 100 || (code >= 32 && code <= 35))
        axis = quint8(code);
}
