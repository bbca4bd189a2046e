// The tube CAD screen's 3D view under an X server with Mesa (xvfb-run -a): one display of the
// round tube D 4, wall 0.2, length 100 with an array of 50 round holes of diameter 1, 2 apart
// (createPartGeometry: the solid rebuilt with its 50 Booleans, the axis lines, the tube
// presented, fitted and drawn), at 400 x 300.
#include <core/tubesettings.h>
#include <tube/model/cutout_configuration_t.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/widget3d.h>

#include <QApplication>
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

int main(int argc, char **argv)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
