// A simplex workspace built from a small dense description, for the tests of
// the workspace primitives, the choosing routines and the weights.

#ifndef OVIX_TESTS_SIMPLEX_SPX_FIXTURE_H
#define OVIX_TESTS_SIMPLEX_SPX_FIXTURE_H

#include <vector>

#include "ovix/lib.h"
#include "ovix/lpx.h"
#include "ovix/spx.h"

namespace spx_test {

// The LP in workspace form; vectors indexed like the workspace arrays
// (element 0 unused except coef[0]).
struct Lp {
    int m = 0, n = 0;
    std::vector<double> a;      // m x n, row by row
    std::vector<int> typx;      // 1+m+n
    std::vector<double> lb, ub; // 1+m+n
    std::vector<double> coef;   // 1+m+n
    std::vector<int> tagx;      // 1+m+n
    int dir = LPX_MIN;

    Lp(int m_, int n_)
        : m(m_), n(n_), a(m_ * n_, 0.0), typx(1 + m_ + n_, LPX_FR), lb(1 + m_ + n_, 0.0),
          ub(1 + m_ + n_, 0.0), coef(1 + m_ + n_, 0.0), tagx(1 + m_ + n_, LPX_BS) {}

    double &at(int i, int j) { return a[(i - 1) * n + (j - 1)]; }

    void bounds(int k, int type, double l, double u) {
        typx[k] = type;
        lb[k] = l;
        ub[k] = u;
    }
};

// Owner of a workspace and all its arrays, the search arrays included, so
// that the choosing routines can be called outside a search.
class Workspace {
  public:
    explicit Workspace(const Lp &lp) {
        int m = lp.m, n = lp.n, nnz = 0;
        for (double v : lp.a) nnz += v != 0.0;
        SPX &s = spx_;
        s.m = m;
        s.n = n;
        s.typx = ints(1 + m + n);
        s.lb = reals(1 + m + n);
        s.ub = reals(1 + m + n);
        s.coef = reals(1 + m + n);
        s.tagx = ints(1 + m + n);
        s.posx = ints(1 + m + n);
        s.indx = ints(1 + m + n);
        for (int k = 1; k <= m + n; k++) {
            s.typx[k] = lp.typx[k];
            s.lb[k] = lp.lb[k];
            s.ub[k] = lp.ub[k];
            s.tagx[k] = lp.tagx[k];
        }
        for (int k = 0; k <= m + n; k++) s.coef[k] = lp.coef[k];
        s.dir = lp.dir;
        s.ar_ptr = ints(1 + m + 1);
        s.ar_ind = ints(1 + nnz);
        s.ar_val = reals(1 + nnz);
        s.ac_ptr = ints(1 + n + 1);
        s.ac_ind = ints(1 + nnz);
        s.ac_val = reals(1 + nnz);
        int pos = 1;
        for (int i = 1; i <= m; i++) {
            s.ar_ptr[i] = pos;
            for (int j = 1; j <= n; j++) {
                double v = lp.a[(i - 1) * n + (j - 1)];
                if (v == 0.0) continue;
                s.ar_ind[pos] = j;
                s.ar_val[pos++] = v;
            }
        }
        s.ar_ptr[m + 1] = pos;
        pos = 1;
        for (int j = 1; j <= n; j++) {
            s.ac_ptr[j] = pos;
            for (int i = 1; i <= m; i++) {
                double v = lp.a[(i - 1) * n + (j - 1)];
                if (v == 0.0) continue;
                s.ac_ind[pos] = i;
                s.ac_val[pos++] = v;
            }
        }
        s.ac_ptr[n + 1] = pos;
        s.b_stat = LPX_B_UNDEF;
        s.p_stat = LPX_P_UNDEF;
        s.d_stat = LPX_D_UNDEF;
        s.inv = nullptr;
        s.bbar = reals(1 + m);
        s.pi = reals(1 + m);
        s.cbar = reals(1 + n);
        s.ray_var = 0;
        s.msg_lev = 0;
        s.dual = 0;
        s.price = 1;
        s.relax = 0.07;
        s.tol_bnd = 1e-7;
        s.tol_dj = 1e-7;
        s.tol_piv = 1e-9;
        s.obj_ll = -1.7976931348623157e+308;
        s.obj_ul = +1.7976931348623157e+308;
        s.it_lim = -1;
        s.it_cnt = 0;
        s.tm_lim = -1.0;
        s.out_frq = 200;
        s.out_dly = 0.0;
        s.meth = 0;
        s.p = s.q = s.p_tag = 0;
        s.rho = reals(1 + m);
        s.ap = reals(1 + n);
        s.aq = reals(1 + m);
        s.gvec = reals(1 + n);
        s.dvec = reals(1 + m);
        s.refsp = ints(1 + m + n);
        s.ref_cnt = 0;
        s.work = reals(1 + m + n);
        s.orig_typx = nullptr;
        s.orig_lb = s.orig_ub = s.orig_coef = nullptr;
        s.orig_dir = s.dir;
        for (int j = 1; j <= n; j++) s.gvec[j] = 1.0;
        for (int i = 1; i <= m; i++) s.dvec[i] = 1.0;
    }

    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    ~Workspace() {
        // The searches under test leave their own arrays freed (NULL); only
        // what is still there belongs to this owner.
        void *arrays[] = {spx_.typx,   spx_.lb,     spx_.ub,     spx_.coef,   spx_.tagx,
                          spx_.posx,   spx_.indx,   spx_.ar_ptr, spx_.ar_ind, spx_.ar_val,
                          spx_.ac_ptr, spx_.ac_ind, spx_.ac_val, spx_.bbar,   spx_.pi,
                          spx_.cbar,   spx_.rho,    spx_.ap,     spx_.aq,     spx_.gvec,
                          spx_.dvec,   spx_.refsp,  spx_.work};
        for (void *a : arrays)
            if (a != nullptr) lib_ufree(a);
        if (spx_.inv != nullptr) inv_delete(spx_.inv);
    }

    // Frees the search arrays, as a search expects to find them.
    void drop_search_arrays() {
        void **arrays[] = {(void **)&spx_.rho,  (void **)&spx_.ap,   (void **)&spx_.aq,
                           (void **)&spx_.gvec, (void **)&spx_.dvec, (void **)&spx_.refsp,
                           (void **)&spx_.work};
        for (void **a : arrays) {
            lib_ufree(*a);
            *a = nullptr;
        }
    }

    SPX *operator->() { return &spx_; }
    SPX *get() { return &spx_; }

  private:
    static int *ints(int n) { return static_cast<int *>(lib_ucalloc(n, sizeof(int))); }
    static double *reals(int n) { return static_cast<double *>(lib_ucalloc(n, sizeof(double))); }
    SPX spx_;
};

} // namespace spx_test

#endif
