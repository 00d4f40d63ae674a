// The stored basis: its header, the positions of the basic variables and
// the factorization of the basis matrix, which the object owns.

#include "prob/prob_internal.h"

using namespace ovx::prob;

namespace {

// Guards the queries below: stored positions and b_ind carry meaning only while the basis is
// available, so a call at any other time ends in a fault under the name given in who.
void require_basis(LPX *lp, const char *who) {
    if (!lpx_is_b_avail(lp)) lib_fault("%s: LP basis is not available", who);
}

} // namespace

extern "C" {

// Ownership of b_inv passes to the problem object. A null basis or b_inv keeps what is already
// stored, so a call may renew the status alone. LPX_B_UNDEF skips the checks; LPX_B_VALID verifies
// the stored parts against the current row and column statuses.
void lpx_put_lp_basis(LPX *lp, int b_stat, const int basis[], INV *b_inv) {
    if (!(b_stat == LPX_B_UNDEF || b_stat == LPX_B_VALID))
        lib_fault("lpx_put_lp_basis: b_stat = %d; invalid basis status", b_stat);
    lp->b_stat = b_stat;
    if (basis != nullptr)
        for (int i = 1; i <= lp->m; i++) lp->basis[i] = basis[i];
    // A factorization replaced by another one would be lost to its owner.
    if (b_inv != nullptr && b_inv != lp->b_inv) {
        if (lp->b_inv != nullptr) inv_delete(lp->b_inv);
        lp->b_inv = b_inv;
    }
    if (b_stat != LPX_B_VALID) return;
    // Zero means no basis position. The loop below relies on it to notice a variable named twice,
    // and non-basic variables keep it.
    for (int i = 1; i <= lp->m; i++) lp->row[i]->b_ind = 0;
    for (int j = 1; j <= lp->n; j++) lp->col[j]->b_ind = 0;
    for (int i = 1; i <= lp->m; i++) {
        // Numbers 1..m stand for rows and m+1..m+n for columns: with m = 3, basis[2] = 5 names
        // column 5 - 3 = 2, whose b_ind becomes 2.
        int k = lp->basis[i];
        if (!(1 <= k && k <= lp->m + lp->n))
            lib_fault("lpx_put_lp_basis: basis[%d] = %d; invalid reference to basic variable", i,
                      k);
        if (k <= lp->m) {
            LPXROW *row = lp->row[k];
            if (row->stat != LPX_BS)
                lib_fault("lpx_put_lp_basis: basis[%d] = %d; invalid reference to non-basic row", i,
                          k);
            if (row->b_ind != 0)
                lib_fault("lpx_put_lp_basis: basis[%d] = %d; duplicate reference to basic row", i,
                          k);
            row->b_ind = i;
        } else {
            LPXCOL *col = lp->col[k - lp->m];
            if (col->stat != LPX_BS)
                lib_fault("lpx_put_lp_basis: basis[%d] = %d; invalid reference to non-basic column",
                          i, k);
            if (col->b_ind != 0)
                lib_fault("lpx_put_lp_basis: basis[%d] = %d; duplicate reference to basic column",
                          i, k);
            col->b_ind = i;
        }
    }
    // The field is tested rather than the argument, because a null argument is acceptable when an
    // earlier call has stored a factorization.
    if (lp->b_inv == nullptr)
        lib_fault("lpx_put_lp_basis: factorization of basis matrix not provided");
    if (lp->b_inv->m != lp->m)
        lib_fault("lpx_put_lp_basis: factorization of basis matrix has wrong dimension");
    if (!lp->b_inv->valid)
        lib_fault("lpx_put_lp_basis: factorization of basis matrix is not valid");
}

int lpx_is_b_avail(LPX *lp) {
    if (lp->b_stat == LPX_B_UNDEF) return 0;
    // lpx_put_lp_basis has checked all of this.
    xassert(lp->b_inv != NULL);
    xassert(lp->b_inv->m == lp->m);
    xassert(lp->b_inv->valid);
    return 1;
}

int lpx_get_b_info(LPX *lp, int i) {
    require_basis(lp, "lpx_get_b_info");
    if (!(1 <= i && i <= lp->m)) lib_fault("lpx_get_b_info: i = %d; index out of range", i);
    return lp->basis[i];
}

int lpx_get_row_b_ind(LPX *lp, int i) {
    require_basis(lp, "lpx_get_row_b_ind");
    return row_of(lp, i, "lpx_get_row_b_ind")->b_ind;
}

int lpx_get_col_b_ind(LPX *lp, int j) {
    require_basis(lp, "lpx_get_col_b_ind");
    return col_of(lp, j, "lpx_get_col_b_ind")->b_ind;
}

// Asks for no available basis, so the result may be null or outdated. The object still owns it and
// deletes it when another one is stored.
INV *lpx_access_inv(LPX *lp) {
    return lp->b_inv;
}
}
