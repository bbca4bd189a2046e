// The torch view on the offscreen platform with ten consumable pictures of about 200 KB each
// (260 x 260 PNG files of noise, which does not compress) in the working folder's
// art/torches/: `BM_TorchViewRefresh` is one `KTorchView::refreshView` choosing and loading
// all ten, `BM_TorchPicturesDecode` the decoding of the same ten files alone (its share of the
// refresh), `BM_TorchViewPaint` one paint of the 265 x 180 view of the tube screen.
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <process/gui/ktorchview.h>
#include <process/kcutcharts.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace
{

// Holds what the three benchmarks share: a temporary working folder with the ten pictures, a core
// that lists them and a view whose part numbers select them. main builds it once before the
// benchmarks run and publishes it through g_bench; each benchmark first asks ready() and skips
// with an error if the set-up fell short. The order of the members matters: previousFolder is read
// before the constructor body changes the folder, and the view is destroyed before the core.
struct TorchBench {
    QTemporaryDir dir;
    QString previousFolder = QDir::currentPath();
    std::unique_ptr<ZelCNC> core;
    std::unique_ptr<KTorchView> view;
    QStringList files;
    qint64 bytes = 0;
    bool ready = false;

    TorchBench()
    {
        ZelHelperFactories factories;
        factories.cutcharts = [](ZelCNC *) -> KCutchartsBase * { return new KCutcharts; };
        // The factories are swapped only while the core is constructed; the previous ones return
        // right after.
        const ZelHelperFactories previous = setZelHelperFactories(factories);
        core = std::make_unique<ZelCNC>();
        setZelHelperFactories(previous);
        QDir::setCurrent(dir.path());
        QDir().mkpath(QStringLiteral("art/torches"));
        view = std::make_unique<KTorchView>(nullptr, nullptr);
        QString KTorchView::*const fields[] = {
            &KTorchView::Nozzle,     &KTorchView::Shield,    &KTorchView::Electrode,
            &KTorchView::SwirlRing,  &KTorchView::WaterTube, &KTorchView::Tip,
            &KTorchView::ShieldCap,  &KTorchView::ShieldCup, &KTorchView::Cartridge,
            &KTorchView::NozzleRetainingCap};
        std::mt19937 random(2026);
        for (int i = 0; i < 10; ++i) {
            QImage noise(260, 260, QImage::Format_RGB888);
            for (int y = 0; y < noise.height(); ++y) {
                uchar *line = noise.scanLine(y);
                for (int x = 0; x < noise.width() * 3; ++x)
                    line[x] = uchar(random());
            }
            const QString file = QStringLiteral("part%1.png").arg(i);
            const QString path = QStringLiteral("art/torches/") + file;
            // Returning here leaves the ready flag false, which makes every benchmark skip.
            if (!noise.save(path, "PNG"))
                return;
            files << path;
            bytes += QFileInfo(path).size();
            // Pads to two digits, so i = 3 gives 220103; the same number goes into the view's
            // field and the core's picture list, which ties part3.png to that field.
            const QString number = QStringLiteral("2201%1").arg(i, 2, 10, QLatin1Char('0'));
            (*view).*fields[i] = number;
            core->cutchart_images.append({{number}, file});
        }
        view->resize(265, 180);
        view->refreshView();
        // Ten widths of 260 add up to 2600, so the check fails if a picture was left out.
        ready = view->totalWidth == 2600 && view->maxHeight == 260;
    }
    // Leaves the temporary folder before the dir member, destroyed after this body, removes it.
    ~TorchBench() { QDir::setCurrent(previousFolder); }
};

TorchBench *g_bench = nullptr;

bool ready(benchmark::State &state)
{
    if (g_bench && g_bench->ready)
        return true;
    state.SkipWithError("the pictures could not be made");
    return false;
}

} // namespace

static void BM_TorchViewRefresh(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        g_bench->view->refreshView();
    state.counters["picture KB"] = double(g_bench->bytes) / 10 / 1024;
}
BENCHMARK(BM_TorchViewRefresh)->Unit(benchmark::kMillisecond);

static void BM_TorchPicturesDecode(benchmark::State &state)
{
    if (!ready(state))
        return;
    // The paths are relative, so the decoding relies on the working folder set by the TorchBench
    // constructor.
    for (auto _ : state)
        for (const QString &file : g_bench->files)
            benchmark::DoNotOptimize(QImage(file));
}
BENCHMARK(BM_TorchPicturesDecode)->Unit(benchmark::kMillisecond);

static void BM_TorchViewPaint(benchmark::State &state)
{
    if (!ready(state))
        return;
    QImage target(g_bench->view->size(), QImage::Format_RGB32);
    for (auto _ : state)
        g_bench->view->render(&target);
}
BENCHMARK(BM_TorchViewPaint)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // QApplication reads this when constructed, so it must be set first; a platform already chosen
    // in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    {
        // Makes a widget, so it needs the QApplication above, and it ends with this block while
        // the application still exists.
        TorchBench bench;
        g_bench = &bench;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_bench = nullptr;
    }
    return 0;
}
