// lpx_interior and ipm_main: the transformation of every row and column type,
// the recovery, maximization, the outcomes and their messages.

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basis/basis_test_util.h"
#include "common/test_support.h"
#include "ovix.h"

namespace {

using basis_test::MessageLog;
using prob_test::Prob;

// min z = 0.5 x1 - 3 x2 + 1.5 x3 - 2.5 x4 + x5 + 10
//   r1 (lower):  x1 + x2 + x5           >= 5
//   r2 (upper):  x1 - x3 + x4           <= -1
//   r3 (double): 2 x2 + x4              in [0, 5]
//   r4 (fixed):  x1 + x3 + x4 - x5      = 3
//   r5 (free):   x1 + x2 + x3 + x4 + x5
//   x1 free, x2 >= 1, x3 <= 4, x4 in [0, 3], x5 = 2
// The unique optimum x = (1, 2, 3, 1, 2), z = 8.5, is non-degenerate: r1 at
// its lower bound with dual 1, r2 and r3 at their upper bounds with duals -1
// and -2, r4 with dual 0.5; every column strictly inside its bounds except
// the fixed x5, whose reduced cost is 0.5.
void build_every_type(LPX *lp) {
    lpx_add_rows(lp, 5);
    lpx_add_cols(lp, 5);
    lpx_set_row_bnds(lp, 1, LPX_LO, 5.0, 0.0);
    lpx_set_row_bnds(lp, 2, LPX_UP, 0.0, -1.0);
    lpx_set_row_bnds(lp, 3, LPX_DB, 0.0, 5.0);
    lpx_set_row_bnds(lp, 4, LPX_FX, 3.0, 3.0);
    lpx_set_row_bnds(lp, 5, LPX_FR, 0.0, 0.0);
    lpx_set_col_bnds(lp, 1, LPX_FR, 0.0, 0.0);
    lpx_set_col_bnds(lp, 2, LPX_LO, 1.0, 0.0);
    lpx_set_col_bnds(lp, 3, LPX_UP, 0.0, 4.0);
    lpx_set_col_bnds(lp, 4, LPX_DB, 0.0, 3.0);
    lpx_set_col_bnds(lp, 5, LPX_FX, 2.0, 2.0);
    const double c[] = {10.0, 0.5, -3.0, 1.5, -2.5, 1.0};
    for (int j = 0; j <= 5; j++) lpx_set_obj_coef(lp, j, c[j]);
    const int ia[] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 5};
    const int ja[] = {0, 1, 2, 5, 1, 3, 4, 2, 4, 1, 3, 4, 5, 1, 2, 3, 4, 5};
    const double ar[] = {0, 1, 1, 1, 1, -1, 1, 2, 1, 1, 1, 1, -1, 1, 1, 1, 1, 1};
    lpx_load_matrix(lp, 17, ia, ja, ar);
}

struct Solution {
    double obj;
    std::vector<double> row_prim, row_dual, col_prim, col_dual;
};

Solution interior_solution(LPX *lp) {
    Solution s{lpx_ipt_obj_val(lp), {0.0}, {0.0}, {0.0}, {0.0}};
    for (int i = 1; i <= lpx_get_num_rows(lp); i++) {
        s.row_prim.push_back(lpx_ipt_row_prim(lp, i));
        s.row_dual.push_back(lpx_ipt_row_dual(lp, i));
    }
    for (int j = 1; j <= lpx_get_num_cols(lp); j++) {
        s.col_prim.push_back(lpx_ipt_col_prim(lp, j));
        s.col_dual.push_back(lpx_ipt_col_dual(lp, j));
    }
    return s;
}

void expect_near(const std::vector<double> &got, const std::vector<double> &want, double tol,
                 const char *what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 1; k < got.size(); k++)
        EXPECT_NEAR(got[k], want[k], tol * (1.0 + std::fabs(want[k]))) << what << " " << k;
}

int quiet_interior(LPX *lp) {
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    return lpx_interior(lp);
}

