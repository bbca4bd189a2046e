// The profile's keyboard hot keys over a recording core object: the key sequence syntax, the
// hot-key table built from the action items, and the key presses and releases built by the
// test, with the fixed combinations, the jog modifiers and the screen design keys.
#include <support/devicerig.h>
#include "jogaxesrig.h"
#include "quietdialogs.h"
#include "quietviews.h"
#include "scopedscreens.h"

#include <core/kxmlitem.h>
#include <machine/naction.h>
#include <machine/zelcnc.h>
#include <machine/zelglobals.h>
#include <machine/zelscreensbase.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QKeyEvent>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>

namespace
{

// The bits of Qt's keyboard modifiers as plain numbers, so the tests can combine them with "|" and
// compare them with the quint32 that the parser fills in.
const quint32 Shift = 0x02000000;
const quint32 Control = 0x04000000;
const quint32 Alt = 0x08000000;

// The screens' key action of bound controls and the design control's changes, as text.
class KeyScreens : public ZelScreensBase
{
public:
    bool parseScreenLayout(QXmlStreamReader &, bool, KXmlConfig *) override { return false; }
    int windowWidth() const override { return 0; }
    int windowHeight() const override { return 0; }
    void keyAction(QWidget *control, QKeyEvent *event) override
    {
        // The first number is 1 when the control passed in is the one the test named, so
        // "keyAction 1 ..." proves both the call and its target. The two functions below record in
        // the same way.
        calls << QStringLiteral("keyAction %1 %2").arg(control == boundControl).arg(event->key());
    }
    void resizeControl(QWidget *control, int dw, int dh) override
    {
        calls << QStringLiteral("resize %1 %2 %3").arg(control == designControl).arg(dw).arg(dh);
    }
    void moveControl(QWidget *control, int dx, int dy) override
    {
        calls << QStringLiteral("move %1 %2 %3").arg(control == designControl).arg(dx).arg(dy);
    }
    // Not owned and used for comparison only. A test points them at its own widgets before it
    // presses a key.
    QWidget *boundControl = nullptr;
    QWidget *designControl = nullptr;
    QStringList calls;
};

class KeyDialogs : public QuietDialogs
{
public:
    bool runAdvancedConfig(bool) override
    {
        calls << QStringLiteral("runAdvancedConfig");
        return true;
    }
    QStringList calls;
};

using KeyScreensScope = ScopedScreens<KeyDialogs, QuietViews, KeyScreens>;

// The core object with its executor's entry and the calibration store recorded, jogging
// continuously on eight linear axes, the Shift jog speed at 150 %.
class HotKeyCore : public RecordingCore
{
public:
    HotKeyCore()
    {
        setUpLinearJogAxes(*this);
        setVariable(7070, 0);
        setVariable(7074, 100);
        // The switch and the speed go together: jogModifierKeys() relies on them to see a held jog
        // become faster under Shift.
        shift_jog_enabled = true;
        shift_jog_speed = 150;
        // While the core counts as not configured, the hot keys of the table are refused, as
        // refusedPresses() shows.
        setNotConfigured(false);
        // Replaces the clock by the field "now", so time moves only when a test adds to it. The
        // lambda holds this object's address, so the core must stay where it was built.
        actionClock = [this] { return now; };
    }
    void applyNAction(int number, bool released, const QString *parameter, bool option) override
    {
        // Written down before the call is passed on, so the log has the order in which actions
        // were entered, while their effects show up in calls() or in the core's state. A null
        // parameter is logged as "null" to tell it from an empty text; option is not logged.
        logged << QStringLiteral("applyNAction %1 %2 %3")
                      .arg(number)
                      .arg(released)
                      .arg(parameter ? *parameter : QStringLiteral("null"));
        ZelCNC::applyNAction(number, released, parameter, option);
    }
    void applyAction(const QString &action, int number, KXmlItem *item, bool flag) override
    {
        // The number is the entry's index on a press and -1 on a release, and the flag is 1 on a
        // release: see stringAndBoundEntries(). The item is not logged.
        logged << QStringLiteral("applyAction %1 %2 %3").arg(action).arg(number).arg(flag);
        ZelCNC::applyAction(action, number, item, flag);
    }
    // Recorded and not passed on, so a key that asks for this leaves the calibration store as it
    // is.
    void saveCalibrationHC() override { logged << QStringLiteral("saveCalibrationHC"); }
    // An action item of the profile, as the variables document's reader appends it.
    KXmlItem &addActionItem(const QStringList &attributes)
    {
        KXmlItem item;
        // Splits at the first "=" only: section 0 is the name and everything behind it the value,
        // so a value may itself contain "=".
        for (const QString &pair : attributes)
            item.setAttribute(pair.section(QLatin1Char('='), 0, 0),
                              pair.section(QLatin1Char('='), 1));
        configItems.append(item);
        // Refers to the list's entry, not to the local item, so a test can set its fields
        // afterwards and compare its address with the one a hot key holds.
        return configItems.last();
    }
    QStringList logged;
    qint64 now = 0;
};

// The result tells whether checkHotKeys() took the key. The modifiers reach the core exactly as
// given: pressing Qt::Key_Shift does not add Shift by itself, the test has to pass it.
bool press(ZelCNC &cnc, int key, quint32 modifiers, bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(int(modifiers)), QString(),
                    autoRepeat);
    return cnc.checkHotKeys(&event);
}

