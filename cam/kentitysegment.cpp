/*
 * Builds a drawing segment from a CAM segment, measures distances to it, moves and reshapes it,
 * and compares it with others. Since the same fields mean different things by type, most methods
 * branch on type first. Arc queries turn points into directions about center and compare sweeps
 * taken in one sense; arc distance and arc-line crossing both go through arcCrossing. Moving an
 * end rebuilds an arc's center from bulge, while fillBulge derives bulge from center, so whichever
 * of the two is the source must be right before the call. direction is an arc's sense but a line's
 * constant term after makeLine.
 */
#include <cam/kentitysegment.h>

#include <cam/arcgeometry.h>
#include <cam/camlogging.h>
#include <cam/kcontour.h>
#include <cam/rotate_2d_t.h>
#include <core/geometry.h>
#include <core/planegeometry.h>
#include <nc/kimport2d.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{

constexpr double Pi = 3.14159265358979323846;

double directionOf(const KPoint &from, const KPoint &to)
{
    return CalcAngle(to.x - from.x, to.y - from.y);
}

double distanceOf(const KPoint &a, double x, double y)
{
    return std::hypot(x - a.x, y - a.y);
}

KPoint midpoint(const KPoint &a, const KPoint &b)
{
    return KPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// The smallest distance from (x, y) to the chain start, the curve at t = 1/8 .. 7/8, end.
template <typename Curve>
double distanceToChords(const KPoint &start, const KPoint &end, double x, double y, Curve curve)
{
    KPoint previous = start;
    double best = HUGE_VAL;
    for (int k = 1; k <= 8; ++k) {
        // The last chord ends at the stored end point rather than at a computed curve(1), so
        // rounding leaves no gap there. For a quadratic over (0,0), (1,2), (2,0), k = 4 gives the
        // vertex (1,1).
        const KPoint next = k < 8 ? curve(k / 8.0) : end;
        best = std::fmin(best, distance2segment(x, y, previous.x, previous.y, next.x, next.y));
        previous = next;
    }
    return best;
}

} // namespace

// A record read from a file may hold any number in direction.
int KEntitySegment::directionSense() const
{
    // NaN must be caught first: it fails both range comparisons below and would reach the cast,
    // and converting NaN or an out-of-range double to int is undefined.
    if (std::isnan(direction))
        return 0;
    if (direction >= double(INT_MAX))
        return INT_MAX;
    if (direction <= double(INT_MIN))
        return INT_MIN;
    // The cast drops the fraction towards zero, so -1.7 gives -1 and 0.9 gives 0.
    return int(direction);
}

KEntitySegment::KEntitySegment(const KEntitySegment *other)
{
    if (!other)
        return;
    start = other->start;
    end = other->end;
    center = other->center;
    knot2 = other->knot2;
    bulge = other->bulge;
    lineA = other->lineA;
    lineB = other->lineB;
    direction = other->direction;
    radius = other->radius;
    type = other->type;
}

KEntitySegment::KEntitySegment(const KImport2D *k)
{
    if (!k)
        return;
    start = KPoint(k->start.x, k->start.y);
    end = KPoint(k->end.x, k->end.y);
    center = KPoint(k->center.x, k->center.y);
    radius = k->rx;
    switch (k->action) {
    case KImport2D::Line:
        type = Line;
        break;
    // The sense comes from the action here, but adjustArc later takes it from the sign of bulge,
    // so the two have to agree for the arc to keep its sense after an edit.
    case KImport2D::ArcCounterClockwise:
        type = Arc;
        bulge = k->getBulge();
        direction = 1.0;
        break;
    case KImport2D::ArcClockwise:
        type = Arc;
        bulge = k->getBulge();
        direction = -1.0;
        break;
    case KImport2D::Spline:
        qCDebug(lcCam) << "SPLINE supposed to be handled in parent constructor(EntityPolyline)";
        break;
    default:
        qCDebug(lcCam) << "KEntitySegment(KImport2D* k)::UNKNOWN ACTION::" << k->action;
        break;
    }
}

void KEntitySegment::setAB(double x1, double y1, double x2, double y2)
{
    start = KPoint(x1, y1);
    end = KPoint(x2, y2);
}

