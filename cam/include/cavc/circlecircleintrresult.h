#pragma once

#include <cavc/vector.h>

namespace cavc
{

enum class CircleCircleIntrType {
    Disjoint = 0,
    Tangent = 1,   // one point, point1
    TwoPoints = 2, // point1 and point2
    SameCircle = 3 // coincident circles, no points
};

struct CircleCircleIntrResult {
    CircleCircleIntrType intrType = CircleCircleIntrType::Disjoint;
    Vector2 point1;
    Vector2 point2;
};

} // namespace cavc
