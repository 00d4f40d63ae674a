/* Problem object: one linear or mixed-integer program with its rows, columns,
   sparse constraint matrix, names and name index, stored solutions and
   control parameters. */

#ifndef OVIX_LPX_H
#define OVIX_LPX_H

#include "ovix/common.h"
#include "ovix/avl.h"
#include "ovix/dmp.h"
#include "ovix/inv.h"
#include "ovix/str.h"

OVX_BEGIN_DECLS

/* Problem class. */
#define LPX_LP 100  /* linear program */
#define LPX_MIP 101 /* mixed-integer program */

/* Type of a row or column variable. */
#define LPX_FR 110 /* free */
#define LPX_LO 111 /* lower bound only */
#define LPX_UP 112 /* upper bound only */
#define LPX_DB 113 /* double-bounded */
#define LPX_FX 114 /* fixed */

/* Objective sense. */
#define LPX_MIN 120
#define LPX_MAX 121

/* Status of the basis factorization. */
#define LPX_B_UNDEF 130 /* no valid factorization */
#define LPX_B_VALID 131 /* basis and b_inv describe the current basis */

/* Primal status of the basic solution. */
#define LPX_P_UNDEF 132
#define LPX_P_FEAS 133
#define LPX_P_INFEAS 134
#define LPX_P_NOFEAS 135 /* no primal feasible solution exists */

/* Dual status of the basic solution. */
#define LPX_D_UNDEF 136
#define LPX_D_FEAS 137
#define LPX_D_INFEAS 138
#define LPX_D_NOFEAS 139 /* no dual feasible solution exists */

/* Status of a variable in the basis. */
#define LPX_BS 140 /* basic */
#define LPX_NL 141 /* non-basic on its lower bound */
#define LPX_NU 142 /* non-basic on its upper bound */
#define LPX_NF 143 /* non-basic free (value 0) */
#define LPX_NS 144 /* non-basic fixed */

/* Status of the interior-point solution. */
#define LPX_T_UNDEF 150
#define LPX_T_OPT 151

/* Kind of a column. */
#define LPX_CV 160 /* continuous */
#define LPX_IV 161 /* integer */

/* Status of the integer solution. */
#define LPX_I_UNDEF 170
#define LPX_I_OPT 171
#define LPX_I_FEAS 172   /* found, not proven optimal */
#define LPX_I_NOFEAS 173 /* no integer feasible solution exists */

/* Generic status of the basic solution (lpx_get_status). */
#define LPX_OPT 180
#define LPX_FEAS 181
#define LPX_INFEAS 182
#define LPX_NOFEAS 183
#define LPX_UNBND 184
#define LPX_UNDEF 185

/* Return codes of the solvers. */
#define LPX_E_OK 200     /* success */
#define LPX_E_EMPTY 201  /* the problem has no rows or no columns */
#define LPX_E_BADB 202   /* the basis is invalid */
#define LPX_E_INFEAS 203 /* the starting basic solution is infeasible */
#define LPX_E_FAULT 204  /* the solver cannot start */
#define LPX_E_OBJLL 205  /* the objective fell to its lower limit */
#define LPX_E_OBJUL 206  /* the objective rose to its upper limit */
#define LPX_E_ITLIM 207  /* iteration limit reached */
#define LPX_E_TMLIM 208  /* time limit reached */
#define LPX_E_NOFEAS 209 /* no feasible solution exists */
#define LPX_E_INSTAB 210 /* numerical instability */
#define LPX_E_SING 211   /* the basis matrix is singular or ill-conditioned */
#define LPX_E_NOCONV 212 /* the interior-point method does not converge */
#define LPX_E_NOPFS 213  /* the presolver found no primal feasible solution */
#define LPX_E_NODFS 214  /* the presolver found no dual feasible solution */

/* Codes of the control parameters, with their kind, default and accepted values. */
#define LPX_K_MSGLEV 300 /* int 3, 0..3: message level (0 none, 1 errors, 2 normal, 3 full) */
#define LPX_K_SCALE                                                                                \
    301                   /* int 1, 0..3: scaling (0 none, 1 equilibration, 2 geometric mean,      \
                             3 geometric mean then equilibration) */
