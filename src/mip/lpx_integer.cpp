// The MIP entry point: copies a problem with an optimal LP relaxation into a
// branch-and-bound tree, runs the search and stores the best integer
// solution found.

#include <cmath>
#include <initializer_list>

#include "env/lib_internal.h"
#include "ovix/lpx_mip.h"
#include "ovix/mip.h"

namespace {

// Non-integral bounds of an integer column are refused: branching keeps
// integer columns on integral bounds.
bool integral_bounds(LPX *lp) {
    // Rows and columns are numbered from 1 throughout, and continuous columns are skipped because
    // they may have fractional bounds.
    for (int j = 1; j <= lpx_get_num_cols(lp); j++) {
        if (lpx_get_col_kind(lp, j) != LPX_IV) continue;
        int type;
        double lb, ub;
        lpx_get_col_bnds(lp, j, &type, &lb, &ub);
        // A bound is tested only when the type says it exists. For a fixed column both bounds are
        // the same value, so testing lb is enough.
        if ((type == LPX_LO || type == LPX_DB || type == LPX_FX) && lb != std::floor(lb)) {
            lib_print(
                "lpx_integer: integer column %d has non-integer lower bound or fixed value %g", j,
                lb);
            return false;
        }
        if ((type == LPX_UP || type == LPX_DB) && ub != std::floor(ub)) {
            lib_print("lpx_integer: integer column %d has non-integer upper bound %g", j, ub);
            return false;
        }
    }
    return true;
}

// Copies objective, constraint matrix, scale factors, bounds and the optimal
// statuses of lp into the tree; the root's change lists then hold the whole
// problem.
void load_tree(MIPTREE *tree, LPX *lp, int msg_lev) {
    LPX *tlp = tree->lp;
    int m = tree->m, n = tree->n;
    // The kinds come first because the objective scan below reads is_int.
    for (int j = 1; j <= n; j++) tree->is_int[j] = lpx_get_col_kind(lp, j) == LPX_IV;
    tree->obj_integral = 1;
    // The scan starts at 0 to include the constant term, which has no column kind, hence the j > 0
    // test. With integer x1 and x2, 3 x1 + 2 x2 + 1 keeps the flag; a coefficient of 0.5, or a
    // nonzero one on a continuous column, clears it. The driver rounds bounds on the strength of
    // this flag.
    for (int j = 0; j <= n; j++) {
        double c = lpx_get_obj_coef(lp, j);
        lpx_set_obj_coef(tlp, j, c);
        if (c != 0.0 && (c != std::floor(c) || (j > 0 && !tree->is_int[j]))) tree->obj_integral = 0;
    }
    if (msg_lev >= 2 && tree->obj_integral) lib_print("Objective function is integral");
    {
        ovx::Block<int> ind(1 + n);
        ovx::Block<double> val(1 + n);
        for (int i = 1; i <= m; i++) {
            int len = lpx_get_mat_row(lp, i, ind.get(), val.get());
            lpx_set_mat_row(tlp, i, len, ind.get(), val.get());
        }
    }
    for (int i = 1; i <= m; i++) lpx_set_rii(tlp, i, lpx_get_rii(lp, i));
    for (int j = 1; j <= n; j++) lpx_set_sjj(tlp, j, lpx_get_sjj(lp, j));

    // Bounds and statuses are set while the root is current, so that freezing it records them as
    // the root's changes. The objective, matrix and scale factors stay outside because all nodes
    // share them.
    mip_revive_node(tree, 1);
    int type;
    double lb, ub;
    for (int i = 1; i <= m; i++) {
        lpx_get_row_bnds(lp, i, &type, &lb, &ub);
        lpx_set_row_bnds(tlp, i, type, lb, ub);
        lpx_set_row_stat(tlp, i, lpx_get_row_stat(lp, i));
    }
    for (int j = 1; j <= n; j++) {
        lpx_get_col_bnds(lp, j, &type, &lb, &ub);
        lpx_set_col_bnds(tlp, j, type, lb, ub);
        lpx_set_col_stat(tlp, j, lpx_get_col_stat(lp, j));
    }
    // The driver insists on starting with no current node, so the root must be frozen again here.
    mip_freeze_node(tree);

    // The search never runs above level 2 from here; the level 3 messages of lpx_integer itself
    // use the uncapped value.
    tree->msg_lev = msg_lev < 2 ? msg_lev : 2;
    tree->branch = lpx_get_int_parm(lp, LPX_K_BRANCH);
    tree->btrack = lpx_get_int_parm(lp, LPX_K_BTRACK);
    tree->tol_int = lpx_get_real_parm(lp, LPX_K_TOLINT);
    tree->tol_obj = lpx_get_real_parm(lp, LPX_K_TOLOBJ);
    tree->time_limit = lpx_get_real_parm(lp, LPX_K_TMLIM);
    // The iteration count is carried over with the limit, and both are copied back after the
    // search.
    for (int parm : {LPX_K_PRICE, LPX_K_ITLIM, LPX_K_ITCNT})
        lpx_set_int_parm(tlp, parm, lpx_get_int_parm(lp, parm));
    for (int parm : {LPX_K_RELAX, LPX_K_TOLBND, LPX_K_TOLDJ, LPX_K_TOLPIV})
        lpx_set_real_parm(tlp, parm, lpx_get_real_parm(lp, parm));
}

} // namespace

