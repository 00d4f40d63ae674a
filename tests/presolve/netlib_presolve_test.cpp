// Every Netlib problem solved through the presolver with the default
// parameters: the published optimum, a recovered solution that satisfies the
// optimality conditions, and a recovered basis that is optimal as it stands.

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "io/netlib_util.h"
#include "ovix/lpx_basis.h"
#include "ovix/lpx_io.h"
#include "ovix/lpx_simplex.h"

namespace {

int swallow(void *, const char *) {
    return 1;
}

// The ratings are letters stored as int, and any letter other than these two fails the check.
bool good(int quality) {
    return quality == 'H' || quality == 'M';
}

TEST(NetlibPresolved, EveryProblemRecoversAnOptimalBasis) {
    std::vector<io_test::NetlibProblem> problems = io_test::netlib_problems();
    // Fatal, because an empty or short list would let the loop below pass without testing every
    // problem.
    ASSERT_EQ(problems.size(), io_test::kNetlibCount)
        << "Netlib problems missing in " << OVIX_NETLIB_DIR;
    for (const io_test::NetlibProblem &p : problems) {
        SCOPED_TRACE(p.name);
        lib_set_print_hook(nullptr, swallow);
        LPX *lp = lpx_read_mps(p.path().c_str());
        // Restored before the null check, since a failing ASSERT returns at once and would leave
        // the hook in place.
        lib_set_print_hook(nullptr, nullptr);
        ASSERT_NE(lp, nullptr);
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 1);
        lpx_set_int_parm(lp, LPX_K_PRESOL, 1);
        // Taken after the read, so the problem object's own blocks belong to the baseline and only
        // what the solve leaves behind counts.
        ovx_test::MemSnapshot snap;
        EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
        EXPECT_TRUE(snap.unchanged()) << "memory left allocated";
        ASSERT_EQ(lpx_get_status(lp), LPX_OPT);
        double obj = lpx_get_obj_val(lp);
        // Relative for large optima and absolute near zero: an optimum of 999 allows an error of
        // 1e-4, an optimum of 0 allows 1e-7.
        EXPECT_LE(std::fabs(obj - p.optimum), 1e-7 * (1.0 + std::fabs(p.optimum)))
            << "objective " << obj << ", optimum " << p.optimum;
        for (int scaled : {1, 0}) {
            LPXKKT kkt;
            lpx_check_kkt(lp, scaled, &kkt);
            EXPECT_TRUE(good(kkt.pe_quality) && good(kkt.pb_quality) && good(kkt.de_quality) &&
                        good(kkt.db_quality))
                << "scaled " << scaled << ": " << static_cast<char>(kkt.pe_quality)
                << static_cast<char>(kkt.pb_quality) << static_cast<char>(kkt.de_quality)
                << static_cast<char>(kkt.db_quality);
        }
        // The count carries on from one solve to the next, so it must be read before the second
        // solve. That solve starts from the recovered basis without the presolver, and an equal
        // count afterwards means it needed no iteration.
        int iters = lpx_get_int_parm(lp, LPX_K_ITCNT);
        lpx_set_int_parm(lp, LPX_K_PRESOL, 0);
        EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
        EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
        EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ITCNT), iters) << "the recovered basis is not optimal";
        lpx_delete_prob(lp);
    }
}

} // namespace
