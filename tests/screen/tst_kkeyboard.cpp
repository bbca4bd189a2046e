// The editor keyboard on a fake editor page and the G-code keypad on a widget that keeps the
// key events it receives: typing with and without a line, the pending replacement of a
// selected text, the buttons that reach the page's slots, the sizes of a width, the keypad's
// placement from its item and the key clicks it sends.
#include <core/kxmlitem.h>
#include <screen/kkeyboard.h>
#include <screen/ksvgbutton.h>
#include <screen/kvirtualkeypad.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace
{

// An editor page with the four slots the keyboard's buttons reach, and a line to type into.
class FakeEditorPage : public QWidget
{
    Q_OBJECT

public:
    // The page is the keyboard's parent, and that is how the buttons find the slots below.
    FakeEditorPage()
    {
        auto *layout = new QVBoxLayout(this);
        line = new QLineEdit(this);
        keyboard = new KKeyboard(this);
        layout->addWidget(line);
        layout->addWidget(keyboard);
    }
    QLineEdit *line;
    KKeyboard *keyboard;
    QStringList calls;

public slots:
    // The keyboard cannot know this class, so the slots are reached by name at run time. Renaming
    // one, or moving it out of the slots section, still compiles but leaves its button without
    // effect.
    void slotIns() { calls << QStringLiteral("slotIns"); }
    void slotDel() { calls << QStringLiteral("slotDel"); }
    void eventEnter() { calls << QStringLiteral("eventEnter"); }
    void eventCancel() { calls << QStringLiteral("eventCancel"); }
};

// Keeps every key press and release: "press:<key>:<text>".
class KeyRecorder : public QWidget
{
public:
    QStringList keys;

protected:
    // The base handlers are not called, since they would ignore the event and let it travel on to
    // a parent.
    void keyPressEvent(QKeyEvent *event) override { note("press", event); }
    void keyReleaseEvent(QKeyEvent *event) override { note("release", event); }

private:
    // A G press gives "press:71:G", 71 being the value of Qt::Key_G; keys without text end in a
    // bare colon.
    void note(const char *kind, QKeyEvent *event)
    {
        keys << QStringLiteral("%1:%2:%3").arg(QLatin1String(kind)).arg(event->key()).arg(
                    event->text());
    }
};

// Delivers one press directly and synchronously, whatever widget has the focus. No release
// follows, so a release seen by a receiver was made by the widget under test.
void sendKey(QWidget *to, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
}

} // namespace

// QtTest runs the private slots in order and calls a "_data" slot ahead of the test of the same
// name, which then runs once per row. Each test builds its own widgets, so nothing carries over
// between them.
class TstKKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void keyboardWithoutInput();
    void keyboardTypesIntoItsLine();
    void pendingReplacement_data();
    void pendingReplacement();
    void panelKeys();
    void buttonsReachThePage();
    void keyboardSizes();
    void keypadWithoutTarget();
    void keypadClicks_data();
    void keypadClicks();
    void keypadKeysForwarded();
    void keypadPlacement_data();
    void keypadPlacement();
    void keypadResize_data();
    void keypadResize();
};

// The line has the focus and holds text, yet setInput() was never called: the keyboard must not
// fall back on the focused widget, whichever way a key arrives.
void TstKKeyboard::keyboardWithoutInput()
{
    FakeEditorPage page;
    page.show();
    KKeyboard *keyboard = page.keyboard;
    // Valid key indexes therefore run from 0 to 46; the size test uses 46 as the last key.
    QCOMPARE(keyboard->keys().size(), 47);
    page.line->setText(QStringLiteral("G1"));
    page.line->setFocus();
    keyboard->keyButton(0)->click();
    keyboard->spaceButton()->click();
    keyboard->slotBackspace();
    keyboard->slotClear();
    keyboard->slotSpace();
    keyboard->slotLeft();
    keyboard->slotRight();
    keyboard->clearText();
    sendKey(keyboard, Qt::Key_A, QStringLiteral("a"));
    sendKey(keyboard, Qt::Key_Backspace, QString());
    QCOMPARE(page.line->text(), QStringLiteral("G1"));
    // With no line attached the text reads as empty, not as that of the focused line.
    QCOMPARE(keyboard->getText(), QString());
}

