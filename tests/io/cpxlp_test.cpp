// CPLEX LP format: the reader's messages on small bad files, a valid file
// with every keyword spelling and bound form, and the writer's rules.

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "io/io_test_util.h"
#include "io/small_problem.h"

namespace {

using io_test::BadCase;
using io_test::Bounds;
using io_test::Entries;
using io_test::expect_read_failure;
using io_test::Lp;
using io_test::Messages;
using io_test::read_text;
using io_test::TempFile;

// Runs the reader and writer on real temporary files and compares results, texts and messages
// exactly. Bad texts go through one parameterized body; good texts go through read_text, which
// returns an Lp that deletes the problem. The writer tests check the written text and, where it
// matters, read it back to see what survives. A Messages object installs the library's print hook
// in its constructor and removes it in its destructor, so it must be alive before the call under
// test, and a second one in the same scope would cut off the first.
constexpr double kInf = 1.7976931348623157e+308;

// The fixture is empty because a BadCase carries all the data. Both instantiations below share the
// single test body, so a new bad file needs only a new entry in one of the lists.
class CpxBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(CpxBad, FailsWithMessageAndLeavesNothing) {
    expect_read_failure(lpx_read_cpxlp, GetParam());
}

const std::string kHead = "Minimize\n obj: x + y\nSubject To\n";
const std::string kBounds = kHead + " c: x + y >= 1\nBounds\n";

INSTANTIATE_TEST_SUITE_P(
    Tokens, CpxBad,
    ::testing::Values(
        BadCase{" Minimize\n obj: x\n", 1, "`minimize' or `maximize' keyword missing"},
        BadCase{"maxi\n obj: x\n", 1, "`minimize' or `maximize' keyword missing"},
        BadCase{"min\n obj: x\n\n\\ comment\nbounds\n", 5, "constraints section missing"},
        BadCase{"min\n obj: x st\n", 2, "constraints section missing"},
        BadCase{"min\n obj: x\nsubject tx\n", 3, "keyword `subject to' incomplete"},
        BadCase{"min\n obj: x\nSuch Thx\n", 3, "keyword `such that' incomplete"},
        BadCase{"min\n obj: x\nsubject tox\n", 3, "keyword `subject tox...' not recognized"},
        BadCase{kHead + " c: . x >= 1\n", 4, "invalid use of decimal point"},
        BadCase{kHead + " c: 1e x >= 1\n", 4, "numeric constant `1e' incomplete"},
        BadCase{kHead + " c: 2E+ x >= 1\n", 4, "numeric constant `2E+' incomplete"},
        BadCase{kHead + " c: x >= 1e999\n", 4, "numeric constant `1e999' out of range"},
        BadCase{kHead + " c: x * y >= 1\n", 4, "character `*' not recognized"},
        BadCase{kHead + " c: x + " + std::string(256, 'v') + " >= 1\n", 4,
                "token `vvvvvvvvvvvvvvv...' too long"},
        BadCase{kHead + " c: x\x01 >= 1\n", 4, "invalid control character 0x01"}));

INSTANTIATE_TEST_SUITE_P(
    Sections, CpxBad,
    ::testing::Values(
        BadCase{"min\n obj:\nst\n", 3, "missing variable name"},
        BadCase{kHead + " c: x >= 1\n c: y >= 1\n", 5, "constraint `c' multiply defined"},
        BadCase{kHead + " c: x >= 1\n c:\n y >= 1\n", 5, "constraint `c' multiply defined"},
        BadCase{kHead + " c: x 1\n", 4, "missing constraint sense"},
        BadCase{kHead + " c: x >= y\n", 4, "missing right-hand side"},
        BadCase{kHead + " c: x >= 1 \\ a comment\n", 4, "invalid symbol(s) beyond right-hand side"},
        BadCase{kHead + " c: x >= 1 y >= 2\n", 4, "invalid symbol(s) beyond right-hand side"},
        BadCase{kHead + " c: 2 >= 1\n", 4, "missing variable name"},
        BadCase{kHead + " c: x + 3 y - x >= 1\n", 4, "multiple use of variable `x' not allowed"},
        BadCase{kBounds + " +inf <= x\n", 6, "invalid use of `+inf' as lower bound"},
        BadCase{kBounds + " - y <= x\n", 6, "missing lower bound"},
        BadCase{kBounds + " x >= -y\n", 6, "missing lower bound"},
        BadCase{kBounds + " x >= + Infinity\n", 6, "invalid use of `+inf' as lower bound"},
        BadCase{kBounds + " 1 x\n", 6, "missing `<', `<=', or `=<' after lower bound"},
        BadCase{kBounds + " 1 <= 2\n", 6, "missing variable name"},
        BadCase{kBounds + " x <= -inf\n", 6, "invalid use of `-inf' as upper bound"},
        BadCase{kBounds + " x <= y\n", 6, "missing upper bound"},
        BadCase{kBounds + " 0 <= x <= z\n", 6, "missing upper bound"},
        BadCase{kBounds + " x = y\n", 6, "missing fixed value"},
        BadCase{kBounds + " x unbounded\n", 6, "invalid bound definition"},
        BadCase{kBounds + " 1 <= x >= 2\n", 6, "invalid bound definition"},
        BadCase{kBounds + " 1 <= x = 2\n", 6, "invalid bound definition"},
        BadCase{kBounds + " 1 <= x free\n", 6, "invalid bound definition"},
        BadCase{kBounds + " x <= 1\nbounds\n", 7, "symbol `bounds' in wrong position"},
        BadCase{kBounds + "generals\n x\nbounds\n", 8, "symbol `bounds' in wrong position"},
        BadCase{kHead + " c: x >= 1\nend\n x\n", 6, "extra symbol(s) detected beyond `end'"}));

TEST(CpxlpRead, ReadErrorAndMissingFile) {
    std::string dir = ::testing::TempDir();
    Messages msgs;
    ovx_test::MemSnapshot before;
    EXPECT_EQ(lpx_read_cpxlp(dir.c_str()), nullptr);
    EXPECT_TRUE(before.unchanged());
    EXPECT_EQ(msgs.last(), dir + ":1: read error - " + std::strerror(EISDIR));
    // Here the open itself fails, so there is no line to report and the message starts with the
    // function name instead of the file position.
    EXPECT_EQ(lpx_read_cpxlp("/nonexistent/x.lp"), nullptr);
    EXPECT_EQ(msgs.last(), std::string("lpx_read_cpxlp: unable to open `/nonexistent/x.lp' - ") +
                               std::strerror(ENOENT));
}

// Every keyword spelling, relation and bound form.
const char kFull[] = "\\ a comment line\n"
                     "MAXIMIZE\n"
                     " profit: 3 x + 2.5e1 y - z + 0 w\n"
                     "   + .5 v\n"
                     "such that\n"
                     " c1: x + y < 4\n"
                     " c2: x - y =< -1\n"
                     " 2 x + z > 1.5\n"
                     " c4: y + z => 0\n"
                     " c5: x + y + z = 3\n"
                     " c6: - x - 2 y >= - 7\n"
                     "bound\n"
                     " 0 <= x <= 5\n"
                     " -inf <= y <= 8\n"
                     " z >= -INF\n"
                     " 1 <= v\n"
                     " -2 <= w <= +infinity\n"
                     " u = 4\n"
                     " t free\n"
                     " s >= 2\n"
                     " s <= 9\n"
                     "int\n"
                     " y\n"
                     "binaries\n"
                     " b x\n"
                     "general\n"
                     " g\n"
                     "End\n";

TEST(CpxlpRead, FileWithEveryForm) {
    Messages msgs;
    ovx_test::MemSnapshot before;
    {
        Lp lp = read_text(lpx_read_cpxlp, kFull, msgs);
        ASSERT_NE(lp.get(), nullptr) << msgs.all();
        EXPECT_EQ(lpx_get_obj_dir(lp), LPX_MAX);
        EXPECT_EQ(io_test::obj_name(lp), "profit");
        // Compared with nullptr directly because the io_test name helpers turn a null name into an
        // empty string and would hide the difference.
        EXPECT_EQ(lpx_get_prob_name(lp), nullptr);
        ASSERT_EQ(lpx_get_num_rows(lp), 6);
        // Columns in the order they first appear.
        const char *cols[] = {"", "x", "y", "z", "w", "v", "u", "t", "s", "b", "g"};
        // The objective creates x, y, z, w and v; w counts although its coefficient is 0. The
        // bounds section then adds u, t and s, and the integer sections add b and g, which makes
        // 10.
        ASSERT_EQ(lpx_get_num_cols(lp), 10);
        for (int j = 1; j <= 10; j++) EXPECT_EQ(io_test::col_name(lp, j), cols[j]);
        const char *rows[] = {"", "c1", "c2", "r.8", "c4", "c5", "c6"};
        for (int i = 1; i <= 6; i++) EXPECT_EQ(io_test::row_name(lp, i), rows[i]);
        // A strict `<' or `>' means the same as `<=' or `>='. The side that a bound type does not
        // use reads as 0, so c1 is {LPX_UP, 0, 4}. A sign may stand apart from its number: "- 7"
        // gives -7.
        Bounds row_expect[] = {{},
                               {LPX_UP, 0, 4},
                               {LPX_UP, 0, -1},
                               {LPX_LO, 1.5, 0},
                               {LPX_LO, 0, 0},
                               {LPX_FX, 3, 3},
                               {LPX_LO, -7, 0}};
        for (int i = 1; i <= 6; i++) EXPECT_EQ(io_test::row_bounds(lp, i), row_expect[i]) << i;
        // Index 0 is the constant term, which is 0 here. The number forms are checked as well:
        // 2.5e1 gives 25 and .5 gives 0.5.
        double obj[] = {0, 3, 25, -1, 0, 0.5, 0, 0, 0, 0, 0};
        for (int j = 0; j <= 10; j++) EXPECT_EQ(lpx_get_obj_coef(lp, j), obj[j]) << j;
        // A column starts with lower bound 0 and no upper bound, and a definition changes only the
        // sides it names. So "s >= 2" and "s <= 9" add up to 2..9, while the binary section
        // replaces both sides of x.
        Bounds col_expect[] = {{},
                               {LPX_DB, 0, 1},  // 0 <= x <= 5, then binary
                               {LPX_UP, 0, 8},  // -inf <= y <= 8
                               {LPX_FR, 0, 0},  // z >= -inf
                               {LPX_LO, -2, 0}, // -2 <= w <= +infinity
                               {LPX_LO, 1, 0},  // 1 <= v
                               {LPX_FX, 4, 4},  // u = 4
                               {LPX_FR, 0, 0},  // t free
                               {LPX_DB, 2, 9},  // s >= 2, s <= 9
                               {LPX_DB, 0, 1},  // b binary, created there
                               {LPX_LO, 0, 0}}; // g general, default bounds
        for (int j = 1; j <= 10; j++) EXPECT_EQ(io_test::col_bounds(lp, j), col_expect[j]) << j;
        ASSERT_EQ(lpx_get_class(lp), LPX_MIP);
        // y comes from "int", b and x from "binaries" and g from "general", so 4 columns are
        // integer and 2 of them binary, as the message below must say.
        int kinds[] = {0,      LPX_IV, LPX_IV, LPX_CV, LPX_CV, LPX_CV,
                       LPX_CV, LPX_CV, LPX_CV, LPX_IV, LPX_IV};
        for (int j = 1; j <= 10; j++) EXPECT_EQ(lpx_get_col_kind(lp, j), kinds[j]) << j;
        EXPECT_EQ(io_test::row_entries(lp, 6), (Entries{{1, -1.0}, {2, -2.0}}));
        // Column x is missing from row 4 only. A sign without a number stands for a coefficient of
        // 1 or -1, hence -1 in row 6.
        EXPECT_EQ(io_test::col_entries(lp, 1),
                  (Entries{{1, 1.0}, {2, 1.0}, {3, 2.0}, {5, 1.0}, {6, -1.0}}));
        // The rows hold 2 + 2 + 2 + 2 + 3 + 2 = 13 terms; objective coefficients are not counted.
        EXPECT_EQ(lpx_get_num_nz(lp), 13);
        EXPECT_TRUE(msgs.has("lpx_read_cpxlp: 6 rows, 10 columns, 13 non-zeros")) << msgs.all();
        EXPECT_TRUE(msgs.has("lpx_read_cpxlp: 4 integer columns, 2 of which are binary"))
            << msgs.all();
        EXPECT_EQ(msgs.last(), "lpx_read_cpxlp: 28 lines were read");
        std::string warn = ": warning: upper bound of variable `x' redefined";
        EXPECT_NE(msgs.all().find(":25" + warn), std::string::npos) << msgs.all();
        EXPECT_NE(msgs.all().find(":25: warning: lower bound of variable `x' redefined"),
                  std::string::npos);
    }
    EXPECT_TRUE(before.unchanged());
}

TEST(CpxlpRead, KeywordsOnlyAtLineStartAndWarnings) {
    Messages msgs;
    // "st" at the start of a line is the keyword even where a name was meant;
    // "Max", "MAX" and "max" are all the keyword.
    Lp lp = read_text(lpx_read_cpxlp, "Max\n st: x\n", msgs);
    EXPECT_EQ(lp.get(), nullptr);
    for (const char *word : {"Max", "MAX", "max", "maximum"}) {
        msgs.clear();
        Lp ok = read_text(lpx_read_cpxlp, std::string(word) + "\n x\nst\n c: x <= 1", msgs);
        ASSERT_NE(ok.get(), nullptr) << word << msgs.all();
        EXPECT_EQ(lpx_get_obj_dir(ok), LPX_MAX);
        // The objective has no label in this text and gets the default name "obj".
        EXPECT_EQ(io_test::obj_name(ok), "obj");
        // Without a final line end and without "end".
        EXPECT_NE(msgs.all().find(":4: warning: missing final LF"), std::string::npos)
            << msgs.all();
        EXPECT_NE(msgs.all().find(":5: warning: keyword `end' missing"), std::string::npos)
            << msgs.all();
        EXPECT_EQ(msgs.last(), "lpx_read_cpxlp: 4 lines were read");
    }
    // A name that only begins like a keyword is a name; so is one that is
    // not at the start of a line.
    msgs.clear();
    Lp names = read_text(lpx_read_cpxlp,
                         "minimize\n obj: st + ends + bounds\nsubject to\n"
                         " st + ends >= 1\nend\n",
                         msgs);
    ASSERT_NE(names.get(), nullptr) << msgs.all();
    EXPECT_EQ(io_test::col_name(names, 1), "st");
    EXPECT_EQ(io_test::col_name(names, 2), "ends");
    EXPECT_EQ(io_test::col_name(names, 3), "bounds");
    EXPECT_EQ(io_test::row_name(names, 1), "r.4");
    EXPECT_EQ(msgs.last(), "lpx_read_cpxlp: 5 lines were read");
}

// A redefined bound is reported on the line of the new bound, whatever
// follows it.
TEST(CpxlpRead, RedefinitionWarningsOnTheirLines) {
    Messages msgs;
    // The blank lines put distance between the bounds. To know that a definition is complete the
    // reader may have to look at the next symbol, and a warning that used that later position
    // would show a wrong line number.
    Lp lp = read_text(lpx_read_cpxlp,
                      "min\n x\nst\n c: x >= 1\nbounds\n x <= 5\n\n x <= 6\n\n x >= 2\n"
                      "\n x >= -inf\n\n 1 <= x <= 7\n\nend\n",
                      msgs);
    ASSERT_NE(lp.get(), nullptr) << msgs.all();
    std::string file = msgs.lines().at(0);
    // The first message quotes the file name between ` and '. Its length is then used to cut the
    // name off the warnings, leaving text that does not depend on the temporary path.
    file = file.substr(file.find('`') + 1, file.rfind('\'') - file.find('`') - 1);
    std::vector<std::string> warnings;
    for (const auto &l : msgs.lines())
        if (l.find("warning") != std::string::npos) warnings.push_back(l.substr(file.size()));
    EXPECT_EQ(warnings,
              (std::vector<std::string>{":8: warning: upper bound of variable `x' redefined",
                                        ":12: warning: lower bound of variable `x' redefined",
                                        ":14: warning: lower bound of variable `x' redefined",
                                        ":14: warning: upper bound of variable `x' redefined"}))
        << msgs.all();
    EXPECT_EQ(io_test::col_bounds(lp, 1), (Bounds{LPX_DB, 1, 7}));
}

// The written text of the small problem (free rows, constant term, double
// rows, every bound form, integer columns).
const char kSmallLp[] = R"(\* Problem: SMALL *\

Minimize
 obj: + x - y
\* constant term = 2.5 *\

Subject To
 r1: + x + y - u + s + q <= 10
 r2: + 2 x + t >= -3
 rng1: + 3 x >= -5
       + 3 x <= -2
 rng2: + w >= 2
       + w <= 5
 rng3: + w >= -1
       + w <= 4
 eq: + z + 2 w = 7

Bounds
 0 <= y <= 1
 -inf <= z <= 3
 0 <= w <= 7
 v free
 u = 4
 t >= 1.5
 -2 <= s <= 6

Generals
 y
 z
 q

End
)";

