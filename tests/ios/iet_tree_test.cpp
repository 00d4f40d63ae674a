// Enumeration tree: the root, the slot table, the active list, cloning and
// deleting nodes, node queries and their faults.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ios/iet_test_util.h"

using iet_test::tag;
using iet_test::Tree;

namespace {

// Walks the active list from its head. Reference number 0 has two meanings here: passed in it asks
// for the first node, and returned it marks the end, so an empty list gives an empty vector.
std::vector<int> active_list(IET *iet) {
    std::vector<int> list;
    for (int p = iet_get_next_node(iet, 0); p != 0; p = iet_get_next_node(iet, p))
        list.push_back(p);
    return list;
}

// Walks the same list from its tail. Each node goes in at the front, so the result is in forward
// order and can be compared directly with active_list; the two agree only if the links in both
// directions are consistent.
std::vector<int> active_list_backwards(IET *iet) {
    std::vector<int> list;
    for (int p = iet_get_prev_node(iet, 0); p != 0; p = iet_get_prev_node(iet, p))
        list.insert(list.begin(), p);
    return list;
}

// Checks the three counters together: active nodes, nodes now in the tree, and nodes created so
// far. The last one does not fall when nodes are deleted.
void expect_sizes(IET *iet, int a_cnt, int n_cnt, int t_cnt) {
    int a, n, t;
    iet_get_tree_size(iet, &a, &n, &t);
    EXPECT_EQ(a, a_cnt);
    EXPECT_EQ(n, n_cnt);
    EXPECT_EQ(t, t_cnt);
}

TEST(IetTree, NewTreeHoldsAnEmptyRootInSlotOne) {
    Tree t;
    expect_sizes(t, 1, 1, 1);
    // Each output pointer is optional, so passing none of them must be accepted.
    iet_get_tree_size(t, nullptr, nullptr, nullptr);
    EXPECT_EQ(t->nslots, 20);
    EXPECT_EQ(t->m_max, 50);
    EXPECT_EQ(t->n_max, 100);
    EXPECT_EQ(iet_get_curr_node(t), 0);
    EXPECT_EQ(active_list(t), std::vector<int>{1});
    EXPECT_EQ(iet_get_up_node(t, 1), 0);
    EXPECT_EQ(iet_get_node_lev(t, 1), 0);
    EXPECT_EQ(iet_get_node_cnt(t, 1), 0);
    EXPECT_EQ(iet_pseudo_root(t), 1);
    EXPECT_EQ(iet_get_node_link(t, 1), nullptr);
    // The size queries below need a current subproblem and are fatal without one. The destructor
    // of Tree freezes the node again.
    iet_revive_node(t, 1);
    EXPECT_EQ(iet_get_curr_node(t), 1);
    EXPECT_EQ(iet_get_num_rows(t), 0);
    EXPECT_EQ(iet_get_num_cols(t), 0);
    EXPECT_EQ(iet_get_num_nz(t), 0);
    EXPECT_EQ(iet_get_obj_coef(t, 0), 0.0);
    // The current node stays in the active list.
    EXPECT_EQ(iet_get_next_node(t, 0), 1);
    EXPECT_EQ(iet_get_next_node(t, 1), 0);
}

TEST(IetTree, ClonesJoinTheActiveListInOrderAndAFreedSlotComesBackFirst) {
    Tree t;
    // Cloning makes node 1 inactive: it leaves the active list but stays in the tree, hence 3
    // active nodes out of 4.
    EXPECT_EQ(t.clone(1, 3), (std::vector<int>{2, 3, 4}));
    expect_sizes(t, 3, 4, 4);
    EXPECT_EQ(active_list(t), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(active_list_backwards(t), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(iet_get_node_cnt(t, 1), 3);
    EXPECT_EQ(iet_get_node_lev(t, 3), 1);
    EXPECT_EQ(iet_get_up_node(t, 3), 1);
    iet_delete_node(t, 3);
    expect_sizes(t, 2, 3, 4);
    EXPECT_EQ(iet_get_node_cnt(t, 1), 2);
    // Slot 3 is now free but still lies inside the slot table, so the level and the child count
    // answer -1 instead of failing.
    EXPECT_EQ(iet_get_node_lev(t, 3), -1);
    EXPECT_EQ(iet_get_node_cnt(t, 3), -1);
    // The freed slot 3 is used before the fresh slot 5. Node 2 leaves the list and its children
    // join at the tail, which turns 2, 4 into 4, 3, 5. The counters go from 2, 3, 4 to 3, 5, 6.
    EXPECT_EQ(t.clone(2, 2), (std::vector<int>{3, 5}));
    EXPECT_EQ(active_list(t), (std::vector<int>{4, 3, 5}));
    EXPECT_EQ(iet_get_node_lev(t, 5), 2);
    EXPECT_EQ(iet_get_up_node(t, 5), 2);
    expect_sizes(t, 3, 5, 6);
}

TEST(IetTree, SlotTableDoublesWhenFull) {
    Tree t;
    // The root and 25 children need 26 slots, more than the first 20, so the table grows to 40.
    // Numbers given out before the growth must stay valid.
    std::vector<int> ref = t.clone(1, 25);
    for (int k = 0; k < 25; k++) EXPECT_EQ(ref[k], k + 2);
    EXPECT_EQ(t->nslots, 40);
    // Node 26 is the last child. Its 15 clones bring the tree to 41 nodes, one more than 40 slots
    // can hold, and the table doubles again. Active nodes: 25 - 1 + 15 = 39.
    ref = t.clone(26, 15);
    EXPECT_EQ(ref.back(), 41);
    EXPECT_EQ(t->nslots, 80);
    expect_sizes(t, 39, 41, 41);
}

TEST(IetTree, DeletingTheLastChildTakesTheChildlessAncestors) {
    Tree t;
    std::vector<int> a = t.clone(1, 2); // 2, 3
    std::vector<int> b = t.clone(2, 1); // 4
    std::vector<int> c = t.clone(4, 2); // 5, 6
    // Node 4 still has child 6, so only node 5 goes: active nodes fall from 3 to 2 and nodes in
    // the tree from 6 to 5.
    iet_delete_node(t, 5);
    expect_sizes(t, 2, 5, 6);
    iet_delete_node(t, 6);
    // 6 took 4 and 2 along; 1 keeps its other child.
    expect_sizes(t, 1, 2, 6);
    EXPECT_EQ(iet_get_node_lev(t, 2), -1);
    EXPECT_EQ(iet_get_node_cnt(t, 1), 1);
    EXPECT_EQ(active_list(t), std::vector<int>{3});
    // Node 3 was the root's last child, so the root goes too and the tree is empty. The
    // pseudo-root and the first active node are then both 0, while the count of created nodes
    // stays at 6.
    iet_delete_node(t, 3);
    expect_sizes(t, 0, 0, 6);
    EXPECT_EQ(iet_pseudo_root(t), 0);
    EXPECT_EQ(iet_get_next_node(t, 0), 0);
}

TEST(IetTree, PseudoRootIsTheDeepestNodeAboveAllOthers) {
    Tree t;
    t.clone(1, 1);                       // 2
    t.clone(2, 1);                       // 3
    EXPECT_EQ(iet_pseudo_root(t), 3);    // a chain ends at its only active node
    std::vector<int> ab = t.clone(3, 2); // 4, 5
    EXPECT_EQ(iet_pseudo_root(t), 3);
    // Making one branch deeper changes nothing: node 3 still has two children, so no node below it
    // is above all active ones.
    t.clone(ab[0], 1); // 6
    EXPECT_EQ(iet_pseudo_root(t), 3);
    // With node 5 gone the rest is a chain 3, 4, 6, and the pseudo-root moves down to its end.
    iet_delete_node(t, ab[1]);
    EXPECT_EQ(iet_pseudo_root(t), 6);
}

TEST(IetTree, NodeLinksStayWithTheirNodes) {
    Tree t;
    std::vector<int> ref = t.clone(1, 2);
    // Node 1 is inactive after the cloning, yet its link can still be set and read. A link that
    // was never set reads as null.
    iet_set_node_link(t, 1, tag(10));
    iet_set_node_link(t, ref[1], tag(30));
    EXPECT_EQ(iet_get_node_link(t, 1), tag(10));
    EXPECT_EQ(iet_get_node_link(t, ref[0]), nullptr);
    EXPECT_EQ(iet_get_node_link(t, ref[1]), tag(30));
}

// One misuse: the fault message expected and the calls that provoke it on a new tree.
struct FaultCase {
    const char *msg;
    std::function<void(Tree &)> call;
};

TEST(IetTreeDeathTest, MisuseIsFatal) {
    // Numbers such as 7 or 5 lie inside the 20 slots of a new tree but are unused, while 21, 0 and
    // -1 lie outside the table. Both kinds give the same message.
    const std::vector<FaultCase> cases = {
        {"iet_revive_node: p = 7; invalid subproblem reference number",
         [](Tree &t) { iet_revive_node(t, 7); }},
        {"iet_revive_node: p = 0; invalid subproblem reference number",
         [](Tree &t) { iet_revive_node(t, 0); }},
        {"iet_revive_node: p = 1; reviving inactive subproblem not allowed",
         [](Tree &t) {
             t.clone(1, 2);
             iet_revive_node(t, 1);
         }},
        {"iet_revive_node: current subproblem already exists",
         [](Tree &t) {
             // Two children are needed so that node 3 is itself a valid active node, and the node
             // already current is the only thing wrong.
             t.clone(1, 2);
             iet_revive_node(t, 2);
             iet_revive_node(t, 3);
         }},
        {"iet_freeze_node: current subproblem does not exist", [](Tree &t) { iet_freeze_node(t); }},
        {"iet_clone_node: p = 5; invalid subproblem reference number",
         [](Tree &t) { t.clone(5, 1); }},
        {"iet_clone_node: p = 1; cloning inactive subproblem not allowed",
         [](Tree &t) {
             t.clone(1, 1);
             t.clone(1, 1);
         }},
        {"iet_clone_node: p = 1; cloning current subproblem not allowed",
         [](Tree &t) {
             iet_revive_node(t, 1);
             t.clone(1, 1);
         }},
        {"iet_clone_node: nnn = 0; invalid number of clone subproblems",
         [](Tree &t) { iet_clone_node(t, 1, 0, nullptr); }},
        {"iet_delete_node: p = 21; invalid subproblem reference number",
         [](Tree &t) { iet_delete_node(t, 21); }},
        {"iet_delete_node: p = 1; deleting inactive subproblem not allowed",
         [](Tree &t) {
             t.clone(1, 1);
             iet_delete_node(t, 1);
         }},
        {"iet_delete_node: p = 1; deleting current subproblem not allowed",
         [](Tree &t) {
             iet_revive_node(t, 1);
             iet_delete_node(t, 1);
         }},
        {"iet_delete_tree: current subproblem still exists",
         [](Tree &t) {
             iet_revive_node(t, 1);
             iet_delete_tree(t);
         }},
        {"iet_get_next_node: p = 1; subproblem not in the active list",
         [](Tree &t) {
             t.clone(1, 1);
             iet_get_next_node(t, 1);
         }},
        {"iet_get_prev_node: p = 9; invalid subproblem reference number",
         [](Tree &t) { iet_get_prev_node(t, 9); }},
        {"iet_get_up_node: p = 3; invalid subproblem reference number",
         [](Tree &t) { iet_get_up_node(t, 3); }},
        {"iet_get_node_link: p = 2; invalid subproblem reference number",
         [](Tree &t) { iet_get_node_link(t, 2); }},
        {"iet_set_node_link: p = -1; invalid subproblem reference number",
         [](Tree &t) { iet_set_node_link(t, -1, nullptr); }},
        {"iet_get_num_rows: current subproblem does not exist",
         [](Tree &t) { iet_get_num_rows(t); }},
        {"iet_add_cols: current subproblem does not exist", [](Tree &t) { iet_add_cols(t, 1); }},
        {"iet_set_mat_col: current subproblem does not exist",
         [](Tree &t) { iet_set_mat_col(t, 1, 0, nullptr, nullptr); }},
        {"iet_check_name: current subproblem does not exist",
         [](Tree &t) { iet_check_name(t, "x"); }},
    };
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.msg);
        // The tree is built inside the checked statement, so each case starts from an untouched
        // root.
        EXPECT_FAULT(
            {
                Tree t;
                c.call(t);
            },
            c.msg);
    }
}

} // namespace
