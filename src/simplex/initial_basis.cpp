// Starting bases of a problem object: the standard basis of all auxiliary
// variables, and an advanced basis from a large lower triangular block of
// the constraint matrix.

#include <cmath>

#include "ovix/lpx_simplex.h"
#include "simplex/spx_internal.h"

namespace {

// Columns of the structure matrix of row k (k > 0) or rows of its column -k
// (k < 0) into ndx[1..len]; returns len.
using PatternFn = int (*)(void *info, int k, int ndx[]);

// Doubly linked lists over the items 1..size, as arrays.
struct Links {
    ovx::Block<int> prev, next;
    explicit Links(int size) : prev(1 + size), next(1 + size) {}
};

// Permutes the rows (rn) and columns (cn) of the m x n structure matrix so
// that its leading size x size block is lower triangular with a non-zero
// diagonal; returns size.
int triang(int m, int n, void *info, PatternFn mat, int rn[], int cn[]) {
    if (!(m >= 1 && n >= 1)) lib_fault("triang: m = %d; n = %d; invalid dimension", m, n);
    ovx::Block<int> ndx(1 + (m > n ? m : n));
    for (int i = 1; i <= m; i++) rn[i] = 0;
    for (int j = 1; j <= n; j++) cn[j] = 0;

    // Columns in the order of removal: shortest first, equal lengths in
    // decreasing number, so that the tail is the longest column with the
    // smallest number among the longest.
    Links cols(n);
    int col_head = 0, col_tail = 0;
    {
        ovx::Block<int> bucket(1 + m), bucket_next(1 + n);
        for (int len = 0; len <= m; len++) bucket[len] = 0;
        for (int j = 1; j <= n; j++) {
            int len = mat(info, -j, ndx.get());
            xassert(0 <= len && len <= m);
            bucket_next[j] = bucket[len];
            bucket[len] = j;
        }
        for (int len = 0; len <= m; len++) {
            for (int j = bucket[len]; j != 0; j = bucket_next[j]) {
                cols.prev[j] = col_tail;
                cols.next[j] = 0;
                if (col_tail == 0)
                    col_head = j;
                else
                    cols.next[col_tail] = j;
                col_tail = j;
            }
        }
    }

    // Rows in lists by their number of active columns.
    ovx::Block<int> rs_len(1 + m), rs_head(1 + n);
    Links rows(m);
    for (int len = 0; len <= n; len++) rs_head[len] = 0;
    auto link_row = [&](int i, int len) {
        rows.prev[i] = 0;
        rows.next[i] = rs_head[len];
        if (rs_head[len] != 0) rows.prev[rs_head[len]] = i;
        rs_head[len] = i;
    };
    auto unlink_row = [&](int i, int len) {
        if (rows.prev[i] == 0)
            rs_head[len] = rows.next[i];
        else
            rows.next[rows.prev[i]] = rows.next[i];
        if (rows.next[i] != 0) rows.prev[rows.next[i]] = rows.prev[i];
    };
    for (int i = 1; i <= m; i++) {
        int len = mat(info, +i, ndx.get());
        xassert(0 <= len && len <= n);
        rs_len[i] = len;
        link_row(i, len);
    }

    int k = 1, l = n, size = 0;
    while (k <= l) {
        int j;
        if (rs_head[1] != 0) {
            // A row singleton extends the triangular block.
            int i = rs_head[1];
            xassert(rs_len[i] == 1);
            int len = mat(info, +i, ndx.get());
            j = 0;
            for (int t = 1; t <= len; t++) {
                if (cn[ndx[t]] != 0) continue;
                xassert(j == 0);
                j = ndx[t];
            }
            xassert(j != 0);
            cn[j] = k;
            rn[i] = k;
            size++;
            k++;
        } else {
            // None: a longest column is put aside behind the block.
            j = col_tail;
            xassert(j != 0);
            cn[j] = l;
            l--;
        }
        if (cols.prev[j] == 0)
            col_head = cols.next[j];
        else
            cols.next[cols.prev[j]] = cols.next[j];
        if (cols.next[j] == 0)
            col_tail = cols.prev[j];
        else
            cols.prev[cols.next[j]] = cols.prev[j];
        int len = mat(info, -j, ndx.get());
        for (int t = 1; t <= len; t++) {
            int i = ndx[t];
            xassert(1 <= i && i <= m);
            int cnt = rs_len[i];
            xassert(cnt >= 1);
            unlink_row(i, cnt);
            link_row(i, cnt - 1);
            rs_len[i] = cnt - 1;
        }
    }
    (void)col_head;

    for (int i = 1; i <= m; i++)
        if (rn[i] == 0) rn[i] = k++;
    for (int j = 1; j <= n; j++) xassert(cn[j] != 0);
    ovx::Block<int> rn_inv(1 + m), cn_inv(1 + n);
    for (int ii = 1; ii <= m; ii++) rn_inv[ii] = 0;
    for (int jj = 1; jj <= n; jj++) cn_inv[jj] = 0;
    for (int i = 1; i <= m; i++) {
        int ii = rn[i];
        xassert(rn_inv[ii] == 0);
        rn_inv[ii] = i;
    }
    for (int j = 1; j <= n; j++) {
        int jj = cn[j];
        xassert(cn_inv[jj] == 0);
        cn_inv[jj] = j;
    }

    // The leading block must be lower triangular with a full diagonal.
    for (int ii = 1; ii <= size; ii++) {
        int len = mat(info, +rn_inv[ii], ndx.get());
        bool diag = false;
        for (int t = 1; t <= len; t++) {
            int jj = cn[ndx[t]];
            if (jj > size) continue;
            xassert(jj <= ii);
            if (jj == ii) {
                xassert(!diag);
                diag = true;
            }
        }
        xassert(diag);
    }
    return size;
}

// The structure matrix (I | A) of a problem, in which fixed variables have
// empty columns.
struct Structure {
    LPX *lp;
    int m, n;
    ovx::Block<int> typx;
    ovx::Block<double> lb, ub;
    explicit Structure(LPX *lp_)
        : lp(lp_), m(lpx_get_num_rows(lp_)), n(lpx_get_num_cols(lp_)), typx(1 + m + n),
          lb(1 + m + n), ub(1 + m + n) {
        for (int i = 1; i <= m; i++) lpx_get_row_bnds(lp, i, &typx[i], &lb[i], &ub[i]);
        for (int j = 1; j <= n; j++) lpx_get_col_bnds(lp, j, &typx[m + j], &lb[m + j], &ub[m + j]);
    }
};

int structure_mat(void *info, int k, int ndx[]) {
    Structure *w = static_cast<Structure *>(info);
    int m = w->m, n = w->n;
    const int *typx = w->typx.get();
    if (k > 0) {
        int i = +k;
        xassert(1 <= i && i <= m);
        int len = lpx_get_mat_row(w->lp, i, ndx, nullptr), cnt = 0;
        for (int t = 1; t <= len; t++)
            if (typx[m + ndx[t]] != LPX_FX) ndx[++cnt] = m + ndx[t];
        if (typx[i] != LPX_FX) ndx[++cnt] = i;
        return cnt;
    }
    int j = -k;
    spx_assert(1 <= j && j <= m + n, "1 <= j && j <= m+n");
    if (typx[j] == LPX_FX) return 0;
    if (j <= m) {
        ndx[1] = j;
        return 1;
    }
    return lpx_get_mat_col(w->lp, j - m, ndx, nullptr);
}

// Status of a non-basic variable of the given type and bounds.
int nonbasic_stat(int typx, double lb, double ub) {
    switch (typx) {
    case LPX_FR:
        return LPX_NF;
    case LPX_LO:
        return LPX_NL;
    case LPX_UP:
        return LPX_NU;
    case LPX_DB:
        return std::fabs(ub) >= std::fabs(lb) ? LPX_NL : LPX_NU;
    case LPX_FX:
        return LPX_NS;
    default:
        lib_insist("typx != typx", __FILE__, __LINE__);
    }
}

} // namespace

