// Helpers shared by the modules of the problem object.

#ifndef OVIX_SRC_PROB_PROB_INTERNAL_H
#define OVIX_SRC_PROB_PROB_INTERNAL_H

#include "env/lib_internal.h"
#include "ovix/lpx.h"

namespace ovx::prob {

// What an edit makes stale; see invalidate().
enum Stale : unsigned {
    kStaleBasis = 1u, // b_stat
    kStaleBasic = 2u, // p_stat and d_stat
    kStaleIpt = 4u,   // t_stat
    kStaleMip = 8u,   // i_stat
    kStaleSolutions = kStaleBasic | kStaleIpt | kStaleMip,
    kStaleAll = kStaleBasis | kStaleSolutions,
};

inline void invalidate(LPX *lp, unsigned what) {
    if (what & kStaleBasis) lp->b_stat = LPX_B_UNDEF;
    if (what & kStaleBasic) {
        lp->p_stat = LPX_P_UNDEF;
        lp->d_stat = LPX_D_UNDEF;
    }
    if (what & kStaleIpt) lp->t_stat = LPX_T_UNDEF;
    if (what & kStaleMip) lp->i_stat = LPX_I_UNDEF;
}

// Row i or column j of lp; a number out of range is fatal with who's message.
inline LPXROW *row_of(LPX *lp, int i, const char *who) {
    if (!(1 <= i && i <= lp->m)) lib_fault("%s: i = %d; row number out of range", who, i);
    return lp->row[i];
}

inline LPXCOL *col_of(LPX *lp, int j, const char *who) {
    if (!(1 <= j && j <= lp->n)) lib_fault("%s: j = %d; column number out of range", who, j);
    return lp->col[j];
}

// The ROUND rule of the value queries.
inline double rounded(const LPX *lp, double x) {
    return lp->round && (x < 0.0 ? -x : x) < 1e-09 ? 0.0 : x;
}

// The non-basic status that fits a variable of the given type; for a
// double-bounded one, the upper bound only if asked for.
inline int nonbasic_status(int type, int asked) {
    switch (type) {
    case LPX_FR:
        return LPX_NF;
    case LPX_LO:
        return LPX_NL;
    case LPX_UP:
        return LPX_NU;
    case LPX_DB:
        return asked == LPX_NU ? LPX_NU : LPX_NL;
    default:
        return LPX_NS;
    }
}

// Enters a named row or column into its index tree, node and record linked both ways.
template <typename Rec>
void index_name(AVLTREE *tree, Rec *rec) {
    rec->node = avl_insert_by_key(tree, rec->name);
    rec->node->link = rec;
}

// Removes every element of the row (column) from the crossing lists and
// returns it to the pool; the row's (column's) own list becomes empty.
void clear_row_elements(LPX *lp, LPXROW *row);
void clear_col_elements(LPX *lp, LPXCOL *col);

} // namespace ovx::prob

#endif
