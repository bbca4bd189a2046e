/*
 * Turns the tube model's shapes into presentations in the widget's 3D view. A rebuild clears the
 * context, shows either the single tube or a compound of nested copies, adds axis lines and the
 * chuck, and ends in finishView, which lights, fits and redraws. Shapes are displayed without a
 * viewer update until then, so a rebuild appears in one step. The model's own drawing comes back
 * through displayShape, and the code also runs without a viewer, when it prepares the objects but
 * displays nothing.
 */
#include <tube/widget3d.h>
#include <tube/tubeshared.h>

#include <core/tubesettings.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>
#include <tube/model/tubemodel.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Line.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <BRep_Builder.hxx>
#include <gp_Ax1.hxx>

#include <algorithm>
#include <cmath>
#include <exception>

namespace
{

constexpr int ModelTubeColour = 467;
constexpr int NestingColour = 301;
constexpr int BlueColour = 22;

// A quarter turn about this axis carries +X onto +Y, which is how a tube built along X is shown
// lying along Y.
const gp_Ax1 &verticalAxis()
{
    static const gp_Ax1 axis(gp_Pnt(0.0, 0.0, 0.0), gp_Dir(0.0, 0.0, 1.0));
    return axis;
}

// A compound without children is not null, so the null test alone would let an empty result
// through as a tube.
bool hasSubShape(const TopoDS_Shape &shape)
{
    return !shape.IsNull() && TopoDS_Iterator(shape).More();
}

} // namespace

void Widget3D::displayShape(const TopoDS_Shape &shape, const TubeDisplayStyle &style)
{
    Handle(AIS_Shape) object = new AIS_Shape(shape);
    object->SetColor(Quantity_Color(style.colour));
    object->SetMaterial(Graphic3d_MaterialAspect(style.material));
    object->SetTransparency(style.transparency);
    object->SetWidth(style.lineWidth);
    object->SetDisplayMode(style.displayMode);
    // Should the model draw several shapes for one chuck, chuckObject keeps the last of them.
    if (drawingChuck)
        chuckObject = object;
    // The context holds its own reference, so the object lives on after this function returns;
    // RemoveAll at the next rebuild lets it go.
    if (!context.IsNull())
        context->Display(object, Standard_False);
}

// The flag tells displayShape, which the model calls back through the sink, that the shape
// arriving belongs to the chuck.
void Widget3D::showChuck(double start, double end, double across)
{
    drawingChuck = true;
    model.showChuck(start, end, across);
    drawingChuck = false;
}

void Widget3D::createGeometry(cad3d_properties_t *root)
{
    // The parse has to come first, as the rebuild reads its sizes from the model and not from the
    // tree.
    model.parseTube(root);
    createGeometry();
}

void Widget3D::createGeometry()
{
    qCDebug(lcTube) << "Widget3D::createGeometry nesting" << nestingMode;
    if (nestingMode)
        createNestingGeometry(&NestingList, true);
    else
        createPartGeometry();
}

// Only replaces the handle; the previous object stays in the context until it is removed, so
// callers clear the context beforehand.
void Widget3D::presentTube(const TopoDS_Shape &shape, int colour)
{
    tubeObject = new AIS_Shape(shape);
    tubeObject->SetColor(Quantity_Color(static_cast<Quantity_NameOfColor>(colour)));
    tubeObject->SetMaterial(
        Graphic3d_MaterialAspect(static_cast<Graphic3d_NameOfMaterial>(SteelMaterial)));
    tubeObject->SetTransparency(0.0);
    tubeObject->SetDisplayMode(AIS_Shaded);
    if (!context.IsNull())
        context->Display(tubeObject, Standard_False);
}

// Last step of a rebuild, called once the shapes are in the context, because the fit measures what
// is displayed.
void Widget3D::finishView()
{
    const int along = cad3d_settings.tube_pipe_orientation;
    // Set before the viewer test, so axisLine matches the current orientation even when nothing
    // can be displayed.
    axisLine.Nullify();
    if (along == 1)
        axisLine = new AIS_Line(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(1, 0, 0)));
    else if (along == 2)
        axisLine = new AIS_Line(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(0, 1, 0)));
    if (!axisLine.IsNull())
        axisLine->SetColor(
            Quantity_Color(static_cast<Quantity_NameOfColor>(along == 1 ? RedColour : GreenColour)));
    if (view.IsNull() || context.IsNull())
        return;
    view->SetLightOn();
    view->SetBackgroundColor(Quantity_Color(static_cast<Quantity_NameOfColor>(BackgroundColour)));
    setLight();
    view->FitAll(FitMargin, Standard_True);
    view->ZFitAll(1.0);
    // Displayed after the fit: the line is unbounded, and the view should be framed by the tube,
    // chuck and axis edges alone.
    if (!axisLine.IsNull())
        context->Display(axisLine, Standard_False);
    view->Redraw();
}

void Widget3D::createPartGeometry()
{
    qCDebug(lcTube) << "Widget3D::createPartGeometry";
    if (workerBuilds) {
        qCDebug(lcTube) << "Widget3D::createPartGeometry: the tube is being built on its worker";
        return;
    }
    showPart(true);
}

void Widget3D::presentBuiltPart()
{
    showPart(false);
}

