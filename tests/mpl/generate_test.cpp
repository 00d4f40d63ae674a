// Generation: the rows and columns of a model through the query routines,
// the problem object of lpx_read_model, the post-solve phase, the exact
// output of display and printf, and the call sequence of the driver.

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mpl/mpl_test_util.h"
#include "ovix/lpx_simplex.h"

using namespace mpl_test;
using io_test::col_bounds;
using io_test::Entries;
using io_test::row_bounds;
using io_test::row_entries;

namespace {

// A plain copy of what the query routines report for one row. ndx and val start at 0 here,
// although the library fills its arrays from 1.
struct Row {
    std::string name;
    int kind, type;
    double lb, ub, c0;
    std::vector<int> ndx;
    std::vector<double> val;
};

// Rows are copied out in the order of generation, so rows[0] in the tests is row 1 of the
// translator.
std::vector<Row> rows_of(MPL *mpl) {
    std::vector<Row> rows;
    int n = mpl_get_num_cols(mpl);
    // A row has at most one entry for each column, and element 0 is not used, so 1 + n elements
    // are enough for any row. The same two buffers serve all rows.
    std::vector<int> ndx(1 + n);
    std::vector<double> val(1 + n);
    for (int i = 1; i <= mpl_get_num_rows(mpl); i++) {
        Row r;
        r.name = mpl_get_row_name(mpl, i);
        r.kind = mpl_get_row_kind(mpl, i);
        r.type = mpl_get_row_bnds(mpl, i, &r.lb, &r.ub);
        r.c0 = mpl_get_row_c0(mpl, i);
        int len = mpl_get_mat_row(mpl, i, ndx.data(), val.data());
        // With null arrays the routine must still return the length, which lets a caller ask for
        // the size first.
        EXPECT_EQ(mpl_get_mat_row(mpl, i, nullptr, nullptr), len);
        // Just the first len entries are taken; what lies beyond them is left over from longer
        // rows read earlier.
        r.ndx.assign(ndx.begin() + 1, ndx.begin() + 1 + len);
        r.val.assign(val.begin() + 1, val.begin() + 1 + len);
        rows.push_back(r);
    }
    return rows;
}

const char *const kModel = "set I := {'a', 'b'};\n"
                           "var x{I} >= 0;\n"
                           "var y integer <= 5;\n"
                           "var z binary;\n"
                           "var w = 3;\n"
                           "var u >= 1, <= 2;\n"
                           "var unused;\n"
                           "maximize obj: sum{i in I} x[i] + 2 * y + 7;\n"
                           "s.t. c1: x['a'] + y <= 10;\n"
                           "s.t. c2{i in I}: x[i] - z >= 1;\n"
                           "s.t. c3: 1 <= x['a'] + u <= 4;\n"
                           "s.t. c4: 3 = y + w;\n"
                           "minimize second: y;\n"
                           "display unused;\n"
                           "end;\n";

TEST(Generation, RowsAndColumnsThroughTheQueries) {
    Translation t(kModel);
    ASSERT_EQ(t.generate(), 3) << t.messages_text();
    MPL *mpl = t.mpl();
    // terms come in the order the linear forms are combined in
    std::vector<Row> rows = rows_of(mpl);
    ASSERT_EQ(rows.size(), 7u);
    // Vectors are compared element by element, so the order of the terms is part of what is
    // tested, not just their values. A bound that the row type does not use is expected to be 0.
    auto check = [](const Row &r, const char *name, int kind, int type, double lb, double ub,
                    double c0, std::vector<int> ndx, std::vector<double> val) {
        EXPECT_EQ(r.name, name);
        EXPECT_EQ(r.kind, kind) << name;
        EXPECT_EQ(r.type, type) << name;
        EXPECT_EQ(r.lb, lb) << name;
        EXPECT_EQ(r.ub, ub) << name;
        EXPECT_EQ(r.c0, c0) << name;
        EXPECT_EQ(r.ndx, ndx) << name;
        EXPECT_EQ(r.val, val) << name;
    };
    // The constant 7 of an objective is reported as c0, since a free row has no bound that could
    // absorb it.
    check(rows[0], "obj", MPL_MAX, MPL_FR, 0, 0, 7, {3, 2, 1}, {2, 1, 1});
    check(rows[1], "c1", MPL_ST, MPL_UP, 0, 10, 0, {3, 1}, {1, 1});
    check(rows[2], "c2[a]", MPL_ST, MPL_LO, 1, 0, 0, {4, 1}, {-1, 1});
    check(rows[3], "c2[b]", MPL_ST, MPL_LO, 1, 0, 0, {4, 2}, {-1, 1});
    check(rows[4], "c3", MPL_ST, MPL_DB, 1, 4, 0, {1, 6}, {1, 1});
    // In 3 = y + w the variables move to the side of the constant, which leaves -y - w = -3. That
    // is why the coefficients and both bounds are negative.
    check(rows[5], "c4", MPL_ST, MPL_FX, -3, -3, 0, {5, 3}, {-1, -1});
    check(rows[6], "second", MPL_MIN, MPL_FR, 0, 0, 0, {3}, {1});

    ASSERT_EQ(mpl_get_num_cols(mpl), 6);
    // Columns follow the order of the var statements, not of first use: w is column 5 and u column
    // 6, although c3 mentions u before c4 mentions w. At this level a binary variable reports no
    // bounds of its own; the limits 0 and 1 are added when the problem object is built.
    struct Col {
        const char *name;
        int kind, type;
        double lb, ub;
    } cols[] = {{"x[a]", MPL_NUM, MPL_LO, 0, 0}, {"x[b]", MPL_NUM, MPL_LO, 0, 0},
                {"y", MPL_INT, MPL_UP, 0, 5},    {"z", MPL_BIN, MPL_FR, 0, 0},
                {"w", MPL_NUM, MPL_FX, 3, 3},    {"u", MPL_NUM, MPL_DB, 1, 2}};
    for (int j = 1; j <= 6; j++) {
        const Col &c = cols[j - 1];
        EXPECT_STREQ(mpl_get_col_name(mpl, j), c.name);
        EXPECT_EQ(mpl_get_col_kind(mpl, j), c.kind) << c.name;
        // No expected bound is -1, so a bound that the routine failed to write would be noticed.
        double lb = -1, ub = -1;
        EXPECT_EQ(mpl_get_col_bnds(mpl, j, &lb, &ub), c.type) << c.name;
        EXPECT_EQ(lb, c.lb) << c.name;
        EXPECT_EQ(ub, c.ub) << c.name;
        EXPECT_EQ(mpl_get_col_bnds(mpl, j, nullptr, nullptr), c.type);
    }
    EXPECT_EQ(mpl_has_solve_stmt(mpl), 0);
    // the model file path/ovix_io_<pid>_<n>_model.mod gives its leading name
    std::string file = t.model_path();
    std::string base = file.substr(file.rfind('/') + 1);
    EXPECT_EQ(mpl_get_prob_name(mpl), base.substr(0, base.find('.')));
    EXPECT_EQ(t.output(), "Display statement at line 14\nunused has empty content\n");
    // These lines name the statement, so c2 is announced as such and not as c2[a] and c2[b].
    for (const char *line :
         {"Generating obj...", "Generating c1...", "Generating c2...", "Generating c3...",
          "Generating c4...", "Generating second...", "Model has been successfully generated"})
        EXPECT_TRUE(t.messages().has(line)) << line;
}

TEST(Generation, TheProblemObjectOfLpxReadModel) {
    TempFile model("model.mod", kModel), out("out.txt");
    Messages msgs;
    // The snapshot is taken after the temporary files and the message collector exist, and the
    // inner block destroys the problem object before the comparison, so what remains is memory the
    // library failed to release.
    ovx_test::MemSnapshot before;
    {
        Lp lp(lpx_read_model(model.path(), nullptr, out.path()));
        ASSERT_NE(lp.get(), nullptr) << msgs.all();
        EXPECT_EQ(lpx_get_num_rows(lp), 7);
        EXPECT_EQ(lpx_get_num_cols(lp), 6);
        EXPECT_EQ(lpx_get_class(lp), LPX_MIP);
        EXPECT_EQ(io_test::obj_name(lp), "obj");
        EXPECT_EQ(lpx_get_obj_dir(lp), LPX_MAX);
        // Coefficient 0 is the constant term of the objective.
        EXPECT_EQ(lpx_get_obj_coef(lp, 0), 7.0);
        std::vector<double> obj;
        for (int j = 1; j <= 6; j++) obj.push_back(lpx_get_obj_coef(lp, j));
        EXPECT_EQ(obj, (std::vector<double>{1, 1, 2, 0, 0, 0}));
        // The objective also stays in the matrix as row 1, free and without its constant. The
        // warning checked below speaks of this row; the 7 itself survives in the objective.
        EXPECT_EQ(row_bounds(lp, 1), (io_test::Bounds{LPX_FR, 0, 0}));
        EXPECT_EQ(row_bounds(lp, 2), (io_test::Bounds{LPX_UP, 0, 10}));
        EXPECT_EQ(row_bounds(lp, 5), (io_test::Bounds{LPX_DB, 1, 4}));
        EXPECT_EQ(row_bounds(lp, 6), (io_test::Bounds{LPX_FX, -3, -3}));
        EXPECT_EQ(row_bounds(lp, 7), (io_test::Bounds{LPX_FR, 0, 0}));
        EXPECT_EQ(io_test::row_name(lp, 3), "c2[a]");
        // The entries are listed by rising column here, while the query routine gave the same row
        // as 3, 2, 1.
        EXPECT_EQ(row_entries(lp, 1), (Entries{{1, 1}, {2, 1}, {3, 2}}));
        EXPECT_EQ(row_entries(lp, 6), (Entries{{3, -1}, {5, -1}}));
        // the binary column without bounds becomes double-bounded [0, 1]
        EXPECT_EQ(col_bounds(lp, 4), (io_test::Bounds{LPX_DB, 0, 1}));
        EXPECT_EQ(col_bounds(lp, 3), (io_test::Bounds{LPX_UP, 0, 5}));
        EXPECT_EQ(col_bounds(lp, 5), (io_test::Bounds{LPX_FX, 3, 3}));
        std::vector<int> kinds;
        for (int j = 1; j <= 6; j++) kinds.push_back(lpx_get_col_kind(lp, j));
        // y and z are both of integer kind. What makes z binary is the pair of bounds 0 and 1
        // checked above.
        EXPECT_EQ(kinds, (std::vector<int>{LPX_CV, LPX_CV, LPX_IV, LPX_IV, LPX_CV, LPX_CV}));
        EXPECT_EQ(io_test::col_name(lp, 6), "u");
        EXPECT_TRUE(msgs.has("lpx_read_model: row obj; constant term 7 ignored")) << msgs.all();
        EXPECT_EQ(out.read(), "Display statement at line 14\nunused has empty content\n");
    }
    EXPECT_TRUE(before.unchanged());
}

// Solving the generated problem gives what the same LP built directly gives.
TEST(Generation, SolvesLikeTheSameProblemBuiltDirectly) {
    // The data section sits in the model file, so no data file is passed below. Row 1 is the cost,
    // row 2 the total, and rows 3 and 4 are the two members of each.
    TempFile model(
        "model.mod",
        "set P := {'bread', 'milk'};\nparam price{P};\nparam need{P};\n"
        "var buy{p in P} >= 0, <= 10;\n"
        "minimize cost: sum{p in P} price[p] * buy[p];\n"
        "s.t. total: sum{p in P} buy[p] >= 4;\n"
        "s.t. each{p in P}: buy[p] >= need[p];\n"
        "data;\nparam price := bread 3 milk 2;\nparam need := bread 1 milk 0.5;\nend;\n");
    Messages msgs;
    Lp lp(lpx_read_model(model.path(), nullptr, nullptr));
    ASSERT_NE(lp.get(), nullptr) << msgs.all();
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    ASSERT_EQ(lpx_simplex(lp), LPX_E_OK);
    ASSERT_EQ(lpx_get_status(lp), LPX_OPT);

    Lp direct(lpx_create_prob());
    lpx_set_obj_dir(direct, LPX_MIN);
    lpx_add_rows(direct, 4);
    lpx_add_cols(direct, 2);
    for (int j = 1; j <= 2; j++) lpx_set_col_bnds(direct, j, LPX_DB, 0, 10);
    lpx_set_obj_coef(direct, 1, 3);
    lpx_set_obj_coef(direct, 2, 2);
    // The cost row is repeated here as a free row because the translator keeps it. Without it the
    // row numbers of the two problems would not match.
    lpx_set_row_bnds(direct, 1, LPX_FR, 0, 0);
    lpx_set_row_bnds(direct, 2, LPX_LO, 4, 0);
    lpx_set_row_bnds(direct, 3, LPX_LO, 1, 0);
    lpx_set_row_bnds(direct, 4, LPX_LO, 0.5, 0);
    // Element 0 of the three arrays is not used. The six entries are 3 and 2 in the cost row, 1
    // and 1 in the total, and a single 1 in each of the last two rows.
    int ia[] = {0, 1, 1, 2, 2, 3, 4}, ja[] = {0, 1, 2, 1, 2, 1, 2};
    double ar[] = {0, 3, 2, 1, 1, 1, 1};
    lpx_load_matrix(direct, 6, ia, ja, ar);
    lpx_set_int_parm(direct, LPX_K_MSGLEV, 0);
    ASSERT_EQ(lpx_simplex(direct), LPX_E_OK);
    // by hand: buy bread 1, milk 3, cost 3 + 6 = 9
    EXPECT_NEAR(lpx_get_obj_val(lp), 9.0, 1e-9);
    EXPECT_NEAR(lpx_get_obj_val(direct), 9.0, 1e-9);
    // The optimum is unique, so the two solutions can be compared column by column and not just by
    // cost.
    for (int j = 1; j <= 2; j++)
        EXPECT_NEAR(lpx_get_col_prim(lp, j), lpx_get_col_prim(direct, j), 1e-9);
    EXPECT_EQ(io_test::col_name(lp, 1), "buy[bread]");
    EXPECT_EQ(io_test::row_name(lp, 4), "each[milk]");
}

// Each case pairs a small model with the checks for it. The lambdas capture nothing, which is what
// lets them convert to the plain function pointer in Case.
TEST(Generation, ExtractionRules) {
    struct Case {
        const char *model;
        void (*check)(LPX *lp);
    } cases[] = {
        // an objective alone is one free row that also defines the objective
        {"var x >= 0;\nminimize z: 2 * x;\n",
         [](LPX *lp) {
             EXPECT_EQ(lpx_get_num_rows(lp), 1);
             EXPECT_EQ(row_bounds(lp, 1).type, LPX_FR);
             EXPECT_EQ(lpx_get_obj_coef(lp, 1), 2.0);
             EXPECT_EQ(lpx_get_obj_dir(lp), LPX_MIN);
             EXPECT_EQ(lpx_get_class(lp), LPX_LP);
         }},
        // the first of two objectives is the objective; both stay free rows
        {"var x;\nvar y;\nmaximize a: x;\nminimize b: y + 1;\n",
         [](LPX *lp) {
             EXPECT_EQ(io_test::obj_name(lp), "a");
             EXPECT_EQ(lpx_get_obj_dir(lp), LPX_MAX);
             EXPECT_EQ(lpx_get_obj_coef(lp, 1), 1.0);
             // The coefficient and the constant of b must not leak into the objective: y has 0
             // here, and the constant term is 0 and not 1.
             EXPECT_EQ(lpx_get_obj_coef(lp, 2), 0.0);
             EXPECT_EQ(lpx_get_obj_coef(lp, 0), 0.0);
             EXPECT_EQ(row_bounds(lp, 2).type, LPX_FR);
         }},
        // bounds that differ by rounding only make a fixed row or column
        {"var x;\nvar y >= 1, <= 1 + 1e-12;\ns.t. c: 2 <= x <= 2 + 1e-10;\ns.t. d: y >= 0;\n",
         [](LPX *lp) {
             // An upper bound of 2 + 1e-10 is treated as equal to 2, and the lower value is the
             // one kept. Two bounds this close would otherwise leave a double-bounded row of
             // almost no width.
             EXPECT_EQ(row_bounds(lp, 1), (io_test::Bounds{LPX_FX, 2, 2}));
             EXPECT_EQ(col_bounds(lp, 2), (io_test::Bounds{LPX_FX, 1, 1}));
         }},
        // binary columns
        {"var a binary;\nvar b binary <= 5;\nvar c binary >= -1;\nvar d binary = 1;\n"
         "s.t. r: a + b + c + d >= 0;\n",
         [](LPX *lp) {
             // Bounds given for a binary variable are narrowed to 0 and 1: the 5 of b comes down
             // to 1 and the -1 of c goes up to 0. Being fixed at 1, d keeps a single value
             // instead.
             EXPECT_EQ(col_bounds(lp, 1), (io_test::Bounds{LPX_DB, 0, 1}));
             EXPECT_EQ(col_bounds(lp, 2), (io_test::Bounds{LPX_DB, 0, 1}));
             EXPECT_EQ(col_bounds(lp, 3), (io_test::Bounds{LPX_DB, 0, 1}));
             EXPECT_EQ(col_bounds(lp, 4), (io_test::Bounds{LPX_FX, 1, 1}));
             EXPECT_EQ(lpx_get_num_int(lp), 4);
             // the fixed one is not counted as binary by the problem object
             EXPECT_EQ(lpx_get_num_bin(lp), 3);
         }},
        // a constraint whose terms cancel is an empty row; a variable in no row no column
        {"var x;\nvar y;\ns.t. c: x - x >= -1;\ns.t. d: y >= 0;\n",
         [](LPX *lp) {
             // The row c stays, with its bound of -1, although nothing is left in it. x is
             // mentioned in the model but has no remaining term, so y becomes column 1.
             EXPECT_EQ(lpx_get_num_rows(lp), 2);
             EXPECT_EQ(lpx_get_num_cols(lp), 1);
             EXPECT_EQ(row_entries(lp, 1), Entries{});
             EXPECT_EQ(row_bounds(lp, 1), (io_test::Bounds{LPX_LO, -1, 0}));
             EXPECT_EQ(io_test::col_name(lp, 1), "y");
         }},
        // constants move to the bounds; a symbolic parameter holding a number is converted
        {"param s symbolic := 5;\nvar x;\ns.t. c: x + 2 <= 5;\ns.t. d: 1 <= x + 2 <= s;\n"
         "maximize z: x + 7;\n",
         [](LPX *lp) {
             // The constant 2 is taken from each bound: 5 - 2 = 3 for c, and 1 - 2 = -1 with 5 - 2
             // = 3 for d. In the objective the constant 7 stays as the constant term.
             EXPECT_EQ(row_bounds(lp, 1), (io_test::Bounds{LPX_UP, 0, 3}));
             EXPECT_EQ(row_bounds(lp, 2), (io_test::Bounds{LPX_DB, -1, 3}));
             EXPECT_EQ(lpx_get_obj_coef(lp, 0), 7.0);
         }},
    };
    for (const Case &c : cases) {
        TempFile model("model.mod", c.model);
        Messages msgs;
        // A new snapshot for each case ties a leak to the model that caused it. The inner block
        // must end before the comparison so that the problem object is already gone.
        ovx_test::MemSnapshot before;
        {
            Lp lp(lpx_read_model(model.path(), nullptr, nullptr));
            ASSERT_NE(lp.get(), nullptr) << c.model << msgs.all();
            c.check(lp);
        }
        EXPECT_TRUE(before.unchanged());
    }
}

TEST(Generation, ProblemNameFromTheModelFile) {
    // The problem name is taken from the file name, so the test needs files with exact names and
    // makes its own folder for them. The process number keeps runs side by side from meeting in
    // the same folder.
    std::string dir = ::testing::TempDir() + "ovix_mpl_name_" + std::to_string(getpid());
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    struct Case {
        // The name is the leading run of letters, digits and underscores. my-model stops at the
        // hyphen, a_b1.c stops at the first dot, and -x has no such run at all, which gives
        // Unknown.
        const char *file, *name;
    } cases[] = {{"my-model.mod", "my"}, {"-x.mod", "Unknown"}, {"a_b1.c.mod", "a_b1"}};
    for (const Case &c : cases) {
        std::string path = dir + "/" + c.file;
        {
            std::FILE *fp = std::fopen(path.c_str(), "w");
            std::fputs("var x;\ns.t. c: x >= 0;\n", fp);
            std::fclose(fp);
        }
        Messages msgs;
        Lp lp(lpx_read_model(path.c_str(), nullptr, nullptr));
        ASSERT_NE(lp.get(), nullptr);
        EXPECT_EQ(io_test::prob_name(lp), c.name);
        // rmdir removes empty folders only, so each file has to go before the loop ends.
        std::remove(path.c_str());
    }
    rmdir(dir.c_str());
}

TEST(Generation, LpxReadModelFailuresLeaveNothing) {
    // The models fail at different points: a syntax error, a division by zero during generation, a
    // subscript on a parameter that has none, and a failed check. Each must clean up from where it
    // stopped.
    const char *models[] = {"param p := ;\n", "param p := 1/0;\ndisplay p;\n",
                            "param p;\ndisplay p[1];\n", "check 0;\n"};
    for (const char *text : models) {
        TempFile model("model.mod", text), out("out.txt");
        Messages msgs;
        ovx_test::MemSnapshot before;
        EXPECT_EQ(lpx_read_model(model.path(), nullptr, out.path()), nullptr) << text;
        EXPECT_TRUE(before.unchanged()) << text;
        // A null in every slot means that no stream was left open, neither the model file nor the
        // output file.
        for (int k = 0; k < LIB_MAX_OPEN; k++) EXPECT_EQ(lib_env_ptr()->open_files[k], nullptr);
    }
    // a missing data file
    TempFile model("model.mod", "param p;\nend;\n");
    Messages msgs;
    ovx_test::MemSnapshot before;
    EXPECT_EQ(lpx_read_model(model.path(), "/nonexistent-folder/data.dat", nullptr), nullptr);
    EXPECT_TRUE(before.unchanged());
    // The text compared ends at the hyphen, because the reason after it comes from the system. No
    // line of the data file was read, hence the 0.
    EXPECT_NE(msgs.all().find("(unknown):0: unable to open /nonexistent-folder/data.dat - "),
              std::string::npos)
        << msgs.all();
}

TEST(PostSolve, RunsTheStatementsAfterSolveWithTheValuesStored) {
    // x is displayed once before solve and once after it. The first display prints the bounds, as
    // there are no values yet; the second prints the values stored in between.
    Translation t(
        "var x{1..2} >= 0;\ns.t. c: x[1] + x[2] <= 4;\nmaximize z: x[1] + 2 * x[2];\n"
        "display x;\nsolve;\ndisplay x, x[1] + x[2];\nprintf 'z = %g\\n', x[1] + 2 * x[2];\n"
        "end;\n");
    ASSERT_EQ(t.generate(), 3) << t.messages_text();
    MPL *mpl = t.mpl();
    EXPECT_NE(mpl_has_solve_stmt(mpl), 0);
    // x[2] is met first (the right operand is evaluated first), so it is column 1
    ASSERT_STREQ(mpl_get_col_name(mpl, 1), "x[2]");
    // No solver runs here. The values are chosen by hand to be easy to tell apart: x[1] + x[2] = 4
    // and z = 1.5 + 2 * 2.5 = 6.5. Storing them in the wrong columns would change z to 5.5.
    mpl_put_col_value(mpl, 1, 2.5);
    mpl_put_col_value(mpl, 2, 1.5);
    EXPECT_EQ(mpl_postsolve(mpl), 3);
    EXPECT_EQ(t.output(), "Display statement at line 4\nx[2] >= 0\nx[1] >= 0\n"
                          "Display statement at line 6\nx[2] = 2.5\nx[1] = 1.5\n4\nz = 6.5\n");
    EXPECT_TRUE(t.messages().has("Model has been successfully processed"));
}

TEST(PostSolve, ErrorsAfterSolveReportTheirLine) {
    Translation t("var x >= 0;\ns.t. c: x <= 1;\nsolve;\n\ncheck x > 1;\n");
    // Generation succeeds although the model holds a check that will fail, because statements
    // after solve are left for mpl_postsolve.
    ASSERT_EQ(t.generate(), 3);
    mpl_put_col_value(t.mpl(), 1, 0.5);
    EXPECT_EQ(mpl_postsolve(t.mpl()), 4);
    EXPECT_EQ(t.error(), "5: check failed");
}

// The exact output of display for every kind of item.
TEST(Display, EveryKindOfItem) {
    // Order matters in several places. p is displayed before p['a'], so it is still empty, its
    // default not having been used. v['b c'] comes before v[a] because ge evaluates its right
    // operand first and so creates that member first. An empty set given in the data, as for E['b
    // c'], is shown as empty and is not an error. Among the last items, lo - lo is still a linear
    // form, though without terms, and 1..0 is a set without members.
    EXPECT_EQ(
        output_of("set A := {'a', 'b c'};\nset E{A};\nset D dimen 2 := {(1, 'x')};\n"
                  "param p{A} default 1;\nparam s symbolic := 'it''s';\n"
                  "var v{A};\nvar lo >= 1;\nvar up <= 2;\nvar fx = 3;\nvar db >= -1, <= 1;\n"
                  "s.t. ge: v['a'] - 2 * v['b c'] >= 1;\ns.t. le: lo <= 2;\ns.t. eq: up = 0;\n"
                  "s.t. dbl{i in A}: -1 <= db + v[i] <= 1;\nmaximize obj: 3 - fx;\n"
                  "minimize none: 0;\ns.t. empty: lo - lo >= 0;\n"
                  "display A, E, D, p, p['a'], s, v, lo, up, fx, db, ge, le, eq, dbl, obj, none, "
                  "empty;\n"
                  "display{i in A} i, E[i], dbl[i];\n"
                  "display v['a'] - 3 * lo + 2, lo - lo, 2 < 3, (1, 'a'), 1..0, D, D cross A;\n"
                  "end;\n",
                  "set E[a] := 1 2;\nset E['b c'] := ;\n"),
        "Display statement at line 18\n"
        "A:\n   a\n   'b c'\n"
        "E[a]:\n   1\n   2\nE['b c'] is empty\n"
        "D:\n   (1,x)\n"
        "p has empty content\n"
        "p[a] = 1\n"
        "s = 'it''s'\n"
        "v['b c']\nv[a]\n"
        "lo >= 1\nup <= 2\nfx = 3\n-1 <= db <= 1\n"
        "ge >= 1:\n   -2 v['b c']\n   1 v[a]\n"
        "le <= 2:\n   1 lo\n"
        "eq = 0:\n   1 up\n"
        "-1 <= dbl[a] <= 1:\n   1 db\n   1 v[a]\n-1 <= dbl['b c'] <= 1:\n   1 db\n   1 v['b c']\n"
        "obj:\n   3\n   -1 fx\n"
        "none:\n   empty linear form\n"
        "empty >= 0:\n   empty linear form\n"
        "Display statement at line 19\n"
        "i = a\nE[a]:\n   1\n   2\n-1 <= dbl[a] <= 1:\n   1 db\n   1 v[a]\n"
        "i = 'b c'\nE['b c'] is empty\n-1 <= dbl['b c'] <= 1:\n   1 db\n   1 v['b c']\n"
        "Display statement at line 20\n"
        "   2\n   1 v[a]\n   -3 lo\n"
        "linear form is empty\n"
        "true\n"
        "(1,a)\n"
        "set is empty\n"
        "D:\n   (1,x)\n"
        "   (1,x,a)\n   (1,x,'b c')\n");
}

// The exact output of printf.
TEST(Printf, Conversions) {
    // Cases to keep in mind when changing the format scanner: a conversion with no argument left
    // writes nothing but the text before it stays, so '%d %d' with 1.6 gives "2 ". Arguments are
    // ignored when the format has no conversion. A logical value prints as T or F under %s and as
    // 1 under %d. A format may be a number, as in printf 42. Text inserted by %s is not scanned
    // again, so the '%d' inside an argument comes out as it is. A backslash at the very end of the
    // format is written as itself.
    struct Case {
        const char *statements, *output;
    } cases[] = {
        {"printf '%d %d\\n', 1.6;\n", "2 \n"},
        {"printf '%d|%i|%5d|%-5d|%+d\\n', -1.6, 2.4, 3, 4, 5;\n", "-1|2|    3|4    |+5\n"},
        {"printf '%s\\n', 1 < 2;\nprintf '%s%s\\n', 0 > 1, 'x';\n", "T\nFx\n"},
        {"printf '%%d 100%%\\t\\q\\\\\\n';\n", "%d 100%\tq\\\n"},
        {"printf '%5.2f|%e|%G|%g|%.3E\\n', 3.14159, 1234.5, 1e-10, 1/3, 2;\n",
         " 3.14|1.234500e+03|1E-10|0.333333|2.000E+00\n"},
        {"printf '%s|%s|%10s|%-4s|\\n', 1/3, 'ab', 'right', 'l';\n",
         "0.333333333333333|ab|     right|l   |\n"},
        {"param s symbolic := 7;\nprintf '%g %d\\n', s, 1 = 1;\n", "7 1\n"},
        {"printf 42;\nprintf '\\n';\n", "42\n"},
        {"printf{i in 1..3: i != 2} '%d,', i;\nprintf '\\n';\n", "1,3,\n"},
        {"printf 'no conversion\\n', 1, 2;\n", "no conversion\n"},
        {"printf 'trailing \\\\';\n", "trailing \\\n"},
        {"printf 'end\\';\n", "end\\\n"},
        {"for{i in 1..2} printf '%s:%d ', 'x' & i, i * 10;\nprintf '\\n';\n", "x1:10 x2:20 \n"},
        {"printf '%s\\n', 'abc' & '%d';\n", "abc%d\n"},
        {"printf '%d', 2147483647;\nprintf '|%d\\n', -2147483647;\n", "2147483647|-2147483646\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(output_of(std::string(c.statements) + "end;\n"), c.output) << c.statements;
}

TEST(Output, StandardOutputGoesThroughThePrintHookLineByLine) {
    TempFile model("model.mod", "display 1;\nprintf 'a\\tb';\nend;\n");
    Messages msgs;
    MPL *mpl = mpl_initialize();
    ASSERT_EQ(mpl_read_model(mpl, model.path(), 0), 1);
    // A null file name selects standard output, which the message collector can then see.
    ASSERT_EQ(mpl_generate(mpl, nullptr), 3);
    EXPECT_STREQ(mpl->out_file, "<stdout>");
    mpl_terminate(mpl);
    EXPECT_TRUE(msgs.has("Display statement at line 1"));
    EXPECT_TRUE(msgs.has("1"));
    // The printf text ends without a newline, so this also shows that an unfinished last line has
    // reached the hook by the time mpl_terminate returns.
    EXPECT_TRUE(msgs.has("a\tb"));
}

// Misuse of the driver is fatal with the routine's own message.
class DriverMisuse : public ::testing::Test {
  protected:
    // The model gives two rows and two columns, which sets the limits for the index tests. Its
    // solve statement and the lack of data let it run through the whole sequence.
    TempFile model_{"model.mod", "var x{1..2};\ns.t. c{i in 1..2}: x[i] >= 0;\nsolve;\nend;\n"};
    // This one fails with a syntax error, which leaves the translator in a state where generation
    // is not allowed.
    TempFile bad_{"bad.mod", "param p := ;\n"};
    Messages quiet_;
};

// The accepted order is mpl_initialize, mpl_read_model, mpl_read_data if needed, mpl_generate and
// mpl_postsolve. Each block starts from a new object and makes exactly one call out of turn, as
// its last.
TEST_F(DriverMisuse, CallsOutOfSequence) {
    const char *path = model_.path();
    EXPECT_FAULT(mpl_read_data(mpl_initialize(), path), "mpl_read_data: invalid call sequence");
    EXPECT_FAULT(mpl_generate(mpl_initialize(), nullptr), "mpl_generate: invalid call sequence");
    EXPECT_FAULT(mpl_get_num_rows(mpl_initialize()), "mpl_get_num_rows: invalid call sequence");
    EXPECT_FAULT(
        {
            MPL *mpl = mpl_initialize();
            mpl_read_model(mpl, path, 0);
            mpl_read_model(mpl, path, 0);
        },
        "mpl_read_model: invalid call sequence");
    // A null name is reported in its own words because the call itself comes at the right moment.
    EXPECT_FAULT(mpl_read_model(mpl_initialize(), nullptr, 0),
                 "mpl_read_model: no input filename specified");
    EXPECT_FAULT(
        {
            MPL *mpl = mpl_initialize();
            mpl_read_model(mpl, path, 0);
            mpl_read_data(mpl, nullptr);
        },
        "mpl_read_data: no input filename specified");
    // The first mpl_postsolve is in order; the second is the fault, since the phase may run once
    // per object.
    EXPECT_FAULT(
        {
            MPL *mpl = mpl_initialize();
            mpl_read_model(mpl, path, 0);
            mpl_generate(mpl, nullptr);
            mpl_postsolve(mpl);
            mpl_postsolve(mpl);
        },
        "mpl_postsolve: invalid call sequence");
    // The failed read is not itself fatal. The fault comes from going on to generate after it.
    EXPECT_FAULT(
        {
            MPL *mpl = mpl_initialize();
            mpl_read_model(mpl, bad_.path(), 0);
            mpl_generate(mpl, nullptr);
        },
        "mpl_generate: invalid call sequence");
    // Columns do not exist until generation, so the sequence is checked first and column 1 is not
    // reported as out of range.
    EXPECT_FAULT(
        {
            MPL *mpl = mpl_initialize();
            mpl_read_model(mpl, path, 0);
            mpl_put_col_value(mpl, 1, 0.0);
        },
        "mpl_put_col_value: invalid call sequence");
}

TEST_F(DriverMisuse, IndicesOutOfRange) {
    const char *path = model_.path();
    // Brings a new object to the generated state, so the sequence check passes and the index check
    // is the one reached. The path is captured by value, being just a pointer into model_, which
    // outlives the lambda.
    auto generated = [path] {
        MPL *mpl = mpl_initialize();
        mpl_read_model(mpl, path, 0);
        mpl_generate(mpl, nullptr);
        return mpl;
    };
    // With two rows, 3 is the first number past the end; 0 and -1 below try the other side, since
    // numbering starts at 1.
    EXPECT_FAULT(mpl_get_row_name(generated(), 3),
                 "mpl_get_row_name: i = 3; row number out of range");
    EXPECT_FAULT(mpl_get_row_bnds(generated(), 0, nullptr, nullptr),
                 "mpl_get_row_bnds: i = 0; row number out of range");
    EXPECT_FAULT(mpl_get_mat_row(generated(), -1, nullptr, nullptr),
                 "mpl_get_mat_row: i = -1; row number out of range");
    EXPECT_FAULT(mpl_get_col_bnds(generated(), 0, nullptr, nullptr),
                 "mpl_get_col_bnds: j = 0; column number out of range");
    EXPECT_FAULT(mpl_get_col_name(generated(), 3),
                 "mpl_get_col_name: j = 3; column number out of range");
    EXPECT_FAULT(mpl_put_col_value(generated(), 9, 1.0),
                 "mpl_put_col_value: j = 9; column number out of range");
}

} // namespace
