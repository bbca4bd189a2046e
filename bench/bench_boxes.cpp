// The keyboard dialog and the message boxes on the offscreen platform, one core: a physical key
// and an on-screen key reaching the input line, the build of the full keyboard, and a Cancel/OK
// box made on the popup the previous box used (its deletion included); a key of the floating
// keyboard widget reaching a focused line edit, and the core object's end of an accepted MDI
// keyboard.
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/kmessagebox.h>
#include <screen/kqwertydialog.h>
#include <screen/kqwertywidget.h>
#include <screen/ksvgbutton.h>
#include <screen/zelscreenengine.h>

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

static void BM_FloatingKeyClick(benchmark::State &state)
{
    QWidget window;
    auto *line = new QLineEdit(&window);
    auto *keyboard = new KQwertyWidget(&window, nullptr, KQwertyWidget::Floating, 50);
    window.show();
    QApplication::setActiveWindow(&window);
    line->setFocus();
    if (QApplication::focusWidget() != line) {
        state.SkipWithError("the line edit has no focus");
        return;
    }
    KSvgButton *key = keyboard->keyButton(13);
    for (auto _ : state) {
        key->click();
        if (line->text().size() > 64)
            line->clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatingKeyClick);

// The core object with its direct runs dropped, so that the accept alone is measured.
class NoRunCore : public ZelCNC
{
public:
    bool directRun(QStringList *) override { return true; }
};

static void BM_MdiKeyboardAccept(benchmark::State &state)
{
    ZelScreenEngine screens;
    const ZelGuiNeighbours previous = setZelGuiNeighbours({nullptr, &screens, &screens, &screens});
    {
        NoRunCore cnc;
        const QString empty;
        for (auto _ : state) {
            state.PauseTiming();
            auto *dialog = new KQwertyDialog(nullptr, &empty, KQwertyDialog::InputLine, false);
            dialog->mdiMark = 1;
            dialog->inputLine()->setText(QStringLiteral("G0 X10 Y20"));
            QCoreApplication::processEvents();
            state.ResumeTiming();
            // As the event loop would: the accept's posted events, then the deletion.
            dialog->accept();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        state.SetItemsProcessed(state.iterations());
    }
    setZelGuiNeighbours(previous);
    MDIhistory.clear();
}
BENCHMARK(BM_MdiKeyboardAccept)->Unit(benchmark::kMicrosecond);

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
