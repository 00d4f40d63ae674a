// Sparse symmetric kernels against dense reference computations.

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "env/lib_internal.h"
#include "ipm/ipm_fixture.h"
#include "ovix/mat.h"

namespace {

using ipm_test::RowMatrix;
using Dense = std::vector<std::vector<double>>;

// Bytes the allocator charges for an array of count ints.
int charged_for_ints(int count) {
    // The test adds one LIB_MEM_SIZE per block to the payload, so it can compare mem_total
    // exactly. Callers count the unused element 0 too: a pattern of len indices is charged as 1 +
    // len ints.
    return count * static_cast<int>(sizeof(int)) + LIB_MEM_SIZE;
}

// The strict upper triangle and diagonal of a symmetric matrix, by rows.
struct Symmetric {
    int n = 0;
    // Holds only the elements right of the diagonal. The diagonal is kept apart in diag because
    // the numeric kernel takes it as a separate array.
    RowMatrix upper;
    std::vector<double> diag;
};

// Reads only the diagonal and upper triangle of s, from index 1, so row 0 may be empty and the
// lower triangle is taken to mirror the upper one.
Symmetric symmetric_of(const Dense &s, int n) {
    Symmetric out;
    out.n = n;
    out.upper = RowMatrix(n, n);
    out.diag.assign(n + 1, 0.0);
    for (int i = 1; i <= n; i++) {
        out.diag[i] = s[i][i];
        std::vector<std::pair<int, double>> row;
        // Walking j downwards stores each row with its column indices in decreasing order: a row
        // with elements in columns 2 and 3 is stored as 3, 2. The factorization is thus exercised
        // on rows that are not sorted ascending.
        for (int j = n; j > i; j--)
            if (s[i][j] != 0.0) row.emplace_back(j, s[i][j]);
        out.upper.add_row(row);
    }
    return out;
}

// A factor U of a symmetric matrix computed by the kernels.
struct Factor {
    int n = 0, replaced = 0;
    std::vector<int> ptr;
    // Allocated by mat_chol_symbolic and owned by this object, which returns it to the library
    // allocator in the destructor.
    int *ind = nullptr;
    std::vector<double> val, diag;
    // The order of the steps is fixed: the symbolic phase fills ptr and yields ind, and only then
    // does ptr[n + 1], one more than the number of off-diagonal elements, give the size of val for
    // the numeric phase. ptr has n + 2 elements because indexing starts at 1 and row n needs an
    // end pointer. replaced keeps the numeric phase's return value, the number of pivots it had to
    // substitute.
    explicit Factor(const Symmetric &s) : n(s.n), ptr(s.n + 2), diag(s.n + 1) {
        ind = mat_chol_symbolic(n, s.upper.ptr.data(), s.upper.ind.data(), ptr.data());
        val.assign(ptr[n + 1], 0.0);
        replaced = mat_chol_numeric(n, s.upper.ptr.data(), s.upper.ind.data(), s.upper.val.data(),
                                    s.diag.data(), ptr.data(), ind, val.data(), diag.data());
    }
    // A copy would hold the same ind pointer, and both destructors would free it.
    Factor(const Factor &) = delete;
    Factor &operator=(const Factor &) = delete;
    ~Factor() { lib_ufree(ind); }
    Dense dense() const {
        Dense u(n + 1, std::vector<double>(n + 1, 0.0));
        for (int i = 1; i <= n; i++) {
            u[i][i] = diag[i];
            for (int t = ptr[i]; t < ptr[i + 1]; t++) u[i][ind[t]] = val[t];
        }
        return u;
    }
    // Solves U'*U*x = b in two steps: U'*y = b first, then U*x = y. Both kernels overwrite the
    // vector they are given, so x is taken by value and the caller's right-hand side survives.
    std::vector<double> solve(std::vector<double> x) const {
        mat_ut_solve(n, ptr.data(), ind, val.data(), diag.data(), x.data());
        mat_u_solve(n, ptr.data(), ind, val.data(), diag.data(), x.data());
        return x;
    }
};

// S = A*D*A' of a full row rank A with positive D, densely.
Dense dense_adat(const RowMatrix &a, const std::vector<double> &d) {
    // The triple loop computes each element as the sum over k of a[i][k]*d[k]*a[j][k] without
    // using sparsity, which keeps the reference independent of the kernels under test.
    Dense ad = a.dense(), s(a.rows + 1, std::vector<double>(a.rows + 1, 0.0));
    for (int i = 1; i <= a.rows; i++)
        for (int j = 1; j <= a.rows; j++)
            for (int k = 1; k <= a.cols; k++) s[i][j] += ad[i][k] * d[k] * ad[j][k];
    return s;
}

// A random sparse A whose first columns form an identity, so that A*D*A' is
// positive definite, with a random positive D.
struct NormalEquations {
    RowMatrix a;
    std::vector<double> d;
};

NormalEquations random_normal_equations(int m, int n, double density, std::mt19937 &rng) {
    RowMatrix r = ipm_test::random_matrix(m, n, density, rng);
    // With A = [I R] the product is D1 + R*D2*R', where D1 is the part of D belonging to the
    // identity. D1 is positive, so the sum is positive definite whatever R holds, even with empty
    // rows.
    NormalEquations ne{RowMatrix(m, m + n), std::vector<double>(m + n + 1)};
    for (int i = 1; i <= m; i++) {
        std::vector<std::pair<int, double>> row{{i, 1.0}};
        // Columns of R move past the identity: with m = 5, column 2 of R becomes column 7 of A.
        for (int t = r.ptr[i]; t < r.ptr[i + 1]; t++) row.emplace_back(m + r.ind[t], r.val[t]);
        ne.a.add_row(row);
    }
    std::uniform_real_distribution<double> scale(0.01, 100.0);
    for (int k = 1; k <= m + n; k++) ne.d[k] = scale(rng);
    return ne;
}

TEST(MatTranspose, EmptyRowsAndColumnsAndTheOrderOfTheRows) {
    // 4 x 5 with row 3 and columns 2 and 5 empty; rows listed out of order.
    RowMatrix a(4, 5);
    a.add_row({{4, 1.5}, {1, -2.0}});
    a.add_row({{3, 7.0}, {1, 3.0}});
    // An empty row must still be added, since rows are numbered in the order they are added;
    // without it the next one would become row 3.
    a.add_row({});
    a.add_row({{1, 0.5}, {4, -1.0}, {3, 2.0}});
    // The transpose has 5 rows, so its pointer array needs 5 + 2 = 7 elements. The -1 fill shows
    // that element 0 is left alone.
    std::vector<int> at_ptr(7, -1), at_ind(a.nnz() + 1, -1);
    std::vector<double> at_val(a.nnz() + 1, 0.0);
    mat_transpose(4, 5, a.ptr.data(), a.ind.data(), a.val.data(), at_ptr.data(), at_ind.data(),
                  at_val.data());
    // Column 1 has three elements, so its successor starts at 4. Columns 2 and 5 are empty and
    // appear as repeated pointers, 4, 4 and 8, 8. Within each column the row numbers come out
    // ascending, although the input rows were listed out of order.
    EXPECT_EQ(at_ptr, (std::vector<int>{-1, 1, 4, 4, 6, 8, 8}));
    EXPECT_EQ(at_ind, (std::vector<int>{-1, 1, 2, 4, 2, 4, 1, 4}));
    EXPECT_EQ(at_val, (std::vector<double>{0.0, -2.0, 3.0, 0.5, 7.0, 2.0, 1.5, -1.0}));
    // The pattern alone, values left untouched.
    std::vector<int> pt_ptr(7), pt_ind(a.nnz() + 1, -1);
    std::vector<double> untouched(a.nnz() + 1, 9.0);
    mat_transpose(4, 5, a.ptr.data(), a.ind.data(), nullptr, pt_ptr.data(), pt_ind.data(),
                  untouched.data());
    EXPECT_EQ(pt_ind, at_ind);
    EXPECT_EQ(untouched, std::vector<double>(a.nnz() + 1, 9.0));
}

TEST(MatAdat, PatternAndValuesMatchTheDenseProductUnderAPermutation) {
    std::mt19937 rng(7);
    for (auto [m, n, density] :
         {std::tuple{1, 3, 0.9}, {6, 4, 0.5}, {15, 30, 0.12}, {40, 25, 0.08}, {30, 60, 0.3}}) {
        SCOPED_TRACE(testing::Message() << m << " x " << n);
        RowMatrix a = ipm_test::random_matrix(m, n, density, rng);
        std::vector<int> per = ipm_test::random_permutation(m, rng);
        std::vector<double> d(n + 1);
        std::uniform_real_distribution<double> scale(0.1, 10.0);
        for (int k = 1; k <= n; k++) d[k] = scale(rng);
        ovx_test::MemSnapshot before;
        std::vector<int> s_ptr(m + 2);
        // Returns an index array the caller must free with lib_ufree. s_ptr[m + 1] is one past the
        // last element, so the pattern has s_ptr[m + 1] - 1 elements. The memory counters checked
        // below may grow by this one block only, so any workspace must already be released.
        int *s_ind = mat_adat_symbolic(m, n, per.data(), a.ptr.data(), a.ind.data(), s_ptr.data());
        int len = s_ptr[m + 1] - 1;
        // The returned array holds exactly the pattern.
        EXPECT_EQ(lib_env_ptr()->mem_count, before.count + 1);
        EXPECT_EQ(lib_env_ptr()->mem_total, before.total + charged_for_ints(1 + len));
        std::vector<double> s_val(len + 1), s_diag(m + 1);
        mat_adat_numeric(m, n, per.data(), a.ptr.data(), a.ind.data(), a.val.data(), d.data(),
                         s_ptr.data(), s_ind, s_val.data(), s_diag.data());
        Dense ad = a.dense(), ref = dense_adat(a, d);
        // Row ii of S is row per[ii] of A*D*A' with the columns renumbered.
        for (int ii = 1; ii <= m; ii++) {
            int i = per[ii];
            EXPECT_NEAR(s_diag[ii], ref[i][i], 1e-12 * (1.0 + std::fabs(ref[i][i])));
            std::vector<bool> seen(m + 1, false);
            for (int t = s_ptr[ii]; t < s_ptr[ii + 1]; t++) {
                int jj = s_ind[t], j = per[jj];
                // Only the strict upper triangle is stored, in the permuted numbering, so every
                // column index must exceed its row.
                ASSERT_GT(jj, ii);
                ASSERT_FALSE(seen[jj]) << "column " << jj << " twice in row " << ii;
                seen[jj] = true;
                EXPECT_NEAR(s_val[t], ref[i][j], 1e-12 * (1.0 + std::fabs(ref[i][j])));
            }
            // Every pair of rows of A sharing a column is in the pattern.
            for (int jj = ii + 1; jj <= m; jj++) {
                bool share = false;
                // The pattern is structural: two rows with nonzeros in a common column belong in
                // it even if their products happened to cancel in the sum.
                for (int k = 1; k <= n; k++) share |= ad[i][k] != 0.0 && ad[per[jj]][k] != 0.0;
                EXPECT_EQ(seen[jj], share) << "row " << ii << ", column " << jj;
            }
        }
        lib_ufree(s_ind);
        EXPECT_TRUE(before.unchanged());
    }
}

TEST(MatAdat, RowsSharingNoColumnsGiveAnEmptyUpperTriangle) {
    RowMatrix a(3, 4);
    a.add_row({{2, 1.0}, {4, 2.0}});
    a.add_row({{1, -1.0}});
    a.add_row({{3, 5.0}});
    // The identity permutation, followed by its inverse in elements m + 1 to 2m.
    std::vector<int> per{0, 1, 2, 3, 1, 2, 3}, s_ptr(5, -1);
    ovx_test::MemSnapshot before;
    int *s_ind = mat_adat_symbolic(3, 4, per.data(), a.ptr.data(), a.ind.data(), s_ptr.data());
    EXPECT_EQ(s_ptr, (std::vector<int>{-1, 1, 1, 1, 1}));
    // Even an empty pattern is charged one int, for the unused element 0.
    EXPECT_EQ(lib_env_ptr()->mem_total, before.total + charged_for_ints(1));
    std::vector<double> d{0.0, 1.0, 3.0, 1.0, 0.5}, s_val(1), s_diag(4);
    mat_adat_numeric(3, 4, per.data(), a.ptr.data(), a.ind.data(), a.val.data(), d.data(),
                     s_ptr.data(), s_ind, s_val.data(), s_diag.data());
    // Row 1 gives 1*1*3 + 2*2*0.5 = 5, row 2 gives 1*1*1 = 1 and row 3 gives 5*5*1 = 25. These
    // values are exact in binary, so plain equality is enough.
    EXPECT_EQ(s_diag, (std::vector<double>{0.0, 5.0, 1.0, 25.0}));
    lib_ufree(s_ind);
}

TEST(MatMinDegree, GivesAPermutationWithItsInverse) {
    std::mt19937 rng(11);
    for (int n : {1, 2, 9, 60, 200}) {
        for (double density : {0.0, 0.03, 0.3}) {
            SCOPED_TRACE(testing::Message() << "n = " << n << ", density " << density);
            ipm_test::Graph g;
            g.n = n;
            std::uniform_real_distribution<double> coin(0.0, 1.0);
            for (int i = 1; i <= n; i++)
                for (int j = i + 1; j <= n; j++)
                    if (coin(rng) < density) g.edges.emplace_back(i, j);
            RowMatrix s = ipm_test::upper_pattern(g);
            // The first n elements after index 0 receive the ordering and the next n its inverse.
            std::vector<int> per(2 * n + 1, 0);
            EXPECT_NO_LEAK(mat_min_degree(n, s.ptr.data(), s.ind.data(), per.data()));
            std::vector<bool> taken(n + 1, false);
            for (int i = 1; i <= n; i++) {
                // Must stop the test on failure, because per[i] is used as an index just below.
                ASSERT_TRUE(1 <= per[i] && per[i] <= n);
                EXPECT_FALSE(taken[per[i]]);
                taken[per[i]] = true;
                // For n = 9 and per[1] = 4, element 13 must be 1.
                EXPECT_EQ(per[n + per[i]], i);
            }
        }
    }
}

TEST(MatCholesky, FactorSolvesAndPatternMatchTheDenseComputation) {
    std::mt19937 rng(3);
    for (auto [m, n, density] :
         {std::tuple{1, 1, 1.0}, {5, 5, 0.4}, {30, 20, 0.1}, {60, 90, 0.04}, {25, 40, 0.5}}) {
        SCOPED_TRACE(testing::Message() << m << " x " << n);
        NormalEquations ne = random_normal_equations(m, n, density, rng);
        Dense s = dense_adat(ne.a, ne.d);
        Symmetric sym = symmetric_of(s, m);
        ovx_test::MemSnapshot before;
        {
            // The inner block destroys f, and with it the index array, before the memory snapshot
            // is compared.
            Factor f(sym);
            EXPECT_EQ(f.replaced, 0);
            Dense u = f.dense();
            // The pattern is the fill of symbolic elimination in the given order.
            std::vector<std::vector<bool>> nz(m + 1, std::vector<bool>(m + 1, false));
            for (int i = 1; i <= m; i++)
                for (int j = i + 1; j <= m; j++) nz[i][j] = s[i][j] != 0.0;
            // Eliminating k joins every pair of later rows linked to it: elements (1,2) and (1,3)
            // create (2,3). k must be the outer, ascending loop, so that fill made by one step is
            // seen by the later ones.
            for (int k = 1; k <= m; k++)
                for (int i = k + 1; i <= m; i++)
                    for (int j = i + 1; j <= m; j++)
                        if (nz[k][i] && nz[k][j]) nz[i][j] = true;
            int fill = 0;
            for (int i = 1; i <= m; i++)
                for (int j = i + 1; j <= m; j++) fill += nz[i][j];
            EXPECT_EQ(f.ptr[m + 1] - 1, fill);
            for (int i = 1; i <= m; i++)
                for (int t = f.ptr[i]; t < f.ptr[i + 1]; t++) EXPECT_TRUE(nz[i][f.ind[t]]);
            // U'*U = S.
            double big = 0.0;
            // The largest element of a positive definite matrix lies on its diagonal, so this
            // maximum sets the scale of the rounding error allowed.
            for (int i = 1; i <= m; i++) big = std::fmax(big, s[i][i]);
            for (int i = 1; i <= m; i++) {
                for (int j = 1; j <= m; j++) {
                    double uu = 0.0;
                    // U is upper triangular, so terms with k above min(i, j) are zero.
                    for (int k = 1; k <= std::min(i, j); k++) uu += u[k][i] * u[k][j];
                    EXPECT_NEAR(uu, s[i][j], 1e-12 * big) << i << ", " << j;
                }
            }
            // Each solve against its dense triangular system, then both together.
            std::uniform_real_distribution<double> val(-1.0, 1.0);
            std::vector<double> x(m + 1, 0.0), b(m + 1, 0.0), c(m + 1, 0.0);
            for (int i = 1; i <= m; i++) x[i] = val(rng);
            for (int i = 1; i <= m; i++)
                for (int j = 1; j <= m; j++) {
                    // Builds b = U*x here and c = U'*x below from a known x, so each triangular
                    // solve must give x back.
                    b[i] += u[i][j] * x[j];
                    c[i] += u[j][i] * x[j];
                }
            std::vector<double> ub = b, utc = c;
            mat_u_solve(m, f.ptr.data(), f.ind, f.val.data(), f.diag.data(), ub.data());
            mat_ut_solve(m, f.ptr.data(), f.ind, f.val.data(), f.diag.data(), utc.data());
            // b still holds U*x and the next loop accumulates, so it has to be cleared before it
            // becomes S*x.
            std::fill(b.begin(), b.end(), 0.0);
            for (int i = 1; i <= m; i++)
                for (int j = 1; j <= m; j++) b[i] += s[i][j] * x[j];
            std::vector<double> sx = f.solve(b);
            for (int i = 1; i <= m; i++) {
                EXPECT_NEAR(ub[i], x[i], 1e-9);
                EXPECT_NEAR(utc[i], x[i], 1e-9);
                EXPECT_NEAR(sx[i], x[i], 1e-8);
            }
        }
        EXPECT_TRUE(before.unchanged());
    }
}

TEST(MatCholesky, ANonPositivePivotIsReplacedAndItsComponentComesOutZero) {
    // Exact arithmetic: the second pivot of the first matrix is 1 - 1 = 0,
    // the second of the other one -3.
    struct Case {
        Dense s;
        std::vector<double> b;
        std::vector<double> x; // S*x = b without row and column 2, and x2 = 0
    };
    const Case cases[] = {
        {{{}, {0, 4, 2, 2}, {0, 2, 1, 1}, {0, 2, 1, 5}}, {0, 6, 3, 7}, {0, 1, 0, 1}},
        {{{}, {0, 1, 0, 1}, {0, 0, -3, 0}, {0, 1, 0, 2}}, {0, 2, 5, 3}, {0, 1, 0, 1}},
    };
    for (const Case &c : cases) {
        Factor f(symmetric_of(c.s, 3));
        EXPECT_EQ(f.replaced, 1);
        // The huge substitute makes division by the pivot wipe out the component. In the first
        // case U is 2, 1, 1 in row 1, and the forward solve of (6, 3, 7) gives 3, then (3 -
        // 3)/DBL_MAX = 0, then (7 - 3)/2 = 2. Going back, x3 = 2/2 = 1, x2 = 0 and x1 = (3 - 1)/2
        // = 1.
        EXPECT_EQ(f.diag[2], DBL_MAX);
        EXPECT_GT(f.diag[3], 0.0);
        std::vector<double> x = f.solve(c.b);
        for (int i = 1; i <= 3; i++) EXPECT_NEAR(x[i], c.x[i], 1e-15) << i;
        // In the second case the right-hand side 5 is divided by DBL_MAX in both solves, so x2 is
        // vanishingly small rather than zero by cancellation.
        EXPECT_LT(std::fabs(x[2]), 1e-300);
    }
}

TEST(MatKernelsDeathTest, BrokenStructureIsAnAssertion) {
    RowMatrix diagonal(2, 2); // an element on the diagonal of an upper triangle
    diagonal.add_row({{1, 1.0}});
    diagonal.add_row({});
    std::vector<int> per(5), u_ptr(4);
    EXPECT_FAULT_RE(mat_min_degree(2, diagonal.ptr.data(), diagonal.ind.data(), per.data()),
                    "^Assertion failed: i < j && j <= n; file src/ipm/mat\\.cpp; line [0-9]+");
    EXPECT_FAULT_RE(mat_chol_symbolic(2, diagonal.ptr.data(), diagonal.ind.data(), u_ptr.data()),
                    "^Assertion failed: k < j && j <= n; file src/ipm/mat\\.cpp; line [0-9]+");
    // A factor of order 2 with no off-diagonal elements: all row pointers are 1. Its second
    // diagonal element is zero, which each solve must refuse to divide by.
    std::vector<int> ptr{0, 1, 1, 1};
    std::vector<int> ind{0};
    std::vector<double> val{0.0}, diag{0.0, 2.0, 0.0}, x{0.0, 1.0, 1.0};
    EXPECT_FAULT_RE(mat_ut_solve(2, ptr.data(), ind.data(), val.data(), diag.data(), x.data()),
                    "^Assertion failed: U_diag\\[i\\] != 0\\.0; file src/ipm/mat\\.cpp");
    EXPECT_FAULT_RE(mat_u_solve(2, ptr.data(), ind.data(), val.data(), diag.data(), x.data()),
                    "^Assertion failed: U_diag\\[i\\] != 0\\.0; file src/ipm/mat\\.cpp");
}

} // namespace
