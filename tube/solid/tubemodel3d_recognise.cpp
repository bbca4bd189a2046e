/*
 * Finds out which kind of profile a solid is and measures its section, writing to StepCfg,
 * StepSection and the part's tubeType. recogniseProfile starts with detectShape, which judges the
 * cylinders and flat faces and moves the solid into a standard position. makeProjection then
 * flattens the moved solid along X into one outline, and parseProjection probes that outline when
 * the faces did not settle the kind. The order matters: applySectionThickness and parseProjection
 * read the outline that makeProjection leaves, and all of them rely on the tube axis being X.
 */
#include <tube/solid/tubemodel3d.h>

#include <cam/kcontour.h>
#include <cam/klead.h>
#include <core/tubesettings.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>
#include <tube/solid/face_item_t.h>
#include <tube/solid/principalaxis.h>
#include <tube/solid/stepmodel.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepGProp.hxx>
#include <BRepProj_Projection.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <ShapeAnalysis.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Two cylinder radii closer than this are one.
constexpr double sameRadius = 1e-4;
// A cylinder location this near the axis counts as centred, and as on the first one's axis.
constexpr double onAxis = 0.004;
// The probes of the section outline stand this far inside its box.
constexpr double probeInset = 0.05;

// Replaces s by its turned copy; the positive sense carries +Y to +Z and +Z to -Y, which the
// choice of angles in detectShape depends on.
void turnAboutX(TopoDS_Shape &s, double angle)
{
    s = TubeModel3D::rotateShape(s, gp_Ax1(gp::Origin(), gp::DX()), angle);
}

// Either sense counts, as the direction of a cylinder's axis says nothing about the tube: the
// angle may be near 0 or near pi.
bool parallelToX(const gp_Dir &dir)
{
    const double angle = dir.Angle(gp::DX());
    return angle <= 1e-12 || M_PI - angle <= 1e-12;
}

double areaOf(const TopoDS_Face &face)
{
    // For surface properties the mass is the area.
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    return props.Mass();
}

// Area i (0 the largest) of a list sorted ascending; 0 past its start.
double largestArea(const QVector<face_item_t> &faces, int i)
{
    const int at = faces.size() - 1 - i;
    return at >= 0 ? faces.at(at).area : 0.0;
}

// The position of the largest face, and of the second largest (the largest's for one face).
std::pair<double, double> twoLargestPositions(const QVector<face_item_t> &faces)
{
    // The list must not be empty and must be sorted by area, ascending; detectShape sees to both
    // before it calls.
    const double p1 = faces.last().position;
    const double p2 = faces.size() > 1 ? faces.at(faces.size() - 2).position : p1;
    return {p1, p2};
}

// Clears the section thicknesses and outline of a kind the faces settled.
void clearSection()
{
    StepCfg.FlangeThickness = 0.0;
    StepCfg.Thickness = 0.0;
    StepCfg.WebThickness = 0.0;
    StepCfg.ArcRadius = 0.0;
    StepCfg.CornerRadius = 0.0;
    StepSection.SectionContour.reset();
}

void setSection(double width, double height)
{
    // SizeA and SizeB repeat the section's width and height, and setting them together here keeps
    // the pairs equal.
    StepCfg.SectionWidth = StepCfg.SizeA = width;
    StepCfg.SectionHeight = StepCfg.SizeB = height;
}

// The cylinders along X of `s`: their list and how many of them lie on the axis.
int collectXCylinders(const TopoDS_Shape &s, QVector<gp_Cylinder> &cylinders)
{
    int centred = 0;
    for (TopExp_Explorer faces(s, TopAbs_FACE); faces.More(); faces.Next()) {
        const BRepAdaptor_Surface surface(TopoDS::Face(faces.Current()), Standard_True);
        if (surface.GetType() != GeomAbs_Cylinder)
            continue;
        const gp_Cylinder cylinder = surface.Cylinder();
        if (!parallelToX(cylinder.Axis().Direction()))
            continue;
        const gp_Pnt at = cylinder.Location();
        if (std::abs(at.Y()) < onAxis && std::abs(at.Z()) < onAxis)
            ++centred;
        cylinders.append(cylinder);
    }
    return centred;
}

