// The data section: set and parameter statements in their data formats.

#include <cstring>

#include "mpl/mpl_internal.h"

using namespace ovx::mpl;

namespace {

// Reads set and param statements from the token stream and stores their values straight into the
// model's arrays. mpl_data_section picks the reader by keyword. That reader selects the object,
// builds a slice in which a null symbol marks a free position, and hands each run of data to a
// format routine that fills the free positions from the input. The current token in mpl is the
// shared cursor: each routine expects its first token to be loaded already and leaves the first
// token it did not use. Symbols, tuples and slices come from the workspace pools, so ownership
// passes by hand from reader to tuple to array.
constexpr int kNameBuf = 256;

// "one item missing ..." or "%d items missing ..." for the group that began
// with the symbol first.
[[noreturn]] void items_missing(MPL *mpl, int count, SYMBOL *first) {
    // The text is copied before the message is built. With no symbol read yet, the group is named
    // by the current token, so a group that fails on its first item still has something to show.
    char text[kNameBuf];
    if (first != nullptr)
        std::strcpy(text, mpl_format_symbol(mpl, first));
    else
        std::strcpy(text, mpl->image);
    // mpl_error does not return, so the plural form below is reached only for other counts.
    if (count == 1) mpl_error(mpl, "one item missing in data group beginning with %s", text);
    mpl_error(mpl, "%d items missing in data group beginning with %s", count, text);
}

// Commas between data items are optional, and at most one is skipped; a second comma in a row
// stays current for the caller to reject.
void skip_comma(MPL *mpl) {
    if (mpl->token == T_COMMA) mpl_get_token(mpl);
}

// A list of symbols read up to ":=" (the columns of a matrix or a table).
struct Columns {
    // Owned array of owned symbols. Entries are lent to entry_tuple, which copies them, so one
    // column symbol can serve every row.
    SYMBOL **sym = nullptr;
    int count = 0, cap = 0;
    MPL *mpl;
    explicit Columns(MPL *m) : mpl(m) {}
    Columns(const Columns &) = delete;
    Columns &operator=(const Columns &) = delete;
    ~Columns() {
        // In state 4 the symbols are left to the pools, which mpl_terminate then drops whole
        // without counting what is still in them. In other states a symbol not deleted here would
        // be reported there as lost. The pointer array is outside the pools and is freed either
        // way.
        if (mpl->state != 4)
            for (int k = 0; k < count; k++) mpl_delete_symbol(mpl, sym[k]);
        if (sym != nullptr) lib_ufree(sym);
    }
    // Leaves the token after ":=" current, which is the first row symbol or whatever ends the
    // block. An empty list is accepted here and gives count 0.
    void read() {
        while (mpl->token != T_ASSIGN) {
            if (!mpl_is_symbol(mpl)) mpl_error(mpl, "number, symbol, or := missing where expected");
            // Capacity runs 0, 16, 32, 64 and so on. The copy is skipped on the first round, when
            // sym is still null.
            if (count == cap) {
                int new_cap = cap == 0 ? 16 : 2 * cap;
                SYMBOL **grown = ovx::alloc<SYMBOL *>(new_cap);
                if (count > 0) std::memcpy(grown, sym, sizeof(SYMBOL *) * count);
                if (sym != nullptr) lib_ufree(sym);
                sym = grown;
                cap = new_cap;
            }
            sym[count++] = mpl_read_symbol(mpl);
        }
        mpl_get_token(mpl);
    }
};

// The tuple a matrix or table entry stands for: the slice with its first
// free position taken by the row symbol and its second by the column symbol,
// or the other way round when transposed.
TUPLE *entry_tuple(MPL *mpl, SLICE *slice, SYMBOL *row, SYMBOL *col, int tr) {
    // With the slice (*, a, *), row r and column c, tr = 0 gives (r, a, c) and tr = 1 gives (c, a,
    // r). The caller must have checked that exactly two positions are free, since a third would
    // silently take the same symbol as the second.
    TUPLE *tuple = mpl_create_tuple(mpl);
    int free_seen = 0;
    for (SLICE *pos = slice; pos != nullptr; pos = pos->next) {
        SYMBOL *sym;
        if (pos->sym != nullptr) {
            sym = pos->sym;
        } else {
            // The comparison acts as an exclusive or: the row goes to the first free position when
            // not transposed and to the second when transposed.
            bool first = free_seen++ == 0;
            sym = first != (tr != 0) ? row : col;
        }
        // Each component is a copy, because the slice, the row and the columns keep their own
        // symbols and are used again for the next entry.
        tuple = mpl_expand_tuple(mpl, tuple, mpl_copy_symbol(mpl, sym));
    }
    return tuple;
}

// Checks before a matrix or table: the slice must leave two positions free.
void require_two_free(MPL *mpl, SLICE *slice) {
    int arity = mpl_slice_arity(mpl, slice);
    if (arity != 2) mpl_error(mpl, "slice currently used must specify 2 asterisks, not %d", arity);
}

// Owner of a slice being used by a statement.
class SliceOwner {
  public:
    SliceOwner(MPL *mpl, SLICE *slice) : mpl_(mpl), slice_(slice) {}
    SliceOwner(const SliceOwner &) = delete;
    SliceOwner &operator=(const SliceOwner &) = delete;
    ~SliceOwner() {
        // As with Columns, state 4 leaves the slice to the pools.
        if (mpl_->state != 4) mpl_delete_slice(mpl_, slice_);
    }
    SLICE *get() const { return slice_; }
    // The argument is evaluated before the old slice is deleted, so if reading the new slice
    // fails, this object still owns the old one.
    void reset(SLICE *slice) {
        mpl_delete_slice(mpl_, slice_);
        slice_ = slice;
    }

