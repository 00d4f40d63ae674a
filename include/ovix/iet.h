/* Implicit enumeration tree: the subproblems of a branch-and-bound or
   branch-and-cut search.  Every node keeps only what changed in it relative
   to its parent (rows and columns added or deleted, bounds, objective,
   constraint coefficients, statuses); the full subproblem of a node is rebuilt
   in the tree's working area when the node is revived, edited there, and
   compressed back into the node when it is frozen. */

#ifndef OVIX_IET_H
#define OVIX_IET_H

#include "ovix/common.h"
#include "ovix/dmp.h"
#include "ovix/str.h"

OVX_BEGIN_DECLS

/* Type of a row or column (the tree's own codes). */
#define IET_FR 411 /* free */
#define IET_LO 412 /* lower bound */
#define IET_UP 413 /* upper bound */
#define IET_DB 414 /* double-bounded */
#define IET_FX 415 /* fixed */

/* Status of a row or column. */
#define IET_BS 421 /* basic */
#define IET_NL 422 /* non-basic on its lower bound */
#define IET_NU 423 /* non-basic on its upper bound */
#define IET_NF 424 /* non-basic free */
#define IET_NS 425 /* non-basic fixed */

/* Events of the deletion hook. */
#define IET_DEL_NODE 401 /* a node is deleted */
#define IET_DEL_ROW 402  /* a row descriptor is deleted */
#define IET_DEL_COL 403  /* a column descriptor is deleted */

/* Longest name of a row or column. */
#define IET_NAME_MAX 255

typedef struct IET IET;
typedef struct IETSLOT IETSLOT;
typedef struct IETNPD IETNPD;
typedef struct IETRGD IETRGD;
typedef struct IETCGD IETCGD;
typedef struct IETDQE IETDQE;
typedef struct IETBQE IETBQE;
typedef struct IETCQE IETCQE;
typedef struct IETAQE IETAQE;
typedef struct IETAIJ IETAIJ;
typedef struct IETSQE IETSQE;
typedef struct IETROW IETROW;
typedef struct IETCOL IETCOL;

/* Deletion hook: called as hook(info, event, name, link) with the name (or
   NULL) and the user link of the row, column or node that disappears. */
typedef void (*IETHOOK)(void *info, int event, const char *name, void *link);

struct IET {
    DMP *npd_pool; /* IETNPD */
    DMP *rgd_pool; /* IETRGD */
    DMP *cgd_pool; /* IETCGD */
    DMP *dqe_pool; /* IETDQE */
    DMP *bqe_pool; /* IETBQE */
    DMP *cqe_pool; /* IETCQE */
    DMP *aqe_pool; /* IETAQE */
    DMP *aij_pool; /* IETAIJ */
    DMP *sqe_pool; /* IETSQE */
    DMP *row_pool; /* IETROW */
    DMP *col_pool; /* IETCOL */
    DMP *str_pool; /* names of rows and columns */
    char *str_buf; /* IET_NAME_MAX + 1 characters: where name queries copy a name */
    int nslots;    /* length of the slot array (entry 0 unused) */
    int avail;     /* first free slot, 0 if none */
    IETSLOT *slot; /* slot[p] holds node p or is free */
    IETNPD *head;  /* first node of the active list */
    IETNPD *tail;  /* last node of the active list */
    int a_cnt;     /* active nodes */
    int n_cnt;     /* nodes in the tree */
    int t_cnt;     /* nodes ever created */
    IETHOOK hook;  /* deletion hook or NULL */
    void *info;    /* its first argument */
    IETNPD *curr;  /* current node or NULL */
    int m_max;     /* capacity of row */
    int n_max;     /* capacity of col */
    int m;         /* rows of the current subproblem */
    int n;         /* columns of the current subproblem */
    int nz;        /* constraint coefficients of the current subproblem */
    double c0;     /* constant term of the objective */
    double old_c0; /* its value when the current node was revived */
    IETROW **row;  /* row[1..m] of the current subproblem */
    IETCOL **col;  /* col[1..n] of the current subproblem */
};

/* A slot of the node table; free slots form a list through next. */
struct IETSLOT {
    IETNPD *node; /* the node, NULL if the slot is free */
    int next;     /* next free slot, 0 at the end of the list */
};

