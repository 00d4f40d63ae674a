// Basis factorization and its updates.

#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/inv.h"
#include "simplex/sparse_fixture.h"

namespace {

using ovx_test::Entry;
using ovx_test::SparseMatrix;

// The matrix travels as the untyped info pointer, and the static column function hands out its
// columns on request. In these tests 0 means success and 1 a singular basis.
int decomp(INV *inv, SparseMatrix &b) {
    return inv_decomp(inv, &b, SparseMatrix::column);
}

// Dense 1-based vector of a sparse column.
std::vector<double> dense_col(int m, const std::vector<Entry> &col) {
    // The extra element leaves index 0 unused, so that row numbers index the vector directly.
    std::vector<double> x(static_cast<size_t>(m) + 1, 0.0);
    for (const Entry &e : col) x[static_cast<size_t>(e.row)] = e.val;
    return x;
}

// Saves the spike of the entering column and replaces column j.
int replace(INV *inv, SparseMatrix &b, int j, const std::vector<Entry> &col) {
    std::vector<double> x = dense_col(b.n, col);
    // The last argument 1 makes the solve keep the partly transformed column, which inv_update
    // then consumes. It must run while the factors still describe the old basis.
    inv_ftran(inv, x.data(), 1);
    int rc = inv_update(inv, j);
    // The explicit matrix takes the new column even when the update fails. A caller that wants to
    // recover with the old basis has to restore it, as the failure tests do.
    b.cols[static_cast<size_t>(j)] = col;
    return rc;
}

// Largest relative residual of B x = b and B^T x = b over a few right-hand
// sides solved with the current factorization.
double solve_error(INV *inv, const SparseMatrix &b, unsigned seed) {
    double worst = 0.0;
    for (int tr = 0; tr <= 1; tr++) {
        for (unsigned s = 0; s < 2; s++) {
            std::vector<double> rhs =
                ovx_test::random_vector(b.n, seed * 31u + s, s == 0 ? 0.0 : 0.7);
            // The solves work in place, so the right-hand side is kept apart for the residual.
            std::vector<double> x = rhs;
            if (tr)
                inv_btran(inv, x.data());
            else
                inv_ftran(inv, x.data(), 0);
            worst = std::max(worst, ovx_test::relative_residual(b, x, rhs, tr != 0));
        }
    }
    return worst;
}

// Bases whose column j always carries a dominant element in row sigma(j):
// every basis built from such columns is non-singular.
class BasisMaker {
  public:
    // The shuffle starts at index 1, so slot 0 stays out of the permutation. The permutation is
    // then fixed for the life of the object, which lets a replacement for column j keep its
    // dominant element in the same row.
    BasisMaker(int m, unsigned seed) : m_(m), gen_(seed), sigma_(static_cast<size_t>(m) + 1) {
        for (int k = 1; k <= m; k++) sigma_[static_cast<size_t>(k)] = k;
        std::shuffle(sigma_.begin() + 1, sigma_.end(), gen_);
    }

    std::vector<Entry> column(int j) {
        // An order-m matrix serves as scratch space, of which only column 1 is filled and
        // returned.
        SparseMatrix c(m_);
        int dom = sigma_[static_cast<size_t>(j)];
        c.set(dom, 1, sign() * uni(2.5, 5.0));
        if (m_ > 1 && pick(20) == 1) {
            // A dense column with small entries.
            for (int i = 1; i <= m_; i++)
                if (i != dom) c.set(i, 1, sign() * uni(0.01, 2.0 / m_));
        } else {
            // At most four small elements below 0.5 join a dominant one of at least 2.5. Their
            // magnitudes sum to less than 2, so the column stays dominated even if a row is drawn
            // twice. Order 1 gets none.
            int extra = std::min(4, m_ - 1);
            for (int t = 0; t < extra; t++) {
                int i = pick(m_);
                if (i != dom) c.set(i, 1, sign() * uni(0.05, 0.5));
            }
        }
        return c.cols[1];
    }

