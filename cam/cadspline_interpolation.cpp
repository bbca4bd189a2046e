// CADSpline's interpolating and approximating splines.
#include <cam/cadspline.h>
#include <cam/cadspline_report.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

// True where the n knots ascend strictly; else reports the first pair that does not.
bool knotsAscend(const char *routine, int n, const double *t)
{
    // The negated `<` also fails for a NaN knot, which a plain test for `>=` would let pass. With
    // fewer than two knots there is no pair and the answer is true, so callers test the count
    // first.
    for (int i = 0; i + 1 < n; ++i) {
        if (!(t[i] < t[i + 1])) {
            cadSplineFatal(routine);
            qCDebug(lcCam) << "  The knots must be strictly increasing, but";
            qCDebug(lcCam).nospace() << "  T(" << i << ") = " << t[i];
            qCDebug(lcCam).nospace() << "  T(" << i + 1 << ") = " << t[i + 1];
            return false;
        }
    }
    return true;
}

// True for at least `least` points with their arrays; else reports it.
bool enoughPoints(const char *routine, int n, int least, const void *t, const void *y)
{
    // A null array is refused under the same report as too few points, so the count printed below
    // can be large enough when a missing array was the cause.
    if (n >= least && t && y)
        return true;
    cadSplineFatal(routine);
    qCDebug(lcCam) << "  The number of data points must be at least" << least;
    qCDebug(lcCam) << "  The input value is " << n;
    return false;
}

// The value of y beyond or at index i, extended linearly past both ends.
double extended(int n, const double *y, int i)
{
    // Index -1 and index n are one step outside; anything farther gets the same value, not a
    // longer extension. Both formulas read two values, so n must be at least 2. With y = 1, 3, 4,
    // index -1 gives 2 * 1 - 3 = -1 and index 3 gives 2 * 4 - 3 = 5.
    if (i < 0)
        return 2 * y[0] - y[1];
    if (i >= n)
        return 2 * y[n - 1] - y[n - 2];
    return y[i];
}

// Straight-line distance between data points i and j in the plane of t and y. It mixes both axes,
// so rescaling y alone changes the blending parameters that spline_overhauser_nonuni_val derives
// from it.
double distance(const double *t, const double *y, int i, int j)
{
    return std::hypot(t[j] - t[i], y[j] - y[i]);
}

// True for at least two points, x ascending strictly; else reports why.
bool pchipData(const char *routine, int n, const double *x, const double *f, const double *d)
{
    // d is tested for null but its values are not read, because spline_pchip_set passes the array
    // it is about to fill.
    if (n < 2 || !x || !f || !d) {
        cadSplineFatal(routine);
        qCDebug(lcCam) << "  Number of data points less than 2.";
        return false;
    }
    for (int i = 1; i < n; ++i) {
        if (!(x[i - 1] < x[i])) {
            cadSplineFatal(routine);
            qCDebug(lcCam) << "  X array not strictly increasing.";
            return false;
        }
    }
    return true;
}

// The cubic spline's piece i (y the values, ypp the second derivatives at the knots t) at
// tval: value, first and second derivative, each where asked for.
void cubicPiece(const double *t, const double *y, const double *ypp, int i, double tval,
                double *yval, double *ypval, double *yppval)
{
    const double h = t[i + 1] - t[i];
    const double dt = tval - t[i];
    // The slope at t[i] is the secant's slope less the bend that the second derivatives add over
    // the piece, which makes the cubic arrive at y[i + 1]. With t = 0, 1, y = 0, 1 and ypp = 0, 6
    // the slope is 1 - 6 / 6 = 0 and third is 6, so the value at dt = 1 is 6 / 6 = 1.
    const double slope = (y[i + 1] - y[i]) / h - (ypp[i + 1] / 6 + ypp[i] / 3) * h;
    const double third = (ypp[i + 1] - ypp[i]) / h;
    if (yval)
        *yval = y[i] + dt * (slope + dt * (0.5 * ypp[i] + dt * third / 6));
    if (ypval)
        *ypval = slope + dt * (ypp[i] + dt * 0.5 * third);
    if (yppval)
        *yppval = ypp[i] + dt * third;
}

} // namespace

