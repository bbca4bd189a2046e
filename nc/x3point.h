#pragma once

class QDebug;

// A point in space: x, y and z in machine units. A plain value.
struct X3Point {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    X3Point() = default;
    X3Point(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
};

// Writes "(x,y,z)": no blanks, whatever the stream's spacing.
QDebug operator<<(QDebug stream, const X3Point &p);
