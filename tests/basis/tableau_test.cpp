// Rows and columns of the simplex table, the transformation of arbitrary rows
// and columns, and their agreement on solved problems.

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "basis/basis_test_util.h"
#include "common/test_support.h"

namespace {

using basis_test::Prob;

// Sparse result as a map from variable number to value.
using Sparse = std::map<int, double>;

// Exercises the simplex table routines by computing the same quantity in two ways and comparing:
// table rows against table columns, transformed rows and columns of A against the table, and
// recomputed solutions against stored ones. Row variables have numbers 1 to m and column variables
// m+1 to m+n, and index and value arrays are filled from element 1. A basis has to be set up by
// lpx_warm_up or a solve before the routines are called. The ratio tests run on small hand-made
// problems, and the death tests provoke the faults for a missing basis and bad arguments.
Sparse as_map(int len, const std::vector<int> &ind, const std::vector<double> &val) {
    Sparse s;
    for (int t = 1; t <= len; t++) {
        // A plain assignment into the map would let a repeated index overwrite the earlier value
        // unseen, so repetition is tested first.
        EXPECT_EQ(s.count(ind[t]), 0u) << "index " << ind[t] << " twice";
        // Results must leave zeros out; a stored zero would upset the later comparisons of sizes
        // and whole maps.
        EXPECT_NE(val[t], 0.0);
        s[ind[t]] = val[t];
    }
    return s;
}

// The problem is borrowed, not owned, and m and n are read once, so rows or columns must not be
// added while a view is in use. Statuses are read afresh on each call.
struct TableView {
    LPX *lp;
    int m, n;
    explicit TableView(LPX *lp_) : lp(lp_), m(lpx_get_num_rows(lp_)), n(lpx_get_num_cols(lp_)) {}
    // Numbers up to m select a row; with m = 4, k = 6 asks for column 2.
    int stat(int k) const { return k <= m ? lpx_get_row_stat(lp, k) : lpx_get_col_stat(lp, k - m); }
    // Of the m + n variables m are basic, so a table row has at most n entries, stored in elements
    // 1 to n.
    Sparse row(int k) const {
        std::vector<int> ind(1 + n);
        std::vector<double> val(1 + n);
        int len = lpx_eval_tab_row(lp, k, ind.data(), val.data());
        EXPECT_LE(len, n);
        return as_map(len, ind, val);
    }
    Sparse col(int k) const {
        std::vector<int> ind(1 + m);
        std::vector<double> val(1 + m);
        int len = lpx_eval_tab_col(lp, k, ind.data(), val.data());
        EXPECT_LE(len, m);
        // Basic variables come in basis order.
        int last = 0;
        for (int t = 1; t <= len; t++) {
            // The position in the basis must grow strictly; starting from last = 0 also rejects a
            // position below 1.
            int pos =
                ind[t] <= m ? lpx_get_row_b_ind(lp, ind[t]) : lpx_get_col_b_ind(lp, ind[t] - m);
            EXPECT_GT(pos, last);
            last = pos;
        }
        return as_map(len, ind, val);
    }
};

// An absent entry counts as zero, because the table routines return nonzeros alone.
double get(const Sparse &s, int k) {
    auto it = s.find(k);
    return it == s.end() ? 0.0 : it->second;
}

// Symmetric in a and b: nearly absolute around zero, relative for large values. Two numbers near
// 1000 may differ by about 2e-6.
bool close(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * (1.0 + std::fabs(a) + std::fabs(b));
}

TEST(Tableau, RowOfABasicRowInTheStandardBasisIsTheRowOfA) {
    Prob lp;
    basis_test::build_mixed(lp);
    basis_test::set_odd_scale_factors(lp, 5);
    // With the row variables basic and the columns non-basic, x_i = sum a_ij x_j is already the
    // table, so table row i has to reproduce row i of A despite the scale factors set above.
    lpx_std_basis(lp);
    ASSERT_EQ(lpx_warm_up(lp), LPX_E_OK);
    TableView tv(lp);
    for (int i = 1; i <= 4; i++) {
        Sparse expected;
        // Table rows are indexed by variable number and the four rows come first, so column j is
        // variable 4 + j.
        for (const auto &[j, a] : prob_test::row_entries(lp, i)) expected[4 + j] = a;
        Sparse got = tv.row(i);
        // The loop below looks up expected keys only and would miss surplus entries; equal sizes
        // rule these out.
        ASSERT_EQ(got.size(), expected.size()) << i;
        for (const auto &[k, a] : expected) EXPECT_NEAR(get(got, k), a, 1e-14) << i << " " << k;
    }
}

// A solved problem, given by name: a small one built here or a Netlib file.
LPX *solved_problem(const std::string &name) {
    if (name != "two_by_two" && name != "mixed")
        return basis_test::scaled_optimum(basis_test::read_netlib(name));
    LPX *lp = lpx_create_prob();
    if (name == "two_by_two")
        basis_test::build_two_by_two(lp);
    else
        basis_test::build_mixed(lp);
    return basis_test::scaled_optimum(lp);
}

class SolvedTableau : public ::testing::TestWithParam<const char *> {
  protected:
    // A fatal failure here makes GoogleTest skip the test body but still run TearDown, hence the
    // null check there.
    void SetUp() override {
        lp_ = solved_problem(GetParam());
        ASSERT_NE(lp_, nullptr) << "cannot read or solve " << GetParam();
    }
    void TearDown() override {
        if (lp_ != nullptr) lpx_delete_prob(lp_);
    }
    LPX *lp_ = nullptr;
};

TEST_P(SolvedTableau, RowsAndColumnsOfTheTableAgree) {
    TableView tv(lp_);
    int m = tv.m, n = tv.n;
    std::map<int, Sparse> rows, cols;
    for (int k = 1; k <= m + n; k++) {
        // Rows exist for basic variables and columns for non-basic ones; asking for the wrong kind
        // is a fault, not an empty result.
        if (tv.stat(k) == LPX_BS)
            rows[k] = tv.row(k);
        else
            cols[k] = tv.col(k);
    }
    // A basis has exactly m variables; with fewer rows collected, the comparison below would
    // silently cover less.
    ASSERT_EQ(rows.size(), static_cast<size_t>(m));
    int mismatches = 0;
    for (const auto &[k, row] : rows) {
        // A table row expresses its basic variable through non-basic ones, so no basic variable
        // may occur in it.
        for (const auto &[j, alpha] : row) ASSERT_NE(tv.stat(j), LPX_BS);
        // The entry at row k and column j is read from both sides, a missing one as zero. The
        // counter goes up on each mismatch, but only the first four are printed; the total is
        // judged after the loops.
        for (const auto &[j, col] : cols)
            if (!close(get(row, j), get(col, k)) && ++mismatches < 5)
                ADD_FAILURE() << "row " << k << " col " << j << ": " << get(row, j) << " vs "
                              << get(col, k);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_P(SolvedTableau, TransformedColumnOfAIsItsColumnOfTheTable) {
    TableView tv(lp_);
    int m = tv.m, n = tv.n;
    for (int j = 1; j <= n; j++) {
        // The transformation overwrites its input in place: row indices go in, numbers of basic
        // variables come out. There are at most m entries either way, so one pair of arrays
        // suffices.
        std::vector<int> ind(1 + m);
        std::vector<double> val(1 + m);
        int len = lpx_get_mat_col(lp_, j, ind.data(), val.data());
        len = lpx_transform_col(lp_, len, ind.data(), val.data());
        Sparse got = as_map(len, ind, val);
        if (tv.stat(m + j) == LPX_BS) {
            // B^-1*A_j for a basic column, whose column of B is -A_j.
            for (const auto &[k, v] : got)
                EXPECT_NEAR(v, k == m + j ? -1.0 : 0.0, 1e-9) << j << " " << k;
            // The loop above passes on an empty result, so the -1 itself is demanded separately.
            EXPECT_NEAR(get(got, m + j), -1.0, 1e-9) << j;
        } else {
            // Exact equality: both routines must give identical doubles, with no tolerance.
            EXPECT_EQ(got, tv.col(m + j)) << j;
        }
    }
}

TEST_P(SolvedTableau, TransformedObjectiveGivesTheReducedCosts) {
    TableView tv(lp_);
    int m = tv.m, n = tv.n;
    std::vector<int> ind(1 + n);
    std::vector<double> val(1 + n);
    int len = 0;
    for (int j = 1; j <= n; j++) {
        double c = lpx_get_obj_coef(lp_, j);
        // lpx_transform_row treats a zero coefficient as a fault, so only nonzero costs are
        // packed.
        if (c == 0.0) continue;
        len++;
        ind[len] = j;
        val[len] = c;
    }
    // Column numbers go in and variable numbers come out. The objective rewritten in non-basic
    // variables has their reduced costs as coefficients, which the solver stored as duals.
    len = lpx_transform_row(lp_, len, ind.data(), val.data());
    ASSERT_LE(len, n);
    Sparse got = as_map(len, ind, val);
    for (int k = 1; k <= m + n; k++) {
        if (tv.stat(k) == LPX_BS) {
            // A basic variable has been substituted away, so it must be absent, not present with a
            // tiny value.
            EXPECT_EQ(got.count(k), 0u) << k;
            continue;
        }
        double d = k <= m ? lpx_get_row_dual(lp_, k) : lpx_get_col_dual(lp_, k - m);
        EXPECT_NEAR(get(got, k), d, 1e-9 * (1.0 + std::fabs(d))) << k;
    }
}

TEST_P(SolvedTableau, TransformedRowOfAIsItsRowVariable) {
    TableView tv(lp_);
    int m = tv.m, n = tv.n;
    for (int i = 1; i <= m; i++) {
        std::vector<int> ind(1 + n);
        std::vector<double> val(1 + n);
        int len = lpx_get_mat_row(lp_, i, ind.data(), val.data());
        len = lpx_transform_row(lp_, len, ind.data(), val.data());
        Sparse got = as_map(len, ind, val);
        // Sum a_ij x_j is x_i: its table row if basic, x_i itself if not.
        Sparse expected = tv.stat(i) == LPX_BS ? tv.row(i) : Sparse{{i, 1.0}};
        // Values are compared variable by variable instead of map against map, so a roundoff entry
        // present on one side alone passes if it is below 1e-9.
        for (int k = 1; k <= m + n; k++)
            EXPECT_NEAR(get(got, k), get(expected, k), 1e-9) << i << " " << k;
    }
}

TEST_P(SolvedTableau, BasicSolutionIsTheOneTheSimplexMethodStored) {
    TableView tv(lp_);
    int m = tv.m, n = tv.n;
    std::vector<double> rp(1 + m), rd(1 + m), cp(1 + n), cd(1 + n);
    lpx_eval_b_prim(lp_, rp.data(), cp.data());
    lpx_eval_b_dual(lp_, rd.data(), cd.data());
    // The tolerance is relative to the stored value b; EXPECT_PRED2 prints both arguments when the
    // check fails.
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * (1.0 + std::fabs(b)); };
    for (int i = 1; i <= m; i++) {
        EXPECT_PRED2(near, rp[i], lpx_get_row_prim(lp_, i)) << i;
        EXPECT_PRED2(near, rd[i], lpx_get_row_dual(lp_, i)) << i;
    }
    for (int j = 1; j <= n; j++) {
        EXPECT_PRED2(near, cp[j], lpx_get_col_prim(lp_, j)) << j;
        EXPECT_PRED2(near, cd[j], lpx_get_col_dual(lp_, j)) << j;
    }
}

// Each TEST_P above runs once per name, on a problem solved anew by SetUp.
INSTANTIATE_TEST_SUITE_P(SmallAndNetlib, SolvedTableau,
                         ::testing::Values("two_by_two", "mixed", "afiro", "sc50a", "kb2",
                                           "adlittle"));

// Three basic rows r_i = x_i (standard basis) with values 0 and chosen
// bounds: a column of the table can be made up freely.
class RatioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lpx_add_rows(lp_, 4);
        lpx_add_cols(lp_, 4);
        for (int i = 1; i <= 4; i++) {
            // Element 0 is a filler, as the library reads from element 1.
            const int ind[] = {0, i};
            const double val[] = {0, 1.0};
            lpx_set_mat_row(lp_, i, 1, ind, val);
            // In the standard basis the columns rest at their lower bound 0, which puts each row
            // at 0, within the bounds set below.
            lpx_set_col_bnds(lp_, i, LPX_LO, 0.0, 0.0);
        }
        lpx_set_row_bnds(lp_, 1, LPX_DB, -1.0, 2.0);
        lpx_set_row_bnds(lp_, 2, LPX_DB, -3.0, 4.0);
        lpx_set_row_bnds(lp_, 3, LPX_LO, -2.0, 0.0);
        lpx_set_row_bnds(lp_, 4, LPX_FR, 0.0, 0.0);
        lpx_std_basis(lp_);
        ASSERT_EQ(lpx_warm_up(lp_), LPX_E_OK);
        // The primal ratio test refuses to run unless the basic solution is primal feasible.
        ASSERT_EQ(lpx_get_prim_stat(lp_), LPX_P_FEAS);
    }
    // alpha holds the change of r1 to r4 per unit step, and how gives the direction. The result is
    // the number of the blocking variable, or 0 if nothing blocks. alpha is taken by value because
    // the filler element 0 is put in front of it.
    int prim(std::vector<double> alpha, int how, double tol = 1e-6) {
        std::vector<int> ind = {0, 1, 2, 3, 4};
        alpha.insert(alpha.begin(), 0.0);
        return lpx_prim_ratio_test(lp_, 4, ind.data(), alpha.data(), how, tol);
    }
    Prob lp_;
};

