// The sensitivity report: its file, its figures, and what they mean.

#include <cstdio>
#include <string>

#include "basis/basis_test_util.h"
#include "basis/sens_meaning.h"
#include "common/test_support.h"

namespace {

using basis_test::MessageLog;
using basis_test::Prob;

void name_mixed(LPX *lp) {
    lpx_set_row_name(lp, 1, "demand");
    lpx_set_row_name(lp, 3, "capacity_limit");
    lpx_set_col_name(lp, 1, "x1");
    lpx_set_col_name(lp, 3, "a_long_name13");
}

// The lines of a file that follow the line starting with head.
std::vector<std::string> lines_after(const std::string &text, const std::string &head, int count) {
    std::vector<std::string> out;
    size_t pos = text.find("\n" + head);
    if (pos == std::string::npos) return out;
    pos++;
    for (int t = 0; t <= count; t++) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) break;
        if (t > 0) out.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

TEST(SensReport, GoldenFileOfTheMixedProblem) {
    Prob lp;
    basis_test::build_mixed(lp);
    name_mixed(lp);
    ASSERT_EQ(basis_test::solve_quietly(lp), LPX_E_OK);
    std::string path = basis_test::temp_path("sens_mixed.txt");
    MessageLog log;
    ASSERT_EQ(lpx_print_sens_bnds(lp, path.c_str()), 0);
    EXPECT_TRUE(
        log.has("lpx_print_sens_bnds: writing LP problem solution bounds to `" + path + "'..."));
    EXPECT_EQ(basis_test::read_file(path), basis_test::golden("sens_bnds_mixed.txt"));
    // The report rounds while it reads and leaves the caller's setting alone.
    EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ROUND), 0);
    lpx_set_int_parm(lp, LPX_K_ROUND, 1);
    ASSERT_EQ(lpx_print_sens_bnds(lp, path.c_str()), 0);
    EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ROUND), 1);
    EXPECT_EQ(basis_test::read_file(path), basis_test::golden("sens_bnds_mixed.txt"));
    std::remove(path.c_str());
}

// Writes the report of a problem with an optimal basis and checks its
// figures by re-solving with each parameter changed.
void expect_report_means_what_it_says(LPX *lp) {
    std::string path = basis_test::temp_path("sens_meaning.txt");
    {
        MessageLog quiet;
        ASSERT_EQ(lpx_print_sens_bnds(lp, path.c_str()), 0);
    }
    ASSERT_EQ(lpx_get_status(lp), LPX_OPT);
    std::string text = basis_test::read_file(path);
    std::remove(path.c_str());
    auto rep = basis_test::parse_sens_report(text, lpx_get_num_rows(lp));
    ASSERT_EQ(rep.objective.size(), static_cast<size_t>(lpx_get_num_cols(lp)));
    auto res = basis_test::check_sens_meaning(lp, rep);
    EXPECT_GT(res.checks, 0);
    for (const auto &f : res.failures) ADD_FAILURE() << f;
}

TEST(SensReport, RangesOfTheMixedProblemHoldWhenResolving) {
    Prob lp;
    basis_test::build_mixed(lp);
    ASSERT_EQ(basis_test::solve_quietly(lp), LPX_E_OK);
    expect_report_means_what_it_says(lp);
}

TEST(SensReport, RangesOfAScaledMaximizationHoldWhenResolving) {
    Prob lp;
    basis_test::build_two_by_two(lp);
    basis_test::set_odd_scale_factors(lp, 9);
    ASSERT_EQ(basis_test::solve_quietly(lp), LPX_E_OK);
    expect_report_means_what_it_says(lp);
}

// max x1 + x2 on the rows of the two-by-two problem, at the vertex (3, 1):
// r2 is non-basic with reduced cost 0, so the cost of x1 cannot rise at all
// without x1 = 4, x2 = 0 becoming the only optimum.
TEST(SensReport, ZeroReducedCostLimitsTheCostRangeOfABasicColumn) {
    Prob lp;
    basis_test::build_two_by_two(lp);
    lpx_set_obj_coef(lp, 2, 1.0);
    basis_test::set_two_by_two_optimal_basis(lp);
    std::string path = basis_test::temp_path("sens_degenerate.txt");
    {
        MessageLog quiet;
        ASSERT_EQ(lpx_print_sens_bnds(lp, path.c_str()), 0);
    }
    ASSERT_EQ(lpx_get_status(lp), LPX_OPT);
    ASSERT_EQ(lpx_get_row_dual(lp, 2), 0.0);
    auto rep = basis_test::parse_sens_report(basis_test::read_file(path), 2);
    std::remove(path.c_str());
    // x1 = (3 r1 - r2)/2: r1 (reduced cost 1) allows a decrease of 1/1.5.
    EXPECT_EQ(rep.objective[1].inc, 0.0);
    EXPECT_NEAR(rep.objective[1].dec, 2.0 / 3.0, 1e-6);
    auto res = basis_test::check_sens_meaning(lp, rep);
    for (const auto &f : res.failures) ADD_FAILURE() << f;
}

