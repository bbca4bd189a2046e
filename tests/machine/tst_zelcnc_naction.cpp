// The action executor: which operation each action number reaches on a press and on a
// release, with which arguments, and how parameters are read and rejected.
#include <support/devicerig.h>
#include "jogaxesrig.h"
#include "quietdialogs.h"
#include "quietviews.h"
#include "scopedscreens.h"

#include <machine/naction.h>
#include <machine/zelglobals.h>
#include <motion/zel_xhc_t.h>
#include <support/debugcollector.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <functional>

namespace
{

// The popups and boxes the executor opens, as text.
class RecordingDialogs : public QuietDialogs
{
public:
    // Keeps the question and drops the callback, so a confirmed action does not run in these
    // tests. What would have run is read from the core object instead: softPlcPendingName or
    // confirmedDirectRun.
    void askConfirmation(const QString &text, int, int, int, std::function<void()>) override
    {
        calls << QStringLiteral("askConfirmation ") + text;
    }
    // The callback is dropped here too: no number is ever entered, which is why the expected lines
    // for the keypad still hold their %v marks.
    void openNumpad(const QString &message, std::function<void(const QString &)>) override
    {
        calls << QStringLiteral("openNumpad ") + message;
    }
    void showZelWidget(const QString &name) override { calls << QStringLiteral("show ") + name; }
    void hideZelWidget(const QString &name) override { calls << QStringLiteral("hide ") + name; }
    // The return value tells the executor whether a settings window opened. With settingsWindow
    // false, NACTION_ADVANCED_CONFIG falls back to the showCfg signal; the flag itself is logged
    // as 0 or 1.
    bool runAdvancedConfig(bool workScreenSize) override
    {
        calls << QStringLiteral("runAdvancedConfig %1").arg(workScreenSize);
        return settingsWindow;
    }
    bool runBasicConfig(bool workScreenSize) override
    {
        calls << QStringLiteral("runBasicConfig %1").arg(workScreenSize);
        return settingsWindow;
    }
    // Answers without looking at the widget. It must stay so: pendantMultiplierButtons passes the
    // address of a local int as the widget, which may not be dereferenced.
    bool pendantVisible(QWidget *) const override { return true; }
    // Only the index is recorded; the widget pointer is left alone for the same reason as in
    // pendantVisible.
    void changePendantMul(QWidget *, int index) override
    {
        calls << QStringLiteral("changePendantMul %1").arg(index);
    }
    QStringList calls;
    // False by default, so a test that wants the settings window to exist sets it to true before
    // the action.
    bool settingsWindow = false;
};

class RecordingViews : public QuietViews
{
public:
    // Keeps the commands in the order of their arrival, repeats included, so a test sees a view
    // opened twice.
    void viewCommand(ZelViewCommand command) override { commands << command; }
    QList<ZelViewCommand> commands;
};

using ActionScreens = ScopedScreens<RecordingDialogs, RecordingViews>;

// The core object with the executor's virtual operations recorded as text.
class ActionCore : public RecordingCore
{
public:
    // Gives each test linear axes that can jog. The shifted speed of 150 lies above the override
    // of 100, so a jog with shift mode on is faster than one without; the shift tests compare the
    // two.
    ActionCore()
    {
        setUpLinearJogAxes(*this);
        // Continuous jogging at the full jog override.
        setVariable(7070, 0);
        setVariable(7074, 100);
        shift_jog_enabled = true;
        shift_jog_speed = 150;
    }
    // The threads have to end here and not in a base destructor: by then the logged list is
    // destroyed and virtual calls no longer reach this class.
    ~ActionCore() override
    {
        // The checker's pass a play began calls this object's overrides.
        stopCoreThreads(*this);
        // popupTakesTheXYKeys registers the address of a local int as a popup, and that int is
        // gone before this object is. Emptying the list keeps the base destructors from meeting
        // such a pointer.
        modalPopups.clear();
    }
    // Returning true means that the popup took the key. The executor then starts no jog, which
    // popupTakesTheXYKeys checks by a velocity of 0.
    bool actionToModal(int action, bool released, bool reportOnly) override
    {
        logged
            << QStringLiteral("actionToModal %1 %2 %3").arg(action).arg(released).arg(reportOnly);
        return true;
    }
    // Records the argument and does not call the base version, so the program state stays as it
    // was and resetAndPlay sees just the executor's own work.
    void resetProgramState(bool reload) override
    {
        logged << QStringLiteral("resetProgramState %1").arg(reload);
    }
    void playerNcTie() override { logged << QStringLiteral("playerNcTie"); }
    void playerNcCorner(int corner) override
    {
        logged << QStringLiteral("playerNcCorner %1").arg(corner);
    }
    // The two overloads write different text, so a row can tell which one was reached:
    // "startSoftPLC PUMP" here, "startSoftPLC PUMP 7" when a value was given.
    bool startSoftPLC(const QString &name) override
    {
        logged << QStringLiteral("startSoftPLC ") + name;
        return true;
    }
    bool startSoftPLC(const QString &name, int value) override
    {
        logged << QStringLiteral("startSoftPLC %1 %2").arg(name).arg(value);
        return true;
    }
    // The step is written in its shortest form: 0.1 gives "0.1" and 1.0 gives "1", the texts that
    // pendantMultiplierButtons expects.
    void updateHardPendantStep(double step) override
    {
        logged << QStringLiteral("updateHardPendantStep %1").arg(step);
    }
    // Everything recorded: the executor's own calls, then the recording core's.
    QStringList all() const { return logged + calls(); }
    // Kept apart from the base's calls(). all() puts this list first, so its order says nothing
    // about which of two entries from different lists came earlier.
    QStringList logged;
};

// The axis masks of the jog frames (board command 109) the core object sent, in order.
QList<int> jogMasks(const ActionCore &cnc)
{
    QList<int> masks;
    for (const DeviceCommand &c : cnc.deviceCommands()) {
        // The payload is tested for emptiness first, since at(0) needs at least one byte. The cast
        // to quint8 keeps a full mask at 255; where char is signed it would come out as -1.
        if (c.command == 109 && !c.payload.isEmpty())
            masks << quint8(c.payload.at(0));
    }
    return masks;
}

// A stand-in for a screen switch: its toggle slot counts and emits toggled, as a check button's.
class FakeSwitch : public QObject
{
    Q_OBJECT
public:
    int toggles = 0;
public slots:
    // Counts before it emits, so a slot connected to toggled already sees the new count. With
    // nothing connected the count is the sole effect, as in floodToggle.
    void toggle()
    {
        ++toggles;
        emit toggled();
    }
signals:
    void toggled();
};

// The debug lines that name the executor's own work (those that the operations below it
// write are left out).
QStringList actionLines(const QStringList &lines)
{
    // Matches by prefix, so the texts here must follow the executor's own wording. A line such as
    // "Can't run PLC, parameter is empty" is dropped, and plcActions therefore searches the
    // unfiltered lines.
    QStringList out;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("Unknown NAction:")) ||
            line.startsWith(QLatin1String("case NACTION_")) ||
            line.startsWith(QLatin1String("NAction 121")))
            out << line;
    }
    return out;
}

