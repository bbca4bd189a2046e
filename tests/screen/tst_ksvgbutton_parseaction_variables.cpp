/*
 * Covers further families of parseAction: dispatcher runs, board, VM, device and G-variables,
 * items, suffix names and screen commands, down to the unknown name at the end. The bindings table
 * compares the recorded connections and the button's state with each row. The other tests follow
 * the consequences: SHWOP lists that hide and show a key as the work status changes, items created
 * while binding, numbers read from the data attribute, and presses that run the slots. Every test
 * function builds its own PanelFixture, so items, lists and dispatchers of one row do not reach
 * the next.
 */
#include "actionbindings.h"
#include "panelcore.h"

#include <machine/khotdispatcher.h>
#include <screen/ksvgbutton.h>
#include <screen/zelscreenengine.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// A skinned button that tells how many live connections a signal of it has.
class VariableProbeButton : public KSvgButton
{
public:
    VariableProbeButton(QWidget *parent, KXmlItem *item) : KSvgButton(parent, item) {}
    // QObject::receivers() is protected, hence the subclass. Callers compare two counts, since a
    // button may have connections of its own before the parse.
    int connections(const char *signal) const { return receivers(signal); }
};

} // namespace

// The last names of the skinned button's action binding on the real core object: the
// dispatcher, variable, item and screen-command names, the run-state lists, the items the
// suffix names make, and the end of the chain.
class TstKSvgButtonParseActionVariables : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds the table for a test by the _data ending, so each pair below must keep matching
    // names.
    void bindings_data();
    void bindings();
    void runState_data();
    void runState();
    void suffixItem_data();
    void suffixItem();
    void switchData_data();
    void switchData();
    void pressesRunTheBindings();
};

