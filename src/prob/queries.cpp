// Queries of the problem data and of the stored solution values. Primal,
// dual and objective values follow the ROUND rule; bounds, coefficients and
// scale factors are returned as stored.

#include "prob/prob_internal.h"

using namespace ovx::prob;

namespace {

// Stops queries that need a MIP problem; who is the name of the public function, so the message
// points at the call the user made.
void require_mip(LPX *lp, const char *who) {
    if (lp->klass != LPX_MIP) lib_fault("%s: not a MIP problem", who);
}

// c0 + sum of coef_j times the value that field selects in column j.
double objective(LPX *lp, double LPXCOL::*value) {
    // Starting from c0 makes a problem without columns yield its constant term. With c0 = 5,
    // coefficients 2 and 3 and column values 1 and 4, the sum is 5 + 2 + 12 = 19.
    double z = lp->c0;
    // The terms use the stored, unrounded column values; only the finished sum is rounded, so
    // rounding errors of single columns do not add up.
    for (int j = 1; j <= lp->n; j++) z += lp->col[j]->coef * (lp->col[j]->*value);
    return rounded(lp, z);
}

// Works for both rows and columns because their records share these field names. A null pointer
// skips that output.
template <typename Rec>
void bounds_out(const Rec *rec, int *type, double *lb, double *ub) {
    if (type != nullptr) *type = rec->type;
    if (lb != nullptr) *lb = rec->lb;
    if (ub != nullptr) *ub = rec->ub;
}

// The status is copied as it is and only the two values pass through rounded. Here too a null
// pointer means the caller does not want that output.
template <typename Rec>
void info_out(LPX *lp, const Rec *rec, int *stat, double *prim, double *dual) {
    if (stat != nullptr) *stat = rec->stat;
    if (prim != nullptr) *prim = rounded(lp, rec->prim);
    if (dual != nullptr) *dual = rounded(lp, rec->dual);
}

} // namespace

