// The data section: every set and parameter format, data in the model file
// and in a file of its own, and the errors of data sections with message,
// line and context.

#include <string>

#include <gtest/gtest.h>

#include "mpl/mpl_test_util.h"

using namespace mpl_test;

namespace {

// One accepted form of data: a model text, the text of its data file, and the output expected from
// the two together.
struct DataCase {
    const char *model;
    const char *data;
    // The whole output, including the line of the display statement. That line counts in the model
    // text, so adding a declaration above the display changes the expected number.
    const char *output;
};

// The fixture needs no state of its own; it exists to carry the table entry to the test body.
class DataFormat : public ::testing::TestWithParam<DataCase> {};

TEST_P(DataFormat, GivesTheMembers) {
    const DataCase &c = GetParam();
    // Output is compared as a whole, so the order of the members and the quoting of symbols are
    // checked as well. The data text is added to a failure because the entries have no names.
    EXPECT_EQ(output_of(c.model, c.data), c.output) << c.data;
}

// A few results are less obvious. A plus sign by itself is a symbol, and 007 is read as the number
// 7. With (tr) the column headings give the first component, but members still appear in reading
// order, row by row: (1,a), (2,b), (1,c), (2,c). A point skips a value. A default shows up in a
// display only after something has used the member: p[3] + 0 creates p[3], while p[2] stays
// absent. A quoted 'end' is a member, whereas the bare word closes the data.
const DataCase kFormats[] = {
    {"set S;\ndisplay S;\n", "set S := a b c;\n",
     "Display statement at line 2\nS:\n   a\n   b\n   c\n"},
    {"set S;\ndisplay S;\n", "set S := (a) (b);\n",
     "Display statement at line 2\nS:\n   a\n   b\n"},
    {"set S;\ndisplay S;\n", "set S := -1.5e3, a-b.c_1, + 'x y' 007;\n",
     "Display statement at line 2\nS:\n   -1500\n   a-b.c_1\n   '+'\n   'x y'\n   7\n"},
    {"set S;\ndisplay S;\n", "set S;\n", "Display statement at line 2\nS is empty\n"},
    {"set T dimen 2;\ndisplay T;\n", "set T := (1,*) a b (2,*) c;\n",
     "Display statement at line 2\nT:\n   (1,a)\n   (1,b)\n   (2,c)\n"},
    {"set T dimen 2;\ndisplay T;\n", "set T := 1 a, 2 b (3, c);\n",
     "Display statement at line 2\nT:\n   (1,a)\n   (2,b)\n   (3,c)\n"},
    {"set T dimen 2;\ndisplay T;\n", "set T : a b c :=\n 1 + - +\n 2 - + -;\n",
     "Display statement at line 2\nT:\n   (1,a)\n   (1,c)\n   (2,b)\n"},
    {"set T dimen 2;\ndisplay T;\n", "set T (tr) : 1 2 :=\n a + -\n b - +\n c + +;\n",
     "Display statement at line 2\nT:\n   (1,a)\n   (2,b)\n   (1,c)\n   (2,c)\n"},
    {"set T dimen 2;\ndisplay T;\n", "set T (tr) : 1 := a + : 2 := b +;\n",
     "Display statement at line 2\nT:\n   (1,a)\n   (2,b)\n"},
    {"set U dimen 3;\ndisplay U;\n", "set U := (*, x, *) : a b := 1 + - 2 - + (1, y, *) c d;\n",
     "Display statement at line 2\nU:\n   (1,x,a)\n   (2,x,b)\n   (1,y,c)\n   (1,y,d)\n"},
    {"set A;\nset C{A};\ndisplay C;\n", "set A := a b;\nset C[a] := 1 2;\nset C['b'] := ;\n",
     "Display statement at line 3\nC[a]:\n   1\n   2\nC[b] is empty\n"},
    {"set A;\nset C{A, A} dimen 2;\ndisplay C;\n", "set A := a b;\nset C[b, a] : 1 := 2 +;\n",
     "Display statement at line 3\nC[b,a]:\n   (2,1)\n"},
    {"param p{1..3};\ndisplay p;\n", "param p := 1 10 2 20;\n",
     "Display statement at line 2\np[1] = 10\np[2] = 20\n"},
    {"param p{1..3};\ndisplay p, p[3] + 0, p;\n", "param p default 0 := 1 10;\n",
     "Display statement at line 2\np[1] = 10\n0\np[1] = 10\np[3] = 0\n"},
    {"param p;\nparam s symbolic;\ndisplay p, s;\n", "param p := -5e-1;\nparam s := 'a b';\n",
     "Display statement at line 3\np = -0.5\ns = 'a b'\n"},
    {"param p{1..3};\ndisplay p;\n", "param p := 1, 10, 2, 20, 3 30;\n",
     "Display statement at line 2\np[1] = 10\np[2] = 20\np[3] = 30\n"},
    {"set I;\nset J;\nparam q{I, J};\ndisplay q;\n",
     "set I := x y;\nset J := a b;\nparam q : a b := x 1 2 y 3 . ;\n",
     "Display statement at line 4\nq[x,a] = 1\nq[x,b] = 2\nq[y,a] = 3\n"},
    {"param q{1..2, 1..3};\ndisplay q;\n", "param q (tr) : 1 2 :=\n 1 11 21\n 2 12 .\n 3 13 23;\n",
     "Display statement at line 2\nq[1,1] = 11\nq[2,1] = 21\nq[1,2] = 12\nq[1,3] = 13\n"
     "q[2,3] = 23\n"},
    {"param q{1..2, 1..3};\ndisplay q;\n", "param q (tr) 1 2 := 1 11 21;\n",
     "Display statement at line 2\nq[1,1] = 11\nq[2,1] = 21\n"},
    {"param w{1..2, 1..2, 1..2};\ndisplay w;\n",
     "param w := [1, *, *] : 1 2 := 1 5 6 2 7 8 [*, 2, 2] 2 10;\n",
     "Display statement at line 2\nw[1,1,1] = 5\nw[1,1,2] = 6\nw[1,2,1] = 7\nw[1,2,2] = 8\n"
     "w[2,2,2] = 10\n"},
    {"param w{1..2, 1..2, 1..2};\ndisplay w;\n", "param w := [*, 1, *] (tr) : 1 2 := 1 5 6;\n",
     "Display statement at line 2\nw[1,1,1] = 5\nw[2,1,1] = 6\n"},
    {"param s{1..2} symbolic;\ndisplay s;\n", "param s := 1 abc 2 'x ''y''';\n",
     "Display statement at line 2\ns[1] = abc\ns[2] = 'x ''y'''\n"},
    {"set I;\nparam c{I};\nparam d{I};\ndisplay I, c, d;\n", "param : I : c d := 1 5 6 2 7 8;\n",
     "Display statement at line 4\nI:\n   1\n   2\nc[1] = 5\nc[2] = 7\nd[1] = 6\nd[2] = 8\n"},
    {"param c{1..3};\nparam d{1..3};\ndisplay c, d, c[2] + d[1];\n",
     "param default 0 : c d := 1 5 ., 2, . 8,\n 3 1 1;\n",
     "Display statement at line 3\nc[1] = 5\nc[3] = 1\nd[2] = 8\nd[3] = 1\n0\n"},
    {"param e{1..2, 1..2};\nparam f{1..2, 1..2};\ndisplay e, f;\n",
     "param : e f := 1 2 3 4, 2, 1, 5, 6;\n",
     "Display statement at line 3\ne[1,2] = 3\ne[2,1] = 5\nf[1,2] = 4\nf[2,1] = 6\n"},
    {"set K dimen 2;\nparam g{K};\ndisplay K, g;\n", "param : K : g := a b 1 c d 2;\n",
     "Display statement at line 3\nK:\n   (a,b)\n   (c,d)\ng[a,b] = 1\ng[c,d] = 2\n"},
    // a comment and the word end inside the data
    {"set S;\ndisplay S;\n",
     "# the members\nset S := /* three */ x 'end' y;\nend;\nrest is ignored",
     "Display statement at line 2\nS:\n   x\n   end\n   y\n"},
};

// ValuesIn makes one test of each entry, so a failing format does not keep the others from
// running.
INSTANTIATE_TEST_SUITE_P(Formats, DataFormat, ::testing::ValuesIn(kFormats));

TEST(DataSection, InTheModelFileOrInAFileOfItsOwn) {
    // in the model file
    EXPECT_EQ(output_of("param p;\ndisplay p;\ndata;\nparam p := 3;\nend;\n"),
              "Display statement at line 2\np = 3\n");
    // a separate file, with and without its "data;" header
    EXPECT_EQ(output_of("param p;\ndisplay p;\nend;\n", "data;\nparam p := 4;\nend;\n"),
              "Display statement at line 2\np = 4\n");
    {
        // This data has no header, no final newline and no end statement. It must still load, with
        // a warning for each of the last two and none expected for the missing header. The braces
        // end the life of this object before the next one of the same name.
        Translation t("param p;\ndisplay p;\nend;\n", "param p := 5;");
        // The tests here expect 3 from generate when the output is produced, and 4 from read when
        // an error is reported.
        EXPECT_EQ(t.generate(), 3);
        EXPECT_EQ(t.output(), "Display statement at line 2\np = 5\n");
        // The messages carry the name of the data file, so the expected texts are put together
        // from the path the object reports.
        std::string data = t.data_path();
        EXPECT_TRUE(t.messages().has("Reading data section from " + data + "..."));
        EXPECT_TRUE(t.messages().has(data + ":1: warning: final NL missing before end of file"));
        EXPECT_TRUE(t.messages().has(
            data + ":1: warning: unexpected end of file; missing end statement inserted"));
        // The count belongs to the data file, as the model has three lines. A last line without a
        // newline is counted too.
        EXPECT_TRUE(t.messages().has("1 line were read"));
    }
    // a data section in the model file is ignored when a data file is given
    Translation t("param p;\ndisplay p;\ndata;\nparam p := 1;\nend;\n", "param p := 2;\nend;\n");
    EXPECT_EQ(t.generate(), 3);
    // The value comes from the data file. Had the section in the model been read as well, p would
    // have been given data twice, which is an error.
    EXPECT_EQ(t.output(), "Display statement at line 2\np = 2\n");
    EXPECT_TRUE(
        t.messages().has(std::string(t.model_path()) + ":3: warning: data section ignored"));
}

// One faulty data text with the error it must cause. The reader stops at the first error, so each
// entry holds a single fault and all that precedes it must be valid.
struct BadData {
    const char *model;
    const char *data;
    int line;
    const char *message;
    // The tokens read up to the moment the error is noticed, separated by single blanks and
    // without line breaks. Often the last one is a token read ahead, such as the semicolon that
    // shows an item to be missing.
    const char *tokens; // as the context shows them
};

// GoogleTest finds this function through the type of its argument, so it has to stay in the
// namespace of BadData. Without it a failing entry would be printed as raw bytes.
void PrintTo(const BadData &c, std::ostream *os) {
    *os << "\"" << c.message << "\"";
}

// Builds the context line expected for a list of tokens. Each token is preceded by a blank, hence
// the one added in front, and the text is set flush right in 60 characters.
std::string context_line(const std::string &tokens) {
    std::string entered = " " + tokens;
    // A short text is filled up on the left: " foo" has 4 characters and gets 56 blanks before it.
    if (entered.size() < 60) return "Context: " + std::string(60 - entered.size(), ' ') + entered;
    // From 60 characters on, the last 60 are kept. At exactly 60 nothing is cut, and the text
    // still begins with its blank.
    std::string shown = entered.substr(entered.size() - 60);
    // A window that begins with a blank starts between two tokens and gets no dots; one that
    // begins with any other character is marked with three dots in front.
    return "Context: " + std::string(shown[0] == ' ' ? "" : "...") + shown;
}

// Separate from DataFormat because the parameter type differs; it holds no state either.
class BadDataText : public ::testing::TestWithParam<BadData> {};

TEST_P(BadDataText, FailsWithMessageLineAndContext) {
    const BadData &c = GetParam();
    Translation t(c.model, c.data);
    // The error must already come up while reading; generate is not called in these cases.
    EXPECT_EQ(t.read(), 4);
    std::string data = t.data_path();
    // File, line and text are checked together, so the right message at the wrong line fails. The
    // full messages are added to a failure to show what was reported instead.
    EXPECT_TRUE(t.messages().has(data + ":" + std::to_string(c.line) + ": " + c.message))
        << t.messages_text();
    // The expected context starts with the first token of the data, so nothing of the model read
    // before it may appear.
    EXPECT_EQ(t.context(), context_line(c.tokens)) << t.messages_text();
}

// One model serves the whole table, with an object for each kind of mistake: A is a simple set, B
// and U have dimension 2 and 3, C is subscripted, K and y have their values already, z has a
// default, r takes no subscript, and p, q and w take one, two and three. Changing a dimension here
// alters the counts in the messages below. The end statement leaves the data to the second text.
const char *const kModel = "set A; set B dimen 2; set U dimen 3; set C{A}; set K := {1};\n"
                           "param p{A}; param q{A, A}; param r; param w{A, A, A};\n"
                           "param z{A} default 0; param y := 1; param s{A} symbolic;\n"
                           "param c{A}; param d{A}; param e{A, A};\nend;\n";

// The number of missing items is what a group needs less what it has. U has dimension 3, so 1
// alone lacks 2, but after the slice (1, *, *) a group needs 2 and the 2 alone lacks one. For w a
// group is three subscripts and a value, so x y lacks 2. In a table the columns count: three
// headings and one value leave 2 missing. The context shows a quoted string as '...' whatever it
// contains, even when the string is incomplete.
const BadData kBadData[] = {
    {kModel, "foo;\n", 1, "syntax error in data section", "foo"},
    {kModel, "set p := 1;\n", 1, "p not a set", "set p"},
    {kModel, "param A := 1;\n", 1, "A not a parameter", "param A"},
    {kModel, "set K := 1;\n", 1, "K needs no data", "set K"},
    {kModel, "param y := 1;\n", 1, "y needs no data", "param y"},
    {kModel, "param r := 1;\nparam r := 2;\n", 2, "r already provided with data",
     "param r := 1 ; param r"},
    {kModel, "set ;\n", 1, "set name missing where expected", "set ;"},
    {kModel, "set C[ := 1;\n", 1, "number or symbol missing where expected", "set C [ :="},
    {kModel, "set C[a b] := 1;\n", 1, "syntax error in subscript list", "set C [ a b"},
    {kModel, "set C[a, b] := 1;\n", 1, "C must have 1 subscript rather than 2", "set C [ a , b ]"},
    {kModel, "set C := 1;\n", 1, "C must be subscripted", "set C :="},
    {kModel, "set A[a] := 1;\n", 1, "A cannot be subscripted", "set A ["},
    {kModel, "set C[a] := 1;\nset C[a] := 2;\n", 2, "C[a] already defined",
     "set C [ a ] := 1 ; set C [ a ] :="},
    {kModel, "set A (tr) : 1 := a +;\n", 1, "slice currently used must specify 2 asterisks, not 1",
     "set A ( tr"},
    {kModel, "set A : 1 := a +;\n", 1, "slice currently used must specify 2 asterisks, not 1",
     "set A :"},
    {kModel, "set B (tr : 1 := a +;\n", 1, "transpose indicator (tr) incomplete", "set B ( tr :"},
    {kModel, "set A := 1 [;\n", 1, "syntax error in set data block", "set A := 1 ["},
    {kModel, "set B := 1;\n", 1, "one item missing in data group beginning with 1", "set B := 1 ;"},
    {kModel, "set U := 1;\n", 1, "2 items missing in data group beginning with 1", "set U := 1 ;"},
    {kModel, "set U := (1, *, *) 2;\n", 1, "one item missing in data group beginning with 2",
     "set U := ( 1 , * , * ) 2 ;"},
    {kModel, "set A := a\nb a;\n", 2, "duplicate tuple a detected", "set A := a b a ;"},
    {kModel, "set B : a b := 1 + ;\n", 1, "one item missing in data group beginning with 1",
     "set B : a b := 1 + ;"},
    {kModel, "set B : a b c := 1 + ;\n", 1, "2 items missing in data group beginning with 1",
     "set B : a b c := 1 + ;"},
    {kModel, "set B : a b := 1 + x;\n", 1, "one item missing in data group beginning with 1",
     "set B : a b := 1 + x"},
    {kModel, "set B : a ( := 1 +;\n", 1, "number, symbol, or := missing where expected",
     "set B : a ("},
    {kModel, "set B : a := 1 + 1 +;\n", 1, "duplicate tuple (1,a) detected",
     "set B : a := 1 + 1 +"},
    {kModel, "set B := (a, b, c);\n", 1, "B has dimension 2, not 3", "set B := ( a , b , c )"},
    {kModel, "set B := (a b);\n", 1, "syntax error in slice", "set B := ( a b"},
    {kModel, "param default ;\n", 1, "default value missing where expected", "param default ;"},
    {kModel, "param default 0 c;\n", 1, "colon missing where expected", "param default 0 c"},
    {kModel, "param ;\n", 1, "parameter name missing where expected", "param ;"},
    {kModel, "param p default ;\n", 1, "default value missing where expected", "param p default ;"},
    {kModel, "param z default 1 := a 1;\n", 1,
     "default value for z already specified in model section", "param z default 1 :="},
    {kModel, "param q : a b := x 1;\n", 1, "one item missing in data group beginning with x",
     "param q : a b := x 1 ;"},
    {kModel, "param q : a b c := x 1;\n", 1, "2 items missing in data group beginning with x",
     "param q : a b c := x 1 ;"},
    {kModel, "param q : a b := x . ;\n", 1, "one item missing in data group beginning with x",
     "param q : a b := x . ;"},
    {kModel, "param p := 1;\n", 1, "one item missing in data group beginning with 1",
     "param p := 1 ;"},
    {kModel, "param q := x;\n", 1, "2 items missing in data group beginning with x",
     "param q := x ;"},
    {kModel, "param w := x y;\n", 1, "2 items missing in data group beginning with x",
     "param w := x y ;"},
    {kModel, "param r : a := 1;\n", 1, "r not a subscripted parameter", "param r :"},
    {kModel, "param w : a := 1;\n", 1, "slice currently used must specify 2 asterisks, not 3",
     "param w :"},
    {kModel, "param q (x) : a := 1;\n", 1, "transpose indicator (tr) incomplete", "param q ( x"},
    {kModel, "param q (tr x\n", 1, "transpose indicator (tr) incomplete", "param q ( tr x"},
    {kModel, "param r (tr) : a := 1;\n", 1, "r not a subscripted parameter", "param r ( tr"},
    {kModel, "param p := {;\n", 1, "syntax error in parameter data block", "param p := {"},
    {kModel, "param q := [x, {] 1;\n", 1, "number, symbol, or asterisk missing where expected",
     "param q := [ x , {"},
    {kModel, "param q := [x *] 1;\n", 1, "syntax error in slice", "param q := [ x *"},
    {kModel, "param q := [x] 1;\n", 1, "q must have 2 subscripts, not 1", "param q := [ x ]"},
    {kModel, "param r := [1] 2;\n", 1, "r cannot be subscripted", "param r := ["},
    {kModel, "param p := a 'x';\n", 1, "p requires numeric data", "param p := a '...'"},
    {kModel, "param p := a x;\n", 1, "p requires numeric data", "param p := a x"},
    {kModel, "param p := a 1\n a 2;\n", 2, "p[a] already defined", "param p := a 1 a 2"},
    {kModel, "param q : a b := x 1 2\n x 3 4;\n", 2, "q[x,a] already defined",
     "param q : a b := x 1 2 x 3"},
    {kModel, "param : C : c := 1 2;\n", 1, "C must be a simple set", "param : C :"},
    {kModel, "set A := a;\nparam : A : c := 1 2;\n", 2, "A already defined",
     "set A := a ; param : A :"},
    {kModel, "param : y : c := 1 2;\n", 1, "y not a set", "param : y :"},
    {kModel, "param : c e := 1 2 3;\n", 1, "c has dimension 1 while e has dimension 2",
     "param : c e"},
    {kModel, "param : B : c := a b 1;\n", 1, "B has dimension 2 while c has dimension 1",
     "param : B : c"},
    // the token after the first name is read to see whether a set is named
    {kModel, "param : r := 1;\n", 1, "r not a subscripted parameter", "param : r :="},
    {kModel, "param : := 1;\n", 1, "at least one parameter name required", "param : :="},
    {kModel, "param : c ( := 1;\n", 1, "parameter name or := missing where expected",
     "param : c ("},
    {kModel, "param : c := 1 ;\n", 1, "one item missing in data group beginning with 1",
     "param : c := 1 ;"},
    {kModel, "param : c d := 1 5 ;\n", 1, "one item missing in data group beginning with 1",
     "param : c d := 1 5 ;"},
    {kModel, "param : c d := 1 ;\n", 1, "2 items missing in data group beginning with 1",
     "param : c d := 1 ;"},
    {kModel, "param : e := x ;\n", 1, "2 items missing in data group beginning with x",
     "param : e := x ;"},
    {kModel, "param : A : c d := 1 2 3 1 4 5;\n", 1, "duplicate tuple 1 detected",
     "param : A : c d := 1 2 3 1 4"},
    {kModel, "param : c := 1 2, ;\n", 1, "number or symbol missing where expected",
     "param : c := 1 2 , ;"},
    {kModel, "param : c := 1 2 )\n", 1, "symbol, number, or semicolon missing where expected",
     "param : c := 1 2 )"},
    {kModel, "param : c := 1 x;\n", 1, "c requires numeric data", "param : c := 1 x"},
    {kModel, "param r := 1e999;\n", 1,
     "cannot convert numeric literal 1e999 to floating-point "
     "number",
     "param r := 1e999"},
    {kModel, "param r := 1 $;\n", 1, "character $ not allowed", "param r := 1 $"},
    {kModel, "param r := 'abc\n';\n", 1, "unexpected end of line; string literal incomplete",
     "param r := '...'"},
    {kModel, "data\nparam r := 1;\n", 2, "semicolon missing where expected", "data param"},
};

// The prefix makes this suite Errors/BadDataText, so it does not clash with the plain test of the
// same name below, which uses no fixture.
INSTANTIATE_TEST_SUITE_P(Errors, BadDataText, ::testing::ValuesIn(kBadData));

// A data section inside the model file reports the model file.
TEST(BadDataText, InTheModelFile) {
    // With no second text the data comes from the model file. The end statement can be left out
    // because reading stops at the error before it would be needed.
    Translation t("param p;\ndata;\nparam p := x;\n");
    EXPECT_EQ(t.read(), 4);
    EXPECT_EQ(t.error(), "3: p requires numeric data");
    // Within one file the context runs on across the data statement, so the declaration of p is
    // still part of it.
    EXPECT_EQ(t.context(), context_line("param p ; data ; param p := x"));
}

} // namespace
