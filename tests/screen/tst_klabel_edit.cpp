// Editing a value label in place and writing the entered text back: the edit line over the
// label with its grabs, keys and focus reasons, driven through events sent to the window; the
// write-back to the label's item, a text action, the MDI line, another item, a G-variable, a
// string variable and a display's source; the keyboard dialog and the G-code keypad.
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/klabel.h>
#include <screen/kqwertydialog.h>
#include <screen/kvirtualkeypad.h>
#include <screen/slineedit.h>
#include <screen/zelscreenengine.h>
#include <support/itemattributes.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace
{

// The core object with its direct runs recorded (the lines joined by ";"), not run.
class LabelEditCore : public ZelCNC
{
public:
    // One entry stands for one call, so runs counts calls and not lines: a call with G91, G0 X12
    // and G90 is recorded as the single entry "G91;G0 X12;G90". It returns true, so callers see a
    // run that worked.
    bool directRun(QStringList *lines) override
    {
        runs << lines->join(QLatin1Char(';'));
        return true;
    }
    QStringList runs;
};

// The shown keyboard dialogs, on a window or windows of their own.
QList<KQwertyDialog *> keyboardDialogs()
{
    // allWidgets also reaches a dialog that is an ordinary child of another widget, which
    // topLevelWidgets would leave out. The visibility check drops a dialog that is closed but
    // still waits to be deleted. The order of the widgets is not defined, so callers check for a
    // size of one before they take first().
    QList<KQwertyDialog *> found;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *dialog = qobject_cast<KQwertyDialog *>(w))
            if (dialog->isVisible())
                found << dialog;
    return found;
}

} // namespace

// Each test function, and each row of its data, runs on a core object, screen engine and item of
// its own, made by init and taken down by cleanup. The window with the label exists only once
// showLabel has run, so a test sets up core items and messages as it needs and then asks for the
// label.
class TstKLabelEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editLineOverTheLabel_data();
    void editLineOverTheLabel();
    void endingTheEdit_data();
    void endingTheEdit();
    void hiddenLabelTakesNoGrabs();
    void passwordEcho();
    void valueItem_data();
    void valueItem();
    void actions_data();
    void actions();
    void numericActionsTakeOnlyANumber_data();
    void numericActionsTakeOnlyANumber();
    void mdiLine();
    void itemAction_data();
    void itemAction();
    void displaySources_data();
    void displaySources();
    void displaySourceKeepsEditOnText();
    void displaySourceLimited_data();
    void displaySourceLimited();
    void keyboardDialog();
    void keyboardDialogNamesTheValueOneAtATime();
    void gcodeKeypad();
    void mdiKeyboardOfTheScreens();
    void keyboardDialogKeys_data();
    void keyboardDialogKeys();

private:
    // A kind-1 label of an item of element `tag` with `attributes`, 200 x 30 at (10, 10) on the
    // shown and active window, beside a plain line edit at (10, 60).
    KLabel *showLabel(const QStringList &attributes, const QString &tag = QStringLiteral("value"));
    // Opens the label's edit line, types `text` into the window and presses Return.
    void enter(KLabel *label, const QString &text);
    // Events sent to the window handle pass through Qt's own dispatch, so mouse and keyboard grabs
    // decide who gets them. Sent straight to a widget they would go round the grabs. The handle
    // exists once showLabel has shown the window.
    QWindow *window() { return m_window->windowHandle(); }

    // The label works on this object through a pointer. Tests change its limits, tag or attributes
    // after the label is made and read the stored value from it, so it has to outlive the label.
    KXmlItem m_item;
    std::unique_ptr<LabelEditCore> m_cnc;
    std::unique_ptr<ZelScreenEngine> m_screens;
    std::unique_ptr<QWidget> m_window;
    // Owned by m_window: valid from showLabel until cleanup resets the window.
    QLineEdit *m_other = nullptr;
    // What was installed before init, put back by cleanup so that nothing keeps pointing at this
    // test's engine.
    ZelGuiNeighbours m_previous;
};

void TstKLabelEdit::init()
{
    m_cnc = std::make_unique<LabelEditCore>();
    m_screens = std::make_unique<ZelScreenEngine>();
    // One engine plays the three roles of dialogs, views and screens, so a keyboard opened by a
    // label and one opened by the core object are seen by the same keyboardOpen().
    ZelGuiNeighbours gui;
    gui.dialogs = m_screens.get();
    gui.views = m_screens.get();
    gui.screens = m_screens.get();
    m_previous = setZelGuiNeighbours(gui);
    // A fresh item drops the limits, value, messages and attributes of the row before; valueItem,
    // for one, leaves a maximum of 100 behind.
    m_item = KXmlItem();
}

// Runs after a failed test too, where a check returned early with an edit or a dialog still open,
// so it cannot count on the test having closed anything.
void TstKLabelEdit::cleanup()
{
    // The window goes first and takes its labels along while the item, the core object and the
    // engine they work with still exist.
    m_window.reset();
    // A dialog or keypad left open would be counted by keyboardDialogs() in the next test, which
    // expects exactly its own.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<KQwertyDialog *>(w) || qobject_cast<KVirtualKeypad *>(w))
            delete w;
    // A global list that outlives the core object; mdiKeyboardOfTheScreens compares it whole and
    // needs it empty at the start.
    MDIhistory.clear();
    m_cnc.reset();
    // The old neighbours are back in place before the engine is destroyed, otherwise the installed
    // pointers would dangle.
    setZelGuiNeighbours(m_previous);
    m_screens.reset();
    KDisplayList.clear();
}

