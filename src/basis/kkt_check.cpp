// How well the stored basic solution satisfies the optimality conditions.
// Every error is computed in the scaled problem and converted back to the
// problem's units when the caller asks for those.

#include "basis/basis_internal.h"

using namespace ovx::basis;

namespace {

// Grades a relative error; each limit belongs to the better grade, so 1e-6 is still 'M'.
int quality(double re) {
    if (re <= 1e-9) return 'H';
    if (re <= 1e-6) return 'M';
    if (re <= 1e-3) return 'L';
    return '?';
}

// Largest absolute and relative error and where they occur; the first place
// wins a tie.
struct Worst {
    double ae = 0.0, re = 0.0;
    int ae_at = 0, re_at = 0;
    // The two maxima are tracked apart and may name different places: an error of 1 at value 999
    // has relative error 0.001, while 0.1 at value 0 has 0.1. Zero errors never pass the strict
    // tests, so an index of 0 means that no error was found.
    void offer(int at, double abs_err, double rel_err) {
        if (abs_err > ae) {
            ae = abs_err;
            ae_at = at;
        }
        if (rel_err > re) {
            re = rel_err;
            re_at = at;
        }
    }
};

// Violation of the bounds by v, the upper bound tested first.
double bound_violation(int type, double v, double lb, double ub) {
    // The result is signed, negative below the lower bound and positive above the upper one; the
    // caller takes the absolute value.
    switch (type) {
    case LPX_FR:
        return 0.0;
    case LPX_LO:
        return v < lb ? v - lb : 0.0;
    case LPX_UP:
        return v > ub ? v - ub : 0.0;
    case LPX_DB:
    case LPX_FX:
        if (v > ub) return v - ub;
        return v < lb ? v - lb : 0.0;
    default:
        lib_insist("type != type", __FILE__, __LINE__);
    }
}

// Wrong sign of the reduced cost d of a non-basic variable.
double sign_violation(int dir, int stat, double d) {
    if (dir != LPX_MIN && dir != LPX_MAX) xassert(dir != dir);
    bool min = dir == LPX_MIN;
    switch (stat) {
    case LPX_NL:
        // When minimizing, a variable at its lower bound can only grow, which improves the
        // objective if d < 0. The whole of d is then the error: -0.5 is returned as -0.5, +0.5 as
        // 0.
        return (min ? d < 0.0 : d > 0.0) ? d : 0.0;
    case LPX_NU:
        return (min ? d > 0.0 : d < 0.0) ? d : 0.0;
    case LPX_NF:
        // A free variable could move either way, so any non-zero reduced cost is an error.
        return d;
    default:
        return 0.0;
    }
}

} // namespace

