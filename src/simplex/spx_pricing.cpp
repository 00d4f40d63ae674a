// Choices of a simplex iteration: primal and dual pricing, the two-pass
// ratio tests of both methods, the reference space and the projected
// steepest edge weights with their checks.

#include <cmath>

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

// Negates x on its pattern (used to turn a decreasing variable into an
// increasing one).
void negate(double x[], const Pattern &pat) {
    for (int t = 1; t <= pat.nnz; t++) x[pat.ind[t]] = -x[pat.ind[t]];
}

double max_abs(const double x[], const Pattern &pat) {
    double big = 0.0;
    for (int t = 1; t <= pat.nnz; t++) big = std::fmax(big, std::fabs(x[pat.ind[t]]));
    return big;
}

// Ratio and tag with which basic xB[i] limits the increase of the entering
// variable along aq, using the bound shift tol; false if it does not limit.
bool primal_ratio(const SPX *spx, int i, double alfa, double eps, double tol, double *ratio,
                  int *tag) {
    int k = spx->indx[i];
    double beta = spx->bbar[i];
    int t = spx->typx[k];
    if (t == LPX_DB) t = alfa < 0.0 ? LPX_LO : LPX_UP;
    switch (t) {
    case LPX_FR:
        return false;
    case LPX_LO:
        if (alfa > -eps) return false;
        *ratio = ((spx->lb[k] - tol) - beta) / alfa;
        *tag = LPX_NL;
        break;
    case LPX_UP:
        if (alfa < +eps) return false;
        *ratio = ((spx->ub[k] + tol) - beta) / alfa;
        *tag = LPX_NU;
        break;
    case LPX_FX:
        if (std::fabs(alfa) < eps) return false;
        *ratio = tol / std::fabs(alfa);
        *tag = LPX_NS;
        break;
    default:
        lib_insist("typx != typx", __FILE__, __LINE__);
    }
    if (*ratio < 0.0) *ratio = 0.0;
    return true;
}

// Ratio with which non-basic xN[j] limits the dual step along ap, with the
// reduced cost shift tol; false if it does not limit.
bool dual_ratio(const SPX *spx, int j, double alfa, double eps, double tol, double s,
                double *ratio) {
    int k = spx->indx[spx->m + j];
    double d = s * spx->cbar[j];
    switch (spx->tagx[k]) {
    case LPX_NL:
        if (alfa < +eps) return false;
        *ratio = (d + tol) / alfa;
        break;
    case LPX_NU:
        if (alfa > -eps) return false;
        *ratio = (d - tol) / alfa;
        break;
    case LPX_NF:
        if (std::fabs(alfa) < eps) return false;
        *ratio = tol / std::fabs(alfa);
        break;
    case LPX_NS:
        return false;
    default:
        lib_insist("tagx != tagx", __FILE__, __LINE__);
    }
    if (*ratio < 0.0) *ratio = 0.0;
    return true;
}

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

int prim_chuzr(SPX *spx, double tol, const Pattern &aq_pat) {
    int m = spx->m, n = spx->n, q = spx->q;
    xassert(1 <= q && q <= n);
    double *aq = spx->aq;
    bool flipped = sense(spx) * spx->cbar[q] > 0.0;
    if (flipped) negate(aq, aq_pat);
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
    for (int t = 1; t <= aq_pat.nnz; t++) {
        int i = aq_pat.ind[t];
        double alfa = aq[i], ratio;
        int tag;
        if (alfa == 0.0 || !primal_ratio(spx, i, alfa, eps, tol, &ratio, &tag)) continue;
        if (ratio < teta || (ratio == teta && std::fabs(alfa) > big)) {
            p = i;
            p_tag = tag;
            teta = ratio;
            big = std::fabs(alfa);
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
            for (int t = 1; t <= aq_pat.nnz; t++) {
                int i = aq_pat.ind[t];
                double alfa = aq[i], ratio;
                int tag;
                if (alfa == 0.0 || !primal_ratio(spx, i, alfa, eps, 0.0, &ratio, &tag)) continue;
                if (ratio <= bound && std::fabs(alfa) > big) {
                    p = i;
                    p_tag = tag;
                    big = std::fabs(alfa);
                }
            }
            xassert(1 <= p && p <= m);
        }
    }
    if (flipped) negate(aq, aq_pat);
    spx->p = p;
    spx->p_tag = p_tag;
    return 0;
}

