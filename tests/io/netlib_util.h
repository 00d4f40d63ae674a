// The shared Netlib problems and their expected sizes.

#ifndef OVIX_TESTS_IO_NETLIB_UTIL_H
#define OVIX_TESTS_IO_NETLIB_UTIL_H

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ovix/lib.h"
#include "ovix/lpx_io.h"

namespace io_test {

struct NetlibProblem {
    std::string name;
    int rows, cols, nonzeros;
    double optimum;
    std::string path() const { return std::string(OVIX_NETLIB_DIR) + "/" + name + ".mps"; }
};

// Parameterized tests show a problem by its name.
inline void PrintTo(const NetlibProblem &p, std::ostream *os) {
    *os << p.name;
}

// The problems listed in optimal.tsv; empty when the file is missing (the
// callers assert on the count).
inline std::vector<NetlibProblem> netlib_problems() {
    std::vector<NetlibProblem> list;
    std::ifstream in(std::string(OVIX_NETLIB_DIR) + "/optimal.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        NetlibProblem p;
        if (fields >> p.name >> p.rows >> p.cols >> p.nonzeros >> p.optimum) list.push_back(p);
    }
    return list;
}

constexpr size_t kNetlibCount = 45;

// The problem read without the reader's messages; null if it cannot be read.
inline LPX *read_quietly(const NetlibProblem &p) {
    lib_set_print_hook(nullptr, [](void *, const char *) { return 1; });
    LPX *lp = lpx_read_mps(p.path().c_str());
    lib_set_print_hook(nullptr, nullptr);
    return lp;
}

} // namespace io_test

#endif