// Releases have an entry of their own, checkHotKeys2(), which looks for the release action.
bool release(ZelCNC &cnc, int key, quint32 modifiers)
{
    QKeyEvent event(QEvent::KeyRelease, key, Qt::KeyboardModifiers(int(modifiers)));
    return cnc.checkHotKeys2(&event);
}

} // namespace

// Apart from keySequence(), which calls the parser alone, each test makes a KeyScreensScope and
// then a HotKeyCore, so the core is destroyed while the scope still stands. The action items have
// to be added before parseHotKeys(), which builds HotKeysList from them; checkHotKeys() and
// checkHotKeys2() then look keys up in that table. designControl() needs no table.
class TstZelCNCHotKeys : public QObject
{
    Q_OBJECT

private slots:
    void keySequence_data();
    void keySequence();
    void tableFromTheActionItems();
    void parameterFallbacks();
    void entriesFollowTheirHardKeyItem();
    void singleAxisJogWhateverTheModifiers();
    void modifiersMustMatch();
    void stringAndBoundEntries();
    void refusedPresses();
    void fixedCombinations_data();
    void fixedCombinations();
    void jogModifierKeys();
    void designControl();
};

void TstZelCNCHotKeys::keySequence_data()
{
    QTest::addColumn<QString>("text");
    // The parser's return value. In rows with false the key and modifiers columns are fillers that
    // keySequence() does not compare.
    QTest::addColumn<bool>("usable");
    QTest::addColumn<int>("key");
    QTest::addColumn<quint32>("modifiers");
    QTest::newRow("ctrl+shift+f12") << "ctrl+shift+f12" << true << 0x0100003B << (Control | Shift);
    // Function keys count up from F1 at 0x01000030: F5 is 4 further, 0x01000034, and F12 above is
    // 11 further, 0x0100003B.
    QTest::newRow("ctrl+F5") << "ctrl+F5" << true << 0x01000034 << Control;
    // A letter gives the code of its capital, whichever case the text uses: "x" is 88, the code of
    // "X".
    QTest::newRow("Alt+Shift+x") << "Alt+Shift+x" << true << 88 << (Alt | Shift);
    // A trailing "++" is the key "+" after its modifiers; a trailing lone "+" names no key.
    QTest::newRow("Ctrl++") << "Ctrl++" << true << 43 << (Control | Shift);
    QTest::newRow("Alt+Ctrl++") << "Alt+Ctrl++" << true << 43 << (Alt | Control | Shift);
    QTest::newRow("Ctrl+") << "Ctrl+" << false << 0 << 0u;
    // The signs "+" and "*" bring Shift with them though the text does not name it, alone or
    // behind other modifiers.
    QTest::newRow("+") << "+" << true << 43 << Shift;
    QTest::newRow("*") << "*" << true << 42 << Shift;
    QTest::newRow("ctrl+*") << "ctrl+*" << true << 42 << (Shift | Control);
    // The minus sign brings no modifier of its own: the Shift expected here comes from the text.
    QTest::newRow("-") << "shift+-" << true << 45 << Shift;
    // A lone "F" is the letter, 70, and not a function key that lacks its number.
    QTest::newRow("F") << "F" << true << 70 << 0u;
    QTest::newRow("FOO") << "FOO" << false << 0 << 0u;
    // The number behind "F" is read with C prefixes: 0x0A is 10, so F10 at 0x01000039; in the next
    // row 010 is octal 8, so F8 at 0x01000037 and not F10.
    QTest::newRow("F hexadecimal") << "F0x0A" << true << 0x01000039 << 0u;
    QTest::newRow("F octal") << "F010" << true << 0x01000037 << 0u;
    // The number does not fit into 32 bits. It must be refused, not cut down to some other key's
    // code.
    QTest::newRow("F beyond the key codes") << "F99999999999" << false << 0 << 0u;
    QTest::newRow("ins") << "ins" << true << 0x01000006 << 0u;
    QTest::newRow("right") << "right" << true << 0x01000014 << 0u;
    QTest::newRow("pagedown") << "PageDown" << true << 0x01000017 << 0u;
    // A word in front that is no known modifier is passed over: the key is "A" without modifiers,
    // and the text still counts as usable.
    QTest::newRow("other word") << "meta+a" << true << 65 << 0u;
    // Letters of Latin-1 are raised to capitals too, so both cases of this letter end at 201.
    QTest::newRow("e acute") << QString::fromUtf8("é") << true << 201 << 0u;
    QTest::newRow("E acute") << QString::fromUtf8("É") << true << 201 << 0u;
    // The sign has no Latin-1 code: the text is accepted all the same, with 0 as its key.
    QTest::newRow("not Latin-1") << QString::fromUtf8("€") << true << 0 << 0u;
    // A word of several letters has to be one of the known key names; the first part of "pagedown"
    // is not enough.
    QTest::newRow("word") << "page" << false << 0 << 0u;
    QTest::newRow("empty") << "" << false << 0 << 0u;
}

