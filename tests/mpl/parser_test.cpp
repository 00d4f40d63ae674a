// The model section parser: code trees of expressions with their operation
// codes, types and dimensions, and the records of declarations and
// statements.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mpl/mpl_test_util.h"

using namespace mpl_test;

namespace {

const char *const kDecls = "set I; set J dimen 2; set S{I}; param p{I}; param q; "
                           "param s symbolic; param ps{I} symbolic; var x{I}; var y;\n";

// Walks the linked list to its tail and returns null for a model without statements. The end
// statement leaves no entry in that list, so in the texts used here the tail is the statement
// written just before end.
STATEMENT *last_statement(MPL *mpl) {
    STATEMENT *stmt = mpl->model;
    while (stmt != nullptr && stmt->next != nullptr) stmt = stmt->next;
    return stmt;
}

// The tree of expr, parsed as the second item of a display statement that
// follows the declarations.
std::string expr_tree(const std::string &expr, const std::string &decls = kDecls) {
    // The leading 0 keeps the expression away from the keyword: a brace right after display opens
    // the indexing domain, so cases such as {} or {1, 2, 3} have to come second to be read as
    // expressions.
    Translation t(decls + "display 0, " + expr + ";\nend;\n");
    // A text without a data section reads with result 1. On failure the message is returned in
    // place of a tree, so the comparison in the caller fails and prints the reason.
    if (t.read() != 1) return "error: " + t.error();
    STATEMENT *stmt = last_statement(t.mpl());
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns a string.
    EXPECT_EQ(stmt->type, A_DISPLAY);
    DISPLAY_ITEM *item = stmt->u.dpy->list->next;
    // A bare name, such as a set or a variable, is stored as a reference item with its own type.
    // The code pointer is read from the union below, which fits expression items only.
    EXPECT_EQ(item->type, A_EXPRESSION);
    return tree(item->u.code);
}

// In the expected text an operation is written as its name, a colon, the result type and the
// operands in parentheses. The types are num, sym, log and lfm, and set or tup followed by the
// dimension. Literals and dummy indices carry no type, iterated operators put their domain in
// braces, and an index without a name prints as an underscore.
struct TreeCase {
    const char *expr;
    const char *tree;
};

class ExpressionTree : public ::testing::TestWithParam<TreeCase> {};

// Every table row gets its own translation, so a failing row does not disturb the others. The
// source expression is printed on failure because the tree alone may not show which row it came
// from.
TEST_P(ExpressionTree, Parses) {
    EXPECT_EQ(expr_tree(GetParam().expr), GetParam().tree) << GetParam().expr;
}

// The trees fix both grouping and the conversions the parser inserts. In q less 1 + 2 * 3 div 4
// mod 5, less has the precedence of +, so q less 1 is one operand of ADD; the other groups from
// the left as ((2 * 3) div 4) mod 5. Subscripts become symbols, hence x[CVTSYM:sym(1)], and in 2 -
// y the number is raised to a linear form because y is one. A dummy index is already a symbol and
// needs CVTNUM in arithmetic.
const TreeCase kTrees[] = {
    // exponents group to the right; a signed exponent needs no parentheses
    {"2^-1", "POWER:num(2,MINUS:num(1))"},
    {"2^3^2", "POWER:num(2,POWER:num(3,2))"},
    {"2**3", "POWER:num(2,3)"},
    {"-2^2", "MINUS:num(POWER:num(2,2))"},
    {"+y", "PLUS:lfm(y:lfm)"},
    // the integrand of sum ends before + and -
    {"sum{i in I} x[i] + 1", "ADD:lfm(SUM:lfm{i in I:set1}(x[i]:lfm),CVTLFM:lfm(1))"},
    {"sum{i in I} x[i] * 2", "SUM:lfm{i in I:set1}(MUL:lfm(x[i]:lfm,2))"},
    {"q less 1 + 2 * 3 div 4 mod 5",
     "ADD:num(LESS:num(q:num,1),MOD:num(IDIV:num(MUL:num(2,3),4),5))"},
    {"y / 2 - x[1]", "SUB:lfm(DIV:lfm(y:lfm,2),x[CVTSYM:sym(1)]:lfm)"},
    {"p[1] * y", "MUL:lfm(p[CVTSYM:sym(1)]:num,y:lfm)"},
    {"2 - y", "SUB:lfm(CVTLFM:lfm(2),y:lfm)"},
    {"'3' + 1", "ADD:num(CVTNUM:num('3'),1)"},
    // symbols
    {"'a' & 1", "CONCAT:sym('a',CVTSYM:sym(1))"},
    {"s & ps[1] & q", "CONCAT:sym(CONCAT:sym(s:sym,ps[CVTSYM:sym(1)]:sym),CVTSYM:sym(q:num))"},
    {"'it''s'", "'it's'"},
    {"\"say \"\"no\"\"\"", "'say \"no\"'"},
    // relations and logic
    {"1 = 'a'", "EQ:log(CVTSYM:sym(1),'a')"},
    {"q != 2", "NE:log(q:num,2)"},
    {"q <> s", "NE:log(CVTSYM:sym(q:num),s:sym)"},
    {"not q > 1 and q < 2 or q = 3",
     "OR:log(AND:log(NOT:log(GT:log(q:num,1)),LT:log(q:num,2)),EQ:log(q:num,3))"},
    {"! q && q || q", "OR:log(AND:log(NOT:log(CVTLOG:log(q:num)),CVTLOG:log(q:num)),"
                      "CVTLOG:log(q:num))"},
    {"'1' >= 0", "GE:log(CVTNUM:num('1'),0)"},
    {"(1, 'a') in J", "IN:log(TUPLE:tup2(CVTSYM:sym(1),'a'),J:set2)"},
    {"q not in I", "NOTIN:log(CVTTUP:tup1(CVTSYM:sym(q:num)),I:set1)"},
    {"q ! in I", "NOTIN:log(CVTTUP:tup1(CVTSYM:sym(q:num)),I:set1)"},
    {"I within I union S[1]", "WITHIN:log(I:set1,UNION:set1(I:set1,S[CVTSYM:sym(1)]:set1))"},
    {"J not within J", "NOTWITHIN:log(J:set2,J:set2)"},
    // conditional expressions unify their parts
    {"if q > 0 then x[1] else 2", "FORK:lfm(GT:log(q:num,0),x[CVTSYM:sym(1)]:lfm,CVTLFM:lfm(2))"},
    {"if q then 's' else 3", "FORK:sym(CVTLOG:log(q:num),'s',CVTSYM:sym(3))"},
    {"if q then 1", "FORK:num(CVTLOG:log(q:num),1)"},
    {"if q then 's' else '4' + 1", "FORK:sym(CVTLOG:log(q:num),'s',CVTSYM:sym(ADD:num(CVTNUM:"
                                   "num('4'),1)))"},
    {"if q > 0 then I else {}", "FORK:set1(GT:log(q:num,0),I:set1,MAKE:set1())"},
    // sets
    {"1 .. 10 by 2 cross I", "CROSS:set2(DOTS:set1(1,10,2),I:set1)"},
    {"1..q", "DOTS:set1(1,q:num)"},
    {"I inter I diff I symdiff I", "SYMDIFF:set1(DIFF:set1(INTER:set1(I:set1,I:set1),I:set1),"
                                   "I:set1)"},
    {"J cross I cross I", "CROSS:set4(CROSS:set3(J:set2,I:set1),I:set1)"},
    {"{}", "MAKE:set1()"},
    {"{1, 2, 3}", "BUILD:set1{_ in MAKE:set1(CVTTUP:tup1(CVTSYM:sym(1)),CVTTUP:tup1(CVTSYM:sym(2)),"
                  "CVTTUP:tup1(CVTSYM:sym(3)))}"},
    {"{(1, 'a'), (2, 'b')}", "BUILD:set2{(_,_) in MAKE:set2(TUPLE:tup2(CVTSYM:sym(1),'a'),"
                             "TUPLE:tup2(CVTSYM:sym(2),'b'))}"},
    {"{i in I, (i, j) in J}", "BUILD:set2{i in I:set1, (i,j) in J:set2}"},
    {"{(i, j) in J: i = j}", "BUILD:set2{(i,j) in J:set2: EQ:log(i,j)}"},
    {"{i in I, j in S[i]}", "BUILD:set2{i in I:set1, j in S[i]:set1}"},
    {"{I, J}", "BUILD:set3{_ in I:set1, (_,_) in J:set2}"},
    {"setof{i in I} (i, p[i])", "SETOF:set2{i in I:set1}(TUPLE:tup2(i,CVTSYM:sym(p[i]:num)))"},
    {"setof{i in I} 1", "SETOF:set1{i in I:set1}(CVTTUP:tup1(CVTSYM:sym(1)))"},
    // iterated operators and their integrands
    {"forall{i in I} p[i] > 0 and q > 0",
     "FORALL:log{i in I:set1}(AND:log(GT:log(p[i]:num,0),GT:log(q:num,0)))"},
    {"exists{i in I} p[i] > 0 or q > 0",
     "OR:log(EXISTS:log{i in I:set1}(GT:log(p[i]:num,0)),GT:log(q:num,0))"},
    {"prod{i in I: p[i] > 0} p[i]", "PROD:num{i in I:set1: GT:log(p[i]:num,0)}(p[i]:num)"},
    {"min{(i, j) in J} 1", "MINIMUM:num{(i,j) in J:set2}(1)"},
    {"max{i in I} p[i] ^ 2", "MAXIMUM:num{i in I:set1}(POWER:num(p[i]:num,2))"},
    {"sum{i in I, j in S[i]} x[j]", "SUM:lfm{i in I:set1, j in S[i]:set1}(x[j]:lfm)"},
    {"sum{i in 1..3} i", "SUM:num{i in DOTS:set1(1,3)}(CVTNUM:num(i))"},
    // functions
    {"min(1)", "MIN:num(1)"},
    {"max(3, 1, q)", "MAX:num(3,1,q:num)"},
    {"round(q, 2) + round(q) + trunc(q, -1) + trunc(q)",
     "ADD:num(ADD:num(ADD:num(ROUND2:num(q:num,2),ROUND:num(q:num)),TRUNC2:num(q:num,"
     "MINUS:num(1))),TRUNC1:num(q:num))"},
    {"abs(q) + ceil(q) + floor(q) + exp(q) + log(q) + log10(q) + sqrt(q)",
     "ADD:num(ADD:num(ADD:num(ADD:num(ADD:num(ADD:num(ABS:num(q:num),CEIL:num(q:num)),"
     "FLOOR:num(q:num)),EXP:num(q:num)),LOG:num(q:num)),LOG10:num(q:num)),SQRT:num(q:num))"},
    {"Uniform(0, q) + Normal(1, 2) + Irand224() + Uniform01() + Normal01()",
     "ADD:num(ADD:num(ADD:num(ADD:num(UNIFORM:num(0,q:num),NORMAL:num(1,2)),IRAND224:num()),"
     "UNIFORM01:num()),NORMAL01:num())"},
    {"log('2')", "LOG:num(CVTNUM:num('2'))"},
    // plain parentheses and tuples
    {"(q + 1) * 2", "MUL:num(ADD:num(q:num,1),2)"},
    {"(1, q, 'z')", "TUPLE:tup3(CVTSYM:sym(1),CVTSYM:sym(q:num),'z')"},
    {"S['a']", "S['a']:set1"},
};

// The rows run as Expressions/ExpressionTree.Parses/0 and so on. The plain tests below belong to
// the suite ExpressionTree without that prefix, so a filter of ExpressionTree.* selects them but
// not the table.
INSTANTIATE_TEST_SUITE_P(Expressions, ExpressionTree, ::testing::ValuesIn(kTrees));

TEST(ExpressionTree, VariablesAreNumbersAfterTheSolveStatement) {
    // Once solve has been parsed, a reference to a variable has type num instead of lfm, which
    // makes the product of two variables an ordinary multiplication.
    EXPECT_EQ(expr_tree("x[1] * y", std::string(kDecls) + "solve;\n"),
              "MUL:num(x[CVTSYM:sym(1)]:num,y:num)");
    // The same product without solve has two linear operands and is rejected. Only the added solve
    // differs between the two checks.
    EXPECT_EQ(error_of(std::string(kDecls) + "display x[1] * y;"),
              "2: multiplication of linear forms not allowed");
}

TEST(ExpressionTree, NamesOfFunctionsRemainNamesUnlessAParenthesisFollows) {
    // The declarations passed here replace the shared ones. The name and the function stand in one
    // expression, so the choice has to be made at each occurrence from the token that follows, not
    // once for the whole model.
    EXPECT_EQ(expr_tree("log + log(2)", "param log;\n"), "ADD:num(log:num,LOG:num(2))");
    EXPECT_EQ(expr_tree("sum + 1", "param sum;\n"), "ADD:num(sum:num,1)");
}

TEST(ExpressionTree, VolatilityReachesEveryAncestor) {
    // The third item has its random call in the condition of the domain, not in the integrand, so
    // the flag must also travel from the domain to the sum. The last item is the same sum without
    // the random call and shows that the flag is not set for sums in general.
    Translation t(std::string(kDecls) +
                  "display 0, q + 1, Uniform01() + 1, sum{i in I: Normal01() > 0} p[i],"
                  " sum{i in I} p[i];\nend;\n");
    ASSERT_EQ(t.read(), 1) << t.messages_text();
    // Steps over the leading 0, so the four flags below match the four expressions in order.
    DISPLAY_ITEM *item = last_statement(t.mpl())->u.dpy->list->next;
    std::vector<int> flags;
    for (; item != nullptr; item = item->next) flags.push_back(item->u.code->vflag);
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 1, 0}));
}

