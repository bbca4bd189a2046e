#pragma once

#include <cmath>

class QString;

// A point of the plane in drawing units: the point of the CAD editor, and the Bezier control
// points the CAM segment and spline take. A plain value; KPoint() is (0, 0).
struct KPoint {
    double x = 0.0;
    double y = 0.0;

    KPoint() = default;
    KPoint(double x_, double y_) : x(x_), y(y_) {}

    // "(x,y)" with three decimals each, for log lines: (1, -2.5) gives "(1.000,-2.500)".
    QString out() const;
    // The editor's test for one point: |dx| + |dy| below 1e-4.
    bool isEqual(const KPoint &other) const
    {
        return std::fabs(other.x - x) + std::fabs(other.y - y) < 1e-4;
    }
    // The same within 1e-9.
    bool isEqualXY(double px, double py) const
    {
        return std::fabs(px - x) + std::fabs(py - y) < 1e-9;
    }
};
