// Stored solutions: the storage checks, the generic status, the ROUND rule
// and the value queries.

#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "prob/prob_test_util.h"

using prob_test::Prob;

TEST(Solution, StoredValuesAreReadBack) {
    Prob lp(2, 2);
    // The bounds must be set before the solution is stored, since lpx_put_solution checks the
    // statuses against the types. LPX_NL needs a lower bound on row 1 and LPX_NU an upper one on
    // column 2. The other row and column are basic, which fits their default types.
    lpx_set_row_bnds(lp, 1, LPX_LO, 1, 0);
    lpx_set_col_bnds(lp, 2, LPX_DB, 0, 4);
    // All arrays are read from index 1, so the leading 0 is only a filler.
    const int row_stat[] = {0, LPX_NL, LPX_BS};
    const double row_prim[] = {0, 1, 2.5}, row_dual[] = {0, 0.5, 0};
    const int col_stat[] = {0, LPX_BS, LPX_NU};
    const double col_prim[] = {0, 3, 4}, col_dual[] = {0, 0, -2};
    lpx_put_solution(lp, LPX_P_FEAS, LPX_D_INFEAS, row_stat, row_prim, row_dual, col_stat, col_prim,
                     col_dual);
    EXPECT_EQ(lpx_get_prim_stat(lp), LPX_P_FEAS);
    EXPECT_EQ(lpx_get_dual_stat(lp), LPX_D_INFEAS);
    int stat;
    double prim, dual;
    lpx_get_row_info(lp, 1, &stat, &prim, &dual);
    EXPECT_EQ(stat, LPX_NL);
    EXPECT_EQ(prim, 1.0);
    EXPECT_EQ(dual, 0.5);
    // The null pointer shows that a single value can be left out of the query.
    lpx_get_col_info(lp, 2, &stat, nullptr, &dual);
    EXPECT_EQ(stat, LPX_NU);
    EXPECT_EQ(dual, -2.0);
    EXPECT_EQ(lpx_get_row_stat(lp, 2), LPX_BS);
    EXPECT_EQ(lpx_get_row_prim(lp, 2), 2.5);
    EXPECT_EQ(lpx_get_col_prim(lp, 1), 3.0);
    EXPECT_EQ(lpx_get_col_dual(lp, 2), -2.0);
    EXPECT_EQ(lpx_get_col_stat(lp, 1), LPX_BS);

    // Null arrays leave the values; only the two statuses change.
    lp->b_stat = LPX_B_VALID; // as a solver would leave it
    lpx_put_solution(lp, LPX_P_INFEAS, LPX_D_UNDEF, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    // No status array was passed, so the basis is the same as before and the factorization stays
    // valid.
    EXPECT_EQ(lp->b_stat, LPX_B_VALID);
    EXPECT_EQ(lpx_get_prim_stat(lp), LPX_P_INFEAS);
    EXPECT_EQ(lpx_get_row_dual(lp, 1), 0.5);
    EXPECT_EQ(lpx_get_col_stat(lp, 2), LPX_NU);
    // Statuses may describe another basis than the factorization.
    lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, nullptr, nullptr, nullptr, col_stat, nullptr,
                     nullptr);
    // The column statuses passed are equal to those already stored, yet the factorization is
    // marked undefined. Passing a status array is enough; the contents are not compared.
    EXPECT_EQ(lp->b_stat, LPX_B_UNDEF);

    // The two null arrays leave the interior-point row duals and column primals at the zeros they
    // were created with, as the reads below show.
    lpx_put_ipt_soln(lp, LPX_T_OPT, row_prim, nullptr, nullptr, col_dual);
    EXPECT_EQ(lpx_ipt_status(lp), LPX_T_OPT);
    EXPECT_EQ(lpx_ipt_row_prim(lp, 2), 2.5);
    EXPECT_EQ(lpx_ipt_row_dual(lp, 2), 0.0);
    EXPECT_EQ(lpx_ipt_col_prim(lp, 1), 0.0);
    EXPECT_EQ(lpx_ipt_col_dual(lp, 2), -2.0);
    EXPECT_EQ(lpx_get_row_prim(lp, 2), 2.5) << "the basic solution is separate";

    // Rows and columns share one numbering here, so 4 is the largest number for two rows and two
    // columns. 0 is also accepted and is the value of a new object.
    lpx_put_ray_info(lp, 4);
    EXPECT_EQ(lpx_get_ray_info(lp), 4);
    lpx_put_ray_info(lp, 0);
    EXPECT_EQ(lpx_get_ray_info(lp), 0);
}

