/*
 * Answers plane-geometry questions about triangles, outlines and circles. `fixPoint` ties the
 * look-ups together: it asks `getTriangle` first and `getTriangle2` only when no triangle contains
 * the point. The two hull intersection functions share one crossing routine, which needs the
 * corners in path order, as `convex_hull` returns them. Smoothing and circle tangents stand apart
 * from these.
 */
#include <nc/hull.h>

#include <core/zelxpoint.h>
#include <nc/kpoint.h>
#include <nc/ktriangle.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

void point2line(double x1, double y1, double x2, double y2, double px, double py, double &rx,
                double &ry)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (std::fabs(dx) < 0.0001) {
        rx = x1;
        ry = py;
        return;
    }
    // The projection is solved for x, then the slope gives y: for the line (0, 0)-(2, 2) and the
    // point (2, 0), rx = 8 / 8 = 1 and ry = 1.
    rx = ((py - y1) * dy * dx + x1 * dy * dy + px * dx * dx) / (dx * dx + dy * dy);
    ry = y1 + (rx - x1) * dy / dx;
}

double distanceToLine(double px, double py, double ax, double ay, double bx, double by)
{
    // Ordering the ends by x lets the x of the foot alone tell whether the perpendicular lands on
    // the segment.
    const bool aRight = ax > bx;
    const double xR = aRight ? ax : bx, yR = aRight ? ay : by;
    const double xL = aRight ? bx : ax, yL = aRight ? by : ay;
    const double dx = xR - xL;
    const double dy = yR - yL;
    const double toL = std::hypot(px - xL, py - yL);
    if (std::fabs(dx) < 0.001)
        return toL;
    // f is the x of the foot. For (0, 0)-(4, 0), the point (7, 4) gives f = 7, past the right end,
    // so the result is hypot(3, 4) = 5.
    const double f = (dx * dy * (py - yL) + xL * dy * dy + px * dx * dx) / (dx * dx + dy * dy);
    if (f <= xL)
        return toL;
    if (f >= xR)
        return std::hypot(px - xR, py - yR);
    return std::fabs(xR * yL + dy * px - dx * py - xL * yR) / std::sqrt(dx * dx + dy * dy);
}

KTriangle *getTriangle(const QList<KTriangle *> &triangles, double x, double y)
{
    for (KTriangle *t : triangles) {
        if (t->inside(x, y))
            return t;
    }
    return nullptr;
}