// Follows one line through a typing session, so each check depends on the text and cursor left by
// the steps before it.
void TstKKeyboard::keyboardTypesIntoItsLine()
{
    FakeEditorPage page;
    page.show();
    KKeyboard *keyboard = page.keyboard;
    keyboard->setInput(page.line);
    // A line without a selection starts with nothing to replace; compare the selected text in
    // pendingReplacement().
    QVERIFY(!keyboard->replacePending());
    // "G", "1", the space bar, "\", typed text, a backspace and the cursor keys.
    keyboard->keyButton(keyboard->keys().indexOf(QLatin1Char('G')))->click();
    keyboard->keyButton(keyboard->keys().indexOf(QLatin1Char('1')))->click();
    keyboard->spaceButton()->click();
    keyboard->keyButton(keyboard->keys().indexOf(QLatin1Char('\\')))->click();
    QCOMPARE(page.line->text(), QStringLiteral("G1 \\"));
    // Sent to the panel, not to the line: the panel passes typed characters on to its input.
    sendKey(keyboard, Qt::Key_X, QStringLiteral("x"));
    QCOMPARE(page.line->text(), QStringLiteral("G1 \\x"));
    keyboard->backspaceButton()->click();
    keyboard->backspaceButton()->click();
    QCOMPARE(page.line->text(), QStringLiteral("G1 "));
    keyboard->leftButton()->click();
    keyboard->slotSpace();
    QCOMPARE(page.line->text(), QStringLiteral("G1  "));
    // The text alone cannot show where the second space went. Left moved the cursor from 3 to 2,
    // and the insertion there brought it back to 3; at the end it would stand at 4.
    QCOMPARE(page.line->cursorPosition(), 3);
    keyboard->rightButton()->click();
    QCOMPARE(page.line->cursorPosition(), 4);
    QCOMPARE(keyboard->getText(), QStringLiteral("G1  "));
    // An index past the last key is ignored.
    keyboard->buttonPressed(99);
    QCOMPARE(page.line->text(), QStringLiteral("G1  "));
    keyboard->clearButton()->click();
    QCOMPARE(page.line->text(), QString());
    // A hidden line takes no keys; a detached one neither.
    page.line->setText(QStringLiteral("M3"));
    page.line->hide();
    keyboard->keyButton(0)->click();
    QCOMPARE(page.line->text(), QStringLiteral("M3"));
    // Shown again first, so that the next click tests the detached line and not the hidden one.
    page.line->show();
    keyboard->setInput(nullptr);
    keyboard->keyButton(0)->click();
    QCOMPARE(page.line->text(), QStringLiteral("M3"));
}

// Each row names an action done while the replacement is pending, and the text expected after the
// "A" key that follows it.
void TstKKeyboard::pendingReplacement_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first key replaces") << QString() << QStringLiteral("A");
    QTest::newRow("right keeps the replacement") << QStringLiteral("right")
                                                 << QStringLiteral("A");
    QTest::newRow("left cancels it") << QStringLiteral("left") << QStringLiteral("N1AG2");
    // The space does not use up the replacement, so "A" overwrites everything and the space is
    // gone as well.
    QTest::newRow("space keeps it") << QStringLiteral("space") << QStringLiteral("A");
    // Backspace removes the whole text rather than its last character; "A" then lands in an empty
    // line.
    QTest::newRow("backspace clears the text") << QStringLiteral("backspace")
                                               << QStringLiteral("A");
    QTest::newRow("typing on the panel cancels it") << QStringLiteral("type")
                                                    << QStringLiteral("N1G2zA");
}

void TstKKeyboard::pendingReplacement()
{
    QFETCH(QString, before);
    QFETCH(QString, expected);
    FakeEditorPage page;
    page.show();
    page.line->setText(QStringLiteral("N1G2"));
    // The selection must exist before setInput(), since the check right after that call already
    // expects the replacement to be pending.
    page.line->selectAll();
    KKeyboard *keyboard = page.keyboard;
    keyboard->setInput(page.line);
    QVERIFY(keyboard->replacePending());
    if (before == QLatin1String("right")) {
        keyboard->slotRight();
        QVERIFY(keyboard->replacePending());
    } else if (before == QLatin1String("left")) {
        // The selection's end is the cursor: one left lands between "1" and "G".
        page.line->setCursorPosition(3);
        // The cursor goes from 3 to 2, so the later "A" is inserted as N1, A, G2.
        keyboard->slotLeft();
        QVERIFY(!keyboard->replacePending());
    } else if (before == QLatin1String("space")) {
        keyboard->slotSpace();
        QVERIFY(keyboard->replacePending());
    } else if (before == QLatin1String("backspace")) {
        keyboard->slotBackspace();
        QCOMPARE(page.line->text(), QString());
    } else if (before == QLatin1String("type")) {
        // Without this the line would itself replace its selection with "z". selectAll() left the
        // cursor at the end, so "z" is appended and "A" follows it: "N1G2zA".
        page.line->deselect();
        sendKey(keyboard, Qt::Key_Z, QStringLiteral("z"));
        QVERIFY(!keyboard->replacePending());
    }
    keyboard->keyButton(keyboard->keys().indexOf(QLatin1Char('A')))->click();
    QCOMPARE(page.line->text(), expected);
    // Whatever came before, one key from the panel ends the pending state, so a second key would
    // add to the text.
    QVERIFY(!keyboard->replacePending());
}

