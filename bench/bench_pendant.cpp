// The wireless pendant's display images, built on the pendant thread between two 20 ms event
// slices: one WHB04L coordinate image and one PHB04B text image from a filled record.
#include <devices/pendant/xhcdisplay.h>

#include <benchmark/benchmark.h>
#include <memory>

static std::unique_ptr<zel_xhc_t> filledPendant()
{
    auto r = std::make_unique<zel_xhc_t>();
    const double work[4] = {1250.125, -340.5, 12.75, 90.0};
    for (int i = 0; i < 4; ++i) {
        r->work_pos[i].store(work[i]);
        r->machine_pos[i].store(work[i] + 100.0);
    }
    r->feed_override.store(100.0);
    r->spindle_override.store(90.0);
    r->feed.store(6000.0);
    r->spindle_speed.store(18000.0);
    r->step_mul.store(100);
    r->axis_code.store(0x11);
    return r;
}

static void BM_PendantWhb04lImage(benchmark::State &state)
{
    auto r = filledPendant();
    quint8 image[XhcImageBytes];
    for (auto _ : state) {
        xhc_display_whb04l(*r, image);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_PendantWhb04lImage);

// Every pass changes a position, so that each one builds and packs the four lines.
static void BM_PendantPhb04bImage(benchmark::State &state)
{
    auto r = filledPendant();
    xhc_core_state_t s;
    s.spindle_speed = 18000;
    s.jog_shift = true;
    s.job_file = QStringLiteral("/home/operator/jobs/flange-plate-12mm.nc");
    s.position[0] = 1250.125;
    s.position[1] = -340.5;
    s.position[2] = 12.75;
    quint8 image[XhcImageBytes];
    double z = 12.75;
    for (auto _ : state) {
        z += 0.001;
        s.position[2] = z;
        benchmark::DoNotOptimize(xhc_display_phb04b(*r, s, image));
    }
}
BENCHMARK(BM_PendantPhb04bImage);

BENCHMARK_MAIN();
