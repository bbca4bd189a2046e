// The interpreter's look-ahead, splitting and node encoding over the first 100,000 lines of
// the surfacing program and of its 0.05 mm variant, the nodes drained at once.
#include "interpreterrun.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace
{

// Times runs of runInterpreterOnSurfacing and reports their throughput. runSurfacing sums the
// figures of the iterations and turns the sums into counters at the end; the three benchmarks
// differ only in the step and pacing they pass. The time of an iteration is the wall time the run
// itself reports, so each registration needs UseManualTime.
constexpr int Lines = 100000;

void runSurfacing(benchmark::State &state, double step, bool pacing)
{
    InterpreterRunFigures f;
    double records = 0, nodes = 0, motion = 0, cpu = 0;
    for (auto _ : state) {
        f = runInterpreterOnSurfacing(Lines, step, pacing);
        // A run that did not finish ends the benchmark before its figures reach the sums or the
        // counters.
        if (!f.finished) {
            state.SkipWithError("the run did not finish");
            return;
        }
        state.SetIterationTime(f.wallSeconds);
        records += f.records;
        nodes += f.nodes;
        motion += f.motionSeconds;
        cpu += f.plannerCpuSeconds;
    }
    // kIsRate divides the sum by the summed manual times: 200,000 records in runs of 2 s and 3 s
    // give 40,000 records/s.
    state.counters["records/s"] = benchmark::Counter(records, benchmark::Counter::kIsRate);
    state.counters["nodes/s"] = benchmark::Counter(nodes, benchmark::Counter::kIsRate);
    state.counters["motion_s/s"] = benchmark::Counter(motion, benchmark::Counter::kIsRate);
    // A plain value, not a rate: 0.5 s of CPU over 200,000 records gives 2.5; without records it
    // stays 0 instead of dividing by zero.
    state.counters["cpu_us/record"] = records > 0 ? 1e6 * cpu / records : 0.0;
}

void BM_InterpreterSurfacingPaced(benchmark::State &state)
{
    runSurfacing(state, 0.5, true);
}
void BM_InterpreterSurfacingUnpaced(benchmark::State &state)
{
    runSurfacing(state, 0.5, false);
}
void BM_InterpreterFineSurfacingUnpaced(benchmark::State &state)
{
    runSurfacing(state, 0.05, false);
}

} // namespace

BENCHMARK(BM_InterpreterSurfacingPaced)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_InterpreterSurfacingUnpaced)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_InterpreterFineSurfacingUnpaced)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
