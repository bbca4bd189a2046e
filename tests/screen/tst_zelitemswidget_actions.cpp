/*
 * Checks how ZelItemsWidget::parseAction() binds a screen button to its action, by counting a
 * button's signal connections before the call, removing the expected ones afterwards and requiring
 * the old counts back. Two data tables drive most of the coverage: one for actions whose whole
 * name is fixed, one for actions that carry an argument, a suffix or extra attributes. Further
 * tests press real buttons or let a panel fill itself from screen items, to check order, delays,
 * hiding and deletion. Each test builds its own PanelFixture, whose core object receives many of
 * the connections, and builds it before the panel and buttons that use it.
 */
#include "panelcore.h"

#include <machine/khotdispatcher.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>
#include <screen/zelitemswidget.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QBoxLayout>
#include <QSignalSpy>
#include <QtTest>

namespace
{

using panels::itemWith;
using panels::NamedPanel;
using panels::Panel;

// A skinned button that tells how many connections each of its signals has.
class ProbeButton : public KSvgButton
{
public:
    // Passes the panel and the screen item straight on, so the probe is bound and drawn by the
    // same base class code as a KSvgButton that the panel fill makes.
    ProbeButton(QWidget *parent, KXmlItem *item) : KSvgButton(parent, item) {}
    // QObject::receivers() is protected, so a subclass is needed to reach it. It expects the
    // string made by SIGNAL() and counts every connection of that signal, including those the
    // button makes to itself and those of a QSignalSpy. Tests therefore compare with a count taken
    // earlier, and take their counts before they create spies.
    int count(const char *signal) const { return receivers(signal); }
};

// The signals an action can be bound to in these tests. The vocabulary test indexes this array in
// step with its array of three earlier counts, so a fourth signal here means enlarging that array
// and its loops too.
const char *const Signals[] = {SIGNAL(pressed()), SIGNAL(released()), SIGNAL(delayedPressed())};

// Turns the one-letter code of an expected connection into the signal string that disconnect()
// takes. Only "p" and "r" are compared; whatever else stands there, "d" included, counts as
// delayedPressed(), so a mistyped code shows up as a missing connection and not as an unknown
// code.
QByteArray signalOf(const QString &code)
{
    if (code == QLatin1String("p"))
        return SIGNAL(pressed());
    if (code == QLatin1String("r"))
        return SIGNAL(released());
    return SIGNAL(delayedPressed());
}

// Takes away every expected connection ("p:slot", "r:slot", "d:slot" for pressed(),
// released() and delayedPressed() to the core object's slot, "p:@slot" to the button's own,
// "p:#slot" to the newest dispatcher's); false when one is missing.
bool takeConnections(QObject *button, ZelCNC *core, const QStringList &binds)
{
    // The check works by removal: disconnect() returns true only if it broke something, so a true
    // result proves that the connection existed. The button is changed by this, so callers count
    // what is left afterwards. Removal stops at the first missing entry, and the ones after it
    // stay connected.
    for (const QString &bind : binds) {
        // Only the first colon separates code and slot. For "p:#dispatch" the code is "p" and the
        // rest is "#dispatch"; the mark then selects the last entry of hotDispatchers and is cut
        // off, which leaves "dispatch" and the method string "1dispatch()".
        const QString code = bind.section(QLatin1Char(':'), 0, 0);
        QString slot = bind.section(QLatin1Char(':'), 1);
        QObject *receiver = core;
        // Without a mark the slot belongs to the core object. With "#" and no dispatcher in the
        // list the receiver becomes null, which is handled below as a missing connection.
        if (slot.startsWith(QLatin1Char('@')))
            receiver = button;
        else if (slot.startsWith(QLatin1Char('#')))
            receiver = core->hotDispatchers.isEmpty() ? nullptr : core->hotDispatchers.last();
        // Marked slots are exactly those whose receiver is no longer the core object, null
        // included, so this comparison decides whether there is a first character to drop.
        if (receiver != core)
            slot.remove(0, 1);
        // SLOT() is a macro that works on literal text, so a name known only at run time has to be
        // put together by hand: the digit 1 is the code SLOT() puts before a method name. The
        // empty brackets mean that the tables can name only slots without parameters.
        const QByteArray method = "1" + slot.toLatin1() + "()";
        // The null test has to come first. For disconnect() a null receiver means any receiver,
        // and it does not accept that together with a method name.
        if (!receiver ||
            !QObject::disconnect(button, signalOf(code).constData(), receiver, method.constData())) {
            // The bind is printed because the caller only sees false; a table row can hold two
            // binds, and this line tells which one was not there.
            qWarning() << "missing connection" << bind;
            return false;
        }
    }
    return true;
}

// One total over the three signals, for tests that need to know only that nothing was added or
// left behind. A connection that moved from one signal to another would leave the total unchanged,
// so the signal itself is checked through the codes given to takeConnections().
int connectionCount(ProbeButton *button)
{
    int n = 0;
    for (const char *signal : Signals)
        n += button->count(signal);
    return n;
}

} // namespace

// The binding of screen buttons to their actions: the fixed vocabulary, the procedure's entry,
// signal rules, default images and finishing step, and the buttons of the panel fill.
class TstZelItemsWidgetActions : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds these slots through the meta-object and runs them in the order of declaration.
    // A slot named like a test plus "_data" is no test itself: it runs first and fills the table,
    // and the test is then called once for each row.
    void vocabulary_data();
    void vocabulary();
    void refusedActions_data();
    void refusedActions();
    void emptyImageAndAction();
    void imageNormalAndTitleTakeNoDefault();
    void mdiMarkerOnlyWithThePress();
    void delayedPress();
    void runStateLists_data();
    void runStateLists();
    void accelerationWithoutImageIsLogged();
    void emptyImageLineInTheLateGroups_data();
    void emptyImageLineInTheLateGroups();
    void refreshRunsInOrder();
    void failedBindingIsLogged();
    void buttonGroupBuildsOneButtonPerAction();
    void refusedButtonIsDeleted();
    void heldJogStopsOnceWhenHidden_data();
    void heldJogStopsOnceWhenHidden();
    void argumentFamilies_data();
    void argumentFamilies();
    void comboNumpadKeepsItsLook_data();
    void comboNumpadKeepsItsLook();
    void toggleButtonForgetsTheSwitch();
    void boardNameNumber();
    void zelwidgetPartsOnRelease();
    void panelIndicator();
    void vmVariableHeldAndReleased();
    void valueItemImages();
    void stretchAndFake();
    void dispatcherRunsTheActionOnce();
};

