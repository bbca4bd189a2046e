/*
 * Aligns an imported solid with the X axis and measures its faces and edges. There are two
 * independent ways to the axis: AlignPipeToXAxis takes it from the inertia of the volume,
 * findPrincipalAxis1 from the summed lengths of cylinder faces and straight edges. Both turn the
 * shape about the origin through transformed() and return the result, leaving the argument as it
 * was. Nothing is kept between calls.
 */
#include <tube/solid/principalaxis.h>

#include <tube/model/tubelogging.h>
#include <tube/solid/direction_array_t.h>
#include <tube/solid/face_item_t.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Curve.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Dir.hxx>
#include <gp_Quaternion.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Two directions within this angle (radians) are one.
constexpr double sameDirection = 1e-6;

// gp_Dir normalises its input and throws on a zero vector, so a candidate must hold a real
// direction.
gp_Dir directionOf(const direction_array_t &item)
{
    return gp_Dir(item.dir[0], item.dir[1], item.dir[2]);
}

direction_array_t candidate(const gp_Dir &dir, double weight)
{
    direction_array_t item;
    item.dir[0] = dir.X();
    item.dir[1] = dir.Y();
    item.dir[2] = dir.Z();
    item.weight = weight;
    return item;
}

} // namespace

TopoDS_Shape transformed(const TopoDS_Shape &shape, const gp_Trsf &move)
{
    if (shape.IsNull())
        return shape;
    return BRepBuilderAPI_Transform(shape, move, Standard_False).Shape();
}

Bnd_Box shapeBox(const TopoDS_Shape &shape)
{
    Bnd_Box box;
    if (!shape.IsNull())
        BRepBndLib::Add(shape, box, Standard_True);
    // Must follow Add, which enlarges the gap by the shape's tolerances.
    box.SetGap(0.0);
    return box;
}

gp_Ax1 FindPrincipalAxis(const TopoDS_Shape &shape)
{
    GProp_GProps props;
    // The three flags let open shells count too, count shared faces each time they occur, and
    // integrate over the exact surfaces instead of a triangulation.
    BRepGProp::VolumeProperties(shape, props, Standard_False, Standard_False, Standard_False);
    const GProp_PrincipalProps principal = props.PrincipalProperties();
    double i1 = 0.0;
    double i2 = 0.0;
    double i3 = 0.0;
    principal.Moments(i1, i2, i3);
    // A long tube has its least inertia about its length. Moments of 5, 5 and 1 choose the third
    // axis; 2, 3 and 2 keep the first, because the third must be strictly smaller.
    gp_Vec axis = i1 <= i2 ? principal.FirstAxisOfInertia() : principal.SecondAxisOfInertia();
    if (i3 < std::min(i1, i2))
        axis = principal.ThirdAxisOfInertia();
    return gp_Ax1(props.CentreOfMass(), gp_Dir(axis));
}

gp_Dir findPrincipalDir(const TopoDS_Shape &shape)
{
    QVector<direction_array_t> candidates;
    for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face &face = TopoDS::Face(faces.Current());
        const BRepAdaptor_Surface surface(face, Standard_True);
        if (surface.GetType() == GeomAbs_Cylinder)
            candidates.append(candidate(surface.Cylinder().Axis().Direction(),
                                        getCylinderFaceLength(face)));
    }
    for (TopExp_Explorer edges(shape, TopAbs_EDGE); edges.More(); edges.Next()) {
        const TopoDS_Edge &edge = TopoDS::Edge(edges.Current());
        double first = 0.0;
        double last = 0.0;
        // This overload returns the curve with the edge's location applied; a degenerated edge has
        // no 3D curve and is skipped.
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
        if (curve.IsNull())
            continue;
        const GeomAdaptor_Curve adaptor(curve);
        if (adaptor.GetType() != GeomAbs_Line)
            continue;
        GProp_GProps props;
        BRepGProp::LinearProperties(edge, props);
        // The mass of linear properties is the edge's length.
        candidates.append(candidate(adaptor.Line().Direction(), props.Mass()));
    }

    QVector<direction_array_t> groups;
    // Walking backwards lets the edges open groups before the cylinder faces do. A group keeps the
    // direction of its first member; later members add only weight.
    for (int i = candidates.size() - 1; i >= 0; --i) {
        const direction_array_t &item = candidates.at(i);
        const gp_Dir dir = directionOf(item);
        bool joined = false;
        for (direction_array_t &group : groups) {
            // The angle runs from 0 to pi, so a line drawn backwards forms its own group: lengths
            // of 600 along +X and 600 along -X stay two groups of 600, and 700 along Y beats both.
            if (directionOf(group).Angle(dir) <= sameDirection) {
                group.weight += item.weight;
                joined = true;
                break;
            }
        }
        if (!joined)
            groups.append(item);
    }
    if (groups.isEmpty())
        return gp::DX();
    int best = 0;
    for (int i = 1; i < groups.size(); ++i) {
        if (groups.at(i).weight > groups.at(best).weight)
            best = i;
    }
    qCDebug(lcTube) << "findPrincipalDir::" << groups.size() << "groups, weight"
                    << groups.at(best).weight;
    return directionOf(groups.at(best));
}

