// MPS writers: the whole text of a small problem in both formats, the
// number rule, names, and every parameter that shapes the output.

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "io/io_test_util.h"
#include "io/small_problem.h"

namespace {

using io_test::Lp;
using io_test::Messages;
using io_test::TempFile;

// What lpx_write_mps must produce for small_problem() with original names on, compared character
// by character, so the blanks after z and v on their MI and FR lines count and must survive any
// editor. The 12 non-zeros leave out the two objective coefficients and the zero that keeps the
// empty column v alive. For an E row the sign of the range picks the side: rng1 with -2 and -3 is
// [-5, -2], rng2 with 2 and 3 is [2, 5].
const char kSmallFixed[] = R"(* Problem:    SMALL
* Class:      MIP
* Rows:       6
* Columns:    9 (3 integer, 1 binary)
* Non-zeros:  12
* Format:     Fixed MPS
*
NAME          SMALL
ROWS
 N  obj
 L  r1
 G  r2
 E  rng1
 E  rng2
 E  rng3
 E  eq
COLUMNS
    x         obj                  1   r1                   1
    x         r2                   2   rng1                 3
    M0000001  'MARKER'                 'INTORG'
    y         obj                 -1   r1                   1
    z         eq                   1
    M0000002  'MARKER'                 'INTEND'
    w         rng2                 1   rng3                 1
    w         eq                   2
    v         r1                   0   $ empty column
    u         r1                  -1
    t         r2                   1
    s         r1                   1
    M0000003  'MARKER'                 'INTORG'
    q         r1                   1
    M0000004  'MARKER'                 'INTEND'
RHS
    RHS1      obj                2.5   r1                  10
    RHS1      r2                  -3   rng1                -2
    RHS1      rng2                 2   rng3                -1
    RHS1      eq                   7
RANGES
    RNG1      rng1                -3   rng2                 3
    RNG1      rng3                 5
BOUNDS
 UP BND1      y                    1
 MI BND1      z       
 UP BND1      z                    3
 UP BND1      w                    7
 FR BND1      v       
 FX BND1      u                    4
 LO BND1      t                  1.5
 LO BND1      s                   -2
 UP BND1      s                    6
ENDATA
)";

// The same data in the same order as kSmallFixed. Only the Format line and the spacing differ:
// fields are parted by one blank and nothing is padded, so here the MI and FR lines end right
// after the column name. A change to small_problem() has to be made in both texts.
const char kSmallFree[] = R"(* Problem:    SMALL
* Class:      MIP
* Rows:       6
* Columns:    9 (3 integer, 1 binary)
* Non-zeros:  12
* Format:     Free MPS
*
NAME SMALL
ROWS
 N obj
 L r1
 G r2
 E rng1
 E rng2
 E rng3
 E eq
COLUMNS
 x obj 1 r1 1
 x r2 2 rng1 3
 M0000001 'MARKER' 'INTORG'
 y obj -1 r1 1
 z eq 1
 M0000002 'MARKER' 'INTEND'
 w rng2 1 rng3 1
 w eq 2
 v r1 0 $ empty column
 u r1 -1
 t r2 1
 s r1 1
 M0000003 'MARKER' 'INTORG'
 q r1 1
 M0000004 'MARKER' 'INTEND'
RHS
 RHS1 obj 2.5 r1 10
 RHS1 r2 -3 rng1 -2
 RHS1 rng2 2 rng3 -1
 RHS1 eq 7
RANGES
 RNG1 rng1 -3 rng2 3
 RNG1 rng3 5
BOUNDS
 UP BND1 y 1
 MI BND1 z
 UP BND1 z 3
 UP BND1 w 7
 FR BND1 v
 FX BND1 u 4
 LO BND1 t 1.5
 LO BND1 s -2
 UP BND1 s 6
ENDATA
)";

using Writer = int (*)(LPX *, const char *);

