// Primal-dual interior-point method: Mehrotra's predictor-corrector steps on
// the normal equations (A*D*A')*dy = h, factorized by sparse Cholesky after
// a minimum degree ordering.

#include <cmath>
#include <cstring>

#include "ipm/ipm_internal.h"
#include "ovix/ipm.h"
#include "ovix/mat.h"

namespace {

using ovx::Block;
using ovx::ipm::DSA;
using ovx::ipm::ITER_MAX;

// Vectors here are numbered from 1, so element 0 is left alone.
void copy(double dst[], const double src[], int len) {
    std::memcpy(&dst[1], &src[1], sizeof(double) * static_cast<size_t>(len));
}

// y = A*x.
void A_by_vec(const DSA &dsa, const double x[], double y[]) {
    for (int i = 1; i <= dsa.m; i++) {
        // A is stored by rows: row i takes the places A_ptr[i] to A_ptr[i + 1] - 1. The sum is
        // kept in long double to lose less to rounding.
        long double sum = 0.0L;
        for (int t = dsa.A_ptr[i]; t < dsa.A_ptr[i + 1]; t++) sum += dsa.A_val[t] * x[dsa.A_ind[t]];
        y[i] = static_cast<double>(sum);
    }
}

// x = A'*y.
void AT_by_vec(const DSA &dsa, const double y[], double x[]) {
    // With A stored by rows, the transposed product is scattered into x row by row, so x must be
    // cleared first and must not overlap y.
    for (int j = 1; j <= dsa.n; j++) x[j] = 0.0;
    for (int i = 1; i <= dsa.m; i++) {
        double yi = y[i];
        if (yi == 0.0) continue;
        for (int t = dsa.A_ptr[i]; t < dsa.A_ptr[i + 1]; t++) x[dsa.A_ind[t]] += dsa.A_val[t] * yi;
    }
}

// S = P*A*D*A'*P' = U'*U; the number of pivots replaced.
int decomp_NE(DSA &dsa) {
    // Only numbers are computed here. The patterns of S and U must stand from initialize, and D
    // must be set for the current point.
    mat_adat_numeric(dsa.m, dsa.n, dsa.P_per.get(), dsa.A_ptr, dsa.A_ind, dsa.A_val, dsa.D.get(),
                     dsa.S_ptr.get(), dsa.S_ind.get(), dsa.S_val.get(), dsa.S_diag.get());
    return mat_chol_numeric(dsa.m, dsa.S_ptr.get(), dsa.S_ind.get(), dsa.S_val.get(),
                            dsa.S_diag.get(), dsa.U_ptr.get(), dsa.U_ind.get(), dsa.U_val.get(),
                            dsa.U_diag.get());
}

// Solves (A*D*A')*h_new = h in place; 1 if the residual shows that the
// factorization could not be trusted, else 0.
int solve_NE(DSA &dsa, double h[]) {
    int m = dsa.m;
    const int *P_per = dsa.P_per.get();
    double *h0 = dsa.h0.get(), *w = dsa.wm.get();
    // The solution overwrites h, but the residual test below still needs the right-hand side.
    copy(h0, h, m);
    // P_per holds the ordering in 1..m and its inverse in m+1..2m. The system is solved as
    // S*(P*h_new) = P*h: permute, solve with U', solve with U, permute back. For m = 3 and an
    // ordering 2, 3, 1, w becomes h2, h3, h1; the inverse 3, 1, 2 then puts each element back in
    // its place.
    for (int i = 1; i <= m; i++) w[i] = h[P_per[i]];
    mat_ut_solve(m, dsa.U_ptr.get(), dsa.U_ind.get(), dsa.U_val.get(), dsa.U_diag.get(), w);
    mat_u_solve(m, dsa.U_ptr.get(), dsa.U_ind.get(), dsa.U_val.get(), dsa.U_diag.get(), w);
    for (int i = 1; i <= m; i++) h[i] = w[P_per[m + i]];
    IPM_TRACE(dsa, ovx::ipm::kSolved, h);
    // e = A*(D*(A'*h)) - h0; a residual that is not a number fails too.
    double *v = dsa.wn.get();
    // The scratch vectors can be used again here, since the solution has already been copied from
    // w to h.
    AT_by_vec(dsa, h, v);
    for (int j = 1; j <= dsa.n; j++) v[j] *= dsa.D[j];
    A_by_vec(dsa, v, w);
    for (int i = 1; i <= m; i++) {
        double e = w[i] - h0[i];
        // The error is relative to 1 + |h0[i]|: an element of 99 tolerates 0.01, an element of 0
        // only 1e-4.
        if (!(std::fabs(e) / (1.0 + std::fabs(h0[i])) <= 1e-4)) return 1;
    }
    return 0;
}

// Solves A*dx = p, A'*dy + dz = d, Z*dx + X*dz = r; the result of solve_NE.
int solve_NS(DSA &dsa, const double p[], const double d[], const double r[], double dx[],
             double dy[], double dz[]) {
    int m = dsa.m, n = dsa.n;
    const double *x = dsa.x, *z = dsa.z;
    // Eliminating dz and then dx leaves (A*D*A')*dy = p + A*((x*d - r)/z). dx serves as scratch
    // for the vector in brackets, and dy first holds the right-hand side. The divisions need x and
    // z strictly positive.
    for (int j = 1; j <= n; j++) dx[j] = (x[j] * d[j] - r[j]) / z[j];
    A_by_vec(dsa, dx, dy);
    for (int i = 1; i <= m; i++) dy[i] += p[i];
    int ret = solve_NE(dsa, dy);
    // dx now holds A'*dy. The directions are completed even when solve_NE reports failure; the
    // caller has to look at the result.
    AT_by_vec(dsa, dy, dx);
    for (int j = 1; j <= n; j++) {
        // dz needs the finished dx[j], so the two lines cannot change places. With x = 2, z = 4, d
        // = 1, r = -8 and A'*dy = 3, dx is (2*2 - 8)/4 = -1 and dz is (-8 + 4)/2 = -2; then 3 - 2
        // = d and 4*(-1) + 2*(-2) = r.
        dx[j] = ((dx[j] - d[j]) * x[j] + r[j]) / z[j];
        dz[j] = (r[j] - dx[j] * z[j]) / x[j];
    }
    return ret;
}

// Does everything that depends only on the pattern of A, once per solve. The order is fixed: the
// ordering needs a pattern of S, the final S needs the ordering, and U needs the final S.
void initialize(DSA &dsa) {
    int m = dsa.m, n = dsa.n;
    if (dsa.msg_lev >= 3) lib_print("lpx_interior: A has %d non-zeros", dsa.A_ptr[m + 1] - 1);
    dsa.P_per.reset(ovx::alloc<int>(1 + m + m));
    // The identity, with its equal inverse in the second half, so that S is first built in the
    // natural order.
    for (int i = 1; i <= m; i++) dsa.P_per[i] = dsa.P_per[m + i] = i;
    dsa.S_ptr.reset(ovx::alloc<int>(1 + m + 1));
    dsa.S_ind.reset(
        mat_adat_symbolic(m, n, dsa.P_per.get(), dsa.A_ptr, dsa.A_ind, dsa.S_ptr.get()));
    if (dsa.msg_lev >= 3) {
        lib_print("lpx_interior: S has %d non-zeros (upper triangle)", m + dsa.S_ptr[m + 1] - 1);
        lib_print("lpx_interior: minimal degree ordering...");
    }
    mat_min_degree(m, dsa.S_ptr.get(), dsa.S_ind.get(), dsa.P_per.get());
    // The first pattern belongs to the old order, so S_ind is replaced and S_ptr filled again
    // under the new one.
    dsa.S_ind.reset(
        mat_adat_symbolic(m, n, dsa.P_per.get(), dsa.A_ptr, dsa.A_ind, dsa.S_ptr.get()));
    if (dsa.msg_lev >= 3) lib_print("lpx_interior: computing Cholesky factorization...");
    dsa.U_ptr.reset(ovx::alloc<int>(1 + m + 1));
    dsa.U_ind.reset(mat_chol_symbolic(m, dsa.S_ptr.get(), dsa.S_ind.get(), dsa.U_ptr.get()));
    if (dsa.msg_lev >= 3) lib_print("lpx_interior: U has %d non-zeros", m + dsa.U_ptr[m + 1] - 1);
    // The last pointer is one past the last element, which is just the length of an array numbered
    // from 1: with 7 off-diagonal elements it is 8, for places 0 to 7.
    dsa.S_val.reset(ovx::alloc<double>(dsa.S_ptr[m + 1]));
    dsa.S_diag.reset(ovx::alloc<double>(1 + m));
    dsa.U_val.reset(ovx::alloc<double>(dsa.U_ptr[m + 1]));
    dsa.U_diag.reset(ovx::alloc<double>(1 + m));
    Block<double> *by_n[] = {&dsa.D,     &dsa.best_x, &dsa.best_z, &dsa.dx_aff, &dsa.dz_aff,
                             &dsa.dx_cc, &dsa.dz_cc,  &dsa.d,      &dsa.r,      &dsa.wn};
    for (Block<double> *v : by_n) v->reset(ovx::alloc<double>(1 + n));
    Block<double> *by_m[] = {&dsa.best_y, &dsa.dy_aff, &dsa.dy_cc, &dsa.p, &dsa.h0, &dsa.wm};
    for (Block<double> *v : by_m) v->reset(ovx::alloc<double>(1 + m));
    dsa.iter = 0;
    dsa.obj = dsa.rpi = dsa.rdi = dsa.gap = dsa.merit = dsa.mu = 0.0;
    dsa.res_mu = dsa.res_mu0 = 0.0;
    dsa.best_iter = 0;
    dsa.best_obj = 0.0;
    dsa.step_aff_p = dsa.step_aff_d = dsa.mu_aff = dsa.sigma = 0.0;
    dsa.step_max_p = dsa.step_max_d = 0.0;
}

// The starting point: the least-norm solution of A*x = b and the dual
// least-squares solution, both shifted well inside the positive orthant.
void initial_point(DSA &dsa) {
    int m = dsa.m, n = dsa.n;
    double *x = dsa.x, *y = dsa.y, *z = dsa.z;
    if (dsa.msg_lev >= 3) lib_print("lpx_interior: guessing initial point...");
    // With D = 1, S is A*A', the matrix of both least-squares problems below, so one factorization
    // serves them both.
    for (int j = 1; j <= n; j++) dsa.D[j] = 1.0;
    decomp_NE(dsa);
    // p is borrowed as scratch; make_step fills it anew before using it as a residual.
    double *h = dsa.p.get();
    copy(h, dsa.b, m);
    // h solves (A*A')*h = b, and x = A'*h is then the least-norm solution. The result of solve_NE
    // is ignored in this routine, since the start need not satisfy the constraints exactly; it
    // must only be positive.
    solve_NE(dsa, h);
    AT_by_vec(dsa, h, x);
    // y solves (A*A')*y = A*c, and z is what remains, c - A'*y.
    A_by_vec(dsa, dsa.c, y);
    solve_NE(dsa, y);
    AT_by_vec(dsa, y, z);
    for (int j = 1; j <= n; j++) z[j] = dsa.c[j] - z[j];
    double dp = 0.0, dd = 0.0;
    for (int j = 1; j <= n; j++) {
        // One shift is used for all elements, 1.5 times the most negative one: x = (-2, 1) gives
        // dp = 3 and becomes (1, 4). If none is negative the shift stays 0 and is raised to 1.5
        // below, so that zeros become positive too.
        if (dp < -1.5 * x[j]) dp = -1.5 * x[j];
        if (dd < -1.5 * z[j]) dd = -1.5 * z[j];
    }
    if (dp == 0.0) dp = 1.5;
    if (dd == 0.0) dd = 1.5;
    long double xz = 0.0L, ex = 0.0L, ez = 0.0L;
    for (int j = 1; j <= n; j++) {
        xz += (x[j] + dp) * (z[j] + dd);
        ex += x[j] + dp;
        ez += z[j] + dd;
    }
    // The second shift is half the total product over the sum of the other vector. For shifted x =
    // (1, 4) and z = (2, 1) the product is 6, so dp grows by 0.5*6/3 = 1 and dd by 0.5*6/5 = 0.6.
    dp += static_cast<double>(0.5L * xz / ez);
    dd += static_cast<double>(0.5L * xz / ex);
    for (int j = 1; j <= n; j++) {
        x[j] += dp;
        z[j] += dd;
        // Each later step divides by x and z, so strict positivity has to hold from the start.
        xassert(x[j] > 0.0 && z[j] > 0.0);
    }
}

// obj, rpi, rdi, gap, merit, mu and res_mu of the current point.
void measure(DSA &dsa) {
    int m = dsa.m, n = dsa.n;
    const double *b = dsa.b, *c = dsa.c, *x = dsa.x, *y = dsa.y, *z = dsa.z;
    double *ax = dsa.wm.get(), *aty = dsa.wn.get();
    A_by_vec(dsa, x, ax);
    AT_by_vec(dsa, y, aty);
    long double rp = 0.0L, nb = 0.0L, by = 0.0L;
    for (int i = 1; i <= m; i++) {
        double e = ax[i] - b[i];
        rp += e * e;
        nb += b[i] * b[i];
        by += b[i] * y[i];
    }
    long double rd = 0.0L, nc = 0.0L, cx = 0.0L, xz = 0.0L;
    for (int j = 1; j <= n; j++) {
        double e = aty[j] + z[j] - c[j];
        rd += e * e;
        nc += c[j] * c[j];
        cx += c[j] * x[j];
        xz += x[j] * z[j];
    }
    double norm_rp = std::sqrt(static_cast<double>(rp)),
           norm_rd = std::sqrt(static_cast<double>(rd));
    double norm_b = std::sqrt(static_cast<double>(nb)), norm_c = std::sqrt(static_cast<double>(nc));
    double ctx = static_cast<double>(cx), bty = static_cast<double>(by);
    // c[0] is a constant term of the objective. It counts in obj but stays out of the gap, which
    // compares c'*x with b'*y.
    dsa.obj = c[0] + ctx;
    dsa.rpi = norm_rp / (1.0 + norm_b);
    dsa.rdi = norm_rd / (1.0 + norm_c);
    // With c'*x = 9 and b'*y = 8, the gap is 1/10 = 0.1.
    dsa.gap = std::fabs(ctx - bty) / (1.0 + std::fabs(ctx));
    double big = std::fmax(1.0, std::fmax(norm_b, norm_c));
    // One number for comparing points: the primal error, the dual error and the gap, each scaled
    // by at least 1. It decides which point is kept as the best.
    dsa.merit = norm_rp / std::fmax(1.0, norm_b) + norm_rd / std::fmax(1.0, norm_c) +
                std::fabs(ctx - bty) / big;
    dsa.mu = static_cast<double>(xz / n);
    dsa.res_mu = std::fmax(norm_rp, norm_rd) / dsa.mu;
    // The value at the starting point stays as the yardstick for termination.
    if (dsa.iter == 0) dsa.res_mu0 = dsa.res_mu;
}

// The largest step in [0, 1] along dv that keeps v non-negative.
double max_step(int n, const double v[], const double dv[]) {
    // Only elements that decrease limit the step: v = 4 with dv = -8 allows 0.5. If none does, the
    // full step 1 is returned.
    double step = 1.0;
    for (int j = 1; j <= n; j++)
        if (dv[j] < 0.0 && step > -v[j] / dv[j]) step = -v[j] / dv[j];
    return step;
}

// One predictor-corrector step; 1 if a Newton system could not be solved.
int make_step(DSA &dsa) {
    int m = dsa.m, n = dsa.n;
    double *x = dsa.x, *y = dsa.y, *z = dsa.z;
    double *p = dsa.p.get(), *d = dsa.d.get(), *r = dsa.r.get();
    double *dx = dsa.dx_aff.get(), *dy = dsa.dy_aff.get(), *dz = dsa.dz_aff.get();
    double *dx_cc = dsa.dx_cc.get(), *dy_cc = dsa.dy_cc.get(), *dz_cc = dsa.dz_cc.get();
    for (int j = 1; j <= n; j++) dsa.D[j] = x[j] / z[j];
    // The number of replaced pivots goes only to the trace. Whether the factorization is usable is
    // decided by the residual test in solve_NE. Both solves of this step share the factorization.
    int replaced = decomp_NE(dsa);
    IPM_TRACE(dsa, ovx::ipm::kFactorized, &replaced);
    // Predictor: the affine scaling direction.
    A_by_vec(dsa, x, p);
    for (int i = 1; i <= m; i++) p[i] = dsa.b[i] - p[i];
    AT_by_vec(dsa, y, d);
    for (int j = 1; j <= n; j++) {
        d[j] = dsa.c[j] - d[j] - z[j];
        // Aims at x*z = 0 with no centring; the corrector adds that part.
        r[j] = -x[j] * z[j];
    }
    if (solve_NS(dsa, p, d, r, dx, dy, dz) != 0) return 1;
    dsa.step_aff_p = max_step(n, x, dx);
    dsa.step_aff_d = max_step(n, z, dz);
    long double s = 0.0L;
    for (int j = 1; j <= n; j++)
        s += (x[j] + dsa.step_aff_p * dx[j]) * (z[j] + dsa.step_aff_d * dz[j]);
    dsa.mu_aff = static_cast<double>(s / n);
    // The cube of the factor by which the affine step would reduce mu. A drop from 1 to 0.1 gives
    // 0.001 and hardly any centring, a drop to 0.9 gives 0.729. dsa.mu must come from measure at
    // this same point.
    dsa.sigma = std::pow(dsa.mu_aff / dsa.mu, 3);
    // Corrector: centring and the second-order term of the affine step.
    for (int i = 1; i <= m; i++) p[i] = 0.0;
    // The predictor has already dealt with p and d, so they are zero now. The system is linear, so
    // the sum of both directions solves it for r = sigma*mu - x*z - dx*dz.
    for (int j = 1; j <= n; j++) {
        d[j] = 0.0;
        r[j] = dsa.sigma * dsa.mu - dx[j] * dz[j];
    }
    if (solve_NS(dsa, p, d, r, dx_cc, dy_cc, dz_cc) != 0) return 1;
    for (int j = 1; j <= n; j++) {
        // Overwrites the affine direction, which is no longer needed once r has been formed.
        dx[j] += dx_cc[j];
        dz[j] += dz_cc[j];
    }
    for (int i = 1; i <= m; i++) dy[i] += dy_cc[i];
    dsa.step_max_p = max_step(n, x, dx);
    dsa.step_max_d = max_step(n, z, dz);
    // Stopping short of the boundary keeps x and z strictly positive: x = 4 with dx = -8 allows
    // 0.5, takes 0.45 and leaves 0.4. The primal and dual steps are separate, and y moves with z.
    double sp = 0.9 * dsa.step_max_p, sd = 0.9 * dsa.step_max_d;
    for (int j = 1; j <= n; j++) {
        x[j] += sp * dx[j];
        xassert(x[j] > 0.0);
    }
    for (int i = 1; i <= m; i++) y[i] += sd * dy[i];
    for (int j = 1; j <= n; j++) {
        z[j] += sd * dz[j];
        xassert(z[j] > 0.0);
    }
    IPM_TRACE(dsa, ovx::ipm::kStepped, nullptr);
    return 0;
}

// Has to copy, because make_step changes x, y and z in place.
void save_best(DSA &dsa) {
    dsa.best_iter = dsa.iter;
    copy(dsa.best_x.get(), dsa.x, dsa.n);
    copy(dsa.best_y.get(), dsa.y, dsa.m);
    copy(dsa.best_z.get(), dsa.z, dsa.n);
    dsa.best_obj = dsa.obj;
}

// The outcome of the termination tests at the current point, or -1 to go on.
int termination(const DSA &dsa) {
    int iter = dsa.iter;
    if (dsa.rpi < 1e-8 && dsa.rdi < 1e-8 && dsa.gap < 1e-8) return 0;
    // Gives up when merit is 1e5 times the best so far. The floor matters near the solution: a
    // best of 1e-15 would give a limit of 1e-10, which is raised to 1e-8.
    double t = 1e5 * dsa.merit_min[iter];
    if (t < 1e-8) t = 1e-8;
    if (dsa.merit >= t) return 1;
    // Either the point is still infeasible and its residual has grown a millionfold relative to
    // mu, or the best merit has not halved in 30 iterations: 0.4 at iteration 10 and 0.25 at
    // iteration 40 stop the search.
    if (((dsa.rpi >= 1e-8 || dsa.rdi >= 1e-8) && dsa.res_mu / dsa.res_mu0 >= 1e6) ||
        (iter >= 30 && dsa.merit_min[iter] >= 0.5 * dsa.merit_min[iter - 30]))
        return 2;
    // Tested last, so a point that converges on the final iteration still counts as optimal.
    if (iter == ITER_MAX) return 3;
    return -1;
}

// Indexed by the result of solve: 0 to 3 come from termination, 4 from a failed make_step.
const char *const kOutcome[] = {
    "OPTIMAL SOLUTION FOUND", "PROBLEM HAS NO FEASIBLE PRIMAL OR DUAL SOLUTION",
    "NO CONVERGENCE; SEARCH TERMINATED", "ITERATIONS LIMIT EXCEEDED; SEARCH TERMINATED",
    "NUMERIC INSTABILITY; SEARCH TERMINATED"};

} // namespace