// Borrows the program-wide xhc record for one scope. The old multiplier is read in the initialiser
// list, before the body stores the new one, and the destructor puts it back, also when a failed
// check leaves the test early. The record member is a reference, so loads and stores through it
// act on the live record.
struct XhcRecord {
    XhcRecord(int multiplier) : previous(::xhc.step_mul.load()) { record.step_mul.store(multiplier); }
    ~XhcRecord() { record.step_mul.store(previous); }
    zel_xhc_t &record = ::xhc;
    int previous = 1;
};

} // namespace

// Tests of the executor through applyNAction(action, released, parameter, flag). Each test builds
// its own ActionCore and ActionScreens, so velocities, variables and logs do not carry over. What
// is global, such as xhc, PendantWidget and the installed neighbours, must be restored by the test
// that changes it.
class TstZelCNCNAction : public QObject
{
    Q_OBJECT

private slots:
    void jogKeyJogsUntilReleased();
    void popupTakesTheXYKeys();
    void stopAllStopsEveryAxis();
    void stopAllStopsInAxisOrder();
    void shiftToggleInvertsOnPressOnly();
    void shiftReleaseSendsTheHeldJogAgain();
    void pressOnlyActionsIgnoreRelease();
    void resetAndPlay();
    void ncTie_data();
    void ncTie();
    void floodToggle();
    void jogModeToggledOnce();
    void advancedConfig();
    void workScreenViews();
    void gvariables_data();
    void gvariables();
    void multiplierLoop_data();
    void multiplierLoop();
    void multiplierSteps();
    void pendantMultiplierButtons();
    void parkingAndWorkCoordinates_data();
    void parkingAndWorkCoordinates();
    void plcActions_data();
    void plcActions();
    void directOutputs_data();
    void directOutputs();
    void nestedActionWithoutParameter();
    void namedPanels();
    void unknownAndEmptyNumbers_data();
    void unknownAndEmptyNumbers();
};

void TstZelCNCNAction::jogKeyJogsUntilReleased()
{
    // Declared before the core object, here and in the other tests, so that it is destroyed after
    // it: the recording dialogs and views are still in place while the core object is torn down.
    ActionScreens screens;
    ActionCore cnc;
    cnc.applyNAction(NACTION_JOG_0_MINUS, false, nullptr, false);
    // Only the sign is checked. The amount follows from the axis setup and the override, which
    // this test does not pin down.
    QVERIFY(cnc.jogVelocities[0] < 0);
    cnc.applyNAction(NACTION_JOG_0_MINUS, true, nullptr, false);
    QCOMPARE(cnc.jogVelocities[0], 0);
    cnc.applyNAction(NACTION_JOG_2_PLUS, false, nullptr, false);
    QVERIFY(cnc.jogVelocities[2] > 0);
    cnc.applyNAction(NACTION_JOG_2_PLUS, true, nullptr, false);
    QCOMPARE(cnc.jogVelocities[2], 0);
}

void TstZelCNCNAction::popupTakesTheXYKeys()
{
    ActionScreens screens;
    ActionCore cnc;
    int popup = 0;
    // The list needs just a pointer that is not null, and the address of a local int serves as
    // one. Nothing in this test may dereference it.
    cnc.addModal(reinterpret_cast<KWidget *>(&popup));
    cnc.applyNAction(NACTION_JOG_0_MINUS, false, nullptr, false);
    // The press went to the popup as action 200, with released and reportOnly both 0.
    QCOMPARE(cnc.logged, QStringList{"actionToModal 200 0 0"});
    QCOMPARE(cnc.jogVelocities[0], 0);
    // A jog started before the popup opened still stops on the release.
    cnc.modalPopups.clear();
    cnc.applyNAction(NACTION_JOG_0_MINUS, false, nullptr, false);
    cnc.addModal(reinterpret_cast<KWidget *>(&popup));
    // The popup is open again, yet the release must reach the jog: were it handed to the popup,
    // the axis would keep moving with no key held.
    cnc.applyNAction(NACTION_JOG_0_MINUS, true, nullptr, false);
    QCOMPARE(cnc.jogVelocities[0], 0);
    // Still the one entry from the first press. Neither the press without a popup nor the release
    // with one asked the popup.
    QCOMPARE(cnc.logged.size(), 1);
    // Z keys jog with a popup open.
    cnc.applyNAction(NACTION_JOG_2_MINUS, false, nullptr, false);
    QVERIFY(cnc.jogVelocities[2] < 0);
}

void TstZelCNCNAction::stopAllStopsEveryAxis()
{
    ActionScreens screens;
    ActionCore cnc;
    // The stop has to work on both edges of the key. The second pass also shows that the axes can
    // be started again after the first stop.
    for (const bool released : {false, true}) {
        cnc.applyNAction(NACTION_JOG_0_PLUS, false, nullptr, false);
        cnc.applyNAction(NACTION_JOG_1_PLUS, false, nullptr, false);
        cnc.applyNAction(NACTION_JOG_2_PLUS, false, nullptr, false);
        cnc.applyNAction(NACTION_JOG_7_MINUS, false, nullptr, false);
        QVERIFY(cnc.jogVelocities[0] != 0 && cnc.jogVelocities[2] != 0);
        cnc.applyNAction(NACTION_JOG_STOP, released, nullptr, false);
        // Checks all eight axes, also those that were not started, so a stop that set some other
        // axis moving would be seen.
        for (int axis = 0; axis < 8; ++axis)
            QCOMPARE(cnc.jogVelocities[size_t(axis)], 0);
    }
}

