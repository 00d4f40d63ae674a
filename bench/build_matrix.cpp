// Wall time of building a problem object: rows and columns, lpx_load_matrix,
// lpx_order_matrix and lpx_delete_prob, for random sparse matrices with ten
// non-zeros per row (m = n = nnz / 10). Best of three runs per size.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "ovix/lpx.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Seconds spent in each phase of one run; the check between ordering and deletion is in none of
// them.
struct Times {
    double add, load, order, del;
};

// Triplets with distinct columns in each row, in random order.
void random_matrix(int nnz, std::vector<int> &ia, std::vector<int> &ja, std::vector<double> &ar) {
    const int m = nnz / 10, n = m;
    // The fixed seed makes repeated runs of the same build time the same matrices.
    std::mt19937 gen(12345);
    std::uniform_int_distribution<int> pick(1, n);
    std::uniform_real_distribution<double> value(0.5, 2.0);
    // Element 0 is a filler, so the triplets sit at 1..nnz.
    ia.assign(1, 0), ja.assign(1, 0), ar.assign(1, 0.0);
    for (int i = 1; i <= m; i++) {
        int cols[10];
        for (int k = 0; k < 10; k++) {
            int j;
            // Redraws until the column is new to this row. This ends only if n is at least 10, so
            // nnz must be 100 or more.
            do j = pick(gen);
            while (std::find(cols, cols + k, j) != cols + k);
            cols[k] = j;
            ia.push_back(i), ja.push_back(j), ar.push_back(value(gen));
        }
    }
    // Positions 1..nnz, skipping the filler. nnz must be a multiple of 10: with 105, only 100
    // triplets exist and perm would index past them.
    std::vector<int> perm(nnz);
    for (int k = 0; k < nnz; k++) perm[k] = k + 1;
    std::shuffle(perm.begin(), perm.end(), gen);
    std::vector<int> pia(1, 0), pja(1, 0);
    std::vector<double> par(1, 0.0);
    // One permutation for all three arrays keeps each triplet together.
    for (int k : perm) pia.push_back(ia[k]), pja.push_back(ja[k]), par.push_back(ar[k]);
    ia.swap(pia), ja.swap(pja), ar.swap(par);
}

Times run(int nnz, const std::vector<int> &ia, const std::vector<int> &ja,
          const std::vector<double> &ar) {
    Times t{};
    auto t0 = Clock::now();
    LPX *lp = lpx_create_prob();
    lpx_add_rows(lp, nnz / 10);
    lpx_add_cols(lp, nnz / 10);
    t.add = seconds_since(t0);
    t0 = Clock::now();
    lpx_load_matrix(lp, nnz, ia.data(), ja.data(), ar.data());
    t.load = seconds_since(t0);
    t0 = Clock::now();
    lpx_order_matrix(lp);
    t.order = seconds_since(t0);
    if (lpx_get_num_nz(lp) != nnz) {
        std::printf("wrong number of non-zeros\n");
        std::exit(1);
    }
    // Restarted here so that the count check is not charged to deletion.
    t0 = Clock::now();
    lpx_delete_prob(lp);
    t.del = seconds_since(t0);
    return t;
}

} // namespace

int main() {
    std::printf("%10s %8s %10s %10s %10s %10s %10s %12s\n", "nnz", "m=n", "add s", "load s",
                "order s", "delete s", "total s", "ns/nnz");
    for (int nnz : {100000, 300000, 1000000, 3000000}) {
        std::vector<int> ia, ja;
        std::vector<double> ar;
        random_matrix(nnz, ia, ja, ar);
        Times best{1e30, 1e30, 1e30, 1e30};
        double best_total = 1e30;
        for (int rep = 0; rep < 3; rep++) {
            Times t = run(nnz, ia, ja, ar);
            double total = t.add + t.load + t.order + t.del;
            // Keeps all four times of the fastest run, not the minimum of each phase, so the
            // printed phases add up to the total.
            if (total < best_total) best_total = total, best = t;
        }
        // The last column is the total per non-zero: 0.3 s for 3000000 gives 100 ns.
        std::printf("%10d %8d %10.4f %10.4f %10.4f %10.4f %10.4f %12.1f\n", nnz, nnz / 10, best.add,
                    best.load, best.order, best.del, best_total, best_total / nnz * 1e9);
    }
    return 0;
}
