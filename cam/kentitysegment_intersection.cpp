// The crossings of two editor segments: lines, bulge arcs and full circles, closed-form, with
// the points in the order the split, intersection and fillet commands rely on.
#include <cam/kentitysegment.h>

#include <cam/camlogging.h>

#include <cmath>

namespace
{

// The crossings of the circles about c1 of radius r1 and about c2 of radius r2 into p1 (right
// of the direction c1 -> c2) and p2 (left of it): 0 when they do not meet (apart, nested or
// concentric), 1 when the two points lie within `same` of each other (|dx| + |dy|), else 2.
// `shortLine` is logged when the construction's height comes out clearly negative.
int circleCrossings(const KPoint &c1, double r1, const KPoint &c2, double r2, double same,
                    const char *shortLine, KPoint &p1, KPoint &p2)
{
    // Circles of radius 5 about (0, 0) and (8, 0) give d = 8, a = 4 and h = 3, hence p1 = (4, -3)
    // and p2 = (4, 3). Swapping the circles reverses dx and dy and so exchanges p1 and p2: the
    // argument order decides the point order.
    const double dx = c2.x - c1.x, dy = c2.y - c1.y;
    const double d = std::hypot(dx, dy);
    // The 1e-9 slack keeps circles that touch but for rounding. The test on d keeps the divisions
    // below away from zero, so two equal circles on one centre report no crossing.
    if (r1 + r2 < d - 1e-9 || d + 1e-9 < std::fabs(r1 - r2) || d < 1e-9)
        return 0;
    const double a = (d * d + r1 * r1 - r2 * r2) / (2 * d);
    // Touching circles let through by the slack can give h2 just below zero; h then stays 0, both
    // points fall on p0 and the count is 1.
    const double h2 = r1 * r1 - a * a;
    double h = 0.0;
    if (h2 > 0)
        h = std::sqrt(h2);
    else if (h2 <= -1e-7)
        qCDebug(lcCam) << shortLine;
    const KPoint p0(c1.x + a * dx / d, c1.y + a * dy / d);
    p1 = KPoint(p0.x + h * dy / d, p0.y - h * dx / d);
    p2 = KPoint(p0.x - h * dy / d, p0.y + h * dx / d);
    return std::fabs(p1.x - p2.x) + std::fabs(p1.y - p2.y) > same ? 2 : 1;
}

double radiusOf(const KEntitySegment *arc)
{
    // Measured from the arc's own points, so its `radius` field plays no part in the crossings.
    return std::hypot(arc->start.x - arc->center.x, arc->start.y - arc->center.y);
}

// `out` cleared, then the crossings of the two circles that `accept` takes, in order; the
// count.
template <typename Accept>
int crossingsInto(QVector<KPoint> *out, const KPoint &c1, double r1, const KPoint &c2, double r2,
                  double same, const char *shortLine, Accept accept)
{
    out->clear();
    KPoint p[2];
    // With n = 1 only p[0] is offered to `accept`; its near twin p[1] is dropped untested.
    const int n = circleCrossings(c1, r1, c2, r2, same, shortLine, p[0], p[1]);
    for (int i = 0; i < n; ++i) {
        if (accept(p[i]))
            out->append(p[i]);
    }
    return out->size();
}

bool always(const KPoint &)
{
    return true;
}

} // namespace

int intersectionCircles(double x1, double y1, double r1, double x2, double y2, double r2,
                        QVector<KPoint> *out)
{
    if (!out)
        return 0;
    return crossingsInto(out, KPoint(x1, y1), r1, KPoint(x2, y2), r2, 1e-7,
                         "CIRCLES_INTERSECTION::Hypotenuse shorter catet???", always);
}

int KEntitySegment::intersection(KEntitySegment *other, QVector<KPoint> *out)
{
    if (!other || !out)
        return 0;
    // Mixed pairs are handed over with the line first, or the circle before the arc, so their
    // points come in the same order whichever segment is asked. Two arcs or two circles run from
    // this segment to `other`, so asking the other one reverses a pair of points.
    const int a = type, b = other->type;
    if (a == Line && b == Line)
        return intersectionLines(other, out);
    if (a == Line && b == Arc)
        return intersectionLineArc(this, other, out);
    if (a == Line && b == Circle)
        return intersectionLineCircle(this, other, out);
    if (a == Arc && b == Line)
        return intersectionLineArc(other, this, out);
    if (a == Arc && b == Arc)
        return intersectionArcs(other, out);
    if (a == Arc && b == Circle)
        return intersectionCircleArc(other, this, out);
    if (a == Circle && b == Line)
        return intersectionLineCircle(other, this, out);
    if (a == Circle && b == Arc)
        return intersectionCircleArc(this, other, out);
    if (a == Circle && b == Circle)
        return intersectionCircles(other, out);
    qCDebug(lcCam) << "Unknown TYpes to detect Intersetion:" << a << b;
    return 0;
}

int KEntitySegment::intersectionLines(KEntitySegment *other, QVector<KPoint> *out)
{
    if (!other || !out)
        return 0;
    // For a line, `direction` is read as C of A*x + B*y + C = 0, so makeLine() has to run before
    // the coefficients are taken.
    makeLine();
    other->makeLine();
    const double a1 = lineA, b1 = lineB, c1 = direction;
    const double a2 = other->lineA, b2 = other->lineB, c2 = other->direction;
    const double det = a1 * b2 - b1 * a2;
    if (std::fabs(det) >= 1e-9) {
        // Cramer's rule: x = 2 as (1, 0, -2) and y = 3 as (0, 1, -3) give det = 1 and p = (2, 3).
        const KPoint p((b1 * c2 - b2 * c1) / det, (c1 * a2 - a1 * c2) / det);
        if (pointOnTheLine(p.x, p.y) && other->pointOnTheLine(p.x, p.y)) {
            out->append(p);
            return 1;
        }
    }
    // Parallel lines, or a crossing off either segment: no point, whatever the list held.
    out->clear();
    return 0;
}

