// Plain text format: the reader's messages on small bad files, the edge
// cases of the format, and exact save and restore.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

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

// Drives lpx_read_prob and lpx_write_prob through small texts and temporary files. The
// parameterised cases pair a bad text with the input line and message expected, and
// expect_read_failure checks them all. The other tests call the reader and writer directly, look
// at the collected messages, and then compare the resulting problem or file text with exact
// values. Memory snapshots around some calls show that the library's allocations are back where
// they were. One test changes the memory limit in the shared library environment and has to put it
// back for the tests that follow.
class TextBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(TextBad, FailsWithMessageAndLeavesNothing) {
    expect_read_failure(lpx_read_prob, GetParam());
}

const std::string kP = "P LP MIN 2 2 2\n";
// The class decides how a column line is read. In a MIP a kind comes before the type, so "C 1 X L
// 0" fails on the kind and "C 1 I Q" on the type. In an LP the same "I" is already taken as the
// type.
const std::string kMip = "P MIP MAX 1 1 0\n";

INSTANTIATE_TEST_SUITE_P(
    ProblemLine, TextBad,
    ::testing::Values(BadCase{"", 1, "unexpected end of file"},
                      BadCase{"* only a comment\n", 2, "unexpected end of file"},
                      BadCase{"X LP MIN 0 0 0\n", 1, "problem line missing"},
                      BadCase{"* c\nPP LP MIN 0 0 0\n", 2, "problem line missing"},
                      BadCase{"P QP MIN 0 0 0\n", 1, "unknown problem class"},
                      BadCase{"P LP UP 0 0 0\n", 1, "invalid objective sense"},
                      BadCase{"P LP MIN -1 0 0\n", 1, "invalid number of rows"},
                      BadCase{"P LP MIN 0 -1 0\n", 1, "invalid number of columns"},
                      BadCase{"P LP MIN 0 0 -1\n", 1, "invalid number of non-zeros"},
                      BadCase{"P LP MIN 2000000000 0 0\n", 1, "invalid number of rows"},
                      BadCase{"P LP MIN 1 1\n", 1, "unexpected end of line"},
                      BadCase{"P LP MIN 1 1 0 9\n", 1, "extra data item(s) detected"},
                      BadCase{"P LP MIN x 1 0\n", 1, "invalid integer value `x'"},
                      BadCase{"P LP MIN 99999999999 1 0\n", 1,
                              "integer value `99999999999' out of range"},
                      BadCase{"P LP MIN 1 1 0\n", 2, "unexpected end of file"}));

INSTANTIATE_TEST_SUITE_P(
    Lines, TextBad,
    ::testing::Values(
        BadCase{kP + "R 3 F\n", 2, "row number out of range"},
        BadCase{kP + "R 0 F\n", 2, "row number out of range"},
        BadCase{kP + "R 1 X 5\n", 2, "unknown row type"},
        BadCase{kP + "R 1 D 1\n", 2, "unexpected end of line"},
        BadCase{kP + "R 1 L abc\n", 2, "invalid floating-point value `abc'"},
        BadCase{kP + "R 1 U 1e999\n", 2, "floating-point value `1e999' out of range"},
        BadCase{kP + "R 1 F 5\n", 2, "extra data item(s) detected"},
        BadCase{kP + "C 3 F\n", 2, "column number out of range"},
        BadCase{"P LP MIN 1 1 0\nC 1 I L 0\n", 2, "unknown column type"},
        BadCase{kMip + "C 1 X L 0\n", 2, "unknown column kind"},
        BadCase{kMip + "C 1 I Q\n", 2, "unknown column type"},
        BadCase{kP + "A 3 1 1\n", 2, "row number out of range"},
        BadCase{kP + "A 1 3 1\n", 2, "column number out of range"},
        BadCase{kP + "A 1 0 1\n", 2, "column number out of range"},
        BadCase{kP + "A 0 3 1\n", 2, "column number out of range"},
        BadCase{kP + "A 1 1 0\n", 2, "zero constraint coefficient not allowed"},
        BadCase{kP + "A 1 1 1\nA 2 1 1\nA 2 2 1\n", 4, "too many constraint coefficients"},
        BadCase{kP + "A 1 1 1\nA 0 1 5\nE N D\n", 4, "too few constraint coefficients"},
        BadCase{kP + "A 2 2 1\nA 2 2 3\nE N D\n", 3,
                "constraint coefficient in row 2, column 2 multiply specified"},
        BadCase{kP + "I 3 name\n", 2, "row number out of range"},
        BadCase{kP + "J 0 name\n", 2, "column number out of range"},
        BadCase{kP + "J 1\n", 2, "unexpected end of line"},
        BadCase{kP + "Z\n", 2, "unknown line type"},
        BadCase{kP + "AB 1 1 1\n", 2, "unknown line type"},
        BadCase{kP + "\n", 2, "unexpected end of line"},
        BadCase{kP + "E N\n", 2, "end line invalid or incomplete"},
        BadCase{kP + "E X D\n", 2, "end line invalid or incomplete"},
        BadCase{"P LP MIN 0 0 0\nE N D x\n", 2, "extra data item(s) detected"},
        BadCase{kP + "N " + std::string(256, 'n') + "\n", 2,
                "data item `" + std::string(255, 'n') + "...' too long"},
        BadCase{kP + "N a\x02"
                     "b\n",
                2, "invalid control character 0x02"}));

