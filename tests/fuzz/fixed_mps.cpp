// Fuzz target of the fixed MPS reader.

#include "fuzz/mps_round_trip.h"

namespace {

using namespace ovx_fuzz;

// With MPSORIG set the writer keeps a name of at most 8 characters that the
// reader can give back: not blank, no control character, no leading '$'
// (which would start a comment in column 15 or 40), not reserved; others are
// generated.
std::string written_name(LPX *lp, char what, int k) {
    const char *s = object_name(lp, what, k);
    if (what == 'P') return text(s); // read from 8 columns
    bool usable = s != nullptr && s[0] != '$' && std::strlen(s) <= 8;
    bool blank = true;
    for (const char *t = s; usable && *t != '\0'; t++) {
        if ((0x00 <= *t && *t <= 0x1F) || *t == 0x7F) usable = false;
        if (*t != ' ') blank = false;
    }
    if (usable && !blank && !reserved_name(s, what, k)) return s;
    return generated_name(what, k);
}

void compare(LPX *a, LPX *b) {
    mps_compare(a, b, written_name);
}

const ProblemFormat kFormat = {lpx_read_mps, lpx_write_mps, mps_prepare, mps_writable, compare};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return run_problem_reader(kFormat, data, size);
}
