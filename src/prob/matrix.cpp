// The sparse constraint matrix: every element sits in the doubly linked list
// of its row and of its column. New elements go to the front of both lists,
// so a duplicate shows at the head of the crossing list.

#include "prob/prob_internal.h"

using namespace ovx::prob;

namespace {

// Touches the row links only, which lets loading and ordering build the two directions in separate
// passes.
void push_row_front(LPXROW *row, LPXAIJ *aij) {
    aij->r_prev = nullptr;
    aij->r_next = row->ptr;
    if (row->ptr != nullptr) row->ptr->r_prev = aij;
    row->ptr = aij;
}

void push_col_front(LPXCOL *col, LPXAIJ *aij) {
    aij->c_prev = nullptr;
    aij->c_next = col->ptr;
    if (col->ptr != nullptr) col->ptr->c_prev = aij;
    col->ptr = aij;
}

// The element knows its row and column but is in neither list yet; the caller has to push it into
// both.
LPXAIJ *new_element(LPX *lp, LPXROW *row, LPXCOL *col, double val) {
    auto *aij = static_cast<LPXAIJ *>(dmp_get_atom(lp->aij_pool));
    aij->row = row;
    aij->col = col;
    aij->val = val;
    aij->r_prev = aij->r_next = nullptr;
    aij->c_prev = aij->c_next = nullptr;
    return aij;
}

// Drops the list heads without freeing any element, so it has to go together with emptying
// aij_pool.
void empty_lists(LPX *lp) {
    for (int i = 1; i <= lp->m; i++) lp->row[i]->ptr = nullptr;
    for (int j = 1; j <= lp->n; j++) lp->col[j]->ptr = nullptr;
}

} // namespace

namespace ovx::prob {

// Takes elements from the head until the row is empty. The row links of the next element need no
// repair, since it is removed in turn; the column lists outlive the loop and must be closed around
// each gap.
void clear_row_elements(LPX *lp, LPXROW *row) {
    while (row->ptr != nullptr) {
        LPXAIJ *aij = row->ptr;
        row->ptr = aij->r_next;
        // Without a predecessor the element heads its column list, so the column's own pointer has
        // to move past it.
        if (aij->c_prev == nullptr)
            aij->col->ptr = aij->c_next;
        else
            aij->c_prev->c_next = aij->c_next;
        if (aij->c_next != nullptr) aij->c_next->c_prev = aij->c_prev;
        dmp_free_atom(lp->aij_pool, aij);
    }
}

// Mirror image of clear_row_elements: here the row lists are the ones that survive and get
// relinked.
void clear_col_elements(LPX *lp, LPXCOL *col) {
    while (col->ptr != nullptr) {
        LPXAIJ *aij = col->ptr;
        col->ptr = aij->c_next;
        if (aij->r_prev == nullptr)
            aij->row->ptr = aij->r_next;
        else
            aij->r_prev->r_next = aij->r_next;
        if (aij->r_next != nullptr) aij->r_next->r_prev = aij->r_prev;
        dmp_free_atom(lp->aij_pool, aij);
    }
}

} // namespace ovx::prob

