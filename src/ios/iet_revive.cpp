// Reviving a node (rebuilding its subproblem from the changes stored along
// its path) and freezing it (storing its own changes back into the node).

#include "ios/iet_internal.h"

namespace {

// Frees the entries alone; the descriptors and elements they point to live on. The list comes by
// reference so that the node's head ends up null, as freeze asserts.
template <typename Entry>
void free_list(DMP *pool, Entry *&list) {
    while (list != nullptr) {
        Entry *next = list->next;
        dmp_free_atom(pool, list);
        list = next;
    }
}

using ovx::iet::TempChain;

// Marks: number() is the descriptor's number field, +1 once introduced on
// the path, -1 once a node of the path deleted it.
inline int &number(IETRGD *rgd) {
    return rgd->i;
}
inline int &number(IETCGD *cgd) {
    return cgd->j;
}

// Relies on numbers being 0 while no subproblem is current, which freeze restores; a descriptor
// met twice on the path stops here.
template <typename Desc>
void chain_added(TempChain<Desc> &chain, Desc *list) {
    for (Desc *desc = list; desc != nullptr; desc = desc->next) {
        xassert(number(desc) == 0);
        number(desc) = +1;
        chain.append(desc);
    }
}

// A deleted descriptor stays on the chain, so revive has to skip it and reset its mark, while
// count drops at once to the number of survivors.
template <typename Desc>
void mark_deleted(TempChain<Desc> &chain, IETDQE *list) {
    for (IETDQE *dqe = list; dqe != nullptr; dqe = dqe->next) {
        Desc *desc = static_cast<Desc *>(dqe->u);
        xassert(number(desc) == +1);
        number(desc) = -1;
        chain.count--;
    }
}

// Takes the snapshot that freeze compares with. revive calls it between the ancestors' changes and
// the node's own; any later, the node's changes would look inherited and freeze would drop them.
void save_old_values(IET *iet) {
    for (int i = 1; i <= iet->m; i++) {
        IETROW *row = iet->row[i];
        row->old_type = row->type;
        row->old_lb = row->lb;
        row->old_ub = row->ub;
        row->old_stat = row->stat;
    }
    for (int j = 1; j <= iet->n; j++) {
        IETCOL *col = iet->col[j];
        col->old_type = col->type;
        col->old_lb = col->lb;
        col->old_ub = col->ub;
        col->old_coef = col->coef;
        col->old_stat = col->stat;
    }
    iet->old_c0 = iet->c0;
}

// The row (column) record of a descriptor, or NULL if it is not in the subproblem.
inline IETROW *present(IET *iet, IETRGD *rgd) {
    return rgd->i == 0 ? nullptr : iet->row[rgd->i];
}
inline IETCOL *present(IET *iet, IETCGD *cgd) {
    return cgd->j == 0 ? nullptr : iet->col[cgd->j];
}

// Links the elements stored with c for the patterns that c defines.
void apply_patterns(IET *iet, IETNPD *c) {
    for (IETAQE *aqe = c->r_mat; aqe != nullptr; aqe = aqe->next) {
        auto *rgd = static_cast<IETRGD *>(aqe->u);
        IETROW *row = present(iet, rgd);
        // A pattern set again deeper on the path hides this one: with row->set_by at level 5,
        // elements stored at level 2 are skipped, while those stored at level 5 pass.
        if (row == nullptr || row->set_by->level > c->level) continue;
        for (IETAIJ *aij = aqe->ptr; aij != nullptr; aij = aij->link) {
            xassert(aij->row == rgd);
            IETCOL *col = present(iet, aij->col);
            if (col == nullptr || col->set_by->level > c->level) continue;
            // link_aij leaves link alone, so the stored chain can be walked while its elements
            // join the matrix.
            ovx::iet::link_aij(iet, aij);
        }
    }
    for (IETAQE *aqe = c->c_mat; aqe != nullptr; aqe = aqe->next) {
        auto *cgd = static_cast<IETCGD *>(aqe->u);
        IETCOL *col = present(iet, cgd);
        if (col == nullptr || col->set_by->level > c->level) continue;
        for (IETAIJ *aij = aqe->ptr; aij != nullptr; aij = aij->link) {
            xassert(aij->col == cgd);
            IETROW *row = present(iet, aij->row);
            if (row == nullptr || row->set_by->level > c->level) continue;
            ovx::iet::link_aij(iet, aij);
        }
    }
}

// Runs once for each path node from the root down, so the deepest entry wins. A descriptor may be
// absent because a later node deleted it.
template <typename Desc>
void apply_bounds(IET *iet, const IETBQE *list) {
    for (const IETBQE *bqe = list; bqe != nullptr; bqe = bqe->next) {
        auto *rec = present(iet, static_cast<Desc *>(bqe->u));
        if (rec == nullptr) continue;
        rec->type = bqe->type, rec->lb = bqe->lb, rec->ub = bqe->ub;
    }
}

template <typename Desc>
void apply_statuses(IET *iet, const IETSQE *list) {
    for (const IETSQE *sqe = list; sqe != nullptr; sqe = sqe->next) {
        auto *rec = present(iet, static_cast<Desc *>(sqe->u));
        if (rec != nullptr) rec->stat = sqe->stat;
    }
}

void apply_changes(IET *iet, IETNPD *c) {
    apply_bounds<IETRGD>(iet, c->r_bnds);
    apply_bounds<IETCGD>(iet, c->c_bnds);
    for (IETCQE *cqe = c->c_obj; cqe != nullptr; cqe = cqe->next) {
        // A null descriptor stands for the constant term, as freeze stores it.
        if (cqe->u == nullptr) {
            iet->c0 = cqe->coef;
        } else if (IETCOL *col = present(iet, cqe->u); col != nullptr) {
            col->coef = cqe->coef;
        }
    }
    apply_patterns(iet, c);
    apply_statuses<IETRGD>(iet, c->r_stat);
    apply_statuses<IETCGD>(iet, c->c_stat);
}

// Type and both bounds are stored as a unit, since apply_bounds overwrites the three: raising lb
// alone also stores the unchanged ub.
template <typename Rec, typename Desc>
void push_bounds(IET *iet, IETBQE *&list, const Rec *rec, Desc *desc) {
    if (rec->type == rec->old_type && rec->lb == rec->old_lb && rec->ub == rec->old_ub) return;
    auto *bqe = static_cast<IETBQE *>(dmp_get_atom(iet->bqe_pool));
    bqe->u = desc;
    bqe->type = rec->type;
    bqe->lb = rec->lb;
    bqe->ub = rec->ub;
    bqe->next = list;
    list = bqe;
}

template <typename Rec, typename Desc>
void push_status(IET *iet, IETSQE *&list, const Rec *rec, Desc *desc) {
    if (rec->stat == rec->old_stat) return;
    auto *sqe = static_cast<IETSQE *>(dmp_get_atom(iet->sqe_pool));
    sqe->u = desc;
    sqe->stat = rec->stat;
    sqe->next = list;
    list = sqe;
}

// A null ptr records a pattern set to empty, which still hides the elements of ancestors on
// replay.
void push_pattern(IET *iet, IETAQE *&list, void *desc, IETAIJ *ptr) {
    auto *aqe = static_cast<IETAQE *>(dmp_get_atom(iet->aqe_pool));
    aqe->u = desc;
    aqe->ptr = ptr;
    aqe->next = list;
    list = aqe;
}

void push_coef(IET *iet, IETNPD *node, IETCGD *cgd, double coef) {
    auto *cqe = static_cast<IETCQE *>(dmp_get_atom(iet->cqe_pool));
    cqe->u = cgd;
    cqe->coef = coef;
    cqe->next = node->c_obj;
    node->c_obj = cqe;
}

} // namespace

