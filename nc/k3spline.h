#pragma once

#include <core/cavc_point.h>
#include <nc/kpoint.h>

#include <QVector>

class KImport2D;
class QPointF;

// K3Spline: the curve of a spline segment (KImport2D of kind 4), in drawing units: a B-spline
// of `degree` over `knots` with the control points `control_list`, rational when `weights`
// holds one weight per control point, or a single cubic Bezier (initBezier3). The drawing
// readers fill it; cutting never follows the curve itself but its approximation by straight
// pieces: vertices for a contour (splineToContour in the CAM engine, built on contourPoints) or
// line segments for a segment list (splineToList). A plain class, owned by its segment.
//
// The approximations take N pieces, N from the control polygon's length (|dx| + |dy| summed)
// over the spline segment length of the import settings, and never more than the caller's
// per-span factor times the span count. Degenerate splines stay finite: fewer than 2 control
// points give nothing and an error line; a degree below 1, a knot vector shorter than the
// control points plus the degree plus one, decreasing or with an empty parameter range give the
// control polygon itself (a debug line); weights whose count is not the control points' count
// count as none (a debug line). The curve is sampled over its parameter range [k(p), k(n)]
// (p the degree, n the control point count), which is [0, knotmax] for a clamped knot vector.
class K3Spline
{
public:
    K3Spline() = default;
    // A copy of every field and list of `other`; null gives an empty spline.
    explicit K3Spline(const K3Spline *other);

    // degree 3, ncontrol 4, the four points as control points, knotmax 1; nknots, nfit and nb
    // 0, the fit points, weights, basis and knots emptied.
    void initBezier3(const KPoint &p0, const KPoint &p1, const KPoint &p2, const KPoint &p3);

    // Moves / scales the control points (fit points and knots stay).
    void shift(double dx, double dy);
    void scale(double sx, double sy);
    // The same curve run backwards: the control and fit points and the weights in reverse
    // order, the knots mirrored (k becomes knotmax - k, in reverse order); basis emptied.
    // swap_flag stays.
    void swap();

    // The B-spline basis value N(i, p) at t over `knots`, the degree-0 value being the weight
    // of control point i (1 without one) where knots[i] <= t < knots[i + 1]. Computed
    // iteratively; 0 where the knots needed are missing.
    static double basisNURBS(int i, int p, double t, const QVector<double> &knots,
                             const QVector<double> &weights);
    // The rational curve point at s from 0 to 1 over the parameter range; s = 1 is the curve's
    // end. Unusable knots give the point at s along the control polygon, no control points
    // (0, 0).
    cavc_point evaluateNURBS(double s) const;

    // The points of the contour approximation with `perSpan` pieces per span: the first
    // control point, the samples, the last control point (all backwards with swap_flag). Fewer
    // than 2 control points: none, with the error line.
    QVector<cavc_point> contourPoints(int perSpan) const;
    // Appends the approximation as line segments (kind 1) to `list` with at most perSpan
    // pieces per control polygon leg; one line from the first to the last control point when
    // there are no samples (no weights, not a Bezier, nb 0). With swap_flag each line runs
    // backwards, from the last control point on.
    void splineToList(QVector<KImport2D *> *list, int perSpan) const;
    // Grows min and max by the points of the contour approximation with 16 pieces per span.
    void fillBounds(QPointF *min, QPointF *max) const;
    // The curve's inner points j = 1 .. count - 1 at s = j / count, taken as the contour
    // approximation takes them: the cubic Bezier of 4 control points and degree 3 without
    // weights, the (rational) B-spline over [k(p), k(n)], or the inner control points when the
    // knots are unusable.
    QVector<cavc_point> curveSamples(int count) const;

    int degree = 0;
    int nknots = 0;
    int ncontrol = 0;
    int nfit = 0;
    QVector<cavc_point> control_list;
    QVector<cavc_point> fit_list;
    QVector<double> weights;
    int nb = 0;
    QVector<double> basis;
    QVector<double> knots;
    double knotmax = 0.0;
    int swap_flag = 0;

private:
    enum class Form { Bezier, Rational, BSpline, Polygon, None };
    // How the samples are taken; logs the reason for the control polygon and ignored weights.
    Form sampleForm(bool bsplineAllowed) const;
    bool knotsUsable() const;
    bool weightsUsable() const;
    // The inner samples j = 1 .. count - 1 at s = j / count, in order.
    QVector<cavc_point> samples(Form form, int count) const;
    cavc_point bezierPoint(double s) const;
    // The B-spline point at s from the p + 1 basis values that are not 0; rational with
    // `rational`.
    cavc_point curvePoint(double s, bool rational) const;
    cavc_point polygonPoint(double s) const;
    // |dx| + |dy| summed over the control polygon.
    double polygonLength() const;
};
