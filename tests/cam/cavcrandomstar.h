#pragma once

#include "cavcrandom.h"

#include <cavc/plineintersect.h>
#include <cavc/plinesegment.h>
#include <cavc/polylinegeometry.h>
#include <cavc/polylineintersects.h>
#include <cavc/staticspatialindex.h>

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <vector>

// Seeded simple polygons for the offset tests, and the distance they are measured by.
namespace cavctest
{

// The least distance from p to any segment of pline, the closing one included.
inline double cavcDistanceTo(const cavc::Polyline &pline, cavc::Vector2 p)
{
    double best = 1e300;
    for (std::size_t i = 0; i < pline.size(); ++i) {
        const cavc::Vector2 c = cavc::closestPointOnSeg(pline[i], pline[(i + 1) % pline.size()], p);
        best = std::min(best, std::sqrt(cavc::distSquared(c, p)));
    }
    return best;
}

// A star-shaped simple polygon about (0,0): n vertexes at sorted angles and radii of 0.6 to 1
// times size, some sides arcs of 10^-3 ≤ |bulge| ≤ 0.5; drawn again until it is simple and its
// sides are at least 10^-3 of the size. counterClockwise picks the orientation. The parallel
// offset's tests draw the same polygons from the same seeds.
inline cavc::Polyline cavcRandomStar(QRandomGenerator &random, int n, double size,
                                     bool counterClockwise)
{
    for (;;) {
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(cavcUniform(random, 0.0, 2.0 * cavc::utils::pi));
        std::sort(angles.begin(), angles.end());
        cavc::Polyline pline;
        pline.closed = 1;
        for (const double a : angles) {
            const double r = size * cavcUniform(random, 0.6, 1.0);
            double bulge = 0.0;
            if (random.bounded(3) == 0)
                bulge = cavcUniform(random, 1e-3, 0.5) * (random.bounded(2) ? 1 : -1);
            pline.addVertex(r * std::cos(a), r * std::sin(a), bulge);
        }
        bool shortSide = false;
        for (std::size_t i = 0; i < pline.size(); ++i)
            shortSide =
                shortSide ||
                std::sqrt(cavc::distSquared(pline[i].pos(), pline[(i + 1) % pline.size()].pos())) <
                    1e-3 * size;
        if (shortSide)
            continue;
        if (!counterClockwise)
            cavc::invertDirection(pline);
        std::vector<cavc::PlineIntersect> crossings;
        cavc::allSelfIntersects(pline, crossings, cavc::createApproxSpatialIndex(pline));
        if (crossings.empty())
            return pline;
    }
}

} // namespace cavctest