TEST(LpxInterior, EveryRowAndColumnTypeIsTransformedAndRecovered) {
    const Solution want{
        8.5, {0, 5, -1, 5, 3, 9}, {0, 1, -1, -2, 0.5, 0}, {0, 1, 2, 3, 1, 2}, {0, 0, 0, 0, 0, 0.5}};
    // Unscaled, with the factors of the scaling routine, and with factors
    // far from 1: the unscaled solution is the same.
    for (int scaling = 0; scaling < 3; scaling++) {
        SCOPED_TRACE(scaling);
        Prob lp;
        build_every_type(lp);
        if (scaling == 1) lpx_scale_prob(lp);
        if (scaling == 2) {
            for (int i = 1; i <= 5; i++) lpx_set_rii(lp, i, std::pow(4.0, i - 3));
            for (int j = 1; j <= 5; j++) lpx_set_sjj(lp, j, std::pow(0.125, j - 2));
        }
        MessageLog log;
        EXPECT_EQ(lpx_interior(lp), LPX_E_OK);
        EXPECT_TRUE(log.has("lpx_interior: original LP problem has 5 rows and 5 columns"));
        EXPECT_TRUE(log.has("lpx_interior: transformed LP problem has 6 rows and 10 columns"));
        // 17 less 5 in the free row and 2 of the fixed column, the free column
        // twice (+3), the slacks of rows (+5) and the bound row of x4 (+2).
        EXPECT_TRUE(log.has("lpx_interior: A has 20 non-zeros"));
        EXPECT_EQ(lpx_ipt_status(lp), LPX_T_OPT);
        Solution got = interior_solution(lp);
        EXPECT_NEAR(got.obj, want.obj, 1e-7);
        expect_near(got.row_prim, want.row_prim, 1e-7, "row value");
        expect_near(got.row_dual, want.row_dual, 1e-7, "row dual");
        expect_near(got.col_prim, want.col_prim, 1e-7, "column value");
        expect_near(got.col_dual, want.col_dual, 1e-7, "column dual");
        EXPECT_FALSE(lpx_is_b_avail(lp));
    }
}

TEST(LpxInterior, MaximizationGivesTheSameXWithDualsOfTheOppositeSign) {
    Prob min_lp, max_lp;
    build_every_type(min_lp);
    build_every_type(max_lp);
    lpx_set_obj_dir(max_lp, LPX_MAX);
    for (int j = 0; j <= 5; j++) lpx_set_obj_coef(max_lp, j, -lpx_get_obj_coef(min_lp, j));
    ASSERT_EQ(quiet_interior(min_lp), LPX_E_OK);
    ASSERT_EQ(quiet_interior(max_lp), LPX_E_OK);
    Solution a = interior_solution(min_lp), b = interior_solution(max_lp);
    EXPECT_NEAR(b.obj, -a.obj, 1e-7);
    expect_near(b.col_prim, a.col_prim, 1e-7, "column value");
    expect_near(b.row_prim, a.row_prim, 1e-7, "row value");
    for (auto *v : {&a.row_dual, &a.col_dual})
        for (double &d : *v) d = -d;
    expect_near(b.row_dual, a.row_dual, 1e-7, "row dual");
    expect_near(b.col_dual, a.col_dual, 1e-7, "column dual");
    // The simplex method agrees on the maximization.
    lpx_set_int_parm(max_lp, LPX_K_MSGLEV, 0);
    ASSERT_EQ(lpx_simplex(max_lp), LPX_E_OK);
    for (int i = 1; i <= 5; i++)
        EXPECT_NEAR(lpx_get_row_dual(max_lp, i), lpx_ipt_row_dual(max_lp, i), 1e-7) << i;
}

