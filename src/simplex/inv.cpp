// Basis factorization B = F*H*V with Forrest-Tomlin updates.

#include <algorithm>
#include <climits>
#include <cmath>

#include "env/lib_internal.h"
#include "simplex/index_bits.h"
#include "simplex/inv_internal.h"
#include "simplex/luf_internal.h"

namespace {

void invalidate(INV *inv) {
    inv->valid = inv->luf->valid = 0;
}

// Columns where the row being eliminated may have non-zeros, kept in cc_ndx
// (free once the spike is in V) and marked in flag.
class Touched {
  public:
    explicit Touched(INV *inv) : list_(inv->cc_ndx), flag_(inv->luf->flag) {}
    void add(int c) {
        if (!flag_[c]) {
            flag_[c] = 1;
            list_[++count_] = c;
        }
    }
    void clear_marks() {
        for (int t = 1; t <= count_; t++) flag_[list_[t]] = 0;
    }
    int count() const { return count_; }
    int *list() const { return list_; }

  private:
    int *list_;
    int *flag_;
    int count_ = 0;
};

// A stage whose vector has at most this fraction of non-zeros takes the
// sparse form, which costs more per element it reaches than the dense one.
// The solves of the simplex method keep apart the kinds of vectors whose
// densities differ, so their estimates can be trusted further than those of
// solves of unknown kind.
constexpr double kSparseDensity = 0.10;
constexpr double kSparseDensityOther = 0.05;

// After this many dense first stages one goes sparse again, to renew the
// estimate that the dense ones cannot.
constexpr int kDenseRuns = 16;

// Whether a stage of a solve of this kind with nnz entries in its vector
// goes sparse.
bool sparse_stage(INV *inv, int dir, ovx::SolveKind kind, int stage, int nnz) {
    ovx::InvPrivate *ip = ovx::inv_private(inv);
    double limit = (kind == ovx::kSolveOther ? kSparseDensityOther : kSparseDensity) * inv->m;
    if (nnz > limit) return false;
    if (ip->density[dir][kind][stage] * inv->m <= limit) return true;
    if (stage == 1) return false;
    if (++ip->dense_runs[dir][kind] < kDenseRuns) return false;
    ip->dense_runs[dir][kind] = 0;
    return true;
}

void note_density(INV *inv, int dir, ovx::SolveKind kind, int stage, int nnz) {
    double &d = ovx::inv_private(inv)->density[dir][kind][stage];
    d = 0.5 * d + 0.5 * static_cast<double>(nnz) / inv->m;
}

// H*x = b or H'*x = b in place.  With a pattern ind[1..nnz] of x, the
// positions that become non-zero join it; the new count is returned.
template <bool kPattern>
int h_solve(INV *inv, int tr, double x[], int ind[], int nnz) {
    const int *sv_ndx = inv->luf->sv_ndx;
    const double *sv_val = inv->luf->sv_val;
    const int nfs = inv->hh_nfs;
    if (nfs == 0) return nnz;
    int *mark = ovx::luf_private(inv->luf)->mark;
    auto join = [&](int i) {
        if (kPattern && !mark[i]) {
            mark[i] = 1;
            ind[++nnz] = i;
        }
    };
    if (kPattern)
        for (int t = 1; t <= nnz; t++) mark[ind[t]] = 1;
    if (!tr) {
        for (int k = 1; k <= nfs; k++) {
            int i = inv->hh_ndx[k];
            double s = x[i];
            for (int ptr = inv->hh_ptr[k], end = ptr + inv->hh_len[k]; ptr < end; ptr++)
                s -= sv_val[ptr] * x[sv_ndx[ptr]];
            x[i] = s;
            if (s != 0.0) join(i);
        }
    } else {
        for (int k = nfs; k >= 1; k--) {
            double s = x[inv->hh_ndx[k]];
            if (s == 0.0) continue;
            for (int ptr = inv->hh_ptr[k], end = ptr + inv->hh_len[k]; ptr < end; ptr++) {
                x[sv_ndx[ptr]] -= sv_val[ptr] * s;
                join(sv_ndx[ptr]);
            }
        }
    }
    if (kPattern)
        for (int t = 1; t <= nnz; t++) mark[ind[t]] = 0;
    return nnz;
}

// The spike: the entries of x listed in ind[1..nnz] that are non-zero and
// not below the drop tolerance, in increasing order of their rows.
void save_spike(INV *inv, const double x[], const int ind[], int nnz) {
    const double eps_tol = inv->luf->eps_tol;
    int len = 0;
    for (int t = 1; t <= nnz; t++) {
        int i = ind[t];
        if (x[i] != 0.0 && std::fabs(x[i]) >= eps_tol) inv->cc_ndx[++len] = i;
    }
    ovx::luf_sort_indices(inv->luf, inv->cc_ndx, len);
    for (int t = 1; t <= len; t++) inv->cc_val[t] = x[inv->cc_ndx[t]];
    inv->cc_len = len;
}

// The same from a dense x, in one pass without branches on the values.
void save_spike_dense(INV *inv, const double x[]) {
    const double eps_tol = inv->luf->eps_tol;
    int len = 0;
    for (int i = 1; i <= inv->m; i++) {
        double v = x[i];
        inv->cc_ndx[len + 1] = i;
        inv->cc_val[len + 1] = v;
        len += (v != 0.0) & (std::fabs(v) >= eps_tol);
    }
    inv->cc_len = len;
}

} // namespace

