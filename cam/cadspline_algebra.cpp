// CADSpline's banded and general linear solvers, divided differences and least-squares fits.
#include <cam/cadspline.h>
#include <cam/cadspline_report.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <memory>
#include <vector>

namespace
{

// The least-squares polynomial of terms terms through (x[i], f[i]) with the weights w (all 1
// where null), from the orthogonal polynomials p[0] = 1, p[1] = x - b[0],
// p[j + 1] = (x - b[j]) p[j] - c[j] p[j - 1] with c[0] = 0, as the sum of d[j] p[j]; its
// values at x go to fitted where given.
void orthogonalFit(int pointCount, const double *x, const double *f, const double *w, int terms,
                   double *b, double *c, double *d, double *fitted)
{
    // The three buffers hold p[j - 1], p[j] and scratch space for p[j + 1]. Callers must supply at
    // least as many distinct x values as terms: p[j] has j roots, so with fewer points some p[j]
    // vanishes at all of them, its norm is 0 and the divisions below break down.
    const size_t count = size_t(pointCount);
    std::vector<double> previous(count, 0.0);
    std::vector<double> p(count, 1.0);
    std::vector<double> next(count);
    // The values are summed term by term, so fitted must start at zero; it must not be the array
    // f, which is still read on each later pass.
    if (fitted)
        std::fill(fitted, fitted + pointCount, 0.0);
    double lastNorm = 0.0;
    for (int j = 0; j < terms; ++j) {
        if (j > 0) {
            for (size_t i = 0; i < count; ++i)
                next[i] = (x[i] - b[j - 1]) * p[i] - c[j - 1] * previous[i];
            // Two swaps rotate the buffers without copying: previous takes p[j - 1], p takes the
            // new p[j], and the oldest values become scratch for the next pass.
            previous.swap(p);
            p.swap(next);
        }
        double norm = 0.0;
        double projection = 0.0;
        double moment = 0.0;
        for (size_t i = 0; i < count; ++i) {
            const double weight = w ? w[i] : 1.0;
            norm += weight * p[i] * p[i];
            projection += weight * f[i] * p[i];
            moment += weight * x[i] * p[i] * p[i];
        }
        d[j] = projection / norm;
        b[j] = moment / norm;
        c[j] = j == 0 ? 0.0 : norm / lastNorm;
        lastNorm = norm;
        if (fitted) {
            for (size_t i = 0; i < count; ++i)
                fitted[i] += d[j] * p[i];
        }
    }
}

} // namespace

// The band stores three numbers per column j, 0-based: the entry above the diagonal at 3j, the
// diagonal at 3j + 1, the entry below at 3j + 2. The first and last numbers of the array lie
// outside the matrix and are not read here. The caller owns the returned array and frees it with
// delete[].
double *CADSpline::d3_mxv(int n, const double *band, const double *x)
{
    if (n < 1 || !band || !x) {
        cadSplineFatal("D3_MXV");
        qCDebug(lcCam) << "  N < 1, N =" << n;
        return nullptr;
    }
    double *b = new double[size_t(n)];
    for (int i = 0; i < n; ++i) {
        b[i] = band[3 * i + 1] * x[i];
        if (i + 1 < n)
            b[i] += band[3 * (i + 1)] * x[i + 1];
        if (i > 0)
            b[i] += band[3 * (i - 1) + 2] * x[i - 1];
    }
    return b;
}

// Solves by elimination without row exchanges, on the band layout of d3_mxv. The diagonal in band
// is overwritten with the pivots, so a caller who needs the matrix again, for a second right side
// or a residual, must keep a copy; b is left alone.
double *CADSpline::d3_np_fs(int n, double *band, const double *b)
{
    if (n < 1 || !band || !b) {
        cadSplineFatal("D3_NP_FS");
        qCDebug(lcCam) << "  N < 1, N =" << n;
        return nullptr;
    }
    // A zero on the given diagonal ends the call with null and no report, before band is changed
    // or anything is allocated.
    for (int i = 0; i < n; ++i) {
        if (band[3 * i + 1] == 0.0)
            return nullptr;
    }
    double *x = new double[size_t(n)];
    std::copy(b, b + n, x);
    // With diagonal 2, 2, off-diagonals 1 and b = 3, 3, the factor is 0.5, the second pivot 1.5
    // and its right side 1.5; back substitution then gives x[1] = 1 and x[0] = (3 - 1) / 2 = 1.
    for (int i = 1; i < n; ++i) {
        const double factor = band[3 * (i - 1) + 2] / band[3 * (i - 1) + 1];
        band[3 * i + 1] -= factor * band[3 * i];
        x[i] -= factor * x[i - 1];
    }
    x[n - 1] /= band[3 * (n - 1) + 1];
    for (int i = n - 2; i >= 0; --i)
        x[i] = (x[i] - band[3 * (i + 1)] * x[i + 1]) / band[3 * i + 1];
    return x;
}

