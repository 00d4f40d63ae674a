// The current subproblem as the suite's callers see it: the routines of the
// enumeration tree, checked against the event being served, with column
// kinds, the caller's marks and links, and the LP solution.

#include <cmath>

#include "ios/ios_internal.h"

using namespace ovx::ios;
namespace tree = ovx::iet;

namespace {

// Handed to tree::del_rows as a callback, with the suite itself as ctx. The atom must go back to
// row_pool, the pool from which ios_add_rows and attach_solution take the locl records. The other
// record of a row, glob->link, comes from rgd_pool and is freed by the tree's deletion hook
// instead.
void release_row(void *ctx, void *locl) {
    dmp_free_atom(static_cast<IOS *>(ctx)->row_pool, locl);
}

// The same for a column's locl record, which comes from col_pool.
void release_col(void *ctx, void *locl) {
    dmp_free_atom(static_cast<IOS *>(ctx)->col_pool, locl);
}

// An integer column needs integral bounds of its type.
void check_integral(int j, int type, double lb, double ub, const char *who) {
    using ovx::iet::kDigits;
    // Only the bounds that the type uses are looked at. With lb = 2 and ub = 3.5, type IET_LO
    // passes, while IET_DB is refused for its ub. A free column has nothing to test.
    if ((type == IET_LO || type == IET_DB) && lb != std::floor(lb))
        lib_fault("%s: j = %d; lb = %.*g; integer column needs integer lower bound", who, j,
                  kDigits, lb);
    if ((type == IET_UP || type == IET_DB) && ub != std::floor(ub))
        lib_fault("%s: j = %d; ub = %.*g; integer column needs integer upper bound", who, j,
                  kDigits, ub);
    // A fixed column is judged by lb alone; ub is ignored.
    if (type == IET_FX && lb != std::floor(lb))
        lib_fault("%s: j = %d; fx = %.*g; integer column needs integer fixed value", who, j,
                  kDigits, lb);
}

// Row i or column j for a query, with the number 0 answering for what a
// deletion event is deleting.
IOSRGD *row_attr(IOS *ios, int i, const char *who) {
    // Outside a deletion event the number 0 gets no special meaning and goes on to the ordinary
    // checks below.
    if (i == 0 && (on(ios->event) & kDeletion) != 0) {
        // The pointer is non-null only while the deletion of a row is being reported, so the
        // deletion of something else cannot answer for row 0.
        xassert(ios->hook_link.rgd != NULL);
        return ios->hook_link.rgd;
    }
    check_event(ios, kQuery, who);
    // Called for its check of i; the row it returns is not needed.
    tree::row_of(ios->tree, i, who);
    return row_data(ios, i);
}

IOSCGD *col_attr(IOS *ios, int j, const char *who) {
    // As in row_attr, but answered from hook_link.cgd, which is set only while a column's deletion
    // is being reported.
    if (j == 0 && (on(ios->event) & kDeletion) != 0) {
        xassert(ios->hook_link.cgd != NULL);
        return ios->hook_link.cgd;
    }
    check_event(ios, kQuery, who);
    tree::col_of(ios->tree, j, who);
    return col_data(ios, j);
}

// The gate of the reading routines: the event is checked first, then the current subproblem. It
// returns the tree so that a call can stand directly as the argument of a tree routine.
IET *query(IOS *ios, const char *who) {
    check_event(ios, kQuery, who);
    tree::require_curr(ios->tree, who);
    return ios->tree;
}

// The gate of the modifying routines. The caller passes the mask of events in which its change is
// allowed. Unlike query, it does not call require_curr.
IET *edit(IOS *ios, unsigned allowed, const char *who) {
    check_event(ios, allowed, who);
    return ios->tree;
}

} // namespace