// Runs one writer on a fresh temporary file and returns all it wrote. The status is checked with
// EXPECT because googletest's ASSERT macros need a void function, so after a failed write the
// caller still gets whatever the file holds.
std::string write(LPX *lp, Writer writer) {
    TempFile file("out");
    Messages msgs;
    EXPECT_EQ(writer(lp, file.path()), 0) << msgs.all();
    return file.read();
}

// The lines of text that contain what.
std::vector<std::string> lines_with(const std::string &text, const std::string &what) {
    std::vector<std::string> found;
    std::istringstream in(text);
    std::string line;
    // Matches keep their order and lose their line end, and a line holding the text twice is
    // returned once, so the size of the result counts lines, not occurrences.
    while (std::getline(in, line))
        if (line.find(what) != std::string::npos) found.push_back(line);
    return found;
}

TEST(MpsWrite, SmallProblemInBothFormats) {
    Lp lp(io_test::small_problem());
    // Without this the fixed writer puts R0000001 and C0000001 in place of r1 and x, and the
    // comparison with kSmallFixed fails.
    lpx_set_int_parm(lp, LPX_K_MPSORIG, 1);
    // Taken once the problem is built and its parameter set, so that only the two writes lie
    // between the snapshot and the check.
    ovx_test::MemSnapshot before;
    EXPECT_EQ(write(lp, lpx_write_mps), kSmallFixed);
    EXPECT_EQ(write(lp, lpx_write_freemps), kSmallFree);
    EXPECT_TRUE(before.unchanged());
}

TEST(MpsWrite, MessagesAndFailureToCreate) {
    Lp lp(io_test::small_problem());
    Messages msgs;
    // The missing parent directory makes creation fail with ENOENT, and the writer returns 1 where
    // success gives 0.
    EXPECT_EQ(lpx_write_mps(lp, "/nonexistent/dir/x.mps"), 1);
    // The announcement comes before the file is opened, so it is there even when opening fails.
    // The reason for the failure comes last, and since msgs goes on collecting through the second
    // writer, the later check needs last() as well.
    EXPECT_EQ(msgs.lines().at(0),
              "lpx_write_mps: writing problem data to `/nonexistent/dir/x.mps'...");
    EXPECT_EQ(msgs.last(),
              std::string("lpx_write_mps: unable to create `/nonexistent/dir/x.mps' - ") +
                  std::strerror(ENOENT));
    EXPECT_EQ(lpx_write_freemps(lp, "/nonexistent/dir/x.mps"), 1);
    EXPECT_EQ(msgs.last(),
              std::string("lpx_write_freemps: unable to create `/nonexistent/dir/x.mps' - ") +
                  std::strerror(ENOENT));
}

// A problem of one row and one column whose single coefficient is x.
Lp one_coef(double x) {
    Lp lp(lpx_create_prob());
    lpx_add_rows(lp, 1);
    lpx_add_cols(lp, 1);
    // A lower bound of zero is the MPS default for a column, so no BOUNDS section is written for
    // it.
    lpx_set_col_bnds(lp, 1, LPX_LO, 0, 0);
    // The library counts from 1, so element 0 of both arrays is only a filler.
    int ind[] = {0, 1};
    double val[] = {0, x};
    lpx_set_mat_col(lp, 1, 1, ind, val);
    // Leaves out the header lines that begin with an asterisk, so the text starts at NAME.
    lpx_set_int_parm(lp, LPX_K_MPSINFO, 0);
    return lp;
}