// The open piece of the outline that one projected edge gives: (Y, Z) of its first point, four
// inner points of a curve and its last point unless the edge closes on itself.
std::unique_ptr<KContour> edgePiece(const TopoDS_Edge &edge)
{
    // The outline's x is the model's Y and its y the model's Z; later uses of xmax or ymax on the
    // section have to be read that way.
    auto piece = std::make_unique<KContour>(false);
    const BRepAdaptor_Curve curve(edge);
    const double first = curve.FirstParameter();
    const double last = curve.LastParameter();
    const gp_Pnt start = curve.Value(first);
    piece->appendVertex({start.Y(), start.Z(), 0.0});
    if (curve.GetType() != GeomAbs_Line) {
        // Five equal steps of the curve parameter: a quarter circle from 0 to 90 degrees gets
        // inner points at 18, 36, 54 and 72. A straight edge needs its two ends and nothing more.
        const double step = (last - first) / 5.0;
        for (int k = 1; first + k * step < last; ++k) {
            const gp_Pnt p = curve.Value(first + k * step);
            piece->appendVertex({p.Y(), p.Z(), 0.0});
        }
    }
    const gp_Pnt end = curve.Value(last);
    // A full circle ends where it began, and repeating that point would add a segment of no
    // length.
    if (end.Distance(start) > 1e-9)
        piece->appendVertex({end.Y(), end.Z(), 0.0});
    return piece;
}

// The square of the plane X = 0 the section is projected on.
const TopoDS_Face &projectionFace()
{
    // Built on first use and then shared. It reaches 1000 to either side of the axis, so the
    // section has to lie within that distance to be projected whole.
    static const TopoDS_Face face =
        BRepBuilderAPI_MakeFace(gp_Pln(gp::Origin(), gp::DX()), -1000.0, 1000.0, -1000.0, 1000.0)
            .Face();
    return face;
}

} // namespace

// Shape 100 asks for detection; another value is taken as the kind and only the outline is made.
// The parameter s may come back moved and turned, so the caller has to go on with it rather than
// with its own earlier copy.
void TubeModel3D::recogniseProfile(TopoDS_Shape &s)
{
    if (StepCfg.Shape == 100) {
        qCDebug(lcTube) << "SHAPE==DETECT";
        // True means that the faces settled the kind. After false the kind may be open or
        // provisional, and the probes of the outline have the last word.
        if (detectShape(s)) {
            makeProjection(s);
        } else {
            qCDebug(lcTube) << "PROJECTION==DETECT";
            makeProjection(s);
            parseProjection();
        }
    } else {
        makeProjection(s);
        tubePart->tubeType = StepCfg.Shape;
    }
    // parseProjection may have run this already. A second run gives the same numbers, because no
    // case reads a value that it writes.
    applySectionThickness();
}

// Derives the wall thicknesses from c, the distance of the outline from the origin, which is the
// middle of the centred section. Without an outline nothing changes, and kinds other than 3, 4 and
// 6 keep their values.
void TubeModel3D::applySectionThickness()
{
    KContour *section = StepSection.SectionContour.get();
    if (!section)
        return;
    const double c = section->distance2point(0.0, 0.0);
    switch (StepCfg.Shape) {
    case 4:
        tubePart->tubeType = 4;
        StepCfg.WebThickness = 0.0;
        // In an angle of 100 x 100 x 10 the inner face of a leg is the nearest part of the
        // outline, at c = 40, so the thickness is 100 / 2 - 40 = 10.
        StepCfg.FlangeThickness = StepCfg.Thickness = StepCfg.SectionHeight / 2.0 - c;
        break;
    case 6:
        tubePart->tubeType = 6;
        // The web fillet touches the flange's inner face at its centre plus its radius, and what
        // remains up to xmax is the flange: 100 - 70 - 18 = 12.
        StepCfg.FlangeThickness = StepCfg.Thickness =
            section->xmax - StepCfg.ArcCentreY - StepCfg.ArcRadius;
        // The origin lies inside the web, so c is half the web's thickness.
        StepCfg.WebThickness = 2.0 * c;
        StepCfg.CornerRadius = StepCfg.ArcRadius;
        break;
    case 3:
        tubePart->tubeType = 3;
        // The web is on top and its inner face is nearest: a channel 50 high with c = 19 has a
        // thickness of 25 - 19 = 6.
        StepCfg.WebThickness = StepCfg.FlangeThickness = StepCfg.Thickness =
            StepCfg.SectionHeight / 2.0 - c;
        break;
    default:
        break;
    }
}

