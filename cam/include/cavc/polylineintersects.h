#pragma once

#include <cavc/plineintersect.h>
#include <cavc/plineintersectsresult.h>
#include <cavc/polyline.h>
#include <cavc/staticspatialindex.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// Where polylines cross themselves and each other. Every function appends to the lists it is
// given; spatialIndex is always the finished createApproxSpatialIndex of the polyline it goes
// with.
namespace cavc
{

namespace internal
{
// The hash of a pair of segment indexes in the visited-pair and duplicate sets.
struct IndexPairHash {
    std::size_t operator()(const std::pair<std::size_t, std::size_t> &pair) const
    {
        const std::size_t h = pair.first + 0x9e3779b9;
        return h ^ (pair.second + 0x9e3779b9 + (h << 6) + (h >> 2));
    }
};
} // namespace internal

// The self-intersections between consecutive segments.
void localSelfIntersects(const Polyline &pline, std::vector<PlineIntersect> &intersects);

// The self-intersections between segments that are not consecutive, each pair intersected once.
void globalSelfIntersects(const Polyline &pline, std::vector<PlineIntersect> &intersects,
                          const StaticSpatialIndex &spatialIndex);

// localSelfIntersects, then globalSelfIntersects, into one list.
void allSelfIntersects(const Polyline &pline, std::vector<PlineIntersect> &intersects,
                       const StaticSpatialIndex &spatialIndex);

// The crossings and overlaps between pline1 (indexed by pline1SpatialIndex) and pline2.
void findIntersects(const Polyline &pline1, const Polyline &pline2,
                    const StaticSpatialIndex &pline1SpatialIndex, PlineIntersectsResult &result);

} // namespace cavc
