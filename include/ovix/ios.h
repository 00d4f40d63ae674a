/* Integer optimization suite: a branch-and-bound framework for mixed-integer
   programs in which the caller takes part through one callback routine.  The
   caller builds the root subproblem and is asked, event by event, to generate
   rows, columns or cuts, to branch and to select the next subproblem.  The
   subproblems live in an implicit enumeration tree; the LP relaxation of each
   is solved by the simplex method on a temporary problem object.  Types and
   statuses of rows and columns are the tree's codes IET_FR .. IET_FX and
   IET_BS .. IET_NS. */

#ifndef OVIX_IOS_H
#define OVIX_IOS_H

#include "ovix/common.h"
#include "ovix/dmp.h"
#include "ovix/iet.h"
#include "ovix/lpx.h"

OVX_BEGIN_DECLS

/* Optimization direction. */
#define IOS_MIN 501
#define IOS_MAX 502

/* Primal or dual status of the current LP relaxation. */
#define IOS_UNDEF 511  /* undefined */
#define IOS_FEAS 512   /* feasible */
#define IOS_INFEAS 513 /* infeasible */
#define IOS_NOFEAS 514 /* no feasible solution exists */

/* Kind of a column. */
#define IOS_CONT 521 /* continuous */
#define IOS_INT 522  /* integer */

/* Events of the callback. */
#define IOS_V_NONE 601    /* no event (the callback is not running) */
#define IOS_V_INIT 602    /* build the root subproblem */
#define IOS_V_GENROW 603  /* add rows to the current subproblem (gen_rows) */
#define IOS_V_GENCOL 604  /* add columns (col_gen) */
#define IOS_V_GENCUT 605  /* add cutting planes (gen_cuts) */
#define IOS_V_INTSOL 606  /* a new integer feasible solution has been found */
#define IOS_V_BRANCH 607  /* branch on the current subproblem */
#define IOS_V_SELECT 608  /* select the next subproblem */
#define IOS_V_DELNODE 609 /* a node is about to be deleted */
#define IOS_V_DELROW 610  /* a row is about to be deleted */
#define IOS_V_DELCOL 611  /* a column is about to be deleted */
#define IOS_V_TERM 612    /* the search ends */

typedef struct IOS IOS;
typedef struct IOSNPD IOSNPD;
typedef struct IOSRGD IOSRGD;
typedef struct IOSCGD IOSCGD;
typedef struct IOSROW IOSROW;
typedef struct IOSCOL IOSCOL;
typedef struct IOSHOOK IOSHOOK;

/* The caller's routine, called as callback(ios, info); ios->event tells why. */
typedef void (*IOSCALL)(IOS *ios, void *info);

/* Data of a node (the link of every tree node). */
struct IOSNPD {
    double bound;  /* local bound: a bound on the objective over the subproblem */
    int ii_cnt;    /* fractional integer columns in the node's LP solution */
    double ii_sum; /* sum of their integer infeasibilities */
};

/* Data of a row (the link of its descriptor). */
struct IOSRGD {
    int mark; /* the caller's */
    int link; /* the caller's */
};

/* Data of a column. */
struct IOSCGD {
    int kind; /* IOS_CONT or IOS_INT */
    int mark;
    int link;
};

/* LP solution of a row of the current subproblem. */
struct IOSROW {
    double prim; /* primal value */
    double dual; /* dual value */
    double pi;   /* price for column generation */
};

/* LP solution of a column of the current subproblem. */
struct IOSCOL {
    double prim;
    double dual;
    int frac; /* an integer column with a fractional value */
};

/* What is being deleted while a deletion event runs (at most one is set). */
struct IOSHOOK {
    IOSNPD *npd;
    IOSRGD *rgd;
    IOSCGD *cgd;
};

