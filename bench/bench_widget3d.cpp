// The tube CAD screen's 3D view under an X server with Mesa (xvfb-run -a): one display of the
// round tube D 4, wall 0.2, length 100 with an array of 50 round holes of diameter 1, 2 apart
// (createPartGeometry: the solid rebuilt with its 50 Booleans, the axis lines, the tube
// presented, fitted and drawn), at 400 x 300. The job 3D view's trace of a 100,000-line tube
// job (one feed move per line round a tube of radius 2, 1 degree of A and 0.01 of X each), built
// and drawn, and a run of position reports 10 ms apart on a test clock over that trace with the
// running line moving on: the redraws counted. The nesting panel's layout run of 20 entries of
// 20 copies each of a round tube of length 10 (offscreen too: without a viewer the nested
// compound and the contours are built, not drawn).
#include <core/tubesettings.h>
#include <tube/knestingview.h>
#include <tube/model/cad3d_nesting_item_t.h>
#include <tube/model/cutout_configuration_t.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/view3d.h>
#include <tube/widget3d.h>

#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/zeljob.h>

#include <QApplication>
#include <QSpinBox>
#include <QTest>
#include <benchmark/benchmark.h>

static void BM_CreatePartGeometry(benchmark::State &state)
{
    Widget3D view(nullptr);
    view.resize(400, 300);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view) || !view.initialized) {
        state.SkipWithError("no X server (run under xvfb-run -a)");
        return;
    }
    KPart3d &part = *view.getTubePart();
    part.tubeType = 0;
    part.diameter = 4.0;
    part.thickness = 0.2;
    part.length = 100.0;
    cutout_configuration_t cfg;
    cfg.type = 0;
    cfg.diameter = 1.0;
    cfg.positionX = 1.0;
    cfg.array = 1;
    cfg.arrayNumber = 50;
    cfg.offsetX = 2.0;
    CutoutsData = {cfg};
    for (auto _ : state) {
        view.createPartGeometry();
        QApplication::processEvents();
    }
    CutoutsData.clear();
    TubeShape = TopoDS_Shape();
}
BENCHMARK(BM_CreatePartGeometry)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace
{

// A job of `lines` feed moves round a tube of radius 2 at the torch, X advancing 0.01 and A
// 1 degree per line.
void fillTubeJob(ZelJob &job, int lines)
{
    ZelXPoint at(0.0, 0.0, 2.1);
    for (int i = 0; i < lines; ++i) {
        auto *r = new QCmdRec(QCmdRec::CodeLine);
        r->start = at;
        at.x += 0.01;
        at.a += M_PI / 180.0;
        r->end = at;
        r->srcLine = i;
        job.records()->append(r);
    }
    job.loadProgress = 1.0;
    job.parseProgress = 1.0;
}

// The core object's running line for the view; no variables.
class RunningLineCore : public ZelCNCBase
{
public:
    double getFVariable(int) override { return 0.0; }
    int getIVariable(int) override { return 0; }
    void setGVariable(int, double) override {}
    void setVariable(int, double) override {}
    int currentNCLine() const override { return line; }
    int line = 0;
};

struct TraceRig {
    TraceRig() : job(nullptr, false)
    {
        fillTubeJob(job, 100000);
        KJob = &job;
        view.resize(400, 300);
        view.show();
        QTest::qWaitForWindowExposed(&view);
    }
    ~TraceRig() { KJob = nullptr; }
    ZelJob job;
    View3D view{nullptr, nullptr};
};

} // namespace

static void BM_CreateTrace(benchmark::State &state)
{
    TraceRig rig;
    if (!rig.view.initialized) {
        state.SkipWithError("no X server (run under xvfb-run -a)");
        return;
    }
    for (auto _ : state) {
        rig.view.createTrace();
        QApplication::processEvents();
    }
    state.counters["edges"] = rig.view.wireData.size();
}
BENCHMARK(BM_CreateTrace)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100 reports 10 ms apart while the running line moves 10 lines per report: one drawn per
// 50 ms, each recolouring the trace up to the running line.
static void BM_PositionReportsOnTrace(benchmark::State &state)
{
    TraceRig rig;
    if (!rig.view.initialized) {
        state.SkipWithError("no X server (run under xvfb-run -a)");
        return;
    }
    RunningLineCore core;
    ZelCNCBase *saved = zelcnc;
    zelcnc = &core;
    qint64 now = 0;
    rig.view.clock = [&now] { return now; };
    rig.view.createGeometry();
    rig.view.createTrace();
    int redraws = 0;
    QObject::connect(&rig.view, &View3D::redisplayed, [&redraws] { ++redraws; });
    int reports = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i, ++reports) {
            now += 10;
            core.line = reports * 10;
            rig.view.updatePosition(ZelXPoint(reports * 0.001, 0.0, 2.1), 0, 0);
        }
        rig.view.positionTimer.stop();
    }
    zelcnc = saved;
    state.counters["redraws_per_100_reports"] =
        benchmark::Counter(double(redraws) * 100.0 / std::max(reports, 1));
}
BENCHMARK(BM_PositionReportsOnTrace)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_MakeNesting(benchmark::State &state)
{
    Widget3D view(nullptr);
    KPart3d &part = *view.getTubePart();
    part.tubeType = 0;
    part.diameter = 4.0;
    part.thickness = 0.2;
    part.length = 10.0;
    CutoutsData.clear();
    view.createTubeShape();
    view.getWires();
    {
        KNestingView panel(nullptr);
        panel.tubeWidget = &view;
        for (int i = 0; i < 20; ++i)
            panel.slotAddPart();
        for (cad3d_nesting_item_t &entry : NestingList)
            entry.qtyBox->setValue(20);
        for (auto _ : state)
            panel.makeNesting();
        state.counters["copies"] = double(NestingList.constLast().offsets.size() * 20);
    }
    TubeShape = TopoDS_Shape();
}
BENCHMARK(BM_MakeNesting)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