// Rows for actions that are known by their name alone. To add an action, add a row; the test body
// needs no change.
void TstZelItemsWidgetActions::vocabulary_data()
{
    // The column names and types are a contract with the QFETCH lines of the test: a different
    // name or type there makes the fetch fail at run time, not at compile time.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QStringList>("binds");
    QTest::addColumn<QString>("skin");
    QTest::addColumn<bool>("repeat");

    // action, event, image given, connections, skin afterwards ("" unchanged), auto-repeat.
    struct Row {
        const char *action;
        // The event attribute of the item. With "" the item still gets an "event=" entry, only
        // with an empty value, and the rows then mostly expect the press.
        const char *event;
        const char *image;
        // Space-separated connections in the code:slot form. Their order has no meaning here,
        // since they are removed one by one; the order of calls is checked in
        // refreshRunsInOrder(). An empty string says that the action is accepted but must leave
        // the button unconnected.
        const char *binds;
        // Compared as the end of the button's skin name, so a row does not depend on what comes
        // before it. An empty string is the stronger demand: the skin must be exactly what it was
        // before the call.
        const char *skin;
        bool repeat;
    };
    // Rows that look alike differ on purpose. "both" connects the release as well for the two
    // simulate actions, while player-play with "both" still gets only the press.
    // "pressed-delay-abc" holds no number, so the action stays on pressed() with no delay. Jog
    // rows pair a start on the press with a stop on the release and have no auto-repeat, whereas
    // stepping actions such as jog-step-size-inc repeat while held.
    static const Row rows[] = {
        // Updates, configuration and board tools.
        {"advanced-config", "", "", "p:runAdvancedConfig", "advanced-config", false},
        {"advanced-config", "released", "", "r:runAdvancedConfig", "advanced-config", false},
        {"bootloader-firmware-update", "", "", "p:askUpdateKFirmware", "", false},
        {"ethercat-driver-restart", "", "", "p:askECATRestart", "", false},
        {"ethercat-driver-enable", "", "", "p:askECATEnable", "", false},
        {"update-cnc-software", "", "", "p:askUpdateSoftware", "", false},
        {"update-cnc-divider-cutcharts", "", "", "p:askUpdateDivider", "", false},
        {"update-cnc-software-offline", "", "", "p:askUpdateSoftwareOffline", "", false},
        {"update-cnc-profile", "", "", "p:askUpdateProfile", "", false},
        {"cnc-gui-dimension-toggle", "", "", "p:askGUIDimensionToggle", "", false},
        {"basic-config", "pressed", "", "p:runBasicConfig", "basic-config", false},
        // Height map and Z path.
        {"zmap-generate", "", "", "p:generateZMap", "", false},
        {"zmap-apply", "", "", "p:applyZMap", "", false},
        {"zmap-open", "", "", "p:loadZMap", "", false},
        {"zmap-save", "", "", "p:saveZMap", "", false},
        {"zmap-generate-now", "", "", "", "", false},
        {"zpath-generate-auto", "", "", "p:autoZPath", "", false},
        {"zpath-generate", "", "", "p:generateZPath", "", false},
        {"zpath-apply", "", "", "p:applyZPath", "", false},
        {"generate-z-map", "", "", "p:generateZMap", "", false},
        {"apply-z-map", "", "", "p:applyZMap", "", false},
        {"laser-marker-zmap-apply", "", "", "p:applyZMap", "", false},
        {"laser-marker-test000", "", "", "p:laserMarkingTest", "", false},
        // Job player.
        {"player-play", "", "", "p:playerPlay", "player-play", false},
        {"player-play", "released", "", "r:playerPlay", "player-play", false},
        {"player-play", "both", "", "p:playerPlay", "player-play", false},
        {"player-reset-and-play", "", "", "p:playerResetAndPlay", "", false},
        {"player-play-confirm", "", "skin-x", "p:playerPlayConfirm", "", false},
        {"player-simulate-forward", "", "", "p:playerSimulateForward", "", false},
        {"player-simulate-forward", "both", "", "p:playerSimulateForward r:playerSimulateStop", "",
         false},
        {"player-simulate-backward", "", "", "p:playerSimulateBackward", "", false},
        {"player-simulate-backward", "both", "", "p:playerSimulateBackward r:playerSimulateStop",
         "", false},
        {"player-simulate-stop", "", "", "p:playerSimulateStop", "", false},
        {"player-play-edge", "", "", "p:playerPlayEdge", "player-play", false},
        {"player-jump1", "", "", "p:playerFindFirstPart", "", false},
        {"player-play-edge-confirm", "released", "", "r:confirmPlayEdge", "", false},
        {"player-alarm", "", "", "p:playerAlarm", "", false},
        {"player-pause", "", "", "p:playerPause", "", false},
        {"player-pause", "released", "", "r:playerPause", "", false},
        {"player-stop", "", "", "p:playerStop", "player-stop", false},
        {"player-skip-forward", "", "", "p:playerSkipForward", "", true},
        {"player-skip-part-f", "", "", "p:playerNextPart", "", true},
        {"player-skip-part-b", "", "", "p:playerPrevPart", "", true},
        {"player-skip-part-f10", "", "", "p:playerNextPart10", "", true},
        {"player-skip-part-b10", "", "", "p:playerPrevPart10", "", true},
        {"player-skip-forward10", "", "", "p:playerSkipForward10", "", true},
        {"player-skip-backward", "", "", "p:playerSkipBackward", "", true},
        {"player-skip-backward10", "", "", "p:playerSkipBackward10", "", true},
        {"player-nc-reset", "", "", "p:playerNcReset", "player-nc-reset", false},
        {"player-nc-reset-confirm", "", "", "p:playerNcResetConfirm", "player-nc-reset", false},
        {"player-back-to-path", "", "", "p:playerBackToPath", "player-back-to-path", false},
        {"player-back-to-path-confirm", "", "", "p:playerBackToPathConfirm",
         "player-back-to-path-confirm", false},
        {"player-play-back", "", "", "p:playerPlayBack", "player-play-back", false},
        {"player-play-back", "pressed-delay-abc", "", "p:playerPlayBack", "player-play-back",
         false},
        {"player-nc-tie-confirm", "", "", "p:playerNcTieConfirm", "", false},
        {"player-play-step", "", "", "p:playerStep", "player-step", false},
        {"player-play-step-backward", "", "", "p:playerStepBack", "player-step_back", false},
        {"player-mdi-play", "", "", "p:mdiPlay", "", false},
        {"player-player-stop", "", "", "p:playerStop", "player-stop", false},
        // MDI.
        {"mdi-play", "", "", "p:mdiPlay", "", false},
        {"mdi-play", "released", "", "r:mdiPlay", "", false},
        {"mdi-open", "", "", "p:mdiPlay2", "", false},
        {"mdi-save-list-now", "", "", "p:mdiSaveList", "", false},
        // Jogging.
        {"jog-0-plus", "", "", "p:xplusJogStart r:xJogStop", "", false},
        {"jog-0-minus", "", "", "p:xminusJogStart r:xJogStop", "", false},
        {"jog-0-plus-1-minus", "", "", "p:xplusyminusJogStart r:xyJogStop", "", false},
        {"jog-0-plus-1-plus", "", "", "p:xyplusJogStart r:xyJogStop", "", false},
        {"jog-0-minus-1-minus", "", "", "p:xyminusJogStart r:xyJogStop", "", false},
        {"jog-0-minus-1-plus", "", "", "p:xminusyplusJogStart r:xyJogStop", "", false},
        {"jog-1-plus", "", "", "p:yplusJogStart r:yJogStop", "", false},
        {"jog-1-minus", "", "", "p:yminusJogStart r:yJogStop", "", false},
        {"jog-2-plus", "", "", "p:zplusJogStart r:zJogStop", "", false},
        {"jog-2-minus", "", "", "p:zminusJogStart r:zJogStop", "", false},
        {"jog-3-plus", "", "", "p:aplusJogStart r:aJogStop", "", false},
        {"jog-3-minus", "", "", "p:aminusJogStart r:aJogStop", "", false},
        {"jog-4-plus", "", "", "p:bplusJogStart r:bJogStop", "", false},
        {"jog-4-minus", "", "", "p:bminusJogStart r:bJogStop", "", false},
        {"jog-5-plus", "", "", "p:cplusJogStart r:cJogStop", "", false},
        {"jog-5-minus", "", "", "p:cminusJogStart r:cJogStop", "", false},
        {"jog-6-plus", "", "", "p:uplusJogStart r:uJogStop", "", false},
        {"jog-6-minus", "", "", "p:uminusJogStart r:uJogStop", "", false},
        {"jog-7-plus", "", "", "p:vplusJogStart r:vJogStop", "", false},
        {"jog-7-minus", "", "", "p:vminusJogStart r:vJogStop", "", false},
        {"jog-9-plus", "", "", "", "", false},
        {"jog-overspeed-dec", "", "", "p:jogOverSpeedDec", "player-play-back", true},
        {"jog-overspeed-inc", "", "", "p:jogOverSpeedInc", "player-play", true},
        {"jog-step-float-dec", "", "", "p:jogStepFloatDec", "player-play-back", true},
        {"jog-step-float-inc", "", "", "p:jogStepFloatInc", "player-play", true},
        {"jog-step-size-dec", "", "", "p:jogStepSizeDec", "", true},
        {"jog-step-size-inc", "", "", "p:jogStepSizeInc", "", true},
        {"mode-jog-unlimited", "", "", "p:setJogModeUnlimited", "", false},
        {"mode-jog-unlimited-shift", "", "", "p:setJogModeUnlimitedShift", "", false},
        {"mode-jog-unlimited-ctrl", "", "", "p:setJogModeUnlimitedCtrl", "", false},
        // Speeds and overrides.
        {"motion-linear-acceleration-dec", "", "", "p:motionLinearAccelerationDec",
         "player-play-back", true},
        {"motion-linear-acceleration-inc", "", "", "p:motionLinearAccelerationInc", "player-play",
         true},
        {"motion-linear-acceleration-x", "", "", "", "", true},
        {"motion-linear-jog-speed-dec", "", "", "p:motionLinearJogSpeedDec", "player-play-back",
         true},
        {"motion-linear-jogspeed-dec", "", "", "p:motionLinearJogSpeedDec", "player-play-back",
         true},
        {"motion-linear-jog-speed-inc", "", "", "p:motionLinearJogSpeedInc", "player-play", true},
        {"motion-linear-jogspeed-inc", "", "", "p:motionLinearJogSpeedInc", "player-play", true},
        {"motion-overspeed-dec", "", "", "p:motionOverSpeedDec", "player-play-back", true},
        {"motion-overspeed-inc", "", "", "p:motionOverSpeedInc", "player-play", true},
        {"motion-overspeed-inc10", "", "", "p:motionOverSpeedInc10", "", false},
        {"motion-overspeed-dec10", "", "", "p:motionOverSpeedDec10", "", false},
        {"motion-overspeed-restore", "", "", "p:motionOverSpeedReset", "", true},
        {"motion-overspeed-x", "", "", "", "", false},
        {"spindle-speed-dec", "", "", "p:spindleSpeedDec", "", false},
        {"spindle-speed-inc", "", "", "p:spindleSpeedInc", "", false},
        {"spindle-speed-restore", "", "", "p:spindleSpeedReset", "", true},
        {"spindle-overspeed-dec", "", "", "p:spindleOverspeedDec", "player-play-back", true},
        {"spindle-overspeed-inc", "", "", "p:spindleOverspeedInc", "player-play", true},
        {"spindle-overspeed-restore", "", "", "p:spindleSpeedReset", "", true},
        // Torch height control.
        {"thc-arc-voltage-ref-inc", "", "", "p:thcArcVoltageInc", "player-play", true},
        {"thc-arc-voltage-ref-dec", "", "", "p:thcArcVoltageDec", "player-play-back", true},
        {"thc-jog-speed-dec", "", "", "p:thcJogSpeedDec", "player-play-back", true},
        {"thc-jog-speed-inc", "", "", "p:thcJogSpeedInc", "player-play", true},
        {"thc-jog-pos", "", "", "p:thcJogPos r:thcJogStop", "arrow-z+", false},
        {"thc-jog-neg", "", "", "p:thcJogNeg r:thcJogStop", "arrow-z-", false},
        {"dev-thc-jog-pos", "", "", "p:devThcJogPos r:devThcJogStop", "arrow-z+", false},
        {"dev-thc-jog-neg", "", "", "p:devThcJogNeg r:devThcJogStop", "arrow-z-", false},
        {"generate-pierce-array", "", "", "r:generatePierceArray", "", false},
        // Cutting and display modes.
        {"mode-cutting-ignore", "", "", "r:modeCuttingIgnore", "button-cutting-ignore", false},
        {"xyz-mode-cutting-toggle", "", "", "r:modeCuttingToggle", "", false},
        {"mode-cutting-accept", "", "", "r:modeCuttingAccept", "button-cutting-accept", false},
        {"mode-show-ruler", "", "", "p:modeShowRuler", "", false},
        {"mode-show-dimension", "", "", "p:modeShowDimension", "", false},
        {"mode-show-workarea", "", "", "p:modeShowWorkArea", "", false},
        // G-code editor.
        {"editor-arrow-up", "", "", "p:editorArrowUp", "arrow-up", true},
        {"editor-arrow-down", "", "", "p:editorArrowDown", "arrow-down", true},
        {"editor-ncline-edit", "", "", "p:editorLineEdit", "_edit", false},
        {"editor-ncline-insert", "", "", "p:editorLineInsert", "_insert", false},
        {"editor-ncline-remove", "", "", "p:editorLineRemove", "edit-cut", false},
        {"editor-font-inc", "", "", "p:editorFontInc", "edit/ABC-big", false},
        {"editor-font-dec", "", "", "p:editorFontDec", "edit/ABC-small", false},
        {"editor-numbers-toggle", "", "", "p:editorNumbersToggle", "edit/123", false},
        {"editor-save", "", "", "p:editorSave", "_save", false},
        {"editor-new", "", "", "p:editorNew", "_save", false},
        {"editor-selection-begin", "", "", "p:editorSelectionBegin", "", false},
        {"editor-selection-end", "", "", "p:editorSelectionEnd", "", false},
        {"editor-selection-remove", "", "", "p:editorSelectionRemove", "", false},
        {"editor-selection-insert", "", "", "p:editorSelectionInsert", "", false},
        // Files and jobs.
        {"save-as", "", "", "p:saveAs", "_save_as", false},
        {"save", "", "", "p:editorSave", "_save", false},
        {"open", "", "", "p:openFile", "_open", false},
        {"file-open", "", "", "p:openFile", "_open", false},
        {"open-convert", "", "", "p:openFileConvert", "", false},
        {"file-close", "", "", "p:closeFile", "", false},
        {"close-file", "", "", "p:closeFile", "", false},
        {"dxf-import", "", "", "p:openDxfFile", "dxf-import", false},
        {"dxf2-import", "", "", "p:openProjectFile", "", false},
        {"cad3d-open", "", "", "p:openCad3d", "", false},
        {"image-import", "", "", "p:openImageFile", "open-image", false},
        {"file-refresh", "", "", "p:refreshJob", "", false},
        {"file-refresh-now", "", "", "p:refreshJob", "", false},
        {"file-refresh-n-reset", "", "", "p:refreshJobNReset p:refreshJob", "", false},
        {"search-nc-position", "", "", "p:openSearchNCPosition", "", false},
        {"row-n-column", "", "", "p:openRowAndColumn", "", false},
        {"dialog-rotate", "", "", "p:openFlipDialog", "", false},
        {"rotate-nc-last", "", "", "p:rotateNcLast", "", false},
        {"run-from-here", "", "", "p:runFromHere", "", false},
        {"show-simple-edit", "", "", "p:showSimpleEdit", "", false},
        {"show-simple2-edit", "", "", "p:showSimple2Edit", "", false},
        // Views and pages.
        {"zoom-in", "", "", "p:viewZoomIn", "zoom-in", true},
        {"zoom-out", "", "", "p:viewZoomOut", "zoom-out", true},
        {"fit-to-view", "", "", "p:fitToView", "fit-to-view", false},
        {"fit-to-view", "released", "", "r:fitToView", "fit-to-view", false},
        {"3dview-xy", "", "", "p:view3Dxy", "3dview-xy", false},
        {"3dview-xz", "", "", "p:view3Dxz", "3dview-xz", false},
        {"3dview-yz", "", "", "p:view3Dyz", "3dview-yz", false},
        {"3dview-iso", "", "", "p:view3Diso", "3dview-iso", false},
        {"3dview-top", "", "", "", "", false},
        {"show-widget-centring", "", "", "p:showCentringView", "", false},
        {"show-widget-rotation", "", "", "p:showRotationView", "", false},
        {"show-widget-sawcutting", "", "", "p:showSawCuttingView", "", false},
        {"show-widget-diagnose", "", "", "p:slotShowDiagnose", "", false},
        {"show-widget-config", "", "", "p:slotShowCfg", "", false},
        {"show-widget-edit", "", "", "p:slotShowEdit", "", false},
        {"show-widget-lib", "", "", "p:slotShowLib", "", false},
        {"show-widget-tools", "", "", "p:slotShowTools", "", false},
        {"show-widget-log", "", "", "p:slotShowLog", "", false},
        {"show-widget-report", "", "", "p:slotShowReport", "", false},
        {"show-widget-support", "", "", "p:slotShowSupport", "", false},
        {"show-widget-user", "", "", "p:slotShowUser", "", false},
        {"show-widget-work", "", "", "p:slotShowWork", "", false},
        {"toggle-widget-centring", "", "", "p:toggleCentringView", "", false},
        {"toggle-widget-rotation", "", "", "p:toggleRotationView", "", false},
        {"toggle-widget-sawcutting", "", "", "p:toggleSawCuttingView", "", false},
        // Measuring, pendant, entry and test slots.
        {"measure-tool-length", "", "", "r:measureToolLength", "", false},
        {"pendant-widget-open", "", "", "r:showPendant", "", false},
        {"measure-surface", "", "", "r:measureSurface", "", false},
        {"show-inputbox", "", "", "p:showInputBox", "", false},
        {"toggle-virtual-keyboard", "", "", "", "", false},
        {"toggle-virtual-keyboard", "", "keyboard", "p:toggleVKeyboard", "keyboard", false},
        {"calibration-adc0", "", "", "p:calibrationADC0", "", false},
        {"calibration-adc1", "", "", "p:calibrationADC1", "", false},
        // Cut charts and the log.
        {"cnc-cutchart-save", "", "", "p:cutchartSave", "", false},
        {"cnc-cutchart-load", "", "", "p:cutchartLoad", "", false},
        {"cnc-cutchart-delete", "", "", "p:cutchartDelete", "", false},
        {"cutchart-json-save", "", "", "p:jsonCutchartSave", "", false},
        {"cutchart-json-save-current", "", "", "p:jsonCutchartSaveCurrent", "", false},
        {"cnc-log-clear", "", "", "p:logClear", "", false},
        // Application.
        {"close-application", "", "", "p:closeApp", "close-application", false},
        {"close-app", "", "", "p:closeApp", "close-app", false},
        {"app-close", "released", "", "r:closeApp", "app-close", false},
        {"cnc-config-save", "", "", "p:saveXml", "cnc-config-save", false},
        {"cnc-tools-config-save", "", "", "p:saveXmlTConfig", "cnc-tools-config-save", false},
        {"application-close", "", "", "p:closeAppConfirmed", "", false},
        {"application-minimize", "", "", "r:appMinimize", "", false},
        {"application-other", "", "", "", "", false},
        // A given image is the skin in place of the default.
        {"player-stop", "", "stop-red", "p:playerStop", "stop-red", false},
    };
    // Values are streamed in the order in which the columns were added; swapping two of the same
    // type would compile and test the wrong thing.
    for (const Row &row : rows) {
        // The row name joins action, event and image, because one action can occur several times
        // with a different event or image. Empty parts at the end leave blanks that trimmed()
        // removes: "player-play" with neither becomes plain "player-play", and with "released" it
        // becomes "player-play released".
        const QString name = QStringLiteral("%1 %2 %3").arg(row.action, row.event, row.image);
        // Skipping empty parts matters for rows without connections. Splitting "" would otherwise
        // give a list with one empty entry, which takeConnections() would look for and report as
        // missing.
        QTest::newRow(qPrintable(name.trimmed()))
            << row.action << row.event << row.image
            << QString(row.binds).split(QLatin1Char(' '), Qt::SkipEmptyParts) << row.skin
            << row.repeat;
    }
}