TEST(ExpressionTree, OperandsKnowTheirParents) {
    Translation t(std::string(kDecls) + "display 0, sum{i in I: p[i] > 0} (p[i] + q);\nend;\n");
    ASSERT_EQ(t.read(), 1) << t.messages_text();
    CODE *sum = last_statement(t.mpl())->u.dpy->list->next->u.code;
    ASSERT_EQ(sum->op, O_SUM);
    EXPECT_EQ(sum->up, nullptr);
    CODE *add = sum->arg.loop.x;
    EXPECT_EQ(add->up, sum);
    EXPECT_EQ(add->arg.arg.x->up, add);
    // The condition of the domain and the set of its block both lead straight to the sum, although
    // they are reached through the domain structures.
    EXPECT_EQ(sum->arg.loop.domain->code->up, sum);
    EXPECT_EQ(sum->arg.loop.domain->list->code->up, sum);
    // both references to the dummy index are listed on its slot
    DOMAIN_SLOT *slot = sum->arg.loop.domain->list->list;
    int refs = 0;
    // The references are chained through the index codes themselves, starting at the slot. Here i
    // occurs once in the condition p[i] > 0 and once in the integrand p[i] + q, which gives 2.
    for (CODE *c = slot->list; c != nullptr; c = c->arg.index.next) refs++;
    EXPECT_EQ(refs, 2);
}

