// Speed of the interior-point method.
//
// 1. Problem files (default: the larger Netlib problems) solved by
//    lpx_interior on the scaled problem: the time of each phase, taken
//    from the moments its messages come, and the time per iteration.
// 2. A generated sparse LP, min-cost flow with imports on a k x k grid
//    (k*k rows: one equality per node; columns: the arcs both ways and one
//    import per node, all x >= 0).  Its standard form is the problem itself,
//    so each kernel is also timed on its own on exactly the matrices
//    lpx_interior works with; then the whole solve.
// 3. The ordering alone on grids of growing size: its time per non-zero of
//    S stays flat when its cost is near-linear in the size of S.
//
// usage: ipm_speed [--grid K] [--no-files] [--no-scaling-run] [file.mps...]
//   default grid K = 317 (100489 rows)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_util.h"
#include "ovix.h"

using bench::quiet;
using bench::seconds_now;

namespace {

// The moments at which lpx_interior reports its phases and its iterations.
struct PhaseClock {
    int m = 0, n = 0, nz_a = 0, nz_s = 0, nz_u = 0;
    double t_a = 0, t_s = 0, t_order = 0, t_chol = 0, t_u = 0, t_guess = 0, t_begin = 0;
    std::vector<double> t_iter;

    static int hook(void *info, const char *msg) {
        auto *c = static_cast<PhaseClock *>(info);
        double now = seconds_now();
        int a, b;
        if (std::sscanf(msg, "lpx_interior: transformed LP problem has %d rows and %d columns", &a,
                        &b) == 2) {
            c->m = a;
            c->n = b;
        } else if (std::sscanf(msg, "lpx_interior: A has %d", &a) == 1) {
            c->nz_a = a;
            c->t_a = now;
        } else if (std::sscanf(msg, "lpx_interior: S has %d", &a) == 1) {
            c->nz_s = a;
            c->t_s = now;
        } else if (std::strcmp(msg, "lpx_interior: minimal degree ordering...") == 0) {
            c->t_order = now;
        } else if (std::strcmp(msg, "lpx_interior: computing Cholesky factorization...") == 0) {
            c->t_chol = now;
        } else if (std::sscanf(msg, "lpx_interior: U has %d", &a) == 1) {
            c->nz_u = a;
            c->t_u = now;
        } else if (std::strcmp(msg, "lpx_interior: guessing initial point...") == 0) {
            c->t_guess = now;
        } else if (std::strcmp(msg, "Optimization begins...") == 0) {
            c->t_begin = now;
        } else if (std::sscanf(msg, "%d: obj =", &a) == 1) {
            c->t_iter.push_back(now);
        }
        return 1;
    }
};

void phase_header() {
    std::printf("%-10s %7s %7s %8s %8s %9s %7s %8s %7s %7s %5s %8s %8s %4s %11s\n", "problem", "m",
                "n", "nz.A", "nz.S", "nz.U", "S sym", "order+S", "U sym", "start", "iters",
                "s/iter", "total", "ret", "peak.MB");
}

// Solves lp (already scaled or not) and prints one row of phase times.
void solve_and_report(const char *name, LPX *lp) {
    LIBENV *env = lib_env_ptr();
    env->mem_total_peak = env->mem_total;
    PhaseClock clock;
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 3);
    lib_set_print_hook(&clock, PhaseClock::hook);
    double t0 = seconds_now();
    int ret = lpx_interior(lp);
    double total = seconds_now() - t0;
    lib_set_print_hook(nullptr, nullptr);
    int iters = static_cast<int>(clock.t_iter.size()) - 1;
    double per_iter = iters > 0 ? (clock.t_iter.back() - clock.t_iter.front()) / iters : 0.0;
    std::printf("%-10s %7d %7d %8d %8d %9d %7.3f %8.3f %7.3f %7.3f %5d %8.4f %8.2f %4d %11.1f\n",
                name, clock.m, clock.n, clock.nz_a, clock.nz_s, clock.nz_u, clock.t_s - clock.t_a,
                clock.t_chol - clock.t_order, clock.t_u - clock.t_chol,
                clock.t_begin - clock.t_guess, iters, per_iter, total, ret,
                env->mem_total_peak / 1e6);
    std::fflush(stdout);
}

// The grid LP in standard form: A by rows, b, c.
struct GridLp {
    int k = 0, m = 0, n = 0;
    std::vector<int> ptr{0, 1}, ind{0};
    std::vector<double> val{0.0}, b{0.0}, c{0.0};
};