#define LPX_K_DUAL 302    /* int 0, 0..1: the simplex driver may use the dual simplex */
#define LPX_K_PRICE 303   /* int 1, 0..1: pricing option of the simplex method */
#define LPX_K_RELAX 304   /* real 0.07, 0..1: relaxation of the ratio test */
#define LPX_K_TOLBND 305  /* real 1e-07, DBL_EPSILON..0.001: primal feasibility tolerance */
#define LPX_K_TOLDJ 306   /* real 1e-07, DBL_EPSILON..0.001: dual feasibility tolerance */
#define LPX_K_TOLPIV 307  /* real 1e-09, DBL_EPSILON..0.001: pivot tolerance */
#define LPX_K_ROUND 308   /* int 0, 0..1: value queries return magnitudes below 1e-09 as 0 */
#define LPX_K_OBJLL 309   /* real -DBL_MAX, any: lower limit of the objective (dual simplex) */
#define LPX_K_OBJUL 310   /* real +DBL_MAX, any: upper limit of the objective (dual simplex) */
#define LPX_K_ITLIM 311   /* int -1, any: simplex iteration limit; negative means none */
#define LPX_K_ITCNT 312   /* int 0, any: simplex iteration count */
#define LPX_K_TMLIM 313   /* real -1.0, any: time limit in seconds; negative means none */
#define LPX_K_OUTFRQ 314  /* int 200, >= 1: iterations between progress lines */
#define LPX_K_OUTDLY 315  /* real 0.0, any: seconds before progress lines start */
#define LPX_K_BRANCH 316  /* int 2, 0..3: branching heuristic of the MIP solver */
#define LPX_K_BTRACK 317  /* int 2, 0..3: backtracking heuristic of the MIP solver */
#define LPX_K_TOLINT 318  /* real 1e-05, DBL_EPSILON..0.001: integrality tolerance */
#define LPX_K_TOLOBJ 319  /* real 1e-07, DBL_EPSILON..0.001: objective tolerance (MIP) */
#define LPX_K_MPSINFO 320 /* int 1, 0..1: MPS and basis writers write the comment header */
#define LPX_K_MPSOBJ 321  /* int 2, 0..2: how the MPS writer writes the objective row */
#define LPX_K_MPSORIG 322 /* int 0, 0..1: MPS and basis writers use the object's names */
#define LPX_K_MPSWIDE 323 /* int 1, 0..1: MPS writer uses all fields of a data line */
#define LPX_K_MPSFREE 324 /* int 0, 0..1: fixed MPS writer omits optional name fields */
#define LPX_K_MPSSKIP 325 /* int 0, 0..1: MPS writer skips empty columns */
#define LPX_K_LPTORIG 326 /* int 0, 0..1: stored and returned only */
#define LPX_K_PRESOL 327  /* int 0, 0..1: the simplex driver uses the LP presolver */

typedef struct LPX LPX;
typedef struct LPXROW LPXROW;
typedef struct LPXCOL LPXCOL;
typedef struct LPXAIJ LPXAIJ;

/* Longest name of a problem, objective, row or column. */
#define LPX_NAME_MAX 255

struct LPX {
    DMP *row_pool;                  /* LPXROW records */
    DMP *col_pool;                  /* LPXCOL records */
    DMP *aij_pool;                  /* LPXAIJ elements; its atom count is the number of non-zeros */
    DMP *str_pool;                  /* every name of this object */
    char str_buf[LPX_NAME_MAX + 1]; /* where the name queries copy a name */
    STR *name;                      /* problem name or NULL */
    int klass;                      /* LPX_LP or LPX_MIP */
    STR *obj;                       /* objective name or NULL */
    int dir;                        /* LPX_MIN or LPX_MAX */
    double c0;                      /* constant term of the objective */
    int m_max;                      /* capacity of row and basis */
    int n_max;                      /* capacity of col */
    int m;                          /* number of rows */
    int n;                          /* number of columns */
    LPXROW **row;                   /* row[1..m]; entry 0 unused */
    LPXCOL **col;                   /* col[1..n]; entry 0 unused */
    AVLTREE *r_tree;                /* row name index or NULL */
    AVLTREE *c_tree;                /* column name index or NULL */
    int b_stat;                     /* LPX_B_UNDEF or LPX_B_VALID */
    int *basis;                     /* basis[i] = k (1..m+n) of the i-th basic variable */
    INV *b_inv;                     /* factorization of the basis matrix or NULL; owned */
    int p_stat;                     /* primal status of the basic solution */
    int d_stat;                     /* dual status of the basic solution */
    int ray;                        /* variable causing primal unboundedness, 0 if none */
    int t_stat;                     /* interior-point status */
    int i_stat;                     /* integer solution status */
    /* Control parameters, in the order of their codes. */
    int msg_lev;
    int scale;
    int dual;
    int price;
    double relax;
    double tol_bnd;
    double tol_dj;
    double tol_piv;
    int round;
    double obj_ll;
    double obj_ul;
    int it_lim;
    int it_cnt;
    double tm_lim;
    int out_frq;
    double out_dly;
    int branch;
    int btrack;
    double tol_int;
    double tol_obj;
    int mps_info;
    int mps_obj;
    int mps_orig;
    int mps_wide;
    int mps_free;
    int mps_skip;
    int lpt_orig;
    int presol;
};

