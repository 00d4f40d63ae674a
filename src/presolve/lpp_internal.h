// Helpers shared by the modules of the LP presolver.

#ifndef OVIX_SRC_PRESOLVE_LPP_INTERNAL_H
#define OVIX_SRC_PRESOLVE_LPP_INTERNAL_H

#include <cfloat>

#include "env/lib_internal.h"
#include "ovix/lpp.h"

// An assertion whose quoted text is given apart: for the checks that can only
// fail, and where the formatter would change the spelling of the expression.
#define lpp_assert(expr, text) ((void)((expr) || (lib_insist(text, __FILE__, __LINE__), 0)))

namespace ovx::lpp {

// Element list records of the history, pushed at the front of a list.
inline LFE *push_lfe(LPP *lpp, LFE *list, int ref, double val) {
    LFE *lfe = static_cast<LFE *>(dmp_get_atomv(lpp->tqe_pool, sizeof(LFE)));
    lfe->ref = ref;
    lfe->val = val;
    lfe->next = list;
    return lfe;
}

// Takes an element out of its column's list (or its row's list); the other
// list and the element itself are left alone.
inline void unlink_from_col(LPPAIJ *aij) {
    if (aij->c_prev == nullptr)
        aij->col->ptr = aij->c_next;
    else
        aij->c_prev->c_next = aij->c_next;
    if (aij->c_next != nullptr) aij->c_next->c_prev = aij->c_prev;
}

inline void unlink_from_row(LPPAIJ *aij) {
    if (aij->r_prev == nullptr)
        aij->row->ptr = aij->r_next;
    else
        aij->r_prev->r_next = aij->r_next;
    if (aij->r_next != nullptr) aij->r_next->r_prev = aij->r_prev;
}

// The active queues of rows and of columns; called directly inside the
// presolver, where they run once per element touched.
template <typename T>
void enqueue(T *&queue, T *item) {
    if (item->in_queue) return;
    item->in_queue = 1;
    item->q_prev = nullptr;
    item->q_next = queue;
    if (item->q_next != nullptr) item->q_next->q_prev = item;
    queue = item;
}

template <typename T>
void dequeue(T *&queue, T *item) {
    if (!item->in_queue) return;
    item->in_queue = 0;
    if (item->q_prev == nullptr)
        queue = item->q_next;
    else
        item->q_prev->q_next = item->q_next;
    if (item->q_next != nullptr) item->q_next->q_prev = item->q_prev;
    item->q_prev = item->q_next = nullptr;
}

} // namespace ovx::lpp

#endif
