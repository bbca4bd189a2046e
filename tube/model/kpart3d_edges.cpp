/*
 * Samples the edges of a solid into chains of straight segments and joins these into the part's
 * raw contours. edges2contour empties the given list and picks a sampler by tube type; the
 * samplers pass their chains to appendContour, which drops duplicates. On rectangular tubes each
 * point also carries an angle around the section, taken from the flat side it lies on or, at a
 * corner, from getMidAngle. rawContours is the shared state, and parseRawContours, which links
 * chains whose ends meet, has to run after the last edge was added.
 */
#include <tube/model/kpart3d.h>

#include <core/planegeometry.h>
#include <tube/model/getbsplineplane.h>
#include <tube/model/tubelogging.h>

#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <TopExp.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>

namespace tubeedges
{

ZelXPoint toPoint(const gp_Pnt &p, double angle = 0.0)
{
    ZelXPoint point(p.X(), p.Y(), p.Z());
    point.a = angle;
    return point;
}

KSegment3d straightSegment(const ZelXPoint &start, const ZelXPoint &end, int cornerFlag)
{
    KSegment3d segment;
    segment.start = start;
    segment.end = end;
    segment.type = 1;
    segment.cornerFlag = cornerFlag;
    return segment;
}

// An axis or normal lying in a face of the tube: along Z (a horizontal face) or along Y (a
// side face).
bool flatDirection(const gp_Dir &d)
{
    const double zero = 1e-4;
    return (std::fabs(d.X()) < zero && std::fabs(d.Y()) < zero) ||
           (std::fabs(d.Z()) < zero && std::fabs(d.X()) < zero);
}

// The closing point's u and v: the direction of its (x, y) as a pair of bounded angles.
void setClosingUV(ZelXPoint &p)
{
    const double theta = CalcAngle(p.x, p.y);
    p.u = std::atan(0.9999999999999999 * std::cos(theta));
    p.v = std::atan(0.9999999999999999 * std::sin(theta));
}

} // namespace tubeedges

void KPart3d::edges2contour(QVector<TopoDS_Edge> &edges, int surface)
{
    while (!edges.isEmpty()) {
        const TopoDS_Edge edge = edges.takeLast();
        double first = 0.0;
        double last = 0.0;
        const opencascade::handle<Geom_Curve> curve = BRep_Tool::Curve(edge, first, last);
        // A degenerated edge of an imported solid has no 3D curve.
        if (curve.IsNull()) {
            qCDebug(lcTube) << "edges_2contour::EDGE_WITHOUT_CURVE::" << surface;
            continue;
        }
        // The vertices are asked for without regard to the edge's orientation, so start belongs to
        // the parameter first and end to last even on a reversed edge. The samplers rely on that.
        // The direction along the face is lost, which is why parseRawContours also joins chains
        // that run against each other.
        const gp_Pnt start = BRep_Tool::Pnt(TopExp::FirstVertex(edge));
        const gp_Pnt end = BRep_Tool::Pnt(TopExp::LastVertex(edge));
        switch (tubeType) {
        case 0:
        case 3:
        case 4:
        case 6:
            edge2round(curve, first, last, start, end, surface);
            break;
        case 1:
            edge2rectangular(curve, first, last, start, end, surface);
            break;
        case 5:
            break;
        default:
            qCDebug(lcTube) << "edges_2contour::UNKNOWN_TYPE::" << tubeType;
            break;
        }
    }
}

void KPart3d::edge2round(const opencascade::handle<Geom_Curve> &curve, double first, double last,
                         const gp_Pnt &start, const gp_Pnt &end, int surface)
{
    using namespace tubeedges;
    Kontour3d contour(surface);
    if (curve->IsKind(STANDARD_TYPE(Geom_Line))) {
        contour.segments.append(straightSegment(toPoint(start), toPoint(end), 0));
        appendContour(contour);
        return;
    }
    double length = start.Distance(end);
    // The chord is no measure for a closed curve, where start and end coincide: a full circle
    // would get two pieces only. The length along the whole curve replaces it then.
    if (length < 0.001) {
        GeomAdaptor_Curve adaptor(curve, curve->FirstParameter(), curve->LastParameter());
        length = GCPnts_AbscissaPoint::Length(adaptor);
    }
    // About one piece per 0.04 of length, held between 2 and 100: a length of 2 gives 50 + 1 = 51
    // pieces, 0.01 is raised to 2, and anything from 4 upwards gets 100.
    const int n = std::max(2, std::min(100, int(std::round(length / 0.04)) + 1));
    const double step = (last - first) / n;
    ZelXPoint p = toPoint(start);
    // n - 1 samples inside the range, so that the last segment always closes onto `end`.
    for (int k = 1; k < n && first + k * step < last; ++k) {
        const ZelXPoint q = toPoint(curve->Value(first + k * step));
        contour.segments.append(straightSegment(p, q, 1));
        p = q;
    }
    if (gp_Pnt(p.x, p.y, p.z).Distance(end) > 1e-9)
        contour.segments.append(straightSegment(p, toPoint(end), 1));
    appendContour(contour);
}

