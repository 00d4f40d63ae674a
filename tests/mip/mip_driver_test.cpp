// The search: local bounds, the order of the nodes, branching, the
// Driebeek-Tomlin penalties, progress lines, the outcomes and limits of
// lpx_integer, what it refuses and what it leaves behind.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "mip/mip_test_util.h"

namespace {

using mip_test::Capture;
using mip_test::make_mip;
using mip_test::solve_relaxation;
using mip_test::tree_of;
using Lines = std::vector<std::string>;

bool has_line(const Lines &lines, const std::string &line) {
    for (const std::string &l : lines)
        if (l == line) return true;
    return false;
}

std::string joined(const Lines &lines) {
    std::string s;
    for (const std::string &l : lines) s += l + "\n";
    return s;
}

// max 5 x1 + 4 x2 with 6 x1 + 4 x2 <= 24, x1 + 2 x2 <= 6, x >= 0 integer:
// the relaxation is optimal at (3, 1.5) with z = 21; the MIP optimum is 20
// at (4, 0).
LPX *knapsack2() {
    return make_mip(LPX_MAX, {{LPX_UP, 0, 24}, {LPX_UP, 0, 6}}, {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                    {{1, 1, 6.0}, {1, 2, 4.0}, {2, 1, 1.0}, {2, 2, 2.0}}, {0, 5, 4}, {1, 2});
}

// x1 + x2 + x3 = 1.5 with binary x and no integer point (the data file
// parity is the same idea).
LPX *parity3() {
    return make_mip(LPX_MIN, {{LPX_FX, 1.5, 1.5}}, {{LPX_DB, 0, 1}, {LPX_DB, 0, 1}, {LPX_DB, 0, 1}},
                    {{1, 1, 1.0}, {1, 2, 1.0}, {1, 3, 1.0}}, {0, 1, 2, 3}, {1, 2, 3});
}

TEST(MipDriver, IntegralObjectiveRoundsTheLocalBound) {
    struct Case {
        int dir;
        double rhs, coef;
        const char *bound;
    } cases[] = {
        {LPX_MIN, 16.0, 1.0, "Local bound is 4.000000000e+00"},
        {LPX_MAX, 16.0, 1.0, "Local bound is 3.000000000e+00"},
        {LPX_MIN, 15.00002, 1.0, "Local bound is 3.000000000e+00"},
        {LPX_MAX, 15.00002, 1.0, "Local bound is 3.000000000e+00"},
        // Not integral: a fractional coefficient.
        {LPX_MIN, 16.0, 1.5, "Local bound is 4.800000000e+00"},
    };
    for (const Case &c : cases) {
        // z = x1 + x2 (times coef) with 5 x1 + 5 x2 <= or >= rhs.
        int type = c.dir == LPX_MIN ? LPX_LO : LPX_UP;
        LPX *lp = make_mip(c.dir, {{type, c.rhs, c.rhs}}, {{LPX_DB, 0, 9}, {LPX_DB, 0, 9}},
                           {{1, 1, 5.0}, {1, 2, 5.0}}, {0, c.coef, c.coef}, {1, 2});
        ASSERT_TRUE(solve_relaxation(lp));
        MIPTREE *tree = tree_of(lp, 3, 0, 0);
        EXPECT_EQ(tree->obj_integral, c.coef == 1.0);
        Capture cap;
        EXPECT_EQ(mip_driver(tree), MIP_DONE);
        // The first local bound is the root's.
        std::string first;
        for (const std::string &l : cap.lines)
            if (l.rfind("Local bound is ", 0) == 0 && first.empty()) first = l;
        EXPECT_EQ(first, c.bound) << c.rhs;
        mip_delete_tree(tree);
        lpx_delete_prob(lp);
    }
}

TEST(MipDriver, ObjectiveIsIntegralOnlyWithIntegralCoefficientsOnIntegerColumns) {
    struct Case {
        std::vector<double> cost;
        bool integral;
    } cases[] = {
        {{0, 5, 4, 0}, true},    {{2, -5, 4, 0}, true},
        {{0.5, 5, 4, 0}, false},                        // the constant term counts
        {{0, 5, 4.5, 0}, false}, {{0, 5, 4, 1}, false}, // column 3 is continuous
    };
    for (const Case &c : cases) {
        LPX *lp =
            make_mip(LPX_MAX, {{LPX_UP, 0, 24}}, {{LPX_DB, 0, 3}, {LPX_DB, 0, 3}, {LPX_DB, 0, 3}},
                     {{1, 1, 6.0}, {1, 2, 4.0}, {1, 3, 1.0}}, c.cost, {1, 2});
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 2);
        ASSERT_TRUE(solve_relaxation(lp));
        Capture cap;
        EXPECT_EQ(lpx_integer(lp), LPX_E_OK);
        EXPECT_EQ(has_line(cap.lines, "Objective function is integral"), c.integral)
            << joined(cap.lines);
        lpx_delete_prob(lp);
    }
}

// Replays the messages of a search at level 3 and checks that the node
// solved after each fathomed one is the one the backtracking rule names:
// the newest active node (BTRACK 0) or the oldest (BTRACK 1).  Without an
// incumbent nothing is pruned, so the messages tell the whole active list.
void check_order(const Lines &lines, int btrack) {
    static const std::regex branched(
        R"(Node (\d+) begins down branch, node (\d+) begins up branch)");
    static const std::regex processing(R"(Processing node (\d+) at level \d+)");
    static const std::regex fathomed(R"(Node (\d+) fathomed)");
    std::list<int> active = {1};
    int current = 0, expected = 1, solved = 0;
    std::smatch m;
    for (const std::string &l : lines) {
        if (std::regex_match(l, m, processing)) {
            current = std::stoi(m[1]);
            if (expected != 0) {
                EXPECT_EQ(current, expected) << "after " << solved << " nodes";
            }
            expected = 0;
            solved++;
        } else if (std::regex_match(l, m, branched)) {
            active.remove(current);
            active.push_back(std::stoi(m[1]));
            active.push_back(std::stoi(m[2]));
        } else if (std::regex_match(l, m, fathomed)) {
            EXPECT_EQ(std::stoi(m[1]), current);
            active.remove(current);
            if (!active.empty()) expected = btrack == 0 ? active.back() : active.front();
        }
    }
    EXPECT_TRUE(active.empty());
    EXPECT_GT(solved, 7);
}

TEST(MipDriver, DepthAndBreadthFirstOrder) {
    for (int btrack : {0, 1}) {
        LPX *lp = parity3();
        ASSERT_TRUE(solve_relaxation(lp));
        MIPTREE *tree = tree_of(lp, 3, 0, btrack);
        Capture cap;
        EXPECT_EQ(mip_driver(tree), MIP_DONE);
        EXPECT_EQ(tree->found, 0);
        check_order(cap.lines, btrack);
        EXPECT_TRUE(has_line(cap.lines, "Active list is empty!"));
        mip_delete_tree(tree);
        lpx_delete_prob(lp);
    }
}

TEST(MipDriver, BranchingOnABinaryColumnFixesItInBothChildren) {
    // max x1 with 10 x1 <= 3, x1 in [0, 1] integer: x1 = 0.3 at the root.
    LPX *lp = make_mip(LPX_MAX, {{LPX_UP, 0, 3}}, {{LPX_DB, 0, 1}}, {{1, 1, 10.0}}, {0, 1}, {1});
    ASSERT_TRUE(solve_relaxation(lp));
    MIPTREE *tree = tree_of(lp, 3, 0, 0);
    // The root is optimal as it stands; the first child needs an iteration
    // and stops the search with the child current.
    lpx_set_int_parm(tree->lp, LPX_K_ITLIM, 0);
    Capture cap;
    EXPECT_EQ(mip_driver(tree), MIP_ITLIM);
    EXPECT_TRUE(has_line(cap.lines, "Branching on column 1, primal value is 3.000000000e-01"));
    EXPECT_TRUE(has_line(cap.lines, "Node 2 begins down branch, node 3 begins up branch"));
    EXPECT_TRUE(has_line(cap.lines, "Iterations limit exceeded; search terminated"));
    // Nearer its floor: the down branch comes first.
    ASSERT_NE(tree->curr, nullptr);
    EXPECT_EQ(tree->curr->p, 2);
    EXPECT_EQ(lpx_get_col_type(tree->lp, 1), LPX_FX);
    EXPECT_EQ(lpx_get_col_ub(tree->lp, 1), 0.0);
    MIPNODE *up = tree->slot[3].node;
    ASSERT_NE(up->bnds, nullptr);
    EXPECT_EQ(up->bnds->k, 2);
    EXPECT_EQ(up->bnds->type, LPX_FX);
    EXPECT_EQ(up->bnds->lb, 1.0);
    EXPECT_EQ(up->bnds->next, nullptr);
    mip_delete_tree(tree);
    lpx_delete_prob(lp);
}

TEST(MipDriver, DriebeekTomlinPenaltiesChooseTheColumnAndTheBranch) {
    // At the root x2 = 0.75 r2 - 0.125 r1 with reduced costs 0.5 and 0.75 of
    // the rows: down to 1, r2 falls by 2/3 and z by 1/3; up to 2, r1 falls by
    // 4 and z by 3.  The cheaper down branch is solved first.
    LPX *lp = knapsack2();
    ASSERT_TRUE(solve_relaxation(lp));
    MIPTREE *tree = tree_of(lp, 3, 2, 0);
    Capture cap;
    EXPECT_EQ(mip_driver(tree), MIP_DONE);
    const Lines expected = {
        "There is one fractional column, integer infeasibility is 5.000e-01",
        "branch_drtom: column 2 chosen to branch on",
        "branch_drtom: down-branch bound is 2.066666667e+01",
        "branch_drtom: up-branch   bound is 1.800000000e+01",
        "Branching on column 2, primal value is 1.500000000e+00",
        "Node 2 begins down branch, node 3 begins up branch",
        "------------------------------------------------------------------------",
        "Processing node 2 at level 1",
    };
    auto at = std::find(cap.lines.begin(), cap.lines.end(), expected[0]);
    ASSERT_NE(at, cap.lines.end()) << joined(cap.lines);
    ASSERT_GE(cap.lines.end() - at, static_cast<long>(expected.size()));
    EXPECT_EQ(Lines(at, at + expected.size()), expected);
    EXPECT_EQ(tree->best_obj, 20.0);
    EXPECT_EQ(tree->best_x[2 + 1], 4.0);
    EXPECT_EQ(tree->best_x[2 + 2], 0.0);
    // Every node is gone, and so is every record of the pools.
    EXPECT_EQ(tree->node_count, 0);
    EXPECT_EQ(tree->slot[1].node, nullptr);
    EXPECT_EQ(tree->node_pool->count, 0);
    EXPECT_EQ(tree->bnds_pool->count, 0);
    EXPECT_EQ(tree->stat_pool->count, 0);
    EXPECT_EQ(mip_pseudo_root(tree), 0);
    mip_delete_tree(tree);
    lpx_delete_prob(lp);
}

// The gap a progress line should show for its incumbent and bound fields.
std::string gap_field(const std::string &best, const std::string &bound) {
    if (best == "not found yet") return "      ";
    double b = std::stod(best);
    double g = bound == "tree is empty"
                   ? 0.0
                   : std::fabs(b - std::stod(bound)) / (std::fabs(b) + DBL_EPSILON);
    char buf[16];
    if (g == 0.0) return "  0.0%";
    if (g < 0.001) return "< 0.1%";
    if (g > 9.999) return "      ";
    std::snprintf(buf, sizeof buf, "%5.1f%%", 100.0 * g);
    return buf;
}

TEST(MipDriver, ProgressLinesShowIncumbentBoundAndGap) {
    // Level 3 prints a line at every node.
    LPX *lp = mip_test::read_mip("flugpl");
    ASSERT_NE(lp, nullptr);
    ASSERT_TRUE(solve_relaxation(lp));
    MIPTREE *tree = tree_of(lp, 3, 2, 2);
    Capture cap;
    EXPECT_EQ(mip_driver(tree), MIP_DONE);
    static const std::regex line(
        R"(\+ *(\d+): mip = +(not found yet|\S+) >= +(tree is empty|-inf|\S+) (.{6}) \((\d+); (\d+)\))");
    int shown = 0, blank = 0, percent = 0;
    std::string last;
    for (const std::string &l : cap.lines) {
        if (l[0] != '+') continue;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, line)) << l;
        ASSERT_EQ(l.find(" (") - l.find("mip = "), 6 + 17 + 4 + 17 + 7) << l;
        EXPECT_EQ(m[4].str(), gap_field(m[2], m[3])) << l;
        std::string gap = m[4];
        blank += gap == "      ";
        percent += gap.back() == '%' && gap != "  0.0%" && gap != "< 0.1%";
        shown++;
        last = l;
    }
    EXPECT_GT(shown, 100);
    EXPECT_GT(blank, 0);
    EXPECT_GT(percent, 0);
    EXPECT_TRUE(std::regex_match(
        last, std::regex(
                  R"(\+ *\d+: mip =   1\.201500000e\+06 >=     tree is empty   0\.0% \(0; \d+\))")))
        << last;
    mip_delete_tree(tree);
    lpx_delete_prob(lp);
}