// Runs one table row through parseAction() and checks the result from both sides: the listed
// connections must exist, and once they are gone the counts must be the old ones, so an unlisted
// extra connection fails as well.
void TstZelItemsWidgetActions::vocabulary()
{
    QFETCH(QString, action);
    QFETCH(QString, event);
    QFETCH(QString, image);
    QFETCH(QStringList, binds);
    QFETCH(QString, skin);
    QFETCH(bool, repeat);

    // Declared before the panel so that it is destroyed after it: the core object is still alive
    // while the panel and its buttons are taken down.
    PanelFixture f;
    Panel panel;
    // The action is given twice, in the item, which the button reads when it is made, and as an
    // argument of parseAction(). Both have to be the same string for the test to match what a
    // screen item does.
    KXmlItem item = itemWith({"name=b", "action=" + action, "event=" + event});
    auto *button = new ProbeButton(&panel, &item);
    // The button may connect its own signals while it is made, so the counts start from whatever
    // is there now and not from zero.
    int before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = button->count(Signals[i]);
    // Read before the call, because rows with an empty skin column demand that the binding leaves
    // it alone.
    const QString initialSkin = button->getSkin();

    // Started only after the button exists, so the checks below look at messages from the binding
    // and not from the construction.
    LogCapture log;
    QVERIFY(panel.parseAction(button, &item, action, image, panel.boxLayout));
    // A true result alone does not prove a connection: parseAction() also returns true when the
    // connection could not be made and only logs it, as failedBindingIsLogged() shows.
    QVERIFY(!log.contains("cannot bind"));
    // Has to run before the counts are compared. For jog-0-plus, pressed() and released() each
    // stand one above their earlier count at this point, and removing xplusJogStart and xJogStop
    // brings both back.
    QVERIFY(takeConnections(button, f.cnc.get(), binds));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(button->count(Signals[i]), before[i]);
    QCOMPARE(button->autoRepeat(), repeat);
    if (skin.isEmpty())
        QCOMPARE(button->getSkin(), initialSkin);
    else
        QVERIFY2(button->getSkin().endsWith(skin), qPrintable(button->getSkin()));
    // Guards against an action that is accepted but still passes through the branch for unknown
    // names on its way.
    QVERIFY(!log.contains("Unknown action="));
}

// Actions that parseAction() must turn down. The message column may be empty, which means that
// only the refusal is checked and not what is logged. In the row with the player prefix the log
// names "abc" and not "player-abc": the prefix is cut off before the rest is looked up.
void TstZelItemsWidgetActions::refusedActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown") << "abc"
                             << "ZelItemsWidget:Unknown action=abc";
    QTest::newRow("unknown after the player prefix") << "player-abc"
                                                     << "ZelItemsWidget:Unknown action=abc";
    QTest::newRow("prefixes are case-sensitive") << "Player-play"
                                                 << "ZelItemsWidget:Unknown action=Player-play";
    QTest::newRow("unknown editor action") << "editor-nothing"
                                           << "Unknown Edtor Action: nothing";
    QTest::newRow("unknown page") << "show-widget-nothing"
                                  << "";
    QTest::newRow("unknown toggled page") << "toggle-widget-work"
                                          << "";
}