struct LPXROW {
    int i;         /* row number 1..m, 0 while marked for deletion */
    STR *name;     /* row name or NULL */
    AVLNODE *node; /* node in r_tree, NULL without index or name */
    int type;      /* LPX_FR .. LPX_FX */
    double lb;     /* lower bound, 0 when the type has none */
    double ub;     /* upper bound, 0 when the type has none */
    LPXAIJ *ptr;   /* first element of the row's list */
    double rii;    /* scale factor, > 0 */
    int stat;      /* LPX_BS .. LPX_NS */
    int b_ind;     /* position in the basis header, 0 if non-basic, -1 in a new row */
    double prim;   /* basic solution */
    double dual;
    double ipt_prim; /* interior-point solution */
    double ipt_dual;
    double mipx; /* integer solution */
};

struct LPXCOL {
    int j;         /* column number 1..n, 0 while marked for deletion */
    STR *name;     /* column name or NULL */
    AVLNODE *node; /* node in c_tree, NULL without index or name */
    int kind;      /* LPX_CV or LPX_IV */
    int type;      /* LPX_FR .. LPX_FX */
    double lb;     /* lower bound, 0 when the type has none */
    double ub;     /* upper bound, 0 when the type has none */
    double coef;   /* objective coefficient */
    LPXAIJ *ptr;   /* first element of the column's list */
    double sjj;    /* scale factor, > 0 */
    int stat;      /* LPX_BS .. LPX_NS */
    int b_ind;     /* position in the basis header, 0 if non-basic, -1 in a new column */
    double prim;   /* basic solution */
    double dual;
    double ipt_prim; /* interior-point solution */
    double ipt_dual;
    double mipx; /* integer solution */
};

/* One non-zero a_ij, linked into the list of its row and of its column. */
struct LPXAIJ {
    LPXROW *row;
    LPXCOL *col;
    double val; /* never 0 */
    LPXAIJ *r_prev;
    LPXAIJ *r_next;
    LPXAIJ *c_prev;
    LPXAIJ *c_next;
};

/* Building and editing (arrays are 1-based, element 0 unused). */
#define lpx_create_prob ovx_lpx_create_prob
#define lpx_delete_prob ovx_lpx_delete_prob
#define lpx_add_rows ovx_lpx_add_rows
#define lpx_add_cols ovx_lpx_add_cols
#define lpx_del_rows ovx_lpx_del_rows
#define lpx_del_cols ovx_lpx_del_cols
#define lpx_set_prob_name ovx_lpx_set_prob_name
#define lpx_set_obj_name ovx_lpx_set_obj_name
#define lpx_set_row_name ovx_lpx_set_row_name
#define lpx_set_col_name ovx_lpx_set_col_name
#define lpx_set_class ovx_lpx_set_class
#define lpx_set_obj_dir ovx_lpx_set_obj_dir
#define lpx_set_obj_coef ovx_lpx_set_obj_coef
#define lpx_set_row_bnds ovx_lpx_set_row_bnds
#define lpx_set_col_bnds ovx_lpx_set_col_bnds
#define lpx_set_col_kind ovx_lpx_set_col_kind
#define lpx_set_rii ovx_lpx_set_rii
#define lpx_set_sjj ovx_lpx_set_sjj
#define lpx_load_matrix ovx_lpx_load_matrix
#define lpx_set_mat_row ovx_lpx_set_mat_row
#define lpx_set_mat_col ovx_lpx_set_mat_col
#define lpx_order_matrix ovx_lpx_order_matrix
#define lpx_set_row_stat ovx_lpx_set_row_stat
#define lpx_set_col_stat ovx_lpx_set_col_stat

