// Sparse LU factorization and basis updates on generated bases: time of the
// decomposition, fill, peak memory and the mean time of an update.
//
// Every basis has a permuted diagonal whose elements dominate their columns
// plus about four random entries per column:
//   triangular  the entries lie above the diagonal (in a hidden order), as in
//               the mostly triangular bases of the simplex method;
//   bump        like triangular, but one entry in a hundred goes anywhere;
//   banded      the entries lie within 20 places of the diagonal;
//   random      the entries go anywhere (heavy fill; smaller orders only).
// The kind basis imitates a simplex basis: a quarter of the columns are
// slack columns (unit vectors), the others have three entries above the
// diagonal, one in ten of them in one of 20 long rows; 50 long columns have
// a tenth of the order as entries, also above the diagonal; and 0.2% of the
// hidden order is a bump whose columns have four more entries anywhere inside
// it.
// Usage: factorize [max_order [kind]]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ovix.h"

namespace {

struct Entry {
    int row;
    double val;
};

struct Basis {
    int n = 0;
    std::vector<std::vector<Entry>> cols;
};

int column(void *info, int j, int rn[], double aa[]) {
    const Basis *b = static_cast<const Basis *>(info);
    int len = 0;
    for (const Entry &e : b->cols[static_cast<size_t>(j)]) {
        len++;
        rn[len] = e.row;
        aa[len] = e.val;
    }
    return len;
}

class Generator {
  public:
    Generator(const std::string &kind, int n, unsigned seed)
        : kind_(kind), n_(n), gen_(seed), rowp_(static_cast<size_t>(n) + 1),
          pos_(static_cast<size_t>(n) + 1) {
        for (int k = 1; k <= n; k++) rowp_[static_cast<size_t>(k)] = k;
        std::shuffle(rowp_.begin() + 1, rowp_.end(), gen_);
        for (int k = 1; k <= n; k++) pos_[static_cast<size_t>(k)] = k;
        std::shuffle(pos_.begin() + 1, pos_.end(), gen_);
    }

    // Column j of the basis; its place in the hidden order is pos_[j].
    std::vector<Entry> column_for(int j) {
        int k = pos_[static_cast<size_t>(j)];
        if (kind_ == "basis") return basis_column(k);
        std::vector<Entry> col;
        col.push_back({rowp_[static_cast<size_t>(k)], sign() * uni(2.5, 5.0)});
        for (int t = 0; t < 4 && n_ > 1; t++) {
            int i = pick_row(k);
            if (i == k) continue;
            int r = rowp_[static_cast<size_t>(i)];
            bool dup = false;
            for (const Entry &e : col) dup = dup || e.row == r;
            if (!dup) col.push_back({r, sign() * uni(0.05, 0.5)});
        }
        return col;
    }

    Basis basis() {
        Basis b;
        b.n = n_;
        b.cols.resize(static_cast<size_t>(n_) + 1);
        for (int j = 1; j <= n_; j++) b.cols[static_cast<size_t>(j)] = column_for(j);
        return b;
    }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }

  private:
    // Column at place k of the hidden order of a basis-like matrix.
    std::vector<Entry> basis_column(int k) {
        const int long_rows = 20, long_cols = 50, long_len = n_ / 10;
        const int bump_len = std::max(2, n_ / 500), bump_beg = n_ / 2;
        std::vector<Entry> col;
        auto add = [&](int place, double val) {
            int r = rowp_[static_cast<size_t>(place)];
            for (const Entry &e : col)
                if (e.row == r) return;
            col.push_back({r, val});
        };
        bool in_bump = bump_beg <= k && k < bump_beg + bump_len;
        if (!in_bump && k > long_rows && pick(1, 4) == 1) {
            add(k, 1.0);
            return col;
        }
        add(k, sign() * uni(2.5, 5.0));
        if (k <= long_rows) return col;
        int above = k > n_ - long_cols ? long_len : 3;
        for (int t = 0; t < above; t++) {
            int place = pick(1, 10) == 1 ? pick(1, long_rows) : pick(1, k - 1);
            add(place, sign() * uni(0.05, 0.5));
        }
        if (in_bump)
            for (int t = 0; t < 4; t++)
                add(pick(bump_beg, bump_beg + bump_len - 1), sign() * uni(0.05, 0.5));
        return col;
    }

