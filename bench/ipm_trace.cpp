// Diagnosis of the interior-point method on problem files: the solver built
// from its own sources with its trace points on, one line per iteration
// with what the display does not show.
//
//   merit, the step lengths taken to reach the point, the pivots replaced
//   in its factorization, the Cholesky residual max|S*v - U'*U*v| /
//   (max|S| max|v|) for a random v (rows of replaced pivots left out), the
//   smallest pivot ratio U_kk^2 / S_kk
//   (cancellation: near the machine epsilon the pivot is rounding noise),
//   the largest relative residual of the normal equations over the solves
//   of the step (the test of solve_NE rejects above 1e-4), the range of D,
//   and for the pairs of columns that split a free column (opposite columns
//   and costs) the largest min(x', x'') and the largest D, against the
//   largest D of the other columns.
//
// Two changes of the method can be tried, to see what lifts a limit:
//   --recentre       after each step, move both halves of every split free
//                    column down by 0.9 min(x', x''), which leaves A*x, c'x
//                    and the direction of the search as they are
//   --no-stall-test  leave out the test merit_min[iter] >= 0.5
//                    merit_min[iter-30] of "no convergence"
//
// usage: ipm_trace [--recentre] [--no-stall-test] [--noscale] [--quiet] file.mps...
//   --quiet  one line per problem, without the iterations

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_util.h"
#include "ipm/ipm_internal.h"
#include "ovix.h"

namespace {

bool recentre = false, no_stall_test = false, per_iteration = true;

// What the trace points have seen since the last point was measured.
struct Trace {
    std::vector<std::pair<int, int>> pairs; // split free columns
    bool have_pairs = false;
    int replaced = 0, step = 0; // step: the iteration the factorization was for
    bool pending = false;       // a factorization not yet followed by a new point
    double chol_res = 0.0, min_ratio = 0.0, ne_res = 0.0;
    std::vector<double> work_n, work_m;