KLabel *TstKLabelEdit::showLabel(const QStringList &attributes, const QString &tag)
{
    // The item is complete before the label is built from it, as tests read label->kind straight
    // after this call. Messages, limits and value are left alone, so a test may set them
    // beforehand.
    m_item.Tag = tag;
    // Data rows pass an empty string for an attribute they leave out, so the list may hold empty
    // entries.
    setItemAttributes(m_item, attributes);
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 120);
    auto *label = new KLabel(m_window.get(), &m_item);
    label->setGeometry(10, 10, 200, 30);
    m_other = new QLineEdit(m_window.get());
    m_other->setGeometry(10, 60, 200, 30);
    m_window->show();
    m_window->activateWindow();
    // The checking macros return without a value and cannot be used in a function that returns a
    // label. The test goes on after the warning, and later failures of focus or grabs can be
    // traced to it.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("window not active");
    return label;
}

void TstKLabelEdit::enter(KLabel *label, const QString &text)
{
    // Meant for labels of type kdisplay, where the typed keys reach the edit line through its
    // keyboard grab. A bdisplay label opens a dialog instead, and keys sent to this window are not
    // meant for it.
    label->editThis();
    // An empty text sends no key at all, so Return then ends an edit whose line is still empty.
    // Characters outside Latin-1 would turn into 0 here, so the text has to stay within it.
    for (const QChar c : text)
        QTest::keyClick(window(), c.toLatin1());
    QTest::keyClick(window(), Qt::Key_Return);
}

void TstKLabelEdit::editLineOverTheLabel_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("no colour") << "" << QColor("cyan");
    QTest::newRow("bgColorEdit") << "bgColorEdit=#ff00ff" << QColor("#ff00ff");
}

void TstKLabelEdit::editLineOverTheLabel()
{
    QFETCH(QString, colour);
    QFETCH(QColor, fill);
    KLabel *label = showLabel({"name=feed", "type=kdisplay", colour});
    QVERIFY(!label->editLine);
    QSignalSpy changed(label, &KLabel::dataChanged);

    // The point lies inside the label, which covers x 10 to 209 and y 10 to 39 of the window.
    QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(50, 20));
    QVERIFY(label->editing);
    SLineEdit *line = label->editLine;
    QVERIFY(line);
    QVERIFY(line->isVisible());
    // Equal to the label's own rect and not to its geometry in the window: the line sits in the
    // label's coordinates and covers it fully.
    QCOMPARE(line->geometry(), label->rect());
    QCOMPARE(line->text(), QString());
    QCOMPARE(line->palette().color(QPalette::Base), fill);
    // Both grabs are held by the line for as long as the edit lasts; they are what lets it see
    // presses and keys meant for other widgets.
    QCOMPARE(QWidget::mouseGrabber(), line);
    QCOMPARE(QWidget::keyboardGrabber(), line);

    for (const char c : QByteArray("12.5"))
        QTest::keyClick(window(), c);
    QCOMPARE(line->text(), QStringLiteral("12.5"));
    QTest::keyClick(window(), Qt::Key_Return);
    QCOMPARE(m_item.Value, 12.5);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("12.5"));
    QCOMPARE(label->text(), QStringLiteral("12.5"));
    QVERIFY(!label->editing);
    // The pointer is cleared at once, while the line object itself may still be waiting for its
    // deletion.
    QVERIFY(!label->editLine);
    QVERIFY(!QWidget::mouseGrabber());
    QVERIFY(!QWidget::keyboardGrabber());

    // The old value is not offered again, and the next edit is one of its own.
    label->editThis();
    QCOMPARE(label->editLine->text(), QString());
    QTest::keyClick(window(), '3');
    // Key_Enter is the key of the numeric pad and has to end the edit just as Key_Return did
    // above. A result of 3 and not 12.53 shows that the line started empty.
    QTest::keyClick(window(), Qt::Key_Enter);
    QCOMPARE(m_item.Value, 3.0);
    QCOMPARE(changed.count(), 2);
}

void TstKLabelEdit::endingTheEdit_data()
{
    QTest::addColumn<QString>("how");
    // Whether the edit is still going afterwards. In no row is the typed text written back.
    QTest::addColumn<bool>("open");
    QTest::newRow("escape") << "escape" << false;
    QTest::newRow("right press in the line") << "right press" << false;
    QTest::newRow("focus to another widget, reason other") << "focus other" << false;
    QTest::newRow("hideEditLine") << "hide" << false;
    QTest::newRow("selfUpdate") << "self update" << false;
    QTest::newRow("left press elsewhere") << "left press" << true;
    QTest::newRow("focus out by tab") << "focus tab" << true;
    QTest::newRow("window deactivated") << "focus window" << true;
}

void TstKLabelEdit::endingTheEdit()
{
    QFETCH(QString, how);
    QFETCH(bool, open);
    KLabel *label = showLabel({"name=feed", "type=kdisplay"});
    // The item holds 3 and the line gets a 7, so a write-back by mistake would show as 7 in the
    // item.
    m_item.Value = 3;
    QSignalSpy changed(label, &KLabel::dataChanged);
    m_other->setText("abc");
    // The cursor stands behind "abc" before the spy is made. A press near the start of the text
    // would move it and emit the signal, so a count of 0 proves that the press never arrived.
    m_other->setCursorPosition(3);
    QSignalSpy otherPressed(m_other, &QLineEdit::cursorPositionChanged);
    label->editThis();
    // Guarded, because the line is deleted during the test and the pointer is checked for null at
    // the end.
    QPointer<SLineEdit> line = label->editLine;
    QTest::keyClick(window(), '7');
    QCOMPARE(line->text(), QStringLiteral("7"));

    if (how == "escape") {
        QTest::keyClick(window(), Qt::Key_Escape);
    } else if (how == "right press") {
        QTest::mousePress(window(), Qt::RightButton, {}, QPoint(50, 20));
    } else if (how == "focus other") {
        m_other->setFocus(Qt::OtherFocusReason);
    } else if (how == "hide") {
        label->hideEditLine();
    } else if (how == "self update") {
        label->selfUpdate();
    } else if (how == "left press") {
        // Taken by the edit line's grab: the other line edit never sees it.
        QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(20, 75));
        QCOMPARE(otherPressed.count(), 0);
    } else if (how == "focus tab") {
        m_other->setFocus(Qt::TabFocusReason);
    } else if (how == "focus window") {
        // The event is made by hand and sent to the line alone; the window stays active, so the
        // keys sent afterwards still arrive.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(line, &out);
    }

    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_item.Value, 3.0);
    QCOMPARE(label->editing, open);
    if (open) {
        QCOMPARE(label->editLine, line.data());
        // A left press empties the line; other ways leave it.
        QCOMPARE(line->text(), how == "left press" ? QString() : QStringLiteral("7"));
        // Escape still ends the edit, also in the tab row where the focus has moved to the other
        // line edit: the key goes to the holder of the grab, not to the widget with the focus.
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(!label->editing);
    } else {
        QVERIFY(!label->editLine);
        QVERIFY(!QWidget::mouseGrabber());
        QVERIFY(!QWidget::keyboardGrabber());
        // The deletion is deferred, so the event loop has to run before the guarded pointer
        // becomes null.
        QTRY_VERIFY(!line);
    }
}

