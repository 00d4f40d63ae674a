// Character input with line counting, the context of messages, errors and
// warnings, and the line-buffered output channel of display and printf.

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "env/c_locale.h"
#include "mpl/mpl_internal.h"

using namespace ovx::mpl;

namespace {

constexpr int kMsgBuf = 4096;
constexpr int kTextBuf = 1024;

// The newline is left out on purpose, since mpl_get_char handles it separately for line counting.
bool is_blank_space(int c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r';
}

// Tab and other blanks fall in this range too, so callers must test is_blank_space first.
bool is_control(int c) {
    return (0x00 <= c && c <= 0x1F) || c == 0x7F;
}

void format_message(char *buf, const char *fmt, va_list arg) {
    // The scope object has to be alive while vsnprintf runs, because it governs how numbers are
    // formatted.
    ovx::CLocaleScope c_numbers;
    int len = std::vsnprintf(buf, kMsgBuf, fmt, arg);
    // A message of kMsgBuf characters or more fails the assertion instead of being cut short.
    xassert(0 <= len && len < kMsgBuf);
}

// File and line that messages show: the input while reading, the statement
// being executed while generating.
void message_place(MPL *mpl, const char *&file, int &line) {
    // Only states 1, 2 and 3 have a place to show; any other state stops at the assertion below.
    if (mpl->state == 1 || mpl->state == 2) {
        file = mpl->in_file == nullptr ? "(unknown)" : mpl->in_file;
        line = mpl->line;
    } else {
        xassert(mpl->state == 3);
        file = mpl->mod_file == nullptr ? "(unknown)" : mpl->mod_file;
        line = mpl->stmt == nullptr ? 0 : mpl->stmt->line;
    }
}

// "<file>:<line>: <kind><message>"
void print_message(MPL *mpl, const char *kind, const char *fmt, va_list arg) {
    char msg[kMsgBuf];
    format_message(msg, fmt, arg);
    const char *file;
    int line;
    message_place(mpl, file, line);
    lib_print("%s:%d: %s%s", file, line, kind, msg);
}

} // namespace

namespace ovx::mpl {

char *copy_text(const char *text) {
    size_t len = std::strlen(text);
    // One extra byte holds the terminator. The caller owns the copy, and mpl_close_input, for one,
    // releases it with lib_ufree.
    char *copy = alloc<char>(static_cast<int>(len + 1));
    std::memcpy(copy, text, len + 1);
    return copy;
}

NestingGuard::NestingGuard(MPL *mpl) : mpl_(mpl) {
    // The test comes before the increment because a constructor that throws gets no destructor
    // call, so a raised count would never be lowered.
    if (work(mpl)->nesting >= kMaxNesting)
        mpl_error(mpl, "nesting too deep; at most %d levels allowed", kMaxNesting);
    work(mpl)->nesting++;
}

void eval_too_deep(MPL *mpl) {
    mpl_error(mpl, "evaluation nested too deeply");
}

} // namespace ovx::mpl