struct IOS {
    DMP *npd_pool;     /* IOSNPD */
    DMP *rgd_pool;     /* IOSRGD */
    DMP *cgd_pool;     /* IOSCGD */
    DMP *row_pool;     /* IOSROW */
    DMP *col_pool;     /* IOSCOL */
    IET *tree;         /* the subproblems; its hook is the suite's */
    IOSHOOK hook_link; /* data being deleted while a deletion event runs */
    /* Controls, which the caller may set (at IOS_V_INIT, for instance). */
    int dir;      /* IOS_MIN or IOS_MAX (ios_set_obj_dir) */
    int int_obj;  /* non-zero: the objective takes integer values only */
    int gen_rows; /* non-zero: raise IOS_V_GENROW */
    int col_gen;  /* non-zero: raise IOS_V_GENCOL (column generation) */
    int gen_cuts; /* non-zero: raise IOS_V_GENCUT */
    /* The search. */
    int found;        /* an integer feasible solution is known */
    double best;      /* its objective value */
    int p_stat;       /* primal status of the current LP relaxation */
    int d_stat;       /* dual status */
    double lp_obj;    /* its objective value */
    int ii_cnt;       /* fractional integer columns */
    double ii_sum;    /* sum of their integer infeasibilities */
    int msg_lev;      /* 0 none, 1 errors, 2 normal, 3 full output */
    int init_basis;   /* root basis: 0 standard, 1 advanced, 2 the subproblem's statuses */
    int scale;        /* non-zero: every node LP is scaled */
    double tol_int;   /* integrality tolerance */
    double tol_obj;   /* relative objective tolerance for pruning */
    double out_frq;   /* seconds between progress lines at message level 2 */
    double out_dly;   /* simplex output delay, seconds, below message level 3 */
    int it_cnt;       /* simplex iterations so far */
    double tm_start;  /* lib_get_time() at creation */
    double tm_shown;  /* time of the last progress line */
    IOSCALL callback; /* the caller's routine */
    void *info;       /* its second argument */
    int event;        /* the event being served, IOS_V_NONE outside the callback */
    int reopt;        /* the subproblem was changed during a generation event */
    int branched;     /* branching done during IOS_V_BRANCH */
    int selected;     /* a subproblem selected during IOS_V_SELECT */
};

#define ios_create_tree ovx_ios_create_tree
#define ios_delete_tree ovx_ios_delete_tree
#define ios_revive_node ovx_ios_revive_node
#define ios_freeze_node ovx_ios_freeze_node
#define ios_clone_node ovx_ios_clone_node
#define ios_delete_node ovx_ios_delete_node
#define ios_get_curr_node ovx_ios_get_curr_node
#define ios_get_next_node ovx_ios_get_next_node
#define ios_get_prev_node ovx_ios_get_prev_node
#define ios_get_up_node ovx_ios_get_up_node
#define ios_get_node_lev ovx_ios_get_node_lev
#define ios_get_node_cnt ovx_ios_get_node_cnt
#define ios_pseudo_root ovx_ios_pseudo_root
#define ios_select_node ovx_ios_select_node
#define ios_select_fifo ovx_ios_select_fifo
#define ios_select_lifo ovx_ios_select_lifo

/* The tree and its nodes, as iet_* of the enumeration tree.  Creating,
   reviving, freezing, cloning and deleting nodes, and deleting the suite, are
   for callers that drive the search themselves: allowed only while no event
   is being served (ios_driver does them itself). */
OVX_API IOS *ios_create_tree(IOSCALL callback, void *info);
OVX_API void ios_delete_tree(IOS *ios);
OVX_API void ios_revive_node(IOS *ios, int p);
OVX_API void ios_freeze_node(IOS *ios);
OVX_API void ios_clone_node(IOS *ios, int p, int nnn, int ref[]);
OVX_API void ios_delete_node(IOS *ios, int p);
OVX_API int ios_get_curr_node(IOS *ios);
OVX_API int ios_get_next_node(IOS *ios, int p);
OVX_API int ios_get_prev_node(IOS *ios, int p);
OVX_API int ios_get_up_node(IOS *ios, int p);
OVX_API int ios_get_node_lev(IOS *ios, int p);
OVX_API int ios_get_node_cnt(IOS *ios, int p);
OVX_API int ios_pseudo_root(IOS *ios);
/* IOS_V_SELECT only: makes active node p current (once per event). */
OVX_API void ios_select_node(IOS *ios, int p);
/* IOS_V_SELECT only: the first (last) node of the active list. */
OVX_API int ios_select_fifo(IOS *ios);
OVX_API int ios_select_lifo(IOS *ios);

