// ovxsol: solves a problem file or a model from the command line.
//
// A thin layer over the exported routines of the library: read the file, set
// the control parameters from the options, scale, choose the initial basis,
// solve the LP (and, for a problem with integer columns, the MIP by branch
// and bound), write what was asked for, and end with one summary line.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ovix.h"

namespace {

const char *const kUsage = R"(Usage: ovxsol [options] FILE

Solves the linear program in FILE by the simplex method; a problem with
integer columns is solved as a MIP: its LP relaxation, then branch and bound.
With --interior the LP, of a MIP the relaxation, is solved by the
interior-point method instead.

Input format (by default chosen from the extension: .mps fixed MPS, read once
more as free MPS if that fails; .lp CPLEX LP; .mod model):
  --mps              fixed MPS only
  --freemps          free MPS
  --cpxlp            CPLEX LP
  --prob             the plain text problem format of ovix
  --model            a model in the modeling language of ovix; the statements
                     after its solve statement run with the solution found,
                     when it is optimal
  --data F           read the data section of the model from F (a data section
                     in the model file is then ignored)
  --display F        write the output of the model's display and printf
                     statements to F instead of the standard output

Solving:
  --primal           primal simplex only (DUAL = 0, the default)
  --dual             dual simplex when the initial basis is dual feasible (DUAL = 1)
  --textbook         textbook pricing instead of steepest edge (PRICE = 0)
  --noscale          do not scale the problem
  --scale N          scaling option N (0 none, 1 equilibration, 2 geometric mean,
                     3 geometric mean then equilibration; default 1)
  --std-basis        start from the standard basis instead of an advanced one
  --read-bas F       start from the basis in file F
  --presol           reduce the problem by the LP presolver first (PRESOL = 1);
                     the reduced problem is scaled and given an advanced basis
                     of its own
  --mip              solve as a MIP (the default for a problem with integer
                     columns; a problem without them is solved as an LP)
  --nomip            solve only the LP relaxation of a MIP
  --branch N         branching rule (0 first fractional column, 1 last one,
                     2 Driebeek-Tomlin penalties, 3 most fractional; default 2)
  --btrack N         backtracking rule (0 depth first, 1 breadth first, 2 best
                     projection, 3 best local bound; default 2)
  --itlim N          simplex iteration limit, for a MIP over all its LPs
                     (negative: none)
  --tmlim SECONDS    time limit of the whole run (negative: none)
  --msglev N         message level of the library (0 none .. 3 full; default 3)
  --interior         the interior-point method instead of the simplex method
                     (for a MIP, on the LP relaxation only); it takes no option
                     of the simplex method or of branch and bound

Output (MPS and basis files keep the problem's names where they fit):
  --output F         write the solution listing to F (for a MIP the integer
                     solution, with --interior the interior-point solution)
  --bounds F         write the sensitivity report to F (for a MIP that of the
                     LP relaxation, like --write-bas; not with --interior)
  --write-mps F      write the problem in fixed MPS to F
  --write-freemps F  write the problem in free MPS to F
  --write-lp F       write the problem in CPLEX LP to F
  --write-prob F     write the problem in the plain text format to F
  --write-bas F      write the final basis to F (not with --interior)
  --print-prob F     write the problem listing to F
  --help             print this text
  --version          print the version

The last line of a run is the summary:
  ovxsol: status = STATUS; objective = VALUE; iterations = N; time = S s
or, with --interior, where STATUS is OPTIMAL or UNDEFINED:
  ovxsol: status = STATUS; objective = VALUE; time = S s
With --presol, a problem found to have no primal feasible solution ends as
INFEASIBLE (FINAL) and one found to have no dual feasible solution as UNBOUNDED;
no solution is stored then.
STATUS of an LP: OPTIMAL, FEASIBLE, INFEASIBLE (INTERMEDIATE), INFEASIBLE
(FINAL), UNBOUNDED or UNDEFINED; of a MIP: INTEGER OPTIMAL, INTEGER FEASIBLE
(a limit ended the search), INTEGER INFEASIBLE (no integer point) or UNDEFINED
(no integer solution known).
Exit status: 0 when the solver ran to its end (whatever the status of the
solution), 1 when the input could not be read, the solver failed, an output
file could not be written or a statement after the model's solve statement
failed, 2 for a usage error.
)";

enum class Format { Unknown, Mps, FreeMps, CpxLp, Prob, Model };

// How a problem with integer columns is solved.
enum class MipMode { Auto, Mip, NoMip };

struct Options {
    Format format = Format::Unknown;
    bool format_given = false; // by an option, not by the extension
    MipMode mip = MipMode::Auto;
    int branch = -1;
    int btrack = -1;
    int dual = -1; // -1: leave the parameter at its default
    bool textbook = false;
    bool noscale = false;
    int scale = -1;
    bool std_basis = false;
    bool presol = false;
    const char *read_bas = nullptr;
    bool has_itlim = false;
    int itlim = 0;
    bool has_tmlim = false;
    double tmlim = 0.0;
    int msglev = -1;
    bool interior = false;
    const char *output = nullptr;
    const char *bounds = nullptr;
    const char *write_mps = nullptr;
    const char *write_freemps = nullptr;
    const char *write_lp = nullptr;
    const char *write_prob = nullptr;
    const char *write_bas = nullptr;
    const char *print_prob = nullptr;
    const char *data = nullptr;
    const char *display = nullptr;
    const char *file = nullptr;
};

// A usage error: one line on stderr with a pointer to --help, exit status 2.
struct UsageError {
    std::string reason;
};

int parse_int(const char *opt, const char *text, int lo, int hi) {
    int val;
    if (lib_str2int(text, &val) != 0 || val < lo || val > hi)
        throw UsageError{std::string("invalid value '") + text + "' for " + opt};
    return val;
}

double parse_double(const char *opt, const char *text) {
    double val;
    if (lib_str2dbl(text, &val) != 0)
        throw UsageError{std::string("invalid value '") + text + "' for " + opt};
    return val;
}

bool ends_with(const char *s, const char *suffix) {
    size_t n = std::strlen(s), k = std::strlen(suffix);
    return n >= k && std::strcmp(s + n - k, suffix) == 0;
}

// The interior-point method gives no basis and takes no option of the simplex
// method or of branch and bound.
void check_interior(const Options &o) {
    if (o.write_bas != nullptr)
        throw UsageError{"--write-bas needs a basis, which --interior does not give"};
    if (o.bounds != nullptr)
        throw UsageError{"--bounds needs a basis, which --interior does not give"};
    const std::pair<bool, const char *> simplex_only[] = {{o.dual == 0, "--primal"},
                                                          {o.dual == 1, "--dual"},
                                                          {o.textbook, "--textbook"},
                                                          {o.std_basis, "--std-basis"},
                                                          {o.read_bas != nullptr, "--read-bas"},
                                                          {o.has_itlim, "--itlim"},
                                                          {o.has_tmlim, "--tmlim"},
                                                          {o.presol, "--presol"},
                                                          {o.mip == MipMode::Mip, "--mip"},
                                                          {o.branch >= 0, "--branch"},
                                                          {o.btrack >= 0, "--btrack"}};
    for (const auto &[given, opt] : simplex_only)
        if (given) throw UsageError{std::string(opt) + " does not go with --interior"};
}

// Returns false when --help or --version was answered.
bool parse_args(int argc, char **argv, Options &o) {
    for (int k = 1; k < argc; k++) {
        std::string arg = argv[k];
        const char *value = nullptr;
        // "--name=value" and "--name value" both work for options with a value.
        std::string name = arg;
        size_t eq = arg.find('=');
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = argv[k] + eq + 1;
        }
        auto take = [&]() -> const char * {
            if (value != nullptr) return value;
            if (k + 1 >= argc) throw UsageError{"option " + name + " needs a value"};
            return argv[++k];
        };
        auto flag = [&]() {
            if (value != nullptr) throw UsageError{"option " + name + " takes no value"};
        };
        auto format = [&](Format f) {
            flag();
            if (o.format != Format::Unknown && o.format != f)
                throw UsageError{"more than one input format given"};
            o.format = f;
        };
        if (name == "--help") {
            std::fputs(kUsage, stdout);
            return false;
        } else if (name == "--version") {
            std::printf("ovxsol (ovix) %s\n", OVIX_VERSION);
            return false;
        } else if (name == "--mps") {
            format(Format::Mps);
        } else if (name == "--freemps") {
            format(Format::FreeMps);
        } else if (name == "--cpxlp") {
            format(Format::CpxLp);
        } else if (name == "--prob") {
            format(Format::Prob);
        } else if (name == "--model") {
            format(Format::Model);
        } else if (name == "--data") {
            o.data = take();
        } else if (name == "--display") {
            o.display = take();
        } else if (name == "--primal") {
            flag();
            o.dual = 0;
        } else if (name == "--dual") {
            flag();
            o.dual = 1;
        } else if (name == "--textbook") {
            flag();
            o.textbook = true;
        } else if (name == "--noscale") {
            flag();
            o.noscale = true;
        } else if (name == "--scale") {
            o.scale = parse_int("--scale", take(), 0, 3);
        } else if (name == "--std-basis") {
            flag();
            o.std_basis = true;
        } else if (name == "--presol") {
            flag();
            o.presol = true;
        } else if (name == "--read-bas") {
            o.read_bas = take();
        } else if (name == "--mip" || name == "--nomip") {
            flag();
            MipMode mode = name == "--mip" ? MipMode::Mip : MipMode::NoMip;
            if (o.mip != MipMode::Auto && o.mip != mode)
                throw UsageError{"--mip and --nomip contradict each other"};
            o.mip = mode;
        } else if (name == "--branch") {
            o.branch = parse_int("--branch", take(), 0, 3);
        } else if (name == "--btrack") {
            o.btrack = parse_int("--btrack", take(), 0, 3);
        } else if (name == "--itlim") {
            o.itlim = parse_int("--itlim", take(), -2147483647 - 1, 2147483647);
            o.has_itlim = true;
        } else if (name == "--tmlim") {
            o.tmlim = parse_double("--tmlim", take());
            o.has_tmlim = true;
        } else if (name == "--msglev") {
            o.msglev = parse_int("--msglev", take(), 0, 3);
        } else if (name == "--interior") {
            flag();
            o.interior = true;
        } else if (name == "--output") {
            o.output = take();
        } else if (name == "--bounds") {
            o.bounds = take();
        } else if (name == "--write-mps") {
            o.write_mps = take();
        } else if (name == "--write-freemps") {
            o.write_freemps = take();
        } else if (name == "--write-lp") {
            o.write_lp = take();
        } else if (name == "--write-prob") {
            o.write_prob = take();
        } else if (name == "--write-bas") {
            o.write_bas = take();
        } else if (name == "--print-prob") {
            o.print_prob = take();
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"unknown option " + name};
        } else if (o.file != nullptr) {
            throw UsageError{"more than one input file given"};
        } else {
            o.file = argv[k];
        }
    }
    if (o.file == nullptr) throw UsageError{"no input file given"};
    if (o.noscale && o.scale >= 0) throw UsageError{"--noscale and --scale contradict each other"};
    if (o.std_basis && o.read_bas != nullptr)
        throw UsageError{"--std-basis and --read-bas contradict each other"};
    if (o.interior) check_interior(o);
    // The presolver builds its own starting basis for the reduced problem.
    if (o.presol && o.std_basis) throw UsageError{"--presol and --std-basis contradict each other"};
    if (o.presol && o.read_bas != nullptr)
        throw UsageError{"--presol and --read-bas contradict each other"};
    o.format_given = o.format != Format::Unknown;
    if (o.format == Format::Unknown) {
        if (ends_with(o.file, ".mps"))
            o.format = Format::Mps;
        else if (ends_with(o.file, ".lp"))
            o.format = Format::CpxLp;
        else if (ends_with(o.file, ".mod"))
            o.format = Format::Model;
        else
            throw UsageError{std::string("cannot tell the format of ") + o.file +
                             "; give --mps, --freemps, --cpxlp, --prob or --model"};
    }
    if ((o.data != nullptr || o.display != nullptr) && o.format != Format::Model)
        throw UsageError{"--data and --display are for models only"};
    return true;
}

