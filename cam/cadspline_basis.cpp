// CADSpline's basis functions and matrices, Bernstein polynomials and Bezier evaluation.
#include <cam/cadspline.h>
#include <cam/cadspline_report.h>

#include <algorithm>
#include <memory>

namespace
{

// A new order x order matrix by columns from its rows, each divided by `divisor`.
double *matrixByColumns(int order, const double *rows, double divisor)
{
    double *m = new double[size_t(order * order)];
    for (int row = 0; row < order; ++row) {
        for (int column = 0; column < order; ++column)
            m[row + order * column] = rows[row * order + column] / divisor;
    }
    return m;
}

// The uniform beta-spline's weights of its four points at u in [0, 1], times delta, the
// first point being the one before the span.
void betaWeights(double b1, double b2, double u, double w[4])
{
    const double b12 = b1 * b1;
    const double b13 = b12 * b1;
    const double v = 1 - u;
    w[0] = 2 * b13 * v * v * v;
    w[1] = 2 * b13 * u * (u * u - 3 * u + 3) + 2 * b12 * (u * u * u - 3 * u * u + 2)
           + 2 * b1 * (u * u * u - 3 * u + 2) + b2 * (2 * u * u * u - 3 * u * u + 1);
    w[2] = 2 * b12 * u * u * (-u + 3) + 2 * b1 * u * (-u * u + 3) + b2 * u * u * (-2 * u + 3)
           + 2 * (-u * u * u + 1);
    w[3] = 2 * u * u * u;
}

double betaDelta(double b1, double b2)
{
    return 2 * b1 * b1 * b1 + 4 * b1 * b1 + 4 * b1 + b2 + 2;
}

// The 0-based span of the five knots that holds tval, or -1 outside (t[0], t[4]); u its local
// parameter.
int knotSpan(const double knots[5], double tval, double *u)
{
    if (!(knots[0] < tval) || !(tval < knots[4]))
        return -1;
    int span = 3;
    for (int i = 0; i < 3; ++i) {
        if (tval < knots[i + 1]) {
            span = i;
            break;
        }
    }
    const double h = knots[span + 1] - knots[span];
    if (!(h > 0))
        return -1;
    *u = (tval - knots[span]) / h;
    return span;
}

// The coefficients (u^2, u, 1) of the parabola's weight of the node a, the others b and c.
void lagrange(double a, double b, double c, double out[3])
{
    const double s = (a - b) * (a - c);
    out[0] = 1 / s;
    out[1] = -(b + c) / s;
    out[2] = b * c / s;
}

// The n + 1 Bernstein polynomials of degree n (n >= 0) at the point whose distances from the
// two ends of the interval, as shares of its length, are `fromStart` and `toEnd`.
double *bernstein(int n, double fromStart, double toEnd)
{
    double *p = new double[size_t(n) + 1];
    p[0] = 1.0;
    for (int i = 1; i <= n; ++i) {
        p[i] = fromStart * p[i - 1];
        for (int j = i - 1; j >= 1; --j)
            p[j] = fromStart * p[j - 1] + toEnd * p[j];
        p[0] *= toEnd;
    }
    return p;
}

} // namespace

double CADSpline::basis_function_b_val(const double knots[5], double tval)
{
    double u = 0.0;
    const int span = knots ? knotSpan(knots, tval, &u) : -1;
    switch (span) {
    case 0:
        return u * u * u / 6;
    case 1:
        return (((-3 * u + 3) * u + 3) * u + 1) / 6;
    case 2:
        return (((3 * u - 6) * u) * u + 4) / 6;
    case 3:
        return (((-u + 3) * u - 3) * u + 1) / 6;
    default:
        return 0.0;
    }
}

double CADSpline::basis_function_beta_val(double beta1, double beta2, const double knots[5],
                                          double tval)
{
    double u = 0.0;
    const int span = knots ? knotSpan(knots, tval, &u) : -1;
    const double delta = betaDelta(beta1, beta2);
    if (span < 0 || delta == 0.0)
        return 0.0;
    double w[4];
    betaWeights(beta1, beta2, u, w);
    // The function rises on the first span as the last point's weight, falls on the last as
    // the first point's.
    return w[3 - span] / delta;
}

