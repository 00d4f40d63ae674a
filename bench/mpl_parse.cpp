// Parsing a generated model section of 10^5 lines (sets, parameters,
// variables, constraints and statements with expressions of every level,
// each statement on its own line), and a model of a few statements as long
// as that (a literal set, an argument list and an explicit sum of 10^5
// items each), written to a scratch folder first.  Prints the best of
// several reads as seconds and MB/s of the file, and the time of generating
// the model afterwards.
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

// A literal set, a min() and a sum, each of the given number of items.
bool write_long_statements(const std::string &path, int items) {
    FILE *fp = std::fopen(path.c_str(), "w");
    if (fp == nullptr) return false;
    std::fprintf(fp, "set E dimen 2 := {(0, 1)");
    for (int k = 1; k < items; k++) std::fprintf(fp, ", (%d, %d)", k, k + 1);
    std::fprintf(fp, "};\nparam m := min(0");
    for (int k = 1; k < items; k++) std::fprintf(fp, ", %d", k);
    std::fprintf(fp, ");\nparam s := 0");
    for (int k = 1; k < items; k++) std::fprintf(fp, " + %d", k);
    std::fprintf(fp, ";\ndisplay m, s;\nend;\n");
    return std::fclose(fp) == 0;
}

struct Timing {
    double read = 1e30, generate = 1e30;
    int rows = 0, cols = 0;
};

// The best of the repeated translations; false after the messages of a
// model that fails.
bool time_model(const std::string &path, int repeats, Timing &t) {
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
            std::fprintf(stderr, "mpl_parse: %s did not read\n", path.c_str());
            return false;
        }
        state = mpl_generate(mpl, "/dev/null");
        double t2 = seconds_now();
        if (state != 3) {
            std::fprintf(stderr, "mpl_parse: %s did not generate (state %d)\n", path.c_str(),
                         state);
            return false;
        }
        t.rows = mpl_get_num_rows(mpl);
        t.cols = mpl_get_num_cols(mpl);
        mpl_terminate(mpl);
        t.read = std::min(t.read, t1 - t0);
        t.generate = std::min(t.generate, t2 - t1);
    }
    return true;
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
    std::string long_path = scratch + "/ovix_bench_long.mod";
    if (!write_long_statements(long_path, lines)) {
        std::fprintf(stderr, "mpl_parse: cannot write %s\n", long_path.c_str());
        return 1;
    }
    lib_set_print_hook(nullptr, quiet);
    std::printf("%-16s %10s %10s %10s %10s %12s %8s %8s\n", "model", "lines", "bytes", "parse s",
                "MB/s", "generate s", "rows", "columns");
    struct {
        const char *name;
        const std::string &path;
        int lines;
    } models[] = {{"one per line", path, lines}, {"long statements", long_path, 5}};
    int status = 0;
    for (const auto &m : models) {
        Timing t;
        if (!time_model(m.path, repeats, t)) {
            status = 1;
            break;
        }
        struct stat st;
        stat(m.path.c_str(), &st);
        double bytes = static_cast<double>(st.st_size);
        std::printf("%-16s %10d %10.0f %10.3f %10.1f %12.3f %8d %8d\n", m.name, m.lines, bytes,
                    t.read, bytes / t.read / 1e6, t.generate, t.rows, t.cols);
    }
    std::remove(path.c_str());
    std::remove(long_path.c_str());
    return status;
}