bool can_open(const char *file) {
    std::FILE *fp = std::fopen(file, "r");
    if (fp == nullptr) return false;
    std::fclose(fp);
    return true;
}

// The solution a run produces: the one its listing, its summary and the
// statements after a model's solve statement show.
enum class Solution { Basic, Interior, Integer };

// Whether the solver ran to its end, whatever it found: the interior-point
// method may answer that there is no feasible primal or dual solution, the
// presolver prove that there is no primal or no dual feasible one; every
// other code stops a method short of an answer.
bool ran_to_end(int ret, Solution solution) {
    if (solution == Solution::Interior) return ret == LPX_E_OK || ret == LPX_E_NOFEAS;
    return ret == LPX_E_OK || ret == LPX_E_NOPFS || ret == LPX_E_NODFS;
}

bool optimal(LPX *lp, Solution solution) {
    switch (solution) {
    case Solution::Basic:
        return lpx_get_status(lp) == LPX_OPT;
    case Solution::Interior:
        return lpx_ipt_status(lp) == LPX_T_OPT;
    case Solution::Integer:
        return lpx_mip_status(lp) == LPX_I_OPT;
    }
    return false;
}

// The translator of a model, kept from reading the model until the
// statements after its solve statement have run.
class ModelRun {
  public:
    ModelRun() = default;
    ModelRun(const ModelRun &) = delete;
    ModelRun &operator=(const ModelRun &) = delete;
    ~ModelRun() {
        if (mpl_ != nullptr) mpl_terminate(mpl_);
    }
    LPX *read(const Options &o) {
        mpl_ = mpl_initialize();
        if (mpl_read_model(mpl_, o.file, o.data != nullptr) == 4) return nullptr;
        if (o.data != nullptr && mpl_read_data(mpl_, o.data) == 4) return nullptr;
        if (mpl_generate(mpl_, o.display) == 4) return nullptr;
        return lpx_extract_prob(mpl_);
    }
    // Runs the statements after the solve statement with the solution the
    // run produced, when it is optimal; false if one of them failed.
    bool postsolve(LPX *lp, Solution solution) {
        if (!mpl_has_solve_stmt(mpl_)) return true;
        if (!optimal(lp, solution)) {
            std::printf("ovxsol: no optimal solution; the statements after solve are not run\n");
            return true;
        }
        for (int j = 1; j <= lpx_get_num_cols(lp); j++) {
            double value = solution == Solution::Integer    ? lpx_mip_col_val(lp, j)
                           : solution == Solution::Interior ? lpx_ipt_col_prim(lp, j)
                                                            : lpx_get_col_prim(lp, j);
            mpl_put_col_value(mpl_, j, value);
        }
        return mpl_postsolve(mpl_) != 4;
    }

