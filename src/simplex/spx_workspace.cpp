// Simplex workspace primitives: inversion, solves, basic solution,
// multipliers, reduced costs, table rows and columns, updates after a basis
// change, the basis change itself and the consistency checks.

#include <cmath>

#include "simplex/index_bits.h"
#include "simplex/inv_internal.h"
#include "simplex/spx_internal.h"

namespace ovx::spx {

// Sums how far the basic variables lie outside the bounds passed in. The test against tol is
// relative but the amount added is absolute: with lb = 99 and beta = 98 the test value is 1/100,
// so tol = 0.001 adds 1 and tol = 0.02 adds nothing.
double bbar_infeas(const SPX *spx, const int typx[], const double lb[], const double ub[],
                   double tol) {
    int m = spx->m;
    double sum = 0.0;
    for (int i = 1; i <= m; i++) {
        int k = spx->indx[i];
        double beta = spx->bbar[i];
        int t = typx[k];
        if (t == LPX_LO || t == LPX_DB || t == LPX_FX) {
            if ((lb[k] - beta) / (1.0 + std::fabs(lb[k])) > tol) sum += lb[k] - beta;
        }
        if (t == LPX_UP || t == LPX_DB || t == LPX_FX) {
            if ((beta - ub[k]) / (1.0 + std::fabs(ub[k])) > tol) sum += beta - ub[k];
        }
    }
    return sum;
}

// Product of x with column k of (I | -A). An auxiliary variable (k <= m) has a unit column, so the
// answer is x[k] itself; a structural one gives minus the sum over its column of A.
double column_dot(const SPX *spx, int k, const double x[]) {
    int m = spx->m;
    if (k <= m) return x[k];
    double s = 0.0;
    int j = k - m;
    for (int t = spx->ac_ptr[j]; t < spx->ac_ptr[j + 1]; t++)
        s -= spx->ac_val[t] * x[spx->ac_ind[t]];
    return s;
}

// Reads spx->pi as it stands, so the multipliers must belong to the current basis.
double reduced_cost(const SPX *spx, int k) {
    return spx->coef[k] - column_dot(spx, k, spx->pi);
}

// Computes column j of the simplex table, -inv(B) * N[j], in col. On entry pat must list every
// non-zero place of col, because only the listed places are cleared; on return it lists the places
// of the new column.
void eval_col(SPX *spx, int j, double col[], Pattern &pat, int save) {
    int m = spx->m, n = spx->n;
    xassert(1 <= j && j <= n);
    xassert(spx->b_stat == LPX_B_VALID);
    for (int t = 1; t <= pat.nnz; t++) col[pat.ind[t]] = 0.0;
    int k = spx->indx[m + j], nnz = 0;
    if (k <= m) {
        col[k] = 1.0;
        pat.ind[++nnz] = k;
    } else {
        for (int t = spx->ac_ptr[k - m]; t < spx->ac_ptr[k - m + 1]; t++) {
            col[spx->ac_ind[t]] = -spx->ac_val[t];
            pat.ind[++nnz] = spx->ac_ind[t];
        }
    }
    // The solve works in place: col goes in as the column of (I | -A) and comes out as the
    // solution, with pat.ind rewritten to match. The sign is turned afterwards.
    pat.nnz = inv_ftran_sparse(spx->inv, col, pat.ind, nnz, save, kSolveColumn);
    for (int t = 1; t <= pat.nnz; t++) col[pat.ind[t]] = -col[pat.ind[t]];
}

// Row i of inv(B), found by solving the transposed system with a unit right-hand side. The pattern
// follows the same contract as in eval_col: it describes the old contents on entry and the new
// ones on return.
void eval_rho(SPX *spx, int i, double rho[], Pattern &pat) {
    xassert(1 <= i && i <= spx->m);
    xassert(spx->b_stat == LPX_B_VALID);
    for (int t = 1; t <= pat.nnz; t++) rho[pat.ind[t]] = 0.0;
    rho[i] = 1.0;
    pat.ind[1] = i;
    pat.nnz = inv_btran_sparse(spx->inv, rho, pat.ind, 1, kSolveUnit);
}

// Moves the basic variables along aq by the change delta of the entering variable. It needs the
// old basis and the old cbar[q], so it must run before update_cbar and spx_change_basis.
void update_bbar(SPX *spx, double *obj, const Pattern &aq_pat) {
    int m = spx->m, n = spx->n, p = spx->p, q = spx->q;
    int *typx = spx->typx;
    double *bbar = spx->bbar, *aq = spx->aq;
    double delta;
    // A negative p means that no variable leaves: xN[q] jumps to its opposite bound. With bounds 2
    // and 5 and the variable at its lower one, delta is 3, and a basic variable with aq[i] = -2
    // falls by 6.
    if (p < 0) {
        xassert(1 <= q && q <= n);
        int k = spx->indx[m + q];
        xassert(typx[k] == LPX_DB);
        switch (spx->tagx[k]) {
        case LPX_NL:
            delta = spx->ub[k] - spx->lb[k];
            break;
        case LPX_NU:
            delta = spx->lb[k] - spx->ub[k];
            break;
        default:
            lib_insist("tagx[k] == LPX_NL || tagx[k] == LPX_NU", __FILE__, __LINE__);
        }
        for (int t = 1; t <= aq_pat.nnz; t++) {
            int i = aq_pat.ind[t];
            if (aq[i] != 0.0) bbar[i] += delta * aq[i];
        }
    } else {
        xassert(1 <= p && p <= m);
        xassert(1 <= q && q <= n);
        xassert(aq[p] != 0.0);
        int k = spx->indx[p], p_tag = spx->p_tag;
        // The value at which the leaving variable settles, chosen by the status it will have once
        // non-basic.
        double x_new;
        switch (p_tag) {
        case LPX_NL:
        case LPX_NS:
            x_new = spx->lb[k];
            break;
        case LPX_NU:
            x_new = spx->ub[k];
            break;
        case LPX_NF:
            x_new = 0.0;
            break;
        default:
            lib_insist("p_tag != p_tag", __FILE__, __LINE__);
        }
        // The step that brings xB[p] exactly to x_new: from 7 to 4 with aq[p] = -1.5 gives delta =
        // 2.
        delta = (x_new - bbar[p]) / aq[p];
        // Place p already receives the value of the entering variable, although indx[p] names the
        // leaving one until spx_change_basis. The loop below therefore has to pass over p.
        bbar[p] = spx_eval_xn_j(spx, q) + delta;
        for (int t = 1; t <= aq_pat.nnz; t++) {
            int i = aq_pat.ind[t];
            if (i != p && aq[i] != 0.0) bbar[i] += delta * aq[i];
        }
    }
    if (obj != nullptr) *obj += delta * spx->cbar[q];
}

// Shifts the multipliers along row p of inv(B). It divides the old cbar[q] by ap[q], so it must
// come before update_cbar, which overwrites cbar[q].
void update_pi(SPX *spx, const Pattern &rho_pat) {
    int m = spx->m, n = spx->n, p = spx->p, q = spx->q;
    const double *ap = spx->ap, *rho = spx->rho;
    xassert(1 <= p && p <= m);
    xassert(1 <= q && q <= n);
    xassert(ap[q] != 0.0);
    double teta = spx->cbar[q] / ap[q];
    for (int t = 1; t <= rho_pat.nnz; t++) {
        int i = rho_pat.ind[t];
        if (rho[i] != 0.0) spx->pi[i] -= teta * rho[i];
    }
}

// Turns the reduced costs into those of the adjacent basis using the pivot row. If all is zero,
// fixed non-basic variables are not tracked and hold zero. The tags and the fixed list in sp must
// still describe the basis before the change.
void update_cbar(SPX *spx, int all, const Sparse &sp) {
    const Pattern &ap_pat = sp.ap, &fixed = sp.fixed;
    int m = spx->m, n = spx->n, p = spx->p, q = spx->q;
    const double *ap = spx->ap;
    double *cbar = spx->cbar;
    xassert(1 <= p && p <= m);
    xassert(1 <= q && q <= n);
    xassert(ap[q] != 0.0);
    // The quotient is both the multiplier for the other columns and the new entry at q, which will
    // belong to the leaving variable. With cbar[q] = 6 and ap[q] = -2 it is -3, so cbar[j] = 1
    // with ap[j] = 0.5 becomes 2.5.
    double teta = cbar[q] = cbar[q] / ap[q];
    for (int t = 1; t <= ap_pat.nnz; t++) {
        int j = ap_pat.ind[t];
        if (j == q || ap[j] == 0.0) continue;
        if (all || sp.tag_n[j] != LPX_NS) cbar[j] -= teta * ap[j];
    }
    if (!all)
        for (int t = 1; t <= fixed.nnz; t++)
            if (fixed.ind[t] != q) cbar[fixed.ind[t]] = 0.0;
}

} // namespace ovx::spx

