/*
 * Evaluates Bernstein polynomials on [0, 1] and builds matrices around that basis, with the small
 * matrix, vector and binomial helpers they need. Matrices are flat arrays stored by columns: entry
 * (i, j) of a matrix with m rows is at i + j * m. Functions returning a pointer hand over a new[]
 * array that the caller must delete[]. The basis values themselves come from CADSpline, so both
 * share one recurrence.
 */
#include "bernstein.h"

#include <cam/cadspline.h>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <memory>

// Returns the n + 1 values of degree n at x, in order of k. For n = -1 the array is empty but
// still has to be freed.
double *bernstein_poly_01(int n, double x)
{
    if (n < 0)
        return new double[n + 1];
    // The CAM spline's basis runs the same recurrence.
    return CADSpline::bp01(n, x);
}

// One row per point and one column per polynomial: for n = 1 and x = {0.25, 0.5} the array holds
// 0.75, 0.5, 0.25, 0.5.
double *bernstein_poly_01_matrix(int m, int n, const double x[])
{
    double *b = new double[m * (n + 1)];
    if (n < 0)
        return b;
    for (int i = 0; i < m; ++i) {
        const std::unique_ptr<double[]> values(CADSpline::bp01(n, x[i]));
        for (int k = 0; k <= n; ++k)
            b[i + k * m] = values[k];
    }
    return b;
}

// Steps through a table of exact values for checking an evaluator. Start with n_data = 0 and pass
// it back unchanged: each call moves on one row, and the call after the fifteenth row sets n_data
// to 0 to signal the end.
void bernstein_poly_01_values(int &n_data, int &n, int &k, double &x, double &b)
{
    struct Row {
        int n;
        int k;
        double b;
    };
    // b(n, k)(1/4) = C(n, k) (1/4)^k (3/4)^(n-k), all exact in binary.
    static const Row rows[] = {
        {0, 0, 1.0},        {1, 0, 0.75},       {1, 1, 0.25},       {2, 0, 0.5625},
        {2, 1, 0.375},      {2, 2, 0.0625},     {3, 0, 0.421875},   {3, 1, 0.421875},
        {3, 2, 0.140625},   {3, 3, 0.015625},   {4, 0, 0.31640625}, {4, 1, 0.421875},
        {4, 2, 0.2109375},  {4, 3, 0.046875},   {4, 4, 0.00390625},
    };
    const int count = int(sizeof rows / sizeof rows[0]);
    if (n_data < 0)
        n_data = 0;
    ++n_data;
    if (n_data > count) {
        n_data = 0;
        n = 0;
        k = 0;
        x = 0.0;
        b = 0.0;
        return;
    }
    // n_data has already been advanced and counts from 1, hence the -1.
    const Row &row = rows[n_data - 1];
    n = row.n;
    k = row.k;
    x = 0.25;
    b = row.b;
}

// Here n is the number of polynomials, so the degree is n - 1. Row l holds the power coefficients
// of polynomial l: for n = 3, row 0 is 1, -2, 1, which is (1 - x)^2. Nothing lies below the
// diagonal, since polynomial l has no power lower than x^l.
double *bernstein_matrix(int n)
{
    double *a = r8mat_zeros_new(n, n);
    for (int k = 0; k < n; ++k)
        for (int l = 0; l <= k; ++l)
            a[l + k * n] = r8_mop(k - l) * r8_choose(n - 1 - l, k - l) * r8_choose(n - 1, l);
    return a;
}

// Row k writes x^k as a sum of Bernstein polynomials. For n = 3, row 1 is 0, 0.5, 1: x is half of
// the middle polynomial plus the last.
double *bernstein_matrix_inverse(int n)
{
    double *a = r8mat_zeros_new(n, n);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k <= i; ++k)
            a[k + i * n] = r8_choose(i, k) / r8_choose(n - 1, k);
    return a;
}

// The matrix is triangular, so its determinant is the product of the diagonal C(n-1, i). For n = 4
// that is 1 * 3 * 3 * 1 = 9.
double bernstein_matrix_determinant(int n)
{
    double value = 1.0;
    for (int i = 0; i < n; ++i)
        value *= r8_choose(n - 1, i);
    return value;
}