// The core object opens a listed label by name, also one on a page not shown.
void TstKLabelEdit::hiddenLabelTakesNoGrabs()
{
    m_item.Tag = QStringLiteral("value");
    setItemAttributes(m_item, {"name=feed", "type=kdisplay"});
    // A page of its own, since showLabel would show the window at once. Declared in the function,
    // it is destroyed together with the label while m_item still exists.
    QWidget page;
    auto *label = new KLabel(&page, &m_item);
    m_cnc->editThis("feed");
    QVERIFY(label->editing);
    QVERIFY(label->editLine);
    QVERIFY(!QWidget::mouseGrabber());
    QVERIFY(!QWidget::keyboardGrabber());

    // Shown later, a press on it takes them.
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // The edit is already open from the call by name, so this press does not start one but only
    // brings the grabs that were left out while the page was hidden.
    QTest::mousePress(page.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(QWidget::mouseGrabber(), label->editLine);
    QCOMPARE(QWidget::keyboardGrabber(), label->editLine);
    QTest::keyClick(page.windowHandle(), Qt::Key_Escape);
    QVERIFY(!QWidget::mouseGrabber());
    QVERIFY(!label->editing);
}

void TstKLabelEdit::passwordEcho()
{
    KLabel *label = showLabel({"name=code", "type=kdisplay", "echo=password"});
    label->setText("before");
    label->editThis();
    // Checked on the open line. The edit stays open, and enter then calls editThis on a label that
    // is already editing.
    QCOMPARE(label->editLine->echoMode(), QLineEdit::Password);
    LogCapture log;
    enter(label, "4321");
    QCOMPARE(m_item.Value, 4321.0);
    // With password echo the label keeps its old text, although the item has received the number.
    QCOMPARE(label->text(), QStringLiteral("before"));

    // The text and action lines of the write-back carry the action, not the text.
    m_item.Tag = QStringLiteral("display");
    m_item.setAttribute("action", "G1 F%v");
    enter(label, "4321");
    // In the actions test the same message comes with the finished text, "G0 X12" for an entry of
    // 12. Here the loop below makes sure that "4321" does not appear.
    QVERIFY(log.contains("Action is not defined yet"));
    m_item.setAttribute("action", "mdi-line");
    enter(label, "4321");
    QVERIFY(log.contains("(action==mdi-line)"));
    // Only the log and the label hold the text back; the run gets it unchanged.
    QCOMPARE(m_cnc->runs, QStringList{"4321"});
    QCOMPARE(label->text(), QStringLiteral("before"));
    for (const QString &l : log.lines()) {
        // mdiPlay writes the line it runs itself.
        if (l.startsWith("MDI="))
            continue;
        QVERIFY2(!l.contains("4321"), qPrintable(l));
    }
}

void TstKLabelEdit::valueItem_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    // Rows are checked against the limits -1.5 and 100 and the old value 7. A number out of range
    // is pulled to the nearer limit, and the label shows the stored value: 150 is stored as 100
    // and shown as "V=100". Text that is no number leaves the 7 in place but still appears on the
    // label.
    QTest::newRow("within the limits") << "50" << 50.0 << "V=50";
    QTest::newRow("above the maximum") << "150" << 100.0 << "V=100";
    QTest::newRow("below the minimum") << "-3.25" << -1.5 << "V=-1.5";
    QTest::newRow("not a number") << "abc" << 7.0 << "V=abc";
    // Qt's number parsing accepts "nan" and "inf" as doubles, so a successful conversion is not
    // enough to refuse these entries.
    QTest::newRow("nan") << "nan" << 7.0 << "V=nan";
    QTest::newRow("inf") << "inf" << 7.0 << "V=inf";
    QTest::newRow("-inf") << "-inf" << 7.0 << "V=-inf";
}

void TstKLabelEdit::valueItem()
{
    QFETCH(QString, entered);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    KLabel *label = showLabel({"name=v", "type=kdisplay", "prefix=V="});
    m_item.Minimum = -1.5;
    m_item.Maximum = 100;
    m_item.Value = 7;
    QSignalSpy changed(label, &KLabel::dataChanged);
    label->editThis();
    // Sets the text in one go, in place of single key events; Return still goes through the window
    // and its grab.
    label->editLine->setText(entered);
    QTest::keyClick(window(), Qt::Key_Return);
    QCOMPARE(m_item.Value, stored);
    QCOMPARE(label->text(), shown);
    QCOMPARE(changed.count(), 1);
    // The signal carries the text without the prefix, already limited: for 150 it sends "100"
    // while the label shows "V=100".
    QCOMPARE("V=" + changed.at(0).at(0).toString(), shown);
}

