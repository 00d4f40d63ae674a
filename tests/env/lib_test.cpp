// Environment, hooks, messages, fatal errors, checked memory, files, time.

#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "env/calendar.h"
#include "ovix/lib.h"

using ovx_test::exact_line;

namespace {

// Collects the messages a hook sees.
struct HookLog {
    // Every message is followed by '|', so the text shows where one ends and the next begins.
    std::string text;
    // The hook's return value: 0 lets the line go on to stdout, nonzero keeps it back.
    int result = 0;
};

// info is the pointer given when the hook was set. It must point to a HookLog that lives as long
// as the hook stays in place.
int log_hook(void *info, const char *msg) {
    auto *log = static_cast<HookLog *>(info);
    log->text += msg;
    log->text += '|';
    return log->result;
}

// The message passes through "%s", so percent signs in it are not taken as conversions. The result
// includes the newline that lib_print adds.
std::string printed(const char *msg) {
    testing::internal::CaptureStdout();
    lib_print("%s", msg);
    return testing::internal::GetCapturedStdout();
}

} // namespace

TEST(Environment, LifecycleCodes) {
    // The result is ignored because earlier use may or may not have left an environment. From here
    // on there is none, which the codes below depend on.
    lib_free_env();
    // lib_get_ptr only looks and gives null when there is no environment, whereas lib_env_ptr
    // creates one when needed.
    EXPECT_EQ(lib_get_ptr(), nullptr);
    EXPECT_EQ(lib_free_env(), 1);
    EXPECT_EQ(lib_init_env(), 0);
    EXPECT_EQ(lib_init_env(), 1);
    LIBENV *env = lib_env_ptr();
    EXPECT_EQ(env->mem_limit, INT_MAX);
    EXPECT_EQ(env->mem_count, 0);
    EXPECT_EQ(env->print_hook, nullptr);
    for (FILE *fp : env->open_files) EXPECT_EQ(fp, nullptr);
    EXPECT_EQ(lib_free_env(), 0);
    EXPECT_EQ(lib_get_ptr(), nullptr);
}

// The blocks and the stream are deliberately not released here, since freeing the environment has
// to do it. Pointers to them, and to the old environment, are dead afterwards.
TEST(Environment, FreeEnvReleasesBlocksAndFilesAndHooks) {
    lib_free_env();
    HookLog log;
    // Setting the hook already creates the new environment, so the two allocations below are the
    // only blocks counted in it.
    lib_set_print_hook(&log, log_hook);
    lib_umalloc(100);
    lib_umalloc(200);
    FILE *fp = lib_ufopen("/dev/null", "r");
    ASSERT_NE(fp, nullptr);
    EXPECT_EQ(lib_env_ptr()->mem_count, 2);
    EXPECT_EQ(lib_free_env(), 0);
    // A later use starts afresh: no counters, no files, no hook.
    LIBENV *env = lib_env_ptr();
    EXPECT_EQ(env->mem_count, 0);
    EXPECT_EQ(env->mem_total, 0);
    EXPECT_EQ(env->mem_blocks, nullptr);
    EXPECT_EQ(env->open_files[0], nullptr);
    EXPECT_EQ(printed("after"), "after\n");
    EXPECT_EQ(log.text, "");
}

TEST(Messages, PrintHookResultDecidesWhetherStdoutSeesTheLine) {
    HookLog log;
    lib_set_print_hook(&log, log_hook);
    log.result = 0;
    EXPECT_EQ(printed("through"), "through\n");
    log.result = 1;
    EXPECT_EQ(printed("taken"), "");
    EXPECT_EQ(log.text, "through|taken|");
    // The hook holds a pointer to the local log, so it must be removed before this test returns.
    lib_set_print_hook(nullptr, nullptr);
    EXPECT_EQ(printed("plain"), "plain\n");
}

TEST(Messages, FormatsLikePrintf) {
    testing::internal::CaptureStdout();
    lib_print("%s = %d; %.3f", "x", -7, 2.5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "x = -7; 2.500\n");
}

// The limit of 4095 characters applies to the formatted message; the newline comes on top of it.
TEST(Messages, LongestMessageIsPrinted) {
    std::string msg(4095, 'm');
    EXPECT_EQ(printed(msg.c_str()), msg + "\n");
}

TEST(MessagesDeathTest, OverlongMessageIsAnAssertion) {
    std::string msg(4096, 'm');
    EXPECT_FAULT_RE(lib_print("%s", msg.c_str()),
                    "^Assertion failed: strlen\\(msg\\) <= 4095; file src/env/messages\\.cpp; "
                    "line [0-9]+\n$");
    EXPECT_FAULT_RE(lib_fault("%s", msg.c_str()), "^Assertion failed: strlen\\(msg\\) <= 4095");
}

TEST(MessagesDeathTest, FaultWithoutHookPrintsTheMessageAndExits1) {
    // The message goes to stdout; send stdout to stderr to see it.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            lib_fault("something %s", "broke");
        },
        testing::ExitedWithCode(1), "^something broke\n$");
}