using namespace ovx::spx;

namespace {

// Column j of B for the factorization: the column of xB[j] in (I | -A).
int basis_col(void *info, int j, int rn[], double aa[]) {
    // info is the SPX pointer that spx_invert hands to inv_decomp along with this function.
    SPX *spx = static_cast<SPX *>(info);
    int m = spx->m, n = spx->n;
    xassert(1 <= j && j <= m);
    int k = spx->indx[j];
    spx_assert(1 <= k && k <= m + n, "1 <= k && k <= m+n");
    if (k <= m) {
        rn[1] = k;
        aa[1] = 1.0;
        return 1;
    }
    int len = 0;
    for (int t = spx->ac_ptr[k - m]; t < spx->ac_ptr[k - m + 1]; t++) {
        len++;
        rn[len] = spx->ac_ind[t];
        aa[len] = -spx->ac_val[t];
    }
    return len;
}

// Largest absolute difference between a[1..len] and b[1..len].
double max_diff(const double a[], const double b[], int len) {
    double d = 0.0;
    for (int i = 1; i <= len; i++) d = std::fmax(d, std::fabs(a[i] - b[i]));
    return d;
}

// Largest difference between the stored array spx->*field[1..m] and the one
// eval computes afresh in its place.
double fresh_diff(SPX *spx, double *SPX::*field, void (*eval)(SPX *)) {
    int m = spx->m;
    ovx::Block<double> fresh(1 + m);
    double *kept = spx->*field;
    // eval writes through the field's pointer, so lending it the scratch array leaves the stored
    // values untouched for the comparison.
    spx->*field = fresh.get();
    eval(spx);
    spx->*field = kept;
    return max_diff(kept, fresh.get(), m);
}

} // namespace

