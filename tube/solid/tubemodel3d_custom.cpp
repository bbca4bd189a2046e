/*
 * Copies the outlines drawn for a cutout into its record and later cuts them out of the tube
 * solid. fillCustomCutout runs while the property tree is parsed and leaves the copies in
 * cfg->customParts, centred together on the origin. addCustomCutout1 reads them later: it builds a
 * planar face from the lines and arcs of an outline, checks it, sweeps it along Z and hands the
 * placed prism to showTool and cutTool. The centring has to come first, because the placement
 * turns the outlines about the origin before it moves them.
 */
#include <tube/solid/tubemodel3d.h>

#include <cam/kimportpart.h>
#include <nc/kimport2d.h>
#include <tube/model/cad3d_properties_t.h>
#include <tube/model/cutout_configuration_t.h>
#include <tube/model/tubelogging.h>
#include <tube/solid/tubesizes.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <TopoDS_Face.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <QPointF>

#include <cmath>

namespace {

// Drawn segments whose ends lie this close are dropped.
constexpr double minDrawnSegment = 0.01;

} // namespace

// Returns the start tangent, as long as the chord, of the arc from start to end. The bulge is the
// tangent of a quarter of the sweep, so 2 * atan(|bulge|) is the angle between chord and tangent.
// A positive bulge leans the tangent to the left of the chord: from (0, 0) to (2, 0) with bulge 1
// the angle is 90 degrees and the result (0, 2, 0), the start of a half circle. Bulge 0 gives the
// chord itself, coincident points the zero vector.
gp_Vec bulgeToTangent(const gp_Pnt &start, const gp_Pnt &end, double bulge)
{
    const gp_Vec chord(start, end);
    const double length = chord.Magnitude();
    if (length < gp::Resolution())
        return gp_Vec(0.0, 0.0, 0.0);
    const gp_Vec u = chord / length;
    const gp_Vec n(-u.Y(), u.X(), 0.0);
    const double theta = 2.0 * std::atan(std::fabs(bulge));
    const double s = bulge > 0.0 ? 1.0 : -1.0;
    return length * (std::cos(theta) * u + s * std::sin(theta) * n);
}

// Checks the geometry as well as the topology, so that an outline crossing itself is turned down
// before a prism is made of it.
bool IsFaceValid(const TopoDS_Face &face)
{
    return BRepCheck_Analyzer(face, Standard_True).IsValid();
}

void TubeModel3D::fillCustomCutout(cutout_configuration_t *cfg, cad3d_properties_t *node)
{
    if (!cfg)
        return;
    // The record owns its copies, so those of an earlier call are freed first; a null node
    // therefore leaves the cutout without outlines.
    qDeleteAll(cfg->customParts);
    cfg->customParts.clear();
    if (!node)
        return;
    // These start values are inverted on purpose: if no segment widens them, min stays above max
    // and the shift below is skipped.
    QPointF min(1e20, 1e20);
    QPointF max(-1e20, -1e20);
    for (const QSharedPointer<KImportPart> &drawn : qAsConst(node->custom_cutouts)) {
        auto *copy = new KImportPart(drawn.data());
        cfg->customParts.append(copy);
        for (const KImport2D *segment : qAsConst(*copy->import_2d))
            segment->updateBound(&min, &max);
    }
    if (cfg->customParts.isEmpty() || min.x() > max.x() || min.y() > max.y())
        return;
    // One shift for all parts: they keep their places to each other.
    const QPointF centre = (min + max) / 2.0;
    // Bounds of 10 to 30 in x and 0 to 20 in y have their centre at (20, 10), so the segments move
    // by (-20, -10).
    for (KImportPart *copy : qAsConst(cfg->customParts))
        for (KImport2D *segment : qAsConst(*copy->import_2d))
            segment->translate(-centre.x(), -centre.y());
}

void TubeModel3D::addCustomCutout1(TopoDS_Shape &shape, cutout_configuration_t *cfg, double x,
                                   double y, double p, double length)
{
    // Turned about the outlines' centre, moved into place, turned about the tube axis; no lean.
    gp_Trsf place;
    place.SetRotation(gp_Ax1(gp::Origin(), gp::DX()), p * M_PI / 180.0);
    gp_Trsf move;
    move.SetTranslation(gp_Vec(x, y, 0.0));
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp::Origin(), gp::DZ()), cfg->rotationAngle * M_PI / 180.0);
    // Multiply puts its argument on the right, and the rightmost transformation acts first: turn,
    // then move, then the rotation about X. Turning after the move would swing x and y about the
    // origin as well.
    place.Multiply(move);
    place.Multiply(turn);

    for (const KImportPart *drawn : qAsConst(cfg->customParts)) {
        if (!drawn || !drawn->import_2d || drawn->import_2d->isEmpty())
            continue;
        const QVector<KImport2D *> &segments = *drawn->import_2d;
        gp_Pnt previous(segments.first()->start.x, segments.first()->start.y, 0.0);
        BRepBuilderAPI_MakeWire wire;
        int edges = 0;
        // A point past the largest size makes the part invalid.
        bool wild = wildTubeSize({previous.X(), previous.Y()}) != nullptr;
        for (const KImport2D *segment : segments) {
            const gp_Pnt end(segment->end.x, segment->end.y, 0.0);
            if (wild || wildTubeSize({end.X(), end.Y()})) {
                wild = true;
                break;
            }
            // Measured from the last point kept, not from the segment's own start: the wire gets
            // no gap after a dropped segment, and tiny ones add up. Three steps of 0.004 in a row
            // make 0.012 and give one edge.
            if (previous.Distance(end) <= minDrawnSegment)
                continue;
            const bool arc = segment->action == KImport2D::ArcClockwise ||
                             segment->action == KImport2D::ArcCounterClockwise;
            // The bulge is negated below because bulgeToTangent counts a bend to the left of the
            // chord as positive.
            if (arc) {
                // An arc without sweep (its tangent along the chord) is its chord.
                const GC_MakeArcOfCircle curve(
                    previous, bulgeToTangent(previous, end, -segment->getBulge()), end);
                if (curve.IsDone())
                    wire.Add(BRepBuilderAPI_MakeEdge(curve.Value()).Edge());
                else
                    wire.Add(BRepBuilderAPI_MakeEdge(previous, end).Edge());
            } else {
                wire.Add(BRepBuilderAPI_MakeEdge(previous, end).Edge());
            }
            ++edges;
            previous = end;
        }
        // Fewer than two edges are passed over silently; a wild part goes on with a null face, so
        // that it reaches the warning.
        if (edges < 2 && !wild)
            continue;
        TopoDS_Face face;
        if (!wild && wire.IsDone()) {
            const BRepBuilderAPI_MakeFace made(wire.Wire(), Standard_False);
            if (made.IsDone())
                face = made.Face();
        }
        if (face.IsNull() || !IsFaceValid(face)) {
            qCWarning(lcTube) << "ERROR::CUTOUT_FACE_NOT_VALID;";
            continue;
        }
        // From the plane through the axis up, whatever the depth.
        const TopoDS_Shape tool = BRepBuilderAPI_Transform(
                                      BRepPrimAPI_MakePrism(face, gp_Vec(0.0, 0.0, length),
                                                            Standard_False, Standard_True)
                                          .Shape(),
                                      place, Standard_False)
                                      .Shape();
        showTool(tool, 491, 0.7);
        cutTool(shape, tool, QStringLiteral("custom cutout"));
    }
}