TEST(LpxInterior, ColumnWithMoreElementsThanTheProblemHasColumns) {
    // min x subject to x >= 1, 2, 3, 4 (rows), x >= 0: x = 4, only the last
    // row binding, with dual 1.
    Prob lp(4, 1);
    lpx_set_col_bnds(lp, 1, LPX_LO, 0.0, 0.0);
    lpx_set_obj_coef(lp, 1, 1.0);
    const int ia[] = {0, 1, 2, 3, 4}, ja[] = {0, 1, 1, 1, 1};
    const double ar[] = {0, 1, 1, 1, 1};
    lpx_load_matrix(lp, 4, ia, ja, ar);
    for (int i = 1; i <= 4; i++) lpx_set_row_bnds(lp, i, LPX_LO, i, 0.0);
    ASSERT_EQ(quiet_interior(lp), LPX_E_OK);
    Solution got = interior_solution(lp);
    expect_near(got.col_prim, {0, 4}, 1e-7, "column value");
    expect_near(got.col_dual, {0, 0}, 1e-7, "column dual");
    expect_near(got.row_prim, {0, 4, 4, 4, 4}, 1e-7, "row value");
    expect_near(got.row_dual, {0, 0, 0, 0, 1}, 1e-7, "row dual");
}

// The display lines of a solve.
std::vector<std::string> display_lines(const MessageLog &log) {
    static const std::regex line(R"( *\d+: obj = .*)");
    std::vector<std::string> out;
    for (const std::string &l : log.lines())
        if (std::regex_match(l, line)) out.push_back(l);
    return out;
}

TEST(LpxInterior, FixedRowsAndNonNegativeColumnsArePassedUnchanged) {
    // x1 + 2 x2 + x3 = 4, 3 x1 + x2 + 2 x4 = 5; min x1 + x2 + 3 x3 + x4.
    Prob lp(2, 4);
    lpx_set_row_bnds(lp, 1, LPX_FX, 4.0, 4.0);
    lpx_set_row_bnds(lp, 2, LPX_FX, 5.0, 5.0);
    const double c[] = {0.0, 1.0, 1.0, 3.0, 1.0};
    for (int j = 1; j <= 4; j++) {
        lpx_set_col_bnds(lp, j, LPX_LO, 0.0, 0.0);
        lpx_set_obj_coef(lp, j, c[j]);
    }
    const int ia[] = {0, 1, 1, 1, 2, 2, 2}, ja[] = {0, 1, 2, 3, 1, 2, 4};
    const double ar[] = {0, 1, 2, 1, 3, 1, 2};
    lpx_load_matrix(lp, 6, ia, ja, ar);
    MessageLog by_object;
    ASSERT_EQ(lpx_interior(lp), LPX_E_OK);
    EXPECT_TRUE(by_object.has("lpx_interior: transformed LP problem has 2 rows and 4 columns"));
    // ipm_main given the data as they stand goes through the same iterates.
    std::vector<int> A_ptr{0, 1, 4, 7}, A_ind{0, 1, 2, 3, 1, 2, 4};
    std::vector<double> A_val{0, 1, 2, 1, 3, 1, 2}, b{0, 4, 5};
    std::vector<double> x(5), y(3), z(5);
    std::vector<std::string> direct;
    {
        MessageLog log;
        ASSERT_EQ(ipm_main(2, 4, A_ptr.data(), A_ind.data(), A_val.data(), b.data(), c, x.data(),
                           y.data(), z.data()),
                  0);
        direct = display_lines(log);
    }
    EXPECT_EQ(display_lines(by_object), direct);
    for (int j = 1; j <= 4; j++) {
        EXPECT_EQ(lpx_ipt_col_prim(lp, j), x[j]);
        // The reduced cost c - A'y, which z matches up to the dual residual.
        EXPECT_NEAR(lpx_ipt_col_dual(lp, j), z[j], 1e-8);
    }
    for (int i = 1; i <= 2; i++) EXPECT_EQ(lpx_ipt_row_dual(lp, i), y[i]);
}