TEST(MpsWrite, NumberRule) {
    struct Case {
        double x;
        const char *text;
    };
    // A number has 12 characters at most and gives up digits until it fits: 123456789012345 with
    // nine digits would be 1.23456789E14, 13 characters, so eight are kept. The exponent has no
    // plus sign and no leading zeros. New entries must stay within 12 characters, because the
    // padding computed below is 12 minus the length in unsigned arithmetic.
    const Case cases[] = {{1500, "1500"},
                          {1234567.891, "1234567.891"},
                          {1e20, "1E20"},
                          {123456789012345.0, "1.2345679E14"},
                          {1.0 / 3.0, "0.3333333333"},
                          {0.001, "1.0000000E-3"},
                          {-1.5e-7, "-1.500000E-7"},
                          {0.002, "0.002"},
                          {-2.5, "-2.5"},
                          {1.234567e-100, "1.23457E-100"},
                          {-1.7976931348623157e+308, "-1.79769E308"}};
    for (const auto &c : cases) {
        Lp lp = one_coef(c.x);
        std::string fixed = write(lp, lpx_write_mps);
        auto line = lines_with(fixed, "C0000001  R0000001");
        // Stops the test here if the line is missing, since line[0] is read next.
        ASSERT_EQ(line.size(), 1u) << fixed;
        // The first 24 characters are 4 blanks, the column name of 8, 2 blanks, the row name of 8
        // and 2 more blanks. The rest is the number field, right-aligned in 12: 1500 comes after 8
        // blanks, and 1.0000000E-3 fills it.
        EXPECT_EQ(line[0].substr(24), std::string(12 - std::strlen(c.text), ' ') + c.text)
            << "fixed, " << c.x;
        // The free format uses the same digits without the padding.
        EXPECT_EQ(lines_with(write(lp, lpx_write_freemps), " C0000001 R0000001 ").at(0),
                  std::string(" C0000001 R0000001 ") + c.text)
            << "free, " << c.x;
    }
}

// The minus sign makes the difference: 1.23457E-100 fills the 12 characters exactly, and
// -1.23457E-100 needs 13. Five digits would fit, but the writers stop at six and fault rather than
// lose more. The message shows the value with a small e, not in the form used in the file.
TEST(MpsWriteDeathTest, NumberThatDoesNotFit) {
    Lp lp = one_coef(-1.234567e-100);
    TempFile file("fatal");
    EXPECT_FAULT(
        lpx_write_mps(lp, file.path()),
        "lpx_write_mps: unable to convert floating point number -1.23457e-100 to character string");
    EXPECT_FAULT(lpx_write_freemps(lp, file.path()),
                 "lpx_write_freemps: unable to convert floating point number -1.23457e-100 to "
                 "character string");
}

TEST(MpsWriteDeathTest, EmptyProblem) {
    Lp lp(lpx_create_prob());
    // With a row but no column, the test shows that one of the two being absent is enough for the
    // fault.
    lpx_add_rows(lp, 1);
    TempFile file("fatal");
    EXPECT_FAULT(lpx_write_mps(lp, file.path()), "lpx_write_mps: problem has no rows/columns");
    EXPECT_FAULT(lpx_write_freemps(lp, file.path()),
                 "lpx_write_freemps: problem has no rows/columns");
}

