// Helpers shared by the benchmark programs.

#ifndef OVIX_BENCH_BENCH_UTIL_H
#define OVIX_BENCH_BENCH_UTIL_H

#include <chrono>

namespace bench {

// Print hook that swallows the library's messages while a benchmark runs.
inline int quiet(void *, const char *) { return 1; }

// Wall time in seconds, for differences.
inline double seconds_now() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

} // namespace bench

#endif
