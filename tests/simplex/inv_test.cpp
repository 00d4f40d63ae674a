// Basis factorization and its updates.

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/inv.h"

namespace {

TEST(InvCreate, UnitMatrixOfOrderM) {
    {
        ovx_test::MemSnapshot snap;
        INV *inv = inv_create(4, 50);
        EXPECT_EQ(inv->m, 4);
        EXPECT_EQ(inv->valid, 1);
        EXPECT_EQ(inv->luf->n, 4);
        EXPECT_EQ(inv->cc_len, -1);
        EXPECT_EQ(inv->upd_tol, 1e-6);
        inv_delete(inv);
        EXPECT_TRUE(snap.unchanged()) << "memory left allocated";
    }
}

} // namespace
