// Presolve transformations: the main loop over the active queues and the
// rules that remove empty, free, singleton and forcing rows, empty, fixed and
// singleton columns, tighten column bounds and drop redundant row bounds.
// Each removal writes one history record for the recovery.

#include <cmath>

#include "presolve/lpp_internal.h"

namespace {

constexpr double kNoLower = -DBL_MAX;
constexpr double kNoUpper = +DBL_MAX;

// Infeasibility test: a bound violated by more than this is violated.
double infeas_tol(double v) {
    return (std::fabs(v) + 1.0) * 1e-5;
}

// Two bounds that practically coincide; a row that is practically forcing.
double equal_tol(double v) {
    return (std::fabs(v) + 1.0) * 1e-7;
}

// A row bound that the column bounds already imply.
double redundant_tol(double v) {
    return (std::fabs(v) + 1.0) * 1.001e-7;
}

// The empty row and empty column tests.
constexpr double kEmptyTol = 1e-5;

template <typename T>
T *new_record(LPP *lpp, int type) {
    return static_cast<T *>(lpp_append_tqe(lpp, type, sizeof(T)));
}

bool infinite(double bound) {
    return bound == kNoLower || bound == kNoUpper;
}

// A sum of coefficient times bound that becomes infinite as soon as one of
// its bounds is.
struct BoundSum {
    double sum = 0.0;
    bool inf = false;
    void add(double coef, double bound) {
        if (infinite(bound))
            inf = true;
        else
            sum += coef * bound;
    }
    double value(double infinity) const { return inf ? infinity : sum; }
};

// The least and the greatest activity of a row over the bounds of its
// columns; -DBL_MAX and +DBL_MAX where a needed bound is infinite.
void activity_bounds(const LPPROW *row, double *lo, double *up) {
    BoundSum least, greatest;
    for (const LPPAIJ *aij = row->ptr; aij != nullptr; aij = aij->r_next) {
        double a = aij->val;
        least.add(a, a > 0.0 ? aij->col->lb : aij->col->ub);
        greatest.add(a, a > 0.0 ? aij->col->ub : aij->col->lb);
    }
    *lo = least.value(kNoLower);
    *up = greatest.value(kNoUpper);
}

// A row with one element and lb = ub: the column is fixed at b / a.
int process_row_sngton1(LPP *lpp, LPPROW *row) {
    LPPAIJ *aij = row->ptr;
    LPPCOL *col = aij->col;
    double x = row->lb / aij->val;
    if (col->lb != kNoLower && x < col->lb - infeas_tol(col->lb)) return 1;
    if (col->ub != kNoUpper && x > col->ub + infeas_tol(col->ub)) return 1;
    auto *info = new_record<LPPROWSNGTON1>(lpp, LPP_ROW_SNGTON1);
    info->p = row->i;
    info->q = col->j;
    info->apq = aij->val;
    lpp_remove_row(lpp, row);
    col->lb = col->ub = x;
    process_fixed_col(lpp, col);
    return 0;
}

// A row with one element and an inequality: its bounds become bounds of
// the column.
int process_row_sngton2(LPP *lpp, LPPROW *row) {
    LPPAIJ *aij = row->ptr;
    LPPCOL *col = aij->col;
    double a = aij->val, new_lb, new_ub;
    if (a > 0.0) {
        new_lb = row->lb == kNoLower ? kNoLower : row->lb / a;
        new_ub = row->ub == kNoUpper ? kNoUpper : row->ub / a;
    } else {
        new_lb = row->ub == kNoUpper ? kNoLower : row->ub / a;
        new_ub = row->lb == kNoLower ? kNoUpper : row->lb / a;
    }
    if (col->lb != kNoLower && new_ub < col->lb - infeas_tol(col->lb)) return 1;
    if (col->ub != kNoUpper && new_lb > col->ub + infeas_tol(col->ub)) return 1;
    if (col->lb == col->ub) {
        process_fixed_col(lpp, col);
        xassert(row->ptr == NULL);
        row->lb = kNoLower;
        row->ub = kNoUpper;
        int ret = process_empty_row(lpp, row);
        lpp_assert(ret == 0, "process_empty_row(lpp, row) == 0");
        return 0;
    }
    auto *info = new_record<LPPROWSNGTON2>(lpp, LPP_ROW_SNGTON2);
    info->p = row->i;
    info->q = col->j;
    info->apq = a;
    info->lb_changed = new_lb != kNoLower && new_lb > col->lb;
    info->ub_changed = new_ub != kNoUpper && new_ub < col->ub;
    if (info->lb_changed) col->lb = new_lb;
    if (info->ub_changed) col->ub = new_ub;
    lpp_remove_row(lpp, row);
    // Bounds that practically coincide make the column fixed.  So do bounds
    // that the row pushed across each other within the infeasibility
    // tolerance: the column cannot stay with lb > ub.
    if (col->lb != kNoLower && col->ub != kNoUpper &&
        (std::fabs(col->lb - col->ub) <= equal_tol(col->lb) || col->lb > col->ub)) {
        col->lb = col->ub = std::fabs(col->lb) <= std::fabs(col->ub) ? col->lb : col->ub;
        process_fixed_col(lpp, col);
    }
    return 0;
}

// A row with two or more elements: infeasibility, forcing, redundant bounds.
int analyze_row(LPP *lpp, LPPROW *row) {
    double lo, up;
    activity_bounds(row, &lo, &up);
    if (row->lb != kNoLower && up < row->lb - infeas_tol(row->lb)) return 1;
    if (row->ub != kNoUpper && lo > row->ub + infeas_tol(row->ub)) return 1;
    if (row->lb != kNoLower && up <= row->lb + equal_tol(row->lb)) {
        process_forcing_row(lpp, row, 0);
        return 0;
    }
    if (row->ub != kNoUpper && lo >= row->ub - equal_tol(row->ub)) {
        process_forcing_row(lpp, row, 1);
        return 0;
    }
    // The bounds of an equality row are never dropped: the redundancy band
    // is a little wider than the forcing one, and an equality whose activity
    // falls between the two must stay as it is.
    if (row->lb == row->ub) return 0;
    if (row->lb != kNoLower && lo >= row->lb - redundant_tol(row->lb)) {
        xassert(row->lb != row->ub);
        row->lb = kNoLower;
        lpp_enque_row(lpp, row);
    }
    if (row->ub != kNoUpper && up <= row->ub + redundant_tol(row->ub)) {
        xassert(row->lb != row->ub);
        row->ub = kNoUpper;
        lpp_enque_row(lpp, row);
    }
    return 0;
}

int process_row(LPP *lpp, LPPROW *row) {
    if (row->ptr == nullptr) return process_empty_row(lpp, row);
    if (row->lb == kNoLower && row->ub == kNoUpper) {
        process_free_row(lpp, row);
        return 0;
    }
    if (row->ptr->r_next == nullptr)
        return row->lb == row->ub ? process_row_sngton1(lpp, row) : process_row_sngton2(lpp, row);
    return analyze_row(lpp, row);
}

// A column without elements goes to the bound its cost prefers.
int process_empty_col(LPP *lpp, LPPCOL *col) {
    double c = col->c;
    if ((c > kEmptyTol && col->lb == kNoLower) || (c < -kEmptyTol && col->ub == kNoUpper)) return 2;
    int stat;
    double value;
    if (col->lb == kNoLower && col->ub == kNoUpper) {
        stat = LPX_NF, value = 0.0;
    } else if (col->lb == kNoLower) {
        stat = LPX_NU, value = col->ub;
    } else if (col->ub == kNoUpper) {
        stat = LPX_NL, value = col->lb;
    } else if (col->lb == col->ub) {
        stat = LPX_NS, value = col->lb;
    } else if (c < 0.0 || (c == 0.0 && std::fabs(col->ub) < std::fabs(col->lb))) {
        stat = LPX_NU, value = col->ub;
    } else {
        stat = LPX_NL, value = col->lb;
    }
    auto *info = new_record<LPPEMPTYCOL>(lpp, LPP_EMPTY_COL);
    info->q = col->j;
    info->stat = stat;
    info->value = value;
    info->c = c;
    lpp->c0 += c * value;
    lpp_remove_col(lpp, col);
    return 0;
}

// A bound that its row implies for a column singleton x_q: with a its
// coefficient, x_q = r / a + sum of t_k x_k over the other columns, where
// t_k = -a_k / a and r is the row activity.  Each side is summed only where
// the column has a bound to compare it with, and ends as soon as it turns
// infinite: a long row of singletons is then not summed once per column.
double implied_col_bound(const LPPAIJ *elem, bool upper) {
    const LPPROW *row = elem->row;
    double a = elem->val;
    double infinity = upper ? kNoUpper : kNoLower;
    double r = (a > 0.0) == upper ? row->ub : row->lb;
    if (infinite(r)) return infinity;
    double sum = r / a;
    for (const LPPAIJ *aij = row->ptr; aij != nullptr; aij = aij->r_next) {
        if (aij == elem) continue;
        double t = -aij->val / a;
        double bound = (t > 0.0) == upper ? aij->col->ub : aij->col->lb;
        if (infinite(bound)) return infinity;
        sum += t * bound;
    }
    return sum;
}

int process_col_sngton(LPP *lpp, LPPCOL *col) {
    LPPAIJ *aij = col->ptr;
    LPPROW *row = aij->row;
    if (row->lb == row->ub) {
        process_col_sngton1(lpp, col);
        return 0;
    }
    if (row->lb == kNoLower && row->ub == kNoUpper) {
        process_free_row(lpp, row);
        return 0;
    }
    // The upper test has no 1 in its factor.
    if (col->lb != kNoLower && implied_col_bound(aij, false) < col->lb - equal_tol(col->lb))
        return 0;
    if (col->ub != kNoUpper && implied_col_bound(aij, true) > col->ub + std::fabs(col->ub) * 1e-7)
        return 0;
    // Implied free: the column's own bounds never bind, so the row bound
    // that the sign of its cost prefers becomes an equality.
    auto *info = new_record<LPPCOLSNGTON2>(lpp, LPP_COL_SNGTON2);
    info->p = row->i;
    info->q = col->j;
    col->lb = kNoLower;
    col->ub = kNoUpper;
    double ratio = col->c / aij->val;
    int stat;
    if (ratio > 0.0) {
        if (row->lb == kNoLower) return 2;
        stat = LPX_NL;
    } else if (ratio < 0.0) {
        if (row->ub == kNoUpper) return 2;
        stat = LPX_NU;
    } else if (row->lb == kNoLower) {
        xassert(row->ub != +DBL_MAX);
        stat = LPX_NU;
    } else {
        stat = LPX_NL;
    }
    if (stat == LPX_NL)
        row->ub = row->lb;
    else
        row->lb = row->ub;
    info->stat = stat;
    process_col_sngton1(lpp, col);
    return 0;
}

int process_col(LPP *lpp, LPPCOL *col) {
    if (col->ptr == nullptr) return process_empty_col(lpp, col);
    if (col->lb == col->ub) {
        process_fixed_col(lpp, col);
        return 0;
    }
    if (col->ptr->c_next == nullptr) return process_col_sngton(lpp, col);
    return 0;
}

} // namespace

