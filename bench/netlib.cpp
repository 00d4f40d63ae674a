// Solves every MPS file of a folder with the simplex method and prints one
// row per problem: size, outcome, error against optimal.tsv, iterations,
// wall and CPU time, CPU time per iteration, the quality letters of the
// optimality check (primal equations, primal bounds, dual equations, dual
// bounds; unscaled/scaled) and peak library memory.  A problem fails when it
// is not solved to the optimum or a quality letter is worse than 'M'.
//
// usage: bench_netlib [folder] [--dual] [--textbook] [--std] [--itlim N] [--presol]
//                     [--interior]
//   folder      default: ../shared/data/netlib beside the source tree
//   --dual      DUAL = 1
//   --textbook  PRICE = 0
//   --std       no scaling and the standard basis instead of the advanced one
//   --itlim N   ITLIM = N for every problem (textbook pricing can stall)
//   --presol    solve with PRESOL = 1 (no scaling or basis beforehand: the
//               presolved path makes its own); the table adds the size of the
//               reduced problem, the time of presolving alone and the time of
//               the same solve without the presolver
//   --interior  the interior-point method instead (scaled unless --std): one
//               row per problem with the final rpi, rdi and gap and the
//               non-zeros of S and U, an objective within 1e-6 counting as solved

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <ovix.h>

#include "bench_util.h"

namespace {

int swallow(void *, const char *) {
    return 1;
}

std::map<std::string, double> read_optima(const std::filesystem::path &tsv) {
    std::map<std::string, double> opt;
    std::ifstream in(tsv);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        int rows, cols, nz;
        double value;
        if (fields >> name >> rows >> cols >> nz >> value) opt[name] = value;
    }
    return opt;
}

const char *status_name(int stat) {
    switch (stat) {
    case LPX_OPT:
        return "OPT";
    case LPX_FEAS:
        return "FEAS";
    case LPX_INFEAS:
        return "INFEAS";
    case LPX_NOFEAS:
        return "NOFEAS";
    case LPX_UNBND:
        return "UNBND";
    default:
        return "UNDEF";
    }
}

double cpu_seconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// The four quality letters of lpx_check_kkt; true if all are 'H' or 'M'.
bool kkt_letters(LPX *lp, int scaled, char out[5]) {
    LPXKKT kkt;
    lpx_check_kkt(lp, scaled, &kkt);
    const int q[4] = {kkt.pe_quality, kkt.pb_quality, kkt.de_quality, kkt.db_quality};
    bool good = true;
    for (int t = 0; t < 4; t++) {
        out[t] = static_cast<char>(q[t]);
        good = good && (q[t] == 'H' || q[t] == 'M');
    }
    out[4] = 0;
    return good;
}

// Whether obj is within tol of the optimum of name relative to 1 + |optimum|
// (true when optimal.tsv does not list it); err gets the relative error as
// text, or "-".
bool near_optimum(const std::map<std::string, double> &optima, const std::string &name, double obj,
                  double tol, char err[32]) {
    std::snprintf(err, 32, "-");
    auto it = optima.find(name);
    if (it == optima.end()) return true;
    double rel = std::fabs(obj - it->second) / (1.0 + std::fabs(it->second));
    std::snprintf(err, 32, "%.1e", rel);
    return rel <= tol;
}

// What lpx_interior tells through its messages: the sizes of S and U and
// the last line of its iteration display.
struct InteriorLog {
    int nz_s = 0, nz_u = 0, iter = -1;
    double rpi = 0.0, rdi = 0.0, gap = 0.0;

    static int hook(void *info, const char *msg) {
        auto *log = static_cast<InteriorLog *>(info);
        int it;
        double obj, rpi, rdi, gap;
        if (std::sscanf(msg, "lpx_interior: S has %d", &it) == 1) log->nz_s = it;
        if (std::sscanf(msg, "lpx_interior: U has %d", &it) == 1) log->nz_u = it;
        if (std::sscanf(msg, "%d: obj = %lf; rpi = %lf; rdi = %lf; gap = %lf", &it, &obj, &rpi,
                        &rdi, &gap) == 5) {
            log->iter = it;
            log->rpi = rpi;
            log->rdi = rdi;
            log->gap = gap;
        }
        return 1;
    }
};