TEST(MessagesDeathTest, FaultHookReturningZeroLetsTheMessageThrough) {
    EXPECT_EXIT(
        {
            dup2(2, 1);
            lib_set_fault_hook(nullptr, [](void *, const char *msg) {
                std::fprintf(stderr, "hook saw %s\n", msg);
                // stdout has been sent to stderr, so both lines end up in one stream. The flush
                // puts the hook's line out before the message that follows.
                std::fflush(stderr);
                return 0;
            });
            lib_fault("bad");
        },
        testing::ExitedWithCode(1), "^hook saw bad\nbad\n$");
}

// A nonzero result suppresses only the message: the process still exits with code 1.
TEST(MessagesDeathTest, FaultHookReturningNonzeroEndsSilently) {
    EXPECT_EXIT(
        {
            dup2(2, 1);
            lib_set_fault_hook(nullptr, [](void *, const char *) { return 1; });
            lib_fault("never shown");
        },
        testing::ExitedWithCode(1), "^$");
}

TEST(MessagesDeathTest, InsistMessage) {
    EXPECT_FAULT(lib_insist("a == b", "mod.c", 42),
                 "Assertion failed: a == b; file mod.c; line 42");
}

TEST(Memory, BlocksAreFilledCountedAndReturned) {
    LIBENV *env = lib_env_ptr();
    // Other blocks may already be allocated, so the checks compare with these values rather than
    // with zero.
    int count0 = env->mem_count, total0 = env->mem_total;
    auto *p = static_cast<unsigned char *>(lib_umalloc(37));
    for (int k = 0; k < 37; k++) ASSERT_EQ(p[k], 0x3F) << k;
    EXPECT_EQ(env->mem_count, count0 + 1);
    // Each block is charged with its descriptor of LIB_MEM_SIZE bytes as well as the 37 bytes
    // requested.
    EXPECT_EQ(env->mem_total, total0 + 37 + LIB_MEM_SIZE);
    EXPECT_GE(env->mem_total_peak, env->mem_total);
    EXPECT_GE(env->mem_count_peak, env->mem_count);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << "malloc's alignment is kept";
    void *q = lib_ucalloc(3, 5);
    EXPECT_EQ(env->mem_blocks->size, 15 + LIB_MEM_SIZE) << "newest block heads the list";
    lib_ufree(p); // unlink from the middle of the list
    lib_ufree(q);
    EXPECT_EQ(env->mem_count, count0);
    EXPECT_EQ(env->mem_total, total0);
}

TEST(Memory, PeaksTrackTheLargestValues) {
    LIBENV *env = lib_env_ptr();
    int total0 = env->mem_total;
    void *p = lib_umalloc(1 << 20);
    // The peak may come from earlier use and exceed this block, hence the lower bound instead of
    // an equality. Freeing the block must not lower it.
    int peak = env->mem_total_peak;
    EXPECT_GE(peak, total0 + (1 << 20) + LIB_MEM_SIZE);
    lib_ufree(p);
    EXPECT_EQ(env->mem_total_peak, peak);
}

TEST(MemoryDeathTest, FatalMisuse) {
    char msg[128];
    EXPECT_FAULT(lib_umalloc(0), "umalloc: size = 0; invalid parameter");
    EXPECT_FAULT(lib_umalloc(-5), "umalloc: size = -5; invalid parameter");
    // The size with its descriptor must fit in an int, so this is the smallest request that is too
    // big.
    EXPECT_FAULT(lib_umalloc(INT_MAX - LIB_MEM_SIZE + 1),
                 "umalloc: size = " + std::to_string(INT_MAX - LIB_MEM_SIZE + 1) +
                     "; size too big");
    EXPECT_FAULT(lib_ucalloc(0, 4), "ucalloc: nmemb = 0; invalid parameter");
    EXPECT_FAULT(lib_ucalloc(4, -1), "ucalloc: size = -1; invalid parameter");
    // 2 * 1073741824 = 2147483648 is one more than INT_MAX, so the product must be checked without
    // overflowing an int.
    EXPECT_FAULT(lib_ucalloc(2, 1073741824),
                 "ucalloc: nmemb = 2; size = 1073741824; array too big");
    // The way %p prints a null pointer depends on the C library, so the expected text is made with
    // the same conversion.
    std::snprintf(msg, sizeof msg, "ufree: ptr = %p; null pointer", static_cast<void *>(nullptr));
    EXPECT_FAULT(lib_ufree(nullptr), msg);
    // The pointer passed lies LIB_MEM_SIZE bytes into this buffer, so a descriptor looked up in
    // front of it is read from the zeros here and not from foreign memory.
    alignas(16) static char fake[64] = {0};
    std::snprintf(msg, sizeof msg, "ufree: ptr = %p; invalid pointer",
                  static_cast<void *>(fake + LIB_MEM_SIZE));
    EXPECT_FAULT(lib_ufree(fake + LIB_MEM_SIZE), msg);
}

