#include "ksplinematrix.h"

#include <QtGlobal>

#include <algorithm>

namespace {

// A broken index or size is a programming error of the caller: the program stops naming the
// condition that failed.
void splineMatrixCheck(bool holds, const char *condition)
{
    if (!holds)
        qFatal("%s", condition);
}

} // namespace

KSplineMatrix::KSplineMatrix(int dim, int num_upper, int num_lower)
{
    resize(dim, num_upper, num_lower);
}

void KSplineMatrix::resize(int dim, int num_upper, int num_lower)
{
    upper_bands.resize(num_upper + 1);
    lower_bands.resize(num_lower + 1);
    for (QVector<double> &row : upper_bands)
        row.resize(dim);
    for (QVector<double> &row : lower_bands)
        row.resize(dim);
}

int KSplineMatrix::dim() const
{
    return upper_bands.isEmpty() ? 0 : upper_bands.first().size();
}

int KSplineMatrix::num_upper() const
{
    return upper_bands.size() - 1;
}

int KSplineMatrix::num_lower() const
{
    return lower_bands.size() - 1;
}

double &KSplineMatrix::operator()(int i, int j)
{
    splineMatrixCheck((i >= 0) && (i < dim()) && (j >= 0) && (j < dim()),
                      "(i>=0) && (i<dim()) && (j>=0) && (j<dim())");
    const int k = j - i;
    splineMatrixCheck((-num_lower() <= k) && (k <= num_upper()),
                      "(-num_lower()<=k) && (k<=num_upper())");
    return k >= 0 ? upper_bands[k][i] : lower_bands[-k][i];
}

double KSplineMatrix::operator()(int i, int j) const
{
    return const_cast<KSplineMatrix &>(*this)(i, j);
}

double &KSplineMatrix::saved_diag(int i)
{
    splineMatrixCheck((i >= 0) && (i < dim()), "(i>=0) && (i<dim())");
    return lower_bands[0][i];
}

double KSplineMatrix::saved_diag(int i) const
{
    return const_cast<KSplineMatrix &>(*this).saved_diag(i);
}

void KSplineMatrix::lu_decompose()
{
    decomposeBands(true);
}

bool KSplineMatrix::lu_decompose_regular()
{
    return decomposeBands(false);
}

bool KSplineMatrix::decomposeBands(bool stopAtZeroPivot)
{
    const int n = dim();
    if (n == 0)
        return true;
    const int upper = num_upper();
    const int lower = num_lower();
    const auto a = [this](int i, int j) -> double & { return bandEntry(i, j); };
    const auto pivotHolds = [&](int i) {
        if (stopAtZeroPivot)
            splineMatrixCheck(a(i, i) != 0.0, "this->operator()(i,i)!=0.0");
        return a(i, i) != 0.0;
    };
    // The loops stay inside the matrix and its band, so they read the bands unchecked.
    double *const saved = lower_bands[0].data();
    // Each row scaled to a unit diagonal, the reciprocal kept for the forward substitution.
    for (int i = 0; i < n; ++i) {
        if (!pivotHolds(i))
            return false;
        saved[i] = 1.0 / a(i, i);
        const int first = std::max(0, i - lower);
        const int last = std::min(n - 1, i + upper);
        for (int j = first; j <= last; ++j)
            a(i, j) *= saved[i];
        a(i, i) = 1.0;
    }
    for (int k = 0; k < n; ++k) {
        const int lastRow = std::min(n - 1, k + lower);
        for (int i = k + 1; i <= lastRow; ++i) {
            if (!pivotHolds(k))
                return false;
            const double f = -a(i, k) / a(k, k);
            a(i, k) = -f;
            const int lastColumn = std::min(n - 1, k + upper);
            for (int j = k + 1; j <= lastColumn; ++j)
                a(i, j) = a(i, j) + f * a(k, j);
        }
    }
    return true;
}

QVector<double> KSplineMatrix::l_solve(const QVector<double> &b) const
{
    splineMatrixCheck(this->dim() == (int)b.size(), "this->dim()==(int)b.size()");
    const int n = dim();
    QVector<double> x(n);
    if (n == 0)
        return x;
    const int lower = num_lower();
    const double *const saved = lower_bands[0].constData();
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int j = std::max(0, i - lower); j < i; ++j)
            sum += bandEntry(i, j) * x[j];
        x[i] = b[i] * saved[i] - sum;
    }
    return x;
}

QVector<double> KSplineMatrix::r_solve(const QVector<double> &b) const
{
    splineMatrixCheck(this->dim() == (int)b.size(), "this->dim()==(int)b.size()");
    const int n = dim();
    const int upper = num_upper();
    QVector<double> x(n);
    for (int i = n - 1; i >= 0; --i) {
        double sum = 0.0;
        const int last = std::min(n - 1, i + upper);
        for (int j = i + 1; j <= last; ++j)
            sum += bandEntry(i, j) * x[j];
        x[i] = (b[i] - sum) / bandEntry(i, i);
    }
    return x;
}

QVector<double> KSplineMatrix::lu_solve(const QVector<double> &b, bool is_lu_decomposed)
{
    splineMatrixCheck(this->dim() == (int)b.size(), "this->dim()==(int)b.size()");
    if (!is_lu_decomposed)
        lu_decompose();
    return r_solve(l_solve(b));
}
