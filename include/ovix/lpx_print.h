/* Human-readable listings of a problem object and of its solutions. */

#ifndef OVIX_LPX_PRINT_H
#define OVIX_LPX_PRINT_H

#include "ovix/common.h"
#include "ovix/lpx.h"

OVX_BEGIN_DECLS

#define lpx_print_prob ovx_lpx_print_prob
#define lpx_print_sol ovx_lpx_print_sol
#define lpx_print_ips ovx_lpx_print_ips
#define lpx_print_mip ovx_lpx_print_mip

/* Each writes its listing to the file fname: 0 success, 1 failure (the file
   could not be created or written; a message says why). */
/* The problem data. */
OVX_API int lpx_print_prob(LPX *lp, const char *fname);
/* The basic solution with a check of the optimality conditions. */
OVX_API int lpx_print_sol(LPX *lp, const char *fname);
/* The interior-point solution. */
OVX_API int lpx_print_ips(LPX *lp, const char *fname);
/* The integer solution; the object must be of class LPX_MIP. */
OVX_API int lpx_print_mip(LPX *lp, const char *fname);

OVX_END_DECLS

#endif
