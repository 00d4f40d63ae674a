/* Solving the LP of a problem object by the simplex method, scaling the
   problem, and giving it a starting basis. */

#ifndef OVIX_LPX_SIMPLEX_H
#define OVIX_LPX_SIMPLEX_H

#include "ovix/common.h"
#include "ovix/lpx.h"

OVX_BEGIN_DECLS

#define lpx_simplex ovx_lpx_simplex
#define lpx_scale_prob ovx_lpx_scale_prob
#define lpx_unscale_prob ovx_lpx_unscale_prob
#define lpx_std_basis ovx_lpx_std_basis
#define lpx_adv_basis ovx_lpx_adv_basis

/* Solves the LP and stores the basic solution, the final basis and its
   factorization in the object; returns an LPX_E_ code. */
OVX_API int lpx_simplex(LPX *lp);
/* Computes row and column scale factors by the method of the parameter
   SCALE and stores them; the problem data are left unchanged. */
OVX_API void lpx_scale_prob(LPX *lp);
/* Sets every scale factor back to 1. */
OVX_API void lpx_unscale_prob(LPX *lp);
/* Every row basic, every column non-basic on the bound of smaller magnitude. */
OVX_API void lpx_std_basis(LPX *lp);
/* A basis with as many columns as a triangular basis matrix allows. */
OVX_API void lpx_adv_basis(LPX *lp);

OVX_END_DECLS

#endif