// Declarations and statements.

STATEMENT *nth_statement(MPL *mpl, int k) {
    // Counts from 1 and returns null when the model has fewer than k statements. Callers
    // dereference the result at once, so k must follow the order of statements in the text.
    // Statements nested in a for are not counted, since they hang on the list of that for.
    STATEMENT *stmt = mpl->model;
    for (int i = 1; i < k && stmt != nullptr; i++) stmt = stmt->next;
    return stmt;
}

TEST(Declarations, SetAttributes) {
    Translation t("set I;\n"
                  "set J within I cross I;\n"
                  "set K{i in I} dimen 2 within J, default {(i, i)};\n"
                  "set L := I union {1};\n"
                  "set M in I;\n"
                  "set N{I} dimen 3;\nend;\n");
    // A failed read has to end the test here, because the lines below follow pointers into the
    // parsed model.
    ASSERT_EQ(t.read(), 1) << t.messages_text();
    SET *I = nth_statement(t.mpl(), 1)->u.set, *J = nth_statement(t.mpl(), 2)->u.set;
    SET *K = nth_statement(t.mpl(), 3)->u.set, *L = nth_statement(t.mpl(), 4)->u.set;
    SET *M = nth_statement(t.mpl(), 5)->u.set, *N = nth_statement(t.mpl(), 6)->u.set;
    EXPECT_EQ(I->dim, 0);
    EXPECT_EQ(I->dimen, 1);
    EXPECT_EQ(J->dimen, 2);
    ASSERT_NE(J->within, nullptr);
    EXPECT_EQ(tree(J->within->code), "CROSS:set2(I:set1,I:set1)");
    EXPECT_EQ(K->dim, 1);
    EXPECT_EQ(K->dimen, 2);
    EXPECT_EQ(domain_text(K->domain), "{i in I:set1}");
    // A default value goes to option and a value given by := goes to assign, so K has the first
    // and L the second. The tuple (i, i) holds dummy indices, which are symbols already and get no
    // conversion.
    EXPECT_EQ(tree(K->option), "BUILD:set2{(_,_) in MAKE:set2(TUPLE:tup2(i,i))}");
    EXPECT_EQ(K->assign, nullptr);
    EXPECT_EQ(tree(L->assign), "UNION:set1(I:set1,BUILD:set1{_ in MAKE:set1(CVTTUP:tup1("
                               "CVTSYM:sym(1)))})");
    EXPECT_EQ(tree(M->within->code), "I:set1");
    EXPECT_EQ(N->dimen, 3);
    EXPECT_EQ(N->data, 0);
    EXPECT_TRUE(t.messages().has(std::string(t.model_path()) +
                                 ":5: warning: keyword in understood as within"));
}