extern "C" {

// Works on a copy: lp itself receives only the integer solution and the updated time limit,
// iteration limit and iteration count. The checks come before the tree is built, so a refused
// problem keeps its earlier integer solution and there is nothing to release.
int lpx_integer(LPX *lp) {
    if (lpx_get_class(lp) != LPX_MIP) {
        lib_print("lpx_integer: problem is not of MIP class");
        return LPX_E_FAULT;
    }
    if (lpx_get_status(lp) != LPX_OPT) {
        lib_print("lpx_integer: optimal solution of LP relaxation required");
        return LPX_E_FAULT;
    }
    if (!integral_bounds(lp)) return LPX_E_FAULT;
    int msg_lev = lpx_get_int_parm(lp, LPX_K_MSGLEV);
    if (msg_lev >= 2) lib_print("Integer optimization begins...");
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    MIPTREE *tree = mip_create_tree(m, n, lpx_get_obj_dir(lp));
    load_tree(tree, lp, msg_lev);

    // An earlier result is dropped first, so a search stopped before it finds anything leaves the
    // status undefined.
    lpx_put_mip_soln(lp, LPX_I_UNDEF, nullptr, nullptr);
    int ret = mip_driver(tree);
    // The incumbent is stored before ret is examined, so a run cut short by a limit still delivers
    // its best point as merely feasible. In best_x the m row values precede the columns, hence the
    // offset.
    if (tree->found) lpx_put_mip_soln(lp, LPX_I_FEAS, tree->best_x, tree->best_x + m);
    lpx_set_real_parm(lp, LPX_K_TMLIM, tree->time_limit);
    lpx_set_int_parm(lp, LPX_K_ITLIM, lpx_get_int_parm(tree->lp, LPX_K_ITLIM));
    lpx_set_int_parm(lp, LPX_K_ITCNT, lpx_get_int_parm(tree->lp, LPX_K_ITCNT));

    switch (ret) {
    case MIP_DONE:
        // Only an exhausted tree proves anything: the incumbent is then optimal, or no integer
        // point exists.
        if (tree->found) {
            if (msg_lev >= 3) lib_print("INTEGER OPTIMAL SOLUTION FOUND");
            lpx_put_mip_soln(lp, LPX_I_OPT, nullptr, nullptr);
        } else {
            if (msg_lev >= 3) lib_print("PROBLEM HAS NO INTEGER FEASIBLE SOLUTION");
            lpx_put_mip_soln(lp, LPX_I_NOFEAS, nullptr, nullptr);
        }
        ret = LPX_E_OK;
        break;
    case MIP_ITLIM:
        if (msg_lev >= 3) lib_print("ITERATIONS LIMIT EXCEEDED; SEARCH TERMINATED");
        ret = LPX_E_ITLIM;
        break;
    case MIP_TMLIM:
        if (msg_lev >= 3) lib_print("TIME LIMIT EXCEEDED; SEARCH TERMINATED");
        ret = LPX_E_TMLIM;
        break;
    case MIP_LPFAIL:
        if (msg_lev >= 1) lib_print("lpx_integer: cannot solve current LP relaxation");
        ret = LPX_E_SING;
        break;
    default:
        // The condition is false for every integer, so an unknown driver code always fails the
        // assertion.
        xassert(ret != ret);
    }
    mip_delete_tree(tree);
    return ret;
}

int lpx_intopt(LPX *) {
    lib_fault("lpx_intopt: not implemented yet");
}

} // extern "C"
