// MPS readers: every message family of both formats on small bad files, and
// valid files covering every section, row type, range case and bound type.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "io/io_test_util.h"

namespace {

using io_test::BadCase;
using io_test::Bounds;
using io_test::Entries;
using io_test::expect_read_failure;
using io_test::Lp;
using io_test::Messages;
using io_test::read_text;

constexpr double kInf = 1.7976931348623157e+308;

// A fixed-format data card with the six fields in their columns.
std::string card(const char *f1, const char *f2, const char *f3 = "", const char *f4 = "",
                 const char *f5 = "", const char *f6 = "") {
    // The format puts field 1 in columns 2-3, field 2 in 5-12, field 3 in 15-22, field 4 in 25-36,
    // field 5 in 40-47 and field 6 in 50-61. The widths are minimums: a name over 8 characters or
    // a number over 12 would push the later fields out of their columns.
    char buf[128];
    std::snprintf(buf, sizeof buf, " %-2s %-8s  %-8s  %12s   %-8s  %12s", f1, f2, f3, f4, f5, f6);
    std::string s = buf;
    // Trailing blanks go, so a card ends with its last filled field. If no field is filled, the
    // search finds nothing, its result plus one wraps to 0 and the card becomes an empty line.
    s.erase(s.find_last_not_of(' ') + 1);
    return s + "\n";
}

// A card with the character c put in column col (counted from 1).
std::string card_with(std::string c, int col, char ch) {
    // The argument must end in a newline, which is taken off here and put back at the end. A short
    // card is filled up with blanks first: one that ends in column 36 grows to 72 characters
    // before column 72 is set.
    c.pop_back(); // newline
    if (c.size() < static_cast<size_t>(col)) c.resize(col, ' ');
    c[col - 1] = ch;
    return c + "\n";
}

const std::string kHead = "NAME          TEST\nROWS\n" + card("N", "COST") + card("L", "LIM1") +
                          card("G", "LIM2") + card("E", "EQN");
const std::string kColumns = "COLUMNS\n" + card("", "X1", "COST", "1", "LIM1", "1") +
                             card("", "X2", "LIM2", "2") + card("", "X2", "EQN", "3");

// Each BadCase gives the text of a file, the number of the line where reading must stop, and the
// message expected there.
class FixedBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(FixedBad, FailsWithMessageAndLeavesNothing) {
    expect_read_failure(lpx_read_mps, GetParam());
}

const std::string kRhsBase = kHead + kColumns + "RHS\n";
const std::string kRngBase = kHead + kColumns + "RANGES\n";
const std::string kBndBase = kHead + kColumns + "BOUNDS\n";

INSTANTIATE_TEST_SUITE_P(
    Cards, FixedBad,
    ::testing::Values(
        BadCase{"", 1, "unexpected EOF"}, BadCase{"NAME          TEST", 1, "missing final NL"},
        BadCase{"* comment\nNAME\tTEST\n", 2, "invalid control character 0x09"},
        BadCase{"NAME\n" + std::string(81, 'R') + "\n", 2, "card image exceeds 80 chars"},
        BadCase{kHead + kColumns, 11, "unexpected EOF"},
        BadCase{"ROWS\n", 1, "NAME indicator card missing"},
        BadCase{"NAME\nCOLUMNS\n", 2, "ROWS indicator card missing"},
        BadCase{"NAME\n" + card("N", "COST"), 2, "ROWS indicator card missing"},
        BadCase{kHead + "RHS\n", 7, "COLUMNS indicator card missing"},
        BadCase{kHead + kColumns + "RANGES\nRHS\n", 12, "ENDATA indicator card missing"},
        BadCase{kHead + kColumns + "BOUNDS\nRANGES\n", 12, "ENDATA indicator card missing"},
        BadCase{kHead + kColumns + "OBJSENSE\n", 11, "ENDATA indicator card missing"}));

// One stray character is put in each gap between the fields, and one in the blank stretch behind
// field 6. The message names the whole gap, so an x in column 14 is reported for columns 13-14. In
// the case for column 48 fields 5 and 6 are filled, so the gap between them is the only thing
// wrong.
INSTANTIATE_TEST_SUITE_P(
    Separators, FixedBad,
    ::testing::Values(BadCase{kHead + "COLUMNS\n" + card_with(card("", "X1", "COST", "1"), 4, 'x'),
                              8, "invalid data card; column 4 must be blank"},
                      BadCase{kHead + "COLUMNS\n" + card_with(card("", "X1", "COST", "1"), 14, 'x'),
                              8, "invalid data card; columns 13-14 must be blank"},
                      BadCase{kHead + "COLUMNS\n" + card_with(card("", "X1", "COST", "1"), 23, 'x'),
                              8, "invalid data card; columns 23-24 must be blank"},
                      BadCase{kHead + "COLUMNS\n" + card_with(card("", "X1", "COST", "1"), 39, 'x'),
                              8, "invalid data card; columns 37-39 must be blank"},
                      BadCase{kHead + "COLUMNS\n" +
                                  card_with(card("", "X1", "COST", "1", "LIM1", "1"), 48, 'x'),
                              8, "invalid data card; columns 48-49 must be blank"},
                      BadCase{kHead + "COLUMNS\n" + card_with(card("", "X1", "COST", "1"), 72, 'x'),
                              8, "invalid data card; columns 62-72 must be blank"}));

INSTANTIATE_TEST_SUITE_P(
    Rows, FixedBad,
    ::testing::Values(BadCase{"NAME\nROWS\n" + card("", "R1"), 3, "missing row type in field 1"},
                      BadCase{"NAME\nROWS\n" + card("NN", "R1"), 3, "invalid row type in field 1"},
                      BadCase{"NAME\nROWS\n" + card("X", "R1"), 3, "invalid row type in field 1"},
                      BadCase{"NAME\nROWS\n" + card("N", ""), 3, "missing row name in field 2"},
                      BadCase{"NAME\nROWS\n" + card("N", "R1") + card("L", "R1"), 4,
                              "row R1 multiply specified"},
                      BadCase{"NAME\nROWS\n" + card("N", "R1", "R2"), 3,
                              "invalid data card; fields 3-6 must be blank"}));

INSTANTIATE_TEST_SUITE_P(
    Columns, FixedBad,
    ::testing::Values(
        BadCase{kHead + "COLUMNS\n" + card("X", "X1", "COST", "1"), 8,
                "invalid data card; field 1 must be blank"},
        BadCase{kHead + "COLUMNS\n" + card("", "M1", "'MARKER'", "1", "'INTORG'"), 8,
                "invalid data card; fields 4 and 6 must be blank"},
        BadCase{kHead + "COLUMNS\n" + card("", "", "'MARKER'", "", "'INTORG'"), 8,
                "missing marker name in field 2"},
        BadCase{kHead + "COLUMNS\n" + card("", "M1", "'MARKER'"), 8,
                "missing marker type in field 5"},
        BadCase{kHead + "COLUMNS\n" + card("", "M1", "'MARKER'", "", "'INTXXX'"), 8,
                "invalid marker type in field 5"},
        BadCase{kHead + "COLUMNS\n" + card("", "", "COST", "1"), 8,
                "missing column name in field 2"},
        BadCase{kHead + kColumns + card("", "X1", "LIM2", "1"), 11, "column X1 multiply specified"},
        BadCase{kHead + "COLUMNS\n" + card("", "X1"), 8, "missing row name in field 3"},
        BadCase{kHead + "COLUMNS\n" + card("", "X1", "NOROW", "1"), 8, "row NOROW not found"},
        BadCase{kHead + "COLUMNS\n" + card("", "X1", "COST"), 8,
                "missing coefficient value in field 4"},
        BadCase{kHead + "COLUMNS\n" + card("", "X1", "COST", "1.2.3"), 8,
                "invalid coefficient value in field 4"},
        BadCase{kHead + "COLUMNS\n" + card("", "X1", "COST", "1") + card("", "", "COST", "2"), 9,
                "coefficient in row COST multiply specified"},
        BadCase{kHead + "COLUMNS\n" + card("", "X1", "COST", "1", "", "2"), 8,
                "missing row name in field 5"},
        BadCase{kHead + "COLUMNS\n" + card("", "X1", "COST", "1", "LIM1"), 8,
                "missing coefficient value in field 6"},
        BadCase{kHead + "COLUMNS\n" + card("", "X1", "COST", "1", "LIM1", "1e"), 8,
                "invalid coefficient value in field 6"},
        BadCase{kHead + "COLUMNS\n" + card("", "X1", "COST", "1", "COST", "1"), 8,
                "coefficient in row COST multiply specified"}));

INSTANTIATE_TEST_SUITE_P(
    Rhs, FixedBad,
    ::testing::Values(
        BadCase{kRhsBase + card("X", "RHS", "LIM1", "1"), 12,
                "invalid data card; field 1 must be blank"},
        BadCase{kRhsBase + card("", "RHS", "LIM1", "1") + card("", "RHS2", "LIM2", "1"), 13,
                "at most one rhs vector allowed"},
        BadCase{kRhsBase + card("", "", "LIM1", "1") + card("", "RHS", "LIM2", "1"), 13,
                "at most one rhs vector allowed"},
        BadCase{kRhsBase + card("", "RHS"), 12, "missing row name in field 3"},
        BadCase{kRhsBase + card("", "RHS", "NOROW", "1"), 12, "row NOROW not found"},
        BadCase{kRhsBase + card("", "RHS", "LIM1"), 12, "missing rhs value in field 4"},
        BadCase{kRhsBase + card("", "RHS", "LIM1", "x"), 12, "invalid rhs value in field 4"},
        BadCase{kRhsBase + card("", "RHS", "LIM1", "1") + card("", "RHS", "LIM1", "2"), 13,
                "rhs for row LIM1 multiply specified"},
        BadCase{kRhsBase + card("", "RHS", "LIM1", "1", "", "2"), 12,
                "missing row name in field 5"},
        BadCase{kRhsBase + card("", "RHS", "LIM1", "1", "LIM2"), 12,
                "missing rhs value in field 6"},
        BadCase{kRhsBase + card("", "RHS", "LIM1", "1", "LIM2", "--1"), 12,
                "invalid rhs value in field 6"}));

INSTANTIATE_TEST_SUITE_P(
    Ranges, FixedBad,
    ::testing::Values(
        BadCase{kRngBase + card("X", "RNG", "LIM1", "1"), 12,
                "invalid data card; field 1 must be blank"},
        BadCase{kRngBase + card("", "RNG", "LIM1", "1") + card("", "RNG2", "LIM2", "1"), 13,
                "at most one ranges vector allowed"},
        BadCase{kRngBase + card("", "RNG"), 12, "missing row name in field 3"},
        BadCase{kRngBase + card("", "RNG", "NOROW", "1"), 12, "row NOROW not found"},
        BadCase{kRngBase + card("", "RNG", "LIM1"), 12, "missing range value in field 4"},
        BadCase{kRngBase + card("", "RNG", "LIM1", "1..2"), 12, "invalid range value in field 4"},
        BadCase{kRngBase + card("", "RNG", "LIM1", "1", "LIM1", "2"), 12,
                "range for row LIM1 multiply specified"},
        BadCase{kRngBase + card("", "RNG", "LIM1", "1", "LIM2"), 12,
                "missing range value in field 6"},
        BadCase{kRngBase + card("", "RNG", "LIM1", "1", "LIM2", "e1"), 12,
                "invalid range value in field 6"},
        // Bounds that would be infinite.
        BadCase{kHead + kColumns + "RHS\n" + card("", "RHS", "LIM2", "1e308") + "RANGES\n" +
                    card("", "RNG", "LIM2", "-1e308"),
                14, "range for row LIM2 out of range"},
        BadCase{kHead + kColumns + "RHS\n" + card("", "RHS", "LIM1", "-1e308") + "RANGES\n" +
                    card("", "RNG", "LIM1", "1e308"),
                14, "range for row LIM1 out of range"},
        BadCase{kHead + kColumns + "RHS\n" + card("", "RHS", "EQN", "-1e308") + "RANGES\n" +
                    card("", "RNG", "EQN", "-1e308"),
                14, "range for row EQN out of range"}));

// Unlike in the other sections, field 1 must be filled here, as it holds the bound type. A card
// sets the bounds of one column, so fields 5-6 must stay blank. The whole field has to be a
// number: "1+" is refused and not read as 1.
INSTANTIATE_TEST_SUITE_P(
    Bounds, FixedBad,
    ::testing::Values(
        BadCase{kBndBase + card("", "BND", "X1", "1"), 12, "missing bound type in field 1"},
        BadCase{kBndBase + card("XX", "BND", "X1", "1"), 12, "invalid bound type in field 1"},
        BadCase{kBndBase + card("UP", "BND", "X1", "1") + card("LO", "BND2", "X1", "1"), 13,
                "at most one bounds vector allowed"},
        BadCase{kBndBase + card("UP", "BND"), 12, "missing column name in field 3"},
        BadCase{kBndBase + card("UP", "BND", "NOCOL", "1"), 12, "column NOCOL not found"},
        BadCase{kBndBase + card("UP", "BND", "X1"), 12, "missing bound value in field 4"},
        BadCase{kBndBase + card("FX", "BND", "X1", "1+"), 12, "invalid bound value in field 4"},
        BadCase{kBndBase + card("UP", "BND", "X1", "1", "X2"), 12,
                "invalid data card; fields 5-6 must be blank"}));

// The free-format counterpart of FixedBad, with the same kind of cases. Its messages speak of
// records and items and give no field numbers.
class FreeBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(FreeBad, FailsWithMessageAndLeavesNothing) {
    expect_read_failure(lpx_read_freemps, GetParam());
}

// The head and the columns take 6 and 4 lines as in the fixed format, so headers and first records
// fall on the same line numbers: 7 and 8 after the head, 11 and 12 after the columns.
const std::string kFreeHead = "NAME TEST\nROWS\n N COST\n L LIM1\n G LIM2\n E EQN\n";
const std::string kFreeColumns = "COLUMNS\n X1 COST 1 LIM1 1\n X2 LIM2 2\n X2 EQN 3\n";

// A line holding just a blank is not skipped but read as a data record without items, hence
// "missing row type". The overlong item of 256 characters is quoted only by its beginning. In
// "\x01TEST" the escape ends before the T, since T is not a hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    Records, FreeBad,
    ::testing::Values(BadCase{"", 1, "unexpected EOF"}, BadCase{"NAME TEST\n", 2, "unexpected EOF"},
                      BadCase{"NAME \x01TEST\n", 1, "invalid control character 0x01"},
                      BadCase{"NAME TEST\nROWS\n N " + std::string(256, 'r') + "\n", 3,
                              "item `rrrrrrrrrrrrrrr...' too long"},
                      BadCase{"* c\n ROWS\n", 2, "NAME indicator record missing"},
                      BadCase{"NAME\nCOLUMNS\n", 2, "ROWS indicator record missing"},
                      BadCase{kFreeHead + "RHS\n", 7, "COLUMNS indicator record missing"},
                      BadCase{kFreeHead + kFreeColumns + "RANGES\nRHS\n", 12,
                              "ENDATA indicator record missing"},
                      BadCase{"NAME\nROWS\n \n", 3, "missing row type"},
                      BadCase{"NAME\nROWS\n NN R1\n", 3, "invalid row type"},
                      BadCase{"NAME\nROWS\n N\n", 3, "missing row name"},
                      BadCase{"NAME\nROWS\n N R1\n E R1\n", 4, "row R1 multiply specified"}));

