// Helpers shared by the benchmark programs.

#ifndef OVIX_BENCH_BENCH_UTIL_H
#define OVIX_BENCH_BENCH_UTIL_H

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace bench {

// Print hook that swallows the library's messages while a benchmark runs.
inline int quiet(void *, const char *) {
    return 1;
}

// Wall time in seconds, for differences.
inline double seconds_now() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

// The MPS files of a folder, in the order of their names.
inline std::vector<std::filesystem::path> mps_files(const std::filesystem::path &dir) {
    std::vector<std::filesystem::path> files;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".mps") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace bench

#endif
