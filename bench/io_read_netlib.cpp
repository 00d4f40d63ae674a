// Reading speed of the fixed MPS reader on the shared Netlib files: the best
// of several reads of each file, and the total as MB/s.
//
// Usage: io_read_netlib [netlib folder] [repeats]

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_util.h"
#include "ovix.h"

using bench::quiet;
using bench::seconds_now;

// Takes problem names from optimal.tsv in the data folder, reads the matching .mps file of each
// one repeatedly, and prints the fastest read beside the problem's dimensions. Sizes come from
// stat and times from a clock around the reader alone; both are summed for the closing line. An
// empty list, a missing file or a failed read ends the run with status 1.
int main(int argc, char **argv) {
    std::string dir = argc > 1 ? argv[1] : OVIX_NETLIB_DIR;
    int repeats = argc > 2 ? std::atoi(argv[2]) : 20;
    std::ifstream list(dir + "/optimal.tsv");
    std::vector<std::string> names;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        // Keeps the text before the first tab. Without a tab, find returns npos and substr keeps
        // the whole line.
        names.push_back(line.substr(0, line.find('\t')));
    }
    // A list that cannot be opened yields no lines, so it ends up here too.
    if (names.empty()) {
        std::fprintf(stderr, "io_read_netlib: no problems listed in %s/optimal.tsv\n", dir.c_str());
        return 1;
    }
    lib_set_print_hook(nullptr, quiet);
    std::printf("%-10s %10s %8s %8s %8s %10s %9s\n", "problem", "bytes", "rows", "cols", "nz",
                "best ms", "MB/s");
    double total_bytes = 0, total_time = 0;
    for (const auto &name : names) {
        std::string path = dir + "/" + name + ".mps";
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            std::fprintf(stderr, "io_read_netlib: %s missing\n", path.c_str());
            return 1;
        }
        double best = 1e30;
        int m = 0, n = 0, nz = 0;
        for (int r = 0; r < repeats; r++) {
            double t0 = seconds_now();
            LPX *lp = lpx_read_mps(path.c_str());
            // The span closes before the null check, the size queries and the delete, so none of
            // them count as reading time.
            double t = seconds_now() - t0;
            if (lp == nullptr) {
                std::fprintf(stderr, "io_read_netlib: %s not read\n", path.c_str());
                return 1;
            }
            m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp), nz = lpx_get_num_nz(lp);
            lpx_delete_prob(lp);
            best = std::min(best, t);
        }
        double bytes = static_cast<double>(st.st_size);
        total_bytes += bytes;
        // Adds one best time per file, matching the single count of its bytes above.
        total_time += best;
        std::printf("%-10s %10.0f %8d %8d %8d %10.3f %9.1f\n", name.c_str(), bytes, m, n, nz,
                    best * 1e3, bytes / best / 1e6);
    }
    std::printf("%-10s %10.0f %8s %8s %8s %10.3f %9.1f\n", "all", total_bytes, "", "", "",
                total_time * 1e3, total_bytes / total_time / 1e6);
    return 0;
}
