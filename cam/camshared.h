#pragma once

#include <core/cavc_point.h>

#include <QString>

#include <cmath>

// What several files of the CAM engine share.

// The kerf side the operator chose: 0 outside the contour.
constexpr int KerfSideVariable = 8751;

// The line end of a written program.
inline const QString LineEnd = QStringLiteral("\r\n");

// The point `length` from (x, y) in the direction `direction` (radians).
inline cavc_point along(double x, double y, double length, double direction)
{
    return cavc_point{x + length * std::cos(direction), y + length * std::sin(direction)};
}

// The distance of two points along the axes (|dx| + |dy|), of any type with x and y.
template <typename Point>
double manhattan(const Point &a, const Point &b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}
