// Integer optimization suite: what the driver does at the edges (an integral,
// infeasible, unbounded or empty root, column generation, the integral
// objective), the ready-made branching choices, the deletion events, and the
// suite used without the driver.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ios/ios_test_util.h"
#include "ovix/lpx_simplex.h"

using namespace ios_test;

namespace {

// One integer column x in [0, ub] with objective coefficient 1 and one row
// a*x of the given bounds.
Mip single(int dir, double a, Bounds row, double ub = 10.0) {
    Mip mip;
    mip.dir = dir;
    mip.add_col({IET_DB, 0.0, ub}, 1.0, true);
    mip.add_row(row, {{1, a}});
    return mip;
}

// The relaxation reaches x1 + x2 = 4 at a vertex such as (3, 1), which is already integral, so the
// search needs neither branching nor selection.
TEST(IosDriver, AnIntegralRootEndsAfterOneNode) {
    Mip mip;
    mip.dir = IOS_MAX;
    mip.add_col({IET_DB, 0.0, 3.0}, 1.0, true);
    mip.add_col({IET_DB, 0.0, 3.0}, 1.0, true);
    mip.add_row({IET_UP, 0.0, 4.0}, {{1, 1.0}, {2, 1.0}});
    Search s;
    s.mip = &mip;
    s.msg_lev = 2;
    // The capture has to exist before the run, because the checks below read what the run printed.
    Capture out;
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(s.events[IOS_V_INTSOL], 1);
    EXPECT_EQ(s.events[IOS_V_BRANCH], 0);
    EXPECT_EQ(s.events[IOS_V_SELECT], 0);
    EXPECT_EQ(s.nodes, 1);
    EXPECT_EQ(s.best, 4.0);
    EXPECT_EQ(out.lines().back(), "INTEGER OPTIMAL SOLUTION FOUND");
    // Progress lines: iterations, incumbent, bound of the pseudo-root, active
    // nodes and nodes deleted.
    std::vector<std::string> progress;
    // Only the part from the colon on is kept, so the test does not depend on the iteration count
    // in front of it.
    for (const std::string &line : out.lines())
        if (line[0] == '+') progress.push_back(line.substr(line.find(':')));
    // The three states in order: the root is solved with no incumbent, its solution becomes the
    // incumbent, and the root is deleted, which leaves 0 active nodes and 1 deleted.
    EXPECT_EQ(progress, (std::vector<std::string>{
                            ":   ip_obj =     not found yet <=   4.000000000e+00 (1; 0)",
                            ":   ip_obj =   4.000000000e+00 <=   4.000000000e+00 (1; 0)",
                            ":   ip_obj =   4.000000000e+00 <=     tree is empty (0; 1)"}));
    EXPECT_EQ(s.trace.front(), IOS_V_INIT);
    EXPECT_EQ(s.trace.back(), IOS_V_TERM);
}

TEST(IosDriver, AnInfeasibleRootEndsWithResultOne) {
    // The column is at most 1 while its row asks for at least 3.
    Mip mip = single(IOS_MIN, 1.0, {IET_LO, 3.0, 0.0}, 1.0);
    Search s;
    s.mip = &mip;
    s.msg_lev = 2;
    Capture out;
    EXPECT_EQ(run(s), 1);
    EXPECT_TRUE(out.has("LP RELAXATION HAS NO FEASIBLE SOLUTION"));
    EXPECT_TRUE(out.has("INTEGER OPTIMIZATION IMPOSSIBLE"));
    // Without column generation an infeasible root leaves nothing to ask the callback, yet the
    // deletion of the node and the end of the search are still reported.
    EXPECT_EQ(s.events[IOS_V_INTSOL] + s.events[IOS_V_BRANCH] + s.events[IOS_V_GENCOL], 0);
    EXPECT_EQ(s.events[IOS_V_TERM], 1);
    EXPECT_EQ(s.events[IOS_V_DELNODE], 1);
}

// With column generation the search goes on and asks for columns; the price
// of the violated row is the phase 1 multiplier, signed by the direction,
// then minus its dual value.
TEST(IosDriver, WithColumnGenerationAnInfeasibleRootAsksForColumns) {
    // Where add is false no column is offered, and the values of y_cost and best are not read.
    struct Case {
        int dir;
        bool add;
        double y_cost, pi0, best; // the column added, the first price, the optimum
    };
    // The added column y lies in 0..5 and enters the row with coefficient 1, so x + y >= 3 with x
    // <= 1. Minimizing x + 2y gives 1 + 4 = 5, and maximizing x - 2y gives 1 - 4 = -3.
    const Case cases[] = {
        {IOS_MIN, false, 0.0, -1.0, 0.0},
        {IOS_MIN, true, 2.0, -1.0, 5.0}, // x = 1, y = 2
        {IOS_MAX, false, 0.0, +1.0, 0.0},
        {IOS_MAX, true, -2.0, +1.0, -3.0}, // x = 1, y = 2
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.dir << " " << c.add);
        Mip mip = single(c.dir, 1.0, {IET_LO, 3.0, 0.0}, 1.0);
        std::vector<double> pi_seen, minus_dual;
        Search s;
        s.mip = &mip;
        s.msg_lev = 2;
        s.action = [&](IOS *ios, Search &) {
            // Column generation has to be switched on during the first event, before the root is
            // solved.
            if (ios->event == IOS_V_INIT) ios->col_gen = 1;
            if (ios->event != IOS_V_GENCOL) return;
            double dual;
            ios_get_row_soln(ios, 1, nullptr, &dual);
            pi_seen.push_back(ios_get_row_pi(ios, 1));
            minus_dual.push_back(-dual);
            // The column is added only while x is alone. Later events add nothing, and that ends
            // the generation.
            if (c.add && ios_get_num_cols(ios) == 1) {
                ios_add_cols(ios, 1);
                ios_set_col_bnds(ios, 2, IET_DB, 0.0, 5.0);
                ios_set_col_kind(ios, 2, IOS_INT);
                ios_set_obj_coef(ios, 2, c.y_cost);
                // Index and value arrays are read from element 1; element 0 is padding.
                int row[] = {0, 1};
                double one[] = {0, 1.0};
                ios_set_mat_col(ios, 2, 1, row, one);
            }
        };
        Capture out;
        EXPECT_EQ(run(s), 0);
        ASSERT_GE(pi_seen.size(), 1u);
        // x = 1 < 3: the row's infeasibility falls as it rises; the sign
        // follows the direction.
        EXPECT_EQ(pi_seen[0], c.pi0);
        // When no column comes the result is still 0, unlike the result 1 of the same root without
        // column generation. Only the missing solution and the message tell that the search failed
        // to find a point.
        if (!c.add) {
            EXPECT_FALSE(s.found);
            EXPECT_TRUE(out.has("PROBLEM HAS NO INTEGER FEASIBLE SOLUTION"));
            continue;
        }
        ASSERT_TRUE(s.found);
        EXPECT_EQ(s.best, c.best);
        ASSERT_GE(pi_seen.size(), 2u);
        // The second event comes after the problem with y has been solved to optimality, so the
        // price is no longer a phase 1 multiplier.
        EXPECT_EQ(pi_seen[1], minus_dual[1]) << "optimal: the negated dual value";
        EXPECT_NE(pi_seen[1], 0.0);
    }
}

