// Sparse test matrices, a dense reference and structural checks of the
// factorization, shared by the LU and basis factorization tests.

#ifndef OVIX_TESTS_SIMPLEX_SPARSE_FIXTURE_H
#define OVIX_TESTS_SIMPLEX_SPARSE_FIXTURE_H

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ovix/luf.h"

namespace ovx_test {

struct Entry {
    int row;
    double val;
};

// A square matrix held by columns, 1-based like the library.
struct SparseMatrix {
    int n = 0;
    std::vector<std::vector<Entry>> cols; // cols[1..n]

    explicit SparseMatrix(int order = 0) : n(order), cols(static_cast<size_t>(order) + 1) {}

    // Callback form of the factorization routines.
    static int column(void *info, int j, int rn[], double aa[]) {
        const auto *a = static_cast<const SparseMatrix *>(info);
        int len = 0;
        for (const Entry &e : a->cols[static_cast<size_t>(j)]) {
            len++;
            rn[len] = e.row;
            aa[len] = e.val;
        }
        return len;
    }

    // Sets a(i,j) = v, replacing an existing element; v = 0 removes it.
    void set(int i, int j, double v) {
        auto &c = cols[static_cast<size_t>(j)];
        for (size_t t = 0; t < c.size(); t++) {
            if (c[t].row == i) {
                if (v == 0.0)
                    c.erase(c.begin() + static_cast<long>(t));
                else
                    c[t].val = v;
                return;
            }
        }
        if (v != 0.0) c.push_back({i, v});
    }

    int nnz() const {
        int k = 0;
        for (int j = 1; j <= n; j++) k += static_cast<int>(cols[static_cast<size_t>(j)].size());
        return k;
    }

    std::vector<double> dense() const {
        std::vector<double> d(static_cast<size_t>(n * n), 0.0);
        for (int j = 1; j <= n; j++)
            for (const Entry &e : cols[static_cast<size_t>(j)])
                d[static_cast<size_t>((e.row - 1) * n + (j - 1))] = e.val;
        return d;
    }

    // y = A x (tr = false) or y = A^T x, 1-based vectors.
    std::vector<double> times(const std::vector<double> &x, bool tr) const {
        std::vector<double> y(static_cast<size_t>(n) + 1, 0.0);
        for (int j = 1; j <= n; j++) {
            for (const Entry &e : cols[static_cast<size_t>(j)]) {
                if (!tr)
                    y[static_cast<size_t>(e.row)] += e.val * x[static_cast<size_t>(j)];
                else
                    y[static_cast<size_t>(j)] += e.val * x[static_cast<size_t>(e.row)];
            }
        }
        return y;
    }

    double norm_inf() const {
        std::vector<double> rows(static_cast<size_t>(n) + 1, 0.0);
        for (int j = 1; j <= n; j++)
            for (const Entry &e : cols[static_cast<size_t>(j)])
                rows[static_cast<size_t>(e.row)] += std::fabs(e.val);
        return *std::max_element(rows.begin(), rows.end());
    }
};

inline double norm_inf(const std::vector<double> &x) {
    double s = 0.0;
    for (size_t k = 1; k < x.size(); k++) s = std::max(s, std::fabs(x[k]));
    return s;
}

// Dense Gaussian elimination: the reference the sparse results are held to.
class DenseLu {
  public:
    explicit DenseLu(const SparseMatrix &a)
        : n_(a.n), lu_(a.dense()), perm_(static_cast<size_t>(a.n)) {
        for (int i = 0; i < n_; i++) perm_[static_cast<size_t>(i)] = i;
        for (int k = 0; k < n_; k++) {
            int p = k;
            for (int i = k + 1; i < n_; i++)
                if (std::fabs(at(i, k)) > std::fabs(at(p, k))) p = i;
            if (at(p, k) == 0.0) {
                singular_ = true;
                return;
            }
            if (p != k) {
                for (int j = 0; j < n_; j++) std::swap(at(p, j), at(k, j));
                std::swap(perm_[static_cast<size_t>(p)], perm_[static_cast<size_t>(k)]);
            }
            for (int i = k + 1; i < n_; i++) {
                double f = at(i, k) /= at(k, k);
                if (f == 0.0) continue;
                for (int j = k + 1; j < n_; j++) at(i, j) -= f * at(k, j);
            }
        }
    }

    bool singular() const { return singular_; }

