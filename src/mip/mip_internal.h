// Steps of the branch-and-bound driver, shared by its modules.

#ifndef OVIX_SRC_MIP_MIP_INTERNAL_H
#define OVIX_SRC_MIP_MIP_INTERNAL_H

#include "env/lib_internal.h"
#include "ovix/mip.h"

namespace ovx::mip {

// Whether subproblem p may still hold a solution better than the incumbent.
bool is_branch_hopeful(MIPTREE *tree, int p);

// Marks the fractional integer columns of the current LP solution in
// non_int and records their count and sum of infeasibilities in the node.
void check_integrality(MIPTREE *tree);

// Fixes the non-basic integer columns whose reduced cost shows that moving
// them off their bound cannot beat the incumbent.
void fix_by_reduced_cost(MIPTREE *tree);

// The branching rules: each chooses a fractional column and calls branch_on.
void branch_first_frac(MIPTREE *tree);
void branch_last_frac(MIPTREE *tree);
void branch_drtom(MIPTREE *tree);
void branch_most_frac(MIPTREE *tree);

// Splits the current subproblem on fractional column j into a down and an
// up branch and makes the down (next = -1) or the up one (next = +1) current.
void branch_on(MIPTREE *tree, int j, int next);

// Prints one line on the state of the search.
void show_progress(MIPTREE *tree);

} // namespace ovx::mip

#endif
