// The string entry point of the actions and the text actions of the screen controls over a
// recording core object on a clock of the test: the spacing through the action queue, the
// pre-parsed numbers of an item, the hardware-key items, the rows of the string-only actions
// and the forms of the text actions.
#include <support/devicerig.h>
#include "jogaxesrig.h"
#include "quietdialogs.h"
#include "quietviews.h"
#include "recordingdialogs.h"
#include "scopedscreens.h"
#include "wirelesspendant.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelpendant.h>
#include <motion/zel_xhc_t.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimerEvent>
#include <QtTest>

#include <array>

namespace
{

using StringActionDialogs = RecordingDialogs;
using StringActionScreens = ScopedScreens<StringActionDialogs, QuietViews>;

// The core object with the operations the string actions call recorded as text, on the
// test's action clock, jogging continuously on eight linear axes.
class StringActionCore : public RecordingCore
{
public:
    // The tests compare the recorded lists whole and often without clearing them first, so the
    // preparation done here must leave no entry in them. Variable 7070 at 0 selects continuous
    // jogging; jogModes reads the same variable as 1 in step mode.
    StringActionCore()
    {
        setUpLinearJogAxes(*this);
        setVariable(7070, 0);
        setVariable(7074, 100);
        // The lambda reads now at each call instead of copying it, so a test moves time simply by
        // assigning now, and no test has to wait in real time.
        actionClock = [this] { return now; };
    }
    // Records the call first and then runs the real operation, so a numbered action still has its
    // effect on the core. The flags print as 0 or 1: number 5 with data d1 on a press gives
    // "applyNAction 5 0 d1 0". A null parameter is written as the word null, which keeps it apart
    // from an empty text.
    void applyNAction(int number, bool released, const QString *parameter, bool option) override
    {
        logged << QStringLiteral("applyNAction %1 %2 %3 %4")
                      .arg(number)
                      .arg(released)
                      .arg(parameter ? *parameter : QStringLiteral("null"))
                      .arg(option);
        ZelCNC::applyNAction(number, released, parameter, option);
    }
    // Forwarded to the real operation, so the variable holds the new value when a test reads it
    // back. The default number format drops needless decimals: 6.0 is recorded as "6" and 2.5 as
    // "2.5", and the expected rows are written that way.
    void setGVariable(int n, double value) override
    {
        logged << QStringLiteral("setGVariable %1 %2").arg(n).arg(value);
        ZelCNC::setGVariable(n, value);
    }
    // From here down the overrides only record and do not call the base class, so no program
    // starts and no device is addressed. Both forms of startSoftPLC report success; their entries
    // differ by the value at the end, which lets a row tell which form the action chose.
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
    void softPLC_Param(const QString &text, int value) override
    {
        logged << QStringLiteral("softPLC_Param %1 %2").arg(text).arg(value);
    }
    void multidevPLC(const QString &action) override
    {
        logged << QStringLiteral("multidevPLC ") + action;
    }
    // The value is unsigned, so a text of -1 arrives here as 4294967295 and is recorded like that.
    void directZelDevVar(const QString &device, unsigned short variable, unsigned value) override
    {
        logged << QStringLiteral("directZelDevVar %1 %2 %3").arg(device).arg(variable).arg(value);
    }
    void updateHardPendantStep(double step) override
    {
        logged << QStringLiteral("updateHardPendantStep %1").arg(step);
    }
    // What the actions did: the core's operations, the recording core's calls without the
    // entry point's own, then the dialogs'.
    QStringList effects(const StringActionDialogs &dialogs) const
    {
        // The three sources are joined one after the other, not merged by time. Order is kept
        // inside each source only, so a row that expects entries from more than one of them must
        // list them in this sequence.
        QStringList out = logged;
        for (const QString &call : calls()) {
            if (!call.startsWith(QLatin1String("applyAction ")))
                out << call;
        }
        return out + dialogs.calls;
    }
    qint64 now = 0;
    QStringList logged;
};

void sendTick(ZelCNC &cnc, int id)
{
    // sendEvent delivers at once and leaves ownership with the sender, so the event can live on
    // the stack, and whatever the core does on the tick is finished when the function returns. The
    // id must be one the core knows, which is why the callers take it from coarseTimerId.
    QTimerEvent event(id);
    QCoreApplication::sendEvent(&cnc, &event);
}

// A hardware-key item of the profile with its action attributes.
void makeHardKey(KXmlItem &item, const QString &action, const QString &data,
                 const QString &action2 = QString(), const QString &data2 = QString())
{
    // The name is what makes the entry point read the action attributes of an item: with another
    // name, as in the "other item" row of hardKeyItems, the same attributes are ignored. The first
    // pair serves a press and the second pair a release.
    item.setAttribute(QStringLiteral("name"), QStringLiteral("cnc-hardkey-generated-3"));
    item.setAttribute(QStringLiteral("action"), action);
    item.setAttribute(QStringLiteral("data"), data);
    item.setAttribute(QStringLiteral("action2"), action2);
    item.setAttribute(QStringLiteral("data2"), data2);
}

// The heads of the debug lines that the entry point writes for what it cannot read.
QStringList refusals(const QStringList &lines)
{
    // Two of the heads differ only by the space after the colon; both spellings occur, for example
    // for the two jog directions in jogTexts. No head is the beginning of another, so their order
    // here does not matter.
    static const char *const Heads[] = {"Error: Unknown",           "Error:Unknown",
                                        "Hotkey//plc-run//",        "ApplyAction:: Unknown",
                                        "Error: Wrong format",      "binary-set"};
    QStringList out;
    for (const QString &line : lines) {
        for (const char *head : Heads) {
            if (line.startsWith(QLatin1String(head))) {
                // Only the head is kept, once for each matching line and in the order of the
                // lines. Other debug output is dropped, so an extra line with a different
                // beginning does not upset the rows.
                out << QLatin1String(head);
                break;
            }
        }
    }
    return out;
}

// A screen switch: its toggle slot counts and emits toggled, as a check button's.
class RegisteredSwitch : public QObject
{
    Q_OBJECT
public:
    int toggles = 0;
public slots:
    void toggle() { ++toggles; }
};

using Signs = std::array<int, 8>;

} // namespace

// The macro specialises a Qt template, so it must stand at global scope, outside the unnamed
// namespace, and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Signs)

