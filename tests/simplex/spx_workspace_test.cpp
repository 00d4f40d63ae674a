// Simplex workspace primitives: inversion, basic solution, multipliers,
// reduced costs, table rows and columns, updates and the basis change.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "simplex/spx_fixture.h"

namespace {

using spx_test::Lp;
using spx_test::Workspace;

std::vector<std::string> *g_lines = nullptr;

int capture(void *, const char *msg) {
    if (g_lines != nullptr) g_lines->push_back(msg);
    return 1;
}

struct Capture {
    std::vector<std::string> lines;
    Capture() {
        g_lines = &lines;
        lib_set_print_hook(nullptr, capture);
    }
    ~Capture() {
        lib_set_print_hook(nullptr, nullptr);
        g_lines = nullptr;
    }
};

// rows: r1 = x1 + 2 x2 in [0, 4], r2 = x1 - x2 >= 3; columns x1 in [0, 10],
// x2 >= 1; objective 5 + 3 x1 - x2.  Basis {r2, x1}; r1 at its upper bound,
// x2 at its lower bound, so that x1 = 2, r2 = 1 (violating its bound by 2).
Lp small_lp() {
    Lp lp(2, 2);
    lp.at(1, 1) = 1.0;
    lp.at(1, 2) = 2.0;
    lp.at(2, 1) = 1.0;
    lp.at(2, 2) = -1.0;
    lp.bounds(1, LPX_DB, 0.0, 4.0);
    lp.bounds(2, LPX_LO, 3.0, 0.0);
    lp.bounds(3, LPX_DB, 0.0, 10.0);
    lp.bounds(4, LPX_LO, 1.0, 0.0);
    lp.coef = {5.0, 0.0, 0.0, 3.0, -1.0};
    lp.tagx = {0, LPX_NU, LPX_BS, LPX_BS, LPX_NL};
    return lp;
}

TEST(SpxWorkspace, BasicSolutionMultipliersAndReducedCosts) {
    Workspace w(small_lp());
    ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
    EXPECT_EQ(w->b_stat, LPX_B_VALID);
    // Headers are built in variable order: basic r2, x1; non-basic r1, x2.
    EXPECT_EQ(w->indx[1], 2);
    EXPECT_EQ(w->indx[2], 3);
    EXPECT_EQ(w->indx[3], 1);
    EXPECT_EQ(w->indx[4], 4);
    EXPECT_NEAR(w->bbar[1], 1.0, 1e-12);
    EXPECT_NEAR(w->bbar[2], 2.0, 1e-12);
    EXPECT_NEAR(spx_check_bbar(w.get(), 0.0), 2.0, 1e-12);
    EXPECT_NEAR(spx_check_bbar(w.get(), 0.4), 2.0, 1e-12); // (3 - 1) / (1 + 3) = 0.5
    EXPECT_EQ(spx_check_bbar(w.get(), 0.6), 0.0);
    EXPECT_EQ(w->p_stat, LPX_P_INFEAS);
    EXPECT_NEAR(spx_eval_obj(w.get()), 5.0 + 3.0 * 2.0 - 1.0, 1e-12);
    // z = 5 + 3 r1 - 7 x2 in terms of the non-basic variables.
    EXPECT_NEAR(w->pi[1], -3.0, 1e-12);
    EXPECT_NEAR(w->pi[2], 0.0, 1e-12);
    EXPECT_NEAR(w->cbar[1], 3.0, 1e-12);
    EXPECT_NEAR(w->cbar[2], -7.0, 1e-12);
    // r1 at its upper bound with d = 3 > 0 is dual infeasible; x2 at its
    // lower bound with d = -7 too.
    EXPECT_NEAR(spx_check_cbar(w.get(), 1e-7), 10.0, 1e-12);
    // r2 = r1 - 3 x2, x1 = r1 - 2 x2.
    double col[3];
    spx_eval_col(w.get(), 2, col, 0);
    EXPECT_NEAR(col[1], -3.0, 1e-12);
    EXPECT_NEAR(col[2], -2.0, 1e-12);
    double rho[3], row[3];
    spx_eval_rho(w.get(), 1, rho);
    spx_eval_row(w.get(), rho, row);
    EXPECT_NEAR(row[1], 1.0, 1e-12);
    EXPECT_NEAR(row[2], -3.0, 1e-12);
}

TEST(SpxWorkspace, BoundFlipMovesTheBasicSolutionAlongTheColumn) {
    Workspace w(small_lp());
    ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
    w->it_lim = 1;
    w->q = 1; // r1, double-bounded at its upper bound
    w->p = -1;
    spx_eval_col(w.get(), w->q, w->aq, 0);
    double obj = spx_eval_obj(w.get());
    spx_update_bbar(w.get(), &obj);
    EXPECT_NEAR(w->bbar[1], 1.0 - 4.0, 1e-12);
    EXPECT_NEAR(w->bbar[2], 2.0 - 4.0, 1e-12);
    EXPECT_EQ(spx_change_basis(w.get()), 0);
    EXPECT_EQ(w->tagx[1], LPX_NL);
    EXPECT_EQ(w->it_cnt, 1);
    EXPECT_EQ(w->it_lim, 0);
    EXPECT_NEAR(obj, spx_eval_obj(w.get()), 1e-12);
    EXPECT_LT(spx_err_in_bbar(w.get()), 1e-12);
    // And back from the lower bound: (lb - ub) * aq.
    w->it_lim = -1;
    spx_update_bbar(w.get(), nullptr);
    EXPECT_NEAR(w->bbar[1], 1.0, 1e-12);
    EXPECT_EQ(spx_change_basis(w.get()), 0);
    EXPECT_EQ(w->tagx[1], LPX_NU);
    EXPECT_EQ(w->it_lim, -1);
    EXPECT_EQ(w->it_cnt, 2);
}

TEST(SpxWorkspace, PivotKeepsHeadersAndUpdatedArraysConsistent) {
    Workspace w(small_lp());
    ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
    // x2 enters, r2 leaves at its lower bound.
    w->q = 2;
    w->p = 1;
    w->p_tag = LPX_NL;
    spx_eval_col(w.get(), w->q, w->aq, 1);
    spx_eval_rho(w.get(), w->p, w->rho);
    spx_eval_row(w.get(), w->rho, w->ap);
    spx_update_bbar(w.get(), nullptr);
    spx_update_pi(w.get());
    spx_update_cbar(w.get(), 0);
    EXPECT_EQ(spx_change_basis(w.get()), 0);
    for (int k = 1; k <= 4; k++) EXPECT_EQ(w->indx[w->posx[k]], k);
    EXPECT_EQ(w->tagx[2], LPX_NL);
    EXPECT_EQ(w->tagx[4], LPX_BS);
    EXPECT_EQ(w->posx[4], 1);
    EXPECT_EQ(w->posx[2], 2 + 2);
    EXPECT_LT(spx_err_in_bbar(w.get()), 1e-12);
    EXPECT_LT(spx_err_in_pi(w.get()), 1e-12);
    EXPECT_LT(spx_err_in_cbar(w.get(), 1), 1e-12);
    // r2 = r1 - 3 x2 = 3 with r1 = 4: x2 = 1/3, x1 = r1 - 2 x2 = 10/3.
    EXPECT_NEAR(w->bbar[1], 1.0 / 3.0, 1e-12);
    EXPECT_NEAR(w->bbar[2], 10.0 / 3.0, 1e-12);
}

// The pivot row gathers rho'*N through the rows of A, listing the columns it
// reaches or, for a dense rho, taking them all in position order; both must
// give the sums of the definition, in the order of the rows, to the last bit.
TEST(SpxWorkspace, PivotRowIsTheDefinitionForSparseAndDenseRho) {
    const int m = 30, n = 90;
    Lp lp(m, n);
    unsigned state = 12345;
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 8; };
    for (int i = 1; i <= m; i++)
        for (int j = 1; j <= n; j++)
            if (next() % 100 < (i <= 3 ? 60u : 6u)) lp.at(i, j) = 0.25 * (next() % 17) - 2.0;
    for (int k = 1; k <= m + n; k++) lp.bounds(k, LPX_DB, -1.0, 1.0);
    // A basis of a third structural columns, the rest slacks; the identity
    // columns keep it non-singular as long as each structural one has its
    // own row, so the structural ones replace slacks of rows they have.
    for (int k = 1; k <= m + n; k++) lp.tagx[k] = k <= m ? LPX_BS : LPX_NL;
    for (int j = 1, i = 4; j <= n && i <= m; j += 3) {
        if (lp.at(i, j) == 0.0) continue;
        lp.tagx[i++] = LPX_NL;
        lp.tagx[m + j] = LPX_BS;
    }
    Workspace w(lp);
    ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
    std::vector<double> row(1 + n);
    for (int i = 1; i <= m; i++) {
        SCOPED_TRACE(i);
        for (int dense = 0; dense <= 1; dense++) {
            // rho from the basis (the rows 1..3 make it dense) or a unit one.
            if (dense)
                spx_eval_rho(w.get(), i, w->rho);
            else
                for (int ii = 1; ii <= m; ii++) w->rho[ii] = ii == i ? 1.0 : 0.0;
            spx_eval_row(w.get(), w->rho, w->ap);
            for (int j = 1; j <= n; j++) {
                int k = w->indx[m + j];
                double v = 0.0;
                if (k <= m) {
                    v = w->rho[k] != 0.0 ? -w->rho[k] : 0.0;
                } else {
                    for (int ii = 1; ii <= m; ii++)
                        if (w->rho[ii] != 0.0 && lp.at(ii, k - m) != 0.0)
                            v += w->rho[ii] * lp.at(ii, k - m);
                }
                ASSERT_EQ(w->ap[j], v) << "position " << j;
            }
        }
    }
}

