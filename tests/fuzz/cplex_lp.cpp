// Fuzz target of the CPLEX LP reader.

#include <unordered_map>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

using namespace ovx_fuzz;

bool writable(LPX *lp) {
    return lpx_get_num_rows(lp) > 0 && lpx_get_num_cols(lp) > 0;
}

void no_settings(LPX *, uint32_t) {}

// The reader builds rows with one bound or fixed, every name valid and
// unique, and no constant term, so the copy has the same rows in the same
// order under the same names.  Columns come in the order the written file
// first names them and are found by name; every number is written exactly.
void compare(LPX *a, LPX *b) {
    int m = lpx_get_num_rows(a), n = lpx_get_num_cols(a);
    expect_same_counts(a, b, 0);
    if (lpx_get_obj_coef(a, 0) != 0.0 || lpx_get_obj_coef(b, 0) != 0.0)
        fail("a constant term was read");
    expect_name("objective", 0, text(lpx_get_obj_name(a)), lpx_get_obj_name(b));
    std::unordered_map<std::string, int> where;
    for (int j = 1; j <= n; j++) where[text(lpx_get_col_name(b, j))] = j;
    std::vector<int> map(n + 1);
    bool mip = lpx_get_class(a) == LPX_MIP;
    for (int j = 1; j <= n; j++) {
        auto it = where.find(text(lpx_get_col_name(a, j)));
        if (it == where.end()) fail("column %d '%s' did not come back", j, lpx_get_col_name(a, j));
        map[j] = it->second;
        expect_bounds("column", j, col_bounds(a, j), col_bounds(b, map[j]), 0.0, false);
        if (lpx_get_obj_coef(a, j) != lpx_get_obj_coef(b, map[j]))
            fail("objective coefficient %d: %.17g came back as %.17g", j, lpx_get_obj_coef(a, j),
                 lpx_get_obj_coef(b, map[j]));
        if (mip && lpx_get_col_kind(a, j) != lpx_get_col_kind(b, map[j]))
            fail("column %d: the kind changed", j);
    }
    for (int i = 1; i <= m; i++) {
        int type = lpx_get_row_type(a, i);
        if (type == LPX_FR || type == LPX_DB) fail("row %d: type %d read", i, type);
        expect_name("row", i, text(lpx_get_row_name(a, i)), lpx_get_row_name(b, i));
        expect_bounds("row", i, row_bounds(a, i), row_bounds(b, i), 0.0, false);
        expect_row(a, i, b, i, map.data(), 0.0);
    }
}

const ProblemFormat kFormat = {lpx_read_cpxlp, lpx_write_cpxlp, no_settings, writable, compare};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return run_problem_reader(kFormat, data, size);
}
