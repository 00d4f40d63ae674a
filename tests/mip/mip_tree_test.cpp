// The tree of subproblems: slots and reference numbers, change lists,
// revive and freeze, clone and delete, the best node and the gap, and the
// misuse that is fatal.

#include <cfloat>
#include <functional>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/lpx_basis.h"
#include "mip/mip_test_util.h"

namespace {

using mip_test::Capture;
using mip_test::make_lp;
using Bnds = std::set<std::tuple<int, int, double, double>>;
using Stats = std::set<std::pair<int, int>>;

// Gathers the bound changes recorded on a node into a set, so a comparison does not depend on the
// order of the list. In the key k the rows come first and the columns follow: with 2 rows, k = 1
// is row 1 and k = 5 is column 3.
Bnds bnds_of(const MIPNODE *node) {
    Bnds s;
    for (const MIPBNDS *b = node->bnds; b != nullptr; b = b->next)
        EXPECT_TRUE(s.insert({b->k, b->type, b->lb, b->ub}).second) << "k = " << b->k << " twice";
    return s;
}

// The same for the status changes, with the same numbering by k. An empty list gives an empty set,
// which is how a node without status changes compares.
Stats stats_of(const MIPNODE *node) {
    Stats s;
    for (const MIPSTAT *e = node->stat; e != nullptr; e = e->next)
        EXPECT_TRUE(s.insert({e->k, e->stat}).second) << "k = " << e->k << " twice";
    return s;
}

// A reference number is the index of its slot, so the lookup is direct. The slot of a deleted node
// reads as null, which the deletion tests rely on; p itself is not checked and must lie within the
// slots allocated.
MIPNODE *node(MIPTREE *tree, int p) {
    return tree->slot[p].node;
}

// The root starts with the loosest bound for its direction, -DBL_MAX when minimizing and DBL_MAX
// when maximizing. It takes slot 1 of the first 20, which leaves 2 as the next free one, and it is
// active but not current until it is revived.
TEST(MipTree, FreshTreeHoldsTheRootAlone) {
    for (int dir : {LPX_MIN, LPX_MAX}) {
        // The tree is created and deleted within the block, so none of its memory has to outlive
        // the check.
        EXPECT_NO_LEAK({
            MIPTREE *tree = mip_create_tree(2, 3, dir);
            EXPECT_EQ(tree->active_count, 1);
            EXPECT_EQ(tree->node_count, 1);
            EXPECT_EQ(tree->total_count, 1);
            MIPNODE *root = node(tree, 1);
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->p, 1);
            EXPECT_EQ(root->level, 0);
            EXPECT_EQ(root->up, nullptr);
            EXPECT_EQ(root->bound, dir == LPX_MIN ? -DBL_MAX : DBL_MAX);
            EXPECT_EQ(tree->head, root);
            EXPECT_EQ(tree->tail, root);
            EXPECT_EQ(tree->curr, nullptr);
            EXPECT_EQ(mip_best_node(tree), 1);
            EXPECT_EQ(mip_relative_gap(tree), DBL_MAX);
            EXPECT_EQ(mip_pseudo_root(tree), 1);
            EXPECT_EQ(tree->nslots, 20);
            EXPECT_EQ(tree->free_slot, 2);
            EXPECT_EQ(tree->found, 0);
            EXPECT_EQ(tree->obj_integral, 0);
            EXPECT_EQ(tree->msg_lev, 2);
            EXPECT_EQ(tree->branch, 2);
            EXPECT_EQ(tree->btrack, 2);
            EXPECT_EQ(tree->tol_int, 1e-5);
            EXPECT_EQ(tree->tol_obj, 1e-7);
            EXPECT_EQ(tree->time_limit, -1.0);
            EXPECT_EQ(tree->out_freq, 5.0);
            EXPECT_EQ(tree->out_delay, 10.0);
            EXPECT_EQ(tree->time_shown, 0.0);
            EXPECT_EQ(lpx_get_num_rows(tree->lp), 2);
            EXPECT_EQ(lpx_get_num_cols(tree->lp), 3);
            EXPECT_EQ(lpx_get_obj_dir(tree->lp), dir);
            mip_delete_tree(tree);
        });
    }
}

