// Every Netlib problem through lpx_interior on the scaled problem: the
// optimum within 1e-6, except on the three problems where the method itself
// stops short (the numbers behind that are in the interior-point benchmarks).

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "io/netlib_util.h"
#include "ovix.h"

namespace {

// capri and pilot4: the two halves of their split free columns grow without
// bound, the normal equations become numerically singular and a residual
// test fails near the optimum.  vtpbase: the merit function has not halved
// in 30 iterations when the search is stopped, 23 iterations before it
// would have converged.
const std::map<std::string, int> kStopsShort = {
    {"capri", LPX_E_INSTAB}, {"pilot4", LPX_E_INSTAB}, {"vtpbase", LPX_E_NOCONV}};

TEST(NetlibInterior, EveryProblemSolvesToItsOptimum) {
    std::vector<io_test::NetlibProblem> problems = io_test::netlib_problems();
    ASSERT_EQ(problems.size(), io_test::kNetlibCount)
        << "Netlib problems missing in " << OVIX_NETLIB_DIR;
    for (const io_test::NetlibProblem &p : problems) {
        SCOPED_TRACE(p.name);
        LPX *lp = io_test::read_quietly(p);
        ASSERT_NE(lp, nullptr);
        lpx_scale_prob(lp);
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
        int ret;
        EXPECT_NO_LEAK(ret = lpx_interior(lp));
        auto known = kStopsShort.find(p.name);
        if (known != kStopsShort.end()) {
            EXPECT_EQ(ret, known->second);
            EXPECT_EQ(lpx_ipt_status(lp), LPX_T_UNDEF);
        } else {
            EXPECT_EQ(ret, LPX_E_OK);
            EXPECT_EQ(lpx_ipt_status(lp), LPX_T_OPT);
            double obj = lpx_ipt_obj_val(lp);
            EXPECT_LE(std::fabs(obj - p.optimum), 1e-6 * (1.0 + std::fabs(p.optimum)))
                << "objective " << obj << ", optimum " << p.optimum;
        }
        lpx_delete_prob(lp);
    }
}

} // namespace
