#pragma once

#include <cavc/vector.h>

namespace cavc
{

// The circle of a bulge arc segment (arcRadiusAndCenter).
struct ArcCircle {
    double radius = 0.0;
    Vector2 center;
};

} // namespace cavc
