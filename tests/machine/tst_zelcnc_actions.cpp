// The action vocabulary of the key bindings: the parser from action texts to action numbers
// over every catalogue key and the odd forms, the catalogue the settings pages offer, and the
// key actions for the modal popups, the focused line edit and the focused widget, seen through
// recording dialogs. The expected numbers come from the action tables, worked out by hand.
#include <support/corethreads.h>
#include "quietdialogs.h"
#include "quietviews.h"
#include "scopedscreens.h"

#include <machine/naction.h>
#include <machine/zelcnc.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

class ActionsCore : public ZelCNC
{
public:
    // The threads are stopped in the derived destructor, while the ZelCNC part is still whole.
    // Once this body ends the base class is torn down, and a running thread could then reach
    // destroyed members.
    ~ActionsCore() override { stopCoreThreads(*this); }
};

// The key calls recorded; `editing` is the focused line edit's answer.
class KeyDialogs : public QuietDialogs
{
public:
    // The answer steers the caller: true means the line edit used the key, so the key must not go
    // on to a popup. The question is recorded whatever the answer, so the tests can also check who
    // was asked and when.
    bool editFocusedLineEdit(int action) override
    {
        calls << QStringLiteral("edit %1").arg(action);
        return editing;
    }
    // The popup is recorded by its address as a number and is not dereferenced, which is what
    // allows the tests to pass made-up pointers.
    void postKeyToPopup(KWidget *popup, int key, bool released) override
    {
        calls << QStringLiteral("popup %1 %2 %3")
                     .arg(quintptr(popup))
                     .arg(key)
                     .arg(released ? "release" : "press");
    }
    void postKeyToFocus(int key, bool released) override
    {
        calls << QStringLiteral("focus %1 %2").arg(key).arg(released ? "release" : "press");
    }
    // A click stands for press and release together and carries the text to type, unlike
    // postKeyToFocus(), which is told which half it is.
    void clickKeyOnFocus(int key, const QString &text) override
    {
        calls << QStringLiteral("click %1 %2").arg(key).arg(text);
    }
    // The style number tells the two message boxes apart: 0 is the box with Cancel and OK, 1 the
    // box with OK alone.
    void answerMessageBox(int style, bool accept) override
    {
        calls << QStringLiteral("%1 %2").arg(accept ? "accept" : "reject").arg(style);
    }
    bool editing = false;
    QStringList calls;
};

using KeyScreens = ScopedScreens<KeyDialogs, QuietViews>;

// An address that stands for a popup without a widget behind it. It appears in the records as
// "popup 64" and must not be dereferenced.
KWidget *fakePopup()
{
    return reinterpret_cast<KWidget *>(quintptr(64));
}

// One expected parser outcome. The tables of these rows hold plain C strings, and parse_data()
// turns them into QStrings.
struct Row {
    const char *text;
    // True means that a rule took the text, not that it found a number: "player-play-edge" returns
    // true with -1, while "hello" returns false with -1. Callers therefore have to look at both.
    bool result;
    // The action number, or -1 for none. parse() also starts from -1, so a -1 row holds whether
    // the parser wrote the value or left it alone.
    int number;
    // Null: the caller's parameter stays as it was.
    const char *parameter;
    // Null: no parser line.
    const char *line;
};

