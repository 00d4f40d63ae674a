// Helpers of the problem file tests: temporary files, captured messages and
// problems compared value by value.

#ifndef OVIX_TESTS_IO_IO_TEST_UTIL_H
#define OVIX_TESTS_IO_IO_TEST_UTIL_H

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/bounds.h"
#include "common/test_support.h"
#include "ovix/lpx.h"
#include "ovix/lpx_io.h"

namespace io_test {

// A file name in the test's temporary folder, removed with the object.
class TempFile {
  public:
    explicit TempFile(const std::string &tag) {
        static int counter = 0;
        path_ = ::testing::TempDir() + "ovix_io_" + std::to_string(getpid()) + "_" +
                std::to_string(counter++) + "_" + tag;
    }
    TempFile(const std::string &tag, const std::string &text) : TempFile(tag) { write(text); }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    ~TempFile() { std::remove(path_.c_str()); }
    const char *path() const { return path_.c_str(); }
    void write(const std::string &text) const {
        std::ofstream out(path_, std::ios::binary);
        out << text;
    }
    std::string read() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

  private:
    std::string path_;
};

// Collects the library's messages while it lives instead of printing them.
class Messages {
  public:
    Messages() { lib_set_print_hook(this, hook); }
    Messages(const Messages &) = delete;
    Messages &operator=(const Messages &) = delete;
    ~Messages() { lib_set_print_hook(nullptr, nullptr); }
    const std::vector<std::string> &lines() const { return lines_; }
    const std::string &last() const {
        static const std::string none = "(no message)";
        return lines_.empty() ? none : lines_.back();
    }
    bool has(const std::string &line) const {
        for (const auto &l : lines_)
            if (l == line) return true;
        return false;
    }
    std::string all() const {
        std::string s;
        for (const auto &l : lines_) s += l + "\n";
        return s;
    }
    void clear() { lines_.clear(); }

  private:
    static int hook(void *info, const char *msg) {
        static_cast<Messages *>(info)->lines_.push_back(msg);
        return 1;
    }
    std::vector<std::string> lines_;
};

// A problem object that is deleted with the test (null is allowed).
class Lp {
  public:
    Lp() = default;
    explicit Lp(LPX *lp) : lp_(lp) {}
    Lp(Lp &&other) noexcept : lp_(other.lp_) { other.lp_ = nullptr; }
    Lp &operator=(Lp &&other) noexcept {
        std::swap(lp_, other.lp_);
        return *this;
    }
    ~Lp() {
        if (lp_ != nullptr) lpx_delete_prob(lp_);
    }
    LPX *get() const { return lp_; }
    operator LPX *() const { return lp_; }
    LPX *operator->() const { return lp_; }

  private:
    LPX *lp_ = nullptr;
};

using Reader = LPX *(*)(const char *);

// Reads text through a reader; the caller's msgs collects the messages.
inline Lp read_text(Reader reader, const std::string &text, Messages &msgs) {
    (void)msgs;
    TempFile file("in", text);
    return Lp(reader(file.path()));
}

// A bad file, the line its error is reported on and the message.
struct BadCase {
    std::string text;
    int line;
    std::string message;
};

inline void PrintTo(const BadCase &c, std::ostream *os) {
    // Test names carry this text: keep it short.
    *os << "\"" << c.message.substr(0, 48) << (c.message.size() > 48 ? "...\"" : "\"");
}

// A failed read: null result, no memory left, and the last message equal
// to "<file>:<line>: <message>".
inline void expect_read_failure(Reader reader, const std::string &text, int line,
                                const std::string &message) {
    TempFile file("bad", text);
    Messages msgs;
    ovx_test::MemSnapshot before;
    LPX *lp = reader(file.path());
    EXPECT_EQ(lp, nullptr) << text;
    if (lp != nullptr) lpx_delete_prob(lp);
    EXPECT_TRUE(before.unchanged()) << "memory left allocated after: " << message;
    EXPECT_EQ(msgs.last(), std::string(file.path()) + ":" + std::to_string(line) + ": " + message)
        << msgs.all();
    for (int k = 0; k < LIB_MAX_OPEN; k++)
        EXPECT_EQ(lib_env_ptr()->open_files[k], nullptr) << "file left open";
}

inline void expect_read_failure(Reader reader, const BadCase &c) {
    expect_read_failure(reader, c.text, c.line, c.message);
}

using ovx_test::Bounds;
using ovx_test::col_bounds;
using ovx_test::row_bounds;

inline std::ostream &operator<<(std::ostream &os, const Bounds &b) {
    return os << "{type " << b.type << ", " << b.lb << ", " << b.ub << "}";
}

inline std::string row_name(LPX *lp, int i) {
    const char *s = lpx_get_row_name(lp, i);
    return s == nullptr ? "" : s;
}

inline std::string col_name(LPX *lp, int j) {
    const char *s = lpx_get_col_name(lp, j);
    return s == nullptr ? "" : s;
}

inline std::string obj_name(LPX *lp) {
    const char *s = lpx_get_obj_name(lp);
    return s == nullptr ? "" : s;
}

inline std::string prob_name(LPX *lp) {
    const char *s = lpx_get_prob_name(lp);
    return s == nullptr ? "" : s;
}

// (row, value) pairs of column j in list order.
inline std::vector<std::pair<int, double>> col_entries(LPX *lp, int j) {
    std::vector<int> ind(lpx_get_num_rows(lp) + 1);
    std::vector<double> val(lpx_get_num_rows(lp) + 1);
    int len = lpx_get_mat_col(lp, j, ind.data(), val.data());
    std::vector<std::pair<int, double>> e;
    for (int k = 1; k <= len; k++) e.emplace_back(ind[k], val[k]);
    return e;
}

inline std::vector<std::pair<int, double>> row_entries(LPX *lp, int i) {
    std::vector<int> ind(lpx_get_num_cols(lp) + 1);
    std::vector<double> val(lpx_get_num_cols(lp) + 1);
    int len = lpx_get_mat_row(lp, i, ind.data(), val.data());
    std::vector<std::pair<int, double>> e;
    for (int k = 1; k <= len; k++) e.emplace_back(ind[k], val[k]);
    return e;
}

using Entries = std::vector<std::pair<int, double>>;

} // namespace io_test

#endif