extern "C" {

// Replaces the whole matrix by the triplets 1..ne; entry 0 of the arrays is not read. The first
// pass checks them and builds the row lists, the second derives the column lists from those. With
// ne = 0 the matrix is left empty.
void lpx_load_matrix(LPX *lp, int ne, const int ia[], const int ja[], const double ar[]) {
    empty_lists(lp);
    dmp_free_all(lp->aij_pool);
    if (ne < 0) lib_fault("lpx_load_matrix: ne = %d; invalid number of matrix elements", ne);
    for (int k = 1; k <= ne; k++) {
        int i = ia[k], j = ja[k];
        if (!(1 <= i && i <= lp->m))
            lib_fault("lpx_load_matrix: ia[%d] = %d; row index out of range", k, i);
        if (!(1 <= j && j <= lp->n))
            lib_fault("lpx_load_matrix: ja[%d] = %d; column index out of range", k, j);
        if (ar[k] == 0.0) lib_fault("lpx_load_matrix: ar[%d] = 0; zero element not allowed", k);
        LPXROW *row = lp->row[i];
        push_row_front(row, new_element(lp, row, lp->col[j], ar[k]));
    }
    // Row by row, so a column list that already starts with this row's
    // element reveals a pair given twice.
    for (int i = 1; i <= lp->m; i++) {
        LPXROW *row = lp->row[i];
        // Only column links change here, so following r_next stays valid. Given (1,2), (1,3),
        // (1,2), row 1 lists triplets 3, 2, 1: triplet 3 enters column 2, then triplet 1 finds row
        // 1 already at its head.
        for (LPXAIJ *aij = row->ptr; aij != nullptr; aij = aij->r_next) {
            LPXCOL *col = aij->col;
            if (col->ptr != nullptr && col->ptr->row == row) {
                // Searching from the end reports the last triplet of the pair, number 3 in that
                // example. The search must end, because the element was made from one of the
                // triplets.
                int k = ne;
                while (!(ia[k] == i && ja[k] == col->j)) k--;
                lib_fault("lpx_load_mat: ia[%d] = %d; ja[%d] = %d; duplicate elements not allowed",
                          k, i, k, col->j);
            }
            push_col_front(col, aij);
        }
    }
    invalidate(lp, kStaleAll);
}

// The old row is removed first, so ind and val describe the complete new row, and len = 0 merely
// empties it.
void lpx_set_mat_row(LPX *lp, int i, int len, const int ind[], const double val[]) {
    LPXROW *row = row_of(lp, i, "lpx_set_mat_row");
    clear_row_elements(lp, row);
    if (!(0 <= len && len <= lp->n))
        lib_fault("lpx_set_mat_row: i = %d; len = %d; invalid row length", i, len);
    for (int k = 1; k <= len; k++) {
        int j = ind[k];
        if (!(1 <= j && j <= lp->n))
            lib_fault("lpx_set_mat_row: i = %d; ind[%d] = %d; column index out of range", i, k, j);
        LPXCOL *col = lp->col[j];
        // Clearing took this row out of every column list, so meeting it at the head means that
        // this very call has already stored an element in column j.
        if (col->ptr != nullptr && col->ptr->row == row)
            lib_fault("lpx_set_mat_row: i = %d; ind[%d] = %d; duplicate column indices not allowed",
                      i, k, j);
        if (val[k] == 0.0)
            lib_fault("lpx_set_mat_row: i = %d; ind[%d] = %d; zero element not allowed", i, k, j);
        LPXAIJ *aij = new_element(lp, row, col, val[k]);
        push_row_front(row, aij);
        push_col_front(col, aij);
    }
    invalidate(lp, kStaleAll);
}

// Same scheme as lpx_set_mat_row with the roles exchanged: a repeated row index shows as this
// column at the head of the row list.
void lpx_set_mat_col(LPX *lp, int j, int len, const int ind[], const double val[]) {
    LPXCOL *col = col_of(lp, j, "lpx_set_mat_col");
    clear_col_elements(lp, col);
    if (!(0 <= len && len <= lp->m))
        lib_fault("lpx_set_mat_col: j = %d; len = %d; invalid column length", j, len);
    for (int k = 1; k <= len; k++) {
        int i = ind[k];
        if (!(1 <= i && i <= lp->m))
            lib_fault("lpx_set_mat_col: j = %d; ind[%d] = %d; row index out of range", j, k, i);
        LPXROW *row = lp->row[i];
        if (row->ptr != nullptr && row->ptr->col == col)
            lib_fault("lpx_set_mat_col: j = %d; ind[%d] = %d; duplicate row indices not allowed", j,
                      k, i);
        if (val[k] == 0.0)
            lib_fault("lpx_set_mat_col: j = %d; ind[%d] = %d; zero element not allowed", j, k, i);
        LPXAIJ *aij = new_element(lp, row, col, val[k]);
        push_row_front(row, aij);
        push_col_front(col, aij);
    }
    invalidate(lp, kStaleAll);
}

// Relinks the existing elements without creating or freeing any. The matrix itself is unchanged,
// so no status becomes stale.
void lpx_order_matrix(LPX *lp) {
    // Pushing to the front while walking backwards leaves each list ascending.
    for (int i = 1; i <= lp->m; i++) lp->row[i]->ptr = nullptr;
    // Column 1 is handled last and so ends up in front: a row holding columns 3, 1, 2 comes out as
    // 1, 2, 3.
    for (int j = lp->n; j >= 1; j--)
        for (LPXAIJ *aij = lp->col[j]->ptr; aij != nullptr; aij = aij->c_next)
            push_row_front(aij->row, aij);
    // The row lists now reach every element, so the column heads can be dropped and rebuilt from
    // them.
    for (int j = 1; j <= lp->n; j++) lp->col[j]->ptr = nullptr;
    for (int i = lp->m; i >= 1; i--)
        for (LPXAIJ *aij = lp->row[i]->ptr; aij != nullptr; aij = aij->r_next)
            push_col_front(aij->col, aij);
}

// Either array may be null, and with both null the call just counts. Filling starts at position 1,
// so a full row needs n + 1 entries. Elements come in list order, which is ascending only after
// lpx_order_matrix or suitable insertion.
int lpx_get_mat_row(LPX *lp, int i, int ind[], double val[]) {
    LPXROW *row = row_of(lp, i, "lpx_get_mat_row");
    int len = 0;
    for (LPXAIJ *aij = row->ptr; aij != nullptr; aij = aij->r_next) {
        len++;
        // Checked before writing: a broken list must not run past the caller's arrays.
        xassert(len <= lp->n);
        if (ind != nullptr) ind[len] = aij->col->j;
        if (val != nullptr) val[len] = aij->val;
    }
    return len;
}

int lpx_get_mat_col(LPX *lp, int j, int ind[], double val[]) {
    LPXCOL *col = col_of(lp, j, "lpx_get_mat_col");
    int len = 0;
    for (LPXAIJ *aij = col->ptr; aij != nullptr; aij = aij->c_next) {
        len++;
        // A column holds at most one element per row, so a count above m can only come from a
        // damaged or circular list.
        xassert(len <= lp->m);
        if (ind != nullptr) ind[len] = aij->row->i;
        if (val != nullptr) val[len] = aij->val;
    }
    return len;
}
}
