// Sparse LU factorization: the record, its sparse vector area and the solves.

#include <climits>

#include "env/lib_internal.h"
#include "simplex/luf_internal.h"

namespace ovx {

void luf_alloc_sva(LUF *luf, int size) {
    luf->sv_size = size;
    luf->sv_ndx = alloc<int>(1 + size);
    luf->sv_val = alloc<double>(1 + size);
}

} // namespace ovx

extern "C" {

LUF *luf_create(int n, int sv_size) {
    // Orders and sizes whose arrays cannot be indexed by int are as invalid as
    // negative ones.
    if (n < 1 || n > (INT_MAX - 1) / 2 || (sv_size == 0 && n > (INT_MAX - 50) / 5))
        lib_fault("luf_create: n = %d; invalid parameter", n);
    if (sv_size < 0 || sv_size == INT_MAX)
        lib_fault("luf_create: sv_size = %d; invalid parameter", sv_size);
    if (sv_size == 0) sv_size = n * 5 + 50;
    LUF *luf = ovx::alloc<LUF>(1);
    luf->n = n;
    luf->valid = 1;
    luf->fr_ptr = ovx::alloc<int>(1 + n);
    luf->fr_len = ovx::alloc<int>(1 + n);
    luf->fc_ptr = ovx::alloc<int>(1 + n);
    luf->fc_len = ovx::alloc<int>(1 + n);
    luf->vr_ptr = ovx::alloc<int>(1 + n);
    luf->vr_len = ovx::alloc<int>(1 + n);
    luf->vr_cap = ovx::alloc<int>(1 + n);
    luf->vr_piv = ovx::alloc<double>(1 + n);
    luf->vc_ptr = ovx::alloc<int>(1 + n);
    luf->vc_len = ovx::alloc<int>(1 + n);
    luf->vc_cap = ovx::alloc<int>(1 + n);
    luf->pp_row = ovx::alloc<int>(1 + n);
    luf->pp_col = ovx::alloc<int>(1 + n);
    luf->qq_row = ovx::alloc<int>(1 + n);
    luf->qq_col = ovx::alloc<int>(1 + n);
    ovx::luf_alloc_sva(luf, sv_size);
    luf->sv_beg = 1;
    luf->sv_end = sv_size + 1;
    luf->sv_head = 1;
    luf->sv_tail = n + n;
    luf->sv_prev = ovx::alloc<int>(1 + n + n);
    luf->sv_next = ovx::alloc<int>(1 + n + n);
    luf->flag = ovx::alloc<int>(1 + n);
    luf->work = ovx::alloc<double>(1 + n);
    for (int i = 1; i <= n; i++) {
        luf->fr_ptr[i] = luf->fc_ptr[i] = sv_size + 1;
        luf->fr_len[i] = luf->fc_len[i] = 0;
        luf->vr_ptr[i] = luf->vc_ptr[i] = 1;
        luf->vr_len[i] = luf->vr_cap[i] = 0;
        luf->vc_len[i] = luf->vc_cap[i] = 0;
        luf->vr_piv[i] = 1.0;
        luf->pp_row[i] = luf->pp_col[i] = i;
        luf->qq_row[i] = luf->qq_col[i] = i;
        luf->flag[i] = 0;
        luf->work[i] = 0.0;
    }
    for (int k = 1; k <= n + n; k++) {
        luf->sv_prev[k] = k - 1;
        luf->sv_next[k] = k < n + n ? k + 1 : 0;
    }
    luf->new_sva = 0;
    luf->piv_tol = 0.10;
    luf->piv_lim = 4;
    luf->suhl = 1;
    luf->eps_tol = 1e-15;
    luf->max_gro = 1e+12;
    luf->nnz_a = n;
    luf->nnz_f = 0;
    luf->nnz_v = 0;
    luf->max_a = luf->big_v = 1.0;
    luf->rank = n;
    return luf;
}

void luf_delete(LUF *luf) {
    lib_ufree(luf->fr_ptr);
    lib_ufree(luf->fr_len);
    lib_ufree(luf->fc_ptr);
    lib_ufree(luf->fc_len);
    lib_ufree(luf->vr_ptr);
    lib_ufree(luf->vr_len);
    lib_ufree(luf->vr_cap);
    lib_ufree(luf->vr_piv);
    lib_ufree(luf->vc_ptr);
    lib_ufree(luf->vc_len);
    lib_ufree(luf->vc_cap);
    lib_ufree(luf->pp_row);
    lib_ufree(luf->pp_col);
    lib_ufree(luf->qq_row);
    lib_ufree(luf->qq_col);
    lib_ufree(luf->sv_ndx);
    lib_ufree(luf->sv_val);
    lib_ufree(luf->sv_prev);
    lib_ufree(luf->sv_next);
    lib_ufree(luf->flag);
    lib_ufree(luf->work);
    lib_ufree(luf);
}

} // extern "C"