// The rows rely on the column order below. Apart from the bindings, they pin down what an action
// leaves in the button when it binds nothing.
void TstKSvgButtonParseActionVariables::bindings_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QStringList>("binds");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("hold");
    // Dispatchers have their own column because their number does not follow from the bindings:
    // some cnc-gvariable-vset rows make one and bind the button's handler instead.
    QTest::addColumn<int>("dispatchers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("logged");

    // The target starts as "-"; "" logged means no check.
    const auto row = [](const char *name, const QString &action, const QStringList &attributes,
                        const QStringList &binds) -> QTestData & {
        // The helper fills the first three columns, and the caller streams the other six, from the
        // target to the log text.
        return QTest::newRow(name) << action << attributes << binds;
    };
    const QStringList none;
    // This type makes several variable names bind a numpad handler in place of their usual one.
    const QStringList keypad{"type=combo-numpad"};
    const QString unchanged = QStringLiteral("-");
    const QString unknownLine = QStringLiteral("ZelItemsWidget:Unknown action=");

    // PLC and direct runs: one new dispatcher, bound by the dispatcher rule.
    row("plc run both", "plc-run:start", {"event=both"},
        {"pressed>dispatcher.dispatch", "released>dispatcher.dispatch2"})
        << unchanged << false << 0 << 1 << true << "";
    // The delay text gives a hold of 300 and moves the binding to delayedPressed. In the next row
    // "soon" is no number, so the hold stays 0 and the plain press is bound.
    row("plc run held 300", "plc-run:start", {"event=pressed-delay-300"},
        {"delayedPressed>dispatcher.dispatch"})
        << unchanged << false << 300 << 1 << true << "";
    row("plc run held unreadable", "plc-run:start", {"event=pressed-delay-soon"},
        {"pressed>dispatcher.dispatch"})
        << unchanged << false << 0 << 1 << true << "";
    row("plc run no event", "plc-run:start", none, {"pressed>dispatcher.dispatch"})
        << unchanged << false << 0 << 1 << true << "";
    row("plc run released", "plc-run:start", {"event=released"}, {"released>dispatcher.dispatch"})
        << unchanged << false << 0 << 1 << true << "";
    // An event word the rule does not know counts as a press, just like a missing event.
    row("plc run other event", "plc-run:start", {"event=click"}, {"pressed>dispatcher.dispatch"})
        << unchanged << false << 0 << 1 << true << "";
    row("soft plc stop star", "*soft-plc-stop:cut", none, {"pressed>dispatcher.dispatch"})
        << unchanged << false << 0 << 1 << true << "";
    // Despite the gvariable in its name this action goes to a dispatcher, and the target stays
    // untouched.
    row("switch gvariable", "switch-cnc-gvariable-7010", none, {"pressed>dispatcher.dispatch"})
        << unchanged << false << 0 << 1 << true << "";
    row("direct run confirm", "direct-run-confirm:G0 X10", {"event=released"},
        {"released>dispatcher.dispatch"})
        << unchanged << false << 0 << 1 << true << "";
    // Here "both" binds the press alone, while plc-run with the same attribute gets a second
    // binding to dispatch2 on the release.
    row("radio confirm both", "radio-confirm", {"event=both"}, {"pressed>dispatcher.dispatch"})
        << unchanged << false << 0 << 1 << true << "";
    // The name is matched by its beginning, so the extra "-mode" still gives the radio-confirm
    // binding.
    row("radio confirm released", "radio-confirm-mode", {"event=released"},
        {"released>dispatcher.dispatch"})
        << unchanged << false << 0 << 1 << true << "";

    // Modes.
    row("cutting mode", "mode-cutting-toggle", {"event=pressed"},
        {"released>core.modeCuttingToggle"})
        << unchanged << false << 0 << 0 << true << "";
    // The event attribute does not choose the signal for these two modes: this row asks for
    // released and gets the press, and the cutting row asks for pressed and gets the release.
    row("work area", "mode-show-workarea", {"event=released"}, {"pressed>core.modeShowWorkArea"})
        << unchanged << false << 0 << 0 << true << "";

    // Board variables.
    row("board var dec", "cnc-variable-12-dec", none, {"pressed>button.decHandler"})
        << "cnc-variable-12" << true << 0 << 0 << true << "";
    // Both a dash and a colon may follow cnc-variable, and the target keeps the one that was used.
    // The -inc ending is cut off, selects incHandler and turns auto repeat on.
    row("board var inc", "cnc-variable:7-inc", none, {"pressed>button.incHandler"})
        << "cnc-variable:7" << true << 0 << 0 << true << "";
    // Without an ending the target is just the number, so cncVarHandler gets "12", whereas the inc
    // and dec handlers get the full name.
    row("board var", "cnc-variable-12", none, {"pressed>button.cncVarHandler"})
        << "12" << false << 0 << 0 << true << "";
    row("board var both", "cnc-variable-12", {"event=both"}, {"released>button.cncVarHandler"})
        << "12" << false << 0 << 0 << true << "";
    row("board var direct set", "direct-set-cnc-var:208=5", none, {"pressed>button.cncVarHandler"})
        << "208=5" << false << 0 << 0 << true << "";
    // On a keypad the target keeps the prefix, unlike the plain key two rows above.
    row("board var on keypad", "cnc-variable:12", keypad, {"pressed>button.numpadHandler"})
        << "cnc-variable:12" << false << 0 << 0 << true << "";
    // With nothing after the dash there is no variable to bind. The name is still accepted, and
    // the target keeps its marker.
    row("board var empty", "cnc-variable-", none, {}) << unchanged << false << 0 << 0 << true << "";

    // VM variables: the second binding is the action's own, by the other event rule.
    row("vm var", "cnc-vm-variable-3/100", none,
        {"pressed>button.vmVarHandler", "pressed>button.vmVarHandler"})
        << "cnc-vm-variable-3/100" << false << 0 << 0 << true << "";
    // Both event rules agree on released, so the same slot is connected twice to the same signal.
    row("vm var released", "cnc-vm-variable-3/100", {"event=released"},
        {"released>button.vmVarHandler", "released>button.vmVarHandler"})
        << "cnc-vm-variable-3/100" << false << 0 << 0 << true << "";
    // The two rules part here: the first reads the hold of 200 and binds delayedPressed, while the
    // second binds the release. One long press can therefore run the handler at both moments.
    row("vm var held 200", "cnc-vm-variable-3/100", {"event=pressed-delay-200"},
        {"delayedPressed>button.vmVarHandler", "released>button.vmVarHandler"})
        << "cnc-vm-variable-3/100" << false << 200 << 0 << true << "";
    // The first rule gives the press and the second gives the release, so the handler runs once
    // for each.
    row("vm var both", "cnc-vm-variable-15/1", {"event=both"},
        {"pressed>button.vmVarHandler", "released>button.vmVarHandler"})
        << "cnc-vm-variable-15/1" << false << 0 << 0 << true << "";
    // The ending is cut from the target and gives incHandler, but the action's own vmVarHandler
    // binding is still added. One press runs both.
    row("vm var inc", "cnc-vm-variable-3/1-inc", none,
        {"pressed>button.incHandler", "pressed>button.vmVarHandler"})
        << "cnc-vm-variable-3/1" << true << 0 << 0 << true << "";
    // The keypad takes the action over completely: the second vmVarHandler binding is absent here.
    row("vm var on keypad", "cnc-vm-variable-3/100", keypad, {"pressed>button.numpadHandler"})
        << "cnc-vm-variable-3/100" << false << 0 << 0 << true << "";

    // Device variables.
    row("device var", "zeldev-var:pump/3/1", none, {"pressed>button.zeldevHandler"})
        << "pump/3/1" << false << 0 << 0 << true << "";
    // device-variable is another spelling of zeldev-var and gives the same handler and target.
    row("device var released", "device-variable:pump/3/1", {"event=released"},
        {"released>button.zeldevHandler"})
        << "pump/3/1" << false << 0 << 0 << true << "";
    // In this family the inc or dec stands before the colon, not at the end, so the target is
    // simply what follows the colon.
    row("device var inc", "zeldev-var-inc:pump/3", none, {"pressed>button.zeldevIncHandler"})
        << "pump/3" << true << 0 << 0 << true << "";
    row("device var dec", "device-variable-dec:pump/3", none, {"pressed>button.zeldevDecHandler"})
        << "pump/3" << true << 0 << 0 << true << "";
    // Without a colon the text cannot be split, so the remainder "/pump" is logged and nothing is
    // bound. The result is still true because the prefix was recognised.
    row("device var bad syntax", "zeldev-var/pump", none, {})
        << unchanged << false << 0 << 0 << true << "Unknown Syntax for zeldev-var action:/pump";
    row("device var empty", "zeldev-var:", none, {}) << unchanged << false << 0 << 0 << true << "";

    // G-variables.
    row("gvar on keypad", "cnc-gvariable-7010", keypad, {"pressed>button.numpadHandler"})
        << "cnc-gvariable-7010" << false << 0 << 0 << true << "";
    // The text from the semicolon on is dropped: "500/0.5;x" leaves the target "500/0.5".
    row("gvar change", "cnc-gvariable-change-500/0.5;x", none, {"pressed>button.gvarChangeHandler"})
        << "500/0.5" << true << 0 << 0 << true << "";
    row("gvar toggle held", "cnc-gvariable-toggle-7010", {"event=pressed-delay-400"},
        {"delayedPressed>button.gvarToggleHandler"})
        << "7010" << false << 400 << 0 << true << "";
    row("gvar toggle released", "cnc-gvariable-toggle:7010", {"event=released"},
        {"released>button.gvarToggleHandler"})
        << "7010" << false << 0 << 0 << true << "";
    // For a toggle, "both" means one binding on the press. A second one on the release would
    // switch the variable back as the key comes up.
    row("gvar toggle both", "cnc-gvariable-toggle-7010", {"event=both"},
        {"pressed>button.gvarToggleHandler"})
        << "7010" << false << 0 << 0 << true << "";
    row("gvar toggle empty", "cnc-gvariable-toggle-", none, {})
        << unchanged << false << 0 << 0 << true << "";
    // The empty name is noticed before the delay is applied, so the hold stays 0 and not 400.
    row("gvar toggle empty held", "cnc-gvariable-toggle-", {"event=pressed-delay-400"}, {})
        << unchanged << false << 0 << 0 << true << "";
    row("gvar set", "cnc-gvariable-set-5", none, {"pressed>button.gvarSetHandler"})
        << "5" << false << 0 << 0 << true << "ASSIGN:gvarSetHandler()):5";
    // With pressed, both or a delay, vset is bound through its dispatcher and the target is not
    // used. The two rows after the held one take the other way.
    row("gvar vset pressed", "cnc-gvariable-vset-7/2", {"event=pressed"},
        {"pressed>dispatcher.dispatch"})
        << unchanged << false << 0 << 1 << true << "";
    row("gvar vset both", "cnc-gvariable-vset-7/2", {"event=both"},
        {"pressed>dispatcher.dispatch", "released>dispatcher.dispatch2"})
        << unchanged << false << 0 << 1 << true << "";
    row("gvar vset held", "cnc-gvariable-vset-7/2", {"event=pressed-delay-250"},
        {"delayedPressed>dispatcher.dispatch"})
        << unchanged << false << 250 << 1 << true << "";
    // Without an event the button's own handler is bound and the target holds "7/2". A dispatcher
    // is made all the same, so the count is 1 although no binding names it.
    row("gvar vset no event", "cnc-gvariable-vset-7/2", none, {"pressed>button.gvarVSetHandler"})
        << "7/2" << false << 0 << 1 << true << "";
    // Asking for released gives the same result as no event: the handler is bound to the press.
    row("gvar vset released", "cnc-gvariable-vset-7/2", {"event=released"},
        {"pressed>button.gvarVSetHandler"})
        << "7/2" << false << 0 << 1 << true << "";
    // The dispatcher is made before the empty name is noticed, so the count is 1 with no binding
    // at all.
    row("gvar vset empty", "cnc-gvariable-vset-", none, {})
        << unchanged << false << 0 << 1 << true << "";
    row("gvar clear", "cnc-gvariable-clear:5", none, {"pressed>button.gvarClearHandler"})
        << "5" << false << 0 << 0 << true << "";
    row("gvar inc", "cnc-gvariable-inc-5", none, {"pressed>button.gvarIncHandler"})
        << "5" << true << 0 << 0 << true << "";
    // Auto repeat is tied to a successful binding here: the empty name leaves it off, while the
    // inc row above has it on.
    row("gvar dec empty", "cnc-gvariable-dec-", none, {})
        << unchanged << false << 0 << 0 << true << "";
    row("gvar switch", "cnc-gvariable-switch-7", {"data=0;5;10"},
        {"pressed>button.gvarSwitchHandler"})
        << "7" << false << 0 << 0 << true << "";
    // An ending outside the known G-variable words binds nothing, but the prefix alone makes the
    // result true.
    row("gvar other", "cnc-gvariable-foo", none, {}) << unchanged << false << 0 << 0 << true << "";

    // Items and keypads.
    row("item switch", "item-switch:laser-power", {"data=20;50;80"},
        {"pressed>button.itemSwitchHandler"})
        << "laser-power" << false << 0 << 0 << true << "";
    row("item switch empty", "item-switch:", {"data=1;2"}, {})
        << unchanged << false << 0 << 0 << true << "";
    row("item keypad", "item:cnc-x", none, {"pressed>button.numpadHandler"})
        << "item:cnc-x" << false << 0 << 0 << true << "";
    // The keypad type makes no difference to item: names. They open the numpad handler with the
    // full name either way.
    row("item keypad on keypad", "item:cnc-x", keypad, {"pressed>button.numpadHandler"})
        << "item:cnc-x" << false << 0 << 0 << true << "";
    // run-numpad: stores just the part after the colon, while item: keeps its prefix in the
    // target, though both use the same handler.
    row("run numpad", "run-numpad:cut-height", none, {"pressed>button.numpadHandler"})
        << "cut-height" << false << 0 << 0 << true << "";
    // The target joins the item name and the source attribute with a semicolon. The semicolon
    // stays when there is no source, as the next row shows, so the text can be split the same way
    // in both cases.
    row("load item", "load-item:tool-3", {"source=lib"}, {"pressed>button.loadItem"})
        << "tool-3;lib" << false << 0 << 0 << true << "";
    row("load item no source", "load-item:tool-3", none, {"pressed>button.loadItem"})
        << "tool-3;" << false << 0 << 0 << true << "";
    row("edit this", "4edit:cut-height", none, {"pressed>button.editThis"})
        << "cut-height" << false << 0 << 0 << true << "";
    row("named var on keypad", "cnc-nvariable-pierce-time", keypad,
        {"pressed>button.numpadHandlerNamedVar"})
        << "pierce-time" << false << 0 << 0 << true << "";
    // A named variable is bound only with the keypad type. Elsewhere even the target stays as it
    // was.
    row("named var elsewhere", "cnc-nvariable:pierce-time", none, {})
        << unchanged << false << 0 << 0 << true << "";
    // This name is accepted on purpose without any binding, so a key can carry it and not be
    // reported as unknown.
    row("fake", "fake", {"event=both"}, {}) << unchanged << false << 0 << 0 << true << "";

    // Operating-system commands: only the dispatcher, by event rule A.
    row("system cmd", "system-cmd", none, {"pressed>dispatcher.dispatch"})
        << unchanged << false << 0 << 1 << true << "";
    // For these commands "both" leads to a single binding on the release, unlike plc-run, where it
    // gives two.
    row("system process both", "run-system-process-now", {"event=both"},
        {"released>dispatcher.dispatch"})
        << unchanged << false << 0 << 1 << true << "";

    // The generic suffixes.
    row("suffix toggle", "spindle-x-toggle", none, {"pressed>button.toggleHandler"})
        << "spindle-x" << false << 0 << 0 << true << "No Item, ADD:::spindle-x";
    // The generic suffix rule follows the event attribute and leaves auto repeat off, while the
    // inc names of the board and device variables turn it on and bind the press.
    row("suffix inc released", "laser-power-inc", {"event=released"},
        {"released>button.incHandler"})
        << "laser-power" << false << 0 << 0 << true << "";
    // The suffix is tested before the multidev-jog screen command. With the order reversed this
    // name would make a dispatcher, as multidev-jog-z-up does further down.
    row("suffix before screen command", "multidev-jog-z-inc", none, {"pressed>button.incHandler"})
        << "multidev-jog-z" << false << 0 << 0 << true << "";
    // Cutting the suffix leaves an empty name, so nothing is bound and the target is not
    // overwritten.
    row("suffix alone", "-dec", none, {}) << unchanged << false << 0 << 0 << true << "";

    // Toggles of G-variables.
    row("toggle gvar", "toggle-cnc-gvariable-200", none, {"pressed>button.gvarToggleHandler"})
        << "200" << false << 0 << 0 << true << "";
    // Colons are accepted in both places where a dash may stand, and the target is the bare
    // number. The event attribute is not used: the press is bound although released is asked for.
    row("toggle gvar colon", "toggle:cnc-gvariable:200", {"event=released"},
        {"pressed>button.gvarToggleHandler"})
        << "200" << false << 0 << 0 << true << "";
    // An unknown toggle has its own message and returns true, so it does not reach the general
    // unknown action line.
    row("toggle unknown", "toggle-lamp", none, {})
        << unchanged << false << 0 << 0 << true << "Unknown Toggle action:toggle-lamp";

    // Screen commands.
    row("search position", "search-nc-position", none, {"pressed>core.openSearchNCPosition"})
        << unchanged << false << 0 << 0 << true << "";
    // This name matches the reset and the general refresh, so a single press makes two calls. The
    // recorded order matters, and pressesRunTheBindings() checks it on live signals.
    row("refresh and reset", "file-refresh-n-reset", none,
        {"pressed>core.refreshJobNReset", "pressed>core.refreshJob"})
        << unchanged << false << 0 << 0 << true << "";
    row("refresh other", "file-refresh-all", {"event=released"}, {"pressed>core.refreshJob"})
        << unchanged << false << 0 << 0 << true << "";
    row("row and column", "row-n-column", none, {"pressed>core.openRowAndColumn"})
        << unchanged << false << 0 << 0 << true << "";
    row("popup show", "zelpopup-show:Laser", none, {"pressed>button.showPopup"})
        << "Laser" << false << 0 << 0 << true << "";
    row("popup toggle", "zelpopup-toggle:Laser", none, {"pressed>button.togglePopup"})
        << "Laser" << false << 0 << 0 << true << "";
    // Without a popup name there is no target to show, so the action is accepted and binds
    // nothing.
    row("popup empty", "zelpopup-show:", none, {}) << unchanged << false << 0 << 0 << true << "";
    // Three names share the beginning mode-jog-unlimited. A test by beginning must therefore try
    // the longest name first, or the plain mode would swallow the ctrl and ctrl-shift variants.
    row("jog unlimited ctrl shift", "mode-jog-unlimited-ctrl-shift", none,
        {"pressed>core.setJogModeUnlimitedShift"})
        << unchanged << false << 0 << 0 << true << "";
    row("jog unlimited ctrl", "mode-jog-unlimited-ctrl", none,
        {"pressed>core.setJogModeUnlimitedCtrl"})
        << unchanged << false << 0 << 0 << true << "";
    row("jog unlimited", "mode-jog-unlimited", none, {"pressed>core.setJogModeUnlimited"})
        << unchanged << false << 0 << 0 << true << "";
    // The names run crosswise: application-close calls closeAppConfirmed, and
    // application-close-confirm calls closeApp. Keep this pairing when editing either row.
    row("application close", "application-close", none, {"pressed>core.closeAppConfirmed"})
        << unchanged << false << 0 << 0 << true << "";
    row("application close confirm", "application-close-confirm", none, {"pressed>core.closeApp"})
        << unchanged << false << 0 << 0 << true << "";
    row("application minimize", "application-minimize", none, {"pressed>core.appMinimize"})
        << unchanged << false << 0 << 0 << true << "";
    row("application other", "application-restart", none, {})
        << unchanged << false << 0 << 0 << true << "";
    row("direct output both", "hw-direct-out3", {"event=both"},
        {"pressed>dispatcher.dispatch", "released>dispatcher.dispatch2"})
        << unchanged << false << 0 << 1 << true << "";
    // An action2 attribute has the same effect as event=both: the release gets the second call,
    // dispatch2, on the same single dispatcher.
    row("direct output action2", "hw-direct-out3", {"action2=M5"},
        {"pressed>dispatcher.dispatch", "released>dispatcher.dispatch2"})
        << unchanged << false << 0 << 1 << true << "";
    // The press is bound although the attribute says released, so the event rule of the plc-run
    // names does not apply here.
    row("multidev jog", "multidev-jog-z-up", {"event=released"}, {"pressed>dispatcher.dispatch"})
        << unchanged << false << 0 << 1 << true << "";
    row("rotate last", "rotate-nc-last", none, {"pressed>core.rotateNcLast"})
        << unchanged << false << 0 << 0 << true << "";
    row("cutchart json current", "cutchart-json-save-current", none,
        {"pressed>core.jsonCutchartSaveCurrent"})
        << unchanged << false << 0 << 0 << true << "";
    row("action list", "action-list:a;b", none, {"pressed>dispatcher.dispatch"})
        << unchanged << false << 0 << 1 << true << "button:action-listaction-list:a;b";
    row("log clear", "cnc-log-clear", none, {"pressed>core.logClear"})
        << unchanged << false << 0 << 0 << true << "";

    // The end of the chain.
    row("unknown", "foo-bar", none, {})
        << unchanged << false << 0 << 0 << false << unknownLine + "foo-bar";
    // "fake" is accepted further up, but the comparison is case sensitive, so the capital letter
    // sends this name to the end.
    row("fake other case", "Fake", none, {})
        << unchanged << false << 0 << 0 << false << unknownLine + "Fake";
    // rotate-nc-last is compared as a whole. Extra text makes it unknown, whereas families matched
    // by their beginning would accept it.
    row("exact command longer", "rotate-nc-last-now", none, {})
        << unchanged << false << 0 << 0 << false << unknownLine + "rotate-nc-last-now";
    row("speed without dash", "motion-feed-speed", none, {})
        << unchanged << false << 0 << 0 << false << unknownLine + "motion-feed-speed";
}

