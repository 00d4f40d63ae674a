// Character classes of the CPLEX LP format, shared by its reader and writer.

#ifndef OVIX_SRC_IO_CPXLP_H
#define OVIX_SRC_IO_CPXLP_H

#include <cstring>

namespace ovx::io {

// The characters besides letters and digits that names may contain.
inline bool cpxlp_special(int c) {
    return c != '\0' && std::strchr("!\"#$%&()/,.;?@_`'{}|~", c) != nullptr;
}

inline bool cpxlp_letter(int c) {
    return ('A' <= c && c <= 'Z') || ('a' <= c && c <= 'z');
}
inline bool cpxlp_digit(int c) {
    return '0' <= c && c <= '9';
}

// Blanks become '_', '-' '~', '[' '(' and ']' ')'.
inline void cpxlp_adjust_name(char *name) {
    for (char *s = name; *s; s++) {
        switch (*s) {
        case ' ':
            *s = '_';
            break;
        case '-':
            *s = '~';
            break;
        case '[':
            *s = '(';
            break;
        case ']':
            *s = ')';
            break;
        }
    }
}

// Whether the reader takes the text for one name.
inline bool cpxlp_check_name(const char *name) {
    if (name[0] == '\0' || cpxlp_digit(name[0]) || name[0] == '.') return false;
    for (const char *s = name; *s; s++)
        if (!cpxlp_letter(*s) && !cpxlp_digit(*s) && !cpxlp_special(*s)) return false;
    return true;
}

} // namespace ovx::io

#endif