void TstZelCNCNAction::stopAllStopsInAxisOrder()
{
    // Each stop sends a frame for its axis and every axis still jogging: with all eight
    // jogging, stopping X, Y, Z, A, B, C, U, V in turn leaves one bit fewer each time.
    const QList<int> inOrder{0xFF, 0xFE, 0xFC, 0xF8, 0xF0, 0xE0, 0xC0, 0x80};
    for (const bool released : {false, true}) {
        ActionScreens screens;
        ActionCore cnc;
        for (const int start :
             {NACTION_JOG_0_PLUS, NACTION_JOG_1_PLUS, NACTION_JOG_2_PLUS, NACTION_JOG_3_PLUS,
              NACTION_JOG_4_PLUS, NACTION_JOG_5_PLUS, NACTION_JOG_6_PLUS, NACTION_JOG_7_PLUS})
            cnc.applyNAction(start, false, nullptr, false);
        // Drops the frames of the eight starts, so the list compared below holds those of the stop
        // alone.
        cnc.clear();
        cnc.applyNAction(NACTION_JOG_STOP, released, nullptr, false);
        QCOMPARE(jogMasks(cnc), inOrder);
    }
}

void TstZelCNCNAction::shiftToggleInvertsOnPressOnly()
{
    ActionScreens screens;
    ActionCore cnc;
    // Sets a known starting mode, since the action inverts whatever it finds.
    cnc.jogShiftMode = false;
    cnc.applyNAction(NACTION_JOG_SHIFT_TOGGLE, false, nullptr, false);
    QVERIFY(cnc.jogShiftMode);
    QCOMPARE(cnc.getFVariable(7388), 1.0);
    // Spoils the mirror variable on purpose. The release must write it again from jogShiftMode;
    // left untouched, it would stay 0 and the check below would fail.
    cnc.setVariable(7388, 0);
    cnc.applyNAction(NACTION_JOG_SHIFT_TOGGLE, true, nullptr, false);
    QVERIFY(cnc.jogShiftMode);
    QCOMPARE(cnc.getFVariable(7388), 1.0);
    // The Ctrl modifiers set and clear on press and on release alike.
    cnc.applyNAction(NACTION_JOG_CTRL_SET, true, nullptr, false);
    QVERIFY(cnc.jogCtrlMode);
    QCOMPARE(cnc.getFVariable(7389), 1.0);
    cnc.applyNAction(NACTION_JOG_CTRL_CLEAR, false, nullptr, false);
    QVERIFY(!cnc.jogCtrlMode);
    QCOMPARE(cnc.getFVariable(7389), 0.0);
    // A held jog key takes the new speed at once: the jog is sent again.
    cnc.applyNAction(NACTION_JOG_0_PLUS, false, nullptr, false);
    // Shift mode is on at this point, so this is the fast jog. The toggle below switches it off,
    // and the held key must go on in the same direction at a lower speed.
    const int fast = cnc.jogVelocities[0];
    QVERIFY(fast > 0);
    cnc.applyNAction(NACTION_JOG_SHIFT_TOGGLE, false, nullptr, false);
    QVERIFY(!cnc.jogShiftMode);
    QVERIFY(cnc.jogVelocities[0] > 0 && cnc.jogVelocities[0] < fast);
}

void TstZelCNCNAction::shiftReleaseSendsTheHeldJogAgain()
{
    ActionScreens screens;
    ActionCore cnc;
    cnc.jogShiftMode = false;
    cnc.applyNAction(NACTION_JOG_0_PLUS, false, nullptr, false);
    cnc.applyNAction(NACTION_JOG_SHIFT_TOGGLE, false, nullptr, false);
    const int shifted = cnc.jogVelocities[0];
    // Forgets the frames of the jog and the toggle, so the one mask expected below can come only
    // from the release.
    cnc.clear();
    cnc.setVariable(7388, 0);
    // The release keeps the mode, writes its mirror again and repeats the held key's jog.
    cnc.applyNAction(NACTION_JOG_SHIFT_TOGGLE, true, nullptr, false);
    QVERIFY(cnc.jogShiftMode);
    QCOMPARE(cnc.getFVariable(7388), 1.0);
    QCOMPARE(cnc.jogVelocities[0], shifted);
    // Exactly one frame, with the bit of axis 0: the held jog was repeated once and no other axis
    // was touched.
    QCOMPARE(jogMasks(cnc), QList<int>{0x01});
    // Nothing held: nothing to repeat.
    cnc.applyNAction(NACTION_JOG_0_PLUS, true, nullptr, false);
    // Releasing the key sent a stop frame of its own, which has to go before the empty list below
    // can mean that nothing was repeated.
    cnc.clear();
    cnc.applyNAction(NACTION_JOG_SHIFT_TOGGLE, true, nullptr, false);
    QVERIFY(jogMasks(cnc).isEmpty());
}

void TstZelCNCNAction::pressOnlyActionsIgnoreRelease()
{
    ActionScreens screens;
    ActionCore cnc;
    // Variable 8010 grows by one with a play. The test compares against the value read here, so it
    // does not depend on where the count starts.
    const double plays = cnc.getFVariable(8010);
    cnc.applyNAction(NACTION_PLAYER_PLAY, true, nullptr, false);
    QCOMPARE(cnc.getFVariable(8010), plays);
    cnc.applyNAction(NACTION_PLAYER_PLAY, false, nullptr, false);
    QCOMPARE(cnc.getFVariable(8010), plays + 1);
    QString parameter = QStringLiteral("7000");
    // The counterpart to play: setting a variable is not limited to the press, so the release
    // writes 1.
    cnc.applyNAction(NACTION_GVARIABLE_SET, true, &parameter, false);
    QCOMPARE(cnc.getFVariable(7000), 1.0);
}

