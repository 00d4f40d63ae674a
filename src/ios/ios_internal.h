// Helpers shared by the modules of the integer optimization suite.

#ifndef OVIX_SRC_IOS_IOS_INTERNAL_H
#define OVIX_SRC_IOS_IOS_INTERNAL_H

#include "ios/iet_internal.h"
#include "ovix/ios.h"

namespace ovx::ios {

// Sets of events in which a routine may be called.
constexpr unsigned on(int event) {
    return 1u << (event - IOS_V_NONE);
}
constexpr unsigned kAnyEvent = (1u << (IOS_V_TERM - IOS_V_NONE + 1)) - 1u;
constexpr unsigned kDeletion = on(IOS_V_DELNODE) | on(IOS_V_DELROW) | on(IOS_V_DELCOL);
// The subproblem is consistent and may be read.
constexpr unsigned kQuery = kAnyEvent & ~kDeletion;
constexpr unsigned kOutside = on(IOS_V_NONE);
constexpr unsigned kEditDir = kOutside | on(IOS_V_INIT);
constexpr unsigned kEditRows = kEditDir | on(IOS_V_GENROW) | on(IOS_V_GENCUT);
constexpr unsigned kEditCols = kEditDir | on(IOS_V_GENCOL);
constexpr unsigned kEdit = kEditRows | kEditCols;

// A call outside the allowed events is fatal.
void check_event(const IOS *ios, unsigned allowed, const char *who);

// Marks the subproblem as changed during a generation event.
inline void note_edit(IOS *ios) {
    if (ios->event == IOS_V_GENROW || ios->event == IOS_V_GENCOL || ios->event == IOS_V_GENCUT)
        ios->reopt = 1;
}

// Calls the caller's routine for event; the event being served before is restored.
void raise_event(IOS *ios, int event);

// The operations on nodes, for the suite's own use: no event check.
void revive(IOS *ios, int p, const char *who);
void freeze(IOS *ios, const char *who);
void clone(IOS *ios, int p, int nnn, int ref[], const char *who);
void delete_node(IOS *ios, int p, const char *who);

inline IOSNPD *node_data(const IOS *ios, int p) {
    return static_cast<IOSNPD *>(ios->tree->slot[p].node->link);
}
inline IOSROW *row_soln(const IOS *ios, int i) {
    return static_cast<IOSROW *>(ios->tree->row[i]->locl);
}
inline IOSCOL *col_soln(const IOS *ios, int j) {
    return static_cast<IOSCOL *>(ios->tree->col[j]->locl);
}
inline IOSRGD *row_data(const IOS *ios, int i) {
    return static_cast<IOSRGD *>(ios->tree->row[i]->glob->link);
}
inline IOSCGD *col_data(const IOS *ios, int j) {
    return static_cast<IOSCGD *>(ios->tree->col[j]->glob->link);
}

// Forgets the LP solution of the current subproblem.
void reset_solution(IOS *ios);

// Bounds of column j, checked for integrality when the column is integer.
void set_col_bnds(IOS *ios, int j, int type, double lb, double ub, const char *who);

// Solves the LP relaxation of the current subproblem: 0 or the code of lpx_simplex.
int solve_lp(IOS *ios, bool root);
void put_lp_soln(IOS *ios, LPX *lp, const char *who);
LPX *extract_lp(IOS *ios);

// Whether a node with this local bound may still hold a better integer solution.
bool is_hopeful(const IOS *ios, double bound);

// Makes p current during IOS_V_SELECT.
void select_node(IOS *ios, int p, const char *who);

} // namespace ovx::ios

#endif
