// The tube model's rebuild on one core, which runs on every property change on the GUI thread:
// createTubeShape of a round tube D 4, wall 0.2, length 20 (the extrusion's Boolean bore), and
// of a round tube D 4, length 100 with an array of 50 round holes, one Boolean each on the whole
// solid (reported per hole); and the fold of 1,000 flat lines that cross a corner of a
// rectangular tube 100 x 50, r 5, into torch-path outlines of 100 segments each.
#include <tube/model/cutout_configuration_t.h>
#include <tube/model/kontour3d.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/tubemodel3d.h>

#include <benchmark/benchmark.h>

namespace
{

// The model's part a round tube D 4, wall 0.2.
void roundTube(TubeModel3D &model, double length)
{
    KPart3d &part = *model.getTubePart();
    part.tubeType = 0;
    part.diameter = 4.0;
    part.thickness = 0.2;
    part.length = length;
}

void BM_TubeRebuildRound(benchmark::State &state)
{
    TubeModel3D model;
    roundTube(model, 20.0);
    CutoutsData.clear();
    for (auto _ : state) {
        model.createTubeShape();
        benchmark::DoNotOptimize(TubeShape);
    }
    TubeShape = TopoDS_Shape();
}
BENCHMARK(BM_TubeRebuildRound)->Unit(benchmark::kMillisecond);

void BM_TubeRebuildCutouts(benchmark::State &state)
{
    constexpr int holes = 50;
    TubeModel3D model;
    roundTube(model, 100.0);
    cutout_configuration_t cfg;
    cfg.type = 0;
    cfg.diameter = 1.0;
    cfg.positionX = 1.0;
    cfg.array = 1;
    cfg.arrayNumber = holes;
    cfg.offsetX = 2.0;
    CutoutsData = {cfg};
    for (auto _ : state) {
        model.createTubeShape();
        benchmark::DoNotOptimize(TubeShape);
    }
    state.counters["s_per_hole"] = benchmark::Counter(
        holes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    CutoutsData.clear();
    TubeShape = TopoDS_Shape();
}
BENCHMARK(BM_TubeRebuildCutouts)->Unit(benchmark::kSecond)->Iterations(2);

void BM_Fold2RectCrossing(benchmark::State &state)
{
    constexpr int lines = 1000;
    for (auto _ : state) {
        Kontour3d contour(0);
        // From the upper +Y face over corner 1 onto the top face, each line a little further
        // along the tube.
        for (int i = 0; i < lines; ++i)
            contour.fold2Rect(0.01 * i, -10.0, 0.01 * i + 0.5, -40.0, 50.0, 25.0, 5.0);
        benchmark::DoNotOptimize(contour.outline.data());
    }
    state.counters["segments"] = 100.0 * lines;
}
BENCHMARK(BM_Fold2RectCrossing)->Unit(benchmark::kMillisecond);

} // namespace