TEST(Declarations, ParameterAttributes) {
    Translation t("set I;\n"
                  "param p{i in I} integer >= 0, < 10, in I, default i;\n"
                  "param b binary integer;\n"
                  "param c integer binary;\n"
                  "param r symbolic = 'a', <> 1, within I;\n"
                  "param l 'the alias' logical := 1;\nparam m logical;\nend;\n");
    ASSERT_EQ(t.read(), 1) << t.messages_text();
    PARAMETER *p = nth_statement(t.mpl(), 2)->u.par;
    EXPECT_EQ(p->type, A_INTEGER);
    EXPECT_EQ(p->dim, 1);
    ASSERT_NE(p->cond, nullptr);
    // Conditions are chained in the order written: >= 0 comes first and < 10 is its successor.
    EXPECT_EQ(p->cond->rho, O_GE);
    ASSERT_NE(p->cond->next, nullptr);
    EXPECT_EQ(p->cond->next->rho, O_LT);
    EXPECT_EQ(tree(p->cond->next->code), "10");
    EXPECT_EQ(tree(p->in->code), "I:set1");
    EXPECT_EQ(tree(p->option), "CVTNUM:num(i)");
    // Binary prevails over integer in either order, which is why the two parameters differ only in
    // the order of the keywords.
    EXPECT_EQ(nth_statement(t.mpl(), 3)->u.par->type, A_BINARY);
    EXPECT_EQ(nth_statement(t.mpl(), 4)->u.par->type, A_BINARY);
    PARAMETER *r = nth_statement(t.mpl(), 5)->u.par;
    EXPECT_EQ(r->type, A_SYMBOLIC);
    EXPECT_EQ(tree(r->cond->code), "'a'");
    EXPECT_EQ(r->cond->next->rho, O_NE);
    // The value is converted to the type of the parameter: r is symbolic, so the number 1 becomes
    // a symbol, while the bound 10 of the numeric p above stays as it is.
    EXPECT_EQ(tree(r->cond->next->code), "CVTSYM:sym(1)");
    PARAMETER *l = nth_statement(t.mpl(), 6)->u.par;
    EXPECT_STREQ(l->alias, "the alias");
    EXPECT_EQ(l->type, A_BINARY);
    EXPECT_EQ(tree(l->assign), "1");
    // each one-time warning is given once
    int logical = 0, within = 0;
    // Both l and m use the keyword logical, so a warning repeated for each use would count 2. The
    // comparisons add 0 or 1 per line.
    for (const auto &line : t.messages().lines()) {
        logical += line.find("keyword logical understood as binary") != std::string::npos;
        within += line.find("keyword within understood as in") != std::string::npos;
    }
    EXPECT_EQ(logical, 1);
    EXPECT_EQ(within, 1);
}