GridLp grid_lp(int k) {
    GridLp g;
    g.k = k;
    g.m = k * k;
    std::mt19937 rng(20240611u + static_cast<unsigned>(k));
    std::uniform_real_distribution<double> arc_cost(1.0, 5.0), import_cost(20.0, 200.0),
        demand(0.0, 10.0);
    // Columns: for each node its arcs east and south both ways, then the imports.
    std::vector<std::vector<std::pair<int, double>>> rows(g.m + 1);
    auto node = [k](int r, int col) { return r * k + col + 1; };
    int j = 0;
    auto arc = [&](int from, int to) {
        j++;
        rows[from].emplace_back(j, -1.0); // leaves from
        rows[to].emplace_back(j, 1.0);    // enters to
        g.c.push_back(arc_cost(rng));
    };
    for (int r = 0; r < k; r++) {
        for (int col = 0; col < k; col++) {
            if (col + 1 < k) {
                arc(node(r, col), node(r, col + 1));
                arc(node(r, col + 1), node(r, col));
            }
            if (r + 1 < k) {
                arc(node(r, col), node(r + 1, col));
                arc(node(r + 1, col), node(r, col));
            }
        }
    }
    for (int i = 1; i <= g.m; i++) {
        j++;
        rows[i].emplace_back(j, 1.0);
        g.c.push_back(import_cost(rng));
        g.b.push_back(demand(rng));
    }
    g.n = j;
    for (int i = 1; i <= g.m; i++) {
        for (auto [col, v] : rows[i]) {
            g.ind.push_back(col);
            g.val.push_back(v);
        }
        g.ptr.push_back(static_cast<int>(g.ind.size()));
    }
    return g;
}

// The grid LP as a problem object: equality rows, non-negative columns.
LPX *grid_object(const GridLp &g) {
    LPX *lp = lpx_create_prob();
    lpx_add_rows(lp, g.m);
    lpx_add_cols(lp, g.n);
    for (int i = 1; i <= g.m; i++) lpx_set_row_bnds(lp, i, LPX_FX, g.b[i], g.b[i]);
    for (int j = 1; j <= g.n; j++) {
        lpx_set_col_bnds(lp, j, LPX_LO, 0.0, 0.0);
        lpx_set_obj_coef(lp, j, g.c[j]);
    }
    std::vector<int> ia{0}, ja{0};
    for (int i = 1; i <= g.m; i++)
        for (int t = g.ptr[i]; t < g.ptr[i + 1]; t++) {
            ia.push_back(i);
            ja.push_back(g.ind[t]);
        }
    lpx_load_matrix(lp, static_cast<int>(ia.size()) - 1, ia.data(), ja.data(), g.val.data());
    return lp;
}

struct KernelTimes {
    int nz_s = 0, nz_u = 0;
    double sym1 = 0, order = 0, sym2 = 0, chol_sym = 0, adat_num = 0, chol_num = 0, solves = 0;
};

// Each kernel once, in the order of the solver, with D = 1 for the numeric phases.
KernelTimes time_kernels(const GridLp &g) {
    KernelTimes kt;
    int m = g.m, n = g.n;
    std::vector<int> per(2 * m + 1), s_ptr(m + 2), u_ptr(m + 2);
    for (int i = 1; i <= m; i++) per[i] = per[m + i] = i;
    double t = seconds_now();
    int *s_ind = mat_adat_symbolic(m, n, per.data(), g.ptr.data(), g.ind.data(), s_ptr.data());
    kt.sym1 = seconds_now() - t;
    kt.nz_s = m + s_ptr[m + 1] - 1;
    t = seconds_now();
    mat_min_degree(m, s_ptr.data(), s_ind, per.data());
    kt.order = seconds_now() - t;
    lib_ufree(s_ind);
    t = seconds_now();
    s_ind = mat_adat_symbolic(m, n, per.data(), g.ptr.data(), g.ind.data(), s_ptr.data());
    kt.sym2 = seconds_now() - t;
    t = seconds_now();
    int *u_ind = mat_chol_symbolic(m, s_ptr.data(), s_ind, u_ptr.data());
    kt.chol_sym = seconds_now() - t;
    kt.nz_u = m + u_ptr[m + 1] - 1;
    std::vector<double> d(n + 1, 1.0), s_val(s_ptr[m + 1]), s_diag(m + 1), u_val(u_ptr[m + 1]),
        u_diag(m + 1), x(m + 1, 1.0);
    t = seconds_now();
    mat_adat_numeric(m, n, per.data(), g.ptr.data(), g.ind.data(), g.val.data(), d.data(),
                     s_ptr.data(), s_ind, s_val.data(), s_diag.data());
    kt.adat_num = seconds_now() - t;
    t = seconds_now();
    mat_chol_numeric(m, s_ptr.data(), s_ind, s_val.data(), s_diag.data(), u_ptr.data(), u_ind,
                     u_val.data(), u_diag.data());
    kt.chol_num = seconds_now() - t;
    t = seconds_now();
    mat_ut_solve(m, u_ptr.data(), u_ind, u_val.data(), u_diag.data(), x.data());
    mat_u_solve(m, u_ptr.data(), u_ind, u_val.data(), u_diag.data(), x.data());
    kt.solves = seconds_now() - t;
    lib_ufree(s_ind);
    lib_ufree(u_ind);
    return kt;
}

} // namespace

