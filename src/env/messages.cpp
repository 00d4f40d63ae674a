// Messages and fatal errors: every line the library prints passes here.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "env/c_locale.h"
#include "env/lib_internal.h"

namespace {

// Formats each message into a fixed buffer, offers it to the hook, and prints it to stdout if
// there is no hook or the hook returns zero. lib_print then returns, lib_fault exits with status
// 1, and lib_insist turns a failed check into a lib_fault.
constexpr int kMsgBuf = 4096;

// Formats into buf; an over-long message is itself a broken invariant.
void format_msg(char *buf, const char *fmt, va_list arg) {
    ovx::CLocaleScope c_numbers;
    int len = std::vsnprintf(buf, kMsgBuf, fmt, arg);
    // vsnprintf returns the length the whole text needs, so 4096 or more means it was cut, and a
    // negative value means a formatting error.
    if (len < 0 || len > kMsgBuf - 1) lib_insist("strlen(msg) <= 4095", __FILE__, __LINE__);
}

} // namespace

extern "C" {

void lib_print(const char *fmt, ...) {
    LIBENV *env = lib_env_ptr();
    char msg[kMsgBuf];
    va_list arg;
    va_start(arg, fmt);
    format_msg(msg, fmt, arg);
    va_end(arg);
    if (env->print_hook != nullptr && env->print_hook(env->print_info, msg) != 0) return;
    std::fprintf(stdout, "%s\n", msg);
}

void lib_fault(const char *fmt, ...) {
    LIBENV *env = lib_env_ptr();
    char msg[kMsgBuf];
    va_list arg;
    va_start(arg, fmt);
    format_msg(msg, fmt, arg);
    va_end(arg);
    if (env->fault_hook == nullptr || env->fault_hook(env->fault_info, msg) == 0)
        std::fprintf(stdout, "%s\n", msg);
    std::exit(1);
}

void lib_insist(const char *expr, const char *file, int line) {
    lib_fault("Assertion failed: %s; file %s; line %d", expr, file, line);
}
}