    void reset() {
        replaced = 0;
        pending = false;
        chol_res = min_ratio = ne_res = -1.0;
    }
};

Trace trace_state;

void find_pairs(const ovx::ipm::DSA &dsa, Trace &t) {
    int m = dsa.m, n = dsa.n, nnz = dsa.A_ptr[m + 1] - 1;
    std::vector<int> at_ptr(n + 2), at_ind(nnz + 1);
    std::vector<double> at_val(nnz + 1);
    mat_transpose(m, n, dsa.A_ptr, dsa.A_ind, dsa.A_val, at_ptr.data(), at_ind.data(),
                  at_val.data());
    t.pairs.clear();
    for (int j = 1; j < n; j++) {
        int len = at_ptr[j + 1] - at_ptr[j];
        if (len == 0 || len != at_ptr[j + 2] - at_ptr[j + 1] || dsa.c[j + 1] != -dsa.c[j]) continue;
        bool opposite = true;
        for (int p = 0; p < len && opposite; p++) {
            int a = at_ptr[j] + p, b = at_ptr[j + 1] + p;
            opposite = at_ind[a] == at_ind[b] && at_val[a] == -at_val[b];
        }
        if (opposite) t.pairs.emplace_back(j, j + 1);
    }
    t.have_pairs = true;
}

// max|S*v - U'*(U*v)| / (max|S| max|v|) for a random v that is zero at the
// replaced pivots, over the other components.
double cholesky_residual(const ovx::ipm::DSA &dsa) {
    int m = dsa.m;
    std::vector<bool> replaced(m + 1);
    std::vector<double> v(m + 1), sv(m + 1, 0.0), uv(m + 1, 0.0), utuv(m + 1, 0.0);
    unsigned seed = 12345u;
    double big = 0.0;
    for (int i = 1; i <= m; i++) {
        replaced[i] = dsa.U_diag[i] == 1.7976931348623157e+308;
        seed = seed * 1103515245u + 12345u;
        v[i] = replaced[i] ? 0.0 : static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
    }
    for (int i = 1; i <= m; i++) {
        sv[i] += dsa.S_diag[i] * v[i];
        big = std::max(big, std::fabs(dsa.S_diag[i]));
        for (int t = dsa.S_ptr[i]; t < dsa.S_ptr[i + 1]; t++) {
            int j = dsa.S_ind[t];
            sv[i] += dsa.S_val[t] * v[j];
            sv[j] += dsa.S_val[t] * v[i];
            big = std::max(big, std::fabs(dsa.S_val[t]));
        }
    }
    for (int i = 1; i <= m; i++) {
        if (replaced[i]) continue;
        double s = dsa.U_diag[i] * v[i];
        for (int t = dsa.U_ptr[i]; t < dsa.U_ptr[i + 1]; t++) s += dsa.U_val[t] * v[dsa.U_ind[t]];
        uv[i] = s;
    }
    for (int i = 1; i <= m; i++) {
        if (replaced[i]) continue;
        utuv[i] += dsa.U_diag[i] * uv[i];
        for (int t = dsa.U_ptr[i]; t < dsa.U_ptr[i + 1]; t++)
            utuv[dsa.U_ind[t]] += dsa.U_val[t] * uv[i];
    }
    double worst = 0.0;
    for (int i = 1; i <= m; i++)
        if (!replaced[i]) worst = std::max(worst, std::fabs(sv[i] - utuv[i]));
    return big > 0.0 ? worst / (big * 0.5) : 0.0;
}

// max |(A*D*A'*h - h0)_i| / (1 + |h0_i|), the measure of solve_NE.
double normal_equations_residual(const ovx::ipm::DSA &dsa, const double h[], Trace &t) {
    int m = dsa.m, n = dsa.n;
    t.work_n.assign(n + 1, 0.0);
    for (int i = 1; i <= m; i++)
        for (int p = dsa.A_ptr[i]; p < dsa.A_ptr[i + 1]; p++)
            t.work_n[dsa.A_ind[p]] += dsa.A_val[p] * h[i];
    double worst = 0.0;
    for (int i = 1; i <= m; i++) {
        long double s = 0.0L;
        for (int p = dsa.A_ptr[i]; p < dsa.A_ptr[i + 1]; p++)
            s += dsa.A_val[p] * dsa.D[dsa.A_ind[p]] * t.work_n[dsa.A_ind[p]];
        double e = static_cast<double>(s) - dsa.h0[i];
        double q = std::fabs(e) / (1.0 + std::fabs(dsa.h0[i]));
        worst = std::isnan(q) ? q : std::max(worst, q);
    }
    return worst;
}

void print_iteration(const ovx::ipm::DSA &dsa, const Trace &t) {
    double dmin = HUGE_VAL, dmax = 0.0, pair_x = 0.0, pair_d = 0.0, other_d = 0.0;
    std::vector<bool> in_pair(dsa.n + 1, false);
    for (auto [a, b] : t.pairs) {
        in_pair[a] = in_pair[b] = true;
        pair_x = std::max(pair_x, std::min(dsa.x[a], dsa.x[b]));
        pair_d = std::max({pair_d, dsa.x[a] / dsa.z[a], dsa.x[b] / dsa.z[b]});
    }
    for (int j = 1; j <= dsa.n; j++) {
        double d = dsa.x[j] / dsa.z[j];
        dmin = std::min(dmin, d);
        dmax = std::max(dmax, d);
        if (!in_pair[j]) other_d = std::max(other_d, d);
    }
    if (dsa.iter == 0) {
        std::printf("%4s %9s %8s %8s %8s %5s %5s %4s %8s %8s %8s %8s %8s %8s %8s %8s\n", "iter",
                    "merit", "rpi", "rdi", "gap", "stepP", "stepD", "repl", "chol.res", "min.piv",
                    "ne.res", "D.min", "D.max", "pair.x", "pair.D", "other.D");
        std::printf("%4d %9.2e %8.1e %8.1e %8.1e %5s %5s %4s %8s %8s %8s %8.1e %8.1e", dsa.iter,
                    dsa.merit, dsa.rpi, dsa.rdi, dsa.gap, "", "", "", "", "", "", dmin, dmax);
    } else {
        std::printf("%4d %9.2e %8.1e %8.1e %8.1e %5.3f %5.3f %4d %8.1e %8.1e %8.1e %8.1e %8.1e",
                    dsa.iter, dsa.merit, dsa.rpi, dsa.rdi, dsa.gap, dsa.step_max_p, dsa.step_max_d,
                    t.replaced, t.chol_res, t.min_ratio, t.ne_res, dmin, dmax);
    }
    if (t.pairs.empty())
        std::printf("\n");
    else
        std::printf(" %8.1e %8.1e %8.1e\n", pair_x, pair_d, other_d);
}

} // namespace

