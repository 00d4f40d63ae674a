/* Solving the LP of a problem object by the interior-point method. */

#ifndef OVIX_LPX_INTERIOR_H
#define OVIX_LPX_INTERIOR_H

#include "ovix/common.h"
#include "ovix/lpx.h"

OVX_BEGIN_DECLS

#define lpx_interior ovx_lpx_interior

/* Solves the LP (of a MIP, its relaxation) with its current scale factors
   and stores the interior-point solution in the object, status LPX_T_OPT
   when optimal and LPX_T_UNDEF, with the best point found, otherwise.
   Returns LPX_E_OK, LPX_E_FAULT (nothing stored), LPX_E_NOFEAS,
   LPX_E_NOCONV, LPX_E_ITLIM or LPX_E_INSTAB. */
OVX_API int lpx_interior(LPX *lp);

OVX_END_DECLS

#endif
