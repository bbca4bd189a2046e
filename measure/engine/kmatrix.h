#pragma once

#include <cstdint>
#include <vector>

// Dense real matrices held as a vector of rows of doubles (row-major; the column count is the
// length of row 0) and the free functions that work on them: printing, creation, transpose,
// product, determinant, rank, inverse, pseudo-inverses and the least-squares left division.
// The functions keep no state, never change their arguments and return new matrices. Misuse
// (sizes that do not fit, a singular matrix for `inv`) is reported on the standard output and
// answered with the empty matrix (no rows) or 0. An empty argument where a matrix of at least
// one row is expected gives the empty matrix (0 for `det` and `rank`) without a message. Any
// thread.
using RealMatrix = std::vector<std::vector<double>>;

// Prints `matrix` on the standard output, numbers as printf's %g. With a name and `oneLine`:
// "name = [a,  b; c,  d; ];"; with a name alone a header line "name : r x c Real Matrix:", one
// line per row ("    row[1]: a,  b;") and an empty line; without a name the row lines and
// the empty line.
void showMatrix(const RealMatrix &matrix, const char *name, bool oneLine);

// The determinant of a square matrix from its LU factors over the pre-ordered rows; 0 when a
// pivot is exactly 0 or the matrix is not square (with a message).
double det(const RealMatrix &a);

// A `rows` x `columns` matrix with every element `value`.
RealMatrix initRealMatrix(std::uint64_t rows, std::uint64_t columns, double value);

// The transpose; a matrix with rows but no columns gives the empty matrix.
RealMatrix transpose(const RealMatrix &a);

// a·b, or the empty matrix (with a message) when b has not as many rows as a has columns.
RealMatrix matMul(const RealMatrix &a, const RealMatrix &b);

// The number of independent columns found by the full-rank Cholesky factorisation of the Gram
// matrix; pivots up to `tol` times the smallest positive diagonal element count as zero.
std::int64_t rank(const RealMatrix &a, double tol);

// The inverse of a square matrix, the rows pre-ordered first when `pivot` is set; the empty
// matrix (with a message) when it is not square or a pivot is exactly 0.
RealMatrix inv(const RealMatrix &a, bool pivot);

// The left pseudo-inverse inv(aᵀ·a)·aᵀ; empty when aᵀ·a is singular.
RealMatrix pinv(const RealMatrix &a);

// The Moore-Penrose pseudo-inverse through the full-rank Cholesky factorisation (tolerance as
// for `rank`); the transpose when no pivot is accepted.
RealMatrix pinv2(const RealMatrix &g, double tol);

// The minimum-norm least-squares solution x of a·x = b; the empty matrix (with a message) when
// a and b differ in their row counts.
RealMatrix leftDiv(const RealMatrix &a, const RealMatrix &b);
