/* LP presolver: a working copy of an LP from which rows and columns that can
   be settled in advance are removed, the smaller problem that remains, and
   the recovery of a complete basic solution of the original problem from a
   solution of the smaller one. */

#ifndef OVIX_LPP_H
#define OVIX_LPP_H

#include "ovix/common.h"
#include "ovix/dmp.h"
#include "ovix/lpx.h"

OVX_BEGIN_DECLS

typedef struct LPP LPP;
typedef struct LPPROW LPPROW;
typedef struct LPPCOL LPPCOL;
typedef struct LPPAIJ LPPAIJ;
typedef struct LPPTQE LPPTQE;

/* The workspace holds the problem in minimization form: for a maximization
   problem the objective is negated when loaded and turned back when the
   reduced problem is built and when the solution is handed back.  A bound
   of -DBL_MAX or +DBL_MAX stands for no bound. */
struct LPP {
    int orig_m;        /* rows of the loaded problem */
    int orig_n;        /* columns of the loaded problem */
    int orig_nnz;      /* constraint coefficients of the loaded problem */
    int orig_dir;      /* its sense, LPX_MIN or LPX_MAX */
    int nrows;         /* rows ever added; reference numbers are 1..nrows */
    int ncols;         /* columns ever added; reference numbers are 1..ncols */
    DMP *row_pool;     /* LPPROW records */
    DMP *col_pool;     /* LPPCOL records */
    DMP *aij_pool;     /* LPPAIJ records */
    LPPROW *row_ptr;   /* rows still present, most recently added first */
    LPPCOL *col_ptr;   /* columns still present, most recently added first */
    LPPROW *row_queue; /* active rows; a stack, the head is examined first */
    LPPCOL *col_queue; /* active columns, likewise */
    double c0;         /* constant term of the minimized objective */
    DMP *tqe_pool;     /* history entries and records, atoms of any size */
    LPPTQE *tqe_list;  /* the transformation history, newest first */
    int m;             /* rows of the reduced problem */
    int n;             /* columns of the reduced problem */
    int nnz;           /* constraint coefficients of the reduced problem */
    int *row_ref;      /* reference number of reduced row i [1+m] */
    int *col_ref;      /* reference number of reduced column j [1+n] */
    /* The recovered solution by reference number; status 0: not recovered. */
    int *row_stat;    /* [1+nrows] */
    double *row_prim; /* [1+nrows] */
    double *row_dual; /* [1+nrows] */
    int *col_stat;    /* [1+ncols] */
    double *col_prim; /* [1+ncols] */
    double *col_dual; /* [1+ncols] */
};

struct LPPROW {
    int i;        /* reference number */
    double lb;    /* lower bound or -DBL_MAX */
    double ub;    /* upper bound or +DBL_MAX */
    LPPAIJ *ptr;  /* first element of the row */
    int temp;     /* 0; free for the transformations */
    LPPROW *prev; /* row list */
    LPPROW *next;
    int in_queue;   /* non-zero while the row is in the active queue */
    LPPROW *q_prev; /* active queue */
    LPPROW *q_next;
};

struct LPPCOL {
    int j;        /* reference number */
    double lb;    /* lower bound or -DBL_MAX */
    double ub;    /* upper bound or +DBL_MAX */
    double c;     /* objective coefficient, minimization form */
    LPPAIJ *ptr;  /* first element of the column */
    LPPCOL *prev; /* column list */
    LPPCOL *next;
    int in_queue;   /* non-zero while the column is in the active queue */
    LPPCOL *q_prev; /* active queue */
    LPPCOL *q_next;
};

/* One non-zero, linked into the list of its row and of its column. */
struct LPPAIJ {
    LPPROW *row;
    LPPCOL *col;
    double val;
    LPPAIJ *r_prev;
    LPPAIJ *r_next;
    LPPAIJ *c_prev;
    LPPAIJ *c_next;
};

/* Types of the history entries. */
#define LPP_EMPTY_ROW 1   /* empty row */
#define LPP_EMPTY_COL 2   /* empty column */
#define LPP_FREE_ROW 3    /* free row */
#define LPP_FIXED_COL 4   /* fixed column */
#define LPP_ROW_SNGTON1 5 /* row singleton, equality */
#define LPP_ROW_SNGTON2 6 /* row singleton, inequality */
#define LPP_COL_SNGTON1 7 /* column singleton in an equality row */
#define LPP_COL_SNGTON2 8 /* implied free column singleton */
#define LPP_FORCING_ROW 9 /* forcing row */

/* One entry of the history. */
struct LPPTQE {
    int type;     /* LPP_EMPTY_ROW .. LPP_FORCING_ROW */
    void *info;   /* the record of the transformation */
    LPPTQE *next; /* the entry made before this one */
};

/* Element lists of the records hold a row's or column's elements in the
   reverse order of its own list.  p is a row and q a column reference
   number throughout. */
typedef struct LFE LFE;
struct LFE {
    int ref;    /* reference number of the row or column */
    double val; /* the coefficient */
    LFE *next;
};

typedef struct LFX LFX;
struct LFX {
    int ref;    /* column reference number */
    int stat;   /* LPX_NL or LPX_NU: the bound the column was forced to */
    double val; /* the coefficient */
    LFX *next;
};

typedef struct LPPEMPTYROW LPPEMPTYROW;
struct LPPEMPTYROW {
    int p;
};

typedef struct LPPEMPTYCOL LPPEMPTYCOL;
struct LPPEMPTYCOL {
    int q;
    int stat;     /* status the column takes */
    double value; /* its value */
    double c;     /* its objective coefficient */
};

typedef struct LPPFREEROW LPPFREEROW;
struct LPPFREEROW {
    int p;
    LFE *ptr; /* the row's elements: column numbers and coefficients */
};