TEST(Declarations, VariableBounds) {
    Translation t("var a >= 0 <= 1;\nvar b = 2;\nvar c integer, <= 5;\nvar d binary;\n"
                  "var e{1..3} >= -1, integer, binary;\nvar f;\nend;\n");
    ASSERT_EQ(t.read(), 1) << t.messages_text();
    VARIABLE *a = nth_statement(t.mpl(), 1)->u.var, *b = nth_statement(t.mpl(), 2)->u.var;
    VARIABLE *c = nth_statement(t.mpl(), 3)->u.var, *e = nth_statement(t.mpl(), 5)->u.var;
    EXPECT_EQ(tree(a->lbnd), "0");
    EXPECT_EQ(tree(a->ubnd), "1");
    EXPECT_EQ(a->type, A_NUMERIC);
    // The pointers are compared, not the texts: var b = 2 stores one code for both bounds, which
    // tells a fixed value from two bounds that happen to look alike.
    EXPECT_EQ(b->lbnd, b->ubnd);
    EXPECT_EQ(tree(b->lbnd), "2");
    EXPECT_EQ(c->type, A_INTEGER);
    // A bound that was not written stays null, so c has just its upper bound of 5.
    EXPECT_EQ(c->lbnd, nullptr);
    EXPECT_EQ(nth_statement(t.mpl(), 4)->u.var->type, A_BINARY);
    // The later binary replaces integer, and the explicit lower bound of -1 remains beside it.
    EXPECT_EQ(e->type, A_BINARY);
    EXPECT_EQ(e->dim, 1);
    EXPECT_EQ(tree(e->lbnd), "MINUS:num(1)");
    EXPECT_EQ(nth_statement(t.mpl(), 6)->u.var->lbnd, nullptr);
}

