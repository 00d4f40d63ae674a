// The MIP test problems: each solves to its known optimum with the default
// rules and with every branching rule under every backtracking rule.

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "mip/mip_test_util.h"

namespace {

using mip_test::MipProblem;

// -1 for BRANCH and BTRACK: the problem's parameters are left alone.
using Case = std::tuple<std::string, int, int>;

std::vector<Case> cases() {
    std::vector<Case> list;
    for (const MipProblem &p : mip_test::mip_problems()) {
        list.emplace_back(p.name, -1, -1);
        for (int branch = 0; branch <= 3; branch++)
            for (int btrack = 0; btrack <= 3; btrack++) list.emplace_back(p.name, branch, btrack);
    }
    return list;
}

std::string case_name(const testing::TestParamInfo<Case> &info) {
    auto [name, branch, btrack] = info.param;
    if (branch < 0) return name + "_defaults";
    return name + "_branch" + std::to_string(branch) + "_btrack" + std::to_string(btrack);
}

class MipData : public testing::TestWithParam<Case> {};

TEST_P(MipData, SolvesToTheKnownOptimum) {
    auto [name, branch, btrack] = GetParam();
#ifdef __SANITIZE_ADDRESS__
    // The weaker branching rules take lseu and egout through up to 200000
    // nodes: a minute each under the sanitizers, which the smaller problems
    // and the generated ones cover on the same paths.
    if ((name == "lseu" || name == "egout") && branch >= 0 && branch != 2)
        GTEST_SKIP() << "long search, run in the release build";
#endif
    const MipProblem *problem = nullptr;
    std::vector<MipProblem> all = mip_test::mip_problems();
    for (const MipProblem &p : all)
        if (p.name == name) problem = &p;
    ASSERT_NE(problem, nullptr);
    LPX *lp = mip_test::read_mip(name);
    ASSERT_NE(lp, nullptr) << problem->path();
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    if (branch >= 0) {
        lpx_set_int_parm(lp, LPX_K_BRANCH, branch);
        lpx_set_int_parm(lp, LPX_K_BTRACK, btrack);
    }
    ASSERT_TRUE(mip_test::solve_relaxation(lp));
    mip_test::Capture quiet;
    EXPECT_NO_LEAK(ASSERT_EQ(lpx_integer(lp), LPX_E_OK));
    if (!problem->feasible) {
        EXPECT_EQ(lpx_mip_status(lp), LPX_I_NOFEAS);
    } else {
        ASSERT_EQ(lpx_mip_status(lp), LPX_I_OPT);
        EXPECT_TRUE(mip_test::same_objective(lpx_mip_obj_val(lp), problem->optimum))
            << lpx_mip_obj_val(lp) << " against " << problem->optimum;
        EXPECT_LE(mip_test::mip_violation(lp), 1e-6);
    }
    lpx_delete_prob(lp);
}

INSTANTIATE_TEST_SUITE_P(Shared, MipData, testing::ValuesIn(cases()), case_name);

TEST(MipDataSet, IsComplete) {
    EXPECT_EQ(mip_test::mip_problems().size(), 5u) << OVIX_MIP_DIR;
}

} // namespace
