// The current subproblem of the implicit enumeration tree: rows and
// columns, names and user pointers, bounds, objective, coefficient patterns
// and statuses.

#include <cmath>

#include "ios/iet_internal.h"

using namespace ovx::iet;

namespace {

// Takes the element out of its row's list and nothing else: the column list, nz and the element's
// storage are left to set_pattern. The row must still have its number, since the record is looked
// up by it.
void unlink_from_row(IET *iet, IETAIJ *aij) {
    IETROW *row = iet->row[aij->row->i];
    if (aij->r_prev == nullptr)
        row->ptr = aij->r_next;
    else
        aij->r_prev->r_next = aij->r_next;
    if (aij->r_next != nullptr) aij->r_next->r_prev = aij->r_prev;
}

// Mirror of unlink_from_row over the c_ pointers. set_pattern calls one of the two for an element,
// that of the other side, because it drops its own list whole.
void unlink_from_col(IET *iet, IETAIJ *aij) {
    IETCOL *col = iet->col[aij->col->j];
    if (aij->c_prev == nullptr)
        col->ptr = aij->c_next;
    else
        aij->c_prev->c_next = aij->c_next;
    if (aij->c_next != nullptr) aij->c_next->c_prev = aij->c_prev;
}

// link stays null until freeze threads it; before that the element is reached through the row and
// column lists that link_aij fills.
IETAIJ *new_aij(IET *iet, IETRGD *rgd, IETCGD *cgd, double val) {
    auto *aij = static_cast<IETAIJ *>(dmp_get_atom(iet->aij_pool));
    aij->row = rgd;
    aij->col = cgd;
    aij->val = val;
    aij->link = nullptr;
    link_aij(iet, aij);
    return aij;
}

// What the routines on rows and on columns do alike, told apart by a side.
struct RowSide {
    using Rec = IETROW;
    using Desc = IETRGD;
    static constexpr int kDelEvent = IET_DEL_ROW;
    static constexpr const char *kNoun = "row";
    static constexpr const char *kArg = "i";
    static constexpr const char *kDuplicate = "duplicate column indices not allowed";
    static IETROW *checked(IET *iet, int i, const char *who) { return row_of(iet, i, who); }
    static IETRGD *desc_of(const IETAIJ *aij) { return aij->row; }
    static IETAIJ *next_in_list(const IETAIJ *aij) { return aij->r_next; }
    static void unlink(IET *iet, IETAIJ *aij) { unlink_from_row(iet, aij); }
    static void make_aij(IET *iet, IETRGD *mine, IETCGD *other, double val) {
        new_aij(iet, mine, other, val);
    }
    static IETROW **&recs(IET *iet) { return iet->row; }
    static int &count(IET *iet) { return iet->m; }
    static int &capacity(IET *iet) { return iet->m_max; }
    static int &number(IETRGD *rgd) { return rgd->i; }
    static IETRGD *&added(IETNPD *node) { return node->r_add; }
    static IETDQE *&deleted(IETNPD *node) { return node->r_del; }
    static DMP *desc_pool(IET *iet) { return iet->rgd_pool; }
    static DMP *rec_pool(IET *iet) { return iet->row_pool; }
    static IETROW *make(IET *iet, IETRGD *rgd) { return new_row(iet, rgd); }
    static void clear_pattern(IET *iet, int i, const char *who) {
        set_mat_row(iet, i, 0, nullptr, nullptr, who);
    }
};

struct ColSide {
    using Rec = IETCOL;
    using Desc = IETCGD;
    static constexpr int kDelEvent = IET_DEL_COL;
    static constexpr const char *kNoun = "column";
    static constexpr const char *kArg = "j";
    // The wording that callers of the column form match, kept as it reads.
    static constexpr const char *kDuplicate = "duplicate row indices now allowed";
    static IETCOL *checked(IET *iet, int j, const char *who) { return col_of(iet, j, who); }
    static IETCGD *desc_of(const IETAIJ *aij) { return aij->col; }
    static IETAIJ *next_in_list(const IETAIJ *aij) { return aij->c_next; }
    static void unlink(IET *iet, IETAIJ *aij) { unlink_from_col(iet, aij); }
    // The arguments swap places, as new_aij wants the row first on either side.
    static void make_aij(IET *iet, IETCGD *mine, IETRGD *other, double val) {
        new_aij(iet, other, mine, val);
    }
    static IETCOL **&recs(IET *iet) { return iet->col; }
    static int &count(IET *iet) { return iet->n; }
    static int &capacity(IET *iet) { return iet->n_max; }
    static int &number(IETCGD *cgd) { return cgd->j; }
    static IETCGD *&added(IETNPD *node) { return node->c_add; }
    static IETDQE *&deleted(IETNPD *node) { return node->c_del; }
    static DMP *desc_pool(IET *iet) { return iet->cgd_pool; }
    static DMP *rec_pool(IET *iet) { return iet->col_pool; }
    static IETCOL *make(IET *iet, IETCGD *cgd) { return new_col(iet, cgd); }
    static void clear_pattern(IET *iet, int j, const char *who) {
        set_mat_col(iet, j, 0, nullptr, nullptr, who);
    }
};

// Replaces the pattern of row (column) k of Side; the indices are of the Other side.
template <typename Side, typename Other>
void set_pattern(IET *iet, int k, int len, const int ind[], const double val[], const char *who) {
    auto *rec = Side::checked(iet, k, who);
    IETNPD *curr = iet->curr;
    // Elements of ancestors stay in their owners' storage.
    for (IETAIJ *aij = rec->ptr, *next; aij != nullptr; aij = next) {
        next = Side::next_in_list(aij);
        auto *other = Other::recs(iet)[Other::number(Other::desc_of(aij))];
        Other::unlink(iet, aij);
        iet->nz--;
        // An element belongs to the current node exactly if its row or its column was set here.
        // When row 2 was set by an ancestor and column 7 by this node, their common element was
        // made here and is freed. If both were set by ancestors it is just unlinked, as an
        // ancestor's stored chain still holds it.
        if (rec->set_by == curr || other->set_by == curr) dmp_free_atom(iet->aij_pool, aij);
    }
    // The other side's lists were mended one element at a time; this side's list is dropped as a
    // whole.
    rec->ptr = nullptr;
    if (!(0 <= len && len <= Other::count(iet)))
        lib_fault("%s: %s = %d; len = %d; invalid %s length", who, Side::kArg, k, len, Side::kNoun);
    // Both arrays are read from index 1; with len 0 they are not touched and may be null.
    for (int t = 1; t <= len; t++) {
        int o = ind[t];
        if (!(1 <= o && o <= Other::count(iet)))
            lib_fault("%s: %s = %d; ind[%d] = %d; %s index out of range", who, Side::kArg, k, t, o,
                      Other::kNoun);
        // The duplicate test depends on the clearing above: with no old elements of this row left,
        // a column headed by one must have got it in this call. For ind = 3, 5, 3 the third step
        // finds this row's element heading column 3 and reports the repeat.
        auto *other = Other::recs(iet)[o];
        // New elements go to the head of the other side's lists.
        if (other->ptr != nullptr && Side::desc_of(other->ptr) == rec->glob)
            lib_fault("%s: %s = %d; ind[%d] = %d; %s", who, Side::kArg, k, t, o, Side::kDuplicate);
        if (val[t] == 0.0)
            lib_fault("%s: %s = %d; ind[%d] = %d; zero element not allowed", who, Side::kArg, k, t,
                      o);
        Side::make_aij(iet, rec->glob, other->glob, val[t]);
    }
    // Set for len 0 as well, so that freeze stores an inherited row that was emptied and the
    // ancestors' elements stay hidden.
    rec->set_by = curr;
}

// Walks the list from its head, where the newest elements are: after setting ind = 2, 5 the
// indices come back as 5, 2. Either array may be null, and the length is returned all the same.
template <typename Side, typename Other>
int get_pattern(IET *iet, int k, int ind[], double val[], const char *who) {
    int len = 0;
    for (IETAIJ *aij = Side::checked(iet, k, who)->ptr; aij != nullptr;
         aij = Side::next_in_list(aij)) {
        len++;
        if (ind != nullptr) ind[len] = Other::number(Other::desc_of(aij));
        if (val != nullptr) val[len] = aij->val;
    }
    return len;
}

// Appends cnt rows or columns, each with a new descriptor and a default record, and returns the
// number of the last: with 4 present, adding 3 returns 7 and the new ones are 5 to 7. The
// descriptors join the current node's added list in that order.
template <typename Side>
int add_items(IET *iet, int cnt, const char *who, const char *arg) {
    using Desc = typename Side::Desc;
    require_curr(iet, who);
    if (cnt < 1) lib_fault("%s: %s = %d; invalid parameter", who, arg, cnt);
    IETNPD *curr = iet->curr;
    int old = Side::count(iet);
    // Summed as unsigned so that an overflow wraps to a negative int, which the assertion catches,
    // instead of being undefined.
    int total = static_cast<int>(static_cast<unsigned>(old) + static_cast<unsigned>(cnt));
    xassert(total > 0);
    if (total > Side::capacity(iet)) {
        int cap = Side::capacity(iet);
        // Doubling from 100 for a total of 350 gives 200, then 400. The array gets one slot more,
        // as numbering starts at 1.
        while (cap < total) {
            cap = static_cast<int>(2u * static_cast<unsigned>(cap));
            xassert(cap > 0);
        }
        auto **recs = ovx::alloc<typename Side::Rec *>(1 + cap);
        recs[0] = nullptr;
        for (int k = 1; k <= old; k++) recs[k] = Side::recs(iet)[k];
        lib_ufree(Side::recs(iet));
        Side::recs(iet) = recs;
        Side::capacity(iet) = cap;
    }
    // What this node introduced are the last rows (columns) of its subproblem.
    Desc *tail = nullptr;
    if (old > 0 && Side::recs(iet)[old]->glob->host == curr) tail = Side::recs(iet)[old]->glob;
    // The last record being introduced here must agree with the added list being non-empty;
    // del_items rebuilds that list to keep the two in step.
    xassert((tail == nullptr) == (Side::added(curr) == nullptr));
    xassert(tail == nullptr || tail->next == nullptr);
    for (int k = old + 1; k <= total; k++) {
        auto *desc = static_cast<Desc *>(dmp_get_atom(Side::desc_pool(iet)));
        desc->host = curr;
        desc->name = nullptr;
        Side::number(desc) = k;
        desc->link = nullptr;
        desc->temp = nullptr;
        desc->next = nullptr;
        if (tail == nullptr)
            Side::added(curr) = desc;
        else
            tail->next = desc;
        tail = desc;
        // The descriptor needs its host before this call, since the new record takes set_by from
        // it.
        Side::recs(iet)[k] = Side::make(iet, desc);
    }
    Side::count(iet) = total;
    return total;
}

// Works in passes: check, clear and mark the given numbers; compact the array; rebuild the added
// list; free the descriptors introduced here. What remains keeps its order and closes up, so
// numbers held by a caller may change.
template <typename Side>
void del_items(IET *iet, int cnt, const int num[], const char *who, const char *arg,
               ReleaseLocl release, void *ctx) {
    using Desc = typename Side::Desc;
    using Rec = typename Side::Rec;
    require_curr(iet, who);
    if (cnt < 1) lib_fault("%s: %s = %d; invalid parameter", who, arg, cnt);
    IETNPD *curr = iet->curr;
    Rec **recs = Side::recs(iet);
    // Number 0 marks what goes.
    for (int t = 1; t <= cnt; t++) {
        int k = num[t];
        if (!(1 <= k && k <= Side::count(iet)))
            lib_fault("%s: num[%d] = %d; %s number out of range", who, t, k, Side::kNoun);
        // The mark from an earlier turn is still there, so num = 3, 3 stops at t = 2.
        if (Side::number(recs[k]->glob) == 0)
            lib_fault("%s: num[%d] = %d; duplicate %s numbers not allowed", who, t, k, Side::kNoun);
        // Clearing comes before the record is freed, so that no list of the other side still holds
        // an element of it.
        Side::clear_pattern(iet, k, who);
        Side::number(recs[k]->glob) = 0;
    }
    ovx::iet::TempChain<Desc> gone;
    int kept = 0;
    for (int k = 1; k <= Side::count(iet); k++) {
        Rec *rec = recs[k];
        Desc *desc = rec->glob;
        if (Side::number(desc) != 0) {
            // kept never passes k, so no unread slot is overwritten. With 5 rows and 2 and 4
            // deleted, the old 1, 3, 5 become 1, 2, 3.
            Side::number(desc) = ++kept;
            recs[kept] = rec;
            continue;
        }
        // Called while the record still exists, as locl is lost with it.
        if (release != nullptr) release(ctx, rec->locl);
        if (desc->host == curr) {
            gone.append(desc);
        } else {
            // An inherited descriptor is not freed, because the ancestor that introduced it still
            // lists it; the entry makes mark_deleted leave it out when this node is revived.
            auto *dqe = static_cast<IETDQE *>(dmp_get_atom(iet->dqe_pool));
            dqe->u = desc;
            dqe->next = Side::deleted(curr);
            Side::deleted(curr) = dqe;
        }
        dmp_free_atom(Side::rec_pool(iet), rec);
    }
    Side::count(iet) = kept;
    Desc *added = nullptr;
    // Survivors introduced here sit at the end, so walking back from kept finds them and relinks
    // them in order. If 3, 4, 5 are new and 4 goes, the list holds the old 3 and 5, now numbered 3
    // and 4.
    for (int k = kept; k >= 1 && recs[k]->glob->host == curr; k--) {
        recs[k]->glob->next = added;
        added = recs[k]->glob;
    }
    Side::added(curr) = added;
    // Introduced here, so gone for good.
    for (Desc *desc = gone.first, *next; desc != nullptr; desc = next) {
        next = desc->temp;
        // The hook gets name and link before either is gone; next was saved because temp goes with
        // the descriptor.
        call_hook(iet, Side::kDelEvent, desc->name, desc->link);
        if (desc->name != nullptr) delete_str(desc->name);
        dmp_free_atom(Side::desc_pool(iet), desc);
    }
}

// A null name removes the present one. The name is held in the descriptor, so it is shared by the
// nodes whose subproblems have this row or column, and freezing does not undo it.
template <typename Desc>
void set_name(IET *iet, Desc *desc, const char *name, const char *who, const char *arg, int k) {
    if (name == nullptr) {
        if (desc->name != nullptr) delete_str(desc->name);
        desc->name = nullptr;
        return;
    }
    if (check_name(name) != 0) lib_fault("%s: %s = %d; invalid name", who, arg, k);
    if (desc->name == nullptr) desc->name = create_str(iet->str_pool);
    set_str(desc->name, name);
}

const char *get_name(IET *iet, STR *name) {
    return name == nullptr ? nullptr : get_str(iet->str_buf, name);
}

// Relies on the type constants running without gaps from IET_FR to IET_FX; store_bounds treats
// what is left after its four cases as fixed.
bool valid_type(int type) {
    return IET_FR <= type && type <= IET_FX;
}

bool valid_stat(int stat) {
    return IET_BS <= stat && stat <= IET_NS;
}

// Stores type and bounds by the bound rules; a non-basic variable moves to
// the status that its new type allows.
template <typename Rec>
void store_bounds(Rec *rec, int type, double lb, double ub) {
    rec->type = type;
    // Bounds that the type does not use are stored as 0.0, so a stray argument cannot make freeze
    // see a change: IET_LO with lb = 2, ub = 99 keeps 2 and 0. A fixed variable takes lb for both
    // and ignores ub.
    switch (type) {
    case IET_FR:
        rec->lb = rec->ub = 0.0;
        break;
    case IET_LO:
        rec->lb = lb, rec->ub = 0.0;
        break;
    case IET_UP:
        rec->lb = 0.0, rec->ub = ub;
        break;
    case IET_DB:
        rec->lb = lb, rec->ub = ub;
        break;
    default:
        rec->lb = rec->ub = lb;
        break;
    }
    if (rec->stat == IET_BS) return;
    switch (type) {
    case IET_FR:
        rec->stat = IET_NF;
        break;
    case IET_LO:
        rec->stat = IET_NL;
        break;
    case IET_UP:
        rec->stat = IET_NU;
        break;
    case IET_FX:
        rec->stat = IET_NS;
        break;
    default:
        // A double-bounded variable keeps its side if it has one; otherwise it goes to the bound
        // nearer zero, the lower on a tie. Bounds -5 and 3 give IET_NU, 0 and 10 give IET_NL.
        if (rec->stat != IET_NL && rec->stat != IET_NU)
            rec->stat = std::fabs(rec->ub) >= std::fabs(rec->lb) ? IET_NL : IET_NU;
        break;
    }
}

// A non-basic request is fitted to the type, not refused: IET_NU on an IET_LO row becomes IET_NL.
// With two bounds, a status that names neither side falls back to IET_NL, without the comparison
// that store_bounds makes.
template <typename Rec>
void store_status(Rec *rec, int stat) {
    if (stat != IET_BS) {
        switch (rec->type) {
        case IET_FR:
            stat = IET_NF;
            break;
        case IET_LO:
            stat = IET_NL;
            break;
        case IET_UP:
            stat = IET_NU;
            break;
        case IET_FX:
            stat = IET_NS;
            break;
        default:
            if (stat != IET_NL && stat != IET_NU) stat = IET_NL;
            break;
        }
    }
    rec->stat = stat;
}

template <typename Rec>
int read_bounds(const Rec *rec, double *lb, double *ub) {
    if (lb != nullptr) *lb = rec->lb;
    if (ub != nullptr) *ub = rec->ub;
    return rec->type;
}

} // namespace

