// The searches of the simplex method (warm up, primal phases I and II, dual
// phase II) and the driver that chooses among them and restarts them.

#include <cmath>
#include <cstdint>

#include "simplex/inv_internal.h"
#include "simplex/spx_internal.h"

using namespace ovx::spx;

namespace {

int count_fixed_basic(const SPX *spx) {
    int cnt = 0;
    for (int i = 1; i <= spx->m; i++)
        if (spx->typx[spx->indx[i]] == LPX_FX) cnt++;
    return cnt;
}

bool defined_statuses(const SPX *spx) {
    return spx->b_stat == LPX_B_VALID && spx->p_stat != LPX_P_UNDEF && spx->d_stat != LPX_D_UNDEF;
}

void recompute(SPX *spx) {
    spx_eval_bbar(spx);
    spx_eval_pi(spx);
    spx_eval_cbar(spx);
}

// The basic solution a search ends with comes from a fresh factorization:
// the rounding that many updates leave in the factors would stay in the
// stored solution.  False if the basis cannot be factorized afresh.
bool refactorize_if_updated(SPX *spx) {
    if (spx->inv == nullptr || ovx::inv_private(spx->inv)->updates == 0) return true;
    return spx_invert(spx) == 0;
}

void set_statuses(SPX *spx) {
    spx->p_stat = spx_check_bbar(spx, spx->tol_bnd) != 0.0 ? LPX_P_INFEAS : LPX_P_FEAS;
    spx->d_stat = spx_check_cbar(spx, spx->tol_dj) != 0.0 ? LPX_D_INFEAS : LPX_D_FEAS;
}

// Spreads the bits of a key over the whole word, for fingerprints.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9u;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebu;
    return x ^ (x >> 31);
}

// Watches a search for a return to a basis it has passed through, statuses
// of the non-basic variables included: the point is then where it was, and
// the steps between made no progress; left alone the search would go round
// the same circle for ever (rounding can make a reduced cost, on extreme
// data, look improving on both sides of one pivot).  The statuses are kept
// as a fingerprint changed with every basis change, compared with one saved
// at steps 1, 2, 4, 8, ... since the last progress (Brent's rule), so that a
// circle of any length is met within twice its length.
class CycleWatch {
  public:
    explicit CycleWatch(const SPX *spx) {
        for (int k = 1; k <= spx->m + spx->n; k++) mark_ ^= term(k, spx->tagx[k]);
        progress();
    }

    // The search made progress that a return to a basis would not undo.
    void progress() {
        saved_ = mark_;
        power_ = 1;
        steps_ = 0;
    }

    // Around spx_change_basis: the statuses of xN[q] and of xB[p].
    void before_change(const SPX *spx) {
        kq_ = spx->indx[spx->m + spx->q];
        kp_ = spx->p > 0 ? spx->indx[spx->p] : 0;
        flip(spx);
    }
    void after_change(const SPX *spx) {
        flip(spx);
        repeated_ = mark_ == saved_;
        if (++steps_ == power_) {
            saved_ = mark_;
            power_ *= 2;
            steps_ = 0;
        }
    }

    // Whether the last basis change came back to the saved basis.
    bool repeated() const { return repeated_; }

  private:
    static std::uint64_t term(int k, int tag) {
        return mix(static_cast<std::uint64_t>(k) << 3 | static_cast<std::uint64_t>(tag - LPX_BS));
    }

    void flip(const SPX *spx) {
        mark_ ^= term(kq_, spx->tagx[kq_]);
        if (kp_ != 0) mark_ ^= term(kp_, spx->tagx[kp_]);
    }

    std::uint64_t mark_ = 0, saved_ = 0;
    long power_ = 1, steps_ = 0;
    int kq_ = 0, kp_ = 0;
    bool repeated_ = false;
};

// One search: owns the search arrays from entry to exit, measures its time
// and prints its progress lines.
class Search {
  public:
    enum Kind { kPhase1, kPhase2, kDual };