// Parses the row's action once on a new button and compares all effects. No panel takes part, so
// describeBindings gets a null pointer for it.
void TstKSvgButtonParseActionVariables::bindings()
{
    QFETCH(QString, action);
    QFETCH(QStringList, attributes);
    QFETCH(QStringList, binds);
    QFETCH(QString, target);
    QFETCH(bool, repeat);
    QFETCH(int, hold);
    QFETCH(int, dispatchers);
    QFETCH(bool, result);
    QFETCH(QString, logged);

    // The fixture is declared first and so destroyed last, after the parent widget has deleted the
    // button.
    PanelFixture f;
    KXmlItem item = panels::itemWith(QStringList{"name=key", "action=" + action} + attributes);
    QWidget parent;
    auto *button = new KSvgButton(&parent, &item);
    // The marker shows whether the parse wrote the target, even if it wrote an empty text.
    button->target = QStringLiteral("-");
    QVector<KSvgButton::ActionBinding> record;
    button->recordActionBindings(&record);
    // Taken after the button is built, so the later difference counts the dispatchers of this
    // parse alone.
    const int dispatchersBefore = f.cnc->hotDispatchers.size();

    LogCapture log;
    QCOMPARE(button->parseAction(action, &item), result);
    QCOMPARE(panels::describeBindings(record, f.cnc.get(), button, nullptr), binds);
    QVERIFY2(!log.contains("cannot bind"), qPrintable(action));
    // The VM variable rows connect one handler twice within a single parse, and that must not be
    // reported as a repeated binding.
    QVERIFY2(!log.contains("already bound"), qPrintable(action));
    QCOMPARE(button->target, target);
    QCOMPARE(button->autoRepeat(), repeat);
    QCOMPARE(button->delayPressEvent(), hold);
    QCOMPARE(f.cnc->hotDispatchers.size() - dispatchersBefore, dispatchers);
    if (!logged.isEmpty())
        QVERIFY2(log.contains(logged), qPrintable(logged));
    // Only the end of the chain reports an unknown action.
    QCOMPARE(log.contains("ZelItemsWidget:Unknown action="), !result);
}

