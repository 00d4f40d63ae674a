// Basis files: an optimal basis written and read into a fresh copy of the
// problem needs no further simplex iteration; the card checks; the pairing
// of non-basic rows with basic columns.

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "io/io_test_util.h"
#include "io/netlib_util.h"
#include "ovix/lpx_simplex.h"

namespace {

using io_test::Lp;
using io_test::Messages;
using io_test::TempFile;

// Checks how a basis is written to and read from a file, both on solved problems and on a small
// one with statuses set by hand. solved supplies optimal bases, or an empty Lp when the file
// cannot be read, so callers test it first; little builds the small problem. The tests compare the
// written text, the statuses after reading and the messages caught by Messages. Reading starts
// from the standard basis, with rows basic and columns non-basic, and applies the cards in order,
// so earlier statuses are lost even when a read fails.
Lp solved(const std::string &path) {
    Lp lp(lpx_read_mps(path.c_str()));
    if (lp.get() == nullptr) return lp;
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    lpx_scale_prob(lp);
    lpx_adv_basis(lp);
    lpx_simplex(lp);
    return lp;
}

TEST(BasisFile, OptimalBasisOfEveryNetlibProblemNeedsNoIteration) {
    auto problems = io_test::netlib_problems();
    // Without this count an absent or shortened list would let the loop pass on few problems or
    // none.
    ASSERT_EQ(problems.size(), io_test::kNetlibCount) << "optimal.tsv missing or incomplete";
    Messages msgs;
    for (const auto &p : problems) {
        Lp lp = solved(p.path());
        ASSERT_NE(lp.get(), nullptr) << p.name;
        ASSERT_EQ(lpx_get_status(lp), LPX_OPT) << p.name;
        // The file must carry the problem's own names, since the fresh copy looks its rows and
        // columns up by them.
        lpx_set_int_parm(lp, LPX_K_MPSORIG, 1);
        TempFile bas("bas");
        ASSERT_EQ(lpx_write_bas(lp, bas.path()), 0) << p.name;

        Lp copy(lpx_read_mps(p.path().c_str()));
        ASSERT_NE(copy.get(), nullptr);
        // Taken after the copy exists, so it measures the read alone: whatever the reader
        // allocates, it must release.
        ovx_test::MemSnapshot before;
        ASSERT_EQ(lpx_read_bas(copy, bas.path()), 0) << p.name << "\n" << msgs.last();
        EXPECT_TRUE(before.unchanged()) << p.name;
        for (int i = 1; i <= lpx_get_num_rows(lp); i++)
            ASSERT_EQ(lpx_get_row_stat(copy, i), lpx_get_row_stat(lp, i)) << p.name << " row " << i;
        for (int j = 1; j <= lpx_get_num_cols(lp); j++)
            ASSERT_EQ(lpx_get_col_stat(copy, j), lpx_get_col_stat(lp, j)) << p.name << " col " << j;
        lpx_set_int_parm(copy, LPX_K_MSGLEV, 0);
        // Scaling is repeated as in solved, but lpx_adv_basis is left out because it would replace
        // the basis just read.
        lpx_scale_prob(copy);
        EXPECT_EQ(lpx_simplex(copy), LPX_E_OK) << p.name;
        EXPECT_EQ(lpx_get_status(copy), LPX_OPT) << p.name;
        EXPECT_EQ(lpx_get_int_parm(copy, LPX_K_ITCNT), 0) << p.name;
        // The tolerance grows with the optimum: for a value near -464.75 it is about 4.7e-5.
        EXPECT_NEAR(lpx_get_obj_val(copy), p.optimum, 1e-7 * (1 + std::fabs(p.optimum))) << p.name;
    }
}

const char kAfiro[] = OVIX_NETLIB_DIR "/afiro.mps";

TEST(BasisFile, HeaderAndCards) {
    Lp lp = solved(kAfiro);
    ASSERT_NE(lp.get(), nullptr);
    lpx_set_int_parm(lp, LPX_K_MPSORIG, 1);
    TempFile bas("bas");
    Messages msgs;
    ASSERT_EQ(lpx_write_bas(lp, bas.path()), 0);
    EXPECT_EQ(msgs.lines().at(0),
              std::string("lpx_write_bas: writing LP basis to `") + bas.path() + "'...");
    std::string text = bas.read();
    // Everything before the NAME card is the comment header, compared as one block.
    EXPECT_EQ(text.substr(0, text.find("NAME")), "* Problem:    AFIRO\n"
                                                 "* Rows:       28\n"
                                                 "* Columns:    32\n"
                                                 "* Non-zeros:  88\n"
                                                 "* Status:     OPTIMAL\n"
                                                 "* Objective:  COST = -464.7531429 (MINimum)\n"
                                                 "* Format:     Fixed MPS\n"
                                                 "*\n");
    // One XL/XU card per non-basic row, with the basic columns in order.
    int nonbasic_rows = 0, cards = 0;
    for (int i = 1; i <= lpx_get_num_rows(lp); i++)
        if (lpx_get_row_stat(lp, i) != LPX_BS) nonbasic_rows++;
    // Only XL cards are counted, so equality also means that no non-basic row of this problem got
    // an XU card. Stepping one character past each match finds the next card.
    for (size_t pos = 0; (pos = text.find("\n XL ", pos)) != std::string::npos; pos++) cards++;
    EXPECT_EQ(cards, nonbasic_rows);
    EXPECT_NE(text.find("NAME          AFIRO\n XL "), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 7), "ENDATA\n");
    // Generated names without MPSORIG.
    lpx_set_int_parm(lp, LPX_K_MPSORIG, 0);
    // Without the comment header the file begins with the NAME card, so the text is expected at
    // position 0.
    lpx_set_int_parm(lp, LPX_K_MPSINFO, 0);
    ASSERT_EQ(lpx_write_bas(lp, bas.path()), 0);
    EXPECT_EQ(bas.read().find("NAME          AFIRO\n XL C0"), 0u) << bas.read();
}