// Every catalogue key in catalogue order.
const Row CatalogueRows[] = {
    {"fake", false, -1, nullptr, nullptr},
    {"cnc-action:", true, 659, nullptr, nullptr},
    {"cnc-gvariable-switch-", true, 800, "", nullptr},
    {"cnc-gvariable-toggle-", true, 801, "", nullptr},
    {"cnc-gvariable-clear-", true, 803, "", nullptr},
    {"cnc-gvariable-set-", true, 804, "", nullptr},
    {"cnc-gvariable-vset-", true, 805, "", nullptr},
    {"file-open", true, 550, nullptr, nullptr},
    {"file-open-dxf", true, 552, nullptr, nullptr},
    {"file-refresh", true, 660, nullptr, nullptr},
    {"hw-direct-binary-set:", true, 655, nullptr, nullptr},
    {"hw-direct-binary-clear:", true, 656, nullptr, nullptr},
    {"hw-direct-dac:", true, 658, nullptr, nullptr},
    {"hw-direct-pwm:", true, 657, nullptr, nullptr},
    {"zelwidget-hide:", true, 701, nullptr, nullptr},
    {"player-play-step", true, 114, nullptr, nullptr},
    {"player-play-step-backward", true, 115, nullptr, nullptr},
    {"direct-run:", true, 612, nullptr, nullptr},
    {"direct-run-confirm:", true, 613, nullptr, nullptr},
    {"player-play", true, 100, nullptr, nullptr},
    {"player-reset-and-play", true, 101, nullptr, nullptr},
    {"player-play-edge", true, -1, nullptr, "Parsing Error: Unknown action: player-play-edge"},
    {"player-play-back", true, 102, nullptr, nullptr},
    {"player-stop", true, 117, nullptr, nullptr},
    {"player-nc-reset", true, 103, nullptr, nullptr},
    {"player-back-to-path", true, 113, nullptr, nullptr},
    {"player-skip-forward", true, 109, nullptr, nullptr},
    {"player-skip-backward", true, 111, nullptr, nullptr},
    {"player-skip-forward10", true, 110, nullptr, nullptr},
    {"player-skip-backward10", true, 112, nullptr, nullptr},
    {"player-simulate-forward", true, 118, nullptr, nullptr},
    {"player-simulate-backward", true, 119, nullptr, nullptr},
    {"player-simulate-stop", true, 120, nullptr, nullptr},
    {"jog-0-minus", true, 200, nullptr, nullptr},
    {"jog-0-plus", true, 203, nullptr, nullptr},
    {"jog-0-stop", true, 220, nullptr, nullptr},
    {"jog-0-minus-1-minus", true, 201, nullptr, nullptr},
    {"jog-0-minus-1-plus", true, 202, nullptr, nullptr},
    {"jog-0-plus-1-minus", true, 204, nullptr, nullptr},
    {"jog-0-plus-1-plus", true, 205, nullptr, nullptr},
    {"jog-stop", true, 228, nullptr, nullptr},
    {"jog-1-minus", true, 206, nullptr, nullptr},
    {"jog-1-plus", true, 207, nullptr, nullptr},
    {"jog-1-stop", true, 221, nullptr, nullptr},
    {"jog-2-minus", true, 209, nullptr, nullptr},
    {"jog-2-plus", true, 208, nullptr, nullptr},
    {"jog-2-stop", true, 222, nullptr, nullptr},
    {"jog-3-minus", true, 211, nullptr, nullptr},
    {"jog-3-plus", true, 210, nullptr, nullptr},
    {"jog-3-stop", true, 223, nullptr, nullptr},
    {"jog-4-minus", true, 213, nullptr, nullptr},
    {"jog-4-plus", true, 212, nullptr, nullptr},
    {"jog-4-stop", true, 224, nullptr, nullptr},
    {"jog-5-minus", true, 215, nullptr, nullptr},
    {"jog-5-plus", true, 214, nullptr, nullptr},
    {"jog-5-stop", true, 225, nullptr, nullptr},
    {"jog-6-minus", true, 217, nullptr, nullptr},
    {"jog-6-plus", true, 216, nullptr, nullptr},
    {"jog-6-stop", true, 226, nullptr, nullptr},
    {"jog-7-minus", true, 219, nullptr, nullptr},
    {"jog-7-plus", true, 218, nullptr, nullptr},
    {"jog-7-stop", true, 227, nullptr, nullptr},
    {"joglock-0-plus", true, 237, nullptr, nullptr},
    {"joglock-0-minus", true, 238, nullptr, nullptr},
    {"joglock-1-plus", true, 239, nullptr, nullptr},
    {"joglock-1-minus", true, 240, nullptr, nullptr},
    {"jogunlock-0", true, 241, nullptr, nullptr},
    {"jogunlock-1", true, 242, nullptr, nullptr},
    {"jog-shift-set", true, 229, nullptr, nullptr},
    {"jog-shift-clear", true, 230, nullptr, nullptr},
    {"jog-shift-toggle", true, 233, nullptr, nullptr},
    {"jog-ctrl-set", true, 231, nullptr, nullptr},
    {"jog-ctrl-clear", true, 232, nullptr, nullptr},
    {"jog-ctrl-toggle", true, 234, nullptr, nullptr},
    {"jog-override", true, 861, nullptr, nullptr},
    {"jog-override-inc", true, 235, nullptr, nullptr},
    {"jog-override-dec", true, 236, nullptr, nullptr},
    {"xkey-press:", true, 606, nullptr, nullptr},
    {"xkey-release:", true, 607, nullptr, nullptr},
    {"key-press-shift", true, 604, nullptr, nullptr},
    {"key-release-shift", true, 605, nullptr, nullptr},
    {"key-press-up", true, 555, nullptr, nullptr},
    {"key-press-down", true, 556, nullptr, nullptr},
    {"key-press-left", true, 557, nullptr, nullptr},
    {"key-press-right", true, 558, nullptr, nullptr},
    {"key-press-escape", true, 559, nullptr, nullptr},
    {"key-press-enter", true, 560, nullptr, nullptr},
    {"key-press-dot", true, 600, nullptr, nullptr},
    {"key-press-delete", true, 602, nullptr, nullptr},
    {"key-press-backspace", true, 603, nullptr, nullptr},
    {"key-press-key0", true, 580, nullptr, nullptr},
    {"key-press-key1", true, 581, nullptr, nullptr},
    {"key-press-key2", true, 582, nullptr, nullptr},
    {"key-press-key3", true, 583, nullptr, nullptr},
    {"key-press-key4", true, 584, nullptr, nullptr},
    {"key-press-key5", true, 585, nullptr, nullptr},
    {"key-press-key6", true, 586, nullptr, nullptr},
    {"key-press-key7", true, 587, nullptr, nullptr},
    {"key-press-key8", true, 588, nullptr, nullptr},
    {"key-press-key9", true, 589, nullptr, nullptr},
    {"player-back-to-path", true, 113, nullptr, nullptr},
    {"manual-cut-", true, 840, nullptr, "PARSE-HOT:::manual-cut-"},
    {"parking-position-save", true, 650, nullptr, nullptr},
    {"parking-position-move-to", true, 651, nullptr, nullptr},
    {"pendant-set-axis", true, -1, nullptr, nullptr},
    {"pendant-set-mul", true, 420, nullptr, nullptr},
    {"pendant-wheel-inc", true, 400, nullptr, nullptr},
    {"pendant-wheel-dec", true, 401, nullptr, nullptr},
    {"pendant-mul-inc", true, 402, nullptr, nullptr},
    {"pendant-mul-dec", true, 403, nullptr, nullptr},
    {"pendant-axis-inc", true, 405, nullptr, nullptr},
    {"pendant-axis-dec", true, 406, nullptr, nullptr},
    {"pendant-set-mul:0/0", true, 416, nullptr, nullptr},
    {"pendant-set-mul:0/1", true, 417, nullptr, nullptr},
    {"pendant-set-mul:0/2", true, 418, nullptr, nullptr},
    {"pendant-set-mul:0/3", true, 419, nullptr, nullptr},
    {"pendant-set-axis:0/0", true, 415, nullptr, nullptr},
    {"pendant-set-axis:0/1", true, 407, nullptr, nullptr},
    {"pendant-set-axis:0/2", true, 408, nullptr, nullptr},
    {"pendant-set-axis:0/3", true, 409, nullptr, nullptr},
    {"pendant-set-axis:0/4", true, 410, nullptr, nullptr},
    {"pendant-set-axis:0/5", true, 411, nullptr, nullptr},
    {"pendant-set-axis:0/6", true, 412, nullptr, nullptr},
    {"pendant-set-axis:0/7", true, 413, nullptr, nullptr},
    {"pendant-set-axis:0/8", true, 414, nullptr, nullptr},
    {"pendant-work-coordinate-set-half", true, 421, nullptr, nullptr},
    {"pendant-work-coordinate-reset", true, 422, nullptr, nullptr},
    {"plc-run:", true, 609, nullptr, nullptr},
    {"soft-plc-run:", true, 610, nullptr, nullptr},
    {"multidev-plc-run:", false, -1, nullptr, nullptr},
    {"player-nc-tie1", true, 105, nullptr, nullptr},
    {"player-nc-tie2", true, 106, nullptr, nullptr},
    {"player-nc-tie3", true, 107, nullptr, nullptr},
    {"player-nc-tie4", true, 108, nullptr, nullptr},
    {"player-nc-tie5", true, -1, nullptr, "Parsing Error: Unknown action: player-nc-tie5"},
    {"run-numpad:", true, 608, nullptr, nullptr},
    {"pendant-play", true, 302, nullptr, nullptr},
    {"select-axis:", false, -1, nullptr, nullptr},
    {"mdi-open", true, 301, nullptr, nullptr},
    {"show-widget-config", true, 123, nullptr, nullptr},
    {"show-widget-edit", true, 124, nullptr, nullptr},
    {"show-widget-work", true, 126, nullptr, nullptr},
    {"show-widget-lib", true, 130, nullptr, nullptr},
    {"show-widget-diagnose", true, 122, nullptr, nullptr},
    {"show-widget-user:", true, 125, nullptr, nullptr},
    {"show-widget-centring", true, 127, nullptr, nullptr},
    {"show-widget-rotation", true, 128, nullptr, nullptr},
    {"show-widget-rotation-tab", true, 129, nullptr, nullptr},
    {"show-widget-sawcutting", true, -1, nullptr, nullptr},
    {"show-widget-log", true, 131, nullptr, nullptr},
    {"show-widget-report", true, 132, nullptr, nullptr},
    {"show-widget-support", true, 133, nullptr, nullptr},
    {"zelwidget-show:", true, 700, nullptr, nullptr},
    {"speed-override-inc", true, 503, nullptr, nullptr},
    {"speed-override-dec", true, 504, nullptr, nullptr},
    {"speed-override:", true, 505, nullptr, nullptr},
    {"speed-spindle-inc", true, 500, nullptr, nullptr},
    {"speed-spindle-dec", true, 501, nullptr, nullptr},
    {"speed-spindle:", false, -1, nullptr, nullptr},
    {"player-nc-tie", true, 104, nullptr, nullptr},
    {"cnc-mode-cutting-toggle", true, 860, nullptr, nullptr},
    {"toggle-button-coordinates", true, 350, nullptr, nullptr},
    {"toggle-button-jog-enable", true, 351, nullptr, nullptr},
    {"toggle-button-jog-mode", true, 352, nullptr, nullptr},
    {"toggle-button-soft-limits", true, 353, nullptr, nullptr},
    {"toggle-button-flood", true, 355, nullptr, nullptr},
    {"toggle-button-spindle", true, 356, nullptr, nullptr},
    {"toggle-button-ccw-spindle", true, 357, nullptr, nullptr},
    {"toggle-button-cv-mode", true, 358, nullptr, nullptr},
    {"toggle-virtual-keyboard", true, 665, nullptr, nullptr},
    {"zelwidget-toggle:", true, 702, nullptr, nullptr},
    {"view-zoom-in", true, 662, nullptr, nullptr},
    {"view-zoom-out", true, 663, nullptr, nullptr},
    {"view-fit", true, 664, nullptr, nullptr},
    {"work-coordinate-set", true, 652, nullptr, nullptr},
    {"work-coordinate-reset", true, 653, nullptr, nullptr},
    {"work-coordinate-half", true, 654, nullptr, nullptr},
};

