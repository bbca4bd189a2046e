/*
 * Tests and intersects with plain arithmetic on signed sweeps and on the implicit line A x + B y +
 * C = 0, avoiding trigonometry altogether.
 */
#include <cam/arcgeometry.h>

#include <algorithm>
#include <cmath>

bool arcSweepContains(double sweep, double fromStart, double toEnd, double tolerance)
{
    // Comes first because at an end direction one part is about 0, which the strict sign test
    // below would reject.
    if (std::fabs(fromStart) < tolerance || std::fabs(toEnd) < tolerance)
        return true;
    // For a sweep of 1.5, parts of 0.5 and 1.0 are inside; parts of 2.0 and 5.78 share the sign
    // but are longer than the sweep, so they are outside.
    return sweep * fromStart > 0 && fromStart * toEnd > 0 &&
           std::fabs(fromStart) < std::fabs(sweep) && std::fabs(toEnd) < std::fabs(sweep);
}

bool nearestLineCircleCrossing(const KPoint &center, double radius, const KPoint &p1,
                               const KPoint &p2, KPoint &point)
{
    const double A = p1.y - p2.y;
    const double B = p2.x - p1.x;
    const double C = -A * p1.x - B * p1.y;
    // The centre's distance from the line is |h| / sqrt(l); comparing h * h with l * r2 avoids
    // both the root and the division.
    const double h = A * center.x + B * center.y + C;
    const double l = A * A + B * B;
    // Two equal points give no direction: the foot below would be 0 / 0.
    if (!(l > 0.0))
        return false;
    const double r2 = radius * radius;
    if (h * h > 1e-9 + l * r2)
        return false;
    const KPoint foot(center.x - A * h / l, center.y - B * h / l);
    if (std::fabs(h * h - l * r2) >= 1e-9) {
        // (B, -A) is p2 - p1, with length sqrt(l), so s is the half chord in units of that length.
        // For centre (0, 0), radius 5, p1 (0, 3) and p2 (10, 3), the foot is (0, 3), s is 0.4 and
        // the crossings are (4, 3) and (-4, 3); the first is nearer p2. fmax keeps rounding from
        // putting a negative value under the root.
        const double s = std::sqrt(std::fmax(0.0, (r2 - h * h / l) / l));
        const KPoint forward(foot.x + s * B, foot.y - s * A);
        const KPoint backward(foot.x - s * B, foot.y + s * A);
        // Squared distances order the two as the distances do.
        const double dForward = (forward.x - p2.x) * (forward.x - p2.x) +
                                (forward.y - p2.y) * (forward.y - p2.y);
        const double dBackward = (backward.x - p2.x) * (backward.x - p2.x) +
                                 (backward.y - p2.y) * (backward.y - p2.y);
        point = dBackward < dForward ? backward : forward;
        return true;
    }
    const bool inBox = foot.x >= std::min(p1.x, p2.x) - 1e-9 &&
                       foot.x <= std::max(p1.x, p2.x) + 1e-9 &&
                       foot.y >= std::min(p1.y, p2.y) - 1e-9 && foot.y <= std::max(p1.y, p2.y) + 1e-9;
    if (!inBox)
        return false;
    point = foot;
    return true;
}