typedef struct LPPFIXEDCOL LPPFIXEDCOL;
struct LPPFIXEDCOL {
    int q;
    double value; /* the value the column is fixed at */
    double c;     /* its objective coefficient */
    LFE *ptr;     /* the column's elements: row numbers and coefficients */
};

typedef struct LPPROWSNGTON1 LPPROWSNGTON1;
struct LPPROWSNGTON1 {
    int p;
    int q;
    double apq;
};

typedef struct LPPROWSNGTON2 LPPROWSNGTON2;
struct LPPROWSNGTON2 {
    int p;
    int q;
    double apq;
    int lb_changed; /* the row raised the column's lower bound */
    int ub_changed; /* the row lowered the column's upper bound */
};

typedef struct LPPCOLSNGTON1 LPPCOLSNGTON1;
struct LPPCOLSNGTON1 {
    int p;
    int q;
    double rhs; /* right-hand side of the equality row */
    double c;   /* objective coefficient of the column */
    double apq;
};

typedef struct LPPCOLSNGTON2 LPPCOLSNGTON2;
struct LPPCOLSNGTON2 {
    int p;
    int q;
    int stat; /* LPX_NL or LPX_NU: the row bound that became active */
};

typedef struct LPPFORCINGROW LPPFORCINGROW;
struct LPPFORCINGROW {
    int p;
    int stat;     /* status of the row: LPX_NL, LPX_NU or LPX_NS */
    double value; /* the bound the row was forced to */
    LFX *ptr;     /* the row's elements and the bounds of their columns */
};

#define lpp_create_wksp ovx_lpp_create_wksp
#define lpp_load_orig ovx_lpp_load_orig
#define lpp_add_row ovx_lpp_add_row
#define lpp_add_col ovx_lpp_add_col
#define lpp_add_aij ovx_lpp_add_aij
#define lpp_remove_row ovx_lpp_remove_row
#define lpp_remove_col ovx_lpp_remove_col
#define lpp_enque_row ovx_lpp_enque_row
#define lpp_enque_col ovx_lpp_enque_col
#define lpp_deque_row ovx_lpp_deque_row
#define lpp_deque_col ovx_lpp_deque_col
#define lpp_append_tqe ovx_lpp_append_tqe
#define lpp_build_prob ovx_lpp_build_prob
#define lpp_alloc_sol ovx_lpp_alloc_sol
#define lpp_load_sol ovx_lpp_load_sol
#define lpp_postsolve ovx_lpp_postsolve
#define lpp_unload_sol ovx_lpp_unload_sol
#define lpp_delete_wksp ovx_lpp_delete_wksp
#define lpp_presolve ovx_lpp_presolve
#define process_empty_row ovx_process_empty_row
#define process_free_row ovx_process_free_row
#define process_fixed_col ovx_process_fixed_col
#define process_forcing_row ovx_process_forcing_row
#define process_col_sngton1 ovx_process_col_sngton1

/* Workspace and recovery. */
OVX_API LPP *lpp_create_wksp(void);
/* Copies the LP of orig in; rows and columns keep their numbers as
   reference numbers. */
OVX_API void lpp_load_orig(LPP *lpp, LPX *orig);
/* New rows and columns go to the head of their list and of their queue. */
OVX_API LPPROW *lpp_add_row(LPP *lpp, double lb, double ub);
OVX_API LPPCOL *lpp_add_col(LPP *lpp, double lb, double ub, double c);
OVX_API LPPAIJ *lpp_add_aij(LPP *lpp, LPPROW *row, LPPCOL *col, double val);
/* Both put every neighbour of the removed row or column into its queue. */
OVX_API void lpp_remove_row(LPP *lpp, LPPROW *row);
OVX_API void lpp_remove_col(LPP *lpp, LPPCOL *col);
OVX_API void lpp_enque_row(LPP *lpp, LPPROW *row);
OVX_API void lpp_enque_col(LPP *lpp, LPPCOL *col);
OVX_API void lpp_deque_row(LPP *lpp, LPPROW *row);
OVX_API void lpp_deque_col(LPP *lpp, LPPCOL *col);
/* A new history entry of the given type; returns its record of size bytes. */
OVX_API void *lpp_append_tqe(LPP *lpp, int type, int size);
/* The rows and columns left, as a new problem object; the workspace keeps
   only the history afterwards. */
OVX_API LPX *lpp_build_prob(LPP *lpp);
OVX_API void lpp_alloc_sol(LPP *lpp);
/* Takes the basic solution of the reduced problem prob. */
OVX_API void lpp_load_sol(LPP *lpp, LPX *prob);
/* Recovers every removed row and column by undoing the history. */
OVX_API void lpp_postsolve(LPP *lpp);
/* Stores the recovered solution in orig as primal and dual feasible. */
OVX_API void lpp_unload_sol(LPP *lpp, LPX *orig);
OVX_API void lpp_delete_wksp(LPP *lpp);

/* Transformations.  lpp_presolve: 0 done, 1 the problem has no primal
   feasible solution, 2 it has no dual feasible solution. */
OVX_API int lpp_presolve(LPP *lpp);
/* 0 removed, 1 the row cannot be satisfied. */
OVX_API int process_empty_row(LPP *lpp, LPPROW *row);
OVX_API void process_free_row(LPP *lpp, LPPROW *row);
OVX_API void process_fixed_col(LPP *lpp, LPPCOL *col);
/* at: 0 the row is forced to its lower bound, 1 to its upper bound. */
OVX_API void process_forcing_row(LPP *lpp, LPPROW *row, int at);
/* A column with one element in an equality row. */
OVX_API void process_col_sngton1(LPP *lpp, LPPCOL *col);

OVX_END_DECLS

#endif
