// Choices of a simplex iteration: primal and dual pricing, the two-pass
// ratio tests of both methods, the reference space and the projected
// steepest edge weights with their checks.

#include <cmath>
#include <cstring>

#include "simplex/index_bits.h"
#include "simplex/inv_internal.h"
#include "simplex/spx_internal.h"

using namespace ovx::spx;

namespace {

// Weights that fall below this are replaced by 1 to keep pricing sane.
constexpr double kWeightFloor = DBL_EPSILON;

// Second-pass bound of a Harris test: the first-pass ratio widened by a few
// units of rounding.
inline double widened(double teta) {
    return teta * (1.0 + 3.0 * DBL_EPSILON);
}

double max_abs(const double x[], const Pattern &pat) {
    double big = 0.0;
    for (int t = 1; t <= pat.nnz; t++) {
        double a = std::fabs(x[pat.ind[t]]);
        big = a > big ? a : big;
    }
    return big;
}

// How basic xB[i] limits the increase of the entering variable along
// alfa = aq[i] != 0, with the bound shift tol: whether it limits at all, the
// numerator of its ratio num/|alfa| (negative ratios count as 0) and the
// tag it leaves with.  The cases are told apart without branches, which
// mispredict on mixed types and signs; the ratio equals the quotient of the
// textbook form to the last bit, both signs being changed.
struct Limit {
    bool limits;
    double num;
    int tag;
};

inline Limit primal_limit(const double bbar[], const Sparse &sp, int i, double alfa, double eps,
                          double tol) {
    int t = sp.type_b[i];
    double beta = bbar[i];
    bool neg = alfa < 0.0;
    bool lower = (t == LPX_LO) | ((t == LPX_DB) & neg);
    bool upper = (t == LPX_UP) | ((t == LPX_DB) & !neg);
    bool fixed = t == LPX_FX;
    Limit lim;
    lim.limits =
        (lower & (alfa <= -eps)) | (upper & (alfa >= eps)) | (fixed & (std::fabs(alfa) >= eps));
    lim.num = lower ? beta - (sp.lb_b[i] - tol) : upper ? (sp.ub_b[i] + tol) - beta : tol;
    lim.tag = lower ? LPX_NL : upper ? LPX_NU : LPX_NS;
    return lim;
}

// How non-basic xN[j] limits the dual step along alfa = ap[j] != 0, with the
// reduced cost shift tol; as primal_limit.
inline Limit dual_limit(const double cbar[], const Sparse &sp, int j, double alfa, double eps,
                        double tol, double s) {
    int t = sp.tag_n[j];
    double d = s * cbar[j];
    Limit lim;
    lim.limits = ((t == LPX_NL) & (alfa >= eps)) | ((t == LPX_NU) & (alfa <= -eps)) |
                 ((t == LPX_NF) & (std::fabs(alfa) >= eps));
    lim.num = t == LPX_NL ? d + tol : t == LPX_NU ? tol - d : tol;
    lim.tag = 0;
    return lim;
}

// A ratio num/a (a > 0) cannot be at most teta when num exceeds teta*a by
// more than the rounding of both sides, which spares the division.
constexpr double kAboveBound = 1.0 + 4.0 * DBL_EPSILON;

inline bool may_be_within(double num, double a, double teta) {
    return !(num > teta * a * kAboveBound);
}

inline double ratio_of(double num, double a) {
    double ratio = num / a;
    return ratio < 0.0 ? 0.0 : ratio;
}

// Scores of the pricing rules are d*d/w, and a candidate must beat the best
// score so far.  A product below best*w by more than the rounding of both
// sides cannot, so the division is spared for it.
constexpr double kBelowBest = 1.0 - 4.0 * DBL_EPSILON;

inline bool may_beat(double dd, double w, double best) {
    return !(dd < best * w * kBelowBest);
}

// c ? a : b by the bits, for the loops where a branch would mispredict.
inline double select(bool c, double a, double b) {
    std::uint64_t mask = -static_cast<std::uint64_t>(c), ua, ub;
    std::memcpy(&ua, &a, sizeof ua);
    std::memcpy(&ub, &b, sizeof ub);
    std::uint64_t r = (ua & mask) | (ub & ~mask);
    double out;
    std::memcpy(&out, &r, sizeof out);
    return out;
}

// By status less LPX_BS (BS, NL, NU, NF, NS): the gain of a reduced cost d
// is d*(sign + free*copysign(1, d)), that is -d for NL, d for NU, |d| for NF
// and NaN, never eligible, for NS and BS.
constexpr double kGainSign[5] = {NAN, -1.0, +1.0, 0.0, NAN};
constexpr double kGainFree[5] = {0.0, 0.0, 0.0, 1.0, 0.0};

// Definition of a weight: squared norm of vec over the variables in the
// reference space plus 1 if the variable itself is in it; var(i) gives the
// variable of component i.
template <typename VarOf>
double weight_of(const SPX *spx, int self, const double vec[], int len, VarOf var) {
    double w = spx->refsp[self] ? 1.0 : 0.0;
    for (int i = 1; i <= len; i++)
        if (vec[i] != 0.0 && spx->refsp[var(i)]) w += vec[i] * vec[i];
    return w;
}

} // namespace

