// The polyline engine on one core at the CAM side's scale (coordinates near 3·10^7: millimetres
// × 10^4): segment pair intersections, the measures of whole polylines, the spatial index and
// the intersections of whole polylines, the parallel offset by a kerf of 10^4 (1 mm), the Boolean
// combination of two contours; the plain interface's road around the offset, its point queries
// and the combination.
#include <cavc/ccontours.h>
#include <cavc/intersects.h>
#include <cavc/polyline.h>
#include <cavc/polylinecombine.h>
#include <cavc/polylinegeometry.h>
#include <cavc/polylineintersects.h>
#include <cavc/polylineoffset.h>
#include <cavc/staticspatialindex.h>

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

// A closed simple contour of n vertexes about (3·10^7, 3·10^7), radius 10^6, each vertex moved
// by up to a tenth of a segment's length; with arcs, every other segment bulges outward by 0.1.
cavc::Polyline benchContour(int n, bool arcs)
{
    std::mt19937_64 random(n);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    cavc::Polyline pline;
    pline.closed = 1;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * (i + 0.3 * jitter(random)) / n;
        const double r = 1e6 * (1.0 + 2.0 * jitter(random) / n);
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

// The segment boxes of a contour of n vertexes, indexed: items per second.
void BM_IndexBuild(benchmark::State &state)
{
    const cavc::Polyline pline = benchContour(int(state.range(0)), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(cavc::createApproxSpatialIndex(pline));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_IndexBuild)->Arg(100)->Arg(10000)->Arg(100000);

// Box queries the size of one segment's box against the contour's index, the caller's stack
// and result list reused: queries per second.
void BM_IndexQuery(benchmark::State &state)
{
    const cavc::Polyline pline = benchContour(int(state.range(0)), false);
    const cavc::StaticSpatialIndex index = cavc::createApproxSpatialIndex(pline);
    std::vector<std::size_t> results;
    std::vector<std::size_t> stack;
    std::size_t i = 0;
    for (auto _ : state) {
        const cavc::BoundingBox box =
            cavc::createFastApproxBoundingBox(pline[i], pline[pline.nextWrappingIndex(i)]);
        results.clear();
        index.query(box.minX, box.minY, box.maxX, box.maxY, results, stack);
        benchmark::DoNotOptimize(results.data());
        i = pline.nextWrappingIndex(i);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_IndexQuery)->Arg(10000)->Arg(100000);

// The self-intersections of a simple contour (none are found): segments per second, the index
// built once outside the loop.
void BM_AllSelfIntersects(benchmark::State &state)
{
    const cavc::Polyline pline = benchContour(int(state.range(0)), false);
    const cavc::StaticSpatialIndex index = cavc::createApproxSpatialIndex(pline);
    std::vector<cavc::PlineIntersect> found;
    for (auto _ : state) {
        found.clear();
        cavc::allSelfIntersects(pline, found, index);
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_AllSelfIntersects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Two contours of 10,000 vertexes crossing 1,000 times: a circle of radius 10^6 and a wave
// about it, r = 10^6·(1 + 0.01·sin 500θ).
void BM_FindIntersects(benchmark::State &state)
{
    const int n = 10000;
    cavc::Polyline circle;
    cavc::Polyline wave;
    circle.closed = 1;
    wave.closed = 1;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * (i + 0.37) / n;
        circle.addVertex(Base + 1e6 * std::cos(a), Base + 1e6 * std::sin(a), 0.0);
        const double r = 1e6 * (1.0 + 0.01 * std::sin(500.0 * a));
        wave.addVertex(Base + r * std::cos(a + 1e-5), Base + r * std::sin(a + 1e-5), 0.0);
    }
    const cavc::StaticSpatialIndex index = cavc::createApproxSpatialIndex(circle);
    std::size_t crossings = 0;
    for (auto _ : state) {
        cavc::PlineIntersectsResult result;
        cavc::findIntersects(circle, wave, index, result);
        crossings = result.intersects.size();
        benchmark::DoNotOptimize(result.intersects.data());
    }
    state.counters["crossings"] = double(crossings);
}
BENCHMARK(BM_FindIntersects)->Unit(benchmark::kMillisecond);

constexpr double Kerf = 1e4;

// A regular polygon of n vertexes about (3·10^7, 3·10^7), radius 10^6, counter-clockwise.
cavc::Polyline benchRegularContour(int n)
{
    cavc::Polyline pline;
    pline.closed = 1;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * (i + 0.5) / n;
        pline.addVertex(Base + 1e6 * std::cos(a), Base + 1e6 * std::sin(a), 0.0);
    }
    return pline;
}

void runParallelOffset(benchmark::State &state, const cavc::Polyline &pline)
{
    std::size_t loops = 0;
    for (auto _ : state) {
        const std::vector<cavc::Polyline> result = cavc::parallelOffset(pline, Kerf);
        loops = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["loops"] = double(loops);
}

// The kerf inside a simple contour of n vertexes (a counter-clockwise one shrinks).
void BM_ParallelOffset(benchmark::State &state)
{
    runParallelOffset(state, benchRegularContour(int(state.range(0))));
}
BENCHMARK(BM_ParallelOffset)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same with every vertex of the contour moved by up to a tenth of its segment: at 10,000
// vertexes a segment is 6 % of the kerf and the raw offset crosses itself at the concave
// vertexes.
void BM_ParallelOffsetJittered(benchmark::State &state)
{
    runParallelOffset(state, benchContour(int(state.range(0)), false));
}
BENCHMARK(BM_ParallelOffsetJittered)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);


// A counter-clockwise comb of n vertexes: a body 10^5 high under n/4 teeth 10^5 high and
// 1.5·10^4 wide, 3·10^4 apart. Inside each tooth, narrower than two kerfs, the raw offset
// crosses itself.
cavc::Polyline benchComb(int n)
{
    const int teeth = n / 4 - 1;
    const double width = 1.5e4;
    const double pitch = 4.5e4;
    const double right = Base + teeth * pitch;
    cavc::Polyline pline;
    pline.closed = 1;
    pline.addVertex(Base - 3e4, Base - 1e5, 0.0);
    pline.addVertex(right, Base - 1e5, 0.0);
    for (int k = teeth - 1; k >= 0; --k) {
        const double x = Base + k * pitch;
        pline.addVertex(x + width, Base, 0.0);
        pline.addVertex(x + width, Base + 1e5, 0.0);
        pline.addVertex(x, Base + 1e5, 0.0);
        pline.addVertex(x, Base, 0.0);
    }
    pline.addVertex(Base - 3e4, Base, 0.0);
    return pline;
}

void BM_ParallelOffsetComb(benchmark::State &state)
{
    const cavc::Polyline pline = benchComb(int(state.range(0)));
    const cavc::Polyline raw = cavc::internal::createRawOffsetPline(pline, Kerf);
    std::vector<cavc::PlineIntersect> crossings;
    cavc::allSelfIntersects(raw, crossings, cavc::createApproxSpatialIndex(raw));
    std::size_t loops = 0;
    for (auto _ : state) {
        const std::vector<cavc::Polyline> result = cavc::parallelOffset(pline, Kerf);
        loops = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["vertexes"] = double(pline.size());
    state.counters["raw_crossings"] = double(crossings.size());
    state.counters["loops"] = double(loops);
}
BENCHMARK(BM_ParallelOffsetComb)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The ordering of the comb's raw offset crossings: the stable sort and the bubble passes.
void benchOrdering(benchmark::State &state, bool passes)
{
    const cavc::Polyline pline = benchComb(int(state.range(0)));
    const cavc::Polyline raw = cavc::internal::createRawOffsetPline(pline, Kerf);
    std::vector<cavc::PlineIntersect> crossings;
    cavc::allSelfIntersects(raw, crossings, cavc::createApproxSpatialIndex(raw));
    for (auto _ : state) {
        const auto ordered = passes ? cavc::internal::orderedIntersectsByPasses(crossings, raw)
                                    : cavc::internal::orderedIntersects(crossings, raw);
        benchmark::DoNotOptimize(ordered.data());
    }
    state.counters["crossings"] = double(crossings.size());
}
void BM_OrderedIntersects(benchmark::State &state)
{
    benchOrdering(state, false);
}
void BM_OrderedIntersectsByPasses(benchmark::State &state)
{
    benchOrdering(state, true);
}
BENCHMARK(BM_OrderedIntersects)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderedIntersectsByPasses)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The slice test over every slice of the comb's raw offset: through the input's index and by
// all pairs of slice vertexes and input segments.
void benchSliceTest(benchmark::State &state, bool allPairs)
{
    const cavc::Polyline pline = benchComb(int(state.range(0)));
    const cavc::Polyline raw = cavc::internal::createRawOffsetPline(pline, Kerf);
    std::vector<cavc::PlineIntersect> crossings;
    cavc::allSelfIntersects(raw, crossings, cavc::createApproxSpatialIndex(raw));
    const auto ordered = cavc::internal::orderedIntersects(crossings, raw);
    std::vector<cavc::internal::OpenPolylineSlice> slices;
    slices.push_back(cavc::internal::makeSlice(0, 0, ordered, raw, false));
    for (std::uint32_t i = 0; i < ordered.size(); ++i)
        slices.push_back(
            cavc::internal::makeSlice(std::uint32_t(ordered[i].segIndex1), i, ordered, raw, true));
    const cavc::StaticSpatialIndex index = cavc::createApproxSpatialIndex(pline);
    std::vector<std::size_t> stack;
    std::size_t kept = 0;
    for (auto _ : state) {
        kept = 0;
        for (const auto &slice : slices)
            kept += allPairs ? cavc::internal::check_slice_allPairs(slice, pline, Kerf)
                             : cavc::internal::check_slice(slice, pline, Kerf, index, stack);
    }
    state.counters["slices"] = double(slices.size());
    state.counters["kept"] = double(kept);
}
void BM_CheckSliceIndexed(benchmark::State &state)
{
    benchSliceTest(state, false);
}
void BM_CheckSliceAllPairs(benchmark::State &state)
{
    benchSliceTest(state, true);
}
BENCHMARK(BM_CheckSliceIndexed)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckSliceAllPairs)->Arg(1000)->Unit(benchmark::kMicrosecond);

// --- the plain interface -------------------------------------------------------------------

std::vector<cavc_vertex> plainVertexes(const cavc::Polyline &pline)
{
    std::vector<cavc_vertex> vertexes;
    vertexes.reserve(pline.size());
    for (const cavc::PlineVertex &v : pline.vertexes())
        vertexes.push_back({v.x, v.y, v.bulge});
    return vertexes;
}

// The kerf step's whole road through the plain interface, beside BM_ParallelOffset on the
// same contour: a handle of the contour's vertexes, the offset, every loop's count, length and
// vertexes read into an array of the caller's, the list and the handle freed.
void BM_CavcParallelOffset(benchmark::State &state)
{
    const std::vector<cavc_vertex> contour =
        plainVertexes(benchRegularContour(int(state.range(0))));
    std::vector<cavc_vertex> loopVertexes;
    std::size_t loops = 0;
    for (auto _ : state) {
        cavc_pline *pline = cavc_pline_new(contour.data(), uint32_t(contour.size()), 1);
        cavc_pline_list *list = nullptr;
        cavc_parallel_offset(pline, Kerf, &list);
        loops = cavc_pline_list_count(list);
        for (uint32_t i = 0; i < loops; ++i) {
            const cavc_pline *loop = cavc_pline_list_get(list, i);
            loopVertexes.resize(cavc_pline_vertex_count(loop));
            benchmark::DoNotOptimize(cavc_get_path_length(loop));
            cavc_pline_vertex_data(loop, loopVertexes.data());
            benchmark::DoNotOptimize(loopVertexes.data());
        }
        cavc_pline_list_delete(list);
        cavc_pline_delete(pline);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["loops"] = double(loops);
}
BENCHMARK(BM_CavcParallelOffset)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Point queries against a contour's handle, points drawn about the contour (inside and out):
// calls per second, of lines (/0) and with every other segment an arc (/1).
std::vector<cavc_point> queryPoints()
{
    std::mt19937_64 random(4242);
    std::uniform_real_distribution<double> coordinate(Base - 1.2e6, Base + 1.2e6);
    std::vector<cavc_point> points(256);
    for (cavc_point &p : points)
        p = {coordinate(random), coordinate(random)};
    return points;
}

// The handle of the contour the arguments name, as a CAM contour keeps it (closed flag 1).
cavc_pline *queryContour(const benchmark::State &state)
{
    const std::vector<cavc_vertex> contour =
        plainVertexes(benchContour(int(state.range(0)), state.range(1) != 0));
    return cavc_pline_new(contour.data(), uint32_t(contour.size()), 1);
}

void BM_CavcWindingNumber(benchmark::State &state)
{
    cavc_pline *pline = queryContour(state);
    const std::vector<cavc_point> points = queryPoints();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cavc_get_winding_number(pline, points[i]));
        i = (i + 1) & (points.size() - 1);
    }
    cavc_pline_delete(pline);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_CavcWindingNumber)->ArgsProduct({{100, 10000, 100000}, {0, 1}});

void BM_CavcClosestPoint(benchmark::State &state)
{
    cavc_pline *pline = queryContour(state);
    const std::vector<cavc_point> points = queryPoints();
    std::size_t i = 0;
    uint32_t index = 0;
    cavc_point closest{0, 0};
    double distance = 0;
    for (auto _ : state) {
        cavc_get_closest_point(pline, points[i], &index, &closest, &distance);
        benchmark::DoNotOptimize(distance);
        i = (i + 1) & (points.size() - 1);
    }
    cavc_pline_delete(pline);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_CavcClosestPoint)->ArgsProduct({{100, 10000, 100000}, {0, 1}});

// The general offset slicing by the kerf: raw offset, slicesFromRawOffset and the stitch into
// closed loops, the whole pipeline per iteration.
void runOffsetSlicing(benchmark::State &state, const cavc::Polyline &pline)
{
    std::size_t loops = 0;
    std::size_t slices = 0;
    for (auto _ : state) {
        const cavc::Polyline raw = cavc::internal::createRawOffsetPline(pline, Kerf);
        const std::vector<cavc::internal::OpenPolylineSlice> cut =
            cavc::internal::slicesFromRawOffset(pline, raw, Kerf);
        const std::vector<cavc::Polyline> result =
            cavc::internal::stitchOffsetSlicesTogether(cut, true, raw.size(), 1e-5);
        slices = cut.size();
        loops = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["slices"] = double(slices);
    state.counters["loops"] = double(loops);
}

void BM_OffsetSlicing(benchmark::State &state)
{
    runOffsetSlicing(state, benchRegularContour(int(state.range(0))));
}
BENCHMARK(BM_OffsetSlicing)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_OffsetSlicingJittered(benchmark::State &state)
{
    runOffsetSlicing(state, benchContour(int(state.range(0)), false));
}
BENCHMARK(BM_OffsetSlicingJittered)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_OffsetSlicingComb(benchmark::State &state)
{
    runOffsetSlicing(state, benchComb(int(state.range(0))));
}
BENCHMARK(BM_OffsetSlicingComb)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// --- the Boolean combination --------------------------------------------------------------

// A regular polygon of n vertexes of radius 10^6 about (3·10^7, 3·10^7) and a wave about it,
// r = 10^6·(1 + 0.01·sin(nθ / 20)), of n vertexes as well: n / 10 crossings (10 at 100
// vertexes, 1,000 at 10,000), both counter-clockwise.
struct CombinePair {
    cavc::Polyline circle;
    cavc::Polyline wave;
};

CombinePair benchCombinePair(int n)
{
    CombinePair pair;
    pair.circle = benchRegularContour(n);
    pair.wave.closed = 1;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * (i + 0.37) / n;
        const double r = 1e6 * (1.0 + 0.01 * std::sin(n / 20.0 * a));
        pair.wave.addVertex(Base + r * std::cos(a), Base + r * std::sin(a), 0.0);
    }
    return pair;
}

// Arguments: the vertexes of each polygon and the mode (0 union, 1 subtract, 2 intersect, 3 xor).
void BM_CombinePolylines(benchmark::State &state)
{
    const CombinePair pair = benchCombinePair(int(state.range(0)));
    const auto mode = static_cast<cavc::PlineCombineMode>(state.range(1));
    std::size_t loops = 0;
    for (auto _ : state) {
        const cavc::PlineCombineResult result = cavc::combinePolylines(pair.circle, pair.wave, mode);
        loops = result.outlines.size() + result.holes.size();
        benchmark::DoNotOptimize(result.outlines.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["loops"] = double(loops);
}
BENCHMARK(BM_CombinePolylines)
    ->ArgsProduct({{100, 10000, 100000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

// The same through the plain interface: both handles, the combination, every loop's vertexes
// read back, lists and handles freed.
void BM_CavcCombinePlines(benchmark::State &state)
{
    const CombinePair pair = benchCombinePair(int(state.range(0)));
    const std::vector<cavc_vertex> a = plainVertexes(pair.circle);
    const std::vector<cavc_vertex> b = plainVertexes(pair.wave);
    const int mode = int(state.range(1));
    std::vector<cavc_vertex> out;
    for (auto _ : state) {
        cavc_pline *plineA = cavc_pline_new(a.data(), uint32_t(a.size()), 1);
        cavc_pline *plineB = cavc_pline_new(b.data(), uint32_t(b.size()), 1);
        cavc_pline_list *outlines = nullptr;
        cavc_pline_list *holes = nullptr;
        cavc_combine_plines(plineA, plineB, mode, &outlines, &holes);
        for (cavc_pline_list *list : {outlines, holes}) {
            for (uint32_t i = 0; i < cavc_pline_list_count(list); ++i) {
                const cavc_pline *loop = cavc_pline_list_get(list, i);
                out.resize(cavc_pline_vertex_count(loop));
                cavc_pline_vertex_data(loop, out.data());
                benchmark::DoNotOptimize(out.data());
            }
            cavc_pline_list_delete(list);
        }
        cavc_pline_delete(plineA);
        cavc_pline_delete(plineB);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_CavcCombinePlines)
    ->ArgsProduct({{100, 10000}, {0, 3}})
    ->Unit(benchmark::kMicrosecond);

} // namespace