// SHWOP ties a key's visibility to the work status: -1 puts it on the run-only list, 1 on the
// idle-only list, and other values on neither. The rows also show which action families apply the
// attribute.
void TstKSvgButtonParseActionVariables::runState_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("shwop");
    QTest::addColumn<bool>("runOnly");
    QTest::addColumn<bool>("idleOnly");

    QTest::newRow("screen command -1") << "rotate-nc-last"
                                       << "-1" << true << false;
    QTest::newRow("screen command 1") << "rotate-nc-last"
                                      << "1" << false << true;
    QTest::newRow("screen command 2") << "rotate-nc-last"
                                      << "2" << false << false;
    QTest::newRow("screen command 0") << "rotate-nc-last"
                                      << "0" << false << false;
    // The value is read in base 10, so 0x1 is no number and the key joins no list. Read as
    // hexadecimal it would be 1 and make the key idle-only.
    QTest::newRow("read in base 10") << "rotate-nc-last"
                                     << "0x1" << false << false;
    QTest::newRow("no number") << "rotate-nc-last"
                               << "run" << false << false;
    // The lists are filled even when the name binds nothing, as for this unknown toggle and the
    // unknown application name below.
    QTest::newRow("unknown toggle -1") << "toggle-lamp"
                                       << "-1" << true << false;
    QTest::newRow("gvar toggle 1") << "toggle-cnc-gvariable-200"
                                   << "1" << false << true;
    QTest::newRow("application rest 1") << "application-restart"
                                        << "1" << false << true;
    QTest::newRow("popup -1") << "zelpopup-show:Laser"
                              << "-1" << true << false;
    QTest::newRow("direct output 1") << "hw-direct-out3"
                                     << "1" << false << true;
    // Names before the toggles and the end of the chain leave the lists alone.
    QTest::newRow("gvar set -1") << "cnc-gvariable-set-5"
                                 << "-1" << false << false;
    // Suffix names are settled before the part of the chain that reads SHWOP, so the attribute has
    // no effect on them.
    QTest::newRow("suffix -1") << "spindle-x-toggle"
                               << "-1" << false << false;
    QTest::newRow("plc run 1") << "plc-run:start"
                               << "1" << false << false;
    QTest::newRow("unknown -1") << "foo-bar"
                                << "-1" << false << false;
}

