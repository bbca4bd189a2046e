#include <machine/zelcnc.h>
#include <screen/slabel.h>
#include <screen/statusbar.h>
#include <screen/timewidget.h>
#include <support/zeltestregistry.h>

#include "windowshot.h"

#include <QtTest>

// A status bar in screen style 1 and a clock on a white window under a real X server, probed
// for the bar's black ground and yellow text. Their texts are checked offscreen.
class TstStatusBarScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void styledBarAndClock();
};

void TstStatusBarScreenshot::styledBarAndClock()
{
    ZelCNC cnc;
    cnc.nar_style_active = 1;
    cnc.setGVariable(5480, 88888);
    QWidget window;
    makeWhiteWindow(window, QSize(600, 120));
    QXmlStreamAttributes none;
    StatusBar bar(&window, none);
    bar.setGeometry(0, 0, 600, 40);
    bar.refresh();
    TimeWidget clock(&window, none);
    clock.setGeometry(0, 60, 200, 40);
    clock.clock = [] { return QTime(12, 5, 9); };
    clock.showTime();

    WindowShot shown(window);
    QVERIFY(shown.show());
    const QColor yellow(224, 224, 0);
    const QColor black(0, 0, 0);
    QTRY_VERIFY(shown.take().pixelColor(2, 2) == black);
    const QImage &shot = shown.shot;
    shot.save("tst_statusbar_gui.png");
    QCOMPARE(shot.pixelColor(300, 2), black);
    QVERIFY(anyPixel(shot, bar.gvarValue->geometry(),
                     [&yellow](const QColor &c) { return c == yellow; }));
    // The clock keeps the window's white ground and draws its digits in the text colour.
    QCOMPARE(shot.pixelColor(2, 62), QColor(Qt::white));
    QVERIFY(anyPixel(shot, QRect(0, 60, 200, 40),
                     [](const QColor &c) { return c.lightness() < 128; }));
}

ZEL_TEST(TstStatusBarScreenshot)
#include "tst_statusbar_screenshot.moc"
