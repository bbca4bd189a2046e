#include <core/planegeometry.h>

#include <QPoint>
#include <cmath>

double CalcAngle(double dx, double dy)
{
    if (std::fabs(dx) < 1e-9)
        return dy < 0 ? -M_PI / 2 : M_PI / 2;
    if (std::fabs(dy) < 1e-9)
        return dx > 0 ? 0.0 : M_PI;
    const double a = std::atan(dy / dx);
    if (dx > 0)
        return a;
    return dy > 0 ? a + M_PI : a - M_PI;
}

double CalcDelta(double start, double end, int dir, bool full)
{
    if (full)
        return dir * 2 * M_PI;
    if (start < 0)
        start += 2 * M_PI;
    if (end < 0)
        end += 2 * M_PI;
    double d = end - start;
    if (start > end)
        d += 2 * M_PI;
    if (dir < 0)
        return -std::fabs(d - 2 * M_PI);
    return std::fabs(d);
}

double CalcDelta(const QPoint &start, const QPoint &end, int dir)
{
    return CalcDelta(CalcAngle(start.x(), start.y()), CalcAngle(end.x(), end.y()), dir, false);
}

double perpendicular(double &fx, double &fy, double px, double py, double x1, double y1, double x2,
                     double y2)
{
    const double phi = CalcAngle(x2 - x1, y2 - y1);
    const double s = std::hypot(px - x1, py - y1) * std::cos(CalcAngle(px - x1, py - y1) - phi);
    fx = x1 + s * std::cos(phi);
    fy = y1 + s * std::sin(phi);
    return fx;
}