  private:
    MPL *mpl_ = nullptr;
};

LPX *read_problem(const Options &o, ModelRun &model) {
    switch (o.format) {
    case Format::Mps: {
        LPX *lp = lpx_read_mps(o.file);
        // Many MPS files in the wild are free MPS (or hold tabs) under the
        // .mps extension; only an explicit --mps insists on the fixed form.
        if (lp == nullptr && !o.format_given && can_open(o.file)) {
            std::printf("ovxsol: reading `%s' once more, as free MPS\n", o.file);
            lp = lpx_read_freemps(o.file);
        }
        return lp;
    }
    case Format::FreeMps:
        return lpx_read_freemps(o.file);
    case Format::CpxLp:
        return lpx_read_cpxlp(o.file);
    case Format::Prob:
        return lpx_read_prob(o.file);
    case Format::Model:
        return model.read(o);
    case Format::Unknown:
        break;
    }
    return nullptr;
}

const char *mip_status_text(int status) {
    switch (status) {
    case LPX_I_OPT:
        return "INTEGER OPTIMAL";
    case LPX_I_FEAS:
        return "INTEGER FEASIBLE";
    case LPX_I_NOFEAS:
        return "INTEGER INFEASIBLE";
    default:
        return "UNDEFINED";
    }
}

const char *status_text(int status) {
    switch (status) {
    case LPX_OPT:
        return "OPTIMAL";
    case LPX_FEAS:
        return "FEASIBLE";
    case LPX_INFEAS:
        return "INFEASIBLE (INTERMEDIATE)";
    case LPX_NOFEAS:
        return "INFEASIBLE (FINAL)";
    case LPX_UNBND:
        return "UNBOUNDED";
    default:
        return "UNDEFINED";
    }
}