// Return and Escape typed on the panel are swallowed: they neither change the line nor call
// eventEnter() or eventCancel(), which only the OK and cancel buttons do.
void TstKKeyboard::panelKeys()
{
    FakeEditorPage page;
    page.show();
    page.line->setText(QStringLiteral("G0"));
    page.keyboard->setInput(page.line);
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down})
        sendKey(page.keyboard, key, QString());
    QCOMPARE(page.line->text(), QStringLiteral("G0"));
    QVERIFY(page.calls.isEmpty());
    // setText() leaves the cursor at the end, where a forward delete finds nothing. Delete
    // therefore acts like a backspace here and turns "G0" into "G".
    sendKey(page.keyboard, Qt::Key_Delete, QString());
    QCOMPARE(page.line->text(), QStringLiteral("G"));
    // Hidden, the panel takes no key.
    page.keyboard->hide();
    sendKey(page.keyboard, Qt::Key_A, QStringLiteral("a"));
    QCOMPARE(page.line->text(), QStringLiteral("G"));
}

void TstKKeyboard::buttonsReachThePage()
{
    FakeEditorPage page;
    page.show();
    KKeyboard *keyboard = page.keyboard;
    // No line is attached in this test: these four buttons work without one.
    keyboard->okButton()->click();
    QCOMPARE(page.calls, QStringList{"eventEnter"});
    keyboard->cancelButton()->click();
    keyboard->insertButton()->click();
    keyboard->deleteButton()->click();
    QCOMPARE(page.calls,
             (QStringList{"eventEnter", "eventCancel", "slotIns", "slotDel"}));
    // A parent without those slots: the buttons reach nothing, and nothing breaks.
    QWidget plain;
    // Declared after its parent so that it is destroyed first; in the other order the parent would
    // delete a child that lives on the stack.
    KKeyboard other(&plain);
    other.okButton()->click();
    other.insertButton()->click();
}

void TstKKeyboard::keyboardSizes()
{
    FakeEditorPage page;
    KKeyboard *keyboard = page.keyboard;
    QCOMPARE(keyboard->minimumSize(), QSize(850, 80));
    // Without focus of its own, the panel leaves the focus on the line being edited when it is
    // clicked.
    QCOMPARE(keyboard->focusPolicy(), Qt::NoFocus);
    // The minimum width of 850 would otherwise stop the resize to 700.
    keyboard->setMinimumSize(0, 0);
    keyboard->resize(700, 400);
    // The page is never shown, and Qt holds back a hidden widget's resize event until it is, so
    // the event is sent by hand.
    QResizeEvent resize(QSize(700, 400), QSize());
    QApplication::sendEvent(keyboard, &resize);
    QCOMPARE(keyboard->keyButton(0)->size(), QSize(50, 50));
    QCOMPARE(keyboard->keyButton(46)->size(), QSize(50, 50));
    for (KSvgButton *button : {keyboard->backspaceButton(), keyboard->okButton(),
                               keyboard->cancelButton(), keyboard->insertButton(),
                               keyboard->deleteButton(), keyboard->leftButton(),
                               keyboard->rightButton()})
        QCOMPARE(button->size(), QSize(50, 50));
    // Widths follow the key width of 50: clear takes 1.5 keys, the space bar 8, and the indents
    // 0.5, 0.75 (37.5 cut to 37) and 1.1. All share the key's height.
    QCOMPARE(keyboard->clearButton()->size(), QSize(75, 50));
    QCOMPARE(keyboard->spaceButton()->size(), QSize(400, 50));
    QCOMPARE(keyboard->indentButton(2)->size(), QSize(25, 50));
    QCOMPARE(keyboard->indentButton(3)->size(), QSize(37, 50));
    QCOMPARE(keyboard->indentButton(4)->size(), QSize(55, 50));
    // Wide panels keep 70-pixel keys.
    keyboard->resize(1400, 400);
    QResizeEvent wide(QSize(1400, 400), QSize());
    QApplication::sendEvent(keyboard, &wide);
    QCOMPARE(keyboard->keyButton(0)->size(), QSize(70, 70));
    // Still eight keys wide: 8 * 70 = 560.
    QCOMPARE(keyboard->spaceButton()->size(), QSize(560, 70));
}