void TstKLabelEdit::actions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<bool>("undefined");
    QTest::newRow("direct run") << "direct-run:G0 X%v" << QStringList{"G0 X12"} << false;
    // The whole line reaches directRun in one call, so one entry is expected, with only %v
    // replaced.
    QTest::newRow("direct run of two lines")
        << "direct-run:G91;G0 X%v;G90" << QStringList{"G91;G0 X12;G90"} << false;
    // Without a known prefix in front, the text is filled in and logged but not run.
    QTest::newRow("no text action") << "G0 X%v" << QStringList{} << true;
    // An action of another kind does nothing here and logs no error, yet the label takes the text
    // and the edit ends.
    QTest::newRow("other action") << "cycle-start" << QStringList{} << false;
}

void TstKLabelEdit::actions()
{
    QFETCH(QString, action);
    QFETCH(QStringList, runs);
    QFETCH(bool, undefined);
    KLabel *label =
        showLabel({"name=x", "type=kdisplay", "action=" + action, "prefix=X="}, "display");
    LogCapture log;
    QSignalSpy changed(label, &KLabel::dataChanged);
    enter(label, "12");
    QCOMPARE(m_cnc->runs, runs);
    QCOMPARE(log.count("Action is not defined yet"), undefined ? 1 : 0);
    if (undefined)
        QVERIFY(log.contains("G0 X12"));
    QCOMPARE(label->text(), QStringLiteral("X=12"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(!label->editing);
}

void TstKLabelEdit::numericActionsTakeOnlyANumber_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QStringList>("runs");
    // The blanks around the number are dropped before it is put in for %v, giving "G0 X-2.5".
    QTest::newRow("a number") << " -2.5 " << QStringList{"G0 X-2.5"};
    // Filled in as it stands this would give "G0 X12;G0 Z-50", a second move that the action does
    // not contain. The entry has to be one finite number, or nothing is run.
    QTest::newRow("a second line") << "12;G0 Z-50" << QStringList();
    QTest::newRow("an M code") << "M30" << QStringList();
    QTest::newRow("two numbers") << "1 2" << QStringList();
    QTest::newRow("nan") << "nan" << QStringList();
    QTest::newRow("inf") << "inf" << QStringList();
    QTest::newRow("empty") << "" << QStringList();
}

void TstKLabelEdit::numericActionsTakeOnlyANumber()
{
    QFETCH(QString, entered);
    QFETCH(QStringList, runs);
    KLabel *label = showLabel({"name=x", "type=kdisplay", "action=direct-run:G0 X%v"}, "display");
    MessageCollector messages;
    enter(label, entered);
    QCOMPARE(m_cnc->runs, runs);
    // The message repeats the entry as typed, so for the empty row it ends right after "Not a
    // number: ".
    if (runs.isEmpty())
        QCOMPARE(messages.texts(), QStringList{"Not a number: " + entered});
    else
        QCOMPARE(messages.texts(), QStringList());
    QVERIFY(!label->editing);
}

void TstKLabelEdit::mdiLine()
{
    KLabel *label = showLabel({"name=m", "type=kdisplay", "action=mdi-line"}, "display");
    // An entry already in the history shows that the new line is added behind it and does not
    // replace it.
    m_screens->appendMdiHistory("G0 X0");
    LogCapture log;
    // An MDI line is free text: "G1X5" would be refused by a direct run with %v, but here it is
    // run as typed.
    enter(label, "G1X5");
    QCOMPARE(m_screens->mdiHistory(), (QStringList{"G0 X0", "G1X5"}));
    QCOMPARE(m_cnc->runs, QStringList{"G1X5"});
    QVERIFY(log.contains("(action==mdi-line)"));
    QCOMPARE(label->text(), QStringLiteral("G1X5"));
}

void TstKLabelEdit::itemAction_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("missing");

    QTest::newRow("stored and applied") << "display-response-period"
                                        << ""
                                        << "2.5" << 2.5 << "<2.500000000000 ms>" << false;
    // K divides on the way in and multiplies on the way out: 5 / 2 = 2.5 is stored, and the label
    // shows 2.5 * 2 = 5.
    QTest::newRow("scaled") << "display-response-period"
                            << "K=2"
                            << "5" << 2.5 << "<5.000000000000 ms>" << false;
    QTest::newRow("limited by the item") << "display-response-period"
                                         << ""
                                         << "150" << 100.0 << "<100 ms>" << false;
    // The limit holds for the stored value, after the scaling: 300 / 2 = 150 is cut to 100, and
    // the label shows 100 * 2 = 200. A limited value is shown in its short form, without the
    // twelve decimals of the other rows.
    QTest::newRow("limited and scaled") << "display-response-period"
                                        << "K=2"
                                        << "300" << 100.0 << "<200 ms>" << false;
    // Nothing is stored and the item stays at 40, while the label shows the failed conversion as
    // 0.
    QTest::newRow("not a number") << "display-response-period"
                                  << ""
                                  << "abc" << 40.0 << "<0.000000000000 ms>" << false;
    // The label takes the number although there is no item to store it in; the log names the item
    // that was not found.
    QTest::newRow("missing item") << "no-such-item"
                                  << ""
                                  << "2.5" << 40.0 << "<2.500000000000 ms>" << true;
}

