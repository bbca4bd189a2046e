// One refresh of the input LED grid (`KIOLeds::timerHandler`), which runs every 100 ms on the
// GUI thread while the I/O mapping page is shown: the 160 LEDs set from the last board status.
// `/0`: the inputs do not change between ticks (the common case); `/1`: every input flips at
// every tick, so all 160 LEDs change picture and ask for a repaint.
#include <core/zelcnc_hw_t.h>
#include <machine/zelcnc.h>
#include <settings/kioleds.h>

#include <benchmark/benchmark.h>
#include <memory>

static void BM_IOLedsTick(benchmark::State &state)
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    KIOLeds grid;
    grid.resize(grid.sizeHint());
    const bool flip = state.range(0) != 0;
    zelcnc_hw_t status{};
    status.inputs[0] = 0x0F0F0F0Fu;
    status.inputs[1] = 0x12345678u;
    status.inputs_hi = 0x0123456789ABCDEFull;
    status.inputs_top = 0x80000001u;
    cnc->keepBoardStatus(status);
    grid.timerHandler();
    for (auto _ : state) {
        if (flip) {
            status.inputs[0] = ~status.inputs[0];
            status.inputs[1] = ~status.inputs[1];
            status.inputs_hi = ~status.inputs_hi;
            status.inputs_top = ~status.inputs_top;
            cnc->keepBoardStatus(status);
        }
        grid.timerHandler();
    }
    cnc->stopHelperThreads();
}
BENCHMARK(BM_IOLedsTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
