// The on-screen keyboard widget in its three kinds: key clicks of the floating kind reaching
// the focus widget or the active window, the input line and its mirror line, the corner moves,
// the key sizes on resize, the physical keys; and the floating keyboard of the screens.
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <screen/kqwertywidget.h>
#include <screen/ksvgbutton.h>
#include <screen/kvirtualkeyboard.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace
{

// Keeps the key events that reach a widget: "press KEY TEXT" and "release KEY TEXT".
class KeyRecorder : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(event);
            events << QStringLiteral("%1 %2 %3")
                          .arg(event->type() == QEvent::KeyPress ? "press" : "release")
                          .arg(key->key())
                          .arg(key->text());
        }
        return false;
    }
    QStringList events;
};

// The key position of a character on the full rows.
int fullKey(QChar c)
{
    return QStringLiteral("1234567890-+\\QWERTYUIOP[]ASDFGHJKL;#*ZXCVBNM,./").indexOf(c);
}

} // namespace

class TstKQwertyWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void kinds_data();
    void kinds();
    void floatingKeysReachTheFocusWidget();
    void floatingKeysWithoutFocusWidget();
    void inputAndMirrorLine();
    void numericPadKeys();
    void cornerMoves();
    void resizeAndRemoveOK();
    void physicalKeys();
    void virtualKeyboard();
};

void TstKQwertyWidget::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
}

void TstKQwertyWidget::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("input");
    QTest::addColumn<QStringList>("specials");
    const QString full = "1234567890-+\\QWERTYUIOP[]ASDFGHJKL;#*ZXCVBNM,./";
    QTest::newRow("full") << 0 << full << true << QStringList{"backspace", "clear", "ok"};
    QTest::newRow("numeric") << 1 << "789C456+123-0." << true << QStringList{"ok"};
    QTest::newRow("floating")
        << 2 << full << false
        << QStringList{"backspace", "clear", "space", "left", "right", "corners", "hide"};
}

void TstKQwertyWidget::kinds()
{
    QFETCH(int, kind);
    QFETCH(QString, keys);
    QFETCH(bool, input);
    QFETCH(QStringList, specials);
    const QString text = "12";
    KQwertyWidget w(nullptr, &text, kind, 40);
    QCOMPARE(w.keys(), keys);
    QCOMPARE(w.keyCount(), keys.size());
    QCOMPARE(bool(w.inputLine()), input);
    QCOMPARE(bool(w.messageLine()), input);
    QCOMPARE(bool(w.spareLabel()), input);
    if (input) {
        QCOMPARE(w.inputLine()->text(), text);
        QCOMPARE(w.inputLine()->focusPolicy(), Qt::NoFocus);
        QVERIFY(w.spareLabel()->isHidden());
        QVERIFY(w.messageLine()->isHidden());
        w.setMessage("Password");
        QVERIFY(!w.messageLine()->isHidden());
        QCOMPARE(w.messageLine()->text(), QString("Password"));
        w.setMessage(QString());
        QVERIFY(w.messageLine()->isHidden());
    }
    QStringList present;
    const QList<QPair<QString, KSvgButton *>> named{
        {"backspace", w.backspaceButton()}, {"clear", w.clearButton()}, {"ok", w.okButton()},
        {"space", w.spaceButton()},         {"left", w.leftButton()},   {"right", w.rightButton()},
        {"corners", w.cornerButton(1)},     {"hide", w.hideButton()}};
    for (const auto &b : named)
        if (b.second)
            present << b.first;
    QCOMPARE(present, specials);
    QCOMPARE(w.focusPolicy(), Qt::TabFocus);
    QVERIFY(!w.isModalPopup());
    // No key takes the focus; the space bar is at least ten keys wide, the corner buttons
    // keep the key size of the construction (the others follow the width, see below).
    for (int i = 0; i < w.keyCount(); ++i)
        QCOMPARE(w.keyButton(i)->focusPolicy(), Qt::NoFocus);
    if (w.spaceButton()) {
        QCOMPARE(w.spaceButton()->minimumWidth(), 400);
        QCOMPARE(w.spaceButton()->focusPolicy(), Qt::NoFocus);
        for (int corner = 1; corner <= 4; ++corner)
            QCOMPARE(w.cornerButton(corner)->size(), QSize(40, 40));
    }
}

