/*
 * Works out determinants, inverses, ranks and pseudo-inverses of dense matrices by two
 * factorisations. For det and inv, preorder fixes a row order, ordered copies the rows in it and
 * factorLU factors that copy in place. For rank and pinv2, factorGram finds the independent pivots
 * of a Gram matrix, and pinv2 builds its result from the accepted columns. An empty matrix from a
 * failed step passes through matMul as empty.
 */
#include "kmatrix.h"

#include <cmath>
#include <cstddef>
#include <iostream>
#include <numeric>
#include <utility>

namespace kmatrix_detail
{

size_t columnCount(const RealMatrix &a)
{
    // Row 0 speaks for the whole matrix: the loops here index the other rows up to this length
    // unchecked, so none may be shorter.
    return a.empty() ? 0 : a.front().size();
}

// The row order of the pre-ordering: for each column the row of largest magnitude among those
// not yet placed, judged on the input's own values (the first met wins a tie). Counts the
// exchanges that move two different rows into `exchanges`.
std::vector<size_t> preorder(const RealMatrix &a, int &exchanges)
{
    const size_t n = a.size();
    std::vector<size_t> p(n);
    std::iota(p.begin(), p.end(), size_t(0));
    exchanges = 0;
    for (size_t j = 0; j < n; ++j) {
        double best = 0;
        for (size_t q = j; q < n; ++q) {
            const double v = std::fabs(a[p[q]][j]);
            if (v > best) {
                // A larger candidate is swapped in at once, so one column can cost several
                // exchanges: magnitudes 1, 3, 5 take p from 0, 1, 2 to 1, 0, 2 and then to 2, 0,
                // 1. Each swap flips the determinant's sign.
                if (q != j) {
                    std::swap(p[j], p[q]);
                    ++exchanges;
                }
                best = v;
            }
        }
    }
    return p;
}

RealMatrix ordered(const RealMatrix &a, const std::vector<size_t> &p)
{
    RealMatrix w;
    w.reserve(a.size());
    for (size_t k : p)
        w.push_back(a[k]);
    return w;
}

// Doolittle LU in place: U on and above the diagonal, L (unit diagonal) below it. False when
// a pivot is exactly 0.
bool factorLU(RealMatrix &w)
{
    const size_t n = w.size();
    // Needs at least one row; det and inv return early for an empty matrix.
    if (w[0][0] == 0.0)
        return false;
    for (size_t i = 1; i < n; ++i)
        w[i][0] = w[i][0] / w[0][0];
    for (size_t c = 1; c < n; ++c) {
        // Row c of U uses the multipliers that earlier passes stored left of the diagonal, and the
        // column below then divides by the finished pivot. Rows 4, 2 and 2, 3 give the multiplier
        // 0.5 and the second pivot 3 - 2 · 0.5 = 2.
        for (size_t j = c; j < n; ++j)
            for (size_t k = 0; k < c; ++k)
                w[c][j] -= w[k][j] * w[c][k];
        if (w[c][c] == 0.0)
            return false;
        for (size_t i = c + 1; i < n; ++i) {
            double v = w[i][c];
            for (size_t k = 0; k < c; ++k)
                v -= w[k][c] * w[i][k];
            w[i][c] = v / w[c][c];
        }
    }
    return true;
}

// The Gram matrix of the rank and the pseudo-inverse: a·aᵀ for a matrix wider than high,
// otherwise aᵀ·a.
RealMatrix gram(const RealMatrix &a)
{
    // Both products have the rank of a, so the smaller one is taken: 2 x 2 and not 5 x 5 for a 2 x
    // 5 matrix.
    return a.size() < columnCount(a) ? matMul(a, transpose(a)) : matMul(transpose(a), a);
}

// The full-rank Cholesky factorisation of the square Gram matrix g: the s x s factor whose
// first `accepted` columns hold the accepted pivots' columns.
RealMatrix factorGram(const RealMatrix &g, double tol, size_t &accepted)
{
    const size_t s = g.size();
    double base = std::fabs(g[0][0]);
    for (size_t j = 0; j < s; ++j)
        if (g[j][j] > 0 && g[j][j] < base)
            base = g[j][j];
    const double threshold = base * tol;
    RealMatrix l = initRealMatrix(s, s, 0.0);
    size_t r = 0;
    for (size_t k = 0; k < s; ++k) {
        // Column r is a candidate until its pivot passes; after a refusal r stays and the next k
        // writes over it from row k down. Rows 4, 2 and 2, 1 give the column 2, 1, then the pivot
        // 1 - 1 · 1 = 0, hence one accepted column.
        for (size_t i = k; i < s; ++i) {
            double v = g[i][k];
            for (size_t m = 0; m < r; ++m)
                v -= l[i][m] * l[k][m];
            l[i][r] = v;
        }
        if (l[k][r] > threshold) {
            l[k][r] = std::sqrt(l[k][r]);
            for (size_t i = k + 1; i < s; ++i)
                l[i][r] = l[i][r] / l[k][r];
            ++r;
        }
    }
    accepted = r;
    return l;
}

} // namespace kmatrix_detail

