// Sparse LU factorization.

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/luf.h"

namespace {

TEST(LufCreate, UnitMatrixOfOrderN) {
    EXPECT_NO_LEAK({
        LUF *luf = luf_create(3, 0);
        EXPECT_EQ(luf->n, 3);
        EXPECT_EQ(luf->valid, 1);
        EXPECT_EQ(luf->sv_size, 3 * 5 + 50);
        EXPECT_EQ(luf->sv_beg, 1);
        EXPECT_EQ(luf->sv_end, luf->sv_size + 1);
        EXPECT_EQ(luf->sv_head, 1);
        EXPECT_EQ(luf->sv_tail, 6);
        for (int i = 1; i <= 3; i++) {
            EXPECT_EQ(luf->vr_piv[i], 1.0);
            EXPECT_EQ(luf->pp_row[i], i);
            EXPECT_EQ(luf->qq_col[i], i);
        }
        EXPECT_EQ(luf->rank, 3);
        luf_delete(luf);
    });
}

} // namespace