// Texts outside the catalogue: the odd forms and the members that fall through.
const Row EdgeRows[] = {
    {"cnc-gvariable-vset-7000/1.5", true, 805, "7000/1.5", nullptr},
    {"cnc-gvariable-switch-7000/0;1;2", true, 800, "7000/0;1;2", nullptr},
    {"cnc-gvariable-change-7000/-2.5", true, 802, "7000/-2.5", nullptr},
    {"cnc-gvariable-inc-7001", true, 807, "7001", nullptr},
    {"cnc-gvariable-foo", true, -1, "foo", "Parsing Error: Unknown action: cnc-gvariable-foo"},
    {"direct-run:G0X0", false, -1, nullptr, nullptr},
    {"plc-run:START", true, 609, nullptr, nullptr},
    {"soft-plc-run-confirm:Sure?$P", true, 611, nullptr, nullptr},
    {"show-widget-user:Panel1", true, -1, nullptr, nullptr},
    {"player-pause", true, 117, nullptr, nullptr},
    {"player-skip-sideways", true, -1, nullptr, nullptr},
    {"speed-override:50", false, -1, nullptr, nullptr},
    {"speed-jog-override-inc", true, 235, nullptr, nullptr},
    {"speed-jog-override-dec", true, 236, nullptr, nullptr},
    {"jog-overspeed-inc", true, 235, nullptr, nullptr},
    {"jog-overspeed-dec", true, 236, nullptr, nullptr},
    {"jog-8-plus", true, -1, nullptr, nullptr},
    {"pendant-axis-x", true, 407, nullptr, nullptr},
    {"pendant-axis-off", true, 415, nullptr, nullptr},
    {"manual-cut-0", true, 841, nullptr, "PARSE-HOT:::manual-cut-0"},
    {"manual-cut-2", true, 843, nullptr, "PARSE-HOT:::manual-cut-2"},
    {"manual-cut-7", true, -1, nullptr, "PARSE-HOT:::manual-cut-7"},
    {"zelwidget-show:Panel1", true, 700, nullptr, nullptr},
    {"zelwidget-drop:Panel1", true, -1, nullptr,
     "Parsing Error: Unknown action: zelwidget-drop:Panel1"},
    {"hw-direct-binary-set-5", true, 655, nullptr, nullptr},
    {"hw-direct-pwm:1/100", true, 657, nullptr, nullptr},
    {"view-rotate", true, -1, nullptr, "Parsing Error: Unknown action: view-rotate"},
    {"toggle-button-laser", true, -1, nullptr, "Error: Unknown ToggleButton Action:laser"},
    {"file-save", true, -1, nullptr, "Error: Unknown HotKey action: file-opensave"},
    {"file-load", true, 553, nullptr, nullptr},
    {"file-open-xhc", true, 551, nullptr, nullptr},
    {"file-clear", true, 661, nullptr, nullptr},
    {"++jog-stop", true, 750, nullptr, nullptr},
    {"++jog-3-minus", true, 760, nullptr, nullptr},
    {"++jog-0-minus-1-plus", true, 772, nullptr, nullptr},
    {"key-press-tab", true, -1, nullptr, nullptr},
    {"key-release-enter", true, -1, nullptr, nullptr},
    {"xkey-press:A", true, 606, nullptr, nullptr},
    {"toggle-button-mist", true, 354, nullptr, nullptr},
    {"toggle-virtual-keyboard-big", true, 665, nullptr, nullptr},
    {"advanced-config", true, 121, nullptr, nullptr},
    {"mdi-play", true, 300, nullptr, nullptr},
    // Unknown members of these families hand their remainder on.
    {"work-coordinate-foo", false, -1, nullptr,
     "Parsing Error: Unknown action: work-coordinate-foo"},
    {"parking-position-7", false, -1, nullptr, "Parsing Error: Unknown action: parking-position-7"},
    {"work-coordinate-jog-stop", true, 228, nullptr,
     "Parsing Error: Unknown action: work-coordinate-jog-stop"},
    {"joglock-2-plus", false, -1, nullptr, nullptr},
    {"jogunlock-jog-0-plus", false, -1, nullptr, nullptr},
    {"jogunlock-++jog-stop", true, 750, nullptr, nullptr},
    {"speed-override-set", false, -1, nullptr, nullptr},
    {"speed-spindle-set", true, -1, nullptr, nullptr},
    {"", false, -1, nullptr, nullptr},
    {"hello", false, -1, nullptr, nullptr},
    {"Player-play", false, -1, nullptr, nullptr},
    {" player-play", false, -1, nullptr, nullptr},
};