TEST_F(RatioTest, PrimalChoosesTheFirstBlockingVariable) {
    // r1 reaches 2 at step 2, r2 reaches 4 at step 4.
    EXPECT_EQ(prim({1.0, 1.0, 0.0, 0.0}, +1), 1);
    // Moving the other way: r1 reaches -1 at step 1, r2 reaches -3 at 3.
    EXPECT_EQ(prim({1.0, 1.0, 0.0, 0.0}, -1), 1);
    // A larger entry brings the bound nearer: r2 reaches 4 at step 4/4 = 1, before r1 at step 2.
    EXPECT_EQ(prim({1.0, 4.0, 0.0, 0.0}, +1), 2);
    // r3 has no upper bound and a free row never blocks.
    EXPECT_EQ(prim({0.0, 0.0, 5.0, 9.0}, +1), 0);
    // Going down, r3 reaches -2 at step 2/5 = 0.4.
    EXPECT_EQ(prim({0.0, 0.0, 5.0, 9.0}, -1), 3);
}

TEST_F(RatioTest, PrimalTieGoesToTheLargerPivotThenToTheFirst) {
    // Both reach their bounds at step 1: r2 has the larger |alpha|.
    EXPECT_EQ(prim({2.0, 4.0, 0.0, 0.0}, +1), 2);
    // r1 reaches -1 at step 1/1 and r2 reaches -3 at step 3/3, so the pivot size 3 against 1
    // decides.
    EXPECT_EQ(prim({1.0, 3.0, 0.0, 0.0}, -1), 2);
    // r1 at step 2/2 = 1 and r3 at step -2/-2 = 1, equal |alpha|: the first.
    EXPECT_EQ(prim({2.0, 0.0, -2.0, 0.0}, +1), 1);
    // Without r1 the same entry of r3 does block, so the tie above was a real one.
    EXPECT_EQ(prim({0.0, 0.0, -2.0, 0.0}, +1), 3);
}