/* A node (subproblem) of the tree. */
struct IETNPD {
    int p;          /* reference number: index of its slot */
    IETNPD *up;     /* parent, NULL for the root */
    int level;      /* depth, 0 for the root */
    int count;      /* children still in the tree; 0 means active */
    IETRGD *r_add;  /* rows introduced here, in row order */
    IETCGD *c_add;  /* columns introduced here, in column order */
    IETDQE *r_del;  /* rows of ancestors deleted here */
    IETDQE *c_del;  /* columns of ancestors deleted here */
    IETBQE *r_bnds; /* row bounds changed here */
    IETBQE *c_bnds; /* column bounds changed here */
    IETCQE *c_obj;  /* objective coefficients changed here */
    IETAQE *r_mat;  /* row patterns set here */
    IETAQE *c_mat;  /* column patterns set here */
    IETSQE *r_stat; /* row statuses changed here */
    IETSQE *c_stat; /* column statuses changed here */
    void *link;     /* user pointer of the node */
    IETNPD *temp;   /* child on the path being revived */
    IETNPD *prev;   /* previous active node */
    IETNPD *next;   /* next active node */
};

/* Global descriptor of a row; lives as long as the node that introduced it. */
struct IETRGD {
    IETNPD *host; /* node that introduced the row */
    STR *name;    /* row name or NULL */
    int i;        /* number in the current subproblem, 0 if not in it */
    void *link;   /* user pointer */
    IETRGD *temp; /* chain link while reviving */
    IETRGD *next; /* next row introduced by the same host */
};

/* Global descriptor of a column. */
struct IETCGD {
    IETNPD *host; /* node that introduced the column */
    STR *name;    /* column name or NULL */
    int j;        /* number in the current subproblem, 0 if not in it */
    void *link;   /* user pointer */
    IETCGD *temp; /* chain link while reviving */
    IETCGD *next; /* next column introduced by the same host */
};

/* A row or column of an ancestor deleted in the node. */
struct IETDQE {
    void *u; /* IETRGD or IETCGD */
    IETDQE *next;
};

/* Type and bounds of a row or column. */
struct IETBQE {
    void *u; /* IETRGD or IETCGD */
    int type;
    double lb;
    double ub;
    IETBQE *next;
};

/* Objective coefficient of a column, or the constant term. */
struct IETCQE {
    IETCGD *u; /* the column, NULL for the constant term */
    double coef;
    IETCQE *next;
};

/* Coefficient pattern of a row or column and the elements stored for it. */
struct IETAQE {
    void *u;     /* IETRGD or IETCGD */
    IETAIJ *ptr; /* elements, linked through IETAIJ.link */
    IETAQE *next;
};

/* A constraint coefficient. */
struct IETAIJ {
    IETRGD *row;
    IETCGD *col;
    double val;     /* never 0 */
    IETAIJ *link;   /* next element in the storage list of its node */
    IETAIJ *r_prev; /* neighbours in the current row list */
    IETAIJ *r_next;
    IETAIJ *c_prev; /* neighbours in the current column list */
    IETAIJ *c_next;
};

/* Status of a row or column. */
struct IETSQE {
    void *u; /* IETRGD or IETCGD */
    int stat;
    IETSQE *next;
};

/* Row of the current subproblem. */
struct IETROW {
    IETRGD *glob;   /* its descriptor */
    int type;       /* IET_FR .. IET_FX */
    double lb;      /* lower bound, 0 when the type has none */
    double ub;      /* upper bound, 0 when the type has none */
    IETNPD *set_by; /* deepest node on the path that defined the row's pattern */
    IETAIJ *ptr;    /* the row's elements */
    int stat;       /* IET_BS .. IET_NS */
    int old_type;   /* values before the current node's own changes */
    double old_lb;
    double old_ub;
    int old_stat;
    void *locl; /* user pointer, valid while the subproblem is current */
};

/* Column of the current subproblem. */
struct IETCOL {
    IETCGD *glob;
    int type;
    double lb;
    double ub;
    double coef; /* objective coefficient */
    IETNPD *set_by;
    IETAIJ *ptr;
    int stat;
    int old_type;
    double old_lb;
    double old_ub;
    double old_coef;
    int old_stat;
    void *locl;
};

