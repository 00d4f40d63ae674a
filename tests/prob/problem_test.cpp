// Problem object: creation, growth, defaults, bounds and statuses, deletion
// of rows and columns, objective, class and kinds.

#include <climits>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "prob/prob_test_util.h"

using prob_test::Prob;

TEST(Problem, NewObjectIsEmpty) {
    Prob lp;
    EXPECT_EQ(lpx_get_class(lp), LPX_LP);
    EXPECT_EQ(lpx_get_obj_dir(lp), LPX_MIN);
    EXPECT_EQ(lpx_get_obj_coef(lp, 0), 0.0);
    EXPECT_EQ(lpx_get_num_rows(lp), 0);
    EXPECT_EQ(lpx_get_num_cols(lp), 0);
    EXPECT_EQ(lpx_get_num_nz(lp), 0);
    // These starting capacities, 50 rows and 100 columns, are the base of the doubling checked in
    // CapacitiesDoubleAndRecordsStayInPlace.
    EXPECT_EQ(lp->m_max, 50);
    EXPECT_EQ(lp->n_max, 100);
    EXPECT_EQ(lpx_get_prob_name(lp), nullptr);
    EXPECT_EQ(lpx_get_obj_name(lp), nullptr);
    EXPECT_EQ(lp->r_tree, nullptr);
    EXPECT_EQ(lp->c_tree, nullptr);
    // Without a factorization the access routine returns null rather than failing.
    EXPECT_EQ(lp->b_stat, LPX_B_UNDEF);
    EXPECT_EQ(lpx_access_inv(lp), nullptr);
    EXPECT_EQ(lpx_get_prim_stat(lp), LPX_P_UNDEF);
    EXPECT_EQ(lpx_get_dual_stat(lp), LPX_D_UNDEF);
    EXPECT_EQ(lpx_get_ray_info(lp), 0);
    EXPECT_EQ(lpx_ipt_status(lp), LPX_T_UNDEF);
    EXPECT_EQ(lp->i_stat, LPX_I_UNDEF);
    EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_MSGLEV), 3) << "parameters are at their defaults";
}

TEST(Problem, NewRowIsFreeAndBasicNewColumnIsFixedAtZero) {
    Prob lp;
    EXPECT_EQ(lpx_add_rows(lp, 2), 1);
    EXPECT_EQ(lpx_add_rows(lp, 1), 3) << "the number of the first new row";
    EXPECT_EQ(lpx_add_cols(lp, 4), 1);
    EXPECT_EQ(lpx_add_cols(lp, 2), 5);
    // Row 3 comes from the second call and column 6 is the last of its batch, so the defaults are
    // checked on records that were not the first ones made.
    LPXROW *row = lp->row[3];
    EXPECT_EQ(row->i, 3);
    EXPECT_EQ(row->name, nullptr);
    EXPECT_EQ(row->node, nullptr);
    EXPECT_EQ(row->type, LPX_FR);
    EXPECT_EQ(row->lb, 0.0);
    EXPECT_EQ(row->ub, 0.0);
    EXPECT_EQ(row->ptr, nullptr);
    EXPECT_EQ(row->rii, 1.0);
    EXPECT_EQ(row->stat, LPX_BS);
    EXPECT_EQ(row->b_ind, -1);
    // Solution values of all three kinds, basic, interior-point and integer, start at zero, so
    // reading them before any solve is well defined.
    for (double v : {row->prim, row->dual, row->ipt_prim, row->ipt_dual, row->mipx})
        EXPECT_EQ(v, 0.0);
    LPXCOL *col = lp->col[6];
    EXPECT_EQ(col->j, 6);
    EXPECT_EQ(col->name, nullptr);
    EXPECT_EQ(col->node, nullptr);
    EXPECT_EQ(col->kind, LPX_CV);
    EXPECT_EQ(col->type, LPX_FX);
    EXPECT_EQ(col->lb, 0.0);
    EXPECT_EQ(col->ub, 0.0);
    EXPECT_EQ(col->coef, 0.0);
    EXPECT_EQ(col->ptr, nullptr);
    EXPECT_EQ(col->sjj, 1.0);
    EXPECT_EQ(col->stat, LPX_NS);
    EXPECT_EQ(col->b_ind, -1);
    for (double v : {col->prim, col->dual, col->ipt_prim, col->ipt_dual, col->mipx})
        EXPECT_EQ(v, 0.0);
}

