// Entry point of the simplex method: builds the scaled workspace from a
// problem object, runs the driver and stores the unscaled results, the basis
// and its factorization back into the object.  With the presolver on, the
// problem is reduced first, the reduced problem solved the same way, and the
// solution of the whole problem recovered from it.

#include "ovix/lpp.h"
#include "ovix/lpx_simplex.h"
#include "simplex/spx_internal.h"

namespace {

// The workspace of one solve with the arrays it owns.  The factorization is
// not among them: it belongs either to the problem object or, once handed
// over, to the object again.
class Workspace {
  public:
    Workspace(int m, int n, int nnz) {
        spx_.m = m;
        spx_.n = n;
        spx_.typx = ovx::alloc<int>(1 + m + n);
        spx_.lb = ovx::alloc<double>(1 + m + n);
        spx_.ub = ovx::alloc<double>(1 + m + n);
        spx_.coef = ovx::alloc<double>(1 + m + n);
        spx_.ar_ptr = ovx::alloc<int>(1 + m + 1);
        spx_.ar_ind = ovx::alloc<int>(1 + nnz);
        spx_.ar_val = ovx::alloc<double>(1 + nnz);
        spx_.ac_ptr = ovx::alloc<int>(1 + n + 1);
        spx_.ac_ind = ovx::alloc<int>(1 + nnz);
        spx_.ac_val = ovx::alloc<double>(1 + nnz);
        spx_.tagx = ovx::alloc<int>(1 + m + n);
        spx_.posx = ovx::alloc<int>(1 + m + n);
        spx_.indx = ovx::alloc<int>(1 + m + n);
        spx_.bbar = ovx::alloc<double>(1 + m);
        spx_.pi = ovx::alloc<double>(1 + m);
        spx_.cbar = ovx::alloc<double>(1 + n);
        spx_.inv = nullptr;
        spx_.meth = 0;
        spx_.p = spx_.q = spx_.p_tag = 0;
        spx_.rho = spx_.ap = spx_.aq = spx_.gvec = spx_.dvec = spx_.work = nullptr;
        spx_.refsp = spx_.orig_typx = nullptr;
        spx_.orig_lb = spx_.orig_ub = spx_.orig_coef = nullptr;
        spx_.ref_cnt = 0;
        spx_.orig_dir = LPX_MIN;
        spx_.ray_var = 0;
    }

    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    ~Workspace() {
        void *arrays[] = {spx_.typx,   spx_.lb,     spx_.ub,     spx_.coef,
                          spx_.ar_ptr, spx_.ar_ind, spx_.ar_val, spx_.ac_ptr,
                          spx_.ac_ind, spx_.ac_val, spx_.tagx,   spx_.posx,
                          spx_.indx,   spx_.bbar,   spx_.pi,     spx_.cbar};
        for (void *a : arrays) lib_ufree(a);
    }

    SPX *get() { return &spx_; }

