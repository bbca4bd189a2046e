/*
 * Turns the solid in TubeShape into the cut contours of the part. The faces are sorted by position
 * and radius into numbered sewing slots, each slot is sewn into a shell, and the edges that no two
 * faces of a shell share become the contours. Slots 0 and 1 take the outer and inner skin of round
 * and rectangular tubes; slots 2, 3 and 4 take the -Y, +Y and +Z faces of open profiles. For
 * imported models the sorting also fills in sizes in StepCfg, so cylinders met before both radii
 * are known wait in tempFaces until the pass over the faces is over.
 */
#include <tube/solid/tubemodel3d.h>

#include <core/tubesettings.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/removesameedges.h>
#include <tube/solid/tubedisplaysink.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Curve.hxx>
#include <IntAna_IntConicQuad.hxx>
#include <Message_ProgressRange.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

namespace tubewires
{

// Fixed tolerance for direction components and for positions that must match exactly; sizes of the
// section use sectionTolerance() instead.
constexpr double zero = 1e-6;

bool isZero(double v)
{
    return std::fabs(v) < zero;
}

// Accepts both senses of a normal, so -1 counts as well as 1.
bool isUnit(double v)
{
    return std::fabs(std::fabs(v) - 1.0) < zero;
}

bool passesThrough(const gp_Pln &plane, double x, double y, double z)
{
    return plane.Distance(gp_Pnt(x, y, z)) < zero;
}

// Tests the direction only: a corner cylinder whose axis is merely parallel to X passes, while a
// hole drilled across the tube does not.
bool alongAxis(const gp_Cylinder &cylinder)
{
    const gp_Dir d = cylinder.Axis().Direction();
    return isZero(d.Y()) && isZero(d.Z());
}

// The share of the section's size within which a face's size is the section's: the section
// wire's corner arcs come out of the modelling library with a radius off by some 1e-6 of it,
// more than a fixed tolerance allows once the section is millimetre-sized (a corner left out
// of the outer skin leaves both its folds as cut lines along the whole tube).
constexpr double SectionShare = 1e-5;

// The fixed tolerance is the lower bound: a size of 100 gives 0.001, a size of 0.05 would give
// 5e-7 and gets 1e-6.
double sectionTolerance(double size)
{
    return std::max(zero, SectionShare * std::fabs(size));
}

// The edges of a sewn shell in the explorer's order, the shared ones dropped: the folds
// between a flat side and a corner are shared once both faces are in the shell.
QVector<TopoDS_Edge> freeEdges(const TopoDS_Shape &shell)
{
    QVector<TopoDS_Edge> edges;
    if (!shell.IsNull()) {
        // The explorer visits an edge once for each face that uses it, so a fold between two sewn
        // faces turns up twice in the list, which is how it can be told from a free edge.
        for (TopExp_Explorer it(shell, TopAbs_EDGE); it.More(); it.Next())
            edges.append(TopoDS::Edge(it.Current()));
    }
    removeSameEdges(edges);
    return edges;
}

// Brings one tube end back to a plain cut with a single default cutout entry, keeping only the
// bevel and weld settings handed in from the part.
void resetEndRecord(cutout_configuration_t &end, double bevelAngle, int contourBase,
                    int weldPreparation)
{
    end.depth = 0;
    end.array = 0;
    end.bevelAngle = bevelAngle;
    end.contourBase = contourBase;
    end.weldPreparation = weldPreparation;
    end.cutouts = {cutout2cfg_t()};
}

} // namespace tubewires

