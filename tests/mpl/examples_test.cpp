// The example models: each reads with its data, solves to the optimum stated
// in examples/models/README.md and writes exactly the output stored beside it.

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "mpl/mpl_test_util.h"
#include "ovix/lpx_mip.h"
#include "ovix/lpx_simplex.h"

using namespace mpl_test;

namespace {

// model is a base name to which .mod and .out are added, while data is a complete file name.
struct Example {
    const char *model, *data; // data: nullptr when the model file holds it
    int dir;
    double optimum;
    bool integer; // integer or binary variables: solved by branch and bound too
};

// GoogleTest finds this overload by argument-dependent lookup. Without it a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const Example &e, std::ostream *os) {
    *os << e.model;
}

std::string in_examples(const std::string &name) {
    return std::string(OVIX_EXAMPLES_DIR) + "/models/" + name;
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, so a
// missing .out file shows up as a mismatch.
std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ExampleModel : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleModel, SolvesAndWritesItsOutput) {
    const Example &e = GetParam();
    std::string model = in_examples(std::string(e.model) + ".mod");
    std::string data = e.data == nullptr ? "" : in_examples(e.data);
    TempFile out("out.txt");
    Messages msgs;
    ovx_test::MemSnapshot before;
    MPL *mpl = mpl_initialize();
    // A result of 1 means that the data are still to come; 2 means that the model file had its own
    // data section.
    ASSERT_EQ(mpl_read_model(mpl, model.c_str(), e.data != nullptr), e.data != nullptr ? 1 : 2)
        << msgs.all();
    if (e.data != nullptr) {
        ASSERT_EQ(mpl_read_data(mpl, data.c_str()), 2) << msgs.all();
    }
    ASSERT_EQ(mpl_generate(mpl, out.path()), 3) << msgs.all();
    LPX *lp = lpx_extract_prob(mpl);
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    ASSERT_EQ(lpx_simplex(lp), LPX_E_OK);
    EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
    EXPECT_EQ(lpx_get_obj_dir(lp), e.dir);
    // The tolerance grows with the optimum: about 4e-6 for 4150 and 1e-8 for 9.
    EXPECT_NEAR(lpx_get_obj_val(lp), e.optimum, 1e-9 * (1 + std::fabs(e.optimum)));
    bool mip = lpx_get_class(lp) == LPX_MIP;
    EXPECT_EQ(mip, e.integer);
    if (mip) {
        // Branch and bound starts from the optimal basis left by lpx_simplex, so the order of the
        // two calls matters. The same optimum is expected from both, which holds because the
        // relaxations of these integer models already reach it.
        ASSERT_EQ(lpx_integer(lp), LPX_E_OK);
        EXPECT_EQ(lpx_mip_status(lp), LPX_I_OPT);
        EXPECT_NEAR(lpx_mip_obj_val(lp), e.optimum, 1e-9 * (1 + std::fabs(e.optimum)));
    }
    ASSERT_NE(mpl_has_solve_stmt(mpl), 0);
    // Columns have the same numbers in the problem object and in the translator. The values must
    // be stored before mpl_postsolve, which prints them.
    for (int j = 1; j <= lpx_get_num_cols(lp); j++)
        mpl_put_col_value(mpl, j, mip ? lpx_mip_col_val(lp, j) : lpx_get_col_prim(lp, j));
    EXPECT_EQ(mpl_postsolve(mpl), 3) << msgs.all();
    lpx_delete_prob(lp);
    mpl_terminate(mpl);
    EXPECT_TRUE(before.unchanged());
    EXPECT_EQ(out.read(), slurp(in_examples(std::string(e.model) + ".out")));
    // lpx_read_model gives the same problem in one call
    Lp again(
        lpx_read_model(model.c_str(), e.data == nullptr ? nullptr : data.c_str(), "/dev/null"));
    ASSERT_NE(again.get(), nullptr);
    lpx_set_int_parm(again, LPX_K_MSGLEV, 0);
    ASSERT_EQ(lpx_simplex(again), LPX_E_OK);
    EXPECT_NEAR(lpx_get_obj_val(again), e.optimum, 1e-9 * (1 + std::fabs(e.optimum)));
}

// The diet optimum is kept as a quotient so that no digits are lost to rounding.
const Example kExamples[] = {
    {"transport", "transport.dat", LPX_MIN, 4150, false}, {"assign", nullptr, LPX_MIN, 9, true},
    {"production", nullptr, LPX_MIN, 2260, true},         {"shortest", nullptr, LPX_MIN, 11, true},
    {"diet", nullptr, LPX_MIN, 870.0 / 133.0, false},     {"bakery", nullptr, LPX_MAX, 20, true},
};

INSTANTIATE_TEST_SUITE_P(Examples, ExampleModel, ::testing::ValuesIn(kExamples));

} // namespace