// A refusal has two parts: the result is false, and the button gains no connection on pressed().
// The false result matters to the panel fill, which then deletes the button, see
// refusedButtonIsDeleted().
void TstZelItemsWidgetActions::refusedActions()
{
    QFETCH(QString, action);
    QFETCH(QString, message);

    PanelFixture f;
    Panel panel;
    KXmlItem item = itemWith({"name=b", "action=" + action});
    auto *button = new ProbeButton(&panel, &item);
    const int before = button->count(SIGNAL(pressed()));
    LogCapture log;
    QVERIFY(!panel.parseAction(button, &item, action, QString(), panel.boxLayout));
    // On failure the whole captured log is printed, since a changed wording is the likeliest
    // reason and cannot be seen from a plain false.
    if (!message.isEmpty())
        QVERIFY2(log.contains(message), qPrintable(log.lines().join('\n')));
    QCOMPARE(button->count(SIGNAL(pressed())), before);
}

// With neither image nor action there is nothing to show or do, and the message names the item,
// here "lonely", so that it can be found in the screen file. The null layout is allowed for
// actions that do not put anything into a layout.
void TstZelItemsWidgetActions::emptyImageAndAction()
{
    PanelFixture f;
    Panel panel;
    KXmlItem item = itemWith({"name=lonely"});
    auto *button = new ProbeButton(&panel, &item);
    LogCapture log;
    // Image and action both empty give the message of their own; with only the action empty, the
    // next call ends in the branch for unknown actions, whose message then has nothing after the
    // equals sign.
    QVERIFY(!panel.parseAction(button, &item, QString(), QString(), nullptr));
    QVERIFY(log.contains(
        "ZelItemsWidget::parseAction: both \"image\" & \"action\" are empty for:lonely"));
    // An image alone is no action.
    QVERIFY(!panel.parseAction(button, &item, QString(), QStringLiteral("player-play"), nullptr));
    QVERIFY(log.contains("ZelItemsWidget:Unknown action="));
}

// The same action on three buttons shows when the default image is used: only if the item brings
// neither an image of its own nor a title. The first button is the control case, without which the
// other two would also pass if there were no default at all.
void TstZelItemsWidgetActions::imageNormalAndTitleTakeNoDefault()
{
    PanelFixture f;
    Panel panel;
    KXmlItem plain = itemWith({"name=b", "action=player-play"});
    auto *withDefault = new ProbeButton(&panel, &plain);
    QVERIFY(panel.parseAction(withDefault, &plain, "player-play", QString(), nullptr));
    QVERIFY(withDefault->getSkin().endsWith("player-play"));

    KXmlItem own = itemWith({"name=b", "action=player-play", "image-normal=go-green"});
    auto *ownImages = new ProbeButton(&panel, &own);
    // Taken between construction and binding, as the item's own image is already set by then and
    // must come through the binding untouched.
    const QString ownSkin = ownImages->getSkin();
    QVERIFY(panel.parseAction(ownImages, &own, "player-play", QString(), nullptr));
    QCOMPARE(ownImages->getSkin(), ownSkin);
    // Keeping the image must not cost the connection, so the press is still required to reach the
    // core object.
    QVERIFY(QObject::disconnect(ownImages, SIGNAL(pressed()), f.cnc.get(), SLOT(playerPlay())));

    KXmlItem titled = itemWith({"name=b", "action=player-play", "title=Start"});
    auto *caption = new ProbeButton(&panel, &titled);
    QVERIFY(panel.parseAction(caption, &titled, "player-play", QString(), nullptr));
    QVERIFY(caption->hasTitle());
    QCOMPARE(caption->title(), QStringLiteral("Start"));
    // A titled button shows text, and a default picture would compete with it.
    QVERIFY(!caption->getSkin().endsWith("player-play"));
}

// The log marker belongs to the binding on the press. With an empty event it is written once; with
// "released" the action is bound just the same but the marker stays out.
void TstZelItemsWidgetActions::mdiMarkerOnlyWithThePress()
{
    PanelFixture f;
    Panel panel;
    for (const QString &event : {QString(), QStringLiteral("released")}) {
        KXmlItem item = itemWith({"name=b", "action=player-mdi-play", "event=" + event});
        auto *button = new ProbeButton(&panel, &item);
        // A new capture for each turn, so that the marker of the first button is not counted again
        // for the second.
        LogCapture log;
        QVERIFY(panel.parseAction(button, &item, "player-mdi-play", QString(), nullptr));
        QCOMPARE(log.count("-----MDI-PLAY------"), event.isEmpty() ? 1 : 0);
    }
}

// Follows a delayed press all the way: the press starts the button's timer, the timer's timeout
// leads to delayedPressed(), and that signal is what the action is bound to. The delay is written
// as 0x1f4, which is 1 * 256 + 15 * 16 + 4 = 500 milliseconds, so the test also shows that
// hexadecimal delays are read.
void TstZelItemsWidgetActions::delayedPress()
{
    PanelFixture f;
    Panel panel;
    KXmlItem item = itemWith({"name=b", "action=player-play-back", "event=pressed-delay-0x1f4"});
    auto *button = new ProbeButton(&panel, &item);
    // Gives the button a known size, so that the point (20, 20) used below lies inside it; a press
    // outside its area would not count as one.
    button->resize(40, 40);
    const int pressedBefore = button->count(SIGNAL(pressed()));
    QVERIFY(panel.parseAction(button, &item, "player-play-back", QString(), nullptr));
    // The one new connection on pressed() is the button's own, which starts the delay timer. The
    // action itself sits on delayedPressed() only.
    QCOMPARE(button->count(SIGNAL(pressed())), pressedBefore + 1);
    QCOMPARE(button->count(SIGNAL(delayedPressed())), 1);

    // Created after the counts above, because a spy is a connection as well and would raise the
    // count of delayedPressed() to 2.
    QSignalSpy delayed(button, &KSvgButton::delayedPressed);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(button->delayTimer().isActive());
    QCOMPARE(button->delayTimer().interval(), 500);
    // Fires the timeout by hand, so the test neither waits half a second nor depends on the speed
    // of the machine. timeout() is a private signal of QTimer and cannot be emitted from here, but
    // it can be invoked by name; the const_cast is needed as the button hands its timer out as
    // const.
    QMetaObject::invokeMethod(const_cast<QTimer *>(&button->delayTimer()), "timeout");
    QCOMPARE(delayed.count(), 1);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(
        QObject::disconnect(button, SIGNAL(delayedPressed()), f.cnc.get(), SLOT(playerPlayBack())));
}

// The SHWOP attribute decides in which run state a button is hidden: "-1" hides it while idle, "1"
// hides it while running, and other values, numeric or not, leave it shown in both states. The
// last row expects no hiding from "-1", as mdi-open belongs to an action group that does not read
// the attribute.
void TstZelItemsWidgetActions::runStateLists_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("shwop");
    QTest::addColumn<bool>("hiddenIdle");
    QTest::addColumn<bool>("hiddenRunning");

    QTest::newRow("run only") << "cnc-log-clear"
                              << "-1" << true << false;
    QTest::newRow("idle only") << "cnc-log-clear"
                               << "1" << false << true;
    QTest::newRow("other number") << "cnc-log-clear"
                                  << "2" << false << false;
    QTest::newRow("not a number") << "cnc-log-clear"
                                  << "x" << false << false;
    QTest::newRow("a finishing group with an argument") << "toggle-cnc-gvariable-12"
                                                        << "-1" << true << false;
    QTest::newRow("an earlier group ignores it") << "mdi-open"
                                                 << "-1" << false << false;
}

// Steps through idle, running and idle again, so a button must not only disappear but also come
// back. The first check comes before any status change: the binding itself has to apply the
// present state.
void TstZelItemsWidgetActions::runStateLists()
{
    QFETCH(QString, action);
    QFETCH(QString, shwop);
    QFETCH(bool, hiddenIdle);
    QFETCH(bool, hiddenRunning);

    PanelFixture f;
    Panel panel;
    KXmlItem item = itemWith({"name=b", "action=" + action, "SHWOP=" + shwop});
    auto *button = new ProbeButton(&panel, &item);
    QVERIFY(panel.parseAction(button, &item, action, QStringLiteral("log"), nullptr));
    // isHidden() looks at the button's own state. isVisible() would be false in every row, since
    // the panel around the button is not shown in this test.
    QCOMPARE(button->isHidden(), hiddenIdle);
    // Status 2 stands for running and 0 for idle in this test; each change must reach the buttons
    // that were put on the lists during the binding.
    f.cnc->setWorkStatus(2);
    QCOMPARE(button->isHidden(), hiddenRunning);
    f.cnc->setWorkStatus(0);
    QCOMPARE(button->isHidden(), hiddenIdle);
    delete button;
    // A destroyed button drops out of the lists.
    f.cnc->setWorkStatus(2);
    // Nothing is compared after the deletion. The two changes walk the lists in both directions,
    // and the test fails here by crashing if a pointer to the deleted button is still in one of
    // them.
    f.cnc->setWorkStatus(0);
}

// An acceleration action with an unknown ending is still accepted and gets auto-repeat, but no
// connection, as its row in the vocabulary table shows. The complaint in the log appears only when
// no image was given, so the two turns expect one line and then none.
void TstZelItemsWidgetActions::accelerationWithoutImageIsLogged()
{
    PanelFixture f;
    Panel panel;
    KXmlItem item = itemWith({"name=b", "action=motion-linear-acceleration-x"});
    for (const QString &image : {QString(), QStringLiteral("speed")}) {
        auto *button = new ProbeButton(&panel, &item);
        LogCapture log;
        QVERIFY(panel.parseAction(button, &item, "motion-linear-acceleration-x", image, nullptr));
        QVERIFY(button->autoRepeat());
        QCOMPARE(log.count("Unknown action: motion-linear-acceleration: \"x\""),
                 image.isEmpty() ? 1 : 0);
    }
}

