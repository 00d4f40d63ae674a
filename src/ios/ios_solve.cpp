// The LP relaxation of the current subproblem: building a problem object
// from it, solving that by the simplex method and copying the solution
// back, with the integrality bookkeeping and the prices for column generation.

#include <cmath>

#include "ios/ios_internal.h"
#include "ovix/lpx_basis.h"
#include "ovix/lpx_simplex.h"

using namespace ovx::ios;

namespace {

// The tree's codes and those of the problem object run in the same order.
int lpx_type(int type) {
    return type - IET_FR + LPX_FR;
}
int lpx_stat(int stat) {
    return stat - IET_BS + LPX_BS;
}
int iet_stat(int stat) {
    return stat - LPX_BS + IET_BS;
}

int ios_prim_status(int p_stat) {
    return p_stat - LPX_P_UNDEF + IOS_UNDEF;
}
int ios_dual_status(int d_stat) {
    return d_stat - LPX_D_UNDEF + IOS_UNDEF;
}

// Free variables have neither bound, while double-bounded and fixed ones have both, so they pass
// this test and the next.
bool has_lower(int type) {
    return type == LPX_LO || type == LPX_DB || type == LPX_FX;
}
bool has_upper(int type) {
    return type == LPX_UP || type == LPX_DB || type == LPX_FX;
}

// Basic integer columns away from their bounds and from every integer are fractional.
void check_integrality(IOS *ios) {
    IET *tree = ios->tree;
    double tol = ios->tol_int;
    ios->ii_cnt = 0;
    ios->ii_sum = 0.0;
    for (int j = 1; j <= tree->n; j++) {
        IETCOL *col = tree->col[j];
        IOSCOL *soln = col_soln(ios, j);
        // The flag is cleared for each column first, so that none survives from an earlier
        // solution.
        soln->frac = 0;
        // Non-basic columns rest on a bound, so only basic ones can take a fractional value.
        if (col_data(ios, j)->kind != IOS_INT || col->stat != IET_BS) continue;
        double x = soln->prim;
        int type = lpx_type(col->type);
        if (has_lower(type) && std::fabs(x - col->lb) <= tol) continue;
        if (has_upper(type) && std::fabs(x - col->ub) <= tol) continue;
        if (std::fabs(x - std::floor(x + 0.5)) <= tol) continue;
        soln->frac = 1;
        ios->ii_cnt++;
        // Adds the distance to the nearest integer: 2.7 contributes 0.3, and 4.5 the largest
        // possible amount, 0.5.
        ios->ii_sum += std::fmin(x - std::floor(x), std::ceil(x) - x);
    }
}

// Prices of the rows for column generation: the simplex multipliers of the
// objective when the relaxation is primal feasible, otherwise those of the
// sum of infeasibilities (phase 1), signed by the direction.
void compute_pi(IOS *ios, LPX *lp) {
    IET *tree = ios->tree;
    int m = tree->m;
    if (lpx_get_prim_stat(lp) == LPX_P_FEAS) {
        for (int i = 1; i <= m; i++) row_soln(ios, i)->pi = -row_soln(ios, i)->dual;
        return;
    }
    // Without a factorized basis there is nothing to solve with, so the prices are set to zero
    // rather than left over from an earlier solve.
    if (!lpx_is_b_avail(lp)) {
        for (int i = 1; i <= m; i++) row_soln(ios, i)->pi = 0.0;
        return;
    }
    double s = ios->dir == IOS_MIN ? +1.0 : -1.0;
    double tol = lpx_get_real_parm(lp, LPX_K_TOLBND);
    ovx::Block<double> rho(1 + m);
    for (int i = 1; i <= m; i++) {
        // Basic variables are numbered with rows first: k up to m is a row, and a larger k is
        // column k - m.
        int k = lpx_get_b_info(lp, i), type;
        double lb, ub, x;
        if (k <= m) {
            lpx_get_row_bnds(lp, k, &type, &lb, &ub);
            x = lpx_get_row_prim(lp, k);
        } else {
            lpx_get_col_bnds(lp, k - m, &type, &lb, &ub);
            x = lpx_get_col_prim(lp, k - m);
        }
        double c = 0.0;
        // The sum of infeasibilities falls when a variable below its lower bound grows or one
        // above its upper bound shrinks, hence the costs -1 and +1. The tolerance grows with the
        // bound: at 1e-7 and a lower bound of 99, values below 98.99999 count as violated.
        if (has_lower(type) && x < lb - tol * (1.0 + std::fabs(lb)))
            c = -1.0;
        else if (has_upper(type) && x > ub + tol * (1.0 + std::fabs(ub)))
            c = +1.0;
        // The sign is turned for maximization, so the prices follow the same convention as those
        // of the real objective.
        rho[i] = s * c;
    }
    // `rho` goes in as the costs of the basic variables and comes out as the multipliers of the
    // rows.
    lpx_btran(lp, rho.get());
    for (int i = 1; i <= m; i++) row_soln(ios, i)->pi = rho[i];
}

// A starting basis needs exactly m basic variables; deleting a non-basic
// row or a basic column of the subproblem leaves one more or one fewer.
void ensure_basis_size(LPX *lp) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp), count = 0;
    // With no rows or no columns the statuses are left as they are.
    if (m == 0 || n == 0) return;
    for (int i = 1; i <= m; i++) count += lpx_get_row_stat(lp, i) == LPX_BS;
    for (int j = 1; j <= n; j++) count += lpx_get_col_stat(lp, j) == LPX_BS;
    // For example, 5 rows with 6 basic variables get a fresh advanced basis, which loses the warm
    // start but lets the simplex method begin.
    if (count != m) lpx_adv_basis(lp);
}

} // namespace

