// What each edit makes stale, and the release of everything at deletion.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/inv.h"
#include "prob/prob_test_util.h"

using prob_test::Prob;

namespace {

// A MIP of two rows and two columns whose four statuses are all defined:
// valid basis (both rows basic), optimal basic, interior-point and integer solutions.
void solved(LPX *lp) {
    lpx_set_class(lp, LPX_MIP);
    lpx_add_rows(lp, 2);
    lpx_add_cols(lp, 2);
    const int ia[] = {0, 1, 2}, ja[] = {0, 1, 2};
    const double ar[] = {0, 1, 1};
    // Order matters in this function: loading the matrix resets all four statuses, so the
    // structure must be complete before the basis and the solutions are stored.
    lpx_load_matrix(lp, 2, ia, ja, ar);
    const int header[] = {0, 1, 2};
    // Both rows are still basic as created, so header {1, 2} passes the checks, and order 2
    // matches the two rows.
    lpx_put_lp_basis(lp, LPX_B_VALID, header, inv_create(2, 50));
    // Null arrays are enough here and below, because the tests look at the statuses and not at the
    // solution values.
    lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    lpx_put_ipt_soln(lp, LPX_T_OPT, nullptr, nullptr, nullptr, nullptr);
    lpx_put_mip_soln(lp, LPX_I_OPT, nullptr, nullptr);
}

// One-based lists of length one. kOne serves as a list of row or column numbers and as both index
// arrays of a load; kVal supplies the single element 3.
const int kOne[] = {0, 1};
const double kVal[] = {0, 3};

} // namespace

TEST(Invalidation, EachEditResetsItsStatuses) {
    struct Case {
        const char *edit;
        std::function<void(LPX *)> apply;
        bool basis, basic, ipt, mip; // reset to undefined?
    };
    // The expected flags follow what an edit touches. Structure and variable statuses affect
    // everything. Bounds and the objective leave the basis matrix alone but outdate the solutions.
    // Scaling affects only the factorized matrix, and a column kind only the integer solution. An
    // edit counts even if it changes nothing: row 1 is already basic when lpx_set_row_stat makes
    // it LPX_BS, and all four statuses are still reset.
    const Case cases[] = {
        {"lpx_add_rows", [](LPX *lp) { lpx_add_rows(lp, 1); }, true, true, true, true},
        {"lpx_add_cols", [](LPX *lp) { lpx_add_cols(lp, 1); }, true, true, true, true},
        {"lpx_del_rows", [](LPX *lp) { lpx_del_rows(lp, 1, kOne); }, true, true, true, true},
        {"lpx_del_cols", [](LPX *lp) { lpx_del_cols(lp, 1, kOne); }, true, true, true, true},
        {"lpx_load_matrix", [](LPX *lp) { lpx_load_matrix(lp, 1, kOne, kOne, kVal); }, true, true,
         true, true},
        {"lpx_load_matrix ne = 0",
         [](LPX *lp) { lpx_load_matrix(lp, 0, nullptr, nullptr, nullptr); }, true, true, true,
         true},
        {"lpx_set_mat_row", [](LPX *lp) { lpx_set_mat_row(lp, 1, 1, kOne, kVal); }, true, true,
         true, true},
        {"lpx_set_mat_col", [](LPX *lp) { lpx_set_mat_col(lp, 1, 0, nullptr, nullptr); }, true,
         true, true, true},
        {"lpx_set_row_stat", [](LPX *lp) { lpx_set_row_stat(lp, 1, LPX_BS); }, true, true, true,
         true},
        {"lpx_set_col_stat", [](LPX *lp) { lpx_set_col_stat(lp, 1, LPX_NS); }, true, true, true,
         true},
        {"lpx_set_row_bnds", [](LPX *lp) { lpx_set_row_bnds(lp, 1, LPX_UP, 0, 1); }, false, true,
         true, true},
        {"lpx_set_col_bnds", [](LPX *lp) { lpx_set_col_bnds(lp, 1, LPX_FX, 2, 2); }, false, true,
         true, true},
        {"lpx_set_obj_coef", [](LPX *lp) { lpx_set_obj_coef(lp, 1, 1); }, false, true, true, true},
        {"lpx_set_obj_coef j = 0", [](LPX *lp) { lpx_set_obj_coef(lp, 0, 1); }, false, true, true,
         true},
        {"lpx_set_obj_dir", [](LPX *lp) { lpx_set_obj_dir(lp, LPX_MIN); }, false, true, true, true},
        {"lpx_set_rii", [](LPX *lp) { lpx_set_rii(lp, 1, 2); }, true, false, false, false},
        {"lpx_set_sjj", [](LPX *lp) { lpx_set_sjj(lp, 1, 2); }, true, false, false, false},
        {"lpx_set_col_kind", [](LPX *lp) { lpx_set_col_kind(lp, 1, LPX_CV); }, false, false, false,
         true},
        {"lpx_set_class", [](LPX *lp) { lpx_set_class(lp, LPX_MIP); }, false, false, false, false},
        {"lpx_set_prob_name", [](LPX *lp) { lpx_set_prob_name(lp, "p"); }, false, false, false,
         false},
        {"lpx_set_obj_name", [](LPX *lp) { lpx_set_obj_name(lp, "z"); }, false, false, false,
         false},
        {"lpx_set_row_name", [](LPX *lp) { lpx_set_row_name(lp, 1, "r"); }, false, false, false,
         false},
        {"lpx_set_col_name", [](LPX *lp) { lpx_set_col_name(lp, 1, "c"); }, false, false, false,
         false},
        {"name index",
         [](LPX *lp) {
             // The rename happens while the index exists, so it also covers the path that updates
             // the row's entry in the index.
             lpx_create_index(lp);
             lpx_set_row_name(lp, 2, "r2");
             lpx_delete_index(lp);
         },
         false, false, false, false},
        {"lpx_order_matrix", [](LPX *lp) { lpx_order_matrix(lp); }, false, false, false, false},
    };
    for (const Case &c : cases) {
        // Each edit gets a freshly solved problem, since statuses reset by one case would hide
        // what the next one does.
        Prob lp;
        solved(lp);
        // Fetched before the edit, so that the pointer can be compared afterwards.
        INV *inv = lpx_access_inv(lp);
        c.apply(lp);
        EXPECT_EQ(lp->b_stat, c.basis ? LPX_B_UNDEF : LPX_B_VALID) << c.edit;
        EXPECT_EQ(lpx_get_prim_stat(lp), c.basic ? LPX_P_UNDEF : LPX_P_FEAS) << c.edit;
        EXPECT_EQ(lpx_get_dual_stat(lp), c.basic ? LPX_D_UNDEF : LPX_D_FEAS) << c.edit;
        EXPECT_EQ(lpx_ipt_status(lp), c.ipt ? LPX_T_UNDEF : LPX_T_OPT) << c.edit;
        EXPECT_EQ(lpx_mip_status(lp), c.mip ? LPX_I_UNDEF : LPX_I_OPT) << c.edit;
        // This holds even after a row is added or deleted, when the order of the factorization no
        // longer fits. The undefined status is what prevents its use until a new one is stored.
        EXPECT_EQ(lpx_access_inv(lp), inv) << c.edit << ": an edit never releases b_inv";
    }
}