// Rows and columns are added in the same steps, but their capacities start at different sizes and
// so grow at different moments.
TEST(Problem, CapacitiesDoubleAndRecordsStayInPlace) {
    struct Case {
        std::vector<int> steps; // numbers added one call after another
        int m_max, n_max;
    };
    // Capacity doubles until the new total fits, and an exact fit does not grow it. For {201} the
    // rows go 50, 100, 200, 400 and the columns 100, 200, 400. For {51} the rows go to 100 while
    // the columns stay at 100.
    const Case cases[] = {
        {{50}, 50, 100},     {{51}, 100, 100},     {{201}, 400, 400},       {{30, 30}, 100, 100},
        {{1, 99}, 100, 100}, {{100, 1}, 200, 200}, {{50, 50, 1}, 200, 200},
    };
    for (const Case &c : cases) {
        Prob lp;
        std::vector<LPXROW *> rows;
        std::vector<LPXCOL *> cols;
        for (int nrs : c.steps) {
            lpx_add_rows(lp, nrs);
            lpx_add_cols(lp, nrs);
            // Only records added by this step are appended, so each pointer is the one seen when
            // the record was new.
            for (int i = static_cast<int>(rows.size()) + 1; i <= lp->m; i++)
                rows.push_back(lp->row[i]);
            for (int j = static_cast<int>(cols.size()) + 1; j <= lp->n; j++)
                cols.push_back(lp->col[j]);
        }
        EXPECT_EQ(lp->m_max, c.m_max) << "steps " << testing::PrintToString(c.steps);
        EXPECT_EQ(lp->n_max, c.n_max) << "steps " << testing::PrintToString(c.steps);
        // Growth must leave the records at their addresses, because elements and callers keep
        // pointers to them. The vectors count from 0, hence the shift by one.
        for (int i = 1; i <= lp->m; i++) ASSERT_EQ(lp->row[i], rows[i - 1]);
        for (int j = 1; j <= lp->n; j++) ASSERT_EQ(lp->col[j], cols[j - 1]);
        EXPECT_EQ(prob_test::check_structure(lp), "");
    }
}

// A bound that the type does not use is stored as 0, whatever was passed: LPX_LO with 2 and 9
// keeps 2 and 0. LPX_FX takes the lower value for both bounds, so 5 and 7 become 5 and 5.
TEST(Problem, BoundRulesByType) {
    struct Case {
        int type;
        double lb, ub, stored_lb, stored_ub;
    };
    const Case cases[] = {
        {LPX_FR, 3, 4, 0, 0},   {LPX_LO, 2, 9, 2, 0}, {LPX_UP, 2, 9, 0, 9},
        {LPX_DB, -1, 4, -1, 4}, {LPX_DB, 5, 1, 5, 1}, // not checked against each other
        {LPX_FX, 5, 7, 5, 5},
    };
    // One row and one column serve all cases, so a value left over from the case before would
    // show. LPX_UP must clear the lower bound 2 that LPX_LO has just stored.
    Prob lp(1, 1);
    for (const Case &c : cases) {
        lpx_set_row_bnds(lp, 1, c.type, c.lb, c.ub);
        lpx_set_col_bnds(lp, 1, c.type, c.lb, c.ub);
        int type;
        double lb, ub;
        lpx_get_row_bnds(lp, 1, &type, &lb, &ub);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(lb, c.stored_lb) << "type " << c.type;
        EXPECT_EQ(ub, c.stored_ub) << "type " << c.type;
        EXPECT_EQ(lpx_get_col_type(lp, 1), c.type);
        EXPECT_EQ(lpx_get_col_lb(lp, 1), c.stored_lb);
        EXPECT_EQ(lpx_get_col_ub(lp, 1), c.stored_ub);
        EXPECT_EQ(lpx_get_row_lb(lp, 1), c.stored_lb);
        EXPECT_EQ(lpx_get_row_ub(lp, 1), c.stored_ub);
    }
    // Out-arguments may be omitted.
    double ub = 0;
    // The last case left the column fixed at 5, so the upper bound reads 5 and not the 7 that was
    // passed.
    lpx_get_col_bnds(lp, 1, nullptr, nullptr, &ub);
    EXPECT_EQ(ub, 5.0);
}

