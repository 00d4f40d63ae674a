// The implicit enumeration tree: creation and deletion, the slot table and
// the active list, cloning and deleting nodes, node queries.

#include "ios/iet_internal.h"

using namespace ovx::iet;

namespace {

// Pushes slots from..to onto the free list from the highest down, so that
// the list runs upwards from `from`.
void push_free_slots(IET *iet, int from, int to) {
    // Counting down leaves the lowest slot on top: for 1..20, slot 20 goes in first and slot 1
    // last, so take_slot then hands out 1, 2, 3 and so on.
    for (int p = to; p >= from; p--) {
        iet->slot[p].node = nullptr;
        iet->slot[p].next = iet->avail;
        iet->avail = p;
    }
}

// Pops the top of the free list, where 0 means an empty list, so usable slots start at 1. The slot
// number becomes the node's reference number p and stays its own until free_slot, after which a
// later node may get the same number.
int take_slot(IET *iet) {
    if (iet->avail == 0) {
        int nslots = iet->nslots;
        // Doubling goes through unsigned because signed overflow is undefined. 1073741824 slots
        // would double to a value that is negative as an int, and the check below stops there.
        iet->nslots = static_cast<int>(2u * static_cast<unsigned>(nslots));
        xassert(iet->nslots > nslots);
        IETSLOT *slot = ovx::alloc<IETSLOT>(1 + iet->nslots);
        // Growing from 20 slots copies 1..20 and puts 21..40 on the free list, so the next number
        // is 21. Nodes don't move, since the table holds pointers to them, but a pointer into the
        // old table is stale after this.
        for (int p = 1; p <= nslots; p++) slot[p] = iet->slot[p];
        lib_ufree(iet->slot);
        iet->slot = slot;
        push_free_slots(iet, nslots + 1, iet->nslots);
    }
    int p = iet->avail;
    iet->avail = iet->slot[p].next;
    xassert(iet->slot[p].node == nullptr);
    return p;
}

// The freed slot goes on top of the list, so its number is the first to be reused.
void free_slot(IET *iet, int p) {
    iet->slot[p].node = nullptr;
    iet->slot[p].next = iet->avail;
    iet->avail = p;
}

// A new active node with empty lists, appended at the tail of the active list.
IETNPD *new_node(IET *iet, IETNPD *up) {
    int p = take_slot(iet);
    auto *node = static_cast<IETNPD *>(dmp_get_atom(iet->npd_pool));
    node->p = p;
    node->up = up;
    // The root is at level 0 and each child one below its parent.
    node->level = up == nullptr ? 0 : up->level + 1;
    // A count of 0 marks an active leaf; clone sets it to the number of children, and active_node,
    // clone and delete_node all test it.
    node->count = 0;
    // The lists must start out null because delete_node walks each of them to its end when the
    // node goes.
    node->r_add = nullptr;
    node->c_add = nullptr;
    node->r_del = node->c_del = nullptr;
    node->r_bnds = node->c_bnds = nullptr;
    node->c_obj = nullptr;
    node->r_mat = node->c_mat = nullptr;
    node->r_stat = node->c_stat = nullptr;
    node->link = nullptr;
    node->temp = nullptr;
    node->prev = iet->tail;
    node->next = nullptr;
    if (iet->tail == nullptr)
        iet->head = node;
    else
        iet->tail->next = node;
    iet->tail = node;
    iet->slot[p].node = node;
    iet->a_cnt++, iet->n_cnt++, iet->t_cnt++;
    return node;
}

// Takes the node out of the doubly linked active list, moving head or tail when it stood at an
// end. Its slot and n_cnt stay, because the node itself lives on when it is cloned.
void unlink_active(IET *iet, IETNPD *node) {
    if (node->prev == nullptr)
        iet->head = node->next;
    else
        node->prev->next = node->next;
    if (node->next == nullptr)
        iet->tail = node->prev;
    else
        node->next->prev = node->prev;
    node->prev = node->next = nullptr;
    iet->a_cnt--;
}

// Active node p (an invalid or inactive p is fatal).
IETNPD *active_node(IET *iet, int p, const char *who) {
    IETNPD *node = node_of(iet, p, who);
    if (node->count != 0) lib_fault("%s: p = %d; subproblem not in the active list", who, p);
    return node;
}

template <typename Entry>
void free_entries(DMP *pool, Entry *list) {
    while (list != nullptr) {
        // The link is read before the atom goes back to the pool, as its contents can't be relied
        // on afterwards.
        Entry *next = list->next;
        dmp_free_atom(pool, list);
        list = next;
    }
}

// Each list entry heads its own chain of elements, joined by `link` and kept in a different pool.
// The chain goes first, because it can be reached only through the entry.
void free_mat_entries(IET *iet, IETAQE *list) {
    while (list != nullptr) {
        IETAQE *next = list->next;
        for (IETAIJ *aij = list->ptr, *link; aij != nullptr; aij = link) {
            link = aij->link;
            dmp_free_atom(iet->aij_pool, aij);
        }
        dmp_free_atom(iet->aqe_pool, list);
        list = next;
    }
}

// Tells the hook about every descriptor of the list, then frees names and descriptors.
template <typename Desc>
void delete_descriptors(IET *iet, Desc *list, int event, DMP *pool) {
    while (list != nullptr) {
        Desc *next = list->next;
        // The hook runs before the name and the descriptor are freed, since it is passed both the
        // name and the link.
        call_hook(iet, event, list->name, list->link);
        if (list->name != nullptr) delete_str(list->name);
        dmp_free_atom(pool, list);
        list = next;
    }
}

} // namespace