// A $ starts a comment, so a record with nothing else has no items and lacks its column name.
// Fields are told apart by position in the record and cannot be left blank, so the name X1 is
// repeated to continue a column, as in the last case.
INSTANTIATE_TEST_SUITE_P(
    Columns, FreeBad,
    ::testing::Values(
        BadCase{kFreeHead + "COLUMNS\n   $ comment only\n", 8, "missing column name"},
        BadCase{kFreeHead + "COLUMNS\n X1\n", 8, "missing row name"},
        BadCase{kFreeHead + "COLUMNS\n M1 'MARKER'\n", 8, "missing marker type"},
        BadCase{kFreeHead + "COLUMNS\n M1 'MARKER' 'INT'\n", 8, "invalid marker type"},
        BadCase{kFreeHead + kFreeColumns + " X1 LIM2 1\n", 11, "column X1 multiply specified"},
        BadCase{kFreeHead + "COLUMNS\n X1 NOROW 1\n", 8, "row NOROW not found"},
        BadCase{kFreeHead + "COLUMNS\n X1 COST\n", 8, "missing coefficient value"},
        BadCase{kFreeHead + "COLUMNS\n X1 COST one\n", 8, "invalid coefficient value"},
        BadCase{kFreeHead + "COLUMNS\n X1 COST 1 LIM1\n", 8, "missing coefficient value"},
        BadCase{kFreeHead + "COLUMNS\n X1 COST 1\n X1 COST 2\n", 9,
                "coefficient in row COST multiply specified"}));

