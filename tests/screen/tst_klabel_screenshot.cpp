#include <core/gui/displayattributes.h>
#include <core/kxmlitem.h>
#include <screen/klabel.h>
#include <screen/slineedit.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include "windowshot.h"

#include <QtTest>
#include <memory>

// A screenshot of three value labels on a white window, their colours from their items: a value
// with prefix and suffix, an option label shown at both of its size factors, and a time; and one
// of an editable label with its edit line open over it. Runs on a real X server.
class TstKLabelScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void threeLabels();
    void openEditLine();
};

// The columns of `rect` in `shot` holding a pixel other than the `background`: first and last,
// -1 when none.
static QPair<int, int> inkColumns(const QImage &shot, const QRect &rect, const QColor &background)
{
    int first = -1;
    int last = -1;
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (shot.pixelColor(x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The rows of `rect` holding a pixel other than the `background`: how many from the first to
// the last.
static int inkHeight(const QImage &shot, const QRect &rect, const QColor &background)
{
    int first = -1;
    int last = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (shot.pixelColor(x, y) != background) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

void TstKLabelScreenshot::threeLabels()
{
    QWidget window;
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.setAutoFillBackground(true);
    window.setFixedSize(400, 200);

    QFont testFont = window.font();
    testFont.setPixelSize(14);

    KXmlItem valueItem;
    setItemAttributes(valueItem, {"name=x", "prefix=X=", "suffix= mm", "fgColor=#000000",
                                  "bgColor=#ffff00", "displayAlignment=left vcenter"});
    auto *value = new KLabel(&window, &valueItem);
    parseDisplayAttributes(value, &valueItem);
    value->setFont(testFont);
    value->setGeometry(0, 0, 400, 40);
    value->setKText("12.5");

    KXmlItem optionItem;
    setItemAttributes(optionItem, {"name=o", "fgColor=#ff0000", "bgColor=#ffffff",
                                   "displayAlignment=left vcenter"});
    auto *option = new KLabel(&window, &optionItem);
    parseDisplayAttributes(option, &optionItem);
    option->setFont(testFont);
    option->setGeometry(0, 50, 400, 60);
    option->setFormat("Small=0=0.8;Big=1=1.5", QString());
    option->fontPixelSize = 20;

    KXmlItem timeItem;
    setItemAttributes(timeItem, {"name=t", "fgColor=#0000ff", "bgColor=#00ff00",
                                 "displayAlignment=left vcenter"});
    auto *time = new KLabel(&window, &timeItem);
    parseDisplayAttributes(time, &timeItem);
    time->setFont(testFont);
    time->setGeometry(0, 120, 400, 40);
    time->updateTime(3725);

    WindowShot shown(window);
    QVERIFY(shown.show());
    QImage &shot = shown.shot;
    auto take = [&] { return shown.take(); };

    option->updateRadio(0);
    QCOMPARE(option->font().pixelSize(), 16);
    QTRY_VERIFY(inkColumns(take(), option->geometry(), Qt::white).first >= 0);
    const int smallHeight = inkHeight(shot, option->geometry(), Qt::white);
    shot.save("tst_screen_gui-labels-small.png");

    option->updateRadio(1);
    QCOMPARE(option->font().pixelSize(), 30);
    // "Big" at 30 pixels stands taller than "Small" at 16.
    QTRY_VERIFY(inkHeight(take(), option->geometry(), Qt::white) > smallHeight);
    shot.save("tst_screen_gui-labels-big.png");

    // Colours from the items: the backgrounds, and the text ink at its darkest.
    QVERIFY(anyPixel(shot, option->geometry(), [](QColor c) { return c == QColor(Qt::red); }));
    QVERIFY(anyPixel(shot, value->geometry(),
                     [](QColor c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; }));
    QVERIFY(anyPixel(shot, time->geometry(),
                     [](QColor c) { return c.blue() > 150 && c.red() < 80 && c.green() < 150; }));
    QCOMPARE(shot.pixelColor(390, 5), QColor("#ffff00"));
    QCOMPARE(shot.pixelColor(390, 125), QColor("#00ff00"));

    // The texts drawn as wide as the test font makes them.
    const QFontMetrics metrics(testFont);
    const QPair<int, int> valueInk = inkColumns(shot, value->geometry(), QColor("#ffff00"));
    const int valueWidth = metrics.horizontalAdvance(QStringLiteral("X=12.5 mm"));
    QVERIFY2(
        qAbs(valueInk.second - valueInk.first + 1 - valueWidth) <= 4,
        qPrintable(
            QStringLiteral("%1 %2").arg(valueInk.second - valueInk.first + 1).arg(valueWidth)));
    const QPair<int, int> timeInk = inkColumns(shot, time->geometry(), QColor("#00ff00"));
    const int timeWidth = metrics.horizontalAdvance(QStringLiteral("01:02:05"));
    QVERIFY2(
        qAbs(timeInk.second - timeInk.first + 1 - timeWidth) <= 4,
        qPrintable(QStringLiteral("%1 %2").arg(timeInk.second - timeInk.first + 1).arg(timeWidth)));
}

void TstKLabelScreenshot::openEditLine()
{
    QWidget window;
    QPalette white = window.palette();
    white.setColor(QPalette::Window, Qt::white);
    window.setPalette(white);
    window.setAutoFillBackground(true);
    window.setFixedSize(300, 100);

    KXmlItem item;
    setItemAttributes(item, {"name=feed", "type=kdisplay", "bgColor=#ffff00"});
    auto *label = new KLabel(&window, &item);
    parseDisplayAttributes(label, &item);
    label->setGeometry(20, 20, 200, 40);
    label->setKText("1.0");
    QFont font = label->font();
    font.setPixelSize(18);
    label->setFont(font);

    WindowShot shown(window);
    QVERIFY(shown.show());
    QImage &shot = shown.shot;
    label->editThis();
    SLineEdit *line = label->editLine;
    QVERIFY(line);
    QCOMPARE(line->geometry(), label->rect());
    QTest::keyClicks(line, "12.5");
    QCOMPARE(line->text(), QStringLiteral("12.5"));

    // The label's yellow is covered by the cyan line, whose typed text is drawn dark on it.
    const QRect area = label->geometry();
    const QColor cyan(Qt::cyan);
    QTRY_COMPARE(shown.take().pixelColor(area.right() - 5, area.center().y()), cyan);
    QTRY_VERIFY(anyPixel(shown.take(), area,
                         [](QColor c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; }));
    shot.save("tst_screen_gui-label-edit.png");
    QCOMPARE(shot.pixelColor(area.right() - 5, area.center().y()), cyan);
    QCOMPARE(shot.pixelColor(area.left() + 100, area.top() + 6), cyan);
    QVERIFY(!anyPixel(shot, area, [](QColor c) { return c == QColor("#ffff00"); }));
    QCOMPARE(shot.pixelColor(area.right() + 5, area.center().y()), QColor(Qt::white));
    const QPair<int, int> ink = inkColumns(shot, area.adjusted(4, 4, -4, -4), cyan);
    const int width = QFontMetrics(line->font()).horizontalAdvance(QStringLiteral("12.5"));
    QVERIFY2(ink.first >= area.left() && ink.first < area.left() + 20,
             qPrintable(QString::number(ink.first)));
    QVERIFY2(qAbs(ink.second - ink.first + 1 - width) <= 6,
             qPrintable(QStringLiteral("%1 %2").arg(ink.second - ink.first + 1).arg(width)));
}

ZEL_TEST(TstKLabelScreenshot)
#include "tst_klabel_screenshot.moc"
