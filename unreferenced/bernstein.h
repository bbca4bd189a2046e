#pragma once

#include <string>

// Bernstein polynomials over [0, 1]: basis values, the basis matrices in the power basis, the
// changes of basis between the Bernstein, power and shifted Legendre bases, with the small
// matrix and vector routines they use, a seeded uniform random generator, a matrix printer and
// a time stamp. Matrices are flat arrays in column order (entry (i, j) of an m-row matrix is
// element i + j*m). Every returned array is new, owned by the caller and released with delete[];
// arguments are never changed unless said. A negative size makes the allocation throw.

double *bernstein_poly_01(int n, double x);
double *bernstein_poly_01_matrix(int m, int n, const double x[]);
// The next row of a table of reference values: start with n_data 0 and stop when it comes back
// as 0.
void bernstein_poly_01_values(int &n_data, int &n, int &k, double &x, double &b);
double *bernstein_matrix(int n);
double *bernstein_matrix_inverse(int n);
double bernstein_matrix_determinant(int n);
double *bernstein_vandermonde(int n);
double *bernstein_to_power(int n);
double *power_to_bernstein(int n);
double *bernstein_to_legendre(int n);
double *legendre_to_bernstein(int n);

double *r8mat_zeros_new(int m, int n);
double *r8mat_mm_new(int n1, int n2, int n3, const double a[], const double b[]);
double *r8mat_mv_new(int m, int n, const double a[], const double x[]);
double r8mat_is_identity(int n, const double a[]);
double r8mat_norm_fro(int m, int n, const double a[]);
// Rows ilo..ihi and columns jlo..jhi (counted from 1) to standard output in strips of 5 columns.
void r8mat_print_some(int m, int n, const double a[], int ilo, int jlo, int ihi, int jhi,
                      const std::string &title);
double r8vec_dot_product(int n, const double a[], const double b[]);
double r8vec_sum(int n, const double a[]);
double *r8vec_linspace_new(int n, double a, double b);
double r8_choose(int n, int k);
double r8_mop(int i);
int i4_max(int i1, int i2);
int i4_min(int i1, int i2);
// Park and Miller's minimal standard generator; seed 0 ends the program with status 1.
double r8_uniform_01(int &seed);
void timestamp();