// The MPS writers give a number at most 12 characters and at least six
// significant digits, and end the process on one that does not fit: a
// negative number with a three-digit negative exponent (-1.23457E-100).
bool fits_mps(double x) {
    char text[32];
    return !(x < 0.0 && std::fabs(x) < 0.002 && std::snprintf(text, sizeof text, "%.5E", x) > 12);
}

// The first number that the MPS writers would have to write and cannot, if
// any: a constraint coefficient, a bound, or the range of a double-bounded
// row (ub - lb, or lb - ub when ub <= 0).  Objective coefficients below 1e-12
// are written as 0, so all of them fit.
bool mps_misfit(LPX *lp, double &misfit) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    std::vector<int> ind(n + 1);
    std::vector<double> val(n + 1);
    auto check = [&misfit](double x) {
        if (fits_mps(x)) return false;
        misfit = x;
        return true;
    };
    for (int i = 1; i <= m; i++) {
        int type;
        double lb, ub;
        lpx_get_row_bnds(lp, i, &type, &lb, &ub);
        if (check(lb) || check(ub)) return true;
        if (type == LPX_DB && check(ub > 0.0 ? ub - lb : lb - ub)) return true;
        int len = lpx_get_mat_row(lp, i, ind.data(), val.data());
        for (int t = 1; t <= len; t++)
            if (check(val[t])) return true;
    }
    for (int j = 1; j <= n; j++)
        if (check(lpx_get_col_lb(lp, j)) || check(lpx_get_col_ub(lp, j))) return true;
    return false;
}

