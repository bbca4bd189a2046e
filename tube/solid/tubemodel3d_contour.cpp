/*
 * Builds two compounds of edges, the cut line on the material and the torch path one cut height
 * off it, and draws them through the sink. showContour fills them in a fixed order: the ends by
 * profile kind, then the cutouts, then the lead edges. Segments between two points pass the
 * distance check in SegmentCompound, while ready-made edges skip it and are filtered by length
 * before they go in. The smaller show methods draw one list or face in a given colour.
 */
#include <tube/solid/tubemodel3d.h>

#include <cam/kcontour.h>
#include <core/planegeometry.h>
#include <core/tubesettings.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>
#include <tube/solid/tubedisplaysink.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>

// The angle is v / r, so r must not be 0. With r = 2 and v = pi the angle is a quarter turn and
// the point is (u, 0, -2).
gp_Pnt rollXY(double u, double v, double r)
{
    return gp_Pnt(u, r * std::cos(v / r), -r * std::sin(v / r));
}

namespace
{

constexpr Quantity_NameOfColor SurfaceColour = static_cast<Quantity_NameOfColor>(230);
constexpr Quantity_NameOfColor PathColour = static_cast<Quantity_NameOfColor>(407);
constexpr double ContourLineWidth = 3.0;

// A compound of drawn segments: a segment goes in only when isValidDistance allows it.
class SegmentCompound
{
public:
    // The compound has to be set up here, since the builder cannot add to a null shape.
    SegmentCompound() { builder.MakeCompound(compound); }
    bool add(const gp_Pnt &p, const gp_Pnt &q)
    {
        // Coincident points stop here too; MakeEdge builds no line from them and Edge() would
        // throw.
        if (!isValidDistance(p, q))
            return false;
        addEdge(BRepBuilderAPI_MakeEdge(p, q).Edge());
        return true;
    }
    // Takes the edge unchecked, so a caller with edges of its own tests their length first.
    void addEdge(const TopoDS_Edge &edge)
    {
        builder.Add(compound, edge);
        empty = false;
    }
    void addList(const QVector<KSegment3d> &list)
    {
        for (const KSegment3d &s : list)
            add(gp_Pnt(s.start.x, s.start.y, s.start.z), gp_Pnt(s.end.x, s.end.y, s.end.z));
    }
    TopoDS_Compound compound;
    // A compound without edges is still not a null shape, so this flag tells whether there is
    // something to draw.
    bool empty = true;

private:
    TopoDS_Builder builder;
};

double edgeLength(const TopoDS_Edge &edge)
{
    GProp_GProps props;
    // Linear properties count a density of 1, which makes the mass the length of the edge, curves
    // included.
    BRepGProp::LinearProperties(edge, props);
    return props.Mass();
}

// A point of the cut line lifted to the torch circle of radius R about the axis.
gp_Pnt lifted(const gp_Pnt &p, double R)
{
    // Only the direction from the axis is kept: the result lies at R whatever the distance of p
    // was, and X is unchanged.
    const double theta = CalcAngle(p.Y(), p.Z());
    return gp_Pnt(p.X(), R * std::cos(theta), R * std::sin(theta));
}

// A beam face's flat vertex on the torch path one cut height off the face; false for a face
// that is not 2, 3 or 4.
bool beamPoint(const cavc_vertex *v, int surface, double g, double top, gp_Pnt &point)
{
    // Each face has its own flat frame. With g = 2.1 the vertex (10, 1) becomes (10, -2.1, 1) on
    // face 2 and (10, 2.1, -1) on face 3, where flat y runs against Z; on face 4 flat y is the
    // model's Y.
    switch (surface) {
    case 2:
        point = gp_Pnt(v->x, -g, v->y);
        return true;
    case 3:
        point = gp_Pnt(v->x, g, -v->y);
        return true;
    case 4:
        point = gp_Pnt(v->x, v->y, top);
        return true;
    default:
        return false;
    }
}

} // namespace

