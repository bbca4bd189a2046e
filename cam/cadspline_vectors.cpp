// CADSpline's vector and scalar utilities and its self-test of the cubic spline.
#include <cam/cadspline.h>
#include <cam/cadspline_report.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iostream>
#include <memory>
#include <vector>

int CADSpline::i4_max(int a, int b)
{
    return a < b ? b : a;
}

int CADSpline::i4_min(int a, int b)
{
    return a < b ? a : b;
}

// Advances the seed and returns it scaled into 0 to 1. A starting seed of 1 becomes 16807 and
// gives about 7.8e-6. A seed of 0 would stay 0 for good, which is why r8vec_uniform_new refuses
// it.
double r8_uniform_01(int *seed)
{
    if (!seed)
        return 0.0;
    // Schrage's method keeps 16807 * seed mod 2^31 - 1 within 32 bits.
    const int k = *seed / 127773;
    *seed = 16807 * (*seed - k * 127773) - k * 2836;
    // The difference can fall below zero, and adding the modulus brings it back into range: seed
    // 127773 gives k = 1 and -2836, hence 2147480811.
    if (*seed < 0)
        *seed += 2147483647;
    return *seed * 4.656612875e-10;
}

// The seed moves on by n steps, so a second call continues the sequence and a repeated seed
// repeats the values. The caller releases the array with delete[].
double *CADSpline::r8vec_uniform_new(int n, double a, double b, int *seed)
{
    if (!seed || *seed == 0) {
        cadSplineFatal("R8VEC_UNIFORM_NEW");
        qCDebug(lcCam) << "  Input value of SEED = 0.";
        return nullptr;
    }
    if (n < 1) {
        cadSplineFatal("R8VEC_UNIFORM_NEW");
        qCDebug(lcCam) << "  N < 1, N =" << n;
        return nullptr;
    }
    double *r = new double[size_t(n)];
    for (int i = 0; i < n; ++i)
        r[i] = a + (b - a) * r8_uniform_01(seed);
    return r;
}

// The results count from 1, so the interval is x[*left - 1] to x[*right - 1]. Values beyond the
// ends get the first or last interval.
void CADSpline::r8vec_bracket(int n, const double *x, double xval, int *left, int *right)
{
    if (n < 2 || !x || !left || !right) {
        cadSplineFatal("R8VEC_BRACKET");
        qCDebug(lcCam) << "  N must be at least 2.";
        return;
    }
    const int i = cadSplineInterval(n, x, xval);
    *left = i + 1;
    *right = i + 2;
}

void CADSpline::r8vec_bracket3(int n, const double *x, double xval, int *left)
{
    if (n < 2 || !x || !left) {
        cadSplineFatal("R8VEC_BRACKET3");
        qCDebug(lcCam) << "  N must be at least 2.";
        return;
    }
    // An index outside 0 .. n - 2 is no usable guess and is replaced by one near the middle, so an
    // uninformed caller can pass -1.
    int i = *left;
    if (i < 0 || i > n - 2)
        i = (n - 1) / 2;
    // The guess, then its neighbours, before a search of the rest.
    auto holds = [&](int k) {
        // The first interval is open to the left and the last to the right, so values beyond the
        // ends still find a place. An inner knot belongs to the interval it starts, as in
        // cadSplineInterval.
        return (k == 0 || x[k] <= xval) && (k == n - 2 || xval < x[k + 1]);
    };
    if (holds(i)) {
        *left = i;
        return;
    }
    if (i > 0 && holds(i - 1)) {
        *left = i - 1;
        return;
    }
    if (i + 1 <= n - 2 && holds(i + 1)) {
        *left = i + 1;
        return;
    }
    int low = 0;
    int high = n - 2;
    while (low < high) {
        // Rounding up is what lets the loop end: with low = 2 and high = 3, rounding down would
        // give mid = 2 and low = mid would change nothing.
        const int mid = (low + high + 1) / 2;
        if (xval >= x[mid])
            low = mid;
        else
            high = mid - 1;
    }
    *left = low;
}

double *CADSpline::r8vec_even_new(int n, double a, double b)
{
    if (n < 1) {
        cadSplineFatal("R8VEC_EVEN_NEW");
        qCDebug(lcCam) << "  N < 1, N =" << n;
        return nullptr;
    }
    double *v = new double[size_t(n)];
    // A single value would divide by n - 1 = 0, so it takes the middle of a and b.
    if (n == 1) {
        v[0] = 0.5 * (a + b);
        return v;
    }
    for (int i = 0; i < n; ++i)
        v[i] = (double(n - 1 - i) * a + double(i) * b) / double(n - 1);
    return v;
}