double *bernstein_vandermonde(int n)
{
    double *v = new double[n * n];
    // A single point has no spacing, and 0 / (n - 1) would be 0 / 0.
    if (n == 1) {
        v[0] = 1.0;
        return v;
    }
    for (int i = 0; i < n; ++i) {
        // Row i samples the basis at i / (n - 1): for n = 3 the middle row, at x = 0.5, is 0.25,
        // 0.5, 0.25.
        const std::unique_ptr<double[]> row(bernstein_poly_01(n - 1, double(i) / double(n - 1)));
        for (int j = 0; j < n; ++j)
            v[i + j * n] = row[j];
    }
    return v;
}

double *bernstein_to_power(int n)
{
    // From here on the conversion functions take n as the degree, so their matrices have n + 1
    // rows and columns, unlike bernstein_matrix.
    const int order = n + 1;
    double *a = r8mat_zeros_new(order, order);
    for (int k = 0; k <= n; ++k)
        for (int i = k; i <= n; ++i)
            a[k + i * order] = r8_mop(i - k) * r8_choose(n - k, i - k) / r8_choose(n, k);
    return a;
}

// Multiplied by a column of power coefficients, lowest first, this gives the Bernstein
// coefficients. For n = 2, column 1 is 0, 0.5, 1, the coefficients of x.
double *power_to_bernstein(int n)
{
    const int order = n + 1;
    double *a = r8mat_zeros_new(order, order);
    for (int r = 0; r <= n; ++r)
        for (int c = 0; c <= r; ++c)
            a[r + c * order] = r8_choose(r, c) / r8_choose(n, c);
    return a;
}

// Maps Bernstein coefficients to those of the Legendre polynomials shifted to [0, 1]. Row 0 is 1 /
// (n + 1) throughout, the mean of the coefficients; for n = 1, row 1 is -0.5, 0.5.
double *bernstein_to_legendre(int n)
{
    const int order = n + 1;
    double *a = r8mat_zeros_new(order, order);
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            double sum = 0.0;
            for (int k = 0; k <= i; ++k)
                sum += r8_mop(i + k) * r8_choose(i, k) * r8_choose(i, k)
                       / r8_choose(n + i, j + k);
            a[i + j * order] = double(2 * i + 1) / double(n + i + 1) * r8_choose(n, j) * sum;
        }
    }
    return a;
}

// The inverse mapping of bernstein_to_legendre. For n = 1, column 1 is -1, 1, because 2x - 1 is -1
// at x = 0 and 1 at x = 1.
double *legendre_to_bernstein(int n)
{
    const int order = n + 1;
    double *a = r8mat_zeros_new(order, order);
    for (int j = 0; j <= n; ++j) {
        for (int k = 0; k <= n; ++k) {
            double sum = 0.0;
            // The bounds keep j - l between 0 and n - k, and l no larger than k, so only nonzero
            // binomials are summed.
            for (int l = i4_max(0, j + k - n); l <= i4_min(j, k); ++l)
                sum += r8_mop(k + l) * r8_choose(k, l) * r8_choose(k, l) * r8_choose(n - k, j - l);
            a[j + k * order] = sum / r8_choose(n, j);
        }
    }
    return a;
}

double *r8mat_zeros_new(int m, int n)
{
    // The trailing parentheses zero the array. The triangular builders rely on this, as they write
    // only one half.
    return new double[m * n]();
}

// a is n1 by n2 and b is n2 by n3; the result is a new n1 by n3 array, so neither input is
// overwritten.
double *r8mat_mm_new(int n1, int n2, int n3, const double a[], const double b[])
{
    double *c = new double[n1 * n3];
    for (int i = 0; i < n1; ++i) {
        for (int j = 0; j < n3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < n2; ++k)
                sum += a[i + k * n1] * b[k + j * n2];
            c[i + j * n1] = sum;
        }
    }
    return c;
}

