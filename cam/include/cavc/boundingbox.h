#pragma once

namespace cavc
{

// An axis-aligned box; an empty one runs from +∞ to −∞.
struct BoundingBox {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
};

} // namespace cavc
