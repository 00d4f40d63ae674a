// Sparse LU factorization.

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/luf.h"
#include "simplex/sparse_fixture.h"

namespace {

using ovx_test::DenseLu;
using ovx_test::Kind;
using ovx_test::SparseMatrix;

// A matrix given as a list of (row, column, value) triples.
SparseMatrix from_triples(int n, const std::vector<std::vector<double>> &triples) {
    // The triples are passed on unchecked. The tests of bad column data rely on this to bring
    // duplicates, zeros and row numbers out of range as far as luf_decomp.
    SparseMatrix a(n);
    for (const auto &t : triples)
        a.cols[static_cast<size_t>(t[1])].push_back({static_cast<int>(t[0]), t[2]});
    return a;
}

// The code of luf_decomp is returned as it is: 0 for success, 1 for a singular matrix and 2 for
// excessive growth. Without a work area of its own the caller passes null.
int decomp(LUF *luf, SparseMatrix &a, LUF_WA *wa = nullptr) {
    return luf_decomp(luf, &a, SparseMatrix::column, wa);
}

// F*V formed densely, to be compared with A.
std::vector<double> dense_product(const LUF *luf) {
    const int n = luf->n;
    std::vector<double> f(static_cast<size_t>(n * n), 0.0), v(static_cast<size_t>(n * n), 0.0);
    // These helpers map 1-based row and column numbers to a flat array stored by rows.
    auto F = [&](int i, int j) -> double & { return f[static_cast<size_t>((i - 1) * n + j - 1)]; };
    auto V = [&](int i, int j) -> double & { return v[static_cast<size_t>((i - 1) * n + j - 1)]; };
    for (int j = 1; j <= n; j++) {
        // The unit diagonal of F is implied and not stored, so it has to be filled in by hand.
        F(j, j) = 1.0;
        for (int p = luf->fc_ptr[j]; p < luf->fc_ptr[j] + luf->fc_len[j]; p++)
            F(luf->sv_ndx[p], j) = luf->sv_val[p];
    }
    for (int i = 1; i <= n; i++)
        for (int p = luf->vr_ptr[i]; p < luf->vr_ptr[i] + luf->vr_len[i]; p++)
            V(i, luf->sv_ndx[p]) = luf->sv_val[p];
    // Pivots are stored by row number, not by step. Step k has its pivot in row pp_row[k] and
    // column qq_col[k], and the row lists leave it out.
    for (int k = 1; k <= n; k++) V(luf->pp_row[k], luf->qq_col[k]) = luf->vr_piv[luf->pp_row[k]];
    std::vector<double> a(static_cast<size_t>(n * n), 0.0);
    for (int i = 1; i <= n; i++)
        for (int k = 1; k <= n; k++) {
            double fik = F(i, k);
            // Skipping zeros of F saves most of the inner loops for sparse factors. A full F still
            // costs n cubed, which is why the caller limits the order.
            if (fik == 0.0) continue;
            for (int j = 1; j <= n; j++)
                a[static_cast<size_t>((i - 1) * n + j - 1)] += fik * V(k, j);
        }
    return a;
}

TEST(LufCreate, UnitMatrixSolvesLeaveRightHandSidesUnchanged) {
    {
        ovx_test::MemSnapshot snap;
        LUF *luf = luf_create(3, 0);
        EXPECT_EQ(luf->n, 3);
        EXPECT_EQ(luf->valid, 1);
        // A size of 0 asks for the default, here 3 * 5 + 50 = 65.
        EXPECT_EQ(luf->sv_size, 3 * 5 + 50);
        EXPECT_EQ(luf->sv_beg, 1);
        // Free space runs from sv_beg up to but not including sv_end. The unit matrix has no
        // elements outside its pivots, so all 65 positions are free.
        EXPECT_EQ(luf->sv_end, luf->sv_size + 1);
        EXPECT_EQ(luf->sv_head, 1);
        // The list of stored vectors has 2n nodes: 1 to 3 are the rows and 4 to 6 the columns,
        // which makes 6 the last one.
        EXPECT_EQ(luf->sv_tail, 6);
        EXPECT_EQ(luf->nnz_a, 3);
        EXPECT_EQ(luf->rank, 3);
        EXPECT_EQ(luf->piv_tol, 0.1);
        EXPECT_EQ(luf->piv_lim, 4);
        EXPECT_EQ(luf->suhl, 1);
        EXPECT_EQ(luf->eps_tol, 1e-15);
        EXPECT_EQ(luf->max_gro, 1e12);
        ovx_test::check_structure(luf, luf->pp_col, true);
        // The solves are exact for the unit matrix, so the values are compared without a
        // tolerance. The pass with tr = 1 covers the transposed system.
        for (int tr = 0; tr <= 1; tr++) {
            double x[4] = {0.0, 1.5, -2.0, 0.0};
            luf_solve(luf, tr, x);
            EXPECT_EQ(x[1], 1.5);
            EXPECT_EQ(x[2], -2.0);
            EXPECT_EQ(x[3], 0.0);
        }
        luf_delete(luf);
        luf = luf_create(2, 7);
        // An explicit size is taken as given, even though 7 is far below the default of 60 for
        // this order.
        EXPECT_EQ(luf->sv_size, 7);
        luf_delete(luf);
        EXPECT_TRUE(snap.unchanged()) << "memory left allocated";
    }
}

// One matrix structure and order. Together they also form the test name, so a pair must not occur
// twice in the list.
struct RandomCase {
    Kind kind;
    int n;
};

std::string case_name(const testing::TestParamInfo<RandomCase> &info) {
    return std::string(ovx_test::kind_name(info.param.kind)) + "_" + std::to_string(info.param.n);
}

// The test library finds this function by argument lookup and prints the structure and order on
// failure instead of raw bytes.
void PrintTo(const RandomCase &c, std::ostream *os) {
    *os << ovx_test::kind_name(c.kind) << " " << c.n;
}

class LufRandom : public testing::TestWithParam<RandomCase> {};

// Each matrix is factorized under several settings of the pivot search; the
// factors must reproduce A, keep their structure and solve both systems to
// round-off, in agreement with dense elimination.
TEST_P(LufRandom, FactorsReproduceTheMatrixAndSolve) {
    const RandomCase c = GetParam();
    struct Setting {
        double piv_tol;
        int piv_lim, suhl;
    };
    // The second setting differs from the first in suhl alone. The third looks at a single
    // candidate with a tighter threshold, and the fourth demands pivots close to the largest
    // element but looks at up to ten.
    const Setting settings[] = {{0.1, 4, 1}, {0.1, 4, 0}, {0.5, 1, 1}, {0.9, 10, 1}};
    for (unsigned seed = 1; seed <= 2; seed++) {
        // The order takes part in the seed, so that different orders do not share a random
        // sequence.
        SparseMatrix a =
            ovx_test::make_matrix(c.kind, c.n, seed * 7919u + static_cast<unsigned>(c.n));
        DenseLu ref(a);
        // The tolerances below assume a solvable matrix, so a singular draw stops the test here
        // rather than showing up as a wrong factorization.
        ASSERT_FALSE(ref.singular());
        // This is the condition number in the infinity norm. It is computed once per matrix
        // because it does not depend on the pivot settings.
        const double cond = a.norm_inf() * ref.inverse_norm();
        for (const Setting &s : settings) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " piv_tol " << s.piv_tol
                                            << " piv_lim " << s.piv_lim << " suhl " << s.suhl);
            // The snapshot is taken inside the loop, so a leak is reported with the setting that
            // caused it.
            ovx_test::MemSnapshot snap;
            LUF *luf = luf_create(c.n, 0);
            luf->piv_tol = s.piv_tol;
            luf->piv_lim = s.piv_lim;
            luf->suhl = s.suhl;
            ASSERT_EQ(decomp(luf, a), 0);
            EXPECT_EQ(luf->valid, 1);
            EXPECT_EQ(luf->rank, c.n);
            EXPECT_EQ(luf->nnz_a, a.nnz());
            ovx_test::check_structure(luf, luf->pp_col, true);
            // The flag and work arrays are scratch space that later calls expect to find zeroed.
            for (int k = 1; k <= c.n; k++) EXPECT_EQ(luf->flag[k], 0);
            for (int k = 1; k <= c.n; k++) EXPECT_EQ(luf->work[k], 0.0);
            // Orders 200 and 400 are left to the residual checks, since the dense product needs n
            // squared storage and up to n cubed operations.
            if (c.n <= 150) {
                std::vector<double> fv = dense_product(luf), d = a.dense();
                double err = 0.0;
                for (size_t t = 0; t < d.size(); t++) err = std::max(err, std::fabs(fv[t] - d[t]));
                // The bound scales with the largest element met during elimination, because
                // round-off is proportional to the numbers that were subtracted.
                EXPECT_LE(err, 1e-13 * luf->big_v) << "F*V differs from A";
            }
            // Threshold pivoting bounds the backward error by the growth.
            const double growth = std::max(1.0, luf->big_v / luf->max_a);
            // For order 400 without growth the bound on the residual is 4e-13.
            const double tol = 1e-15 * c.n * growth;
            for (int tr = 0; tr <= 1; tr++) {
                std::vector<double> b =
                    ovx_test::random_vector(c.n, seed + 100u * static_cast<unsigned>(tr), 0.3);
                std::vector<double> x = b;
                luf_solve(luf, tr, x.data());
                EXPECT_LE(ovx_test::relative_residual(a, x, b, tr != 0), tol) << "tr " << tr;
                std::vector<double> x_ref = ref.solve(b, tr != 0);
                double diff = 0.0;
                for (int i = 1; i <= c.n; i++)
                    diff = std::max(
                        diff, std::fabs(x[static_cast<size_t>(i)] - x_ref[static_cast<size_t>(i)]));
                // A small residual permits an error in x that is larger by the condition number,
                // hence the factor cond. The added 1 keeps the bound from vanishing when the
                // reference solution is zero.
                EXPECT_LE(diff, 10.0 * tol * cond * (ovx_test::norm_inf(x_ref) + 1.0))
                    << "tr " << tr;
            }
            luf_delete(luf);
            EXPECT_TRUE(snap.unchanged());
        }
    }
}