void TstZelCNCHotKeys::keySequence()
{
    QFETCH(QString, text);
    QFETCH(bool, usable);
    QFETCH(int, key);
    QFETCH(quint32, modifiers);
    // Start values that no row expects. If the parser refuses a text, both must still be there,
    // which proves that it leaves its outputs alone on failure.
    qint32 gotKey = -7;
    quint32 gotModifiers = 7;
    QCOMPARE(ZelCNC::parseHotkeySequence(text, gotKey, gotModifiers), usable);
    QCOMPARE(gotKey, usable ? key : -7);
    QCOMPARE(gotModifiers, usable ? modifiers : 7u);
}

void TstZelCNCHotKeys::tableFromTheActionItems()
{
    KeyScreensScope screens;
    HotKeyCore cnc;
    cnc.addActionItem({"name=jog-right", "hotkey=right", "action=jog-0-plus",
                       "action2=jog-0-stop"});
    cnc.addActionItem({"name=no-key", "action=player-play"});
    cnc.addActionItem({"name=bad-key", "hotkey=Ctrl+", "action=player-play"});
    cnc.addActionItem({"name=unknown", "hotkey=F5", "action=no-such-action", "data=1;x;3"});
    KXmlItem &hard = cnc.addActionItem({"name=cnc-hardkey-generated-1", "action=player-play",
                                        "action2=plc-run:", "data2=M09/1"});
    cnc.addActionItem({"name=player-stop", "hotkey=F6"});
    cnc.parseHotKeys();
    // Six items make four entries: "no-key" has no hot key and the one of "bad-key" names no key.
    // The hardware key gets its entry without a "hotkey" attribute.
    QCOMPARE(cnc.HotKeysList.size(), 4);

    const SHotkeyItem &jog = cnc.HotKeysList.at(0);
    QCOMPARE(jog.key, 0x01000014);
    QCOMPARE(jog.modifiers, 0u);
    QCOMPARE(jog.actionCode, 203);
    QCOMPARE(jog.action2Code, 220);
    // Once the press text has a number the entry drops the text, while the release text stays
    // beside its number. The unknown action below shows the other case: the text is kept and the
    // number is -1.
    QVERIFY(jog.Action.isEmpty());
    QCOMPARE(jog.Action2, QStringLiteral("jog-0-stop"));
    QVERIFY(!jog.values);
    QCOMPARE(jog.index, 0);
    QCOMPARE(jog.variable, -1);
    QCOMPARE(jog.item->attribute("name"), QStringLiteral("jog-right"));
    // A keyboard key leaves its item's numbers alone.
    QCOMPARE(jog.item->ActionCode, -1);
    QCOMPARE(jog.item->Action2Code, -1);

    const SHotkeyItem &unknown = cnc.HotKeysList.at(1);
    QCOMPARE(unknown.Action, QStringLiteral("no-such-action"));
    QCOMPARE(unknown.actionCode, -1);
    QVERIFY(unknown.values);
    // The data "1;x;3" is split at the semicolons, and the part that is no number is left out
    // rather than read as 0. An entry without data has a null pointer here, as for the jog key
    // above, so it has to be tested before it is followed.
    QCOMPARE(*unknown.values, (QVector<double>{1, 3}));

    // A hardware key: no key, the item's own numbers filled; its release text is "action2"
    // and "data2" together.
    const SHotkeyItem &key = cnc.HotKeysList.at(2);
    QCOMPARE(key.key, -1);
    // The entry points at the item in the list and holds no copy, so whoever moves items has to
    // correct the entries: see entriesFollowTheirHardKeyItem().
    QCOMPARE(key.item, &hard);
    QCOMPARE(hard.ActionCode, int(NACTION_PLAYER_PLAY));
    QCOMPARE(key.actionCode, int(NACTION_PLAYER_PLAY));
    QCOMPARE(hard.Action2Code, int(NACTION_RUN_PLC));
    QCOMPARE(key.action2Code, int(NACTION_RUN_PLC));
    // The release data ends up in the item, apart from the text: the entry's Action2 is still the
    // bare "plc-run:".
    QCOMPARE(hard.Action2Data, QStringLiteral("M09/1"));
    QCOMPARE(key.Action2, QStringLiteral("plc-run:"));

    // Without an action the name is the action.
    const SHotkeyItem &named = cnc.HotKeysList.at(3);
    QCOMPARE(named.key, 0x01000035);
    QCOMPARE(named.actionCode, int(NACTION_PLAYER_STOP));
}

