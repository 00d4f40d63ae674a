// Listings of the problem data and of the basic, interior-point and integer
// solutions.

#include <cstdio>
#include <string>

#include "basis/basis_test_util.h"
#include "common/test_support.h"

namespace {

using basis_test::MessageLog;
using basis_test::Prob;

// The mixed problem with a 12-character row name, a 14-character row name
// and a 13-character column name.
void build_named(LPX *lp) {
    // build_mixed must come first, because the renaming needs rows 1 and 3 and columns 1 and 3 to
    // exist. Rows 2 and 4 and columns 2 and 4 are not touched here, so the listings show them as
    // build_mixed left them.
    basis_test::build_mixed(lp);
    lpx_set_row_name(lp, 1, "demand_row12");
    lpx_set_row_name(lp, 3, "capacity_limit");
    lpx_set_col_name(lp, 1, "x1");
    lpx_set_col_name(lp, 3, "a_long_name13");
}

// Its optimal basic solution, stored as it is known.
void store_optimum(LPX *lp) {
    // Element 0 of these arrays is a filler, as rows and columns count from 1. Four of the eight
    // variables are basic (rows 3 and 4, columns 1 and 3), one for each row, and their entries in
    // rd and cd are 0. The nonbasic ones carry the marginals 1, 1, 4 and 3.
    const int rs[] = {0, LPX_NL, LPX_NS, LPX_BS, LPX_BS};
    const int cs[] = {0, LPX_BS, LPX_NL, LPX_BS, LPX_NS};
    const double rp[] = {0, 2.0, 1.0, 3.5, 2.5}, rd[] = {0, 1.0, 1.0, 0.0, 0.0};
    const double cp[] = {0, 0.5, 0.0, 1.5, 0.5}, cd[] = {0, 0.0, 4.0, 0.0, 3.0};
    lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, rs, rp, rd, cs, cp, cd);
}

// Writes a listing with the given routine and returns the file.
std::string listing(int (*print)(LPX *, const char *), LPX *lp, const char *tag) {
    // The tag becomes part of the file name, so two listings with one tag use the same path. That
    // works because the file is read back and removed before the function returns.
    std::string path = basis_test::temp_path(std::string("listing_") + tag + ".txt");
    MessageLog quiet;
    // A fatal ASSERT cannot be used in a function that returns a value. After a failed print the
    // test therefore goes on and compares whatever the file held.
    EXPECT_EQ(print(lp, path.c_str()), 0);
    std::string text = basis_test::read_file(path);
    std::remove(path.c_str());
    return text;
}

// The count must not be negative: converted to an unsigned length it would become huge, and the
// string constructor would throw.
std::string blanks(int count) {
    return std::string(count, ' ');
}

// The piece may start in the middle of a line. Callers that mean a whole table line therefore
// include its leading blanks and its final newline.
bool contains(const std::string &text, const std::string &piece) {
    return text.find(piece) != std::string::npos;
}

// The comparison takes in the whole text, so one changed blank in the listing needs the same
// change in the golden file.
TEST(Listings, ProblemGoldenFile) {
    Prob lp;
    build_named(lp);
    EXPECT_EQ(listing(lpx_print_prob, lp, "prob"), basis_test::golden("listing_prob.txt"));
}

// The listing must come out the same with LPX_K_ROUND at 0 and at 1. The check for 0 shows that
// the first listing was made with the other setting, and the last check shows that printing leaves
// the caller's value at 1.
TEST(Listings, BasicSolutionGoldenFile) {
    Prob lp;
    build_named(lp);
    store_optimum(lp);
    EXPECT_EQ(listing(lpx_print_sol, lp, "sol"), basis_test::golden("listing_sol.txt"));
    EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ROUND), 0);
    lpx_set_int_parm(lp, LPX_K_ROUND, 1);
    EXPECT_EQ(listing(lpx_print_sol, lp, "sol"), basis_test::golden("listing_sol.txt"));
    EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ROUND), 1);
}

