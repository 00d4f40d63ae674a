// Solving problem objects: outcomes, progress lines and final messages,
// limits, refusals, what is stored back, and the factorization handed over.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/inv.h"
#include "ovix/lpx_simplex.h"
#include "simplex/lp_builder.h"

namespace {

using lp_test::Capture;
using lp_test::make_lp;
using Lines = std::vector<std::string>;

// min 1.5 + x1 + x2 with r1 = x1 + x2 >= -5, x >= 0: the standard basis is
// optimal.
LPX *optimal_at_start() {
    // The two bound lists give type, lower and upper bound for rows and then columns; the triplets
    // are row, column, value. Index 0 of the last list is the objective's constant term, so the
    // start x = 0 costs exactly 1.5.
    return make_lp(LPX_MIN, {{LPX_LO, -5, 0}}, {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                   {{1, 1, 1.0}, {1, 2, 1.0}}, {1.5, 1.0, 1.0});
}

// max 3 x1 + 2 x2 with x1 + x2 <= 4, x1 + 3 x2 <= 7, x1 <= 3: optimum 11 at
// (3, 1), reached by primal phase II from the standard basis.
LPX *primal_lp() {
    return make_lp(LPX_MAX, {{LPX_UP, 0, 4}, {LPX_UP, 0, 7}}, {{LPX_DB, 0, 3}, {LPX_LO, 0, 0}},
                   {{1, 1, 1.0}, {1, 2, 1.0}, {2, 1, 1.0}, {2, 2, 3.0}}, {0, 3, 2});
}

// min x1 + x2 with r1 = x1 >= 1, r2 = x2 >= 1: dual feasible, primal
// infeasible at the standard basis; one dual iteration per row.
LPX *dual_lp(int dir = LPX_MIN) {
    // The costs change sign with the direction, so the standard basis stays dual feasible for a
    // maximization too. The objective then runs 0, -1, -2 instead of 0, 1, 2.
    double c = dir == LPX_MIN ? 1.0 : -1.0;
    return make_lp(dir, {{LPX_LO, 1, 0}, {LPX_LO, 1, 0}}, {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                   {{1, 1, 1.0}, {2, 2, 1.0}}, {0, c, c});
}

// Compared as a whole line, so the solver's wording has to match exactly.
const char *const kOptimal = "OPTIMAL SOLUTION FOUND";

TEST(LpxSimplex, OptimalStartTakesNoIteration) {
    // Level 3 prints progress and the final message, level 2 drops the final message and level 1
    // prints neither. An output delay of 0.5 holds back the progress line of so short a solve but
    // not the final message.
    struct Case {
        int msg_lev;
        double out_dly;
        Lines lines;
    } cases[] = {
        {3, 0.0, {"!     0:   objval =   1.500000000e+00   infeas =   0.000000000e+00", kOptimal}},
        {3, 0.5, {kOptimal}},
        {2, 0.0, {"!     0:   objval =   1.500000000e+00   infeas =   0.000000000e+00"}},
        {1, 0.0, {}},
    };
    for (const Case &c : cases) {
        LPX *lp = optimal_at_start();
        lpx_set_int_parm(lp, LPX_K_MSGLEV, c.msg_lev);
        lpx_set_real_parm(lp, LPX_K_OUTDLY, c.out_dly);
        Capture cap;
        EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
        EXPECT_EQ(cap.lines, c.lines);
        EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
        EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ITCNT), 0);
        // Exact comparison is sound here: both variables are 0, so the constant is returned
        // without rounding.
        EXPECT_EQ(lpx_get_obj_val(lp), 1.5);
        lpx_delete_prob(lp);
    }
}

TEST(LpxSimplex, PrimalSolveStoresSolutionBasisAndCount) {
    // The expected duals follow from the final basis: row 2 is basic, so its dual is 0, and x2 is
    // basic, so its cost 2 must equal the dual of row 1. The reduced cost of x1 is then 3 - 2 = 1.
    // The iteration count accumulates over calls, so the second solve, which needs no step, opens
    // its progress line with the old count. A leading '*' marks primal phase II and '!' a start
    // that is already optimal.
    EXPECT_NO_LEAK({
        LPX *lp = primal_lp();
        Capture cap;
        EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
        EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
        EXPECT_NEAR(lpx_get_obj_val(lp), 11.0, 1e-12);
        EXPECT_NEAR(lpx_get_col_prim(lp, 1), 3.0, 1e-12);
        EXPECT_NEAR(lpx_get_col_prim(lp, 2), 1.0, 1e-12);
        EXPECT_NEAR(lpx_get_row_prim(lp, 1), 4.0, 1e-12);
        // Dual values: 2 on row 1, 1 on x1 at its upper bound.
        EXPECT_NEAR(lpx_get_row_dual(lp, 1), 2.0, 1e-12);
        EXPECT_NEAR(lpx_get_col_dual(lp, 1), 1.0, 1e-12);
        EXPECT_EQ(lpx_get_col_stat(lp, 1), LPX_NU);
        EXPECT_EQ(lpx_get_row_stat(lp, 2), LPX_BS);
        EXPECT_TRUE(lpx_is_b_avail(lp));
        int iters = lpx_get_int_parm(lp, LPX_K_ITCNT);
        EXPECT_GT(iters, 0);
        EXPECT_EQ(cap.lines.back(), kOptimal);
        EXPECT_EQ(cap.lines.front(),
                  "*     0:   objval =   0.000000000e+00   infeas =   0.000000000e+00 (0)");
        // A second solve starts from the stored basis and factorization.
        cap.lines.clear();
        EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
        EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ITCNT), iters);
        EXPECT_EQ(cap.lines,
                  (Lines{"!     " + std::to_string(iters) +
                             ":   objval =   1.100000000e+01   infeas =   0.000000000e+00",
                         kOptimal}));
        lpx_delete_prob(lp);
    });
}