class TstZelCNCApplyAction : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests in the order of their declaration. A slot whose name
    // ends in _data is not a test itself: it fills the table for the slot of the same name without
    // the ending, so the two must be renamed together.
    void stringActionsAreSpaced();
    void preParsedNumbers_data();
    void preParsedNumbers();
    void hardKeyItems_data();
    void hardKeyItems();
    void jogTexts_data();
    void jogTexts();
    void pendantSteps_data();
    void pendantSteps();
    void pendantMultiplierAndAxis();
    void gvariableSteps_data();
    void gvariableSteps();
    void hotkeyVariables_data();
    void hotkeyVariables();
    void jogModes_data();
    void jogModes();
    void showWidgetRowsEnd();
    void stringOnlyRows_data();
    void stringOnlyRows();
    void registeredToggleButton();
    void textActions_data();
    void textActions();
    void panelCodes_data();
    void panelCodes();
};

// Follows one queue through time. A direct call runs once 32 ms have passed since the last string
// action that ran, and a tick replays a waiting record only after more than 32 ms. Both limits are
// tested on each side, so the times below are exact and cannot be rounded.
void TstZelCNCApplyAction::stringActionsAreSpaced()
{
    // Declared before the core object here and in the other tests, so it is destroyed after it and
    // is still in place while the core is torn down.
    StringActionScreens screens;
    StringActionCore cnc;
    KXmlItem item;
    cnc.now = 0;
    // On a fresh core at time 0 nothing holds back the first action, and it starts the spacing
    // clock from 0.
    cnc.applyAction(QStringLiteral("player-nc-reset"), -1, nullptr, false);
    QCOMPARE(cnc.calls().filter("playerNcReset").size(), 1);
    cnc.now = 10;
    // Only 10 ms after the reset, so this one has to wait. Number, item and flag all differ from
    // the values used elsewhere in the test, so a record that lost one of them would show.
    cnc.applyAction(QStringLiteral("servo-pid-on"), 7, &item, true);
    QVERIFY(!cnc.calls().contains("slotServoON"));
    QCOMPARE(cnc.queuedActions.size(), 1);
    // A copy, because the record leaves the queue further down.
    const action_item_t queued = cnc.queuedActions.first();
    QCOMPARE(queued.action, QStringLiteral("servo-pid-on"));
    QCOMPARE(queued.number, 7);
    // The record holds the caller's pointer and not a copy of the item, so an item handed to
    // applyAction must live at least until its record is replayed.
    QCOMPARE(queued.item, &item);
    QVERIFY(queued.flag);

    // 32 ms after the last action that ran: still waiting.
    cnc.now = 32;
    sendTick(cnc, cnc.coarseTimerId(128));
    QCOMPARE(cnc.queuedActions.size(), 1);
    // The 50 ms tick never replays.
    cnc.now = 33;
    sendTick(cnc, cnc.coarseTimerId(50));
    QCOMPARE(cnc.queuedActions.size(), 1);
    QVERIFY(!cnc.calls().contains("slotServoON"));
    // Same moment as the tick before, but another timer: 33 ms after the reset the limit is
    // passed, so this tick takes the record out of the queue and runs it.
    sendTick(cnc, cnc.coarseTimerId(300));
    QVERIFY(cnc.queuedActions.isEmpty());
    QCOMPARE(cnc.calls().filter("slotServoON").size(), 1);

    // The replayed action restarted the clock: 31 ms later an action waits, 32 ms later one
    // runs at once; one record per tick, in their order.
    cnc.now = 64;
    // The replay happened at 33, so at 64 only 31 ms have gone by and both calls are queued, the
    // servo action in front.
    cnc.applyAction(QStringLiteral("servo-pid-off"), -1, nullptr, false);
    cnc.applyAction(QStringLiteral("player-nc-reset"), -1, nullptr, false);
    QCOMPARE(cnc.queuedActions.size(), 2);
    cnc.now = 65;
    // Exactly 32 ms after the replay at 33 is enough for a direct call, though the same distance
    // was too short for a tick above. The call does not line up behind the two records that
    // already wait, so the queue keeps its size.
    cnc.applyAction(QStringLiteral("mdi-open"), -1, nullptr, false);
    QCOMPARE(cnc.queuedActions.size(), 2);
    cnc.now = 200;
    // Both records have waited far longer than needed, yet one tick takes only the first. The
    // second needs a tick of its own and a new pause.
    sendTick(cnc, cnc.coarseTimerId(200));
    QCOMPARE(cnc.queuedActions.size(), 1);
    QCOMPARE(cnc.queuedActions.first().action, QStringLiteral("player-nc-reset"));
    QCOMPARE(cnc.calls().filter("slotServoOFF").size(), 1);
    cnc.now = 232;
    // The replay at 200 restarted the clock: 232 is 32 ms later and still too early, 233 is the
    // first time at which a tick may replay.
    sendTick(cnc, cnc.coarseTimerId(622));
    QCOMPARE(cnc.queuedActions.size(), 1);
    cnc.now = 233;
    sendTick(cnc, cnc.coarseTimerId(1111));
    QVERIFY(cnc.queuedActions.isEmpty());
    // Two in all: the direct call at 0 and the replay at 233.
    QCOMPARE(cnc.calls().filter("playerNcReset").size(), 2);
}

void TstZelCNCApplyAction::preParsedNumbers_data()
{
    // The tested number goes into the press or the release field of the item, depending on the
    // release column. The test calls the action three times, so a numbered row expects three equal
    // entries.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("release");
    QTest::addColumn<QStringList>("effects");
    // Numbered: at once, however fast they come, and never queued; a release takes the
    // release number, both run as a press.
    QTest::newRow("press 5") << 5 << false
                             << QStringList{"applyNAction 5 0 d1 0", "applyNAction 5 0 d1 0",
                                            "applyNAction 5 0 d1 0"};
    QTest::newRow("release 7") << 7 << true
                               << QStringList{"applyNAction 7 0 d2 0", "applyNAction 7 0 d2 0",
                                              "applyNAction 7 0 d2 0"};
    // Not above 0: the string path, which spaces them.
    QTest::newRow("press 0") << 0 << false << QStringList{"slotServoON"};
    // One entry for three calls: the first runs as a string action at 100, and those at 101 and
    // 102 come too early and stay in the queue.
    QTest::newRow("press -1") << -1 << false << QStringList{"slotServoON"};
    QTest::newRow("release 0") << 0 << true << QStringList{"slotServoON"};
}