namespace ovx::ios {

// Builds a new problem object with the same row and column numbers as the current subproblem,
// including its statuses as a starting basis. The tree keeps no pointer to it, so the caller has
// to delete it.
LPX *extract_lp(IOS *ios) {
    IET *tree = ios->tree;
    int m = tree->m, n = tree->n;
    LPX *lp = lpx_create_prob();
    lpx_set_obj_dir(lp, ios->dir == IOS_MIN ? LPX_MIN : LPX_MAX);
    if (m > 0) lpx_add_rows(lp, m);
    if (n > 0) lpx_add_cols(lp, n);
    for (int i = 1; i <= m; i++) {
        IETROW *row = tree->row[i];
        if (row->glob->name != nullptr)
            lpx_set_row_name(lp, i, get_str(tree->str_buf, row->glob->name));
        lpx_set_row_bnds(lp, i, lpx_type(row->type), row->lb, row->ub);
    }
    for (int j = 1; j <= n; j++) {
        IETCOL *col = tree->col[j];
        if (col->glob->name != nullptr)
            lpx_set_col_name(lp, j, get_str(tree->str_buf, col->glob->name));
        lpx_set_col_bnds(lp, j, lpx_type(col->type), col->lb, col->ub);
        lpx_set_obj_coef(lp, j, col->coef);
    }
    // Coefficient 0 is the constant term, so objective values agree with those of the tree.
    lpx_set_obj_coef(lp, 0, tree->c0);
    int nz = tree->nz;
    // The triplet arrays are used from index 1, hence the extra element.
    ovx::Block<int> ia(1 + nz), ja(1 + nz);
    ovx::Block<double> ar(1 + nz);
    int k = 0;
    for (int i = 1; i <= m; i++) {
        for (IETAIJ *aij = tree->row[i]->ptr; aij != nullptr; aij = aij->r_next) {
            k++;
            ia[k] = i, ja[k] = aij->col->j, ar[k] = aij->val;
        }
    }
    // Walking the rows must meet each non-zero once; a mismatch would mean that the row lists and
    // the counter disagree.
    xassert(k == nz);
    lpx_load_matrix(lp, nz, ia.get(), ja.get(), ar.get());
    for (int i = 1; i <= m; i++) lpx_set_row_stat(lp, i, lpx_stat(tree->row[i]->stat));
    for (int j = 1; j <= n; j++) lpx_set_col_stat(lp, j, lpx_stat(tree->col[j]->stat));
    return lp;
}

// Copies statuses, values and reduced costs back into the current subproblem, relying on equal
// numbering on both sides. The statuses written to the tree give the next extract_lp its starting
// basis.
void put_lp_soln(IOS *ios, LPX *lp, const char *who) {
    IET *tree = ios->tree;
    int m = tree->m, n = tree->n;
    // Only the sizes are compared, so other changes to the object pass unnoticed.
    if (lpx_get_num_rows(lp) != m || lpx_get_num_cols(lp) != n)
        lib_fault("%s: lp problem object seems to have been changed", who);
    ios->p_stat = ios_prim_status(lpx_get_prim_stat(lp));
    ios->d_stat = ios_dual_status(lpx_get_dual_stat(lp));
    ios->lp_obj = lpx_get_obj_val(lp);
    for (int i = 1; i <= m; i++) {
        int stat;
        IOSROW *soln = row_soln(ios, i);
        lpx_get_row_info(lp, i, &stat, &soln->prim, &soln->dual);
        ovx::iet::set_row_stat(tree, i, iet_stat(stat), who);
    }
    for (int j = 1; j <= n; j++) {
        int stat;
        IOSCOL *soln = col_soln(ios, j);
        lpx_get_col_info(lp, j, &stat, &soln->prim, &soln->dual);
        ovx::iet::set_col_stat(tree, j, iet_stat(stat), who);
    }
    // This has to follow the loops, as it reads the new values and statuses of the columns.
    check_integrality(ios);
}

// The root is solved by the primal simplex from the basis chosen by `init_basis`, where 2 keeps
// the statuses of the tree. Other nodes use the dual simplex, since tightening a bound leaves the
// parent's optimal basis dual feasible.
int solve_lp(IOS *ios, bool root) {
    if (root && !(0 <= ios->init_basis && ios->init_basis <= 2))
        lib_fault("ios_solve_root: init_basis = %d; invalid parameter", ios->init_basis);
    LPX *lp = extract_lp(ios);
    int msg_lev = ios->msg_lev < 0 ? 0 : ios->msg_lev > 2 ? 2 : ios->msg_lev;
    lpx_set_int_parm(lp, LPX_K_MSGLEV, msg_lev);
    lpx_set_int_parm(lp, LPX_K_DUAL, root ? 0 : 1);
    // The counter goes in here and is read back after the solve, so iterations add up over the
    // whole search.
    lpx_set_int_parm(lp, LPX_K_ITCNT, ios->it_cnt);
    lpx_set_real_parm(lp, LPX_K_OUTDLY, ios->msg_lev < 3 ? ios->out_dly : 0.0);
    if (ios->scale) lpx_scale_prob(lp);
    if (root) {
        if (ios->init_basis == 0)
            lpx_std_basis(lp);
        else if (ios->init_basis == 1)
            lpx_adv_basis(lp);
    } else if (ios->found && !ios->col_gen) {
        // The dual simplex may stop once the relaxation cannot beat the incumbent.
        lpx_set_real_parm(lp, ios->dir == IOS_MIN ? LPX_K_OBJUL : LPX_K_OBJLL, ios->best);
    }
    // This comes last before the solve, so it also repairs a basis taken over from the tree after
    // rows or columns have changed.
    ensure_basis_size(lp);
    int ret = lpx_simplex(lp);
    ios->it_cnt = lpx_get_int_parm(lp, LPX_K_ITCNT);
    // Stopping at an objective limit counts as success for a node: the statuses are copied, and
    // process_lp fathoms it when the point is primal infeasible but dual feasible. On other codes
    // nothing is copied and the code is returned.
    bool ok = ret == LPX_E_OK || (!root && (ret == LPX_E_OBJLL || ret == LPX_E_OBJUL));
    if (ok) {
        put_lp_soln(ios, lp, root ? "ios_solve_root" : "ios_solve_node");
        // The prices need the basis held by `lp`, so they are computed before it is deleted.
        if (ios->col_gen) compute_pi(ios, lp);
    }
    lpx_delete_prob(lp);
    return ok ? 0 : ret;
}

// The bound must beat the incumbent by more than a relative margin. When minimizing with best = 99
// and tol_obj = 1e-7, the margin is 1e-5, so 98.9 is hopeful while 98.999995 and 99 are not.
// Before the first incumbent each node is hopeful.
bool is_hopeful(const IOS *ios, double bound) {
    if (!ios->found) return true;
    double eps = ios->tol_obj * (std::fabs(ios->best) + 1.0);
    return ios->dir == IOS_MIN ? bound < ios->best - eps : bound > ios->best + eps;
}

} // namespace ovx::ios

