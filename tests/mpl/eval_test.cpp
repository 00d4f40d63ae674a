// Evaluation: values of expressions and sets, the checked arithmetic, the
// random functions, members computed on first use, and every evaluation
// error with its message and the line of the statement executed.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "mpl/mpl_test_util.h"

using namespace mpl_test;

namespace {

// Both strings are used verbatim: expr is pasted into a display statement, and shown is compared
// with everything after the 0 line, so it needs its final newline and the exact indentation of set
// members.
struct ValueCase {
    const char *expr;
    const char *shown; // what "display" writes after its header line
};

class Value : public ::testing::TestWithParam<ValueCase> {};

// The 0 in front is a harmless first item. It keeps an expression that begins with a brace, such
// as {1, 2} within {2, 3}, from being read as the indexing part of display, as in display{i in
// 1..3}. The comparison covers the whole output, so an extra line fails too.
TEST_P(Value, IsDisplayed) {
    const ValueCase &c = GetParam();
    EXPECT_EQ(output_of(std::string("display 0, ") + c.expr + ";\nend;\n"),
              std::string("Display statement at line 1\n0\n") + c.shown)
        << c.expr;
}

// Some results are easy to get wrong. A nonzero mod takes the sign of the divisor: 5 mod -3 is 5 -
// (-3)(-2) = -1, and x mod 0 is x. div cuts toward zero, so -7 div 2 is -3. round adds one half
// and takes the floor: 2.5 gives 3 but -2.5 gives -2, and round(150.5, -2) turns 1.505 into 2,
// then 200. An if without else gives 0, even for a symbol. 5.7 is not in 1..5.7, whose members are
// 1 to 5. A symbol is quoted when it looks like a number or holds a blank.
const ValueCase kValues[] = {
    // arithmetic
    {"5 mod -3", "-1\n"},
    {"-5 mod 3", "1\n"},
    {"0 mod 5", "0\n"},
    {"5 mod 0", "5\n"},
    {"7.5 mod 2", "1.5\n"},
    {"7 div -2", "-3\n"},
    {"-7 div 2", "-3\n"},
    {"2 less 5", "0\n"},
    {"5 less 2", "3\n"},
    {"2^10", "1024\n"},
    {"0.5 ** -2", "4\n"},
    {"10 ** -400", "0\n"},
    {"(-2) ** 3", "-8\n"},
    {"round(2.5)", "3\n"},
    {"round(-2.5)", "-2\n"},
    {"round(150.5, -2)", "200\n"},
    {"round(1.23456, 2)", "1.23\n"},
    {"round(-0.3)", "0\n"},
    {"round(5, -400)", "0\n"},
    {"round(2.5, 18)", "2.5\n"},
    {"trunc(-2.7)", "-2\n"},
    {"trunc(1.239, 2)", "1.23\n"},
    {"trunc(-1.239, 1)", "-1.2\n"},
    {"abs(-3) + ceil(1.2) + floor(-1.2)", "3\n"},
    {"exp(0) + log(1) + log10(1000) + sqrt(16)", "8\n"},
    {"min(3, 1, 2) & max(3, 1, 2)", "'13'\n"},
    {"1/3", "0.333333333333333\n"},
    {"-0.5 + 1e300 * 10", "1e+301\n"},
    {"sum{i in 1..4} i", "10\n"},
    {"prod{i in 1..5} i", "120\n"},
    {"min{i in 1..3} -i", "-3\n"},
    {"max{i in 1..3, j in 1..i} i * j", "9\n"},
    {"sum{i in 1..0} i", "0\n"},
    {"sum{i in 1..5: i mod 2 = 1} i", "9\n"},
    {"if 1 > 2 then 5", "0\n"},
    {"if 1 < 2 then 5 else 6", "5\n"},
    // symbols
    {"'ab' & 'cd'", "abcd\n"},
    {"1/3 & ''", "'0.333333333333333'\n"},
    {"'a b' & 'it''s'", "'a bit''s'\n"},
    {"'x' & 2 & '_1'", "x2_1\n"},
    {"if 1 > 2 then 'a'", "0\n"},
    {"'' & ''", "''\n"},
    // logical values
    {"{1, 2} within {2, 3}", "false\n"},
    {"{1, 2} not within {2, 3}", "false\n"},
    {"{} not within {1}", "true\n"},
    {"{2} within {1, 2, 3}", "true\n"},
    {"1 in 1..5", "true\n"},
    {"5.7 in 1..5.7", "false\n"},
    {"5 in 1..5.7", "true\n"},
    {"3 in 1..10 by 2", "true\n"},
    {"4 in 1..10 by 2", "false\n"},
    {"6 in 10..1 by -2", "true\n"},
    {"'a' in 1..3", "false\n"},
    {"(2, 'b') in {1..2} cross {'a', 'b'}", "true\n"},
    {"(3, 'b') in {1..2} cross {'a', 'b'}", "false\n"},
    {"1 = '1'", "false\n"},
    {"'b' = 'b'", "true\n"},
    {"'ab' != 'abc'", "true\n"},
    {"forall{i in 1..3} i > 0", "true\n"},
    {"exists{i in 1..3} i > 2", "true\n"},
    {"forall{i in 1..0} 0", "true\n"},
    {"exists{i in 1..0} 1", "false\n"},
    {"not (1 > 2) && 0 || 1", "true\n"},
    {"2 in {i in 1..3} union {7}", "true\n"},
    {"(2, 4) in {i in 1..3, j in {2 * i}}", "true\n"},
    {"(2, 5) in {i in 1..3, j in {2 * i}}", "false\n"},
    {"(1, 2) in {(i, j) in {1..3} cross {1..3}: i < j}", "true\n"},
    {"(2, 1) in {(i, j) in {1..3} cross {1..3}: i < j}", "false\n"},
    // tuples and sets, in the order the operations give
    {"(1, 'a b', 2.5)", "(1,'a b',2.5)\n"},
    {"1 .. 0", "set is empty\n"},
    {"1 .. 10 by 3", "   1\n   4\n   7\n   10\n"},
    {"10 .. 1 by -4", "   10\n   6\n   2\n"},
    {"{3, 1, 2}", "   3\n   1\n   2\n"},
    {"{1, 2, 3} union {4, 2, 5}", "   1\n   2\n   3\n   4\n   5\n"},
    {"{1, 2, 3} diff {2}", "   1\n   3\n"},
    {"{1, 2, 3} symdiff {4, 2}", "   1\n   3\n   4\n"},
    {"{1, 2, 3} inter {3, 1}", "   1\n   3\n"},
    {"{1, 2} cross {'a', 'b'}", "   (1,a)\n   (1,b)\n   (2,a)\n   (2,b)\n"},
    {"setof{i in 1..4} i mod 2", "   1\n   0\n"},
    {"setof{i in 1..3, j in 1..i} (j, i)", "   (1,1)\n   (1,2)\n   (2,2)\n   (1,3)\n   (2,3)\n   "
                                           "(3,3)\n"},
    {"{i in 1..3, j in 1..3: i + j = 4}", "   (1,3)\n   (2,2)\n   (3,1)\n"},
    {"{(i, 2) in {1..2} cross {1..3}}", "   1\n   2\n"},
    {"if 1 > 2 then {1} else {2, 3}", "   2\n   3\n"},
};

// The prefix names this suite Expressions/Value, so it stays apart from the plain TEST(Value, ...)
// tests below, which do not use the parameterised fixture.
INSTANTIATE_TEST_SUITE_P(Expressions, Value, ::testing::ValuesIn(kValues));

TEST(Value, MembersOfLargeSetsAreFoundByTreeSearchLikeByScan) {
    // 50 members: lookups go through the search tree built past 30 members
    std::string out = output_of("set S := 1..100 by 2;\nset T := setof{i in S} i;\n"
                                "display sum{i in 0..101: i in T} 1, sum{i in 0..101: i in S} i,"
                                " 99 in T, 100 in T, 1 in T;\nend;\n");
    // S holds 1, 3, ..., 99. Scanning i over 0..101 therefore finds 50 members in T, and the
    // members found in S add up to 50 * 50 = 2500. The range starts below and ends above the
    // members, so misses on both sides are tried as well.
    EXPECT_EQ(out, "Display statement at line 3\n50\n2500\ntrue\nfalse\ntrue\n");
    std::string members;
    // Each number is followed by a comma, so the text ends ready for one more member. With 35
    // distinct members before it, the repeated one arrives when the set is already past 30.
    for (int k = 1; k <= 35; k++) members += std::to_string(k) + ", ";
    EXPECT_EQ(error_of("display 0, {" + members + "3};\n"), "1: duplicate tuple 3 detected");
    EXPECT_EQ(error_of("set S;\ndisplay S;\ndata;\nset S := " + members + "7;\n"),
              "4: duplicate tuple 7 detected");
}

// The expected numbers come from a second generator, so the test holds only while both start in
// the same state and are asked for numbers in the same order. The four draws below follow the
// order of the items in the two display statements; swapping two of them breaks every later value.
TEST(Value, RandomFunctionsDrawFromTheLibraryGenerator) {
    RNG *rng = rng_create_rand();
    char expected[512];
    double i1 = rng_unif_rand(rng, 1 << 24);
    // The divisor is 2 to the power 31, which scales the integer drawn to the fraction that
    // Uniform01 must print.
    double u = rng_next_rand(rng) / 2147483648.0;
    double i2 = rng_unif_rand(rng, 1 << 24);
    // Uniform(2, 4): the next draw u maps to 2 (1 - u) + 4 u
    double v = rng_next_rand(rng) / 2147483648.0;
    // A draw of 0 gives 2, and a draw of 0.5 gives 1 + 2 = 3. The formula is written in this form
    // rather than as 2 + 2 v so that rounding agrees in all 15 digits printed.
    double w = 2.0 * (1.0 - v) + 4.0 * v;
    std::snprintf(expected, sizeof expected,
                  "Display statement at line 1\n%.15g\n%.15g\nDisplay statement at line 2\n%.15g\n"
                  "%.15g\n",
                  i1, u, i2, w);
    rng_delete_rand(rng);
    EXPECT_EQ(output_of("display Irand224(), Uniform01();\ndisplay Irand224(), Uniform(2, 4);\n"
                        "end;\n"),
              expected);
    // a volatile expression is evaluated every time, also inside a loop
    std::string out = output_of("display{i in 1..3} Normal01() + 1;\nend;\n");
    // One header line and three value lines make four newlines. The index i is not displayed by
    // itself.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4) << out;
    // These are the offsets at which the first, second and third value lines begin, so the two
    // substrings compared are the first two values with their newlines.
    size_t a = out.find('\n') + 1, b = out.find('\n', a) + 1, c = out.find('\n', b) + 1;
    // The expression does not mention i, so nothing but a fresh draw can make the two lines
    // differ. A value kept from the first pass would make them equal.
    EXPECT_NE(out.substr(a, b - a), out.substr(b, c - b));
}

TEST(Value, MembersAreComputedOnceOnFirstUse) {
    // a member defined by := is computed when first needed and kept
    EXPECT_EQ(output_of("param f{n in 0..10} := if n = 0 then 1 else n * f[n-1];\n"
                        "param g{n in 0..200} := if n = 0 then 0 else g[n-1] + 1;\n"
                        "display f[10], g[200];\nend;\n"),
              "Display statement at line 3\nf[10] = 3628800\ng[200] = 200\n");
    // defaults are not members until they are referred to
    EXPECT_EQ(output_of("param p{i in 1..3} default 7 * i;\ndisplay p;\ndisplay p[2] + 0;\n"
                        "display p;\nend;\n",
                        "param p := 1 5;\n"),
              "Display statement at line 2\np[1] = 5\nDisplay statement at line 3\n14\n"
              "Display statement at line 4\np[1] = 5\np[2] = 14\n");
}

struct EvalError {
    const char *model;
    const char *data; // "" for none
    const char *error;
};

class EvaluationError : public ::testing::TestWithParam<EvalError> {};

// The models are accepted by the reader and fail later, when a statement needs the value. A return
// of 4 marks the failure; a good run gives 3.
TEST_P(EvaluationError, StopsGenerationWithItsMessage) {
    const EvalError &c = GetParam();
    Translation t(c.model, c.data);
    EXPECT_EQ(t.generate(), 4);
    EXPECT_EQ(t.error(), c.error) << t.messages_text();
    // Evaluation errors are located by statement line alone, so no piece of the model text may be
    // attached.
    EXPECT_EQ(t.context(), "");
}

// Messages show operand values, not source text, so (-8) ** (1/3) appears as -8 **
// 0.333333333333333. The number in "see (2)" is the position of the broken condition: in p >= 0,
// <= 10 := 11 the second one fails. Data are checked as a whole at first use, so asking for p[1]
// can report p[4] out of domain. For p[i] > q - i with q = 4, member 2 must exceed 4 - 2 = 2. The
// self-dependence of p[2] comes from p[4 - i], which is p[2] again.
const EvalError kErrors[] = {
    {"param p := 1/0;\n\ndisplay p;\n", "", "3: 1 / 0; floating-point zero divide"},
    {"display 1 div 0;\n", "", "1: 1 div 0; floating-point zero divide"},
    {"display 1e308 * 10;\n", "", "1: 1e+308 * 10; floating-point overflow"},
    {"display 1e308 + 1e308;\n", "", "1: 1e+308 + 1e+308; floating-point overflow"},
    {"display -1e308 - 1e308;\n", "", "1: -1e+308 - 1e+308; floating-point overflow"},
    {"display 1e308 less -1e308;\n", "", "1: 1e+308 less -1e+308; floating-point overflow"},
    {"display 1e300 / 1e-10;\n", "", "1: 1e+300 / 1e-10; floating-point overflow"},
    {"display 1e300 div 1e-10;\n", "", "1: 1e+300 div 1e-10; floating-point overflow"},
    {"display exp(1000);\n", "", "1: exp(1000); floating-point overflow"},
    {"display log(0);\n", "", "1: log(0); non-positive argument"},
    {"display log10(-1);\n", "", "1: log10(-1); non-positive argument"},
    {"display sqrt(-1);\n", "", "1: sqrt(-1); negative argument"},
    {"display 0 ** 0;\n", "", "1: 0 ** 0; result undefined"},
    {"display (-8) ** (1/3);\n", "", "1: -8 ** 0.333333333333333; result undefined"},
    {"display 2 ** 1e10;\n", "", "1: 2 ** 10000000000; floating-point overflow"},
    {"display round(3, 0.5);\n", "", "1: round(3, 0.5); non-integer second argument"},
    {"display trunc(3, 0.5);\n", "", "1: trunc(3, 0.5); non-integer second argument"},
    {"display Uniform(1, 1);\n", "", "1: Uniform(1, 1); invalid range"},
    {"param s symbolic := 'abc';\ndisplay s + 1;\n", "",
     "2: cannot convert abc to floating-point number"},
    {"display 'a b' * 2;\n", "", "1: cannot convert 'a b' to floating-point number"},
    {"display 1..2 by 0;\n", "", "1: 1 .. 2 by 0; zero stride not allowed"},
    {"display 1..1e10;\n", "", "1: 1 .. 10000000000 by 1; set too large"},
    {"display 1..2 by 1e-300 union {};\n", "", "1: 1 .. 2 by 1e-300; set too large"},
    {"display min{i in 1..0} i;\n", "", "1: min{} over empty set; result undefined"},
    {"display max{i in {}} 1;\n", "", "1: max{} over empty set; result undefined"},
    {"display 'abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz' & "
     "'abcdefghijklmnopqrstuvwxyz';\n",
     "",
     "1: abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz & "
     "abcdefghijklmnopqrstuvwxyz; resultant symbol exceeds 100 characters"},
    {"var x;\ns.t. c: x / 0 <= 1;\n", "", "2: 1 / 0; floating-point zero divide"},
    {"display 1 in setof{i in 1..3} i;\n", "",
     "1: implementation restriction; in/within setof{} not allowed"},
    {"display sum{i in setof{j in 1..3} j} i;\n", "",
     "1: implementation restriction; in/within setof{} not allowed"},
    {"display 0, {1, 2, 1};\n", "", "1: duplicate tuple 1 detected"},
    {"display 0, {(1, 'a'), (1, 'a')};\n", "", "1: duplicate tuple (1,a) detected"},
    // members and their attributes
    {"param p{1..3};\n\ndisplay p[1];\n", "param p := 1 1 4 4;\n", "3: p[4] out of domain"},
    {"param p{1..3};\ndisplay p[5];\n", "param p := 1 1;\n", "2: p[5] out of domain"},
    {"param p{i in 1..3: i != 2};\ndisplay p[2];\n", "", "2: p[2] out of domain"},
    {"param p;\ndisplay p + 1;\n", "", "2: no value for p"},
    {"param p{1..2};\ndisplay p[2];\n", "param p := 1 1;\n", "2: no value for p[2]"},
    {"set S{1..2};\ndisplay S[1];\n", "", "2: no value for S[1]"},
    {"param p integer := 1.5;\ndisplay p + 0;\n", "", "2: p = 1.5 not integer"},
    {"param p{1..2} binary;\ndisplay p[2] + 0;\n", "param p := 1 0 2 2;\n",
     "2: p[2] = 2 not binary"},
    {"param p >= 0, <= 10 := 11;\ndisplay p + 0;\n", "", "2: p = 11 not <= 10; see (2)"},
    {"param q := 4;\nparam p{i in 1..3} > q - i;\ndisplay p[1];\n", "param p := 1 3.5 2 1;\n",
     "3: p[2] = 1 not > 2; see (1)"},
    {"param p <> 3, = 3 := 3;\ndisplay p + 0;\n", "", "2: p = 3 not <> 3; see (1)"},
    {"param p in {1, 2} := 3;\ndisplay p + 0;\n", "", "2: p = 3 not in specified set; see (1)"},
    {"param p in 1..5, in {2, 4} := 3;\ndisplay p + 0;\n", "",
     "2: p = 3 not in specified set; see (2)"},
    {"param s symbolic = 'a' := 'b';\ndisplay s;\n", "", "2: s = b not = a"},
    {"param s symbolic <> 'a';\ndisplay s;\n", "param s := a;\n", "2: s = a not <> a"},
    {"param s{1..2} symbolic in {'a', 'b c'};\ndisplay s;\n", "param s := 1 'b c' 2 'd';\n",
     "2: s[2] = d not in specified set; see (1)"},
    {"set S within {1, 2} := {1, 3};\ndisplay S;\n", "",
     "2: S contains 3 which not within specified set; see (1)"},
    {"set T dimen 2;\nset S{i in 1..2} within T;\ndisplay S;\n",
     "set T := (1, 1) (2, 2);\nset S[1] := (1, 1);\nset S[2] := (2, 1);\n",
     "3: S[2] contains (2,1) which not within specified set; see (1)"},
    {"set A;\nset B{A};\ncheck 1 > 0;\ndisplay B;\n", "set A := a;\nset B[b] := 1;\n",
     "4: B[b] out of domain"},
    {"param p{1..2};\ndisplay p[2] + 0;\n", "param p default abc := 1 5;\n",
     "2: cannot convert abc to floating-point number"},
    {"param p := p + 1;\ndisplay p;\n", "", "2: p depends on itself"},
    {"param p{i in 1..3} := if i = 1 then 1 else p[4 - i];\ndisplay p[2] + 0;\n", "",
     "2: p[2] depends on itself"},
    {"set S := S union {1};\ndisplay S;\n", "", "2: S depends on itself"},
    {"param f{n in 0..100000} := if n = 0 then 1 else f[n-1] + 1;\ndisplay f[100000];\n", "",
     "2: evaluation nested too deeply"},
    // checks and generation
    {"check{i in 1..3}: i < 3;\n", "", "1: check[3] failed"},
    {"check 1 > 2;\n", "", "1: check failed"},
    {"set A;\nparam p{A};\ncheck{i in A}: p[i] >= 0;\n",
     "set A := a b 'c d';\nparam p := a 1 b -1;\n", "3: check[b] failed"},
    {"set A dimen 2;\ncheck{(i, j) in A}: i = 1;\n", "set A := (1, 2) ('x y', 1);\n",
     "2: check['x y',1] failed"},
    {"var x{1..3};\ns.t. c: x[4] >= 0;\n", "", "2: x[4] out of domain"},
    {"var x{i in 1..3: i > 1};\ns.t. c: x[1] >= 0;\n", "", "2: x[1] out of domain"},
    {"var x;\ns.t. c{i in 1..3}: x >= 1 / (i - 2) - 1 / (i - 2);\n", "",
     "2: 1 / 0; floating-point zero divide"},
    {"s.t. c{i in 1..2}: 0 <= 1;\ndisplay c[3];\n", "", "2: c[3] out of domain"},
    {"for{i in 1..3} {\n  printf '%d\\n', i;\n  check i < 2;\n}\n", "", "3: check failed"},
    // printf
    {"printf '%d', 'abc';\n", "", "1: cannot convert abc to floating-point number"},
    {"printf '%i', 3e9;\n", "", "1: cannot convert 3000000000 to integer"},
    {"printf '%y', 1;\n", "", "1: format specifier missing or invalid"},
    {"printf 'abc %', 1;\n", "", "1: format specifier missing or invalid"},
    {"printf '%5.2', 1;\n", "", "1: format specifier missing or invalid"},
    {"printf '%2000d', 1;\n", "", "1: printf conversion result exceeds 1023 characters"},
    {"printf '%.1100f', 1;\n", "", "1: printf conversion result exceeds 1023 characters"},
    {"printf '%99999999999999999d', 1;\n", "",
     "1: printf conversion result exceeds 1023 characters"},
    {"printf '%1000.1000f', 1e300;\n", "", "1: printf conversion result exceeds 1023 characters"},
};

INSTANTIATE_TEST_SUITE_P(Generation, EvaluationError, ::testing::ValuesIn(kErrors));

TEST(EvaluationError, OutputLinesAreBoundedAndOutputFilesChecked) {
    {
        // The symbol has 52 characters and is written 30 times with no newline, so a single output
        // line would reach 1560 characters.
        Translation t(
            "printf{i in 1..30} 'abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz';\n");
        EXPECT_EQ(t.generate(), 4);
        // The name of the output file stands between the two fragments and changes from run to
        // run, so the message is checked in two pieces.
        EXPECT_NE(t.error().find("1: write error on "), std::string::npos);
        EXPECT_NE(t.error().find(" - output buffer overflow"), std::string::npos);
    }

    Translation u("display 1;\nend;\n");
    // The model is just read here, and mpl_generate is then called directly so that the test can
    // choose an output path in a folder that does not exist.
    ASSERT_EQ(u.read(), 1);
    EXPECT_EQ(mpl_generate(u.mpl(), "/nonexistent-folder/out.txt"), 4);
    // The line is 0 because the file is opened before any statement runs. The 45 characters
    // compared stop inside the file name, so the rest of the message may vary.
    EXPECT_EQ(u.error().substr(0, 45), "0: unable to create /nonexistent-folder/out.t");
}

} // namespace