extern "C" {

void lpx_std_basis(LPX *lp) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    for (int i = 1; i <= m; i++) lpx_set_row_stat(lp, i, LPX_BS);
    for (int j = 1; j <= n; j++) {
        int type;
        double lb, ub;
        lpx_get_col_bnds(lp, j, &type, &lb, &ub);
        lpx_set_col_stat(lp, j, type == LPX_DB && std::fabs(ub) < std::fabs(lb) ? LPX_NU : LPX_NL);
    }
}

void lpx_adv_basis(LPX *lp) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    if (m == 0) lib_fault("lpx_adv_basis: problem has no rows");
    if (n == 0) lib_fault("lpx_adv_basis: problem has no columns");
    Structure w(lp);
    ovx::Block<int> rn(1 + m), cn(1 + m + n), stat(1 + m + n);
    int size = triang(m, m + n, &w, structure_mat, rn.get(), cn.get());
    if (lpx_get_int_parm(lp, LPX_K_MSGLEV) >= 3)
        lib_print("lpx_adv_basis: size of triangular part = %d", size);
    for (int k = 1; k <= m + n; k++) stat[k] = 0;
    for (int k = 1; k <= m + n; k++)
        if (cn[k] <= size) stat[k] = LPX_BS;
    for (int i = 1; i <= m; i++) {
        if (rn[i] <= size) continue;
        // The rows outside the block get their own auxiliary variable.
        xassert(cn[i] > size);
        stat[i] = LPX_BS;
    }
    for (int k = 1; k <= m + n; k++)
        if (stat[k] == 0) stat[k] = nonbasic_stat(w.typx[k], w.lb[k], w.ub[k]);
    for (int i = 1; i <= m; i++) lpx_set_row_stat(lp, i, stat[i]);
    for (int j = 1; j <= n; j++) lpx_set_col_stat(lp, j, stat[m + j]);
}

} // extern "C"
