// Helpers shared by the sparse LU factorization and the basis factorization.

#ifndef OVIX_SRC_SIMPLEX_LUF_INTERNAL_H
#define OVIX_SRC_SIMPLEX_LUF_INTERNAL_H

#include <climits>
#include <cstdint>

#include "ovix/luf.h"

namespace ovx {

// Twice an SVA size; an area this large cannot be allocated anyway, so
// saturating only lets the allocator report it instead of overflowing.
inline int twice_sva(int size) {
    return size <= (INT_MAX - 1) / 2 ? 2 * size : INT_MAX - 1;
}

// What the library keeps beside the fields of an LU factorization.  Every
// LUF is allocated as the first member of one of these by luf_create.
struct LufPrivate {
    LUF luf;
    // Only during an elimination, else null: for the location of an element
    // of a row of V the location of its row index in the column, and for a
    // location in a column the location of the element in the row; 0 where a
    // row element has no column entry (the rows that have been pivotal).
    // Every move of the SVA keeps it up to date.  It lies in sv_links, which
    // is allocated with the SVA.  [1+sv_size]
    int *sv_map;
    int *sv_links;
    // Scratch of the sparse solves, order n, all zero between solves: a bit
    // per step or index [1+n/64], marks and values [1+n].
    std::uint64_t *bits;
    int *mark;
    double *vec;
    // The columns of F that have elements, in the order of the steps of the
    // decomposition, and the rows likewise in reverse order: the only ones
    // the F solves need to visit.  [1+n]
    int *f_cols, *f_rows;
    int nf_cols, nf_rows;
};

inline LufPrivate *luf_private(LUF *luf) {
    return reinterpret_cast<LufPrivate *>(luf);
}

// Arrays of the SVA for size locations, element 0 unused, and their release.
void luf_alloc_sva(LUF *luf, int size);
void luf_free_sva(LUF *luf);

// Sparse forms of the solves.  x is dense; ind[1..nnz] lists, without
// repeats, the positions where the right-hand side may be non-zero, and on
// return the positions where the solution may be; the new count is
// returned.  Only the steps the right-hand side reaches are visited, in the
// order of the dense solves, so the results agree with theirs to the last
// bit.  The F solves take the row permutation under which F was built.
int luf_f_solve_sparse(LUF *luf, const int pp_row[], const int pp_col[], int tr, double x[],
                       int ind[], int nnz);
int luf_v_solve_sparse(LUF *luf, int tr, double x[], int ind[], int nnz);

// F*x = b or F'*x = b in place, visiting only the columns (rows) of F that
// have elements; same results as luf_f_solve under the row permutation of
// the last decomposition.
void luf_f_solve_listed(LUF *luf, int tr, double x[]);

// Lists those columns and rows, at the end of a decomposition.
void luf_list_f(LUF *luf);

// Puts ind[1..nnz] (distinct indices 1..n) in increasing order.
void luf_sort_indices(LUF *luf, int ind[], int nnz);

// Removes the element in row i from column j of V (values moved along).
void luf_remove_from_col(LUF *luf, int j, int i);

// The SVA list: removing a node, appending one at the tail.
void luf_unlink_node(LUF *luf, int node);
void luf_append_node(LUF *luf, int node);

} // namespace ovx

#endif
