// Helpers shared by the modules of the interior-point method.

#ifndef OVIX_SRC_IPM_IPM_INTERNAL_H
#define OVIX_SRC_IPM_IPM_INTERNAL_H

#include "env/lib_internal.h"

// An assertion whose quoted text is given apart, where the formatter would
// otherwise change the spelling of the expression.
#define ipm_assert(expr, text) ((void)((expr) || (lib_insist(text, __FILE__, __LINE__), 0)))

namespace ovx::ipm {

// The solver of ipm_main with its messages gated by a message level: the
// iteration display from 2 up, everything else from 3 up.
int solve(int m, int n, const int A_ptr[], const int A_ind[], const double A_val[],
          const double b[], const double c[], double x[], double y[], double z[], int msg_lev);

} // namespace ovx::ipm

#endif
