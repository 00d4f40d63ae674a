// Erroneous model sections: each fails with its message, the line of the
// error and the context of the text read so far.

#include <string>

#include <gtest/gtest.h>

#include "mpl/mpl_test_util.h"

using namespace mpl_test;

namespace {

// Runs faulty model texts through the translator and checks that reading stops in state 4 with the
// right message, line and context. The cases are rows of three tables, for errors in tokens,
// expressions and statements, and one parameterized test body serves them all. It rebuilds the
// full "line: message" text and the context line from a row and compares them with what the
// translation reported. A separate test builds very long texts to check the limits on nesting and
// on expression size, and ends with a model just inside them that must run.
struct BadModel {
    // Written to a file as it stands, so its newlines decide the line numbers expected. Rows that
    // test an unexpected end of the file leave out the last newline.
    std::string text;
    int line;
    // Without file name and line number, which the test puts in front itself.
    std::string message;
    // Joined by single blanks whatever the spacing in the text, without a leading blank. A string
    // literal stands as '...' and the end of the file as _|_. Where the parser had to look one
    // token ahead before it could find the error, that token belongs here too.
    std::string tokens; // the tokens read, as the context shows them
};

// Found by googletest through argument-dependent lookup, so it must stay in the namespace of
// BadModel. Without it a failing case would be reported as a dump of the bytes of the struct.
void PrintTo(const BadModel &c, std::ostream *os) {
    *os << "\"" << c.message.substr(0, 60) << "\"";
}

// The context line for the tokens read: each token preceded by a blank, the
// last 60 characters shown, "..." in front when the first of them is not a
// blank.
std::string context_line(const std::string &tokens) {
    std::string entered = " " + tokens;
    // Short contexts are filled with blanks on the left up to 60 characters. "param p := 1e" has
    // 13 characters, 14 with the leading blank, and so gets 46 blanks in front.
    if (entered.size() < 60) return "Context: " + std::string(60 - entered.size(), ' ') + entered;
    // Cannot underflow, since shorter texts have returned above. At exactly 60 characters the
    // whole text is kept, and its leading blank means no dots.
    std::string shown = entered.substr(entered.size() - 60);
    // Only the first character shown decides about the dots, so a cut that falls on a blank leaves
    // no mark. For "param " and a name of 100 letters the full text has 107 characters; the cut
    // drops 47, lands inside the name, and the result is "..." and 60 letters.
    return "Context: " + std::string(shown[0] == ' ' ? "" : "...") + shown;
}

// Adds nothing to the base class; it gives the three tables one suite to be instantiated for, so
// that they share the test body below.
class BadModelText : public ::testing::TestWithParam<BadModel> {};

TEST_P(BadModelText, FailsWithMessageLineAndContext) {
    const BadModel &c = GetParam();
    // A new translation for each row, so no state carries over. Its destructor also checks memory
    // and open files, which makes every row a test of the cleanup after a parse that broke off
    // midway.
    Translation t(c.text);
    // Called directly instead of through generate, because the error has to come up while the
    // model is read. The 0 means that a data section in the model text is not to be skipped.
    EXPECT_EQ(mpl_read_model(t.mpl(), t.model_path(), 0), 4);
    // The state kept in the object has to agree with the one returned.
    EXPECT_EQ(t.mpl()->state, 4);
    // error() searches backwards for the last message that starts with the path of the model or
    // data file and is not a warning. If there is none it returns "(no error message)", so a
    // missing message shows up here as a plain mismatch.
    EXPECT_EQ(t.error(), std::to_string(c.line) + ": " + c.message) << t.messages_text();
    // context() looks at the very last message only, so this also fails if anything is reported
    // after the context line.
    EXPECT_EQ(t.context(), context_line(c.tokens)) << t.messages_text();
}

// The messages for overlong names and numbers quote the first 100 characters, and one more
// character is enough to cause them. This must stay above kLexical, which copies it during
// initialization: objects of one source file are initialized in the order of their definitions.
const std::string kName100(100, 'n');

// Errors found while a single token is being put together, so the context ends with the part
// collected so far. The message may show one character more than the context: for 2x it quotes 2x,
// while the context stops at 2. A forbidden printable character such as $ appears in the context,
// but a control character does not. An unfinished string literal shows as '...' like a complete
// one. A literal broken by a newline is reported on the line where it breaks, an unfinished
// comment on the line where the file ends, which is 3 for the last row.
const BadModel kLexical[] = {
    {"param p := 1e;\n", 1, "numeric literal 1e incomplete", "param p := 1e"},
    {"param p := 1e+;\n", 1, "numeric literal 1e+ incomplete", "param p := 1e+"},
    {"param p := 1.5E-;\n", 1, "numeric literal 1.5E- incomplete", "param p := 1.5E-"},
    {"param p := 2x;\n", 1, "symbol 2x... should be enclosed in quotes", "param p := 2"},
    {"param p := 1e5_;\n", 1, "symbol 1e5_... should be enclosed in quotes", "param p := 1e5"},
    {"param p := 1e999;\n", 1, "cannot convert numeric literal 1e999 to floating-point number",
     "param p := 1e999"},
    {"param p\n := 'abc\n';\n", 2, "unexpected end of line; string literal incomplete",
     "param p := '...'"},
    {"param p := \"abc", 1, "unexpected end of line; string literal incomplete",
     "param p := '...'"},
    {"s.x c: 1 = 1;\n", 1, "keyword s.t. incomplete", "s."},
    {"s.t c: 1 = 1;\n", 1, "keyword s.t. incomplete", "s.t"},
    {"param p$;\n", 1, "character $ not allowed", "param p $"},
    {"param p := 1;\n\n@\n", 3, "character @ not allowed", "param p := 1 ; @"},
    {"param p\x01;\n", 1, "control character 0x01 not allowed", "param p"},
    {"param p := 1;\x7f\n", 1, "control character 0x7F not allowed", "param p := 1 ;"},
    {"param " + kName100 + "x;\n", 1, "symbolic name " + kName100 + "... too long",
     "param " + kName100},
    {"param p := '" + kName100 + "x';\n", 1, "string literal too long", "param p := '...'"},
    {"param p := " + std::string(101, '1') + ";\n", 1,
     "numeric literal " + std::string(100, '1') + "... too long",
     "param p := " + std::string(100, '1')},
    {"param p;\n/* a comment\n that never ends", 3,
     "unexpected end of file; comment sequence incomplete", "param p ; /*"},
};

// The prefix keeps the suites of the three tables apart. With the default naming a case is known
// by its position in the table, counted from 0, so a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Lexical, BadModelText, ::testing::ValuesIn(kLexical));

// The end of each context shows when the check is made. A wrong left operand is noticed at the
// operator, so "display I + 1" stops at +. A wrong right operand is noticed only after it has been
// parsed, which takes one more token, so "display 1 + {}" runs on to the semicolon. Counts behave
// alike: abs(1, 2) fails at the comma, but p[1, 2] only after the closing bracket and the token
// behind it, when the number of subscripts is known. Rows that need a literal set as the first
// operand start with "0," because a brace directly after display opens an indexing expression.
const BadModel kExpressions[] = {
    // a name is read with the token after it
    {"param p{i in I};\n", 1, "I not defined", "param p { i in I }"},
    {"param q;\ndisplay q[1];\n", 2, "q cannot be subscripted", "param q ; display q ["},
    {"set I;\nparam p{I};\ndisplay p[1, 2];\n", 3, "p must have 1 subscript rather than 2",
     "set I ; param p { I } ; display p [ 1 , 2 ] ;"},
    {"set I;\nparam p{I, I};\ndisplay p[1];\n", 3, "p must have 2 subscripts rather than 1",
     "set I ; param p { I , I } ; display p [ 1 ] ;"},
    {"set I;\nparam p{I};\ndisplay p + 1;\n", 3, "p must be subscripted",
     "set I ; param p { I } ; display p +"},
    {"var x;\ndisplay x * x;\n", 2, "multiplication of linear forms not allowed",
     "var x ; display x * x ;"},
    {"display 1 < 2 < 3;\n", 1, "syntax error in display statement", "display 1 < 2 <"},
    {"set I;\ndisplay I + 1;\n", 2, "operand preceding + has invalid type", "set I ; display I +"},
    {"display 1 + {};\n", 1, "operand following + has invalid type", "display 1 + { } ;"},
    {"display 2 ^ {};\n", 1, "operand following ^ has invalid type", "display 2 ^ { } ;"},
    {"var x;\ndisplay x div 2;\n", 2, "operand preceding div has invalid type",
     "var x ; display x div"},
    {"var x;\ndisplay 1 less x;\n", 2, "operand following less has invalid type",
     "var x ; display 1 less x ;"},
    {"display 0, {} & 1;\n", 1, "operand preceding & has invalid type", "display 0 , { } &"},
    {"display 1 .. {};\n", 1, "operand following .. has invalid type", "display 1 .. { } ;"},
    {"display 1 .. 2 by {};\n", 1, "operand following by has invalid type",
     "display 1 .. 2 by { } ;"},
    {"display 1 cross {};\n", 1, "operand preceding cross has invalid type", "display 1 cross"},
    {"set I;\nset J dimen 2;\ndisplay I union J;\n", 3,
     "operands preceding and following union have different dimensions 1 and 2, respectively",
     "set I ; set J dimen 2 ; display I union J ;"},
    {"set I;\ndisplay (1, 2) in I;\n", 2,
     "operands preceding and following in have different dimensions 2 and 1, respectively",
     "set I ; display ( 1 , 2 ) in I ;"},
    {"set I;\ndisplay 1 not within I;\n", 2, "operand preceding not within has invalid type",
     "set I ; display 1 not within"},
    {"display 1 not 2;\n", 1, "invalid use of not", "display 1 not 2"},
    {"display 1 ! 2;\n", 1, "invalid use of !", "display 1 ! 2"},
    {"display 1 < {};\n", 1, "operand following < has invalid type", "display 1 < { } ;"},
    {"display 0, {} = 1;\n", 1, "operand preceding = has invalid type", "display 0 , { } ="},
    {"var x;\ndisplay x and 1;\n", 2, "operand preceding and has invalid type",
     "var x ; display x and"},
    {"display not {};\n", 1, "operand following not has invalid type", "display not { } ;"},
    {"display in;\n", 1, "invalid use of reserved keyword in", "display in"},
    {"display ;\n", 1, "syntax error in expression", "display ;"},
    {"display x;\n", 1, "x not defined", "display x ;"},
    {"display x + 1;\n", 1, "x not defined", "display x +"},
    {"s.t. c: 1 = 1;\ndisplay c + 1;\n", 2, "invalid reference to constraint c",
     "s.t. c : 1 = 1 ; display c +"},
    {"minimize z: 0;\ndisplay z + 1;\n", 2, "invalid reference to objective z",
     "minimize z : 0 ; display z +"},
    {"display foo(1);\n", 1, "function foo unknown", "display foo ("},
    {"display abs(1, 2);\n", 1, "abs needs one argument", "display abs ( 1 ,"},
    {"display abs(1;\n", 1, "syntax error in argument for abs", "display abs ( 1 ;"},
    {"display round(1, 2, 3);\n", 1, "round needs one or two arguments", "display round ( 1 , 2 ,"},
    {"display trunc(1 2);\n", 1, "syntax error in argument for trunc", "display trunc ( 1 2"},
    {"display Uniform(1);\n", 1, "Uniform needs two arguments", "display Uniform ( 1 )"},
    {"display Normal(1, 2, 3);\n", 1, "Normal needs two argument", "display Normal ( 1 , 2 ,"},
    {"display Uniform(1 2);\n", 1, "syntax error in argument for Uniform", "display Uniform ( 1 2"},
    {"display max(1, 2;\n", 1, "syntax error in argument list for max", "display max ( 1 , 2 ;"},
    {"display Irand224(1);\n", 1, "Irand224 needs no arguments", "display Irand224 ( 1"},
    {"set I;\ndisplay abs(I);\n", 2, "argument for abs has invalid type",
     "set I ; display abs ( I )"},
    {"display total{i in 1..3} i;\n", 1, "operator total unknown", "display total {"},
    {"set I;\ndisplay sum{i in I} I;\n", 2, "integrand following sum{...} has invalid type",
     "set I ; display sum { i in I } I ;"},
    {"var x;\ndisplay max{i in 1..2} x;\n", 2, "integrand following max{...} has invalid type",
     "var x ; display max { i in 1 .. 2 } x ;"},
    {"display (1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21);\n", 1,
     "too many components within parentheses",
     "display ( 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , 9 , 10 , 11 , 12 , 13 , 14 , 15 , 16 , 17 , 18 "
     ", 19 , 20 , 21"},
    {"set I;\ndisplay (1, I);\n", 2, "component expression has invalid type",
     "set I ; display ( 1 , I )"},
    {"set I;\ndisplay (I, 1);\n", 2, "component expression has invalid type",
     "set I ; display ( I ,"},
    {"display (1 2);\n", 1, "right parenthesis missing where expected", "display ( 1 2"},
    {"set J dimen 2;\ndisplay sum{(i, i) in J} 1;\n", 2, "duplicate dummy index i not allowed",
     "set J dimen 2 ; display sum { ( i , i ) in"},
    {"set J dimen 2;\ndisplay sum{(i, j) J} 1;\n", 2, "keyword in missing where expected",
     "set J dimen 2 ; display sum { ( i , j ) J"},
    {"set J dimen 2;\ndisplay sum{(1, 2) in J} 1;\n", 2, "0-ary slice not allowed",
     "set J dimen 2 ; display sum { ( 1 , 2 ) in"},
    {"set I;\ndisplay sum{(i) in I} 1;\n", 2, "i not defined", "set I ; display sum { ( i ) in"},
    {"param q;\nset I;\ndisplay sum{(q) in I} 1;\n", 3, "syntax error in indexing expression",
     "param q ; set I ; display sum { ( q ) in"},
    {"set I;\ndisplay if I then 1;\n", 2, "expression following if has invalid type",
     "set I ; display if I then"},
    {"display if 1 2;\n", 1, "keyword then missing where expected", "display if 1 2"},
    {"display if 1 then (1 < 2);\n", 1, "expression following then has invalid type",
     "display if 1 then ( 1 < 2 ) ;"},
    {"set I;\ndisplay if 1 then I;\n", 2, "keyword else missing where expected",
     "set I ; display if 1 then I ;"},
    {"display if 1 then 1 else (1 < 2);\n", 1, "expression following else has invalid type",
     "display if 1 then 1 else ( 1 < 2 ) ;"},
    {"set I;\ndisplay if 1 then 1 else I;\n", 2,
     "expressions following then and else have incompatible types",
     "set I ; display if 1 then 1 else I ;"},
    {"set I;\nset J dimen 2;\ndisplay if 1 then I else J;\n", 3,
     "expressions following then and else have different dimensions 1 and 2, respectively",
     "set I ; set J dimen 2 ; display if 1 then I else J ;"},
    {"var x;\ndisplay 0, {x};\n", 2, "member expression has invalid type",
     "var x ; display 0 , { x }"},
    {"display 0, {1, (2, 3)};\n", 1, "member 2 has 2 components while member 1 has 1 component",
     "display 0 , { 1 , ( 2 , 3 ) }"},
    {"display 0, {(1, 2), 3};\n", 1, "member 2 has 1 component while member 1 has 2 components",
     "display 0 , { ( 1 , 2 ) , 3 }"},
    {"display 0, {1, 2 3};\n", 1, "syntax error in literal set", "display 0 , { 1 , 2 3"},
    {"display sum{} 1;\n", 1, "empty indexing expression not allowed", "display sum { }"},
    {"param q;\ndisplay sum{i in q} 1;\n", 2, "domain expression has invalid type",
     "param q ; display sum { i in q }"},
    {"set J dimen 2;\ndisplay sum{i in J} 1;\n", 2, "1 index specified for set of dimension 2",
     "set J dimen 2 ; display sum { i in J }"},
    {"set I;\ndisplay sum{(i, j) in I} 1;\n", 2, "2 indices specified for set of dimension 1",
     "set I ; display sum { ( i , j ) in I }"},
    {"set I;\ndisplay sum{i in I: I} 1;\n", 2, "expression following colon has invalid type",
     "set I ; display sum { i in I : I }"},
    {"set I;\ndisplay sum{i in I: 1 2} 1;\n", 2, "syntax error in indexing expression",
     "set I ; display sum { i in I : 1 2"},
    {"set I;\ndisplay sum{i in I; 1} 1;\n", 2, "syntax error in indexing expression",
     "set I ; display sum { i in I ;"},
    {"param p{1..3};\ndisplay p[1 2];\n", 2, "syntax error in subscript list",
     "param p { 1 .. 3 } ; display p [ 1 2"},
    {"set I;\nparam p{I};\ndisplay p[I];\n", 3, "subscript expression has invalid type",
     "set I ; param p { I } ; display p [ I ]"},
};

INSTANTIATE_TEST_SUITE_P(Expressions, BadModelText, ::testing::ValuesIn(kExpressions));

// Errors in the make-up of statements: attributes given twice or in conflict, wrong order, and
// statements not allowed inside for. A repeated or conflicting attribute stops at its keyword or
// sign, before its expression is read. A dummy index named like the object being declared is
// reported one token after the domain, hence the ";", ":=" or ":" that ends those contexts. A
// statement that starts with a plain name is taken for a constraint, which is why "foo bar" lacks
// a colon. The dimension rows try 0, 21 and 1.5 against the range of 1 to 20.
const BadModel kStatements[] = {
    {"foo bar;\n", 1, "colon missing where expected", "foo bar"},
    {"+ 1;\n", 1, "syntax error in model section", "+"},
    {"in;\n", 1, "invalid use of reserved keyword in", "in"},
    {"set;\n", 1, "symbolic name missing where expected", "set ;"},
    {"set in;\n", 1, "invalid use of reserved keyword in", "set in"},
    {"set I;\nparam I;\n", 2, "I multiply declared", "set I ; param I"},
    // a dummy of the domain with the name of the object declared
    {"param i{i in 1..9};\n", 1, "i multiply declared", "param i { i in 1 .. 9 } ;"},
    {"set S{S in 1..2} := {S};\n", 1, "S multiply declared", "set S { S in 1 .. 2 } :="},
    {"var x{j in 1..2, x in 1..2};\n", 1, "x multiply declared",
     "var x { j in 1 .. 2 , x in 1 .. 2 } ;"},
    {"s.t. c{(i, c) in {1..2} cross {1..2}}: 0 = 5;\n", 1, "c multiply declared",
     "s.t. c { ( i , c ) in { 1 .. 2 } cross { 1 .. 2 } } :"},
    {"set S dimen 0;\n", 1, "dimension must be integer between 1 and 20", "set S dimen 0"},
    {"set S dimen 21;\n", 1, "dimension must be integer between 1 and 20", "set S dimen 21"},
    {"set S dimen 1.5;\n", 1, "dimension must be integer between 1 and 20", "set S dimen 1.5"},
    {"set S dimen 1 dimen 2;\n", 1, "at most one dimension attribute allowed",
     "set S dimen 1 dimen"},
    {"set T dimen 2;\nset S within T dimen 2;\n", 2,
     "dimension 2 conflicts with dimension 2 already determined",
     "set T dimen 2 ; set S within T dimen 2"},
    {"set T dimen 3;\nset S dimen 2 within T;\n", 2,
     "set expression following within must have dimension 2 rather than 3",
     "set T dimen 3 ; set S dimen 2 within T ;"},
    {"param q;\nset S within q;\n", 2, "expression following within has invalid type",
     "param q ; set S within q ;"},
    {"set S := 1;\n", 1, "expression following := has invalid type", "set S := 1 ;"},
    {"set S default 1;\n", 1, "expression following default has invalid type", "set S default 1 ;"},
    {"set T dimen 2;\nset S dimen 1 := T;\n", 2,
     "set expression following := must have dimension 1 rather than 2",
     "set T dimen 2 ; set S dimen 1 := T ;"},
    {"set T dimen 2;\nset S dimen 1 default T;\n", 2,
     "set expression following default must have dimension 1 rather than 2",
     "set T dimen 2 ; set S dimen 1 default T ;"},
    {"set S := {1} default {2};\n", 1, "at most one := or default allowed",
     "set S := { 1 } default"},
    {"set S foo;\n", 1, "syntax error in set statement", "set S foo"},
    {"param p symbolic integer;\n", 1, "symbolic parameter cannot be integer",
     "param p symbolic integer"},
    {"param p symbolic binary;\n", 1, "symbolic parameter cannot be binary",
     "param p symbolic binary"},
    {"param p integer symbolic;\n", 1, "integer or binary parameter cannot be symbolic",
     "param p integer symbolic"},
    {"param p >= 0 symbolic;\n", 1, "keyword symbolic must precede any other parameter attributes",
     "param p >= 0 symbolic"},
    {"param p integer integer;\n", 1, "at most one integer allowed", "param p integer integer"},
    {"param p binary, binary;\n", 1, "at most one binary allowed", "param p binary , binary"},
    {"param p symbolic symbolic;\n", 1, "at most one symbolic allowed",
     "param p symbolic symbolic"},
    {"param p symbolic > 'a';\n", 1, "inequality restriction not allowed", "param p symbolic >"},
    {"set I;\nparam p >= I;\n", 2, "expression following >= has invalid type",
     "set I ; param p >= I ;"},
    {"param q;\nparam p in q;\n", 2, "expression following in has invalid type",
     "param q ; param p in q ;"},
    {"set J dimen 2;\nparam p in J;\n", 2,
     "set expression following in must have dimension 1 "
     "rather than 2",
     "set J dimen 2 ; param p in J ;"},
    {"set I;\nparam p := I;\n", 2, "expression following := has invalid type",
     "set I ; param p := I ;"},
    {"set I;\nparam p default I;\n", 2, "expression following default has invalid type",
     "set I ; param p default I ;"},
    {"param p := 1, default 2;\n", 1, "at most one := or default allowed",
     "param p := 1 , default"},
    {"param p foo;\n", 1, "syntax error in parameter statement", "param p foo"},
    {"solve;\nvar x;\n", 2, "variable statement must precede solve statement", "solve ; var"},
    {"var x integer integer;\n", 1, "at most one integer allowed", "var x integer integer"},
    {"var x binary logical;\n", 1, "at most one binary allowed", "var x binary logical"},
    {"var x symbolic;\n", 1, "variable cannot be symbolic", "var x symbolic"},
    {"var x = 1 >= 0;\n", 1, "both fixed value and lower bound not allowed", "var x = 1 >="},
    {"var x = 1 <= 0;\n", 1, "both fixed value and upper bound not allowed", "var x = 1 <="},
    {"var x >= 0 >= 1;\n", 1, "at most one lower bound allowed", "var x >= 0 >="},
    {"var x <= 0, <= 1;\n", 1, "at most one upper bound allowed", "var x <= 0 , <="},
    {"var x = 1 == 2;\n", 1, "at most one fixed value allowed", "var x = 1 =="},
    {"var x >= 0 = 1;\n", 1, "both lower bound and fixed value not allowed", "var x >= 0 ="},
    {"var x <= 0 = 1;\n", 1, "both upper bound and fixed value not allowed", "var x <= 0 ="},
    {"var x > 0;\n", 1, "strict bound not allowed", "var x >"},
    {"var x <> 0;\n", 1, "strict bound not allowed", "var x <>"},
    {"set I;\nvar x >= I;\n", 2, "expression following >= has invalid type",
     "set I ; var x >= I ;"},
    {"set I;\nvar x == I;\n", 2, "expression following == has invalid type",
     "set I ; var x == I ;"},
    {"var x foo;\n", 1, "syntax error in variable statement", "var x foo"},
    {"var x;\nsolve;\ns.t. c: x = 1;\n", 3, "constraint statement must precede solve statement",
     "var x ; solve ; s.t."},
    {"var x;\nsubject c: x = 1;\n", 2, "keyword subject to incomplete", "var x ; subject c"},
    {"var x;\nsubj c: x = 1;\n", 2, "keyword subj to incomplete", "var x ; subj c"},
    {"var x;\ns.t. c x = 1;\n", 2, "colon missing where expected", "var x ; s.t. c x"},
    {"set I;\ns.t. c: I = 1;\n", 2, "expression following colon has invalid type",
     "set I ; s.t. c : I ="},
    {"var x;\ns.t. c: x;\n", 2, "constraint must be equality or inequality",
     "var x ; s.t. c : x ;"},
    {"var x;\ns.t. c: x < 1;\n", 2, "strict inequality not allowed", "var x ; s.t. c : x <"},
    {"var x;\ns.t. c: x 1;\n", 2, "syntax error in constraint statement", "var x ; s.t. c : x 1"},
    {"set I;\nvar x;\ns.t. c: x <= I;\n", 3, "expression following <= has invalid type",
     "set I ; var x ; s.t. c : x <= I ;"},
    {"var x;\ns.t. c: x <= 3 >= 0;\n", 2,
     "double inequality must be ... <= ... <= ... or ... >= ... >= ...",
     "var x ; s.t. c : x <= 3 >="},
    {"var x;\nvar y;\ns.t. c: x + y <= y <= 4;\n", 3,
     "leftmost expression in double inequality cannot be linear form",
     "var x ; var y ; s.t. c : x + y <= y <="},
    {"set I;\nvar x;\ns.t. c: 0 <= x <= I;\n", 3,
     "rightmost expression in double inequality constraint has invalid type",
     "set I ; var x ; s.t. c : 0 <= x <= I ;"},
    {"var x;\nvar y;\ns.t. c: 0 <= x <= y;\n", 3,
     "rightmost expression in double inequality cannot be linear form",
     "var x ; var y ; s.t. c : 0 <= x <= y ;"},
    {"var x;\ns.t. c: x = 1 2;\n", 2, "syntax error in constraint statement",
     "var x ; s.t. c : x = 1 2"},
    {"var x;\nsolve;\nminimize z: x;\n", 3, "objective statement must precede solve statement",
     "var x ; solve ; minimize"},
    {"var x;\nminimize z x;\n", 2, "colon missing where expected", "var x ; minimize z x"},
    {"set I;\nminimize z: I;\n", 2, "expression following colon has invalid type",
     "set I ; minimize z : I ;"},
    {"var x;\nmaximize z: x < 1;\n", 2, "syntax error in objective statement",
     "var x ; maximize z : x <"},
    {"solve;\nsolve;\n", 2, "at most one solve statement allowed", "solve ; solve"},
    {"solve 1;\n", 1, "syntax error in solve statement", "solve 1"},
    {"check 1;\n", 1, "expression has invalid type", "check 1 ;"},
    {"check 1 < 2 3;\n", 1, "syntax error in check statement", "check 1 < 2 3"},
    {"display 1 2;\n", 1, "syntax error in display statement", "display 1 2"},
    {"display x, 1;\n", 1, "x not defined", "display x ,"},
    {"s.t. c: 1 = 1;\ndisplay c[1];\n", 2, "c cannot be subscripted",
     "s.t. c : 1 = 1 ; display c ["},
    {"s.t. c{i in 1..2}: i = 1;\ndisplay c[1, 2];\n", 2, "c must have 1 subscript rather than 2",
     "s.t. c { i in 1 .. 2 } : i = 1 ; display c [ 1 , 2 ] ;"},
    {"set I;\nprintf I;\n", 2, "format expression has invalid type", "set I ; printf I ;"},
    {"set I;\nprintf 'a', I;\n", 2, "only numeric, symbolic, or logical expression allowed",
     "set I ; printf '...' , I ;"},
    {"printf 'a' 1;\n", 1, "syntax error in printf statement", "printf '...' 1"},
    {"for i in I;\n", 1, "indexing expression missing where expected", "for i"},
    {"for {i in 1..2} set S;\n", 1, "set statement not allowed here", "for { i in 1 .. 2 } set"},
    {"for {i in 1..2} param p;\n", 1, "parameter statement not allowed here",
     "for { i in 1 .. 2 } param"},
    {"for {i in 1..2} var x;\n", 1, "variable statement not allowed here",
     "for { i in 1 .. 2 } var"},
    {"for {i in 1..2} { display i; s.t. c: 1 = 1; }\n", 1, "constraint statement not allowed here",
     "for { i in 1 .. 2 } { display i ; s.t."},
    {"for {i in 1..2} c: 1 = 1;\n", 1, "constraint statement not allowed here",
     "for { i in 1 .. 2 } c"},
    {"for {i in 1..2} minimize z: 0;\n", 1, "objective statement not allowed here",
     "for { i in 1 .. 2 } minimize"},
    {"for {i in 1..2} solve;\n", 1, "solve statement not allowed here",
     "for { i in 1 .. 2 } solve"},
    {"for {i in 1..2} { display i;\n", 1, "syntax error in model section",
     "for { i in 1 .. 2 } { display i ; _|_"},
    {"data;\nparam p := 1;\n", 1, "empty model section not allowed", "data"},
    {"", 0, "empty model section not allowed", "_|_"},
    {"param p;\ndata param p := 1;\n", 2, "semicolon missing where expected",
     "param p ; data param"},
};

INSTANTIATE_TEST_SUITE_P(Statements, BadModelText, ::testing::ValuesIn(kStatements));

// A count of 0 gives an empty string. The pieces are joined without a separator, so a piece brings
// its own blanks.
std::string repeated(const std::string &piece, int count) {
    std::string s;
    for (int k = 0; k < count; k++) s += piece;
    return s;
}

// The piece count times, with "#" replaced by a number of its own each time.
std::string numbered(const std::string &piece, int count) {
    std::string s;
    for (int k = 0; k < count; k++) {
        std::string p = piece;
        // Only the first # is replaced, and the piece must contain one: otherwise find returns
        // npos and replace throws. With a count of 2, "sum{i# in 1..2} " becomes "sum{i0 in 1..2}
        // sum{i1 in 1..2} ", so nested scopes never share the name of a dummy index.
        p.replace(p.find('#'), 1, std::to_string(k));
        s += p;
    }
    return s;
}

// Nesting beyond what the translator allows ends the parse with a message,
// never the process.
TEST(BadModelText, NestingLimits) {
    // Two limits are tested, both with 5000 repetitions. Parentheses, powers, if, sum, braces and
    // for nest inside one another and run into the limit of 100 levels. Chains of + or union do
    // not count as nesting in that sense, but each operator puts the tree so far under a new node,
    // and the limit of 1000 nested operations stops them. The chain that starts with "1 union"
    // fails earlier, because its first operand is a number and not a set.
    struct Case {
        // Unlike in BadModel, the message includes the line number, so it can be compared with
        // error() directly.
        std::string text, message;
    } cases[] = {
        {"display " + repeated("(", 5000) + "1" + repeated(")", 5000) + ";\n",
         "1: nesting too deep; at most 100 levels allowed"},
        {"display 2" + repeated("^2", 5000) + ";\n",
         "1: nesting too deep; at most 100 levels allowed"},
        {"display " + repeated("if 1 then ", 5000) + "1;\n",
         "1: nesting too deep; at most 100 levels allowed"},
        {"display " + numbered("sum{i# in 1..2} ", 5000) + "1;\n",
         "1: nesting too deep; at most 100 levels allowed"},
        {"display " + repeated("{", 5000) + "1" + repeated("}", 5000) + ";\n",
         "1: nesting too deep; at most 100 levels allowed"},
        {numbered("for{i# in 1..2} ", 5000) + "display 1;\n",
         "1: nesting too deep; at most 100 levels allowed"},
        {"display 1" + repeated(" + 1", 5000) + ";\n",
         "1: expression too complex; more than 1000 nested operations"},
        {"display 1" + repeated(" union 1..2", 5000) + ";\n",
         "1: operand preceding union has invalid type"},
        {"set S := 1..2" + repeated(" union 1..2", 5000) + ";\n",
         "1: expression too complex; more than 1000 nested operations"},
    };
    for (const Case &c : cases) {
        Translation t(c.text);
        EXPECT_EQ(mpl_read_model(t.mpl(), t.model_path(), 0), 4);
        // Every text here has more than ten thousand characters, so only the first 40 are printed
        // to identify the case.
        EXPECT_EQ(t.error(), c.message) << c.text.substr(0, 40);
    }
    // just within the limits
    Translation ok("display " + repeated("(", 99) + "1" + repeated(")", 99) + ", 1" +
                   repeated(" + 1", 998) + ";\nend;\n");
    // This model is generated as well as read, since an accepted tree nearly 1000 operations deep
    // must also be evaluated without trouble. State 3 is the one that output_of expects of a model
    // that translates cleanly.
    EXPECT_EQ(ok.generate(), 3) << ok.messages_text();
    // After the heading comes one line for each expression: 1 from inside the 99 pairs of
    // parentheses, and 999 from 1 plus 998 further ones. A parser that dropped or doubled a term
    // near the limit would change the second value.
    EXPECT_EQ(ok.output(), "Display statement at line 1\n1\n999\n");
}

} // namespace
