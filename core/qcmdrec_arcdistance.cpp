/*
 * Finds the XY distance from a point to an arc by first testing whether the point's direction from
 * the centre lies within the sweep.
 */
#include <core/qcmdrec.h>

#include <cmath>

static double normalAngle(double a)
{
    a = std::fmod(a, 2 * M_PI);
    // fmod keeps the sign of its argument, so -90 degrees becomes 270.
    return a < 0 ? a + 2 * M_PI : a;
}

bool QCmdRec::arcPasses(double angle) const
{
    const double a0 = std::atan2(start.y - center.y, start.x - center.x);
    const double a1 = std::atan2(end.y - center.y, end.x - center.x);
    const bool ccw = arcDir >= 0;
    // Clockwise swaps the operands: from 90 to 0 degrees sweeps 90, not 270.
    double sweep = normalAngle(ccw ? a1 - a0 : a0 - a1);
    if (sweep < 1e-12)
        sweep = 2 * M_PI;
    return normalAngle(ccw ? angle - a0 : a0 - angle) <= sweep;
}

double QCmdRec::distance2arc(double x, double y) const
{
    if (arcPasses(std::atan2(y - center.y, x - center.x))) {
        const double radius = std::hypot(start.x - center.x, start.y - center.y);
        return std::fabs(std::hypot(x - center.x, y - center.y) - radius);
    }
    return std::min(std::hypot(x - start.x, y - start.y), std::hypot(x - end.x, y - end.y));
}
