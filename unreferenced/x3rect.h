#pragma once

// A rectangle in the XY plane, machine units, bounds in this order: minimum X, maximum X,
// minimum Y, maximum Y. The trace items widen it to their extent. A plain value.
struct X3Rect {
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
};