TEST(LpxSimplex, NoFeasiblePoint) {
    // x1 + x2 >= 5 with both in [0, 1].
    LPX *lp = make_lp(LPX_MIN, {{LPX_LO, 5, 0}}, {{LPX_DB, 0, 1}, {LPX_DB, 0, 1}},
                      {{1, 1, 1.0}, {1, 2, 1.0}}, {0, 1, 1});
    Capture cap;
    EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
    EXPECT_EQ(lpx_get_prim_stat(lp), LPX_P_NOFEAS);
    EXPECT_EQ(lpx_get_status(lp), LPX_NOFEAS);
    // Guards the indexing below, which reads the first, the last but one and the last line. An
    // ASSERT is needed because an EXPECT would go on and index out of range.
    ASSERT_GE(cap.lines.size(), 3u);
    EXPECT_EQ(cap.lines[0],
              "      0:   objval =   0.000000000e+00   infeas =   1.000000000e+00 (0)");
    // Both columns flip to their upper bounds: the infeasibility drops to 3/5.
    EXPECT_EQ(cap.lines[cap.lines.size() - 2],
              "      2:   objval =   2.000000000e+00   infeas =   6.000000000e-01 (0)");
    EXPECT_EQ(cap.lines.back(), "PROBLEM HAS NO FEASIBLE SOLUTION");
    // Message level 2 keeps the progress lines but drops the final message.
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 2);
    // Going back to the standard basis makes the second solve repeat the search rather than start
    // from the final basis of the first.
    lpx_std_basis(lp);
    cap.lines.clear();
    EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
    EXPECT_NE(cap.lines.back(), "PROBLEM HAS NO FEASIBLE SOLUTION");
    lpx_delete_prob(lp);
}

