// Choosing the column to branch on, and splitting the current subproblem on it.

#include <cfloat>
#include <cmath>

#include "basis/drtom.h"
#include "mip/mip_internal.h"
#include "ovix/lpx_basis.h"

namespace ovx::mip {

namespace {

// Down branch first when the value is nearer its floor; a tie goes up.
int nearer_side(double x) {
    // For 2.3 the distances are 0.7 up and 0.3 down, giving -1; for 2.5 they are equal and the
    // result is +1.
    return std::ceil(x) - x > x - std::floor(x) ? -1 : +1;
}

// Penalty of moving basic column x to its floor (how = -1) or ceiling.
double penalty(MIPTREE *tree, int len, const int ind[], const double val[], double x, int how) {
    return ovx::basis::drtom_penalty(tree->lp, len, ind, val, x, how, tree->dir == LPX_MIN,
                                     [tree](int j) { return tree->is_int[j] != 0; });
}

} // namespace

void branch_first_frac(MIPTREE *tree) {
    int j;
    for (j = 1; j <= tree->n; j++)
        if (tree->non_int[j]) break;
    // A column must have been found: the driver branches only after check_integrality has counted
    // at least one.
    xassert(1 <= j && j <= tree->n);
    branch_on(tree, j, nearer_side(lpx_get_col_prim(tree->lp, j)));
}

void branch_last_frac(MIPTREE *tree) {
    int j;
    for (j = tree->n; j >= 1; j--)
        if (tree->non_int[j]) break;
    xassert(1 <= j && j <= tree->n);
    branch_on(tree, j, nearer_side(lpx_get_col_prim(tree->lp, j)));
}

void branch_most_frac(MIPTREE *tree) {
    int jj = 0;
    double best = DBL_MAX, x_jj = 0.0;
    for (int j = 1; j <= tree->n; j++) {
        if (!tree->non_int[j]) continue;
        double x = lpx_get_col_prim(tree->lp, j);
        // Distance from the midpoint between the neighbouring integers: 2.3 gives 0.2 and 4.6
        // gives 0.1, so 4.6 wins. The comparison is strict, so a tie keeps the lower column
        // number.
        double dist = std::fabs(x - (std::floor(x) + 0.5));
        if (jj == 0 || dist < best) {
            jj = j;
            best = dist;
            x_jj = x;
        }
    }
    xassert(1 <= jj && jj <= tree->n);
    // The side follows the chosen value: 4.6 lies above 4.5 and goes up first, and an exact half
    // also goes up.
    branch_on(tree, jj, x_jj < std::floor(x_jj) + 0.5 ? -1 : +1);
}

void branch_drtom(MIPTREE *tree) {
    LPX *lp = tree->lp;
    int m = tree->m, n = tree->n;
    xassert(lpx_get_status(lp) == LPX_OPT);
    Block<int> ind(1 + n);
    Block<double> val(1 + n);
    int jj = 0, next = 0;
    // Starting below zero guarantees that the first fractional column is taken even when both its
    // penalties are zero.
    double dmax = -1.0, dd_dn = 0.0, dd_up = 0.0;
    for (int j = 1; j <= n; j++) {
        if (!tree->non_int[j]) continue;
        double x = lpx_get_col_prim(lp, j);
        // Rows take numbers 1 to m in the combined numbering, so column j is variable m + j.
        int len = lpx_eval_tab_row(lp, m + j, ind.get(), val.get());
        double dz_dn = penalty(tree, len, ind.get(), val.get(), x, -1);
        double dz_up = penalty(tree, len, ind.get(), val.get(), x, +1);
        // Columns compete on the larger of their two penalties. With penalties of 2 down and 5 up,
        // dmax becomes 5 and the down branch goes first; a later column needs a penalty above 5 to
        // replace it.
        if (std::fabs(dz_dn) > dmax || std::fabs(dz_up) > dmax) {
            jj = j;
            // The branch with the smaller degradation is explored first.
            if (std::fabs(dz_up) > std::fabs(dz_dn)) {
                next = -1;
                dmax = std::fabs(dz_up);
            } else {
                next = +1;
                dmax = std::fabs(dz_dn);
            }
            dd_dn = dz_dn;
            dd_up = dz_up;
            // No later penalty can exceed DBL_MAX, so the remaining tableau rows need not be
            // computed.
            if (dmax == DBL_MAX) break;
        }
    }
    ind.reset();
    val.reset();
    xassert(1 <= jj && jj <= n);
    if (tree->msg_lev >= 3) {
        double z = lpx_get_obj_val(lp);
        lib_print("branch_drtom: column %d chosen to branch on", jj);
        ovx::basis::print_drtom_bound("branch_drtom", "down-branch", z, dd_dn);
        ovx::basis::print_drtom_bound("branch_drtom", "up-branch  ", z, dd_up);
    }
    branch_on(tree, jj, next);
}

void branch_on(MIPTREE *tree, int j, int next) {
    LPX *lp = tree->lp;
    xassert(1 <= j && j <= tree->n);
    xassert(tree->non_int[j]);
    xassert(next == -1 || next == +1);
    xassert(tree->curr != NULL);
    // The value and the node number are taken before freezing, because both children are built
    // from them after this node has ceased to be current.
    double x = lpx_get_col_prim(lp, j);
    if (tree->msg_lev >= 3) lib_print("Branching on column %d, primal value is %.9e", j, x);
    int p = tree->curr->p;
    mip_freeze_node(tree);
    int ref[1 + 2];
    mip_clone_node(tree, p, 2, ref);
    if (tree->msg_lev >= 3)
        lib_print("Node %d begins down branch, node %d begins up branch", ref[1], ref[2]);

    int type;
    double lb, ub;
    mip_revive_node(tree, ref[1]);
    lpx_get_col_bnds(lp, j, &type, &lb, &ub);
    // For x = 2.3 the down child gets upper bound 2. With lower bound 0 the column becomes
    // double-bounded on [0, 2]; with lower bound 2 it becomes fixed.
    double new_ub = std::floor(x);
    switch (type) {
    case LPX_FR:
        type = LPX_UP;
        break;
    case LPX_LO:
        xassert(lb <= new_ub);
        type = new_ub > lb ? LPX_DB : LPX_FX;
        break;
    case LPX_UP:
        xassert(new_ub <= ub - 1.0);
        break;
    case LPX_DB:
        xassert(lb <= new_ub && new_ub <= ub - 1.0);
        type = new_ub > lb ? LPX_DB : LPX_FX;
        break;
    // A fixed column cannot arrive here, since check_integrality never marks a value within
    // tolerance of its bound.
    default:
        xassert(type != type);
    }
    lpx_set_col_bnds(lp, j, type, lb, new_ub);
    mip_freeze_node(tree);

    mip_revive_node(tree, ref[2]);
    // The bounds are read again because the up child starts from the parent's bounds, not from
    // those just given to its sibling.
    lpx_get_col_bnds(lp, j, &type, &lb, &ub);
    // For x = 2.3 the up child gets lower bound 3, and the column becomes fixed if its upper bound
    // is also 3. No integer point is lost, as only the open gap between 2 and 3 is excluded.
    double new_lb = std::ceil(x);
    switch (type) {
    case LPX_FR:
        type = LPX_LO;
        break;
    case LPX_LO:
        xassert(lb + 1.0 <= new_lb);
        break;
    case LPX_UP:
        xassert(new_lb <= ub);
        type = new_lb < ub ? LPX_DB : LPX_FX;
        break;
    case LPX_DB:
        xassert(lb + 1.0 <= new_lb && new_lb <= ub);
        type = new_lb < ub ? LPX_DB : LPX_FX;
        break;
    default:
        xassert(type != type);
    }
    lpx_set_col_bnds(lp, j, type, new_lb, ub);
    mip_freeze_node(tree);

    // One child is left current, so the driver can solve it at once without choosing a node.
    mip_revive_node(tree, next < 0 ? ref[1] : ref[2]);
}

} // namespace ovx::mip
