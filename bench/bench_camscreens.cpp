// The CAM canvas on the offscreen platform, one core: a full paint at 1366 x 738 of 100 and
// of 1,000 closed parts of 100 vertices each, every other piece an arc (40 chords each), with
// a line-and-arc lead per part; the contour and the cut path are stroked, so each arc is
// drawn twice. The counter per_part is the paint's time per part.
#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/screens/camarea.h>
#include <nc/kimport2d.h>
#include <screen/kruler.h>

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int Vertices = 100;
constexpr double Radius = 20.0;
constexpr double Pitch = 50.0;

// A closed loop of 100 vertices on a circle about (cx, cy), every other piece bulging out.
KContour *loopAbout(double cx, double cy)
{
    auto *loop = new KContour(true);
    for (int i = 0; i < Vertices; ++i) {
        const double a = 2 * M_PI * i / Vertices;
        loop->vertices << cavc_vertex{cx + Radius * std::cos(a), cy + Radius * std::sin(a),
                                      i % 2 ? 0.0 : 0.2};
    }
    return loop;
}

KImportPart *benchPart(double cx, double cy)
{
    auto *part = new KImportPart(1, QStringLiteral("0"));
    auto *segment = new KImport2D(KImport2D::Line);
    segment->initLine(cx - Radius, cy, cx + Radius, cy);
    part->appendCmd(segment);
    part->closed = true;
    part->ExtContours << loopAbout(cx, cy);
    part->OutContours << new KContour(part->ExtContours.first());
    auto *lead = new KLead;
    lead->type = 0;
    lead->style = 1;
    lead->radius0 = 2.5;
    lead->x2 = cx + Radius;
    lead->y2 = cy;
    lead->x1 = lead->x2 + 2.5;
    lead->y1 = cy - 2.5;
    lead->x0 = lead->x1 + 2.5;
    lead->y0 = lead->y1;
    lead->xc = lead->x2 + 2.5;
    lead->yc = cy;
    lead->x3 = lead->x1;
    lead->y3 = cy + 2.5;
    part->leads << lead;
    return part;
}

void BM_CanvasPaint(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(std::ceil(std::sqrt(count * 1366.0 / 738.0)));
    std::vector<std::unique_ptr<KImportPart>> owned;
    QVector<KImportPart *> parts;
    for (int i = 0; i < count; ++i) {
        owned.emplace_back(benchPart((i % columns) * Pitch, (i / columns) * Pitch));
        parts << owned.back().get();
    }
    const int rows = (count + columns - 1) / columns;
    KRuler ruler(nullptr, 0);
    CAMArea area;
    area.hRuler = &ruler;
    area.resize(1366, 738);
    area.show();
    area.updateDxfView(&parts, QPointF(-Radius, -Radius),
                       QPointF((columns - 1) * Pitch + Radius, (rows - 1) * Pitch + Radius));
    QImage image(1366, 738, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        area.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["per_part"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CanvasPaint)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
