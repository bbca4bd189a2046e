// The binding of screen buttons to their actions on the offscreen platform, one core: every
// fixed keyword of the vocabulary, and the keywords with arguments, bound by ZelItemsWidget::parseAction on a skinned button
// whose image is "empty" (no picture loaded), as each panel does for its buttons while the
// screen builds.
#include "corebenchmain.h"

#include <core/kxmlitem.h>
#include <machine/khotdispatcher.h>
#include <machine/zelcnc.h>
#include <screen/ksvgbutton.h>
#include <screen/zelitemswidget.h>

#include <QApplication>
#include <benchmark/benchmark.h>
#include <vector>

namespace
{

// One action per row of the fixed vocabulary, the speed and override rows included.
const char *const Actions[] = {
    "advanced-config",
    "bootloader-firmware-update",
    "ethercat-driver-restart",
    "ethercat-driver-enable",
    "update-cnc-software",
    "update-cnc-divider-cutcharts",
    "update-cnc-software-offline",
    "update-cnc-profile",
    "cnc-gui-dimension-toggle",
    "basic-config",
    "zmap-generate",
    "zmap-apply",
    "zmap-open",
    "zmap-save",
    "zpath-generate-auto",
    "zpath-generate",
    "zpath-apply",
    "generate-z-map",
    "apply-z-map",
    "player-play",
    "player-reset-and-play",
    "player-play-confirm",
    "player-simulate-forward",
    "player-simulate-backward",
    "player-simulate-stop",
    "player-play-edge",
    "player-jump1",
    "player-play-edge-confirm",
    "player-alarm",
    "player-pause",
    "player-stop",
    "player-skip-forward",
    "player-skip-part-f",
    "player-skip-part-b",
    "player-skip-part-f10",
    "player-skip-part-b10",
    "player-skip-forward10",
    "player-skip-backward",
    "player-skip-backward10",
    "player-nc-reset",
    "player-nc-reset-confirm",
    "player-back-to-path",
    "player-back-to-path-confirm",
    "player-play-back",
    "player-nc-tie-confirm",
    "player-play-step",
    "player-play-step-backward",
    "mdi-play",
    "mdi-open",
    "mdi-save-list",
    "jog-0-plus",
    "jog-0-minus",
    "jog-0-plus-1-minus",
    "jog-0-plus-1-plus",
    "jog-0-minus-1-minus",
    "jog-0-minus-1-plus",
    "jog-1-plus",
    "jog-1-minus",
    "jog-2-plus",
    "jog-2-minus",
    "jog-3-plus",
    "jog-3-minus",
    "jog-4-plus",
    "jog-4-minus",
    "jog-5-plus",
    "jog-5-minus",
    "jog-6-plus",
    "jog-6-minus",
    "jog-7-plus",
    "jog-7-minus",
    "jog-overspeed-dec",
    "jog-overspeed-inc",
    "jog-step-float-dec",
    "jog-step-float-inc",
    "jog-step-size-dec",
    "jog-step-size-inc",
    "mode-jog-unlimited",
    "mode-jog-unlimited-shift",
    "mode-jog-unlimited-ctrl",
    "motion-linear-acceleration-dec",
    "motion-linear-acceleration-inc",
    "motion-linear-jog-speed-dec",
    "motion-linear-jogspeed-dec",
    "motion-linear-jog-speed-inc",
    "motion-linear-jogspeed-inc",
    "motion-overspeed-dec",
    "motion-overspeed-inc",
    "motion-overspeed-inc10",
    "motion-overspeed-dec10",
    "motion-overspeed-restore",
    "spindle-speed-dec",
    "spindle-speed-inc",
    "spindle-speed-restore",
    "spindle-overspeed-dec",
    "spindle-overspeed-inc",
    "spindle-overspeed-restore",
    "thc-arc-voltage-ref-inc",
    "thc-arc-voltage-ref-dec",
    "thc-jog-speed-dec",
    "thc-jog-speed-inc",
    "thc-jog-pos",
    "thc-jog-neg",
    "dev-thc-jog-pos",
    "dev-thc-jog-neg",
    "generate-pierce-array",
    "mode-cutting-ignore",
    "mode-cutting-toggle",
    "mode-cutting-accept",
    "mode-show-ruler",
    "mode-show-dimension",
    "mode-show-workarea",
    "laser-marker-test000",
    "editor-arrow-up",
    "editor-arrow-down",
    "editor-ncline-edit",
    "editor-ncline-insert",
    "editor-ncline-remove",
    "editor-font-inc",
    "editor-font-dec",
    "editor-numbers-toggle",
    "editor-save",
    "editor-new",
    "editor-selection-begin",
    "editor-selection-end",
    "editor-selection-remove",
    "editor-selection-insert",
    "save-as",
    "save",
    "open",
    "file-open",
    "open-convert",
    "file-close",
    "close-file",
    "dxf-import",
    "dxf2-import",
    "cad3d-open",
    "image-import",
    "file-refresh",
    "file-refresh-n-reset",
    "search-nc-position",
    "row-n-column",
    "dialog-rotate",
    "rotate-nc-last",
    "run-from-here",
    "show-simple-edit",
    "show-simple2-edit",
    "zoom-in",
    "zoom-out",
    "fit-to-view",
    "3dview-xy",
    "3dview-xz",
    "3dview-yz",
    "3dview-iso",
    "show-widget-centring",
    "show-widget-rotation",
    "show-widget-sawcutting",
    "show-widget-diagnose",
    "show-widget-config",
    "show-widget-edit",
    "show-widget-lib",
    "show-widget-tools",
    "show-widget-log",
    "show-widget-report",
    "show-widget-support",
    "show-widget-user",
    "show-widget-work",
    "toggle-widget-centring",
    "toggle-widget-rotation",
    "toggle-widget-sawcutting",
    "measure-tool-length",
    "pendant-widget-open",
    "measure-surface",
    "show-inputbox",
    "toggle-virtual-keyboard",
    "calibration-adc0",
    "calibration-adc1",
    "cnc-cutchart-save",
    "cnc-cutchart-load",
    "cnc-cutchart-delete",
    "cutchart-json-save",
    "cutchart-json-save-current",
    "cnc-log-clear",
    "close-application",
    "close-app",
    "app-close",
    "cnc-config-save",
    "cnc-tools-config-save",
    "application-close",
    "application-minimize",
};
// Taken from the array itself, so a new row is counted without further change. This works only
// where the array type is known; bindActions sees a plain pointer and therefore gets the count as
// an argument.
constexpr int ActionCount = int(sizeof(Actions) / sizeof(Actions[0]));

// One action per family of the keywords with arguments: dispatchers, toggle buttons, numbers,
// hardware outputs, speed items, files, panels and popups, variables and value items.
const char *const ArgumentActions[] = {
    "action-list:a;b",
    "soft-plc-run:x",
    "direct-run:G0X1",
    "radio-confirm-x",
    "weblink-open",
    "run-system-cmd",
    "application-close-confirm",
    "hw-direct-1",
    "multidev-jog-z-up",
    "servo-pid-on",
    "servo-pid-off",
    "toggle-button-coolant",
    "toggle-button-spindle",
    "update-board-name-7",
    "button-test-1",
    "manual-cut-2",
    "hw-pwm-inc",
    "hw-pwm-dec",
    "hw-dac-inc",
    "hw-dac-dec",
    "player-nc-tie",
    "player-nc-tie3",
    "jog-overspeed-set:0x10",
    "motion-feed-speed-inc",
    "motion-jog-speed-dec",
    "load-file:/tmp/a.nc",
    "load-macro:m1",
    "3dview-custom:1:2:3",
    "zelwidget-show:nowhere;x",
    "zelwidget-hide:nowhere",
    "zelwidget-toggle:nowhere",
    "zelwidget:a/show/i:b/hide",
    "zelpopup-show:p1",
    "zelpopup-toggle:p1",
    "show-widget-user2",
    "toggle-widget-user3",
    "cnc-variable-5=1",
    "cnc-variable-5-inc",
    "cnc-vm-variable-3/1",
    "zeldev-var:2:10:5",
    "device-variable-inc:2/10",
    "cnc-gvariable-change-7",
    "cnc-gvariable-toggle-8",
    "cnc-gvariable-set:9",
    "cnc-gvariable-vset-7/2",
    "cnc-gvariable-clear-9",
    "cnc-gvariable-inc-9",
    "cnc-gvariable-dec-9",
    "cnc-gvariable-switch-5",
    "toggle-item:lamp",
    "item-switch:mode",
    "run-numpad:abc",
    "item:speed",
    "load-item:dst",
    "4edit:lbl",
    "cnc-nvariable:depth",
    "zelitem-value-inc",
    "zelitem-value-dec",
    "lamp-toggle",
    "lamp-inc",
    "toggle-cnc-gvariable-12",
    "fake",
};
constexpr int ArgumentCount = int(sizeof(ArgumentActions) / sizeof(ArgumentActions[0]));

// The core object whose hotDispatchers list is emptied after each pass. It starts as null, is
// handed to runWithCore in main, and bindActions skips that cleanup while it is null.
ZelCNC *benchCore = nullptr;

// The actions bound once per iteration on fresh buttons of one panel; with `timeButtons`
// the buttons' construction and destruction are timed too. The dispatchers the bindings make
// are dropped outside the timing.
void bindActions(benchmark::State &state, const char *const *Actions, int ActionCount,
                 bool timeButtons)
{
    // Made once before the loop, so building and parsing the items is never timed. The vector has
    // its full size from the start, so the addresses given to the buttons stay valid. Being
    // declared before the panel, it is also destroyed after it.
    std::vector<KXmlItem> items(ActionCount);
    // Actions and ActionCount are the parameters here and hide the constants of the same names: in
    // the run with arguments they stand for ArgumentActions and ArgumentCount.
    for (int i = 0; i < ActionCount; ++i) {
        items[i].Attributes.append(QStringLiteral("action"), QLatin1String(Actions[i]));
        // The attribute has to be appended before this call, or there would be nothing to parse.
        items[i].parseAttributes();
    }
    ZelItemsWidget panel(nullptr, static_cast<KXmlItem *>(nullptr));
    // Plain pointers, refilled in each pass; the vector does not delete the buttons, the loop
    // below does.
    std::vector<KSvgButton *> buttons(ActionCount);
    const QString image = QStringLiteral("empty");
    int kept = 0;
    for (auto _ : state) {
        // Each pass must begin and end with the timer running, so every pause has its resume. With
        // timeButtons false only the parseAction loop is timed. Pausing has a cost of its own, but
        // it falls on the whole pass and not on each action.
        if (!timeButtons)
            state.PauseTiming();
        // Fresh buttons in every pass, so that no binding meets a button that an earlier pass has
        // already bound.
        for (int i = 0; i < ActionCount; ++i)
            buttons[i] = new KSvgButton(&panel, &items[i]);
        if (!timeButtons)
            state.ResumeTiming();
        // Reset in each pass, so the counter reported at the end is the number of actions accepted
        // in one pass, at most ActionCount, and does not grow with the number of iterations.
        kept = 0;
        for (int i = 0; i < ActionCount; ++i)
            kept += panel.parseAction(buttons[i], &items[i], QLatin1String(Actions[i]), image,
                                      panel.boxLayout)
                        ? 1
                        : 0;
        if (!timeButtons)
            state.PauseTiming();
        // Deleting a child widget also takes it out of its parent, so the panel does not delete
        // these buttons again when it is destroyed. They go before the dispatchers, so no bound
        // button outlives the dispatcher made for it.
        for (KSvgButton *button : buttons)
            delete button;
        if (benchCore) {
            // With timeButtons false the timer is already stopped here, and a stopped timer must
            // not be paused again; hence the pause only in the other case, where the deletion of
            // the buttons above was still timed.
            if (timeButtons)
                state.PauseTiming();
            qDeleteAll(benchCore->hotDispatchers);
            // qDeleteAll deletes the objects but leaves their pointers in the list. Without this
            // line the next pass would delete them a second time.
            benchCore->hotDispatchers.clear();
            if (timeButtons)
                state.ResumeTiming();
        }
        if (!timeButtons)
            state.ResumeTiming();
    }
    state.counters["kept"] = kept;
    // Counts actions, not passes, so the reported rate is actions per second: 50 passes over a
    // table of 60 rows count as 3000 items.
    state.SetItemsProcessed(int64_t(state.iterations()) * ActionCount);
}

} // namespace

