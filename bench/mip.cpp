// Solves every MPS file of a folder as a MIP (the LP relaxation by the
// simplex method, then lpx_integer) and prints one row per problem: size,
// status, objective, error against optimal.tsv, nodes, simplex iterations,
// time, nodes per second and peak library memory.
//
// usage: mip [folder] [--tmlim S] [--branch N] [--btrack N] [--all]
//   folder      default: ../shared/data/mip beside the source tree
//   --tmlim S   time limit of each run in seconds (default 60)
//   --branch N  BRANCH = N, --btrack N  BTRACK = N (defaults of the library)
//   --all       every BRANCH x BTRACK combination for every problem
//
// Nodes are those of the final progress line: active ones plus those already
// removed from the tree (all nodes ever created when the search is complete).

#include <algorithm>
#include <cmath>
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

struct Known {
    bool feasible;
    double optimum;
};

std::map<std::string, Known> read_optima(const std::filesystem::path &tsv) {
    std::map<std::string, Known> opt;
    std::ifstream in(tsv);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, value;
        int rows, cols, nz, ints;
        if (!(fields >> name >> rows >> cols >> nz >> ints >> value)) continue;
        opt[name] =
            value == "infeasible" ? Known{false, 0.0} : Known{true, std::atof(value.c_str())};
    }
    return opt;
}

const char *status_name(int stat) {
    switch (stat) {
    case LPX_I_OPT:
        return "OPT";
    case LPX_I_FEAS:
        return "FEAS";
    case LPX_I_NOFEAS:
        return "NOFEAS";
    default:
        return "UNDEF";
    }
}

// Keeps the last progress line of the search and swallows everything else.
int keep_progress(void *info, const char *msg) {
    if (msg[0] == '+') *static_cast<std::string *>(info) = msg;
    return 1;
}

long nodes_of(const std::string &progress) {
    size_t open = progress.rfind('(');
    if (open == std::string::npos) return 0;
    long active = 0, removed = 0;
    if (std::sscanf(progress.c_str() + open, "(%ld; %ld)", &active, &removed) != 2) return 0;
    return active + removed;
}

struct Totals {
    int runs = 0, wrong = 0;
    long nodes = 0, iters = 0;
    double seconds = 0.0;
};

void run(const std::filesystem::path &file, const std::map<std::string, Known> &optima,
         double tm_lim, int branch, int btrack, Totals &totals) {
    LIBENV *env = lib_env_ptr();
    std::string name = file.stem().string();
    env->mem_total_peak = env->mem_total;
    std::string progress;
    lib_set_print_hook(&progress, keep_progress);
    LPX *lp = lpx_read_mps(file.string().c_str());
    if (lp == nullptr) lp = lpx_read_freemps(file.string().c_str());
    if (lp == nullptr) {
        lib_set_print_hook(nullptr, nullptr);
        std::printf("%-10s cannot be read\n", name.c_str());
        totals.wrong++;
        return;
    }
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    lpx_set_real_parm(lp, LPX_K_TMLIM, tm_lim);
    if (branch >= 0) lpx_set_int_parm(lp, LPX_K_BRANCH, branch);
    if (btrack >= 0) lpx_set_int_parm(lp, LPX_K_BTRACK, btrack);
    double t0 = bench::seconds_now();
    lpx_scale_prob(lp);
    lpx_adv_basis(lp);
    int ret = lpx_simplex(lp);
    bool mip = lpx_get_class(lp) == LPX_MIP;
    if (ret == LPX_E_OK && lpx_get_status(lp) == LPX_OPT && mip) ret = lpx_integer(lp);
    double secs = bench::seconds_now() - t0;
    lib_set_print_hook(nullptr, nullptr);

    int stat = mip ? lpx_mip_status(lp) : LPX_I_UNDEF;
    double obj = mip ? lpx_mip_obj_val(lp) : 0.0;
    long nodes = nodes_of(progress);
    int iters = lpx_get_int_parm(lp, LPX_K_ITCNT);
    char err[32] = "-";
    bool ok = ret == LPX_E_OK;
    auto it = optima.find(name);
    if (it != optima.end()) {
        if (it->second.feasible) {
            double rel =
                std::fabs(obj - it->second.optimum) / (1.0 + std::fabs(it->second.optimum));
            std::snprintf(err, sizeof err, "%.1e", rel);
            ok = ok && stat == LPX_I_OPT && rel <= 1e-6;
        } else {
            ok = ok && stat == LPX_I_NOFEAS;
        }
    }
    totals.runs++;
    totals.wrong += !ok;
    totals.nodes += nodes;
    totals.iters += iters;
    totals.seconds += secs;
    std::printf("%-10s %2d %2d %5d %5d %5d %4d %-6s %17.9e %8s %8ld %8d %8.3f %9.0f %10d%s\n",
                name.c_str(), lpx_get_int_parm(lp, LPX_K_BRANCH),
                lpx_get_int_parm(lp, LPX_K_BTRACK), lpx_get_num_rows(lp), lpx_get_num_cols(lp),
                mip ? lpx_get_num_int(lp) : 0, ret, status_name(stat), obj, err, nodes, iters, secs,
                secs > 0.0 ? nodes / secs : 0.0, env->mem_total_peak, ok ? "" : "  <-- FAILED");
    std::fflush(stdout);
    lpx_delete_prob(lp);
}

} // namespace

int main(int argc, char **argv) {
    std::filesystem::path dir =
        std::filesystem::path(OVIX_SOURCE_DIR) / ".." / "shared" / "data" / "mip";
    double tm_lim = 60.0;
    int branch = -1, btrack = -1;
    bool all = false;
    for (int a = 1; a < argc; a++) {
        if (std::strcmp(argv[a], "--tmlim") == 0 && a + 1 < argc)
            tm_lim = std::atof(argv[++a]);
        else if (std::strcmp(argv[a], "--branch") == 0 && a + 1 < argc)
            branch = std::atoi(argv[++a]);
        else if (std::strcmp(argv[a], "--btrack") == 0 && a + 1 < argc)
            btrack = std::atoi(argv[++a]);
        else if (std::strcmp(argv[a], "--all") == 0)
            all = true;
        else
            dir = argv[a];
    }
    std::vector<std::filesystem::path> files = bench::mps_files(dir);
    auto optima = read_optima(dir / "optimal.tsv");

    std::printf("%-10s %2s %2s %5s %5s %5s %4s %-6s %17s %8s %8s %8s %8s %9s %10s\n", "name", "br",
                "bt", "rows", "cols", "ints", "ret", "status", "objective", "rel.err", "nodes",
                "iters", "seconds", "nodes/s", "peak.bytes");
    Totals totals;
    for (const auto &file : files) {
        if (!all) {
            run(file, optima, tm_lim, branch, btrack, totals);
            continue;
        }
        for (int br = 0; br <= 3; br++)
            for (int bt = 0; bt <= 3; bt++) run(file, optima, tm_lim, br, bt, totals);
    }
    std::printf("total: %d runs, %d not solved to the optimum; %ld nodes; %ld iterations; %.3f s\n",
                totals.runs, totals.wrong, totals.nodes, totals.iters, totals.seconds);
    return totals.wrong == 0 ? 0 : 1;
}
