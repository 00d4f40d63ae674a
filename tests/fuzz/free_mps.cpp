// Fuzz target of the free MPS reader.

#include "fuzz/mps_round_trip.h"

namespace {

using namespace ovx_fuzz;

// The writer keeps every name with blanks and control characters made '_',
// and generates one for a name that is missing, begins with '$' (which would
// start a comment) or is reserved; a problem name of the first two kinds is
// left out.
std::string written_name(LPX *lp, char what, int k) {
    const char *s = object_name(lp, what, k);
    if (s == nullptr || s[0] == '$') return what == 'P' ? "" : generated_name(what, k);
    if (what != 'P' && reserved_name(s, what, k)) return generated_name(what, k);
    std::string name = s;
    for (char &c : name)
        if (c == ' ' || (0x00 <= c && c <= 0x1F) || c == 0x7F) c = '_';
    return name;
}

void compare(LPX *a, LPX *b) {
    mps_compare(a, b, written_name);
}

const ProblemFormat kFormat = {lpx_read_freemps, lpx_write_freemps, mps_prepare, mps_writable,
                               compare};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return run_problem_reader(kFormat, data, size);
}