// Whether the MPS (mps set) or CPLEX LP writer can write the problem to
// fname; if not, says why.  They end the process on a problem without rows
// or columns, the MPS writers also on a number that does not fit.
bool writable(LPX *lp, const char *fname, bool mps) {
    double misfit;
    if (lpx_get_num_rows(lp) == 0 || lpx_get_num_cols(lp) == 0)
        std::printf("ovxsol: cannot write `%s': the problem has no rows or no columns\n", fname);
    else if (mps && mps_misfit(lp, misfit))
        std::printf("ovxsol: cannot write `%s': %g does not fit in the 12 characters of an MPS "
                    "number\n",
                    fname, misfit);
    else
        return true;
    return false;
}

// Writes the problem in every form asked for; false if any write failed.
bool write_problem(LPX *lp, const Options &o) {
    bool ok = true;
    if (o.print_prob != nullptr) ok &= lpx_print_prob(lp, o.print_prob) == 0;
    if (o.write_mps != nullptr)
        ok &= writable(lp, o.write_mps, true) && lpx_write_mps(lp, o.write_mps) == 0;
    if (o.write_freemps != nullptr)
        ok &= writable(lp, o.write_freemps, true) && lpx_write_freemps(lp, o.write_freemps) == 0;
    if (o.write_lp != nullptr)
        ok &= writable(lp, o.write_lp, false) && lpx_write_cpxlp(lp, o.write_lp) == 0;
    if (o.write_prob != nullptr) ok &= lpx_write_prob(lp, o.write_prob) == 0;
    return ok;
}

// Writes the listing of the solution and, of a basic one, the sensitivity
// report and the basis (--bounds and --write-bas do not go with --interior).
bool write_results(LPX *lp, const Options &o, Solution solution) {
    bool ok = true;
    if (o.output != nullptr) {
        int ret = solution == Solution::Integer    ? lpx_print_mip(lp, o.output)
                  : solution == Solution::Interior ? lpx_print_ips(lp, o.output)
                                                   : lpx_print_sol(lp, o.output);
        ok &= ret == 0;
    }
    if (o.bounds != nullptr) ok &= lpx_print_sens_bnds(lp, o.bounds) == 0;
    if (o.write_bas != nullptr) ok &= lpx_write_bas(lp, o.write_bas) == 0;
    return ok;
}

// The generic status of the basic solution; what the presolver proves (ret,
// the result of lpx_simplex) counts though it stores no solution then.
int lp_status(LPX *lp, int ret) {
    if (ret == LPX_E_NOPFS) return LPX_NOFEAS;
    if (ret == LPX_E_NODFS) return LPX_UNBND;
    return lpx_get_status(lp);
}

// The last line of every run that read its input (lp null when it could not).
void print_summary(LPX *lp, Solution solution, int ret, double seconds) {
    const char *status = "UNDEFINED";
    double objective = 0.0;
    if (lp != nullptr) {
        switch (solution) {
        case Solution::Basic:
            status = status_text(lp_status(lp, ret));
            objective = lpx_get_obj_val(lp);
            break;
        case Solution::Interior:
            status = optimal(lp, solution) ? "OPTIMAL" : "UNDEFINED";
            objective = lpx_ipt_obj_val(lp);
            break;
        case Solution::Integer:
            status = mip_status_text(lpx_mip_status(lp));
            objective = lpx_mip_obj_val(lp);
            break;
        }
    }
    if (solution == Solution::Interior) {
        std::printf("ovxsol: status = %s; objective = %.15g; time = %.3f s\n", status, objective,
                    seconds);
    } else {
        int iterations = lp != nullptr ? lpx_get_int_parm(lp, LPX_K_ITCNT) : 0;
        std::printf("ovxsol: status = %s; objective = %.15g; iterations = %d; time = %.3f s\n",
                    status, objective, iterations, seconds);
    }
}

