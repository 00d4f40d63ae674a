// Every Netlib problem solves to its published optimum, with the primal and
// with the dual simplex, from a scaled problem and an advanced basis.

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ovix/lib.h"
#include "ovix/lpx_io.h"
#include "ovix/lpx_simplex.h"

namespace {

struct Problem {
    std::string name;
    int rows, cols, nonzeros;
    double optimum;
};

std::vector<Problem> read_optima() {
    std::vector<Problem> list;
    std::ifstream in(std::string(OVIX_NETLIB_DIR) + "/optimal.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Problem p;
        if (fields >> p.name >> p.rows >> p.cols >> p.nonzeros >> p.optimum) list.push_back(p);
    }
    return list;
}

int swallow(void *, const char *) {
    return 1;
}

class Netlib : public ::testing::TestWithParam<int> {};

TEST_P(Netlib, EveryProblemSolvesToItsOptimum) {
    std::vector<Problem> problems = read_optima();
    ASSERT_EQ(problems.size(), 45u) << "Netlib problems missing in " << OVIX_NETLIB_DIR;
    int dual = GetParam();
    for (const Problem &p : problems) {
        SCOPED_TRACE(p.name);
        std::string file = std::string(OVIX_NETLIB_DIR) + "/" + p.name + ".mps";
        lib_set_print_hook(nullptr, swallow);
        LPX *lp = lpx_read_mps(file.c_str());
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
        lpx_delete_prob(lp);
    }
}

INSTANTIATE_TEST_SUITE_P(Simplex, Netlib, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param ? "Dual" : "Primal"; });

} // namespace
