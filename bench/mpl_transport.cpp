// A generated transportation model with its data file: M sources and N
// sinks, every source shipping to every sink (M N arcs and columns, 2 M N
// non-zeros in the constraints and M N in the objective).  Times reading the
// model and the data, generating, and building the problem object, with the
// peak of the library's memory.  The default is 1000 x 1000.
//
// Usage: mpl_transport [M] [N] [scratch folder]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "bench_util.h"
#include "ovix.h"

using bench::quiet;
using bench::seconds_now;

namespace {

// Supply, demand and cost are declared here without values, which come from the separate data
// file, so reading the model and reading the data can be timed apart.
const char *const kModel = "set I;\nset J;\n"
                           "param supply{I} >= 0;\nparam demand{J} >= 0;\n"
                           "param cost{I, J} >= 0;\n"
                           "var x{I, J} >= 0;\n"
                           "minimize total: sum{i in I, j in J} cost[i, j] * x[i, j];\n"
                           "s.t. ship{i in I}: sum{j in J} x[i, j] <= supply[i];\n"
                           "s.t. need{j in J}: sum{i in I} x[i, j] >= demand[j];\n"
                           "end;\n";

// The numbers make the problem feasible for every positive m and n: shipping one unit on every arc
// takes n of the 2 n units at each source and brings exactly the m units each sink demands. With
// 1000 x 1000, supply totals 2000000 against a demand of 1000000.
bool write_data(const std::string &path, int m, int n) {
    FILE *fp = std::fopen(path.c_str(), "w");
    if (fp == nullptr) return false;
    // The fixed seed gives the same costs on every run of a given size, so timings can be
    // compared.
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<int> cost(1, 999);
    std::fprintf(fp, "data;\nset I :=");
    for (int i = 1; i <= m; i++) std::fprintf(fp, " s%d", i);
    std::fprintf(fp, ";\nset J :=");
    for (int j = 1; j <= n; j++) std::fprintf(fp, " d%d", j);
    std::fprintf(fp, ";\nparam supply :=");
    for (int i = 1; i <= m; i++) std::fprintf(fp, " s%d %d", i, 2 * n);
    std::fprintf(fp, ";\nparam demand :=");
    for (int j = 1; j <= n; j++) std::fprintf(fp, " d%d %d", j, m);
    // The cost table names its columns once; each row below must then hold n numbers in that same
    // order of sinks.
    std::fprintf(fp, ";\nparam cost :");
    for (int j = 1; j <= n; j++) std::fprintf(fp, " d%d", j);
    std::fprintf(fp, " :=\n");
    for (int i = 1; i <= m; i++) {
        std::fprintf(fp, "s%d", i);
        for (int j = 1; j <= n; j++) std::fprintf(fp, " %d", cost(rng));
        std::fprintf(fp, "\n");
    }
    std::fprintf(fp, ";\nend;\n");
    // Buffered output may reach the disk only at the close, so a full disk can show up here.
    return std::fclose(fp) == 0;
}

} // namespace

int main(int argc, char **argv) {
    int m = argc > 1 ? std::atoi(argv[1]) : 1000;
    int n = argc > 2 ? std::atoi(argv[2]) : 1000;
    std::string scratch =
        argc > 3 ? argv[3] : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    std::string model = scratch + "/ovix_bench_transport.mod";
    std::string data = scratch + "/ovix_bench_transport.dat";
    FILE *fp = std::fopen(model.c_str(), "w");
    // The order matters: the stream is tested before use, and the model is closed, hence flushed,
    // before the translator opens it by name.
    if (fp == nullptr || std::fputs(kModel, fp) < 0 || std::fclose(fp) != 0 ||
        !write_data(data, m, n)) {
        std::fprintf(stderr, "mpl_transport: cannot write the files in %s\n", scratch.c_str());
        return 1;
    }
    lib_set_print_hook(nullptr, quiet);
    double t0 = seconds_now();
    MPL *mpl = mpl_initialize();
    // The expected states 1, 2 and 3 mark model read, data read and model generated; once one is
    // missed, ok keeps the later stages from running.
    int ok = mpl_read_model(mpl, model.c_str(), 1) == 1;
    double t1 = seconds_now();
    ok = ok && mpl_read_data(mpl, data.c_str()) == 2;
    double t2 = seconds_now();
    ok = ok && mpl_generate(mpl, "/dev/null") == 3;
    double t3 = seconds_now();
    LPX *lp = ok ? lpx_extract_prob(mpl) : nullptr;
    double t4 = seconds_now();
    // Taken while translator and problem object both exist; the division drops the fraction of a
    // megabyte.
    int peak_mb = lib_env_ptr()->mem_total_peak / (1024 * 1024);
    if (lp == nullptr) {
        lib_set_print_hook(nullptr, nullptr);
        std::fprintf(stderr, "mpl_transport: the model did not translate\n");
        return 1;
    }
    // The problem object outlives the translator and is still queried below. This time is reported
    // separately, outside the total.
    mpl_terminate(mpl);
    double t5 = seconds_now();
    std::printf("%6s %6s %8s %8s %9s %8s %10s %8s %8s %8s %8s\n", "M", "N", "rows", "columns",
                "non-zeros", "model s", "data s", "gen s", "build s", "total s", "peak MB");
    std::printf("%6d %6d %8d %8d %9d %8.3f %10.3f %8.3f %8.3f %8.3f %8d\n", m, n,
                lpx_get_num_rows(lp), lpx_get_num_cols(lp), lpx_get_num_nz(lp), t1 - t0, t2 - t1,
                t3 - t2, t4 - t3, t4 - t0, peak_mb);
    std::printf("(terminating the translator afterwards took %.3f s)\n", t5 - t4);
    lpx_delete_prob(lp);
    std::remove(model.c_str());
    std::remove(data.c_str());
    return 0;
}
