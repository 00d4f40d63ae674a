/* Solving the mixed-integer program of a problem object by branch and bound. */

#ifndef OVIX_LPX_MIP_H
#define OVIX_LPX_MIP_H

#include "ovix/common.h"
#include "ovix/lpx.h"

OVX_BEGIN_DECLS

#define lpx_integer ovx_lpx_integer
#define lpx_intopt ovx_lpx_intopt

/* Solves a problem of class LPX_MIP whose LP relaxation has been solved to
   optimality, and stores the best integer solution found (lpx_mip_status,
   lpx_mip_obj_val, ...).  Returns LPX_E_OK when the search is complete,
   LPX_E_FAULT when the problem is refused, LPX_E_ITLIM or LPX_E_TMLIM on a
   limit and LPX_E_SING when an LP relaxation cannot be solved. */
OVX_API int lpx_integer(LPX *lp);
/* Reserved: ends the process with a fatal error. */
OVX_API OVX_NORETURN int lpx_intopt(LPX *lp);

OVX_END_DECLS

#endif