// The three trees are compared as text, where a missing bound reads "null".
struct ConstraintCase {
    const char *text;
    const char *code, *lbnd, *ubnd;
    bool same; // lbnd and ubnd are the same code
};

class ConstraintForm : public ::testing::TestWithParam<ConstraintCase> {};

TEST_P(ConstraintForm, StoresItsParts) {
    const ConstraintCase &c = GetParam();
    // q is symbolic so that a bound can need two conversions, from symbol to number and then to
    // linear form.
    Translation t(std::string("var x; var y; param q symbolic;\n") + c.text + "\nend;\n");
    ASSERT_EQ(t.read(), 1) << t.messages_text();
    CONSTRAINT *con = last_statement(t.mpl())->u.con;
    EXPECT_EQ(con->type, A_CONSTRAINT);
    EXPECT_EQ(tree(con->code), c.code) << c.text;
    EXPECT_EQ(tree(con->lbnd), c.lbnd) << c.text;
    EXPECT_EQ(tree(con->ubnd), c.ubnd) << c.text;
    // Compares pointers because equal text is not enough: an equality shares one code between its
    // bounds, whereas other forms keep them apart.
    EXPECT_EQ(con->lbnd == con->ubnd, c.same) << c.text;
}

// With one relation the left side becomes the code and the right side the bound, even when the
// left side is a constant, as in 3 = x + y. With two relations the middle part is the code. The
// direction decides which bound is which: 3 >= x >= 0 gives a lower bound of 0 and an upper bound
// of 3, just as 0 <= x <= 3 would.
const ConstraintCase kConstraints[] = {
    {"c: x + y = 3;", "ADD:lfm(x:lfm,y:lfm)", "CVTLFM:lfm(3)", "CVTLFM:lfm(3)", true},
    {"s.t. c: 3 = x + y;", "CVTLFM:lfm(3)", "ADD:lfm(x:lfm,y:lfm)", "ADD:lfm(x:lfm,y:lfm)", true},
    {"subject to c: x >= y;", "x:lfm", "y:lfm", "null", false},
    {"subj to c 'alias': x, <= 2;", "x:lfm", "null", "CVTLFM:lfm(2)", false},
    {"c: 0 <= x + y <= 3;", "ADD:lfm(x:lfm,y:lfm)", "CVTLFM:lfm(0)", "CVTLFM:lfm(3)", false},
    {"c: 3 >= x >= 0;", "x:lfm", "CVTLFM:lfm(0)", "CVTLFM:lfm(3)", false},
    {"c: 1 <= 2 <= q;", "CVTLFM:lfm(2)", "CVTLFM:lfm(1)", "CVTLFM:lfm(CVTNUM:num(q:sym))", false},
};