// The hint about a missing image is written only by some action groups, and not for spin boxes,
// which the type attribute marks. The lines column is an exact number, so a hint that is written
// twice fails as well.
void TstZelItemsWidgetActions::emptyImageLineInTheLateGroups_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("lines");

    QTest::newRow("late group") << "cnc-log-clear"
                                << "button"
                                << "" << 1;
    QTest::newRow("with an image") << "cnc-log-clear"
                                   << "button"
                                   << "log" << 0;
    QTest::newRow("spin box") << "cnc-log-clear"
                              << "kspinbox"
                              << "" << 0;
    QTest::newRow("second spin box") << "calibration-adc1"
                                     << "kspinbox2"
                                     << "" << 0;
    QTest::newRow("earlier group") << "mdi-open"
                                   << "button"
                                   << "" << 0;
}

// The type is set in the item only; the widget is the same probe button in every row, as it is the
// item's attribute that decides about the hint.
void TstZelItemsWidgetActions::emptyImageLineInTheLateGroups()
{
    QFETCH(QString, action);
    QFETCH(QString, type);
    QFETCH(QString, image);
    QFETCH(int, lines);

    PanelFixture f;
    Panel panel;
    KXmlItem item = itemWith({"name=b", "action=" + action, "type=" + type});
    auto *button = new ProbeButton(&panel, &item);
    LogCapture log;
    QVERIFY(panel.parseAction(button, &item, action, image, nullptr));
    QCOMPARE(log.count("EMPTY-IMAGE:" + action), lines);
}

// The vocabulary table proves that both connections of file-refresh-n-reset exist but not their
// order. Qt calls slots in the order in which they were connected, so a real click is used here,
// and the calls recorded by the core object must show the reset first and the refresh second.
void TstZelItemsWidgetActions::refreshRunsInOrder()
{
    PanelFixture f;
    Panel panel;
    for (const QString &action :
         {QStringLiteral("file-refresh-n-reset"), QStringLiteral("file-refresh-now")}) {
        KXmlItem item = itemWith({"name=b", "action=" + action});
        auto *button = new ProbeButton(&panel, &item);
        button->resize(40, 40);
        QVERIFY(panel.parseAction(button, &item, action, QStringLiteral("empty"), nullptr));
        // Emptied after the binding and right before the click, so that only what the click causes
        // is compared.
        f.cnc->calls.clear();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(f.cnc->calls, action == QLatin1String("file-refresh-now")
                                   ? QStringList{"refreshJob"}
                                   : QStringList({"refreshJobNReset", "refreshJob"}));
    }
}

// With no core object there is nothing to connect to. The action is still known, so parseAction()
// returns true, and the failure can be seen only in the log line with the action and the slot. The
// other tests rely on that line when they check that "cannot bind" is absent.
void TstZelItemsWidgetActions::failedBindingIsLogged()
{
    PanelFixture f;
    // Destroys the core object while the rest of the fixture stays. It is done before the panel
    // and the button are made, so neither has connected to it yet.
    f.cnc.reset();
    Panel panel;
    KXmlItem item = itemWith({"name=b", "action=player-stop"});
    auto *button = new ProbeButton(&panel, &item);
    LogCapture log;
    QVERIFY(panel.parseAction(button, &item, "player-stop", QString(), nullptr));
    QVERIFY2(log.contains("cannot bind player-stop to playerStop"),
             qPrintable(log.lines().join('\n')));
}

// Lets a panel fill itself from two screen items. The group has four action fields, but the third
// is empty and gives no button, so there are three buttons from the group and one from the single
// item, four in all.
void TstZelItemsWidgetActions::buttonGroupBuildsOneButtonPerAction()
{
    PanelFixture f;
    f.addScreenItem({"name=group", "type=button-group", "widget-name=actions",
                     "action=update-cnc-software;update-cnc-profile;;cnc-gui-dimension-toggle",
                     "image=first;second"});
    f.addScreenItem({"name=single", "type=button", "widget-name=actions",
                     "action=bootloader-firmware-update", "width=40"});
    // The name has to match the widget-name attribute of the items, and the items have to be added
    // before the fill runs, as the fill picks up what is there at that time.
    NamedPanel panel(QStringLiteral("actions"));
    QVERIFY(panel.fillTimer());
    // The panel fills itself when this timer fires. Invoking the timeout directly makes the fill
    // happen at once, with no event loop.
    QMetaObject::invokeMethod(panel.fillTimer(), "timeout");

    // Children are listed in the order in which they were added to the panel, which is why the
    // indexes below can stand for the actions: 0 to 2 are the group's buttons and 3 is the single
    // one. Looking at direct children only also shows that the group adds a layout and no widget
    // in between.
    const QList<KSvgButton *> buttons =
        panel.findChildren<KSvgButton *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(buttons.size(), 4);
    QVERIFY(buttons[0]->getSkin().endsWith("first"));
    QVERIFY(buttons[1]->getSkin().endsWith("second"));
    // Two images serve three buttons here, and the third button gets the first image again.
    QVERIFY(buttons[2]->getSkin().endsWith("first"));
    // The group's buttons in its box, the single one in the panel's layout.
    auto *group = qobject_cast<QBoxLayout *>(panel.boxLayout->itemAt(0)->layout());
    // The group is the first item added and so takes the first place in the panel's layout. The
    // cast gives null if that place holds a widget or another kind of layout, and the test stops
    // before the pointer is used.
    QVERIFY(group);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(group->stretch(group->indexOf(buttons[i])), 1);
    QCOMPARE(panel.boxLayout->stretch(panel.boxLayout->indexOf(buttons[3])), 1);

    // Clicks a button and returns the text of the question that opens. The index is captured by
    // value, so the inner function keeps its own copy while the question is handled.
    const auto press = [&buttons](int i) {
        return panels::questionOpenedBy([&buttons, i] {
            QTest::mouseClick(buttons[i], Qt::LeftButton, {}, buttons[i]->rect().center());
        });
    };
    // The texts show that a button has the action of its own field: button 1 belongs to
    // update-cnc-profile, button 3 to bootloader-firmware-update from the other item.
    QCOMPARE(press(1), QStringLiteral("Update the PROFILE. Are you sure?"));
    QCOMPARE(press(3), QStringLiteral("Update the FIRMWARE. Are you sure?"));
}

// One item with an unknown action and one with a valid action and a position. It covers what the
// fill does with the result of parseAction(), and that a positioned button goes to another place
// than the rest.
void TstZelItemsWidgetActions::refusedButtonIsDeleted()
{
    PanelFixture f;
    f.addScreenItem({"name=bad", "type=button", "widget-name=refusing", "action=abc", "image=x"});
    f.addScreenItem({"name=flex", "type=button", "widget-name=refusing", "action=zmap-save",
                     "image=x", "position=10;20", "width=30", "height=30"});
    NamedPanel panel(QStringLiteral("refusing"));
    LogCapture log;
    QMetaObject::invokeMethod(panel.fillTimer(), "timeout");
    const QList<KSvgButton *> buttons = panel.findChildren<KSvgButton *>();
    // Counted directly after the fill with no event loop in between, so the refused button has to
    // be gone by the time the fill returns.
    QCOMPARE(buttons.size(), 1);
    QVERIFY(log.contains("ZelItemsWidget:Unknown action=abc"));
    // The flexible button is in the flex layer, not in the box layout.
    int x = 0, y = 0, w = 0, h = 0;
    // The position "10;20" must come back as x = 10 and y = 20. Width and height are fetched
    // because the function fills all four values, but they are not compared.
    QVERIFY(panel.getFlexData(buttons[0], x, y, w, h));
    QCOMPARE(QPoint(x, y), QPoint(10, 20));
    // An index of -1 means that the layout does not know the widget. In both places at once, the
    // layout would move the button away from its fixed position.
    QCOMPARE(panel.boxLayout->indexOf(buttons[0]), -1);
}

// The two ways in which a panel can vanish under a held button: its own timer runs out, or the
// screen engine hides it by name.
void TstZelItemsWidgetActions::heldJogStopsOnceWhenHidden_data()
{
    QTest::addColumn<bool>("byName");
    QTest::newRow("auto-hide") << false;
    QTest::newRow("hidden by name") << true;
}

// A jog runs from the press to the release, so a panel that disappears while the button is down
// has to produce the release itself, or the axis would keep its start without a stop. The test
// requires exactly one release, whether the mouse is let go later or not.
void TstZelItemsWidgetActions::heldJogStopsOnceWhenHidden()
{
    QFETCH(bool, byName);

    PanelFixture f;
    f.addScreenItem(
        {"name=jog", "type=button", "widget-name=jogpanel", "action=jog-0-plus", "image=arrow-x+"});
    NamedPanel panel(QStringLiteral("jogpanel"));
    // Set before the fill and before the panel is shown, so that the hide timer is already running
    // when the press is checked.
    panel.autohide = true;
    QMetaObject::invokeMethod(panel.fillTimer(), "timeout");
    const QList<KSvgButton *> buttons = panel.findChildren<KSvgButton *>();
    QCOMPARE(buttons.size(), 1);
    KSvgButton *button = buttons.first();
    panel.resize(200, 100);
    panel.show();
    // The panel must really be on screen first, since hiding something that was never shown would
    // prove nothing about a held button.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    // From here on the spy counts the releases, whoever causes them.
    QSignalSpy released(button, &QAbstractButton::released);
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QVERIFY(button->isDown());
    QVERIFY(panel.autoHideTimer()->isActive());
    if (byName)
        f.screens->engine.hideZelWidget(QStringLiteral("jogpanel"));
    else
        QMetaObject::invokeMethod(panel.autoHideTimer(), "timeout");
    QVERIFY(!panel.isVisible());
    QCOMPARE(released.count(), 1);
    // The real mouse release arrives when the panel is already hidden. The count must stay at 1,
    // or the stop would be sent a second time.
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(released.count(), 1);
    // The one release went to the X stop, and to nothing else of the core object.
    QVERIFY(QObject::disconnect(button, SIGNAL(released()), f.cnc.get(), SLOT(xJogStop())));
    QVERIFY(!QObject::disconnect(button, SIGNAL(released()), f.cnc.get(), SLOT(xJogStop())));
}


