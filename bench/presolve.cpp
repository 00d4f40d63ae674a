// Presolving and recovery on generated LPs with many fixed and singleton
// columns: the time of each step, for growing sizes, so that a cost that is
// not proportional to the problem shows.
//
// usage: presolve [NONZEROS...]   default: 125000 250000 500000 1000000
//
// Each LP has
// - equality rows over about eight fixed columns (shared among the rows) and
//   one column singleton of their own, which the presolver removes whole;
// - forcing rows x1 + ... + x5 <= 0 over columns x >= 0 that also appear in
//   two of the rows above;
// - a small covering LP that is left for the simplex method, its columns
//   bounded by singleton rows.
// A second table presolves a knapsack LP, one row over columns that are all
// singletons of it, which the presolver keeps whole: testing every column for
// an implied free singleton must not cost the length of the row each time.

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include <ovix.h>

#include "bench_util.h"

namespace {

struct Matrix {
    std::vector<int> ia{0}, ja{0};
    std::vector<double> ar{0.0};
    void add(int i, int j, double v) {
        ia.push_back(i);
        ja.push_back(j);
        ar.push_back(v);
    }
};

LPX *generate(int target_nnz, unsigned seed) {
    std::mt19937 gen(seed);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(gen);
    };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); };
    auto nonzero = [&](double lo, double hi) {
        double v = uniform(lo, hi);
        return v < 0 ? v - 0.1 : v + 0.1;
    };
    // Sizes: an equality row takes 9.2 elements on the average, and there is
    // a forcing row of 5 elements for every 20 of them.
    const int core_rows = 200, core_cols = 300, core_len = 10;
    int eq_rows = static_cast<int>((target_nnz - core_rows * core_len - core_cols) / 9.45);
    int forcing_rows = eq_rows / 20;
    int fixed_cols = eq_rows / 2, forced_cols = forcing_rows * 5;

    LPX *lp = lpx_create_prob();
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    int m = eq_rows + forcing_rows + core_rows + core_cols;
    int n = fixed_cols + eq_rows + forced_cols + core_cols;
    lpx_add_rows(lp, m);
    lpx_add_cols(lp, n);
    // Column numbers of each group.
    int fixed0 = 1, single0 = fixed0 + fixed_cols, forced0 = single0 + eq_rows,
        core0 = forced0 + forced_cols;
    std::vector<double> fixed_val(fixed_cols);
    for (int k = 0; k < fixed_cols; k++) {
        fixed_val[k] = uniform(-1, 1);
        lpx_set_col_bnds(lp, fixed0 + k, LPX_FX, fixed_val[k], fixed_val[k]);
        lpx_set_obj_coef(lp, fixed0 + k, uniform(-1, 1));
    }
    for (int k = 0; k < eq_rows; k++) {
        lpx_set_col_bnds(lp, single0 + k, LPX_DB, 0.0, 10.0);
        lpx_set_obj_coef(lp, single0 + k, uniform(-1, 1));
    }
    for (int k = 0; k < forced_cols; k++) {
        lpx_set_col_bnds(lp, forced0 + k, LPX_LO, 0.0, 0.0);
        lpx_set_obj_coef(lp, forced0 + k, uniform(-1, 1));
    }
    for (int k = 0; k < core_cols; k++) {
        lpx_set_col_bnds(lp, core0 + k, LPX_LO, 0.0, 0.0);
        lpx_set_obj_coef(lp, core0 + k, uniform(0.5, 2));
    }
    Matrix a;
    // Each forced column appears in two equality rows.
    std::vector<std::vector<int>> forced_in(eq_rows);
    for (int k = 0; k < forced_cols; k++)
        for (int t = 0; t < 2; t++) forced_in[pick(eq_rows)].push_back(forced0 + k);
    int i = 0;
    for (int r = 0; r < eq_rows; r++) {
        i++;
        std::set<int> cols;
        while (cols.size() < 8) cols.insert(pick(fixed_cols));
        double rhs = 0.0;
        for (int k : cols) {
            double v = nonzero(-2, 2);
            a.add(i, fixed0 + k, v);
            rhs += v * fixed_val[k];
        }
        std::sort(forced_in[r].begin(), forced_in[r].end());
        forced_in[r].erase(std::unique(forced_in[r].begin(), forced_in[r].end()),
                           forced_in[r].end());
        for (int j : forced_in[r]) a.add(i, j, nonzero(-1, 1));
        double coef = uniform(1, 3);
        a.add(i, single0 + r, coef);
        rhs += coef * uniform(0.5, 9.5);
        lpx_set_row_bnds(lp, i, LPX_FX, rhs, rhs);
    }
    for (int r = 0; r < forcing_rows; r++) {
        i++;
        for (int t = 0; t < 5; t++) a.add(i, forced0 + 5 * r + t, uniform(0.5, 2));
        lpx_set_row_bnds(lp, i, LPX_UP, 0.0, 0.0);
    }
    for (int r = 0; r < core_rows; r++) {
        i++;
        std::set<int> cols;
        while (static_cast<int>(cols.size()) < core_len) cols.insert(pick(core_cols));
        for (int k : cols) a.add(i, core0 + k, uniform(1, 5));
        lpx_set_row_bnds(lp, i, LPX_LO, uniform(5, 20), 0.0);
    }
    for (int k = 0; k < core_cols; k++) {
        i++;
        a.add(i, core0 + k, 1.0);
        lpx_set_row_bnds(lp, i, LPX_UP, 0.0, uniform(8, 12));
    }
    lpx_load_matrix(lp, static_cast<int>(a.ar.size()) - 1, a.ia.data(), a.ja.data(), a.ar.data());
    return lp;
}