void TubeModel3D::getWires()
{
    using namespace tubewires;
    KPart3d &part = *tubePart;
    // Cleared before any early return, so a profile that cannot be handled leaves empty contours
    // and not those of the previous solid.
    part.rawContours.clear();
    part.cutoutContours.clear();
    for (Kontour3d *end :
         {&part.leftEndInner, &part.leftEndOuter, &part.rightEndInner, &part.rightEndOuter}) {
        end->segments.clear();
        end->closed = false;
        end->endShift = 0.0;
    }

    const int kind = part.tubeType;
    if (isStep && StepCfg.Shape == 100) {
        // The part's kind is not the imported model's: its sizes would be read as another kind.
        qCWarning(lcTube) << "getWires::STEP_PROFILE_NOT_RECOGNISED: no contours until a "
                             "profile kind is set";
        return;
    }
    try {
        // Each branch sorts and sews the faces, filling the surfaceShells read below. An unknown
        // kind fills none and also leaves `surfaces` empty, so nothing is converted for it.
        switch (kind) {
        case 0:
            getWiresRound();
            break;
        case 1:
            getWiresRect();
            break;
        case 3:
            getWiresC();
            break;
        case 4:
            getWiresA();
            break;
        case 6:
        case 7:
            getWiresH();
            break;
        default:
            qCDebug(lcTube) << "ERROR::::getWires()::UNKNOWN_PROFILE::" << kind;
            break;
        }

        // Collected for every surface first, converted after.
        QVector<int> surfaces;
        // Must name the same slots that the branch above has sewn. The angle has no slot 3,
        // because its section has no flange on the +Y side.
        if (kind == 0 || kind == 1)
            surfaces = {0, 1};
        else if (kind == 3 || kind == 6 || kind == 7)
            surfaces = {2, 3, 4};
        else if (kind == 4)
            surfaces = {2, 4};
        QVector<QVector<TopoDS_Edge>> lists;
        for (int surface : qAsConst(surfaces))
            lists.append(freeEdges(surfaceShells[surface]));
        // The two lists run in parallel: lists[i] holds the free edges of slot surfaces[i].
        for (int i = 0; i < surfaces.size(); ++i)
            part.edges2contour(lists[i], surfaces.at(i));
    } catch (const Standard_Failure &error) {
        // The solid gives no cut lines then; the part keeps what was converted before.
        qCWarning(lcTube).noquote()
            << "ERROR::getWires()::" << error.DynamicType()->Name() << error.GetMessageString();
        // A throw in the middle of the sorting can leave faces waiting. They belong to this solid
        // and would otherwise be sorted into the next one, as getWiresRound() does not empty the
        // list itself.
        tempFaces.clear();
    }

    // Runs after a caught failure as well, on whatever contours were converted by then.
    switch (kind) {
    case 0:
        part.performRound();
        break;
    case 1:
        part.performRectangular();
        break;
    case 3:
        part.performCBeam();
        break;
    case 4:
        part.performABeam();
        break;
    case 6:
    case 7:
        part.performHBeam();
        break;
    default:
        qCDebug(lcTube) << "Widget3D::getWires()::UNKNOWN_TUBE::" << kind;
        break;
    }

    // The end records are rebuilt on every run, so cutouts entered for an earlier solid do not
    // carry over to this one.
    resetEndRecord(LeftEndData, part.leftBevelAngle, part.leftContourBase,
                   part.leftWeldPreparation);
    resetEndRecord(RightEndData, part.rightBevelAngle, part.rightContourBase,
                   part.rightWeldPreparation);
    // The left end is the origin of the tube's length, which puts the right end at the part's
    // length.
    RightEndData.positionX = part.length;
    RightEndData.distanceFromCenter = 0.0;
    LeftEndData.positionX = 0.0;
    LeftEndData.distanceFromCenter = 0.0;

    part.processPart();
    if (sink)
        sink->update();
}

// Common path of all profile kinds: prepare the slots, let `classify` put each face of the solid
// into one of them or drop it, then sew. The slots listed must cover those `classify` can add to,
// since only these are prepared and sewn.
void TubeModel3D::sewSurfaces(std::initializer_list<int> surfaces,
                              void (TubeModel3D::*classify)(const TopoDS_Face &))
{
    // Init starts the slot empty, so faces from an earlier run are not sewn in again.
    for (int surface : surfaces)
        surfaceSewing[surface].Init(1e-6, Standard_True, Standard_True, Standard_True,
                                    Standard_False);
    for (TopExp_Explorer it(TubeShape, TopAbs_FACE); it.More(); it.Next())
        (this->*classify)(TopoDS::Face(it.Current()));
    // Waiting cylinders can be placed only now, with every face seen and the radii known. This has
    // to come before Perform(), or they would be missing from the shells and leave false free
    // edges along the tube.
    if (classify == &TubeModel3D::faceOfRound)
        handleRoundTempFaces();
    else if (classify == &TubeModel3D::faceOfRect)
        handleTempFaces();
    for (int surface : surfaces) {
        surfaceSewing[surface].Perform(Message_ProgressRange());
        surfaceShells[surface] = surfaceSewing[surface].SewedShape();
    }
}