TEST(LpxInteger, AnIntegralRelaxationIsTheOptimum) {
    // max x1 + x2 with x1 + x2 <= 4 by a row, x in [0, 3]: the relaxation
    // ends on a vertex, which is integral.
    LPX *lp = make_mip(LPX_MAX, {{LPX_UP, 0, 4}}, {{LPX_DB, 0, 3}, {LPX_DB, 0, 3}},
                       {{1, 1, 1.0}, {1, 2, 1.0}}, {0, 1, 1}, {1, 2});
    ASSERT_TRUE(solve_relaxation(lp));
    Capture cap;
    EXPECT_NO_LEAK(EXPECT_EQ(lpx_integer(lp), LPX_E_OK));
    EXPECT_EQ(lpx_mip_status(lp), LPX_I_OPT);
    EXPECT_EQ(lpx_mip_obj_val(lp), 4.0);
    for (int j = 1; j <= 2; j++)
        EXPECT_EQ(lpx_mip_col_val(lp, j), std::floor(lpx_mip_col_val(lp, j)));
    EXPECT_EQ(lpx_mip_row_val(lp, 1), 4.0);
    const Lines expected = {"Integer optimization begins...", "Objective function is integral",
                            // The first node always shows a line; then the new incumbent, while
                            // the root is still in the tree; then the end.
                            "+     2: mip =     not found yet <=              +inf        (1; 0)",
                            "+     2: mip =   4.000000000e+00 <=   4.000000000e+00   0.0% (1; 0)",
                            "+     2: mip =   4.000000000e+00 <=     tree is empty   0.0% (0; 1)",
                            "INTEGER OPTIMAL SOLUTION FOUND"};
    EXPECT_EQ(cap.lines, expected);
    // The relaxation is left as it was.
    EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
    EXPECT_EQ(lpx_get_obj_val(lp), 4.0);
    lpx_delete_prob(lp);
}

