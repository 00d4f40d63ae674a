// Run-time values: strings, symbols, n-tuples, arrays of members, elemental
// sets with the set operations, and linear forms.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "env/c_locale.h"
#include "mpl/mpl_internal.h"

using namespace ovx::mpl;

namespace {

// The comparison helpers read a segment as 8 + 4 bytes, and the key coding looks at bytes 0 to 8
// of it. Both depend on a segment being 12 bytes long, so a change to the segment size has to
// reach them too.
constexpr int kSegSize = static_cast<int>(sizeof(STRING::seg));
constexpr int kFormatBuf = 256;

// Trees are built over the members of an array that grows past this size.
constexpr int kScanLimit = 30;

bool is_letter(int c) {
    return ('A' <= c && c <= 'Z') || ('a' <= c && c <= 'z');
}

bool is_digit(int c) {
    return '0' <= c && c <= '9';
}

// The comparisons below run in every member lookup: they stay inline here
// instead of calling one exported routine from the other.

// A segment as two numbers that order as its bytes do.
inline int compare_segments(const char *a, const char *b) {
    // Loading through memcpy avoids any alignment demand on seg. The swap makes the first
    // character the most significant byte on a little-endian machine, so "AB" sorts below "B"
    // because 0x41 < 0x42 decides first. Bytes rank as unsigned values. Equality is tested before
    // swapping, since the swap cannot change it.
    uint64_t a8, b8;
    uint32_t a4, b4;
    std::memcpy(&a8, a, 8);
    std::memcpy(&b8, b, 8);
    if (a8 != b8) return __builtin_bswap64(a8) < __builtin_bswap64(b8) ? -1 : +1;
    std::memcpy(&a4, a + 8, 4);
    std::memcpy(&b4, b + 8, 4);
    if (a4 != b4) return __builtin_bswap32(a4) < __builtin_bswap32(b4) ? -1 : +1;
    return 0;
}

inline int strings_order(STRING *str1, STRING *str2) {
    // segments are zero past the end of the text, so whole segments compare
    // as the texts do
    for (; str1 != nullptr && str2 != nullptr; str1 = str1->next, str2 = str2->next) {
        int r = compare_segments(str1->seg, str2->seg);
        if (r != 0) return r;
        // The segments are equal here, so looking at one last byte answers for both texts: zero
        // means the terminator was in this segment and the texts are the same.
        if (str1->seg[kSegSize - 1] == '\0') return 0;
    }
    // a text that fills its segments exactly ends at the zero of the next one
    xassert(str1 == NULL && str2 == NULL);
    return 0;
}

// Numbers come before texts, numbers order by value and texts by their bytes. The number 5 and the
// text "5" are therefore different symbols, and a set can hold both.
inline int symbols_order(SYMBOL *sym1, SYMBOL *sym2) {
    if (sym1->text == nullptr && sym2->text == nullptr) {
        if (sym1->num < sym2->num) return -1;
        if (sym1->num > sym2->num) return +1;
        return 0;
    }
    if (sym1->text == nullptr) return -1;
    if (sym2->text == nullptr) return +1;
    return strings_order(sym1->text, sym2->text);
}

// Lexicographic order: the first component that differs decides. Both tuples must have the same
// dimension; a shorter one on either side fails an assertion instead of sorting first.
inline int tuples_order(TUPLE *tuple1, TUPLE *tuple2) {
    for (; tuple1 != nullptr; tuple1 = tuple1->next, tuple2 = tuple2->next) {
        xassert(tuple2 != NULL);
        int r = symbols_order(tuple1->sym, tuple2->sym);
        if (r != 0) return r;
    }
    xassert(tuple2 == NULL);
    return 0;
}

constexpr unsigned char kNoCode = 0, kNumber = 1, kWholeText = 2, kTextPrefix = 3;

// Codes a component: a number by the bits of its value, ordered as the
// values are; a text by its first eight bytes, big-endian.
void code_component(SYMBOL *sym, std::uint64_t &code, unsigned char &kind) {
    if (sym->text == nullptr) {
        double x = sym->num == 0.0 ? 0.0 : sym->num; // -0 and +0 are one number
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        // IEEE bits of non-negative numbers already grow with the value, so setting the top bit
        // just lifts them above the negatives. Bits of negatives grow with the magnitude, so they
        // are inverted. For example, -2 gives 0x3FFFFFFFFFFFFFFF, -1 gives 0x400FFFFFFFFFFFFF and
        // 1 gives 0xBFF0000000000000, in the order of the values.
        code = (bits >> 63) != 0 ? ~bits : bits | 0x8000000000000000u;
        kind = kNumber;
        return;
    }
    // the first segment holds the first 12 bytes, zero after the end
    const char *seg = sym->text->seg;
    // "abcdefgh" and "abcdefghi" get the same code, but the first has a zero at seg[8] and is
    // kWholeText while the second is kTextPrefix. The kind tells the comparison whether equal
    // codes prove equal texts.
    std::uint64_t prefix;
    std::memcpy(&prefix, seg, 8);
    code = __builtin_bswap64(prefix);
    // a text of at most eight bytes is all in its code
    kind = seg[8] == '\0' ? kWholeText : kTextPrefix;
}

// The first two components are coded; later ones are reached through key.tuple. The tuple is not
// copied, so it must outlive the key and must not be changed while the key is in a tree.
void make_key(TupleKey &key, TUPLE *tuple) {
    key.tuple = tuple;
    for (int k = 0; k < 2; k++, tuple = tuple == nullptr ? nullptr : tuple->next) {
        if (tuple == nullptr) {
            key.code[k] = 0;
            key.kind[k] = kNoCode;
        } else {
            code_component(tuple->sym, key.code[k], key.kind[k]);
        }
    }
}

// Gives the same order as tuples_order, but settles most of the work on the integer codes and
// follows the tuple pointers when these cannot decide. The list scan and the tree search must
// agree on equality, so a change to either order has to be made in both.
int compare_member_keys(void *, const void *p1, const void *p2) {
    const TupleKey *a = static_cast<const TupleKey *>(p1), *b = static_cast<const TupleKey *>(p2);
    for (int k = 0; k < 2; k++) {
        // Checking one side is enough because the two tuples are expected to have the same
        // dimension, as append_member enforces for stored members.
        if (a->kind[k] == kNoCode) return 0; // no more components: equal
        bool num_a = a->kind[k] == kNumber, num_b = b->kind[k] == kNumber;
        if (num_a != num_b) return num_a ? -1 : +1;
        if (a->code[k] != b->code[k]) return a->code[k] < b->code[k] ? -1 : +1;
        // equal codes: equal numbers, or texts that agree in their first bytes
        if (!num_a && !(a->kind[k] == kWholeText && b->kind[k] == kWholeText))
            return tuples_order(a->tuple, b->tuple);
    }
    // Reached when the first two components are equal. A tuple of one or two components is then
    // fully compared; a longer one still has its third and later components to check.
    return a->tuple != nullptr && a->tuple->next != nullptr && a->tuple->next->next != nullptr
               ? tuples_order(a->tuple, b->tuple)
               : 0;
}

// Appends text to buf of kFormatBuf characters at *len, cutting the result
// to "..." at its end once it reaches 255 characters.
void append_bounded(char *buf, int *len, const char *text) {
    // A text of exactly 255 characters is kept whole. The 256th character triggers the cut, which
    // overwrites positions 252 to 254 with dots. The length stays at 255, so later appends to the
    // same buffer end in the same cut and cannot run past it.
    for (const char *s = text; *s != '\0'; s++) {
        if (*len == kFormatBuf - 1) {
            std::strcpy(buf + kFormatBuf - 4, "...");
            return;
        }
        buf[(*len)++] = *s;
        buf[*len] = '\0';
    }
}

void append_char_bounded(char *buf, int *len, char c) {
    char text[2] = {c, '\0'};
    append_bounded(buf, len, text);
}

void format_number(double x, char *buf, int size) {
    ovx::CLocaleScope c_numbers;
    std::snprintf(buf, static_cast<size_t>(size), "%.*g", kDigits, x);
}

// A new member at the tail of the array's list, not yet in its tree.
MEMBER *append_member(MPL *mpl, ARRAY *array, TUPLE *tuple) {
    // The array takes over the tuple itself, not a copy, and mpl_delete_array frees it later. No
    // search for an equal tuple is made here. A caller working on an array that has a tree must
    // also put the member in it, or lookups through the tree will miss it.
    xassert(mpl_tuple_dimen(mpl, tuple) == array->dim);
    MEMBER *memb = &static_cast<MemberNode *>(dmp_get_atom(mpl->members))->memb;
    memb->tuple = tuple;
    memb->next = nullptr;
    std::memset(&memb->value, 0, sizeof memb->value);
    if (array->head == nullptr)
        array->head = memb;
    else
        array->tail->next = memb;
    array->tail = memb;
    array->size++;
    return memb;
}

TupleKey *key_of(MEMBER *memb) {
    // The cast relies on memb lying at the start of MemberNode and on every member having been
    // allocated as a MemberNode, as append_member does. A member obtained in another way would
    // have no key behind it.
    return &reinterpret_cast<MemberNode *>(memb)->key;
}

// The key is stored beside the member, so the pointer held by the tree node stays good as long as
// the member exists.
AVLNODE *insert_in_tree(ARRAY *array, MEMBER *memb) {
    TupleKey *key = key_of(memb);
    make_key(*key, memb->tuple);
    AVLNODE *node = avl_insert_by_key(array->tree, key);
    node->link = memb;
    return node;
}

void build_tree(MPL *mpl, ARRAY *array) {
    array->tree = avl_create_tree(mpl, compare_member_keys);
    for (MEMBER *memb = array->head; memb != nullptr; memb = memb->next)
        insert_in_tree(array, memb);
}

// A member of an elemental set with a copy of the tuple.
void add_copy(MPL *mpl, ELEMSET *set, TUPLE *tuple) {
    mpl_add_tuple(mpl, set, mpl_copy_tuple(mpl, tuple));
}

// Copies into Z, in order, the members of X that are (in_y) or are not in Y.
void copy_members(MPL *mpl, ELEMSET *Z, ELEMSET *X, ELEMSET *Y, bool in_y) {
    // Y is just searched, while the order of the result comes from X. No duplicate check is made
    // on Z: the members copied from X are as distinct as they were in X.
    for (MEMBER *memb = X->head; memb != nullptr; memb = memb->next)
        if ((mpl_find_tuple(mpl, Y, memb->tuple) != nullptr) == in_y) add_copy(mpl, Z, memb->tuple);
}

} // namespace