    Search(SPX *spx, Kind kind) : spx_(spx), kind_(kind), t0_(lib_get_time()), sparse_(spx) {
        int m = spx->m, n = spx->n;
        spx->meth = kind == kDual ? 'D' : 'P';
        spx->rho = ovx::alloc<double>(1 + m);
        spx->ap = ovx::alloc<double>(1 + n);
        spx->aq = ovx::alloc<double>(1 + m);
        spx->gvec = kind == kDual ? nullptr : ovx::alloc<double>(1 + n);
        spx->dvec = kind == kDual ? ovx::alloc<double>(1 + m) : nullptr;
        spx->refsp = spx->price ? ovx::alloc<int>(1 + m + n) : nullptr;
        spx->ref_cnt = 0;
        spx->work = ovx::alloc<double>(1 + m + n);
        spx->orig_typx = nullptr;
        spx->orig_lb = spx->orig_ub = spx->orig_coef = nullptr;
        spx->orig_dir = spx->dir;
        if (kind == kPhase1) {
            spx->orig_typx = ovx::alloc<int>(1 + m + n);
            spx->orig_lb = ovx::alloc<double>(1 + m + n);
            spx->orig_ub = ovx::alloc<double>(1 + m + n);
            spx->orig_coef = ovx::alloc<double>(1 + m + n);
        }
        // The vectors of an iteration are zero outside their patterns.
        for (int i = 0; i <= m; i++) spx->rho[i] = spx->aq[i] = 0.0;
        for (int j = 0; j <= n; j++) spx->ap[j] = 0.0;
        for (int k = 0; k <= m + n; k++) spx->work[k] = 0.0;
    }

    Search(const Search &) = delete;
    Search &operator=(const Search &) = delete;

    // Frees the search arrays and charges the time used to the time limit.
    ~Search() {
        SPX *spx = spx_;
        void *arrays[] = {spx->rho,     spx->ap,      spx->aq,       spx->gvec,
                          spx->dvec,    spx->refsp,   spx->work,     spx->orig_typx,
                          spx->orig_lb, spx->orig_ub, spx->orig_coef};
        for (void *a : arrays)
            if (a != nullptr) lib_ufree(a);
        spx->rho = spx->ap = spx->aq = spx->gvec = spx->dvec = spx->work = nullptr;
        spx->refsp = spx->orig_typx = nullptr;
        spx->orig_lb = spx->orig_ub = spx->orig_coef = nullptr;
        spx->meth = 0;
        if (spx->tm_lim >= 0.0) {
            spx->tm_lim -= elapsed();
            if (spx->tm_lim < 0.0) spx->tm_lim = 0.0;
        }
    }

    double elapsed() const { return lib_get_time() - t0_; }

    Sparse &sparse() { return sparse_; }

    // LPX_E_ITLIM or LPX_E_TMLIM when a limit stops the search, else 0.
    int limit_reached() const {
        if (spx_->it_lim == 0) return LPX_E_ITLIM;
        if (spx_->tm_lim >= 0.0 && elapsed() >= spx_->tm_lim) return LPX_E_TMLIM;
        return 0;
    }

    // The denominator of the infeasibility shown by phase I.
    void set_sum_0(double sum_0) { sum_0_ = sum_0; }

    // The line shown before each iteration whose count is a multiple of the
    // output frequency.
    void periodic_line() {
        if (spx_->it_cnt % spx_->out_frq == 0) show();
    }

    // The line shown when the search starts, restarts or ends, unless the
    // periodic line shows the same iteration.
    void boundary_line() {
        if (spx_->it_cnt % spx_->out_frq != 0) show();
    }

    // Primal and dual weights back to the start of a search.
    void reset_weights() {
        SPX *spx = spx_;
        sparse_.low_weight = 0;
        sparse_.cand_valid = false;
        if (spx->price) {
            spx_reset_refsp(spx);
        } else if (kind_ == kDual) {
            for (int i = 1; i <= spx->m; i++) spx->dvec[i] = 1.0;
        } else {
            for (int j = 1; j <= spx->n; j++) spx->gvec[j] = 1.0;
        }
    }

  private:
    void show() {
        SPX *spx = spx_;
        if (spx->msg_lev < 2 || elapsed() < spx->out_dly) return;
        int nfx = count_fixed_basic(spx);
        if (kind_ == kPhase1) {
            lib_print(" %6d:   objval = %17.9e   infeas = %17.9e (%d)", spx->it_cnt, own_obj(),
                      bbar_infeas(spx, spx->orig_typx, spx->orig_lb, spx->orig_ub, 0.0) / sum_0_,
                      nfx);
        } else {
            lib_print("%c%6d:   objval = %17.9e   infeas = %17.9e (%d)", kind_ == kDual ? '|' : '*',
                      spx->it_cnt, spx_eval_obj(spx), spx_check_bbar(spx, 0.0), nfx);
        }
    }

