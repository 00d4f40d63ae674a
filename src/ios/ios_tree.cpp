// The integer optimization suite: its record, the events of the callback,
// the data it attaches to nodes, rows and columns, the node routines and the
// selection of the next subproblem.

#include <cfloat>

#include "ios/ios_internal.h"

using namespace ovx::ios;

namespace {

// The name is found by its offset from IOS_V_NONE, so the table must follow the order of the
// constants without gaps. An event added to the range needs its name here too. A number outside
// the range gives "?" instead of reading past the table.
const char *event_name(int event) {
    static const char *const names[] = {"IOS_V_NONE",   "IOS_V_INIT",   "IOS_V_GENROW",
                                        "IOS_V_GENCOL", "IOS_V_GENCUT", "IOS_V_INTSOL",
                                        "IOS_V_BRANCH", "IOS_V_SELECT", "IOS_V_DELNODE",
                                        "IOS_V_DELROW", "IOS_V_DELCOL", "IOS_V_TERM"};
    if (!(IOS_V_NONE <= event && event <= IOS_V_TERM)) return "?";
    return names[event - IOS_V_NONE];
}

// Serves the root as well as cloned nodes; only the starting bound differs between them.
IOSNPD *new_node_data(IOS *ios, double bound) {
    auto *npd = static_cast<IOSNPD *>(dmp_get_atom(ios->npd_pool));
    npd->bound = bound;
    npd->ii_cnt = 0;
    npd->ii_sum = 0.0;
    return npd;
}

// The caller hears of the deletion with the data in hook_link, then the data go.
template <typename Data>
void tell_deletion(IOS *ios, Data *IOSHOOK::*slot, int event, DMP *pool, void *link) {
    // The member pointer selects npd, rgd or cgd, so one template serves all three deletions. The
    // slot is cleared before the atom is freed and thus never points to freed data.
    ios->hook_link.*slot = static_cast<Data *>(link);
    raise_event(ios, event);
    ios->hook_link.*slot = nullptr;
    // An object without attached data is still reported to the caller, but there is nothing to
    // free.
    if (link != nullptr) dmp_free_atom(pool, link);
}

// The tree's deletion hook.
void tree_hook(void *info, int event, const char *, void *link) {
    // info is the suite that ios_create_tree passed when it installed this hook.
    auto *ios = static_cast<IOS *>(info);
    switch (event) {
    case IET_DEL_NODE:
        tell_deletion(ios, &IOSHOOK::npd, IOS_V_DELNODE, ios->npd_pool, link);
        break;
    case IET_DEL_ROW:
        tell_deletion(ios, &IOSHOOK::rgd, IOS_V_DELROW, ios->rgd_pool, link);
        break;
    case IET_DEL_COL:
        tell_deletion(ios, &IOSHOOK::cgd, IOS_V_DELCOL, ios->cgd_pool, link);
        break;
    default:
        // The comparison is false for every int, so an unknown event always trips the assertion.
        xassert(event != event);
    }
}

// Solution records for every row and column of the current subproblem.
void attach_solution(IOS *ios) {
    IET *tree = ios->tree;
    for (int i = 1; i <= tree->m; i++) tree->row[i]->locl = dmp_get_atom(ios->row_pool);
    for (int j = 1; j <= tree->n; j++) tree->col[j]->locl = dmp_get_atom(ios->col_pool);
    // Gives the new atoms their first values. It has to follow both loops, because it visits the
    // record of every row and column.
    reset_solution(ios);
}

// Has to run while the rows and columns still exist, that is, before the tree freezes the
// subproblem. Clearing locl leaves no pointer to an atom that has gone back to its pool.
void detach_solution(IOS *ios) {
    IET *tree = ios->tree;
    for (int i = 1; i <= tree->m; i++) {
        dmp_free_atom(ios->row_pool, tree->row[i]->locl);
        tree->row[i]->locl = nullptr;
    }
    for (int j = 1; j <= tree->n; j++) {
        dmp_free_atom(ios->col_pool, tree->col[j]->locl);
        tree->col[j]->locl = nullptr;
    }
}

} // namespace

