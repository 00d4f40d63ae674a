/* Operations on the current basis of a problem object: factorization, solves
   with the basis matrix, the basic solution, rows and columns of the simplex
   table, ratio tests, the check of the optimality conditions and the
   sensitivity report.  Everything is in the problem's own, unscaled units. */

#ifndef OVIX_LPX_BASIS_H
#define OVIX_LPX_BASIS_H

#include "ovix/common.h"
#include "ovix/lpx.h"

OVX_BEGIN_DECLS

/* Result of lpx_check_kkt: for each condition the largest absolute and
   relative error, where it occurs (0 if nowhere) and a quality letter
   ('H' <= 1e-9 < 'M' <= 1e-6 < 'L' <= 1e-3 < '?'). */
typedef struct LPXKKT LPXKKT;
struct LPXKKT {
    /* primal equations x_R = A*x_S */
    double pe_ae_max;
    int pe_ae_row;
    double pe_re_max;
    int pe_re_row;
    int pe_quality;
    /* primal bounds of the basic variables (variable numbers 1..m+n) */
    double pb_ae_max;
    int pb_ae_ind;
    double pb_re_max;
    int pb_re_ind;
    int pb_quality;
    /* dual equations (column numbers 1..n) */
    double de_ae_max;
    int de_ae_col;
    double de_re_max;
    int de_re_col;
    int de_quality;
    /* signs of the reduced costs of the non-basic variables */
    double db_ae_max;
    int db_ae_ind;
    double db_re_max;
    int db_re_ind;
    int db_quality;
    /* complementary slackness: not measured, always 0 and 'H' */
    double cs_ae_max;
    int cs_ae_ind;
    double cs_re_max;
    int cs_re_ind;
    int cs_quality;
};

#define lpx_invert ovx_lpx_invert
#define lpx_ftran ovx_lpx_ftran
#define lpx_btran ovx_lpx_btran
#define lpx_eval_b_prim ovx_lpx_eval_b_prim
#define lpx_eval_b_dual ovx_lpx_eval_b_dual
#define lpx_warm_up ovx_lpx_warm_up
#define lpx_eval_tab_row ovx_lpx_eval_tab_row
#define lpx_eval_tab_col ovx_lpx_eval_tab_col
#define lpx_transform_row ovx_lpx_transform_row
#define lpx_transform_col ovx_lpx_transform_col
#define lpx_prim_ratio_test ovx_lpx_prim_ratio_test
#define lpx_dual_ratio_test ovx_lpx_dual_ratio_test
#define lpx_check_kkt ovx_lpx_check_kkt
#define lpx_print_sens_bnds ovx_lpx_print_sens_bnds

/* Factorizes the basis that the statuses define: 0 success, 1 singular,
   2 ill-conditioned, 3 not exactly m basic variables. */
OVX_API int lpx_invert(LPX *lp);
/* x[1..m]: b by row on entry, B^-1*b by basis position on exit. */
OVX_API void lpx_ftran(LPX *lp, double x[]);
/* x[1..m]: b by basis position on entry, B^-T*b by row on exit. */
OVX_API void lpx_btran(LPX *lp, double x[]);
/* Values (reduced costs) of every variable in the current basic solution. */
OVX_API void lpx_eval_b_prim(LPX *lp, double row_prim[], double col_prim[]);
OVX_API void lpx_eval_b_dual(LPX *lp, double row_dual[], double col_dual[]);
/* Factorizes if needed, then computes, classifies and stores the basic
   solution: LPX_E_OK, LPX_E_EMPTY, LPX_E_SING, or LPX_E_BADB when the
   statuses do not define exactly m basic variables. */
OVX_API int lpx_warm_up(LPX *lp);

/* Row of the simplex table of basic variable k (1..m+n): non-basic variable
   numbers and coefficients into ind[1..len], val[1..len], len <= n. */
OVX_API int lpx_eval_tab_row(LPX *lp, int k, int ind[], double val[]);
/* Column of the simplex table of non-basic variable k: basic variable
   numbers in basis order and their rates of change, len <= m. */
OVX_API int lpx_eval_tab_col(LPX *lp, int k, int ind[], double val[]);
/* Rewrites a linear form in structural variables (ind are column numbers)
   in terms of the non-basic variables, in place; ind and val need room
   for n entries. */
OVX_API int lpx_transform_row(LPX *lp, int len, int ind[], double val[]);
/* Rewrites a column (ind are row numbers) as B^-1 times it, in place, as
   pairs (basic variable, value); ind and val need room for m entries. */
OVX_API int lpx_transform_col(LPX *lp, int len, int ind[], double val[]);
/* The basic variable of a table column that reaches a bound first when the
   non-basic variable moves in direction how (+1 or -1); 0 if none. */
OVX_API int lpx_prim_ratio_test(LPX *lp, int len, const int ind[], const double val[], int how,
                                double tol);
/* The non-basic variable of a table row whose reduced cost reaches zero
   first when the basic variable moves in direction how; 0 if none. */
OVX_API int lpx_dual_ratio_test(LPX *lp, int len, const int ind[], const double val[], int how,
                                double tol);

/* Measures the optimality conditions of the stored basic solution, in the
   scaled problem if scaled != 0, in the problem's own units otherwise. */
OVX_API void lpx_check_kkt(LPX *lp, int scaled, LPXKKT *kkt);

/* Writes the ranges of objective coefficients and bounds within which the
   basis stays optimal: 0 success, 1 failure. */
OVX_API int lpx_print_sens_bnds(LPX *lp, const char *fname);

OVX_END_DECLS

#endif