// Two structural columns with the same elements cannot both be basic.
Lp singular_lp() {
    Lp lp(2, 2);
    lp.at(1, 1) = lp.at(1, 2) = 1.0;
    lp.at(2, 1) = lp.at(2, 2) = 2.0;
    for (int k = 1; k <= 4; k++) lp.bounds(k, LPX_LO, 0.0, 0.0);
    lp.tagx = {0, LPX_NL, LPX_NL, LPX_BS, LPX_BS};
    return lp;
}

TEST(SpxWorkspace, SingularBasisTriesThreeTolerances) {
    struct Case {
        int msg_lev;
        std::vector<std::string> lines;
    } cases[] = {
        {3,
         {"spx_invert: trying to factorize the basis using threshold tolerance 0.3",
          "spx_invert: trying to factorize the basis using threshold tolerance 0.7",
          "spx_invert: the basis matrix is singular"}},
        {1, {"spx_invert: the basis matrix is singular"}},
        {0, {}},
    };
    for (const Case &c : cases) {
        Workspace w(singular_lp());
        w->msg_lev = c.msg_lev;
        Capture cap;
        EXPECT_EQ(spx_warm_up(w.get()), LPX_E_SING);
        EXPECT_EQ(cap.lines, c.lines);
        EXPECT_EQ(w->b_stat, LPX_B_UNDEF);
        EXPECT_EQ(w->p_stat, LPX_P_UNDEF);
    }
}