    int pick_row(int k) {
        if (kind_ == "random" || (kind_ == "bump" && pick(1, 100) == 1)) return pick(1, n_);
        if (kind_ == "banded") return std::clamp(k + pick(-20, 20), 1, n_);
        return k == 1 ? 1 : pick(1, k - 1);
    }
    double uni(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(gen_);
    }
    double sign() { return pick(0, 1) ? 1.0 : -1.0; }

    std::string kind_;
    int n_;
    std::mt19937 gen_;
    std::vector<int> rowp_, pos_;
};

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char **argv) {
    int max_order = argc > 1 ? std::atoi(argv[1]) : 50000;
    std::string only = argc > 2 ? argv[2] : "";
    const int updates = 1000;
    // rc2..rc4: updates that returned 2, 3, 4 and were followed by a
    // refactorization.
    std::printf("%-10s %7s %8s %9s %9s %6s %9s %8s %9s %9s %4s %4s %4s\n", "kind", "order",
                "nnz(A)", "decomp_s", "nnz(F+V)", "fill", "s/nnz_us", "peak_MB", "ftran_us",
                "update_us", "rc2", "rc3", "rc4");
    const std::vector<std::pair<std::string, int>> kinds = {{"triangular", 50000},
                                                            {"bump", 50000},
                                                            {"banded", 50000},
                                                            {"random", 2000},
                                                            {"basis", 50000}};
    for (const auto &[kind, kind_max] : kinds) {
        for (int n : {1000, 2000, 5000, 10000, 20000, 50000}) {
            if (n > std::min(max_order, kind_max) || (!only.empty() && only != kind)) continue;
            Generator gen(kind, n, 12345u + static_cast<unsigned>(n));
            Basis b = gen.basis();
            int nnz_a = 0;
            for (int j = 1; j <= n; j++)
                nnz_a += static_cast<int>(b.cols[static_cast<size_t>(j)].size());

            LIBENV *env = lib_env_ptr();
            env->mem_total_peak = env->mem_total;
            INV *inv = inv_create(n, 50);
            // Best of three: the first run also grows the area to its size.
            double t_decomp = 1e30;
            for (int rep = 0; rep < 3; rep++) {
                auto t0 = std::chrono::steady_clock::now();
                int rc = inv_decomp(inv, &b, column);
                t_decomp = std::min(t_decomp, seconds_since(t0));
                if (rc != 0) {
                    std::printf("%s %d: inv_decomp returned %d\n", kind.c_str(), n, rc);
                    return 1;
                }
            }
            int fill = inv->luf->nnz_f + inv->luf->nnz_v;
            double peak_mb = env->mem_total_peak / 1048576.0;

            std::vector<double> x(static_cast<size_t>(n) + 1);
            double t_ftran = 0.0, t_update = 0.0;
            int codes[5] = {0, 0, 0, 0, 0};
            for (int u = 0; u < updates; u++) {
                int j = gen.pick(1, n);
                std::vector<Entry> col = gen.column_for(j);
                std::fill(x.begin(), x.end(), 0.0);
                for (const Entry &e : col) x[static_cast<size_t>(e.row)] = e.val;
                auto t0 = std::chrono::steady_clock::now();
                inv_ftran(inv, x.data(), 1);
                t_ftran += seconds_since(t0);
                t0 = std::chrono::steady_clock::now();
                int rc = inv_update(inv, j);
                t_update += seconds_since(t0);
                b.cols[static_cast<size_t>(j)] = col;
                codes[rc]++;
                if (rc != 0) {
                    if (inv_decomp(inv, &b, column) != 0) {
                        std::printf("%s %d: refactorization failed\n", kind.c_str(), n);
                        return 1;
                    }
                }
            }
            inv_delete(inv);
            if (codes[1] != 0) {
                std::printf("%s %d: an update found the basis singular\n", kind.c_str(), n);
                return 1;
            }
            std::printf("%-10s %7d %8d %9.4f %9d %6.2f %9.4f %8.1f %9.2f %9.2f %4d %4d %4d\n",
                        kind.c_str(), n, nnz_a, t_decomp, fill, static_cast<double>(fill) / nnz_a,
                        1e6 * t_decomp / nnz_a, peak_mb, 1e6 * t_ftran / updates,
                        1e6 * t_update / updates, codes[2], codes[3], codes[4]);
            std::fflush(stdout);
        }
    }
    return 0;
}
