/* Primal-dual interior-point method (Mehrotra's predictor-corrector) for an
   LP in standard form: minimize c[0] + c'x subject to A*x = b, x >= 0. */

#ifndef OVIX_IPM_H
#define OVIX_IPM_H

#include "ovix/common.h"

OVX_BEGIN_DECLS

#define ipm_main ovx_ipm_main

/* A is m x n (both > 0) by rows as in ovix/mat.h; b[1..m], c[0..n].  On
   return x[1..n], y[1..m] and z[1..n] hold the primal point, the duals of
   the equalities and the duals of x >= 0: the final point when optimal, else
   the best point met.  Returns 0 optimal, 1 no feasible primal or dual
   solution, 2 no convergence, 3 iteration limit, 4 numeric instability. */
OVX_API int ipm_main(int m, int n, const int A_ptr[], const int A_ind[], const double A_val[],
                     const double b[], const double c[], double x[], double y[], double z[]);

OVX_END_DECLS

#endif