// Picks the parser's own messages out of the captured log, so unrelated lines do not disturb the
// comparison. The second head covers both the toggle-button and the file-open messages. A new kind
// of parser message has to be added here, or parse() will not see it.
bool isParserLine(const QString &line)
{
    return line.startsWith(QLatin1String("Parsing Error:")) ||
           line.startsWith(QLatin1String("Error: Unknown")) ||
           line.startsWith(QLatin1String("PARSE-HOT:::"));
}

} // namespace

// All tests share one core, so state left by one is seen by the next. That is why the tests empty
// modalPopups themselves and shiftLayer() ends with the shift off.
class TstZelCNCActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void parse_data();
    void parse();
    void catalogue();
    void enterAndEscapeWithoutPopup();
    void keysToPopup_data();
    void keysToPopup();
    void focusedLineEditTakesKeys();
    void withoutNeighbours();
    void shiftLayer();
    void namedKeys_data();
    void namedKeys();

private:
    // Lives from initTestCase() to cleanupTestCase(), which QtTest calls once before the first
    // test and once after the last.
    std::unique_ptr<ActionsCore> m_cnc;
};

void TstZelCNCActions::initTestCase()
{
    m_cnc = std::make_unique<ActionsCore>();
}

void TstZelCNCActions::cleanupTestCase()
{
    // Destroys the core at a known point, and with it stops its threads, instead of leaving that
    // to the destruction of the test object.
    m_cnc.reset();
}

