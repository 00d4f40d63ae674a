// Buffered input, file-and-line messages and the integer column summary
// shared by the problem file readers.

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "io/io_internal.h"

namespace ovx::io {

// Called by get() once pos_ has reached len_. A short read is still used in full; only a read of
// zero bytes is taken as the end or a failure. Either outcome is remembered in eof_ or err_, so
// the stream is not read again.
int TextInput::refill() {
    if (eof_ || err_ != 0) return kEof;
    size_t n = std::fread(buf_.get(), 1, kSize, fp_);
    if (n == 0) {
        if (std::ferror(fp_)) {
            // err_ must end up nonzero, because the test at the top relies on it; EIO stands in
            // when errno is 0.
            err_ = errno != 0 ? errno : EIO;
            return kReadError;
        }
        eof_ = true;
        return kEof;
    }
    len_ = static_cast<int>(n);
    pos_ = 1;
    // The first byte goes straight to the caller, hence pos_ = 1. Without the cast, byte 0xFF
    // could become -1 and pass for kEof.
    return static_cast<unsigned char>(buf_[0]);
}

const char *TextInput::error_text() const {
    return std::strerror(err_);
}

// Text beyond 4095 characters is cut. InputError carries nothing, so the message has to be printed
// before the throw.
void InputPlace::fail(const char *fmt, ...) const {
    char msg[4096];
    va_list arg;
    va_start(arg, fmt);
    std::vsnprintf(msg, sizeof msg, fmt, arg);
    va_end(arg);
    lib_print("%s:%d: %s", fname_, line_, msg);
    throw InputError{};
}

void InputPlace::warning(const char *fmt, ...) const {
    char msg[4096];
    va_list arg;
    va_start(arg, fmt);
    std::vsnprintf(msg, sizeof msg, fmt, arg);
    va_end(arg);
    lib_print("%s:%d: warning: %s", fname_, line_, msg);
}

const char *format_real(double x, char *buf) {
    // 1.0/3 stops at 16 digits, 0.1+0.2 needs 17 (0.30000000000000004). A NaN never equals itself,
    // so x != x ends the loop at once.
    for (int digits = 15;; digits++) {
        std::snprintf(buf, kRealBuf, "%.*g", digits, x);
        if (digits == 17 || std::strtod(buf, nullptr) == x || x != x) return buf;
    }
}

void CharReader::read_char() {
    if (c_ == '\n') line_++;
    int c = in_.get();
    if (c == TextInput::kReadError) fail("read error - %s", in_.error_text());
    if (c == TextInput::kEof) {
        if (c_ == '\n' || c_ == kEof) {
            c_ = kEof;
            return;
        }
        if (missing_nl_warning_ != nullptr) warning("%s", missing_nl_warning_);
        // A file holding just "a" gives 'a', then this '\n', then kEof on the next call, since in_
        // keeps reporting the end.
        c = '\n';
    } else if (c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        c = ' ';
    } else if (c != '\n' && is_control(c)) {
        fail("invalid control character 0x%02X", c);
    }
    c_ = c;
}

void print_int_summary(const char *who, LPX *lp) {
    int n = lpx_get_num_int(lp), b = lpx_get_num_bin(lp);
    char some[32];
    const char *which, *verb = "are";
    if (b == 0) {
        // The order of the tests matters: b == 0 also covers n == 0, and the single binary column
        // must be caught before the plain b == 1 case.
        which = "none of";
    } else if (n == 1 && b == 1) {
        which = "";
        verb = "is";
    } else if (b == 1) {
        which = "one of";
        verb = "is";
    } else if (b == n) {
        which = "all of";
    } else {
        std::snprintf(some, sizeof some, "%d of", b);
        which = some;
    }
    lib_print("%s: %d integer column%s, %s which %s binary", who, n, plural(n), which, verb);
}

} // namespace ovx::io
