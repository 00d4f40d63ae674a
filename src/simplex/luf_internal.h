// Helpers shared by the sparse LU factorization and the basis factorization.

#ifndef OVIX_SRC_SIMPLEX_LUF_INTERNAL_H
#define OVIX_SRC_SIMPLEX_LUF_INTERNAL_H

#include <climits>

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
    // Every move of the SVA keeps it up to date.  [1+sv_size]
    int *sv_map;
    // Scratch of the sparse solves, order n: mark and vec are all zero
    // between solves.
    int *mark;
    int *list;
    int *stack;
    int *edge;
    double *vec;
};

inline LufPrivate *luf_private(LUF *luf) {
    return reinterpret_cast<LufPrivate *>(luf);
}

// Arrays of the SVA for size locations, element 0 unused, and their release.
void luf_alloc_sva(LUF *luf, int size);
void luf_free_sva(LUF *luf);

// Removes the element in row i from column j of V (values moved along).
void luf_remove_from_col(LUF *luf, int j, int i);

// The SVA list: removing a node, appending one at the tail.
void luf_unlink_node(LUF *luf, int node);
void luf_append_node(LUF *luf, int node);

} // namespace ovx

#endif