void CADSpline::d3_print(int n, const double *band, const QString &title)
{
    qCDebug(lcCam).noquote() << title;
    d3_print_some(n, band, 1, 1, n, n);
}

// Rows and columns are 1-based and inclusive; ranges reaching outside the matrix are clamped to
// it.
void CADSpline::d3_print_some(int n, const double *band, int firstRow, int firstColumn,
                              int lastRow, int lastColumn)
{
    if (n < 1 || !band)
        return;
    const int columnsPerBlock = 5;
    for (int jlo = std::max(firstColumn, 1); jlo <= std::min(lastColumn, n); jlo += columnsPerBlock) {
        const int jhi = std::min({jlo + columnsPerBlock - 1, n, lastColumn});
        std::cout << "\n  Col: ";
        for (int j = jlo; j <= jhi; ++j)
            std::cout << std::setw(7) << j << "       ";
        std::cout << "\n  Row\n  ---\n";
        // Columns jlo to jhi have band entries just in rows jlo - 1 to jhi + 1, so other rows are
        // skipped: for columns 6 to 10 of a matrix of order 12, rows 5 to 11 are printed.
        const int ilo = std::max({firstRow, 1, jlo - 1});
        const int ihi = std::min({lastRow, n, jhi + 1});
        for (int i = ilo; i <= ihi; ++i) {
            std::cout << std::setw(6) << i << "  ";
            for (int j = jlo; j <= jhi; ++j) {
                // The 14 blanks match a printed entry, 12 characters and two spaces, which keeps
                // the columns aligned.
                if (j - i > 1 || i - j > 1)
                    std::cout << "              ";
                else if (j == i + 1)
                    std::cout << std::setw(12) << band[3 * (j - 1)] << "  ";
                else if (j == i)
                    std::cout << std::setw(12) << band[3 * (j - 1) + 1] << "  ";
                else
                    std::cout << std::setw(12) << band[3 * (j - 1) + 2] << "  ";
            }
            std::cout << '\n';
        }
    }
    std::cout << std::flush;
}

double *CADSpline::d3_uniform(int n, int *seed)
{
    if (n < 1 || !seed) {
        cadSplineFatal("D3_UNIFORM");
        qCDebug(lcCam) << "  N < 1, N =" << n;
        return nullptr;
    }
    // The order of the draws, diagonal, above, below, decides which matrix a given seed produces;
    // changing it changes the results for existing seeds.
    const std::unique_ptr<double[]> diagonal(r8vec_uniform_new(n, 0.0, 1.0, seed));
    std::unique_ptr<double[]> above;
    std::unique_ptr<double[]> below;
    if (n > 1) {
        above.reset(r8vec_uniform_new(n - 1, 0.0, 1.0, seed));
        below.reset(r8vec_uniform_new(n - 1, 0.0, 1.0, seed));
    }
    if (!diagonal || (n > 1 && (!above || !below)))
        return nullptr;
    double *band = new double[size_t(3) * size_t(n)];
    for (int i = 0; i < n; ++i) {
        // above[i - 1] sits over the diagonal in column i, hence the shift. The two unused corners
        // of the band are set to 0, so the whole array is defined.
        band[3 * i] = i > 0 ? above[size_t(i) - 1] : 0.0;
        band[3 * i + 1] = diagonal[size_t(i)];
        band[3 * i + 2] = i + 1 < n ? below[size_t(i)] : 0.0;
    }
    return band;
}

