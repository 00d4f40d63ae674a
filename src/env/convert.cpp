// Conversions of decimal text to numbers, blank removal and the rational
// approximation of a fraction.

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "env/c_locale.h"
#include "env/lib_internal.h"

namespace {

// Compares characters directly, so the result does not depend on the locale and negative char
// values are harmless.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

extern "C" {

// Returns 0 on success, 1 if the number does not fit an int and 2 if the text is not a plain
// integer; val is written only on success. Blanks are not accepted anywhere.
int lib_str2int(const char *str, int *val) {
    int k = 0, s;
    if (str[k] == '+') {
        s = +1;
        k++;
    } else if (str[k] == '-') {
        s = -1;
        k++;
    } else {
        s = +1;
    }
    if (!is_digit(str[k])) return 2;
    // Accumulate towards the sign so that INT_MIN is reachable. An overflow
    // is reported only once the whole text has proved to be a number.
    int x = 0;
    bool overflow = false;
    for (; is_digit(str[k]); k++) {
        // The remaining characters are still scanned, so a long run of digits followed by a letter
        // gives 2, not 1.
        if (overflow) continue;
        int d = str[k] - '0';
        if (s > 0) {
            if (x > INT_MAX / 10 || 10 * x > INT_MAX - d)
                overflow = true;
            else
                x = 10 * x + d;
        } else {
            // Both tests are made before multiplying or subtracting, so no step overflows. With a
            // 32-bit int, x = -214748364 and d = 8 pass and give exactly INT_MIN.
            if (x < INT_MIN / 10 || 10 * x < INT_MIN + d)
                overflow = true;
            else
                x = 10 * x - d;
        }
    }
    if (str[k] != '\0') return 2;
    if (overflow) return 1;
    *val = x;
    return 0;
}

// Checks the syntax by hand first, because strtod would also take leading blanks, hexadecimal,
// "inf" and "nan". "5." and ".5" pass, a lone "." does not. The return codes are those of
// lib_str2int.
int lib_str2dbl(const char *str, double *val) {
    int k = 0;
    if (str[k] == '+' || str[k] == '-') k++;
    if (is_digit(str[k])) {
        while (is_digit(str[k])) k++;
        if (str[k] == '.') {
            k++;
            while (is_digit(str[k])) k++;
        }
    } else if (str[k] == '.' && is_digit(str[k + 1])) {
        k++;
        while (is_digit(str[k])) k++;
    } else {
        return 2;
    }
    if (str[k] == 'E' || str[k] == 'e') {
        k++;
        if (str[k] == '+' || str[k] == '-') k++;
        if (!is_digit(str[k])) return 2;
        while (is_digit(str[k])) k++;
    }
    if (str[k] != '\0') return 2;
    char *endptr;
    double x = strtod_l(str, &endptr, ovx::c_locale());
    if (*endptr != '\0') return 2;
    // strtod returns an infinity on overflow, which is caught here. Values below the smallest
    // normal double become zero and count as success.
    if (x < -1.7976931348623157e+308 || x > +1.7976931348623157e+308) return 1;
    if (-2.2250738585072014e-308 < x && x < +2.2250738585072014e-308) x = 0.0;
    *val = x;
    return 0;
}

// Compacts in place: t never gets ahead of s, so no unread character is overwritten. Only the
// space character is removed, not tabs.
char *lib_strspx(char *str) {
    char *t = str;
    for (const char *s = str; *s != '\0'; s++)
        if (*s != ' ') *t++ = *s;
    *t = '\0';
    return str;
}

char *lib_strtrim(char *str) {
    size_t len = std::strlen(str);
    while (len > 0 && str[len - 1] == ' ') len--;
    str[len] = '\0';
    return str;
}

// Expands x as a continued fraction and returns the number of steps taken to come within eps. For
// x = 0.4 and a small eps the convergents are 0/1, 1/2 and 2/5, so p = 2, q = 5 and the result is
// 2.
int lib_fp2rat(double x, double eps, double *p, double *q) {
    if (!(0.0 <= x && x < 1.0)) lib_fault("fp2rat: x = %g; number out of range", x);
    double alpha = x;
    double prev_num = 1.0, prev_den = 0.0; // convergent before the current one
    double num = 0.0, den = 1.0;           // current convergent
    double r = 0.0;
    for (int k = 0;; k++) {
        xassert(k <= 100);
        if (std::fabs(x - r) <= eps) {
            *p = num;
            *q = den;
            return k;
        }
        double temp = alpha - std::floor(alpha);
        // A zero fraction means the expansion has ended, and the reciprocal below could not be
        // taken.
        xassert(temp != 0.0);
        alpha = 1.0 / temp;
        double a = std::floor(alpha);
        double new_num = a * num + prev_num, new_den = a * den + prev_den;
        prev_num = num, prev_den = den;
        num = new_num, den = new_den;
        r = num / den;
    }
}
}