#define ios_get_num_rows ovx_ios_get_num_rows
#define ios_get_num_cols ovx_ios_get_num_cols
#define ios_get_num_nz ovx_ios_get_num_nz
#define ios_add_rows ovx_ios_add_rows
#define ios_add_cols ovx_ios_add_cols
#define ios_del_rows ovx_ios_del_rows
#define ios_del_cols ovx_ios_del_cols
#define ios_set_row_name ovx_ios_set_row_name
#define ios_set_col_name ovx_ios_set_col_name
#define ios_get_row_name ovx_ios_get_row_name
#define ios_get_col_name ovx_ios_get_col_name
#define ios_set_row_bnds ovx_ios_set_row_bnds
#define ios_set_col_bnds ovx_ios_set_col_bnds
#define ios_get_row_bnds ovx_ios_get_row_bnds
#define ios_get_col_bnds ovx_ios_get_col_bnds
#define ios_set_col_kind ovx_ios_set_col_kind
#define ios_get_col_kind ovx_ios_get_col_kind
#define ios_set_obj_coef ovx_ios_set_obj_coef
#define ios_get_obj_coef ovx_ios_get_obj_coef
#define ios_set_obj_dir ovx_ios_set_obj_dir
#define ios_get_obj_dir ovx_ios_get_obj_dir
#define ios_set_mat_row ovx_ios_set_mat_row
#define ios_set_mat_col ovx_ios_set_mat_col
#define ios_get_mat_row ovx_ios_get_mat_row
#define ios_get_mat_col ovx_ios_get_mat_col
#define ios_set_row_stat ovx_ios_set_row_stat
#define ios_set_col_stat ovx_ios_set_col_stat
#define ios_set_row_attr ovx_ios_set_row_attr
#define ios_set_col_attr ovx_ios_set_col_attr
#define ios_get_row_mark ovx_ios_get_row_mark
#define ios_get_col_mark ovx_ios_get_col_mark
#define ios_get_row_link ovx_ios_get_row_link
#define ios_get_col_link ovx_ios_get_col_link
#define ios_check_name ovx_ios_check_name

/* The current subproblem.  Queries are allowed in every event but the
   deletion events.  Editing is allowed at IOS_V_INIT, IOS_V_GENROW,
   IOS_V_GENCOL and IOS_V_GENCUT and outside the callback; rows are added
   and deleted at IOS_V_INIT, IOS_V_GENROW and IOS_V_GENCUT, columns at
   IOS_V_INIT and IOS_V_GENCOL, the direction is set at IOS_V_INIT. */
OVX_API int ios_get_num_rows(IOS *ios);
OVX_API int ios_get_num_cols(IOS *ios);
OVX_API int ios_get_num_nz(IOS *ios);
/* Both return the new number of rows (columns). */
OVX_API int ios_add_rows(IOS *ios, int nrs);
OVX_API int ios_add_cols(IOS *ios, int ncs);
OVX_API void ios_del_rows(IOS *ios, int nrs, const int num[]);
OVX_API void ios_del_cols(IOS *ios, int ncs, const int num[]);
OVX_API void ios_set_row_name(IOS *ios, int i, const char *name);
OVX_API void ios_set_col_name(IOS *ios, int j, const char *name);
OVX_API const char *ios_get_row_name(IOS *ios, int i);
OVX_API const char *ios_get_col_name(IOS *ios, int j);
OVX_API void ios_set_row_bnds(IOS *ios, int i, int type, double lb, double ub);
/* The bounds of an integer column must be integral. */
OVX_API void ios_set_col_bnds(IOS *ios, int j, int type, double lb, double ub);
OVX_API int ios_get_row_bnds(IOS *ios, int i, double *lb, double *ub);
OVX_API int ios_get_col_bnds(IOS *ios, int j, double *lb, double *ub);
OVX_API void ios_set_col_kind(IOS *ios, int j, int kind);
OVX_API int ios_get_col_kind(IOS *ios, int j);
/* j = 0 is the constant term. */
OVX_API void ios_set_obj_coef(IOS *ios, int j, double coef);
OVX_API double ios_get_obj_coef(IOS *ios, int j);
OVX_API void ios_set_obj_dir(IOS *ios, int dir);
OVX_API int ios_get_obj_dir(IOS *ios);
OVX_API void ios_set_mat_row(IOS *ios, int i, int len, const int ind[], const double val[]);
OVX_API void ios_set_mat_col(IOS *ios, int j, int len, const int ind[], const double val[]);
OVX_API int ios_get_mat_row(IOS *ios, int i, int ind[], double val[]);
OVX_API int ios_get_mat_col(IOS *ios, int j, int ind[], double val[]);
OVX_API void ios_set_row_stat(IOS *ios, int i, int stat);
OVX_API void ios_set_col_stat(IOS *ios, int j, int stat);
/* The caller's mark and link of a row (column), kept for its whole life.
   During IOS_V_DELROW (IOS_V_DELCOL) the getters with number 0 answer for
   the row (column) being deleted. */