  private:
    SPX spx_;
};

// Problem data, scaled, into the workspace.
void load_problem(LPX *lp, SPX *spx, const double R[], const double S[]) {
    int m = spx->m, n = spx->n, nnz = lpx_get_num_nz(lp);
    for (int i = 1; i <= m; i++) {
        int type;
        double lb, ub;
        lpx_get_row_bnds(lp, i, &type, &lb, &ub);
        spx->typx[i] = type;
        spx->lb[i] = lb * R[i];
        spx->ub[i] = ub * R[i];
    }
    for (int j = 1; j <= n; j++) {
        int type;
        double lb, ub;
        lpx_get_col_bnds(lp, j, &type, &lb, &ub);
        spx->typx[m + j] = type;
        spx->lb[m + j] = lb / S[j];
        spx->ub[m + j] = ub / S[j];
    }
    spx->dir = lpx_get_obj_dir(lp);
    spx->coef[0] = lpx_get_obj_coef(lp, 0);
    for (int i = 1; i <= m; i++) spx->coef[i] = 0.0;
    for (int j = 1; j <= n; j++) spx->coef[m + j] = lpx_get_obj_coef(lp, j) * S[j];
    int pos = 1;
    for (int i = 1; i <= m; i++) {
        spx->ar_ptr[i] = pos;
        int len = lpx_get_mat_row(lp, i, spx->ar_ind + pos - 1, spx->ar_val + pos - 1);
        for (int t = pos; t < pos + len; t++) spx->ar_val[t] *= R[i] * S[spx->ar_ind[t]];
        pos += len;
    }
    spx->ar_ptr[m + 1] = pos;
    xassert(pos - 1 == nnz);
    pos = 1;
    for (int j = 1; j <= n; j++) {
        spx->ac_ptr[j] = pos;
        int len = lpx_get_mat_col(lp, j, spx->ac_ind + pos - 1, spx->ac_val + pos - 1);
        for (int t = pos; t < pos + len; t++) spx->ac_val[t] *= R[spx->ac_ind[t]] * S[j];
        pos += len;
    }
    spx->ac_ptr[n + 1] = pos;
    xassert(pos - 1 == nnz);
}

// Statuses, and with a valid factorization the basis header and the
// factorization itself.
void load_basis(LPX *lp, SPX *spx) {
    int m = spx->m, n = spx->n;
    spx->b_stat = lpx_is_b_avail(lp) ? LPX_B_VALID : LPX_B_UNDEF;
    spx->p_stat = LPX_P_UNDEF;
    spx->d_stat = LPX_D_UNDEF;
    for (int i = 1; i <= m; i++) lpx_get_row_info(lp, i, &spx->tagx[i], nullptr, nullptr);
    for (int j = 1; j <= n; j++) lpx_get_col_info(lp, j, &spx->tagx[m + j], nullptr, nullptr);
    INV *inv = lpx_access_inv(lp);
    if (spx->b_stat == LPX_B_VALID) {
        for (int k = 1; k <= m + n; k++) spx->posx[k] = spx->indx[k] = 0;
        for (int i = 1; i <= m; i++) {
            int k = lpx_get_b_info(lp, i);
            spx_assert(1 <= k && k <= m + n, "1 <= k && k <= m+n");
            xassert(spx->posx[k] == 0);
            xassert(spx->indx[i] == 0);
            spx->posx[k] = i;
            spx->indx[i] = k;
        }
        int j = 0;
        for (int k = 1; k <= m + n; k++) {
            if (spx->posx[k] != 0) continue;
            j++;
            spx->posx[k] = m + j;
            spx->indx[m + j] = k;
        }
        xassert(j == n);
        spx->inv = inv;
        xassert(spx->inv != NULL);
        xassert(spx->inv->m == m);
        xassert(spx->inv->valid);
    } else {
        // A factorization of another order would be replaced by a new one
        // inside the solve; the object keeps its own until the new one is
        // handed over, so that it never refers to a deleted one.
        spx->inv = inv != nullptr && inv->m == m ? inv : nullptr;
    }
}

void load_controls(LPX *lp, SPX *spx) {
    spx->msg_lev = lpx_get_int_parm(lp, LPX_K_MSGLEV);
    spx->dual = lpx_get_int_parm(lp, LPX_K_DUAL);
    spx->price = lpx_get_int_parm(lp, LPX_K_PRICE);
    spx->relax = lpx_get_real_parm(lp, LPX_K_RELAX);
    spx->tol_bnd = lpx_get_real_parm(lp, LPX_K_TOLBND);
    spx->tol_dj = lpx_get_real_parm(lp, LPX_K_TOLDJ);
    spx->tol_piv = lpx_get_real_parm(lp, LPX_K_TOLPIV);
    spx->obj_ll = lpx_get_real_parm(lp, LPX_K_OBJLL);
    spx->obj_ul = lpx_get_real_parm(lp, LPX_K_OBJUL);
    spx->it_lim = lpx_get_int_parm(lp, LPX_K_ITLIM);
    spx->it_cnt = lpx_get_int_parm(lp, LPX_K_ITCNT);
    spx->tm_lim = lpx_get_real_parm(lp, LPX_K_TMLIM);
    spx->out_frq = lpx_get_int_parm(lp, LPX_K_OUTFRQ);
    spx->out_dly = lpx_get_real_parm(lp, LPX_K_OUTDLY);
}

// Unscaled solution, basis, factorization, ray and limits into the object.
void store_results(LPX *lp, SPX *spx, const double R[], const double S[]) {
    int m = spx->m, n = spx->n;
    ovx::Block<double> prim(1 + m + n), dual(1 + m + n);
    for (int k = 1; k <= m + n; k++) {
        int pos = spx->posx[k];
        double x, d;
        if (pos <= m) {
            x = spx->bbar[pos];
            d = 0.0;
        } else {
            x = spx_eval_xn_j(spx, pos - m);
            d = spx->cbar[pos - m];
        }
        if (k <= m) {
            prim[k] = x / R[k];
            dual[k] = d * R[k];
        } else {
            prim[k] = x * S[k - m];
            dual[k] = d / S[k - m];
        }
    }
    lpx_put_solution(lp, spx->p_stat, spx->d_stat, spx->tagx, prim.get(), dual.get(), spx->tagx + m,
                     prim.get() + m, dual.get() + m);
    bool unbounded = spx->p_stat == LPX_P_FEAS && spx->d_stat == LPX_D_NOFEAS;
    lpx_put_ray_info(lp, unbounded ? spx->ray_var : 0);
    lpx_put_lp_basis(lp, spx->b_stat, spx->indx, spx->inv);
    spx->inv = nullptr;
    lpx_set_int_parm(lp, LPX_K_ITLIM, spx->it_lim);
    lpx_set_int_parm(lp, LPX_K_ITCNT, spx->it_cnt);
    lpx_set_real_parm(lp, LPX_K_TMLIM, spx->tm_lim);
}

// Solves without presolving; the code of the driver.
int simplex1(LPX *lp) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp), nnz = lpx_get_num_nz(lp);
    ovx::Block<double> R(1 + m), S(1 + n);
    for (int i = 1; i <= m; i++) R[i] = lpx_get_rii(lp, i);
    for (int j = 1; j <= n; j++) S[j] = lpx_get_sjj(lp, j);
    Workspace wksp(m, n, nnz);
    SPX *spx = wksp.get();
    load_problem(lp, spx, R.get(), S.get());
    load_basis(lp, spx);
    load_controls(lp, spx);
    int ret = spx_simplex(spx);
    if (ret != LPX_E_FAULT) {
        store_results(lp, spx, R.get(), S.get());
    } else if (spx->inv != nullptr && spx->inv != lpx_access_inv(lp)) {
        // Nothing is stored: a factorization the solve created for itself
        // goes with it.
        inv_delete(spx->inv);
    }
    return ret;
}