// Rows for actions in which part of the name is an argument, or in which further attributes change
// the binding. Besides the connections they check the button's target, the string in which its own
// slots find their argument.
void TstZelItemsWidgetActions::argumentFamilies_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QStringList>("binds");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<QString>("message");

    // action, further attributes, image, connections, target afterwards, auto-repeat, a
    // message logged.
    struct Row {
        const char *action;
        // Further attributes as key=value pairs separated by spaces, so a value in this table
        // cannot contain a space itself.
        const char *attributes;
        const char *image;
        const char *binds;
        // Compared with the whole string, not only its end. The empty string means that the
        // binding must leave the target that the button took from the item.
        const char *target;
        bool repeat;
        // A piece of text that has to occur in the log; empty means that no text is required.
        const char *message;
    };
    // Many rows come in pairs that show a rule. servo-pid-on goes straight to the core object, but
    // with a delay it goes through a dispatcher. lamp-inc gives the target "lamp", with the ending
    // cut off. zeldev-var:2:10:5 joins its fields to "2105", while load-item:dst with source=src
    // gives "dst;src". Arguments that cannot be read, such as jog-overspeed-set:z, are accepted
    // yet stay unconnected.
    static const Row rows[] = {
        // Dispatchers.
        {"action-list:a;b", "", "", "p:#dispatch", "", false, "zelitems:action-list action-list:a;b"},
        {"soft-plc-run:x", "", "", "p:#dispatch", "", false, ""},
        {"direct-plc:x", "event=both", "", "p:#dispatch r:#dispatch2", "", false, ""},
        {"direct-run:x", "event=released", "", "r:#dispatch", "", false, ""},
        {"plc-run-confirm:x", "event=pressed-delay-300", "", "d:#dispatch", "", false, ""},
        {"switch-cnc-gvariable-3", "event=odd", "", "p:#dispatch", "", false, ""},
        {"radio-confirm-x", "event=released", "", "r:#dispatch", "", false, ""},
        {"radio-confirm-x", "event=both", "", "p:#dispatch", "", false, ""},
        {"weblink-open", "", "", "p:#dispatch", "", false, ""},
        {"run-system-cmd", "event=released", "", "r:#dispatch", "", false, ""},
        {"application-close-confirm", "", "", "p:#dispatch", "", false, ""},
        {"hw-direct-1", "", "", "p:#dispatch", "", false, ""},
        {"multidev-jog-z-up", "action2=stop", "", "p:#dispatch r:#dispatch2", "", false, ""},
        {"player-play", "event=pressed-delay-300", "", "d:#dispatch", "", false, ""},
        {"servo-pid-on", "event=pressed-delay-300", "", "d:#dispatch", "", false, ""},
        {"servo-pid-on", "", "", "p:slotServoON", "", false, ""},
        {"servo-pid-off", "", "", "p:slotServoOFF", "", false, ""},
        {"servo-pid-x", "", "", "", "", false, ""},
        // Toggle buttons, board and test numbers, hardware outputs.
        {"toggle-button-coolant", "", "", "p:toggleButtonFlood", "", false,
         "PARSE-TOGGLE- toggle-button-coolant"},
        {"toggle-button-ccw-spindle", "", "", "p:toggleButtonCCWSpindle", "", false, ""},
        {"toggle-button-fan", "", "", "", "", false, "Error: Unknown ToggleButton Action: fan"},
        {"button-test-2", "", "", "p:testButton2Pressed", "", false, ""},
        {"button-test-x", "", "", "p:testButton0Pressed", "", false, ""},
        {"button-test-3", "", "", "", "", false, ""},
        {"manual-cut-2", "", "cut", "p:manualCut2", "", false, ""},
        {"manual-cut-2", "", "", "", "", false, "Image is absent for action= 2"},
        {"manual-cut-x", "", "cut", "", "", false, "manual-cut:::code error: x"},
        {"hw-pwm-inc", "", "", "p:hwPWM0inc", "", true, ""},
        {"hw-pwm-dec", "number=7", "", "p:hwPWM7dec", "", true, ""},
        {"hw-pwm-inc", "number=9", "", "", "", true, "Unknown PWM number: 9"},
        {"hw-dac-dec", "number=1", "", "p:hwDAC2dec", "", true, ""},
        {"hw-dac-inc", "number=2", "", "", "", true, "Unknown DAC number: 2"},
        {"player-nc-tie", "", "", "p:playerNcTie", "", false, ""},
        {"player-nc-tie3", "", "", "p:playerNcCorner3", "", false, ""},
        {"player-nc-tie6", "", "", "", "", false, ""},
        {"jog-overspeed-set:0x10", "", "", "p:@handlerSetVariable", "jog-overspeed", false, ""},
        {"jog-overspeed-set:z", "", "", "", "jog-overspeed", false, ""},
        {"jog-overspeed-up", "", "", "", "", false, "Unknown action: jog-overspeed: \"up\""},
        // Speed items, files, views.
        {"motion-feed-speed-inc", "", "", "p:@incHandler", "motion-feed-speed", true, ""},
        {"motion-jogspeed-dec", "", "", "p:@decHandler", "motion-jogspeed", true, ""},
        {"motion-feed-speed-value", "type=combo-numpad", "", "p:@numpadHandler",
         "motion-feed-speed-value", false, ""},
        {"motion-feed-speed-value", "", "", "", "", true, ""},
        {"load-file:/a.nc", "", "", "p:@actionHandler", "load-file:/a.nc", false, ""},
        {"load-macro:m1", "", "", "p:@actionHandler", "load-macro:m1", false, ""},
        {"3dview-custom:1:2:3", "", "", "p:@actionHandler", "3dview-custom:1:2:3", false, ""},
        // Panels and popups (no panel of these names exists).
        {"zelwidget-show:nowhere;x", "", "", "p:@showZelWidget", "nowhere;x", false, ""},
        {"zelwidget-hide:nowhere", "", "i", "p:@hideZelWidget", "nowhere", false, ""},
        {"zelwidget-hide:nowhere", "", "", "", "", false, "Image is absent for action= nowhere"},
        {"zelwidget-toggle:nowhere", "", "i", "p:@toggleZelWidget", "nowhere", false, ""},
        {"zelwidget:a/show", "", "", "", "", false, "Wrong syntax for \"zelwidget:\" >>> a/show"},
        {"zelwidget:a", "", "i", "", "", false, "Wrong syntax for \"zelwidget:\" >>> a"},
        {"zelwidget:nowhere/show", "", "i", "", "", false, "++zelwidget is not found: nowhere/show"},
        {"zelpopup-show:p1", "", "", "p:@showPopup", "p1", false, ""},
        {"zelpopup-toggle:p1", "", "", "p:@togglePopup", "p1", false, ""},
        {"show-widget-user2", "", "", "p:@showUser", "user2", false, ""},
        {"toggle-widget-user", "", "", "p:@toggleUser", "user", false, ""},
        // Variables.
        {"cnc-variable-5=1", "", "", "p:@cncVarHandler", "5=1", false, ""},
        {"direct-set-cnc-var:5/1", "event=released", "", "r:@cncVarHandler", "5/1", false, ""},
        {"cnc-variable-5-inc", "", "", "p:@incHandler", "cnc-variable-5", true, ""},
        {"cnc-variable-5-dec", "", "", "p:@decHandler", "cnc-variable-5", true, ""},
        {"cnc-variable-5", "type=combo-numpad", "", "p:@numpadHandler", "cnc-variable-5", false,
         ""},
        {"cnc-vm-variable-3-inc", "", "", "p:@incHandler p:@vmVarHandler", "cnc-vm-variable-3",
         true, ""},
        {"cnc-vm-variable-3/1", "", "", "p:@vmVarHandler",
         "cnc-vm-variable-3/1", false, ""},
        {"zeldev-var:2:10:5", "", "", "p:@zeldevHandler", "2105", false, ""},
        {"device-variable-inc:2/10", "", "", "p:@zeldevIncHandler", "2/10", true, ""},
        {"zeldev-var-dec:2/10", "", "", "p:@zeldevDecHandler", "2/10", true, ""},
        {"zeldev-var=3", "", "", "", "", false, "Unknown Syntax for zeldev-var action: =3"},
        {"cnc-gvariable-change-7;x", "", "", "p:@gvarChangeHandler", "7", true, ""},
        {"cnc-gvariable-toggle-8", "event=pressed-delay-300", "", "d:@gvarToggleHandler", "8",
         false, ""},
        {"cnc-gvariable-toggle:", "", "", "", "", false, ""},
        {"cnc-gvariable-set:9", "", "", "p:@gvarSetHandler", "9", false,
         "ASSIGN:gvarSetHandler()): 9"},
        {"cnc-gvariable-clear-9", "", "", "p:@gvarClearHandler", "9", false, ""},
        {"cnc-gvariable-inc-9", "", "", "p:@gvarIncHandler", "9", true, ""},
        {"cnc-gvariable-dec-9", "", "", "p:@gvarDecHandler", "9", true, ""},
        {"cnc-gvariable-switch-5", "data=1;2;3", "", "p:@gvarSwitchHandler", "5", false, ""},
        {"cnc-gvariable-vset-7/2", "", "", "p:@gvarVSetHandler", "7/2", false, ""},
        {"cnc-gvariable-vset-7/2", "event=both", "", "p:#dispatch r:#dispatch2", "", false, ""},
        {"cnc-gvariable-vset-7/2", "event=pressed", "", "p:#dispatch", "", false, ""},
        {"cnc-gvariable-9", "type=combo-numpad", "", "p:@numpadHandler", "cnc-gvariable-9", false,
         ""},
        {"cnc-gvariable-other", "", "", "", "", false, ""},
        {"toggle-item:lamp", "", "", "p:@toggleItem", "toggle-item:lamp", false, ""},
        {"item-switch:mode", "data=0;1", "", "p:@itemSwitchHandler", "mode", false, ""},
        {"run-numpad:abc", "", "", "p:@numpadHandler", "abc", false, ""},
        {"item:speed", "", "", "p:@numpadHandler", "item:speed", false, ""},
        {"load-item:dst", "source=src", "", "p:@loadItem", "dst;src", false, ""},
        {"4edit:lbl", "", "", "p:@editThis", "lbl", false, ""},
        {"cnc-nvariable:depth", "type=combo-numpad", "", "p:@numpadHandlerNamedVar", "depth",
         false, ""},
        {"cnc-nvariable:depth", "", "", "", "", false, ""},
        // Suffixes and the G-variable toggle.
        {"lamp-toggle", "", "", "p:@toggleHandler", "lamp", false, "dec/inc/toggle:::ACTION: "},
        {"lamp-inc", "event=released", "", "r:@incHandler", "lamp", false, ""},
        {"lamp-dec", "", "", "p:@decHandler", "lamp", false, ""},
        {"toggle-cnc-gvariable-12", "", "", "p:@gvarToggleHandler", "12", false, ""},
        {"toggle:cnc-gvariable:12", "", "", "p:@gvarToggleHandler", "12", false, ""},
        {"toggle-lamp", "", "", "", "", false, "Unknown Toggle action: toggle-lamp"},
    };
    // As in the vocabulary table, the stream order has to follow the columns, and empty parts are
    // skipped so that "" gives an empty list and not a list with one empty string.
    for (const Row &row : rows) {
        const QString name = QStringLiteral("%1 %2 %3").arg(row.action, row.attributes, row.image);
        QTest::newRow(qPrintable(name.trimmed()))
            << row.action << QString(row.attributes).split(QLatin1Char(' '), Qt::SkipEmptyParts)
            << row.image << QString(row.binds).split(QLatin1Char(' '), Qt::SkipEmptyParts)
            << row.target << row.repeat << row.message;
    }
}

