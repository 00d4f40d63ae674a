// The expression parser: precedence levels 0 to 13, primary expressions,
// indexing expressions, function references and iterated operators, with
// their type checks.

#include <cstring>

#include "mpl/mpl_internal.h"

using namespace ovx::mpl;

namespace {

// The current token, copied before it is consumed, for messages that name
// the operator as written.
struct OpText {
    char text[MAX_LENGTH + 16];
    explicit OpText(MPL *mpl) { std::strcpy(text, mpl->image); }
};

// Whether the current token is a name not in the symbol table and the
// token after it has the given code.
bool undeclared_name_before(MPL *mpl, int next1, int next2 = 0) {
    if (mpl->token != T_NAME) return false;
    // The search has to be done before the lookahead, since reading another token replaces the
    // image. The unget then makes the name current again, so the caller finds the input as it was.
    // A next2 of 0 means that only one token code is accepted.
    bool undeclared = avl_find_by_key(mpl->tree, mpl->image) == nullptr;
    mpl_get_token(mpl);
    int next = mpl->token;
    mpl_unget_token(mpl);
    return undeclared && (next == next1 || (next2 != 0 && next == next2));
}

bool is_num_or_lfm(const CODE *x) {
    return x->type == A_NUMERIC || x->type == A_FORMULA;
}

bool is_num_or_sym(const CODE *x) {
    return x->type == A_NUMERIC || x->type == A_SYMBOLIC;
}

// Pairs a name as written in the model with its operation code. The tables are searched from start
// to end, and a code of 0 stands for a name not found.
struct Function {
    const char *name;
    int op;
};

// The names min and max appear both here and in the table of iterated operators. The token after
// the name decides which table is used: a parenthesis leads here, a brace to the other one.
const Function kFunctions[] = {
    {"abs", O_ABS},          {"ceil", O_CEIL},         {"floor", O_FLOOR},
    {"exp", O_EXP},          {"log", O_LOG},           {"log10", O_LOG10},
    {"sqrt", O_SQRT},        {"round", O_ROUND},       {"trunc", O_TRUNC1},
    {"Uniform", O_UNIFORM},  {"Normal", O_NORMAL},     {"min", O_MIN},
    {"max", O_MAX},          {"Irand224", O_IRAND224}, {"Uniform01", O_UNIFORM01},
    {"Normal01", O_NORMAL01}};

const Function kIterated[] = {{"sum", O_SUM},     {"prod", O_PROD},     {"min", O_MINIMUM},
                              {"max", O_MAXIMUM}, {"forall", O_FORALL}, {"exists", O_EXISTS},
                              {"setof", O_SETOF}};

CODE *make_list_code(MPL *mpl, int op, ARG_LIST *list, int type, int dim) {
    OPERANDS arg;
    arg.list = list;
    return mpl_make_code(mpl, op, &arg, type, dim);
}

// Builds a node that runs over a domain. The operand x may be null, as it is for a set built from
// an indexing expression alone.
CODE *make_loop_code(MPL *mpl, int op, DOMAIN *domain, CODE *x, int type, int dim) {
    OPERANDS arg;
    arg.loop.domain = domain;
    arg.loop.x = x;
    return mpl_make_code(mpl, op, &arg, type, dim);
}

// A component of an expression list: a dummy index candidate (name) or an
// expression (code).
struct Component {
    // After parsing, exactly one of the two fields is set: the name for a new dummy index, the
    // code for anything else.
    char *name;
    CODE *code;
};

} // namespace