TEST(IosDriver, AnUnboundedRelaxationEndsWithResultOne) {
    Mip mip;
    mip.dir = IOS_MAX;
    // Neither column has an upper bound. The row x1 - x2 <= 1 lets x1 grow for as long as x2,
    // which costs nothing, grows with it.
    mip.add_col({IET_LO, 0.0, 0.0}, 1.0, true);
    mip.add_col({IET_LO, 0.0, 0.0}, 0.0, false);
    mip.add_row({IET_UP, 0.0, 1.0}, {{1, 1.0}, {2, -1.0}});
    Search s;
    s.mip = &mip;
    s.msg_lev = 2;
    Capture out;
    EXPECT_EQ(run(s), 1);
    EXPECT_TRUE(out.has("LP RELAXATION HAS UNBOUNDED SOLUTION"));
    EXPECT_TRUE(out.has("INTEGER OPTIMIZATION IMPOSSIBLE"));
}

TEST(IosDriver, AnEmptyRootEndsWithResultOne) {
    // No problem is attached to the search, so the root still has no rows and columns when the
    // driver comes to solve it.
    Search s;
    s.msg_lev = 1;
    Capture out;
    EXPECT_EQ(run(s), 1);
    EXPECT_EQ(out.lines(),
              std::vector<std::string>{"ios_driver: root subproblem has no rows/columns"});
    EXPECT_EQ(s.events[IOS_V_TERM], 1);
}