// ypp holds one second derivative for each knot. Beyond the knots the first or last cubic carries
// on. A refused call returns 0.0 and leaves ypval and yppval untouched.
double CADSpline::spline_cubic_val(int n, const double *t, const double *y, const double *ypp,
                                   double tval, double *ypval, double *yppval)
{
    if (!enoughPoints("SPLINE_CUBIC_VAL", n, 2, t, y) || !ypp || !knotsAscend("SPLINE_CUBIC_VAL", n, t))
        return 0.0;
    double value = 0.0;
    cubicPiece(t, y, ypp, cadSplineInterval(n, t, tval), tval, &value, ypval, yppval);
    return value;
}

// left is 0-based on entry and on return, unlike the 1-based results of r8vec_bracket, so it
// indexes t, y and ypp directly. A starting value outside 0 .. n - 2 is replaced by the middle
// interval, and keeping left between calls for nearby tval saves the search.
void CADSpline::spline_cubic_val2(int n, const double *t, double tval, int *left, const double *y,
                                  const double *ypp, double *yval, double *ypval, double *yppval)
{
    if (!left || !enoughPoints("SPLINE_CUBIC_VAL2", n, 2, t, y) || !ypp
        || !knotsAscend("SPLINE_CUBIC_VAL2", n, t))
        return;
    // The bracket is the interval the value reads, so the search starts there next time.
    r8vec_bracket3(n, t, tval, left);
    cubicPiece(t, y, ypp, *left, tval, yval, ypval, yppval);
}

// Builds the table that spline_hermite_val reads: four coefficients for each knot, lowest power
// first, of a cubic in the distance from that knot. The caller owns the array and releases it with
// delete[]; a refused call returns null.
double *spline_hermite_set(int n, const double *t, const double *y, const double *yp)
{
    if (!enoughPoints("SPLINE_HERMITE_SET", n, 2, t, y) || !yp
        || !knotsAscend("SPLINE_HERMITE_SET", n, t))
        return nullptr;
    double *c = new double[size_t(4) * size_t(n)];
    for (int i = 0; i < n; ++i) {
        c[4 * i] = y[i];
        c[4 * i + 1] = yp[i];
        // The last knot starts no piece, so its two higher coefficients stay 0; the next loop
        // replaces those of the other knots.
        c[4 * i + 2] = 0.0;
        c[4 * i + 3] = 0.0;
    }
    for (int i = 0; i + 1 < n; ++i) {
        const double h = t[i + 1] - t[i];
        const double secant = (y[i + 1] - y[i]) / h;
        // excess is zero when a parabola already fits both values and both slopes, and then the
        // cubic term vanishes. For h = 1, y = 0, 1 and both slopes 0, secant is 1 and excess -2,
        // giving the coefficients 3 and -2: 3 * dt^2 - 2 * dt^3 reaches 1 with slope 0 at dt = 1.
        const double excess = yp[i] + yp[i + 1] - 2 * secant;
        c[4 * i + 2] = (secant - yp[i] - excess) / h;
        c[4 * i + 3] = excess / (h * h);
    }
    return c;
}

// t must be the ascending knots that c was built from, since the coefficients count from t[i];
// here just the count and the pointers are tested. Outside the knots the end cubics are extended.
void CADSpline::spline_hermite_val(int n, const double *t, const double *c, double tval,
                                   double *sval, double *spval)
{
    if (!enoughPoints("SPLINE_HERMITE_VAL", n, 2, t, c))
        return;
    const int i = cadSplineInterval(n, t, tval);
    const double dt = tval - t[i];
    const double *k = c + 4 * i;
    if (sval)
        *sval = k[0] + dt * (k[1] + dt * (k[2] + dt * k[3]));
    if (spval)
        *spval = k[1] + dt * (2 * k[2] + dt * 3 * k[3]);
}