extern "C" {

int inv_decomp(INV *inv, void *info, int (*col)(void *info, int j, int rn[], double aa[])) {
    LUF *luf = inv->luf;
    int ret = luf_decomp(luf, info, col, nullptr);
    if (ret != 0) {
        inv->valid = 0;
        return ret;
    }
    inv->valid = 1;
    inv->hh_nfs = 0;
    for (int i = 1; i <= inv->m; i++) {
        inv->p0_row[i] = luf->pp_row[i];
        inv->p0_col[i] = luf->pp_col[i];
    }
    inv->cc_len = -1;
    inv->nnz_h = 0;
    ovx::inv_private(inv)->updates = 0;
    return 0;
}

void inv_h_solve(INV *inv, int tr, double x[]) {
    if (!inv->valid) lib_fault("inv_h_solve: the factorization is not valid");
    h_solve<false>(inv, tr, x, nullptr, 0);
}

void inv_ftran(INV *inv, double x[], int save) {
    if (!inv->valid) lib_fault("inv_ftran: the factorization is not valid");
    int *ind = ovx::inv_private(inv)->ind;
    ovx::inv_ftran_sparse(inv, x, ind, ovx::nonzero_positions(x, inv->m, ind), save,
                          ovx::kSolveOther, false);
}

void inv_btran(INV *inv, double x[]) {
    if (!inv->valid) lib_fault("inv_btran: the factorization is not valid");
    int *ind = ovx::inv_private(inv)->ind;
    ovx::inv_btran_sparse(inv, x, ind, ovx::nonzero_positions(x, inv->m, ind), ovx::kSolveOther,
                          false);
}

int inv_update(INV *inv, int j) {
    if (!inv->valid) lib_fault("inv_update: the factorization is not valid");
    if (inv->cc_len < 0) lib_fault("inv_update: new column has not been prepared");
    if (!(1 <= j && j <= inv->m)) lib_fault("inv_update: j = %d; invalid column number", j);
    LUF *luf = inv->luf;
    const int m = inv->m;
    int *sv_ndx = luf->sv_ndx;
    double *sv_val = luf->sv_val;
    int *vr_ptr = luf->vr_ptr, *vr_len = luf->vr_len, *vr_cap = luf->vr_cap;
    int *vc_ptr = luf->vc_ptr, *vc_len = luf->vc_len, *vc_cap = luf->vc_cap;
    int *pp_row = luf->pp_row, *pp_col = luf->pp_col;
    int *qq_row = luf->qq_row, *qq_col = luf->qq_col;
    double *work = luf->work;
    const double eps_tol = luf->eps_tol;

    if (inv->hh_nfs == inv->max_upd) {
        invalidate(inv);
        return 3;
    }

    // Take the old column j out of V.
    for (int ptr = vc_ptr[j], end = ptr + vc_len[j]; ptr < end; ptr++) {
        int i = sv_ndx[ptr];
        int i_ptr = vr_ptr[i], i_end = i_ptr + vr_len[i] - 1;
        while (i_ptr <= i_end && sv_ndx[i_ptr] != j) i_ptr++;
        xassert(i_ptr <= i_end);
        sv_ndx[i_ptr] = sv_ndx[i_end];
        sv_val[i_ptr] = sv_val[i_end];
        vr_len[i]--;
    }
    luf->nnz_v -= vc_len[j];
    vc_len[j] = 0;

    // Put the spike in its place; k2 is the step of its lowest row.
    const int cc_len = inv->cc_len;
    int k2 = 0;
    for (int t = 1; t <= cc_len; t++) {
        int i = inv->cc_ndx[t];
        if (vr_cap[i] < vr_len[i] + 1) {
            if (luf_enlarge_row(luf, i, vr_len[i] + 10)) goto no_room;
        }
        int at = vr_ptr[i] + vr_len[i]++;
        sv_ndx[at] = j;
        sv_val[at] = inv->cc_val[t];
        if (k2 < pp_col[i]) k2 = pp_col[i];
    }
    if (vc_cap[j] < cc_len) {
        if (luf_enlarge_col(luf, j, cc_len)) goto no_room;
    }
    for (int t = 1; t <= cc_len; t++) {
        sv_ndx[vc_ptr[j] + t - 1] = inv->cc_ndx[t];
        sv_val[vc_ptr[j] + t - 1] = inv->cc_val[t];
    }
    vc_len[j] = cc_len;
    luf->nnz_v += cc_len;

    {
        const int k1 = qq_row[j];
        if (k2 < k1) {
            invalidate(inv);
            return 1;
        }

        // Row i and column j move to step k2; the steps in between move up.
        const int i = pp_row[k1];
        for (int k = k1; k < k2; k++) {
            pp_row[k] = pp_row[k + 1];
            pp_col[pp_row[k]] = k;
            qq_col[k] = qq_col[k + 1];
            qq_row[qq_col[k]] = k;
        }
        pp_row[k2] = i;
        pp_col[i] = k2;
        qq_col[k2] = j;
        qq_row[j] = k2;

        // Row i now reaches below the diagonal: take it out of V into work.
        for (int k = 1; k <= m; k++) work[k] = 0.0;
        Touched touched(inv);
        for (int ptr = vr_ptr[i], end = ptr + vr_len[i]; ptr < end; ptr++) {
            int c = sv_ndx[ptr];
            work[c] = sv_val[ptr];
            touched.add(c);
            ovx::luf_remove_from_col(luf, c, i);
        }
        luf->nnz_v -= vr_len[i];
        vr_len[i] = 0;

        // Eliminate its elements in steps k1 .. k2-1 by the rows pivotal
        // there; the multipliers form the new row-like factor.
        inv->hh_nfs++;
        inv->hh_ndx[inv->hh_nfs] = i;
        if (luf->sv_end - luf->sv_beg < k2 - k1) {
            luf_defrag_sva(luf);
            if (luf->sv_end - luf->sv_beg < k2 - k1) {
                touched.clear_marks();
                goto no_room;
            }
        }
        int hh_len = 0;
        for (int k = k1; k < k2; k++) {
            int c = qq_col[k];
            if (work[c] == 0.0) continue;
            int r = pp_row[k];
            double s = work[c] / luf->vr_piv[r];
            for (int ptr = vr_ptr[r], end = ptr + vr_len[r]; ptr < end; ptr++) {
                int c1 = sv_ndx[ptr];
                touched.add(c1);
                work[c1] -= s * sv_val[ptr];
            }
            luf->sv_end--;
            sv_ndx[luf->sv_end] = r;
            sv_val[luf->sv_end] = s;
            hh_len++;
        }
        if (hh_len == 0) {
            inv->hh_nfs--;
        } else {
            inv->hh_ptr[inv->hh_nfs] = luf->sv_end;
            inv->hh_len[inv->hh_nfs] = hh_len;
            inv->nnz_h += hh_len;
        }

        double piv = work[qq_col[k2]];

        // What is left of row i beyond step k2 is its new part of V, in the
        // order of the steps.
        touched.clear_marks();
        int *cand = touched.list();
        int ncand = 0;
        for (int t = 1; t <= touched.count(); t++)
            if (qq_row[cand[t]] > k2) cand[++ncand] = cand[t];
        std::sort(cand + 1, cand + 1 + ncand,
                  [qq_row](int a, int b) { return qq_row[a] < qq_row[b]; });
        int len = 0;
        for (int t = 1; t <= ncand; t++) {
            int c = cand[t];
            double v = work[c];
            // An exact zero is no element, whatever eps_tol is.
            if (v == 0.0 || std::fabs(v) < eps_tol) continue;
            if (vc_cap[c] < vc_len[c] + 1) {
                if (luf_enlarge_col(luf, c, vc_len[c] + 10)) goto no_room;
            }
            int at = vc_ptr[c] + vc_len[c]++;
            sv_ndx[at] = i;
            sv_val[at] = v;
            len++;
            inv->cc_ndx[len] = c;
            inv->cc_val[len] = v;
        }
        if (vr_cap[i] < len) {
            if (luf_enlarge_row(luf, i, len)) goto no_room;
        }
        double big = 0.0;
        for (int t = 1; t <= len; t++) {
            sv_ndx[vr_ptr[i] + t - 1] = inv->cc_ndx[t];
            sv_val[vr_ptr[i] + t - 1] = inv->cc_val[t];
            big = std::max(big, std::fabs(inv->cc_val[t]));
        }
        vr_len[i] = len;
        luf->nnz_v += len;
        luf->vr_piv[i] = piv;

        for (int ptr = vc_ptr[j], end = ptr + vc_len[j]; ptr < end; ptr++)
            big = std::max(big, std::fabs(sv_val[ptr]));
        if (std::fabs(piv) < inv->upd_tol * big) {
            invalidate(inv);
            return 2;
        }
    }
    inv->cc_len = -1;
    ovx::inv_private(inv)->updates++;
    return 0;

no_room:
    invalidate(inv);
    luf->new_sva = ovx::twice_sva(luf->sv_size);
    return 4;
}

} // extern "C"