// Changing the type must leave a status that the new type allows. A status that still fits is
// kept, and a basic one is not touched. When a free or fixed variable becomes double-bounded, the
// bound nearer to zero in absolute value is taken.
TEST(Problem, BoundsMoveNonBasicStatusToTheNewType) {
    struct Case {
        int old_type, old_stat; // reached with set_bnds then set_stat
        int type;
        double lb, ub;
        int stat;
    };
    // The bounds 10 and -3 give LPX_NU because |-3| is less than |10|, even though the lower bound
    // is above the upper. With 1 and 3 the lower bound is nearer and gives LPX_NL.
    const Case cases[] = {
        {LPX_FR, LPX_NF, LPX_DB, -10, 3, LPX_NU}, // |3| < |-10|
        {LPX_FR, LPX_NF, LPX_DB, -3, 3, LPX_NL},  // ties go to the lower bound
        {LPX_FR, LPX_NF, LPX_DB, 1, 3, LPX_NL},   {LPX_FX, LPX_NS, LPX_DB, 10, -3, LPX_NU},
        {LPX_UP, LPX_NU, LPX_DB, -10, 3, LPX_NU}, // kept
        {LPX_LO, LPX_NL, LPX_DB, -10, 3, LPX_NL}, // kept
        {LPX_DB, LPX_NU, LPX_LO, 1, 2, LPX_NL},   {LPX_DB, LPX_NL, LPX_UP, 1, 2, LPX_NU},
        {LPX_DB, LPX_NL, LPX_FR, 1, 2, LPX_NF},   {LPX_DB, LPX_NU, LPX_FX, 1, 2, LPX_NS},
        {LPX_DB, LPX_BS, LPX_FX, 1, 2, LPX_BS}, // basic stays basic
        {LPX_FX, LPX_BS, LPX_DB, -10, 3, LPX_BS},
    };
    Prob lp(1, 1);
    for (const Case &c : cases) {
        // The old type has to be set before the old status, since lpx_set_row_stat adjusts what it
        // is given to the current type.
        lpx_set_row_bnds(lp, 1, c.old_type, 0, 1);
        lpx_set_row_stat(lp, 1, c.old_stat);
        // If the starting status had been adjusted, the case would no longer test the transition
        // it names, so the test stops here.
        ASSERT_EQ(lpx_get_row_stat(lp, 1), c.old_stat);
        lpx_set_row_bnds(lp, 1, c.type, c.lb, c.ub);
        EXPECT_EQ(lpx_get_row_stat(lp, 1), c.stat) << c.old_stat << " -> type " << c.type;
        lpx_set_col_bnds(lp, 1, c.old_type, 0, 1);
        lpx_set_col_stat(lp, 1, c.old_stat);
        lpx_set_col_bnds(lp, 1, c.type, c.lb, c.ub);
        EXPECT_EQ(lpx_get_col_stat(lp, 1), c.stat) << c.old_stat << " -> type " << c.type;
    }
}

// Setting a status never fails for a valid code that does not fit the type; it is replaced. The
// one-sided, free and fixed types have a single non-basic status, which wins over any other
// non-basic request. A double-bounded variable keeps LPX_NL or LPX_NU and turns LPX_NF and LPX_NS
// into LPX_NL.
TEST(Problem, StatusIsFittedToTheType) {
    struct Case {
        int type, asked, stored;
    };
    const Case cases[] = {
        {LPX_LO, LPX_NU, LPX_NL}, {LPX_LO, LPX_BS, LPX_BS}, {LPX_UP, LPX_NL, LPX_NU},
        {LPX_FR, LPX_NS, LPX_NF}, {LPX_FX, LPX_NL, LPX_NS}, {LPX_DB, LPX_NU, LPX_NU},
        {LPX_DB, LPX_NF, LPX_NL}, {LPX_DB, LPX_NS, LPX_NL}, {LPX_DB, LPX_NL, LPX_NL},
    };
    Prob lp(1, 1);
    for (const Case &c : cases) {
        // Bounds come first, because they decide how the status asked for below is fitted.
        lpx_set_row_bnds(lp, 1, c.type, -1, 1);
        lpx_set_col_bnds(lp, 1, c.type, -1, 1);
        lpx_set_row_stat(lp, 1, c.asked);
        lpx_set_col_stat(lp, 1, c.asked);
        EXPECT_EQ(lpx_get_row_stat(lp, 1), c.stored) << "type " << c.type << " asked " << c.asked;
        EXPECT_EQ(lpx_get_col_stat(lp, 1), c.stored) << "type " << c.type << " asked " << c.asked;
    }
}