void TstZelCNCApplyAction::preParsedNumbers()
{
    QFETCH(int, code);
    QFETCH(bool, release);
    QFETCH(QStringList, effects);
    StringActionScreens screens;
    StringActionCore cnc;
    KXmlItem item;
    // Not the name of a hardware key, so for codes not above 0 the text given by the caller
    // decides what runs.
    item.setAttribute(QStringLiteral("name"), QStringLiteral("cnc-button-1"));
    // The other flag's number is one that would show if it were taken.
    item.ActionCode = release ? 9 : code;
    // The two data texts differ, so the record also shows that the parameter was taken from the
    // same half of the item as the number.
    item.ActionData = QStringLiteral("d1");
    item.Action2Code = release ? code : 9;
    item.Action2Data = QStringLiteral("d2");
    // The calls are 1 ms apart, far below the 32 ms spacing, so the string path would have to
    // queue the second and third.
    for (qint64 now : {100, 101, 102}) {
        cnc.now = now;
        cnc.applyAction(QStringLiteral("servo-pid-on"), -1, &item, release);
    }
    QCOMPARE(cnc.effects(screens.dialogs), effects);
    QCOMPARE(cnc.queuedActions.size(), code > 0 ? 0 : 2);
    if (code > 0) {
        // A numbered action does not restart the spacing clock: a string action runs at once.
        cnc.applyAction(QStringLiteral("servo-pid-off"), -1, nullptr, false);
        QVERIFY(cnc.calls().contains("slotServoOFF"));
    }
}

void TstZelCNCApplyAction::hardKeyItems_data()
{
    // The attributes column holds action, data, action2 and data2 in the order makeHardKey takes
    // them. A parameter is the text behind the colon of the action; only when that is empty does
    // the data attribute supply it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<bool>("release");
    QTest::addColumn<QStringList>("effects");
    QTest::addColumn<QStringList>("refused");
    const QString hardKey = QStringLiteral("cnc-hardkey-generated-3");
    QTest::newRow("parameter in the action")
        << hardKey << QStringList{"plc-run:M07/1", "", "", ""} << false
        << QStringList{"directPLC M07 1"} << QStringList();
    QTest::newRow("parameter in data")
        << hardKey << QStringList{"plc-run:", "M08/2", "", ""} << false
        << QStringList{"directPLC M08 2"} << QStringList();
    // The panel is named by the parameter only.
    QTest::newRow("panel named in the action")
        << hardKey << QStringList{"zelwidget-show:Panel1", "Other", "", ""} << false
        << QStringList{"show Panel1"} << QStringList();
    QTest::newRow("panel named in data")
        << hardKey << QStringList{"zelwidget-show:", "Panel1", "", ""} << false
        << QStringList{"show Panel1"} << QStringList();
    // The press pair is filled with a complete action, so a release that read it by mistake would
    // give "directPLC M07 1" instead of the expected M09.
    QTest::newRow("release reads action2 and data2")
        << hardKey << QStringList{"plc-run:M07/1", "M07/1", "plc-run:", "M09/3"} << true
        << QStringList{"directPLC M09 3"} << QStringList();
    // The same precedence on the release side: Panel2 behind the colon of action2 wins over Panel3
    // in data2. The press pair is empty and does not matter here.
    QTest::newRow("release parameter in action2")
        << hardKey << QStringList{"", "", "zelwidget-hide:Panel2", "Panel3"} << true
        << QStringList{"hide Panel2"} << QStringList();
    // The test passes "plc-run:" as the text in each row. That text has no parameter and would be
    // refused, so a servo action here can only come from the attribute.
    QTest::newRow("press ignores the caller's text")
        << hardKey << QStringList{"servo-pid-off", "", "", ""} << false
        << QStringList{"slotServoOFF"} << QStringList();
    // Any other item: the caller's text, without a parameter.
    QTest::newRow("other item")
        << QStringLiteral("cnc-button-3") << QStringList{"plc-run:M07/1", "M07/1", "", ""}
        << false << QStringList() << QStringList{"Hotkey//plc-run//"};
}

void TstZelCNCApplyAction::hardKeyItems()
{
    QFETCH(QString, name);
    QFETCH(QStringList, attributes);
    QFETCH(bool, release);
    QFETCH(QStringList, effects);
    QFETCH(QStringList, refused);
    StringActionScreens screens;
    StringActionCore cnc;
    KXmlItem item;
    makeHardKey(item, attributes.at(0), attributes.at(1), attributes.at(2), attributes.at(3));
    // Must follow makeHardKey, which sets the name of a hardware key itself. In the "other item"
    // row this takes the key name away but leaves the attributes filled.
    item.setAttribute(QStringLiteral("name"), name);
    DebugCollector debug;
    cnc.applyAction(QStringLiteral("plc-run:"), -1, &item, release);
    QCOMPARE(cnc.effects(screens.dialogs), effects);
    QCOMPARE(refusals(debug.lines()), refused);
}

void TstZelCNCApplyAction::jogTexts_data()
{
    // A position in signs is the axis number in the text: 0 is X, 1 is Y, 2 is Z, 3 is A and 7 is
    // V. The value is the direction, with 0 for an axis at rest.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allJogging");
    QTest::addColumn<Signs>("signs");
    QTest::addColumn<QStringList>("refused");
    QTest::newRow("X minus and Y plus")
        << "jog-0-minus-1-plus" << false << Signs{-1, 1, 0, 0, 0, 0, 0, 0} << QStringList();
    // Only axis 1 is accepted as the second axis behind X. With another one the refusal is logged,
    // but X has its direction and jogs all the same, so a refusal does not mean that nothing
    // moves.
    QTest::newRow("X minus, unknown second axis")
        << "jog-0-minus-2-plus" << false << Signs{-1, 0, 0, 0, 0, 0, 0, 0}
        << QStringList{"Error: Unknown"};
    QTest::newRow("X plus and Y minus")
        << "jog-0-plus-1-minus" << false << Signs{1, -1, 0, 0, 0, 0, 0, 0} << QStringList();
    QTest::newRow("X plus alone")
        << "jog-0-plus" << false << Signs{1, 0, 0, 0, 0, 0, 0, 0} << QStringList();
    // The plus direction logs its refusal without the space after the colon, which is why refusals
    // lists both spellings.
    QTest::newRow("X plus, unknown second axis")
        << "jog-0-plus-7-plus" << false << Signs{1, 0, 0, 0, 0, 0, 0, 0}
        << QStringList{"Error:Unknown"};
    QTest::newRow("A plus") << "jog-3-plus" << false << Signs{0, 0, 0, 1, 0, 0, 0, 0}
                            << QStringList();
    QTest::newRow("V minus") << "jog-7-minus" << false << Signs{0, 0, 0, 0, 0, 0, 0, -1}
                             << QStringList();
    // A known axis with an unknown word starts nothing and logs no refusal, while an unknown axis
    // such as 9 in the next row is refused.
    QTest::newRow("Z other") << "jog-2-up" << false << Signs{} << QStringList();
    QTest::newRow("unknown") << "jog-9" << false << Signs{} << QStringList{"Error: Unknown"};
    // The stop rows begin with all eight axes jogging, so the expected list has a single 0 at the
    // axis that was named and shows that the others went on.
    QTest::newRow("X stop") << "jog-0-stop" << true << Signs{0, 1, 1, 1, 1, 1, 1, 1}
                            << QStringList();
    QTest::newRow("Z stop") << "jog-2-stop" << true << Signs{1, 1, 0, 1, 1, 1, 1, 1}
                            << QStringList();
    QTest::newRow("every axis") << "jog-stop" << true << Signs{} << QStringList();
    QTest::newRow("every axis, other text") << "jog-all-stop" << true << Signs{}
                                            << QStringList();
}

