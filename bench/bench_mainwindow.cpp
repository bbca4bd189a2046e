// The main window on the factory profile, linked to the built-in simulator, offscreen: a
// profile change from the core object's signal to the new screen container shown on its work
// page. The window waits 50 ms before it tears down and 1 s before it builds the new profile;
// both waits are in the time an operator sees. teardown_ms is the signal to the old container
// gone (the 50 ms wait in it), build_ms the new container built and shown after the 1 s wait.
#include <app/cncview.h>
#include <app/workview.h>
#include <app/zelcncapp.h>
#include <app/zelmain.h>
#include <core/kglobal.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <motion/cprivodsimulator.h>
#include <motion/crudp_master.h>
#include <screen/zelscreenengine.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

ZelCNCApp *s_window = nullptr;

// Runs the event loop until `done` holds or 10 s pass; false on the time-out.
template <class Done> bool spinUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

bool onWorkPage(ZelCNCApp &window)
{
    CNCView *view = window.mainView();
    return view && view->isVisible() && zelcnc &&
           view->currentPage() == static_cast<QWidget *>(view->workView);
}

} // namespace

static void BM_ProfileChange(benchmark::State &state)
{
    ZelCNCApp &window = *s_window;
    double teardown = 0;
    double build = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        kglobal.pendingProfile = QStringLiteral("default");
        CNCView *old = window.mainView();
        emit dynamic_cast<ZelCNC *>(zelcnc)->signalChangeProfile();
        if (!spinUntil([&] { return window.mainView() != old; })) {
            state.SkipWithError("the old container was not torn down");
            break;
        }
        const qint64 down = clock.nsecsElapsed();
        if (!spinUntil([&] { return onWorkPage(window); })) {
            state.SkipWithError("the new container was not shown on its work page");
            break;
        }
        const qint64 all = clock.nsecsElapsed();
        teardown += down / 1e6;
        build += (all - down) / 1e6 - 1000.0;
    }
    const double n = double(state.iterations());
    state.counters["teardown_ms"] = teardown / n;
    state.counters["build_ms"] = build / n;
}
BENCHMARK(BM_ProfileChange)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir home;
    QTemporaryDir work;
    qputenv("HOME", home.path().toLocal8Bit());
    QDir::setCurrent(work.path());
    registerResources();
    clearStartGlobals();
    checkProfilesFolder(false);
    kglobal.currentProfile = QStringLiteral("default");
    kglobal.linkMode = 0; // the built-in simulator
    setDisplayMode(QString());
    CPrivodSimulator::SimulatorPort = 0;
    CRUDP_Master::MasterPort = 0;
    ZelScreenEngine screens;
    setZelGuiNeighbours({nullptr, &screens, &screens, &screens});
    int rc = 0;
    {
        ZelCNCApp window{QString()};
        window.show();
        window.init();
        if (!spinUntil([&] { return onWorkPage(window); })) {
            fprintf(stderr, "the main window did not start\n");
            rc = 1;
        } else {
            s_window = &window;
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            s_window = nullptr;
        }
    }
    setZelGuiNeighbours({});
    return rc;
}