namespace ovx::mpl {

const char *symbol_text(MPL *mpl, SYMBOL *sym, char *buf) {
    if (sym->text == nullptr)
        format_number(sym->num, buf, MAX_LENGTH + 1);
    else
        mpl_fetch_string(mpl, sym->text, buf);
    return buf;
}

// buf needs 256 characters, and name may have at most 256 so that it fits in full together with
// the subscripts. A joined length of 254 is copied whole; from 255 on, the first 252 characters
// are kept and followed by dots. A member without subscripts gets the bare name. The call
// overwrites the shared tuple and symbol format buffers.
char *member_name(MPL *mpl, const char *name, TUPLE *tuple, char *buf) {
    const char *subscripts = mpl_format_tuple(mpl, '[', tuple);
    size_t len1 = std::strlen(name), len2 = std::strlen(subscripts);
    if (len1 + len2 >= 255) {
        char full[2 * kFormatBuf];
        std::memcpy(full, name, len1);
        std::memcpy(full + len1, subscripts, len2 + 1);
        std::memcpy(buf, full, 252);
        std::strcpy(buf + 252, "...");
    } else {
        std::memcpy(buf, name, len1);
        std::memcpy(buf + len1, subscripts, len2 + 1);
    }
    return buf;
}

// Adds the tuple unless an equal one is present. On success the array owns the tuple; on a
// duplicate the result is null, *existing points to the member found, and the tuple still belongs
// to the caller.
MEMBER *add_new_member(MPL *mpl, ARRAY *array, TUPLE *tuple, MEMBER **existing) {
    *existing = nullptr;
    if (array->tree == nullptr && array->size < kScanLimit) {
        *existing = mpl_find_member(mpl, array, tuple);
        return *existing == nullptr ? mpl_add_member(mpl, array, tuple) : nullptr;
    }
    // With 30 members and no tree, the present members are indexed first, so that the single
    // search below can see them all.
    if (array->tree == nullptr) build_tree(mpl, array);
    // one search: the key goes in before the keys equal to it, so an equal
    // member already there is the next node
    TupleKey key;
    make_key(key, tuple);
    AVLNODE *node = avl_insert_by_key(array->tree, &key);
    AVLNODE *next = avl_find_next_node(array->tree, node);
    if (next != nullptr && compare_member_keys(nullptr, next->key, &key) == 0) {
        // The probe node points at the local key, so it has to leave the tree before this function
        // returns.
        avl_delete_node(array->tree, node);
        *existing = static_cast<MEMBER *>(next->link);
        return nullptr;
    }
    MEMBER *memb = append_member(mpl, array, tuple);
    *key_of(memb) = key;
    // The node still refers to the local key. It is redirected to the copy inside the member,
    // which holds the same values and outlives this call.
    node->key = key_of(memb);
    node->link = memb;
    return memb;
}

} // namespace ovx::mpl