namespace ovx {

int inv_ftran_sparse(INV *inv, double x[], int ind[], int nnz, int save, SolveKind kind,
                     bool pattern) {
    if (!inv->valid) lib_fault("inv_ftran: the factorization is not valid");
    LUF *luf = inv->luf;
    // nnz < 0: the pattern of x is not known.
    if (sparse_stage(inv, 0, kind, 0, nnz)) {
        nnz = luf_f_solve_sparse(luf, inv->p0_row, inv->p0_col, 0, x, ind, nnz);
        nnz = h_solve<true>(inv, 0, x, ind, nnz);
        note_density(inv, 0, kind, 0, nnz);
    } else {
        luf_f_solve_listed(luf, 0, x);
        inv_h_solve(inv, 0, x);
        nnz = -1;
    }
    if (save) {
        if (nnz >= 0)
            save_spike(inv, x, ind, nnz);
        else
            save_spike_dense(inv, x);
    }
    if (nnz >= 0 && sparse_stage(inv, 0, kind, 1, nnz)) {
        nnz = luf_v_solve_sparse(luf, 0, x, ind, nnz);
        luf_sort_indices(luf, ind, nnz);
    } else {
        luf_v_solve(luf, 0, x);
        if (!pattern) return -1;
        nnz = ovx::nonzero_positions(x, inv->m, ind);
    }
    note_density(inv, 0, kind, 1, nnz);
    return nnz;
}

int inv_btran_sparse(INV *inv, double x[], int ind[], int nnz, SolveKind kind, bool pattern) {
    if (!inv->valid) lib_fault("inv_btran: the factorization is not valid");
    LUF *luf = inv->luf;
    if (sparse_stage(inv, 1, kind, 0, nnz)) {
        nnz = luf_v_solve_sparse(luf, 1, x, ind, nnz);
        nnz = h_solve<true>(inv, 1, x, ind, nnz);
        note_density(inv, 1, kind, 0, nnz);
    } else {
        luf_v_solve(luf, 1, x);
        inv_h_solve(inv, 1, x);
        nnz = -1;
    }
    if (nnz >= 0 && sparse_stage(inv, 1, kind, 1, nnz)) {
        nnz = luf_f_solve_sparse(luf, inv->p0_row, inv->p0_col, 1, x, ind, nnz);
        luf_sort_indices(luf, ind, nnz);
    } else {
        luf_f_solve_listed(luf, 1, x);
        if (!pattern) return -1;
        nnz = ovx::nonzero_positions(x, inv->m, ind);
    }
    note_density(inv, 1, kind, 1, nnz);
    return nnz;
}

} // namespace ovx

