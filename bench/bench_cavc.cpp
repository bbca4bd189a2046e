// The polyline engine on one core at the CAM side's scale (coordinates near 3·10^7: millimetres
// × 10^4): segment pair intersections and the measures of whole polylines.
#include <cavc/intersects.h>
#include <cavc/polyline.h>
#include <cavc/polylinegeometry.h>

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

namespace
{

constexpr double Base = 3e7;

struct SegmentPair {
    cavc::PlineVertex v1, v2, u1, u2;
};

// Pairs of segments drawn in one box of 10^5 (10 mm), so that most of them meet; arcs with
// bulges up to 1 where asked.
std::vector<SegmentPair> benchPairs(bool arcs)
{
    std::mt19937_64 random(177);
    std::uniform_real_distribution<double> coordinate(Base, Base + 1e5);
    std::uniform_real_distribution<double> bulge(-1.0, 1.0);
    std::vector<SegmentPair> pairs(4096);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        SegmentPair &p = pairs[i];
        p.v1 = {coordinate(random), coordinate(random), arcs && i % 2 == 0 ? bulge(random) : 0.0};
        p.v2 = {coordinate(random), coordinate(random), 0.0};
        p.u1 = {coordinate(random), coordinate(random), arcs ? bulge(random) : 0.0};
        p.u2 = {coordinate(random), coordinate(random), 0.0};
    }
    return pairs;
}

void runPairs(benchmark::State &state, const std::vector<SegmentPair> &pairs)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const SegmentPair &p = pairs[i];
        benchmark::DoNotOptimize(cavc::intrPlineSegs(p.v1, p.v2, p.u1, p.u2));
        i = (i + 1) & (pairs.size() - 1);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_IntrPlineSegsLines(benchmark::State &state)
{
    runPairs(state, benchPairs(false));
}
BENCHMARK(BM_IntrPlineSegsLines);

// Every pair holds an arc: half of them line–arc, half arc–arc.
void BM_IntrPlineSegsArcs(benchmark::State &state)
{
    runPairs(state, benchPairs(true));
}
BENCHMARK(BM_IntrPlineSegsArcs);

// A closed contour of n vertexes about (3·10^7, 3·10^7), radius 10^6 with some jitter; with
// arcs, every other segment bulges outward by 0.1.
cavc::Polyline benchContour(int n, bool arcs)
{
    std::mt19937_64 random(n);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    cavc::Polyline pline;
    pline.closed = 1;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * (i + 0.5 * jitter(random)) / n;
        const double r = 1e6 * (1.0 + 0.01 * jitter(random));
        pline.addVertex(Base + r * std::cos(a), Base + r * std::sin(a),
                        arcs && i % 2 == 0 ? 0.1 : 0.0);
    }
    return pline;
}

void BM_GetArea(benchmark::State &state)
{
    const cavc::Polyline pline = benchContour(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(cavc::getArea(pline));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_GetArea)->ArgsProduct({{100, 10000, 100000}, {0, 1}});

void BM_GetPathLength(benchmark::State &state)
{
    const cavc::Polyline pline = benchContour(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(cavc::getPathLength(pline));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_GetPathLength)->ArgsProduct({{100, 10000, 100000}, {0, 1}});

void BM_GetWindingNumber(benchmark::State &state)
{
    const cavc::Polyline pline = benchContour(int(state.range(0)), state.range(1) != 0);
    const cavc::Vector2 inside(Base + 1e5, Base - 2e5);
    for (auto _ : state)
        benchmark::DoNotOptimize(cavc::getWindingNumber(pline, inside));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_GetWindingNumber)->ArgsProduct({{100, 10000, 100000}, {0, 1}});

} // namespace