namespace ovx::spx {

namespace {

// Primal pricing over the candidates: a superset of the eligible positions
// (cleaned of the others on the way), or, when there is none, over every
// position, which lists the eligible ones.  A tie goes to the lower
// position, as in a scan in position order.
int price_candidates(SPX *spx, double tol, Sparse &sp) {
    const int n = spx->n;
    const int *tag_n = sp.tag_n;
    const double *cbar = spx->cbar, *gvec = spx->gvec;
    const double s = sense(spx);
    unsigned char *listed = sp.listed;
    int *cand = sp.cand.ind;
    // How far d goes in the improving direction of the status, found without
    // a branch on the status: -d, d, |d| or NaN; whether j is eligible.
    auto eligible = [&](int j, double d) {
        int t = tag_n[j] - LPX_BS;
        double gain = d * (kGainSign[t] + kGainFree[t] * std::copysign(1.0, d));
        return (d != 0.0) & (gain >= tol);
    };
    int q = 0;
    double best = 0.0;
    // Called for an eligible j that may beat the best: a branch taken
    // rarely once the best is good.
    auto consider = [&](int j, double d) {
        double score = d * d / gvec[j];
        if (score > best || (score == best && j < q)) {
            q = j;
            best = score;
        }
    };
    // Once the changes reach a good part of the positions, scanning them all
    // costs less than keeping the list.
    if (sp.cand_valid && sp.ap.nnz > n / 4) sp.cand_valid = false;
    if (!sp.cand_valid) {
        int nc = 0;
        for (int j = 1; j <= n; j++) {
            double d = s * cbar[j];
            bool ok = eligible(j, d);
            listed[j] = ok;
            cand[nc + 1] = j;
            nc += ok;
            // An ineligible position goes in as -1, which never beats.
            if (may_beat(select(ok, d * d, -1.0), gvec[j], best)) consider(j, d);
        }
        sp.cand.nnz = nc;
        sp.cand_valid = true;
        return q;
    }
    // The positions whose reduced costs or statuses changed since the last
    // pricing: those of the last pivot row and the last entering position.
    auto admit = [&](int j) {
        bool add = (listed[j] == 0) & eligible(j, s * cbar[j]);
        listed[j] |= add;
        cand[sp.cand.nnz + 1] = j;
        sp.cand.nnz += add;
    };
    for (int t = 1; t <= sp.ap.nnz; t++) admit(sp.ap.ind[t]);
    if (1 <= spx->q && spx->q <= n) admit(spx->q);
    for (int t = 1; t <= sp.cand.nnz;) {
        int j = cand[t];
        double d = s * cbar[j];
        if (!eligible(j, d)) {
            listed[j] = 0;
            cand[t] = cand[sp.cand.nnz--];
            continue;
        }
        if (may_beat(d * d, gvec[j], best)) consider(j, d);
        t++;
    }
    return q;
}

} // namespace

int prim_chuzc(SPX *spx, double tol, Sparse &sp) {
    int m = spx->m;
    for (int pass = 1;; pass++) {
        int q = price_candidates(spx, tol, sp);
        if (pass == 2) {
            spx->q = q;
            return 1;
        }
        if (q != 0) {
            // An updated reduced cost that drifted from its definition means
            // the whole basic solution deserves recomputing.
            double dq = reduced_cost(spx, spx->indx[m + q]);
            if (std::fabs(spx->cbar[q] - dq) / (1.0 + std::fabs(dq)) <= 0.1 * tol) {
                spx->cbar[q] = dq;
                spx->q = q;
                return 0;
            }
            if (spx->msg_lev >= 3)
                lib_print("spx_prim_chuzc: recomputing basic solution components");
        }
        spx_eval_bbar(spx);
        spx_eval_pi(spx);
        spx_eval_cbar(spx);
        sp.cand_valid = false;
    }
}

void dual_chuzr(SPX *spx, double tol, const Sparse &sp) {
    int m = spx->m;
    const double *bbar = spx->bbar, *dvec = spx->dvec;
    int p = 0, p_tag = 0;
    double best = 0.0;
    for (int i = 1; i <= m; i++) {
        int t = sp.type_b[i];
        double beta = bbar[i];
        if (t == LPX_LO || t == LPX_DB || t == LPX_FX) {
            double lb = sp.lb_b[i];
            if (beta - lb < 0.0 && (beta - lb) / (1.0 + std::fabs(lb)) < -tol) {
                double dd = (beta - lb) * (beta - lb);
                if (may_beat(dd, dvec[i], best) && dd / dvec[i] > best) {
                    p = i;
                    p_tag = LPX_NL;
                    best = dd / dvec[i];
                }
            }
        }
        if (t == LPX_UP || t == LPX_DB || t == LPX_FX) {
            double ub = sp.ub_b[i];
            if (beta - ub > 0.0 && (beta - ub) / (1.0 + std::fabs(ub)) > tol) {
                double dd = (beta - ub) * (beta - ub);
                if (may_beat(dd, dvec[i], best) && dd / dvec[i] > best) {
                    p = i;
                    p_tag = LPX_NU;
                    best = dd / dvec[i];
                }
            }
        }
    }
    spx->p = p;
    spx->p_tag = p_tag;
}

int prim_chuzr(SPX *spx, double tol, const Sparse &sp) {
    const Pattern &aq_pat = sp.aq;
    const double *bbar = spx->bbar;
    int m = spx->m, n = spx->n, q = spx->q;
    xassert(1 <= q && q <= n);
    const double *aq = spx->aq;
    // A decreasing entering variable is treated as an increasing one along
    // -aq; the sign goes into every element as it is read.
    const double dir = sense(spx) * spx->cbar[q] > 0.0 ? -1.0 : +1.0;
    double eps = spx->tol_piv * (1.0 + max_abs(aq, aq_pat));
    int kq = spx->indx[m + q];
    bool db = spx->typx[kq] == LPX_DB;
    double range = db ? spx->ub[kq] - spx->lb[kq] : 0.0;
    int p, p_tag = 0;
    double teta, big;
    if (db) {
        p = -1;
        teta = range + tol;
        big = 1.0;
    } else {
        p = 0;
        teta = DBL_MAX;
        big = 0.0;
    }
    // The second pass looks only at the positions that may lie within the
    // widened bound of the ratio found so far without the shift: the
    // bound only shrinks, so they include every one it would take.
    int *near = sp.near, n_near = 0;
    for (int t = 1; t <= aq_pat.nnz; t++) {
        int i = aq_pat.ind[t];
        double alfa = dir * aq[i], a = std::fabs(alfa);
        if (alfa == 0.0) continue;
        Limit lim = primal_limit(bbar, sp, i, alfa, eps, tol);
        double num_0 = primal_limit(bbar, sp, i, alfa, eps, 0.0).num;
        near[n_near + 1] = i;
        n_near += lim.limits & may_be_within(num_0, a, widened(teta));
        if (!(lim.limits & may_be_within(lim.num, a, teta))) continue;
        double ratio = ratio_of(lim.num, a);
        if (ratio < teta || (ratio == teta && a > big)) {
            p = i;
            p_tag = lim.tag;
            teta = ratio;
            big = a;
        }
    }
    if (tol != 0.0 && p != 0) {
        double bound = widened(teta);
        if (db && range <= bound) {
            p = -1;
            p_tag = 0;
        } else {
            p = 0;
            big = 0.0;
            for (int t = 1; t <= n_near; t++) {
                int i = near[t];
                double alfa = dir * aq[i], a = std::fabs(alfa);
                if (!(a > big)) continue;
                Limit lim = primal_limit(bbar, sp, i, alfa, eps, 0.0);
                if (!(lim.limits & may_be_within(lim.num, a, bound))) continue;
                if (ratio_of(lim.num, a) <= bound) {
                    p = i;
                    p_tag = lim.tag;
                    big = a;
                }
            }
            xassert(1 <= p && p <= m);
        }
    }
    spx->p = p;
    spx->p_tag = p_tag;
    return 0;
}

int dual_chuzc(SPX *spx, double tol, const Sparse &sp) {
    const Pattern &ap_pat = sp.ap;
    const double *cbar = spx->cbar;
    int m = spx->m, n = spx->n, p = spx->p, p_tag = spx->p_tag;
    xassert(1 <= p && p <= m);
    xassert(p_tag == LPX_NL || p_tag == LPX_NU);
    const double *ap = spx->ap;
    // A leaving variable going to its upper bound is treated along -ap.
    const double dir = p_tag == LPX_NU ? -1.0 : +1.0;
    double s = sense(spx);
    double eps = spx->tol_piv * (1.0 + max_abs(ap, ap_pat));
    int q = 0;
    double teta = DBL_MAX, big = 0.0;
    // The second pass over fewer positions, as in prim_chuzr.
    int *near = sp.near, n_near = 0;
    for (int t = 1; t <= ap_pat.nnz; t++) {
        int j = ap_pat.ind[t];
        double alfa = dir * ap[j], a = std::fabs(alfa);
        if (alfa == 0.0) continue;
        Limit lim = dual_limit(cbar, sp, j, alfa, eps, tol, s);
        double num_0 = dual_limit(cbar, sp, j, alfa, eps, 0.0, s).num;
        near[n_near + 1] = j;
        n_near += lim.limits & may_be_within(num_0, a, widened(teta));
        if (!(lim.limits & may_be_within(lim.num, a, teta))) continue;
        double ratio = ratio_of(lim.num, a);
        if (ratio < teta || (ratio == teta && a > big)) {
            q = j;
            teta = ratio;
            big = a;
        }
    }
    if (tol != 0.0 && q != 0) {
        double bound = widened(teta);
        q = 0;
        big = 0.0;
        for (int t = 1; t <= n_near; t++) {
            int j = near[t];
            double alfa = dir * ap[j], a = std::fabs(alfa);
            if (!(a > big)) continue;
            Limit lim = dual_limit(cbar, sp, j, alfa, eps, 0.0, s);
            if (!(lim.limits & may_be_within(lim.num, a, bound))) continue;
            if (ratio_of(lim.num, a) <= bound) {
                q = j;
                big = a;
            }
        }
        xassert(1 <= q && q <= n);
    }
    spx->q = q;
    return 0;
}

void gvec_products(SPX *spx, Sparse &sp) {
    int m = spx->m, q = spx->q;
    const int *indx = spx->indx, *ac_ptr = spx->ac_ptr;
    const double *ap = spx->ap, *w = spx->work;
    long long col_work = 0;
    for (int t = 1; t <= sp.ap.nnz; t++) {
        int j = sp.ap.ind[t], k = indx[m + j];
        if (k > m) col_work += ac_ptr[k - m + 1] - ac_ptr[k - m];
    }
    long long work = rows_estimate(spx, sp.w);
    if (work > kRowwiseShare * static_cast<double>(col_work)) {
        for (int t = 1; t <= sp.ap.nnz; t++) {
            int j = sp.ap.ind[t];
            if (j != q && ap[j] != 0.0) sp.prod[j] = column_dot(spx, indx[m + j], w);
        }
        return;
    }
    int count = row_products(spx, w, sp.w, sp);
    for (int t = 1; t <= sp.ap.nnz; t++) {
        int j = sp.ap.ind[t], k = indx[m + j];
        if (j == q || ap[j] == 0.0) continue;
        // The sum with its sign changed is the negated sum, to the last bit.
        sp.prod[j] = k <= m ? w[k] : -sp.acc[k - m];
    }
    if (count < 0)
        for (int c = 1; c <= spx->n; c++) sp.acc[c] = 0.0;
    else
        for (int t = 1; t <= count; t++) sp.acc[sp.cols[t]] = 0.0;
}

bool gvec_start(SPX *spx, Sparse &sp) {
    int m = spx->m, n = spx->n, p = spx->p, q = spx->q;
    const int *indx = spx->indx, *refsp = spx->refsp;
    const double *aq = spx->aq;
    double *w = spx->work;
    xassert(1 <= p && p <= m);
    xassert(1 <= q && q <= n);
    if (spx->ref_cnt <= 0) {
        spx_reset_refsp(spx);
        sp.low_weight = 0;
        return false;
    }
    spx->ref_cnt--;
    for (int t = 1; t <= sp.w.nnz; t++) w[sp.w.ind[t]] = 0.0;
    double sigma = 0.0;
    int nnz = 0;
    for (int t = 1; t <= sp.aq.nnz; t++) {
        int i = sp.aq.ind[t];
        if (i != p && refsp[indx[i]] && aq[i] != 0.0) {
            w[i] = aq[i];
            sigma += aq[i] * aq[i];
            sp.w.ind[++nnz] = i;
        }
    }
    sp.sigma = sigma;
    sp.w.nnz = inv_btran_sparse(spx->inv, w, sp.w.ind, nnz, kSolveWeights);
    return true;
}

namespace {

// The weight update at non-basic position j != q (status not LPX_NS) with
// a = ap[j]; the floor applies whatever a is.
inline double new_weight(double g, double a, double ap_q, double prod, double sigma, double r_p,
                         double r_q) {
    // With t = 0 the weight keeps its value and needs no column product.
    if (a != 0.0) {
        double t = a / ap_q;
        double u = 2.0 * prod;
        g = g - r_p * a * a + t * (u + t * sigma) + r_q * t * t;
    }
    return g < kWeightFloor ? 1.0 : g;
}

// What the weight update does apart from the pattern of ap.
void finish_weights(SPX *spx, Sparse &sp, double r_p, double r_q) {
    int q = spx->q;
    double *gvec = spx->gvec, ap_q = spx->ap[q];
    for (int t = 1; t <= sp.fixed.nnz; t++)
        if (sp.fixed.ind[t] != q) gvec[sp.fixed.ind[t]] = 1.0;
    int low = sp.low_weight;
    if (low != 0 && low != q && gvec[low] < kWeightFloor) gvec[low] = 1.0;
    gvec[q] = r_p + sp.sigma / (ap_q * ap_q) + r_q / (ap_q * ap_q);
    sp.low_weight = gvec[q] < kWeightFloor ? q : 0;
}

} // namespace

void gvec_finish(SPX *spx, Sparse &sp) {
    int m = spx->m, p = spx->p, q = spx->q;
    const int *indx = spx->indx, *refsp = spx->refsp;
    const double *ap = spx->ap;
    double *gvec = spx->gvec, sigma = sp.sigma, ap_q = ap[q];
    xassert(ap_q != 0.0);
    double r_p = refsp[indx[p]] ? 1.0 : 0.0, r_q = refsp[indx[m + q]] ? 1.0 : 0.0;
    for (int t = 1; t <= sp.ap.nnz; t++) {
        int j = sp.ap.ind[t];
        if (j == q || sp.tag_n[j] == LPX_NS) continue;
        gvec[j] = new_weight(gvec[j], ap[j], ap_q, sp.prod[j], sigma, r_p, r_q);
    }
    finish_weights(spx, sp, r_p, r_q);
}

void update_cbar_gvec(SPX *spx, Sparse &sp) {
    int m = spx->m, n = spx->n, p = spx->p, q = spx->q;
    const int *indx = spx->indx, *refsp = spx->refsp;
    const double *ap = spx->ap;
    double *cbar = spx->cbar, *gvec = spx->gvec, sigma = sp.sigma, ap_q = ap[q];
    xassert(1 <= p && p <= m);
    xassert(1 <= q && q <= n);
    xassert(ap_q != 0.0);
    double teta = cbar[q] = cbar[q] / ap_q;
    double r_p = refsp[indx[p]] ? 1.0 : 0.0, r_q = refsp[indx[m + q]] ? 1.0 : 0.0;
    for (int t = 1; t <= sp.ap.nnz; t++) {
        int j = sp.ap.ind[t];
        if (j == q || sp.tag_n[j] == LPX_NS) continue;
        double a = ap[j];
        if (a != 0.0) cbar[j] -= teta * a;
        gvec[j] = new_weight(gvec[j], a, ap_q, sp.prod[j], sigma, r_p, r_q);
    }
    for (int t = 1; t <= sp.fixed.nnz; t++)
        if (sp.fixed.ind[t] != q) cbar[sp.fixed.ind[t]] = 0.0;
    finish_weights(spx, sp, r_p, r_q);
}

void update_gvec(SPX *spx, Sparse &sp) {
    xassert(1 <= spx->p && spx->p <= spx->m);
    xassert(1 <= spx->q && spx->q <= spx->n);
    xassert(spx->ap[spx->q] != 0.0);
    if (!gvec_start(spx, sp)) return;
    gvec_products(spx, sp);
    gvec_finish(spx, sp);
}

void update_dvec(SPX *spx, Sparse &sp) {
    int m = spx->m, n = spx->n, p = spx->p, q = spx->q;
    const int *indx = spx->indx, *refsp = spx->refsp;
    const double *ap = spx->ap, *aq = spx->aq;
    double *dvec = spx->dvec, *w = spx->work;
    xassert(1 <= p && p <= m);
    xassert(1 <= q && q <= n);
    double aq_p = aq[p];
    xassert(aq_p != 0.0);
    if (spx->ref_cnt <= 0) {
        spx_reset_refsp(spx);
        sp.low_weight = 0;
        return;
    }
    spx->ref_cnt--;
    for (int t = 1; t <= sp.w.nnz; t++) w[sp.w.ind[t]] = 0.0;
    unsigned char *mark = sp.mark;
    double sigma = 0.0;
    int nnz = 0;
    for (int t = 1; t <= sp.ap.nnz; t++) {
        int j = sp.ap.ind[t];
        if (j == q || ap[j] == 0.0) continue;
        int k = indx[m + j];
        if (!refsp[k]) continue;
        double a = ap[j];
        sigma += a * a;
        if (k <= m) {
            w[k] += a;
            if (!mark[k]) mark[k] = 1, sp.w.ind[++nnz] = k;
        } else {
            for (int t1 = spx->ac_ptr[k - m]; t1 < spx->ac_ptr[k - m + 1]; t1++) {
                int i = spx->ac_ind[t1];
                w[i] -= a * spx->ac_val[t1];
                if (!mark[i]) mark[i] = 1, sp.w.ind[++nnz] = i;
            }
        }
    }
    for (int t = 1; t <= nnz; t++) mark[sp.w.ind[t]] = 0;
    sp.w.nnz = inv_ftran_sparse(spx->inv, w, sp.w.ind, nnz, 0, kSolveWeights);
    double r_p = refsp[indx[p]] ? 1.0 : 0.0, r_q = refsp[indx[m + q]] ? 1.0 : 0.0;
    for (int t = 1; t <= sp.aq.nnz; t++) {
        int i = sp.aq.ind[t];
        if (i == p || sp.type_b[i] == LPX_FR) continue;
        double d = dvec[i];
        if (aq[i] != 0.0) {
            double tt = aq[i] / aq_p;
            d = d - r_q * aq[i] * aq[i] + tt * (2.0 * w[i] + tt * sigma) + r_p * tt * tt;
        }
        dvec[i] = d < kWeightFloor ? 1.0 : d;
    }
    for (int t = 1; t <= sp.free.nnz; t++)
        if (sp.free.ind[t] != p) dvec[sp.free.ind[t]] = 1.0;
    int low = sp.low_weight;
    if (low != 0 && low != p && dvec[low] < kWeightFloor) dvec[low] = 1.0;
    dvec[p] = r_q + sigma / (aq_p * aq_p) + r_p / (aq_p * aq_p);
    sp.low_weight = dvec[p] < kWeightFloor ? p : 0;
}

} // namespace ovx::spx

