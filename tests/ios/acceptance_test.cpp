// Small MIPs solved through ios_driver with the ready-made branching and
// selection routines reach the optimum that a brute-force search over their
// integer points gives, or the known optimum of the MIP test problems.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ios/ios_test_util.h"
#include "ovix/lpx_io.h"
#include "ovix/lpx_simplex.h"

using namespace ios_test;

namespace {

// Checks ios_driver against optima obtained without it. For generated and hand-made problems
// brute_force walks the integer points, judging each with feasible or, when continuous columns
// exist, with best_completion; for file problems the optimum comes from a table. expect_optimum
// then runs the search under a given branching and selection rule and compares the outcome. This
// constant marks "no solution" throughout, for minimising and maximising alike, so it has to be
// tested for before values are compared.
constexpr double kInfeasible = HUGE_VAL;

// Serves for rows and columns alike. A free type sets neither flag and so holds for every value.
// The tolerance grows with the value: about 1e-7 near zero, about 1e-4 at 1000.
bool row_holds(const Bounds &b, double v) {
    const double tol = 1e-7 * (1.0 + std::fabs(v));
    bool lo = b.type == IET_LO || b.type == IET_DB || b.type == IET_FX;
    bool up = b.type == IET_UP || b.type == IET_DB || b.type == IET_FX;
    return (!lo || v >= b.lb - tol) && (!up || v <= b.ub + tol);
}

// Whether x satisfies rows, bounds and integrality.
bool feasible(const Mip &mip, const std::vector<double> &x) {
    std::vector<double> act(mip.rows.size(), 0.0);
    // Elements carry indices from 1, the vectors start at 0.
    for (const Element &e : mip.a) act[e.i - 1] += e.val * x[e.j - 1];
    for (size_t i = 0; i < mip.rows.size(); i++)
        if (!row_holds(mip.rows[i], act[i])) return false;
    for (size_t j = 0; j < mip.cols.size(); j++) {
        if (!row_holds(mip.cols[j], x[j])) return false;
        // Solver results are integral only up to rounding, hence the tolerance here.
        if (mip.is_int[j] && std::fabs(x[j] - std::round(x[j])) > 1e-5) return false;
    }
    return true;
}

// Optimum over the continuous columns with the integer ones fixed at x.
double best_completion(const Mip &mip, const std::vector<double> &x) {
    LPX *lp = lpx_create_prob();
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    lpx_set_obj_dir(lp, mip.dir == IOS_MIN ? LPX_MIN : LPX_MAX);
    int m = static_cast<int>(mip.rows.size()), n = static_cast<int>(mip.cols.size());
    lpx_add_rows(lp, m);
    lpx_add_cols(lp, n);
    for (int i = 1; i <= m; i++) {
        const Bounds &b = mip.rows[i - 1];
        // The two sets of type constants are mapped by their distance from the free type, which
        // works as long as both list the types in the same order.
        lpx_set_row_bnds(lp, i, b.type - IET_FR + LPX_FR, b.lb, b.ub);
    }
    for (int j = 1; j <= n; j++) {
        const Bounds &b = mip.cols[j - 1];
        // Fixing the integer columns leaves the simplex method only the continuous ones to choose.
        if (mip.is_int[j - 1])
            lpx_set_col_bnds(lp, j, LPX_FX, x[j - 1], x[j - 1]);
        else
            lpx_set_col_bnds(lp, j, b.type - IET_FR + LPX_FR, b.lb, b.ub);
        lpx_set_obj_coef(lp, j, mip.obj[j - 1]);
    }
    // The constant has to be included, as the result is compared with the full objective value of
    // the search.
    lpx_set_obj_coef(lp, 0, mip.c0);
    // One filler element each, because lpx_load_matrix reads its arrays from index 1.
    std::vector<int> ia(1), ja(1);
    std::vector<double> ar(1);
    for (const Element &e : mip.a) ia.push_back(e.i), ja.push_back(e.j), ar.push_back(e.val);
    lpx_load_matrix(lp, static_cast<int>(mip.a.size()), ia.data(), ja.data(), ar.data());
    double z = kInfeasible;
    // Every outcome other than a proven optimum leaves z at kInfeasible, so the caller passes over
    // this point.
    if (lpx_simplex(lp) == LPX_E_OK && lpx_get_status(lp) == LPX_OPT) z = lpx_get_obj_val(lp);
    lpx_delete_prob(lp);
    return z;
}

// Optimum by enumerating every integer point within the bounds of the
// integer columns (which must be bounded); kInfeasible if there is none.
double brute_force(const Mip &mip) {
    int n = static_cast<int>(mip.cols.size());
    bool mixed = false;
    for (int j = 0; j < n; j++) mixed = mixed || !mip.is_int[j];
    std::vector<double> x(n, 0.0);
    // Integer columns start at their lower bound and move in steps of 1, so that bound must itself
    // be integral. Continuous entries stay 0, as best_completion does not read them.
    for (int j = 0; j < n; j++) x[j] = mip.is_int[j] ? mip.cols[j].lb : 0.0;
    double best = kInfeasible;
    // kInfeasible is positive infinity and would win every comparison when maximising, so it is
    // turned away first. The first real value is accepted whatever it is.
    auto better = [&](double z) {
        if (z == kInfeasible) return false;
        return best == kInfeasible || (mip.dir == IOS_MIN ? z < best : z > best);
    };
    for (;;) {
        double z = kInfeasible;
        // With continuous columns each integer point costs one LP; otherwise the point is complete
        // and a direct check is enough.
        if (mixed)
            z = best_completion(mip, x);
        else if (feasible(mip, x))
            z = mip.objective(x);
        if (better(z)) best = z;
        int j = 0;
        // Counts like an odometer: columns at their upper bound go back to the lower one and carry
        // into the next integer column. Two binary columns give (0,0), (1,0), (0,1), (1,1).
        while (j < n && (!mip.is_int[j] || x[j] >= mip.cols[j].ub)) {
            if (mip.is_int[j]) x[j] = mip.cols[j].lb;
            j++;
        }
        // The carry ran past the last column, so every point has been visited.
        if (j == n) break;
        x[j] += 1.0;
    }
    return best;
}

// The generator is seeded, but the standard leaves the distribution's algorithm open, so the
// numbers may differ between libraries. That does no harm, because the optimum is computed for
// whatever problem results.
Mip knapsack(unsigned seed, int items) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> pick(3, 30);
    Mip mip;
    mip.dir = IOS_MAX;
    mip.int_obj = true;
    std::vector<std::pair<int, double>> row;
    double total = 0.0;
    for (int j = 1; j <= items; j++) {
        double w = pick(gen);
        mip.add_col({IET_DB, 0.0, 1.0}, pick(gen), true);
        row.emplace_back(j, w);
        total += w;
    }
    // Half the total weight, moved to a half: totals of 200 and 201 both give 100.5. The weights
    // are whole numbers, so no selection meets the limit exactly and tolerances cannot decide.
    mip.add_row({IET_UP, 0.0, std::floor(total / 2.0) + 0.5}, row);
    return mip;
}

