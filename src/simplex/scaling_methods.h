// Scaling methods over a matrix given through an accessor.

#ifndef OVIX_SRC_SIMPLEX_SCALING_METHODS_H
#define OVIX_SRC_SIMPLEX_SCALING_METHODS_H

namespace ovx::scaling {

// mat(info, k, ndx, val): for k > 0 row k, for k < 0 column -k; stores the
// column (row) indices and values in ndx[1..len], val[1..len], returns len.
using MatFn = int (*)(void *info, int k, int ndx[], double val[]);

// Equilibration: the pass whose number equals ord (0 or 1) scales the rows,
// the other one the columns.  R[1..m] and S[1..n] are updated in place.
void eq_scal(int m, int n, void *info, MatFn mat, double R[], double S[], int ord);

// Geometric mean scaling, at most it_max passes, stopping when a pass
// improves the ratio max/min by less than the fraction eps.  Prints the
// ratio before and after, whatever the message level.
void gm_scal(int m, int n, void *info, MatFn mat, double R[], double S[], int ord, int it_max,
             double eps);

} // namespace ovx::scaling

#endif