TEST(MipTree, FreezeRecordsWhatDiffersFromTheInheritedState) {
    MIPTREE *tree = mip_create_tree(2, 3, LPX_MIN);
    LPX *lp = tree->lp;
    // Bounds and statuses are edited in the tree's LP while a node is current; freezing then turns
    // the differences into the node's lists.
    mip_revive_node(tree, 1);
    // The reference state: rows free and basic, columns fixed at 0.
    for (int i = 1; i <= 2; i++) {
        EXPECT_EQ(lpx_get_row_type(lp, i), LPX_FR);
        EXPECT_EQ(lpx_get_row_stat(lp, i), LPX_BS);
    }
    for (int j = 1; j <= 3; j++) {
        EXPECT_EQ(lpx_get_col_type(lp, j), LPX_FX);
        EXPECT_EQ(lpx_get_col_stat(lp, j), LPX_NS);
    }
    // A basic row keeps its status whatever its bounds are, so this gives k = 1 a bound entry but
    // no status entry.
    lpx_set_row_bnds(lp, 1, LPX_LO, 1.0, 0.0);  // stays basic
    lpx_set_col_bnds(lp, 1, LPX_LO, 0.0, 0.0);  // NS becomes NL
    lpx_set_col_bnds(lp, 2, LPX_FX, 0.0, 0.0);  // as inherited
    lpx_set_col_bnds(lp, 3, LPX_DB, -2.0, 5.0); // NL
    // The status is set after the bounds because the bound change itself moves the nonbasic column
    // to NL; NU needs the upper bound of 5 to be in place.
    lpx_set_col_stat(lp, 3, LPX_NU);
    mip_freeze_node(tree);
    EXPECT_EQ(tree->curr, nullptr);
    // Columns are shifted by the 2 rows: column 1 is k = 3 and column 3 is k = 5. Column 2, k = 4,
    // is missing because it was set to exactly what it inherited.
    Bnds bnds = {{1, LPX_LO, 1.0, 0.0}, {3, LPX_LO, 0.0, 0.0}, {5, LPX_DB, -2.0, 5.0}};
    Stats stats = {{3, LPX_NL}, {5, LPX_NU}};
    EXPECT_EQ(bnds_of(node(tree, 1)), bnds);
    EXPECT_EQ(stats_of(node(tree, 1)), stats);

    // While current, a node's lists are empty; revive and freeze rebuild them.
    mip_revive_node(tree, 1);
    EXPECT_EQ(node(tree, 1)->bnds, nullptr);
    EXPECT_EQ(node(tree, 1)->stat, nullptr);
    // Bounds and status come back from the lists into the LP, including the NU that was set by
    // hand.
    EXPECT_EQ(lpx_get_col_stat(lp, 3), LPX_NU);
    EXPECT_EQ(lpx_get_col_ub(lp, 3), 5.0);
    mip_freeze_node(tree);
    EXPECT_EQ(bnds_of(node(tree, 1)), bnds);
    EXPECT_EQ(stats_of(node(tree, 1)), stats);

    // A child inherits that state and records only its own change.
    int ref[1 + 2];
    // The root has to be frozen by now, since cloning the current subproblem is fatal. The new
    // numbers are stored from ref[1] on; element 0 is not used.
    mip_clone_node(tree, 1, 2, ref);
    mip_revive_node(tree, ref[1]);
    // The saved arrays are indexed by k too. For the new child they hold what the root passes
    // down, here column 3 with its double bound and at its upper end.
    EXPECT_EQ(tree->saved_type[5], LPX_DB);
    EXPECT_EQ(tree->saved_stat[5], LPX_NU);
    // Just the upper bound moves, from 5 to 4. The column stays at NU, so the child gets one bound
    // entry and no status entry.
    lpx_set_col_bnds(lp, 3, LPX_DB, -2.0, 4.0);
    mip_freeze_node(tree);
    // A bound entry holds the type and both bounds, even though a single one of them changed.
    EXPECT_EQ(bnds_of(node(tree, ref[1])), (Bnds{{5, LPX_DB, -2.0, 4.0}}));
    EXPECT_EQ(stats_of(node(tree, ref[1])), Stats{});
    // The sibling still sees the parent's bounds.
    mip_revive_node(tree, ref[2]);
    EXPECT_EQ(lpx_get_col_ub(lp, 3), 5.0);
    EXPECT_EQ(lpx_get_row_lb(lp, 1), 1.0);
    mip_freeze_node(tree);
    // Going back to the first child after its sibling was current shows that the state is rebuilt
    // from the path: the bound of 4 is the child's own record, the status NU still comes from the
    // root.
    mip_revive_node(tree, ref[1]);
    EXPECT_EQ(lpx_get_col_ub(lp, 3), 4.0);
    EXPECT_EQ(lpx_get_col_stat(lp, 3), LPX_NU);
    mip_freeze_node(tree);
    mip_delete_tree(tree);
}