double *r8mat_mv_new(int m, int n, const double a[], const double x[])
{
    double *y = new double[m];
    for (int i = 0; i < m; ++i) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j)
            sum += a[i + j * m] * x[j];
        y[i] = sum;
    }
    return y;
}

// Returns a distance rather than a yes or no: the Frobenius norm of a minus the identity, 0 for an
// exact match. Compare it with a tolerance.
double r8mat_is_identity(int n, const double a[])
{
    double sum = 0.0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const double difference = a[i + j * n] - (i == j ? 1.0 : 0.0);
            sum += difference * difference;
        }
    }
    return std::sqrt(sum);
}

double r8mat_norm_fro(int m, int n, const double a[])
{
    if (m < 1 || n < 1)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < m * n; ++i)
        sum += a[i] * a[i];
    return std::sqrt(sum);
}

// The row and column limits count from 1 and are inclusive, while the printed labels count from 0.
void r8mat_print_some(int m, int n, const double a[], int ilo, int jlo, int ihi, int jhi,
                      const std::string &title)
{
    std::cout << "\n" << title << "\n";
    if (m <= 0 || n <= 0) {
        std::cout << "\n" << "  (None)\n";
        return;
    }
    const int stripWidth = 5;
    // Wide matrices are printed in strips of five columns: columns 1 to 12 come out as 1-5, 6-10
    // and 11-12.
    for (int first = jlo; first <= jhi; first += stripWidth) {
        const int last = i4_min(i4_min(first + stripWidth - 1, n), jhi);
        std::cout << "\n" << "  Col:    ";
        for (int j = first; j <= last; ++j)
            std::cout << std::setw(7) << j - 1 << "       ";
        std::cout << "\n" << "  Row\n" << "\n";
        for (int i = i4_max(ilo, 1); i <= i4_min(ihi, m); ++i) {
            std::cout << std::setw(5) << i - 1 << ": ";
            for (int j = first; j <= last; ++j)
                std::cout << std::setw(12) << a[i - 1 + (j - 1) * m] << "  ";
            std::cout << "\n";
        }
    }
}

double r8vec_dot_product(int n, const double a[], const double b[])
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += a[i] * b[i];
    return sum;
}

double r8vec_sum(int n, const double a[])
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += a[i];
    return sum;
}

double *r8vec_linspace_new(int n, double a, double b)
{
    if (n < 1)
        return new double[n];
    // The CAM spline's equally spaced values, with exact ends.
    return CADSpline::r8vec_even_new(n, a, b);
}

// Uses the smaller of k and n - k to shorten the loop. A k below 0 or above n makes lo negative
// and gives 0, so sums may run past the valid range.
double r8_choose(int n, int k)
{
    const int lo = i4_min(k, n - k);
    const int hi = i4_max(k, n - k);
    if (lo < 0)
        return 0.0;
    if (lo == 0)
        return 1.0;
    double value = double(hi + 1);
    for (int i = 2; i <= lo; ++i) {
        // Multiplying before dividing keeps each intermediate a whole number, so the result is
        // exact while the products fit a double's 53 bits. C(5, 2) runs 4, 20, 10.
        value *= double(hi + i);
        value /= double(i);
    }
    return value;
}

double r8_mop(int i)
{
    // Testing against 0 also works for negative i, where an odd value leaves -1 instead of 1.
    return i % 2 == 0 ? 1.0 : -1.0;
}

int i4_max(int i1, int i2)
{
    return CADSpline::i4_max(i1, i2);
}

int i4_min(int i1, int i2)
{
    return CADSpline::i4_min(i1, i2);
}

double r8_uniform_01(int &seed)
{
    // A multiplicative generator never leaves 0, so a zero seed ends the process. Otherwise seed
    // is advanced in place, and passing it back continues the sequence.
    if (seed == 0) {
        std::cerr << "\n"
                  << "R8_UNIFORM_01 - Fatal error!\n"
                  << "  Input value of SEED = 0.\n";
        std::exit(1);
    }
    // The CAM spline's generator takes the same Schrage step.
    return ::r8_uniform_01(&seed);
}

void timestamp()
{
    CADSpline::timestamp();
}