void TstZelCNCApplyAction::jogTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, allJogging);
    QFETCH(Signs, signs);
    QFETCH(QStringList, refused);
    StringActionScreens screens;
    StringActionCore cnc;
    // A stop on axes at rest would pass without doing anything, so the start state is checked
    // before the action runs.
    if (allJogging) {
        startEveryJog(cnc);
        // The extra parentheses keep the commas inside the braces from being read by the macro as
        // separate arguments.
        QCOMPARE(jogSigns(cnc), (Signs{1, 1, 1, 1, 1, 1, 1, 1}));
    }
    DebugCollector debug;
    cnc.applyAction(text, -1, nullptr, false);
    QCOMPARE(jogSigns(cnc), signs);
    QCOMPARE(refusals(debug.lines()), refused);
    // refusals keeps only the head of a line, so the remainder is checked here: the message
    // repeats the text behind "jog-".
    if (text == QLatin1String("jog-0-minus-2-plus"))
        QVERIFY(debug.lines().contains("Error: Unknown Jog direction: 0-minus-2-plus"));
    if (text == QLatin1String("jog-9"))
        QVERIFY(debug.lines().contains("Error: Unknown jog-action: 9"));
}

void TstZelCNCApplyAction::pendantSteps_data()
{
    // The second field picks the step: 0 gives 0.001, 1 gives 0.01 and 2 gives 0.1. Any other
    // integer tried here, 7 as well as -1, gives 1, so an index out of range is not refused.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("effects");
    QTest::newRow("0/0") << "pendant-set-mul:0/0" << QStringList{"updateHardPendantStep 0.001"};
    QTest::newRow("0/1") << "pendant-set-mul:0/1" << QStringList{"updateHardPendantStep 0.01"};
    QTest::newRow("0/2") << "pendant-set-mul:0/2" << QStringList{"updateHardPendantStep 0.1"};
    QTest::newRow("0/7") << "pendant-set-mul:0/7" << QStringList{"updateHardPendantStep 1"};
    QTest::newRow("0/-1") << "pendant-set-mul:0/-1" << QStringList{"updateHardPendantStep 1"};
    QTest::newRow("first field unused") << "pendant-set-mul:x/1"
                                        << QStringList{"updateHardPendantStep 0.01"};
    // Exactly two fields are needed and the second must be an integer; otherwise the step is left
    // alone.
    QTest::newRow("one field") << "pendant-set-mul:2" << QStringList();
    QTest::newRow("three fields") << "pendant-set-mul:0/1/2" << QStringList();
    QTest::newRow("not a number") << "pendant-set-mul:0/1.5" << QStringList();
    QTest::newRow("other setting") << "pendant-set-wheel" << QStringList();
}

void TstZelCNCApplyAction::pendantSteps()
{
    QFETCH(QString, text);
    QFETCH(QStringList, effects);
    StringActionScreens screens;
    StringActionCore cnc;
    DebugCollector debug;
    cnc.applyAction(text, -1, nullptr, false);
    QCOMPARE(cnc.effects(screens.dialogs), effects);
    // This line is expected once in each row, including those without an effect. It shows that the
    // text reached the pendant branch and was turned down there, not that it was missed
    // altogether.
    QVERIFY(debug.lines().filter(QRegularExpression("^ApplyAction:  pendant-set:")).size() == 1);
}

// Covers the text without a colon, which moves the hardware and the wireless pendant on to their
// next multiplier with one action, and then the choice of the axis through a hardware key.
void TstZelCNCApplyAction::pendantMultiplierAndAxis()
{
    StringActionScreens screens;
    StringActionCore cnc;
    ZelPendant board;
    board.wheel_index = 0;
    cnc.mpg_wheels.push_back(board);
    // Looked up through the core after the entry was added: board is only the pattern for it, and
    // the changes are read from the core's own entry.
    ZelPendant *wheel = cnc.pendantHard(0);
    QVERIFY(wheel);
    WirelessPendantRecord wireless(100);
    cnc.applyAction(QStringLiteral("pendant-set-mul"), -1, nullptr, false);
    // The hardware multiplier goes to 1 and then 2, while the wireless one goes to 1000 and then
    // starts again at 1.
    QCOMPARE(int(wheel->mul), 1);
    QCOMPARE(wireless.record.step_mul.load(), 1000);
    // 32 ms is the shortest distance at which a direct call runs at once. With less, the action
    // would wait in the queue and the checks below would read the old state.
    cnc.now += 32;
    cnc.applyAction(QStringLiteral("pendant-set-mul"), -1, nullptr, false);
    QCOMPARE(int(wheel->mul), 2);
    QCOMPARE(wireless.record.step_mul.load(), 1);
    // A value other than those seen above: the next action brings it back to 1.
    wireless.record.step_mul.store(7);
    cnc.now += 32;
    cnc.applyAction(QStringLiteral("pendant-set-mul"), -1, nullptr, false);
    QCOMPARE(wireless.record.step_mul.load(), 1);

    // The axis of hardware pendant p from "p/a" in the hardware key's data.
    KXmlItem key;
    makeHardKey(key, QStringLiteral("pendant-set-axis"), QStringLiteral("0/3"));
    cnc.now += 32;
    // The text is empty because a hardware key brings its own action, here with the pendant and
    // axis in its data attribute: "0/3" sets axis 3 on pendant 0.
    cnc.applyAction(QString(), -1, &key, false);
    QCOMPARE(wheel->axis, 3);
    // A field that is no number, a third field, a pendant that was not added and a negative
    // pendant. The axes 4 and 5 differ from the 3 already set, so an accepted text would show.
    for (const char *data : {"0/x", "0/4/1", "1/5", "-1/5"}) {
        key.setAttribute(QStringLiteral("data"), QLatin1String(data));
        cnc.now += 32;
        cnc.applyAction(QString(), -1, &key, false);
        QCOMPARE(wheel->axis, 3);
    }
    // Without this check an unchanged axis could also mean that the action was still waiting.
    QVERIFY(cnc.queuedActions.isEmpty());
}

