/*
 * Does the arc arithmetic of the editor: angles, nearest points, distances, and centres found from
 * three points or from a radius. An arc's sweep is worked out once at construction, and whether a
 * position belongs to the arc is then decided by angle alone. Distance and nearest point both
 * follow the line from the centre through the query point, keep its crossing with the circle if
 * the sweep contains it, and otherwise fall back to the arc's ends.
 */
#include <cad/karc.h>

#include <cad/cadlogging.h>
#include <cam/arcgeometry.h>
#include <core/geometry.h>
#include <core/numeric.h>
#include <core/planegeometry.h>

#include <algorithm>
#include <cmath>

KArc::KArc(const KPoint *s, const KPoint *e, const KPoint *c, int dir)
    : start(*s), end(*e), center(*c), direction(dir)
{
    radius = std::hypot(start.x - center.x, start.y - center.y);
    startAngle = CalcAngle(start.x - center.x, start.y - center.y);
    endAngle = CalcAngle(end.x - center.x, end.y - center.y);
    // For start (1,0), end (0,1) and centre (0,0), direction +1 sweeps pi/2 and direction -1
    // sweeps -3 pi/2. Equal start and end give 0 counter-clockwise but a full turn clockwise.
    sweep = CalcDelta(startAngle, endAngle, direction, false);
}

bool isPointInsideArc(const KArc *arc, double x, double y)
{
    const double a = CalcAngle(x - arc->center.x, y - arc->center.y);
    // Passes the turn from the start to the point and from the point to the end. Inside the arc
    // the two add up to the sweep; outside they exceed it by a full turn.
    return arcSweepContains(arc->sweep, CalcDelta(arc->startAngle, a, arc->direction, false),
                            CalcDelta(a, arc->endAngle, arc->direction, false), 1e-9);
}

KPoint nearest2line(KPoint p, KPoint a, KPoint b)
{
    KPoint f;
    projectionPointLine(a.x, a.y, b.x, b.y, p.x, p.y, f.x, f.y);
    // The foot is already on the line, so a box test is enough. The margin matters for horizontal
    // and vertical segments, whose box has no thickness and would lose the foot to rounding.
    if (f.x > std::min(a.x, b.x) - 1e-6 && f.x < std::max(a.x, b.x) + 1e-6 &&
        f.y > std::min(a.y, b.y) - 1e-6 && f.y < std::max(a.y, b.y) + 1e-6)
        return f;
    return sqr2(p.x - b.x, p.y - b.y) > sqr2(p.x - a.x, p.y - a.y) ? a : b;
}

int intersectionArcLine(const KArc *arc, const KPoint *p1, const KPoint *p2, QVector<KPoint> *out)
{
    if (!out)
        return 0;
    out->clear();
    KPoint crossing;
    // Only the crossing nearer to p2 is tried. For the upper half of a unit circle about (0,0), p1
    // (0,0) and p2 (0,-2) give 0, although the line also meets the arc at (0,1).
    if (nearestLineCircleCrossing(arc->center, arc->radius, *p1, *p2, crossing) &&
        isPointInsideArc(arc, crossing.x, crossing.y))
        out->append(crossing);
    return out->size();
}

double distance2arc(double x, double y, const KArc *arc)
{
    const KPoint q(x, y);
    QVector<KPoint> list;
    const int count = intersectionArcLine(arc, &arc->center, &q, &list);
    qCDebug(lcCad).noquote() << "distance2arc:" << count << q.out() << "START::" << arc->start.out()
                             << "END::" << arc->end.out();
    if (count > 0)
        return std::fabs(std::hypot(x - arc->center.x, y - arc->center.y) - arc->radius);
    return std::fmin(std::hypot(x - arc->start.x, y - arc->start.y),
                     std::hypot(x - arc->end.x, y - arc->end.y));
}

KPoint nearest2arc(KPoint p, const KArc *arc)
{
    QVector<KPoint> list;
    // Uses the same crossing as distance2arc, so the point and the distance agree.
    if (intersectionArcLine(arc, &arc->center, &p, &list) > 0)
        return list.first();
    const double toStart = std::hypot(p.x - arc->start.x, p.y - arc->start.y);
    const double toEnd = std::hypot(p.x - arc->end.x, p.y - arc->end.y);
    return toStart < toEnd ? arc->start : arc->end;
}

