#include <core/kxmlitem.h>
#include <screen/hmistyle.h>
#include <screen/kcombobox.h>
#include <screen/kframe.h>
#include <screen/slabel.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include "windowshot.h"

#include <QFile>
#include <QtTest>

// A screenshot of a styled label, frame and bound combo box on a white window under the style
// sheet "basewidgets.qss", which addresses them by class name, probed for the colours of each and their sizes. Runs
// on a real X server.
class TstBaseWidgetsScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void labelFrameAndCombo();
};

void TstBaseWidgetsScreenshot::cleanup()
{
    HMIStyle.clear();
}

void TstBaseWidgetsScreenshot::labelFrameAndCombo()
{
    QFile style(QStringLiteral(ZEL_TEST_DATA "/basewidgets.qss"));
    QVERIFY(style.open(QIODevice::ReadOnly));
    HMIStyle = QString::fromLatin1(style.readAll());
    QWidget window;
    makeWhiteWindow(window, QSize(300, 140));
    auto *label = new SLabel("WWW", &window);
    label->setGeometry(10, 10, 120, 40);
    auto *frame = new KFrame(&window);
    frame->setGeometry(10, 70, 120, 50);
    KXmlItem item;
    setItemAttributes(item, {"list=WWWW;Tube"});
    auto *combo = new KComboBox(&window, &item);
    combo->setGeometry(150, 10, 130, 40);

    WindowShot shown(window);
    QVERIFY(shown.show());
    QTRY_COMPARE(shown.take().pixelColor(70, 95), QColor("#0000ff"));
    const QImage &shot = shown.shot;
    shot.save("tst_screen_gui-label-frame-combo.png");

    QCOMPARE(label->size(), QSize(120, 40));
    QCOMPARE(frame->size(), QSize(120, 50));
    QCOMPARE(combo->size(), QSize(130, 40));
    QCOMPARE(label->font().pixelSize(), 20);

    // The label: yellow ground, red text.
    QCOMPARE(shot.pixelColor(12, 12), QColor("#ffff00"));
    QVERIFY(anyPixel(shot, QRect(10, 10, 120, 40), [](const QColor &c) {
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }));
    // The frame: a 3-pixel green border round a blue inside.
    for (const QPoint &p : {QPoint(10, 70), QPoint(12, 95), QPoint(129, 119), QPoint(70, 72)})
        QCOMPARE(shot.pixelColor(p), QColor("#00ff00"));
    QCOMPARE(shot.pixelColor(13, 73), QColor("#0000ff"));
    // The combo box: black border, cyan ground, its magenta text drawn from 5 pixels in on
    // the left half.
    QCOMPARE(shot.pixelColor(150, 10), QColor("#000000"));
    QCOMPARE(shot.pixelColor(200, 13), QColor("#00ffff"));
    auto magenta = [](const QColor &c) {
        return c.red() > 150 && c.blue() > 150 && c.green() < 100;
    };
    QVERIFY(anyPixel(shot, QRect(155, 12, 60, 36), magenta));
    QVERIFY(!anyPixel(shot, QRect(150, 12, 4, 36), magenta));
}

ZEL_TEST(TstBaseWidgetsScreenshot)
#include "tst_basewidgets_screenshot.moc"
