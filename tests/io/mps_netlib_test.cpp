// Every shared Netlib file reads with the sizes of optimal.tsv and leaves no
// memory behind once deleted.

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "io/netlib_util.h"
#include "ovix/lpx_io.h"

namespace {

// A print hook that drops the text it is given.
int quiet(void *, const char *) {
    return 1;
}

TEST(MpsNetlib, EveryFileReadsWithItsSizes) {
    auto problems = io_test::netlib_problems();
    // Without this check a missing list would give an empty loop and a passing test.
    ASSERT_EQ(problems.size(), io_test::kNetlibCount) << "optimal.tsv missing or incomplete";
    lib_set_print_hook(nullptr, quiet);
    for (const auto &p : problems) {
        // The snapshot is taken anew for each problem, before reading, so that a leak is reported
        // under the name of the file that caused it.
        ovx_test::MemSnapshot before;
        LPX *lp = lpx_read_mps(p.path().c_str());
        ASSERT_NE(lp, nullptr) << p.name;
        EXPECT_EQ(lpx_get_num_rows(lp), p.rows) << p.name;
        EXPECT_EQ(lpx_get_num_cols(lp), p.cols) << p.name;
        EXPECT_EQ(lpx_get_num_nz(lp), p.nonzeros) << p.name;
        lpx_delete_prob(lp);
        EXPECT_TRUE(before.unchanged()) << p.name << ": memory left allocated";
    }
    lib_set_print_hook(nullptr, nullptr);
}

} // namespace