// The primal status decides first. Undefined gives LPX_UNDEF whatever the dual status is, and
// LPX_P_INFEAS and LPX_P_NOFEAS pass straight through. Only for a feasible primal does the dual
// matter: feasible means optimal, LPX_D_NOFEAS means unbounded, and anything else leaves it just
// feasible.
TEST(Solution, GenericStatus) {
    struct Case {
        int p_stat, d_stat, status;
    };
    const Case cases[] = {
        {LPX_P_UNDEF, LPX_D_UNDEF, LPX_UNDEF},    {LPX_P_UNDEF, LPX_D_FEAS, LPX_UNDEF},
        {LPX_P_UNDEF, LPX_D_NOFEAS, LPX_UNDEF},   {LPX_P_FEAS, LPX_D_FEAS, LPX_OPT},
        {LPX_P_FEAS, LPX_D_UNDEF, LPX_FEAS},      {LPX_P_FEAS, LPX_D_INFEAS, LPX_FEAS},
        {LPX_P_FEAS, LPX_D_NOFEAS, LPX_UNBND},    {LPX_P_INFEAS, LPX_D_FEAS, LPX_INFEAS},
        {LPX_P_INFEAS, LPX_D_NOFEAS, LPX_INFEAS}, {LPX_P_NOFEAS, LPX_D_FEAS, LPX_NOFEAS},
        {LPX_P_NOFEAS, LPX_D_UNDEF, LPX_NOFEAS},
    };
    // An empty object is enough, because the result depends on the two stored statuses and not on
    // any values.
    Prob lp;
    for (const Case &c : cases) {
        lpx_put_solution(lp, c.p_stat, c.d_stat, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr);
        EXPECT_EQ(lpx_get_status(lp), c.status) << c.p_stat << " " << c.d_stat;
    }
}

// With LPX_K_ROUND on, a solution value smaller than 1e-9 in magnitude is read as zero. The limit
// itself is not rounded: 5e-10 gives 0 while 1e-09 comes back unchanged, and the same holds for
// negative values.
TEST(Solution, RoundAppliesToSolutionValuesOnly) {
    struct Case {
        double stored, read_with_round;
    };
    const Case cases[] = {
        {5e-10, 0.0}, {-5e-10, 0.0}, {1e-09, 1e-09}, {-1e-09, -1e-09}, {0.25, 0.25}};
    Prob lp(1, 1);
    // The integer solution queries in the loop are fatal for an LP, so the class is set first.
    lpx_set_class(lp, LPX_MIP);
    // The bounds, the coefficient and the scale factor are all far below the rounding limit, so
    // the checks after the loop would see 0 if ROUND reached them.
    lpx_set_col_bnds(lp, 1, LPX_DB, 1e-12, 1e-12);
    lpx_set_obj_coef(lp, 1, 1e-12);
    lpx_set_rii(lp, 1, 1e-12);
    lpx_set_int_parm(lp, LPX_K_ROUND, 1);
    for (const Case &c : cases) {
        // One array serves as both primal and dual values, so every query in this pass must give
        // the same result.
        const double row[] = {0, c.stored}, col[] = {0, c.stored};
        lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, nullptr, row, row, nullptr, col, col);
        lpx_put_ipt_soln(lp, LPX_T_OPT, row, row, col, col);
        lpx_put_mip_soln(lp, LPX_I_UNDEF, row, col);
        const double want = c.read_with_round;
        EXPECT_EQ(lpx_get_row_prim(lp, 1), want) << c.stored;
        EXPECT_EQ(lpx_get_row_dual(lp, 1), want);
        EXPECT_EQ(lpx_get_col_prim(lp, 1), want);
        EXPECT_EQ(lpx_get_col_dual(lp, 1), want);
        double prim, dual;
        // The combined queries must round just as the single-value ones do.
        lpx_get_row_info(lp, 1, nullptr, &prim, &dual);
        EXPECT_EQ(prim, want);
        EXPECT_EQ(dual, want);
        lpx_get_col_info(lp, 1, nullptr, &prim, &dual);
        EXPECT_EQ(prim, want);
        EXPECT_EQ(dual, want);
        EXPECT_EQ(lpx_ipt_row_prim(lp, 1), want);
        EXPECT_EQ(lpx_ipt_row_dual(lp, 1), want);
        EXPECT_EQ(lpx_ipt_col_prim(lp, 1), want);
        EXPECT_EQ(lpx_ipt_col_dual(lp, 1), want);
        EXPECT_EQ(lpx_mip_row_val(lp, 1), want);
        EXPECT_EQ(lpx_mip_col_val(lp, 1), want);
    }
    // Objective values are rounded as a whole: c0 + 1e-12 * x.
    lpx_set_obj_coef(lp, 0, 5e-10);
    // The last case left x = 0.25 in all three solutions, so the sum is 5e-10 + 2.5e-13 =
    // 5.0025e-10, below the limit. With a constant of 2e-09 it is above the limit and is kept.
    EXPECT_EQ(lpx_get_obj_val(lp), 0.0);
    EXPECT_EQ(lpx_ipt_obj_val(lp), 0.0);
    EXPECT_EQ(lpx_mip_obj_val(lp), 0.0);
    lpx_set_obj_coef(lp, 0, 2e-09);
    EXPECT_NE(lpx_get_obj_val(lp), 0.0);
    // Bounds, coefficients and scale factors are never rounded.
    EXPECT_EQ(lpx_get_col_lb(lp, 1), 1e-12);
    EXPECT_EQ(lpx_get_col_ub(lp, 1), 1e-12);
    EXPECT_EQ(lpx_get_obj_coef(lp, 1), 1e-12);
    EXPECT_EQ(lpx_get_rii(lp, 1), 1e-12);
    lpx_set_int_parm(lp, LPX_K_ROUND, 0);
    // 0.25 reads the same with or without ROUND, so it only shows that the value is still there;
    // the 5e-10 stored next is what tells the two settings apart.
    EXPECT_EQ(lpx_get_row_prim(lp, 1), 0.25);
    const double tiny[] = {0, 5e-10};
    lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, nullptr, tiny, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(lpx_get_row_prim(lp, 1), 5e-10) << "unchanged without ROUND";
}

