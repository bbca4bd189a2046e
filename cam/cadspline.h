#pragma once

#include <QVector>

// CADSpline: the interpolating cubic spline of the CAD editor, handed back as cubic Bezier
// spans. Callers fill xs and ys with the points in curve order (as many of each), call
// fillP12, and read span i as the Bezier from (xs[i], ys[i]) over (p1x[i], p1y[i]) and
// (p2x[i], p2y[i]) to (xs[i + 1], ys[i + 1]). A plain class used on one thread at a time; the
// numeric routines keep no state.
class CADSpline
{
public:
    // Empties all six lists.
    void clear();
    // The spans of the spline through the points (xs[i], ys[i]) at the knots t = 0, 1, 2, ...,
    // each end span a parabola: p1x, p1y, p2x and p2y replaced by one entry a span. With fewer
    // than two points (of xs and ys alike) the four lists stay empty; xs and ys are kept.
    void fillP12();

    // The second derivatives at the n knots t of the cubic spline through (t[i], y[i]), as a
    // new double[n] the caller releases with delete[]. Start condition 0: a parabola over the
    // first span, 1: the first derivative at t[0] is startValue, 2: the second derivative is
    // startValue, 3: not-a-knot at t[1]; the end condition likewise at the other end. Fewer
    // than two points, knots that do not increase strictly, a condition outside 0 to 3, or
    // not-a-knot on fewer than three points: null, with the reason in the debug log.
    static double *spline_cubic_set(int n, const double *t, const double *y, int startCondition,
                                    double startValue, int endCondition, double endValue);
    // Solves the pentadiagonal system of order n (a1 .. a5 the diagonals A(i, i - 2) ..
    // A(i, i + 2), b the right-hand side) by elimination without pivoting, into a new
    // double[n]; a2, a3, a4 and b are overwritten. n at least 2.
    static double *penta(int n, const double *a1, double *a2, double *a3, double *a4,
                         const double *a5, double *b);

    QVector<double> xs;
    QVector<double> ys;
    QVector<double> p1x;
    QVector<double> p1y;
    QVector<double> p2x;
    QVector<double> p2y;
};