// Works like the vocabulary test but counts all signals together and also checks the target. Take
// servo-pid-on with a delay of 300: the binding adds the timer's connection and the dispatcher's,
// taking away "d:#dispatch" leaves one extra, and that one is already included in the expected
// number.
void TstZelItemsWidgetActions::argumentFamilies()
{
    QFETCH(QString, action);
    QFETCH(QStringList, attributes);
    QFETCH(QString, image);
    QFETCH(QStringList, binds);
    QFETCH(QString, target);
    QFETCH(bool, repeat);
    QFETCH(QString, message);

    PanelFixture f;
    Panel panel;
    // The attributes of the row are appended to name and action, so an event, a type or a number
    // reaches the button's constructor as well as parseAction().
    KXmlItem item = itemWith(QStringList{"name=b", "action=" + action} + attributes);
    auto *button = new ProbeButton(&panel, &item);
    // The button reads its own target from the item when it is made; "" keeps that one.
    const QString ownTarget = button->target;
    // A delayed press also feeds the button's own delay timer.
    const int before = connectionCount(button) +
                       (item.attribute("event").startsWith("pressed-delay-") ? 1 : 0);

    LogCapture log;
    QVERIFY(panel.parseAction(button, &item, action, image, panel.boxLayout));
    QVERIFY(!log.contains("cannot bind"));
    // For "#" entries this looks at the last dispatcher in the core object's list, so it has to
    // run before anything else on this core adds another one.
    QVERIFY(takeConnections(button, f.cnc.get(), binds));
    QCOMPARE(connectionCount(button), before);
    QCOMPARE(button->target, target.isEmpty() ? ownTarget : target);
    QCOMPARE(button->autoRepeat(), repeat);
    if (!message.isEmpty())
        QVERIFY2(log.contains(message), qPrintable(log.lines().join('\n')));
    QVERIFY(!log.contains("Unknown action="));
}

// Three different action groups that have to treat an item of the type combo-numpad alike.
void TstZelItemsWidgetActions::comboNumpadKeepsItsLook_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("speed item") << "motion-feed-speed-value";
    QTest::newRow("board variable") << "cnc-variable-5";
    QTest::newRow("PLC variable") << "cnc-vm-variable-3";
}

// A numpad field shows a value, so the image handed over here must be ignored and holding the
// button must not repeat. The press opens the entry through the button's own slot, with the whole
// action as target. Without that type, the argument table expects motion-feed-speed-value to have
// auto-repeat and no connection.
void TstZelItemsWidgetActions::comboNumpadKeepsItsLook()
{
    QFETCH(QString, action);
    PanelFixture f;
    Panel panel;
    KXmlItem item = itemWith({"name=b", "type=combo-numpad", "action=" + action});
    auto *button = new ProbeButton(&panel, &item);
    const QString skin = button->getSkin();
    QVERIFY(panel.parseAction(button, &item, action, "player-stop", nullptr));
    QCOMPARE(button->getSkin(), skin);
    QVERIFY(!button->autoRepeat());
    QCOMPARE(button->target, action);
    QVERIFY(QObject::disconnect(button, SIGNAL(pressed()), button, SLOT(numpadHandler())));
}

// Binding a coolant button removes the entry "flood" from the core object's toggle controls. The
// same object is stored under "flood" and "mist", so the surviving "mist" entry shows that the
// removal goes by key and not by object.
void TstZelItemsWidgetActions::toggleButtonForgetsTheSwitch()
{
    PanelFixture f;
    Panel panel;
    QObject flood;
    f.cnc->toggleControls.insert(QStringLiteral("flood"), &flood);
    f.cnc->toggleControls.insert(QStringLiteral("mist"), &flood);
    KXmlItem item = itemWith({"name=b", "action=toggle-button-coolant"});
    auto *button = new ProbeButton(&panel, &item);
    QVERIFY(panel.parseAction(button, &item, "toggle-button-coolant", QString(), nullptr));
    QVERIFY(!f.cnc->toggleControls.contains(QStringLiteral("flood")));
    QVERIFY(f.cnc->toggleControls.contains(QStringLiteral("mist")));

    // An unknown function keeps the button.
    KXmlItem fan = itemWith({"name=b", "action=toggle-button-fan"});
    auto *kept = new ProbeButton(&panel, &fan);
    // The function "fan" is unknown, which is logged, yet the result is true: the panel fill does
    // not treat the button as refused.
    QVERIFY(panel.parseAction(kept, &fan, "toggle-button-fan", QString(), nullptr));
}

// The number at the end of the action is stored in the core object during the binding, not at the
// press: it is 7 right after the call, with no click. With "x" in its place nothing may change,
// neither the stored 7 nor the connections nor the skin, even though an image is given.
void TstZelItemsWidgetActions::boardNameNumber()
{
    PanelFixture f;
    Panel panel;
    KXmlItem item = itemWith({"name=b", "action=update-board-name-7"});
    auto *button = new ProbeButton(&panel, &item);
    QVERIFY(panel.parseAction(button, &item, "update-board-name-7", "board", nullptr));
    QCOMPARE(f.cnc->boardModelNumber, 7);
    QVERIFY(button->getSkin().endsWith("board"));
    QVERIFY(QObject::disconnect(button, SIGNAL(pressed()), f.cnc.get(),
                                SLOT(askUpdateBoardName())));

    KXmlItem bad = itemWith({"name=b", "action=update-board-name-x"});
    auto *unbound = new ProbeButton(&panel, &bad);
    const QString skin = unbound->getSkin();
    const int before = connectionCount(unbound);
    QVERIFY(panel.parseAction(unbound, &bad, "update-board-name-x", "board", nullptr));
    QCOMPARE(f.cnc->boardModelNumber, 7);
    QCOMPARE(connectionCount(unbound), before);
    QCOMPARE(unbound->getSkin(), skin);
}

// One action can address several panels, each part naming a panel and what to do with it. Here
// "left" is to be shown and "right" to be hidden, and both have to wait for the release.
void TstZelItemsWidgetActions::zelwidgetPartsOnRelease()
{
    PanelFixture f;
    // The panels have to exist before the binding, because names are looked up then; the argument
    // table has a row in which an unknown name is reported at that moment.
    NamedPanel left("left");
    NamedPanel right("right");
    // Shown first, so that hiding it later is a change that can be seen. The left panel starts
    // hidden for the same reason.
    right.show();
    Panel panel;
    const QString action = QStringLiteral("zelwidget:left/show:right/hide");
    KXmlItem item = itemWith({"name=b", "action=" + action});
    auto *button = new ProbeButton(&panel, &item);
    QVERIFY(panel.parseAction(button, &item, action, "i", nullptr));
    button->resize(40, 40);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
    // Both panels are still as they were while the button is down. Without these two lines a
    // binding to the press would pass as well.
    QVERIFY(!left.isVisible());
    QVERIFY(right.isVisible());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(left.isVisible());
    QVERIFY(!right.isVisible());

    // Without an image, both two-field parts are skipped.
    auto *plain = new ProbeButton(&panel, &item);
    const int before = connectionCount(plain);
    LogCapture log;
    QVERIFY(panel.parseAction(plain, &item, action, QString(), nullptr));
    // The message quotes the whole argument and not the single part, so two parts give the same
    // line twice, and the number 2 is what shows that both were examined.
    QCOMPARE(log.count("Wrong syntax for \"zelwidget:\" >>> left/show:right/hide"), 2);
    QCOMPARE(connectionCount(plain), before);
}