int KEntitySegment::intersectionLineArc(KEntitySegment *line, KEntitySegment *arc,
                                        QVector<KPoint> *out)
{
    if (!line || !arc || !out)
        return 0;
    line->makeLine();
    const double A = line->lineA, B = line->lineB, C = line->direction;
    // The points lie on the circle enlarged by 1e-9.
    const double R = radiusOf(arc) + 1e-9;
    // h is the centre's signed distance from the line times sqrt(l), so the tests compare squares
    // scaled by l. For 3x + 4y - 25 = 0 and a centre at the origin, h = -25 and l = 25: the
    // distance is 5 and the foot (3, 4).
    const double h = A * arc->center.x + B * arc->center.y + C;
    const double l = A * A + B * B;
    // A line of no length has no direction.
    if (!(l > 0))
        return out->size();
    if (l * R * R < h * h) {
        qCDebug(lcCam) << "intersection_LineArc()::no points";
        return 0;
    }
    const KPoint foot(arc->center.x - A * h / l, arc->center.y - B * h / l);
    const auto accept = [&](const KPoint &p) {
        return line->isPointInsideLine(p.x, p.y) && arc->isPointInsideArc(p.x, p.y);
    };
    if (std::fabs(h * h - l * R * R) >= 1e-9) {
        // (B, -A) has length sqrt(l), hence the second division by l. For 2y - 6 = 0 and R = 5
        // about the origin, l = 4, the foot is (0, 3) and s = 2, giving p1 = (4, 3) and p2 = (-4,
        // 3).
        const double s = std::sqrt(std::fmax(0.0, (R * R - h * h / l) / l));
        const KPoint p1(foot.x + s * B, foot.y - s * A);
        const KPoint p2(foot.x - s * B, foot.y + s * A);
        if (accept(p1))
            out->append(p1);
        if (accept(p2))
            out->append(p2);
        // The list is not cleared in this method, so its size equals the crossings found only when
        // the caller passes it empty.
        return out->size();
    }
    qCDebug(lcCam).noquote() << "intersection_LineArc()::1 point" << foot.out()
                             << arc->center.out();
    if (!accept(foot))
        return 0;
    out->append(foot);
    return 1;
}

int KEntitySegment::intersectionLineCircle(KEntitySegment *line, KEntitySegment *circle,
                                           QVector<KPoint> *out)
{
    if (!line || !circle || !out)
        return 0;
    line->makeLine();
    const double A = line->lineA, B = line->lineB, C = line->direction;
    const double R = circle->radius + 1e-9;
    const double h = A * circle->center.x + B * circle->center.y + C;
    const double l = A * A + B * B;
    if (!(l > 0))
        return out->size();
    if (l * R * R + 5e-9 < h * h)
        return 0;
    const KPoint foot(circle->center.x - A * h / l, circle->center.y - B * h / l);
    if (std::fabs(h * h - l * R * R) < 5e-9) {
        if (!isPointInsideLine(foot, line->start, line->end))
            return 0;
        out->append(foot);
        return 1;
    }
    const double s2 = (R * R - h * h / l) / l;
    qCDebug(lcCam) << "d===" << R * R - h * h / l;
    const double s = s2 > 0 ? std::sqrt(s2) : 0.0;
    // s counts in lengths of (B, -A), so large coefficients can bring it below 1e-9 even when the
    // tangent test did not hold: l = 1e6 with l*R*R - h*h = 5e-7 gives about 7e-10. Such a pair is
    // reported as the foot alone.
    if (s2 <= 0 || s < 1e-9) {
        if (line->isPointInsideLine(foot.x, foot.y))
            out->append(foot);
        return out->size();
    }
    const KPoint p1(foot.x + s * B, foot.y - s * A);
    const KPoint p2(foot.x - s * B, foot.y + s * A);
    if (line->isPointInsideLine(p1.x, p1.y))
        out->append(p1);
    if (line->isPointInsideLine(p2.x, p2.y))
        out->append(p2);
    return out->size();
}

int KEntitySegment::intersectionCircles(KEntitySegment *other, QVector<KPoint> *out)
{
    if (!other || !out)
        return 0;
    return crossingsInto(out, center, radius, other->center, other->radius, 1e-6,
                         "CIRCLES_INTERSECTION::Hypotenuse shortar catet???", always);
}

int KEntitySegment::intersectionArcs(KEntitySegment *other, QVector<KPoint> *out)
{
    if (!other || !out)
        return 0;
    // A point has to lie within both sweeps, so arcs whose circles cross twice may still give one
    // point or none.
    return crossingsInto(out, center, radiusOf(this), other->center, radiusOf(other), 1e-6,
                         "ARCS_INTERSECTION::Hypotenuse shortar catet???", [&](const KPoint &p) {
                             return isPointInsideArc(p.x, p.y) && other->isPointInsideArc(p.x, p.y);
                         });
}

int KEntitySegment::intersectionCircleArc(KEntitySegment *circle, KEntitySegment *arc,
                                          QVector<KPoint> *out)
{
    if (!circle || !arc || !out)
        return 0;
    // The circle has no ends to test, so the arc alone decides. The points come right, then left,
    // of the direction from the circle's centre to the arc's.
    return crossingsInto(out, circle->center, circle->radius, arc->center, radiusOf(arc), 1e-6,
                         "CIRCLES_INTERSECTION::Hypotenuse shortar catet???",
                         [arc](const KPoint &p) { return arc->isPointOnArc(p); });
}