// Only the ends are compared, so an arc that closes on itself counts as empty too. The sum of the
// two differences is stricter than the straight distance: 0.00006 in both x and y gives 0.00012,
// not empty, though the points are about 0.000085 apart.
bool KEntitySegment::isEmpty() const
{
    return std::fabs(start.x - end.x) + std::fabs(start.y - end.y) < 1e-4;
}

// For an arc this is the chord: a half circle of radius 1 gives 2, not pi.
double KEntitySegment::length() const
{
    return std::hypot(end.x - start.x, end.y - start.y);
}

double KEntitySegment::isStart(double x, double y) const
{
    return std::fabs(start.x - x) + std::fabs(start.y - y);
}

double KEntitySegment::isEnd(double x, double y) const
{
    return std::fabs(end.x - x) + std::fabs(end.y - y);
}

bool KEntitySegment::pointOnTheEnd(double x, double y) const
{
    return isStart(x, y) < 1e-8 || isEnd(x, y) < 1e-8;
}

// Only the box is tested, so for a line from (0,0) to (10,10) the point (9,1) passes. The answer
// means "on the line" only for a point already known to lie on the infinite line.
bool KEntitySegment::pointOnTheLine(double x, double y) const
{
    return x >= std::min(start.x, end.x) - 1e-8 && x <= std::max(start.x, end.x) + 1e-8 &&
           y >= std::min(start.y, end.y) - 1e-8 && y <= std::max(start.y, end.y) + 1e-8;
}

bool KEntitySegment::isPointInsideLine(double x, double y) const
{
    return isPointInsideLine(KPoint(x, y), start, end);
}

bool KEntitySegment::isPointInsideLine(KPoint p, KPoint a, KPoint b)
{
    // The widening matters for horizontal and vertical lines: their box has no height or width,
    // and strict comparisons without it would reject every point.
    return p.x > std::min(a.x, b.x) - 1e-9 && p.x < std::max(a.x, b.x) + 1e-9 &&
           p.y > std::min(a.y, b.y) - 1e-9 && p.y < std::max(a.y, b.y) + 1e-9;
}

// Compares three sweeps taken in the same sense: the whole arc, start to point and point to end.
// On a counter-clockwise arc from 0 to 90 degrees, a point at 30 gives 90, 30 and 60, where the
// parts add up to the whole; a point at 180 gives parts of 180 and 270.
bool KEntitySegment::isPointInsideArc(double x, double y) const
{
    const int dir = directionSense();
    const double a0 = directionOf(center, start);
    const double a1 = directionOf(center, end);
    const double a = directionOf(center, KPoint(x, y));
    // The editor measures this sweep in degrees: its end tolerance is 1e-9 degrees.
    return arcSweepContains(CalcDelta(a0, a1, dir, false), CalcDelta(a0, a, dir, false),
                            CalcDelta(a, a1, dir, false), 1e-9 * Pi / 180);
}

bool KEntitySegment::isPointOnArc(KPoint p) const
{
    if (type == Circle)
        return true;
    if (type != Arc)
        return false;
    const int dir = directionSense();
    const double a0 = directionOf(center, start);
    const double s = CalcDelta(a0, directionOf(center, end), dir, false);
    const double sp = CalcDelta(a0, directionOf(center, p), dir, false);
    if (s * sp < 0)
        return false;
    // Sizes are compared because clockwise sweeps are negative. From 90 degrees clockwise to 0 the
    // sweep is -90: a point at 45 gives -45 and is on the arc, one at 180 gives -270 and is not.
    return std::fabs(sp) <= std::fabs(s);
}

double KEntitySegment::getArcDeltaAngle(int dir) const
{
    return CalcDelta(directionOf(center, start), directionOf(center, end), dir, false);
}

// Unlike the overload with a sense, this one overwrites direction. With start at 0 and end at 270
// degrees, d is 270, so direction becomes -1 and the result is 90. Exactly half a turn stays
// counter-clockwise.
double KEntitySegment::getArcDeltaAngle()
{
    const double d = getArcDeltaAngle(+1);
    if (d > Pi) {
        direction = -1.0;
        return 2 * Pi - d;
    }
    direction = 1.0;
    return d;
}

