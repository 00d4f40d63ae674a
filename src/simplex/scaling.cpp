// Scale factors of a problem object: computed by the method of the SCALE
// parameter and stored beside the unchanged problem data.

#include "env/lib_internal.h"
#include "ovix/lpx_simplex.h"
#include "simplex/scaling_methods.h"

namespace {

// The problem's own matrix: row k for k > 0, column -k for k < 0.
int problem_mat(void *info, int k, int ndx[], double val[]) {
    LPX *lp = static_cast<LPX *>(info);
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    if (k > 0) {
        int i = +k;
        xassert(1 <= i && i <= m);
        return lpx_get_mat_row(lp, i, ndx, val);
    }
    // Column 3 is requested as k = -3; k = 0 also lands here and fails the assertion below.
    int j = -k;
    xassert(1 <= j && j <= n);
    return lpx_get_mat_col(lp, j, ndx, val);
}

void store_factors(LPX *lp, const double R[], const double S[]) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    for (int i = 1; i <= m; i++) lpx_set_rii(lp, i, R[i]);
    for (int j = 1; j <= n; j++) lpx_set_sjj(lp, j, S[j]);
}

} // namespace

extern "C" {

// The factors are computed from ones each time, so those stored earlier have no influence and
// repeated calls do not compound.
void lpx_scale_prob(LPX *lp) {
    using namespace ovx::scaling;
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    ovx::Block<double> R(1 + m), S(1 + n);
    for (int i = 1; i <= m; i++) R[i] = 1.0;
    for (int j = 1; j <= n; j++) S[j] = 1.0;
    // Both methods fault on an empty dimension; such a problem just gets factors of one.
    if (m >= 1 && n >= 1) {
        switch (lpx_get_int_parm(lp, LPX_K_SCALE)) {
        case 0:
            break;
        case 1:
            eq_scal(m, n, lp, problem_mat, R.get(), S.get(), 0);
            break;
        case 2:
            // Rows go first in each pass. At most 20 passes run, ending early once a pass gains
            // under 1%: from ratio 1000 to 995 the gain of 5 is below 10, so it stops.
            gm_scal(m, n, lp, problem_mat, R.get(), S.get(), 0, 20, 0.01);
            break;
        case 3:
            gm_scal(m, n, lp, problem_mat, R.get(), S.get(), 0, 20, 0.01);
            // Continues from the factors just found. Columns come last, so a column whose largest
            // scaled magnitude is 4 has its factor divided by 4, bringing that magnitude to 1.
            eq_scal(m, n, lp, problem_mat, R.get(), S.get(), 0);
            break;
        default:
            // The condition is false for any lp, so an unknown method stops here before factors
            // are stored.
            xassert(lp != lp);
        }
    }
    store_factors(lp, R.get(), S.get());
}

void lpx_unscale_prob(LPX *lp) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    for (int i = 1; i <= m; i++) lpx_set_rii(lp, i, 1.0);
    for (int j = 1; j <= n; j++) lpx_set_sjj(lp, j, 1.0);
}

} // extern "C"
