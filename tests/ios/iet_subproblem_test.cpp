// Enumeration tree: the current subproblem (rows and columns, names, bounds,
// statuses, objective, patterns), what reviving a node rebuilds after edits
// in its ancestors, and the deletion hook.

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ios/iet_test_util.h"

using iet_test::id_of;
using iet_test::tag;
using iet_test::Tree;

namespace {

// A tree whose root is current with m rows and n columns.
struct Root {
    Tree t;
    // Node 1 stays current for the test body. A count of zero is skipped here because the add
    // calls refuse it.
    Root(int m, int n) {
        iet_revive_node(t, 1);
        if (m > 0) iet_add_rows(t, m);
        if (n > 0) iet_add_cols(t, n);
    }
};

using Triple = std::tuple<int, int, double>; // row, column, value

// The matrix of the current subproblem, read by rows and checked against
// the column lists and the count of non-zeros.
std::vector<Triple> matrix(IET *iet) {
    // The row lists give the elements row by row and the column lists column by column. Sorting
    // both makes them comparable, whatever the order inside a list, and lets the tests write the
    // expected matrix in row order.
    int m = iet_get_num_rows(iet), n = iet_get_num_cols(iet);
    std::vector<int> ind(1 + std::max(m, n));
    std::vector<double> val(1 + std::max(m, n));
    std::vector<Triple> by_rows, by_cols;
    for (int i = 1; i <= m; i++) {
        int len = iet_get_mat_row(iet, i, ind.data(), val.data());
        for (int t = 1; t <= len; t++) by_rows.emplace_back(i, ind[t], val[t]);
    }
    for (int j = 1; j <= n; j++) {
        int len = iet_get_mat_col(iet, j, ind.data(), val.data());
        EXPECT_EQ(iet_get_mat_col(iet, j, nullptr, nullptr), len);
        for (int t = 1; t <= len; t++) by_cols.emplace_back(ind[t], j, val[t]);
    }
    std::sort(by_rows.begin(), by_rows.end());
    std::sort(by_cols.begin(), by_cols.end());
    EXPECT_EQ(by_rows, by_cols) << "row and column lists agree";
    EXPECT_EQ(static_cast<int>(by_rows.size()), iet_get_num_nz(iet));
    return by_rows;
}

// Numbers shift when rows are deleted but links do not, so the ids tell which rows are left and in
// what order.
std::vector<intptr_t> row_ids(IET *iet) {
    std::vector<intptr_t> ids;
    for (int i = 1; i <= iet_get_num_rows(iet); i++) ids.push_back(id_of(iet_get_row_link(iet, i)));
    return ids;
}

TEST(IetSubproblem, NewRowsAreFreeAndBasicNewColumnsFixedAtZero) {
    Root r(0, 0);
    EXPECT_EQ(iet_add_rows(r.t, 2), 2) << "the new number of rows";
    EXPECT_EQ(iet_add_rows(r.t, 1), 3);
    EXPECT_EQ(iet_add_cols(r.t, 4), 4);
    // Starting at -1 shows that the getter really wrote the zeros expected next.
    double lb = -1, ub = -1;
    EXPECT_EQ(iet_get_row_bnds(r.t, 3, &lb, &ub), IET_FR);
    EXPECT_EQ(lb, 0.0);
    EXPECT_EQ(ub, 0.0);
    EXPECT_EQ(iet_get_row_stat(r.t, 3), IET_BS);
    EXPECT_EQ(iet_get_col_bnds(r.t, 4, &lb, &ub), IET_FX);
    EXPECT_EQ(iet_get_col_bnds(r.t, 4, nullptr, nullptr), IET_FX);
    EXPECT_EQ(iet_get_col_stat(r.t, 4), IET_NS);
    EXPECT_EQ(iet_get_obj_coef(r.t, 4), 0.0);
    EXPECT_EQ(iet_get_row_name(r.t, 1), nullptr);
    EXPECT_EQ(iet_get_col_link(r.t, 2), nullptr);
    EXPECT_EQ(iet_get_row_locl(r.t, 2), nullptr);
    // Capacities double as needed, and the records survive.
    iet_set_row_link(r.t, 1, tag(1));
    iet_add_rows(r.t, 120);
    iet_add_cols(r.t, 97);
    EXPECT_EQ(r.t->m_max, 200);
    EXPECT_EQ(r.t->n_max, 200);
    EXPECT_EQ(iet_get_row_link(r.t, 1), tag(1));
}

TEST(IetSubproblem, BoundsAreStoredByTypeAndMoveANonBasicStatus) {
    struct Case {
        int type;
        double lb, ub;
        int stat_before;
        double want_lb, want_ub;
        int want_stat;
    };
    // A basic status stays. A non-basic one follows the type, and IET_DB leaves a choice: IET_NU
    // is kept even for 1 and 2, while a status that does not fit goes to the bound nearer zero. So
    // -5 and 2 give IET_NU, 1 and 2 give IET_NL, and the tie of -2 and 2 gives IET_NL.
    const Case cases[] = {
        {IET_FR, 1, 2, IET_NS, 0, 0, IET_NF},   {IET_LO, 1, 2, IET_NF, 1, 0, IET_NL},
        {IET_UP, 1, 2, IET_NL, 0, 2, IET_NU},   {IET_FX, 3, 9, IET_NU, 3, 3, IET_NS},
        {IET_DB, 1, 2, IET_NU, 1, 2, IET_NU},   {IET_DB, -5, 2, IET_NF, -5, 2, IET_NU},
        {IET_DB, -2, 2, IET_NF, -2, 2, IET_NL}, {IET_DB, 1, 2, IET_NS, 1, 2, IET_NL},
        {IET_FX, 3, 9, IET_BS, 3, 3, IET_BS},   {IET_DB, -5, 2, IET_BS, -5, 2, IET_BS},
    };
    for (const Case &c : cases) {
        Root r(1, 1);
        // Any starting status, whatever the type allows.
        r.t->row[1]->stat = c.stat_before;
        // Written straight into the record, because the status setter would fit it to the type: a
        // new column is fixed, so IET_NF would turn into IET_NS.
        r.t->col[1]->stat = c.stat_before;
        iet_set_col_bnds(r.t, 1, c.type, c.lb, c.ub);
        iet_set_row_bnds(r.t, 1, c.type, c.lb, c.ub);
        double lb, ub;
        EXPECT_EQ(iet_get_col_bnds(r.t, 1, &lb, &ub), c.type);
        EXPECT_EQ(lb, c.want_lb);
        EXPECT_EQ(ub, c.want_ub);
        EXPECT_EQ(iet_get_col_stat(r.t, 1), c.want_stat) << c.type << " " << c.stat_before;
        EXPECT_EQ(iet_get_row_bnds(r.t, 1, &lb, &ub), c.type);
        EXPECT_EQ(lb, c.want_lb);
        EXPECT_EQ(iet_get_row_stat(r.t, 1), c.want_stat);
    }
}

TEST(IetSubproblem, NonBasicStatusesFitTheType) {
    struct Case {
        int type, stat, want;
    };
    // Here the type is set first and the status after it. With the double bounds -1 and 1, IET_NU
    // and IET_NL both fit and are kept, while IET_NF and IET_NS become IET_NL. IET_BS goes with a
    // fixed type too.
    const Case cases[] = {
        {IET_FR, IET_NL, IET_NF}, {IET_LO, IET_NU, IET_NL}, {IET_UP, IET_NL, IET_NU},
        {IET_FX, IET_NF, IET_NS}, {IET_DB, IET_NU, IET_NU}, {IET_DB, IET_NL, IET_NL},
        {IET_DB, IET_NF, IET_NL}, {IET_DB, IET_NS, IET_NL}, {IET_FX, IET_BS, IET_BS},
    };
    for (const Case &c : cases) {
        Root r(1, 1);
        iet_set_row_bnds(r.t, 1, c.type, -1, 1);
        iet_set_col_bnds(r.t, 1, c.type, -1, 1);
        iet_set_row_stat(r.t, 1, c.stat);
        iet_set_col_stat(r.t, 1, c.stat);
        EXPECT_EQ(iet_get_row_stat(r.t, 1), c.want) << c.type << " " << c.stat;
        EXPECT_EQ(iet_get_col_stat(r.t, 1), c.want) << c.type << " " << c.stat;
    }
}

TEST(IetSubproblem, NamesAreCheckedAndKept) {
    Root r(1, 1);
    EXPECT_EQ(iet_check_name(r.t, "row_1"), 0);
    // The limit lies between this line and the next: 255 characters pass, 256 do not.
    EXPECT_EQ(iet_check_name(r.t, std::string(255, 'x').c_str()), 0);
    EXPECT_EQ(iet_check_name(r.t, std::string(256, 'x').c_str()), 1);
    EXPECT_EQ(iet_check_name(r.t, ""), 1);
    EXPECT_EQ(iet_check_name(r.t, "a b"), 1);
    EXPECT_EQ(iet_check_name(r.t, "tab\there"), 1);
    // The temporary string is gone at the end of this statement, so the name read back below has
    // to be the tree's own copy.
    iet_set_row_name(r.t, 1, std::string(255, 'r').c_str());
    iet_set_col_name(r.t, 1, "c");
    EXPECT_EQ(std::string(iet_get_row_name(r.t, 1)), std::string(255, 'r'));
    EXPECT_STREQ(iet_get_col_name(r.t, 1), "c");
    iet_set_col_name(r.t, 1, nullptr);
    EXPECT_EQ(iet_get_col_name(r.t, 1), nullptr);
}

TEST(IetSubproblem, PatternsReplaceWholeRowsAndColumns) {
    Root r(3, 3);
    // Indices start at entry 1 and need not ascend: column 3 comes before column 1 here.
    int ind[] = {0, 3, 1};
    double val[] = {0, 2.5, -1.0};
    iet_set_mat_row(r.t, 2, 2, ind, val);
    EXPECT_EQ(matrix(r.t), (std::vector<Triple>{{2, 1, -1.0}, {2, 3, 2.5}}));
    int rows[] = {0, 1, 2, 3};
    double ones[] = {0, 1, 1, 1};
    // The -1.0 in row 2 gives way to 1.0, while the 2.5 lies in column 3, outside the column being
    // set, and stays.
    iet_set_mat_col(r.t, 1, 3, rows, ones);
    EXPECT_EQ(matrix(r.t),
              (std::vector<Triple>{{1, 1, 1.0}, {2, 1, 1.0}, {2, 3, 2.5}, {3, 1, 1.0}}));
    // Length 0 empties the row, and the arrays may then be null. The elements must leave the
    // column lists as well, which matrix() checks.
    iet_set_mat_row(r.t, 2, 0, nullptr, nullptr);
    EXPECT_EQ(matrix(r.t), (std::vector<Triple>{{1, 1, 1.0}, {3, 1, 1.0}}));
    iet_set_obj_coef(r.t, 0, 7.5);
    iet_set_obj_coef(r.t, 3, -2.0);
    EXPECT_EQ(iet_get_obj_coef(r.t, 0), 7.5);
    EXPECT_EQ(iet_get_obj_coef(r.t, 3), -2.0);
}

TEST(IetSubproblem, DeletedRowsAndColumnsLeaveTheOthersNumberedInOrder) {
    Root r(5, 4);
    for (int i = 1; i <= 5; i++) iet_set_row_link(r.t, i, tag(10 + i));
    for (int j = 1; j <= 4; j++) iet_set_col_link(r.t, j, tag(20 + j));
    int cols[] = {0, 1, 2, 3, 4};
    double vals[] = {0, 1, 2, 3, 4};
    for (int i = 1; i <= 5; i++) iet_set_mat_row(r.t, i, 4, cols, vals);
    // Given out of order on purpose of the check below: both numbers mean rows as they stood
    // before the call, so 4 and 1 remove ids 14 and 11.
    int rows_gone[] = {0, 4, 1};
    iet_del_rows(r.t, 2, rows_gone);
    EXPECT_EQ(row_ids(r.t), (std::vector<intptr_t>{12, 13, 15}));
    int cols_gone[] = {0, 2};
    iet_del_cols(r.t, 1, cols_gone);
    EXPECT_EQ(iet_get_num_cols(r.t), 3);
    EXPECT_EQ(id_of(iet_get_col_link(r.t, 2)), 23);
    // The full 5 by 4 matrix had 20 elements; 3 rows and 3 columns remain, which leaves 9.
    EXPECT_EQ(matrix(r.t).size(), 9u);
    EXPECT_EQ(iet_get_num_nz(r.t), 9);
    // Rows introduced here stay the last ones, so more can follow.
    EXPECT_EQ(iet_add_rows(r.t, 1), 4);
}

// Rows and columns of the root deleted in a child come back in a sibling;
// rows added in a child and deleted there vanish with a hook call.
TEST(IetRevive, DeletionsStayInTheirBranch) {
    struct Call {
        int event;
        // A string rather than the hook's pointer, because the row or column that owns the name is
        // being deleted.
        std::string name;
        intptr_t link;
        bool operator==(const Call &) const = default;
    };
    // Declared before the tree so that it is destroyed after it: the hook holds its address and
    // may run while the tree is torn down.
    std::vector<Call> calls;
    Tree t;
    iet_install_hook(
        t,
        [](void *info, int event, const char *name, void *link) {
            static_cast<std::vector<Call> *>(info)->push_back(
                {event, name == nullptr ? "" : name, id_of(link)});
        },
        &calls);
    iet_revive_node(t, 1);
    iet_add_rows(t, 3);
    iet_add_cols(t, 2);
    for (int i = 1; i <= 3; i++) iet_set_row_link(t, i, tag(i));
    iet_set_col_link(t, 1, tag(101));
    iet_set_col_link(t, 2, tag(102));
    iet_freeze_node(t);
    std::vector<int> kids = t.clone(1, 2);
    iet_revive_node(t, kids[0]);
    int first[] = {0, 1};
    iet_del_rows(t, 1, first);
    iet_del_cols(t, 1, first);
    // Two rows of the root remain at this point, so the new ones get numbers 3 and 4.
    iet_add_rows(t, 2);
    iet_set_row_name(t, 3, "new_a");
    iet_set_row_link(t, 3, tag(4));
    iet_set_row_link(t, 4, tag(5));
    // Row 3 was added in this very node, so no other node can need it and it is destroyed at once.
    int added[] = {0, 3};
    iet_del_rows(t, 1, added);
    // Only new_a is told of. Row 1 and column 1 still belong to the root, so deleting them here
    // makes no call.
    EXPECT_EQ(calls, (std::vector<Call>{{IET_DEL_ROW, "new_a", 4}}));
    EXPECT_EQ(row_ids(t), (std::vector<intptr_t>{2, 3, 5}));
    iet_freeze_node(t);
    iet_revive_node(t, kids[1]);
    EXPECT_EQ(row_ids(t), (std::vector<intptr_t>{1, 2, 3}));
    EXPECT_EQ(iet_get_num_cols(t), 2);
    iet_freeze_node(t);
    iet_revive_node(t, kids[0]);
    // Reviving has to repeat this node's own changes on the rows of the root: 1, 2, 3 without 1,
    // then 5 added.
    EXPECT_EQ(row_ids(t), (std::vector<intptr_t>{2, 3, 5}));
    EXPECT_EQ(id_of(iet_get_col_link(t, 1)), 102);
    iet_freeze_node(t);
    calls.clear();
    // Rows deleted in a descendant are told of once, when their host goes:
    // the node's rows, then its columns, then the node itself.
    iet_set_node_link(t, kids[0], tag(-1));
    iet_set_node_link(t, 1, tag(-2));
    iet_delete_node(t, kids[0]);
    // Row 5 is the one row this node still hosts. Row 1, deleted here earlier, is not reported, as
    // its host, the root, remains.
    EXPECT_EQ(calls, (std::vector<Call>{{IET_DEL_ROW, "", 5}, {IET_DEL_NODE, "", -1}}));
    calls.clear();
    // With its last child gone the root is deleted too, so one call yields the events of two
    // nodes. The child's link was never set, hence the 0.
    iet_delete_node(t, kids[1]);
    EXPECT_EQ(calls, (std::vector<Call>{{IET_DEL_NODE, "", 0},
                                        {IET_DEL_ROW, "", 1},
                                        {IET_DEL_ROW, "", 2},
                                        {IET_DEL_ROW, "", 3},
                                        {IET_DEL_COL, "", 101},
                                        {IET_DEL_COL, "", 102},
                                        {IET_DEL_NODE, "", -2}}));
}

TEST(IetRevive, APatternReplacedInAChildStaysInItsBranch) {
    Tree t;
    iet_revive_node(t, 1);
    iet_add_rows(t, 2);
    iet_add_cols(t, 3);
    int ind[] = {0, 1, 2, 3};
    double val[] = {0, 1, 2, 3};
    iet_set_mat_row(t, 1, 3, ind, val);
    iet_set_mat_row(t, 2, 2, ind, val);
    iet_freeze_node(t);
    std::vector<int> kids = t.clone(1, 2);
    iet_revive_node(t, kids[0]);
    double other[] = {0, 9, 8};
    int cols[] = {0, 3, 2};
    iet_set_mat_row(t, 1, 2, cols, other);
    const std::vector<Triple> child = matrix(t);
    iet_freeze_node(t);
    iet_revive_node(t, kids[0]);
    EXPECT_EQ(matrix(t), child);
    iet_freeze_node(t);
    iet_revive_node(t, kids[1]);
    EXPECT_EQ(matrix(t), (std::vector<Triple>{
                             {1, 1, 1.0}, {1, 2, 2.0}, {1, 3, 3.0}, {2, 1, 1.0}, {2, 2, 2.0}}));
}

// A column's pattern set in the root and a row's set deeper: the element the
// root stored for the column is not linked when the deeper node is revived.
TEST(IetRevive, ADeeperRowPatternHidesTheColumnElementOfTheRoot) {
    Tree t;
    iet_revive_node(t, 1);
    iet_add_rows(t, 2);
    iet_add_cols(t, 2);
    int rows[] = {0, 1, 2};
    double val[] = {0, 5, 6};
    // The root now stores (1,1) = 5 and (2,1) = 6, both as elements of column 1.
    iet_set_mat_col(t, 1, 2, rows, val);
    iet_freeze_node(t);
    int child = t.clone(1, 1)[0];
    iet_revive_node(t, child);
    int cols[] = {0, 2};
    double one[] = {0, 1};
    // Replacing row 1 by the single element (1,2) = 1 drops (1,1) in this branch, though the root
    // still has it stored.
    iet_set_mat_row(t, 1, 1, cols, one);
    iet_freeze_node(t);
    // The grandchild has no edits of its own, so its matrix comes wholly from its two ancestors:
    // (1,1) = 5 has to give way to the child's row, while (2,1) = 6 stays, because row 2 was not
    // replaced.
    int grandchild = t.clone(child, 1)[0];
    iet_revive_node(t, grandchild);
    EXPECT_EQ(matrix(t), (std::vector<Triple>{{1, 2, 1.0}, {2, 1, 6.0}}));
    EXPECT_EQ(iet_get_num_nz(t), 2);
}

TEST(IetRevive, DeletingTheTreeGivesBackEveryBlock) {
    ovx_test::MemSnapshot snap;
    {
        // The inner scope destroys the tree before the memory is compared.
        Tree t;
        iet_revive_node(t, 1);
        iet_add_rows(t, 60);
        iet_add_cols(t, 130);
        iet_set_row_name(t, 3, "a_name_longer_than_one_segment");
        int ind[] = {0, 1, 2};
        double val[] = {0, 1, 2};
        iet_set_mat_row(t, 3, 2, ind, val);
        iet_set_obj_coef(t, 0, 1.0);
        iet_freeze_node(t);
        std::vector<int> kids = t.clone(1, 30);
        iet_revive_node(t, kids[5]);
        iet_set_mat_col(t, 2, 2, ind, val);
        iet_set_col_bnds(t, 1, IET_DB, 0, 1);
        int gone[] = {0, 7};
        iet_del_rows(t, 1, gone);
        iet_freeze_node(t);
        // Only one child is deleted by hand; the other 29 and the root are left to the tree's
        // destructor.
        iet_delete_node(t, kids[0]);
    }
    EXPECT_TRUE(snap.unchanged());
}

struct FaultCase {
    const char *msg;
    std::function<void(IET *)> call;
};

TEST(IetSubproblemDeathTest, MisuseIsFatal) {
    // Static, so that the lambdas below can use them without capturing. The 4 is one past the last
    // row, and v0 has its zero at entry 2.
    static const int one[] = {0, 1}, two_ones[] = {0, 1, 1}, zero[] = {0, 0}, four[] = {0, 1, 4};
    static const double v[] = {0, 1, 2}, v0[] = {0, 1, 0};
    // Each case gets 3 rows and 2 columns, so 4 is the first row number out of range and 3 the
    // first column number. The message names the offending entry, so a fault reported at entry 2
    // shows that entry 1 was accepted.
    const std::vector<FaultCase> cases = {
        {"iet_add_rows: nrs = 0; invalid parameter", [](IET *t) { iet_add_rows(t, 0); }},
        {"iet_add_cols: ncs = -1; invalid parameter", [](IET *t) { iet_add_cols(t, -1); }},
        {"iet_del_rows: nrs = 0; invalid parameter", [](IET *t) { iet_del_rows(t, 0, one); }},
        {"iet_del_rows: num[2] = 4; row number out of range",
         [](IET *t) { iet_del_rows(t, 2, four); }},
        {"iet_del_rows: num[2] = 1; duplicate row numbers not allowed",
         [](IET *t) { iet_del_rows(t, 2, two_ones); }},
        {"iet_del_cols: num[1] = 0; column number out of range",
         [](IET *t) { iet_del_cols(t, 1, zero); }},
        {"iet_del_cols: num[2] = 1; duplicate column numbers not allowed",
         [](IET *t) { iet_del_cols(t, 2, two_ones); }},
        {"iet_set_row_name: i = 1; invalid name", [](IET *t) { iet_set_row_name(t, 1, ""); }},
        {"iet_set_col_name: j = 2; invalid name",
         [](IET *t) { iet_set_col_name(t, 2, std::string(256, 'c').c_str()); }},
        {"iet_get_row_bnds: i = 4; row number out of range",
         [](IET *t) { iet_get_row_bnds(t, 4, nullptr, nullptr); }},
        {"iet_set_col_stat: j = 0; column number out of range",
         [](IET *t) { iet_set_col_stat(t, 0, IET_BS); }},
        {"iet_set_row_bnds: i = 1; type = 416; invalid row type",
         [](IET *t) { iet_set_row_bnds(t, 1, 416, 0, 0); }},
        {"iet_set_row_bnds: i = 1; lb = 2; ub = 1; invalid row bounds",
         [](IET *t) { iet_set_row_bnds(t, 1, IET_DB, 2, 1); }},
        {"iet_set_col_bnds: j = 1; type = 410; invalid column type",
         [](IET *t) { iet_set_col_bnds(t, 1, 410, 0, 0); }},
        {"iet_set_col_bnds: j = 2; lb = 0.1; ub = 0.1; invalid column bounds",
         [](IET *t) { iet_set_col_bnds(t, 2, IET_DB, 0.1, 0.1); }},
        {"iet_set_obj_coef: j = 3; column number out of range",
         [](IET *t) { iet_set_obj_coef(t, 3, 1.0); }},
        {"iet_get_obj_coef: j = -1; column number out of range",
         [](IET *t) { iet_get_obj_coef(t, -1); }},
        {"iet_set_mat_row: i = 1; len = 3; invalid row length",
         [](IET *t) { iet_set_mat_row(t, 1, 3, one, v); }},
        {"iet_set_mat_row: i = 2; ind[1] = 0; column index out of range",
         [](IET *t) { iet_set_mat_row(t, 2, 1, zero, v); }},
        {"iet_set_mat_row: i = 1; ind[2] = 1; duplicate column indices not allowed",
         [](IET *t) { iet_set_mat_row(t, 1, 2, two_ones, v); }},
        {"iet_set_mat_row: i = 1; ind[2] = 1; zero element not allowed",
         [](IET *t) {
             // Column 2 with value 1 passes and column 1 with value 0 is refused, so the fault is
             // at entry 2.
             static const int ind[] = {0, 2, 1};
             iet_set_mat_row(t, 1, 2, ind, v0);
         }},
        {"iet_set_mat_col: j = 1; len = -1; invalid column length",
         [](IET *t) { iet_set_mat_col(t, 1, -1, one, v); }},
        {"iet_set_mat_col: j = 2; ind[2] = 4; row index out of range",
         [](IET *t) { iet_set_mat_col(t, 2, 2, four, v); }},
        {"iet_set_mat_col: j = 1; ind[2] = 1; duplicate row indices now allowed",
         [](IET *t) { iet_set_mat_col(t, 1, 2, two_ones, v); }},
        {"iet_set_mat_col: j = 1; ind[1] = 1; zero element not allowed",
         [](IET *t) { iet_set_mat_col(t, 1, 1, one, v0 + 1); }},
        {"iet_set_row_stat: i = 1; stat = 420; invalid row status",
         [](IET *t) { iet_set_row_stat(t, 1, 420); }},
        {"iet_set_col_stat: j = 1; stat = 426; invalid column status",
         [](IET *t) { iet_set_col_stat(t, 1, 426); }},
    };
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.msg);
        // The tree is built inside the checked statement, so each case starts from a fresh one.
        EXPECT_FAULT(
            {
                Root r(3, 2);
                c.call(r.t);
            },
            c.msg);
    }
}

} // namespace
