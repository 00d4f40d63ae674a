// Writing and reading back the largest shared Netlib problems in each file
// format: the best of several runs, as MB/s of the file written or read.
//
// Usage: io_formats [netlib folder] [repeats] [scratch folder]

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_util.h"
#include "ovix.h"

using bench::quiet;
using bench::seconds_now;

namespace {

// Times four writer and reader pairs on five problems and prints one row for each format and
// problem, then a total per format. Each table entry joins a writer with the reader for its
// output, so one loop in main serves all the formats. The source problem is read from fixed MPS,
// then repeatedly written to and read back from a scratch file, which is removed once its size is
// known.
struct Format {
    const char *name, *suffix;
    int (*write)(LPX *, const char *);
    LPX *(*read)(const char *);
};

const Format kFormats[] = {{"fixed MPS", "mps", lpx_write_mps, lpx_read_mps},
                           {"free MPS", "fmps", lpx_write_freemps, lpx_read_freemps},
                           {"CPLEX LP", "lp", lpx_write_cpxlp, lpx_read_cpxlp},
                           {"plain text", "txt", lpx_write_prob, lpx_read_prob}};

// The five problems with the most non-zeros.
const char *const kProblems[] = {"ship04s", "scsd6", "pilot4", "forplan", "shell"};

} // namespace

int main(int argc, char **argv) {
    std::string dir = argc > 1 ? argv[1] : OVIX_NETLIB_DIR;
    int repeats = argc > 2 ? std::atoi(argv[2]) : 10;
    // The third argument wins, then TMPDIR if it is set, then /tmp.
    std::string scratch =
        argc > 3 ? argv[3] : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    lib_set_print_hook(nullptr, quiet);
    std::printf("%-10s %-10s %10s %10s %10s %10s %10s\n", "problem", "format", "bytes", "write ms",
                "write MB/s", "read ms", "read MB/s");
    for (const auto &f : kFormats) {
        double bytes_all = 0, write_all = 0, read_all = 0;
        for (const char *name : kProblems) {
            std::string path = dir + "/" + name + ".mps";
            LPX *lp = lpx_read_mps(path.c_str());
            if (lp == nullptr) {
                std::fprintf(stderr, "io_formats: %s not read\n", path.c_str());
                return 1;
            }
            lpx_set_int_parm(lp, LPX_K_MPSORIG, 1);
            std::string out = scratch + "/ovix_bench_" + name + "." + f.suffix;
            // The start value exceeds any real timing, so the first run replaces it. The two
            // minima are independent: the best write and the best read may come from different
            // runs.
            double best_write = 1e30, best_read = 1e30;
            for (int r = 0; r < repeats; r++) {
                double t0 = seconds_now();
                if (f.write(lp, out.c_str()) != 0) {
                    std::fprintf(stderr, "io_formats: cannot write %s\n", out.c_str());
                    return 1;
                }
                // One clock reading ends the write span and starts the read span.
                double t1 = seconds_now();
                LPX *back = f.read(out.c_str());
                double t2 = seconds_now();
                if (back == nullptr) {
                    std::fprintf(stderr, "io_formats: cannot read %s back\n", out.c_str());
                    return 1;
                }
                // Every read creates a new problem object; it is freed here, after t2, so its
                // release is not timed. The source lp stays alive for the next write.
                lpx_delete_prob(back);
                best_write = std::min(best_write, t1 - t0);
                best_read = std::min(best_read, t2 - t1);
            }
            struct stat st;
            stat(out.c_str(), &st);
            double bytes = static_cast<double>(st.st_size);
            std::remove(out.c_str());
            lpx_delete_prob(lp);
            // Summing bytes and times weights the total rate by time: 1 MB in 10 ms and 1 MB in 30
            // ms give 2 MB in 40 ms, or 50 MB/s, not the mean of 100 and 33.3.
            bytes_all += bytes, write_all += best_write, read_all += best_read;
            std::printf("%-10s %-10s %10.0f %10.3f %10.1f %10.3f %10.1f\n", name, f.name, bytes,
                        best_write * 1e3, bytes / best_write / 1e6, best_read * 1e3,
                        bytes / best_read / 1e6);
        }
        std::printf("%-10s %-10s %10.0f %10.3f %10.1f %10.3f %10.1f\n", "all five", f.name,
                    bytes_all, write_all * 1e3, bytes_all / write_all / 1e6, read_all * 1e3,
                    bytes_all / read_all / 1e6);
    }
    return 0;
}
