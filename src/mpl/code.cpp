// Code nodes, argument lists, domains and the implicit conversions.

#include <cstring>

#include "mpl/mpl_internal.h"

using namespace ovx::mpl;

namespace {

// Makes code the parent of x: its volatility and depth pass upwards.
void adopt(CODE *code, CODE *x, int &depth) {
    // Absent operands arrive as null, such as the unused y and z of a unary operation or the code
    // of a free slot.
    if (x == nullptr) return;
    // Each node may have one parent only, so an expression already used as an operand cannot be
    // put under a second one.
    xassert(x->up == NULL);
    x->up = code;
    // The flag is only ever raised here, so one random function marks every node built above it.
    if (x->vflag) code->vflag = 1;
    if (code_depth(x) > depth) depth = code_depth(x);
}

void adopt_list(CODE *code, ARG_LIST *list, int &depth) {
    for (ARG_LIST *e = list; e != nullptr; e = e->next) adopt(code, e->x, depth);
}

// The predicate, the block sets and the fixed slot expressions of a domain
// belong to the code that loops over it.
void adopt_domain(CODE *code, DOMAIN *domain, int &depth) {
    // The blocks are counted apart and added after the deepest expression of the domain is known:
    // expressions of depth 2 in a domain of three blocks give 5.
    int blocks = 0;
    for (DOMAIN_BLOCK *block = domain->list; block != nullptr; block = block->next) {
        for (DOMAIN_SLOT *slot = block->list; slot != nullptr; slot = slot->next)
            adopt(code, slot->code, depth);
        adopt(code, block->code, depth);
        blocks++;
    }
    adopt(code, domain->code, depth);
    // enumeration recurses once per block
    depth += blocks;
}

} // namespace

namespace ovx::mpl {

// The copy comes from mpl->pool, so it is not to be freed by itself. The limit MAX_LENGTH does not
// count the terminating zero, which is copied as well.
char *pool_copy(MPL *mpl, const char *text) {
    size_t len = std::strlen(text);
    xassert(len <= MAX_LENGTH);
    char *copy = static_cast<char *>(dmp_get_atomv(mpl->pool, static_cast<int>(len + 1)));
    std::memcpy(copy, text, len + 1);
    return copy;
}

// Like the conversions below, returns x itself when there is nothing to convert, and otherwise a
// new node that has become the parent of x; callers must go on with the returned pointer. A type
// that cannot be converted passes through unchanged, so the caller still has to check the type.
CODE *convert_to_num(MPL *mpl, CODE *x) {
    if (x->type == A_SYMBOLIC) x = mpl_make_unary(mpl, O_CVTNUM, x, A_NUMERIC, 0);
    return x;
}

CODE *convert_to_sym(MPL *mpl, CODE *x) {
    if (x->type == A_NUMERIC) x = mpl_make_unary(mpl, O_CVTSYM, x, A_SYMBOLIC, 0);
    return x;
}

// A symbolic operand gets two nodes, O_CVTNUM and then O_CVTLOG above it.
CODE *convert_to_log(MPL *mpl, CODE *x) {
    x = convert_to_num(mpl, x);
    if (x->type == A_NUMERIC) x = mpl_make_unary(mpl, O_CVTLOG, x, A_LOGICAL, 0);
    return x;
}

CODE *convert_to_lfm(MPL *mpl, CODE *x) {
    x = convert_to_num(mpl, x);
    if (x->type == A_NUMERIC) x = mpl_make_unary(mpl, O_CVTLFM, x, A_FORMULA, 0);
    return x;
}

// A number becomes a symbol first and then a tuple of dimension 1; an operand that is a tuple
// already keeps its own dimension.
CODE *convert_to_tuple(MPL *mpl, CODE *x) {
    x = convert_to_sym(mpl, x);
    if (x->type == A_SYMBOLIC) x = mpl_make_unary(mpl, O_CVTTUP, x, A_TUPLE, 1);
    return x;
}

} // namespace ovx::mpl