void TstZelCNCActions::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("line");
    // A null parameter becomes "keep", the text parse() puts in beforehand, so the row demands
    // that the parser leave it alone. An empty parameter is different: "cnc-gvariable-set-" must
    // clear the text. A null line becomes an empty string, which stands for no message.
    auto add = [](const Row &row, const QByteArray &name) {
        QTest::newRow(name.constData())
            << QString::fromLatin1(row.text) << row.result << row.number
            << (row.parameter ? QString::fromLatin1(row.parameter) : QStringLiteral("keep"))
            << QString::fromLatin1(row.line);
    };
    // The running number keeps the row names distinct, since "player-back-to-path" occurs twice in
    // the catalogue.
    int r = 0;
    for (const Row &row : CatalogueRows)
        add(row, QByteArray("row ") + QByteArray::number(r++) + ' ' + row.text);
    // The quotes make the empty text and the one with a leading blank visible in the test output.
    // A row to know here is "work-coordinate-jog-stop": it is reported as unknown, then its rest
    // "jog-stop" is still parsed and gives 228.
    for (const Row &row : EdgeRows)
        add(row, QByteArray("edge '") + row.text + '\'');
}

void TstZelCNCActions::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, result);
    QFETCH(int, number);
    QFETCH(QString, parameter);
    QFETCH(QString, line);

    // Kept for the check at the end. Some rules go on with the remainder of a text, but the
    // caller's own string has to come back unchanged.
    const QString original = text;
    int got = -1;
    // A value that no row expects from the parser, so an untouched parameter can be told from one
    // set to an empty string.
    QString gotParameter = QStringLiteral("keep");
    LogCapture log;
    QCOMPARE(m_cnc->parseHotkeyAction(text, got, gotParameter), result);
    QCOMPARE(got, number);
    QCOMPARE(gotParameter, parameter);
    QCOMPARE(text, original);
    QStringList parserLines;
    for (const QString &l : log.lines())
        if (isParserLine(l))
            parserLines << l;
    // Compares the full list of parser lines, so a message printed twice fails just like one that
    // was not expected.
    QCOMPARE(parserLines, line.isEmpty() ? QStringList() : QStringList{line});
}

// Keys and labels are two parallel lists joined only by position. An entry added to one must be
// added to the other at the same place, and to CatalogueRows, or the positions below shift.
void TstZelCNCActions::catalogue()
{
    QStringList keys;
    for (const Row &row : CatalogueRows)
        keys << QString::fromLatin1(row.text);
    // Checks the table in this test first, so that a row lost here is not mistaken for a change in
    // the core's catalogue.
    QCOMPARE(keys.size(), 177);
    QCOMPARE(m_cnc->hotkey_slot_keys, keys);
    QCOMPARE(m_cnc->hotkey_slot_labels.size(), 177);
    // Position 0 is the entry for no action. Its key is "fake", which the parser refuses with -1.
    QCOMPARE(m_cnc->hotkey_slot_labels.at(0), QString("Not defined"));
    QCOMPARE(m_cnc->hotkey_slot_labels.at(21), QString("Job: Start Cutting from Edge"));
    QCOMPARE(m_cnc->hotkey_slot_labels.at(25), QString("Job: Back To Path"));
    // Positions 25 and 100 share the key "player-back-to-path" but have different labels. A search
    // by key from the front finds 25, so the label at 100 can be reached only by position.
    QCOMPARE(m_cnc->hotkey_slot_labels.at(100), QString("Move to Toolpath"));
    QCOMPARE(m_cnc->hotkey_slot_labels.at(99), QString("(Dlg)Key Press: 9"));
    // Position 124 is "pendant-set-axis:0/8". The pendant texts count the axes from 1 and use 0
    // for off, so V is 8 here although the jog texts call it axis 7.
    QCOMPARE(m_cnc->hotkey_slot_labels.at(124), QString("Pendant0: Axis V"));
    QCOMPARE(m_cnc->hotkey_slot_labels.at(155), QString("Feed Override: Set %"));
    // The blank at the end belongs to the label and is part of the comparison.
    QCOMPARE(m_cnc->hotkey_slot_labels.at(158), QString("Spindle Speed: Set "));
    QCOMPARE(m_cnc->hotkey_slot_labels.at(176), QString("Work Coordinate: 1/2"));
    QCOMPARE(m_cnc->hotkey_slot_keys.at(158), QString("speed-spindle:"));
    QCOMPARE(m_cnc->hotkey_slot_keys.indexOf("player-back-to-path"), 25);
    QCOMPARE(m_cnc->hotkey_slot_keys.lastIndexOf("player-back-to-path"), 100);

    // Built once; a second build gives the same lists, not twice as long.
    m_cnc->initHotkeySlotList();
    // The lists are filled once when the core is built and again by the call above. Without
    // clearing them first, the second pass would leave 354 entries.
    QCOMPARE(m_cnc->hotkey_slot_keys, keys);
    QCOMPARE(m_cnc->hotkey_slot_labels.size(), 177);
}

