// The on-screen pendant's hand wheel with the built-in face and knob, under a real X server:
// two wheels of 300 x 300 side by side, at position 0 and at position 25 of 3.6 degrees per
// step. The knob's notch (the dot at the top of the knob, 84 px above the centre) stands at the
// top of the first and a quarter turn clockwise, 84 px right of the centre, on the second.
#include <devices/pendant/svgwheel.h>
#include <support/zeltestregistry.h>

#include "screen/windowshot.h"

#include <QtTest>
#include <cstdlib>

namespace
{

bool svgWheelShotNear(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

QString svgWheelShotText(const QColor &c)
{
    return c.name();
}

} // namespace

class TstSvgWheelScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void notchTurnsAQuarter();
};

void TstSvgWheelScreenshot::notchTurnsAQuarter()
{
    QWidget window;
    window.setFixedSize(600, 300);
    SvgWheel *start = new SvgWheel(&window);
    start->configure("pendant/mpg-zelcnc", "pendant/mpg-skin", 300, 0, 3.6, 100, 1);
    SvgWheel *turned = new SvgWheel(&window);
    turned->configure("pendant/mpg-zelcnc", "pendant/mpg-skin", 300, 25, 3.6, 100, 1);
    turned->move(300, 0);
    WindowShot shown(window);
    QVERIFY(shown.show());
    const QImage &shot = shown.take();
    QCOMPARE(shot.size(), QSize(600, 300));

    const QColor notch = shot.pixelColor(150, 66);
    const QColor knob = shot.pixelColor(234, 150);
    QVERIFY2(!svgWheelShotNear(notch, knob),
             qPrintable(svgWheelShotText(notch) + " " + svgWheelShotText(knob)));
    QVERIFY2(svgWheelShotNear(shot.pixelColor(300 + 234, 150), notch),
             qPrintable(svgWheelShotText(shot.pixelColor(300 + 234, 150))));
    QVERIFY2(svgWheelShotNear(shot.pixelColor(300 + 150, 66), knob),
             qPrintable(svgWheelShotText(shot.pixelColor(300 + 150, 66))));
}

ZEL_TEST(TstSvgWheelScreenshot)
#include "tst_svgwheel_screenshot.moc"