OVX_API LPX *lpx_create_prob(void);
OVX_API void lpx_delete_prob(LPX *lp);
/* Both return the number of the first new row or column. */
OVX_API int lpx_add_rows(LPX *lp, int nrs);
OVX_API int lpx_add_cols(LPX *lp, int ncs);
OVX_API void lpx_del_rows(LPX *lp, int nrs, const int num[]);
OVX_API void lpx_del_cols(LPX *lp, int ncs, const int num[]);
/* A NULL or empty name removes the name. */
OVX_API void lpx_set_prob_name(LPX *lp, const char *name);
OVX_API void lpx_set_obj_name(LPX *lp, const char *name);
OVX_API void lpx_set_row_name(LPX *lp, int i, const char *name);
OVX_API void lpx_set_col_name(LPX *lp, int j, const char *name);
OVX_API void lpx_set_class(LPX *lp, int klass);
OVX_API void lpx_set_obj_dir(LPX *lp, int dir);
/* j = 0 sets the constant term. */
OVX_API void lpx_set_obj_coef(LPX *lp, int j, double coef);
OVX_API void lpx_set_row_bnds(LPX *lp, int i, int type, double lb, double ub);
OVX_API void lpx_set_col_bnds(LPX *lp, int j, int type, double lb, double ub);
OVX_API void lpx_set_col_kind(LPX *lp, int j, int kind);
OVX_API void lpx_set_rii(LPX *lp, int i, double rii);
OVX_API void lpx_set_sjj(LPX *lp, int j, double sjj);
OVX_API void lpx_load_matrix(LPX *lp, int ne, const int ia[], const int ja[], const double ar[]);
OVX_API void lpx_set_mat_row(LPX *lp, int i, int len, const int ind[], const double val[]);
OVX_API void lpx_set_mat_col(LPX *lp, int j, int len, const int ind[], const double val[]);
OVX_API void lpx_order_matrix(LPX *lp);
OVX_API void lpx_set_row_stat(LPX *lp, int i, int stat);
OVX_API void lpx_set_col_stat(LPX *lp, int j, int stat);

/* Solution storage; a NULL array leaves its values as they are. */
#define lpx_put_solution ovx_lpx_put_solution
#define lpx_put_lp_basis ovx_lpx_put_lp_basis
#define lpx_put_ray_info ovx_lpx_put_ray_info
#define lpx_put_ipt_soln ovx_lpx_put_ipt_soln
#define lpx_put_mip_soln ovx_lpx_put_mip_soln

OVX_API void lpx_put_solution(LPX *lp, int p_stat, int d_stat, const int row_stat[],
                              const double row_prim[], const double row_dual[],
                              const int col_stat[], const double col_prim[],
                              const double col_dual[]);
/* The object takes ownership of b_inv. */
OVX_API void lpx_put_lp_basis(LPX *lp, int b_stat, const int basis[], INV *b_inv);
OVX_API void lpx_put_ray_info(LPX *lp, int ray);
OVX_API void lpx_put_ipt_soln(LPX *lp, int t_stat, const double row_pval[], const double row_dval[],
                              const double col_pval[], const double col_dval[]);
OVX_API void lpx_put_mip_soln(LPX *lp, int i_stat, const double row_mipx[],
                              const double col_mipx[]);

