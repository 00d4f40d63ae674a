/* Factorization B = F*H*V of a basis matrix, kept up to date by Forrest-Tomlin
   updates when one column of B is replaced. */

#ifndef OVIX_INV_H
#define OVIX_INV_H

#include "ovix/common.h"
#include "ovix/luf.h"

OVX_BEGIN_DECLS

typedef struct INV INV;
struct INV {
    int m;          /* order of B; at least 1 */
    int valid;      /* non-zero while the factorization is valid */
    LUF *luf;       /* LU factorization, owned by this record */
    int max_upd;    /* largest number of row-like factors, >= 0 */
    int hh_nfs;     /* current number of row-like factors */
    int *hh_ndx;    /* row of the unit matrix that factor k replaces [1+max_upd] */
    int *hh_ptr;    /* start of factor k in the SVA [1+max_upd] */
    int *hh_len;    /* elements of factor k [1+max_upd] */
    int *p0_row;    /* pp_row of the LU factorization after the last decomposition */
    int *p0_col;    /* pp_col likewise */
    int cc_len;     /* elements of the saved spike; -1 if none */
    int *cc_ndx;    /* row indices of the saved spike [1+m] */
    double *cc_val; /* values of the saved spike [1+m] */
    double upd_tol; /* update tolerance */
    int nnz_h;      /* elements in all row-like factors */
};

#define inv_create ovx_inv_create
#define inv_decomp ovx_inv_decomp
#define inv_h_solve ovx_inv_h_solve
#define inv_ftran ovx_inv_ftran
#define inv_btran ovx_inv_btran
#define inv_update ovx_inv_update
#define inv_delete ovx_inv_delete

OVX_API INV *inv_create(int m, int max_upd);
/* 0 success, 1 singular, 2 ill-conditioned (the codes of luf_decomp). */
OVX_API int inv_decomp(INV *inv, void *info, int (*col)(void *info, int j, int rn[], double aa[]));
OVX_API void inv_h_solve(INV *inv, int tr, double x[]);
/* Solves B*x = b in place; save != 0 keeps the spike for inv_update. */
OVX_API void inv_ftran(INV *inv, double x[], int save);
OVX_API void inv_btran(INV *inv, double x[]);
/* Replaces column j of B by the column whose spike was saved: 0 success,
   1 singular, 2 inaccurate, 3 update limit reached, 4 SVA exhausted. */
OVX_API int inv_update(INV *inv, int j);
OVX_API void inv_delete(INV *inv);

OVX_END_DECLS

#endif