TEST(LpxSimplex, UnboundedObjectiveStoresTheRay) {
    // max x1 with x1 - x2 <= 1: x1 and x2 grow together without bound.
    LPX *lp = make_lp(LPX_MAX, {{LPX_UP, 0, 1}}, {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                      {{1, 1, 1.0}, {1, 2, -1.0}}, {0, 1, 0});
    // Variables are numbered rows first, then columns, so with one row column j is variable 1 + j.
    Capture cap;
    EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
    // The point reached is feasible, and it is the dual that has no feasible solution; the two
    // statuses together give LPX_UNBND.
    EXPECT_EQ(lpx_get_prim_stat(lp), LPX_P_FEAS);
    EXPECT_EQ(lpx_get_dual_stat(lp), LPX_D_NOFEAS);
    EXPECT_EQ(lpx_get_status(lp), LPX_UNBND);
    // After x1 enters and row 1 leaves, x2 (variable 3) enters unblocked.
    EXPECT_EQ(lpx_get_ray_info(lp), 3);
    EXPECT_EQ(cap.lines.back(), "PROBLEM HAS UNBOUNDED SOLUTION");
    // Bounding x2 makes it optimal, and the ray is cleared.
    lpx_set_col_bnds(lp, 2, LPX_DB, 0, 10);
    EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
    EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
    EXPECT_EQ(lpx_get_ray_info(lp), 0);
    // With x2 at most 10, the row allows x1 = 1 + 10 = 11.
    EXPECT_NEAR(lpx_get_obj_val(lp), 11.0, 1e-12);
    lpx_delete_prob(lp);
}

TEST(LpxSimplex, DualSimplexRunsOnlyWhenAskedAndDualFeasible) {
    for (int dual : {1, 0}) {
        LPX *lp = dual_lp();
        lpx_set_int_parm(lp, LPX_K_DUAL, dual);
        Capture cap;
        EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
        EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
        EXPECT_NEAR(lpx_get_obj_val(lp), 2.0, 1e-12);
        ASSERT_FALSE(cap.lines.empty());
        // The first character of a progress line tells the method: '|' for the dual simplex, a
        // blank for primal phase I.
        EXPECT_EQ(cap.lines[0][0], dual ? '|' : ' ') << cap.lines[0];
        if (dual) {
            // The starting infeasibility of 2 is the sum of the two rows, each short of its bound
            // by 1. Two iterations repair them one by one, raising the objective from 0 to 2.
            EXPECT_EQ(
                cap.lines,
                (Lines{"|     0:   objval =   0.000000000e+00   infeas =   2.000000000e+00 (0)",
                       "|     2:   objval =   2.000000000e+00   infeas =   0.000000000e+00 (0)",
                       kOptimal}));
        }
        lpx_delete_prob(lp);
    }
}

TEST(LpxSimplex, ObjectiveLimitsStopTheDualSimplex) {
    // The dual simplex moves the objective by 1 per iteration, 0, 1, 2 when minimizing and 0, -1,
    // -2 when maximizing. A limit of 0.5 is therefore passed at 1, with the second row still
    // violated, which gives LPX_INFEAS.
    struct Case {
        int dir;
        int parm;
        double limit;
        int ret, iters, status;
        const char *last;
    } cases[] = {
        // Reached after the first iteration (objective 1), not optimal yet.
        {LPX_MIN, LPX_K_OBJUL, 0.5, LPX_E_OBJUL, 1, LPX_INFEAS,
         "OBJECTIVE UPPER LIMIT REACHED; SEARCH TERMINATED"},
        // Reached on entry.
        {LPX_MIN, LPX_K_OBJUL, 0.0, LPX_E_OBJUL, 0, LPX_INFEAS,
         "OBJECTIVE UPPER LIMIT REACHED; SEARCH TERMINATED"},
        // Reached at the optimum: the recomputed statuses make it optimal.
        {LPX_MIN, LPX_K_OBJUL, 2.0, LPX_E_OK, 2, LPX_OPT, kOptimal},
        {LPX_MIN, LPX_K_OBJUL, 2.5, LPX_E_OK, 2, LPX_OPT, kOptimal},
        {LPX_MAX, LPX_K_OBJLL, -0.5, LPX_E_OBJLL, 1, LPX_INFEAS,
         "OBJECTIVE LOWER LIMIT REACHED; SEARCH TERMINATED"},
        // The lower limit means nothing to a minimization.
        {LPX_MIN, LPX_K_OBJLL, 10.0, LPX_E_OK, 2, LPX_OPT, kOptimal},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.limit);
        LPX *lp = dual_lp(c.dir);
        // The limits are tested along the dual simplex, whose objective moves towards the optimum
        // from the infeasible side, so passing a limit means the optimum lies beyond it as well.
        lpx_set_int_parm(lp, LPX_K_DUAL, 1);
        lpx_set_real_parm(lp, c.parm, c.limit);
        Capture cap;
        EXPECT_EQ(lpx_simplex(lp), c.ret);
        EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ITCNT), c.iters);
        EXPECT_EQ(lpx_get_status(lp), c.status);
        EXPECT_EQ(cap.lines.back(), c.last);
        lpx_delete_prob(lp);
    }
}

