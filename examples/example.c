/* Solves  maximize z = 3x + 2y  subject to  x + y <= 4,  x + 3y <= 6,  x, y >= 0. */

#include <stdio.h>

#include <ovix.h>

int main(void) {
    int ia[1 + 4] = {0, 1, 1, 2, 2}, ja[1 + 4] = {0, 1, 2, 1, 2};
    double ar[1 + 4] = {0, 1.0, 1.0, 1.0, 3.0}; /* element 0 of every array is unused */
    LPX *lp = lpx_create_prob();
    lpx_set_obj_dir(lp, LPX_MAX);
    lpx_add_rows(lp, 2);
    lpx_add_cols(lp, 2);
    lpx_set_row_bnds(lp, 1, LPX_UP, 0.0, 4.0);
    lpx_set_row_bnds(lp, 2, LPX_UP, 0.0, 6.0);
    lpx_set_col_bnds(lp, 1, LPX_LO, 0.0, 0.0);
    lpx_set_col_bnds(lp, 2, LPX_LO, 0.0, 0.0);
    lpx_set_obj_coef(lp, 1, 3.0);
    lpx_set_obj_coef(lp, 2, 2.0);
    lpx_load_matrix(lp, 4, ia, ja, ar);
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 1); /* errors only */
    if (lpx_simplex(lp) != LPX_E_OK || lpx_get_status(lp) != LPX_OPT) return 1;
    printf("z = %g, x = %g, y = %g\n", lpx_get_obj_val(lp), lpx_get_col_prim(lp, 1),
           lpx_get_col_prim(lp, 2));
    lpx_delete_prob(lp);
    return 0;
}