Mip set_cover(unsigned seed, int elements, int sets) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> cost(1, 9), coin(0, 2);
    Mip mip;
    mip.int_obj = true;
    for (int j = 1; j <= sets; j++) mip.add_col({IET_DB, 0.0, 1.0}, cost(gen), true);
    for (int e = 1; e <= elements; e++) {
        std::vector<std::pair<int, double>> row;
        // Each set covers a given element with probability 1/3.
        for (int j = 1; j <= sets; j++)
            if (coin(gen) == 0) row.emplace_back(j, 1.0);
        // An empty row would demand 0 >= 1 and make the problem infeasible. The replacement index
        // stays within 1..sets: element 8 with 12 sets gets set 9.
        if (row.empty()) row.emplace_back(1 + e % sets, 1.0);
        mip.add_row({IET_LO, 1.0, 0.0}, row);
    }
    return mip;
}

// General integers with fractional right-hand sides.
Mip general_integer() {
    // The bounds allow 7 * 9 * 6 * 4 = 1512 integer points, few enough to enumerate. The fourth
    // column starts below zero.
    Mip mip;
    mip.dir = IOS_MAX;
    mip.add_col({IET_DB, 0.0, 6.0}, 3.0, true);
    mip.add_col({IET_DB, 0.0, 8.0}, 2.0, true);
    mip.add_col({IET_DB, 0.0, 5.0}, 4.0, true);
    mip.add_col({IET_DB, -2.0, 1.0}, -1.0, true);
    mip.add_row({IET_UP, 0.0, 7.5}, {{1, 1.0}, {2, 1.0}, {3, 2.0}});
    mip.add_row({IET_UP, 0.0, 9.3}, {{1, 2.0}, {2, 1.0}, {3, 1.0}, {4, -1.0}});
    mip.add_row({IET_DB, -2.5, 3.7}, {{1, 1.0}, {2, -1.0}, {4, 0.5}});
    mip.add_row({IET_LO, -3.5, 0.0}, {{2, 1.0}, {3, -1.0}, {4, 1.0}});
    return mip;
}