TEST_F(RatioTest, PrimalIgnoresPivotsBelowTheRelativeTolerance) {
    // eps = 0.1 * (1 + 9): every entry but the free row's is below it.
    EXPECT_EQ(prim({0.9, -0.9, 0.9, 9.0}, +1, 0.1), 0);
    // An entry equal to eps = 1 still counts, so r1 blocks at step 2. The free row raises eps
    // although it cannot block itself.
    EXPECT_EQ(prim({1.0, -0.9, 0.9, 9.0}, +1, 0.1), 1);
}

TEST_F(RatioTest, PrimalBlocksAtOnceOnFixedAndSlightlyViolatedBounds) {
    // A fixed basic row blocks at step 0 whatever the sign.
    lpx_set_row_bnds(lp_, 2, LPX_FX, 0.0, 0.0);
    // Changed bounds call for a new warm-up, so that the ratio test works on a solution that fits
    // them.
    ASSERT_EQ(lpx_warm_up(lp_), LPX_E_OK);
    // r1 would block at step 2/5 = 0.4 and has the larger pivot, but step 0 comes first; pivot
    // size matters only in ties.
    EXPECT_EQ(prim({5.0, -0.5, 0.0, 0.0}, +1), 2);
    // With a zero entry the fixed row does not move and cannot block, which leaves r1.
    EXPECT_EQ(prim({5.0, 0.0, 0.0, 0.0}, +1), 1);
    // r1 = 0 lies below its lower bound within the tolerance: its negative
    // step counts as 0 and ties with r2, which has the larger pivot.
    lpx_set_row_bnds(lp_, 1, LPX_DB, 5e-8, 2.0);
    ASSERT_EQ(lpx_warm_up(lp_), LPX_E_OK);
    // The violation of 5e-8 must still pass as feasible, or the ratio test would fault.
    ASSERT_EQ(lpx_get_prim_stat(lp_), LPX_P_FEAS);
    // Unclamped, the step of r1 would be 5e-8 / -0.5 = -1e-7, and r1 would win as the smaller one.
    EXPECT_EQ(prim({-0.5, -1.0, 0.0, 0.0}, +1), 2);
    // Both steps count as 0 and both pivots have size 1, so the first one listed wins.
    EXPECT_EQ(prim({-1.0, -1.0, 0.0, 0.0}, +1), 1);
}

