// Presolver workspace: the working copy of an LP as pool records in doubly
// linked lists, the active queues, the transformation history, the reduced
// problem built from what is left, and the solution arrays through which the
// recovered solution goes back into the problem object.

#include "presolve/lpp_internal.h"

namespace {

// These two values stand for a missing bound and are recognised by exact comparison, so a shift or
// scaling must skip them: after any such step the bound would count as finite.
constexpr double kNoLower = -DBL_MAX;
constexpr double kNoUpper = +DBL_MAX;

// Bounds of a variable of the given type in the workspace's form.
void bounds_of_type(int type, double lb, double ub, double *lo, double *up) {
    // Only the sides that the type uses are read: LPX_UP with ub = 4 gives the pair (-DBL_MAX, 4),
    // whatever lb holds. Fixed variables take the default branch, where lb alone sets both bounds.
    switch (type) {
    case LPX_FR:
        *lo = kNoLower, *up = kNoUpper;
        break;
    case LPX_LO:
        *lo = lb, *up = kNoUpper;
        break;
    case LPX_UP:
        *lo = kNoLower, *up = ub;
        break;
    case LPX_DB:
        *lo = lb, *up = ub;
        break;
    default:
        *lo = *up = lb;
        break;
    }
}

// The type that a pair of workspace bounds stands for.
int type_of_bounds(double lb, double ub) {
    // The comparison is exact, so bounds that differ only by rounding still give LPX_DB. Infinite
    // sides are tested first: (-DBL_MAX, 4) is LPX_UP and (2, 2) is LPX_FX.
    if (lb == kNoLower) return ub == kNoUpper ? LPX_FR : LPX_UP;
    if (ub == kNoUpper) return LPX_LO;
    return lb != ub ? LPX_DB : LPX_FX;
}

// A recovered non-basic status must fit the variable's type in the problem
// object.
void check_status_fits(int type, int tagx) {
    // Basic variables must be filtered out by the caller, since LPX_BS fits none of these cases.
    // Only a double-bounded variable has a choice, as it may rest on either bound.
    switch (type) {
    case LPX_FR:
        xassert(tagx == LPX_NF);
        break;
    case LPX_LO:
        xassert(tagx == LPX_NL);
        break;
    case LPX_UP:
        xassert(tagx == LPX_NU);
        break;
    case LPX_DB:
        xassert(tagx == LPX_NL || tagx == LPX_NU);
        break;
    case LPX_FX:
        xassert(tagx == LPX_NS);
        break;
    default:
        // The condition is false for any integer, so reaching this branch with an unknown type
        // always fails the assertion.
        lpp_assert(type != type, "type != type");
    }
}

// Rows and columns share the shape of their list and queue links.
template <typename T>
void push_to_list(T *&head, T *item) {
    // Items go in at the head, so a list runs from the newest item to the oldest; the reduced
    // problem is numbered in that order.
    item->prev = nullptr;
    item->next = head;
    if (item->next != nullptr) item->next->prev = item;
    head = item;
}

template <typename T>
void unlink_from_list(T *&head, T *item) {
    // An item without a predecessor is the head, so the head itself has to move. The item's own
    // links stay as they were; both callers free it right afterwards.
    if (item->prev == nullptr)
        head = item->next;
    else
        item->prev->next = item->next;
    if (item->next != nullptr) item->next->prev = item->prev;
}

LPPAIJ *new_element(LPP *lpp, LPPROW *row, LPPCOL *col, double val) {
    // The element is linked at the head of two lists at once, its row's through r_prev and r_next
    // and its column's through c_prev and c_next. Nothing looks for an existing element at the
    // same place, so a pair added twice would be held as two elements.
    LPPAIJ *aij = static_cast<LPPAIJ *>(dmp_get_atom(lpp->aij_pool));
    aij->row = row;
    aij->col = col;
    aij->val = val;
    aij->r_prev = nullptr;
    aij->r_next = row->ptr;
    if (aij->r_next != nullptr) aij->r_next->r_prev = aij;
    row->ptr = aij;
    aij->c_prev = nullptr;
    aij->c_next = col->ptr;
    if (aij->c_next != nullptr) aij->c_next->c_prev = aij;
    col->ptr = aij;
    return aij;
}

template <typename T>
void free_array(T *&a) {
    // The pointer is passed by reference and cleared, so an array freed early, as lpp_load_sol
    // does with row_ref, is not freed again by lpp_delete_wksp.
    if (a != nullptr) lib_ufree(a);
    a = nullptr;
}

void delete_pool(DMP *&pool) {
    if (pool != nullptr) dmp_delete_pool(pool);
    pool = nullptr;
}

} // namespace

