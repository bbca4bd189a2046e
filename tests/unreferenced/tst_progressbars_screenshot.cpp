#include "../screen/windowshot.h"

#include <support/zeltestregistry.h>
#include <unreferenced/gui/cprogressbar.h>
#include <unreferenced/gui/zelprogressbar.h>

#include <QtTest>

// A step progress bar half full and a gradient bar on a white window, grabbed from a real X
// server and probed for the strip, the bar, the rest and the gradient's rings.
class TstProgressBarsScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void barsOnTheScreen();
};

void TstProgressBarsScreenshot::barsOnTheScreen()
{
    QWidget window;
    makeWhiteWindow(window, QSize(320, 260));
    auto *bar = new CProgressBar(&window);
    bar->setGeometry(20, 20, 200, 20);
    bar->setColour(0, 128, 128);
    bar->setMarkerStyle(1);
    bar->setTotalSteps(0, 100, 1);
    bar->setProgress(50);
    auto *gradient = new ZelProgressBar(&window);
    gradient->setGeometry(250, 30, 40, 200);

    WindowShot shown(window);
    QVERIFY(shown.show());
    const QPoint b(20, 20);
    const QPoint g(250, 30);
    QTRY_COMPARE(shown.take().pixelColor(b + QPoint(50, 10)), QColor(0, 128, 128));
    const QImage &shot = shown.shot;
    shot.save("tst_unreferenced_gui-progressbars.png");

    // The light-gray strip across the top, the bar round-away(199 x 0.5) = 100 pixels wide
    // from x 1, white after it.
    QCOMPARE(shot.pixelColor(b + QPoint(100, 3)), QColor(0xd3, 0xd3, 0xd3));
    QCOMPARE(shot.pixelColor(b + QPoint(1, 10)), QColor(0, 128, 128));
    QCOMPARE(shot.pixelColor(b + QPoint(100, 10)), QColor(0, 128, 128));
    QCOMPARE(shot.pixelColor(b + QPoint(101, 10)), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(b + QPoint(150, 10)), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(b + QPoint(198, 18)), QColor(Qt::white));

    // The gradient centred at half the height: dark blue at the centre, dark gray half the
    // radius (10 pixels) above and below, dark blue again at the rim.
    QVERIFY(near(shot.pixelColor(g + QPoint(20, 100)), QColor(0x00, 0x00, 0x80), 12));
    QVERIFY(near(shot.pixelColor(g + QPoint(20, 90)), QColor(0x80, 0x80, 0x80), 12));
    QVERIFY(near(shot.pixelColor(g + QPoint(20, 110)), QColor(0x80, 0x80, 0x80), 12));
    QVERIFY(near(shot.pixelColor(g + QPoint(20, 80)), QColor(0x00, 0x00, 0x80), 12));
    QVERIFY(near(shot.pixelColor(g + QPoint(20, 5)), QColor(0x00, 0x00, 0x80), 4));
}

ZEL_TEST(TstProgressBarsScreenshot)
#include "tst_progressbars_screenshot.moc"
