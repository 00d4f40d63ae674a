// Sensitivity report: the amounts by which each objective coefficient and
// each bound may change, one at a time, while the basis stays optimal.

#include <algorithm>

#include "env/c_locale.h"
#include "basis/basis_internal.h"
#include "basis/report_format.h"

using namespace ovx::basis;
using ovx::report::put_name_field;
using ovx::report::RoundOne;
using ovx::report::stat_text;

namespace {

constexpr double kUnlimited = DBL_MAX;

// Relative pivot tolerance of the primal ranging.
constexpr double kPivotTol = 1e-6;

// Entries of a table row below this, relative to its largest, are taken as
// rounding noise by the objective ranging.
constexpr double kNoiseTol = 1e-9;

// (max increase, max decrease); a change can only be non-negative, so a
// figure made negative by rounding in a bound or reduced cost counts as 0.
struct Range {
    double inc = kUnlimited, dec = kUnlimited;
    static Range of(double inc, double dec) {
        return {inc < 0.0 ? 0.0 : inc, dec < 0.0 ? 0.0 : dec};
    }
};

void put_range_figure(FILE *fp, double x) {
    if (x == kUnlimited)
        std::fprintf(fp, "%13s ", "infinity");
    else if (0.0 < x && x < 1e-12)
        std::fprintf(fp, "%13s ", "< eps");
    else
        std::fprintf(fp, "%13.6g ", x == 0.0 ? 0.0 : x);
}

void put_range(FILE *fp, Range r) {
    put_range_figure(fp, r.inc);
    put_range_figure(fp, r.dec);
}

double var_prim(LPX *lp, int k) {
    int m = lpx_get_num_rows(lp);
    return k <= m ? lpx_get_row_prim(lp, k) : lpx_get_col_prim(lp, k - m);
}

double var_dual(LPX *lp, int k) {
    int m = lpx_get_num_rows(lp);
    return k <= m ? lpx_get_row_dual(lp, k) : lpx_get_col_dual(lp, k - m);
}

void var_bnds(LPX *lp, int k, double *lb, double *ub) {
    int m = lpx_get_num_rows(lp);
    if (k <= m)
        lpx_get_row_bnds(lp, k, nullptr, lb, ub);
    else
        lpx_get_col_bnds(lp, k - m, nullptr, lb, ub);
}

// Work arrays for one row or column of the simplex table.
struct Table {
    ovx::Block<int> ind;
    ovx::Block<double> val;
    explicit Table(int size) : ind(1 + size), val(1 + size) {}
};

double entry_of(const Table &t, int len, int k) {
    for (int p = 1; p <= len; p++)
        if (t.ind[p] == k) return t.val[p];
    xassert(k != k);
    return 0.0;
}

// Range of the objective coefficient of basic column j: the changes that keep
// the sign of every reduced cost in its row of the table.
Range basic_cost_range(LPX *lp, int j, Table &t) {
    int m = lpx_get_num_rows(lp);
    bool min = lpx_get_obj_dir(lp) == LPX_MIN;
    Range r;
    int len = lpx_eval_tab_row(lp, m + j, t.ind.get(), t.val.get());
    // Entries that are rounding noise would limit the range at random.
    double big = 0.0;
    for (int p = 1; p <= len; p++) big = std::max(big, std::fabs(t.val[p]));
    double eps = kNoiseTol * (1.0 + big);
    for (int p = 1; p <= len; p++) {
        int k = t.ind[p];
        double alpha = t.val[p];
        if (std::fabs(alpha) < eps) continue;
        int stat = stat_of(lp, k);
        if (stat == LPX_NF) {
            r.inc = r.dec = 0.0;
        } else if (stat == LPX_NL || stat == LPX_NU) {
            // d_k becomes d_k + delta*alpha and must keep the sign sigma
            // (a reduced cost of the wrong sign within tolerance counts as 0).
            double sigma = (stat == LPX_NL) == min ? +1.0 : -1.0;
            double slack = sigma * var_dual(lp, k);
            double limit = (slack > 0.0 ? slack : 0.0) / std::fabs(alpha);
            if (sigma * alpha > 0.0)
                r.dec = std::min(r.dec, limit);
            else
                r.inc = std::min(r.inc, limit);
        }
    }
    return r;
}

Range cost_range(LPX *lp, int j, int stat, double d, Table &t) {
    bool min = lpx_get_obj_dir(lp) == LPX_MIN;
    switch (stat) {
    case LPX_NL:
        return min ? Range::of(kUnlimited, d) : Range::of(-d, kUnlimited);
    case LPX_NU:
        return min ? Range::of(-d, kUnlimited) : Range::of(kUnlimited, d);
    case LPX_NF:
        return Range::of(0.0, 0.0);
    case LPX_NS:
        return Range{};
    default:
        return basic_cost_range(lp, j, t);
    }
}

// How far the non-basic variable k may move up and down before a basic
// variable reaches one of its bounds.
Range tableau_range(LPX *lp, int k, Table &t) {
    int len = lpx_eval_tab_col(lp, k, t.ind.get(), t.val.get());
    Range r;
    int piv = lpx_prim_ratio_test(lp, len, t.ind.get(), t.val.get(), +1, kPivotTol);
    if (piv != 0) {
        double alpha = entry_of(t, len, piv), x = var_prim(lp, piv), lb, ub;
        var_bnds(lp, piv, &lb, &ub);
        r.inc = alpha > 0.0 ? (ub - x) / alpha : (lb - x) / alpha;
    }
    piv = lpx_prim_ratio_test(lp, len, t.ind.get(), t.val.get(), -1, kPivotTol);
    if (piv != 0) {
        double alpha = entry_of(t, len, piv), x = var_prim(lp, piv), lb, ub;
        var_bnds(lp, piv, &lb, &ub);
        r.dec = alpha > 0.0 ? (x - lb) / alpha : (x - ub) / alpha;
    }
    return Range::of(r.inc, r.dec);
}

void objective_analysis(LPX *lp, FILE *fp, Table &t) {
    std::fprintf(fp, "\nObjective Coefficient Analysis\n");
    std::fprintf(fp, "   No.  Column name St    Value       Max increase  Max decrease\n");
    std::fprintf(fp, "------ ------------ -- ------------- ------------- ------------- \n");
    int n = lpx_get_num_cols(lp);
    for (int j = 1; j <= n; j++) {
        int stat;
        double d;
        {
            RoundOne round(lp);
            lpx_get_col_info(lp, j, &stat, nullptr, &d);
        }
        std::fprintf(fp, "%6d ", j);
        put_name_field(fp, lpx_get_col_name(lp, j));
        std::fprintf(fp, "%s %13.6g ", stat_text(stat), lpx_get_obj_coef(lp, j));
        put_range(fp, cost_range(lp, j, stat, d, t));
        std::fprintf(fp, "\n");
    }
}

// Ranges of the lower and upper bound of variable k, of status stat, value
// x and reduced cost d.
void bound_ranges(LPX *lp, int k, int stat, double x, double d, double lb, double ub, Table &t,
                  Range *lower, Range *upper) {
    bool min = lpx_get_obj_dir(lp) == LPX_MIN;
    switch (stat) {
    case LPX_BS:
        *lower = Range::of(x - lb, kUnlimited);
        *upper = Range::of(kUnlimited, ub - x);
        break;
    case LPX_NL:
        *lower = tableau_range(lp, k, t);
        *upper = Range::of(kUnlimited, ub - x);
        break;
    case LPX_NU:
        *lower = Range::of(x - lb, kUnlimited);
        *upper = tableau_range(lp, k, t);
        break;
    case LPX_NS: {
        bool presses_lower = min ? d > 0.0 : d < 0.0;
        bool presses_upper = min ? d < 0.0 : d > 0.0;
        Range none = Range::of(0.0, 0.0);
        *lower = presses_lower ? tableau_range(lp, k, t) : none;
        *upper = presses_upper ? tableau_range(lp, k, t) : none;
        break;
    }
    default:
        // A free non-basic variable has no bound lines.
        break;
    }
}

void bounds_analysis(LPX *lp, FILE *fp, bool rows, Table &t) {
    std::fprintf(fp, "\n%s Analysis\n", rows ? "Constraint Bounds" : "Variable Bounds");
    std::fprintf(fp, "   No. %12s St    Value       Max increase  Max decrease\n",
                 rows ? " Row name" : "Column name");
    std::fprintf(fp, "------ ------------ -- ------------- ------------- ------------- \n");
    int m = lpx_get_num_rows(lp);
    int count = rows ? m : lpx_get_num_cols(lp);
    for (int p = 1; p <= count; p++) {
        int type, stat;
        double lb, ub, x, d;
        {
            RoundOne round(lp);
            if (rows) {
                lpx_get_row_bnds(lp, p, &type, &lb, &ub);
                lpx_get_row_info(lp, p, &stat, &x, &d);
            } else {
                lpx_get_col_bnds(lp, p, &type, &lb, &ub);
                lpx_get_col_info(lp, p, &stat, &x, &d);
            }
        }
        std::fprintf(fp, "%6d ", p);
        put_name_field(fp, rows ? lpx_get_row_name(lp, p) : lpx_get_col_name(lp, p));
        std::fprintf(fp, "%s \n", stat_text(stat));
        Range lower, upper;
        bound_ranges(lp, rows ? p : m + p, stat, x, d, lb, ub, t, &lower, &upper);
        if (type == LPX_DB || type == LPX_FX) {
            lower.inc = std::min(lower.inc, ub - lb);
            upper.dec = std::min(upper.dec, ub - lb);
        }
        if (has_lb(type)) {
            std::fprintf(fp, "         LOWER         %13.6g ", lb);
            put_range(fp, lower);
            std::fprintf(fp, "\n");
        }
        if (has_ub(type)) {
            std::fprintf(fp, "         UPPER         %13.6g ", ub);
            put_range(fp, upper);
            std::fprintf(fp, "\n");
        }
    }
}

// The warm-up only tells a feasible solution from an infeasible one; the
// solver's finding that no feasible solution exists concerns the same data
// and stands.
void keep_verdicts(LPX *lp, int p_stat, int d_stat) {
    int p_new = lpx_get_prim_stat(lp), d_new = lpx_get_dual_stat(lp);
    if (p_stat == LPX_P_NOFEAS && p_new == LPX_P_INFEAS) p_new = LPX_P_NOFEAS;
    if (d_stat == LPX_D_NOFEAS && d_new == LPX_D_INFEAS) d_new = LPX_D_NOFEAS;
    if (p_new != lpx_get_prim_stat(lp) || d_new != lpx_get_dual_stat(lp))
        lpx_put_solution(lp, p_new, d_new, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

const char *const kExplanation[] = {
    "\nExplanation:  This file presents amounts by which objective coefficients,\n",
    "constraint bounds, and variable bounds may be changed in the original problem\n",
    "while the optimal basis remains the same.  Note that the optimal solution\n",
    "and objective value may change even though the basis remains the same.\n",
    "These bounds assume that all parameters remain fixed except the one in\n",
    "question.  If more than one parameter is changed, it is possible for the\n",
    "optimal basis to change even though each parameter stays within its bounds.\n",
    "For more details, consult a text on linear programming.\n",
};

} // namespace

extern "C" {

int lpx_print_sens_bnds(LPX *lp, const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    lib_print("lpx_print_sens_bnds: writing LP problem solution bounds to `%s'...", fname);
    int p_stat = lpx_get_prim_stat(lp), d_stat = lpx_get_dual_stat(lp);
    lpx_warm_up(lp);
    keep_verdicts(lp, p_stat, d_stat);
    if (!lpx_is_b_avail(lp)) {
        lib_print("lpx_print_sens_bnds: basis information not available (may be a presolve "
                  "issue)");
        return 1;
    }
    FILE *fp = ovx::report::open_report(fname, "lpx_print_sens_bnds: can't create `%s' - %s");
    if (fp == nullptr) return 1;
    const char *name = lpx_get_prob_name(lp);
    std::fprintf(fp, "%-12s%s\n", "Problem:", name != nullptr ? name : "");
    std::fprintf(fp, "%-12s%d\n", "Rows:", lpx_get_num_rows(lp));
    std::fprintf(fp, "%-12s%d\n", "Columns:", lpx_get_num_cols(lp));
    std::fprintf(fp, "%-12s%d\n", "Non-zeros:", lpx_get_num_nz(lp));
    int status = lpx_get_status(lp);
    std::fprintf(fp, "%-12s%s\n", "Status:", ovx::report::status_text(status));
    for (const char *line : kExplanation) std::fputs(line, fp);
    if (status != LPX_OPT) {
        std::fprintf(fp, "No range information since solution is not optimal.\n");
    } else {
        int size = std::max(lpx_get_num_rows(lp), lpx_get_num_cols(lp));
        Table t(size);
        objective_analysis(lp, fp, t);
        bounds_analysis(lp, fp, true, t);
        bounds_analysis(lp, fp, false, t);
    }
    std::fprintf(fp, "\nEnd of output\n");
    return ovx::report::close_report(fp, fname, "lpx_print_sens_bnds: can't write to `%s' - %s");
}

} // extern "C"
