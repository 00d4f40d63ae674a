// Checks a sensitivity report by what it claims: changing one objective
// coefficient or one bound by half its reported range keeps the basis
// optimal (the simplex method restarts from it and does no iteration);
// changing it clearly beyond the range does not.

#ifndef OVIX_TESTS_BASIS_SENS_MEANING_H
#define OVIX_TESTS_BASIS_SENS_MEANING_H

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "basis/basis_test_util.h"

namespace basis_test {

// A reported (max increase, max decrease); DBL_MAX stands for "infinity".
struct Figures {
    double inc, dec;
};

struct SensReport {
    std::map<int, Figures> objective; // column j
    std::map<int, Figures> lower;     // variable k = 1..m+n
    std::map<int, Figures> upper;
};

inline double parse_figure(const std::string &field) {
    std::string f = field.substr(field.find_first_not_of(' '));
    f = f.substr(0, f.find_last_not_of(' ') + 1);
    if (f == "infinity") return DBL_MAX;
    if (f == "< eps") return 0.5e-12;
    return std::strtod(f.c_str(), nullptr);
}

// Ranges of a report; the fields after the name field start at column 20 of
// the line, or of the next one after a long name.
inline SensReport parse_sens_report(const std::string &text, int m) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    SensReport rep;
    enum { none, objective, rows, cols } section = none;
    int k = 0;
    for (size_t t = 0; t < lines.size(); t++) {
        const std::string &l = lines[t];
        if (l == "Objective Coefficient Analysis") section = objective;
        if (l == "Constraint Bounds Analysis") section = rows;
        if (l == "Variable Bounds Analysis") section = cols;
        if (section == none || l.size() < 6 || l.compare(0, 6, "------") == 0) continue;
        bool numbered = l[5] >= '0' && l[5] <= '9';
        std::string rest;
        if (numbered) {
            int num = std::atoi(l.substr(0, 6).c_str());
            k = section == cols ? m + num : num;
            rest = l.size() > 20 ? l.substr(20) : lines[++t].substr(20);
            if (section == objective)
                rep.objective[num] = {parse_figure(rest.substr(17, 13)),
                                      parse_figure(rest.substr(31, 13))};
        } else if (l.compare(0, 14, "         LOWER") == 0 ||
                   l.compare(0, 14, "         UPPER") == 0) {
            Figures f{parse_figure(l.substr(37, 13)), parse_figure(l.substr(51, 13))};
            (l[9] == 'L' ? rep.lower : rep.upper)[k] = f;
        }
    }
    return rep;
}

// A solved problem whose one parameter is changed, re-solved from the
// optimal basis and put back.
class Perturber {
  public:
    explicit Perturber(LPX *lp) : lp_(lp), stat_(statuses(lp)) {
        m_ = lpx_get_num_rows(lp);
        n_ = lpx_get_num_cols(lp);
    }

    // Iterations of the re-solve after setting coefficient j to c, or -1 if
    // the result is not optimal.
    int with_cost(int j, double c) {
        double old = lpx_get_obj_coef(lp_, j);
        lpx_set_obj_coef(lp_, j, c);
        int it = resolve();
        lpx_set_obj_coef(lp_, j, old);
        restore();
        return it;
    }

    // The same after setting the lower (upper) bound of variable k to value.
    // A non-basic fixed variable moves as a whole; a basic one gets the one
    // bound changed and becomes double-bounded.
    int with_bound(int k, bool lower, double value) {
        int type;
        double lb, ub;
        bounds(k, &type, &lb, &ub);
        bool whole = type == LPX_FX && stat_[k - 1] != LPX_BS;
        double nlb = lower || whole ? value : lb;
        double nub = !lower || whole ? value : ub;
        // (The simplex method takes lb = ub as invalid for a double-bounded one.)
        set_bounds(k, type == LPX_FX && nlb != nub ? LPX_DB : type, nlb, nub);
        int it = resolve();
        set_bounds(k, type, lb, ub);
        restore();
        return it;
    }

    void bounds(int k, int *type, double *lb, double *ub) const {
        if (k <= m_)
            lpx_get_row_bnds(lp_, k, type, lb, ub);
        else
            lpx_get_col_bnds(lp_, k - m_, type, lb, ub);
    }