TEST(MemoryDeathTest, LimitAndAccountingErrors) {
    // The descriptor counts against the limit too: with 100 bytes left, a request for 100 fails,
    // and the message gives the size including the descriptor.
    EXPECT_FAULT(
        {
            LIBENV *env = lib_env_ptr();
            env->mem_limit = env->mem_total + 100;
            lib_umalloc(100);
        },
        "umalloc: size = " + std::to_string(100 + LIB_MEM_SIZE) + "; no memory available");
    // Setting the counter to 0 while a block is still out makes the books disagree, which
    // lib_ufree must notice.
    EXPECT_FAULT_RE(
        {
            void *p = lib_umalloc(8);
            lib_env_ptr()->mem_count = 0;
            lib_ufree(p);
        },
        "^ufree: ptr = 0x[0-9a-f]+; memory allocation error\n$");
}

TEST(Files, FailedOpenLeavesTheTableAlone) {
    LIBENV *env = lib_env_ptr();
    FILE *before[LIB_MAX_OPEN];
    std::memcpy(before, env->open_files, sizeof before);
    EXPECT_EQ(lib_ufopen("/nonexistent/dir/file", "r"), nullptr);
    EXPECT_EQ(std::memcmp(before, env->open_files, sizeof before), 0);
}

TEST(Files, TwentyStreamsAtOnceAndSlotsAreReused) {
    FILE *fp[LIB_MAX_OPEN];
    // All LIB_MAX_OPEN streams can be opened only if the table was empty, so fp[k] sits in slot k
    // and the check of slot 7 below holds.
    for (auto &f : fp) ASSERT_NE(f = lib_ufopen("/dev/null", "r"), nullptr);
    lib_ufclose(fp[7]);
    FILE *again = lib_ufopen("/dev/null", "r");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(lib_env_ptr()->open_files[7], again) << "lowest free slot is taken";
    // Replaces the stream already closed, so that the loop below closes each open stream exactly
    // once.
    fp[7] = again;
    for (FILE *f : fp) lib_ufclose(f);
    for (FILE *f : lib_env_ptr()->open_files) EXPECT_EQ(f, nullptr);
}

TEST(FilesDeathTest, FatalMisuse) {
    EXPECT_FAULT(
        {
            for (int k = 0; k <= LIB_MAX_OPEN; k++) lib_ufopen("/dev/null", "r");
        },
        "ufopen: too many open files");
    char msg[128];
    std::snprintf(msg, sizeof msg, "ufclose: fp = %p; null i/o stream",
                  static_cast<void *>(nullptr));
    EXPECT_FAULT(lib_ufclose(nullptr), msg);
    std::snprintf(msg, sizeof msg, "ufclose: fp = %p; invalid i/o stream",
                  static_cast<void *>(stdin));
    // stdin is a valid stream but was not opened through lib_ufopen, so it is not in the table.
    EXPECT_FAULT(lib_ufclose(stdin), msg);
}

TEST(Time, CalendarArithmetic) {
    // The count starts at noon, so midnight at the start of January 2 is 12 * 3600 = 43200 and the
    // midnight before is negative.
    EXPECT_EQ(ovx::seconds_since_2000_noon(2000, 1, 1, 12, 0, 0), 0.0);
    EXPECT_EQ(ovx::seconds_since_2000_noon(2000, 1, 2, 0, 0, 0), 43200.0);
    EXPECT_EQ(ovx::seconds_since_2000_noon(2000, 1, 1, 0, 0, 0), -43200.0);
    // January has 31 days and February 29 in 2000, together 60 days.
    EXPECT_EQ(ovx::seconds_since_2000_noon(2000, 3, 1, 12, 0, 0), 60.0 * 86400) << "leap day";
    // Agrees with the C library's UTC arithmetic over two centuries.
    for (int year = 1902; year <= 2100; year += 7) {
        for (int month = 1; month <= 12; month++) {
            std::tm t{};
            t.tm_year = year - 1900;
            t.tm_mon = month - 1;
            // Days stay within 1 to 28, so the date exists in every month and timegm has nothing
            // to normalise.
            t.tm_mday = 1 + (year + month) % 28;
            t.tm_hour = month % 24;
            t.tm_min = year % 60;
            t.tm_sec = (year * month) % 60;
            // 946728000 is the Unix time of 2000-01-01 12:00 UTC, so subtracting it moves the C
            // library's result to the same origin.
            double expected = static_cast<double>(timegm(&t)) - 946728000.0;
            ASSERT_EQ(
                ovx::seconds_since_2000_noon(year, month, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec),
                expected)
                << year << "-" << month;
        }
    }
}

TEST(Time, FollowsTheClock) {
    double now = static_cast<double>(std::time(nullptr)) - 946728000.0;
    double t = lib_get_time();
    // The clock is read twice, and a second may pass between the readings.
    EXPECT_NEAR(t, now, 2.0);
    EXPECT_EQ(t, static_cast<double>(static_cast<long long>(t))) << "whole seconds";
}