    // Solves A x = b or A^T x = b; 1-based vectors.
    std::vector<double> solve(const std::vector<double> &b, bool tr) const {
        std::vector<double> x(static_cast<size_t>(n_) + 1, 0.0), y(static_cast<size_t>(n_));
        if (!tr) {
            for (int i = 0; i < n_; i++) {
                double s = b[static_cast<size_t>(perm_[static_cast<size_t>(i)] + 1)];
                for (int j = 0; j < i; j++) s -= at(i, j) * y[static_cast<size_t>(j)];
                y[static_cast<size_t>(i)] = s;
            }
            for (int i = n_ - 1; i >= 0; i--) {
                double s = y[static_cast<size_t>(i)];
                for (int j = i + 1; j < n_; j++) s -= at(i, j) * x[static_cast<size_t>(j + 1)];
                x[static_cast<size_t>(i + 1)] = s / at(i, i);
            }
        } else {
            // U^T z = b, L^T w = z, x = P^T w.
            for (int i = 0; i < n_; i++) {
                double s = b[static_cast<size_t>(i + 1)];
                for (int j = 0; j < i; j++) s -= at(j, i) * y[static_cast<size_t>(j)];
                y[static_cast<size_t>(i)] = s / at(i, i);
            }
            for (int i = n_ - 1; i >= 0; i--) {
                double s = y[static_cast<size_t>(i)];
                for (int j = i + 1; j < n_; j++) s -= at(j, i) * y[static_cast<size_t>(j)];
                y[static_cast<size_t>(i)] = s;
            }
            for (int i = 0; i < n_; i++)
                x[static_cast<size_t>(perm_[static_cast<size_t>(i)] + 1)] =
                    y[static_cast<size_t>(i)];
        }
        return x;
    }

    // ||A^-1||_inf from the columns of the inverse.
    double inverse_norm() const {
        std::vector<double> rows(static_cast<size_t>(n_) + 1, 0.0);
        for (int j = 1; j <= n_; j++) {
            std::vector<double> e(static_cast<size_t>(n_) + 1, 0.0);
            e[static_cast<size_t>(j)] = 1.0;
            std::vector<double> c = solve(e, false);
            for (int i = 1; i <= n_; i++)
                rows[static_cast<size_t>(i)] += std::fabs(c[static_cast<size_t>(i)]);
        }
        return *std::max_element(rows.begin(), rows.end());
    }

  private:
    double &at(int i, int j) { return lu_[static_cast<size_t>(i * n_ + j)]; }
    double at(int i, int j) const { return lu_[static_cast<size_t>(i * n_ + j)]; }

