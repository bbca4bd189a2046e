// The 2D view on a real X server (xvfb-run -a -s "-screen 0 1280x1024x24") painting a square job
// cut with tool 1 in the colours the toolpath colours page put in force from a profile without
// colour items: its background and tool 1's black, probed in a grab of the screen.
#include "viewcore.h"

#include <screen/kvisualisationcolor.h>
#include <settings/k2tabvisualisationcolors.h>
#include <support/colortablescope.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>

#include <QFile>
#include <QScreen>
#include <QWindow>
#include <QtTest>

class TstNCViewColorsGui : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }
    void squareInThePagesColours();
};

namespace
{

QImage grabOnScreen(QWidget *view)
{
    const QPoint at = view->mapToGlobal(QPoint(0, 0));
    return view->windowHandle()->screen()->grabWindow(0, at.x(), at.y(), view->width(),
                                                     view->height()).toImage();
}

// Whether `colour` is at `p` or one of its eight neighbours (a one-pixel line may fall on
// either side of a pixel border).
bool shownNear(const QImage &image, QPoint p, const QColor &colour)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (image.pixelColor(p + QPoint(dx, dy)).rgb() == colour.rgb())
                return true;
    return false;
}

} // namespace

// The square 100 x 100 in a view of 400 x 300: fit scale min(300 / 100, 400 / 100) = 3, zoom
// 0.95, scale 2.85 around the centre (50, 50): pixel x = 2.85 x + 57.5, pixel y = 292.5 - 2.85 y.
// Its right edge (x 100) is at pixel x 342.5, its top edge (y 100) at pixel y 7.5; the probes
// keep above the view's message band across its middle.
void TstNCViewColorsGui::squareInThePagesColours()
{
    ColorTableScope scope;
    ViewFixture f;
    K2TabVisualisationColors page;
    const QString path = f.dir.filePath(QStringLiteral("square.nc"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("T1\nG0 X0 Y0\nG1 X100 F1000\nG1 Y100\nG1 X0\nG1 Y0\n");
    file.close();

    NCView view(nullptr, QStringLiteral("nc-view"));
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.changeProgramFile(path);
    QTRY_VERIFY(view.programComplete);
    QCOMPARE(view.scale, 2.85);
    const QColor background(QStringLiteral("#008080"));
    const QColor path1(QStringLiteral("#000000"));
    QTRY_VERIFY(grabOnScreen(&view).pixelColor(5, 150) == background);
    const QImage shot = grabOnScreen(&view);
    QCOMPARE(shot.pixelColor(395, 295), background);
    QCOMPARE(shot.pixelColor(200, 60), background); // inside: the highlight, the fill clear
    QVERIFY(shownNear(shot, QPoint(342, 60), path1));
    QVERIFY(shownNear(shot, QPoint(200, 7), path1));
}

ZEL_TEST(TstNCViewColorsGui)
#include "tst_ncview_colors_gui.moc"
