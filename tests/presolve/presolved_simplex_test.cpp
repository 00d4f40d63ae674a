// lpx_simplex with the presolver on: messages, result codes, the parameters
// handed to the reduced solve and back, what is stored in the object, and the
// library's memory after every path.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/lpx_io.h"
#include "ovix/lpx_print.h"
#include "presolve/presolve_util.h"

namespace {

using lp_test::Capture;
using presolve_test::Problem;
using Lines = std::vector<std::string>;

// lpx_simplex gives back every block it took.
void expect_solve_returns(LPX *lp, int ret) {
    ovx_test::MemSnapshot snap;
    EXPECT_EQ(lpx_simplex(lp), ret);
    EXPECT_TRUE(snap.unchanged()) << "memory left allocated";
}

LPX *presolving(LPX *lp, int msg_lev = 3) {
    lpx_set_int_parm(lp, LPX_K_PRESOL, 1);
    lpx_set_int_parm(lp, LPX_K_MSGLEV, msg_lev);
    return lp;
}

// min 0.5 + x1 + x2 + 3 x3 + 2 x4 with x1 >= 1, x2 >= 1 as singleton rows,
// x3 + 2 x4 = 5, x3 fixed at 1 and x4 in [0, 10]: nothing is left for the
// simplex method.  Optimum 9.5 at x = (1, 1, 1, 2).
Problem solved_by_presolver(int dir = LPX_MIN) {
    Problem pb;
    pb.dir = dir;
    pb.rows = {{LPX_LO, 1, 0}, {LPX_LO, 1, 0}, {LPX_FX, 5, 5}};
    pb.cols = {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}, {LPX_FX, 1, 1}, {LPX_DB, 0, 10}};
    pb.elems = {{1, 1, 1.0}, {2, 2, 1.0}, {3, 3, 1.0}, {3, 4, 2.0}};
    pb.cost = {0.5, 1.0, 1.0, 3.0, 2.0};
    if (dir == LPX_MAX)
        for (double &c : pb.cost) c = -c;
    return pb;
}

// Presolving leaves these as they are.
LPX *core() {
    return Problem().make();
}

// x1 + x2 >= 5, x1 + 2 x2 <= 1, x >= 0: infeasible, found only by the
// simplex method.
LPX *infeasible_core() {
    return lp_test::make_lp(LPX_MIN, {{LPX_LO, 5, 0}, {LPX_UP, 0, 1}},
                            {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                            {{1, 1, 1.0}, {1, 2, 1.0}, {2, 1, 1.0}, {2, 2, 2.0}}, {0, 1, 1});
}

// max x1 + x2 with x1 - x2 <= 1, -x1 + x2 <= 1, x >= 0: unbounded along
// x1 = x2, found only by the simplex method.
LPX *unbounded_core() {
    return lp_test::make_lp(LPX_MAX, {{LPX_UP, 0, 1}, {LPX_UP, 0, 1}},
                            {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                            {{1, 1, 1.0}, {1, 2, -1.0}, {2, 1, -1.0}, {2, 2, 1.0}}, {0, 1, 1});
}

TEST(PresolvedSimplex, PresolverAloneSolvesTheProblem) {
    for (int dir : {LPX_MIN, LPX_MAX}) {
        SCOPED_TRACE(dir);
        LPX *lp = presolving(solved_by_presolver(dir).make());
        Capture cap;
        expect_solve_returns(lp, LPX_E_OK);
        std::string obj = dir == LPX_MIN ? "9.5" : "-9.5";
        EXPECT_EQ(cap.lines,
                  (Lines{"lpx_simplex: original LP has 3 rows, 4 columns, 4 non-zeros",
                         "Objective value = " + obj, "OPTIMAL SOLUTION FOUND BY LP PRESOLVER"}));
        EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
        EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ITCNT), 0);
        // Quiet below message level 3.
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 2);
        cap.lines.clear();
        EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
        EXPECT_TRUE(cap.lines.empty());
        lpx_delete_prob(lp);
        // Statuses, values and the signs of the duals as a direct solve has them.
        presolve_test::expect_same_as_direct(solved_by_presolver(dir));
    }
    // max -x1 with x1 >= 0 as a singleton row: an objective of zero, which
    // turned back from the minimized one prints without a sign.
    LPX *lp = presolving(
        lp_test::make_lp(LPX_MAX, {{LPX_LO, 0, 0}}, {{LPX_LO, 0, 0}}, {{1, 1, 1.0}}, {0, -1}));
    Capture cap;
    EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
    ASSERT_EQ(cap.lines.size(), 3u);
    EXPECT_EQ(cap.lines[1], "Objective value = 0");
    lpx_delete_prob(lp);
}