const std::string kFreeBase = kFreeHead + kFreeColumns;

// The vector name is required here, so a record with a single item in RHS has a vector but no row.
// "1,5" and "inf" are not accepted as numbers. Bound types have exactly two letters: both "UPP"
// and "U" are refused. In the EQN case the positive range would raise the upper bound to 1e308 +
// 1e308, beyond the largest double.
INSTANTIATE_TEST_SUITE_P(
    Sections, FreeBad,
    ::testing::Values(BadCase{kFreeBase + "RHS\n \n", 12, "missing rhs vector name"},
                      BadCase{kFreeBase + "RHS\n RHS LIM1 1\n RHS2 LIM2 1\n", 13,
                              "at most one rhs vector allowed"},
                      BadCase{kFreeBase + "RHS\n RHS\n", 12, "missing row name"},
                      BadCase{kFreeBase + "RHS\n RHS NOROW 1\n", 12, "row NOROW not found"},
                      BadCase{kFreeBase + "RHS\n RHS LIM1\n", 12, "missing rhs value"},
                      BadCase{kFreeBase + "RHS\n RHS LIM1 1,5\n", 12, "invalid rhs value"},
                      BadCase{kFreeBase + "RHS\n RHS LIM1 1 LIM1 2\n", 12,
                              "rhs for row LIM1 multiply specified"},
                      BadCase{kFreeBase + "RANGES\n \n", 12, "missing range vector name"},
                      BadCase{kFreeBase + "RANGES\n R LIM1 1\n R2 LIM2 1\n", 13,
                              "at most one range vector allowed"},
                      BadCase{kFreeBase + "RANGES\n R LIM1\n", 12, "missing range value"},
                      BadCase{kFreeBase + "RANGES\n R LIM1 x\n", 12, "invalid range value"},
                      BadCase{kFreeBase + "RANGES\n R LIM1 1\n R LIM1 1\n", 13,
                              "range for row LIM1 multiply specified"},
                      BadCase{kFreeBase + "RHS\n B EQN 1e308\nRANGES\n R EQN 1e308\n", 14,
                              "range for row EQN out of range"},
                      BadCase{kFreeBase + "BOUNDS\n \n", 12, "missing bound type"},
                      BadCase{kFreeBase + "BOUNDS\n UPP B X1 1\n", 12, "invalid bound type"},
                      BadCase{kFreeBase + "BOUNDS\n U B X1 1\n", 12, "invalid bound type"},
                      BadCase{kFreeBase + "BOUNDS\n UP\n", 12, "missing bound vector name"},
                      BadCase{kFreeBase + "BOUNDS\n UP B X1 1\n LO C X1 1\n", 13,
                              "at most one bound vector allowed"},
                      BadCase{kFreeBase + "BOUNDS\n UP B\n", 12, "missing column name"},
                      BadCase{kFreeBase + "BOUNDS\n UP B NOCOL 1\n", 12, "column NOCOL not found"},
                      BadCase{kFreeBase + "BOUNDS\n UP B X1\n", 12, "missing bound value"},
                      BadCase{kFreeBase + "BOUNDS\n UP B X1 inf\n", 12, "invalid bound value"}));

