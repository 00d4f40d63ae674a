// Integer optimization suite: the suite driven by the caller without the
// driver, and every routine called where it is not allowed.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ios/ios_test_util.h"
#include "ovix/lpx_simplex.h"

using namespace ios_test;

namespace {

// minimize -x1 - x2 subject to x1 + 2 x2 <= 3.5, 3 x1 + x2 <= 4.5, integers in [0, 3]:
// the relaxation has x1 = 1.1, x2 = 1.2.
void build_small(IOS *ios) {
    // The rows and columns have to exist before names, bounds and coefficients can refer to their
    // numbers. The caller must have made a subproblem current.
    ios_add_rows(ios, 2);
    ios_add_cols(ios, 2);
    ios_set_row_name(ios, 1, "first");
    ios_set_col_name(ios, 2, "x2");
    ios_set_row_bnds(ios, 1, IET_UP, 0.0, 3.5);
    ios_set_row_bnds(ios, 2, IET_UP, 0.0, 4.5);
    // Element 0 of each array is padding, and both rows share one index list because both use
    // columns 1 and 2.
    int ind[] = {0, 1, 2};
    double r1[] = {0, 1, 2}, r2[] = {0, 3, 1};
    ios_set_mat_row(ios, 1, 2, ind, r1);
    ios_set_mat_row(ios, 2, 2, ind, r2);
    for (int j = 1; j <= 2; j++) {
        ios_set_col_bnds(ios, j, IET_DB, 0.0, 3.0);
        ios_set_col_kind(ios, j, IOS_INT);
        ios_set_obj_coef(ios, j, -1.0);
    }
    // Coefficient 0 is the constant term of the objective, so every expected value in these tests
    // is 0.25 plus the value of -x1 - x2.
    ios_set_obj_coef(ios, 0, 0.25);
    ios->msg_lev = 0;
}

// A suite with its root current and built.
struct Manual {
    // The struct has no destructor: a test that runs to its normal end freezes the current node
    // and deletes the tree itself, in that order.
    IOS *ios;
    Manual() : ios(ios_create_tree(nullptr, nullptr)) {
        // The root must be made current first, because the building routines work on the current
        // subproblem.
        ios_revive_node(ios, 1);
        build_small(ios);
    }
};

TEST(IosManual, TheSuiteWorksWithoutTheDriver) {
    // Taken before the suite is created and compared after it is deleted, so everything in between
    // must be released.
    ovx_test::MemSnapshot snap;
    // No callback is given. The event therefore stays IOS_V_NONE, which is the state that the node
    // and solving routines require.
    IOS *ios = ios_create_tree(nullptr, nullptr);
    EXPECT_EQ(ios->dir, IOS_MIN);
    EXPECT_EQ(ios->event, IOS_V_NONE);
    EXPECT_EQ(ios->msg_lev, 2);
    EXPECT_EQ(ios->init_basis, 1);
    EXPECT_EQ(ios->tol_int, 1e-5);
    EXPECT_EQ(ios->tol_obj, 1e-7);
    EXPECT_EQ(ios->out_frq, 5.0);
    EXPECT_EQ(ios->out_dly, 10.0);
    EXPECT_EQ(ios->found + ios->it_cnt + ios->int_obj + ios->col_gen + ios->scale, 0);
    ios_revive_node(ios, 1);
    // A root that has not been solved has no status yet.
    EXPECT_EQ(ios_p_status(ios), IOS_UNDEF);
    build_small(ios);
    ios->col_gen = 1;
    ASSERT_EQ(ios_solve_root(ios), 0);
    EXPECT_EQ(ios_p_status(ios), IOS_FEAS);
    EXPECT_EQ(ios_d_status(ios), IOS_FEAS);
    // The optimum is 0.25 - 1.1 - 1.2.
    EXPECT_NEAR(ios->lp_obj, 0.25 - 2.3, 1e-12);
    double x1, x2, dual;
    EXPECT_EQ(ios_get_col_soln(ios, 1, &x1, nullptr), IET_BS);
    ios_get_col_soln(ios, 2, &x2, nullptr);
    EXPECT_NEAR(x1, 1.1, 1e-12);
    EXPECT_NEAR(x2, 1.2, 1e-12);
    EXPECT_EQ(ios_get_row_soln(ios, 1, nullptr, &dual), IET_NU);
    // At an optimal solution the price of a row is its negated dual value.
    EXPECT_EQ(ios_get_row_pi(ios, 1), -dual);
    EXPECT_TRUE(ios_is_col_frac(ios, 1) && ios_is_col_frac(ios, 2));
    EXPECT_EQ(ios->ii_cnt, 2);
    // Both columns are fractional: 1.1 is 0.1 and 1.2 is 0.2 away from the nearest integer.
    EXPECT_NEAR(ios->ii_sum, 0.3, 1e-12);
    EXPECT_GT(ios->it_cnt, 0);

    // The extracted problem object holds the subproblem with its optimal basis.
    LPX *lp = ios_extract_lp(ios);
    EXPECT_EQ(lpx_get_num_rows(lp), 2);
    EXPECT_EQ(lpx_get_num_nz(lp), 4);
    EXPECT_STREQ(lpx_get_row_name(lp, 1), "first");
    EXPECT_STREQ(lpx_get_col_name(lp, 2), "x2");
    EXPECT_EQ(lpx_get_row_type(lp, 2), LPX_UP);
    EXPECT_EQ(lpx_get_col_ub(lp, 1), 3.0);
    EXPECT_EQ(lpx_get_obj_coef(lp, 0), 0.25);
    EXPECT_EQ(lpx_get_col_stat(lp, 1), LPX_BS);
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    // The extracted object already carries the optimal basis, so the simplex method has to stop
    // without a single iteration.
    ASSERT_EQ(lpx_simplex(lp), LPX_E_OK);
    EXPECT_EQ(lpx_get_int_parm(lp, LPX_K_ITCNT), 0);
    // The same solution is put back into the suite, and the objective value must not change. The
    // extracted object belongs to the caller, who deletes it afterwards.
    ios_put_lp_soln(ios, lp);
    EXPECT_NEAR(ios->lp_obj, 0.25 - 2.3, 1e-12);
    lpx_delete_prob(lp);

    // Children inherit the optimal basis; deleting a non-basic row leaves
    // one basic variable too many, and the node is still solved.
    ios_freeze_node(ios);
    // Reference numbers are stored from element 1 on, so two children need three elements.
    int ref[1 + 2];
    ios_clone_node(ios, 1, 2, ref);
    ios_revive_node(ios, ref[1]);
    // With x1 <= 1 the first row allows x2 = (3.5 - 1) / 2 = 1.25, and the objective becomes 0.25
    // - 2.25. The column x1 is then non-basic at its upper bound.
    ios_set_col_bnds(ios, 1, IET_DB, 0.0, 1.0);
    ASSERT_EQ(ios_solve_node(ios), 0);
    EXPECT_NEAR(ios->lp_obj, 0.25 - 2.25, 1e-12);
    EXPECT_EQ(ios_get_col_soln(ios, 1, &x1, nullptr), IET_NU);
    EXPECT_EQ(x1, 1.0);
    ios_freeze_node(ios);
    ios_revive_node(ios, ref[2]);
    int first[] = {0, 1};
    // Only 3 x1 + x2 <= 4.5 remains. The best point is x2 = 3 at its bound and x1 = 0.5, worth
    // 0.25 - 3.5. Both columns were basic in the parent, which is one too many for a single row.
    ios_del_rows(ios, 1, first);
    ASSERT_EQ(ios_solve_node(ios), 0);
    EXPECT_NEAR(ios->lp_obj, 0.25 - 3.5, 1e-12);
    ios_freeze_node(ios);
    ios_delete_node(ios, ref[1]);
    // The second deletion leaves the root without children, so the root goes with it. The tree is
    // empty, which the pseudo-root 0 confirms, and only the suite itself is left to delete.
    ios_delete_node(ios, ref[2]);
    EXPECT_EQ(ios_pseudo_root(ios), 0);
    ios_delete_tree(ios);
    EXPECT_TRUE(snap.unchanged());
}

TEST(IosManual, EveryInitialBasisGivesTheOptimum) {
    // These are the three accepted values of init_basis. The starting basis may change the path of
    // the simplex method but not the optimum.
    for (int init_basis : {0, 1, 2}) {
        Manual s;
        s.ios->init_basis = init_basis;
        ASSERT_EQ(ios_solve_root(s.ios), 0);
        EXPECT_NEAR(s.ios->lp_obj, 0.25 - 2.3, 1e-12) << init_basis;
        // The same root is solved a second time, now with scaling. The results must come back in
        // the original units, so the expected value is unchanged.
        s.ios->scale = 1;
        ASSERT_EQ(ios_solve_root(s.ios), 0);
        EXPECT_NEAR(s.ios->lp_obj, 0.25 - 2.3, 1e-12) << init_basis;
        ios_freeze_node(s.ios);
        ios_delete_tree(s.ios);
    }
}

// max x1 + x2, x1 in [0, 1] and x2 in [0, 5] integer, 2 x2 <= 3: the root has
// x1 = 1 (non-basic) and x2 = 1.5; every event happens, column generation
// and row and cut generation included.
Mip every_event() {
    // Column 1 has no entry in the row, so it simply sits at its upper bound 1. This gives the
    // branching cases below a column that is integral while column 2 is fractional.
    Mip mip;
    mip.dir = IOS_MAX;
    mip.add_col({IET_DB, 0.0, 1.0}, 1.0, true);
    mip.add_col({IET_DB, 0.0, 5.0}, 1.0, true);
    mip.add_row({IET_UP, 0.0, 3.0}, {{2, 2.0}});
    return mip;
}

// One misuse inside the callback: the event at which the call is made, the fault message expected,
// and the call itself.
struct EventCase {
    int event;
    const char *msg;
    std::function<void(IOS *)> call;
};

// The routine runs the first time the event comes, before the callback's own work.
void run_at(const EventCase &c) {
    // The problem is built once and shared by all calls; the search only keeps a pointer to it, so
    // it has to live as long as the run.
    static const Mip mip = every_event();
    Search s;
    s.mip = &mip;
    bool done = false;
    s.action = [&](IOS *ios, Search &) {
        // The generation events come only if they are switched on, and the first event is the
        // place to do it. This line runs before the comparison below so that cases for IOS_V_INIT
        // get the same setup.
        if (ios->event == IOS_V_INIT) ios->gen_rows = ios->col_gen = ios->gen_cuts = 1;
        // The flag is set before the call, so the routine is tried once even if the same event
        // comes again in another node.
        if (ios->event != c.event || done) return;
        done = true;
        c.call(ios);
    };
    run(s);
}

TEST(IosEventsDeathTest, RoutinesFaultOutsideTheirEvents) {
    // Static arrays can be used in the lambdas without being captured. They describe a single
    // entry with index 1 and value 1, with padding in element 0.
    static const int one[] = {0, 1};
    static const double val[] = {0, 1.0};
    // The messages come in two forms. "event != X" belongs to routines allowed in one event only,
    // or only outside the callback; "event = X" belongs to routines that are refused in the event
    // named. Some calls also pass null arrays or objects, and the expected message still names the
    // event, so the event has to be checked before the arguments. At IOS_V_TERM no node is
    // current, and the queries report that instead.
    const std::vector<EventCase> cases = {
        {IOS_V_TERM, "ios_delete_tree: event != IOS_V_NONE; improper call sequence",
         [](IOS *ios) { ios_delete_tree(ios); }},
        {IOS_V_INIT, "ios_revive_node: event != IOS_V_NONE; improper call sequence",
         [](IOS *ios) { ios_revive_node(ios, 1); }},
        {IOS_V_BRANCH, "ios_freeze_node: event != IOS_V_NONE; improper call sequence",
         [](IOS *ios) { ios_freeze_node(ios); }},
        {IOS_V_GENCUT, "ios_clone_node: event != IOS_V_NONE; improper call sequence",
         [](IOS *ios) { ios_clone_node(ios, 1, 2, nullptr); }},
        {IOS_V_INTSOL, "ios_delete_node: event != IOS_V_NONE; improper call sequence",
         [](IOS *ios) { ios_delete_node(ios, 1); }},
        {IOS_V_INIT, "ios_solve_root: event != IOS_V_NONE; improper call sequence",
         [](IOS *ios) { ios_solve_root(ios); }},
        {IOS_V_BRANCH, "ios_solve_node: event != IOS_V_NONE; improper call sequence",
         [](IOS *ios) { ios_solve_node(ios); }},
        {IOS_V_GENROW, "ios_put_lp_soln: event != IOS_V_NONE; improper call sequence",
         [](IOS *ios) { ios_put_lp_soln(ios, nullptr); }},
        {IOS_V_BRANCH, "ios_select_node: event != IOS_V_SELECT; improper call sequence",
         [](IOS *ios) { ios_select_node(ios, 1); }},
        {IOS_V_INIT, "ios_select_fifo: event != IOS_V_SELECT; improper call sequence",
         [](IOS *ios) { ios_select_fifo(ios); }},
        {IOS_V_GENROW, "ios_select_lifo: event != IOS_V_SELECT; improper call sequence",
         [](IOS *ios) { ios_select_lifo(ios); }},
        {IOS_V_INTSOL, "ios_branch_on: event != IOS_V_BRANCH; improper call sequence",
         [](IOS *ios) { ios_branch_on(ios, 2, 1); }},
        {IOS_V_INIT, "ios_branch_first: event != IOS_V_BRANCH; improper call sequence",
         [](IOS *ios) { ios_branch_first(ios, nullptr); }},
        {IOS_V_GENCUT, "ios_branch_last: event != IOS_V_BRANCH; improper call sequence",
         [](IOS *ios) { ios_branch_last(ios, nullptr); }},
        {IOS_V_SELECT, "ios_branch_drtom: event != IOS_V_BRANCH; improper call sequence",
         [](IOS *ios) { ios_branch_drtom(ios, nullptr); }},
        {IOS_V_BRANCH, "ios_add_rows: event = IOS_V_BRANCH; improper call sequence",
         [](IOS *ios) { ios_add_rows(ios, 1); }},
        {IOS_V_GENCOL, "ios_add_rows: event = IOS_V_GENCOL; improper call sequence",
         [](IOS *ios) { ios_add_rows(ios, 1); }},
        {IOS_V_GENCUT, "ios_add_cols: event = IOS_V_GENCUT; improper call sequence",
         [](IOS *ios) { ios_add_cols(ios, 1); }},
        {IOS_V_GENROW, "ios_add_cols: event = IOS_V_GENROW; improper call sequence",
         [](IOS *ios) { ios_add_cols(ios, 1); }},
        {IOS_V_INTSOL, "ios_del_rows: event = IOS_V_INTSOL; improper call sequence",
         [](IOS *ios) { ios_del_rows(ios, 1, one); }},
        {IOS_V_GENCUT, "ios_del_cols: event = IOS_V_GENCUT; improper call sequence",
         [](IOS *ios) { ios_del_cols(ios, 1, one); }},
        {IOS_V_BRANCH, "ios_set_row_name: event = IOS_V_BRANCH; improper call sequence",
         [](IOS *ios) { ios_set_row_name(ios, 1, "r"); }},
        {IOS_V_SELECT, "ios_set_col_name: event = IOS_V_SELECT; improper call sequence",
         [](IOS *ios) { ios_set_col_name(ios, 1, "c"); }},
        {IOS_V_INTSOL, "ios_set_row_bnds: event = IOS_V_INTSOL; improper call sequence",
         [](IOS *ios) { ios_set_row_bnds(ios, 1, IET_FR, 0, 0); }},
        {IOS_V_BRANCH, "ios_set_col_bnds: event = IOS_V_BRANCH; improper call sequence",
         [](IOS *ios) { ios_set_col_bnds(ios, 1, IET_DB, 0, 1); }},
        {IOS_V_INTSOL, "ios_set_col_kind: event = IOS_V_INTSOL; improper call sequence",
         [](IOS *ios) { ios_set_col_kind(ios, 1, IOS_CONT); }},
        {IOS_V_BRANCH, "ios_set_obj_coef: event = IOS_V_BRANCH; improper call sequence",
         [](IOS *ios) { ios_set_obj_coef(ios, 1, 2.0); }},
        {IOS_V_GENCUT, "ios_set_obj_dir: event = IOS_V_GENCUT; improper call sequence",
         [](IOS *ios) { ios_set_obj_dir(ios, IOS_MIN); }},
        {IOS_V_INTSOL, "ios_set_mat_row: event = IOS_V_INTSOL; improper call sequence",
         [](IOS *ios) { ios_set_mat_row(ios, 1, 0, nullptr, nullptr); }},
        {IOS_V_SELECT, "ios_set_mat_col: event = IOS_V_SELECT; improper call sequence",
         [](IOS *ios) { ios_set_mat_col(ios, 1, 1, one, val); }},
        {IOS_V_BRANCH, "ios_set_row_stat: event = IOS_V_BRANCH; improper call sequence",
         [](IOS *ios) { ios_set_row_stat(ios, 1, IET_BS); }},
        {IOS_V_INTSOL, "ios_set_col_stat: event = IOS_V_INTSOL; improper call sequence",
         [](IOS *ios) { ios_set_col_stat(ios, 1, IET_BS); }},
        {IOS_V_DELNODE, "ios_get_num_rows: event = IOS_V_DELNODE; improper call sequence",
         [](IOS *ios) { ios_get_num_rows(ios); }},
        {IOS_V_TERM, "ios_get_num_cols: current subproblem does not exist",
         [](IOS *ios) { ios_get_num_cols(ios); }},
        {IOS_V_DELROW, "ios_get_num_nz: event = IOS_V_DELROW; improper call sequence",
         [](IOS *ios) { ios_get_num_nz(ios); }},
        {IOS_V_DELCOL, "ios_get_row_name: event = IOS_V_DELCOL; improper call sequence",
         [](IOS *ios) { ios_get_row_name(ios, 1); }},
        {IOS_V_DELNODE, "ios_get_col_name: event = IOS_V_DELNODE; improper call sequence",
         [](IOS *ios) { ios_get_col_name(ios, 1); }},
        {IOS_V_DELROW, "ios_get_row_bnds: event = IOS_V_DELROW; improper call sequence",
         [](IOS *ios) { ios_get_row_bnds(ios, 1, nullptr, nullptr); }},
        {IOS_V_DELCOL, "ios_get_col_bnds: event = IOS_V_DELCOL; improper call sequence",
         [](IOS *ios) { ios_get_col_bnds(ios, 1, nullptr, nullptr); }},
        {IOS_V_DELNODE, "ios_get_col_kind: event = IOS_V_DELNODE; improper call sequence",
         [](IOS *ios) { ios_get_col_kind(ios, 1); }},
        {IOS_V_DELROW, "ios_get_obj_coef: event = IOS_V_DELROW; improper call sequence",
         [](IOS *ios) { ios_get_obj_coef(ios, 1); }},
        {IOS_V_DELCOL, "ios_get_obj_dir: event = IOS_V_DELCOL; improper call sequence",
         [](IOS *ios) { ios_get_obj_dir(ios); }},
        {IOS_V_DELNODE, "ios_get_mat_row: event = IOS_V_DELNODE; improper call sequence",
         [](IOS *ios) { ios_get_mat_row(ios, 1, nullptr, nullptr); }},
        {IOS_V_DELROW, "ios_get_mat_col: event = IOS_V_DELROW; improper call sequence",
         [](IOS *ios) { ios_get_mat_col(ios, 1, nullptr, nullptr); }},
        {IOS_V_DELNODE, "ios_set_row_attr: event = IOS_V_DELNODE; improper call sequence",
         [](IOS *ios) { ios_set_row_attr(ios, 1, 0, 0); }},
        {IOS_V_DELROW, "ios_set_col_attr: event = IOS_V_DELROW; improper call sequence",
         [](IOS *ios) { ios_set_col_attr(ios, 1, 0, 0); }},
        {IOS_V_DELNODE, "ios_get_row_mark: event = IOS_V_DELNODE; improper call sequence",
         [](IOS *ios) { ios_get_row_mark(ios, 1); }},
        {IOS_V_INIT, "ios_get_row_mark: i = 0; row number out of range",
         [](IOS *ios) { ios_get_row_mark(ios, 0); }},
        {IOS_V_INIT, "ios_get_col_link: j = 0; column number out of range",
         [](IOS *ios) { ios_get_col_link(ios, 0); }},
        {IOS_V_DELCOL, "ios_get_col_mark: event = IOS_V_DELCOL; improper call sequence",
         [](IOS *ios) { ios_get_col_mark(ios, 2); }},
        {IOS_V_DELROW, "ios_get_row_link: event = IOS_V_DELROW; improper call sequence",
         [](IOS *ios) { ios_get_row_link(ios, 1); }},
        {IOS_V_DELNODE, "ios_check_name: event = IOS_V_DELNODE; improper call sequence",
         [](IOS *ios) { ios_check_name(ios, "a"); }},
        {IOS_V_DELNODE, "ios_p_status: event = IOS_V_DELNODE; improper call sequence",
         [](IOS *ios) { ios_p_status(ios); }},
        {IOS_V_TERM, "ios_d_status: current subproblem does not exist",
         [](IOS *ios) { ios_d_status(ios); }},
        {IOS_V_DELROW, "ios_get_row_soln: event = IOS_V_DELROW; improper call sequence",
         [](IOS *ios) { ios_get_row_soln(ios, 1, nullptr, nullptr); }},
        {IOS_V_DELCOL, "ios_get_col_soln: event = IOS_V_DELCOL; improper call sequence",
         [](IOS *ios) { ios_get_col_soln(ios, 1, nullptr, nullptr); }},
        {IOS_V_DELNODE, "ios_get_row_pi: event = IOS_V_DELNODE; improper call sequence",
         [](IOS *ios) { ios_get_row_pi(ios, 1); }},
        {IOS_V_DELROW, "ios_is_col_frac: event = IOS_V_DELROW; improper call sequence",
         [](IOS *ios) { ios_is_col_frac(ios, 1); }},
        {IOS_V_DELNODE, "ios_extract_lp: event = IOS_V_DELNODE; improper call sequence",
         [](IOS *ios) { ios_extract_lp(ios); }},
        {IOS_V_BRANCH, "ios_branch_on: branching already done",
         [](IOS *ios) {
             // Column 2 is fractional with value 1.5, so the first call succeeds and only the
             // repetition can fail.
             ios_branch_on(ios, 2, +1);
             ios_branch_on(ios, 2, +1);
         }},
        {IOS_V_BRANCH, "ios_branch_on: j = 1; non-fractional column not allowed to branch on",
         [](IOS *ios) { ios_branch_on(ios, 1, +1); }},
        {IOS_V_BRANCH, "ios_branch_on: j = 3; column number out of range",
         [](IOS *ios) { ios_branch_on(ios, 3, +1); }},
        {IOS_V_BRANCH, "ios_branch_on: next = 0; invalid parameter",
         [](IOS *ios) { ios_branch_on(ios, 2, 0); }},
        {IOS_V_SELECT, "ios_select_node: subproblem already selected",
         [](IOS *ios) {
             // The node comes from a selection routine and is therefore valid; the second
             // selection is the fault.
             int p = ios_select_fifo(ios);
             ios_select_node(ios, p);
             ios_select_node(ios, p);
         }},
        {IOS_V_SELECT, "ios_select_node: p = 99; invalid subproblem reference number",
         [](IOS *ios) { ios_select_node(ios, 99); }},
        {IOS_V_SELECT, "ios_select_node: p = 1; selecting inactive subproblem not allowed",
         [](IOS *ios) { ios_select_node(ios, 1); }},
    };
    for (const EventCase &c : cases) {
        SCOPED_TRACE(c.msg);
        // The whole search runs inside the checked statement, because the fault arises deep inside
        // the callback.
        EXPECT_FAULT(run_at(c), c.msg);
    }
}

TEST(IosEventsDeathTest, NumberZeroAnswersOnlyForWhatIsBeingDeleted) {
    // The expected texts are given as patterns below, so msg is not read here.
    const EventCase cases[] = {
        {IOS_V_DELROW, "", [](IOS *ios) { ios_get_col_mark(ios, 0); }},
        {IOS_V_DELCOL, "", [](IOS *ios) { ios_get_row_link(ios, 0); }},
    };
    // While a row is being deleted only the row hook is set, so asking for column 0 fails on the
    // missing column hook. The pattern leaves the file name and the line number open, so moving
    // the routine within src/ios does not break the test.
    EXPECT_FAULT_RE(run_at(cases[0]),
                    "Assertion failed: ios->hook_link.cgd != NULL; file src/ios/[a-z_]+.cpp; line");
    // The opposite case: a column is being deleted and the question is about row 0.
    EXPECT_FAULT_RE(run_at(cases[1]),
                    "Assertion failed: ios->hook_link.rgd != NULL; file src/ios/[a-z_]+.cpp; line");
}

TEST(IosEventsDeathTest, TheDriverRequiresBranchingAndSelection) {
    static const Mip mip = every_event();
    for (int event : {IOS_V_BRANCH, IOS_V_SELECT}) {
        Search s;
        s.mip = &mip;
        // The flag is computed anew for each event. Only the event under test is claimed as
        // handled, although nothing was done for it; the others are left to the callback's usual
        // work, so the search can get as far as IOS_V_SELECT.
        s.action = [event](IOS *ios, Search &search) { search.handled = ios->event == event; };
        EXPECT_FAULT(run(s), event == IOS_V_BRANCH
                                 ? "ios_driver: branching required but not performed"
                                 : "ios_driver: backtracking required but not performed");
    }
}

// One misuse outside the callback. The call receives a suite whose root is current and holds the
// small problem, with no event being served.
struct ManualCase {
    const char *msg;
    std::function<void(IOS *)> call;
};

TEST(IosEventsDeathTest, MisuseOutsideTheCallbackIsFatalInTheSuitesNames) {
    // The first array repeats index 1, which triggers the duplicate checks. The second names row
    // 3, one past the two rows of the small problem.
    static const int twice[] = {0, 1, 1}, three[] = {0, 3};
    static const double val[] = {0, 1.0, 2.0};
    // The faults of the node routines match those of the enumeration tree, but the message must
    // carry the name of the ios_ routine that the caller used.
    const std::vector<ManualCase> cases = {
        {"ios_revive_node: current subproblem already exists",
         [](IOS *ios) { ios_revive_node(ios, 1); }},
        {"ios_delete_tree: current subproblem still exists",
         [](IOS *ios) { ios_delete_tree(ios); }},
        {"ios_clone_node: p = 1; cloning current subproblem not allowed",
         [](IOS *ios) { ios_clone_node(ios, 1, 2, nullptr); }},
        {"ios_delete_node: p = 1; deleting current subproblem not allowed",
         [](IOS *ios) { ios_delete_node(ios, 1); }},
        {"ios_revive_node: p = 5; invalid subproblem reference number",
         [](IOS *ios) {
             // Without this the fault would be the node that is already current, not the invalid
             // number.
             ios_freeze_node(ios);
             ios_revive_node(ios, 5);
         }},
        {"ios_freeze_node: current subproblem does not exist",
         [](IOS *ios) {
             ios_freeze_node(ios);
             ios_freeze_node(ios);
         }},
        {"ios_get_next_node: p = 1; subproblem not in the active list",
         [](IOS *ios) {
             // The root is frozen because a current node cannot be cloned. The cloning then makes
             // it inactive and takes it off the active list. The null pointer shows that the
             // reference numbers are an optional output.
             ios_freeze_node(ios);
             ios_clone_node(ios, 1, 1, nullptr);
             ios_get_next_node(ios, 1);
         }},
        {"ios_get_prev_node: p = 7; invalid subproblem reference number",
         [](IOS *ios) { ios_get_prev_node(ios, 7); }},
        {"ios_get_up_node: p = 0; invalid subproblem reference number",
         [](IOS *ios) { ios_get_up_node(ios, 0); }},
        {"ios_solve_root: current subproblem is not the root subproblem",
         [](IOS *ios) {
             // Makes a child current in place of the root; everything else about the call is
             // valid.
             ios_freeze_node(ios);
             int ref[2];
             ios_clone_node(ios, 1, 1, ref);
             ios_revive_node(ios, ref[1]);
             ios_solve_root(ios);
         }},
        {"ios_solve_root: init_basis = 3; invalid parameter",
         [](IOS *ios) {
             // The accepted values are 0, 1 and 2, so 3 is the first one past the range.
             ios->init_basis = 3;
             ios_solve_root(ios);
         }},
        {"ios_solve_node: current subproblem does not exist",
         [](IOS *ios) {
             ios_freeze_node(ios);
             ios_solve_node(ios);
         }},
        {"ios_put_lp_soln: lp problem object seems to have been changed",
         [](IOS *ios) {
             // The extra row gives the extracted object 3 rows against 2 in the subproblem, so its
             // solution no longer fits.
             LPX *lp = ios_extract_lp(ios);
             lpx_add_rows(lp, 1);
             ios_put_lp_soln(ios, lp);
         }},
        {"ios_set_mat_row: i = 1; ind[2] = 1; duplicate column indices not allowed",
         [](IOS *ios) { ios_set_mat_row(ios, 1, 2, twice, val); }},
        {"ios_set_mat_col: j = 2; ind[2] = 1; duplicate row indices now allowed",
         [](IOS *ios) { ios_set_mat_col(ios, 2, 2, twice, val); }},
        {"ios_del_rows: num[1] = 3; row number out of range",
         [](IOS *ios) { ios_del_rows(ios, 1, three); }},
        {"ios_del_cols: num[2] = 1; duplicate column numbers not allowed",
         [](IOS *ios) { ios_del_cols(ios, 2, twice); }},
        {"ios_add_rows: nrs = 0; invalid parameter", [](IOS *ios) { ios_add_rows(ios, 0); }},
        {"ios_set_row_name: i = 2; invalid name",
         [](IOS *ios) { ios_set_row_name(ios, 2, "a b"); }},
        {"ios_set_row_bnds: i = 1; lb = 1; ub = 1; invalid row bounds",
         [](IOS *ios) { ios_set_row_bnds(ios, 1, IET_DB, 1, 1); }},
        {"ios_set_row_stat: i = 3; row number out of range",
         [](IOS *ios) { ios_set_row_stat(ios, 3, IET_BS); }},
        {"ios_set_col_kind: j = 1; kind = 520; invalid column kind",
         [](IOS *ios) { ios_set_col_kind(ios, 1, 520); }},
        {"ios_set_col_kind: j = 1; lb = 0.5; integer column needs integer lower bound",
         [](IOS *ios) {
             // The small problem makes its columns integer, and an integer column refuses a
             // fractional bound at once. The column is therefore made continuous first, given the
             // bound 0.5, and the change back to integer is what fails.
             ios_set_col_kind(ios, 1, IOS_CONT);
             ios_set_col_bnds(ios, 1, IET_LO, 0.5, 0);
             ios_set_col_kind(ios, 1, IOS_INT);
         }},
        {"ios_set_col_kind: j = 2; ub = 2.5; integer column needs integer upper bound",
         [](IOS *ios) {
             // The same three steps for the upper bound. The lower bound 1 is whole, so only 2.5
             // can be at fault.
             ios_set_col_kind(ios, 2, IOS_CONT);
             ios_set_col_bnds(ios, 2, IET_DB, 1, 2.5);
             ios_set_col_kind(ios, 2, IOS_INT);
         }},
        {"ios_set_col_kind: j = 1; fx = 1.5; integer column needs integer fixed value",
         [](IOS *ios) {
             // For a fixed column the single value 1.5 is reported as fx rather than as a lower or
             // upper bound.
             ios_set_col_kind(ios, 1, IOS_CONT);
             ios_set_col_bnds(ios, 1, IET_FX, 1.5, 1.5);
             ios_set_col_kind(ios, 1, IOS_INT);
         }},
        {"ios_set_col_bnds: j = 2; ub = 3.5; integer column needs integer upper bound",
         [](IOS *ios) { ios_set_col_bnds(ios, 2, IET_UP, 0, 3.5); }},
        {"ios_set_col_bnds: j = 1; lb = -0.25; integer column needs integer lower bound",
         [](IOS *ios) { ios_set_col_bnds(ios, 1, IET_DB, -0.25, 3); }},
        {"ios_set_col_bnds: j = 1; type = 400; invalid column type",
         [](IOS *ios) { ios_set_col_bnds(ios, 1, 400, 0, 0); }},
        {"ios_set_obj_dir: dir = 500; invalid direction flag",
         [](IOS *ios) { ios_set_obj_dir(ios, 500); }},
        {"ios_set_obj_coef: j = 3; column number out of range",
         [](IOS *ios) { ios_set_obj_coef(ios, 3, 1); }},
        {"ios_get_col_kind: j = 3; column number out of range",
         [](IOS *ios) { ios_get_col_kind(ios, 3); }},
        {"ios_is_col_frac: j = 0; column number out of range",
         [](IOS *ios) { ios_is_col_frac(ios, 0); }},
        {"ios_get_row_pi: i = 0; row number out of range",
         [](IOS *ios) { ios_get_row_pi(ios, 0); }},
    };
    for (const ManualCase &c : cases) {
        SCOPED_TRACE(c.msg);
        // Each case builds its own suite inside the checked statement, so the nodes frozen or
        // cloned by one case do not affect the next.
        EXPECT_FAULT(
            {
                Manual s;
                c.call(s.ios);
            },
            c.msg);
    }
}

} // namespace