TEST(PresolvedSimplex, ReducedSolveIsReportedWithItsSizes) {
    LPX *lp = core();
    // Row 3 and column 3 go; the core stays.
    lpx_add_rows(lp, 1);
    lpx_add_cols(lp, 1);
    lpx_set_row_bnds(lp, 3, LPX_FX, 2, 2);
    lpx_set_col_bnds(lp, 3, LPX_LO, 0, 0);
    int ind[] = {0, 3};
    double val[] = {0, 1.0};
    lpx_set_mat_row(lp, 3, 1, ind, val);
    presolving(lp);
    Capture cap;
    EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
    ASSERT_GE(cap.lines.size(), 3u);
    EXPECT_EQ(cap.lines[0], "lpx_simplex: original LP has 3 rows, 3 columns, 5 non-zeros");
    EXPECT_EQ(cap.lines[1], "lpx_simplex: presolved LP has 2 rows, 2 columns, 4 non-zeros");
    EXPECT_EQ(cap.lines.back(), "OPTIMAL SOLUTION FOUND");
    EXPECT_NEAR(lpx_get_obj_val(lp), 4.0 / 3.0, 1e-12);
    EXPECT_EQ(lpx_get_col_prim(lp, 3), 2.0);
    lpx_delete_prob(lp);
    // One of each: no plural.
    lp = presolving(
        lp_test::make_lp(LPX_MIN, {{LPX_UP, 0, 1}}, {{LPX_LO, 0, 0}}, {{1, 1, 1.0}}, {0, 1}));
    cap.lines.clear();
    EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
    ASSERT_FALSE(cap.lines.empty());
    EXPECT_EQ(cap.lines[0], "lpx_simplex: original LP has 1 row, 1 column, 1 non-zero");
    lpx_delete_prob(lp);
}

TEST(PresolvedSimplex, RefusesEmptyProblemsAndCrossedBounds) {
    struct Case {
        const char *what;
        LPX *(*make)();
        Lines lines;
    } cases[] = {
        {"no rows",
         [] {
             return lp_test::make_lp(LPX_MIN, {}, {{LPX_LO, 0, 0}}, {}, {0, 1});
         },
         {"lpx_simplex: original LP has 0 rows, 1 column, 0 non-zeros",
          "lpx_simplex: problem has no rows/columns"}},
        {"no columns",
         [] {
             return lp_test::make_lp(LPX_MIN, {{LPX_LO, 0, 0}}, {}, {}, {0});
         },
         {"lpx_simplex: original LP has 1 row, 0 columns, 0 non-zeros",
          "lpx_simplex: problem has no rows/columns"}},
        {"column with lb = ub",
         [] {
             LPX *lp = core();
             lpx_set_col_bnds(lp, 2, LPX_DB, 1.0, 1.0);
             return lp;
         },
         {"lpx_simplex: original LP has 2 rows, 2 columns, 4 non-zeros",
          "lpx_simplex: double-bounded variable 4 has invalid bounds"}},
        {"row with lb > ub",
         [] {
             LPX *lp = core();
             lpx_set_row_bnds(lp, 1, LPX_DB, 3.0, 2.0);
             return lp;
         },
         {"lpx_simplex: original LP has 2 rows, 2 columns, 4 non-zeros",
          "lpx_simplex: double-bounded variable 1 has invalid bounds"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LPX *lp = presolving(c.make());
        Capture cap;
        expect_solve_returns(lp, LPX_E_FAULT);
        EXPECT_EQ(cap.lines, c.lines);
        EXPECT_EQ(lpx_get_status(lp), LPX_UNDEF);
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
        cap.lines.clear();
        EXPECT_EQ(lpx_simplex(lp), LPX_E_FAULT);
        EXPECT_TRUE(cap.lines.empty());
        lpx_delete_prob(lp);
    }
}

// Failures keep the object's previous solution: each problem is first solved
// without the presolver, then spoiled and solved with it.
TEST(PresolvedSimplex, FailuresStoreNothingAndFreeEverything) {
    struct Case {
        const char *what;
        LPX *(*make)();
        int ret;
        std::string last;
    } cases[] = {
        // 2 x1 = 3 with x1 <= 1.4.
        {"presolver finds no primal feasible solution",
         [] {
             return lp_test::make_lp(LPX_MIN, {{LPX_FX, 3, 3}, {LPX_LO, 0, 0}},
                                     {{LPX_DB, 0, 1.4}, {LPX_LO, 0, 0}},
                                     {{1, 1, 2.0}, {2, 1, 1.0}, {2, 2, 1.0}}, {0, 1, 1});
         },
         LPX_E_NOPFS, "PROBLEM HAS NO PRIMAL FEASIBLE SOLUTION"},
        // An empty column that the objective drives to -infinity.
        {"presolver finds no dual feasible solution",
         [] {
             return lp_test::make_lp(LPX_MIN, {{LPX_LO, 1, 0}}, {{LPX_LO, 0, 0}, {LPX_FR, 0, 0}},
                                     {{1, 1, 1.0}}, {0, 1, 1});
         },
         LPX_E_NODFS, "PROBLEM HAS NO DUAL FEASIBLE SOLUTION"},
        {"reduced problem infeasible", infeasible_core, LPX_E_NOPFS,
         "lpx_simplex: cannot recover undefined or non-optimal solution"},
        {"reduced problem unbounded", unbounded_core, LPX_E_NODFS,
         "lpx_simplex: cannot recover undefined or non-optimal solution"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        LPX *lp = c.make();
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
        ASSERT_EQ(lpx_simplex(lp), LPX_E_OK);
        int status = lpx_get_status(lp);
        double x1 = lpx_get_col_prim(lp, 1);
        presolving(lp);
        Capture cap;
        expect_solve_returns(lp, c.ret);
        ASSERT_FALSE(cap.lines.empty());
        EXPECT_EQ(cap.lines.back(), c.last);
        EXPECT_EQ(lpx_get_status(lp), status);
        EXPECT_EQ(lpx_get_col_prim(lp, 1), x1);
        // Told at message level 3 only.
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 2);
        cap.lines.clear();
        EXPECT_EQ(lpx_simplex(lp), c.ret);
        for (const std::string &line : cap.lines) EXPECT_NE(line, c.last);
        lpx_delete_prob(lp);
    }
}

TEST(PresolvedSimplex, IterationLimitStopsTheReducedSolve) {
    LPX *lp = presolving(core(), 0);
    lpx_set_int_parm(lp, LPX_K_ITLIM, 1);
    lpx_set_int_parm(lp, LPX_K_ITCNT, 10);
    lpx_set_real_parm(lp, LPX_K_TMLIM, 1000.0);
    expect_solve_returns(lp, LPX_E_ITLIM);
    EXPECT_EQ(lpx_get_status(lp), LPX_UNDEF);
    // The budget and the count come back from the reduced solve.
    EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ITLIM), 0);
    EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ITCNT), 11);
    EXPECT_LE(lpx_get_real_parm(lp, LPX_K_TMLIM), 1000.0);
    EXPECT_GE(lpx_get_real_parm(lp, LPX_K_TMLIM), 998.0);
    lpx_set_int_parm(lp, LPX_K_ITLIM, -1);
    expect_solve_returns(lp, LPX_E_OK);
    EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
    EXPECT_GT(lpx_get_int_parm(lp, LPX_K_ITCNT), 11);
    lpx_delete_prob(lp);
}