TEST(SpxWorkspace, WarmUpRejectsEmptyProblemsAndWrongBasisSizes) {
    {
        Lp lp(2, 2);
        lp.tagx = {0, LPX_BS, LPX_BS, LPX_BS, LPX_NF}; // three basic variables
        Workspace w(lp);
        EXPECT_EQ(spx_warm_up(w.get()), LPX_E_BADB);
    }
    {
        Lp lp(2, 2);
        lp.tagx = {0, LPX_BS, LPX_NF, LPX_NF, LPX_NF}; // one basic variable
        Workspace w(lp);
        EXPECT_EQ(spx_warm_up(w.get()), LPX_E_BADB);
    }
    {
        Lp lp(0, 2);
        lp.tagx = {0, LPX_NF, LPX_NF};
        Workspace w(lp);
        EXPECT_EQ(spx_warm_up(w.get()), LPX_E_EMPTY);
    }
}

TEST(SpxWorkspaceDeathTest, CallingOrderIsChecked) {
    Workspace w(small_lp());
    EXPECT_FAULT_RE(spx_ftran(w.get(), w->bbar, 0),
                    "Assertion failed: spx->b_stat == LPX_B_VALID; file "
                    "src/simplex/spx_workspace.cpp; line [0-9]+");
    ASSERT_EQ(spx_warm_up(w.get()), LPX_E_OK);
    w->p = 1;
    w->q = 1;
    w->p_tag = LPX_NU; // r2 has no upper bound
    EXPECT_FAULT_RE(spx_change_basis(w.get()), "Assertion failed: p_tag == LPX_NL; file ");
    w->p = -1;
    w->q = 2; // x2 is not double-bounded
    EXPECT_FAULT_RE(spx_update_bbar(w.get(), nullptr), "Assertion failed: typx\\[k\\] == LPX_DB");
}

} // namespace