TEST(Listings, InteriorPointSolutionGoldenFile) {
    Prob lp;
    build_named(lp);
    lpx_set_obj_name(lp, "cost");
    // This is the point of store_optimum with some zeros replaced by tiny values or a negative
    // zero: 1e-12 and -0.0 in the row marginals, 1e-10 in the value of column 2, 2e-11 in the
    // marginal of column 1. The golden file fixes how these are printed.
    const double rp[] = {0, 2.0, 1.0, 3.5, 2.5}, rd[] = {0, 1.0, 1.0, 1e-12, -0.0};
    const double cp[] = {0, 0.5, 1e-10, 1.5, 0.5}, cd[] = {0, 2e-11, 4.0, 0.0, 3.0};
    lpx_put_ipt_soln(lp, LPX_T_OPT, rp, rd, cp, cd);
    EXPECT_EQ(listing(lpx_print_ips, lp, "ips"), basis_test::golden("listing_ips.txt"));
}

TEST(Listings, IntegerSolutionGoldenFile) {
    Prob lp;
    build_named(lp);
    lpx_set_class(lp, LPX_MIP);
    lpx_set_col_kind(lp, 1, LPX_IV);
    lpx_set_col_kind(lp, 2, LPX_IV);
    // With bounds 0 and 1 integer column 2 is binary as well, while integer column 1 keeps the
    // bounds from build_mixed.
    lpx_set_col_bnds(lp, 2, LPX_DB, 0.0, 1.0);
    store_optimum(lp);
    // The integer point differs from the basic solution stored just before: column 1 is 1.0 here
    // and 0.5 there, column 3 is 2.0 and not 1.5. A listing that took its values from the basic
    // solution would not match the golden file.
    const double rx[] = {0, 3.0, 1.0, 1.5, 3.5}, cx[] = {0, 1.0, 0.0, 2.0, 0.5};
    lpx_put_mip_soln(lp, LPX_I_OPT, rx, cx);
    EXPECT_EQ(listing(lpx_print_mip, lp, "mip"), basis_test::golden("listing_mip.txt"));
}

// With no names set, the listing falls back on "(unnamed)" and on names made from the number, such
// as C.2. Column 1 is integer with bounds 0 and 1, so it counts in both numbers of "1 integer, 1
// binary". Its objective coefficient is zero and appears neither in the objective nor under the
// column.
TEST(Listings, ProblemOfAMipWithoutRows) {
    Prob lp(0, 2);
    lpx_set_class(lp, LPX_MIP);
    lpx_set_obj_dir(lp, LPX_MAX);
    lpx_set_col_kind(lp, 1, LPX_IV);
    lpx_set_col_bnds(lp, 1, LPX_DB, 0.0, 1.0);
    // An LPX_UP column has no lower bound, so the 0.0 given here is not printed and the line reads
    // "<= 2.5".
    lpx_set_col_bnds(lp, 2, LPX_UP, 0.0, 2.5);
    lpx_set_obj_coef(lp, 2, -1.0);
    std::string text = listing(lpx_print_prob, lp, "norows");
    EXPECT_EQ(text, "Problem:    (unnamed)\n"
                    "Class:      MIP\n"
                    "Rows:       0\n"
                    "Columns:    2 (1 integer, 1 binary)\n"
                    "Non-zeros:  0\n"
                    "\n"
                    "*** OBJECTIVE FUNCTION ***\n"
                    "\n"
                    "Maximize: (unnamed)\n"
                    "                    -1 C.2\n"
                    "\n"
                    "*** ROWS (CONSTRAINTS) ***\n"
                    "\n"
                    "*** COLUMNS (VARIABLES) ***\n"
                    "\n"
                    "Col 1: C.1 integer >= 0 <= 1\n"
                    "\n"
                    "Col 2: C.2 <= 2.5\n"
                    "                    -1 (objective)\n"
                    "\n"
                    "End of output\n");
}

TEST(Listings, MarginalOfZeroAndNamedObjective) {
    Prob lp(1, 2);
    lpx_set_obj_name(lp, "profit");
    const int ind[] = {0, 1, 2};
    const double val[] = {0, 1.0, 1.0};
    lpx_set_mat_row(lp, 1, 2, ind, val);
    lpx_set_col_bnds(lp, 1, LPX_LO, 0.0, 0.0);
    lpx_set_col_bnds(lp, 2, LPX_LO, 0.0, 0.0);
    lpx_set_obj_coef(lp, 2, 1e-10);
    // The standard basis makes the row basic and puts both columns at their lower bound 0. The
    // warm-up then computes the values that are listed, with reduced costs equal to the objective
    // coefficients 0 and 1e-10.
    lpx_std_basis(lp);
    ASSERT_EQ(lpx_warm_up(lp), LPX_E_OK);
    std::string text = listing(lpx_print_sol, lp, "eps");
    EXPECT_TRUE(contains(text, "Objective:  profit = 0 (MINimum)\n")) << text;
    // A basic line ends after the empty bound fields.
    EXPECT_TRUE(contains(text, "     1              B              0" + blanks(29) + "\n")) << text;
    // Reduced costs 0 and 1e-10 both read as 0.
    EXPECT_TRUE(contains(text, "     1              NL             0             0" + blanks(23) +
                                   "< eps\n"))
        << text;
    EXPECT_TRUE(contains(text, "     2              NL             0             0" + blanks(23) +
                                   "< eps\n"))
        << text;
}

