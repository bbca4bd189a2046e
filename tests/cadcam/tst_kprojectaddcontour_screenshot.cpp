#include "importrig.h"

#include <cam/gui/klayerlabel.h>
#include <cadcam/camarea.h>
#include <cadcam/kprojectaddcontour.h>
#include <screen/windowshot.h>
#include <support/zeltestregistry.h>

#include <QSvgRenderer>
#include <QtTest>

// The drawing import panel at its design size 413 x 664 on a real screen, showing a 100 x 50
// drawing of two layers whose first layer's label was clicked twice (CAM layer 2): the preview
// canvas white at its corners, the drawing's outline drawn in the layer's colour "#00c600",
// the label on that colour; the skin from the built-in pictures.
class TstKProjectAddContourScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void previewProbes();
};

void TstKProjectAddContourScreenshot::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run under xvfb-run -a)");
    Q_INIT_RESOURCE(zelcnc);
}

void TstKProjectAddContourScreenshot::previewProbes()
{
    ImportRig rig;
    QWidget page;
    page.resize(1366, 768);
    auto *panel = new KProjectAddContour(&page);
    panel->setGeometry(0, 64, 413, 664);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(panel->bgRenderer && panel->bgRenderer->isValid());
    panel->folderSelected(rig.job(QStringLiteral("A.DXF")));
    QTRY_VERIFY(!panel->reading());
    QCOMPARE(panel->layerNames.value(0), QStringLiteral("outline"));
    KLayerLabel *first = panel->layerLabels.last();
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::mouseClick(first, Qt::LeftButton);
    QCOMPARE(first->colorIndex, 2);
    // The rows show once the layout has shown them.
    QTRY_VERIFY(first->isVisible());
    QCOMPARE(panel->previewCanvas->geometry(), QRect(12, 302, 388, 195));

    QImage shot;
    QTRY_VERIFY((shot = panel->grab().toImage()).size() == QSize(413, 664));
    for (const QPoint &corner : {QPoint(12, 302), QPoint(399, 302), QPoint(12, 496), QPoint(399, 496)})
        QVERIFY2(near(shot.pixelColor(corner), QColor("white"), 0),
                 qPrintable(shot.pixelColor(corner).name()));
    // The fit: 0.9 x min(388 / 100, 195 / 50) = 3.492 pixels a unit about the middle (50, 25):
    // the outline's lower edge (y 0) at canvas y 97.5 + 25 x 3.492 = 184.8, panel y 486.8; its
    // left edge (x 0) at canvas x 194 - 50 x 3.492 = 19.4, panel x 31.4. Found within a pixel
    // or two of the pen.
    const auto greenNear = [&shot](int x0, int y0, int x1, int y1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (near(shot.pixelColor(x, y), QColor("#00c600"), 30))
                    return true;
        return false;
    };
    QVERIFY(greenNear(200, 484, 200, 490));
    QVERIFY(greenNear(28, 400, 35, 400));
    // Inside the outline, away from the marks line: white.
    QVERIFY(near(shot.pixelColor(100, 470), QColor("white"), 0));
    // The label on its layer's colour.
    const QPoint inLabel = first->mapTo(panel, QPoint(first->width() - 3, 3));
    QVERIFY2(near(shot.pixelColor(inLabel), QColor("#00c600"), 0),
             qPrintable(shot.pixelColor(inLabel).name()));
}

ZEL_TEST(TstKProjectAddContourScreenshot)
#include "tst_kprojectaddcontour_screenshot.moc"
