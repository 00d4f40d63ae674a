// TSP reader: what a valid file puts into the record, the messages of a
// read, the three explicit weight formats, tours and the layouts accepted.

#include <cerrno>
#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "tsp/tsp_test_util.h"

namespace {

using tsp_test::Messages;
using tsp_test::read_text;
using tsp_test::TempFile;
using tsp_test::Tsp;

// The n x n matrix of a record, row by row.
std::vector<std::vector<int>> matrix(const TSP *tsp) {
    // The returned matrix is 0-based while the record counts nodes from 1: entry (i, j) sits at (i
    // - 1) * n + j, so element 0 of edge_weight is unused. With n = 4, (1, 1) is element 1, (2, 3)
    // is element 7 and (4, 4) is element 16. The record must hold explicit weights, since
    // edge_weight is null otherwise.
    int n = tsp->dimension;
    std::vector<std::vector<int>> w(n, std::vector<int>(n));
    for (int i = 1; i <= n; i++)
        for (int j = 1; j <= n; j++) w[i - 1][j - 1] = tsp->edge_weight[(i - 1) * n + j];
    return w;
}

TEST(TspRead, EveryEntryAndSectionIntoTheRecord) {
    // The nodes come in the order 3, 1, 4, 2, so a reader that stored them by line instead of by
    // their number would fail the checks below. The values mix integers, exponents, a bare
    // fraction and an underflow, and the comment holds a tab and a trailing blank.
    const std::string text = "NAME : sample\n"
                             "TYPE: TSP\n"
                             "COMMENT:  four \t corners \n"
                             "DIMENSION: 4\n"
                             "EDGE_WEIGHT_TYPE: EUC_2D\n"
                             "DISPLAY_DATA_TYPE: TWOD_DISPLAY\n"
                             "NODE_COORD_SECTION\n"
                             "3 0 3\n"
                             "  1 0 0  \n"
                             "4 4 3\n"
                             "2 4.0 0e0\n"
                             "DISPLAY_DATA_SECTION\n"
                             "1 1 1\n"
                             "2 -2.5 2\n"
                             "3 1e-400 3\n"
                             "4 4 .5\n"
                             "EOF\n";
    TempFile file("all", text);
    Messages msgs;
    // Taken just before the read and compared after tsp_free_data, so every block the read left in
    // the record must have been released.
    ovx_test::MemSnapshot before;
    TSP *tsp = tsp_read_data(file.path());
    ASSERT_NE(tsp, nullptr) << msgs.all();
    const std::string path = file.path();
    // The whole list is compared, so an extra, missing or reordered message fails too. The tab of
    // the comment has become one blank, which gives three blanks between the words; leading blanks
    // are dropped and the trailing one is kept. The count of 17 is six entries, two section
    // headers, eight data lines and EOF.
    EXPECT_EQ(msgs.lines(),
              (std::vector<std::string>{"tsp_read_data: reading TSP data from `" + path + "'...",
                                        "tsp_read_data: NAME: sample", "tsp_read_data: TYPE: TSP",
                                        "tsp_read_data: COMMENT: four   corners ",
                                        "tsp_read_data: DIMENSION: 4",
                                        "tsp_read_data: EDGE_WEIGHT_TYPE: EUC_2D",
                                        "tsp_read_data: DISPLAY_DATA_TYPE: TWOD_DISPLAY",
                                        "tsp_read_data: 17 lines were read"}));
    EXPECT_STREQ(tsp->name, "sample");
    EXPECT_EQ(tsp->type, TSP_TSP);
    EXPECT_STREQ(tsp->comment, "four   corners ");
    EXPECT_EQ(tsp->dimension, 4);
    EXPECT_EQ(tsp->edge_weight_type, TSP_EUC_2D);
    EXPECT_EQ(tsp->edge_weight_format, TSP_UNDEF);
    EXPECT_EQ(tsp->display_data_type, TSP_TWOD_DISPLAY);
    // x and y have a dummy element 0 so that they can be indexed by node number, while dx and dy
    // start at node 1 and are read with i - 1. The 1e-400 of the text is below the range of double
    // and must arrive as 0.0 rather than as an error.
    const double x[] = {0, 0, 4, 0, 4}, y[] = {0, 0, 0, 3, 3};
    const double dx[] = {1, -2.5, 0.0, 4}, dy[] = {1, 2, 3, 0.5};
    for (int i = 1; i <= 4; i++) {
        EXPECT_EQ(tsp->node_x[i], x[i]) << i;
        EXPECT_EQ(tsp->node_y[i], y[i]) << i;
        EXPECT_EQ(tsp->dply_x[i], dx[i - 1]) << i;
        EXPECT_EQ(tsp->dply_y[i], dy[i - 1]) << i;
    }
    EXPECT_EQ(tsp->tour, nullptr);
    EXPECT_EQ(tsp->edge_weight, nullptr);
    // Nodes 1 and 4 are at (0, 0) and (4, 3), so the distance is sqrt(16 + 9) = 5 in both
    // directions.
    EXPECT_EQ(tsp_distance(tsp, 1, 4), 5);
    EXPECT_EQ(tsp_distance(tsp, 4, 1), 5);
    EXPECT_EQ(tsp_distance(tsp, 2, 2), 0);
    // The record is held by a plain pointer here, so it is freed by hand before the memory
    // comparison. The checks in between are EXPECTs, which do not leave the test, so this line is
    // reached even when one of them fails.
    tsp_free_data(tsp);
    EXPECT_TRUE(before.unchanged());
}

TEST(TspRead, AnEmptyRecordNeedsOnlyEof) {
    Messages msgs;
    // The text has no line end after EOF, and the line still counts as one. Each field must then
    // show its unset value: null for pointers, 0 for the dimension and TSP_UNDEF for codes.
    Tsp tsp = read_text("EOF", msgs);
    ASSERT_NE(tsp, nullptr) << msgs.all();
    EXPECT_EQ(msgs.last(), "tsp_read_data: 1 lines were read");
    EXPECT_EQ(tsp->name, nullptr);
    EXPECT_EQ(tsp->comment, nullptr);
    EXPECT_EQ(tsp->type, TSP_UNDEF);
    EXPECT_EQ(tsp->dimension, 0);
    EXPECT_EQ(tsp->edge_weight_type, TSP_UNDEF);
    EXPECT_EQ(tsp->edge_weight_format, TSP_UNDEF);
    EXPECT_EQ(tsp->display_data_type, TSP_UNDEF);
    EXPECT_EQ(tsp->node_x, nullptr);
    EXPECT_EQ(tsp->node_y, nullptr);
    EXPECT_EQ(tsp->dply_x, nullptr);
    EXPECT_EQ(tsp->dply_y, nullptr);
    EXPECT_EQ(tsp->tour, nullptr);
    EXPECT_EQ(tsp->edge_weight, nullptr);
}

// Every keyword of every coded entry gives its code.
TEST(TspRead, CodedEntries) {
    struct Case {
        const char *entry, *keyword;
        // A pointer to member lets one loop check four different fields of the record; each row
        // names the field its entry must set.
        int TSP::*field;
        int code;
    } cases[] = {
        {"TYPE", "TSP", &TSP::type, TSP_TSP},
        {"TYPE", "ATSP", &TSP::type, TSP_ATSP},
        {"TYPE", "TOUR", &TSP::type, TSP_TOUR},
        {"EDGE_WEIGHT_TYPE", "EXPLICIT", &TSP::edge_weight_type, TSP_EXPLICIT},
        {"EDGE_WEIGHT_TYPE", "EUC_2D", &TSP::edge_weight_type, TSP_EUC_2D},
        {"EDGE_WEIGHT_TYPE", "CEIL_2D", &TSP::edge_weight_type, TSP_CEIL_2D},
        {"EDGE_WEIGHT_TYPE", "GEO", &TSP::edge_weight_type, TSP_GEO},
        {"EDGE_WEIGHT_TYPE", "ATT", &TSP::edge_weight_type, TSP_ATT},
        {"EDGE_WEIGHT_FORMAT", "FUNCTION", &TSP::edge_weight_format, TSP_FUNCTION},
        {"EDGE_WEIGHT_FORMAT", "FULL_MATRIX", &TSP::edge_weight_format, TSP_FULL_MATRIX},
        {"EDGE_WEIGHT_FORMAT", "UPPER_ROW", &TSP::edge_weight_format, TSP_UPPER_ROW},
        {"EDGE_WEIGHT_FORMAT", "LOWER_DIAG_ROW", &TSP::edge_weight_format, TSP_LOWER_DIAG_ROW},
        {"DISPLAY_DATA_TYPE", "COORD_DISPLAY", &TSP::display_data_type, TSP_COORD_DISPLAY},
        {"DISPLAY_DATA_TYPE", "TWOD_DISPLAY", &TSP::display_data_type, TSP_TWOD_DISPLAY}};
    for (const Case &c : cases) {
        Messages msgs;
        // One entry and EOF make a complete file, so a code can be tested without the dimension or
        // sections that would normally go with it. The entry is written without a blank after the
        // colon, but the message checked below has one.
        Tsp tsp = read_text(std::string(c.entry) + ":" + c.keyword + "\nEOF\n", msgs);
        ASSERT_NE(tsp, nullptr) << msgs.all();
        EXPECT_EQ((*tsp).*c.field, c.code) << c.keyword;
        EXPECT_TRUE(msgs.has(std::string("tsp_read_data: ") + c.entry + ": " + c.keyword))
            << msgs.all();
    }
}

// The weights of each format, wrapped over lines at arbitrary points, give
// the same symmetric matrix; only FULL_MATRIX can give an asymmetric one.
TEST(TspRead, ExplicitWeightFormats) {
    // The weight of i and j is 10 * i + j for i < j, so a misplaced value shows where it came
    // from: 23 belongs to nodes 2 and 3.
    const std::vector<std::vector<int>> sym = {
        {0, 12, 13, 14}, {12, 0, 23, 24}, {13, 23, 0, 34}, {14, 24, 34, 0}};
    const std::string head = "TYPE: TSP\nDIMENSION: 4\nEDGE_WEIGHT_TYPE: EXPLICIT\n";
    struct Case {
        // The line breaks deliberately ignore the rows of the matrix. For UPPER_ROW the numbers
        // group as 12 13 14, then 23 24, then 34, with an empty line among them; the diagonal is
        // not in the file and must come out as 0.
        const char *format, *weights;
        std::vector<std::vector<int>> expected;
    } cases[] = {
        {"UPPER_ROW", "12 13\n14 23\n\n24\n 34\n", sym},
        {"LOWER_DIAG_ROW", "0\n12 0 13\n23 0\n14 24 34 0\n", sym},
        {"FULL_MATRIX", "0 12 13 14 12 0 23 24\n13 23 0 34\n14 24 34 0\n", sym},
        {"FULL_MATRIX",
         "9999 1 2 3\n4 9999 -6 7\n8 9 9999 11\n12 13 14 9999\n",
         {{9999, 1, 2, 3}, {4, 9999, -6, 7}, {8, 9, 9999, 11}, {12, 13, 14, 9999}}},
        // Diagonal entries of LOWER_DIAG_ROW are kept as they are given.
        {"LOWER_DIAG_ROW",
         "5\n1 6\n2 3 7\n4 8 9 -1\n",
         {{5, 1, 2, 4}, {1, 6, 3, 8}, {2, 3, 7, 9}, {4, 8, 9, -1}}},
    };
    for (const Case &c : cases) {
        Messages msgs;
        ovx_test::MemSnapshot before;
        Tsp tsp = read_text(head + "EDGE_WEIGHT_FORMAT: " + c.format + "\nEDGE_WEIGHT_SECTION\n" +
                                c.weights + "EOF\n",
                            msgs);
        ASSERT_NE(tsp, nullptr) << c.format << "\n" << msgs.all();
        EXPECT_EQ(matrix(tsp.get()), c.expected) << c.format;
        // Asking in both directions shows that the arguments are not swapped: in the asymmetric
        // case (2, 3) is -6 and (3, 2) is 9.
        EXPECT_EQ(tsp_distance(tsp.get(), 2, 3), c.expected[1][2]) << c.format;
        EXPECT_EQ(tsp_distance(tsp.get(), 3, 2), c.expected[2][1]) << c.format;
        // The record has to be freed before the comparison, otherwise its own memory would count
        // as a change.
        tsp.reset();
        EXPECT_TRUE(before.unchanged()) << c.format;
    }
}

// Larger instances, where the weights of the file lie far from their places
// in the matrix.
TEST(TspRead, TriangularFormatsOfManyNodes) {
    const int n = 60;
    // Symmetric, with the smaller node first: weight(2, 5) and weight(5, 2) are both 2005. Since n
    // is below 1000, no two pairs share a value, so any misplaced weight is noticed.
    auto weight = [](int i, int j) { return i < j ? 1000 * i + j : 1000 * j + i; };
    std::string upper, lower;
    for (int i = 1; i <= n; i++) {
        for (int j = i + 1; j <= n; j++) upper += std::to_string(weight(i, j)) + " ";
        // The diagonal is -i, which no pair of nodes can have, so a diagonal entry landing off the
        // diagonal is caught as well.
        for (int j = 1; j <= i; j++) lower += std::to_string(i == j ? -i : weight(i, j)) + " ";
        // The upper triangle breaks its line only after each seventh row and at the end, so its
        // first line carries rows 1 to 7, 59 + 58 + ... + 53 = 392 numbers.
        upper += i % 7 == 0 || i == n ? "\n" : "";
        lower += "\n";
    }
    for (const auto &[format, weights] :
         {std::pair{"UPPER_ROW", upper}, std::pair{"LOWER_DIAG_ROW", lower}}) {
        Messages msgs;
        Tsp tsp = read_text("TYPE: TSP\nDIMENSION: " + std::to_string(n) +
                                "\nEDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: " + format +
                                "\nEDGE_WEIGHT_SECTION\n" + weights + "EOF\n",
                            msgs);
        ASSERT_NE(tsp, nullptr) << format << "\n" << msgs.last();
        // format is a const char pointer, so it is turned into a string to compare the text and
        // not the address.
        bool upper_row = std::string(format) == "UPPER_ROW";
        for (int i = 1; i <= n; i++)
            for (int j = 1; j <= n; j++) {
                int expected = i != j ? weight(i, j) : upper_row ? 0 : -i;
                // ASSERT stops at the first wrong entry; a shifted matrix would otherwise report
                // thousands of the 3600 entries.
                ASSERT_EQ(tsp->edge_weight[(i - 1) * n + j], expected)
                    << format << " (" << i << ", " << j << ")";
            }
    }
}

TEST(TspRead, TourSpreadOverLines) {
    Messages msgs;
    Tsp tsp = read_text("NAME: t.tour\nTYPE: TOUR\nDIMENSION: 5\nTOUR_SECTION\n3\n1 5\n\n  4   2 "
                        "\n-1\nEOF\n",
                        msgs);
    ASSERT_NE(tsp, nullptr) << msgs.all();
    EXPECT_EQ(tsp->type, TSP_TOUR);
    // The tour is stored in elements 1 to 5, so the range starts at tour + 1 and ends before tour
    // + 6. The closing -1 of the section is not part of it.
    std::vector<int> tour(tsp->tour + 1, tsp->tour + 6);
    EXPECT_EQ(tour, (std::vector<int>{3, 1, 5, 4, 2}));
    // The same tour on a single line, in a file without NAME and TYPE, must give the same result:
    // line breaks carry no meaning and TOUR_SECTION needs only the dimension.
    Tsp same = read_text("DIMENSION: 5\nTOUR_SECTION\n3 1 5 4 2 -1\nEOF\n", msgs);
    ASSERT_NE(same, nullptr) << msgs.last();
    EXPECT_EQ(std::vector<int>(same->tour + 1, same->tour + 6), tour);
}

// Blanks around the colon and at line ends, tabs, carriage returns, a last
// line without its line end, and whatever follows EOF.
TEST(TspRead, LayoutsAccepted) {
    const std::string variants[] = {
        "NAME:x\nDIMENSION:2\nNODE_COORD_SECTION\n1 1 2\n2 3 4\nEOF\n",
        "NAME  :  x  \nDIMENSION : 2 \nNODE_COORD_SECTION \n 1  1  2 \n2 3 4\nEOF  \n",
        "NAME\t:\tx\r\nDIMENSION:\t2\r\nNODE_COORD_SECTION\r\n1\t1\t2\r\n2 3 4\r\nEOF\r\n",
        "NAME: x\nDIMENSION: 2\nNODE_COORD_SECTION\n1 1 2\n2 3 4\nEOF",
        "NAME: x\nDIMENSION: 2\nNODE_COORD_SECTION\n1 1 2\n2 3 4\nEOF\n\n\nnot \x01 read\n",
    };
    for (const std::string &text : variants) {
        Messages msgs;
        Tsp tsp = read_text(text, msgs);
        ASSERT_NE(tsp, nullptr) << text << "\n" << msgs.all();
        EXPECT_STREQ(tsp->name, "x");
        EXPECT_EQ(tsp->dimension, 2);
        EXPECT_EQ(tsp->node_x[1], 1.0);
        EXPECT_EQ(tsp->node_y[2], 4.0);
        // Six for each variant: a missing final line end does not lose the EOF line, and lines
        // after EOF are not counted. The last variant also has a control character there, which
        // must do no harm because reading has stopped.
        EXPECT_EQ(msgs.last(), "tsp_read_data: 6 lines were read");
    }
}

// Keywords of 31 characters, tokens and comments of 255 are the longest
// allowed.
TEST(TspRead, LongestKeywordTokenAndComment) {
    Messages msgs;
    // The comment is 1 + 253 + 1 = 255 characters, and its inner blanks must survive without being
    // squeezed.
    const std::string name(255, 'n'), comment = "c" + std::string(253, ' ') + "c";
    Tsp tsp = read_text("NAME: " + name + "\nCOMMENT: " + comment + "\nEOF\n", msgs);
    ASSERT_NE(tsp, nullptr) << msgs.last();
    EXPECT_EQ(tsp->name, name);
    EXPECT_EQ(tsp->comment, comment);
    Tsp empty = read_text("COMMENT:\nEOF\n", msgs);
    ASSERT_NE(empty, nullptr) << msgs.last();
    // An entry with nothing after the colon gives an empty string, unlike a file without the
    // entry, which leaves the comment null.
    EXPECT_STREQ(empty->comment, "");
    const std::string keyword(31, 'K');
    // No entry has this keyword, so the read must fail; the message about an unknown keyword shows
    // that 31 characters passed the length limit.
    tsp_test::expect_failure(keyword + ": 1\n", 1, "keyword `" + keyword + "' not recognized");
}

TEST(TspRead, MissingFileAndReadError) {
    Messages msgs;
    ovx_test::MemSnapshot before;
    EXPECT_EQ(tsp_read_data("/nonexistent/x.tsp"), nullptr);
    EXPECT_EQ(msgs.last(), std::string("tsp_read_data: unable to open `/nonexistent/x.tsp' - ") +
                               std::strerror(ENOENT));
    const std::string dir = ::testing::TempDir();
    EXPECT_EQ(tsp_read_data(dir.c_str()), nullptr);
    EXPECT_EQ(msgs.last(), dir + ":1: read error - " + std::strerror(EISDIR));
    EXPECT_TRUE(before.unchanged());
    // Both failures must also give back their slot in the table of open files, or repeated
    // failures would use it up.
    for (int k = 0; k < LIB_MAX_OPEN; k++) EXPECT_EQ(lib_env_ptr()->open_files[k], nullptr);
}

TEST(TspRead, FreeDataAcceptsNull) {
    ovx_test::MemSnapshot before;
    // The Tsp handle cannot cover this case, because unique_ptr does not call its deleter for a
    // null pointer.
    tsp_free_data(nullptr);
    EXPECT_TRUE(before.unchanged());
}

} // namespace
