#include "canvasrig.h"

#include <cadcam/camarea.h>
#include <cadcam/ucadcam.h>
#include <cadcam/ucam.h>
#include <screen/kruler.h>
#include <screen/windowshot.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// The CAD/CAM screen in a 1366 x 768 parent on a real screen (grab() renders all of it, though
// the X server's screen may be smaller): the CAM page's canvas white off the grid and the
// origin cross on a fresh page and after New project, its top edge below the top bar, the
// rulers beside and below it, and the page's colour beside the canvas below the top bar.
class TstUCADCAMScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void camPageProbes();

private:
    QScopedPointer<CanvasScope> m_scope;
};

void TstUCADCAMScreenshot::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under xvfb-run -a)");
    // The built-in pictures: the skins and the buttons of the page.
    Q_INIT_RESOURCE(zelcnc);
    m_scope.reset(new CanvasScope);
    m_scope->reset();
}

void TstUCADCAMScreenshot::cleanupTestCase()
{
    m_scope.reset();
}

void TstUCADCAMScreenshot::camPageProbes()
{
    QWidget parent;
    parent.resize(1366, 768);
    auto *screen = new UCADCAM(&parent, nullptr);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    UCAM *page = screen->camPage;
    QTRY_COMPARE(page->size(), QSize(1366, 768));
    QCOMPARE(page->camArea->geometry(), QRect(22, 66, 1296, 680));
    const auto probe = [&](const QImage &shot) {
        // Canvas pixel (652, 344), off the grid and the cross.
        QVERIFY(near(shot.pixelColor(674, 410), QColor("white"), 0));
        // The canvas's top edge: white from y 66, the top bar above it.
        QVERIFY(near(shot.pixelColor(674, 66), QColor("white"), 40));
        QVERIFY(!near(shot.pixelColor(674, 65), QColor("white"), 40));
        // The rulers, 22 pixels thick, left of and below the canvas.
        QVERIFY(!near(shot.pixelColor(10, 410), QColor("white"), 40));
        QVERIFY(!near(shot.pixelColor(674, 757), QColor("white"), 40));
        QVERIFY(near(shot.pixelColor(23, 410), QColor("white"), 40));
        // Right of the canvas, below the layers bar's buttons: the page's colour.
        QVERIFY(near(shot.pixelColor(1340, 740), QColor("#323232"), 0));
    };
    QImage shot;
    QTRY_VERIFY((shot = screen->grab().toImage()).size() == QSize(1366, 768));
    probe(shot);
    page->slotNewProject();
    QTRY_VERIFY(!page->NewProjectTimer.isActive());
    shot = screen->grab().toImage();
    probe(shot);
}

ZEL_TEST(TstUCADCAMScreenshot)
#include "tst_ucadcam_screenshot.moc"
