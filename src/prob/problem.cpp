// The problem object: creation and deletion, rows and columns, bounds,
// objective, kinds, scale factors and basis statuses.

#include <cmath>
#include <cstring>

#include "prob/prob_internal.h"

using namespace ovx::prob;

namespace {

// A fresh pointer array of cap + 1 entries holding old[1..used]; old is released.
template <typename T>
T **regrow(T **old, int used, int cap) {
    // One entry more than cap, because numbering starts at 1 and slot 0 stays null. Only the
    // pointers move; the records stay where they are in their pool, so links from elements and
    // index nodes remain valid.
    T **arr = ovx::alloc<T *>(cap + 1);
    arr[0] = nullptr;
    if (used > 0) std::memcpy(&arr[1], &old[1], static_cast<size_t>(used) * sizeof(T *));
    lib_ufree(old);
    return arr;
}

// Doubling may leave int range; the wrapped value is caught by the callers.
int doubled(int cap) {
    // The arithmetic is done in unsigned, where overflow is defined. Starting at 50, capacities
    // reach 1677721600; the next doubling exceeds int and turns negative.
    return static_cast<int>(2u * static_cast<unsigned>(cap));
}

// A new row is free and basic, while a new column is fixed at zero and non-basic. Adding either
// therefore keeps the number of basic variables equal to the number of rows if it was so before.
LPXROW *new_row(LPX *lp, int i) {
    auto *row = static_cast<LPXROW *>(dmp_get_atom(lp->row_pool));
    row->i = i;
    row->name = nullptr;
    row->node = nullptr;
    row->type = LPX_FR;
    row->lb = row->ub = 0.0;
    row->ptr = nullptr;
    row->rii = 1.0;
    row->stat = LPX_BS;
    // Placeholder until lpx_put_lp_basis assigns a position, or 0 for a non-basic variable; the
    // queries refuse to read it before then.
    row->b_ind = -1;
    row->prim = row->dual = 0.0;
    row->ipt_prim = row->ipt_dual = 0.0;
    row->mipx = 0.0;
    return row;
}

// Pool memory is filled field by field here, so a field added to the record needs its first value
// in this place too.
LPXCOL *new_col(LPX *lp, int j) {
    auto *col = static_cast<LPXCOL *>(dmp_get_atom(lp->col_pool));
    col->j = j;
    col->name = nullptr;
    col->node = nullptr;
    col->kind = LPX_CV;
    col->type = LPX_FX;
    col->lb = col->ub = 0.0;
    col->coef = 0.0;
    col->ptr = nullptr;
    col->sjj = 1.0;
    col->stat = LPX_NS;
    col->b_ind = -1;
    col->prim = col->dual = 0.0;
    col->ipt_prim = col->ipt_dual = 0.0;
    col->mipx = 0.0;
    return col;
}

// Stores type and bounds by the bound rules and moves a non-basic variable
// to the status its new type allows.
template <typename Rec>
void store_bounds(Rec *rec, int type, double lb, double ub) {
    // Bounds that the type does not use are stored as 0.0, and a fixed variable takes lb for both,
    // ignoring ub.
    rec->type = type;
    switch (type) {
    case LPX_FR:
        rec->lb = rec->ub = 0.0;
        break;
    case LPX_LO:
        rec->lb = lb, rec->ub = 0.0;
        break;
    case LPX_UP:
        rec->lb = 0.0, rec->ub = ub;
        break;
    case LPX_DB:
        rec->lb = lb, rec->ub = ub;
        break;
    default:
        rec->lb = rec->ub = lb;
        break;
    }
    // A basic variable stays basic under any type, since its status does not name a bound.
    if (rec->stat == LPX_BS) return;
    // A double-bounded variable already at a bound stays on that side. Otherwise it goes to the
    // bound nearer zero: -1..5 gives LPX_NL, -8..2 gives LPX_NU, and a tie goes to the lower one.
    if (type != LPX_DB)
        rec->stat = nonbasic_status(type, rec->stat);
    else if (rec->stat != LPX_NL && rec->stat != LPX_NU)
        rec->stat = std::fabs(rec->lb) <= std::fabs(rec->ub) ? LPX_NL : LPX_NU;
}

// Gives the unmarked records of list[1..count] the numbers 1, 2, ... in
// order and returns the marked ones (number 0) to the pool; returns the count kept.
template <typename Rec>
int compact(Rec **list, int count, DMP *pool, int Rec::*number) {
    // kept never exceeds k, so writing list[kept] cannot overwrite an entry not yet read. With
    // record 2 of 4 marked, records 1, 3, 4 become 1, 2, 3; slot 4 keeps an old pointer beyond the
    // new count.
    int kept = 0;
    for (int k = 1; k <= count; k++) {
        Rec *rec = list[k];
        if (rec->*number == 0) {
            dmp_free_atom(pool, rec);
        } else {
            rec->*number = ++kept;
            list[kept] = rec;
        }
    }
    return kept;
}

template <typename Rec>
void store_status(Rec *rec, int stat) {
    // Only the choice between basic and non-basic is taken literally. Asking for LPX_NU on a
    // variable with just a lower bound stores LPX_NL.
    rec->stat = stat == LPX_BS ? LPX_BS : nonbasic_status(rec->type, stat);
}

} // namespace