// One basic row r1 = x1 + x2 + x3 + x4 and four non-basic columns with
// reduced costs 1, 2, -3 and 0 (min), at lower, lower, upper and fixed.
class DualRatioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lpx_add_rows(lp_, 1);
        lpx_add_cols(lp_, 4);
        const int ind[] = {0, 1, 2, 3, 4};
        const double val[] = {0, 1.0, 1.0, 1.0, 1.0};
        lpx_set_mat_row(lp_, 1, 4, ind, val);
        const double c[] = {0, 1.0, 2.0, -3.0, 0.0};
        for (int j = 1; j <= 4; j++) lpx_set_obj_coef(lp_, j, c[j]);
        lpx_set_col_bnds(lp_, 1, LPX_LO, 0.0, 0.0);
        lpx_set_col_bnds(lp_, 2, LPX_DB, 0.0, 1.0);
        lpx_set_col_bnds(lp_, 3, LPX_DB, 0.0, 1.0);
        lpx_set_col_bnds(lp_, 4, LPX_FX, 0.0, 0.0);
        // In a minimization a reduced cost of -3 is dual feasible only at the upper bound; at the
        // lower bound the LPX_D_FEAS check below would fail.
        lpx_set_col_stat(lp_, 3, LPX_NU);
        ASSERT_EQ(lpx_warm_up(lp_), LPX_E_OK);
        ASSERT_EQ(lpx_get_dual_stat(lp_), LPX_D_FEAS);
    }
    // The single row is variable 1, so x1 to x4 are variables 2 to 5. Results are variable
    // numbers, not positions: 2 means x1, and 0 means that no column qualifies.
    int dual(std::vector<double> alpha, int how) {
        std::vector<int> ind = {0, 2, 3, 4, 5};
        alpha.insert(alpha.begin(), 0.0);
        return lpx_dual_ratio_test(lp_, 4, ind.data(), alpha.data(), how, 1e-6);
    }
    Prob lp_;
};