// When the named panel exists, the button is connected to the panel itself and not to its own
// showZelWidget() slot as in the table rows with "nowhere". The second half covers which button a
// panel takes as its indicator and when it lets go of it.
void TstZelItemsWidgetActions::panelIndicator()
{
    PanelFixture f;
    NamedPanel jog("jogpanel");
    Panel panel;
    KXmlItem item = itemWith({"name=b", "action=zelwidget-show:jogpanel;x"});
    auto *shower = new ProbeButton(&panel, &item);
    // The button has read a target from the item when it was made. Emptying it first makes the
    // check after the binding meaningful: the direct connection needs no target and must not set
    // one.
    shower->target.clear();
    QVERIFY(panel.parseAction(shower, &item, "zelwidget-show:jogpanel;x", QString(), nullptr));
    QVERIFY(shower->target.isEmpty());
    // The part after the semicolon selects the panel's slot, here showX() for "x".
    QVERIFY(QObject::disconnect(shower, SIGNAL(pressed()), &jog, SLOT(showX())));

    // Only an image button becomes the indicator, and for a show only as a "widget" address.
    KXmlItem toggle = itemWith({"name=b", "action=zelwidget-toggle:jogpanel"});
    auto *svg = new KSvgButton(&panel, &toggle);
    QVERIFY(panel.parseAction(svg, &toggle, "zelwidget-toggle:jogpanel", "i", nullptr));
    // The toggle works with a KSvgButton too, but the panel does not remember it as its indicator;
    // only the KXButton below is taken.
    QCOMPARE(jog.indicatorButton, nullptr);
    auto *lamp = new KXButton(&panel, &toggle);
    QVERIFY(panel.parseAction(lamp, &toggle, "zelwidget-toggle:jogpanel", "i", nullptr));
    // The cast gives both sides of the comparison the same pointer type, which QCOMPARE needs, and
    // adjusts the address to the base class part of the button.
    QCOMPARE(jog.indicatorButton, static_cast<KDisplayBase *>(lamp));
    QCOMPARE(lamp->target, QStringLiteral("jogpanel"));

    // Cleared by hand, because the earlier lamp is still alive and would otherwise hide whether
    // the next binding sets the indicator.
    jog.indicatorButton = nullptr;
    auto *noAddress = new KXButton(&panel, &item);
    QVERIFY(panel.parseAction(noAddress, &item, "zelwidget-show:jogpanel;x", "i", nullptr));
    QCOMPARE(jog.indicatorButton, nullptr);
    KXmlItem address =
        itemWith({"name=b", "action=zelwidget-show:jogpanel;x", "address=widget"});
    auto *indicator = new KXButton(&panel, &address);
    QVERIFY(panel.parseAction(indicator, &address, "zelwidget-show:jogpanel;x", "i", nullptr));
    QCOMPARE(jog.indicatorButton, static_cast<KDisplayBase *>(indicator));
    // The panel forgets the indicator with its button: hiding the panel later must not call it.
    delete indicator;
    QCOMPARE(jog.indicatorButton, nullptr);
}

// With a delay, a PLC variable action is bound twice: its handler runs when the delay is over and
// again at the release. The two disconnects at the end confirm that both signals lead to the same
// slot.
void TstZelItemsWidgetActions::vmVariableHeldAndReleased()
{
    PanelFixture f;
    Panel panel;
    KXmlItem item =
        itemWith({"name=b", "action=cnc-vm-variable-3/1", "event=pressed-delay-300"});
    auto *button = new ProbeButton(&panel, &item);
    button->resize(40, 40);
    QVERIFY(panel.parseAction(button, &item, "cnc-vm-variable-3/1", QString(), nullptr));
    // Both counts are exact numbers and not differences, so they have to be read before the two
    // spies below add a connection each.
    QCOMPARE(button->count(SIGNAL(delayedPressed())), 1);
    QCOMPARE(button->count(SIGNAL(released())), 1);
    QSignalSpy delayed(button, &KSvgButton::delayedPressed);
    QSignalSpy released(button, &KSvgButton::released);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
    // The 300 from the event is read as plain decimal milliseconds, next to the hexadecimal form
    // used in delayedPress().
    QCOMPARE(button->delayTimer().interval(), 300);
    QMetaObject::invokeMethod(const_cast<QTimer *>(&button->delayTimer()), "timeout");
    QCOMPARE(delayed.count(), 1);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(released.count(), 1);
    QVERIFY(QObject::disconnect(button, SIGNAL(delayedPressed()), button, SLOT(vmVarHandler())));
    QVERIFY(QObject::disconnect(button, SIGNAL(released()), button, SLOT(vmVarHandler())));
}

// Covers the pair of buttons that step a value. They share one item, and it is the item's own
// image attribute that decides: with two images each button keeps the one handed to it, with fewer
// the default of its direction is used.
void TstZelItemsWidgetActions::valueItemImages()
{
    PanelFixture f;
    Panel panel;
    KXmlItem item = itemWith({"name=speed", "action=zelitem-value-dec;zelitem-value-inc",
                              "image=minus-red;plus-green"});
    auto *dec = new ProbeButton(&panel, &item);
    auto *inc = new ProbeButton(&panel, &item);
    QVERIFY(panel.parseAction(dec, &item, "zelitem-value-dec", "minus-red", nullptr));
    QVERIFY(panel.parseAction(inc, &item, "zelitem-value-inc", "plus-green", nullptr));
    QVERIFY2(dec->getSkin().endsWith("minus-red"), qPrintable(dec->getSkin()));
    QVERIFY2(inc->getSkin().endsWith("plus-green"), qPrintable(inc->getSkin()));
    QVERIFY(dec->autoRepeat());
    QVERIFY(inc->autoRepeat());
    // Each call has added one dispatcher, in the order of the calls, so index 0 belongs to the
    // decreasing button and index 1 to the increasing one.
    QCOMPARE(f.cnc->hotDispatchers.size(), 2);
    // The kind is stored as an int, so the enumerator is converted to give QCOMPARE two equal
    // types.
    QCOMPARE(f.cnc->hotDispatchers.at(0)->kind, int(KHotDispatcher::hot_item_dec));
    QCOMPARE(f.cnc->hotDispatchers.at(0)->arguments, QStringList{"speed"});
    QCOMPARE(f.cnc->hotDispatchers.at(1)->kind, int(KHotDispatcher::hot_item_inc));
    QCOMPARE(f.cnc->hotDispatchers.at(1)->arguments, QStringList{"speed"});
    QVERIFY(QObject::disconnect(inc, SIGNAL(pressed()), f.cnc->hotDispatchers.at(1),
                                SLOT(dispatch())));

    // One image: the default of the direction.
    KXmlItem single = itemWith({"name=s", "pname=feed", "action=zelitem-value-dec"});
    auto *one = new ProbeButton(&panel, &single);
    QVERIFY(panel.parseAction(one, &single, "zelitem-value-dec", "x", nullptr));
    // The "x" passed as image is not used, since the item names no pair of images; decreasing
    // falls back to the same picture as the "-dec" actions of the vocabulary table.
    QVERIFY2(one->getSkin().endsWith("player-play-back"), qPrintable(one->getSkin()));
    // The item has both a name and a pname, and the dispatcher gets "feed", so pname goes before
    // name. The first item had no pname, and there the name "speed" was used.
    QCOMPARE(f.cnc->hotDispatchers.last()->arguments, QStringList{"feed"});
}

// "stretch/3" puts an empty space with factor 3 into the layout and returns false, as no button is
// wanted for it. "fake" is the opposite case: true, with an image but no connection, for a button
// that only fills a place.
void TstZelItemsWidgetActions::stretchAndFake()
{
    PanelFixture f;
    Panel panel;
    KXmlItem item = itemWith({"name=b", "action=stretch/3"});
    auto *button = new ProbeButton(&panel, &item);
    const int before = panel.boxLayout->count();
    QVERIFY(!panel.parseAction(button, &item, "stretch/3", QString(), panel.boxLayout));
    QCOMPARE(panel.boxLayout->count(), before + 1);
    // The count before the call is also the index of the new entry, as the stretch is added at the
    // end.
    QCOMPARE(panel.boxLayout->stretch(before), 3);
    QVERIFY(!panel.parseAction(button, &item, "stretch/x", QString(), panel.boxLayout));
    // A factor that is not a number becomes 1, and the space is still added.
    QCOMPARE(panel.boxLayout->stretch(before + 1), 1);
    // With no layout there is nowhere to put the space, so the call must do nothing but return
    // false; the count below stays at two more than at the start.
    QVERIFY(!panel.parseAction(button, &item, "stretch/2", QString(), nullptr));
    QCOMPARE(panel.boxLayout->count(), before + 2);

    KXmlItem fake = itemWith({"name=b", "action=fake"});
    auto *placeholder = new ProbeButton(&panel, &fake);
    const int connections = connectionCount(placeholder);
    QVERIFY(panel.parseAction(placeholder, &fake, "fake", "x", nullptr));
    QCOMPARE(connectionCount(placeholder), connections);
    QVERIFY2(placeholder->getSkin().endsWith("x"), qPrintable(placeholder->getSkin()));
}

// The other tests only prove that a dispatcher is connected; this one clicks and looks at what
// reaches the core object. Press and release both happen in a click, so a binding to both would
// show up as a second run.
void TstZelItemsWidgetActions::dispatcherRunsTheActionOnce()
{
    PanelFixture f;
    Panel panel;
    KXmlItem item = itemWith({"name=b", "action=direct-run:G0X1"});
    auto *button = new ProbeButton(&panel, &item);
    button->resize(40, 40);
    QVERIFY(panel.parseAction(button, &item, "direct-run:G0X1", QString(), nullptr));
    // Drops whatever was recorded up to now, so the list holds only the effect of the click. The
    // filter below then picks the entries that contain "run ".
    f.cnc->calls.clear();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
    // The dispatcher runs the line once, as a direct run.
    QCOMPARE(f.cnc->calls.filter(QStringLiteral("run ")), QStringList{"run G0X1"});
}

// Hands the class to the project's test registry. The moc file has to be included after the class,
// because a class with Q_OBJECT that is declared in a .cpp file has no header from which its
// meta-object code could be built on its own.
ZEL_TEST(TstZelItemsWidgetActions)
#include "tst_zelitemswidget_actions.moc"