void TstKLabelEdit::itemAction()
{
    QFETCH(QString, target);
    QFETCH(QString, k);
    QFETCH(QString, entered);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QFETCH(bool, missing);
    KXmlItem *config = m_cnc->addItem(QStringLiteral("display-response-period"), 40.0);
    config->Maximum = 100;
    // Rows that store nothing expect the core's own setting to be 40 as well, so the configured
    // value is applied before the edit.
    m_cnc->readCfgValue(config, 40.0);
    KLabel *label = showLabel(
        {"name=i", "type=kdisplay", "action=item:" + target, "prefix=<", "suffix= ms>", k},
        "display");
    LogCapture log;
    label->editThis();
    label->editLine->setText(entered);
    QTest::keyClick(window(), Qt::Key_Return);
    QCOMPARE(label->text(), shown);
    QCOMPARE(config->Value, stored);
    // The setting holds a whole number, the item the exact one: 2.5 in the item becomes 3 here.
    QCOMPARE(m_cnc->display_response_period, qRound(stored));
    QCOMPARE(log.count("NUMPAD_SET_ITEM: Error: not found: \"" + target + "\""), missing ? 1 : 0);
}

void TstKLabelEdit::displaySources_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("emitted");

    // No item exists beforehand, so the label keeps its text and the signal carries the entry as
    // typed. The variable still gets the scaled value, 254 / 25.4 = 10.
    QTest::newRow("G-variable without item")
        << QStringList{"name=display-cnc-gvariable-5000", "K=25.4"} << "254"
        << "before"
        << "254";
    // With an item present the label is redrawn from the stored value: 5 / 2 = 2.5 is kept, and
    // 2.5 * 2 is printed with "%1.1f" as "5.0". The signal carries that formatted text.
    QTest::newRow("G-variable with a value item")
        << QStringList{"name=display-cnc-gvariable-5001", "K=2", "format=%1.1f"} << "5"
        << "5.0"
        << "5.0";
    QTest::newRow("string variable") << QStringList{"name=display-cnc-svariable-3"} << "abc"
                                     << "abc"
                                     << "abc";
    // An integer format works on the scaled-back value: 2.5 * 2 = 5 is printed as "005".
    QTest::newRow("value source") << QStringList{"name=display-src", "K=2", "format=%03d"} << "5"
                                  << "005"
                                  << "005";
    // Without a format attribute the value is printed eight characters wide with three decimals,
    // leading blanks included.
    QTest::newRow("value source without format") << QStringList{"name=display-src", "K=2"} << "5"
                                                 << "   5.000"
                                                 << "   5.000";
    QTest::newRow("text source") << QStringList{"name=display-words"} << "hello"
                                 << "hello"
                                 << "hello";
    QTest::newRow("missing source") << QStringList{"name=display-nothing"} << "5"
                                    << "before"
                                    << "5";
}

void TstKLabelEdit::displaySources()
{
    QFETCH(QStringList, attributes);
    QFETCH(QString, entered);
    QFETCH(QString, label);
    QFETCH(QString, emitted);
    // Only these three sources exist from the start. Variable 5000 and string variable 3 have no
    // item on purpose, and "nothing" has none at all.
    m_cnc->addItem(QStringLiteral("cnc-gvariable-5001"), 1.0);
    m_cnc->addItem(QStringLiteral("src"), 1.0);
    // Created from a string and not a number, so an entry for it is stored as text without
    // conversion.
    m_cnc->addItem(QStringLiteral("words"), QStringLiteral("old"));
    KLabel *shown = showLabel(QStringList{"type=kdisplay"} + attributes, "display");
    shown->setText("before");
    QSignalSpy changed(shown, &KLabel::dataChanged);
    LogCapture log;
    shown->editThis();
    shown->editLine->setText(entered);
    QTest::keyClick(window(), Qt::Key_Return);
    QCOMPARE(shown->text(), label);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), emitted);
    QVERIFY(!shown->editing);
    QVERIFY(log.contains("KLABEL::"));

    // Relies on the name being the first attribute in each row; what follows "name=display-" is
    // the name of the source item.
    const QString name = attributes.first().mid(QStringLiteral("name=display-").size());
    if (name == "cnc-gvariable-5000") {
        QCOMPARE(m_cnc->getFVariable(5000), 10.0);
        // Writing the variable has created its item, though there was none for the label to show
        // during the edit.
        QVERIFY(m_cnc->getItem(name));
        QCOMPARE(m_cnc->getItem(name)->Value, 10.0);
    } else if (name == "cnc-gvariable-5001") {
        QCOMPARE(m_cnc->getFVariable(5001), 2.5);
        QCOMPARE(m_cnc->getItem(name)->Value, 2.5);
    } else if (name == "cnc-svariable-3") {
        QCOMPARE(m_cnc->getSVariable(3), QStringLiteral("abc"));
        QVERIFY(m_cnc->getItem(name));
        QCOMPARE(m_cnc->getItem(name)->TextValue, QStringLiteral("abc"));
    } else if (name == "src") {
        QCOMPARE(m_cnc->getItem(name)->Value, 2.5);
    } else if (name == "words") {
        QCOMPARE(m_cnc->getItem(name)->TextValue, QStringLiteral("hello"));
    } else {
        // A name that is neither a variable nor a known item is not created by the write-back.
        QVERIFY(!m_cnc->getItem(name));
    }
}

void TstKLabelEdit::displaySourceKeepsEditOnText()
{
    m_cnc->addItem(QStringLiteral("src"), 1.0);
    KLabel *label = showLabel({"name=display-src", "type=kdisplay"}, "display");
    label->setText("before");
    label->editThis();
    QString text = QStringLiteral("abc");
    // The write-back is called directly with text for a numeric source. It is refused: the source
    // stays at 1, the label keeps its text, and the edit stays open for another try.
    label->updateItem_(text);
    QCOMPARE(m_cnc->getItem("src")->Value, 1.0);
    QVERIFY(label->editing);
    QVERIFY(label->editLine);
    QCOMPARE(label->text(), QStringLiteral("before"));
    // A G-variable display without an item only closes the edit.
    m_item.setAttribute("name", "display-cnc-gvariable-5002");
    label->updateItem_(text);
    QVERIFY(!label->editing);
    // The text "abc" is no value for the variable, so no item comes into being either.
    QVERIFY(!m_cnc->getItem("cnc-gvariable-5002"));
}