INSTANTIATE_TEST_SUITE_P(Constraints, ConstraintForm, ::testing::ValuesIn(kConstraints));

TEST(Declarations, ObjectivesAndStatements) {
    Translation t("set I := 1..3;\nvar x{I};\n"
                  "maximize z: sum{i in I} x[i] + 7;\n"
                  "minimize w{i in I}: x[i];\n"
                  "s.t. c{i in I}: x[i] <= i;\n"
                  "solve;\n"
                  "check{i in I}: i > 0;\n"
                  "display{i in I}: i, I, x, c[i], z, i + 1, (i, 1);\n"
                  "printf{i in I} 'x%d = %g\\n', i, x[i];\n"
                  "for{i in I: i > 1} { display i; for{j in I} printf '%d', j; }\n"
                  "for{i in I} check i > 0;\n"
                  "end;\n");
    ASSERT_EQ(t.read(), 1) << t.messages_text();
    EXPECT_TRUE(t.mpl()->flag_s);
    std::vector<int> types, lines;
    for (STATEMENT *s = t.mpl()->model; s != nullptr; s = s->next) {
        types.push_back(s->type);
        lines.push_back(s->line);
    }
    // Objectives are recorded as A_CONSTRAINT statements; whether one is maximized, minimized or a
    // plain constraint is told by the type in the constraint record. The statements in the bodies
    // of the two for loops do not appear at this level.
    EXPECT_EQ(types, (std::vector<int>{A_SET, A_VARIABLE, A_CONSTRAINT, A_CONSTRAINT, A_CONSTRAINT,
                                       A_SOLVE, A_CHECK, A_DISPLAY, A_PRINTF, A_FOR, A_FOR}));
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    CONSTRAINT *z = nth_statement(t.mpl(), 3)->u.con;
    EXPECT_EQ(z->type, A_MAXIMIZE);
    EXPECT_EQ(z->lbnd, nullptr);
    EXPECT_EQ(tree(z->code), "ADD:lfm(SUM:lfm{i in I:set1}(x[i]:lfm),CVTLFM:lfm(7))");
    EXPECT_EQ(nth_statement(t.mpl(), 4)->u.con->type, A_MINIMIZE);
    CHECK *chk = nth_statement(t.mpl(), 7)->u.chk;
    EXPECT_EQ(domain_text(chk->domain), "{i in I:set1}");
    EXPECT_EQ(tree(chk->code), "GT:log(CVTNUM:num(i),0)");
    DISPLAY *dpy = nth_statement(t.mpl(), 8)->u.dpy;
    std::vector<int> items;
    for (DISPLAY_ITEM *item = dpy->list; item != nullptr; item = item->next)
        items.push_back(item->type);
    // A bare dummy index, set or variable is stored as a reference, and so are c[i] and the
    // objective z, both as constraints. i + 1 and (i, 1) have to be computed and become
    // expressions.
    EXPECT_EQ(items, (std::vector<int>{A_INDEX, A_SET, A_VARIABLE, A_CONSTRAINT, A_CONSTRAINT,
                                       A_EXPRESSION, A_EXPRESSION}));
    // The fourth item is c[i], which keeps its subscript in a list; the fifth is z, which has no
    // subscripts and so a null list.
    EXPECT_EQ(dpy->list->next->next->next->list->x->op, O_INDEX);
    EXPECT_EQ(dpy->list->next->next->next->next->list, nullptr);
    PRINTF *prt = nth_statement(t.mpl(), 9)->u.prt;
    // The model receives a backslash and the letter n, and the parser keeps both characters in the
    // format string instead of turning them into a newline.
    EXPECT_EQ(tree(prt->fmt), "'x%d = %g\\n'");
    ASSERT_NE(prt->list, nullptr);
    // This printf follows solve, so x[i] is a number here, though the objective above holds it as
    // a linear form.
    EXPECT_EQ(tree(prt->list->next->code), "x[i]:num");
    FOR *fur = nth_statement(t.mpl(), 10)->u.fur;
    EXPECT_EQ(domain_text(fur->domain), "{i in I:set1: GT:log(CVTNUM:num(i),1)}");
    ASSERT_NE(fur->list, nullptr);
    EXPECT_EQ(fur->list->type, A_DISPLAY);
    ASSERT_NE(fur->list->next, nullptr);
    EXPECT_EQ(fur->list->next->type, A_FOR);
    EXPECT_EQ(fur->list->next->u.fur->list->type, A_PRINTF);
    // A body without braces is stored in the same list as a braced one, with a single statement.
    EXPECT_EQ(nth_statement(t.mpl(), 11)->u.fur->list->type, A_CHECK);
}