void CADSpline::spline_linear_val(int n, const double *t, const double *y, double tval,
                                  double *yval, double *ypval)
{
    if (!enoughPoints("SPLINE_LINEAR_VAL", n, 2, t, y) || !knotsAscend("SPLINE_LINEAR_VAL", n, t))
        return;
    const int i = cadSplineInterval(n, t, tval);
    // An inner knot belongs to the interval on its right, so ypval there is the slope of the piece
    // that starts at it. With t = 0, 1, 3 and y = 0, 2, 3, tval = 1 gives the value 2 and the
    // slope 0.5.
    const double slope = (y[i + 1] - y[i]) / (t[i + 1] - t[i]);
    if (yval)
        *yval = y[i] + (tval - t[i]) * slope;
    if (ypval)
        *ypval = slope;
}

double CADSpline::spline_linear_int(int n, const double *t, const double *y, double a, double b)
{
    if (!enoughPoints("SPLINE_LINEAR_INT", n, 2, t, y) || !knotsAscend("SPLINE_LINEAR_INT", n, t))
        return 0.0;
    if (a == b)
        return 0.0;
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    // The pieces between lo and hi, cut at the knots; each is integrated on the line of the
    // interval that holds its midpoint (the end intervals extended).
    std::vector<double> cuts{lo};
    for (int i = 0; i < n; ++i) {
        if (lo < t[i] && t[i] < hi)
            cuts.push_back(t[i]);
    }
    cuts.push_back(hi);
    double sum = 0.0;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const double u = cuts[k];
        const double v = cuts[k + 1];
        const int i = cadSplineInterval(n, t, 0.5 * (u + v));
        const double slope = (y[i + 1] - y[i]) / (t[i + 1] - t[i]);
        const double fu = y[i] + (u - t[i]) * slope;
        const double fv = y[i] + (v - t[i]) * slope;
        // The trapezoid rule is exact here because the cuts at the knots leave each piece
        // straight. With t = 0, 1, 2 and y = 0, 1, 0, the limits 0.5 and 1.5 give two pieces of
        // 0.5 * 0.5 * (0.5 + 1) = 0.375, together 0.75.
        sum += 0.5 * (v - u) * (fu + fv);
    }
    // The pieces were summed from the lower limit to the upper, so swapped limits turn the sign.
    return a < b ? sum : -sum;
}

