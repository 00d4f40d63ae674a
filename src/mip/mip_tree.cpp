// The tree of subproblems: nodes stored as change lists relative to their
// parents, reference numbers handed out through a slot array, and the one LP
// object in which the current subproblem lives.

#include <cfloat>
#include <utility>

#include "env/lib_internal.h"
#include "ovix/lpx_simplex.h"
#include "ovix/mip.h"

namespace {

constexpr int kInitialSlots = 20;

template <typename T>
T *pool_atom(DMP *pool) {
    return static_cast<T *>(dmp_get_atom(pool));
}

// The node of reference number p; an invalid number is fatal with who's message.
MIPNODE *node_of(MIPTREE *tree, int p, const char *who) {
    if (!(1 <= p && p <= tree->nslots) || tree->slot[p].node == nullptr)
        lib_fault("%s: p = %d; invalid subproblem reference number", who, p);
    return tree->slot[p].node;
}

void push_free_slot(MIPTREE *tree, int p) {
    tree->slot[p].node = nullptr;
    tree->slot[p].next_free = tree->free_slot;
    tree->free_slot = p;
}

// Unlinks the first free slot, doubling the slot array when none is left.
int take_free_slot(MIPTREE *tree) {
    if (tree->free_slot == 0) {
        int nslots = tree->nslots;
        // Doubled in unsigned arithmetic: an overflow shows as a smaller count.
        tree->nslots = static_cast<int>(2u * static_cast<unsigned>(nslots));
        xassert(tree->nslots > nslots);
        MIPSLOT *slot = ovx::alloc<MIPSLOT>(1 + tree->nslots);
        for (int p = 1; p <= nslots; p++) slot[p] = tree->slot[p];
        lib_ufree(tree->slot);
        tree->slot = slot;
        for (int p = tree->nslots; p > nslots; p--) push_free_slot(tree, p);
    }
    int p = tree->free_slot;
    tree->free_slot = tree->slot[p].next_free;
    xassert(tree->slot[p].node == NULL);
    return p;
}

// A new active node in slot p, appended at the tail of the active list.
MIPNODE *new_node(MIPTREE *tree, int p, MIPNODE *up) {
    MIPNODE *node = pool_atom<MIPNODE>(tree->node_pool);
    tree->slot[p].node = node;
    node->p = p;
    node->up = up;
    node->level = up == nullptr ? 0 : up->level + 1;
    node->count = 0;
    node->bnds = nullptr;
    node->stat = nullptr;
    if (up != nullptr)
        node->bound = up->bound;
    else
        node->bound = tree->dir == LPX_MIN ? -DBL_MAX : +DBL_MAX;
    node->ii_cnt = 0;
    node->ii_sum = 0.0;
    node->path_next = nullptr;
    node->prev = tree->tail;
    node->next = nullptr;
    if (tree->tail == nullptr)
        tree->head = node;
    else
        tree->tail->next = node;
    tree->tail = node;
    tree->active_count++;
    tree->node_count++;
    tree->total_count++;
    return node;
}

void unlink_active(MIPTREE *tree, MIPNODE *node) {
    if (node->prev == nullptr)
        tree->head = node->next;
    else
        node->prev->next = node->next;
    if (node->next == nullptr)
        tree->tail = node->prev;
    else
        node->next->prev = node->prev;
    node->prev = node->next = nullptr;
    tree->active_count--;
}

void release_changes(MIPTREE *tree, MIPNODE *node) {
    while (node->bnds != nullptr) {
        MIPBNDS *b = node->bnds;
        node->bnds = b->next;
        dmp_free_atom(tree->bnds_pool, b);
    }
    while (node->stat != nullptr) {
        MIPSTAT *s = node->stat;
        node->stat = s->next;
        dmp_free_atom(tree->stat_pool, s);
    }
}

// Links every node on the path from the root down to node through
// path_next; returns the root.
MIPNODE *mark_path(MIPTREE *tree, MIPNODE *node) {
    node->path_next = nullptr;
    while (node->up != nullptr) {
        node->up->path_next = node;
        node = node->up;
    }
    MIPNODE *root = tree->slot[1].node;
    xassert(node == root);
    return root;
}

// Type, bounds and status of variable k of the LP object, read from its
// records.
void get_var(LPX *lp, int m, int k, int *type, double *lb, double *ub, int *stat) {
    if (k <= m) {
        const LPXROW *row = lp->row[k];
        *type = row->type, *lb = row->lb, *ub = row->ub, *stat = row->stat;
    } else {
        const LPXCOL *col = lp->col[k - m];
        *type = col->type, *lb = col->lb, *ub = col->ub, *stat = col->stat;
    }
}

// Whether variable k has the type and bounds held for it in saved_*.
bool has_saved_bounds(const MIPTREE *tree, int k, int type, double lb, double ub) {
    return type == tree->saved_type[k] && lb == tree->saved_lb[k] && ub == tree->saved_ub[k];
}

void set_bnds(LPX *lp, int m, int k, int type, double lb, double ub) {
    if (k <= m)
        lpx_set_row_bnds(lp, k, type, lb, ub);
    else
        lpx_set_col_bnds(lp, k - m, type, lb, ub);
}

void set_stat(LPX *lp, int m, int k, int stat) {
    if (k <= m)
        lpx_set_row_stat(lp, k, stat);
    else
        lpx_set_col_stat(lp, k - m, stat);
}

// The state that a node inherits, computed into saved_*: the reference state
// (rows free with zero bounds and basic, columns fixed at zero and non-basic)
// changed by the lists of every node from the root down to the node's
// parent.  Every entry was recorded by a freeze from a state in which each
// status fits its type, so plain assignment gives what setting the bounds
// and statuses one by one in the LP object would.
void inherited_state(MIPTREE *tree, MIPNODE *root) {
    int m = tree->m, n = tree->n;
    for (int k = 1; k <= m + n; k++) {
        tree->saved_type[k] = k <= m ? LPX_FR : LPX_FX;
        tree->saved_lb[k] = tree->saved_ub[k] = 0.0;
        tree->saved_stat[k] = k <= m ? LPX_BS : LPX_NS;
    }
    for (MIPNODE *on = root; on->path_next != nullptr; on = on->path_next) {
        for (MIPBNDS *b = on->bnds; b != nullptr; b = b->next) {
            tree->saved_type[b->k] = b->type;
            tree->saved_lb[b->k] = b->lb;
            tree->saved_ub[b->k] = b->ub;
        }
        for (MIPSTAT *s = on->stat; s != nullptr; s = s->next) tree->saved_stat[s->k] = s->stat;
    }
}

// Exchanges the values of saved_* with those of the node's own change lists
// (each names a variable at most once, as freeze writes them): done once,
// saved_* hold the node's own state; done again, its inherited state.
void swap_own_changes(MIPTREE *tree, MIPNODE *node) {
    for (MIPBNDS *b = node->bnds; b != nullptr; b = b->next) {
        std::swap(tree->saved_type[b->k], b->type);
        std::swap(tree->saved_lb[b->k], b->lb);
        std::swap(tree->saved_ub[b->k], b->ub);
    }
    for (MIPSTAT *s = node->stat; s != nullptr; s = s->next)
        std::swap(tree->saved_stat[s->k], s->stat);
}

// Brings the LP object to the state in saved_*, touching only the variables
// that differ: while no status changes, the factorization of the basis
// stays valid, so a child solved right after its parent needs none.
void restore_state(MIPTREE *tree) {
    LPX *lp = tree->lp;
    int m = tree->m, n = tree->n;
    for (int k = 1; k <= m + n; k++) {
        int type, stat;
        double lb, ub;
        get_var(lp, m, k, &type, &lb, &ub, &stat);
        if (!has_saved_bounds(tree, k, type, lb, ub)) {
            set_bnds(lp, m, k, tree->saved_type[k], tree->saved_lb[k], tree->saved_ub[k]);
            get_var(lp, m, k, &type, &lb, &ub, &stat);
        }
        if (stat != tree->saved_stat[k]) set_stat(lp, m, k, tree->saved_stat[k]);
    }
}

} // namespace