TEST(Problem, DeletionRenumbersKeptRowsAndColumnsInOrder) {
    Prob lp(5, 4);
    const char *rname[] = {nullptr, "r1", "r2", "r3", "r4", "r5"};
    const char *cname[] = {nullptr, "c1", "c2", "c3", "c4"};
    for (int i = 1; i <= 5; i++) lpx_set_row_name(lp, i, rname[i]);
    for (int j = 1; j <= 4; j++) lpx_set_col_name(lp, j, cname[j]);
    // The index exists before the deletions, so they have to keep it up to date: removed names
    // must go and kept names must lead to the new numbers.
    lpx_create_index(lp);
    // a_ij = 10 i + j everywhere
    std::vector<int> ia(1), ja(1);
    // Each array starts with one unused element, since the library reads from index 1.
    std::vector<double> ar(1);
    for (int i = 1; i <= 5; i++)
        for (int j = 1; j <= 4; j++) ia.push_back(i), ja.push_back(j), ar.push_back(10 * i + j);
    lpx_load_matrix(lp, 20, ia.data(), ja.data(), ar.data());
    // This pointer is kept to show that row 3 is the same record after it has become row 2.
    LPXROW *r3 = lp->row[3];

    // The numbers need not be sorted. Removing 4 and 2 leaves the old rows 1, 3 and 5, which
    // become 1, 2 and 3.
    const int del_rows[] = {0, 4, 2};
    lpx_del_rows(lp, 2, del_rows);
    ASSERT_EQ(lpx_get_num_rows(lp), 3);
    EXPECT_EQ(lp->row[2], r3) << "kept records do not move, only their numbers change";
    const char *kept[] = {nullptr, "r1", "r3", "r5"};
    for (int i = 1; i <= 3; i++) {
        EXPECT_STREQ(lpx_get_row_name(lp, i), kept[i]);
        EXPECT_EQ(lpx_find_row(lp, kept[i]), i);
    }
    EXPECT_EQ(lpx_find_row(lp, "r2"), 0);
    EXPECT_EQ(lpx_find_row(lp, "r4"), 0);
    // Three rows of four elements are left: 20 - 2 * 4 = 12.
    EXPECT_EQ(lpx_get_num_nz(lp), 12);
    // The values tell the old places: 51, 31 and 11 were in rows 5, 3 and 1 and now carry the row
    // numbers 3, 2 and 1. The list runs from the highest row down, so the order is part of the
    // check.
    EXPECT_EQ(prob_test::col_entries(lp, 1), (prob_test::Entries{{3, 51}, {2, 31}, {1, 11}}));

    // Removing the first and the last column shifts c2 and c3 to 1 and 2, and leaves 3 * 2 = 6
    // elements.
    const int del_cols[] = {0, 1, 4};
    lpx_del_cols(lp, 2, del_cols);
    ASSERT_EQ(lpx_get_num_cols(lp), 2);
    EXPECT_STREQ(lpx_get_col_name(lp, 1), "c2");
    EXPECT_STREQ(lpx_get_col_name(lp, 2), "c3");
    EXPECT_EQ(lpx_find_col(lp, "c3"), 2);
    EXPECT_EQ(lpx_find_col(lp, "c4"), 0);
    EXPECT_EQ(lpx_get_num_nz(lp), 6);
    // Row 2 is the old row 3, so 33 is its element in the old column 3, now column 2.
    EXPECT_EQ(prob_test::row_entries(lp, 2), (prob_test::Entries{{2, 33}, {1, 32}}));
    EXPECT_EQ(prob_test::check_structure(lp), "");

    // Everything may go; the object stays usable.
    const int all[] = {0, 1, 2, 3};
    // The two remaining columns stay, but their lists must become empty. New rows are then
    // numbered from 1 again.
    lpx_del_rows(lp, 3, all);
    EXPECT_EQ(lpx_get_num_rows(lp), 0);
    EXPECT_EQ(lpx_get_num_nz(lp), 0);
    EXPECT_EQ(lpx_add_rows(lp, 1), 1);
    EXPECT_EQ(prob_test::check_structure(lp), "");
}

