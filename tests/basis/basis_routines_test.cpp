// Factorization of the stated basis, solves with B and B^T in unscaled
// terms, the basic solution and its classification by lpx_warm_up.

#include <cmath>
#include <vector>

#include "basis/basis_test_util.h"
#include "common/test_support.h"

namespace {

using basis_test::Prob;

// The optimal basis of the mixed problem: x1, x3, r3 and r4 basic.
void set_mixed_optimal_basis(LPX *lp) {
    // Four basic variables for four rows, the rest held at bounds that fix the solution: x2 = 0
    // and x4 = 0.5, then r2 = x1 + 0.5 = 1 gives x1 = 0.5, and r1 = x1 + x3 = 2 gives x3 = 1.5.
    // The fixed r2 and x4 take LPX_NS because their two bounds coincide.
    lpx_set_row_stat(lp, 1, LPX_NL);
    lpx_set_row_stat(lp, 2, LPX_NS);
    lpx_set_row_stat(lp, 3, LPX_BS);
    lpx_set_row_stat(lp, 4, LPX_BS);
    lpx_set_col_stat(lp, 1, LPX_BS);
    lpx_set_col_stat(lp, 2, LPX_NL);
    lpx_set_col_stat(lp, 3, LPX_BS);
    lpx_set_col_stat(lp, 4, LPX_NS);
}

// Column of variable k in (I | -A), dense over the rows.
std::vector<double> system_column(LPX *lp, int k) {
    int m = lpx_get_num_rows(lp);
    // Element 0 stays unused, so that indices match the 1-based row numbers.
    std::vector<double> col(1 + m, 0.0);
    if (k <= m) {
        col[k] = 1.0;
    } else {
        // The minus sign comes from writing r = A*x as r - A*x = 0. With m = 4, k = 5 is x1, whose
        // coefficients of 1 in r1, r2 and r4 give the column (-1, -1, 0, -1).
        for (const auto &[i, a] : prob_test::col_entries(lp, k - m)) col[i] = -a;
    }
    return col;
}

// The expected numbers are the same for every seed, since scale factors must not show in values
// read back through the interface. Both rows are active: x1 + x2 = 4 and x1 + 3 x2 = 6 give x =
// (3, 1), and the duals solve d1 + d2 = 1 and d1 + 3 d2 = 2.
TEST(Invert, HandSetOptimalBasisGivesTheKnownSolutionAtAnyScale) {
    for (unsigned seed : {0u, 1u, 2u}) {
        SCOPED_TRACE(seed);
        Prob lp;
        basis_test::build_two_by_two(lp);
        // Seed 0 stands for no scaling at all; the others give factors from 1/16 up to just under
        // 32.
        if (seed != 0) basis_test::set_odd_scale_factors(lp, seed);
        basis_test::set_two_by_two_optimal_basis(lp);
        ASSERT_EQ(lpx_invert(lp), 0);
        ASSERT_TRUE(lpx_is_b_avail(lp));
        // The header lists the basic variables in number order.
        EXPECT_EQ(lpx_get_b_info(lp, 1), 3);
        // Rows are numbered first, so with two rows x1 is variable 3 and x2 is variable 4.
        EXPECT_EQ(lpx_get_b_info(lp, 2), 4);
        EXPECT_EQ(lpx_get_col_b_ind(lp, 2), 2);
        ASSERT_EQ(lpx_warm_up(lp), LPX_E_OK);
        EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
        EXPECT_NEAR(lpx_get_col_prim(lp, 1), 3.0, 1e-12);
        EXPECT_NEAR(lpx_get_col_prim(lp, 2), 1.0, 1e-12);
        EXPECT_NEAR(lpx_get_row_prim(lp, 1), 4.0, 1e-12);
        EXPECT_NEAR(lpx_get_row_prim(lp, 2), 6.0, 1e-12);
        EXPECT_NEAR(lpx_get_row_dual(lp, 1), 0.5, 1e-12);
        EXPECT_NEAR(lpx_get_row_dual(lp, 2), 0.5, 1e-12);
        EXPECT_EQ(lpx_get_col_dual(lp, 1), 0.0);
        EXPECT_EQ(lpx_get_col_dual(lp, 2), 0.0);
        EXPECT_NEAR(lpx_get_obj_val(lp), 5.0, 1e-12);
    }
}

// Covers both directions of a wrong count for two rows: three basic variables first, then one. The
// last part restores the all-row basis and checks that the earlier failures do not prevent a later
// factorization.
TEST(Invert, WrongNumberOfBasicVariablesGivesThree) {
    Prob lp;
    basis_test::build_two_by_two(lp);
    // Rows basic by default, so one basic column makes one too many.
    lpx_set_col_stat(lp, 1, LPX_BS);
    EXPECT_EQ(lpx_invert(lp), 3);
    EXPECT_FALSE(lpx_is_b_avail(lp));
    lpx_set_col_stat(lp, 1, LPX_NL);
    lpx_set_row_stat(lp, 1, LPX_NU);
    EXPECT_EQ(lpx_invert(lp), 3);
    EXPECT_FALSE(lpx_is_b_avail(lp));
    lpx_set_row_stat(lp, 1, LPX_BS);
    EXPECT_EQ(lpx_invert(lp), 0);
    EXPECT_TRUE(lpx_is_b_avail(lp));
}

TEST(Invert, ReplacesAFactorizationOfAnotherOrderAndDropsItWithoutRows) {
    // Taken before the inner block, so that the problem and its factorization are already
    // destroyed when the memory is compared.
    ovx_test::MemSnapshot before;
    {
        Prob lp;
        basis_test::build_two_by_two(lp);
        ASSERT_EQ(lpx_invert(lp), 0);
        ASSERT_EQ(lpx_access_inv(lp)->m, 2);
        // The new row is basic by default, which keeps the basis square: three basic variables for
        // three rows.
        lpx_add_rows(lp, 1);
        ASSERT_EQ(lpx_invert(lp), 0);
        EXPECT_EQ(lpx_access_inv(lp)->m, 3);
        // Row numbers are read from element 1 on; the leading 0 is a filler.
        const int num[] = {0, 1, 2, 3};
        lpx_del_rows(lp, 3, num);
        EXPECT_EQ(lpx_invert(lp), 3);
        EXPECT_EQ(lpx_access_inv(lp), nullptr);
        EXPECT_FALSE(lpx_is_b_avail(lp));
        // The object owns nothing stale: adding rows back works from scratch.
        lpx_add_rows(lp, 2);
        EXPECT_EQ(lpx_invert(lp), 0);
        EXPECT_EQ(lpx_access_inv(lp)->m, 2);
    }
    EXPECT_TRUE(before.unchanged()) << "memory left allocated";
}

// The count of basic variables is right here, so the failure comes from the numbers: x1 and x2
// have the same column (1, 2), and the determinant is 1*2 - 1*2 = 0. This is why the codes differ
// from those of a miscounted basis.
TEST(Invert, SingularBasisMakesWarmUpReportSing) {
    Prob lp(2, 2);
    const int ia[] = {0, 1, 1, 2, 2};
    const int ja[] = {0, 1, 2, 1, 2};
    const double ar[] = {0, 1.0, 1.0, 2.0, 2.0};
    lpx_load_matrix(lp, 4, ia, ja, ar);
    for (int j = 1; j <= 2; j++) lpx_set_col_bnds(lp, j, LPX_LO, 0.0, 0.0);
    // Both rows must leave the basis to make room for the two columns; being free, they have no
    // bound to sit at and take LPX_NF.
    lpx_set_row_stat(lp, 1, LPX_NF);
    lpx_set_row_stat(lp, 2, LPX_NF);
    lpx_set_col_stat(lp, 1, LPX_BS);
    lpx_set_col_stat(lp, 2, LPX_BS);
    EXPECT_EQ(lpx_invert(lp), 1);
    EXPECT_FALSE(lpx_is_b_avail(lp));
    EXPECT_EQ(lpx_warm_up(lp), LPX_E_SING);
    EXPECT_FALSE(lpx_is_b_avail(lp));
    EXPECT_EQ(lpx_get_prim_stat(lp), LPX_P_UNDEF);
}

TEST(WarmUp, StandardBasisGivesRowValuesOfColumnsAtTheirBounds) {
    Prob lp;
    basis_test::build_mixed(lp);
    lpx_std_basis(lp);
    // No factorization exists yet, so lpx_warm_up has to build one itself.
    ASSERT_FALSE(lpx_is_b_avail(lp));
    ASSERT_EQ(lpx_warm_up(lp), LPX_E_OK);
    ASSERT_TRUE(lpx_is_b_avail(lp));
    for (int j = 1; j <= 4; j++) {
        int stat = lpx_get_col_stat(lp, j);
        double expected = stat == LPX_NU ? lpx_get_col_ub(lp, j) : lpx_get_col_lb(lp, j);
        // Compared exactly, because a non-basic column sits on its bound, while the row values
        // below are sums and need a tolerance.
        EXPECT_EQ(lpx_get_col_prim(lp, j), expected) << j;
    }
    for (int i = 1; i <= 4; i++) {
        double sum = 0.0;
        for (const auto &[j, a] : prob_test::row_entries(lp, i)) sum += a * lpx_get_col_prim(lp, j);
        EXPECT_NEAR(lpx_get_row_prim(lp, i), sum, 1e-12) << i;
    }
    // x4 = 0.5 puts r2 = 0.5 below its fixed value 1.
    EXPECT_EQ(lpx_get_prim_stat(lp), LPX_P_INFEAS);
}

TEST(WarmUp, EmptyProblemAndInvalidBasis) {
    {
        Prob lp(0, 3);
        EXPECT_EQ(lpx_warm_up(lp), LPX_E_EMPTY);
    }
    {
        Prob lp(3, 0);
        EXPECT_EQ(lpx_warm_up(lp), LPX_E_EMPTY);
        EXPECT_EQ(lpx_get_prim_stat(lp), LPX_P_UNDEF);
    }
    Prob lp;
    basis_test::build_two_by_two(lp);
    // Both rows are still basic, so this makes three basic variables for two rows.
    lpx_set_col_stat(lp, 2, LPX_BS);
    EXPECT_EQ(lpx_warm_up(lp), LPX_E_BADB);
    EXPECT_FALSE(lpx_is_b_avail(lp));
    EXPECT_EQ(lpx_get_prim_stat(lp), LPX_P_UNDEF);
    EXPECT_EQ(lpx_get_dual_stat(lp), LPX_D_UNDEF);
}

// One basic row r1 = x1 with x1 fixed at 1 (primal), or one free basic row
// and a non-basic column with cost c (dual).
struct ToleranceCase {
    double times; // violation in units of the tolerance
    // Classification expected from lpx_warm_up for this violation.
    bool feasible;
};

class WarmUpTolerance : public ::testing::TestWithParam<ToleranceCase> {};

// The row is basic by default and equals x1 = 1, so only its bound varies.
TEST_P(WarmUpTolerance, PrimalBoundViolationRelativeToBound) {
    double f = GetParam().times * 1e-7;
    // Below the lower bound L by f*(|L|+1), then above the upper bound U likewise.
    const double lower = (1.0 + f) / (1.0 - f), upper = (1.0 - f) / (1.0 + f);
    for (int type : {LPX_LO, LPX_UP}) {
        Prob lp(1, 1);
        const int ind[] = {0, 1};
        const double val[] = {0, 1.0};
        lpx_set_mat_row(lp, 1, 1, ind, val);
        lpx_set_col_bnds(lp, 1, LPX_FX, 1.0, 1.0);
        lpx_set_row_bnds(lp, 1, type, lower, upper);
        ASSERT_EQ(lpx_warm_up(lp), LPX_E_OK);
        EXPECT_EQ(lpx_get_prim_stat(lp), GetParam().feasible ? LPX_P_FEAS : LPX_P_INFEAS) << type;
    }
}

// The only basic variable is the row, which has no cost, so the reduced cost of x1 is its own
// objective coefficient and can be compared exactly. At its lower bound x1 can only go up, which
// improves z when the coefficient is negative in minimization or positive in maximization.
TEST_P(WarmUpTolerance, DualSignViolation) {
    double f = GetParam().times * 1e-7;
    for (int dir : {LPX_MIN, LPX_MAX}) {
        Prob lp(1, 1);
        const int ind[] = {0, 1};
        const double val[] = {0, 1.0};
        lpx_set_mat_row(lp, 1, 1, ind, val);
        lpx_set_col_bnds(lp, 1, LPX_LO, 0.0, 0.0);
        lpx_set_obj_dir(lp, dir);
        // A reduced cost that would let the objective improve by moving up.
        lpx_set_obj_coef(lp, 1, dir == LPX_MIN ? -f : f);
        ASSERT_EQ(lpx_warm_up(lp), LPX_E_OK);
        EXPECT_EQ(lpx_get_col_dual(lp, 1), dir == LPX_MIN ? -f : f);
        EXPECT_EQ(lpx_get_dual_stat(lp), GetParam().feasible ? LPX_D_FEAS : LPX_D_INFEAS) << dir;
    }
}

// The two cases bracket the limit, at 2.9e-7 and 3.1e-7, so rounding at exactly 3e-7 cannot decide
// the outcome.
INSTANTIATE_TEST_SUITE_P(ThreeTimesTheSimplexTolerance, WarmUpTolerance,
                         ::testing::Values(ToleranceCase{2.9, true}, ToleranceCase{3.1, false}));

TEST(FtranBtran, SolveWithTheBasisMatrixWhateverTheScaleFactors) {
    for (unsigned seed : {0u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        Prob lp;
        basis_test::build_mixed(lp);
        if (seed != 0) basis_test::set_odd_scale_factors(lp, seed);
        set_mixed_optimal_basis(lp);
        ASSERT_EQ(lpx_invert(lp), 0);
        const int m = 4;
        std::vector<std::vector<double>> B(1 + m); // B[p] = column at position p
        // Columns are taken in the order of the basis header, since the solves number basic
        // variables by position, not by variable number.
        for (int p = 1; p <= m; p++) B[p] = system_column(lp, lpx_get_b_info(lp, p));
        std::vector<std::vector<double>> inv_cols(1 + m), inv_rows(1 + m);
        for (int j = 1; j <= m; j++) {
            std::vector<double> x(1 + m, 0.0);
            x[j] = 1.0;
            // The vector is overwritten in place: it goes in indexed by row and comes back indexed
            // by basis position. lpx_btran below does the reverse.
            lpx_ftran(lp, x.data());
            // B*x = e_j
            for (int i = 1; i <= m; i++) {
                double s = 0.0;
                for (int p = 1; p <= m; p++) s += B[p][i] * x[p];
                EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
            }
            inv_cols[j] = x;
            std::vector<double> y(1 + m, 0.0);
            y[j] = 1.0;
            lpx_btran(lp, y.data());
            // B^T*y = e_j
            for (int p = 1; p <= m; p++) {
                double s = 0.0;
                for (int i = 1; i <= m; i++) s += B[p][i] * y[i];
                EXPECT_NEAR(s, p == j ? 1.0 : 0.0, 1e-12);
            }
            inv_rows[j] = y;
        }
        // e_i^T B^-1 e_j from both sides.
        for (int i = 1; i <= m; i++)
            for (int j = 1; j <= m; j++) EXPECT_NEAR(inv_cols[j][i], inv_rows[i][j], 1e-12);
    }
}

TEST(EvalB, KnownSolutionOfTheMixedProblemScaledOrNot) {
    for (unsigned seed : {0u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Prob lp;
        basis_test::build_mixed(lp);
        if (seed != 0) basis_test::set_odd_scale_factors(lp, seed);
        set_mixed_optimal_basis(lp);
        ASSERT_EQ(lpx_invert(lp), 0);
        // Four rows and four columns with 1-based indices, hence five elements.
        double row_prim[5], row_dual[5], col_prim[5], col_dual[5];
        lpx_eval_b_prim(lp, row_prim, col_prim);
        lpx_eval_b_dual(lp, row_dual, col_dual);
        const double xr[] = {0, 2.0, 1.0, 3.5, 2.5}, xc[] = {0, 0.5, 0.0, 1.5, 0.5};
        // With row duals 1 and 1, x2 has reduced cost 3 - (1*1 - 2*1) = 4 and x4 has 4 - 1 = 3,
        // while the basic x1 and x3 give 2 - 1 - 1 = 0 and 1 - 1 = 0.
        const double dr[] = {0, 1.0, 1.0, 0.0, 0.0}, dc[] = {0, 0.0, 4.0, 0.0, 3.0};
        for (int k = 1; k <= 4; k++) {
            EXPECT_NEAR(row_prim[k], xr[k], 1e-12) << k;
            EXPECT_NEAR(col_prim[k], xc[k], 1e-12) << k;
            EXPECT_NEAR(row_dual[k], dr[k], 1e-12) << k;
            EXPECT_NEAR(col_dual[k], dc[k], 1e-12) << k;
        }
    }
}

// Here the basis is the one the simplex method ends with on a scaled problem, and the evaluation
// is compared with the solution stored in the problem instead of with constants.
TEST(EvalB, ReproducesTheSolutionOfTheSimplexMethod) {
    Prob lp;
    basis_test::build_mixed(lp);
    lpx_scale_prob(lp);
    ASSERT_EQ(basis_test::solve_quietly(lp), LPX_E_OK);
    ASSERT_EQ(lpx_get_status(lp), LPX_OPT);
    EXPECT_NEAR(lpx_get_obj_val(lp), 14.5, 1e-12);
    double row_prim[5], row_dual[5], col_prim[5], col_dual[5];
    lpx_eval_b_prim(lp, row_prim, col_prim);
    lpx_eval_b_dual(lp, row_dual, col_dual);
    for (int k = 1; k <= 4; k++) {
        EXPECT_NEAR(row_prim[k], lpx_get_row_prim(lp, k), 1e-12) << k;
        EXPECT_NEAR(col_prim[k], lpx_get_col_prim(lp, k), 1e-12) << k;
        EXPECT_NEAR(row_dual[k], lpx_get_row_dual(lp, k), 1e-12) << k;
        EXPECT_NEAR(col_dual[k], lpx_get_col_dual(lp, k), 1e-12) << k;
    }
}

// lpx_invert is deliberately not called, so each routine must stop with a message carrying its own
// name. GoogleTest runs suites whose names end in DeathTest ahead of the others.
TEST(BasisRoutinesDeathTest, SolvesAndEvaluationsNeedAValidBasis) {
    Prob lp;
    basis_test::build_two_by_two(lp);
    double x[3] = {0, 1, 1}, y[3] = {0, 1, 1};
    EXPECT_FAULT(lpx_ftran(lp, x), "lpx_ftran: LP basis is not available");
    EXPECT_FAULT(lpx_btran(lp, x), "lpx_btran: LP basis is not available");
    EXPECT_FAULT(lpx_eval_b_prim(lp, x, y), "lpx_eval_b_prim: LP basis is not available");
    EXPECT_FAULT(lpx_eval_b_dual(lp, x, y), "lpx_eval_b_dual: LP basis is not available");
}

} // namespace
