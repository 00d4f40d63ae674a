// Factorization of the basis given by the statuses, solves with the basis
// matrix in unscaled terms, and the basic solution computed from scratch.
//
// The object's factorization is of R*B*D (R the row scale factors, D per
// basis position 1/r_k for a row, s_j for a column), so B^-1 = D*(RBD)^-1*R.

#include "basis/basis_internal.h"

using namespace ovx::basis;

namespace {

// Travels through the void pointer of inv_decomp to basic_column. It owns nothing: basis points at
// the 1-based header array local to lpx_invert, which outlives the factorization call.
struct BasisInfo {
    LPX *lp;
    const int *basis;
};

// Column j of R*B*D for the factorization: e_k for row k, the scaled and
// negated column of A for a structural variable.
int basic_column(void *info, int j, int rn[], double aa[]) {
    auto *bi = static_cast<BasisInfo *>(info);
    LPX *lp = bi->lp;
    int m = lp->m;
    xassert(1 <= j && j <= m);
    int k = bi->basis[j];
    // Both scale factors cancel for a row: r_k from R times 1/r_k from D gives exactly 1, so the
    // unit column is stored as it is.
    if (k <= m) {
        rn[1] = k;
        aa[1] = 1.0;
        return 1;
    }
    LPXCOL *col = lp->col[k - m];
    int len = 0;
    for (LPXAIJ *aij = col->ptr; aij != nullptr; aij = aij->c_next) {
        len++;
        rn[len] = aij->row->i;
        // The minus sign comes from the system being (I | -A): row values minus A times column
        // values equal zero. With s_j = 0.5, r_i = 2 and a value of 3 the entry is -3.
        aa[len] = -col->sjj * aij->row->rii * aij->val;
    }
    return len;
}

// Multiplies position i of x by D_i of the basic variable there.
void apply_d(LPX *lp, double x[]) {
    int m = lp->m;
    for (int i = 1; i <= m; i++) {
        // A zero stays zero under either scale factor, so the header and the row or column need
        // not be looked up.
        if (x[i] == 0.0) continue;
        int k = lp->basis[i];
        if (k > m)
            x[i] *= lp->col[k - m]->sjj;
        else
            x[i] /= lp->row[k]->rii;
    }
}

// Guards the two solves: the factorization must exist, be of the present number of rows and be
// marked valid.
INV *checked_inv(LPX *lp) {
    INV *b_inv = lp->b_inv;
    int m = lp->m;
    xassert(b_inv != NULL);
    xassert(b_inv->m == m);
    xassert(b_inv->valid);
    return b_inv;
}

} // namespace