// Works in three stages: coaxial cylinders mean a round tube, flat faces of like area in both
// directions a rectangular one, and the positions of the largest faces tell an angle from a
// channel. On the way it moves s to the origin and turns it into the position that the probes of
// parseProjection expect. Returns true for round and rectangular tubes; the open profiles return
// false, so that the outline confirms or replaces the kind.
bool TubeModel3D::detectShape(TopoDS_Shape &s)
{
    double xmin, ymin, zmin, xmax, ymax, zmax;
    shapeBox(s).Get(xmin, ymin, zmin, xmax, ymax, zmax);
    double cy = (ymin + ymax) / 2.0;
    double cz = (zmin + zmax) / 2.0;
    qCDebug(lcTube) << "detectShape::box" << xmin << ymin << zmin << xmax << ymax << zmax;
    double x0 = xmin;
    // A solid already in place is not moved. The start may be 0.001 off, while the centre has to
    // lie almost exactly on the axis, since the cylinders are compared with it next.
    if (std::abs(xmin) > 0.001 || std::abs(cy) > 1e-9 || std::abs(cz) > 1e-9) {
        s = translateShape(s, gp_Vec(-xmin, -cy, -cz));
        x0 = 0.0;
    }

    QVector<gp_Cylinder> cylinders;
    QVector<face_item_t> yFaces;
    QVector<face_item_t> zFaces;
    double r1 = 0.0;
    double r2 = 0.0;
    int centred = 0;
    // From here on these no longer hold the box of the solid: they are gathered anew from the ends
    // of the circular edges on cylinders along X. Rounded corners end on the flat outer faces, so
    // their ends give the section's outer size.
    ymin = zmin = 1e20;
    ymax = zmax = -1e20;
    for (TopExp_Explorer faces(s, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Face &face = TopoDS::Face(faces.Current());
        const BRepAdaptor_Surface surface(face, Standard_True);
        if (surface.GetType() == GeomAbs_Cylinder) {
            const gp_Cylinder cylinder = surface.Cylinder();
            const double r = cylinder.Radius();
            // Keeps the two largest radii that differ by more than sameRadius. Radii of 27, 30 and
            // 30 give r1 = 30 and r2 = 27: the second 30 is neither larger than r1 nor clearly
            // smaller.
            if (r > r1 + sameRadius) {
                r2 = r1;
                r1 = r;
            } else if (r > r2 + sameRadius && r < r1 - sameRadius) {
                r2 = r;
            }
            if (!parallelToX(cylinder.Axis().Direction()))
                continue;
            const gp_Pnt at = cylinder.Location();
            if (std::abs(at.Y()) < onAxis && std::abs(at.Z()) < onAxis)
                ++centred;
            cylinders.append(cylinder);
            for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next()) {
                const BRepAdaptor_Curve curve(TopoDS::Edge(edges.Current()), face);
                if (curve.GetType() != GeomAbs_Circle)
                    continue;
                for (const gp_Pnt &p :
                     {curve.Value(curve.FirstParameter()), curve.Value(curve.LastParameter())}) {
                    ymin = std::min(ymin, p.Y());
                    ymax = std::max(ymax, p.Y());
                    zmin = std::min(zmin, p.Z());
                    zmax = std::max(zmax, p.Z());
                }
            }
        } else if (surface.GetType() == GeomAbs_Plane && isSurfaceParallelX(surface, 1e-12)) {
            // A plane parallel to both X and Y has its normal along Z, so it goes to zFaces with
            // its Z as position, and the other way round. Faces square to X, the straight ends,
            // have already been left out; slanting ones are just logged.
            const gp_Pnt at = surface.Plane().Location();
            if (isSurfaceParallelY(surface, 1e-12))
                zFaces.append({face, at.Z(), areaOf(face)});
            else if (isSurfaceParallelZ(surface, 1e-12))
                yFaces.append({face, at.Y(), areaOf(face)});
            else
                qCDebug(lcTube) << "OTHER==PARALLEL==PLANE??";
        }
    }
    qCDebug(lcTube) << "detectShape::radii" << r1 << r2 << "cylinders" << cylinders.size()
                    << "centred" << centred << "Y faces" << yFaces.size() << "Z faces"
                    << zFaces.size();

    bool coaxial = false;
    // One cylinder alone cannot show a wall, so at least two are needed. The corner roundings of a
    // rectangular tube have different axes and fail the comparison with the first one.
    if (cylinders.size() >= 2) {
        coaxial = true;
        const gp_Pnt first = cylinders.first().Location();
        for (int i = 1; i < cylinders.size(); ++i) {
            const gp_Pnt at = cylinders.at(i).Location();
            if (std::abs(at.Y() - first.Y()) > onAxis || std::abs(at.Z() - first.Z()) > onAxis) {
                coaxial = false;
                break;
            }
        }
    }
    if (coaxial) {
        // The axis is taken from a cylinder of the largest radius, the outer wall, rather than
        // from whichever face came first.
        gp_Pnt axis = cylinders.first().Location();
        for (const gp_Cylinder &cylinder : cylinders) {
            if (std::abs(cylinder.Radius() - r1) <= sameRadius) {
                axis = cylinder.Location();
                break;
            }
        }
        if (std::abs(axis.Y()) > sameRadius || std::abs(axis.Z()) > sameRadius) {
            qCDebug(lcTube) << "detectShape::onto the axis" << axis.X() << axis.Y() << axis.Z();
            s = translateShape(s, gp_Vec(-axis.X(), -axis.Y(), -axis.Z()));
            // The stored cylinders still have their places from before the move, so both the list
            // and the count of centred ones are taken again.
            cylinders.clear();
            centred = collectXCylinders(s, cylinders);
        }
    }
    // Two different radii on one axis are the outer and the inner wall. A solid bar has one
    // radius, so r2 stays 0 and it goes on to the tests below.
    if (centred > 1 && r2 > sameRadius && r1 > sameRadius && coaxial) {
        qCDebug(lcTube) << "detectShape::ROUND" << r1 << r2;
        tubePart->tubeType = 0;
        StepCfg.Shape = 0;
        clearSection();
        StepCfg.ArcRadius = r1;
        StepCfg.SectionWidth = StepCfg.SectionHeight = StepCfg.SizeA = StepCfg.SizeB = 2.0 * r1;
        return true;
    }

    sortFaces(zFaces, zmin, zmax);
    sortFaces(yFaces, ymin, ymax);
    // Without flat faces in both directions there is nothing to compare. The return also protects
    // the position lookups further down, which need a nonempty list.
    if (yFaces.isEmpty() || zFaces.isEmpty())
        return false;
    const double ay1 = largestArea(yFaces, 0);
    const double ay3 = largestArea(yFaces, 2);
    const double ay4 = largestArea(yFaces, 3);
    const double az1 = largestArea(zFaces, 0);
    const double az3 = largestArea(zFaces, 2);
    const double az4 = largestArea(zFaces, 3);

    cy = (ymin + ymax) / 2.0;
    cz = (zmin + zmax) / 2.0;
    // The middle of the gathered extents may differ from that of the first box. The solid, the
    // face positions and the limits all shift by the same amounts, or the signs tested below would
    // not fit the solid.
    s = translateShape(s, gp_Vec(-x0, -cy, -cz));
    for (face_item_t &item : yFaces)
        item.position -= cy;
    for (face_item_t &item : zFaces)
        item.position -= cz;
    ymin -= cy;
    ymax -= cy;
    zmin -= cz;
    zmax -= cz;
    double w = ymax - ymin;
    double h = zmax - zmin;
    qCDebug(lcTube) << "detectShape::areas Y" << ay1 << ay3 << ay4 << "Z" << az1 << az3 << az4
                    << "section" << w << "x" << h;

    // The faces run the same length, so their areas compare like their widths. A rectangular tube
    // of 100 x 60 x 5 with sharp corners has 100, 100, 90, 90 and 60, 60, 50, 50: the fourth is
    // more than half the first in both directions. An angle of 100 x 100 x 10 has 100, 90 and 10
    // both ways, so neither part of this test holds and it goes on below.
    if (az1 < 2.0 * az3 || ay1 < 2.0 * ay3) {
        // A channel of 100 x 50 x 6 gives 50, 50, 44, 44 in one direction but 100, 88, 6, 6 in the
        // other. It enters through the first test and leaves here, with its kind left to
        // parseProjection.
        if (!(az1 < 2.0 * az4 && ay1 < 2.0 * ay4))
            return false;
        qCDebug(lcTube) << "detectShape::RECTANGULAR";
        tubePart->tubeType = 1;
        StepCfg.Shape = 1;
        // The width is to be the larger side: 40 x 80 is turned a quarter and becomes 80 x 40.
        // Turning the solid and swapping the sizes have to go together.
        if (h > w) {
            turnAboutX(s, M_PI / 2.0);
            std::swap(w, h);
        }
        clearSection();
        setSection(w, h);
        return true;
    }

    const auto [p1, p2] = twoLargestPositions(yFaces);
    const auto [q1, q2] = twoLargestPositions(zFaces);
    qCDebug(lcTube) << "detectShape::positions Y" << p1 << p2 << "Z" << q1 << q2;
    // In an angle the outer and inner face of a leg lie on the same side of the centre, so both
    // products are positive: 50 and 40 give 2000. In a channel the two legs lie opposite each
    // other and one product is negative.
    if (p1 * p2 > 0.0 && q1 * q2 > 0.0) {
        // The turns bring the legs to -Y and +Z, the place where parseProjection looks for them.
        // That is also the one combination of signs without a branch, as it needs no turn.
        if (p1 > 0.0 && q1 > 0.0) {
            turnAboutX(s, M_PI / 2.0);
            std::swap(w, h);
        } else if (p1 > 0.0 && q1 < 0.0) {
            turnAboutX(s, M_PI);
        } else if (p1 < 0.0 && q1 < 0.0) {
            turnAboutX(s, -M_PI / 2.0);
            std::swap(w, h);
        }
        qCDebug(lcTube) << "detectShape::ANGLE" << w << "x" << h;
        tubePart->tubeType = 4;
        StepCfg.Shape = 4;
        clearSection();
        setSection(w, h);
        return false;
    }

    // Provisional: a symmetrical H section can come this way too, and parseProjection replaces 3
    // by 6 when it finds material at the centre.
    tubePart->tubeType = 3;
    StepCfg.Shape = 3;
    // Opposite positions that cancel out mark the direction of the two legs, and the sign of the
    // other direction tells where the web is. Whichever way it lay, the turns bring the web to +Z.
    if (std::abs(p1 + p2) < 1e-4) {
        if (q1 < 0.0)
            turnAboutX(s, M_PI);
    } else if (std::abs(q1 + q2) < 1e-4) {
        turnAboutX(s, p1 < 0.0 ? -M_PI / 2.0 : M_PI / 2.0);
        std::swap(w, h);
    } else {
        qCDebug(lcTube) << "ERROR==UNDETECTED==ANGLE//CHANNEL Y::" << p1 << p2 << " Z::" << q1
                        << q2;
        return false;
    }
    qCDebug(lcTube) << "detectShape::CHANNEL" << w << "x" << h;
    StepCfg.ArcRadius = 0.0;
    StepCfg.CornerRadius = 0.0;
    StepSection.SectionContour.reset();
    setSection(w, h);
    return false;
}