void TubeModel3D::getWiresRound()
{
    sewSurfaces({0, 1}, &TubeModel3D::faceOfRound);
}

// The thickness of an imported tube is found before the sorting, because inner walls are
// recognised by their distance from the outer ones.
void TubeModel3D::getWiresRect()
{
    qCDebug(lcTube) << "::get_WiresRect()";
    tempFaces.clear();
    findThickness();
    sewSurfaces({0, 1}, &TubeModel3D::faceOfRect);
}

void TubeModel3D::getWiresC()
{
    // recordChannelPlane() appends, so the planes of the previous solid have to go first.
    ChannelPlanes.clear();
    sewSurfaces({2, 3, 4}, &TubeModel3D::faceOfCBeam);
}

void TubeModel3D::getWiresA()
{
    ChannelPlanes.clear();
    sewSurfaces({2, 4}, &TubeModel3D::faceOfABeam);
}

void TubeModel3D::getWiresH()
{
    qCDebug(lcTube) << "Widget3D::getWiresH()";
    sewSurfaces({2, 3, 4}, &TubeModel3D::faceOfHBeam);
}

// Sorts the skins of a round tube by radius. For an imported model it also learns the two radii as
// it goes, from the first two cylinders along X that differ.
void TubeModel3D::faceOfRound(const TopoDS_Face &face)
{
    using namespace tubewires;
    const BRepAdaptor_Surface surface(face, Standard_True);
    const GeomAbs_SurfaceType type = surface.GetType();
    // End faces are left out on purpose of the sewing: without them the rim at each end belongs to
    // one face only and stays a free edge.
    if (type == GeomAbs_Plane)
        return;
    if (type != GeomAbs_Cylinder) {
        qCDebug(lcTube) << "faceOfRound()::not supported surface:" << int(type);
        return;
    }
    const gp_Cylinder cylinder = surface.Cylinder();
    if (!alongAxis(cylinder))
        return;
    const double r = cylinder.Radius();
    // While the diameter is unknown, the first radius is noted and its faces wait, as it may be
    // the outer or the inner one. The first different radius settles it: 0.875 after 1.0 gives a
    // diameter of 2.0 and a thickness of 0.125, and the same pair in the other order gives the
    // same sizes.
    if (isStep && StepCfg.Diameter < 0.001) {
        if (StepCfg.Radius1 < 0.001) {
            StepCfg.Radius1 = r;
            tempFaces.append(face);
            return;
        }
        if (std::fabs(StepCfg.Radius1 - r) < 0.001) {
            tempFaces.append(face);
            return;
        }
        if (StepCfg.Radius2 < 0.001) {
            StepCfg.Radius2 = r;
            StepCfg.Diameter = 2.0 * std::max(r, StepCfg.Radius1);
            StepCfg.Thickness = std::fabs(r - StepCfg.Radius1);
        }
    }
    // Read after the block above, which may just have set the imported sizes; the face that
    // settled them is then sorted straight away.
    const double ro = tubePart->effectiveDiameter() / 2.0;
    const double t = tubePart->effectiveThickness();
    if (std::fabs(r - ro) < 0.001)
        surfaceSewing[0].Add(face);
    else if (std::fabs(r - (ro - t)) < 0.001)
        surfaceSewing[1].Add(face);
}

// Places the cylinders that faceOfRound() put aside. Taking each face off the list leaves it empty
// for the next run; a radius that fits neither skin is dropped.
void TubeModel3D::handleRoundTempFaces()
{
    const double ro = tubePart->effectiveDiameter() / 2.0;
    const double t = tubePart->effectiveThickness();
    while (!tempFaces.isEmpty()) {
        const TopoDS_Face face = tempFaces.takeFirst();
        const BRepAdaptor_Surface surface(face, Standard_True);
        if (surface.GetType() != GeomAbs_Cylinder) {
            qCDebug(lcTube) << "handleTempFaces()::not supported surface:"
                            << int(surface.GetType());
            continue;
        }
        const double r = surface.Cylinder().Radius();
        if (std::fabs(r - ro) < 1e-6)
            surfaceSewing[0].Add(face);
        else if (std::fabs(r - (ro - t)) < 0.002)
            surfaceSewing[1].Add(face);
    }
}