namespace ovx::iet {

// A new row is free and basic, with old values equal to the current ones. freeze stores nothing
// for a row left like this and revive gets the values back from here, so both rely on the same
// defaults.
IETROW *new_row(IET *iet, IETRGD *glob) {
    auto *row = static_cast<IETROW *>(dmp_get_atom(iet->row_pool));
    row->glob = glob;
    row->type = row->old_type = IET_FR;
    row->lb = row->ub = row->old_lb = row->old_ub = 0.0;
    row->set_by = glob->host;
    row->ptr = nullptr;
    row->stat = row->old_stat = IET_BS;
    row->locl = nullptr;
    return row;
}

// A new column starts fixed at zero and non-basic, so it adds nothing to the objective or the rows
// until its bounds are set.
IETCOL *new_col(IET *iet, IETCGD *glob) {
    auto *col = static_cast<IETCOL *>(dmp_get_atom(iet->col_pool));
    col->glob = glob;
    col->type = col->old_type = IET_FX;
    col->lb = col->ub = col->old_lb = col->old_ub = 0.0;
    col->coef = col->old_coef = 0.0;
    col->set_by = glob->host;
    col->ptr = nullptr;
    col->stat = col->old_stat = IET_NS;
    col->locl = nullptr;
    return col;
}

// Puts the element at the head of both lists, so both descriptors must have non-zero numbers. It
// serves new elements and stored ones on revival, and does not test whether the pair is linked
// already.
void link_aij(IET *iet, IETAIJ *aij) {
    IETROW *row = iet->row[aij->row->i];
    IETCOL *col = iet->col[aij->col->j];
    aij->r_prev = nullptr;
    aij->r_next = row->ptr;
    if (row->ptr != nullptr) row->ptr->r_prev = aij;
    row->ptr = aij;
    aij->c_prev = nullptr;
    aij->c_next = col->ptr;
    if (col->ptr != nullptr) col->ptr->c_prev = aij;
    col->ptr = aij;
    iet->nz++;
}

int add_rows(IET *iet, int nrs, const char *who) {
    return add_items<RowSide>(iet, nrs, who, "nrs");
}

int add_cols(IET *iet, int ncs, const char *who) {
    return add_items<ColSide>(iet, ncs, who, "ncs");
}

void del_rows(IET *iet, int nrs, const int num[], const char *who, ReleaseLocl release, void *ctx) {
    del_items<RowSide>(iet, nrs, num, who, "nrs", release, ctx);
}

void del_cols(IET *iet, int ncs, const int num[], const char *who, ReleaseLocl release, void *ctx) {
    del_items<ColSide>(iet, ncs, num, who, "ncs", release, ctx);
}

void set_row_name(IET *iet, int i, const char *name, const char *who) {
    set_name(iet, row_of(iet, i, who)->glob, name, who, "i", i);
}

void set_col_name(IET *iet, int j, const char *name, const char *who) {
    set_name(iet, col_of(iet, j, who)->glob, name, who, "j", j);
}

const char *get_row_name(IET *iet, int i, const char *who) {
    return get_name(iet, row_of(iet, i, who)->glob->name);
}

const char *get_col_name(IET *iet, int j, const char *who) {
    return get_name(iet, col_of(iet, j, who)->glob->name);
}

void set_row_bnds(IET *iet, int i, int type, double lb, double ub, const char *who) {
    IETROW *row = row_of(iet, i, who);
    if (!valid_type(type)) lib_fault("%s: i = %d; type = %d; invalid row type", who, i, type);
    // Written as !(lb < ub) so that equal bounds and NaN are refused too; equal bounds call for
    // IET_FX.
    if (type == IET_DB && !(lb < ub))
        lib_fault("%s: i = %d; lb = %.*g; ub = %.*g; invalid row bounds", who, i, kDigits, lb,
                  kDigits, ub);
    store_bounds(row, type, lb, ub);
}

void set_col_bnds(IET *iet, int j, int type, double lb, double ub, const char *who) {
    IETCOL *col = col_of(iet, j, who);
    if (!valid_type(type)) lib_fault("%s: j = %d; type = %d; invalid column type", who, j, type);
    if (type == IET_DB && !(lb < ub))
        lib_fault("%s: j = %d; lb = %.*g; ub = %.*g; invalid column bounds", who, j, kDigits, lb,
                  kDigits, ub);
    store_bounds(col, type, lb, ub);
}

// An unused bound reads as 0.0, so the returned type is needed to tell it from a real bound of
// zero.
int get_row_bnds(IET *iet, int i, double *lb, double *ub, const char *who) {
    return read_bounds(row_of(iet, i, who), lb, ub);
}

int get_col_bnds(IET *iet, int j, double *lb, double *ub, const char *who) {
    return read_bounds(col_of(iet, j, who), lb, ub);
}

void set_obj_coef(IET *iet, int j, double coef, const char *who) {
    require_curr(iet, who);
    // Number 0 is allowed and selects the constant term c0.
    if (!(0 <= j && j <= iet->n)) lib_fault("%s: j = %d; column number out of range", who, j);
    if (j == 0)
        iet->c0 = coef;
    else
        iet->col[j]->coef = coef;
}

double get_obj_coef(IET *iet, int j, const char *who) {
    require_curr(iet, who);
    if (!(0 <= j && j <= iet->n)) lib_fault("%s: j = %d; column number out of range", who, j);
    return j == 0 ? iet->c0 : iet->col[j]->coef;
}

// Also changes the column lists, since an element sits in both. The row's former elements go,
// including those that set_mat_col put there.
void set_mat_row(IET *iet, int i, int len, const int ind[], const double val[], const char *who) {
    set_pattern<RowSide, ColSide>(iet, i, len, ind, val, who);
}

void set_mat_col(IET *iet, int j, int len, const int ind[], const double val[], const char *who) {
    set_pattern<ColSide, RowSide>(iet, j, len, ind, val, who);
}

int get_mat_row(IET *iet, int i, int ind[], double val[], const char *who) {
    return get_pattern<RowSide, ColSide>(iet, i, ind, val, who);
}

int get_mat_col(IET *iet, int j, int ind[], double val[], const char *who) {
    return get_pattern<ColSide, RowSide>(iet, j, ind, val, who);
}

void set_row_stat(IET *iet, int i, int stat, const char *who) {
    IETROW *row = row_of(iet, i, who);
    if (!valid_stat(stat)) lib_fault("%s: i = %d; stat = %d; invalid row status", who, i, stat);
    store_status(row, stat);
}

void set_col_stat(IET *iet, int j, int stat, const char *who) {
    IETCOL *col = col_of(iet, j, who);
    if (!valid_stat(stat)) lib_fault("%s: j = %d; stat = %d; invalid column status", who, j, stat);
    store_status(col, stat);
}

// Returns 0 for a usable name and 1 otherwise. Null counts as unusable, so set_name deals with
// null before calling.
int check_name(const char *name) {
    if (name == nullptr || name[0] == '\0') return 1;
    int len = 0;
    for (const char *s = name; *s != '\0'; s++) {
        // Printable and not blank, whatever locale the process has set.
        unsigned char c = static_cast<unsigned char>(*s);
        // Space (0x20) and DEL (0x7F) fall just outside the range. A name of exactly IET_NAME_MAX
        // characters passes; one more fails.
        if (!(0x21 <= c && c <= 0x7E) || ++len > IET_NAME_MAX) return 1;
    }
    return 0;
}

} // namespace ovx::iet