// Five sparse structures at eight orders and the dense one at five give 45 cases. Dense matrices
// stop at order 90.
std::vector<RandomCase> random_cases() {
    std::vector<RandomCase> cases;
    for (Kind k :
         {Kind::random, Kind::triangular, Kind::singletons, Kind::dense_cols, Kind::cancellation})
        for (int n : {1, 2, 3, 7, 25, 80, 200, 400}) cases.push_back({k, n});
    for (int n : {1, 2, 5, 30, 90}) cases.push_back({Kind::dense, n});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Structures, LufRandom, testing::ValuesIn(random_cases()), case_name);

// Singular matrices return 1 with the number of completed steps, which is
// the numerical rank.
struct SingularCase {
    const char *name;
    int n;
    std::vector<std::vector<double>> triples;
    // The rank is also the number of elimination steps that luf_decomp completes before it finds
    // no further pivot.
    int rank;
};

void PrintTo(const SingularCase &c, std::ostream *os) {
    *os << c.name;
}

class LufSingular : public testing::TestWithParam<SingularCase> {};

TEST_P(LufSingular, ReturnsOneWithTheRank) {
    const SingularCase &c = GetParam();
    SparseMatrix a = from_triples(c.n, c.triples);
    // The expected rank is confirmed by dense elimination first, so a mistake in the table is told
    // apart from one in the factorization.
    EXPECT_EQ(ovx_test::dense_rank(a), c.rank);
    {
        ovx_test::MemSnapshot snap;
        LUF *luf = luf_create(c.n, 0);
        EXPECT_EQ(decomp(luf, a), 1);
        EXPECT_EQ(luf->valid, 0);
        EXPECT_EQ(luf->rank, c.rank);
        // The early exit has to clean up the scratch flags too, or the decomposition that follows
        // on the same record would start from a dirty state.
        for (int k = 1; k <= c.n; k++) EXPECT_EQ(luf->flag[k], 0);
        // The record is reusable: a non-singular matrix factorizes after it.
        SparseMatrix b = ovx_test::make_matrix(Kind::random, c.n, 5);
        EXPECT_EQ(decomp(luf, b), 0);
        EXPECT_EQ(luf->rank, c.n);
        luf_delete(luf);
        EXPECT_TRUE(snap.unchanged()) << "memory left allocated";
    }
}

