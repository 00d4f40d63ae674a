// The presolver workspace: loading, lists and queues, the reduced problem,
// the solution arrays, and the checks that guard them.

#include <cfloat>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "presolve/presolve_util.h"

namespace {

using presolve_test::Problem;

// min 1 - x1 + 2 x2 + 3 x3 with rows of every type; in maximization form
// when dir is LPX_MAX.
LPX *every_type(int dir) {
    // Each bound triple is type, lower, upper, with 0 in the place a type does not use, so a
    // loader that copied that 0 instead of an infinity would show in the bounds. Elements are row,
    // column, value, and the last list starts with the constant term.
    return lp_test::make_lp(
        dir, {{LPX_FR, 0, 0}, {LPX_LO, 1, 0}, {LPX_UP, 0, 2}, {LPX_DB, -1, 3}, {LPX_FX, 4, 4}},
        {{LPX_LO, 0, 0}, {LPX_DB, -2, 5}, {LPX_FR, 0, 0}},
        {{1, 1, 1.0},
         {1, 2, 2.0},
         {2, 2, -1.0},
         {3, 3, 4.0},
         {4, 1, 0.5},
         {4, 3, 1.5},
         {5, 1, 3.0},
         {5, 2, 1.0},
         {5, 3, -2.0}},
        {1.0, -1.0, 2.0, 3.0});
}

TEST(LppWorkspace, StartsEmpty) {
    // Taken before the workspace exists, so that whatever lpp_delete_wksp fails to release shows
    // up as a difference at the end.
    ovx_test::MemSnapshot snap;
    LPP *lpp = lpp_create_wksp();
    // No count is negative, so a zero sum means that each of them is zero.
    EXPECT_EQ(lpp->orig_m + lpp->orig_n + lpp->orig_nnz + lpp->nrows + lpp->ncols, 0);
    EXPECT_EQ(lpp->orig_dir, LPX_MIN);
    EXPECT_EQ(lpp->m + lpp->n + lpp->nnz, 0);
    EXPECT_EQ(lpp->c0, 0.0);
    EXPECT_NE(lpp->row_pool, nullptr);
    EXPECT_NE(lpp->col_pool, nullptr);
    EXPECT_NE(lpp->aij_pool, nullptr);
    ASSERT_NE(lpp->tqe_pool, nullptr);
    // The history records have no common size: lpp_append_tqe is given the size with each record,
    // hence a pool without a fixed atom size.
    EXPECT_EQ(lpp->tqe_pool->atom_size, 0);
    EXPECT_EQ(lpp->row_ptr, nullptr);
    EXPECT_EQ(lpp->col_queue, nullptr);
    EXPECT_EQ(lpp->tqe_list, nullptr);
    EXPECT_EQ(lpp->row_ref, nullptr);
    EXPECT_EQ(lpp->col_stat, nullptr);
    lpp_delete_wksp(lpp);
    EXPECT_TRUE(snap.unchanged()) << "memory left allocated";
}

// Loading puts each new row and column at the head of its list, and building numbers them from the
// head. Row 5 of the original therefore becomes row 1, and in general i becomes 6 - i for rows and
// j becomes 4 - j for columns.
TEST(LppWorkspace, LoadAndBuildGiveTheProblemInReverseOrder) {
    for (int dir : {LPX_MIN, LPX_MAX}) {
        SCOPED_TRACE(dir);
        ovx_test::MemSnapshot snap;
        LPX *orig = every_type(dir);
        LPP *lpp = lpp_create_wksp();
        lpp_load_orig(lpp, orig);
        EXPECT_EQ(lpp->orig_m, 5);
        EXPECT_EQ(lpp->orig_n, 3);
        EXPECT_EQ(lpp->orig_nnz, 9);
        EXPECT_EQ(lpp->orig_dir, dir);
        EXPECT_EQ(lpp->nrows, 5);
        EXPECT_EQ(lpp->ncols, 3);
        // Minimization form inside; bounds without a type's bound are infinite.
        double sense = dir == LPX_MAX ? -1.0 : 1.0;
        // Maximization is turned into minimization by negating the whole objective, the constant
        // included: 1 becomes -1 here, and the cost 3 of column 3 becomes -3.
        EXPECT_EQ(lpp->c0, sense * 1.0);
        EXPECT_EQ(lpp->col_ptr->j, 3);
        EXPECT_EQ(lpp->col_ptr->c, sense * 3.0);
        EXPECT_EQ(lpp->col_ptr->lb, -DBL_MAX);
        EXPECT_EQ(lpp->row_ptr->i, 5);
        EXPECT_EQ(lpp->row_ptr->lb, 4.0);
        EXPECT_EQ(lpp->row_ptr->ub, 4.0);
        // Two steps from the head, 5 then 4 then 3, lead to the row that has only an upper bound.
        EXPECT_EQ(lpp->row_ptr->next->next->ub, 2.0);
        EXPECT_EQ(lpp->row_ptr->next->next->lb, -DBL_MAX);
        // Both queues hold the problem in reverse order too.
        EXPECT_EQ(lpp->row_queue, lpp->row_ptr);
        // Everything starts out queued, so the presolver looks at each row and column at least
        // once.
        EXPECT_EQ(lpp->col_queue, lpp->col_ptr);

        // The list checks have to come before this call, because building releases the rows,
        // columns and elements of the workspace. The reference arrays outlive it.
        LPX *prob = lpp_build_prob(lpp);
        ASSERT_EQ(lpp->m, 5);
        ASSERT_EQ(lpp->n, 3);
        EXPECT_EQ(lpp->nnz, 9);
        // The arrays are 1-based and lead from a number in the reduced problem back to the
        // original one: row_ref[1] is 5 and row_ref[5] is 1.
        for (int i = 1; i <= 5; i++) EXPECT_EQ(lpp->row_ref[i], 6 - i);
        for (int j = 1; j <= 3; j++) EXPECT_EQ(lpp->col_ref[j], 4 - j);
        EXPECT_EQ(lpx_get_obj_dir(prob), dir);
        // Held as -1 inside when maximizing, the constant is negated back on the way out, so it is
        // 1 in both directions.
        EXPECT_EQ(lpx_get_obj_coef(prob, 0), 1.0);
        using Bnds = void (*)(LPX *, int, int *, double *, double *);
        // Rows and columns have getters of the same signature, so one helper serves both; k counts
        // in the built problem and orig_k in the original.
        auto expect_same_bounds = [&](Bnds get, int k, int orig_k) {
            int t1, t2;
            double lb1, ub1, lb2, ub2;
            get(prob, k, &t1, &lb1, &ub1);
            get(orig, orig_k, &t2, &lb2, &ub2);
            EXPECT_EQ(t1, t2) << k;
            EXPECT_EQ(lb1, lb2) << k;
            EXPECT_EQ(ub1, ub2) << k;
        };
        for (int i = 1; i <= 5; i++) {
            expect_same_bounds(lpx_get_row_bnds, i, 6 - i);
            // The same elements, in the new column numbers.
            int ind1[4], ind2[4];
            // Three columns at most, and index 0 stays unused.
            double val1[4], val2[4];
            int len = lpx_get_mat_row(prob, i, ind1, val1);
            // A fatal check, as the loops below use len to index both pairs of arrays.
            ASSERT_EQ(len, lpx_get_mat_row(orig, 6 - i, ind2, val2));
            for (int k = 1; k <= len; k++) {
                // The order of elements within a row is not fixed, so each one is searched for. In
                // built row 1, the value 3.0 stands in column 3, which is 4 - 3 = 1 in original
                // row 5.
                bool found = false;
                for (int t = 1; t <= len; t++)
                    found |= 4 - ind1[k] == ind2[t] && val1[k] == val2[t];
                EXPECT_TRUE(found) << "row " << i << " element " << k;
            }
        }
        for (int j = 1; j <= 3; j++) {
            expect_same_bounds(lpx_get_col_bnds, j, 4 - j);
            EXPECT_EQ(lpx_get_obj_coef(prob, j), lpx_get_obj_coef(orig, 4 - j));
        }
        // The reduced problem lives on in the object only.
        EXPECT_EQ(lpp->row_pool, nullptr);
        EXPECT_EQ(lpp->aij_pool, nullptr);
        EXPECT_EQ(lpp->row_ptr, nullptr);
        EXPECT_EQ(lpp->col_queue, nullptr);
        lpx_delete_prob(prob);
        lpp_delete_wksp(lpp);
        lpx_delete_prob(orig);
        EXPECT_TRUE(snap.unchanged()) << "memory left allocated";
    }
}

TEST(LppWorkspace, QueuesAreStacksWithoutDuplicates) {
    LPP *lpp = lpp_create_wksp();
    LPPROW *r1 = lpp_add_row(lpp, 0, 1), *r2 = lpp_add_row(lpp, -DBL_MAX, 2);
    LPPCOL *c1 = lpp_add_col(lpp, 0, 1, 1.0), *c2 = lpp_add_col(lpp, 0, 1, 1.0);
    lpp_add_aij(lpp, r1, c1, 1.0);
    lpp_add_aij(lpp, r1, c2, 2.0);
    lpp_add_aij(lpp, r2, c2, 3.0);
    EXPECT_EQ(lpp->row_queue, r2);
    EXPECT_EQ(r2->q_next, r1);
    lpp_deque_row(lpp, r2);
    // Taking out a row that is no longer queued must change nothing.
    lpp_deque_row(lpp, r2);
    EXPECT_FALSE(r2->in_queue);
    EXPECT_EQ(lpp->row_queue, r1);
    lpp_enque_row(lpp, r2);
    lpp_enque_row(lpp, r1); // already queued: stays where it is
    // Had the second call moved r1 to the top, r1 would be the head here.
    EXPECT_EQ(lpp->row_queue, r2);
    EXPECT_EQ(r1->q_next, nullptr);
    // Removing a row queues its columns, the most recently touched on top.
    lpp_deque_col(lpp, c1);
    // With both columns out of the queue, whatever appears there next was put in by the removal of
    // r1.
    lpp_deque_col(lpp, c2);
    EXPECT_EQ(lpp->col_queue, nullptr);
    lpp_remove_row(lpp, r1);
    EXPECT_EQ(lpp->row_ptr, r2);
    EXPECT_EQ(r2->prev, nullptr);
    EXPECT_EQ(r2->next, nullptr);
    EXPECT_EQ(lpp->row_queue, r2);
    ASSERT_NE(lpp->col_queue, nullptr);
    // Exactly two columns are queued; which of them is on top is not checked.
    EXPECT_EQ(lpp->col_queue->q_next->q_next, nullptr);
    // c1 had its only element in r1, while c2 keeps the one it shares with r2.
    EXPECT_EQ(c1->ptr, nullptr);
    ASSERT_NE(c2->ptr, nullptr);
    EXPECT_EQ(c2->ptr->row, r2);
    EXPECT_EQ(c2->ptr->c_next, nullptr);
    // Removing a column queues its rows and takes its elements away.
    lpp_deque_row(lpp, r2);
    lpp_remove_col(lpp, c2);
    EXPECT_EQ(lpp->row_queue, r2);
    EXPECT_EQ(r2->ptr, nullptr);
    EXPECT_EQ(lpp->col_ptr, c1);
    // c1 is still queued from the removal of r1, and c2 has left the queue along with the list.
    EXPECT_EQ(lpp->col_queue, c1);
    // Of the three elements, two went with r1 and the last with c2.
    EXPECT_EQ(lpp->aij_pool->count, 0);
    // The history is newest first.
    void *first = lpp_append_tqe(lpp, LPP_EMPTY_ROW, sizeof(LPPEMPTYROW));
    // The call returns the record's data block for the caller to fill in. New records go to the
    // head because recovery has to undo the latest reduction first.
    void *second = lpp_append_tqe(lpp, LPP_FIXED_COL, sizeof(LPPFIXEDCOL));
    EXPECT_EQ(lpp->tqe_list->type, LPP_FIXED_COL);
    EXPECT_EQ(lpp->tqe_list->info, second);
    EXPECT_EQ(lpp->tqe_list->next->info, first);
    lpp_delete_wksp(lpp);
}

// Stage 0 only loads, 1 also presolves, 2 also builds, solves and allocates the solution arrays,
// and 3 also loads the solution into them.
TEST(LppWorkspace, DeletedAtEveryStageWithoutLeaks) {
    for (int stage = 0; stage < 4; stage++) {
        SCOPED_TRACE(stage);
        ovx_test::MemSnapshot snap;
        Problem pb;
        pb.rows.push_back({LPX_DB, -1, 1}); // an empty row
        LPX *orig = pb.make();
        LPP *lpp = lpp_create_wksp();
        lpp_load_orig(lpp, orig);
        if (stage >= 1) {
            EXPECT_EQ(lpp_presolve(lpp), 0);
        }
        if (stage >= 2) {
            LPX *prob = lpp_build_prob(lpp);
            // The empty row is gone and the two core rows remain, so the history holds a record
            // when the workspace is deleted.
            EXPECT_EQ(lpp->m, 2);
            lpx_set_int_parm(prob, LPX_K_MSGLEV, 0);
            ASSERT_EQ(lpx_simplex(prob), LPX_E_OK);
            // The arrays must exist before lpp_load_sol can fill them.
            lpp_alloc_sol(lpp);
            if (stage >= 3) lpp_load_sol(lpp, prob);
            lpx_delete_prob(prob);
        }
        lpp_delete_wksp(lpp);
        lpx_delete_prob(orig);
        EXPECT_TRUE(snap.unchanged()) << "memory left allocated";
    }
}

// Each pattern names the failed condition, so a different assertion firing first does not pass.
// Among the later cases, a row status of 0 means not yet recovered, which the second of two
// records for row 1 violates; and a row with only a lower bound cannot be nonbasic at an upper
// one.
TEST(LppWorkspace, ChecksGuardTheInvariants) {
    EXPECT_FAULT_RE(
        {
            LPP *lpp = lpp_create_wksp();
            lpp_add_aij(lpp, lpp_add_row(lpp, 0, 1), lpp_add_col(lpp, 0, 1, 0), 0.0);
        },
        "^Assertion failed: val != 0\\.0; file src/presolve/lpp_workspace\\.cpp; line ");
    // A new workspace has no rows, so there is nothing to build.
    EXPECT_FAULT_RE(lpp_build_prob(lpp_create_wksp()), "^Assertion failed: lpp->m > 0; file ");
    // No transformation has type 10, so recovery ends in the branch whose condition is false for
    // any type.
    EXPECT_FAULT_RE(
        {
            LPP *lpp = lpp_create_wksp();
            lpp_append_tqe(lpp, 10, 8);
            lpp_alloc_sol(lpp);
            lpp_postsolve(lpp);
        },
        "^Assertion failed: tqe->type != tqe->type; file src/presolve/lpp_recovery\\.cpp");
    // A row recovered twice.
    EXPECT_FAULT_RE(
        {
            LPP *lpp = lpp_create_wksp();
            lpp_add_row(lpp, 0, 1);
            for (int k = 0; k < 2; k++)
                static_cast<LPPEMPTYROW *>(lpp_append_tqe(lpp, LPP_EMPTY_ROW, sizeof(LPPEMPTYROW)))
                    ->p = 1;
            lpp_alloc_sol(lpp);
            lpp_postsolve(lpp);
        },
        "^Assertion failed: lpp->row_stat\\[info->p\\] == 0; file ");
    // A recovered status that does not fit the row's type in the object.
    EXPECT_FAULT_RE(
        {
            LPX *orig = lp_test::make_lp(LPX_MIN, {{LPX_LO, 1, 0}}, {{LPX_LO, 0, 0}}, {{1, 1, 1.0}},
                                         {0, 1});
            LPP *lpp = lpp_create_wksp();
            lpp_load_orig(lpp, orig);
            lpp_alloc_sol(lpp);
            lpp->row_stat[1] = LPX_NU;
            lpp->col_stat[1] = LPX_BS;
            lpp_unload_sol(lpp, orig);
        },
        "^Assertion failed: tagx == LPX_NL; file src/presolve/lpp_workspace\\.cpp");
}

} // namespace