void TstZelCNCNAction::resetAndPlay()
{
    ActionScreens screens;
    ActionCore cnc;
    // With work status 1 the action is refused as a whole: no flag, no reset and no timer.
    cnc.setWorkStatus(1);
    cnc.applyNAction(NACTION_PLAYER_RESET_AND_PLAY, false, nullptr, false);
    QVERIFY(!cnc.resetAndPlayFlag);
    QVERIFY(cnc.logged.isEmpty());
    QVERIFY(!cnc.resetAndPlayTimer()->isActive());

    cnc.setWorkStatus(0);
    const double plays = cnc.getFVariable(8010);
    cnc.applyNAction(NACTION_PLAYER_RESET_AND_PLAY, false, nullptr, false);
    QVERIFY(cnc.resetAndPlayFlag);
    // The reset is asked for with reload false. The override only logs it, so the flag checked
    // above is the executor's own.
    QCOMPARE(cnc.logged, QStringList{"resetProgramState 0"});
    QVERIFY(cnc.resetAndPlayTimer()->isActive());
    QCOMPARE(cnc.resetAndPlayTimer()->interval(), 300);
    // The play has not begun yet: it waits for the 300 ms timer, and the count is still the one
    // read before the action.
    QCOMPARE(cnc.getFVariable(8010), plays);
    // Runs the event loop until the timer has fired and the play is counted. A plain comparison
    // would fail, as nothing would deliver the timeout.
    QTRY_COMPARE(cnc.getFVariable(8010), plays + 1);
    // Stopping also clears the reset-and-play flag, which is still of interest after the play has
    // begun.
    cnc.playerStop();
    QVERIFY(!cnc.resetAndPlayFlag);
}

void TstZelCNCNAction::ncTie_data()
{
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QStringList>("expected");
    // An empty parameter means the plain tie. The corner rows reach playerNcCorner with the
    // number, while 0, 6 and text do nothing at all; they do not fall back to the plain tie.
    QTest::newRow("empty") << "" << QStringList{"playerNcTie"};
    QTest::newRow("corner 3") << "3" << QStringList{"playerNcCorner 3"};
    QTest::newRow("corner 5") << "5" << QStringList{"playerNcCorner 5"};
    QTest::newRow("6") << "6" << QStringList{};
    QTest::newRow("0") << "0" << QStringList{};
    QTest::newRow("text") << "x" << QStringList{};
}

void TstZelCNCNAction::ncTie()
{
    QFETCH(QString, parameter);
    QFETCH(QStringList, expected);
    ActionScreens screens;
    ActionCore cnc;
    cnc.applyNAction(NACTION_PLAYER_NC_TIE, false, &parameter, false);
    QCOMPARE(cnc.logged, expected);
    cnc.logged.clear();
    // A null parameter is taken like an empty one.
    cnc.applyNAction(NACTION_PLAYER_NC_TIE, false, nullptr, false);
    QCOMPARE(cnc.logged, QStringList{"playerNcTie"});
}

void TstZelCNCNAction::floodToggle()
{
    ActionScreens screens;
    {
        ActionCore cnc;
        DebugCollector debug;
        // No switch is registered under "flood", so the core object acts itself: it sets floodOn
        // and runs M08 with the value 0.
        cnc.applyNAction(NACTION_TOGGLE_FLOOD, false, nullptr, false);
        QVERIFY(cnc.floodOn);
        QCOMPARE(cnc.calls(), QStringList{"directPLC M08 0"});
        QCOMPARE(actionLines(debug.lines()), QStringList{"case NACTION_TOGGLE_FLOOD:"});
    }
    ActionCore cnc;
    FakeSwitch flood;
    // With a switch registered the executor toggles that and leaves the output to it. This switch
    // is connected to nothing, so floodOn stays false and no PLC is run.
    cnc.toggleControls.insert(QStringLiteral("flood"), &flood);
    DebugCollector debug;
    cnc.applyNAction(NACTION_TOGGLE_FLOOD, false, nullptr, false);
    cnc.applyNAction(NACTION_TOGGLE_FLOOD, true, nullptr, false);
    // Two, because the press and the release each toggle the switch; this action does not ignore
    // the release.
    QCOMPARE(flood.toggles, 2);
    QVERIFY(!cnc.floodOn);
    QVERIFY(cnc.calls().isEmpty());
    QCOMPARE(actionLines(debug.lines()),
             QStringList({"case NACTION_TOGGLE_FLOOD:", "case NACTION_TOGGLE_FLOOD:"}));
}

void TstZelCNCNAction::jogModeToggledOnce()
{
    ActionScreens screens;
    ActionCore cnc;
    cnc.applyNAction(NACTION_TOGGLE_JOG_MODE, false, nullptr, false);
    QCOMPARE(cnc.jogStepFlag, 1);
    // A registered switch changes the mode through its own binding, once.
    FakeSwitch jogMode;
    // Binds the switch as a screen would: toggle() emits toggled, which calls toggleButtonJogMode
    // on the core object.
    QObject::connect(&jogMode, &FakeSwitch::toggled, &cnc, &ZelCNC::toggleButtonJogMode);
    cnc.toggleControls.insert(QStringLiteral("jog-mode"), &jogMode);
    cnc.applyNAction(NACTION_TOGGLE_JOG_MODE, false, nullptr, false);
    QCOMPARE(jogMode.toggles, 1);
    // From 1 to 0 is one change. Had the executor changed the mode itself besides toggling the
    // switch, the two changes would cancel out and leave 1.
    QCOMPARE(cnc.jogStepFlag, 0);
    // Nothing is registered for the coordinates: nothing happens.
    cnc.applyNAction(NACTION_TOGGLE_COORDINATES, false, nullptr, false);
    QCOMPARE(jogMode.toggles, 1);
}