void TstKQwertyWidget::floatingKeysReachTheFocusWidget()
{
    QWidget window;
    window.resize(900, 500);
    auto *line = new QLineEdit(&window);
    line->setText("ab");
    auto *keyboard = new KQwertyWidget(&window, nullptr, 2, 40);
    keyboard->move(0, 50);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    line->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), line);
    KeyRecorder keys;
    line->installEventFilter(&keys);

    keyboard->keyButton(fullKey('A'))->click();
    QCOMPARE(line->text(), QString("abA"));
    QCOMPARE(keys.events, (QStringList{QStringLiteral("press %1 A").arg(int(Qt::Key_A)),
                                       QStringLiteral("release %1 A").arg(int(Qt::Key_A))}));
    QCOMPARE(QApplication::focusWidget(), line);
    keyboard->keyButton(fullKey('7'))->click();
    keyboard->keyButton(fullKey('.'))->click();
    QCOMPARE(line->text(), QString("abA7."));
    keyboard->backspaceButton()->click();
    QCOMPARE(line->text(), QString("abA7"));
    keyboard->spaceButton()->click();
    QCOMPARE(line->text(), QString("abA7 "));
    // The cursor keys move the cursor; clear is a forward delete, not a full clear.
    line->setCursorPosition(0);
    keyboard->rightButton()->click();
    QCOMPARE(line->cursorPosition(), 1);
    keyboard->clearButton()->click();
    QCOMPARE(line->text(), QString("aA7 "));
    keyboard->leftButton()->click();
    QCOMPARE(line->cursorPosition(), 0);
    QCOMPARE(QApplication::focusWidget(), line);
}

void TstKQwertyWidget::floatingKeysWithoutFocusWidget()
{
    QWidget window;
    window.resize(900, 500);
    auto *keyboard = new KQwertyWidget(&window, nullptr, 2, 40);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    QTRY_VERIFY(!QApplication::focusWidget());
    KeyRecorder keys;
    window.installEventFilter(&keys);
    keyboard->installEventFilter(&keys);

    for (KSvgButton *b : {keyboard->spaceButton(), keyboard->clearButton(),
                          keyboard->backspaceButton(), keyboard->leftButton(),
                          keyboard->rightButton()})
        b->click();
    QVERIFY(keys.events.isEmpty());
    keyboard->keyButton(fullKey('Q'))->click();
    QCOMPARE(keys.events, (QStringList{QStringLiteral("press %1 Q").arg(int(Qt::Key_Q)),
                                       QStringLiteral("release %1 Q").arg(int(Qt::Key_Q))}));
}

void TstKQwertyWidget::inputAndMirrorLine()
{
    const QString text = "12.5";
    QLineEdit mirror;
    mirror.setText("abc");
    // The first key replaces the shown text; the mirror line gets the key as well.
    {
        KQwertyWidget w(nullptr, &text, 0, 40);
        w.mirrorLine = &mirror;
        w.hide();
        w.show();
        QVERIFY(w.replacePending());
        QCOMPARE(w.inputLine()->selectedText(), text);
        w.keyButton(fullKey('7'))->click();
        QCOMPARE(w.inputLine()->text(), QString("7"));
        QCOMPARE(mirror.text(), QString("abc7"));
        QVERIFY(!w.replacePending());
        w.keyButton(fullKey('X'))->click();
        QCOMPARE(w.inputLine()->text(), QString("7X"));
        w.slotLeft();
        w.slotSpace();
        QCOMPARE(w.inputLine()->text(), QString("7 X"));
        QCOMPARE(mirror.text(), QString("abc7 X"));
        w.slotClear();
        QCOMPARE(w.inputLine()->text(), QString());
        QCOMPARE(mirror.text(), QString());
    }
    // Backspace first: the input line is emptied, the mirror line loses one character.
    mirror.setText("abc");
    KQwertyWidget w(nullptr, &text, 0, 40);
    w.mirrorLine = &mirror;
    w.hide();
    w.show();
    w.backspaceButton()->click();
    QCOMPARE(w.inputLine()->text(), QString());
    QCOMPARE(mirror.text(), QString("ab"));
    // The cursor keys keep replace pending off once it was used, and move both cursors.
    w.inputLine()->setText("12");
    mirror.setText("12");
    w.slotLeft();
    QCOMPARE(w.inputLine()->cursorPosition(), 1);
    QCOMPARE(mirror.cursorPosition(), 1);
    w.slotRight();
    QCOMPARE(w.inputLine()->cursorPosition(), 2);
    // An unknown button only writes the debug line.
    QTest::ignoreMessage(QtDebugMsg, "KQwertyWidget::buttonPressed: Unknown button number: 99");
    w.buttonPressed(99);
    QCOMPARE(w.inputLine()->text(), QString("12"));
}

