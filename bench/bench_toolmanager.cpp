// The tool changer's work-time tick (`KToolManager::tick`) on 40 pots while the board works
// (state 18): the GUI thread runs one every 250 ms.
#include "quietbenchmarks.h"

#include <machine/ktoolmanager.h>
#include <machine/tool_pot_t.h>
#include <machine/zelcnc.h>

#include <benchmark/benchmark.h>
#include <memory>

// 10 000 ticks of 250 ms each with the last of 40 pots current, so that each tick reads the
// state and adds to one pot.
static void BM_ToolManagerTicks(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    qint64 now = 0;
    KToolManager tools(cnc.get(), [&now] { return now; });
    for (int i = 0; i < KToolManager::MaxPots; ++i) {
        tool_pot_t pot;
        pot.index = i;
        pot.tool = i + 1;
        pot.maxTime = 3600;
        tools.appendPot(pot);
    }
    tools.toolChanged(KToolManager::MaxPots);
    cnc->setVariable(KToolManager::StateVariable, 18);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            now += KToolManager::TickMs;
            tools.tick();
        }
    }
    benchmark::DoNotOptimize(cnc->getFVariable(KToolManager::PotVariables + 390));
}
BENCHMARK(BM_ToolManagerTicks)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