TEST(Problem, ObjectiveClassAndKinds) {
    Prob lp(0, 3);
    // Index 0 is the constant term of the objective, so it is valid here although no column has
    // that number.
    lpx_set_obj_coef(lp, 0, 5);
    lpx_set_obj_coef(lp, 2, -1.5);
    EXPECT_EQ(lpx_get_obj_coef(lp, 0), 5.0);
    EXPECT_EQ(lpx_get_obj_coef(lp, 2), -1.5);
    EXPECT_EQ(lpx_get_obj_coef(lp, 3), 0.0);
    lpx_set_obj_dir(lp, LPX_MAX);
    EXPECT_EQ(lpx_get_obj_dir(lp), LPX_MAX);

    // The class must be LPX_MIP before a kind can be set or read; under LPX_LP both calls are
    // fatal.
    lpx_set_class(lp, LPX_MIP);
    lpx_set_col_kind(lp, 2, LPX_IV);
    EXPECT_EQ(lpx_get_col_kind(lp, 2), LPX_IV);
    EXPECT_EQ(lpx_get_col_kind(lp, 1), LPX_CV);
    // Kinds are hidden, not lost, while the class is LP.
    lpx_set_class(lp, LPX_LP);
    EXPECT_EQ(lpx_get_class(lp), LPX_LP);
    // The kind cannot be read while the class is LP, so the class is switched back before checking
    // that column 2 is still integer.
    lpx_set_class(lp, LPX_MIP);
    EXPECT_EQ(lpx_get_col_kind(lp, 2), LPX_IV);

    // The object was made with three columns and no rows, so a row is needed for the row scale
    // factor.
    lpx_add_rows(lp, 1);
    lpx_set_rii(lp, 1, 0.25);
    lpx_set_sjj(lp, 3, 8);
    EXPECT_EQ(lpx_get_rii(lp, 1), 0.25);
    EXPECT_EQ(lpx_get_sjj(lp, 3), 8.0);
}

