#pragma once

#include <cavc/plinecoincidentintersect.h>
#include <cavc/plineintersect.h>

#include <vector>

namespace cavc
{

// What findIntersects finds between two polylines: crossing points and overlapping stretches.
struct PlineIntersectsResult {
    std::vector<PlineIntersect> intersects;
    std::vector<PlineCoincidentIntersect> coincidentIntersects;

    bool hasIntersects() const { return !intersects.empty() || !coincidentIntersects.empty(); }
};

} // namespace cavc