TEST(LpxInterior, DisplayAndMessagesOfAnOptimalSolve) {
    Prob lp;
    build_every_type(lp);
    MessageLog log;
    ASSERT_EQ(lpx_interior(lp), LPX_E_OK);
    const std::vector<std::string> &lines = log.lines();
    const std::vector<std::string> head = {
        "lpx_interior: original LP problem has 5 rows and 5 columns",
        "lpx_interior: transformed LP problem has 6 rows and 10 columns",
        "lpx_interior: A has 20 non-zeros",
        "lpx_interior: S has 16 non-zeros (upper triangle)",
        "lpx_interior: minimal degree ordering...",
        "lpx_interior: computing Cholesky factorization...",
    };
    ASSERT_GT(lines.size(), head.size() + 4);
    for (size_t k = 0; k < head.size(); k++) EXPECT_EQ(lines[k], head[k]);
    EXPECT_TRUE(std::regex_match(lines[6], std::regex(R"(lpx_interior: U has \d+ non-zeros)")));
    EXPECT_EQ(lines[7], "lpx_interior: guessing initial point...");
    EXPECT_EQ(lines[8], "Optimization begins...");
    // One line per iteration from 0, then the outcome.
    static const std::regex iteration(
        R"(( {0,2}\d+): obj = ( *-?\d\.\d{9}e[+-]\d\d); rpi = ( *\d\.\de[+-]\d\d); rdi = ( *\d\.\de[+-]\d\d); gap = ( *\d\.\de[+-]\d\d))");
    size_t k = 9;
    int iter = 0;
    std::smatch m;
    for (; k < lines.size() && std::regex_match(lines[k], m, iteration); k++, iter++) {
        char num[8];
        std::snprintf(num, sizeof num, "%3d", iter);
        EXPECT_EQ(m[1].str(), num);
        EXPECT_EQ(m[2].length(), 17);
        for (int g = 3; g <= 5; g++) EXPECT_EQ(m[g].length(), 8);
    }
    EXPECT_GE(iter, 2);
    EXPECT_LE(iter, 101);
    ASSERT_EQ(k + 1, lines.size());
    EXPECT_EQ(lines[k], "OPTIMAL SOLUTION FOUND");
    // The last line shows the optimum reached.
    std::regex_match(lines[k - 1], m, iteration);
    EXPECT_NEAR(std::stod(m[2].str()), 8.5, 1e-7);
    for (int g = 3; g <= 5; g++) EXPECT_LT(std::stod(m[g].str()), 1e-8);
}

TEST(LpxInterior, MessageLevels) {
    // 2: the display only; 1 and 0: nothing for a solve that goes well; the
    // error of an empty object from 1 up.
    for (int lev = 0; lev <= 2; lev++) {
        SCOPED_TRACE(lev);
        Prob lp, empty;
        build_every_type(lp);
        lpx_set_int_parm(lp, LPX_K_MSGLEV, lev);
        lpx_set_int_parm(empty, LPX_K_MSGLEV, lev);
        MessageLog log;
        ASSERT_EQ(lpx_interior(lp), LPX_E_OK);
        EXPECT_EQ(display_lines(log).size(), log.lines().size());
        EXPECT_EQ(log.lines().empty(), lev < 2);
        EXPECT_EQ(lpx_interior(empty), LPX_E_FAULT);
        EXPECT_EQ(log.has("lpx_interior: problem has no rows and/or columns"), lev >= 1);
    }
}

TEST(LpxInterior, OptimumAtTheStartingPointEndsAfterOneDisplayLine) {
    // min 1e12 x1 - 1e12 x2, x1 - x2 = 0, x >= 0: the shifted least-squares
    // point is feasible, and its dual residual and gap are far below 1e-8.
    Prob lp(1, 2);
    lpx_set_row_bnds(lp, 1, LPX_FX, 0.0, 0.0);
    for (int j = 1; j <= 2; j++) lpx_set_col_bnds(lp, j, LPX_LO, 0.0, 0.0);
    lpx_set_obj_coef(lp, 1, 1e12);
    lpx_set_obj_coef(lp, 2, -1e12);
    const int ia[] = {0, 1, 1}, ja[] = {0, 1, 2};
    const double ar[] = {0, 1.0, -1.0};
    lpx_load_matrix(lp, 2, ia, ja, ar);
    MessageLog log;
    EXPECT_EQ(lpx_interior(lp), LPX_E_OK);
    std::vector<std::string> display = display_lines(log);
    ASSERT_EQ(display.size(), 1u);
    EXPECT_EQ(display[0].substr(0, 4), "  0:");
    EXPECT_EQ(log.lines().back(), "OPTIMAL SOLUTION FOUND");
    EXPECT_EQ(lpx_ipt_status(lp), LPX_T_OPT);
    EXPECT_EQ(lpx_ipt_col_prim(lp, 1), lpx_ipt_col_prim(lp, 2));
}