extern "C" {

// Rebuilds header and factorization from the statuses alone. Returns 0 on success, passes on 1 or
// 2 from inv_decomp, and returns 3 when there are no rows or the number of basic variables is not
// m.
int lpx_invert(LPX *lp) {
    int m = lp->m, n = lp->n;
    // Whatever happens below, the old factorization no longer describes the basis.
    lpx_put_lp_basis(lp, LPX_B_UNDEF, nullptr, nullptr);
    ovx::Block<int> basis(1 + m);
    for (int i = 1; i <= m; i++) basis[i] = 0;
    int cnt = 0;
    for (int k = 1; k <= m + n; k++) {
        if (stat_of(lp, k) != LPX_BS) continue;
        // Tested before the store, because the header has room for m entries only. One basic
        // variable too many ends the scan, and the first m found are still recorded.
        if (cnt == m) {
            lpx_put_lp_basis(lp, LPX_B_UNDEF, basis.get(), nullptr);
            return 3;
        }
        // Positions follow the combined numbering, rows before columns. With m = 2, and row 2 and
        // column 1 basic, the header is basis[1] = 2, basis[2] = 3.
        basis[++cnt] = k;
    }
    lpx_put_lp_basis(lp, LPX_B_UNDEF, basis.get(), nullptr);
    if (cnt < m) return 3;
    INV *inv = lp->b_inv;
    // A record of the right order is used again; one made for another number of rows cannot hold
    // this basis.
    if (inv != nullptr && inv->m != m) {
        inv_delete(inv);
        // The object must not keep a pointer to the deleted record, above
        // all when m = 0 and nothing replaces it.
        lp->b_inv = inv = nullptr;
    }
    if (m == 0) return 3;
    if (inv == nullptr) inv = inv_create(m, 50);
    BasisInfo info{lp, basis.get()};
    int ret = inv_decomp(inv, &info, basic_column);
    xassert(ret == 0 || ret == 1 || ret == 2);
    // Only a return of 0 marks the basis valid. The record is handed over after a failed
    // factorization as well, along with the header that failed.
    lpx_put_lp_basis(lp, ret == 0 ? LPX_B_VALID : LPX_B_UNDEF, basis.get(), inv);
    return ret;
}

// Overwrites x with B^-1 * x. On entry x is indexed by rows, on return by basis positions, so a
// caller needs lp->basis to tell which variable an element belongs to.
void lpx_ftran(LPX *lp, double x[]) {
    if (!lpx_is_b_avail(lp)) lib_fault("lpx_ftran: LP basis is not available");
    int m = lp->m;
    for (int i = 1; i <= m; i++) x[i] *= lp->row[i]->rii;
    inv_ftran(checked_inv(lp), x, 0);
    apply_d(lp, x);
}

// Overwrites x with the solution of the transposed system. Here x is indexed by basis positions on
// entry and by rows on return.
void lpx_btran(LPX *lp, double x[]) {
    if (!lpx_is_b_avail(lp)) lib_fault("lpx_btran: LP basis is not available");
    int m = lp->m;
    // Transposing reverses the product D*(RBD)^-1*R, so D is applied first here and R last, the
    // opposite of lpx_ftran.
    apply_d(lp, x);
    inv_btran(checked_inv(lp), x);
    for (int i = 1; i <= m; i++)
        if (x[i] != 0.0) x[i] *= lp->row[i]->rii;
}

// Puts each non-basic variable at the value its status names, moves those terms to the right-hand
// side and solves for the basic ones. The object itself is not changed; the results go to the
// caller's 1-based arrays.
void lpx_eval_b_prim(LPX *lp, double row_prim[], double col_prim[]) {
    if (!lpx_is_b_avail(lp)) lib_fault("lpx_eval_b_prim: LP basis is not available");
    int m = lp->m, n = lp->n;
    ovx::Block<double> beta(1 + m);
    for (int i = 1; i <= m; i++) beta[i] = 0.0;
    for (int i = 1; i <= m; i++) {
        LPXROW *row = lp->row[i];
        if (row->stat == LPX_BS) continue;
        double x = nonbasic_value(row->stat, row->lb, row->ub);
        row_prim[i] = x;
        // A non-basic row has the unit column and moves over with a minus, a structural column of
        // -A with a plus. Row 1 at 5 and a column at 2 with coefficient 3 in that row give beta[1]
        // = -5 + 6 = 1.
        beta[i] -= x;
    }
    for (int j = 1; j <= n; j++) {
        LPXCOL *col = lp->col[j];
        if (col->stat == LPX_BS) continue;
        double x = nonbasic_value(col->stat, col->lb, col->ub);
        // Stored ahead of the zero test, so that a column at zero still gets its output value.
        col_prim[j] = x;
        if (x == 0.0) continue;
        for (LPXAIJ *aij = col->ptr; aij != nullptr; aij = aij->c_next)
            beta[aij->row->i] += x * aij->val;
    }
    lpx_ftran(lp, beta.get());
    for (int i = 1; i <= m; i++) {
        // After the solve beta is ordered by basis position, and the header translates each
        // position to a row or column.
        int k = lp->basis[i];
        if (!(1 <= k && k <= m + n)) lib_insist("1 <= k && k <= m+n", __FILE__, __LINE__);
        if (k <= m)
            row_prim[k] = beta[i];
        else
            col_prim[k - m] = beta[i];
    }
}

// Solves the transposed system for the multipliers pi with the costs of the basic variables on the
// right, then prices the non-basic ones. Basic variables get a reduced cost of exactly zero.
void lpx_eval_b_dual(LPX *lp, double row_dual[], double col_dual[]) {
    if (!lpx_is_b_avail(lp)) lib_fault("lpx_eval_b_dual: LP basis is not available");
    int m = lp->m, n = lp->n;
    ovx::Block<double> pi(1 + m);
    for (int i = 1; i <= m; i++) {
        int k = lp->basis[i];
        if (!(1 <= k && k <= m + n)) lib_insist("1 <= k && k <= m+n", __FILE__, __LINE__);
        if (k <= m) {
            pi[i] = 0.0;
            row_dual[k] = 0.0;
        } else {
            pi[i] = lp->col[k - m]->coef;
            col_dual[k - m] = 0.0;
        }
    }
    lpx_btran(lp, pi.get());
    for (int i = 1; i <= m; i++)
        if (lp->row[i]->stat != LPX_BS) row_dual[i] = -pi[i];
    for (int j = 1; j <= n; j++) {
        LPXCOL *col = lp->col[j];
        if (col->stat == LPX_BS) continue;
        // The reduced cost is c_j minus the product of pi with the column of -A, which turns into
        // a plus. For a row the cost is zero and the column is e_i, which leaves -pi[i].
        double d = col->coef;
        for (LPXAIJ *aij = col->ptr; aij != nullptr; aij = aij->c_next)
            d += aij->val * pi[aij->row->i];
        col_dual[j] = d;
    }
}

// Refactorizes only if no valid basis is at hand, then recomputes and stores values and reduced
// costs. LPX_E_OK means that a solution was computed; it may still be infeasible, which the stored
// statuses tell.
int lpx_warm_up(LPX *lp) {
    int m = lp->m, n = lp->n;
    if (!lpx_is_b_avail(lp)) {
        if (m == 0 || n == 0) return LPX_E_EMPTY;
        switch (lpx_invert(lp)) {
        case 0:
            break;
        case 1:
        case 2:
            return LPX_E_SING;
        default:
            // The statuses do not define a basis at all.
            return LPX_E_BADB;
        }
    }
    ovx::Block<double> row_prim(1 + m), row_dual(1 + m), col_prim(1 + n), col_dual(1 + n);
    lpx_eval_b_prim(lp, row_prim.get(), col_prim.get());
    int p_stat = LPX_P_FEAS;
    // The allowance grows with the bound: tol_bnd = 1e-7 and a bound of 10 allow 3e-7 * 11 =
    // 3.3e-6.
    double h = 3.0 * lp->tol_bnd;
    for (int k = 1; k <= m + n && p_stat == LPX_P_FEAS; k++) {
        Var v = var_of(lp, k);
        double x = k <= m ? row_prim[k] : col_prim[k - m];
        if ((has_lb(v.type) && x < v.lb - h * (std::fabs(v.lb) + 1.0)) ||
            (has_ub(v.type) && x > v.ub + h * (std::fabs(v.ub) + 1.0)))
            p_stat = LPX_P_INFEAS;
    }
    lpx_eval_b_dual(lp, row_dual.get(), col_dual.get());
    int d_stat = LPX_D_FEAS;
    h = 3.0 * lp->tol_dj;
    for (int k = 1; k <= m + n && d_stat == LPX_D_FEAS; k++) {
        int stat = stat_of(lp, k);
        double d = k <= m ? row_dual[k] : col_dual[k - m];
        // With the sign turned for maximization, the test below needs only the rules of
        // minimization.
        if (lp->dir == LPX_MAX) d = -d;
        // Basic and free variables are in both lists, so their reduced cost must be near zero from
        // either side. LPX_NS is in neither, as a fixed variable accepts any sign.
        if (((stat == LPX_BS || stat == LPX_NL || stat == LPX_NF) && d < -h) ||
            ((stat == LPX_BS || stat == LPX_NU || stat == LPX_NF) && d > +h))
            d_stat = LPX_D_INFEAS;
    }
    lpx_put_solution(lp, p_stat, d_stat, nullptr, row_prim.get(), row_dual.get(), nullptr,
                     col_prim.get(), col_dual.get());
    return LPX_E_OK;
}

} // extern "C"