extern "C" {

INV *inv_create(int m, int max_upd) {
    // An order whose default area cannot be indexed by int is as invalid as
    // a non-positive one.
    if (m < 1 || m > (INT_MAX - 50) / 5) lib_fault("inv_create: m = %d; invalid parameter", m);
    // max_upd + 1 elements must be countable.
    if (max_upd < 0 || max_upd == INT_MAX)
        lib_fault("inv_create: max_upd = %d; invalid parameter", max_upd);
    ovx::InvPrivate *ip = ovx::alloc<ovx::InvPrivate>(1);
    for (auto &dir : ip->density)
        for (auto &kind : dir)
            for (double &d : kind) d = 0.0;
    for (auto &dir : ip->dense_runs)
        for (int &r : dir) r = 0;
    ip->updates = 0;
    ip->ind = ovx::alloc<int>(1 + m);
    INV *inv = &ip->inv;
    inv->m = m;
    inv->valid = 1;
    inv->luf = luf_create(m, 0);
    inv->max_upd = max_upd;
    inv->hh_nfs = 0;
    inv->hh_ndx = ovx::alloc<int>(1 + max_upd);
    inv->hh_ptr = ovx::alloc<int>(1 + max_upd);
    inv->hh_len = ovx::alloc<int>(1 + max_upd);
    inv->p0_row = ovx::alloc<int>(1 + m);
    inv->p0_col = ovx::alloc<int>(1 + m);
    for (int i = 1; i <= m; i++) inv->p0_row[i] = inv->p0_col[i] = i;
    inv->cc_len = -1;
    inv->cc_ndx = ovx::alloc<int>(1 + m);
    inv->cc_val = ovx::alloc<double>(1 + m);
    inv->upd_tol = 1e-6;
    inv->nnz_h = 0;
    return inv;
}

void inv_delete(INV *inv) {
    luf_delete(inv->luf);
    lib_ufree(inv->hh_ndx);
    lib_ufree(inv->hh_ptr);
    lib_ufree(inv->hh_len);
    lib_ufree(inv->p0_row);
    lib_ufree(inv->p0_col);
    lib_ufree(inv->cc_ndx);
    lib_ufree(inv->cc_val);
    lib_ufree(ovx::inv_private(inv)->ind);
    lib_ufree(ovx::inv_private(inv));
}

} // extern "C"