// Owners of the temporary objects of a presolved solve, so that every path
// out of it deletes them.
class PresolverWksp {
  public:
    PresolverWksp() : lpp_(lpp_create_wksp()) {}
    PresolverWksp(const PresolverWksp &) = delete;
    PresolverWksp &operator=(const PresolverWksp &) = delete;
    ~PresolverWksp() { lpp_delete_wksp(lpp_); }
    LPP *get() const { return lpp_; }

  private:
    LPP *lpp_;
};

class ReducedProb {
  public:
    explicit ReducedProb(LPX *prob) : prob_(prob) {}
    ReducedProb(const ReducedProb &) = delete;
    ReducedProb &operator=(const ReducedProb &) = delete;
    ~ReducedProb() { lpx_delete_prob(prob_); }
    LPX *get() const { return prob_; }

  private:
    LPX *prob_;
};

const char *plural(int count) {
    return count == 1 ? "" : "s";
}

void print_size(const char *which, LPX *lp) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp), nnz = lpx_get_num_nz(lp);
    lib_print("lpx_simplex: %s LP has %d row%s, %d column%s, %d non-zero%s", which, m, plural(m), n,
              plural(n), nnz, plural(nnz));
}

// The parameters under which the reduced problem is solved.  The objective
// limits are not among them: they refer to the objective of the whole
// problem.
void copy_controls(LPX *from, LPX *to) {
    const int int_parms[] = {LPX_K_MSGLEV, LPX_K_SCALE, LPX_K_DUAL,  LPX_K_PRICE,
                             LPX_K_ITLIM,  LPX_K_ITCNT, LPX_K_OUTFRQ};
    const int real_parms[] = {LPX_K_RELAX,  LPX_K_TOLBND, LPX_K_TOLDJ,
                              LPX_K_TOLPIV, LPX_K_TMLIM,  LPX_K_OUTDLY};
    for (int parm : int_parms) lpx_set_int_parm(to, parm, lpx_get_int_parm(from, parm));
    for (int parm : real_parms) lpx_set_real_parm(to, parm, lpx_get_real_parm(from, parm));
    lpx_set_int_parm(to, LPX_K_ROUND, 0);
}

