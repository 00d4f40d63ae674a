// The check of the optimality conditions of a stored basic solution.

#include <cmath>

#include "basis/basis_test_util.h"
#include "common/test_support.h"

namespace {

using basis_test::Prob;

// Compares the figures of lpx_check_kkt with values worked out by hand. The first test solves a
// problem with the simplex method, while the tests of single conditions store made-up solutions,
// so the errors are known in advance and no solver removes them. store_columns builds problems
// without rows, where variable k is simply column k, and build_faulty adds one row to bring in the
// equations and the scale factors. Each figure comes as a largest absolute and a largest relative
// error with the place where it occurs, plus a letter graded from the relative error.
bool measured_well(int q) {
    return q == 'H' || q == 'M';
}

TEST(CheckKkt, OptimumOfTheSimplexMethodIsOfHighOrMediumQuality) {
    for (bool scale : {false, true}) {
        Prob lp;
        basis_test::build_mixed(lp);
        if (scale) basis_test::set_odd_scale_factors(lp, 11);
        ASSERT_EQ(basis_test::solve_quietly(lp), LPX_E_OK);
        // Both forms of the check run on the unscaled and on the scaled problem, so a good letter
        // cannot depend on the units the solver worked in.
        for (int scaled : {0, 1}) {
            LPXKKT kkt;
            lpx_check_kkt(lp, scaled, &kkt);
            EXPECT_PRED1(measured_well, kkt.pe_quality);
            EXPECT_PRED1(measured_well, kkt.pb_quality);
            EXPECT_PRED1(measured_well, kkt.de_quality);
            EXPECT_PRED1(measured_well, kkt.db_quality);
            // Complementary slackness has to be exactly zero, not just small. Rows and columns
            // count from 1, so index 0 means that no variable is reported.
            EXPECT_EQ(kkt.cs_ae_max, 0.0);
            EXPECT_EQ(kkt.cs_ae_ind, 0);
            EXPECT_EQ(kkt.cs_re_max, 0.0);
            EXPECT_EQ(kkt.cs_re_ind, 0);
            EXPECT_EQ(kkt.cs_quality, 'H');
        }
    }
}

// Stores a solution of a problem without rows: columns with the given
// types, statuses and values.
struct ColumnSolution {
    int type;
    // A one-sided type uses only its own bound; the other number is a filler.
    double lb, ub;
    int stat;
    double prim, dual;
};

// Expects an empty problem: columns are numbered from 1 as if none existed before, and the row
// arrays are passed as null, which fits only a problem with no rows.
void store_columns(LPX *lp, int dir, std::initializer_list<ColumnSolution> cols) {
    int n = static_cast<int>(cols.size());
    lpx_add_cols(lp, n);
    lpx_set_obj_dir(lp, dir);
    // Element 0 stays unused, because the library counts columns from 1.
    std::vector<int> stat(1 + n);
    std::vector<double> prim(1 + n), dual(1 + n);
    int j = 0;
    for (const ColumnSolution &c : cols) {
        j++;
        lpx_set_col_bnds(lp, j, c.type, c.lb, c.ub);
        stat[j] = c.stat;
        prim[j] = c.prim;
        dual[j] = c.dual;
    }
    // Both statuses are declared feasible whatever the values are. The check refuses an undefined
    // solution, and the wrong values are what the tests want to see measured.
    lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, nullptr, nullptr, nullptr, stat.data(),
                     prim.data(), dual.data());
}

TEST(CheckKkt, NoRowsLeavesThePrimalEquationsAtZero) {
    Prob lp;
    store_columns(lp, LPX_MIN, {{LPX_LO, 0.0, 0.0, LPX_NL, 0.0, 0.0}});
    LPXKKT kkt;
    lpx_check_kkt(lp, 1, &kkt);
    // With no equations the maximum runs over an empty set, so the error is 0, the row is 0 and
    // the letter is the best one.
    EXPECT_EQ(kkt.pe_ae_max, 0.0);
    EXPECT_EQ(kkt.pe_ae_row, 0);
    EXPECT_EQ(kkt.pe_re_max, 0.0);
    EXPECT_EQ(kkt.pe_re_row, 0);
    EXPECT_EQ(kkt.pe_quality, 'H');
}

