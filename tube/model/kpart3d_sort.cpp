/*
 * Clips intervals to the beam faces, orders contours along the tube and rolls flat points onto a
 * circle. The sorting methods refresh the value they sort by first, since a contour's stored
 * extrema or centroid may be older than its segments.
 */
#include <tube/model/kpart3d.h>
#include <tube/model/tubebubblesort.h>

#include <cmath>
#include <utility>

namespace
{

// [a, b] against the half size `half` of a beam face: true when it lies on or beyond an edge
// (within 0.001). Otherwise the end that reaches past the edge is clamped to it: a within
// 0.001 of the edge, b within `margin`.
bool clipInterval(double &a, double &b, double half, double margin)
{
    // A near-zero interval is only tested through a and never clamped.
    if (std::fabs(a - b) < 0.001)
        return a > half - 0.001 || a < 0.001 - half;
    // With half 50, (60, 30) becomes (50, 30) and returns false, (60, 55) returns true unchanged,
    // and (20, 70) becomes (20, 50).
    if (a > 0 && b > 0) {
        const double e = half - 0.001;
        if (a > e) {
            if (b < e) {
                a = half;
                return false;
            }
            return true;
        }
        if (b > half - margin)
            b = half;
        return false;
    }
    if (a < 0 && b < 0) {
        const double e = -half + 0.001;
        if (a < e) {
            if (b > e) {
                a = -half;
                return false;
            }
            return true;
        }
        if (b < -half + margin)
            b = -half;
        return false;
    }
    // Here the ends lie on different sides of the middle, or one is zero, so part of the interval
    // is on the face and the result is false. Both ends are clamped: (60, -70) with half 50 gives
    // (50, -50).
    if (b < -half + margin)
        b = -half;
    if (a < -half + margin)
        a = -half;
    if (b > half - margin)
        b = half;
    if (a > half - margin)
        a = half;
    return false;
}

} // namespace

bool KPart3d::checkSide(double &a, double &b)
{
    return clipInterval(a, b, effectiveHeight() * 0.5, 0.001);
}

bool KPart3d::checkTop(double &a, double &b)
{
    // With margin 0 an end just short of the edge stays where it is, whereas checkSide snaps it
    // within 0.001.
    return clipInterval(a, b, effectiveWidth() * 0.5, 0.0);
}

void KPart3d::bubbleMin()
{
    for (Kontour3d &contour : rawContours)
        contour.updateXtrema();
    tubeBubbleSort(rawContours, [](const Kontour3d &c) { return c.minX; });
}

void KPart3d::bubbleMinC()
{
    for (Kontour3d &contour : rawContours)
        contour.updateCentroid();
    tubeBubbleSort(rawContours, [](const Kontour3d &c) { return c.centroid.x; });
}

void KPart3d::bubble1Max()
{
    for (Kontour3d &contour : rawContours)
        contour.updateXtrema();
    tubeBubbleOnce(rawContours, [](const Kontour3d &c) { return c.maxX; });
}

void KPart3d::bubbleMin(QList<Kontour3d *> &list)
{
    // The contours behind the pointers are updated in place, so other holders of them see the new
    // extrema; the sort itself reorders only the pointers.
    for (Kontour3d *contour : qAsConst(list))
        contour->updateXtrema();
    tubeBubbleSort(list, [](const Kontour3d *c) { return c->minX; });
}

void KPart3d::bubble1Max(QList<Kontour3d *> &list)
{
    for (Kontour3d *contour : qAsConst(list))
        contour->updateXtrema();
    tubeBubbleOnce(list, [](const Kontour3d *c) { return c->maxX; });
}

void KPart3d::sewRotation(Kontour3d &, double &) {}

ZelXPoint KPart3d::rollXYR1(double x, double u, double r)
{
    // u is an arc length on radius r, which must not be zero. With r 50, u = -78.54 gives the
    // angle pi/2 and the point (x, 0, 50).
    return ZelXPoint(x, r * std::cos(-u / r), r * std::sin(-u / r));
}

Vec3 KPart3d::rollXY2(double x, double u, double r, double c)
{
    // The angle is taken on r but the point is set on c, so a contour unrolled on one radius can
    // be placed on another: r 50 and c 52 turn the same u into (x, 0, 52).
    return Vec3{x, c * std::cos(-u / r), c * std::sin(-u / r)};
}
