/* Sparse LU factorization A = F*V of a square matrix given column by column,
   kept in one sparse vector area (SVA), with solves by A and its transpose. */

#ifndef OVIX_LUF_H
#define OVIX_LUF_H

#include "ovix/common.h"

OVX_BEGIN_DECLS

/* All arrays are 1-based; element 0 is allocated and not used. */
typedef struct LUF LUF;
struct LUF {
    int n;          /* order of A, F, V, P, Q; at least 1 */
    int valid;      /* non-zero while the factorization is valid */
    int *fr_ptr;    /* F by rows: start of row i in the SVA */
    int *fr_len;    /* F by rows: off-diagonal elements of row i */
    int *fc_ptr;    /* F by columns: start of column j in the SVA */
    int *fc_len;    /* F by columns: off-diagonal elements of column j */
    int *vr_ptr;    /* V by rows, pivots excluded: start of row i */
    int *vr_len;    /* length of row i */
    int *vr_cap;    /* capacity of row i */
    double *vr_piv; /* pivot (diagonal element of U) lying in row i of V */
    int *vc_ptr;    /* V by columns, pivots excluded: start of column j */
    int *vc_len;    /* length of column j */
    int *vc_cap;    /* capacity of column j */
    int *pp_row;    /* P: row pivotal at step k */
    int *pp_col;    /* P: step at which row i is pivotal */
    int *qq_row;    /* Q: step at which column j is pivotal */
    int *qq_col;    /* Q: column pivotal at step k */
    int sv_size;    /* locations in the SVA */
    int sv_beg;     /* free part: sv_beg .. sv_end-1 */
    int sv_end;
    int *sv_ndx;    /* row or column index of each location [1+sv_size] */
    double *sv_val; /* value of each location [1+sv_size] */
    int sv_head;    /* first node of the SVA list */
    int sv_tail;    /* last node of the SVA list */
    int *sv_prev;   /* SVA list, node i = row i, node n+j = column j [1+2n] */
    int *sv_next;
    int *flag;      /* scratch marks, all 0 outside a decomposition */
    double *work;   /* scratch values */
    int new_sva;    /* if positive, SVA size for the next decomposition */
    double piv_tol; /* threshold pivoting tolerance, 0 < piv_tol < 1 */
    int piv_lim;    /* candidates examined in the pivot search, >= 1 */
    int suhl;       /* 1 to exclude columns without eligible elements */
    double eps_tol; /* drop tolerance, 0 <= eps_tol <= 1 */
    double max_gro; /* bound on element growth, >= 1 */
    int nnz_a;      /* non-zeros of A */
    int nnz_f;      /* non-zeros of F, diagonal excluded */
    int nnz_v;      /* non-zeros of V, pivots excluded */
    double max_a;   /* largest magnitude in A */
    double big_v;   /* largest magnitude seen in the active submatrix */
    int rank;       /* estimated rank; -1 while a decomposition runs */
};

/* Scratch arrays of a decomposition of order n. */
typedef struct LUF_WA LUF_WA;
struct LUF_WA {
    double *rs_max; /* largest magnitude in active row i; -1.0 if unknown */
    int *rs_head;   /* first active row with len elements */
    int *rs_prev;   /* lists of active rows by length */
    int *rs_next;
    int *cs_head; /* first active column with len elements */
    int *cs_prev; /* lists of active columns by length; a column linked to */
    int *cs_next; /* itself both ways is excluded from them */
    int n;        /* order the arrays were allocated for */
};

#define luf_create ovx_luf_create
#define luf_defrag_sva ovx_luf_defrag_sva
#define luf_enlarge_row ovx_luf_enlarge_row
#define luf_enlarge_col ovx_luf_enlarge_col
#define luf_alloc_wa ovx_luf_alloc_wa
#define luf_free_wa ovx_luf_free_wa
#define luf_decomp ovx_luf_decomp
#define luf_f_solve ovx_luf_f_solve
#define luf_v_solve ovx_luf_v_solve
#define luf_solve ovx_luf_solve
#define luf_delete ovx_luf_delete

/* Factorization of the unit matrix of order n; sv_size 0 means n*5 + 50. */
OVX_API LUF *luf_create(int n, int sv_size);
/* Squeezes the left part of the SVA; returns the new sv_beg. */
OVX_API int luf_defrag_sva(LUF *luf);
/* Moves row i (column j) of V to the free part with capacity cap;
   0 on success, 1 if the SVA has no room even after defragmentation. */
OVX_API int luf_enlarge_row(LUF *luf, int i, int cap);
OVX_API int luf_enlarge_col(LUF *luf, int j, int cap);
OVX_API LUF_WA *luf_alloc_wa(LUF *luf);
OVX_API void luf_free_wa(LUF_WA *wa);
/* Factorizes A, whose column j the routine col stores in rn[1..len],
   aa[1..len], returning len.  wa may be NULL.  0 success, 1 singular,
   2 ill-conditioned. */
OVX_API int luf_decomp(LUF *luf, void *info, int (*col)(void *info, int j, int rn[], double aa[]),
                       LUF_WA *wa);
/* In-place solves: x holds b on entry and the solution on exit;
   tr != 0 solves with the transpose. */
OVX_API void luf_f_solve(LUF *luf, int tr, double x[]);
OVX_API void luf_v_solve(LUF *luf, int tr, double x[]);
OVX_API void luf_solve(LUF *luf, int tr, double x[]);
OVX_API void luf_delete(LUF *luf);

OVX_END_DECLS

#endif
