// The spindle conversions the interpreter calls for each record (`convertSpindleSpeed`,
// `getG96SpindleSpeed`) on the core object's settings, and one feed override step
// (`motionOverSpeedInc` to the device command) with no coordinator behind the core object.
#include "quietbenchmarks.h"

#include <core/debuglog.h>
#include <core/kxmlitem.h>
#include <core/qcmdrec.h>
#include <machine/zelcnc.h>

#include <benchmark/benchmark.h>
#include <memory>

// An analogue spindle of 24000 rpm at most and 600 at least, or a Modbus drive of ratio 0.5.
static std::unique_ptr<ZelCNC> spindleCore(bool direct)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    cnc->spindle_max_speed = 24000.0;
    cnc->spindle_min_speed = 600.0;
    cnc->inverter_enabled = direct;
    cnc->inverter_speed_ratio = 0.5;
    cnc->setVariable(7073, 100);
    return cnc;
}

static void BM_ConvertSpindleSpeed(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc = spindleCore(state.range(0) != 0);
    double rpm = 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cnc->convertSpindleSpeed(rpm, 0));
        rpm = rpm < 30000 ? rpm + 7 : 100;
    }
}
BENCHMARK(BM_ConvertSpindleSpeed)->Arg(0)->Arg(1);

// S 200 m/min at X from 1 to 100 with a limit of 3000 rpm; range(0) 1 with debug lines on (the
// handler drops them), 0 as the program runs without -d.
static void BM_G96SpindleSpeed(benchmark::State &state)
{
    FilterMode = state.range(0) != 0 ? 1 : 0;
    std::unique_ptr<ZelCNC> cnc = spindleCore(false);
    cnc->gcodes_option.g96_cs_speed = 0;
    QCmdRec rec(90);
    rec.state.spindleSpeed = 200;
    rec.state.spindleLimit = 3000;
    double x = 1;
    for (auto _ : state) {
        rec.start.set(0, x);
        benchmark::DoNotOptimize(cnc->getG96SpindleSpeed(&rec));
        x = x < 100 ? x + 0.5 : 1;
    }
    FilterMode = 0;
}
BENCHMARK(BM_G96SpindleSpeed)->Arg(0)->Arg(1);

// One step of "motion-overspeed" (100 and 110 by turns, step 10) to device command 83 on a
// board of firmware 12.0.
static void BM_OverrideStep(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    cnc->boardFirmwareVersion = 12.0;
    KXmlItem *item = cnc->addItem(QStringLiteral("motion-overspeed"), 100.0);
    item->setAttribute(QStringLiteral("min"), QStringLiteral("10"));
    item->setAttribute(QStringLiteral("max"), QStringLiteral("200"));
    item->setAttribute(QStringLiteral("step"), QStringLiteral("10"));
    item->updateRange();
    bool up = true;
    for (auto _ : state) {
        if (up)
            cnc->motionOverSpeedInc();
        else
            cnc->motionOverSpeedDec();
        up = !up;
    }
    benchmark::DoNotOptimize(item->Value);
}
BENCHMARK(BM_OverrideStep);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