void TstZelCNCActions::enterAndEscapeWithoutPopup()
{
    KeyScreens screens;
    m_cnc->modalPopups.clear();
    LogCapture log;
    // Enter: the Cancel/OK box, then the OK box, accepted, and nothing further.
    QVERIFY(!m_cnc->actionToModal(NACTION_KEY_ENTER, false, false));
    // There is no "edit 560" in the list: without a popup, Enter goes to the two boxes and stops
    // before the line edit is asked. That matches the false it returns.
    QCOMPARE(screens.dialogs.calls, (QStringList{"accept 0", "accept 1"}));
    // value(0) gives an empty string when nothing was logged, so the check fails in an orderly way
    // and does not read past the end of the list.
    QVERIFY(log.lines().value(0).startsWith("::actionToModal(int action, bool released) 560"));
    // Escape: rejected the same way; then the focused line edit and the key, which no popup
    // takes.
    screens.dialogs.calls.clear();
    QVERIFY(m_cnc->actionToModal(NACTION_KEY_ESCAPE, false, false));
    // Escape goes one step further than Enter. The line edit declines, no popup is open, and the
    // call still returns true because Escape is a key it can map.
    QCOMPARE(screens.dialogs.calls, (QStringList{"reject 0", "reject 1", "edit 559"}));

    // The screen buttons' yes and no reach the same.
    screens.dialogs.calls.clear();
    // modalYes() leaves the records of Enter and modalNo() those of Escape, so the five entries
    // below are two from the first call and three from the second.
    m_cnc->modalYes();
    m_cnc->modalNo();
    QCOMPARE(screens.dialogs.calls,
             (QStringList{"accept 0", "accept 1", "reject 0", "reject 1", "edit 559"}));
}

// The posted column is what follows the question to the line edit. It is empty for actions that
// have no key, and the result is false for those.
void TstZelCNCActions::keysToPopup_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<bool>("released");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("posted");
    // Builds the record expected from fakePopup(), whose address is 64.
    auto key = [](int k, const char *how) {
        return QStringList{QStringLiteral("popup 64 %1 %2").arg(k).arg(how)};
    };
    // Digits follow their action numbers: 580 is key 0, so 585 is key 5. The next row shows that
    // the released flag is handed through to the popup.
    QTest::newRow("key5 press") << 585 << false << true << key(Qt::Key_5, "press");
    QTest::newRow("key5 release") << 585 << true << true << key(Qt::Key_5, "release");
    QTest::newRow("key0") << 580 << false << true << key(Qt::Key_0, "press");
    // While a popup is open the X and Y jog actions serve as arrow keys. 200, the number of
    // "jog-0-minus", posts the same Left key as 557, so the jog buttons can move within a dialog.
    QTest::newRow("jog X- left") << 200 << false << true << key(Qt::Key_Left, "press");
    QTest::newRow("left") << 557 << false << true << key(Qt::Key_Left, "press");
    QTest::newRow("jog X+ right") << 203 << false << true << key(Qt::Key_Right, "press");
    QTest::newRow("jog Y- down") << 206 << false << true << key(Qt::Key_Down, "press");
    QTest::newRow("jog Y+ up") << 207 << false << true << key(Qt::Key_Up, "press");
    QTest::newRow("up") << 555 << false << true << key(Qt::Key_Up, "press");
    QTest::newRow("space") << 554 << false << true << key(Qt::Key_Space, "press");
    // With a popup open, Escape and Enter are posted to it as keys and the message boxes are not
    // answered. enterAndEscapeWithoutPopup() covers the other case.
    QTest::newRow("escape") << 559 << false << true << key(Qt::Key_Escape, "press");
    QTest::newRow("enter is the keypad's") << 560 << false << true << key(Qt::Key_Enter, "press");
    QTest::newRow("dot") << 600 << false << true << key(Qt::Key_Period, "press");
    QTest::newRow("delete") << 602 << false << true << key(Qt::Key_Delete, "press");
    QTest::newRow("backspace") << 603 << false << true << key(Qt::Key_Backspace, "press");
    // The shift actions only switch the layer kept by sendZelKey(), so there is no key to post. Z
    // jogging in the next row has no arrow either, unlike X and Y.
    QTest::newRow("shift has no key") << 604 << false << false << QStringList();
    QTest::newRow("jog Z+ has no key") << 208 << false << false << QStringList();
}

void TstZelCNCActions::keysToPopup()
{
    QFETCH(int, action);
    QFETCH(bool, released);
    QFETCH(bool, result);
    QFETCH(QStringList, posted);

    KeyScreens screens;
    m_cnc->modalPopups.clear();
    // Two popups are stacked, 32 below and 64 on top. The records expect 64, so the key has to go
    // to the last one in the list.
    m_cnc->modalPopups << reinterpret_cast<KWidget *>(quintptr(32)) << fakePopup();
    LogCapture log;
    QCOMPARE(m_cnc->actionToModal(action, released, false), result);
    // The focused line edit is asked first; the key goes to the top popup.
    QCOMPARE(screens.dialogs.calls, QStringList{QStringLiteral("edit %1").arg(action)} + posted);
    QVERIFY(log.lines().value(0).startsWith(
        QStringLiteral("::actionToModal(int action, bool released) %1 false").arg(action)));

    // Only reporting: the same answer, nothing posted.
    screens.dialogs.calls.clear();
    // With the third argument true the call tells whether the action would be taken but posts no
    // key. The line edit is asked all the same, so this mode is not free of calls to the dialogs.
    QCOMPARE(m_cnc->actionToModal(action, released, true), result);
    QCOMPARE(screens.dialogs.calls, QStringList{QStringLiteral("edit %1").arg(action)});
    // The list belongs to the shared core and holds made-up addresses, so they must not stay
    // behind. A failed check returns before this line, which is why the tests also clear the list
    // when they start.
    m_cnc->modalPopups.clear();
}