int dual_chuzc(SPX *spx, double tol, const Pattern &ap_pat) {
    int m = spx->m, n = spx->n, p = spx->p, p_tag = spx->p_tag;
    xassert(1 <= p && p <= m);
    xassert(p_tag == LPX_NL || p_tag == LPX_NU);
    double *ap = spx->ap;
    bool flipped = p_tag == LPX_NU;
    if (flipped) negate(ap, ap_pat);
    double s = sense(spx);
    double eps = spx->tol_piv * (1.0 + max_abs(ap, ap_pat));
    int q = 0;
    double teta = DBL_MAX, big = 0.0;
    for (int t = 1; t <= ap_pat.nnz; t++) {
        int j = ap_pat.ind[t];
        double alfa = ap[j], ratio;
        if (alfa == 0.0 || !dual_ratio(spx, j, alfa, eps, tol, s, &ratio)) continue;
        if (ratio < teta || (ratio == teta && std::fabs(alfa) > big)) {
            q = j;
            teta = ratio;
            big = std::fabs(alfa);
        }
    }
    if (tol != 0.0 && q != 0) {
        double bound = widened(teta);
        q = 0;
        big = 0.0;
        for (int t = 1; t <= ap_pat.nnz; t++) {
            int j = ap_pat.ind[t];
            double alfa = ap[j], ratio;
            if (alfa == 0.0 || !dual_ratio(spx, j, alfa, eps, 0.0, s, &ratio)) continue;
            if (ratio <= bound && std::fabs(alfa) > big) {
                q = j;
                big = std::fabs(alfa);
            }
        }
        xassert(1 <= q && q <= n);
    }
    if (flipped) negate(ap, ap_pat);
    spx->q = q;
    return 0;
}

// The products u[j] = (column of xN[j] in (I | -A))'*w for the positions j
// of the row pattern that the primal update needs, through the rows of A
// where w is sparse and through the columns otherwise; into sp.prod.
void weight_products(SPX *spx, Sparse &sp, const double w[]) {
    int m = spx->m, q = spx->q;
    const int *indx = spx->indx, *ac_ptr = spx->ac_ptr;
    const double *ap = spx->ap;
    long long col_work = 0;
    for (int t = 1; t <= sp.ap.nnz; t++) {
        int j = sp.ap.ind[t], k = indx[m + j];
        if (k > m) col_work += ac_ptr[k - m + 1] - ac_ptr[k - m];
    }
    long long work = row_work(spx, w, sp.w);
    if (work > kRowwiseShare * static_cast<double>(col_work)) {
        for (int t = 1; t <= sp.ap.nnz; t++) {
            int j = sp.ap.ind[t];
            if (j != q && ap[j] != 0.0) sp.prod[j] = column_dot(spx, indx[m + j], w);
        }
        return;
    }
    int count = row_products(spx, w, sp.w, sp, work <= spx->n);
    for (int t = 1; t <= sp.ap.nnz; t++) {
        int j = sp.ap.ind[t], k = indx[m + j];
        if (j == q || ap[j] == 0.0) continue;
        // The sum with its sign changed is the negated sum, to the last bit.
        sp.prod[j] = k <= m ? w[k] : -sp.acc[k - m];
    }
    for (int t = 1; t <= count; t++) sp.acc[sp.cols[t]] = 0.0;
}