void TstZelCNCHotKeys::parameterFallbacks()
{
    KeyScreensScope screens;
    HotKeyCore cnc;
    // The items offer several sources with different values, so the result tells which one won.
    // For the press "parameter" beats "p1" here, "data" beats "parameter" in the second item, and
    // the third has "p1" alone. For the release "p2" serves when it is alone, and "data2" beats it
    // in the second item.
    KXmlItem &first = cnc.addActionItem({"hotkey=F1", "action=plc-run:", "parameter=M01/1",
                                         "p1=M01/2", "action2=plc-run:", "p2=M02/1"});
    KXmlItem &second = cnc.addActionItem({"hotkey=F2", "action=plc-run:", "data=M03/1",
                                          "parameter=M03/2", "action2=plc-run:",
                                          "data2=M04/1", "p2=M04/2"});
    KXmlItem &third = cnc.addActionItem({"hotkey=F3", "action=plc-run:", "p1=M05/1"});
    KXmlItem &hard = cnc.addActionItem({"name=cnc-hardkey-generated-2", "action=plc-run:",
                                        "action2=plc-run:", "parameter2=M06/1", "p2=M06/2"});
    cnc.parseHotKeys();
    QCOMPARE(cnc.HotKeysList.size(), 4);
    // Hides the helper press() inside this test, which sends no keys. The lists follow the order
    // of the items; an empty text means that the entry has no parameter, as for the release of the
    // third item, which has no "action2".
    const QStringList press{"M01/1", "M03/1", "M05/1", ""};
    const QStringList released{"M02/1", "M04/1", "", ""};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(cnc.HotKeysList.at(i).parameter, press.at(i));
        QCOMPARE(cnc.HotKeysList.at(i).parameter2, released.at(i));
    }
    QCOMPARE(first.ActionData, QStringLiteral("M01/1"));
    QCOMPARE(second.ActionData, QStringLiteral("M03/1"));
    QCOMPARE(second.Action2Data, QStringLiteral("M04/1"));
    QCOMPARE(third.ActionData, QStringLiteral("M05/1"));
    // A hardware key's release falls back to "data2", "parameter2", then "p2", and only its
    // item keeps it.
    QCOMPARE(hard.Action2Code, int(NACTION_RUN_PLC));
    QCOMPARE(hard.Action2Data, QStringLiteral("M06/1"));
}