// Two rows and three columns by hand: a double-bounded row at its upper
// bound and non-basic double-bounded columns at either bound.
Lp little() {
    // The statuses are left as a new problem has them: both rows basic and the columns non-basic.
    // Tests change only what they need, and must keep as many basic columns as non-basic rows for
    // a write to succeed.
    Lp lp(lpx_create_prob());
    lpx_add_rows(lp, 2);
    lpx_add_cols(lp, 4);
    lpx_set_row_name(lp, 1, "R1");
    lpx_set_row_name(lp, 2, "R2");
    lpx_set_row_bnds(lp, 1, LPX_DB, 0, 5);
    lpx_set_row_bnds(lp, 2, LPX_LO, 1, 0);
    // Columns count from 1, so the first name is a filler.
    const char *names[] = {"", "A", "B", "C", "D"};
    for (int j = 1; j <= 4; j++) lpx_set_col_name(lp, j, names[j]);
    lpx_set_col_bnds(lp, 1, LPX_LO, 0, 0);
    lpx_set_col_bnds(lp, 2, LPX_DB, 0, 1);
    lpx_set_col_bnds(lp, 3, LPX_DB, 0, 1);
    // A fixed column has the single non-basic status LPX_NS. It gets no card, which is why D is
    // absent from the expected files.
    lpx_set_col_bnds(lp, 4, LPX_FX, 2, 2);
    lpx_set_int_parm(lp, LPX_K_MPSINFO, 0);
    lpx_set_int_parm(lp, LPX_K_MPSORIG, 1);
    return lp;
}

// The names the MPS writers do not keep (of the generated form for another
// number, 'MARKER') stay in a basis file, which goes back into the problem
// that bears them.
TEST(BasisFile, NamesOfTheGeneratedFormStay) {
    Lp lp = little();
    // Row 1 bears the generated name of row 2, and columns 1 and 2 bear each other's. A writer
    // that replaced such names would produce a different text here.
    lpx_set_row_name(lp, 1, "R0000002");
    lpx_set_row_name(lp, 2, "'MARKER'");
    lpx_set_col_name(lp, 1, "C0000002");
    lpx_set_col_name(lp, 2, "C0000001");
    lpx_set_row_stat(lp, 1, LPX_NU);
    lpx_set_row_stat(lp, 2, LPX_NL);
    lpx_set_col_stat(lp, 1, LPX_BS);
    lpx_set_col_stat(lp, 2, LPX_BS);
    TempFile bas("bas");
    Messages msgs;
    ASSERT_EQ(lpx_write_bas(lp, bas.path()), 0);
    EXPECT_EQ(bas.read(), "NAME\n XU C0000002  R0000002\n XL C0000001  'MARKER'\n"
                          " LL C\nENDATA\n");
}

