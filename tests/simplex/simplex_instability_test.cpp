// Small valid problems on which the simplex method meets numerical trouble
// it cannot get over: the solve must end with a clear failure instead of
// going round a circle or failing an internal check, and where scaling or
// another method avoids the trouble, the optimum must still be found.

#include <cmath>
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/lpx_basis.h"
#include "ovix/lpx_io.h"
#include "ovix/lpx_simplex.h"
#include "simplex/lp_builder.h"

namespace {

using lp_test::Capture;

const char *const kGiveUp =
    "spx_simplex: numerical instability recurs at the same basis; search terminated";

// How a problem file is solved: scaling option (-1: not scaled), initial
// basis, DUAL and PRICE.
struct Setup {
    int scale;
    bool advanced;
    int dual, price;
};

std::string describe(const char *file, const Setup &s) {
    return std::string(file) + " scale " + std::to_string(s.scale) +
           (s.advanced ? " advanced" : " standard") + " dual " + std::to_string(s.dual) +
           " price " + std::to_string(s.price);
}

// Reads the file and solves it with an iteration limit far above what the
// problem needs, so that a search going round a circle ends too.
int solve(LPX *lp, const Setup &s) {
    lpx_set_int_parm(lp, LPX_K_ITLIM, 10000);
    lpx_set_int_parm(lp, LPX_K_DUAL, s.dual);
    lpx_set_int_parm(lp, LPX_K_PRICE, s.price);
    if (s.scale >= 0) {
        lpx_set_int_parm(lp, LPX_K_SCALE, s.scale);
        lpx_scale_prob(lp);
    }
    if (s.advanced)
        lpx_adv_basis(lp);
    else
        lpx_std_basis(lp);
    return lpx_simplex(lp);
}

bool fair(int quality) {
    return quality == 'H' || quality == 'M';
}

struct Case {
    const char *file;
    Setup setup;
    // NaN: the solve gives up; otherwise the optimal value.
    double optimum;
};

// lp_instability_cycle.txt: coefficients from 1e-4 to 1e18.  Unscaled, the
// relative pivot tolerance hides the only row that limits the entering
// column in phase I, which thus flips it to its far bound; phase II flips it
// back, and the rounding in the basic values of order 1e35 leaves the first
// row violated by 3 once more.  The optimum, 7.25, has x1 = 0.75.
// lp_pivots_below_tolerance.txt: from the advanced basis, unscaled, phase I
// meets a column whose only limiting elements lie below the pivot
// tolerance; the true optimum is reached from the standard basis and after
// scaling.
// lp_pivot_row_zero.txt (phase II) and lp_pivot_row_zero_phase1.txt: rows
// equal but for the sign and coefficients up to 1e18 leave the basis so
// near singular that, unscaled, the pivot row computed from B^-T has an
// exact zero where the column computed from B^-1 has a pivot well above
// the tolerance.  The first has the optimum 5e6 (x2 at its upper bound),
// found after scaling.  lp_pivot_column_zero_dual.txt: the same in the
// dual simplex, unscaled: the column has an exact zero where the pivot row
// has its pivot (the two rows are parallel, and the problem is infeasible).
const Case kCases[] = {
    {"lp_instability_cycle.txt", {-1, true, 0, 1}, NAN},
    {"lp_instability_cycle.txt", {-1, true, 0, 0}, NAN},
    {"lp_instability_cycle.txt", {-1, false, 0, 1}, NAN},
    {"lp_instability_cycle.txt", {2, true, 0, 1}, NAN},
    {"lp_instability_cycle.txt", {3, true, 1, 1}, NAN},
    {"lp_instability_cycle.txt", {-1, true, 1, 1}, 7.25},
    {"lp_instability_cycle.txt", {1, true, 0, 1}, 7.25},
    {"lp_pivots_below_tolerance.txt", {-1, true, 0, 1}, NAN},
    {"lp_pivots_below_tolerance.txt", {-1, true, 1, 1}, NAN},
    {"lp_pivots_below_tolerance.txt", {-1, true, 0, 0}, NAN},
    {"lp_pivots_below_tolerance.txt", {-1, false, 0, 1}, 4.41661666666667},
    {"lp_pivots_below_tolerance.txt", {2, true, 0, 1}, 4.41661666666667},
    {"lp_pivots_below_tolerance.txt", {1, true, 1, 1}, 4.41661666666667},
    {"lp_pivot_row_zero.txt", {-1, true, 0, 1}, NAN},
    {"lp_pivot_row_zero.txt", {-1, true, 1, 1}, NAN},
    {"lp_pivot_row_zero.txt", {1, true, 0, 1}, 5e6},
    {"lp_pivot_row_zero.txt", {2, true, 0, 1}, 5e6},
    {"lp_pivot_row_zero_phase1.txt", {-1, true, 0, 1}, NAN},
    {"lp_pivot_row_zero_phase1.txt", {-1, true, 0, 0}, NAN},
    {"lp_pivot_column_zero_dual.txt", {-1, true, 1, 1}, NAN},
    {"lp_pivot_column_zero_dual.txt", {-1, true, 1, 0}, NAN},
};

// Reads the file of every case, solves it as the case says and hands the
// problem, the result and the messages to check.
template <std::size_t N, typename Check>
void solve_each(const Case (&cases)[N], Check check) {
    for (const Case &c : cases) {
        SCOPED_TRACE(describe(c.file, c.setup));
        EXPECT_NO_LEAK({
            Capture cap;
            LPX *lp = lpx_read_prob((std::string(OVIX_TEST_DATA_DIR) + "/" + c.file).c_str());
            ASSERT_NE(lp, nullptr);
            int ret = solve(lp, c.setup);
            check(c, lp, ret, cap);
            lpx_delete_prob(lp);
        });
    }
}

TEST(SimplexInstability, EndsWithAFailureOrTheOptimum) {
    solve_each(kCases, [](const Case &c, LPX *lp, int ret, const Capture &cap) {
        if (std::isnan(c.optimum)) {
            EXPECT_EQ(ret, LPX_E_SING);
            EXPECT_EQ(lpx_get_status(lp), LPX_UNDEF);
            EXPECT_EQ(lpx_get_prim_stat(lp), LPX_P_UNDEF);
            EXPECT_EQ(lpx_get_dual_stat(lp), LPX_D_UNDEF);
            ASSERT_FALSE(cap.lines.empty());
            EXPECT_EQ(cap.lines.back(), kGiveUp);
            // The circle is left the second time round, and the basis
            // reached is handed over with its factorization.
            EXPECT_LT(lpx_get_int_parm(lp, LPX_K_ITCNT), 100);
            EXPECT_TRUE(lpx_is_b_avail(lp));
        } else {
            EXPECT_EQ(ret, LPX_E_OK);
            EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
            EXPECT_NEAR(lpx_get_obj_val(lp), c.optimum, 1e-9 * (1.0 + std::fabs(c.optimum)));
            LPXKKT kkt;
            lpx_check_kkt(lp, 0, &kkt);
            EXPECT_TRUE(fair(kkt.pe_quality) && fair(kkt.pb_quality) && fair(kkt.de_quality) &&
                        fair(kkt.db_quality));
        }
    });
}

// Problems on which phase II, after scaling, goes round a circle of bases:
// rounding in the reduced costs of coefficients up to 1e18 makes the pivot
// that leads back look improving, on both sides of it.
// lp_cycle_phase2.txt: two variables swap places for ever; the optimum is
// 1.85e19 - 6, which rounds to 1.85e19.  lp_cycle_phase2_wide.txt: the
// optimum has x4 = 1, x5 = 1e17 + 3 and x6 just below -8e8, about
// -7.998999959999712e20.  lp_cycle_phase1.txt: phase I goes round; with
// x1 at most 8 and x3 at most 8.0075 the three equality rows cannot hold
// together, so there is no feasible point.  Every search must leave the
// circle and end with the answer in a few iterations, not at the
// iteration limit.  An optimum of NaN stands for no feasible solution.
const Case kCircles[] = {
    {"lp_cycle_phase2.txt", {1, true, 0, 1}, 1.85e19},
    {"lp_cycle_phase2.txt", {1, true, 0, 0}, 1.85e19},
    {"lp_cycle_phase2.txt", {1, true, 1, 1}, 1.85e19},
    {"lp_cycle_phase2_wide.txt", {1, true, 0, 1}, -7.998999959999712e20},
    {"lp_cycle_phase2_wide.txt", {2, true, 0, 1}, -7.998999959999712e20},
    {"lp_cycle_phase2_wide.txt", {3, false, 1, 0}, -7.998999959999712e20},
    {"lp_cycle_phase1.txt", {1, true, 0, 1}, NAN},
    {"lp_cycle_phase1.txt", {1, true, 0, 0}, NAN},
};

TEST(SimplexInstability, ACircleOfBasesIsLeft) {
    solve_each(kCircles, [](const Case &c, LPX *lp, int ret, const Capture &) {
        EXPECT_EQ(ret, LPX_E_OK);
        EXPECT_LT(lpx_get_int_parm(lp, LPX_K_ITCNT), 100);
        if (std::isnan(c.optimum)) {
            EXPECT_EQ(lpx_get_prim_stat(lp), LPX_P_NOFEAS);
        } else {
            EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
            EXPECT_NEAR(lpx_get_obj_val(lp), c.optimum, 1e-9 * std::fabs(c.optimum));
        }
    });
}

} // namespace
