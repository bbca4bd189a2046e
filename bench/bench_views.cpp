// The 2D view's converters on one core, over the records of the first 100,000 lines of the
// surfacing program (lines and arcs), parsed beforehand: each iteration converts every record
// into a new view (its making and freeing not timed). items_per_second is records per second;
// the per-record cost is its inverse.
//
// The measuring ruler and the cut trace: a ruler repaint of a 300-pixel measurement of 100
// units (11 ticks) and of 10^8 units (the step walk stops at 5000: 20,001 ticks), painted into
// a 600 x 400 image; the trace's progress steps along the 1,000,000-line surfacing program:
// each step is the next NC line reached, traced and logged into the cut-length log (emptied
// after every 1000 steps, as the report empties it after each hand-over). There
// items_per_second is steps per second.
//
// The view following the machine on that job shown in a 1280 x 1024 work view: a position
// update on the next NC line (cursor moved, trace drawn on) with the paint it asks for, and a
// wheel zoom about the view's middle with its render and paint.
#include "benchcore.h"
#include "viewrecords.h"

#include <core/qcmdrec.h>
#include <machine/record_length_t.h>
#include <nc/kimport2d.h>
#include <views/ncview.h>
#include <views/show2dcmd.h>
#include <views/zelpainterpath.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{

constexpr int Lines = 100000;

ViewRecords &source()
{
    static ViewRecords r(Lines);
    return r;
}

// The records as imported segments: rapids, lines and arcs by their kind.
std::vector<KImport2D> &imports()
{
    static std::vector<KImport2D> list = [] {
        std::vector<KImport2D> out;
        for (const QCmdRec *rec : source().records()) {
            KImport2D segment;
            segment.action =
                rec->code == QCmdRec::CodeRapid  ? KImport2D::Rapid
                : rec->code == QCmdRec::CodeLine ? KImport2D::Line
                : rec->code == QCmdRec::CodeArc
                    ? (rec->arcDir < 0 ? KImport2D::ArcClockwise : KImport2D::ArcCounterClockwise)
                    : KImport2D::Spline;
            segment.start = X3Point(rec->start.x, rec->start.y, 0);
            segment.end = X3Point(rec->end.x, rec->end.y, 0);
            segment.center = X3Point(rec->center.x, rec->center.y, 0);
            out.push_back(segment);
        }
        return out;
    }();
    return list;
}

template <class Convert> void run(benchmark::State &state, Convert convert)
{
    QVector<QCmdRec *> &records = source().records();
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<NCView>(nullptr, QStringLiteral("nc-view"));
        state.ResumeTiming();
        for (QCmdRec *rec : records)
            convert(*view, rec);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = records.size();
    state.SetItemsProcessed(int64_t(state.iterations()) * records.size());
}

} // namespace

static void BM_ViewCmd2Path(benchmark::State &state)
{
    run(state, [](NCView &view, QCmdRec *rec) { view.cmd2path(rec); });
}
BENCHMARK(BM_ViewCmd2Path)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ViewCmd2Show(benchmark::State &state)
{
    std::vector<Show2DCmd *> shown;
    shown.reserve(size_t(source().records().size()));
    run(state, [&shown](NCView &view, QCmdRec *rec) {
        shown.push_back(view.cmd2show(rec));
        if (shown.size() == shown.capacity()) {
            for (Show2DCmd *s : shown)
                delete s;
            shown.clear();
        }
    });
    for (Show2DCmd *s : shown)
        delete s;
}
BENCHMARK(BM_ViewCmd2Show)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ViewCmd2CutPath(benchmark::State &state)
{
    run(state, [](NCView &view, QCmdRec *rec) { view.cmd2cutpath(rec); });
}
BENCHMARK(BM_ViewCmd2CutPath)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ViewCmd2PhantomPath(benchmark::State &state)
{
    run(state, [](NCView &view, QCmdRec *rec) { view.cmd2phantome_path(rec); });
}
BENCHMARK(BM_ViewCmd2PhantomPath)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ViewDxf2Show(benchmark::State &state)
{
    std::vector<KImport2D> &segments = imports();
    NCView view(nullptr, QStringLiteral("nc-view"));
    for (auto _ : state) {
        for (KImport2D &segment : segments)
            delete view.dxf2show(&segment);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(segments.size()));
}
BENCHMARK(BM_ViewDxf2Show)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reaches the view's measuring and trace state as its mouse and position updates set it.
class NCViewSceneBench
{
public:
    static void measure(NCView &view, double units)
    {
        view.resize(600, 400);
        view.scale = 300 / units;
        view.origin = QPointF(100 / view.scale, 200 / view.scale);
        view.measureStart = QPointF(0, 0);
        view.measureEnd = QPointF(units, 0);
        view.measureState = 2;
    }
    static int ticks(const NCView &view) { return view.rulerTicks.size(); }
    static void trace(NCView &view, QVector<QCmdRec *> *records)
    {
        view.resetTrace();
        view.traceProgram = records;
        view.updateCutLineNumber(0, records->first()->srcLine);
    }
    static void reach(NCView &view, int line)
    {
        view.traceLine = line;
        view.updateCutPath();
    }
    static int tracePaths(const NCView &view) { return view.tracePaths.size(); }
};