namespace ovx::ios {

void check_event(const IOS *ios, unsigned allowed, const char *who) {
    int event = ios->event;
    // The range is tested first, so that on() is applied only to a real event number.
    if (IOS_V_NONE <= event && event <= IOS_V_TERM && (allowed & on(event)) != 0) return;
    // If the mask holds a single event, the message names the event that was required:
    // ios_select_lifo called during IOS_V_BRANCH reports "event != IOS_V_SELECT". For a wider mask
    // the message below names the event being served.
    for (int e = IOS_V_NONE; e <= IOS_V_TERM; e++)
        if (allowed == on(e))
            lib_fault("%s: event != %s; improper call sequence", who, event_name(e));
    lib_fault("%s: event = %s; improper call sequence", who, event_name(event));
}

// The event being served is saved and put back, so events can nest: a deletion raised from within
// another event returns to that event afterwards. With no callback the event passes without
// effect.
void raise_event(IOS *ios, int event) {
    int served = ios->event;
    ios->event = event;
    if (ios->callback != nullptr) ios->callback(ios, ios->info);
    ios->event = served;
}

void reset_solution(IOS *ios) {
    IET *tree = ios->tree;
    ios->p_stat = ios->d_stat = IOS_UNDEF;
    ios->lp_obj = 0.0;
    ios->ii_cnt = 0;
    ios->ii_sum = 0.0;
    // Without a current subproblem there are no solution records to clear. freeze relies on this,
    // as it calls here after the tree has let the subproblem go.
    if (tree->curr == nullptr) return;
    for (int i = 1; i <= tree->m; i++) {
        IOSROW *row = row_soln(ios, i);
        row->prim = row->dual = row->pi = 0.0;
    }
    for (int j = 1; j <= tree->n; j++) {
        IOSCOL *col = col_soln(ios, j);
        col->prim = col->dual = 0.0;
        col->frac = 0;
    }
}

void revive(IOS *ios, int p, const char *who) {
    // The tree goes first, since the rows and columns that receive the solution records belong to
    // the revived subproblem.
    ovx::iet::revive(ios->tree, p, who);
    attach_solution(ios);
}

void freeze(IOS *ios, const char *who) {
    // Asked here before detach_solution walks the rows and columns; the tree's own freeze comes
    // too late for that.
    ovx::iet::require_curr(ios->tree, who);
    detach_solution(ios);
    ovx::iet::freeze(ios->tree, who);
    reset_solution(ios);
}

void clone(IOS *ios, int p, int nnn, int ref[], const char *who) {
    ovx::iet::clone(ios->tree, p, nnn, ref, who);
    // The children are the newest nodes of the active list and start with
    // their parent's bound.
    double bound = node_data(ios, p)->bound;
    // Walks back from the tail: with nnn = 2, the last node and the one before it get records.
    // Each child has a record of its own, so its bound can later change without touching its
    // siblings.
    IETNPD *node = ios->tree->tail;
    for (int k = 1; k <= nnn; k++, node = node->prev) node->link = new_node_data(ios, bound);
}

void delete_node(IOS *ios, int p, const char *who) {
    // The node's record is not freed here but in tree_hook, after IOS_V_DELNODE has been raised.
    ovx::iet::delete_node(ios->tree, p, who);
}

void select_node(IOS *ios, int p, const char *who) {
    check_event(ios, on(IOS_V_SELECT), who);
    // The flag is set at the end of this routine, so a second selection is refused while it
    // stands.
    if (ios->selected) lib_fault("%s: subproblem already selected", who);
    IETNPD *node = ovx::iet::node_of(ios->tree, p, who);
    // Only a node whose count is 0 can be selected; any other is inactive.
    if (node->count != 0)
        lib_fault("%s: p = %d; selecting inactive subproblem not allowed", who, p);
    revive(ios, p, who);
    ios->selected = 1;
}

} // namespace ovx::ios

