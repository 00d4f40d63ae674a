// Helpers shared by the modules of the simplex workspace.

#ifndef OVIX_SRC_SIMPLEX_SPX_INTERNAL_H
#define OVIX_SRC_SIMPLEX_SPX_INTERNAL_H

#include <cfloat>

#include "env/lib_internal.h"
#include "ovix/lpx.h"
#include "ovix/spx.h"

// An assertion whose quoted text is given apart, where the formatter would
// otherwise change the spelling of the expression.
#define spx_assert(expr, text) ((void)((expr) || (lib_insist(text, __FILE__, __LINE__), 0)))

namespace ovx::spx {

// Sense factor: +1 for minimization, -1 for maximization.
inline double sense(const SPX *spx) {
    return spx->dir == LPX_MIN ? +1.0 : -1.0;
}

// Sum of the violations by the basic solution of the given types and bounds
// that exceed tol relative to the bound.
double bbar_infeas(const SPX *spx, const int typx[], const double lb[], const double ub[],
                   double tol);

// c_k - N_k'*pi for variable k: the reduced cost computed from its column.
double reduced_cost(const SPX *spx, int k);

// N_k'*x for the column of variable k in (I | -A).
double column_dot(const SPX *spx, int k, const double x[]);

} // namespace ovx::spx

#endif
