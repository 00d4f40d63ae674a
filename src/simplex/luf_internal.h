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

// Arrays of the SVA for size locations, element 0 unused.
void luf_alloc_sva(LUF *luf, int size);

// The SVA list: removing a node, appending one at the tail.
void luf_unlink_node(LUF *luf, int node);
void luf_append_node(LUF *luf, int node);

} // namespace ovx

#endif