TEST(CpxlpWrite, SmallProblem) {
    Lp lp(io_test::small_problem());
    TempFile file("lp");
    Messages msgs;
    ovx_test::MemSnapshot before;
    ASSERT_EQ(lpx_write_cpxlp(lp, file.path()), 0);
    EXPECT_TRUE(before.unchanged());
    // The whole file is compared byte for byte, so a change in spacing, order or number format
    // fails here.
    EXPECT_EQ(file.read(), kSmallLp);
    EXPECT_EQ(msgs.lines().at(0),
              std::string("lpx_write_cpxlp: writing problem data to `") + file.path() + "'...");
    // Read back: one more row for each double-bounded row, named after its line.
    Lp back(lpx_read_cpxlp(file.path()));
    ASSERT_NE(back.get(), nullptr) << msgs.all();
    ASSERT_EQ(lpx_get_num_rows(back), 9);
    EXPECT_EQ(io_test::row_name(back, 3), "rng1");
    EXPECT_EQ(io_test::row_name(back, 4), "r.11");
    EXPECT_EQ(io_test::row_bounds(back, 3), (Bounds{LPX_LO, -5, 0}));
    EXPECT_EQ(io_test::row_bounds(back, 4), (Bounds{LPX_UP, 0, -2}));
    // Both halves of a range repeat the same terms and differ only in their bound.
    EXPECT_EQ(io_test::row_entries(back, 4), io_test::row_entries(back, 3));
    EXPECT_EQ(lpx_get_obj_coef(back, 0), 0.0) << "the constant term is only a comment";
    EXPECT_EQ(lpx_get_num_cols(back), 9);
    EXPECT_EQ(lpx_get_num_int(back), 3);
}

