/* Problem files: fixed and free MPS, basis files, CPLEX LP and the plain
   text format.  A reader returns a new problem object, or NULL after printing
   what is wrong with the file (name and line first); it never ends the
   process and leaves nothing allocated.  A writer returns 0 on success and 1
   when the file cannot be created or written. */

#ifndef OVIX_LPX_IO_H
#define OVIX_LPX_IO_H

#include "ovix/common.h"
#include "ovix/lpx.h"

OVX_BEGIN_DECLS

#define lpx_read_mps ovx_lpx_read_mps
#define lpx_read_freemps ovx_lpx_read_freemps
#define lpx_write_mps ovx_lpx_write_mps
#define lpx_write_freemps ovx_lpx_write_freemps
#define lpx_write_bas ovx_lpx_write_bas
#define lpx_read_bas ovx_lpx_read_bas
#define lpx_write_cpxlp ovx_lpx_write_cpxlp
#define lpx_read_cpxlp ovx_lpx_read_cpxlp
#define lpx_write_prob ovx_lpx_write_prob
#define lpx_read_prob ovx_lpx_read_prob

/* MPS, fixed (80-column cards) and free (blank-separated items). */
OVX_API LPX *lpx_read_mps(const char *fname);
OVX_API LPX *lpx_read_freemps(const char *fname);
/* Shaped by the parameters LPX_K_MPSINFO, MPSOBJ, MPSORIG, MPSWIDE, MPSFREE
   and MPSSKIP. */
OVX_API int lpx_write_mps(LPX *lp, const char *fname);
OVX_API int lpx_write_freemps(LPX *lp, const char *fname);

/* Basis file: the row and column statuses in fixed MPS cards.  Reading
   installs the standard basis first and then the statuses of the file; it
   returns 0 on success, 1 on any error. */
OVX_API int lpx_write_bas(LPX *lp, const char *fname);
OVX_API int lpx_read_bas(LPX *lp, const char *fname);

/* CPLEX LP format. */
OVX_API int lpx_write_cpxlp(LPX *lp, const char *fname);
OVX_API LPX *lpx_read_cpxlp(const char *fname);

/* The library's plain text format, by row and column numbers. */
OVX_API int lpx_write_prob(LPX *lp, const char *fname);
OVX_API LPX *lpx_read_prob(const char *fname);

OVX_END_DECLS

#endif