TEST(MpsWrite, ObjectiveRowChoice) {
    // A problem read from MPS keeps its objective as a free row.
    Messages msgs;
    // COST comes back twice over: as the objective, with coefficient 3 and constant 4, and as free
    // row 1 with the same coefficient. The three settings below differ in which of the two is
    // written.
    Lp lp = io_test::read_text(lpx_read_freemps,
                               "NAME\nROWS\n N COST\n L LIM\nCOLUMNS\n X COST 3 LIM 1\n"
                               "RHS\n RHS COST 4 LIM 9\nENDATA\n",
                               msgs);
    ASSERT_NE(lp.get(), nullptr);
    lpx_set_int_parm(lp, LPX_K_MPSINFO, 0);
    lpx_set_int_parm(lp, LPX_K_MPSORIG, 1);
    // MPSOBJ = 2: no row of its own; the kept row carries the constant term.
    std::string text = write(lp, lpx_write_mps);
    // One N line means that no separate objective row was added next to COST.
    EXPECT_EQ(lines_with(text, " N  ").size(), 1u) << text;
    EXPECT_EQ(lines_with(text, "RHS1      COST                 4   LIM                  9").size(),
              1u)
        << text;
    // MPSOBJ = 1: the objective twice, the written one first and renamed,
    // since its name is taken by the kept row.
    lpx_set_int_parm(lp, LPX_K_MPSOBJ, 1);
    text = write(lp, lpx_write_mps);
    EXPECT_NE(text.find("ROWS\n N  R0000000\n N  COST\n L  LIM\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    X         R0000000             3   COST                 3\n"),
              std::string::npos)
        << text;
    // The constant 4 moves to the added row, and COST, now an ordinary free row, gets no
    // right-hand side.
    EXPECT_NE(text.find("    RHS1      R0000000             4   LIM                  9\n"),
              std::string::npos)
        << text;
    // MPSOBJ = 0: neither the objective row nor the constant term.
    lpx_set_int_parm(lp, LPX_K_MPSOBJ, 0);
    text = write(lp, lpx_write_mps);
    EXPECT_NE(text.find("ROWS\n N  COST\n L  LIM\n"), std::string::npos) << text;
    EXPECT_NE(text.find("RHS\n    RHS1      LIM                  9\nENDATA"), std::string::npos)
        << text;
    // Objective coefficients below 1e-12 count as zero.
    Lp tiny = one_coef(2);
    // The lower bound turns row 1 into a G row. No free row is then left to stand for the
    // objective, so the writer adds R0000000 itself, unlike in the COST problem above.
    lpx_set_row_bnds(tiny, 1, LPX_LO, 1, 0);
    lpx_set_obj_coef(tiny, 1, 1e-13);
    // The negative constant shows that the limit applies to the size of the value, not to its
    // sign.
    lpx_set_obj_coef(tiny, 0, -1e-13);
    text = write(tiny, lpx_write_mps);
    // The whole text is compared, which also proves what is absent: R0000000 is declared in ROWS
    // but has no entry in COLUMNS or RHS.
    EXPECT_EQ(text, "NAME\nROWS\n N  R0000000\n G  R0000001\nCOLUMNS\n"
                    "    C0000001  R0000001             2\nRHS\n"
                    "    RHS1      R0000001             1\nENDATA\n");
}

