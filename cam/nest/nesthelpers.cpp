/*
 * Supplies the orderings that rank parts and candidates, along with stateless geometry on double
 * points. The tolerant predicates build on one scalar comparison with a strict bound, so a
 * tolerance of 0 rejects even equal values. The curve helpers test flatness, sample and split
 * Bezier curves, returning their points by value.
 */
#include <cam/nest/nesthelpers.h>

#include <cmath>

bool compareByArea(const NPart &a, const NPart &b)
{
    return a.area > b.area;
}

bool comparePopulationByFitness(const nest_individual_t &a, const nest_individual_t &b)
{
    // Compared exactly, because a tolerance here could make the order inconsistent for sorting.
    // Two infinite areas count as equal and fall through to fitness.
    if (a.unplacedArea != b.unplacedArea)
        return a.unplacedArea < b.unplacedArea;
    return a.fitness < b.fitness;
}

bool _almostEqual(double a, double b, double tolerance)
{
    return std::fabs(a - b) < tolerance;
}

bool _almostEqual(qint64 a, qint64 b)
{
    return a == b;
}

bool almostEqual(const QPointF &a, const QPointF &b, double tolerance)
{
    return _almostEqual(a.x(), b.x(), tolerance) && _almostEqual(a.y(), b.y(), tolerance);
}

bool _withinDistance(const QPointF &a, const QPointF &b, double distance)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    // Comparing squares avoids a root; the bound is strict, so an offset of (3, 4) is not within
    // distance 5.
    return dx * dx + dy * dy < distance * distance;
}

double _degreesToRadians(double angle)
{
    return angle * M_PI / 180.0;
}

double _radiansToDegrees(double angle)
{
    return angle * 180.0 / M_PI;
}

QPointF _normalizeVector(const QPointF &v)
{
    const double length2 = v.x() * v.x() + v.y() * v.y();
    // A zero vector has no direction, and returning it early avoids dividing by zero. Otherwise
    // (3, 4) becomes (0.6, 0.8).
    if (length2 == 0 || _almostEqual(length2, 1.0, 1e-9))
        return v;
    const double length = std::sqrt(length2);
    return QPointF(v.x() / length, v.y() / length);
}

bool _onSegment(const QPointF &a, const QPointF &b, const QPointF &p)
{
    const double tolerance = 1e-9;
    const QPointF ab = b - a;
    const QPointF ap = p - a;
    const double length = std::hypot(ab.x(), ab.y());
    if (length == 0)
        return false;
    // The cross product over the length is the distance of p from the line through a and b.
    if (std::fabs(ab.x() * ap.y() - ab.y() * ap.x()) / length > tolerance)
        return false;
    // The distance from a to the projection of p. On (0,0)-(10,0), the point (4,0) gives 4 and
    // passes, while (10,0) gives 10 and fails as an end point.
    const double along = (ap.x() * ab.x() + ap.y() * ab.y()) / length;
    return along > tolerance && along < length - tolerance;
}

bool _lineIntersect(const QPointF &a, const QPointF &b, const QPointF &e, const QPointF &f,
                    bool infinite, QPointF *point)
{
    // Each line is held as a*x + b*y + c = 0 and the pair is solved by determinants. (0,0)-(4,4)
    // and (0,4)-(4,0) give a denominator of -32 and the crossing (2,2).
    const double a1 = b.y() - a.y();
    const double b1 = a.x() - b.x();
    const double c1 = b.x() * a.y() - a.x() * b.y();
    const double a2 = f.y() - e.y();
    const double b2 = e.x() - f.x();
    const double c2 = f.x() * e.y() - e.x() * f.y();
    const double denominator = a1 * b2 - a2 * b1;
    if (denominator == 0)
        return false;
    const QPointF crossing((b1 * c2 - b2 * c1) / denominator, (a2 * c1 - a1 * c2) / denominator);
    if (!std::isfinite(crossing.x()) || !std::isfinite(crossing.y()))
        return false;
    if (!infinite) {
        const double tolerance = 1e-9;
        // The crossing already lies on both lines, so a range check per axis places it on the
        // segments. The slack keeps touching ends and axis-parallel segments from failing through
        // rounding.
        auto within = [tolerance](double v, double p, double q) {
            return v >= std::min(p, q) - tolerance && v <= std::max(p, q) + tolerance;
        };
        if (!within(crossing.x(), a.x(), b.x()) || !within(crossing.y(), a.y(), b.y())
            || !within(crossing.x(), e.x(), f.x()) || !within(crossing.y(), e.y(), f.y()))
            return false;
    }
    // A null point turns the call into a plain test; on false the target stays untouched.
    if (point)
        *point = crossing;
    return true;
}