TEST(ProbText, ReadErrorAndMissingFile) {
    // A directory can be opened for reading but not read, so it reaches the read error path with
    // EISDIR. A missing path fails earlier, at the open, and its message carries the function name
    // instead of a file position.
    std::string dir = ::testing::TempDir();
    Messages msgs;
    ovx_test::MemSnapshot before;
    EXPECT_EQ(lpx_read_prob(dir.c_str()), nullptr);
    // The reader has allocated its working data by the time the first read fails, and all of it
    // must be released.
    EXPECT_TRUE(before.unchanged());
    EXPECT_EQ(msgs.last(), dir + ":1: read error - " + std::strerror(EISDIR));
    EXPECT_EQ(lpx_read_prob("/nonexistent/x.txt"), nullptr);
    EXPECT_EQ(msgs.last(), std::string("lpx_read_prob: unable to open `/nonexistent/x.txt' - ") +
                               std::strerror(ENOENT));
    // The problem is a valid one, so creating the file is the only step that can fail.
    Lp lp(io_test::small_problem());
    EXPECT_EQ(lpx_write_prob(lp, "/nonexistent/x.txt"), 1);
    EXPECT_EQ(msgs.last(), std::string("lpx_write_prob: unable to create `/nonexistent/x.txt' - ") +
                               std::strerror(ENOENT));
}

// Counts near the memory limit are refused or read, never left to end the
// process in the allocator.
TEST(ProbText, CountsNearTheMemoryLimit) {
    // Remembers the limit when constructed and restores it on leaving the test, however that
    // happens. The lambda below also uses the saved value.
    struct Limit {
        int saved = lib_env_ptr()->mem_limit;
        ~Limit() { lib_env_ptr()->mem_limit = saved; }
    } limit;
    // How far above the current memory use the limit is placed for each read.
    const int room = 1500000;
    auto read_with_room = [&](const std::string &text, const std::string &refusal) {
        TempFile file("near", text);
        Messages msgs;
        // Computed anew for each call, after the file and the message collector exist, so that
        // every read starts with the same room.
        lib_env_ptr()->mem_limit = lib_env_ptr()->mem_total + room;
        LPX *lp = lpx_read_prob(file.path());
        // Restored before the result is examined, so the deletion and the checks run under the
        // normal limit.
        lib_env_ptr()->mem_limit = limit.saved;
        if (lp != nullptr)
            lpx_delete_prob(lp);
        else
            EXPECT_EQ(msgs.last(), std::string(file.path()) + ":1: " + refusal);
    };
    // Tries a range of assumed sizes per row or column: 1500000 / 100 = 15000 items at the start,
    // 1500000 / 160 = 9375 at the end. The sweep moves the count in small steps through the region
    // where the room runs out.
    for (int per = 100; per <= 160; per += 3) {
        int k = room / per;
        // The other two counts are zero, so the row count is the only one that can be refused.
        read_with_room("P LP MIN " + std::to_string(k) + " 0 0\nE N D\n", "invalid number of rows");
        read_with_room("P LP MIN 0 " + std::to_string(k) + " 0\nE N D\n",
                       "invalid number of columns");
    }
    // A dense square: the coefficient lines fill the room left by the rows
    // and columns.
    for (int s = 128; s <= 146; s += 1) {
        // The count grows from 128 * 128 = 16384 to 146 * 146 = 21316, which shrinks the room per
        // coefficient from about 91 to about 70.
        std::string text = "P LP MIN " + std::to_string(s) + " " + std::to_string(s) + " " +
                           std::to_string(s * s) + "\n";
        // Each position appears once with a nonzero value, so the lines match the announced count
        // and no other coefficient error can occur.
        for (int i = 1; i <= s; i++)
            for (int j = 1; j <= s; j++)
                text += "A " + std::to_string(i) + " " + std::to_string(j) + " 1\n";
        read_with_room(text + "E N D\n", "invalid number of non-zeros");
    }
}