// The view is cleared before the build, so a build that throws leaves it empty instead of showing
// the previous tube as if it were current.
void Widget3D::showPart(bool build)
{
    try {
        if (!context.IsNull())
            context->RemoveAll(Standard_False);
        if (build)
            model.createTubeShape();
        showPartGeometry();
    } catch (const std::exception &e) {
        qCWarning(lcTube).noquote() << "Error creating geometry:" << e.what();
    } catch (const Standard_Failure &e) {
        qCWarning(lcTube).noquote() << "Error creating geometry:" << e.GetMessageString();
    }
}

void Widget3D::showPartGeometry()
{
    // With no solid there is nothing to measure or fit; the view stays cleared, without axis lines
    // or chuck.
    if (!hasSubShape(TubeShape))
        return;
    // Only the displayed copy is turned; TubeShape itself stays along X for the code that works on
    // it.
    const TopoDS_Shape shown = cad3d_settings.tube_pipe_orientation == 2
                                   ? rotateShape(TubeShape, verticalAxis(), M_PI / 2)
                                   : TubeShape;
    showAxisLines();
    presentTube(shown, ModelTubeColour);
    Bnd_Box box;
    // Measured on the unturned shape, so the length is the X extent in either orientation. A box
    // of 120 by 2 by 3 gives showChuck(0, 120, 3), apart from the small tolerance the box adds.
    BRepBndLib::Add(TubeShape, box);
    double xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
    // Get throws on a void box; the zeros above stand in for it.
    if (!box.IsVoid())
        box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    showChuck(0.0, xmax - xmin, std::max(ymax - ymin, zmax - zmin));
    finishView();
}

void Widget3D::createNestingGeometry(QVector<cad3d_nesting_item_t> *items, bool showContours)
{
    qCDebug(lcTube) << "Widget3D::createNestingGeometry" << (items ? items->size() : 0);
    try {
        if (!context.IsNull())
            context->RemoveAll(Standard_False);
        BRep_Builder builder;
        TopoDS_Compound compound;
        builder.MakeCompound(compound);
        // Without any copies both stay 0, and the chuck is placed at the origin.
        double end = 0.0;
        double across = 0.0;
        const int along = cad3d_settings.tube_pipe_orientation;
        if (items) {
            // qAsConst keeps the loop from detaching, and so copying, a vector that shares its
            // data.
            for (const cad3d_nesting_item_t &item : qAsConst(*items)) {
                KPart3d *part = item.part;
                if (!part)
                    continue;
                for (double p : item.offsets) {
                    // Shifts the part so that its lowest X lands on the start position p: with
                    // minX = 2 and p = 30 the shift is 28.
                    const double offset = p - part->minX;
                    // A local handle, so turning and moving it leaves the part's own solid as it
                    // was for the next copy.
                    TopoDS_Shape solid = part->solid;
                    across = std::max(across, TubeModel3D::acrossX(solid));
                    if (!solid.IsNull()) {
                        if (along == 2)
                            solid = rotateShape(solid, verticalAxis(), M_PI / 2);
                        solid = translateShape(solid, gp_Vec(offset, 0.0, 0.0));
                        builder.Add(compound, solid);
                    }
                    // Contours are separate presentations outside the compound, and they are drawn
                    // even for a part without a solid.
                    if (showContours)
                        showContour(part, offset);
                    end = (part->maxX - part->minX) + cad3d_settings.nesting_distance + offset;
                }
            }
        }
        // All copies go in as one object, so tubeObject stands for the whole nest.
        presentTube(compound, NestingColour);
        showAxisLines();
        showChuck(0.0, end, across);
        finishView();
    } catch (const std::exception &e) {
        qCWarning(lcTube).noquote() << "Error creating geometry:" << e.what();
    } catch (const Standard_Failure &e) {
        qCWarning(lcTube).noquote() << "Error creating geometry:" << e.GetMessageString();
    }
}

// Imported STEP sizes take precedence over the part's own. For example, a section of 2 by 4 gives
// 0.75 * 4 = 3.
double Widget3D::axisLineLength()
{
    KPart3d *part = model.getTubePart();
    const bool imported = StepCfg.IsStep != 0;
    switch (part->tubeType) {
    case 0:
        return 0.75 * (imported ? StepCfg.Diameter : part->diameter);
    case 1:
        return 0.75 * (imported ? std::max(StepCfg.SizeA, StepCfg.SizeB)
                                : std::max(part->width, part->height));
    default:
        return 5.0;
    }
}

void Widget3D::showAxisLines()
{
    const double l = axisLineLength();
    // Written as a negated comparison so that a NaN length is refused too. An edge between
    // coinciding points cannot be built, and asking for it would throw.
    if (!(l >= 0.001))
        return;
    const gp_Pnt origin(0.0, 0.0, 0.0);
    const struct {
        gp_Pnt to;
        int colour;
    } axes[] = {{gp_Pnt(l, 0, 0), RedColour}, {gp_Pnt(0, l, 0), GreenColour},
                {gp_Pnt(0, 0, l), BlueColour}};
    // The edges follow the fixed X, Y and Z directions and do not turn with the tube. They go
    // through displayShape, so they need no viewer test here.
    for (const auto &axis : axes) {
        TubeDisplayStyle style;
        style.colour = static_cast<Quantity_NameOfColor>(axis.colour);
        displayShape(BRepBuilderAPI_MakeEdge(origin, axis.to).Edge(), style);
    }
}