extern "C" {

// Allowed during events too, except the deletion events, when the subproblem may be inconsistent.
LPX *ios_extract_lp(IOS *ios) {
    check_event(ios, kQuery, "ios_extract_lp");
    ovx::iet::require_curr(ios->tree, "ios_extract_lp");
    return extract_lp(ios);
}

void ios_put_lp_soln(IOS *ios, LPX *lp) {
    check_event(ios, kOutside, "ios_put_lp_soln");
    ovx::iet::require_curr(ios->tree, "ios_put_lp_soln");
    put_lp_soln(ios, lp, "ios_put_lp_soln");
}

// Meant for callers who run the search themselves: kOutside refuses it while an event is being
// served. The basis choice applies to node 1 alone, so another current node is fatal.
int ios_solve_root(IOS *ios) {
    check_event(ios, kOutside, "ios_solve_root");
    ovx::iet::require_curr(ios->tree, "ios_solve_root");
    if (ios->tree->curr->p != 1)
        lib_fault("ios_solve_root: current subproblem is not the root subproblem");
    return solve_lp(ios, true);
}

int ios_solve_node(IOS *ios) {
    check_event(ios, kOutside, "ios_solve_node");
    ovx::iet::require_curr(ios->tree, "ios_solve_node");
    return solve_lp(ios, false);
}

} // extern "C"
