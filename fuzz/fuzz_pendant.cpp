// Fuzz target: text pendant commands of the command server, one per line, through
// ZelCNC::parsePendantData; a line "w" or "w<travel per count>" first adds a soft wheel to the
// wheel list (four at most), so that the commands reach the list instead of the own wheel.
// No step move may go beyond 100 counts of the largest travel per count of the wheels, none
// may name an axis out of the table, and no spindle speed change may go beyond 100 counts.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>
#include <machine/zelpendant.h>
#include <motion/cmd2core_t.h>

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>

static constexpr int MaxWheels = 4;

namespace
{

class PendantCore : public ZelCNC
{
public:
    // The largest travel a step move of any of the wheels may have.
    double largestMove = 0;

    void cmdPendantMove(unsigned char axis, double move, bool fast, bool force) override
    {
        if (!((axis >= 1 && axis <= 8) || (axis >= 32 && axis <= 35)))
            zelFuzzFail("a step move of an axis out of the table", QString::number(axis));
        if (!std::isfinite(move) || std::fabs(move) > largestMove)
            zelFuzzFail("a step move beyond 100 counts", QString::number(move));
        if (!fast || force)
            zelFuzzFail("a text pendant move that is not fast and unforced");
    }
    double spindleSpeedChange(double steps) override
    {
        // A quarter of the travel per count, times at most 100 counts.
        if (!std::isfinite(steps) || std::fabs(steps) > largestMove / 4)
            zelFuzzFail("a spindle speed change beyond 100 counts", QString::number(steps));
        return 0;
    }

protected:
    void passToCoordinator(cmd2core_t *cmd) override { delete cmd; }
};

// 100 counts of the wheel's largest travel per count (a negative step reverses a spindle-speed
// wheel and moves an axis by at most 1 per count).
double largestMove(const ZelPendant &wheel)
{
    const double step = std::max(std::fabs(wheel.step), 1.0);
    return 100.0 * step * (1 + 1e-12);
}

} // namespace

ZEL_FUZZ_TARGET(pendant)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<PendantCore> cnc(new PendantCore);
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
                wheel.step = travel;
            cnc->mpg_wheels << wheel;
            cnc->largestMove = std::max(cnc->largestMove, largestMove(wheel));
            continue;
        }
        cnc->parsePendantData(line);
    }
    return 0;
}
