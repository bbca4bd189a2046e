// The CAM canvas on the offscreen platform, one core: a full paint at 1366 x 738 of 100 and
// of 1,000 closed parts of 100 vertices each, every other piece an arc (40 chords each), with
// a line-and-arc lead per part; the contour and the cut path are stroked, so each arc is
// drawn twice. The counter per_part is the paint's time per part.
//
// The CAM page's share of a given-parts run of 1,000 squares into a new project: from the
// worker's finished() to the run's end on the window thread (the thread's end, the held
// reports given again, the canvas handed the parts twice and the copies selected; no paint).
//
// The page turning 500 selected parts and taking the turn back, with locked and with free
// leads.
//
// The page's end of a nesting run of 100 parts with free leads, the two lead passes apart from
// the rest.
//
// The drawing import panel's share of showing a drawing of 100,000 entities.
// The DXF import settings page shown again with 200 layer items (the rebuild of the layer list
// and its rows, the deletion of the older format's items).
//
// The CAM project's .ucam file saved and loaded (900 parts with 10 holes each).
//
// The canvas's hover in mode 2 over 100 and 1,000 parts, and in mode 4 over 1,000 sequence
// entries; one move of a lead drag over a cut path of 10,000 vertices.
//
// A bridge across 100 parts of 100 lines: the cut and the rebuild, and the page's whole bridge
// with the leads. The shape library panel's value edit and its table's fill.
//
// The CAD page's hand-over of a drawing of 10,000 segments (lines, arcs, circles and curves, a
// quarter each, on a grid): the CAM parts made, the clean-up of 10,000 one-segment polylines of
// which every tenth repeats another, and the whole hand-over with the removal of shared edges
// and the joining.
#include "benchcore.h"
#include "dxfwalkerdrawing.h"
#include "libraryshapes.h"

#include <cam/camcore.h>
#include <cam/camsequence.h>
#include <cam/contourpasses.h>
#include <cam/dxf/kdxf.h>
#include <cam/gui/k2tabdxfsettings.h>
#include <cam/importlayers.h>
#include <cam/kbridgecut.h>
#include <cam/kcamproject.h>
#include <cam/kcamprojectfile.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/kprojectprocess.h>
#include <cam/kprojectrun.h>
#include <cam/ksequencepart.h>
#include <cam/kparttransform.h>
#include <cam/kundorecord.h>
#include <cam/gui/libtablewidget.h>
#include <cadcam/camarea.h>
#include <cadcam/klibwidget.h>
#include <cadcam/kprojectaddcontour.h>
#include <cadcam/ucad.h>
#include <cadcam/ucadcam.h>
#include <cad/cadarea.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <cadcam/ucam.h>
#include <core/zelcncbase.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <nc/kimport2d.h>
#include <screen/klabel.h>
#include <screen/kruler.h>
#include <views/ncview.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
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

// A shown 1366 x 738 canvas fitted to `count` parts that `make` builds about the points of a
// grid of the pitch, as many columns as keep the grid as wide as the canvas.
struct CanvasGrid {
    CanvasGrid(int count, KImportPart *(*make)(double cx, double cy))
        : columns(static_cast<int>(std::ceil(std::sqrt(count * 1366.0 / 738.0)))),
          rows((count + columns - 1) / columns)
    {
        for (int i = 0; i < count; ++i) {
            owned.emplace_back(make((i % columns) * Pitch, (i / columns) * Pitch));
            parts << owned.back().get();
        }
        area.hRuler = &ruler;
        area.resize(1366, 738);
        area.show();
        area.updateDxfView(&parts, QPointF(-Radius, -Radius),
                           QPointF((columns - 1) * Pitch + Radius, (rows - 1) * Pitch + Radius));
    }
    const int columns;
    const int rows;
    std::vector<std::unique_ptr<KImportPart>> owned;
    QVector<KImportPart *> parts;
    KRuler ruler{nullptr, 0};
    CAMArea area;
};