TEST(CheckKkt, OnlyBasicVariablesHaveTheirBoundsExamined) {
    Prob lp;
    // Two basic columns 0.5 above their upper bound: the first one is reported.
    store_columns(lp, LPX_MIN,
                  {{LPX_DB, 0.0, 1.0, LPX_NU, 1.5, 0.0},
                   {LPX_DB, 0.0, 1.0, LPX_BS, 1.5, 0.0},
                   {LPX_UP, 0.0, 1.0, LPX_BS, 1.5, 0.0}});
    LPXKKT kkt;
    lpx_check_kkt(lp, 0, &kkt);
    EXPECT_DOUBLE_EQ(kkt.pb_ae_max, 0.5);
    EXPECT_EQ(kkt.pb_ae_ind, 2);
    // 0.5 / (1 + 1.5) = 0.2, far beyond the last limit of 1e-3, hence the '?' below. Column 1 is
    // just as far off but non-basic; if it counted, it would win the tie and the index would be 1.
    EXPECT_DOUBLE_EQ(kkt.pb_re_max, 0.2);
    EXPECT_EQ(kkt.pb_re_ind, 2);
    EXPECT_EQ(kkt.pb_quality, '?');

    // The non-basic column alone: its value 1.5 above the bound 1 must leave no trace.
    Prob lp2;
    store_columns(lp2, LPX_MIN, {{LPX_DB, 0.0, 1.0, LPX_NU, 1.5, 0.0}});
    lpx_check_kkt(lp2, 0, &kkt);
    EXPECT_EQ(kkt.pb_ae_max, 0.0);
    EXPECT_EQ(kkt.pb_ae_ind, 0);
    EXPECT_EQ(kkt.pb_quality, 'H');
}

// Each limit belongs to the better letter: exactly 1e-9 is still 'H', and the next larger double
// is already 'M'.
TEST(CheckKkt, QualityLettersAtTheirLimits) {
    struct Case {
        double rel;
        int quality;
    };
    const Case cases[] = {
        {1e-9, 'H'}, {std::nextafter(1e-9, 1.0), 'M'},
        {1e-6, 'M'}, {std::nextafter(1e-6, 1.0), 'L'},
        {1e-3, 'L'}, {std::nextafter(1e-3, 1.0), '?'},
    };
    for (const Case &c : cases) {
        // A basic column at 0 above its upper bound -rel: relative error rel / (1 + 0).
        Prob lp;
        store_columns(lp, LPX_MIN, {{LPX_UP, 0.0, -c.rel, LPX_BS, 0.0, 0.0}});
        LPXKKT kkt;
        lpx_check_kkt(lp, 1, &kkt);
        // The divisor is exactly 1, so the error arrives unrounded. Exact equality is needed,
        // since neighbouring cases differ by a single step of a double.
        EXPECT_EQ(kkt.pb_re_max, c.rel);
        EXPECT_EQ(kkt.pb_quality, c.quality) << c.rel;
    }
}

// When minimizing, a variable at its lower bound needs d >= 0 and one at its upper bound d <= 0;
// maximizing swaps the two. A free non-basic variable needs d = 0, while fixed and basic ones are
// not examined here.
TEST(CheckKkt, SignsOfReducedCostsByStatusAndSense) {
    struct Case {
        int dir, type, stat;
        double d;
        bool violated;
    };
    const Case cases[] = {
        {LPX_MIN, LPX_DB, LPX_NL, -1.0, true},  {LPX_MIN, LPX_DB, LPX_NL, 1.0, false},
        {LPX_MAX, LPX_DB, LPX_NL, 1.0, true},   {LPX_MAX, LPX_DB, LPX_NL, -1.0, false},
        {LPX_MIN, LPX_DB, LPX_NU, 1.0, true},   {LPX_MIN, LPX_DB, LPX_NU, -1.0, false},
        {LPX_MAX, LPX_DB, LPX_NU, -1.0, true},  {LPX_MAX, LPX_DB, LPX_NU, 1.0, false},
        {LPX_MIN, LPX_FR, LPX_NF, 1.0, true},   {LPX_MAX, LPX_FR, LPX_NF, -1.0, true},
        {LPX_MIN, LPX_FX, LPX_NS, -1.0, false}, {LPX_MAX, LPX_FX, LPX_NS, 1.0, false},
        {LPX_MIN, LPX_DB, LPX_BS, -1.0, false},
    };
    for (const Case &c : cases) {
        Prob lp;
        // The value 0 is off the bound for the LPX_NU cases, which does no harm because only the
        // reduced cost figures are read.
        store_columns(lp, c.dir, {{c.type, 0.0, 1.0, c.stat, 0.0, c.d}});
        LPXKKT kkt;
        lpx_check_kkt(lp, 0, &kkt);
        SCOPED_TRACE(::testing::Message() << c.dir << " " << c.stat << " " << c.d);
        // With c = 0 the relative error is |d| / (1 + |d|).
        EXPECT_EQ(kkt.db_ae_max, c.violated ? 1.0 : 0.0);
        EXPECT_EQ(kkt.db_re_max, c.violated ? 0.5 : 0.0);
        EXPECT_EQ(kkt.db_ae_ind, c.violated ? 1 : 0);
    }
}