TEST(MpsRead, ReadErrorAndMissingFile) {
    // A folder opens but cannot be read.
    std::string dir = ::testing::TempDir();
    std::string text = dir + ":1: read error - " + std::strerror(EISDIR);
    for (auto reader : {lpx_read_mps, lpx_read_freemps}) {
        Messages msgs;
        ovx_test::MemSnapshot before;
        EXPECT_EQ(reader(dir.c_str()), nullptr);
        EXPECT_TRUE(before.unchanged());
        EXPECT_EQ(msgs.last(), text);
    }
    Messages msgs;
    // When the file cannot be opened there is no line to point at, and the message starts with the
    // name of the reader instead.
    EXPECT_EQ(lpx_read_mps("/nonexistent/file.mps"), nullptr);
    EXPECT_EQ(msgs.last(), std::string("lpx_read_mps: unable to open `/nonexistent/file.mps' - ") +
                               std::strerror(ENOENT));
    EXPECT_EQ(lpx_read_freemps("/nonexistent/file.mps"), nullptr);
    EXPECT_EQ(msgs.last(),
              std::string("lpx_read_freemps: unable to open `/nonexistent/file.mps' - ") +
                  std::strerror(ENOENT));
}

// One file with every section, row type, range case and bound type.
const std::string kFullFixed =
    "* a comment before NAME\n"
    "NAME          FULL\n"
    "ROWS\n" +
    card("N", "COST") + card("L", "LIM1") + card("G", "LIM2") + card("E", "EQ1") +
    card("E", "EQ2") + card("E", "EQ3") + card("L", "LIM3") + card("G", "LIM4") +
    " N  FREE2     $ column 15: comment\n" + card("E", "MY ROW") + card("L", "  LEAD") +
    "COLUMNS\n" + card("", "X1", "LIM1", "1", "COST", "1") + card("", "", "LIM2", "0") +
    card("", "X1", "EQ1", "-2.5") + card("", "M1", "'MARKER'", "", "'INTORG'") +
    card("", "X2", "COST", "2", "MY ROW", "3") + card("", "X3", "EQ2", "1") +
    card("", "M2", "'MARKER'", "", "'INTEND'") + card("", "X4", "EQ3", "1") +
    "*  comment between cards\n" + card("", "X5", "LIM3", "1") + card("", "X6", "LIM4", "1") +
    card("", "X7", "__LEAD", "1") + card("", "X8", "FREE2", "4") + card("", "X9", "COST", "-1") +
    card("", "X10", "COST", "1") + card("", "X11", "COST", "1") + card("", "X12", "COST", "1") +
    card("", "X13", "COST", "1") + card("", "X14", "COST", "1") + card("", "X15", "COST", "1") +
    card("", "X16", "COST", "1") + card("", "X 17", "COST", "1") + card("", "X18", "COST", "0") +
    "    X19       COST                 1   $ column 40: comment\n"
    "RHS\n" +
    card("", "RHS", "COST", "5", "LIM1", "4") + card("", "", "LIM2", "1", "EQ1", "2") +
    card("", "RHS", "EQ2", "2", "EQ3", "2") + card("", "RHS", "LIM3", "10", "LIM4", "-3") +
    card("", "RHS", "FREE2", "9") + "RANGES\n" + card("", "RNG", "LIM1", "2.5", "LIM2", "-3") +
    card("", "RNG", "EQ1", "3", "EQ2", "-3") + card("", "RNG", "EQ3", "0", "LIM3", "0") +
    card("", "RNG", "LIM4", "0", "FREE2", "1") + "BOUNDS\n" + card("UP", "BND", "X1", "4") +
    card("UI", "BND", "X2", "7") + card("BV", "BND", "X4", "99") + card("LO", "BND", "X5", "-2") +
    card("UP", "BND", "X5", "3") + card("FX", "BND", "X6", "1.5") + card("FR", "BND", "X7") +
    card("MI", "BND", "X8") + card("MI", "BND", "X9") + card("UP", "BND", "X9", "4") +
    card("UP", "BND", "X10", "-5") + card("PL", "BND", "X11") + card("LO", "BND", "X12", "1") +
    card("PL", "BND", "X12") + card("UP", "BND", "X13", "6") + card("MI", "BND", "X13") +
    card("LO", "BND", "X14", "2") + card("MI", "BND", "X14") + card("FR", "BND", "X15") +
    card("LO", "BND", "X15", "3") + card("UP", "BND", "X15", "3") + "ENDATA\n" +
    "anything after ENDATA is not read \x01\n";