void TstKLabelEdit::displaySourceLimited_data()
{
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("within") << ""
                            << "3000" << 3000.0 << "S=3000";
    QTest::newRow("above the maximum") << ""
                                       << "9000" << 5000.0 << "S=5000";
    // 12000 / 2 = 6000 is above the maximum of 5000, so 5000 is stored and 5000 * 2 = 10000 shown.
    // Comparing the entry with the limit before the scaling would give another result.
    QTest::newRow("scaled above the maximum") << "K=2"
                                              << "12000" << 5000.0 << "S=10000";
    QTest::newRow("scaled within") << "K=2"
                                   << "3000" << 1500.0 << "S=3000";
}

// The source item's limit holds for the setting applied and for the text shown.
void TstKLabelEdit::displaySourceLimited()
{
    QFETCH(QString, k);
    QFETCH(QString, entered);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    // The starting value 4096 differs from the result of each row, so a write-back that stored
    // nothing would be noticed.
    KXmlItem *speed = m_cnc->addItem(QStringLiteral("spindle-max-speed"), 4096.0);
    speed->Maximum = 5000;
    KLabel *label = showLabel(
        {"name=display-spindle-max-speed", "type=kdisplay", "format=%1.0f", "prefix=S=", k},
        "display");
    enter(label, entered);
    QCOMPARE(speed->Value, stored);
    // The core's own setting has to follow the limited value, not just the item.
    QCOMPARE(double(m_cnc->spindle_max_speed), stored);
    QCOMPARE(label->text(), shown);
}

void TstKLabelEdit::keyboardDialog()
{
    KLabel *label = showLabel({"name=x", "type=bdisplay", "prefix=X=", "suffix= mm"}, "display");
    QCOMPARE(label->kind, int(KLabel::kind_bdisplay));
    // Takes the bare text; the label adds prefix and suffix itself. The dialog is later filled
    // with this bare "12.5", so the user does not edit the unit along with the number.
    label->setKText("12.5");
    QCOMPARE(label->text(), QStringLiteral("X=12.5 mm"));
    label->editThis();
    QVERIFY(label->editing);
    // This kind of label uses the dialog alone: editing is set while editLine stays null.
    QVERIFY(!label->editLine);
    QCOMPARE(keyboardDialogs().size(), 1);
    QPointer<KQwertyDialog> dialog = keyboardDialogs().first();
    QCOMPARE(dialog->text(), QStringLiteral("12.5"));
    QCOMPARE(dialog->form(), 0);
    QVERIFY(m_screens->keyboardOpen());

    // A second editThis opens nothing.
    label->editThis();
    QCOMPARE(keyboardDialogs().size(), 1);
    // Closed without a text.
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    QVERIFY(!label->editing);
    // The label's state is reset at once, but the dialog is deleted later by the event loop.
    QTRY_VERIFY(!dialog);
    QCOMPARE(label->text(), QStringLiteral("X=12.5 mm"));

    // Accepted: the text written back and sent on.
    QSignalSpy changed(label, &KLabel::dataChanged);
    label->editThis();
    dialog = keyboardDialogs().first();
    // The dialog must report the accepted entry once; a second report could write the text back
    // twice.
    QSignalSpy first(dialog.data(), &KQwertyDialog::acceptedFirst);
    dialog->inputLine()->setText("7.25");
    QTest::keyClick(dialog.data(), Qt::Key_Enter);
    QCOMPARE(first.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("7.25"));
    QCOMPARE(label->text(), QStringLiteral("X=7.25 mm"));
    QVERIFY(!label->editing);
    QTRY_VERIFY(!dialog);
    QVERIFY(!m_screens->keyboardOpen());
}

// The dialog says what is typed: the label's caption, else its item's message (the caption
// a display of the profile shows beside the value). While one is open, a press on another
// field opens none over it, and the open one keeps its field.
void TstKLabelEdit::keyboardDialogNamesTheValueOneAtATime()
{
    // Set before showLabel, which changes only the tag and the attributes of the item.
    m_item.Messages = QStringList{QStringLiteral("Pierce height")};
    KLabel *first = showLabel({"name=x", "type=bdisplay"}, "display");
    first->setKText("3.8");
    // A local item, while the label on it belongs to m_window, which lives until cleanup. Without
    // the guard below the label would be left with a destroyed item. The guard also runs when a
    // check returns early.
    KXmlItem other;
    setItemAttributes(other, {"name=y", "type=bdisplay"});
    auto *second = new KLabel(m_window.get(), &other);
    // The label reads its item while it goes: it goes first.
    auto dropSecond = qScopeGuard([second] { delete second; });
    second->setGeometry(10, 90, 200, 25);
    second->setCaption(QStringLiteral("Cut height"));
    second->setKText("1.5");
    second->show();

    QTest::mouseClick(first, Qt::LeftButton);
    QCOMPARE(keyboardDialogs().size(), 1);
    QPointer<KQwertyDialog> dialog = keyboardDialogs().first();
    QCOMPARE(dialog->message(), QStringLiteral("Pierce height"));
    QCOMPARE(KQwertyDialog::openDialog(), dialog.data());
    QTest::mouseClick(second, Qt::LeftButton);
    QCOMPARE(keyboardDialogs().size(), 1);
    QVERIFY(!second->editing);
    QVERIFY(first->editing);
    QSignalSpy firstChanged(first, &KLabel::dataChanged);
    QSignalSpy secondChanged(second, &KLabel::dataChanged);
    dialog->inputLine()->setText("4.2");
    QTest::keyClick(dialog.data(), Qt::Key_Enter);
    QCOMPARE(firstChanged.count(), 1);
    // The entry has to reach the field that opened the dialog, even though the other one was
    // pressed last.
    QCOMPARE(secondChanged.count(), 0);
    QCOMPARE(first->text(), QStringLiteral("4.2"));
    QCOMPARE(second->text(), QStringLiteral("1.5"));
    QTRY_VERIFY(!dialog);
    QVERIFY(!KQwertyDialog::openDialog());

    // Its own caption wins over the item's message.
    other.Messages = QStringList{QStringLiteral("Ignored")};
    QTest::mouseClick(second, Qt::LeftButton);
    QCOMPARE(keyboardDialogs().size(), 1);
    dialog = keyboardDialogs().first();
    QCOMPARE(dialog->message(), QStringLiteral("Cut height"));
    QCOMPARE(dialog->text(), QStringLiteral("1.5"));
    // A keypad another opener put up takes the press as well.
    dialog->reject();
    QTRY_VERIFY(!dialog);
    // This dialog is opened by the core object and not by a label, so the refusal has to depend on
    // whether a dialog is open and not on who opened it.
    m_cnc->numpadBox(QStringLiteral("cnc-gvariable-5000"));
    QPointer<KQwertyDialog> numpad = KQwertyDialog::openDialog();
    QVERIFY(numpad);
    QTest::mouseClick(first, Qt::LeftButton);
    QCOMPARE(keyboardDialogs().size(), 1);
    QVERIFY(!first->editing);
    numpad->reject();
    QTRY_VERIFY(!numpad);
    // No caption, no message: the line over the input stays hidden.
    m_item.Messages.clear();
    QTest::mouseClick(first, Qt::LeftButton);
    dialog = keyboardDialogs().first();
    QCOMPARE(dialog->message(), QString());
    dialog->reject();
    QTRY_VERIFY(!dialog);
}