// r1 = 2 x1 with x1 basic, r1 non-basic at its lower bound, c1 = 3; the
// stored solution has errors in every condition.
void build_faulty(LPX *lp, double rii, double sjj) {
    basis_test::build_one_by_one(lp, 2.0);
    lpx_set_row_bnds(lp, 1, LPX_LO, 3.0, 0.0);
    lpx_set_col_bnds(lp, 1, LPX_UP, 0.0, 1.0);
    lpx_set_obj_coef(lp, 1, 3.0);
    // The solution stored below stays in the problem's own units: the unscaled figures are the
    // same with factors 4 and 2 as with 1 and 1.
    lpx_set_rii(lp, 1, rii);
    lpx_set_sjj(lp, 1, sjj);
    const int rs[] = {0, LPX_NL}, cs[] = {0, LPX_BS};
    const double rp[] = {0, 2.5}, rd[] = {0, -0.5}, cp[] = {0, 1.5}, cd[] = {0, 0.1};
    lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, rs, rp, rd, cs, cp, cd);
}

TEST(CheckKkt, ErrorsInTheScaledProblemAndInTheProblemsUnits) {
    struct Case {
        double rii, sjj;
        int scaled;
        double pe_ae, pe_re, pb_ae, pb_re, de_ae, de_re, db_ae, db_re;
    };
    // Unscaled: pe 2.5 - 2*1.5 = -0.5 over 1 + 2.5; pb 1.5 - 1 over 1 + 1.5;
    // de 0.1 - 3 + 2*(-0.5) = -3.9 over 1 + |0.1 - 3|; db -0.5 over 1 + 0.5.
    // Scaled by r = 4, s = 2: x~ = 10, 0.75, d~ = -0.125, 0.2, c~ = 6.
    const Case cases[] = {
        {1.0, 1.0, 0, 0.5, 0.5 / 3.5, 0.5, 0.5 / 2.5, 3.9, 3.9 / 3.9, 0.5, 0.5 / 1.5},
        {1.0, 1.0, 1, 0.5, 0.5 / 3.5, 0.5, 0.5 / 2.5, 3.9, 3.9 / 3.9, 0.5, 0.5 / 1.5},
        {4.0, 2.0, 0, 0.5, 0.5 / 3.5, 0.5, 0.5 / 2.5, 3.9, 3.9 / 3.9, 0.5, 0.5 / 1.5},
        {4.0, 2.0, 1, 2.0, 2.0 / 11.0, 0.25, 0.25 / 1.75, 7.8, 7.8 / 6.8, 0.125, 0.125 / 1.125},
    };
    // In the last case the matrix element becomes 4*2*2 = 16 and the bound of x1 becomes 1/2. So
    // pe is 10 - 16*0.75 = -2 over 11, pb is 0.75 - 0.5 over 1.75, and de is 0.2 - 6 + 16*(-0.125)
    // = -7.8 over 1 + 5.8.
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rii << " " << c.sjj << " " << c.scaled);
        Prob lp;
        build_faulty(lp, c.rii, c.sjj);
        LPXKKT kkt;
        lpx_check_kkt(lp, c.scaled, &kkt);
        EXPECT_NEAR(kkt.pe_ae_max, c.pe_ae, 1e-14);
        EXPECT_NEAR(kkt.pe_re_max, c.pe_re, 1e-14);
        EXPECT_EQ(kkt.pe_ae_row, 1);
        EXPECT_NEAR(kkt.pb_ae_max, c.pb_ae, 1e-14);
        EXPECT_NEAR(kkt.pb_re_max, c.pb_re, 1e-14);
        // Variable 2 is x1, as columns follow the single row. The row is also 0.5 below its bound
        // 3, but it is non-basic and must not be reported as variable 1.
        EXPECT_EQ(kkt.pb_ae_ind, 2);
        EXPECT_NEAR(kkt.de_ae_max, c.de_ae, 1e-14);
        EXPECT_NEAR(kkt.de_re_max, c.de_re, 1e-14);
        EXPECT_EQ(kkt.de_re_col, 1);
        EXPECT_NEAR(kkt.db_ae_max, c.db_ae, 1e-14);
        EXPECT_NEAR(kkt.db_re_max, c.db_re, 1e-14);
        // Variable 1 is the row; x1 has a non-zero reduced cost too, but is basic.
        EXPECT_EQ(kkt.db_re_ind, 1);
    }
}

TEST(CheckKktDeathTest, SolutionMustBeDefined) {
    Prob lp(1, 1);
    LPXKKT kkt;
    EXPECT_FAULT(lpx_check_kkt(lp, 1, &kkt), "lpx_check_kkt: primal basic solution is undefined");
    // Defines the primal part only, so the check gets past its first test and stops at the dual
    // one. The values do not matter here.
    lpx_put_solution(lp, LPX_P_FEAS, LPX_D_UNDEF, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    EXPECT_FAULT(lpx_check_kkt(lp, 1, &kkt), "lpx_check_kkt: dual basic solution is undefined");
}

} // namespace