// The problem is listed without any stored solution, so the optimality check has to be left out.
TEST(Listings, SolutionWithoutStatusHasNoOptimalityCheck) {
    Prob lp;
    build_named(lp);
    std::string text = listing(lpx_print_sol, lp, "undef");
    EXPECT_TRUE(contains(text, "Status:     UNDEFINED\n"));
    EXPECT_FALSE(contains(text, "Karush-Kuhn-Tucker"));
    // The tail "\n\nEnd of output\n" has 2 + 13 + 1 = 16 characters. The text must be at least
    // that long, otherwise the unsigned subtraction wraps and substr throws.
    EXPECT_EQ(text.substr(text.size() - 16), "\n\nEnd of output\n");
}

TEST(Listings, QualityLinesOfTheOptimalityCheck) {
    // r1 = 2 x1, c1 = 3: r1 = 2.5 against 2*1.5 is wrong, x1 = 1.5 lies 1e-4
    // (relative) above its bound, the dual equation is off by 4e-7.
    Prob lp;
    // The relative errors follow from the absolute ones divided by one plus the size of the value.
    // KKT.PE: |2.5 - 3| = 0.5, and 0.5 / 3.5 = 0.143. KKT.PB: 1.5 - 1.49975 = 2.5e-4, and divided
    // by 2.5 this is 1e-4. KKT.DE: 3 - 2 * 1.5 = 0 against the stored 4e-7, and 4e-7 / 4 = 1e-7.
    basis_test::build_one_by_one(lp, 2.0);
    lpx_set_row_bnds(lp, 1, LPX_LO, 3.0, 0.0);
    lpx_set_col_bnds(lp, 1, LPX_UP, 0.0, 1.49975);
    lpx_set_obj_coef(lp, 1, 3.0);
    const int rs[] = {0, LPX_NL}, cs[] = {0, LPX_BS};
    const double rp[] = {0, 2.5}, rd[] = {0, 1.5}, cp[] = {0, 1.5}, cd[] = {0, 4e-7};
    lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, rs, rp, rd, cs, cp, cd);
    std::string text = listing(lpx_print_sol, lp, "quality");
    EXPECT_TRUE(contains(text, "KKT.PE: max.abs.err. = 5.00e-01 on row 1\n"
                               "        max.rel.err. = 1.43e-01 on row 1\n"
                               "        PRIMAL SOLUTION IS WRONG\n\n"))
        << text;
    // Row 1 is stored as 2.5, below its bound 3, but it is marked nonbasic. The error expected
    // here is that of the basic column 1.
    EXPECT_TRUE(contains(text, "KKT.PB: max.abs.err. = 2.50e-04 on column 1\n"
                               "        max.rel.err. = 1.00e-04 on column 1\n"
                               "        Low quality\n\n"))
        << text;
    EXPECT_TRUE(contains(text, "KKT.DE: max.abs.err. = 4.00e-07 on column 1\n"
                               "        max.rel.err. = 1.00e-07 on column 1\n"
                               "        Medium quality\n\n"))
        << text;
    // Number 0 stands in the place of a row when no error was found.
    EXPECT_TRUE(contains(text, "KKT.DB: max.abs.err. = 0.00e+00 on row 0\n"
                               "        max.rel.err. = 0.00e+00 on row 0\n"
                               "        High quality\n\n"))
        << text;
}

