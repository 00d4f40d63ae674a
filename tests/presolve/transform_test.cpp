// Presolve transformations, each on a small problem where it applies,
// with the history it writes and the solution recovered through it; the
// infeasibility and unboundedness tests with their tolerances.

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "presolve/presolve_util.h"

namespace {

using presolve_test::expect_same_as_direct;
using presolve_test::presolve;
using presolve_test::Presolved;
using presolve_test::Problem;
using Types = std::vector<int>;

// The core problem of the tests with rows, columns, elements and costs
// added: row numbers from 3 and column numbers from 3 on.
Problem extended(std::vector<lp_test::Bound> rows, std::vector<lp_test::Bound> cols,
                 std::vector<lp_test::Elem> elems, std::vector<double> costs) {
    Problem pb;
    pb.rows.insert(pb.rows.end(), rows.begin(), rows.end());
    pb.cols.insert(pb.cols.end(), cols.begin(), cols.end());
    pb.elems.insert(pb.elems.end(), elems.begin(), elems.end());
    pb.cost.insert(pb.cost.end(), costs.begin(), costs.end());
    return pb;
}

Problem with_cost(Problem pb, int j, double c) {
    pb.cost[j] = c;
    return pb;
}

struct Case {
    const char *what;
    Problem pb;
    Types types;   // the history, oldest first
    int rows_left; // rows and columns of the reduced problem
    int cols_left = 2;
};

// Each case adds to the core a part that one transformation removes (and
// what that removal alone entails); the recovered solution must be the one
// a direct solve finds.
std::vector<Case> cases() {
    return {
        {"empty row", extended({{LPX_DB, -5e-6, 5e-6}}, {}, {}, {}), {LPP_EMPTY_ROW}, 2},
        {"empty columns",
         extended({}, {{LPX_LO, 0, 0}, {LPX_UP, 0, 4}, {LPX_DB, -5, 2}}, {}, {1.0, -1.0, 0.0}),
         {LPP_EMPTY_COL, LPP_EMPTY_COL, LPP_EMPTY_COL},
         2},
        {"free row",
         extended({{LPX_FR, 0, 0}}, {}, {{3, 1, 1.0}, {3, 2, 1.0}}, {}),
         {LPP_FREE_ROW},
         2},
        {"fixed column",
         extended({}, {{LPX_FX, 1, 1}}, {{1, 3, 1.0}, {2, 3, 0.5}}, {2.0}),
         {LPP_FIXED_COL},
         2},
        {"row singleton, equality",
         extended({{LPX_FX, 3, 3}}, {{LPX_DB, 0, 10}}, {{3, 3, 2.0}, {1, 3, 1.0}}, {1.0}),
         {LPP_ROW_SNGTON1, LPP_FIXED_COL},
         2},
        {"row singleton, inequality",
         extended({{LPX_UP, 0, 1}}, {}, {{3, 1, 2.0}}, {}),
         {LPP_ROW_SNGTON2},
         2},
        {"column singleton in an equality row",
         extended({{LPX_FX, 3, 3}}, {{LPX_DB, 0, 10}}, {{3, 1, 1.0}, {3, 2, 1.0}, {3, 3, 1.0}},
                  {0.5}),
         {LPP_COL_SNGTON1},
         3},
        // x1 + x2 + 2 x3 = 4 with x3 in [0, 0.5], cost -1: what is left of the
        // row, x1 + x2 in [3, 4], is active at 3 and x3 at its upper bound.
        {"column singleton in an active equality row",
         with_cost(extended({{LPX_FX, 4, 4}}, {{LPX_DB, 0, 0.5}},
                            {{3, 1, 1.0}, {3, 2, 1.0}, {3, 3, 2.0}}, {-1.0}),
                   2, 1.5),
         {LPP_COL_SNGTON1},
         3},
        // -2 x3 <= -1 and x3 <= 0.5 fix x3; the sign of its reduced cost tells
        // which of the two rows is active.
        {"two row singletons that fix a column, upper active",
         extended({{LPX_UP, 0, -1}, {LPX_UP, 0, 0.5}}, {{LPX_LO, 0, 0}},
                  {{3, 3, -2.0}, {4, 3, 1.0}, {1, 3, 1.0}, {2, 3, 1.0}}, {0.0}),
         {LPP_ROW_SNGTON2, LPP_ROW_SNGTON2, LPP_FIXED_COL},
         2},
        {"two row singletons that fix a column, lower active",
         extended({{LPX_UP, 0, -1}, {LPX_UP, 0, 0.5}}, {{LPX_LO, 0, 0}},
                  {{3, 3, -2.0}, {4, 3, 1.0}, {1, 3, 1.0}, {2, 3, 1.0}}, {1.0}),
         {LPP_ROW_SNGTON2, LPP_ROW_SNGTON2, LPP_FIXED_COL},
         2},
        {"implied free column singleton",
         extended({{LPX_LO, 0, 0}}, {{LPX_LO, 0, 0}}, {{3, 3, 1.0}, {3, 1, -1.0}}, {0.5}),
         {LPP_COL_SNGTON2, LPP_COL_SNGTON1, LPP_FREE_ROW},
         2},
        // x3 + x1 >= 1 with x3 >= 0: the bound of x3 matters; x3 stays.
        {"column singleton whose lower bound matters",
         extended({{LPX_LO, 1, 0}}, {{LPX_LO, 0, 0}}, {{3, 3, 1.0}, {3, 1, 1.0}}, {1.0}),
         {},
         3,
         3},
        // x3 + x1 >= 1 with x3 <= 0.2 and cost -1: x3 at its bound.
        {"column singleton whose upper bound matters",
         extended({{LPX_LO, 1, 0}}, {{LPX_UP, 0, 0.2}}, {{3, 3, 1.0}, {3, 1, 1.0}}, {-1.0}),
         {},
         3,
         3},
        {"redundant lower bound",
         extended({{LPX_LO, -1, 0}}, {}, {{3, 1, 1.0}, {3, 2, 1.0}}, {}),
         {LPP_FREE_ROW},
         2},
        // x3 + x4 <= 0 with x >= 0, costs of the right sign: basic, dual 0.
        {"forcing row at its upper bound",
         extended({{LPX_UP, 0, 0}}, {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                  {{3, 3, 1.0}, {3, 4, 1.0}, {1, 3, 1.0}}, {1.0, 1.0}),
         {LPP_FORCING_ROW, LPP_FIXED_COL, LPP_FIXED_COL},
         2},
        // x3 would grow: it enters the basis and the row becomes active.
        {"forcing row with a wrong-signed reduced cost",
         extended({{LPX_UP, 0, 0}}, {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                  {{3, 3, 1.0}, {3, 4, 1.0}, {1, 3, 1.0}}, {-1.0, 1.0}),
         {LPP_FORCING_ROW, LPP_FIXED_COL, LPP_FIXED_COL},
         2},
        // Both wrong-signed: x4 with the larger ratio enters the basis.
        {"forcing row with two wrong-signed reduced costs",
         extended({{LPX_UP, 0, 0}}, {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                  {{3, 3, 1.0}, {3, 4, 1.0}, {1, 3, 1.0}}, {-1.0, -2.0}),
         {LPP_FORCING_ROW, LPP_FIXED_COL, LPP_FIXED_COL},
         2},
        // x3 - x4 >= 2 with x in [0, 2]: x3 at its upper, x4 at its lower bound.
        {"forcing row at its lower bound with a negative coefficient",
         extended({{LPX_LO, 2, 0}}, {{LPX_DB, 0, 2}, {LPX_DB, 0, 2}},
                  {{3, 3, 1.0}, {3, 4, -1.0}, {1, 3, 0.25}}, {1.0, 1.0}),
         {LPP_FORCING_ROW, LPP_FIXED_COL, LPP_FIXED_COL},
         2},
        // x3 + x4 >= 4 with x in [0, 2]: both at their upper bounds.
        {"forcing row at its lower bound",
         extended({{LPX_LO, 4, 0}}, {{LPX_DB, 0, 2}, {LPX_DB, 0, 2}},
                  {{3, 3, 1.0}, {3, 4, 1.0}, {2, 4, 0.25}}, {-1.0, 2.0}),
         {LPP_FORCING_ROW, LPP_FIXED_COL, LPP_FIXED_COL},
         2},
        // A fixed column of the row leaves first and shifts its bound.
        {"forcing equality row with a fixed column",
         extended({{LPX_FX, 1, 1}}, {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}, {LPX_FX, 1, 1}},
                  {{3, 3, 1.0}, {3, 4, 1.0}, {3, 5, 1.0}, {1, 3, 1.0}, {2, 4, -1.0}},
                  {-1.0, 1.0, 3.0}),
         {LPP_FIXED_COL, LPP_FORCING_ROW, LPP_FIXED_COL, LPP_FIXED_COL},
         2},
    };
}

Problem case_named(const std::string &what) {
    for (const Case &c : cases())
        if (what == c.what) return c.pb;
    ADD_FAILURE() << "no case " << what;
    return Problem();
}

TEST(LppTransform, EachTransformationRecoversTheDirectSolution) {
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.what);
        LPX *lp = c.pb.make();
        Presolved out = presolve(lp);
        lpx_delete_prob(lp);
        EXPECT_EQ(out.ret, 0);
        EXPECT_EQ(out.types, c.types);
        EXPECT_EQ(out.rows_left, c.rows_left);
        EXPECT_EQ(out.cols_left, c.cols_left);
        expect_same_as_direct(c.pb);
        // The same problems as maximization: objective and duals change sign.
        Problem max = c.pb;
        max.dir = LPX_MAX;
        for (double &cost : max.cost) cost = -cost;
        expect_same_as_direct(max);
    }
}

TEST(LppTransform, ForcingRowRecoveredBasicWhenEverySignIsRight) {
    LPX *lp = case_named("forcing row at its upper bound").make();
    lpx_set_int_parm(lp, LPX_K_PRESOL, 1);
    ASSERT_EQ(lpx_simplex(lp), LPX_E_OK);
    EXPECT_EQ(lpx_get_row_stat(lp, 3), LPX_BS);
    EXPECT_EQ(lpx_get_row_dual(lp, 3), 0.0);
    EXPECT_EQ(lpx_get_col_stat(lp, 3), LPX_NL);
    EXPECT_EQ(lpx_get_col_stat(lp, 4), LPX_NL);
    // d3 = 1 - 1/3 in the core's multiplier of row 1.
    EXPECT_NEAR(lpx_get_col_dual(lp, 3), 2.0 / 3.0, 1e-12);
    lpx_delete_prob(lp);
    // The wrong-signed column x3 (d = -1 - 1/3) is the one made basic.
    lp = case_named("forcing row with a wrong-signed reduced cost").make();
    lpx_set_int_parm(lp, LPX_K_PRESOL, 1);
    ASSERT_EQ(lpx_simplex(lp), LPX_E_OK);
    EXPECT_EQ(lpx_get_row_stat(lp, 3), LPX_NU);
    EXPECT_NEAR(lpx_get_row_dual(lp, 3), -4.0 / 3.0, 1e-12);
    EXPECT_EQ(lpx_get_col_stat(lp, 3), LPX_BS);
    EXPECT_EQ(lpx_get_col_stat(lp, 4), LPX_NL);
    EXPECT_NEAR(lpx_get_col_dual(lp, 4), 1.0 + 4.0 / 3.0, 1e-12);
    lpx_delete_prob(lp);
}

TEST(LppTransform, RowIsForcingWithinItsTolerance) {
    // x3 + x4 <= ub with x >= 0: forcing while ub <= 1e-7.
    for (double ub : {5e-8, 2e-7}) {
        SCOPED_TRACE(ub);
        LPX *lp = extended({{LPX_UP, 0, ub}}, {{LPX_LO, 0, 0}, {LPX_LO, 0, 0}},
                           {{3, 3, 1.0}, {3, 4, 1.0}, {1, 3, 1.0}}, {1.0, 1.0})
                      .make();
        Presolved out = presolve(lp);
        EXPECT_EQ(out.types,
                  ub < 1e-7 ? (Types{LPP_FORCING_ROW, LPP_FIXED_COL, LPP_FIXED_COL}) : Types{});
        lpx_delete_prob(lp);
    }
}

TEST(LppTransform, InfeasibilityAndUnboundednessWithTheirTolerances) {
    struct Test {
        const char *what;
        Problem pb;
        int ret;
    } tests[] = {
        {"empty row within 1e-5 of zero", extended({{LPX_DB, -5e-6, 5e-6}}, {}, {}, {}), 0},
        {"empty row with lb = 5e-6", extended({{LPX_LO, 5e-6, 0}}, {}, {}, {}), 0},
        {"empty row with lb = 2e-5", extended({{LPX_LO, 2e-5, 0}}, {}, {}, {}), 1},
        {"empty row with ub = -2e-5", extended({{LPX_UP, 0, -2e-5}}, {}, {}, {}), 1},
        // 2 x3 = 3: x3 = 1.5 against its upper bound.
        {"row singleton, equality, beyond the bound",
         extended({{LPX_FX, 3, 3}}, {{LPX_DB, 0, 1.4}}, {{3, 3, 2.0}, {1, 3, 1.0}}, {1.0}), 1},
        {"row singleton, equality, just beyond the tolerance",
         extended({{LPX_FX, 3, 3}}, {{LPX_DB, 0, 1.4999}}, {{3, 3, 2.0}, {1, 3, 1.0}}, {1.0}), 1},
        {"row singleton, equality, within the tolerance",
         extended({{LPX_FX, 3, 3}}, {{LPX_DB, 0, 1.49999}}, {{3, 3, 2.0}, {1, 3, 1.0}}, {1.0}), 0},
        {"row singleton, equality, below the lower bound",
         extended({{LPX_FX, -3, -3}}, {{LPX_LO, -1, 0}}, {{3, 3, 2.0}, {1, 3, 1.0}}, {1.0}), 1},
        // 2 x3 >= 3 with x3 in [0, 1].
        {"row singleton, inequality, beyond the bound",
         extended({{LPX_LO, 3, 0}}, {{LPX_DB, 0, 1}}, {{3, 3, 2.0}, {1, 3, 1.0}}, {1.0}), 1},
        // -x3 >= 3 (x3 <= -3) with x3 >= 0.
        {"row singleton, inequality, negative coefficient",
         extended({{LPX_LO, 3, 0}}, {{LPX_LO, 0, 0}}, {{3, 3, -1.0}, {1, 3, 1.0}}, {1.0}), 1},
        // x3 + x4 >= 5 with both in [0, 1].
        {"activity above the largest",
         extended({{LPX_LO, 5, 0}}, {{LPX_DB, 0, 1}, {LPX_DB, 0, 1}}, {{3, 3, 1.0}, {3, 4, 1.0}},
                  {1.0, 1.0}),
         1},
        {"activity below the least",
         extended({{LPX_UP, 0, -1}}, {{LPX_DB, 0, 1}, {LPX_DB, 0, 1}}, {{3, 3, 1.0}, {3, 4, 1.0}},
                  {1.0, 1.0}),
         1},
        {"empty column, c = 1 and no lower bound", extended({}, {{LPX_UP, 0, 3}}, {}, {1.0}), 2},
        {"empty column, c = -1 and no upper bound", extended({}, {{LPX_LO, 0, 0}}, {}, {-1.0}), 2},
        {"empty column, c = 1e-6 and no bounds", extended({}, {{LPX_FR, 0, 0}}, {}, {1e-6}), 0},
        // x3 - x1 <= 0 with x3 free and cost 1: x3 falls without bound.
        {"implied free column singleton, needed row bound infinite",
         extended({{LPX_UP, 0, 0}}, {{LPX_FR, 0, 0}}, {{3, 3, 1.0}, {3, 1, -1.0}}, {1.0}), 2},
    };
    for (const Test &t : tests) {
        SCOPED_TRACE(t.what);
        LPX *lp = t.pb.make();
        EXPECT_EQ(presolve(lp).ret, t.ret);
        lpx_set_int_parm(lp, LPX_K_PRESOL, 1);
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
        int expected[] = {LPX_E_OK, LPX_E_NOPFS, LPX_E_NODFS};
        EXPECT_EQ(lpx_simplex(lp), expected[t.ret]);
        if (t.ret == 0) {
            EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
        }
        lpx_delete_prob(lp);
    }
}

TEST(LppTransform, NearlyFreeEmptyColumnIsRecordedAtZero) {
    LPX *lp = extended({}, {{LPX_FR, 0, 0}}, {}, {1e-6}).make();
    LPP *lpp = lpp_create_wksp();
    lpp_load_orig(lpp, lp);
    ASSERT_EQ(lpp_presolve(lpp), 0);
    ASSERT_NE(lpp->tqe_list, nullptr);
    // The empty column is the first record made.
    LPPTQE *tqe = lpp->tqe_list;
    while (tqe->next != nullptr) tqe = tqe->next;
    ASSERT_EQ(tqe->type, LPP_EMPTY_COL);
    auto *info = static_cast<LPPEMPTYCOL *>(tqe->info);
    EXPECT_EQ(info->q, 3);
    EXPECT_EQ(info->stat, LPX_NF);
    EXPECT_EQ(info->value, 0.0);
    EXPECT_EQ(info->c, 1e-6);
    lpp_delete_wksp(lpp);
    lpx_delete_prob(lp);
}

// Bounds that the presolver itself brings to the edge of its tolerances.
TEST(LppTransform, BoundsAtTheEdgeOfTheTolerances) {
    // 2 x3 >= 2.00001 with x3 in [0, 1]: within the infeasibility tolerance
    // of x3's upper bound, the row's lower bound 1.000005 crosses it; the
    // column is fixed rather than left with crossed bounds.
    Problem crossed =
        extended({{LPX_LO, 2.00001, 0}}, {{LPX_DB, 0, 1}}, {{3, 3, 2.0}, {1, 3, 1.0}}, {1.0});
    // x3 + x4 = 1.0005e-7 with x3, x4 in [0, 1]: the least activity 0 lies
    // between the forcing band and the redundancy band of the equality.
    Problem band = extended({{LPX_FX, 1.0005e-7, 1.0005e-7}}, {{LPX_DB, 0, 1}, {LPX_DB, 0, 1}},
                            {{3, 3, 1.0}, {3, 4, 1.0}, {1, 3, 1.0}, {2, 4, 1.0}}, {1.0, 1.0});
    // x3 + x4 in [1, 1 + 2^-52] with x4 fixed at 1000: in floating point the
    // bounds that are left, [-999, -999 + 2^-52 rounded], coincide, yet the
    // row is a range row and is recovered with a status that fits one.
    Problem collapsed = extended({{LPX_DB, 1.0, std::nextafter(1.0, 2.0)}},
                                 {{LPX_DB, -2000, 2000}, {LPX_FX, 1000, 1000}},
                                 {{3, 3, 1.0}, {3, 4, 1.0}}, {1.0, 0.0});
    for (const Problem *pb : {&crossed, &band, &collapsed}) {
        LPX *lp = pb->make();
        EXPECT_EQ(presolve(lp).ret, 0);
        lpx_set_int_parm(lp, LPX_K_PRESOL, 1);
        EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
        EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
        lpx_delete_prob(lp);
    }
    LPX *lp = crossed.make();
    lpx_set_int_parm(lp, LPX_K_PRESOL, 1);
    ASSERT_EQ(lpx_simplex(lp), LPX_E_OK);
    EXPECT_EQ(lpx_get_col_prim(lp, 3), 1.0);
    lpx_delete_prob(lp);
    expect_same_as_direct(collapsed);
}

} // namespace
