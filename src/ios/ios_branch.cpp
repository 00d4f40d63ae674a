// Branching on a fractional column and the ready-made choices of the
// column: first, last, and by the penalties of Driebeek and Tomlin.

#include <cfloat>
#include <cmath>

#include "basis/drtom.h"
#include "ios/ios_internal.h"
#include "ovix/lpx_basis.h"

using namespace ovx::ios;

namespace {

// Type and bounds of column j in the down (x <= floor) or up (x >= ceil) child.
void restrict_column(IOS *ios, int j, bool down, double x, const char *who) {
    double lb, ub;
    int type = ovx::iet::get_col_bnds(ios->tree, j, &lb, &ub, who);
    xassert(type != IET_FX);
    if (down) {
        double new_ub = std::floor(x);
        switch (type) {
        case IET_FR:
            type = IET_UP;
            break;
        case IET_LO:
            xassert(lb <= new_ub);
            type = new_ub > lb ? IET_DB : IET_FX;
            break;
        case IET_UP:
            xassert(new_ub <= ub - 1.0);
            break;
        default:
            xassert(lb <= new_ub && new_ub <= ub - 1.0);
            type = new_ub > lb ? IET_DB : IET_FX;
            break;
        }
        ub = new_ub;
    } else {
        double new_lb = std::ceil(x);
        switch (type) {
        case IET_FR:
            type = IET_LO;
            break;
        case IET_LO:
            xassert(lb + 1.0 <= new_lb);
            break;
        case IET_UP:
            xassert(new_lb <= ub);
            type = new_lb < ub ? IET_DB : IET_FX;
            break;
        default:
            xassert(lb + 1.0 <= new_lb && new_lb <= ub);
            type = new_lb < ub ? IET_DB : IET_FX;
            break;
        }
        lb = new_lb;
    }
    set_col_bnds(ios, j, type, lb, type == IET_FX ? lb : ub, who);
}

// Down (-1) when x is nearer to floor(x), else up (+1).
int nearer_side(double x) {
    return std::ceil(x) - x > x - std::floor(x) ? -1 : +1;
}

IET *branching(IOS *ios, const char *who) {
    check_event(ios, on(IOS_V_BRANCH), who);
    ovx::iet::require_curr(ios->tree, who);
    return ios->tree;
}

// The first (last) fractional column and its nearer side.
int pick_end(IOS *ios, bool first, int *next) {
    int n = ios->tree->n;
    for (int t = 1; t <= n; t++) {
        int j = first ? t : n + 1 - t;
        if (!col_soln(ios, j)->frac) continue;
        if (next != nullptr) *next = nearer_side(col_soln(ios, j)->prim);
        return j;
    }
    return 0;
}

// Change of the objective when a basic column of lp at x moves to floor(x)
// (how = -1) or ceil(x) (how = +1) by one dual simplex step along its
// table row; the largest double (signed) when no variable can enter.
double penalty(IOS *ios, LPX *lp, double x, int how, int len, const int ind[], const double val[]) {
    return ovx::basis::drtom_penalty(lp, len, ind, val, x, how, ios->dir == IOS_MIN,
                                     [ios](int j) { return col_data(ios, j)->kind == IOS_INT; });
}

} // namespace

extern "C" {

void ios_branch_on(IOS *ios, int j, int next) {
    const char *who = "ios_branch_on";
    IET *tree = branching(ios, who);
    if (ios->branched) lib_fault("ios_branch_on: branching already done");
    ovx::iet::col_of(tree, j, who);
    if (!col_soln(ios, j)->frac)
        lib_fault("ios_branch_on: j = %d; non-fractional column not allowed to branch on", j);
    if (next != -1 && next != +1) lib_fault("ios_branch_on: next = %d; invalid parameter", next);
    double x = col_soln(ios, j)->prim;
    if (ios->msg_lev >= 3) lib_print("Branching on column %d, primal value is %.9e", j, x);
    int p = tree->curr->p, ref[1 + 2];
    freeze(ios, who);
    clone(ios, p, 2, ref, who);
    if (ios->msg_lev >= 3)
        lib_print("Node %d begins down branch, node %d begins up branch", ref[1], ref[2]);
    revive(ios, ref[1], who);
    restrict_column(ios, j, true, x, who);
    freeze(ios, who);
    revive(ios, ref[2], who);
    restrict_column(ios, j, false, x, who);
    freeze(ios, who);
    revive(ios, next < 0 ? ref[1] : ref[2], who);
    ios->branched = 1;
}

int ios_branch_first(IOS *ios, int *next) {
    branching(ios, "ios_branch_first");
    return pick_end(ios, true, next);
}

int ios_branch_last(IOS *ios, int *next) {
    branching(ios, "ios_branch_last");
    return pick_end(ios, false, next);
}

int ios_branch_drtom(IOS *ios, int *next) {
    const char *who = "ios_branch_drtom";
    IET *tree = branching(ios, who);
    int first = pick_end(ios, true, nullptr);
    if (first == 0) return 0;
    LPX *lp = extract_lp(ios);
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    int ret = lpx_warm_up(lp);
    if (ret != LPX_E_OK || lpx_get_status(lp) != LPX_OPT) {
        if (ios->msg_lev >= 1) lib_print("ios_branch_drtom: numeric instability");
        if (ret != LPX_E_OK) {
            // Without a basis there is no table to price on.
            lpx_delete_prob(lp);
            return pick_end(ios, true, next);
        }
        lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr);
    }
    int m = tree->m, n = tree->n;
    double z = lpx_get_obj_val(lp);
    ovx::Block<int> ind(1 + n);
    ovx::Block<double> val(1 + n);
    int jj = 0, dir = +1;
    double dmax = -1.0, dd_dn = 0.0, dd_up = 0.0;
    for (int j = first; j <= n; j++) {
        if (!col_soln(ios, j)->frac) continue;
        double x = lpx_get_col_prim(lp, j);
        int len = lpx_eval_tab_row(lp, m + j, ind.get(), val.get());
        double dz_dn = penalty(ios, lp, x, -1, len, ind.get(), val.get());
        double dz_up = penalty(ios, lp, x, +1, len, ind.get(), val.get());
        if (std::fabs(dz_dn) > dmax || std::fabs(dz_up) > dmax) {
            jj = j;
            // The branch with the smaller degradation is explored first.
            if (std::fabs(dz_up) > std::fabs(dz_dn))
                dir = -1, dmax = std::fabs(dz_up);
            else
                dir = +1, dmax = std::fabs(dz_dn);
            dd_dn = dz_dn, dd_up = dz_up;
            if (dmax == DBL_MAX) break;
        }
    }
    lpx_delete_prob(lp);
    xassert(1 <= jj && jj <= n);
    if (ios->msg_lev >= 3) {
        lib_print("ios_branch_drtom: column %d chosen to branch on", jj);
        ovx::basis::print_drtom_bound("ios_branch_drtom", "down-branch", z, dd_dn);
        ovx::basis::print_drtom_bound("ios_branch_drtom", "up-branch  ", z, dd_up);
    }
    if (next != nullptr) *next = dir;
    return jj;
}

} // extern "C"