TEST(Lifecycle, DeletionReturnsEveryBlock) {
    LIBENV *env = lib_env_ptr();
    // The environment may already hold other blocks, so the test compares with the counters at
    // entry and not with zero.
    const int count0 = env->mem_count, total0 = env->mem_total;
    // Created directly and not through Prob, because the deletion has to happen before the
    // counters are read.
    LPX *lp = lpx_create_prob();
    lpx_set_prob_name(lp, "a problem name of some length");
    lpx_set_obj_name(lp, "obj");
    lpx_add_rows(lp, 120); // past the first capacities
    lpx_add_cols(lp, 250);
    std::vector<int> ia{0}, ja{0};
    std::vector<double> ar{0};
    // In each row j grows by 7 from the diagonal, so no pair repeats, and i + j is positive, so no
    // element is zero; a load rejects both. Row 1 gets 36 elements (1, 8, ..., 246) and row 120
    // gets 19.
    for (int i = 1; i <= 120; i++)
        for (int j = i; j <= 250; j += 7) ia.push_back(i), ja.push_back(j), ar.push_back(i + j);
    // Slot 0 of each array is a placeholder, hence the element count is the size less one.
    lpx_load_matrix(lp, static_cast<int>(ia.size()) - 1, ia.data(), ja.data(), ar.data());
    for (int i = 1; i <= 120; i++) lpx_set_row_name(lp, i, ("row" + std::to_string(i)).c_str());
    // Placed between the two naming loops on purpose: row names enter the index when it is
    // created, column names one by one as they are set. Deletion has to return the nodes made in
    // both ways.
    lpx_create_index(lp);
    for (int j = 1; j <= 250; j += 2) lpx_set_col_name(lp, j, ("col" + std::to_string(j)).c_str());
    const int num[] = {0, 5, 17, 99};
    // The three rows have elements, names and index entries, so all of these must be given back
    // while the problem lives on.
    lpx_del_rows(lp, 3, num);
    lpx_order_matrix(lp);
    // Read after the deletion, when m is 120 - 3 = 117. The header and the factorization must both
    // have this size.
    std::vector<int> header(lp->m + 1);
    for (int i = 1; i <= lp->m; i++) header[i] = i;
    // Stored last, since a structural edit would reset the status. The problem now owns the
    // factorization, so the deletion below must free it as well.
    lpx_put_lp_basis(lp, LPX_B_VALID, header.data(), inv_create(lp->m, 50));
    lpx_delete_prob(lp);
    EXPECT_EQ(env->mem_count, count0);
    EXPECT_EQ(env->mem_total, total0);
}
