// The screen panels that poll or lay out pages of their own, on the offscreen platform, one
// core: a refresh tick of a shown 10 x 8 G-variables view whose values have not changed (it
// ticks every 200 ms) or have all changed, the resize of a shown ten-page tab widget, which
// places every page below its tab row, and the page switch of a shown 30-page tab widget.
#include "corebenchmain.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/gvarsview.h>
#include <screen/kdisplay.h>
#include <screen/ktabsheet.h>
#include <screen/ktabwidget.h>
#include <screen/zeltabbar.h>
#include <screen/zeltabwidget.h>

#include <QApplication>
#include <QTimerEvent>
#include <benchmark/benchmark.h>
#include <vector>

namespace
{

KXmlItem screenItem(const QStringList &attributes)
{
    KXmlItem item;
    item.Tag = QStringLiteral("value");
    for (const QString &pair : attributes) {
        const int equals = pair.indexOf(QLatin1Char('='));
        item.Attributes.append(pair.left(equals), pair.mid(equals + 1));
    }
    item.parseAttributes();
    return item;
}

} // namespace

// A shown 10 x 8 G-variables view and its refresh tick, with its screen item.
struct ShownVarsView {
    ShownVarsView()
        : item(screenItem({"name=bench-vars", "rows=10", "cols=8"})), view(nullptr, &item)
    {
        view.resize(850, 500);
        view.show();
        QCoreApplication::processEvents();
    }
    void tick()
    {
        QTimerEvent event(view.timerId);
        QCoreApplication::sendEvent(&view, &event);
    }
    KXmlItem item;
    GVarsView view;
};

static void BM_GVarsViewTickUnchanged(benchmark::State &state)
{
    ShownVarsView shown;
    for (auto _ : state)
        shown.tick();
    state.counters["variables"] = shown.view.rows * shown.view.cols;
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_GVarsViewTickUnchanged)->Unit(benchmark::kMicrosecond);

// Every value of the view moved by 0.5 before each tick: each display takes its new value.
static void BM_GVarsViewTickChanged(benchmark::State &state)
{
    ShownVarsView shown;
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    double v = 0;
    for (auto _ : state) {
        v = v > 0 ? 0 : 0.5;
        for (const gvars_show_group_t *group : shown.view.groups)
            for (int k = 0; k < shown.view.cols; ++k)
                cnc->setVariable(group->address + k, v);
        shown.tick();
    }
    state.counters["variables"] = shown.view.rows * shown.view.cols;
    state.counters["shown"] = shown.view.groups.at(0)->displays.at(0)->value;
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_GVarsViewTickChanged)->Unit(benchmark::kMicrosecond);

// The tab widget inside a shown window, so that each resize is handled at once.
static void BM_TabWidgetResize(benchmark::State &state)
{
    KXmlItem item =
        screenItem({"name=bench-tabs", "tabs=A;B;C;D;E;F;G;H;I;J", "theight=30", "twidth=60"});
    QWidget window;
    window.resize(900, 700);
    auto *tabs = new KTabWidget(&window, &item);
    tabs->resize(800, 600);
    window.show();
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        // Two sizes in turn, so that every resize is a change.
        step ^= 1;
        tabs->resize(800 + step, 600 + step);
    }
    state.counters["pages"] = int(tabs->pages.size());
    // The last page's width after the last resize: 800 or 801.
    state.counters["pagewidth"] = tabs->pages.back()->width();
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_TabWidgetResize)->Unit(benchmark::kMicrosecond);

// A shown tab widget of 30 pages, each page made current in turn: the other pages hidden, the
// button checked, the page shown and focused; with the argument 1 also the events the switch
// posted (the layout pass of the widget) handled.
static void BM_TabSwitch30(benchmark::State &state)
{
    const bool posted = state.range(0) == 1;
    constexpr int Pages = 30;
    ZelTabWidget tabs(nullptr, 0, 1, false);
    tabs.setIconSize(QSize(30, 30), -1);
    std::vector<QWidget *> pages;
    for (int i = 0; i < Pages; ++i) {
        pages.push_back(new QWidget(&tabs));
        tabs.addTab(pages.back(), QStringLiteral("T%1").arg(i), true, 0);
    }
    tabs.resize(1000, 600);
    tabs.show();
    QCoreApplication::processEvents();
    ZelTabBar *bar = tabs.tabBar();
    int next = 0;
    for (auto _ : state) {
        next = (next + 1) % Pages;
        bar->setCurrentWidget(pages[size_t(next)]);
        if (posted)
            QCoreApplication::sendPostedEvents();
    }
    int shown = 0;
    for (QWidget *page : pages)
        shown += page->isVisible() ? 1 : 0;
    state.counters["pages"] = Pages;
    // Exactly one page shown after the last switch.
    state.counters["shown"] = shown;
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_TabSwitch30)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ZelCNC *cnc = nullptr;
    return runWithCore(argc, argv, cnc);
}