double getArcCenterPoint(const KPoint *p1, const KPoint *p2, const KPoint *p3, KPoint *center)
{
    // The centre is where the perpendicular bisectors of the two chords cross.
    const double x1 = p1->x, y1 = p1->y, x2 = p2->x, y2 = p2->y, x3 = p3->x, y3 = p3->y;
    // Midpoints of the chords p1-p2 (a) and p2-p3 (b); a vertical chord's bisector is the
    // horizontal line through its midpoint, a horizontal chord's the vertical one.
    const double ax = (x1 + x2) / 2, ay = (y1 + y2) / 2;
    const double bx = (x2 + x3) / 2, by = (y2 + y3) / 2;
    // Axis-parallel chords are sorted out first, because the general formula divides by ma and
    // needs both slopes.
    const bool aVertical = std::fabs(x2 - x1) < 1e-9, aHorizontal = std::fabs(y2 - y1) < 1e-9;
    const bool bVertical = std::fabs(x3 - x2) < 1e-9, bHorizontal = std::fabs(y3 - y2) < 1e-9;
    const double ma = aVertical ? 0.0 : (y2 - y1) / (x2 - x1);
    const double mb = bVertical ? 0.0 : (y3 - y2) / (x3 - x2);
    KPoint c;
    if (aVertical && bVertical) {
        if (!aHorizontal) {
            *center = KPoint(bx, ay);
            return -1;
        }
        // p1 and p2 are one point: the circle on p2-p3 as its diameter.
        c = KPoint(ax, by);
    } else if (aHorizontal && bHorizontal) {
        *center = KPoint(bx, ay);
        return -1;
    } else if (aVertical) {
        // For (0,0), (0,2), (2,2) this gives the centre (1,1).
        c = bHorizontal ? KPoint(bx, ay) : KPoint(bx - mb * (ay - by), ay);
    } else if (aHorizontal) {
        // Chord b cannot be horizontal here, so mb is not zero when it is divided by.
        c = bVertical ? KPoint(ax, by) : KPoint(ax, -(ax - bx) / mb + by);
    } else if (bVertical) {
        c = KPoint(ax - ma * (by - ay), by);
    } else if (bHorizontal) {
        c = KPoint(bx, -(bx - ax) / ma + ay);
    } else {
        // Equal slopes mean parallel bisectors, and mb - ma is the divisor below.
        if (std::fabs(ma - mb) <= 1e-9) {
            qCDebug(lcCad) << "ERROR::The three pts are colinear\n";
            return -1;
        }
        // For (5,0), (3,4), (-4,3) the slopes are -2 and 1/7, which gives the centre (0,0) and
        // radius 5.
        c.x = (ma * mb * (y1 - y3) + mb * (x1 + x2) - ma * (x2 + x3)) / (2 * (mb - ma));
        c.y = -(c.x - ax) / ma + ay;
    }
    *center = c;
    return std::hypot(c.x - x1, c.y - y1);
}

void getArcCenterPoint(KPoint start, KPoint end, KPoint *center, double radius, int direction)
{
    const double dx = end.x - start.x, dy = end.y - start.y;
    const double d = std::hypot(dx, dy) / 2;
    if (d > radius) {
        const double deltaR = d - radius;
        if (deltaR < 1e-4 || deltaR / radius < 1e-5) {
            radius = d;
        } else {
            qCDebug(lcCad).nospace() << "getArcCenterPoint::deltaR=" << deltaR << "=" << d << "-"
                                     << radius << " xxxxx " << dx << " " << dy;
            return;
        }
    }
    // alpha is the angle at the start between chord and radius. From (0,0) to (2,0) with radius
    // sqrt(2), d is 1 and alpha pi/4, so direction +1 puts the centre at (1,1) and -1 at (1,-1).
    // The arc in that direction is thus at most half a circle.
    const double alpha = radius > 1e-9 ? std::acos(std::fmin(1.0, d / radius)) : 0.0;
    const double theta = direction * alpha + CalcAngle(dx, dy);
    *center = KPoint(start.x + radius * std::cos(theta), start.y + radius * std::sin(theta));
}

int getPointSide(const KPoint *p, const KPoint *a, const KPoint *b)
{
    if (std::fabs(b->x - a->x) > 1e-9) {
        // Above means left only when the line runs towards +X, hence the swapped signs below. For
        // a (0,0), b (2,2), p (0,1) the result is -1, and with a and b exchanged +1.
        const bool above = p->y > a->y + (b->y - a->y) / (b->x - a->x) * (p->x - a->x);
        if (b->x > a->x)
            return above ? -1 : 1;
        return above ? 1 : -1;
    }
    return b->y - a->y > 0 ? sign(p->x - a->x) : -sign(p->x - a->x);
}
