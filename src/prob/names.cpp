// Names of the problem, the objective, the rows and the columns. While the
// name index exists, the row and column routines keep it current.

#include <cstring>

#include "prob/prob_internal.h"

using namespace ovx::prob;

namespace {

// Null and the empty string both count as no name, so either one passed to a setter removes the
// stored name.
bool no_name(const char *name) {
    return name == nullptr || name[0] == '\0';
}

// Needs a non-null string, so callers test no_name first. A name of exactly LPX_NAME_MAX
// characters is still accepted.
bool too_long(const char *name) {
    return std::strlen(name) > LPX_NAME_MAX;
}

// Stores a name that has passed the length check; a null or empty one removes it.
void store_name(LPX *lp, STR *&str, const char *name) {
    if (no_name(name)) {
        if (str != nullptr) {
            delete_str(str);
            str = nullptr;
        }
        return;
    }
    // An existing string object is reused for the new text; one is created only for a record that
    // had no name.
    if (str == nullptr) str = create_str(lp->str_pool);
    set_str(str, name);
}

// The getters all pass the same lp->str_buf, so a result should be used or copied before the next
// name is fetched from this problem.
const char *copy_name(LPX *lp, STR *str) {
    return str == nullptr ? nullptr : get_str(lp->str_buf, str);
}

} // namespace

extern "C" {

void lpx_set_prob_name(LPX *lp, const char *name) {
    if (!no_name(name) && too_long(name)) lib_fault("lpx_set_prob_name: problem name too long");
    store_name(lp, lp->name, name);
}

void lpx_set_obj_name(LPX *lp, const char *name) {
    if (!no_name(name) && too_long(name)) lib_fault("lpx_set_obj_name: objective name too long");
    store_name(lp, lp->obj, name);
}

// Works in three steps: leave the index, change the name, enter the index again. A node left in
// place during the change would stay filed under the old name.
void lpx_set_row_name(LPX *lp, int i, const char *name) {
    LPXROW *row = row_of(lp, i, "lpx_set_row_name");
    if (row->node != nullptr) {
        xassert(lp->r_tree != NULL);
        avl_delete_node(lp->r_tree, row->node);
        row->node = nullptr;
    }
    if (!no_name(name) && too_long(name))
        lib_fault("lpx_set_row_name: i = %d; row name too long", i);
    store_name(lp, row->name, name);
    // A removed name leaves the row out of the index. Row deletion relies on this when it passes a
    // null name before releasing the record.
    if (lp->r_tree != nullptr && row->name != nullptr) {
        xassert(row->node == NULL);
        index_name(lp->r_tree, row);
    }
}

// Follows the same three steps as lpx_set_row_name, on the column tree.
void lpx_set_col_name(LPX *lp, int j, const char *name) {
    LPXCOL *col = col_of(lp, j, "lpx_set_col_name");
    if (col->node != nullptr) {
        xassert(lp->c_tree != NULL);
        avl_delete_node(lp->c_tree, col->node);
        col->node = nullptr;
    }
    if (!no_name(name) && too_long(name))
        lib_fault("lpx_set_col_name: j = %d; column name too long", j);
    store_name(lp, col->name, name);
    if (lp->c_tree != nullptr && col->name != nullptr) {
        xassert(col->node == NULL);
        index_name(lp->c_tree, col);
    }
}

const char *lpx_get_prob_name(LPX *lp) {
    return copy_name(lp, lp->name);
}

const char *lpx_get_obj_name(LPX *lp) {
    return copy_name(lp, lp->obj);
}

const char *lpx_get_row_name(LPX *lp, int i) {
    return copy_name(lp, row_of(lp, i, "lpx_get_row_name")->name);
}

const char *lpx_get_col_name(LPX *lp, int j) {
    return copy_name(lp, col_of(lp, j, "lpx_get_col_name")->name);
}
}
