/*
 * Runs KSvgButton::parseAction over a large table of action names and compares the result with
 * what each row expects: the recorded connections, the button's fields, the dispatchers made and
 * the log. For each row bindings() builds a new core fixture and button, adds a panel named Tools
 * if asked, and puts start values in the button's fields so that a write by the parse shows. The
 * recorder has to be attached before the parse, because describeBindings turns its list into texts
 * such as "pressed>core.playerStop". Two further tests go beyond the record: one emits presses and
 * watches a panel drive its indicator key, the other counts live Qt connections after a repeated
 * parse.
 */
#include "actionbindings.h"
#include "panelcore.h"

#include <machine/khotdispatcher.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <screen/zelitemswidget.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <memory>

namespace
{

using panels::itemWith;
using panels::describeBindings;
using panels::NamedPanel;

// A skinned button that tells how many connections a signal of it has, each duplicate counted.
class ParseProbeButton : public KSvgButton
{
public:
    ParseProbeButton(QWidget *parent, KXmlItem *item) : KSvgButton(parent, item) {}
    // QObject::receivers() is protected, so a subclass is needed to read it. The argument is the
    // text made by SIGNAL(). The count covers connections from any source, so a test has to
    // compare it with the count before the parse.
    int connections(const char *signal) const { return receivers(signal); }
};

} // namespace

// The skinned button's own action binding on the real core object: which names bind what,
// the parameters they leave in the button, and what an unknown name gives.
class TstKSvgButtonParseAction : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs this slot with bindings() by its name and calls bindings() once per row, so the
    // two must be renamed together.
    void bindings_data();
    void bindings();
    void panelIndicatorFollowsThePanel();
    void secondParseBindsOnce();
};