    // Columns and later replacements draw from one generator, so the order of the calls decides
    // the values and a run is repeatable for a given seed.
    SparseMatrix basis() {
        SparseMatrix b(m_);
        for (int j = 1; j <= m_; j++) b.cols[static_cast<size_t>(j)] = column(j);
        return b;
    }

    int pick(int hi) { return std::uniform_int_distribution<int>(1, hi)(gen_); }

  private:
    double uni(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(gen_);
    }
    double sign() { return pick(2) == 1 ? -1.0 : 1.0; }

    int m_;
    std::mt19937 gen_;
    std::vector<int> sigma_;
};

// Largest magnitude in V, pivots included, relative to the largest in B: the
// backward error of the solves is bounded by it.
double growth(const LUF *luf, const SparseMatrix &b) {
    double big = 0.0, max_b = 0.0;
    for (int i = 1; i <= luf->n; i++) {
        // Pivots are kept in vr_piv and not in the row lists, so they have to be looked at
        // separately.
        big = std::max(big, std::fabs(luf->vr_piv[i]));
        for (int p = luf->vr_ptr[i]; p < luf->vr_ptr[i] + luf->vr_len[i]; p++)
            big = std::max(big, std::fabs(luf->sv_val[p]));
    }
    for (int j = 1; j <= b.n; j++)
        for (const Entry &e : b.cols[static_cast<size_t>(j)])
            max_b = std::max(max_b, std::fabs(e.val));
    // The floor of 1 keeps a tolerance scaled by this factor from shrinking below its base value
    // when V is smaller than B.
    return std::max(1.0, big / max_b);
}

void check_factors(const INV *inv) {
    // The structure of F is checked against p0_col, the permutation of the last decomposition,
    // because updates change the current pp_col while F stays as it was.
    ovx_test::check_structure(inv->luf, inv->p0_col, true);
    int nnz_h = 0;
    for (int k = 1; k <= inv->hh_nfs; k++) {
        // The row factors of H lie at the right end of the sparse vector area, at or beyond
        // sv_end. One that started lower would overlap the free middle part.
        ASSERT_GE(inv->hh_ptr[k], inv->luf->sv_end);
        nnz_h += inv->hh_len[k];
    }
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_EQ(nnz_h, inv->nnz_h);
}

TEST(InvCreate, UnitMatrixSolvesLeaveRightHandSidesUnchanged) {
    ovx_test::MemSnapshot snap;
    INV *inv = inv_create(4, 50);
    EXPECT_EQ(inv->m, 4);
    EXPECT_EQ(inv->valid, 1);
    EXPECT_EQ(inv->luf->n, 4);
    // The area holds 4 * 5 + 50 = 70 elements, the same rule by which luf_create sizes the area of
    // an order-3 matrix to 65.
    EXPECT_EQ(inv->luf->sv_size, 4 * 5 + 50);
    EXPECT_EQ(inv->max_upd, 50);
    EXPECT_EQ(inv->hh_nfs, 0);
    // A length of -1 marks that no column is prepared. It differs from 0, which is a prepared
    // column whose spike is empty.
    EXPECT_EQ(inv->cc_len, -1);
    EXPECT_EQ(inv->upd_tol, 1e-6);
    EXPECT_EQ(inv->nnz_h, 0);
    double x[5] = {0.0, 1.0, 0.0, -3.5, 2.0};
    // A new record is already valid and stands for the unit matrix, so both solves return the
    // input exactly and equality needs no tolerance.
    inv_ftran(inv, x, 0);
    inv_btran(inv, x);
    EXPECT_EQ(x[1], 1.0);
    EXPECT_EQ(x[2], 0.0);
    EXPECT_EQ(x[3], -3.5);
    EXPECT_EQ(x[4], 2.0);
    inv_delete(inv);
    EXPECT_TRUE(snap.unchanged());
}

TEST(InvDecomp, WithoutUpdatesSolvesLikeTheLuFactorization) {
    BasisMaker maker(80, 3);
    SparseMatrix b = maker.basis();
    INV *inv = inv_create(80, 50);
    ASSERT_EQ(decomp(inv, b), 0);
    // Before the first update the saved permutation and the current one agree. They part only as
    // columns are replaced.
    for (int k = 1; k <= 80; k++) {
        EXPECT_EQ(inv->p0_row[k], inv->luf->pp_row[k]);
        EXPECT_EQ(inv->p0_col[k], inv->luf->pp_col[k]);
    }
    for (int tr = 0; tr <= 1; tr++) {
        std::vector<double> x = ovx_test::random_vector(80, 4u + static_cast<unsigned>(tr)), y = x;
        if (tr)
            inv_btran(inv, x.data());
        else
            inv_ftran(inv, x.data(), 0);
        luf_solve(inv->luf, tr, y.data());
        // With no updates H is empty, so the result must match the plain LU solve to the last bit,
        // not merely to round-off.
        EXPECT_EQ(x, y);
    }
    inv_delete(inv);
}

TEST(InvDecomp, SingularBasisLeavesTheRecordInvalid) {
    // Column 2 is left empty, which gives rank 2 in order 3.
    SparseMatrix b(3);
    b.cols[1] = {{1, 1.0}};
    b.cols[3] = {{3, 1.0}};
    INV *inv = inv_create(3, 50);
    EXPECT_EQ(decomp(inv, b), 1);
    EXPECT_EQ(inv->valid, 0);
    EXPECT_EQ(inv->luf->rank, 2);
    // The same record is used again with column 2 filled. The matrix is now upper triangular with
    // a unit diagonal, so the decomposition succeeds and restores validity.
    b.cols[2] = {{2, 1.0}, {1, 0.5}};
    EXPECT_EQ(decomp(inv, b), 0);
    EXPECT_EQ(inv->valid, 1);
    inv_delete(inv);
}

// Long sequences of column replacements, each checked against the basis
// formed explicitly; the factorization is rebuilt whenever an update fails.
class InvSequence : public testing::TestWithParam<int> {};

TEST_P(InvSequence, UpdatesAgreeWithTheExplicitBasis) {
    const int m = GetParam();
    ovx_test::MemSnapshot snap;
    BasisMaker maker(m, 100u + static_cast<unsigned>(m));
    SparseMatrix b = maker.basis();
    INV *inv = inv_create(m, 50);
    // The explicit basis b and the factors start out equal and are advanced together at each step,
    // which gives an independent matrix to measure residuals against.
    ASSERT_EQ(decomp(inv, b), 0);
    int codes[5] = {0, 0, 0, 0, 0};
    double worst = 0.0;
    for (int step = 1; step <= 300; step++) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        int j = maker.pick(m);
        std::vector<Entry> col = maker.column(j);
        // The transformed entering column solves B x = a for the old basis.
        std::vector<double> a = dense_col(m, col), x = a;
        inv_ftran(inv, x.data(), 1);
        // The residual is taken before b receives the new column, because the solve refers to the
        // old basis.
        ASSERT_LE(ovx_test::relative_residual(b, x, a, false), 1e-12);
        int rc = inv_update(inv, j);
        b.cols[static_cast<size_t>(j)] = col;
        // This check also guards the array index on the next line, since codes has five slots.
        ASSERT_TRUE(0 <= rc && rc <= 4);
        codes[rc]++;
        if (rc != 0) {
            EXPECT_EQ(inv->valid, 0);
            EXPECT_EQ(inv->luf->valid, 0);
            // b already holds the new column, so the rebuild continues the sequence from the
            // intended basis instead of dropping the step.
            ASSERT_EQ(decomp(inv, b), 0);
        } else {
            // A successful update uses up the saved column, so another update needs a fresh
            // inv_ftran first.
            EXPECT_EQ(inv->cc_len, -1);
        }
        check_factors(inv);
        // The flag array is shared working space and must be all zero between calls.
        for (int k = 1; k <= m; k++) ASSERT_EQ(inv->luf->flag[k], 0);
        double err = solve_error(inv, b, static_cast<unsigned>(step));
        // The bound grows with the order and with the element growth in V. For m = 200 and no
        // growth it is 2e-13.
        ASSERT_LE(err, 1e-15 * m * growth(inv->luf, b));
        worst = std::max(worst, err);
    }
    EXPECT_EQ(codes[1], 0) << "the bases are non-singular";
    // With a limit of 50 factors, 300 steps are expected to reach code 3 at least once. Small
    // orders are exempt, because an update without elimination adds no factor and the count can
    // stay low.
    if (m >= 10) {
        EXPECT_GE(codes[3], 1) << "no run of updates reached the limit";
    }
    RecordProperty("largest_residual", std::to_string(worst));
    inv_delete(inv);
    EXPECT_TRUE(snap.unchanged());
}