/* Queries of the problem. */
#define lpx_get_class ovx_lpx_get_class
#define lpx_get_obj_dir ovx_lpx_get_obj_dir
#define lpx_get_num_rows ovx_lpx_get_num_rows
#define lpx_get_num_cols ovx_lpx_get_num_cols
#define lpx_get_num_nz ovx_lpx_get_num_nz
#define lpx_get_prob_name ovx_lpx_get_prob_name
#define lpx_get_obj_name ovx_lpx_get_obj_name
#define lpx_get_row_name ovx_lpx_get_row_name
#define lpx_get_col_name ovx_lpx_get_col_name
#define lpx_get_row_type ovx_lpx_get_row_type
#define lpx_get_row_lb ovx_lpx_get_row_lb
#define lpx_get_row_ub ovx_lpx_get_row_ub
#define lpx_get_row_bnds ovx_lpx_get_row_bnds
#define lpx_get_col_type ovx_lpx_get_col_type
#define lpx_get_col_lb ovx_lpx_get_col_lb
#define lpx_get_col_ub ovx_lpx_get_col_ub
#define lpx_get_col_bnds ovx_lpx_get_col_bnds
#define lpx_get_obj_coef ovx_lpx_get_obj_coef
#define lpx_get_rii ovx_lpx_get_rii
#define lpx_get_sjj ovx_lpx_get_sjj
#define lpx_get_mat_row ovx_lpx_get_mat_row
#define lpx_get_mat_col ovx_lpx_get_mat_col
#define lpx_get_col_kind ovx_lpx_get_col_kind
#define lpx_get_num_int ovx_lpx_get_num_int
#define lpx_get_num_bin ovx_lpx_get_num_bin

OVX_API int lpx_get_class(LPX *lp);
OVX_API int lpx_get_obj_dir(LPX *lp);
OVX_API int lpx_get_num_rows(LPX *lp);
OVX_API int lpx_get_num_cols(LPX *lp);
OVX_API int lpx_get_num_nz(LPX *lp);
/* The name queries return the object's one buffer, valid until the next name
   query on the object, or NULL if there is no name. */
OVX_API const char *lpx_get_prob_name(LPX *lp);
OVX_API const char *lpx_get_obj_name(LPX *lp);
OVX_API const char *lpx_get_row_name(LPX *lp, int i);
OVX_API const char *lpx_get_col_name(LPX *lp, int j);
OVX_API int lpx_get_row_type(LPX *lp, int i);
OVX_API double lpx_get_row_lb(LPX *lp, int i);
OVX_API double lpx_get_row_ub(LPX *lp, int i);
OVX_API void lpx_get_row_bnds(LPX *lp, int i, int *type, double *lb, double *ub);
OVX_API int lpx_get_col_type(LPX *lp, int j);
OVX_API double lpx_get_col_lb(LPX *lp, int j);
OVX_API double lpx_get_col_ub(LPX *lp, int j);
OVX_API void lpx_get_col_bnds(LPX *lp, int j, int *type, double *lb, double *ub);
OVX_API double lpx_get_obj_coef(LPX *lp, int j);
OVX_API double lpx_get_rii(LPX *lp, int i);
OVX_API double lpx_get_sjj(LPX *lp, int j);
/* Elements in list order into ind[1..len], val[1..len] (either may be NULL). */
OVX_API int lpx_get_mat_row(LPX *lp, int i, int ind[], double val[]);
OVX_API int lpx_get_mat_col(LPX *lp, int j, int ind[], double val[]);
OVX_API int lpx_get_col_kind(LPX *lp, int j);
OVX_API int lpx_get_num_int(LPX *lp);
OVX_API int lpx_get_num_bin(LPX *lp);

/* Queries of the stored solutions.  With ROUND = 1 the primal, dual and
   objective values below 1e-09 in magnitude read as 0. */
#define lpx_get_prim_stat ovx_lpx_get_prim_stat
#define lpx_get_dual_stat ovx_lpx_get_dual_stat
#define lpx_get_status ovx_lpx_get_status
#define lpx_get_obj_val ovx_lpx_get_obj_val
#define lpx_get_row_stat ovx_lpx_get_row_stat
#define lpx_get_col_stat ovx_lpx_get_col_stat
#define lpx_get_row_prim ovx_lpx_get_row_prim
#define lpx_get_col_prim ovx_lpx_get_col_prim
#define lpx_get_row_dual ovx_lpx_get_row_dual
#define lpx_get_col_dual ovx_lpx_get_col_dual
#define lpx_get_row_info ovx_lpx_get_row_info
#define lpx_get_col_info ovx_lpx_get_col_info
#define lpx_get_ray_info ovx_lpx_get_ray_info
#define lpx_is_b_avail ovx_lpx_is_b_avail
#define lpx_get_b_info ovx_lpx_get_b_info
#define lpx_get_row_b_ind ovx_lpx_get_row_b_ind
#define lpx_get_col_b_ind ovx_lpx_get_col_b_ind
#define lpx_access_inv ovx_lpx_access_inv
#define lpx_ipt_status ovx_lpx_ipt_status
#define lpx_ipt_obj_val ovx_lpx_ipt_obj_val
#define lpx_ipt_row_prim ovx_lpx_ipt_row_prim
#define lpx_ipt_row_dual ovx_lpx_ipt_row_dual
#define lpx_ipt_col_prim ovx_lpx_ipt_col_prim
#define lpx_ipt_col_dual ovx_lpx_ipt_col_dual
#define lpx_mip_status ovx_lpx_mip_status
#define lpx_mip_obj_val ovx_lpx_mip_obj_val
#define lpx_mip_row_val ovx_lpx_mip_row_val
#define lpx_mip_col_val ovx_lpx_mip_col_val

