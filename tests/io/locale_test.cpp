// Files keep the C form of numbers whatever locale the process has set.

#include <clocale>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "io/io_test_util.h"
#include "ovix.h"

namespace {

// Reads the whole file into one string. A file that cannot be opened gives an empty string and no
// error.
std::string contents(const char *path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// min 1.5 x + 2.25 y  subject to  0.5 <= 0.75 x + 1.25 y <= 10.5,  0 <= x <= 3.5,  y >= 0.
LPX *small_problem() {
    // The caller owns the problem and must delete it. The numbers used are exact in binary, so a
    // value that was written and read back can be compared with ==.
    LPX *lp = lpx_create_prob();
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    lpx_add_rows(lp, 1);
    lpx_add_cols(lp, 2);
    lpx_set_row_name(lp, 1, "r");
    lpx_set_col_name(lp, 1, "x");
    lpx_set_col_name(lp, 2, "y");
    lpx_set_row_bnds(lp, 1, LPX_DB, 0.5, 10.5);
    lpx_set_col_bnds(lp, 1, LPX_DB, 0.0, 3.5);
    lpx_set_col_bnds(lp, 2, LPX_LO, 0.0, 0.0);
    lpx_set_obj_coef(lp, 1, 1.5);
    lpx_set_obj_coef(lp, 2, 2.25);
    int ind[3] = {0, 1, 2};
    double val[3] = {0, 0.75, 1.25};
    lpx_set_mat_row(lp, 1, 2, ind, val);
    return lp;
}

// The locale belongs to the whole process, so TearDown puts back "C" for the tests that follow. A
// failed ASSERT in SetUp keeps the test body from running, so nothing passes by accident under the
// wrong locale.
class CommaLocaleFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the locale de_DE.UTF-8 is missing (scripts/setup.sh generates it)";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

} // namespace

TEST_F(CommaLocaleFiles, ProblemFilesWriteAndReadPoints) {
    struct Format {
        const char *tag;
        int (*write)(LPX *, const char *);
        LPX *(*read)(const char *);
    } formats[] = {{"mps", lpx_write_mps, lpx_read_mps},
                   {"freemps", lpx_write_freemps, lpx_read_freemps},
                   {"lp", lpx_write_cpxlp, lpx_read_cpxlp},
                   {"txt", lpx_write_prob, lpx_read_prob}};
    LPX *lp = small_problem();
    for (const Format &f : formats) {
        io_test::TempFile file(f.tag);
        ASSERT_EQ(f.write(lp, file.path()), 0) << f.tag;
        std::string text = contents(file.path());
        // 2.25 is the cost of y. Looking for both spellings also catches a file that lost the
        // number altogether.
        EXPECT_NE(text.find("2.25"), std::string::npos) << f.tag << ":\n" << text;
        EXPECT_EQ(text.find("2,25"), std::string::npos) << f.tag << ":\n" << text;
        LPX *back = f.read(file.path());
        ASSERT_NE(back, nullptr) << f.tag;
        // Counted from the end, y is the last column and x the one before it.
        int y = lpx_get_num_cols(back);
        EXPECT_EQ(lpx_get_obj_coef(back, y), 2.25) << f.tag;
        EXPECT_EQ(lpx_get_col_ub(back, y - 1), 3.5) << f.tag;
        lpx_delete_prob(back);
    }
    lpx_delete_prob(lp);
}

TEST_F(CommaLocaleFiles, ListingsAndReportsWritePoints) {
    LPX *lp = small_problem();
    lpx_set_obj_dir(lp, LPX_MAX);
    // The solution and sensitivity listings and the basis file need a solved problem. The optimum
    // is x = 3.5 and y = (10.5 - 2.625) / 1.25 = 6.3, so fractions do appear in the output.
    ASSERT_EQ(lpx_simplex(lp), LPX_E_OK);
    using Writer = int (*)(LPX *, const char *);
    for (Writer write : {Writer(lpx_print_prob), Writer(lpx_print_sol),
                         Writer(lpx_print_sens_bnds), Writer(lpx_write_bas)}) {
        io_test::TempFile file("listing");
        ASSERT_EQ(write(lp, file.path()), 0);
        std::string text = contents(file.path());
        // Only a comma directly between two digits counts as a decimal comma; one followed by a
        // blank is ordinary text.
        EXPECT_FALSE(std::regex_search(text, std::regex("[0-9],[0-9]"))) << text;
    }
    lpx_delete_prob(lp);
}
