/*
 * Hosts an OpenCASCADE viewer inside a Qt widget. The constructor prepares only the Qt side and
 * the model; the driver, viewer, view and context come with the first show, and an unsuccessful
 * attempt is remembered instead of repeated. The event handlers therefore test the handles before
 * touching the viewer. Mouse input changes the camera directly, while the view slots all go
 * through animateToOrientation, which prepares a start and an end camera and leaves animateCamera
 * to step between them on a timer.
 */
#include <tube/widget3d.h>
#include <tube/tubeshared.h>

#include <core/tubesettings.h>
#include <screen/zelitemswidget.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>
#include <tube/model/tubemodel.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QSurfaceFormat>
#include <QWindow>
#include <QWheelEvent>

#include <Graphic3d_Camera.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <Standard_Failure.hxx>
#include <V3d_DirectionalLight.hxx>
#include <V3d_Light.hxx>
#include <V3d_PositionalLight.hxx>
#include <gp_Ax1.hxx>

#include <algorithm>
#include <cmath>

namespace
{

// The view's colours and materials, as the modelling library numbers them.
constexpr int TriedronColour = 122;
// At one tick per 50 ms, a 0.4 s turn gets about 8 frames.
constexpr double ViewSlotSeconds = 0.4;
constexpr int AnimationPeriodMs = 50;

} // namespace

// showCutouts is a reference to the model's own flag, so setting it on the widget changes what the
// model does; there is no second copy to keep in step.
Widget3D::Widget3D(QWidget *parent) : QWidget(parent), showCutouts(model.showCutouts)
{
    model.setDisplaySink(this);
    // Init registers the STEP translator's parameters, so it has to run before SetCVal: a
    // parameter that is not yet registered cannot be set. With the unit at INCH, lengths read from
    // STEP data arrive in inches.
    STEPControl_Controller::Init();
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    connect(&animationTimer, &QTimer::timeout, this, &Widget3D::animateCamera);
    setBackgroundRole(QPalette::NoRole);
    setFocusPolicy(Qt::NoFocus);
    // Together with the null paintEngine, this keeps Qt's backing store out of the window, so Qt
    // does not paint over what OpenGL rendered.
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    // Closing only hides the widget; its owner still decides when it is destroyed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The native window is an OpenGL surface with the depth and stencil buffers the viewer
    // needs; set before the window is made, which takes the visual from it.
    setAttribute(Qt::WA_NativeWindow);
    if (QWindow *native = windowHandle()) {
        QSurfaceFormat format;
        format.setDepthBufferSize(24);
        format.setStencilBufferSize(8);
        native->setSurfaceType(QSurface::OpenGLSurface);
        native->setFormat(format);
    }
    tubeObject = new AIS_Shape(TubeShape);
}

Widget3D::~Widget3D()
{
    // The model is a member and outlives this body, so it is detached first and cannot draw into a
    // widget that is being taken down.
    model.setDisplaySink(nullptr);
    // The teardown runs from the dependent objects to what they stand on: the window is unmapped
    // and the view removed while the viewer still exists, then the context, the viewer and last
    // the driver are released. The handles are reference counted, so each reset only gives up this
    // widget's share.
    if (!view.IsNull()) {
        if (!window.IsNull() && window->IsMapped())
            window->Unmap();
        view->Remove();
        view.Nullify();
    }
    context.Nullify();
    viewer.Nullify();
    graphicDriver.Nullify();
}

ZelItemsWidget *Widget3D::flexRemove()
{
    auto *panel = qobject_cast<ZelItemsWidget *>(parentWidget());
    if (panel)
        panel->removeFlexWidget(this);
    return panel;
}

void Widget3D::initializeOCCT_Driver()
{
    // The connection comes first because the driver is built on it. It opens the default X display
    // and throws when there is none, which showEvent catches.
    displayConnection = new Aspect_DisplayConnection();
    graphicDriver = new OpenGl_GraphicDriver(displayConnection, false);
    // With this option off, the driver swaps the buffers itself after a redraw; Qt does no swap
    // for this window.
    graphicDriver->ChangeOptions().buffersNoSwap = false;
}

