// The keyboard dialog and the message boxes on the offscreen platform, one core: a physical key
// and an on-screen key reaching the input line, the build of the full keyboard, and a Cancel/OK
// box made on the popup the previous box used (its deletion included).
#include <screen/kmessagebox.h>
#include <screen/kqwertydialog.h>
#include <screen/ksvgbutton.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>

static void BM_KeyboardPhysicalKey(benchmark::State &state)
{
    KQwertyDialog dialog(nullptr, nullptr, 0, false);
    dialog.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier);
    for (auto _ : state) {
        QApplication::sendEvent(&dialog, &press);
        if (dialog.inputLine()->text().size() > 64)
            dialog.inputLine()->clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyboardPhysicalKey);

static void BM_KeyboardOnScreenKey(benchmark::State &state)
{
    KQwertyDialog dialog(nullptr, nullptr, 0, false);
    dialog.show();
    KSvgButton *key = dialog.keyButton(13);
    for (auto _ : state) {
        key->click();
        if (dialog.inputLine()->text().size() > 64)
            dialog.inputLine()->clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyboardOnScreenKey);

static void BM_FullKeyboardBuild(benchmark::State &state)
{
    for (auto _ : state) {
        KQwertyDialog dialog(nullptr, nullptr, 0, false);
        benchmark::DoNotOptimize(dialog.keyCount());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullKeyboardBuild)->Unit(benchmark::kMillisecond);

static void BM_BoxOnReusedPopup(benchmark::State &state)
{
    const QString text = QStringLiteral("Run the job. Are you sure?");
    new KMessageBox(&text, 0, false);
    for (auto _ : state) {
        new KMessageBox(&text, 0, false);
        // As the event loop would: its posted events, then the deletion of the previous box.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoxOnReusedPopup)->Unit(benchmark::kMicrosecond);

// The boxes write a debug line each; the runs keep the terminal for the figures.
static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

int main(int argc, char **argv)
{
    qInstallMessageHandler(quiet);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(zelcnc);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