namespace ovx::iet {

// Without a hook this does nothing, and an unnamed object is reported with a null text. Names are
// unpacked into the tree's one buffer, so the hook must copy a text it wants to keep.
void call_hook(IET *iet, int event, STR *name, void *link) {
    if (iet->hook == nullptr) return;
    const char *text = nullptr;
    if (name != nullptr) text = get_str(iet->str_buf, name);
    iet->hook(iet->info, event, text, link);
}

// Passing p = 0 starts the walk at the head and a result of 0 ends it, so a loop can begin and
// finish with 0. prev_node does the same from the tail.
int next_node(IET *iet, int p, const char *who) {
    IETNPD *node = p == 0 ? iet->head : active_node(iet, p, who)->next;
    return node == nullptr ? 0 : node->p;
}

int prev_node(IET *iet, int p, const char *who) {
    IETNPD *node = p == 0 ? iet->tail : active_node(iet, p, who)->prev;
    return node == nullptr ? 0 : node->p;
}

int up_node(IET *iet, int p, const char *who) {
    IETNPD *node = node_of(iet, p, who);
    return node->up == nullptr ? 0 : node->up->p;
}

// Finds the deepest node that has the whole active list below or at it, or 0 for an empty tree. If
// node 1 has one child left, 2, and that has children 4 and 5, the result is 2.
int pseudo_root(IET *iet) {
    IETNPD *root = find_node(iet, 1);
    if (root == nullptr) return 0;
    IETNPD *node = iet->head;
    xassert(node != nullptr);
    // The climb from the first active leaf to the root leaves in `temp` the way back down. Where a
    // node has a single child left, that child must be on this path, so the descent can follow
    // `temp` until the count is 0 or above 1.
    node->temp = nullptr;
    for (; node->up != nullptr; node = node->up) node->up->temp = node;
    xassert(node == root);
    while (node->count == 1) node = node->temp;
    return node->p;
}

// Turns an active leaf into an inner node with nnn new active children. The current node is
// refused, so it has to be frozen first.
void clone(IET *iet, int p, int nnn, int ref[], const char *who) {
    IETNPD *node = node_of(iet, p, who);
    if (node->count != 0) lib_fault("%s: p = %d; cloning inactive subproblem not allowed", who, p);
    if (node == iet->curr) lib_fault("%s: p = %d; cloning current subproblem not allowed", who, p);
    if (nnn < 1) lib_fault("%s: nnn = %d; invalid number of clone subproblems", who, nnn);
    // The parent leaves the active list before the children are appended. Cloning node 1 of a new
    // tree twice gives nodes 2 and 3, with a_cnt = 2 and n_cnt = t_cnt = 3.
    unlink_active(iet, node);
    node->count = nnn;
    for (int k = 1; k <= nnn; k++) {
        IETNPD *child = new_node(iet, node);
        // `ref` is filled from index 1, so it needs nnn + 1 elements; null is accepted when the
        // numbers aren't wanted.
        if (ref != nullptr) ref[k] = child->p;
    }
}

// Deletes an active leaf and then each ancestor left without children. With root 1 and children 2
// and 3, deleting 2 lowers the root's count to 1, and deleting 3 removes both 3 and 1.
void delete_node(IET *iet, int p, const char *who) {
    IETNPD *node = node_of(iet, p, who);
    if (node->count != 0) lib_fault("%s: p = %d; deleting inactive subproblem not allowed", who, p);
    if (node == iet->curr) lib_fault("%s: p = %d; deleting current subproblem not allowed", who, p);
    // One unlinking is enough for the whole loop, because the ancestors left the active list when
    // they were cloned.
    unlink_active(iet, node);
    while (node != nullptr) {
        delete_descriptors(iet, node->r_add, IET_DEL_ROW, iet->rgd_pool);
        delete_descriptors(iet, node->c_add, IET_DEL_COL, iet->cgd_pool);
        free_entries(iet->dqe_pool, node->r_del);
        free_entries(iet->dqe_pool, node->c_del);
        free_entries(iet->bqe_pool, node->r_bnds);
        free_entries(iet->bqe_pool, node->c_bnds);
        free_entries(iet->cqe_pool, node->c_obj);
        free_mat_entries(iet, node->r_mat);
        free_mat_entries(iet, node->c_mat);
        free_entries(iet->sqe_pool, node->r_stat);
        free_entries(iet->sqe_pool, node->c_stat);
        // The slot is released before the node event, so the hook can't find this node by number
        // any more and has to work from the link it is given. During the row and column events
        // above, the number still leads to the node.
        free_slot(iet, node->p);
        call_hook(iet, IET_DEL_NODE, nullptr, node->link);
        // The parent is read before the node's atom is freed.
        IETNPD *up = node->up;
        dmp_free_atom(iet->npd_pool, node);
        iet->n_cnt--;
        node = nullptr;
        if (up != nullptr) {
            xassert(up->count > 0);
            if (--up->count == 0) node = up;
        }
    }
}

} // namespace ovx::iet