// max sum of c_j x_j subject to sum of w_j x_j <= n / 4, x in [0, 1].
LPX *knapsack(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> weight(1, 2), value(1, 3);
    LPX *lp = lpx_create_prob();
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    lpx_set_obj_dir(lp, LPX_MAX);
    lpx_add_rows(lp, 1);
    lpx_add_cols(lp, n);
    lpx_set_row_bnds(lp, 1, LPX_UP, 0.0, n / 4.0);
    std::vector<int> ind(1 + n);
    std::vector<double> val(1 + n);
    for (int j = 1; j <= n; j++) {
        lpx_set_col_bnds(lp, j, LPX_DB, 0.0, 1.0);
        lpx_set_obj_coef(lp, j, value(gen));
        ind[j] = j;
        val[j] = weight(gen);
    }
    lpx_set_mat_row(lp, 1, n, ind.data(), val.data());
    return lp;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<int> sizes;
    for (int k = 1; k < argc; k++) sizes.push_back(std::atoi(argv[k]));
    if (sizes.empty()) sizes = {125000, 250000, 500000, 1000000};
    std::printf("%8s %8s %8s %6s %6s %6s | %7s %8s %7s | %8s %9s %7s | %7s %7s %8s %4s\n", "rows",
                "cols", "nonzero", "p.rows", "p.cols", "p.nz", "load", "presolve", "build",
                "load_sol", "postsolve", "unload", "p+r", "p+r.cpu", "simplex", "kkt");
    for (int target : sizes) {
        LPX *lp = generate(target, 12345);
        int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp), nnz = lpx_get_num_nz(lp);

        double t0 = bench::seconds_now();
        std::clock_t c0 = std::clock();
        LPP *lpp = lpp_create_wksp();
        lpp_load_orig(lpp, lp);
        double t1 = bench::seconds_now();
        int ret = lpp_presolve(lpp);
        double t2 = bench::seconds_now();
        if (ret != 0 || lpp->row_ptr == nullptr) {
            std::printf("unexpected outcome of lpp_presolve: %d\n", ret);
            return 1;
        }
        LPX *prob = lpp_build_prob(lpp);
        double t3 = bench::seconds_now();
        std::clock_t c3 = std::clock();
        lpx_set_int_parm(prob, LPX_K_MSGLEV, 0);
        lpx_scale_prob(prob);
        lpx_adv_basis(prob);
        if (lpx_simplex(prob) != LPX_E_OK || lpx_get_status(prob) != LPX_OPT) {
            std::printf("the reduced problem is not solved\n");
            return 1;
        }
        double t4 = bench::seconds_now();
        std::clock_t c4 = std::clock();
        lpp_alloc_sol(lpp);
        lpp_load_sol(lpp, prob);
        double t5 = bench::seconds_now();
        lpp_postsolve(lpp);
        double t6 = bench::seconds_now();
        lpp_unload_sol(lpp, lp);
        double t7 = bench::seconds_now();
        std::clock_t c7 = std::clock();
        lpp_delete_wksp(lpp);

        LPXKKT kkt;
        lpx_check_kkt(lp, 0, &kkt);
        char quality[5] = {static_cast<char>(kkt.pe_quality), static_cast<char>(kkt.pb_quality),
                           static_cast<char>(kkt.de_quality), static_cast<char>(kkt.db_quality), 0};
        double cpu = static_cast<double>((c3 - c0) + (c7 - c4)) / CLOCKS_PER_SEC;
        std::printf("%8d %8d %8d %6d %6d %6d | %7.3f %8.3f %7.3f | %8.3f %9.3f %7.3f | %7.3f "
                    "%7.3f %8.3f %4s\n",
                    m, n, nnz, lpx_get_num_rows(prob), lpx_get_num_cols(prob), lpx_get_num_nz(prob),
                    t1 - t0, t2 - t1, t3 - t2, t5 - t4, t6 - t5, t7 - t6, (t3 - t0) + (t7 - t4),
                    cpu, t4 - t3, quality);
        lpx_delete_prob(prob);
        lpx_delete_prob(lp);
    }
    std::printf("p+r: presolve and recovery together (load, presolve, build, load_sol, "
                "postsolve, unload), wall and processor seconds; simplex: the reduced solve, not "
                "included\n");

    std::printf("\n%8s %8s %8s | %8s\n", "rows", "cols", "nonzero", "presolve");
    for (int target : sizes) {
        LPX *lp = knapsack(target, 12345);
        double t0 = bench::seconds_now();
        LPP *lpp = lpp_create_wksp();
        lpp_load_orig(lpp, lp);
        int ret = lpp_presolve(lpp);
        double t1 = bench::seconds_now();
        if (ret != 0 || lpp->row_ptr == nullptr) {
            std::printf("unexpected outcome of lpp_presolve: %d\n", ret);
            return 1;
        }
        std::printf("%8d %8d %8d | %8.3f\n", lpx_get_num_rows(lp), lpx_get_num_cols(lp),
                    lpx_get_num_nz(lp), t1 - t0);
        lpp_delete_wksp(lpp);
        lpx_delete_prob(lp);
    }
    std::printf("knapsack LP: load and presolve, wall seconds\n");
    return 0;
}