// The same problem in the free format.
const std::string kFullFree =
    "* a comment before NAME\n"
    "NAME FULL extra items ignored\n"
    "ROWS\n N COST\n L LIM1\n G LIM2\n E EQ1\n E EQ2\n E EQ3\n L LIM3\n G LIM4\n N FREE2\n"
    " E MY_ROW\n L __LEAD\n"
    "COLUMNS\n X1 LIM1 1 COST 1\n X1 LIM2 0\n X1\tEQ1  -2.5\n M1 'MARKER' 'INTORG'\n"
    " X2 COST 2 MY_ROW 3\n X3 EQ2 1\n M2 'MARKER' 'INTEND'\n X4 EQ3 1\n*  comment\n"
    " X5 LIM3 1\n X6 LIM4 1\n X7 __LEAD 1\n X8 FREE2 4\n X9 COST -1\n X10 COST 1\n"
    " X11 COST 1\n X12 COST 1\n X13 COST 1\n X14 COST 1\n X15 COST 1\n X16 COST 1\n"
    " X_17 COST 1 $ a comment\n X18 COST 0\n X19 COST 1 LIM1 0 NOROW 5 a third pair is ignored\n"
    "RHS\n RHS COST 5 LIM1 4\n RHS LIM2 1 EQ1 2\n RHS EQ2 2 EQ3 2\n RHS LIM3 10 LIM4 -3\n"
    " RHS FREE2 9\n"
    "RANGES\n RNG LIM1 2.5 LIM2 -3\n RNG EQ1 3 EQ2 -3\n RNG EQ3 0 LIM3 0\n RNG LIM4 0 FREE2 1\n"
    "BOUNDS\n UP BND X1 4\n UI BND X2 7\n BV BND X4 99\n LO BND X5 -2\n UP BND X5 3\n"
    " FX BND X6 1.5\n FR BND X7 5\n MI BND X8\n MI BND X9\n UP BND X9 4\n UP BND X10 -5\n"
    " PL BND X11\n LO BND X12 1\n PL BND X12\n UP BND X13 6\n MI BND X13\n LO BND X14 2\n"
    " MI BND X14\n FR BND X15\n LO BND X15 3\n UP BND X15 3\n"
    "ENDATA"; // no final newline

