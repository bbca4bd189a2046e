#include <nc/kheightmap.h>

#include <core/planegeometry.h>

#include <algorithm>
#include <cmath>

KHeightMap::~KHeightMap()
{
    clearPoints();
}

void KHeightMap::clearPoints()
{
    qDeleteAll(points);
    points.clear();
}

double KHeightMap::getPoint(double x, double y) const
{
    X3Point a, b;
    double da = 1e66, db = 1e66;
    for (const X3Point *p : points) {
        const double d = (p->x - x) * (p->x - x) + (p->y - y) * (p->y - y);
        if (d < da) {
            b = a;
            db = da;
            a = *p;
            da = d;
        } else if (d < db) {
            b = *p;
            db = d;
        }
    }
    double fx = 0.0, fy = 0.0;
    perpendicular(fx, fy, x, y, a.x, a.y, b.x, b.y);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dz = b.z - a.z;
    const double h = std::fabs(dx) <= std::fabs(dy) ? a.z + (fy - a.y) * dz / dy
                                                    : a.z + (fx - a.x) * dz / dx;
    const double low = std::min(a.z, b.z);
    const double high = std::max(a.z, b.z);
    if (std::isnan(h))
        return high;
    return std::clamp(h, low, high);
}
