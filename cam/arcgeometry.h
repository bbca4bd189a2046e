#pragma once

#include <nc/kpoint.h>

// The two steps that the editor's arc records share when they measure a point against an arc:
// whether a direction lies within the sweep, and where a line meets the arc's circle. Plain
// functions of values in drawing units and radians; reentrant.

// Whether a direction lies within an arc's sweep, given the arc's sweep `sweep`, the sweep
// `fromStart` from the start direction to it and the sweep `toEnd` from it on to the end
// direction (all in the arc's sense, as CalcDelta gives them). A direction within `tolerance`
// of either end direction is inside; otherwise the three must share their sign and both parts
// be shorter than the whole. A clockwise arc has -2 pi, not 0, from its start to its start,
// so its own end directions are outside.
bool arcSweepContains(double sweep, double fromStart, double toEnd, double tolerance);

// The crossing of the infinite line through p1 and p2 with the circle about `center` of
// radius `radius` that lies nearer to p2, into `point`: false when the line misses the circle
// (h^2 > 1e-9 + l R^2 for the line's value h at the centre and l = A^2 + B^2), or when it
// touches it (|h^2 - l R^2| < 1e-9) outside the box of p1 and p2 widened by 1e-9. Of two
// crossings the one forward from the foot of the perpendicular (towards p2) wins a tie. Two
// equal points make no line: false.
bool nearestLineCircleCrossing(const KPoint &center, double radius, const KPoint &p1,
                               const KPoint &p2, KPoint &point);
