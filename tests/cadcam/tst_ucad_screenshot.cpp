#include "canvasrig.h"

#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <cadcam/ucad.h>
#include <cadcam/ucadcam.h>
#include <screen/windowshot.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The CAD/CAM screen on its CAD page in a 1366 x 768 parent on a real screen (grab() renders
// all of it, though the X server's screen may be smaller): the top bar 66 pixels high above the
// white drawing area, the left bar 50 wide with the page's colour between it and the ruler
// frame at x 52, and the drawing area right of the frame's 22-pixel ruler, from x 74.
class TstUCADScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cadPageProbes();

private:
    QScopedPointer<CanvasScope> m_scope;
};

void TstUCADScreenshot::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under xvfb-run -a)");
    Q_INIT_RESOURCE(zelcnc);
    m_scope.reset(new CanvasScope);
    m_scope->reset();
}

void TstUCADScreenshot::cleanupTestCase()
{
    m_scope.reset();
}

void TstUCADScreenshot::cadPageProbes()
{
    QWidget parent;
    parent.resize(1366, 768);
    auto *screen = new UCADCAM(&parent, nullptr);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    screen->showUCAD();
    UCAD *page = screen->cadPage;
    QTRY_COMPARE(page->size(), QSize(1366, 768));
    QTRY_COMPARE(page->cadAreaR->geometry(), QRect(52, 66, 1312, 604));
    QCOMPARE(page->cadArea->geometry(), QRect(22, 0, 1290, 582));
    QImage shot;
    QTRY_VERIFY((shot = screen->grab().toImage()).size() == QSize(1366, 768));
    const QColor white("white");
    // The top bar ends at y 65; the drawing area starts at y 66.
    QVERIFY(near(shot.pixelColor(703, 66), white, 40));
    QVERIFY(!near(shot.pixelColor(703, 65), white, 40));
    // The left bar, 50 wide, then the page's colour up to the ruler frame at x 52.
    QVERIFY(near(shot.pixelColor(50, 400), QColor("#323232"), 0));
    QVERIFY(near(shot.pixelColor(51, 400), QColor("#323232"), 0));
    // The rectangle button's frame inside the left bar's 50 units.
    QVERIFY(near(shot.pixelColor(10, 213), QColor(216, 216, 216), 20));
    // The ruler from x 52 to 73, the drawing area from x 74.
    QVERIFY(!near(shot.pixelColor(62, 403), white, 40));
    QVERIFY(!near(shot.pixelColor(73, 403), white, 40));
    QVERIFY(near(shot.pixelColor(74, 403), white, 40));
}

ZEL_TEST(TstUCADScreenshot)
#include "tst_ucad_screenshot.moc"
