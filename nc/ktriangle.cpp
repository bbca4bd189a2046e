/*
 * Gives the height of a probed triangle at a point in XY. getCorrectionZ() evaluates the plane
 * through the three corners, without testing that the point is inside; getCorrectionZ_Ext() takes
 * the height from the nearest edge instead.
 */
#include <nc/ktriangle.h>

#include <nc/hull.h>

#include <cmath>

// The three cross products share a sign for an inner point, whichever way the corners run; zero is
// accepted, so edges and corners count as inside.
bool KTriangle::inside(double x, double y) const
{
    const double s01 = (x0 - x) * (y1 - y0) - (x1 - x0) * (y0 - y);
    const double s12 = (x1 - x) * (y2 - y1) - (x2 - x1) * (y1 - y);
    const double s20 = (x2 - x) * (y0 - y2) - (x0 - x2) * (y2 - y);
    return (s01 >= 0 && s12 >= 0 && s20 >= 0) || (s01 <= 0 && s12 <= 0 && s20 <= 0);
}

double KTriangle::distanceTo(double x, double y) const
{
    const double d01 = distanceToLine(x, y, x0, y0, x1, y1);
    const double d02 = distanceToLine(x, y, x0, y0, x2, y2);
    const double d12 = distanceToLine(x, y, x1, y1, x2, y2);
    return std::fmin(d01, std::fmin(d02, d12));
}

bool KTriangle::getCorrectionZ(double x, double y, double &z) const
{
    // Twice the signed area. Corners nearly in one line define no usable plane: the result is
    // false and z stays untouched.
    const double det = x0 * (y1 - y2) + x1 * (y2 - y0) + x2 * (y0 - y1);
    if (std::fabs(det) <= 1e-6)
        return false;
    const double a = (z1 - z2) * y0 + (z2 - z0) * y1 + (z0 - z1) * y2;
    const double b = (x1 - x2) * z0 + (x2 - x0) * z1 + (x0 - x1) * z2;
    const double d = x0 * (y1 * z2 - y2 * z1) + x1 * (y2 * z0 - y0 * z2) + x2 * (y0 * z1 - y1 * z0);
    z = (d - a * x - b * y) / det;
    return true;
}

double KTriangle::getCorrectionZ_Ext(double x, double y) const
{
    const double d01 = distanceToLine(x, y, x0, y0, x1, y1);
    const double d02 = distanceToLine(x, y, x0, y0, x2, y2);
    const double d12 = distanceToLine(x, y, x1, y1, x2, y2);
    int i, j;
    // Picks the smallest distance: 5, 3 and 4 for d01, d02 and d12 select edge 0-2.
    if (d01 > d02) {
        if (d02 > d12) { i = 1; j = 2; } else { i = 0; j = 2; }
    } else {
        if (d01 > d12) { i = 1; j = 2; } else { i = 0; j = 1; }
    }
    return edgeZ(i, j, x, y);
}

double KTriangle::edgeZ(int i, int j, double x, double y) const
{
    const double vx[3] = {x0, x1, x2};
    const double vy[3] = {y0, y1, y2};
    const double vz[3] = {z0, z1, z2};
    const int a = vx[i] < vx[j] ? i : j;
    const int b = a == i ? j : i;
    double qx = 0.0, qy = 0.0;
    point2line(vx[a], vy[a], vx[b], vy[b], x, y, qx, qy);
    if (qx <= vx[a])
        return vz[a];
    if (qx >= vx[b])
        return vz[b];
    // Linear in X: heights 1 at X 0 and 3 at X 10 give 1.8 at qx 4.
    if (std::fabs(vx[b] - vx[a]) > 0.001)
        return vz[a] + (qx - vx[a]) * (vz[b] - vz[a]) / (vx[b] - vx[a]);
    return vz[a] + (qy - vy[a]) * (vz[b] - vz[a]) / (vy[b] - vy[a]);
}
