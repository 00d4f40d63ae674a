// Basis factorization B = F*H*V with Forrest-Tomlin updates.

#include <climits>

#include "env/lib_internal.h"
#include "ovix/inv.h"
#include "simplex/luf_internal.h"

extern "C" {

INV *inv_create(int m, int max_upd) {
    if (m < 1) lib_fault("inv_create: m = %d; invalid parameter", m);
    // max_upd + 1 elements must be countable.
    if (max_upd < 0 || max_upd == INT_MAX)
        lib_fault("inv_create: max_upd = %d; invalid parameter", max_upd);
    INV *inv = ovx::alloc<INV>(1);
    inv->m = m;
    inv->valid = 1;
    inv->luf = luf_create(m, 0);
    inv->max_upd = max_upd;
    inv->hh_nfs = 0;
    inv->hh_ndx = ovx::alloc<int>(1 + max_upd);
    inv->hh_ptr = ovx::alloc<int>(1 + max_upd);
    inv->hh_len = ovx::alloc<int>(1 + max_upd);
    inv->p0_row = ovx::alloc<int>(1 + m);
    inv->p0_col = ovx::alloc<int>(1 + m);
    for (int i = 1; i <= m; i++) inv->p0_row[i] = inv->p0_col[i] = i;
    inv->cc_len = -1;
    inv->cc_ndx = ovx::alloc<int>(1 + m);
    inv->cc_val = ovx::alloc<double>(1 + m);
    inv->upd_tol = 1e-6;
    inv->nnz_h = 0;
    return inv;
}

void inv_delete(INV *inv) {
    luf_delete(inv->luf);
    lib_ufree(inv->hh_ndx);
    lib_ufree(inv->hh_ptr);
    lib_ufree(inv->hh_len);
    lib_ufree(inv->p0_row);
    lib_ufree(inv->p0_col);
    lib_ufree(inv->cc_ndx);
    lib_ufree(inv->cc_val);
    lib_ufree(inv);
}

} // extern "C"