TEST_F(DualRatioTest, ChoosesTheFirstReducedCostToReachZero) {
    // x1: 1/1, x2: 2/1, x3 (at its upper bound) needs alpha < 0: -3/-1.
    EXPECT_EQ(dual({1.0, 1.0, -1.0, 1.0}, +1), 2);
    // x2 now reaches zero at 2/4 = 0.5, before x1 at 1.
    EXPECT_EQ(dual({1.0, 4.0, -1.0, 1.0}, +1), 3);
    // x3 comes first with -3/-6 = 0.5.
    EXPECT_EQ(dual({1.0, 1.0, -6.0, 1.0}, +1), 4);
    // The other direction flips every sign; the fixed column never enters.
    EXPECT_EQ(dual({-1.0, 0.0, 0.0, 5.0}, -1), 2);
    // Positive entries at a lower bound move away from zero in this direction, and x4 is fixed, so
    // nothing is found.
    EXPECT_EQ(dual({1.0, 1.0, 0.0, 5.0}, -1), 0);
    // Tie of x1 (1/1) and x2 (2/2): the larger |alpha|.
    EXPECT_EQ(dual({1.0, 2.0, 0.0, 0.0}, +1), 3);
    // 1/2 and 2/4 tie at 0.5, and again the larger entry wins.
    EXPECT_EQ(dual({2.0, 4.0, 0.0, 0.0}, +1), 3);
}

