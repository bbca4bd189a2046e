#pragma once

#include <QVector>

// A one-dimensional interpolant y = f(x) through data points: piecewise linear, the twice
// continuously differentiable cubic spline from a band system, or a once differentiable cubic
// whose slopes come from three points. On segment i, with t = x - x[i], f is
// y[i] + b[i] t + c[i] t^2 + d[i] t^3; outside the data it goes on as a quadratic (c0_left with
// b[0] on the left, the last point's b and c on the right). A plain class; the fields are the
// spline's state, read by whoever evaluates it.
class KSpline
{
public:
    enum bd_type : int { bd_first_derivative = 1, bd_second_derivative = 2, bd_not_a_knot = 3 };
    enum kspline_type : int { kspline_linear = 1, kspline_cubic = 2, kspline_hermite = 3 };

    void setBoundary(bd_type left, double left_value, bd_type right, double right_value);
    // Builds the interpolant; a second call replaces the points. False, with the spline
    // unchanged, for lists of different length, 2 points or fewer, 3 points with a not-a-knot
    // boundary, abscissae not strictly increasing, values that are not finite or overflow, and
    // an unknown kind or (for the cubic kinds) boundary.
    bool setPoints(const QVector<double> &x, const QVector<double> &y, kspline_type type);

    // Evaluation needs a spline that setPoints has built.
    double getPoint(double x) const;
    double deriv(int order, double x) const;
    // Every x with f(x) = y, increasing; extrapolation left and right is searched unless ignored.
    QVector<double> solve(double y, bool ignore_extrapolation = true) const;
    // Flattens slopes that would let monotonic data overshoot; true when anything changed.
    bool make_monotonic();
    // c, d and c0_left from the slopes b (segment ends keep their values and slopes).
    void setCoeffsB();
    // The largest i with x[i] <= x; 0 left of the data.
    int find_closest(double x) const;

    QVector<double> x_values;
    QVector<double> y_values;
    QVector<double> b_coeffs;
    QVector<double> c_coeffs;
    QVector<double> d_coeffs;
    double c0_left = 0.0;
    kspline_type type = kspline_cubic;
    bd_type left = bd_second_derivative;
    bd_type right = bd_second_derivative;
    double left_value = 0.0;
    double right_value = 0.0;
    bool made_monotonic = false;

private:
    bool buildCubic();
    bool buildHermite();
};

// 2^-52, the spacing of doubles at 1.
double get_eps();
// Real roots of a + b x = 0, a + b x + c x^2 = 0 and a + b x + c x^2 + d x^3 = 0 (coefficients
// in increasing powers), each root refined by newton_iter Newton steps; the cubic's come back
// sorted. b = 0 = a gives the single root 0.
QVector<double> solve_linear(double a, double b);
QVector<double> solve_quadratic(double a, double b, double c, int newton_iter = 0);
QVector<double> solve_cubic(double a, double b, double c, double d, int newton_iter = 0);

// T: the cumulative chord length of the points (X[i], Y[i]), t_min and t_max its ends. With no
// point, or fewer values in Y than in X, T is empty and both ends 0.
void MakeSplineAxis(QVector<double> &T, double &t_min, double &t_max, const QVector<double> &X,
                    const QVector<double> &Y);
