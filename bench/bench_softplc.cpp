// The core object's 128 ms soft PLC tick (`checkSoftPLC`) with 20 programs running, each in
// the loop "01 FE" (a jump to itself), so that every one uses its whole slice of 5000
// instructions; each slice's result (-100) goes to the debug log, which is silenced as the
// program runs with debugging off.
#include "quietbenchmarks.h"

#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <plc/softplcmachine.h>

#include <benchmark/benchmark.h>
#include <memory>

static void BM_CheckSoftPLC20Loops(benchmark::State &state)
{
    ZelHelperFactories factories = zelHelperFactories();
    factories.softPlcMachine = SoftPlcMachine::make;
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    {
        std::unique_ptr<ZelCNC> cnc(new ZelCNC);
        const QByteArray loop = QByteArray::fromHex("01FE");
        for (int i = 0; i < 20; ++i)
            cnc->addSoftPLCRecord(loop, QStringLiteral("LOOP%1").arg(i));
        for (auto _ : state)
            cnc->checkSoftPLC();
        for (const auto &record : cnc->softPlcQueue) {
            if (!record->machine->isRunning())
                state.SkipWithError("a program stopped");
        }
        state.SetItemsProcessed(state.iterations() * 20 * 5000);
    }
    setZelHelperFactories(previous);
}
BENCHMARK(BM_CheckSoftPLC20Loops)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