void KPart3d::edge2hbeam(const opencascade::handle<Geom_Curve> &curve, double first, double last,
                         const gp_Pnt &start, const gp_Pnt &end, int surface)
{
    edge2round(curve, first, last, start, end, surface);
}

void KPart3d::edge2rectangular(const opencascade::handle<Geom_Curve> &curve, double first,
                               double last, const gp_Pnt &start, const gp_Pnt &end, int surface)
{
    using namespace tubeedges;
    const double wall = surface == 0 ? 0.0 : effectiveThickness();
    const double g = effectiveWidth() / 2.0 - wall;
    const double f = effectiveHeight() / 2.0 - wall;
    // The section angle is 0 on top, 90 degrees at +Y, 180 at the bottom and 270 at -Y. The Y
    // sides are tested first, so a sharp corner between +Y and the top counts as 90 degrees.
    const auto angleOf = [&](const gp_Pnt &p) {
        const double y = p.Y();
        const double z = p.Z();
        if (std::fabs(y - g) < 1e-4)
            return M_PI / 2.0;
        if (std::fabs(y + g) < 1e-4)
            return 3.0 * M_PI / 2.0;
        if (std::fabs(z - f) < 1e-4)
            return 0.0;
        if (std::fabs(z + f) < 1e-4)
            return M_PI;
        return getMidAngle(y, z, surface);
    };
    const double a0 = angleOf(start);
    const double a1 = angleOf(end);
    Kontour3d contour(surface);
    if (curve->IsKind(STANDARD_TYPE(Geom_Line))) {
        contour.segments.append(straightSegment(toPoint(start, a0), toPoint(end, a1), 0));
        appendContour(contour);
        if (std::fabs(a0 - a1) > 1e-4)
            qCDebug(lcTube) << "Line on the flat side supposed to have the same start/end Angle:"
                            << a0 * 180.0 / M_PI << a1 * 180.0 / M_PI;
        return;
    }

    // Becomes the corner flag of the samples: 0 for a curve lying flat in a face, 1 for one that
    // leaves it. A round hole through the side has its axis along Y and stays flat, an arc around
    // a corner has its axis along X and does not. Curve kinds not tested below count as flat.
    bool flat = true;
    if (curve->IsKind(STANDARD_TYPE(Geom_Circle)) || curve->IsKind(STANDARD_TYPE(Geom_Ellipse))) {
        flat = flatDirection(opencascade::handle<Geom_Conic>::DownCast(curve)->Axis().Direction());
    } else if (curve->IsKind(STANDARD_TYPE(Geom_BSplineCurve))) {
        gp_Pln plane;
        flat =
            GetBSplinePlane(opencascade::handle<Geom_BSplineCurve>::DownCast(curve), plane, 1e-7) &&
            flatDirection(plane.Axis().Direction());
    }

    // Takes the short way round. From the top (0) to the -Y side (270 degrees) the difference of
    // 270 becomes -90, so the angles do not run through +Y and the bottom.
    double sweep = a1 - a0;
    while (sweep > M_PI)
        sweep -= 2.0 * M_PI;
    while (sweep < -M_PI)
        sweep += 2.0 * M_PI;

    constexpr int steps = 100;
    const double step = (last - first) / steps;
    ZelXPoint p = toPoint(start, a0);
    double angle = a0;
    // 99 samples inside the range; the closing segment reaches `end`.
    for (int k = 1; k < steps && first + k * step < last; ++k) {
        const ZelXPoint q = toPoint(curve->Value(first + k * step), angle + sweep / steps);
        contour.segments.append(straightSegment(p, q, flat ? 0 : 1));
        p = q;
        angle += sweep / steps;
    }
    if (gp_Pnt(p.x, p.y, p.z).Distance(end) > 1e-9) {
        ZelXPoint from = p;
        from.a = angle;
        // This is a0 + sweep rather than a1, since the two can differ by a full turn and the angle
        // must run on from the last sample: -90 degrees in the case above, not 270.
        ZelXPoint to = toPoint(end, a0 + sweep);
        setClosingUV(from);
        setClosingUV(to);
        contour.segments.append(straightSegment(from, to, 1));
    }
    appendContour(contour);
}

