// Fuzz target: text pendant commands of the command server, one per line, through
// ZelCNC::parsePendantData; a line "w" or "w<travel per count>" first adds a soft wheel to the
// wheel list (four at most), so that the commands reach the list instead of the own wheel.
// No step move may go beyond what half the counter range of its wheel allows, none may name
// an axis out of the table, and no wheel may hold a multiplier or an axis out of the tables.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>
#include <machine/zelpendant.h>
#include <motion/cmd2core_t.h>

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>

static constexpr size_t MaxInputBytes = 1024;
static constexpr int MaxWheels = 4;

namespace
{

class CheckedCore : public ZelCNC
{
public:
    // The largest travel a step move of any of the wheels may have.
    double largestMove = 0;

    void cmdPendantMove(unsigned char axis, double move, bool fast, bool force) override
    {
        if (!ZelPendant::isMovingAxis(axis))
            zelFuzzFail("a step move of an axis out of the table", QString::number(axis));
        if (!std::isfinite(move) || std::fabs(move) > largestMove)
            zelFuzzFail("a step move beyond the counter range", QString::number(move));
        if (!fast || force)
            zelFuzzFail("a text pendant move that is not fast and unforced");
    }

protected:
    void passToCoordinator(cmd2core_t *cmd) override { delete cmd; }
};

void checkWheel(const ZelPendant &wheel)
{
    if (wheel.multiplier < 0 || wheel.multiplier > 3)
        zelFuzzFail("a wheel holds a multiplier out of the ladder",
                    QString::number(wheel.multiplier));
    if (wheel.axis != 0 && wheel.axis != 100 && !ZelPendant::isMovingAxis(wheel.axis))
        zelFuzzFail("a wheel holds an axis out of the table", QString::number(wheel.axis));
}

// Half the wheel's counter range of counts of its largest travel per count.
double largestMove(const ZelPendant &wheel)
{
    const double step = wheel.step_size > 0 ? wheel.step_size : 1.0;
    return double(wheel.counter_range / 2) * step * (1 + 1e-12);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<CheckedCore> cnc(new CheckedCore);
    cnc->mpg_wheels.clear();
    cnc->soft_pendant_wheel = ZelPendant();
    cnc->largestMove = largestMove(cnc->soft_pendant_wheel);
    const QStringList lines = QString::fromUtf8(zelFuzzBytes(data, size)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('w'))) {
            if (cnc->mpg_wheels.size() >= MaxWheels)
                continue;
            ZelPendant wheel;
            wheel.setAxisType(100);
            bool ok = false;
            const double travel = line.mid(1).toDouble(&ok);
            if (ok && std::isfinite(travel) && std::fabs(travel) <= 1000)
                wheel.step_size = travel;
            cnc->mpg_wheels << wheel;
            cnc->largestMove = std::max(cnc->largestMove, largestMove(wheel));
            continue;
        }
        cnc->parsePendantData(line);
        checkWheel(cnc->soft_pendant_wheel);
        for (const ZelPendant &wheel : cnc->mpg_wheels)
            checkWheel(wheel);
    }
    return 0;
}