// The binding alone, over the fixed keywords.
static void BM_ParseActionVocabulary(benchmark::State &state)
{
    bindActions(state, Actions, ActionCount, false);
}
// The time shown is for one pass over the whole table, not for one action, hence milliseconds.
BENCHMARK(BM_ParseActionVocabulary)->Unit(benchmark::kMillisecond);

// The same table as BM_ParseActionVocabulary, so the difference between the two figures is roughly
// the cost of making and deleting the buttons.
static void BM_ButtonsMadeAndBound(benchmark::State &state)
{
    bindActions(state, Actions, ActionCount, true);
}
BENCHMARK(BM_ButtonsMadeAndBound)->Unit(benchmark::kMillisecond);

// Its table has another length than the fixed one, so compare it with the others by items per
// second and not by time per pass.
static void BM_ParseActionArguments(benchmark::State &state)
{
    bindActions(state, ArgumentActions, ArgumentCount, false);
}
BENCHMARK(BM_ParseActionArguments)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must come before the QApplication, which chooses its platform plugin while it is
    // constructed; set later, the variable would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt needs the application object before the first widget is made. It lives until main
    // returns, and so outlasts the panels and buttons of the benchmarks.
    QApplication app(argc, argv);
    // The binding's debug lines are not part of the cost.
    return runWithCore(argc, argv, benchCore);
}
