// The job 3D view on a real X server (Mesa's OpenGL): the round tube of a new project with a
// tube job of its own loaded, drawn at 400 x 300 on the dark grey background; the job's trace
// green on the tube, and red once the machine runs past the first line of the trace.
#include "support/tubejob.h"
#include "support/tubeupdate.h"

#include <core/tubesettings.h>
#include <nc/zeljob.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>
#include <tube/model/cad3dproject.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubemodel.h>
#include <tube/view3d.h>

#include <Image_PixMap.hxx>

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace view3dshots
{

QImage grab(View3D &v)
{
    Image_PixMap image;
    QImage shot;
    if (!v.view->ToPixMap(image, 400, 300))
        return shot;
    shot = QImage(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // The stored bytes, sRGB as the window shows them; rows counted from the top.
            const Quantity_Color c = image.PixelColor(x, y, false).GetRGB();
            shot.setPixelColor(x, y, QColor::fromRgbF(c.Red(), c.Green(), c.Blue()));
        }
    return shot;
}

bool within3(const QColor &c, int r, int g, int b)
{
    return std::abs(c.red() - r) <= 3 && std::abs(c.green() - g) <= 3 &&
           std::abs(c.blue() - b) <= 3;
}

int countColour(const QImage &shot, int r, int g, int b)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += within3(shot.pixelColor(x, y), r, g, b) ? 1 : 0;
    return n;
}

} // namespace view3dshots

class TstView3DScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void traceOnTheTube();

private:
    cad3d_settings_t savedSettings;
    ZelJob *savedJob = nullptr;
};

void TstView3DScreenshot::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    savedSettings = cad3d_settings;
    savedJob = KJob;
}

void TstView3DScreenshot::cleanupTestCase()
{
    cad3d_settings = savedSettings;
    KJob = savedJob;
    TubeShape = TopoDS_Shape();
}

void TstView3DScreenshot::traceOnTheTube()
{
    FakeCoreBase core;
    core.setMetricModes();
    core.axesMask = 0x1f;
    core.axisTypes[3] = 3;
    core.axisTypes[4] = 3;
    ScopedCoreObject scope(&core);
    cad3d_settings = cad3d_settings_t();
    cad3d_settings.tube_pipe_orientation = 1;
    cad3d_settings.tube_chuck_position = 1;
    cad3d_settings.cutheight = 0.1;
    cad3d_settings.lead_size = 0.2;
    cad3d_settings.lift_height = 0.5;
    cad3d_settings.cutspeed = 100.0;
    CutoutsData.clear();

    KJob = nullptr;
    View3D v(nullptr, nullptr);
    // The tube of a new project as the tube CAD screen updates it, and its job.
    cad3d_properties_t root = cad3dNewProject();
    tubeUpdate(v.tubeModel(), root);
    KPart3d &part = *v.getTubePart();
    part.round4leads();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tube.nc"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(tubeJobText(part).toLatin1());
    file.close();

    v.resize(400, 300);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QVERIFY(v.initialized);
    QTRY_VERIFY(v.geometryReady);
    const QImage bare = view3dshots::grab(v);
    QVERIFY(!bare.isNull());

    const Quantity_Color background(static_cast<Quantity_NameOfColor>(152));
    const Quantity_Color green(static_cast<Quantity_NameOfColor>(230));
    const Quantity_Color red(static_cast<Quantity_NameOfColor>(407));
    const auto srgb = [](const Quantity_Color &c, int i) {
        double v[3] = {0.0, 0.0, 0.0};
        c.Values(v[0], v[1], v[2], Quantity_TOC_sRGB);
        return int(std::lround(255.0 * v[i]));
    };
    // Grey 20, pure green and pure red.
    QCOMPARE(srgb(background, 0), 51);
    QCOMPARE(srgb(green, 1), 255);
    QCOMPARE(srgb(green, 0), 0);
    QCOMPARE(srgb(red, 0), 255);
    QCOMPARE(srgb(red, 1), 0);

    ZelJob job(nullptr, false);
    job.loadFileNow(path);
    KJob = &job;
    v.changeProgramL();
    QTRY_VERIFY(!v.wireData.isEmpty());
    const QImage traced = view3dshots::grab(v);
    traced.save(QStringLiteral("tst_tube_gui-view3d-green.png"));
    // The lower left corner is background.
    QVERIFY2(view3dshots::within3(traced.pixelColor(2, 297), 51, 51, 51),
             qPrintable(traced.pixelColor(2, 297).name()));
    const int bareGreen = view3dshots::countColour(bare, 0, 255, 0);
    const int tracedGreen = view3dshots::countColour(traced, 0, 255, 0);
    QVERIFY2(tracedGreen > bareGreen + 50,
             qPrintable(QStringLiteral("%1 -> %2").arg(bareGreen).arg(tracedGreen)));
    const int tracedRed = view3dshots::countColour(traced, 255, 0, 0);

    // The machine has run the left end's cut and runs on: those edges turn red.
    core.ncPointerLine = v.wireData.at(v.wireData.size() / 2).line;
    v.updatePosition(ZelXPoint(1, 0, 3), 0, 0);
    // Shown at once or by the position timer 50 ms after the report before.
    QTRY_COMPARE(v.lastLine, core.ncPointerLine);
    QCOMPARE(v.shownX, 1.0);
    const QImage running = view3dshots::grab(v);
    running.save(QStringLiteral("tst_tube_gui-view3d-red.png"));
    const int runningRed = view3dshots::countColour(running, 255, 0, 0);
    QVERIFY2(runningRed > tracedRed + 5,
             qPrintable(QStringLiteral("%1 -> %2").arg(tracedRed).arg(runningRed)));
    QVERIFY(view3dshots::countColour(running, 0, 255, 0) > bareGreen);
    v.hide();
    KJob = nullptr;
}

ZEL_TEST(TstView3DScreenshot)
#include "tst_view3d_screenshot.moc"