INSTANTIATE_TEST_SUITE_P(Orders, InvSequence, testing::Values(1, 2, 10, 60, 200),
                         [](const testing::TestParamInfo<int> &info) {
                             return "order_" + std::to_string(info.param);
                         });

// B*x = b and B'*x = b by the plain solves of the factors (F under the
// permutation of the last decomposition), which visit every step.
std::vector<double> plain_solve(INV *inv, std::vector<double> x, bool tr,
                                std::vector<double> *spike = nullptr) {
    LUF *luf = inv->luf;
    // luf_f_solve reads the permutation from the LUF record, but F belongs to the one saved at the
    // last decomposition. The pointers are exchanged for the call and exchanged back, or the
    // following V solve would run with the wrong order.
    auto f_solve = [&](int t) {
        std::swap(luf->pp_row, inv->p0_row);
        std::swap(luf->pp_col, inv->p0_col);
        luf_f_solve(luf, t, x.data());
        std::swap(luf->pp_row, inv->p0_row);
        std::swap(luf->pp_col, inv->p0_col);
    };
    // The basis is the product F * H * V, so a plain solve goes through F, H and V in turn. The
    // transposed solve takes them in reverse.
    if (!tr) {
        f_solve(0);
        inv_h_solve(inv, 0, x.data());
        // The spike is the column after F and H but before V, which is the form in which it enters
        // V.
        if (spike != nullptr) *spike = x;
        luf_v_solve(luf, 0, x.data());
    } else {
        luf_v_solve(luf, 1, x.data());
        inv_h_solve(inv, 1, x.data());
        f_solve(1);
    }
    return x;
}