// The profile load moves the hardware-key items out of the action items after the table is
// built: their entries go with them, and a key of one still runs.
void TstZelCNCHotKeys::entriesFollowTheirHardKeyItem()
{
    KeyScreensScope screens;
    HotKeyCore cnc;
    cnc.addActionItem({"name=before", "hotkey=F2", "action=plc-run:M01/1"});
    // Placed between two others on purpose: when it is taken out, "after" moves up from place 2 to
    // place 1, so the entry behind it has to be corrected as well as its own.
    KXmlItem &key = cnc.addActionItem({"name=cnc-hardkey-generated-1", "type=key",
                                       "address=inputs", "number=3", "hotkey=F8",
                                       "action=plc-run:M07/1"});
    key.parseAttributes();
    cnc.addActionItem({"name=after", "hotkey=F3", "action=plc-run:M02/1"});
    cnc.parseHotKeys();
    QCOMPARE(cnc.HotKeysList.size(), 3);
    cnc.parseXMLs();
    QCOMPARE(cnc.key_items.size(), 1);
    // Compares addresses: the entry must point at the item in its new list, not at the place it
    // has left.
    QCOMPARE(cnc.HotKeysList.at(1).item, &cnc.key_items.first());
    QCOMPARE(cnc.HotKeysList.at(0).item->attribute("name"), QStringLiteral("before"));
    QCOMPARE(cnc.HotKeysList.at(2).item->attribute("name"), QStringLiteral("after"));
    QVERIFY(press(cnc, Qt::Key_F8, 0));
    QVERIFY(press(cnc, Qt::Key_F3, 0));
    // Each parameter is split at "/", "M07/1" into "M07" and "1". F8 runs through the moved item
    // and F3 through the one that moved up, in the order of the presses.
    QCOMPARE(cnc.calls(), (QStringList{"directPLC M07 1", "directPLC M02 1"}));
}

void TstZelCNCHotKeys::singleAxisJogWhateverTheModifiers()
{
    KeyScreensScope screens;
    HotKeyCore cnc;
    cnc.addActionItem({"hotkey=right", "action=jog-0-plus", "action2=jog-0-stop"});
    cnc.parseHotKeys();
    // The item asks for a plain "right", yet its jog runs under other modifiers too. Shift and
    // Control can be pressed or let go while an arrow is held; if they had to match, the release
    // could miss its entry and the axis would go on moving.
    for (const quint32 modifiers : {0u, Shift, Control, Alt | Control}) {
        QVERIFY(press(cnc, Qt::Key_Right, modifiers));
        QVERIFY(cnc.jogVelocities[0] > 0);
        // The clock stands still unless moved, so without this step the release would bear the
        // same time as the press.
        cnc.now += 40;
        QVERIFY(release(cnc, Qt::Key_Right, modifiers));
        QCOMPARE(cnc.jogVelocities[0], 0);
    }
}