// Sorts flat sides by their distance from the tube's axis and corners by their radius. The
// distance has no sign, so one test covers both opposite sides.
void TubeModel3D::faceOfRect(const TopoDS_Face &face)
{
    using namespace tubewires;
    const BRepAdaptor_Surface surface(face, Standard_True);
    const GeomAbs_SurfaceType type = surface.GetType();
    const double halfW = tubePart->effectiveWidth() / 2.0;
    const double halfH = tubePart->effectiveHeight() / 2.0;
    const double t = tubePart->effectiveThickness();
    const double outer = sectionTolerance(2.0 * std::max(halfW, halfH));
    if (type == GeomAbs_Plane) {
        const gp_Pln plane = surface.Plane();
        const gp_Dir n = plane.Axis().Direction();
        // A normal with an X component belongs to an end face or a slanted cut, not to a side of
        // the tube.
        if (!isZero(n.X()))
            return;
        const double d = plane.Distance(gp_Pnt(0.0, 0.0, 0.0));
        // With X and Y both zero the normal points along Z, so the height applies: for height 2
        // and wall 0.125 the outer sides lie at 1.0 and the inner ones at 0.875.
        if (isZero(n.Y())) {
            if (std::fabs(d - halfH) < outer)
                surfaceSewing[0].Add(face);
            else if (std::fabs(d - (halfH - t)) < 0.002)
                surfaceSewing[1].Add(face);
        }
        // Here the normal points along Y, and the width applies in the same way.
        if (isZero(n.Z())) {
            if (std::fabs(d - halfW) < outer)
                surfaceSewing[0].Add(face);
            else if (std::fabs(d - (halfW - t)) < 0.002)
                surfaceSewing[1].Add(face);
        }
        return;
    }
    if (type != GeomAbs_Cylinder) {
        qCDebug(lcTube) << "faceOfRect::not supported surface:" << int(type);
        return;
    }
    const gp_Cylinder cylinder = surface.Cylinder();
    if (!alongAxis(cylinder))
        return;
    const double r = cylinder.Radius();
    // Corner radii of an imported tube are learned as in faceOfRound(). The larger one is the
    // outer corner whichever comes first: 0.125 then 0.25, or the reverse, both give 0.25. The
    // thickness is not derived here, as findThickness() has already set it.
    if (isStep && StepCfg.CornerRadius < 0.001) {
        if (StepCfg.Radius1 < 0.001) {
            StepCfg.Radius1 = r;
            tempFaces.append(face);
            return;
        }
        if (std::fabs(StepCfg.Radius1 - r) <= 0.001) {
            tempFaces.append(face);
            return;
        }
        StepCfg.Radius2 = r;
        StepCfg.CornerRadius = std::max(r, StepCfg.Radius1);
    }
    const double rc = tubePart->effectiveCornerRadius();
    if (std::fabs(r - rc) < outer)
        surfaceSewing[0].Add(face);
    else if (std::fabs(r - (rc - t)) < 0.002)
        surfaceSewing[1].Add(face);
}

// Uses the same tolerances as faceOfRect(), so a corner ends up in the same slot whether it was
// sorted at once or had to wait.
void TubeModel3D::handleTempFaces()
{
    const double rc = tubePart->effectiveCornerRadius();
    const double t = tubePart->effectiveThickness();
    const double outer = tubewires::sectionTolerance(
        std::max(tubePart->effectiveWidth(), tubePart->effectiveHeight()));
    while (!tempFaces.isEmpty()) {
        const TopoDS_Face face = tempFaces.takeFirst();
        const BRepAdaptor_Surface surface(face, Standard_True);
        if (surface.GetType() != GeomAbs_Cylinder) {
            qCDebug(lcTube) << "handleTempFaces()::not supported surface:"
                            << int(surface.GetType());
            continue;
        }
        const double r = surface.Cylinder().Radius();
        if (std::fabs(r - rc) < outer)
            surfaceSewing[0].Add(face);
        else if (std::fabs(r - (rc - t)) < 0.002)
            surfaceSewing[1].Add(face);
    }
}