// Checks the lists first and then the visible effect, by switching the work status on and off
// again.
void TstKSvgButtonParseActionVariables::runState()
{
    QFETCH(QString, action);
    QFETCH(QString, shwop);
    QFETCH(bool, runOnly);
    QFETCH(bool, idleOnly);

    PanelFixture f;
    KXmlItem item = panels::itemWith({"name=key", "action=" + action, "SHWOP=" + shwop});
    QWidget parent;
    auto *button = new KSvgButton(&parent, &item);
    // The result is left unchecked because the unknown row returns false while the others return
    // true.
    button->parseAction(action, &item);
    ZelScreenEngine &engine = f.screens->engine;
    QCOMPARE(engine.runOnlyWidgets.contains(button), runOnly);
    // The two lists exclude each other in this table: no row expects the key on both.
    QCOMPARE(engine.idleOnlyWidgets.contains(button), idleOnly);
    // A key shown only while a job runs is hidden at once.
    QCOMPARE(button->isHidden(), runOnly);

    f.cnc->setWorkStatus(1);
    // isHidden() tells whether the key itself was hidden. isVisible() would be false throughout,
    // because the parent window is never shown.
    QCOMPARE(button->isHidden(), idleOnly);
    // Going back to 0 must restore the first state: run-only keys hide again and idle-only keys
    // return, while keys on neither list stay shown all along.
    f.cnc->setWorkStatus(0);
    QCOMPARE(button->isHidden(), runOnly);
}

