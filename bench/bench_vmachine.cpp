// One Execute slice of the soft PLC's virtual machine: 5000 instructions, no allocation.
#include "allocationcount.h"

#include <plc/engine/plcopcodes.h>
#include <plc/engine/vmachine.h>
#include <plc/engine/vmachinehost.h>

#include <benchmark/benchmark.h>

#include <atomic>

namespace {

// Answers reads with zero and ignores writes, so the timing holds no real input or output work.
class NoHost : public VMachineHost
{
public:
    quint32 inputWord(int) const override { return 0; }
    quint32 outputWord(int) const override { return 0; }
    void switchOutput(int, bool) override {}
    int GVarGet(unsigned) override { return 0; }
    void GVarSet(unsigned, int) override {}
};

// The program is loaded once and each iteration calls Execute again on the same machine, so the
// code passed in must loop forever.
void runSlices(benchmark::State &state, const unsigned char *code, int length)
{
    NoHost host;
    VMachine vm(&host);
    vm.SetNewProgram(code, length);
    long before = 0;
    long during = 0;
    for (auto _ : state) {
        before = benchAllocations.load();
        const int result = vm.Execute();
        // Sampled right around Execute, so allocations made elsewhere in the loop are not counted.
        during += benchAllocations.load() - before;
        benchmark::DoNotOptimize(result);
        // The item count below assumes full slices; a program stopping early would inflate the
        // rate.
        if (result != VMachine::SliceUsed)
            state.SkipWithError("the slice did not run its 5000 instructions");
    }
    // The total over all iterations, not per slice.
    state.counters["allocations"] = double(during);
    state.SetItemsProcessed(state.iterations() * VMachine::SliceSteps);
}

} // namespace

// "01 FE": a jump to itself.
static void BM_VMachineSliceJumpLoop(benchmark::State &state)
{
    // 0xFE is -2 as a signed byte, counted from the end of the jump: 2 - 2 = 0.
    static const unsigned char code[] = {OP_JUMP, 0xFE};
    runSlices(state, code, int(sizeof code));
}
BENCHMARK(BM_VMachineSliceJumpLoop);

// r32 = r32 + 3, forever: OP_GET_REG, OP_PUSH8, OP_ADD, OP_SET_REG and the jump back.
static void BM_VMachineSliceArithmeticLoop(benchmark::State &state)
{
    // The loop is nine bytes long and 0xF7 is -9, so the jump lands on 9 - 9 = 0; a longer body
    // needs a new offset.
    static const unsigned char code[] = {OP_GET_REG, 32, OP_PUSH8, 3, OP_ADD,
                                         OP_SET_REG, 32, OP_JUMP, 0xF7};
    runSlices(state, code, int(sizeof code));
}
BENCHMARK(BM_VMachineSliceArithmeticLoop);

BENCHMARK_MAIN();