void BM_CanvasPaint(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    CanvasGrid grid(count, benchPart);
    CAMArea &area = grid.area;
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

// A closed part of 100 lines on a circle of radius 20 about (cx, cy), cut with kerf 1 outside.
KImportPart *polygonPart(double cx, double cy)
{
    auto *part = new KImportPart(1, QStringLiteral("0"));
    for (int i = 0; i < Vertices; ++i) {
        const double a0 = 2 * M_PI * i / Vertices;
        const double a1 = 2 * M_PI * (i + 1) / Vertices;
        auto *segment = new KImport2D(KImport2D::Line);
        segment->initLine(cx + Radius * std::cos(a0), cy + Radius * std::sin(a0),
                          cx + Radius * std::cos(a1), cy + Radius * std::sin(a1));
        part->appendCmd(segment);
    }
    part->closed = true;
    part->updatePaths(1, true);
    return part;
}

// The CAM page turning a selection of 500 parts of 100 vertices by 10 degrees about its centre
// (range(0) 0), or taking the turn back (1), with the operator's leads locked (range(1) 1:
// kept, as remaking a part's leads without force keeps locked ones) or not (0: every lead
// searched anew against the whole project). Each timed step is one edit of the whole
// selection; the counter per_part is its time per part.
void BM_CamPageRotate(benchmark::State &state)
{
    const bool undo = state.range(0) != 0;
    const bool locked = state.range(1) != 0;
    constexpr int Count = 500;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    UCAM page(nullptr, nullptr);
    // The leads placed before the parts form the project, so that setting up searches alone.
    auto *parts = new QVector<KImportPart *>;
    for (int i = 0; i < Count; ++i) {
        KImportPart *part = polygonPart((i % 25) * Pitch, (i / 25) * Pitch);
        part->updatePartLead(4, true, true, nullptr);
        for (KLead *lead : qAsConst(part->leads))
            lead->locked = locked;
        parts->append(part);
    }
    UCAM::Parts = parts;
    const auto selectAll = [&page, parts] {
        page.camArea->selectionMode = CAMArea::CAM_SELECT_PART;
        page.camArea->selection.clear();
        for (KImportPart *part : qAsConst(*parts))
            page.camArea->appendSelectedParts(part, false);
        page.camArea->updateHighlight();
    };
    for (auto _ : state) {
        selectAll();
        QElapsedTimer clock;
        clock.start();
        page.rotatePart(10);
        qint64 spent = clock.nsecsElapsed();
        if (undo) {
            clock.restart();
            page.doUndo();
            spent = clock.nsecsElapsed();
        }
        state.SetIterationTime(double(spent) * 1e-9);
    }
    state.counters["per_part"] = benchmark::Counter(
        Count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_CamPageRotate)
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CamPageRotate)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The CAM page's end of a nesting run of 100 parts of 100 vertices with free leads, step by
// step as finishNesting takes them: the cut paths; the external leads searched anew against
// the whole project (the nested parts have moved); the cutting order, the nearest-neighbour
// order and the sequence; remakeExtLeads, a second search of every lead; the canvas handed
// the parts. The counters: rest_ms, everything but the two lead passes (goal 500 ms), and
// lead_pass_ms, the mean of one lead pass over the 100 parts.
void BM_CamPageFinishNest(benchmark::State &state)
{
    constexpr int Count = 100;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    UCAM page(nullptr, nullptr);
    auto *parts = new QVector<KImportPart *>;
    for (int i = 0; i < Count; ++i) {
        KImportPart *part = polygonPart((i % 10) * Pitch, (i / 10) * Pitch);
        part->updatePartLead(4, true, true, nullptr);
        parts->append(part);
    }
    UCAM::Parts = parts;
    ZelCNCBase &core = camCore();
    const bool external = KPartTransform::sideExternal();
    double rest = 0;
    double leads = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        for (KImportPart *part : qAsConst(*parts))
            part->updatePaths(core.importKerf(), external);
        const qint64 paths = clock.nsecsElapsed();
        for (KImportPart *part : qAsConst(*parts))
            part->updateExtLead(core.importLeadSize() / 2, external, false);
        const qint64 firstLeads = clock.nsecsElapsed();
        sortCuttingSequence(parts);
        sortPartsSequence(parts);
        makeSequence(parts);
        const qint64 sequence = clock.nsecsElapsed();
        remakeExtLeads();
        const qint64 secondLeads = clock.nsecsElapsed();
        page.camArea->updateDxfView(parts, page.projectMin, page.projectMax);
        const qint64 end = clock.nsecsElapsed();
        const double stepRest = double(paths + (sequence - firstLeads) + (end - secondLeads));
        const double stepLeads = double((firstLeads - paths) + (secondLeads - sequence));
        rest += stepRest;
        leads += stepLeads;
        state.SetIterationTime(double(end) * 1e-9);
        if (parts->size() != Count || SequenceList.size() != Count)
            state.SkipWithError("the parts or the sequence were lost");
    }
    const double n = double(state.iterations());
    state.counters["rest_ms"] = rest / n * 1e-6;
    state.counters["lead_pass_ms"] = leads / n / 2 * 1e-6;
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_CamPageFinishNest)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The CAM canvas's hover: one mouse move without buttons in mode 2 (the part under the mouse
// or the nearest one highlighted, the repaint asked for, not the paint) over closed parts of
// 100 lines, or in mode 4 (the sequence entry under the mouse) over one entry a part. The mouse
// moves between two points of empty space amid the parts, so that every part is asked. The
// counter per_part is the time per part.
void canvasHover(benchmark::State &state, int mode)
{
    const int count = static_cast<int>(state.range(0));
    CanvasGrid grid(count, polygonPart);
    CAMArea &area = grid.area;
    const int columns = grid.columns;
    const int rows = grid.rows;
    QImage image(1366, 738, QImage::Format_ARGB32_Premultiplied);
    area.render(&image); // the paint's transform, which the mouse reads
    area.setSelectionMode(mode);
    if (mode == CAMArea::CAM_SELECT_SEQUENCE)
        makeSequence(&grid.parts);
    const QPointF a = area.toPixel(Pitch / 2, Pitch / 2);
    const QPointF b =
        area.toPixel(Pitch * (columns / 2) + Pitch / 2, Pitch * (rows / 2) - Pitch / 2);
    bool first = true;
    for (auto _ : state) {
        const QPointF at = first ? a : b;
        first = !first;
        QMouseEvent move(QEvent::MouseMove, at, area.mapToGlobal(at.toPoint()), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&area, &move);
        benchmark::DoNotOptimize(area.highlighted.size());
    }
    if (mode == CAMArea::CAM_SELECT_PART && area.highlighted.size() != 1)
        state.SkipWithError("the hover highlighted no part");
    if (mode == CAMArea::CAM_SELECT_SEQUENCE && SequenceList.size() != count)
        state.SkipWithError("the sequence holds not one entry a part");
    clearSequence();
    state.counters["per_part"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CanvasHoverParts(benchmark::State &state)
{
    canvasHover(state, CAMArea::CAM_SELECT_PART);
}
BENCHMARK(BM_CanvasHoverParts)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CanvasHoverSequence(benchmark::State &state)
{
    canvasHover(state, CAMArea::CAM_SELECT_SEQUENCE);
}
BENCHMARK(BM_CanvasHoverSequence)->Arg(1000)->Unit(benchmark::kMillisecond);

// One mouse move of a lead drag in mode 3 over a closed clockwise cut path of `count` straight
// pieces on a circle of radius 200, the part the only one of the project: the distance query, the
// tangent, the lead placed and the part model's fit test, not the paint. The mouse moves
// between two points outside the circle on opposite sides.
void BM_CanvasLeadDrag(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    constexpr double R = 200.0;
    auto part = std::make_unique<KImportPart>(1, QStringLiteral("0"));
    auto *segment = new KImport2D(KImport2D::Line);
    segment->initLine(-R, 0, R, 0);
    part->appendCmd(segment);
    part->closed = true;
    auto *path = new KContour(true);
    // Clockwise, as an outer cut path runs: the lead lies outside.
    for (int i = 0; i < count; ++i) {
        const double a = -2 * M_PI * i / count;
        path->vertices << cavc_vertex{R * std::cos(a), R * std::sin(a), 0.0};
    }
    path->remake_pline();
    part->ExtContours << path;
    part->OutContours << new KContour(path);
    auto *lead = new KLead;
    lead->radius0 = 4;
    lead->x2 = R;
    part->leads << lead;
    QVector<KImportPart *> parts{part.get()};
    QVector<KImportPart *> *saved = KCamProject::Parts;
    KCamProject::Parts = &parts;
    KRuler ruler{nullptr, 0};
    CAMArea area;
    area.hRuler = &ruler;
    area.resize(1366, 738);
    area.show();
    area.updateDxfView(&parts, QPointF(-R, -R), QPointF(R, R));
    QImage image(1366, 738, QImage::Format_ARGB32_Premultiplied);
    area.render(&image); // the paint's transform, which the mouse reads
    area.setSelectionMode(CAMArea::CAM_SELECT_LEAD);
    area.appendSelectedParts(part.get(), false);
    area.updateHighlight();
    const QPointF a = area.toPixel(R + 5, 17);
    const QPointF b = area.toPixel(-R - 5, -23);
    bool first = true;
    for (auto _ : state) {
        const QPointF at = first ? a : b;
        first = !first;
        area.moveLead(at.x(), at.y());
        benchmark::DoNotOptimize(lead->x2);
    }
    if (!lead->locked || std::abs(std::hypot(lead->x2, lead->y2) - R) > 1)
        state.SkipWithError("the lead did not follow the mouse onto the path");
    KCamProject::Parts = saved;
}
BENCHMARK(BM_CanvasLeadDrag)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

// A project of `count` parts of 100 vertices, ten holes each, and its full cutting sequence.
struct FileProject {
    explicit FileProject(int count)
    {
        for (int i = 0; i < count; ++i) {
            KImportPart *part = benchPart(500.0 * i, 0);
            for (int h = 0; h < 10; ++h)
                part->appendPart(benchPart(500.0 * i + 45.0 * h, 100));
            parts << part;
            part->addToSequenceList(&sequence);
        }
    }
    ~FileProject()
    {
        qDeleteAll(sequence);
        qDeleteAll(parts);
    }
    QVector<KImportPart *> parts;
    QList<KSequencePart *> sequence;
};

void vertexRate(benchmark::State &state, int count)
{
    state.counters["ns_per_vertex"] =
        benchmark::Counter(double(count) * 11 * Vertices * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A project file's object built and its bytes written, with the sequence (goal: at most
// 2.3 s for 900 parts).
void BM_CamProjectSave(benchmark::State &state)
{
    BenchCore core;
    ZelCNCBase *previous = zelcnc;
    zelcnc = &core;
    const int count = int(state.range(0));
    FileProject project(count);
    for (auto _ : state) {
        const QByteArray bytes = KCamProjectFile::toBytes(
            KCamProjectFile::projectObject(8, 1, project.parts, &project.sequence));
        benchmark::DoNotOptimize(bytes.constData());
        if (bytes.isEmpty()) {
            state.SkipWithError("the project does not fit the file");
            break;
        }
    }
    vertexRate(state, count);
    zelcnc = previous;
}
BENCHMARK(BM_CamProjectSave)->Arg(900)->Iterations(3)->Unit(benchmark::kMillisecond);

// A project file read: its parts, holes and every sequence entry linked (goal: at most 2.3 s
// for 900 parts).
void BM_CamProjectLoad(benchmark::State &state)
{
    BenchCore core;
    ZelCNCBase *previous = zelcnc;
    zelcnc = &core;
    const int count = int(state.range(0));
    QByteArray bytes;
    {
        FileProject project(count);
        bytes = KCamProjectFile::toBytes(
            KCamProjectFile::projectObject(8, 1, project.parts, &project.sequence));
    }
    for (auto _ : state) {
        KCamProjectFile file;
        if (!file.read(bytes) || file.parts.size() != count) {
            state.SkipWithError("the project did not read back");
            break;
        }
        state.PauseTiming();
        qDeleteAll(file.takeSequence());
        qDeleteAll(file.takeParts());
        state.ResumeTiming();
    }
    vertexRate(state, count);
    zelcnc = previous;
}
BENCHMARK(BM_CamProjectLoad)->Arg(900)->Iterations(3)->Unit(benchmark::kMillisecond);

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

// The import panel's own share of showing the drawing of 100,000 entities on 10 layers (read
// and taken as a part list untimed, as the reader's and the part list's figures are their
// own): every part's preview paths, the layer rows made and applied, the bounds, the fields
// and the preview handed its parts (/0), then also the preview's first paint at 388 x 195
// (/1). The counter per_part is that time per part.
void BM_ImportPanelShare(benchmark::State &state)
{
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir dir;
    const QString path = writeWalkerDrawing(dir, false);
    KDxf reader;
    if (path.isEmpty() || !reader.openDxf(path)) {
        state.SkipWithError("the drawing cannot be read");
        qInstallMessageHandler(previous);
        return;
    }
    QStringList names = cdrLayers();
    QWidget page;
    page.resize(1366, 768);
    auto *panel = new KProjectAddContour(&page);
    panel->setGeometry(0, 64, 413, 664);
    page.show();
    QCoreApplication::processEvents();
    QImage image(panel->previewCanvas->size(), QImage::Format_ARGB32_Premultiplied);
    int parts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QVector<KImportPart *> *list = createPartList(&names, 0.0001, true);
        parts = list->size();
        state.ResumeTiming();
        for (KImportPart *part : qAsConst(*list))
            part->updatePathsPreview();
        panel->clearPreviewParts();
        delete panel->previewParts;
        panel->previewParts = list;
        panel->layerNames = names;
        panel->loadLayers();
        panel->layerChanged();
        panel->updateBounds(list);
        panel->updateScaleDisplay();
        panel->previewCanvas->updateDxfView(list, panel->boundsMin, panel->boundsMax);
        if (state.range(0) == 1) {
            panel->previewCanvas->render(&image);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    clearImportLayers();
    qInstallMessageHandler(previous);
    state.counters["parts"] = parts;
    state.counters["per_part"] = benchmark::Counter(
        parts, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportPanelShare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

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

// A bridge 2 wide along y = 0 across a row of 100 closed parts of 100 lines each (kerf 1,
// on circles of radius 20 every 50 units, lead size 8): each edge line crosses every part
// twice. range(0) 0: the cut and the rebuild passes with the new cut paths (KBridgeCut on the
// lists, then updatePaths), no leads; 1: the whole page's bridge (UCAM::testBridge: the same, the leads of
// the pieces, the sequence and the external leads made anew, the canvas handed the parts). The
// difference is the leads' share. Goal: the cut and the rebuild at most 200 ms on one core.
// The kerf and the lead size of the page's bridge.
class BridgeBenchCore : public BenchCore
{
public:
    double importKerf() const override { return 1.0; }
    double importLeadSize() const override { return 8.0; }
};

void BM_CamPageBridge(benchmark::State &state)
{
    const bool page = state.range(0) != 0;
    constexpr int Count = 100;
    BridgeBenchCore core;
    ZelCNCBase *previousCore = zelcnc;
    zelcnc = &core;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    UCAM ucam(nullptr, nullptr);
    ucam.bridgeWidth = 2.0;
    const double end = Count * Pitch;
    for (auto _ : state) {
        auto *parts = new QVector<KImportPart *>;
        for (int i = 0; i < Count; ++i)
            parts->append(polygonPart(i * Pitch, 0));
        UCAM::Parts = parts;
        QElapsedTimer clock;
        clock.start();
        if (page) {
            ucam.testBridge(-30, 0, end, 0);
        } else {
            QVector<KImportPart *> pieces;
            QVector<cavc_point> left;
            QVector<cavc_point> right;
            KBridgeCut::splitAlong(parts, pieces, -30, 1, end, 1, left);
            KBridgeCut::splitAlong(parts, pieces, -30, -1, end, -1, right);
            forgetUndoParts(KBridgeCut::partsOfTrees(pieces));
            KBridgeCut::closeStrip(pieces, left, right, QLineF(-30, 0, end, 0), 2.0);
            KBridgeCut::rebuild(pieces);
            for (KImportPart *piece : qAsConst(pieces))
                piece->updatePaths(1, piece->external_count % 2 == 0);
            parts->append(pieces);
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
        benchmark::DoNotOptimize(parts->size());
        clearSequence();
        clearUndoLists();
        qDeleteAll(*parts);
        delete parts;
        UCAM::Parts = nullptr;
    }
    qInstallMessageHandler(previous);
    zelcnc = previousCore;
}
BENCHMARK(BM_CamPageBridge)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// The shape library panel: a value edited on a shape of 200 program lines using 20 variables
// (the values set in the parser, the program parsed, the preview handed the records and
// painted; goal: at most 30 ms an edit), and the shape table filled from a folder of 500 shapes
// (goal: at most 200 ms a fill).
void BM_ShapeValueEdit(benchmark::State &state)
{
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    auto core = std::make_unique<ZelCNC>();
    LibraryShapes folder;
    QByteArray variables = "<shape><item>";
    for (int i = 0; i < 20; ++i)
        variables += QStringLiteral("<value number=\"%1\"><message>v%2</message>%3</value>")
                         .arg(100 + i)
                         .arg(i)
                         .arg(10 + i)
                         .toLatin1();
    variables += "</item></shape>\n";
    QByteArray program = "G0 X0 Y0\n";
    for (int i = 1; i < 200; ++i)
        program += QString::fromLatin1(i % 2 ? "G1 X[#%1+%2] Y[#%3*2]\n" : "G2 X[#%1+%2] Y[#%3] R1000\n")
                       .arg(100 + i % 20)
                       .arg(i)
                       .arg(100 + (i + 7) % 20)
                       .toLatin1();
    LibraryShapes::write(QStringLiteral("lib/plates/bench.xml"), variables);
    LibraryShapes::write(QStringLiteral("lib/plates/bench.lbf"), program);
    QWidget page;
    page.resize(1366, 768);
    auto *panel = new KLibWidget(&page);
    panel->setGeometry(0, 64, 413, 664);
    page.show();
    panel->setShape(QStringLiteral("lib/plates/bench"));
    QCoreApplication::processEvents();
    if (panel->valueFields.size() != 20) {
        state.SkipWithError("the shape's variables were not read");
        qInstallMessageHandler(previous);
        return;
    }
    int n = 0;
    for (auto _ : state) {
        KLabel *field = panel->valueFields.at(n % 20);
        const QString text = QString::number(10 + n % 7);
        field->setText(text);
        emit field->dataChanged(text);
        panel->preview->repaint();
        ++n;
    }
    state.counters["records"] = panel->records->size();
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_ShapeValueEdit)->Unit(benchmark::kMillisecond);

void BM_ShapeTableFill(benchmark::State &state)
{
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    LibraryShapes folder(500);
    LibTableWidget table(nullptr, 5);
    table.resize(390, 250);
    for (auto _ : state) {
        table.fillShapes();
        benchmark::DoNotOptimize(table.rowCount());
    }
    state.counters["shapes"] = table.pictures().size();
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_ShapeTableFill)->Unit(benchmark::kMillisecond);

namespace
{

// One-segment polylines of the hand-over benchmarks; every tenth repeats the one before it
// reversed when `repeats`.
QList<KEntityPolyline *> cadDrawing(int count, bool repeats)
{
    QList<KEntityPolyline *> drawing;
    for (int i = 0; i < count; ++i) {
        const double x = (i % 100) * 30.0, y = (i / 100) * 30.0;
        auto *s = new KEntitySegment;
        s->type = i % 4;
        s->start = {x, y};
        s->end = {x + 10, y};
        switch (s->type) {
        case KEntitySegment::Arc:
            s->end = {x, y + 10};
            s->center = {x, y};
            s->start = {x + 10, y};
            s->direction = 1;
            s->bulge = 0.4142;
            break;
        case KEntitySegment::Circle:
            s->center = {x + 5, y + 5};
            s->radius = 4;
            break;
        case KEntitySegment::QuadraticBezier:
            s->center = {x + 5, y + 5};
            break;
        default:
            break;
        }
        if (repeats && i % 10 == 9 && !drawing.isEmpty()) {
            *s = KEntitySegment(drawing.last()->segments.first());
            std::swap(s->start, s->end);
            s->bulge = -s->bulge;
        }
        auto *polyline = new KEntityPolyline(QStringLiteral("cad"));
        polyline->segments.append(s);
        drawing.append(polyline);
    }
    return drawing;
}

void freeCadDrawing(QList<KEntityPolyline *> &drawing)
{
    for (KEntityPolyline *polyline : qAsConst(drawing))
        qDeleteAll(polyline->segments);
    qDeleteAll(drawing);
    drawing.clear();
}

} // namespace

void BM_CadMakeParts(benchmark::State &state)
{
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QList<KEntityPolyline *> drawing = cadDrawing(10000, false);
    QVector<KImportPart *> parts;
    for (auto _ : state)
        UCAD::makeCadParts(drawing, &parts, 2, false);
    state.counters["parts"] = parts.size();
    qDeleteAll(parts);
    freeCadDrawing(drawing);
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_CadMakeParts)->Unit(benchmark::kMillisecond);

void BM_CadFilterEntityList(benchmark::State &state)
{
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    int removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QList<KEntityPolyline *> drawing = cadDrawing(10000, true);
        QList<KEntityPolyline *> list = drawing;
        state.ResumeTiming();
        removed = UCAD::removeDuplicateSegments(list).size();
        state.PauseTiming();
        freeCadDrawing(drawing);
        state.ResumeTiming();
    }
    state.counters["removed"] = removed;
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_CadFilterEntityList)->Unit(benchmark::kMillisecond);

void BM_CadHandOver(benchmark::State &state)
{
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QList<KEntityPolyline *> drawing = cadDrawing(10000, false);
    QVector<KImportPart *> parts;
    for (auto _ : state) {
        UCAD::makeCadParts(drawing, &parts, 2, false);
        checkContoursDuplicated3(&parts);
        checkContoursConnection2(&parts);
    }
    state.counters["parts"] = parts.size();
    qDeleteAll(parts);
    freeCadDrawing(drawing);
    qInstallMessageHandler(previous);
}
BENCHMARK(BM_CadHandOver)->Unit(benchmark::kMillisecond)->Iterations(1);