// The present column decides whether the item exists before the parse. An existing one starts at
// 2.5 and must keep that value, and a new one must start at 0.
void TstKSvgButtonParseActionVariables::suffixItem_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<double>("value");

    QTest::newRow("toggle, no item") << "spindle-x-toggle"
                                     << "spindle-x" << false << "No Item, ADD:::spindle-x" << 0.0;
    QTest::newRow("toggle, item present")
        << "spindle-x-toggle"
        << "spindle-x" << true << "FOUND Item: spindle-x inc/dec/toggle" << 2.5;
    // Every -inc is removed, not just the last: "laser-power-inc-inc" gives the item laser-power
    // and not laser-power-inc.
    QTest::newRow("inc twice in the text")
        << "laser-power-inc-inc"
        << "laser-power" << false << "No Item, ADD:::laser-power" << 0.0;
    QTest::newRow("dec, item present")
        << "cut-height-dec"
        << "cut-height" << true << "FOUND Item: cut-height inc/dec/toggle" << 2.5;
}

void TstKSvgButtonParseActionVariables::suffixItem()
{
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(bool, present);
    QFETCH(QString, logged);
    QFETCH(double, value);

    PanelFixture f;
    if (present)
        f.cnc->addItem(name, 2.5);
    // Both sides are reduced to a bool, so this confirms the starting point: the item is there
    // exactly when the row says so. Otherwise a made item could not be told from an old one.
    QVERIFY(!f.cnc->getItem(name) == !present);
    KXmlItem item = panels::itemWith({"name=key", "action=" + action});
    QWidget parent;
    auto *button = new KSvgButton(&parent, &item);
    LogCapture log;
    QVERIFY(button->parseAction(action, &item));
    // The message tells which way the parse took, finding the item or adding it. On failure the
    // captured lines are printed.
    QVERIFY2(log.contains(logged), qPrintable(log.lines().join('\n')));
    // The item is made at binding time, before any press.
    KXmlItem *made = f.cnc->getItem(name);
    // The check ends the test on a null pointer, before the value is read through it.
    QVERIFY(made);
    // 2.5 proves that a present item was neither replaced nor reset, and 0 is the value of a new
    // one.
    QCOMPARE(made->Value, value);
    QCOMPARE(button->target, name);
}