#define iet_create_tree ovx_iet_create_tree
#define iet_install_hook ovx_iet_install_hook
#define iet_get_tree_size ovx_iet_get_tree_size
#define iet_get_curr_node ovx_iet_get_curr_node
#define iet_get_next_node ovx_iet_get_next_node
#define iet_get_prev_node ovx_iet_get_prev_node
#define iet_get_up_node ovx_iet_get_up_node
#define iet_get_node_lev ovx_iet_get_node_lev
#define iet_get_node_cnt ovx_iet_get_node_cnt
#define iet_get_node_link ovx_iet_get_node_link
#define iet_set_node_link ovx_iet_set_node_link
#define iet_pseudo_root ovx_iet_pseudo_root
#define iet_revive_node ovx_iet_revive_node
#define iet_freeze_node ovx_iet_freeze_node
#define iet_clone_node ovx_iet_clone_node
#define iet_delete_node ovx_iet_delete_node
#define iet_delete_tree ovx_iet_delete_tree

/* The tree and its nodes.  A node is named by its reference number p. */
OVX_API IET *iet_create_tree(void);
OVX_API void iet_install_hook(IET *iet, IETHOOK hook, void *info);
/* Any pointer may be NULL. */
OVX_API void iet_get_tree_size(IET *iet, int *a_cnt, int *n_cnt, int *t_cnt);
/* 0 if no subproblem is current. */
OVX_API int iet_get_curr_node(IET *iet);
/* Next (previous) active node, 0 at the end; p = 0 gives the first (last). */
OVX_API int iet_get_next_node(IET *iet, int p);
OVX_API int iet_get_prev_node(IET *iet, int p);
/* Parent's reference number, 0 for the root. */
OVX_API int iet_get_up_node(IET *iet, int p);
/* Level and number of children still in the tree; -1 for an invalid p. */
OVX_API int iet_get_node_lev(IET *iet, int p);
OVX_API int iet_get_node_cnt(IET *iet, int p);
OVX_API void *iet_get_node_link(IET *iet, int p);
OVX_API void iet_set_node_link(IET *iet, int p, void *link);
/* Deepest node that is an ancestor of (or equal to) every node; 0 for an empty tree. */
OVX_API int iet_pseudo_root(IET *iet);
/* Makes active subproblem p current. */
OVX_API void iet_revive_node(IET *iet, int p);
/* Stores the current subproblem back into its node; none is current afterwards. */
OVX_API void iet_freeze_node(IET *iet);
/* Turns active, non-current node p into the parent of nnn new active nodes,
   whose reference numbers go to ref[1..nnn] (ref may be NULL). */
OVX_API void iet_clone_node(IET *iet, int p, int nnn, int ref[]);
/* Deletes active, non-current node p and every ancestor left without children. */
OVX_API void iet_delete_node(IET *iet, int p);
OVX_API void iet_delete_tree(IET *iet);

#define iet_get_num_rows ovx_iet_get_num_rows
#define iet_get_num_cols ovx_iet_get_num_cols
#define iet_get_num_nz ovx_iet_get_num_nz
#define iet_add_rows ovx_iet_add_rows
#define iet_add_cols ovx_iet_add_cols
#define iet_del_rows ovx_iet_del_rows
#define iet_del_cols ovx_iet_del_cols
#define iet_set_row_name ovx_iet_set_row_name
#define iet_set_col_name ovx_iet_set_col_name
#define iet_get_row_name ovx_iet_get_row_name
#define iet_get_col_name ovx_iet_get_col_name
#define iet_set_row_link ovx_iet_set_row_link
#define iet_set_col_link ovx_iet_set_col_link
#define iet_get_row_link ovx_iet_get_row_link
#define iet_get_col_link ovx_iet_get_col_link
#define iet_set_row_locl ovx_iet_set_row_locl
#define iet_set_col_locl ovx_iet_set_col_locl
#define iet_get_row_locl ovx_iet_get_row_locl
#define iet_get_col_locl ovx_iet_get_col_locl
#define iet_set_row_bnds ovx_iet_set_row_bnds
#define iet_set_col_bnds ovx_iet_set_col_bnds
#define iet_get_row_bnds ovx_iet_get_row_bnds
#define iet_get_col_bnds ovx_iet_get_col_bnds
#define iet_set_obj_coef ovx_iet_set_obj_coef
#define iet_get_obj_coef ovx_iet_get_obj_coef
#define iet_set_mat_row ovx_iet_set_mat_row
#define iet_set_mat_col ovx_iet_set_mat_col
#define iet_get_mat_row ovx_iet_get_mat_row
#define iet_get_mat_col ovx_iet_get_mat_col
#define iet_set_row_stat ovx_iet_set_row_stat
#define iet_set_col_stat ovx_iet_set_col_stat
#define iet_get_row_stat ovx_iet_get_row_stat
#define iet_get_col_stat ovx_iet_get_col_stat
#define iet_check_name ovx_iet_check_name

