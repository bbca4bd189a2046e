#pragma once

// A point of the plane in drawing units: the point of the CAD editor, and the Bezier control
// points the CAM segment and spline take. A plain value; KPoint() is (0, 0).
struct KPoint {
    double x = 0.0;
    double y = 0.0;

    KPoint() = default;
    KPoint(double x_, double y_) : x(x_), y(y_) {}
};