// The data attribute is a list separated by semicolons that becomes the button's switch values, in
// the same order.
void TstKSvgButtonParseActionVariables::switchData_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QVector<double>>("values");

    QTest::newRow("gvar switch") << "cnc-gvariable-switch-7010"
                                 << "0;2.5;10" << QVector<double>{0, 2.5, 10};
    // An unreadable entry is left out and does not become 0: "20;x;80" gives two values, 20 and
    // 80.
    QTest::newRow("item switch") << "item-switch:laser-power"
                                 << "20;x;80" << QVector<double>{20, 80};
    // An empty target binds nothing and leaves the switch data as it was.
    QTest::newRow("gvar switch empty") << "cnc-gvariable-switch-"
                                       << "1;2" << QVector<double>{};
    QTest::newRow("item switch empty") << "item-switch:"
                                       << "1;2" << QVector<double>{};
}

// Checks where the switch values come from, by giving the button's constructor one item and the
// parse another.
void TstKSvgButtonParseActionVariables::switchData()
{
    QFETCH(QString, action);
    QFETCH(QString, data);
    QFETCH(QVector<double>, values);

    PanelFixture f;
    // The button's own item has no data; the action's item has.
    KXmlItem own = panels::itemWith({"name=key"});
    // Only this item carries data, so values in the button prove that the parse reads the item it
    // is given.
    KXmlItem item = panels::itemWith({"name=key", "action=" + action, "data=" + data});
    QWidget parent;
    auto *button = new KSvgButton(&parent, &own);
    // Starting from an empty list, the rows with an empty target would show 1 and 2 if the parse
    // had read the data.
    button->switchData.clear();
    QVERIFY(button->parseAction(action, &item));
    QCOMPARE(button->switchData, values);
}

