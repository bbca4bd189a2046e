/*
 * Turns scattered height measurements into a regular grid of Z corrections by Delaunay
 * triangulation and plane interpolation. fillCorrectionZArray derives one spacing for both axes,
 * filters the points and hands them to fillTable. That function triangulates in float precision,
 * restores the measured coordinates and heights through fillTriPoint, and reads each node's height
 * from the triangle getTriangle returns. The free getCorrectionZ and the vector helpers at the end
 * take no part in this path.
 */
#include <measure/engine/fillcorrectionzarray.h>

#include <core/zelcncbase.h>
#include <nc/hull.h>
#include <nc/ktriangle.h>
#include <nc/x3point.h>

#include <QDebug>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Beyond this distance from the origin (in units) a measured point is refused: the bounds of
// the triangulation must stay within an int rectangle and keep float precision.
constexpr double kFarOut = 1e6;

// Doublings of 1 needed to reach at least `cells` steps; 0 for one step or less.
int cellPower(double cells)
{
    // With cells = 5, v runs through 1, 2 and 4 and the result is 3, because 8 is the first power
    // of two that reaches 5.
    int power = 0;
    for (double v = 1.0; v < cells && power < 62; v *= 2.0)
        ++power;
    return power;
}

// The integer part of extent / 64 * steps per unit; 0 when it is not a number.
double cellSteps(double extent, double stepsPerUnit)
{
    // An extent of 1000 at 100 steps per unit gives 1562.5, cut to 1562 steps between nodes.
    const double c = std::trunc(extent / 64.0 * stepsPerUnit);
    return std::isfinite(c) ? c : 0.0;
}

// Expects finite points within kFarOut. The table is written only after the last OpenCV call, so
// an OpenCV exception leaves the old heights in place for the caller to clear.
void fillTable(const QList<X3Point> &points, double spacing, double sX, double sY,
               double (*table)[64])
{
    // Starting at 0 keeps the origin, where the grid begins, inside the bounds and gives an empty
    // list usable bounds as well.
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    for (const X3Point &p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    minX -= 100.0;
    maxX += 100.0;
    minY -= 100.0;
    maxY += 100.0;

    // cv::Rect excludes its right and bottom edges, hence the extra size. Points from 0 to 500
    // give bounds of -100 to 600 and a rectangle from -101 up to, but not including, 601.
    const cv::Rect rect(int(minX - 1.0), int(minY - 1.0), int(maxX - minX) + 2,
                        int(maxY - minY) + 2);
    cv::Subdiv2D subdiv(rect);
    std::vector<cv::Point2f> sites;
    sites.reserve(size_t(points.size()) + 4);
    for (const X3Point &p : points)
        sites.emplace_back(float(p.x), float(p.y));
    // The four corners carry the triangulation beyond the measured area; fillTriPoint later gives
    // each the height of its nearest measured point.
    sites.emplace_back(float(minX), float(minY));
    sites.emplace_back(float(minX), float(maxY));
    sites.emplace_back(float(maxX), float(minY));
    sites.emplace_back(float(maxX), float(maxY));
    for (const cv::Point2f &site : sites) {
        // insert throws for a site outside the rectangle; catching here loses that one site and
        // keeps the rest.
        try {
            subdiv.insert(site);
        } catch (const cv::Exception &e) {
            qDebug() << "FLATBED-Z: point skipped:" << site.x << site.y << e.what();
        }
    }
    std::vector<cv::Vec6f> triangles;
    subdiv.getTriangleList(triangles);

    // The corners are floats: compare them with the bounds in float precision, so that the
    // triangles at the bounds' corners are kept.
    const float lowX = float(minX), highX = float(maxX), lowY = float(minY), highY = float(maxY);
    auto inBounds = [&](float x, float y) {
        return x >= lowX && x <= highX && y >= lowY && y <= highY;
    };
    std::vector<KTriangle> store;
    store.reserve(triangles.size());
    for (const cv::Vec6f &t : triangles) {
        // Subdiv2D has helper vertices of its own far outside the rectangle; a triangle touching
        // one has no measured height there and is dropped.
        if (!inBounds(t[0], t[1]) || !inBounds(t[2], t[3]) || !inBounds(t[4], t[5]))
            continue;
        store.emplace_back();
        KTriangle *k = &store.back();
        fillTriPoint(1, t[0], t[1], &points, k);
        fillTriPoint(2, t[2], t[3], &points, k);
        fillTriPoint(3, t[4], t[5], &points, k);
    }
    // Pointers are collected only once store has stopped growing, since a reallocation would move
    // the triangles. The list borrows them and store must outlive it.
    QList<KTriangle *> list;
    list.reserve(int(store.size()));
    for (KTriangle &k : store)
        list.append(&k);

    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            // Motor steps become units here: at a spacing of 2048 and 100 steps per unit, j = 3
            // lies at 61.44.
            const double x = j * spacing / sX;
            const double y = i * spacing / sY;
            double z = 0.0;
            const KTriangle *t = getTriangle(list, x, y);
            if (!t || !t->getCorrectionZ(x, y, z) || !std::isfinite(z))
                z = 0.0;
            table[j][i] = z;
        }
    }
}

} // namespace

