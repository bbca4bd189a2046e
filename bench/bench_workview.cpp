// The work screen offscreen, on a core object of no profile: building it from the factory
// screen layout and from a generated one of 200 views and panels, through the screen engine's
// layout parser; and the routing of one position report of the position decoder to the view
// that follows the machine.
#include <app/workview.h>
#include <app/zelmain.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/zelscreenengine.h>
#include <views/ncview.h>

#include <QApplication>
#include <QFile>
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
