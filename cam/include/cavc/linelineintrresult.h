#pragma once

#include <cavc/vector.h>

namespace cavc
{

enum class LineLineIntrType {
    Disjoint = 0,        // parallel, or collinear without a common point
    Crossing = 1,        // one common point
    Overlap = 2,         // collinear with a shared stretch of positive length
    ExtendedCrossing = 3 // the supporting lines cross outside at least one segment
};

// Line segment p0 → p1 against line segment q0 → q1. Crossing and ExtendedCrossing: t0 along
// the first segment, t1 along the second, point where they meet. Overlap: the shared stretch
// from t0 to t1 along the second segment.
struct LineLineIntrResult {
    LineLineIntrType intrType = LineLineIntrType::Disjoint;
    double t0 = 0.0;
    double t1 = 0.0;
    Vector2 point;
};

} // namespace cavc
