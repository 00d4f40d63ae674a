// Textbook primal and dual ratio tests on a column or row of the simplex
// table, with a relative pivot tolerance and the largest-|alpha| tie-break.

#include <algorithm>

#include "basis/basis_internal.h"

using namespace ovx::basis;

namespace {

// The conditions are written in the negative so that a NaN tolerance is rejected too. Both ends, 0
// and 1, are excluded.
void check_how_tol(const char *who, int how, double tol) {
    if (!(how == +1 || how == -1)) lib_fault("%s: how = %d; invalid parameter", who, how);
    if (!(0.0 < tol && tol < 1.0)) lib_fault("%s: tol = %g; invalid tolerance", who, tol);
}

// Entries smaller than this are no pivots. A largest entry of 4 with tol = 1e-8 gives 5e-8; the
// added 1 keeps the limit from falling below tol when all entries are tiny.
double pivot_eps(int len, const double val[], double tol) {
    double big = 0.0;
    for (int t = 1; t <= len; t++) big = std::max(big, std::fabs(val[t]));
    return tol * (1.0 + big);
}

// Keeps the candidate that limits the change first, the larger |alpha| on a tie.
struct Choice {
    int piv = 0;
    double teta = DBL_MAX, big = 0.0;
    void offer(int k, double ratio, double alpha) {
        // A variable slightly past its bound, within the feasibility tolerance, gives a negative
        // ratio; it counts as blocking at once.
        if (ratio < 0.0) ratio = 0.0;
        // If ratio 2 comes with alpha 0.5 and again with alpha -3, the second is kept, as the
        // larger pivot is numerically steadier.
        if (ratio < teta || (ratio == teta && std::fabs(alpha) > big)) {
            piv = k;
            teta = ratio;
            big = std::fabs(alpha);
        }
    }
};

} // namespace

extern "C" {

// Takes a table column, whose entries belong to basic variables, and finds which of them reaches a
// bound first as the non-basic variable grows (how = +1) or falls (how = -1). Returns its number
// in the combined numbering, not its position in ind, or 0 if nothing blocks.
int lpx_prim_ratio_test(LPX *lp, int len, const int ind[], const double val[], int how,
                        double tol) {
    require_basis(lp, "lpx_prim_ratio_test");
    if (lp->p_stat != LPX_P_FEAS)
        lib_fault("lpx_prim_ratio_test: current basic solution is not primal feasible");
    check_how_tol("lpx_prim_ratio_test", how, tol);
    if (len == 0) return 0;
    int m = lp->m, n = lp->n;
    double eps = pivot_eps(len, val, tol);
    Choice choice;
    for (int t = 1; t <= len; t++) {
        int k = ind[t];
        if (!(1 <= k && k <= m + n))
            lib_fault("lpx_prim_ratio_test: ind[%d] = %d; variable number out of range", t, k);
        Var v = var_of(lp, k);
        if (v.stat != LPX_BS)
            lib_fault("lpx_prim_ratio_test: ind[%d] = %d; non-basic variable not allowed", t, k);
        int i = v.b_ind;
        xassert(1 <= i && i <= m);
        // A decrease is treated as an increase with all signs turned, so the cases below handle
        // one direction only.
        double alpha = how > 0 ? val[t] : -val[t];
        double ratio;
        // A lower bound limits only a variable that falls: with lb = 0, value 6 and alpha = -2 the
        // ratio is 3.
        if (v.type == LPX_LO || (v.type == LPX_DB && alpha < 0.0)) {
            if (alpha > -eps) continue;
            ratio = (v.lb - v.prim) / alpha;
        } else if (v.type == LPX_UP || (v.type == LPX_DB && alpha >= 0.0)) {
            if (alpha < eps) continue;
            ratio = (v.ub - v.prim) / alpha;
        } else if (v.type == LPX_FX) {
            if (std::fabs(alpha) < eps) continue;
            // A fixed variable cannot move at all, so any usable pivot stops the change at zero.
            ratio = 0.0;
        } else {
            continue; // a free variable never limits the change
        }
        choice.offer(k, ratio, alpha);
    }
    return choice.piv;
}

// Takes a table row, whose entries belong to non-basic variables, and picks the one whose reduced
// cost reaches zero first when the basic variable is pushed up (how = +1) or down (how = -1).
// Returns its combined number, or 0 if none can enter.
int lpx_dual_ratio_test(LPX *lp, int len, const int ind[], const double val[], int how,
                        double tol) {
    require_basis(lp, "lpx_dual_ratio_test");
    if (lp->d_stat != LPX_D_FEAS)
        lib_fault("lpx_dual_ratio_test: current basic solution is not dual feasible");
    check_how_tol("lpx_dual_ratio_test", how, tol);
    if (len == 0) return 0;
    int m = lp->m, n = lp->n;
    // Turns the reduced costs of a maximization into those of a minimization.
    double s = lp->dir == LPX_MIN ? +1.0 : -1.0;
    double eps = pivot_eps(len, val, tol);
    Choice choice;
    for (int t = 1; t <= len; t++) {
        int k = ind[t];
        if (!(1 <= k && k <= m + n))
            lib_fault("lpx_dual_ratio_test: ind[%d] = %d; variable number out of range", t, k);
        Var v = var_of(lp, k);
        if (v.stat == LPX_BS)
            lib_fault("lpx_dual_ratio_test: ind[%d] = %d; basic variable not allowed", t, k);
        double alpha = how > 0 ? val[t] : -val[t];
        double ratio;
        switch (v.stat) {
        case LPX_NL:
            // At its lower bound a variable can only grow, so it helps only with a positive alpha;
            // at the upper bound the signs are mirrored. When minimizing, d = 6 with alpha = 3
            // gives the ratio 2.
            if (alpha < eps) continue;
            ratio = s * v.dual / alpha;
            break;
        case LPX_NU:
            if (alpha > -eps) continue;
            ratio = s * v.dual / alpha;
            break;
        case LPX_NF:
            if (std::fabs(alpha) < eps) continue;
            // The reduced cost of a free variable must stay zero, so it limits the step at once.
            ratio = 0.0;
            break;
        default:
            continue; // a fixed variable never enters
        }
        choice.offer(k, ratio, alpha);
    }
    return choice.piv;
}

} // extern "C"