TEST(CpxlpWrite, NamesZeroObjectiveAndLongRows) {
    Lp lp(lpx_create_prob());
    lpx_add_rows(lp, 3);
    lpx_add_cols(lp, 30);
    lpx_set_prob_name(lp, "two\nlines");
    lpx_set_obj_name(lp, "1st");
    lpx_set_row_name(lp, 1, "a b-c[1]");
    lpx_set_row_name(lp, 2, "bad*name");
    lpx_set_row_bnds(lp, 1, LPX_UP, 0, 1);
    lpx_set_row_bnds(lp, 2, LPX_UP, 0, 1);
    lpx_set_row_bnds(lp, 3, LPX_FR, 0, 0); // not written
    // The index and value arrays are used from position 1, so 30 columns need 31 elements.
    std::vector<int> ind(31);
    std::vector<double> val(31);
    for (int j = 1; j <= 30; j++) {
        ind[j] = j;
        // Multiples of 1/8 are exact in binary, so the expected text has short, exact decimals:
        // 1.125 for column 1 and plain 2 for column 8.
        val[j] = 1.0 + j / 8.0;
        lpx_set_col_name(lp, j, j == 1 ? ".x" : j == 2 ? "x-2" : nullptr);
        lpx_set_col_bnds(lp, j, LPX_LO, 0, 0);
    }
    // Only columns 1 to 28 get a term. Columns 29 and 30 are left out of the rows to test how the
    // bounds section deals with them.
    lpx_set_mat_row(lp, 1, 28, ind.data(), val.data());
    lpx_order_matrix(lp); // terms are written in the row's list order
    lpx_set_col_bnds(lp, 29, LPX_UP, 0, 5);
    TempFile file("lp");
    Messages msgs;
    ASSERT_EQ(lpx_write_cpxlp(lp, file.path()), 0);
    std::string text = file.read();
    // Shows the name rules: a blank or line end becomes `_', `-' becomes `~' and brackets become
    // parentheses, while "1st" and ".x" give way to the default names. The first row line is 67
    // characters long; " + 1.75 x_6" would make it 78, over the limit of 72 checked below, so it
    // starts a new line.
    EXPECT_EQ(text.find("\\* Problem: two_lines *\\\n\nMinimize\n obj: 0 x_1\n\nSubject To\n"
                        " a_b~c(1): + 1.125 x_1 + 1.25 x~2 + 1.375 x_3 + 1.5 x_4 + 1.625 x_5\n"
                        " + 1.75 x_6 + 1.875 x_7 + 2 x_8 + 2.125 x_9 + 2.25 x_10 + 2.375 x_11\n"),
              0u)
        << text;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(line.size(), 72u) << line;
    // The reader rejects a constraint without a variable, so an empty row is written with a zero
    // term on the first column. The name "bad*name" cannot be repaired and becomes "r_2".
    EXPECT_NE(text.find(" r_2: 0 x_1 <= 1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("r_3"), std::string::npos) << "free rows are not written";
    // Column 30 appears nowhere else and still gets a bound line; column 29
    // with an upper bound only reads back as -inf <= x <= 5.
    EXPECT_NE(text.find("\nBounds\n -inf <= x_29 <= 5\n x_30 >= 0\n\nEnd\n"), std::string::npos)
        << text;
    Lp back(lpx_read_cpxlp(file.path()));
    ASSERT_NE(back.get(), nullptr) << msgs.all();
    // All 30 columns survive only because x_29 and x_30 are named in the bounds section; the free
    // row is the one that is lost.
    EXPECT_EQ(lpx_get_num_cols(back), 30);
    EXPECT_EQ(lpx_get_num_rows(back), 2);
    for (int j = 0; j <= 30; j++) EXPECT_EQ(lpx_get_obj_coef(back, j), 0.0);
    lpx_create_index(back);
    int j29 = lpx_find_col(back, "x_29");
    ASSERT_NE(j29, 0);
    EXPECT_EQ(io_test::col_bounds(back, j29), (Bounds{LPX_UP, 0, 5}));
    // The same bound written by hand without -inf gets the lower bound 0.
    Lp hand = read_text(lpx_read_cpxlp, "min\n x\nst\n c: x >= 0\nbounds\n x <= 5\nend\n", msgs);
    ASSERT_NE(hand.get(), nullptr);
    EXPECT_EQ(io_test::col_bounds(hand, 1), (Bounds{LPX_DB, 0, 5}));
}

// Names that the rules would make equal are made unique, so the columns do
// not merge when the file is read back.
TEST(CpxlpWrite, NamesStayUnique) {
    Lp lp(lpx_create_prob());
    lpx_add_rows(lp, 2);
    lpx_add_cols(lp, 5);
    // "a]" becomes "a)". "9z" is no valid name and gets the default x_3, which takes the name from
    // column 4. Column 4 then tries its own default x_4, already used by column 2, and ends as
    // x_4_1. Column 5 finds "a)" taken and becomes x_5.
    const char *names[] = {"", "a]", "x_4", "9z", "x_3", "a)"};
    for (int j = 1; j <= 5; j++) {
        lpx_set_col_name(lp, j, names[j]);
        lpx_set_col_bnds(lp, j, LPX_LO, 0, 0);
        // The coefficient equals the column number, so after reading back a swapped or merged
        // column shows up as a wrong value.
        lpx_set_obj_coef(lp, j, j);
    }
    lpx_set_row_name(lp, 1, "c");
    lpx_set_row_name(lp, 2, "c");
    lpx_set_row_bnds(lp, 1, LPX_UP, 0, 1);
    lpx_set_row_bnds(lp, 2, LPX_UP, 0, 2);
    TempFile file("lp");
    Messages msgs;
    ASSERT_EQ(lpx_write_cpxlp(lp, file.path()), 0);
    EXPECT_NE(file.read().find(" obj: + a) + 2 x_4 + 3 x_3 + 4 x_4_1 + 5 x_5\n"), std::string::npos)
        << file.read();
    // The first row keeps "c"; the second has the same name and falls back to its default r_2.
    EXPECT_NE(file.read().find(" c: 0 a) <= 1\n r_2: 0 a) <= 2\n"), std::string::npos)
        << file.read();
    Lp back(lpx_read_cpxlp(file.path()));
    ASSERT_NE(back.get(), nullptr) << msgs.all();
    EXPECT_EQ(lpx_get_num_cols(back), 5);
    EXPECT_EQ(lpx_get_num_rows(back), 2);
    for (int j = 1; j <= 5; j++) EXPECT_EQ(lpx_get_obj_coef(back, j), j);
}

TEST(CpxlpWrite, FailureToCreate) {
    Lp lp(io_test::small_problem());
    Messages msgs;
    // A file that cannot be created is an ordinary failure: the writer returns 1, against 0 on
    // success, and leaves the reason in the last message.
    EXPECT_EQ(lpx_write_cpxlp(lp, "/nonexistent/x.lp"), 1);
    EXPECT_EQ(msgs.last(), std::string("lpx_write_cpxlp: unable to create `/nonexistent/x.lp' - ") +
                               std::strerror(ENOENT));
}

TEST(CpxlpWriteDeathTest, EmptyProblem) {
    Lp lp(lpx_create_prob());
    // One column but no rows is enough to count as empty. Unlike a failed create, this is a fault
    // and not a return code, so it needs a death test.
    lpx_add_cols(lp, 1);
    TempFile file("lp");
    EXPECT_FAULT(lpx_write_cpxlp(lp, file.path()), "lpx_write_cpxlp: problem has no rows/columns");
}

} // namespace
