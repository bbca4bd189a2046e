/*
 * Turns a list of points into Bezier spans by treating x and y as two separate cubic splines over
 * the same parameter. fillP12 drives it: for each coordinate spline_cubic_set checks its input,
 * sets up one equation per knot for the second derivatives and has penta solve them, and
 * appendSpans converts the result into control points. Failure travels back as a null pointer, and
 * the arrays handed over on success belong to the receiver.
 */
#include <cam/cadspline.h>

#include <cam/camlogging.h>

#include <algorithm>
#include <memory>
#include <vector>

void CADSpline::clear()
{
    xs.clear();
    ys.clear();
    p1x.clear();
    p1y.clear();
    p2x.clear();
    p2y.clear();
}

// The two inner Bezier control points of every span of the spline through v with the second
// derivatives m, one unit of the parameter a span.
static void appendSpans(const QVector<double> &v, const double *m, int n, QVector<double> &p1,
                        QVector<double> &p2)
{
    for (int i = 0; i + 1 < n; ++i) {
        // d is the spline's slope at the start of the span. For values 0, 1, 0 every second
        // derivative is -2, so the first span has d = 1 + 1 = 2 and the control values 2/3 and 1,
        // which is the parabola 2t - t^2.
        const double d = v[i + 1] - v[i] - (2 * m[i] + m[i + 1]) / 6;
        p1.append(v[i] + d / 3);
        p2.append(v[i] + 2 * d / 3 + (0.5 * m[i]) / 3);
    }
}

void CADSpline::fillP12()
{
    p1x.clear();
    p1y.clear();
    p2x.clear();
    p2y.clear();
    // Never past the shorter of the two lists.
    const int n = std::min(xs.size(), ys.size());
    std::vector<double> t(size_t(std::max(n, 0)) + 1);
    for (int i = 0; i < n; ++i)
        t[size_t(i)] = i;
    // The array form of unique_ptr releases with delete[], as the new[] result requires.
    const std::unique_ptr<double[]> mx(spline_cubic_set(n, t.data(), xs.constData(), 0, 0.0, 0, 0.0));
    const std::unique_ptr<double[]> my(spline_cubic_set(n, t.data(), ys.constData(), 0, 0.0, 0, 0.0));
    // Both solutions are checked before anything is appended, so the x and y control lists stay
    // equally long.
    if (!mx || !my)
        return;
    appendSpans(xs, mx.get(), n, p1x, p2x);
    appendSpans(ys, my.get(), n, p1y, p2y);
}

