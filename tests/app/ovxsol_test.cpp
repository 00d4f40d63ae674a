// The command-line solver, run as a separate program.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// Runs the solver binary as a child process and judges it from outside, by its exit status, its
// two output streams and the files it writes. Each test builds an argument list, passes it to
// ovxsol(), which captures the run in an Outcome, and usually lets summary_of() pick the closing
// status line apart into a Summary. The expected exit status is 0 for a run that did its work,
// including a proof that no optimum exists, 1 for a run that failed or hit a limit, and 2 for a
// bad command line. Inputs are stored example files or small problems written into a Scratch
// folder, whose lifetime bounds that of the files in it. All calls of ovxsol() share one pair of
// capture files, so runs have to follow one another within a test process.
extern char **environ;

namespace {

// The result of one run. The status stays -1 if the program could not be started, a value that no
// exit code and no signal gives, so a failed start cannot pass for an expected result.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Reads the whole file byte for byte. A file that cannot be opened gives an empty string rather
// than an error, so a comparison with "" holds for a missing file as well as for an empty one.
std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A scratch folder of this test, removed at the end.
class Scratch {
  public:
    Scratch() {
        // mkdtemp overwrites the six X in place, so the template has to be a writable array and
        // not a pointer to a literal. The pointer it returns points into this local array;
        // assigning it to dir_ copies the text before the array goes away.
        char tmpl[] = "/tmp/ovxsol_test.XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    // The quotes keep the path one word for the shell. Files that the child process left in the
    // folder go with it, so tests need not remove their outputs one by one.
    ~Scratch() { std::system(("rm -rf '" + dir_ + "'").c_str()); }
    // Only joins the names. Nothing is created, which lets tests also ask for paths that the
    // solver is to create, or is expected not to create.
    std::string path(const std::string &name) const { return dir_ + "/" + name; }

  private:
    // The folder belongs to this object. A copy would hold the same path and delete the folder
    // when it is destroyed, while the first object is still in use, so pass a Scratch by
    // reference, as write_problems_without_optimum does.
    std::string dir_;
};

// Starts the program with its standard output and standard error sent to two files, waits for it
// to end and reads the files back. With files instead of pipes the child cannot block on a full
// pipe, and nothing has to be read while it runs. The arguments reach the program as they are,
// without a shell, so they need no quoting.
Outcome ovxsol(const std::vector<std::string> &args) {
    // Static, so one folder serves all calls and is removed when the test process exits. Every
    // call writes the same two file names in it; the texts are copied into the Outcome before the
    // next call overwrites them.
    static Scratch scratch;
    std::string out_file = scratch.path("stdout"), err_file = scratch.path("stderr");
    std::vector<char *> argv;
    std::string prog = OVXSOL_PATH;
    argv.push_back(prog.data());
    // argv needs pointers to writable characters, and args is const, hence the copy. The pointers
    // lead into the strings of copy and prog, so neither may be changed or resized between here
    // and the spawn.
    std::vector<std::string> copy = args;
    for (std::string &a : copy) argv.push_back(a.data());
    // The argument array ends with a null pointer; without it the spawn would read past the end of
    // the vector.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is standard output, and 2, below, standard error. O_TRUNC matters because the
    // files are reused: after a long output a shorter one would otherwise keep the tail of the
    // earlier run, and last_line() would read a stale summary.
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid;
    Outcome r;
    // posix_spawn returns an error number instead of setting errno, so 0 means that the child was
    // started. The path is used as given, without a search through PATH, and the child gets the
    // environment of the test.
    if (posix_spawn(&pid, prog.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus;
        // The wait has to come before the files are read, since the child may still be writing to
        // them until it ends.
        waitpid(pid, &wstatus, 0);
        // A child killed by a signal is reported in the manner of a shell: signal 6 gives 134 and
        // signal 11 gives 139. A crash is thereby kept apart from the statuses 0, 1 and 2 that the
        // tests expect.
        r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = slurp(out_file);
    r.err = slurp(err_file);
    return r;
}

// Returns the last line without its newline. For "a\nb\n" end drops from 4 to 3, the newline
// before the line is found at 1, start becomes 2 and the result is "b". A text without a newline
// is returned whole; an empty text, or one that is a lone newline, gives an empty string.
std::string last_line(const std::string &text) {
    size_t end = text.size();
    if (end > 0 && text[end - 1] == '\n') end--;
    // The search starts at end - 1, so the newline just dropped is not found again. The test for 0
    // keeps end - 1 from wrapping round to the largest size_t.
    size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return text.substr(start, end - start);
}

// The parts of the summary line. If the line does not match, the defaults stay: an empty status
// equals no expected one, and -1 iterations cannot be mistaken for a solve that needed 0. A test
// that merely rules a status out has to check parsed first, since the empty status would satisfy
// it.
struct Summary {
    bool parsed = false;
    std::string status;
    double objective = 0.0;
    int iterations = -1;
};

// The summary line, of a simplex run or, with interior, of a run with
// --interior (no iteration count).
Summary summary_of(const Outcome &r, bool interior = false) {
    // The patterns are static because compiling a regex is slow and this runs after nearly every
    // solve. The class for the status admits spaces and parentheses, for "INTEGER OPTIMAL" and
    // "INFEASIBLE (FINAL)".
    static const std::regex simplex(
        R"(ovxsol: status = ([A-Z ()]+); objective = (\S+); iterations = (\d+); time = \d+\.\d{3} s)");
    // Without the iterations part neither pattern accepts a line of the other kind, so a wrong
    // value of interior shows up as parsed being false. The two statuses listed are the ones
    // accepted for an interior-point run.
    static const std::regex ipm(
        R"(ovxsol: status = (OPTIMAL|UNDEFINED); objective = (\S+); time = \d+\.\d{3} s)");
    std::smatch m;
    Summary s;
    std::string line = last_line(r.out);
    // regex_match has to cover the whole line, so extra text before or after the summary, or
    // further output below it, leaves parsed false.
    if (std::regex_match(line, m, interior ? ipm : simplex)) {
        s.parsed = true;
        s.status = m[1];
        s.objective = std::strtod(m[2].str().c_str(), nullptr);
        // The interior pattern has two groups and no third, so iterations keeps its -1 there.
        if (!interior) s.iterations = std::atoi(m[3].str().c_str());
    }
    return s;
}

// The margin is relative for large values and about 1e-9 near zero, and it is measured by b, so
// the reference value goes second. For b = 1330 it is 1.331e-6, for 1177/278, about 4.2338, it is
// about 5.2e-9; the summary must print enough digits for that. A NaN in either place gives false.
bool close_to(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * (1.0 + std::fabs(b));
}

// The name includes the extension here, whereas mip_file() below adds ".mps" itself. Both folders
// are macros that the build has to define as strings.
std::string example(const std::string &name) {
    return std::string(OVIX_EXAMPLES_DIR) + "/" + name;
}

std::string mip_file(const std::string &name) {
    return std::string(OVIX_MIP_DIR) + "/" + name + ".mps";
}

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// The name has neither folder nor extension, because the same problem is stored under several
// formats and each test appends the extension it wants.
struct Example {
    const char *name;
    double optimum;
};

// The optima of the examples, computed independently in exact arithmetic.
const Example kExamples[] = {
    {"transport", 1330.0},
    {"diet", 1177.0 / 278.0},
    {"plan", 2270.0},
};

// Pairs the option that forces a format with the extension of its files. The same extensions serve
// for the stored examples and for the files that WrittenFilesReadBack lets the solver write, so a
// change here has to be matched in both places.
struct Format {
    const char *option, *extension;
};

const Format kFormats[] = {
    {"--mps", ".mps"}, {"--freemps", ".freemps"}, {"--cpxlp", ".lp"}, {"--prob", ".txt"}};

} // namespace

// Three examples in four formats make twelve runs. The optimum does not depend on the format, so a
// reader that drops or misplaces a number shows up as a wrong objective.
TEST(Ovxsol, EveryExampleSolvesInEveryFormat) {
    for (const Example &ex : kExamples) {
        for (const Format &f : kFormats) {
            std::string file = example(std::string(ex.name) + f.extension);
            Outcome r = ovxsol({f.option, file});
            Summary s = summary_of(r);
            // An assertion rather than an expectation: without a summary the checks below would
            // say nothing, and the output printed here tells more.
            ASSERT_TRUE(s.parsed) << file << "\n" << r.out << r.err;
            EXPECT_EQ(r.status, 0) << file;
            EXPECT_EQ(s.status, "OPTIMAL") << file;
            EXPECT_TRUE(close_to(s.objective, ex.optimum)) << file << ": " << s.objective;
            EXPECT_EQ(r.err, "") << file;
        }
    }
}

// No format option is passed, so the extension alone has to select the reader.
TEST(Ovxsol, FormatFollowsTheExtension) {
    Outcome mps = ovxsol({example("transport.mps")});
    EXPECT_EQ(mps.status, 0);
    EXPECT_EQ(summary_of(mps).status, "OPTIMAL");
    Outcome lp = ovxsol({example("transport.lp")});
    EXPECT_EQ(lp.status, 0);
    EXPECT_TRUE(close_to(summary_of(lp).objective, 1330.0));
}

TEST(Ovxsol, WrittenFilesReadBack) {
    Scratch dir;
    Outcome r =
        ovxsol({example("diet.mps"), "--write-mps", dir.path("p.mps"), "--write-freemps",
                dir.path("p.freemps"), "--write-lp", dir.path("p.lp"), "--write-prob",
                dir.path("p.txt"), "--write-bas", dir.path("p.bas"), "--output", dir.path("p.sol"),
                "--bounds", dir.path("p.bnds"), "--print-prob", dir.path("p.prt")});
    // The rest of the test reads the files this run was to write, so it stops here if the run
    // failed.
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    Summary first = summary_of(r);
    ASSERT_TRUE(first.parsed);
    for (const Format &f : kFormats) {
        // The format is forced by its option; the names match because the first run wrote p.mps,
        // p.freemps, p.lp and p.txt, one for each entry of kFormats.
        Outcome back = ovxsol({f.option, dir.path(std::string("p") + f.extension)});
        EXPECT_EQ(back.status, 0) << f.option << "\n" << back.out;
        EXPECT_TRUE(close_to(summary_of(back).objective, first.objective)) << f.option;
    }
    // Starting from the written optimal basis needs no iteration.
    Outcome warm = ovxsol({example("diet.mps"), "--read-bas", dir.path("p.bas")});
    EXPECT_EQ(warm.status, 0) << warm.out;
    // An unparsed summary would leave -1, so 0 really is a printed count.
    EXPECT_EQ(summary_of(warm).iterations, 0);
    EXPECT_TRUE(close_to(summary_of(warm).objective, first.objective));
    for (const char *listing : {"p.sol", "p.bnds", "p.prt"})
        EXPECT_FALSE(slurp(dir.path(listing)).empty()) << listing;
}

TEST(Ovxsol, SolverOptions) {
    // Each option list is taken by value, as the input file is appended to it. The lists mix the
    // two ways to give a value, "--scale 3" and "--scale=2". None of these options may change the
    // optimum, only the way to it.
    for (std::vector<std::string> opts :
         std::vector<std::vector<std::string>>{{"--dual"},
                                               {"--primal", "--textbook"},
                                               {"--noscale", "--std-basis"},
                                               {"--scale", "3"},
                                               {"--scale=2", "--msglev=1"},
                                               {"--tmlim", "60"}}) {
        opts.push_back(example("diet.mps"));
        Outcome r = ovxsol(opts);
        EXPECT_EQ(r.status, 0) << opts[0] << "\n" << r.out << r.err;
        EXPECT_TRUE(close_to(summary_of(r).objective, 1177.0 / 278.0)) << opts[0];
    }
    Outcome quiet = ovxsol({"--msglev", "0", example("transport.mps")});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out.find("OPTIMAL SOLUTION FOUND"), std::string::npos) << quiet.out;
    // The counterpart of the quiet run: it shows that the message does appear at the default
    // level, without which its absence above would prove nothing.
    Outcome loud = ovxsol({example("transport.mps")});
    EXPECT_NE(loud.out.find("OPTIMAL SOLUTION FOUND"), std::string::npos) << loud.out;
}

TEST(Ovxsol, PresolverSolvesEveryExample) {
    for (const Example &ex : kExamples) {
        for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
                 {"--presol"}, {"--presol", "--noscale", "--dual"}}) {
            args.push_back(example(std::string(ex.name) + ".mps"));
            Outcome r = ovxsol(args);
            EXPECT_EQ(r.status, 0) << ex.name << "\n" << r.out << r.err;
            Summary s = summary_of(r);
            EXPECT_EQ(s.status, "OPTIMAL") << ex.name;
            EXPECT_TRUE(close_to(s.objective, ex.optimum)) << ex.name << ": " << s.objective;
            // The objective would be the same without the presolver; this message is the sign that
            // it took part.
            EXPECT_NE(r.out.find("lpx_simplex: original LP has "), std::string::npos) << r.out;
        }
    }
    // plan is settled by the presolver alone.
    Outcome plan = ovxsol({"--presol", example("plan.mps")});
    EXPECT_NE(plan.out.find("OPTIMAL SOLUTION FOUND BY LP PRESOLVER"), std::string::npos)
        << plan.out;
    EXPECT_EQ(summary_of(plan).iterations, 0);
}