void Widget3D::initializeOCCT()
{
    if (!driverCreated) {
        driverCreated = true;
        initializeOCCT_Driver();
    }
    viewer = new V3d_Viewer(graphicDriver);
    // The default lights are a directional and an ambient one; setLight later re-aims the
    // directional one and leaves the ambient one alone.
    viewer->SetDefaultLights();
    viewer->SetLightOn();
    view = viewer->CreateView();
    view->Camera()->SetProjectionType(Graphic3d_Camera::Projection_Orthographic);
    window = new Aspect_NeutralWindow();
    // winId() creates the native window if it does not exist yet. The neutral window only wraps
    // that handle and never learns of size changes by itself, so the size is set here and again in
    // resizeEvent.
    window->SetNativeHandles(static_cast<Aspect_Drawable>(winId()), 0, 0);
    window->SetSize(width(), height());
    view->SetWindow(window);
    if (!window->IsMapped())
        window->Map();
    // The new context is empty: shapes built before this point were not displayed, and they appear
    // only when the geometry is created or presented again.
    context = new AIS_InteractiveContext(viewer);

    view->SetBackgroundColor(namedColour(BackgroundColour));
    view->MustBeResized();
    view->TriedronDisplay(Aspect_TOTP_RIGHT_UPPER,
                          static_cast<Quantity_NameOfColor>(TriedronColour), 0.08, V3d_ZBUFFER);
    context->SetDisplayMode(AIS_Shaded, Standard_True);
    view->SetComputedMode(Standard_False);
    view->SetShadingModel(Graphic3d_TypeOfShadingModel_Phong);

    // Two weaker lights on opposite sides of the origin, so that faces turned away from the
    // directional light are not left dark.
    for (const gp_Pnt &at : {gp_Pnt(0, 20, 20), gp_Pnt(-20, -20, -20)}) {
        Handle(V3d_PositionalLight) light = new V3d_PositionalLight(at, namedColour(LightColour));
        light->SetIntensity(0.6);
        viewer->AddLight(light);
        viewer->SetLightOn(light);
    }
    view->Update();
    view->FitAll(FitMargin, Standard_True);
}

// Runs at the end of each rebuild through finishView. Repeating it is harmless, since it sets
// fixed values rather than adjusting the current ones.
void Widget3D::setLight()
{
    if (viewer.IsNull())
        return;
    QVector<Handle(V3d_Light)> spots;
    for (V3d_ListOfLightIterator it = viewer->DefinedLightIterator(); it.More(); it.Next()) {
        const Handle(V3d_Light) &light = it.Value();
        switch (light->Type()) {
        case Graphic3d_TypeOfLightSource_Directional:
            light->SetDirection(gp_Dir(1.0, 1.0, -1.0));
            light->SetIntensity(1.0);
            break;
        case Graphic3d_TypeOfLightSource_Positional:
        case Graphic3d_TypeOfLightSource_Ambient:
            break;
        case Graphic3d_TypeOfLightSource_Spot: {
            const gp_Pnt p = light->Position();
            const gp_Dir d = light->Direction();
            qCDebug(lcTube) << "Spot Light, position: " << p.X() << p.Y() << p.Z()
                            << ", direction: " << d.X() << d.Y() << d.Z();
            spots << light;
            break;
        }
        default:
            qCDebug(lcTube) << "Unknown Light Type";
        }
    }
    // Removed after the walk, which a removal would cut short.
    for (const Handle(V3d_Light) &light : spots)
        viewer->DelLight(light);
}

void Widget3D::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    qCDebug(lcTube) << "Widget3D::showEvent" << width() << height();
    // Both flags are needed: initialized stops a later show from building a second viewer, and
    // viewerFailed stops it from trying again after a failure.
    if (!initialized && !viewerFailed) {
        // The viewer draws into an X11 window; on another platform (offscreen, Wayland) or
        // without a display the view stays empty and the widget keeps working.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            viewerFailed = true;
            qCWarning(lcTube) << "Widget3D: no X11 window on the platform"
                              << QGuiApplication::platformName() << "- the 3D view stays empty";
        } else {
            try {
                initializeOCCT();
                initialized = true;
            } catch (const Standard_Failure &e) {
                viewerFailed = true;
                // The handlers and the geometry code test view and context for null, so clearing
                // these two is what switches drawing off after a partly finished start.
                view.Nullify();
                context.Nullify();
                qCWarning(lcTube).noquote()
                    << "Widget3D: the 3D viewer could not be made:" << e.GetMessageString();
            }
        }
    }
    QWidget::update();
}