namespace ovx::iet {

// The order of steps matters: link the path, mark and number the descriptors, create default
// records, find who set each pattern last, then replay the changes. curr has to be null again, as
// freeze makes it, before another node can be revived.
void revive(IET *iet, int p, const char *who) {
    IETNPD *node = node_of(iet, p, who);
    if (node->count != 0) lib_fault("%s: p = %d; reviving inactive subproblem not allowed", who, p);
    if (iet->curr != nullptr) lib_fault("%s: current subproblem already exists", who);
    // The path from the root, through temp.
    node->temp = nullptr;
    IETNPD *root = node;
    // Points each parent's temp at its child, so later loops run from the root down. For a path 1,
    // 4, 9, the temp of 1 leads to 4 and that of 4 to 9.
    for (; root->up != nullptr; root = root->up) root->up->temp = root;
    xassert(root == iet->slot[1].node);
    // Rows and columns of the subproblem: introduced on the path and not deleted there.
    // The descriptors introduced along the path, in order.
    TempChain<IETRGD> rows;
    TempChain<IETCGD> cols;
    for (IETNPD *c = root; c != nullptr; c = c->temp) {
        chain_added(rows, c->r_add);
        chain_added(cols, c->c_add);
        mark_deleted(rows, c->r_del);
        mark_deleted(cols, c->c_del);
    }
    xassert(rows.count <= iet->m_max);
    xassert(cols.count <= iet->n_max);
    int m = 0, n = 0;
    // Marks become final numbers in order of introduction: +1, -1, +1 turn into 1, 0, 2. A deleted
    // descriptor then reads as absent to present and leaves no gap.
    for (IETRGD *rgd = rows.first; rgd != nullptr; rgd = rgd->temp) {
        if (rgd->i < 0) {
            rgd->i = 0;
            continue;
        }
        rgd->i = ++m;
        iet->row[m] = new_row(iet, rgd);
    }
    for (IETCGD *cgd = cols.first; cgd != nullptr; cgd = cgd->temp) {
        if (cgd->j < 0) {
            cgd->j = 0;
            continue;
        }
        cgd->j = ++n;
        iet->col[n] = new_col(iet, cgd);
    }
    xassert(m == rows.count && n == cols.count);
    iet->m = m, iet->n = n, iet->nz = 0;
    iet->c0 = 0.0;
    // A pattern belongs to the deepest node of the path that set it.
    for (IETNPD *c = root; c != nullptr; c = c->temp) {
        for (IETAQE *aqe = c->r_mat; aqe != nullptr; aqe = aqe->next) {
            IETROW *row = present(iet, static_cast<IETRGD *>(aqe->u));
            if (row != nullptr && c->level > row->set_by->level) row->set_by = c;
        }
        for (IETAQE *aqe = c->c_mat; aqe != nullptr; aqe = aqe->next) {
            IETCOL *col = present(iet, static_cast<IETCGD *>(aqe->u));
            if (col != nullptr && c->level > col->set_by->level) col->set_by = c;
        }
    }
    // Needs set_by settled for the whole path; otherwise apply_patterns would link old elements
    // before the deeper pattern that hides them was known.
    for (IETNPD *c = root; c != nullptr; c = c->temp) {
        if (c == node) save_old_values(iet);
        apply_changes(iet, c);
    }
    // The node's own changes now live in the working area; its elements are
    // linked into the matrix and stay owned by the node.
    free_list(iet->bqe_pool, node->r_bnds);
    free_list(iet->bqe_pool, node->c_bnds);
    free_list(iet->cqe_pool, node->c_obj);
    free_list(iet->aqe_pool, node->r_mat);
    free_list(iet->aqe_pool, node->c_mat);
    free_list(iet->sqe_pool, node->r_stat);
    free_list(iet->sqe_pool, node->c_stat);
    iet->curr = node;
}

// Stores what differs from the snapshot, then takes the working area apart. The node's lists must
// be empty on entry, as revive leaves them, or old entries would mix with new ones. Names and link
// stay in the descriptors; locl is not carried over.
void freeze(IET *iet, const char *who) {
    require_curr(iet, who);
    IETNPD *node = iet->curr;
    xassert(node->r_bnds == NULL);
    xassert(node->c_bnds == NULL);
    xassert(node->c_obj == NULL);
    xassert(node->r_mat == NULL);
    xassert(node->c_mat == NULL);
    xassert(node->r_stat == NULL);
    xassert(node->c_stat == NULL);
    for (int i = 1; i <= iet->m; i++) {
        IETROW *row = iet->row[i];
        IETRGD *rgd = row->glob;
        push_bounds(iet, node->r_bnds, row, rgd);
        // An empty pattern of a row introduced here is what reviving gives anyway.
        if (row->set_by == node && (row->ptr != nullptr || rgd->host != node)) {
            IETAIJ *stored = nullptr;
            for (IETAIJ *aij = row->ptr; aij != nullptr; aij = aij->r_next) {
                // link threads the elements into a chain of their own, as the row and column lists
                // end with their records.
                aij->link = stored;
                stored = aij;
            }
            push_pattern(iet, node->r_mat, rgd, stored);
        }
        push_status(iet, node->r_stat, row, rgd);
    }
    for (int j = 1; j <= iet->n; j++) {
        IETCOL *col = iet->col[j];
        IETCGD *cgd = col->glob;
        push_bounds(iet, node->c_bnds, col, cgd);
        if (col->coef != col->old_coef) push_coef(iet, node, cgd, col->coef);
        if (col->set_by == node) {
            // Elements of rows whose pattern this node set are stored with the row.
            IETAIJ *stored = nullptr;
            for (IETAIJ *aij = col->ptr; aij != nullptr; aij = aij->c_next) {
                if (iet->row[aij->row->i]->set_by == node) continue;
                aij->link = stored;
                stored = aij;
            }
            // An inherited column needs the entry even if stored is empty, for instance when its
            // elements all lie in rows set here: without it the next revive would take an
            // ancestor's pattern as current. For a column introduced here new_col already sets
            // set_by to this node.
            if (stored != nullptr || cgd->host != node) push_pattern(iet, node->c_mat, cgd, stored);
        }
        push_status(iet, node->c_stat, col, cgd);
    }
    if (iet->c0 != iet->old_c0) push_coef(iet, node, nullptr, iet->c0);
    // Numbers are cleared only now, since the column pass looked rows up by them; chain_added
    // expects 0 at the next revive. The elements are not freed, as the stored chains still hold
    // them.
    for (int i = 1; i <= iet->m; i++) {
        IETROW *row = iet->row[i];
        xassert(row->glob->i == i);
        row->glob->i = 0;
        dmp_free_atom(iet->row_pool, row);
    }
    for (int j = 1; j <= iet->n; j++) {
        IETCOL *col = iet->col[j];
        xassert(col->glob->j == j);
        col->glob->j = 0;
        dmp_free_atom(iet->col_pool, col);
    }
    iet->curr = nullptr;
    iet->m = iet->n = iet->nz = 0;
}

} // namespace ovx::iet