extern "C" {

CODE *mpl_numeric_literal(MPL *mpl) {
    xassert(mpl->token == T_NUMBER);
    OPERANDS arg;
    // The value is taken before the next token is read, because reading it would overwrite the
    // current one. The parsing functions share this convention: they start at their first token
    // and leave the one after their last token current.
    arg.num = mpl->value;
    CODE *code = mpl_make_code(mpl, O_NUMBER, &arg, A_NUMERIC, 0);
    mpl_get_token(mpl);
    return code;
}

CODE *mpl_string_literal(MPL *mpl) {
    xassert(mpl->token == T_STRING);
    OPERANDS arg;
    // The image is replaced with the next token, while the node lives on, so the node gets its own
    // copy of the text.
    arg.str = pool_copy(mpl, mpl->image);
    CODE *code = mpl_make_code(mpl, O_STRING, &arg, A_SYMBOLIC, 0);
    mpl_get_token(mpl);
    return code;
}

// Starts at the opening bracket and consumes the closing one. The read at the top of the loop
// skips either the bracket or the comma that led there. Numeric subscripts are converted to
// symbols, so a[1,'x'] is a list of two symbols.
ARG_LIST *mpl_subscript_list(MPL *mpl) {
    xassert(mpl->token == T_LBRACKET);
    ARG_LIST *list = mpl_create_arg_list(mpl);
    for (;;) {
        mpl_get_token(mpl);
        CODE *x = convert_to_sym(mpl, mpl_expression_5(mpl));
        if (x->type != A_SYMBOLIC) mpl_error(mpl, "subscript expression has invalid type");
        list = mpl_expand_arg_list(mpl, list, x);
        if (mpl->token == T_COMMA) continue;
        if (mpl->token == T_RBRACKET) break;
        mpl_error(mpl, "syntax error in subscript list");
    }
    mpl_get_token(mpl);
    return list;
}

// Turns a name into a node in two passes over its type. The first finds how many subscripts the
// object needs, then the subscripts are read and counted, and the second builds the node that fits
// the object.
CODE *mpl_object_reference(MPL *mpl) {
    xassert(mpl->token == T_NAME);
    char name[MAX_LENGTH + 1];
    // The name is copied because it is still needed for messages after the subscripts have been
    // read, when the image already holds another token.
    std::strcpy(name, mpl->image);
    AVLNODE *node = avl_find_by_key(mpl->tree, name);
    if (node == nullptr) mpl_error(mpl, "%s not defined", name);
    // The number of subscripts required. It stays 0 for a dummy index, which therefore cannot be
    // subscripted.
    int dim = 0;
    switch (node->type) {
    case A_INDEX:
        break;
    case A_SET:
        dim = static_cast<SET *>(node->link)->dim;
        break;
    case A_PARAMETER:
        dim = static_cast<PARAMETER *>(node->link)->dim;
        break;
    case A_VARIABLE:
        dim = static_cast<VARIABLE *>(node->link)->dim;
        break;
    case A_CONSTRAINT: {
        CONSTRAINT *con = static_cast<CONSTRAINT *>(node->link);
        // This does not return: constraints and objectives cannot be used as values in an
        // expression.
        mpl_error(mpl, "invalid reference to %s %s",
                  con->type == A_CONSTRAINT ? "constraint" : "objective", name);
    }
    default:
        xassert(node != node);
    }
    mpl_get_token(mpl);
    ARG_LIST *list = nullptr;
    if (mpl->token == T_LBRACKET) {
        if (dim == 0) mpl_error(mpl, "%s cannot be subscripted", name);
        list = mpl_subscript_list(mpl);
        int len = mpl_arg_list_len(mpl, list);
        if (len != dim)
            mpl_error(mpl, "%s must have %d subscript%s rather than %d", name, dim, plural(dim),
                      len);
    } else if (dim > 0) {
        mpl_error(mpl, "%s must be subscripted", name);
    }
    OPERANDS arg;
    switch (node->type) {
    case A_INDEX: {
        DOMAIN_SLOT *slot = static_cast<DOMAIN_SLOT *>(node->link);
        arg.index.slot = slot;
        // Every reference to a dummy index is put at the front of a list that starts in its slot,
        // so all the nodes that use the index can be reached from the slot. The old head must be
        // saved in the node before slot->list is replaced.
        arg.index.next = slot->list;
        CODE *code = mpl_make_code(mpl, O_INDEX, &arg, A_SYMBOLIC, 0);
        slot->list = code;
        return code;
    }
    case A_SET: {
        SET *set = static_cast<SET *>(node->link);
        // A dimension of 0 means that it is not known yet. The reference then takes it to be 1 and
        // records that in the set, so that later references agree with this one.
        if (set->dimen == 0) set->dimen = 1;
        arg.set.set = set;
        arg.set.list = list;
        return mpl_make_code(mpl, O_MEMSET, &arg, A_ELEMSET, set->dimen);
    }
    case A_PARAMETER: {
        PARAMETER *par = static_cast<PARAMETER *>(node->link);
        arg.par.par = par;
        arg.par.list = list;
        return par->type == A_SYMBOLIC ? mpl_make_code(mpl, O_MEMSYM, &arg, A_SYMBOLIC, 0)
                                       : mpl_make_code(mpl, O_MEMNUM, &arg, A_NUMERIC, 0);
    }
    default: {
        VARIABLE *var = static_cast<VARIABLE *>(node->link);
        arg.var.var = var;
        arg.var.list = list;
        // The type of a variable reference depends on flag_s: a plain number when it is set, a
        // linear form otherwise. The type checks in the levels above follow from this, for example
        // whether a product of two variables is accepted.
        return mpl_make_code(mpl, O_MEMVAR, &arg, mpl->flag_s ? A_NUMERIC : A_FORMULA, 0);
    }
    }
}

CODE *mpl_numeric_argument(MPL *mpl, const char *func) {
    // Arguments are read at level 5, so sums and concatenations can be written directly, while
    // ranges, set operators and comparisons are left over and end in a syntax error at the caller.
    CODE *x = convert_to_num(mpl, mpl_expression_5(mpl));
    if (x->type != A_NUMERIC) mpl_error(mpl, "argument for %s has invalid type", func);
    return x;
}

CODE *mpl_function_reference(MPL *mpl) {
    xassert(mpl->token == T_NAME);
    char func[MAX_LENGTH + 1];
    std::strcpy(func, mpl->image);
    int op = 0;
    // The name is looked up before the parenthesis is read. Each case below then checks its own
    // number of arguments and stops with the closing parenthesis current; it is consumed once for
    // all of them at the end.
    for (const Function &f : kFunctions)
        if (std::strcmp(func, f.name) == 0) op = f.op;
    if (op == 0) mpl_error(mpl, "function %s unknown", func);
    mpl_get_token(mpl);
    xassert(mpl->token == T_LEFT);
    mpl_get_token(mpl);
    CODE *code;
    switch (op) {
    case O_IRAND224:
    case O_UNIFORM01:
    case O_NORMAL01: {
        if (mpl->token != T_RIGHT) mpl_error(mpl, "%s needs no arguments", func);
        OPERANDS arg;
        // These functions have no operands, so the whole union is cleared rather than passed on
        // uninitialised.
        std::memset(&arg, 0, sizeof arg);
        code = mpl_make_code(mpl, op, &arg, A_NUMERIC, 0);
        break;
    }
    // Any number of arguments from one upwards is accepted, and they are kept as a list. An empty
    // pair of parentheses fails in the expression parser.
    case O_MIN:
    case O_MAX: {
        ARG_LIST *list = mpl_create_arg_list(mpl);
        for (;;) {
            list = mpl_expand_arg_list(mpl, list, mpl_numeric_argument(mpl, func));
            if (mpl->token == T_COMMA) {
                mpl_get_token(mpl);
                continue;
            }
            if (mpl->token == T_RIGHT) break;
            mpl_error(mpl, "syntax error in argument list for %s", func);
        }
        code = make_list_code(mpl, op, list, A_NUMERIC, 0);
        break;
    }
    case O_UNIFORM:
    case O_NORMAL: {
        CODE *x = mpl_numeric_argument(mpl, func);
        if (mpl->token == T_RIGHT) mpl_error(mpl, "%s needs two arguments", func);
        if (mpl->token != T_COMMA) mpl_error(mpl, "syntax error in argument for %s", func);
        mpl_get_token(mpl);
        CODE *y = mpl_numeric_argument(mpl, func);
        if (mpl->token == T_COMMA) mpl_error(mpl, "%s needs two argument", func);
        if (mpl->token != T_RIGHT) mpl_error(mpl, "syntax error in argument for %s", func);
        code = mpl_make_binary(mpl, op, x, y, A_NUMERIC, 0);
        break;
    }
    case O_ROUND:
    case O_TRUNC1: {
        CODE *x = mpl_numeric_argument(mpl, func);
        // A second argument switches to another operation code, so round(x) and round(x,2) become
        // O_ROUND with one operand and O_ROUND2 with two. The same goes for trunc.
        if (mpl->token == T_COMMA) {
            mpl_get_token(mpl);
            CODE *y = mpl_numeric_argument(mpl, func);
            if (mpl->token == T_COMMA) mpl_error(mpl, "%s needs one or two arguments", func);
            if (mpl->token != T_RIGHT) mpl_error(mpl, "syntax error in argument for %s", func);
            code = mpl_make_binary(mpl, op == O_ROUND ? O_ROUND2 : O_TRUNC2, x, y, A_NUMERIC, 0);
        } else {
            if (mpl->token != T_RIGHT) mpl_error(mpl, "syntax error in argument for %s", func);
            code = mpl_make_unary(mpl, op, x, A_NUMERIC, 0);
        }
        break;
    }
    default: {
        CODE *x = mpl_numeric_argument(mpl, func);
        if (mpl->token == T_COMMA) mpl_error(mpl, "%s needs one argument", func);
        if (mpl->token != T_RIGHT) mpl_error(mpl, "syntax error in argument for %s", func);
        code = mpl_make_unary(mpl, op, x, A_NUMERIC, 0);
        break;
    }
    }
    mpl_get_token(mpl);
    return code;
}

// One component in parentheses is returned as it is, with its own type. Several make a tuple or,
// when new dummy names are among them, a slice. Which of the three it is becomes clear only after
// the closing parenthesis, so the components are collected in a local array first.
CODE *mpl_expression_list(MPL *mpl) {
    xassert(mpl->token == T_LEFT);
    bool in_domain = mpl->idx_paren != 0;
    Component list[kMaxTupleDim];
    int count = 0;
    bool any_dummy = false;
    mpl_get_token(mpl);
    for (;;) {
        // Checked before the slot is taken, which keeps the index inside the array.
        if (count == kMaxTupleDim) mpl_error(mpl, "too many components within parentheses");
        Component &comp = list[count++];
        comp.name = nullptr;
        comp.code = nullptr;
        // An undeclared name counts as a dummy index only if a comma or the closing parenthesis
        // follows directly. In (i, j+1) the i may qualify, but j starts an expression and has to
        // be declared.
        if (in_domain && undeclared_name_before(mpl, T_COMMA, T_RIGHT)) {
            comp.name = pool_copy(mpl, mpl->image);
            any_dummy = true;
            mpl_get_token(mpl);
        } else {
            comp.code = mpl_expression_13(mpl);
            // Components after the first must be symbols. The first is left alone until a comma
            // shows that there are more, because a single one may have any type, such as the
            // logical value of (a < b).
            if (count > 1) {
                comp.code = convert_to_sym(mpl, comp.code);
                if (comp.code->type != A_SYMBOLIC)
                    mpl_error(mpl, "component expression has invalid type");
            }
        }
        if (mpl->token == T_COMMA) {
            // the list has several components: the first one too is a symbol
            if (count == 1 && list[0].code != nullptr) {
                list[0].code = convert_to_sym(mpl, list[0].code);
                if (list[0].code->type != A_SYMBOLIC)
                    mpl_error(mpl, "component expression has invalid type");
            }
            mpl_get_token(mpl);
            continue;
        }
        if (mpl->token == T_RIGHT) break;
        mpl_error(mpl, "right parenthesis missing where expected");
    }
    mpl_get_token(mpl);
    if (count == 1) {
        // A lone undeclared name was noted as a dummy candidate, but one component makes no tuple,
        // so it is reported here as an ordinary undefined name.
        if (list[0].name != nullptr) mpl_error(mpl, "%s not defined", list[0].name);
        if (in_domain && mpl->token == T_IN) mpl_error(mpl, "syntax error in indexing expression");
        return list[0].code;
    }
    if (any_dummy) {
        for (int k = 0; k < count; k++) {
            if (list[k].name == nullptr) continue;
            // Compares each new name with the earlier ones. The symbol table cannot catch the
            // repetition in (i, i), because the names are entered there only later, by
            // mpl_indexing_expression.
            for (int t = 0; t < k; t++)
                if (list[t].name != nullptr && std::strcmp(list[t].name, list[k].name) == 0)
                    mpl_error(mpl, "duplicate dummy index %s not allowed", list[k].name);
        }
        DOMAIN_BLOCK *block = mpl_create_block(mpl);
        // Every component gets a slot in written order. With a declared and i not, (a, i) gives a
        // slot with code for a, then a slot with a name for i.
        for (int k = 0; k < count; k++) mpl_append_slot(mpl, block, list[k].name, list[k].code);
        // A slice has a meaning only in front of the set it runs over, so the keyword has to
        // follow. It is left current for mpl_indexing_expression, which asserts it.
        if (mpl->token != T_IN) mpl_error(mpl, "keyword in missing where expected");
        OPERANDS arg;
        arg.slice = block;
        return mpl_make_code(mpl, O_SLICE, &arg, A_TUPLE, count);
    }
    // With all components declared, as in (a, b) in S, there is nothing left for the index to run
    // over, so this form is refused.
    if (in_domain && mpl->token == T_IN) mpl_error(mpl, "0-ary slice not allowed");
    ARG_LIST *args = mpl_create_arg_list(mpl);
    for (int k = 0; k < count; k++) args = mpl_expand_arg_list(mpl, args, list[k].code);
    return make_list_code(mpl, O_TUPLE, args, A_TUPLE, count);
}

// The first member has been parsed by the caller, which could not know until then that a literal
// set was meant; the others are read here. The closing brace stays current for the caller to check
// and consume.
CODE *mpl_literal_set(MPL *mpl, CODE *x) {
    ARG_LIST *list = mpl_create_arg_list(mpl);
    int count = 0, dim = 0, prev_dim = 0;
    for (;;) {
        x = convert_to_tuple(mpl, x);
        if (x->type != A_TUPLE) mpl_error(mpl, "member expression has invalid type");
        count++;
        if (count == 1) {
            // The first member sets the dimension for the whole set and the others must match it.
            // For {(1,2), 3} the message says that member 2 has 1 component while member 1 has 2.
            dim = x->dim;
        } else if (x->dim != dim) {
            mpl_error(mpl, "member %d has %d component%s while member %d has %d component%s", count,
                      x->dim, plural(x->dim), count - 1, prev_dim, plural(prev_dim));
        }
        prev_dim = x->dim;
        list = mpl_expand_arg_list(mpl, list, x);
        if (mpl->token == T_COMMA) {
            mpl_get_token(mpl);
            x = mpl_expression_5(mpl);
            continue;
        }
        if (mpl->token == T_RBRACE) break;
        mpl_error(mpl, "syntax error in literal set");
    }
    return make_list_code(mpl, O_MAKE, list, A_ELEMSET, dim);
}

// Parses the blocks between braces and an optional condition, and consumes the closing brace. The
// dummy names are left in the symbol table so that the caller can parse what depends on them; the
// caller has to end their scope with mpl_close_scope.
DOMAIN *mpl_indexing_expression(MPL *mpl) {
    xassert(mpl->token == T_LBRACE);
    mpl_get_token(mpl);
    if (mpl->token == T_RBRACE) mpl_error(mpl, "empty indexing expression not allowed");
    DOMAIN *domain = mpl_create_domain(mpl);
    for (;;) {
        DOMAIN_BLOCK *block = nullptr;
        CODE *code = nullptr;
        if (undeclared_name_before(mpl, T_IN)) {
            // i in S
            block = mpl_create_block(mpl);
            mpl_append_slot(mpl, block, pool_copy(mpl, mpl->image), nullptr);
            // Two reads: the first moves from the name to the keyword in, the second to the start
            // of the set expression.
            mpl_get_token(mpl);
            mpl_get_token(mpl);
            code = mpl_expression_9(mpl);
            if (code->type != A_ELEMSET) mpl_error(mpl, "domain expression has invalid type");
        } else if (mpl->token == T_LEFT) {
            // (i, j) in S, or an expression that begins with a parenthesis
            mpl->idx_paren = 1;
            // A slice comes back through level 9 untouched, because mpl_expression_list makes sure
            // that the keyword in follows, and no level up to 9 takes that token. Any other
            // expression may have been extended by operators on the way.
            code = mpl_expression_9(mpl);
            if (code->op == O_SLICE) {
                block = code->arg.slice;
                xassert(mpl->token == T_IN);
                mpl_get_token(mpl);
                code = mpl_expression_9(mpl);
                if (code->type != A_ELEMSET) mpl_error(mpl, "domain expression has invalid type");
            }
        }
        if (block == nullptr) {
            // a set expression, or the first member of a literal set
            if (code == nullptr) code = mpl_expression_9(mpl);
            // Something that is not a set must be the first member of a literal set. In {1, 2, 3}
            // the literal parser takes all the commas, while in {S, T} each comma separates two
            // blocks of the domain.
            if (code->type != A_ELEMSET) code = mpl_literal_set(mpl, code);
            block = mpl_create_block(mpl);
            // A set without written indices still gets one unnamed slot for each component, so
            // that the count below agrees and the loop has somewhere to keep the values.
            for (int k = 0; k < code->dim; k++) mpl_append_slot(mpl, block, nullptr, nullptr);
        }
        int slots = 0;
        for (DOMAIN_SLOT *slot = block->list; slot != nullptr; slot = slot->next) slots++;
        // For a written index list this compares the number of indices with the dimension: i in S
        // with S of dimension 2 reports 1 index for dimension 2.
        if (slots != code->dim)
            mpl_error(mpl, "%d %s specified for set of dimension %d", slots,
                      slots == 1 ? "index" : "indices", code->dim);
        block->code = code;
        mpl_append_block(mpl, domain, block);
        // Names are entered only after the set of their own block has been parsed. In {i in S, j
        // in T[i]} the second block can therefore use i, but S cannot. Unnamed slots and slots
        // with code have no name to enter.
        for (DOMAIN_SLOT *slot = block->list; slot != nullptr; slot = slot->next) {
            if (slot->name == nullptr) continue;
            xassert(avl_find_by_key(mpl->tree, slot->name) == NULL);
            AVLNODE *node = avl_insert_by_key(mpl->tree, slot->name);
            node->type = A_INDEX;
            node->link = slot;
        }
        if (mpl->token == T_COMMA) {
            mpl_get_token(mpl);
            continue;
        }
        if (mpl->token == T_COLON || mpl->token == T_RBRACE) break;
        mpl_error(mpl, "syntax error in indexing expression");
    }
    if (mpl->token == T_COLON) {
        mpl_get_token(mpl);
        // The condition is parsed last, when the names of all the blocks are known, so it can use
        // any of them.
        CODE *pred = convert_to_log(mpl, mpl_expression_13(mpl));
        if (pred->type != A_LOGICAL) mpl_error(mpl, "expression following colon has invalid type");
        domain->code = pred;
        if (mpl->token != T_RBRACE) mpl_error(mpl, "syntax error in indexing expression");
    }
    mpl_get_token(mpl);
    return domain;
}

// The order matters here: the indexing expression brings the dummy names into scope, the integrand
// is parsed while they are visible, and only then is the scope closed.
CODE *mpl_iterated_expression(MPL *mpl) {
    xassert(mpl->token == T_NAME);
    char opstr[MAX_LENGTH + 1];
    std::strcpy(opstr, mpl->image);
    int op = 0;
    for (const Function &f : kIterated)
        if (std::strcmp(opstr, f.name) == 0) op = f.op;
    if (op == 0) mpl_error(mpl, "operator %s unknown", opstr);
    mpl_get_token(mpl);
    DOMAIN *domain = mpl_indexing_expression(mpl);
    CODE *x;
    int type = A_NUMERIC, dim = 0;
    bool valid;
    switch (op) {
    case O_SUM:
    case O_PROD:
    case O_MINIMUM:
    case O_MAXIMUM:
        // The integrand is read at the level of products, so sum{i in S} a[i] * x[i] + b sums the
        // products and adds b once, outside the sum.
        x = convert_to_num(mpl, mpl_expression_3(mpl));
        // Only sum can take a linear form, and its result then is one too. For prod, min and max
        // the integrand must be a number.
        valid = x->type == A_NUMERIC || (op == O_SUM && x->type == A_FORMULA);
        type = x->type;
        break;
    case O_FORALL:
    case O_EXISTS:
        // Level 12 includes "and" but not "or": in forall{i in S} p[i] and q[i] or r, the r stands
        // outside the operator.
        x = convert_to_log(mpl, mpl_expression_12(mpl));
        valid = x->type == A_LOGICAL;
        type = A_LOGICAL;
        break;
    default:
        // This is setof: each integrand is a tuple, a single symbol being one of one component,
        // and the resulting set has the dimension of that tuple.
        x = convert_to_tuple(mpl, mpl_expression_5(mpl));
        valid = x->type == A_TUPLE;
        type = A_ELEMSET;
        dim = x->dim;
        break;
    }
    if (!valid) mpl_error(mpl, "integrand following %s{...} has invalid type", opstr);
    mpl_close_scope(mpl, domain);
    return make_loop_code(mpl, op, domain, x, type, dim);
}

CODE *mpl_set_expression(MPL *mpl) {
    xassert(mpl->token == T_LBRACE);
    mpl_get_token(mpl);
    if (mpl->token == T_RBRACE) {
        mpl_get_token(mpl);
        // Empty braces give a literal set without members, whose dimension is taken to be 1. This
        // case is handled here because mpl_indexing_expression reports empty braces as an error.
        return make_list_code(mpl, O_MAKE, mpl_create_arg_list(mpl), A_ELEMSET, 1);
    }
    // The token after the brace was read only to look for an empty set. Going back makes the
    // opening brace current again, as mpl_indexing_expression asserts.
    mpl_unget_token(mpl);
    DOMAIN *domain = mpl_indexing_expression(mpl);
    // Nothing after the closing brace can use the dummy names, so their scope ends at once. The
    // condition inside the braces has already been parsed.
    mpl_close_scope(mpl, domain);
    return make_loop_code(mpl, O_BUILD, domain, nullptr, A_ELEMSET, mpl_domain_arity(mpl, domain));
}

// Both branches must end up with one common type and dimension, because the node has a single type
// whichever branch is taken. The branches are read at level 9, so a comparison or logical operator
// in them needs a different form.
CODE *mpl_branched_expression(MPL *mpl) {
    xassert(mpl->token == T_IF);
    mpl_get_token(mpl);
    CODE *x = convert_to_log(mpl, mpl_expression_13(mpl));
    if (x->type != A_LOGICAL) mpl_error(mpl, "expression following if has invalid type");
    if (mpl->token != T_THEN) mpl_error(mpl, "keyword then missing where expected");
    mpl_get_token(mpl);
    auto part_valid = [](const CODE *c) {
        return c->type == A_NUMERIC || c->type == A_SYMBOLIC || c->type == A_FORMULA ||
               c->type == A_ELEMSET;
    };
    CODE *y = mpl_expression_9(mpl);
    if (!part_valid(y)) mpl_error(mpl, "expression following then has invalid type");
    CODE *z = nullptr;
    if (mpl->token == T_ELSE) {
        mpl_get_token(mpl);
        z = mpl_expression_9(mpl);
        if (!part_valid(z)) mpl_error(mpl, "expression following else has invalid type");
        // If either branch is a linear form, both are made one. Otherwise a number opposite a
        // symbol becomes a symbol, so that if c then 1 else 'a' is symbolic. Other mixtures, such
        // as a number and a set, fail the type check that follows.
        if (y->type == A_FORMULA || z->type == A_FORMULA) {
            y = convert_to_lfm(mpl, y);
            z = convert_to_lfm(mpl, z);
        } else if (y->type == A_SYMBOLIC && z->type == A_NUMERIC) {
            z = convert_to_sym(mpl, z);
        } else if (y->type == A_NUMERIC && z->type == A_SYMBOLIC) {
            y = convert_to_sym(mpl, y);
        }
        if (y->type != z->type)
            mpl_error(mpl, "expressions following then and else have incompatible types");
        if (y->dim != z->dim)
            mpl_error(mpl,
                      "expressions following then and else have different dimensions %d and %d, "
                      "respectively",
                      y->dim, z->dim);
    } else if (y->type == A_ELEMSET) {
        // Only a set requires the else part. For numbers, symbols and linear forms it may be left
        // out, and the node then has a null third operand.
        mpl_error(mpl, "keyword else missing where expected");
    }
    return mpl_make_ternary(mpl, O_FORK, x, y, z, y->type, y->dim);
}

CODE *mpl_primary_expression(MPL *mpl) {
    NestingGuard nesting(mpl);
    switch (mpl->token) {
    case T_NUMBER:
        return mpl_numeric_literal(mpl);
    case T_STRING:
        return mpl_string_literal(mpl);
    case T_IF:
        return mpl_branched_expression(mpl);
    case T_LEFT:
        return mpl_expression_list(mpl);
    case T_LBRACE:
        return mpl_set_expression(mpl);
    case T_NAME: {
        // A name can start three different constructs, so one token is read ahead and put back. A
        // parenthesis means a function, a brace an iterated operator, and anything else an object,
        // whose subscripts are handled by mpl_object_reference.
        mpl_get_token(mpl);
        int next = mpl->token;
        mpl_unget_token(mpl);
        if (next == T_LEFT) return mpl_function_reference(mpl);
        if (next == T_LBRACE) return mpl_iterated_expression(mpl);
        return mpl_object_reference(mpl);
    }
    default:
        // Neither of these calls returns, which is why the function needs no value after the
        // switch.
        if (mpl_is_reserved(mpl)) mpl_error(mpl, "invalid use of reserved keyword %s", mpl->image);
        mpl_error(mpl, "syntax error in expression");
    }
}

CODE *mpl_expression_0(MPL *mpl) {
    return mpl_primary_expression(mpl);
}

// Handles powers, which group from the right: the right operand is read by a recursive call, so
// 2^3^2 is 2^(3^2) = 512. The operands have to be numbers, not linear forms.
CODE *mpl_expression_1(MPL *mpl) {
    CODE *x = mpl_expression_0(mpl);
    if (mpl->token == T_POWER) {
        OpText op(mpl);
        x = convert_to_num(mpl, x);
        if (x->type != A_NUMERIC) mpl_error_preceding(mpl, op.text);
        mpl_get_token(mpl);
        CODE *y;
        {
            // This recursion happens after the guard in mpl_primary_expression has ended, so a
            // long chain of powers would not be counted there and needs a guard of its own.
            NestingGuard nesting(mpl);
            // A sign is not accepted by level 1 itself. Going to level 2 when one follows the
            // operator makes 2^-1 work without parentheses.
            y = mpl->token == T_PLUS || mpl->token == T_MINUS ? mpl_expression_2(mpl)
                                                              : mpl_expression_1(mpl);
        }
        y = convert_to_num(mpl, y);
        if (y->type != A_NUMERIC) mpl_error_following(mpl, op.text);
        x = mpl_make_binary(mpl, O_POWER, x, y, A_NUMERIC, 0);
    }
    return x;
}

CODE *mpl_expression_2(MPL *mpl) {
    if (mpl->token == T_PLUS || mpl->token == T_MINUS) {
        int op = mpl->token == T_PLUS ? O_PLUS : O_MINUS;
        OpText opstr(mpl);
        mpl_get_token(mpl);
        // The operand is a whole level 1 expression, so a power binds tighter than the sign and
        // -2^2 is -(2^2) = -4. The sign keeps the type of its operand, which may be a linear form.
        CODE *x = convert_to_num(mpl, mpl_expression_1(mpl));
        if (!is_num_or_lfm(x)) mpl_error_following(mpl, opstr.text);
        return mpl_make_unary(mpl, op, x, x->type, 0);
    }
    return mpl_expression_1(mpl);
}

// Operators of equal rank group from the left, since each result becomes the left operand of the
// next round: 12 / 3 / 2 gives 4 and then 2. The other levels with a loop work in the same way.
CODE *mpl_expression_3(MPL *mpl) {
    CODE *x = mpl_expression_2(mpl);
    for (;;) {
        int token = mpl->token;
        if (token != T_ASTERISK && token != T_SLASH && token != T_DIV && token != T_MOD) break;
        OpText op(mpl);
        x = convert_to_num(mpl, x);
        // A linear form may stand on the left of * and /, but on the right only of *, since
        // dividing by one would not be linear. For div and mod both sides have to be numbers.
        bool left_ok =
            token == T_ASTERISK || token == T_SLASH ? is_num_or_lfm(x) : x->type == A_NUMERIC;
        if (!left_ok) mpl_error_preceding(mpl, op.text);
        mpl_get_token(mpl);
        CODE *y = convert_to_num(mpl, mpl_expression_2(mpl));
        bool right_ok = token == T_ASTERISK ? is_num_or_lfm(y) : y->type == A_NUMERIC;
        if (!right_ok) mpl_error_following(mpl, op.text);
        switch (token) {
        case T_ASTERISK:
            // Each side alone may be a linear form, but a product of two would be quadratic. With
            // one form and one number the result is a form.
            if (x->type == A_FORMULA && y->type == A_FORMULA)
                mpl_error(mpl, "multiplication of linear forms not allowed");
            x = mpl_make_binary(
                mpl, O_MUL, x, y,
                x->type == A_NUMERIC && y->type == A_NUMERIC ? A_NUMERIC : A_FORMULA, 0);
            break;
        case T_SLASH:
            x = mpl_make_binary(mpl, O_DIV, x, y, x->type, 0);
            break;
        case T_DIV:
            x = mpl_make_binary(mpl, O_IDIV, x, y, A_NUMERIC, 0);
            break;
        default:
            x = mpl_make_binary(mpl, O_MOD, x, y, A_NUMERIC, 0);
            break;
        }
    }
    return x;
}

CODE *mpl_expression_4(MPL *mpl) {
    CODE *x = mpl_expression_3(mpl);
    for (;;) {
        int token = mpl->token;
        if (token != T_PLUS && token != T_MINUS && token != T_LESS) break;
        OpText op(mpl);
        x = convert_to_num(mpl, x);
        // The operator less takes numbers only, while + and - also take linear forms.
        if (token == T_LESS ? x->type != A_NUMERIC : !is_num_or_lfm(x))
            mpl_error_preceding(mpl, op.text);
        mpl_get_token(mpl);
        CODE *y = convert_to_num(mpl, mpl_expression_3(mpl));
        if (token == T_LESS ? y->type != A_NUMERIC : !is_num_or_lfm(y))
            mpl_error_following(mpl, op.text);
        if (token == T_LESS) {
            x = mpl_make_binary(mpl, O_LESS, x, y, A_NUMERIC, 0);
            continue;
        }
        // If just one side is a linear form, the other is converted, so both operands of the node
        // have the same type and x->type below is the type of the result.
        if (x->type == A_FORMULA && y->type == A_NUMERIC) y = convert_to_lfm(mpl, y);
        if (x->type == A_NUMERIC && y->type == A_FORMULA) x = convert_to_lfm(mpl, x);
        x = mpl_make_binary(mpl, token == T_PLUS ? O_ADD : O_SUB, x, y, x->type, 0);
    }
    return x;
}

// Concatenation ranks below the arithmetic operators, so 1 + 2 & 3 first adds and then joins the
// symbols 3 and 3. Numbers on either side are converted to symbols.
CODE *mpl_expression_5(MPL *mpl) {
    CODE *x = mpl_expression_4(mpl);
    while (mpl->token == T_CONCAT) {
        x = convert_to_sym(mpl, x);
        if (x->type != A_SYMBOLIC) mpl_error_preceding(mpl, "&");
        mpl_get_token(mpl);
        CODE *y = convert_to_sym(mpl, mpl_expression_4(mpl));
        if (y->type != A_SYMBOLIC) mpl_error_following(mpl, "&");
        x = mpl_make_binary(mpl, O_CONCAT, x, y, A_SYMBOLIC, 0);
    }
    return x;
}

CODE *mpl_expression_6(MPL *mpl) {
    CODE *x = mpl_expression_5(mpl);
    if (mpl->token == T_DOTS) {
        x = convert_to_num(mpl, x);
        if (x->type != A_NUMERIC) mpl_error_preceding(mpl, "..");
        mpl_get_token(mpl);
        CODE *y = convert_to_num(mpl, mpl_expression_5(mpl));
        if (y->type != A_NUMERIC) mpl_error_following(mpl, "..");
        // Without by the step stays null, which leaves it to the evaluation to handle a range such
        // as 1..5. There is no loop at this level, so a range cannot be followed directly by a
        // second one.
        CODE *z = nullptr;
        if (mpl->token == T_BY) {
            mpl_get_token(mpl);
            z = convert_to_num(mpl, mpl_expression_5(mpl));
            if (z->type != A_NUMERIC) mpl_error_following(mpl, "by");
        }
        x = mpl_make_ternary(mpl, O_DOTS, x, y, z, A_ELEMSET, 1);
    }
    return x;
}

CODE *mpl_expression_7(MPL *mpl) {
    CODE *x = mpl_expression_6(mpl);
    while (mpl->token == T_CROSS) {
        if (x->type != A_ELEMSET) mpl_error_preceding(mpl, "cross");
        mpl_get_token(mpl);
        CODE *y = mpl_expression_6(mpl);
        if (y->type != A_ELEMSET) mpl_error_following(mpl, "cross");
        // A member of the product joins the components of both sides, so the dimensions add up: 2
        // and 1 give 3. This is why no equal dimensions are asked for here, unlike in the set
        // operators below.
        x = mpl_make_binary(mpl, O_CROSS, x, y, A_ELEMSET, x->dim + y->dim);
    }
    return x;
}

// Intersection has a level of its own above union and diff, so A union B inter C is A union (B
// inter C). Both sides must have the same dimension, which is also that of the result.
CODE *mpl_expression_8(MPL *mpl) {
    CODE *x = mpl_expression_7(mpl);
    while (mpl->token == T_INTER) {
        if (x->type != A_ELEMSET) mpl_error_preceding(mpl, "inter");
        mpl_get_token(mpl);
        CODE *y = mpl_expression_7(mpl);
        if (y->type != A_ELEMSET) mpl_error_following(mpl, "inter");
        if (x->dim != y->dim) mpl_error_dimension(mpl, "inter", x->dim, y->dim);
        x = mpl_make_binary(mpl, O_INTER, x, y, A_ELEMSET, x->dim);
    }
    return x;
}

CODE *mpl_expression_9(MPL *mpl) {
    CODE *x = mpl_expression_8(mpl);
    for (;;) {
        int op;
        const char *opstr;
        switch (mpl->token) {
        case T_UNION:
            op = O_UNION, opstr = "union";
            break;
        case T_DIFF:
            op = O_DIFF, opstr = "diff";
            break;
        case T_SYMDIFF:
            op = O_SYMDIFF, opstr = "symdiff";
            break;
        default:
            // The only way out of the loop is a token that is none of the three operators; it is
            // left current for the caller. Since they share this level, A diff B union C is (A
            // diff B) union C.
            return x;
        }
        if (x->type != A_ELEMSET) mpl_error_preceding(mpl, opstr);
        mpl_get_token(mpl);
        CODE *y = mpl_expression_8(mpl);
        if (y->type != A_ELEMSET) mpl_error_following(mpl, opstr);
        if (x->dim != y->dim) mpl_error_dimension(mpl, opstr, x->dim, y->dim);
        x = mpl_make_binary(mpl, op, x, y, A_ELEMSET, x->dim);
    }
}

// At most one relation is parsed here, so a < b < c is not taken as a chain: the second operator
// is left to the caller. The operator is worked out first, and the operands are checked afterwards
// by the group it belongs to.
CODE *mpl_expression_10(MPL *mpl) {
    CODE *x = mpl_expression_9(mpl);
    int op;
    char opstr[2 * MAX_LENGTH + 16];
    // Copied while the operator is still the current token, because the lookahead after not
    // replaces the image. The buffer has room for two token images, since "not in" is put together
    // from two.
    std::strcpy(opstr, mpl->image);
    switch (mpl->token) {
    case T_LT:
        op = O_LT;
        break;
    case T_LE:
        op = O_LE;
        break;
    case T_EQ:
        op = O_EQ;
        break;
    case T_GE:
        op = O_GE;
        break;
    case T_GT:
        op = O_GT;
        break;
    case T_NE:
        op = O_NE;
        break;
    case T_IN:
        op = O_IN;
        break;
    case T_WITHIN:
        op = O_WITHIN;
        break;
    case T_NOT:
        // After a complete left operand, not can only begin "not in" or "not within". A not in
        // front of an operand is handled one level up, in mpl_expression_11.
        mpl_get_token(mpl);
        if (mpl->token == T_IN) {
            op = O_NOTIN;
        } else if (mpl->token == T_WITHIN) {
            op = O_NOTWITHIN;
        } else {
            mpl_error(mpl, "invalid use of %s", opstr);
        }
        std::strcat(opstr, " ");
        std::strcat(opstr, mpl->image);
        break;
    default:
        return x;
    }
    switch (op) {
    case O_LT:
    case O_LE:
    case O_GE:
    case O_GT: {
        // Ordering compares numbers only, so symbols are converted first and do not compare as
        // text.
        x = convert_to_num(mpl, x);
        if (x->type != A_NUMERIC) mpl_error_preceding(mpl, opstr);
        mpl_get_token(mpl);
        CODE *y = convert_to_num(mpl, mpl_expression_9(mpl));
        if (y->type != A_NUMERIC) mpl_error_following(mpl, opstr);
        return mpl_make_binary(mpl, op, x, y, A_LOGICAL, 0);
    }
    case O_EQ:
    case O_NE: {
        if (!is_num_or_sym(x)) mpl_error_preceding(mpl, opstr);
        mpl_get_token(mpl);
        CODE *y = mpl_expression_9(mpl);
        if (!is_num_or_sym(y)) mpl_error_following(mpl, opstr);
        // Numbers are compared as numbers, but if one side is a symbol the other is converted to a
        // symbol too, so both operands of the node have the same type.
        if (x->type == A_NUMERIC && y->type == A_SYMBOLIC) x = convert_to_sym(mpl, x);
        if (x->type == A_SYMBOLIC && y->type == A_NUMERIC) y = convert_to_sym(mpl, y);
        return mpl_make_binary(mpl, op, x, y, A_LOGICAL, 0);
    }
    case O_IN:
    case O_NOTIN: {
        // The left side becomes a tuple, so a single value can be tested against a set of
        // dimension 1. A different number of components is reported now, at parsing, instead of
        // giving a false result.
        x = convert_to_tuple(mpl, x);
        if (x->type != A_TUPLE) mpl_error_preceding(mpl, opstr);
        mpl_get_token(mpl);
        CODE *y = mpl_expression_9(mpl);
        if (y->type != A_ELEMSET) mpl_error_following(mpl, opstr);
        if (x->dim != y->dim) mpl_error_dimension(mpl, opstr, x->dim, y->dim);
        return mpl_make_binary(mpl, op, x, y, A_LOGICAL, 0);
    }
    default: {
        // Only within and not within are left for this branch. Both sides must be sets here, while
        // in and not in have a tuple on the left.
        if (x->type != A_ELEMSET) mpl_error_preceding(mpl, opstr);
        mpl_get_token(mpl);
        CODE *y = mpl_expression_9(mpl);
        if (y->type != A_ELEMSET) mpl_error_following(mpl, opstr);
        if (x->dim != y->dim) mpl_error_dimension(mpl, opstr, x->dim, y->dim);
        return mpl_make_binary(mpl, op, x, y, A_LOGICAL, 0);
    }
    }
}

CODE *mpl_expression_11(MPL *mpl) {
    if (mpl->token == T_NOT) {
        OpText op(mpl);
        mpl_get_token(mpl);
        // The operand is a whole relation, so not a = b negates the comparison and not a alone. A
        // number is accepted through the conversion to a logical value.
        CODE *x = convert_to_log(mpl, mpl_expression_10(mpl));
        if (x->type != A_LOGICAL) mpl_error_following(mpl, op.text);
        return mpl_make_unary(mpl, O_NOT, x, A_LOGICAL, 0);
    }
    return mpl_expression_10(mpl);
}

// The left operand is converted only when an "and" actually follows. Without one the expression
// passes through with its type unchanged, which lets sets, tuples and numbers come up through the
// logical levels.
CODE *mpl_expression_12(MPL *mpl) {
    CODE *x = mpl_expression_11(mpl);
    while (mpl->token == T_AND) {
        OpText op(mpl);
        x = convert_to_log(mpl, x);
        if (x->type != A_LOGICAL) mpl_error_preceding(mpl, op.text);
        mpl_get_token(mpl);
        CODE *y = convert_to_log(mpl, mpl_expression_11(mpl));
        if (y->type != A_LOGICAL) mpl_error_following(mpl, op.text);
        x = mpl_make_binary(mpl, O_AND, x, y, A_LOGICAL, 0);
    }
    return x;
}

// The lowest rank of all, so a or b and c is a or (b and c). Parentheses, conditions after a colon
// and the test of an if start here and therefore accept any expression.
CODE *mpl_expression_13(MPL *mpl) {
    CODE *x = mpl_expression_12(mpl);
    while (mpl->token == T_OR) {
        OpText op(mpl);
        x = convert_to_log(mpl, x);
        if (x->type != A_LOGICAL) mpl_error_preceding(mpl, op.text);
        mpl_get_token(mpl);
        CODE *y = convert_to_log(mpl, mpl_expression_12(mpl));
        if (y->type != A_LOGICAL) mpl_error_following(mpl, op.text);
        x = mpl_make_binary(mpl, O_OR, x, y, A_LOGICAL, 0);
    }
    return x;
}
}
