// The stored basis: header checks, positions of the basic variables, the
// factorization the object owns, and the basis queries.

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/inv.h"
#include "prob/prob_test_util.h"

using prob_test::Prob;

namespace {

// Three rows and two columns; rows 1 and 3 and column 2 are basic.
void three_by_two(LPX *lp) {
    // Rows 1 and 3 and column 1 keep the status they are created with, basic for a row and
    // non-basic for a column, so only row 2 and column 2 are switched. One leaves the basis and
    // one enters it, which keeps three basic variables for three rows.
    lpx_add_rows(lp, 3);
    lpx_add_cols(lp, 2);
    lpx_set_row_bnds(lp, 2, LPX_LO, 0, 0);
    lpx_set_row_stat(lp, 2, LPX_NL);
    lpx_set_col_bnds(lp, 2, LPX_DB, 0, 1);
    lpx_set_col_stat(lp, 2, LPX_BS);
}

// Slot 0 is unused. A value k up to m = 3 names row k and a larger one names column k - 3. At no
// position does the value equal the position, so a query that confused the two would fail.
const int kHeader[] = {0, 3, 5, 1}; // rows 3 and 1, column 2 (k = 5)

} // namespace

TEST(Basis, ValidHeaderSetsPositions) {
    Prob lp;
    three_by_two(lp);
    EXPECT_EQ(lpx_is_b_avail(lp), 0);
    // The order must equal the number of rows. No factorization is computed here: storing looks at
    // the object's order and its valid flag.
    INV *inv = inv_create(3, 50);
    lpx_put_lp_basis(lp, LPX_B_VALID, kHeader, inv);
    EXPECT_EQ(lpx_is_b_avail(lp), 1);
    EXPECT_EQ(lpx_access_inv(lp), inv);
    for (int i = 1; i <= 3; i++) EXPECT_EQ(lpx_get_b_info(lp, i), kHeader[i]);
    // These are the inverse of the header: basis[1] = 3 puts row 3 at position 1 and basis[2] = 5
    // puts column 2 at position 2. Zero means non-basic.
    EXPECT_EQ(lpx_get_row_b_ind(lp, 1), 3);
    EXPECT_EQ(lpx_get_row_b_ind(lp, 2), 0);
    EXPECT_EQ(lpx_get_row_b_ind(lp, 3), 1);
    EXPECT_EQ(lpx_get_col_b_ind(lp, 1), 0);
    EXPECT_EQ(lpx_get_col_b_ind(lp, 2), 2);

    // Bounds do not change the basis matrix; statuses and scale factors do.
    lpx_set_row_bnds(lp, 1, LPX_DB, -1, 1);
    EXPECT_EQ(lpx_is_b_avail(lp), 1);
    // A scale factor changes the scaled coefficients from which the basis matrix is built, so the
    // factorization no longer matches it.
    lpx_set_rii(lp, 1, 2);
    EXPECT_EQ(lpx_is_b_avail(lp), 0);
    EXPECT_EQ(lpx_access_inv(lp), inv) << "kept for the next warm start";

    // Stored again without a header, the object's own header is checked.
    lpx_put_lp_basis(lp, LPX_B_VALID, nullptr, nullptr);
    // Null arguments leave the stored header and factorization in place, so position 2 still holds
    // 5 once the status is valid again.
    EXPECT_EQ(lpx_get_b_info(lp, 2), 5);
    lpx_put_lp_basis(lp, LPX_B_UNDEF, nullptr, nullptr);
    EXPECT_EQ(lpx_is_b_avail(lp), 0);
    EXPECT_EQ(lpx_access_inv(lp), inv);
}

TEST(Basis, ReplacedFactorizationIsReleased) {
    // The snapshot is taken while the problem owns exactly one factorization. The second has the
    // same dimensions, so memory can match the snapshot only if storing it frees the first.
    // Storing the same pointer again must skip that release, or the problem would keep a pointer
    // to freed memory.
    EXPECT_NO_LEAK({
        Prob lp;
        three_by_two(lp);
        INV *first = inv_create(3, 50);
        lpx_put_lp_basis(lp, LPX_B_UNDEF, nullptr, first);
        ovx_test::MemSnapshot one_inv;
        INV *second = inv_create(3, 50);
        lpx_put_lp_basis(lp, LPX_B_VALID, kHeader, second);
        EXPECT_TRUE(one_inv.unchanged()) << "the first factorization is released";
        EXPECT_EQ(lpx_access_inv(lp), second);
        lpx_put_lp_basis(lp, LPX_B_VALID, kHeader, second); // the same one again is kept
        EXPECT_EQ(lpx_access_inv(lp), second);
        EXPECT_TRUE(one_inv.unchanged());
    });
}