extern "C" {

int spx_prim_chuzc(SPX *spx, double tol) {
    Sparse sp(spx);
    return prim_chuzc(spx, tol, sp);
}

int spx_prim_chuzr(SPX *spx, double tol) {
    Sparse sp(spx);
    sp.aq.nnz = ovx::nonzero_positions(spx->aq, spx->m, sp.aq.ind);
    return prim_chuzr(spx, tol, sp);
}

void spx_dual_chuzr(SPX *spx, double tol) {
    Sparse sp(spx);
    dual_chuzr(spx, tol, sp);
}

int spx_dual_chuzc(SPX *spx, double tol) {
    Sparse sp(spx);
    sp.ap.nnz = ovx::nonzero_positions(spx->ap, spx->n, sp.ap.ind);
    return dual_chuzc(spx, tol, sp);
}

void spx_reset_refsp(SPX *spx) {
    int m = spx->m, n = spx->n;
    int *refsp = spx->refsp;
    switch (spx->meth) {
    case 'D':
        for (int k = 1; k <= m + n; k++) refsp[k] = spx->tagx[k] == LPX_BS;
        for (int i = 1; i <= m; i++) spx->dvec[i] = 1.0;
        break;
    case 'P':
        for (int k = 1; k <= m + n; k++) refsp[k] = spx->tagx[k] != LPX_BS;
        for (int j = 1; j <= n; j++) spx->gvec[j] = 1.0;
        break;
    default:
        lib_insist("spx->meth != spx->meth", __FILE__, __LINE__);
    }
    spx->ref_cnt = 1000;
}

} // extern "C"

