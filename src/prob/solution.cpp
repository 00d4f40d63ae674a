// Storage of the basic, interior-point and integer solutions handed over by
// the solvers, and the queries of their statuses.

#include <cfloat>
#include <cmath>

#include "prob/prob_internal.h"

using namespace ovx::prob;

namespace {

// Whether a non-basic status suits a variable of the given type.
bool status_fits(int type, int stat) {
    // A double-bounded variable can rest at either bound, so both statuses fit.
    if (type == LPX_DB) return stat == LPX_NL || stat == LPX_NU;
    // For the other types a status fits only if nonbasic_status gives the same one back.
    return stat == nonbasic_status(type, stat);
}

} // namespace

extern "C" {

void lpx_put_solution(LPX *lp, int p_stat, int d_stat, const int row_stat[],
                      const double row_prim[], const double row_dual[], const int col_stat[],
                      const double col_prim[], const double col_dual[]) {
    // The range test relies on the primal status codes lying between these two constants; the dual
    // test below works the same way.
    if (!(LPX_P_UNDEF <= p_stat && p_stat <= LPX_P_NOFEAS))
        lib_fault("lpx_put_solution: p_stat = %d; invalid primal status", p_stat);
    lp->p_stat = p_stat;
    if (!(LPX_D_UNDEF <= d_stat && d_stat <= LPX_D_NOFEAS))
        lib_fault("lpx_put_solution: d_stat = %d; invalid dual status", d_stat);
    lp->d_stat = d_stat;
    // The arrays are indexed from 1 like the rows, so each one passed needs at least m + 1
    // elements; element 0 is not read.
    for (int i = 1; i <= lp->m; i++) {
        LPXROW *row = lp->row[i];
        // Each array is optional: a null one leaves that field of every row as it was.
        if (row_stat != nullptr) {
            row->stat = row_stat[i];
            // LPX_BS is accepted for any type; only a non-basic status has to agree with the
            // bounds.
            if (row->stat != LPX_BS && !status_fits(row->type, row->stat))
                lib_fault("lpx_put_solution: row_stat[%d] = %d; invalid row status", i, row->stat);
        }
        if (row_prim != nullptr) row->prim = row_prim[i];
        if (row_dual != nullptr) row->dual = row_dual[i];
    }
    for (int j = 1; j <= lp->n; j++) {
        LPXCOL *col = lp->col[j];
        if (col_stat != nullptr) {
            col->stat = col_stat[j];
            if (col->stat != LPX_BS && !status_fits(col->type, col->stat))
                lib_fault("lpx_put_solution: row_stat[%d] = %d; invalid column status", j,
                          col->stat);
        }
        if (col_prim != nullptr) col->prim = col_prim[j];
        if (col_dual != nullptr) col->dual = col_dual[j];
    }
    // New statuses may describe another basis than the factorization.
    if (row_stat != nullptr || col_stat != nullptr) invalidate(lp, kStaleBasis);
}

void lpx_put_ray_info(LPX *lp, int ray) {
    // Rows and columns share one range, and 0 is accepted too. With m = 3 and n = 4, the numbers 0
    // to 7 pass.
    if (!(0 <= ray && ray <= lp->m + lp->n))
        lib_fault("lpx_put_ray_info: ray = %d; row/column number out of range", ray);
    lp->ray = ray;
}

void lpx_put_ipt_soln(LPX *lp, int t_stat, const double row_pval[], const double row_dval[],
                      const double col_pval[], const double col_dval[]) {
    if (!(t_stat == LPX_T_UNDEF || t_stat == LPX_T_OPT))
        lib_fault("lpx_put_ipm_soln: t_stat = %d; invalid interior-point status", t_stat);
    lp->t_stat = t_stat;
    // No basis statuses are touched here, so unlike lpx_put_solution this leaves the factorization
    // alone.
    for (int i = 1; i <= lp->m; i++) {
        if (row_pval != nullptr) lp->row[i]->ipt_prim = row_pval[i];
        if (row_dval != nullptr) lp->row[i]->ipt_dual = row_dval[i];
    }
    for (int j = 1; j <= lp->n; j++) {
        if (col_pval != nullptr) lp->col[j]->ipt_prim = col_pval[j];
        if (col_dval != nullptr) lp->col[j]->ipt_dual = col_dval[j];
    }
}

void lpx_put_mip_soln(LPX *lp, int i_stat, const double row_mipx[], const double col_mipx[]) {
    if (!(LPX_I_UNDEF <= i_stat && i_stat <= LPX_I_NOFEAS))
        lib_fault("lpx_put_mip_soln: i_stat = %d; invalid mixed integer status", i_stat);
    lp->i_stat = i_stat;
    if (row_mipx != nullptr)
        for (int i = 1; i <= lp->m; i++) lp->row[i]->mipx = row_mipx[i];
    if (col_mipx != nullptr)
        for (int j = 1; j <= lp->n; j++) lp->col[j]->mipx = col_mipx[j];
    // Only a status that claims an integer feasible point demands integral values. The test
    // follows the copying and reads the stored fields, so it also covers values kept from before
    // when col_mipx is null.
    if (i_stat == LPX_I_OPT || i_stat == LPX_I_FEAS) {
        for (int j = 1; j <= lp->n; j++) {
            LPXCOL *col = lp->col[j];
            // The comparison is exact: 3.0 passes and 2.9999999 does not, so a solver must round
            // its integer columns before handing them over. Continuous columns and rows are not
            // tested.
            if (col->kind == LPX_IV && col->mipx != std::floor(col->mipx))
                lib_fault("lpx_put_mip_soln: col_mipx[%d] = %.*g; must be integral", j, DBL_DIG,
                          col->mipx);
        }
    }
}

int lpx_get_prim_stat(LPX *lp) {
    return lp->p_stat;
}

int lpx_get_dual_stat(LPX *lp) {
    return lp->d_stat;
}

int lpx_get_status(LPX *lp) {
    // The primal status decides first; the dual one matters only once the primal is feasible.
    switch (lp->p_stat) {
    case LPX_P_FEAS:
        switch (lp->d_stat) {
        case LPX_D_FEAS:
            return LPX_OPT;
        // By linear programming duality, a feasible primal whose dual has no feasible solution is
        // unbounded.
        case LPX_D_NOFEAS:
            return LPX_UNBND;
        // A dual status that is undefined or merely infeasible proves nothing about optimality, so
        // only feasibility is reported.
        default:
            return LPX_FEAS;
        }
    case LPX_P_INFEAS:
        return LPX_INFEAS;
    case LPX_P_NOFEAS:
        return LPX_NOFEAS;
    default:
        return LPX_UNDEF;
    }
}

int lpx_get_ray_info(LPX *lp) {
    return lp->ray;
}

int lpx_ipt_status(LPX *lp) {
    return lp->t_stat;
}

int lpx_mip_status(LPX *lp) {
    // The test is spelled out because require_mip is local to queries.cpp. The other status
    // queries here accept either class.
    if (lp->klass != LPX_MIP) lib_fault("lpx_mip_status: not a MIP problem");
    return lp->i_stat;
}
}
