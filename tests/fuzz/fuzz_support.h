// What every fuzz target of the problem file readers shares: hooks that turn
// any fatal error into an abort, scratch files for the input and the written
// copy, the check that the library gave back all its memory and files, and
// the comparison of a problem with the copy its writer and reader made.

#ifndef OVIX_TESTS_FUZZ_FUZZ_SUPPORT_H
#define OVIX_TESTS_FUZZ_FUZZ_SUPPORT_H

#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/bounds.h"
#include "ovix/lib.h"
#include "ovix/lpx.h"
#include "ovix/lpx_io.h"

namespace ovx_fuzz {

// A failed check: the text goes to stderr and abort() makes libFuzzer keep
// the input as a crash.
[[noreturn]] inline void fail(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
inline void fail(const char *fmt, ...) {
    va_list arg;
    va_start(arg, fmt);
    std::fputs("ovix fuzz: ", stderr);
    std::vfprintf(stderr, fmt, arg);
    std::fputc('\n', stderr);
    va_end(arg);
    std::abort();
}

inline int abort_on_fault(void *, const char *msg) {
    fail("fatal error: %s", msg);
}

// A file in the temporary folder, one per process and tag, reused by every
// input and removed at exit.
class Scratch {
  public:
    explicit Scratch(const char *tag) {
        const char *dir = std::getenv("TMPDIR");
        path_ = std::string(dir != nullptr && dir[0] != '\0' ? dir : "/tmp") + "/ovix_fuzz_" +
                std::to_string(getpid()) + "_" + tag;
    }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    ~Scratch() { std::remove(path_.c_str()); }
    const char *path() const { return path_.c_str(); }
    void write(const uint8_t *data, size_t size) const {
        FILE *fp = std::fopen(path(), "wb");
        if (fp == nullptr || (size > 0 && std::fwrite(data, 1, size, fp) != size) ||
            std::fclose(fp) != 0)
            fail("cannot write the scratch file %s", path());
    }

  private:
    std::string path_;
};

// Messages are not printed (they cost time and say nothing here) but the
// last one is kept for the text of a failed check; fatal errors abort.
void install_hooks();
const char *last_message();
// The print hook that install_hooks sets.
int keep_last(void *info, const char *msg);

// The library's memory and file table at the start of an input; check()
// fails unless both are back there.
class Balance {
  public:
    Balance() : count_(lib_env_ptr()->mem_count), total_(lib_env_ptr()->mem_total) {}
    void check(const char *when) const {
        const LIBENV *env = lib_env_ptr();
        if (env->mem_count != count_ || env->mem_total != total_)
            fail("%s: %d blocks of %d bytes left allocated", when, env->mem_count - count_,
                 env->mem_total - total_);
        for (int k = 0; k < LIB_MAX_OPEN; k++)
            if (env->open_files[k] != nullptr) fail("%s: file left open", when);
    }

  private:
    int count_, total_;
};

// A hash of the input that picks writer settings, so that the same input
// always takes the same path.
inline uint32_t input_hash(const uint8_t *data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t k = 0; k < size; k++) h = (h ^ data[k]) * 16777619u;
    return h;
}

// ------------------------------------------------------------ comparisons

inline std::string text(const char *s) {
    return s == nullptr ? std::string() : std::string(s);
}

// Numbers that a format writes exactly, or with a relative error of tol.
inline bool near(double a, double b, double tol, double scale = 0.0) {
    if (a == b) return true;
    if (tol == 0.0) return false;
    double s = std::fmax(std::fmax(std::fabs(a), std::fabs(b)), scale);
    return std::fabs(a - b) <= tol * s;
}

// Bounds compared: the same type (a double bound whose two values come back
// equal may come back fixed where the format has no way to say otherwise),
// values within tol.
using ovx_test::Bounds;
using ovx_test::col_bounds;
using ovx_test::row_bounds;

inline void expect_bounds(const char *what, int k, Bounds a, Bounds b, double tol,
                          bool db_may_fix) {
    double scale = std::fabs(a.lb) + std::fabs(a.ub);
    bool same_type = a.type == b.type ||
                     (db_may_fix && a.type == LPX_DB && b.type == LPX_FX && near(a.lb, a.ub, tol));
    if (!same_type || !near(a.lb, b.lb, tol, scale) || !near(a.ub, b.ub, tol, scale))
        fail("%s %d: bounds %d [%.17g, %.17g] came back as %d [%.17g, %.17g]", what, k, a.type,
             a.lb, a.ub, b.type, b.lb, b.ub);
}

inline void expect_name(const char *what, int k, const std::string &want, const char *got) {
    if (want != text(got))
        fail("%s %d: name '%s' came back as '%s'", what, k, want.c_str(), text(got).c_str());
}

// Row i of a against row map_row of b: the same (column, value) pairs, the
// columns of a taken to b through map_col (null: the same numbers).
void expect_row(LPX *a, int i, LPX *b, int ib, const int *map_col, double tol);

// The same numbers of rows (b has row_offset more), columns and
// coefficients, the same class and sense.
void expect_same_counts(LPX *a, LPX *b, int row_offset);

// The two problems are a copy of each other row by row, column by column,
// with numbers within tol, and row_offset extra rows at the top of b.
struct SameShape {
    double tol = 0.0;
    bool db_may_fix = false;
    int row_offset = 0;
    // A constant term below this in magnitude is written as 0.
    double c0_floor = 0.0;
};
void expect_same(LPX *a, LPX *b, const SameShape &how);

// The names of b are those of a as written(): the problem's, the
// objective's, every row's and column's.
void expect_same_names(LPX *a, LPX *b, std::string (*written)(const char *) = text);

// b is the copy of a that the plain text writer and reader made.
void expect_plain_text_copy(LPX *a, LPX *b);

// ------------------------------------------------------------ the target

struct ProblemFormat {
    LPX *(*read)(const char *fname);
    int (*write)(LPX *lp, const char *fname);
    // Sets the writer's parameters for this input.
    void (*prepare)(LPX *lp, uint32_t variant);
    // Whether the writer can take the problem without a fatal error, which
    // it is specified to raise for some problems (no rows, numbers it
    // cannot write).
    bool (*writable)(LPX *lp);
    // The copy read back from the written file against the problem read.
    void (*compare)(LPX *a, LPX *b);
};

// Reads the input; when that succeeds, writes the problem, reads it again,
// compares; every problem deleted, checks that nothing is left behind.
int run_problem_reader(const ProblemFormat &format, const uint8_t *data, size_t size);

} // namespace ovx_fuzz

#endif
