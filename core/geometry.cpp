/*
 * Computes lengths, distances, projections, intersections and bevel angles from plain coordinates,
 * and widens integer rectangles. The segment distance in the plane builds on the projection onto
 * the infinite line and then checks whether the foot lies between the ends. The arc distance does
 * the same with angles, using the angle functions of the plane geometry header. Degenerate input
 * is caught before the divisions it would spoil, with a tolerance in the projection and an exact
 * zero test in the intersection.
 */
#include <core/geometry.h>
#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/zelxpoint.h>

#include <QDebug>
#include <QPoint>
#include <QRect>
#include <cmath>

double Hypot3D(double x, double y, double z)
{
    return std::sqrt(x * x + y * y + z * z);
}

double vect_length(double x, double y)
{
    return std::sqrt(sqr2(x, y));
}

double vect_d(double x1, double y1, double x2, double y2)
{
    return vect_length(x2 - x1, y2 - y1);
}

double vect_scalar(double x1, double y1, double x2, double y2)
{
    return x1 * x2 + y1 * y2;
}

double dotProduct(double x1, double y1, double x2, double y2)
{
    return vect_scalar(x1, y1, x2, y2);
}

double distanceSquared(double x, double y)
{
    return sqr2(x, y);
}

double dist_p_p(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return sqr(x2 - x1) + sqr(y2 - y1) + sqr(z2 - z1);
}

double dist_p_s(double px, double py, double pz, double ax, double ay, double az, double bx,
                double by, double bz)
{
    // m, r and o are the squared lengths of PA, PB and AB, so the tests below compare squares as
    // in the law of cosines and take a root only for the result.
    const double m = dist_p_p(px, py, pz, ax, ay, az);
    const double r = dist_p_p(px, py, pz, bx, by, bz);
    const double o = dist_p_p(ax, ay, az, bx, by, bz);
    // An obtuse angle at B (or A) puts the nearest point at that end; a segment of zero
    // length lands in the first case, so the division below never sees o == 0.
    if (m >= o + r)
        return std::sqrt(r);
    if (r >= o + m)
        return std::sqrt(m);
    // The cross product of PA and PB is as long as AB times the height of P over it. For P
    // (1,3,0), A (0,0,0), B (4,0,0) it has length 12, and sqrt(144 / 16) gives 3.
    const double ux = ax - px, uy = ay - py, uz = az - pz;
    const double vx = bx - px, vy = by - py, vz = bz - pz;
    const double cx = uy * vz - uz * vy;
    const double cy = uz * vx - ux * vz;
    const double cz = ux * vy - uy * vx;
    return std::sqrt((cx * cx + cy * cy + cz * cz) / o);
}

void projectionPointLine(double x1, double y1, double x2, double y2, double px, double py,
                         double &fx, double &fy)
{
    if (std::fabs(x2 - x1) < 1e-6) {
        fx = x1;
        fy = py;
        return;
    }
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // For the line (0,0)-(4,2) and the point (0,5), fx = 40 / 20 = 2 and fy = 2 * 2 / 4 = 1. The
    // division by dx in the next line relies on the vertical case having returned already.
    fx = (dy * dx * (py - y1) + x1 * dy * dy + px * dx * dx) / (dy * dy + dx * dx);
    fy = dy * (fx - x1) / dx + y1;
}

// Whether `value` lies strictly inside the span from `from` to `to`, widened by 1e-6 at both
// ends; a span that does not grow (to <= from) is widened below its lower end by 1e-9 only.
static bool withinSpan(double value, double from, double to)
{
    if (to > from)
        return value > from - 1e-6 && value < to + 1e-6;
    // A flat span, as the y of a horizontal segment, still accepts a foot on its own coordinate.
    return value > to - 1e-9 && value < from + 1e-6;
}

double distance2segment(double px, double py, double x1, double y1, double x2, double y2)
{
    double fx = 0.0, fy = 0.0;
    projectionPointLine(x1, y1, x2, y2, px, py, fx, fy);
    // Both coordinates are tested because one of them says nothing about the position along a
    // vertical or horizontal segment.
    if (withinSpan(fx, x1, x2) && withinSpan(fy, y1, y2))
        return vect_d(px, py, fx, fy);
    return std::fmin(vect_d(px, py, x1, y1), vect_d(px, py, x2, y2));
}