TEST(Ovxsol, OutputsOfAPresolvedSolve) {
    Scratch dir;
    Outcome r = ovxsol({"--presol", example("diet.mps"), "--output", dir.path("p.sol"), "--bounds",
                        dir.path("p.bnds"), "--write-bas", dir.path("p.bas")});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    Summary first = summary_of(r);
    std::string sol = slurp(dir.path("p.sol")), bnds = slurp(dir.path("p.bnds"));
    // The listing has to describe the original problem as solved, although the simplex method
    // worked on what the presolver left of it. The bounds analysis and the basis file likewise
    // need a basis for the original problem.
    EXPECT_NE(sol.find("Status:     OPTIMAL"), std::string::npos) << sol;
    EXPECT_NE(sol.find("High quality"), std::string::npos) << sol;
    EXPECT_NE(bnds.find("Objective Coefficient Analysis"), std::string::npos) << bnds;
    // The recovered basis is optimal as it stands.
    Outcome warm = ovxsol({example("diet.mps"), "--read-bas", dir.path("p.bas")});
    // This run goes without --presol, which the program refuses together with --read-bas. That it
    // starts at the optimum therefore depends on the basis file alone.
    EXPECT_EQ(warm.status, 0) << warm.out;
    EXPECT_EQ(summary_of(warm).iterations, 0) << warm.out;
    EXPECT_TRUE(close_to(summary_of(warm).objective, first.objective));
}

