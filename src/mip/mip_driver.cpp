// The branch-and-bound search: solve the current subproblem, then fathom it,
// take its solution as the new incumbent or branch on one of its fractional
// columns, and choose the next subproblem by the backtracking rule.

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "mip/mip_internal.h"
#include "mip/node_queue.h"
#include "ovix/lpx_simplex.h"

namespace ovx::mip {

namespace {

// Runs the search as a loop around one current node, whose relaxation lives in tree->lp. Solving
// it yields a bound; a hopeless, infeasible or integral node is deleted, while a fractional one is
// split and a child becomes current directly. Only after a deletion is the next node selected from
// the active list or the queue. The incumbent in best_obj and best_x links the steps: it decides
// which nodes are hopeful, which columns can be fixed and when pruning is repeated. Integrality
// must be checked before fixing and branching, which rely on its marks.
int select_next(MIPTREE *tree, NodeQueue &queue) {
    switch (tree->btrack) {
    case 0:
        // New children join at the tail, so taking the tail dives into the latest split, while
        // taking the head in the next case works through the oldest nodes first.
        return tree->tail->p;
    case 1:
        return tree->head->p;
    case 2: // select_by_projection
    case 3: // the best local bound, as mip_best_node finds it
        return queue.pop();
    default:
        xassert(tree->btrack != tree->btrack);
    }
    return 0;
}

void branch(MIPTREE *tree) {
    switch (tree->branch) {
    case 0:
        branch_first_frac(tree);
        break;
    case 1:
        branch_last_frac(tree);
        break;
    case 2:
        branch_drtom(tree);
        break;
    case 3:
        branch_most_frac(tree);
        break;
    default:
        xassert(tree->branch != tree->branch);
    }
}

// The local bound of an optimal relaxation with objective value z: with an
// integral objective no integer point does better than z rounded towards
// the worse side, unless z is integral within round-off.
double local_bound(MIPTREE *tree, double z) {
    if (!tree->obj_integral) return z;
    double r = std::floor(z + 0.5);
    // This test must precede the directed rounding. When minimizing, 12.3 becomes 13, but
    // 12.000004 must become 12: rounding it up to 13 could discard a subproblem that holds a
    // solution of value 12.
    if (r - 1e-5 <= z && z <= r + 1e-5) return r;
    return tree->dir == LPX_MIN ? std::ceil(z) : std::floor(z);
}

void take_incumbent(MIPTREE *tree, double z) {
    LPX *lp = tree->lp;
    int m = tree->m, n = tree->n;
    tree->found = 1;
    // The objective is kept as the relaxation gave it, and is not recomputed from the rounded
    // columns.
    tree->best_obj = z;
    for (int i = 1; i <= m; i++) tree->best_x[i] = lpx_get_row_prim(lp, i);
    for (int j = 1; j <= n; j++) {
        double x = lpx_get_col_prim(lp, j);
        // Integer columns are only within tolerance of an integer, so 2.9999999 is stored as 3;
        // continuous columns are kept as they are.
        tree->best_x[m + j] = tree->is_int[j] ? std::floor(x + 0.5) : x;
    }
}

// Deletes the active nodes that cannot beat the incumbent.
void prune_hopeless(MIPTREE *tree) {
    int count = 0;
    for (MIPNODE *node = tree->head, *next; node != nullptr; node = next) {
        // The link is read before the node may be deleted, since the node cannot be used
        // afterwards.
        next = node->next;
        if (!is_branch_hopeful(tree, node->p)) {
            mip_delete_node(tree, node->p);
            count++;
        }
    }
    if (tree->msg_lev >= 3) {
        if (count == 1)
            lib_print("One hopeless branch has been pruned");
        else if (count > 1)
            lib_print("%d hopeless branches have been pruned", count);
    }
}

} // namespace

bool is_branch_hopeful(MIPTREE *tree, int p) {
    xassert(1 <= p && p <= tree->nslots);
    xassert(tree->slot[p].node != NULL);
    // Without an incumbent there is nothing to compare with, and best_obj must not be used.
    if (!tree->found) return true;
    double bound = tree->slot[p].node->bound;
    // The margin is relative, and the added 1 keeps it from vanishing when the incumbent is 0.
    // With best_obj = 99 and a tolerance of 0.01 it is 1, so when minimizing a node needs a bound
    // below 98 to survive.
    double eps = tree->tol_obj * (std::fabs(tree->best_obj) + 1.0);
    return tree->dir == LPX_MIN ? bound < tree->best_obj - eps : bound > tree->best_obj + eps;
}

void check_integrality(MIPTREE *tree) {
    LPX *lp = tree->lp;
    double tol = tree->tol_int;
    int count = 0;
    double sum = 0.0;
    for (int j = 1; j <= tree->n; j++) {
        // The mark is cleared before the tests, so those of the previously solved node do not
        // linger. Columns that are not basic need no further test, as they rest on bounds that are
        // kept integral.
        tree->non_int[j] = 0;
        if (!tree->is_int[j] || lpx_get_col_stat(lp, j) != LPX_BS) continue;
        int type;
        double lb, ub;
        lpx_get_col_bnds(lp, j, &type, &lb, &ub);
        double x = lpx_get_col_prim(lp, j);
        // A basic value beyond a bound is within the feasibility tolerance of
        // the LP, so it stands at that (integral) bound.
        if ((type == LPX_LO || type == LPX_DB || type == LPX_FX) && x <= lb + tol) continue;
        if ((type == LPX_UP || type == LPX_DB || type == LPX_FX) && x >= ub - tol) continue;
        // This catches values near an integer strictly inside the bounds; the two tests above have
        // dealt with those at or beyond a bound.
        if (std::fabs(x - std::floor(x + 0.5)) <= tol) continue;
        tree->non_int[j] = 1;
        count++;
        // Each column adds its distance to the nearer integer: 2.3 adds 0.3 and 4.6 adds 0.4. An
        // exact integer was skipped above, so both distances are positive.
        double down = x - std::floor(x), up = std::ceil(x) - x;
        xassert(down > 0.0 && up > 0.0);
        sum += down < up ? down : up;
    }
    // The driver branches when this count is positive and otherwise accepts the solution as the
    // new incumbent.
    tree->curr->ii_cnt = count;
    tree->curr->ii_sum = sum;
    if (tree->msg_lev >= 3) {
        if (count == 0)
            lib_print("There are no fractional columns");
        else if (count == 1)
            lib_print("There is one fractional column, integer infeasibility is %.3e", sum);
        else
            lib_print("There are %d fractional columns, integer infeasibility is %.3e", count, sum);
    }
}

void fix_by_reduced_cost(MIPTREE *tree) {
    LPX *lp = tree->lp;
    xassert(lpx_get_status(lp) == LPX_OPT);
    double z = lpx_get_obj_val(lp);
    bool minimize = tree->dir == LPX_MIN;
    int fixed = 0;
    for (int j = 1; j <= tree->n; j++) {
        if (!tree->is_int[j]) continue;
        int stat = lpx_get_col_stat(lp, j);
        // Only columns resting on a lower or upper bound qualify. Fractional columns are basic, so
        // the column about to be branched on is never fixed here.
        if (stat != LPX_NL && stat != LPX_NU) continue;
        double d = lpx_get_col_dual(lp, j);
        bool fix;
        // An integer column must move by at least 1, which changes the objective by at least its
        // reduced cost. When minimizing with z = 10.2, d = 3 at a lower bound and an incumbent of
        // 13, leaving the bound costs at least 13.2, so the column is fixed. A reduced cost of the
        // wrong sign counts as zero, and maximizing mirrors the signs and comparisons.
        if (minimize) {
            if (stat == LPX_NL)
                fix = z + (d > 0.0 ? d : 0.0) >= tree->best_obj;
            else
                fix = z - (d < 0.0 ? d : 0.0) >= tree->best_obj;
        } else {
            if (stat == LPX_NL)
                fix = z + (d < 0.0 ? d : 0.0) <= tree->best_obj;
            else
                fix = z - (d > 0.0 ? d : 0.0) <= tree->best_obj;
        }
        if (!fix) continue;
        double v = stat == LPX_NL ? lpx_get_col_lb(lp, j) : lpx_get_col_ub(lp, j);
        // The change belongs to the current node, so it must be made before branch_on freezes that
        // node; both children then inherit it.
        lpx_set_col_bnds(lp, j, LPX_FX, v, v);
        fixed++;
    }
    if (tree->msg_lev >= 3) {
        if (fixed == 1)
            lib_print("One column has been fixed by reduced cost");
        else if (fixed > 1)
            lib_print("%d columns have been fixed by reduced costs", fixed);
    }
    // Changing bounds made the statuses of the stored solution undefined;
    // the basic solution itself is unchanged and still optimal.
    lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
}

void show_progress(MIPTREE *tree) {
    char best[32], bound[32], gap[32];
    if (tree->found)
        std::snprintf(best, sizeof best, "%17.9e", tree->best_obj);
    else
        std::snprintf(best, sizeof best, "%17s", "not found yet");
    // A result of 0 means that no active node is left, as in the last line after a complete
    // search.
    int p = mip_best_node(tree);
    if (p == 0) {
        std::snprintf(bound, sizeof bound, "%17s", "tree is empty");
    } else {
        double b = tree->slot[p].node->bound;
        // An infinite bound is held as DBL_MAX with a sign and is shown as text instead of a huge
        // number.
        if (b == -DBL_MAX)
            std::snprintf(bound, sizeof bound, "%17s", "-inf");
        else if (b == +DBL_MAX)
            std::snprintf(bound, sizeof bound, "%17s", "+inf");
        else
            std::snprintf(bound, sizeof bound, "%17.9e", b);
    }
    double g = mip_relative_gap(tree);
    // A gap of 0.052 prints as 5.2%; one above 9.999, that is 999.9%, is left blank.
    if (g == 0.0)
        std::snprintf(gap, sizeof gap, "  0.0%%");
    else if (g < 0.001)
        std::snprintf(gap, sizeof gap, "< 0.1%%");
    else if (g <= 9.999)
        std::snprintf(gap, sizeof gap, "%5.1f%%", 100.0 * g);
    else
        std::snprintf(gap, sizeof gap, "%6s", "");
    lib_print("+%6d: mip = %s %s %s %s (%d; %d)", lpx_get_int_parm(tree->lp, LPX_K_ITCNT), best,
              tree->dir == LPX_MIN ? ">=" : "<=", bound, gap, tree->active_count,
              tree->total_count - tree->node_count);
    // The time of printing restarts the interval that the driver waits at level 2.
    tree->time_shown = lib_get_time();
}

} // namespace ovx::mip