    int n_;
    std::vector<double> lu_;
    std::vector<int> perm_;
    bool singular_ = false;
};

// Numerical rank by complete pivoting with a relative tolerance.
inline int dense_rank(const SparseMatrix &a, double tol = 1e-9) {
    int n = a.n;
    std::vector<double> d = a.dense();
    auto at = [&](int i, int j) -> double & { return d[static_cast<size_t>(i * n + j)]; };
    double scale = 0.0;
    for (double v : d) scale = std::max(scale, std::fabs(v));
    int r = 0;
    for (; r < n; r++) {
        int pi = r, pj = r;
        for (int i = r; i < n; i++)
            for (int j = r; j < n; j++)
                if (std::fabs(at(i, j)) > std::fabs(at(pi, pj))) pi = i, pj = j;
        if (std::fabs(at(pi, pj)) <= tol * scale) break;
        for (int j = 0; j < n; j++) std::swap(at(pi, j), at(r, j));
        for (int i = 0; i < n; i++) std::swap(at(i, pj), at(i, r));
        for (int i = r + 1; i < n; i++) {
            double f = at(i, r) / at(r, r);
            for (int j = r; j < n; j++) at(i, j) -= f * at(r, j);
        }
    }
    return r;
}

// Kinds of generated matrices.
enum class Kind {
    random,       // permuted diagonal plus random entries
    triangular,   // permuted upper triangular
    singletons,   // many singleton rows and columns around a random core
    dense_cols,   // random plus a few full columns
    cancellation, // random plus rank-one 2x2 blocks whose fill cancels
    dense,        // every element present
};

inline const char *kind_name(Kind k) {
    switch (k) {
    case Kind::random:
        return "random";
    case Kind::triangular:
        return "triangular";
    case Kind::singletons:
        return "singletons";
    case Kind::dense_cols:
        return "dense_cols";
    case Kind::cancellation:
        return "cancellation";
    case Kind::dense:
        return "dense";
    }
    return "?";
}

// A non-singular matrix of the given kind: every column carries a dominant
// element in a row of its own, so the matrix stays well conditioned while the
// pivot order still has to be found.
inline SparseMatrix make_matrix(Kind kind, int n, unsigned seed) {
    std::mt19937 gen(seed);
    auto uni = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(gen);
    };
    auto pick = [&](int hi) { return std::uniform_int_distribution<int>(1, hi)(gen); };
    auto sign = [&] { return pick(2) == 1 ? -1.0 : 1.0; };
    std::vector<int> rowp(static_cast<size_t>(n) + 1), colp(static_cast<size_t>(n) + 1);
    for (int k = 1; k <= n; k++) rowp[static_cast<size_t>(k)] = colp[static_cast<size_t>(k)] = k;
    std::shuffle(rowp.begin() + 1, rowp.end(), gen);
    std::shuffle(colp.begin() + 1, colp.end(), gen);
    // Work in the unpermuted frame (a(k,k) dominant), then permute.
    SparseMatrix a(n);
    auto put = [&](int i, int k, double v) {
        a.set(rowp[static_cast<size_t>(i)], colp[static_cast<size_t>(k)], v);
    };
    auto off = [&] { return sign() * uni(0.05, 0.5); };
    const int extra = std::min(4, n - 1);
    for (int k = 1; k <= n; k++) put(k, k, sign() * uni(2.5, 5.0));
    switch (kind) {
    case Kind::random:
    case Kind::dense_cols:
    case Kind::cancellation:
        for (int k = 1; k <= n; k++)
            for (int t = 0; t < extra; t++) {
                int i = pick(n);
                if (i != k) put(i, k, off());
            }
        break;
    case Kind::triangular:
        for (int k = 2; k <= n; k++)
            for (int t = 0; t < extra; t++) put(pick(k - 1), k, off());
        break;
    case Kind::singletons:
        // The first third are column singletons; the next third get entries
        // only in the last rows, leaving singleton rows; the rest are random.
        for (int k = n / 3 + 1; k <= n; k++)
            for (int t = 0; t < extra; t++) {
                int i = k <= 2 * n / 3 ? n - pick(std::max(1, n / 3)) + 1 : pick(n);
                if (i != k) put(i, k, off());
            }
        break;
    case Kind::dense:
        for (int k = 1; k <= n; k++)
            for (int i = 1; i <= n; i++)
                if (i != k) put(i, k, sign() * uni(0.01, 2.0 / n));
        break;
    }
    if (kind == Kind::dense_cols) {
        for (int t = 0; t < std::min(3, n); t++) {
            int k = pick(n);
            for (int i = 1; i <= n; i++)
                if (i != k) put(i, k, sign() * uni(0.01, 2.0 / n));
        }
    }
    if (kind == Kind::cancellation) {
        // a(r2, c) = s * a(r1, c) on two columns makes the fill at (r2, c2)
        // cancel to round-off once (r1, c1) is pivotal.
        for (int t = 0; t < n / 4; t++) {
            int r1 = pick(n), r2 = pick(n), c1 = pick(n), c2 = pick(n);
            if (r1 == r2 || c1 == c2 || r1 == c1 || r1 == c2 || r2 == c1 || r2 == c2) continue;
            double s = uni(0.3, 0.9), x = off(), y = off();
            put(r1, c1, x);
            put(r1, c2, y);
            put(r2, c1, s * x);
            put(r2, c2, s * y);
        }
    }
    return a;
}

inline std::vector<double> random_vector(int n, unsigned seed, double zero_share = 0.0) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> x(static_cast<size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; i++) {
        double v = u(gen);
        x[static_cast<size_t>(i)] = std::fabs(v) < zero_share ? 0.0 : v;
    }
    return x;
}

// ||A x - b|| relative to ||A|| ||x|| + ||b||.
inline double relative_residual(const SparseMatrix &a, const std::vector<double> &x,
                                const std::vector<double> &b, bool tr) {
    std::vector<double> ax = a.times(x, tr);
    double r = 0.0;
    for (int i = 1; i <= a.n; i++)
        r = std::max(r, std::fabs(ax[static_cast<size_t>(i)] - b[static_cast<size_t>(i)]));
    double scale = a.norm_inf() * norm_inf(x) + norm_inf(b);
    return scale > 0.0 ? r / scale : r;
}