// A row streams its values in the order in which the columns are added here, and the types must
// fit too, which is why set values are written 0.0 and not 0. A new column needs a value in every
// row and a QFETCH in bindings().
void TstKSvgButtonParseAction::bindings_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<bool>("indicatorClass");
    QTest::addColumn<bool>("withPanel");
    QTest::addColumn<QStringList>("binds");
    QTest::addColumn<QString>("target");
    QTest::addColumn<double>("setValue");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("hold");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("logged");

    // Every row starts with the target "-" and the set value 0; "" logged means no check.
    const auto row = [](const char *name, const QString &action, const QStringList &attributes,
                        const QStringList &binds) -> QTestData & {
        // This fills the first five columns, with both flags false. The caller streams the other
        // six, from the target to the log text. Rows with a panel or the indicator class call
        // newRow themselves.
        return QTest::newRow(name) << action << attributes << false << false << binds;
    };
    const QStringList none;
    const QString unchanged = QStringLiteral("-");
    const QString unknownLine = QStringLiteral("ZelItemsWidget:Unknown action=");

    row("config, no event", "advanced-config", none, {"pressed>core.runAdvancedConfig"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("config, pressed", "advanced-config", {"event=pressed"}, {"pressed>core.runAdvancedConfig"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("config, released", "advanced-config", {"event=released"},
        {"released>core.runAdvancedConfig"})
        << unchanged << 0.0 << false << 0 << true << "";
    // For this name event=both gives one binding, on the release. The meaning of "both" depends on
    // the action: "play both" below binds the press alone and "simulate both" binds the two
    // signals.
    row("config, both", "advanced-config", {"event=both"}, {"released>core.runAdvancedConfig"})
        << unchanged << 0.0 << false << 0 << true << "";
    // Names are matched with their case. The capital letters send this one to the end of the
    // chain, which returns false and logs the name as it was written.
    row("config, other case", "Advanced-Config", none, {})
        << unchanged << 0.0 << false << 0 << false << unknownLine + "Advanced-Config";
    row("basic config", "basic-config", {"event=released"}, {"released>core.runBasicConfig"})
        << unchanged << 0.0 << false << 0 << true << "";
    // The target keeps the whole action name here, prefix included, while other families store the
    // part after the prefix.
    row("toggle item", "toggle-item:lamp", none, {"pressed>button.toggleItem"})
        << "toggle-item:lamp" << 0.0 << false << 0 << true << "";
    row("zpath auto", "zpath-generate-auto", none, {"pressed>core.autoZPath"})
        << unchanged << 0.0 << false << 0 << true << "";
    // A true result means that the family accepted the name, not that something was bound. This
    // unknown ending binds nothing and still returns true.
    row("zmap unknown", "zmap-generate-now", none, {})
        << unchanged << 0.0 << false << 0 << true << "";

    // The number after pressed-delay- becomes the hold time, and the binding moves from pressed to
    // delayedPressed. A held player-play also goes through a dispatcher, while the released and
    // both rows below reach the core slot directly.
    row("play held 500", "player-play", {"event=pressed-delay-500"},
        {"delayedPressed>dispatcher.dispatch"})
        << unchanged << 0.0 << false << 500 << true << "";
    // "x" is no number, so the hold stays 0 and the plain press is bound. The route is still the
    // dispatcher, so the form of the event text selects it and not a readable delay.
    row("play held unreadable", "player-play", {"event=pressed-delay-x"},
        {"pressed>dispatcher.dispatch"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("play released", "player-play", {"event=released"}, {"released>core.playerPlay"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("play both", "player-play", {"event=both"}, {"pressed>core.playerPlay"})
        << unchanged << 0.0 << false << 0 << true << "";
    // The press starts the simulation and the release stops it. Losing the second binding would
    // leave this key without a stop call.
    row("simulate both", "player-simulate-forward", {"event=both"},
        {"pressed>core.playerSimulateForward", "released>core.playerSimulateStop"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("skip repeats", "player-skip-part-b10", none, {"pressed>core.playerPrevPart10"})
        << unchanged << 0.0 << true << 0 << true << "";
    // The hold time accepts a hexadecimal prefix: 0x20 is 2 * 16 = 32. Unlike player-play, this
    // name stays on its core slot when held.
    row("play back held 0x20", "player-play-back", {"event=pressed-delay-0x20"},
        {"delayedPressed>core.playerPlayBack"})
        << unchanged << 0.0 << false << 32 << true << "";
    row("nc tie", "player-nc-tie", none, {"pressed>core.playerNcTie"})
        << unchanged << 0.0 << false << 0 << true << "";
    // The digit selects a corner slot, here playerNcCorner4. The digit 9 two rows below has no
    // slot, binds nothing and still returns true.
    row("nc tie 4", "player-nc-tie4", none, {"pressed>core.playerNcCorner4"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("nc tie confirm", "player-nc-tie-confirm", none, {"pressed>core.playerNcTieConfirm"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("nc tie 9", "player-nc-tie9", none, {}) << unchanged << 0.0 << false << 0 << true << "";
    row("player weblink", "player-weblink-open", none, {"pressed>dispatcher.dispatch"})
        << unchanged << 0.0 << false << 0 << true << "";
    // A doubled prefix is accepted and leads to the same slot as the plain play name.
    row("player player play", "player-player-play", none, {"pressed>core.playerPlay"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("mdi play pressed", "mdi-play", none, {"pressed>core.mdiPlay"})
        << unchanged << 0.0 << false << 0 << true << "-----MDI-PLAY------";

    // Axis number 3 stands for the a axis. One action makes two bindings, a start on the press and
    // a stop on the release, without any event attribute.
    row("jog a minus", "jog-3-minus", none,
        {"pressed>core.aminusJogStart", "released>core.aJogStop"})
        << unchanged << 0.0 << false << 0 << true << "";
    // Two axis and direction pairs make one diagonal jog: 0-minus and 1-plus give the xminusyplus
    // start slot. A single xyJogStop ends both axes.
    row("jog xy diagonal", "jog-0-minus-1-plus", none,
        {"pressed>core.xminusyplusJogStart", "released>core.xyJogStop"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("jog axis 9", "jog-9-plus", none, {}) << unchanged << 0.0 << false << 0 << true << "";
    // The target is cut to the variable's name and the number goes into switchState, which
    // handlerSetVariable is bound to use on the press. The number may be hexadecimal: 0x10 gives
    // 16.
    row("jog overspeed 0x10", "jog-overspeed-set:0x10", none,
        {"pressed>button.handlerSetVariable"})
        << "jog-overspeed" << 16.0 << false << 0 << true << "";
    row("jog overspeed 75", "jog-overspeed-set:75", none, {"pressed>button.handlerSetVariable"})
        << "jog-overspeed" << 75.0 << false << 0 << true << "";
    // The target is written even though "abc" is no number and nothing gets bound. In the next row
    // the ending is not "set:", and the target keeps its start value.
    row("jog overspeed abc", "jog-overspeed-set:abc", none, {})
        << "jog-overspeed" << 0.0 << false << 0 << true << "";
    row("jog overspeed max", "jog-overspeed-max", none, {})
        << unchanged << 0.0 << false << 0 << true << "Unknown action: jog-overspeed: \"max\"";
    row("jog step size", "jog-step-size-inc", none, {"pressed>core.jogStepSizeInc"})
        << unchanged << 0.0 << true << 0 << true << "";
    row("linear jog speed", "motion-linear-jogspeed-dec", none,
        {"pressed>core.motionLinearJogSpeedDec"})
        << unchanged << 0.0 << true << 0 << true << "";

    // The ending is cut from the target and selects the handler instead: -inc gives incHandler,
    // -dec gives decHandler. Auto repeat is on so that holding the key keeps stepping.
    row("feed speed inc", "motion-feed-speed-inc", none, {"pressed>button.incHandler"})
        << "motion-feed-speed" << 0.0 << true << 0 << true << "";
    row("rapid speed dec", "motion-rapid-speed-dec", none, {"pressed>button.decHandler"})
        << "motion-rapid-speed" << 0.0 << true << 0 << true << "";
    // The type attribute changes what the same name does. On a combo-numpad the full name becomes
    // the target, the key opens the numpad handler and auto repeat stays off.
    row("feed speed on numpad", "motion-feed-speed-value", {"type=combo-numpad"},
        {"pressed>button.numpadHandler"})
        << "motion-feed-speed-value" << 0.0 << false << 0 << true << "";
    // Without the numpad type nothing is bound, yet auto repeat is switched on. Repeat therefore
    // belongs to the name family here and does not prove a binding.
    row("feed speed elsewhere", "motion-feed-speed-value", none, {})
        << unchanged << 0.0 << true << 0 << true << "";
    // The prefix includes its last dash. Without it the name matches no family and reaches the end
    // of the chain.
    row("feed speed without dash", "motion-feed-speed", none, {})
        << unchanged << 0.0 << false << 0 << false << unknownLine + "motion-feed-speed";
    row("spindle overspeed restore", "spindle-overspeed-restore", none,
        {"pressed>core.spindleSpeedReset"})
        << unchanged << 0.0 << true << 0 << true << "";
    // This family leaves auto repeat off even for an inc name, while the spindle-overspeed- row
    // above turns it on even for restore.
    row("spindle speed inc", "spindle-speed-inc", none, {"pressed>core.spindleSpeedInc"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("override inc10", "motion-overspeed-inc10", none, {"pressed>core.motionOverSpeedInc10"})
        << unchanged << 0.0 << false << 0 << true << "";

    // The editor to toggle names.
    row("save", "save", none, {"pressed>core.editorSave"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("editor save", "editor-save", none, {"pressed>core.editorSave"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("editor arrow", "editor-arrow-up", none, {"pressed>core.editorArrowUp"})
        << unchanged << 0.0 << true << 0 << true << "";
    // An unknown editor name returns false and has its own message instead of the general unknown
    // action line.
    row("editor open", "editor-open", none, {})
        << unchanged << 0.0 << false << 0 << false << "Unknown Edtor Action:open";
    row("load macro", "load-macro:probe", none, {"pressed>button.actionHandler"})
        << "load-macro:probe" << 0.0 << false << 0 << true << "";
    row("fit released", "fit-to-view", {"event=released"}, {"released>core.fitToView"})
        << unchanged << 0.0 << false << 0 << true << "";
    // No panel called Tools exists in this row, so the press is bound to the button's own slot and
    // the target keeps the panel name. The "show panel" row near the end has the panel and
    // connects to it directly.
    row("show absent panel", "zelwidget-show:Tools", none, {"pressed>button.showZelWidget"})
        << "Tools" << 0.0 << false << 0 << true << "";
    row("toggle absent panel", "zelwidget-toggle:Tools", none, {"pressed>button.toggleZelWidget"})
        << "Tools" << 0.0 << false << 0 << true << "";
    row("manual cut 2", "manual-cut-2", none, {"pressed>core.manualCut2"})
        << unchanged << 0.0 << false << 0 << true << "";
    // 7 is a readable number without a slot, so nothing is bound. The rows with x and 0x2 fail
    // earlier, when the number is read, and log a code error.
    row("manual cut 7", "manual-cut-7", none, {})
        << unchanged << 0.0 << false << 0 << true << "";
    row("manual cut x", "manual-cut-x", none, {})
        << unchanged << 0.0 << false << 0 << true << "manual-cut:::code error:x";
    // Manual cut numbers are read in base 10, so 0x2 is an error and not 2. Hold times and the jog
    // overspeed value do accept the 0x form.
    row("manual cut decimal", "manual-cut-0x2", none, {})
        << unchanged << 0.0 << false << 0 << true << "manual-cut:::code error:0x2";
    row("3d custom", "3dview-custom:top", none, {"pressed>button.actionHandler"})
        << "3dview-custom:top" << 0.0 << false << 0 << true << "";
    row("3d iso", "3dview-iso", none, {"pressed>core.view3Diso"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("close app", "app-close", {"event=released"}, {"released>core.closeApp"})
        << unchanged << 0.0 << false << 0 << true << "";
    // A hold sends this action through a dispatcher with a delay of 1500. Without a hold, as in
    // the next row, it is bound straight to the core slot.
    row("servo on held", "servo-pid-on", {"event=pressed-delay-1500"},
        {"delayedPressed>dispatcher.dispatch"})
        << unchanged << 0.0 << false << 1500 << true << "";
    row("servo on", "servo-pid-on", none, {"pressed>core.slotServoON"})
        << unchanged << 0.0 << false << 0 << true << "";
    // A missing number attribute counts as 0, so the slot for PWM 0 is bound.
    row("pwm without number", "hw-pwm-inc", none, {"pressed>core.hwPWM0inc"})
        << unchanged << 0.0 << true << 0 << true << "";
    row("pwm 7", "hw-pwm-dec", {"number=7"}, {"pressed>core.hwPWM7dec"})
        << unchanged << 0.0 << true << 0 << true << "";
    // The rows around this one mark the range: 7 is bound, while 8 and -1 are logged and bind
    // nothing. Auto repeat is on even for the rejected numbers.
    row("pwm 8", "hw-pwm-inc", {"number=8"}, {})
        << unchanged << 0.0 << true << 0 << true << "Unknown PWM number:8";
    row("pwm -1", "hw-pwm-inc", {"number=-1"}, {})
        << unchanged << 0.0 << true << 0 << true << "Unknown PWM number:-1";
    // In base 10 the text 0x1 is unreadable and gives 0, so the key drives PWM 0 and not PWM 1,
    // without being rejected.
    row("pwm number is decimal", "hw-pwm-inc", {"number=0x1"}, {"pressed>core.hwPWM0inc"})
        << unchanged << 0.0 << true << 0 << true << "";
    // The attribute counts from 0 but the DAC slot names count from 1, so number=1 binds
    // hwDAC2dec. Number 2 is therefore already out of range in the next row.
    row("dac 1", "hw-dac-dec", {"number=1"}, {"pressed>core.hwDAC2dec"})
        << unchanged << 0.0 << true << 0 << true << "";
    row("dac 2", "hw-dac-inc", {"number=2"}, {})
        << unchanged << 0.0 << true << 0 << true << "Unknown DAC number:2";
    row("thc jog", "thc-jog-pos", none, {"pressed>core.thcJogPos", "released>core.thcJogStop"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("pierce array", "generate-pierce-array", none, {"released>core.generatePierceArray"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("show user", "show-widget-user", none, {"pressed>core.slotShowUser"})
        << unchanged << 0.0 << false << 0 << true << "";
    // With a page after the colon the binding moves from the core slot to the button's own
    // showUser, and the target carries "user:" plus the page.
    row("show user page", "show-widget-user:service", none, {"pressed>button.showUser"})
        << "user:service" << 0.0 << false << 0 << true << "";
    row("show work", "show-widget-work", none, {"pressed>core.slotShowWork"})
        << unchanged << 0.0 << false << 0 << true << "";
    // An unknown widget name returns false here, unlike the families that accept any ending. The
    // empty log text leaves the message unchecked.
    row("show help", "show-widget-help", none, {})
        << unchanged << 0.0 << false << 0 << false << "";
    row("toggle user", "toggle-widget-user2", none, {"pressed>button.toggleUser"})
        << "user2" << 0.0 << false << 0 << true << "";
    row("toggle widget other", "toggle-widget-log", none, {})
        << unchanged << 0.0 << false << 0 << false << "";
    row("toggle coolant", "toggle-this-coolant", none, {"pressed>core.toggleButtonFlood"})
        << unchanged << 0.0 << false << 0 << true << "";
    // This mode is known but binds nothing, so it returns true. An unknown mode, as in the laser
    // row, returns false and logs its own error.
    row("toggle cv mode", "toggle-this-cv-mode", none, {})
        << unchanged << 0.0 << false << 0 << true << "";
    row("toggle laser", "toggle-this-laser", none, {})
        << unchanged << 0.0 << false << 0 << false << "Error: Unknown mode for toggle-this:laser";
    // The event attribute asks for pressed, but this action is bound to the release regardless.
    row("measure surface", "measure-surface", {"event=pressed"}, {"released>core.measureSurface"})
        << unchanged << 0.0 << false << 0 << true << "";
    row("unknown", "cnc-nothing", none, {})
        << unchanged << 0.0 << false << 0 << false << unknownLine + "cnc-nothing";

    // A panel "Tools" that exists when the button is bound.
    QTest::newRow("show panel") << "zelwidget-show:Tools" << none << true << true
                                << QStringList{"pressed>panel.showX"} << unchanged << 0.0 << false
                                << 0 << true << "";
    // The x- prefix stays in the target as "x-Tools", and the press goes to the button's slot.
    QTest::newRow("show x-panel") << "x-zelwidget-show:Tools" << none << false << false
                                  << QStringList{"pressed>button.showZelWidget"} << "x-Tools" << 0.0
                                  << false << 0 << true << "";
    QTest::newRow("hide panel") << "zelwidget-hide:Tools" << none << false << true
                                << QStringList{"pressed>panel.hideX"} << unchanged << 0.0 << false
                                << 0 << true << "";
    // Toggle writes the target as well as connecting to the panel, whereas show and hide leave the
    // target alone when the panel exists.
    QTest::newRow("toggle panel") << "zelwidget-toggle:Tools" << none << false << true
                                  << QStringList{"pressed>panel.toggleShow"} << "Tools" << 0.0
                                  << false << 0 << true << "";
}

// Builds one button for the row, parses the action once and compares every effect. The checks stop
// at the first mismatch, so a wrong result hides later differences of the same row.
void TstKSvgButtonParseAction::bindings()
{
    QFETCH(QString, action);
    QFETCH(QStringList, attributes);
    QFETCH(bool, indicatorClass);
    QFETCH(bool, withPanel);
    QFETCH(QStringList, binds);
    QFETCH(QString, target);
    QFETCH(double, setValue);
    QFETCH(bool, repeat);
    QFETCH(int, hold);
    QFETCH(bool, result);
    QFETCH(QString, logged);

    // Locals are destroyed in reverse order. With the fixture first and the parent widget after
    // the panel and the item, the button goes away while the core, panel and item still exist.
    PanelFixture f;
    std::unique_ptr<NamedPanel> panel;
    if (withPanel)
        panel = std::make_unique<NamedPanel>(QStringLiteral("Tools"));
    KXmlItem item = itemWith(QStringList{"name=key", "action=" + action} + attributes);
    QWidget parent;
    KSvgButton *button =
        indicatorClass ? new KXButton(&parent, &item) : new KSvgButton(&parent, &item);
    // "-" is a marker that no row's action writes, so an untouched target can be told from one set
    // to an empty text.
    button->target = QStringLiteral("-");
    button->switchState = 0;
    QVector<KSvgButton::ActionBinding> record;
    button->recordActionBindings(&record);
    // The dispatchers are counted as a difference, so those already on the core do not matter.
    const int dispatchersBefore = f.cnc->hotDispatchers.size();

    // The capture starts after the button is built, to keep lines logged by its construction out
    // of the checks.
    LogCapture log;
    QCOMPARE(button->parseAction(action, &item), result);
    QCOMPARE(describeBindings(record, f.cnc.get(), button, panel.get()), binds);
    // A logged failure to bind fails the row even if the record and the result look right.
    QVERIFY2(!log.contains("cannot bind"), qPrintable(action));
    QCOMPARE(button->target, target);
    QCOMPARE(button->switchState, setValue);
    QCOMPARE(button->autoRepeat(), repeat);
    QCOMPARE(button->delayPressEvent(), hold);
    if (!logged.isEmpty())
        QVERIFY2(log.contains(logged), qPrintable(logged));
    // A dispatcher is made for exactly the bindings that name one.
    QCOMPARE(f.cnc->hotDispatchers.size() - dispatchersBefore,
             int(binds.filter(QStringLiteral(">dispatcher.")).size()));
    // The panel should know its indicator key only when that key is a KXButton. The cast gives
    // QCOMPARE two operands of the same type.
    if (withPanel && indicatorClass)
        QCOMPARE(panel->indicatorButton, static_cast<KDisplayBase *>(button));
}

// Checks the link back from the panel: showing or hiding it must change the value of the key
// registered as its indicator, whichever key was pressed.
void TstKSvgButtonParseAction::panelIndicatorFollowsThePanel()
{
    PanelFixture f;
    // The panel has to exist before the two parses, or the buttons would bind their own slots as
    // in the absent panel rows.
    NamedPanel tools(QStringLiteral("Tools"));
    KXmlItem showItem = itemWith({"name=show", "action=zelwidget-show:Tools"});
    KXmlItem hideItem = itemWith({"name=hide", "action=zelwidget-hide:Tools"});
    QWidget parent;
    auto *lamp = new KXButton(&parent, &showItem);
    auto *hider = new KSvgButton(&parent, &hideItem);
    QVERIFY(lamp->parseAction(QStringLiteral("zelwidget-show:Tools"), &showItem));
    QVERIFY(hider->parseAction(QStringLiteral("zelwidget-hide:Tools"), &hideItem));
    // This runs after both parses, so it also shows that the plain hide key does not replace the
    // lamp as indicator.
    QCOMPARE(tools.indicatorButton, static_cast<KDisplayBase *>(lamp));

    emit static_cast<QAbstractButton *>(lamp)->pressed();
    QCOMPARE(lamp->value, 1.0);
    // The press comes from the other key, so the lamp can fall back to 0 only by way of the panel.
    emit static_cast<QAbstractButton *>(hider)->pressed();
    QCOMPARE(lamp->value, 0.0);
}

void TstKSvgButtonParseAction::secondParseBindsOnce()
{
    PanelFixture f;
    KXmlItem item = itemWith({"name=stop", "action=player-stop"});
    QWidget parent;
    auto *button = new ParseProbeButton(&parent, &item);
    QVector<KSvgButton::ActionBinding> record;
    button->recordActionBindings(&record);
    // The button may have receivers on pressed() before the parse, so the final check uses the
    // difference.
    const int before = button->connections(SIGNAL(pressed()));
    QVERIFY(button->parseAction(QStringLiteral("player-stop"), &item));
    QVERIFY(button->parseAction(QStringLiteral("player-stop"), &item));
    // The second parse finds the binding made: one live connection, so one press runs the
    // slot once.
    QCOMPARE(describeBindings(record, f.cnc.get(), button, nullptr),
             QStringList({"pressed>core.playerStop"}));
    QCOMPARE(button->connections(SIGNAL(pressed())) - before, 1);
}

// The Q_OBJECT class is defined in a source file, so its moc output is included after it.
ZEL_TEST(TstKSvgButtonParseAction)
#include "tst_ksvgbutton_parseaction.moc"
