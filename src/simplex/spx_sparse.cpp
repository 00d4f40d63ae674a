// Patterns and scratch of a simplex iteration, and the row of the simplex
// table accumulated through the rows of A or through the columns of the
// non-basic variables, whichever visits less.

#include "simplex/index_bits.h"
#include "simplex/spx_internal.h"

namespace ovx::spx {

Sparse::Sparse(const SPX *spx) {
    int m = spx->m, n = spx->n, big = m > n ? m : n;
    int *ints[] = {rho.ind = alloc<int>(1 + m),   aq.ind = alloc<int>(1 + m),
                   ap.ind = alloc<int>(1 + n),    w.ind = alloc<int>(1 + m),
                   fixed.ind = alloc<int>(1 + n), free.ind = alloc<int>(1 + m),
                   cols = alloc<int>(1 + n)};
    for (int t = 0; t < 7; t++) blocks_[t] = ints[t];
    rho.nnz = aq.nnz = ap.nnz = w.nnz = fixed.nnz = free.nnz = 0;
    acc = alloc<double>(1 + n);
    prod = alloc<double>(1 + n);
    mark = alloc<unsigned char>(1 + big);
    bits = alloc<std::uint64_t>(1 + big / 64);
    for (int c = 0; c <= n; c++) acc[c] = 0.0;
    for (int k = 0; k <= big; k++) mark[k] = 0;
    for (int t = 0; t <= big / 64; t++) bits[t] = 0;
    blocks_[7] = nullptr;
    build_lists(spx);
}

Sparse::~Sparse() {
    for (int t = 0; t < 7; t++) lib_ufree(blocks_[t]);
    lib_ufree(acc);
    lib_ufree(prod);
    lib_ufree(mark);
    lib_ufree(bits);
}

namespace {

// Elements of the column of variable k in A (none for an auxiliary one).
int column_len(const SPX *spx, int k) {
    return k > spx->m ? spx->ac_ptr[k - spx->m + 1] - spx->ac_ptr[k - spx->m] : 0;
}

} // namespace

void Sparse::build_lists(const SPX *spx) {
    int m = spx->m, n = spx->n;
    fixed.nnz = free.nnz = 0;
    nonbasic_nnz = 0;
    for (int j = 1; j <= n; j++) {
        int k = spx->indx[m + j];
        if (spx->tagx[k] == LPX_NS) fixed.ind[++fixed.nnz] = j;
        nonbasic_nnz += column_len(spx, k);
    }
    for (int i = 1; i <= m; i++)
        if (spx->typx[spx->indx[i]] == LPX_FR) free.ind[++free.nnz] = i;
}

// A variable with status LPX_NS never enters and a free basic variable never
// leaves, so the lists only grow: by the leaving variable if it is fixed and
// by the entering one if it is free.  Their order does not matter.
void Sparse::note_basis_change(const SPX *spx) {
    int m = spx->m, p = spx->p, q = spx->q;
    int leaving = spx->indx[m + q], entering = spx->indx[p];
    if (spx->tagx[leaving] == LPX_NS) fixed.ind[++fixed.nnz] = q;
    if (spx->typx[entering] == LPX_FR) free.ind[++free.nnz] = p;
    nonbasic_nnz += column_len(spx, leaving) - column_len(spx, entering);
}

int row_products(const SPX *spx, const double x[], const Pattern &pat, Sparse &sp, bool listed) {
    const int n = spx->n;
    const int *ar_ptr = spx->ar_ptr, *ar_ind = spx->ar_ind;
    const double *ar_val = spx->ar_val;
    double *acc = sp.acc;
    int *cols = sp.cols;
    int count = 0;
    for (int t = 1; t <= pat.nnz; t++) {
        int i = pat.ind[t];
        double r = x[i];
        if (r == 0.0) continue;
        int ptr = ar_ptr[i], end = ar_ptr[i + 1];
        if (!listed) {
            for (; ptr < end; ptr++) acc[ar_ind[ptr]] += r * ar_val[ptr];
            continue;
        }
        for (; ptr < end; ptr++) {
            int c = ar_ind[ptr];
            // A column is listed when its sum leaves zero; one that cancels
            // to zero and leaves it again is listed twice, which the caller
            // tolerates.  Past n entries the list gives way to all columns.
            if (acc[c] == 0.0 && count < n) cols[++count] = c;
            acc[c] += r * ar_val[ptr];
        }
    }
    if (!listed || count == n) {
        for (int c = 1; c <= n; c++) cols[c] = c;
        count = n;
    }
    return count;
}

long long row_work(const SPX *spx, const double x[], const Pattern &pat) {
    long long work = 0;
    for (int t = 1; t <= pat.nnz; t++) {
        int i = pat.ind[t];
        if (x[i] != 0.0) work += spx->ar_ptr[i + 1] - spx->ar_ptr[i];
    }
    return work;
}

void eval_row(SPX *spx, const double rho[], const Pattern &rho_pat, double row[], Pattern &row_pat,
              Sparse &sp) {
    const int m = spx->m, n = spx->n;
    const int *tagx = spx->tagx, *posx = spx->posx;
    for (int t = 1; t <= row_pat.nnz; t++) row[row_pat.ind[t]] = 0.0;
    int nnz = 0;
    long long work = row_work(spx, rho, rho_pat);
    if (work > kRowwiseShare * static_cast<double>(sp.nonbasic_nnz + n)) {
        // Dense rho: a product with every non-basic column, in position order.
        const int *indx = spx->indx, *ac_ptr = spx->ac_ptr, *ac_ind = spx->ac_ind;
        const double *ac_val = spx->ac_val;
        for (int j = 1; j <= n; j++) {
            int k = indx[m + j];
            double v;
            if (k <= m) {
                v = rho[k] != 0.0 ? -rho[k] : 0.0;
            } else {
                v = 0.0;
                for (int ptr = ac_ptr[k - m], end = ac_ptr[k - m + 1]; ptr < end; ptr++)
                    v += rho[ac_ind[ptr]] * ac_val[ptr];
            }
            if (v != 0.0) {
                row[j] = v;
                row_pat.ind[++nnz] = j;
            }
        }
        row_pat.nnz = nnz;
        return;
    }
    if (work > n) {
        // Most columns get a sum: they are gathered in position order.
        row_products(spx, rho, rho_pat, sp, false);
        const int *indx = spx->indx;
        double *acc = sp.acc;
        for (int j = 1; j <= n; j++) {
            int k = indx[m + j];
            double v;
            if (k <= m) {
                v = rho[k] != 0.0 ? -rho[k] : 0.0;
            } else {
                v = acc[k - m];
                acc[k - m] = 0.0;
            }
            if (v != 0.0) {
                row[j] = v;
                row_pat.ind[++nnz] = j;
            }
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
    int count = row_products(spx, rho, rho_pat, sp, true);
    for (int t = 1; t <= count; t++) {
        int c = sp.cols[t], k = m + c;
        double v = sp.acc[c];
        sp.acc[c] = 0.0;
        if (v != 0.0 && tagx[k] != LPX_BS) {
            int j = posx[k] - m;
            row[j] = v;
            row_pat.ind[++nnz] = j;
        }
    }
    sort_indices(sp.bits, row_pat.ind, nnz);
    row_pat.nnz = nnz;
}

} // namespace ovx::spx