// Structure of V (rows against columns, upper triangular under P and Q, the
// SVA list in order of start) and of F (rows against columns, lower
// triangular under the given row permutation).  Failures are reported as
// gtest failures.
inline void check_structure(const LUF *luf, const int *f_pp_col, bool check_f) {
    const int n = luf->n;
    for (int k = 1; k <= n; k++) {
        ASSERT_EQ(luf->pp_col[luf->pp_row[k]], k);
        ASSERT_EQ(luf->qq_row[luf->qq_col[k]], k);
    }
    std::vector<std::vector<std::pair<int, double>>> rows(static_cast<size_t>(n) + 1);
    int nnz_v = 0;
    for (int i = 1; i <= n; i++) {
        ASSERT_LE(luf->vr_len[i], luf->vr_cap[i]);
        ASSERT_GE(luf->vr_ptr[i], 1);
        ASSERT_LE(luf->vr_ptr[i] + luf->vr_cap[i], luf->sv_beg);
        for (int p = luf->vr_ptr[i]; p < luf->vr_ptr[i] + luf->vr_len[i]; p++) {
            int j = luf->sv_ndx[p];
            ASSERT_GT(luf->qq_row[j], luf->pp_col[i])
                << "V not upper triangular at " << i << "," << j;
            ASSERT_NE(luf->sv_val[p], 0.0);
            rows[static_cast<size_t>(i)].push_back({j, luf->sv_val[p]});
        }
        nnz_v += luf->vr_len[i];
        ASSERT_NE(luf->vr_piv[i], 0.0);
    }
    ASSERT_EQ(nnz_v, luf->nnz_v);
    int nnz_c = 0;
    for (int j = 1; j <= n; j++) {
        ASSERT_LE(luf->vc_len[j], luf->vc_cap[j]);
        ASSERT_LE(luf->vc_ptr[j] + luf->vc_cap[j], luf->sv_beg);
        for (int p = luf->vc_ptr[j]; p < luf->vc_ptr[j] + luf->vc_len[j]; p++) {
            int i = luf->sv_ndx[p];
            const auto &r = rows[static_cast<size_t>(i)];
            auto it = std::find_if(r.begin(), r.end(), [j](const auto &e) { return e.first == j; });
            ASSERT_TRUE(it != r.end()) << "column " << j << " has row " << i << " that row lacks";
            ASSERT_EQ(it->second, luf->sv_val[p]);
        }
        nnz_c += luf->vc_len[j];
    }
    ASSERT_EQ(nnz_c, nnz_v);
    // The SVA list visits every row and column once, by increasing start,
    // without overlaps.
    int count = 0, end = 1;
    for (int node = luf->sv_head, prev = 0; node != 0; prev = node, node = luf->sv_next[node]) {
        ASSERT_EQ(luf->sv_prev[node], prev);
        int ptr = node <= n ? luf->vr_ptr[node] : luf->vc_ptr[node - n];
        int cap = node <= n ? luf->vr_cap[node] : luf->vc_cap[node - n];
        ASSERT_GE(ptr, end) << "node " << node << " overlaps its predecessor";
        end = ptr + cap;
        count++;
        if (luf->sv_next[node] == 0) {
            ASSERT_EQ(luf->sv_tail, node);
        }
    }
    ASSERT_EQ(count, 2 * n);
    if (!check_f) return;
    int nnz_f = 0;
    for (int j = 1; j <= n; j++) {
        for (int p = luf->fc_ptr[j]; p < luf->fc_ptr[j] + luf->fc_len[j]; p++) {
            ASSERT_GE(p, luf->sv_end);
            int i = luf->sv_ndx[p];
            ASSERT_GT(f_pp_col[i], f_pp_col[j]) << "F not lower triangular";
            bool found = false;
            for (int q = luf->fr_ptr[i]; q < luf->fr_ptr[i] + luf->fr_len[i]; q++)
                if (luf->sv_ndx[q] == j && luf->sv_val[q] == luf->sv_val[p]) found = true;
            ASSERT_TRUE(found) << "F row " << i << " lacks column " << j;
        }
        nnz_f += luf->fc_len[j];
    }
    ASSERT_EQ(nnz_f, luf->nnz_f);
    int nnz_r = 0;
    for (int i = 1; i <= n; i++) nnz_r += luf->fr_len[i];
    ASSERT_EQ(nnz_r, nnz_f);
}

} // namespace ovx_test

#endif