// Number of the line of text where what first appears.
int line_of(const std::string &text, const std::string &what) {
    // Counts the newlines before the first match and adds 1, so text in the first line gives 1.
    // The searched text must be present: there is no check for a failed search before the position
    // is used.
    size_t pos = text.find(what);
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + pos, '\n'));
}

// Shared by the tests of both formats, so the two files must give the same problem; who goes into
// the failure messages. The fatal checks on the pointer and the sizes come first, because the
// loops below address rows and columns by number. A failed ASSERT leaves only this function, not
// the test that called it.
void check_full(LPX *lp, const std::string &who) {
    ASSERT_NE(lp, nullptr);
    EXPECT_EQ(io_test::prob_name(lp), "FULL");
    EXPECT_EQ(io_test::obj_name(lp), "COST");
    EXPECT_EQ(lpx_get_obj_dir(lp), LPX_MIN);
    EXPECT_EQ(lpx_get_class(lp), LPX_MIP);
    ASSERT_EQ(lpx_get_num_rows(lp), 11);
    ASSERT_EQ(lpx_get_num_cols(lp), 19);
    // The zero in LIM2 is dropped; the objective row stays a row.
    EXPECT_EQ(lpx_get_num_nz(lp), 21);
    // In the fixed file two names are written as "MY ROW" and "  LEAD". The reader turns blanks
    // within the name field into underscores, so a later card can refer to the second one as
    // "__LEAD" and both formats end up with equal names.
    const char *rows[] = {"",    "COST", "LIM1", "LIM2",  "EQ1",    "EQ2",
                          "EQ3", "LIM3", "LIM4", "FREE2", "MY_ROW", "__LEAD"};
    for (int i = 1; i <= 11; i++) EXPECT_EQ(io_test::row_name(lp, i), rows[i]) << who;
    using B = Bounds;
    Bounds row_expect[] = {{},
                           {LPX_FR, 0, 0},   // objective row
                           {LPX_DB, 1.5, 4}, // L, rhs 4, range 2.5
                           {LPX_DB, 1, 4},   // G, rhs 1, range -3
                           {LPX_DB, 2, 5},   // E, rhs 2, range 3
                           {LPX_DB, -1, 2},  // E, rhs 2, range -3
                           {LPX_FX, 2, 2},   // E, range 0: unchanged
                           {LPX_FX, 10, 10}, // L, range 0
                           {LPX_FX, -3, -3}, // G, range 0
                           {LPX_FR, 0, 0},   // free row: rhs and range ignored
                           {LPX_FX, 0, 0},   // E without rhs
                           B{LPX_UP, 0, 0}}; // L without rhs
    // A bound that does not exist is expected as 0, as in {LPX_UP, 0, 0} for the L row without
    // rhs. For the range cases, take LIM1: rhs 4 and range 2.5 give 4 - 2.5 = 1.5 up to 4. On an E
    // row the sign decides the side: rhs 2 with range 3 gives 2 to 5, with range -3 it gives -1 to
    // 2.
    for (int i = 1; i <= 11; i++) EXPECT_EQ(io_test::row_bounds(lp, i), row_expect[i]) << who << i;
    EXPECT_EQ(lpx_get_obj_coef(lp, 0), 5.0) << "RHS on the objective row, same sign";
    const char *cols[] = {"",    "X1",  "X2",  "X3",  "X4",  "X5",  "X6",  "X7",   "X8",  "X9",
                          "X10", "X11", "X12", "X13", "X14", "X15", "X16", "X_17", "X18", "X19"};
    for (int j = 1; j <= 19; j++) EXPECT_EQ(io_test::col_name(lp, j), cols[j]) << who;
    // Bounds build up in the order of the cards, each changing only its own side. X9 gets MI and
    // then UP 4, so it has an upper bound alone; X13 has UP 6 before MI and keeps the 6. For X15
    // the later LO 3 and UP 3 replace FR, and the equal values make it fixed. X10 keeps lower
    // bound 0 beside upper bound -5, and the reader accepts this.
    Bounds col_expect[] = {{},
                           {LPX_DB, 0, 4},     // UP on the default bounds
                           {LPX_DB, 0, 7},     // UI
                           {LPX_LO, 0, 0},     // integer by marker, default bounds
                           {LPX_DB, 0, 1},     // BV
                           {LPX_DB, -2, 3},    // LO then UP
                           {LPX_FX, 1.5, 1.5}, // FX
                           {LPX_FR, 0, 0},     // FR
                           {LPX_FR, 0, 0},     // MI on the default bounds
                           {LPX_UP, 0, 4},     // MI then UP
                           {LPX_DB, 0, -5},    // negative UP keeps lb 0
                           {LPX_LO, 0, 0},     // PL
                           {LPX_LO, 1, 0},     // LO then PL
                           {LPX_UP, 0, 6},     // UP then MI
                           {LPX_FR, 0, 0},     // LO then MI
                           {LPX_FX, 3, 3},     // FR then LO then UP to the same value
                           {LPX_LO, 0, 0},     // no bounds at all
                           {LPX_LO, 0, 0},
                           {LPX_LO, 0, 0},
                           {LPX_LO, 0, 0}};
    for (int j = 1; j <= 19; j++) EXPECT_EQ(io_test::col_bounds(lp, j), col_expect[j]) << who << j;
    // X2 and X3 stand between the two markers and become integer that way. X4 comes after the
    // closing marker and is integer through its BV bound, whose value 99 has no effect on the
    // bounds 0 and 1.
    int kinds[] = {0, LPX_CV, LPX_IV, LPX_IV, LPX_IV, LPX_CV, LPX_CV, LPX_CV, LPX_CV, LPX_CV};
    for (int j = 1; j <= 9; j++) EXPECT_EQ(lpx_get_col_kind(lp, j), kinds[j]) << who << j;
    // Element 0 is the constant term, 5 from the RHS card for COST. X18 has an explicit zero cost
    // and reads back like a column with no cost.
    double obj[] = {5, 1, 2, 0, 0, 0, 0, 0, 0, -1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1};
    for (int j = 0; j <= 19; j++) EXPECT_EQ(lpx_get_obj_coef(lp, j), obj[j]) << who << j;
    // Column lists in increasing row order whatever the order in the file.
    EXPECT_EQ(io_test::col_entries(lp, 1), (Entries{{1, 1.0}, {2, 1.0}, {4, -2.5}}));
    // Row 10 is MY_ROW.
    EXPECT_EQ(io_test::col_entries(lp, 2), (Entries{{1, 2.0}, {10, 3.0}}));
    EXPECT_EQ(io_test::col_entries(lp, 7), (Entries{{11, 1.0}}));
    EXPECT_EQ(io_test::col_entries(lp, 8), (Entries{{9, 4.0}}));
    // The only coefficient of X18 in the file is zero, so the column stays but has no entries.
    EXPECT_EQ(io_test::col_entries(lp, 18), Entries{});
    // Twelve columns have a cost other than zero: X1, X2, X9 to X17 and X19.
    EXPECT_EQ(io_test::row_entries(lp, 1).size(), 12u);
}

