#include "kspline.h"

#include "ksplinematrix.h"

#include <core/numeric.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

void splineCheck(bool holds, const char *condition)
{
    if (!holds)
        qFatal("%s", condition);
}

bool splineValuesFinite(const QVector<double> &values)
{
    return std::all_of(values.cbegin(), values.cend(), [](double v) { return std::isfinite(v); });
}

bool splineBoundaryKnown(int boundary)
{
    return boundary >= KSpline::bd_first_derivative && boundary <= KSpline::bd_not_a_knot;
}

} // namespace

void KSpline::setBoundary(bd_type left, double left_value, bd_type right, double right_value)
{
    this->left = left;
    this->left_value = left_value;
    this->right = right;
    this->right_value = right_value;
}

bool KSpline::setPoints(const QVector<double> &x, const QVector<double> &y, kspline_type type)
{
    const int n = x.size();
    if (n != y.size() || n <= 2)
        return false;
    if ((left == bd_not_a_knot || right == bd_not_a_knot) && n == 3)
        return false;
    if (type != kspline_linear && type != kspline_cubic && type != kspline_hermite) {
        qDebug() << "ERROR: Unknown spline type";
        return false;
    }
    if (type != kspline_linear) {
        const char *prefix = type == kspline_hermite ? "HERMIT:" : "";
        if (!splineBoundaryKnown(left)) {
            qDebug().nospace() << prefix << "Unknown LEFT boundary condition";
            return false;
        }
        if (!splineBoundaryKnown(right)) {
            qDebug().nospace() << prefix << "Unknown RIGHT boundary condition";
            return false;
        }
        if (!std::isfinite(left_value) || !std::isfinite(right_value))
            return false;
    }
    if (!splineValuesFinite(x) || !splineValuesFinite(y))
        return false;
    for (int i = 1; i < n; ++i)
        if (!(x[i] > x[i - 1]))
            return false;

    // Built on a copy, so that a refusal found while solving leaves this spline as it was.
    KSpline built = *this;
    built.type = type;
    built.made_monotonic = false;
    built.x_values = x;
    built.y_values = y;
    bool solved = true;
    if (type == kspline_linear) {
        built.b_coeffs.resize(n);
        built.c_coeffs.fill(0.0, n);
        built.d_coeffs.fill(0.0, n);
        for (int i = 0; i < n - 1; ++i)
            built.b_coeffs[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]);
        built.b_coeffs[n - 1] = built.b_coeffs[n - 2];
    } else if (type == kspline_cubic) {
        solved = built.buildCubic();
    } else {
        solved = built.buildHermite();
    }
    if (!solved)
        return false;
    built.c0_left = built.left == bd_first_derivative ? 0.0 : built.c_coeffs[0];
    if (!splineValuesFinite(built.b_coeffs) || !splineValuesFinite(built.c_coeffs)
        || !splineValuesFinite(built.d_coeffs))
        return false;
    *this = built;
    return true;
}

bool KSpline::buildCubic()
{
    const QVector<double> &x = x_values;
    const QVector<double> &y = y_values;
    const int n = x.size();
    const auto h = [&](int i) { return x[i + 1] - x[i]; };
    const auto s = [&](int i) { return (y[i + 1] - y[i]) / h(i); };

    KSplineMatrix a(n, left == bd_not_a_knot ? 2 : 1, right == bd_not_a_knot ? 2 : 1);
    QVector<double> r(n, 0.0);
    // Inner rows: the first derivative is continuous at each inner point.
    for (int i = 1; i < n - 1; ++i) {
        a(i, i - 1) = h(i - 1) / 3.0;
        a(i, i) = 2.0 * (x[i + 1] - x[i - 1]) / 3.0;
        a(i, i + 1) = h(i) / 3.0;
        r[i] = s(i) - s(i - 1);
    }
    switch (left) {
    case bd_second_derivative:
        a(0, 0) = 2.0;
        a(0, 1) = 0.0;
        r[0] = left_value;
        break;
    case bd_first_derivative:
        a(0, 0) = 2.0 * h(0);
        a(0, 1) = h(0);
        r[0] = 3.0 * (s(0) - left_value);
        break;
    case bd_not_a_knot:
        a(0, 0) = -h(1);
        a(0, 1) = x[2] - x[0];
        a(0, 2) = -h(0);
        r[0] = 0.0;
        break;
    }
    switch (right) {
    case bd_second_derivative:
        a(n - 1, n - 1) = 2.0;
        a(n - 1, n - 2) = 0.0;
        r[n - 1] = right_value;
        break;
    case bd_first_derivative:
        a(n - 1, n - 1) = 2.0 * h(n - 2);
        a(n - 1, n - 2) = h(n - 2);
        r[n - 1] = 3.0 * (right_value - s(n - 2));
        break;
    case bd_not_a_knot:
        a(n - 1, n - 3) = -h(n - 2);
        a(n - 1, n - 2) = x[n - 1] - x[n - 3];
        a(n - 1, n - 1) = -h(n - 3);
        r[n - 1] = 0.0;
        break;
    }
    if (!a.lu_decompose_regular())
        return false;
    c_coeffs = a.lu_solve(r, true);

    b_coeffs.resize(n);
    d_coeffs.resize(n);
    for (int i = 0; i < n - 1; ++i) {
        d_coeffs[i] = (c_coeffs[i + 1] - c_coeffs[i]) / (3.0 * h(i));
        b_coeffs[i] = s(i) - (2.0 * c_coeffs[i] + c_coeffs[i + 1]) * h(i) / 3.0;
    }
    // The last point carries the slope of the last segment at its end.
    const double last = h(n - 2);
    d_coeffs[n - 1] = 0.0;
    b_coeffs[n - 1] = 3.0 * d_coeffs[n - 2] * last * last + 2.0 * c_coeffs[n - 2] * last
                      + b_coeffs[n - 2];
    if (right == bd_first_derivative)
        c_coeffs[n - 1] = 0.0;
    return true;
}