// The presolver cannot start on an empty problem or on crossed bounds.
bool presolvable(LPX *lp, int msg_lev) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    if (m == 0 || n == 0) {
        if (msg_lev >= 1) lib_print("lpx_simplex: problem has no rows/columns");
        return false;
    }
    for (int k = 1; k <= m + n; k++) {
        int type;
        double lb, ub;
        if (k <= m)
            lpx_get_row_bnds(lp, k, &type, &lb, &ub);
        else
            lpx_get_col_bnds(lp, k - m, &type, &lb, &ub);
        if (type == LPX_DB && lb >= ub) {
            if (msg_lev >= 1)
                lib_print("lpx_simplex: double-bounded variable %d has invalid bounds", k);
            return false;
        }
    }
    return true;
}

// Solves with the presolver: reduces the problem, solves what is left and
// recovers the basic solution of the whole problem into lp.
int simplex2(LPX *lp) {
    int msg_lev = lpx_get_int_parm(lp, LPX_K_MSGLEV);
    if (msg_lev >= 3) print_size("original", lp);
    if (!presolvable(lp, msg_lev)) return LPX_E_FAULT;
    PresolverWksp wksp;
    LPP *lpp = wksp.get();
    lpp_load_orig(lpp, lp);
    int presolved = lpp_presolve(lpp);
    if (presolved == 1) {
        if (msg_lev >= 3) lib_print("PROBLEM HAS NO PRIMAL FEASIBLE SOLUTION");
        return LPX_E_NOPFS;
    }
    if (presolved == 2) {
        if (msg_lev >= 3) lib_print("PROBLEM HAS NO DUAL FEASIBLE SOLUTION");
        return LPX_E_NODFS;
    }
    xassert(presolved == 0);
    if (lpp->row_ptr != nullptr) {
        xassert(lpp->col_ptr != NULL);
        ReducedProb reduced(lpp_build_prob(lpp));
        LPX *prob = reduced.get();
        if (msg_lev >= 3) print_size("presolved", prob);
        copy_controls(lp, prob);
        lpx_scale_prob(prob);
        lpx_adv_basis(prob);
        int ret = simplex1(prob);
        lpx_set_int_parm(lp, LPX_K_ITCNT, lpx_get_int_parm(prob, LPX_K_ITCNT));
        lpx_set_int_parm(lp, LPX_K_ITLIM, lpx_get_int_parm(prob, LPX_K_ITLIM));
        lpx_set_real_parm(lp, LPX_K_TMLIM, lpx_get_real_parm(prob, LPX_K_TMLIM));
        if (ret != LPX_E_OK || lpx_get_status(prob) != LPX_OPT) {
            if (msg_lev >= 3)
                lib_print("lpx_simplex: cannot recover undefined or non-optimal solution");
            if (ret == LPX_E_OK) {
                if (lpx_get_prim_stat(prob) == LPX_P_NOFEAS)
                    ret = LPX_E_NOPFS;
                else if (lpx_get_dual_stat(prob) == LPX_D_NOFEAS)
                    ret = LPX_E_NODFS;
            }
            return ret;
        }
        lpp_alloc_sol(lpp);
        lpp_load_sol(lpp, prob);
    } else {
        xassert(lpp->col_ptr == NULL);
        if (msg_lev >= 3) {
            // Adding 0 turns a zero objective negated from the minimized
            // one into +0, which prints without a sign.
            double obj = (lpp->orig_dir == LPX_MAX ? -lpp->c0 : lpp->c0) + 0.0;
            lib_print("Objective value = %.10g", obj);
            lib_print("OPTIMAL SOLUTION FOUND BY LP PRESOLVER");
        }
        lpp_alloc_sol(lpp);
    }
    lpp_postsolve(lpp);
    lpp_unload_sol(lpp, lp);
    return LPX_E_OK;
}

} // namespace

extern "C" {

int lpx_simplex(LPX *lp) {
    lpx_put_ray_info(lp, 0);
    if (lpx_get_int_parm(lp, LPX_K_PRESOL) == 0) return simplex1(lp);
    return simplex2(lp);
}

} // extern "C"