void TstZelCNCApplyAction::gvariableSteps_data()
{
    // The test sets variables 100 and 15999 to 5 beforehand, so the default step gives 5 + 1 = 6
    // and a step of 5 gives 10 upwards and 0 downwards.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("effects");
    QTest::newRow("inc by 1") << "cnc-gvariable-inc-100" << QString()
                              << QStringList{"setGVariable 100 6"};
    QTest::newRow("inc by the item's step") << "cnc-gvariable-inc-100" << "5"
                                            << QStringList{"setGVariable 100 10"};
    QTest::newRow("dec by the item's step") << "cnc-gvariable-dec-100" << "5"
                                            << QStringList{"setGVariable 100 0"};
    // A step that does not read as an integer counts as 1, neither cut to 2 nor used as 2.5: 5 - 1
    // = 4.
    QTest::newRow("step not an integer") << "cnc-gvariable-dec-100" << "2.5"
                                         << QStringList{"setGVariable 100 4"};
    QTest::newRow("last variable") << "cnc-gvariable-inc-15999" << QString()
                                   << QStringList{"setGVariable 15999 6"};
    // 15999 is the highest number that is written; 16000, a negative number and a text that is no
    // number end without a call of setGVariable.
    QTest::newRow("beyond the variables") << "cnc-gvariable-inc-16000" << QString()
                                          << QStringList();
    QTest::newRow("negative") << "cnc-gvariable-dec--1" << QString() << QStringList();
    QTest::newRow("not a number") << "cnc-gvariable-inc-x" << QString() << QStringList();
}

void TstZelCNCApplyAction::gvariableSteps()
{
    QFETCH(QString, text);
    QFETCH(QString, step);
    QFETCH(QStringList, effects);
    StringActionScreens screens;
    StringActionCore cnc;
    for (int n : {100, 15999})
        cnc.setVariable(n, 5);
    // The call below passes no item, so the step can only reach the action through the core's own
    // items, where this one is added with the action text. An empty step means that no such item
    // exists at all.
    if (!step.isEmpty()) {
        KXmlItem *item = cnc.addItem(text, QStringLiteral("0"));
        QVERIFY(item);
        item->setAttribute(QStringLiteral("step"), step);
    }
    // Drops whatever the preparation may have recorded, so that only the action's own write is
    // compared.
    cnc.logged.clear();
    cnc.applyAction(text, -1, nullptr, false);
    QCOMPARE(cnc.effects(screens.dialogs), effects);
}

void TstZelCNCApplyAction::hotkeyVariables_data()
{
    // The value column is the number passed to applyAction. From 0 upwards it is the position in
    // HotKeysList, whatever the entry's own action says; with -1 the entry is looked up by the
    // action text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("entryAction");
    QTest::addColumn<bool>("hasValues");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("variable");
    // The variable that must change (-1: none), its value and the entry's index after.
    QTest::addColumn<int>("written");
    QTest::addColumn<double>("result");
    QTest::addColumn<int>("indexAfter");
    const QVector<double> list{1, 2, 3};
    const QString vset = QStringLiteral("cnc-gvariable-vset-5/2.5");
    // The number is -1 and the only entry has another action, so no entry is found and nothing is
    // written, although the text itself is complete.
    QTest::newRow("vset without entry") << vset << -1 << "other" << true << list << 0 << -1
                                        << -1 << 0.0 << 0;
    QTest::newRow("vset, entry found") << vset << -1 << vset << false << QVector<double>() << 0
                                       << -1 << 5 << 2.5 << 0;
    QTest::newRow("vset, index given") << vset << 0 << "other" << false << QVector<double>()
                                       << 0 << -1 << 5 << 2.5 << 0;
    QTest::newRow("vset, value not a number")
        << "cnc-gvariable-vset-5/x" << 0 << "other" << true << list << 0 << -1 << -1 << 0.0 << 0;
    QTest::newRow("vset, one field")
        << "cnc-gvariable-vset-5" << 0 << "other" << true << list << 0 << -1 << -1 << 0.0 << 0;
    const QString sw = QStringLiteral("cnc-gvariable-switch-7370");
    // switch moves the index first and then writes the value at the new place: from 2 it wraps to
    // 0 and writes 1, from 0 it goes to 1 and writes 2.
    QTest::newRow("switch wraps") << sw << -1 << sw << true << list << 2 << -1 << 7370 << 1.0
                                  << 0;
    QTest::newRow("switch advances") << sw << 0 << "other" << true << list << 0 << -1 << 7370
                                     << 2.0 << 1;
    // A variable set in the entry takes the place of the number in the text: index 1 moves to 2,
    // and the 3 found there goes to variable 200 while 7370 stays as it was.
    QTest::newRow("switch, entry's variable")
        << sw << 0 << "other" << true << list << 1 << 200 << 200 << 3.0 << 2;
    QTest::newRow("switch without values")
        << sw << 0 << "other" << false << QVector<double>() << 0 << -1 << -1 << 0.0 << 0;
    QTest::newRow("switch, empty value list")
        << sw << 0 << "other" << true << QVector<double>() << 0 << -1 << -1 << 0.0 << 0;
    // The table has a single entry, so position 1 is past its end and the action ends without a
    // write.
    QTest::newRow("switch, index beyond the table")
        << sw << 1 << "other" << true << list << 0 << -1 << -1 << 0.0 << 0;
    // change leaves the index at 2 and writes 1, not the 3 that stands at that place in the list.
    QTest::newRow("change") << "cnc-gvariable-change-7370" << 0 << "other" << true << list << 2
                            << -1 << 7370 << 1.0 << 2;
    // toggle goes by the entry's index and not by the variable, which holds 7 in both rows: index
    // 0 gives 1 in both places, index 3 gives 0 in both.
    QTest::newRow("toggle from 0") << "cnc-gvariable-toggle-7370" << 0 << "other" << true
                                   << list << 0 << -1 << 7370 << 1.0 << 1;
    QTest::newRow("toggle from 3") << "cnc-gvariable-toggle-7370" << 0 << "other" << true
                                   << list << 3 << -1 << 7370 << 0.0 << 0;
    QTest::newRow("set") << "cnc-gvariable-set-7370" << 0 << "other" << true << list << 0 << -1
                         << 7370 << 1.0 << 0;
    QTest::newRow("clear") << "cnc-gvariable-clear-7370" << 0 << "other" << true << list << 0
                           << -1 << 7370 << 0.0 << 0;
    // With no number behind the kind, variable 0 takes the 1. This is why 0 is among the variables
    // the test watches.
    QTest::newRow("set, no number after the kind")
        << "cnc-gvariable-set-x" << 0 << "other" << true << list << 0 << -1 << 0 << 1.0 << 0;
    QTest::newRow("set beyond the variables")
        << "cnc-gvariable-set-16000" << 0 << "other" << true << list << 0 << -1 << -1 << 0.0
        << 0;
}

