// The laser mode table and the height-control calibration as the parser and the interpreter
// read them: `ZelCNC::getLaserMode` on 20 modes, alone and while another thread renames modes
// and adds new ones under the same lock, and `KCalibrationHC::getHCRef` over 1,000 points,
// heights spread over the whole table.
#include "quietbenchmarks.h"

#include <core/kcalibrationhc.h>
#include <machine/zelcnc.h>

#include <benchmark/benchmark.h>
#include <atomic>
#include <memory>
#include <thread>

namespace
{

std::unique_ptr<ZelCNC> coreWithModes()
{
    std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    for (int n = 0; n < 20; ++n)
        cnc->getOrCreateLaserMode(n)->speed = 100.0 * n;
    return cnc;
}

void BM_GetLaserMode(benchmark::State &state)
{
    const std::unique_ptr<ZelCNC> cnc = coreWithModes();
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cnc->getLaserMode(n));
        n = (n + 7) % 20;
    }
    state.SetLabel("uncontended");
}
BENCHMARK(BM_GetLaserMode)->Unit(benchmark::kNanosecond);

void BM_GetLaserModeBesideWrites(benchmark::State &state)
{
    const std::unique_ptr<ZelCNC> cnc = coreWithModes();
    std::atomic<bool> done{false};
    std::atomic<long> writes{0};
    // The writing thread stands for the GUI thread: renames and new modes, without pause.
    std::thread writer([&] {
        int k = 0;
        while (!done.load(std::memory_order_relaxed)) {
            cnc->setLaserModeName(k % 20, QStringLiteral("M"));
            cnc->getOrCreateLaserMode(20 + k % 1000);
            ++k;
            writes.fetch_add(1, std::memory_order_relaxed);
        }
    });
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cnc->getLaserMode(n));
        n = (n + 7) % 20;
    }
    done.store(true);
    writer.join();
    state.counters["writes"] = double(writes.load());
    state.SetLabel("beside a writing thread");
}
BENCHMARK(BM_GetLaserModeBesideWrites)->Unit(benchmark::kNanosecond);

void BM_GetHCRef(benchmark::State &state)
{
    const int points = int(state.range(0));
    QVector<calibration_hc_data_t> table;
    for (int i = 0; i < points; ++i)
        table.append({0.01 * i, 0.0, 1000 + 3 * i});
    KCalibrationHC calibration;
    calibration.setPoints(table);
    const double top = 0.01 * points;
    double h = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calibration.getHCRef(h));
        h += 0.37;
        if (h >= top)
            h -= top;
    }
}
BENCHMARK(BM_GetHCRef)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runQuietBenchmarks(argc, argv);
}
