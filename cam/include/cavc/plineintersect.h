#pragma once

#include <cavc/vector.h>

#include <cstddef>

namespace cavc
{

// A point where two segments meet: of the first and second polyline, or, within one polyline,
// the first and the other segment. Segments are named by their start vertex.
struct PlineIntersect {
    std::size_t segIndex1 = 0;
    std::size_t segIndex2 = 0;
    Vector2 point;

    PlineIntersect() = default;
    PlineIntersect(std::size_t seg1, std::size_t seg2, Vector2 p)
        : segIndex1(seg1), segIndex2(seg2), point(p)
    {
    }
};

} // namespace cavc
