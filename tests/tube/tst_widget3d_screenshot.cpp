// The tube 3D view on a real X server (Mesa's OpenGL): the default round tube drawn at
// 400 x 300 on the dark grey background, the top view reached by the camera animation with the
// centre kept, and the mouse and the wheel turning and zooming the camera; the window an OpenGL
// surface with depth and stencil buffers.
#include <core/tubesettings.h>
#include <support/zeltestregistry.h>
#include <tube/model/cad3dparameter.h>
#include <tube/model/cad3dproject.h>
#include <tube/model/tubemodel.h>
#include <tube/widget3d.h>

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <Graphic3d_Camera.hxx>
#include <Image_PixMap.hxx>

#include <QtTest>

#include <algorithm>
#include <cmath>

namespace
{

gp_Pnt cameraCentre(const Handle(Graphic3d_Camera) &camera)
{
    return camera->Eye().Translated(gp_Vec(camera->Direction()) * camera->Distance());
}

bool sameDirection(const gp_Dir &a, const gp_Dir &b)
{
    return a.IsEqual(b, 1e-6);
}

void sendMouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QMouseEvent event(type, at, button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

class TstWidget3DScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void defaultTubeOnTheBackground();
    void topViewKeepsTheCentre();
    void isoKeyFitsTheWholeTube();
    void sizeChangeRefitsTheView_data();
    void sizeChangeRefitsTheView();
    void mouseTurnsAndWheelZooms();

private:
    std::unique_ptr<Widget3D> shownView();
    cad3d_settings_t savedSettings;
};

void TstWidget3DScreenshot::initTestCase()
{
    savedSettings = cad3d_settings;
    cad3d_settings = cad3d_settings_t();
}

void TstWidget3DScreenshot::cleanupTestCase()
{
    cad3d_settings = savedSettings;
}

std::unique_ptr<Widget3D> TstWidget3DScreenshot::shownView()
{
    auto w = std::make_unique<Widget3D>(nullptr);
    w->resize(400, 300);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()) || !w->initialized)
        return nullptr;
    cad3d_properties_t root = cad3dNewProject();
    w->createGeometry(&root);
    return w;
}

void TstWidget3DScreenshot::defaultTubeOnTheBackground()
{
    std::unique_ptr<Widget3D> w = shownView();
    QVERIFY(w);
    // The native window is an OpenGL surface whose visual has the depth and stencil buffers
    // the viewer draws with.
    QWindow *native = w->windowHandle();
    QVERIFY(native);
    QCOMPARE(native->surfaceType(), QSurface::OpenGLSurface);
    QVERIFY2(native->format().depthBufferSize() >= 24,
             qPrintable(QString::number(native->format().depthBufferSize())));
    QVERIFY2(native->format().stencilBufferSize() >= 8,
             qPrintable(QString::number(native->format().stencilBufferSize())));
    Image_PixMap image;
    QVERIFY(w->view->ToPixMap(image, 400, 300));
    QImage shot(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // The stored bytes, sRGB as the window shows them; rows counted from the top.
            const Quantity_Color c = image.PixelColor(x, y, false).GetRGB();
            shot.setPixelColor(x, y, QColor::fromRgbF(c.Red(), c.Green(), c.Blue()));
        }
    shot.save(QStringLiteral("tst_tube_gui-widget3d.png"));
    // The lower left corner is background (the trihedron sits upper right).
    const QColor corner = shot.pixelColor(2, 297);
    QVERIFY2(std::abs(corner.red() - 51) <= 3 && std::abs(corner.green() - 51) <= 3 &&
                 std::abs(corner.blue() - 51) <= 3,
             qPrintable(corner.name()));
    const QColor centre = shot.pixelColor(200, 150);
    QVERIFY2(std::abs(centre.red() - 51) > 3 || std::abs(centre.green() - 51) > 3 ||
                 std::abs(centre.blue() - 51) > 3,
             qPrintable(centre.name()));
    // Steel blue: more blue than red.
    QVERIFY2(centre.blue() > centre.red(), qPrintable(centre.name()));
}

void TstWidget3DScreenshot::topViewKeepsTheCentre()
{
    std::unique_ptr<Widget3D> w = shownView();
    QVERIFY(w);
    w->view->SetProj(V3d_Ypos);
    w->view->FitAll(0.01, Standard_True);
    const gp_Pnt before = cameraCentre(w->view->Camera());
    w->animateTopXY();
    QVERIFY(w->animationTimer.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!w->animationTimer.isActive(), 5000);
    const Handle(Graphic3d_Camera) &camera = w->view->Camera();
    QVERIFY(sameDirection(camera->Direction(), gp_Dir(0, 0, -1)));
    QVERIFY(sameDirection(camera->Up(), gp_Dir(0, 1, 0)));
    const gp_Pnt after = cameraCentre(camera);
    QVERIFY2(after.Distance(before) < 1e-6 * std::max(1.0, camera->Distance()),
             qPrintable(QString::number(after.Distance(before))));
}