void fillCorrectionZArray(ZelCNCBase &core, const QList<X3Point> *points, double extentX,
                          double extentY, int &power, double (*table)[64])
{
    const double sX = core.axisStepsPerUnit(0);
    const double sY = core.axisStepsPerUnit(1);
    const double cX = cellSteps(extentX, sX);
    const double cY = cellSteps(extentY, sY);
    if (cX <= 1.0 && cY <= 1.0) {
        power = 0;
        return;
    }
    // The axis needing the wider spacing decides for both: 1562 steps in X need power 11, 300 in Y
    // need 9, so both use 11.
    power = std::max(cX > 1.0 ? cellPower(cX) : 0, cY > 1.0 ? cellPower(cY) : 0);
    const double spacing = std::ldexp(1.0, power);

    // A point that is not a number or lies far out would break the triangulation's rectangle;
    // it is left out of the table altogether.
    QList<X3Point> accepted;
    if (points) {
        accepted.reserve(points->size());
        for (const X3Point &p : *points) {
            if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)
                && std::fabs(p.x) <= kFarOut && std::fabs(p.y) <= kFarOut)
                accepted.append(p);
            else
                qDebug() << "FLATBED-Z: point refused:" << p.x << p.y << p.z;
        }
    }
    // Failed insertions are handled inside fillTable; this catches the remaining OpenCV errors.
    // Zeroing removes heights of an earlier fill, which would not match the new power.
    try {
        fillTable(accepted, spacing, sX, sY, table);
    } catch (const cv::Exception &e) {
        qDebug() << "FLATBED-Z: triangulation failed:" << e.what();
        for (int j = 0; j < 64; ++j)
            std::fill(table[j], table[j] + 64, 0.0);
    }
}

void fillTriPoint(int vertex, double x, double y, const QList<X3Point> *points,
                  KTriangle *triangle)
{
    if (!points || points->isEmpty())
        return;
    // Triangle corners come back as rounded floats, so the match uses a tolerance and then takes
    // the exact measured coordinates. Of duplicate points the first in the list wins.
    const X3Point *found = nullptr;
    for (const X3Point &p : *points) {
        if (std::fabs(x - p.x) < 0.001 && std::fabs(y - p.y) < 0.001) {
            found = &p;
            break;
        }
    }
    double px = x, py = y, pz = 0.0;
    if (found) {
        px = found->x;
        py = found->y;
        pz = found->z;
    } else {
        // Only the height is borrowed from the nearest point; x and y stay as given. Squared
        // distances suffice for the comparison.
        double best = 1e20;
        for (const X3Point &p : *points) {
            const double d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y);
            if (d < best) {
                best = d;
                pz = p.z;
            }
        }
    }
    switch (vertex) {
    case 1:
        triangle->x0 = px;
        triangle->y0 = py;
        triangle->z0 = pz;
        break;
    case 2:
        triangle->x1 = px;
        triangle->y1 = py;
        triangle->z1 = pz;
        break;
    case 3:
        triangle->x2 = px;
        triangle->y2 = py;
        triangle->z2 = pz;
        break;
    default:
        break;
    }
}

// Only x and y of p are read; its z has no influence.
bool getCorrectionZ(const X3Point &v0, const X3Point &v1, const X3Point &v2, const X3Point &p,
                    double &z)
{
    KTriangle t;
    t.x0 = v0.x;
    t.y0 = v0.y;
    t.z0 = v0.z;
    t.x1 = v1.x;
    t.y1 = v1.y;
    t.z1 = v1.z;
    t.x2 = v2.x;
    t.y2 = v2.y;
    t.z2 = v2.z;
    return t.getCorrectionZ(p.x, p.y, z);
}

void VectorProduct(X3Point &result, const X3Point &a, const X3Point &b)
{
    // The product is built completely before the assignment, so result may be the same object as a
    // or b.
    result = X3Point(a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y);
}

double DotProduct(const X3Point &a, const X3Point &b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void Normalize(X3Point &v)
{
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    v.x /= l;
    v.y /= l;
    v.z /= l;
}