bool almostEqualPoints(const QVector<QPointF> &a, const QVector<QPointF> &b, double tolerance)
{
    if (a.size() != b.size())
        return false;
    // Compares index by index, so the same loop started at another vertex does not match; two
    // empty lists do.
    for (int i = 0; i < a.size(); ++i) {
        if (!almostEqual(a[i], b[i], tolerance))
            return false;
    }
    return true;
}

bool isFlat2(const QPointF &p1, const QPointF &p2, const QPointF &c1, double tolerance)
{
    // The control point's deviation from the chord, squared and scaled as for a quadratic.
    const double ux = 2 * c1.x() - p1.x() - p2.x();
    const double uy = 2 * c1.y() - p1.y() - p2.y();
    // (ux, uy) is twice the control point's offset from the chord's midpoint, so the test passes
    // when that offset is at most the tolerance. With ends (0,0), (10,0) and control (5,1) that
    // needs a tolerance of 1, though the curve rises just 0.5.
    return ux * ux + uy * uy <= 4 * tolerance * tolerance;
}

bool isFlat3(const QPointF &p1, const QPointF &p2, const QPointF &c1, const QPointF &c2,
             double tolerance)
{
    // Three times each control point's offset from the nearer third of the chord; controls exactly
    // on the thirds give 0 and count as flat.
    double ux = 3 * c1.x() - 2 * p1.x() - p2.x();
    double uy = 3 * c1.y() - 2 * p1.y() - p2.y();
    double vx = 3 * c2.x() - 2 * p2.x() - p1.x();
    double vy = 3 * c2.y() - 2 * p2.y() - p1.y();
    ux *= ux;
    uy *= uy;
    vx *= vx;
    vy *= vy;
    return std::max(ux, vx) + std::max(uy, vy) <= 16 * tolerance * tolerance;
}

QVector<QPointF> linearize2(const QPointF &p1, const QPointF &p2, const QPointF &c1, double)
{
    QVector<QPointF> points;
    for (int i = 0; i <= 6; ++i) {
        // Dividing by 6.0 makes the last t exactly 1, so the list ends on p2.
        const double t = i / 6.0;
        const double u = 1 - t;
        points.append(u * u * p1 + 2 * u * t * c1 + t * t * p2);
    }
    return points;
}

QVector<QPointF> subdivide2(const QPointF &p1, const QPointF &p2, const QPointF &c1, double t)
{
    const QPointF mid1 = p1 + t * (c1 - p1);
    const QPointF mid2 = c1 + t * (p2 - c1);
    // Repeated interpolation: (0,0), (5,10), (10,0) at t = 0.5 gives mid1 (2.5,5), mid2 (7.5,5)
    // and split (5,5), which is listed twice as the end of one half and the start of the other.
    const QPointF split = mid1 + t * (mid2 - mid1);
    return {p1, mid1, split, split, mid2, p2};
}

QVector<QPointF> linearize3(const QPointF &, const QPointF &, const QPointF &, const QPointF &,
                            double)
{
    return {};
}

void subdivide3(const QPointF &, const QPointF &, const QPointF &, const QPointF &, double)
{
}