extern "C" {

// Returns an empty minimization LP. The order matters where one step feeds another: the capacities
// are set before the arrays sized from them.
LPX *lpx_create_prob(void) {
    LPX *lp = ovx::alloc<LPX>(1);
    lp->row_pool = dmp_create_pool(static_cast<int>(sizeof(LPXROW)));
    lp->col_pool = dmp_create_pool(static_cast<int>(sizeof(LPXCOL)));
    lp->aij_pool = dmp_create_pool(static_cast<int>(sizeof(LPXAIJ)));
    lp->str_pool = create_str_pool();
    lp->str_buf[0] = '\0';
    lp->name = nullptr;
    lp->klass = LPX_LP;
    lp->obj = nullptr;
    lp->dir = LPX_MIN;
    lp->c0 = 0.0;
    lp->m_max = 50;
    lp->n_max = 100;
    lp->m = lp->n = 0;
    lp->row = ovx::alloc<LPXROW *>(lp->m_max + 1);
    lp->row[0] = nullptr;
    lp->col = ovx::alloc<LPXCOL *>(lp->n_max + 1);
    lp->col[0] = nullptr;
    lp->r_tree = lp->c_tree = nullptr;
    lp->b_stat = LPX_B_UNDEF;
    // Sized like the row array, as there is one basic variable per row. The entries stay unset,
    // which the undefined b_stat keeps from being read.
    lp->basis = ovx::alloc<int>(lp->m_max + 1);
    lp->basis[0] = 0;
    lp->b_inv = nullptr;
    lp->p_stat = LPX_P_UNDEF;
    lp->d_stat = LPX_D_UNDEF;
    lp->ray = 0;
    lp->t_stat = LPX_T_UNDEF;
    lp->i_stat = LPX_I_UNDEF;
    lpx_reset_parms(lp);
    return lp;
}

// Frees what the object owns, including the factorization handed over through lpx_put_lp_basis, so
// pointers obtained from lpx_access_inv end here as well.
void lpx_delete_prob(LPX *lp) {
    // The pools hold every row, column, element and name.
    dmp_delete_pool(lp->row_pool);
    dmp_delete_pool(lp->col_pool);
    dmp_delete_pool(lp->aij_pool);
    dmp_delete_pool(lp->str_pool);
    lib_ufree(lp->row);
    lib_ufree(lp->col);
    if (lp->r_tree != nullptr) avl_delete_tree(lp->r_tree);
    if (lp->c_tree != nullptr) avl_delete_tree(lp->c_tree);
    lib_ufree(lp->basis);
    if (lp->b_inv != nullptr) inv_delete(lp->b_inv);
    lib_ufree(lp);
}

// Returns the number of the first new row; the others follow it without gaps. With 3 rows present,
// adding 2 creates rows 4 and 5 and returns 4.
int lpx_add_rows(LPX *lp, int nrs) {
    if (nrs < 1) lib_fault("lpx_add_rows: nrs = %d; invalid number of rows", nrs);
    // Two non-negative ints that overflow always wrap to a negative sum, which the check below
    // catches.
    int m_new = static_cast<int>(static_cast<unsigned>(lp->m) + static_cast<unsigned>(nrs));
    xassert(m_new > 0);
    if (m_new > lp->m_max) {
        // Doubling repeats until the request fits: 120 rows take the capacity from 50 through 100
        // to 200.
        while (lp->m_max < m_new) {
            lp->m_max = doubled(lp->m_max);
            xassert(lp->m_max > 0);
        }
        lp->row = regrow(lp->row, lp->m, lp->m_max);
        // The header is meaningless once rows are added: nothing to keep.
        lib_ufree(lp->basis);
        lp->basis = ovx::alloc<int>(lp->m_max + 1);
        lp->basis[0] = 0;
    }
    int first = lp->m + 1;
    for (int i = first; i <= m_new; i++) lp->row[i] = new_row(lp, i);
    lp->m = m_new;
    invalidate(lp, kStaleAll);
    return first;
}

// Same growth scheme as for rows, but the basis array is left alone because its length depends on
// the number of rows only.
int lpx_add_cols(LPX *lp, int ncs) {
    if (ncs < 1) lib_fault("lpx_add_cols: ncs = %d; invalid number of columns", ncs);
    int n_new = static_cast<int>(static_cast<unsigned>(lp->n) + static_cast<unsigned>(ncs));
    xassert(n_new > 0);
    if (n_new > lp->n_max) {
        while (lp->n_max < n_new) {
            lp->n_max = doubled(lp->n_max);
            xassert(lp->n_max > 0);
        }
        lp->col = regrow(lp->col, lp->n, lp->n_max);
    }
    int first = lp->n + 1;
    for (int j = first; j <= n_new; j++) lp->col[j] = new_col(lp, j);
    lp->n = n_new;
    invalidate(lp, kStaleAll);
    return first;
}

// Works in two phases. The numbers in num refer to the rows as they stood before the call, so
// nothing is renumbered until each listed row has been stripped and marked.
void lpx_del_rows(LPX *lp, int nrs, const int num[]) {
    if (nrs < 1) lib_fault("lpx_del_rows: nrs = %d; invalid number of rows", nrs);
    for (int k = 1; k <= nrs; k++) {
        int i = num[k];
        if (!(1 <= i && i <= lp->m))
            lib_fault("lpx_del_rows: num[%d] = %d; row number out of range", k, i);
        LPXROW *row = lp->row[i];
        if (row->i == 0)
            lib_fault("lpx_del_rows: num[%d] = %d; duplicate row numbers not allowed", k, i);
        // The name and the elements must go while the record still exists; otherwise the index and
        // the column lists would point to a record already returned to the pool.
        lpx_set_row_name(lp, i, nullptr);
        clear_row_elements(lp, row);
        // Zero is no valid row number, so it serves both as the duplicate test above and as the
        // mark that compact looks for.
        row->i = 0;
    }
    lp->m = compact(lp->row, lp->m, lp->row_pool, &LPXROW::i);
    invalidate(lp, kStaleAll);
}

// Mirrors lpx_del_rows: the elements are unlinked from the row lists, and surviving columns keep
// their order under new numbers.
void lpx_del_cols(LPX *lp, int ncs, const int num[]) {
    if (ncs < 1) lib_fault("lpx_del_cols: ncs = %d; invalid number of columns", ncs);
    for (int k = 1; k <= ncs; k++) {
        int j = num[k];
        if (!(1 <= j && j <= lp->n))
            lib_fault("lpx_del_cols: num[%d] = %d; column number out of range", k, j);
        LPXCOL *col = lp->col[j];
        if (col->j == 0)
            lib_fault("lpx_del_cols: num[%d] = %d; duplicate column numbers not allowed", k, j);
        lpx_set_col_name(lp, j, nullptr);
        clear_col_elements(lp, col);
        col->j = 0;
    }
    lp->n = compact(lp->col, lp->n, lp->col_pool, &LPXCOL::j);
    invalidate(lp, kStaleAll);
}

// Stored column kinds are left as they are; only lpx_set_col_kind looks at the class, to refuse
// changes outside a MIP.
void lpx_set_class(LPX *lp, int klass) {
    if (!(klass == LPX_LP || klass == LPX_MIP))
        lib_fault("lpx_set_class: klass = %d; invalid problem class", klass);
    lp->klass = klass;
}

// The objective is no part of the basis matrix, so the basis and its factorization survive while
// the solution statuses are reset.
void lpx_set_obj_dir(LPX *lp, int dir) {
    if (!(dir == LPX_MIN || dir == LPX_MAX))
        lib_fault("lpx_set_obj_dir: dir = %d; invalid direction flag", dir);
    lp->dir = dir;
    invalidate(lp, kStaleSolutions);
}

void lpx_set_obj_coef(LPX *lp, int j, double coef) {
    if (!(0 <= j && j <= lp->n))
        lib_fault("lpx_set_obj_coef: j = %d; column number out of range", j);
    // Index 0 addresses the constant term of the objective, which is why the range test starts at
    // 0 here.
    if (j == 0)
        lp->c0 = coef;
    else
        lp->col[j]->coef = coef;
    invalidate(lp, kStaleSolutions);
}

void lpx_set_row_bnds(LPX *lp, int i, int type, double lb, double ub) {
    LPXROW *row = row_of(lp, i, "lpx_set_row_bnds");
    if (!(LPX_FR <= type && type <= LPX_FX))
        lib_fault("lpx_set_row_bnds: i = %d; type = %d; invalid row type", i, type);
    store_bounds(row, type, lb, ub);
    // The basis matrix does not depend on bounds: the factorization stays.
    invalidate(lp, kStaleSolutions);
}

// Shares store_bounds with the rows, so the column's status may change along with its type, though
// never into or out of the basis.
void lpx_set_col_bnds(LPX *lp, int j, int type, double lb, double ub) {
    LPXCOL *col = col_of(lp, j, "lpx_set_col_bnds");
    if (!(LPX_FR <= type && type <= LPX_FX))
        lib_fault("lpx_set_col_bnds: j = %d; type = %d; invalid column type", j, type);
    store_bounds(col, type, lb, ub);
    invalidate(lp, kStaleSolutions);
}

// Only the integer solution depends on the kind, so the basis and the other solution statuses
// stay.
void lpx_set_col_kind(LPX *lp, int j, int kind) {
    if (lp->klass != LPX_MIP) lib_fault("lpx_set_col_kind: not a MIP problem");
    LPXCOL *col = col_of(lp, j, "lpx_set_col_kind");
    if (!(kind == LPX_CV || kind == LPX_IV))
        lib_fault("lpx_set_col_kind: j = %d; kind = %d; invalid column kind", j, kind);
    col->kind = kind;
    invalidate(lp, kStaleMip);
}

void lpx_set_rii(LPX *lp, int i, double rii) {
    LPXROW *row = row_of(lp, i, "lpx_set_rii");
    // Written as a negated comparison so that a NaN is refused together with zero and negative
    // factors.
    if (!(rii > 0.0)) lib_fault("lpx_set_rii: i = %d; rii = %g; invalid scale factor", i, rii);
    row->rii = rii;
    // A scale factor affects the basis status alone here; the solution statuses keep their values.
    invalidate(lp, kStaleBasis);
}

void lpx_set_sjj(LPX *lp, int j, double sjj) {
    LPXCOL *col = col_of(lp, j, "lpx_set_sjj");
    if (!(sjj > 0.0)) lib_fault("lpx_set_sjj: j = %d; sjj = %g; invalid scale factor", j, sjj);
    col->sjj = sjj;
    invalidate(lp, kStaleBasis);
}

// Making a variable basic or non-basic changes which columns form the basis matrix, so the stored
// basis becomes undefined until lpx_put_lp_basis is called again with LPX_B_VALID.
void lpx_set_row_stat(LPX *lp, int i, int stat) {
    LPXROW *row = row_of(lp, i, "lpx_set_row_stat");
    if (!(LPX_BS <= stat && stat <= LPX_NS))
        lib_fault("lpx_set_row_stat: i = %d; stat = %d; invalid status", i, stat);
    store_status(row, stat);
    invalidate(lp, kStaleAll);
}

void lpx_set_col_stat(LPX *lp, int j, int stat) {
    LPXCOL *col = col_of(lp, j, "lpx_set_col_stat");
    if (!(LPX_BS <= stat && stat <= LPX_NS))
        lib_fault("lpx_set_col_stat: j = %d; stat = %d; invalid status", j, stat);
    // The column's current type decides the outcome, so set the bounds before the status when both
    // are to change.
    store_status(col, stat);
    invalidate(lp, kStaleAll);
}
}
