// Solves every MPS file of a folder with the simplex method and prints one
// row per problem: size, outcome, error against optimal.tsv, iterations,
// wall and CPU time, CPU time per iteration, the quality letters of the
// optimality check (primal equations, primal bounds, dual equations, dual
// bounds; unscaled/scaled) and peak library memory.  A problem fails when it
// is not solved to the optimum or a quality letter is worse than 'M'.
//
// usage: bench_netlib [folder] [--dual] [--textbook] [--std] [--itlim N]
//   folder      default: ../shared/data/netlib beside the source tree
//   --dual      DUAL = 1
//   --textbook  PRICE = 0
//   --std       no scaling and the standard basis instead of the advanced one
//   --itlim N   ITLIM = N for every problem (textbook pricing can stall)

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

} // namespace

int main(int argc, char **argv) {
    std::filesystem::path dir =
        std::filesystem::path(OVIX_SOURCE_DIR) / ".." / "shared" / "data" / "netlib";
    bool dual = false, textbook = false, standard = false;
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
        else
            dir = argv[a];
    }
    std::vector<std::filesystem::path> files;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".mps") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    auto optima = read_optima(dir / "optimal.tsv");

    std::printf("%-10s %6s %6s %7s %4s %-6s %20s %10s %7s %8s %8s %8s %9s %10s\n", "name", "rows",
                "cols", "nonzero", "ret", "status", "objective", "rel.error", "iters", "seconds",
                "cpu_s", "us/iter", "kkt", "peak.bytes");
    LIBENV *env = lib_env_ptr();
    double total_time = 0.0, worst_time = 0.0, total_cpu = 0.0;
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
        if (dual) lpx_set_int_parm(lp, LPX_K_DUAL, 1);
        if (textbook) lpx_set_int_parm(lp, LPX_K_PRICE, 0);
        lpx_set_int_parm(lp, LPX_K_ITLIM, it_lim);
        auto t0 = std::chrono::steady_clock::now();
        double c0 = cpu_seconds();
        if (standard) {
            lpx_std_basis(lp);
        } else {
            lpx_scale_prob(lp);
            lpx_adv_basis(lp);
        }
        int ret = lpx_simplex(lp);
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        double cpu = cpu_seconds() - c0;
        lib_set_print_hook(nullptr, nullptr);
        int stat = lpx_get_status(lp);
        double obj = lpx_get_obj_val(lp);
        int iters = lpx_get_int_parm(lp, LPX_K_ITCNT);
        std::string name = file.stem().string();
        char err[32] = "-";
        bool ok = ret == LPX_E_OK && stat == LPX_OPT;
        auto it = optima.find(name);
        if (it != optima.end()) {
            double rel = std::fabs(obj - it->second) / (1.0 + std::fabs(it->second));
            std::snprintf(err, sizeof err, "%.1e", rel);
            ok = ok && rel <= 1e-7;
        }
        char kkt[10] = "-";
        if (stat == LPX_OPT) {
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
        std::printf("%-10s %6d %6d %7d %4d %-6s %20.10e %10s %7d %8.3f %8.3f %8.1f %9s %10d%s\n",
                    name.c_str(), lpx_get_num_rows(lp), lpx_get_num_cols(lp), lpx_get_num_nz(lp),
                    ret, status_name(stat), obj, err, iters, secs, cpu,
                    iters > 0 ? 1e6 * cpu / iters : 0.0, kkt, env->mem_total_peak,
                    ok ? "" : "  <-- FAILED");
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
    return wrong == 0 ? 0 : 1;
}