TEST(ProbText, EmptyProblemWritesTwoLines) {
    Lp lp(lpx_create_prob());
    TempFile file("txt");
    Messages msgs;
    ASSERT_EQ(lpx_write_prob(lp, file.path()), 0);
    // Without a name, rows or columns, just the problem line and the end line remain; a new
    // problem is a minimising LP.
    EXPECT_EQ(file.read(), "P LP MIN 0 0 0\nE N D\n");
    Lp back(lpx_read_prob(file.path()));
    ASSERT_NE(back.get(), nullptr);
    EXPECT_EQ(lpx_get_num_rows(back), 0);
    EXPECT_EQ(lpx_get_num_cols(back), 0);
    EXPECT_TRUE(msgs.has("lpx_read_prob: 0 rows, 0 columns, 0 non-zeros"));
    // Both lines are counted, the end line included.
    EXPECT_EQ(msgs.last(), "lpx_read_prob: 2 lines were read");
}

TEST(ProbText, LinesInAnyOrderAndEdgeCases) {
    Messages msgs;
    // No final newline; later lines replace earlier ones; objective
    // coefficients do not count toward nnz; anything after the end line is
    // not read.
    Lp lp = read_text(lpx_read_prob,
                      "* comment\n"
                      "P MIP MAX 2 3 2\n"
                      "A 0 0 5\n"
                      "A 2 3 -1.5\n"
                      "J 3 late\n"
                      "C 3 I D -1 4\n"
                      "R 2 S 3\n"
                      "A 0 2 7\n"
                      "R 1\tL 1\n"
                      "R 1 U 2\n"
                      "  A 1 1 2.5  \n"
                      "I 0 z\n"
                      "I 2 two\n"
                      "N name\n"
                      "E N D\n"
                      "\x01 not read",
                      msgs);
    ASSERT_NE(lp.get(), nullptr) << msgs.all();
    EXPECT_EQ(lpx_get_class(lp), LPX_MIP);
    EXPECT_EQ(lpx_get_obj_dir(lp), LPX_MAX);
    // Row 0 with column 0 is the constant term of the objective; row 0 with another column is that
    // column's coefficient.
    EXPECT_EQ(lpx_get_obj_coef(lp, 0), 5.0);
    EXPECT_EQ(lpx_get_obj_coef(lp, 2), 7.0);
    // The U line replaces the L line as a whole: the lower bound 1 is not kept, or the row would
    // be double-bounded.
    EXPECT_EQ(io_test::row_bounds(lp, 1), (Bounds{LPX_UP, 0, 2}));
    EXPECT_EQ(io_test::row_bounds(lp, 2), (Bounds{LPX_FX, 3, 3}));
    EXPECT_EQ(io_test::col_bounds(lp, 3), (Bounds{LPX_DB, -1, 4}));
    EXPECT_EQ(io_test::col_bounds(lp, 1), (Bounds{LPX_FX, 0, 0})) << "a column without a line";
    EXPECT_EQ(lpx_get_col_kind(lp, 3), LPX_IV);
    // A column without a line is continuous even in a MIP.
    EXPECT_EQ(lpx_get_col_kind(lp, 1), LPX_CV);
    EXPECT_EQ(io_test::row_entries(lp, 2), (Entries{{3, -1.5}}));
    EXPECT_EQ(io_test::row_entries(lp, 1), (Entries{{1, 2.5}}));
    EXPECT_EQ(io_test::obj_name(lp), "z");
    EXPECT_EQ(io_test::row_name(lp, 2), "two");
    EXPECT_EQ(io_test::col_name(lp, 3), "late");
    EXPECT_EQ(io_test::prob_name(lp), "name");
    // The text has four A lines, but two of them belong to row 0, which leaves the two announced.
    EXPECT_TRUE(msgs.has("lpx_read_prob: 2 rows, 3 columns, 2 non-zeros"));
    // The end line is the fifteenth. The text after it begins with a control character, which
    // would be an error if the reader went on.
    EXPECT_EQ(msgs.last(), "lpx_read_prob: 15 lines were read");
    // The end line may end the file without a newline.
    msgs.clear();
    Lp last = read_text(lpx_read_prob, "P LP MIN 1 1 1\nA 1 1 1\nE N D", msgs);
    ASSERT_NE(last.get(), nullptr) << msgs.all();
    // Each count of one takes the singular form.
    EXPECT_TRUE(msgs.has("lpx_read_prob: 1 row, 1 column, 1 non-zero"));
}

