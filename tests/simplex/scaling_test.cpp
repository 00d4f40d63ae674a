// Scale factors: the methods of the SCALE parameter, the lines that the
// geometric mean prints, and the checks of the scaling methods.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/lpx_simplex.h"
#include "simplex/lp_builder.h"
#include "simplex/scaling_methods.h"

namespace {

using lp_test::Capture;
using lp_test::make_lp;
using Lines = std::vector<std::string>;

// 3 x 3 with magnitudes from 0.001 to 1000, and an empty third row.
LPX *badly_scaled() {
    // The nonzero magnitudes run from 0.001 to 1000, so their ratio is 1e6, the figure the
    // geometric mean test expects to see printed. Column 3 has a single element, 40.
    return make_lp(LPX_MIN, {{LPX_FR, 0, 0}, {LPX_FR, 0, 0}, {LPX_FR, 0, 0}},
                   {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                   {{1, 1, 1000.0}, {1, 2, -2.0}, {2, 1, 0.5}, {2, 2, 0.001}, {2, 3, 40.0}},
                   {0, 1, 1, 1});
}

// Largest scaled magnitude of row i (rows) or column j.
double largest(LPX *lp, int k, bool row) {
    // Four slots hold up to three elements, since the matrix getters fill from index 1.
    int ind[4];
    double val[4], big = 0.0;
    int len = row ? lpx_get_mat_row(lp, k, ind, val) : lpx_get_mat_col(lp, k, ind, val);
    for (int t = 1; t <= len; t++) {
        // For a row, ind holds column numbers, and for a column it holds row numbers, so the fixed
        // index k and ind[t] swap places between the two factors. An empty row or column leaves
        // the result at 0.
        double r = lpx_get_rii(lp, row ? k : ind[t]), s = lpx_get_sjj(lp, row ? ind[t] : k);
        big = std::fmax(big, std::fabs(val[t]) * r * s);
    }
    return big;
}

// Columns must reach 1 exactly while rows only have to stay at or below it. Dividing rows by their
// largest elements, 1000 and 40, leaves column 2 with a largest value of 0.002; its factor of 500
// then lifts that to 1 without pushing any row above 1.
TEST(LpxScaleProb, EquilibrationGivesEveryColumnALargestElementOfOne) {
    for (int scale : {1, 3}) {
        LPX *lp = badly_scaled();
        lpx_set_int_parm(lp, LPX_K_SCALE, scale);
        Capture cap;
        lpx_scale_prob(lp);
        for (int j = 1; j <= 3; j++) EXPECT_NEAR(largest(lp, j, false), 1.0, 1e-15) << j;
        for (int i = 1; i <= 2; i++) EXPECT_LE(largest(lp, i, true), 1.0 + 1e-15) << i;
        EXPECT_EQ(lpx_get_rii(lp, 3), 1.0); // an empty row keeps its factor
        // Checked before the second scaling call below, which would add to the captured lines when
        // SCALE is 3.
        EXPECT_EQ(cap.lines.size(), scale == 3 ? 2u : 0u);
        // Each call starts from 1, so a second call gives the same factors.
        std::vector<double> once;
        // Row factors land in once[0..2] and column factors in once[3..5], hence the 2 + j offset
        // below. The comparison is exact, as a repeated computation from the same start must not
        // drift.
        for (int i = 1; i <= 3; i++) once.push_back(lpx_get_rii(lp, i));
        for (int j = 1; j <= 3; j++) once.push_back(lpx_get_sjj(lp, j));
        lpx_scale_prob(lp);
        for (int i = 1; i <= 3; i++) EXPECT_EQ(lpx_get_rii(lp, i), once[i - 1]);
        for (int j = 1; j <= 3; j++) EXPECT_EQ(lpx_get_sjj(lp, j), once[2 + j]);
        lpx_unscale_prob(lp);
        for (int i = 1; i <= 3; i++) EXPECT_EQ(lpx_get_rii(lp, i), 1.0);
        for (int j = 1; j <= 3; j++) EXPECT_EQ(lpx_get_sjj(lp, j), 1.0);
        lpx_delete_prob(lp);
    }
}

TEST(LpxScaleProb, GeometricMeanPrintsTheRatioBeforeAndAfter) {
    LPX *lp = badly_scaled();
    lpx_set_int_parm(lp, LPX_K_SCALE, 2);
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0); // printed whatever the level
    Capture cap;
    lpx_scale_prob(lp);
    // Asserted rather than expected, because both lines are indexed below.
    ASSERT_EQ(cap.lines.size(), 2u);
    EXPECT_EQ(cap.lines[0], "gm_scal: max / min = 1.000e+06");
    double after = std::stod(cap.lines[1].substr(std::string("gm_scal: max / min = ").size()));
    // A loose bound: the ratio must shrink by more than a factor of 1000, without tying the test
    // to the iteration's exact result. A largest-to-smallest ratio can't fall below 1.
    EXPECT_LT(after, 1e3);
    EXPECT_GE(after, 1.0);
    lpx_delete_prob(lp);
}

TEST(LpxScaleProb, UnitMatrixNeedsNoScaling) {
    for (int scale : {1, 2, 3}) {
        LPX *lp =
            make_lp(LPX_MIN, {{LPX_FR, 0, 0}, {LPX_FR, 0, 0}}, {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                    {{1, 1, 1.0}, {1, 2, -1.0}, {2, 1, -1.0}, {2, 2, -1.0}}, {});
        lpx_set_int_parm(lp, LPX_K_SCALE, scale);
        Capture cap;
        lpx_scale_prob(lp);
        Lines expect;
        // Signs don't count, so every magnitude is 1 and the ratio is 1 both before and after.
        // SCALE 1 prints nothing and leaves the expected list empty.
        if (scale >= 2)
            expect = {"gm_scal: max / min = 1.000e+00", "gm_scal: max / min = 1.000e+00"};
        EXPECT_EQ(cap.lines, expect);
        for (int k = 1; k <= 2; k++) {
            EXPECT_EQ(lpx_get_rii(lp, k), 1.0);
            EXPECT_EQ(lpx_get_sjj(lp, k), 1.0);
        }
        lpx_delete_prob(lp);
    }
}

TEST(LpxScaleProb, NoScalingAndEmptyProblemsGiveUnitFactors) {
    LPX *lp = badly_scaled();
    // A factor other than 1 is planted first, so a call that merely left the factors alone would
    // fail.
    lpx_set_rii(lp, 1, 7.0);
    lpx_set_int_parm(lp, LPX_K_SCALE, 0);
    Capture cap;
    lpx_scale_prob(lp);
    EXPECT_EQ(lpx_get_rii(lp, 1), 1.0);
    lpx_delete_prob(lp);
    // With no rows there is nothing to average. The planted factor 3 must still be reset, and the
    // capture, open since the first problem, must stay empty even though SCALE is 2.
    LPX *empty = make_lp(LPX_MIN, {}, {{LPX_LO, 0, 0}}, {}, {});
    lpx_set_sjj(empty, 1, 3.0);
    lpx_set_int_parm(empty, LPX_K_SCALE, 2);
    lpx_scale_prob(empty);
    EXPECT_EQ(lpx_get_sjj(empty, 1), 1.0);
    lpx_delete_prob(empty);
    EXPECT_TRUE(cap.lines.empty());
}

TEST(LpxScaleProb, SolutionIsTheSameScaledOrNot) {
    auto solve = [](int scale) {
        // The optimum is x1 = 3 and x2 = 1, with objective 3*3 + 2*1 = 11. Row 1 is tight at 4000
        // and row 2 is slack at 0.006, so the duals are 0.002 and 0, and column 1 has reduced cost
        // 3 - 1000*0.002 = 1. The optimum is unique and nondegenerate, so different pivot paths
        // must agree on all six values.
        LPX *lp = make_lp(
            LPX_MAX, {{LPX_UP, 0, 4000}, {LPX_DB, -1, 0.007}}, {{LPX_DB, 0, 3}, {LPX_LO, 0, 0}},
            {{1, 1, 1000.0}, {1, 2, 1000.0}, {2, 1, 0.001}, {2, 2, 0.003}}, {0, 3, 2});
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
        lpx_set_int_parm(lp, LPX_K_SCALE, scale);
        Capture cap;
        lpx_scale_prob(lp);
        EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
        std::vector<double> v{lpx_get_obj_val(lp),     lpx_get_col_prim(lp, 1),
                              lpx_get_col_prim(lp, 2), lpx_get_row_dual(lp, 1),
                              lpx_get_row_dual(lp, 2), lpx_get_col_dual(lp, 1)};
        lpx_delete_prob(lp);
        return v;
    };
    std::vector<double> plain = solve(0);
    for (int scale : {1, 2, 3}) {
        std::vector<double> v = solve(scale);
        // The tolerance is relative for large values and absolute near zero, which suits the zero
        // dual of row 2.
        for (size_t k = 0; k < v.size(); k++)
            EXPECT_NEAR(v[k], plain[k], 1e-9 * (1 + std::fabs(plain[k]))) << scale << " " << k;
    }
}

TEST(LpxScaleProb, ElementsNearTheEndsOfTheDoubleRangeGiveUsableFactors) {
    // Products of such elements leave the range of doubles; the factors must
    // stay positive and finite (a zero factor was fatal, an infinite one
    // spoiled the solve).
    const double elements[][2] = {{1e200, 1e250}, {1e-200, 1e-250}, {1e-320, 1.0}};
    // 1e200 * 1e250 overflows to infinity and 1e-200 * 1e-250 underflows to zero. 1e-320 is
    // subnormal, and its reciprocal overflows.
    for (const auto &e : elements) {
        for (int scale : {1, 2, 3}) {
            SCOPED_TRACE(::testing::Message() << e[0] << " " << e[1] << " SCALE " << scale);
            LPX *lp =
                make_lp(LPX_MIN, {{LPX_FR, 0, 0}, {LPX_FR, 0, 0}}, {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                        {{1, 1, e[0]}, {1, 2, e[1]}, {2, 2, 1.0}}, {});
            lpx_set_int_parm(lp, LPX_K_SCALE, scale);
            Capture cap;
            lpx_scale_prob(lp);
            for (int k = 1; k <= 2; k++) {
                for (double f : {lpx_get_rii(lp, k), lpx_get_sjj(lp, k)}) {
                    EXPECT_GT(f, 0.0);
                    EXPECT_TRUE(std::isfinite(f));
                }
            }
            lpx_delete_prob(lp);
        }
    }
}

// An accessor that returns what a test tells it to.
struct BadMatrix {
    // The defaults pass the length and index checks, so each case below spoils just one field.
    int row_len = 1, col_len = 1, index = 1;
};

// A positive k asks for a row and any other k for a column; the answer doesn't otherwise depend on
// k.
int bad_mat(void *info, int k, int ndx[], double val[]) {
    BadMatrix *b = static_cast<BadMatrix *>(info);
    int len = k > 0 ? b->row_len : b->col_len;
    // Writing stops at two elements, the order of the matrices used here, even when the reported
    // length is 3. A negative length writes nothing.
    for (int t = 1; t <= len && t <= 2; t++) {
        ndx[t] = b->index;
        val[t] = 1.0;
    }
    return len;
}

TEST(ScalingMethodsDeathTest, InvalidArgumentsAndMatrixDataAreFatal) {
    using ovx::scaling::eq_scal;
    using ovx::scaling::gm_scal;
    // Slot 0 is unused, as the factors are indexed from 1.
    double R[3] = {0, 1, 1}, S[3] = {0, 1, 1};
    BadMatrix ok;
    EXPECT_FAULT(eq_scal(0, 2, &ok, bad_mat, R, S, 0), "eq_scal: m = 0; n = 2; invalid parameters");
    EXPECT_FAULT(gm_scal(2, 0, &ok, bad_mat, R, S, 0, 20, 0.01),
                 "gm_scal: m = 2; n = 0; invalid parameters");
    BadMatrix long_row{3, 1, 1};
    EXPECT_FAULT(eq_scal(2, 2, &long_row, bad_mat, R, S, 0),
                 "eq_scal: i = 1; len = 3; invalid row length");
    // The same index 3 serves as a column number when rows are read first and as a row number when
    // columns are.
    BadMatrix bad_index{1, 1, 3};
    EXPECT_FAULT(gm_scal(2, 2, &bad_index, bad_mat, R, S, 0, 20, 0.01),
                 "gm_scal: i = 1; j = 3; invalid column index");
    // Columns first (ord = 1): the column checks come first.
    EXPECT_FAULT(eq_scal(2, 2, &bad_index, bad_mat, R, S, 1),
                 "eq_scal: i = 3; j = 1; invalid row index");
    // The row data is valid, so the row pass succeeds and the fault comes from the column pass
    // that follows.
    BadMatrix long_col{1, -1, 1};
    EXPECT_FAULT(eq_scal(2, 2, &long_col, bad_mat, R, S, 0),
                 "eq_scal: j = 1; len = -1; invalid column length");
}

} // namespace
