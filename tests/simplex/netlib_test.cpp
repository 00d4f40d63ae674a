// Every Netlib problem solves to its published optimum, with the primal and
// with the dual simplex, from a scaled problem and an advanced basis, and the
// stored solution meets the optimality conditions with high or medium
// quality in the problem's own units and in the scaled ones.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ovix/lib.h"
#include "ovix/lpx_basis.h"
#include "ovix/lpx_io.h"
#include "io/netlib_util.h"
#include "ovix/lpx_simplex.h"

namespace {

int swallow(void *, const char *) {
    return 1;
}

bool high_or_medium(int quality) {
    return quality == 'H' || quality == 'M';
}

class Netlib : public ::testing::TestWithParam<int> {};

TEST_P(Netlib, EveryProblemSolvesToItsOptimum) {
    std::vector<io_test::NetlibProblem> problems = io_test::netlib_problems();
    ASSERT_EQ(problems.size(), io_test::kNetlibCount)
        << "Netlib problems missing in " << OVIX_NETLIB_DIR;
    int dual = GetParam();
    for (const io_test::NetlibProblem &p : problems) {
        SCOPED_TRACE(p.name);
        lib_set_print_hook(nullptr, swallow);
        LPX *lp = lpx_read_mps(p.path().c_str());
        lib_set_print_hook(nullptr, nullptr);
        ASSERT_NE(lp, nullptr);
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 1);
        lpx_set_int_parm(lp, LPX_K_DUAL, dual);
        lpx_scale_prob(lp);
        lpx_adv_basis(lp);
        EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
        EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
        double obj = lpx_get_obj_val(lp);
        EXPECT_LE(std::fabs(obj - p.optimum), 1e-7 * (1.0 + std::fabs(p.optimum)))
            << "objective " << obj << ", optimum " << p.optimum;
        for (int scaled : {0, 1}) {
            if (lpx_get_status(lp) != LPX_OPT) break;
            SCOPED_TRACE(scaled ? "scaled" : "unscaled");
            LPXKKT kkt;
            lpx_check_kkt(lp, scaled, &kkt);
            EXPECT_PRED1(high_or_medium, kkt.pe_quality) << "row " << kkt.pe_re_row;
            EXPECT_PRED1(high_or_medium, kkt.pb_quality) << "variable " << kkt.pb_re_ind;
            EXPECT_PRED1(high_or_medium, kkt.de_quality) << "column " << kkt.de_re_col;
            EXPECT_PRED1(high_or_medium, kkt.db_quality) << "variable " << kkt.db_re_ind;
        }
        lpx_delete_prob(lp);
    }
}

INSTANTIATE_TEST_SUITE_P(Simplex, Netlib, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param ? "Dual" : "Primal"; });

} // namespace