double distance2arc(double px, double py, double x1, double y1, double x2, double y2, double cx,
                    double cy, double radius, int dir)
{
    const double a0 = CalcAngle(x1 - cx, y1 - cy);
    // Both angles are measured from the arc's start in the same direction, so their magnitudes
    // compare directly. On the counter-clockwise quarter from (5,0) to (0,5) about the origin,
    // (6,8) lies within the sweep and gives |10 - 5| = 5; (0,-12) lies outside and gives 13, the
    // distance to (5,0).
    const double sweep = CalcDelta(a0, CalcAngle(x2 - cx, y2 - cy), dir, false);
    const double toPoint = CalcDelta(a0, CalcAngle(px - cx, py - cy), dir, false);
    if (std::fabs(toPoint) <= std::fabs(sweep))
        return std::fabs(vect_d(px, py, cx, cy) - radius);
    return std::fmin(vect_d(px, py, x1, y1), vect_d(px, py, x2, y2));
}

int line2LineIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                          double x4, double y4, double &x, double &y)
{
    const double d = (y2 - y1) * (x3 - x4) - (x1 - x2) * (y4 - y3);
    // Only an exact zero counts as parallel; nearly parallel lines give a point far away.
    if (d == 0.0) {
        qDebug() << "No Intersection, lines are parallel: (" << x1 << y1 << "," << x2 << y2 << ") ("
                 << x3 << y3 << "," << x4 << y4 << ")";
        return 0;
    }
    const double k1 = x1 * y2 - x2 * y1;
    const double k2 = x3 * y4 - x4 * y3;
    // Cramer's rule: (0,0)-(2,2) and (0,2)-(2,0) give d = -8, k1 = 0 and k2 = -4, hence x = 1 and
    // y = 1.
    x = ((x3 - x4) * k1 - (x1 - x2) * k2) / d;
    y = ((y2 - y1) * k2 - (y4 - y3) * k1) / d;
    return 1;
}

// acos(num / den), 0 where the direction has no length; the quotient is kept within [-1, 1]
// so that rounding cannot turn a valid direction into NaN.
static double directionAngle(double num, double den)
{
    // Written as a negation so that a NaN length is caught as well as zero.
    if (!(den > 0.0))
        return 0.0;
    return std::acos(std::fmax(-1.0, std::fmin(1.0, num / den)));
}

double getBevel4Corner(double a, double b, double c, double &out)
{
    const double sa = std::sin(a), ca = std::cos(a);
    const double sb = std::sin(b), cb = std::cos(b);
    const double sc = std::sin(c), cc = std::cos(c);
    const double vx = -ca * sc * cb;
    const double vy = ca * sb + sa * cb * cc;
    const double vz = sa * sc * cb;
    const double length = Hypot3D(vx, vy, vz);
    if (!(length > 0.0)) {
        qDebug() << "getBevel4Corner: no direction for the angles" << a << b << c;
        out = 0.0;
        return 0.0;
    }
    // a1 is the angle of the direction from the x axis, a2 its turn about that axis. acos covers
    // only 0 to pi, so the sign of vz decides the sign of the second angle.
    const double a1 = directionAngle(vx, length);
    const double a2 = directionAngle(vy, vect_length(vy, vz));
    if (vz < 0) {
        out = -a2;
        return a1;
    }
    out = a2;
    // With a = b = 0 the direction for c = pi/2 is (-1,0,0), so a1 = pi and the result is 0; for c
    // = -pi/2 a1 is 0 and is returned as it is.
    return c < 0 ? a1 : M_PI - a1;
}

void expandRect(QRect &rect, const QPoint &point)
{
    // A default QRect is no neutral start: its left is 0 and its right -1, so adding (5,3) gives
    // 0..5 by 0..3, origin included.
    if (point.x() > rect.right())
        rect.setRight(point.x());
    if (point.x() < rect.left())
        rect.setLeft(point.x());
    if (point.y() < rect.top())
        rect.setTop(point.y());
    if (point.y() > rect.bottom())
        rect.setBottom(point.y());
}

void expandRect(QRect &rect, const ZelXPoint &point)
{
    expandRect(rect, QPoint(iround(point.x), iround(point.y)));
}