double *CADSpline::basis_matrix_b_uni()
{
    const double rows[16] = {-1, 3, -3, 1, 3, -6, 3, 0, -3, 0, 3, 0, 1, 4, 1, 0};
    return matrixByColumns(4, rows, 6);
}

double *CADSpline::basis_matrix_beta_uni(double beta1, double beta2)
{
    const double delta = betaDelta(beta1, beta2);
    if (delta == 0.0) {
        cadSplineFatal("BASIS_MATRIX_BETA_UNI");
        qCDebug(lcCam) << "  2 BETA1^3 + 4 BETA1^2 + 4 BETA1 + BETA2 + 2 = 0.";
        return nullptr;
    }
    const double b1 = beta1;
    const double b12 = b1 * b1;
    const double b13 = b12 * b1;
    const double rows[16] = {
        -2 * b13, 2 * beta2 + 2 * b1 * (b12 + b1 + 1), -2 * (beta2 + b12 + b1 + 1), 2,
        6 * b13, -3 * beta2 - 6 * b12 * (b1 + 1), 3 * beta2 + 6 * b12, 0,
        -6 * b13, 6 * b1 * (b1 - 1) * (b1 + 1), 6 * b1, 0,
        2 * b13, 4 * b1 * (b1 + 1) + beta2, 2, 0};
    return matrixByColumns(4, rows, delta);
}

double *CADSpline::basis_matrix_bezier()
{
    const double rows[16] = {-1, 3, -3, 1, 3, -6, 3, 0, -3, 3, 0, 0, 1, 0, 0, 0};
    return matrixByColumns(4, rows, 1);
}

double *CADSpline::basis_matrix_hermite()
{
    const double rows[16] = {2, -2, 1, 1, -3, 3, -2, -1, 0, 0, 1, 0, 1, 0, 0, 0};
    return matrixByColumns(4, rows, 1);
}

double *CADSpline::basis_matrix_overhauser_uni()
{
    const double rows[16] = {-1, 3, -3, 1, 2, -5, 4, -1, -1, 0, 1, 0, 0, 2, 0, 0};
    return matrixByColumns(4, rows, 2);
}

double *CADSpline::basis_matrix_overhauser_uni_l()
{
    const double rows[9] = {2, -4, 2, -3, 4, -1, 1, 0, 0};
    return matrixByColumns(3, rows, 1);
}

double *CADSpline::basis_matrix_overhauser_uni_r()
{
    return basis_matrix_overhauser_uni_l();
}

double *CADSpline::basis_matrix_overhauser_nonuni(double alpha, double beta)
{
    if (!(alpha > 0 && alpha < 1) || !(beta > 0 && beta < 1)) {
        cadSplineFatal("BASIS_MATRIX_OVERHAUSER_NONUNI");
        qCDebug(lcCam) << "  ALPHA and BETA must lie strictly between 0 and 1, ALPHA =" << alpha
                       << "BETA =" << beta;
        return nullptr;
    }
    // On the span from the second point (u = 0) to the third (u = 1): (1 - u) times the
    // parabola through the first three points, the first at u = -alpha / (1 - alpha), plus u
    // times the parabola through the last three, the last at u = 1 / beta.
    const double nodes[4] = {-alpha / (1 - alpha), 0, 1, 1 / beta};
    double rows[16] = {};
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < 3; ++k) {
            const int point = side + k;
            double q[3];
            lagrange(nodes[point], nodes[side + (k + 1) % 3], nodes[side + (k + 2) % 3], q);
            // Times (1 - u) for the first parabola, u for the second: powers u^3 .. 1.
            const double byOneLessU[4] = {-q[0], q[0] - q[1], q[1] - q[2], q[2]};
            const double byU[4] = {q[0], q[1], q[2], 0};
            for (int row = 0; row < 4; ++row)
                rows[row * 4 + point] += side == 0 ? byOneLessU[row] : byU[row];
        }
    }
    return matrixByColumns(4, rows, 1);
}

