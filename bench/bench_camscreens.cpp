// The CAM canvas on the offscreen platform, one core: a full paint at 1366 x 738 of 100 and
// of 1,000 closed parts of 100 vertices each, every other piece an arc (40 chords each), with
// a line-and-arc lead per part; the contour and the cut path are stroked, so each arc is
// drawn twice. The counter per_part is the paint's time per part.
//
// The CAM page's share of a given-parts run of 1,000 squares into a new project: from the
// worker's finished() to the run's end on the window thread (the thread's end, the held
// reports given again, the canvas handed the parts twice and the copies selected; no paint).
//
// The DXF import settings page shown again with 200 layer items (the rebuild of the layer list
// and its rows, the deletion of the older format's items).
#include <cam/gui/k2tabdxfsettings.h>
#include <cam/kcamproject.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/kprojectprocess.h>
#include <cam/kprojectrun.h>
#include <cam/screens/camarea.h>
#include <cam/screens/ucadcam.h>
#include <cam/screens/ucam.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <nc/kimport2d.h>
#include <screen/kruler.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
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

// A closed square of four lines from (x, y), side a.
KImportPart *squarePart(double x, double y, double a)
{
    auto *part = new KImportPart(1, QStringLiteral("0"));
    const QPointF corners[] = {{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}};
    for (int i = 0; i < 4; ++i) {
        auto *segment = new KImport2D(KImport2D::Line);
        const QPointF &f = corners[i];
        const QPointF &t = corners[(i + 1) % 4];
        segment->initLine(f.x(), f.y(), t.x(), t.y());
        part->appendCmd(segment);
    }
    part->closed = true;
    return part;
}

void BM_CamPageRunShare(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<KImportPart>> owned;
    QVector<KImportPart *> given;
    for (int i = 0; i < count; ++i) {
        owned.emplace_back(squarePart((i % 40) * 30.0, (i / 40) * 30.0, 20.0));
        given << owned.back().get();
    }
    UCAM page(nullptr, nullptr);
    for (auto _ : state) {
        page.slotNewProject();
        // Started before the run's thread, read by the worker's thread at its end.
        QElapsedTimer clock;
        clock.start();
        page.addToProject(&given);
        KProjectRun *run = page.projectRun;
        qint64 workerEnd = 0;
        QObject::connect(
            page.projectProcess, &KProjectProcess::finished, page.projectProcess,
            [&] { workerEnd = clock.nsecsElapsed(); }, Qt::DirectConnection);
        QEventLoop loop;
        QObject::connect(run, &KProjectRun::ended, &loop, &QEventLoop::quit);
        loop.exec();
        state.SetIterationTime(double(clock.nsecsElapsed() - workerEnd) * 1e-9);
        if (!UCAM::Parts || UCAM::Parts->size() != count)
            state.SkipWithError("the run did not add every part");
    }
}
BENCHMARK(BM_CamPageRunShare)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);

} // namespace

// The CAD/CAM screen built with its three pages, no item (goal: at most 100 ms).
void BM_CadCamBuild(benchmark::State &state)
{
    for (auto _ : state) {
        auto screen = std::make_unique<UCADCAM>(nullptr, nullptr);
        benchmark::DoNotOptimize(screen.get());
        state.PauseTiming();
        screen.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CadCamBuild)->Unit(benchmark::kMillisecond);

// The CAD/CAM screen's parent resized between landscape and portrait: the screen follows, the
// CAM page lays every child out again and places the canvas (goal: at most 10 ms a resize).
void BM_CamPageResize(benchmark::State &state)
{
    QWidget parent;
    parent.resize(1366, 768);
    new UCADCAM(&parent, nullptr);
    parent.show();
    QCoreApplication::processEvents();
    bool wide = false;
    for (auto _ : state) {
        parent.resize(wide ? QSize(1366, 768) : QSize(768, 1366));
        wide = !wide;
    }
}
BENCHMARK(BM_CamPageResize)->Unit(benchmark::kMillisecond);

// The DXF import settings page shown again with 200 layer items and the 200 unused items of the
// older format: the core object's layer list and the 200 rows rebuilt, the older items deleted,
// the technology tabs loaded (goal: at most 100 ms a show). The counter rows is the number of
// rows shown.
void BM_DxfSettingsShow(benchmark::State &state)
{
    auto core = std::make_unique<ZelCNC>();
    K2TabDXFSettings page;
    for (int n = 0; n < 200; ++n) {
        KXmlItem *item = core->addItem(ZelCNC::dxfLayerItemName(n), QStringLiteral("-"));
        item->setAttribute(QStringLiteral("label"), QStringLiteral("layer %1").arg(n));
        item->setAttribute(QStringLiteral("tool"), n % 100);
        item->setAttribute(QStringLiteral("technology"), page.technologyNames.at(n % 20));
    }
    page.resize(1366, 768);
    page.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        page.hide();
        for (int n = 0; n < 200; ++n)
            core->addItem(QStringLiteral("cnc-controller-dxf-layers-%1").arg(n, 3, 10, QChar('0')),
                          QStringLiteral("-"));
        state.ResumeTiming();
        page.show();
        benchmark::DoNotOptimize(page.layerRows.size());
    }
    state.counters["rows"] = page.layerRows.size();
}
BENCHMARK(BM_DxfSettingsShow)->Unit(benchmark::kMillisecond);
