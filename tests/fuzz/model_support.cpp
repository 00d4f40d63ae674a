// The translator under fuzzing: the bounds that keep one input cheap, the
// two ways through the translator and the checks of what they built.

#include "fuzz/model_support.h"

#include <setjmp.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "mpl/mpl_internal.h"
#include "ovix/mpl.h"

namespace ovx_fuzz {

namespace {

// ------------------------------------------------------------ the bounds

// How often the bounds are looked at while a translation runs, in time of
// the processor spent by this thread (so that a busy machine stops nothing).
constexpr long kTickNs = 5 * 1000 * 1000;

// The translation being watched (null: none) and what the watch has found.
MPL *volatile watched = nullptr;
LIBENV *volatile watched_env = nullptr;
volatile sig_atomic_t over_bound = 0;
timespec started;
int memory_at_start;

timer_t ticker;
bool ticker_made = false;

// Inputs run, stopped at the bounds, and released at the hard limit; printed
// at exit, so that the log of a run tells how often the bounds came into play.
struct Tally {
    long inputs = 0, stopped = 0, released = 0;
    ~Tally() {
        std::fprintf(stderr,
                     "ovix fuzz: %ld inputs, %ld stopped at the bounds, %ld released at the hard "
                     "memory limit\n",
                     inputs, stopped, released);
    }
} tally;

double seconds_between(const timespec &a, const timespec &b) {
    return static_cast<double>(b.tv_sec - a.tv_sec) +
           1e-9 * static_cast<double>(b.tv_nsec - a.tv_nsec);
}

// Every tick while a translation runs.  Past a bound, the stack base of the
// running driver routine is moved away, so that the next evaluation finds
// itself nested too deeply and fails the translation the way the translator
// fails any model.  A driver routine sets its base when it begins, so the
// move is made again on every tick.
void on_tick(int) {
    int saved_errno = errno;
    MPL *mpl = watched;
    if (mpl != nullptr) {
        if (!over_bound) {
            timespec now;
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            if (seconds_between(started, now) > kTimeBudget ||
                watched_env->mem_total - memory_at_start > kSoftMemory)
                over_bound = 1;
        }
        if (over_bound) ovx::mpl::work(mpl)->stack_base = 0;
    }
    errno = saved_errno;
}

void set_ticks(long ns) {
    itimerspec period{};
    period.it_interval.tv_nsec = ns;
    period.it_value.tv_nsec = ns;
    if (timer_settime(ticker, 0, &period, nullptr) != 0) fail("timer_settime failed");
}

// The ticks count the processor time of this thread and come to it alone,
// as a signal of their own (libFuzzer has SIGALRM for its timeouts).
void make_ticker() {
    struct sigaction act {};
    act.sa_handler = on_tick;
    act.sa_flags = SA_RESTART;
    sigemptyset(&act.sa_mask);
    if (sigaction(SIGRTMIN, &act, nullptr) != 0) fail("sigaction failed");
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGRTMIN;
    event._sigev_un._tid = gettid(); // sigev_notify_thread_id, which glibc does not name
    if (timer_create(CLOCK_THREAD_CPUTIME_ID, &event, &ticker) != 0) fail("timer_create failed");
    ticker_made = true;
}

// The time and memory of an input count from here.
void start_bounds() {
    if (!ticker_made) make_ticker();
    over_bound = 0;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &started);
    memory_at_start = lib_env_ptr()->mem_total;
}

void watch(MPL *mpl) {
    watched_env = lib_env_ptr();
    watched = mpl;
    set_ticks(kTickNs);
}

void unwatch() {
    watched = nullptr;
    set_ticks(0);
}

// The hard memory limit: the fault of the allocation past it returns here.
sigjmp_buf recovery;
volatile bool limit_set = false;

bool refused_allocation(const char *msg) {
    const char *tail = "; no memory available";
    size_t len = std::strlen(msg), tail_len = std::strlen(tail);
    return std::strncmp(msg, "umalloc: size = ", 16) == 0 && len > tail_len &&
           std::strcmp(msg + len - tail_len, tail) == 0;
}

int fault_hook(void *info, const char *msg) {
    if (limit_set && refused_allocation(msg)) {
        limit_set = false;
        unwatch();
        siglongjmp(recovery, 1);
    }
    return abort_on_fault(info, msg);
}

// Runs one call of the translator under the hard memory limit.  False when
// the limit was reached: the call is abandoned and the library environment,
// everything the input built with it, is released.
template <typename Call>
bool within_limit(Call call) {
    LIBENV *env = lib_env_ptr();
    if (sigsetjmp(recovery, 0) != 0) {
        lib_free_env();
        return false;
    }
    long long limit = static_cast<long long>(memory_at_start) + kHardMemory;
    env->mem_limit = static_cast<int>(limit < INT_MAX ? limit : INT_MAX);
    limit_set = true;
    call();
    limit_set = false;
    env->mem_limit = INT_MAX;
    return true;
}

// ------------------------------------------------------------ messages

// The messages of the library while a run records them, up to a size past
// which the recording is given up.
constexpr size_t kMaxRecording = 1 << 22;

struct Recording {
    bool on = false, full = false;
    std::string text;
    void start() {
        text.clear();
        full = false;
        on = true;
    }
} recording;

int record_message(void *info, const char *msg) {
    if (recording.on && !recording.full) {
        recording.full = recording.text.size() > kMaxRecording;
        recording.text.append(msg).push_back('\n');
    }
    return keep_last(info, msg);
}

// ------------------------------------------------------------ the checks

std::string read_file(const char *path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The problem name the translator takes from a model file name.
std::string problem_name(const char *path) {
    const char *name = path;
    for (const char *s = path; *s != '\0'; s++)
        if (*s == '/' || *s == '\\' || *s == ':') name = s + 1;
    std::string run;
    for (const char *s = name;
         run.size() < 255 && (std::isalnum(static_cast<unsigned char>(*s)) || *s == '_'); s++)
        run += *s;
    return run.empty() ? "Unknown" : run;
}

bool name_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// One subscript as the translator formats a symbol: a number as "%.15g"
// writes it, a string that begins like a name as it is (letters, digits and
// "+-._"), any other string in single quotes with its quotes doubled; a
// string holds at most MAX_LENGTH characters, none of them a control
// character.  Moves p past it.
bool formatted_symbol(const char *&p) {
    int len = 0;
    if (*p == '\'') {
        for (p++;; p++, len++) {
            if (*p == '\0' || static_cast<unsigned char>(*p) < 0x20) return false;
            if (*p != '\'') continue;
            if (p[1] != '\'') break;
            p++;
        }
        p++;
        return len <= MAX_LENGTH;
    }
    if (name_start(*p)) {
        for (; name_char(*p) || *p == '+' || *p == '-' || *p == '.'; p++) len++;
        return len <= MAX_LENGTH;
    }
    char *end;
    double x = std::strtod(p, &end);
    if (end == p) return false;
    char canonical[64];
    std::snprintf(canonical, sizeof canonical, "%.*g", 15, x);
    bool same = std::strlen(canonical) == static_cast<size_t>(end - p) &&
                std::memcmp(canonical, p, static_cast<size_t>(end - p)) == 0;
    p = end;
    return same;
}

// A row or column name: the name of its declaration, followed for a member
// of an indexed declaration by its subscripts in brackets, separated by
// commas; a name that reaches 255 characters is cut to 252 and "...".
// Every member of a declaration has the same number of subscripts (dims).
void check_name_form(const char *what, int k, const std::string &name,
                     std::unordered_map<std::string, int> &dims) {
    if (name.size() >= 255) {
        if (name.size() != 255 || name.compare(252, 3, "...") != 0)
            fail("%s %d: name '%s' of %zu characters", what, k, name.c_str(), name.size());
        return;
    }
    const char *s = name.c_str(), *p = s;
    if (!name_start(*p)) fail("%s %d: name '%s' does not begin with a name", what, k, s);
    while (name_char(*p)) p++;
    std::string base(s, p);
    if (base.size() > MAX_LENGTH) fail("%s %d: name '%s' too long", what, k, s);
    int count = 0;
    if (*p == '[') {
        for (p++;; p++) {
            if (!formatted_symbol(p))
                fail("%s %d: name '%s' has a malformed subscript", what, k, s);
            count++;
            if (*p != ',') break;
        }
        if (*p++ != ']' || count == 0)
            fail("%s %d: name '%s' has malformed subscripts", what, k, s);
    }
    if (*p != '\0') fail("%s %d: name '%s' goes on after its subscripts", what, k, s);
    auto known = dims.emplace(base, count).first;
    if (known->second != count)
        fail("%s %d: name '%s' has %d subscripts where another member of %s has %d", what, k, s,
             count, base.c_str(), known->second);
}

// The bound types of the translator and of the problem object come in the
// same order.
int lpx_type(int mpl_type) {
    if (!(MPL_FR <= mpl_type && mpl_type <= MPL_FX)) fail("bound type %d", mpl_type);
    return LPX_FR + (mpl_type - MPL_FR);
}

// The bounds a row or column of the translator gets in the problem object:
// the type mapped, a binary column within [0, 1] and double-bounded, two
// bounds closer than 1e-9 (1 + |lb|) fixed at the one of smaller magnitude;
// a bound the type does not use reads as 0.
Bounds extracted_bounds(int mpl_type, double lb, double ub, bool binary) {
    Bounds b{lpx_type(mpl_type), lb, ub};
    if (binary) {
        if (b.type == LPX_FR || b.type == LPX_UP || b.lb < 0.0) b.lb = 0.0;
        if (b.type == LPX_FR || b.type == LPX_LO || b.ub > 1.0) b.ub = 1.0;
        b.type = LPX_DB;
    }
    if (b.type == LPX_DB && std::fabs(b.lb - b.ub) < 1e-9 * (1.0 + std::fabs(b.lb))) {
        b.type = LPX_FX;
        if (std::fabs(b.lb) <= std::fabs(b.ub))
            b.ub = b.lb;
        else
            b.lb = b.ub;
    }
    if (b.type == LPX_FR || b.type == LPX_UP) b.lb = 0.0;
    if (b.type == LPX_FR || b.type == LPX_LO) b.ub = 0.0;
    if (b.type == LPX_FX) b.ub = b.lb;
    return b;
}

void expect_finite(const char *what, int k, double x) {
    if (!std::isfinite(x)) fail("%s %d: %g", what, k, x);
}

// The problem object that lpx_extract_prob built, against the driver's
// queries: rows and columns one for one with their names, bounds, kinds and
// coefficients, the objective taken from the first objective row; every
// number finite, every coefficient non-zero, no column twice in a row and
// every column in some row.
void check_extracted(MPL *mpl, LPX *lp, const char *model_path) {
    int m = mpl_get_num_rows(mpl), n = mpl_get_num_cols(mpl);
    if (lpx_get_num_rows(lp) != m || lpx_get_num_cols(lp) != n)
        fail("the translator has %d rows and %d columns, the problem %d and %d", m, n,
             lpx_get_num_rows(lp), lpx_get_num_cols(lp));
    expect_name("problem", 0, problem_name(model_path), lpx_get_prob_name(lp));
    std::unordered_map<std::string, int> dims;
    std::vector<int> ndx(n + 1), lp_ndx(n + 1), in_row(n + 1, 0), uses(n + 1, 0);
    std::vector<double> val(n + 1), lp_val(n + 1), coef(n + 1, 0.0);
    int objective = 0;
    for (int i = 1; i <= m; i++) {
        std::string name = text(mpl_get_row_name(mpl, i));
        check_name_form("row", i, name, dims);
        expect_name("row", i, name, lpx_get_row_name(lp, i));
        double lb, ub;
        int type = mpl_get_row_bnds(mpl, i, &lb, &ub), kind = mpl_get_row_kind(mpl, i);
        double c0 = mpl_get_row_c0(mpl, i);
        expect_finite("row bound", i, lb);
        expect_finite("row bound", i, ub);
        expect_finite("row constant", i, c0);
        if (kind != MPL_ST && kind != MPL_MIN && kind != MPL_MAX) fail("row %d: kind %d", i, kind);
        if (kind != MPL_ST && type != MPL_FR)
            fail("row %d: an objective of bound type %d", i, type);
        if (kind == MPL_ST && c0 != 0.0) fail("row %d: a constraint with constant term %g", i, c0);
        expect_bounds("row", i, extracted_bounds(type, lb, ub, false), row_bounds(lp, i), 0.0,
                      false);
        int len = mpl_get_mat_row(mpl, i, ndx.data(), val.data());
        for (int k = 1; k <= len; k++) {
            int j = ndx[k];
            if (!(1 <= j && j <= n)) fail("row %d: column number %d", i, j);
            if (in_row[j] == i) fail("row %d: column %d twice", i, j);
            in_row[j] = i;
            uses[j]++;
            expect_finite("coefficient in row", i, val[k]);
            if (val[k] == 0.0) fail("row %d: zero coefficient of column %d", i, j);
            coef[j] = val[k];
        }
        int lp_len = lpx_get_mat_row(lp, i, lp_ndx.data(), lp_val.data());
        if (lp_len != len)
            fail("row %d: %d coefficients in the problem, %d in the translator", i, lp_len, len);
        for (int k = 1; k <= lp_len; k++)
            if (in_row[lp_ndx[k]] != i || coef[lp_ndx[k]] != lp_val[k])
                fail("row %d: coefficient %.17g of column %d in the problem", i, lp_val[k],
                     lp_ndx[k]);
        if (kind != MPL_ST && objective == 0) {
            objective = i;
            expect_name("objective", 0, name, lpx_get_obj_name(lp));
            if (lpx_get_obj_dir(lp) != (kind == MPL_MIN ? LPX_MIN : LPX_MAX))
                fail("the objective sense does not follow row %d", i);
            if (lpx_get_obj_coef(lp, 0) != c0)
                fail("constant term %.17g of the objective, %.17g in row %d",
                     lpx_get_obj_coef(lp, 0), c0, i);
            for (int j = 1; j <= n; j++) {
                double want = in_row[j] == i ? coef[j] : 0.0;
                if (lpx_get_obj_coef(lp, j) != want)
                    fail("objective coefficient %d: %.17g, %.17g in row %d", j,
                         lpx_get_obj_coef(lp, j), want, i);
            }
        }
    }
    if (objective == 0) {
        for (int j = 0; j <= n; j++)
            if (lpx_get_obj_coef(lp, j) != 0.0)
                fail("objective coefficient %d without an objective row", j);
        if (lpx_get_obj_name(lp) != nullptr) fail("an objective name without an objective row");
    }
    bool mip = false;
    for (int j = 1; j <= n; j++) {
        std::string name = text(mpl_get_col_name(mpl, j));
        check_name_form("column", j, name, dims);
        expect_name("column", j, name, lpx_get_col_name(lp, j));
        if (uses[j] == 0) fail("column %d (%s) is in no row", j, name.c_str());
        int kind = mpl_get_col_kind(mpl, j);
        if (kind != MPL_NUM && kind != MPL_INT && kind != MPL_BIN)
            fail("column %d: kind %d", j, kind);
        double lb, ub;
        int type = mpl_get_col_bnds(mpl, j, &lb, &ub);
        expect_finite("column bound", j, lb);
        expect_finite("column bound", j, ub);
        expect_bounds("column", j, extracted_bounds(type, lb, ub, kind == MPL_BIN),
                      col_bounds(lp, j), 0.0, false);
        if (kind != MPL_NUM) {
            mip = true;
            if (lpx_get_col_kind(lp, j) != LPX_IV) fail("column %d: an integer column is not", j);
        }
    }
    if ((lpx_get_class(lp) == LPX_MIP) != mip)
        fail("the problem class does not follow the columns");
    if (mip)
        for (int j = 1; j <= n; j++)
            if (mpl_get_col_kind(mpl, j) == MPL_NUM && lpx_get_col_kind(lp, j) != LPX_CV)
                fail("column %d: a continuous column is integer", j);
}

// Column values for the post-solve phase: for some columns, picked by the
// input's hash, a bound, 0, its number or minus half of it.
void store_values(MPL *mpl, LPX *lp, uint32_t hash) {
    int n = mpl_get_num_cols(mpl);
    for (int j = 1; j <= n; j++) {
        uint32_t pick = (hash >> (j % 29)) & 7;
        if (pick >= 5) continue;
        Bounds b = col_bounds(lp, j);
        const double value[] = {b.lb, b.ub, 0.0, static_cast<double>(j), -0.5 * j};
        mpl_put_col_value(mpl, j, value[pick]);
    }
}

// ------------------------------------------------------------ the runs

struct Files {
    // the output file of both ways (the messages name it)
    const char *model, *data, *output, *copy;
};

// The step by step run, as far as the model goes.
struct DriverRun {
    bool released = false;  // the hard limit was reached: nothing of the run is left
    int state = 0;          // after generation
    LPX *lp = nullptr;      // the problem generated, when it was
    bool to_stdout = false; // display and printf output went to the standard output
    std::string output;     // the display and printf output of generation
    std::string messages;   // the messages up to the end of generation
    bool all_messages = false;
};

void run_driver(const ModelInput &in, const Files &files, uint32_t hash, DriverRun &run) {
    MPL *mpl = mpl_initialize();
    int state = 0;
    const char *output = run.to_stdout ? nullptr : files.output;
    recording.start();
    watch(mpl);
    bool kept = within_limit([&] { state = mpl_read_model(mpl, files.model, in.has_data); });
    if (kept && in.has_data && state == 1 && !over_bound)
        kept = within_limit([&] { state = mpl_read_data(mpl, files.data); });
    if (kept && (state == 1 || state == 2) && !over_bound)
        kept = within_limit([&] { state = mpl_generate(mpl, output); });
    unwatch();
    recording.on = false;
    run.messages = recording.text;
    run.all_messages = !recording.full;
    if (!kept) {
        run.released = true;
        return;
    }
    run.state = state;
    if (state == 3 && !over_bound) {
        run.lp = lpx_extract_prob(mpl);
        check_extracted(mpl, run.lp, files.model);
        if (!run.to_stdout) run.output = read_file(files.output);
        store_values(mpl, run.lp, hash);
        bool solve = mpl_has_solve_stmt(mpl) != 0;
        watch(mpl);
        kept = within_limit([&] { state = mpl_postsolve(mpl); });
        unwatch();
        if (!kept) {
            run.lp = nullptr;
            run.released = true;
            return;
        }
        // without a solve statement there is nothing left to run
        if (!solve && state != 3) fail("the post-solve phase failed: %s", last_message());
        if (state == 3 && (mpl_get_num_rows(mpl) != lpx_get_num_rows(run.lp) ||
                           mpl_get_num_cols(mpl) != lpx_get_num_cols(run.lp)))
            fail("the post-solve phase changed the numbers of rows and columns");
    }
    mpl_terminate(mpl);
}

} // namespace

int run_model_translation(const ModelInput &in) {
    install_hooks();
    lib_set_print_hook(nullptr, record_message);
    lib_set_fault_hook(nullptr, fault_hook);
    static Scratch model("model"), data("data"), output("output"), copy("copy");
    const Files files{model.path(), data.path(), output.path(), copy.path()};
    Balance balance;
    model.write(in.model, in.model_size);
    if (in.has_data) data.write(in.data, in.data_size);
    uint32_t hash = input_hash(in.model, in.model_size) ^ input_hash(in.data, in.data_size);

    start_bounds();
    tally.inputs++;
    DriverRun run;
    run.to_stdout = (hash >> 31) != 0;
    run_driver(in, files, hash, run);
    if (run.released) {
        tally.released++;
        return -1;
    }
    if (over_bound) {
        tally.stopped++;
        if (run.lp != nullptr) lpx_delete_prob(run.lp);
        balance.check("after a translation stopped at the bounds");
        return -1;
    }

    LPX *lp = nullptr;
    recording.start();
    if (!within_limit([&] {
            lp = lpx_read_model(files.model, in.has_data ? files.data : nullptr,
                                run.to_stdout ? nullptr : files.output);
        })) {
        recording.on = false;
        tally.released++;
        return -1;
    }
    recording.on = false;
    if ((lp != nullptr) != (run.state == 3))
        fail("lpx_read_model %s where the driver routines reached state %d: %s",
             lp != nullptr ? "succeeded" : "failed", run.state, last_message());
    // the same messages, and after a success those of the extraction
    if (run.all_messages && !recording.full &&
        (lp != nullptr ? recording.text.compare(0, run.messages.size(), run.messages) != 0
                       : recording.text != run.messages))
        fail("lpx_read_model printed other messages than the driver routines");
    if (lp != nullptr) {
        expect_same(run.lp, lp, SameShape{});
        expect_same_names(run.lp, lp);
        if (!run.to_stdout && read_file(files.output) != run.output)
            fail("lpx_read_model wrote other display and printf output than mpl_generate");
        lpx_delete_prob(lp);
        if (lpx_write_prob(run.lp, files.copy) != 0) fail("the writer failed: %s", last_message());
        LPX *back = lpx_read_prob(files.copy);
        if (back == nullptr) fail("the written copy does not read back: %s", last_message());
        expect_plain_text_copy(run.lp, back);
        lpx_delete_prob(back);
        lpx_delete_prob(run.lp);
    }
    balance.check("after deleting the problems");
    return 0;
}

} // namespace ovx_fuzz
