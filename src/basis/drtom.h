// The penalties of Driebeek and Tomlin: what forcing a fractional basic
// variable to its floor or ceiling costs at least, measured by one dual
// simplex step along its row of the simplex table.  Both branch-and-bound
// drivers choose their branching column by them.

#ifndef OVIX_SRC_BASIS_DRTOM_H
#define OVIX_SRC_BASIS_DRTOM_H

#include <cfloat>
#include <cmath>

#include "env/lib_internal.h"
#include "ovix/lpx_basis.h"

namespace ovx::basis {

// Change of the objective of the optimal basis of lp when the basic variable
// with value x and table row (len, ind, val) moves to floor(x) (how = -1) or
// ceil(x) (how = +1): the reduced cost of the non-basic variable that the
// dual ratio test lets enter, times the change that variable needs, in whole
// units for a column that is_int(j) names integer.  The largest finite value,
// signed as a degradation, when no variable can enter: that branch is
// infeasible.
template <typename IsInt>
double drtom_penalty(LPX *lp, int len, const int ind[], const double val[], double x, int how,
                     bool minimize, IsInt is_int) {
    int m = lpx_get_num_rows(lp);
    int k = lpx_dual_ratio_test(lp, len, ind, val, how, 1e-8);
    if (k == 0) return minimize ? +DBL_MAX : -DBL_MAX;
    int t = 1;
    while (t <= len && ind[t] != k) t++;
    xassert(1 <= t && t <= len);
    double delta_j = how < 0 ? std::floor(x) - x : std::ceil(x) - x;
    double delta_k = delta_j / val[t];
    if (k > m && is_int(k - m) && std::fabs(delta_k - std::floor(delta_k + 0.5)) > 0.001)
        delta_k = delta_k > 0.0 ? std::ceil(delta_k) : std::floor(delta_k);
    int stat;
    double d;
    if (k <= m)
        lpx_get_row_info(lp, k, &stat, nullptr, &d);
    else
        lpx_get_col_info(lp, k - m, &stat, nullptr, &d);
    // A reduced cost of the wrong sign is a dual infeasibility within the
    // tolerance: it counts as zero.
    if (minimize ? (stat == LPX_NL && d < 0.0) || (stat == LPX_NU && d > 0.0) || stat == LPX_NF
                 : (stat == LPX_NL && d > 0.0) || (stat == LPX_NU && d < 0.0) || stat == LPX_NF)
        d = 0.0;
    double delta_z = d * delta_k;
    if (minimize)
        xassert(delta_z >= 0.0);
    else
        xassert(delta_z <= 0.0);
    return delta_z;
}

// The line on the bound a branch promises: who is the branching rule, side
// "down-branch" or "up-branch  ", z the objective and dz the penalty.
inline void print_drtom_bound(const char *who, const char *side, double z, double dz) {
    if (std::fabs(dz) == DBL_MAX)
        lib_print("%s: %s is infeasible", who, side);
    else
        lib_print("%s: %s bound is %.9e", who, side, z + dz);
}

} // namespace ovx::basis

#endif
