// The 2D view's converters on one core, over the records of the first 100,000 lines of the
// surfacing program (lines and arcs), parsed beforehand: each iteration converts every record
// into a new view (its making and freeing not timed). items_per_second is records per second;
// the per-record cost is its inverse.
#include "viewrecords.h"

#include <core/qcmdrec.h>
#include <nc/kimport2d.h>
#include <views/ncview.h>
#include <views/show2dcmd.h>
#include <views/zelpainterpath.h>

#include <QApplication>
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
            segment.type = rec->code == QCmdRec::CodeRapid  ? KImport2D::Rapid
                           : rec->code == QCmdRec::CodeLine ? KImport2D::Line
                           : rec->code == QCmdRec::CodeArc
                               ? (rec->arcDir < 0 ? KImport2D::ArcClockwise
                                                  : KImport2D::ArcCounterClockwise)
                               : KImport2D::Spline;
            segment.start = X3Point(rec->start.x, rec->start.y, 0);
            segment.end = X3Point(rec->end.x, rec->end.y, 0);
            segment.centre = X3Point(rec->center.x, rec->center.y, 0);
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

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