// Integer and continuous columns together.
Mip mixed() {
    // The integer columns span 11 * 14 = 154 points, each solved as an LP. The fourth column has
    // no upper bound of its own, but the equality row holds it to at most 3.25.
    Mip mip;
    mip.c0 = 1.5;
    mip.add_col({IET_DB, 0.0, 10.0}, 2.0, true);
    mip.add_col({IET_DB, -3.0, 10.0}, 3.0, true);
    mip.add_col({IET_DB, 0.0, 2.2}, 1.0, false);
    mip.add_col({IET_LO, 0.0, 0.0}, 0.5, false);
    mip.add_row({IET_LO, 4.5, 0.0}, {{1, 1.0}, {2, 1.0}, {3, 1.0}});
    mip.add_row({IET_UP, 0.0, 1.7}, {{1, 1.0}, {2, -1.0}});
    mip.add_row({IET_DB, 2.3, 9.1}, {{1, 2.0}, {2, 1.0}, {4, -1.0}});
    mip.add_row({IET_FX, 3.25, 3.25}, {{1, 1.0}, {3, 1.0}, {4, 1.0}});
    return mip;
}

// 2x + 4y + 6z = 7 has no integer solution, while its relaxation has.
Mip parity() {
    // The left side is even for all integers and 7 is odd, while x = 3.5 with y = z = 0 satisfies
    // the relaxation. The search therefore has to exhaust its tree to find nothing.
    Mip mip;
    for (double c : {1.0, 2.0, 3.0}) mip.add_col({IET_DB, 0.0, 5.0}, c, true);
    mip.add_row({IET_FX, 7.0, 7.0}, {{1, 2.0}, {2, 4.0}, {3, 6.0}});
    return mip;
}

struct Rule {
    Branch branch;
    Select select;
    const char *name;
};

const Rule kRules[] = {{Branch::kFirst, Select::kFifo, "first_fifo"},
                       {Branch::kLast, Select::kLifo, "last_lifo"},
                       {Branch::kDrtom, Select::kLifo, "drtom_lifo"},
                       {Branch::kDrtom, Select::kBest, "drtom_best"}};

// Solves the MIP and checks the result against the optimum (kInfeasible:
// no integer feasible solution).
void expect_optimum(const Mip &mip, double optimum, const Rule &rule, bool cuts = false) {
    SCOPED_TRACE(rule.name);
    Search search;
    search.mip = &mip;
    search.branch = rule.branch;
    search.select = rule.select;
    if (cuts) {
        // Builds the root here so that cut generation can be switched on along with it, then marks
        // the event as handled. Cover cuts are added each time the driver asks for cuts.
        search.action = [](IOS *ios, Search &s) {
            if (ios->event == IOS_V_INIT) {
                build_root(ios, *s.mip);
                ios->gen_cuts = 1;
                s.handled = true;
            }
            if (ios->event == IOS_V_GENCUT) add_cover_cuts(ios);
        };
    }
    ovx_test::MemSnapshot snap;
    ASSERT_EQ(run(search), 0);
    EXPECT_TRUE(snap.unchanged()) << "memory left allocated";
    if (optimum == kInfeasible) {
        EXPECT_FALSE(search.found);
        return;
    }
    ASSERT_TRUE(search.found);
    EXPECT_NEAR(search.best, optimum, 1e-6 * (1.0 + std::fabs(optimum)));
    EXPECT_TRUE(feasible(mip, search.x)) << "the last incumbent is the optimal one";
    // Recomputes the objective from the solution vector, so a value that does not belong to the
    // stored point is caught.
    EXPECT_NEAR(mip.objective(search.x), search.best, 1e-6 * (1.0 + std::fabs(optimum)));
}

