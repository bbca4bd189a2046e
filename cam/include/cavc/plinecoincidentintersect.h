#pragma once

#include <cavc/vector.h>

#include <cstddef>

namespace cavc
{

// A stretch along which a segment of the first polyline and one of the second overlap, from
// point1 to point2 in the order intrPlineSegs gives them.
struct PlineCoincidentIntersect {
    std::size_t segIndex1 = 0;
    std::size_t segIndex2 = 0;
    Vector2 point1;
    Vector2 point2;

    PlineCoincidentIntersect() = default;
    PlineCoincidentIntersect(std::size_t seg1, std::size_t seg2, Vector2 p1, Vector2 p2)
        : segIndex1(seg1), segIndex2(seg2), point1(p1), point2(p2)
    {
    }
};

} // namespace cavc