double KPart3d::getMidAngle(double y, double z, int inner)
{
    const double wall = inner != 0 ? effectiveThickness() : 0.0;
    const double hw = effectiveWidth() / 2.0 - wall;
    const double hh = effectiveHeight() / 2.0 - wall;
    const double r = effectiveCornerRadius() - wall;
    // The wall cancels out here, so both skins share their corner centres: with width 100, radius
    // 10 and wall 4 the outer skin gives 50 - 10 = 40 and the inner one 46 - 6 = 40.
    const double cy = hw - r;
    const double cz = hh - r;
    const double l1 = std::hypot(y - cy, z - cz);
    const double l2 = std::hypot(y + cy, z - cz);
    const double l3 = std::hypot(y + cy, z + cz);
    const double l4 = std::hypot(y - cy, z + cz);
    // The chosen centre's signs in Y and Z.
    double sy = 1.0;
    double sz = -1.0;
    // Picks the nearest of the four centres; the preset signs stand for the one at +Y, -Z and
    // remain when l4 is the shortest. With cy = 45 and cz = 25 the point (48.5, 28.5) is nearest
    // to the first centre, so sy and sz are both 1.
    if (l1 < l2) {
        if (l1 < l3) {
            if (l1 < l4)
                sz = 1.0;
        } else if (l3 < l4) {
            sy = -1.0;
        }
    } else if (l2 < l3 && l2 < l4) {
        sy = -1.0;
        sz = 1.0;
    } else if (l2 >= l3 && l3 < l4) {
        sy = -1.0;
    }
    const double angle = CalcAngle(y - sy * cy, z - sz * cz);
    return (sy < 0.0 && sz > 0.0) ? M_PI / 2.0 - angle : angle;
}

// A chain already stored, in either direction, is not added again; parseRawContours would
// otherwise join both copies into a path running back over itself. Segment count and end points
// are compared first, which spares the full comparison for chains that cannot match.
void KPart3d::appendContour(Kontour3d contour)
{
    if (contour.segments.isEmpty())
        return;
    const ZelXPoint s = contour.segments.first().start;
    const ZelXPoint e = contour.segments.last().end;
    for (const Kontour3d &k : qAsConst(rawContours)) {
        if (k.segments.isEmpty() || k.segments.size() != contour.segments.size())
            continue;
        const ZelXPoint ks = k.segments.first().start;
        const ZelXPoint ke = k.segments.last().end;
        if (tubeSamePoint(s, ks) && tubeSamePoint(e, ke) && k.compareContours(contour, false)) {
            qCDebug(lcTube).noquote() << "START==END THE SAME, duplicate" << s.out(3) << e.out(3);
            return;
        }
        if (tubeSamePoint(s, ke) && tubeSamePoint(e, ks) && k.compareContours(contour, true)) {
            qCDebug(lcTube).noquote()
                << "(*)START==END THE SAME, duplicate" << s.out(3) << e.out(3);
            return;
        }
    }
    rawContours.append(contour);
}

void KPart3d::parseRawContours()
{
    if (rawContours.isEmpty())
        return;
    cutoutContours.clear();
    int a = 0;
    // After a join the search starts again at index 0, since the longer chain may now meet one
    // that was passed over before. Each join shortens the list by one, so the loop ends.
    while (a + 1 < rawContours.size()) {
        bool joined = false;
        for (int j = a + 1; j < rawContours.size() && !joined; ++j) {
            // The non-const access may detach the container, so it has to come before at(j). Both
            // references are unusable once remove(j) has run, and the inner loop is left right
            // then.
            Kontour3d &first = rawContours[a];
            const Kontour3d &second = rawContours.at(j);
            if (first.surface != second.surface || first.segments.isEmpty() ||
                second.segments.isEmpty())
                continue;
            const ZelXPoint as = first.segments.first().start;
            const ZelXPoint ae = first.segments.last().end;
            const ZelXPoint bs = second.segments.first().start;
            const ZelXPoint be = second.segments.last().end;
            joined = true;
            // Equal starts or equal ends mean that the chains run against each other, so the
            // second one is reversed: P0-P1 and P2-P1 share their end and become P0-P1-P2.
            if (tubeSamePoint(as, bs))
                first.prepend(second, true);
            else if (tubeSamePoint(as, be))
                first.prepend(second, false);
            else if (tubeSamePoint(ae, bs))
                first.append(second, false);
            else if (tubeSamePoint(ae, be))
                first.append(second, true);
            else
                joined = false;
            if (joined)
                rawContours.remove(j);
        }
        a = joined ? 0 : a + 1;
    }
    for (Kontour3d &contour : rawContours) {
        if (contour.segments.isEmpty())
            continue;
        if (tubeSamePoint(contour.segments.first().start, contour.segments.last().end))
            contour.closed = true;
        contour.updateXtrema();
    }
}
