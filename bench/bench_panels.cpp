// The fill of a screen panel on the offscreen platform, one core: 300 items addressed to the
// panel (100 image toggle switches on the "rect" skin with the "player-play" image, 100 bound
// combo boxes of four entries or 100 value displays bound to G-variables, 100 labels) built and
// placed in its box layout, as each panel does 100 ms after it is made.
#include "corebenchmain.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/zelitemswidget.h>

#include <QApplication>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

constexpr int ItemsPerKind = 100;

enum Kind {
    Switches = 1,
    Combos = 2,
    Labels = 4,
    Displays = 8,
    AllKinds = Switches | Combos | Labels,
    DisplayPanel = Displays | Switches | Labels,
};

// The core object, made by main with its files in a temporary HOME.
ZelCNC *g_cnc = nullptr;

ZelCNC &core()
{
    return *g_cnc;
}

void append(ZelCNC &cnc, const QString &panel, const QStringList &attributes,
            const QString &message = QString())
{
    KXmlItem item;
    item.Tag = QStringLiteral("value");
    item.Attributes.append(QStringLiteral("widget-name"), panel);
    for (const QString &pair : attributes) {
        const int equals = pair.indexOf(QLatin1Char('='));
        item.Attributes.append(pair.left(equals), pair.mid(equals + 1));
    }
    if (!message.isEmpty())
        item.Messages << message;
    item.parseAttributes();
    cnc.configItems.append(item);
}

// The items of the panel named after the kinds, added to the core object's list once.
QString panelItems(int kinds)
{
    const QString name = QStringLiteral("bench-panel-%1").arg(kinds);
    ZelCNC &cnc = core();
    static QSet<int> made;
    if (made.contains(kinds))
        return name;
    made.insert(kinds);
    for (int i = 0; i < ItemsPerKind; ++i) {
        if (kinds & Switches)
            append(cnc, name,
                   {"type=toggle-switch", QStringLiteral("action=cnc-gvariable-%1").arg(7000 + i),
                    "image=player-play", "skin=rect", "height=30", "width=50"});
        if (kinds & Combos)
            append(cnc, name, {"type=kcombobox", "list=Steel;Stainless;Aluminium;Copper"});
        if (kinds & Displays)
            append(cnc, name,
                   {"type=display", QStringLiteral("name=display-cnc-gvariable-%1").arg(7100 + i),
                    "format=%.1f", "fontSize=14"},
                   QStringLiteral("Height %1").arg(i));
        if (kinds & Labels)
            append(cnc, name, {"type=label", "labelFontSize=14"},
                   QStringLiteral("Thickness %1").arg(i));
    }
    return name;
}

// A panel of that name, filled in the timed part of each iteration.
void fillPanel(benchmark::State &state, int kinds)
{
    const QString name = panelItems(kinds);
    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("name"), name);
    int built = 0;
    int pictured = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto panel = std::make_unique<ZelItemsWidget>(nullptr, attributes);
        panel->fillTimer()->stop();
        state.ResumeTiming();
        panel->fill();
        state.PauseTiming();
        built = panel->children().size();
        pictured = 0;
        for (const KSvgToggleSwitch *button : panel->findChildren<KSvgToggleSwitch *>())
            pictured += button->onImage()->isValid() && button->onSkin()->isValid() ? 1 : 0;
        panel.reset();
        // The displays' pollers go with their panel, as they go with the core object.
        core().displayPollers.clear();
        core().ownedPollers.clear();
        state.ResumeTiming();
    }
    const int items =
        ItemsPerKind * ((kinds & 1) + ((kinds >> 1) & 1) + ((kinds >> 2) & 1) + ((kinds >> 3) & 1));
    state.counters["children"] = built;
    // Switches whose image and skin loaded.
    state.counters["pictured"] = pictured;
    state.SetItemsProcessed(int64_t(state.iterations()) * items);
}

} // namespace

// The first fill of the process: the pictures are read and parsed for the first time.
static void BM_PanelFirstFill(benchmark::State &state)
{
    fillPanel(state, AllKinds);
}
BENCHMARK(BM_PanelFirstFill)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_PanelFill(benchmark::State &state)
{
    fillPanel(state, AllKinds);
}
BENCHMARK(BM_PanelFill)->Unit(benchmark::kMillisecond);

static void BM_PanelFillSwitches(benchmark::State &state)
{
    fillPanel(state, Switches);
}
BENCHMARK(BM_PanelFillSwitches)->Unit(benchmark::kMillisecond);

static void BM_PanelFillCombos(benchmark::State &state)
{
    fillPanel(state, Combos);
}
BENCHMARK(BM_PanelFillCombos)->Unit(benchmark::kMillisecond);

static void BM_PanelFillLabels(benchmark::State &state)
{
    fillPanel(state, Labels);
}
BENCHMARK(BM_PanelFillLabels)->Unit(benchmark::kMillisecond);

// A panel of 100 value displays, 100 toggle switches and 100 labels: the first fill of the
// process (run it alone for a cold figure), then later fills with the pictures cached.
static void BM_DisplayPanelFirstFill(benchmark::State &state)
{
    fillPanel(state, DisplayPanel);
}
BENCHMARK(BM_DisplayPanelFirstFill)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_DisplayPanelFill(benchmark::State &state)
{
    fillPanel(state, DisplayPanel);
}
BENCHMARK(BM_DisplayPanelFill)->Unit(benchmark::kMillisecond);

static void BM_PanelFillDisplays(benchmark::State &state)
{
    fillPanel(state, Displays);
}
BENCHMARK(BM_PanelFillDisplays)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(zelcnc);
    HMITheme = QStringLiteral("/");
    ButtonSkinBase = QStringLiteral("rect");
    // The debug lines of the fill (the switches' picture lookups) are not part of the cost.
    return runWithCore(argc, argv, g_cnc);
}