// Projects the outer wire of each face along X and fuses the closed results into one region, whose
// first wire becomes the section's outline. Because inner wires are ignored, a hollow tube gives a
// filled region and the outline is the outside of the profile. The section sizes and the arc
// values in StepCfg are then measured on it.
void TubeModel3D::makeProjection(const TopoDS_Shape &s)
{
    StepSection.ProjectedWires.clear();
    TopoDS_Shape region;
    for (TopExp_Explorer faces(s, TopAbs_FACE); faces.More(); faces.Next()) {
        const TopoDS_Wire outer = ShapeAnalysis::OuterWire(TopoDS::Face(faces.Current()));
        if (outer.IsNull())
            continue;
        BRepProj_Projection projection(outer, projectionFace(), gp::DX());
        if (!projection.IsDone())
            continue;
        projection.Init();
        if (!projection.More())
            continue;
        const TopoDS_Wire wire = projection.Current();
        StepSection.ProjectedWires.append(wire);
        // A face running along the tube is seen edge-on and has no area in the projection; wires
        // that do not close or span no face add nothing to the region.
        if (!wire.Closed())
            continue;
        BRepBuilderAPI_MakeFace made(wire, Standard_False);
        if (!made.IsDone())
            continue;
        if (region.IsNull()) {
            region = made.Face();
            continue;
        }
        BRepAlgoAPI_Fuse fuse;
        TopTools_ListOfShape arguments;
        arguments.Append(region);
        TopTools_ListOfShape tools;
        tools.Append(made.Face());
        fuse.SetArguments(arguments);
        fuse.SetTools(tools);
        fuse.SetRunParallel(Standard_True);
        // The small tolerance lets edges that miss each other by rounding count as shared.
        fuse.SetFuzzyValue(1e-6);
        fuse.Build();
        if (fuse.IsDone()) {
            // Joins the pieces of a side that the fusion split up, so that the outline has one
            // edge where the section has one line or arc. If a fusion fails, the region stays as
            // it was before that face.
            fuse.SimplifyResult(Standard_True, Standard_True, 1e-12);
            region = fuse.Shape();
        }
    }
    StepSection.Projection = region;

    TopExp_Explorer wires(region, TopAbs_WIRE);
    if (region.IsNull() || !wires.More()) {
        qCDebug(lcTube) << "PROJECTION==ERROR";
        return;
    }
    const TopoDS_Shape first = wires.Current();
    StepSection.SectionContour.reset();
    // Cleared so that values set by detectShape or an earlier profile cannot pass for measured
    // ones; the sizes come back from the outline's extent at the end.
    StepCfg.CornerRadius = 0.0;
    StepCfg.WebThickness = 0.0;
    StepCfg.SectionWidth = 0.0;
    StepCfg.SectionHeight = 0.0;
    StepCfg.ArcRadius = 0.0;

    QVector<TopoDS_Edge> edges;
    for (TopExp_Explorer e(first, TopAbs_EDGE); e.More(); e.Next())
        edges.append(TopoDS::Edge(e.Current()));
    StepSection.SectionContour = chainSectionEdges(edges);
    KContour *section = StepSection.SectionContour.get();
    if (!section)
        return;

    // The centre and the radius come from one arc: of the arcs centred on the positive side, the
    // one nearest the middle (an H beam's web fillet, not the smaller rounding of a flange tip,
    // whose radius with the fillet's centre would make the flange too thick); without such an
    // arc the radius is the last arc's (a round tube's outline).
    bool centred = false;
    for (const TopoDS_Edge &edge : edges) {
        const BRepAdaptor_Curve curve(edge);
        if (curve.GetType() != GeomAbs_Circle)
            continue;
        const gp_Circ circle = curve.Circle();
        const double y = circle.Location().Y();
        if (y > 0.0) {
            // ArcCentreY still holds the value of an earlier profile here, and the flag makes the
            // first suitable arc overwrite it. With arcs at 95 of radius 5 and at 70 of radius 18,
            // the pair kept is 70 and 18, in whichever order they come.
            if (!centred || y < StepCfg.ArcCentreY) {
                StepCfg.ArcCentreY = y;
                StepCfg.ArcRadius = circle.Radius();
            }
            centred = true;
        } else if (!centred) {
            StepCfg.ArcRadius = circle.Radius();
        }
    }
    section->remake_pline();
    const QSizeF size = section->extent();
    setSection(size.width(), size.height());
    qCDebug(lcTube) << "makeProjection::section" << size.width() << "x" << size.height()
                    << section->vertices.size() << "vertices";
}

