#pragma once

#include <QVector>

// A square band matrix for the spline's linear system: only the diagonals inside the band are
// stored, so a system of n rows takes memory and time proportional to n. Row k of the upper
// bands holds the k-th super-diagonal (row 0 the main diagonal), row k of the lower bands the
// k-th sub-diagonal; lower row 0 keeps the reciprocal diagonal that the decomposition saves for
// the forward substitution. The decomposition does not pivot: the spline systems it serves are
// diagonally dominant or have the not-a-knot rows first and last.
class KSplineMatrix
{
public:
    KSplineMatrix() = default;
    KSplineMatrix(int dim, int num_upper, int num_lower);
    void resize(int dim, int num_upper, int num_lower);

    int dim() const;
    int num_upper() const;
    int num_lower() const;

    // Entry (i, j) inside the band; an index outside the matrix or the band stops the program.
    double &operator()(int i, int j);
    double operator()(int i, int j) const;
    double &saved_diag(int i);
    double saved_diag(int i) const;

    // LU decomposition in place, without pivoting; a zero pivot stops the program.
    void lu_decompose();
    // The same decomposition, false in place of stopping at a zero pivot (the matrix is then
    // partly decomposed and of no further use): for systems built from outside values.
    bool lu_decompose_regular();
    QVector<double> l_solve(const QVector<double> &b) const;
    QVector<double> r_solve(const QVector<double> &b) const;
    QVector<double> lu_solve(const QVector<double> &b, bool is_lu_decomposed = false);

private:
    bool decomposeBands(bool stopAtZeroPivot);
    // Entry (i, j) without the checks, for the loops here that stay inside the band.
    double &bandEntry(int i, int j)
    {
        return j >= i ? upper_bands[j - i].data()[i] : lower_bands[i - j].data()[i];
    }
    double bandEntry(int i, int j) const
    {
        return j >= i ? upper_bands[j - i].constData()[i] : lower_bands[i - j].constData()[i];
    }

    QVector<QVector<double>> upper_bands;
    QVector<QVector<double>> lower_bands;
};