namespace {

// A weight update called on its own: the patterns from the arrays, then the
// floor for every weight (a search keeps track of the few it may need).
void update_weights_alone(SPX *spx, bool primal) {
    Sparse sp(spx);
    sp.aq.nnz = ovx::nonzero_positions(spx->aq, spx->m, sp.aq.ind);
    sp.ap.nnz = ovx::nonzero_positions(spx->ap, spx->n, sp.ap.ind);
    for (int i = 1; i <= spx->m; i++) spx->work[i] = 0.0;
    int ref_cnt = spx->ref_cnt;
    if (primal)
        update_gvec(spx, sp);
    else
        update_dvec(spx, sp);
    if (ref_cnt <= 0) return;
    double *w = primal ? spx->gvec : spx->dvec;
    int len = primal ? spx->n : spx->m, self = primal ? spx->q : spx->p;
    for (int k = 1; k <= len; k++)
        if (k != self && w[k] < kWeightFloor) w[k] = 1.0;
}

} // namespace

extern "C" {

void spx_update_gvec(SPX *spx) {
    update_weights_alone(spx, true);
}

void spx_update_dvec(SPX *spx) {
    update_weights_alone(spx, false);
}

double spx_err_in_gvec(SPX *spx) {
    int m = spx->m, n = spx->n;
    const int *indx = spx->indx;
    ovx::Block<double> col(1 + m);
    double err = 0.0;
    for (int j = 1; j <= n; j++) {
        int k = indx[m + j];
        if (spx->typx[k] == LPX_FX) {
            xassert(spx->tagx[k] == LPX_NS);
            continue;
        }
        spx_eval_col(spx, j, col.get(), 0);
        double g = weight_of(spx, k, col.get(), m, [indx](int i) { return indx[i]; });
        err = std::fmax(err, std::fabs(spx->gvec[j] - g));
    }
    return err;
}

double spx_err_in_dvec(SPX *spx) {
    int m = spx->m, n = spx->n;
    const int *indx = spx->indx;
    ovx::Block<double> rho(1 + m), row(1 + n);
    double err = 0.0;
    for (int i = 1; i <= m; i++) {
        int k = indx[i];
        if (spx->typx[k] == LPX_FR) continue;
        spx_eval_rho(spx, i, rho.get());
        spx_eval_row(spx, rho.get(), row.get());
        double d = weight_of(spx, k, row.get(), n, [indx, m](int j) { return indx[m + j]; });
        err = std::fmax(err, std::fabs(spx->dvec[i] - d));
    }
    return err;
}

} // extern "C"
