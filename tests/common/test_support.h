// Helpers shared by the ovix tests.

#ifndef OVIX_TESTS_COMMON_TEST_SUPPORT_H
#define OVIX_TESTS_COMMON_TEST_SUPPORT_H

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "ovix/lib.h"

namespace ovx_test {

// Fault hook of death tests: the message goes to stderr, where the death test
// matches it, and the process ends without further output.
inline int fault_to_stderr(void *, const char *msg) {
    std::fprintf(stderr, "%s\n", msg);
    std::fflush(stderr);
    return 1;
}

// A regular expression matching exactly the line msg.
inline std::string exact_line(const std::string &msg) {
    std::string re = "(^|\n)";
    for (char c : msg) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) re += '\\';
        re += c;
    }
    return re + "\n";
}

inline void install_fault_hook() {
    lib_set_fault_hook(nullptr, fault_to_stderr);
}

// Memory held by the library: checks that a piece of work gives back every block.
struct MemSnapshot {
    int count, total;
    MemSnapshot() : count(lib_env_ptr()->mem_count), total(lib_env_ptr()->mem_total) {}
    bool unchanged() const {
        return lib_env_ptr()->mem_count == count && lib_env_ptr()->mem_total == total;
    }
};

} // namespace ovx_test

// The statement ends the process through lib_fault with exactly this message.
// Like EXPECT_EXIT, a comma in the statement must stand inside parentheses.
#define EXPECT_FAULT(statement, msg)                                                               \
    EXPECT_EXIT(                                                                                   \
        {                                                                                          \
            ::ovx_test::install_fault_hook();                                                      \
            statement;                                                                             \
        },                                                                                         \
        ::testing::ExitedWithCode(1), ::ovx_test::exact_line(msg))

// The same with a regular expression, for messages that show pointers.
#define EXPECT_FAULT_RE(statement, regex)                                                          \
    EXPECT_EXIT(                                                                                   \
        {                                                                                          \
            ::ovx_test::install_fault_hook();                                                      \
            statement;                                                                             \
        },                                                                                         \
        ::testing::ExitedWithCode(1), regex)

#define EXPECT_NO_LEAK(statement)                                                                  \
    do {                                                                                           \
        ::ovx_test::MemSnapshot snap_;                                                             \
        statement;                                                                                 \
        EXPECT_TRUE(snap_.unchanged()) << "memory left allocated";                                 \
    } while (0)

#endif