// Branch and bound from the LP relaxation just solved; returns the code of
// the last solver that ran.
int solve_mip(LPX *lp, int ret) {
    if (!ran_to_end(ret, Solution::Basic)) return ret;
    switch (lp_status(lp, ret)) {
    case LPX_OPT:
        return lpx_integer(lp);
    case LPX_NOFEAS:
        // Without a feasible point of the relaxation there is no integer one.
        lpx_put_mip_soln(lp, LPX_I_NOFEAS, nullptr, nullptr);
        break;
    default:
        std::printf("ovxsol: the LP relaxation has no optimal solution; branch and bound not "
                    "run\n");
        break;
    }
    return ret;
}

int run(const Options &o) {
    ModelRun model;
    LPX *lp = read_problem(o, model);
    if (lp == nullptr) {
        print_summary(nullptr, o.interior ? Solution::Interior : Solution::Basic, LPX_E_FAULT, 0.0);
        return 1;
    }
    bool has_int = lpx_get_class(lp) == LPX_MIP && lpx_get_num_int(lp) > 0;
    bool mip = has_int && o.mip != MipMode::NoMip;
    if (o.mip == MipMode::Mip && !has_int)
        std::printf("ovxsol: the problem has no integer columns; it is solved as an LP\n");
    Solution solution = o.interior ? Solution::Interior : mip ? Solution::Integer : Solution::Basic;
    // MPS and basis files keep the problem's own names where they fit, so that
    // a basis written here can be read back with the same problem file.
    lpx_set_int_parm(lp, LPX_K_MPSORIG, 1);
    bool ok = write_problem(lp, o);
    if (o.msglev >= 0) lpx_set_int_parm(lp, LPX_K_MSGLEV, o.msglev);
    if (o.dual >= 0) lpx_set_int_parm(lp, LPX_K_DUAL, o.dual);
    if (o.textbook) lpx_set_int_parm(lp, LPX_K_PRICE, 0);
    if (o.scale >= 0) lpx_set_int_parm(lp, LPX_K_SCALE, o.scale);
    if (o.has_itlim) lpx_set_int_parm(lp, LPX_K_ITLIM, o.itlim);
    if (o.has_tmlim) lpx_set_real_parm(lp, LPX_K_TMLIM, o.tmlim);
    if (o.presol) {
        lpx_set_int_parm(lp, LPX_K_PRESOL, 1);
        // The reduced problem is scaled by the SCALE it is given.
        if (o.noscale) lpx_set_int_parm(lp, LPX_K_SCALE, 0);
    }
    if (o.branch >= 0) lpx_set_int_parm(lp, LPX_K_BRANCH, o.branch);
    if (o.btrack >= 0) lpx_set_int_parm(lp, LPX_K_BTRACK, o.btrack);

    auto start = std::chrono::steady_clock::now();
    int ret = LPX_E_FAULT;
    bool started = true;
    if (o.interior) {
        if (mip) std::printf("ovxsol: --interior solves the LP relaxation of the MIP only\n");
        if (!o.noscale) lpx_scale_prob(lp);
        ret = lpx_interior(lp);
    } else {
        // With the presolver, scaling and the starting basis are those of the
        // reduced problem, made on the presolved path.
        if (!o.presol) {
            if (!o.noscale) lpx_scale_prob(lp);
            // The advanced basis needs rows and columns; without them the
            // simplex method reports the empty problem.
            bool empty = lpx_get_num_rows(lp) == 0 || lpx_get_num_cols(lp) == 0;
            if (o.read_bas != nullptr)
                started = lpx_read_bas(lp, o.read_bas) == 0;
            else if (o.std_basis || empty)
                lpx_std_basis(lp);
            else
                lpx_adv_basis(lp);
        }
        if (started) ret = lpx_simplex(lp);
        // The relaxation leaves what remains of TMLIM to branch and bound.
        if (started && mip) ret = solve_mip(lp, ret);
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // After a limit the solution and basis reached so far are still worth having.
    if (started && ret != LPX_E_FAULT) ok &= write_results(lp, o, solution);
    bool finished = ran_to_end(ret, solution);
    if (o.format == Format::Model && finished) ok &= model.postsolve(lp, solution);
    print_summary(lp, solution, ret, seconds);
    lpx_delete_prob(lp);
    return finished && ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    Options o;
    try {
        if (!parse_args(argc, argv, o)) return 0;
    } catch (const UsageError &e) {
        std::fprintf(stderr, "ovxsol: %s\nTry 'ovxsol --help' for more information.\n",
                     e.reason.c_str());
        return 2;
    }
    return run(o);
}