extern "C" {

IOS *ios_create_tree(IOSCALL callback, void *info) {
    IOS *ios = ovx::alloc<IOS>(1);
    ios->npd_pool = dmp_create_pool(static_cast<int>(sizeof(IOSNPD)));
    ios->rgd_pool = dmp_create_pool(static_cast<int>(sizeof(IOSRGD)));
    ios->cgd_pool = dmp_create_pool(static_cast<int>(sizeof(IOSCGD)));
    ios->row_pool = dmp_create_pool(static_cast<int>(sizeof(IOSROW)));
    ios->col_pool = dmp_create_pool(static_cast<int>(sizeof(IOSCOL)));
    ios->tree = iet_create_tree();
    // tree_hook casts this info pointer back to the suite. Without the hook, deletions in the tree
    // would leave their records in the pools.
    iet_install_hook(ios->tree, tree_hook, ios);
    ios->hook_link.npd = nullptr;
    ios->hook_link.rgd = nullptr;
    ios->hook_link.cgd = nullptr;
    ios->dir = IOS_MIN;
    ios->int_obj = 0;
    ios->gen_rows = ios->col_gen = ios->gen_cuts = 0;
    ios->found = 0;
    ios->best = 0.0;
    ios->p_stat = ios->d_stat = IOS_UNDEF;
    ios->lp_obj = 0.0;
    ios->ii_cnt = 0;
    ios->ii_sum = 0.0;
    ios->msg_lev = 2;
    ios->init_basis = 1;
    ios->scale = 0;
    ios->tol_int = 1e-5;
    ios->tol_obj = 1e-7;
    ios->out_frq = 5.0;
    ios->out_dly = 10.0;
    ios->it_cnt = 0;
    ios->tm_start = lib_get_time();
    ios->tm_shown = 0.0;
    ios->callback = callback;
    ios->info = info;
    ios->event = IOS_V_NONE;
    ios->reopt = ios->branched = ios->selected = 0;
    // The new tree already holds its root in slot 1. That node did not come through clone, so its
    // record is attached by hand, with the lowest finite double as its bound.
    ios->tree->slot[1].node->link = new_node_data(ios, -DBL_MAX);
    return ios;
}

void ios_delete_tree(IOS *ios) {
    check_event(ios, kOutside, "ios_delete_tree");
    // The current subproblem holds solution records that only freeze returns to their pools, so it
    // has to be frozen first.
    if (ios->tree->curr != nullptr) lib_fault("ios_delete_tree: current subproblem still exists");
    // The tree goes before the pools, since its nodes, rows and columns still hold atoms. The
    // assertion below expects each pool to be empty by then.
    iet_delete_tree(ios->tree);
    DMP *pools[] = {ios->npd_pool, ios->rgd_pool, ios->cgd_pool, ios->row_pool, ios->col_pool};
    for (DMP *pool : pools) {
        xassert(pool->count == 0);
        dmp_delete_pool(pool);
    }
    lib_ufree(ios);
}

void ios_revive_node(IOS *ios, int p) {
    // This check is what the public routine adds to revive. select_node calls revive directly,
    // because it runs inside IOS_V_SELECT.
    check_event(ios, kOutside, "ios_revive_node");
    revive(ios, p, "ios_revive_node");
}

void ios_freeze_node(IOS *ios) {
    check_event(ios, kOutside, "ios_freeze_node");
    freeze(ios, "ios_freeze_node");
}

void ios_clone_node(IOS *ios, int p, int nnn, int ref[]) {
    check_event(ios, kOutside, "ios_clone_node");
    clone(ios, p, nnn, ref, "ios_clone_node");
}

void ios_delete_node(IOS *ios, int p) {
    check_event(ios, kOutside, "ios_delete_node");
    delete_node(ios, p, "ios_delete_node");
}

int ios_get_curr_node(IOS *ios) {
    // This and the node queries below make no event check of their own.
    return iet_get_curr_node(ios->tree);
}

int ios_get_next_node(IOS *ios, int p) {
    return ovx::iet::next_node(ios->tree, p, "ios_get_next_node");
}

int ios_get_prev_node(IOS *ios, int p) {
    return ovx::iet::prev_node(ios->tree, p, "ios_get_prev_node");
}

int ios_get_up_node(IOS *ios, int p) {
    return ovx::iet::up_node(ios->tree, p, "ios_get_up_node");
}

int ios_get_node_lev(IOS *ios, int p) {
    return iet_get_node_lev(ios->tree, p);
}

int ios_get_node_cnt(IOS *ios, int p) {
    return iet_get_node_cnt(ios->tree, p);
}

int ios_pseudo_root(IOS *ios) {
    return ovx::iet::pseudo_root(ios->tree);
}

void ios_select_node(IOS *ios, int p) {
    select_node(ios, p, "ios_select_node");
}

int ios_select_fifo(IOS *ios) {
    check_event(ios, on(IOS_V_SELECT), "ios_select_fifo");
    // Only proposes a node: the head of the active list is the oldest one, and 0 means that the
    // list is empty. The caller still has to pass the number to ios_select_node.
    return ios->tree->head == nullptr ? 0 : ios->tree->head->p;
}

int ios_select_lifo(IOS *ios) {
    check_event(ios, on(IOS_V_SELECT), "ios_select_lifo");
    // The tail is the newest node, so right after a clone this proposes one of the children.
    return ios->tree->tail == nullptr ? 0 : ios->tree->tail->p;
}

} // extern "C"