double KEntitySegment::distance2point(double x, double y) const
{
    switch (type) {
    case Line:
        return distance2segment(x, y, start.x, start.y, end.x, end.y);
    case Arc:
        return distance2arc(x, y);
    case Circle:
        return distance2circle(x, y);
    case CubicBezier:
        return distance2bspline(x, y);
    case QuadraticBezier:
    case 5:
        return distance2bspline2(x, y);
    default:
        qCDebug(lcCam) << "ERROR:distance2point(x,y)::UNKNOWN SEGMENT::" << type;
        return 1e9;
    }
}

double KEntitySegment::distance2arc(double x, double y) const
{
    KPoint crossing;
    // The line runs from the centre through the query point, and arcCrossing picks the crossing
    // nearer its second point, which is the one on the query point's side. If that lies outside
    // the sweep, the closest point of the arc is one of its ends.
    if (arcCrossing(center, KPoint(x, y), crossing)) {
        const double r = type == Circle ? radius : distanceOf(center, start.x, start.y);
        return std::fabs(distanceOf(center, x, y) - r);
    }
    return std::fmin(distanceOf(start, x, y), distanceOf(end, x, y));
}

double KEntitySegment::distance2circle(double x, double y) const
{
    return std::fabs(distanceOf(center, x, y) - radius);
}

double KEntitySegment::distance2bspline(double x, double y) const
{
    return distanceToChords(start, end, x, y, [this](double t) {
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        return KPoint(a * start.x + b * center.x + c * knot2.x + d * end.x,
                      a * start.y + b * center.y + c * knot2.y + d * end.y);
    });
}

double KEntitySegment::distance2bspline2(double x, double y) const
{
    return distanceToChords(start, end, x, y, [this](double t) {
        const double u = 1 - t;
        const double a = u * u, b = 2 * u * t, c = t * t;
        return KPoint(a * start.x + b * center.x + c * end.x,
                      a * start.y + b * center.y + c * end.y);
    });
}

int KEntitySegment::intersectionArcLine(KPoint p1, KPoint p2, QVector<KPoint> *out) const
{
    if (!out)
        return 0;
    out->clear();
    KPoint crossing;
    if (arcCrossing(p1, p2, crossing))
        out->append(crossing);
    return out->size();
}

bool KEntitySegment::arcCrossing(const KPoint &p1, const KPoint &p2, KPoint &point) const
{
    // The radius is measured from center to start, not read from the radius field, which edits to
    // an arc leave alone. The sweep test runs after point has been passed out, so point is
    // meaningful only when the result is true.
    return nearestLineCircleCrossing(center, distanceOf(center, start.x, start.y), p1, p2, point) &&
           isPointInsideArc(point.x, point.y);
}

// From (1,2) to (4,6) this gives A = -4, B = 3 and C = -2, and the end checks out: -16 + 18 - 2 =
// 0. C overwrites direction, so calling this on an arc would destroy its sense.
void KEntitySegment::makeLine()
{
    lineA = start.y - end.y;
    lineB = end.x - start.x;
    direction = -(lineA * start.x + lineB * start.y);
}

void KEntitySegment::translate(double dx, double dy)
{
    for (KPoint *p : {&start, &end, &center, &knot2}) {
        p->x += dx;
        p->y += dy;
    }
}

// bulge needs no change because it depends only on the sweep angle, which a positive factor keeps.
// With cx = 10 and f = 2, an x of 13 moves to 16.
void KEntitySegment::scale(double cx, double cy, double f)
{
    for (KPoint *p : {&start, &end, &center, &knot2}) {
        p->x = cx + (p->x - cx) * f;
        p->y = cy + (p->y - cy) * f;
    }
    radius *= f;
}

void rotate2d(rotate_2d_t *r)
{
    // Both offsets are taken before r->x is overwritten, since the new y needs the old x. A
    // quarter turn about the origin takes (1,0) to (0,1).
    const double dx = r->x - r->center.x;
    const double dy = r->y - r->center.y;
    r->x = r->center.x + r->cos * dx - r->sin * dy;
    r->y = r->center.y + r->sin * dx + r->cos * dy;
}