// The solves take the sparse form for sparse right-hand sides with sparse
// solutions and the dense form otherwise; both must give what the plain
// solves give, to the last bit, and the same spike.  Right-hand sides from
// a unit vector to a full one go through fresh and updated factorizations.
TEST(InvSolves, SparseAndDenseFormsAgreeWithThePlainSolvesBitForBit) {
    const int m = 400;
    ovx_test::MemSnapshot snap;
    BasisMaker maker(m, 77);
    SparseMatrix b = maker.basis();
    INV *inv = inv_create(m, 50);
    ASSERT_EQ(decomp(inv, b), 0);
    // Right-hand sides have their own generator, apart from the one in the basis maker.
    std::mt19937 gen(5);
    std::uniform_int_distribution<int> pick(1, m);
    for (int round = 0; round < 40; round++) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Densities from a single entry to every entry, sparse most often.
        int count = round % 8 == 7 ? m : round % 4 == 3 ? m / 5 : 1 + round % 3;
        std::vector<double> rhs(static_cast<size_t>(m) + 1, 0.0);
        // Positions are drawn with replacement, and a repeated draw overwrites, so count is an
        // upper limit on the non-zeros. Rounds 0, 1, 2, 3 and 7 use counts of 1, 2, 3, 80 and 400.
        for (int t = 0; t < count; t++) rhs[static_cast<size_t>(pick(gen))] = 1.0 + 0.001 * t;
        for (int tr = 0; tr <= 1; tr++) {
            std::vector<double> x = rhs, spike;
            std::vector<double> want = plain_solve(inv, rhs, tr != 0, &spike);
            if (tr)
                inv_btran(inv, x.data());
            else
                inv_ftran(inv, x.data(), 1);
            // Plain equality of whole vectors is used, so a difference in the last bit fails.
            ASSERT_TRUE(x == want) << "tr " << tr << ", " << count << " entries";
            // The transposed solve saves no spike, so the checks below apply to the first pass
            // alone.
            if (tr) continue;
            std::vector<int> ndx;
            // The saved spike lists its rows in ascending order and leaves out elements below
            // eps_tol. The expected list is filtered in the same way from the full vector.
            for (int i = 1; i <= m; i++)
                if (spike[static_cast<size_t>(i)] != 0.0 &&
                    std::fabs(spike[static_cast<size_t>(i)]) >= inv->luf->eps_tol)
                    ndx.push_back(i);
            ASSERT_EQ(inv->cc_len, static_cast<int>(ndx.size()));
            for (int t = 1; t <= inv->cc_len; t++) {
                ASSERT_EQ(inv->cc_ndx[t], ndx[static_cast<size_t>(t - 1)]);
                ASSERT_EQ(inv->cc_val[t], spike[static_cast<size_t>(inv->cc_ndx[t])]);
            }
        }
        // Every round replaces a column, so that H grows and V changes.
        int j = maker.pick(m);
        // The right-hand side itself becomes the new column. Its spike was saved in the first
        // pass, and the transposed solve in between must leave it intact.
        if (inv_update(inv, j) == 0) {
            b.cols[static_cast<size_t>(j)].clear();
            for (int i = 1; i <= m; i++)
                if (rhs[static_cast<size_t>(i)] != 0.0)
                    b.cols[static_cast<size_t>(j)].push_back({i, rhs[static_cast<size_t>(i)]});
        }
        // After a failed update b still has its old column j, so this rebuild returns to the
        // previous basis. The new column has no dominant element to rely on, which makes a failure
        // possible here.
        if (!inv->valid) {
            ASSERT_EQ(decomp(inv, b), 0);
        }
    }
    inv_delete(inv);
    EXPECT_TRUE(snap.unchanged());
}

