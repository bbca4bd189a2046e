// The tube model's rebuild on one core: createTubeShape of a round tube D 4, wall 0.2, length
// 20 (the extrusion's Boolean bore), which runs on every property change on the GUI thread.
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/tubemodel3d.h>

#include <benchmark/benchmark.h>

namespace
{

void BM_TubeRebuildRound(benchmark::State &state)
{
    TubeModel3D model;
    KPart3d &part = *model.getTubePart();
    part.tubeType = 0;
    part.diameter = 4.0;
    part.thickness = 0.2;
    part.length = 20.0;
    CutoutsData.clear();
    for (auto _ : state) {
        model.createTubeShape();
        benchmark::DoNotOptimize(TubeShape);
    }
    TubeShape = TopoDS_Shape();
}
BENCHMARK(BM_TubeRebuildRound)->Unit(benchmark::kMillisecond);

} // namespace