extern "C" {

MIPTREE *mip_create_tree(int m, int n, int dir) {
    if (m < 1) lib_fault("mip_create_tree: m = %d; invalid number of rows", m);
    if (n < 1) lib_fault("mip_create_tree: n = %d; invalid number of columns", n);
    if (!(dir == LPX_MIN || dir == LPX_MAX))
        lib_fault("mip_create_tree: dir = %d; invalid direction", dir);
    MIPTREE *tree = ovx::alloc<MIPTREE>(1);
    tree->m = m;
    tree->n = n;
    tree->dir = dir;
    tree->obj_integral = 0;
    tree->is_int = ovx::alloc<int>(1 + n);
    for (int j = 1; j <= n; j++) tree->is_int[j] = 0;
    tree->node_pool = dmp_create_pool(static_cast<int>(sizeof(MIPNODE)));
    tree->bnds_pool = dmp_create_pool(static_cast<int>(sizeof(MIPBNDS)));
    tree->stat_pool = dmp_create_pool(static_cast<int>(sizeof(MIPSTAT)));
    tree->nslots = kInitialSlots;
    tree->free_slot = 0;
    tree->slot = ovx::alloc<MIPSLOT>(1 + kInitialSlots);
    for (int p = kInitialSlots; p >= 1; p--) push_free_slot(tree, p);
    tree->head = tree->tail = nullptr;
    tree->active_count = tree->node_count = tree->total_count = 0;
    tree->found = 0;
    tree->best_obj = 0.0;
    tree->best_x = ovx::alloc<double>(1 + m + n);
    for (int k = 1; k <= m + n; k++) tree->best_x[k] = 0.0;
    tree->curr = nullptr;
    tree->saved_type = ovx::alloc<int>(1 + m + n);
    tree->saved_lb = ovx::alloc<double>(1 + m + n);
    tree->saved_ub = ovx::alloc<double>(1 + m + n);
    tree->saved_stat = ovx::alloc<int>(1 + m + n);
    tree->non_int = ovx::alloc<int>(1 + n);
    for (int j = 1; j <= n; j++) tree->non_int[j] = 0;
    tree->msg_lev = 2;
    tree->branch = 2;
    tree->btrack = 2;
    tree->tol_int = 1e-5;
    tree->tol_obj = 1e-7;
    tree->time_limit = -1.0;
    tree->out_freq = 5.0;
    tree->out_delay = 10.0;
    tree->time_start = lib_get_time();
    tree->time_shown = 0.0;

    int p = take_free_slot(tree);
    xassert(p == 1);
    new_node(tree, p, nullptr);

    tree->lp = lpx_create_prob();
    lpx_add_rows(tree->lp, m);
    lpx_add_cols(tree->lp, n);
    lpx_set_obj_dir(tree->lp, dir);
    return tree;
}

void mip_revive_node(MIPTREE *tree, int p) {
    MIPNODE *node = node_of(tree, p, "mip_revive_node");
    if (node->count != 0)
        lib_fault("mip_revive_node: p = %d; reviving inactive subproblem not allowed", p);
    if (tree->curr != nullptr) lib_fault("mip_revive_node: current subproblem already exists");
    tree->curr = node;
    MIPNODE *root = mark_path(tree, node);
    inherited_state(tree, root);
    swap_own_changes(tree, node);
    restore_state(tree);
    swap_own_changes(tree, node);
    LPX *lp = tree->lp;
    // As after setting every bound: the stored basic solution is void (a
    // changed bound has seen to that already, as a rule).
    if (lpx_get_prim_stat(lp) != LPX_P_UNDEF || lpx_get_dual_stat(lp) != LPX_D_UNDEF)
        lpx_put_solution(lp, LPX_P_UNDEF, LPX_D_UNDEF, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr);
    release_changes(tree, node);
}

void mip_freeze_node(MIPTREE *tree) {
    MIPNODE *node = tree->curr;
    if (node == nullptr) lib_fault("mip_freeze_node: current subproblem does not exist");
    xassert(node->bnds == NULL);
    xassert(node->stat == NULL);
    LPX *lp = tree->lp;
    int m = tree->m, n = tree->n;
    for (int k = 1; k <= m + n; k++) {
        int type, stat;
        double lb, ub;
        get_var(lp, m, k, &type, &lb, &ub, &stat);
        if (!has_saved_bounds(tree, k, type, lb, ub)) {
            MIPBNDS *b = pool_atom<MIPBNDS>(tree->bnds_pool);
            b->k = k;
            b->type = type;
            b->lb = lb;
            b->ub = ub;
            b->next = node->bnds;
            node->bnds = b;
        }
        if (stat != tree->saved_stat[k]) {
            MIPSTAT *s = pool_atom<MIPSTAT>(tree->stat_pool);
            s->k = k;
            s->stat = stat;
            s->next = node->stat;
            node->stat = s;
        }
    }
    tree->curr = nullptr;
}

void mip_clone_node(MIPTREE *tree, int p, int nnn, int ref[]) {
    MIPNODE *node = node_of(tree, p, "mip_clone_node");
    if (node->count != 0)
        lib_fault("mip_clone_node: p = %d; cloning inactive subproblem not allowed", p);
    if (node == tree->curr)
        lib_fault("mip_clone_node: p = %d; cloning current subproblem not allowed", p);
    if (nnn < 1) lib_fault("mip_clone_node: nnn = %d; invalid number of clone subproblems", nnn);
    unlink_active(tree, node);
    node->count = nnn;
    for (int i = 1; i <= nnn; i++) {
        int q = take_free_slot(tree);
        new_node(tree, q, node);
        ref[i] = q;
    }
}

void mip_delete_node(MIPTREE *tree, int p) {
    MIPNODE *node = node_of(tree, p, "mip_delete_node");
    if (node->count != 0)
        lib_fault("mip_delete_node: p = %d; deleting inactive subproblem not allowed", p);
    if (node == tree->curr)
        lib_fault("mip_delete_node: p = %d; deleting current subproblem not allowed", p);
    unlink_active(tree, node);
    for (;;) {
        release_changes(tree, node);
        xassert(tree->slot[node->p].node == node);
        push_free_slot(tree, node->p);
        MIPNODE *up = node->up;
        dmp_free_atom(tree->node_pool, node);
        tree->node_count--;
        if (up == nullptr) break;
        xassert(up->count > 0);
        if (--up->count > 0) break;
        node = up;
    }
}

void mip_delete_tree(MIPTREE *tree) {
    lib_ufree(tree->is_int);
    dmp_delete_pool(tree->node_pool);
    dmp_delete_pool(tree->bnds_pool);
    dmp_delete_pool(tree->stat_pool);
    lib_ufree(tree->slot);
    lib_ufree(tree->best_x);
    lpx_delete_prob(tree->lp);
    lib_ufree(tree->saved_type);
    lib_ufree(tree->saved_lb);
    lib_ufree(tree->saved_ub);
    lib_ufree(tree->saved_stat);
    lib_ufree(tree->non_int);
    lib_ufree(tree);
}

int mip_best_node(MIPTREE *tree) {
    MIPNODE *best = nullptr;
    for (MIPNODE *node = tree->head; node != nullptr; node = node->next) {
        if (best == nullptr ||
            (tree->dir == LPX_MIN ? node->bound < best->bound : node->bound > best->bound))
            best = node;
    }
    return best == nullptr ? 0 : best->p;
}

double mip_relative_gap(MIPTREE *tree) {
    if (!tree->found) return DBL_MAX;
    int p = mip_best_node(tree);
    if (p == 0) return 0.0;
    double bound = tree->slot[p].node->bound;
    double diff = tree->best_obj - bound;
    double mag = tree->best_obj < 0.0 ? -tree->best_obj : tree->best_obj;
    return (diff < 0.0 ? -diff : diff) / (mag + DBL_EPSILON);
}

int mip_pseudo_root(MIPTREE *tree) {
    if (tree->slot[1].node == nullptr) return 0;
    xassert(tree->head != NULL);
    MIPNODE *node = mark_path(tree, tree->head);
    while (node->count == 1) node = node->path_next;
    return node->p;
}

int mip_solve_node(MIPTREE *tree) {
    if (tree->curr == nullptr) lib_fault("mip_solve_node: current subproblem does not exist");
    LPX *lp = tree->lp;
    lpx_set_int_parm(lp, LPX_K_MSGLEV, tree->msg_lev < 2 ? tree->msg_lev : 2);
    lpx_set_int_parm(lp, LPX_K_DUAL, 1);
    lpx_set_real_parm(lp, LPX_K_OUTDLY, tree->msg_lev <= 2 ? tree->out_delay : 0.0);
    if (tree->found) {
        // The dual simplex may stop as soon as the relaxation cannot beat the
        // incumbent.
        if (tree->dir == LPX_MIN)
            lpx_set_real_parm(lp, LPX_K_OBJUL, tree->best_obj);
        else
            lpx_set_real_parm(lp, LPX_K_OBJLL, tree->best_obj);
    }
    return lpx_simplex(lp);
}

} // extern "C"
