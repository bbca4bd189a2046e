// Intersections of the polyline engine: line segments, circles and polyline segments.
#include <cavc/intersects.h>
#include <cavc/mathutils.h>
#include <cavc/plinesegment.h>

#include <algorithm>
#include <cmath>

namespace cavc
{

using utils::realThreshold;

namespace
{

// A parameter on [0, 1] widened by the threshold at both ends.
bool paramOnSegment(double t)
{
    return t + realThreshold >= 0.0 && t <= 1.0 + realThreshold;
}

bool coincide(Vector2 a, Vector2 b)
{
    return std::fabs(a.x - b.x) < realThreshold && std::fabs(a.y - b.y) < realThreshold;
}

// A point of the collinear segment a → b's extent, measured along Y for a vertical segment.
bool withinExtent(Vector2 point, Vector2 a, Vector2 b)
{
    const bool vertical = std::fabs(a.x - b.x) < realThreshold;
    const double c = vertical ? point.y : point.x;
    const double lo = vertical ? std::min(a.y, b.y) : std::min(a.x, b.x);
    const double hi = vertical ? std::max(a.y, b.y) : std::max(a.x, b.x);
    return c + realThreshold > lo && c < hi + realThreshold;
}

SegPairIntrResult onePoint(Vector2 p)
{
    return {SegPairIntrType::OnePoint, p, Vector2()};
}

SegPairIntrResult twoPoints(SegPairIntrType kind, Vector2 p1, Vector2 p2)
{
    return {kind, p1, p2};
}

// A line segment against an arc segment: the line's points on the arc's circle that lie on the
// line segment and within the arc's sweep.
SegPairIntrResult intrLineArc(const PlineVertex &lineStart, const PlineVertex &lineEnd,
                              const PlineVertex &arcStart, const PlineVertex &arcEnd)
{
    const ArcCircle arc = arcRadiusAndCenter(arcStart, arcEnd);
    const LineCircleIntrResult r =
        intrLineSeg2Circle2(lineStart.pos(), lineEnd.pos(), arc.radius, arc.center);
    const auto counts = [&](double t, Vector2 &point) {
        if (!paramOnSegment(t))
            return false;
        point = pointFromParametric(lineStart.pos(), lineEnd.pos(), t);
        return pointWithinArcSweepAngle(arc.center, arcStart.pos(), arcEnd.pos(), arcStart.bulge,
                                        point);
    };
    Vector2 p0;
    Vector2 p1;
    if (r.numIntersects == 0)
        return {};
    if (r.numIntersects == 1)
        return counts(r.t0, p0) ? onePoint(p0) : SegPairIntrResult();
    const bool first = counts(r.t0, p0);
    const bool second = counts(r.t1, p1);
    if (first && second)
        return twoPoints(SegPairIntrType::TwoPoints, p0, p1);
    if (first)
        return onePoint(p0);
    if (second)
        return onePoint(p1);
    return {};
}

// Two arcs on the same circle: touching at their ends, overlapping or apart.
SegPairIntrResult intrArcsOnOneCircle(const PlineVertex &v1, const PlineVertex &v2,
                                      const PlineVertex &u1, const PlineVertex &u2, Vector2 center1,
                                      Vector2 center2)
{
    const double a1 = utils::normalizeRadians(angle(center1, v1.pos()));
    const double s1 = 4.0 * std::atan(v1.bulge);
    // The second arc taken in the first one's direction.
    const bool sameDirection = (v1.bulge < 0.0) == (u1.bulge < 0.0);
    const PlineVertex &start2 = sameDirection ? u1 : u2;
    const PlineVertex &end2 = sameDirection ? u2 : u1;
    const double a2 = utils::normalizeRadians(angle(center2, start2.pos()));
    const double s2 = 4.0 * std::atan(sameDirection ? u1.bulge : -u1.bulge);

    if (std::fabs(utils::deltaAngle(a1, a2 + s2)) < realThreshold)
        return onePoint(v1.pos());
    if (std::fabs(utils::deltaAngle(a2, a1 + s1)) < realThreshold)
        return onePoint(start2.pos());

    const bool startIn = utils::angleIsWithinSweep(a1, s1, a2, realThreshold);
    const bool endIn = utils::angleIsWithinSweep(a1, s1, a2 + s2, realThreshold);
    const SegPairIntrType overlap = SegPairIntrType::ArcsOverlap;
    if (startIn && endIn)
        return twoPoints(overlap, start2.pos(), end2.pos());
    if (startIn)
        return twoPoints(overlap, start2.pos(), v2.pos());
    if (endIn)
        return twoPoints(overlap, v1.pos(), end2.pos());
    if (utils::angleIsWithinSweep(a2, s2, a1, realThreshold))
        return twoPoints(overlap, v1.pos(), v2.pos());
    return {};
}

SegPairIntrResult intrArcArc(const PlineVertex &v1, const PlineVertex &v2, const PlineVertex &u1,
                             const PlineVertex &u2)
{
    const ArcCircle arc1 = arcRadiusAndCenter(v1, v2);
    const ArcCircle arc2 = arcRadiusAndCenter(u1, u2);
    const CircleCircleIntrResult r =
        intrCircle2Circle2(arc1.radius, arc1.center, arc2.radius, arc2.center);
    const auto onBoth = [&](Vector2 p) {
        return pointWithinArcSweepAngle(arc1.center, v1.pos(), v2.pos(), v1.bulge, p) &&
               pointWithinArcSweepAngle(arc2.center, u1.pos(), u2.pos(), u1.bulge, p);
    };
    switch (r.intrType) {
    case CircleCircleIntrType::Disjoint:
        return {};
    case CircleCircleIntrType::Tangent:
        return onBoth(r.point1) ? onePoint(r.point1) : SegPairIntrResult();
    case CircleCircleIntrType::TwoPoints: {
        const bool first = onBoth(r.point1);
        const bool second = onBoth(r.point2);
        if (first && second)
            return twoPoints(SegPairIntrType::TwoPoints, r.point1, r.point2);
        if (first)
            return onePoint(r.point1);
        if (second)
            return onePoint(r.point2);
        return {};
    }
    case CircleCircleIntrType::SameCircle:
        break;
    }
    return intrArcsOnOneCircle(v1, v2, u1, u2, arc1.center, arc2.center);
}

} // namespace

LineLineIntrResult intrLineSeg2LineSeg2(Vector2 p0, Vector2 p1, Vector2 q0, Vector2 q1)
{
    LineLineIntrResult result;
    const Vector2 v = p1 - p0;
    const Vector2 u = q1 - q0;
    const Vector2 w = p0 - q0;
    const double d = perpDot(v, u);
    if (std::fabs(d) > realThreshold) {
        result.t0 = perpDot(u, w) / d;
        result.t1 = perpDot(v, w) / d;
        result.point = q0 + result.t1 * u;
        result.intrType = paramOnSegment(result.t0) && paramOnSegment(result.t1)
                              ? LineLineIntrType::Crossing
                              : LineLineIntrType::ExtendedCrossing;
        return result;
    }
    if (std::fabs(perpDot(u, w)) > realThreshold || std::fabs(perpDot(v, w)) > realThreshold)
        return result; // parallel, apart

    // Collinear. A segment whose ends agree within the threshold is a point.
    const bool vIsPoint = coincide(p0, p1);
    const bool uIsPoint = coincide(q0, q1);
    if (vIsPoint || uIsPoint) {
        bool meet = false;
        if (vIsPoint && uIsPoint) {
            meet = coincide(p0, q0);
            result.point = p0;
        } else if (uIsPoint) {
            meet = withinExtent(q0, p0, p1);
            result.point = q0;
        } else {
            meet = withinExtent(p0, q0, q1);
            result.point = p0;
        }
        result.intrType = meet ? LineLineIntrType::Crossing : LineLineIntrType::Disjoint;
        return result;
    }

    // Both proper: the first segment's ends as parameters along the second.
    double s0;
    double s1;
    if (std::fabs(u.x) < realThreshold) {
        s0 = (p0.y - q0.y) / u.y;
        s1 = (p1.y - q0.y) / u.y;
    } else {
        s0 = (p0.x - q0.x) / u.x;
        s1 = (p1.x - q0.x) / u.x;
    }
    double t0 = std::min(s0, s1);
    double t1 = std::max(s0, s1);
    if (t0 > 1.0 + realThreshold || t1 + realThreshold < 0.0)
        return result;
    t0 = std::max(t0, 0.0);
    t1 = std::min(t1, 1.0);
    result.t0 = t0;
    result.t1 = t1;
    if (std::fabs(t1 - t0) < realThreshold) {
        result.intrType = LineLineIntrType::Crossing;
        result.point = q0 + t0 * u;
    } else {
        result.intrType = LineLineIntrType::Overlap;
    }
    return result;
}

LineCircleIntrResult intrLineSeg2Circle2(Vector2 p0, Vector2 p1, double radius, Vector2 center)
{
    LineCircleIntrResult result;
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    const double a = dx * dx + dy * dy;
    if (a < realThreshold) {
        // The segment is a point: on the circle or not.
        const double ex = p0.x - center.x;
        const double ey = p0.y - center.y;
        if (std::fabs(ex * ex + ey * ey - radius * radius) < realThreshold) {
            result.numIntersects = 1;
            result.t0 = 0.0;
        }
        return result;
    }
    const double b = 2.0 * ((p0.x - center.x) * dx + (p0.y - center.y) * dy);
    const double c = p0.x * p0.x - 2.0 * center.x * p0.x + center.x * center.x + p0.y * p0.y -
                     2.0 * center.y * p0.y + center.y * center.y - radius * radius;
    const double discriminant = b * b - 4.0 * a * c;
    if (std::fabs(discriminant) < realThreshold) {
        result.numIntersects = 1;
        result.t0 = -b / (2.0 * a);
    } else if (discriminant > 0.0) {
        result.numIntersects = 2;
        const auto roots = utils::quadraticSolutions(a, b, c, discriminant);
        result.t0 = roots.first;
        result.t1 = roots.second;
    }
    return result;
}

CircleCircleIntrResult intrCircle2Circle2(double radius1, Vector2 center1, double radius2,
                                          Vector2 center2)
{
    CircleCircleIntrResult result;
    const Vector2 e = center2 - center1;
    const double d = length(e);
    if (d < realThreshold) {
        if (std::fabs(radius1 - radius2) < realThreshold)
            result.intrType = CircleCircleIntrType::SameCircle;
        return result;
    }
    if (d > radius1 + radius2 + realThreshold || std::fabs(radius1 - radius2) > d + realThreshold)
        return result;
    // m is the foot of the common chord on the line of centres, h² the square of its half
    // length. Both are measured from the smaller circle: from the larger one h² = r² − a² is a
    // difference of two squares of the large radius, which a nearly straight arc makes huge and
    // which then loses every digit h has.
    double h2;
    Vector2 m;
    if (radius1 <= radius2) {
        const double a = (radius1 * radius1 + (d - radius2) * (d + radius2)) / (2.0 * d);
        m = center1 + (a / d) * e;
        h2 = radius1 * radius1 - a * a;
    } else {
        const double a = (radius2 * radius2 + (d - radius1) * (d + radius1)) / (2.0 * d);
        m = center2 - (a / d) * e;
        h2 = radius2 * radius2 - a * a;
    }
    if (h2 < 0.0) {
        result.intrType = CircleCircleIntrType::Tangent;
        result.point1 = m;
        return result;
    }
    const double k = std::sqrt(h2) / d;
    result.point1 = {m.x + k * e.y, m.y - k * e.x};
    result.point2 = {m.x - k * e.y, m.y + k * e.x};
    result.intrType = coincide(result.point1, result.point2) ? CircleCircleIntrType::Tangent
                                                             : CircleCircleIntrType::TwoPoints;
    return result;
}

SegPairIntrResult intrPlineSegs(const PlineVertex &v1, const PlineVertex &v2, const PlineVertex &u1,
                                const PlineVertex &u2)
{
    const bool vIsLine = v1.bulgeIsZero();
    const bool uIsLine = u1.bulgeIsZero();
    if (vIsLine && uIsLine) {
        const LineLineIntrResult r = intrLineSeg2LineSeg2(v1.pos(), v2.pos(), u1.pos(), u2.pos());
        switch (r.intrType) {
        case LineLineIntrType::Crossing:
            return onePoint(r.point);
        case LineLineIntrType::Overlap:
            return twoPoints(SegPairIntrType::LinesOverlap,
                             pointFromParametric(u1.pos(), u2.pos(), r.t0),
                             pointFromParametric(u1.pos(), u2.pos(), r.t1));
        case LineLineIntrType::Disjoint:
        case LineLineIntrType::ExtendedCrossing:
            break;
        }
        return {};
    }
    if (vIsLine)
        return intrLineArc(v1, v2, u1, u2);
    if (uIsLine)
        return intrLineArc(u1, u2, v1, v2);
    return intrArcArc(v1, v2, u1, u2);
}

} // namespace cavc