TEST(LpxInterior, DenseColumnsAreReportedFrom200Rows) {
    // Rows x_i + y + w = 2 (y in the first `dense_y` rows, w in the last
    // `dense_w`), x, y, w >= 0: a column is dense with more than 0.3 M
    // elements.
    struct Case {
        int rows, dense_y, dense_w;
        const char *warning;
    };
    const Case cases[] = {
        {200, 61, 60, "lpx_interior: WARNING: PROBLEM HAS ONE DENSE COLUMN"},
        {200, 61, 61, "lpx_interior: WARNING: PROBLEM HAS 2 DENSE COLUMNS"},
        {200, 60, 60, nullptr},
        {199, 199, 199, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rows << " rows, " << c.dense_y << " and " << c.dense_w);
        Prob lp(c.rows, c.rows + 2);
        std::vector<int> ia{0}, ja{0};
        std::vector<double> ar{0.0};
        auto add = [&](int i, int j) {
            ia.push_back(i);
            ja.push_back(j);
            ar.push_back(1.0);
        };
        for (int i = 1; i <= c.rows; i++) {
            lpx_set_row_bnds(lp, i, LPX_FX, 2.0, 2.0);
            add(i, i);
            if (i <= c.dense_y) add(i, c.rows + 1);
            if (i > c.rows - c.dense_w) add(i, c.rows + 2);
        }
        for (int j = 1; j <= c.rows + 2; j++) {
            lpx_set_col_bnds(lp, j, LPX_LO, 0.0, 0.0);
            lpx_set_obj_coef(lp, j, j <= c.rows ? 1.0 : 1.5);
        }
        lpx_load_matrix(lp, static_cast<int>(ia.size()) - 1, ia.data(), ja.data(), ar.data());
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 2);
        MessageLog log;
        EXPECT_EQ(lpx_interior(lp), LPX_E_OK);
        if (c.warning == nullptr) {
            EXPECT_EQ(display_lines(log).size(), log.lines().size());
        } else {
            EXPECT_EQ(log.lines()[0], c.warning);
            EXPECT_EQ(display_lines(log).size() + 1, log.lines().size());
        }
    }
}

// x1 + x2 <= 1 and x1 + x2 >= 3 with x >= 0.
void build_infeasible(LPX *lp) {
    lpx_add_rows(lp, 2);
    lpx_add_cols(lp, 2);
    lpx_set_row_bnds(lp, 1, LPX_UP, 0.0, 1.0);
    lpx_set_row_bnds(lp, 2, LPX_LO, 3.0, 0.0);
    for (int j = 1; j <= 2; j++) {
        lpx_set_col_bnds(lp, j, LPX_LO, 0.0, 0.0);
        lpx_set_obj_coef(lp, j, 1.0);
    }
    const int ia[] = {0, 1, 1, 2, 2}, ja[] = {0, 1, 2, 1, 2};
    const double ar[] = {0, 1, 1, 1, 1};
    lpx_load_matrix(lp, 4, ia, ja, ar);
}

TEST(LpxInterior, InfeasibleProblemStoresTheBestPointAsUndefined) {
    Prob lp;
    build_infeasible(lp);
    MessageLog log;
    int ret = lpx_interior(lp);
    EXPECT_TRUE(ret == LPX_E_NOFEAS || ret == LPX_E_NOCONV) << ret;
    EXPECT_EQ(lpx_ipt_status(lp), LPX_T_UNDEF);
    ASSERT_GE(log.lines().size(), 2u);
    const std::string &outcome = log.lines()[log.lines().size() - 2];
    EXPECT_EQ(outcome, ret == LPX_E_NOFEAS ? "PROBLEM HAS NO FEASIBLE PRIMAL OR DUAL SOLUTION"
                                           : "NO CONVERGENCE; SEARCH TERMINATED");
    // The best point named is the one stored: its objective is the one shown
    // on its display line.
    std::smatch m;
    const std::string &best = log.lines().back();
    ASSERT_TRUE(std::regex_match(
        best, m, std::regex(R"(The best point (.{17}) was reached on iteration (\d+))")));
    int iter = std::stoi(m[2].str());
    std::vector<std::string> display = display_lines(log);
    ASSERT_LT(static_cast<size_t>(iter), display.size());
    EXPECT_EQ(display[iter].substr(11, 17), m[1].str());
    char stored[32];
    std::snprintf(stored, sizeof stored, "%17.9e", lpx_ipt_obj_val(lp));
    EXPECT_EQ(stored, m[1].str());
    // The stored row values belong to the stored column values.
    double x = lpx_ipt_col_prim(lp, 1) + lpx_ipt_col_prim(lp, 2);
    EXPECT_NEAR(lpx_ipt_row_prim(lp, 1), x, 1e-12 * (1.0 + x));
}

