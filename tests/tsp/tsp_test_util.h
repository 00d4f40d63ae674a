// Helpers of the TSP reader tests: records freed with the test and reads of
// text that must fail.

#ifndef OVIX_TESTS_TSP_TSP_TEST_UTIL_H
#define OVIX_TESTS_TSP_TSP_TEST_UTIL_H

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "io/io_test_util.h"
#include "ovix/tsp.h"

namespace tsp_test {

using io_test::BadCase; // a bad file, the line its error is reported on and the message
using io_test::Messages;
using io_test::TempFile;

struct TspFree {
    void operator()(TSP *tsp) const { tsp_free_data(tsp); }
};
using Tsp = std::unique_ptr<TSP, TspFree>;

// Reads text through a temporary file; the caller's msgs collects the
// messages.
inline Tsp read_text(const std::string &text, Messages &msgs) {
    (void)msgs;
    TempFile file("tsp", text);
    return Tsp(tsp_read_data(file.path()));
}

// A failed read: null result, no memory left allocated, no file left open,
// and the last message equal to "<file>:<line>: <message>".
inline void expect_failure(const std::string &text, int line, const std::string &message) {
    TempFile file("bad", text);
    Messages msgs;
    ovx_test::MemSnapshot before;
    Tsp tsp(tsp_read_data(file.path()));
    EXPECT_EQ(tsp, nullptr) << text;
    tsp.reset();
    EXPECT_TRUE(before.unchanged()) << "memory left allocated after: " << message;
    EXPECT_EQ(msgs.last(), std::string(file.path()) + ":" + std::to_string(line) + ": " + message)
        << text;
    for (int k = 0; k < LIB_MAX_OPEN; k++)
        EXPECT_EQ(lib_env_ptr()->open_files[k], nullptr) << "file left open";
}

inline void expect_failure(const BadCase &c) {
    expect_failure(c.text, c.line, c.message);
}

// Length of the closed tour tour[1..n] by the instance's distances.
inline long long tour_length(TSP *inst, const int *tour, int n) {
    long long len = 0;
    for (int k = 1; k <= n; k++) len += tsp_distance(inst, tour[k], tour[k == n ? 1 : k + 1]);
    return len;
}

} // namespace tsp_test

#endif