    // Value of the problem's own objective while phase I has replaced it.
    double own_obj() const {
        SPX *spx = spx_;
        int m = spx->m, n = spx->n;
        const double *c = spx->orig_coef;
        double obj = c[0];
        for (int k = 1; k <= m + n; k++) {
            if (c[k] == 0.0) continue;
            int pos = spx->posx[k];
            obj += c[k] * (pos <= m ? spx->bbar[pos] : spx_eval_xn_j(spx, pos - m));
        }
        return obj;
    }

    SPX *spx_;
    Kind kind_;
    double t0_;
    double sum_0_ = 1.0;
    Sparse sparse_;
};

bool has_lower(int t) {
    return t == LPX_LO || t == LPX_DB || t == LPX_FX;
}
bool has_upper(int t) {
    return t == LPX_UP || t == LPX_DB || t == LPX_FX;
}

// Phase I: replaces the bounds of every basic variable that violates its own
// ones by the bound it has to reach, with a cost that drives it there.
void make_auxiliary_problem(SPX *spx) {
    int m = spx->m, n = spx->n;
    for (int k = 1; k <= m + n; k++) {
        spx->orig_typx[k] = spx->typx[k];
        spx->orig_lb[k] = spx->lb[k];
        spx->orig_ub[k] = spx->ub[k];
    }
    for (int k = 0; k <= m + n; k++) {
        spx->orig_coef[k] = spx->coef[k];
        spx->coef[k] = 0.0;
    }
    spx->orig_dir = spx->dir;
    spx->dir = LPX_MIN;
    double tau = 0.1 * spx->tol_bnd;
    for (int i = 1; i <= m; i++) {
        int k = spx->indx[i], t = spx->typx[k];
        double beta = spx->bbar[i], lb = spx->lb[k], ub = spx->ub[k];
        if (has_lower(t) && beta < lb - tau) {
            spx->typx[k] = LPX_UP;
            spx->lb[k] = 0.0;
            spx->ub[k] = lb;
            spx->coef[k] = -1.0;
        } else if (has_upper(t) && beta > ub + tau) {
            spx->typx[k] = LPX_LO;
            spx->lb[k] = ub;
            spx->ub[k] = 0.0;
            spx->coef[k] = +1.0;
        }
    }
}

void restore_own_problem(SPX *spx) {
    int m = spx->m, n = spx->n;
    for (int k = 1; k <= m + n; k++) {
        spx->typx[k] = spx->orig_typx[k];
        spx->lb[k] = spx->orig_lb[k];
        spx->ub[k] = spx->orig_ub[k];
    }
    for (int k = 0; k <= m + n; k++) spx->coef[k] = spx->orig_coef[k];
    spx->dir = spx->orig_dir;
}

// Phase I: the leaving variable xB[p] reached the bound that phase I gave
// it, which is its own opposite bound; it gets its own type back.
// Tells whether it did.
bool restore_leaving(SPX *spx) {
    int k = spx->indx[spx->p];
    if (spx->typx[k] == spx->orig_typx[k]) return false;
    spx->typx[k] = spx->orig_typx[k];
    spx->lb[k] = spx->orig_lb[k];
    spx->ub[k] = spx->orig_ub[k];
    xassert(spx->p_tag == LPX_NL || spx->p_tag == LPX_NU);
    spx->p_tag = spx->p_tag == LPX_NL ? LPX_NU : LPX_NL;
    if (spx->typx[k] == LPX_FX) spx->p_tag = LPX_NS;
    spx->coef[k] = 0.0;
    spx->cbar[spx->q] = -column_dot(spx, k, spx->pi);
    return true;
}

// The updates of a primal iteration after the ratio test.
// The vector w of the weight update depends on aq alone, so it is formed
// before the pivot row, whose products it may share.  False, with pi and
// cbar left as they were, when the pivot row has a zero where the column
// has the pivot: the basis is too near singular to tell the two apart.
bool primal_updates(SPX *spx, Sparse &sp) {
    update_bbar(spx, nullptr, sp.aq);
    if (spx->p > 0) {
        eval_rho(spx, spx->p, spx->rho, sp.rho);
        bool weights = spx->price && gvec_start(spx, sp);
        if (weights && one_pass_pays(spx, sp)) {
            eval_row_and_products(spx, sp);
        } else {
            eval_row(spx, spx->rho, sp.rho, spx->ap, sp.ap, sp);
            if (weights) gvec_products(spx, sp);
        }
        if (spx->ap[spx->q] == 0.0) return false;
        update_pi(spx, sp.rho);
        if (weights)
            update_cbar_gvec(spx, sp);
        else
            update_cbar(spx, 0, sp);
    }
    return true;
}

