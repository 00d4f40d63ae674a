// Pricing, ratio tests and steepest edge weights.  With every row basic the
// basis matrix is the unit matrix, so column j of the simplex table is
// column j of A, row i is row i of A, and the reduced costs are the costs.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "simplex/spx_fixture.h"

namespace {

using spx_test::Lp;
using spx_test::Workspace;

struct ChuzcCase {
    int dir;
    int expect_q;
};

// Columns: NL with c = -2, NU with +3, NF with -3, NS with -10, NL with +5.
Lp pricing_lp(int dir) {
    Lp lp(1, 5);
    for (int j = 1; j <= 5; j++) lp.at(1, j) = 1.0;
    lp.bounds(1, LPX_FR, 0, 0);
    lp.bounds(2, LPX_LO, 0, 0);
    lp.bounds(3, LPX_UP, 0, 0);
    lp.bounds(4, LPX_FR, 0, 0);
    lp.bounds(5, LPX_FX, 0, 0);
    lp.bounds(6, LPX_LO, 0, 0);
    lp.tagx = {0, LPX_BS, LPX_NL, LPX_NU, LPX_NF, LPX_NS, LPX_NL};
    lp.coef = {0, 0, -2, 3, -3, -10, 5};
    lp.dir = dir;
    return lp;
}

TEST(SpxPrimChuzc, TextbookPricingTakesTheLargestEligibleReducedCostFirstOnTies) {
    // Minimization: the NU column with +3 and the NF one with -3 tie, the first
    // wins; the fixed column is never eligible.  Maximization turns the signs.
    for (ChuzcCase c : {ChuzcCase{LPX_MIN, 2}, ChuzcCase{LPX_MAX, 5}}) {
        Workspace w(pricing_lp(c.dir));
        ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
        EXPECT_EQ(spx_prim_chuzc(w.get(), 1e-7), 0);
        EXPECT_EQ(w->q, c.expect_q);
    }
}

TEST(SpxPrimChuzc, WeightsDivideTheScore) {
    Workspace w(pricing_lp(LPX_MIN));
    ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
    w->gvec[2] = 4.0; // 9 / 4 < 4 / 1
    w->gvec[3] = 4.0;
    EXPECT_EQ(spx_prim_chuzc(w.get(), 1e-7), 0);
    EXPECT_EQ(w->q, 1);
}

TEST(SpxPrimChuzc, DriftedReducedCostMakesItRecomputeOnce) {
    Workspace w(pricing_lp(LPX_MIN));
    ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
    w->msg_lev = 3;
    w->cbar[5] = 1e-3;   // should be 5: not eligible, but nothing checks it
    w->cbar[1] = -100.0; // drifted from -2
    std::vector<std::string> lines;
    lib_set_print_hook(&lines, [](void *info, const char *msg) {
        static_cast<std::vector<std::string> *>(info)->push_back(msg);
        return 1;
    });
    int ret = spx_prim_chuzc(w.get(), 1e-7);
    lib_set_print_hook(nullptr, nullptr);
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(w->q, 2);
    EXPECT_EQ(w->cbar[1], -2.0);
    EXPECT_EQ(w->cbar[5], 5.0);
    EXPECT_EQ(lines,
              std::vector<std::string>{"spx_prim_chuzc: recomputing basic solution components"});
}

TEST(SpxPrimChuzc, NoCandidateRecomputesAndReportsIt) {
    Lp lp = pricing_lp(LPX_MIN);
    lp.coef = {0, 0, 2, -3, 0, -10, 5}; // all dual feasible
    Workspace w(lp);
    ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
    EXPECT_EQ(spx_prim_chuzc(w.get(), 1e-7), 1);
    EXPECT_EQ(w->q, 0);
}

// Primal ratio test.  Three basic rows; x1 enters from its lower bound; a
// fixed column x2 = 1 gives the rows the values bbar = -A_2.
struct ChuzrCase {
    const char *what;
    int x1_type;
    double x1_ub;
    double aq[3];
    int row_type[3];
    double row_lb[3], row_ub[3];
    double tol;
    int expect_p, expect_tag;
};

const ChuzrCase chuzr_cases[] = {
    // bbar = (-1, -2, 3); ratios 2, 2, 3: the tie goes to the larger pivot.
    {"textbook tie",
     LPX_LO,
     0,
     {1, 2, -1},
     {LPX_UP, LPX_UP, LPX_LO},
     {0, 0, 0},
     {1, 2, 0},
     0.0,
     2,
     LPX_NU},
    // ratios 2 and 2.1: textbook takes the smaller ratio...
    {"textbook min",
     LPX_LO,
     0,
     {1, 2, -1},
     {LPX_UP, LPX_UP, LPX_LO},
     {0, 0, 0},
     {1, 2.2, 0},
     0.0,
     1,
     LPX_NU},
    // ...the two-pass test the larger pivot within the relaxed ratio 2.35.
    {"harris",
     LPX_LO,
     0,
     {1, 2, -1},
     {LPX_UP, LPX_UP, LPX_LO},
     {0, 0, 0},
     {1, 2.2, 0},
     0.5,
     2,
     LPX_NU},
    // Relaxed ratios 2.5 and 2.65: row 2 comes after the bound of 2.5 is
    // set and lies beyond it, but its exact ratio 2.4 is within it and its
    // pivot is the larger one.
    {"harris, larger pivot beyond the relaxed bound",
     LPX_LO,
     0,
     {1, 2, -1},
     {LPX_UP, LPX_UP, LPX_LO},
     {0, 0, 0},
     {1, 2.8, 0},
     0.5,
     2,
     LPX_NU},
    // A range of 1.5 below every ratio: the entering variable flips.
    {"flip", LPX_DB, 1.5, {1, 2, -1}, {LPX_UP, LPX_UP, LPX_LO}, {0, 0, 0}, {1, 2, 0}, 0.0, -1, 0},
    {"flip relaxed",
     LPX_DB,
     1.5,
     {1, 2, -1},
     {LPX_UP, LPX_UP, LPX_LO},
     {0, 0, 0},
     {1, 2, 0},
     1e-7,
     -1,
     0},
    // A basic fixed variable blocks at tol/|aq|, then at 0, and leaves fixed.
    {"fixed",
     LPX_LO,
     0,
     {1, 2, -1},
     {LPX_UP, LPX_FX, LPX_LO},
     {0, -2, 0},
     {1, -2, 0},
     1e-7,
     2,
     LPX_NS},
    // Double-bounded basic rows: a negative element heads for the lower bound.
    {"double",
     LPX_LO,
     0,
     {1, -1, -1},
     {LPX_FR, LPX_DB, LPX_LO},
     {0, -4, 0},
     {0, 5, 0},
     0.0,
     2,
     LPX_NL},
    // Nothing blocks: unbounded.
    {"unbounded",
     LPX_LO,
     0,
     {1, 2, -1},
     {LPX_LO, LPX_FR, LPX_UP},
     {-5, 0, 0},
     {0, 0, 9},
     1e-7,
     0,
     0},
};

TEST(SpxPrimChuzr, TwoPassRatioTest) {
    for (const ChuzrCase &c : chuzr_cases) {
        SCOPED_TRACE(c.what);
        Lp lp(3, 2);
        for (int i = 1; i <= 3; i++) {
            lp.at(i, 1) = c.aq[i - 1];
            lp.bounds(i, c.row_type[i - 1], c.row_lb[i - 1], c.row_ub[i - 1]);
        }
        // x2 fixed at 1 with column -bbar: rows start at -1, -2, 3.
        lp.at(1, 2) = -1.0;
        lp.at(2, 2) = -2.0;
        lp.at(3, 2) = 3.0;
        lp.bounds(4, c.x1_type, 0.0, c.x1_ub);
        lp.bounds(5, LPX_FX, 1.0, 1.0);
        lp.tagx = {0, LPX_BS, LPX_BS, LPX_BS, LPX_NL, LPX_NS};
        lp.coef[4] = -1.0;
        Workspace w(lp);
        ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
        w->q = 1;
        spx_eval_col(w.get(), 1, w->aq, 0);
        for (int i = 1; i <= 3; i++) ASSERT_EQ(w->aq[i], c.aq[i - 1]);
        EXPECT_EQ(spx_prim_chuzr(w.get(), c.tol), 0);
        EXPECT_EQ(w->p, c.expect_p);
        if (c.expect_p != 0) {
            EXPECT_EQ(w->p_tag, c.expect_tag);
        }
        for (int i = 1; i <= 3; i++) EXPECT_EQ(w->aq[i], c.aq[i - 1]) << "aq restored";
    }
}

TEST(SpxPrimChuzr, DecreasingVariableIsTreatedAsIncreasing) {
    // x1 at its upper bound with a positive reduced cost decreases; row 1
    // (upper bound 1, value 0) blocks when aq = -1.
    Lp lp(2, 1);
    lp.at(1, 1) = -1.0;
    lp.at(2, 1) = 1.0;
    lp.bounds(1, LPX_UP, 0, 1.0);
    lp.bounds(2, LPX_UP, 0, 5.0);
    lp.bounds(3, LPX_UP, 0, 0.0);
    lp.tagx = {0, LPX_BS, LPX_BS, LPX_NU};
    lp.coef[3] = 1.0;
    Workspace w(lp);
    ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
    w->q = 1;
    spx_eval_col(w.get(), 1, w->aq, 0);
    spx_prim_chuzr(w.get(), 0.0);
    EXPECT_EQ(w->p, 1);
    EXPECT_EQ(w->p_tag, LPX_NU);
}

TEST(SpxDualChuzr, LargestWeightedViolationLeaves) {
    Lp lp(3, 1);
    for (int i = 1; i <= 3; i++) lp.at(i, 1) = 1.0;
    lp.bounds(1, LPX_LO, 2.0, 0);  // value 0: below by 2
    lp.bounds(2, LPX_UP, 0, -3.0); // above by 3
    lp.bounds(3, LPX_LO, 1e-8, 0); // below by a tolerated amount
    lp.bounds(4, LPX_LO, 0, 0);
    lp.tagx = {0, LPX_BS, LPX_BS, LPX_BS, LPX_NL};
    Workspace w(lp);
    ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
    spx_dual_chuzr(w.get(), 1e-7);
    EXPECT_EQ(w->p, 2);
    EXPECT_EQ(w->p_tag, LPX_NU);
    w->dvec[2] = 4.0; // 9 / 4 < 4
    spx_dual_chuzr(w.get(), 1e-7);
    EXPECT_EQ(w->p, 1);
    EXPECT_EQ(w->p_tag, LPX_NL);
    w->bbar[1] = 2.0;
    w->bbar[2] = -3.0;
    spx_dual_chuzr(w.get(), 1e-7);
    EXPECT_EQ(w->p, 0);
}

// Dual ratio test on row 1 of a one-row problem: ap = row 1 of A.
struct DualChuzcCase {
    const char *what;
    double ap[4];
    double cost[4];
    int tag[4];
    int p_tag;
    double tol;
    int expect_q;
};

const DualChuzcCase dual_chuzc_cases[] = {
    // ratios d/ap over NL with ap > 0 and NU with ap < 0: 2, 1.5, skip, 0.
    {"textbook", {1, 2, -1, 1}, {2, 3, 1, 0}, {LPX_NL, LPX_NL, LPX_NL, LPX_NS}, LPX_NL, 0.0, 2},
    {"tie to larger pivot",
     {1, 2, 1, 1},
     {2, 4, 0, 0},
     {LPX_NL, LPX_NL, LPX_NS, LPX_NS},
     LPX_NL,
     0.0,
     2},
    // relaxed ratios 2.5, 1.6 and 1.75; the exact ones 1.5, 1.1 and 1.5 are
    // all within 1.6, and the largest pivot among them wins.
    {"harris", {1, 2, 4, 1}, {1.5, 2.2, 6.0, 0}, {LPX_NL, LPX_NL, LPX_NL, LPX_NS}, LPX_NL, 1.0, 3},
    // Leaving to its upper bound negates the row.
    {"upper", {-1, -2, 1, 1}, {2, 3, 1, 0}, {LPX_NL, LPX_NL, LPX_NL, LPX_NS}, LPX_NU, 0.0, 2},
    // A free non-basic column blocks at once.
    {"free", {1, 2, 0.5, 1}, {2, 3, 0, 0}, {LPX_NL, LPX_NL, LPX_NF, LPX_NS}, LPX_NL, 0.0, 3},
    {"none", {-1, -2, 1, 1}, {2, 3, 1, 0}, {LPX_NL, LPX_NL, LPX_NS, LPX_NS}, LPX_NL, 1e-7, 0},
};

TEST(SpxDualChuzc, TwoPassRatioTest) {
    for (const DualChuzcCase &c : dual_chuzc_cases) {
        SCOPED_TRACE(c.what);
        Lp lp(1, 4);
        lp.bounds(1, LPX_DB, -100, 100);
        for (int j = 1; j <= 4; j++) {
            lp.at(1, j) = c.ap[j - 1];
            int type = c.tag[j - 1] == LPX_NL ? LPX_LO : c.tag[j - 1] == LPX_NF ? LPX_FR : LPX_FX;
            lp.bounds(1 + j, type, 0, 0);
            lp.tagx[1 + j] = c.tag[j - 1];
            lp.coef[1 + j] = c.cost[j - 1];
        }
        Workspace w(lp);
        ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
        w->p = 1;
        w->p_tag = c.p_tag;
        spx_eval_rho(w.get(), 1, w->rho);
        spx_eval_row(w.get(), w->rho, w->ap);
        EXPECT_EQ(spx_dual_chuzc(w.get(), c.tol), 0);
        EXPECT_EQ(w->q, c.expect_q);
        for (int j = 1; j <= 4; j++) EXPECT_EQ(w->ap[j], c.ap[j - 1]) << "ap restored";
    }
}

TEST(SpxWeights, ReferenceSpaceIsResetWhenTheCountRunsOut) {
    Lp lp(2, 2);
    lp.at(1, 1) = 1.0;
    lp.at(1, 2) = 2.0;
    lp.at(2, 1) = 3.0;
    lp.at(2, 2) = 1.0;
    for (int k = 1; k <= 4; k++) lp.bounds(k, LPX_LO, 0, 0);
    lp.tagx = {0, LPX_BS, LPX_BS, LPX_NL, LPX_NL};
    Workspace w(lp);
    ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
    w->meth = 'P';
    spx_reset_refsp(w.get());
    EXPECT_EQ(w->ref_cnt, 1000);
    EXPECT_EQ(w->refsp[1], 0);
    EXPECT_EQ(w->refsp[3], 1);
    w->q = 1;
    w->p = 2;
    spx_eval_col(w.get(), 1, w->aq, 0);
    spx_eval_rho(w.get(), 2, w->rho);
    spx_eval_row(w.get(), w->rho, w->ap);
    w->ref_cnt = 1; // the last update of this reference space...
    spx_update_gvec(w.get());
    EXPECT_EQ(w->ref_cnt, 0);
    EXPECT_NE(w->gvec[1], 1.0);
    w->gvec[2] = 7.0;
    spx_update_gvec(w.get()); // ...and the next one resets instead
    EXPECT_EQ(w->ref_cnt, 1000);
    EXPECT_EQ(w->gvec[1], 1.0);
    EXPECT_EQ(w->gvec[2], 1.0);
    w->meth = 'D';
    w->dvec[1] = 5.0;
    w->ref_cnt = 0;
    spx_update_dvec(w.get());
    EXPECT_EQ(w->ref_cnt, 1000);
    EXPECT_EQ(w->dvec[1], 1.0);
    EXPECT_EQ(w->refsp[1], 1);
    EXPECT_EQ(w->refsp[3], 0);
    w->meth = 0;
}

TEST(SpxWeights, WeightBelowEpsilonIsReplacedWhereTheTableHasAZero) {
    // ap[3] = a_23 = 0 and aq[2] = a_23 = 0: those weights keep their values,
    // except that a value below the machine epsilon becomes 1.
    Lp lp(2, 3);
    lp.at(1, 1) = 1.0;
    lp.at(1, 2) = 2.0;
    lp.at(1, 3) = 1.0;
    lp.at(2, 1) = 3.0;
    lp.at(2, 2) = 1.0;
    for (int k = 1; k <= 5; k++) lp.bounds(k, LPX_LO, 0, 0);
    lp.tagx = {0, LPX_BS, LPX_BS, LPX_NL, LPX_NL, LPX_NL};
    Workspace w(lp);
    ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
    w->meth = 'P';
    spx_reset_refsp(w.get());
    w->q = 1;
    w->p = 2;
    spx_eval_col(w.get(), w->q, w->aq, 0);
    spx_eval_rho(w.get(), w->p, w->rho);
    spx_eval_row(w.get(), w->rho, w->ap);
    ASSERT_EQ(w->ap[3], 0.0);
    w->gvec[3] = 1e-300;
    spx_update_gvec(w.get());
    EXPECT_EQ(w->gvec[3], 1.0);
    w->meth = 'D';
    spx_reset_refsp(w.get());
    w->q = 3;
    w->p = 1;
    spx_eval_col(w.get(), w->q, w->aq, 0);
    spx_eval_rho(w.get(), w->p, w->rho);
    spx_eval_row(w.get(), w->rho, w->ap);
    ASSERT_EQ(w->aq[2], 0.0);
    w->dvec[2] = 0.0;
    spx_update_dvec(w.get());
    EXPECT_EQ(w->dvec[2], 1.0);
    w->meth = 0;
}

TEST(SpxWeightsDeathTest, ResetOutsideASearchIsAnInternalError) {
    Lp lp(1, 1);
    lp.at(1, 1) = 1.0;
    lp.tagx = {0, LPX_BS, LPX_NF};
    Workspace w(lp);
    EXPECT_FAULT_RE(spx_reset_refsp(w.get()),
                    "Assertion failed: spx->meth != spx->meth; file src/simplex/spx_pricing.cpp");
}

} // namespace
