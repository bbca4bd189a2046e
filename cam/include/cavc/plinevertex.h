#pragma once

#include <cavc/mathutils.h>
#include <cavc/vector.h>

#include <cmath>

namespace cavc
{

// One vertex of a polyline: its position and the bulge (tan of a quarter of the signed sweep)
// of the segment that starts here; |bulge| < 1e-5 is a straight line. Three doubles in this
// order: the plain interface's vertex record has the same layout.
struct PlineVertex {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;

    constexpr PlineVertex() = default;
    constexpr PlineVertex(double xValue, double yValue, double bulgeValue)
        : x(xValue), y(yValue), bulge(bulgeValue)
    {
    }
    constexpr PlineVertex(Vector2 position, double bulgeValue)
        : x(position.x), y(position.y), bulge(bulgeValue)
    {
    }

    constexpr Vector2 pos() const { return {x, y}; }
    bool bulgeIsZero() const { return std::fabs(bulge) < utils::geomPrecision; }
    bool bulgeIsNeg() const { return bulge < 0.0; }
    bool bulgeIsPos() const { return bulge > 0.0; }
};

inline constexpr bool operator==(const PlineVertex &a, const PlineVertex &b)
{
    return a.x == b.x && a.y == b.y && a.bulge == b.bulge;
}
inline constexpr bool operator!=(const PlineVertex &a, const PlineVertex &b)
{
    return !(a == b);
}

} // namespace cavc