// Primal pricing; LPX_E_INSTAB when the recomputed basic solution that
// pricing asked for is no longer primal feasible, else 0.  Tells whether
// the basic solution was recomputed.
int primal_pricing(SPX *spx, Sparse &sp, bool *recomputed = nullptr) {
    bool again = prim_chuzc(spx, spx->tol_dj, sp) != 0;
    if (recomputed != nullptr) *recomputed = again;
    if (again && spx_check_bbar(spx, spx->tol_bnd) != 0.0) return LPX_E_INSTAB;
    return 0;
}

// Phase I: the basic variables that violate their own bounds by more than
// tol_bnd (relative), kept where the basic solution changes, so that the
// test for the end of the phase need not look at every basic variable.
class OwnViolations {
  public:
    explicit OwnViolations(const SPX *spx) : bad_(1 + spx->m) { rebuild(spx); }

    bool none() const { return count_ == 0; }

    void rebuild(const SPX *spx) {
        count_ = 0;
        for (int i = 1; i <= spx->m; i++) {
            bad_[i] = violates(spx, i);
            count_ += bad_[i];
        }
    }

    void recheck(const SPX *spx, const Pattern &pat) {
        for (int t = 1; t <= pat.nnz; t++) recheck(spx, pat.ind[t]);
    }

    void recheck(const SPX *spx, int i) {
        unsigned char now = violates(spx, i);
        count_ += now - bad_[i];
        bad_[i] = now;
    }

  private:
    // The test of bbar_infeas for one basic variable; a value on the right
    // side of a bound needs no division to pass it.
    static unsigned char violates(const SPX *spx, int i) {
        int k = spx->indx[i], t = spx->orig_typx[k];
        double beta = spx->bbar[i], lb = spx->orig_lb[k], ub = spx->orig_ub[k];
        double tol = spx->tol_bnd;
        bool low = (t == LPX_LO || t == LPX_DB || t == LPX_FX) && lb - beta > 0.0 &&
                   (lb - beta) / (1.0 + std::fabs(lb)) > tol;
        bool up = (t == LPX_UP || t == LPX_DB || t == LPX_FX) && beta - ub > 0.0 &&
                  (beta - ub) / (1.0 + std::fabs(ub)) > tol;
        return low || up;
    }

    ovx::Block<unsigned char> bad_;
    int count_ = 0;
};

// The basis change that ends an iteration.  A failed update is followed by
// a fresh factorization and recomputation (and of obj, when given); 0 when
// the search may go on, else the code that stops it.
int finish_iteration(SPX *spx, Sparse &sp, CycleWatch &watch, double *obj,
                     bool *recomputed = nullptr) {
    watch.before_change(spx);
    int ret = spx_change_basis(spx);
    watch.after_change(spx);
    sp.note_basis_change(spx);
    if (recomputed != nullptr) *recomputed = ret != 0;
    if (ret == 0) return 0;
    if (spx_invert(spx) != 0) return LPX_E_SING;
    recompute(spx);
    sp.cand_valid = false;
    if (obj != nullptr) {
        *obj = spx_eval_obj(spx);
        return spx_check_cbar(spx, spx->tol_dj) != 0.0 ? LPX_E_INSTAB : 0;
    }
    return spx_check_bbar(spx, spx->tol_bnd) != 0.0 ? LPX_E_INSTAB : 0;
}

// What a phase II search answers once the statuses are recomputed: the
// search keeps the feasibility it started from (kept) and stops at the
// other one (goal).  Sets restart when the search has to go on.
int settle_phase2(SPX *spx, int ret, bool primal, bool short_of_limit, bool *restart) {
    bool p_feas = spx->p_stat == LPX_P_FEAS, d_feas = spx->d_stat == LPX_D_FEAS;
    bool kept = primal ? p_feas : d_feas, goal = primal ? d_feas : p_feas;
    *restart = false;
    if (!kept) return LPX_E_INSTAB;
    switch (ret) {
    case LPX_E_OK:
    case LPX_E_INSTAB:
        *restart = !goal;
        return LPX_E_OK;
    case LPX_E_OBJLL:
    case LPX_E_OBJUL:
        if (goal) return LPX_E_OK;
        *restart = short_of_limit;
        return ret;
    case LPX_E_NOFEAS:
        if (goal) return LPX_E_OK;
        if (primal)
            spx->d_stat = LPX_D_NOFEAS;
        else
            spx->p_stat = LPX_P_NOFEAS;
        return ret;
    default:
        return goal ? LPX_E_OK : ret;
    }
}

