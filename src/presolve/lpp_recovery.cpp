// Recovery: the history undone from the last transformation to the first,
// each step giving the removed row or column a status, a primal and a dual
// value that keep the whole solution basic, primal and dual feasible.

#include <cmath>

#include "presolve/lpp_internal.h"

namespace {

void assert_new_row(const LPP *lpp, int p) {
    lpp_assert(1 <= p && p <= lpp->nrows, "1 <= info->p && info->p <= lpp->nrows");
    lpp_assert(lpp->row_stat[p] == 0, "lpp->row_stat[info->p] == 0");
}

void assert_new_col(const LPP *lpp, int q) {
    lpp_assert(1 <= q && q <= lpp->ncols, "1 <= info->q && info->q <= lpp->ncols");
    lpp_assert(lpp->col_stat[q] == 0, "lpp->col_stat[info->q] == 0");
}

void assert_row_in_range(const LPP *lpp, int p) {
    lpp_assert(1 <= p && p <= lpp->nrows, "1 <= info->p && info->p <= lpp->nrows");
}

void assert_col_in_range(const LPP *lpp, int q) {
    lpp_assert(1 <= q && q <= lpp->ncols, "1 <= info->q && info->q <= lpp->ncols");
}

// An empty row is basic at 0.
void recover_empty_row(LPP *lpp, const LPPEMPTYROW *info) {
    assert_new_row(lpp, info->p);
    lpp->row_stat[info->p] = LPX_BS;
    lpp->row_prim[info->p] = 0.0;
    lpp->row_dual[info->p] = 0.0;
}

// An empty column keeps the status and value chosen for it; its reduced
// cost is its objective coefficient.
void recover_empty_col(LPP *lpp, const LPPEMPTYCOL *info) {
    assert_new_col(lpp, info->q);
    lpp->col_stat[info->q] = info->stat;
    lpp->col_prim[info->q] = info->value;
    lpp->col_dual[info->q] = info->c;
}

// A free row is basic; its value is recomputed from its columns.
void recover_free_row(LPP *lpp, const LPPFREEROW *info) {
    assert_new_row(lpp, info->p);
    double sum = 0.0;
    for (const LFE *lfe = info->ptr; lfe != nullptr; lfe = lfe->next) {
        xassert(1 <= lfe->ref && lfe->ref <= lpp->ncols);
        xassert(lpp->col_stat[lfe->ref] != 0);
        sum += lfe->val * lpp->col_prim[lfe->ref];
    }
    lpp->row_stat[info->p] = LPX_BS;
    lpp->row_prim[info->p] = sum;
    lpp->row_dual[info->p] = 0.0;
}

// A fixed column is non-basic; its rows regain its share of their activity.
void recover_fixed_col(LPP *lpp, const LPPFIXEDCOL *info) {
    assert_new_col(lpp, info->q);
    double d = info->c;
    for (const LFE *lfe = info->ptr; lfe != nullptr; lfe = lfe->next) {
        xassert(1 <= lfe->ref && lfe->ref <= lpp->nrows);
        xassert(lpp->row_stat[lfe->ref] != 0);
        d -= lfe->val * lpp->row_dual[lfe->ref];
        lpp->row_prim[lfe->ref] += lfe->val * info->value;
    }
    lpp->col_stat[info->q] = LPX_NS;
    lpp->col_prim[info->q] = info->value;
    lpp->col_dual[info->q] = d;
}

// The equality row takes the column's place in the basis and its reduced
// cost as a multiplier.
void recover_row_sngton1(LPP *lpp, const LPPROWSNGTON1 *info) {
    assert_new_row(lpp, info->p);
    assert_col_in_range(lpp, info->q);
    xassert(lpp->col_stat[info->q] == LPX_NS);
    int p = info->p, q = info->q;
    lpp->row_stat[p] = LPX_NS;
    lpp->row_prim[p] = info->apq * lpp->col_prim[q];
    lpp->row_dual[p] = lpp->col_dual[q] / info->apq;
    lpp->col_stat[q] = LPX_BS;
    lpp->col_dual[q] = 0.0;
}

// Where the column rests on a bound that the row imposed, the row becomes
// active instead and the column basic.
void recover_row_sngton2(LPP *lpp, const LPPROWSNGTON2 *info) {
    assert_new_row(lpp, info->p);
    assert_col_in_range(lpp, info->q);
    xassert(lpp->col_stat[info->q] != 0);
    int p = info->p, q = info->q;
    double apq = info->apq;
    int stat = lpp->col_stat[q];
    if (stat == LPX_NS) {
        stat = lpp->col_dual[q] < 0.0 ? LPX_NU : LPX_NL;
        lpp->col_stat[q] = stat;
    }
    xassert(stat != LPX_NF);
    lpp->row_prim[p] = apq * lpp->col_prim[q];
    if ((stat == LPX_NL && info->lb_changed) || (stat == LPX_NU && info->ub_changed)) {
        if (stat == LPX_NL)
            lpp->row_stat[p] = apq > 0.0 ? LPX_NL : LPX_NU;
        else
            lpp->row_stat[p] = apq > 0.0 ? LPX_NU : LPX_NL;
        lpp->row_dual[p] = lpp->col_dual[q] / apq;
        lpp->col_stat[q] = LPX_BS;
        lpp->col_dual[q] = 0.0;
    } else {
        lpp->row_stat[p] = LPX_BS;
        lpp->row_dual[p] = 0.0;
    }
}

// The column was x_q = (rhs - r) / apq with r the activity of the rest of
// the row; the row is an equality again and its multiplier absorbs the
// column's objective coefficient.
void recover_col_sngton1(LPP *lpp, const LPPCOLSNGTON1 *info) {
    assert_row_in_range(lpp, info->p);
    xassert(lpp->row_stat[info->p] != 0);
    assert_new_col(lpp, info->q);
    int p = info->p, q = info->q;
    double apq = info->apq;
    int stat;
    switch (lpp->row_stat[p]) {
    case LPX_BS:
        stat = LPX_BS;
        break;
    case LPX_NL:
        stat = apq > 0.0 ? LPX_NU : LPX_NL;
        break;
    case LPX_NU:
        stat = apq > 0.0 ? LPX_NL : LPX_NU;
        break;
    case LPX_NS:
        if (lpp->row_dual[p] < 0.0)
            stat = apq > 0.0 ? LPX_NL : LPX_NU;
        else
            stat = apq > 0.0 ? LPX_NU : LPX_NL;
        break;
    default:
        lpp_assert(lpp != lpp, "lpp != lpp");
        stat = 0;
    }
    double r = lpp->row_prim[p], y = lpp->row_dual[p];
    double dq = -apq * y;
    lpp->col_stat[q] = stat;
    lpp->col_prim[q] = (info->rhs - r) / apq;
    lpp->col_dual[q] = dq;
    lpp->row_stat[p] = LPX_NS;
    lpp->row_prim[p] = info->rhs;
    lpp->row_dual[p] = (info->c - dq) / apq;
}

// The row of an implied free column singleton was made an equality at the
// bound that the sign of the column's cost selects.
void recover_col_sngton2(LPP *lpp, const LPPCOLSNGTON2 *info) {
    assert_row_in_range(lpp, info->p);
    assert_col_in_range(lpp, info->q);
    lpp_assert(lpp->row_stat[info->p] == LPX_NS, "lpp->row_stat[info->p] == LPX_NS");
    lpp_assert(lpp->col_stat[info->q] == LPX_BS, "lpp->col_stat[info->q] == LPX_BS");
    lpp->row_stat[info->p] = info->stat;
}

// A forcing row stays basic unless some forced column has a reduced cost of
// the wrong sign; then the column with the largest ratio enters the basis
// and the row takes its reduced cost as a multiplier.
void recover_forcing_row(LPP *lpp, const LPPFORCINGROW *info) {
    assert_new_row(lpp, info->p);
    const LFX *best = nullptr;
    double best_ratio = 0.0;
    for (const LFX *lfx = info->ptr; lfx != nullptr; lfx = lfx->next) {
        xassert(1 <= lfx->ref && lfx->ref <= lpp->ncols);
        xassert(lpp->col_stat[lfx->ref] == LPX_NS);
        double d = lpp->col_dual[lfx->ref];
        bool wrong_sign;
        switch (lfx->stat) {
        case LPX_NL:
            wrong_sign = d < 0.0;
            break;
        case LPX_NU:
            wrong_sign = d > 0.0;
            break;
        default:
            lpp_assert(lfx != lfx, "lfx != lfx");
            wrong_sign = false;
        }
        if (!wrong_sign) continue;
        double ratio = std::fabs(d / lfx->val);
        if (ratio > best_ratio) {
            best = lfx;
            best_ratio = ratio;
        }
    }
    int p = info->p;
    lpp->row_prim[p] = info->value;
    if (best == nullptr) {
        lpp->row_stat[p] = LPX_BS;
        lpp->row_dual[p] = 0.0;
        for (const LFX *lfx = info->ptr; lfx != nullptr; lfx = lfx->next)
            lpp->col_stat[lfx->ref] = lfx->stat;
        return;
    }
    double y = lpp->col_dual[best->ref] / best->val;
    lpp->row_stat[p] = info->stat;
    lpp->row_dual[p] = y;
    for (const LFX *lfx = info->ptr; lfx != nullptr; lfx = lfx->next) {
        if (lfx == best) {
            lpp->col_stat[lfx->ref] = LPX_BS;
            lpp->col_dual[lfx->ref] = 0.0;
        } else {
            lpp->col_stat[lfx->ref] = lfx->stat;
            lpp->col_dual[lfx->ref] -= lfx->val * y;
        }
    }
}

} // namespace