extern "C" {

// Copies the operands that op uses, makes the node their parent and derives its depth from theirs.
// The operands must therefore be built first and not yet have a parent. The depth is kept in the
// enclosing CodeNode, beside the CODE that is returned.
CODE *mpl_make_code(MPL *mpl, int op, OPERANDS *arg, int type, int dim) {
    CodeNode *node = pool_alloc<CodeNode>(mpl);
    CODE *code = &node->code;
    code->op = op;
    // Must be cleared before the switch, since adopting a volatile operand sets it.
    code->vflag = 0;
    int depth = 0;
    switch (op) {
    case O_NUMBER:
        code->arg.num = arg->num;
        break;
    case O_STRING:
        code->arg.str = arg->str;
        break;
    case O_INDEX:
        // The slot is only pointed to and nothing is adopted, so the node counts as a leaf of
        // depth 1.
        code->arg.index.slot = arg->index.slot;
        code->arg.index.next = arg->index.next;
        break;
    case O_MEMNUM:
    case O_MEMSYM:
        code->arg.par.par = arg->par.par;
        code->arg.par.list = arg->par.list;
        // The subscripts become children; the parameter itself is merely referred to.
        adopt_list(code, code->arg.par.list, depth);
        break;
    case O_MEMSET:
        code->arg.set.set = arg->set.set;
        code->arg.set.list = arg->set.list;
        adopt_list(code, code->arg.set.list, depth);
        break;
    case O_MEMVAR:
        code->arg.var.var = arg->var.var;
        code->arg.var.list = arg->var.list;
        adopt_list(code, code->arg.var.list, depth);
        break;
    case O_TUPLE:
    case O_MAKE:
    case O_MIN:
    case O_MAX:
        code->arg.list = arg->list;
        adopt_list(code, code->arg.list, depth);
        break;
    case O_SLICE:
        // the fixed expressions of the slice go to the domain that takes its block
        code->arg.slice = arg->slice;
        break;
    case O_IRAND224:
    case O_UNIFORM01:
    case O_NORMAL01:
        // These functions have no operands to take the flag from, so the node raises it itself.
        code->vflag = 1;
        break;
    case O_UNIFORM:
    case O_NORMAL:
        code->vflag = 1;
        [[fallthrough]];
    case O_CVTNUM:
    case O_CVTSYM:
    case O_CVTLOG:
    case O_CVTTUP:
    case O_CVTLFM:
    case O_PLUS:
    case O_MINUS:
    case O_NOT:
    case O_ABS:
    case O_CEIL:
    case O_FLOOR:
    case O_EXP:
    case O_LOG:
    case O_LOG10:
    case O_SQRT:
    case O_ROUND:
    case O_TRUNC1:
    case O_ADD:
    case O_SUB:
    case O_LESS:
    case O_MUL:
    case O_DIV:
    case O_IDIV:
    case O_MOD:
    case O_POWER:
    case O_ROUND2:
    case O_TRUNC2:
    case O_CONCAT:
    case O_LT:
    case O_LE:
    case O_EQ:
    case O_GE:
    case O_GT:
    case O_NE:
    case O_AND:
    case O_OR:
    case O_UNION:
    case O_DIFF:
    case O_SYMDIFF:
    case O_INTER:
    case O_CROSS:
    case O_IN:
    case O_NOTIN:
    case O_WITHIN:
    case O_NOTWITHIN:
    case O_DOTS:
    case O_FORK:
        // Unary and binary operations share this case, so the operands they lack must be null and
        // not left unset: all three are adopted.
        code->arg.arg.x = arg->arg.x;
        code->arg.arg.y = arg->arg.y;
        code->arg.arg.z = arg->arg.z;
        adopt(code, code->arg.arg.x, depth);
        adopt(code, code->arg.arg.y, depth);
        adopt(code, code->arg.arg.z, depth);
        break;
    case O_SUM:
    case O_PROD:
    case O_MINIMUM:
    case O_MAXIMUM:
    case O_FORALL:
    case O_EXISTS:
    case O_SETOF:
    case O_BUILD:
        code->arg.loop.domain = arg->loop.domain;
        code->arg.loop.x = arg->loop.x;
        // The domain comes before x because adopt_domain adds its block count to whatever depth
        // holds at that moment.
        adopt_domain(code, code->arg.loop.domain, depth);
        adopt(code, code->arg.loop.x, depth);
        break;
    default:
        // The condition is false for any op, so an operation not listed above always fails here.
        xassert(op != op);
    }
    code->type = type;
    code->dim = dim;
    code->up = nullptr;
    code->valid = 0;
    std::memset(&code->value, 0, sizeof code->value);
    // A leaf gets 1 and any other node one more than its deepest operand: a + b has depth 2, (a +
    // b) + c depth 3. Checking on every node reports an expression as soon as it passes the limit.
    node->depth = depth + 1;
    if (node->depth > kMaxCodeDepth)
        mpl_error(mpl, "expression too complex; more than %d nested operations", kMaxCodeDepth);
    return code;
}

CODE *mpl_make_unary(MPL *mpl, int op, CODE *x, int type, int dim) {
    xassert(x != NULL);
    // A local is enough, as mpl_make_code copies the fields and keeps no pointer to it.
    OPERANDS arg;
    arg.arg.x = x;
    arg.arg.y = arg.arg.z = nullptr;
    return mpl_make_code(mpl, op, &arg, type, dim);
}

CODE *mpl_make_binary(MPL *mpl, int op, CODE *x, CODE *y, int type, int dim) {
    xassert(x != NULL && y != NULL);
    OPERANDS arg;
    arg.arg.x = x;
    arg.arg.y = y;
    arg.arg.z = nullptr;
    return mpl_make_code(mpl, op, &arg, type, dim);
}

CODE *mpl_make_ternary(MPL *mpl, int op, CODE *x, CODE *y, CODE *z, int type, int dim) {
    // Unlike x and y, z may be null, for an operation whose third operand is left out.
    xassert(x != NULL && y != NULL);
    OPERANDS arg;
    arg.arg.x = x;
    arg.arg.y = y;
    arg.arg.z = z;
    return mpl_make_code(mpl, op, &arg, type, dim);
}

ARG_LIST *mpl_create_arg_list(MPL *) {
    // The empty list is a null pointer, which is why mpl_expand_arg_list has to return the head.
    return nullptr;
}

ARG_LIST *mpl_expand_arg_list(MPL *mpl, ARG_LIST *list, CODE *x) {
    xassert(x != NULL);
    ARG_LIST *tail = pool_alloc<ARG_LIST>(mpl);
    tail->x = x;
    tail->next = nullptr;
    // The first element becomes the head, so the caller must store the result; later calls return
    // the same head after walking to the end.
    if (list == nullptr) return tail;
    ARG_LIST *e = list;
    while (e->next != nullptr) e = e->next;
    e->next = tail;
    return list;
}

int mpl_arg_list_len(MPL *, ARG_LIST *list) {
    int len = 0;
    for (ARG_LIST *e = list; e != nullptr; e = e->next) len++;
    return len;
}

DOMAIN *mpl_create_domain(MPL *mpl) {
    DOMAIN *domain = pool_alloc<DOMAIN>(mpl);
    domain->list = nullptr;
    domain->code = nullptr;
    return domain;
}

DOMAIN_BLOCK *mpl_create_block(MPL *mpl) {
    DOMAIN_BLOCK *block = pool_alloc<DOMAIN_BLOCK>(mpl);
    block->list = nullptr;
    block->code = nullptr;
    block->tuple = nullptr;
    block->next = nullptr;
    return block;
}

void mpl_append_slot(MPL *mpl, DOMAIN_BLOCK *block, char *name, CODE *code) {
    // A slot has a name or a fixed expression, never both. With neither it is still free and
    // counts towards the arity.
    xassert(name == NULL || code == NULL);
    DOMAIN_SLOT *slot = pool_alloc<DOMAIN_SLOT>(mpl);
    slot->name = name;
    slot->code = code;
    slot->value = nullptr;
    slot->list = nullptr;
    slot->next = nullptr;
    // Walking the links rather than the slots lets an empty block need no special case.
    DOMAIN_SLOT **tail = &block->list;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = slot;
}

void mpl_append_block(MPL *, DOMAIN *domain, DOMAIN_BLOCK *block) {
    // The next link of the block is left as it is, so a block must not already stand in another
    // domain.
    DOMAIN_BLOCK **tail = &domain->list;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = block;
}

// Counts the free slots only: a block with slots i, 5, j followed by a block with slot k gives 3,
// as the 5 is a fixed expression.
int mpl_domain_arity(MPL *, DOMAIN *domain) {
    int arity = 0;
    for (DOMAIN_BLOCK *block = domain->list; block != nullptr; block = block->next)
        for (DOMAIN_SLOT *slot = block->list; slot != nullptr; slot = slot->next)
            if (slot->code == nullptr) arity++;
    return arity;
}

// Takes the index names of the domain out of the symbol tree, after which they can no longer be
// looked up. It may run only once for a domain, since a name already removed fails the assertion.
void mpl_close_scope(MPL *mpl, DOMAIN *domain) {
    for (DOMAIN_BLOCK *block = domain->list; block != nullptr; block = block->next)
        for (DOMAIN_SLOT *slot = block->list; slot != nullptr; slot = slot->next) {
            if (slot->name == nullptr) continue;
            AVLNODE *node = avl_find_by_key(mpl->tree, slot->name);
            xassert(node != NULL && node->type == A_INDEX);
            // Only the tree entry goes; the slot stays in the domain, so O_INDEX nodes pointing to
            // it remain usable.
            avl_delete_node(mpl->tree, node);
        }
}

void mpl_error_preceding(MPL *mpl, const char *opstr) {
    mpl_error(mpl, "operand preceding %s has invalid type", opstr);
}

void mpl_error_following(MPL *mpl, const char *opstr) {
    mpl_error(mpl, "operand following %s has invalid type", opstr);
}

void mpl_error_dimension(MPL *mpl, const char *opstr, int dim1, int dim2) {
    mpl_error(
        mpl,
        "operands preceding and following %s have different dimensions %d and %d, respectively",
        opstr, dim1, dim2);
}
}