struct Case {
    const char *name;
    Mip mip;
};

class Acceptance : public ::testing::TestWithParam<int> {};

// Built on first use and then shared, so the tests and the name generator see the same problems.
const std::vector<Case> &cases() {
    static const std::vector<Case> all = {{"knapsack_a", knapsack(1, 12)},
                                          {"knapsack_b", knapsack(7, 14)},
                                          {"set_cover_a", set_cover(3, 8, 12)},
                                          {"set_cover_b", set_cover(11, 10, 14)},
                                          {"general_integer", general_integer()},
                                          {"mixed", mixed()},
                                          {"parity", parity()}};
    return all;
}

TEST_P(Acceptance, ReachesTheBruteForceOptimum) {
    const Case &c = cases()[GetParam()];
    // Enumerated once per problem, then reused for all the rules.
    double optimum = brute_force(c.mip);
    if (std::string(c.name) == "parity") {
        EXPECT_EQ(optimum, kInfeasible);
    }
    for (const Rule &rule : kRules) expect_optimum(c.mip, optimum, rule);
}

// The range excludes its end, so 7 must equal the number of entries in cases(). An entry added
// there without raising it would not be run.
INSTANTIATE_TEST_SUITE_P(Mips, Acceptance, ::testing::Range(0, 7),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(cases()[info.param].name);
                         });

// The MIP test problems with their known optima.
struct FileCase {
    std::string name;
    double optimum; // kInfeasible: none
};

std::string mip_dir() {
    return std::string(OVIX_MIP_DIR);
}

// Skips empty lines and those starting with '#'. The four size fields are read only to reach the
// optimum in the sixth. If the file cannot be opened the list is empty, which the test notices by
// the missing name.
std::vector<FileCase> file_cases() {
    std::vector<FileCase> list;
    std::ifstream in(mip_dir() + "/optimal.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, rows, cols, nz, ints, opt;
        fields >> name >> rows >> cols >> nz >> ints >> opt;
        list.push_back({name, opt == "infeasible" ? kInfeasible : std::stod(opt)});
    }
    return list;
}

class MipFile : public ::testing::TestWithParam<std::string> {};

TEST_P(MipFile, ReachesTheKnownOptimum) {
    // Starts with an empty name, so a problem absent from the table fails the check below.
    FileCase fc{};
    for (const FileCase &c : file_cases())
        if (c.name == GetParam()) fc = c;
    ASSERT_EQ(fc.name, GetParam()) << "listed in optimal.tsv";
    Mip mip;
    {
        Capture quiet;
        LPX *lp = lpx_read_mps((mip_dir() + "/" + fc.name + ".mps").c_str());
        ASSERT_NE(lp, nullptr);
        // The problem is copied out before the LPX is deleted; the search later works on the copy
        // alone.
        mip = mip_of(lp);
        lpx_delete_prob(lp);
    }
    // Derived from the data, as the file does not state whether the objective takes only integral
    // values.
    mip.int_obj = integral_objective(mip);
    // Cover cuts at every node keep the search of the binary problems short.
    expect_optimum(mip, fc.optimum, {Branch::kDrtom, Select::kBest, "drtom_best"}, true);
}

INSTANTIATE_TEST_SUITE_P(Data, MipFile,
                         ::testing::Values("egout", "flugpl", "lseu", "small_mip", "parity"),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             return info.param;
                         });

} // namespace