TEST(InvUpdate, ReplacingAColumnByItselfKeepsTheBasis) {
    BasisMaker maker(30, 5);
    SparseMatrix b = maker.basis();
    INV *inv = inv_create(30, 50);
    ASSERT_EQ(decomp(inv, b), 0);
    // The columns visited are 1, 8, 15, 22 and 29.
    for (int j = 1; j <= 30; j += 7) {
        // A copy is passed because replace assigns its argument to the very column it was read
        // from.
        std::vector<Entry> same = b.cols[static_cast<size_t>(j)];
        ASSERT_EQ(replace(inv, b, j, same), 0);
        check_factors(inv);
        EXPECT_LE(solve_error(inv, b, static_cast<unsigned>(j)), 1e-13);
    }
    inv_delete(inv);
}

// One update that fails with the given code, then a refactorization of a
// non-singular basis after which updates succeed again.
class InvFailure : public testing::Test {
  protected:
    void SetUp() override {
        b_ = maker_.basis();
        inv_ = inv_create(m_, 50);
        // Room for every update, so that only the case at hand fails.
        inv_->luf->new_sva = 100 * m_;
        ASSERT_EQ(decomp(inv_, b_), 0);
    }
    void TearDown() override { inv_delete(inv_); }

    // The caller passes the basis as it was before the failed replacement, because the copy in the
    // fixture may already hold the bad column.
    void expect_invalid_then_recovery(int rc, int expected, const SparseMatrix &good) {
        EXPECT_EQ(rc, expected);
        EXPECT_EQ(inv_->valid, 0);
        EXPECT_EQ(inv_->luf->valid, 0);
        b_ = good;
        ASSERT_EQ(decomp(inv_, b_), 0);
        EXPECT_EQ(inv_->cc_len, -1);
        // A decomposition starts with no row factors, which also gives back the full allowance of
        // updates.
        EXPECT_EQ(inv_->hh_nfs, 0);
        for (int t = 0; t < 10; t++) {
            int j = maker_.pick(m_);
            ASSERT_EQ(replace(inv_, b_, j, maker_.column(j)), 0);
            check_factors(inv_);
            EXPECT_LE(solve_error(inv_, b_, static_cast<unsigned>(t)), 1e-12);
        }
    }

