// The display names of value displays and the buttons of a button group, on the offscreen
// platform, one core, as a panel builds them while the screens are made.
#include "corebenchmain.h"

#include <core/kdisplaybase.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <screen/ksvgbutton.h>
#include <screen/zelitemswidget.h>
#include <support/itemattributes.h>

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{

ZelCNC *g_cnc = nullptr;

// A display that takes its values and draws nothing.
class QuietDisplay : public KDisplayBase
{
public:
    void setValue(double v, bool) override { value = v; }
};

KXmlItem makeItem(const QStringList &attributes)
{
    KXmlItem item;
    item.Tag = QStringLiteral("value");
    setItemAttributes(item, attributes);
    item.parseAttributes();
    return item;
}

// One name of each form: board, G-, PLC and device variables (16 and 32 bits, with a
// period), another item's value, a name that binds nothing, and the two that do not convert.
const char *const DisplayNames[] = {
    "display-cnc-variable-0x92",  "display-cnc-variable:12",  "display-cnc-gvariable:5001",
    "display-cnc-gvariable-7013", "display-plc-var-4",        "display-zeldev-var:3/17/x2",
    "display-zeldev-var:0x10/40", "display-bench-cut-height", "cnc-gvariable-16",
    "display-cnc-gvariable:zz",   "display-zeldev-var:3",
};

// Twenty actions of the fixed vocabulary.
const char *const GroupActions =
    "zmap-generate;zmap-apply;zmap-open;zmap-save;zpath-generate-auto;zpath-generate;"
    "zpath-apply;player-play;player-pause;player-stop;player-skip-forward;player-skip-backward;"
    "player-nc-reset;player-back-to-path;player-play-step;mdi-play;mdi-open;jog-0-plus;"
    "jog-0-minus;jog-1-plus";

} // namespace

// parseDisplayName over the names above, each item's display identifier cleared first so that
// it is worked out again, as for a new item. The pollers made are dropped outside the timing.
static void BM_ParseDisplayName(benchmark::State &state)
{
    ZelCNC &cnc = *g_cnc;
    cnc.addItem(QStringLiteral("bench-cut-height"), 2.5);
    constexpr int Rounds = 100;
    std::vector<KXmlItem> items;
    for (int round = 0; round < Rounds; ++round)
        for (const char *name : DisplayNames)
            items.push_back(makeItem(
                {QStringLiteral("name=") + QLatin1String(name), QStringLiteral("autoupdate=500")}));
    ZelItemsWidget panel(nullptr, static_cast<KXmlItem *>(nullptr));
    QuietDisplay display;
    for (auto _ : state) {
        for (KXmlItem &item : items) {
            item.DisplayID = 0;
            panel.parseDisplayName(&display, &item);
        }
        state.PauseTiming();
        cnc.displayPollers.clear();
        cnc.ownedPollers.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(items.size()));
}
BENCHMARK(BM_ParseDisplayName)->Unit(benchmark::kMicrosecond);

// A "button-group" item of 20 actions on the "rect" skin with the "player-play" picture, its
// box, caption and buttons made and bound; the skins are cached from the first group on. The
// panel is made and dropped outside the timing.
static void BM_ButtonGroup20(benchmark::State &state)
{
    KXmlItem item =
        makeItem({QStringLiteral("name=bench-group"), QStringLiteral("type=button-group"),
                  QStringLiteral("action=") + QLatin1String(GroupActions),
                  QStringLiteral("image=player-play"), QStringLiteral("width=60"),
                  QStringLiteral("height=60")});
    item.Messages << QStringLiteral("Bench group");
    int buttons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto panel = std::make_unique<ZelItemsWidget>(nullptr, static_cast<KXmlItem *>(nullptr));
        state.ResumeTiming();
        panel->addButtonsGroup(panel->boxLayout, &item, true);
        state.PauseTiming();
        buttons = panel->findChildren<KSvgButton *>().size();
        panel.reset();
        state.ResumeTiming();
    }
    state.counters["buttons"] = buttons;
    state.SetItemsProcessed(int64_t(state.iterations()) * 20);
}
BENCHMARK(BM_ButtonGroup20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(zelcnc);
    HMITheme = QStringLiteral("/");
    ButtonSkinBase = QStringLiteral("rect");
    return runWithCore(argc, argv, g_cnc);
}