extern "C" {

// The public functions pass their own names as who, so that a fault message names the function the
// caller used.
int iet_get_num_rows(IET *iet) {
    require_curr(iet, "iet_get_num_rows");
    return iet->m;
}

int iet_get_num_cols(IET *iet) {
    require_curr(iet, "iet_get_num_cols");
    return iet->n;
}

// Kept up to date by link_aij and set_pattern, so no list is walked here.
int iet_get_num_nz(IET *iet) {
    require_curr(iet, "iet_get_num_nz");
    return iet->nz;
}

int iet_add_rows(IET *iet, int nrs) {
    return add_rows(iet, nrs, "iet_add_rows");
}

int iet_add_cols(IET *iet, int ncs) {
    return add_cols(iet, ncs, "iet_add_cols");
}

// No release function is passed, so a locl pointer still set is dropped with its record; fetch it
// first if its memory has to be freed.
void iet_del_rows(IET *iet, int nrs, const int num[]) {
    del_rows(iet, nrs, num, "iet_del_rows", nullptr, nullptr);
}

void iet_del_cols(IET *iet, int ncs, const int num[]) {
    del_cols(iet, ncs, num, "iet_del_cols", nullptr, nullptr);
}

void iet_set_row_name(IET *iet, int i, const char *name) {
    set_row_name(iet, i, name, "iet_set_row_name");
}

void iet_set_col_name(IET *iet, int j, const char *name) {
    set_col_name(iet, j, name, "iet_set_col_name");
}

const char *iet_get_row_name(IET *iet, int i) {
    return get_row_name(iet, i, "iet_get_row_name");
}

const char *iet_get_col_name(IET *iet, int j) {
    return get_col_name(iet, j, "iet_get_col_name");
}

// link is held in the descriptor and survives freezing; nodes that share the row see one value.
void iet_set_row_link(IET *iet, int i, void *link) {
    row_of(iet, i, "iet_set_row_link")->glob->link = link;
}

void iet_set_col_link(IET *iet, int j, void *link) {
    col_of(iet, j, "iet_set_col_link")->glob->link = link;
}

void *iet_get_row_link(IET *iet, int i) {
    return row_of(iet, i, "iet_get_row_link")->glob->link;
}

void *iet_get_col_link(IET *iet, int j) {
    return col_of(iet, j, "iet_get_col_link")->glob->link;
}

// locl is held in the record, so freeze discards it and a revived row starts with null again.
void iet_set_row_locl(IET *iet, int i, void *locl) {
    row_of(iet, i, "iet_set_row_locl")->locl = locl;
}

void iet_set_col_locl(IET *iet, int j, void *locl) {
    col_of(iet, j, "iet_set_col_locl")->locl = locl;
}

void *iet_get_row_locl(IET *iet, int i) {
    return row_of(iet, i, "iet_get_row_locl")->locl;
}

void *iet_get_col_locl(IET *iet, int j) {
    return col_of(iet, j, "iet_get_col_locl")->locl;
}

void iet_set_row_bnds(IET *iet, int i, int type, double lb, double ub) {
    set_row_bnds(iet, i, type, lb, ub, "iet_set_row_bnds");
}

void iet_set_col_bnds(IET *iet, int j, int type, double lb, double ub) {
    set_col_bnds(iet, j, type, lb, ub, "iet_set_col_bnds");
}

int iet_get_row_bnds(IET *iet, int i, double *lb, double *ub) {
    return get_row_bnds(iet, i, lb, ub, "iet_get_row_bnds");
}

int iet_get_col_bnds(IET *iet, int j, double *lb, double *ub) {
    return get_col_bnds(iet, j, lb, ub, "iet_get_col_bnds");
}

void iet_set_obj_coef(IET *iet, int j, double coef) {
    set_obj_coef(iet, j, coef, "iet_set_obj_coef");
}

double iet_get_obj_coef(IET *iet, int j) {
    return get_obj_coef(iet, j, "iet_get_obj_coef");
}

void iet_set_mat_row(IET *iet, int i, int len, const int ind[], const double val[]) {
    set_mat_row(iet, i, len, ind, val, "iet_set_mat_row");
}

void iet_set_mat_col(IET *iet, int j, int len, const int ind[], const double val[]) {
    set_mat_col(iet, j, len, ind, val, "iet_set_mat_col");
}

// Arrays need room for the length plus one, as filling starts at index 1.
int iet_get_mat_row(IET *iet, int i, int ind[], double val[]) {
    return get_mat_row(iet, i, ind, val, "iet_get_mat_row");
}

int iet_get_mat_col(IET *iet, int j, int ind[], double val[]) {
    return get_mat_col(iet, j, ind, val, "iet_get_mat_col");
}

// The status kept may differ from stat, because store_status fits it to the row's type; read it
// back if the exact value matters.
void iet_set_row_stat(IET *iet, int i, int stat) {
    set_row_stat(iet, i, stat, "iet_set_row_stat");
}

void iet_set_col_stat(IET *iet, int j, int stat) {
    set_col_stat(iet, j, stat, "iet_set_col_stat");
}

int iet_get_row_stat(IET *iet, int i) {
    return row_of(iet, i, "iet_get_row_stat")->stat;
}

int iet_get_col_stat(IET *iet, int j) {
    return col_of(iet, j, "iet_get_col_stat")->stat;
}

// Needs a current subproblem, which check_name itself does not.
int iet_check_name(IET *iet, const char *name) {
    require_curr(iet, "iet_check_name");
    return check_name(name);
}

} // extern "C"