extern "C" {

// Measures the solution stored in the object without recomputing it. Both statuses must be
// defined, but an infeasible solution is accepted and its violations are measured.
void lpx_check_kkt(LPX *lp, int scaled, LPXKKT *kkt) {
    if (lp->p_stat == LPX_P_UNDEF) lib_fault("lpx_check_kkt: primal basic solution is undefined");
    if (lp->d_stat == LPX_D_UNDEF) lib_fault("lpx_check_kkt: dual basic solution is undefined");
    int m = lp->m, n = lp->n;

    // Primal equalities: each row value must equal the sum of its coefficients times the column
    // values.
    Worst pe;
    for (int i = 1; i <= m; i++) {
        LPXROW *row = lp->row[i];
        double r = row->rii, x = r * row->prim, e = x;
        for (LPXAIJ *aij = row->ptr; aij != nullptr; aij = aij->r_next) {
            LPXCOL *col = aij->col;
            // The column scale cancels and only r remains: r = 2, a value of 3, s = 0.5 and a
            // column at 4 give 3 * 8 = 24, the same as 2 * 3 * 4.
            e -= (r * aij->val * col->sjj) * (col->prim / col->sjj);
        }
        if (!scaled) {
            e /= r;
            x /= r;
        }
        pe.offer(i, std::fabs(e), std::fabs(e) / (1.0 + std::fabs(x)));
    }

    // Bounds of the basic variables only; the non-basic ones are passed over.
    Worst pb;
    for (int k = 1; k <= m + n; k++) {
        Var v = var_of(lp, k);
        if (v.stat != LPX_BS) continue;
        // From the problem's units to the scaled ones and back.
        double to_scaled = k <= m ? lp->row[k]->rii : 1.0 / lp->col[k - m]->sjj;
        double x = to_scaled * v.prim;
        double e = bound_violation(v.type, x, to_scaled * v.lb, to_scaled * v.ub);
        if (!scaled) {
            x /= to_scaled;
            e /= to_scaled;
        }
        pb.offer(k, std::fabs(e), std::fabs(e) / (1.0 + std::fabs(x)));
    }

    // Dual equalities: d_j - c_j plus the column's coefficients times the row reduced costs must
    // vanish. The plus fits lpx_eval_b_dual, which stores a row's reduced cost as -pi.
    Worst de;
    for (int j = 1; j <= n; j++) {
        LPXCOL *col = lp->col[j];
        double s = col->sjj, d = s * col->dual, c = s * col->coef, e = d - c;
        for (LPXAIJ *aij = col->ptr; aij != nullptr; aij = aij->c_next) {
            LPXROW *row = aij->row;
            e += (row->rii * aij->val * s) * (row->dual / row->rii);
        }
        if (!scaled) {
            e /= s;
            d /= s;
            c /= s;
        }
        // The difference d - c is what the row terms have to balance, so it sets the size the
        // error is compared with.
        de.offer(j, std::fabs(e), std::fabs(e) / (1.0 + std::fabs(d - c)));
    }

    // Signs of the reduced costs of the non-basic variables, the counterpart of the bound check on
    // the basic ones.
    Worst db;
    for (int k = 1; k <= m + n; k++) {
        Var v = var_of(lp, k);
        if (v.stat == LPX_BS) continue;
        // Reduced costs scale inversely to the variables.
        double to_scaled, c;
        if (k <= m) {
            to_scaled = 1.0 / lp->row[k]->rii;
            c = 0.0;
        } else {
            LPXCOL *col = lp->col[k - m];
            to_scaled = col->sjj;
            // Taken at once in the units of the final figures, because the conversion below
            // changes d and e but not c.
            c = col->coef * (scaled ? col->sjj : 1.0);
        }
        double d = to_scaled * v.dual;
        double e = sign_violation(lp->dir, v.stat, d);
        if (!scaled) {
            d /= to_scaled;
            e /= to_scaled;
        }
        db.offer(k, std::fabs(e), std::fabs(e) / (1.0 + std::fabs(d - c)));
    }

    kkt->pe_ae_max = pe.ae;
    kkt->pe_ae_row = pe.ae_at;
    kkt->pe_re_max = pe.re;
    kkt->pe_re_row = pe.re_at;
    kkt->pe_quality = quality(pe.re);
    kkt->pb_ae_max = pb.ae;
    kkt->pb_ae_ind = pb.ae_at;
    kkt->pb_re_max = pb.re;
    kkt->pb_re_ind = pb.re_at;
    kkt->pb_quality = quality(pb.re);
    kkt->de_ae_max = de.ae;
    kkt->de_ae_col = de.ae_at;
    kkt->de_re_max = de.re;
    kkt->de_re_col = de.re_at;
    kkt->de_quality = quality(de.re);
    kkt->db_ae_max = db.ae;
    kkt->db_ae_ind = db.ae_at;
    kkt->db_re_max = db.re;
    kkt->db_re_ind = db.re_at;
    kkt->db_quality = quality(db.re);
    // Complementary slackness is not measured: in a basic solution a variable is either at its
    // bound or has a zero reduced cost, so the products vanish by construction.
    kkt->cs_ae_max = 0.0;
    kkt->cs_ae_ind = 0;
    kkt->cs_re_max = 0.0;
    kkt->cs_re_ind = 0;
    kkt->cs_quality = 'H';
}

} // extern "C"
