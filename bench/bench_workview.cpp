// The work screen offscreen, on a core object of no profile: building it from the factory
// screen layout and from a generated one of 200 views and panels, through the screen engine's
// layout parser; the routing of one position report of the position decoder to the view
// that follows the machine; a jog key through the work screen's key handler; and the job-file
// chooser opened on a folder of 5,000 jobs.
#include <app/workview.h>
#include <app/zelmain.h>
#include <cam/gui/fileopendialog.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/zelscreenengine.h>
#include <views/ncview.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

ZelScreenEngine *s_screens = nullptr;

QByteArray factoryLayout()
{
    QFile file(QStringLiteral(":/profiles/default/cnc-screen.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// 200 views and panels: 25 rounds of a panel that is a container, a panel put into it, a tab
// widget with two tabs, a clock and a status bar.
QByteArray generatedLayout()
{
    QByteArray body;
    for (int i = 0; i < 25; ++i) {
        const QByteArray n = QByteArray::number(i);
        body += "<layout orientation=\"vertical\" stretch=\"1\">"
                "<widget name=\"c" +
                n +
                "\" children=\"yes\">zelitems</widget>"
                "<widget where=\"c" +
                n + "\" name=\"l" + n +
                "\">zellayoutitems</widget>"
                "<widget name=\"t" +
                n +
                "\">zeltabwidget</widget>"
                "<widget where=\"t" +
                n +
                "\" title=\"a\" width=\"40\">zeltabitems</widget>"
                "<widget where=\"t" +
                n +
                "\" title=\"b\" iconsize=\"50\">zeltabitems</widget>"
                "<widget>timewidget</widget><widget>statusbar</widget>"
                "<widget hidden=\"yes\">ncprogress</widget></layout>";
    }
    return "<zelcnc-screen><screen><work-layouts><current>work</current>"
           "<layout name=\"work\" orientation=\"horizontal\">" +
           body + "</layout></work-layouts></screen></zelcnc-screen>";
}

// A work screen built from the layout on its own page: the screen engine parses it into the
// page, and the page goes with all it holds at the end of the iteration, untimed.
void buildFrom(benchmark::State &state, const QByteArray &layout, int views)
{
    if (layout.isEmpty()) {
        state.SkipWithError("no layout");
        return;
    }
    for (auto _ : state) {
        auto page = std::make_unique<WorkView>();
        s_screens->setWorkView(page.get());
        QXmlStreamReader reader(layout);
        s_screens->parseScreenLayout(reader, false, nullptr);
        benchmark::DoNotOptimize(page->layout());
        s_screens->setWorkView(nullptr);
        // The teardown is not timed: the 2D view's own job waits 20 ms for its thread.
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["views"] = views;
}

} // namespace

static void BM_BuildFactoryWorkScreen(benchmark::State &state)
{
    buildFrom(state, factoryLayout(), 3);
}
BENCHMARK(BM_BuildFactoryWorkScreen)->Unit(benchmark::kMillisecond);

static void BM_BuildGeneratedWorkScreen(benchmark::State &state)
{
    buildFrom(state, generatedLayout(), 200);
}
BENCHMARK(BM_BuildGeneratedWorkScreen)->Unit(benchmark::kMillisecond);

// One position report through the work screen's slot: range(0) 0 to the 2D view of a ruler
// frame, 1 to the preview alone, 2 to no view (the cursor disabled).
static void BM_PositionChanged(benchmark::State &state)
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    WorkView page;
    page.resize(1024, 768);
    if (state.range(0) == 0)
        page.appendNCView(&page, nullptr);
    else
        page.appendGLView(&page, nullptr);
    cnc->disable_cursor = state.range(0) == 2;
    ZelXPoint p(10, 20, 0);
    for (auto _ : state) {
        p.x += 0.001;
        page.positionChanged(p, 0, 0);
    }
    cnc->disable_cursor = false;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PositionChanged)->Arg(0)->Arg(1)->Arg(2);

// A jog key through WorkView::keyPressEvent to the core object's jog: range(0) 0 a press
// (one jog started) with its release (the jog stopped), 1 an auto-repeat of a held key (the
// jog goes on, nothing started).
static void BM_JogKeyPress(benchmark::State &state)
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    cnc->jog_key_left = 1;
    WorkView page;
    page.resize(1024, 768);
    page.show();
    const bool repeat = state.range(0) == 1;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), repeat);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    if (repeat)
        QApplication::sendEvent(&page, &press);
    const int starts = cnc->jogHotStarts;
    for (auto _ : state) {
        QApplication::sendEvent(&page, &press);
        if (!repeat)
            QApplication::sendEvent(&page, &release);
    }
    QApplication::sendEvent(&page, &release);
    state.counters["jogs"] = double(cnc->jogHotStarts - starts) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JogKeyPress)->Arg(0)->Arg(1);

// The job-file chooser of F3 opened on a job folder of 5,000 jobs (and 500 other files): the
// dialog made, its folder listed and shown. Its deletion is not timed.
static void BM_OpenNCChooser(benchmark::State &state)
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    QTemporaryDir folder;
    const int jobs = 5000;
    for (int i = 0; i < jobs + 500; ++i) {
        QFile file(QDir(folder.path())
                       .filePath(QString::asprintf(i < jobs ? "job%05d.nc" : "note%05d.txt", i)));
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the job folder");
            return;
        }
        file.write("G1 X1 F100\n");
    }
    cnc->xml_cfg.dnc_folder = folder.path();
    WorkView page;
    page.resize(1024, 768);
    page.show();
    int listed = 0;
    for (auto _ : state) {
        page.slotFileOpen(0);
        state.PauseTiming();
        listed = page.fileDialog ? page.fileDialog->listedFiles().size() : 0;
        delete page.fileDialog.data();
        page.removeFileOpenDialogs();
        state.ResumeTiming();
    }
    state.counters["files"] = listed;
    cnc->xml_cfg.dnc_folder.clear();
}
BENCHMARK(BM_OpenNCChooser)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    registerResources();
    ZelScreenEngine screens;
    s_screens = &screens;
    setZelGuiNeighbours({nullptr, &screens, &screens, &screens});
    NCView::registerFactory();
    {
        ZelCNC cnc;
        zelcnc = &cnc;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    NCViewBase::setFactory(nullptr);
    setZelGuiNeighbours({});
    s_screens = nullptr;
    return 0;
}
