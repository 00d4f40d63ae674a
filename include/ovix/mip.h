/* Branch-and-bound tree of a mixed-integer search and the driver that runs
   the search on it.  A subproblem differs from the problem being solved only
   in the types, bounds and statuses of its variables, so each node stores
   what it changes relative to its parent, and the one LP object of the tree
   holds the full state of the current subproblem.  Variables are numbered
   k = 1..m for rows and k = m+1..m+n for columns; arrays are 1-based. */

#ifndef OVIX_MIP_H
#define OVIX_MIP_H

#include "ovix/common.h"
#include "ovix/dmp.h"
#include "ovix/lpx.h"

OVX_BEGIN_DECLS

typedef struct MIPTREE MIPTREE;
typedef struct MIPSLOT MIPSLOT;
typedef struct MIPNODE MIPNODE;
typedef struct MIPBNDS MIPBNDS;
typedef struct MIPSTAT MIPSTAT;

struct MIPTREE {
    int m;            /* number of rows, >= 1 */
    int n;            /* number of columns, >= 1 */
    int dir;          /* LPX_MIN or LPX_MAX */
    int obj_integral; /* the objective is integral on every integer point */
    int *is_int;      /* is_int[j] = 1 if column j is of integer kind */
    DMP *node_pool;   /* MIPNODE records */
    DMP *bnds_pool;   /* MIPBNDS entries */
    DMP *stat_pool;   /* MIPSTAT entries */
    int nslots;       /* length of slot, doubled when full */
    int free_slot;    /* first free slot, 0 if none */
    MIPSLOT *slot;    /* slot[1..nslots]; slot p holds subproblem p */
    MIPNODE *head;    /* first node of the active list */
    MIPNODE *tail;    /* last node of the active list */
    int active_count; /* active nodes, the current one included */
    int node_count;   /* nodes in the tree, active and inactive */
    int total_count;  /* nodes ever created */
    int found;        /* an integer feasible solution is known */
    double best_obj;  /* its objective value (the incumbent) */
    double *best_x;   /* best_x[1..m+n]: values of all variables in it */
    MIPNODE *curr;    /* current subproblem or NULL */
    LPX *lp;          /* LP relaxation of the current subproblem */
    /* type, bounds and status of every variable inherited by the current
       node, before its own changes */
    int *saved_type;
    double *saved_lb;
    double *saved_ub;
    int *saved_stat;
    int *non_int;      /* non_int[j] = 1 if integer column j is fractional */
    int msg_lev;       /* message level 0..3 */
    int branch;        /* branching rule 0..3 (BRANCH) */
    int btrack;        /* backtracking rule 0..3 (BTRACK) */
    double tol_int;    /* absolute integrality tolerance */
    double tol_obj;    /* relative objective tolerance */
    double time_limit; /* search time limit in seconds, negative: none */
    double out_freq;   /* seconds between progress lines */
    double out_delay;  /* seconds the node LP solver waits before printing */
    double time_start; /* lib_get_time() at creation */
    double time_shown; /* time of the last progress line */
};

struct MIPSLOT {
    MIPNODE *node; /* NULL when the slot is free */
    int next_free; /* next free slot, 0 at the end of the list */
};

struct MIPNODE {
    int p;              /* reference number, the index of its slot */
    MIPNODE *up;        /* parent, NULL for the root */
    int level;          /* depth, 0 for the root */
    int count;          /* child nodes still in the tree; 0: the node is active */
    MIPBNDS *bnds;      /* bounds changes relative to the parent */
    MIPSTAT *stat;      /* status changes relative to the parent */
    double bound;       /* local bound on the objective over the subproblem */
    int ii_cnt;         /* fractional integer columns in the node's LP solution */
    double ii_sum;      /* sum of their integer infeasibilities */
    MIPNODE *path_next; /* child on a root-to-node path being walked */
    MIPNODE *prev;      /* neighbours in the active list */
    MIPNODE *next;
};

struct MIPBNDS {
    int k;         /* variable number 1..m+n */
    int type;      /* LPX_FR .. LPX_FX */
    double lb, ub; /* its bounds */
    MIPBNDS *next;
};

struct MIPSTAT {
    int k;    /* variable number 1..m+n */
    int stat; /* LPX_BS .. LPX_NS */
    MIPSTAT *next;
};

/* Results of mip_driver. */
#define MIP_DONE 1200   /* the active list became empty: the search is complete */
#define MIP_ITLIM 1201  /* the simplex iteration limit of the tree's LP was reached */
#define MIP_TMLIM 1202  /* the time limit was reached */
#define MIP_LPFAIL 1203 /* an LP relaxation could not be solved, or was unbounded */

#define mip_create_tree ovx_mip_create_tree
#define mip_revive_node ovx_mip_revive_node
#define mip_freeze_node ovx_mip_freeze_node
#define mip_clone_node ovx_mip_clone_node
#define mip_delete_node ovx_mip_delete_node
#define mip_delete_tree ovx_mip_delete_tree
#define mip_best_node ovx_mip_best_node
#define mip_relative_gap ovx_mip_relative_gap
#define mip_pseudo_root ovx_mip_pseudo_root
#define mip_solve_node ovx_mip_solve_node
#define mip_driver ovx_mip_driver

/* A tree holding only the root subproblem (reference number 1) and an LP
   object with m rows and n columns, whose objective, matrix and scale
   factors the caller fills. */
OVX_API MIPTREE *mip_create_tree(int m, int n, int dir);
/* Makes active subproblem p current: its state is rebuilt in tree->lp. */
OVX_API void mip_revive_node(MIPTREE *tree, int p);
/* Stores the state of the current subproblem back into its node. */
OVX_API void mip_freeze_node(MIPTREE *tree);
/* Turns active, non-current subproblem p into the parent of nnn new active
   subproblems, whose reference numbers go to ref[1..nnn]. */
OVX_API void mip_clone_node(MIPTREE *tree, int p, int nnn, int ref[]);
/* Deletes active, non-current subproblem p and every ancestor left without
   children. */
OVX_API void mip_delete_node(MIPTREE *tree, int p);
OVX_API void mip_delete_tree(MIPTREE *tree);
/* The active subproblem with the best local bound (the oldest of equals),
   0 if there is none. */
OVX_API int mip_best_node(MIPTREE *tree);
/* |best_obj - best local bound| / (|best_obj| + DBL_EPSILON); DBL_MAX while
   no integer solution is known, 0 once the active list is empty. */
OVX_API double mip_relative_gap(MIPTREE *tree);
/* The deepest node that is an ancestor of (or equal to) every node, 0 if
   the tree is empty. */
OVX_API int mip_pseudo_root(MIPTREE *tree);
/* Solves the LP of the current subproblem by the dual simplex; returns the
   code of lpx_simplex. */
OVX_API int mip_solve_node(MIPTREE *tree);
/* Runs the branch-and-bound search on a tree holding its root in slot 1 and
   no current subproblem; returns MIP_DONE .. MIP_LPFAIL. */
OVX_API int mip_driver(MIPTREE *tree);

OVX_END_DECLS

#endif
