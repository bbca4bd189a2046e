#pragma once

#include <cavc/vector.h>

namespace cavc
{

// The kinds of intrPlineSegs. A kind of OnePoint or more has a point in point1: callers
// outside the engine rely on the values.
enum class SegPairIntrType {
    Disjoint = 0,
    Tangent = 1,      // never returned: a touching point is OnePoint
    OnePoint = 2,     // point1
    TwoPoints = 3,    // point1, point2
    LinesOverlap = 4, // point1 to point2 along the second segment
    ArcsOverlap = 5   // point1 to point2 in the first arc's direction
};

struct SegPairIntrResult {
    SegPairIntrType intrType = SegPairIntrType::Disjoint;
    Vector2 point1;
    Vector2 point2;
};

} // namespace cavc