// The three solutions are stored while the coefficients are still zero. An objective value saved
// at that time would be 0, so the results can only come from a sum made at the query.
TEST(Solution, ObjectiveValuesAreRecomputed) {
    Prob lp(0, 3);
    lpx_set_class(lp, LPX_MIP);
    const double x[] = {0, 1, 2, 3};
    lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, nullptr, nullptr, nullptr, nullptr, x, nullptr);
    const double y[] = {0, 10, 20, 30};
    lpx_put_ipt_soln(lp, LPX_T_OPT, nullptr, nullptr, y, nullptr);
    const double z[] = {0, -1, 0, 1};
    lpx_put_mip_soln(lp, LPX_I_FEAS, nullptr, z);
    lpx_set_obj_coef(lp, 0, 0.5);
    lpx_set_obj_coef(lp, 1, 1);
    lpx_set_obj_coef(lp, 3, 2);
    // The status was stored as feasible and is undefined after the calls since then, but the
    // column values are kept and the objective can still be computed from them.
    EXPECT_EQ(lpx_get_prim_stat(lp), LPX_P_UNDEF);
    // Column 2 has no coefficient and adds nothing: 0.5 + 1 * 1 + 2 * 3 = 7.5. The other two
    // solutions give 70.5 and 1.5 by the same rule.
    EXPECT_EQ(lpx_get_obj_val(lp), 0.5 + 1 + 6) << "from the new coefficients";
    EXPECT_EQ(lpx_ipt_obj_val(lp), 0.5 + 10 + 60);
    EXPECT_EQ(lpx_mip_obj_val(lp), 0.5 - 1 + 2);
}

TEST(Solution, IntegerCountsAndIntegralityCheck) {
    Prob lp(0, 5);
    lpx_set_class(lp, LPX_MIP);
    for (int j = 1; j <= 5; j++) lpx_set_col_kind(lp, j, LPX_IV);
    // Column 5 was made integer by the loop and is turned back, so the counts must follow the
    // current kinds.
    lpx_set_col_kind(lp, 5, LPX_CV);
    lpx_set_col_bnds(lp, 1, LPX_DB, 0, 1); // binary
    lpx_set_col_bnds(lp, 2, LPX_FX, 0, 1); // fixed at 0: not binary
    lpx_set_col_bnds(lp, 3, LPX_DB, 0, 2);
    lpx_set_col_bnds(lp, 4, LPX_DB, -0.0, 1);
    lpx_set_col_bnds(lp, 5, LPX_DB, 0, 1); // continuous
    // A binary column is an integer one, double-bounded by 0 and 1. Columns 1 to 4 are integer,
    // but only 1 and 4 are binary: 2 is fixed, 3 reaches up to 2, and the -0.0 of column 4
    // compares equal to 0.
    EXPECT_EQ(lpx_get_num_int(lp), 4);
    EXPECT_EQ(lpx_get_num_bin(lp), 2);

    const double frac[] = {0, 1, 0, 2, 1, 0.5};
    lpx_put_mip_soln(lp, LPX_I_FEAS, nullptr, frac); // a continuous column may be fractional
    EXPECT_EQ(lpx_mip_status(lp), LPX_I_FEAS);
    EXPECT_EQ(lpx_mip_col_val(lp, 5), 0.5);
    // Without arrays the last values stay, and are checked again.
    lpx_put_mip_soln(lp, LPX_I_OPT, nullptr, nullptr);
    EXPECT_EQ(lpx_mip_col_val(lp, 3), 2.0);
}