void update_gvec(SPX *spx, Sparse &sp) {
    int m = spx->m, n = spx->n, p = spx->p, q = spx->q;
    const int *indx = spx->indx, *refsp = spx->refsp;
    const double *ap = spx->ap, *aq = spx->aq;
    double *gvec = spx->gvec, *w = spx->work;
    xassert(1 <= p && p <= m);
    xassert(1 <= q && q <= n);
    double ap_q = ap[q];
    xassert(ap_q != 0.0);
    if (spx->ref_cnt <= 0) {
        spx_reset_refsp(spx);
        sp.low_weight = 0;
        return;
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
    sp.w.nnz = inv_btran_sparse(spx->inv, w, sp.w.ind, nnz, kSolveWeights);
    weight_products(spx, sp, w);
    double r_p = refsp[indx[p]] ? 1.0 : 0.0, r_q = refsp[indx[m + q]] ? 1.0 : 0.0;
    for (int t = 1; t <= sp.ap.nnz; t++) {
        int j = sp.ap.ind[t];
        if (j == q) continue;
        int k = indx[m + j];
        if (spx->tagx[k] == LPX_NS) continue;
        double a = ap[j], g = gvec[j];
        // With t = 0 the weight keeps its value and needs no column product.
        if (a != 0.0) {
            double tt = a / ap_q;
            double u = 2.0 * sp.prod[j];
            g = g - r_p * a * a + tt * (u + tt * sigma) + r_q * tt * tt;
        }
        gvec[j] = g < kWeightFloor ? 1.0 : g;
    }
    for (int t = 1; t <= sp.fixed.nnz; t++)
        if (sp.fixed.ind[t] != q) gvec[sp.fixed.ind[t]] = 1.0;
    int low = sp.low_weight;
    if (low != 0 && low != q && gvec[low] < kWeightFloor) gvec[low] = 1.0;
    gvec[q] = r_p + sigma / (ap_q * ap_q) + r_q / (ap_q * ap_q);
    sp.low_weight = gvec[q] < kWeightFloor ? q : 0;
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
        if (i == p || spx->typx[indx[i]] == LPX_FR) continue;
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
    int m = spx->m, n = spx->n;
    const int *tagx = spx->tagx, *indx = spx->indx;
    double s = sense(spx);
    for (int pass = 1;; pass++) {
        const double *cbar = spx->cbar, *gvec = spx->gvec;
        int q = 0;
        double best = 0.0;
        for (int j = 1; j <= n; j++) {
            double d = s * cbar[j];
            if (d == 0.0) continue;
            bool eligible;
            switch (tagx[indx[m + j]]) {
            case LPX_NL:
                eligible = d <= -tol;
                break;
            case LPX_NU:
                eligible = d >= +tol;
                break;
            case LPX_NF:
                eligible = std::fabs(d) >= tol;
                break;
            default:
                eligible = false;
            }
            if (!eligible) continue;
            double score = d * d / gvec[j];
            if (score > best) {
                q = j;
                best = score;
            }
        }
        if (pass == 2) {
            spx->q = q;
            return 1;
        }
        if (q != 0) {
            // An updated reduced cost that drifted from its definition means
            // the whole basic solution deserves recomputing.
            double dq = reduced_cost(spx, indx[m + q]);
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
    }
}

int spx_prim_chuzr(SPX *spx, double tol) {
    ovx::Block<int> ind(1 + spx->m);
    return prim_chuzr(spx, tol,
                      Pattern{ind.get(), ovx::nonzero_positions(spx->aq, spx->m, ind.get())});
}

void spx_dual_chuzr(SPX *spx, double tol) {
    int m = spx->m;
    const double *bbar = spx->bbar, *dvec = spx->dvec;
    int p = 0, p_tag = 0;
    double best = 0.0;
    for (int i = 1; i <= m; i++) {
        int k = spx->indx[i], t = spx->typx[k];
        double beta = bbar[i];
        if (t == LPX_LO || t == LPX_DB || t == LPX_FX) {
            double lb = spx->lb[k];
            if ((beta - lb) / (1.0 + std::fabs(lb)) < -tol) {
                double score = (beta - lb) * (beta - lb) / dvec[i];
                if (score > best) {
                    p = i;
                    p_tag = LPX_NL;
                    best = score;
                }
            }
        }
        if (t == LPX_UP || t == LPX_DB || t == LPX_FX) {
            double ub = spx->ub[k];
            if ((beta - ub) / (1.0 + std::fabs(ub)) > tol) {
                double score = (beta - ub) * (beta - ub) / dvec[i];
                if (score > best) {
                    p = i;
                    p_tag = LPX_NU;
                    best = score;
                }
            }
        }
    }
    spx->p = p;
    spx->p_tag = p_tag;
}

int spx_dual_chuzc(SPX *spx, double tol) {
    ovx::Block<int> ind(1 + spx->n);
    return dual_chuzc(spx, tol,
                      Pattern{ind.get(), ovx::nonzero_positions(spx->ap, spx->n, ind.get())});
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

void spx_update_gvec(SPX *spx) {
    Sparse sp(spx);
    sp.aq.nnz = ovx::nonzero_positions(spx->aq, spx->m, sp.aq.ind);
    sp.ap.nnz = ovx::nonzero_positions(spx->ap, spx->n, sp.ap.ind);
    for (int i = 1; i <= spx->m; i++) spx->work[i] = 0.0;
    int ref_cnt = spx->ref_cnt;
    update_gvec(spx, sp);
    // Every weight below the floor, wherever the table has a zero.
    if (ref_cnt > 0)
        for (int j = 1; j <= spx->n; j++)
            if (j != spx->q && spx->gvec[j] < kWeightFloor) spx->gvec[j] = 1.0;
}

void spx_update_dvec(SPX *spx) {
    Sparse sp(spx);
    sp.aq.nnz = ovx::nonzero_positions(spx->aq, spx->m, sp.aq.ind);
    sp.ap.nnz = ovx::nonzero_positions(spx->ap, spx->n, sp.ap.ind);
    for (int i = 1; i <= spx->m; i++) spx->work[i] = 0.0;
    int ref_cnt = spx->ref_cnt;
    update_dvec(spx, sp);
    if (ref_cnt > 0)
        for (int i = 1; i <= spx->m; i++)
            if (i != spx->p && spx->dvec[i] < kWeightFloor) spx->dvec[i] = 1.0;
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