    // Column positions j, c with c pivotal before (earlier) or after j.
    std::pair<int, int> positions(bool c_earlier) const {
        // The array gives the place of each column in the pivot order, so comparing two entries
        // tells which column was eliminated first.
        const int *qq_row = inv_->luf->qq_row;
        for (int j = 1; j <= m_; j++)
            for (int c = 1; c <= m_; c++)
                if (c != j && (c_earlier ? qq_row[c] < qq_row[j] : qq_row[c] > qq_row[j]))
                    return {j, c};
        // Column numbers start at 1, so a zero pair means that none was found. Callers assert on
        // it before using the result as an index.
        return {0, 0};
    }

    const int m_ = 40;
    BasisMaker maker_{40, 17};
    SparseMatrix b_;
    INV *inv_ = nullptr;
};

TEST_F(InvFailure, EmptySpikeReturnsOne) {
    SparseMatrix good = b_;
    std::vector<double> zero(static_cast<size_t>(m_) + 1, 0.0);
    // The solve of a zero column gives a spike of length 0. That counts as prepared, so inv_update
    // returns a code instead of ending in a fault.
    inv_ftran(inv_, zero.data(), 1);
    EXPECT_EQ(inv_->cc_len, 0);
    expect_invalid_then_recovery(inv_update(inv_, 3), 1, good);
}

TEST_F(InvFailure, CopyOfAnEarlierPivotalColumnReturnsOne) {
    SparseMatrix good = b_;
    auto [j, c] = positions(true);
    ASSERT_NE(j, 0);
    // The spike of a copy is column c of V, which has nothing at or after the pivot place of j
    // when c comes earlier. The new pivot is therefore missing altogether, which is code 1.
    std::vector<Entry> copy = b_.cols[static_cast<size_t>(c)];
    expect_invalid_then_recovery(replace(inv_, b_, j, copy), 1, good);
}

TEST_F(InvFailure, NearlyDependentColumnReturnsTwo) {
    // Column c plus a trace of column j, with c pivotal after j: the new
    // pivot is of the order of the trace.
    SparseMatrix good = b_;
    auto [j, c] = positions(false);
    ASSERT_NE(j, 0);
    SparseMatrix col(m_);
    for (const Entry &e : b_.cols[static_cast<size_t>(c)]) col.set(e.row, 1, e.val);
    // The trace is added over the union of both patterns. A row absent from column c starts from 0
    // and receives 1e-9 times the element of column j.
    for (const Entry &e : b_.cols[static_cast<size_t>(j)]) {
        double v = 0.0;
        for (const Entry &f : col.cols[1])
            if (f.row == e.row) v = f.val;
        col.set(e.row, 1, v + 1e-9 * e.val);
    }
    // Since c is pivotal after j, the spike reaches far enough and the pattern looks sound. The
    // tiny pivot shows up in the numbers alone, which is code 2 rather than 1.
    expect_invalid_then_recovery(replace(inv_, b_, j, col.cols[1]), 2, good);
}