TEST(LpxInteger, NoIntegerPoint) {
    for (int lev : {3, 0}) {
        LPX *lp = parity3();
        lpx_set_int_parm(lp, LPX_K_MSGLEV, lev);
        ASSERT_TRUE(solve_relaxation(lp));
        Capture cap;
        EXPECT_EQ(lpx_integer(lp), LPX_E_OK);
        EXPECT_EQ(lpx_mip_status(lp), LPX_I_NOFEAS);
        EXPECT_EQ(has_line(cap.lines, "PROBLEM HAS NO INTEGER FEASIBLE SOLUTION"), lev == 3);
        if (lev == 0) {
            // The final progress line is printed whatever the level.
            ASSERT_EQ(cap.lines.size(), 1u) << joined(cap.lines);
            EXPECT_TRUE(std::regex_match(
                cap.lines[0],
                std::regex(
                    R"(\+ +\d+: mip =     not found yet >=     tree is empty        \(0; \d+\))")))
                << cap.lines[0];
        }
        lpx_delete_prob(lp);
    }
}

TEST(LpxInteger, RefusesBeforePrintingAnything) {
    struct Case {
        int type;
        double lb, ub;
        const char *msg;
    } cases[] = {
        {LPX_DB, 0.5, 3.0,
         "lpx_integer: integer column 2 has non-integer lower bound or fixed value 0.5"},
        {LPX_LO, -1.25, 0.0,
         "lpx_integer: integer column 2 has non-integer lower bound or fixed value -1.25"},
        {LPX_FX, 2.5, 2.5,
         "lpx_integer: integer column 2 has non-integer lower bound or fixed value 2.5"},
        {LPX_UP, 0.0, 3.5, "lpx_integer: integer column 2 has non-integer upper bound 3.5"},
        {LPX_DB, 1.0, 3.5, "lpx_integer: integer column 2 has non-integer upper bound 3.5"},
    };
    for (const Case &c : cases) {
        LPX *lp = knapsack2();
        lpx_set_col_bnds(lp, 2, c.type, c.lb, c.ub);
        lpx_set_row_bnds(lp, 1, LPX_DB, -10.0, 24.0); // keeps an upper-bounded x2 bounded
        ASSERT_TRUE(solve_relaxation(lp)) << c.msg;
        Capture cap;
        EXPECT_NO_LEAK(EXPECT_EQ(lpx_integer(lp), LPX_E_FAULT));
        EXPECT_EQ(cap.lines, Lines{c.msg});
        EXPECT_EQ(lpx_mip_status(lp), LPX_I_UNDEF);
        lpx_delete_prob(lp);
    }
    // Not a MIP; no optimal relaxation.
    LPX *lp = knapsack2();
    {
        Capture cap;
        EXPECT_EQ(lpx_integer(lp), LPX_E_FAULT);
        EXPECT_EQ(cap.lines, Lines{"lpx_integer: optimal solution of LP relaxation required"});
    }
    lpx_set_class(lp, LPX_LP);
    ASSERT_TRUE(solve_relaxation(lp));
    {
        Capture cap;
        EXPECT_EQ(lpx_integer(lp), LPX_E_FAULT);
        EXPECT_EQ(cap.lines, Lines{"lpx_integer: problem is not of MIP class"});
    }
    lpx_delete_prob(lp);
}