// Storing a solution is stricter than setting a single status: a status that does not fit the type
// is a fatal error here, while lpx_set_row_stat replaces it.
TEST(SolutionDeathTest, StorageChecks) {
    Prob lp(5, 5);
    // Row k and column k get type number k, so a case can name the type by its index.
    const int types[] = {0, LPX_FR, LPX_LO, LPX_UP, LPX_DB, LPX_FX};
    for (int k = 1; k <= 5; k++) {
        lpx_set_row_bnds(lp, k, types[k], 0, 1);
        lpx_set_col_bnds(lp, k, types[k], 0, 1);
    }
    // For each type the statuses that fit; the others are fatal.
    struct Case {
        int type_index, stat;
        bool fits;
    };
    const Case cases[] = {
        {1, LPX_NF, true},  {1, LPX_NL, false}, {2, LPX_NL, true},  {2, LPX_NU, false},
        {3, LPX_NU, true},  {3, LPX_NF, false}, {4, LPX_NL, true},  {4, LPX_NU, true},
        {4, LPX_NS, false}, {5, LPX_NS, true},  {5, LPX_NL, false}, {5, LPX_BS, true},
        {2, 150, false},
    };
    for (const Case &c : cases) {
        // LPX_BS fits every type, so the one entry changed below is the only one that can fail.
        int stat[6] = {0, LPX_BS, LPX_BS, LPX_BS, LPX_BS, LPX_BS};
        stat[c.type_index] = c.stat;
        char where[32];
        // The text holds the index and the value of the bad entry and is shared by the row and the
        // column message.
        std::snprintf(where, sizeof where, "[%d] = %d", c.type_index, c.stat);
        // A fitting status is passed for rows and columns together. A failing one is passed for
        // one side at a time, since the first fault would hide the second.
        if (c.fits) {
            lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, stat, nullptr, nullptr, stat, nullptr,
                             nullptr);
            EXPECT_EQ(lpx_get_row_stat(lp, c.type_index), c.stat);
            EXPECT_EQ(lpx_get_col_stat(lp, c.type_index), c.stat);
        } else {
            EXPECT_FAULT(lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, stat, nullptr, nullptr,
                                          nullptr, nullptr, nullptr),
                         std::string("lpx_put_solution: row_stat") + where +
                             "; invalid row status");
            EXPECT_FAULT(lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, nullptr, nullptr, nullptr,
                                          stat, nullptr, nullptr),
                         std::string("lpx_put_solution: row_stat") + where +
                             "; invalid column status");
        }
    }
    EXPECT_FAULT(
        lpx_put_solution(lp, 131, LPX_D_FEAS, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        "lpx_put_solution: p_stat = 131; invalid primal status");
    EXPECT_FAULT(
        lpx_put_solution(lp, LPX_P_FEAS, 140, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
        "lpx_put_solution: d_stat = 140; invalid dual status");
    EXPECT_FAULT(lpx_put_ray_info(lp, 11),
                 "lpx_put_ray_info: ray = 11; row/column number out of range");
    // Five rows and five columns allow 0 to 10, so 11 and -1 are the nearest values outside.
    EXPECT_FAULT(lpx_put_ray_info(lp, -1),
                 "lpx_put_ray_info: ray = -1; row/column number out of range");
    EXPECT_FAULT(lpx_put_ipt_soln(lp, 152, nullptr, nullptr, nullptr, nullptr),
                 "lpx_put_ipm_soln: t_stat = 152; invalid interior-point status");
    EXPECT_FAULT(lpx_put_mip_soln(lp, 169, nullptr, nullptr),
                 "lpx_put_mip_soln: i_stat = 169; invalid mixed integer status");

    // Integral values are required of integer columns in a found solution only,
    // whatever the class.
    lpx_set_class(lp, LPX_MIP);
    // The kind can only be set while the class is LPX_MIP. It stays stored after the return to LP,
    // and the checks below still use it.
    lpx_set_col_kind(lp, 3, LPX_IV);
    lpx_set_class(lp, LPX_LP);
    // The 0.5 in column 1 is no fault, since that column is continuous; the message must name
    // column 3.
    const double x25[] = {0, 0.5, 0, 2.5, 0, 0};
    const double third[] = {0, 0, 0, 1.0 / 3.0, 0, 0};
    // These two statuses claim no solution, so the fractional value is accepted and stored. The
    // last check of this test relies on it.
    lpx_put_mip_soln(lp, LPX_I_UNDEF, nullptr, x25);
    lpx_put_mip_soln(lp, LPX_I_NOFEAS, nullptr, x25);
    EXPECT_FAULT(lpx_put_mip_soln(lp, LPX_I_FEAS, nullptr, x25),
                 "lpx_put_mip_soln: col_mipx[3] = 2.5; must be integral");
    // The value is printed with 15 significant digits, which is what the expected text contains.
    EXPECT_FAULT(lpx_put_mip_soln(lp, LPX_I_OPT, nullptr, third),
                 "lpx_put_mip_soln: col_mipx[3] = 0.333333333333333; must be integral");
    // With no array given, the stored values are checked. The 2.5 in the message is the one
    // accepted under LPX_I_NOFEAS, so the refused call with one third did not replace it.
    EXPECT_FAULT(lpx_put_mip_soln(lp, LPX_I_OPT, nullptr, nullptr),
                 "lpx_put_mip_soln: col_mipx[3] = 2.5; must be integral");
}

TEST(SolutionDeathTest, QueriesCheckTheirArguments) {
    Prob lp(2, 2);
    // A sample of the range checks, each with the routine's own name.
    EXPECT_FAULT(lpx_get_row_prim(lp, 3), "lpx_get_row_prim: i = 3; row number out of range");
    EXPECT_FAULT(lpx_get_col_lb(lp, 0), "lpx_get_col_lb: j = 0; column number out of range");
    // The number is checked even when no result is asked for.
    EXPECT_FAULT(lpx_get_row_bnds(lp, 0, nullptr, nullptr, nullptr),
                 "lpx_get_row_bnds: i = 0; row number out of range");
    EXPECT_FAULT(lpx_get_col_info(lp, 3, nullptr, nullptr, nullptr),
                 "lpx_get_col_info: j = 3; column number out of range");
    EXPECT_FAULT(lpx_ipt_col_dual(lp, -1), "lpx_ipt_col_dual: j = -1; column number out of range");
    EXPECT_FAULT(lpx_get_sjj(lp, 3), "lpx_get_sjj: j = 3; column number out of range");
    // MIP queries on an LP; the class is checked before the number.
    EXPECT_FAULT(lpx_get_col_kind(lp, 9), "lpx_get_col_kind: not a MIP problem");
    // The two counts, the status and the objective value take no row or column number, so the
    // class is all they have to check.
    EXPECT_FAULT(lpx_get_num_int(lp), "lpx_get_num_int: not a MIP problem");
    EXPECT_FAULT(lpx_get_num_bin(lp), "lpx_get_num_bin: not a MIP problem");
    EXPECT_FAULT(lpx_mip_status(lp), "lpx_mip_status: not a MIP problem");
    EXPECT_FAULT(lpx_mip_obj_val(lp), "lpx_mip_obj_val: not a MIP problem");
    EXPECT_FAULT(lpx_mip_row_val(lp, 9), "lpx_mip_row_val: not a MIP problem");
    EXPECT_FAULT(lpx_mip_col_val(lp, 9), "lpx_mip_col_val: not a MIP problem");
    // Now the same three numbered queries pass the class check and report the number 9 instead.
    lpx_set_class(lp, LPX_MIP);
    EXPECT_FAULT(lpx_get_col_kind(lp, 9), "lpx_get_col_kind: j = 9; column number out of range");
    EXPECT_FAULT(lpx_mip_row_val(lp, 9), "lpx_mip_row_val: i = 9; row number out of range");
    EXPECT_FAULT(lpx_mip_col_val(lp, 9), "lpx_mip_col_val: j = 9; column number out of range");
}