TEST(InvUpdate, NewPivotIsHeldToTheUpdateTolerance) {
    // On the unit matrix, column 2 becomes e5 + t*e2: the new pivot is t and
    // the largest element of its row and column is 1.
    for (double t : {1e-8, 1e-5}) {
        SparseMatrix b(6);
        for (int j = 1; j <= 6; j++) b.cols[static_cast<size_t>(j)] = {{j, 1.0}};
        INV *inv = inv_create(6, 50);
        int rc = replace(inv, b, 2, {{2, t}, {5, 1.0}});
        // The tolerance is 1e-6 relative to the largest element, here 1. A pivot of 1e-8 is
        // refused with code 2, while 1e-5 is accepted and stored exactly.
        if (t < 1e-6) {
            EXPECT_EQ(rc, 2);
            EXPECT_EQ(inv->valid, 0);
        } else {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(inv->luf->vr_piv[2], t);
            // The allowed error grows as the pivot shrinks: for 1e-5 it is 1e-10.
            EXPECT_LE(solve_error(inv, b, 1), 1e-15 / t);
        }
        inv_delete(inv);
    }
}

TEST_F(InvFailure, UpdateLimitReturnsThreeWithoutChangingTheFactors) {
    // Updates that need no elimination add no factor.
    for (int t = 0; t < 500 && inv_->hh_nfs < 50; t++) {
        int j = maker_.pick(m_);
        ASSERT_EQ(replace(inv_, b_, j, maker_.column(j)), 0);
    }
    // The number of updates made can exceed 50. The limit concerns stored row factors, so the loop
    // runs until that count is reached.
    ASSERT_EQ(inv_->hh_nfs, 50);
    SparseMatrix good = b_;
    LUF *luf = inv_->luf;
    // The arrays are copied because an update would edit them in place.
    std::vector<int> vr_len(luf->vr_len, luf->vr_len + m_ + 1),
        pp_row(luf->pp_row, luf->pp_row + m_ + 1);
    int nnz_v = luf->nnz_v, sv_beg = luf->sv_beg, sv_end = luf->sv_end;
    std::vector<double> x = dense_col(m_, maker_.column(1));
    // The column must be prepared even though the update is going to be refused, or the call would
    // end in a fault instead of returning 3.
    inv_ftran(inv_, x.data(), 1);
    int rc = inv_update(inv_, 1);
    EXPECT_EQ(std::vector<int>(luf->vr_len, luf->vr_len + m_ + 1), vr_len);
    EXPECT_EQ(std::vector<int>(luf->pp_row, luf->pp_row + m_ + 1), pp_row);
    EXPECT_EQ(luf->nnz_v, nnz_v);
    EXPECT_EQ(luf->sv_beg, sv_beg);
    EXPECT_EQ(luf->sv_end, sv_end);
    expect_invalid_then_recovery(rc, 3, good);
}

TEST(InvUpdate, NoUpdatesAllowedWithALimitOfZero) {
    INV *inv = inv_create(3, 0);
    SparseMatrix b(3);
    for (int j = 1; j <= 3; j++) b.cols[static_cast<size_t>(j)] = {{j, 1.0}};
    // The factor count of zero already equals the limit, so even a diagonal replacement that needs
    // no elimination is turned down.
    EXPECT_EQ(replace(inv, b, 1, {{1, 2.0}}), 3);
    inv_delete(inv);
}

