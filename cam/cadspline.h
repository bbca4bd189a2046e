#pragma once

#include <QString>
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

    // Logs the cubic spline through the points xs[i] at the knots -1 .. 1, evenly spaced, with
    // the first and last point as the end slopes: the knots, then the spline's value one beyond
    // each end, at every knot and at every midpoint. Fewer than two points: a line saying so.
    void test15() const;

    // The routines below keep no state (timestamp keeps its text buffer). A routine that makes
    // an array returns a new[] one the caller releases with delete[]; given bad arguments it
    // writes its name with " - Fatal error!" and the reason to the debug log and returns null,
    // or returns leaving its outputs as they were. Knots and abscissas ascend; a point outside
    // them is evaluated on the nearest end piece. Indices called "1-based" count from 1.

    // Interpolating and approximating splines (cadspline_interpolation.cpp).
    // Value of the cubic spline of spline_cubic_set (ypp its second derivatives) at tval, with
    // its first and second derivative in ypval and yppval.
    static double spline_cubic_val(int n, const double *t, const double *y, const double *ypp,
                                   double tval, double *ypval, double *yppval);
    // The same, starting the search from the interval left (0-based, t[left] <= tval <
    // t[left + 1]) found last and leaving the one found there.
    static void spline_cubic_val2(int n, const double *t, double tval, int *left, const double *y,
                                  const double *ypp, double *yval, double *ypval, double *yppval);
    // Value and slope of the piecewise cubic Hermite interpolant of spline_hermite_set's
    // coefficients c.
    static void spline_hermite_val(int n, const double *t, const double *c, double tval,
                                   double *sval, double *spval);
    static void spline_linear_val(int n, const double *t, const double *y, double tval,
                                  double *yval, double *ypval);
    // Integral of the piecewise linear interpolant from a to b: 0 for a = b, negative for a > b.
    static double spline_linear_int(int n, const double *t, const double *y, double a, double b);
    // The piecewise linear function through (dataX[i], dataY[i]), dataX the midpoints of the n
    // intervals [intX[i], intX[i + 1]], whose integral over interval i is intV[i].
    static void spline_linear_intset(int n, const double *intX, const double *intV, double *dataX,
                                     double *dataY);
    // y[i] of the first t[i] >= tval, else the last value.
    static double spline_constant_val(int n, const double *t, const double *y, double tval);
    // The parabola through the triple of points (odd n) whose knots hold tval.
    static void spline_quadratic_val(int n, const double *t, const double *y, double tval,
                                     double *yval, double *ypval);
    // Uniform cubic B-spline and beta-spline approximants; beyond the ends the values are
    // 2 y[0] - y[1] and 2 y[n - 1] - y[n - 2].
    static double spline_b_val(int n, const double *t, const double *y, double tval);
    static double spline_beta_val(double beta1, double beta2, int n, const double *t,
                                  const double *y, double tval);
    // Overhauser (Catmull-Rom) splines: uniform, nonuniform (blended by the distances between
    // the points (t[i], y[i])), and in dim dimensions (y by columns of dim values) as the blend
    // of the parabolas through neighbouring triples.
    static double spline_overhauser_uni_val(int n, const double *t, const double *y, double tval);
    static double spline_overhauser_nonuni_val(int n, const double *t, const double *y,
                                               double tval);
    static void spline_overhauser_val(int dim, int n, const double *t, const double *y,
                                      double tval, double *yval);
    // Derivatives d of the monotone piecewise cubic Hermite interpolant through (x[i], f[i]).
    static void spline_pchip_set(int n, const double *x, const double *f, double *d);
    // Its values fe at the ne points xe.
    static void spline_pchip_val(int n, const double *x, const double *f, const double *d, int ne,
                                 const double *xe, double *fe);
    // The cubic through (x1, f1) and (x2, f2) with slopes d1 and d2 at the ne points xe, into
    // fe; next[0] and next[1] count the points left and right of [x1, x2]. 0, or -1 for ne < 1
    // and -2 for x1 = x2.
    static int chfev(double x1, double x2, double f1, double f2, double d1, double d2, int ne,
                     const double *xe, double *fe, int next[2]);
    // sign(a) * sign(b), 0 where either is 0.
    static double pchst(double a, double b);
    // The parabola through the points left, left + 1 and left + 2 (1-based) at tval, in dim
    // dimensions (y by columns of dim values).
    static void parabola_val2(int dim, int n, const double *t, const double *y, int left,
                              double tval, double *yval);

    // Basis functions and matrices (cadspline_basis.cpp). Matrices are stored by columns, the
    // rows being the coefficients of u^3 (or u^2) down to 1, the columns the points.
    static double basis_function_b_val(const double knots[5], double tval);
    static double basis_function_beta_val(double beta1, double beta2, const double knots[5],
                                          double tval);
    static double *basis_matrix_b_uni();
    static double *basis_matrix_beta_uni(double beta1, double beta2);
    static double *basis_matrix_bezier();
    static double *basis_matrix_hermite();
    static double *basis_matrix_overhauser_uni();
    static double *basis_matrix_overhauser_uni_l();
    static double *basis_matrix_overhauser_uni_r();
    static double *basis_matrix_overhauser_nonuni(double alpha, double beta);
    static double *basis_matrix_overhauser_nul(double alpha);
    static double *basis_matrix_overhauser_nur(double beta);
    // The spline of the order x order basis matrix on the interval left (1-based) of the unit
    // spaced knots t, from the order values of y around it.
    static double basis_matrix_tmp(int left, int order, const double *matrix, int n,
                                   const double *t, const double *y, double tval);

    // Bernstein polynomials and Bezier evaluation (cadspline_basis.cpp).
    // The n + 1 Bernstein polynomials of degree n at x on [0, 1], and on [a, b].
    static double *bp01(int n, double x);
    static double *bpab(int n, double a, double b, double x);
    // Sum of y[i] B_i(x) over the n + 1 Bernstein polynomials on [a, b].
    static double bpab_approx(int n, double a, double b, const double *y, double x);
    // Point at t of the plane Bezier curve of degree n with the n + 1 controls (xc, yc).
    static void bc_val(int n, double t, const double *xc, const double *yc, double *xval,
                       double *yval);
    // The Bezier function of degree n on [a, b] with the n + 1 values y, at x.
    static double bez_val(int n, double x, double a, double b, const double *y);

    // Linear algebra (cadspline_algebra.cpp). A tridiagonal matrix of order n is a band of 3n
    // values by columns: band[3j] = A(j - 1, j), band[3j + 1] = A(j, j), band[3j + 2] =
    // A(j + 1, j).
    static double *d3_mxv(int n, const double *band, const double *x);
    // Solves A x = b by elimination without pivoting (band overwritten); null where a diagonal
    // entry is 0.
    static double *d3_np_fs(int n, double *band, const double *b);
    static void d3_print(int n, const double *band, const QString &title);
    // Rows and columns from (firstRow, firstColumn) to (lastRow, lastColumn), 1-based, on
    // standard output.
    static void d3_print_some(int n, const double *band, int firstRow, int firstColumn,
                              int lastRow, int lastColumn);
    static double *d3_uniform(int n, int *seed);

    // Divided differences and least squares (cadspline_algebra.cpp).
    // The Newton divided-difference table of (x[i], y[i]) into table.
    static void data_to_dif(int n, const double *x, const double *y, double *table);
    static double dif_val(int n, const double *x, const double *table, double xval);
    // The weighted least-squares polynomial of terms terms, from orthogonal polynomials
    // p[j + 1] = (x - b[j]) p[j] - c[j] p[j - 1] with the coefficients d (b, c, d of terms
    // values each).
    static void least_set(int pointCount, const double *x, const double *f, const double *w,
                          int terms, double *b, double *c, double *d);
    static double least_val(int terms, const double *b, const double *c, const double *d,
                            double x);
    static void least_val2(int terms, const double *b, const double *c, const double *d,
                           double x, double *value, double *derivative);
    // The least-squares polynomial of degree degree through (x[i], y[i]), x ascending strictly:
    // its values at x into fitted, b and c of degree values, d of degree + 1, the root mean
    // square of the residuals in rms; error set to 1 on bad arguments, else 0.
    static void least_set_old(int n, const double *x, const double *y, int degree,
                              double *fitted, double *b, double *c, double *d, double *rms,
                              int *error);
    static double least_val_old(double x, int degree, const double *b, const double *c,
                                const double *d);

    // Vector and scalar utilities (cadspline_vectors.cpp).
    static int i4_max(int a, int b);
    static int i4_min(int a, int b);
    // n values a + (b - a) u with u from r8_uniform_01; seed 0 refused.
    static double *r8vec_uniform_new(int n, double a, double b, int *seed);
    // The 1-based interval left, right = left + 1 of the ascending x that holds xval, the first
    // or the last beyond the ends.
    static void r8vec_bracket(int n, const double *x, double xval, int *left, int *right);
    // The 0-based interval left (x[left] <= xval < x[left + 1], clamped to 0 .. n - 2),
    // starting from the left given.
    static void r8vec_bracket3(int n, const double *x, double xval, int *left);
    static double *r8vec_even_new(int n, double a, double b);
    static double *r8vec_indicator_new(int n);
    // -1 not monotone, 0 all equal, 1 ascending, 2 strictly ascending, 3 descending, 4
    // strictly descending.
    static int r8vec_order_type(int n, const double *x);
    static void r8vec_print(int n, const double *x, const QString &title);
    static void r8vec_sort_bubble_a(int n, double *x);
    // Entries that differ by more than tolerance from every earlier entry.
    static int r8vec_unique_count(int n, const double *x, double tolerance);
    static void r8vec_zero(int n, double *x);
    // The local date and time on standard output.
    static void timestamp();

    QVector<double> xs;
    QVector<double> ys;
    QVector<double> p1x;
    QVector<double> p1y;
    QVector<double> p2x;
    QVector<double> p2y;
};

// Coefficients of the piecewise cubic Hermite interpolant through the values y and the slopes
// yp at the knots t: four a knot (value, slope, the u^2 and u^3 terms of the span that starts
// there), as a new double[4 n]; null for n < 2 or knots that do not ascend strictly.
double *spline_hermite_set(int n, const double *t, const double *y, const double *yp);

// Solves the n x n system a x = b (a by columns, overwritten) by Gaussian elimination with
// partial pivoting into a new double[n]; null on a zero pivot.
double *r8ge_fs_new(int n, double *a, const double *b);

// The minimal-standard generator: advances seed (16807 seed mod 2^31 - 1) and returns it
// scaled into (0, 1).
double r8_uniform_01(int *seed);