    // Set when putting the original problem back needed iterations (it
    // must not: its basis is optimal).
    bool restore_failed = false;

  private:
    void set_bounds(int k, int type, double lb, double ub) {
        if (k <= m_)
            lpx_set_row_bnds(lp_, k, type, lb, ub);
        else
            lpx_set_col_bnds(lp_, k - m_, type, lb, ub);
    }
    int resolve() {
        int before = lpx_get_int_parm(lp_, LPX_K_ITCNT);
        // A stalling solve counts as a changed basis instead of hanging the test.
        lpx_set_int_parm(lp_, LPX_K_ITLIM, 20 * (m_ + n_) + 1000);
        int ret = solve_quietly(lp_);
        lpx_set_int_parm(lp_, LPX_K_ITLIM, -1);
        int it = lpx_get_int_parm(lp_, LPX_K_ITCNT) - before;
        return ret == LPX_E_OK && lpx_get_status(lp_) == LPX_OPT ? it : -1;
    }
    void restore() {
        if (statuses(lp_) == stat_) {
            if (resolve() != 0) restore_failed = true;
            return;
        }
        for (int i = 1; i <= m_; i++) lpx_set_row_stat(lp_, i, stat_[i - 1]);
        for (int j = 1; j <= n_; j++) lpx_set_col_stat(lp_, j, stat_[m_ + j - 1]);
        if (resolve() != 0) restore_failed = true;
    }
    LPX *lp_;
    std::vector<int> stat_;
    int m_, n_;
};

// Outcome of the checks of one report.
struct MeaningResult {
    int checks = 0;
    std::vector<std::string> failures;
};

// Changes clearly beyond a range: half as much again and a little more.
inline double beyond(double range, double base) {
    return 1.5 * range + 1e-2 * (1.0 + std::fabs(base));
}

// An unlimited range is tried with a large change.
inline double half_of(double range, double base) {
    return range == DBL_MAX ? 10.0 * (1.0 + std::fabs(base)) : 0.5 * range;
}

inline MeaningResult check_sens_meaning(LPX *lp, const SensReport &rep) {
    MeaningResult res;
    Perturber p(lp);
    auto expect = [&](bool ok, const std::string &what) {
        res.checks++;
        if (!ok) res.failures.push_back(what);
    };
    for (const auto &[j, f] : rep.objective) {
        double c = lpx_get_obj_coef(lp, j);
        std::string at = "objective of column " + std::to_string(j);
        expect(p.with_cost(j, c + half_of(f.inc, c)) == 0, at + ": half increase");
        expect(p.with_cost(j, c - half_of(f.dec, c)) == 0, at + ": half decrease");
        if (f.inc != DBL_MAX)
            expect(p.with_cost(j, c + beyond(f.inc, c)) != 0, at + ": beyond increase");
        if (f.dec != DBL_MAX)
            expect(p.with_cost(j, c - beyond(f.dec, c)) != 0, at + ": beyond decrease");
    }
    for (bool lower : {true, false}) {
        for (const auto &[k, f] : lower ? rep.lower : rep.upper) {
            int type;
            double lb, ub;
            p.bounds(k, &type, &lb, &ub);
            double b = lower ? lb : ub;
            std::string at =
                std::string(lower ? "lower" : "upper") + " bound of variable " + std::to_string(k);
            expect(p.with_bound(k, lower, b + half_of(f.inc, b)) == 0, at + ": half increase");
            expect(p.with_bound(k, lower, b - half_of(f.dec, b)) == 0, at + ": half decrease");
            // The ranges of a fixed variable are cut to its zero width.
            if (type == LPX_FX) continue;
            if (f.inc != DBL_MAX)
                expect(p.with_bound(k, lower, b + beyond(f.inc, b)) != 0, at + ": beyond increase");
            if (f.dec != DBL_MAX)
                expect(p.with_bound(k, lower, b - beyond(f.dec, b)) != 0, at + ": beyond decrease");
        }
    }
    if (p.restore_failed) res.failures.push_back("the original problem needed iterations again");
    return res;
}

} // namespace basis_test

#endif