void TstZelCNCActions::focusedLineEditTakesKeys()
{
    KeyScreens screens;
    screens.dialogs.editing = true;
    m_cnc->modalPopups.clear();
    m_cnc->modalPopups << fakePopup();
    QVERIFY(m_cnc->actionToModal(NACTION_KEY_LEFT, false, false));
    // A popup is open, yet the line edit is the only one called: once it takes the key, the popup
    // gets nothing.
    QCOMPARE(screens.dialogs.calls, QStringList{"edit 557"});
    // sendKeyPressToFocus() passes on the line edit's answer, here true. withoutNeighbours()
    // expects false when there is none.
    QVERIFY(m_cnc->sendKeyPressToFocus(NACTION_KEY_BACKSPACE));
    m_cnc->modalPopups.clear();

    // With no popup a mapped key is still an answer, but goes nowhere.
    screens.dialogs.editing = false;
    screens.dialogs.calls.clear();
    // The result says that the action is a known key, not that someone received it. A caller
    // cannot conclude from true that the key was delivered.
    QVERIFY(m_cnc->actionToModal(NACTION_KEY_5, false, false));
    QCOMPARE(screens.dialogs.calls, QStringList{"edit 585"});
}

// No KeyScreens is created here, so the calls run without the recording dialogs. They have to
// return normally and give the same kind of answers.
void TstZelCNCActions::withoutNeighbours()
{
    m_cnc->modalPopups.clear();
    m_cnc->modalPopups << fakePopup();
    QVERIFY(!m_cnc->sendKeyPressToFocus(NACTION_KEY_LEFT));
    // True because Left is a mapped key and a popup is listed, even though no recorder is there to
    // take the key. The address 64 must stay unread on this path.
    QVERIFY(m_cnc->actionToModal(NACTION_KEY_LEFT, false, false));
    QString name = QStringLiteral("F5");
    // This call returns nothing to compare, so the check is that it comes back. The name is a
    // local variable because the function takes a pointer to it.
    m_cnc->sendZelKey(NACTION_XKEY_PRESS, false, &name);
    m_cnc->modalPopups.clear();
    QVERIFY(!m_cnc->actionToModal(NACTION_KEY_ENTER, false, false));
}

void TstZelCNCActions::shiftLayer()
{
    KeyScreens screens;
    // Checks the starting point, since the core has already been used by the tests before this
    // one.
    QVERIFY(!m_cnc->zelkey_shift);
    LogCapture log;
    m_cnc->sendZelKey(NACTION_KEY_SHIFT_PRESS, false, nullptr);
    QVERIFY(m_cnc->zelkey_shift);
    // The released flag is true here and the shift still stays on. The action number alone decides
    // the state, so ending the shift takes the separate release action.
    m_cnc->sendZelKey(NACTION_KEY_SHIFT_PRESS, true, nullptr);
    QVERIFY(m_cnc->zelkey_shift);
    m_cnc->sendZelKey(NACTION_KEY_SHIFT_RELEASE, false, nullptr);
    QVERIFY(!m_cnc->zelkey_shift);
    // One line for each of the three calls, including the second, which did not change the state.
    QCOMPARE(log.lines(), (QStringList{"X-SHIFT: true", "X-SHIFT: true", "X-SHIFT: false"}));
    // A named key without its name does nothing.
    m_cnc->sendZelKey(NACTION_XKEY_PRESS, false, nullptr);
    m_cnc->sendZelKey(NACTION_XKEY_RELEASE, false, nullptr);
    QVERIFY(screens.dialogs.calls.isEmpty());
    // The two calls with a null name return before they log anything, so the count stays at 3.
    QCOMPARE(log.lines().size(), 3);
}