// Finds the wall of an imported rectangular tube as the smallest gap between an outer side and the
// next parallel face. For height 2 and wall 0.125 the faces at 1, 0.875, -0.875 and -1 lie 0,
// 0.125, 1.875 and 2 from the top side, which gives 0.125.
void TubeModel3D::findThickness()
{
    using namespace tubewires;
    if (!isStep)
        return;
    const double halfW = tubePart->effectiveWidth() / 2.0;
    const double halfH = tubePart->effectiveHeight() / 2.0;
    // Starts far above any real gap, so a direction in which no gap is found loses against the
    // other one in the final minimum.
    double a = 1e20;
    double b = 1e20;
    for (TopExp_Explorer it(TubeShape, TopAbs_FACE); it.More(); it.Next()) {
        const BRepAdaptor_Surface surface(TopoDS::Face(it.Current()), Standard_True);
        if (surface.GetType() != GeomAbs_Plane)
            continue;
        const gp_Pln plane = surface.Plane();
        const gp_Dir n = plane.Axis().Direction();
        if (!isZero(n.X()))
            continue;
        if (isZero(n.Y())) {
            // The distance from the outer side to itself is about 0 and must not count as a gap,
            // hence the test against `zero`.
            const double d = plane.Distance(gp_Pnt(0.0, 0.0, halfH));
            if (d > zero)
                a = std::min(a, d);
        }
        if (isZero(n.Z())) {
            const double d = plane.Distance(gp_Pnt(0.0, halfW, 0.0));
            if (d > zero)
                b = std::min(b, d);
        }
    }
    qCDebug(lcTube) << "find_THICKNESS::" << b << a;
    StepCfg.Thickness = std::min(a, b);
}

// Notes the plane, area and centroid of a face that cuts the X axis, together with the X where it
// does so. A square end face at X = 120 is recorded with axisX 120.
void TubeModel3D::recordChannelPlane(const TopoDS_Face &face)
{
    channel_plane_t record;
    record.plane = BRepAdaptor_Surface(face, Standard_True).Plane();
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props, Standard_False, Standard_False);
    record.area = props.Mass();
    record.centroid = props.CentreOfMass();
    const gp_Lin axis(gp_Pnt(0.0, 0.0, 0.0), gp_Dir(1.0, 0.0, 0.0));
    // A plane parallel to the axis has no crossing point, and such a face is left out of the
    // records.
    const IntAna_IntConicQuad crossing(axis, record.plane, 1e-7, 1.0, 0.0);
    if (!crossing.IsDone() || crossing.IsParallel() || crossing.NbPoints() < 1)
        return;
    record.axisX = crossing.Point(1).X();
    ChannelPlanes.append(record);
}

// Shared by channel and angle, which differ in whether the +Y side is collected. `kind` only
// labels the log line.
void TubeModel3D::faceOfChannel(const TopoDS_Face &face, bool withPlusY, const char *kind)
{
    using namespace tubewires;
    const BRepAdaptor_Surface surface(face, Standard_True);
    const GeomAbs_SurfaceType type = surface.GetType();
    if (type == GeomAbs_Cylinder)
        return;
    if (type != GeomAbs_Plane) {
        qCDebug(lcTube).noquote() << QString::fromLatin1(kind) + "::not supported surface:"
                                  << int(type);
        return;
    }
    const gp_Pln plane = surface.Plane();
    const gp_Dir n = plane.Axis().Direction();
    const double halfW = tubePart->effectiveWidth() / 2.0;
    const double halfH = tubePart->effectiveHeight() / 2.0;
    // Normal along Y. For a width of 4 the faces at Y = -2 and Y = 2 are the outer sides; a
    // parallel face at 1.75 is the inside of a flange and goes to no slot.
    if (isZero(n.X()) && isZero(n.Z())) {
        if (passesThrough(plane, 0.0, -halfW, 0.0))
            surfaceSewing[2].Add(face);
        else if (withPlusY && passesThrough(plane, 0.0, halfW, 0.0))
            surfaceSewing[3].Add(face);
        return;
    }
    if (isZero(n.X()) && isZero(n.Y()) && isUnit(n.Z())) {
        if (passesThrough(plane, 0.0, 0.0, halfH))
            surfaceSewing[4].Add(face);
        return;
    }
    // What arrives here is neither parallel to the top nor to a side, such as an end face or a
    // slanted cut.
    recordChannelPlane(face);
}