// The caller fills in the centre, sine and cosine; the point in r is only scratch space. One r can
// therefore serve many segments without computing the sine and cosine again.
void KEntitySegment::rotate(rotate_2d_t *r)
{
    if (!r)
        return;
    for (KPoint *p : {&start, &end, &center, &knot2}) {
        r->x = p->x;
        r->y = p->y;
        rotate2d(r);
        p->x = r->x;
        p->y = r->y;
    }
}

void KEntitySegment::rotate(double cx, double cy, double angle)
{
    rotate_2d_t r;
    r.center = KPoint(cx, cy);
    r.sin = std::sin(angle);
    r.cos = std::cos(angle);
    rotate(&r);
    // Restricted to lines because makeLine writes direction, which for an arc holds the sense of
    // travel.
    if (type == Line)
        makeLine();
}

// An arc keeps its bulge, hence its sweep angle, and its size follows the new chord. A half circle
// with bulge 1 from (2,0) to (4,0), moved to start at (0,0), gets its center at (2,0). Circles and
// Beziers keep center, which for a Bezier is a control point.
void KEntitySegment::adjustStart(double x, double y)
{
    start = KPoint(x, y);
    if (type == Line)
        center = midpoint(start, end);
    else if (type == Arc)
        adjustArc();
}

void KEntitySegment::adjustEnd(double x, double y)
{
    end = KPoint(x, y);
    if (type == Line)
        center = midpoint(start, end);
    else if (type == Arc)
        adjustArc();
}

void KEntitySegment::adjustBulge(double b)
{
    bulge = b;
    // The arc's radius grows without bound as the bulge nears 0: for a chord of 1 and a bulge of
    // 1e-6 it is already about 250000. Below that the arc is treated as straight.
    if (std::fabs(b) < 1e-6) {
        type = Line;
        direction = 0.0;
        center = midpoint(start, end);
        return;
    }
    type = Arc;
    adjustArc();
}

void KEntitySegment::adjustArc()
{
    direction = bulge > 0 ? 1.0 : -1.0;
    // bulgeCenter makes the bulge of its first vertex 0 for two equal points: the segment
    // keeps its own.
    cavc_vertex first{start.x, start.y, bulge};
    cavc_vertex second{end.x, end.y, bulge};
    // bulgeCenter reports the radius here, but it is dropped; arc measurements take the distance
    // from start to center instead.
    double r = 0.0;
    const cavc_point c = bulgeCenter(&first, &second, r);
    center = KPoint(c.x, c.y);
}

void KEntitySegment::fillBulge()
{
    const double d = getArcDeltaAngle();
    const double b = std::tan(d / 4);
    // The sweep is at most pi, so b is at most about 1, and this cap catches the half circle. A
    // quarter circle gives tan(22.5 degrees), about 0.4142, and passes through unchanged.
    if (b > 0.999999) {
        bulge = 0.999999;
        type = Arc;
        direction = 1.0;
    } else if (b < -0.999999) {
        bulge = -0.999999;
        type = Arc;
        direction = -1.0;
    } else {
        bulge = b;
        type = std::fabs(b) > 1e-6 ? Arc : Line;
        direction = b > 0 ? 1.0 : -1.0;
    }
    qCDebug(lcCam) << "KEntitySegment::fillBulge()" << bulge << "delta=" << d * 180 / Pi
                   << direction;
}

bool KEntitySegment::isEqual(const KEntitySegment &other) const
{
    if (type != other.type)
        return false;
    // Start, end and the start mark are left out, so circles that differ only in where they begin
    // are still equal.
    if (type == Circle)
        return std::fabs(radius - other.radius) <= 1e-4 && center.isEqual(other.center);
    if (start.isEqual(other.start) && end.isEqual(other.end)) {
        if (type == Line) {
            qCDebug(lcCam) << "KEntitySegment::isEqual::LINES::START-START";
            return true;
        }
        if (type == Arc) {
            const bool same = std::fabs(bulge - other.bulge) < 1e-4;
            if (same)
                qCDebug(lcCam) << "KEntitySegment::isEqual::ARCS::START-START";
            return same;
        }
    }
    if (start.isEqual(other.end) && end.isEqual(other.start)) {
        if (type == Line) {
            qCDebug(lcCam) << "KEntitySegment::isEqual::LINES::START-END";
            return true;
        }
        if (type == Arc) {
            // Travelling an arc backwards flips the sign of its bulge: 0.4142 from A to B is the
            // same curve as -0.4142 from B to A, so the sum is near 0.
            const bool same = std::fabs(bulge + other.bulge) < 1e-4;
            if (same)
                qCDebug(lcCam) << "KEntitySegment::isEqual::ARCS::START-END";
            return same;
        }
    }
    // Lines and arcs with matching ends have already returned, so this decides mainly for Beziers.
    // Points are compared in order only: a reversed Bezier is not equal here, though isEqualX
    // accepts it.
    return start.isEqual(other.start) && end.isEqual(other.end) &&
           center.isEqual(other.center) && knot2.isEqual(other.knot2) &&
           std::fabs(bulge - other.bulge) <= 1e-4 && std::fabs(lineA - other.lineA) <= 1e-4 &&
           std::fabs(lineB - other.lineB) <= 1e-4 &&
           std::fabs(direction - other.direction) <= 1e-4;
}