// The focused line beside the keypad must stay empty: without an event slot, clicks and typed keys
// go nowhere, and no button may fail for want of a target.
void TstKKeyboard::keypadWithoutTarget()
{
    QWidget window;
    auto *line = new QLineEdit(&window);
    window.show();
    line->setFocus();
    // On the stack after its parent, so it leaves the window before the window deletes its
    // children.
    KVirtualKeypad keypad(&window, nullptr, 0, 60);
    QVERIFY(!keypad.eventSlot());
    for (int i = 0; i < KVirtualKeypad::Keys.size(); ++i)
        keypad.key(i)->click();
    for (KSvgButton *button : {keypad.backspaceButton(), keypad.enterButton(),
                               keypad.spaceButton(), keypad.leftButton(), keypad.rightButton(),
                               keypad.upButton(), keypad.downButton()})
        button->click();
    keypad.slotClear();
    sendKey(&keypad, Qt::Key_G, QStringLiteral("g"));
    QCOMPARE(line->text(), QString());
}

// The button column holds either a single character from the keypad's key list or the name of a
// special button; the test tells them apart by length.
void TstKKeyboard::keypadClicks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    // The casts are needed because QtTest checks a value's type against its column, and Qt::Key is
    // not int.
    QTest::newRow("G") << "G" << int(Qt::Key_G) << "G";
    QTest::newRow("dot") << "." << int(Qt::Key_Period) << ".";
    QTest::newRow("minus") << "-" << int(Qt::Key_Minus) << "-";
    QTest::newRow("0") << "0" << int(Qt::Key_0) << "0";
    QTest::newRow("enter") << "enter" << int(Qt::Key_Enter) << "";
    // Clear reaches the target as Delete, and backspace as a key of its own.
    QTest::newRow("clear") << "clear" << int(Qt::Key_Delete) << "";
    QTest::newRow("backspace") << "backspace" << int(Qt::Key_Backspace) << "";
    // The only special button that carries text: a target that inserts event text needs the blank.
    QTest::newRow("space") << "space" << int(Qt::Key_Space) << " ";
    QTest::newRow("left") << "left" << int(Qt::Key_Left) << "";
    QTest::newRow("right") << "right" << int(Qt::Key_Right) << "";
    QTest::newRow("up") << "up" << int(Qt::Key_Up) << "";
    QTest::newRow("down") << "down" << int(Qt::Key_Down) << "";
}

void TstKKeyboard::keypadClicks()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, text);
    KVirtualKeypad keypad(nullptr, nullptr, 0, 60);
    KeyRecorder target;
    keypad.setEventSlot(&target);
    // The position in Keys is also the button's index, so both must keep the same order.
    if (button.size() == 1)
        keypad.key(KVirtualKeypad::Keys.indexOf(button))->click();
    else if (button == QLatin1String("enter"))
        keypad.enterButton()->click();
    else if (button == QLatin1String("clear"))
        keypad.slotClear();
    else if (button == QLatin1String("backspace"))
        keypad.backspaceButton()->click();
    else if (button == QLatin1String("space"))
        keypad.spaceButton()->click();
    else if (button == QLatin1String("left"))
        keypad.leftButton()->click();
    else if (button == QLatin1String("right"))
        keypad.rightButton()->click();
    else if (button == QLatin1String("up"))
        keypad.upButton()->click();
    else if (button == QLatin1String("down"))
        keypad.downButton()->click();
    // One click makes exactly one press followed by one release with the same key and text; for G
    // that is "press:71:G", then "release:71:G".
    QCOMPARE(target.keys, (QStringList{QStringLiteral("press:%1:%2").arg(key).arg(text),
                                       QStringLiteral("release:%1:%2").arg(key).arg(text)}));
}