void showMatrix(const RealMatrix &matrix, const char *name, bool oneLine)
{
    std::ostream &out = std::cout;
    const auto elements = [&out](const std::vector<double> &row) {
        for (size_t j = 0; j < row.size(); ++j) {
            if (j)
                out << ",  ";
            out << row[j];
        }
    };
    if (name && oneLine) {
        out << name << " = [";
        for (const auto &row : matrix) {
            elements(row);
            out << "; ";
        }
        out << "];\n";
        return;
    }
    if (name)
        out << name << " : " << matrix.size() << " x " << kmatrix_detail::columnCount(matrix)
            << " Real Matrix:\n";
    for (size_t i = 0; i < matrix.size(); ++i) {
        out << "    row[" << i + 1 << "]: ";
        elements(matrix[i]);
        out << ";\n";
    }
    out << "\n";
}

double det(const RealMatrix &a)
{
    if (a.empty())
        return 0;
    if (a.size() != kmatrix_detail::columnCount(a)) {
        std::cout << "Error when using det: matrix is not square.\n";
        return 0;
    }
    int exchanges = 0;
    RealMatrix w = kmatrix_detail::ordered(a, kmatrix_detail::preorder(a, exchanges));
    if (!kmatrix_detail::factorLU(w))
        return 0;
    double d = 1;
    for (size_t i = 0; i < w.size(); ++i)
        d *= w[i][i];
    // Rows 0, 1 and 1, 0 take one exchange to reach the pivots 1 and 1, so the result is -1.
    return exchanges % 2 ? -d : d;
}

RealMatrix initRealMatrix(std::uint64_t rows, std::uint64_t columns, double value)
{
    RealMatrix m;
    m.reserve(size_t(rows));
    for (std::uint64_t i = 0; i < rows; ++i)
        m.emplace_back(size_t(columns), value);
    return m;
}

RealMatrix transpose(const RealMatrix &a)
{
    const size_t columns = kmatrix_detail::columnCount(a);
    RealMatrix t = initRealMatrix(columns, a.size(), 0.0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < columns; ++j)
            t[j][i] = a[i][j];
    return t;
}

RealMatrix matMul(const RealMatrix &a, const RealMatrix &b)
{
    if (a.empty() || b.empty())
        return RealMatrix();
    const size_t inner = kmatrix_detail::columnCount(a);
    if (b.size() != inner) {
        std::cout << "Error when using matMul: dimension not match.\n";
        return RealMatrix();
    }
    const size_t columns = kmatrix_detail::columnCount(b);
    RealMatrix c = initRealMatrix(a.size(), columns, 0.0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < columns; ++j)
            for (size_t k = 0; k < inner; ++k)
                c[i][j] += a[i][k] * b[k][j];
    return c;
}

std::int64_t rank(const RealMatrix &a, double tol)
{
    // Without columns the Gram matrix would be empty, and factorGram reads its first element.
    if (a.empty() || kmatrix_detail::columnCount(a) == 0)
        return 0;
    size_t r = 0;
    kmatrix_detail::factorGram(kmatrix_detail::gram(a), tol, r);
    return std::int64_t(r);
}