TopoDS_Shape findPrincipalAxis1(const TopoDS_Shape &shape)
{
    const gp_Dir from = findPrincipalDir(shape);
    const gp_Dir to = gp::DX();
    if (from.Angle(to) <= sameDirection) {
        qCDebug(lcTube) << "fromDir.IsEqual(toDir, 1.e-6)";
        return shape;
    }
    gp_Quaternion rotation;
    // For opposite vectors the quaternion picks a perpendicular axis itself, so a direction of -X
    // needs no separate case here.
    rotation.SetRotation(gp_Vec(from), gp_Vec(to));
    gp_Trsf trsf;
    trsf.SetRotation(rotation);
    return transformed(shape, trsf);
}

TopoDS_Shape AlignPipeToXAxis(const TopoDS_Shape &shape)
{
    const gp_Dir principal = FindPrincipalAxis(shape).Direction();
    // The order of the product sets the sense of the turn: for a principal axis of +Y it gives -Z,
    // and a quarter turn about -Z takes +Y to +X.
    const gp_Vec cross = gp_Vec(principal).Crossed(gp_Vec(gp::DX()));
    const double angle = principal.Angle(gp::DX());
    gp_Trsf trsf;
    // A product this short gives no usable axis, and gp_Dir would throw on a zero one. The angle
    // is then close to 0 or pi, and any axis perpendicular to X will do.
    if (cross.Magnitude() < 1e-9) {
        qCDebug(lcTube) << "Already aligned (parallel)" << angle;
        trsf.SetRotation(gp_Ax1(gp::Origin(), gp::DY()), angle);
    } else {
        trsf.SetRotation(gp_Ax1(gp::Origin(), gp_Dir(cross)), angle);
    }
    return transformed(shape, trsf);
}

double getCylinderFaceLength(const TopoDS_Face &face)
{
    // Standard_True limits the parameters to the face's own bounds; the bare cylinder is endless
    // in V, which measures distance along the axis.
    const BRepAdaptor_Surface surface(face, Standard_True);
    if (surface.GetType() != GeomAbs_Cylinder)
        return 0.0;
    return std::abs(surface.LastVParameter() - surface.FirstVParameter());
}

bool HasNonZeroLength(const TopoDS_Edge &edge, double tolerance)
{
    if (edge.IsNull())
        return false;
    GProp_GProps props;
    BRepGProp::LinearProperties(edge, props);
    return props.Mass() > tolerance;
}

bool isShapeEmpty(const TopoDS_Shape &shape)
{
    // The null test must come first, so that no iterator is made over a null shape.
    return shape.IsNull() || !TopoDS_Iterator(shape).More();
}

// The surface must be a plane, since Plane() throws for other types. The tolerance is the sine of
// the angle between plane and axis: 0.01 allows about 0.57 degrees.
bool isSurfaceParallelX(const BRepAdaptor_Surface &surface, double tolerance)
{
    return std::abs(surface.Plane().Axis().Direction().Dot(gp::DX())) <= tolerance;
}

bool isSurfaceParallelY(const BRepAdaptor_Surface &surface, double tolerance)
{
    return std::abs(surface.Plane().Axis().Direction().Dot(gp::DY())) <= tolerance;
}

bool isSurfaceParallelZ(const BRepAdaptor_Surface &surface, double tolerance)
{
    return std::abs(surface.Plane().Axis().Direction().Dot(gp::DZ())) <= tolerance;
}

// The caller must set min and max beforehand, as they are only ever widened.
void sortFaces(QVector<face_item_t> &faces, double &min, double &max)
{
    for (int i = 0; i + 1 < faces.size(); ++i) {
        for (int j = i + 1; j < faces.size(); ++j) {
            // Equal areas can change places: areas 2a, 2b, 1 become 1, 2b, 2a. A stable sort would
            // give another order.
            if (faces.at(j).area < faces.at(i).area)
                std::swap(faces[i], faces[j]);
        }
    }
    for (const face_item_t &item : faces) {
        if (item.position < min)
            min = item.position;
        if (item.position > max)
            max = item.position;
    }
}