// r1: x1 - x2 = 0, r2: x3 - x4 = 0; min x1 + x3 with x1 >= 5, x2 fixed just
// above 5, x3 in [0, 10], x4 fixed at 4, x5 in [0, 1] at its upper bound
// with no cost, x6 named with 13 characters.
void build_edges(LPX *lp) {
    lpx_add_rows(lp, 2);
    lpx_add_cols(lp, 6);
    const int ia[] = {0, 1, 1, 2, 2};
    const int ja[] = {0, 1, 2, 3, 4};
    const double ar[] = {0, 1.0, -1.0, 1.0, -1.0};
    lpx_load_matrix(lp, 4, ia, ja, ar);
    for (int i = 1; i <= 2; i++) lpx_set_row_bnds(lp, i, LPX_FX, 0.0, 0.0);
    lpx_set_col_bnds(lp, 1, LPX_LO, 5.0, 0.0);
    lpx_set_col_bnds(lp, 2, LPX_FX, 5.0 + 1e-13, 0.0);
    lpx_set_col_bnds(lp, 3, LPX_DB, 0.0, 10.0);
    lpx_set_col_bnds(lp, 4, LPX_FX, 4.0, 0.0);
    lpx_set_col_bnds(lp, 5, LPX_DB, 0.0, 1.0);
    lpx_set_col_name(lp, 6, "thirteenchars");
    lpx_set_obj_coef(lp, 1, 1.0);
    lpx_set_obj_coef(lp, 3, 1.0);
    lpx_set_col_stat(lp, 1, LPX_BS);
    lpx_set_col_stat(lp, 3, LPX_BS);
    lpx_set_col_stat(lp, 5, LPX_NU);
    for (int i = 1; i <= 2; i++) lpx_set_row_stat(lp, i, LPX_NS);
}

TEST(SensReport, NumberAndNameFieldsAtTheirEdges) {
    Prob lp;
    build_edges(lp);
    ASSERT_FALSE(lpx_is_b_avail(lp));
    std::string path = basis_test::temp_path("sens_edges.txt");
    {
        MessageLog quiet;
        // The basis was never factorized: the report does it.
        ASSERT_EQ(lpx_print_sens_bnds(lp, path.c_str()), 0);
    }
    EXPECT_TRUE(lpx_is_b_avail(lp));
    std::string text = basis_test::read_file(path);
    std::remove(path.c_str());
    EXPECT_NE(text.find("Status:     OPTIMAL\n"), std::string::npos);
    auto objective = lines_after(text, "------ ------------ -- -------------", 7);
    ASSERT_EQ(objective.size(), 7u);
    // A fixed column may change its cost without limit; -(-0) prints as 0.
    EXPECT_EQ(objective[1], "     2              NS             0      infinity      infinity ");
    EXPECT_EQ(objective[4], "     5              NU             0             0      infinity ");
    EXPECT_EQ(objective[5], "     6 thirteenchars");
    EXPECT_EQ(objective[6], "                    NS             0      infinity      infinity ");
    size_t vars = text.find("Variable Bounds Analysis");
    ASSERT_NE(vars, std::string::npos);
    auto bounds = lines_after(text.substr(vars - 1), "------", 8);
    ASSERT_EQ(bounds.size(), 8u);
    // x1 lies 1e-13 above its lower bound.
    EXPECT_EQ(bounds[0], "     1              B  ");
    EXPECT_EQ(bounds[1], "         LOWER                     5         < eps      infinity ");
    // x3 = 4 in [0, 10].
    EXPECT_EQ(bounds[5], "     3              B  ");
    EXPECT_EQ(bounds[6], "         LOWER                     0             4      infinity ");
    EXPECT_EQ(bounds[7], "         UPPER                    10      infinity             6 ");
}

TEST(SensReport, SolutionThatIsNotOptimalGetsNoRanges) {
    Prob lp;
    basis_test::build_one_by_one(lp, 1.0);
    lpx_set_row_bnds(lp, 1, LPX_UP, 0.0, 1.0);
    lpx_set_col_bnds(lp, 1, LPX_LO, 2.0, 0.0);
    lpx_set_obj_coef(lp, 1, 1.0);
    basis_test::solve_quietly(lp);
    ASSERT_EQ(lpx_get_status(lp), LPX_NOFEAS);
    std::string path = basis_test::temp_path("sens_infeasible.txt");
    {
        MessageLog quiet;
        ASSERT_EQ(lpx_print_sens_bnds(lp, path.c_str()), 0);
    }
    // The solver's finding survives the recomputation of the solution.
    EXPECT_EQ(lpx_get_status(lp), LPX_NOFEAS);
    std::string text = basis_test::read_file(path);
    std::remove(path.c_str());
    EXPECT_NE(text.find("Status:     INFEASIBLE (FINAL)\n"), std::string::npos);
    const std::string tail = "For more details, consult a text on linear programming.\n"
                             "No range information since solution is not optimal.\n"
                             "\nEnd of output\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.find("Analysis"), std::string::npos);
}

TEST(SensReport, FailuresAreReportedAndLeaveNoFileOpen) {
    {
        Prob lp(0, 2);
        MessageLog log;
        std::string path = basis_test::temp_path("sens_empty.txt");
        EXPECT_EQ(lpx_print_sens_bnds(lp, path.c_str()), 1);
        EXPECT_TRUE(log.has("lpx_print_sens_bnds: basis information not available (may be a "
                            "presolve issue)"));
        EXPECT_EQ(std::fopen(path.c_str(), "r"), nullptr);
    }
    Prob lp;
    basis_test::build_two_by_two(lp);
    ASSERT_EQ(basis_test::solve_quietly(lp), LPX_E_OK);
    {
        MessageLog log;
        EXPECT_EQ(lpx_print_sens_bnds(lp, "/nonexistent-folder/sens.txt"), 1);
        EXPECT_TRUE(log.has("lpx_print_sens_bnds: can't create `/nonexistent-folder/sens.txt' - "
                            "No such file or directory"));
    }
    {
        MessageLog log;
        EXPECT_EQ(lpx_print_sens_bnds(lp, "/dev/full"), 1);
        EXPECT_TRUE(
            log.has("lpx_print_sens_bnds: can't write to `/dev/full' - No space left on device"));
    }
    for (FILE *fp : lib_env_ptr()->open_files) EXPECT_EQ(fp, nullptr);
}

} // namespace