void TstZelCNCApplyAction::hotkeyVariables()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(QString, entryAction);
    QFETCH(bool, hasValues);
    QFETCH(QVector<double>, values);
    QFETCH(int, index);
    QFETCH(int, variable);
    QFETCH(int, written);
    QFETCH(double, result);
    QFETCH(int, indexAfter);
    StringActionScreens screens;
    StringActionCore cnc;
    // These are all filled with 7, which is not the result of any row, so a write to the wrong one
    // of them shows. With written at -1 no number matches, and all of them must still hold 7.
    const QList<int> watched{0, 5, 200, 7370, 15999};
    for (int n : watched)
        cnc.setVariable(n, 7);
    SHotkeyItem entry;
    // When hasValues is false the values stay as the entry was constructed, which is a separate
    // case from an empty list that was assigned.
    entry.Action = entryAction;
    if (hasValues)
        entry.values = values;
    entry.index = index;
    entry.variable = variable;
    cnc.HotKeysList << entry;
    cnc.logged.clear();
    cnc.applyAction(text, value, nullptr, false);
    for (int n : watched)
        QCOMPARE(cnc.getFVariable(n), n == written ? result : 7.0);
    QCOMPARE(cnc.HotKeysList.first().index, indexAfter);
    // The vset form goes through setGVariable; the table forms write the variable directly,
    // so G-variable 7370 leaves the spindle's state alone.
    const bool viaSet = text.startsWith(QLatin1String("cnc-gvariable-vset-")) && written >= 0;
    // An empty list for the table forms shows that they bypass setGVariable, besides writing the
    // right value.
    QCOMPARE(cnc.logged, viaSet ? QStringList{"setGVariable 5 2.5"} : QStringList());
    QCOMPARE(cnc.spindleToggleState, 0);
}

void TstZelCNCApplyAction::jogModes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("continuous");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("ctrl");
    // Each unlimited text sets both modifiers anew, so one that was on before goes off unless the
    // text names it. The last row expects the start state of the test unchanged: step mode with
    // ctrl on.
    QTest::newRow("shift") << "mode-jog-unlimited-shift" << true << true << false;
    QTest::newRow("ctrl") << "mode-jog-unlimited-ctrl" << true << false << true;
    QTest::newRow("neither") << "mode-jog-unlimited" << true << false << false;
    QTest::newRow("other mode") << "mode-jog-step" << false << false << true;
}

void TstZelCNCApplyAction::jogModes()
{
    QFETCH(QString, text);
    QFETCH(bool, continuous);
    QFETCH(bool, shift);
    QFETCH(bool, ctrl);
    StringActionScreens screens;
    StringActionCore cnc;
    // The start is the opposite of what the unlimited rows want: step mode, and ctrl on in both
    // the member and its variable. A modifier that was not cleared would therefore show.
    cnc.setJogModeStep();
    cnc.jogCtrlMode = true;
    cnc.setVariable(7388, 0);
    cnc.setVariable(7389, 1);
    cnc.logged.clear();
    cnc.applyAction(text, -1, nullptr, false);
    QCOMPARE(cnc.getFVariable(7070), continuous ? 0.0 : 1.0);
    QCOMPARE(cnc.jogShiftMode, shift);
    QCOMPARE(cnc.jogCtrlMode, ctrl);
    // Variables 7388 and 7389 mirror the shift and ctrl members and must change together with
    // them.
    QCOMPARE(cnc.getFVariable(7388), shift ? 1.0 : 0.0);
    QCOMPARE(cnc.getFVariable(7389), ctrl ? 1.0 : 0.0);
    // The variables are written directly, not through setGVariable, whose override would have left
    // an entry.
    QVERIFY(cnc.logged.isEmpty());
}

// A text that begins with "show-widget-" must end in that branch, even when the rest of it looks
// like another action. All axes jog from the start, so a jog-stop taken by mistake would turn the
// signs to 0.
void TstZelCNCApplyAction::showWidgetRowsEnd()
{
    StringActionScreens screens;
    StringActionCore cnc;
    QSignalSpy user(&cnc, SIGNAL(showUser(QString)));
    QSignalSpy tools(&cnc, &ZelCNC::showTools);
    QSignalSpy work(&cnc, &ZelCNC::showWork);
    startEveryJog(cnc);
    cnc.applyAction(QStringLiteral("show-widget-user:jog-stop"), -1, nullptr, false);
    QCOMPARE(user.size(), 1);
    // The part behind the colon is handed on as plain text and is not run as an action.
    QCOMPARE(user.first().first().toString(), QStringLiteral("jog-stop"));
    QCOMPARE(jogSigns(cnc), (Signs{1, 1, 1, 1, 1, 1, 1, 1}));
    cnc.now += 32;
    cnc.applyAction(QStringLiteral("show-widget-tools"), -1, nullptr, false);
    QCOMPARE(tools.size(), 1);
    cnc.now += 32;
    // No widget signal follows from this text: the counts of all three spies stay where they were,
    // and the axes go on jogging.
    cnc.applyAction(QStringLiteral("show-widget-jog-stop"), -1, nullptr, false);
    QCOMPARE(jogSigns(cnc), (Signs{1, 1, 1, 1, 1, 1, 1, 1}));
    QCOMPARE(user.size(), 1);
    QCOMPARE(tools.size(), 1);
    QCOMPARE(work.size(), 0);
}

