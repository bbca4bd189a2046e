#pragma once

#include <nc/kpoint.h>

#include <cstdint>

class KContour;
class QPointF;

// BSpline: the Bezier curve the CAD editor's spline tool draws, in drawing units: a cubic over
// p0, p1, p2, p3 for degree 3, otherwise a quadratic over p0, p1, p3 (p2 ignored). Made with new
// by the tool, deleted by the canvas; used on the GUI thread. `point` is scratch: every
// evaluation leaves the last curve point there.
struct BSpline {
    // The curve at t in [0, 1], also left in `point`.
    KPoint evaluate(double t);
    // Widens the box min..max (both in and out) by the curve at t = 0, 1/6, .. 5/6.
    void fillBounds(QPointF *min, QPointF *max);
    // Adds (dx, dy) to the four control points.
    void translate(double dx, double dy);
    // Multiplies the control points' X by sx and Y by sy, about the origin.
    void scale(double sx, double sy);
    // Appends the curve to `contour` as straight vertices: p0, the curve at t = i / n for
    // i = 1 .. n - 1, p3 (the other way round when reversed), n = 10 L + 1 for L the control
    // polygon's length along the axes, at most maxPoints.
    void splineToContour(KContour *contour, int maxPoints);

    KPoint point;
    int32_t reversed = 0;
    KPoint p0;
    KPoint p1;
    KPoint p2;
    KPoint p3;
    int32_t degree = 3;
};