TEST(MpsRead, FixedFileWithEverySection) {
    Messages msgs;
    ovx_test::MemSnapshot before;
    {
        Lp lp = read_text(lpx_read_mps, kFullFixed, msgs);
        check_full(lp, "fixed");
        EXPECT_TRUE(msgs.has("lpx_read_mps: problem FULL")) << msgs.all();
        EXPECT_TRUE(msgs.has("lpx_read_mps: 11 rows, 19 columns, 21 non-zeros")) << msgs.all();
        EXPECT_TRUE(msgs.has("lpx_read_mps: 3 integer columns, one of which is binary"))
            << msgs.all();
        // ENDATA is the last card read, so its line number is also the number of cards. The line
        // behind it holds a control character and would make the reader fail if it were read.
        EXPECT_EQ(msgs.last(), "lpx_read_mps: " + std::to_string(line_of(kFullFixed, "ENDATA")) +
                                   " cards were read");
        // The two warnings looked up below must be the only ones. The rhs given for the objective
        // row COST must bring none, although COST is of type N like FREE2, because that value
        // becomes the constant term.
        int warnings = 0;
        for (const auto &l : msgs.lines())
            if (l.find(": warning: ") != std::string::npos) warnings++;
        EXPECT_EQ(warnings, 2) << msgs.all();
        // The line is looked up from the text of the card, so cards can be added to kFullFixed
        // without changing a number here. The card must match what kFullFixed contains character
        // for character.
        std::string rhs_line = std::to_string(line_of(kFullFixed, card("", "RHS", "FREE2", "9")));
        EXPECT_NE(
            msgs.all().find(":" + rhs_line + ": warning: non-zero rhs for free row FREE2 ignored"),
            std::string::npos)
            << msgs.all();
        // This card also sets the range of LIM4, which is valid; the warning concerns its second
        // pair alone.
        std::string rng_line =
            std::to_string(line_of(kFullFixed, card("", "RNG", "LIM4", "0", "FREE2", "1")));
        EXPECT_NE(
            msgs.all().find(":" + rng_line + ": warning: range value for free row FREE2 ignored"),
            std::string::npos)
            << msgs.all();
    }
    EXPECT_TRUE(before.unchanged());
}

// Besides the sections, this file covers what the free reader passes over: extra items after the
// problem name, a third pair that names an unknown row, and a value given with an FR bound. It
// also ends without a newline, which the fixed reader refuses.
TEST(MpsRead, FreeFileWithEverySection) {
    Messages msgs;
    ovx_test::MemSnapshot before;
    {
        Lp lp = read_text(lpx_read_freemps, kFullFree, msgs);
        // The expected values are those of the fixed file, down to the 21 non-zeros. The added
        // zero of X19 in LIM1 is dropped like the one of X1 in LIM2.
        check_full(lp, "free");
        EXPECT_TRUE(msgs.has("lpx_read_freemps: problem FULL")) << msgs.all();
        EXPECT_TRUE(msgs.has("lpx_read_freemps: 11 rows, 19 columns, 21 non-zeros"));
        EXPECT_TRUE(msgs.has("lpx_read_freemps: 3 integer columns, one of which is binary"));
        EXPECT_EQ(msgs.last(), "lpx_read_freemps: " + std::to_string(line_of(kFullFree, "ENDATA")) +
                                   " records were read");
    }
    EXPECT_TRUE(before.unchanged());
}