extern "C" {

IET *iet_create_tree(void) {
    IET *iet = ovx::alloc<IET>(1);
    iet->npd_pool = dmp_create_pool(static_cast<int>(sizeof(IETNPD)));
    iet->rgd_pool = dmp_create_pool(static_cast<int>(sizeof(IETRGD)));
    iet->cgd_pool = dmp_create_pool(static_cast<int>(sizeof(IETCGD)));
    iet->dqe_pool = dmp_create_pool(static_cast<int>(sizeof(IETDQE)));
    iet->bqe_pool = dmp_create_pool(static_cast<int>(sizeof(IETBQE)));
    iet->cqe_pool = dmp_create_pool(static_cast<int>(sizeof(IETCQE)));
    iet->aqe_pool = dmp_create_pool(static_cast<int>(sizeof(IETAQE)));
    iet->aij_pool = dmp_create_pool(static_cast<int>(sizeof(IETAIJ)));
    iet->sqe_pool = dmp_create_pool(static_cast<int>(sizeof(IETSQE)));
    iet->row_pool = dmp_create_pool(static_cast<int>(sizeof(IETROW)));
    iet->col_pool = dmp_create_pool(static_cast<int>(sizeof(IETCOL)));
    iet->str_pool = create_str_pool();
    iet->str_buf = ovx::alloc<char>(IET_NAME_MAX + 1);
    iet->str_buf[0] = '\0';
    iet->nslots = 20;
    iet->avail = 0;
    iet->slot = ovx::alloc<IETSLOT>(1 + iet->nslots);
    iet->slot[0].node = nullptr;
    iet->slot[0].next = 0;
    push_free_slots(iet, 1, iet->nslots);
    iet->head = iet->tail = nullptr;
    iet->a_cnt = iet->n_cnt = iet->t_cnt = 0;
    iet->hook = nullptr;
    iet->info = nullptr;
    iet->curr = nullptr;
    iet->m_max = 50;
    iet->n_max = 100;
    iet->m = iet->n = iet->nz = 0;
    iet->c0 = iet->old_c0 = 0.0;
    iet->row = ovx::alloc<IETROW *>(1 + iet->m_max);
    iet->row[0] = nullptr;
    iet->col = ovx::alloc<IETCOL *>(1 + iet->n_max);
    iet->col[0] = nullptr;
    // The slots were pushed so that 1 is on top, which makes the root number 1. pseudo_root relies
    // on that number.
    int p = new_node(iet, nullptr)->p;
    xassert(p == 1);
    return iet;
}

void iet_install_hook(IET *iet, IETHOOK hook, void *info) {
    iet->hook = hook;
    iet->info = info;
}

// Gives the active nodes, the nodes now in the tree and the nodes ever created; a null pointer
// skips a value. t_cnt never goes down, so t_cnt - n_cnt is the number deleted.
void iet_get_tree_size(IET *iet, int *a_cnt, int *n_cnt, int *t_cnt) {
    if (a_cnt != nullptr) *a_cnt = iet->a_cnt;
    if (n_cnt != nullptr) *n_cnt = iet->n_cnt;
    if (t_cnt != nullptr) *t_cnt = iet->t_cnt;
}

int iet_get_curr_node(IET *iet) {
    return iet->curr == nullptr ? 0 : iet->curr->p;
}

int iet_get_next_node(IET *iet, int p) {
    return ovx::iet::next_node(iet, p, "iet_get_next_node");
}

int iet_get_prev_node(IET *iet, int p) {
    return ovx::iet::prev_node(iet, p, "iet_get_prev_node");
}

int iet_get_up_node(IET *iet, int p) {
    return ovx::iet::up_node(iet, p, "iet_get_up_node");
}

// A number without a node gives -1 here rather than a fatal error, so this can be used to test
// whether p exists.
int iet_get_node_lev(IET *iet, int p) {
    IETNPD *node = find_node(iet, p);
    return node == nullptr ? -1 : node->level;
}

int iet_get_node_cnt(IET *iet, int p) {
    IETNPD *node = find_node(iet, p);
    return node == nullptr ? -1 : node->count;
}

void *iet_get_node_link(IET *iet, int p) {
    return node_of(iet, p, "iet_get_node_link")->link;
}

void iet_set_node_link(IET *iet, int p, void *link) {
    node_of(iet, p, "iet_set_node_link")->link = link;
}

int iet_pseudo_root(IET *iet) {
    return ovx::iet::pseudo_root(iet);
}

void iet_revive_node(IET *iet, int p) {
    ovx::iet::revive(iet, p, "iet_revive_node");
}

void iet_freeze_node(IET *iet) {
    ovx::iet::freeze(iet, "iet_freeze_node");
}

void iet_clone_node(IET *iet, int p, int nnn, int ref[]) {
    ovx::iet::clone(iet, p, nnn, ref, "iet_clone_node");
}

void iet_delete_node(IET *iet, int p) {
    ovx::iet::delete_node(iet, p, "iet_delete_node");
}

// The current node must be frozen beforehand, since delete_node refuses it. The hook is still
// called for each node and descriptor, so it must remain usable until this returns.
void iet_delete_tree(IET *iet) {
    if (iet->curr != nullptr) lib_fault("iet_delete_tree: current subproblem still exists");
    // Each deletion takes the childless ancestors along, so the whole tree goes.
    while (iet->head != nullptr) ovx::iet::delete_node(iet, iet->head->p, "iet_delete_tree");
    xassert(iet->a_cnt == 0 && iet->n_cnt == 0);
    DMP *pools[] = {iet->npd_pool, iet->rgd_pool, iet->cgd_pool, iet->dqe_pool,
                    iet->bqe_pool, iet->cqe_pool, iet->aqe_pool, iet->aij_pool,
                    iet->sqe_pool, iet->row_pool, iet->col_pool, iet->str_pool};
    for (DMP *pool : pools) {
        // An atom still counted here would mean that something was not given back, so the check
        // comes before the pool is destroyed.
        xassert(pool->count == 0);
        dmp_delete_pool(pool);
    }
    lib_ufree(iet->str_buf);
    lib_ufree(iet->slot);
    lib_ufree(iet->row);
    lib_ufree(iet->col);
    lib_ufree(iet);
}

} // extern "C"