void TstKKeyboard::keypadKeysForwarded()
{
    KVirtualKeypad keypad(nullptr, nullptr, 0, 60);
    KeyRecorder target;
    keypad.setEventSlot(&target);
    // A character key goes on; a key without a character code is dropped.
    sendKey(&keypad, Qt::Key_X, QStringLiteral("x"));
    // F1 and the left arrow have no text and are dropped when typed on the panel, although the
    // keypad's own left button does send Key_Left.
    sendKey(&keypad, Qt::Key_F1, QString());
    sendKey(&keypad, Qt::Key_Left, QString());
    // Only a press was sent in, yet the target gets both halves: the keypad builds a full click
    // from each key it passes on.
    QCOMPARE(target.keys, (QStringList{QStringLiteral("press:%1:x").arg(int(Qt::Key_X)),
                                       QStringLiteral("release:%1:x").arg(int(Qt::Key_X))}));
    keypad.hide();
    sendKey(&keypad, Qt::Key_Y, QStringLiteral("y"));
    // The count stays at the two events from "x", as a hidden keypad passes nothing on.
    QCOMPARE(target.keys.size(), 2);
}

// The value reads x;y;width;height. Empty parts are dropped before counting, so "100;;50;600;240;"
// still gives four numbers, while any other count or one unreadable part rejects the whole value.
void TstKKeyboard::keypadPlacement_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("placed");
    QTest::newRow("four numbers") << "100;50;600;240" << true;
    QTest::newRow("empty parts dropped") << "100;;50;600;240;" << true;
    QTest::newRow("three parts") << "100;50;600" << false;
    QTest::newRow("five parts") << "100;50;600;240;7" << false;
    QTest::newRow("not a number") << "100;50;wide;240" << false;
    QTest::newRow("empty") << "" << false;
}

void TstKKeyboard::keypadPlacement()
{
    QFETCH(QString, value);
    QFETCH(bool, placed);
    KXmlItem item;
    setItemAttributes(item, {QStringLiteral("keypad-widget=") + value});
    QWidget window;
    window.resize(900, 700);
    // Shown before the keypad exists: a child added to a visible parent stays hidden until it is
    // shown itself, so the visibility check proves that the keypad does this during construction.
    window.show();
    auto keypad = std::make_unique<KVirtualKeypad>(&window, &item, 0, 60);
    QVERIFY(keypad->isVisibleTo(&window));
    if (placed) {
        QCOMPARE(keypad->size(), QSize(600, 240));
        QCOMPARE(keypad->pos(), QPoint(100, 50));
        QCOMPARE(keypad->key(0)->size(), QSize(57, 57));
        QCOMPARE(keypad->key(23)->size(), QSize(57, 57));
        // Enter is two keys wide: 2 * 57 = 114.
        QCOMPARE(keypad->enterButton()->size(), QSize(114, 57));
    } else {
        QCOMPARE(keypad->pos(), QPoint(0, 0));
        // A fixed size would lower the maximum to that size, so the untouched Qt limit shows that
        // no part of the rejected value was applied.
        QCOMPARE(keypad->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
}

void TstKKeyboard::keypadResize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("key");
    // Keys are square and the tighter direction decides. At the same height, narrowing from 600 to
    // 400 takes them from 57 to 39; at 800 wide, a height of 130 leaves only 30.
    QTest::newRow("600 x 240") << QSize(600, 240) << 57;
    QTest::newRow("narrow") << QSize(400, 240) << 39;
    QTest::newRow("low") << QSize(800, 130) << 30;
}

void TstKKeyboard::keypadResize()
{
    QFETCH(QSize, size);
    QFETCH(int, key);
    KVirtualKeypad keypad(nullptr, nullptr, 0, 60);
    keypad.setFixedSize(size);
    QCOMPARE(keypad.size(), size);
    // Sent directly, so the key sizes are worked out before the checks whether or not the keypad
    // is on screen.
    QResizeEvent resize(size, QSize());
    QApplication::sendEvent(&keypad, &resize);
    QCOMPARE(keypad.key(5)->size(), QSize(key, key));
    for (KSvgButton *button : {keypad.backspaceButton(), keypad.spaceButton(),
                               keypad.leftButton(), keypad.rightButton(), keypad.upButton(),
                               keypad.downButton()})
        QCOMPARE(button->size(), QSize(key, key));
    QCOMPARE(keypad.enterButton()->size(), QSize(2 * key, key));
}

ZEL_TEST(TstKKeyboard)
#include "tst_kkeyboard.moc"