TEST(MipTree, CloneAndDeleteHandOutAndReuseReferenceNumbers) {
    MIPTREE *tree = mip_create_tree(1, 1, LPX_MIN);
    int ref[1 + 20];
    mip_clone_node(tree, 1, 2, ref);
    EXPECT_EQ(ref[1], 2);
    EXPECT_EQ(ref[2], 3);
    // count is the number of direct children. Cloning takes the root off the active list, so the
    // active nodes go from 1 to 2 while the nodes in the tree go from 1 to 3.
    EXPECT_EQ(node(tree, 1)->count, 2);
    EXPECT_EQ(tree->active_count, 2);
    EXPECT_EQ(tree->node_count, 3);
    EXPECT_EQ(node(tree, 2)->level, 1);
    EXPECT_EQ(node(tree, 2)->up, node(tree, 1));
    EXPECT_EQ(tree->head, node(tree, 2));
    mip_delete_node(tree, 3);
    EXPECT_EQ(node(tree, 1)->count, 1);
    // With node 3 gone, node 2 is the sole active node and therefore its own pseudo-root; the root
    // above it has stayed in the tree.
    EXPECT_EQ(mip_pseudo_root(tree), 2);
    mip_clone_node(tree, 2, 2, ref);
    EXPECT_EQ(ref[1], 3); // the freed number comes first
    EXPECT_EQ(ref[2], 4);
    EXPECT_EQ(node(tree, 3)->level, 2);
    // Both active nodes, 3 and 4, descend from node 2, so it is the deepest node they share.
    EXPECT_EQ(mip_pseudo_root(tree), 2);
    // total_count never goes down on deletion: 1 root and two clonings of 2 make 5. node_count is
    // what exists now, the nodes 1 to 4.
    EXPECT_EQ(tree->total_count, 5);
    EXPECT_EQ(tree->node_count, 4);

    // Deleting the last child removes every ancestor left without children.
    mip_delete_node(tree, 3);
    // Node 2 survives this deletion because node 4 is still its child.
    EXPECT_NE(node(tree, 2), nullptr);
    EXPECT_EQ(mip_pseudo_root(tree), 4);
    // Node 4 was the last child of 2, and 2 the last child of 1, so this single call empties the
    // tree. The queries below must then answer 0 rather than fail.
    mip_delete_node(tree, 4);
    EXPECT_EQ(node(tree, 2), nullptr);
    EXPECT_EQ(node(tree, 1), nullptr);
    EXPECT_EQ(tree->node_count, 0);
    EXPECT_EQ(tree->active_count, 0);
    EXPECT_EQ(tree->head, nullptr);
    EXPECT_EQ(mip_pseudo_root(tree), 0);
    EXPECT_EQ(mip_best_node(tree), 0);
    EXPECT_EQ(tree->free_slot, 1); // the root's slot was freed last
    // Each node record has gone back to the pool, although the tree object still exists and has to
    // be deleted.
    EXPECT_EQ(tree->node_pool->count, 0);
    mip_delete_tree(tree);
}

// The root holds slot 1, so the first 19 clones fill 2 to 20 and the twentieth needs slot 21. The
// slots grow from 20 to 40, and the next free one is 22. The nodes must still be found under their
// own numbers after the growth.
TEST(MipTree, TheTwentyFirstNodeDoublesTheSlots) {
    EXPECT_NO_LEAK({
        MIPTREE *tree = mip_create_tree(1, 1, LPX_MIN);
        int ref[1 + 20];
        mip_clone_node(tree, 1, 20, ref);
        for (int i = 1; i <= 19; i++) EXPECT_EQ(ref[i], i + 1);
        EXPECT_EQ(ref[20], 21);
        EXPECT_EQ(tree->nslots, 40);
        EXPECT_EQ(tree->free_slot, 22);
        EXPECT_EQ(tree->active_count, 20);
        for (int i = 1; i <= 20; i++) EXPECT_EQ(node(tree, ref[i])->p, ref[i]);
        mip_delete_tree(tree);
    });
}