// Writes inf.mps, 2 x = 3 with x <= 1, which the presolver proves
// infeasible, and unb.mps, where y is driven to +infinity by its cost; with
// integer set, their columns are integer.
void write_problems_without_optimum(const Scratch &dir, bool integer) {
    // The marker lines enclose the column lines: INTORG opens the integer columns and INTEND
    // closes them. Left empty, the same text describes continuous columns.
    const char *from = integer ? " M1 'MARKER' 'INTORG'\n" : "";
    const char *to = integer ? " M2 'MARKER' 'INTEND'\n" : "";
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before any solver run opens it. The row forces X = 1.5 against the upper bound 1. The fields
    // are separated by single blanks, so callers pass --freemps.
    std::ofstream(dir.path("inf.mps")) << "NAME INF\nROWS\n N COST\n E R1\nCOLUMNS\n"
                                       << from << " X COST 1.0 R1 2.0\n"
                                       << to << "RHS\n RHS R1 3.0\nBOUNDS\n UP BND X 1.0\nENDATA\n";
    // X has to be at least 1, while Y stands in no constraint, costs -1 and has no upper bound, so
    // each unit of Y lowers the objective by 1 without end.
    std::ofstream(dir.path("unb.mps")) << "NAME UNB\nROWS\n N COST\n G R1\nCOLUMNS\n"
                                       << from << " X COST 1.0 R1 1.0\n Y COST -1.0\n"
                                       << to << "RHS\n RHS R1 1.0\nENDATA\n";
}

TEST(Ovxsol, PresolverProofsEndTheRunWithTheirStatus) {
    Scratch dir;
    write_problems_without_optimum(dir, false);
    Outcome inf = ovxsol({"--presol", "--freemps", dir.path("inf.mps")});
    // A proof of infeasibility is an answer, not a failure, so the exit status is 0; the summary
    // carries the verdict. The same holds for the unbounded problem below.
    EXPECT_EQ(inf.status, 0) << inf.out;
    EXPECT_EQ(summary_of(inf).status, "INFEASIBLE (FINAL)") << inf.out;
    EXPECT_NE(inf.out.find("PROBLEM HAS NO PRIMAL FEASIBLE SOLUTION"), std::string::npos);
    Outcome unb = ovxsol({"--presol", "--freemps", dir.path("unb.mps")});
    EXPECT_EQ(unb.status, 0) << unb.out;
    EXPECT_EQ(summary_of(unb).status, "UNBOUNDED") << unb.out;
    EXPECT_NE(unb.out.find("PROBLEM HAS NO DUAL FEASIBLE SOLUTION"), std::string::npos);
}

TEST(Ovxsol, IterationLimitEndsWithStatus1AndTheSummary) {
    // The standard basis keeps the start far enough from the optimum for a single iteration not to
    // suffice, so the limit is what ends the run.
    Outcome r = ovxsol({"--itlim", "1", "--std-basis", example("transport.mps")});
    EXPECT_EQ(r.status, 1) << r.out;
    Summary s = summary_of(r);
    // Has to come first: the next check rules out "OPTIMAL", which the empty status of an unparsed
    // line would also pass.
    ASSERT_TRUE(s.parsed) << r.out;
    EXPECT_NE(s.status, "OPTIMAL");
    EXPECT_EQ(s.iterations, 1);
    EXPECT_NE(r.out.find("LIMIT EXCEEDED; SEARCH TERMINATED"), std::string::npos) << r.out;
}