void TubeModel3D::faceOfCBeam(const TopoDS_Face &face)
{
    faceOfChannel(face, true, "CHANNEL");
}

void TubeModel3D::faceOfABeam(const TopoDS_Face &face)
{
    faceOfChannel(face, false, "ANGLE");
}

// Collects the outer faces of both flanges in slots 2 and 3, and in slot 4 the +Z face of the web
// with the fillets that join it to the flanges.
void TubeModel3D::faceOfHBeam(const TopoDS_Face &face)
{
    using namespace tubewires;
    const BRepAdaptor_Surface surface(face, Standard_True);
    const GeomAbs_SurfaceType type = surface.GetType();
    const double halfW = tubePart->effectiveWidth() / 2.0;
    const double hw = tubePart->effectiveHalfWebThickness();
    if (type == GeomAbs_Plane) {
        const gp_Pln plane = surface.Plane();
        const gp_Dir n = plane.Axis().Direction();
        if (isZero(n.X()) && isZero(n.Z()) && isUnit(n.Y())) {
            if (passesThrough(plane, 0.0, -halfW, 0.0))
                surfaceSewing[2].Add(face);
            else if (passesThrough(plane, 0.0, halfW, 0.0))
                surfaceSewing[3].Add(face);
            return;
        }
        // Whatever its normal: an end face in the plane X = 0 joins too.
        if (passesThrough(plane, 0.0, 0.0, hw))
            surfaceSewing[4].Add(face);
        return;
    }
    if (type != GeomAbs_Cylinder) {
        qCDebug(lcTube) << "HBEAM:::not supported surface:" << int(type);
        return;
    }
    const gp_Cylinder cylinder = surface.Cylinder();
    if (!alongAxis(cylinder))
        return;
    const double rf = StepCfg.IsStep != 0 ? StepCfg.CornerRadius : tubePart->filletRadius;
    const double z0 = cylinder.Axis().Location().Z();
    // A fillet touching the web has its axis one radius above the web face: with a half web of
    // 0.125 and a radius of 0.25 that is Z = 0.375. Fillets on the -Z side have their axis at
    // -0.375 and are not taken.
    if (std::fabs(hw + rf - z0) < 0.004 && std::fabs(rf - cylinder.Radius()) < 0.004)
        surfaceSewing[4].Add(face);
}

// Logs the end points of every edge, wire by wire, in the order in which the edges connect. It
// changes nothing.
void TubeModel3D::wiresOfFace(const TopoDS_Face &face)
{
    int wire = 0;
    for (TopExp_Explorer it(face, TopAbs_WIRE); it.More(); it.Next(), ++wire) {
        int index = 0;
        for (BRepTools_WireExplorer edges(TopoDS::Wire(it.Current())); edges.More();
             edges.Next(), ++index) {
            double first = 0.0;
            double last = 0.0;
            const opencascade::handle<Geom_Curve> curve =
                BRep_Tool::Curve(edges.Current(), first, last);
            // An edge may have no 3D curve, as at the tip of a cone; it is skipped but still
            // counted, so the logged indices match the edge's place in the wire.
            if (curve.IsNull()) {
                qCDebug(lcTube) << "wire" << wire << "edge" << index << "without curve";
                continue;
            }
            // The points follow the curve's own parameter, not the edge's orientation, so a
            // reversed edge is logged from its end to its start.
            const gp_Pnt a = curve->Value(first);
            const gp_Pnt b = curve->Value(last);
            qCDebug(lcTube) << "wire" << wire << "edge" << index << a.X() << a.Y() << a.Z() << "->"
                            << b.X() << b.Y() << b.Z();
        }
    }
}