TEST(MipTree, BestNodeAndGap) {
    for (int dir : {LPX_MIN, LPX_MAX}) {
        // The sign mirrors the numbers for maximization, so the same node is best in both
        // directions: 5 is the smallest bound, -5 the largest.
        double s = dir == LPX_MIN ? 1.0 : -1.0;
        MIPTREE *tree = mip_create_tree(1, 1, dir);
        int ref[1 + 4];
        mip_clone_node(tree, 1, 4, ref);
        // Ties go to the oldest node.
        EXPECT_EQ(mip_best_node(tree), 2);
        node(tree, 2)->bound = s * 7.0;
        node(tree, 3)->bound = s * 5.0;
        node(tree, 4)->bound = s * 6.0;
        node(tree, 5)->bound = s * 5.0;
        // Nodes 3 and 5 tie at 5, and the older one wins.
        EXPECT_EQ(mip_best_node(tree), 3);
        // Without an incumbent there is nothing to measure against, so the gap is DBL_MAX.
        EXPECT_EQ(mip_relative_gap(tree), DBL_MAX);
        tree->found = 1;
        tree->best_obj = s * 8.0;
        // Incumbent 8 against best bound 5 gives a difference of 3, taken relative to the
        // incumbent: about 0.375. The epsilon keeps the divisor above zero when the incumbent is
        // 0.
        EXPECT_DOUBLE_EQ(mip_relative_gap(tree), 3.0 / (8.0 + DBL_EPSILON));
        // Once no active node is left nothing can improve the incumbent, and the gap becomes 0.
        for (int p : {2, 3, 4, 5}) mip_delete_node(tree, p);
        EXPECT_EQ(mip_relative_gap(tree), 0.0);
        mip_delete_tree(tree);
    }
}