/* The current subproblem (every routine below requires one).  Arrays are
   1-based, element 0 unused. */
OVX_API int iet_get_num_rows(IET *iet);
OVX_API int iet_get_num_cols(IET *iet);
OVX_API int iet_get_num_nz(IET *iet);
/* New rows are free with zero bounds and basic, new columns fixed at zero,
   with objective coefficient 0 and non-basic; both return the new m / n. */
OVX_API int iet_add_rows(IET *iet, int nrs);
OVX_API int iet_add_cols(IET *iet, int ncs);
OVX_API void iet_del_rows(IET *iet, int nrs, const int num[]);
OVX_API void iet_del_cols(IET *iet, int ncs, const int num[]);
/* A NULL name removes the name. */
OVX_API void iet_set_row_name(IET *iet, int i, const char *name);
OVX_API void iet_set_col_name(IET *iet, int j, const char *name);
/* The tree's one buffer, valid until the next name query, or NULL. */
OVX_API const char *iet_get_row_name(IET *iet, int i);
OVX_API const char *iet_get_col_name(IET *iet, int j);
/* User pointer of the row's (column's) descriptor, kept for its whole life. */
OVX_API void iet_set_row_link(IET *iet, int i, void *link);
OVX_API void iet_set_col_link(IET *iet, int j, void *link);
OVX_API void *iet_get_row_link(IET *iet, int i);
OVX_API void *iet_get_col_link(IET *iet, int j);
/* User pointer valid only while the subproblem is current. */
OVX_API void iet_set_row_locl(IET *iet, int i, void *locl);
OVX_API void iet_set_col_locl(IET *iet, int j, void *locl);
OVX_API void *iet_get_row_locl(IET *iet, int i);
OVX_API void *iet_get_col_locl(IET *iet, int j);
OVX_API void iet_set_row_bnds(IET *iet, int i, int type, double lb, double ub);
OVX_API void iet_set_col_bnds(IET *iet, int j, int type, double lb, double ub);
/* Return the type; lb and ub may be NULL. */
OVX_API int iet_get_row_bnds(IET *iet, int i, double *lb, double *ub);
OVX_API int iet_get_col_bnds(IET *iet, int j, double *lb, double *ub);
/* j = 0 is the constant term. */
OVX_API void iet_set_obj_coef(IET *iet, int j, double coef);
OVX_API double iet_get_obj_coef(IET *iet, int j);
OVX_API void iet_set_mat_row(IET *iet, int i, int len, const int ind[], const double val[]);
OVX_API void iet_set_mat_col(IET *iet, int j, int len, const int ind[], const double val[]);
/* Elements in list order; either array may be NULL. */
OVX_API int iet_get_mat_row(IET *iet, int i, int ind[], double val[]);
OVX_API int iet_get_mat_col(IET *iet, int j, int ind[], double val[]);
OVX_API void iet_set_row_stat(IET *iet, int i, int stat);
OVX_API void iet_set_col_stat(IET *iet, int j, int stat);
OVX_API int iet_get_row_stat(IET *iet, int i);
OVX_API int iet_get_col_stat(IET *iet, int j);
/* 0 if name is valid (1 to 255 printable characters, none blank), 1 otherwise. */
OVX_API int iet_check_name(IET *iet, const char *name);

OVX_END_DECLS

#endif
