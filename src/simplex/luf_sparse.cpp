// Solves with the factors of an LU factorization that visit only the steps a
// sparse right-hand side reaches.

#include "env/lib_internal.h"
#include "simplex/index_bits.h"
#include "simplex/luf_internal.h"

namespace ovx {

int luf_f_solve_sparse(LUF *luf, const int pp_row[], const int pp_col[], int tr, double x[],
                       int ind[], int nnz) {
    const int *sv_ndx = luf->sv_ndx;
    const double *sv_val = luf->sv_val;
    IndexBits steps(luf_private(luf)->bits);
    for (int t = 1; t <= nnz; t++) steps.add(pp_col[ind[t]]);
    nnz = 0;
    if (!tr) {
        for (int k; (k = steps.take_lowest()) != 0;) {
            int j = pp_row[k];
            ind[++nnz] = j;
            double xj = x[j];
            if (xj == 0.0) continue;
            for (int ptr = luf->fc_ptr[j], end = ptr + luf->fc_len[j]; ptr < end; ptr++) {
                int i = sv_ndx[ptr];
                x[i] -= sv_val[ptr] * xj;
                steps.add(pp_col[i]);
            }
        }
    } else {
        for (int k; (k = steps.take_highest()) != 0;) {
            int i = pp_row[k];
            ind[++nnz] = i;
            double xi = x[i];
            if (xi == 0.0) continue;
            for (int ptr = luf->fr_ptr[i], end = ptr + luf->fr_len[i]; ptr < end; ptr++) {
                int j = sv_ndx[ptr];
                x[j] -= sv_val[ptr] * xi;
                steps.add(pp_col[j]);
            }
        }
    }
    return nnz;
}

int luf_v_solve_sparse(LUF *luf, int tr, double x[], int ind[], int nnz) {
    const int *pp_row = luf->pp_row, *pp_col = luf->pp_col;
    const int *qq_row = luf->qq_row, *qq_col = luf->qq_col, *sv_ndx = luf->sv_ndx;
    const double *sv_val = luf->sv_val, *vr_piv = luf->vr_piv;
    // b takes the right-hand side out of x, which receives the solution in
    // the other numbering (columns for rows and back).
    double *b = luf_private(luf)->vec;
    IndexBits steps(luf_private(luf)->bits);
    for (int t = 1; t <= nnz; t++) {
        int r = ind[t];
        b[r] = x[r];
        x[r] = 0.0;
        steps.add(tr ? qq_row[r] : pp_col[r]);
    }
    nnz = 0;
    if (!tr) {
        for (int k; (k = steps.take_highest()) != 0;) {
            int i = pp_row[k];
            double bi = b[i];
            b[i] = 0.0;
            if (bi == 0.0) continue;
            int j = qq_col[k];
            double xj = x[j] = bi / vr_piv[i];
            ind[++nnz] = j;
            for (int ptr = luf->vc_ptr[j], end = ptr + luf->vc_len[j]; ptr < end; ptr++) {
                int i1 = sv_ndx[ptr];
                b[i1] -= sv_val[ptr] * xj;
                steps.add(pp_col[i1]);
            }
        }
    } else {
        for (int k; (k = steps.take_lowest()) != 0;) {
            int j = qq_col[k];
            double bj = b[j];
            b[j] = 0.0;
            if (bj == 0.0) continue;
            int i = pp_row[k];
            double xi = x[i] = bj / vr_piv[i];
            ind[++nnz] = i;
            for (int ptr = luf->vr_ptr[i], end = ptr + luf->vr_len[i]; ptr < end; ptr++) {
                int j1 = sv_ndx[ptr];
                b[j1] -= sv_val[ptr] * xi;
                steps.add(qq_row[j1]);
            }
        }
    }
    return nnz;
}

void luf_sort_indices(LUF *luf, int ind[], int nnz) {
    sort_indices(luf_private(luf)->bits, ind, nnz);
}

} // namespace ovx
