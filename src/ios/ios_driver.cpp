// The search: the root built and solved, then node after node solved,
// bounded, given to the caller for rows, columns and cuts, fathomed or
// branched on, with progress lines along the way.

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "ios/ios_internal.h"

using namespace ovx::ios;

namespace {

const char *const kWho = "ios_driver";

const char *plural(int count) {
    return count == 1 ? "" : "s";
}

// Prints the incumbent against the bound of the pseudo-root, the deepest node above all remaining
// leaves, then the number of active nodes and of deleted ones. With 3 active, 9 created and 5
// still present, the line ends in (3; 4).
void show_progress(IOS *ios) {
    IET *tree = ios->tree;
    char best[50], bound[50];
    if (ios->found)
        std::snprintf(best, sizeof best, "%17.9e", ios->best);
    else
        std::snprintf(best, sizeof best, "%17s", "not found yet");
    int p = ovx::iet::pseudo_root(tree);
    if (p == 0) {
        std::snprintf(bound, sizeof bound, "%s", "tree is empty");
    } else {
        double b = node_data(ios, p)->bound;
        if (b == -DBL_MAX)
            std::snprintf(bound, sizeof bound, "%s", "-inf");
        else if (b == +DBL_MAX)
            std::snprintf(bound, sizeof bound, "%s", "+inf");
        else
            std::snprintf(bound, sizeof bound, "%17.9e", b);
    }
    lib_print("+%6d:   ip_obj = %s %s %17s (%d; %d)", ios->it_cnt, best,
              ios->dir == IOS_MIN ? ">=" : "<=", bound, tree->a_cnt, tree->t_cnt - tree->n_cnt);
    // process_lp measures from this time to space out the lines at message level 2.
    ios->tm_shown = lib_get_time();
}

// With an integral objective the bound moves to the next integer in the
// direction of optimization, unless it is an integer up to rounding.
double local_bound(const IOS *ios) {
    // When minimizing, 12.3 becomes 13, as no integer solution below it can cost less; when
    // maximizing it becomes 12. A value of 12.000004 is within 1e-5 of 12 and stays 12, so
    // rounding noise doesn't push the bound up to 13 and cut off a solution worth 12.
    double z = ios->lp_obj;
    if (!ios->int_obj) return z;
    double r = std::floor(z + 0.5);
    if (r - 1e-5 <= z && z <= r + 1e-5) return r;
    return ios->dir == IOS_MIN ? std::ceil(z) : std::floor(z);
}

// Deletes the active nodes whose stored bound can't beat the incumbent. It runs after the current
// node has been frozen and deleted, because delete_node refuses a current node.
void prune_hopeless(IOS *ios) {
    int count = 0;
    for (IETNPD *node = ios->tree->head, *next; node != nullptr; node = next) {
        // The successor is taken first because the node is about to be freed. It stays valid,
        // since a deletion takes only this leaf and ancestors that are not in the active list.
        next = node->next;
        if (is_hopeful(ios, node_data(ios, node->p)->bound)) continue;
        delete_node(ios, node->p, kWho);
        count++;
    }
    if (ios->msg_lev < 3 || count == 0) return;
    if (count == 1)
        lib_print("One hopeless branch has been pruned");
    else
        lib_print("%d hopeless branches have been pruned", count);
}

// Raises a generation event; true when the caller changed the subproblem,
// which then has to be solved again.  The rows added are counted as `noun`s.
bool generate(IOS *ios, int event, const char *noun) {
    int m = ios->tree->m;
    raise_event(ios, event);
    // An edit made during the event sets `reopt` through note_edit. process_lp clears it before
    // solving, so a set flag here comes from this event.
    if (!ios->reopt) return false;
    int added = ios->tree->m - m;
    if (ios->msg_lev >= 3 && added == 1) lib_print("One %s has been generated", noun);
    if (ios->msg_lev >= 3 && added > 1) lib_print("%d %ss have been generated", added, noun);
    return true;
}

// Outcome of the LP relaxation of the current node.
enum class Node { kFathom, kBranched, kResolve, kFail };

// Solves the current node once and decides what becomes of it. kResolve asks search to call again
// on the same node after an edit, and kFail ends the search. The tests run in a fixed order, since
// each one relies on the outcomes ruled out before it.
Node process_lp(IOS *ios) {
    IET *tree = ios->tree;
    int p = tree->curr->p;
    int lev = ios->msg_lev;
    reset_solution(ios);
    // These flags belong to one pass; a leftover `branched` would hide a caller that failed to
    // branch.
    ios->reopt = ios->branched = ios->selected = 0;
    // Level 3 shows a line at each solve, level 2 only when `out_frq` has passed since the last
    // one. The 0.001 allows for clock granularity.
    if (lev >= 3 || (lev == 2 && lib_get_time() - ios->tm_shown >= ios->out_frq - 0.001))
        show_progress(ios);
    if (lev >= 3)
        lib_print("Solving LP relaxation: %d row(s), %d column(s), %d non-zero(s)", tree->m,
                  tree->n, tree->nz);
    if (solve_lp(ios, false) != 0) {
        if (lev >= 1) lib_print("ios_driver: cannot solve current LP relaxation");
        return Node::kFail;
    }
    if (lev >= 3) {
        if (ios->ii_cnt == 0)
            lib_print("There are no fractional columns");
        else if (ios->ii_cnt == 1)
            lib_print("There is one fractional column, integer infeasibility is %.3e", ios->ii_sum);
        else
            lib_print("There are %d fractional columns, integer infeasibility is %.3e", ios->ii_cnt,
                      ios->ii_sum);
    }
    if (ios->p_stat == IOS_INFEAS && ios->d_stat == IOS_FEAS) {
        // The objective limit stopped the dual simplex.
        if (lev >= 3)
            lib_print("LP relaxation has no solution better than incumbent objective value");
        return Node::kFathom;
    }
    if (ios->p_stat == IOS_NOFEAS) {
        if (lev >= 3) lib_print("LP relaxation has no feasible solution");
        // With column generation, an infeasible relaxation isn't final, because new columns may
        // make it feasible. The node is given up once the caller adds nothing.
        if (ios->col_gen && generate(ios, IOS_V_GENCOL, "row")) return Node::kResolve;
        return Node::kFathom;
    }
    if (ios->p_stat == IOS_FEAS && ios->d_stat == IOS_NOFEAS) {
        if (lev >= 1) lib_print("ios_driver: current LP relaxation has unbounded solution");
        return Node::kFail;
    }
    if (!(ios->p_stat == IOS_FEAS && ios->d_stat == IOS_FEAS)) {
        if (lev >= 1) lib_print("ios_driver: cannot solve current LP relaxation");
        return Node::kFail;
    }
    if (lev >= 3) lib_print("Found optimal solution to LP relaxation");
    // Columns come before the bound: the optimum over the present columns bounds the node only
    // when the caller has no better column to add.
    if (ios->col_gen && generate(ios, IOS_V_GENCOL, "row")) return Node::kResolve;
    IOSNPD *npd = node_data(ios, p);
    npd->bound = local_bound(ios);
    if (lev >= 3) lib_print("Local bound is %.9e", npd->bound);
    // Hopeless nodes leave here, before effort goes into rows, cuts or branching.
    if (!is_hopeful(ios, npd->bound)) {
        if (lev >= 3) lib_print("Current branch is hopeless and can be pruned");
        return Node::kFathom;
    }
    // Rows are asked for before the integrality test, so that a point violating a constraint not
    // yet added isn't accepted as a solution.
    if (ios->gen_rows && generate(ios, IOS_V_GENROW, "row")) return Node::kResolve;
    if (ios->ii_cnt == 0) {
        if (lev >= 3) lib_print("New integer feasible solution found");
        // The incumbent changes before the event, so the caller already sees the new `best`. With
        // an earlier incumbent, the is_hopeful test above has made sure that this one is better.
        ios->found = 1;
        ios->best = ios->lp_obj;
        if (lev >= 2) show_progress(ios);
        raise_event(ios, IOS_V_INTSOL);
        return Node::kFathom;
    }
    if (ios->gen_cuts && generate(ios, IOS_V_GENCUT, "cut")) return Node::kResolve;
    npd->ii_cnt = ios->ii_cnt;
    npd->ii_sum = ios->ii_sum;
    raise_event(ios, IOS_V_BRANCH);
    // The caller has to branch during the event, for example by ios_branch_on, which also makes
    // one of the children current.
    if (!ios->branched) lib_fault("ios_driver: branching required but not performed");
    return Node::kBranched;
}

// Solves the root relaxation; false when the search cannot go on.
bool start(IOS *ios) {
    IET *tree = ios->tree;
    int lev = ios->msg_lev;
    if (lev >= 3)
        lib_print("Root subproblem has %d row%s, %d column%s, and %d non-zero%s", tree->m,
                  plural(tree->m), tree->n, plural(tree->n), tree->nz, plural(tree->nz));
    if (tree->m == 0 || tree->n == 0) {
        if (lev >= 1) lib_print("ios_driver: root subproblem has no rows/columns");
        return false;
    }
    IOSNPD *root = node_data(ios, 1);
    // The worst possible bound stands until a relaxation gives a real one; show_progress prints it
    // as -inf or +inf.
    root->bound = ios->dir == IOS_MIN ? -DBL_MAX : +DBL_MAX;
    if (lev >= 2) lib_print("Solving initial LP relaxation...");
    if (solve_lp(ios, true) != 0) {
        if (lev >= 1) lib_print("ios_driver: cannot solve initial LP relaxation");
        return false;
    }
    if (ios->p_stat == IOS_FEAS && ios->d_stat == IOS_NOFEAS) {
        if (lev >= 2) {
            lib_print("LP RELAXATION HAS UNBOUNDED SOLUTION");
            lib_print("INTEGER OPTIMIZATION IMPOSSIBLE");
        }
        return false;
    }
    if (ios->p_stat == IOS_FEAS && ios->d_stat == IOS_FEAS) {
        if (lev >= 2) lib_print("FOUND OPTIMAL SOLUTION TO LP RELAXATION");
        // With column generation the bound stays infinite, as later columns may still improve on
        // this objective.
        if (!ios->col_gen) root->bound = ios->lp_obj;
    } else if (ios->p_stat == IOS_NOFEAS) {
        if (lev >= 2) lib_print("LP RELAXATION HAS NO FEASIBLE SOLUTION");
        // Infeasibility ends the search here unless columns can still be generated, in which case
        // process_lp takes over.
        if (!ios->col_gen) {
            if (lev >= 2) lib_print("INTEGER OPTIMIZATION IMPOSSIBLE");
            return false;
        }
    } else {
        if (lev >= 1) lib_print("ios_driver: cannot solve initial LP relaxation");
        return false;
    }
    if (lev >= 2) {
        lib_print("Integer optimization begins...");
        show_progress(ios);
    }
    return true;
}

// Returns 0 when the tree has been exhausted, with or without an integer solution, and 1 when the
// search broke off. In the second case nodes may remain, and ios_driver deletes them.
int search(IOS *ios) {
    IET *tree = ios->tree;
    revive(ios, 1, kWho);
    // The problem can be built during this event, so it has to come before start looks at the
    // sizes.
    raise_event(ios, IOS_V_INIT);
    if (!start(ios)) return 1;
    for (;;) {
        // The number is kept because branching changes the current node; after fathoming it still
        // names the node to delete.
        int p = tree->curr->p;
        if (ios->msg_lev >= 3) {
            lib_print("------------------------------------------------------------------------");
            lib_print("Processing node %d at level %d", p, tree->curr->level);
        }
        Node outcome;
        while ((outcome = process_lp(ios)) == Node::kResolve) {
        }
        if (outcome == Node::kFail) return 1;
        // Branching has left a child current, so the loop goes on with it and no selection is
        // needed.
        if (outcome == Node::kBranched) continue;
        if (ios->msg_lev >= 3) lib_print("Node %d fathomed", p);
        // Freezing must come first, since the current node can't be deleted.
        freeze(ios, kWho);
        delete_node(ios, p, kWho);
        // Pruning comes before selection, so the caller chooses among nodes that can still improve
        // the incumbent.
        if (ios->found) prune_hopeless(ios);
        if (tree->head == nullptr) break;
        ios->selected = 0;
        raise_event(ios, IOS_V_SELECT);
        if (!ios->selected) lib_fault("ios_driver: backtracking required but not performed");
    }
    if (ios->msg_lev >= 3) lib_print("Active list is empty!");
    if (ios->msg_lev >= 2) {
        show_progress(ios);
        lib_print(ios->found ? "INTEGER OPTIMAL SOLUTION FOUND"
                             : "PROBLEM HAS NO INTEGER FEASIBLE SOLUTION");
    }
    return 0;
}

} // namespace

extern "C" {

int ios_driver(IOSCALL callback, void *info) {
    IOS *ios = ios_create_tree(callback, info);
    int ret = search(ios);
    if (ios->tree->curr != nullptr) freeze(ios, kWho);
    while (ios->tree->head != nullptr) delete_node(ios, ios->tree->head->p, kWho);
    // The tree is empty by now and is freed next, and the return value is just a code, so the
    // caller has to save a solution during IOS_V_INTSOL.
    raise_event(ios, IOS_V_TERM);
    ios_delete_tree(ios);
    return ret;
}

} // extern "C"