bool KSpline::buildHermite()
{
    const QVector<double> &x = x_values;
    const QVector<double> &y = y_values;
    const int n = x.size();
    const auto h = [&](int i) { return x[i + 1] - x[i]; };
    const auto s = [&](int i) { return (y[i + 1] - y[i]) / h(i); };

    QVector<double> &b = b_coeffs;
    b.fill(0.0, n);
    c_coeffs.resize(n);
    d_coeffs.resize(n);
    for (int i = 1; i < n - 1; ++i) {
        const double p = h(i - 1);
        const double q = h(i);
        b[i] = -q / (p * (p + q)) * y[i - 1] + (q - p) / (p * q) * y[i]
               + p / (q * (p + q)) * y[i + 1];
    }
    switch (left) {
    case bd_first_derivative:
        b[0] = left_value;
        break;
    case bd_second_derivative:
        b[0] = (3.0 * s(0) - b[1] - left_value * h(0) / 2.0) / 2.0;
        break;
    case bd_not_a_knot:
        b[0] = 2.0 * s(0) - b[1] + (b[1] + b[2] - 2.0 * s(1)) * h(0) * h(0) / (h(1) * h(1));
        break;
    }
    switch (right) {
    case bd_first_derivative:
        b[n - 1] = right_value;
        c_coeffs[n - 1] = 0.0;
        break;
    case bd_second_derivative:
        b[n - 1] = (3.0 * s(n - 2) - b[n - 2] + right_value * h(n - 2) / 2.0) / 2.0;
        c_coeffs[n - 1] = right_value / 2.0;
        break;
    case bd_not_a_knot:
        b[n - 1] = 2.0 * s(n - 2) - b[n - 2]
                   + (b[n - 3] + b[n - 2] - 2.0 * s(n - 3)) * h(n - 2) * h(n - 2)
                         / (h(n - 3) * h(n - 3));
        c_coeffs[n - 1] = (b[n - 2] + 2.0 * b[n - 1] - 3.0 * s(n - 2)) / h(n - 2);
        break;
    }
    d_coeffs[n - 1] = 0.0;
    setCoeffsB();
    return true;
}

void KSpline::setCoeffsB()
{
    const int n = b_coeffs.size();
    c_coeffs.resize(n);
    d_coeffs.resize(n);
    for (int i = 0; i < n - 1; ++i) {
        const double h = x_values[i + 1] - x_values[i];
        const double s = (y_values[i + 1] - y_values[i]) / h;
        c_coeffs[i] = (3.0 * s - 2.0 * b_coeffs[i] - b_coeffs[i + 1]) / h;
        d_coeffs[i] = ((b_coeffs[i + 1] - b_coeffs[i]) / (3.0 * h) - 2.0 * c_coeffs[i] / 3.0) / h;
    }
    c0_left = left == bd_first_derivative || c_coeffs.isEmpty() ? 0.0 : c_coeffs[0];
}

int KSpline::find_closest(double x) const
{
    const auto it = std::upper_bound(x_values.cbegin(), x_values.cend(), x);
    return std::max(int(it - x_values.cbegin()) - 1, 0);
}