TEST(BasisDeathTest, HeaderAndFactorizationChecks) {
    Prob lp;
    three_by_two(lp);
    struct Case {
        int header[4];
        const char *msg;
    };
    // Valid references run from 1 to m + n = 5, so 0 and 6 lie just outside. References 2 and 4
    // are row 2 and column 1, both non-basic. A duplicate is reported at its second position: in
    // {3, 5, 3} that is basis[3].
    const Case cases[] = {
        {{0, 3, 5, 0}, "lpx_put_lp_basis: basis[3] = 0; invalid reference to basic variable"},
        {{0, 6, 5, 1}, "lpx_put_lp_basis: basis[1] = 6; invalid reference to basic variable"},
        {{0, 3, 2, 1}, "lpx_put_lp_basis: basis[2] = 2; invalid reference to non-basic row"},
        {{0, 3, 5, 3}, "lpx_put_lp_basis: basis[3] = 3; duplicate reference to basic row"},
        {{0, 3, 4, 1}, "lpx_put_lp_basis: basis[2] = 4; invalid reference to non-basic column"},
        {{0, 5, 3, 5}, "lpx_put_lp_basis: basis[3] = 5; duplicate reference to basic column"},
    };
    for (const Case &c : cases)
        EXPECT_FAULT(lpx_put_lp_basis(lp, LPX_B_VALID, c.header, inv_create(3, 50)), c.msg);
    EXPECT_FAULT(lpx_put_lp_basis(lp, 132, kHeader, nullptr),
                 "lpx_put_lp_basis: b_stat = 132; invalid basis status");
    // Nothing has been stored in this problem yet, so a null factorization has no owned one to
    // fall back on.
    EXPECT_FAULT(lpx_put_lp_basis(lp, LPX_B_VALID, kHeader, nullptr),
                 "lpx_put_lp_basis: factorization of basis matrix not provided");
    // Order 2 against three rows.
    EXPECT_FAULT(lpx_put_lp_basis(lp, LPX_B_VALID, kHeader, inv_create(2, 50)),
                 "lpx_put_lp_basis: factorization of basis matrix has wrong dimension");
    EXPECT_FAULT(
        {
            INV *inv = inv_create(3, 50);
            inv->valid = 0;
            lpx_put_lp_basis(lp, LPX_B_VALID, kHeader, inv);
        },
        "lpx_put_lp_basis: factorization of basis matrix is not valid");
    // With an undefined status nothing is checked.
    lpx_put_lp_basis(lp, LPX_B_UNDEF, cases[0].header, inv_create(2, 50));
    // A header holding 0 and a factorization of order 2 were both accepted, so the status alone
    // must keep the basis from being used.
    EXPECT_EQ(lpx_is_b_avail(lp), 0);
}

TEST(BasisDeathTest, QueriesNeedAnAvailableBasis) {
    Prob lp;
    three_by_two(lp);
    lpx_put_lp_basis(lp, LPX_B_VALID, kHeader, inv_create(3, 50));
    EXPECT_FAULT(lpx_get_b_info(lp, 0), "lpx_get_b_info: i = 0; index out of range");
    EXPECT_FAULT(lpx_get_b_info(lp, 4), "lpx_get_b_info: i = 4; index out of range");
    EXPECT_FAULT(lpx_get_row_b_ind(lp, 4), "lpx_get_row_b_ind: i = 4; row number out of range");
    EXPECT_FAULT(lpx_get_col_b_ind(lp, 3), "lpx_get_col_b_ind: j = 3; column number out of range");
    // The availability query itself asserts that a valid status comes with a usable factorization.
    // The pattern leaves the line number open so that edits to basis.cpp do not break the test.
    EXPECT_FAULT_RE(
        {
            lpx_access_inv(lp)->valid = 0;
            lpx_is_b_avail(lp);
        },
        "Assertion failed: lp->b_inv->valid; file src/prob/basis.cpp; line [0-9]+\n");
    // The new row makes m = 4 and resets the status, but the owned factorization keeps order 3.
    // The last check below relies on that mismatch.
    lpx_add_rows(lp, 1);
    EXPECT_EQ(lpx_is_b_avail(lp), 0);
    // Index 1 is in range in all three calls, so only the missing basis can cause the fault.
    EXPECT_FAULT(lpx_get_b_info(lp, 1), "lpx_get_b_info: LP basis is not available");
    EXPECT_FAULT(lpx_get_row_b_ind(lp, 1), "lpx_get_row_b_ind: LP basis is not available");
    EXPECT_FAULT(lpx_get_col_b_ind(lp, 1), "lpx_get_col_b_ind: LP basis is not available");
    // A factorization of the old dimension under a valid status is a broken invariant.
    EXPECT_FAULT_RE(
        {
            lp->b_stat = LPX_B_VALID;
            lpx_is_b_avail(lp);
        },
        "Assertion failed: lp->b_inv->m == lp->m; file src/prob/basis.cpp; line [0-9]+\n");
}