OVX_API int lpx_get_prim_stat(LPX *lp);
OVX_API int lpx_get_dual_stat(LPX *lp);
OVX_API int lpx_get_status(LPX *lp);
OVX_API double lpx_get_obj_val(LPX *lp);
OVX_API int lpx_get_row_stat(LPX *lp, int i);
OVX_API int lpx_get_col_stat(LPX *lp, int j);
OVX_API double lpx_get_row_prim(LPX *lp, int i);
OVX_API double lpx_get_col_prim(LPX *lp, int j);
OVX_API double lpx_get_row_dual(LPX *lp, int i);
OVX_API double lpx_get_col_dual(LPX *lp, int j);
OVX_API void lpx_get_row_info(LPX *lp, int i, int *stat, double *prim, double *dual);
OVX_API void lpx_get_col_info(LPX *lp, int j, int *stat, double *prim, double *dual);
OVX_API int lpx_get_ray_info(LPX *lp);
OVX_API int lpx_is_b_avail(LPX *lp);
OVX_API int lpx_get_b_info(LPX *lp, int i);
OVX_API int lpx_get_row_b_ind(LPX *lp, int i);
OVX_API int lpx_get_col_b_ind(LPX *lp, int j);
OVX_API INV *lpx_access_inv(LPX *lp);
OVX_API int lpx_ipt_status(LPX *lp);
OVX_API double lpx_ipt_obj_val(LPX *lp);
OVX_API double lpx_ipt_row_prim(LPX *lp, int i);
OVX_API double lpx_ipt_row_dual(LPX *lp, int i);
OVX_API double lpx_ipt_col_prim(LPX *lp, int j);
OVX_API double lpx_ipt_col_dual(LPX *lp, int j);
OVX_API int lpx_mip_status(LPX *lp);
OVX_API double lpx_mip_obj_val(LPX *lp);
OVX_API double lpx_mip_row_val(LPX *lp, int i);
OVX_API double lpx_mip_col_val(LPX *lp, int j);

/* Control parameters (codes LPX_K_...). */
#define lpx_reset_parms ovx_lpx_reset_parms
#define lpx_get_int_parm ovx_lpx_get_int_parm
#define lpx_set_int_parm ovx_lpx_set_int_parm
#define lpx_get_real_parm ovx_lpx_get_real_parm
#define lpx_set_real_parm ovx_lpx_set_real_parm

OVX_API void lpx_reset_parms(LPX *lp);
OVX_API int lpx_get_int_parm(LPX *lp, int parm);
OVX_API void lpx_set_int_parm(LPX *lp, int parm, int val);
OVX_API double lpx_get_real_parm(LPX *lp, int parm);
OVX_API void lpx_set_real_parm(LPX *lp, int parm, double val);

/* Name index: the name routines keep it current while it exists. */
#define lpx_create_index ovx_lpx_create_index
#define lpx_find_row ovx_lpx_find_row
#define lpx_find_col ovx_lpx_find_col
#define lpx_delete_index ovx_lpx_delete_index

OVX_API void lpx_create_index(LPX *lp);
/* Number of the row or column with that name (the one indexed last among
   equal names), or 0. */
OVX_API int lpx_find_row(LPX *lp, const char *name);
OVX_API int lpx_find_col(LPX *lp, const char *name);
OVX_API void lpx_delete_index(LPX *lp);

OVX_END_DECLS

#endif