namespace ovx::ipm {

int solve(int m, int n, const int A_ptr[], const int A_ind[], const double A_val[],
          const double b[], const double c[], double x[], double y[], double z[], int msg_lev) {
    xassert(m > 0);
    xassert(n > 0);
    DSA dsa;
    dsa.m = m;
    dsa.n = n;
    dsa.A_ptr = A_ptr;
    dsa.A_ind = A_ind;
    dsa.A_val = A_val;
    dsa.b = b;
    dsa.c = c;
    dsa.x = x;
    dsa.y = y;
    dsa.z = z;
    dsa.msg_lev = msg_lev;
    initialize(dsa);
    initial_point(dsa);
    if (msg_lev >= 3) lib_print("Optimization begins...");
    int ret;
    for (;;) {
        // The measures come first, since merit_min, the saved point and the termination tests all
        // read them.
        measure(dsa);
        ipm_assert(dsa.iter <= ITER_MAX, "dsa->iter <= ITER_MAX");
        int iter = dsa.iter;
        // merit_min is a running minimum, filled up to iter before termination looks back through
        // it. A merit that is not a number compares false and leaves the best point as it was.
        if (iter == 0 || dsa.merit < dsa.merit_min[iter - 1]) {
            dsa.merit_min[iter] = dsa.merit;
            save_best(dsa);
        } else {
            dsa.merit_min[iter] = dsa.merit_min[iter - 1];
        }
        IPM_TRACE(dsa, ovx::ipm::kMeasured, nullptr);
        if (msg_lev >= 2)
            lib_print("%3d: obj = %17.9e; rpi = %8.1e; rdi = %8.1e; gap = %8.1e", iter, dsa.obj,
                      dsa.rpi, dsa.rdi, dsa.gap);
        ret = termination(dsa);
        if (ret >= 0) break;
        // termination stops at ITER_MAX, so the counter never passes the end of merit_min.
        dsa.iter++;
        // A failed step returns before it moves x, y or z.
        if (make_step(dsa) != 0) {
            ret = 4;
            break;
        }
    }
    if (msg_lev >= 3) lib_print("%s", kOutcome[ret]);
    // An optimal point is returned as it stands; after any other outcome the caller gets the point
    // with the lowest merit.
    if (ret != 0) {
        copy(x, dsa.best_x.get(), n);
        copy(y, dsa.best_y.get(), m);
        copy(z, dsa.best_z.get(), n);
        if (msg_lev >= 3)
            lib_print("The best point %17.9e was reached on iteration %d", dsa.best_obj,
                      dsa.best_iter);
    }
    return ret;
}

} // namespace ovx::ipm

extern "C" {

int ipm_main(int m, int n, const int A_ptr[], const int A_ind[], const double A_val[],
             const double b[], const double c[], double x[], double y[], double z[]) {
    // Level 3 prints all messages, the iteration display included.
    return ovx::ipm::solve(m, n, A_ptr, A_ind, A_val, b, c, x, y, z, 3);
}

} // extern "C"