int main(int argc, char **argv) {
    int k = 317;
    bool files_run = true, scaling_run = true;
    std::vector<std::string> files;
    for (int a = 1; a < argc; a++) {
        if (std::strcmp(argv[a], "--grid") == 0 && a + 1 < argc)
            k = std::atoi(argv[++a]);
        else if (std::strcmp(argv[a], "--no-files") == 0)
            files_run = false;
        else if (std::strcmp(argv[a], "--no-scaling-run") == 0)
            scaling_run = false;
        else
            files.push_back(argv[a]);
    }
    if (files.empty()) {
        std::filesystem::path dir =
            std::filesystem::path(OVIX_SOURCE_DIR) / ".." / "shared" / "data" / "netlib-large";
        for (const auto &e : std::filesystem::directory_iterator(dir))
            if (e.path().extension() == ".mps") files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
    }
    std::printf(
        "Phases of lpx_interior, seconds (S sym: pattern of S; order+S: the ordering and the\n"
        "pattern of S again; U sym: pattern of U; start: factorization and solves of the\n"
        "starting point; s/iter: mean time of an iteration)\n");
    phase_header();
    if (files_run) {
        for (const std::string &file : files) {
            lib_set_print_hook(nullptr, quiet);
            LPX *lp = lpx_read_mps(file.c_str());
            lib_set_print_hook(nullptr, nullptr);
            if (lp == nullptr) {
                std::printf("%s cannot be read\n", file.c_str());
                continue;
            }
            lpx_scale_prob(lp);
            solve_and_report(std::filesystem::path(file).stem().c_str(), lp);
            lpx_delete_prob(lp);
        }
    }
    GridLp g = grid_lp(k);
    char name[32];
    std::snprintf(name, sizeof name, "grid%d", k);
    LPX *lp = grid_object(g);
    solve_and_report(name, lp);
    lpx_delete_prob(lp);

    std::printf("\nKernels on the grid LP with k = %d (%d rows, %d columns, %d non-zeros), "
                "seconds\n",
                k, g.m, g.n, g.ptr[g.m + 1] - 1);
    KernelTimes kt = time_kernels(g);
    std::printf("nz.S %d, nz.U %d (fill %.2f times S)\n", kt.nz_s, kt.nz_u,
                static_cast<double>(kt.nz_u) / kt.nz_s);
    std::printf("adat_symbolic %.3f, min_degree %.3f, adat_symbolic again %.3f, chol_symbolic "
                "%.3f\n",
                kt.sym1, kt.order, kt.sym2, kt.chol_sym);
    std::printf("adat_numeric %.3f, chol_numeric %.3f, ut_solve + u_solve %.4f\n", kt.adat_num,
                kt.chol_num, kt.solves);

    if (scaling_run) {
        std::printf("\nOrdering on grid LPs of growing size\n");
        std::printf("%6s %8s %9s %9s %10s %12s\n", "k", "rows", "nz.S", "nz.U", "order s",
                    "us per nz.S");
        for (int kk : {100, 141, 200, 283, 400, 566}) {
            GridLp gg = grid_lp(kk);
            KernelTimes t = time_kernels(gg);
            std::printf("%6d %8d %9d %9d %10.3f %12.3f\n", kk, gg.m, t.nz_s, t.nz_u, t.order,
                        1e6 * t.order / t.nz_s);
            std::fflush(stdout);
        }
    }
    return 0;
}