// The bases at which the driver has recovered from numerical instability,
// each kept as a fingerprint of the statuses of all variables.  A search
// runs the same way whenever it starts from the same basis, so a recovery
// at a basis where an earlier one was made would go round the same circle
// again.
class Recoveries {
  public:
    Recoveries() = default;
    Recoveries(const Recoveries &) = delete;
    Recoveries &operator=(const Recoveries &) = delete;

    // Notes the current basis; false if an earlier recovery was made there.
    bool first_at_basis(const SPX *spx) {
        std::uint64_t mark = fingerprint(spx);
        for (int t = 0; t < count_; t++)
            if (marks_[t] == mark) return false;
        if (count_ == cap_) {
            int cap = cap_ == 0 ? 8 : 2 * cap_;
            ovx::Block<std::uint64_t> more(cap);
            for (int t = 0; t < count_; t++) more[t] = marks_[t];
            marks_.reset(more.release());
            cap_ = cap;
        }
        marks_[count_++] = mark;
        return true;
    }

  private:
    static std::uint64_t fingerprint(const SPX *spx) {
        std::uint64_t h = 0;
        for (int k = 1; k <= spx->m + spx->n; k++)
            h = mix(h + (static_cast<std::uint64_t>(k) << 3 |
                         static_cast<std::uint64_t>(spx->tagx[k] - LPX_BS)));
        return h;
    }

    ovx::Block<std::uint64_t> marks_;
    int count_ = 0, cap_ = 0;
};

// A phase II search that came back to a basis it had passed through, or
// met a pivot that the row and the column disagree on, would meet the same
// again from its restart point: it ends with LPX_E_INSTAB instead, and the
// driver's recovery takes over.
int give_up_if_stuck(bool stuck, int ret, bool *restart) {
    if (!stuck || !*restart) return ret;
    *restart = false;
    return LPX_E_INSTAB;
}

} // namespace

