// Sparse LU factorization: the record, its sparse vector area and the solves.

#include <climits>
#include <cstring>

#include "env/lib_internal.h"
#include "simplex/luf_internal.h"

namespace ovx {

// Stores the factors of A = F*V in one sparse vector area and solves systems with them. Rows and
// columns of V fill the area from the left up to sv_beg, F fills it from the right down to sv_end,
// and the room between is free. A linked list keeps the lines of V in order of location, which
// both defragmentation and the reuse of vacated room depend on. The solves read the factors
// through the pivot permutations and fault unless the record is marked valid.
void luf_alloc_sva(LUF *luf, int size) {
    luf->sv_size = size;
    luf->sv_ndx = alloc<int>(1 + size);
    luf->sv_val = alloc<double>(1 + size);
    luf_private(luf)->sv_links = alloc<int>(1 + size);
}

// luf_alloc_sva overwrites the three pointers without freeing them, so a resize calls this first.
// The contents are lost, and the decomposition has to load the matrix again afterwards.
void luf_free_sva(LUF *luf) {
    lib_ufree(luf->sv_ndx);
    lib_ufree(luf->sv_val);
    lib_ufree(luf_private(luf)->sv_links);
}

// Searches the column linearly and lets its last element fill the hole, so order is not kept:
// removing row 3 from {3, 7, 5} leaves {5, 7}. The element must exist, and the row-wise copy of V
// is not touched.
void luf_remove_from_col(LUF *luf, int j, int i) {
    int *sv_ndx = luf->sv_ndx;
    double *sv_val = luf->sv_val;
    int j_ptr = luf->vc_ptr[j], j_end = j_ptr + luf->vc_len[j] - 1;
    while (j_ptr <= j_end && sv_ndx[j_ptr] != i) j_ptr++;
    xassert(j_ptr <= j_end);
    sv_ndx[j_ptr] = sv_ndx[j_end];
    sv_val[j_ptr] = sv_val[j_end];
    luf->vc_len[j]--;
}

// The node's own links keep their old values, so it has to be appended again before the list is
// walked from it.
void luf_unlink_node(LUF *luf, int node) {
    int prev = luf->sv_prev[node], next = luf->sv_next[node];
    if (prev == 0)
        luf->sv_head = next;
    else
        luf->sv_next[prev] = next;
    if (next == 0)
        luf->sv_tail = prev;
    else
        luf->sv_prev[next] = prev;
}

// The line must already lie to the right of all the others, or the list loses its order by
// location.
void luf_append_node(LUF *luf, int node) {
    luf->sv_prev[node] = luf->sv_tail;
    luf->sv_next[node] = 0;
    if (luf->sv_tail == 0)
        luf->sv_head = node;
    else
        luf->sv_next[luf->sv_tail] = node;
    luf->sv_tail = node;
}

} // namespace ovx

namespace {

// A node of the SVA list seen as the row or column of V it stands for.
struct Line {
    int *ptr, *len, *cap;
    int at;
};

// Nodes 1..n are rows and n+1..2n are columns: with n = 4, node 3 is row 3 and node 6 is column 2.
Line line_of(LUF *luf, int node) {
    if (node <= luf->n) return {luf->vr_ptr, luf->vr_len, luf->vr_cap, node};
    return {luf->vc_ptr, luf->vc_len, luf->vc_cap, node - luf->n};
}

// Moves len elements of a row or column; during an elimination their
// partners in the other form follow them to the new locations.
void move_elements(LUF *luf, int to, int from, int len) {
    if (len == 0 || to == from) return;
    // Source and target may overlap when a line slides left by less than its length, hence
    // memmove.
    std::memmove(&luf->sv_ndx[to], &luf->sv_ndx[from], sizeof(int) * static_cast<size_t>(len));
    std::memmove(&luf->sv_val[to], &luf->sv_val[from], sizeof(double) * static_cast<size_t>(len));
    int *map = ovx::luf_private(luf)->sv_map;
    if (map == nullptr) return;
    std::memmove(&map[to], &map[from], sizeof(int) * static_cast<size_t>(len));
    // Each partner holds the old location of its moved element and must be pointed to the new one.
    // Zero means no partner, as locations start at 1.
    for (int t = to; t < to + len; t++)
        if (map[t] != 0) map[map[t]] = t;
}

// Moves the row or column of a node to the free part with capacity cap.
int enlarge(LUF *luf, int node, int cap) {
    if (luf->sv_end - luf->sv_beg < cap) {
        luf_defrag_sva(luf);
        // Even on this failure the lines may have been moved by the defragmentation, so starts
        // read earlier are stale.
        if (luf->sv_end - luf->sv_beg < cap) return 1;
    }
    // Read only after the defragmentation, which may change both the start and the capacity.
    Line ln = line_of(luf, node);
    int k = ln.at;
    int old_cap = ln.cap[k];
    move_elements(luf, luf->sv_beg, ln.ptr[k], ln.len[k]);
    ln.ptr[k] = luf->sv_beg;
    ln.cap[k] = cap;
    luf->sv_beg += cap;
    // The vacated locations extend the predecessor's room; without one they
    // stay a gap that the next defragmentation squeezes out.
    int prev = luf->sv_prev[node];
    // A predecessor of capacity 4 takes over a vacated capacity of 3 and can then grow to 7
    // elements in place.
    if (prev != 0) {
        Line pl = line_of(luf, prev);
        pl.cap[pl.at] += old_cap;
    }
    ovx::luf_unlink_node(luf, node);
    ovx::luf_append_node(luf, node);
    return 0;
}

} // namespace