void TstZelCNCNAction::advancedConfig()
{
    // Without a settings window the settings tab is shown instead.
    const QString line = QStringLiteral("NAction 121: no settings window, the settings tab shown");
    ActionScreens screens;
    ActionCore cnc;
    QSignalSpy tab(&cnc, &ZelCNC::showCfg);
    {
        DebugCollector debug;
        cnc.applyNAction(NACTION_ADVANCED_CONFIG, false, nullptr, false);
        QCOMPARE(actionLines(debug.lines()), QStringList{line});
        QCOMPARE(screens.dialogs.calls, QStringList{"runAdvancedConfig 0"});
        // The dialog was tried first and returned false, and then the tab was asked for once.
        QCOMPARE(tab.count(), 1);
    }
    screens.dialogs.settingsWindow = true;
    DebugCollector debug;
    cnc.applyNAction(NACTION_ADVANCED_CONFIG, false, nullptr, false);
    QVERIFY(actionLines(debug.lines()).isEmpty());
    QCOMPARE(tab.count(), 1);
    // With the default dialogs there is no settings window either.
    QuietDialogs quiet;
    // Installs dialogs that open nothing and keeps the former set. It must be put back before the
    // test ends, because quiet is a local object and the installed set points to it.
    const ZelGuiNeighbours previous = setZelGuiNeighbours({nullptr, &quiet, nullptr, nullptr});
    cnc.applyNAction(NACTION_ADVANCED_CONFIG, false, nullptr, false);
    setZelGuiNeighbours(previous);
    QCOMPARE(actionLines(debug.lines()), QStringList{line});
    QCOMPARE(tab.count(), 2);
    // The screen buttons' slots open the dialogs at the work screen's size.
    screens.dialogs.calls.clear();
    // Called directly, these slots ask for the work screen's size, logged as 1, where the action
    // above asked for 0.
    cnc.runAdvancedConfig();
    cnc.runBasicConfig();
    QCOMPARE(screens.dialogs.calls, (QStringList{"runAdvancedConfig 1", "runBasicConfig 1"}));
    QCOMPARE(tab.count(), 2);
}

void TstZelCNCNAction::workScreenViews()
{
    ActionScreens screens;
    ActionCore cnc;
    cnc.applyNAction(NACTION_SHOW_WIDGET_CENTRING, false, nullptr, false);
    cnc.applyNAction(NACTION_SHOW_WIDGET_ROTATION, false, nullptr, false);
    // A release must not open the view a second time: the list below holds each view once.
    cnc.applyNAction(NACTION_SHOW_WIDGET_ROTATION, true, nullptr, false);
    QCOMPARE(screens.views.commands, QList<ZelViewCommand>({ZelViewCommand::ShowCentringView,
                                                            ZelViewCommand::ShowRotationView}));
    QSignalSpy log(&cnc, &ZelCNC::showLog);
    QSignalSpy support(&cnc, &ZelCNC::showSupport);
    cnc.applyNAction(NACTION_SHOW_WIDGET_LOG, false, nullptr, false);
    cnc.applyNAction(NACTION_SHOW_WIDGET_SUPPORT, false, nullptr, false);
    QCOMPARE(log.count(), 1);
    QCOMPARE(support.count(), 1);
}

void TstZelCNCNAction::gvariables_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<int>("variable");
    QTest::addColumn<double>("before");
    QTest::addColumn<float>("step");
    QTest::addColumn<double>("after");
    QTest::addColumn<QString>("message");
    // A null string, used both for no expected message and as an empty message column. In the
    // parameter column a null string means that no parameter is passed at all, which differs from
    // "".
    const QString none;
    // The value is off by 0.0000005 and still counts as the entry 1, so the next entry, 2, is
    // stored. An exact comparison would find no match and give the first entry, 0.
    QTest::newRow("switch near 1")
        << 800 << "7000/0;1;2" << 7000 << 1.0000005 << 1.0f << 2.0 << none;
    QTest::newRow("switch last wraps") << 800 << "7000/0;1;2" << 7000 << 2.0 << 1.0f << 0.0 << none;
    // The value 5 matches no entry, so the list starts over at its first one.
    QTest::newRow("switch none near") << 800 << "7000/0;1;2" << 7000 << 5.0 << 1.0f << 0.0 << none;
    // The empty entry and x are left out, which leaves 3 and 4; from 3 the next is 4.
    QTest::newRow("switch skips bad entries")
        << 800 << "7000/;x;3;4" << 7000 << 3.0 << 1.0f << 4.0 << none;
    // Without a list, or with an empty one, the variable keeps its value and no message appears.
    QTest::newRow("switch without list") << 800 << "7000" << 7000 << 5.0 << 1.0f << 5.0 << none;
    QTest::newRow("switch empty list") << 800 << "7000/" << 7000 << 5.0 << 1.0f << 5.0 << none;
    QTest::newRow("toggle bad") << 801 << "x" << 7000 << 5.0 << 1.0f << 5.0
                                << "Error:Wrong Parameter for GVARIABLE_TOGGLE";
    // The toggle does not reduce the value to 0 or 1: 2 becomes 3, while 1 becomes 0. Both agree
    // with flipping the lowest bit.
    QTest::newRow("toggle 2") << 801 << "7000" << 7000 << 2.0 << 1.0f << 3.0 << none;
    QTest::newRow("toggle 1") << 801 << "7000" << 7000 << 1.0 << 1.0f << 0.0 << none;
    // The amount is added to the value, 1 + 2.5 = 3.5, where action 805 replaces the value. With
    // the amount missing nothing changes, and an unreadable amount is reported.
    QTest::newRow("change") << 802 << "7000/2.5" << 7000 << 1.0 << 1.0f << 3.5 << none;
    QTest::newRow("change one part") << 802 << "7000" << 7000 << 1.0 << 1.0f << 1.0 << none;
    QTest::newRow("change bad value") << 802 << "7000/y" << 7000 << 1.0 << 1.0f << 1.0
                                      << "Error:Wrong Parameter for GVARIABLE_CHANGE";
    QTest::newRow("clear") << 803 << "7000" << 7000 << 4.0 << 1.0f << 0.0 << none;
    QTest::newRow("set") << 804 << "7000" << 7000 << 4.0 << 1.0f << 1.0 << none;
    QTest::newRow("vset") << 805 << "7000/-3" << 7000 << 4.0 << 1.0f << -3.0 << none;
    QTest::newRow("vbox") << 806 << "7000/8" << 7000 << 4.0 << 1.0f << 8.0 << none;
    QTest::newRow("vset bad number")
        << 805 << "z/8" << 7000 << 4.0 << 1.0f << 4.0 << "Error:Wrong Parameter for GVARIABLE_VSET";
    QTest::newRow("inc") << 807 << "7000" << 7000 << 4.0 << 1.0f << 5.0 << none;
    // The amount comes from the variable's own step: 4 + 0.5 = 4.5. The row above uses a step of
    // 1.
    QTest::newRow("inc by step") << 807 << "7000" << 7000 << 4.0 << 0.5f << 4.5 << none;
    QTest::newRow("dec") << 808 << "7000" << 7000 << 4.0 << 1.0f << 3.0 << none;
    QTest::newRow("dec by step") << 808 << "7000" << 7000 << 4.0 << 0.5f << 3.5 << none;
    // The null parameter becomes a null pointer in the test and gives "No Parameter"; text that is
    // no number gives "Wrong Parameter". In both cases the variable keeps its 4.
    QTest::newRow("inc missing") << 807 << QString() << 7000 << 4.0 << 1.0f << 4.0
                                 << "Error:No Parameter for GVARIABLE_INC";
    QTest::newRow("switch missing") << 800 << QString() << 7000 << 4.0 << 1.0f << 4.0
                                    << "Error:No Parameter for GVARIABLE_SWITCH";
    QTest::newRow("dec bad") << 808 << "q" << 7000 << 4.0 << 1.0f << 4.0
                             << "Error:Wrong Parameter for GVARIABLE_DEC";
}

