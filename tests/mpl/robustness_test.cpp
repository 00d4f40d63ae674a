// Broken input never ends the process: models and data cut at every byte,
// bytes replaced by arbitrary ones, very long lines.  Every translation ends
// in a state, and the library's memory and files are back where they were
// (checked by Translation).

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "mpl/mpl_test_util.h"

using namespace mpl_test;

namespace {

const char *const kModel =
    "# a small model using much of the language\n"
    "set I;\nset J dimen 2 within I cross I;\nset K{i in I} := setof{(i, j) in J} j;\n"
    "param a{I} >= 0, default 1;\nparam b{i in I, j in I: i <> j} := a[i] + a[j];\n"
    "param name{I} symbolic;\nparam n integer := 3 + 0;\n"
    "var x{I} >= 0, <= 10;\nvar y{J} binary;\n"
    "maximize z: sum{i in I} a[i] * x[i] - sum{(i, j) in J} b[i, j] * y[i, j];\n"
    "s.t. link{(i, j) in J}: x[i] <= 10 * y[i, j];\n"
    "s.t. range{i in I}: 1 <= x[i] + sum{j in K[i]} x[j] <= 2 * a[i];\n"
    "check{i in I}: a[i] < 100;\n"
    "display I, J, K, a, b, x, link;\n"
    "printf{i in I} '%s: %5.2f %d\\n', name[i], a[i], 3;\n"
    "for{(i, j) in J: i < j} printf 'pair %s %s\\n', i, j;\n"
    "solve;\ndisplay z, x;\n"
    "data;\n"
    "set I := 1 2 3;\n"
    "set J : 1 2 3 := 1 - + + 2 - - + 3 + - -;\n"
    "param a := 1 2.5 2 3;\n"
    "param name := 1 one 2 'two words' 3 three;\n"
    "end;\n";

std::string model_text() {
    return kModel;
}

TEST(Robustness, TheFullModelTranslates) {
    Translation t(model_text());
    ASSERT_EQ(t.generate(), 3) << t.messages_text();
    // the objective, link for the 4 pairs of J, range for the 3 members of I
    EXPECT_EQ(mpl_get_num_rows(t.mpl()), 1 + 4 + 3);
}

TEST(Robustness, ModelCutAtEveryByte) {
    std::string text = model_text();
    for (size_t len = 0; len <= text.size(); len++) {
        Translation t(text.substr(0, len));
        int state = t.generate();
        EXPECT_TRUE(state == 3 || state == 4) << "cut at " << len;
        if (state == 4) {
            EXPECT_NE(t.error(), "(no error message)") << "cut at " << len;
        }
    }
}

TEST(Robustness, DataFileCutAtEveryByte) {
    std::string text = model_text();
    size_t data = text.find("data;\n");
    std::string model = text.substr(0, data) + "end;\n", rest = text.substr(data);
    for (size_t len = 0; len <= rest.size(); len++) {
        Translation t(model, rest.substr(0, len) + " ");
        int state = t.generate();
        EXPECT_TRUE(state == 3 || state == 4) << "cut at " << len;
    }
}

TEST(Robustness, ArbitraryBytes) {
    std::string text = model_text();
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int trial = 0; trial < 400; trial++) {
        std::string s = text;
        int changes = 1 + static_cast<int>(next() % 4);
        for (int k = 0; k < changes; k++) s[next() % s.size()] = static_cast<char>(next() % 256);
        Translation t(s);
        int state = t.generate();
        EXPECT_TRUE(state == 3 || state == 4) << "trial " << trial;
    }
}

TEST(Robustness, LongLines) {
    // a comment line and a data line of a million characters
    std::string members;
    for (int k = 1; k <= 20000; k++) members += std::to_string(k) + " ";
    {
        Translation t("#" + std::string(1000000, 'c') + "\nset S;\ndisplay sum{i in S} i;\nend;\n",
                      "set S := " + members + ";\n");
        EXPECT_EQ(t.generate(), 3) << t.messages_text();
        EXPECT_EQ(t.output(), "Display statement at line 3\n200010000\n");
    }
    // a name, a number and a symbol past 100 characters in a long line
    std::string big(5000, 'q');
    EXPECT_EQ(error_of("param " + big + ";\n"),
              "1: symbolic name " + big.substr(0, 100) + "... too long");
    EXPECT_EQ(error_of("param p := " + std::string(5000, '9') + ";\n"),
              "1: numeric literal " + std::string(100, '9') + "... too long");
    Translation d("set S;\nend;\n", "set S := " + big + ";\n");
    EXPECT_EQ(d.read(), 4);
    EXPECT_EQ(d.error(), "1: symbol " + big.substr(0, 100) + "... too long");
}

TEST(Robustness, NulAndHighBytes) {
    EXPECT_EQ(error_of(std::string("param p;\n\0\n", 11)), "2: control character 0x00 not allowed");
    EXPECT_EQ(error_of("param p := \xff;\n"), "1: character \xff not allowed");
    EXPECT_EQ(output_of("display '\xc3\xa9t\xc3\xa9';\nend;\n"),
              "Display statement at line 1\n'\xc3\xa9t\xc3\xa9'\n");
}

} // namespace