TEST(BasisFile, StatusesByType) {
    Lp lp = little();
    lpx_set_row_stat(lp, 1, LPX_NU);
    lpx_set_row_stat(lp, 2, LPX_NL);
    lpx_set_col_stat(lp, 1, LPX_BS);
    lpx_set_col_stat(lp, 2, LPX_NU);
    lpx_set_col_stat(lp, 3, LPX_BS);
    lpx_set_col_stat(lp, 4, LPX_NS);
    TempFile bas("bas");
    Messages msgs;
    ASSERT_EQ(lpx_write_bas(lp, bas.path()), 0);
    // Basic columns and non-basic rows are paired in order: A with R1, C with R2. R1 is at its
    // upper bound, hence XU; R2 is at its lower, hence XL. B is non-basic at its upper bound and
    // gets a card of its own, UL.
    EXPECT_EQ(bas.read(), "NAME\n XU A         R1\n XL C         R2\n UL B\nENDATA\n");
    lpx_set_col_stat(lp, 2, LPX_NL);
    ASSERT_EQ(lpx_write_bas(lp, bas.path()), 0);
    EXPECT_EQ(bas.read(), "NAME\n XU A         R1\n XL C         R2\n LL B\nENDATA\n");

    Lp copy = little();
    ASSERT_EQ(lpx_read_bas(copy, bas.path()), 0);
    // NAME, three data cards and ENDATA make five.
    EXPECT_EQ(msgs.last(), "lpx_read_bas: 5 cards were read");
    int rows[] = {0, LPX_NU, LPX_NL}, cols[] = {0, LPX_BS, LPX_NL, LPX_BS, LPX_NS};
    for (int i = 1; i <= 2; i++) EXPECT_EQ(lpx_get_row_stat(copy, i), rows[i]);
    for (int j = 1; j <= 4; j++) EXPECT_EQ(lpx_get_col_stat(copy, j), cols[j]);
    // XU on a row of type LPX_LO fits the status to the type.
    bas.write("NAME\n XU A         R2\nENDATA\n");
    ASSERT_EQ(lpx_read_bas(copy, bas.path()), 0);
    // R2 has no upper bound to sit at, so the status becomes LPX_NL.
    EXPECT_EQ(lpx_get_row_stat(copy, 2), LPX_NL);
    EXPECT_EQ(lpx_get_row_stat(copy, 1), LPX_BS);
    EXPECT_EQ(lpx_get_col_stat(copy, 1), LPX_BS);
}

TEST(BasisFile, OnlyNameAndEndataGiveTheStandardBasis) {
    Lp lp = little();
    // Changed so that the test can see both statuses being reset by a file without data cards.
    lpx_set_row_stat(lp, 1, LPX_NU);
    lpx_set_col_stat(lp, 1, LPX_BS);
    // The problem has no name, so the read also shows that the one on the NAME card need not
    // match.
    TempFile bas("bas", "* comment\nNAME          ANYNAME\nENDATA\n");
    Messages msgs;
    ASSERT_EQ(lpx_read_bas(lp, bas.path()), 0);
    for (int i = 1; i <= 2; i++) EXPECT_EQ(lpx_get_row_stat(lp, i), LPX_BS);
    int cols[] = {0, LPX_NL, LPX_NL, LPX_NL, LPX_NS};
    for (int j = 1; j <= 4; j++) EXPECT_EQ(lpx_get_col_stat(lp, j), cols[j]);
    // The comment line counts as a card, next to NAME and ENDATA.
    EXPECT_EQ(msgs.last(), "lpx_read_bas: 3 cards were read");
}

TEST(BasisFile, StatusesThatCannotBePaired) {
    Lp lp = little();
    lpx_set_col_stat(lp, 1, LPX_BS); // five basic variables in two rows
    TempFile bas("bas");
    Messages msgs;
    // Each XL or XU card joins one basic column to one non-basic row. A is basic here but both
    // rows are too, so A has no partner.
    EXPECT_EQ(lpx_write_bas(lp, bas.path()), 1);
    EXPECT_EQ(msgs.last(),
              "lpx_write_bas: 0 non-basic rows but 1 basic column; statuses do not form a basis");
    // The statuses are checked before the file is opened, so a refused write leaves nothing
    // behind.
    struct stat st;
    EXPECT_NE(stat(bas.path(), &st), 0) << "no file is written";
    lpx_set_col_stat(lp, 1, LPX_NL);
    // The opposite mismatch: two non-basic rows, with C as the only basic column.
    lpx_set_row_stat(lp, 1, LPX_NU);
    lpx_set_row_stat(lp, 2, LPX_NL);
    lpx_set_col_stat(lp, 3, LPX_BS);
    EXPECT_EQ(lpx_write_bas(lp, bas.path()), 1);
    EXPECT_EQ(msgs.last(),
              "lpx_write_bas: 2 non-basic rows but 1 basic column; statuses do not form a basis");
    EXPECT_NE(stat(bas.path(), &st), 0);
}

