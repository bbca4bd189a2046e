/*
 * Cuts the two tube ends to their connection angles, and holds the display and boolean steps that
 * the cutouts use too. cutEnd1 and cutEnd2 share cutEnd, which builds either a saddle cylinder or
 * a flat-faced mitre tool lying outside the end, and passes it to cutTool. cutTool replaces the
 * solid only when the boolean operation succeeds, so a failed cut leaves the earlier shape for the
 * next step.
 */
#include <tube/solid/tubemodel3d.h>

#include <core/kmessage.h>
#include <core/tubesettings.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>
#include <tube/solid/tubedisplaysink.h>
#include <tube/solid/tubesizes.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

namespace {

constexpr double degree = M_PI / 180.0;

// The planar face of the closed polygon through `points`, swept by `sweep`.
TopoDS_Shape sweptPolygon(std::initializer_list<gp_Pnt> points, const gp_Vec &sweep)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt &point : points)
        polygon.Add(point);
    polygon.Close();
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_False).Face();
    return BRepPrimAPI_MakePrism(face, sweep, Standard_False, Standard_True).Shape();
}

} // namespace

void TubeModel3D::cutEnd1(TopoDS_Shape &shape)
{
    cutEnd(shape, true);
}

void TubeModel3D::cutEnd2(TopoDS_Shape &shape)
{
    cutEnd(shape, false);
}

// The tube runs along X from 0 to its length, with the left end at 0. The cut type picks the tool:
// nonzero means a saddle, zero a flat mitre. Alpha is the angle between the cut and the tube axis,
// beta turns the cut about that axis.
void TubeModel3D::cutEnd(TopoDS_Shape &shape, bool left)
{
    KPart3d &part = *tubePart;
    const double alpha = left ? part.leftConnectionAngle : part.rightConnectionAngle;
    // Outside 1 to 179 degrees the sine and tangent used below come near zero and the tool would
    // grow without bound. The negated form also catches NaN.
    if (!(alpha >= 1.0 && alpha <= 179.0))
        return;
    const double beta = left ? part.leftRotationAngle : part.rightRotationAngle;
    const double a = alpha * degree;
    const double b = beta * degree;
    const int kind = part.tubeType;
    const double D = part.diameter;
    const double W = part.width;
    const double H = part.height;
    const double Len = part.length;
    const double x0 = left ? 0.0 : Len;
    const double connection = left ? part.leftConnectionDiameter : part.rightConnectionDiameter;
    if (wildTubeSize({D, W, H, Len, connection, beta})) {
        qCWarning(lcTube) << (left ? "cutEnd1::SIZE_OUT_OF_RANGE" : "cutEnd2::SIZE_OUT_OF_RANGE");
        return;
    }

    TopoDS_Shape tool;
    if ((left ? part.leftCutType : part.rightCutType) != 0) {
        // The saddle: a cylinder of the connection diameter through the end point of the axis.
        double &C = left ? part.leftConnectionDiameter : part.rightConnectionDiameter;
        // C is a reference, so the raised value is written back to the part: a connection of 50 on
        // a tube of 60 becomes 60.001 for later readers as well. The saddle is thus a little wider
        // than the tube's diameter.
        if (!(C >= D + 0.001))
            C = D + 0.001;
        double h = 0.0;
        // The length is divided by sin(a) so that a slanting cylinder still passes right through
        // the section. With C = 100, D = 60 and alpha = 30 it is 400; its half of 200 rises 100
        // from the axis, well past the radius of 30.
        if (kind == 0) {
            h = 2.0 * std::max(C, D) / std::sin(a);
        } else if (kind == 1 || (kind >= 3 && kind <= (left ? 6 : 7))) {
            h = 2.0 * std::max({C, W, H}) / std::sin(a);
        } else {
            if (left)
                qCWarning(lcTube) << "Widget3D::cutEnd1()::UNKNOWN_PIPE::" << kind;
            else
                qCWarning(lcTube) << "cut_End2::UNKNOWN_PIPE::" << kind;
            return;
        }
        const gp_Pnt pivot(x0, 0.0, 0.0);
        // The cylinder starts out along X with its middle on the end point, so both rotations
        // leave that middle in place.
        const gp_Ax2 axis(gp_Pnt(x0 - h / 2.0, 0.0, 0.0), gp::DX());
        gp_Trsf turn;
        turn.SetRotation(gp_Ax1(pivot, gp::DX()), b);
        gp_Trsf tilt;
        tilt.SetRotation(gp_Ax1(pivot, gp::DY()), a);
        // The tilt acts first and the turn second; beta therefore swings the tilted cylinder round
        // the tube.
        turn.Multiply(tilt);
        tool = BRepBuilderAPI_Transform(BRepPrimAPI_MakeCylinder(axis, C / 2.0, h).Shape(), turn,
                                        Standard_False)
                   .Shape();
        showTool(tool, left ? 4 : 508, 0.9);
    } else {
        // The short side's set-back; a straight end is left alone.
        const double offs = D / std::tan(a);
        if (std::fabs(offs) < 0.0001)
            return;
        if (kind == 0) {
            // The cut plane touches the section at x0 on the side of u and at back on the opposite
            // side. For the left end with D = 60, alpha = 45 and beta = 0, offs is 60: the corners
            // are (0, 30, 30), (0, 30, -30), (60, -30, -30) and (60, -30, 30).
            const double R = D / 2.0;
            const gp_Vec u(0.0, std::cos(b), std::sin(b));
            const gp_Vec v(0.0, -std::sin(b), std::cos(b));
            const gp_Vec end(x0, 0.0, 0.0);
            const gp_Vec back((left ? offs : Len - offs), 0.0, 0.0);
            const gp_Pnt p0((end + R * (u + v)).XYZ());
            const gp_Pnt p1((end + R * (u - v)).XYZ());
            const gp_Pnt p2((back - R * (u + v)).XYZ());
            const gp_Pnt p3((back - R * (u - v)).XYZ());
            const gp_Vec n = gp_Vec(p0, p1).Crossed(gp_Vec(p0, p2)).Normalized();
            // The normal n points toward -X at either end. The sign of the sweep sends the tool
            // away from the tube, to -X at the left and to +X at the right; with the opposite sign
            // it would take the tube and leave the offcut.
            tool = sweptPolygon({p0, p1, p2, p3}, (left ? 5.0 : -5.0) * R * n);
        } else if (left ? (kind == 1 || kind == 3 || kind == 4 || kind == 6)
                        : (kind >= 1 && kind <= 7)) {
            // The face is ten times the larger section size across, so that it still covers the
            // section after the two rotations.
            const double s = 5.0 * std::max(W, H);
            TopoDS_Shape box = sweptPolygon(
                {gp_Pnt(x0, s, s), gp_Pnt(x0, s, -s), gp_Pnt(x0, -s, -s), gp_Pnt(x0, -s, s)},
                gp_Vec(left ? -Len : Len, 0.0, 0.0));
            // Turned about a corner of the section, which keeps the end's full length.
            const gp_Pnt pivot = left ? gp_Pnt(0.0, W / 2.0, beta < 90.0 ? -H / 2.0 : H / 2.0)
                                      : gp_Pnt(Len, -W / 2.0, beta <= 90.0 ? -H / 2.0 : H / 2.0);
            // Alpha = 90 leaves the box square to the tube and alpha = 60 tilts it by 30 degrees.
            // Both rotation axes pass through the pivot, so that point stays on the cutting face.
            box = rotateShape(box, gp_Ax1(pivot, gp::DY()), (90.0 - alpha) * degree);
            tool = rotateShape(box, gp_Ax1(pivot, gp::DX()), (left ? beta : 180.0 - beta) * degree);
        } else {
            if (left)
                qCWarning(lcTube) << "(UNKNOWN_PIPE)" << kind;
            else
                qCWarning(lcTube) << "ERROR(7)::UNKNOWN_TUBE_TYPE" << kind;
            return;
        }
    }
    cutTool(shape, tool, left ? QStringLiteral("left end") : QStringLiteral("right end"));
}