void TstZelCNCNAction::gvariables()
{
    QFETCH(int, action);
    QFETCH(QString, parameter);
    QFETCH(int, variable);
    QFETCH(double, before);
    QFETCH(float, step);
    QFETCH(double, after);
    QFETCH(QString, message);
    ActionScreens screens;
    ActionCore cnc;
    cnc.setGVariable(variable, before);
    cnc.setVariableStep(variable, step);
    // Created after the variable and its step are set, so it gathers the messages of the action
    // alone.
    MessageCollector messages;
    cnc.applyNAction(action, false, parameter.isNull() ? nullptr : &parameter, false);
    QVERIFY(qAbs(cnc.getFVariable(variable) - after) < 1e-9);
    const QStringList expected = message.isEmpty() ? QStringList() : QStringList{message};
    QCOMPARE(messages.texts(), expected);
    // The level is read only where a message is expected; first() on an empty list is not allowed.
    if (!message.isEmpty())
        QCOMPARE(messages.messages().first().level, 1);
}

void TstZelCNCNAction::multiplierLoop_data()
{
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<double>("variable");
    // 100 is the last entry, so the loop wraps to 1.
    QTest::newRow("next in list") << "1;100" << 100 << 1 << 1.0;
    // A multiplier that is not in the list is treated as if it stood at the first entry: from 10
    // the loop goes to the one after 1, which is 100.
    QTest::newRow("not in list") << "1;100" << 10 << 100 << 100.0;
    QTest::newRow("first to second") << "1;100" << 1 << 100 << 100.0;
    QTest::newRow("one entry") << "10" << 1000 << 10 << 10.0;
    // No entry can be read, so the multiplier stays at 10. The -1 in the last column is the value
    // the test stored beforehand and shows that variable 8356 was not written.
    QTest::newRow("no integers") << "a;b" << 10 << 10 << -1.0;
    // Separators alone count as no list: the built-in steps apply and 100 goes to 1000, unlike the
    // row above, where there are entries but none is a number.
    QTest::newRow("only separators") << ";;" << 100 << 1000 << -1.0;
    // The built-in loop wraps from 1000 to 1. A value outside it, such as 7 two rows down, goes to
    // 1, and variable 8356 is not written in any of these rows.
    QTest::newRow("none 1000") << QString() << 1000 << 1 << -1.0;
    QTest::newRow("none 1") << QString() << 1 << 10 << -1.0;
    QTest::newRow("none odd") << QString() << 7 << 1 << -1.0;
}

void TstZelCNCNAction::multiplierLoop()
{
    QFETCH(QString, parameter);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(double, variable);
    ActionScreens screens;
    ActionCore cnc;
    // A value no multiplier can have, so that a write by the loop can be told from no write.
    cnc.setGVariable(8356, -1);
    XhcRecord record(before);
    cnc.applyNAction(NACTION_PENDANT_MUL_LOOP, false, parameter.isNull() ? nullptr : &parameter,
                     false);
    QCOMPARE(record.record.step_mul.load(), after);
    QCOMPARE(cnc.getFVariable(8356), variable);
}

void TstZelCNCNAction::multiplierSteps()
{
    ActionScreens screens;
    ActionCore cnc;
    {
        // The steps do not wrap as the loop does: at 1000 an increase changes nothing, and at 1
        // neither does a decrease. In between they move by a factor of ten.
        XhcRecord record(1000);
        cnc.applyNAction(NACTION_PENDANT_MUL_INC, false, nullptr, false);
        QCOMPARE(record.record.step_mul.load(), 1000);
        record.record.step_mul.store(10);
        cnc.applyNAction(NACTION_PENDANT_MUL_DEC, false, nullptr, false);
        QCOMPARE(record.record.step_mul.load(), 1);
        cnc.applyNAction(NACTION_PENDANT_MUL_DEC, false, nullptr, false);
        QCOMPARE(record.record.step_mul.load(), 1);
        cnc.applyNAction(NACTION_PENDANT_MUL_INC, false, nullptr, false);
        QCOMPARE(record.record.step_mul.load(), 10);
    }
    // The record lives whether or not a pendant is plugged in: a multiplier outside the
    // loop's list goes to its first entry's successor, and the G-variable follows.
    {
        XhcRecord record(10);
        cnc.setGVariable(8356, -1);
        QString parameter = QStringLiteral("1;100");
        cnc.applyNAction(NACTION_PENDANT_MUL_LOOP, false, &parameter, false);
        QCOMPARE(record.record.step_mul.load(), 100);
        QCOMPARE(cnc.getFVariable(8356), 100.0);
        cnc.applyNAction(NACTION_PENDANT_MUL_INC, false, nullptr, false);
        QCOMPARE(record.record.step_mul.load(), 1000);
    }
    // Hardware pendant 0 loops its multiplier with or without a wireless pendant.
    ZelPendant board;
    board.wheel_index = 0;
    board.mul = 3;
    // The list keeps a copy, so the result is read through pendantHard(0) and not from board.
    // Starting at 3, the loop comes round to 0.
    cnc.mpg_wheels.push_back(board);
    cnc.applyNAction(NACTION_PENDANT_MUL_LOOP, false, nullptr, false);
    QCOMPARE(int(cnc.pendantHard(0)->mul), 0);
    // The wheel's own multiplier loops 0, 1, 2, 3, 0.
    ZelPendant wheel;
    QCOMPARE(wheel.loopMul(), 1);
    QCOMPARE(wheel.loopMul(), 2);
    QCOMPARE(wheel.loopMul(), 3);
    QCOMPARE(wheel.loopMul(), 0);
}