void TstZelCNCHotKeys::modifiersMustMatch()
{
    KeyScreensScope screens;
    HotKeyCore cnc;
    cnc.addActionItem({"hotkey=ctrl+shift+f12", "action=plc-run:M07/1"});
    cnc.addActionItem({"hotkey=f11", "action=plc-run:M08/1"});
    cnc.addActionItem({"hotkey=ctrl+f11", "action=plc-run:M09/1"});
    // Never reached: with Control held the search passes over the plain F11 entry, takes M09/1 and
    // ends there, so M10/1 does not appear in the log below.
    cnc.addActionItem({"hotkey=ctrl+f11", "action=plc-run:M10/1"});
    cnc.parseHotKeys();
    // One of two modifiers is not enough. The set has to be the same, and a refused key must not
    // reach either action entry.
    QVERIFY(!press(cnc, Qt::Key_F12, Control));
    QVERIFY(cnc.logged.isEmpty());
    QVERIFY(press(cnc, Qt::Key_F12, Control | Shift));
    // The parameter of a numbered entry without one is the action's text after ":".
    QCOMPARE(cnc.logged, QStringList{"applyNAction 609 0 M07/1"});
    QCOMPARE(cnc.calls(), QStringList{"directPLC M07 1"});
    cnc.logged.clear();
    // Two entries on one key: the first whose modifiers match.
    QVERIFY(press(cnc, Qt::Key_F11, Control));
    QVERIFY(press(cnc, Qt::Key_F11, 0));
    QCOMPARE(cnc.logged, (QStringList{"applyNAction 609 0 M09/1", "applyNAction 609 0 M08/1"}));
    // Both kinds of F11 entry exist, but none for Alt, and the plain one does not step in.
    QVERIFY(!press(cnc, Qt::Key_F11, Alt));
}

void TstZelCNCHotKeys::stringAndBoundEntries()
{
    KeyScreensScope screens;
    HotKeyCore cnc;
    cnc.addActionItem({"hotkey=F3", "action=servo-pid-on", "action2=servo-pid-off"});
    cnc.addActionItem({"hotkey=F7", "action=show-widget-user:Panel1"});
    KXmlItem &bound = cnc.addActionItem({"hotkey=F4", "action=player-play"});
    QWidget control;
    // Ties the item to a control. The widget belongs to the test; the item only holds its address,
    // and boundControl holds the same one so that KeyScreens can recognise it.
    bound.Widget = &control;
    screens.screens.boundControl = &control;
    cnc.parseHotKeys();
    // A text without a number goes to the string entry with its entry's index.
    QVERIFY(press(cnc, Qt::Key_F3, 0));
    QCOMPARE(cnc.logged, QStringList{"applyAction servo-pid-on 0 0"});
    // The action is passed on after it is logged, so its effect can be checked too. contains()
    // leaves room for other calls around this one.
    QVERIFY(cnc.calls().contains("slotServoON"));
    cnc.logged.clear();
    cnc.now += 40;
    QVERIFY(release(cnc, Qt::Key_F3, 0));
    // A release passes -1 where the press passed the entry's index, and 1 as its flag.
    QCOMPARE(cnc.logged.first(), QStringLiteral("applyAction servo-pid-off -1 1"));
    QVERIFY(cnc.calls().contains("slotServoOFF"));
    // A text that the parser takes without a number runs as text.
    QSignalSpy user(&cnc, SIGNAL(showUser(QString)));
    cnc.now += 40;
    QVERIFY(press(cnc, Qt::Key_F7, 0));
    QCOMPARE(user.size(), 1);
    // The signal carries the part behind the colon, without the action's name.
    QCOMPARE(user.first().first().toString(), QStringLiteral("Panel1"));
    // A key of an item shown as a control presses the control, not the action.
    cnc.logged.clear();
    // Read before the press and compared afterwards: a press that goes to the control must leave
    // this variable as it was.
    const double plays = cnc.getFVariable(8010);
    QVERIFY(press(cnc, Qt::Key_F4, 0));
    QCOMPARE(screens.screens.calls, QStringList{QStringLiteral("keyAction 1 %1").arg(Qt::Key_F4)});
    QVERIFY(cnc.logged.isEmpty());
    QCOMPARE(cnc.getFVariable(8010), plays);
    // A release without a release action is not taken.
    QVERIFY(!release(cnc, Qt::Key_F4, 0));
}