void TstKLabelEdit::gcodeKeypad()
{
    KLabel *label = showLabel({"name=mdi", "type=numpad", "action=mdi-edit"}, "display");
    QCOMPARE(label->kind, int(KLabel::kind_mdi_edit));
    QTest::mousePress(window(), Qt::LeftButton, {}, QPoint(50, 20));
    // The keypad outlives the single edit, so the test keeps a guarded pointer to compare it with
    // the one of the next edit.
    QPointer<KVirtualKeypad> keypad = label->keypad.data();
    QVERIFY(keypad);
    QVERIFY(keypad->isVisible());
    QCOMPARE(keypad->parentWidget(), m_window.get());
    // Shown at the 600 x 240 of its 60-pixel keys, the keypad's resize makes them 57 pixels.
    QCOMPARE(keypad->size(), QSize(600, 240));
    QCOMPARE(keypad->key(0)->size(), QSize(57, 57));
    QCOMPARE(keypad->key(23)->size(), QSize(57, 57));
    // The keys are numbered from 0 to 23; a number beyond that gives null.
    QVERIFY(!keypad->key(24));
    QCOMPARE(keypad->eventSlot(), label->editLine);

    // G, 0, X, 1, ".", 5 and "-" typed into the edit line.
    for (const char c : QByteArray("G0X1.5-"))
        keypad->key(KVirtualKeypad::Keys.indexOf(QLatin1Char(c)))->click();
    QCOMPARE(label->editLine->text(), QStringLiteral("G0X1.5-"));
    // Pressed through the window, as a finger or the mouse does: the edit line holds the
    // grab, and the keys under the pointer still type (a press elsewhere would empty it).
    auto keyCentre = [&](char c) {
        QAbstractButton *key = keypad->key(KVirtualKeypad::Keys.indexOf(QLatin1Char(c)));
        // The press is sent to the window, so the centre of the key has to be in the window's
        // coordinates.
        return key->mapTo(m_window.get(), key->rect().center());
    };
    QCOMPARE(QWidget::mouseGrabber(), label->editLine);
    QTest::mouseClick(window(), Qt::LeftButton, {}, keyCentre('7'));
    QTest::mouseClick(window(), Qt::LeftButton, {}, keyCentre('4'));
    QCOMPARE(label->editLine->text(), QStringLiteral("G0X1.5-74"));
    QVERIFY(label->editing);
    // Takes the "74" off again, so the run and the history below can be compared with "G0X1.5".
    label->editLine->setText("G0X1.5");
    QTest::keyClick(window(), Qt::Key_Return);
    QVERIFY(!keypad->isVisible());
    QCOMPARE(m_cnc->runs, QStringList{"G0X1.5"});
    QCOMPARE(m_screens->mdiHistory(), QStringList{"G0X1.5"});
    QVERIFY(!label->editing);

    // The next edit shows the same keypad, which types into the new edit line.
    label->editThis();
    QCOMPARE(label->keypad.data(), keypad.data());
    QVERIFY(keypad->isVisible());
    // The old edit line is gone, so the kept keypad must be pointed at the new one or its keys
    // would have no target.
    QCOMPARE(keypad->eventSlot(), label->editLine);
    // Escape hides it; a right press closes the edit and leaves it shown.
    QTest::keyClick(window(), Qt::Key_Escape);
    QVERIFY(!keypad->isVisible());
    label->editThis();
    QTest::mousePress(window(), Qt::RightButton, {}, QPoint(50, 20));
    QVERIFY(!label->editing);
    QVERIFY(keypad->isVisible());
    // A key without a target does nothing.
    QTRY_VERIFY(!keypad->eventSlot());
    keypad->key(0)->click();
}