OVX_API void ios_set_row_attr(IOS *ios, int i, int mark, int link);
OVX_API void ios_set_col_attr(IOS *ios, int j, int mark, int link);
OVX_API int ios_get_row_mark(IOS *ios, int i);
OVX_API int ios_get_col_mark(IOS *ios, int j);
OVX_API int ios_get_row_link(IOS *ios, int i);
OVX_API int ios_get_col_link(IOS *ios, int j);
OVX_API int ios_check_name(IOS *ios, const char *name);

#define ios_p_status ovx_ios_p_status
#define ios_d_status ovx_ios_d_status
#define ios_get_row_soln ovx_ios_get_row_soln
#define ios_get_col_soln ovx_ios_get_col_soln
#define ios_get_row_pi ovx_ios_get_row_pi
#define ios_is_col_frac ovx_ios_is_col_frac

/* The LP solution of the current subproblem (IOS_UNDEF .. IOS_NOFEAS). */
OVX_API int ios_p_status(IOS *ios);
OVX_API int ios_d_status(IOS *ios);
/* Return the status; prim and dual may be NULL. */
OVX_API int ios_get_row_soln(IOS *ios, int i, double *prim, double *dual);
OVX_API int ios_get_col_soln(IOS *ios, int j, double *prim, double *dual);
/* Price of row i for column generation (computed when col_gen is set). */
OVX_API double ios_get_row_pi(IOS *ios, int i);
OVX_API int ios_is_col_frac(IOS *ios, int j);

#define ios_solve_root ovx_ios_solve_root
#define ios_solve_node ovx_ios_solve_node
#define ios_extract_lp ovx_ios_extract_lp
#define ios_put_lp_soln ovx_ios_put_lp_soln
#define ios_driver ovx_ios_driver

/* Solve the LP relaxation of the current subproblem (ios_solve_root only
   for node 1): 0 on success, otherwise the code of lpx_simplex. */
OVX_API int ios_solve_root(IOS *ios);
OVX_API int ios_solve_node(IOS *ios);
/* A new problem object holding the current subproblem; the caller deletes it. */
OVX_API LPX *ios_extract_lp(IOS *ios);
/* Copies the basic solution of lp, built by ios_extract_lp, into the
   current subproblem. */
OVX_API void ios_put_lp_soln(IOS *ios, LPX *lp);
/* Runs the whole search: 0 when it ended (with or without an integer
   feasible solution), 1 when it could not. */
OVX_API int ios_driver(IOSCALL callback, void *info);

#define ios_branch_on ovx_ios_branch_on
#define ios_branch_first ovx_ios_branch_first
#define ios_branch_last ovx_ios_branch_last
#define ios_branch_drtom ovx_ios_branch_drtom

/* IOS_V_BRANCH only.  ios_branch_on branches on fractional column j and
   makes the down (next = -1) or up (next = +1) child current.  The others
   choose a fractional column, return it (0 if there is none) and store the
   preferred direction in *next (next may be NULL). */
OVX_API void ios_branch_on(IOS *ios, int j, int next);
OVX_API int ios_branch_first(IOS *ios, int *next);
OVX_API int ios_branch_last(IOS *ios, int *next);
OVX_API int ios_branch_drtom(IOS *ios, int *next);

OVX_END_DECLS

#endif