void TstZelCNCApplyAction::stringOnlyRows_data()
{
    // A row with data is run through a hardware key, since the text alone has no other source for
    // a parameter. Empty refused means that the action ended without one of the known refusal
    // lines, even if it had no effect.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("effects");
    QTest::addColumn<QStringList>("refused");
    QTest::newRow("plc-run from data") << "plc-run:" << "M07/1"
                                       << QStringList{"directPLC M07 1"} << QStringList();
    QTest::newRow("direct-plc") << "direct-plc:M08/x" << "" << QStringList{"directPLC M08 x"}
                                << QStringList();
    // Two fields are required here. A slash at the end is enough to make the second one, as the
    // next row shows: it is passed on empty, which leaves the trailing space in the expected text.
    QTest::newRow("plc-run one field") << "plc-run:M07" << "" << QStringList()
                                       << QStringList{"Hotkey//plc-run//"};
    QTest::newRow("plc-run empty field kept") << "plc-run:M07/" << ""
                                              << QStringList{"directPLC M07 "} << QStringList();
    // A second field that is a number chooses the form with a value. Anything else, such as x, is
    // dropped and the program starts by name only.
    QTest::newRow("soft-plc-run number") << "soft-plc-run:PUMP/3" << ""
                                         << QStringList{"startSoftPLC PUMP 3"} << QStringList();
    QTest::newRow("soft-plc-run other") << "soft-plc-run:PUMP/x" << ""
                                        << QStringList{"startSoftPLC PUMP"} << QStringList();
    QTest::newRow("soft-plc-run from data") << "soft-plc-run:" << "PUMP"
                                            << QStringList{"startSoftPLC PUMP"} << QStringList();
    // The name in front of the first slash is empty, so nothing starts, and no refusal is logged
    // either.
    QTest::newRow("soft-plc-run no name") << "soft-plc-run:/3/4" << "" << QStringList()
                                          << QStringList();
    QTest::newRow("multidev") << "multidev-plc-run:M07/1" << ""
                              << QStringList{"multidevPLC M07/1"} << QStringList();
    QTest::newRow("direct-run") << "direct-run:G0 X0;G1 X10" << ""
                                << QStringList{"directRun G0 X0;G1 X10"} << QStringList();
    // The program text is handed on whole: the semicolons are not split here, and the empty part
    // between two of them survives.
    QTest::newRow("direct-run from data") << "direct-run:" << "G0X1;;G0Y1"
                                          << QStringList{"directRun G0X1;;G0Y1"}
                                          << QStringList();
    QTest::newRow("servo off") << "servo-pid-off" << "" << QStringList{"slotServoOFF"}
                               << QStringList();
    QTest::newRow("advanced config") << "advanced-config" << ""
                                     << QStringList{"runAdvancedConfig"} << QStringList();
    QTest::newRow("spindle without a switch") << "toggle-button-spindle" << ""
                                              << QStringList{"directPLC M03 #5524"}
                                              << QStringList();
    QTest::newRow("unknown toggle button") << "toggle-button-fan" << "" << QStringList()
                                           << QStringList{"Error: Unknown"};
    QTest::newRow("panel shown") << "zelwidget-show:" << "Panel1" << QStringList{"show Panel1"}
                                 << QStringList();
    QTest::newRow("panel toggled") << "zelwidget-toggle:" << "Panel1"
                                   << QStringList{"toggle Panel1"} << QStringList();
    // Without a name from either source the action ends silently, whereas an unknown verb with a
    // valid name, as in the "unknown panel action" row, is refused.
    QTest::newRow("panel without a name") << "zelwidget-show:" << "" << QStringList()
                                          << QStringList();
    QTest::newRow("unknown panel action") << "zelwidget-flip:" << "Panel1" << QStringList()
                                          << QStringList{"Error: Unknown"};
    QTest::newRow("direct output") << "hw-direct-binary-set:3" << "" << QStringList()
                                   << QStringList{"binary-set"};
    QTest::newRow("direct pwm") << "hw-direct-pwm:1/300" << "" << QStringList()
                                << QStringList();
    QTest::newRow("player other") << "player-fly" << "" << QStringList() << QStringList();
    QTest::newRow("unknown") << "xyz" << "" << QStringList()
                             << QStringList{"ApplyAction:: Unknown"};
}

void TstZelCNCApplyAction::stringOnlyRows()
{
    QFETCH(QString, text);
    QFETCH(QString, data);
    QFETCH(QStringList, effects);
    QFETCH(QStringList, refused);
    StringActionScreens screens;
    StringActionCore cnc;
    // A parameter comes only with a hardware key; its action is the text.
    KXmlItem key;
    // The key's action is the same text that the call passes, so rows with and without data run
    // the same action and differ only in the parameter.
    makeHardKey(key, text, data);
    DebugCollector debug;
    cnc.applyAction(text, -1, data.isEmpty() ? nullptr : &key, false);
    QCOMPARE(cnc.effects(screens.dialogs), effects);
    QCOMPARE(refusals(debug.lines()), refused);
    if (text == QLatin1String("xyz"))
        QVERIFY(debug.lines().filter(QRegularExpression("^ApplyAction:: Unknown hot-key: xyz ")).size() == 1);
}

void TstZelCNCApplyAction::registeredToggleButton()
{
    StringActionScreens screens;
    StringActionCore cnc;
    RegisteredSwitch spindle;
    // The key is the part of the action text behind "toggle-button-". The core must find the
    // switch through this table.
    cnc.toggleControls.insert(QStringLiteral("spindle"), &spindle);
    cnc.applyAction(QStringLiteral("toggle-button-spindle"), -1, nullptr, false);
    QCOMPARE(spindle.toggles, 1);
    // With a switch registered the core leaves the spindle to it: the "directPLC M03 #5524" that
    // stringOnlyRows expects without a switch must not appear.
    QVERIFY(cnc.effects(screens.dialogs).isEmpty());
    QCOMPARE(cnc.spindleToggleState, 0);
    // Without the switch the core's own toggle runs.
    cnc.now += 32;
    cnc.applyAction(QStringLiteral("toggle-button-coordinates"), -1, nullptr, false);
    QVERIFY(cnc.coordinatesFlag != 0);
}

