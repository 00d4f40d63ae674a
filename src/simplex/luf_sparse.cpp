// Solves with the factors of an LU factorization that visit only the steps a
// sparse right-hand side reaches.

#include "env/lib_internal.h"
#include "simplex/index_bits.h"
#include "simplex/luf_internal.h"

namespace ovx {

// Solves with the triangular factors F and V of a sparse matrix. The two sparse solves share one
// scheme: the positions of the right-hand side become step numbers in a bit set, steps are taken
// from one end of it, and each update adds the steps it reaches further on, so the set works as an
// ordered queue and is empty at the end. The listed F solve instead walks lists built by
// luf_list_f, which must have run since F last changed. All of them share scratch in LufPrivate,
// so calls on one LUF cannot overlap.
int luf_f_solve_sparse(LUF *luf, const int pp_row[], const int pp_col[], int tr, double x[],
                       int ind[], int nnz) {
    const int *sv_ndx = luf->sv_ndx;
    const int *fc_ptr = luf->fc_ptr, *fc_len = luf->fc_len, *fr_ptr = luf->fr_ptr,
              *fr_len = luf->fr_len;
    const double *sv_val = luf->sv_val;
    IndexBits steps(luf_private(luf)->bits);
    for (int t = 1; t <= nnz; t++) steps.add(pp_col[ind[t]]);
    // The input list is fully held in the bit set by now, so ind can be refilled as output; it
    // needs room for as many as n entries.
    nnz = 0;
    if (!tr) {
        for (int k; (k = steps.take_lowest()) != 0;) {
            int j = pp_row[k];
            ind[++nnz] = j;
            double xj = x[j];
            // The position stays listed even when its value is zero, which is why the list says
            // where the result may be non-zero.
            if (xj == 0.0) continue;
            for (int ptr = fc_ptr[j], end = ptr + fc_len[j]; ptr < end; ptr++) {
                int i = sv_ndx[ptr];
                x[i] -= sv_val[ptr] * xj;
                steps.add(pp_col[i]);
            }
        }
    } else {
        // With F' the dependencies run the other way, so the steps go from last to first.
        for (int k; (k = steps.take_highest()) != 0;) {
            int i = pp_row[k];
            ind[++nnz] = i;
            double xi = x[i];
            if (xi == 0.0) continue;
            for (int ptr = fr_ptr[i], end = ptr + fr_len[i]; ptr < end; ptr++) {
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
    const int *vc_ptr = luf->vc_ptr, *vc_len = luf->vc_len;
    const int *vr_ptr = luf->vr_ptr, *vr_len = luf->vr_len;
    const double *sv_val = luf->sv_val, *vr_piv = luf->vr_piv;
    // b takes the right-hand side out of x, which receives the solution in
    // the other numbering (columns for rows and back).
    double *b = luf_private(luf)->vec;
    IndexBits steps(luf_private(luf)->bits);
    for (int t = 1; t <= nnz; t++) {
        int r = ind[t];
        // Rows and columns number the same array x, so the input must leave it before any solution
        // value is written; otherwise a result could overwrite an unread entry.
        b[r] = x[r];
        x[r] = 0.0;
        steps.add(tr ? qq_row[r] : pp_col[r]);
    }
    nnz = 0;
    if (!tr) {
        for (int k; (k = steps.take_highest()) != 0;) {
            int i = pp_row[k];
            double bi = b[i];
            // Cleared before the zero test, so that vec is all zero again on every path.
            b[i] = 0.0;
            if (bi == 0.0) continue;
            int j = qq_col[k];
            // The pivot is kept apart from the column's elements. With bi = 6 and pivot 2, xj is
            // 3; an element 4 in another row then lowers that row's b from 10 to -2.
            double xj = x[j] = bi / vr_piv[i];
            ind[++nnz] = j;
            for (int ptr = vc_ptr[j], end = ptr + vc_len[j]; ptr < end; ptr++) {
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
            // A value that cancelled to zero is left out of ind, unlike in the F solve; x[i] is
            // already zero.
            if (bj == 0.0) continue;
            int i = pp_row[k];
            double xi = x[i] = bj / vr_piv[i];
            ind[++nnz] = i;
            for (int ptr = vr_ptr[i], end = ptr + vr_len[i]; ptr < end; ptr++) {
                int j1 = sv_ndx[ptr];
                b[j1] -= sv_val[ptr] * xi;
                steps.add(qq_row[j1]);
            }
        }
    }
    return nnz;
}

void luf_list_f(LUF *luf) {
    LufPrivate *lp = luf_private(luf);
    const int n = luf->n;
    lp->nf_cols = lp->nf_rows = 0;
    for (int k = 1; k <= n; k++)
        if (luf->fc_len[luf->pp_row[k]] != 0) lp->f_cols[++lp->nf_cols] = luf->pp_row[k];
    for (int k = n; k >= 1; k--)
        if (luf->fr_len[luf->pp_row[k]] != 0) lp->f_rows[++lp->nf_rows] = luf->pp_row[k];
}

void luf_f_solve_listed(LUF *luf, int tr, double x[]) {
    const LufPrivate *lp = luf_private(luf);
    const int *sv_ndx = luf->sv_ndx;
    const double *sv_val = luf->sv_val;
    const int *list = tr ? lp->f_rows : lp->f_cols;
    const int *ptrs = tr ? luf->fr_ptr : luf->fc_ptr, *lens = tr ? luf->fr_len : luf->fc_len;
    for (int t = 1, len = tr ? lp->nf_rows : lp->nf_cols; t <= len; t++) {
        int j = list[t];
        double xj = x[j];
        if (xj == 0.0) continue;
        for (int ptr = ptrs[j], end = ptr + lens[j]; ptr < end; ptr++)
            x[sv_ndx[ptr]] -= sv_val[ptr] * xj;
    }
}

// Borrows the bit set of the sparse solves, so it must not be called while one is under way.
void luf_sort_indices(LUF *luf, int ind[], int nnz) {
    sort_indices(luf_private(luf)->bits, ind, nnz);
}

} // namespace ovx