TEST(LpxSimplex, IterationAndTimeLimits) {
    struct Case {
        // A plain function pointer without arguments. dual_lp has to be wrapped in a lambda
        // because its default argument is not part of its type; primal_lp fits as it is.
        LPX *(*make)();
        int dual;
        int it_lim;
        double tm_lim;
        int ret, iters;
        const char *last;
    } cases[] = {
        {[] { return dual_lp(); }, 0, 0, -1.0, LPX_E_ITLIM, 0,
         "ITERATION LIMIT EXCEEDED; SEARCH TERMINATED"},
        {[] { return dual_lp(); }, 1, 0, -1.0, LPX_E_ITLIM, 0,
         "ITERATIONS LIMIT EXCEEDED; SEARCH TERMINATED"},
        {primal_lp, 0, 0, -1.0, LPX_E_ITLIM, 0, "ITERATIONS LIMIT EXCEEDED; SEARCH TERMINATED"},
        {primal_lp, 0, 1, -1.0, LPX_E_ITLIM, 1, "ITERATIONS LIMIT EXCEEDED; SEARCH TERMINATED"},
        {[] { return dual_lp(); }, 0, 1, -1.0, LPX_E_ITLIM, 1,
         "ITERATION LIMIT EXCEEDED; SEARCH TERMINATED"},
        {primal_lp, 0, -1, 0.0, LPX_E_TMLIM, 0, "TIME LIMIT EXCEEDED; SEARCH TERMINATED"},
        {[] { return dual_lp(); }, 1, -1, 0.0, LPX_E_TMLIM, 0,
         "TIME LIMIT EXCEEDED; SEARCH TERMINATED"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.last);
        LPX *lp = c.make();
        lpx_set_int_parm(lp, LPX_K_DUAL, c.dual);
        lpx_set_int_parm(lp, LPX_K_ITLIM, c.it_lim);
        lpx_set_real_parm(lp, LPX_K_TMLIM, c.tm_lim);
        Capture cap;
        EXPECT_EQ(lpx_simplex(lp), c.ret);
        EXPECT_EQ(cap.lines.back(), c.last);
        EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ITCNT), c.iters);
        // The stored limit is counted down by the iterations done: 1 becomes 0 after one step, 0
        // stays 0, and -1 stays unlimited.
        EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ITLIM), c.it_lim < 0 ? -1 : 0);
        // Exact comparison works because the cases use just 0.0 and -1.0, and both come back
        // unchanged.
        EXPECT_EQ(lpx_get_real_parm(lp, LPX_K_TMLIM), c.tm_lim);
        // The remaining budget carries over: with the limits lifted the solve
        // goes on from where it stopped.
        lpx_set_int_parm(lp, LPX_K_ITLIM, -1);
        lpx_set_real_parm(lp, LPX_K_TMLIM, -1.0);
        EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
        EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
        lpx_delete_prob(lp);
    }
}

TEST(LpxSimplex, TimeLimitIsChargedWithTheTimeUsed) {
    LPX *lp = primal_lp();
    lpx_set_real_parm(lp, LPX_K_TMLIM, 1000.0);
    Capture cap;
    EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
    double left = lpx_get_real_parm(lp, LPX_K_TMLIM);
    // Equality is allowed, as a solve this short may not register on the clock at all.
    EXPECT_LE(left, 1000.0);
    EXPECT_GE(left, 998.0); // the clock counts whole seconds
    lpx_delete_prob(lp);
}