void TstZelCNCNAction::pendantMultiplierButtons()
{
    ActionScreens screens;
    ActionCore cnc;
    // No dialog is asked while there is no on-screen pendant, but the hardware pendant's step is
    // still set; the log compared at the end begins with this press.
    cnc.applyNAction(NACTION_PENDANT_MUL_2, false, nullptr, false);
    QVERIFY(screens.dialogs.calls.isEmpty()); // no on-screen pendant
    int pendant = 0;
    QWidget *previous = PendantWidget;
    PendantWidget = reinterpret_cast<QWidget *>(&pendant);
    cnc.applyNAction(NACTION_PENDANT_MUL_3, false, nullptr, false);
    // Put back before the checks: a failing QCOMPARE returns at once, and the global would then
    // keep the address of a local variable.
    PendantWidget = previous;
    QCOMPARE(screens.dialogs.calls, QStringList{"changePendantMul 3"});
    // Multiplier 2 gives a step of 0.1 and multiplier 3 a step of 1, ten times as much.
    QCOMPARE(cnc.logged, QStringList({"updateHardPendantStep 0.1", "updateHardPendantStep 1"}));
}

void TstZelCNCNAction::parkingAndWorkCoordinates_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("calls");
    const QStringList none;
    // A numbered position is asked about first. Its two lines wait in confirmedDirectRun, and
    // nothing is run yet, so the calls column is empty. The rows for 0 and 11 show that numbers
    // outside the range open no question.
    QTest::newRow("parking 10")
        << 651 << "10" << 0
        << QStringList{"askConfirmation Send machine to Parking Position #10. Are you sure?"}
        << QStringList({"#7990=10", "M305"}) << none;
    QTest::newRow("parking 0") << 651 << "0" << 0 << none << none << none;
    QTest::newRow("parking 11") << 651 << "11" << 0 << none << none << none;
    // An empty parameter opens the keypad instead. The list then starts with the marker
    // direct-run, followed by the text in which %v holds the place of the number.
    QTest::newRow("parking keypad")
        << 651 << "" << 0
        << QStringList{"openNumpad Move to Parking Position (macro M300). Enter Parking # (0..9)"}
        << QStringList({"direct-run", "#100=%v;G10L80P7210Q%v;M300"}) << none;
    QTest::newRow("work coordinate Z")
        << 652 << "" << 2 << QStringList{"openNumpad Set Work Coordinate Z"}
        << QStringList({"direct-run", "G92 Z%v", "G92 Z%v"}) << none;
    // The reset needs no number and no question: it runs G92 at once with the letter of the
    // selected axis. Index 8 is W, and 9 names no axis, so nothing happens.
    QTest::newRow("reset Z") << 653 << "" << 2 << none << none << QStringList{"directRun G92 Z0"};
    QTest::newRow("reset W") << 653 << "" << 8 << none << none << QStringList{"directRun G92 W0"};
    QTest::newRow("axis 9") << 652 << "" << 9 << none << none << none;
    QTest::newRow("reset axis 9") << 653 << "" << 9 << none << none << none;
}

void TstZelCNCNAction::parkingAndWorkCoordinates()
{
    QFETCH(int, action);
    QFETCH(QString, parameter);
    QFETCH(int, axis);
    QFETCH(QStringList, dialogs);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, calls);
    ActionScreens screens;
    ActionCore cnc;
    cnc.selectedAxis = axis;
    // The parameter is passed in all rows, if need be as an empty string, so the null case is not
    // covered here.
    cnc.applyNAction(action, false, &parameter, false);
    QCOMPARE(screens.dialogs.calls, dialogs);
    QCOMPARE(cnc.confirmedDirectRun, lines);
    QCOMPARE(cnc.calls(), calls);
}

void TstZelCNCNAction::plcActions_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("dialogs");
    QTest::newRow("plc with parameter")
        << 609 << "M07/5" << QStringList{"directPLC M07 5"} << QStringList();
    QTest::newRow("plc alone") << 609 << "M07" << QStringList{"directPLC M07 0"} << QStringList();
    // The value counts only when there are exactly two parts. With three, the name is still used
    // but the value falls back to 0, as if it were absent.
    QTest::newRow("plc three parts")
        << 609 << "M07/1/2" << QStringList{"directPLC M07 0"} << QStringList();
    QTest::newRow("plc empty") << 609 << "" << QStringList() << QStringList();
    QTest::newRow("soft plc value")
        << 610 << "PUMP/7" << QStringList{"startSoftPLC PUMP 7"} << QStringList();
    // A value that is no number does not stop the start: the PLC runs through the overload without
    // a value.
    QTest::newRow("soft plc bad value")
        << 610 << "PUMP/x" << QStringList{"startSoftPLC PUMP"} << QStringList();
    QTest::newRow("soft plc alone")
        << 610 << "PUMP" << QStringList{"startSoftPLC PUMP"} << QStringList();
    // With nothing before the first slash there is no name, so nothing is started.
    QTest::newRow("soft plc no name") << 610 << "/a/b" << QStringList() << QStringList();
    // The $ separates the question from what follows it: "Sure?" is shown and PUMP is kept until
    // the answer.
    QTest::newRow("soft plc confirm")
        << 611 << "Sure?$PUMP" << QStringList() << QStringList{"askConfirmation Sure?"};
    // Without a question the text goes to directRun in one piece, the empty entry included. The
    // confirmed form below is split at the semicolons into separate lines.
    QTest::newRow("gcodes") << 612 << "G0X0;;G0Y0" << QStringList{"directRun G0X0;;G0Y0"}
                            << QStringList();
    QTest::newRow("gcodes empty") << 612 << "" << QStringList() << QStringList();
    QTest::newRow("soft plc confirm empty") << 611 << "" << QStringList() << QStringList();
    QTest::newRow("gcodes confirm")
        << 613 << "Q$G0X0;G0Y0" << QStringList() << QStringList{"askConfirmation Q"};
}