// Joins the pieces of the edges into one closed contour, always attaching the second piece to the
// first. The edges therefore have to come in order round the outline; if two neighbours do not
// touch within 1e-6, the result is null and the caller goes without an outline. One edge closed on
// itself, the circle of a round tube, needs no joining.
std::unique_ptr<KContour> TubeModel3D::chainSectionEdges(const QVector<TopoDS_Edge> &edges)
{
    std::vector<std::unique_ptr<KContour>> pieces;
    for (const TopoDS_Edge &edge : edges)
        pieces.push_back(edgePiece(edge));
    if (pieces.empty()) {
        qCDebug(lcTube) << "PROJECTION==ERROR";
        return nullptr;
    }
    while (pieces.size() > 1) {
        KContour *a = pieces.at(0).get();
        KContour *b = pieces.at(1).get();
        bool reversed = false;
        // Nothing to do, as b already starts where a ends. In the other cases a, b or both are
        // reversed to get there: with a from P to Q and b from R to Q, b is appended backwards and
        // a then runs from P to R.
        if (isSameVertex(a->last(), b->first(), 1e-6)) {
        } else if (isSameVertex(a->last(), b->last(), 1e-6)) {
            reversed = true;
        } else if (isSameVertex(a->first(), b->first(), 1e-6)) {
            a->reverse();
        } else if (isSameVertex(a->first(), b->last(), 1e-6)) {
            a->reverse();
            reversed = true;
        } else {
            qCDebug(lcTube) << pieces.size() << "ERROR::WRONG==PROJECTION_EDGES==" << a->first()->x
                            << a->first()->y << a->last()->x << a->last()->y << b->first()->x
                            << b->first()->y << b->last()->x << b->last()->y;
            return nullptr;
        }
        a->appendContour(b, reversed);
        // Frees b as well, so the pointer must not be used after this.
        pieces.erase(pieces.begin() + 1);
    }
    pieces.front()->closed = true;
    return std::move(pieces.front());
}

