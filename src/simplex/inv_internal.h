// Sparse forms of the solves with a basis factorization.

#ifndef OVIX_SRC_SIMPLEX_INV_INTERNAL_H
#define OVIX_SRC_SIMPLEX_INV_INTERNAL_H

#include "ovix/inv.h"

namespace ovx {

// The kinds of right-hand sides whose solutions tend to differ in density.
enum SolveKind { kSolveOther, kSolveColumn, kSolveUnit, kSolveWeights, kSolveKinds };

// What the library keeps beside the fields of a basis factorization.  Every
// INV is allocated as the first member of one of these by inv_create.
struct InvPrivate {
    INV inv;
    // Running estimates of the density of each kind of solve (forward,
    // backward) after its first stage (F and H forward, V and H backward)
    // and of its solution, which choose between the sparse and the dense
    // forms of each stage; and how many solves took the dense first stage
    // since its estimate was last renewed.
    double density[2][kSolveKinds][2];
    int dense_runs[2][kSolveKinds];
    // Successful updates since the last decomposition.
    int updates;
    // The pattern of the right-hand side for inv_ftran and inv_btran.  [1+m]
    int *ind;
};

inline InvPrivate *inv_private(INV *inv) {
    return reinterpret_cast<InvPrivate *>(inv);
}

// B*x = b (inv_ftran) and B'*x = b (inv_btran) with x dense and ind[1..nnz]
// the positions where b may be non-zero, without repeats; on return ind
// lists the positions where x may be non-zero, in increasing order, and the
// count is returned; unless pattern is false, when a dense solve leaves ind
// as it is and returns -1.  The results agree with those of the dense
// solves to the last bit.
int inv_ftran_sparse(INV *inv, double x[], int ind[], int nnz, int save, SolveKind kind,
                     bool pattern = true);
int inv_btran_sparse(INV *inv, double x[], int ind[], int nnz, SolveKind kind, bool pattern = true);

} // namespace ovx

#endif
