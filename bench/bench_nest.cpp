// The nesting geometry on one core: outer no-fit polygons of octagons and of jagged 50-gons,
// the inner fit polygon of a 30-vertex part in a sheet of 3000 x 1500 mm, the union of 100
// no-fit polygons as the placement forms its forbidden region, the simplification of a
// 1000-point outline, the placement of 100 octagons on one sheet and its merged-edge measure. Coordinates in nesting units (1 mm = 1,000,000).
#include <cam/clipperadapter.h>
#include <cam/nest/nestgeometry.h>
#include <cam/nest/nestnfp.h>
#include <cam/nest/nestplacement.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace
{

constexpr double Mm = 1000000;

// n vertices about (cx, cy) mm at even angles, every other one at radius r2 (jagged) or all at
// r1 (regular when r1 = r2).
NPart polygon(int n, double cx, double cy, double r1, double r2)
{
    NPart part;
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * M_PI * i / n;
        const double r = i % 2 ? r2 : r1;
        part.points.push_back({std::llround((cx + r * std::cos(angle)) * Mm),
                               std::llround((cy + r * std::sin(angle)) * Mm)});
    }
    return part;
}

void outerNfp(benchmark::State &state, const NPart &a, const NPart &b)
{
    for (auto _ : state) {
        QVector<place_result_t> records;
        benchmark::DoNotOptimize(getOuterNfp(a, b, false, records));
    }
}

void BM_OuterNfpOctagons(benchmark::State &state)
{
    outerNfp(state, polygon(8, 0, 0, 50, 50), polygon(8, 200, 0, 30, 30));
}
BENCHMARK(BM_OuterNfpOctagons)->Unit(benchmark::kMicrosecond);

void BM_OuterNfpJagged50(benchmark::State &state)
{
    outerNfp(state, polygon(50, 0, 0, 100, 60), polygon(50, 300, 0, 40, 25));
}
BENCHMARK(BM_OuterNfpJagged50)->Unit(benchmark::kMillisecond);

void BM_InnerNfpSheet30(benchmark::State &state)
{
    NPart sheet;
    sheet.points = {{0, 0}, {0, qint64(1500 * Mm)}, {qint64(3000 * Mm), qint64(1500 * Mm)},
                    {qint64(3000 * Mm), 0}};
    const NPart part = polygon(30, 0, 0, 80, 50);
    for (auto _ : state) {
        QVector<place_result_t> records;
        benchmark::DoNotOptimize(getInnerNfp(sheet, part, records));
    }
}
BENCHMARK(BM_InnerNfpSheet30)->Unit(benchmark::kMillisecond);

void BM_UnionOf100Nfps(benchmark::State &state)
{
    // Octagons of radius 50 mm on a 10 x 10 grid of 110 mm, each with the no-fit polygon of
    // a jagged 16-gon around it: the forbidden region after 100 placed parts.
    const NPart b = polygon(16, 0, 0, 40, 25);
    Paths64 loops;
    for (int i = 0; i < 100; ++i) {
        const NPart a = polygon(8, 110.0 * (i % 10), 110.0 * (i / 10), 50, 50);
        QVector<place_result_t> records;
        const QVector<NPart> nfp = getOuterNfp(a, b, false, records);
        const Paths64 paths = nfpToClipperCoordinates(nfp.front());
        loops.insert(loops.end(), paths.begin(), paths.end());
    }
    for (auto _ : state) {
        Paths64 combined;
        benchmark::DoNotOptimize(clipperUnion(loops, combined));
    }
}
BENCHMARK(BM_UnionOf100Nfps)->Unit(benchmark::kMillisecond);

void BM_SimplifyPath1000(benchmark::State &state)
{
    // A disc of radius 200 mm in 1000 points with a wobble of 0.02 mm, simplified within
    // the argument's tolerance in micrometres.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> wobble(-0.02, 0.02);
    Path64 outline;
    for (int i = 0; i < 1000; ++i) {
        const double angle = 2 * M_PI * i / 1000;
        const double r = 200 + wobble(random);
        outline.push_back({std::llround(r * std::cos(angle) * Mm),
                           std::llround(r * std::sin(angle) * Mm)});
    }
    const double epsilon = state.range(0) * Mm / 1000;
    size_t kept = 0;
    for (auto _ : state) {
        const Path64 simple = SimplifyPath(outline, epsilon);
        kept = simple.size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept"] = double(kept);
}
BENCHMARK(BM_SimplifyPath1000)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

namespace
{

// 100 octagons of radii 20 to 60 mm, each its own id, on a sheet of 3000 x 1500 mm, without
// (/0) and with (/1) the merged-edge credit.
QVector<NPart> octagonParts()
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> radius(20.0, 60.0);
    QVector<NPart> parts;
    for (int i = 0; i < 100; ++i) {
        const double r = radius(random);
        NPart part = polygon(8, 0, 0, r, r);
        part.id = 1000 + i;
        part.source = 1000 + i;
        parts.append(part);
    }
    return parts;
}

void BM_PlaceParts100(benchmark::State &state)
{
    QVector<NPart> parts = octagonParts();
    knest_config_t config;
    config.mergeLines = state.range(0) != 0;
    NPart sheet;
    sheet.points = {{0, 0}, {0, qint64(1500 * Mm)}, {qint64(3000 * Mm), qint64(1500 * Mm)},
                    {qint64(3000 * Mm), 0}};
    sheet.id = 5000000;
    int placed = 0;
    for (auto _ : state) {
        QVector<NPart> sheets{sheet};
        int count = 0;
        double fitness = 0;
        const QVector<sheet_placements_t> result = placeParts(sheets, parts, config, count, fitness);
        placed = result.isEmpty() ? 0 : result.front().positions.size();
        benchmark::DoNotOptimize(fitness);
    }
    state.counters["placed"] = placed;
}
BENCHMARK(BM_PlaceParts100)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

namespace
{

// The merged-edge measure as the placement calls it for its last candidates: a jagged 16-gon
// against 99 placed octagons on a grid of 120 mm.
void BM_MergedLength99(benchmark::State &state)
{
    QVector<NPart> placed;
    for (int i = 0; i < 99; ++i)
        placed.append(polygon(8, 120.0 * (i % 25), 120.0 * (i / 25), 55, 55));
    const NPart part = polygon(16, 60, 60, 40, 25);
    for (auto _ : state)
        benchmark::DoNotOptimize(mergedLength(placed, part, 36, 0.03));
}
BENCHMARK(BM_MergedLength99)->Unit(benchmark::kMicrosecond);

} // namespace