TEST(BasisFile, ErrorsKeepTheCardsBefore) {
    const io_test::BadCase cases[] = {
        {" LL A         R1\n", 2, "invalid data card; field 3 must be blank"},
        {" XL A\n", 2, "missing row name in field 3"},
        {" BS A\n", 2, "invalid indicator in filed 1"},
        {" XL           R1\n", 2, "missing column name in field 2"},
        {" XL Z         R1\n", 2, "column Z not found"},
        {" XL A         R9\n", 2, "row R9 not found"},
        {" LL A" + std::string(19, ' ') + "1\n", 2, "invalid data card; fields 4-6 must be blank"},
        {" XL A         R1      x\n", 2, "invalid data card; columns 23-24 must be blank"},
        {"RANGES\n", 2, "ENDATA indicator card missing"},
        {"", 2, "unexpected EOF"},
        {" UL\tB\n", 2, "invalid control character 0x09"},
    };
    for (const auto &c : cases) {
        Lp lp = little();
        // A status that differs from the standard basis, so that the reset shows even though the
        // read fails.
        lpx_set_col_stat(lp, 2, LPX_BS); // replaced by the standard basis
        TempFile bas("bas", "NAME\n" + c.text);
        Messages msgs;
        ovx_test::MemSnapshot before;
        EXPECT_EQ(lpx_read_bas(lp, bas.path()), 1) << c.message;
        EXPECT_TRUE(before.unchanged()) << c.message;
        EXPECT_EQ(msgs.last(),
                  std::string(bas.path()) + ":" + std::to_string(c.line) + ": " + c.message);
        EXPECT_EQ(lpx_get_col_stat(lp, 2), LPX_NL) << "standard basis installed first";
        // The caller made no index here, so the one the reader builds for its lookups must not
        // outlive the failed read.
        EXPECT_EQ(lp->r_tree, nullptr) << "name index deleted";
    }
    // The statuses of the cards before the faulty one stay.
    Lp lp = little();
    // Two good cards come before the unknown XX: the first puts B at its upper bound, the second
    // makes A basic and R1 non-basic at its lower bound.
    TempFile bas("bas", "NAME\n UL B\n XL A         R1\n XX\n");
    Messages msgs;
    EXPECT_EQ(lpx_read_bas(lp, bas.path()), 1);
    EXPECT_EQ(lpx_get_col_stat(lp, 2), LPX_NU);
    EXPECT_EQ(lpx_get_col_stat(lp, 1), LPX_BS);
    EXPECT_EQ(lpx_get_row_stat(lp, 1), LPX_NL);
    // No NAME card, and a file that cannot be opened.
    bas.write("ROWS\n");
    EXPECT_EQ(lpx_read_bas(lp, bas.path()), 1);
    EXPECT_EQ(msgs.last(), std::string(bas.path()) + ":1: NAME indicator card missing");
    // The failed open is reported under the routine's name and without a line number, unlike
    // faults in the text.
    EXPECT_EQ(lpx_read_bas(lp, "/nonexistent/x.bas"), 1);
    EXPECT_EQ(msgs.last(), std::string("lpx_read_bas: unable to open `/nonexistent/x.bas' - ") +
                               std::strerror(ENOENT));
}

TEST(BasisFile, IndexOfTheCallerStays) {
    Lp lp = little();
    // The counterpart of the failed reads above: an index that exists before the call must survive
    // it, because the lookups below depend on it.
    lpx_create_index(lp);
    TempFile bas("bas", "NAME\n XL A         R1\nENDATA\n");
    Messages msgs;
    ASSERT_EQ(lpx_read_bas(lp, bas.path()), 0);
    EXPECT_EQ(lpx_find_col(lp, "C"), 3);
    EXPECT_EQ(lpx_find_row(lp, "R2"), 2);
}

TEST(BasisFileDeathTest, EmptyProblem) {
    Lp lp(lpx_create_prob());
    TempFile bas("bas");
    // An empty problem ends the process instead of returning 1 as unpaired statuses do, hence the
    // death test.
    EXPECT_FAULT(lpx_write_bas(lp, bas.path()), "lpx_write_bas: problem has no rows/columns");
}

} // namespace