TEST(LpxInteger, IterationLimitKeepsTheIncumbent) {
    LPX *lp = mip_test::read_mip("lseu");
    ASSERT_NE(lp, nullptr);
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    ASSERT_TRUE(solve_relaxation(lp));
    int relaxation = lpx_get_int_parm(lp, LPX_K_ITCNT);
    lpx_set_int_parm(lp, LPX_K_ITLIM, 3000);
    Capture cap;
    EXPECT_NO_LEAK(EXPECT_EQ(lpx_integer(lp), LPX_E_ITLIM));
    EXPECT_EQ(lpx_mip_status(lp), LPX_I_FEAS);
    EXPECT_GE(lpx_mip_obj_val(lp), 1120.0);
    EXPECT_LE(mip_test::mip_violation(lp), 1e-6);
    EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ITLIM), 0);
    EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ITCNT), relaxation + 3000);
    EXPECT_EQ(lpx_get_real_parm(lp, LPX_K_TMLIM), -1.0);
    lpx_delete_prob(lp);
}

// Print hook that, once the first incumbent is shown, lets the clock move
// on by a second, so that the next node finds the time limit used up.
int wait_after_incumbent(void *info, const char *msg) {
    bool *waited = static_cast<bool *>(info);
    if (!*waited && msg[0] == '+' && std::strstr(msg, "not found yet") == nullptr) {
        double now = lib_get_time();
        while (lib_get_time() < now + 1.0) {
        }
        *waited = true;
    }
    return 1;
}

