// Number conversions, blank removal and rational approximation.

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/lib.h"

// Tables of inputs drive the text-to-number conversions and the rational approximation, while
// short literals drive the two in-place blank removers. Both conversions answer 0 when a value is
// stored, 1 when a well-formed number is out of range and 2 when the text is not a number. The
// caller's variable must stay untouched on 1 and 2. Inputs that the approximation cannot handle
// end in a fatal error, checked by the death test at the end.
TEST(Str2Int, Cases) {
    struct Case {
        const char *text;
        int code;
        int value;
    } cases[] = {
        {"0", 0, 0},
        {"+17", 0, 17},
        {"-17", 0, -17},
        {"007", 0, 7},
        {"2147483647", 0, INT_MAX},
        {"-2147483648", 0, INT_MIN},
        {"+2147483647", 0, INT_MAX},
        {"2147483648", 1, 0},
        {"-2147483649", 1, 0},
        {"99999999999999999999", 1, 0},
        {"2147483648x", 2, 0}, // not a number at all, however large
        {"-2147483649 ", 2, 0},
        {"", 2, 0},
        {"+", 2, 0},
        {"-", 2, 0},
        {" 1", 2, 0},
        {"1 ", 2, 0},
        {"12a", 2, 0},
        {"1.0", 2, 0},
        {"--1", 2, 0},
        {"0x10", 2, 0},
    };
    for (const Case &c : cases) {
        // The start value occurs nowhere in the table, so finding it again after a failed
        // conversion proves that nothing was written.
        int val = 12345;
        EXPECT_EQ(lib_str2int(c.text, &val), c.code) << '"' << c.text << '"';
        EXPECT_EQ(val, c.code == 0 ? c.value : 12345) << '"' << c.text << '"';
    }
}

TEST(Str2Dbl, Cases) {
    struct Case {
        const char *text;
        int code;
        double value;
    } cases[] = {
        {"0", 0, 0.0},
        {".5", 0, 0.5},
        {"5.", 0, 5.0},
        {"-2.25", 0, -2.25},
        {"+1e3", 0, 1000.0},
        {"1E-2", 0, 0.01},
        {"1.5e+2", 0, 150.0},
        {"1.7976931348623157e308", 0, 1.7976931348623157e308},
        {"2.2250738585072014e-308", 0, 2.2250738585072014e-308},
        {"1e400", 1, 0},
        {"-1e400", 1, 0},
        {"1e-400", 0, 0.0},
        {"-1e-400", 0, 0.0},
        {"4.9e-324", 0, 0.0},
        {"-0", 0, 0.0},
        {"", 2, 0},
        {".", 2, 0},
        {"-.", 2, 0},
        {"+", 2, 0},
        {"1e", 2, 0},
        {"1.5e+", 2, 0},
        {"e5", 2, 0},
        {"E5", 2, 0},
        {" 1", 2, 0},
        {"1 ", 2, 0},
        {"1.2.3", 2, 0},
        {"inf", 2, 0},
        {"nan", 2, 0},
        {"0x1p3", 2, 0},
        {"1d5", 2, 0},
    };
    for (const Case &c : cases) {
        double val = 777.0;
        EXPECT_EQ(lib_str2dbl(c.text, &val), c.code) << '"' << c.text << '"';
        if (c.code == 0) {
            EXPECT_EQ(val, c.value) << '"' << c.text << '"';
            // -0.0 == 0.0 holds in C++, so the comparison above cannot see the sign. Texts such as
            // "-0" and "-1e-400" need this extra check.
            if (c.value == 0.0) {
                EXPECT_FALSE(std::signbit(val)) << '"' << c.text << "\" gives +0";
            }
        } else {
            EXPECT_EQ(val, 777.0) << '"' << c.text << '"';
        }
    }
}

TEST(Strings, SpaceRemovalTouchesOnlyCode32) {
    char a[] = "  a b\tc  d ";
    EXPECT_EQ(lib_strspx(a), a);
    // Every space goes, inner ones included, but the tab between b and c stays.
    EXPECT_STREQ(a, "ab\tcd");
    char b[] = " lead\t  trail   ";
    EXPECT_EQ(lib_strtrim(b), b);
    // Only the spaces at the end are cut; the leading space, the tab and the inner spaces remain.
    EXPECT_STREQ(b, " lead\t  trail");
    char c[] = "    ";
    EXPECT_STREQ(lib_strtrim(c), "");
    char d[] = "";
    EXPECT_STREQ(lib_strspx(d), "");
    char e[] = "x\t";
    EXPECT_STREQ(lib_strtrim(e), "x\t");
}

TEST(Fp2Rat, Cases) {
    // k is the number of the approximation that first meets eps. For 0.75 the first one is 1/1,
    // off by 0.25: that is enough for eps = 0.3, while eps = 0 needs the second one, 3/4.
    struct Case {
        double x, eps;
        int k;
        double p, q;
    } cases[] = {
        {0.5, 0.0, 1, 1, 2},  {0.0, 0.0, 0, 0, 1},   {0.75, 0.3, 1, 1, 1}, {0.75, 0.0, 2, 3, 4},
        {0.25, 0.0, 1, 1, 4}, {0.1, 1e-3, 1, 1, 10}, {0.9, 0.2, 1, 1, 1},
    };
    for (const Case &c : cases) {
        double p = -1, q = -1;
        EXPECT_EQ(lib_fp2rat(c.x, c.eps, &p, &q), c.k) << c.x << " " << c.eps;
        EXPECT_EQ(p, c.p) << c.x;
        EXPECT_EQ(q, c.q) << c.x;
    }
    // pi - 3 approximated to 1e-6 by the convergent 16/113 (355/113 - 3).
    double p, q;
    // The convergents of pi - 3 begin 1/7, 15/106, 16/113. The second is still off by about 8e-5
    // and the third by about 3e-7, so 1e-6 is first met at 16/113.
    lib_fp2rat(M_PI - 3.0, 1e-6, &p, &q);
    EXPECT_EQ(p, 16.0);
    EXPECT_EQ(q, 113.0);
    EXPECT_LE(std::fabs(M_PI - 3.0 - p / q), 1e-6);
}

TEST(Fp2RatDeathTest, OutOfRangeAndUnmetTolerance) {
    double p, q;
    // The upper end is excluded: 1.0 is refused, whereas the table above shows 0.0 accepted.
    EXPECT_FAULT(lib_fp2rat(1.0, 0.1, &p, &q), "fp2rat: x = 1; number out of range");
    EXPECT_FAULT(lib_fp2rat(-0.25, 0.1, &p, &q), "fp2rat: x = -0.25; number out of range");
    // A negative tolerance can never be met: the expansion of 0.5 ends first.
    EXPECT_FAULT_RE(lib_fp2rat(0.5, -1.0, &p, &q), "^Assertion failed: temp != 0\\.0; file ");
    // The expansion of an irrational-like x runs past 100 approximations first.
    EXPECT_FAULT_RE(lib_fp2rat(0.6180339887498949, -1.0, &p, &q),
                    "^Assertion failed: k <= 100; file src/env/convert\\.cpp; line [0-9]+\n$");
}
