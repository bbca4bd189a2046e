// The G-code keypad of the job text editor as the X server shows it, with the built-in
// drawings: 600 x 240, its keys of 57 pixels and the enter key of 114 x 57 over two columns,
// each key within its own cell, the character keys drawn there.
#include "windowshot.h"

#include <screen/ksvgbutton.h>
#include <screen/kvirtualkeypad.h>
#include <support/zeltestregistry.h>

#include <QtTest>

class TstKVirtualKeypadScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void keypadCells();
};

void TstKVirtualKeypadScreenshot::keypadCells()
{
    QWidget window;
    makeWhiteWindow(window, QSize(640, 280));
    auto *keypad = new KVirtualKeypad(&window, nullptr, 0, 60);
    keypad->setFixedSize(600, 240);
    keypad->move(20, 20);
    WindowShot shot(window);
    QVERIFY(shot.show());
    QTRY_COMPARE(keypad->key(0)->size(), QSize(57, 57));
    QCOMPARE(keypad->size(), QSize(600, 240));
    QCOMPARE(keypad->enterButton()->size(), QSize(114, 57));
    const QPoint origin = keypad->mapTo(&window, QPoint(0, 0));
    const QRect first = keypad->key(0)->geometry().translated(origin);
    QTRY_VERIFY(near(shot.take().pixelColor(first.topLeft() + QPoint(8, 8)), Face));
    const QImage &image = shot.shot;
    QCOMPARE(image.size() / image.devicePixelRatio(), QSize(640, 280));
    // Every key's cell: the face inside, its neighbours not overlapping it.
    QList<QRect> cells;
    for (int i = 0; i < KVirtualKeypad::Keys.size(); ++i)
        cells << keypad->key(i)->geometry().translated(origin);
    for (KSvgButton *button : {keypad->backspaceButton(), keypad->spaceButton(),
                               keypad->leftButton(), keypad->rightButton(), keypad->upButton(),
                               keypad->downButton(), keypad->enterButton()})
        cells << button->geometry().translated(origin);
    for (int i = 0; i < cells.size(); ++i) {
        const QRect cell = cells[i];
        QCOMPARE(cell.height(), 57);
        QCOMPARE(cell.width(), i == cells.size() - 1 ? 114 : 57);
        // The character keys have built-in pictures; the special keys' are the skin's.
        if (i < KVirtualKeypad::Keys.size()) {
            QVERIFY2(near(image.pixelColor(cell.topLeft() + QPoint(8, 8)), Face),
                     qPrintable(QStringLiteral("cell %1").arg(i)));
            QVERIFY2(near(image.pixelColor(cell.bottomRight() - QPoint(8, 8)), Face),
                     qPrintable(QStringLiteral("cell %1").arg(i)));
        }
        QVERIFY(QRect(origin, keypad->size()).contains(cell));
        for (int j = 0; j < i; ++j)
            QVERIFY(!cells[j].intersects(cell));
    }
    // The enter key spans the last two columns, over the up key's and the right key's.
    const QRect enter = cells.last();
    const QRect left = keypad->leftButton()->geometry().translated(origin);
    const QRect up = keypad->upButton()->geometry().translated(origin);
    const QRect right = keypad->rightButton()->geometry().translated(origin);
    QVERIFY(enter.left() > left.right());
    QVERIFY(enter.left() <= up.center().x() && enter.right() >= right.center().x());
}

ZEL_TEST(TstKVirtualKeypadScreenshot)
#include "tst_kvirtualkeypad_screenshot.moc"