void TstKQwertyWidget::numericPadKeys()
{
    const QString text = "12.5";
    KQwertyWidget w(nullptr, &text, 1, 40);
    QLineEdit mirror;
    w.mirrorLine = &mirror;
    w.hide();
    w.show();
    // "789C456+123-0.": C deletes one character on both lines.
    for (int key : {0, 1, 13})
        w.keyButton(key)->click();
    QCOMPARE(w.inputLine()->text(), QString("78."));
    QCOMPARE(mirror.text(), QString("78."));
    w.keyButton(3)->click();
    QCOMPARE(w.inputLine()->text(), QString("78"));
    QCOMPARE(mirror.text(), QString("78"));
}

void TstKQwertyWidget::cornerMoves()
{
    QWidget parent;
    parent.resize(800, 600);
    auto *w = new KQwertyWidget(&parent, nullptr, 2, 20);
    w->setFixedSize(400, 300);
    w->slotMove4();
    QCOMPARE(w->pos(), QPoint(390, 290));
    w->slotMove2();
    QCOMPARE(w->pos(), QPoint(390, 10));
    w->slotMove3();
    QCOMPARE(w->pos(), QPoint(10, 290));
    w->slotMove1();
    QCOMPARE(w->pos(), QPoint(10, 10));
    // The corner buttons run the same slots; the hide button hides.
    parent.show();
    w->cornerButton(4)->click();
    QCOMPARE(w->pos(), QPoint(390, 290));
    w->hideButton()->click();
    QVERIFY(w->isHidden());

    // Without a parent only the first corner moves it.
    KQwertyWidget alone(nullptr, nullptr, 2, 20);
    alone.move(55, 66);
    alone.slotMove2();
    alone.slotMove3();
    alone.slotMove4();
    QCOMPARE(alone.pos(), QPoint(55, 66));
}

void TstKQwertyWidget::resizeAndRemoveOK()
{
    // Kind 1: key (w - 10) / 4; kind 0: (w - 10) / 14 - 1 and clear 5/4 of it.
    KQwertyWidget pad(nullptr, nullptr, 1, 70);
    QResizeEvent padResize(QSize(290, 400), QSize(100, 100));
    QCoreApplication::sendEvent(&pad, &padResize);
    QCOMPARE(pad.keyButton(0)->size(), QSize(70, 70));
    QCOMPARE(pad.okButton()->size(), QSize(70, 70));
    pad.removeOK();
    QVERIFY(!pad.okButton());
    QResizeEvent smaller(QSize(210, 300), QSize(290, 400));
    QCoreApplication::sendEvent(&pad, &smaller);
    QCOMPARE(pad.keyButton(13)->size(), QSize(50, 50));

    KQwertyWidget full(nullptr, nullptr, 0, 60);
    QResizeEvent fullResize(QSize(850, 400), QSize(100, 100));
    QCoreApplication::sendEvent(&full, &fullResize);
    QCOMPARE(full.keyButton(46)->size(), QSize(59, 59));
    QCOMPARE(full.backspaceButton()->size(), QSize(59, 59));
    QCOMPARE(full.clearButton()->size(), QSize(73, 59));

    // The floating kind's space bar, cursor and corner buttons keep their size.
    KQwertyWidget floating(nullptr, nullptr, 2, 50);
    QResizeEvent floatingResize(QSize(570, 400), QSize(100, 100));
    QCoreApplication::sendEvent(&floating, &floatingResize);
    QCOMPARE(floating.keyButton(0)->size(), QSize(39, 39));
    QCOMPARE(floating.leftButton()->size(), QSize(50, 50));
    QCOMPARE(floating.cornerButton(2)->size(), QSize(50, 50));
    QCOMPARE(floating.spaceButton()->minimumWidth(), 500);
}