void Widget3D::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    qCDebug(lcTube) << "Widget3D::hideEvent";
}

void Widget3D::paintEvent(QPaintEvent *)
{
    if (initialized && !view.IsNull())
        view->Redraw();
}

void Widget3D::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    qCDebug(lcTube) << "Widget3D::resizeEvent" << width() << height();
    if (!initialized || view.IsNull())
        return;
    // The new size must reach the window before MustBeResized, which reads it from there. The
    // closing FitAll replaces the user's zoom and pan whenever the widget changes size.
    window->SetSize(width(), height());
    view->MustBeResized();
    view->Redraw();
    view->FitAll(FitMargin, Standard_True);
}

void Widget3D::mousePressEvent(QMouseEvent *event)
{
    if (!initialized || context.IsNull())
        return;
    const int x = qRound(event->localPos().x());
    const int y = qRound(event->localPos().y());
    pressPosition[0] = x;
    pressPosition[1] = y;
    lastX = x;
    lastY = y;
    if (event->button() == Qt::LeftButton) {
        // SelectDetected acts on what MoveTo has just found under the cursor, so the order
        // matters. The Replace scheme drops the earlier selection, and a click on empty space
        // clears it.
        context->MoveTo(x, y, view, Standard_True);
        context->SelectDetected(AIS_SelectionScheme_Replace);
        // Records the point from which the Rotation calls in mouseMoveEvent measure the turn.
        view->StartRotation(x, y, 0.0);
    }
    event->accept();
}

void Widget3D::mouseMoveEvent(QMouseEvent *event)
{
    if (view.IsNull())
        return;
    const int x = qRound(event->localPos().x());
    const int y = qRound(event->localPos().y());
    // Rotation takes the absolute position and measures from the press, whereas each Pan starts
    // afresh and takes only the step since the last event. Screen y grows downwards and view y
    // upwards, hence the swapped difference: moving from y = 100 to 90 pans by +10. With both
    // buttons held, the left one wins.
    if (event->buttons() & Qt::LeftButton)
        view->Rotation(x, y);
    else if (event->buttons() & Qt::RightButton)
        view->Pan(x - lastX, lastY - y, 1.0, Standard_True);
    // Updated on every move, even while turning, so a pan that follows does not jump by the
    // distance covered before it.
    lastX = x;
    lastY = y;
    event->accept();
}

void Widget3D::wheelEvent(QWheelEvent *event)
{
    if (view.IsNull())
        return;
    const int x = qRound(event->position().x());
    const int y = qRound(event->position().y());
    // Only the sign of the wheel delta counts, so each event zooms by the same step however far
    // the wheel went. The step is passed as an imaginary diagonal drag from (0, 0) to (d, d),
    // about the point given to StartZoomAtPoint.
    const int d = event->angleDelta().y() > 0 ? 10 : -10;
    view->StartZoomAtPoint(x, y);
    view->ZoomAtPoint(0, 0, d, d);
    event->accept();
}