void TstZelCNCHotKeys::refusedPresses()
{
    KeyScreensScope screens;
    HotKeyCore cnc;
    cnc.addActionItem({"hotkey=F5", "action=plc-run:M07/1", "action2=plc-run:M08/1"});
    cnc.parseHotKeys();
    // An auto-repeated press.
    QVERIFY(!press(cnc, Qt::Key_F5, 0, true));
    QVERIFY(cnc.logged.isEmpty());
    // Before the configuration push ends: no hot key, but the fixed combinations.
    cnc.setNotConfigured(true);
    QVERIFY(!press(cnc, Qt::Key_F5, 0));
    QVERIFY(cnc.logged.isEmpty());
    // A global that outlives the core, so it is lowered before each try; if it is true afterwards,
    // Alt+Q has raised it.
    is_xml_editable = false;
    {
        DebugCollector debug;
        // Taken although the core is not configured: the fixed combinations do not wait for the
        // configuration as the table's keys do.
        QVERIFY(press(cnc, Qt::Key_Q, Alt));
        QVERIFY(debug.lines().contains("is_xml_editable=true;"));
    }
    QVERIFY(is_xml_editable);
    is_xml_editable = false;
    // The keyboard switched off: nothing at all.
    cnc.setNotConfigured(false);
    // Stronger than the missing configuration: it stops the table's keys, the fixed combinations
    // and the releases alike.
    cnc.xml_cfg.disable_keyboard = true;
    QVERIFY(!press(cnc, Qt::Key_F5, 0));
    QVERIFY(!press(cnc, Qt::Key_Q, Alt));
    QVERIFY(!release(cnc, Qt::Key_F5, 0));
    QVERIFY(!is_xml_editable);
    // The log is never cleared in this test, so this covers every press and release above, not
    // just the last ones.
    QVERIFY(cnc.logged.isEmpty());
    QVERIFY(cnc.calls().isEmpty());
}

void TstZelCNCHotKeys::fixedCombinations_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<quint32>("modifiers");
    // What the combination calls, in the texts of HotKeyCore and KeyDialogs. The toggles column
    // counts the toggleCfg signals instead, which is why Shift+F9 has no effect text and a 1
    // there.
    QTest::addColumn<QStringList>("effects");
    QTest::addColumn<int>("toggles");
    QTest::newRow("Alt+F9") << int(Qt::Key_F9) << Alt << QStringList{"runAdvancedConfig"} << 0;
    QTest::newRow("Shift+F9") << int(Qt::Key_F9) << Shift << QStringList() << 1;
    QTest::newRow("Control+F9") << int(Qt::Key_F9) << Control
                                << QStringList{"saveCalibrationHC"} << 0;
    QTest::newRow("Alt+F8") << int(Qt::Key_F8) << Alt << QStringList{"saveCalibrationHC"} << 0;
}

void TstZelCNCHotKeys::fixedCombinations()
{
    QFETCH(int, key);
    QFETCH(quint32, modifiers);
    QFETCH(QStringList, effects);
    QFETCH(int, toggles);
    KeyScreensScope screens;
    HotKeyCore cnc;
    // A hot key on the same key does not run: the combination takes it first.
    cnc.addActionItem({"hotkey=F9", "action=plc-run:M07/1"});
    cnc.parseHotKeys();
    QSignalSpy toggled(&cnc, &ZelCNC::toggleCfg);
    QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(int(modifiers)));
    // A new event starts out as accepted. Without this call the check of isAccepted() below would
    // pass even if checkHotKeys() had left the event alone.
    event.ignore();
    QVERIFY(cnc.checkHotKeys(&event));
    QVERIFY(event.isAccepted());
    // The core and the dialogs record separately. Joining both lists also shows that nothing else
    // was called on either side.
    QCOMPARE(cnc.logged + screens.dialogs.calls, effects);
    QCOMPARE(toggled.size(), toggles);
    // Empty as long as the PLC action of the F9 item has not run beside the combination.
    QVERIFY(cnc.calls().isEmpty());
}