  private:
    MPL *mpl_;
    SLICE *slice_;
};

} // namespace

extern "C" {

// The empty slice is a null pointer, which is also the valid slice of an object without
// subscripts.
SLICE *mpl_create_slice(MPL *) {
    return nullptr;
}

// Takes ownership of sym; a null sym makes a free position. The head changes only when the slice
// was empty, so callers must store the result.
SLICE *mpl_expand_slice(MPL *mpl, SLICE *slice, SYMBOL *sym) {
    // Slice components share the tuples pool with n-tuples, so a leaked slice shows up in that
    // pool's count.
    SLICE *tail = static_cast<SLICE *>(dmp_get_atom(mpl->tuples));
    tail->sym = sym;
    tail->next = nullptr;
    if (slice == nullptr) return tail;
    SLICE *e = slice;
    while (e->next != nullptr) e = e->next;
    e->next = tail;
    return slice;
}

int mpl_slice_dimen(MPL *, SLICE *slice) {
    int dim = 0;
    for (; slice != nullptr; slice = slice->next) dim++;
    return dim;
}

// Counts only the free positions, which is the number of symbols a data group must supply. For (a,
// *, *) the dimension is 3 and the arity 2.
int mpl_slice_arity(MPL *, SLICE *slice) {
    int arity = 0;
    for (; slice != nullptr; slice = slice->next)
        if (slice->sym == nullptr) arity++;
    return arity;
}

// All positions are free, so data given before any explicit slice must spell out full tuples. A
// dim of 0 gives the null slice.
SLICE *mpl_fake_slice(MPL *mpl, int dim) {
    SLICE *slice = mpl_create_slice(mpl);
    for (int k = 0; k < dim; k++) slice = mpl_expand_slice(mpl, slice, nullptr);
    return slice;
}

void mpl_delete_slice(MPL *mpl, SLICE *slice) {
    while (slice != nullptr) {
        // The link is saved first because the atom goes back to the pool before the loop moves on.
        SLICE *next = slice->next;
        if (slice->sym != nullptr) mpl_delete_symbol(mpl, slice->sym);
        dmp_free_atom(mpl->tuples, slice);
        slice = next;
    }
}

int mpl_is_number(MPL *mpl) {
    return mpl->token == T_NUMBER;
}

// Numbers count as symbols here: a subscript or set element may be written as 5 as well as abc or
// a quoted string.
int mpl_is_symbol(MPL *mpl) {
    return mpl->token == T_NUMBER || mpl->token == T_SYMBOL || mpl->token == T_STRING;
}

// Only an unquoted symbol matches, and case counts. A quoted string with the same text has the
// token T_STRING, so it is taken as data rather than as a keyword.
int mpl_is_literal(MPL *mpl, const char *literal) {
    return mpl->token == T_SYMBOL && std::strcmp(mpl->image, literal) == 0;
}

double mpl_read_number(MPL *mpl) {
    xassert(mpl_is_number(mpl));
    // The value is saved before the next token overwrites mpl->value.
    double num = mpl->value;
    mpl_get_token(mpl);
    return num;
}

// The caller owns the result. The symbol is built before advancing, since the next token replaces
// both value and image. An unquoted number becomes a numeric symbol, while a quoted one stays a
// string.
SYMBOL *mpl_read_symbol(MPL *mpl) {
    xassert(mpl_is_symbol(mpl));
    SYMBOL *sym = mpl_is_number(mpl)
                      ? mpl_create_symbol_num(mpl, mpl->value)
                      : mpl_create_symbol_str(mpl, mpl_create_string(mpl, mpl->image));
    mpl_get_token(mpl);
    return sym;
}

// Parameters write slices in brackets and sets in parentheses; the opening token decides both the
// closing one and the wording of the errors. The caller owns the returned slice, which has exactly
// dim positions.
SLICE *mpl_read_slice(MPL *mpl, const char *name, int dim) {
    xassert(mpl->token == T_LEFT || mpl->token == T_LBRACKET);
    bool bracket = mpl->token == T_LBRACKET;
    int close = bracket ? T_RBRACKET : T_RIGHT;
    if (bracket && dim == 0) mpl_error(mpl, "%s cannot be subscripted", name);
    mpl_get_token(mpl);
    SLICE *slice = mpl_create_slice(mpl);
    for (;;) {
        if (mpl_is_symbol(mpl)) {
            slice = mpl_expand_slice(mpl, slice, mpl_read_symbol(mpl));
        } else if (mpl->token == T_ASTERISK) {
            slice = mpl_expand_slice(mpl, slice, nullptr);
            mpl_get_token(mpl);
        } else {
            // An empty pair of brackets, or a comma just before the closing one, also ends here,
            // because each pass must begin with an item.
            mpl_error(mpl, "number, symbol, or asterisk missing where expected");
        }
        if (mpl->token == T_COMMA) {
            mpl_get_token(mpl);
            continue;
        }
        if (mpl->token == close) break;
        mpl_error(mpl, "syntax error in slice");
    }
    // The count is compared only once the list is closed, so the message can give the full number:
    // for dim 3, [a,*] is reported as having 2 subscripts.
    int count = mpl_slice_dimen(mpl, slice);
    if (count != dim) {
        if (bracket)
            mpl_error(mpl, "%s must have %d subscript%s, not %d", name, dim, plural(dim), count);
        mpl_error(mpl, "%s has dimension %d, not %d", name, dim, count);
    }
    mpl_get_token(mpl);
    return slice;
}

// May be called more than once for one set, since an indexed set gets each of its members from a
// separate statement. Repeated members are caught in mpl_set_data instead. Setting data records
// that the set has its values from a data section.
SET *mpl_select_set(MPL *mpl, const char *name) {
    AVLNODE *node = avl_find_by_key(mpl->tree, const_cast<char *>(name));
    if (node == nullptr || node->type != A_SET) mpl_error(mpl, "%s not a set", name);
    SET *set = static_cast<SET *>(node->link);
    if (set->assign != nullptr) mpl_error(mpl, "%s needs no data", name);
    set->data = 1;
    return set;
}

// Reads one tuple: fixed positions are copied from the slice and free ones taken from the input.
// With no free position nothing is read, and the slice itself is the tuple that is added.
void mpl_simple_format(MPL *mpl, SET *set, MEMBER *memb, SLICE *slice) {
    (void)set;
    TUPLE *tuple = mpl_create_tuple(mpl);
    SYMBOL *first = nullptr;
    int remaining = mpl_slice_arity(mpl, slice);
    for (SLICE *pos = slice; pos != nullptr; pos = pos->next) {
        if (pos->sym != nullptr) {
            tuple = mpl_expand_tuple(mpl, tuple, mpl_copy_symbol(mpl, pos->sym));
            continue;
        }
        // With three free positions and only a read before a semicolon, remaining has gone from 3
        // to 2, and the message says 2 items are missing in the group beginning with a.
        if (!mpl_is_symbol(mpl)) items_missing(mpl, remaining, first);
        SYMBOL *sym = mpl_read_symbol(mpl);
        if (first == nullptr) first = sym;
        // The symbol now belongs to the tuple; first only borrows it, for use in a message.
        tuple = mpl_expand_tuple(mpl, tuple, sym);
        remaining--;
        skip_comma(mpl);
    }
    mpl_check_then_add(mpl, memb->value.set, tuple);
}

// Each row is a symbol followed by one "+" or "-" per column. A plus adds the tuple to the
// elemental set, and a minus adds nothing. Rows go on for as long as the token after a full row is
// a symbol.
void mpl_matrix_format(MPL *mpl, SET *set, MEMBER *memb, SLICE *slice, int tr) {
    (void)set;
    Columns columns(mpl);
    columns.read();
    while (mpl_is_symbol(mpl)) {
        SYMBOL *row = mpl_read_symbol(mpl);
        for (int k = 0; k < columns.count; k++) {
            if (mpl_is_literal(mpl, "+")) {
                mpl_check_then_add(mpl, memb->value.set,
                                   entry_tuple(mpl, slice, row, columns.sym[k], tr));
            } else if (!mpl_is_literal(mpl, "-")) {
                // The current column counts as missing too: with 4 columns and a bad entry at k =
                // 1, 3 items are reported.
                items_missing(mpl, columns.count - k, row);
            }
            mpl_get_token(mpl);
            skip_comma(mpl);
        }
        // The tuples hold copies, so the row symbol is still owned here.
        mpl_delete_symbol(mpl, row);
    }
}

// The set must be looked up while its name is still the current token. Two sizes are in play: dim
// is the number of subscripts of the set itself, and dimen the number of components in each of its
// elements.
void mpl_set_data(MPL *mpl) {
    xassert(mpl_is_literal(mpl, "set"));
    mpl_get_token(mpl);
    if (!mpl_is_symbol(mpl)) mpl_error(mpl, "set name missing where expected");
    SET *set = mpl_select_set(mpl, mpl->image);
    mpl_get_token(mpl);
    TUPLE *tuple = mpl_create_tuple(mpl);
    if (mpl->token == T_LBRACKET) {
        if (set->dim == 0) mpl_error(mpl, "%s cannot be subscripted", set->name);
        mpl_get_token(mpl);
        for (;;) {
            if (!mpl_is_symbol(mpl)) mpl_error(mpl, "number or symbol missing where expected");
            tuple = mpl_expand_tuple(mpl, tuple, mpl_read_symbol(mpl));
            if (mpl->token == T_COMMA) {
                mpl_get_token(mpl);
                continue;
            }
            if (mpl->token == T_RBRACKET) break;
            mpl_error(mpl, "syntax error in subscript list");
        }
        int count = mpl_tuple_dimen(mpl, tuple);
        if (count != set->dim)
            mpl_error(mpl, "%s must have %d subscript%s rather than %d", set->name, set->dim,
                      plural(set->dim), count);
        mpl_get_token(mpl);
    } else if (set->dim > 0) {
        mpl_error(mpl, "%s must be subscripted", set->name);
    }
    // The check comes before the member is added, so each subscript tuple may have only one data
    // statement. For an unsubscripted set the tuple is null, and a second statement for it fails
    // here.
    if (mpl_find_member(mpl, set->array, tuple) != nullptr)
        mpl_error(mpl, "%s%s already defined", set->name, mpl_format_tuple(mpl, '[', tuple));
    MEMBER *memb = mpl_add_member(mpl, set->array, tuple);
    memb->value.set = mpl_create_elemset(mpl, set->dimen);
    // Until a slice in parentheses replaces it, every position is free.
    SliceOwner slice(mpl, mpl_fake_slice(mpl, set->dimen));
    int tr = 0;
    // One pass handles one piece of the statement, and pieces may follow in any order up to the
    // semicolon. The slice and tr carry over from one piece to the next.
    for (;;) {
        if (mpl->token == T_ASSIGN) {
            mpl_get_token(mpl);
        } else if (mpl->token == T_LEFT) {
            mpl_get_token(mpl);
            // "(tr" is tried before a slice, so an unquoted tr right after the parenthesis is
            // always read as the transpose mark. To use it as a slice symbol it must be quoted.
            if (mpl_is_literal(mpl, "tr")) {
                require_two_free(mpl, slice.get());
                mpl_get_token(mpl);
                if (mpl->token != T_RIGHT) mpl_error(mpl, "transpose indicator (tr) incomplete");
                mpl_get_token(mpl);
                if (mpl->token == T_COLON) mpl_get_token(mpl);
                // Stays set for later ":" matrices of this statement and is cleared only when a
                // new slice is read.
                tr = 1;
                mpl_matrix_format(mpl, set, memb, slice.get(), tr);
            } else {
                // Steps back to the parenthesis, because mpl_read_slice expects to start on it.
                mpl_unget_token(mpl);
                slice.reset(mpl_read_slice(mpl, set->name, set->dimen));
                tr = 0;
                // A slice without asterisks is itself a complete element, so it is added at once
                // instead of waiting for symbols that will not come.
                if (mpl_slice_arity(mpl, slice.get()) == 0)
                    mpl_simple_format(mpl, set, memb, slice.get());
            }
        } else if (mpl->token == T_COLON) {
            require_two_free(mpl, slice.get());
            mpl_get_token(mpl);
            mpl_matrix_format(mpl, set, memb, slice.get(), tr);
        } else if (mpl_is_symbol(mpl)) {
            mpl_simple_format(mpl, set, memb, slice.get());
        } else if (mpl->token == T_SEMICOLON) {
            mpl_get_token(mpl);
            break;
        } else {
            mpl_error(mpl, "syntax error in set data block");
        }
    }
}

// Unlike a set, a parameter may be selected only once: the data flag is tested and set here, so
// all its values must come from one statement.
PARAMETER *mpl_select_parameter(MPL *mpl, const char *name) {
    AVLNODE *node = avl_find_by_key(mpl->tree, const_cast<char *>(name));
    if (node == nullptr || node->type != A_PARAMETER) mpl_error(mpl, "%s not a parameter", name);
    PARAMETER *par = static_cast<PARAMETER *>(node->link);
    if (par->assign != nullptr) mpl_error(mpl, "%s needs no data", name);
    if (par->data != 0) mpl_error(mpl, "%s already provided with data", name);
    par->data = 1;
    return par;
}

// Takes ownership of altval. A default from the model section rules out a second one here.
void mpl_set_default(MPL *mpl, PARAMETER *par, SYMBOL *altval) {
    xassert(altval != NULL);
    if (par->option != nullptr)
        mpl_error(mpl, "default value for %s already specified in model section", par->name);
    xassert(par->defval == NULL);
    par->defval = altval;
}

// Takes ownership of tuple, which becomes the key of the new member. The member is added before
// the value is looked at, so a repeated subscript is reported ahead of a value of the wrong kind.
MEMBER *mpl_read_value(MPL *mpl, PARAMETER *par, TUPLE *tuple) {
    xassert(mpl_is_symbol(mpl));
    MEMBER *existing;
    MEMBER *memb = add_new_member(mpl, par->array, tuple, &existing);
    if (memb == nullptr)
        mpl_error(mpl, "%s%s already defined", par->name, mpl_format_tuple(mpl, '[', tuple));
    if (par->type != A_SYMBOLIC && !mpl_is_number(mpl))
        mpl_error(mpl, "%s requires numeric data", par->name);
    // A symbolic parameter also accepts a number, which is stored as a numeric symbol; every other
    // type stores a plain double.
    if (par->type == A_SYMBOLIC)
        memb->value.sym = mpl_read_symbol(mpl);
    else
        memb->value.num = mpl_read_number(mpl);
    return memb;
}

// Reads one group, the free subscripts and then the value; the caller loops for more. A parameter
// without subscripts has a null slice, so only the value is read.
void mpl_plain_format(MPL *mpl, PARAMETER *par, SLICE *slice) {
    xassert(mpl_is_symbol(mpl));
    TUPLE *tuple = mpl_create_tuple(mpl);
    SYMBOL *first = nullptr;
    int remaining = mpl_slice_arity(mpl, slice);
    for (SLICE *pos = slice; pos != nullptr; pos = pos->next) {
        if (pos->sym != nullptr) {
            tuple = mpl_expand_tuple(mpl, tuple, mpl_copy_symbol(mpl, pos->sym));
        } else {
            // One is added for the value that follows the subscripts. With two free positions and
            // one symbol read, remaining is 1 and 2 items are reported.
            if (!mpl_is_symbol(mpl)) items_missing(mpl, remaining + 1, first);
            SYMBOL *sym = mpl_read_symbol(mpl);
            if (first == nullptr) first = sym;
            tuple = mpl_expand_tuple(mpl, tuple, sym);
            remaining--;
        }
        skip_comma(mpl);
    }
    if (!mpl_is_symbol(mpl)) items_missing(mpl, 1, first);
    mpl_read_value(mpl, par, tuple);
    skip_comma(mpl);
}

// Works like mpl_matrix_format, but each entry is a value for the parameter instead of a plus or
// minus.
void mpl_tabular_format(MPL *mpl, PARAMETER *par, SLICE *slice, int tr) {
    Columns columns(mpl);
    columns.read();
    while (mpl_is_symbol(mpl)) {
        SYMBOL *row = mpl_read_symbol(mpl);
        for (int k = 0; k < columns.count; k++) {
            // A lone point means no value here: no member is created for that subscript pair.
            if (mpl_is_literal(mpl, ".")) {
                mpl_get_token(mpl);
            } else {
                if (!mpl_is_symbol(mpl)) items_missing(mpl, columns.count - k, row);
                mpl_read_value(mpl, par, entry_tuple(mpl, slice, row, columns.sym[k], tr));
            }
            skip_comma(mpl);
        }
        mpl_delete_symbol(mpl, row);
    }
}

// Reads a table whose columns are parameters sharing the same subscripts, optionally filling a set
// with those subscripts on the way. It consumes the closing semicolon itself, so its caller
// returns straight after. altval, if not null, stays owned by the caller.
void mpl_tabbing_format(MPL *mpl, SYMBOL *altval) {
    xassert(mpl->token == T_COLON);
    mpl_get_token(mpl);
    SET *set = nullptr;
    MEMBER *set_memb = nullptr;
    if (mpl_is_symbol(mpl)) {
        mpl_get_token(mpl);
        bool names_set = mpl->token == T_COLON;
        mpl_unget_token(mpl);
        if (names_set) {
            AVLNODE *node = avl_find_by_key(mpl->tree, mpl->image);
            if (node == nullptr || node->type != A_SET) mpl_error(mpl, "%s not a set", mpl->image);
            set = static_cast<SET *>(node->link);
            if (set->dim != 0) mpl_error(mpl, "%s must be a simple set", set->name);
            if (set->array->head != nullptr) mpl_error(mpl, "%s already defined", set->name);
            mpl_select_set(mpl, set->name);
            // An unsubscripted set has one member, stored under the null tuple.
            set_memb = mpl_add_member(mpl, set->array, nullptr);
            set_memb->value.set = mpl_create_elemset(mpl, set->dimen);
            // The first call returns to the colon after the set name and the second moves past it.
            mpl_get_token(mpl);
            mpl_get_token(mpl);
        }
    }
    // the parameters, with the name and dimension of the object before each
    PARAMETER *list[64];
    // Up to 64 parameters fit the local array; beyond that pars points into a heap block owned by
    // grown. The copy is made before the reset releases the old block, which pars may still point
    // to.
    PARAMETER **pars = list;
    ovx::Block<PARAMETER *> grown;
    int count = 0, cap = 64;
    const char *prev_name = set == nullptr ? nullptr : set->name;
    // The value -1 means that no dimension is fixed yet. A set fixes it first, otherwise the first
    // parameter does, and each later one is compared with its neighbour on the left.
    int dim = set == nullptr ? -1 : set->dimen;
    while (mpl->token != T_ASSIGN) {
        if (!mpl_is_symbol(mpl)) mpl_error(mpl, "parameter name or := missing where expected");
        PARAMETER *par = mpl_select_parameter(mpl, mpl->image);
        if (par->dim == 0) mpl_error(mpl, "%s not a subscripted parameter", par->name);
        if (dim >= 0 && par->dim != dim)
            mpl_error(mpl, "%s has dimension %d while %s has dimension %d", prev_name, dim,
                      par->name, par->dim);
        // Each parameter owns its default, so each gets its own copy.
        if (altval != nullptr) mpl_set_default(mpl, par, mpl_copy_symbol(mpl, altval));
        if (count == cap) {
            ovx::Block<PARAMETER *> bigger(2 * cap);
            std::memcpy(bigger.get(), pars, sizeof(PARAMETER *) * count);
            grown.reset(bigger.release());
            pars = grown.get();
            cap *= 2;
        }
        pars[count++] = par;
        prev_name = par->name;
        dim = par->dim;
        mpl_get_token(mpl);
    }
    if (count == 0) mpl_error(mpl, "at least one parameter name required");
    mpl_get_token(mpl);
    skip_comma(mpl);
    while (mpl_is_symbol(mpl)) {
        TUPLE *tuple = mpl_create_tuple(mpl);
        SYMBOL *first = nullptr;
        for (int k = 0; k < dim; k++) {
            // The missing items are the remaining subscripts plus all the values: with dim 2, 3
            // parameters and one subscript read, that is 1 + 3 = 4.
            if (!mpl_is_symbol(mpl)) items_missing(mpl, dim - k + count, first);
            SYMBOL *sym = mpl_read_symbol(mpl);
            if (first == nullptr) first = sym;
            tuple = mpl_expand_tuple(mpl, tuple, sym);
            skip_comma(mpl);
        }
        // The subscripts enter the set even if every value in the record is a point.
        if (set != nullptr)
            mpl_check_then_add(mpl, set_memb->value.set, mpl_copy_tuple(mpl, tuple));
        bool comma_after_record = false;
        for (int k = 0; k < count; k++) {
            if (mpl_is_literal(mpl, ".")) {
                mpl_get_token(mpl);
            } else {
                if (!mpl_is_symbol(mpl)) items_missing(mpl, count - k, first);
                // One tuple serves every parameter, so each member gets a copy and the original is
                // deleted after the record.
                mpl_read_value(mpl, pars[k], mpl_copy_tuple(mpl, tuple));
            }
            if (mpl->token == T_COMMA) {
                mpl_get_token(mpl);
                // Becomes true only for a comma after the last value. Such a comma promises
                // another record, so it may not stand before the semicolon.
                comma_after_record = k == count - 1;
            }
        }
        mpl_delete_tuple(mpl, tuple);
        if (comma_after_record && !mpl_is_symbol(mpl))
            mpl_error(mpl, "number or symbol missing where expected");
    }
    if (mpl->token != T_SEMICOLON)
        mpl_error(mpl, "symbol, number, or semicolon missing where expected");
    mpl_get_token(mpl);
}

void mpl_parameter_data(MPL *mpl) {
    xassert(mpl_is_literal(mpl, "param"));
    mpl_get_token(mpl);
    // The keyword in this place, before any name, gives one default to all the parameters of a
    // table; after a name it applies to that parameter alone.
    if (mpl_is_literal(mpl, "default")) {
        mpl_get_token(mpl);
        if (!mpl_is_symbol(mpl)) mpl_error(mpl, "default value missing where expected");
        SYMBOL *altval = mpl_read_symbol(mpl);
        if (mpl->token != T_COLON) mpl_error(mpl, "colon missing where expected");
        mpl_tabbing_format(mpl, altval);
        mpl_delete_symbol(mpl, altval);
        return;
    }
    if (mpl->token == T_COLON) {
        mpl_tabbing_format(mpl, nullptr);
        return;
    }
    if (!mpl_is_symbol(mpl)) mpl_error(mpl, "parameter name missing where expected");
    PARAMETER *par = mpl_select_parameter(mpl, mpl->image);
    mpl_get_token(mpl);
    if (mpl_is_literal(mpl, "default")) {
        mpl_get_token(mpl);
        if (!mpl_is_symbol(mpl)) mpl_error(mpl, "default value missing where expected");
        mpl_set_default(mpl, par, mpl_read_symbol(mpl));
    }
    SliceOwner slice(mpl, mpl_fake_slice(mpl, par->dim));
    int tr = 0;
    for (;;) {
        if (mpl->token == T_ASSIGN) {
            mpl_get_token(mpl);
        } else if (mpl->token == T_LBRACKET) {
            // A new slice also cancels an earlier transposition, so (tr) must be repeated after
            // it.
            slice.reset(mpl_read_slice(mpl, par->name, par->dim));
            tr = 0;
        } else if (mpl_is_symbol(mpl)) {
            mpl_plain_format(mpl, par, slice.get());
        } else if (mpl->token == T_COLON) {
            if (par->dim == 0) mpl_error(mpl, "%s not a subscripted parameter", par->name);
            require_two_free(mpl, slice.get());
            mpl_get_token(mpl);
            mpl_tabular_format(mpl, par, slice.get(), tr);
        } else if (mpl->token == T_LEFT) {
            mpl_get_token(mpl);
            if (!mpl_is_literal(mpl, "tr")) mpl_error(mpl, "transpose indicator (tr) incomplete");
            if (par->dim == 0) mpl_error(mpl, "%s not a subscripted parameter", par->name);
            require_two_free(mpl, slice.get());
            mpl_get_token(mpl);
            if (mpl->token != T_RIGHT) mpl_error(mpl, "transpose indicator (tr) incomplete");
            mpl_get_token(mpl);
            if (mpl->token == T_COLON) mpl_get_token(mpl);
            tr = 1;
            mpl_tabular_format(mpl, par, slice.get(), tr);
        } else if (mpl->token == T_SEMICOLON) {
            mpl_get_token(mpl);
            break;
        } else {
            mpl_error(mpl, "syntax error in parameter data block");
        }
    }
}

// Stops on "end" or the end of input without consuming it; the callers pass that token to
// mpl_end_statement.
void mpl_data_section(MPL *mpl) {
    while (!(mpl->token == T_EOF || mpl_is_literal(mpl, "end"))) {
        if (mpl_is_literal(mpl, "set"))
            mpl_set_data(mpl);
        else if (mpl_is_literal(mpl, "param"))
            mpl_parameter_data(mpl);
        else
            mpl_error(mpl, "syntax error in data section");
    }
}
}
