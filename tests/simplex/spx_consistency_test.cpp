// Every update of a simplex iteration against a fresh computation, after
// each iteration of whole primal and dual solves of random problems, with
// steepest edge and with textbook pricing; and the searches, which keep
// patterns, candidates and copies of their own, against the workspace
// routines called one by one.

#include <cmath>
#include <ostream>

#include <gtest/gtest.h>

#include "ovix/rng.h"
#include "simplex/spx_fixture.h"

namespace {

using spx_test::Lp;
using spx_test::Workspace;

class Random {
  public:
    explicit Random(int seed) : rng_(rng_create_rand()) {
        for (int k = 0; k < seed; k++) rng_unif_rand(rng_, 2);
    }
    ~Random() { rng_delete_rand(rng_); }
    // Uniform in [lo, hi).
    double real(double lo, double hi) {
        return lo + (hi - lo) * rng_unif_rand(rng_, 1000000) / 1e6;
    }
    int below(int n) { return rng_unif_rand(rng_, n); }

  private:
    RNG *rng_;
};

void random_matrix(Lp &lp, Random &rnd, double density) {
    for (int i = 1; i <= lp.m; i++)
        for (int j = 1; j <= lp.n; j++)
            if (rnd.real(0, 1) < density) lp.at(i, j) = std::round(rnd.real(-9, 9)) + 0.5;
}

// Every structural variable non-basic at the value 0 and every row basic
// with 0 inside its bounds: the standard basis is primal feasible.
Lp primal_feasible_lp(int seed, int m = 25, int n = 35, double density = 0.25) {
    Random rnd(seed);
    Lp lp(m, n);
    random_matrix(lp, rnd, density);
    for (int i = 1; i <= lp.m; i++) {
        double lo = -rnd.real(1, 10), up = rnd.real(1, 10);
        static const int types[] = {LPX_FR, LPX_LO, LPX_UP, LPX_DB, LPX_DB};
        lp.bounds(i, types[rnd.below(5)], lo, up);
        if (lp.typx[i] == LPX_LO) lp.ub[i] = 0;
        if (lp.typx[i] == LPX_UP) lp.lb[i] = 0;
        if (lp.typx[i] == LPX_FR) lp.lb[i] = lp.ub[i] = 0;
        lp.tagx[i] = LPX_BS;
    }
    for (int j = 1; j <= lp.n; j++) {
        int k = lp.m + j;
        // Bounded columns keep the solves away from unboundedness.
        switch (rnd.below(4)) {
        case 0:
            lp.bounds(k, LPX_DB, -rnd.real(1, 5), 0);
            lp.tagx[k] = LPX_NU;
            break;
        case 1:
            lp.bounds(k, LPX_FX, 0, 0);
            lp.tagx[k] = LPX_NS;
            break;
        default:
            lp.bounds(k, LPX_DB, 0, rnd.real(1, 5));
            lp.tagx[k] = LPX_NL;
        }
        lp.coef[k] = rnd.real(-5, 5);
    }
    return lp;
}

// Non-negative costs at lower bounds of 0 with rows that exclude 0: the
// standard basis is dual feasible and primal infeasible.
Lp dual_feasible_lp(int seed, int m = 25, int n = 35, double density = 0.25) {
    Random rnd(seed);
    Lp lp(m, n);
    random_matrix(lp, rnd, density);
    for (int i = 1; i <= lp.m; i++) {
        double a = rnd.real(1, 10);
        switch (rnd.below(4)) {
        case 0:
            lp.bounds(i, LPX_LO, a, 0);
            break;
        case 1:
            lp.bounds(i, LPX_UP, 0, -a);
            break;
        case 2:
            lp.bounds(i, LPX_DB, a, a + rnd.real(0, 5));
            break;
        default:
            lp.bounds(i, LPX_FX, -a, -a);
        }
        lp.tagx[i] = LPX_BS;
    }
    for (int j = 1; j <= lp.n; j++) {
        int k = lp.m + j;
        if (rnd.below(6) == 0) {
            lp.bounds(k, LPX_FX, 0, 0);
            lp.tagx[k] = LPX_NS;
        } else {
            lp.bounds(k, rnd.below(2) ? LPX_LO : LPX_DB, 0, rnd.real(5, 20));
            if (lp.typx[k] == LPX_LO) lp.ub[k] = 0;
            lp.tagx[k] = LPX_NL;
        }
        lp.coef[k] = std::round(rnd.real(0, 4));
    }
    return lp;
}

struct Errors {
    double bbar = 0, pi = 0, cbar = 0, weights = 0, obj = 0;
    void take(SPX *spx, double obj_err) {
        bbar = std::fmax(bbar, spx_err_in_bbar(spx));
        pi = std::fmax(pi, spx_err_in_pi(spx));
        cbar = std::fmax(cbar, spx_err_in_cbar(spx, 0));
        if (spx->price)
            weights =
                std::fmax(weights, spx->meth == 'D' ? spx_err_in_dvec(spx) : spx_err_in_gvec(spx));
        obj = std::fmax(obj, obj_err);
    }
};

// After a failed update the factorization is rebuilt and everything
// recomputed, as the phases do; true then.
bool change_basis(SPX *spx) {
    if (spx_change_basis(spx) == 0) return false;
    EXPECT_EQ(spx_invert(spx), 0);
    spx_eval_bbar(spx);
    spx_eval_pi(spx);
    spx_eval_cbar(spx);
    return true;
}

// One primal iteration by the workspace routines in the order of the
// phases; false, with nothing changed, when pricing finds no column or the
// ratio test no row, and (as the phases stop there) when as_phases is set
// and the basic solution that pricing recomputed is infeasible.
// *recomputed tells whether a failed update made it refactorize.
bool primal_step(SPX *spx, bool as_phases, bool *recomputed) {
    if (spx_prim_chuzc(spx, spx->tol_dj) && as_phases && spx_check_bbar(spx, spx->tol_bnd) != 0.0)
        return false;
    if (spx->q == 0) return false;
    spx_eval_col(spx, spx->q, spx->aq, 1);
    spx_prim_chuzr(spx, spx->relax * spx->tol_bnd);
    if (spx->p == 0) return false;
    spx_update_bbar(spx, nullptr);
    if (spx->p > 0) {
        spx_eval_rho(spx, spx->p, spx->rho);
        spx_eval_row(spx, spx->rho, spx->ap);
        spx_update_pi(spx);
        spx_update_cbar(spx, 0);
        if (spx->price) spx_update_gvec(spx);
    }
    *recomputed = change_basis(spx);
    return true;
}

// One dual iteration likewise, keeping obj.
bool dual_step(SPX *spx, double *obj, bool *recomputed) {
    spx_dual_chuzr(spx, spx->tol_bnd);
    if (spx->p == 0) return false;
    spx_eval_rho(spx, spx->p, spx->rho);
    spx_eval_row(spx, spx->rho, spx->ap);
    spx_dual_chuzc(spx, spx->relax * spx->tol_dj);
    if (spx->q == 0) return false;
    spx_eval_col(spx, spx->q, spx->aq, 1);
    spx_update_bbar(spx, obj);
    spx_update_pi(spx);
    spx_update_cbar(spx, 0);
    if (spx->price) spx_update_dvec(spx);
    if (spx->typx[spx->indx[spx->p]] == LPX_FX) spx->p_tag = LPX_NS;
    *recomputed = change_basis(spx);
    return true;
}

class SpxConsistency : public ::testing::TestWithParam<int> {};

TEST_P(SpxConsistency, PrimalIterations) {
    int flips = 0;
    for (int seed = 1; seed <= 4; seed++) {
        SCOPED_TRACE(seed);
        Workspace w(primal_feasible_lp(seed));
        SPX *spx = w.get();
        spx->price = GetParam();
        ASSERT_EQ(spx_warm_up(spx), LPX_E_OK);
        ASSERT_EQ(spx->p_stat, LPX_P_FEAS);
        spx->meth = 'P';
        if (spx->price) spx_reset_refsp(spx);
        Errors err;
        int iters = 0;
        for (bool recomputed; iters < 400; iters++) {
            if (!primal_step(spx, false, &recomputed)) break;
            flips += spx->p < 0;
            err.take(spx, 0.0);
        }
        spx->meth = 0;
        EXPECT_GT(iters, 5);
        EXPECT_LT(iters, 400);
        EXPECT_LT(err.bbar, 1e-9);
        EXPECT_LT(err.pi, 1e-9);
        EXPECT_LT(err.cbar, 1e-9);
        EXPECT_LT(err.weights, 1e-8);
        EXPECT_EQ(spx_check_bbar(spx, spx->tol_bnd), 0.0);
        if (spx->q == 0) {
            EXPECT_EQ(spx_check_cbar(spx, spx->tol_dj), 0.0);
        }
    }
    EXPECT_GT(flips, 0) << "the bound flip updates were not exercised";
}

TEST_P(SpxConsistency, DualIterations) {
    for (int seed = 1; seed <= 4; seed++) {
        SCOPED_TRACE(seed);
        Workspace w(dual_feasible_lp(seed));
        SPX *spx = w.get();
        spx->price = GetParam();
        ASSERT_EQ(spx_warm_up(spx), LPX_E_OK);
        ASSERT_EQ(spx->d_stat, LPX_D_FEAS);
        ASSERT_EQ(spx->p_stat, LPX_P_INFEAS);
        spx->meth = 'D';
        if (spx->price) spx_reset_refsp(spx);
        double obj = spx_eval_obj(spx);
        Errors err;
        int iters = 0;
        for (bool recomputed; iters < 400; iters++) {
            if (!dual_step(spx, &obj, &recomputed)) break;
            double fresh = spx_eval_obj(spx);
            err.take(spx, std::fabs(obj - fresh) / (1.0 + std::fabs(fresh)));
            obj = fresh;
        }
        spx->meth = 0;
        EXPECT_GT(iters, 5);
        EXPECT_LT(iters, 400);
        EXPECT_LT(err.bbar, 1e-9);
        EXPECT_LT(err.pi, 1e-9);
        EXPECT_LT(err.cbar, 1e-9);
        EXPECT_LT(err.weights, 1e-8);
        EXPECT_LT(err.obj, 1e-12);
        EXPECT_EQ(spx_check_cbar(spx, spx->tol_dj), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Pricing, SpxConsistency, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param ? "SteepestEdge" : "Textbook"; });

void reset_weights(SPX *spx) {
    if (spx->price)
        spx_reset_refsp(spx);
    else if (spx->meth == 'D')
        for (int i = 1; i <= spx->m; i++) spx->dvec[i] = 1.0;
    else
        for (int j = 1; j <= spx->n; j++) spx->gvec[j] = 1.0;
}

// Primal phase II by the workspace routines, in the order of the search, up
// to its end or to an instability; the number of basis changes.
int prim_opt_by_hand(SPX *spx) {
    spx->meth = 'P';
    reset_weights(spx);
    int iters = 0;
    for (bool recomputed; primal_step(spx, true, &recomputed);) {
        iters++;
        if (recomputed && spx_check_bbar(spx, spx->tol_bnd) != 0.0) break;
    }
    spx->meth = 0;
    return iters;
}

// Dual phase II likewise.
int dual_opt_by_hand(SPX *spx) {
    spx->meth = 'D';
    reset_weights(spx);
    double obj = spx_eval_obj(spx);
    int iters = 0;
    for (bool recomputed; dual_step(spx, &obj, &recomputed);) {
        iters++;
        if (recomputed) {
            obj = spx_eval_obj(spx);
            if (spx_check_cbar(spx, spx->tol_dj) != 0.0) break;
        }
    }
    spx->meth = 0;
    return iters;
}

struct SearchCase {
    int m, n;
    double density;
};

void PrintTo(const SearchCase &c, std::ostream *os) {
    *os << c.m << "x" << c.n << " density " << c.density;
}

class SpxSearch : public ::testing::TestWithParam<SearchCase> {};

// Same basis after the same number of changes: every choice was the same.
void expect_same_basis(SPX *by_hand, SPX *search, int iters) {
    ASSERT_EQ(search->it_cnt, iters);
    for (int k = 1; k <= by_hand->m + by_hand->n; k++) {
        ASSERT_EQ(search->indx[k], by_hand->indx[k]) << "position " << k;
        ASSERT_EQ(search->tagx[k], by_hand->tagx[k]) << "variable " << k;
    }
}

// A search and the routines by hand from the same start: the search runs as
// many basis changes as the routines made and must reach the same basis.
struct Method {
    Lp (*make)(int seed, int m, int n, double density);
    int (*by_hand)(SPX *);
    int (*search)(SPX *);
    bool primal; // the start is primal feasible, else dual feasible
};

void search_as_by_hand(const SearchCase &c, const Method &method) {
    for (int price = 0; price <= 1; price++) {
        for (int seed = 1; seed <= 3; seed++) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " price " << price);
            Lp lp = method.make(seed, c.m, c.n, c.density);
            Workspace by_hand(lp), search(lp);
            by_hand->price = search->price = price;
            ASSERT_EQ(spx_warm_up(by_hand.get()), LPX_E_OK);
            ASSERT_EQ(spx_warm_up(search.get()), LPX_E_OK);
            if (method.primal) {
                ASSERT_EQ(by_hand->p_stat, LPX_P_FEAS);
            } else {
                ASSERT_EQ(by_hand->d_stat, LPX_D_FEAS);
            }
            int iters = method.by_hand(by_hand.get());
            EXPECT_GT(iters, 3);
            search.drop_search_arrays();
            search->it_lim = iters;
            method.search(search.get());
            expect_same_basis(by_hand.get(), search.get(), iters);
        }
    }
}

TEST_P(SpxSearch, PrimalSearchChoosesAsTheRoutines) {
    search_as_by_hand(GetParam(), {primal_feasible_lp, prim_opt_by_hand, spx_prim_opt, true});
}

TEST_P(SpxSearch, DualSearchChoosesAsTheRoutines) {
    search_as_by_hand(GetParam(), {dual_feasible_lp, dual_opt_by_hand, spx_dual_opt, false});
}

// Few dense rows give dense pivot rows and one pass over the columns once
// the basis holds columns; sparse ones lists of columns and of pricing
// candidates.
INSTANTIATE_TEST_SUITE_P(Shapes, SpxSearch,
                         ::testing::Values(SearchCase{8, 150, 0.7}, SearchCase{40, 70, 0.3},
                                           SearchCase{80, 240, 0.03}),
                         [](const auto &info) {
                             return info.param.m < 10          ? "Wide"
                                    : info.param.density > 0.1 ? "Dense"
                                                               : "Sparse";
                         });

} // namespace
