// Long run of the simplex method in one process: random LPs of varied shape,
// each solved cold and then again warm after rows and columns were deleted
// or added and bounds and costs changed, or cold after arbitrary deletions.
// Every optimal result is checked against the optimality conditions; the
// library's memory must be back at its starting point after every problem,
// and the resident memory of the process must not grow.
//
// usage: stress [--count N] [--seed S]     (default 10000 problems, seed 1)
//
// Prints the outcomes, the iterations of cold and warm starts, the largest
// errors of the optimality conditions, the time and the memory figures; the
// exit status is 1 if a check failed.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <ovix.h>

#include "bench_util.h"

namespace {

constexpr double kRssGrowthLimitMb = 1.0;

double rss_mb() {
    long pages = 0, resident = 0;
    FILE *fp = std::fopen("/proc/self/statm", "r");
    if (fp != nullptr) {
        if (std::fscanf(fp, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(fp);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

struct Shape {
    const char *name;
    int m_lo, m_hi, n_lo, n_hi;
    double density_lo, density_hi;
};

const Shape kShapes[] = {
    {"tiny", 1, 5, 1, 5, 0.5, 1.0},     {"tall", 20, 80, 5, 20, 0.1, 0.4},
    {"wide", 5, 20, 20, 100, 0.1, 0.4}, {"square", 20, 60, 20, 60, 0.05, 0.2},
    {"dense", 5, 15, 5, 15, 0.8, 1.0},  {"sparse", 80, 150, 80, 150, 0.02, 0.05},
};
constexpr int kShapeCount = sizeof kShapes / sizeof kShapes[0];

// Outcome counts and the largest errors of the optimality conditions.
struct Tally {
    long solves = 0, cold = 0, warm = 0, optimal = 0, infeasible = 0, unbounded = 0;
    long infeasible_known_feasible = 0, other = 0, kkt_failed = 0, leaks = 0;
    long cold_iters = 0, warm_iters = 0;
    double pe = 0, pb = 0, de = 0, db = 0;
    long quality[3] = {0, 0, 0}; // H, M, L of the worst condition
};

class Stress {
  public:
    explicit Stress(unsigned seed) : rng_(seed) {}
    void problem(int t);
    const Tally &tally() const { return tally_; }

  private:
    double uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
    int integer(int lo, int hi) { return std::uniform_int_distribution<>(lo, hi)(rng_); }
    bool chance(double p) { return uniform(0.0, 1.0) < p; }
    double coef() {
        double a = chance(0.5) ? integer(1, 9) : uniform(0.1, 10.0);
        return chance(0.5) ? a : -a;
    }
    void build(const Shape &s);
    void set_col_bounds(int j);
    void set_row_bounds(int i);
    double activity(int i);
    void solve(bool warm);
    void check_kkt();
    // Changes between solves.
    void delete_rows_cols(const std::vector<int> &rows, const std::vector<int> &cols);
    void delete_basic_rows_nonbasic_cols();
    void change_costs_and_bounds();
    void add_rows();
    void delete_any();

    std::mt19937 rng_;
    LPX *lp_ = nullptr;
    std::vector<double> x0_; // a feasible point, by column
    bool known_feasible_ = true;
    Tally tally_;
};

// Columns of every type around a point x0_j inside their bounds.
void Stress::set_col_bounds(int j) {
    double x = x0_[j];
    double r = uniform(0.0, 1.0);
    if (r < 0.2)
        lpx_set_col_bnds(lp_, j, LPX_LO, x - (chance(0.5) ? 0.0 : uniform(0, 5)), 0);
    else if (r < 0.8)
        lpx_set_col_bnds(lp_, j, LPX_DB, x - uniform(0, 5), x + uniform(0.1, 5));
    else if (r < 0.88)
        lpx_set_col_bnds(lp_, j, LPX_UP, 0, x + (chance(0.5) ? 0.0 : uniform(0, 5)));
    else if (r < 0.92)
        lpx_set_col_bnds(lp_, j, LPX_FR, 0, 0);
    else
        lpx_set_col_bnds(lp_, j, LPX_FX, x, x);
}

double Stress::activity(int i) {
    int n = lpx_get_num_cols(lp_);
    std::vector<int> ind(n + 1);
    std::vector<double> val(n + 1);
    int len = lpx_get_mat_row(lp_, i, ind.data(), val.data());
    double s = 0;
    for (int k = 1; k <= len; k++) s += val[k] * x0_[ind[k]];
    return s;
}

// Rows of every type that x0 satisfies.
void Stress::set_row_bounds(int i) {
    double a = activity(i);
    double r = uniform(0.0, 1.0);
    if (r < 0.05)
        lpx_set_row_bnds(lp_, i, LPX_FR, 0, 0);
    else if (r < 0.35)
        lpx_set_row_bnds(lp_, i, LPX_LO, a - uniform(0, 3), 0);
    else if (r < 0.65)
        lpx_set_row_bnds(lp_, i, LPX_UP, 0, a + uniform(0, 3));
    else if (r < 0.9)
        lpx_set_row_bnds(lp_, i, LPX_DB, a - uniform(0, 3), a + uniform(0.1, 3));
    else
        lpx_set_row_bnds(lp_, i, LPX_FX, a, a);
}

void Stress::build(const Shape &s) {
    lp_ = lpx_create_prob();
    lpx_set_int_parm(lp_, LPX_K_MSGLEV, 0);
    lpx_set_obj_dir(lp_, chance(0.5) ? LPX_MIN : LPX_MAX);
    int m = integer(s.m_lo, s.m_hi), n = integer(s.n_lo, s.n_hi);
    double density = uniform(s.density_lo, s.density_hi);
    lpx_add_rows(lp_, m);
    lpx_add_cols(lp_, n);
    x0_.assign(n + 1, 0.0);
    for (int j = 1; j <= n; j++) {
        x0_[j] = chance(0.3) ? 0.0 : uniform(-5, 5);
        set_col_bounds(j);
        lpx_set_obj_coef(lp_, j, chance(0.8) ? coef() : 0.0);
    }
    lpx_set_obj_coef(lp_, 0, uniform(-10, 10));
    std::vector<int> ia(1), ja(1);
    std::vector<double> ar(1);
    for (int i = 1; i <= m; i++)
        for (int j = 1; j <= n; j++)
            if (chance(density)) {
                ia.push_back(i);
                ja.push_back(j);
                ar.push_back(coef());
            }
    lpx_load_matrix(lp_, static_cast<int>(ia.size()) - 1, ia.data(), ja.data(), ar.data());
    for (int i = 1; i <= m; i++) set_row_bounds(i);
    known_feasible_ = true;
    // Cold starts of several kinds.
    lpx_set_int_parm(lp_, LPX_K_DUAL, integer(0, 1));
    lpx_set_int_parm(lp_, LPX_K_PRICE, integer(0, 1));
    if (chance(0.5)) lpx_scale_prob(lp_);
    if (chance(0.5))
        lpx_adv_basis(lp_);
    else
        lpx_std_basis(lp_);
}

void Stress::check_kkt() {
    LPXKKT kkt;
    lpx_check_kkt(lp_, 0, &kkt);
    tally_.pe = std::max(tally_.pe, kkt.pe_re_max);
    tally_.pb = std::max(tally_.pb, kkt.pb_re_max);
    tally_.de = std::max(tally_.de, kkt.de_re_max);
    tally_.db = std::max(tally_.db, kkt.db_re_max);
    int worst = 0;
    for (int q : {kkt.pe_quality, kkt.pb_quality, kkt.de_quality, kkt.db_quality}) {
        int rank = q == 'H' ? 0 : q == 'M' ? 1 : q == 'L' ? 2 : 3;
        worst = std::max(worst, rank);
    }
    if (worst == 3)
        tally_.kkt_failed++;
    else
        tally_.quality[worst]++;
}

void Stress::solve(bool warm) {
    int rc = lpx_simplex(lp_);
    int iters = lpx_get_int_parm(lp_, LPX_K_ITCNT);
    lpx_set_int_parm(lp_, LPX_K_ITCNT, 0);
    tally_.solves++;
    (warm ? tally_.warm : tally_.cold)++;
    (warm ? tally_.warm_iters : tally_.cold_iters) += iters;
    if (rc != LPX_E_OK) {
        tally_.other++;
        return;
    }
    switch (lpx_get_status(lp_)) {
    case LPX_OPT:
        tally_.optimal++;
        check_kkt();
        break;
    case LPX_NOFEAS:
        tally_.infeasible++;
        if (known_feasible_) tally_.infeasible_known_feasible++;
        break;
    case LPX_UNBND:
        tally_.unbounded++;
        break;
    default:
        tally_.other++;
        break;
    }
}

// Deletes the rows and columns listed from element 1 on, unless that would
// leave none.  The point x0 stays feasible only if the columns deleted were
// zero in it.
void Stress::delete_rows_cols(const std::vector<int> &rows, const std::vector<int> &cols) {
    int m = lpx_get_num_rows(lp_), n = lpx_get_num_cols(lp_);
    int nrs = static_cast<int>(rows.size()) - 1, ncs = static_cast<int>(cols.size()) - 1;
    if (nrs > 0 && nrs < m) lpx_del_rows(lp_, nrs, rows.data());
    if (ncs > 0 && ncs < n) {
        for (int k = 1; k <= ncs; k++)
            if (x0_[cols[k]] != 0.0) known_feasible_ = false;
        lpx_del_cols(lp_, ncs, cols.data());
        for (int k = ncs; k >= 1; k--) x0_.erase(x0_.begin() + cols[k]);
    }
}

// Deleting a row whose auxiliary variable is basic, or a non-basic column,
// leaves a basis of the smaller problem: the next solve starts warm.
void Stress::delete_basic_rows_nonbasic_cols() {
    int m = lpx_get_num_rows(lp_), n = lpx_get_num_cols(lp_);
    std::vector<int> rows(1), cols(1);
    for (int i = 1; i <= m && static_cast<int>(rows.size()) - 1 < integer(0, 3); i++)
        if (lpx_get_row_stat(lp_, i) == LPX_BS && chance(0.5)) rows.push_back(i);
    for (int j = 1; j <= n && static_cast<int>(cols.size()) - 1 < integer(0, 3); j++)
        if (lpx_get_col_stat(lp_, j) != LPX_BS && chance(0.5)) cols.push_back(j);
    delete_rows_cols(rows, cols);
}

void Stress::change_costs_and_bounds() {
    int n = lpx_get_num_cols(lp_);
    for (int k = integer(1, 4); k > 0; k--) {
        int j = integer(1, n);
        if (chance(0.5))
            lpx_set_obj_coef(lp_, j, coef());
        else
            set_col_bounds(j); // still around x0
    }
    if (chance(0.2)) lpx_set_obj_dir(lp_, lpx_get_obj_dir(lp_) == LPX_MIN ? LPX_MAX : LPX_MIN);
}

// New rows are basic, so the basis stays one.
void Stress::add_rows() {
    int n = lpx_get_num_cols(lp_);
    for (int k = integer(1, 2); k > 0; k--) {
        int i = lpx_add_rows(lp_, 1);
        std::vector<int> ind(1);
        std::vector<double> val(1);
        for (int j = 1; j <= n; j++)
            if (chance(0.3)) {
                ind.push_back(j);
                val.push_back(coef());
            }
        lpx_set_mat_row(lp_, i, static_cast<int>(ind.size()) - 1, ind.data(), val.data());
        set_row_bounds(i);
    }
}

// Any rows and columns: the statuses left need not form a basis, so the
// next solve starts cold.
void Stress::delete_any() {
    int m = lpx_get_num_rows(lp_), n = lpx_get_num_cols(lp_);
    std::vector<int> rows(1), cols(1);
    for (int i = 1; i <= m; i++)
        if (chance(0.15)) rows.push_back(i);
    for (int j = 1; j <= n; j++)
        if (chance(0.15)) cols.push_back(j);
    delete_rows_cols(rows, cols);
    if (chance(0.5))
        lpx_adv_basis(lp_);
    else
        lpx_std_basis(lp_);
}

void Stress::problem(int t) {
    const LIBENV *env = lib_env_ptr();
    int count = env->mem_count, total = env->mem_total;
    build(kShapes[t % kShapeCount]);
    solve(false);
    for (int k = integer(1, 4); k > 0; k--) {
        bool warm = true;
        switch (integer(0, 3)) {
        case 0:
            delete_basic_rows_nonbasic_cols();
            break;
        case 1:
            change_costs_and_bounds();
            break;
        case 2:
            add_rows();
            break;
        default:
            delete_any();
            warm = false;
            break;
        }
        solve(warm);
    }
    lpx_delete_prob(lp_);
    lp_ = nullptr;
    if (env->mem_count != count || env->mem_total != total) tally_.leaks++;
}

} // namespace

int main(int argc, char **argv) {
    int count = 10000;
    unsigned seed = 1;
    for (int k = 1; k < argc; k++) {
        if (std::strcmp(argv[k], "--count") == 0 && k + 1 < argc)
            count = std::atoi(argv[++k]);
        else if (std::strcmp(argv[k], "--seed") == 0 && k + 1 < argc)
            seed = static_cast<unsigned>(std::atoi(argv[++k]));
        else {
            std::fprintf(stderr, "usage: stress [--count N] [--seed S]\n");
            return 2;
        }
    }
    lib_set_print_hook(nullptr, bench::quiet);
    Stress stress(seed);
    const LIBENV *env = lib_env_ptr();
    int count0 = env->mem_count, total0 = env->mem_total;
    double start = bench::seconds_now();
    // The resident memory once the allocator has settled (after a tenth of
    // the run) against the largest seen later.
    double rss_settled = 0, rss_max = 0;
    for (int t = 0; t < count; t++) {
        stress.problem(t);
        double rss = rss_mb();
        if (t + 1 == std::max(1, count / 10)) rss_settled = rss;
        if (t + 1 >= count / 10) rss_max = std::max(rss_max, rss);
    }
    double secs = bench::seconds_now() - start;
    double rss_end = rss_mb();
    const Tally &r = stress.tally();
    std::printf("problems %d  solves %ld (cold %ld, warm %ld)  seed %u  time %.2f s\n", count,
                r.solves, r.cold, r.warm, seed, secs);
    std::printf("optimal %ld  infeasible %ld  unbounded %ld  other %ld\n", r.optimal, r.infeasible,
                r.unbounded, r.other);
    std::printf("iterations per solve: cold %.1f  warm %.1f\n",
                r.cold ? static_cast<double>(r.cold_iters) / r.cold : 0.0,
                r.warm ? static_cast<double>(r.warm_iters) / r.warm : 0.0);
    std::printf("optimality conditions, largest relative error: PE %.2e  PB %.2e  DE %.2e  DB "
                "%.2e\n",
                r.pe, r.pb, r.de, r.db);
    std::printf("quality of the worst condition: H %ld  M %ld  L %ld  wrong %ld\n", r.quality[0],
                r.quality[1], r.quality[2], r.kkt_failed);
    std::printf("library memory: %d blocks / %d bytes at the start, %d / %d at the end, peak %d "
                "blocks / %d bytes; problems that left memory: %ld\n",
                count0, total0, env->mem_count, env->mem_total, env->mem_count_peak,
                env->mem_total_peak, r.leaks);
    std::printf("resident memory: %.1f MB after %d problems, at most %.1f MB later, %.1f MB at "
                "the end\n",
                rss_settled, std::max(1, count / 10), rss_max, rss_end);
    bool ok = true;
    auto check = [&](bool good, const char *what) {
        if (!good) {
            std::printf("FAILED: %s\n", what);
            ok = false;
        }
    };
    check(r.kkt_failed == 0, "an optimal solution violates the optimality conditions");
    check(r.infeasible_known_feasible == 0,
          "a problem with a known feasible point found infeasible");
    check(r.other == 0, "a solve ended with another return code or status");
    check(r.leaks == 0 && env->mem_count == count0 && env->mem_total == total0,
          "library memory left allocated");
    check(rss_max - rss_settled <= kRssGrowthLimitMb, "resident memory grew");
    return ok ? 0 : 1;
}
