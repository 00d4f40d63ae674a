// Small MIPs for the branch-and-bound tests, a tree built from a problem
// object, and the shared MIP test problems.

#ifndef OVIX_TESTS_MIP_MIP_TEST_UTIL_H
#define OVIX_TESTS_MIP_MIP_TEST_UTIL_H

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ovix/lpx_io.h"
#include "ovix/lpx_mip.h"
#include "ovix/lpx_simplex.h"
#include "ovix/mip.h"
#include "simplex/lp_builder.h"

namespace mip_test {

using lp_test::Bound;
using lp_test::Capture;
using lp_test::Elem;
using lp_test::make_lp;

// The problem as a MIP whose listed columns are integer.
inline LPX *make_mip(int dir, const std::vector<Bound> &rows, const std::vector<Bound> &cols,
                     const std::vector<Elem> &elems, const std::vector<double> &cost,
                     std::initializer_list<int> int_cols) {
    LPX *lp = make_lp(dir, rows, cols, elems, cost);
    lpx_set_class(lp, LPX_MIP);
    for (int j : int_cols) lpx_set_col_kind(lp, j, LPX_IV);
    return lp;
}

// Solves the LP relaxation without a message; true if it is optimal.
inline bool solve_relaxation(LPX *lp) {
    int lev = lpx_get_int_parm(lp, LPX_K_MSGLEV);
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    int ret = lpx_simplex(lp);
    lpx_set_int_parm(lp, LPX_K_MSGLEV, lev);
    return ret == LPX_E_OK && lpx_get_status(lp) == LPX_OPT;
}

// A tree holding lp (whose relaxation is optimal) the way lpx_integer builds
// it, with the driver's controls set directly: the driver's messages of
// level 3, which lpx_integer never asks for, become visible.
inline MIPTREE *tree_of(LPX *lp, int msg_lev, int branch, int btrack) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    MIPTREE *tree = mip_create_tree(m, n, lpx_get_obj_dir(lp));
    LPX *tlp = tree->lp;
    tree->obj_integral = 1;
    for (int j = 0; j <= n; j++) {
        double c = lpx_get_obj_coef(lp, j);
        lpx_set_obj_coef(tlp, j, c);
        if (j > 0) tree->is_int[j] = lpx_get_col_kind(lp, j) == LPX_IV;
        if (c != 0.0 && (c != std::floor(c) || (j > 0 && !tree->is_int[j]))) tree->obj_integral = 0;
    }
    std::vector<int> ind(1 + n);
    std::vector<double> val(1 + n);
    for (int i = 1; i <= m; i++) {
        int len = lpx_get_mat_row(lp, i, ind.data(), val.data());
        lpx_set_mat_row(tlp, i, len, ind.data(), val.data());
    }
    mip_revive_node(tree, 1);
    int type;
    double lb, ub;
    for (int i = 1; i <= m; i++) {
        lpx_get_row_bnds(lp, i, &type, &lb, &ub);
        lpx_set_row_bnds(tlp, i, type, lb, ub);
        lpx_set_row_stat(tlp, i, lpx_get_row_stat(lp, i));
    }
    for (int j = 1; j <= n; j++) {
        lpx_get_col_bnds(lp, j, &type, &lb, &ub);
        lpx_set_col_bnds(tlp, j, type, lb, ub);
        lpx_set_col_stat(tlp, j, lpx_get_col_stat(lp, j));
    }
    mip_freeze_node(tree);
    tree->msg_lev = msg_lev;
    tree->branch = branch;
    tree->btrack = btrack;
    return tree;
}

// Largest violation of a row or column bound by the stored integer solution,
// and whether the integer columns hold integers.
inline double mip_violation(LPX *lp) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    double worst = 0.0;
    auto check = [&](int type, double lb, double ub, double x) {
        if (type == LPX_LO || type == LPX_DB || type == LPX_FX) worst = std::fmax(worst, lb - x);
        if (type == LPX_UP || type == LPX_DB || type == LPX_FX) worst = std::fmax(worst, x - ub);
    };
    std::vector<double> x(1 + n);
    for (int j = 1; j <= n; j++) {
        int type;
        double lb, ub;
        x[j] = lpx_mip_col_val(lp, j);
        lpx_get_col_bnds(lp, j, &type, &lb, &ub);
        check(type, lb, ub, x[j]);
        if (lpx_get_col_kind(lp, j) == LPX_IV && x[j] != std::floor(x[j])) worst = HUGE_VAL;
    }
    std::vector<int> ind(1 + n);
    std::vector<double> val(1 + n);
    for (int i = 1; i <= m; i++) {
        int len = lpx_get_mat_row(lp, i, ind.data(), val.data());
        double r = 0.0;
        for (int t = 1; t <= len; t++) r += val[t] * x[ind[t]];
        int type;
        double lb, ub;
        lpx_get_row_bnds(lp, i, &type, &lb, &ub);
        check(type, lb, ub, r);
        worst = std::fmax(worst, std::fabs(r - lpx_mip_row_val(lp, i)));
    }
    return worst;
}

// The MIP test problems of ../shared/data/mip.
struct MipProblem {
    std::string name;
    bool feasible;
    double optimum;
    std::string path() const { return std::string(OVIX_MIP_DIR) + "/" + name + ".mps"; }
};

// A problem of that folder by name, read without a message.
inline LPX *read_mip(const std::string &name) {
    lib_set_print_hook(nullptr, [](void *, const char *) { return 1; });
    LPX *lp = lpx_read_mps((std::string(OVIX_MIP_DIR) + "/" + name + ".mps").c_str());
    lib_set_print_hook(nullptr, nullptr);
    return lp;
}

inline std::vector<MipProblem> mip_problems() {
    std::vector<MipProblem> list;
    std::ifstream in(std::string(OVIX_MIP_DIR) + "/optimal.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        MipProblem p;
        int rows, cols, nz, ints;
        std::string opt;
        if (!(fields >> p.name >> rows >> cols >> nz >> ints >> opt)) continue;
        p.feasible = opt != "infeasible";
        p.optimum = p.feasible ? std::stod(opt) : 0.0;
        list.push_back(p);
    }
    return list;
}

inline bool same_objective(double a, double b) {
    return std::fabs(a - b) <= 1e-6 * (1.0 + std::fabs(b));
}

} // namespace mip_test

#endif