TEST(MipTree, SolveNodeSetsTheParametersOfTheNodeLp) {
    // min x1 + x2, x1 >= 1, x2 >= 1 by rows: dual feasible at the standard
    // basis, so the dual simplex solves it and may stop at an incumbent.
    LPX *lp = make_lp(LPX_MIN, {{LPX_LO, 1, 0}, {LPX_LO, 1, 0}}, {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                      {{1, 1, 1.0}, {2, 2, 1.0}}, {0, 1, 1});
    // tree_of asks for the kind of each column, so the problem has to be a MIP although none of
    // its columns is made integer.
    lpx_set_class(lp, LPX_MIP);
    // Here both rows are basic with value 0, below their bound of 1, and the costs of 1 are the
    // reduced costs. tree_of copies these statuses into the root.
    lpx_std_basis(lp);
    // The last three fields are what the solve must return and set. Driver level 3 still gives the
    // node LP level 2, but with no output delay; at the lower levels the level is passed on and
    // the delay is the tree's 10.
    struct Case {
        int msg_lev, found;
        double best_obj;
        int ret, msglev;
        double outdly;
    } cases[] = {
        {3, 0, 0.0, LPX_E_OK, 2, 0.0},
        {2, 0, 0.0, LPX_E_OK, 2, 10.0},
        {0, 1, 0.5, LPX_E_OBJUL, 0, 10.0},
    };
    for (const Case &c : cases) {
        MIPTREE *tree = mip_test::tree_of(lp, c.msg_lev, 2, 2);
        // Stands in for an incumbent found earlier. With 0.5 the objective, which rises from 0
        // towards 2, passes the limit before the optimum is reached.
        tree->found = c.found;
        tree->best_obj = c.best_obj;
        // tree_of leaves the root frozen, and solving needs a current node.
        mip_revive_node(tree, 1);
        Capture cap;
        EXPECT_EQ(mip_solve_node(tree), c.ret) << c.msg_lev;
        EXPECT_EQ(lpx_get_int_parm(tree->lp, LPX_K_MSGLEV), c.msglev);
        EXPECT_EQ(lpx_get_int_parm(tree->lp, LPX_K_DUAL), 1);
        EXPECT_EQ(lpx_get_real_parm(tree->lp, LPX_K_OUTDLY), c.outdly);
        EXPECT_EQ(lpx_get_real_parm(tree->lp, LPX_K_OBJUL), c.found ? c.best_obj : DBL_MAX);
        if (c.ret == LPX_E_OBJUL) {
            // Stopping at the limit counts as no primal solution, while the dual feasible basis
            // still proves that the node cannot beat the incumbent.
            EXPECT_EQ(lpx_get_prim_stat(tree->lp), LPX_P_INFEAS);
            EXPECT_EQ(lpx_get_dual_stat(tree->lp), LPX_D_FEAS);
        } else {
            EXPECT_EQ(lpx_get_status(tree->lp), LPX_OPT);
            EXPECT_EQ(lpx_get_obj_val(tree->lp), 2.0);
            // Revived again, the node has no solution yet, but its basis is
            // the one just factorized.
            mip_freeze_node(tree);
            mip_revive_node(tree, 1);
            EXPECT_EQ(lpx_get_status(tree->lp), LPX_UNDEF);
            EXPECT_TRUE(lpx_is_b_avail(tree->lp));
            EXPECT_EQ(mip_solve_node(tree), LPX_E_OK);
            // The counter runs on across solves: the first took 2 iterations, one for each row,
            // and the second starts from the optimal basis and adds none.
            EXPECT_EQ(lpx_get_int_parm(tree->lp, LPX_K_ITCNT), 2);
        }
        mip_delete_tree(tree);
    }
    lpx_delete_prob(lp);
}

// The bad numbers cover separate cases: 0 is below the range, 4 is a slot without a node, 21 lies
// beyond the 20 slots, and 1 exists but is inactive since it was cloned.
TEST(MipTreeDeathTest, MisuseIsFatal) {
    struct Case {
        // The type is std::function because the cloning cases capture ref, which a plain function
        // pointer could not hold.
        std::function<void(MIPTREE *)> call;
        const char *msg;
    };
    int ref[1 + 2];
    // Each case runs on a tree whose root has children 2 and 3, node 2 current.
    const Case cases[] = {
        {[](MIPTREE *) { mip_create_tree(0, 1, LPX_MIN); },
         "mip_create_tree: m = 0; invalid number of rows"},
        {[](MIPTREE *) { mip_create_tree(1, 0, LPX_MIN); },
         "mip_create_tree: n = 0; invalid number of columns"},
        {[](MIPTREE *) { mip_create_tree(1, 1, 7); },
         "mip_create_tree: dir = 7; invalid direction"},
        {[](MIPTREE *t) { mip_revive_node(t, 0); },
         "mip_revive_node: p = 0; invalid subproblem reference number"},
        {[](MIPTREE *t) { mip_revive_node(t, 4); },
         "mip_revive_node: p = 4; invalid subproblem reference number"},
        {[](MIPTREE *t) { mip_revive_node(t, 21); },
         "mip_revive_node: p = 21; invalid subproblem reference number"},
        {[](MIPTREE *t) { mip_revive_node(t, 1); },
         "mip_revive_node: p = 1; reviving inactive subproblem not allowed"},
        {[](MIPTREE *t) { mip_revive_node(t, 3); },
         "mip_revive_node: current subproblem already exists"},
        {[](MIPTREE *t) {
             // The first freeze is legal and takes away the current node; the second is the one
             // that must fail.
             mip_freeze_node(t);
             mip_freeze_node(t);
         },
         "mip_freeze_node: current subproblem does not exist"},
        {[&](MIPTREE *t) { mip_clone_node(t, 9, 2, ref); },
         "mip_clone_node: p = 9; invalid subproblem reference number"},
        {[&](MIPTREE *t) { mip_clone_node(t, 1, 2, ref); },
         "mip_clone_node: p = 1; cloning inactive subproblem not allowed"},
        {[&](MIPTREE *t) { mip_clone_node(t, 2, 2, ref); },
         "mip_clone_node: p = 2; cloning current subproblem not allowed"},
        {[&](MIPTREE *t) { mip_clone_node(t, 3, 0, ref); },
         "mip_clone_node: nnn = 0; invalid number of clone subproblems"},
        {[](MIPTREE *t) { mip_delete_node(t, -1); },
         "mip_delete_node: p = -1; invalid subproblem reference number"},
        {[](MIPTREE *t) { mip_delete_node(t, 1); },
         "mip_delete_node: p = 1; deleting inactive subproblem not allowed"},
        {[](MIPTREE *t) { mip_delete_node(t, 2); },
         "mip_delete_node: p = 2; deleting current subproblem not allowed"},
        {[](MIPTREE *t) {
             mip_freeze_node(t);
             mip_solve_node(t);
         },
         "mip_solve_node: current subproblem does not exist"},
    };
    for (const Case &c : cases) {
        MIPTREE *tree = mip_create_tree(1, 1, LPX_MIN);
        mip_clone_node(tree, 1, 2, ref);
        // Makes node 2 current and leaves 3 active. Reviving 3 therefore fails on the existing
        // current node, cloning or deleting 2 fails because it is current, and cloning 3 gets as
        // far as the check on the number of clones.
        mip_revive_node(tree, 2);
        EXPECT_FAULT(c.call(tree), c.msg);
        mip_delete_tree(tree);
    }
}

} // namespace