TEST(InvUpdate, ExhaustedAreaReturnsFourAndDoublesTheNextArea) {
    // A dense basis in an area just large enough for its factorization.
    const int m = 30;
    std::mt19937 gen(4);
    std::uniform_real_distribution<double> u(0.1, 1.0);
    SparseMatrix dense(m);
    for (int j = 1; j <= m; j++)
        for (int i = 1; i <= m; i++) dense.set(i, j, i == j ? 3.0 * m : u(gen));
    INV *inv = inv_create(m, 50);
    // Ten elements cannot hold a dense matrix of order 30. The decomposition enlarges the area
    // until it fits, which leaves little room for updates.
    inv->luf->new_sva = 10;
    ASSERT_EQ(decomp(inv, dense), 0);
    int size = inv->luf->sv_size;
    int rc = 0, updates = 0;
    while (rc == 0 && updates < 50) {
        SparseMatrix col(m);
        // The large element is 90 against 29 others of at most 1, so each basis in the loop is
        // non-singular and a failure can come only from lack of room.
        for (int i = 1; i <= m; i++) col.set(i, 1, i == updates % m + 1 ? 3.0 * m : u(gen));
        rc = replace(inv, dense, updates % m + 1, col.cols[1]);
        updates++;
    }
    ASSERT_EQ(rc, 4) << "after " << updates << " updates";
    EXPECT_EQ(inv->valid, 0);
    EXPECT_EQ(inv->luf->valid, 0);
    EXPECT_EQ(inv->luf->sv_size, size);
    // The failed update leaves the area at its present size and only books the doubling. The next
    // decomposition carries it out.
    EXPECT_EQ(inv->luf->new_sva, 2 * size);
    ASSERT_EQ(decomp(inv, dense), 0);
    EXPECT_EQ(inv->luf->sv_size, 2 * size);
    for (int t = 0; t < 5; t++) {
        SparseMatrix col(m);
        for (int i = 1; i <= m; i++) col.set(i, 1, i == t + 1 ? 3.0 * m : u(gen));
        ASSERT_EQ(replace(inv, dense, t + 1, col.cols[1]), 0);
        check_factors(inv);
        EXPECT_LE(solve_error(inv, dense, static_cast<unsigned>(t)), 1e-13);
    }
    inv_delete(inv);
}

// Both ends of each range are tried, and the message carries the offending value.
TEST(InvDeathTest, InvalidCreateParameters) {
    EXPECT_FAULT(inv_create(0, 50), "inv_create: m = 0; invalid parameter");
    EXPECT_FAULT(inv_create(INT_MAX, 50), "inv_create: m = 2147483647; invalid parameter");
    EXPECT_FAULT(inv_create(5, -1), "inv_create: max_upd = -1; invalid parameter");
    EXPECT_FAULT(inv_create(5, INT_MAX), "inv_create: max_upd = 2147483647; invalid parameter");
}

TEST(InvDeathTest, MisuseOfAnInvalidFactorization) {
    INV *inv = inv_create(2, 50);
    SparseMatrix b(2);
    b.cols[1] = {{1, 1.0}};
    ASSERT_EQ(decomp(inv, b), 1);
    double x[3] = {0.0, 1.0, 2.0};
    EXPECT_FAULT(inv_h_solve(inv, 0, x), "inv_h_solve: the factorization is not valid");
    EXPECT_FAULT(inv_ftran(inv, x, 0), "inv_ftran: the factorization is not valid");
    EXPECT_FAULT(inv_btran(inv, x), "inv_btran: the factorization is not valid");
    // No column has been prepared here either, but the message is about validity, so that check
    // comes first.
    EXPECT_FAULT(inv_update(inv, 1), "inv_update: the factorization is not valid");
    inv_delete(inv);
}

TEST(InvDeathTest, UpdateWithoutSpikeOrWithABadPosition) {
    INV *inv = inv_create(3, 50);
    // The record is valid from creation, so the missing spike is the one thing wrong with this
    // call.
    EXPECT_FAULT(inv_update(inv, 1), "inv_update: new column has not been prepared");
    double x[4] = {0.0, 1.0, 0.0, 0.0};
    inv_ftran(inv, x, 1);
    // A column is prepared first, so that the bad position and not the missing spike is what gets
    // reported. Positions run from 1 to 3.
    EXPECT_FAULT(inv_update(inv, 0), "inv_update: j = 0; invalid column number");
    EXPECT_FAULT(inv_update(inv, 4), "inv_update: j = 4; invalid column number");
    // A successful update consumes the spike.
    ASSERT_EQ(inv_update(inv, 1), 0);
    EXPECT_FAULT(inv_update(inv, 1), "inv_update: new column has not been prepared");
    inv_delete(inv);
}

} // namespace
