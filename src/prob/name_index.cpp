// Name index: two AVL trees keyed by the segmented names of rows and
// columns, each node linking back to its record.

#include <cstring>

#include "prob/prob_internal.h"

using namespace ovx::prob;

namespace {

// Defines the order of both trees. They are created with a null info pointer, hence the check, and
// the const is cast away to suit the plain STR pointers passed on.
int compare_names(void *info, const void *key1, const void *key2) {
    xassert(info == NULL);
    return compare_str(static_cast<STR *>(const_cast<void *>(key1)),
                       static_cast<STR *>(const_cast<void *>(key2)));
}

// The node of the name, or null; the key lives in the problem's string pool
// only for the search.
AVLNODE *find_name(LPX *lp, AVLTREE *tree, const char *name) {
    // The naming routines store neither empty nor overlong names, so such a name cannot match and
    // no key is built for it.
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > LPX_NAME_MAX) return nullptr;
    STR *key = create_str(lp->str_pool);
    set_str(key, name);
    AVLNODE *node = avl_find_by_key(tree, key);
    delete_str(key);
    return node;
}

} // namespace

extern "C" {

// A tree that already exists is kept, as the naming routines have maintained it. Unnamed records
// stay out until they are given a name.
void lpx_create_index(LPX *lp) {
    if (lp->r_tree == nullptr) {
        lp->r_tree = avl_create_tree(nullptr, compare_names);
        for (int i = 1; i <= lp->m; i++) {
            LPXROW *row = lp->row[i];
            xassert(row->node == NULL);
            if (row->name == nullptr) continue;
            index_name(lp->r_tree, row);
        }
    }
    if (lp->c_tree == nullptr) {
        lp->c_tree = avl_create_tree(nullptr, compare_names);
        for (int j = 1; j <= lp->n; j++) {
            LPXCOL *col = lp->col[j];
            xassert(col->node == NULL);
            if (col->name == nullptr) continue;
            index_name(lp->c_tree, col);
        }
    }
}

int lpx_find_row(LPX *lp, const char *name) {
    if (lp->r_tree == nullptr) lib_fault("lpx_find_row: row index does not exist");
    AVLNODE *node = find_name(lp, lp->r_tree, name);
    // Rows count from 1, which leaves 0 free for not found. The number is read from the linked
    // record, so renumbering after a deletion needs no change in the tree.
    return node == nullptr ? 0 : static_cast<LPXROW *>(node->link)->i;
}

int lpx_find_col(LPX *lp, const char *name) {
    if (lp->c_tree == nullptr) lib_fault("lpx_find_col: column index does not exist");
    AVLNODE *node = find_name(lp, lp->c_tree, name);
    return node == nullptr ? 0 : static_cast<LPXCOL *>(node->link)->j;
}

void lpx_delete_index(LPX *lp) {
    // A node pointer left behind would send the naming routines to a tree that is gone and trip
    // the checks in lpx_create_index.
    for (int i = 1; i <= lp->m; i++) lp->row[i]->node = nullptr;
    for (int j = 1; j <= lp->n; j++) lp->col[j]->node = nullptr;
    if (lp->r_tree != nullptr) {
        avl_delete_tree(lp->r_tree);
        lp->r_tree = nullptr;
    }
    if (lp->c_tree != nullptr) {
        avl_delete_tree(lp->c_tree);
        lp->c_tree = nullptr;
    }
}
}
