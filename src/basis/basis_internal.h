// Helpers shared by the basis analysis modules: access to a variable of the
// combined numbering (1..m rows, m+1..m+n columns) of a problem object.

#ifndef OVIX_SRC_BASIS_BASIS_INTERNAL_H
#define OVIX_SRC_BASIS_BASIS_INTERNAL_H

#include <cfloat>
#include <cmath>

#include "env/lib_internal.h"
#include "ovix/lpx.h"
#include "ovix/lpx_basis.h"

namespace ovx::basis {

// Type, bounds, status and stored basic solution of variable k, whichever
// kind of record holds it.
struct Var {
    int type, stat, b_ind;
    double lb, ub, prim, dual;
};

inline Var var_of(const LPX *lp, int k) {
    if (k <= lp->m) {
        const LPXROW *row = lp->row[k];
        return {row->type, row->stat, row->b_ind, row->lb, row->ub, row->prim, row->dual};
    }
    const LPXCOL *col = lp->col[k - lp->m];
    return {col->type, col->stat, col->b_ind, col->lb, col->ub, col->prim, col->dual};
}

inline int stat_of(const LPX *lp, int k) {
    return k <= lp->m ? lp->row[k]->stat : lp->col[k - lp->m]->stat;
}

// Basis position of a basic variable; the header must be valid.
inline int b_ind_of(const LPX *lp, int k) {
    return k <= lp->m ? lp->row[k]->b_ind : lp->col[k - lp->m]->b_ind;
}

// Value of a non-basic variable at the bound its status names.
inline double nonbasic_value(int stat, double lb, double ub) {
    switch (stat) {
    case LPX_NL:
    case LPX_NS:
        return lb;
    case LPX_NU:
        return ub;
    case LPX_NF:
        return 0.0;
    default:
        lib_insist("lp != lp", __FILE__, __LINE__);
    }
}

// Types with a lower (upper) bound.
inline bool has_lb(int type) {
    return type == LPX_LO || type == LPX_DB || type == LPX_FX;
}
inline bool has_ub(int type) {
    return type == LPX_UP || type == LPX_DB || type == LPX_FX;
}

inline void require_basis(LPX *lp, const char *who) {
    if (!lpx_is_b_avail(lp)) lib_fault("%s: LP basis is not available", who);
}

} // namespace ovx::basis

#endif