int run_interior(const std::vector<std::filesystem::path> &files,
                 const std::map<std::string, double> &optima, bool standard) {
    std::printf("%-10s %6s %6s %4s %-6s %20s %9s %5s %8s %8s %8s %8s %8s %8s\n", "name", "rows",
                "cols", "ret", "status", "objective", "rel.error", "iters", "rpi", "rdi", "gap",
                "nz.S", "nz.U", "seconds");
    double total_time = 0.0;
    int solved = 0, wrong = 0;
    for (const auto &file : files) {
        lib_set_print_hook(nullptr, swallow);
        LPX *lp = lpx_read_mps(file.string().c_str());
        if (lp == nullptr) {
            lib_set_print_hook(nullptr, nullptr);
            std::printf("%-10s cannot be read\n", file.stem().c_str());
            wrong++;
            continue;
        }
        InteriorLog log;
        lib_set_print_hook(&log, InteriorLog::hook);
        auto t0 = std::chrono::steady_clock::now();
        if (!standard) lpx_scale_prob(lp);
        int ret = lpx_interior(lp);
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        lib_set_print_hook(nullptr, nullptr);
        int stat = lpx_ipt_status(lp);
        double obj = lpx_ipt_obj_val(lp);
        std::string name = file.stem().string();
        char err[32];
        bool near = near_optimum(optima, name, obj, 1e-6, err);
        bool ok = ret == LPX_E_OK && stat == LPX_T_OPT && near;
        if (ok)
            solved++;
        else
            wrong++;
        std::printf("%-10s %6d %6d %4d %-6s %20.10e %9s %5d %8.1e %8.1e %8.1e %8d %8d %8.3f%s\n",
                    name.c_str(), lpx_get_num_rows(lp), lpx_get_num_cols(lp), ret,
                    stat == LPX_T_OPT ? "OPT" : "UNDEF", obj, err, log.iter, log.rpi, log.rdi,
                    log.gap, log.nz_s, log.nz_u, secs, ok ? "" : "  <-- FAILED");
        total_time += secs;
        lpx_delete_prob(lp);
    }
    std::printf("total: %zu problems, %d solved to the optimum, %d not; %.3f s\n", files.size(),
                solved, wrong, total_time);
    return wrong == 0 ? 0 : 1;
}

// What the presolver leaves of a problem, and the time it takes: loading,
// presolving and building the reduced problem.
struct Reduced {
    int rows = 0, cols = 0, nonzeros = 0;
    double seconds = 0.0;
};

Reduced presolve_only(LPX *lp) {
    Reduced r;
    double t0 = bench::seconds_now();
    LPP *lpp = lpp_create_wksp();
    lpp_load_orig(lpp, lp);
    LPX *prob = nullptr;
    if (lpp_presolve(lpp) == 0 && lpp->row_ptr != nullptr) prob = lpp_build_prob(lpp);
    r.seconds = bench::seconds_now() - t0;
    if (prob != nullptr) {
        r.rows = lpx_get_num_rows(prob);
        r.cols = lpx_get_num_cols(prob);
        r.nonzeros = lpx_get_num_nz(prob);
        lpx_delete_prob(prob);
    }
    lpp_delete_wksp(lpp);
    return r;
}

} // namespace

