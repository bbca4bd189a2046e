// A full keyboard widget with its owner's mirror line as the X server shows them, with the
// built-in drawings: the widget's size, the key sizes of its width, the key cells placed by the
// row indents and the clear button at the end of the second row, and the typed text on both
// lines.
#include "windowshot.h"

#include <screen/kqwertywidget.h>
#include <screen/ksvgbutton.h>
#include <support/zeltestregistry.h>

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace
{

bool darkQwerty(const QColor &c)
{
    return c.lightness() < 100;
}

} // namespace

class TstKQwertyWidgetScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void fullKeyboardWithMirrorLine();
};

void TstKQwertyWidgetScreenshot::fullKeyboardWithMirrorLine()
{
    QWidget window;
    makeWhiteWindow(window, QSize(850, 460));
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *mirror = new QLineEdit(&window);
    mirror->setFixedHeight(40);
    column->addWidget(mirror);
    const QString text = "old";
    auto *keyboard = new KQwertyWidget(&window, &text, 0, 60);
    keyboard->mirrorLine = mirror;
    keyboard->setFixedSize(850, 420);
    column->addWidget(keyboard);
    WindowShot shot(window);
    QVERIFY(shot.show());

    // 850 px wide: keys of (850 - 2 x 5) / 14 - 1 = 59 px, clear 73 x 59.
    QTRY_COMPARE(keyboard->keyButton(0)->size(), QSize(59, 59));
    QCOMPARE(keyboard->clearButton()->size(), QSize(73, 59));
    QCOMPARE(keyboard->okButton()->size(), QSize(59, 59));
    const QPoint origin = keyboard->mapTo(&window, QPoint(0, 0));
    auto cell = [&](int row, int column) {
        // Row indents of 60 px keys: none, 30, 45 and 66; the rows begin after the margin.
        static const int indents[4] = {0, 30, 45, 66};
        static const int starts[4] = {0, 13, 25, 37};
        const int y = keyboard->keyButton(starts[row])->y();
        return QRect(origin + QPoint(KQwertyWidget::Margin + indents[row] + 59 * column, y),
                     QSize(59, 59));
    };
    QTRY_VERIFY(near(shot.take().pixelColor(cell(0, 0).topLeft() + QPoint(10, 10)), Face));
    const QImage &image = shot.shot;
    QCOMPARE(image.size() / image.devicePixelRatio(), QSize(850, 460));
    const int rowKeys[4] = {13, 12, 12, 10};
    for (int row = 0; row < 4; ++row) {
        for (int column : {0, rowKeys[row] - 1}) {
            const QRect key = cell(row, column);
            QCOMPARE(keyboard->keyButton(
                         QList<int>{0, 13, 25, 37}.at(row) + column)->geometry().topLeft() +
                         origin,
                     key.topLeft());
            QVERIFY2(near(image.pixelColor(key.topLeft() + QPoint(10, 10)), Face),
                     qPrintable(QStringLiteral("row %1 key %2").arg(row).arg(column)));
            QVERIFY(near(image.pixelColor(key.bottomRight() - QPoint(10, 10)), Face));
        }
        // The indent left of an indented row's first key shows the white ground.
        if (row > 0)
            QVERIFY(near(image.pixelColor(origin.x() + KQwertyWidget::Margin + 10,
                                          cell(row, 0).center().y()),
                         Qt::white, 2));
    }
    // Clear at the right end of the second row, the margin right of it.
    const QRect clear = keyboard->clearButton()->geometry().translated(origin);
    QCOMPARE(clear.right(), 850 - KQwertyWidget::Margin - 1);
    QCOMPARE(clear.top(), cell(1, 0).top());
    QVERIFY(near(image.pixelColor(clear.right() - 10, clear.top() + 10), Face));

    // The first key replaces the shown text and is repeated on the mirror line; both lines
    // then show dark text.
    keyboard->keyButton(37)->click();
    keyboard->keyButton(38)->click();
    QCOMPARE(keyboard->inputLine()->text(), QString("ZX"));
    QCOMPARE(mirror->text(), QString("ZX"));
    const QRect mirrorText(mirror->geometry().topLeft() + QPoint(4, 8), QSize(30, 24));
    QTRY_VERIFY(anyPixel(shot.take(), mirrorText, darkQwerty));
    const QRect input = keyboard->inputLine()->geometry().translated(origin);
    QVERIFY(anyPixel(shot.shot, QRect(input.topLeft() + QPoint(4, 6), QSize(30, 20)), darkQwerty));
}

ZEL_TEST(TstKQwertyWidgetScreenshot)
#include "tst_kqwertywidget_screenshot.moc"