double *CADSpline::spline_cubic_set(int n, const double *t, const double *y, int startCondition,
                                    double startValue, int endCondition, double endValue)
{
    if (n < 2 || !t || !y) {
        qCDebug(lcCam) << "  The number of data points N must be at least 2.";
        qCDebug(lcCam) << "  The input value is " << n;
        return nullptr;
    }
    for (int i = 0; i + 1 < n; ++i) {
        // Written as a negated less-than so that a NaN knot is refused too. The spans are divisors
        // below, so a zero one must not get through.
        if (!(t[i] < t[i + 1])) {
            qCDebug(lcCam) << "  The knots must be strictly increasing, but";
            qCDebug(lcCam).nospace() << "  T(" << i << ") = " << t[i];
            qCDebug(lcCam).nospace() << "  T(" << i + 1 << ") = " << t[i + 1];
            return nullptr;
        }
    }
    if (startCondition < 0 || startCondition > 3) {
        qCDebug(lcCam) << "  IBCBEG must be 0, 1, 2, or 3.";
        qCDebug(lcCam) << "  The input value is " << startCondition;
        return nullptr;
    }
    if (endCondition < 0 || endCondition > 3) {
        qCDebug(lcCam) << "  IBCEND must be 0, 1, 2, or 3.";
        qCDebug(lcCam) << "  The input value is " << endCondition;
        return nullptr;
    }
    // Not-a-knot reads the third knot from its end.
    if (n < 3 && (startCondition == 3 || endCondition == 3)) {
        qCDebug(lcCam) << "  Not-a-knot needs at least 3 data points, N =" << n;
        return nullptr;
    }
    // Here the two end rows would be m0 - m1 = 0 and its negative, which have no single solution.
    // Zero second derivatives give the straight line through the two points.
    if (n == 2 && startCondition == 0 && endCondition == 0)
        return new double[2]{0.0, 0.0};

    const size_t count = size_t(n);
    // All diagonals start at zero, so the rows below set only their nonzero entries; a1 and a5 are
    // filled only by not-a-knot ends.
    std::vector<double> a1(count), a2(count), a3(count), a4(count), a5(count), b(count);
    // Each inner row makes the slopes of the two neighbouring spans agree at knot i. With unit
    // spacing the coefficients are 1/6, 2/3 and 1/6, and b is the second difference of y.
    for (int i = 1; i < n - 1; ++i) {
        a2[i] = (t[i] - t[i - 1]) / 6;
        a3[i] = (t[i + 1] - t[i - 1]) / 3;
        a4[i] = (t[i + 1] - t[i]) / 6;
        b[i] = (y[i + 1] - y[i]) / (t[i + 1] - t[i]) - (y[i] - y[i - 1]) / (t[i] - t[i - 1]);
    }
    const double h0 = t[1] - t[0];
    switch (startCondition) {
    case 0:
        // Equal second derivatives at both ends of the first span leave it no cubic term.
        a3[0] = 1;
        a4[0] = -1;
        b[0] = 0;
        break;
    case 1:
        a3[0] = h0 / 3;
        a4[0] = h0 / 6;
        b[0] = (y[1] - y[0]) / h0 - startValue;
        break;
    case 2:
        a3[0] = 1;
        a4[0] = 0;
        b[0] = startValue;
        break;
    default:
        // Equal third derivatives on both sides of t[1] make the first two spans one cubic. The
        // row links three unknowns, which is why the system needs a fifth diagonal; for knots 0,
        // 1, 2 it is -1, 2, -1.
        a3[0] = -(t[2] - t[1]);
        a4[0] = t[2] - t[0];
        a5[0] = -(t[1] - t[0]);
        b[0] = 0;
        break;
    }
    const int e = n - 1;
    const double h1 = t[e] - t[e - 1];
    switch (endCondition) {
    case 0:
        a2[e] = -1;
        a3[e] = 1;
        b[e] = 0;
        break;
    case 1:
        a2[e] = h1 / 6;
        a3[e] = h1 / 3;
        b[e] = endValue - (y[e] - y[e - 1]) / h1;
        break;
    case 2:
        a2[e] = 0;
        a3[e] = 1;
        b[e] = endValue;
        break;
    default:
        a1[e] = -(t[e] - t[e - 1]);
        a2[e] = t[e] - t[e - 2];
        a3[e] = -(t[e - 1] - t[e - 2]);
        b[e] = 0;
        break;
    }
    return penta(n, a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), b.data());
}

double *CADSpline::penta(int n, const double *a1, double *a2, double *a3, double *a4,
                         const double *a5, double *b)
{
    if (n < 2)
        return nullptr;
    double *x = new double[size_t(n)];
    // Pass i removes unknown i from the two rows below it. The eliminated entries are not zeroed,
    // as nothing reads them again, but a2[i + 2] must be updated because the next pass takes its
    // multiplier from it.
    for (int i = 0; i < n - 2; ++i) {
        const double q = a2[i + 1] / a3[i];
        a3[i + 1] -= q * a4[i];
        a4[i + 1] -= q * a5[i];
        b[i + 1] -= q * b[i];
        const double r = a1[i + 2] / a3[i];
        a2[i + 2] -= r * a4[i];
        a3[i + 2] -= r * a5[i];
        b[i + 2] -= r * b[i];
    }
    // The last pair has only one row left to eliminate, so it is handled outside the loop. For n =
    // 2 this is the whole elimination.
    const double q = a2[n - 1] / a3[n - 2];
    a3[n - 1] -= q * a4[n - 2];
    x[n - 1] = (b[n - 1] - q * b[n - 2]) / a3[n - 1];
    x[n - 2] = (b[n - 2] - a4[n - 2] * x[n - 1]) / a3[n - 2];
    // Runs backwards because each unknown needs the two after it, which is also why the last two
    // are solved separately above.
    for (int i = n - 3; i >= 0; --i)
        x[i] = (b[i] - a4[i] * x[i + 1] - a5[i] * x[i + 2]) / a3[i];
    return x;
}
