// Helpers of the presolver tests: what the presolver does to a problem, and
// the comparison of a presolved solve with a direct one.

#ifndef OVIX_TESTS_PRESOLVE_PRESOLVE_UTIL_H
#define OVIX_TESTS_PRESOLVE_PRESOLVE_UTIL_H

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ovix/lpp.h"
#include "ovix/lpx_basis.h"
#include "ovix/lpx_simplex.h"
#include "simplex/lp_builder.h"

namespace presolve_test {

using lp_test::Bound;
using lp_test::Elem;

// The outcome of presolving a problem: the result of lpp_presolve, the
// history in the order the transformations were made, and what is left.
struct Presolved {
    int ret;
    std::vector<int> types;
    int rows_left, cols_left;
};

inline Presolved presolve(LPX *lp) {
    LPP *lpp = lpp_create_wksp();
    lpp_load_orig(lpp, lp);
    Presolved out;
    out.ret = lpp_presolve(lpp);
    for (LPPTQE *tqe = lpp->tqe_list; tqe != nullptr; tqe = tqe->next)
        out.types.insert(out.types.begin(), tqe->type);
    out.rows_left = out.cols_left = 0;
    for (LPPROW *row = lpp->row_ptr; row != nullptr; row = row->next) out.rows_left++;
    for (LPPCOL *col = lpp->col_ptr; col != nullptr; col = col->next) out.cols_left++;
    lpp_delete_wksp(lpp);
    return out;
}

// The core block that no transformation touches: min x1 + x2 with
// r1: x1 + 2 x2 >= 2, r2: 2 x1 + x2 >= 2, x >= 0.  Optimum 4/3 at
// x = (2/3, 2/3), both rows active with multipliers 1/3.  The problems of
// the tests extend it by rows 3.. and columns 3..
struct Problem {
    int dir = LPX_MIN;
    std::vector<Bound> rows = {{LPX_LO, 2, 0}, {LPX_LO, 2, 0}};
    std::vector<Bound> cols = {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}};
    std::vector<Elem> elems = {{1, 1, 1.0}, {1, 2, 2.0}, {2, 1, 2.0}, {2, 2, 1.0}};
    std::vector<double> cost = {0.0, 1.0, 1.0};
    LPX *make() const {
        LPX *lp = lp_test::make_lp(dir, rows, cols, elems, cost);
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 1);
        return lp;
    }
};

// Every KKT condition of the stored solution rated 'H' or 'M'.
inline void expect_kkt_good(LPX *lp) {
    LPXKKT kkt;
    lpx_check_kkt(lp, 0, &kkt);
    for (int q : {kkt.pe_quality, kkt.pb_quality, kkt.de_quality, kkt.db_quality})
        EXPECT_TRUE(q == 'H' || q == 'M') << "quality " << static_cast<char>(q);
}

// Solves the problem with and without the presolver: both optimal, with the
// same statuses, values and reduced costs (the problems have one optimal
// basis).  The presolved object's basis then needs no further iteration.
inline void expect_same_as_direct(const Problem &pb) {
    LPX *direct = pb.make(), *presolved = pb.make();
    lpx_set_int_parm(presolved, LPX_K_PRESOL, 1);
    ASSERT_EQ(lpx_simplex(direct), LPX_E_OK);
    ASSERT_EQ(lpx_get_status(direct), LPX_OPT);
    ASSERT_EQ(lpx_simplex(presolved), LPX_E_OK);
    ASSERT_EQ(lpx_get_status(presolved), LPX_OPT);
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * (1.0 + std::fabs(a)); };
    EXPECT_PRED2(near, lpx_get_obj_val(direct), lpx_get_obj_val(presolved));
    for (int i = 1; i <= lpx_get_num_rows(direct); i++) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_EQ(lpx_get_row_stat(direct, i), lpx_get_row_stat(presolved, i));
        EXPECT_PRED2(near, lpx_get_row_prim(direct, i), lpx_get_row_prim(presolved, i));
        EXPECT_PRED2(near, lpx_get_row_dual(direct, i), lpx_get_row_dual(presolved, i));
    }
    for (int j = 1; j <= lpx_get_num_cols(direct); j++) {
        SCOPED_TRACE(testing::Message() << "column " << j);
        EXPECT_EQ(lpx_get_col_stat(direct, j), lpx_get_col_stat(presolved, j));
        EXPECT_PRED2(near, lpx_get_col_prim(direct, j), lpx_get_col_prim(presolved, j));
        EXPECT_PRED2(near, lpx_get_col_dual(direct, j), lpx_get_col_dual(presolved, j));
    }
    expect_kkt_good(presolved);
    int iters = lpx_get_int_parm(presolved, LPX_K_ITCNT);
    lpx_set_int_parm(presolved, LPX_K_PRESOL, 0);
    EXPECT_EQ(lpx_simplex(presolved), LPX_E_OK);
    EXPECT_EQ(lpx_get_int_parm(presolved, LPX_K_ITCNT), iters);
    lpx_delete_prob(direct);
    lpx_delete_prob(presolved);
}

} // namespace presolve_test

#endif