extern "C" {

// Builds a valid factorization of the unit matrix: F and V have no stored elements, the pivots are
// 1 and both permutations are the identity. An sv_size of 0 asks for a default size, 100 locations
// for n = 10.
LUF *luf_create(int n, int sv_size) {
    // Orders and sizes whose arrays cannot be indexed by int are as invalid as
    // negative ones.
    if (n < 1 || n > (INT_MAX - 1) / 2 || (sv_size == 0 && n > (INT_MAX - 50) / 5))
        lib_fault("luf_create: n = %d; invalid parameter", n);
    if (sv_size < 0 || sv_size == INT_MAX)
        lib_fault("luf_create: sv_size = %d; invalid parameter", sv_size);
    if (sv_size == 0) sv_size = n * 5 + 50;
    ovx::LufPrivate *lp = ovx::alloc<ovx::LufPrivate>(1);
    // The caller gets a pointer into the larger private record, so luf_delete has to release it.
    LUF *luf = &lp->luf;
    lp->sv_map = nullptr;
    // Without a map, moves in the area leave partners alone; the decomposition installs one while
    // it eliminates.
    lp->bits = ovx::alloc<std::uint64_t>(1 + n / 64);
    lp->mark = ovx::alloc<int>(1 + n);
    lp->vec = ovx::alloc<double>(1 + n);
    lp->f_cols = ovx::alloc<int>(1 + n);
    lp->f_rows = ovx::alloc<int>(1 + n);
    lp->nf_cols = lp->nf_rows = 0;
    for (int w = 0; w <= n / 64; w++) lp->bits[w] = 0;
    for (int i = 0; i <= n; i++) {
        lp->mark[i] = 0;
        lp->vec[i] = 0.0;
    }
    luf->n = n;
    luf->valid = 1;
    luf->fr_ptr = ovx::alloc<int>(1 + n);
    luf->fr_len = ovx::alloc<int>(1 + n);
    luf->fc_ptr = ovx::alloc<int>(1 + n);
    luf->fc_len = ovx::alloc<int>(1 + n);
    luf->vr_ptr = ovx::alloc<int>(1 + n);
    luf->vr_len = ovx::alloc<int>(1 + n);
    luf->vr_cap = ovx::alloc<int>(1 + n);
    luf->vr_piv = ovx::alloc<double>(1 + n);
    luf->vc_ptr = ovx::alloc<int>(1 + n);
    luf->vc_len = ovx::alloc<int>(1 + n);
    luf->vc_cap = ovx::alloc<int>(1 + n);
    luf->pp_row = ovx::alloc<int>(1 + n);
    luf->pp_col = ovx::alloc<int>(1 + n);
    luf->qq_row = ovx::alloc<int>(1 + n);
    luf->qq_col = ovx::alloc<int>(1 + n);
    ovx::luf_alloc_sva(luf, sv_size);
    luf->sv_beg = 1;
    // The free part is sv_beg..sv_end-1, so the two being equal means the area is full.
    luf->sv_end = sv_size + 1;
    luf->sv_head = 1;
    luf->sv_tail = n + n;
    luf->sv_prev = ovx::alloc<int>(1 + n + n);
    luf->sv_next = ovx::alloc<int>(1 + n + n);
    luf->flag = ovx::alloc<int>(1 + n);
    luf->work = ovx::alloc<double>(1 + n);
    for (int i = 1; i <= n; i++) {
        luf->fr_ptr[i] = luf->fc_ptr[i] = sv_size + 1;
        luf->fr_len[i] = luf->fc_len[i] = 0;
        luf->vr_ptr[i] = luf->vc_ptr[i] = 1;
        luf->vr_len[i] = luf->vr_cap[i] = 0;
        luf->vc_len[i] = luf->vc_cap[i] = 0;
        luf->vr_piv[i] = 1.0;
        luf->pp_row[i] = luf->pp_col[i] = i;
        luf->qq_row[i] = luf->qq_col[i] = i;
        luf->flag[i] = 0;
        luf->work[i] = 0.0;
    }
    for (int k = 1; k <= n + n; k++) {
        luf->sv_prev[k] = k - 1;
        luf->sv_next[k] = k < n + n ? k + 1 : 0;
    }
    luf->new_sva = 0;
    // Outside singletons, a pivot must reach this fraction of the largest magnitude in its row:
    // with a maximum of 20, an element of 2 still qualifies.
    luf->piv_tol = 0.10;
    luf->piv_lim = 4;
    luf->suhl = 1;
    luf->eps_tol = 1e-15;
    // The decomposition gives up as unstable once big_v exceeds max_gro times max_a.
    luf->max_gro = 1e+12;
    luf->nnz_a = n;
    luf->nnz_f = 0;
    luf->nnz_v = 0;
    luf->max_a = luf->big_v = 1.0;
    luf->rank = n;
    return luf;
}

// Closes the gaps by sliding lines left in list order, so no move overwrites a line still waiting.
// Lines of length 3 at 1 and length 2 at 8 end up at 1 and 4, and sv_beg becomes 6. Spare capacity
// is given up everywhere.
int luf_defrag_sva(LUF *luf) {
    int k = 1, node = luf->sv_head;
    for (; node != 0; node = luf->sv_next[node]) {
        Line ln = line_of(luf, node);
        // Lines before the first gap stay where they are and only lose their spare capacity.
        if (ln.ptr[ln.at] != k) break;
        ln.cap[ln.at] = ln.len[ln.at];
        k += ln.len[ln.at];
    }
    for (; node != 0; node = luf->sv_next[node]) {
        Line ln = line_of(luf, node);
        move_elements(luf, k, ln.ptr[ln.at], ln.len[ln.at]);
        ln.ptr[ln.at] = k;
        ln.cap[ln.at] = ln.len[ln.at];
        k += ln.len[ln.at];
    }
    luf->sv_beg = k;
    return k;
}

// Returns 0, or 1 if there is no room even after defragmentation. Any row or column may move, so
// callers must read the starts again.
int luf_enlarge_row(LUF *luf, int i, int cap) {
    const int n = luf->n;
    const int *vr_cap = luf->vr_cap;
    xassert(1 <= i && i <= n);
    xassert(vr_cap[i] < cap);
    return enlarge(luf, i, cap);
}

int luf_enlarge_col(LUF *luf, int j, int cap) {
    const int n = luf->n;
    const int *vc_cap = luf->vc_cap;
    xassert(1 <= j && j <= n);
    xassert(vc_cap[j] < cap);
    return enlarge(luf, n + j, cap);
}

// The arrays are left unset, since the decomposition fills them at its start. A caller that passes
// its own work area to luf_decomp also frees it; luf_decomp frees only one it allocated itself.
LUF_WA *luf_alloc_wa(LUF *luf) {
    int n = luf->n;
    LUF_WA *wa = ovx::alloc<LUF_WA>(1);
    wa->rs_max = ovx::alloc<double>(1 + n);
    wa->rs_head = ovx::alloc<int>(1 + n);
    wa->rs_prev = ovx::alloc<int>(1 + n);
    wa->rs_next = ovx::alloc<int>(1 + n);
    wa->cs_head = ovx::alloc<int>(1 + n);
    wa->cs_prev = ovx::alloc<int>(1 + n);
    wa->cs_next = ovx::alloc<int>(1 + n);
    wa->n = n;
    return wa;
}

void luf_free_wa(LUF_WA *wa) {
    lib_ufree(wa->rs_max);
    lib_ufree(wa->rs_head);
    lib_ufree(wa->rs_prev);
    lib_ufree(wa->rs_next);
    lib_ufree(wa->cs_head);
    lib_ufree(wa->cs_prev);
    lib_ufree(wa->cs_next);
    lib_ufree(wa);
}

// Solves F*x = b, or F'*x = b if tr is set, in place. The unit diagonal of F is not stored, so
// nothing is divided: with b = (5, 0, 12) and a single element 2 in row 3, column 1, x[3] becomes
// 12 - 2*5 = 2.
void luf_f_solve(LUF *luf, int tr, double x[]) {
    if (!luf->valid) lib_fault("luf_f_solve: LU-factorization is not valid");
    const int n = luf->n;
    const int *pp_row = luf->pp_row, *sv_ndx = luf->sv_ndx;
    const int *fc_ptr = luf->fc_ptr, *fc_len = luf->fc_len, *fr_ptr = luf->fr_ptr,
              *fr_len = luf->fr_len;
    const double *sv_val = luf->sv_val;
    if (!tr) {
        // Pivot order makes x[j] final before its column is used; the transposed solve needs the
        // reverse order for the same reason.
        for (int k = 1; k <= n; k++) {
            int j = pp_row[k];
            double xj = x[j];
            if (xj == 0.0) continue;
            int beg = fc_ptr[j], end = beg + fc_len[j];
            for (int ptr = beg; ptr < end; ptr++) x[sv_ndx[ptr]] -= sv_val[ptr] * xj;
        }
    } else {
        for (int k = n; k >= 1; k--) {
            int i = pp_row[k];
            double xi = x[i];
            if (xi == 0.0) continue;
            int beg = fr_ptr[i], end = beg + fr_len[i];
            for (int ptr = beg; ptr < end; ptr++) x[sv_ndx[ptr]] -= sv_val[ptr] * xi;
        }
    }
}

void luf_v_solve(LUF *luf, int tr, double x[]) {
    if (!luf->valid) lib_fault("luf_v_solve: LU-factorization is not valid");
    const int n = luf->n;
    const int *pp_row = luf->pp_row, *qq_col = luf->qq_col, *sv_ndx = luf->sv_ndx;
    const int *vc_ptr = luf->vc_ptr, *vc_len = luf->vc_len;
    const int *vr_ptr = luf->vr_ptr, *vr_len = luf->vr_len;
    const double *sv_val = luf->sv_val, *vr_piv = luf->vr_piv;
    double *b = luf->work;
    // The right-hand side is indexed by rows and the solution by columns, or the reverse if
    // transposed, so solving in place would overwrite values not yet read. The work array keeps
    // leftovers on return.
    for (int k = 1; k <= n; k++) b[k] = x[k];
    // Every step writes its component of x, zero or not, so x needs no
    // clearing beforehand.
    if (!tr) {
        for (int k = n; k >= 1; k--) {
            int i = pp_row[k], j = qq_col[k];
            if (b[i] == 0.0) {
                x[j] = 0.0;
                continue;
            }
            // With b[i] = 6 and a pivot of 2, x[j] is 3, and an element 4 of column j in row r
            // then lowers b[r] by 12. Pivots are kept apart in vr_piv and are not among the
            // column's elements.
            double xj = x[j] = b[i] / vr_piv[i];
            int beg = vc_ptr[j], end = beg + vc_len[j];
            for (int ptr = beg; ptr < end; ptr++) b[sv_ndx[ptr]] -= sv_val[ptr] * xj;
        }
    } else {
        // V' is solved from the first pivot to the last, using the rows of V as the columns of V'.
        for (int k = 1; k <= n; k++) {
            int i = pp_row[k], j = qq_col[k];
            if (b[j] == 0.0) {
                x[i] = 0.0;
                continue;
            }
            double xi = x[i] = b[j] / vr_piv[i];
            int beg = vr_ptr[i], end = beg + vr_len[i];
            for (int ptr = beg; ptr < end; ptr++) b[sv_ndx[ptr]] -= sv_val[ptr] * xi;
        }
    }
}

// As A = F*V, F is solved first; A' = V'*F' reverses the order.
void luf_solve(LUF *luf, int tr, double x[]) {
    if (!luf->valid) lib_fault("luf_solve: LU-factorization is not valid");
    if (!tr) {
        luf_f_solve(luf, 0, x);
        luf_v_solve(luf, 0, x);
    } else {
        luf_v_solve(luf, 1, x);
        luf_f_solve(luf, 1, x);
    }
}

void luf_delete(LUF *luf) {
    lib_ufree(luf->fr_ptr);
    lib_ufree(luf->fr_len);
    lib_ufree(luf->fc_ptr);
    lib_ufree(luf->fc_len);
    lib_ufree(luf->vr_ptr);
    lib_ufree(luf->vr_len);
    lib_ufree(luf->vr_cap);
    lib_ufree(luf->vr_piv);
    lib_ufree(luf->vc_ptr);
    lib_ufree(luf->vc_len);
    lib_ufree(luf->vc_cap);
    lib_ufree(luf->pp_row);
    lib_ufree(luf->pp_col);
    lib_ufree(luf->qq_row);
    lib_ufree(luf->qq_col);
    ovx::luf_free_sva(luf);
    lib_ufree(luf->sv_prev);
    lib_ufree(luf->sv_next);
    lib_ufree(luf->flag);
    lib_ufree(luf->work);
    // The record is a member of this block, so the block is freed last.
    ovx::LufPrivate *lp = ovx::luf_private(luf);
    lib_ufree(lp->bits);
    lib_ufree(lp->mark);
    lib_ufree(lp->vec);
    lib_ufree(lp->f_cols);
    lib_ufree(lp->f_rows);
    lib_ufree(lp);
}

} // extern "C"