// The expected calls show the routes a name can take: printable names are clicked with their text,
// the other keys are posted to the focused widget, and the editing keys ask the line edit first.
// An unknown name leads to no call at all.
void TstZelCNCActions::namedKeys_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<QStringList>("calls");
    // QtTest checks the type of each value against its column, so the action constants are turned
    // into int before they are streamed. The last row does the same with a cast.
    const int press = NACTION_XKEY_PRESS;
    const int release = NACTION_XKEY_RELEASE;
    QTest::newRow("A press") << press << "A" << false << QStringList{"click 65 A"};
    // Printable keys are clicked whole on either action. A binding that sends both press and
    // release for "A" therefore types the letter twice.
    QTest::newRow("A release clicks again") << release << "A" << false << QStringList{"click 65 A"};
    QTest::newRow("Z") << press << "Z" << false << QStringList{"click 90 Z"};
    QTest::newRow("7") << press << "7" << false << QStringList{"click 55 7"};
    // The record ends in two blanks: one from the format and one that is the text itself.
    QTest::newRow("space") << press << "space" << false << QStringList{"click 32  "};
    QTest::newRow("dot") << press << "dot" << false << QStringList{"click 46 ."};
    QTest::newRow("minus") << press << "minus" << false << QStringList{"click 45 -"};
    QTest::newRow("plus") << release << "plus" << false << QStringList{"click 43 +"};
    // Function keys keep press and release apart, so a binding needs both actions to make a full
    // key stroke.
    QTest::newRow("F5 press") << press << "F5" << false
                              << QStringList{QStringLiteral("focus %1 press").arg(Qt::Key_F5)};
    QTest::newRow("F5 release") << release << "F5" << false
                                << QStringList{QStringLiteral("focus %1 release").arg(Qt::Key_F5)};
    QTest::newRow("F1") << press << "F1" << false
                        << QStringList{QStringLiteral("focus %1 press").arg(Qt::Key_F1)};
    // F20 is the highest name accepted. F0, F21 and F05 further down lead to no call, so the
    // number has to lie in 1 to 20 and be written without a leading zero.
    QTest::newRow("F20") << press << "F20" << false
                         << QStringList{QStringLiteral("focus %1 press").arg(Qt::Key_F20)};
    QTest::newRow("pageup") << press << "pageup" << false
                            << QStringList{QStringLiteral("focus %1 press").arg(Qt::Key_PageUp)};
    QTest::newRow("pagedown") << release << "pagedown" << false
                              << QStringList{
                                     QStringLiteral("focus %1 release").arg(Qt::Key_PageDown)};
    QTest::newRow("insert") << press << "insert" << false
                            << QStringList{QStringLiteral("focus %1 press").arg(Qt::Key_Insert)};
    // The line edit is asked under the number of the matching key action, 603. It declines here,
    // so the key goes on to the focused widget. With a line edit that takes it, the widget must
    // not get it too.
    QTest::newRow("backspace without a line edit")
        << press << "backspace" << false
        << QStringList{"edit 603", QStringLiteral("focus %1 press").arg(Qt::Key_Backspace)};
    QTest::newRow("delete without a line edit")
        << press << "delete" << false
        << QStringList{"edit 602", QStringLiteral("focus %1 press").arg(Qt::Key_Delete)};
    // The arrows try the line edit, then the popup, then go to the focus widget.
    QTest::newRow("left with a popup")
        << press << "left" << true
        << QStringList{"edit 557", "edit 557",
                       QStringLiteral("popup 64 %1 press").arg(Qt::Key_Left),
                       QStringLiteral("focus %1 press").arg(Qt::Key_Left)};
    // The line edit is asked twice because actionToModal() asks it again by itself. No popup is
    // open, so that step leaves no record and the key still reaches the focused widget, as a
    // release.
    QTest::newRow("down released")
        << release << "down" << false
        << QStringList{"edit 556", "edit 556",
                       QStringLiteral("focus %1 release").arg(Qt::Key_Down)};
    // Enter, return and escape answer the boxes and end there.
    QTest::newRow("enter") << press << "enter" << false
                           << QStringList{"edit 560", "accept 0", "accept 1"};
    // "return" and "enter" share action 560. The line edit is asked once only, because without a
    // popup actionToModal() answers the boxes for this action and does not ask it again.
    QTest::newRow("return") << press << "return" << false
                            << QStringList{"edit 560", "accept 0", "accept 1"};
    // The popup gets the key and nothing follows: no box is rejected, and unlike the arrows Escape
    // does not go on to the focused widget.
    QTest::newRow("escape with a popup")
        << press << "escape" << true
        << QStringList{"edit 559", "edit 559",
                       QStringLiteral("popup 64 %1 press").arg(Qt::Key_Escape)};
    // Names must match in case and in full. "a", "TAB" and "Enter" are refused although "A" and
    // "enter" are known, and "AB" is not split into letters.
    QTest::newRow("lower case") << press << "a" << false << QStringList();
    QTest::newRow("TAB") << press << "TAB" << false << QStringList();
    QTest::newRow("Enter") << press << "Enter" << false << QStringList();
    QTest::newRow("F0") << press << "F0" << false << QStringList();
    QTest::newRow("F21") << press << "F21" << false << QStringList();
    QTest::newRow("F05") << press << "F05" << false << QStringList();
    QTest::newRow("AB") << press << "AB" << false << QStringList();
    QTest::newRow("empty") << press << "" << false << QStringList();
    // The name is looked up only for the two xkey actions. With the number for Enter a valid name
    // is ignored, and the Enter action itself does not run from here either.
    QTest::newRow("not an xkey action") << int(NACTION_KEY_ENTER) << "A" << false << QStringList();
}

void TstZelCNCActions::namedKeys()
{
    QFETCH(int, action);
    QFETCH(QString, name);
    QFETCH(bool, popup);
    QFETCH(QStringList, calls);

    KeyScreens screens;
    m_cnc->modalPopups.clear();
    if (popup)
        m_cnc->modalPopups << fakePopup();
    // The released argument is false in all rows. Whether a key is pressed or released follows
    // from the action number, as the "F5 release" row shows.
    m_cnc->sendZelKey(action, false, &name);
    // The list is compared whole, so both the order of the receivers and the absence of further
    // calls are checked.
    QCOMPARE(screens.dialogs.calls, calls);
    // Removes the made-up popup address before the next row uses the same core.
    m_cnc->modalPopups.clear();
}

// As the Q_OBJECT class is defined in this .cpp file, the generated .moc has to be included after
// it, or its meta-object code would not be compiled in.
ZEL_TEST(TstZelCNCActions)

#include "tst_zelcnc_actions.moc"