TEST(MpsRead, NamesAndSingularCounts) {
    Messages msgs;
    // Blanks in columns 15-22 of the NAME card: no problem name.
    Lp lp = read_text(lpx_read_mps,
                      "NAME          " + std::string(8, ' ') + "\nROWS\n" + card("N", "OBJ") +
                          "COLUMNS\n" + card("", "MY COL", "OBJ", "1") + "ENDATA\n",
                      msgs);
    ASSERT_NE(lp.get(), nullptr);
    EXPECT_EQ(lpx_get_prob_name(lp), nullptr);
    EXPECT_TRUE(msgs.has("lpx_read_mps: problem name not specified"));
    // The objective row counts as a row and its coefficient as a non-zero, which gives 1 of each
    // and the singular words.
    EXPECT_TRUE(msgs.has("lpx_read_mps: 1 row, 1 column, 1 non-zero")) << msgs.all();
    EXPECT_EQ(io_test::col_name(lp, 1), "MY_COL");
    EXPECT_EQ(lpx_get_class(lp), LPX_LP);
    // Without this the messages of the first file could satisfy the checks for the second one.
    msgs.clear();
    // Empty ROWS and COLUMNS sections are valid. With no N row there is no objective name.
    Lp free = read_text(lpx_read_freemps, "NAME\nROWS\nCOLUMNS\nENDATA\n", msgs);
    ASSERT_NE(free.get(), nullptr);
    EXPECT_TRUE(msgs.has("lpx_read_freemps: problem name not specified"));
    EXPECT_TRUE(msgs.has("lpx_read_freemps: 0 rows, 0 columns, 0 non-zeros"));
    EXPECT_EQ(lpx_get_obj_name(free), nullptr);
}

// The integer summary line in each of its forms.
TEST(MpsRead, IntegerSummary) {
    // The wording depends on how many integer columns are binary: none, one, all, or else the
    // number. A single integer column gets no count word, which leaves the two blanks in "column,
    // which is binary". Integer columns without bound cards have no upper bound, so the second
    // case has no binary ones.
    struct Case {
        std::string bounds;
        int integers;
        std::string text;
    };
    const Case cases[] = {
        {"", 1, "1 integer column,  which is binary"},
        {"", 2, "2 integer columns, none of which are binary"},
        {" BV B X1\n", 2, "2 integer columns, one of which is binary"},
        {" BV B X1\n BV B X2\n", 2, "2 integer columns, all of which are binary"},
        {" BV B X1\n BV B X2\n", 3, "3 integer columns, 2 of which are binary"},
    };
    for (const auto &c : cases) {
        std::string text = "NAME\nROWS\n N OBJ\nCOLUMNS\n M 'MARKER' 'INTORG'\n";
        for (int j = 1; j <= c.integers; j++) text += " X" + std::to_string(j) + " OBJ 1\n";
        // For one integer column the BV bound is put in here, and the empty string in the table is
        // not used. In the second case the BOUNDS section stays empty, which the reader accepts.
        text += " M 'MARKER' 'INTEND'\nBOUNDS\n" +
                (c.integers == 1 ? std::string(" BV B X1\n") : c.bounds) + "ENDATA\n";
        Messages msgs;
        Lp lp = read_text(lpx_read_freemps, text, msgs);
        ASSERT_NE(lp.get(), nullptr) << msgs.all();
        EXPECT_TRUE(msgs.has("lpx_read_freemps: " + c.text)) << msgs.all();
    }
}

} // namespace

// A range may take a bound up to the largest number, not beyond.
TEST(MpsRead, RangesUpToTheLargestNumber) {
    Messages msgs;
    // The sum 1e308 + 7e307 = 1.7e308 still lies below the largest double, about 1.8e308. LIM2 is
    // a G row, so the range raises its upper bound; EQN is an E row with a negative range, so its
    // lower bound goes down to -1.7e308.
    Lp lp = read_text(lpx_read_freemps,
                      "NAME\nROWS\n N COST\n G LIM2\n E EQN\nCOLUMNS\n X1 LIM2 1 EQN 1\n"
                      "RHS\n B LIM2 1e308 EQN -1e308\nRANGES\n R LIM2 7e307 EQN -7e307\nENDATA\n",
                      msgs);
    ASSERT_NE(lp.get(), nullptr) << msgs.all();
    // Row 1 is the objective row COST, so LIM2 is row 2 and EQN row 3. The expected bounds are
    // written as sums so that they round as the reader's own addition does.
    EXPECT_EQ(io_test::row_bounds(lp, 2), (Bounds{LPX_DB, 1e308, 1e308 + 7e307}));
    EXPECT_EQ(io_test::row_bounds(lp, 3), (Bounds{LPX_DB, -1e308 - 7e307, -1e308}));
}
