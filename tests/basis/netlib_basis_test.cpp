// Basis analysis on the optimal solutions of the Netlib problems: quality of
// the optimality conditions, the sensitivity report of each problem, and
// the meaning of the reported ranges on some of them.

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "basis/basis_test_util.h"
#include "basis/sens_meaning.h"
#include "io/netlib_util.h"

namespace {

using basis_test::MessageLog;

// Runs the basis analysis on each problem of the Netlib list, one parameterized test instance per
// problem. NetlibOptimum reads and solves the problem and compares the objective with the recorded
// optimum before a test body starts, so the bodies can rely on an optimal basis in lp_.
// NetlibSensMeaning inherits that setup but runs on a short list only. The count is tested
// separately because an incomplete list would otherwise just produce fewer tests.
TEST(NetlibBasis, AllProblemsAreThere) {
    EXPECT_EQ(io_test::netlib_problems().size(), io_test::kNetlibCount)
        << "optimal.tsv missing or incomplete in " << OVIX_NETLIB_DIR;
}

class NetlibOptimum : public ::testing::TestWithParam<io_test::NetlibProblem> {
  protected:
    void SetUp() override {
        lp_ = basis_test::scaled_optimum(basis_test::read_netlib(GetParam().name));
        ASSERT_NE(lp_, nullptr) << "cannot read or solve " << GetParam().name;
        double z = lpx_get_obj_val(lp_), opt = GetParam().optimum;
        // The tolerance is relative for large optima and absolute near zero: for an optimum of
        // -1000 it is 1e-7 * 1001, about 1e-4. A fatal failure here keeps the test body from
        // running.
        ASSERT_LE(std::fabs(z - opt), 1e-7 * (1.0 + std::fabs(opt))) << z << " vs " << opt;
    }
    // Runs even after a failed SetUp, when lp_ can still be null.
    void TearDown() override {
        if (lp_ != nullptr) lpx_delete_prob(lp_);
    }
    LPX *lp_ = nullptr;
};

bool high_or_medium(int q) {
    return q == 'H' || q == 'M';
}

TEST_P(NetlibOptimum, OptimalityConditionsHoldScaledAndUnscaled) {
    for (int scaled : {1, 0}) {
        SCOPED_TRACE(scaled ? "scaled" : "unscaled");
        LPXKKT kkt;
        lpx_check_kkt(lp_, scaled, &kkt);
        EXPECT_PRED1(high_or_medium, kkt.pe_quality) << kkt.pe_re_max << " row " << kkt.pe_re_row;
        EXPECT_PRED1(high_or_medium, kkt.pb_quality) << kkt.pb_re_max << " var " << kkt.pb_re_ind;
        EXPECT_PRED1(high_or_medium, kkt.de_quality) << kkt.de_re_max << " col " << kkt.de_re_col;
        EXPECT_PRED1(high_or_medium, kkt.db_quality) << kkt.db_re_max << " var " << kkt.db_re_ind;
        EXPECT_EQ(kkt.cs_quality, 'H');
    }
}

TEST_P(NetlibOptimum, SensitivityReportIsWritten) {
    std::string path = basis_test::temp_path("sens_" + GetParam().name + ".txt");
    {
        MessageLog quiet;
        ASSERT_EQ(lpx_print_sens_bnds(lp_, path.c_str()), 0);
    }
    std::string text = basis_test::read_file(path);
    std::remove(path.c_str());
    EXPECT_NE(text.find("Status:     OPTIMAL\n"), std::string::npos);
    auto rep = basis_test::parse_sens_report(text, lpx_get_num_rows(lp_));
    // The map is keyed by column number, so a column that is missing from the report makes it too
    // small.
    EXPECT_EQ(rep.objective.size(), static_cast<size_t>(lpx_get_num_cols(lp_)));
    const std::string tail = "\nEnd of output\n";
    // Without this the unsigned subtraction below would wrap around on a short text and substr
    // would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

INSTANTIATE_TEST_SUITE_P(All, NetlibOptimum, ::testing::ValuesIn(io_test::netlib_problems()),
                         [](const auto &info) {
                             std::string s = info.param.name;
                             // Test names may hold only letters, digits and underscores.
                             for (char &c : s)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return s;
                         });

// A suite of its own, so that its test is instantiated for the short list and not for all
// problems.
class NetlibSensMeaning : public NetlibOptimum {};

TEST_P(NetlibSensMeaning, RangesHoldWhenResolving) {
    std::string path = basis_test::temp_path("sens_meaning_" + GetParam().name + ".txt");
    {
        MessageLog quiet;
        ASSERT_EQ(lpx_print_sens_bnds(lp_, path.c_str()), 0);
    }
    auto rep = basis_test::parse_sens_report(basis_test::read_file(path), lpx_get_num_rows(lp_));
    std::remove(path.c_str());
    auto res = basis_test::check_sens_meaning(lp_, rep);
    // A report from which nothing was parsed would otherwise pass with no failures.
    EXPECT_GT(res.checks, 0);
    // Prints at most ten failures; the comparison after the loop still fails with the full count.
    int shown = 0;
    for (const auto &f : res.failures)
        if (shown++ < 10) ADD_FAILURE() << f;
    EXPECT_EQ(res.failures.size(), 0u) << "of " << res.checks << " checks";
}

// Each check solves twice, once changed and once restored, and a column's cost alone takes up to
// four checks, so the work grows quickly with problem size. A name absent from the Netlib list is
// skipped silently.
std::vector<io_test::NetlibProblem> meaning_problems() {
    std::vector<io_test::NetlibProblem> list;
    for (const auto &p : io_test::netlib_problems())
        for (const char *name :
             {"afiro", "sc50a", "sc50b", "kb2", "adlittle", "blend", "share2b", "stocfor1", "sc105",
              "scagr7", "recipe", "boeing2", "vtpbase", "brandy", "e226"})
            if (p.name == name) list.push_back(p);
    return list;
}

INSTANTIATE_TEST_SUITE_P(Small, NetlibSensMeaning, ::testing::ValuesIn(meaning_problems()),
                         [](const auto &info) { return info.param.name; });

} // namespace