double *CADSpline::basis_matrix_overhauser_nul(double alpha)
{
    if (!(alpha > 0 && alpha < 1)) {
        cadSplineFatal("BASIS_MATRIX_OVERHAUSER_NUL");
        qCDebug(lcCam) << "  ALPHA must lie strictly between 0 and 1, ALPHA =" << alpha;
        return nullptr;
    }
    const double a = alpha;
    const double rows[9] = {1 / a, -1 / (a * (1 - a)), 1 / (1 - a),
                            -(1 + a) / a, 1 / (a * (1 - a)), -a / (1 - a),
                            1, 0, 0};
    return matrixByColumns(3, rows, 1);
}

double *CADSpline::basis_matrix_overhauser_nur(double beta)
{
    return basis_matrix_overhauser_nul(beta);
}

double CADSpline::basis_matrix_tmp(int left, int order, const double *matrix, int n,
                                   const double *t, const double *y, double tval)
{
    if (!matrix || !t || !y || n < 3 || left < 1 || left > n - 1 || order < 1) {
        cadSplineFatal("BASIS_MATRIX_TMP");
        qCDebug(lcCam) << "  LEFT must lie in 1 .. N - 1 and N be at least 3, LEFT =" << left
                       << "N =" << n;
        return 0.0;
    }
    double arg = 0.0;
    int first = 0; // 0-based index of the first value read
    if (left == 1) {
        arg = 0.5 * (tval - t[0]);
        first = 0;
    } else if (left < n - 1) {
        arg = tval - t[left - 1];
        first = left - 2;
    } else {
        arg = 0.5 * (1 + tval - t[left - 1]);
        first = left - 2;
    }
    if (first + order > n) {
        cadSplineFatal("BASIS_MATRIX_TMP");
        qCDebug(lcCam) << "  The matrix of order" << order << "reads past the" << n << "values.";
        return 0.0;
    }
    double value = 0.0;
    double power = 1.0;
    for (int row = order - 1; row >= 0; --row) {
        double sum = 0.0;
        for (int column = 0; column < order; ++column)
            sum += matrix[row + order * column] * y[first + column];
        value += power * sum;
        power *= arg;
    }
    return value;
}

double *CADSpline::bp01(int n, double x)
{
    if (n < 0) {
        cadSplineFatal("BP01");
        qCDebug(lcCam) << "  N < 0, N =" << n;
        return nullptr;
    }
    return bernstein(n, x, 1 - x);
}

double *CADSpline::bpab(int n, double a, double b, double x)
{
    if (a == b) {
        cadSplineFatal("BPAB");
        qCDebug(lcCam) << "  A = B = " << a;
        return nullptr;
    }
    if (n < 0) {
        cadSplineFatal("BPAB");
        qCDebug(lcCam) << "  N < 0, N =" << n;
        return nullptr;
    }
    return bernstein(n, (x - a) / (b - a), (b - x) / (b - a));
}

double CADSpline::bpab_approx(int n, double a, double b, const double *y, double x)
{
    const std::unique_ptr<double[]> p(y ? bpab(n, a, b, x) : nullptr);
    if (!p)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i <= n; ++i)
        sum += y[i] * p[size_t(i)];
    return sum;
}

void CADSpline::bc_val(int n, double t, const double *xc, const double *yc, double *xval,
                       double *yval)
{
    const std::unique_ptr<double[]> p(xc && yc ? bp01(n, t) : nullptr);
    if (!p)
        return;
    double x = 0.0;
    double y = 0.0;
    for (int i = 0; i <= n; ++i) {
        x += xc[i] * p[size_t(i)];
        y += yc[i] * p[size_t(i)];
    }
    if (xval)
        *xval = x;
    if (yval)
        *yval = y;
}

double CADSpline::bez_val(int n, double x, double a, double b, const double *y)
{
    if (a == b) {
        cadSplineFatal("BEZ_VAL");
        qCDebug(lcCam) << "  Null interval, A = B = " << a;
        return 0.0;
    }
    // The Bernstein approximant on [a, b] is that Bezier function.
    return bpab_approx(n, a, b, y, x);
}