// Tells the open profiles apart by testing nine points of the outline's box for material: the
// centre, the middles of the sides and the corners. It relies on the position detectShape gave the
// solid and names the kind in StepCfg.Shape, from which applySectionThickness sets the tubeType.
// If no pattern fits, the kind found before stays.
void TubeModel3D::parseProjection()
{
    KContour *section = StepSection.SectionContour.get();
    if (!section)
        return;
    section->extent();
    const double x0 = section->xmin;
    const double y0 = section->ymin;
    const double x1 = section->xmax;
    const double y1 = section->ymax;
    const double cx = (x0 + x1) / 2.0;
    const double cy = (y0 + y1) / 2.0;
    // The probes stand slightly inside the box, because a point exactly on the outline would be
    // neither clearly in nor out; a wall has to be thicker than this to be found.
    const double d = probeInset;
    const bool centre = section->isInside(cx, cy);
    const bool left = section->isInside(x0 + d, cy);
    const bool right = section->isInside(x1 - d, cy);
    const bool top = section->isInside(cx, y1 - d);
    const bool bottom = section->isInside(cx, y0 + d);
    const bool corners = section->isInside(x0 + d, y0 + d) && section->isInside(x0 + d, y1 - d)
                         && section->isInside(x1 - d, y0 + d) && section->isInside(x1 - d, y1 - d);
    qCDebug(lcTube) << "parseProjection::centre" << centre << "left" << left << "right" << right
                    << "top" << top << "bottom" << bottom << "corners" << corners;
    // H section: the web runs through the centre from left to right, the flanges fill both sides
    // up to the corners, and above and below the web is open.
    if (centre && left && right && !top && !bottom && corners) {
        StepCfg.Shape = 6;
        applySectionThickness();
        return;
    }
    // Angle with one leg at the left and the other on top. For 100 x 100 the probes at (-49.95, 0)
    // and (0, 49.95) hit material while the centre, the right and the bottom miss it.
    if (!centre && left && !right && top && !bottom) {
        StepCfg.Shape = 4;
        applySectionThickness();
        qCDebug(lcTube) << "DETECTED::ANGLE-BEAM::" << StepCfg.SectionWidth << "x"
                        << StepCfg.SectionHeight << "Thickness:" << StepCfg.FlangeThickness;
        return;
    }
    // Channel with the web on top and a leg at either side, open toward the bottom; it differs
    // from the angle in the right-hand probe.
    if (!centre && left && right && top && !bottom) {
        StepCfg.Shape = 3;
        applySectionThickness();
        return;
    }
    auto text = [](bool value) { return value ? "true" : "false"; };
    // Reached when no pattern fits. Kinds 1 to 5 stay without a message, and the 100 that asked
    // for detection is logged by the second branch.
    if (StepCfg.Shape <= 0)
        qCDebug(lcTube).nospace() << "ERROR::STEP::Unknown_PROFILE::is_center" << text(centre)
                                  << " LEFT:" << text(left) << " RIGHT:" << text(right)
                                  << " TOP:" << text(top) << " BOT:" << text(bottom);
    else if (StepCfg.Shape > 5)
        qCDebug(lcTube) << "ERROR:: Unlnown StepCfg.Shape" << StepCfg.Shape;
}