// Emits real signals where the other tests rely on the record, for the two actions that make more
// than one connection per press.
void TstKSvgButtonParseActionVariables::pressesRunTheBindings()
{
    PanelFixture f;
    QWidget parent;

    // Both job reloads on one press, the reset first.
    KXmlItem refresh = panels::itemWith({"name=refresh", "action=file-refresh-n-reset"});
    auto *refreshKey = new VariableProbeButton(&parent, &refresh);
    QVERIFY(refreshKey->parseAction(QStringLiteral("file-refresh-n-reset"), &refresh));
    // Clears calls noted while the button was built and bound, so the comparison sees those of the
    // press alone.
    f.cnc->calls.clear();
    emit static_cast<QAbstractButton *>(refreshKey)->pressed();
    // Qt runs slots in the order in which they were connected, so this list also fixes the order
    // in which the parse makes the two bindings.
    QCOMPARE(f.cnc->calls, QStringList({"refreshJobNReset", "refreshJob"}));

    // The VM variable key runs its handler twice per press; parsing it again adds nothing.
    KXmlItem vm = panels::itemWith({"name=vm", "action=cnc-vm-variable-3/100"});
    auto *vmKey = new VariableProbeButton(&parent, &vm);
    const int before = vmKey->connections(SIGNAL(pressed()));
    QVERIFY(vmKey->parseAction(QStringLiteral("cnc-vm-variable-3/100"), &vm));
    // Plain Qt connections to the same slot add up, so the two bindings give two live connections
    // and two handler runs.
    QCOMPARE(vmKey->connections(SIGNAL(pressed())) - before, 2);
    LogCapture log;
    QVERIFY(vmKey->parseAction(QStringLiteral("cnc-vm-variable-3/100"), &vm));
    // The total is still 2 and not 4: the second parse recognises both earlier bindings, including
    // the intended double.
    QCOMPARE(vmKey->connections(SIGNAL(pressed())) - before, 2);
    // A binding that already exists must be passed over and not reported as a failed one.
    QVERIFY(!log.contains("cannot bind"));
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
ZEL_TEST(TstKSvgButtonParseActionVariables)
#include "tst_ksvgbutton_parseaction_variables.moc"