TEST(ProbText, SmallProblemSavedAndRestoredExactly) {
    Lp lp(io_test::small_problem());
    // A space or a tab would split the name into two data items when read back, so the writer has
    // to replace both with underscores. The problem in memory keeps its original names.
    lpx_set_row_name(lp, 2, "a b");
    lpx_set_col_name(lp, 3, "tab\there");
    // Values whose 15 significant digits do not give them back.
    lpx_set_obj_coef(lp, 5, 0.1 + 0.2);
    // Neither third is exact in binary, so both bounds need 16 digits to come back as the same
    // double.
    lpx_set_row_bnds(lp, 3, LPX_DB, 1.0 / 3.0, 2.0 / 3.0);
    TempFile file("txt");
    Messages msgs;
    ovx_test::MemSnapshot before;
    ASSERT_EQ(lpx_write_prob(lp, file.path()), 0);
    EXPECT_TRUE(before.unchanged());
    std::string text = file.read();
    // The 33 characters are the problem line (17 with its newline), the name line (8) and the
    // start of the first row line (8). The 12 leaves out the objective coefficients.
    EXPECT_EQ(text.substr(0, 33), "P MIP MIN 6 9 12\nN SMALL\nR 1 U 10");
    EXPECT_NE(text.find("\nI 2 a_b\n"), std::string::npos);
    EXPECT_NE(text.find("\nJ 3 tab_here\n"), std::string::npos);
    // With 15 digits this would be written as 0.3, which is a different double. The newlines
    // around the pattern make it match a whole line and not the start of a longer number.
    EXPECT_NE(text.find("\nA 0 5 0.30000000000000004\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nR 3 D 0.3333333333333333 0.6666666666666666\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nC 2 I D 0 1\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6), "E N D\n");
    Lp back(lpx_read_prob(file.path()));
    ASSERT_NE(back.get(), nullptr) << msgs.all();
    // The sizes are fatal checks because the loops below index rows and columns by these numbers.
    ASSERT_EQ(lpx_get_num_rows(back), 6);
    ASSERT_EQ(lpx_get_num_cols(back), 9);
    EXPECT_EQ(lpx_get_class(back), LPX_MIP);
    EXPECT_EQ(io_test::prob_name(back), "SMALL");
    EXPECT_EQ(io_test::obj_name(back), "obj");
    for (int i = 1; i <= 6; i++) {
        EXPECT_EQ(io_test::row_bounds(back, i), io_test::row_bounds(lp, i)) << i;
        // The loader leaves each row list in reverse order; the content counts.
        auto got = io_test::row_entries(back, i), want = io_test::row_entries(lp, i);
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << i;
    }
    EXPECT_EQ(io_test::row_name(back, 2), "a_b");
    // Starts at 0 to include the constant term. The comparison is exact, with no tolerance, since
    // the written digits must restore every value.
    for (int j = 0; j <= 9; j++) EXPECT_EQ(lpx_get_obj_coef(back, j), lpx_get_obj_coef(lp, j));
    for (int j = 1; j <= 9; j++) {
        EXPECT_EQ(io_test::col_bounds(back, j), io_test::col_bounds(lp, j)) << j;
        EXPECT_EQ(lpx_get_col_kind(back, j), lpx_get_col_kind(lp, j)) << j;
        // Column 3 still has its tab in the original but an underscore in the copy, so the two
        // names differ by design.
        if (j != 3) {
            EXPECT_EQ(io_test::col_name(back, j), io_test::col_name(lp, j)) << j;
        }
    }
}

} // namespace
