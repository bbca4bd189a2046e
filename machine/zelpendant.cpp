#include <machine/zelpendant.h>

#include <core/numeric.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <cmath>

static const double MultiplierSteps[4] = {0.001, 0.01, 0.1, 1.0};
static const int DefaultCounterRange = 65536;

void ZelPendant::updateMPG(unsigned count)
{
    parseData(axis, multiplier, int(count));
}

void ZelPendant::updateMPG2(unsigned count)
{
    last_count = unsigned(iround(count * count_scale));
    counted = true;
}

void ZelPendant::setAxisType(int code)
{
    axis_selector = quint8(code);
    if ((code >= 1 && code <= 9) || (code >= 32 && code <= 35) || code >= 100)
        axis = code;
}

bool ZelPendant::isMovingAxis(int code)
{
    return (code >= 1 && code <= 8) || (code >= 32 && code <= 35);
}

void ZelPendant::setAxis(int code)
{
    if (isMovingAxis(code))
        axis = code;
}

double ZelPendant::countStep() const
{
    if (step_size > 0.0)
        return step_size;
    return MultiplierSteps[qBound(0, multiplier, 3)];
}

int ZelPendant::loopMul()
{
    multiplier = (qBound(0, multiplier, 3) + 1) % 4;
    return multiplier;
}

qint64 ZelPendant::boundedCounts(qint64 change)
{
    if (change >= -MaxCountsPerEvent && change <= MaxCountsPerEvent)
        return change;
    const qint64 bounded = change > 0 ? MaxCountsPerEvent : -MaxCountsPerEvent;
    qDebug() << "ZelPendant: a wheel change of" << change << "counts moves" << bounded
             << "; the rest is dropped";
    return bounded;
}

void ZelPendant::parseData(int newAxis, int newMultiplier, int count)
{
    if (newMultiplier >= 0 && newMultiplier <= 3)
        multiplier = newMultiplier;
    const bool moving = isMovingAxis(newAxis);
    if (moving) {
        last_axis = axis;
        axis = newAxis;
    }
    // The counter wraps at its range: the change is taken the shorter way round.
    const qint64 range = counter_range > 1 ? counter_range : DefaultCounterRange;
    qint64 change = (qint64(quint32(count)) - qint64(last_count)) % range;
    if (change >= range / 2)
        change -= range;
    else if (change < -range / 2)
        change += range;
    const bool first = !counted;
    last_count = unsigned(count);
    counted = true;
    if (first || !moving || change == 0)
        return;
    const double distance = double(boundedCounts(change)) * countStep();
    if (!std::isfinite(distance))
        return;
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        cnc->cmdPendantMove(quint8(axis), distance, true, false);
}
