// The implicit enumeration tree as the integer optimization suite uses it:
// every routine takes the name that its messages begin with, so that the
// suite's wrappers fault in their own names.

#ifndef OVIX_SRC_IOS_IET_INTERNAL_H
#define OVIX_SRC_IOS_IET_INTERNAL_H

#include "env/lib_internal.h"
#include "ovix/iet.h"

namespace ovx::iet {

// Precision of the numbers in messages.
constexpr int kDigits = 15;

// Node p, or NULL if p names no node.
inline IETNPD *find_node(const IET *iet, int p) {
    if (!(1 <= p && p <= iet->nslots)) return nullptr;
    return iet->slot[p].node;
}

// Node p; an invalid p is fatal.
inline IETNPD *node_of(const IET *iet, int p, const char *who) {
    IETNPD *node = find_node(iet, p);
    if (node == nullptr) lib_fault("%s: p = %d; invalid subproblem reference number", who, p);
    return node;
}

inline void require_curr(const IET *iet, const char *who) {
    if (iet->curr == nullptr) lib_fault("%s: current subproblem does not exist", who);
}

// Row i (column j) of the current subproblem, which must exist.
inline IETROW *row_of(const IET *iet, int i, const char *who) {
    require_curr(iet, who);
    if (!(1 <= i && i <= iet->m)) lib_fault("%s: i = %d; row number out of range", who, i);
    return iet->row[i];
}

inline IETCOL *col_of(const IET *iet, int j, const char *who) {
    require_curr(iet, who);
    if (!(1 <= j && j <= iet->n)) lib_fault("%s: j = %d; column number out of range", who, j);
    return iet->col[j];
}

// Descriptors chained through their temp field, in order.
template <typename Desc>
struct TempChain {
    Desc *first = nullptr, *last = nullptr;
    int count = 0;
    void append(Desc *desc) {
        desc->temp = nullptr;
        if (last == nullptr)
            first = desc;
        else
            last->temp = desc;
        last = desc;
        count++;
    }
};

// Called for the user pointer of every row (column) record that a deletion frees.
using ReleaseLocl = void (*)(void *ctx, void *locl);

int next_node(IET *iet, int p, const char *who);
int up_node(IET *iet, int p, const char *who);
int prev_node(IET *iet, int p, const char *who);
int pseudo_root(IET *iet);
void revive(IET *iet, int p, const char *who);
void freeze(IET *iet, const char *who);
void clone(IET *iet, int p, int nnn, int ref[], const char *who);
void delete_node(IET *iet, int p, const char *who);

int add_rows(IET *iet, int nrs, const char *who);
int add_cols(IET *iet, int ncs, const char *who);
void del_rows(IET *iet, int nrs, const int num[], const char *who, ReleaseLocl release, void *ctx);
void del_cols(IET *iet, int ncs, const int num[], const char *who, ReleaseLocl release, void *ctx);
void set_row_name(IET *iet, int i, const char *name, const char *who);
void set_col_name(IET *iet, int j, const char *name, const char *who);
const char *get_row_name(IET *iet, int i, const char *who);
const char *get_col_name(IET *iet, int j, const char *who);
void set_row_bnds(IET *iet, int i, int type, double lb, double ub, const char *who);
void set_col_bnds(IET *iet, int j, int type, double lb, double ub, const char *who);
int get_row_bnds(IET *iet, int i, double *lb, double *ub, const char *who);
int get_col_bnds(IET *iet, int j, double *lb, double *ub, const char *who);
void set_obj_coef(IET *iet, int j, double coef, const char *who);
double get_obj_coef(IET *iet, int j, const char *who);
void set_mat_row(IET *iet, int i, int len, const int ind[], const double val[], const char *who);
void set_mat_col(IET *iet, int j, int len, const int ind[], const double val[], const char *who);
int get_mat_row(IET *iet, int i, int ind[], double val[], const char *who);
int get_mat_col(IET *iet, int j, int ind[], double val[], const char *who);
void set_row_stat(IET *iet, int i, int stat, const char *who);
void set_col_stat(IET *iet, int j, int stat, const char *who);
int check_name(const char *name);

// Row (column) records with the defaults of a new row (column): free with
// zero bounds and basic (fixed at zero, coefficient 0, non-basic fixed);
// the pattern belongs to the descriptor's host.
IETROW *new_row(IET *iet, IETRGD *glob);
IETCOL *new_col(IET *iet, IETCGD *glob);

// Links an element at the head of its row's and its column's lists.
void link_aij(IET *iet, IETAIJ *aij);

// Calls the hook, if any, for a descriptor or node that disappears.
void call_hook(IET *iet, int event, STR *name, void *link);

} // namespace ovx::iet

#endif
