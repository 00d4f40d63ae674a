// Helpers shared by the modules of the interior-point method.

#ifndef OVIX_SRC_IPM_IPM_INTERNAL_H
#define OVIX_SRC_IPM_IPM_INTERNAL_H

#include "env/lib_internal.h"

// An assertion whose quoted text is given apart, where the formatter would
// otherwise change the spelling of the expression.
#define ipm_assert(expr, text) ((void)((expr) || (lib_insist(text, __FILE__, __LINE__), 0)))

namespace ovx::ipm {

constexpr int ITER_MAX = 100;

// The working data of one solve of ipm_main.  The problem and the point
// belong to the caller; everything else is owned here.
struct DSA {
    int m, n;
    const int *A_ptr, *A_ind;
    const double *A_val, *b, *c;
    double *x, *y, *z;
    Block<double> D;  // D_j = x_j / z_j [1+n]
    Block<int> P_per; // [1+2m]
    Block<int> S_ptr; // S = P*A*D*A'*P': strict upper triangle and diagonal
    Block<int> S_ind;
    Block<double> S_val, S_diag;
    Block<int> U_ptr; // S = U'*U
    Block<int> U_ind;
    Block<double> U_val, U_diag;
    int iter;
    double obj, rpi, rdi, gap, merit, mu, res_mu, res_mu0;
    double merit_min[1 + ITER_MAX];
    int best_iter;
    Block<double> best_x, best_y, best_z;
    double best_obj;
    // The affine direction; the combined direction dx, dy, dz is stored over it.
    Block<double> dx_aff, dy_aff, dz_aff;
    double step_aff_p, step_aff_d, mu_aff, sigma;
    Block<double> dx_cc, dy_cc, dz_cc;
    double step_max_p, step_max_d;
    // Right-hand sides of the Newton system and scratch vectors.
    Block<double> p, d, r, h0, wm, wn;
    int msg_lev;
};

// The solver of ipm_main with its messages gated by a message level: the
// iteration display from 2 up, everything else from 3 up.
int solve(int m, int n, const int A_ptr[], const int A_ind[], const double A_val[],
          const double b[], const double c[], double x[], double y[], double z[], int msg_lev);

// Points of a solve where the diagnosis build of the benchmarks looks in
// (OVIX_IPM_TRACE); the library itself is built without them.
enum TraceEvent {
    kMeasured,   // the measures of the current point and merit_min are set
    kFactorized, // S and U of a step; info: the number of pivots replaced
    kSolved,     // solve_NE has its solution; info: the solution h
    kStepped,    // the new point is set
};
#ifdef OVIX_IPM_TRACE
void trace(DSA &dsa, TraceEvent event, void *info);
#define IPM_TRACE(dsa, event, info) ::ovx::ipm::trace(dsa, event, info)
#else
#define IPM_TRACE(dsa, event, info) ((void)(info))
#endif

} // namespace ovx::ipm

#endif