extern "C" {

int lpp_presolve(LPP *lpp) {
    for (;;) {
        if (lpp->row_queue == nullptr && lpp->col_queue == nullptr) return 0;
        while (lpp->row_queue != nullptr) {
            LPPROW *row = lpp->row_queue;
            lpp_deque_row(lpp, row);
            int ret = process_row(lpp, row);
            if (ret != 0) return ret;
        }
        // Rows that the columns put back into their queue wait until the
        // column queue is empty.
        while (lpp->col_queue != nullptr) {
            LPPCOL *col = lpp->col_queue;
            lpp_deque_col(lpp, col);
            int ret = process_col(lpp, col);
            if (ret != 0) return ret;
        }
    }
}

int process_empty_row(LPP *lpp, LPPROW *row) {
    xassert(row->ptr == NULL);
    if (row->lb > kEmptyTol || row->ub < -kEmptyTol) return 1;
    auto *info = new_record<LPPEMPTYROW>(lpp, LPP_EMPTY_ROW);
    info->p = row->i;
    lpp_remove_row(lpp, row);
    return 0;
}

void process_free_row(LPP *lpp, LPPROW *row) {
    lpp_assert(row->lb == -DBL_MAX && row->ub == +DBL_MAX,
               "row->lb == -DBL_MAX && row->ub == +DBL_MAX");
    auto *info = new_record<LPPFREEROW>(lpp, LPP_FREE_ROW);
    info->p = row->i;
    info->ptr = nullptr;
    for (LPPAIJ *aij = row->ptr; aij != nullptr; aij = aij->r_next)
        info->ptr = ovx::lpp::push_lfe(lpp, info->ptr, aij->col->j, aij->val);
    lpp_remove_row(lpp, row);
}

void process_fixed_col(LPP *lpp, LPPCOL *col) {
    xassert(col->lb == col->ub);
    double x = col->lb;
    auto *info = new_record<LPPFIXEDCOL>(lpp, LPP_FIXED_COL);
    info->q = col->j;
    info->value = x;
    info->c = col->c;
    info->ptr = nullptr;
    for (LPPAIJ *aij = col->ptr; aij != nullptr; aij = aij->c_next) {
        LPPROW *row = aij->row;
        double share = aij->val * x;
        info->ptr = ovx::lpp::push_lfe(lpp, info->ptr, row->i, aij->val);
        if (row->lb != row->ub) {
            if (row->lb != kNoLower) row->lb -= share;
            if (row->ub != kNoUpper) row->ub -= share;
            // Rounding may make the two shifted bounds of a range row
            // coincide; the row must stay a range row, since its recovered
            // status has to fit its type.
            if (row->lb == row->ub) row->ub = std::nextafter(row->lb, kNoUpper);
        } else {
            row->lb = row->ub = row->lb - share;
        }
    }
    lpp->c0 += col->c * x;
    lpp_remove_col(lpp, col);
}

void process_forcing_row(LPP *lpp, LPPROW *row, int at) {
    // Fixed columns leave first; they only shift the row's bounds.
    for (LPPAIJ *aij = row->ptr, *next; aij != nullptr; aij = next) {
        next = aij->r_next;
        if (aij->col->lb == aij->col->ub) process_fixed_col(lpp, aij->col);
    }
    if (row->ptr == nullptr) {
        row->lb = kNoLower;
        row->ub = kNoUpper;
        int ret = process_empty_row(lpp, row);
        lpp_assert(ret == 0, "process_empty_row(lpp, row) == 0");
        return;
    }
    auto *info = new_record<LPPFORCINGROW>(lpp, LPP_FORCING_ROW);
    info->p = row->i;
    if (row->lb == row->ub) {
        info->stat = LPX_NS, info->value = row->lb;
    } else if (at == 1) {
        xassert(row->ub != +DBL_MAX);
        info->stat = LPX_NU, info->value = row->ub;
    } else {
        xassert(row->lb != -DBL_MAX);
        info->stat = LPX_NL, info->value = row->lb;
    }
    info->ptr = nullptr;
    for (LPPAIJ *aij = row->ptr; aij != nullptr; aij = aij->r_next) {
        LPPCOL *col = aij->col;
        double a = aij->val;
        xassert(col->lb != col->ub);
        int stat;
        if ((at == 1 && a > 0.0) || (at == 0 && a < 0.0)) {
            stat = LPX_NL;
            xassert(col->lb != -DBL_MAX);
            col->ub = col->lb;
        } else {
            stat = LPX_NU;
            xassert(col->ub != +DBL_MAX);
            col->lb = col->ub;
        }
        LFX *lfx = static_cast<LFX *>(dmp_get_atomv(lpp->tqe_pool, sizeof(LFX)));
        lfx->ref = col->j;
        lfx->stat = stat;
        lfx->val = a;
        lfx->next = info->ptr;
        info->ptr = lfx;
        // Off the column's list, the element stays with the row until the
        // row goes; the fixed column then adjusts only its other rows.
        ovx::lpp::unlink_from_col(aij);
        process_fixed_col(lpp, col);
    }
    while (row->ptr != nullptr) {
        LPPAIJ *aij = row->ptr;
        row->ptr = aij->r_next;
        dmp_free_atom(lpp->aij_pool, aij);
    }
    lpp_remove_row(lpp, row);
}

void process_col_sngton1(LPP *lpp, LPPCOL *col) {
    lpp_assert(col->ptr != NULL && col->ptr->c_next == NULL,
               "col->ptr != NULL && col->ptr->c_next == NULL");
    LPPAIJ *aij = col->ptr;
    LPPROW *row = aij->row;
    xassert(row->lb == row->ub);
    if (col->lb == col->ub) {
        process_fixed_col(lpp, col);
        return;
    }
    double a = aij->val, b = row->lb, c = col->c;
    auto *info = new_record<LPPCOLSNGTON1>(lpp, LPP_COL_SNGTON1);
    info->p = row->i;
    info->q = col->j;
    info->rhs = b;
    info->c = c;
    info->apq = a;
    // What is left of the row, b - a x_q, over the bounds of x_q.
    double x_lo = a > 0.0 ? col->ub : col->lb, x_up = a > 0.0 ? col->lb : col->ub;
    double new_lb = infinite(x_lo) ? kNoLower : b - a * x_lo;
    double new_ub = infinite(x_up) ? kNoUpper : b - a * x_up;
    if (new_lb != kNoLower && new_ub != kNoUpper &&
        std::fabs(new_lb - new_ub) <= equal_tol(new_lb)) {
        row->lb = row->ub = std::fabs(new_lb) <= std::fabs(new_ub) ? new_lb : new_ub;
    } else {
        row->lb = new_lb;
        row->ub = new_ub;
    }
    lpp_remove_col(lpp, col);
    // x_q = (b - sum of a_k x_k) / a substituted into the objective.
    for (LPPAIJ *e = row->ptr; e != nullptr; e = e->r_next) e->col->c -= c * (e->val / a);
    lpp->c0 += (b / a) * c;
}

} // extern "C"