// Finds values at the middles of the intervals such that the broken line through them has the
// integral intV[i] over interval i. intX holds n + 1 edges, while intV, dataX and dataY hold n
// entries. A refused call or a failed solve writes no output.
void CADSpline::spline_linear_intset(int n, const double *intX, const double *intV, double *dataX,
                                     double *dataY)
{
    if (!enoughPoints("SPLINE_LINEAR_INTSET", n, 1, intX, intV) || !dataX || !dataY
        || !knotsAscend("SPLINE_LINEAR_INTSET", n + 1, intX))
        return;
    std::vector<double> mid(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        mid[size_t(i)] = 0.5 * (intX[i] + intX[i + 1]);
    // A single middle defines no line, so the curve is the constant with the wanted integral: over
    // 2 to 6 with integral 8 the value is 2.
    if (n == 1) {
        dataX[0] = mid[0];
        dataY[0] = intV[0] / (intX[1] - intX[0]);
        return;
    }
    // Row i: the integral over [intX[i], intX[i + 1]], the half left of mid[i] on the line
    // through mid[j] and mid[j + 1] (j = i - 1, the first line for i = 0), the half right of it
    // on the line through mid[i] and mid[i + 1] (the last line for the last row). Each half adds
    // its weights to the two values of its line.
    std::vector<double> band(size_t(3) * size_t(n), 0.0);
    // band keeps three entries for each column: above the diagonal, on it and below it. Row and
    // column differ by at most one, so the last branch is the entry below. Weights are added, not
    // assigned, because both halves of a row reach the row's own column.
    auto add = [&](int row, int column, double value) {
        if (column == row)
            band[size_t(3 * row + 1)] += value;
        else if (column == row + 1)
            band[size_t(3 * column)] += value;
        else
            band[size_t(3 * column + 2)] += value;
    };
    auto half = [&](int row, double p, double q, int j) {
        // A line's integral over p to q is q - p times its value halfway, and s places that
        // halfway point between the line's two middles. In the outermost halves s leaves 0 .. 1:
        // with edges 0, 1, 2 the left half of row 0 has s = (0.25 - 0.5) / 1 = -0.25 and adds
        // 0.625 and -0.125.
        const double s = (0.5 * (p + q) - mid[size_t(j)]) / (mid[size_t(j) + 1] - mid[size_t(j)]);
        add(row, j, (q - p) * (1 - s));
        add(row, j + 1, (q - p) * s);
    };
    for (int i = 0; i < n; ++i) {
        half(i, intX[i], mid[size_t(i)], std::max(i - 1, 0));
        half(i, mid[size_t(i)], intX[i + 1], std::min(i, n - 2));
    }
    const std::unique_ptr<double[]> values(d3_np_fs(n, band.data(), intV));
    if (!values) {
        cadSplineFatal("SPLINE_LINEAR_INTSET");
        qCDebug(lcCam) << "  The linear system is singular.";
        return;
    }
    for (int i = 0; i < n; ++i) {
        dataX[i] = mid[size_t(i)];
        dataY[i] = values[size_t(i)];
    }
}

double CADSpline::spline_constant_val(int n, const double *t, const double *y, double tval)
{
    if (!enoughPoints("SPLINE_CONSTANT_VAL", n, 1, t, y))
        return 0.0;
    // There are n levels but just n - 1 steps, so t[n - 1] is not read. A tval on a step takes the
    // level to its left: with n = 3 and t = 1, 2, the inputs 1, 1.5 and 2.5 give y[0], y[1] and
    // y[2].
    for (int i = 0; i < n - 1; ++i) {
        if (tval <= t[i])
            return y[i];
    }
    return y[n - 1];
}

void CADSpline::spline_quadratic_val(int n, const double *t, const double *y, double tval,
                                     double *yval, double *ypval)
{
    if (n < 3 || !t || !y) {
        cadSplineFatal("SPLINE_QUADRATIC_VAL");
        qCDebug(lcCam) << "  NDATA < 3.";
        return;
    }
    // Neighbouring triples share an end point, 0 1 2 and then 2 3 4, so they cover the data
    // exactly when the count is odd.
    if (n % 2 == 0) {
        cadSplineFatal("SPLINE_QUADRATIC_VAL");
        qCDebug(lcCam) << "  NDATA must be odd.";
        return;
    }
    // The triples start at the even indices.
    const int first = std::min(cadSplineInterval(n, t, tval) / 2 * 2, n - 3);
    // For n = 5 and a tval in interval 3, 3 / 2 * 2 = 2 selects the points 2, 3 and 4. The order
    // test below covers the three knots in use, while the interval search relies on all of them
    // ascending.
    const double t1 = t[first];
    const double t2 = t[first + 1];
    const double t3 = t[first + 2];
    if (!(t1 < t2) || !(t2 < t3)) {
        cadSplineFatal("SPLINE_QUADRATIC_VAL");
        qCDebug(lcCam) << "  T2 <= T1 or T3 <= T2.";
        return;
    }
    const double y1 = y[first];
    const double dif1 = (y[first + 1] - y1) / (t2 - t1);
    // dif1 and dif2 are the first and second divided differences of the parabola through the
    // triple. With t = 0, 1, 2 and y = 0, 1, 4 both are 1, and tval = 1.5 gives 1.5 * (1 + 0.5) =
    // 2.25.
    const double dif2 = ((y[first + 2] - y1) / (t3 - t1) - dif1) / (t3 - t2);
    if (yval)
        *yval = y1 + (tval - t1) * (dif1 + (tval - t2) * dif2);
    if (ypval)
        *ypval = dif1 + dif2 * (2 * tval - t1 - t2);
}

double CADSpline::spline_b_val(int n, const double *t, const double *y, double tval)
{
    if (!enoughPoints("SPLINE_B_VAL", n, 2, t, y) || !knotsAscend("SPLINE_B_VAL", n, t))
        return 0.0;
    const int i = cadSplineInterval(n, t, tval);
    const double u = (tval - t[i]) / (t[i + 1] - t[i]);
    const double w = 1 - u;
    // The four weights sum to 1 and depend on u alone, so uneven knot spacing does not enter them.
    // At u = 0 they are 1/6, 4/6, 1/6 and 0, hence the curve smooths the inner data instead of
    // meeting it. At the first knot the extended value 2 * y[0] - y[1] makes the sum come to y[0].
    return extended(n, y, i - 1) * w * w * w / 6
           + extended(n, y, i) * (((3 * u - 6) * u) * u + 4) / 6
           + extended(n, y, i + 1) * (((-3 * u + 3) * u + 3) * u + 1) / 6
           + extended(n, y, i + 2) * u * u * u / 6;
}

double CADSpline::spline_beta_val(double beta1, double beta2, int n, const double *t,
                                  const double *y, double tval)
{
    if (!enoughPoints("SPLINE_BETA_VAL", n, 2, t, y) || !knotsAscend("SPLINE_BETA_VAL", n, t))
        return 0.0;
    const int i = cadSplineInterval(n, t, tval);
    const double u = (tval - t[i]) / (t[i + 1] - t[i]);
    const std::unique_ptr<double[]> m(basis_matrix_beta_uni(beta1, beta2));
    if (!m)
        return 0.0;
    // The matrix is read by columns: a row stands for a power of u, highest first, and a column
    // for one of the points i - 1 to i + 2. Swapping row and column in the index would mix powers
    // with points.
    const double powers[4] = {u * u * u, u * u, u, 1.0};
    double value = 0.0;
    for (int column = 0; column < 4; ++column) {
        double weight = 0.0;
        for (int row = 0; row < 4; ++row)
            weight += powers[row] * m[size_t(row + 4 * column)];
        value += weight * extended(n, y, i - 1 + column);
    }
    return value;
}

double CADSpline::spline_overhauser_uni_val(int n, const double *t, const double *y, double tval)
{
    if (!enoughPoints("SPLINE_OVERHAUSER_UNI_VAL", n, 3, t, y)
        || !knotsAscend("SPLINE_OVERHAUSER_UNI_VAL", n, t))
        return 0.0;
    int left = 0;
    int right = 0;
    r8vec_bracket(n, t, tval, &left, &right);
    // left counts from 1, so the interval runs from t[left - 1] to t[left]. The first and last
    // intervals lack a neighbour on one side and blend three points; the others blend four.
    if (left == 1) {
        const std::unique_ptr<double[]> m(basis_matrix_overhauser_uni_l());
        return basis_matrix_tmp(1, 3, m.get(), n, t, y, tval);
    }
    if (left < n - 1) {
        const std::unique_ptr<double[]> m(basis_matrix_overhauser_uni());
        return basis_matrix_tmp(left, 4, m.get(), n, t, y, tval);
    }
    const std::unique_ptr<double[]> m(basis_matrix_overhauser_uni_r());
    return basis_matrix_tmp(left, 3, m.get(), n, t, y, tval);
}

double CADSpline::spline_overhauser_nonuni_val(int n, const double *t, const double *y,
                                               double tval)
{
    int left = 0;
    int right = 0;
    // Without arrays, or with fewer than two points, the search is skipped, left stays 0, and the
    // report below prints that.
    if (t && y && n >= 2)
        r8vec_bracket(n, t, tval, &left, &right);
    if (n < 3 || !t || !y) {
        cadSplineFatal("SPLINE_OVERHAUSER_NONUNI_VAL");
        qCDebug(lcCam) << "  Nonsensical value of LEFT = " << left;
        return 0.0;
    }
    if (!knotsAscend("SPLINE_OVERHAUSER_NONUNI_VAL", n, t))
        return 0.0;
    // A blending parameter is the share of the first of two neighbouring distances; coincident
    // points blend evenly.
    auto share = [](double first, double second) {
        return first + second > 0 ? first / (first + second) : 0.5;
    };
    if (left == 1) {
        const double alpha = share(distance(t, y, 0, 1), distance(t, y, 1, 2));
        const std::unique_ptr<double[]> m(basis_matrix_overhauser_nul(alpha));
        return m ? basis_matrix_tmp(1, 3, m.get(), n, t, y, tval) : 0.0;
    }
    if (left < n - 1) {
        // Counted from 0, the interval lies between points left - 1 and left, so d32 is its own
        // length and the other two belong to its neighbours. The branch condition keeps left - 2
        // and left + 1 inside the arrays. Lengths 1, 3 and 1 give the parameters 0.25 and 0.75.
        const double d21 = distance(t, y, left - 2, left - 1);
        const double d32 = distance(t, y, left - 1, left);
        const double d43 = distance(t, y, left, left + 1);
        const std::unique_ptr<double[]> m(
            basis_matrix_overhauser_nonuni(share(d21, d32), share(d32, d43)));
        return m ? basis_matrix_tmp(left, 4, m.get(), n, t, y, tval) : 0.0;
    }
    const double beta = share(distance(t, y, n - 3, n - 2), distance(t, y, n - 2, n - 1));
    const std::unique_ptr<double[]> m(basis_matrix_overhauser_nur(beta));
    return m ? basis_matrix_tmp(left, 3, m.get(), n, t, y, tval) : 0.0;
}

void CADSpline::spline_overhauser_val(int dim, int n, const double *t, const double *y,
                                      double tval, double *yval)
{
    // The order type is 2 just for strict ascent, which needs two points, so n below 2 is reported
    // as an order failure and the next test catches n = 2.
    if (!t || !y || !yval || r8vec_order_type(n, t) != 2) {
        cadSplineFatal("SPLINE_OVERHAUSER_VAL");
        qCDebug(lcCam) << "  The data abscissas are not strictly ascending.";
        return;
    }
    if (n < 3) {
        cadSplineFatal("SPLINE_OVERHAUSER_VAL");
        qCDebug(lcCam) << "  NDATA < 3.";
        return;
    }
    if (dim < 1) {
        cadSplineFatal("SPLINE_OVERHAUSER_VAL");
        qCDebug(lcCam) << " NDIM < 1.";
        return;
    }
    int left = 0;
    int right = 0;
    r8vec_bracket(n, t, tval, &left, &right);
    std::vector<double> yl(size_t(dim), 0.0);
    std::vector<double> yr(size_t(dim), 0.0);
    // Both parabolas use three consecutive points, one starting a point before the interval and
    // one at its first point. The two conditions keep the start within the 1 .. n - 2 that
    // parabola_val2 accepts, and with n >= 3 at least one of them holds.
    if (left > 1)
        parabola_val2(dim, n, t, y, left - 1, tval, yl.data());
    if (left < n - 1)
        parabola_val2(dim, n, t, y, left, tval, yr.data());
    for (int i = 0; i < dim; ++i) {
        // Inside, the weight moves linearly from yl at the left knot to yr at the right one. Both
        // parabolas pass through both ends of the interval, so the blend does too, and
        // neighbouring intervals join with equal slope.
        if (left == 1)
            yval[i] = yr[size_t(i)];
        else if (left < n - 1)
            yval[i] = ((t[left] - tval) * yl[size_t(i)] + (tval - t[left - 1]) * yr[size_t(i)])
                      / (t[left] - t[left - 1]);
        else
            yval[i] = yl[size_t(i)];
    }
}

void CADSpline::spline_pchip_set(int n, const double *x, const double *f, double *d)
{
    if (!pchipData("SPLINE_PCHIP_SET", n, x, f, d))
        return;
    double h1 = x[1] - x[0];
    double del1 = (f[1] - f[0]) / h1;
    // Two points give one slope, so both derivatives take it and the curve is the straight line
    // between them.
    if (n == 2) {
        d[0] = del1;
        d[1] = del1;
        return;
    }
    double h2 = x[2] - x[1];
    double del2 = (f[2] - f[1]) / h2;
    double hsum = h1 + h2;
    // The three-point formula at the start, kept to the shape of the data.
    d[0] = (h1 + hsum) / hsum * del1 - h1 / hsum * del2;
    // A derivative that runs against the first slope becomes 0, and where the slopes change sign
    // it is held to three times the first. With unit spacing, slopes 1 and 4 give 1.5 - 2 = -0.5,
    // hence 0; slopes 1 and -4 give 1.5 + 2 = 3.5, cut to 3.
    if (pchst(d[0], del1) <= 0)
        d[0] = 0.0;
    else if (pchst(del1, del2) < 0 && std::fabs(d[0]) > std::fabs(3 * del1))
        d[0] = 3 * del1;
    for (int i = 1; i < n - 1; ++i) {
        // For i = 1 the steps and slopes set before the loop already fit. After the loop they
        // describe the last two intervals, which the end formula relies on.
        if (i > 1) {
            h1 = h2;
            h2 = x[i + 1] - x[i];
            hsum = h1 + h2;
            del1 = del2;
            del2 = (f[i + 1] - f[i]) / h2;
        }
        d[i] = 0.0;
        // Inside: the weighted harmonic mean of the two slopes where they agree in sign.
        if (pchst(del1, del2) > 0) {
            // w1 and w2 sum to 1, and a positive pchst rules out a zero dmax. With unit spacing
            // and slopes 1 and 2 both weights are 0.5 and d[i] = 1 / (0.5 * 0.5 + 0.5 * 1) = 4/3.
            // Slopes of opposite sign, or a flat one, keep the 0 set above, so the curve does not
            // overshoot the data.
            const double w1 = (hsum + h1) / (3 * hsum);
            const double w2 = (hsum + h2) / (3 * hsum);
            const double dmax = std::max(std::fabs(del1), std::fabs(del2));
            const double dmin = std::min(std::fabs(del1), std::fabs(del2));
            d[i] = dmin / (w1 * (del1 / dmax) + w2 * (del2 / dmax));
        }
    }
    d[n - 1] = -h2 / hsum * del1 + (h2 + hsum) / hsum * del2;
    if (pchst(d[n - 1], del2) <= 0)
        d[n - 1] = 0.0;
    else if (pchst(del1, del2) < 0 && std::fabs(d[n - 1]) > std::fabs(3 * del2))
        d[n - 1] = 3 * del2;
}

void CADSpline::spline_pchip_val(int n, const double *x, const double *f, const double *d, int ne,
                                 const double *xe, double *fe)
{
    if (!pchipData("SPLINE_PCHIP_VAL", n, x, f, d))
        return;
    if (ne < 1 || !xe || !fe) {
        cadSplineFatal("SPLINE_PCHIP_VAL");
        qCDebug(lcCam) << "  Number of evaluation points less than 1.";
        return;
    }
    // One interval at a time over each run of points that fall in the same interval.
    int j = 0;
    // The points may come in any order; sorted ones give longer runs and fewer chfev calls. A NaN
    // ends the run before it and then stops the loop, so earlier results are already in fe and
    // later entries stay as they were.
    while (j < ne) {
        if (std::isnan(xe[j])) {
            cadSplineFatal("SPLINE_PCHIP_VAL");
            qCDebug(lcCam) << "  Could not bracket the data point.";
            return;
        }
        const int i = cadSplineInterval(n, x, xe[j]);
        int end = j + 1;
        while (end < ne && !std::isnan(xe[end]) && cadSplineInterval(n, x, xe[end]) == i)
            ++end;
        int next[2] = {0, 0};
        if (chfev(x[i], x[i + 1], f[i], f[i + 1], d[i], d[i + 1], end - j, xe + j, fe + j, next)
            != 0) {
            cadSplineFatal("SPLINE_PCHIP_VAL");
            qCDebug(lcCam) << "  Error return from CHFEV.";
            return;
        }
        j = end;
    }
}

int CADSpline::chfev(double x1, double x2, double f1, double f2, double d1, double d2, int ne,
                     const double *xe, double *fe, int next[2])
{
    if (ne < 1 || !xe || !fe || !next) {
        cadSplineFatal("CHFEV");
        qCDebug(lcCam) << "  Number of evaluation points is less than 1.";
        return -1;
    }
    const double h = x2 - x1;
    if (h == 0.0) {
        cadSplineFatal("CHFEV");
        qCDebug(lcCam) << "  The interval [X1,X2] is of zero length.";
        return -2;
    }
    next[0] = 0;
    next[1] = 0;
    // h is negative when x2 lies before x1, so the bounds are sorted: next[0] counts points below
    // the lower end and next[1] points above the upper one. A point on an end counts in neither,
    // and points outside still get the extended cubic's value.
    const double xmi = std::min(0.0, h);
    const double xma = std::max(0.0, h);
    const double delta = (f2 - f1) / h;
    const double del1 = (d1 - delta) / h;
    const double del2 = (d2 - delta) / h;
    // c2 and c3 make the cubic that leaves x1 with value f1 and slope d1 arrive at x2 with f2 and
    // d2. On 0 to 1 with values 0, 1 and slopes 0, delta is 1, del1 and del2 are -1, c2 is 3 and
    // c3 is -2, so the middle gives 0.75 - 0.25 = 0.5.
    const double c2 = -(del1 + del1 + del2);
    const double c3 = (del1 + del2) / h;
    for (int i = 0; i < ne; ++i) {
        const double x = xe[i] - x1;
        fe[i] = f1 + x * (d1 + x * (c2 + x * c3));
        if (x < xmi)
            ++next[0];
        if (x > xma)
            ++next[1];
    }
    return 0;
}

// Compares the signs instead of multiplying, because a product of tiny slopes can underflow to 0:
// 1e-200 with itself gives 1 here, while its product would be 0.
double CADSpline::pchst(double a, double b)
{
    if (a == 0.0 || b == 0.0)
        return 0.0;
    return (a < 0) == (b < 0) ? 1.0 : -1.0;
}

void CADSpline::parabola_val2(int dim, int n, const double *t, const double *y, int left,
                              double tval, double *yval)
{
    const char *reason = nullptr;
    if (left < 1)
        reason = "  LEFT < 0.";
    else if (left > n - 2)
        reason = " NDATA-2 < LEFT.";
    else if (dim < 1)
        reason = " NDIM < 1.";
    if (reason || !t || !y || !yval) {
        cadSplineFatal("PARABOLA_VAL2");
        qCDebug(lcCam) << (reason ? reason : "  No data.");
        return;
    }
    const double t1 = t[left - 1];
    const double t2 = t[left];
    const double t3 = t[left + 1];
    if (!(t1 < t2) || !(t2 < t3)) {
        cadSplineFatal("PARABOLA_VAL2");
        qCDebug(lcCam) << "  T2 <= T1 or T3 <= T2.";
        return;
    }
    for (int i = 0; i < dim; ++i) {
        // y packs the dim coordinates of a point together, and left counts points from 1. For dim
        // = 2, left = 2 and i = 1, y1 is y[3], the second coordinate of the second point.
        const double y1 = y[i + (left - 1) * dim];
        const double y2 = y[i + left * dim];
        const double y3 = y[i + (left + 1) * dim];
        const double dif1 = (y2 - y1) / (t2 - t1);
        const double dif2 = ((y3 - y1) / (t3 - t1) - dif1) / (t3 - t2);
        yval[i] = y1 + (tval - t1) * (dif1 + (tval - t2) * dif2);
    }
}
