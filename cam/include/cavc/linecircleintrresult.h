#pragma once

namespace cavc
{

// Where the supporting line of a segment meets a circle: the first numIntersects (0, 1 or 2)
// of t0, t1 are parameters along the segment.
struct LineCircleIntrResult {
    int numIntersects = 0;
    double t0 = 0.0;
    double t1 = 0.0;
};

} // namespace cavc