TEST(LpxInterior, EmptyProblemOrStandardFormStoresNothing) {
    struct Case {
        int rows, cols, row_type, col_type;
        const char *message;
    };
    const Case cases[] = {
        {0, 0, 0, 0, "lpx_interior: problem has no rows and/or columns"},
        {3, 0, LPX_FX, 0, "lpx_interior: problem has no rows and/or columns"},
        {0, 2, 0, LPX_LO, "lpx_interior: problem has no rows and/or columns"},
        // Free rows and no double-bounded column: no rows in standard form.
        {2, 2, LPX_FR, LPX_UP, "lpx_interior: transformed LP problem has no rows and/or columns"},
        // Fixed rows and fixed columns: no columns.
        {2, 2, LPX_FX, LPX_FX, "lpx_interior: transformed LP problem has no rows and/or columns"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        ovx_test::MemSnapshot before;
        {
            Prob lp(c.rows, c.cols);
            for (int i = 1; i <= c.rows; i++) lpx_set_row_bnds(lp, i, c.row_type, 1.0, 1.0);
            for (int j = 1; j <= c.cols; j++) lpx_set_col_bnds(lp, j, c.col_type, 2.0, 2.0);
            std::vector<double> rows(c.rows + 1, 7.0), cols(c.cols + 1, 8.0);
            lpx_put_ipt_soln(lp, LPX_T_OPT, rows.data(), rows.data(), cols.data(), cols.data());
            MessageLog log;
            EXPECT_EQ(lpx_interior(lp), LPX_E_FAULT);
            EXPECT_EQ(log.lines().back(), c.message);
            EXPECT_EQ(lpx_ipt_status(lp), LPX_T_OPT);
            for (int i = 1; i <= c.rows; i++) EXPECT_EQ(lpx_ipt_row_prim(lp, i), 7.0);
            for (int j = 1; j <= c.cols; j++) EXPECT_EQ(lpx_ipt_col_dual(lp, j), 8.0);
        }
        EXPECT_TRUE(before.unchanged());
    }
}

TEST(LpxInterior, MemoryComesBackAfterEveryOutcome) {
    ovx_test::MemSnapshot before;
    {
        Prob optimal, infeasible;
        build_every_type(optimal);
        build_infeasible(infeasible);
        EXPECT_EQ(quiet_interior(optimal), LPX_E_OK);
        int ret = quiet_interior(infeasible);
        EXPECT_TRUE(ret == LPX_E_NOFEAS || ret == LPX_E_NOCONV);
    }
    EXPECT_TRUE(before.unchanged());
}

TEST(IpmMainDeathTest, EmptyStandardFormIsAnAssertion) {
    std::vector<int> ptr{0, 1, 1}, ind{0};
    std::vector<double> val{0.0}, b{0, 1}, c{0, 1}, x(2), y(2), z(2);
    EXPECT_FAULT_RE(ipm_main(0, 1, ptr.data(), ind.data(), val.data(), b.data(), c.data(), x.data(),
                             y.data(), z.data()),
                    "^Assertion failed: m > 0; file src/ipm/ipm_main\\.cpp; line [0-9]+");
    EXPECT_FAULT_RE(ipm_main(1, 0, ptr.data(), ind.data(), val.data(), b.data(), c.data(), x.data(),
                             y.data(), z.data()),
                    "^Assertion failed: n > 0; file src/ipm/ipm_main\\.cpp; line [0-9]+");
}

} // namespace
