/* Simplex workspace: the LP in the form the simplex method works on, every
   step of a simplex iteration, the pricing and ratio tests, the pricing
   weights, and the searches (primal phases I and II, dual phase II) with
   their driver. */

#ifndef OVIX_SPX_H
#define OVIX_SPX_H

#include "ovix/common.h"
#include "ovix/inv.h"

OVX_BEGIN_DECLS

/* Arrays are 1-based; element 0 is allocated and not used except coef[0].
   Variables 1..m are the auxiliary variables (rows), m+1..m+n the
   structural variables (columns), tied by x_R = A*x_S. */
typedef struct SPX SPX;
struct SPX {
    int m;          /* number of rows */
    int n;          /* number of columns */
    int *typx;      /* type of each variable, LPX_FR .. LPX_FX [1+m+n] */
    double *lb;     /* lower bounds (0 where absent) [1+m+n] */
    double *ub;     /* upper bounds (0 where absent) [1+m+n] */
    int dir;        /* LPX_MIN or LPX_MAX */
    double *coef;   /* objective coefficients; coef[0] is the constant [1+m+n] */
    int *ar_ptr;    /* A by rows: row i is ar_ptr[i] .. ar_ptr[i+1]-1 [1+m+1] */
    int *ar_ind;    /* column numbers 1..n */
    double *ar_val; /* values */
    int *ac_ptr;    /* A by columns: column j is ac_ptr[j] .. ac_ptr[j+1]-1 [1+n+1] */
    int *ac_ind;    /* row numbers 1..m */
    double *ac_val; /* values */
    int b_stat;     /* LPX_B_VALID when inv factorizes the current B */
    int p_stat;     /* primal status, LPX_P_UNDEF .. LPX_P_NOFEAS */
    int d_stat;     /* dual status, LPX_D_UNDEF .. LPX_D_NOFEAS */
    int *tagx;      /* status of each variable, LPX_BS .. LPX_NS [1+m+n] */
    int *posx;      /* i if x[k] is xB[i], m+j if it is xN[j] [1+m+n] */
    int *indx;      /* inverse of posx [1+m+n] */
    INV *inv;       /* factorization of B, NULL until the first inversion */
    double *bbar;   /* values of the basic variables [1+m] */
    double *pi;     /* simplex multipliers [1+m] */
    double *cbar;   /* reduced costs of the non-basic variables [1+n] */
    int ray_var;    /* variable along which phase II found the objective unbounded */
    int msg_lev;    /* message level 0..3 */
    int dual;       /* non-zero: dual simplex on a dual feasible start */
    int price;      /* non-zero: steepest edge pricing; zero: textbook */
    double relax;   /* relaxation factor of the ratio tests */
    double tol_bnd; /* relative primal feasibility tolerance */
    double tol_dj;  /* absolute dual feasibility tolerance */
    double tol_piv; /* relative pivot tolerance */
    double obj_ll;  /* lower limit of the objective (dual simplex) */
    double obj_ul;  /* upper limit of the objective (dual simplex) */
    int it_lim;     /* remaining iteration limit; negative means none */
    int it_cnt;     /* iteration count */
    double tm_lim;  /* remaining time limit in seconds; negative means none */
    int out_frq;    /* output frequency in iterations */
    double out_dly; /* output delay in seconds */
    int meth;       /* 0 between searches, 'P' or 'D' during one */
    int p;          /* leaving xB[p]; -1 bound flip; 0 none */
    int p_tag;      /* status of xB[p] once it leaves */
    int q;          /* entering xN[q]; 0 none */
    double *rho;    /* row p of the inverse of B [1+m] */
    double *ap;     /* row p of the simplex table [1+n] */
    double *aq;     /* column q of the simplex table [1+m] */
    double *gvec;   /* primal steepest edge weights [1+n] */
    double *dvec;   /* dual steepest edge weights [1+m] */
    int *refsp;     /* reference space marks [1+m+n], only with price */
    int ref_cnt;    /* weight updates left before the reference space is reset */
    double *work;   /* scratch [1+m+n] */
    int *orig_typx; /* types, bounds, sense and objective before phase I */
    double *orig_lb;
    double *orig_ub;
    int orig_dir;
    double *orig_coef;
};