extern "C" {

int spx_warm_up(SPX *spx) {
    int m = spx->m, n = spx->n;
    if (m == 0 || n == 0) return LPX_E_EMPTY;
    if (spx->b_stat != LPX_B_VALID) {
        spx->p_stat = LPX_P_UNDEF;
        spx->d_stat = LPX_D_UNDEF;
        int i = 0, j = 0;
        for (int k = 1; k <= m + n; k++) {
            if (spx->tagx[k] == LPX_BS) {
                if (++i > m) return LPX_E_BADB;
                spx->posx[k] = i;
                spx->indx[i] = k;
            } else {
                if (++j > n) return LPX_E_BADB;
                spx->posx[k] = m + j;
                spx->indx[m + j] = k;
            }
        }
        xassert(i == m && j == n);
        if (spx_invert(spx) != 0) return LPX_E_SING;
    }
    spx_eval_bbar(spx);
    spx->p_stat = spx_check_bbar(spx, spx->tol_bnd) != 0.0 ? LPX_P_INFEAS : LPX_P_FEAS;
    spx_eval_pi(spx);
    spx_eval_cbar(spx);
    spx->d_stat = spx_check_cbar(spx, spx->tol_dj) != 0.0 ? LPX_D_INFEAS : LPX_D_FEAS;
    return LPX_E_OK;
}

int spx_prim_feas(SPX *spx) {
    xassert(spx->meth == 0);
    if (!defined_statuses(spx)) return LPX_E_BADB;
    if (spx->p_stat == LPX_P_FEAS) return LPX_E_OK;
    int ret;
    {
        Search search(spx, Search::kPhase1);
        make_auxiliary_problem(spx);
        search.sparse().refresh(spx);
        xassert(spx_check_bbar(spx, spx->tol_bnd) == 0.0);
        double sum_0 = bbar_infeas(spx, spx->orig_typx, spx->orig_lb, spx->orig_ub, 0.0);
        xassert(sum_0 != 0.0);
        search.set_sum_0(sum_0);
        spx_eval_pi(spx);
        spx_eval_cbar(spx);
        search.reset_weights();
        search.boundary_line();
        OwnViolations own(spx);
        CycleWatch watch(spx);
        for (;;) {
            search.periodic_line();
            if (own.none()) {
                ret = LPX_E_OK;
                break;
            }
            bool recomputed;
            if ((ret = search.limit_reached()) != 0 ||
                (ret = primal_pricing(spx, search.sparse(), &recomputed)) != 0)
                break;
            if (recomputed) own.rebuild(spx);
            if (spx->q == 0) {
                ret = LPX_E_NOFEAS;
                break;
            }
            Sparse &sp = search.sparse();
            eval_col(spx, spx->q, spx->aq, sp.aq, 1);
            prim_chuzr(spx, spx->relax * spx->tol_bnd, sp);
            // In exact arithmetic a column that lowers the infeasibility
            // meets a bound, but the ratio test passes over elements below
            // the pivot tolerance: when only such elements would limit the
            // step, the column owes its promise to them, and the basic
            // solution is not to be trusted.
            if (spx->p == 0) {
                ret = LPX_E_INSTAB;
                break;
            }
            if (!primal_updates(spx, sp)) {
                ret = LPX_E_INSTAB;
                break;
            }
            // A variable given back its own bounds changes the auxiliary
            // problem for good.
            if (spx->p > 0 && restore_leaving(spx)) watch.progress();
            if ((ret = finish_iteration(spx, sp, watch, nullptr, &recomputed)) != 0) break;
            if (watch.repeated()) {
                ret = LPX_E_INSTAB;
                break;
            }
            if (recomputed) {
                own.rebuild(spx);
            } else {
                own.recheck(spx, sp.aq);
                if (spx->p > 0) own.recheck(spx, spx->p);
            }
        }
        restore_own_problem(spx);
        if (ret != LPX_E_SING && !refactorize_if_updated(spx)) ret = LPX_E_SING;
        if (ret == LPX_E_SING) {
            spx->p_stat = LPX_P_UNDEF;
            spx->d_stat = LPX_D_UNDEF;
        } else {
            recompute(spx);
            set_statuses(spx);
            search.boundary_line();
            bool feasible = spx->p_stat == LPX_P_FEAS;
            switch (ret) {
            case LPX_E_OK:
                if (!feasible) ret = LPX_E_INSTAB;
                break;
            case LPX_E_ITLIM:
            case LPX_E_TMLIM:
            case LPX_E_INSTAB:
                if (feasible) ret = LPX_E_OK;
                break;
            case LPX_E_NOFEAS:
                if (feasible)
                    ret = LPX_E_OK;
                else
                    spx->p_stat = LPX_P_NOFEAS;
                break;
            }
        }
    }
    return ret;
}

int spx_prim_opt(SPX *spx) {
    xassert(spx->meth == 0);
    if (!defined_statuses(spx)) return LPX_E_BADB;
    if (spx->p_stat != LPX_P_FEAS) return LPX_E_INFEAS;
    if (spx->d_stat == LPX_D_FEAS) return LPX_E_OK;
    int m = spx->m;
    int ret;
    Search search(spx, Search::kPhase2);
    CycleWatch watch(spx);
    for (bool restart = true; restart;) {
        bool stuck = false;
        search.reset_weights();
        search.boundary_line();
        for (;;) {
            search.periodic_line();
            if ((ret = search.limit_reached()) != 0 ||
                (ret = primal_pricing(spx, search.sparse())) != 0)
                break;
            if (spx->q == 0) {
                ret = LPX_E_OK;
                break;
            }
            Sparse &sp = search.sparse();
            eval_col(spx, spx->q, spx->aq, sp.aq, 1);
            prim_chuzr(spx, spx->relax * spx->tol_bnd, sp);
            if (spx->p == 0) {
                spx->ray_var = spx->indx[m + spx->q];
                ret = LPX_E_NOFEAS;
                break;
            }
            if (!primal_updates(spx, sp) ||
                ((ret = finish_iteration(spx, sp, watch, nullptr)) == 0 && watch.repeated())) {
                ret = LPX_E_INSTAB;
                stuck = true;
                break;
            }
            if (ret != 0) break;
        }
        if (ret != LPX_E_SING && !refactorize_if_updated(spx)) ret = LPX_E_SING;
        if (ret == LPX_E_SING) {
            spx->p_stat = LPX_P_UNDEF;
            spx->d_stat = LPX_D_UNDEF;
            break;
        }
        recompute(spx);
        set_statuses(spx);
        search.boundary_line();
        ret = settle_phase2(spx, ret, true, false, &restart);
        ret = give_up_if_stuck(stuck, ret, &restart);
    }
    return ret;
}

int spx_dual_opt(SPX *spx) {
    xassert(spx->meth == 0);
    if (!defined_statuses(spx)) return LPX_E_BADB;
    if (spx->d_stat != LPX_D_FEAS) return LPX_E_INFEAS;
    if (spx->p_stat == LPX_P_FEAS) return LPX_E_OK;
    bool minimize = spx->dir == LPX_MIN;
    int ret;
    Search search(spx, Search::kDual);
    CycleWatch watch(spx);
    for (bool restart = true; restart;) {
        bool stuck = false;
        double obj = spx_eval_obj(spx);
        search.reset_weights();
        search.boundary_line();
        for (;;) {
            search.periodic_line();
            if (minimize && obj >= spx->obj_ul) {
                ret = LPX_E_OBJUL;
                break;
            }
            if (!minimize && obj <= spx->obj_ll) {
                ret = LPX_E_OBJLL;
                break;
            }
            if ((ret = search.limit_reached()) != 0) break;
            dual_chuzr(spx, spx->tol_bnd, search.sparse());
            if (spx->p == 0) {
                ret = LPX_E_OK;
                break;
            }
            Sparse &sp = search.sparse();
            eval_rho(spx, spx->p, spx->rho, sp.rho);
            eval_row(spx, spx->rho, sp.rho, spx->ap, sp.ap, sp);
            dual_chuzc(spx, spx->relax * spx->tol_dj, sp);
            if (spx->q == 0) {
                ret = LPX_E_NOFEAS;
                break;
            }
            eval_col(spx, spx->q, spx->aq, sp.aq, 1);
            // The column has a zero where the pivot row has the pivot: the
            // basis is too near singular to tell the two apart.
            if (spx->aq[spx->p] == 0.0) {
                ret = LPX_E_INSTAB;
                stuck = true;
                break;
            }
            update_bbar(spx, &obj, sp.aq);
            update_pi(spx, sp.rho);
            update_cbar(spx, 0, sp);
            if (spx->price) update_dvec(spx, sp);
            if (spx->typx[spx->indx[spx->p]] == LPX_FX) spx->p_tag = LPX_NS;
            if ((ret = finish_iteration(spx, sp, watch, &obj)) != 0) break;
            if (watch.repeated()) {
                ret = LPX_E_INSTAB;
                stuck = true;
                break;
            }
        }
        if (ret != LPX_E_SING && !refactorize_if_updated(spx)) ret = LPX_E_SING;
        if (ret == LPX_E_SING) {
            spx->p_stat = LPX_P_UNDEF;
            spx->d_stat = LPX_D_UNDEF;
            break;
        }
        recompute(spx);
        obj = spx_eval_obj(spx);
        set_statuses(spx);
        search.boundary_line();
        bool short_of_limit = minimize ? obj < spx->obj_ul : obj > spx->obj_ll;
        ret = settle_phase2(spx, ret, false, short_of_limit, &restart);
        ret = give_up_if_stuck(stuck, ret, &restart);
    }
    return ret;
}

int spx_simplex(SPX *spx) {
    int m = spx->m, n = spx->n;
    int lev = spx->msg_lev;
    for (int k = 1; k <= m + n; k++) {
        if (spx->typx[k] == LPX_DB && spx->lb[k] >= spx->ub[k]) {
            if (lev >= 1)
                lib_print("spx_simplex: double-bounded variable %d has invalid bounds", k);
            return LPX_E_FAULT;
        }
    }
    switch (spx_warm_up(spx)) {
    case LPX_E_OK:
        break;
    case LPX_E_EMPTY:
        if (lev >= 1) lib_print("spx_simplex: problem has no rows/columns");
        return LPX_E_FAULT;
    case LPX_E_BADB:
        if (lev >= 1) lib_print("spx_simplex: initial basis is invalid");
        return LPX_E_FAULT;
    case LPX_E_SING:
        if (lev >= 1) lib_print("spx_simplex: initial basis is singular");
        return LPX_E_FAULT;
    default:
        lib_insist("ret != ret", __FILE__, __LINE__);
    }
    auto outcome = [lev](const char *msg, int ret) {
        if (lev >= 3) lib_print("%s", msg);
        return ret;
    };
    // After an instability the searches start again from the basis they
    // left; a basis where an earlier recovery started ends the run.
    Recoveries recoveries;
    auto may_recover = [spx, lev, &recoveries]() {
        if (recoveries.first_at_basis(spx)) return true;
        if (lev >= 1)
            lib_print("spx_simplex: numerical instability recurs at the same basis; search "
                      "terminated");
        spx->p_stat = LPX_P_UNDEF;
        spx->d_stat = LPX_D_UNDEF;
        return false;
    };
    auto basis_failure = [lev]() {
        if (lev >= 1) {
            lib_print("spx_simplex: numerical problems with basis matrix");
            lib_print("spx_simplex: sorry, basis recovery procedure not implemented yet");
        }
        return LPX_E_SING;
    };
    if (spx->p_stat == LPX_P_FEAS && spx->d_stat == LPX_D_FEAS) {
        if (lev >= 2 && spx->out_dly == 0.0)
            lib_print("!%6d:   objval = %17.9e   infeas = %17.9e", spx->it_cnt, spx_eval_obj(spx),
                      0.0);
        return outcome("OPTIMAL SOLUTION FOUND", LPX_E_OK);
    }
    if (spx->d_stat == LPX_D_FEAS && spx->dual) {
        switch (spx_dual_opt(spx)) {
        case LPX_E_OK:
            return outcome("OPTIMAL SOLUTION FOUND", LPX_E_OK);
        case LPX_E_OBJLL:
            return outcome("OBJECTIVE LOWER LIMIT REACHED; SEARCH TERMINATED", LPX_E_OBJLL);
        case LPX_E_OBJUL:
            return outcome("OBJECTIVE UPPER LIMIT REACHED; SEARCH TERMINATED", LPX_E_OBJUL);
        case LPX_E_ITLIM:
            return outcome("ITERATIONS LIMIT EXCEEDED; SEARCH TERMINATED", LPX_E_ITLIM);
        case LPX_E_TMLIM:
            return outcome("TIME LIMIT EXCEEDED; SEARCH TERMINATED", LPX_E_TMLIM);
        case LPX_E_NOFEAS:
            return outcome("PROBLEM HAS NO FEASIBLE SOLUTION", LPX_E_OK);
        case LPX_E_INSTAB:
            if (lev >= 2) lib_print("spx_simplex: numerical instability (dual simplex)");
            // The first recovery of the run: there is nothing to compare.
            recoveries.first_at_basis(spx);
            break;
        case LPX_E_SING:
            return basis_failure();
        default:
            lib_insist("ret != ret", __FILE__, __LINE__);
        }
    }
    for (;;) {
        switch (spx_prim_feas(spx)) {
        case LPX_E_OK:
            switch (spx_prim_opt(spx)) {
            case LPX_E_OK:
                return outcome("OPTIMAL SOLUTION FOUND", LPX_E_OK);
            case LPX_E_ITLIM:
                return outcome("ITERATIONS LIMIT EXCEEDED; SEARCH TERMINATED", LPX_E_ITLIM);
            case LPX_E_TMLIM:
                return outcome("TIME LIMIT EXCEEDED; SEARCH TERMINATED", LPX_E_TMLIM);
            case LPX_E_NOFEAS:
                return outcome("PROBLEM HAS UNBOUNDED SOLUTION", LPX_E_OK);
            case LPX_E_INSTAB:
                if (lev >= 2)
                    lib_print("spx_simplex: numerical instability (primal simplex, phase II)");
                if (!may_recover()) return LPX_E_SING;
                break;
            case LPX_E_SING:
                return basis_failure();
            default:
                lib_insist("ret != ret", __FILE__, __LINE__);
            }
            break;
        case LPX_E_ITLIM:
            return outcome("ITERATION LIMIT EXCEEDED; SEARCH TERMINATED", LPX_E_ITLIM);
        case LPX_E_TMLIM:
            return outcome("TIME LIMIT EXCEEDED; SEARCH TERMINATED", LPX_E_TMLIM);
        case LPX_E_NOFEAS:
            return outcome("PROBLEM HAS NO FEASIBLE SOLUTION", LPX_E_OK);
        case LPX_E_INSTAB:
            if (lev >= 2) lib_print("spx_simplex: numerical instability (primal simplex, phase I)");
            if (!may_recover()) return LPX_E_SING;
            break;
        case LPX_E_SING:
            return basis_failure();
        default:
            lib_insist("ret != ret", __FILE__, __LINE__);
        }
    }
}

} // extern "C"
