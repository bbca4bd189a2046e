#include <tube/model/kpart3d.h>

#include <cmath>
#include <utility>

namespace {

// [a, b] against the half size `half` of a beam face: true when it lies on or beyond an edge
// (within 0.001). Otherwise the end that reaches past the edge is clamped to it: a within
// 0.001 of the edge, b within `margin`.
bool clipInterval(double &a, double &b, double half, double margin)
{
    if (std::fabs(a - b) < 0.001)
        return a > half - 0.001 || a < 0.001 - half;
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
    return clipInterval(a, b, effectiveWidth() * 0.5, 0.0);
}

namespace {

// A stable bubble sort by key: passes that swap neighbours whose key is strictly greater,
// until a pass swaps nothing or n - 1 passes are made.
template <typename List, typename Key>
void bubbleSort(List &list, Key key)
{
    const int n = list.size();
    for (int pass = 0; pass < n - 1; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < n - pass; ++i) {
            if (key(list[i]) > key(list[i + 1])) {
                std::swap(list[i], list[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

// One pass from the front that swaps neighbours whose key is strictly greater.
template <typename List, typename Key>
void bubbleOnce(List &list, Key key)
{
    for (int i = 0; i + 1 < list.size(); ++i) {
        if (key(list[i]) > key(list[i + 1]))
            std::swap(list[i], list[i + 1]);
    }
}

} // namespace

void KPart3d::bubbleMin()
{
    for (Kontour3d &contour : rawContours)
        contour.updateXtrema();
    bubbleSort(rawContours, [](const Kontour3d &c) { return c.minX; });
}

void KPart3d::bubbleMinC()
{
    for (Kontour3d &contour : rawContours)
        contour.updateCentroid();
    bubbleSort(rawContours, [](const Kontour3d &c) { return c.centroid.x; });
}

void KPart3d::bubble1Max()
{
    for (Kontour3d &contour : rawContours)
        contour.updateXtrema();
    bubbleOnce(rawContours, [](const Kontour3d &c) { return c.maxX; });
}

void KPart3d::bubbleMin(QList<Kontour3d *> &list)
{
    for (Kontour3d *contour : qAsConst(list))
        contour->updateXtrema();
    bubbleSort(list, [](const Kontour3d *c) { return c->minX; });
}

void KPart3d::bubble1Max(QList<Kontour3d *> &list)
{
    for (Kontour3d *contour : qAsConst(list))
        contour->updateXtrema();
    bubbleOnce(list, [](const Kontour3d *c) { return c->maxX; });
}

void KPart3d::sewRotation(Kontour3d &, double &) {}

ZelXPoint KPart3d::rollXYR1(double x, double u, double r)
{
    return ZelXPoint(x, r * std::cos(-u / r), r * std::sin(-u / r));
}

Vec3 KPart3d::rollXY2(double x, double u, double r, double c)
{
    return Vec3{x, c * std::cos(-u / r), c * std::sin(-u / r)};
}