TEST_F(DualRatioTest, MaximizationTurnsTheSignsOfTheReducedCosts) {
    // Negated costs with the opposite direction describe the same problem, so the choices must
    // match those of the minimization. Column 3 stays at its upper bound, which keeps the basis
    // dual feasible.
    const double c[] = {0, -1.0, -2.0, 3.0, 0.0};
    for (int j = 1; j <= 4; j++) lpx_set_obj_coef(lp_, j, c[j]);
    lpx_set_obj_dir(lp_, LPX_MAX);
    ASSERT_EQ(lpx_warm_up(lp_), LPX_E_OK);
    ASSERT_EQ(lpx_get_dual_stat(lp_), LPX_D_FEAS);
    EXPECT_EQ(dual({1.0, 1.0, -1.0, 1.0}, +1), 2);
    EXPECT_EQ(dual({1.0, 1.0, -6.0, 1.0}, +1), 4);
}

TEST(TableauDeathTest, EveryRoutineNeedsAValidBasis) {
    Prob lp;
    basis_test::build_two_by_two(lp);
    int ind[3] = {0, 1, 2};
    double val[3] = {0, 1.0, 1.0};
    // Each EXPECT_FAULT runs its statement in a child process, so the parent's lp survives and
    // serves the next check.
    EXPECT_FAULT(lpx_eval_tab_row(lp, 1, ind, val), "lpx_eval_tab_row: LP basis is not available");
    EXPECT_FAULT(lpx_eval_tab_col(lp, 1, ind, val), "lpx_eval_tab_col: LP basis is not available");
    EXPECT_FAULT(lpx_transform_row(lp, 1, ind, val),
                 "lpx_transform_row: LP basis is not available");
    EXPECT_FAULT(lpx_transform_col(lp, 1, ind, val),
                 "lpx_transform_col: LP basis is not available");
    EXPECT_FAULT(lpx_prim_ratio_test(lp, 1, ind, val, 1, 1e-6),
                 "lpx_prim_ratio_test: LP basis is not available");
    EXPECT_FAULT(lpx_dual_ratio_test(lp, 1, ind, val, 1, 1e-6),
                 "lpx_dual_ratio_test: LP basis is not available");
}