TEST(LpxInteger, TimeLimitKeepsTheIncumbent) {
    LPX *lp = mip_test::read_mip("lseu");
    ASSERT_NE(lp, nullptr);
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 2);
    ASSERT_TRUE(solve_relaxation(lp));
    lpx_set_real_parm(lp, LPX_K_TMLIM, 1.0);
    bool waited = false;
    lib_set_print_hook(&waited, wait_after_incumbent);
    int ret = lpx_integer(lp);
    lib_set_print_hook(nullptr, nullptr);
    EXPECT_TRUE(waited);
    EXPECT_EQ(ret, LPX_E_TMLIM);
    EXPECT_EQ(lpx_mip_status(lp), LPX_I_FEAS);
    EXPECT_LE(mip_test::mip_violation(lp), 1e-6);
    EXPECT_EQ(lpx_get_real_parm(lp, LPX_K_TMLIM), 0.0);

    // No time at all: the search stops before the root with nothing found.
    lpx_set_real_parm(lp, LPX_K_TMLIM, 0.0);
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 3);
    Capture cap;
    EXPECT_EQ(lpx_integer(lp), LPX_E_TMLIM);
    EXPECT_EQ(lpx_mip_status(lp), LPX_I_UNDEF);
    EXPECT_TRUE(has_line(cap.lines, "TIME LIMIT EXCEEDED; SEARCH TERMINATED"));
    lpx_delete_prob(lp);
}

TEST(MipDriver, UnboundedRelaxationEndsTheSearch) {
    // min -x1 with x1 - x2 <= 1: unbounded; the root solves it from scratch.
    LPX *lp = make_mip(LPX_MIN, {{LPX_UP, 0, 1}}, {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                       {{1, 1, 1.0}, {1, 2, -1.0}}, {0, -1, 0}, {1});
    lpx_std_basis(lp);
    MIPTREE *tree = tree_of(lp, 1, 2, 2);
    Capture cap;
    EXPECT_EQ(mip_driver(tree), MIP_LPFAIL);
    EXPECT_EQ(cap.lines[0], "mip_driver: current LP relaxation has unbounded solution");
    mip_delete_tree(tree);
    lpx_delete_prob(lp);
}

TEST(LpxIntoptDeathTest, IsNotImplemented) {
    LPX *lp = knapsack2();
    EXPECT_FAULT(lpx_intopt(lp), "lpx_intopt: not implemented yet");
    lpx_delete_prob(lp);
}

} // namespace