void TstZelCNCApplyAction::textActions_data()
{
    // taken is the return value, which says whether the text was recognised, not whether it did
    // anything. A plc-run with missing or bad fields is still taken, while a device variable with
    // bad fields is not.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("effects");
    QTest::newRow("direct-run") << "direct-run:G0 X0;G1 X10" << true
                                << QStringList{"directRun G0 X0;G1 X10"};
    // Numbers are read in C notation: 0x10 is 16 and 010 is 8. This differs from the string entry
    // point, which passes the second field of plc-run on as text and accepts M08/x.
    QTest::newRow("plc-run- hexadecimal") << "plc-run-M07/0x10" << true
                                          << QStringList{"directPLC M07 16"};
    QTest::newRow("plc-run: octal") << "plc-run:M07/010" << true
                                    << QStringList{"directPLC M07 8"};
    QTest::newRow("plc-run: decimal") << "plc-run:M07/-5" << true
                                      << QStringList{"directPLC M07 -5"};
    QTest::newRow("plc-run one field") << "plc-run:M07" << true << QStringList();
    QTest::newRow("plc-run not an integer") << "plc-run:M07/1.5" << true << QStringList();
    // Here the value goes to softPLC_Param, not to startSoftPLC as with the same text at the
    // string entry point, and a name alone does nothing.
    QTest::newRow("soft-plc-run octal") << "soft-plc-run:PUMP/010" << true
                                        << QStringList{"softPLC_Param PUMP 8"};
    QTest::newRow("soft-plc-run one field") << "soft-plc-run:PUMP" << true << QStringList();
    QTest::newRow("multidev") << "multidev-plc-run:M07/1" << true
                              << QStringList{"multidevPLC M07/1"};
    QTest::newRow("device variable") << "zeldev-var:dev/10/0" << true
                                     << QStringList{"directZelDevVar dev 10 0"};
    QTest::newRow("device variable, C notation") << "device-variable:THC/0x20/-1" << true
                                                 << QStringList{"directZelDevVar THC 32 4294967295"};
    QTest::newRow("device variable, two fields") << "zeldev-var:dev/10" << false << QStringList();
    // The variable number is an unsigned short, so 70000 is above its limit of 65535 and the whole
    // text is turned down instead of being cut to a smaller number.
    QTest::newRow("device variable, bad number") << "zeldev-var:dev/70000/1" << false
                                                 << QStringList();
    QTest::newRow("device variable, bad value") << "zeldev-var:dev/10/x" << false
                                                << QStringList();
    QTest::newRow("unknown") << "xyz" << false << QStringList();
    QTest::newRow("string action") << "player-play" << false << QStringList();
    QTest::newRow("empty") << "" << false << QStringList();
}

void TstZelCNCApplyAction::textActions()
{
    QFETCH(QString, text);
    QFETCH(bool, taken);
    QFETCH(QStringList, effects);
    StringActionScreens screens;
    StringActionCore cnc;
    QCOMPARE(cnc.applyTextAction(text), taken);
    QCOMPARE(cnc.effects(screens.dialogs), effects);
    // Text actions are not spaced by the action queue, so a call either acts at once or not at
    // all.
    QVERIFY(cnc.queuedActions.isEmpty());
}

void TstZelCNCApplyAction::panelCodes_data()
{
    // The rows are built from the constant, so they stay right if its value changes. A panel is
    // shown when code A equals code B plus the offset, and hidden otherwise.
    const qint64 offset = ZEL_PANEL_CODE_OFFSET;
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("effects");
    const auto codes = [](qint64 a, qint64 b) {
        return QStringLiteral("cnc-password-widget-4/%1/%2").arg(a).arg(b);
    };
    QTest::newRow("codes match") << codes(offset + 25, 25) << QStringList{"showPanel 4"};
    QTest::newRow("codes match from 0") << codes(offset, 0) << QStringList{"showPanel 4"};
    // One more than the right code A, to show that the comparison is exact.
    QTest::newRow("one off") << codes(offset + 26, 25) << QStringList{"hidePanel 4"};
    QTest::newRow("equal codes") << codes(25, 25) << QStringList{"hidePanel 4"};
    // A code that cannot be read hides the panel instead of leaving it as it is, so a panel that
    // was visible does not stay open.
    QTest::newRow("code A not a number") << "cnc-password-widget-4/x/25"
                                         << QStringList{"hidePanel 4"};
    QTest::newRow("code B beyond 64 bits")
        << QStringLiteral("cnc-password-widget-4/%1/99999999999999999999").arg(offset)
        << QStringList{"hidePanel 4"};
    // The highest code B for which the sum still fits: it comes out as exactly the largest 64-bit
    // number.
    QTest::newRow("largest code B") << codes(std::numeric_limits<qint64>::max(),
                                              std::numeric_limits<qint64>::max() - offset)
                                    << QStringList{"showPanel 4"};
    // Code A is the very number a wrapped sum would give: the largest value plus the offset passes
    // the end of the range and comes round to the smallest value plus the offset minus 1. The
    // panel must stay hidden, so the overflow has to be detected before the comparison.
    QTest::newRow("code B too large for the sum")
        << codes(std::numeric_limits<qint64>::min() + offset - 1,
                 std::numeric_limits<qint64>::max())
        << QStringList{"hidePanel 4"};
    // Without a readable panel number, or with other than three fields, there is no panel to act
    // on, so neither show nor hide is expected.
    QTest::newRow("panel not a number") << "cnc-password-widget-x/1/1" << QStringList();
    QTest::newRow("two fields") << "cnc-password-widget-4/1" << QStringList();
    QTest::newRow("four fields") << codes(offset, 0) + "/1" << QStringList();
}

void TstZelCNCApplyAction::panelCodes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, effects);
    StringActionScreens screens;
    StringActionCore cnc;
    DebugCollector debug;
    // Taken in each row, including the malformed ones, so the caller does not go on to try the
    // text as something else.
    QVERIFY(cnc.applyTextAction(text));
    QCOMPARE(cnc.effects(screens.dialogs), effects);
    // The offset gates a panel: it is never written to the log.
    const QString offset = QString::number(qint64(ZEL_PANEL_CODE_OFFSET));
    // The action's name is searched for as well as the offset, because a logged action text would
    // reveal the codes even where the digits of the offset do not appear in it.
    for (const QString &line : debug.lines())
        QVERIFY2(!line.contains(offset) && !line.contains(QLatin1String("password-widget")),
                 qPrintable(line));
}

// Two classes in this source file carry Q_OBJECT, so the generated moc code has to be included at
// the end, after both are defined.
ZEL_TEST(TstZelCNCApplyAction)
#include "tst_zelcnc_applyaction.moc"