TEST(Ovxsol, UnreadableInputEndsWithStatus1) {
    Outcome missing = ovxsol({"/nonexistent/dir/x.mps"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("lpx_read_mps: unable to open `/nonexistent/dir/x.mps' - No such "
                               "file or directory"),
              std::string::npos)
        << missing.out;
    EXPECT_EQ(summary_of(missing).status, "UNDEFINED");

    Scratch dir;
    std::string bad = dir.path("bad.mps");
    // The bad row type X is on the fourth line of the file, after NAME, ROWS and the N row, which
    // is why the message is searched for ":4: ".
    std::ofstream(bad) << "NAME          BAD\nROWS\n N  COST\n X  R1\nENDATA\n";
    Outcome malformed = ovxsol({bad});
    EXPECT_EQ(malformed.status, 1);
    EXPECT_NE(malformed.out.find(bad + ":4: "), std::string::npos)
        << "the reader names the file and the line:\n"
        << malformed.out;
    EXPECT_TRUE(summary_of(malformed).parsed);
    // Only a file that opens is read a second time.
    EXPECT_FALSE(contains(missing.out, "free MPS")) << missing.out;
}

TEST(Ovxsol, ProblemWithoutRowsEndsWithTheSummary) {
    // Bounds and an integer column, but no constraint: the simplex method
    // refuses the empty problem, and the run still ends with its summary.
    Scratch dir;
    std::string file = dir.path("norows.lp");
    std::ofstream(file)
        << "Minimize\n obj: x\nSubject To\nBounds\n 1 <= x <= 3\nGenerals\n x\nEnd\n";
    // One mode asks for the MIP path and the other for the plain LP path; both have to meet the
    // empty problem and end alike.
    for (const char *mode : {"--mip", "--nomip"}) {
        Outcome r = ovxsol({mode, file});
        EXPECT_EQ(r.status, 1) << mode << "\n" << r.out;
        EXPECT_TRUE(contains(r.out, "problem has no rows/columns")) << mode << "\n" << r.out;
        EXPECT_EQ(summary_of(r).status, "UNDEFINED") << mode << "\n" << r.out;
    }
}

// The MPS and CPLEX LP writers end the process on a problem without rows or
// columns, and the MPS writers on a number their 12 characters cannot hold
// (a negative one below 1e-99 in magnitude): ovxsol refuses to write such a
// problem, says why, and goes on to solve it.
TEST(Ovxsol, ProblemsTheWritersCannotWriteAreRefused) {
    Scratch dir;
    std::string norows = dir.path("norows.lp"), coef = dir.path("coef.lp");
    std::string bound = dir.path("bound.lp"), range = dir.path("range.mps");
    std::ofstream(norows) << "Minimize\n obj: x\nSubject To\nBounds\n 1 <= x <= 3\nEnd\n";
    std::ofstream(coef) << "Minimize\n obj: x + y\nSubject To\n c: x - 1e-120 y >= 1\nEnd\n";
    std::ofstream(bound) << "Minimize\n obj: x + y\nSubject To\n c: x + y >= 1\n"
                            "Bounds\n -1e-200 <= y <= 5\nEnd\n";
    // The row's bounds -1.0000000001e-90 and -1e-90 fit; the range written
    // for it, their difference, does not.
    std::ofstream(range) << "NAME RANGE\nROWS\n N obj\n L c\n G d\nCOLUMNS\n"
                            " x obj 1 c 1\n x d 1\nRHS\n rhs c -1e-90 d -1\n"
                            "RANGES\n rng c 1e-100\nENDATA\n";
    const std::string no_rows = "the problem has no rows or no columns";
    struct Case {
        std::string file, option, reason;
    } cases[] = {
        {norows, "--write-mps", no_rows},
        {norows, "--write-freemps", no_rows},
        {norows, "--write-lp", no_rows},
        {coef, "--write-mps", "-1e-120 does not fit in the 12 characters of an MPS number"},
        {coef, "--write-freemps", "-1e-120 does not fit in the 12 characters of an MPS number"},
        {bound, "--write-mps", "-1e-200 does not fit in the 12 characters of an MPS number"},
        {range, "--write-freemps", "-1e-100 does not fit in the 12 characters of an MPS number"},
    };
    for (const Case &c : cases) {
        // All cases share this output name. That works because each case checks that the file does
        // not exist afterwards, so nothing is left over for the next one.
        std::string out = dir.path("written");
        std::vector<std::string> args = {c.option, out, c.file};
        // The range problem is written with single blanks, which is free MPS, while its extension
        // .mps stands for the fixed form. The format option has to be given explicitly.
        if (c.file == range) args.insert(args.begin(), "--freemps");
        Outcome r = ovxsol(args);
        std::string what = c.file + " " + c.option;
        EXPECT_EQ(r.status, 1) << what << "\n" << r.out;
        // The newlines on both sides pin the message to a full line of its own, so a longer reason
        // or text run together with it would fail.
        EXPECT_TRUE(contains(r.out, "\novxsol: cannot write `" + out + "': " + c.reason + "\n"))
            << what << "\n"
            << r.out;
        EXPECT_TRUE(summary_of(r).parsed) << what << "\n" << r.out;
        // The refusal has to come before the output is created; an empty or half-written file
        // would open here and fail the check.
        EXPECT_FALSE(std::ifstream(out).good()) << what;
        EXPECT_EQ(r.err, "") << what;
    }
    // What does fit is written, and the numbers that do not fit MPS fit CPLEX LP.
    Outcome lp = ovxsol({"--write-lp", dir.path("coef.out.lp"), coef});
    EXPECT_EQ(lp.status, 0) << lp.out;
    EXPECT_EQ(summary_of(lp).status, "OPTIMAL");
    // The control case: an ordinary problem passes the same checks without the message.
    Outcome fits = ovxsol({"--write-mps", dir.path("fits.mps"), example("diet.mps")});
    EXPECT_EQ(fits.status, 0) << fits.out;
    EXPECT_FALSE(contains(fits.out, "cannot write")) << fits.out;
}

TEST(Ovxsol, FailedBasisReadOrOutputWriteEndsWithStatus1) {
    const std::string nowhere = "/nonexistent/dir/";
    // The expected status tells at which point the failure strikes. A basis that cannot be read
    // leaves nothing solved, so the status is UNDEFINED. An output that cannot be written does not
    // stop the solve, so the summary says OPTIMAL and the exit status 1 alone reports the loss.
    struct Case {
        std::vector<std::string> args;
        const char *status, *message;
    } cases[] = {
        {{"--read-bas", nowhere + "x.bas"}, "UNDEFINED", "lpx_read_bas: unable to open `"},
        {{"--output", nowhere + "x.sol"}, "OPTIMAL", "lpx_print_sol: can't create `"},
        {{"--write-mps", nowhere + "x.mps"}, "OPTIMAL", "lpx_write_mps: unable to create `"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(example("plan.mps"));
        Outcome r = ovxsol(args);
        EXPECT_EQ(r.status, 1) << c.args[0] << "\n" << r.out;
        EXPECT_EQ(summary_of(r).status, c.status) << c.args[0] << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args[0] << "\n" << r.out;
    }
}

TEST(Ovxsol, UsageErrorsEndWithStatus2) {
    // The reason is the text between the program name and the closing hint. Some conflicts are
    // given with --interior first and others with it last, since a conflict has to be found in
    // either order.
    struct Case {
        std::vector<std::string> args;
        const char *reason;
    } cases[] = {
        {{}, "no input file given"},
        {{"--frobnicate", "x.mps"}, "unknown option --frobnicate"},
        {{"x.mps", "y.mps"}, "more than one input file given"},
        {{"problem.dat"},
         "cannot tell the format of problem.dat; give --mps, --freemps, --cpxlp, "
         "--prob or --model"},
        {{"--data", "d.dat", "x.mps"}, "--data and --display are for models only"},
        {{"--display", "out.txt", "--cpxlp", "x.mod"}, "--data and --display are for models only"},
        {{"--itlim"}, "option --itlim needs a value"},
        {{"--itlim", "ten", "x.mps"}, "invalid value 'ten' for --itlim"},
        {{"--msglev", "4", "x.mps"}, "invalid value '4' for --msglev"},
        {{"--scale=9", "x.mps"}, "invalid value '9' for --scale"},
        {{"--dual=1", "x.mps"}, "option --dual takes no value"},
        {{"--mps", "--cpxlp", "x.mps"}, "more than one input format given"},
        {{"--noscale", "--scale", "1", "x.mps"}, "--noscale and --scale contradict each other"},
        {{"--presol", "--std-basis", "x.mps"}, "--presol and --std-basis contradict each other"},
        {{"--read-bas=b", "--presol", "x.mps"}, "--presol and --read-bas contradict each other"},
        {{"--presol=1", "x.mps"}, "option --presol takes no value"},
        {{"--branch", "4", "x.mps"}, "invalid value '4' for --branch"},
        {{"--btrack=-1", "x.mps"}, "invalid value '-1' for --btrack"},
        {{"--mip", "--nomip", "x.mps"}, "--mip and --nomip contradict each other"},
        {{"--nomip=1", "x.mps"}, "option --nomip takes no value"},
        {{"--interior", "--write-bas", "x.bas", "x.mps"},
         "--write-bas needs a basis, which --interior does not give"},
        {{"--bounds=x.bnds", "--interior", "x.mps"},
         "--bounds needs a basis, which --interior does not give"},
        {{"--interior", "--dual", "x.mps"}, "--dual does not go with --interior"},
        {{"--itlim", "5", "--interior", "x.mps"}, "--itlim does not go with --interior"},
        {{"--interior", "--presol", "x.mps"}, "--presol does not go with --interior"},
        {{"--interior", "--mip", "x.mps"}, "--mip does not go with --interior"},
        {{"--branch=0", "--interior", "x.mps"}, "--branch does not go with --interior"},
    };
    for (const Case &c : cases) {
        // The input names need not exist: the command line is judged before any input is opened.
        // An empty list runs the program with its name alone.
        Outcome r = ovxsol(c.args);
        EXPECT_EQ(r.status, 2) << c.reason;
        // Compared whole, so a second complaint or a missing hint fails. Usage errors go to
        // standard error, and standard output has to stay empty, without even a summary line.
        EXPECT_EQ(r.err, std::string("ovxsol: ") + c.reason +
                             "\nTry 'ovxsol --help' for more information.\n");
        EXPECT_EQ(r.out, "") << c.reason;
    }
}

TEST(Ovxsol, HelpAndVersion) {
    Outcome help = ovxsol({"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match at the very start only, so this tests for a prefix.
    EXPECT_EQ(help.out.rfind("Usage: ovxsol [options] FILE\n", 0), 0u);
    for (const char *opt : {"--freemps", "--read-bas", "--presol", "--bounds", "--write-prob",
                            "--tmlim", "--mip", "--nomip", "--branch", "--btrack",
                            "INTEGER FEASIBLE", "--model", "--data", "--display", "--interior"})
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
    Outcome version = ovxsol({"--version"});
    EXPECT_EQ(version.status, 0);
    // The whole output has to be this one line: three numbers separated by dots and a final
    // newline.
    EXPECT_TRUE(
        std::regex_match(version.out, std::regex("ovxsol \\(ovix\\) \\d+\\.\\d+\\.\\d+\n")));
}

TEST(Ovxsol, SolvesNetlibAfiro) {
    Outcome r = ovxsol({std::string(OVIX_NETLIB_DIR) + "/afiro.mps"});
    EXPECT_EQ(r.status, 0) << r.out;
    Summary s = summary_of(r);
    EXPECT_EQ(s.status, "OPTIMAL");
    // The margin is about 4.7e-5 here, wider than that of close_to().
    EXPECT_NEAR(s.objective, -464.753142857143, 1e-7 * (1 + 464.753142857143));
}

TEST(Ovxsol, InteriorSolvesEveryExampleAndWritesItsListing) {
    Scratch dir;
    for (const Example &ex : kExamples) {
        std::string listing = dir.path(std::string(ex.name) + ".ips");
        for (const char *scaling : {"--scale=1", "--noscale"}) {
            Outcome r = ovxsol({"--interior", scaling, "--output", listing,
                                example(std::string(ex.name) + ".mps")});
            // The second argument selects the pattern without an iteration count; with the default
            // the line would not parse.
            Summary s = summary_of(r, true);
            ASSERT_TRUE(s.parsed) << ex.name << "\n" << r.out << r.err;
            EXPECT_EQ(r.status, 0) << ex.name;
            EXPECT_EQ(s.status, "OPTIMAL") << ex.name;
            // The interior-point method approaches the optimum instead of landing on a vertex, so
            // the margin is a hundred times that of close_to(): about 2.27e-4 for an optimum of
            // 2270.
            EXPECT_NEAR(s.objective, ex.optimum, 1e-7 * (1.0 + std::fabs(ex.optimum))) << ex.name;
            EXPECT_NE(r.out.find("OPTIMAL SOLUTION FOUND"), std::string::npos) << r.out;
            std::string text = slurp(listing);
            EXPECT_NE(text.find("\nStatus:     INTERIOR OPTIMAL\n"), std::string::npos) << text;
        }
    }
}

TEST(Ovxsol, InteriorOnAMipSolvesItsRelaxation) {
    // The first round passes --interior twice, which changes nothing and stands for the option
    // alone; the second adds --nomip. Both have to reach the optimum of the relaxation, 834.68,
    // and not the integer optimum, 1120.
    for (const char *mode : {"--interior", "--nomip"}) {
        Outcome r = ovxsol({"--interior", mode, mip_file("lseu")});
        Summary s = summary_of(r, true);
        ASSERT_TRUE(s.parsed) << r.out << r.err;
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(s.status, "OPTIMAL");
        EXPECT_NEAR(s.objective, 834.682352941, 1e-6 * 835);
        // The note only where the problem would otherwise be solved as a MIP.
        EXPECT_EQ(r.out.find("ovxsol: --interior solves the LP relaxation of the MIP only\n") !=
                      std::string::npos,
                  std::string(mode) == "--interior")
            << r.out;
    }
}

TEST(Ovxsol, InteriorWithoutAnAnswerEndsUndefined) {
    // Infeasible: the method answers that no feasible solution exists, or
    // stops without converging, which ends with status 1.
    Scratch dir;
    std::string file = dir.path("infeasible.lp");
    std::ofstream(file) << "minimize\n z: x + y\nsubject to\n a: x + y <= 1\n b: x + y >= 3\nend\n";
    Outcome r = ovxsol({"--interior", file});
    Summary s = summary_of(r, true);
    ASSERT_TRUE(s.parsed) << r.out;
    EXPECT_EQ(s.status, "UNDEFINED");
    bool no_feasible =
        r.out.find("PROBLEM HAS NO FEASIBLE PRIMAL OR DUAL SOLUTION") != std::string::npos;
    // Either end is accepted, but the exit status has to agree with the message: 0 if the method
    // gave its answer, 1 if it stopped without one. The summary reads UNDEFINED in both cases.
    EXPECT_EQ(r.status, no_feasible ? 0 : 1) << r.out;
    // A problem without rows: nothing to solve, nothing stored.
    std::string empty = dir.path("empty.lp");
    std::ofstream(empty) << "minimize\n z: x\nsubject to\nend\n";
    // Input that cannot be read ends with the summary of the interior-point method too.
    Outcome missing = ovxsol({"--interior", "/nonexistent/dir/x.mps"});
    EXPECT_EQ(missing.status, 1) << missing.out;
    EXPECT_EQ(summary_of(missing, true).status, "UNDEFINED") << missing.out;
    Outcome e = ovxsol({"--interior", "--output", dir.path("empty.ips"), empty});
    EXPECT_EQ(e.status, 1) << e.out;
    EXPECT_EQ(summary_of(e, true).status, "UNDEFINED") << e.out;
    EXPECT_NE(e.out.find("lpx_interior: problem has no rows and/or columns"), std::string::npos)
        << e.out;
}

TEST(Ovxsol, ProblemsWithIntegerColumnsAreSolvedAsMips) {
    Scratch dir;
    Outcome lseu = ovxsol({mip_file("lseu"), "--output", dir.path("lseu.txt")});
    EXPECT_EQ(lseu.status, 0) << lseu.out;
    Summary s = summary_of(lseu);
    EXPECT_EQ(s.status, "INTEGER OPTIMAL");
    // Compared exactly: the optimum is a whole number and the summary has to print it as such,
    // without rounding noise from the simplex method.
    EXPECT_EQ(s.objective, 1120.0);
    EXPECT_TRUE(contains(lseu.out, "Integer optimization begins...")) << lseu.out;
    EXPECT_TRUE(contains(lseu.out, "lpx_print_mip: writing MIP problem solution to `")) << lseu.out;
    std::string listing = slurp(dir.path("lseu.txt"));
    EXPECT_TRUE(contains(listing, "Status:     INTEGER OPTIMAL")) << listing;
    EXPECT_TRUE(contains(listing, "Objective:  R100 = 1120 (MINimum)")) << listing;

    Outcome relaxation = ovxsol({"--nomip", mip_file("lseu")});
    EXPECT_EQ(relaxation.status, 0);
    EXPECT_EQ(summary_of(relaxation).status, "OPTIMAL");
    // The relaxation drops the integrality, so its minimum, 834.68, lies below the 1120 of the
    // MIP. Together with the missing search message this shows that no branching took place.
    EXPECT_NEAR(summary_of(relaxation).objective, 834.682352941, 1e-6 * 835);
    EXPECT_FALSE(contains(relaxation.out, "Integer optimization")) << relaxation.out;

    Outcome parity = ovxsol({mip_file("parity")});
    // As with an LP, a proof that no integer solution exists ends with status 0.
    EXPECT_EQ(parity.status, 0);
    EXPECT_EQ(summary_of(parity).status, "INTEGER INFEASIBLE");

    // --mip on a problem without integer columns: a note, then the LP.
    Outcome lp = ovxsol({"--mip", example("plan.mps")});
    EXPECT_EQ(lp.status, 0);
    EXPECT_TRUE(
        contains(lp.out, "\novxsol: the problem has no integer columns; it is solved as an LP\n"))
        << lp.out;
    EXPECT_EQ(summary_of(lp).status, "OPTIMAL");
    EXPECT_TRUE(close_to(summary_of(lp).objective, 2270.0));
}

TEST(Ovxsol, BranchingAndBacktrackingRules) {
    // Covers the values 0 to 3 of both options; 4 and -1 are refused in UsageErrorsEndWithStatus2.
    // The rules change the order in which the search tree is explored and not the optimum, so each
    // run has to end at the same objective.
    for (std::vector<std::string> opts : std::vector<std::vector<std::string>>{{"--branch", "0"},
                                                                               {"--branch=1"},
                                                                               {"--branch", "2"},
                                                                               {"--branch", "3"},
                                                                               {"--btrack", "0"},
                                                                               {"--btrack", "1"},
                                                                               {"--btrack=2"},
                                                                               {"--btrack", "3"}}) {
        opts.push_back(mip_file("flugpl"));
        Outcome r = ovxsol(opts);
        EXPECT_EQ(r.status, 0) << opts[0] << "\n" << r.out;
        EXPECT_EQ(summary_of(r).status, "INTEGER OPTIMAL") << opts[0];
        EXPECT_EQ(summary_of(r).objective, 1201500.0) << opts[0];
    }
}

TEST(Ovxsol, MipLimitsReportTheIncumbentWithStatus1) {
    // The limit has to fall between the first integer solution and the proof of optimality; a
    // change in the course of the search may call for another number.
    Outcome itlim = ovxsol({"--itlim", "3000", mip_file("lseu")});
    EXPECT_EQ(itlim.status, 1);
    Summary s = summary_of(itlim);
    EXPECT_EQ(s.status, "INTEGER FEASIBLE") << itlim.out;
    // lseu is minimized and its optimum is 1120, so a solution found on the way can equal that
    // value but not go below it.
    EXPECT_GE(s.objective, 1120.0);
    EXPECT_EQ(s.iterations, 3000);
    EXPECT_TRUE(contains(itlim.out, "ITERATIONS LIMIT EXCEEDED; SEARCH TERMINATED")) << itlim.out;

    // The time limit covers the relaxation and the search; the slow rule
    // keeps lseu busy for several seconds.
    Outcome tmlim = ovxsol({"--tmlim", "2", "--branch", "1", mip_file("lseu")});
    EXPECT_EQ(tmlim.status, 1);
    EXPECT_EQ(summary_of(tmlim).status, "INTEGER FEASIBLE") << tmlim.out;
    EXPECT_TRUE(contains(tmlim.out, "TIME LIMIT EXCEEDED; SEARCH TERMINATED")) << tmlim.out;
}

TEST(Ovxsol, PresolvedRelaxationOfAMip) {
    // The presolver solves the relaxation; branch and bound starts from the
    // basis it recovers.
    Outcome flugpl = ovxsol({"--presol", mip_file("flugpl")});
    EXPECT_EQ(flugpl.status, 0) << flugpl.out;
    EXPECT_TRUE(contains(flugpl.out, "lpx_simplex: original LP has ")) << flugpl.out;
    EXPECT_EQ(summary_of(flugpl).status, "INTEGER OPTIMAL") << flugpl.out;
    EXPECT_EQ(summary_of(flugpl).objective, 1201500.0);

    // Relaxations without an optimum, with and without the presolver.
    Scratch dir;
    // With integer columns the same two problems go down the MIP path, where the relaxation is
    // solved first and its result decides whether a search starts.
    write_problems_without_optimum(dir, true);
    // --dual stands for the run without the presolver; it fills the place of the option and leaves
    // the outcome alone.
    for (const char *presol : {"--presol", "--dual"}) {
        Outcome inf = ovxsol({presol, "--freemps", dir.path("inf.mps")});
        EXPECT_EQ(inf.status, 0) << presol << "\n" << inf.out;
        // If the relaxation has no feasible point, neither has the MIP, so the answer is final
        // without a search. An unbounded relaxation, below, settles nothing about the MIP, hence
        // UNDEFINED there, though still with exit status 0.
        EXPECT_EQ(summary_of(inf).status, "INTEGER INFEASIBLE") << presol << "\n" << inf.out;
        Outcome unb = ovxsol({presol, "--freemps", dir.path("unb.mps")});
        EXPECT_EQ(unb.status, 0) << presol << "\n" << unb.out;
        EXPECT_TRUE(contains(unb.out, "\novxsol: the LP relaxation has no optimal solution; branch "
                                      "and bound not run\n"))
            << presol << "\n"
            << unb.out;
        EXPECT_EQ(summary_of(unb).status, "UNDEFINED") << presol << "\n" << unb.out;
    }
}

TEST(Ovxsol, MpsFileWithTabsIsReadAgainAsFreeMps) {
    // min -x - y with 2 x + 2 y <= 3, x and y binary: -1.
    Scratch dir;
    std::string file = dir.path("tabs.mps");
    std::ofstream(file) << "NAME\tTABS\nROWS\n N\tobj\n L\tc1\nCOLUMNS\n"
                           "\tM1\t'MARKER'\t'INTORG'\n\tx\tobj\t-1\tc1\t2\n\ty\tobj\t-1\tc1\t2\n"
                           "\tM2\t'MARKER'\t'INTEND'\nRHS\n\trhs\tc1\t3\n"
                           "BOUNDS\n UP\tbnd\tx\t1\n UP\tbnd\ty\t1\nENDATA\n";
    Outcome r = ovxsol({file});
    EXPECT_EQ(r.status, 0) << r.out;
    // The complaint of the first attempt stays in the output, as 0x09 is the tab that the fixed
    // format rejects; the second attempt follows it.
    EXPECT_TRUE(contains(r.out, "invalid control character 0x09")) << r.out;
    EXPECT_TRUE(contains(r.out, "\novxsol: reading `" + file + "' once more, as free MPS\n"))
        << r.out;
    EXPECT_EQ(summary_of(r).status, "INTEGER OPTIMAL");
    // Both columns at 1 would give 4 in the row, more than 3, so one of them stays 0. Without the
    // integer markers the optimum would be -1.5, so this value also shows that the second reading
    // kept them.
    EXPECT_EQ(summary_of(r).objective, -1.0);

    // An explicit --mps settles the format, so no second attempt as free MPS follows and the run
    // fails.
    Outcome fixed = ovxsol({"--mps", file});
    EXPECT_EQ(fixed.status, 1);
    EXPECT_FALSE(contains(fixed.out, "free MPS")) << fixed.out;
    EXPECT_EQ(summary_of(fixed).status, "UNDEFINED");
}

TEST(Ovxsol, IntegerColumnWithAFractionalBoundIsRefused) {
    Scratch dir;
    std::string bad = dir.path("half.mps");
    std::ofstream(bad)
        << "NAME          HALF\nROWS\n N  obj\n L  c1\nCOLUMNS\n"
           "    M1        'MARKER'                 'INTORG'\n"
           "    x         obj       -1             c1        2\n"
           "    M2        'MARKER'                 'INTEND'\n"
           "RHS\n    rhs       c1        3\nBOUNDS\n UP bnd       x         2.5\nENDATA\n";
    Outcome half = ovxsol({bad, "--output", dir.path("half.txt")});
    EXPECT_EQ(half.status, 1);
    // x is the one column of the problem, hence number 1, and 2.5 is the bound given in the file.
    EXPECT_TRUE(
        contains(half.out, "\nlpx_integer: integer column 1 has non-integer upper bound 2.5\n"))
        << half.out;
    EXPECT_EQ(summary_of(half).status, "UNDEFINED");
    // Nothing was solved, so no listing may be written. slurp() gives "" for a file that does not
    // exist.
    EXPECT_EQ(slurp(dir.path("half.txt")), "");
}

// The example models: each runs, solves to its optimum and writes the output
// stored beside it, with its statements after solve run on the solution.
TEST(Ovxsol, EveryExampleModelRuns) {
    // A null data means that the model carries its own data. These models are separate from
    // kExamples even where a name recurs: diet has its optimum at 870/133 here and at 1177/278
    // there.
    struct Model {
        const char *name, *data;
        double optimum;
        bool integer; // the model has integer or binary variables: a MIP
    } models[] = {{"transport", "transport.dat", 4150, false}, {"assign", nullptr, 9, true},
                  {"production", nullptr, 2260, true},         {"shortest", nullptr, 11, true},
                  {"diet", nullptr, 870.0 / 133.0, false},     {"bakery", nullptr, 20, true}};
    Scratch dir;
    for (const Model &m : models) {
        std::string file = example(std::string("models/") + m.name + ".mod");
        std::string expected = slurp(example(std::string("models/") + m.name + ".out"));
        // The file comes first and the display option with its value right after it, because the
        // erase further down removes the elements 1 and 2 by position. Arguments for the data are
        // appended behind them.
        std::vector<std::string> args = {file, "--display", dir.path("out.txt")};
        if (m.data != nullptr) {
            args.push_back("--data");
            args.push_back(example(std::string("models/") + m.data));
        }
        Outcome r = ovxsol(args);
        Summary s = summary_of(r);
        ASSERT_TRUE(s.parsed) << file << "\n" << r.out << r.err;
        EXPECT_EQ(r.status, 0) << file << "\n" << r.out;
        EXPECT_EQ(s.status, m.integer ? "INTEGER OPTIMAL" : "OPTIMAL") << file;
        EXPECT_TRUE(close_to(s.objective, m.optimum)) << file << ": " << s.objective;
        // The display file has to match the stored text byte for byte, so a changed number format
        // in the printing statements fails here as well.
        EXPECT_EQ(slurp(dir.path("out.txt")), expected) << file;
        EXPECT_NE(r.out.find("Model has been successfully processed"), std::string::npos);
        // without --display the output goes to the standard output
        args.erase(args.begin() + 1, args.begin() + 3);
        Outcome plain = ovxsol(args);
        EXPECT_EQ(plain.status, 0);
        // Standard output also holds the messages of the solver, so just the first line of the
        // stored text, with its newline, is searched for.
        EXPECT_NE(plain.out.find(expected.substr(0, expected.find('\n') + 1)), std::string::npos)
            << plain.out;
    }
}

TEST(Ovxsol, ModelOptionsAndFailures) {
    Scratch dir;
    // --model reads any file name as a model; --write-lp writes the generated problem
    std::string model = dir.path("small.txt");
    // The corners of the feasible region are (0,0), (4,0), (3,1) and (0,2), with objectives 0, 12,
    // 11 and 4, so the optimum is 12 at x = 4, y = 0.
    std::ofstream(model) << "var x >= 0;\nvar y >= 0;\nmaximize z: 3 * x + 2 * y;\n"
                            "s.t. a: x + y <= 4;\ns.t. b: x + 3 * y <= 6;\nsolve;\n"
                            "printf 'x = %g, y = %g', x, y;\nend;\n";
    Outcome r = ovxsol({"--model", model, "--write-lp", dir.path("small.lp")});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(close_to(summary_of(r).objective, 12.0));
    // The format string has no newline at its end, yet one is expected after "y = 0": the next
    // output has to start on a line of its own.
    EXPECT_NE(r.out.find("\nx = 4, y = 0\n"), std::string::npos) << r.out;
    // with --interior the statements after solve see the interior-point solution
    Outcome ipt = ovxsol({"--model", model, "--interior"});
    EXPECT_EQ(ipt.status, 0) << ipt.out;
    EXPECT_EQ(summary_of(ipt, true).status, "OPTIMAL");
    // The value of y is left open, since the interior-point method may end with a tiny number
    // where the simplex method gives 0. For x, %g rounds to six digits, so 4 appears either way.
    EXPECT_NE(ipt.out.find("\nx = 4, y = "), std::string::npos) << ipt.out;
    EXPECT_NE(ipt.out.find("Model has been successfully processed"), std::string::npos);
    // Solving the written file again shows that it holds the problem generated from the model,
    // including the direction of optimization.
    Outcome back = ovxsol({dir.path("small.lp")});
    EXPECT_EQ(back.status, 0);
    EXPECT_TRUE(close_to(summary_of(back).objective, 12.0));

    // a model that does not translate, and a statement after solve that fails
    std::string bad = dir.path("bad.mod");
    std::ofstream(bad) << "var x;\ns.t. c: x >= ;\n";
    Outcome failed = ovxsol({bad});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.out.find(bad + ":2: syntax error in expression"), std::string::npos)
        << failed.out;
    EXPECT_EQ(summary_of(failed).status, "UNDEFINED");
    std::string after = dir.path("after.mod");
    std::ofstream(after) << "var x >= 1;\nminimize z: x;\nsolve;\ncheck x > 1;\nend;\n";
    Outcome check = ovxsol({after});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find(after + ":4: check failed"), std::string::npos) << check.out;
    EXPECT_EQ(summary_of(check).status, "OPTIMAL");
    Outcome nodata = ovxsol({bad, "--data", dir.path("none.dat")});
    EXPECT_EQ(nodata.status, 1);
}

// The statements after solve run with an optimal solution only; without one,
// a note says so and the run ends as the solver left it.
TEST(Ovxsol, StatementsAfterSolveNeedAnOptimalSolution) {
    Scratch dir;
    // The name is both the file name and the switch for the constraint written below: x >= 1
    // leaves x free to grow under maximize, while x <= -1 contradicts the declared x >= 0.
    struct Case {
        const char *name, *declaration, *objective, *status;
    } cases[] = {
        {"infeasible", "var x >= 0;", "minimize z: x;", "INFEASIBLE (FINAL)"},
        {"unbounded", "var x >= 0;", "maximize z: x;", "UNBOUNDED"},
        {"integer", "var x >= 0, integer;", "minimize z: x;", "INTEGER INFEASIBLE"},
    };
    for (const Case &c : cases) {
        std::string file = dir.path(std::string(c.name) + ".mod");
        std::ofstream(file) << c.declaration << "\n"
                            << c.objective << "\n"
                            << (std::string(c.name) == "unbounded" ? "s.t. c: x >= 1;\n"
                                                                   : "s.t. c: x <= -1;\n")
                            << "solve;\nprintf 'after solve\\n';\nend;\n";
        Outcome r = ovxsol({file});
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.out;
        EXPECT_EQ(summary_of(r).status, c.status) << c.name << "\n" << r.out;
        // The note checked next contains the words "after solve" too, followed by a blank. The
        // newline in the search text tells the output of the printf statement from that note.
        EXPECT_FALSE(contains(r.out, "after solve\n")) << c.name << "\n" << r.out;
        EXPECT_TRUE(contains(
            r.out, "\novxsol: no optimal solution; the statements after solve are not run\n"))
            << c.name << "\n"
            << r.out;
    }
}