TEST(IosDriver, AnIntegralObjectiveRoundsTheLocalBound) {
    struct Case {
        int dir;
        Bounds row;
        double a;
        bool int_obj;
        const char *line;
    };
    // The first two relaxations have x = 16 / 5 = 3.2, which rounds up to 4 when minimizing and
    // down to 3 when maximizing. For 2.999995 a plain floor would give 2; the expected 3 shows
    // that a value this close to an integer counts as that integer. The last case leaves 3.2
    // unrounded.
    const Case cases[] = {
        {IOS_MIN, {IET_LO, 16.0, 0.0}, 5.0, true, "Local bound is 4.000000000e+00"},
        {IOS_MAX, {IET_UP, 0.0, 16.0}, 5.0, true, "Local bound is 3.000000000e+00"},
        {IOS_MIN, {IET_LO, 2.999995, 0.0}, 1.0, true, "Local bound is 3.000000000e+00"},
        {IOS_MAX, {IET_UP, 0.0, 2.999995}, 1.0, true, "Local bound is 3.000000000e+00"},
        {IOS_MIN, {IET_LO, 16.0, 0.0}, 5.0, false, "Local bound is 3.200000000e+00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        Mip mip = single(c.dir, c.a, c.row);
        mip.int_obj = c.int_obj;
        Search s;
        s.mip = &mip;
        s.msg_lev = 3;
        Capture out;
        EXPECT_EQ(run(s), 0);
        // The first such line belongs to the root. The iterators come from separate calls of
        // lines(), so the comparison needs every call to hand out the same container.
        auto first = std::find_if(out.lines().begin(), out.lines().end(), [](const std::string &l) {
            return l.rfind("Local bound is", 0) == 0;
        });
        ASSERT_NE(first, out.lines().end());
        EXPECT_EQ(*first, c.line);
        EXPECT_TRUE(s.found);
    }
}

// Rows and cuts generated for the current node are counted, and the node is
// solved again.
TEST(IosDriver, GeneratedRowsAndCutsAreSolvedAgain) {
    struct Case {
        int event, rows;
        const char *line;
        int raised; // rows come before the integrality test, cuts after it
    };
    // A row added before the integrality test causes a second request, which adds nothing. A cut
    // makes the solution integral, so the node solved again passes the test and no more cuts are
    // requested.
    const Case cases[] = {
        {IOS_V_GENROW, 1, "One row has been generated", 2},
        {IOS_V_GENROW, 2, "2 rows have been generated", 2},
        {IOS_V_GENCUT, 1, "One cut has been generated", 1},
        {IOS_V_GENCUT, 3, "3 cuts have been generated", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // The row 2x <= 5 gives x = 2.5 at the root, so without the generated rows the search
        // would have to branch.
        Mip mip = single(IOS_MAX, 2.0, {IET_UP, 0.0, 5.0});
        Search s;
        s.mip = &mip;
        s.msg_lev = 3;
        bool added = false;
        s.action = [&](IOS *ios, Search &) {
            if (ios->event == IOS_V_INIT) ios->gen_rows = ios->gen_cuts = 1;
            // The rows are added once; a repeated request must find nothing to add, or the node
            // would be solved again without end.
            if (ios->event != c.event || added) return;
            added = true;
            // New rows are appended, so their numbers start right after the present count. With
            // several rows they are copies of one another.
            int first = ios_get_num_rows(ios) + 1, ind[] = {0, 1};
            double val[] = {0, 1.0};
            ios_add_rows(ios, c.rows);
            for (int i = first; i < first + c.rows; i++) {
                ios_set_row_bnds(ios, i, IET_UP, 0.0, 2.0); // x <= 2: the optimum
                ios_set_mat_row(ios, i, 1, ind, val);
            }
        };
        Capture out;
        EXPECT_EQ(run(s), 0);
        EXPECT_TRUE(out.has(c.line));
        EXPECT_EQ(s.events[c.event], c.raised);
        EXPECT_EQ(s.events[IOS_V_INTSOL], 1) << "the node solved again is integral";
        EXPECT_EQ(s.events[IOS_V_BRANCH], 0);
        EXPECT_EQ(s.best, 2.0);
    }
}

// The first (last) fractional column, and the side its value is nearer to;
// a tie goes up.
TEST(IosDriver, BranchFirstAndLastTakeTheEndsAndPreferTheNearerSide) {
    struct Case {
        std::vector<double> caps; // column j is at most caps[j - 1] / 10
        int first, first_next, last, last_next;
    };
    // In the first case x = 2.5, 2.3, 2.7: the tie at 2.5 goes up and so does 2.7. In the second
    // only column 2 is fractional, so both routines choose it and 2.3 goes down. In the third
    // column 2 is integral and is passed over: 2.7 goes up and 2.1 goes down.
    const Case cases[] = {
        {{25, 23, 27}, 1, +1, 3, +1},
        {{30, 23, 20}, 2, -1, 2, -1},
        {{27, 10, 21}, 1, +1, 3, -1},
    };
    for (const Case &c : cases) {
        Mip mip;
        mip.dir = IOS_MAX;
        for (size_t j = 1; j <= c.caps.size(); j++) {
            mip.add_col({IET_DB, 0.0, 5.0}, 1.0, true);
            // Every column has a row of its own and a positive cost, so the relaxation puts each
            // one exactly at its limit.
            mip.add_row({IET_UP, 0.0, c.caps[j - 1]}, {{static_cast<int>(j), 10.0}});
        }
        int got[4] = {};
        Search s;
        s.mip = &mip;
        s.action = [&](IOS *ios, Search &) {
            // Column numbers start at 1, so a zero in got[0] means nothing has been recorded yet.
            // Only the first branching, at the root, is compared with the table.
            if (ios->event != IOS_V_BRANCH || got[0] != 0) return;
            got[0] = ios_branch_first(ios, &got[1]);
            got[2] = ios_branch_last(ios, &got[3]);
            // The direction is an optional output.
            EXPECT_EQ(ios_branch_first(ios, nullptr), got[0]);
            // The node keeps the integer infeasibility of its solution.
            int frac = 0;
            double sum = 0.0;
            for (int j = 1; j <= 3; j++) {
                double x;
                ios_get_col_soln(ios, j, &x, nullptr);
                // A fractional column adds its distance to the nearer integer: for 2.5, 2.3 and
                // 2.7 the sum is 0.5 + 0.3 + 0.3 = 1.1 over 3 columns.
                if (ios_is_col_frac(ios, j))
                    frac++, sum += std::fmin(x - std::floor(x), std::ceil(x) - x);
            }
            // The suite keeps its own data for a node behind the user link of the tree node. The
            // stored figures must equal those held for the current problem.
            auto *npd = static_cast<IOSNPD *>(iet_get_node_link(ios->tree, ios_get_curr_node(ios)));
            EXPECT_EQ(npd->ii_cnt, frac);
            EXPECT_EQ(ios->ii_cnt, frac);
            EXPECT_NEAR(npd->ii_sum, sum, 1e-12);
        };
        EXPECT_EQ(run(s), 0);
        EXPECT_EQ(got[0], c.first);
        EXPECT_EQ(got[1], c.first_next);
        EXPECT_EQ(got[2], c.last);
        EXPECT_EQ(got[3], c.last_next);
    }
}

// minimize -x, x <= 2.5 by its row: moving x up cannot be paid for by any
// non-basic variable, moving it down costs 0.5.
TEST(IosDriver, DriebeekTomlinPenaltiesBoundBothBranches) {
    Mip mip;
    mip.add_col({IET_DB, 0.0, 3.0}, -1.0, true);
    mip.add_row({IET_UP, 0.0, 2.5}, {{1, 1.0}});
    int chosen = 0, next = 0;
    Search s;
    s.mip = &mip;
    s.msg_lev = 3;
    s.action = [&](IOS *ios, Search &) {
        // Only the first choice is recorded, so later nodes cannot overwrite it.
        if (ios->event == IOS_V_BRANCH && chosen == 0) chosen = ios_branch_drtom(ios, &next);
    };
    Capture out;
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(next, -1);
    EXPECT_TRUE(out.has("ios_branch_drtom: column 1 chosen to branch on"));
    // The relaxation is at -2.5 and the penalty of 0.5 gives -2, which is also the true optimum
    // with x = 2.
    EXPECT_TRUE(out.has("ios_branch_drtom: down-branch bound is -2.000000000e+00"));
    EXPECT_TRUE(out.has("ios_branch_drtom: up-branch   is infeasible"));
    EXPECT_EQ(s.best, -2.0);
}

// Cuts added in one node and deleted in a descendant, and a cut added and
// deleted in the same node: one deletion event for each row and column,
// answering with its mark and link; the cut that goes while the generation
// event runs is told of at once.
TEST(IosDriver, EveryRowAndColumnHasOneDeletionEvent) {
    Mip mip;
    mip.dir = IOS_MAX;
    // With these values and weights the relaxation takes the first two items whole (weight 7) and
    // 0.5 / 2.5 = 0.2 of the third, so the root has to branch. The first two alone are worth 9.
    const double v[] = {5, 4, 3, 2}, w[] = {4, 3, 2.5, 2};
    std::vector<std::pair<int, double>> row;
    for (int j = 1; j <= 4; j++)
        row.emplace_back(mip.add_col({IET_DB, 0, 1}, v[j - 1], true), w[j - 1]);
    mip.add_row({IET_UP, 0.0, 7.5}, row);
    struct Seen {
        int mark, link, curr;
        bool operator==(const Seen &) const = default;
    };
    std::vector<Seen> rows_gone, cols_gone;
    bool root_cut = false, child_cuts = false;
    Search s;
    s.mip = &mip;
    s.action = [&](IOS *ios, Search &) {
        // The four column indices for the cut, again with padding in element 0.
        int ind[] = {0, 1, 2, 3, 4};
        double one[] = {0, 1, 1, 1, 1};
        switch (ios->event) {
        case IOS_V_INIT:
            ios->gen_cuts = 1;
            break;
        case IOS_V_GENCUT:
            if (!root_cut) {
                root_cut = true;
                // Marks and links are given while the root is current, so the objects can be
                // recognized when they are deleted. Every link is different.
                ios_set_row_attr(ios, 1, 1, 50);
                for (int j = 1; j <= 4; j++) ios_set_col_attr(ios, j, j, 300 + j);
                int r = ios_add_rows(ios, 1);
                // The sum of four columns that are at most 1 cannot exceed 4, so this cut removes
                // no point and the search still goes below the root.
                ios_set_row_bnds(ios, r, IET_UP, 0.0, 4.0);
                ios_set_mat_row(ios, r, 4, ind, one);
                ios_set_row_attr(ios, r, 7, 100);
            } else if (!child_cuts && ios_get_node_lev(ios, ios_get_curr_node(ios)) >= 1) {
                child_cuts = true;
                int num[] = {0, 0};
                // The root's cut is looked up by its link rather than by an assumed row number.
                for (int i = 1; i <= ios_get_num_rows(ios); i++)
                    if (ios_get_row_link(ios, i) == 100) num[1] = i;
                ASSERT_NE(num[1], 0);
                // This only removes the row from the child. The root still has it, so no deletion
                // event may come yet.
                ios_del_rows(ios, 1, num);
                EXPECT_TRUE(rows_gone.empty()) << "the root's cut stays in the root";
                // This row exists in no other node, so its deletion raises the event at once,
                // nested inside the generation event. That is why the count is already 1 two lines
                // after the call.
                num[1] = ios_add_rows(ios, 1);
                ios_set_row_attr(ios, num[1], 8, 200);
                ios_del_rows(ios, 1, num);
                EXPECT_EQ(ios->event, IOS_V_GENCUT) << "the event being served is restored";
                EXPECT_EQ(rows_gone.size(), 1u);
            }
            break;
        case IOS_V_DELROW:
            // During a deletion event number 0 stands for the object being deleted, since it no
            // longer has a number in a current subproblem.
            rows_gone.push_back(
                {ios_get_row_mark(ios, 0), ios_get_row_link(ios, 0), ios_get_curr_node(ios)});
            break;
        case IOS_V_DELCOL:
            cols_gone.push_back(
                {ios_get_col_mark(ios, 0), ios_get_col_link(ios, 0), ios_get_curr_node(ios)});
            break;
        default:
            break;
        }
    };
    // Taken before the run and compared after it, so whatever the search allocates must have been
    // released by then.
    ovx_test::MemSnapshot snap;
    EXPECT_EQ(run(s), 0);
    EXPECT_TRUE(snap.unchanged());
    ASSERT_TRUE(child_cuts) << "the search went below the root";
    // Three rows existed in all: the original one, the root's cut and the child's short-lived row.
    ASSERT_EQ(rows_gone.size(), 3u);
    EXPECT_EQ(rows_gone[0].mark, 8);
    EXPECT_EQ(rows_gone[0].link, 200);
    EXPECT_NE(rows_gone[0].curr, 0) << "told while its node is current";
    EXPECT_EQ(rows_gone[1], (Seen{1, 50, 0})) << "the root's rows go with the root, in order";
    EXPECT_EQ(rows_gone[2], (Seen{7, 100, 0}));
    EXPECT_EQ(cols_gone, (std::vector<Seen>{{1, 301, 0}, {2, 302, 0}, {3, 303, 0}, {4, 304, 0}}));
    // Each node, whether solved, branched or cut off, is reported once when it goes.
    EXPECT_EQ(s.events[IOS_V_DELNODE], s.nodes);
    EXPECT_EQ(s.best, 9.0);
}

} // namespace