// Computes the end camera from a viewing direction and an up vector, then starts the timer and
// returns at once; the turn itself happens in animateCamera. topUp matters only for V3d_Zpos,
// where true puts +Y at the top and false +X. An orientation without a case gets the view down
// along Z with +Y up.
void Widget3D::animateToOrientation(const Handle(V3d_View) &targetView,
                                    V3d_TypeOfOrientation orientation, bool topUp,
                                    double duration, bool fit)
{
    if (context.IsNull() || targetView.IsNull())
        return;
    Handle(Graphic3d_Camera) start = new Graphic3d_Camera();
    // A copy, because the view's own camera is overwritten during the fit and the animation.
    start->Copy(targetView->Camera());
    Handle(Graphic3d_Camera) end = new Graphic3d_Camera();
    end->Copy(start);

    gp_Dir direction(0.0, 0.0, -1.0);
    gp_Dir up(0.0, 1.0, 0.0);
    switch (orientation) {
    case V3d_Xpos:
        direction = gp_Dir(-1.0, 0.0, 0.0);
        up = gp_Dir(0.0, 0.0, 1.0);
        break;
    case V3d_Zpos:
        up = topUp ? gp_Dir(0.0, 1.0, 0.0) : gp_Dir(1.0, 0.0, 0.0);
        break;
    case V3d_Yneg:
        direction = gp_Dir(0.0, 1.0, 0.0);
        up = gp_Dir(0.0, 0.0, 1.0);
        break;
    case V3d_XposYposZpos:
        direction = gp_Dir(1.0, 1.0, 0.8);
        up = gp_Dir(0.0, 0.0, 1.0);
        break;
    case V3d_XnegYnegZneg:
        // The eye ends on the +X, -Y, +Z side of the centre, looking down at it. gp_Dir
        // normalises, so only the ratio of the three numbers matters.
        direction = gp_Dir(-1.0, 1.0, -0.8);
        up = gp_Dir(0.0, 0.0, 1.0);
        break;
    default:
        break;
    }
    // The centre stays where it is; the eye moves round it at the same distance.
    const double distance = start->Distance();
    // For example, with the centre at the origin and a distance of 100, V3d_Xpos looks along (-1,
    // 0, 0) and the eye goes to (100, 0, 0).
    const gp_Pnt centre = start->Eye().Translated(gp_Vec(start->Direction()) * distance);
    const gp_Pnt eye = centre.Translated(gp_Vec(direction) * -distance);
    end->SetDirection(direction);
    end->SetUp(up);
    end->SetEyeAndCenter(eye, centre);
    if (fit) {
        // A fit made in the old direction does not hold in the new one (a long tube seen end
        // on is a small disc): the view is fitted where the animation ends.
        targetView->Camera()->Copy(end);
        // FitAll works only on a view's current camera, so the end camera is lent to the view,
        // fitted without a redraw, copied back, and the start camera restored. The user sees no
        // jump.
        targetView->FitAll(FitMargin, Standard_False);
        targetView->ZFitAll(1.0);
        end->Copy(targetView->Camera());
        targetView->Camera()->Copy(start);
    }

    // Replaces an animation still running. The start camera was taken from the view as it stands,
    // so the new turn continues from the position reached.
    cameraAnimation = new AIS_AnimationCamera("CamOrient", targetView);
    cameraAnimation->SetCameraStart(start);
    cameraAnimation->SetCameraEnd(end);
    cameraAnimation->SetOwnDuration(duration);
    cameraAnimation->StartTimer(0.0, 1.0, Standard_True, Standard_False);
    animationTimer.start(AnimationPeriodMs);
}

void Widget3D::animateCamera()
{
    // The tick that reaches the end still redraws; the one after it finds the animation stopped
    // and ends the timer. Progress follows elapsed time, not the number of ticks, so slow redraws
    // cost frames but do not lengthen the turn.
    if (cameraAnimation.IsNull() || cameraAnimation->IsStopped()) {
        animationTimer.stop();
        return;
    }
    cameraAnimation->UpdateTimer();
    if (!view.IsNull())
        view->Redraw();
}

// This slot and the next three keep the current zoom. Here X points right and Y up on the screen.
void Widget3D::animateTopXY()
{
    animateToOrientation(view, V3d_Zpos, true, ViewSlotSeconds);
}

// Looks along +Y with Z up, so X points right.
void Widget3D::animateTopXZ()
{
    animateToOrientation(view, V3d_Yneg, true, ViewSlotSeconds);
}

// Looks along -X with Z up, so Y points right.
void Widget3D::animateTopYZ()
{
    animateToOrientation(view, V3d_Xpos, true, ViewSlotSeconds);
}

void Widget3D::animateRightISO()
{
    animateToOrientation(view, V3d_XnegYnegZneg, true, ViewSlotSeconds);
}

// Shared by the slots below, which also fit the scene, unlike the four above.
void Widget3D::animateFitted(V3d_TypeOfOrientation orientation)
{
    animateToOrientation(view, orientation, true, ViewSlotSeconds, true);
}

void Widget3D::animateXY()
{
    animateFitted(V3d_Zpos);
}

void Widget3D::animateXZ()
{
    animateFitted(V3d_Yneg);
}

void Widget3D::animateYZ()
{
    animateFitted(V3d_Xpos);
}

void Widget3D::animateISO()
{
    animateFitted(V3d_XnegYnegZneg);
}