namespace ovx::ipm {

void trace(DSA &dsa, TraceEvent event, void *info) {
    Trace &t = trace_state;
    switch (event) {
    case kMeasured:
        if (dsa.iter == 0) find_pairs(dsa, t);
        if (per_iteration) print_iteration(dsa, t);
        t.reset();
        if (no_stall_test && dsa.iter >= 30) dsa.merit_min[dsa.iter - 30] = HUGE_VAL;
        break;
    case kFactorized: {
        t.replaced = *static_cast<int *>(info);
        t.step = dsa.iter;
        t.pending = true;
        t.chol_res = cholesky_residual(dsa);
        double ratio = HUGE_VAL;
        for (int i = 1; i <= dsa.m; i++)
            if (dsa.U_diag[i] != 1.7976931348623157e+308 && dsa.S_diag[i] > 0.0)
                ratio = std::min(ratio, dsa.U_diag[i] * dsa.U_diag[i] / dsa.S_diag[i]);
        t.min_ratio = ratio;
        break;
    }
    case kSolved:
        // The solves of the starting point come before iteration 0.
        if (dsa.iter > 0) {
            double r = normal_equations_residual(dsa, static_cast<double *>(info), t);
            t.ne_res = std::isnan(r) ? r : std::max(t.ne_res, r);
        }
        break;
    case kStepped:
        if (recentre) {
            for (auto [a, b] : t.pairs) {
                double shift = 0.9 * std::min(dsa.x[a], dsa.x[b]);
                dsa.x[a] -= shift;
                dsa.x[b] -= shift;
            }
        }
        break;
    }
}

} // namespace ovx::ipm

int main(int argc, char **argv) {
    bool scale = true;
    std::vector<std::string> files;
    for (int a = 1; a < argc; a++) {
        if (std::strcmp(argv[a], "--recentre") == 0)
            recentre = true;
        else if (std::strcmp(argv[a], "--no-stall-test") == 0)
            no_stall_test = true;
        else if (std::strcmp(argv[a], "--noscale") == 0)
            scale = false;
        else if (std::strcmp(argv[a], "--quiet") == 0)
            per_iteration = false;
        else
            files.push_back(argv[a]);
    }
    for (const std::string &file : files) {
        lib_set_print_hook(nullptr, bench::quiet);
        LPX *lp = lpx_read_mps(file.c_str());
        if (lp == nullptr) {
            lib_set_print_hook(nullptr, nullptr);
            std::printf("%s cannot be read\n", file.c_str());
            continue;
        }
        if (scale) lpx_scale_prob(lp);
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
        lib_set_print_hook(nullptr, nullptr);
        if (per_iteration) std::printf("== %s\n", std::filesystem::path(file).stem().c_str());
        trace_state.reset();
        int ret = lpx_interior(lp);
        const Trace &t = trace_state;
        if (per_iteration && t.pending)
            std::printf("%4d (step failed) %37s %4d %8.1e %8.1e %8.1e\n", t.step, "", t.replaced,
                        t.chol_res, t.min_ratio, t.ne_res);
        std::printf("%-10s ret %d, status %s, objective %.10e\n",
                    std::filesystem::path(file).stem().c_str(), ret,
                    lpx_ipt_status(lp) == LPX_T_OPT ? "OPT" : "UNDEF", lpx_ipt_obj_val(lp));
        lpx_delete_prob(lp);
    }
    return 0;
}
