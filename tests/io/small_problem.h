// A small MIP that uses every row type, every column type, integer blocks
// in the middle and at the end, an empty column and a constant term.

#ifndef OVIX_TESTS_IO_SMALL_PROBLEM_H
#define OVIX_TESTS_IO_SMALL_PROBLEM_H

#include "ovix/lpx.h"

namespace io_test {

// Builds the same fixed problem on each call, for tests that compare exact text and counts: 6
// rows, 9 columns and 12 constraint coefficients. Rows and columns are added before anything
// refers to their indices, and the coefficients are loaded last. The caller owns the result.
inline LPX *small_problem() {
    LPX *lp = lpx_create_prob();
    lpx_set_prob_name(lp, "SMALL");
    lpx_set_obj_name(lp, "obj");
    lpx_set_class(lp, LPX_MIP);
    lpx_add_rows(lp, 6);
    // Rows and columns are numbered from 1, so element 0 is a filler.
    const char *rows[] = {"", "r1", "r2", "rng1", "rng2", "rng3", "eq"};
    for (int i = 1; i <= 6; i++) lpx_set_row_name(lp, i, rows[i]);
    lpx_set_row_bnds(lp, 1, LPX_UP, 0, 10);
    lpx_set_row_bnds(lp, 2, LPX_LO, -3, 0);
    lpx_set_row_bnds(lp, 3, LPX_DB, -5, -2);
    lpx_set_row_bnds(lp, 4, LPX_DB, 2, 5);
    lpx_set_row_bnds(lp, 5, LPX_DB, -1, 4);
    lpx_set_row_bnds(lp, 6, LPX_FX, 7, 7);
    lpx_add_cols(lp, 9);
    const char *cols[] = {"", "x", "y", "z", "w", "v", "u", "t", "s", "q"};
    for (int j = 1; j <= 9; j++) lpx_set_col_name(lp, j, cols[j]);
    lpx_set_col_bnds(lp, 1, LPX_LO, 0, 0);
    lpx_set_col_bnds(lp, 2, LPX_DB, 0, 1);
    lpx_set_col_bnds(lp, 3, LPX_UP, 0, 3);
    lpx_set_col_bnds(lp, 4, LPX_DB, 0, 7);
    lpx_set_col_bnds(lp, 5, LPX_FR, 0, 0);
    lpx_set_col_bnds(lp, 6, LPX_FX, 4, 4);
    lpx_set_col_bnds(lp, 7, LPX_LO, 1.5, 0);
    lpx_set_col_bnds(lp, 8, LPX_DB, -2, 6);
    lpx_set_col_bnds(lp, 9, LPX_LO, 0, 0);
    // Columns 2 and 3 form the inner integer block, column 9 the final one.
    lpx_set_col_kind(lp, 2, LPX_IV);
    lpx_set_col_kind(lp, 3, LPX_IV);
    lpx_set_col_kind(lp, 9, LPX_IV);
    lpx_set_obj_coef(lp, 0, 2.5);
    lpx_set_obj_coef(lp, 1, 1);
    lpx_set_obj_coef(lp, 2, -1);
    // Triplets also start at index 1. Column 5 never occurs in ja, which makes it the empty
    // column.
    const int ia[] = {0, 1, 2, 3, 1, 6, 4, 5, 6, 1, 2, 1, 1};
    const int ja[] = {0, 1, 1, 1, 2, 3, 4, 4, 4, 6, 7, 8, 9};
    const double ar[] = {0, 1, 2, 3, 1, 1, 1, 1, 2, -1, 1, 1, 1};
    lpx_load_matrix(lp, 12, ia, ja, ar);
    lpx_order_matrix(lp);
    return lp;
}

} // namespace io_test

#endif