// Gaussian elimination with partial pivoting on a matrix stored by columns. It overwrites a, also
// when it fails at a later step, and leaves b unchanged; the caller frees the result with
// delete[].
double *r8ge_fs_new(int n, double *a, const double *b)
{
    if (n < 1 || !a || !b) {
        cadSplineFatal("R8GE_FS_NEW");
        qCDebug(lcCam) << "  N < 1, N =" << n;
        return nullptr;
    }
    std::unique_ptr<double[]> x(new double[size_t(n)]);
    std::copy(b, b + n, x.get());
    auto at = [a, n](int row, int column) -> double & { return a[row + size_t(column) * n]; };
    for (int step = 0; step < n; ++step) {
        int pivotRow = step;
        for (int i = step + 1; i < n; ++i) {
            if (std::fabs(at(i, step)) > std::fabs(at(pivotRow, step)))
                pivotRow = i;
        }
        // The pivot is taken by value: the division loop below turns at(step, step) into 1 on its
        // first pass, and the rest of the row still needs the old number. The same holds for
        // factor further down.
        const double pivot = at(pivotRow, step);
        // The pivot has the largest magnitude left in its column, so a zero here means that the
        // matrix is singular.
        if (pivot == 0.0) {
            cadSplineFatal("R8GE_FS_NEW");
            qCDebug(lcCam).nospace() << "  Zero pivot on step " << step + 1;
            return nullptr;
        }
        if (pivotRow != step) {
            for (int j = 0; j < n; ++j)
                std::swap(at(step, j), at(pivotRow, j));
            std::swap(x[size_t(step)], x[size_t(pivotRow)]);
        }
        for (int j = step; j < n; ++j)
            at(step, j) /= pivot;
        x[size_t(step)] /= pivot;
        for (int i = step + 1; i < n; ++i) {
            const double factor = at(i, step);
            if (factor == 0.0)
                continue;
            for (int j = step; j < n; ++j)
                at(i, j) -= factor * at(step, j);
            x[size_t(i)] -= factor * x[size_t(step)];
        }
    }
    // The pivot rows were scaled to a unit diagonal, so back substitution needs no division:
    // x[step] is final when reached and is subtracted from the rows above.
    for (int step = n - 1; step > 0; --step) {
        for (int i = 0; i < step; ++i)
            x[size_t(i)] -= at(i, step) * x[size_t(step)];
    }
    return x.release();
}

void CADSpline::data_to_dif(int n, const double *x, const double *y, double *table)
{
    if (n < 1 || !x || !y || !table) {
        cadSplineFatal("DATA_TO_DIF");
        qCDebug(lcCam) << "  N < 1, N =" << n;
        return;
    }
    // All pairs are compared because x need not be sorted; an equal pair would give a zero divisor
    // below. On failure table is not written.
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (x[i] == x[j]) {
                cadSplineFatal("DATA_TO_DIF");
                qCDebug(lcCam) << "  Two entries of XTAB are equal!";
                qCDebug(lcCam).nospace() << "  XTAB(" << i + 1 << ") = XTAB(" << j + 1
                                         << ") = " << x[i];
                return;
            }
        }
    }
    std::copy(y, y + n, table);
    for (int i = 1; i < n; ++i) {
        // Running j downwards keeps table[j - 1] at the previous order until it has been used. For
        // x = 0, 1, 2 and y = 1, 2, 5 the table becomes 1, 1, 3 and then 1, 1, 1, meaning 1 + x +
        // x (x - 1).
        for (int j = n - 1; j >= i; --j)
            table[j] = (table[j] - table[j - 1]) / (x[j] - x[j - i]);
    }
}

// Evaluates the table from data_to_dif by nested multiplication, with the same x in the same
// order; x[n - 1] is not used. With the table 1, 1, 1 on x = 0, 1, 2, xval = 3 gives 1, then 3,
// then 10.
double CADSpline::dif_val(int n, const double *x, const double *table, double xval)
{
    if (n < 1 || !x || !table)
        return 0.0;
    double value = table[n - 1];
    for (int i = n - 2; i >= 0; --i)
        value = table[i] + (xval - x[i]) * value;
    return value;
}

// b, c and d each need room for terms entries. All checks come before the fit, so rejected input
// leaves them untouched, and the report is the one sign of failure.
void CADSpline::least_set(int pointCount, const double *x, const double *f, const double *w,
                          int terms, double *b, double *c, double *d)
{
    if (pointCount < 1 || terms < 1 || !x || !f || !w || !b || !c || !d) {
        cadSplineFatal("LEAST_SET");
        qCDebug(lcCam) << "  POINT_NUM and NTERMS must be at least 1, POINT_NUM =" << pointCount
                       << "NTERMS =" << terms;
        return;
    }
    const int distinct = r8vec_unique_count(pointCount, x, 0.0);
    if (distinct < terms) {
        cadSplineFatal("LEAST_SET");
        qCDebug(lcCam) << "  The number of distinct X values must be";
        qCDebug(lcCam) << "  at least NTERMS = " << terms;
        qCDebug(lcCam).nospace() << "  but the input data has only " << distinct
                                 << " distinct entries.";
        return;
    }
    for (int i = 0; i < pointCount; ++i) {
        // Written as a negation so that a NaN weight is rejected too.
        if (!(w[i] > 0.0)) {
            cadSplineFatal("LEAST_SET");
            qCDebug(lcCam) << "  All weights W must be positive,";
            qCDebug(lcCam).nospace() << "  but weight " << i + 1 << " is " << w[i];
            return;
        }
    }
    orthogonalFit(pointCount, x, f, w, terms, b, c, d, nullptr);
}