double KSpline::getPoint(double x) const
{
    const int n = x_values.size();
    const int i = find_closest(x);
    const double t = x - x_values[i];
    if (x < x_values[0])
        return y_values[0] + t * (b_coeffs[0] + c0_left * t);
    if (x > x_values[n - 1])
        return y_values[n - 1] + t * (b_coeffs[n - 1] + c_coeffs[n - 1] * t);
    return y_values[i] + t * (b_coeffs[i] + t * (c_coeffs[i] + d_coeffs[i] * t));
}

double KSpline::deriv(int order, double x) const
{
    splineCheck(order > 0, "order>0");
    const int n = x_values.size();
    const int i = find_closest(x);
    const double t = x - x_values[i];
    if (x < x_values[0]) {
        if (order == 1)
            return 2.0 * c0_left * t + b_coeffs[0];
        return order == 2 ? 2.0 * c0_left : 0.0;
    }
    if (x > x_values[n - 1]) {
        if (order == 1)
            return 2.0 * c_coeffs[n - 1] * t + b_coeffs[n - 1];
        return order == 2 ? 2.0 * c_coeffs[n - 1] : 0.0;
    }
    switch (order) {
    case 1:
        return (2.0 * c_coeffs[i] + 3.0 * d_coeffs[i] * t) * t + b_coeffs[i];
    case 2:
        return 6.0 * d_coeffs[i] * t + 2.0 * c_coeffs[i];
    case 3:
        return 6.0 * d_coeffs[i];
    default:
        return 0.0;
    }
}

QVector<double> KSpline::solve(double y, bool ignore_extrapolation) const
{
    const QVector<double> &x = x_values;
    const int n = x.size();
    QVector<double> result;
    if (!ignore_extrapolation) {
        for (double z : solve_quadratic(y_values[0] - y, b_coeffs[0], c0_left, 1))
            if (z < 0.0)
                result.append(x[0] + z);
    }
    for (int i = 0; i < n - 1; ++i) {
        // A root at a segment's start may be found by the segment before too, a little short
        // of its end: within the tolerance the two are the same root, taken once.
        const double e = i > 0 ? 512.0 * get_eps() * std::min(1.0, x[i] - x[i - 1]) : 0.0;
        const double h = x[i + 1] - x[i];
        for (double z : solve_cubic(y_values[i] - y, b_coeffs[i], c_coeffs[i], d_coeffs[i], 1)) {
            if (!(-e <= z && z < h))
                continue;
            const double candidate = x[i] + z;
            if (!result.isEmpty() && candidate < result.last() + e)
                result.last() = candidate;
            else
                result.append(candidate);
        }
    }
    if (!ignore_extrapolation) {
        for (double z : solve_quadratic(y_values[n - 1] - y, b_coeffs[n - 1], c_coeffs[n - 1], 1))
            if (z >= 0.0)
                result.append(x[n - 1] + z);
    }
    return result;
}

bool KSpline::make_monotonic()
{
    const int n = x_values.size();
    if (y_values.size() != n || b_coeffs.size() != n || n <= 2)
        return false;
    const QVector<double> &y = y_values;
    QVector<double> &b = b_coeffs;
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        const int before = std::max(i - 1, 0);
        const int after = std::min(i + 1, n - 1);
        if ((y[before] <= y[i] && y[i] <= y[after] && b[i] < 0.0)
            || (y[before] >= y[i] && y[i] >= y[after] && b[i] > 0.0)) {
            b[i] = 0.0;
            changed = true;
        }
    }
    for (int i = 0; i < n - 1; ++i) {
        const double m = (y[i + 1] - y[i]) / (x_values[i + 1] - x_values[i]);
        if (m == 0.0) {
            if (b[i] != 0.0 || b[i + 1] != 0.0) {
                b[i] = 0.0;
                b[i + 1] = 0.0;
                changed = true;
            }
        } else if ((b[i] >= 0.0 && b[i + 1] >= 0.0 && m > 0.0)
                   || (b[i] <= 0.0 && b[i + 1] <= 0.0 && m < 0.0)) {
            const double rho = std::sqrt(sqr(b[i]) + sqr(b[i + 1])) / std::fabs(m);
            if (rho > 3.0) {
                b[i] *= 3.0 / rho;
                b[i + 1] *= 3.0 / rho;
                changed = true;
            }
        }
    }
    if (!changed)
        return false;
    setCoeffsB();
    made_monotonic = true;
    return true;
}

double get_eps()
{
    return 2.220446049250313e-16;
}

