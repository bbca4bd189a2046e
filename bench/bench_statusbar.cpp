// The status bar on the offscreen platform, one core: its 500 ms refresh when nothing changed
// since the last one (every value compared, no label rewritten), and, for comparison, a
// refresh in which the run state, the G-variable and the job name change every time.
#include <machine/zelcnc.h>
#include <motion/devdrive.h>
#include <screen/slabel.h>
#include <screen/statusbar.h>

#include <QApplication>
#include <benchmark/benchmark.h>

namespace
{

// A core object whose board stop is a no-op, so that the counters can be set through the
// position feedback's watchdog.
class StatusCore : public ZelCNC
{
public:
    void stopControl() override {}
};

void fillCore(StatusCore &cnc)
{
    cnc.setFilenameOperate(QStringLiteral("/jobs/part.nc"));
    cnc.devDrive()->checkStopped(12, 34, 8192);
    cnc.devDrive()->setBoardState(18);
    cnc.setGVariable(5480, 3);
}

} // namespace

static void BM_StatusBarRefreshUnchanged(benchmark::State &state)
{
    StatusCore cnc;
    fillCore(cnc);
    QXmlStreamAttributes none;
    StatusBar bar(nullptr, none);
    bar.resize(800, 30);
    bar.show();
    bar.refresh();
    for (auto _ : state)
        bar.refresh();
    state.counters["gvar"] = bar.gvarValue->text().size();
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_StatusBarRefreshUnchanged)->Unit(benchmark::kMicrosecond);

static void BM_StatusBarRefreshChanged(benchmark::State &state)
{
    StatusCore cnc;
    fillCore(cnc);
    QXmlStreamAttributes none;
    StatusBar bar(nullptr, none);
    bar.resize(800, 30);
    bar.show();
    int step = 0;
    const QString names[2] = {QStringLiteral("/jobs/a.nc"), QStringLiteral("/jobs/b.nc")};
    for (auto _ : state) {
        step ^= 1;
        cnc.setGVariable(5480, step);
        bar.lastRun = -1;
        bar.runValue->clear();
        cnc.setFilenameOperate(names[step]);
        bar.refresh();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_StatusBarRefreshChanged)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
