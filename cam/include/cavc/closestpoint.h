#pragma once

#include <cavc/polyline.h>
#include <cavc/vector.h>

#include <cstddef>

namespace cavc
{

// The point of a polyline closest to a given point: the segment it lies on (by its start
// vertex; at a vertex, the segment that starts there, the last one of an open polyline), the
// point and its distance.
class ClosestPoint
{
public:
    std::size_t index = 0;
    Vector2 point;
    double distance = 0.0;

    // Fills index, point and distance; pline has at least one vertex.
    void compute(const Polyline &pline, Vector2 q);
    // One segment's step of compute, i → j: takes it when it is strictly closer. Always goes
    // on (true).
    bool visitor(std::size_t i, std::size_t j, const Polyline &pline, Vector2 q);
};

} // namespace cavc