double *CADSpline::r8vec_indicator_new(int n)
{
    if (n < 1) {
        cadSplineFatal("R8VEC_INDICATOR_NEW");
        qCDebug(lcCam) << "  N < 1, N =" << n;
        return nullptr;
    }
    double *v = new double[size_t(n)];
    for (int i = 0; i < n; ++i)
        v[i] = i + 1;
    return v;
}

// Returns 0 when all entries are equal, 1 for ascending with repeats, 2 for strictly ascending, 3
// for descending with repeats, 4 for strictly descending and -1 for no order or no data.
int CADSpline::r8vec_order_type(int n, const double *x)
{
    if (n < 1 || !x)
        return -1;
    // The first entry that differs from the first one sets the direction.
    int i = 1;
    while (i < n && x[i] == x[0])
        ++i;
    if (i == n)
        return 0;
    int order = x[0] < x[i] ? (i == 1 ? 2 : 1) : (i == 1 ? 4 : 3);
    for (++i; i < n; ++i) {
        const bool ascending = order == 1 || order == 2;
        if (ascending ? x[i] < x[i - 1] : x[i - 1] < x[i])
            return -1;
        // A repeat turns strict into non-strict, 2 into 1 or 4 into 3: for 1, 2, 2, 3 the order
        // starts at 2 and ends at 1.
        if (x[i] == x[i - 1] && (order == 2 || order == 4))
            --order;
    }
    return order;
}

void CADSpline::r8vec_print(int n, const double *x, const QString &title)
{
    qCDebug(lcCam).noquote() << title;
    for (int i = 0; x && i < n; ++i)
        qCDebug(lcCam).noquote() << QStringLiteral("%1  %2").arg(i + 1, 6).arg(x[i], 14, 'g', 10);
}

void CADSpline::r8vec_sort_bubble_a(int n, double *x)
{
    for (int i = 0; x && i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (x[j] < x[i])
                std::swap(x[i], x[j]);
        }
    }
}

// An entry is compared with all earlier ones, counted or not, so the result depends on their
// order. With tolerance 1, the values 0, 0.6, 1.2 count as 1, but 0, 1.2, 0.6 count as 2.
int CADSpline::r8vec_unique_count(int n, const double *x, double tolerance)
{
    int unique = 0;
    for (int i = 0; x && i < n; ++i) {
        bool seen = false;
        for (int j = 0; j < i && !seen; ++j)
            seen = std::fabs(x[i] - x[j]) <= tolerance;
        if (!seen)
            ++unique;
    }
    return unique;
}

void CADSpline::r8vec_zero(int n, double *x)
{
    for (int i = 0; x && i < n; ++i)
        x[i] = 0.0;
}

void CADSpline::timestamp()
{
    static char text[40];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return;
    // strftime returns 0 when the text does not fit and leaves the buffer undefined, so it is
    // emptied before printing.
    if (std::strftime(text, sizeof text, "%d %B %Y %I:%M:%S %p", &local) == 0)
        text[0] = '\0';
    std::cout << text << std::endl;
}

void CADSpline::test15() const
{
    const int n = xs.size();
    qCDebug(lcCam) << "test15::N==" << n;
    if (n < 2) {
        qCDebug(lcCam) << "  test15 needs at least 2 points.";
        return;
    }
    // The knots are spread evenly over -1 to 1; five points give -1, -0.5, 0, 0.5 and 1. The
    // spline is then shown at the knots, halfway between them and one unit beyond both ends.
    std::vector<double> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        t[size_t(i)] = double(2 * i - (n - 1)) / double(n - 1);
        qCDebug(lcCam) << "T[i]" << i << t[size_t(i)] << xs[i];
    }
    const std::unique_ptr<double[]> ypp(
        spline_cubic_set(n, t.data(), xs.constData(), 1, xs[0], 1, xs[n - 1]));
    if (!ypp)
        return;
    auto show = [&](double tval) {
        double yp = 0.0;
        double ypp2 = 0.0;
        const double y = spline_cubic_val(n, t.data(), xs.constData(), ypp.get(), tval, &yp, &ypp2);
        qCDebug(lcCam) << "SPLINE:" << tval << y;
    };
    show(t[0] - 1);
    for (int i = 0; i < n; ++i) {
        show(t[size_t(i)]);
        if (i + 1 < n)
            show(0.5 * (t[size_t(i)] + t[size_t(i) + 1]));
    }
    show(t[size_t(n) - 1] + 1);
}
