// Names of rows, columns and the objective in written MPS and basis files.

#include <cstring>

#include "io/mps_names.h"

namespace ovx::io {

namespace {

const char *object_row_name(LPX *lp, int i) {
    return i == 0 ? lpx_get_obj_name(lp) : lpx_get_row_name(lp, i);
}

bool fixed_usable(const char *name) {
    if (name == nullptr || name[0] == '$' || std::strlen(name) > 8) return false;
    bool blank = true;
    for (const char *s = name; *s != '\0'; s++) {
        if (is_control(static_cast<unsigned char>(*s))) return false;
        if (*s != ' ') blank = false;
    }
    return !blank;
}

// buf needs kNameBuf characters. fixed_usable has limited the name to 8 characters before the
// strcpy, and it also turns down null, so an object without a name gets the generated one.
const char *fixed_name(LPX *lp, const char *name, char letter, int k, char *buf) {
    if (lp->mps_orig && fixed_usable(name))
        std::strcpy(buf, name);
    else
        std::snprintf(buf, kNameBuf, "%c%07d", letter, k);
    return buf;
}

const char *free_name(const char *name, char letter, int k, char *buf) {
    if (free_text(name, buf) == nullptr) std::snprintf(buf, kNameBuf, "%c%07d", letter, k);
    return buf;
}

} // namespace

bool mps_reserved_name(const char *name, char letter, int k) {
    if (name == nullptr) return false;
    if (letter == 'R' && std::strcmp(name, "'MARKER'") == 0) return true;
    size_t len = std::strlen(name);
    // "%07d" pads to seven digits, so a generated name has at least 8 characters, and a longer one
    // has no leading zero: "R0000007" and "R12345678" go on to the digit test, "R012345678" does
    // not.
    if (name[0] != letter || len < 8 || (len > 8 && name[1] == '0')) return false;
    for (size_t d = 1; d < len; d++)
        if (!('0' <= name[d] && name[d] <= '9')) return false;
    char own[32];
    std::snprintf(own, sizeof own, "%c%07d", letter, k);
    // The name generated for k itself is no clash: "R0000007" is kept for row 7 and refused for
    // row 8.
    return std::strcmp(name, own) != 0;
}

const char *free_text(const char *name, char *buf) {
    if (name == nullptr || name[0] == '$') return nullptr;
    int len = 0;
    // One character is written for each one read, so buf needs the length of the name plus one.
    // Different names can become equal: "a b" and "a_b" both give "a_b".
    for (const char *s = name; *s != '\0'; s++)
        buf[len++] = *s == ' ' || is_control(static_cast<unsigned char>(*s)) ? '_' : *s;
    buf[len] = '\0';
    return buf;
}

const char *fixed_row_name(LPX *lp, int i, char *buf) {
    return fixed_name(lp, object_row_name(lp, i), 'R', i, buf);
}

const char *fixed_col_name(LPX *lp, int j, char *buf) {
    return fixed_name(lp, lpx_get_col_name(lp, j), 'C', j, buf);
}

const char *free_row_name(LPX *lp, int i, char *buf) {
    return free_name(object_row_name(lp, i), 'R', i, buf);
}

const char *free_col_name(LPX *lp, int j, char *buf) {
    return free_name(lpx_get_col_name(lp, j), 'C', j, buf);
}

} // namespace ovx::io