TEST(LpxSimplex, RefusesToStartAndStoresNothing) {
    // Each case spoils a problem that has just been solved, with x2 and row 2 basic. Making x1
    // basic gives three basic variables for two rows; making row 2 non-basic leaves one. Variable
    // 4 in the first message is column 2 after the two rows, and its equal bounds do not suit
    // LPX_DB.
    struct Case {
        const char *what;
        void (*spoil)(LPX *);
        Lines lines;
    } cases[] = {
        {"invalid bounds",
         [](LPX *lp) { lpx_set_col_bnds(lp, 2, LPX_DB, 1.0, 1.0); },
         {"spx_simplex: double-bounded variable 4 has invalid bounds"}},
        {"too many basic",
         [](LPX *lp) { lpx_set_col_stat(lp, 1, LPX_BS); },
         {"spx_simplex: initial basis is invalid"}},
        {"too few basic",
         [](LPX *lp) { lpx_set_row_stat(lp, 2, LPX_NU); },
         {"spx_simplex: initial basis is invalid"}},
        {"singular",
         [](LPX *lp) {
             // Index 0 is a filler, since the library counts from 1. Both columns become (1, 1),
             // so a basis made of them is singular.
             int ind[] = {0, 1, 2};
             double val[] = {0, 1.0, 1.0};
             lpx_set_mat_col(lp, 1, 2, ind, val);
             lpx_set_mat_col(lp, 2, 2, ind, val);
             // Both rows leave the basis and both columns enter, which keeps the number of basic
             // variables at two. The count check thus passes and the refusal comes from the
             // factorization.
             lpx_set_row_stat(lp, 1, LPX_NU);
             lpx_set_row_stat(lp, 2, LPX_NU);
             lpx_set_col_stat(lp, 1, LPX_BS);
             lpx_set_col_stat(lp, 2, LPX_BS);
         },
         {"spx_invert: trying to factorize the basis using threshold tolerance 0.3",
          "spx_invert: trying to factorize the basis using threshold tolerance 0.7",
          "spx_invert: the basis matrix is singular", "spx_simplex: initial basis is singular"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The first solve provides an answer and an iteration count to compare with. The refused
        // call must leave both as they were and release whatever it had allocated.
        EXPECT_NO_LEAK({
            LPX *lp = primal_lp();
            Capture cap;
            ASSERT_EQ(lpx_simplex(lp), LPX_E_OK);
            double x1 = lpx_get_col_prim(lp, 1);
            int iters = lpx_get_int_parm(lp, LPX_K_ITCNT);
            c.spoil(lp);
            cap.lines.clear();
            EXPECT_EQ(lpx_simplex(lp), LPX_E_FAULT);
            EXPECT_EQ(cap.lines, c.lines);
            EXPECT_EQ(lpx_get_col_prim(lp, 1), x1);
            EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ITCNT), iters);
            lpx_delete_prob(lp);
        });
    }
    // One column and no rows: refused before any basis is looked at.
    LPX *lp = make_lp(LPX_MIN, {}, {{LPX_LO, 0, 0}}, {}, {0, 1});
    Capture cap;
    EXPECT_EQ(lpx_simplex(lp), LPX_E_FAULT);
    EXPECT_EQ(cap.lines, Lines{"spx_simplex: problem has no rows/columns"});
    // Level 0 silences even the refusal message; the return code is then the one sign of failure.
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    cap.lines.clear();
    EXPECT_EQ(lpx_simplex(lp), LPX_E_FAULT);
    EXPECT_TRUE(cap.lines.empty());
    lpx_delete_prob(lp);
}