void TstKLabelEdit::mdiKeyboardOfTheScreens()
{
    m_cnc->mdi_close_on_enter = false;
    m_cnc->mdiPlay2();
    QCOMPARE(keyboardDialogs().size(), 1);
    QPointer<KQwertyDialog> dialog = keyboardDialogs().first();
    QCOMPARE(dialog->text(), QString());
    // Form 2 is the input line without any keys, as the empty list of key rows confirms.
    QCOMPARE(dialog->form(), 2);
    QVERIFY(KQwertyDialog::keyRows(2).isEmpty());
    m_cnc->mdiPlay2();
    QCOMPARE(keyboardDialogs().size(), 1);

    // Enter runs the line at once and keeps the dialog.
    dialog->inputLine()->setText("G0 X1");
    QTest::keyClick(dialog.data(), Qt::Key_Return);
    QCOMPARE(m_cnc->runs, QStringList{"G0 X1"});
    QCOMPARE(dialog->text(), QString());
    QVERIFY(dialog->isVisible());
    // The line was emptied by the run before, and Return on an empty line runs nothing: the count
    // stays at 1.
    QTest::keyClick(dialog.data(), Qt::Key_Return);
    QCOMPARE(m_cnc->runs.size(), 1);
    dialog->reject();
    QTRY_VERIFY(!dialog);

    // Closing on Enter: the dialog is accepted as an MDI entry, whose line the core object's
    // accept path runs once. Placed at the given point, or centred on the active window.
    m_cnc->mdi_pos_x = 40;
    m_cnc->mdi_pos_y = 30;
    m_cnc->mdi_close_on_enter = true;
    // With the virtual keyboard switched on the dialog comes in form 0, which has keys, in place
    // of form 2.
    m_cnc->mdi_virtual_keyboard = true;
    m_cnc->mdi_width = 900;
    m_cnc->mdiPlay2();
    dialog = keyboardDialogs().first();
    QCOMPARE(dialog->form(), 0);
    QCOMPARE(dialog->width(), 900);
    QCOMPARE(dialog->pos(), QPoint(40, 30));
    dialog->reject();
    QTRY_VERIFY(!dialog);
    // As the active window it becomes the parent of the dialog. It is local to this function, so
    // the dialog is waited for below before the function ends.
    QWidget anchor;
    anchor.setGeometry(100, 200, 400, 300);
    anchor.show();
    QVERIFY(QTest::qWaitForWindowActive(&anchor));
    m_cnc->mdi_center = true;
    m_cnc->mdi_width = 200;
    m_cnc->mdi_height = 100;
    m_cnc->mdiPlay2();
    dialog = keyboardDialogs().first();
    QCOMPARE(dialog->parentWidget(), &anchor);
    // The dialog's geometry is relative to its parent, so the centre is compared with rect() and
    // not with the anchor's place on the screen.
    QCOMPARE(dialog->geometry().center(), anchor.rect().center());
    QCOMPARE(dialog->mdiMark, 1);
    QSignalSpy typed(dialog.data(), &KQwertyDialog::textChanged);
    dialog->inputLine()->setText("M3");
    QTest::keyClick(dialog.data(), Qt::Key_Enter);
    QCOMPARE(dialog->result(), 1);
    QCOMPARE(typed.count(), 1);
    QCOMPARE(typed.at(0).at(0).toString(), QStringLiteral("M3"));
    QCOMPARE(m_cnc->runs, (QStringList{"G0 X1", "M3"}));
    QTRY_VERIFY(!dialog);
    QVERIFY(!m_screens->keyboardOpen());
    // Checked again once the event loop has run and the dialog is gone: the deferred part of
    // closing must not run the line a second time.
    QCOMPARE(m_cnc->runs, (QStringList{"G0 X1", "M3"}));
    // Only the line accepted by closing the dialog is listed; "G0 X1", run while the dialog stayed
    // open, is not.
    QCOMPARE(MDIhistory, QStringList{"M3"});
}

void TstKLabelEdit::keyboardDialogKeys_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("keys");
    // The initial text is selected: the first key replaces it.
    QTest::newRow("full keyboard") << 0 << "G1X"
                                   << "G1X" << 47;
    // C takes off the last character: "12" becomes "1", and "5.7" then makes it "15.7".
    QTest::newRow("numeric pad") << 1 << "12C5.7"
                                 << "15.7" << 14;
    // There is no key to press, so the initial text stays.
    QTest::newRow("input line alone") << 2 << ""
                                      << "9.5" << 0;
}

void TstKLabelEdit::keyboardDialogKeys()
{
    QFETCH(int, layout);
    QFETCH(QString, pressed);
    QFETCH(QString, text);
    QFETCH(int, keys);
    const QString initial = QStringLiteral("9.5");
    KQwertyDialog dialog(nullptr, &initial, layout, false);
    QCOMPARE(dialog.text(), initial);
    QCOMPARE(KQwertyDialog::keyRows(layout).join(QString()).size(), keys);
    // A key's number is its position in all rows joined together, so the character's index can be
    // passed to buttonPressed.
    const QString all = KQwertyDialog::keyRows(layout).join(QString());
    for (const QChar c : pressed)
        dialog.buttonPressed(all.indexOf(c));
    // One past the last key: the number belongs to no key and must leave the text as it is. For
    // the input line alone this is 0.
    dialog.buttonPressed(keys);
    QCOMPARE(dialog.text(), text);

    // The input line alone has no message line.
    dialog.setMessage("Feed rate");
    // A child counts as visible only when its window is shown, so the checks on the message label
    // need this.
    dialog.show();
    if (layout == 2) {
        // No label is made for this form, so the message set above is dropped and message() stays
        // empty.
        QVERIFY(!dialog.findChild<QLabel *>());
        QCOMPARE(dialog.message(), QString());
        return;
    }
    QCOMPARE(dialog.message(), QStringLiteral("Feed rate"));
    QVERIFY(dialog.findChild<QLabel *>()->isVisible());
    // An empty message hides the label but does not remove it; it is still found below.
    dialog.setMessage(QString());
    QVERIFY(!dialog.findChild<QLabel *>()->isVisible());
}

// Registers the class with the test program. The moc file is included after it because a class
// with Q_OBJECT is defined in this source file and not in a header.
ZEL_TEST(TstKLabelEdit)
#include "tst_klabel_edit.moc"