void TstKQwertyWidget::physicalKeys()
{
    const QString text = "12";
    KQwertyWidget w(nullptr, &text, 1, 40);
    QLineEdit mirror;
    mirror.setText("ab");
    w.mirrorLine = &mirror;
    w.show();
    // Escape clears the input line before escapePressed is told.
    QStringList seen;
    connect(&w, &KQwertyWidget::escapePressed, this,
            [&] { seen << "escape:" + w.inputLine()->text(); });
    connect(&w, &KQwertyWidget::returnPressed, this, [&] { seen << "return"; });
    QTest::keyClick(&w, Qt::Key_Escape);
    QCOMPARE(seen, QStringList{"escape:"});
    QCOMPARE(mirror.text(), QString());
    QTest::keyClick(&w, Qt::Key_Return);
    QTest::keyClick(&w, Qt::Key_Enter);
    QCOMPARE(seen, (QStringList{"escape:", "return", "return"}));

    // A character key goes into the input line only; Backspace deletes on both.
    mirror.setText("ab");
    QTest::keyClick(&w, Qt::Key_4);
    QTest::keyClick(&w, Qt::Key_Period);
    QCOMPARE(w.inputLine()->text(), QString("4."));
    QCOMPARE(mirror.text(), QString("ab"));
    QTest::keyClick(&w, Qt::Key_Backspace);
    QCOMPARE(w.inputLine()->text(), QString("4"));
    QCOMPARE(mirror.text(), QString("a"));
    QTest::keyClick(&w, Qt::Key_Left);
    QCOMPARE(w.inputLine()->cursorPosition(), 0);
    QTest::keyClick(&w, Qt::Key_Right);
    QCOMPARE(w.inputLine()->cursorPosition(), 1);

    // Keys without a character insert nothing and go on unhandled; Up and Down are taken.
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_Home, Qt::Key_PageUp, Qt::Key_Up}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &press);
        QCOMPARE(press.isAccepted(), key == Qt::Key_Up);
    }
    QCOMPARE(w.inputLine()->text(), QString("4"));

    // Hidden, nothing is handled.
    w.hide();
    QKeyEvent hidden(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QCoreApplication::sendEvent(&w, &hidden);
    QVERIFY(!hidden.isAccepted());
    QCOMPARE(w.inputLine()->text(), QString("4"));
}

void TstKQwertyWidget::virtualKeyboard()
{
    ZelCNC cnc;
    QWidget parent;
    parent.resize(1200, 800);
    cnc.nar_style_active = 1;
    KVirtualKeyboard styled(&parent);
    QCOMPARE(styled.kind(), 2);
    QCOMPARE(styled.cornerButton(1)->size(), QSize(50, 50));
    QCOMPARE(styled.size(), QSize(940, 400));
    QCOMPARE(styled.pos(), QPoint(10, 10));
    QVERIFY(styled.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(styled.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(styled.parentWidget(), &parent);

    cnc.nar_style_active = 0;
    KVirtualKeyboard plain(&parent);
    QVERIFY(plain.maximumSize() != QSize(940, 400));
    QCOMPARE(plain.pos(), QPoint(10, 10));
}

ZEL_TEST(TstKQwertyWidget)
#include "tst_kqwertywidget.moc"
