#pragma once

#include <cam/cubic_spline.h>
#include <nc/x3point.h>

#include <QList>

#include <vector>

// CSplineInterpolation: a smooth curve through a list of 3-D points, sampled evenly in its
// parameter. The curve is three cubic_spline, x(t), y(t) and z(t), over one parameter t that
// runs evenly over the point indexes, 0 at the first point and 1 at the last; the samples are
// even in t, not in distance. Coordinates in the caller's unit (mm for the cutter command file
// reader). A plain value of the caller's thread.
//
// Calling order: buildSpline(points), getSpline(step), read the samples, clear().
class CSplineInterpolation
{
public:
    // The most samples one curve gives: at a 5 mm step a curve of 500 m. A longer curve is
    // sampled further apart, so that a curve through far-off points cannot fill the memory.
    static constexpr int MaxSamples = 100000;

    CSplineInterpolation() = default;
    ~CSplineInterpolation();
    CSplineInterpolation(const CSplineInterpolation &) = delete;
    CSplineInterpolation &operator=(const CSplineInterpolation &) = delete;

    // Builds the three splines through `points` and measures `length`, the polyline length
    // through them. A curve needs at least three points with finite coordinates and a finite
    // length; one that has not is refused: false, no splines, `length` 0, and getSpline then
    // gives no samples.
    bool buildSpline(const QList<X3Point> &points);
    // `samples` filled with the curve sampled at about `step` apart (N = length / step rounded
    // half away from zero, at least 3 and at most MaxSamples): the first point, ..., the last
    // point. Empty when no curve is built or `step` is not a positive number. The list is the
    // interpolator's, valid until its next clear, buildSpline or getSpline.
    QList<X3Point> *getSpline(double step);
    // Frees `params` and `values` and empties `samples`; the splines stay.
    void clear();

    cubic_spline splineX;
    cubic_spline splineY;
    cubic_spline splineZ;
    int pointCount = 0;         // points of the last build
    std::vector<double> params; // the knots' parameters during a build
    std::vector<double> values; // one coordinate of all points during a build
    QList<X3Point> samples;     // the samples of the last getSpline
    double length = 0.0;        // polyline length through the points of the last build
};
