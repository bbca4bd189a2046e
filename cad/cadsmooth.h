#pragma once

#include <nc/kpoint.h>

#include <QList>
#include <vector>

class KEntitySegment;

// The numerics of the drawing area's contour smoothing. Pure functions, any thread.

// The chain's points about `step` apart, each segment taken as the straight line from its start
// to its end: the first segment's start, then each connecting segment cut by addSplitSegment in
// the sense that joins it (from its start, else from its end), the last point twice. Where no
// remaining segment connects, "Error:makeContour():Not_Closed" is logged and the points so far
// come back.
std::vector<KPoint> makeContour(QList<KEntitySegment *> chain, double step);
// Appends the n = iround(d / step) points cutting from..to into n + 1 equal parts, then `to`;
// nothing when the distance d is below 1e-4.
void addSplitSegment(std::vector<KPoint> &points, KPoint from, KPoint to, double step);
// The Bezier curve with the n points as control points, evaluated at i / (n - 1) for
// i = 0 .. n - 1: first and last point unchanged. None for none, one for one.
std::vector<KPoint> test12(std::vector<KPoint> points);
// The n + 1 Bernstein basis values of degree n on [a, b] (a != b) at x, in a new[] array the
// caller frees with delete[].
double *bernstein_poly_ab(int n, double a, double b, double x);
// For each of the `count` positions, the sum over k = 0 .. n of values[k] times the k-th basis
// polynomial of degree n on [a, b] there, in a new[] array the caller frees with delete[].
double *bernstein_poly_ab_approx(int n, double a, double b, double *values, int count,
                                 double *positions);