void TstZelCNCNAction::plcActions()
{
    QFETCH(int, action);
    QFETCH(QString, parameter);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, dialogs);
    ActionScreens screens;
    ActionCore cnc;
    DebugCollector debug;
    cnc.applyNAction(action, false, &parameter, true);
    QCOMPARE(cnc.all(), calls);
    QCOMPARE(screens.dialogs.calls, dialogs);
    // The name must be waiting although nothing was started, since the recording dialog never
    // confirms.
    if (action == 611 && !parameter.isEmpty())
        QCOMPARE(cnc.softPlcPendingName, QStringLiteral("PUMP"));
    if (action == 613 && !parameter.isEmpty())
        QCOMPARE(cnc.confirmedDirectRun, QStringList({"G0X0", "G0Y0"}));
    if (action == 609 && parameter.isEmpty())
        QVERIFY(debug.lines().contains("Can't run PLC, parameter is empty"));
}

void TstZelCNCNAction::directOutputs_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<int>("variable");
    QTest::addColumn<int>("value");
    // The parameter may be in C notation: 0x10 is stored as 16 in variable 40. Clearing goes
    // through variable 41.
    QTest::newRow("bit set hex") << 655 << "0x10" << 40 << 16;
    QTest::newRow("bit clear") << 656 << "3" << 41 << 3;
    // A variable of -1 marks a row in which no record may be sent.
    QTest::newRow("bit bad") << 655 << "x" << -1 << 0;
    // Channel and value share one word, the channel from bit 12 up: (1 << 12) | 300 = 4096 + 300 =
    // 4396.
    QTest::newRow("pwm") << 657 << "1/300" << 44 << ((1 << 12) | 300);
    QTest::newRow("pwm one part") << 657 << "1" << -1 << 0;
    QTest::newRow("pwm bad value") << 657 << "1/q" << -1 << 0;
}

void TstZelCNCNAction::directOutputs()
{
    QFETCH(int, action);
    QFETCH(QString, parameter);
    QFETCH(int, variable);
    QFETCH(int, value);
    ActionScreens screens;
    ActionCore cnc;
    cnc.applyNAction(action, false, &parameter, false);
    const QList<QVector<quint16>> records = cnc.mailbox();
    // For a bad parameter nothing may reach the mailbox. The return is needed, as the checks below
    // read the first record.
    if (variable < 0) {
        QVERIFY(records.isEmpty());
        return;
    }
    // One action sends one record, whose first word is the variable and whose second is the value.
    QCOMPARE(records.size(), 1);
    QCOMPARE(int(records[0].value(0)), variable);
    QCOMPARE(int(records[0].value(1)), value);
}

void TstZelCNCNAction::nestedActionWithoutParameter()
{
    ActionScreens screens;
    ActionCore cnc;
    MessageCollector messages;
    QString empty;
    // An empty parameter and a null one are refused alike, the first on a press and the second on
    // a release, so the message appears twice.
    cnc.applyNAction(NACTION_CNC_ACTION, false, &empty, false);
    cnc.applyNAction(NACTION_CNC_ACTION, true, nullptr, false);
    QCOMPARE(messages.texts(), QStringList({"Error:No Parameter for CNC_ACTION",
                                            "Error:No Parameter for CNC_ACTION"}));
    QCOMPARE(messages.messages().first().level, 1);
    QString nested = QStringLiteral("player-play");
    cnc.applyNAction(NACTION_CNC_ACTION, false, &nested, false);
    // The name is handed on as it stands, with the press as 0. The refused calls above left
    // nothing in this list.
    QCOMPARE(cnc.calls(), QStringList{"applyAction player-play 0"});
}

void TstZelCNCNAction::namedPanels()
{
    ActionScreens screens;
    ActionCore cnc;
    QString name = QStringLiteral("panel-a");
    cnc.applyNAction(NACTION_ZELWIDGET_SHOW, false, &name, false);
    cnc.applyNAction(NACTION_ZELWIDGET_HIDE, false, &name, false);
    // Neither the release nor the press without a name may add an entry, so the list keeps the two
    // from above.
    cnc.applyNAction(NACTION_ZELWIDGET_SHOW, true, &name, false);
    cnc.applyNAction(NACTION_ZELWIDGET_SHOW, false, nullptr, false);
    QCOMPARE(screens.dialogs.calls, QStringList({"show panel-a", "hide panel-a"}));
}

void TstZelCNCNAction::unknownAndEmptyNumbers_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("unknown");
    // Numbers with no operation behind them: each must leave one "Unknown NAction" line, on the
    // press and on the release.
    for (const int n : {0, 99, 134, 199, 243, 502, 561, 601, 614, 666, 809, 862, 999})
        QTest::newRow(qPrintable(QString::number(n))) << n << true;
    // Numbers the executor knows but does nothing for; they must not be reported as unknown.
    for (const int n : {358, 405, 406, 551, 654, 750, 760, 772})
        QTest::newRow(qPrintable(QString::number(n))) << n << false;
}

void TstZelCNCNAction::unknownAndEmptyNumbers()
{
    QFETCH(int, action);
    QFETCH(bool, unknown);
    ActionScreens screens;
    ActionCore cnc;
    for (const bool released : {false, true}) {
        // Both collectors are made anew in each pass, so a line from the press cannot pass for one
        // from the release.
        DebugCollector debug;
        MessageCollector messages;
        // A parameter that the variable actions would accept, so that the silence checked below is
        // not owed to a missing or unreadable one.
        QString parameter = QStringLiteral("7000/1");
        cnc.applyNAction(action, released, &parameter, false);
        const QStringList expected =
            unknown ? QStringList{QStringLiteral("Unknown NAction: %1").arg(action)}
                    : QStringList();
        // Compares the unfiltered lines, so any other debug output in the call would fail the test
        // as well.
        QCOMPARE(debug.lines(), expected);
        QVERIFY(messages.texts().isEmpty());
        QVERIFY(cnc.all().isEmpty());
        QVERIFY(cnc.records().isEmpty());
        QVERIFY(screens.dialogs.calls.isEmpty());
    }
}

ZEL_TEST(TstZelCNCNAction)
#include "tst_zelcnc_naction.moc"
