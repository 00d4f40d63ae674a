// Fuzz target of the basis file reader: the input is read into a small
// problem with every row and column type.  A basis read is written, read
// into a fresh copy of the problem, and must give the same statuses.

#include "fuzz/fuzz_support.h"
#include "io/small_problem.h"

namespace {

using namespace ovx_fuzz;

// The statuses can be written only when they pair every non-basic row with
// a basic column.
bool balanced(LPX *lp) {
    int pairs = 0;
    for (int i = 1; i <= lpx_get_num_rows(lp); i++)
        if (lpx_get_row_stat(lp, i) != LPX_BS) pairs++;
    for (int j = 1; j <= lpx_get_num_cols(lp); j++)
        if (lpx_get_col_stat(lp, j) == LPX_BS) pairs--;
    return pairs == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    install_hooks();
    static Scratch input("input"), copy("copy");
    Balance balance;
    input.write(data, size);
    LPX *a = io_test::small_problem();
    if (lpx_read_bas(a, input.path()) == 0) {
        lpx_set_int_parm(a, LPX_K_MPSORIG, 1);
        lpx_set_int_parm(a, LPX_K_MPSINFO, input_hash(data, size) & 1);
        if (!balanced(a)) {
            if (lpx_write_bas(a, copy.path()) == 0) fail("statuses that are no basis written");
        } else {
            if (lpx_write_bas(a, copy.path()) != 0) fail("the writer failed: %s", last_message());
            LPX *b = io_test::small_problem();
            if (lpx_read_bas(b, copy.path()) != 0)
                fail("the written basis does not read back: %s", last_message());
            for (int i = 1; i <= lpx_get_num_rows(a); i++)
                if (lpx_get_row_stat(a, i) != lpx_get_row_stat(b, i))
                    fail("row %d: status %d came back as %d", i, lpx_get_row_stat(a, i),
                         lpx_get_row_stat(b, i));
            for (int j = 1; j <= lpx_get_num_cols(a); j++)
                if (lpx_get_col_stat(a, j) != lpx_get_col_stat(b, j))
                    fail("column %d: status %d came back as %d", j, lpx_get_col_stat(a, j),
                         lpx_get_col_stat(b, j));
            lpx_delete_prob(b);
        }
    }
    lpx_delete_prob(a);
    balance.check("after deleting the problem");
    return 0;
}