// Runs the recurrence of orthogonalFit at one point together with its derivative. Passing fewer
// terms than were fitted gives the lower-degree least-squares fit, since each d[j] is independent
// of later terms. With terms below 1 or a null coefficient array the outputs are not written.
void CADSpline::least_val2(int terms, const double *b, const double *c, const double *d, double x,
                           double *value, double *derivative)
{
    if (terms < 1 || !b || !c || !d)
        return;
    double previous = 0.0;
    double p = 1.0;
    double previousSlope = 0.0;
    double slope = 0.0;
    double sum = d[0];
    double sumSlope = 0.0;
    for (int j = 1; j < terms; ++j) {
        const double next = (x - b[j - 1]) * p - c[j - 1] * previous;
        // The product rule applied to the recurrence. It needs the old p and slope, so both new
        // values are computed before any of the four variables moves on.
        const double nextSlope = p + (x - b[j - 1]) * slope - c[j - 1] * previousSlope;
        previous = p;
        p = next;
        previousSlope = slope;
        slope = nextSlope;
        sum += d[j] * p;
        sumSlope += d[j] * slope;
    }
    if (value)
        *value = sum;
    if (derivative)
        *derivative = sumSlope;
}

double CADSpline::least_val(int terms, const double *b, const double *c, const double *d, double x)
{
    double value = 0.0;
    least_val2(terms, b, c, d, x, &value, nullptr);
    return value;
}

void CADSpline::least_set_old(int n, const double *x, const double *y, int degree, double *fitted,
                              double *b, double *c, double *d, double *rms, int *error)
{
    // The flag stays 1 on each early return and is cleared once the fit and rms are complete.
    if (error)
        *error = 1;
    if (degree < 1) {
        cadSplineFatal("LEAST_SET_OLD");
        qCDebug(lcCam) << "  NDEG < 1.";
        return;
    }
    if (n <= degree) {
        cadSplineFatal("LEAST_SET_OLD");
        qCDebug(lcCam) << "  NTAB <= NDEG.";
        return;
    }
    if (!x || !y || !fitted || !b || !c || !d || !rms)
        return;
    for (int i = 0; i + 1 < n; ++i) {
        // Strict order also makes the x values distinct, so together with n > degree it keeps the
        // norms in orthogonalFit from vanishing, and no separate count is needed.
        if (!(x[i] < x[i + 1])) {
            cadSplineFatal("LEAST_SET_OLD");
            qCDebug(lcCam) << "  XTAB must be strictly increasing, but";
            qCDebug(lcCam).nospace() << "  XTAB(" << i + 1 << ") = " << x[i];
            qCDebug(lcCam).nospace() << "  XTAB(" << i + 2 << ") = " << x[i + 1];
            return;
        }
    }
    // b and c of the last polynomial are not kept.
    std::vector<double> lastB(size_t(degree) + 1);
    // The fit writes degree + 1 entries to b and c, while the caller's arrays receive degree;
    // evaluation reads no further than index degree - 1. d does need degree + 1 entries.
    std::vector<double> lastC(size_t(degree) + 1);
    orthogonalFit(n, x, y, nullptr, degree + 1, lastB.data(), lastC.data(), d, fitted);
    std::copy(lastB.begin(), lastB.end() - 1, b);
    std::copy(lastC.begin(), lastC.end() - 1, c);
    const size_t count = size_t(n);
    double squares = 0.0;
    for (size_t i = 0; i < count; ++i)
        squares += (fitted[i] - y[i]) * (fitted[i] - y[i]);
    *rms = std::sqrt(squares / n);
    if (error)
        *error = 0;
}

double CADSpline::least_val_old(double x, int degree, const double *b, const double *c,
                                const double *d)
{
    // A polynomial of this degree has degree + 1 terms.
    return least_val(degree + 1, b, c, d, x);
}
