#pragma once

#include <cmath>
#include <cstddef>

namespace cavc
{

// A point or direction of the polyline engine. Only the plane is used: Vector<2>.
template <std::size_t N> struct Vector;

template <> struct Vector<2> {
    double x = 0.0;
    double y = 0.0;

    constexpr Vector() = default;
    constexpr Vector(double xValue, double yValue) : x(xValue), y(yValue) {}
};

using Vector2 = Vector<2>;

inline constexpr Vector2 operator+(Vector2 a, Vector2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline constexpr Vector2 operator-(Vector2 a, Vector2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline constexpr Vector2 operator-(Vector2 a)
{
    return {-a.x, -a.y};
}
inline constexpr Vector2 operator*(double s, Vector2 a)
{
    return {s * a.x, s * a.y};
}
inline constexpr Vector2 operator*(Vector2 a, double s)
{
    return {s * a.x, s * a.y};
}
inline constexpr Vector2 operator/(Vector2 a, double s)
{
    return {a.x / s, a.y / s};
}
inline constexpr bool operator==(Vector2 a, Vector2 b)
{
    return a.x == b.x && a.y == b.y;
}
inline constexpr bool operator!=(Vector2 a, Vector2 b)
{
    return !(a == b);
}

// Points coincide when each coordinate agrees within eps (never measured by distance).
inline bool coincident(Vector2 a, Vector2 b, double eps)
{
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps;
}

inline constexpr double dot(Vector2 a, Vector2 b)
{
    return a.x * b.x + a.y * b.y;
}
inline double length(Vector2 a)
{
    return std::sqrt(dot(a, a));
}

// Scales v in place to unit length and returns its former length. A zero vector (both
// coordinates below 1e-8) is a caller's fault: it writes "NORMALIZE==ERROR" to the engine's
// debug log and leaves v as it is, so nothing downstream turns into NaN.
double normalize(Vector2 &v);

inline constexpr Vector2 perp(Vector2 v)
{
    return {-v.y, v.x};
}
// perp(v) of unit length; the zero vector as normalize treats it.
Vector2 unitPerp(Vector2 v);
inline constexpr double perpDot(Vector2 a, Vector2 b)
{
    return a.x * b.y - a.y * b.x;
}

inline constexpr Vector2 pointFromParametric(Vector2 p0, Vector2 p1, double t)
{
    return p0 + t * (p1 - p0);
}

inline Vector2 pointOnCircle(double radius, Vector2 center, double angle)
{
    return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}

inline constexpr Vector2 midpoint(Vector2 p0, Vector2 p1)
{
    return {(p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0};
}

// Direction of p1 seen from p0, radians in (−π, π].
inline double angle(Vector2 p0, Vector2 p1)
{
    return std::atan2(p1.y - p0.y, p1.x - p0.x);
}

inline constexpr double distSquared(Vector2 p0, Vector2 p1)
{
    const double dx = p1.x - p0.x;
    const double dy = p1.y - p0.y;
    return dx * dx + dy * dy;
}

// The cross value of q against the directed line p0 → p1: positive to its left.
inline constexpr double leftValue(Vector2 p0, Vector2 p1, Vector2 q)
{
    return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x);
}

inline constexpr bool isLeft(Vector2 p0, Vector2 p1, Vector2 q)
{
    return leftValue(p0, p1, q) > 0.0;
}
inline constexpr bool isLeftOrEqual(Vector2 p0, Vector2 p1, Vector2 q)
{
    return leftValue(p0, p1, q) >= 0.0;
}
inline constexpr bool isLeftOrCoincident(Vector2 p0, Vector2 p1, Vector2 q, double eps)
{
    return leftValue(p0, p1, q) > -eps;
}
inline constexpr bool isRightOrCoincident(Vector2 p0, Vector2 p1, Vector2 q, double eps)
{
    return leftValue(p0, p1, q) < eps;
}

// The point of the line segment p0 → p1 closest to q; an end within 1e-8 of the parameter
// range (measured unscaled) is taken as that end.
inline Vector2 closestPointOnLineSeg(Vector2 p0, Vector2 p1, Vector2 q)
{
    const Vector2 v = p1 - p0;
    const double t = dot(q - p0, v);
    if (t < 1e-8)
        return p0;
    const double lengthSquared = dot(v, v);
    if (t + 1e-8 > lengthSquared)
        return p1;
    return p0 + (t / lengthSquared) * v;
}

// True when q lies in the wedge of the arc about center from arcStart to arcEnd (boundary rays
// included); bulge gives the arc's direction and must satisfy 1e-8 < |bulge| ≤ 1.
bool pointWithinArcSweepAngle(Vector2 center, Vector2 arcStart, Vector2 arcEnd, double bulge,
                              Vector2 q);

} // namespace cavc