// Display only: orientation 2 turns the shown copy a quarter about Z, while the tool that cuts
// keeps the model's own axes. Other orientations show nothing.
void TubeModel3D::showTool(const TopoDS_Shape &tool, int colour, double transparency)
{
    const int orientation = cad3d_settings.tube_pipe_orientation;
    if (!showCutouts || !sink || (orientation != 1 && orientation != 2))
        return;
    TubeDisplayStyle style;
    style.colour = static_cast<Quantity_NameOfColor>(colour);
    style.material = static_cast<Graphic3d_NameOfMaterial>(8);
    style.transparency = transparency;
    sink->displayShape(orientation == 1
                           ? tool
                           : rotateShape(tool, gp_Ax1(gp::Origin(), gp::DZ()), M_PI / 2.0),
                       style);
}

// The counter goes up for failed attempts too, but not for a null shape. cutFails, when set, can
// declare a cut failed by its name; the result is then dropped like that of a real failure.
void TubeModel3D::cutTool(TopoDS_Shape &shape, const TopoDS_Shape &tool, const QString &name)
{
    if (shape.IsNull())
        return;
    ++booleanCuts;
    BRepAlgoAPI_Cut cut(shape, tool);
    const bool failed = (cutFails && cutFails(name)) || !cut.IsDone() || cut.HasErrors() ||
                        cut.Shape().IsNull();
    if (!failed) {
        shape = cut.Shape();
        return;
    }
    qCWarning(lcTube).noquote() << "Cut failed:" << name;
    kmessage(QStringLiteral("The tube's %1 could not be cut; the solid is left without it.")
                 .arg(name),
             1);
}