extern "C" {

int lpx_get_class(LPX *lp) {
    return lp->klass;
}

int lpx_get_obj_dir(LPX *lp) {
    return lp->dir;
}

int lpx_get_num_rows(LPX *lp) {
    return lp->m;
}

int lpx_get_num_cols(LPX *lp) {
    return lp->n;
}

// Reads the counter of the element pool instead of walking the matrix. Objective coefficients live
// in the column records and are not part of it.
int lpx_get_num_nz(LPX *lp) {
    return lp->aij_pool->count;
}

int lpx_get_row_type(LPX *lp, int i) {
    return row_of(lp, i, "lpx_get_row_type")->type;
}

double lpx_get_row_lb(LPX *lp, int i) {
    return row_of(lp, i, "lpx_get_row_lb")->lb;
}

double lpx_get_row_ub(LPX *lp, int i) {
    return row_of(lp, i, "lpx_get_row_ub")->ub;
}

void lpx_get_row_bnds(LPX *lp, int i, int *type, double *lb, double *ub) {
    bounds_out(row_of(lp, i, "lpx_get_row_bnds"), type, lb, ub);
}

int lpx_get_col_type(LPX *lp, int j) {
    return col_of(lp, j, "lpx_get_col_type")->type;
}

double lpx_get_col_lb(LPX *lp, int j) {
    return col_of(lp, j, "lpx_get_col_lb")->lb;
}

double lpx_get_col_ub(LPX *lp, int j) {
    return col_of(lp, j, "lpx_get_col_ub")->ub;
}

void lpx_get_col_bnds(LPX *lp, int j, int *type, double *lb, double *ub) {
    bounds_out(col_of(lp, j, "lpx_get_col_bnds"), type, lb, ub);
}

double lpx_get_obj_coef(LPX *lp, int j) {
    // Column 0 is a valid number here, so the range test is written out. With n = 3, the numbers 0
    // to 3 pass, while -1 and 4 are faults.
    if (!(0 <= j && j <= lp->n))
        lib_fault("lpx_get_obj_coef: j = %d; column number out of range", j);
    return j == 0 ? lp->c0 : lp->col[j]->coef;
}

double lpx_get_rii(LPX *lp, int i) {
    return row_of(lp, i, "lpx_get_rii")->rii;
}

double lpx_get_sjj(LPX *lp, int j) {
    return col_of(lp, j, "lpx_get_sjj")->sjj;
}

int lpx_get_col_kind(LPX *lp, int j) {
    // The class is tested before the column number, so a problem of another class faults whatever
    // j is.
    require_mip(lp, "lpx_get_col_kind");
    return col_of(lp, j, "lpx_get_col_kind")->kind;
}

int lpx_get_num_int(LPX *lp) {
    require_mip(lp, "lpx_get_num_int");
    int count = 0;
    // Scans all columns on every call, so keep the result rather than calling this in a loop.
    // Binary columns are counted too.
    for (int j = 1; j <= lp->n; j++)
        if (lp->col[j]->kind == LPX_IV) count++;
    return count;
}

int lpx_get_num_bin(LPX *lp) {
    require_mip(lp, "lpx_get_num_bin");
    int count = 0;
    for (int j = 1; j <= lp->n; j++) {
        const LPXCOL *col = lp->col[j];
        // Binary is not a kind of its own: it is an integer column with double bounds of exactly 0
        // and 1. An integer column fixed at 1 or bounded by 0 and 2 is not counted.
        if (col->kind == LPX_IV && col->type == LPX_DB && col->lb == 0.0 && col->ub == 1.0) count++;
    }
    return count;
}

double lpx_get_obj_val(LPX *lp) {
    // Recomputed from the current coefficients on each call, so a changed coefficient shows at
    // once, even with column values from an earlier solve.
    return objective(lp, &LPXCOL::prim);
}

int lpx_get_row_stat(LPX *lp, int i) {
    return row_of(lp, i, "lpx_get_row_stat")->stat;
}

int lpx_get_col_stat(LPX *lp, int j) {
    return col_of(lp, j, "lpx_get_col_stat")->stat;
}

double lpx_get_row_prim(LPX *lp, int i) {
    return rounded(lp, row_of(lp, i, "lpx_get_row_prim")->prim);
}

double lpx_get_col_prim(LPX *lp, int j) {
    return rounded(lp, col_of(lp, j, "lpx_get_col_prim")->prim);
}

double lpx_get_row_dual(LPX *lp, int i) {
    return rounded(lp, row_of(lp, i, "lpx_get_row_dual")->dual);
}

double lpx_get_col_dual(LPX *lp, int j) {
    return rounded(lp, col_of(lp, j, "lpx_get_col_dual")->dual);
}

void lpx_get_row_info(LPX *lp, int i, int *stat, double *prim, double *dual) {
    info_out(lp, row_of(lp, i, "lpx_get_row_info"), stat, prim, dual);
}

void lpx_get_col_info(LPX *lp, int j, int *stat, double *prim, double *dual) {
    info_out(lp, col_of(lp, j, "lpx_get_col_info"), stat, prim, dual);
}

double lpx_ipt_obj_val(LPX *lp) {
    // Interior-point values have fields of their own, apart from those of the basic solution. The
    // stored status is not consulted; lpx_ipt_status gives it.
    return objective(lp, &LPXCOL::ipt_prim);
}

double lpx_ipt_row_prim(LPX *lp, int i) {
    return rounded(lp, row_of(lp, i, "lpx_ipt_row_prim")->ipt_prim);
}

double lpx_ipt_row_dual(LPX *lp, int i) {
    return rounded(lp, row_of(lp, i, "lpx_ipt_row_dual")->ipt_dual);
}

double lpx_ipt_col_prim(LPX *lp, int j) {
    return rounded(lp, col_of(lp, j, "lpx_ipt_col_prim")->ipt_prim);
}

double lpx_ipt_col_dual(LPX *lp, int j) {
    return rounded(lp, col_of(lp, j, "lpx_ipt_col_dual")->ipt_dual);
}

double lpx_mip_obj_val(LPX *lp) {
    require_mip(lp, "lpx_mip_obj_val");
    // Sums over mipx, so this is the objective of the stored integer solution, not that of the
    // basic one.
    return objective(lp, &LPXCOL::mipx);
}

double lpx_mip_row_val(LPX *lp, int i) {
    require_mip(lp, "lpx_mip_row_val");
    return rounded(lp, row_of(lp, i, "lpx_mip_row_val")->mipx);
}

double lpx_mip_col_val(LPX *lp, int j) {
    require_mip(lp, "lpx_mip_col_val");
    return rounded(lp, col_of(lp, j, "lpx_mip_col_val")->mipx);
}
}