namespace
{

constexpr int JobLines = 1000000;
constexpr int StepsPerIteration = 1000;

// The job's records numbered in order, as the job numbers the records it hands to a run.
ViewRecords &job()
{
    static ViewRecords r(JobLines);
    static const bool numbered = [] {
        int n = 0;
        for (QCmdRec *rec : r.records())
            rec->setNumNC(n++);
        return true;
    }();
    Q_UNUSED(numbered);
    return r;
}

} // namespace

static void BM_RulerRepaint(benchmark::State &state)
{
    const double units = state.range(0) == 0 ? 100.0 : 1e8;
    NCView view(nullptr, QStringLiteral("nc-view"));
    NCViewSceneBench::measure(view, units);
    QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        view.paintRuler(painter);
    }
    state.counters["ticks"] = NCViewSceneBench::ticks(view);
}
BENCHMARK(BM_RulerRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_UpdateCutPath(benchmark::State &state)
{
    QVector<QCmdRec *> &records = job().records();
    NCView view(nullptr, QStringLiteral("nc-view"));
    NCViewSceneBench::trace(view, &records);
    int next = 1;
    for (auto _ : state) {
        for (int i = 0; i < StepsPerIteration; ++i) {
            if (next == records.size()) {
                state.PauseTiming();
                NCViewSceneBench::trace(view, &records);
                next = 1;
                state.ResumeTiming();
            }
            NCViewSceneBench::reach(view, next++);
        }
        RecordLength.clear();
    }
    state.counters["records"] = records.size();
    state.counters["trace paths"] = NCViewSceneBench::tracePaths(view);
    state.SetItemsProcessed(int64_t(state.iterations()) * StepsPerIteration);
}
BENCHMARK(BM_UpdateCutPath)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The view following the machine on the shown 1,000,000-line job: 1280 x 1024 pixels, the
// trace along the job, the clock of the redraw limit moved on 250 ms a position so that every
// one is drawn.
class NCViewFollowBench
{
public:
    static void follow(NCView &view, QVector<QCmdRec *> *records)
    {
        view.setPositionClock([] { return clock; });
        view.traceProgram = records;
        view.updateCutLineNumber(0, records->first()->srcLine);
    }
    static void next() { clock += 250; }
    static int tracePaths(const NCView &view) { return view.tracePaths.size(); }
    static int renders(const NCView &view) { return view.renderCount; }
    static qint64 clock;
};
qint64 NCViewFollowBench::clock = 0;

namespace
{

// The core object of the view that follows: the NC line the machine is on.
class FollowCore : public BenchCore
{
public:
    int currentNCLine() const override { return line; }
    int line = 0;
};

// The job shown in a work view of 1280 x 1024 pixels on the offscreen platform.
struct ShownJob {
    ShownJob() : records(job().records()), view(nullptr, QStringLiteral("nc-view"))
    {
        zelcnc = &core;
        view.resize(1280, 1024);
        view.show();
        // As the work screen shows the job it loads: drawn as it is converted, step by step.
        view.changeProgramL(job().job.get());
        QElapsedTimer waited;
        waited.start();
        while (!view.programDrawn() && waited.elapsed() < 300000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
    }
    ~ShownJob() { zelcnc = benchCore(); }
    QVector<QCmdRec *> &records;
    FollowCore core;
    NCView view;
};

} // namespace

static void BM_ViewPositionUpdate(benchmark::State &state)
{
    ShownJob shown;
    QVector<QCmdRec *> &records = shown.records;
    NCViewFollowBench::follow(shown.view, &records);
    int next = 1;
    for (auto _ : state) {
        if (next == records.size()) {
            state.PauseTiming();
            NCViewFollowBench::follow(shown.view, &records);
            next = 1;
            state.ResumeTiming();
        }
        const QCmdRec *rec = records.at(next);
        shown.core.line = next++;
        NCViewFollowBench::next();
        shown.view.updatePosition(rec->end, 0, 1);
        if (state.range(0) == 0)
            shown.view.repaint();
        if (next % StepsPerIteration == 0)
            RecordLength.clear();
    }
    RecordLength.clear();
    state.counters["trace paths"] = NCViewFollowBench::tracePaths(shown.view);
}
// Arg 0: the update with its paint; arg 1: the update alone.
BENCHMARK(BM_ViewPositionUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_ViewWheelZoom(benchmark::State &state)
{
    ShownJob shown;
    const QPoint mouse(640, 512);
    QMouseEvent move(QEvent::MouseMove, mouse, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&shown.view, &move);
    const int before = NCViewFollowBench::renders(shown.view);
    int step = 0;
    for (auto _ : state) {
        // In and out in turn, so that the zoom stays about the same.
        const QPoint delta(0, step++ % 2 == 0 ? 120 : -120);
        QWheelEvent wheel(mouse, mouse, QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&shown.view, &wheel);
        shown.view.repaint();
    }
    state.counters["renders"] = NCViewFollowBench::renders(shown.view) - before;
}
BENCHMARK(BM_ViewWheelZoom)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
