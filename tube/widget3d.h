#pragma once

#include <tube/model/cad3d_nesting_item_t.h>
#include <tube/solid/tubedisplaysink.h>
#include <tube/solid/tubemodel3d.h>

#include <QTimer>
#include <QWidget>

#include <AIS_AnimationCamera.hxx>
#include <AIS_InteractiveContext.hxx>
#include <AIS_Line.hxx>
#include <AIS_Shape.hxx>
#include <Aspect_DisplayConnection.hxx>
#include <Aspect_NeutralWindow.hxx>
#include <OpenGl_GraphicDriver.hxx>
#include <V3d_TypeOfOrientation.hxx>
#include <V3d_View.hxx>
#include <V3d_Viewer.hxx>

class ZelItemsWidget;

// Widget3D: the 3D view of the tube CAD screen. OpenCASCADE renders into its native window
// (an OpenGL surface); Qt never paints into it. It owns the tube model (TubeModel3D, with the
// tube part the screen edits) and is that model's display sink: whatever the model draws goes
// into the view's interactive context. It shows the tube solid TubeShape or, in nesting mode,
// every nested copy along the stock, with the axis lines, the chuck and the tube axis; the
// mouse turns (left button), pans (right button) and zooms (wheel) the view, and the view
// slots turn the camera to the standard views in a short animation. Until its first show
// there is no viewer: paint, resize, mouse and wheel events do nothing; on a platform without
// X11 windows (offscreen) there never is one. GUI thread.
class Widget3D : public QWidget, public TubeDisplaySink
{
    Q_OBJECT

public:
    explicit Widget3D(QWidget *parent);
    ~Widget3D() override;

    QPaintEngine *paintEngine() const override { return nullptr; }

    KPart3d *getTubePart() { return model.getTubePart(); }
    TubeModel3D &tubeModel() { return model; }
    // STEP mode of the model (StepCfg.IsStep follows; switched on, the imported sizes are
    // cleared once).
    void setSTEP(bool on) { model.setSTEP(on); }
    bool isStep() const { return model.isStep; }
    // Takes the widget out of its panel's freely placed widgets; returns the panel, null when
    // the parent is none.
    ZelItemsWidget *flexRemove();

    // The property tree parsed into the tube model, then createGeometry().
    void createGeometry(cad3d_properties_t *root);
    // The nested parts (with their contours) in nesting mode, else the one part.
    void createGeometry();
    // The tube solid rebuilt and shown: turned along Y for the tube lying along Y, with the
    // axis lines, the chuck beyond its end and the tube axis. A modelling exception is logged
    // ("Error creating geometry:") and ends the rebuild; the widget stays usable.
    void createPartGeometry();
    // The tube solid a worker built (TubeShape) shown as createPartGeometry shows it, the view
    // cleared first.
    void presentBuiltPart();
    // While a worker builds the tube solid: createPartGeometry builds nothing (logged), so no
    // second build runs on the shapes the worker uses. GUI thread.
    bool workerBuilds = false;
    // Every copy of every item at its start positions in one compound, optionally with its
    // contours, the chuck beyond the last copy (at 0 without copies) and the tube axis.
    void createNestingGeometry(QVector<cad3d_nesting_item_t> *items, bool showContours);
    // Three edges from the origin of 0.75 of the section's larger size (round: the diameter;
    // other kinds: 5) along X (colour 407), Z (22) and Y (230); none below 0.001.
    void showAxisLines();
    // The length of those edges for the current part and StepCfg.
    double axisLineLength();

    // The OpenCASCADE driver (once per widget) and the viewer, view, window and context on
    // the widget's native window (at the first show).
    void initializeOCCT_Driver();
    void initializeOCCT();
    // Directional lights point along (1, 1, -1); spot lights are removed.
    virtual void setLight();

    // The camera turned to `orientation` in `duration` seconds about the view's centre; with
    // `fit`, to the camera that fits the whole scene (and its depth) in that orientation.
    void animateToOrientation(const Handle(V3d_View) &targetView,
                              V3d_TypeOfOrientation orientation, bool topUp, double duration,
                              bool fit = false);
    void animateTopXY();
    void animateTopXZ();
    void animateTopYZ();
    void animateRightISO();

    // The tube model's operations, on this widget's model.
    void parseTube(cad3d_properties_t *root) { model.parseTube(root); }
    void createTubeShape() { model.createTubeShape(); }
    void getWires() { model.getWires(); }
    void showContour(KPart3d *part, double offset) { model.showContour(part, offset); }
    void showChuck(double start, double end, double across);
    void openSTEPProject(const QString &path) { model.openSTEPProject(path); }
    void takeSTEPModel(const QString &path, const TubeModel3D::StepModel &read)
    {
        model.takeSTEPModel(path, read);
    }
    static TopoDS_Shape rotateShape(const TopoDS_Shape &shape, const gp_Ax1 &axis, double angle)
    {
        return TubeModel3D::rotateShape(shape, axis, angle);
    }
    static TopoDS_Shape translateShape(const TopoDS_Shape &shape, const gp_Vec &v)
    {
        return TubeModel3D::translateShape(shape, v);
    }
    static TopoDS_Shape scale0Shape(const TopoDS_Shape &shape, double factor)
    {
        return TubeModel3D::scale0Shape(shape, factor);
    }

    // The display sink: `shape` as a presentation in `style`, displayed without a viewer
    // update; nothing before the first show.
    void displayShape(const TopoDS_Shape &shape, const TubeDisplayStyle &style) override;
    using QWidget::update;
    void update() override { QWidget::update(); }

private:
    // Made before the members that refer into it (showCutouts).
    TubeModel3D model;
    // The view cleared, the solid built when `build`, and shown; a modelling exception logged.
    void showPart(bool build);
    // The tube and its chuck shown after a build; throws what the modelling library throws.
    void showPartGeometry();

public:
    Handle(AIS_AnimationCamera) cameraAnimation;
    bool nestingMode = false;
    // The end-cut and cutout tools are shown as they are cut, and no chuck.
    bool &showCutouts;
    Handle(AIS_Shape) tubeObject;
    Handle(AIS_Shape) chuckObject;
    // The tube axis of the last rebuild; null for an orientation other than 1 and 2.
    Handle(AIS_Line) axisLine;
    QTimer animationTimer;
    double pressPosition[2] = {0.0, 0.0};
    bool initialized = false;
    Handle(V3d_Viewer) viewer;
    Handle(V3d_View) view;
    Handle(AIS_InteractiveContext) context;
    Handle(Aspect_NeutralWindow) window;
    int lastX = 0;
    int lastY = 0;
    Handle(OpenGl_GraphicDriver) graphicDriver;
    Handle(Aspect_DisplayConnection) displayConnection;
    bool driverCreated = false;

public slots:
    void animateCamera();
    void animateXY();
    void animateXZ();
    void animateYZ();
    void animateISO();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The tube object of `shape` in `colour`, steel, opaque, shaded, displayed.
    void presentTube(const TopoDS_Shape &shape, int colour);
    // Lights on, the background, setLight, fit all and fit depth, the tube axis, a redraw.
    void finishView();
    void animateFitted(V3d_TypeOfOrientation orientation);

    // While showChuck runs, the presentation made is the chuck's.
    bool drawingChuck = false;
    // No viewer can be made here (no X11 window or display): not tried again.
    bool viewerFailed = false;
};