// The first cases are singular by pattern alone, through an empty row or column. The last three
// have full patterns and become singular only when elimination cancels elements, so they depend on
// dropping round-off.
const SingularCase singular_cases[] = {
    {"zero_order_one", 1, {}, 0},
    {"empty_column", 3, {{1, 1, 2.0}, {2, 1, 1.0}, {2, 3, 4.0}, {3, 3, 1.0}}, 2},
    {"empty_row", 3, {{1, 1, 2.0}, {1, 2, 1.0}, {2, 2, 3.0}, {1, 3, 1.0}, {2, 3, 5.0}}, 2},
    {"two_empty_columns", 4, {{1, 1, 1.0}, {2, 1, 3.0}, {3, 3, 2.0}, {4, 3, 1.0}}, 2},
    {"duplicate_column", 3, {{1, 1, 0.3}, {2, 1, 0.7}, {3, 2, 1.1}, {1, 3, 0.3}, {2, 3, 0.7}}, 2},
    // Column 3 = 0.1 * column 1 + 0.3 * column 2: the last pivot cancels to
    // round-off and is dropped.
    {"combination",
     3,
     {{1, 1, 0.7},
      {2, 1, 0.2},
      {1, 2, 0.9},
      {3, 2, 0.6},
      {1, 3, 0.1 * 0.7 + 0.3 * 0.9},
      {2, 3, 0.1 * 0.2},
      {3, 3, 0.3 * 0.6}},
     2},
    {"rank_one_2x2", 2, {{1, 1, 0.1}, {2, 1, 0.1 * 0.7}, {1, 2, 0.3}, {2, 2, 0.3 * 0.7}}, 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, LufSingular, testing::ValuesIn(singular_cases),
                         [](const testing::TestParamInfo<SingularCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(LufDecomp, LargeSingularMatrixReportsItsRank) {
    // Two columns of a random matrix replaced by combinations of others.
    SparseMatrix a = ovx_test::make_matrix(Kind::random, 120, 3);
    // Column 7 becomes twice column 8 and column 50 becomes zero. Each costs one rank, so 120 - 2
    // = 118 remains.
    a.cols[7].clear();
    for (const auto &e : a.cols[8]) a.cols[7].push_back({e.row, 2.0 * e.val});
    a.cols[50].clear();
    LUF *luf = luf_create(120, 0);
    EXPECT_EQ(decomp(luf, a), 1);
    EXPECT_EQ(luf->rank, ovx_test::dense_rank(a));
    // The fixed number also shows that the untouched columns are independent. Comparing with the
    // dense rank alone would hide an unlucky draw.
    EXPECT_EQ(luf->rank, 118);
    luf_delete(luf);
}

TEST(LufDecomp, ExcessiveGrowthReturnsTwo) {
    // Eliminating either element of the first row or column produces 2 or
    // more in magnitude from elements of magnitude at most 1.
    SparseMatrix a = from_triples(2, {{1, 1, 1.0}, {2, 1, 1.0}, {1, 2, 1.0}, {2, 2, -1.0}});
    LUF *luf = luf_create(2, 0);
    // With a limit of 1 no growth is tolerated. The first step turns -1 into -1 - 1 * 1 = -2, so
    // the largest element is twice the original one.
    luf->max_gro = 1.0;
    EXPECT_EQ(decomp(luf, a), 2);
    EXPECT_EQ(luf->valid, 0);
    // The step that shows the growth does not count as completed, so the rank stays at 0.
    EXPECT_EQ(luf->rank, 0);
    EXPECT_EQ(luf->max_a, 1.0);
    EXPECT_EQ(luf->big_v, 2.0);
    // Growth equal to the limit passes: 2 against 2 * 1 is accepted.
    luf->max_gro = 2.0;
    EXPECT_EQ(decomp(luf, a), 0);
    luf_delete(luf);
}

TEST(LufPivoting, ColumnSingletonIsTakenWhateverItsSize) {
    // Column 2 holds only 1e-12 in row 2.
    SparseMatrix a = from_triples(2, {{1, 1, 1.0}, {2, 1, 1.0}, {2, 2, 1e-12}});
    LUF *luf = luf_create(2, 0);
    ASSERT_EQ(decomp(luf, a), 0);
    // A pivot alone in its column leaves nothing to eliminate, so its size cannot cause growth and
    // the threshold is not applied. That is why 1e-12 is taken although its row also holds 1.
    EXPECT_EQ(luf->pp_row[1], 2);
    EXPECT_EQ(luf->qq_col[1], 2);
    EXPECT_EQ(luf->vr_piv[2], 1e-12);
    luf_delete(luf);
}

TEST(LufPivoting, RowSingletonsComeAfterColumnSingletons) {
    // Column 1 and row 2 are singletons: the column goes first.
    SparseMatrix a = from_triples(2, {{1, 1, 1.0}, {1, 2, 1.0}, {2, 2, 1.0}});
    LUF *luf = luf_create(2, 0);
    ASSERT_EQ(decomp(luf, a), 0);
    EXPECT_EQ(luf->pp_row[1], 1);
    EXPECT_EQ(luf->qq_col[1], 1);
    // No column singleton, row 1 a singleton in column 2, however small.
    SparseMatrix b = from_triples(
        3, {{2, 1, 1.0}, {3, 1, 1.0}, {1, 2, 1e-9}, {2, 2, 1.0}, {2, 3, 2.0}, {3, 3, 1.0}});
    LUF *luf3 = luf_create(3, 0);
    ASSERT_EQ(decomp(luf3, b), 0);
    // The pivot of 1e-9 gives a huge multiplier for row 2, but row 1 has no other element to be
    // multiplied, so nothing in the rest of the matrix changes.
    EXPECT_EQ(luf3->pp_row[1], 1);
    EXPECT_EQ(luf3->qq_col[1], 2);
    EXPECT_EQ(luf3->vr_piv[1], 1e-9);
    luf_delete(luf3);
    luf_delete(luf);
}

TEST(LufPivoting, ThresholdRejectsSmallElementsOfLongerColumns) {
    // Every line has two elements.  Column 2 is looked at first (columns are
    // listed last-in first); its element in row 1 is below 0.1 of the row's
    // largest, so row 2 is chosen.
    SparseMatrix a = from_triples(2, {{1, 1, 1.0}, {2, 1, 1.0}, {1, 2, 0.05}, {2, 2, 1.0}});
    LUF *luf = luf_create(2, 0);
    ASSERT_EQ(decomp(luf, a), 0);
    // The element 0.05 is below 0.1 * 1 in row 1, while in row 2 the element 1 equals the largest
    // of its row.
    EXPECT_EQ(luf->pp_row[1], 2);
    EXPECT_EQ(luf->qq_col[1], 2);
    // With a looser threshold the first element of column 2 is eligible.
    luf->piv_tol = 0.01;
    // The record keeps its control settings between calls, so the second decomposition sees the
    // changed threshold: 0.05 is now above 0.01 * 1.
    ASSERT_EQ(decomp(luf, a), 0);
    EXPECT_EQ(luf->pp_row[1], 1);
    EXPECT_EQ(luf->qq_col[1], 2);
    luf_delete(luf);
}

TEST(LufPivoting, ShortestRowOfAColumnIsChosenAtOnce) {
    // Column 3 (three elements) and rows of length 2 and 3.  No singletons;
    // columns of length 2 are 1 and 2, examined as 2 then 1.  Column 2 has
    // rows 1 (length 3) and 3 (length 2): row 3 has the length 2 <= len and is
    // chosen at once.
    SparseMatrix a = from_triples(3, {{1, 1, 1.0},
                                      {2, 1, 1.0},
                                      {1, 2, 1.0},
                                      {3, 2, 1.0},
                                      {1, 3, 1.0},
                                      {2, 3, 1.0},
                                      {3, 3, 3.0}});
    // The chosen element is 1 against 3, the largest of row 3. The ratio of one third passes the
    // default threshold of 0.1, so the row length alone decides.
    LUF *luf = luf_create(3, 0);
    ASSERT_EQ(decomp(luf, a), 0);
    EXPECT_EQ(luf->pp_row[1], 3);
    EXPECT_EQ(luf->qq_col[1], 2);
    luf_delete(luf);
}

TEST(LufPivoting, MarkowitzCostDecidesAmongCandidates) {
    // Every element passes the threshold; no line is a singleton and no
    // length-2 candidate is chosen at once.  Examined in order: column 4
    // (cost 3), column 1 with row 3 (cost 2), row 5 (cost 3), row 4 with
    // column 3 (cost 2, a tie that keeps column 1); then, at length 3,
    // column 3 whose row 3 has three elements and is chosen at once.
    SparseMatrix a(5);
    // The outer index is the column, with slot 0 as padding, and the inner lists give the rows.
    // Rows 1 to 5 then have 4, 4, 3, 2 and 2 elements, from which the costs above follow.
    const std::vector<std::vector<int>> rows_of = {{},        {2, 3}, {1, 2, 4, 5},
                                                   {1, 3, 4}, {1, 2}, {1, 2, 3, 5}};
    for (int j = 1; j <= 5; j++)
        for (int i : rows_of[static_cast<size_t>(j)])
            a.cols[static_cast<size_t>(j)].push_back({i, i == j ? 2.0 : 1.0 + 0.1 * i});
    // The fields p and q are the row and column expected as the first pivot under the given limit
    // on candidates.
    struct Case {
        int piv_lim, p, q;
    };
    // The cost of an element is (row length - 1) * (column length - 1). Element (1,4) costs 3 * 1
    // = 3 and wins if the search stops after one candidate. Element (3,1) costs 2 * 1 = 2 and wins
    // among four. With nine allowed, the search gets as far as column 3.
    for (const Case &c : {Case{1, 1, 4}, Case{4, 3, 1}, Case{9, 3, 3}}) {
        LUF *luf = luf_create(5, 0);
        luf->piv_lim = c.piv_lim;
        ASSERT_EQ(decomp(luf, a), 0);
        // The limit is added to the message because the loop has no trace scope of its own.
        EXPECT_EQ(luf->pp_row[1], c.p) << "piv_lim " << c.piv_lim;
        EXPECT_EQ(luf->qq_col[1], c.q) << "piv_lim " << c.piv_lim;
        luf_delete(luf);
    }
}

TEST(LufPivoting, ExcludedColumnIsOfferedAgainAsASingleton) {
    // Column 5 has no eligible element and is excluded in the first search,
    // which pivots on (1,1).  That step leaves it a singleton in row 2,
    // which must be the next pivot; row 2 itself has two elements.
    SparseMatrix a = from_triples(5, {{1, 1, 1.0},
                                      {2, 1, 0.5},
                                      {2, 2, 1.0},
                                      {3, 2, 4.0},
                                      {4, 2, 1.0},
                                      {5, 2, 1.0},
                                      {3, 3, 1.0},
                                      {4, 3, 4.0},
                                      {5, 3, 1.0},
                                      {3, 4, 1.0},
                                      {4, 4, 1.0},
                                      {5, 4, 4.0},
                                      {1, 5, 0.01},
                                      {2, 5, 0.01}});
    LUF *luf = luf_create(5, 0);
    ASSERT_EQ(decomp(luf, a), 0);
    EXPECT_EQ(luf->pp_row[1], 1);
    EXPECT_EQ(luf->qq_col[1], 1);
    // Excluding a column from the search must not outlast a change to it. If column 5 stayed
    // hidden after the first step, its singleton would be missed here.
    EXPECT_EQ(luf->pp_row[2], 2);
    EXPECT_EQ(luf->qq_col[2], 5);
    // The first step uses the multiplier 0.5, so the element becomes 0.01 - 0.5 * 0.01 = 0.005.
    // The comparison allows a few units in the last place for the subtraction.
    EXPECT_DOUBLE_EQ(luf->vr_piv[2], 0.005);
    luf_delete(luf);
}

TEST(LufDecomp, CancellationBelowEpsTolIsDropped) {
    // The first pivot is (1,3); it turns the element (2,2) into
    // 0.07 - 0.7*0.1, which is round-off and must not remain in V.
    ASSERT_NE(0.07 - 0.7 * 0.1, 0.0);
    // Together with the check before it, this proves that the platform's arithmetic gives a
    // remainder that is neither zero nor above eps_tol. Without that the test would exercise
    // nothing.
    ASSERT_LT(std::fabs(0.07 - 0.7 * 0.1), 1e-15);
    SparseMatrix a = from_triples(3, {{2, 1, 1.0},
                                      {3, 1, 1.0},
                                      {1, 2, 0.1},
                                      {2, 2, 0.07},
                                      {3, 2, 1.0},
                                      {1, 3, 1.0},
                                      {2, 3, 0.7}});
    LUF *luf = luf_create(3, 0);
    ASSERT_EQ(decomp(luf, a), 0);
    EXPECT_EQ(luf->pp_row[1], 1);
    EXPECT_EQ(luf->qq_col[1], 3);
    // Pivots are not counted. Once (2,2) is dropped, column 2 has only row 3 left in the active
    // part, so (3,2) is the next pivot. That leaves (1,2) and (3,1) as the two remaining elements
    // of V.
    EXPECT_EQ(luf->nnz_v, 2);
    ovx_test::check_structure(luf, luf->pp_col, true);
    std::vector<double> b = ovx_test::random_vector(3, 1), x = b;
    luf_solve(luf, 0, x.data());
    EXPECT_LE(ovx_test::relative_residual(a, x, b, false), 1e-15);
    // The scan covers the stored elements outside the pivots and would find a remainder that had
    // been kept.
    for (int i = 1; i <= 3; i++)
        for (int p = luf->vr_ptr[i]; p < luf->vr_ptr[i] + luf->vr_len[i]; p++)
            EXPECT_GE(std::fabs(luf->sv_val[p]), 1e-15);
    luf_delete(luf);
}

TEST(LufDecomp, TooSmallAreaIsDoubledUntilItFits) {
    // The starting sizes are far too small for a full matrix of order 40, down to a single
    // element, so the decomposition has to start over repeatedly.
    for (int start : {1, 10, 3 * 5 + 50}) {
        SparseMatrix a = ovx_test::make_matrix(Kind::dense, 40, 11);
        ovx_test::MemSnapshot snap;
        LUF *luf = luf_create(40, start);
        ASSERT_EQ(decomp(luf, a), 0);
        int ratio = luf->sv_size / start;
        EXPECT_EQ(luf->sv_size % start, 0);
        EXPECT_GE(ratio, 2);
        // A power of two has one bit set, so this is zero: 8 & 7 gives 0, while 6 & 5 gives 4.
        // Together with the zero remainder it shows that the size was reached by doubling alone.
        EXPECT_EQ(ratio & (ratio - 1), 0) << "sv_size " << luf->sv_size << " from " << start;
        ovx_test::check_structure(luf, luf->pp_col, true);
        // Solving afterwards shows that the restarts left no trace of the abandoned attempts in
        // the factors.
        std::vector<double> b = ovx_test::random_vector(40, 2), x = b;
        luf_solve(luf, 1, x.data());
        EXPECT_LE(ovx_test::relative_residual(a, x, b, true), 1e-14);
        luf_delete(luf);
        EXPECT_TRUE(snap.unchanged());
    }
}

// Rows and columns of V in a canonical form: each sorted by index, values
// kept exactly.
std::vector<std::vector<std::pair<int, double>>> rows_of_v(const LUF *luf) {
    std::vector<std::vector<std::pair<int, double>>> rows(static_cast<size_t>(luf->n) + 1);
    for (int i = 1; i <= luf->n; i++) {
        auto &r = rows[static_cast<size_t>(i)];
        for (int p = luf->vr_ptr[i]; p < luf->vr_ptr[i] + luf->vr_len[i]; p++)
            r.push_back({luf->sv_ndx[p], luf->sv_val[p]});
        // The position of an element inside a row depends on removals and moves, so it is not part
        // of the result. Column numbers within a row are distinct, which means the index alone
        // settles the order.
        std::sort(r.begin(), r.end());
    }
    return rows;
}

// Elements are found and removed through maps that every move of the area
// keeps up to date; the elimination must not depend on where the rows and
// columns happen to lie.  Long rows and columns see many removals, cancelled
// fill is dropped, and a small area makes the elements move and the
// decomposition start over.
TEST(LufDecomp, FactorsDoNotDependOnTheAreaTheyLieIn) {
    const int n = 300;
    SparseMatrix a = ovx_test::make_matrix(Kind::cancellation, n, 5);
    std::mt19937 gen(17);
    std::uniform_int_distribution<int> pick(1, n);
    std::uniform_real_distribution<double> small(0.01, 0.1);
    for (int t = 0; t < 6; t++) {
        // Six random rows and six random columns are filled to about half with values of at most
        // 0.1 / 300. These are the long lines that later see many removals.
        int row = pick(gen), col = pick(gen);
        for (int k = 1; k <= n; k++) {
            // The crossing element on the diagonal is left as the matrix generator made it.
            if (pick(gen) % 2 == 0 && k != row) a.set(row, k, small(gen) / n);
            if (pick(gen) % 2 == 0 && k != col) a.set(k, col, small(gen) / n);
        }
    }
    LUF *ref = luf_create(n, 40 * a.nnz());
    ASSERT_EQ(decomp(ref, a), 0);
    // The size must be unchanged, or the reference itself would have been restarted and could not
    // stand for an undisturbed run.
    ASSERT_EQ(ref->sv_size, 40 * a.nnz()) << "the reference never ran out of room";
    auto ref_rows = rows_of_v(ref);
    // The three areas are the default of 300 * 5 + 50 = 1550, one barely above the number of
    // elements, and one with moderate room.
    for (int start : {0, a.nnz() + 10, 3 * a.nnz()}) {
        SCOPED_TRACE(testing::Message() << "area " << start);
        ovx_test::MemSnapshot snap;
        LUF *luf = luf_create(n, start);
        ASSERT_EQ(decomp(luf, a), 0);
        ovx_test::check_structure(luf, luf->pp_col, true);
        for (int k = 1; k <= n; k++) {
            // The pivot order is compared first. If it differed, the values checked after it would
            // not be comparable.
            ASSERT_EQ(luf->pp_row[k], ref->pp_row[k]);
            ASSERT_EQ(luf->qq_col[k], ref->qq_col[k]);
            // Exact equality is meant: the same operations in the same order give the same bits,
            // wherever the elements lie.
            ASSERT_EQ(luf->vr_piv[luf->pp_row[k]], ref->vr_piv[ref->pp_row[k]]);
            ASSERT_EQ(luf->fc_len[k], ref->fc_len[k]);
        }
        EXPECT_EQ(luf->nnz_f, ref->nnz_f);
        EXPECT_EQ(luf->nnz_v, ref->nnz_v);
        EXPECT_EQ(luf->big_v, ref->big_v);
        // Comparing inside EXPECT_TRUE keeps a failure from printing all rows of both factors.
        EXPECT_TRUE(rows_of_v(luf) == ref_rows) << "V differs";
        for (int tr = 0; tr <= 1; tr++) {
            std::vector<double> b = ovx_test::random_vector(n, 3u + static_cast<unsigned>(tr));
            std::vector<double> x = b, y = b;
            luf_solve(luf, tr, x.data());
            luf_solve(ref, tr, y.data());
            // Equal factors are not enough for this. The solves must also add up the elements in
            // an order that does not depend on the layout.
            EXPECT_TRUE(x == y) << "tr " << tr;
            EXPECT_LE(ovx_test::relative_residual(a, x, b, tr != 0), 1e-13);
        }
        luf_delete(luf);
        EXPECT_TRUE(snap.unchanged());
    }
    luf_delete(ref);
}

TEST(LufDecomp, SchedulesTheAreaForTheNextDecomposition) {
    // A triangular matrix needs no fill: twice its elements suffice now,
    // while the estimate asks for more.
    SparseMatrix a = ovx_test::make_matrix(Kind::triangular, 100, 4);
    // Room for twice the elements is what the matrix itself takes, since each one is stored by row
    // and by column. The extra ten positions give a little slack.
    const int size = 2 * a.nnz() + 10;
    LUF *luf = luf_create(100, size);
    ASSERT_EQ(decomp(luf, a), 0);
    // The area must not have grown during the decomposition, or the scheduling below would start
    // from another size.
    ASSERT_EQ(luf->sv_size, size);
    // The estimate is computed in a wider type, so that the products cannot overflow an int.
    long long need = 3LL * (100 + luf->nnz_v) + 2LL * luf->nnz_f;
    // The present size has to fall short of the estimate, or no larger area would be scheduled.
    ASSERT_LT(size, need);
    EXPECT_GE(luf->new_sva, need);
    // Half the scheduled size would not meet the estimate, so doubling stops at the first size
    // that does.
    EXPECT_LT(luf->new_sva / 2, need);
    int ratio = luf->new_sva / size;
    EXPECT_EQ(luf->new_sva % size, 0);
    EXPECT_EQ(ratio & (ratio - 1), 0);
    int next = luf->new_sva;
    ASSERT_EQ(decomp(luf, a), 0);
    // The scheduled size takes effect at the start of the next decomposition, not when it is
    // booked. The request then returns to 0.
    EXPECT_EQ(luf->sv_size, next);
    EXPECT_EQ(luf->new_sva, 0) << "the area now suffices";
    luf_delete(luf);
}

TEST(LufDecomp, CallerWorkAreaGivesTheSameFactors) {
    SparseMatrix a = ovx_test::make_matrix(Kind::cancellation, 150, 9);
    {
        ovx_test::MemSnapshot snap;
        LUF *own = luf_create(150, 0), *lent = luf_create(150, 0);
        // The work area is tied to an order, not to one record, and has to match the order of the
        // matrix it is used for.
        LUF_WA *wa = luf_alloc_wa(lent);
        EXPECT_EQ(wa->n, 150);
        ASSERT_EQ(decomp(own, a), 0);
        // The second round runs on a work area full of leftovers from the first, so it shows that
        // nothing is carried over.
        for (int round = 0; round < 2; round++) {
            ASSERT_EQ(decomp(lent, a, wa), 0);
            for (int k = 1; k <= 150; k++) {
                EXPECT_EQ(lent->pp_row[k], own->pp_row[k]);
                EXPECT_EQ(lent->qq_col[k], own->qq_col[k]);
            }
            EXPECT_EQ(lent->nnz_f, own->nnz_f);
            EXPECT_EQ(lent->nnz_v, own->nnz_v);
        }
        // The caller keeps ownership of the work area. Deleting the records does not release it,
        // and the memory snapshot would show it if it were forgotten.
        luf_free_wa(wa);
        luf_delete(own);
        luf_delete(lent);
        EXPECT_TRUE(snap.unchanged()) << "memory left allocated";
    }
}

// The SVA routines on a factorized matrix whose rows and columns lie in the
// left part one after another.
class LufSva : public testing::Test {
  protected:
    void SetUp() override {
        a_ = ovx_test::make_matrix(Kind::random, 30, 2);
        // The 2000 positions leave free space behind the factors, which the enlarging tests below
        // need.
        luf_ = luf_create(30, 2000);
        ASSERT_EQ(decomp(luf_, a_), 0);
    }
    void TearDown() override { luf_delete(luf_); }

    // A move that lost or misplaced an element would give a wrong solution, so the residual is
    // taken against the original matrix and not against the factors.
    void expect_same_solution() {
        std::vector<double> b = ovx_test::random_vector(30, 8), x = b;
        luf_solve(luf_, 0, x.data());
        EXPECT_LE(ovx_test::relative_residual(a_, x, b, false), 1e-14);
    }

    SparseMatrix a_;
    LUF *luf_ = nullptr;
};

TEST_F(LufSva, EnlargingMovesToTheTailAndGivesRoomToThePredecessor) {
    const int n = 30;
    // The head has no predecessor that could take over its space, so the node after it is used.
    int i = luf_->sv_next[luf_->sv_head]; // some node with a predecessor
    ASSERT_NE(i, 0);
    int pred = luf_->sv_prev[i];
    // Rows and columns share one numbering: nodes 1 to 30 are rows and 31 to 60 are columns 1 to
    // 30.
    auto cap_of = [&](int node) { return node <= n ? luf_->vr_cap[node] : luf_->vc_cap[node - n]; };
    // These values are read before the call, which changes all of them.
    int old_cap = cap_of(i), pred_cap = cap_of(pred), beg = luf_->sv_beg;
    int rc =
        i <= n ? luf_enlarge_row(luf_, i, old_cap + 5) : luf_enlarge_col(luf_, i - n, old_cap + 5);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(cap_of(i), old_cap + 5);
    // The vacated space goes to the neighbour on the left, so the left part stays free of gaps.
    // With capacities 4 and 6, asking for 11 gives the neighbour 10 and moves sv_beg on by 11.
    EXPECT_EQ(cap_of(pred), pred_cap + old_cap);
    EXPECT_EQ(luf_->sv_tail, i);
    EXPECT_EQ(luf_->sv_beg, beg + old_cap + 5);
    // The new copy starts where the free space used to begin.
    EXPECT_EQ(i <= n ? luf_->vr_ptr[i] : luf_->vc_ptr[i - n], beg);
    ovx_test::check_structure(luf_, luf_->pp_col, true);
    expect_same_solution();
    // Defragmentation squeezes out the spare room.
    int used = 0;
    for (int k = 1; k <= n; k++) used += luf_->vr_len[k] + luf_->vc_len[k];
    // The routine returns the new start of the free space. Positions count from 1, so that is one
    // past the elements in use.
    EXPECT_EQ(luf_defrag_sva(luf_), used + 1);
    EXPECT_EQ(luf_->sv_beg, used + 1);
    for (int k = 1; k <= n; k++) {
        // After squeezing, no vector has spare capacity, so adding a single element to one
        // requires enlarging it first.
        EXPECT_EQ(luf_->vr_cap[k], luf_->vr_len[k]);
        EXPECT_EQ(luf_->vc_cap[k], luf_->vc_len[k]);
    }
    ovx_test::check_structure(luf_, luf_->pp_col, true);
    expect_same_solution();
}

TEST_F(LufSva, EnlargingFailsOnlyWhenDefragmentationCannotMakeRoom) {
    // Make spare room in row 1 so that only defragmentation can satisfy the
    // next request.
    ASSERT_EQ(luf_enlarge_row(luf_, 1, luf_->vr_cap[1] + 40), 0);
    int free_now = luf_->sv_end - luf_->sv_beg;
    int j = 5;
    // One position more than the free middle part is requested. It can be met only by reclaiming
    // the spare 40 positions that row 1 was given.
    int want = free_now + 1;
    // Enlarging requires a capacity above the present one, so this confirms that the request is
    // legal.
    ASSERT_LT(luf_->vc_cap[j], want);
    ASSERT_EQ(luf_enlarge_col(luf_, j, want), 0);
    EXPECT_EQ(luf_->vc_cap[j], want);
    ovx_test::check_structure(luf_, luf_->pp_col, true);
    expect_same_solution();
    // Defragmenting first makes the remaining room exact, so that nothing further can be
    // reclaimed.
    int left = luf_->sv_end - luf_defrag_sva(luf_);
    // The request exceeds all that is left. The routine returns 1 and must leave the factors
    // intact, which the two checks after it confirm.
    EXPECT_EQ(luf_enlarge_row(luf_, 2, left + luf_->vr_len[2] + 1), 1);
    ovx_test::check_structure(luf_, luf_->pp_col, true);
    expect_same_solution();
}

// Misuse and bad column data end the process with the exact message.
TEST(LufDeathTest, InvalidCreateParameters) {
    EXPECT_FAULT(luf_create(0, 0), "luf_create: n = 0; invalid parameter");
    EXPECT_FAULT(luf_create(3, -1), "luf_create: sv_size = -1; invalid parameter");
    // Sizes whose arrays cannot be indexed by int.
    EXPECT_FAULT(luf_create(INT_MAX, 0), "luf_create: n = 2147483647; invalid parameter");
    // The default area would be 5 * 429496729 + 50 elements. The product 2147483645 still fits an
    // int, but the sum does not.
    EXPECT_FAULT(luf_create(INT_MAX / 5, 0), "luf_create: n = 429496729; invalid parameter");
    // The end marker is the size plus 1, which would overflow for this size.
    EXPECT_FAULT(luf_create(3, INT_MAX), "luf_create: sv_size = 2147483647; invalid parameter");
}

TEST(LufDeathTest, InvalidControlParameters) {
    struct Case {
        // Lambdas without captures convert to a plain function pointer, so each case can carry its
        // own change to the record.
        void (*set)(LUF *);
        const char *msg;
    };
    // Both ends of the open range of piv_tol are refused. NaN compares false with everything, so
    // it is caught only where a value has to prove that it lies in the range.
    const Case cases[] = {
        {[](LUF *l) { l->piv_tol = 0.0; }, "luf_decomp: piv_tol = 0; invalid parameter"},
        {[](LUF *l) { l->piv_tol = 1.0; }, "luf_decomp: piv_tol = 1; invalid parameter"},
        {[](LUF *l) { l->piv_lim = 0; }, "luf_decomp: piv_lim = 0; invalid parameter"},
        {[](LUF *l) { l->suhl = 2; }, "luf_decomp: suhl = 2; invalid parameter"},
        {[](LUF *l) { l->eps_tol = -1e-3; }, "luf_decomp: eps_tol = -0.001; invalid_parameter"},
        {[](LUF *l) { l->eps_tol = 1.5; }, "luf_decomp: eps_tol = 1.5; invalid_parameter"},
        {[](LUF *l) { l->max_gro = 0.5; }, "luf_decomp: max_gro = 0.5; invalid parameter"},
        {[](LUF *l) { l->piv_tol = NAN; }, "luf_decomp: piv_tol = nan; invalid parameter"},
    };
    SparseMatrix a = ovx_test::make_matrix(Kind::random, 3, 1);
    for (const Case &c : cases) {
        // Each case gets a new record, so a bad setting cannot carry over to the next one.
        LUF *luf = luf_create(3, 0);
        c.set(luf);
        EXPECT_FAULT(decomp(luf, a), c.msg);
        luf_delete(luf);
    }
}

TEST(LufDeathTest, BadColumnData) {
    struct Case {
        std::vector<std::vector<double>> triples;
        const char *msg;
    };
    // The elements are tried as out of range below and above, as a repeated row in one column, and
    // as an explicit zero. In the third case column 3 lists rows 3, 1 and 3.
    const Case cases[] = {
        {{{1, 1, 1.0}, {2, 2, 1.0}, {0, 2, 1.0}}, "luf_decomp: i = 0; j = 2; invalid row index"},
        {{{1, 1, 1.0}, {4, 1, 1.0}}, "luf_decomp: i = 4; j = 1; invalid row index"},
        {{{1, 1, 1.0}, {3, 3, 1.0}, {1, 3, 2.0}, {3, 3, 1.0}},
         "luf_decomp: i = 3; j = 3; duplicate element not allowed"},
        {{{1, 1, 1.0}, {2, 2, 0.0}}, "luf_decomp: i = 2; j = 2; zero element not allowed"},
    };
    for (const Case &c : cases) {
        SparseMatrix a = from_triples(3, c.triples);
        LUF *luf = luf_create(3, 0);
        EXPECT_FAULT(decomp(luf, a), c.msg);
        luf_delete(luf);
    }
    // A callback that reports more elements than rows, or a negative count.
    auto too_long = [](void *, int j, int rn[], double aa[]) {
        // Three elements are written even when the count returned for column 2 is 4, so the
        // callback itself stays within its arrays. Column 1 is valid, and the fault therefore
        // names column 2.
        for (int t = 1; t <= 3; t++) rn[t] = t, aa[t] = 1.0;
        return j == 2 ? 4 : 3;
    };
    auto negative = [](void *, int, int[], double[]) { return -1; };
    LUF *luf = luf_create(3, 0);
    // The callbacks ignore their info argument, so null can be passed for it.
    EXPECT_FAULT(luf_decomp(luf, nullptr, too_long, nullptr),
                 "luf_decomp: j = 2; len = 4; invalid column length");
    EXPECT_FAULT(luf_decomp(luf, nullptr, negative, nullptr),
                 "luf_decomp: j = 1; len = -1; invalid column length");
    LUF *other = luf_create(4, 0);
    // The work area is made for order 4 and then offered to a matrix of order 3, so the mismatch
    // has to be found before it is used.
    LUF_WA *wa = luf_alloc_wa(other);
    SparseMatrix a = ovx_test::make_matrix(Kind::random, 3, 1);
    EXPECT_FAULT(decomp(luf, a, wa), "luf_decomp: wa->n = 4; n = 3; work area of another order");
    luf_free_wa(wa);
    luf_delete(other);
    luf_delete(luf);
}

TEST(LufDeathTest, SolvingWithAnInvalidFactorization) {
    SparseMatrix a = from_triples(2, {{1, 1, 1.0}});
    LUF *luf = luf_create(2, 0);
    // Column 2 is empty, so the decomposition returns 1 and leaves the record invalid.
    ASSERT_EQ(decomp(luf, a), 1);
    double x[3] = {0.0, 1.0, 1.0};
    EXPECT_FAULT(luf_f_solve(luf, 0, x), "luf_f_solve: LU-factorization is not valid");
    EXPECT_FAULT(luf_v_solve(luf, 1, x), "luf_v_solve: LU-factorization is not valid");
    // The combined solve reports under its own name, so it makes its own check before it calls the
    // two partial solves.
    EXPECT_FAULT(luf_solve(luf, 0, x), "luf_solve: LU-factorization is not valid");
    luf_delete(luf);
}

TEST(LufDeathTest, EnlargingBeyondTheCapacityIsAnInternalError) {
    LUF *luf = luf_create(2, 0);
    // These messages hold a source line number that moves with edits, so they are matched by a
    // pattern. Row 3 does not exist in order 2.
    EXPECT_FAULT_RE(luf_enlarge_row(luf, 3, 5),
                    "Assertion failed: 1 <= i && i <= n; file src/simplex/luf.cpp; line [0-9]+");
    // A capacity of 0 can never exceed the present one, so the request breaks the rule that
    // enlarging must enlarge. The brackets are escaped because the text is a regular expression.
    EXPECT_FAULT_RE(luf_enlarge_col(luf, 1, 0),
                    "Assertion failed: vc_cap\\[j\\] < cap; file src/simplex/luf.cpp; line [0-9]+");
    luf_delete(luf);
}

} // namespace
