// Starting bases: the standard basis and the advanced (triangular) basis.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/lpx_simplex.h"
#include "simplex/lp_builder.h"

namespace {

using lp_test::Bound;
using lp_test::Capture;
using lp_test::Elem;
using lp_test::make_lp;

// Rows come before columns in the result, so column j sits at index rows + j - 1. The expected
// lists below depend on that order.
std::vector<int> statuses(LPX *lp) {
    std::vector<int> s;
    for (int i = 1; i <= lpx_get_num_rows(lp); i++) s.push_back(lpx_get_row_stat(lp, i));
    for (int j = 1; j <= lpx_get_num_cols(lp); j++) s.push_back(lpx_get_col_stat(lp, j));
    return s;
}

// Columns of every type, double-bounded ones on both sides.
const std::vector<Bound> kColumns = {{LPX_FR, 0, 0},   {LPX_LO, 2, 0},   {LPX_UP, 0, -1},
                                     {LPX_DB, -10, 5}, {LPX_DB, -5, 10}, {LPX_DB, -3, 3},
                                     {LPX_FX, 4, 4}};

// Each row is expected basic whatever its type, the fixed one included, and each column non-basic.
// A double-bounded column takes the bound of smaller magnitude: -10..5 goes to the upper bound,
// -5..10 to the lower, and the tie -3..3 to the lower.
TEST(LpxStdBasis, RowsBasicColumnsOnTheirSmallerBound) {
    LPX *lp = make_lp(LPX_MIN, {{LPX_LO, 1, 0}, {LPX_FX, 2, 2}}, kColumns,
                      {{1, 1, 1.0}, {2, 7, 1.0}}, {});
    lpx_std_basis(lp);
    EXPECT_EQ(statuses(lp), (std::vector<int>{LPX_BS, LPX_BS, LPX_NF, LPX_NL, LPX_NU, LPX_NU,
                                              LPX_NL, LPX_NL, LPX_NS}));
    lpx_delete_prob(lp);
    // A problem without rows is legal here, whereas lpx_adv_basis ends in a fault on it. The one
    // column still gets a status, at 5 rather than -10.
    LPX *no_rows = make_lp(LPX_MIN, {}, {{LPX_DB, -10, 5}}, {}, {});
    lpx_std_basis(no_rows);
    EXPECT_EQ(statuses(no_rows), std::vector<int>{LPX_NU});
    lpx_delete_prob(no_rows);
}

TEST(LpxAdvBasis, DiagonalMatrixMakesEveryColumnBasic) {
    LPX *lp = make_lp(LPX_MIN, {{LPX_LO, 1, 0}, {LPX_LO, 1, 0}, {LPX_LO, 1, 0}},
                      {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                      {{1, 1, 2.0}, {2, 2, 3.0}, {3, 3, 4.0}}, {});
    // The hook has to be in place before the call, because the size of the triangular block is
    // checked through the printed line.
    Capture cap;
    lpx_adv_basis(lp);
    EXPECT_EQ(cap.lines, std::vector<std::string>{"lpx_adv_basis: size of triangular part = 3"});
    EXPECT_EQ(statuses(lp), (std::vector<int>{LPX_NL, LPX_NL, LPX_NL, LPX_BS, LPX_BS, LPX_BS}));
    // At message level 2 the line is no longer printed. The captured lines pile up across calls,
    // so the earlier one is cleared first.
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 2);
    cap.lines.clear();
    lpx_adv_basis(lp);
    EXPECT_TRUE(cap.lines.empty());
    lpx_delete_prob(lp);
}

TEST(LpxAdvBasis, FixedColumnsGiveTheStandardBasis) {
    LPX *lp = make_lp(LPX_MIN, {{LPX_LO, 1, 0}, {LPX_UP, 0, 1}}, {{LPX_FX, 1, 1}, {LPX_FX, 2, 2}},
                      {{1, 1, 1.0}, {1, 2, 1.0}, {2, 2, 1.0}}, {});
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    lpx_adv_basis(lp);
    // The statuses are copied out at this point because lpx_std_basis overwrites them in the same
    // problem object.
    std::vector<int> adv = statuses(lp);
    lpx_std_basis(lp);
    EXPECT_EQ(adv, statuses(lp));
    lpx_delete_prob(lp);
}

TEST(LpxAdvBasis, TriangularBasisIsValidAndSolves) {
    // Lower triangular structure plus a fixed row, whose own variable never
    // enters the triangular block but may become basic afterwards.
    std::vector<Elem> a = {{1, 1, 1.0}, {2, 1, 2.0}, {2, 2, 1.0}, {3, 1, 1.0}, {3, 2, 1.0},
                           {3, 3, 1.0}, {4, 1, 1.0}, {4, 4, 1.0}, {4, 2, 1.0}};
    LPX *lp = make_lp(LPX_MIN, {{LPX_LO, 1, 0}, {LPX_DB, 0, 10}, {LPX_FX, 6, 6}, {LPX_UP, 0, 20}},
                      {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}, {LPX_DB, -5, 10}, {LPX_FR, 0, 0}}, a,
                      {0, 1, 1, 1, 0});
    Capture cap;
    lpx_adv_basis(lp);
    ASSERT_EQ(cap.lines.size(), 1u);
    std::vector<int> s = statuses(lp);
    int basic = 0;
    // The comparison yields 0 or 1, so the sum counts basic variables. A valid basis has as many
    // of them as there are rows, here 4.
    for (int v : s) basic += v == LPX_BS;
    EXPECT_EQ(basic, 4);
    EXPECT_NE(cap.lines[0], "lpx_adv_basis: size of triangular part = 0");
    EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
    EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
    lpx_delete_prob(lp);
}

TEST(LpxAdvBasis, FixedRowIsBasicOnlyOutsideTheBlock) {
    // A single fixed row with one column: the column is the only candidate
    // of the block; the row's own variable is left non-basic.
    LPX *lp = make_lp(LPX_MIN, {{LPX_FX, 3, 3}}, {{LPX_LO, 0, 0}}, {{1, 1, 2.0}}, {});
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    lpx_adv_basis(lp);
    // The column has taken the only basic place, so the fixed row is non-basic at its fixed value.
    EXPECT_EQ(statuses(lp), (std::vector<int>{LPX_NS, LPX_BS}));
    lpx_delete_prob(lp);
    // With the column fixed too, nothing forms a block: the row is basic.
    lp = make_lp(LPX_MIN, {{LPX_FX, 3, 3}}, {{LPX_FX, 1, 1}}, {{1, 1, 2.0}}, {});
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    lpx_adv_basis(lp);
    EXPECT_EQ(statuses(lp), (std::vector<int>{LPX_BS, LPX_NS}));
    lpx_delete_prob(lp);
}

// Both problems have one dimension empty, and make_lp then skips the matching add call, which
// leaves a count of zero for lpx_adv_basis to reject.
TEST(LpxAdvBasisDeathTest, EmptyProblemsAreFatal) {
    EXPECT_FAULT(
        {
            LPX *lp = make_lp(LPX_MIN, {}, {{LPX_LO, 0, 0}}, {}, {});
            lpx_adv_basis(lp);
        },
        "lpx_adv_basis: problem has no rows");
    EXPECT_FAULT(
        {
            LPX *lp = make_lp(LPX_MIN, {{LPX_LO, 0, 0}}, {}, {}, {});
            lpx_adv_basis(lp);
        },
        "lpx_adv_basis: problem has no columns");
}

} // namespace