extern "C" {

// Factorizes the current basis matrix, returning 0 on success, 1 if it is singular and 2 if it is
// ill-conditioned. After a failure b_stat is LPX_B_UNDEF, and the solves below stop at their
// assertions until a later inversion succeeds.
int spx_invert(SPX *spx) {
    static const double piv_tol[3] = {0.1, 0.3, 0.7};
    // A factorization object is tied to its order, so one built for another number of rows cannot
    // be reused.
    if (spx->inv != nullptr && spx->inv->m != spx->m) {
        inv_delete(spx->inv);
        spx->inv = nullptr;
    }
    if (spx->inv == nullptr) spx->inv = inv_create(spx->m, 50);
    int ret = 0;
    for (int attempt = 0; attempt < 3; attempt++) {
        if (attempt > 0 && spx->msg_lev >= 3)
            lib_print("spx_invert: trying to factorize the basis using threshold tolerance %g",
                      piv_tol[attempt]);
        // Set on every attempt, so a new call starts at 0.1 again even if the last one ended at
        // 0.7. A larger threshold restricts the choice of pivots in favour of stability, usually
        // at the price of more fill-in.
        spx->inv->luf->piv_tol = piv_tol[attempt];
        ret = inv_decomp(spx->inv, spx, basis_col);
        if (ret == 0) break;
    }
    if (ret == 0) {
        spx->b_stat = LPX_B_VALID;
        return 0;
    }
    if (spx->msg_lev >= 1) {
        if (ret == 1) lib_print("spx_invert: the basis matrix is singular");
        if (ret == 2) lib_print("spx_invert: the basis matrix is ill-conditioned");
    }
    spx->b_stat = LPX_B_UNDEF;
    return ret;
}

// Solves B * x = b in place: x holds b on entry.
void spx_ftran(SPX *spx, double x[], int save) {
    xassert(spx->b_stat == LPX_B_VALID);
    inv_ftran(spx->inv, x, save);
}

// Solves the transposed system B' * x = b in place.
void spx_btran(SPX *spx, double x[]) {
    xassert(spx->b_stat == LPX_B_VALID);
    inv_btran(spx->inv, x);
}

int spx_update(SPX *spx, int j) {
    xassert(1 <= j && j <= spx->m);
    return inv_update(spx->inv, j);
}

// A non-basic variable has no stored value; its status tells it, with zero for a free one. A basic
// variable in this place trips the default case.
double spx_eval_xn_j(SPX *spx, int j) {
    int m = spx->m, n = spx->n;
    xassert(1 <= j && j <= n);
    int k = spx->indx[m + j];
    switch (spx->tagx[k]) {
    case LPX_NL:
    case LPX_NS:
        return spx->lb[k];
    case LPX_NU:
        return spx->ub[k];
    case LPX_NF:
        return 0.0;
    default:
        lib_insist("tagx != tagx", __FILE__, __LINE__);
    }
}

// Solves B * xB = -N * xN from scratch. Structural columns of N are those of -A, so they enter
// with a plus: x = 2 with element 3 adds 6, while an auxiliary variable at 2 subtracts 2.
void spx_eval_bbar(SPX *spx) {
    int m = spx->m, n = spx->n;
    double *bbar = spx->bbar;
    for (int i = 1; i <= m; i++) bbar[i] = 0.0;
    for (int j = 1; j <= n; j++) {
        double x = spx_eval_xn_j(spx, j);
        if (x == 0.0) continue;
        int k = spx->indx[m + j];
        if (k > m) {
            for (int t = spx->ac_ptr[k - m]; t < spx->ac_ptr[k - m + 1]; t++)
                bbar[spx->ac_ind[t]] += x * spx->ac_val[t];
        } else {
            bbar[k] -= x;
        }
    }
    spx_ftran(spx, bbar, 0);
}

// Solves B' * pi = cB, with the costs of the basic variables as right-hand side.
void spx_eval_pi(SPX *spx) {
    int m = spx->m;
    for (int i = 1; i <= m; i++) spx->pi[i] = spx->coef[spx->indx[i]];
    spx_btran(spx, spx->pi);
}

// Call spx_eval_pi first if the basis or the costs have changed, since each entry is formed from
// pi.
void spx_eval_cbar(SPX *spx) {
    int m = spx->m, n = spx->n;
    for (int j = 1; j <= n; j++) spx->cbar[j] = reduced_cost(spx, spx->indx[m + j]);
}

// Adds the constant term coef[0] to the cost of every variable, taking basic values from bbar,
// which must be up to date.
double spx_eval_obj(SPX *spx) {
    int m = spx->m, n = spx->n;
    double obj = spx->coef[0];
    for (int k = 1; k <= m + n; k++) {
        if (spx->coef[k] == 0.0) continue;
        int pos = spx->posx[k];
        double x = pos <= m ? spx->bbar[pos] : spx_eval_xn_j(spx, pos - m);
        obj += spx->coef[k] * x;
    }
    return obj;
}

double spx_check_bbar(SPX *spx, double tol) {
    return bbar_infeas(spx, spx->typx, spx->lb, spx->ub, tol);
}

// Sums the reduced costs of the wrong sign after scaling by s. At a lower bound only negative ones
// count, at an upper bound only positive ones, and a free variable counts either way; LPX_NS never
// counts.
double spx_check_cbar(SPX *spx, double tol) {
    int m = spx->m, n = spx->n;
    double s = sense(spx), sum = 0.0;
    for (int j = 1; j <= n; j++) {
        double d = s * spx->cbar[j];
        int tag = spx->tagx[spx->indx[m + j]];
        if ((tag == LPX_NL || tag == LPX_NF) && d < -tol) sum -= d;
        if ((tag == LPX_NU || tag == LPX_NF) && d > +tol) sum += d;
    }
    return sum;
}

void spx_eval_col(SPX *spx, int j, double col[], int save) {
    // With the whole array zero, an empty pattern truthfully describes it, as eval_col requires.
    for (int i = 1; i <= spx->m; i++) col[i] = 0.0;
    ovx::Block<int> ind(1 + spx->m);
    Pattern pat{ind.get(), 0};
    eval_col(spx, j, col, pat, save);
}

void spx_eval_rho(SPX *spx, int i, double rho[]) {
    int m = spx->m;
    xassert(1 <= i && i <= m);
    for (int ii = 1; ii <= m; ii++) rho[ii] = 0.0;
    ovx::Block<int> ind(1 + m);
    Pattern pat{ind.get(), 0};
    eval_rho(spx, i, rho, pat);
}

void spx_eval_row(SPX *spx, const double rho[], double row[]) {
    Sparse sp(spx);
    sp.rho.nnz = ovx::nonzero_positions(rho, spx->m, sp.rho.ind);
    // The pattern in a new Sparse is empty, so eval_row would clear nothing of what the caller
    // left in row.
    for (int j = 1; j <= spx->n; j++) row[j] = 0.0;
    eval_row(spx, rho, sp.rho, row, sp.ap, sp);
}

void spx_update_bbar(SPX *spx, double *obj) {
    ovx::Block<int> ind(1 + spx->m);
    update_bbar(spx, obj, Pattern{ind.get(), ovx::nonzero_positions(spx->aq, spx->m, ind.get())});
}

void spx_update_pi(SPX *spx) {
    ovx::Block<int> ind(1 + spx->m);
    update_pi(spx, Pattern{ind.get(), ovx::nonzero_positions(spx->rho, spx->m, ind.get())});
}

// Building Sparse reads the statuses from spx, so this belongs before spx_change_basis.
void spx_update_cbar(SPX *spx, int all) {
    Sparse sp(spx);
    sp.ap.nnz = ovx::nonzero_positions(spx->ap, spx->n, sp.ap.ind);
    update_cbar(spx, all, sp);
}

// Carries out the step chosen by p, q and p_tag. A bound flip only switches the status and leaves
// the factorization alone. Otherwise the result is that of spx_update; the exchange is already
// made by then, so a non-zero result does not undo it.
int spx_change_basis(SPX *spx) {
    int m = spx->m, n = spx->n, p = spx->p, q = spx->q;
    int *typx = spx->typx, *tagx = spx->tagx, *posx = spx->posx, *indx = spx->indx;
    int ret = 0;
    xassert(1 <= q && q <= n);
    if (p < 0) {
        int k = indx[m + q];
        xassert(typx[k] == LPX_DB);
        xassert(tagx[k] == LPX_NL || tagx[k] == LPX_NU);
        tagx[k] = tagx[k] == LPX_NL ? LPX_NU : LPX_NL;
    } else {
        xassert(1 <= p && p <= m);
        int p_tag = spx->p_tag;
        int kp = indx[p], kq = indx[m + q];
        // The status given to the leaving variable must name a bound its type has.
        switch (typx[kp]) {
        case LPX_FR:
            xassert(p_tag == LPX_NF);
            break;
        case LPX_LO:
            xassert(p_tag == LPX_NL);
            break;
        case LPX_UP:
            xassert(p_tag == LPX_NU);
            break;
        case LPX_DB:
            xassert(p_tag == LPX_NL || p_tag == LPX_NU);
            break;
        case LPX_FX:
            xassert(p_tag == LPX_NS);
            break;
        default:
            lib_insist("typx != typx", __FILE__, __LINE__);
        }
        // The two variables trade places, with posx and indx kept inverse to each other;
        // spx_update comes last.
        tagx[kp] = p_tag;
        posx[kp] = m + q;
        indx[m + q] = kp;
        tagx[kq] = LPX_BS;
        posx[kq] = p;
        indx[p] = kq;
        ret = spx_update(spx, p);
    }
    // Bound flips count as iterations too. A limit of zero or below is left as it is, so the
    // countdown never passes zero.
    if (spx->it_lim > 0) spx->it_lim--;
    spx->it_cnt++;
    return ret;
}

double spx_err_in_bbar(SPX *spx) {
    return fresh_diff(spx, &SPX::bbar, spx_eval_bbar);
}

double spx_err_in_pi(SPX *spx) {
    return fresh_diff(spx, &SPX::pi, spx_eval_pi);
}

double spx_err_in_cbar(SPX *spx, int all) {
    int m = spx->m, n = spx->n;
    // Both the multipliers and the reduced costs are computed afresh, so that
    // the check covers the whole chain of updates.
    ovx::Block<double> pi(1 + m), cbar(1 + n);
    double *kept_pi = spx->pi, *kept_cbar = spx->cbar;
    spx->pi = pi.get();
    spx->cbar = cbar.get();
    // The order matters: the reduced costs are formed from the multipliers just computed.
    spx_eval_pi(spx);
    spx_eval_cbar(spx);
    spx->pi = kept_pi;
    spx->cbar = kept_cbar;
    double d = 0.0;
    for (int j = 1; j <= n; j++) {
        // Without all, update_cbar keeps zeros for fixed variables, which would show up here as
        // false errors.
        if (!all && spx->tagx[spx->indx[m + j]] == LPX_NS) continue;
        d = std::fmax(d, std::fabs(kept_cbar[j] - cbar[j]));
    }
    return d;
}

} // extern "C"