using namespace ovx::mip;

extern "C" {

// Expects the root to exist and to be frozen, as load_tree leaves it. When a limit or a failure
// stops the search, the remaining nodes stay in the tree, and the caller disposes of them with the
// tree.
int mip_driver(MIPTREE *tree) {
    xassert(tree->slot[1].node != NULL);
    xassert(tree->curr == NULL);
    LPX *lp = tree->lp;
    int lev = tree->msg_lev;
    int ret;
    // Every active node but the current one is hopeful against the incumbent
    // of the last pruning pass: a node's bound changes only when it is
    // solved, and a child starts with the bound of its hopeful parent.  So a
    // pass can find something only when the incumbent has changed since.
    NodeQueue queue(tree, tree->btrack == 3 ? NodeQueue::kBestBound : NodeQueue::kProjection);
    // The flag is needed as well as the value, because 0.0 can be a genuine incumbent objective.
    bool pruned = false;
    double pruned_for = 0.0;
    mip_revive_node(tree, 1);
    for (;;) {
        MIPNODE *node = tree->curr;
        int p = node->p;
        if (lev >= 3) {
            lib_print("------------------------------------------------------------------------");
            lib_print("Processing node %d at level %d", p, node->level);
        }
        // A negative limit means no limit. The clock is read only between nodes, so a relaxation
        // already under way is finished first.
        if (tree->time_limit >= 0.0 && lib_get_time() - tree->time_start >= tree->time_limit) {
            if (lev >= 3) lib_print("Time limit exceeded; search terminated");
            ret = MIP_TMLIM;
            break;
        }
        if (lev >= 3) {
            show_progress(tree);
            lib_print("Solving LP relaxation...");
        } else if (lev == 2 && lib_get_time() - tree->time_shown >= tree->out_freq - 0.001) {
            show_progress(tree);
        }
        int r = mip_solve_node(tree);
        if (r == LPX_E_ITLIM) {
            if (lev >= 3) lib_print("Iterations limit exceeded; search terminated");
            ret = MIP_ITLIM;
            break;
        }
        // Stopping at an objective limit is a normal outcome: the solution statuses below tell
        // that the node cannot improve on the incumbent.
        if (r != LPX_E_OK && r != LPX_E_OBJLL && r != LPX_E_OBJUL) {
            if (lev >= 1) lib_print("mip_driver: cannot solve current LP relaxation");
            ret = MIP_LPFAIL;
            break;
        }
        int p_stat = lpx_get_prim_stat(lp), d_stat = lpx_get_dual_stat(lp);
        if (p_stat == LPX_P_FEAS && d_stat == LPX_D_FEAS) {
            if (lev >= 3) lib_print("Found optimal solution to LP relaxation");
            double z = lpx_get_obj_val(lp);
            // The bound is stored before the test because is_branch_hopeful reads it from the
            // node.
            node->bound = local_bound(tree, z);
            if (lev >= 3) lib_print("Local bound is %.9e", node->bound);
            if (!is_branch_hopeful(tree, p)) {
                if (lev >= 3) lib_print("Current branch is hopeless and can be pruned");
            } else {
                check_integrality(tree);
                if (node->ii_cnt > 0) {
                    // Reduced-cost fixing compares against best_obj, so it waits until an
                    // incumbent exists.
                    if (tree->found) fix_by_reduced_cost(tree);
                    branch(tree);
                    // The two children are the last entries of the active list after the split.
                    // Both are queued, including the one already current.
                    queue.push(tree->tail->prev);
                    queue.push(tree->tail);
                    // branch_on has already made a child current, so the fathoming and selection
                    // below must be skipped.
                    continue;
                }
                if (lev >= 3) lib_print("New integer feasible solution found");
                // With no fractional column left, the relaxation's optimum is itself an integer
                // solution. Nothing below this node can beat it, so control falls through to the
                // fathoming.
                take_incumbent(tree, z);
                // The queue must learn of the new incumbent before the next node is taken from it.
                queue.invalidate();
                if (lev >= 2) show_progress(tree);
            }
        } else if (p_stat == LPX_P_FEAS && d_stat == LPX_D_NOFEAS) {
            // An unbounded relaxation ends the whole search as a failure, not just this node.
            if (lev >= 1) lib_print("mip_driver: current LP relaxation has unbounded solution");
            ret = MIP_LPFAIL;
            break;
        } else if (p_stat == LPX_P_INFEAS && d_stat == LPX_D_FEAS) {
            // The dual simplex stopped at the incumbent's objective value.
            xassert(tree->found);
            if (lev >= 3)
                lib_print("LP relaxation has no solution better than incumbent objective value");
        } else if (p_stat == LPX_P_NOFEAS) {
            if (lev >= 3) lib_print("LP relaxation has no feasible solution");
        } else {
            xassert(p_stat != p_stat);
        }

        if (lev >= 3) lib_print("Node %d fathomed", p);
        // Freezing first leaves no current node, so that another one can be revived after the
        // deletion.
        mip_freeze_node(tree);
        mip_delete_node(tree, p);
        // A pass is made for the first incumbent and after each change of its value; repeating it
        // for an unchanged value would find nothing.
        if (tree->found && !(pruned && pruned_for == tree->best_obj)) {
            prune_hopeless(tree);
            pruned = true;
            pruned_for = tree->best_obj;
        }
        if (tree->head == nullptr) {
            if (lev >= 3) lib_print("Active list is empty!");
            // With no active nodes left, every node, bound and status record must have gone back
            // to its pool; a nonzero count reveals a bookkeeping error.
            xassert(tree->node_pool->count == 0);
            xassert(tree->bnds_pool->count == 0);
            xassert(tree->stat_pool->count == 0);
            ret = MIP_DONE;
            break;
        }
        // The active list is known to be non-empty here, which the head and tail rules of
        // select_next depend on.
        mip_revive_node(tree, select_next(tree, queue));
    }
    // One final line whatever the message level.
    show_progress(tree);
    // The limit is turned into the time left, which lpx_integer passes back to the problem: 60
    // seconds less 45 used leaves 15. An overrun is clamped to 0 because a negative value would
    // mean no limit.
    if (tree->time_limit >= 0.0) {
        tree->time_limit -= lib_get_time() - tree->time_start;
        if (tree->time_limit < 0.0) tree->time_limit = 0.0;
    }
    return ret;
}

} // extern "C"
