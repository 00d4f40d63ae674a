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

// As many lines of a run as expected holds, from the first that equals
// expected[0] on: fewer at the end of the run, none without such a line.
Lines lines_from(const Lines &lines, const Lines &expected) {
    auto at = std::find(lines.begin(), lines.end(), expected[0]);
    size_t left = static_cast<size_t>(lines.end() - at);
    return Lines(at, at + static_cast<long>(std::min(left, expected.size())));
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
        // 3.00002: too far from 3 to be taken as 3.
        {LPX_MIN, 15.0001, 1.0, "Local bound is 4.000000000e+00"},
        {LPX_MAX, 15.0001, 1.0, "Local bound is 3.000000000e+00"},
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

// flugpl with its relaxation solved; for LPX_MAX the same problem with the
// signs of its objective turned, whose search is the same.  NULL if it
// cannot be read or solved.
LPX *flugpl_towards(int dir) {
    LPX *lp = mip_test::read_mip("flugpl");
    if (lp == nullptr) return nullptr;
    if (dir == LPX_MAX) {
        lpx_set_obj_dir(lp, LPX_MAX);
        for (int j = 0; j <= lpx_get_num_cols(lp); j++)
            lpx_set_obj_coef(lp, j, -lpx_get_obj_coef(lp, j));
    }
    if (!solve_relaxation(lp)) {
        lpx_delete_prob(lp);
        return nullptr;
    }
    return lp;
}

// Runs the search of tree with hook watching every line it prints.
int watched_search(MIPTREE *tree, void *info, int (*hook)(void *, const char *)) {
    lib_set_print_hook(info, hook);
    int ret = mip_driver(tree);
    lib_set_print_hook(nullptr, nullptr);
    return ret;
}

// Watches a search at level 3 from the print hook: each node revived after
// a fathomed one must be the one that the backtracking rule names when the
// active list is scanned from its head (the oldest node winning a tie), and
// once an incumbent exists no active node may be hopeless, since every
// fathom ends with the pruning pass.
struct Watch {
    MIPTREE *tree = nullptr;
    bool after_fathom = false;
    int checked = 0, ties = 0, pruned_checks = 0;
    std::vector<std::string> failures;
};

// The key of an active node under BTRACK 2 or 3; smaller is better.
double rule_key(const MIPTREE *tree, const MIPNODE *node) {
    double sign = tree->dir == LPX_MIN ? 1.0 : -1.0;
    if (tree->btrack == 3) return sign * node->bound;
    if (!tree->found) return node->up->ii_sum;
    const MIPNODE *root = tree->slot[1].node;
    double deg = (tree->best_obj - root->bound) / root->ii_sum;
    return sign * (node->up->bound + deg * node->up->ii_sum);
}

void check_choice(Watch &w) {
    const MIPTREE *tree = w.tree;
    const MIPNODE *best = nullptr;
    double best_key = 0.0;
    int equal = 0;
    for (const MIPNODE *node = tree->head; node != nullptr; node = node->next) {
        double key = rule_key(tree, node);
        if (best == nullptr || key < best_key) {
            best = node, best_key = key, equal = 1;
        } else if (key == best_key) {
            equal++;
        }
        if (tree->found) {
            double eps = tree->tol_obj * (std::fabs(tree->best_obj) + 1.0);
            bool hopeful = tree->dir == LPX_MIN ? node->bound < tree->best_obj - eps
                                                : node->bound > tree->best_obj + eps;
            if (!hopeful) w.failures.push_back("hopeless node " + std::to_string(node->p));
            w.pruned_checks++;
        }
    }
    if (best != tree->curr)
        w.failures.push_back("node " + std::to_string(tree->curr->p) + " chosen, the rule names " +
                             std::to_string(best->p));
    w.checked++;
    w.ties += equal > 1;
}

int watch_choices(void *info, const char *msg) {
    Watch &w = *static_cast<Watch *>(info);
    static const std::regex fathomed(R"(Node \d+ fathomed)");
    if (std::strncmp(msg, "Processing node ", 16) == 0) {
        if (w.after_fathom) check_choice(w);
        w.after_fathom = false;
    } else if (std::regex_match(msg, fathomed)) {
        w.after_fathom = true;
    }
    return 1;
}

TEST(MipDriver, BestProjectionAndBestBoundChooseTheNodeTheirRuleNames) {
    for (int dir : {LPX_MIN, LPX_MAX}) {
        for (int btrack : {2, 3}) {
            SCOPED_TRACE((dir == LPX_MIN ? "min, BTRACK " : "max, BTRACK ") +
                         std::to_string(btrack));
            LPX *lp = flugpl_towards(dir);
            ASSERT_NE(lp, nullptr);
            Watch w;
            w.tree = tree_of(lp, 3, 2, btrack);
            EXPECT_EQ(watched_search(w.tree, &w, watch_choices), MIP_DONE);
            EXPECT_TRUE(mip_test::same_objective(w.tree->best_obj,
                                                 dir == LPX_MIN ? 1201500.0 : -1201500.0));
            EXPECT_EQ(w.failures, Lines{});
            // Enough choices, ties among them, and choices made against an
            // incumbent.
            EXPECT_GT(w.checked, 500);
            EXPECT_GT(w.ties, 50);
            EXPECT_GT(w.pruned_checks, 1000);
            mip_delete_tree(w.tree);
            lpx_delete_prob(lp);
        }
    }
}

// Watches the reduced-cost fixing of a search at level 3: when a node with
// fractional columns is reported, the optimal LP tells which non-basic
// integer columns the incumbent allows to fix; when the branching line
// follows, exactly those must be fixed, at the bound they stood at, and
// the message must count them.
struct FixWatch {
    MIPTREE *tree = nullptr;
    bool pending = false;
    std::vector<int> type;           // of every column, before fixing
    std::vector<double> fixed_at;    // NAN: not to be fixed
    int expected = 0, reported = -1; // columns to fix, columns said fixed
    int nodes = 0, fixed = 0;
    std::vector<std::string> failures;
};

void expect_fixing(FixWatch &w) {
    MIPTREE *tree = w.tree;
    LPX *lp = tree->lp;
    int n = tree->n;
    double z = lpx_get_obj_val(lp);
    bool minimize = tree->dir == LPX_MIN;
    w.type.assign(1 + n, 0);
    w.fixed_at.assign(1 + n, NAN);
    w.expected = 0;
    w.reported = 0;
    for (int j = 1; j <= n; j++) {
        w.type[j] = lpx_get_col_type(lp, j);
        int stat = lpx_get_col_stat(lp, j);
        if (!tree->is_int[j] || (stat != LPX_NL && stat != LPX_NU)) continue;
        double d = lpx_get_col_dual(lp, j);
        bool fix = minimize ? (stat == LPX_NL ? z + std::max(d, 0.0) >= tree->best_obj
                                              : z - std::min(d, 0.0) >= tree->best_obj)
                            : (stat == LPX_NL ? z + std::min(d, 0.0) <= tree->best_obj
                                              : z - std::max(d, 0.0) <= tree->best_obj);
        if (!fix) continue;
        w.fixed_at[j] = stat == LPX_NL ? lpx_get_col_lb(lp, j) : lpx_get_col_ub(lp, j);
        w.expected++;
    }
    w.pending = true;
}

void check_fixing(FixWatch &w) {
    LPX *lp = w.tree->lp;
    for (int j = 1; j <= w.tree->n; j++) {
        int type = lpx_get_col_type(lp, j);
        if (std::isnan(w.fixed_at[j])) {
            if (type != w.type[j]) w.failures.push_back("column " + std::to_string(j) + " fixed");
        } else if (type != LPX_FX || lpx_get_col_lb(lp, j) != w.fixed_at[j]) {
            w.failures.push_back("column " + std::to_string(j) + " not fixed at its bound");
        }
    }
    if (w.reported != w.expected)
        w.failures.push_back(std::to_string(w.reported) + " columns said fixed, " +
                             std::to_string(w.expected) + " expected");
    w.nodes++;
    w.fixed += w.expected;
    w.pending = false;
}

int watch_fixing(void *info, const char *msg) {
    FixWatch &w = *static_cast<FixWatch *>(info);
    int count;
    if (std::strncmp(msg, "There is one fractional column", 30) == 0 ||
        std::sscanf(msg, "There are %d fractional columns", &count) == 1) {
        if (w.tree->found) expect_fixing(w);
    } else if (std::strcmp(msg, "One column has been fixed by reduced cost") == 0) {
        w.reported = 1;
    } else if (std::sscanf(msg, "%d columns have been fixed by reduced costs", &count) == 1) {
        w.reported = count;
    } else if (w.pending && std::strncmp(msg, "Branching on column", 19) == 0) {
        check_fixing(w);
    }
    return 1;
}

TEST(MipDriver, ReducedCostsFixTheColumnsTheIncumbentAllows) {
    for (int dir : {LPX_MIN, LPX_MAX}) {
        SCOPED_TRACE(dir == LPX_MIN ? "min" : "max");
        LPX *lp = flugpl_towards(dir);
        ASSERT_NE(lp, nullptr);
        FixWatch w;
        w.tree = tree_of(lp, 3, 2, 2);
        EXPECT_EQ(watched_search(w.tree, &w, watch_fixing), MIP_DONE);
        EXPECT_EQ(w.failures, Lines{});
        // Nodes checked against an incumbent, and columns fixed at them.
        EXPECT_GT(w.nodes, 100);
        EXPECT_GT(w.fixed, 100);
        mip_delete_tree(w.tree);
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
    EXPECT_TRUE(
        has_line(cap.lines, "There is one fractional column, integer infeasibility is 3.000e-01"));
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
    EXPECT_EQ(lines_from(cap.lines, expected), expected) << joined(cap.lines);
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

TEST(MipDriver, DriebeekTomlinStepOfAnIntegerColumnIsWhole) {
    // min x1 + 2 x2 with x1 + 1.25 x2 = 1.5, x >= 0 integer: at the root
    // x1 = 1.5 - 1.25 x2.  Down to 1, x2 must enter by 0.4, which for an
    // integer column is a whole unit: z rises by its reduced cost 0.75.  Up
    // to 2 no variable can enter.
    LPX *lp = make_mip(LPX_MIN, {{LPX_FX, 1.5, 1.5}}, {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                       {{1, 1, 1.0}, {1, 2, 1.25}}, {0, 1, 2}, {1, 2});
    ASSERT_TRUE(solve_relaxation(lp));
    MIPTREE *tree = tree_of(lp, 3, 2, 0);
    Capture cap;
    EXPECT_EQ(mip_driver(tree), MIP_DONE);
    const Lines expected = {
        "branch_drtom: column 1 chosen to branch on",
        "branch_drtom: down-branch bound is 2.250000000e+00",
        "branch_drtom: up-branch   is infeasible",
        "Branching on column 1, primal value is 1.500000000e+00",
        "Node 2 begins down branch, node 3 begins up branch",
        "------------------------------------------------------------------------",
        "Processing node 2 at level 1",
    };
    EXPECT_EQ(lines_from(cap.lines, expected), expected) << joined(cap.lines);
    EXPECT_EQ(tree->found, 0);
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