void TstZelCNCHotKeys::jogModifierKeys()
{
    KeyScreensScope screens;
    HotKeyCore cnc;
    cnc.addActionItem({"hotkey=right", "action=jog-0-plus", "action2=jog-0-stop"});
    cnc.parseHotKeys();
    QVERIFY(press(cnc, Qt::Key_Right, 0));
    // The speed without Shift, kept as the measure for the two changes below.
    const int plain = cnc.jogVelocities[0];
    QVERIFY(plain > 0);
    // Shift restarts the held jog at the Shift speed at once, and its release restarts it
    // again without.
    QVERIFY(!press(cnc, Qt::Key_Shift, Shift));
    // checkHotKeys() returns false for a modifier key even though it has acted on it, so the held
    // state has to be checked by itself.
    QVERIFY(cnc.shiftKeyHeld);
    QVERIFY(cnc.jogVelocities[0] > plain);
    QVERIFY(!release(cnc, Qt::Key_Shift, 0));
    QVERIFY(!cnc.shiftKeyHeld);
    // Exactly the first speed again: the jog goes on at its plain speed and is not stopped by
    // letting go of Shift.
    QCOMPARE(cnc.jogVelocities[0], plain);
    QVERIFY(!press(cnc, Qt::Key_Control, Control));
    QVERIFY(cnc.ctrlKeyHeld);
    QVERIFY(!release(cnc, Qt::Key_Control, 0));
    QVERIFY(!cnc.ctrlKeyHeld);
}

void TstZelCNCHotKeys::designControl()
{
    KeyScreensScope screens;
    HotKeyCore cnc;
    QWidget button;
    screens.screens.designControl = &button;
    // The design keys need both the name and the control: checkHotDesign() is given a control with
    // its name, and the control is taken when that name equals hot_design.
    cnc.hot_design = QStringLiteral("Btn1");
    cnc.checkHotDesign(&button, QStringLiteral("Btn1"));
    QCOMPARE(cnc.hotDesignControl.data(), &button);
    // One step for each press: W changes the width and H the height, smaller with Shift and larger
    // otherwise, also with Control. The arrows move by one, with y growing downwards, so Up is "0
    // -1", and Alt does not prevent that.
    press(cnc, Qt::Key_W, Shift);
    press(cnc, Qt::Key_W, 0);
    press(cnc, Qt::Key_H, Shift);
    press(cnc, Qt::Key_H, Control);
    press(cnc, Qt::Key_Left, 0);
    press(cnc, Qt::Key_Up, Alt);
    press(cnc, Qt::Key_Right, 0);
    press(cnc, Qt::Key_Down, 0);
    // With Shift held the arrows move nothing.
    press(cnc, Qt::Key_Left, Shift);
    // Nine presses but eight changes, as the arrow with Shift adds none. The leading 1 shows that
    // each change went to the button under design.
    QCOMPARE(screens.screens.calls,
             (QStringList{"resize 1 -1 0", "resize 1 1 0", "resize 1 0 -1", "resize 1 0 1",
                          "move 1 -1 0", "move 1 0 -1", "move 1 1 0", "move 1 0 1"}));
    // Without the design name the keys are plain keys.
    screens.screens.calls.clear();
    // Only the name is cleared and checkHotDesign() is not called again, so the name alone must be
    // enough to end the design keys.
    cnc.hot_design.clear();
    press(cnc, Qt::Key_W, 0);
    QVERIFY(screens.screens.calls.isEmpty());
}

ZEL_TEST(TstZelCNCHotKeys)
#include "tst_zelcnc_hotkeys.moc"
