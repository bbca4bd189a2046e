#pragma once

#include <cmath>
#include <utility>

// The scalar helpers of the polyline engine. Angles are radians.
namespace cavc
{
namespace utils
{

// Points, parameters, angles and discriminants closer than this are equal.
constexpr double realThreshold = 1e-8;
// A bulge below this (in magnitude) is a line; vertex positions are merged within it.
constexpr double geomPrecision = 1e-5;

constexpr double pi = 3.14159265358979323846;

inline bool fuzzyEqual(double a, double b, double eps = realThreshold)
{
    return std::fabs(a - b) < eps;
}

inline bool fuzzyInRange(double minValue, double value, double maxValue, double eps = realThreshold)
{
    return value + eps > minValue && value < maxValue + eps;
}

// The angle in [0, 2π]: 0 and 2π themselves are kept.
inline double normalizeRadians(double angle)
{
    if (angle >= 0.0 && angle <= 2.0 * pi)
        return angle;
    return angle - 2.0 * pi * std::floor(angle / (2.0 * pi));
}

// The signed smallest turn from angle1 to angle2, in (−π, π]; a half turn is +π.
inline double deltaAngle(double angle1, double angle2)
{
    const double d = normalizeRadians(angle2 - angle1);
    return d > pi ? d - 2.0 * pi : d;
}

// True when test lies counter-clockwise from start before end (within eps).
inline bool angleIsBetween(double startAngle, double endAngle, double testAngle,
                           double eps = realThreshold)
{
    return normalizeRadians(testAngle - startAngle) < normalizeRadians(endAngle - startAngle) + eps;
}

inline bool angleIsWithinSweep(double startAngle, double sweepAngle, double testAngle,
                               double eps = realThreshold)
{
    if (sweepAngle >= 0.0)
        return angleIsBetween(startAngle, startAngle + sweepAngle, testAngle, eps);
    return angleIsBetween(startAngle + sweepAngle, startAngle, testAngle, eps);
}

// The two roots of a·x² + b·x + c, given its discriminant b² − 4ac (> 0): computed so that no
// root loses digits to cancellation, and returned unsorted: for b < 0 the larger one first,
// otherwise the smaller one.
std::pair<double, double> quadraticSolutions(double a, double b, double c, double discriminant);

} // namespace utils
} // namespace cavc
