// Rows and columns of the simplex table x_B = -B^-1*N*x_N of the current
// basis, and the expression of arbitrary rows and columns in that basis.

#include "basis/basis_internal.h"

using namespace ovx::basis;

namespace {

// Dense vector x[1..size], zeroed.
class Dense : public ovx::Block<double> {
  public:
    explicit Dense(int size) : ovx::Block<double>(1 + size) {
        for (int i = 1; i <= size; i++) (*this)[i] = 0.0;
    }
};

// Appends -rho[i] for every non-basic row and rho^T*A_j (plus base[j] if
// given) for every non-basic column; rho is indexed by row.
int nonbasic_products(LPX *lp, const double rho[], const double base[], int ind[], double val[]) {
    // A table row is -rho^T*N, where N holds the non-basic columns of (I | -A). A row variable has
    // a unit column and yields -rho[i]; a column variable has -A_j, so the two minus signs cancel
    // to +rho^T*A_j. Rows come out first, then columns numbered m + j, each group in ascending
    // order.
    int m = lp->m, n = lp->n, len = 0;
    for (int i = 1; i <= m; i++) {
        if (lp->row[i]->stat == LPX_BS) continue;
        double alpha = -rho[i];
        if (alpha == 0.0) continue;
        len++;
        // With m of the m + n variables basic, n are left non-basic, so the caller's ind and val
        // need room for n entries starting at index 1.
        xassert(len <= n);
        ind[len] = i;
        val[len] = alpha;
    }
    for (int j = 1; j <= n; j++) {
        LPXCOL *col = lp->col[j];
        if (col->stat == LPX_BS) continue;
        double alpha = base != nullptr ? base[j] : 0.0;
        // An empty column still contributes its base coefficient, so it is skipped only if that is
        // zero as well.
        if (col->ptr == nullptr && alpha == 0.0) continue;
        for (LPXAIJ *aij = col->ptr; aij != nullptr; aij = aij->c_next)
            alpha += rho[aij->row->i] * aij->val;
        if (alpha == 0.0) continue;
        len++;
        xassert(len <= n);
        ind[len] = m + j;
        val[len] = alpha;
    }
    return len;
}

// Writes the non-zero components of x (by basis position) as pairs
// (basic variable, value).
int basic_pairs(LPX *lp, const double x[], int ind[], double val[]) {
    // Up to m pairs are written, starting at index 1, in basis order rather than by variable
    // number.
    int m = lp->m, len = 0;
    for (int i = 1; i <= m; i++) {
        if (x[i] == 0.0) continue;
        len++;
        ind[len] = lp->basis[i];
        val[len] = x[i];
    }
    return len;
}

} // namespace

extern "C" {

int lpx_eval_tab_row(LPX *lp, int k, int ind[], double val[]) {
    require_basis(lp, "lpx_eval_tab_row");
    int m = lp->m, n = lp->n;
    if (!(1 <= k && k <= m + n))
        lib_fault("lpx_eval_tab_row: k = %d; variable number out of range", k);
    if (stat_of(lp, k) != LPX_BS) lib_fault("lpx_eval_tab_row: k = %d; variable must be basic", k);
    int i = b_ind_of(lp, k);
    xassert(1 <= i && i <= m);
    Dense rho(m);
    // The unit vector selects basis position i, so solving with the transposed basis matrix gives
    // row i of B^-1, the multipliers nonbasic_products needs.
    rho[i] = 1.0;
    lpx_btran(lp, rho.get());
    return nonbasic_products(lp, rho.get(), nullptr, ind, val);
}

int lpx_eval_tab_col(LPX *lp, int k, int ind[], double val[]) {
    require_basis(lp, "lpx_eval_tab_col");
    int m = lp->m, n = lp->n;
    if (!(1 <= k && k <= m + n))
        lib_fault("lpx_eval_tab_col: k = %d; variable number out of range", k);
    if (stat_of(lp, k) == LPX_BS)
        lib_fault("lpx_eval_tab_col: k = %d; variable must be non-basic", k);
    // Minus the column of x_k in (I | -A).
    Dense col(m);
    // A row variable owns a unit column, hence -1; a column variable owns -A_j, which negated is
    // the plain list of coefficients. With m = 3, k = 5 denotes column 2.
    if (k <= m)
        col[k] = -1.0;
    else
        for (LPXAIJ *aij = lp->col[k - m]->ptr; aij != nullptr; aij = aij->c_next)
            col[aij->row->i] = aij->val;
    lpx_ftran(lp, col.get());
    return basic_pairs(lp, col.get(), ind, val);
}

// Substitutes the basic variables out of a linear form over the columns. The form arrives in ind
// and val, which are then overwritten by its non-basic expression; the result may be longer than
// len, up to n entries.
int lpx_transform_row(LPX *lp, int len, int ind[], double val[]) {
    require_basis(lp, "lpx_transform_row");
    int m = lp->m, n = lp->n;
    if (!(0 <= len && len <= n)) lib_fault("lpx_transform_row: len = %d; invalid row length", len);
    Dense a(n);
    for (int t = 1; t <= len; t++) {
        int j = ind[t];
        if (!(1 <= j && j <= n))
            lib_fault("lpx_transform_row: ind[%d] = %d; column index out of range", t, j);
        // A non-zero a[j] is what marks column j as already seen, so a stored zero would hide a
        // later duplicate.
        if (val[t] == 0.0)
            lib_fault("lpx_transform_row: val[%d] = 0; zero coefficient not allowed", t);
        if (a[j] != 0.0)
            lib_fault("lpx_transform_row: ind[%d] = %d; duplicate column indices not allowed", t,
                      j);
        a[j] = val[t];
    }
    ovx::Block<double> rho(1 + m);
    for (int i = 1; i <= m; i++) {
        int k = lp->basis[i];
        if (!(1 <= k && k <= m + n)) lib_insist("1 <= k && k <= m+n", __FILE__, __LINE__);
        // Coefficients of basic columns are gathered by basis position. Basic row variables get
        // zero because the input form has columns only.
        rho[i] = k > m ? a[k - m] : 0.0;
    }
    lpx_btran(lp, rho.get());
    // Passing a as base adds the form's own coefficients on the non-basic columns to those
    // produced by the substitution.
    return nonbasic_products(lp, rho.get(), a.get(), ind, val);
}

// Solves B*x = a, so the result gives the multipliers of the basic columns that together reproduce
// the given column. Input is indexed by row, output by basic variable, and it may grow to m
// entries in the same arrays.
int lpx_transform_col(LPX *lp, int len, int ind[], double val[]) {
    require_basis(lp, "lpx_transform_col");
    int m = lp->m;
    if (!(0 <= len && len <= m))
        lib_fault("lpx_transform_col: len = %d; invalid column length", len);
    Dense a(m);
    for (int t = 1; t <= len; t++) {
        int i = ind[t];
        if (!(1 <= i && i <= m))
            lib_fault("lpx_transform_col: ind[%d] = %d; row index out of range", t, i);
        if (val[t] == 0.0)
            lib_fault("lpx_transform_col: val[%d] = 0; zero coefficient not allowed", t);
        if (a[i] != 0.0)
            lib_fault("lpx_transform_col: ind[%d] = %d; duplicate row indices not allowed", t, i);
        a[i] = val[t];
    }
    lpx_ftran(lp, a.get());
    return basic_pairs(lp, a.get(), ind, val);
}

} // extern "C"