TEST(PresolvedSimplex, ObjectiveLimitsOfTheCallerHaveNoEffect) {
    // Without the presolver the dual simplex stops at the upper limit.
    LPX *lp = core();
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    lpx_set_int_parm(lp, LPX_K_DUAL, 1);
    lpx_set_real_parm(lp, LPX_K_OBJUL, 0.1);
    lpx_set_real_parm(lp, LPX_K_OBJLL, 10.0);
    ASSERT_EQ(lpx_simplex(lp), LPX_E_OBJUL);
    lpx_std_basis(lp);
    presolving(lp, 2);
    Capture cap;
    EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
    EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
    EXPECT_NEAR(lpx_get_obj_val(lp), 4.0 / 3.0, 1e-12);
    // The reduced problem was solved by the dual simplex all the same.
    ASSERT_FALSE(cap.lines.empty());
    EXPECT_EQ(cap.lines[0][0], '|') << cap.lines[0];
    lpx_delete_prob(lp);
}

TEST(PresolvedSimplex, ListingsWorkOnTheRecoveredSolution) {
    LPX *lp = presolving(solved_by_presolver().make(), 0);
    ASSERT_EQ(lpx_simplex(lp), LPX_E_OK);
    std::string base = testing::TempDir() + "presolved_" + std::to_string(::getpid());
    std::string sol = base + ".sol", bnds = base + ".bnds", bas = base + ".bas";
    EXPECT_EQ(lpx_print_sol(lp, sol.c_str()), 0);
    EXPECT_EQ(lpx_print_sens_bnds(lp, bnds.c_str()), 0);
    EXPECT_EQ(lpx_write_bas(lp, bas.c_str()), 0);
    auto text = [](const std::string &path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    EXPECT_NE(text(sol).find("OPTIMAL"), std::string::npos);
    EXPECT_NE(text(sol).find("High quality"), std::string::npos);
    EXPECT_EQ(text(bnds).find("basis information not available"), std::string::npos);
    EXPECT_NE(text(bnds).find("Objective Coefficient Analysis"), std::string::npos);
    for (const std::string &f : {sol, bnds, bas}) std::remove(f.c_str());
    lpx_delete_prob(lp);
}

} // namespace
