/* Sparse symmetric kernels of the interior-point method: transposition, the
   normal-equation matrix S = P*A*D*A'*P' (pattern and values), a minimum
   degree ordering, the Cholesky factorization S = U'*U (pattern and values)
   and the two triangular solves. */

#ifndef OVIX_MAT_H
#define OVIX_MAT_H

#include "ovix/common.h"

OVX_BEGIN_DECLS

/* Arrays are 1-based; element 0 is allocated and never read.  A matrix with r
   rows is stored by rows: the elements of row i are at positions
   ptr[i] .. ptr[i+1]-1 of ind (column numbers) and val (values), ptr[1] = 1.
   A symmetric matrix is given by its strict upper triangle in that form (row
   i holds only columns j > i) and a separate diagonal.  A permutation P_per
   of order m has 2m entries: P_per[i] is the original row that becomes row
   i, P_per[m+j] the new position of original row j.  The symbolic routines
   fill the caller's ptr array and return a new index array of ptr[r+1]
   entries from lib_ucalloc, which the caller releases with lib_ufree. */

#define mat_transpose ovx_mat_transpose
#define mat_adat_symbolic ovx_mat_adat_symbolic
#define mat_adat_numeric ovx_mat_adat_numeric
#define mat_min_degree ovx_mat_min_degree
#define mat_chol_symbolic ovx_mat_chol_symbolic
#define mat_chol_numeric ovx_mat_chol_numeric
#define mat_u_solve ovx_mat_u_solve
#define mat_ut_solve ovx_mat_ut_solve

/* A' of the m x n matrix A into AT_ptr[1..n+1], AT_ind, AT_val, which must
   have room for every element; the values are copied only when both A_val
   and AT_val are given.  The rows of A' come out in increasing order. */
OVX_API void mat_transpose(int m, int n, const int A_ptr[], const int A_ind[], const double A_val[],
                           int AT_ptr[], int AT_ind[], double AT_val[]);
/* Pattern of the strict upper triangle of P*A*A'*P' (A is m x n). */
OVX_API int *mat_adat_symbolic(int m, int n, const int P_per[], const int A_ptr[],
                               const int A_ind[], int S_ptr[]);
/* Values of S = P*A*D*A'*P' on the pattern found by mat_adat_symbolic;
   D_diag[1..n] is the diagonal of D. */
OVX_API void mat_adat_numeric(int m, int n, const int P_per[], const int A_ptr[], const int A_ind[],
                              const double A_val[], const double D_diag[], const int S_ptr[],
                              const int S_ind[], double S_val[], double S_diag[]);
/* Minimum degree permutation P_per[1..2n] of the symmetric n x n pattern
   given by its strict upper triangle. */
OVX_API void mat_min_degree(int n, const int A_ptr[], const int A_ind[], int P_per[]);
/* Pattern of the Cholesky factor U of the symmetric matrix given by its
   strict upper triangle. */
OVX_API int *mat_chol_symbolic(int n, const int A_ptr[], const int A_ind[], int U_ptr[]);
/* Values of U with A = U'*U on the pattern found by mat_chol_symbolic.  A
   pivot that is not positive is replaced by the largest finite double, which
   makes the matching component of a solution practically zero; returns the
   number of pivots replaced. */
OVX_API int mat_chol_numeric(int n, const int A_ptr[], const int A_ind[], const double A_val[],
                             const double A_diag[], const int U_ptr[], const int U_ind[],
                             double U_val[], double U_diag[]);
/* Solve U*x = b and U'*x = b in place: x holds b on entry. */
OVX_API void mat_u_solve(int n, const int U_ptr[], const int U_ind[], const double U_val[],
                         const double U_diag[], double x[]);
OVX_API void mat_ut_solve(int n, const int U_ptr[], const int U_ind[], const double U_val[],
                          const double U_diag[], double x[]);

OVX_END_DECLS

#endif