extern "C" {

void mpl_open_input(MPL *mpl, const char *file) {
    mpl->line = 0;
    // Pretending that a newline was just read makes the first mpl_get_char raise the line from 0
    // to 1.
    mpl->c = '\n';
    mpl->token = 0;
    mpl->imlen = 0;
    mpl->image[0] = '\0';
    mpl->value = 0.0;
    mpl->p_token = T_EOF;
    mpl->p_imlen = 0;
    mpl->p_image[0] = '\0';
    mpl->p_value = 0.0;
    mpl->dots_pending = 0;
    mpl->f_scan = 0;
    mpl->f_token = 0;
    mpl->f_imlen = 0;
    mpl->f_image[0] = '\0';
    mpl->f_value = 0.0;
    // Spaces mark the ring as empty; mpl_print_context relies on a leading space to tell that
    // nothing was cut off.
    std::memset(mpl->context, ' ', CONTEXT_SIZE);
    mpl->c_ptr = 0;
    xassert(mpl->in_fp == NULL);
    mpl->in_fp = lib_ufopen(file, "r");
    if (mpl->in_fp == nullptr) mpl_error(mpl, "unable to open %s - %s", file, std::strerror(errno));
    mpl->in_file = ovx::mpl::copy_text(file);
    // One character and then one token are read ahead, so the parser starts with a current token.
    mpl_get_char(mpl);
    mpl_get_token(mpl);
}

int mpl_read_char(MPL *mpl) {
    xassert(mpl->in_fp != NULL);
    int c = getc(mpl->in_fp);
    if (c == EOF) {
        // getc returns EOF both at the end and on failure; ferror tells them apart.
        if (std::ferror(mpl->in_fp))
            mpl_error(mpl, "read error on %s - %s", mpl->in_file, std::strerror(errno));
        c = EOF;
    }
    return c;
}

void mpl_close_input(MPL *mpl) {
    xassert(mpl->in_fp != NULL);
    lib_ufclose(mpl->in_fp);
    mpl->in_fp = nullptr;
    lib_ufree(mpl->in_file);
    mpl->in_file = nullptr;
}

void mpl_get_char(MPL *mpl) {
    // End of file is sticky: further calls neither read nor change the line.
    if (mpl->c == EOF) return;
    // The line is counted when a newline is left behind, not when it arrives, so messages at the
    // newline still name its own line.
    if (mpl->c == '\n') mpl->line++;
    int c = mpl_read_char(mpl);
    if (c == EOF) {
        // Undoes the increment above, as no line follows the last newline. For a file holding "a"
        // and a newline, the count goes 1, 2 and back to 1.
        if (mpl->c == '\n')
            mpl->line--;
        else
            mpl_warning(mpl, "final NL missing before end of file");
    } else if (c == '\n') {
        // a line end stays what it is
    } else if (is_blank_space(c)) {
        c = ' ';
    } else if (is_control(c)) {
        // The unfinished token joins the context first, so that the error shows where reading
        // stopped.
        mpl_enter_context(mpl);
        mpl_error(mpl, "control character 0x%02X not allowed", c);
    }
    mpl->c = c;
}

// Adds the current character to the token image and reads the next one. The image needs MAX_LENGTH
// + 1 bytes, since the terminator is rewritten each time.
void mpl_append_char(MPL *mpl) {
    xassert(0 <= mpl->imlen && mpl->imlen <= MAX_LENGTH);
    if (mpl->imlen == MAX_LENGTH) {
        mpl_enter_context(mpl);
        // The cases need no break, because mpl_error throws and never returns.
        switch (mpl->token) {
        case T_NAME:
            mpl_error(mpl, "symbolic name %s... too long", mpl->image);
        case T_SYMBOL:
            mpl_error(mpl, "symbol %s... too long", mpl->image);
        case T_NUMBER:
            mpl_error(mpl, "numeric literal %s... too long", mpl->image);
        case T_STRING:
            mpl_error(mpl, "string literal too long");
        default:
            xassert(mpl != mpl);
        }
    }
    mpl->image[mpl->imlen++] = static_cast<char>(mpl->c);
    mpl->image[mpl->imlen] = '\0';
    mpl_get_char(mpl);
}

void mpl_enter_context(MPL *mpl) {
    const char *text;
    if (mpl->token == T_EOF)
        text = "_|_";
    else if (mpl->token == T_STRING)
        text = "'...'";
    else
        text = mpl->image;
    xassert(0 <= mpl->c_ptr && mpl->c_ptr < CONTEXT_SIZE);
    // The context is a ring in which c_ptr is the next slot to overwrite, hence also the oldest
    // character. Each token is preceded by one space.
    mpl->context[mpl->c_ptr++] = ' ';
    if (mpl->c_ptr == CONTEXT_SIZE) mpl->c_ptr = 0;
    for (const char *s = text; *s != '\0'; s++) {
        mpl->context[mpl->c_ptr++] = *s;
        if (mpl->c_ptr == CONTEXT_SIZE) mpl->c_ptr = 0;
    }
}

void mpl_print_context(MPL *mpl) {
    char rotated[CONTEXT_SIZE];
    // Unrolls the ring so that the oldest character comes first. With a size of 5 and c_ptr at 2,
    // the slots are taken in the order 2, 3, 4, 0, 1.
    for (int k = 0; k < CONTEXT_SIZE; k++)
        rotated[k] = mpl->context[(mpl->c_ptr + k) % CONTEXT_SIZE];
    std::memcpy(mpl->context, rotated, CONTEXT_SIZE);
    mpl->c_ptr = 0;
    // A first character other than a space means the oldest token was partly overwritten, hence
    // the dots. The precision is required because the buffer has no terminator.
    lib_print("Context: %s%.*s", mpl->context[0] == ' ' ? "" : "...", CONTEXT_SIZE, mpl->context);
}

// Never returns: it prints the message, sets state 4 and throws TranslationError. The jump field
// must be set on entry.
void mpl_error(MPL *mpl, const char *fmt, ...) {
    if (mpl->jump == nullptr) xassert(mpl->jump != NULL);
    va_list arg;
    va_start(arg, fmt);
    print_message(mpl, "", fmt, arg);
    va_end(arg);
    if (mpl->state == 1 || mpl->state == 2) mpl_print_context(mpl);
    // State 4 is set only after printing, because message_place accepts just states 1 to 3.
    mpl->state = 4;
    throw TranslationError{};
}

void mpl_warning(MPL *mpl, const char *fmt, ...) {
    va_list arg;
    va_start(arg, fmt);
    print_message(mpl, "warning: ", fmt, arg);
    va_end(arg);
}

void mpl_open_output(MPL *mpl, const char *file) {
    xassert(mpl->out_fp == NULL);
    // A null file selects stdout, which the later functions recognise by comparing out_fp.
    if (file == nullptr) {
        file = "<stdout>";
        mpl->out_fp = stdout;
    } else {
        mpl->out_fp = lib_ufopen(file, "w");
        if (mpl->out_fp == nullptr)
            mpl_error(mpl, "unable to create %s - %s", file, std::strerror(errno));
    }
    mpl->out_file = ovx::mpl::copy_text(file);
    mpl->out_buf = ovx::alloc<char>(OUTBUF_SIZE);
    mpl->out_cnt = 0;
}

// Characters gather in out_buf until a newline sends the whole line. The newline itself is never
// stored.
void mpl_write_char(MPL *mpl, int c) {
    xassert(mpl->out_fp != NULL);
    if (c == '\n') {
        mpl->out_buf[mpl->out_cnt] = '\0';
        if (mpl->out_fp == stdout) {
            lib_print("%s", mpl->out_buf);
        } else {
            std::fputs(mpl->out_buf, mpl->out_fp);
            std::fputc('\n', mpl->out_fp);
        }
        mpl->out_cnt = 0;
    } else {
        // The last slot is kept for the terminator, so a line holds at most OUTBUF_SIZE - 1
        // characters.
        if (mpl->out_cnt == OUTBUF_SIZE - 1)
            mpl_error(mpl, "write error on %s - output buffer overflow", mpl->out_file);
        mpl->out_buf[mpl->out_cnt++] = static_cast<char>(c);
    }
}

void mpl_write_text(MPL *mpl, const char *fmt, ...) {
    char buf[kTextBuf];
    va_list arg;
    va_start(arg, fmt);
    {
        // The inner block limits the scope object to the formatting, ending it before any
        // character is written.
        ovx::CLocaleScope c_numbers;
        int len = std::vsnprintf(buf, kTextBuf, fmt, arg);
        xassert(0 <= len && len < kTextBuf);
    }
    va_end(arg);
    // The cast keeps bytes above 127 from turning negative where char is signed.
    for (const char *s = buf; *s != '\0'; s++) mpl_write_char(mpl, static_cast<unsigned char>(*s));
}

void mpl_flush_output(MPL *mpl) {
    xassert(mpl->out_fp != NULL);
    // An unfinished line is completed with a newline, since nothing else would send it out.
    if (mpl->out_cnt > 0) mpl_write_char(mpl, '\n');
    if (mpl->out_fp != stdout) {
        std::fflush(mpl->out_fp);
        // The error flag of a stream persists, so this also catches failures of earlier fputs and
        // fputc calls, whose results are not checked.
        if (std::ferror(mpl->out_fp))
            mpl_error(mpl, "write error on %s - %s", mpl->out_file, std::strerror(errno));
    }
}
}