void TubeModel3D::showContour(KPart3d *part, double offset)
{
    if (!part)
        return;
    // An imported model takes its sizes from StepCfg, where they were measured; a parametric one
    // takes them from the part.
    const bool step = StepCfg.IsStep != 0;
    const double c = cad3d_settings.cutheight;
    const double D = step ? StepCfg.Diameter : part->diameter;
    const double W = step ? StepCfg.SizeA : part->width;
    const double H = step ? StepCfg.SizeB : part->height;
    const double hw = step ? StepCfg.WebThickness * 0.5 : part->halfWebThickness;
    const double R = D / 2 + c;
    const double g = W / 2 + c;
    const int kind = part->tubeType;
    // On kinds 6 and 7 face 4 is the web, so the path lies over half the web thickness: 0.125 with
    // a cut height of 0.1 gives 0.225. Other kinds measure from half the height.
    const double top = (kind == 6 || kind == 7) ? hw + c : H / 2 + c;

    SegmentCompound surface;
    SegmentCompound path;
    QVector<TopoDS_Edge> leads;
    part->makeLeadEdges(leads);

    switch (kind) {
    case 0:
        for (Kontour3d *end : {part->leftEnd(), part->rightEnd()}) {
            KContour *flat = end->flatContour.get();
            // An end without a flat contour is skipped and the other end is still drawn.
            if (!flat || flat->vertices.isEmpty())
                continue;
            for (int i = 0; i < flat->vertices.size(); ++i) {
                const gp_Pnt p = rollXY(flat->at(i)->x, flat->at(i)->y, end->unrollRadius);
                const gp_Pnt q = rollXY(flat->at1(i)->x, flat->at1(i)->y, end->unrollRadius);
                // Both segments are checked on their own here, so one may be drawn without the
                // other.
                surface.add(p, q);
                path.add(lifted(p, R), lifted(q, R));
            }
        }
        break;
    case 1:
        for (Kontour3d *end : {part->rightEnd(), part->leftEnd()}) {
            surface.addList(end->segments);
            path.addList(end->outline);
        }
        // The cutouts of a rectangular tube are finished here, because the cutout loop below has
        // no branch for kind 1.
        for (const Kontour3d &contour : qAsConst(part->cutoutContours))
            path.addList(contour.outline);
        break;
    case 3:
    case 6:
    case 7:
        for (const Kontour3d &piece : part->leftFaceEnds)
            path.addList(piece.segments);
        for (const Kontour3d &piece : part->rightFaceEnds)
            path.addList(piece.segments);
        break;
    case 4:
        // Entry 1 is left out because an angle has no face toward +Y.
        for (const Kontour3d *ends : {part->leftFaceEnds, part->rightFaceEnds}) {
            path.addList(ends[0].segments);
            path.addList(ends[2].segments);
        }
        break;
    // Such a kind still gets its lead edges, which are added after the switch.
    default:
        qCDebug(lcTube) << "DRAW==CONTOUR==UNKNOWN_TYPE" << kind;
        break;
    }

    for (const Kontour3d &contour : qAsConst(part->cutoutContours)) {
        KContour *flat = contour.flatContour.get();
        if (!flat)
            continue;
        for (int i = 0; i < flat->vertices.size(); ++i) {
            const cavc_vertex *a = flat->at(i);
            const cavc_vertex *b = flat->at1(i);
            if (kind == 0) {
                const int base = contour.config.contourBase;
                // The cutout's skin and its contour base must agree: surface 0 with base 1 draws
                // nothing, so the hole appears on one skin only.
                if (!((contour.surface == 0 && base == 0) || (contour.surface == 1 && base == 1)))
                    continue;
                const gp_Pnt p = rollXY(a->x, a->y, contour.unrollRadius);
                const gp_Pnt q = rollXY(b->x, b->y, contour.unrollRadius);
                // The path follows the surface here: a segment refused on the material is not
                // lifted either.
                if (surface.add(p, q))
                    path.add(lifted(p, R), lifted(q, R));
            } else if (kind == 3 || kind == 4 || kind == 6 || kind == 7) {
                gp_Pnt p, q;
                if (!beamPoint(a, contour.surface, g, top, p) ||
                    !beamPoint(b, contour.surface, g, top, q)) {
                    qCDebug(lcTube) << "UNKNOWN_HBEAM_SURFACE==" << contour.surface;
                    continue;
                }
                // Beams add to the path only, so their surface compound stays empty and is not
                // shown.
                path.add(p, q);
            }
        }
    }

    for (const TopoDS_Edge &edge : qAsConst(leads)) {
        // These edges bypass the distance check, and the limit is lower than for segments: a lead
        // of 0.0005 is drawn.
        if (edgeLength(edge) > 1e-4)
            path.addEdge(edge);
    }

    // Without a sink the compounds are simply dropped.
    if (sink) {
        const auto show = [&](const SegmentCompound &compound, Quantity_NameOfColor colour,
                              int mode) {
            if (compound.empty)
                return;
            TubeDisplayStyle style;
            style.colour = colour;
            style.lineWidth = ContourLineWidth;
            style.displayMode = mode;
            // The shift is applied to the finished compound, so the part's contours keep their own
            // coordinates.
            sink->displayShape(std::fabs(offset) > 0.001
                                   ? translateShape(compound.compound, gp_Vec(offset, 0.0, 0.0))
                                   : TopoDS_Shape(compound.compound),
                               style);
        };
        show(surface, SurfaceColour, 0);
        show(path, PathColour, 1);
        // Called once after both compounds, even when neither had anything to show.
        sink->update();
    }
}

void TubeModel3D::showEdges(QVector<TopoDS_Edge> &edges, Quantity_NameOfColor colour, double width)
{
    SegmentCompound compound;
    for (const TopoDS_Edge &edge : qAsConst(edges)) {
        // Drops edges of almost no length; when none is left, the sink is not called.
        if (edgeLength(edge) > 1e-4)
            compound.addEdge(edge);
    }
    if (compound.empty || !sink)
        return;
    TubeDisplayStyle style;
    style.colour = colour;
    style.lineWidth = width;
    sink->displayShape(compound.compound, style);
}

void TubeModel3D::showFace(TopoDS_Face &face, Quantity_NameOfColor colour)
{
    if (!sink)
        return;
    // Only the colour is set, so the face is drawn opaque and shaded by the style's defaults.
    TubeDisplayStyle style;
    style.colour = colour;
    sink->displayShape(face, style);
}

void TubeModel3D::showKontour3d(Kontour3d *contour, Quantity_NameOfColor colour, double width)
{
    if (!contour || !sink)
        return;
    SegmentCompound compound;
    // Reads the contour's segments alone; its outline and flat contour are not drawn here.
    compound.addList(contour->segments);
    if (compound.empty)
        return;
    TubeDisplayStyle style;
    style.colour = colour;
    style.lineWidth = width;
    sink->displayShape(compound.compound, style);
}
