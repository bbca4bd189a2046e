// The nesting geometry on one core: outer no-fit polygons of octagons and of jagged 50-gons,
// the inner fit polygon of a 30-vertex part in a sheet of 3000 x 1500 mm, the union of 100
// no-fit polygons as the placement forms its forbidden region, the simplification of a
// 1000-point outline, the placement of 100 octagons on one sheet and its merged-edge measure. Coordinates in nesting units (1 mm = 1,000,000).
// The genetic nesting driver's whole run: 100 CAM parts onto one sheet by ten workers.
#include <cam/clipperadapter.h>
#include <cam/kimportpart.h>
#include <cam/nest/knest.h>
#include <core/zelcncbase.h>
#include <nc/kimport2d.h>

#include <QCoreApplication>
#include <QEventLoop>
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

namespace
{

// The core object a nesting run reads: the sheet of 3000 x 1500 mm and the distance 0.2.
class NestCore : public ZelCNCBase
{
public:
    double getFVariable(int) override { return 0.0; }
    int getIVariable(int) override { return 0; }
    void setGVariable(int, double) override {}
    void setVariable(int, double) override {}
    double nestingSheetWidth() const override { return 3000.0; }
    double nestingSheetHeight() const override { return 1500.0; }
    double nestingDistance() const override { return 0.2; }
};

KImportPart *polygonPart(const QVector<QPointF> &points)
{
    auto *part = new KImportPart(1, QStringLiteral("0"));
    for (int i = 0; i < points.size(); ++i) {
        auto *s = new KImport2D(KImport2D::Line);
        const QPointF &a = points[i];
        const QPointF &b = points[(i + 1) % points.size()];
        s->initLine(a.x(), a.y(), b.x(), b.y());
        part->appendCmd(s);
    }
    part->closed = true;
    return part;
}

// A disc of radius r as 36 arcs of 10 degrees, clockwise.
KImportPart *discPart(double r)
{
    auto *part = new KImportPart(1, QStringLiteral("0"));
    for (int i = 0; i < 36; ++i) {
        auto *s = new KImport2D(KImport2D::ArcClockwise);
        const double a0 = -i * M_PI / 18, a1 = -(i + 1) * M_PI / 18;
        s->start = X3Point(r * std::cos(a0), r * std::sin(a0), 0);
        s->end = X3Point(r * std::cos(a1), r * std::sin(a1), 0);
        s->center = X3Point(0, 0, 0);
        s->rx = s->ry = r;
        part->appendCmd(s);
    }
    part->closed = true;
    return part;
}

// 100 parts by turns: rectangles, L-shapes and discs of 20 to 150 mm (seed 17).
QVector<KImportPart *> mixedParts()
{
    std::mt19937 random(17);
    std::uniform_real_distribution<double> size(20.0, 150.0);
    QVector<KImportPart *> parts;
    for (int i = 0; i < 100; ++i) {
        const double a = size(random), b = size(random);
        switch (i % 3) {
        case 0:
            parts.append(polygonPart({{0, 0}, {0, b}, {a, b}, {a, 0}}));
            break;
        case 1:
            parts.append(polygonPart(
                {{0, 0}, {0, b}, {a / 3, b}, {a / 3, b / 3}, {a, b / 3}, {a, 0}}));
            break;
        default:
            parts.append(discPart(a / 2));
            break;
        }
    }
    return parts;
}

// One whole run, from the constructor to finished(), in wall time: without (/0) and with (/1)
// the merged-edge credit. Run it under taskset with 1, 2 and 4 processors for the speed-up.
// The usage is the area of the placed copies (grown by the gap) over the sheet's.
void BM_KNestRun(benchmark::State &state)
{
    static int argc = 1;
    static char name[] = "bench_nest";
    static char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    NestCore core;
    ZelCNCBase *previous = zelcnc;
    zelcnc = &core;
    const QtMessageHandler previousHandler =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    knest_config_t config;
    config.mergeLines = state.range(0) != 0;
    double usage = 0;
    int placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QVector<KImportPart *> parts = mixedParts();
        state.ResumeTiming();
        QEventLoop loop;
        KNest run(config, &parts, 29);
        QObject::connect(&run, &KNest::finished, &loop, &QEventLoop::quit);
        loop.exec();
        state.PauseTiming();
        const nest_individual_t &best = run.population().first();
        placed = best.sheets.isEmpty() ? 0 : best.sheets.first().positions.size();
        usage = 0;
        for (const NPart &part : run.nestParts()) {
            for (const nest_position_t &position :
                 best.sheets.isEmpty() ? QVector<nest_position_t>() : best.sheets.first().positions) {
                if (position.id == part.id)
                    usage += std::abs(polygonArea(part.points));
            }
        }
        usage /= 3000.0 * Mm * 1500.0 * Mm;
        qDeleteAll(parts);
        state.ResumeTiming();
    }
    state.counters["placed"] = placed;
    state.counters["usage_percent"] = 100 * usage;
    qInstallMessageHandler(previousHandler);
    zelcnc = previous;
}
BENCHMARK(BM_KNestRun)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