QVector<double> solve_linear(double a, double b)
{
    if (b != 0.0)
        return {-a / b};
    if (a == 0.0)
        return {0.0};
    return {};
}

QVector<double> solve_quadratic(double a, double b, double c, int newton_iter)
{
    if (c == 0.0)
        return solve_linear(a, b);
    const double p = 0.5 * b / c;
    const double discriminant = p * p - a / c;
    const double halfEps = 1.1102230246251565e-16;
    QVector<double> z;
    if (std::fabs(discriminant) <= (3.0 * std::fabs(a / c) + 6.0 * p * p + std::fabs(discriminant))
                                       * halfEps) {
        z = {-p};
    } else if (discriminant < 0.0) {
        return z;
    } else {
        z = {-p - std::sqrt(discriminant), -p + std::sqrt(discriminant)};
    }
    for (double &root : z) {
        for (int step = 0; step < newton_iter; ++step) {
            const double slope = 2.0 * c * root + b;
            if (std::fabs(slope) > 1e-8)
                root -= ((c * root + b) * root + a) / slope;
        }
    }
    return z;
}

QVector<double> solve_cubic(double a, double b, double c, double d, int newton_iter)
{
    if (d == 0.0)
        return solve_quadratic(a, b, c, newton_iter);
    if (d != 1.0) {
        a /= d;
        b /= d;
        c /= d;
    }
    const double eps = get_eps();
    const double p = -b / 3.0 + c * c / 9.0;
    const double r = 2.0 * c * c - 9.0 * b;
    const double q = -a / 2.0 - c * r / 54.0;
    const double discriminant = p * p * p - q * q;
    const double ep = eps * (4.0 * c * c / 9.0 + std::fabs(b) + std::fabs(p));
    const double er = eps * (6.0 * c * c + 18.0 * std::fabs(b) + std::fabs(r));
    const double eq = (std::fabs(c) / 54.0) * (3.0 * std::fabs(r) * eps + er)
                      + std::fabs(a) * eps / 2.0 + std::fabs(q) * eps;
    const double ed = (2.0 * eq + std::fabs(q) * eps) * std::fabs(q)
                      + (2.0 * std::fabs(p) * eps + 3.0 * ep) * p * p
                      + std::fabs(discriminant) * eps;

    QVector<double> z;
    if (std::fabs(discriminant) <= ed) {
        if (std::fabs(p) <= ep)
            z = {0.0};
        else
            z = {2.0 * q / p, -q / p};
    } else if (discriminant > 0.0) {
        const double theta = std::acos(q / (p * std::sqrt(p))) / 3.0;
        const double radius = 2.0 * std::sqrt(p);
        z = {radius * std::cos(theta), radius * std::cos(theta - 2.0943951023931953),
             radius * std::cos(theta - 4.1887902047863905)};
    } else if (discriminant < 0.0) {
        const double w = std::cbrt(std::sqrt(-discriminant) + std::fabs(q));
        const double sigma = q < 0.0 ? -1.0 : 1.0;
        z = {p / (w * sigma) + w * sigma};
    }
    for (double &root : z) {
        root -= c / 3.0;
        for (int step = 0; step < newton_iter; ++step) {
            const double slope = (3.0 * root + 2.0 * c) * root + b;
            if (std::fabs(slope) > 1e-8)
                root -= (((root + c) * root + b) * root + a) / slope;
        }
    }
    if (a == 0.0) {
        // Zero is a root whatever the discriminant: coefficients too large for it to be a
        // number still have it.
        if (z.isEmpty())
            z = {0.0};
        splineCheck(z.size() > 0, "z.size()>0");
        int smallest = 0;
        for (int i = 1; i < z.size(); ++i)
            if (std::fabs(z[i]) < std::fabs(z[smallest]))
                smallest = i;
        z[smallest] = 0.0;
    }
    std::sort(z.begin(), z.end());
    return z;
}

void MakeSplineAxis(QVector<double> &T, double &t_min, double &t_max, const QVector<double> &X,
                    const QVector<double> &Y)
{
    const int n = X.size();
    if (n == 0 || Y.size() < n) {
        T.clear();
        t_min = 0.0;
        t_max = 0.0;
        return;
    }
    T.resize(n);
    T[0] = 0.0;
    for (int i = 1; i < n; ++i)
        T[i] = T[i - 1] + std::sqrt(sqr(X[i] - X[i - 1]) + sqr(Y[i] - Y[i - 1]));
    t_min = T[0];
    t_max = T[n - 1];
}