RealMatrix inv(const RealMatrix &a, bool pivot)
{
    if (a.empty())
        return RealMatrix();
    const size_t n = a.size();
    if (n != kmatrix_detail::columnCount(a)) {
        std::cout << "Error when using inv: matrix is not square.\n";
        return RealMatrix();
    }
    std::vector<size_t> p(n);
    std::iota(p.begin(), p.end(), size_t(0));
    int exchanges = 0;
    if (pivot)
        p = kmatrix_detail::preorder(a, exchanges);
    RealMatrix w = kmatrix_detail::ordered(a, p);
    if (!kmatrix_detail::factorLU(w)) {
        std::cout << "Warning when using inv: matrix is singular.\n";
        return RealMatrix();
    }
    // X: the inverse of U on and above the diagonal, that of L below it.
    RealMatrix x = initRealMatrix(n, n, 0.0);
    for (size_t k = 0; k < n; ++k) {
        // This 1 is the diagonal of L's inverse, from which the sums below start. It then gives
        // way to the diagonal of U's inverse, which the upward pass needs, so the order of the two
        // halves matters.
        x[k][k] = 1;
        for (size_t l = k + 1; l < n; ++l) {
            double v = 0;
            for (size_t m = k; m < l; ++m)
                v -= w[l][m] * x[m][k];
            x[l][k] = v;
        }
        x[k][k] = 1 / w[k][k];
        for (size_t j = k; j-- > 0;) {
            double v = 0;
            for (size_t m = j + 1; m <= k; ++m)
                v -= w[j][m] * x[m][k];
            x[j][k] = v / w[j][j];
        }
    }
    RealMatrix result = initRealMatrix(n, n, 0.0);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            double v = 0;
            // Multiplies U's inverse by L's, whose terms vanish for m below the larger of i and j.
            // For j >= i the term m = j meets L's unstored unit diagonal, so x[i][j] enters
            // unmultiplied and the sum goes on at j + 1.
            size_t m = i;
            if (j >= i) {
                v = x[i][j];
                m = j + 1;
            }
            for (; m < n; ++m)
                v += x[i][m] * x[m][j];
            // Row j of w is row p[j] of a, so column j of w's inverse belongs in column p[j].
            result[i][p[j]] = v;
        }
    return result;
}

RealMatrix pinv(const RealMatrix &a)
{
    if (a.empty())
        return RealMatrix();
    const RealMatrix t = transpose(a);
    const RealMatrix normal = inv(matMul(t, a), true);
    if (normal.empty())
        return RealMatrix();
    return matMul(normal, t);
}

RealMatrix pinv2(const RealMatrix &g, double tol)
{
    const RealMatrix t = transpose(g);
    const size_t m = g.size(), n = kmatrix_detail::columnCount(g);
    if (n == 0 || m == 0)
        return t;
    // Also decides the side of the last product: a 2 x 3 g has a 2 x 2 core, which fits only to
    // the right of the 3 x 2 transpose.
    const bool tall = n <= m;
    size_t r = 0;
    RealMatrix l = kmatrix_detail::factorGram(tall ? matMul(t, g) : matMul(g, t), tol, r);
    if (r == 0)
        return t;
    // Columns from r on can hold remains of refused pivots and must not enter the products.
    for (auto &row : l)
        row.resize(r);
    const RealMatrix lt = transpose(l);
    // The accepted columns are independent, so in exact arithmetic this product is positive
    // definite and needs no row exchanges.
    const RealMatrix mm = inv(matMul(lt, l), false);
    const RealMatrix core = matMul(matMul(matMul(l, mm), mm), lt);
    return tall ? matMul(core, t) : matMul(t, core);
}

RealMatrix leftDiv(const RealMatrix &a, const RealMatrix &b)
{
    if (a.empty() || b.empty())
        return RealMatrix();
    if (a.size() != b.size()) {
        std::cout << "Error when using leftDiv: row size not match.\n";
        return RealMatrix();
    }
    // The tolerance applies to the Gram matrix, whose diagonal holds squared lengths of a's rows
    // or columns.
    return matMul(pinv2(a, 1e-9), b);
}