int main(int argc, char **argv) {
    std::filesystem::path dir =
        std::filesystem::path(OVIX_SOURCE_DIR) / ".." / "shared" / "data" / "netlib";
    bool dual = false, textbook = false, standard = false, presol = false, interior = false;
    int it_lim = -1;
    for (int a = 1; a < argc; a++) {
        if (std::strcmp(argv[a], "--itlim") == 0 && a + 1 < argc)
            it_lim = std::atoi(argv[++a]);
        else if (std::strcmp(argv[a], "--dual") == 0)
            dual = true;
        else if (std::strcmp(argv[a], "--textbook") == 0)
            textbook = true;
        else if (std::strcmp(argv[a], "--std") == 0)
            standard = true;
        else if (std::strcmp(argv[a], "--presol") == 0)
            presol = true;
        else if (std::strcmp(argv[a], "--interior") == 0)
            interior = true;
        else
            dir = argv[a];
    }
    std::vector<std::filesystem::path> files = bench::mps_files(dir);
    auto optima = read_optima(dir / "optimal.tsv");
    if (interior) return run_interior(files, optima, standard);

    if (presol)
        std::printf("%-10s %6s %6s %7s %6s %6s %7s %4s %-6s %20s %10s %7s %8s %8s %8s %10s\n",
                    "name", "rows", "cols", "nonzero", "p.rows", "p.cols", "p.nzero", "ret",
                    "status", "objective", "rel.error", "iters", "presolve", "seconds", "plain",
                    "peak.bytes");
    else
        std::printf("%-10s %6s %6s %7s %4s %-6s %20s %10s %7s %8s %8s %8s %9s %10s\n", "name",
                    "rows", "cols", "nonzero", "ret", "status", "objective", "rel.error", "iters",
                    "seconds", "cpu_s", "us/iter", "kkt", "peak.bytes");
    LIBENV *env = lib_env_ptr();
    double total_time = 0.0, worst_time = 0.0, total_cpu = 0.0, total_presolve = 0.0,
           total_plain = 0.0;
    long reduced_rows = 0, reduced_cols = 0, reduced_nonzeros = 0;
    long total_iters = 0;
    int solved = 0, wrong = 0;
    for (const auto &file : files) {
        env->mem_total_peak = env->mem_total;
        lib_set_print_hook(nullptr, swallow);
        LPX *lp = lpx_read_mps(file.string().c_str());
        if (lp == nullptr) {
            lib_set_print_hook(nullptr, nullptr);
            std::printf("%-10s cannot be read\n", file.stem().c_str());
            wrong++;
            continue;
        }
        auto set_parms = [&](LPX *prob) {
            if (dual) lpx_set_int_parm(prob, LPX_K_DUAL, 1);
            if (textbook) lpx_set_int_parm(prob, LPX_K_PRICE, 0);
            lpx_set_int_parm(prob, LPX_K_ITLIM, it_lim);
        };
        auto solve_plain = [&](LPX *prob) {
            if (standard) {
                lpx_std_basis(prob);
            } else {
                lpx_scale_prob(prob);
                lpx_adv_basis(prob);
            }
            return lpx_simplex(prob);
        };
        set_parms(lp);
        Reduced reduced;
        double plain_secs = 0.0;
        if (presol) {
            // The same solve without the presolver first, on a copy read anew.
            LPX *copy = lpx_read_mps(file.string().c_str());
            set_parms(copy);
            double t0 = bench::seconds_now();
            solve_plain(copy);
            plain_secs = bench::seconds_now() - t0;
            lpx_delete_prob(copy);
            reduced = presolve_only(lp);
            env->mem_total_peak = env->mem_total;
        }
        auto t0 = std::chrono::steady_clock::now();
        double c0 = cpu_seconds();
        int ret;
        if (presol) {
            lpx_set_int_parm(lp, LPX_K_PRESOL, 1);
            ret = lpx_simplex(lp);
        } else {
            ret = solve_plain(lp);
        }
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        double cpu = cpu_seconds() - c0;
        lib_set_print_hook(nullptr, nullptr);
        int stat = lpx_get_status(lp);
        double obj = lpx_get_obj_val(lp);
        int iters = lpx_get_int_parm(lp, LPX_K_ITCNT);
        std::string name = file.stem().string();
        char err[32];
        bool near = near_optimum(optima, name, obj, 1e-7, err);
        bool ok = ret == LPX_E_OK && stat == LPX_OPT && near;
        char kkt[10] = "-";
        if (!presol && stat == LPX_OPT) {
            char unscaled[5], scaled[5];
            bool good = kkt_letters(lp, 0, unscaled);
            good = kkt_letters(lp, 1, scaled) && good;
            std::snprintf(kkt, sizeof kkt, "%s/%s", unscaled, scaled);
            ok = ok && good;
        }
        if (ok)
            solved++;
        else
            wrong++;
        if (presol)
            std::printf("%-10s %6d %6d %7d %6d %6d %7d %4d %-6s %20.10e %10s %7d %8.3f %8.3f %8.3f "
                        "%10d%s\n",
                        name.c_str(), lpx_get_num_rows(lp), lpx_get_num_cols(lp),
                        lpx_get_num_nz(lp), reduced.rows, reduced.cols, reduced.nonzeros, ret,
                        status_name(stat), obj, err, iters, reduced.seconds, secs, plain_secs,
                        env->mem_total_peak, ok ? "" : "  <-- FAILED");
        else
            std::printf(
                "%-10s %6d %6d %7d %4d %-6s %20.10e %10s %7d %8.3f %8.3f %8.1f %9s %10d%s\n",
                name.c_str(), lpx_get_num_rows(lp), lpx_get_num_cols(lp), lpx_get_num_nz(lp), ret,
                status_name(stat), obj, err, iters, secs, cpu, iters > 0 ? 1e6 * cpu / iters : 0.0,
                kkt, env->mem_total_peak, ok ? "" : "  <-- FAILED");
        total_presolve += reduced.seconds;
        total_plain += plain_secs;
        reduced_rows += reduced.rows;
        reduced_cols += reduced.cols;
        reduced_nonzeros += reduced.nonzeros;
        total_time += secs;
        total_cpu += cpu;
        worst_time = std::max(worst_time, secs);
        total_iters += iters;
        lpx_delete_prob(lp);
    }
    std::printf("total: %zu problems, %d solved to the optimum, %d not; %ld iterations; %.3f s "
                "(slowest %.3f s); %.3f s CPU, %.1f us per iteration\n",
                files.size(), solved, wrong, total_iters, total_time, worst_time, total_cpu,
                total_iters > 0 ? 1e6 * total_cpu / static_cast<double>(total_iters) : 0.0);
    if (presol)
        std::printf("presolver: %ld rows, %ld columns, %ld non-zeros left in all; presolving "
                    "%.3f s; without the presolver %.3f s\n",
                    reduced_rows, reduced_cols, reduced_nonzeros, total_presolve, total_plain);
    return wrong == 0 ? 0 : 1;
}
