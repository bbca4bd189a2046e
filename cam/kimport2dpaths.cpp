/*
 * Flattens arcs and splines into point lists and finds how near a position comes to the points of
 * such a list. Arcs go into integer Clipper paths, scaled by sx and sy, so path2point needs its
 * position in the same scaled units; the contour functions apply no scale. Both converters append
 * to what the target already holds, and no state is shared.
 */
#include <cam/kimport2dpaths.h>

#include <cam/kcontour.h>
#include <core/geometry.h>
#include <core/planegeometry.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>

#include <QDebug>

#include <cmath>
#include <cstdint>

namespace
{

// v truncated toward zero to 64 bits; beyond the range the nearest end of it, NaN 0.
ClipperLib::cInt truncated(double v)
{
    // Just under 2^63, about 9.223e18: converting a double outside the 64-bit range is undefined
    // in C++.
    constexpr double limit = 9.2e18;
    if (!(v == v))
        return 0;
    if (v >= limit)
        return ClipperLib::cInt(limit);
    if (v <= -limit)
        return ClipperLib::cInt(-limit);
    return ClipperLib::cInt(v);
}

Point64 scaledClipperPoint(double x, double y, double sx, double sy)
{
    return Point64(truncated(x * sx), truncated(y * sy));
}

} // namespace

void arc2path(const KImport2D &segment, Path64 &path, double tolerance, double sx, double sy)
{
    const bool arc = segment.action == KImport2D::ArcClockwise ||
                     segment.action == KImport2D::ArcCounterClockwise;
    const double r = (segment.rx + segment.ry) / 2;
    int n = 1;
    if (arc && r > tolerance / 2) {
        // A chord over this angle strays from the arc by `tolerance` at its middle. With r = 10
        // and a tolerance of 0.1 the step is about 0.283 rad, so a quarter turn gives 6.55, cut to
        // 6 pieces. The test r > tolerance / 2 keeps the acos argument above -1.
        const double step = 2 * std::acos(1 - tolerance / r);
        const double pieces = std::fabs(segment.getArcDeltaAngle() / step) + 1;
        // No angle (a tolerance of 0 or below) gives no finite count: the end alone.
        if (pieces >= 1 && pieces < 1e7)
            n = int(pieces);
    }
    if (n > 1) {
        const X3Point &c = segment.center;
        const double a0 = CalcAngle(segment.start.x - c.x, segment.start.y - c.y);
        const double step = segment.getArcDeltaAngle() / n;
        path.reserve(path.size() + n);
        for (int i = 1; i < n; ++i) {
            const double a = a0 + i * step;
            path.push_back(scaledClipperPoint(c.x + r * std::cos(a), c.y + r * std::sin(a), sx, sy));
        }
    }
    // The stored end is used, not a computed one, so rounding cannot open a gap to the next
    // segment. The start is not added; the caller's path has to hold it.
    path.push_back(scaledClipperPoint(segment.end.x, segment.end.y, sx, sy));
}

double path2point(const Path64 &path, double x, double y)
{
    // Also the answer for an empty path, and the cap for larger distances.
    double best = 1e10;
    for (const Point64 &p : path)
        best = std::fmin(best, vect_d(x, y, double(p.X), double(p.Y)));
    return best;
}

void splineToContour(const K3Spline &spline, KContour *contour, int perSpan)
{
    if (!contour)
        return;
    const QVector<cavc_point> points = spline.contourPoints(perSpan);
    if (points.isEmpty())
        return;
    for (const cavc_point &p : points)
        contour->appendVertex({p.x, p.y, 0.0});
    // A swapped spline runs backwards and should finish at its first control point. A mismatch is
    // only logged; the vertices stay.
    const cavc_point &expected =
        spline.swap_flag ? spline.control_list.first() : spline.control_list.last();
    const cavc_vertex *last = contour->last();
    const double dx = last->x - expected.x;
    const double dy = last->y - expected.y;
    if (std::fabs(dx) + std::fabs(dy) > 1e-4)
        qDebug() << "SPLINE==TO==CONTOUR==ERROR()//DID NOT COME to END CONTROL POINT//" << dx
                 << dy << last->x << last->y << "CLIST" << expected.x << expected.y;
}

double contour2point(KContour *contour, double x, double y)
{
    double best = 1e10;
    if (!contour)
        return best;
    // Measures to vertices only, not to the edges between them.
    for (const cavc_vertex &v : contour->vertices)
        best = std::fmin(best, vect_d(x, y, v.x, v.y));
    return best;
}
