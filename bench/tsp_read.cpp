// Reading generated TSP instances: 10^5 nodes with EUC_2D coordinates and a
// FULL_MATRIX of 3000 nodes, written to a scratch folder first.  Prints the
// best of several reads as seconds and MB/s of the file.
//
// Usage: tsp_read [repeats] [scratch folder]

#include <sys/stat.h>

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

// Writes n nodes numbered from 1, with coordinates in [0, 1e6) before rounding to three decimals.
// The fixed seed makes runs of one build read the same data. The result of fclose counts too,
// because the last buffered bytes are written only there.
bool write_euc_2d(const std::string &path, int n) {
    FILE *fp = std::fopen(path.c_str(), "w");
    if (fp == nullptr) return false;
    std::mt19937 rng(20240518);
    std::uniform_real_distribution<double> coord(0.0, 1e6);
    std::fprintf(fp,
                 "NAME: euc%d\nTYPE: TSP\nCOMMENT: uniform random points\nDIMENSION: %d\n"
                 "EDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n",
                 n, n);
    for (int i = 1; i <= n; i++) std::fprintf(fp, "%d %.3f %.3f\n", i, coord(rng), coord(rng));
    std::fprintf(fp, "EOF\n");
    return std::fclose(fp) == 0;
}

// Each off-diagonal weight is drawn on its own, so the entries (i, j) and (j, i) usually differ,
// which is why the type is ATSP.
bool write_full_matrix(const std::string &path, int n) {
    FILE *fp = std::fopen(path.c_str(), "w");
    if (fp == nullptr) return false;
    std::mt19937 rng(20240519);
    std::uniform_int_distribution<int> weight(1, 99999);
    std::fprintf(fp,
                 "NAME: full%d\nTYPE: ATSP\nDIMENSION: %d\nEDGE_WEIGHT_TYPE: EXPLICIT\n"
                 "EDGE_WEIGHT_FORMAT: FULL_MATRIX\nEDGE_WEIGHT_SECTION\n",
                 n, n);
    // Row by row, with zeros on the diagonal. A line ends after 20 numbers or at the end of a row,
    // so n = 3000 gives 150 lines a row.
    for (int i = 1; i <= n; i++)
        for (int j = 1; j <= n; j++)
            std::fprintf(fp, "%d%c", i == j ? 0 : weight(rng), j % 20 == 0 || j == n ? '\n' : ' ');
    std::fprintf(fp, "EOF\n");
    return std::fclose(fp) == 0;
}

} // namespace

int main(int argc, char **argv) {
    int repeats = argc > 1 ? std::atoi(argv[1]) : 5;
    std::string scratch =
        argc > 2 ? argv[2] : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    struct Case {
        const char *name;
        int n;
        bool (*write)(const std::string &, int);
    } cases[] = {{"EUC_2D", 100000, write_euc_2d}, {"FULL_MATRIX", 3000, write_full_matrix}};
    lib_set_print_hook(nullptr, quiet);
    std::printf("%-12s %8s %12s %10s %10s %14s\n", "instance", "nodes", "bytes", "read s", "MB/s",
                "tour length");
    for (const Case &c : cases) {
        std::string path = scratch + "/ovix_bench_tsp_" + c.name + ".tsp";
        if (!c.write(path, c.n)) {
            std::fprintf(stderr, "tsp_read: cannot write %s\n", path.c_str());
            return 1;
        }
        struct stat st;
        stat(path.c_str(), &st);
        // 1e30 is above any real read time, so the first read replaces it.
        double bytes = static_cast<double>(st.st_size), best = 1e30;
        long long length = 0;
        for (int r = 0; r < repeats; r++) {
            // Only tsp_read_data lies between the two clock readings; summing the tour and freeing
            // the data are not timed.
            double t0 = seconds_now();
            TSP *tsp = tsp_read_data(path.c_str());
            double t1 = seconds_now();
            if (tsp == nullptr) {
                std::fprintf(stderr, "tsp_read: %s not read\n", path.c_str());
                return 1;
            }
            best = std::min(best, t1 - t0);
            // The tour 1, 2, ..., n: proof that the data arrived.
            length = 0;
            // i % n + 1 closes the tour: with n = 3000, node 2999 leads to 3000 and node 3000 back
            // to 1. The sum needs long long, since 100000 edges averaging about 5e5 come to some
            // 5e10.
            for (int i = 1; i <= c.n; i++) length += tsp_distance(tsp, i, i % c.n + 1);
            tsp_free_data(tsp);
        }
        std::remove(path.c_str());
        // MB means 10^6 bytes here: 50000000 bytes in 0.5 s print as 100.0.
        std::printf("%-12s %8d %12.0f %10.3f %10.1f %14lld\n", c.name, c.n, bytes, best,
                    bytes / best / 1e6, length);
    }
    return 0;
}
