// Helpers shared by the readers and writers of problem files.

#ifndef OVIX_SRC_IO_IO_INTERNAL_H
#define OVIX_SRC_IO_IO_INTERNAL_H

#include <cstdio>

#include "env/lib_internal.h"
#include "ovix/lpx.h"

namespace ovx::io {

// Thrown by a reader once the message about a bad file has been printed;
// caught by the reader's entry routine, which then releases what it built.
struct InputError {};

// "s" unless the count is 1.
inline const char *plural(int count) {
    return count == 1 ? "" : "s";
}

// What the readers print about the integer columns of a MIP they built:
// "%d integer column%s, %s which %s binary" with the given prefix.
void print_int_summary(const char *who, LPX *lp);

// x as "%.15g", or with 16 or 17 digits when 15 do not give x back exactly.
// buf holds at least kRealBuf characters.
constexpr int kRealBuf = 32;
const char *format_real(double x, char *buf);

// Owner of a stream from lib_ufopen.
class File {
  public:
    File() = default;
    explicit File(FILE *fp) : fp_(fp) {}
    File(const File &) = delete;
    File &operator=(const File &) = delete;
    ~File() { close(); }
    FILE *get() const { return fp_; }
    explicit operator bool() const { return fp_ != nullptr; }
    void close() {
        if (fp_ != nullptr) lib_ufclose(fp_);
        fp_ = nullptr;
    }

  private:
    FILE *fp_ = nullptr;
};

// Owner of a problem object under construction; a failed read deletes it.
class ProbOwner {
  public:
    ProbOwner() : lp_(lpx_create_prob()) {}
    ProbOwner(const ProbOwner &) = delete;
    ProbOwner &operator=(const ProbOwner &) = delete;
    ~ProbOwner() {
        if (lp_ != nullptr) lpx_delete_prob(lp_);
    }
    LPX *get() const { return lp_; }
    LPX *release() {
        LPX *lp = lp_;
        lp_ = nullptr;
        return lp;
    }

  private:
    LPX *lp_;
};

// Keeps the name index of a problem for the time of a read.
class IndexScope {
  public:
    explicit IndexScope(LPX *lp) : lp_(lp) { lpx_create_index(lp_); }
    IndexScope(const IndexScope &) = delete;
    IndexScope &operator=(const IndexScope &) = delete;
    ~IndexScope() { lpx_delete_index(lp_); }

  private:
    LPX *lp_;
};

// Buffered characters of a stream.  get() gives a byte value, kEof at the end
// of the stream and kReadError (once) when the stream fails.
class TextInput {
  public:
    static constexpr int kEof = -1;
    static constexpr int kReadError = -2;

    explicit TextInput(FILE *fp) : fp_(fp), buf_(kSize) {}
    int get() {
        if (pos_ < len_) return static_cast<unsigned char>(buf_[pos_++]);
        return refill();
    }
    // System error text of the failure that gave kReadError.
    const char *error_text() const;

  private:
    static constexpr int kSize = 65536;
    int refill();
    FILE *fp_;
    Block<char> buf_;
    int pos_ = 0, len_ = 0;
    int err_ = 0;
    bool eof_ = false;
};

// Name and current line of a file being read, for the messages that begin
// with "%s:%d: ".
class InputPlace {
  public:
    explicit InputPlace(const char *fname) : fname_(fname) {}
    const char *fname() const { return fname_; }
    int line() const { return line_; }
    // Prints the message with the file name and line and abandons the read.
    [[noreturn]] void fail(const char *fmt, ...) const OVX_PRINTF(2, 3);
    void warning(const char *fmt, ...) const OVX_PRINTF(2, 3);

  protected:
    const char *fname_;
    int line_ = 0;
};

// Whether c is a control character for the readers (the line end included).
inline bool is_control(int c) {
    return (0x00 <= c && c <= 0x1F) || c == 0x7F;
}

// Characters of a line-oriented text file.  The current character c() is a
// blank for every white-space character but the line end; the line count
// advances when the character after a line end is read; a last line without
// its line end gets one (with a warning if asked for); any other control
// character or a read error abandons the read.
class CharReader : public InputPlace {
  public:
    static constexpr int kEof = TextInput::kEof;

    CharReader(const char *fname, FILE *fp, const char *missing_nl_warning = nullptr)
        : InputPlace(fname), in_(fp), missing_nl_warning_(missing_nl_warning) {}
    int c() const { return c_; }
    void read_char();

  protected:
    TextInput in_;
    int c_ = '\n'; // the file is read as if preceded by a line end
    const char *missing_nl_warning_;
};

} // namespace ovx::io

#endif