// The DeathTest suffix makes GoogleTest run this suite ahead of the ordinary ones. The message
// texts are compared as well, so rewording an error in the library means changing it here.
TEST(ProblemDeathTest, MisuseIsFatal) {
    Prob lp(2, 2);
    EXPECT_FAULT(lpx_add_rows(lp, 0), "lpx_add_rows: nrs = 0; invalid number of rows");
    EXPECT_FAULT(lpx_add_cols(lp, -3), "lpx_add_cols: ncs = -3; invalid number of columns");
    // Two rows exist already, so the new total would pass INT_MAX and is stopped by the check on
    // m_new.
    EXPECT_FAULT_RE(lpx_add_rows(lp, INT_MAX),
                    "Assertion failed: m_new > 0; file src/prob/problem.cpp; line [0-9]+\n");
    EXPECT_FAULT_RE(lpx_add_cols(lp, INT_MAX),
                    "Assertion failed: n_new > 0; file src/prob/problem.cpp; line [0-9]+\n");
    // With no rows the total INT_MAX itself is valid, and the doubling is what overflows: 50
    // doubled 25 times is 1677721600, and the next step is past the int range. The columns reach
    // the same number from 100 in 24 steps.
    EXPECT_FAULT_RE(lpx_add_rows(lpx_create_prob(), INT_MAX),
                    "Assertion failed: lp->m_max > 0; file src/prob/problem.cpp; line [0-9]+\n");
    EXPECT_FAULT_RE(lpx_add_cols(lpx_create_prob(), INT_MAX),
                    "Assertion failed: lp->n_max > 0; file src/prob/problem.cpp; line [0-9]+\n");

    // Slot 0 is unused. The entries 2, 1, 2 are all in range and the repeat comes third, so the
    // message must name num[3].
    const int num[] = {0, 2, 1, 2};
    EXPECT_FAULT(lpx_del_rows(lp, 0, num), "lpx_del_rows: nrs = 0; invalid number of rows");
    EXPECT_FAULT(lpx_del_cols(lp, -1, num), "lpx_del_cols: ncs = -1; invalid number of columns");
    EXPECT_FAULT(lpx_del_rows(lp, 3, num),
                 "lpx_del_rows: num[3] = 2; duplicate row numbers not allowed");
    EXPECT_FAULT(lpx_del_cols(lp, 3, num),
                 "lpx_del_cols: num[3] = 2; duplicate column numbers not allowed");
    // Entry 1 is valid and 3 is one past the last number, so the fault is reported for the second
    // entry.
    const int bad[] = {0, 1, 3};
    EXPECT_FAULT(lpx_del_rows(lp, 2, bad), "lpx_del_rows: num[2] = 3; row number out of range");
    EXPECT_FAULT(lpx_del_cols(lp, 2, bad), "lpx_del_cols: num[2] = 3; column number out of range");

    EXPECT_FAULT(lpx_set_row_bnds(lp, 3, LPX_FR, 0, 0),
                 "lpx_set_row_bnds: i = 3; row number out of range");
    // Column 0 is refused here, unlike in the objective routines, where it means the constant
    // term.
    EXPECT_FAULT(lpx_set_col_bnds(lp, 0, LPX_FR, 0, 0),
                 "lpx_set_col_bnds: j = 0; column number out of range");
    EXPECT_FAULT(lpx_set_row_bnds(lp, 1, 115, 0, 0),
                 "lpx_set_row_bnds: i = 1; type = 115; invalid row type");
    EXPECT_FAULT(lpx_set_col_bnds(lp, 2, 109, 0, 0),
                 "lpx_set_col_bnds: j = 2; type = 109; invalid column type");
    EXPECT_FAULT(lpx_set_row_stat(lp, 1, 145),
                 "lpx_set_row_stat: i = 1; stat = 145; invalid status");
    EXPECT_FAULT(lpx_set_col_stat(lp, 1, 139),
                 "lpx_set_col_stat: j = 1; stat = 139; invalid status");
    EXPECT_FAULT(lpx_set_row_stat(lp, -1, LPX_BS),
                 "lpx_set_row_stat: i = -1; row number out of range");
    EXPECT_FAULT(lpx_set_col_stat(lp, 3, LPX_BS),
                 "lpx_set_col_stat: j = 3; column number out of range");

    // As 0 is allowed, the range is tested at -1 and at 3, the nearest values outside 0 to 2.
    EXPECT_FAULT(lpx_set_obj_coef(lp, -1, 1),
                 "lpx_set_obj_coef: j = -1; column number out of range");
    EXPECT_FAULT(lpx_set_obj_coef(lp, 3, 1), "lpx_set_obj_coef: j = 3; column number out of range");
    EXPECT_FAULT(lpx_get_obj_coef(lp, 3), "lpx_get_obj_coef: j = 3; column number out of range");
    EXPECT_FAULT(lpx_set_obj_dir(lp, 119), "lpx_set_obj_dir: dir = 119; invalid direction flag");
    EXPECT_FAULT(lpx_set_class(lp, 102), "lpx_set_class: klass = 102; invalid problem class");

    // The class is checked before the column number.
    EXPECT_FAULT(lpx_set_col_kind(lp, 1, LPX_IV), "lpx_set_col_kind: not a MIP problem");
    EXPECT_FAULT(lpx_set_col_kind(lp, 9, LPX_IV), "lpx_set_col_kind: not a MIP problem");
    // With the class changed, the same call for column 9 gets past the class check and fails on
    // its number instead.
    lpx_set_class(lp, LPX_MIP);
    EXPECT_FAULT(lpx_set_col_kind(lp, 9, LPX_IV),
                 "lpx_set_col_kind: j = 9; column number out of range");
    EXPECT_FAULT(lpx_set_col_kind(lp, 1, 162),
                 "lpx_set_col_kind: j = 1; kind = 162; invalid column kind");

    EXPECT_FAULT(lpx_set_rii(lp, 3, 1), "lpx_set_rii: i = 3; row number out of range");
    // A scale factor must be positive: both zero and a negative value are refused.
    EXPECT_FAULT(lpx_set_rii(lp, 1, 0), "lpx_set_rii: i = 1; rii = 0; invalid scale factor");
    EXPECT_FAULT(lpx_set_sjj(lp, 0, 1), "lpx_set_sjj: j = 0; column number out of range");
    EXPECT_FAULT(lpx_set_sjj(lp, 2, -0.5), "lpx_set_sjj: j = 2; sjj = -0.5; invalid scale factor");
}