TEST(Listings, UnboundedRay) {
    Prob lp;
    build_named(lp);
    store_optimum(lp);
    // Primal feasible together with no dual feasible solution is what the listing calls UNBOUNDED.
    // The null arrays supply no new statuses or values.
    lpx_put_solution(lp, LPX_P_FEAS, LPX_D_NOFEAS, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    // The ray variable is numbered with the rows first: 6 minus the 4 rows gives column 2.
    lpx_put_ray_info(lp, 6);
    std::string text = listing(lpx_print_sol, lp, "ray");
    EXPECT_TRUE(contains(text, "Status:     UNBOUNDED\n"));
    EXPECT_TRUE(
        contains(text, "        High quality\n\nUnbounded ray: column 2\n\nEnd of output\n"))
        << text;
}

TEST(Listings, FilesThatCannotBeCreatedOrWritten) {
    Prob lp;
    build_named(lp);
    // The class has to be MIP, because lpx_print_mip stops with a fault on a plain LP.
    lpx_set_class(lp, LPX_MIP);
    store_optimum(lp);
    struct Case {
        int (*print)(LPX *, const char *);
        const char *create_msg, *write_msg;
    };
    // Both messages of a case are printf formats that take the file name and then the system's
    // error text. The problem listing reports under the name lpx_write_prob.
    const Case cases[] = {
        {lpx_print_prob, "lpx_write_prob: unable to create `%s' - %s",
         "lpx_write_prob: write error on `%s' - %s"},
        {lpx_print_sol, "lpx_print_sol: can't create `%s' - %s",
         "lpx_print_sol: can't write to `%s' - %s"},
        {lpx_print_ips, "lpx_print_ips: can't create `%s' - %s",
         "lpx_print_ips: can't write to `%s' - %s"},
        {lpx_print_mip, "lpx_print_mip: can't create `%s' - %s",
         "lpx_print_mip: can't write to `%s' - %s"},
    };
    for (const Case &c : cases) {
        char expected[256];
        {
            MessageLog log;
            EXPECT_EQ(c.print(lp, "/nonexistent-folder/listing.txt"), 1);
            std::snprintf(expected, sizeof expected, c.create_msg,
                          "/nonexistent-folder/listing.txt", "No such file or directory");
            EXPECT_TRUE(log.has(expected)) << expected;
        }
        {
            MessageLog log;
            // On Linux /dev/full can be opened, but writing to it fails with "No space left on
            // device". Output is buffered, so a short listing may meet the error only when it is
            // flushed, and the routine has to look for it then.
            EXPECT_EQ(c.print(lp, "/dev/full"), 1);
            std::snprintf(expected, sizeof expected, c.write_msg, "/dev/full",
                          "No space left on device");
            EXPECT_TRUE(log.has(expected)) << expected;
        }
    }
    // A failed listing must still close its file: no entry may be left in the library's table of
    // open files.
    for (FILE *fp : lib_env_ptr()->open_files) EXPECT_EQ(fp, nullptr);
}

TEST(Listings, FirstMessages) {
    Prob lp;
    build_named(lp);
    lpx_set_class(lp, LPX_MIP);
    std::string path = basis_test::temp_path("listing_msg.txt");
    MessageLog log;
    lpx_print_prob(lp, path.c_str());
    lpx_print_sol(lp, path.c_str());
    lpx_print_ips(lp, path.c_str());
    lpx_print_mip(lp, path.c_str());
    std::remove(path.c_str());
    // One message is expected from each of the four calls. The check is fatal because the lines
    // below index into the list.
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.lines()[0], "lpx_write_prob: writing problem data to `" + path + "'...");
    EXPECT_EQ(log.lines()[1], "lpx_print_sol: writing LP problem solution to `" + path + "'...");
    EXPECT_EQ(log.lines()[2], "lpx_print_ips: writing LP problem solution to `" + path + "'...");
    EXPECT_EQ(log.lines()[3], "lpx_print_mip: writing MIP problem solution to `" + path + "'...");
}

TEST(ListingsDeathTest, IntegerListingOfAnLpStopsBeforeTheFile) {
    Prob lp;
    build_named(lp);
    std::string path = basis_test::temp_path("listing_lp_as_mip.txt");
    // A file left by an earlier run would spoil the last check, which takes the missing file as
    // proof that the fault came before anything was created.
    std::remove(path.c_str());
    EXPECT_FAULT(lpx_print_mip(lp, path.c_str()), "lpx_print_mip: error -- not a MIP problem");
    EXPECT_EQ(std::fopen(path.c_str(), "r"), nullptr);
}

} // namespace