namespace ovx::ios {

// Changes the bounds without an event check and without note_edit. ios_set_col_bnds adds both
// around this call; code that calls it directly gets neither.
void set_col_bnds(IOS *ios, int j, int type, double lb, double ub, const char *who) {
    tree::col_of(ios->tree, j, who);
    // The range test, which relies on the type constants being consecutive, lets an unknown type
    // pass on to the tree routine instead of judging it here. Integrality is tested before the
    // change, so a bad bound is reported while the old ones still stand.
    if (IET_FR <= type && type <= IET_FX && col_data(ios, j)->kind == IOS_INT)
        check_integral(j, type, lb, ub, who);
    tree::set_col_bnds(ios->tree, j, type, lb, ub, who);
}

} // namespace ovx::ios

extern "C" {

int ios_get_num_rows(IOS *ios) {
    return query(ios, "ios_get_num_rows")->m;
}

int ios_get_num_cols(IOS *ios) {
    return query(ios, "ios_get_num_cols")->n;
}

int ios_get_num_nz(IOS *ios) {
    return query(ios, "ios_get_num_nz")->nz;
}

// Each new row needs two records before anyone reads it: one under glob->link for the caller's
// mark and link, and one under locl for the LP solution.
int ios_add_rows(IOS *ios, int nrs) {
    IET *iet = edit(ios, kEditRows, "ios_add_rows");
    // Must be read before add_rows changes the count. With 5 rows and nrs = 3, the loop fills rows
    // 6 to 8 and 8 is returned.
    int first = iet->m + 1;
    int m = tree::add_rows(iet, nrs, "ios_add_rows");
    for (int i = first; i <= m; i++) {
        auto *rgd = static_cast<IOSRGD *>(dmp_get_atom(ios->rgd_pool));
        rgd->mark = rgd->link = 0;
        // The two records live for different spans. This one stays with the row until the deletion
        // hook frees it, while locl is freed at each freeze and allocated anew at each revive.
        iet->row[i]->glob->link = rgd;
        auto *row = static_cast<IOSROW *>(dmp_get_atom(ios->row_pool));
        row->prim = row->dual = row->pi = 0.0;
        iet->row[i]->locl = row;
    }
    note_edit(ios);
    return m;
}

int ios_add_cols(IOS *ios, int ncs) {
    IET *iet = edit(ios, kEditCols, "ios_add_cols");
    int first = iet->n + 1;
    int n = tree::add_cols(iet, ncs, "ios_add_cols");
    for (int j = first; j <= n; j++) {
        auto *cgd = static_cast<IOSCGD *>(dmp_get_atom(ios->cgd_pool));
        // A new column starts as continuous, so its bounds need no integrality test yet;
        // ios_set_col_kind makes that test if the column is turned into an integer one.
        cgd->kind = IOS_CONT;
        cgd->mark = cgd->link = 0;
        iet->col[j]->glob->link = cgd;
        auto *col = static_cast<IOSCOL *>(dmp_get_atom(ios->col_pool));
        col->prim = col->dual = 0.0;
        col->frac = 0;
        iet->col[j]->locl = col;
    }
    note_edit(ios);
    return n;
}

// The two records of a row leave by different routes: locl through release_row, and the caller's
// mark and link through the tree's hook, which raises IOS_V_DELROW before it frees them.
void ios_del_rows(IOS *ios, int nrs, const int num[]) {
    tree::del_rows(edit(ios, kEditRows, "ios_del_rows"), nrs, num, "ios_del_rows", release_row,
                   ios);
    note_edit(ios);
}

void ios_del_cols(IOS *ios, int ncs, const int num[]) {
    tree::del_cols(edit(ios, kEditCols, "ios_del_cols"), ncs, num, "ios_del_cols", release_col,
                   ios);
    note_edit(ios);
}

// A name has no part in the LP, so there is no note_edit here, unlike in the routines that change
// bounds, coefficients or statuses.
void ios_set_row_name(IOS *ios, int i, const char *name) {
    tree::set_row_name(edit(ios, kEdit, "ios_set_row_name"), i, name, "ios_set_row_name");
}

void ios_set_col_name(IOS *ios, int j, const char *name) {
    tree::set_col_name(edit(ios, kEdit, "ios_set_col_name"), j, name, "ios_set_col_name");
}

const char *ios_get_row_name(IOS *ios, int i) {
    return tree::get_row_name(query(ios, "ios_get_row_name"), i, "ios_get_row_name");
}

const char *ios_get_col_name(IOS *ios, int j) {
    return tree::get_col_name(query(ios, "ios_get_col_name"), j, "ios_get_col_name");
}

void ios_set_row_bnds(IOS *ios, int i, int type, double lb, double ub) {
    tree::set_row_bnds(edit(ios, kEdit, "ios_set_row_bnds"), i, type, lb, ub, "ios_set_row_bnds");
    note_edit(ios);
}

void ios_set_col_bnds(IOS *ios, int j, int type, double lb, double ub) {
    // Called for the event check alone; the shared set_col_bnds takes the suite, not the tree.
    edit(ios, kEdit, "ios_set_col_bnds");
    set_col_bnds(ios, j, type, lb, ub, "ios_set_col_bnds");
    note_edit(ios);
}

int ios_get_row_bnds(IOS *ios, int i, double *lb, double *ub) {
    return tree::get_row_bnds(query(ios, "ios_get_row_bnds"), i, lb, ub, "ios_get_row_bnds");
}

int ios_get_col_bnds(IOS *ios, int j, double *lb, double *ub) {
    return tree::get_col_bnds(query(ios, "ios_get_col_bnds"), j, lb, ub, "ios_get_col_bnds");
}

void ios_set_col_kind(IOS *ios, int j, int kind) {
    const char *who = "ios_set_col_kind";
    IETCOL *col = tree::col_of(edit(ios, kEdit, who), j, who);
    if (kind != IOS_CONT && kind != IOS_INT)
        lib_fault("%s: j = %d; kind = %d; invalid column kind", who, j, kind);
    // Tests the bounds the column already has. With the test in set_col_bnds this keeps integer
    // columns on integral bounds whichever call comes first: a column of type IET_DB with bounds 0
    // and 2.5 must get a new upper bound before it can become integer.
    if (kind == IOS_INT) check_integral(j, col->type, col->lb, col->ub, who);
    col_data(ios, j)->kind = kind;
    note_edit(ios);
}

int ios_get_col_kind(IOS *ios, int j) {
    tree::col_of(query(ios, "ios_get_col_kind"), j, "ios_get_col_kind");
    return col_data(ios, j)->kind;
}

void ios_set_obj_coef(IOS *ios, int j, double coef) {
    tree::set_obj_coef(edit(ios, kEdit, "ios_set_obj_coef"), j, coef, "ios_set_obj_coef");
    note_edit(ios);
}

double ios_get_obj_coef(IOS *ios, int j) {
    return tree::get_obj_coef(query(ios, "ios_get_obj_coef"), j, "ios_get_obj_coef");
}

void ios_set_obj_dir(IOS *ios, int dir) {
    // The direction has an event mask of its own and is kept in the suite, so neither the tree nor
    // note_edit is involved.
    check_event(ios, kEditDir, "ios_set_obj_dir");
    if (dir != IOS_MIN && dir != IOS_MAX)
        lib_fault("ios_set_obj_dir: dir = %d; invalid direction flag", dir);
    ios->dir = dir;
}

int ios_get_obj_dir(IOS *ios) {
    // Not query, because the direction belongs to the whole suite and can be read without a
    // current subproblem.
    check_event(ios, kQuery, "ios_get_obj_dir");
    return ios->dir;
}

void ios_set_mat_row(IOS *ios, int i, int len, const int ind[], const double val[]) {
    tree::set_mat_row(edit(ios, kEdit, "ios_set_mat_row"), i, len, ind, val, "ios_set_mat_row");
    note_edit(ios);
}

void ios_set_mat_col(IOS *ios, int j, int len, const int ind[], const double val[]) {
    tree::set_mat_col(edit(ios, kEdit, "ios_set_mat_col"), j, len, ind, val, "ios_set_mat_col");
    note_edit(ios);
}

int ios_get_mat_row(IOS *ios, int i, int ind[], double val[]) {
    return tree::get_mat_row(query(ios, "ios_get_mat_row"), i, ind, val, "ios_get_mat_row");
}

int ios_get_mat_col(IOS *ios, int j, int ind[], double val[]) {
    return tree::get_mat_col(query(ios, "ios_get_mat_col"), j, ind, val, "ios_get_mat_col");
}

void ios_set_row_stat(IOS *ios, int i, int stat) {
    tree::set_row_stat(edit(ios, kEdit, "ios_set_row_stat"), i, stat, "ios_set_row_stat");
    note_edit(ios);
}

void ios_set_col_stat(IOS *ios, int j, int stat) {
    tree::set_col_stat(edit(ios, kEdit, "ios_set_col_stat"), j, stat, "ios_set_col_stat");
    note_edit(ios);
}

void ios_set_row_attr(IOS *ios, int i, int mark, int link) {
    // The query mask is enough, since marks and links are the caller's own data and do not affect
    // the LP; for the same reason there is no note_edit.
    check_event(ios, kQuery, "ios_set_row_attr");
    // The number 0 has no special case here: the data of a row being deleted can be read through
    // row_attr but not set.
    tree::row_of(ios->tree, i, "ios_set_row_attr");
    IOSRGD *rgd = row_data(ios, i);
    rgd->mark = mark;
    rgd->link = link;
}

void ios_set_col_attr(IOS *ios, int j, int mark, int link) {
    check_event(ios, kQuery, "ios_set_col_attr");
    tree::col_of(ios->tree, j, "ios_set_col_attr");
    IOSCGD *cgd = col_data(ios, j);
    cgd->mark = mark;
    cgd->link = link;
}

int ios_get_row_mark(IOS *ios, int i) {
    // During IOS_V_DELROW, i = 0 gives the mark of the row that is going; the link and the column
    // routines work alike in their own events.
    return row_attr(ios, i, "ios_get_row_mark")->mark;
}

int ios_get_col_mark(IOS *ios, int j) {
    return col_attr(ios, j, "ios_get_col_mark")->mark;
}

int ios_get_row_link(IOS *ios, int i) {
    return row_attr(ios, i, "ios_get_row_link")->link;
}

int ios_get_col_link(IOS *ios, int j) {
    return col_attr(ios, j, "ios_get_col_link")->link;
}

int ios_check_name(IOS *ios, const char *name) {
    // Run for its checks only; the name itself is tested without the tree.
    query(ios, "ios_check_name");
    return tree::check_name(name);
}

int ios_p_status(IOS *ios) {
    query(ios, "ios_p_status");
    // Holds IOS_UNDEF after each reset_solution, as does the dual status.
    return ios->p_stat;
}

int ios_d_status(IOS *ios) {
    query(ios, "ios_d_status");
    return ios->d_stat;
}

int ios_get_row_soln(IOS *ios, int i, double *prim, double *dual) {
    IETROW *row = tree::row_of(query(ios, "ios_get_row_soln"), i, "ios_get_row_soln");
    // Either output pointer may be null if the value is not wanted. The values come from the locl
    // record, while the returned status is kept in the tree's own row.
    if (prim != nullptr) *prim = row_soln(ios, i)->prim;
    if (dual != nullptr) *dual = row_soln(ios, i)->dual;
    return row->stat;
}

int ios_get_col_soln(IOS *ios, int j, double *prim, double *dual) {
    IETCOL *col = tree::col_of(query(ios, "ios_get_col_soln"), j, "ios_get_col_soln");
    if (prim != nullptr) *prim = col_soln(ios, j)->prim;
    if (dual != nullptr) *dual = col_soln(ios, j)->dual;
    return col->stat;
}

double ios_get_row_pi(IOS *ios, int i) {
    tree::row_of(query(ios, "ios_get_row_pi"), i, "ios_get_row_pi");
    return row_soln(ios, i)->pi;
}

int ios_is_col_frac(IOS *ios, int j) {
    tree::col_of(query(ios, "ios_is_col_frac"), j, "ios_is_col_frac");
    // New columns and reset_solution set the flag to 0, so 0 alone does not show that an LP has
    // been solved with an integral value here.
    return col_soln(ios, j)->frac;
}

} // extern "C"