TEST(TableauDeathTest, VariableNumbersAndStatuses) {
    Prob lp;
    basis_test::build_two_by_two(lp);
    basis_test::set_two_by_two_optimal_basis(lp);
    ASSERT_EQ(lpx_warm_up(lp), LPX_E_OK);
    int ind[5] = {0};
    double val[5] = {0};
    // With two rows and two columns the valid numbers are 1 to 4; 0 and 5 lie just outside.
    EXPECT_FAULT(lpx_eval_tab_row(lp, 0, ind, val),
                 "lpx_eval_tab_row: k = 0; variable number out of range");
    EXPECT_FAULT(lpx_eval_tab_row(lp, 5, ind, val),
                 "lpx_eval_tab_row: k = 5; variable number out of range");
    // In this basis both columns are basic and both rows are not, so row 1 has no table row and
    // variable 3 no table column.
    EXPECT_FAULT(lpx_eval_tab_row(lp, 1, ind, val),
                 "lpx_eval_tab_row: k = 1; variable must be basic");
    EXPECT_FAULT(lpx_eval_tab_col(lp, -1, ind, val),
                 "lpx_eval_tab_col: k = -1; variable number out of range");
    EXPECT_FAULT(lpx_eval_tab_col(lp, 3, ind, val),
                 "lpx_eval_tab_col: k = 3; variable must be non-basic");
}

TEST(TableauDeathTest, TransformInputIsChecked) {
    Prob lp;
    basis_test::build_two_by_two(lp);
    basis_test::set_two_by_two_optimal_basis(lp);
    ASSERT_EQ(lpx_warm_up(lp), LPX_E_OK);
    struct Case {
        int len, ind1, ind2;
        double val1, val2;
        const char *row_msg, *col_msg;
    };
    // One table serves both routines because m = n = 2 gives the same limits for rows and columns.
    // In the last case the message names the second of the two equal indices.
    const Case cases[] = {
        {3, 1, 2, 1.0, 1.0, "lpx_transform_row: len = 3; invalid row length",
         "lpx_transform_col: len = 3; invalid column length"},
        {-1, 1, 2, 1.0, 1.0, "lpx_transform_row: len = -1; invalid row length",
         "lpx_transform_col: len = -1; invalid column length"},
        {2, 1, 3, 1.0, 1.0, "lpx_transform_row: ind[2] = 3; column index out of range",
         "lpx_transform_col: ind[2] = 3; row index out of range"},
        {2, 0, 1, 1.0, 1.0, "lpx_transform_row: ind[1] = 0; column index out of range",
         "lpx_transform_col: ind[1] = 0; row index out of range"},
        {2, 1, 2, 1.0, 0.0, "lpx_transform_row: val[2] = 0; zero coefficient not allowed",
         "lpx_transform_col: val[2] = 0; zero coefficient not allowed"},
        {2, 2, 2, 1.0, 5.0, "lpx_transform_row: ind[2] = 2; duplicate column indices not allowed",
         "lpx_transform_col: ind[2] = 2; duplicate row indices not allowed"},
    };
    for (const Case &c : cases) {
        // The arrays have two usable elements, so len = 3 has to be rejected before the elements
        // are read.
        int ind[3] = {0, c.ind1, c.ind2};
        double val[3] = {0, c.val1, c.val2};
        EXPECT_FAULT(lpx_transform_row(lp, c.len, ind, val), c.row_msg);
        EXPECT_FAULT(lpx_transform_col(lp, c.len, ind, val), c.col_msg);
    }
}

