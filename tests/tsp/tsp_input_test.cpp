// TSP reader on bad input: every message with its file and line, a null
// result, nothing left allocated or open, and never the end of the process,
// whether the file is malformed, truncated, holds binary bytes or declares
// more nodes than memory can hold.

#include <regex>
#include <string>
#include <vector>

#include "tsp/tsp_test_util.h"

namespace {

using tsp_test::BadCase;
using tsp_test::expect_failure;
using tsp_test::Messages;
using tsp_test::TempFile;
using tsp_test::Tsp;

// The fixture holds no state; each instantiation below supplies a list of cases, and every case
// runs as its own test.
class TspBad : public ::testing::TestWithParam<BadCase> {};

// A case is the file's text, the line expected in the message, and the message after the file and
// line.
TEST_P(TspBad, FailsWithMessageAndLeavesNothing) {
    expect_failure(GetParam());
}

const std::string kDim3 = "NAME: x\nTYPE: TSP\nDIMENSION: 3\n";
const std::string kCoords = kDim3 + "NODE_COORD_SECTION\n";
const std::string kTour = kDim3 + "TOUR_SECTION\n";
const std::string kFull =
    "DIMENSION: 2\nEDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: FULL_MATRIX\n";

INSTANTIATE_TEST_SUITE_P(
    Entries, TspBad,
    ::testing::Values(
        BadCase{"", 1, "missing keyword"}, BadCase{"NAME: x\nTYPE: TSP\n", 3, "missing keyword"},
        BadCase{"NAME: x\n\nEOF\n", 2, "missing keyword"},
        BadCase{"NAME: x\n   \nEOF\n", 2, "missing keyword"},
        BadCase{"NAME: x\n-1\n", 2, "missing keyword"},
        BadCase{"name: x\n", 1, "keyword `name' not recognized"},
        BadCase{"CAPACITY: 5\n", 1, "keyword `CAPACITY' not recognized"},
        BadCase{"NAME x\n", 1, "missing colon after `NAME'"},
        BadCase{"DIMENSION\n", 1, "missing colon after `DIMENSION'"},
        BadCase{"NAME:\n", 1, "NAME entry incomplete"},
        BadCase{"NAME: a b\n", 1, "extra symbols detected"},
        BadCase{"TYPE: CVRP\n", 1, "data type `CVRP' not recognized"},
        BadCase{"TYPE: tsp\n", 1, "data type `tsp' not recognized"},
        BadCase{"TYPE:\n", 1, "missing keyword"},
        BadCase{"TYPE: TSP TOUR\n", 1, "extra symbols detected"},
        BadCase{"DIMENSION: 0\n", 1, "invalid dimension"},
        BadCase{"DIMENSION: -3\n", 1, "invalid dimension"},
        BadCase{"DIMENSION: 3.0\n", 1, "integer `3.0' invalid"},
        BadCase{"DIMENSION: 3000000000\n", 1, "integer `3000000000' invalid"},
        BadCase{"DIMENSION:\n", 1, "missing integer"},
        BadCase{"DIMENSION: 3 4\n", 1, "extra symbols detected"},
        BadCase{"EDGE_WEIGHT_TYPE: MAN_2D\n", 1, "edge weight type `MAN_2D' not recognized"},
        BadCase{"EDGE_WEIGHT_FORMAT: UPPER_COL\n", 1,
                "edge weight format `UPPER_COL' not recognized"},
        BadCase{"DISPLAY_DATA_TYPE: NO_DISPLAY\n", 1,
                "display data type `NO_DISPLAY' not recognized"},
        BadCase{"EDGE_WEIGHT_TYPE: GEO x\n", 1, "extra symbols detected"},
        BadCase{"EOF x\n", 1, "extra symbols detected"},
        BadCase{std::string(32, 'K') + "\n", 1,
                "keyword `" + std::string(31, 'K') + "...' too long"},
        BadCase{"NAME: " + std::string(256, 'n') + "\n", 1,
                "token `" + std::string(31, 'n') + "...' too long"},
        BadCase{"COMMENT: " + std::string(256, 'c') + "\n", 1, "comment too long"},
        BadCase{"NAME: a\x01z\n", 1, "invalid control character 0x01"},
        BadCase{"NAME: x\nCOMMENT: a\x7f\n", 2, "invalid control character 0x7F"},
        BadCase{std::string("NAME: x\n\0EOF\n", 13), 2, "invalid control character 0x00"},
        BadCase{"NAME: x\x1b[0m\n", 1, "invalid control character 0x1B"}));

INSTANTIATE_TEST_SUITE_P(
    Sections, TspBad,
    ::testing::Values(
        BadCase{"NODE_COORD_SECTION\n", 1, "DIMENSION entry not specified"},
        BadCase{"DISPLAY_DATA_SECTION\n", 1, "DIMENSION entry not specified"},
        BadCase{"TOUR_SECTION\n", 1, "DIMENSION entry not specified"},
        BadCase{"EDGE_WEIGHT_SECTION\n", 1, "DIMENSION entry not specified"},
        BadCase{"DIMENSION: 2\nEDGE_WEIGHT_SECTION\n", 2, "EDGE_WEIGHT_FORMAT entry not specified"},
        BadCase{"DIMENSION: 2\nEDGE_WEIGHT_FORMAT: FUNCTION\nEDGE_WEIGHT_SECTION\n1 2 3 4\n", 3,
                "EDGE_WEIGHT_SECTION not allowed with FUNCTION format"},
        BadCase{kDim3 + "NODE_COORD_SECTION 1 0 0\n", 4, "extra symbols detected"},
        // coordinates
        BadCase{kCoords + "1 0 0\n2 1 1\nEOF\n", 7, "integer `EOF' invalid"},
        BadCase{kCoords + "1 0 0\n2 1 1\n", 7, "missing integer"},
        BadCase{kCoords + "1 0 0\n\n2 1 1\n3 2 2\n", 6, "missing integer"},
        BadCase{kCoords + "1 0\n", 5, "missing number"},
        BadCase{kCoords + "1\n", 5, "missing number"},
        BadCase{kCoords + "1 0 a\n", 5, "number `a' invalid"},
        BadCase{kCoords + "1 1e999 0\n", 5, "number `1e999' invalid"},
        BadCase{kCoords + "1 0 0 7\n", 5, "extra symbols detected"},
        BadCase{kCoords + "1.0 0 0\n", 5, "integer `1.0' invalid"},
        BadCase{kCoords + "0 0 0\n", 5, "invalid node number 0"},
        BadCase{kCoords + "1 0 0\n4 0 0\n", 6, "invalid node number 4"},
        BadCase{kCoords + "1 0 0\n-2 0 0\n", 6, "invalid node number -2"},
        BadCase{kCoords + "2 0 0\n1 0 0\n2 5 5\nEOF\n", 7, "node number 2 multiply specified"},
        BadCase{kCoords + "3 0 0\n3 0 0\n3 0 0\nEOF\n", 6, "node number 3 multiply specified"},
        BadCase{kDim3 + "DISPLAY_DATA_SECTION\n1 0 0\n2 0 0\n1 0 0\nEOF\n", 7,
                "node number 1 multiply specified"},
        // tours
        BadCase{kTour + "1 2 3\nEOF\n", 6, "extra node(s) detected"},
        BadCase{kTour + "1 2 3 1 -1\nEOF\n", 5, "extra node(s) detected"},
        BadCase{kTour + "1 2\n3\n", 7, "missing integer"},
        BadCase{kTour + "1 2 -1\nEOF\n", 5, "invalid node number -1"},
        BadCase{kTour + "1 2 0 -1\n", 5, "invalid node number 0"},
        BadCase{kTour + "1\n2\n4\n-1\n", 7, "invalid node number 4"},
        BadCase{kTour + "1\n2 x\n", 6, "integer `x' invalid"},
        BadCase{kTour + "1 2 3 -1 EOF\n", 5, "extra symbols detected"},
        BadCase{kTour + "1\n3\n1\n-1\nEOF\n", 7, "node number 1 multiply specified"},
        // weights
        BadCase{kFull + "EDGE_WEIGHT_SECTION\n1 2 3\nEOF\n", 6, "integer `EOF' invalid"},
        BadCase{kFull + "EDGE_WEIGHT_SECTION\n1 2\n3\n", 7, "missing integer"},
        BadCase{kFull + "EDGE_WEIGHT_SECTION\n1 2 3 4 5\nEOF\n", 5, "extra symbols detected"},
        BadCase{kFull + "EDGE_WEIGHT_SECTION\n1 2.5 3 4\n", 5, "integer `2.5' invalid"},
        BadCase{kFull + "EDGE_WEIGHT_SECTION\n1 2 3 4\n5\nEOF\n", 6,
                "keyword `5' not recognized"}));

// The second occurrence of every entry and section is refused at its line.
TEST(TspBadRepeat, EveryEntryAndSectionOnce) {
    // The order matters, because the items are joined into one valid file: DIMENSION must precede
    // every section and EDGE_WEIGHT_FORMAT the weight section. With two nodes UPPER_ROW holds a
    // single weight, the 7.
    const std::vector<std::pair<std::string, std::string>> items = {
        {"NAME: a\n", "NAME entry multiply defined"},
        {"TYPE: TSP\n", "TYPE entry multiply defined"},
        {"COMMENT: c\n", "COMMENT entry multiply defined"},
        {"DIMENSION: 2\n", "DIMENSION entry multiply defined"},
        {"EDGE_WEIGHT_TYPE: EXPLICIT\n", "EDGE_WEIGHT_TYPE entry multiply defined"},
        {"EDGE_WEIGHT_FORMAT: UPPER_ROW\n", "EDGE_WEIGHT_FORMAT entry multiply defined"},
        {"DISPLAY_DATA_TYPE: TWOD_DISPLAY\n", "DISPLAY_DATA_TYPE entry multiply defined"},
        {"NODE_COORD_SECTION\n1 0 0\n2 1 1\n", "NODE_COORD_SECTION multiply specified"},
        {"DISPLAY_DATA_SECTION\n1 0 0\n2 1 1\n", "DISPLAY_DATA_SECTION multiply specified"},
        {"TOUR_SECTION\n2 1 -1\n", "TOUR_SECTION multiply specified"},
        {"EDGE_WEIGHT_SECTION\n7\n", "EDGE_WEIGHT_SECTION multiply specified"}};
    // Every item once reads; after it, the same item again fails.
    std::string all;
    for (const auto &item : items) all += item.first;
    {
        Messages msgs;
        Tsp tsp = tsp_test::read_text(all + "EOF\n", msgs);
        ASSERT_NE(tsp, nullptr) << msgs.last();
        // Weights are stored as a full matrix counted from 1, so the weight from node 1 to node 2
        // is at (1 - 1) * 2 + 2 = 2.
        EXPECT_EQ(tsp->edge_weight[2], 7);
    }
    for (const auto &item : items) {
        int line = 1;
        for (char c : all) line += c == '\n';
        expect_failure(all + item.first + "EOF\n", line, item.second);
    }
}

// A valid file holding every entry and section.
const std::string kComplete = "NAME: complete\n"
                              "TYPE: TSP\n"
                              "COMMENT: all of it\n"
                              "DIMENSION: 3\n"
                              "EDGE_WEIGHT_TYPE: EXPLICIT\n"
                              "EDGE_WEIGHT_FORMAT: LOWER_DIAG_ROW\n"
                              "DISPLAY_DATA_TYPE: TWOD_DISPLAY\n"
                              "NODE_COORD_SECTION\n"
                              "1 0.5 1\n"
                              "3 -2 1e3\n"
                              "2 7 8\n"
                              "DISPLAY_DATA_SECTION\n"
                              "2 1 1\n"
                              "1 2 2\n"
                              "3 3 3\n"
                              "TOUR_SECTION\n"
                              "1 3\n"
                              "2 -1\n"
                              "EDGE_WEIGHT_SECTION\n"
                              "0 12\n"
                              "0 13 23 0\n"
                              "EOF\n";

// Where a byte-level test ends: a read of text that may or may not be valid
// either gives a record or fails cleanly with a message about the file.
void expect_clean(const std::string &text) {
    TempFile file("cut", text);
    Messages msgs;
    // The snapshot is taken after the file is written and just before the read, so that a
    // difference can come only from the read.
    ovx_test::MemSnapshot before;
    Tsp tsp(tsp_read_data(file.path()));
    if (tsp == nullptr) {
        // Messages have the form path:line: text. The path is compared as plain text, because
        // characters in it could have a meaning in a regular expression.
        const std::string prefix = std::string(file.path()) + ":";
        ASSERT_EQ(msgs.last().compare(0, prefix.size(), prefix), 0) << msgs.last();
        ASSERT_TRUE(std::regex_match(msgs.last().substr(prefix.size()), std::regex("[0-9]+: .+")))
            << msgs.last();
    }
    // A successful read still owns its record, which has to be released before memory is compared
    // with the snapshot.
    tsp.reset();
    ASSERT_TRUE(before.unchanged()) << text;
    // Every slot must be empty, so callers cannot hold another library file open while they use
    // this check.
    for (int k = 0; k < LIB_MAX_OPEN; k++) ASSERT_EQ(lib_env_ptr()->open_files[k], nullptr);
}

// Cut anywhere before its EOF keyword is complete, the file fails; cut after
// it, the file reads.
TEST(TspBadBytes, TruncatedAnywhere) {
    // The bounds take in both the empty file and the complete one.
    for (size_t len = 0; len <= kComplete.size(); len++) {
        const std::string cut = kComplete.substr(0, len);
        Messages msgs;
        Tsp tsp = tsp_test::read_text(cut, msgs);
        // The text ends in EOF and a newline. Dropping only the newline leaves the keyword whole
        // and the file reads; dropping one more byte leaves "EO" and it fails.
        EXPECT_EQ(tsp != nullptr, len >= kComplete.size() - 1) << len << ": " << msgs.last();
        // The same text is read a second time, now for leftover memory, open files and the form of
        // the message.
        expect_clean(cut);
    }
}

// A control character anywhere up to the end of the EOF line fails at its
// own line; other bytes either read or fail cleanly.
TEST(TspBadBytes, BinaryBytesAnywhere) {
    // This is the line of the byte at pos, and it is the line the message must name.
    int line = 1;
    for (size_t pos = 0; pos < kComplete.size(); pos++) {
        std::string bad = kComplete;
        bad[pos] = '\x02';
        // This holds even where the byte replaces a newline: the joined line still starts at the
        // same number.
        expect_failure(bad, line, "invalid control character 0x02");
        // These bytes can leave the file valid, for instance a digit in a coordinate, so only a
        // clean outcome is required and not a given message.
        for (char c : {'\0', '\x80', '\xff', ' ', '\n', '-', '9', ':'}) {
            // Each byte overwrites the one before it, so the text never differs from the valid
            // file in more than this position.
            bad[pos] = c;
            expect_clean(bad);
        }
        // The count uses the untouched text, since bad may have lost its newline here. It comes
        // last because a newline belongs to the line it ends.
        line += kComplete[pos] == '\n';
    }
}

// A huge dimension costs memory only as far as the file holds data for it.
TEST(TspBadMemory, HugeDimensionWithLittleData) {
    LIBENV *env = lib_env_ptr();
    // The dimensions are large but pass the reader's checks; 20000 nodes make a matrix of
    // 400000000 weights. Each file then breaks off after a few numbers, and the error must be
    // about the data and not about memory.
    const std::vector<BadCase> cases = {
        {"DIMENSION: 100000000\nNODE_COORD_SECTION\n1 0 0\n2 0 0\nEOF\n", 5,
         "integer `EOF' invalid"},
        {"DIMENSION: 100000000\nDISPLAY_DATA_SECTION\n7 0 0\n", 4, "missing integer"},
        {"DIMENSION: 400000000\nTOUR_SECTION\n1 2 3\n", 4, "missing integer"},
        {"DIMENSION: 20000\nEDGE_WEIGHT_FORMAT: LOWER_DIAG_ROW\nEDGE_WEIGHT_SECTION\n0 1 0\n", 5,
         "missing integer"},
        {"DIMENSION: 20000\nEDGE_WEIGHT_FORMAT: FULL_MATRIX\nEDGE_WEIGHT_SECTION\n1 2 x\n", 4,
         "integer `x' invalid"}};
    for (const BadCase &c : cases) {
        // The peak is lowered to the present use, so that it records this read alone and not an
        // earlier, larger one.
        env->mem_total_peak = env->mem_total;
        expect_failure(c);
        // The failed read gives back what it took, so mem_total is at its starting value again and
        // the difference is the most the read held at once. An array sized by the declared
        // dimension would go far beyond this bound.
        EXPECT_LT(env->mem_total_peak - env->mem_total, 200000) << c.text;
    }
}

// Arrays that the library's memory cannot hold are refused with a message.
TEST(TspBadMemory, ArraysBeyondTheMemoryLimit) {
    expect_failure("DIMENSION: 2147483647\nNODE_COORD_SECTION\n1 0 0\n", 2,
                   "not enough memory for NODE_COORD_SECTION");
    expect_failure("DIMENSION: 2147483647\nTOUR_SECTION\n1 2 3 -1\n", 2,
                   "not enough memory for TOUR_SECTION");
    // The full matrix counts, not the numbers listed in the file: 50000 * 50000 = 2500000000 is
    // above the largest int, though UPPER_ROW would list only 1249975000 weights.
    expect_failure("DIMENSION: 50000\nEDGE_WEIGHT_FORMAT: UPPER_ROW\nEDGE_WEIGHT_SECTION\n1\n", 3,
                   "not enough memory for EDGE_WEIGHT_SECTION");

    // With the memory limit brought down, the arrays of a 150-node matrix
    // read or are refused, whatever room is left.
    struct Limit {
        // The members are initialized in this order, and saved reads through env, so env has to
        // come first.
        LIBENV *env = lib_env_ptr();
        int saved = env->mem_limit;
        // The limit belongs to the whole library environment, so it is put back however the test
        // ends; otherwise later tests would run short of memory.
        ~Limit() { env->mem_limit = saved; }
    } limit;
    const int n = 150;
    std::string text = "TYPE: ATSP\nDIMENSION: 150\nEDGE_WEIGHT_TYPE: EXPLICIT\n"
                       "EDGE_WEIGHT_FORMAT: FULL_MATRIX\nEDGE_WEIGHT_SECTION\n";
    // The weights repeat from 0 to 96, with a line break after every 150. The last one, number
    // 22500, is 22500 % 97 = 93.
    for (int k = 1; k <= n * n; k++) text += std::to_string(k % 97) + (k % n ? " " : "\n");
    text += "EOF\n";
    TempFile file("limit", text);
    int refused = 0, read = 0;
    // At four bytes each, the 22500 weights alone take 90000, so the range starts too small for
    // the matrix and ends well above it. The steps stop the read at many different points of its
    // growth.
    for (int room = 70000; room <= 300000; room += 2500) {
        Messages msgs;
        ovx_test::MemSnapshot before;
        // The limit is set relative to what is already in use, so room is what this read may add.
        limit.env->mem_limit = limit.env->mem_total + room;
        Tsp tsp(tsp_read_data(file.path()));
        // The normal limit returns at once, so that the checks and the release of the record do
        // not run under the reduced one.
        limit.env->mem_limit = limit.saved;
        if (tsp != nullptr) {
            read++;
            // The last weight being right shows that the matrix was read to its end and survived
            // any growth of its array.
            EXPECT_EQ(tsp->edge_weight[n * n], (n * n) % 97);
        } else {
            refused++;
            // The first colon followed by a space comes after the line number, so this cuts off
            // the path and line, which vary with the file and the room. Even the smallest room
            // must be enough to get as far as the weights.
            EXPECT_EQ(msgs.last().substr(msgs.last().find(": ") + 2),
                      "not enough memory for EDGE_WEIGHT_SECTION");
        }
        tsp.reset();
        EXPECT_TRUE(before.unchanged()) << room;
    }
    // Both outcomes must occur, or the loop proves nothing about one of them. If the reader's
    // memory use changes, the range of room may have to move with it.
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

} // namespace
