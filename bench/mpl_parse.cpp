// Parsing a generated model section of 10^5 lines (sets, parameters,
// variables, constraints and statements with expressions of every level,
// each statement on its own line), written to a scratch folder first.
// Prints the best of several reads as seconds and MB/s of the file, and the
// time of generating the model afterwards.
//
// Usage: mpl_parse [lines] [repeats] [scratch folder]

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

// Groups of eight statements, one per line, until the line count is reached.
bool write_model(const std::string &path, int lines) {
    FILE *fp = std::fopen(path.c_str(), "w");
    if (fp == nullptr) return false;
    std::fprintf(fp, "set I := 1..4;\n");
    int written = 1;
    for (int k = 0; written < lines - 1; k++) {
        // every line names the objects of its group by k
        const char *group[] = {
            "set S# := {1, 2, 3} union 1..9 by 2 diff {2};\n",
            "param p#{i in I} integer, >= 0 := if i > 2 then i * 3 else (i + 1) ^ 2;\n",
            "param s# symbolic := 'name' & #;\n",
            "var x#{i in I} >= 0, <= 10 + i;\n",
            "s.t. c#{i in I: i mod 2 = 0}: sum{j in I, t in S#: j <= i} p#[j] * x#[j] <= "
            "100 - i;\n",
            "s.t. r#: 1 <= x#[1] - 2 * x#[2] + x#[3] / 4 <= 8;\n",
            "check{i in I}: p#[i] >= 0 and not (i in {}) or i < 0;\n",
            "display{i in I} p#[i], x#[i];\n"};
        std::string id = std::to_string(k);
        for (const char *text : group) {
            if (written == lines - 1) break;
            for (const char *c = text; *c != '\0'; c++)
                if (*c == '#')
                    std::fputs(id.c_str(), fp);
                else
                    std::fputc(*c, fp);
            written++;
        }
    }
    std::fprintf(fp, "end;\n");
    return std::fclose(fp) == 0;
}

} // namespace

int main(int argc, char **argv) {
    int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    int repeats = argc > 2 ? std::atoi(argv[2]) : 5;
    std::string scratch =
        argc > 3 ? argv[3] : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    std::string path = scratch + "/ovix_bench_model.mod";
    if (!write_model(path, lines)) {
        std::fprintf(stderr, "mpl_parse: cannot write %s\n", path.c_str());
        return 1;
    }
    struct stat st;
    stat(path.c_str(), &st);
    lib_set_print_hook(nullptr, quiet);
    double best_read = 1e30, best_generate = 1e30;
    int rows = 0, cols = 0;
    for (int r = 0; r < repeats; r++) {
        MPL *mpl = mpl_initialize();
        double t0 = seconds_now();
        int state = mpl_read_model(mpl, path.c_str(), 0);
        double t1 = seconds_now();
        if (state != 1) {
            // once more with the messages shown
            lib_set_print_hook(nullptr, nullptr);
            mpl_terminate(mpl);
            mpl = mpl_initialize();
            mpl_read_model(mpl, path.c_str(), 0);
            mpl_terminate(mpl);
            std::fprintf(stderr, "mpl_parse: the model did not read\n");
            return 1;
        }
        state = mpl_generate(mpl, "/dev/null");
        double t2 = seconds_now();
        if (state != 3) {
            std::fprintf(stderr, "mpl_parse: the model did not generate (state %d)\n", state);
            return 1;
        }
        rows = mpl_get_num_rows(mpl);
        cols = mpl_get_num_cols(mpl);
        mpl_terminate(mpl);
        best_read = std::min(best_read, t1 - t0);
        best_generate = std::min(best_generate, t2 - t1);
    }
    std::remove(path.c_str());
    double bytes = static_cast<double>(st.st_size);
    std::printf("%10s %10s %10s %10s %12s %8s %8s\n", "lines", "bytes", "parse s", "MB/s",
                "generate s", "rows", "columns");
    std::printf("%10d %10.0f %10.3f %10.1f %12.3f %8d %8d\n", lines, bytes, best_read,
                bytes / best_read / 1e6, best_generate, rows, cols);
    return 0;
}