KTriangle *getTriangle2(const QList<KTriangle *> &triangles, double x, double y)
{
    KTriangle *best = nullptr;
    double bestDistance = 1e12;
    for (KTriangle *t : triangles) {
        const double d = t->distanceTo(x, y);
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    return best;
}

bool insideHull(const std::vector<float> &triangleList, float x, float y)
{
    for (size_t k = 0; k + 5 < triangleList.size(); k += 6) {
        const float *t = &triangleList[k];
        // Each value is the cross product for one edge; equal signs mean inside for either
        // winding, and 0 lets edges and corners count. Triangle (0, 0), (4, 0), (0, 4) with the
        // point (1, 1) gives 4, 8, 4.
        const float s01 = (t[0] - x) * (t[3] - t[1]) - (t[2] - t[0]) * (t[1] - y);
        const float s12 = (t[2] - x) * (t[5] - t[3]) - (t[4] - t[2]) * (t[3] - y);
        const float s20 = (t[4] - x) * (t[1] - t[5]) - (t[0] - t[4]) * (t[5] - y);
        if ((s01 >= 0 && s12 >= 0 && s20 >= 0) || (s01 <= 0 && s12 <= 0 && s20 <= 0))
            return true;
    }
    return false;
}

double cross(const KPoint &o, const KPoint &a, const KPoint &b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

std::vector<KPoint> convex_hull(std::vector<KPoint> points)
{
    const size_t n = points.size();
    if (n <= 3)
        return points;
    std::sort(points.begin(), points.end(), [](const KPoint &p, const KPoint &q) {
        return p.x < q.x || (p.x == q.x && p.y < q.y);
    });
    std::vector<KPoint> chain;
    chain.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        // A point that makes no left turn is dropped, which also removes repeated points.
        while (chain.size() >= 2
               && cross(chain[chain.size() - 2], chain[chain.size() - 1], points[i]) <= 0)
            chain.pop_back();
        chain.push_back(points[i]);
    }
    // The return pass may pop only its own points: the lower chain, including the rightmost point,
    // stays below t.
    const size_t t = chain.size() + 1;
    for (size_t i = n - 1; i-- > 0;) {
        while (chain.size() >= t
               && cross(chain[chain.size() - 2], chain[chain.size() - 1], points[i]) <= 0)
            chain.pop_back();
        chain.push_back(points[i]);
    }
    // The return pass ends on the start point, which is already first in the chain.
    chain.pop_back();
    return chain;
}

namespace {

// Crossings of the line u = value with the hull's edges, u and v being x and y or y and x.
QList<double> hullCrossings(const std::vector<KPoint> &hull, double value, bool alongX)
{
    QList<double> result;
    const size_t n = hull.size();
    for (size_t i = 0; i < n; ++i) {
        const KPoint &p = hull[i];
        const KPoint &q = hull[(i + 1) % n];
        const double ui = alongX ? p.x : p.y, vi = alongX ? p.y : p.x;
        const double uj = alongX ? q.x : q.y, vj = alongX ? q.y : q.x;
        // Both bounds are inclusive, so a corner on the line is reported by each edge meeting
        // there: the square (0, 0), (2, 0), (2, 2), (0, 2) at x = 0 gives 0, 2, 2, 0.
        if (value < std::fmin(ui, uj) || value > std::fmax(ui, uj))
            continue;
        if (std::fabs(uj - ui) > 0.001) {
            result.append(vi + (vj - vi) * (value - ui) / (uj - ui));
        } else {
            result.append(vi);
            result.append(vj);
        }
    }
    return result;
}

} // namespace

QList<double> hullIntersectY(const std::vector<KPoint> &hull, double x)
{
    return hullCrossings(hull, x, true);
}

QList<double> hullIntersectX(const std::vector<KPoint> &hull, double y)
{
    return hullCrossings(hull, y, false);
}

void fixPoint(QList<KTriangle *> triangles, ZelXPoint *point)
{
    const double x = point->x;
    const double y = point->y;
    // A containing triangle settles the matter even when its plane is undefined; the nearest one
    // is not tried then.
    if (KTriangle *t = getTriangle(triangles, x, y)) {
        double z = 0.0;
        if (t->getCorrectionZ(x, y, z))
            point->z += z;
        else
            qDebug() << "(1)APPLY-Z: Not Found:" << x << y;
        return;
    }
    if (KTriangle *t = getTriangle2(triangles, x, y))
        point->z += t->getCorrectionZ_Ext(x, y);
    else
        qDebug() << "(2)APPLY-Z: Not Found:" << x << y;
}

double length(const KPoint &a, const KPoint &b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

bool isPerpendicular(const KPoint &p1, const KPoint &p2, const KPoint &p3)
{
    const double eps = 1e-9;
    if (std::fabs(p2.x - p1.x) < eps)
        return std::fabs(p3.y - p2.y) >= eps;
    return std::fabs(p2.y - p1.y) < eps || std::fabs(p3.y - p2.y) < eps
           || std::fabs(p3.x - p2.x) < eps;
}

double tricube(double u)
{
    const double a = std::fabs(u);
    // Beyond 1 the cube would turn negative, so the weight is cut to 0; at u = 0.5 it is 0.875
    // cubed, about 0.67.
    if (a >= 1.0)
        return 0.0;
    const double c = 1.0 - a * a * a;
    return c * c * c;
}

std::vector<KPoint> loessSmooth(const std::vector<KPoint> &points, double bandwidth)
{
    std::vector<KPoint> result;
    result.reserve(points.size());
    for (const KPoint &pi : points) {
        double sw = 0, swx = 0, swy = 0, swxy = 0, swxx = 0;
        for (const KPoint &pj : points) {
            const double w = tricube(length(pi, pj) / bandwidth);
            sw += w;
            swx += w * pj.x;
            swy += w * pj.y;
            swxy += w * pj.x * pj.y;
            swxx += w * pj.x * pj.x;
        }
        const double mx = swx / sw;
        const double my = swy / sw;
        // Weighted least squares: the slope is covariance over variance, both scaled by sw, and
        // the line passes through the weighted mean.
        const double b = (swxy - sw * mx * my) / (swxx - sw * mx * mx);
        const double a = my - b * mx;
        result.emplace_back(pi.x, a + b * pi.x);
    }
    return result;
}

void tangents(const KPoint &c, double r1, double r2, std::vector<line_t> &lines)
{
    const double r = r2 - r1;
    const double z = c.x * c.x + c.y * c.y;
    double d = z - r * r;
    // A negative d means the signed radii differ by more than the centre distance, so no such
    // tangent exists; down to -1e-9 it counts as rounding.
    if (d < -1e-9)
        return;
    d = std::sqrt(std::fabs(d));
    line_t l;
    // (a, b) has length 1, and the line's signed distance is r1 at the origin and r2 at c. With c
    // = (5, 0) and both radii 1 it is -y + 1 = 0.
    l.a = (c.x * r + c.y * d) / z;
    l.b = (c.y * r - c.x * d) / z;
    l.c = r1;
    lines.push_back(l);
}

std::vector<line_t> tangents(const circle_t &a, const circle_t &b)
{
    std::vector<line_t> lines;
    const KPoint difference(b.x - a.x, b.y - a.y);
    // Equal signs give the outer tangents, opposite signs the inner ones that pass between the
    // circles.
    for (int s1 = -1; s1 <= 1; s1 += 2) {
        for (int s2 = -1; s2 <= 1; s2 += 2)
            tangents(difference, s1 * a.r, s2 * b.r, lines);
    }
    // The lines were found with the centre of circle a as origin; this moves them back.
    for (line_t &l : lines)
        l.c -= l.a * a.x + l.b * a.y;
    return lines;
}