// A new project's tube (20 long, 4 across) seen end on fills the view with its section; the
// ISO key turns to the slanted view fitted there, so every corner of the tube's bounding
// box lands inside the 400 x 300 view, not the section's fit carried over.
void TstWidget3DScreenshot::isoKeyFitsTheWholeTube()
{
    std::unique_ptr<Widget3D> w = shownView();
    QVERIFY(w);
    w->view->SetProj(V3d_Xpos);
    w->view->FitAll(0.01, Standard_True);
    w->animateISO();
    QTRY_VERIFY_WITH_TIMEOUT(!w->animationTimer.isActive(), 5000);
    Bnd_Box box;
    BRepBndLib::Add(TubeShape, box);
    QVERIFY(!box.IsVoid());
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    box.Get(x0, y0, z0, x1, y1, z1);
    QVERIFY2(x1 - x0 > 4 * (z1 - z0), qPrintable(QStringLiteral("%1 %2").arg(x1 - x0).arg(z1 - z0)));
    for (double x : {x0, x1})
        for (double y : {y0, y1})
            for (double z : {z0, z1}) {
                Standard_Integer px = 0, py = 0;
                w->view->Convert(x, y, z, px, py);
                QVERIFY2(px >= 0 && px <= 400 && py >= 0 && py <= 300,
                         qPrintable(QStringLiteral("(%1 %2 %3) at %4, %5")
                                        .arg(x).arg(y).arg(z).arg(px).arg(py)));
            }
}

void TstWidget3DScreenshot::sizeChangeRefitsTheView_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("diameter");
    QTest::newRow("1000 long, 60 across") << 1000.0 << 60.0;
    QTest::newRow("300 long, 50 across") << 300.0 << 50.0;
    QTest::newRow("back to 20 by 4") << 20.0 << 4.0;
}

// The operator types a new length and diameter: the rebuilt tube is fitted again, every corner
// of its bounding box inside the 400 x 300 view and the tube filling a good part of it (not the
// old tube's fit kept, which leaves a long tube running off the edges or a short one a speck).
void TstWidget3DScreenshot::sizeChangeRefitsTheView()
{
    QFETCH(double, length);
    QFETCH(double, diameter);
    std::unique_ptr<Widget3D> w = shownView();
    QVERIFY(w);
    const double before = w->view->Camera()->Scale();
    cad3d_properties_t root = cad3dNewProject();
    int set = 0;
    for (cad3d_propertes_item_t &item : root.list) {
        if (item.type == Cad3dParameter::tube_length) {
            item.value = length;
            ++set;
        } else if (item.type == Cad3dParameter::tube_diameter) {
            item.value = diameter;
            ++set;
        } else if (item.type == Cad3dParameter::tube_thickness) {
            item.value = diameter / 20.0;
            ++set;
        }
    }
    QCOMPARE(set, 3);
    w->createGeometry(&root);
    Bnd_Box box;
    BRepBndLib::Add(TubeShape, box);
    QVERIFY(!box.IsVoid());
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    box.Get(x0, y0, z0, x1, y1, z1);
    QVERIFY2(std::fabs((x1 - x0) - length) < 1e-3 * length, qPrintable(QString::number(x1 - x0)));
    int left = 400, right = 0, top = 300, bottom = 0;
    for (double x : {x0, x1})
        for (double y : {y0, y1})
            for (double z : {z0, z1}) {
                Standard_Integer px = 0, py = 0;
                w->view->Convert(x, y, z, px, py);
                QVERIFY2(px >= 0 && px <= 400 && py >= 0 && py <= 300,
                         qPrintable(QStringLiteral("(%1 %2 %3) at %4, %5")
                                        .arg(x).arg(y).arg(z).arg(px).arg(py)));
                left = std::min(left, int(px));
                right = std::max(right, int(px));
                top = std::min(top, int(py));
                bottom = std::max(bottom, int(py));
            }
    QVERIFY2(right - left > 200 || bottom - top > 150,
             qPrintable(QStringLiteral("%1 x %2 px").arg(right - left).arg(bottom - top)));
    if (length > 20.0)
        QVERIFY2(w->view->Camera()->Scale() > before,
                 qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(w->view->Camera()->Scale())));
}

void TstWidget3DScreenshot::mouseTurnsAndWheelZooms()
{
    std::unique_ptr<Widget3D> w = shownView();
    QVERIFY(w);
    const gp_Dir start = w->view->Camera()->Direction();
    sendMouse(w.get(), QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton, Qt::LeftButton);
    sendMouse(w.get(), QEvent::MouseMove, QPoint(260, 170), Qt::NoButton, Qt::LeftButton);
    const gp_Dir dragged = w->view->Camera()->Direction();
    QVERIFY(!sameDirection(start, dragged));

    // Both buttons held: the left one wins, the view turns (a pan would keep the direction).
    sendMouse(w.get(), QEvent::MouseMove, QPoint(200, 120), Qt::NoButton,
              Qt::LeftButton | Qt::RightButton);
    QVERIFY(!sameDirection(dragged, w->view->Camera()->Direction()));

    // A wheel step of delta 0 zooms out.
    const double scale = w->view->Camera()->Scale();
    QWheelEvent wheel(QPointF(200, 150), QPointF(w->mapToGlobal(QPoint(200, 150))), QPoint(), QPoint(0, 0),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.get(), &wheel);
    QVERIFY2(w->view->Camera()->Scale() > scale,
             qPrintable(QStringLiteral("%1 -> %2").arg(scale).arg(w->view->Camera()->Scale())));
}

ZEL_TEST(TstWidget3DScreenshot)
#include "tst_widget3d_screenshot.moc"
