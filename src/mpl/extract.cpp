// The generated problem in a problem object, and lpx_read_model, which runs
// the translator from start to end.

#include <cmath>

#include "mpl/mpl_internal.h"

namespace {

// Bound types map one to one; the default branch gives LPX_FX to every value not listed.
int lpx_type(int type) {
    switch (type) {
    case MPL_FR:
        return LPX_FR;
    case MPL_LO:
        return LPX_LO;
    case MPL_UP:
        return LPX_UP;
    case MPL_DB:
        return LPX_DB;
    default:
        return LPX_FX;
    }
}

// Two bounds that differ only by rounding make a fixed variable, at the
// bound of the smaller magnitude.
void fix_close_bounds(int &type, double &lb, double &ub) {
    // The tolerance is relative, with 1.0 added so that it doesn't vanish near zero. For lb = 1000
    // and ub = 1000.0000001 the gap of about 1e-7 is below 1.001e-6, so both become 1000.
    if (type != LPX_DB || !(std::fabs(lb - ub) < 1e-9 * (1.0 + std::fabs(lb)))) return;
    type = LPX_FX;
    if (std::fabs(lb) <= std::fabs(ub))
        ub = lb;
    else
        lb = ub;
}

} // namespace

extern "C" {

LPX *lpx_extract_prob(MPL *mpl) {
    LPX *lp = lpx_create_prob();
    lpx_set_prob_name(lp, mpl_get_prob_name(mpl));
    int m = mpl_get_num_rows(mpl), n = mpl_get_num_cols(mpl);
    if (m > 0) lpx_add_rows(lp, m);
    if (n > 0) lpx_add_cols(lp, n);
    for (int i = 1; i <= m; i++) {
        lpx_set_row_name(lp, i, mpl_get_row_name(mpl, i));
        double lb, ub;
        int type = lpx_type(mpl_get_row_bnds(mpl, i, &lb, &ub));
        fix_close_bounds(type, lb, ub);
        lpx_set_row_bnds(lp, i, type, lb, ub);
        double c0 = mpl_get_row_c0(mpl, i);
        if (c0 != 0.0)
            lib_print("lpx_read_model: row %s; constant term %.12g ignored",
                      mpl_get_row_name(mpl, i), c0);
    }
    for (int j = 1; j <= n; j++) {
        lpx_set_col_name(lp, j, mpl_get_col_name(mpl, j));
        int kind = mpl_get_col_kind(mpl, j);
        if (kind != MPL_NUM) {
            lpx_set_class(lp, LPX_MIP);
            lpx_set_col_kind(lp, j, LPX_IV);
        }
        double lb, ub;
        int mpl_type = mpl_get_col_bnds(mpl, j, &lb, &ub);
        int type = lpx_type(mpl_type);
        if (kind == MPL_BIN) {
            // A binary column gets its own bounds cut to [0, 1]. The type is tested first because
            // a bound the type lacks has no meaning: a lower bound of 0.5 alone gives [0.5, 1].
            if (type == LPX_FR || type == LPX_UP || lb < 0.0) lb = 0.0;
            if (type == LPX_FR || type == LPX_LO || ub > 1.0) ub = 1.0;
            type = LPX_DB;
        }
        // This must follow the binary step, which forces LPX_DB: bounds 1 and 1 turn back into a
        // fixed variable here.
        fix_close_bounds(type, lb, ub);
        lpx_set_col_bnds(lp, j, type, lb, ub);
    }
    // Element 0 stays unused, as indices start at 1. Both loops below share these arrays.
    ovx::Block<int> ndx(1 + n);
    ovx::Block<double> val(1 + n);
    for (int i = 1; i <= m; i++) {
        int len = mpl_get_mat_row(mpl, i, ndx.get(), val.get());
        lpx_set_mat_row(lp, i, len, ndx.get(), val.get());
    }
    // The first row that is not MPL_ST supplies the objective, and the break leaves later ones as
    // ordinary rows. The chosen row also stays in the matrix.
    for (int i = 1; i <= m; i++) {
        int kind = mpl_get_row_kind(mpl, i);
        if (kind == MPL_ST) continue;
        lpx_set_obj_name(lp, mpl_get_row_name(mpl, i));
        lpx_set_obj_dir(lp, kind == MPL_MIN ? LPX_MIN : LPX_MAX);
        // Coefficient 0 holds the constant term of the objective.
        lpx_set_obj_coef(lp, 0, mpl_get_row_c0(mpl, i));
        int len = mpl_get_mat_row(mpl, i, ndx.get(), val.get());
        for (int k = 1; k <= len; k++) lpx_set_obj_coef(lp, ndx[k], val[k]);
        break;
    }
    return lp;
}

LPX *lpx_read_model(const char *model, const char *data, const char *output) {
    MPL *mpl = mpl_initialize();
    LPX *lp = nullptr;
    // A result of 4 means failure, and the && chain then skips the remaining stages, leaving lp
    // null. Without a data file the second stage is passed over.
    if (mpl_read_model(mpl, model, data != nullptr) != 4 &&
        (data == nullptr || mpl_read_data(mpl, data) != 4) && mpl_generate(mpl, output) != 4)
        lp = lpx_extract_prob(mpl);
    // Extraction reads from mpl, so it is terminated only afterwards, on success and failure
    // alike.
    mpl_terminate(mpl);
    return lp;
}
}