TEST(LpxSimplex, FactorizationOfAnotherOrderIsNeverLostNorKeptDangling) {
    // Taken before the problem exists and compared after it is deleted, so a factorization lost on
    // either path shows up as memory still allocated.
    ovx_test::MemSnapshot snap;
    {
        LPX *lp = primal_lp();
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
        ASSERT_EQ(lpx_simplex(lp), LPX_E_OK);
        // Kept to check identity later. The problem object owns it, so the pointer is usable just
        // as long as the object still holds that factorization.
        INV *old_inv = lpx_access_inv(lp);
        ASSERT_NE(old_inv, nullptr);
        ASSERT_EQ(old_inv->m, 2);
        // A third row whose own variable is non-basic, with two basic
        // columns that are equal in the first two rows: the new basis of
        // order 3 is singular.
        lpx_add_rows(lp, 1);
        lpx_set_row_bnds(lp, 3, LPX_UP, 0, 100);
        int ind[] = {0, 1, 2};
        double val[] = {0, 1.0, 1.0};
        lpx_set_mat_col(lp, 1, 2, ind, val);
        lpx_set_mat_col(lp, 2, 2, ind, val);
        // Row 1 and both columns are basic, three for three rows, so the count is right. The
        // columns are both (1, 1, 0), and the failure comes only when the basis is factorized.
        lpx_set_row_stat(lp, 1, LPX_BS);
        lpx_set_row_stat(lp, 2, LPX_NU);
        lpx_set_row_stat(lp, 3, LPX_NU);
        lpx_set_col_stat(lp, 1, LPX_BS);
        lpx_set_col_stat(lp, 2, LPX_BS);
        EXPECT_EQ(lpx_simplex(lp), LPX_E_FAULT);
        // The object keeps its own factorization, untouched.
        EXPECT_EQ(lpx_access_inv(lp), old_inv);
        EXPECT_EQ(old_inv->m, 2);
        // The kept factorization has order 2 and does not belong to the present basis of order 3,
        // so it must not be reported as available.
        EXPECT_FALSE(lpx_is_b_avail(lp));
        // A usable basis: the new factorization replaces the old one.
        lpx_std_basis(lp);
        EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
        EXPECT_TRUE(lpx_is_b_avail(lp));
        // The pointer is fetched afresh, because old_inv was replaced by the successful solve and
        // may no longer be read.
        EXPECT_EQ(lpx_access_inv(lp)->m, 3);
        lpx_delete_prob(lp);
    }
    EXPECT_TRUE(snap.unchanged()) << "memory left allocated";
}

TEST(LpxSimplex, ScaleFactorsDoNotShowInTheResults) {
    auto solve = [](bool scaled, int price) {
        // With x2 = 1, row 3 gives x3 = (1 - 7) / 4 = -1.5, and with x1 = 0 the objective is 3 + 2
        // - 0.15 = 4.85. Rows 1 and 2 are strictly inside their bounds (29.25 and -7.5) and the
        // reduced costs of x1 and x2 are not zero. Primal and dual values are thus unique, and
        // runs that take different paths can be compared value by value.
        LPX *lp = make_lp(LPX_MIN, {{LPX_LO, 4, 0}, {LPX_DB, -10, 300}, {LPX_FX, 7, 7}},
                          {{LPX_DB, 0, 50}, {LPX_LO, 1, 0}, {LPX_FR, 0, 0}},
                          {{1, 1, 2.0},
                           {1, 2, 30.0},
                           {2, 1, 0.01},
                           {2, 3, 5.0},
                           {3, 2, 1.0},
                           {3, 3, -4.0},
                           {1, 3, 0.5}},
                          {3.0, 1.0, 2.0, 0.1});
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
        lpx_set_int_parm(lp, LPX_K_PRICE, price);
        if (scaled) {
            // Uneven factors on purpose of size 0.1 to 40, index 0 unused; a factor left in any
            // stored value would far exceed the tolerance below.
            double r[] = {0, 0.25, 40.0, 3.0}, s[] = {0, 8.0, 0.5, 0.1};
            for (int i = 1; i <= 3; i++) lpx_set_rii(lp, i, r[i]);
            for (int j = 1; j <= 3; j++) lpx_set_sjj(lp, j, s[j]);
        }
        EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
        EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
        // Thirteen values: primal and dual alternating for three rows, then for three columns,
        // then the objective. The index printed on failure finds the value, for example 6 for the
        // primal value of x1 and 12 for the objective.
        std::vector<double> v;
        for (int i = 1; i <= 3; i++) {
            v.push_back(lpx_get_row_prim(lp, i));
            v.push_back(lpx_get_row_dual(lp, i));
        }
        for (int j = 1; j <= 3; j++) {
            v.push_back(lpx_get_col_prim(lp, j));
            v.push_back(lpx_get_col_dual(lp, j));
        }
        v.push_back(lpx_get_obj_val(lp));
        lpx_delete_prob(lp);
        return v;
    };
    for (int price : {0, 1}) {
        std::vector<double> plain = solve(false, price), scaled = solve(true, price);
        ASSERT_EQ(plain.size(), scaled.size());
        // The tolerance is relative for large values and absolute near zero: a value of 100 may
        // differ by about 1e-7, a value of 0 by 1e-9.
        for (size_t k = 0; k < plain.size(); k++)
            EXPECT_NEAR(plain[k], scaled[k], 1e-9 * (1 + std::fabs(plain[k]))) << k;
    }
}

} // namespace
