// Patterns, copies by position and scratch of a simplex iteration, and the
// row of the simplex table accumulated through the rows of A.

#include "simplex/index_bits.h"
#include "simplex/spx_internal.h"

namespace ovx::spx {

template <typename T>
T *Sparse::take(int len) {
    T *a = alloc<T>(len);
    xassert(n_owned_ < static_cast<int>(sizeof owned_ / sizeof owned_[0]));
    owned_[n_owned_++] = a;
    return a;
}

Sparse::Sparse(const SPX *spx) {
    int m = spx->m, n = spx->n, big = m > n ? m : n;
    rho = {take<int>(1 + m), 0};
    aq = {take<int>(1 + m), 0};
    ap = {take<int>(1 + n), 0};
    w = {take<int>(1 + m), 0};
    fixed = {take<int>(1 + n), 0};
    // One spare place: an admission writes before it knows it will count.
    cand = {take<int>(2 + n), 0};
    listed = take<unsigned char>(1 + n);
    free = {take<int>(1 + m), 0};
    tag_n = take<int>(1 + n);
    type_b = take<int>(1 + m);
    lb_b = take<double>(1 + m);
    ub_b = take<double>(1 + m);
    acc = take<double>(1 + n);
    // The listing stops at a row's end once n/3 columns are listed.
    cols = take<int>(1 + 2 * n);
    mark = take<unsigned char>(1 + big);
    prod = take<double>(1 + n);
    bits = take<std::uint64_t>(1 + big / 64);
    // One spare place, as for cand.
    near = take<int>(2 + big);
    for (int c = 0; c <= n; c++) acc[c] = 0.0;
    for (int k = 0; k <= big; k++) mark[k] = 0;
    for (int t = 0; t <= big / 64; t++) bits[t] = 0;
    refresh(spx);
}

Sparse::~Sparse() {
    for (int t = 0; t < n_owned_; t++) lib_ufree(owned_[t]);
}

namespace {

// Elements of the column of variable k in A (none for an auxiliary one).
int column_len(const SPX *spx, int k) {
    return k > spx->m ? spx->ac_ptr[k - spx->m + 1] - spx->ac_ptr[k - spx->m] : 0;
}

} // namespace

void Sparse::refresh(const SPX *spx) {
    int m = spx->m, n = spx->n;
    fixed.nnz = free.nnz = 0;
    nonbasic_nnz = 0;
    for (int j = 1; j <= n; j++) {
        int k = spx->indx[m + j];
        tag_n[j] = spx->tagx[k];
        if (tag_n[j] == LPX_NS) fixed.ind[++fixed.nnz] = j;
        nonbasic_nnz += column_len(spx, k);
    }
    for (int i = 1; i <= m; i++) {
        int k = spx->indx[i];
        type_b[i] = spx->typx[k];
        lb_b[i] = spx->lb[k];
        ub_b[i] = spx->ub[k];
        if (type_b[i] == LPX_FR) free.ind[++free.nnz] = i;
    }
}

// A variable with status LPX_NS never enters and a free basic variable never
// leaves, so the lists only grow: by the leaving variable if it is fixed and
// by the entering one if it is free.  Their order does not matter.
void Sparse::note_basis_change(const SPX *spx) {
    int m = spx->m, p = spx->p, q = spx->q;
    int leaving = spx->indx[m + q];
    tag_n[q] = spx->tagx[leaving];
    if (p < 0) return;
    int entering = spx->indx[p];
    if (tag_n[q] == LPX_NS) fixed.ind[++fixed.nnz] = q;
    type_b[p] = spx->typx[entering];
    lb_b[p] = spx->lb[entering];
    ub_b[p] = spx->ub[entering];
    if (type_b[p] == LPX_FR) free.ind[++free.nnz] = p;
    nonbasic_nnz += column_len(spx, leaving) - column_len(spx, entering);
}

int row_products(const SPX *spx, const double x[], const Pattern &pat, Sparse &sp) {
    const int *ar_ptr = spx->ar_ptr, *ar_ind = spx->ar_ind;
    const double *ar_val = spx->ar_val;
    double *acc = sp.acc;
    int *cols = sp.cols;
    // Listing the columns pays while they are a minority.
    const int limit = spx->n / 3;
    int count = 0, t = 1;
    for (; t <= pat.nnz && count <= limit; t++) {
        int i = pat.ind[t];
        double r = x[i];
        if (r == 0.0) continue;
        for (int ptr = ar_ptr[i], end = ar_ptr[i + 1]; ptr < end; ptr++) {
            int c = ar_ind[ptr];
            // A column is listed when its sum leaves zero; one that cancels
            // to zero and leaves it again is listed twice, which the callers
            // tolerate.  No branch: whether a sum is zero is hard to guess.
            cols[count + 1] = c;
            count += acc[c] == 0.0;
            acc[c] += r * ar_val[ptr];
        }
    }
    if (t <= pat.nnz || count > limit) {
        for (; t <= pat.nnz; t++) {
            int i = pat.ind[t];
            double r = x[i];
            if (r == 0.0) continue;
            for (int ptr = ar_ptr[i], end = ar_ptr[i + 1]; ptr < end; ptr++)
                acc[ar_ind[ptr]] += r * ar_val[ptr];
        }
        return -1;
    }
    return count;
}

long long rows_estimate(const SPX *spx, const Pattern &pat) {
    return static_cast<long long>(pat.nnz) * (spx->ar_ptr[spx->m + 1] - 1) / spx->m;
}

void eval_row(SPX *spx, const double rho[], const Pattern &rho_pat, double row[], Pattern &row_pat,
              Sparse &sp) {
    const int m = spx->m, n = spx->n;
    const int *tagx = spx->tagx, *posx = spx->posx, *indx = spx->indx;
    double *acc = sp.acc;
    for (int t = 1; t <= row_pat.nnz; t++) row[row_pat.ind[t]] = 0.0;
    int nnz = 0;
    int count = row_products(spx, rho, rho_pat, sp);
    if (count < 0) {
        // Most columns have a sum: they are gathered in position order.
        // row is zero here, so every entry may be written; 0 - rho is the
        // negation that gives +0 for a zero.
        for (int j = 1; j <= n; j++) {
            int k = indx[m + j];
            double v;
            if (k <= m) {
                v = 0.0 - rho[k];
            } else {
                v = acc[k - m];
                acc[k - m] = 0.0;
            }
            row[j] = v;
            row_pat.ind[nnz + 1] = j;
            nnz += v != 0.0;
        }
        for (int i = 1; i <= m; i++)
            if (indx[i] > m) acc[indx[i] - m] = 0.0;
        row_pat.nnz = nnz;
        return;
    }
    for (int t = 1; t <= rho_pat.nnz; t++) {
        int i = rho_pat.ind[t];
        if (rho[i] != 0.0 && tagx[i] != LPX_BS) {
            int j = posx[i] - m;
            row[j] = -rho[i];
            row_pat.ind[++nnz] = j;
        }
    }
    for (int t = 1; t <= count; t++) {
        int c = sp.cols[t], k = m + c;
        double v = acc[c];
        acc[c] = 0.0;
        if (v != 0.0 && tagx[k] != LPX_BS) {
            int j = posx[k] - m;
            row[j] = v;
            row_pat.ind[++nnz] = j;
        }
    }
    sort_indices(sp.bits, row_pat.ind, nnz);
    row_pat.nnz = nnz;
}

bool one_pass_pays(const SPX *spx, const Sparse &sp) {
    // The weight products go through the columns of the pivot row when that
    // is cheaper; the last pivot row tells how many columns it may have.
    double columns = kRowwiseShare * static_cast<double>(sp.nonbasic_nnz) * sp.ap.nnz / spx->n;
    double weights = static_cast<double>(rows_estimate(spx, sp.w));
    double apart =
        static_cast<double>(rows_estimate(spx, sp.rho)) + (weights < columns ? weights : columns);
    return apart > kOnePassShare * static_cast<double>(sp.nonbasic_nnz);
}

namespace {

// The entries of ap and of the weight products for non-basic variable k:
// for a structural one the sums over its column in the order of the rows,
// as the sums through the rows and column_dot form them.
struct RowAndProduct {
    double v, u;
};

inline RowAndProduct aux_entry(const double rho[], const double w[], int k) {
    return {0.0 - rho[k], w[k]};
}

} // namespace

void eval_row_and_products(SPX *spx, Sparse &sp) {
    const int m = spx->m, n = spx->n;
    const int *indx = spx->indx, *ac_ptr = spx->ac_ptr, *ac_ind = spx->ac_ind;
    const double *ac_val = spx->ac_val, *rho = spx->rho, *w = spx->work;
    double *row = spx->ap, *prod = sp.prod;
    Pattern &row_pat = sp.ap;
    for (int t = 1; t <= row_pat.nnz; t++) row[row_pat.ind[t]] = 0.0;
    // Columns are taken two at a time: each sum depends on its previous
    // value, and two columns give the processor four sums to interleave.
    auto column = [&](int ptr, int end, double &v, double &u) {
        for (; ptr < end; ptr++) {
            int i = ac_ind[ptr];
            v += rho[i] * ac_val[ptr];
            u -= ac_val[ptr] * w[i];
        }
    };
    for (int j = 1; j <= n; j += 2) {
        int j2 = j + 1 <= n ? j + 1 : 0;
        int k1 = indx[m + j], k2 = j2 != 0 ? indx[m + j2] : 0;
        RowAndProduct e1{0.0, 0.0}, e2{0.0, 0.0};
        if (k1 > m && k2 > m) {
            int p1 = ac_ptr[k1 - m], end1 = ac_ptr[k1 - m + 1];
            int p2 = ac_ptr[k2 - m], end2 = ac_ptr[k2 - m + 1];
            for (; p1 < end1 && p2 < end2; p1++, p2++) {
                int i1 = ac_ind[p1], i2 = ac_ind[p2];
                double a1 = ac_val[p1], a2 = ac_val[p2];
                e1.v += rho[i1] * a1;
                e1.u -= a1 * w[i1];
                e2.v += rho[i2] * a2;
                e2.u -= a2 * w[i2];
            }
            column(p1, end1, e1.v, e1.u);
            column(p2, end2, e2.v, e2.u);
        } else {
            if (k1 <= m)
                e1 = aux_entry(rho, w, k1);
            else
                column(ac_ptr[k1 - m], ac_ptr[k1 - m + 1], e1.v, e1.u);
            if (k2 != 0) {
                if (k2 <= m)
                    e2 = aux_entry(rho, w, k2);
                else
                    column(ac_ptr[k2 - m], ac_ptr[k2 - m + 1], e2.v, e2.u);
            }
        }
        row[j] = e1.v;
        prod[j] = e1.u;
        if (j2 != 0) {
            row[j2] = e2.v;
            prod[j2] = e2.u;
        }
    }
    int nnz = 0;
    for (int j = 1; j <= n; j++) {
        row_pat.ind[nnz + 1] = j;
        nnz += row[j] != 0.0;
    }
    row_pat.nnz = nnz;
}

} // namespace ovx::spx