extern "C" {

// With 12-byte segments, a text of 11 characters takes one segment and a text of 12 takes two, the
// second holding just zeros. The empty text takes one zeroed segment, so the result is not null
// for any text, which matters because a null text marks a symbol as a number.
STRING *mpl_create_string(MPL *mpl, const char *buf) {
    size_t len = std::strlen(buf);
    xassert(len <= MAX_LENGTH);
    STRING *head = nullptr, *tail = nullptr;
    // the terminating zero is stored too, so a text that fills a segment
    // continues into a new one
    for (size_t k = 0; k <= len; k += kSegSize) {
        STRING *seg = static_cast<STRING *>(dmp_get_atom(mpl->strings));
        size_t n = len + 1 - k < static_cast<size_t>(kSegSize) ? len + 1 - k : kSegSize;
        // The bytes after the text must be zero, not leftovers from the pool, because comparisons
        // and codes read whole segments.
        std::memset(seg->seg, 0, sizeof seg->seg);
        std::memcpy(seg->seg, buf + k, n);
        seg->next = nullptr;
        if (head == nullptr)
            head = seg;
        else
            tail->next = seg;
        tail = seg;
    }
    return head;
}

STRING *mpl_copy_string(MPL *mpl, STRING *str) {
    STRING *head = nullptr, *tail = nullptr;
    for (; str != nullptr; str = str->next) {
        STRING *seg = static_cast<STRING *>(dmp_get_atom(mpl->strings));
        std::memcpy(seg->seg, str->seg, sizeof seg->seg);
        seg->next = nullptr;
        if (head == nullptr)
            head = seg;
        else
            tail->next = seg;
        tail = seg;
    }
    return head;
}

int mpl_compare_strings(MPL *, STRING *str1, STRING *str2) {
    return strings_order(str1, str2);
}

// buf must have room for MAX_LENGTH + 1 characters. The copy stops at the terminating zero; a list
// that runs out before one fails the assertion at the end.
char *mpl_fetch_string(MPL *, STRING *str, char *buf) {
    int len = 0;
    for (; str != nullptr; str = str->next)
        for (int k = 0; k < kSegSize; k++) {
            xassert(len <= MAX_LENGTH);
            buf[len] = str->seg[k];
            if (buf[len] == '\0') return buf;
            len++;
        }
    xassert(str != str);
    return buf;
}

void mpl_delete_string(MPL *mpl, STRING *str) {
    while (str != nullptr) {
        STRING *next = str->next;
        dmp_free_atom(mpl->strings, str);
        str = next;
    }
}

SYMBOL *mpl_create_symbol_num(MPL *mpl, double num) {
    SYMBOL *sym = static_cast<SYMBOL *>(dmp_get_atom(mpl->symbols));
    sym->num = num;
    sym->text = nullptr;
    return sym;
}

// The symbol takes over the string, and mpl_delete_symbol frees both. The same string must not be
// given to two symbols.
SYMBOL *mpl_create_symbol_str(MPL *mpl, STRING *str) {
    xassert(str != NULL);
    SYMBOL *sym = static_cast<SYMBOL *>(dmp_get_atom(mpl->symbols));
    sym->num = 0.0;
    sym->text = str;
    return sym;
}

SYMBOL *mpl_copy_symbol(MPL *mpl, SYMBOL *sym) {
    SYMBOL *copy = static_cast<SYMBOL *>(dmp_get_atom(mpl->symbols));
    copy->num = sym->num;
    copy->text = sym->text == nullptr ? nullptr : mpl_copy_string(mpl, sym->text);
    return copy;
}

int mpl_compare_symbols(MPL *, SYMBOL *sym1, SYMBOL *sym2) {
    return symbols_order(sym1, sym2);
}

void mpl_delete_symbol(MPL *mpl, SYMBOL *sym) {
    if (sym->text != nullptr) mpl_delete_string(mpl, sym->text);
    dmp_free_atom(mpl->symbols, sym);
}

// The result lives in mpl->sym_buf and is overwritten by the next call. Texts that start with a
// letter or underscore and hold just letters, digits and + - . _ are printed bare. Others are
// quoted with inner quotes doubled: it's becomes 'it''s', and the empty text becomes ''.
char *mpl_format_symbol(MPL *mpl, SYMBOL *sym) {
    char *buf = mpl->sym_buf;
    buf[0] = '\0';
    int len = 0;
    if (sym->text == nullptr) {
        char num[64];
        format_number(sym->num, num, sizeof num);
        append_bounded(buf, &len, num);
        return buf;
    }
    char text[MAX_LENGTH + 1];
    mpl_fetch_string(mpl, sym->text, text);
    bool plain = is_letter(static_cast<unsigned char>(text[0])) || text[0] == '_';
    for (const char *s = text; plain && *s != '\0'; s++) {
        int c = static_cast<unsigned char>(*s);
        plain = is_letter(c) || is_digit(c) || c == '+' || c == '-' || c == '.' || c == '_';
    }
    if (plain) {
        append_bounded(buf, &len, text);
        return buf;
    }
    append_char_bounded(buf, &len, '\'');
    for (const char *s = text; *s != '\0'; s++) {
        append_char_bounded(buf, &len, *s);
        if (*s == '\'') append_char_bounded(buf, &len, '\'');
    }
    append_char_bounded(buf, &len, '\'');
    return buf;
}

// Both operands are consumed, and the result is a text even when both are numbers: 1 & 2 gives the
// text "12". A joined length of exactly MAX_LENGTH is still accepted.
SYMBOL *mpl_concat_symbols(MPL *mpl, SYMBOL *sym1, SYMBOL *sym2) {
    char text1[MAX_LENGTH + 1], text2[MAX_LENGTH + 1];
    symbol_text(mpl, sym1, text1);
    symbol_text(mpl, sym2, text2);
    if (std::strlen(text1) + std::strlen(text2) > MAX_LENGTH) {
        // Both operands are formatted into the same shared buffer, so the first result is copied
        // out before the second overwrites it.
        char first[kFormatBuf];
        std::strcpy(first, mpl_format_symbol(mpl, sym1));
        mpl_error(mpl, "%s & %s; resultant symbol exceeds %d characters", first,
                  mpl_format_symbol(mpl, sym2), MAX_LENGTH);
    }
    mpl_delete_symbol(mpl, sym1);
    mpl_delete_symbol(mpl, sym2);
    std::strcat(text1, text2);
    return mpl_create_symbol_str(mpl, mpl_create_string(mpl, text1));
}

// The empty tuple is a null pointer. It has dimension 0 and serves as the subscript of the single
// member of an array without dimensions.
TUPLE *mpl_create_tuple(MPL *) {
    return nullptr;
}

// The tuple takes over sym. The caller must keep the returned pointer, since the head is new when
// the tuple was empty. Each call walks to the end of the list.
TUPLE *mpl_expand_tuple(MPL *mpl, TUPLE *tuple, SYMBOL *sym) {
    TUPLE *tail = static_cast<TUPLE *>(dmp_get_atom(mpl->tuples));
    tail->sym = sym;
    tail->next = nullptr;
    if (tuple == nullptr) return tail;
    TUPLE *e = tuple;
    while (e->next != nullptr) e = e->next;
    e->next = tail;
    return tuple;
}

int mpl_tuple_dimen(MPL *, TUPLE *tuple) {
    int dim = 0;
    for (; tuple != nullptr; tuple = tuple->next) dim++;
    return dim;
}

TUPLE *mpl_copy_tuple(MPL *mpl, TUPLE *tuple) {
    TUPLE *head = nullptr, *tail = nullptr;
    for (; tuple != nullptr; tuple = tuple->next) {
        TUPLE *comp = static_cast<TUPLE *>(dmp_get_atom(mpl->tuples));
        comp->sym = mpl_copy_symbol(mpl, tuple->sym);
        comp->next = nullptr;
        if (head == nullptr)
            head = comp;
        else
            tail->next = comp;
        tail = comp;
    }
    return head;
}

int mpl_compare_tuples(MPL *, TUPLE *tuple1, TUPLE *tuple2) {
    return tuples_order(tuple1, tuple2);
}

// Copies the first dim components and leaves the source untouched. A dim of 0 gives the empty
// tuple; a dim beyond the length of the tuple fails the assertion.
TUPLE *mpl_build_subtuple(MPL *mpl, TUPLE *tuple, int dim) {
    TUPLE *head = nullptr, *tail = nullptr;
    for (int k = 0; k < dim; k++, tuple = tuple->next) {
        xassert(tuple != NULL);
        TUPLE *comp = static_cast<TUPLE *>(dmp_get_atom(mpl->tuples));
        comp->sym = mpl_copy_symbol(mpl, tuple->sym);
        comp->next = nullptr;
        if (head == nullptr)
            head = comp;
        else
            tail->next = comp;
        tail = comp;
    }
    return head;
}

void mpl_delete_tuple(MPL *mpl, TUPLE *tuple) {
    while (tuple != nullptr) {
        TUPLE *next = tuple->next;
        mpl_delete_symbol(mpl, tuple->sym);
        dmp_free_atom(mpl->tuples, tuple);
        tuple = next;
    }
}

char *mpl_format_tuple(MPL *mpl, int c, TUPLE *tuple) {
    char *buf = mpl->tup_buf;
    buf[0] = '\0';
    int len = 0;
    int dim = mpl_tuple_dimen(mpl, tuple);
    // Subscripts are bracketed from one component on, as in [a], while a tuple is parenthesised
    // from two on: a, but (a,b). An empty tuple gives an empty string in both forms.
    bool enclose = c == '[' ? dim > 0 : dim > 1;
    if (enclose) append_char_bounded(buf, &len, c == '[' ? '[' : '(');
    for (TUPLE *t = tuple; t != nullptr; t = t->next) {
        if (t != tuple) append_char_bounded(buf, &len, ',');
        append_bounded(buf, &len, mpl_format_symbol(mpl, t->sym));
    }
    if (enclose) append_char_bounded(buf, &len, c == '[' ? ']' : ')');
    return buf;
}

// The new array goes to the front of mpl->a_list, which links all live arrays both ways so that
// mpl_delete_array can unlink one without a search. No tree is made until the array has grown.
ARRAY *mpl_create_array(MPL *mpl, int type, int dim) {
    xassert(type == A_NONE || type == A_NUMERIC || type == A_SYMBOLIC || type == A_ELEMSET ||
            type == A_ELEMVAR || type == A_ELEMCON);
    xassert(dim >= 0);
    ARRAY *array = static_cast<ARRAY *>(dmp_get_atom(mpl->arrays));
    array->type = type;
    array->dim = dim;
    array->size = 0;
    array->head = nullptr;
    array->tail = nullptr;
    array->tree = nullptr;
    array->prev = nullptr;
    array->next = mpl->a_list;
    if (array->next != nullptr) array->next->prev = array;
    mpl->a_list = array;
    return array;
}

MEMBER *mpl_find_member(MPL *mpl, ARRAY *array, TUPLE *tuple) {
    // Up to 30 members are scanned in list order. The first lookup beyond that builds the tree, so
    // a search may allocate memory and change the array.
    if (array->size <= kScanLimit) {
        for (MEMBER *memb = array->head; memb != nullptr; memb = memb->next)
            if (tuples_order(memb->tuple, tuple) == 0) return memb;
        return nullptr;
    }
    if (array->tree == nullptr) build_tree(mpl, array);
    TupleKey key;
    make_key(key, tuple);
    // a plain descent: which of several equal members is found does not
    // matter, and the comparison stays inline
    for (AVLNODE *node = array->tree->root; node != nullptr;) {
        int r = compare_member_keys(nullptr, &key, node->key);
        if (r == 0) return static_cast<MEMBER *>(node->link);
        node = r < 0 ? node->left : node->right;
    }
    return nullptr;
}

// Takes over the tuple and does not look for an equal one; callers that need distinct members
// search first or use mpl_check_then_add.
MEMBER *mpl_add_member(MPL *mpl, ARRAY *array, TUPLE *tuple) {
    MEMBER *memb = append_member(mpl, array, tuple);
    if (array->tree != nullptr) insert_in_tree(array, memb);
    return memb;
}

// Frees the tuples and member records, but nothing that memb->value may refer to; an array whose
// values own storage needs them released beforehand.
void mpl_delete_array(MPL *mpl, ARRAY *array) {
    while (array->head != nullptr) {
        MEMBER *memb = array->head;
        array->head = memb->next;
        mpl_delete_tuple(mpl, memb->tuple);
        dmp_free_atom(mpl->members, memb);
    }
    if (array->tree != nullptr) avl_delete_tree(array->tree);
    if (array->prev == nullptr)
        mpl->a_list = array->next;
    else
        array->prev->next = array->next;
    if (array->next != nullptr) array->next->prev = array->prev;
    dmp_free_atom(mpl->arrays, array);
}

ELEMSET *mpl_create_elemset(MPL *mpl, int dim) {
    xassert(dim > 0);
    return mpl_create_array(mpl, A_NONE, dim);
}

MEMBER *mpl_find_tuple(MPL *mpl, ELEMSET *set, TUPLE *tuple) {
    xassert(set->type == A_NONE);
    return mpl_find_member(mpl, set, tuple);
}

MEMBER *mpl_add_tuple(MPL *mpl, ELEMSET *set, TUPLE *tuple) {
    xassert(set->type == A_NONE);
    return mpl_add_member(mpl, set, tuple);
}

// The tuple passes to the set when it is new. A duplicate is reported as an error and is not
// stored.
MEMBER *mpl_check_then_add(MPL *mpl, ELEMSET *set, TUPLE *tuple) {
    xassert(set->type == A_NONE);
    MEMBER *existing;
    MEMBER *memb = add_new_member(mpl, set, tuple, &existing);
    if (memb == nullptr)
        mpl_error(mpl, "duplicate tuple %s detected", mpl_format_tuple(mpl, '(', tuple));
    return memb;
}

ELEMSET *mpl_copy_elemset(MPL *mpl, ELEMSET *set) {
    ELEMSET *copy = mpl_create_elemset(mpl, set->dim);
    for (MEMBER *memb = set->head; memb != nullptr; memb = memb->next)
        add_copy(mpl, copy, memb->tuple);
    return copy;
}

void mpl_delete_elemset(MPL *mpl, ELEMSET *set) {
    xassert(set->type == A_NONE);
    mpl_delete_array(mpl, set);
}

// Counts the members of t0 .. tf by dt as floor((tf - t0) / dt) + 1, with negative results raised
// to zero. So 1 .. 10 by 3 gives floor(9 / 3) + 1 = 4 members, and 1 .. -5 by 1 gives -5, hence an
// empty set.
int mpl_arelset_size(MPL *mpl, double t0, double tf, double dt) {
    if (dt == 0.0)
        mpl_error(mpl, "%.*g .. %.*g by %.*g; zero stride not allowed", kDigits, t0, kDigits, tf,
                  kDigits, dt);
    double span;
    // The difference can overflow just when the ends have opposite signs, so these cases are
    // caught first and the span is held at the largest finite double.
    if (tf > 0.0 && t0 < 0.0 && tf > t0 + kBigValue)
        span = +1.7976931348623157e+308;
    else if (tf < 0.0 && t0 > 0.0 && tf < t0 - kBigValue)
        span = -1.7976931348623157e+308;
    else
        span = tf - t0;
    double size;
    // Dividing by a stride below 1 can overflow, so the test multiplies instead. If the quotient
    // would be huge, the sign alone matters: a stride towards tf gives a set that is too large, a
    // stride away from it an empty one.
    if (std::fabs(dt) < 1.0 && std::fabs(span) > std::fabs(dt) * kBigValue) {
        size = (span > 0.0) == (dt > 0.0) ? 1.7976931348623157e+308 : 0.0;
    } else {
        size = std::floor(span / dt) + 1.0;
        if (size < 0.0) size = 0.0;
    }
    // The limit is one below the largest 32-bit int, so the loop counter in mpl_create_arelset can
    // still step past the last member without overflow.
    if (size > 2147483646.0)
        mpl_error(mpl, "%.*g .. %.*g by %.*g; set too large", kDigits, t0, kDigits, tf, kDigits,
                  dt);
    return static_cast<int>(size + 0.5);
}

double mpl_arelset_member(MPL *mpl, double t0, double tf, double dt, int j) {
    xassert(1 <= j && j <= mpl_arelset_size(mpl, t0, tf, dt));
    // Computed from the index rather than by adding dt repeatedly, so rounding errors do not build
    // up along the set. Here j counts from 1.
    return t0 + static_cast<double>(j - 1) * dt;
}

ELEMSET *mpl_create_arelset(MPL *mpl, double t0, double tf, double dt) {
    int size = mpl_arelset_size(mpl, t0, tf, dt);
    ELEMSET *set = mpl_create_elemset(mpl, 1);
    for (int j = 1; j <= size; j++) {
        double x = t0 + static_cast<double>(j - 1) * dt;
        mpl_add_tuple(mpl, set, mpl_expand_tuple(mpl, nullptr, mpl_create_symbol_num(mpl, x)));
    }
    return set;
}

// X is extended in place and returned, its own members first and then the new ones in the order of
// Y. Y is deleted, which is why its tuples are copied. X and Y must be separate sets.
ELEMSET *mpl_set_union(MPL *mpl, ELEMSET *X, ELEMSET *Y) {
    xassert(X->dim == Y->dim);
    for (MEMBER *memb = Y->head; memb != nullptr; memb = memb->next)
        if (mpl_find_tuple(mpl, X, memb->tuple) == nullptr) add_copy(mpl, X, memb->tuple);
    mpl_delete_elemset(mpl, Y);
    return X;
}

ELEMSET *mpl_set_diff(MPL *mpl, ELEMSET *X, ELEMSET *Y) {
    xassert(X->dim == Y->dim);
    ELEMSET *Z = mpl_create_elemset(mpl, X->dim);
    copy_members(mpl, Z, X, Y, false);
    mpl_delete_elemset(mpl, X);
    mpl_delete_elemset(mpl, Y);
    return Z;
}

// The two passes cannot produce equal tuples, so no check between them is needed. For {1, 2, 3}
// and {3, 4} the result is 1, 2, 4. Both operands are deleted, as in the difference and the
// intersection.
ELEMSET *mpl_set_symdiff(MPL *mpl, ELEMSET *X, ELEMSET *Y) {
    xassert(X->dim == Y->dim);
    ELEMSET *Z = mpl_create_elemset(mpl, X->dim);
    copy_members(mpl, Z, X, Y, false);
    copy_members(mpl, Z, Y, X, false);
    mpl_delete_elemset(mpl, X);
    mpl_delete_elemset(mpl, Y);
    return Z;
}

ELEMSET *mpl_set_inter(MPL *mpl, ELEMSET *X, ELEMSET *Y) {
    xassert(X->dim == Y->dim);
    ELEMSET *Z = mpl_create_elemset(mpl, X->dim);
    copy_members(mpl, Z, X, Y, true);
    mpl_delete_elemset(mpl, X);
    mpl_delete_elemset(mpl, Y);
    return Z;
}

// The members of Y vary fastest: {1, 2} cross {a, b} gives (1,a), (1,b), (2,a), (2,b). Distinct
// operands' members give distinct pairs, so nothing is searched. Both operands are deleted.
ELEMSET *mpl_set_cross(MPL *mpl, ELEMSET *X, ELEMSET *Y) {
    ELEMSET *Z = mpl_create_elemset(mpl, X->dim + Y->dim);
    for (MEMBER *mx = X->head; mx != nullptr; mx = mx->next)
        for (MEMBER *my = Y->head; my != nullptr; my = my->next) {
            TUPLE *tuple = mpl_copy_tuple(mpl, mx->tuple);
            TUPLE *tail = tuple;
            while (tail->next != nullptr) tail = tail->next;
            tail->next = mpl_copy_tuple(mpl, my->tuple);
            mpl_add_tuple(mpl, Z, tuple);
        }
    mpl_delete_elemset(mpl, X);
    mpl_delete_elemset(mpl, Y);
    return Z;
}

// The zero form is the empty list, so a zero constant has no term. A term with a null var is the
// constant term.
FORMULA *mpl_constant_term(MPL *mpl, double coef) {
    if (coef == 0.0) return nullptr;
    FORMULA *form = static_cast<FORMULA *>(dmp_get_atom(mpl->formulae));
    form->coef = coef;
    form->var = nullptr;
    form->next = nullptr;
    return form;
}

FORMULA *mpl_single_variable(MPL *mpl, ELEMVAR *var) {
    FORMULA *form = static_cast<FORMULA *>(dmp_get_atom(mpl->formulae));
    form->coef = 1.0;
    form->var = var;
    form->next = nullptr;
    return form;
}

// The terms are new, but they point to the same elemental variables as the source.
FORMULA *mpl_copy_formula(MPL *mpl, FORMULA *form) {
    FORMULA *head = nullptr, *tail = nullptr;
    for (; form != nullptr; form = form->next) {
        FORMULA *term = static_cast<FORMULA *>(dmp_get_atom(mpl->formulae));
        term->coef = form->coef;
        term->var = form->var;
        term->next = nullptr;
        if (head == nullptr)
            head = term;
        else
            tail->next = term;
        tail = term;
    }
    return head;
}

void mpl_delete_formula(MPL *mpl, FORMULA *form) {
    while (form != nullptr) {
        FORMULA *next = form->next;
        dmp_free_atom(mpl->formulae, form);
        form = next;
    }
}

// Totals are gathered in the temp field of each variable, which must be zero on entry and is zero
// again on return. Both inputs are consumed and must not share terms. For 2 * (3x + 1) - 1 * (6x -
// y + 4), x totals 0 and is dropped, y totals 1 and the constant -2, giving -2 + y.
FORMULA *mpl_linear_comb(MPL *mpl, double a, FORMULA *fx, double b, FORMULA *fy) {
    double c0 = 0.0;
    for (FORMULA *term = fx; term != nullptr; term = term->next) {
        double t = mpl_fp_mul(mpl, a, term->coef);
        if (term->var == nullptr)
            c0 = mpl_fp_add(mpl, c0, t);
        else
            term->var->temp = mpl_fp_add(mpl, term->var->temp, t);
    }
    for (FORMULA *term = fy; term != nullptr; term = term->next) {
        double t = mpl_fp_mul(mpl, b, term->coef);
        if (term->var == nullptr)
            c0 = mpl_fp_add(mpl, c0, t);
        else
            term->var->temp = mpl_fp_add(mpl, term->var->temp, t);
    }
    // every variable whose total is non-zero goes to the front once, at its
    // first occurrence; the terms of the inputs are reused
    FORMULA *result = nullptr;
    for (FORMULA *list : {fx, fy}) {
        while (list != nullptr) {
            FORMULA *term = list;
            list = term->next;
            // Clearing temp marks the variable as done: a later term of the same variable finds
            // zero and is freed, as are the terms of variables that cancelled out.
            if (term->var != nullptr && term->var->temp != 0.0) {
                term->coef = term->var->temp;
                term->var->temp = 0.0;
                term->next = result;
                result = term;
            } else {
                dmp_free_atom(mpl->formulae, term);
            }
        }
    }
    if (c0 != 0.0) {
        FORMULA *term = mpl_constant_term(mpl, c0);
        term->next = result;
        result = term;
    }
    return result;
}

// Consumes the form and returns its variable terms in reverse order. Several constant terms are
// summed into *coef, which is 0 if there are none.
FORMULA *mpl_remove_constant(MPL *mpl, FORMULA *form, double *coef) {
    FORMULA *result = nullptr;
    *coef = 0.0;
    while (form != nullptr) {
        FORMULA *term = form;
        form = term->next;
        if (term->var == nullptr) {
            *coef = mpl_fp_add(mpl, *coef, term->coef);
            dmp_free_atom(mpl->formulae, term);
        } else {
            term->next = result;
            result = term;
        }
    }
    return result;
}

// Merges repeated terms and keeps each survivor at the place of its first occurrence, unlike
// mpl_linear_comb, which reverses the order. It has the same need for zero temp fields. For x + 2
// + 3y + 5 - x the result is 7 + 3y.
FORMULA *mpl_reduce_terms(MPL *mpl, FORMULA *form) {
    double c0 = 0.0;
    for (FORMULA *term = form; term != nullptr; term = term->next) {
        if (term->var == nullptr)
            c0 = mpl_fp_add(mpl, c0, term->coef);
        else
            term->var->temp = mpl_fp_add(mpl, term->var->temp, term->coef);
    }
    FORMULA *head = nullptr, **tail = &head;
    bool constant_placed = false;
    while (form != nullptr) {
        FORMULA *term = form;
        form = term->next;
        bool keep;
        if (term->var == nullptr) {
            // The first constant term carries the whole sum c0 and later ones are freed; if the
            // sum is zero, they all are.
            keep = !constant_placed && c0 != 0.0;
            if (keep) term->coef = c0;
            constant_placed = true;
        } else {
            keep = term->var->temp != 0.0;
            if (keep) {
                term->coef = term->var->temp;
                term->var->temp = 0.0;
            }
        }
        if (keep) {
            // The old successor may be freed or dropped later in the loop, so the link is cut now
            // and set again when the next surviving term is found.
            term->next = nullptr;
            *tail = term;
            tail = &term->next;
        } else {
            dmp_free_atom(mpl->formulae, term);
        }
    }
    return head;
}
}