extern "C" {

LPP *lpp_create_wksp(void) {
    // Every array pointer has to start as null, because lpp_delete_wksp may run at any stage and
    // frees whatever is not null.
    LPP *lpp = ovx::alloc<LPP>(1);
    lpp->orig_m = lpp->orig_n = lpp->orig_nnz = 0;
    lpp->orig_dir = LPX_MIN;
    lpp->nrows = lpp->ncols = 0;
    lpp->row_pool = dmp_create_pool(sizeof(LPPROW));
    lpp->col_pool = dmp_create_pool(sizeof(LPPCOL));
    lpp->aij_pool = dmp_create_pool(sizeof(LPPAIJ));
    lpp->row_ptr = nullptr;
    lpp->col_ptr = nullptr;
    lpp->row_queue = nullptr;
    lpp->col_queue = nullptr;
    lpp->c0 = 0.0;
    // Unlike the other pools this one has no fixed atom size: history records of different types,
    // and the lists hanging from them, share it.
    lpp->tqe_pool = dmp_create_pool(0);
    lpp->tqe_list = nullptr;
    lpp->m = lpp->n = lpp->nnz = 0;
    lpp->row_ref = lpp->col_ref = nullptr;
    lpp->row_stat = lpp->col_stat = nullptr;
    lpp->row_prim = lpp->row_dual = nullptr;
    lpp->col_prim = lpp->col_dual = nullptr;
    return lpp;
}

void lpp_load_orig(LPP *lpp, LPX *orig) {
    int m = lpx_get_num_rows(orig), n = lpx_get_num_cols(orig);
    lpp->orig_m = m;
    lpp->orig_n = n;
    lpp->orig_nnz = lpx_get_num_nz(orig);
    lpp->orig_dir = lpx_get_obj_dir(orig);
    // The workspace always minimises. For a maximisation problem the costs and the constant term
    // change sign on the way in, so a coefficient of 3 is stored as -3, and lpp_build_prob applies
    // the same factor to turn them back.
    double sense = lpp->orig_dir == LPX_MAX ? -1.0 : +1.0;
    ovx::Block<LPPROW *> row_of(1 + m);
    ovx::Block<LPPCOL *> col_of(1 + n);
    for (int i = 1; i <= m; i++) {
        int type;
        double lb, ub, lo, up;
        lpx_get_row_bnds(orig, i, &type, &lb, &ub);
        bounds_of_type(type, lb, ub, &lo, &up);
        // Numbers are given out by counting, so in a fresh workspace row i gets the number i, and
        // likewise for columns. lpp_unload_sol relies on this when it reads the first orig_m and
        // orig_n entries as the original rows and columns.
        row_of[i] = lpp_add_row(lpp, lo, up);
    }
    for (int j = 1; j <= n; j++) {
        int type;
        double lb, ub, lo, up;
        lpx_get_col_bnds(orig, j, &type, &lb, &ub);
        bounds_of_type(type, lb, ub, &lo, &up);
        col_of[j] = lpp_add_col(lpp, lo, up, sense * lpx_get_obj_coef(orig, j));
    }
    lpp->c0 = sense * lpx_get_obj_coef(orig, 0);
    ovx::Block<int> ind(1 + n);
    ovx::Block<double> val(1 + n);
    for (int i = 1; i <= m; i++) {
        int len = lpx_get_mat_row(orig, i, ind.get(), val.get());
        for (int k = 1; k <= len; k++) {
            // The object keeps no zero coefficients.
            xassert(val[k] != 0.0);
            new_element(lpp, row_of[i], col_of[ind[k]], val[k]);
        }
    }
}

LPPROW *lpp_add_row(LPP *lpp, double lb, double ub) {
    LPPROW *row = static_cast<LPPROW *>(dmp_get_atom(lpp->row_pool));
    // The counter never goes down when a row is removed, so a number is not reused and history
    // records can refer to rows that are long gone.
    row->i = ++lpp->nrows;
    row->lb = lb;
    row->ub = ub;
    row->ptr = nullptr;
    row->temp = 0;
    push_to_list(lpp->row_ptr, row);
    // The queue fields need their start values before the row is enqueued. A new row starts out
    // active, so that lpp_presolve examines it.
    row->in_queue = 0;
    row->q_prev = row->q_next = nullptr;
    lpp_enque_row(lpp, row);
    return row;
}

LPPCOL *lpp_add_col(LPP *lpp, double lb, double ub, double c) {
    LPPCOL *col = static_cast<LPPCOL *>(dmp_get_atom(lpp->col_pool));
    col->j = ++lpp->ncols;
    col->lb = lb;
    col->ub = ub;
    col->c = c;
    col->ptr = nullptr;
    push_to_list(lpp->col_ptr, col);
    col->in_queue = 0;
    col->q_prev = col->q_next = nullptr;
    lpp_enque_col(lpp, col);
    return col;
}

LPPAIJ *lpp_add_aij(LPP *lpp, LPPROW *row, LPPCOL *col, double val) {
    // The transformations divide by element values, for example a row bound by its only
    // coefficient, so a zero must not get in.
    xassert(val != 0.0);
    return new_element(lpp, row, col, val);
}

void lpp_remove_row(LPP *lpp, LPPROW *row) {
    // The row leaves the queue before its atom is freed, or the queue would keep a pointer to
    // freed memory. lpp_presolve has often taken it off already.
    ovx::lpp::dequeue(lpp->row_queue, row);
    while (row->ptr != nullptr) {
        LPPAIJ *aij = row->ptr;
        // Each column met here loses an element and may become empty or a singleton, so it is made
        // active again. This touches the column, which is why process_forcing_row, whose columns
        // are already freed, empties the row's list itself before calling.
        ovx::lpp::enqueue(lpp->col_queue, aij->col);
        ovx::lpp::unlink_from_col(aij);
        row->ptr = aij->r_next;
        dmp_free_atom(lpp->aij_pool, aij);
    }
    unlink_from_list(lpp->row_ptr, row);
    dmp_free_atom(lpp->row_pool, row);
}

void lpp_remove_col(LPP *lpp, LPPCOL *col) {
    // The mirror image of lpp_remove_row: the rows that lose an element become active. Bounds of
    // those rows must be adjusted beforehand, as process_fixed_col does, because the elements are
    // gone afterwards.
    ovx::lpp::dequeue(lpp->col_queue, col);
    while (col->ptr != nullptr) {
        LPPAIJ *aij = col->ptr;
        ovx::lpp::enqueue(lpp->row_queue, aij->row);
        ovx::lpp::unlink_from_row(aij);
        col->ptr = aij->c_next;
        dmp_free_atom(lpp->aij_pool, aij);
    }
    unlink_from_list(lpp->col_ptr, col);
    dmp_free_atom(lpp->col_pool, col);
}

void lpp_enque_row(LPP *lpp, LPPROW *row) {
    ovx::lpp::enqueue(lpp->row_queue, row);
}

void lpp_enque_col(LPP *lpp, LPPCOL *col) {
    ovx::lpp::enqueue(lpp->col_queue, col);
}

void lpp_deque_row(LPP *lpp, LPPROW *row) {
    ovx::lpp::dequeue(lpp->row_queue, row);
}

void lpp_deque_col(LPP *lpp, LPPCOL *col) {
    ovx::lpp::dequeue(lpp->col_queue, col);
}

void *lpp_append_tqe(LPP *lpp, int type, int size) {
    // The record goes in at the head, so walking the list meets the last transformation first, the
    // order needed to undo them. The caller fills in the returned info block.
    LPPTQE *tqe = static_cast<LPPTQE *>(dmp_get_atomv(lpp->tqe_pool, sizeof(LPPTQE)));
    tqe->type = type;
    tqe->info = dmp_get_atomv(lpp->tqe_pool, size);
    tqe->next = lpp->tqe_list;
    lpp->tqe_list = tqe;
    return tqe->info;
}

LPX *lpp_build_prob(LPP *lpp) {
    int m = 0, n = 0;
    for (LPPROW *row = lpp->row_ptr; row != nullptr; row = row->next) m++;
    for (LPPCOL *col = lpp->col_ptr; col != nullptr; col = col->next) n++;
    lpp->m = m;
    lpp->n = n;
    lpp->row_ref = ovx::alloc<int>(1 + m);
    lpp->col_ref = ovx::alloc<int>(1 + n);
    double sense = lpp->orig_dir == LPX_MAX ? -1.0 : +1.0;
    LPX *prob = lpx_create_prob();
    lpx_set_obj_dir(prob, lpp->orig_dir);
    lpx_set_obj_coef(prob, 0, sense * lpp->c0);
    // The caller must handle the case where presolving removed all rows or all columns; no empty
    // problem is built here.
    xassert(lpp->m > 0);
    lpx_add_rows(prob, m);
    LPPROW *row = lpp->row_ptr;
    for (int i = 1; i <= m; i++, row = row->next) {
        xassert(row != NULL);
        // The workspace number is saved before it is overwritten with the position in the new
        // problem. If the first row in the list is number 7, row_ref[1] becomes 7 and row->i
        // becomes 1.
        lpp->row_ref[i] = row->i;
        row->i = i;
        lpx_set_row_bnds(prob, i, type_of_bounds(row->lb, row->ub), row->lb, row->ub);
    }
    xassert(row == NULL);
    xassert(lpp->n > 0);
    lpx_add_cols(prob, n);
    LPPCOL *col = lpp->col_ptr;
    for (int j = 1; j <= n; j++, col = col->next) {
        xassert(col != NULL);
        lpp->col_ref[j] = col->j;
        col->j = j;
        lpx_set_col_bnds(prob, j, type_of_bounds(col->lb, col->ub), col->lb, col->ub);
        lpx_set_obj_coef(prob, j, sense * col->c);
    }
    xassert(col == NULL);
    // One slot per column is enough only while a row holds at most one element for each column.
    ovx::Block<int> ind(1 + n);
    ovx::Block<double> val(1 + n);
    for (row = lpp->row_ptr; row != nullptr; row = row->next) {
        int len = 0;
        for (LPPAIJ *aij = row->ptr; aij != nullptr; aij = aij->r_next) {
            len++;
            // This is already the new column number, so the matrix can be written only after the
            // loop that renumbers the columns.
            ind[len] = aij->col->j;
            val[len] = aij->val;
        }
        lpx_set_mat_row(prob, row->i, len, ind.get(), val.get());
    }
    lpp->nnz = lpx_get_num_nz(prob);
    // The whole working copy goes at once, and the list heads and queues that pointed into it are
    // cleared below. The history pool stays, since the recovery still needs it.
    delete_pool(lpp->row_pool);
    delete_pool(lpp->col_pool);
    delete_pool(lpp->aij_pool);
    lpp->row_ptr = nullptr;
    lpp->col_ptr = nullptr;
    lpp->row_queue = nullptr;
    lpp->col_queue = nullptr;
    return prob;
}

void lpp_alloc_sol(LPP *lpp) {
    // The arrays cover every number ever given out, not just the rows and columns left in the
    // reduced problem, because removed ones get their values back here too.
    int nrows = lpp->nrows, ncols = lpp->ncols;
    lpp->row_stat = ovx::alloc<int>(1 + nrows);
    lpp->row_prim = ovx::alloc<double>(1 + nrows);
    lpp->row_dual = ovx::alloc<double>(1 + nrows);
    lpp->col_stat = ovx::alloc<int>(1 + ncols);
    lpp->col_prim = ovx::alloc<double>(1 + ncols);
    lpp->col_dual = ovx::alloc<double>(1 + ncols);
    for (int i = 1; i <= nrows; i++) {
        // Status 0 marks an entry not yet set; lpp_load_sol checks for it before writing.
        lpp->row_stat[i] = 0;
        lpp->row_prim[i] = lpp->row_dual[i] = 0.0;
    }
    for (int j = 1; j <= ncols; j++) {
        lpp->col_stat[j] = 0;
        lpp->col_prim[j] = lpp->col_dual[j] = 0.0;
    }
}

void lpp_load_sol(LPP *lpp, LPX *prob) {
    xassert(lpx_get_num_rows(prob) == lpp->m);
    xassert(lpx_get_num_cols(prob) == lpp->n);
    xassert(lpx_get_obj_dir(prob) == lpp->orig_dir);
    xassert(lpx_get_status(prob) != LPX_UNDEF);
    double sense = lpp->orig_dir == LPX_MAX ? -1.0 : +1.0;
    for (int i = 1; i <= lpp->m; i++) {
        int stat;
        double prim, dual;
        lpx_get_row_info(prob, i, &stat, &prim, &dual);
        // The position in the reduced problem is mapped back to the workspace number, so a result
        // for row 1 with row_ref[1] = 7 lands in entry 7.
        int ref = lpp->row_ref[i];
        xassert(1 <= ref && ref <= lpp->nrows);
        xassert(lpp->row_stat[ref] == 0);
        lpp->row_stat[ref] = stat;
        lpp->row_prim[ref] = prim;
        // Dual values follow the sign of the objective, so they are brought into the minimisation
        // form of the workspace; lpp_unload_sol turns them back. Primal values need no change.
        lpp->row_dual[ref] = sense * dual;
    }
    for (int j = 1; j <= lpp->n; j++) {
        int stat;
        double prim, dual;
        lpx_get_col_info(prob, j, &stat, &prim, &dual);
        int ref = lpp->col_ref[j];
        xassert(1 <= ref && ref <= lpp->ncols);
        xassert(lpp->col_stat[ref] == 0);
        lpp->col_stat[ref] = stat;
        lpp->col_prim[ref] = prim;
        lpp->col_dual[ref] = sense * dual;
    }
    free_array(lpp->row_ref);
    free_array(lpp->col_ref);
}

void lpp_unload_sol(LPP *lpp, LPX *orig) {
    int m = lpp->orig_m, n = lpp->orig_n;
    xassert(lpx_get_num_rows(orig) == m);
    xassert(lpx_get_num_cols(orig) == n);
    xassert(lpx_get_obj_dir(orig) == lpp->orig_dir);
    xassert(m <= lpp->nrows);
    xassert(n <= lpp->ncols);
    for (int i = 1; i <= m; i++)
        if (lpp->row_stat[i] != LPX_BS)
            check_status_fits(lpx_get_row_type(orig, i), lpp->row_stat[i]);
    for (int j = 1; j <= n; j++)
        if (lpp->col_stat[j] != LPX_BS)
            check_status_fits(lpx_get_col_type(orig, j), lpp->col_stat[j]);
    if (lpp->orig_dir == LPX_MAX) {
        // The signs are flipped in the workspace's own arrays, so afterwards they no longer hold
        // the minimisation form.
        for (int i = 1; i <= m; i++) lpp->row_dual[i] = -lpp->row_dual[i];
        for (int j = 1; j <= n; j++) lpp->col_dual[j] = -lpp->col_dual[j];
    }
    lpx_put_solution(orig, LPX_P_FEAS, LPX_D_FEAS, lpp->row_stat, lpp->row_prim, lpp->row_dual,
                     lpp->col_stat, lpp->col_prim, lpp->col_dual);
}

void lpp_delete_wksp(LPP *lpp) {
    delete_pool(lpp->row_pool);
    delete_pool(lpp->col_pool);
    delete_pool(lpp->aij_pool);
    delete_pool(lpp->tqe_pool);
    free_array(lpp->row_ref);
    free_array(lpp->col_ref);
    free_array(lpp->row_stat);
    free_array(lpp->row_prim);
    free_array(lpp->row_dual);
    free_array(lpp->col_stat);
    free_array(lpp->col_prim);
    free_array(lpp->col_dual);
    lib_ufree(lpp);
}

} // extern "C"