TEST(MpsWrite, WideFreeSkipAndOriginalNames) {
    Lp lp(io_test::small_problem());
    lpx_set_int_parm(lp, LPX_K_MPSINFO, 0);
    // Generated names by default; one pair a line without MPSWIDE.
    lpx_set_int_parm(lp, LPX_K_MPSWIDE, 0);
    std::string text = write(lp, lpx_write_mps);
    // The problem does have names, but with MPSORIG not yet set the fixed writer ignores them.
    // R0000000 is the objective, and the rows count from 1.
    EXPECT_NE(text.find("ROWS\n N  R0000000\n L  R0000001\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    C0000001  R0000000             1\n"
                        "    C0000001  R0000001             1\n"
                        "    C0000001  R0000002             2\n"
                        "    C0000001  R0000003             3\n"),
              std::string::npos)
        << text;
    // MPSFREE: no column name after a column's first line, no vector names.
    lpx_set_int_parm(lp, LPX_K_MPSWIDE, 1);
    lpx_set_int_parm(lp, LPX_K_MPSFREE, 1);
    text = write(lp, lpx_write_mps);
    EXPECT_NE(text.find("    C0000001  R0000000             1   R0000001             1\n"
                        "              R0000002             2   R0000003             3\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("RHS\n              R0000000           2.5"), std::string::npos) << text;
    EXPECT_NE(text.find(" UP           C0000002             1\n"), std::string::npos) << text;
    // MPSSKIP: the empty column is left out, its FR bound too.
    lpx_set_int_parm(lp, LPX_K_MPSFREE, 0);
    lpx_set_int_parm(lp, LPX_K_MPSSKIP, 1);
    text = write(lp, lpx_write_mps);
    // C0000005 is v, the fifth column. It must be missing from COLUMNS and BOUNDS alike, since a
    // bound on an undeclared column could not be read back.
    EXPECT_EQ(text.find("C0000005"), std::string::npos) << text;
    EXPECT_EQ(text.find("empty column"), std::string::npos) << text;
    text = write(lp, lpx_write_freemps);
    EXPECT_EQ(text.find(" v "), std::string::npos) << text;
    // v is the only column with an FR bound, so this check holds whichever names the free writer
    // uses.
    EXPECT_EQ(text.find(" FR "), std::string::npos) << text;
    // MPSORIG: a name of more than 8 characters is still generated.
    lpx_set_int_parm(lp, LPX_K_MPSORIG, 1);
    lpx_set_col_name(lp, 1, "ninechars");
    lpx_set_col_name(lp, 2, "$y"); // would start a comment
    // The fixed format finds fields by position, so the blank inside this 7-character name may
    // stay. In the free format it would split the name into two fields, hence the underscore
    // expected further down.
    lpx_set_row_name(lp, 2, "two wds");
    text = write(lp, lpx_write_mps);
    EXPECT_NE(text.find("    C0000001  obj                  1   r1                   1\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    C0000002  obj                 -1   r1                   1\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" G  two wds\n"), std::string::npos) << text;
    // The free writer keeps every name, blanks as '_'.
    text = write(lp, lpx_write_freemps);
    EXPECT_NE(text.find(" ninechars obj 1 r1 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" G two_wds\n"), std::string::npos) << text;
    // A leading $ gets a generated name in the free format too, although this writer has no limit
    // of 8 characters.
    EXPECT_NE(text.find(" C0000002 obj -1 r1 1\n"), std::string::npos) << text;
    // Removes the name of z. A free-format field cannot be left blank, so the writer has to
    // generate C0000003.
    lpx_set_col_name(lp, 3, nullptr);
    text = write(lp, lpx_write_freemps);
    EXPECT_NE(text.find(" C0000003 eq 1\n"), std::string::npos) << text;
}

// Each writer goes with the reader of its own format; the round-trip tests below loop over both
// pairs.
const std::pair<Writer, io_test::Reader> kMpsFormats[] = {{lpx_write_mps, lpx_read_mps},
                                                          {lpx_write_freemps, lpx_read_freemps}};

// A line end in the problem name does not break the header or NAME line.
TEST(MpsWrite, ControlCharactersInTheProblemName) {
    Lp lp(io_test::small_problem());
    lpx_set_prob_name(lp, "two\nline");
    lpx_set_int_parm(lp, LPX_K_MPSORIG, 1);
    for (auto [writer, reader] : kMpsFormats) {
        TempFile file("name");
        Messages msgs;
        ASSERT_EQ(writer(lp, file.path()), 0);
        // 23 characters are the label and its blanks (14), the name (8) and the line end.
        // Including the line end proves that the name was not cut off at its own line break.
        EXPECT_EQ(file.read().substr(0, 23), "* Problem:    two_line\n") << file.read();
        Lp back(reader(file.path()));
        ASSERT_NE(back.get(), nullptr) << msgs.all();
        EXPECT_EQ(io_test::prob_name(back), "two_line");
    }
}

// Both files read back to the problem that was written, value by value.
TEST(MpsWrite, ReadsBackToTheSameProblem) {
    Lp lp(io_test::small_problem());
    lpx_set_int_parm(lp, LPX_K_MPSORIG, 1);
    for (auto [writer, reader] : kMpsFormats) {
        TempFile file("rt");
        Messages msgs;
        ASSERT_EQ(writer(lp, file.path()), 0);
        Lp back(reader(file.path()));
        ASSERT_NE(back.get(), nullptr) << msgs.all();
        // The objective comes back as a free row in front.
        ASSERT_EQ(lpx_get_num_rows(back), 7);
        ASSERT_EQ(lpx_get_num_cols(back), 9);
        EXPECT_EQ(lpx_get_row_type(back, 1), LPX_FR);
        EXPECT_EQ(io_test::prob_name(back), "SMALL");
        EXPECT_EQ(io_test::obj_name(back), "obj");
        EXPECT_EQ(lpx_get_class(back), LPX_MIP);
        // The objective takes row 1 of the problem read back, so row i of the original is row i +
        // 1 there.
        for (int i = 1; i <= 6; i++) {
            EXPECT_EQ(io_test::row_bounds(back, i + 1), io_test::row_bounds(lp, i)) << i;
            EXPECT_EQ(io_test::row_name(back, i + 1), io_test::row_name(lp, i));
        }
        // Index 0 is the constant term, 2.5 here. Exact comparison works because the values of
        // this problem are short decimals that the number rule writes in full.
        for (int j = 0; j <= 9; j++)
            EXPECT_EQ(lpx_get_obj_coef(back, j), lpx_get_obj_coef(lp, j)) << j;
        for (int j = 1; j <= 9; j++) {
            EXPECT_EQ(io_test::col_bounds(back, j), io_test::col_bounds(lp, j)) << j;
            EXPECT_EQ(lpx_get_col_kind(back, j), lpx_get_col_kind(lp, j)) << j;
            EXPECT_EQ(io_test::col_name(back, j), io_test::col_name(lp, j));
            // The expected column is the objective coefficient in row 1, if not zero, and then the
            // original entries moved down by one. For x this gives (1, 1), (2, 1), (3, 2), (4, 3).
            // For v it stays empty: the zero written to declare the column must not come back as
            // an entry.
            io_test::Entries want;
            if (lpx_get_obj_coef(lp, j) != 0.0) want.emplace_back(1, lpx_get_obj_coef(lp, j));
            for (auto [i, a] : io_test::col_entries(lp, j)) want.emplace_back(i + 1, a);
            EXPECT_EQ(io_test::col_entries(back, j), want) << j;
        }
    }
}

} // namespace

namespace {

// Names the writers must not keep although they could: one of the form of
// a generated name for another row or column, which could then be written
// twice, and the row name 'MARKER', which would make the line of a
// coefficient in that row (or of an empty column) a marker line.
TEST(MpsWrite, NamesThatWouldNotReadBack) {
    struct Case {
        const char *fixed_text;
        std::vector<std::string> rows, cols;
    };
    // The names expected after a write and a read, the same for both formats. In the first case $A
    // takes R0000001, so row 2 has to give up that name and becomes R0000002; the third case does
    // the same with columns. In the second, the empty column x needs a line naming some row, and
    // the first one is 'MARKER'. Each N row is itself kept as row 1, so no row is added and the
    // counts stay as they were.
    const Case cases[] = {
        // Row $A is generated as R0000001, which row 2 bears.
        {"NAME\nROWS\n N  $A\n L  R0000001\nCOLUMNS\n    X         R0000001  1\nENDATA\n",
         {"R0000001", "R0000002"},
         {"X"}},
        {"NAME\nROWS\n N  'MARKER'\n G  r\nCOLUMNS\n    x         r         0\nENDATA\n",
         {"R0000001", "r"},
         {"x"}},
        {"NAME\nROWS\n N  obj\nCOLUMNS\n    $X        obj       1\n    C0000001  obj       2\n"
         "ENDATA\n",
         {"obj"},
         {"C0000001", "C0000002"}},
    };
    for (const auto &c : cases) {
        Messages msgs;
        Lp lp = io_test::read_text(lpx_read_mps, c.fixed_text, msgs);
        ASSERT_NE(lp.get(), nullptr) << msgs.all();
        lpx_set_int_parm(lp, LPX_K_MPSORIG, 1);
        for (auto [writer, reader] : kMpsFormats) {
            TempFile file("names");
            ASSERT_EQ(writer(lp, file.path()), 0);
            Lp back(reader(file.path()));
            ASSERT_NE(back.get(), nullptr) << msgs.last() << "\n" << file.read();
            // Both counts are asserted first, so that the loops below ask only for rows and
            // columns that exist. The lists count from 0 and the library from 1.
            ASSERT_EQ(lpx_get_num_rows(back), static_cast<int>(c.rows.size()));
            ASSERT_EQ(lpx_get_num_cols(back), static_cast<int>(c.cols.size()));
            for (size_t i = 0; i < c.rows.size(); i++)
                EXPECT_EQ(io_test::row_name(back, i + 1), c.rows[i]) << file.read();
            for (size_t j = 0; j < c.cols.size(); j++)
                EXPECT_EQ(io_test::col_name(back, j + 1), c.cols[j]) << file.read();
        }
    }
}

} // namespace