TEST(TableauDeathTest, BrokenBasisHeaderIsAnInternalError) {
    Prob lp;
    basis_test::build_two_by_two(lp);
    basis_test::set_two_by_two_optimal_basis(lp);
    ASSERT_EQ(lpx_warm_up(lp), LPX_E_OK);
    // m + n is 4, so 5 is the first number past the valid range in the basis header.
    lp->basis[2] = 5;
    int ind[3] = {0, 1};
    double val[3] = {0, 1.0};
    EXPECT_FAULT_RE(lpx_transform_row(lp, 1, ind, val),
                    "^Assertion failed: 1 <= k && k <= m\\+n; file src/basis/tableau\\.cpp; ");
}

TEST(TableauDeathTest, RatioTestArgumentsAreChecked) {
    Prob lp;
    basis_test::build_two_by_two(lp);
    basis_test::set_two_by_two_optimal_basis(lp);
    ASSERT_EQ(lpx_warm_up(lp), LPX_E_OK);
    // Variable 3 is a basic column, variable 1 a non-basic row, and 5 exceeds m + n = 4.
    int basic[2] = {0, 3}, nonbasic[2] = {0, 1}, bad[2] = {0, 5};
    double val[2] = {0, 1.0};
    EXPECT_FAULT(lpx_prim_ratio_test(lp, 1, basic, val, 0, 1e-6),
                 "lpx_prim_ratio_test: how = 0; invalid parameter");
    // The tolerance has to lie strictly between 0 and 1, so both ends are tried.
    EXPECT_FAULT(lpx_prim_ratio_test(lp, 1, basic, val, 1, 1.0),
                 "lpx_prim_ratio_test: tol = 1; invalid tolerance");
    EXPECT_FAULT(lpx_prim_ratio_test(lp, 1, basic, val, 1, 0.0),
                 "lpx_prim_ratio_test: tol = 0; invalid tolerance");
    EXPECT_FAULT(lpx_prim_ratio_test(lp, 1, bad, val, 1, 1e-6),
                 "lpx_prim_ratio_test: ind[1] = 5; variable number out of range");
    EXPECT_FAULT(lpx_prim_ratio_test(lp, 1, nonbasic, val, 1, 1e-6),
                 "lpx_prim_ratio_test: ind[1] = 1; non-basic variable not allowed");
    EXPECT_FAULT(lpx_dual_ratio_test(lp, 1, nonbasic, val, 2, 1e-6),
                 "lpx_dual_ratio_test: how = 2; invalid parameter");
    EXPECT_FAULT(lpx_dual_ratio_test(lp, 1, nonbasic, val, -1, 1.0),
                 "lpx_dual_ratio_test: tol = 1; invalid tolerance");
    EXPECT_FAULT(lpx_dual_ratio_test(lp, 1, nonbasic, val, -1, 0.0),
                 "lpx_dual_ratio_test: tol = 0; invalid tolerance");
    EXPECT_FAULT(lpx_dual_ratio_test(lp, 1, bad, val, 1, 1e-6),
                 "lpx_dual_ratio_test: ind[1] = 5; variable number out of range");
    EXPECT_FAULT(lpx_dual_ratio_test(lp, 1, basic, val, 1, 1e-6),
                 "lpx_dual_ratio_test: ind[1] = 3; basic variable not allowed");
    // Statuses of the stored solution.
    lpx_put_solution(lp, LPX_P_INFEAS, LPX_D_INFEAS, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    // The arguments are valid here and the basis is still available, so the stored status alone
    // stops the call.
    EXPECT_FAULT(lpx_prim_ratio_test(lp, 1, basic, val, 1, 1e-6),
                 "lpx_prim_ratio_test: current basic solution is not primal feasible");
    EXPECT_FAULT(lpx_dual_ratio_test(lp, 1, nonbasic, val, 1, 1e-6),
                 "lpx_dual_ratio_test: current basic solution is not dual feasible");
}

} // namespace