#define spx_invert ovx_spx_invert
#define spx_ftran ovx_spx_ftran
#define spx_btran ovx_spx_btran
#define spx_update ovx_spx_update
#define spx_eval_xn_j ovx_spx_eval_xn_j
#define spx_eval_bbar ovx_spx_eval_bbar
#define spx_eval_pi ovx_spx_eval_pi
#define spx_eval_cbar ovx_spx_eval_cbar
#define spx_eval_obj ovx_spx_eval_obj
#define spx_check_bbar ovx_spx_check_bbar
#define spx_check_cbar ovx_spx_check_cbar
#define spx_eval_col ovx_spx_eval_col
#define spx_eval_rho ovx_spx_eval_rho
#define spx_eval_row ovx_spx_eval_row
#define spx_update_bbar ovx_spx_update_bbar
#define spx_update_pi ovx_spx_update_pi
#define spx_update_cbar ovx_spx_update_cbar
#define spx_change_basis ovx_spx_change_basis
#define spx_err_in_bbar ovx_spx_err_in_bbar
#define spx_err_in_pi ovx_spx_err_in_pi
#define spx_err_in_cbar ovx_spx_err_in_cbar

/* Factorizes B: 0 success, 1 singular, 2 ill-conditioned. */
OVX_API int spx_invert(SPX *spx);
/* B*x = b and B'*x = b in place; save != 0 keeps the spike for spx_update. */
OVX_API void spx_ftran(SPX *spx, double x[], int save);
OVX_API void spx_btran(SPX *spx, double x[]);
/* Replaces column j of the factorization; the code of inv_update. */
OVX_API int spx_update(SPX *spx, int j);
OVX_API double spx_eval_xn_j(SPX *spx, int j);
OVX_API void spx_eval_bbar(SPX *spx);
OVX_API void spx_eval_pi(SPX *spx);
OVX_API void spx_eval_cbar(SPX *spx);
OVX_API double spx_eval_obj(SPX *spx);
/* Sums of the primal (relative) and dual (absolute) infeasibilities above tol. */
OVX_API double spx_check_bbar(SPX *spx, double tol);
OVX_API double spx_check_cbar(SPX *spx, double tol);
/* Column j and row (for rho) of the simplex table; row i of the inverse of B. */
OVX_API void spx_eval_col(SPX *spx, int j, double col[], int save);
OVX_API void spx_eval_rho(SPX *spx, int i, double rho[]);
OVX_API void spx_eval_row(SPX *spx, const double rho[], double row[]);
/* Updates for the chosen p and q; they must precede spx_change_basis. */
OVX_API void spx_update_bbar(SPX *spx, double *obj);
OVX_API void spx_update_pi(SPX *spx);
OVX_API void spx_update_cbar(SPX *spx, int all);
/* Basis change or bound flip; the code of spx_update (0 for a flip). */
OVX_API int spx_change_basis(SPX *spx);
/* Largest difference from a fresh computation; for checking only. */
OVX_API double spx_err_in_bbar(SPX *spx);
OVX_API double spx_err_in_pi(SPX *spx);
OVX_API double spx_err_in_cbar(SPX *spx, int all);

#define spx_prim_chuzc ovx_spx_prim_chuzc
#define spx_prim_chuzr ovx_spx_prim_chuzr
#define spx_dual_chuzr ovx_spx_dual_chuzr
#define spx_dual_chuzc ovx_spx_dual_chuzc
#define spx_reset_refsp ovx_spx_reset_refsp
#define spx_update_gvec ovx_spx_update_gvec
#define spx_update_dvec ovx_spx_update_dvec
#define spx_err_in_gvec ovx_spx_err_in_gvec
#define spx_err_in_dvec ovx_spx_err_in_dvec

/* Primal pricing: sets q; 1 if the basic solution had to be recomputed. */
OVX_API int spx_prim_chuzc(SPX *spx, double tol);
/* Primal ratio test: sets p and p_tag; returns 0. */
OVX_API int spx_prim_chuzr(SPX *spx, double tol);
/* Dual pricing: sets p and p_tag. */
OVX_API void spx_dual_chuzr(SPX *spx, double tol);
/* Dual ratio test: sets q; returns 0. */
OVX_API int spx_dual_chuzc(SPX *spx, double tol);
OVX_API void spx_reset_refsp(SPX *spx);
OVX_API void spx_update_gvec(SPX *spx);
OVX_API void spx_update_dvec(SPX *spx);
OVX_API double spx_err_in_gvec(SPX *spx);
OVX_API double spx_err_in_dvec(SPX *spx);

#define spx_warm_up ovx_spx_warm_up
#define spx_prim_feas ovx_spx_prim_feas
#define spx_prim_opt ovx_spx_prim_opt
#define spx_dual_opt ovx_spx_dual_opt
#define spx_simplex ovx_spx_simplex

/* The searches and the driver return LPX_E_ codes. */
OVX_API int spx_warm_up(SPX *spx);
OVX_API int spx_prim_feas(SPX *spx);
OVX_API int spx_prim_opt(SPX *spx);
OVX_API int spx_dual_opt(SPX *spx);
OVX_API int spx_simplex(SPX *spx);

OVX_END_DECLS

#endif
