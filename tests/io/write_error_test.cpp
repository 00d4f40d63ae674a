// A stream that fails while the file is written: every writer reports it
// and returns 1.

#include <cerrno>
#include <cstring>
#include <string>

#include "io/io_test_util.h"
#include "io/small_problem.h"

namespace {

// Passes one problem to each writer with /dev/full as the target, a Linux device that opens
// normally but fails writes with ENOSPC, so the error arises after the open. Each case has its own
// message collector and memory snapshot, which ties a failure to one writer.
TEST(WriteError, EveryWriterReportsAFullDevice) {
    struct Case {
        int (*write)(LPX *, const char *);
        const char *who;
    };
    const Case cases[] = {{lpx_write_mps, "lpx_write_mps"},
                          {lpx_write_freemps, "lpx_write_freemps"},
                          {lpx_write_cpxlp, "lpx_write_cpxlp"},
                          {lpx_write_prob, "lpx_write_prob"},
                          {lpx_write_bas, "lpx_write_bas"}};
    io_test::Lp lp(io_test::small_problem());
    for (const auto &c : cases) {
        io_test::Messages msgs;
        ovx_test::MemSnapshot before;
        EXPECT_EQ(c.write(lp, "/dev/full"), 1) << c.who;
        EXPECT_TRUE(before.unchanged()) << c.who;
        EXPECT_EQ(msgs.last(),
                  std::string(c.who) + ": write error on `/dev/full' - " + std::strerror(ENOSPC));
        // The failed writer must still close its stream, which empties its slot in this table.
        for (int k = 0; k < LIB_MAX_OPEN; k++)
            EXPECT_EQ(lib_env_ptr()->open_files[k], nullptr) << c.who << ": file left open";
    }
}

} // namespace