TEST(Declarations, DummyIndicesLeaveTheSymbolTableWithTheirScope) {
    // i is a dummy index of p and then a parameter, and j is one of setof and then a parameter. A
    // dummy left in the symbol table would clash with the later declaration of the same name.
    Translation t("set I;\nparam p{i in I} := 1;\nparam i;\nset T := setof{j in I} j;\n"
                  "param j;\nend;\n");
    EXPECT_EQ(t.read(), 1) << t.messages_text();
    // Looking up j must give the parameter, not a leftover dummy index.
    EXPECT_EQ(avl_find_by_key(t.mpl()->tree, const_cast<char *>("j"))->type, A_PARAMETER);
}

TEST(EndStatement, Warnings) {
    struct Case {
        const char *text;
        const char *warning; // nullptr: none
    } cases[] = {
        {"param p;\nend;\n", nullptr},
        {"param p;\n", "1: warning: unexpected end of file; missing end statement inserted"},
        {"param p;\nend\n", "2: warning: no semicolon following end statement; missing semicolon "
                            "inserted"},
        {"param p;\nend;\nthis is ignored ( [\n",
         "3: warning: some text detected beyond end statement; text ignored"},
        {"param p;", "1: warning: final NL missing before end of file"},
    };
    for (const Case &c : cases) {
        Translation t(c.text);
        // These conditions are warnings, not errors, so reading still succeeds with 1.
        EXPECT_EQ(t.read(), 1) << t.messages_text();
        std::vector<std::string> warnings;
        // Cuts the model path and the colon after it, so that "path:1: warning: ..." becomes "1:
        // warning: ..." and does not depend on where the file lies.
        for (const auto &line : t.messages().lines())
            if (line.find("warning") != std::string::npos)
                warnings.push_back(line.substr(std::string(t.model_path()).size() + 1));
        // A case with a warning only asks that it be present, since others may accompany it: the
        // last text lacks both the final newline and the end statement. A case without one demands
        // an empty list.
        if (c.warning == nullptr)
            EXPECT_TRUE(warnings.empty()) << c.text;
        else
            EXPECT_NE(std::find(warnings.begin(), warnings.end(), c.warning), warnings.end())
                << t.messages_text();
    }
}

TEST(Reading, MessagesOfTheDriver) {
    Translation t("param p;\n\ndata;\nparam p := 1;\nend;\n");
    // The result is 2 because a data section follows the model section; texts without one give 1.
    EXPECT_EQ(t.read(), 2);
    std::string path = t.model_path();
    // The whole list is compared, so an extra message fails the test. The line count covers both
    // sections, blank line included: three lines up to data and two after it make 5.
    EXPECT_EQ(t.messages().lines(),
              (std::vector<std::string>{"Reading model section from " + path + "...",
                                        "Reading data section from " + path + "...",
                                        "5 lines were read"}));
}

} // namespace