static bool isBezier(int type)
{
    return type == KEntitySegment::QuadraticBezier || type == KEntitySegment::CubicBezier;
}

// Two Beziers are one curve when their points match in order or fully reversed; a quadratic's
// knot2 is no point of its curve.
static bool sameBezier(const KEntitySegment &a, const KEntitySegment &b)
{
    if (a.type != b.type)
        return false;
    const bool cubic = a.type == KEntitySegment::CubicBezier;
    const bool inOrder = a.start.isEqual(b.start) && a.center.isEqual(b.center) &&
                         (!cubic || a.knot2.isEqual(b.knot2)) && a.end.isEqual(b.end);
    // center sits next to start and knot2 next to end, so reversing a cubic swaps them, while a
    // quadratic keeps its single control point.
    const bool reversed = a.start.isEqual(b.end) && a.end.isEqual(b.start) &&
                          (cubic ? a.center.isEqual(b.knot2) && a.knot2.isEqual(b.center)
                                 : a.center.isEqual(b.center));
    return inOrder || reversed;
}

bool KEntitySegment::isEqualX(const KEntitySegment &other) const
{
    // A Bezier's bulge is 0 whatever its control points: only its points tell it apart.
    if (isBezier(type) || isBezier(other.type))
        return isBezier(type) && isBezier(other.type) && sameBezier(*this, other);
    // Circles are settled before the end points are looked at, because centre and radius alone
    // define them.
    if (type == Circle || other.type == Circle)
        return type == Circle && other.type == Circle &&
               std::fabs(radius - other.radius) <= 1e-4 && center.isEqual(other.center);
    const bool lines = type == Line && other.type == Line;
    if (start.isEqual(other.start)) {
        if (end.isEqual(other.end)) {
            if (lines) {
                qCDebug(lcCam) << "KEntitySegment::isEqual::LINES::START-START";
                return true;
            }
            if (type == Arc && other.type == Arc && std::fabs(bulge - other.bulge) < 1e-4) {
                qCDebug(lcCam) << "KEntitySegment::isEqual::ARCS::START-START";
                return true;
            }
        } else if (lines && distance2point(other.end.x, other.end.y) < 1e-4) {
            // The lines share a start and the other's end lies on this one: (0,0)-(4,0) duplicates
            // (0,0)-(10,0). Asked the other way round, (10,0) is 6 away from the shorter line, so
            // the answer is false.
            return true;
        }
    }
    if (start.isEqual(other.end)) {
        if (end.isEqual(other.start)) {
            if (lines) {
                qCDebug(lcCam) << "KEntitySegment::isEqual::LINES::START-END";
                return true;
            }
            if (std::fabs(bulge + other.bulge) < 1e-4) {
                qCDebug(lcCam) << "KEntitySegment::isEqual::ARCS::START-END";
                return true;
            }
            return false;
        }
        if (!lines)
            return false;
        if (distance2point(other.start.x, other.start.y) < 1e-4)
            return true;
    }
    // Covers a line lying within this one, such as (2,0)-(6,0) on (0,0)-(10,0). A segment is
    // convex, so having both ends on it is enough for the whole line to lie on it.
    return lines && distance2point(other.start.x, other.start.y) < 1e-4 &&
           distance2point(other.end.x, other.end.y) < 1e-4;
}