extern "C" {

void lpp_postsolve(LPP *lpp) {
    for (LPPTQE *tqe = lpp->tqe_list; tqe != nullptr; tqe = tqe->next) {
        switch (tqe->type) {
        case LPP_EMPTY_ROW:
            recover_empty_row(lpp, static_cast<LPPEMPTYROW *>(tqe->info));
            break;
        case LPP_EMPTY_COL:
            recover_empty_col(lpp, static_cast<LPPEMPTYCOL *>(tqe->info));
            break;
        case LPP_FREE_ROW:
            recover_free_row(lpp, static_cast<LPPFREEROW *>(tqe->info));
            break;
        case LPP_FIXED_COL:
            recover_fixed_col(lpp, static_cast<LPPFIXEDCOL *>(tqe->info));
            break;
        case LPP_ROW_SNGTON1:
            recover_row_sngton1(lpp, static_cast<LPPROWSNGTON1 *>(tqe->info));
            break;
        case LPP_ROW_SNGTON2:
            recover_row_sngton2(lpp, static_cast<LPPROWSNGTON2 *>(tqe->info));
            break;
        case LPP_COL_SNGTON1:
            recover_col_sngton1(lpp, static_cast<LPPCOLSNGTON1 *>(tqe->info));
            break;
        case LPP_COL_SNGTON2:
            recover_col_sngton2(lpp, static_cast<LPPCOLSNGTON2 *>(tqe->info));
            break;
        case LPP_FORCING_ROW:
            recover_forcing_row(lpp, static_cast<LPPFORCINGROW *>(tqe->info));
            break;
        default:
            lpp_assert(tqe->type != tqe->type, "tqe->type != tqe->type");
        }
    }
}

} // extern "C"
