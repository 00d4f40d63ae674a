// Declarations and statements of the model section.

#include <cstring>

#include "mpl/mpl_internal.h"

using namespace ovx::mpl;

namespace {

// The part shared by every declaration: name, alias and domain.
struct Head {
    // Pool copy of the name. mpl->image cannot be kept, because reading the next token overwrites
    // it.
    char *name;
    // Stays null when no string follows the name.
    char *alias;
    // Null for an object without subscripts. Otherwise its scope is still open when the head is
    // returned, and the statement that asked for the head has to close it.
    DOMAIN *domain;
    // Number of subscripts the object takes, 0 without a domain.
    int dim;
};

// Entered with the object's name current; leaves the first attribute current.
Head declaration_head(MPL *mpl) {
    // A reserved word gets its own message; any other token falls to the general one. The checks
    // here and below have no return after mpl_error, so they count on it not coming back.
    if (mpl->token != T_NAME) {
        if (mpl_is_reserved(mpl)) mpl_error(mpl, "invalid use of reserved keyword %s", mpl->image);
        mpl_error(mpl, "symbolic name missing where expected");
    }
    // Looked up before the domain is parsed, so a clash with an existing object is reported ahead
    // of any error inside the braces.
    if (avl_find_by_key(mpl->tree, mpl->image) != nullptr)
        mpl_error(mpl, "%s multiply declared", mpl->image);
    Head head{pool_copy(mpl, mpl->image), nullptr, nullptr, 0};
    mpl_get_token(mpl);
    if (mpl->token == T_STRING) {
        head.alias = pool_copy(mpl, mpl->image);
        mpl_get_token(mpl);
    }
    // The domain is parsed before the object itself is declared, so the object's own name is not
    // yet in the symbol table while its domain is read.
    if (mpl->token == T_LBRACE) {
        head.domain = mpl_indexing_expression(mpl);
        head.dim = mpl_domain_arity(mpl, head.domain);
        // A dummy of the domain may have taken the name (param i{i in I}):
        // the name would be in the symbol table twice, and closing the scope
        // could not tell the dummy from the object.
        if (avl_find_by_key(mpl->tree, head.name) != nullptr)
            mpl_error(mpl, "%s multiply declared", head.name);
    }
    return head;
}

// Callers must have made sure that the name is not in the tree yet; declaration_head does this.
// The type tells readers of the node what to cast link to, so the two must agree: A_SET with a
// SET, and A_CONSTRAINT with a CONSTRAINT, objectives included.
void declare(MPL *mpl, const char *name, int type, void *link) {
    AVLNODE *node = avl_insert_by_key(mpl->tree, const_cast<char *>(name));
    node->type = type;
    node->link = link;
}

// Keeps the entries in source order by walking to the end. The caller must store the result,
// because for an empty list it is the new entry. Sets use it for within and parameters for in.
WITHIN *append_within(MPL *mpl, WITHIN *list, CODE *code) {
    WITHIN *entry = pool_alloc<WITHIN>(mpl);
    entry->code = code;
    entry->next = nullptr;
    if (list == nullptr) return entry;
    WITHIN *e = list;
    while (e->next != nullptr) e = e->next;
    e->next = entry;
    return list;
}

// The dimension that a set expression of an attribute gives or must have.
void settle_dimen(MPL *mpl, SET *set, CODE *code, const char *what) {
    // A dimen of 0 means not known yet, so the first set expression fixes it and later ones must
    // agree. For example, a within expression of dimension 2 sets dimen to 2, and a following :=
    // of dimension 1 is refused with "must have dimension 2 rather than 1".
    if (set->dimen == 0)
        set->dimen = code->dim;
    else if (set->dimen != code->dim)
        mpl_error(mpl, "set expression following %s must have dimension %d rather than %d", what,
                  set->dimen, code->dim);
}

// The head of a constraint or objective up to and including its colon.
CONSTRAINT *constraint_head(MPL *mpl, int type) {
    // On return the domain's scope is still open, so that the expressions after the colon can use
    // its dummies. Both callers close it once they have read them.
    Head head = declaration_head(mpl);
    CONSTRAINT *con = pool_alloc<CONSTRAINT>(mpl);
    con->name = head.name;
    con->alias = head.alias;
    con->dim = head.dim;
    con->domain = head.domain;
    // Tells a constraint from the two kinds of objective: A_CONSTRAINT, A_MINIMIZE or A_MAXIMIZE.
    con->type = type;
    con->code = nullptr;
    // A bound left null means that there is none on that side. Objectives keep both null, and a
    // single inequality sets just one.
    con->lbnd = nullptr;
    con->ubnd = nullptr;
    con->array = nullptr;
    // Objectives are entered as A_CONSTRAINT too, so code that looks up a name has to read
    // con->type to tell them apart.
    declare(mpl, con->name, A_CONSTRAINT, con);
    if (mpl->token != T_COLON) mpl_error(mpl, "colon missing where expected");
    mpl_get_token(mpl);
    return con;
}

// Must accept the same tokens that relation_code maps, since callers use this test as its guard.
bool relation_token(int token) {
    return token == T_LT || token == T_LE || token == T_EQ || token == T_GE || token == T_GT ||
           token == T_NE;
}

// Call it only with a token that relation_token accepts: the default branch serves T_NE, but would
// turn any other token into O_NE as well.
int relation_code(int token) {
    switch (token) {
    case T_LT:
        return O_LT;
    case T_LE:
        return O_LE;
    case T_EQ:
        return O_EQ;
    case T_GE:
        return O_GE;
    case T_GT:
        return O_GT;
    default:
        return O_NE;
    }
}

void optional_colon(MPL *mpl) {
    if (mpl->token == T_COLON) mpl_get_token(mpl);
}

// head and tail must start out null together and belong to the same list. With a head but a null
// tail, tail->next would go through a null pointer. Both are references, so the caller's list and
// its tail are updated in place.
void append_statement(STATEMENT *&head, STATEMENT *&tail, STATEMENT *stmt) {
    if (head == nullptr)
        head = stmt;
    else
        tail->next = stmt;
    tail = stmt;
}

} // namespace

extern "C" {

SET *mpl_set_statement(MPL *mpl) {
    xassert(mpl_is_keyword(mpl, "set"));
    mpl_get_token(mpl);
    // From here to the end of the attribute loop the domain's scope stays open, since attribute
    // expressions may use its dummies.
    Head head = declaration_head(mpl);
    SET *set = pool_alloc<SET>(mpl);
    set->name = head.name;
    set->alias = head.alias;
    set->dim = head.dim;
    set->domain = head.domain;
    // 0 stands for undetermined until a dimen attribute or a set expression settles it.
    set->dimen = 0;
    set->within = nullptr;
    set->assign = nullptr;
    set->option = nullptr;
    set->data = 0;
    set->array = nullptr;
    // Declared before the attributes are parsed, so the name can already be looked up inside them.
    // At that point dimen may still be 0.
    declare(mpl, set->name, A_SET, set);
    bool dimen_given = false;
    for (;;) {
        // Commas between attributes are optional, and one is also accepted before the semicolon.
        // Two in a row end in the syntax error, as just one is skipped per pass.
        if (mpl->token == T_COMMA) mpl_get_token(mpl);
        if (mpl->token == T_SEMICOLON) break;
        if (mpl_is_keyword(mpl, "dimen")) {
            if (dimen_given) mpl_error(mpl, "at most one dimension attribute allowed");
            dimen_given = true;
            mpl_get_token(mpl);
            double dimen = mpl->value;
            // The token test comes first because value matters for a number only, and the range
            // test comes before the cast so that the value fits an int. 2.5 passes the range but
            // is cast to 2, which differs, so it is refused.
            if (!(mpl->token == T_NUMBER && 1.0 <= dimen && dimen <= 20.0 &&
                  dimen == static_cast<int>(dimen)))
                mpl_error(mpl, "dimension must be integer between 1 and 20");
            // The dimen attribute has to come before any within, := or default. Once one of those
            // has settled the dimension, dimen is refused even when it names the same number.
            if (set->dimen != 0)
                mpl_error(mpl, "dimension %d conflicts with dimension %d already determined",
                          static_cast<int>(dimen), set->dimen);
            set->dimen = static_cast<int>(dimen);
            mpl_get_token(mpl);
        } else if (mpl->token == T_WITHIN || mpl->token == T_IN) {
            // Accepts "in" for "within", with a single warning per MPL object rather than one per
            // use.
            if (mpl->token == T_IN && !mpl->warned_within) {
                mpl_warning(mpl, "keyword in understood as within");
                mpl->warned_within = 1;
            }
            mpl_get_token(mpl);
            CODE *code = mpl_expression_9(mpl);
            if (code->type != A_ELEMSET)
                mpl_error(mpl, "expression following within has invalid type");
            settle_dimen(mpl, set, code, "within");
            // Several within attributes may be given; each adds an entry, and settle_dimen has
            // made sure that they share one dimension.
            set->within = append_within(mpl, set->within, code);
        } else if (mpl->token == T_ASSIGN || mpl_is_keyword(mpl, "default")) {
            // Kept for the messages and also for the choice of field below: a first character of
            // ':' selects assign, anything else option. The token itself is gone after the next
            // mpl_get_token.
            const char *what = mpl->token == T_ASSIGN ? ":=" : "default";
            if (set->assign != nullptr || set->option != nullptr)
                mpl_error(mpl, "at most one := or default allowed");
            mpl_get_token(mpl);
            CODE *code = mpl_expression_9(mpl);
            if (code->type != A_ELEMSET)
                mpl_error(mpl, "expression following %s has invalid type", what);
            settle_dimen(mpl, set, code, what);
            (what[0] == ':' ? set->assign : set->option) = code;
        } else {
            mpl_error(mpl, "syntax error in set statement");
        }
    }
    // Done after the last attribute, because closing the scope ends the use of the dummies.
    if (set->domain != nullptr) mpl_close_scope(mpl, set->domain);
    // With no dimen and no set expression the elements are plain symbols, so the dimension
    // defaults to 1.
    if (set->dimen == 0) set->dimen = 1;
    // The loop is left only with a semicolon current. Stepping past it leaves the first token of
    // the next statement current, as the statement dispatcher expects.
    mpl_get_token(mpl);
    return set;
}

PARAMETER *mpl_parameter_statement(MPL *mpl) {
    xassert(mpl_is_keyword(mpl, "param"));
    mpl_get_token(mpl);
    Head head = declaration_head(mpl);
    PARAMETER *par = pool_alloc<PARAMETER>(mpl);
    par->name = head.name;
    par->alias = head.alias;
    par->dim = head.dim;
    par->domain = head.domain;
    par->type = A_NUMERIC;
    par->cond = nullptr;
    par->in = nullptr;
    par->assign = nullptr;
    par->option = nullptr;
    par->data = 0;
    par->defval = nullptr;
    par->array = nullptr;
    declare(mpl, par->name, A_PARAMETER, par);
    bool integer_given = false, binary_given = false, symbolic_given = false;
    CONDITION *cond_tail = nullptr;
    // converts a value expression to the parameter's kind
    auto value_code = [mpl, par](const char *what) {
        // Reads par->type when it is called, not when the lambda is made. The same text is
        // therefore converted to a symbol after "symbolic" and to a number otherwise, which is why
        // that keyword must come before any value.
        CODE *code = mpl_expression_5(mpl);
        if (!(code->type == A_NUMERIC || code->type == A_SYMBOLIC))
            mpl_error(mpl, "expression following %s has invalid type", what);
        return par->type == A_SYMBOLIC ? convert_to_sym(mpl, code) : convert_to_num(mpl, code);
    };
    for (;;) {
        if (mpl->token == T_COMMA) mpl_get_token(mpl);
        if (mpl->token == T_SEMICOLON) break;
        if (mpl_is_keyword(mpl, "integer")) {
            if (integer_given) mpl_error(mpl, "at most one integer allowed");
            if (par->type == A_SYMBOLIC) mpl_error(mpl, "symbolic parameter cannot be integer");
            integer_given = true;
            // Binary wins over integer in either order: "binary, integer" stays A_BINARY here, and
            // "integer, binary" is overwritten in the branch below.
            if (par->type != A_BINARY) par->type = A_INTEGER;
            mpl_get_token(mpl);
        } else if (mpl_is_keyword(mpl, "binary") || mpl_is_keyword(mpl, "logical")) {
            if (mpl_is_keyword(mpl, "logical") && !mpl->warned_logical) {
                mpl_warning(mpl, "keyword logical understood as binary");
                mpl->warned_logical = 1;
            }
            if (binary_given) mpl_error(mpl, "at most one binary allowed");
            if (par->type == A_SYMBOLIC) mpl_error(mpl, "symbolic parameter cannot be binary");
            binary_given = true;
            par->type = A_BINARY;
            mpl_get_token(mpl);
        } else if (mpl_is_keyword(mpl, "symbolic")) {
            if (symbolic_given) mpl_error(mpl, "at most one symbolic allowed");
            // Only a parameter still of the default numeric type may become symbolic. The integer
            // and binary branches make the opposite check, so the order of the keywords does not
            // matter.
            if (par->type != A_NUMERIC)
                mpl_error(mpl, "integer or binary parameter cannot be symbolic");
            // Any of these would hold an expression already converted to a number, which would no
            // longer match a symbolic parameter.
            if (par->cond != nullptr || par->in != nullptr || par->assign != nullptr ||
                par->option != nullptr)
                mpl_error(mpl, "keyword symbolic must precede any other parameter attributes");
            symbolic_given = true;
            par->type = A_SYMBOLIC;
            mpl_get_token(mpl);
        } else if (relation_token(mpl->token)) {
            // The relation and its text are saved first, because reading the operand replaces both
            // token and image. Note that "=" lands here as a condition on the values; only := and
            // default supply a value.
            int rho = relation_code(mpl->token);
            char opstr[MAX_LENGTH + 1];
            std::strcpy(opstr, mpl->image);
            // Symbols can be compared for equality only, so <, <=, >= and > are refused.
            if (par->type == A_SYMBOLIC && rho != O_EQ && rho != O_NE)
                mpl_error(mpl, "inequality restriction not allowed");
            mpl_get_token(mpl);
            CONDITION *cond = pool_alloc<CONDITION>(mpl);
            cond->rho = rho;
            cond->code = value_code(opstr);
            cond->next = nullptr;
            if (cond_tail == nullptr)
                par->cond = cond;
            else
                cond_tail->next = cond;
            // The tail pointer keeps the conditions in source order without walking the list.
            cond_tail = cond;
        } else if (mpl->token == T_IN || mpl->token == T_WITHIN) {
            if (mpl->token == T_WITHIN && !mpl->warned_in) {
                mpl_warning(mpl, "keyword within understood as in");
                mpl->warned_in = 1;
            }
            mpl_get_token(mpl);
            CODE *code = mpl_expression_9(mpl);
            if (code->type != A_ELEMSET) mpl_error(mpl, "expression following in has invalid type");
            // A parameter value is a single symbol or number, so it can be a member only of a set
            // of 1-tuples.
            if (code->dim != 1)
                mpl_error(mpl, "set expression following in must have dimension 1 rather than %d",
                          code->dim);
            par->in = append_within(mpl, par->in, code);
        } else if (mpl->token == T_ASSIGN || mpl_is_keyword(mpl, "default")) {
            const char *what = mpl->token == T_ASSIGN ? ":=" : "default";
            // The two exclude each other as well as themselves, so at most one of assign and
            // option is ever set.
            if (par->assign != nullptr || par->option != nullptr)
                mpl_error(mpl, "at most one := or default allowed");
            mpl_get_token(mpl);
            (what[0] == ':' ? par->assign : par->option) = value_code(what);
        } else {
            mpl_error(mpl, "syntax error in parameter statement");
        }
    }
    if (par->domain != nullptr) mpl_close_scope(mpl, par->domain);
    mpl_get_token(mpl);
    return par;
}

VARIABLE *mpl_variable_statement(MPL *mpl) {
    xassert(mpl_is_keyword(mpl, "var"));
    // flag_s is set by mpl_solve_statement. Variables, constraints and objectives are refused
    // after it, while sets and parameters have no such test.
    if (mpl->flag_s) mpl_error(mpl, "variable statement must precede solve statement");
    mpl_get_token(mpl);
    Head head = declaration_head(mpl);
    VARIABLE *var = pool_alloc<VARIABLE>(mpl);
    var->name = head.name;
    var->alias = head.alias;
    var->dim = head.dim;
    var->domain = head.domain;
    var->type = A_NUMERIC;
    var->lbnd = nullptr;
    var->ubnd = nullptr;
    var->array = nullptr;
    declare(mpl, var->name, A_VARIABLE, var);
    bool integer_given = false, binary_given = false;
    auto bound_code = [mpl](const char *what) {
        // Converted first and tested after, so that what counts is the type of the converted
        // expression. A linear form is refused as a bound.
        CODE *code = convert_to_num(mpl, mpl_expression_5(mpl));
        if (code->type != A_NUMERIC)
            mpl_error(mpl, "expression following %s has invalid type", what);
        return code;
    };
    for (;;) {
        if (mpl->token == T_COMMA) mpl_get_token(mpl);
        if (mpl->token == T_SEMICOLON) break;
        // A fixed value is recognised by both bounds being the same CODE pointer, not by equal
        // values: ">= 0, <= 0" parses two expressions and is not fixed. Worked out anew for each
        // attribute, and used here to pick the right message.
        bool fixed = var->lbnd != nullptr && var->lbnd == var->ubnd;
        if (mpl_is_keyword(mpl, "integer")) {
            if (integer_given) mpl_error(mpl, "at most one integer allowed");
            integer_given = true;
            if (var->type != A_BINARY) var->type = A_INTEGER;
            mpl_get_token(mpl);
        } else if (mpl_is_keyword(mpl, "binary") || mpl_is_keyword(mpl, "logical")) {
            if (mpl_is_keyword(mpl, "logical") && !mpl->warned_logical) {
                mpl_warning(mpl, "keyword logical understood as binary");
                mpl->warned_logical = 1;
            }
            if (binary_given) mpl_error(mpl, "at most one binary allowed");
            binary_given = true;
            var->type = A_BINARY;
            mpl_get_token(mpl);
        } else if (mpl_is_keyword(mpl, "symbolic")) {
            mpl_error(mpl, "variable cannot be symbolic");
        } else if (mpl->token == T_GE) {
            if (var->lbnd != nullptr)
                mpl_error(mpl, fixed ? "both fixed value and lower bound not allowed"
                                     : "at most one lower bound allowed");
            mpl_get_token(mpl);
            var->lbnd = bound_code(">=");
        } else if (mpl->token == T_LE) {
            if (var->ubnd != nullptr)
                mpl_error(mpl, fixed ? "both fixed value and upper bound not allowed"
                                     : "at most one upper bound allowed");
            mpl_get_token(mpl);
            var->ubnd = bound_code("<=");
        } else if (mpl->token == T_EQ) {
            if (fixed) mpl_error(mpl, "at most one fixed value allowed");
            if (var->lbnd != nullptr)
                mpl_error(mpl, "both lower bound and fixed value not allowed");
            if (var->ubnd != nullptr)
                mpl_error(mpl, "both upper bound and fixed value not allowed");
            char opstr[MAX_LENGTH + 1];
            std::strcpy(opstr, mpl->image);
            mpl_get_token(mpl);
            // Both bounds must share this one pointer, since that is how a fixed variable is told
            // from one with two bounds.
            var->lbnd = var->ubnd = bound_code(opstr);
        } else if (mpl->token == T_LT || mpl->token == T_GT || mpl->token == T_NE) {
            // Separate from the syntax error, so that <, > and <> get a message of their own.
            mpl_error(mpl, "strict bound not allowed");
        } else {
            mpl_error(mpl, "syntax error in variable statement");
        }
    }
    if (var->domain != nullptr) mpl_close_scope(mpl, var->domain);
    mpl_get_token(mpl);
    return var;
}

CONSTRAINT *mpl_constraint_statement(MPL *mpl) {
    if (mpl->flag_s) mpl_error(mpl, "constraint statement must precede solve statement");
    // "subject" and "subj" always start the two-word prefix, so neither can be the name of a
    // constraint without a prefix: "subject: x >= 0" fails because "to" is missing.
    if (mpl_is_keyword(mpl, "subject") || mpl_is_keyword(mpl, "subj")) {
        bool subject = mpl_is_keyword(mpl, "subject");
        mpl_get_token(mpl);
        if (!mpl_is_keyword(mpl, "to"))
            mpl_error(mpl,
                      subject ? "keyword subject to incomplete" : "keyword subj to incomplete");
        mpl_get_token(mpl);
    } else if (mpl->token == T_ST) {
        mpl_get_token(mpl);
    }
    CONSTRAINT *con = constraint_head(mpl, A_CONSTRAINT);
    CODE *first = convert_to_num(mpl, mpl_expression_5(mpl));
    if (!(first->type == A_NUMERIC || first->type == A_FORMULA))
        mpl_error(mpl, "expression following colon has invalid type");
    // A comma is accepted before each relation, as in "0, <= x, <= 5".
    if (mpl->token == T_COMMA) mpl_get_token(mpl);
    int rho = mpl->token;
    // The cases that report an error have no break; they rely on mpl_error not returning.
    switch (rho) {
    case T_LE:
    case T_GE:
    case T_EQ:
        break;
    case T_LT:
    case T_GT:
    case T_NE:
        mpl_error(mpl, "strict inequality not allowed");
    case T_SEMICOLON:
        mpl_error(mpl, "constraint must be equality or inequality");
    default:
        mpl_error(mpl, "syntax error in constraint statement");
    }
    // Copied for the message below, as image changes with the next token.
    char opstr[MAX_LENGTH + 1];
    std::strcpy(opstr, mpl->image);
    mpl_get_token(mpl);
    CODE *second = convert_to_num(mpl, mpl_expression_5(mpl));
    if (!(second->type == A_NUMERIC || second->type == A_FORMULA))
        mpl_error(mpl, "expression following %s has invalid type", opstr);
    if (mpl->token == T_COMMA) mpl_get_token(mpl);
    CODE *third = nullptr;
    if (relation_token(mpl->token)) {
        // A double inequality must run in one direction, with the same operator twice. "0 <= x <=
        // 5" passes, while "0 <= x >= 5" and "1 = x = 1" are refused.
        if (!((rho == T_LE && mpl->token == T_LE) || (rho == T_GE && mpl->token == T_GE)))
            mpl_error(mpl, "double inequality must be ... <= ... <= ... or ... >= ... >= ...");
        // Only the middle expression may hold variables. This must be tested now, on the type as
        // parsed, before convert_to_lfm is applied to all the expressions.
        if (first->type == A_FORMULA)
            mpl_error(mpl, "leftmost expression in double inequality cannot be linear form");
        mpl_get_token(mpl);
        third = convert_to_num(mpl, mpl_expression_5(mpl));
        if (!(third->type == A_NUMERIC || third->type == A_FORMULA))
            mpl_error(mpl, "rightmost expression in double inequality constraint has invalid type");
        if (third->type == A_FORMULA)
            mpl_error(mpl, "rightmost expression in double inequality cannot be linear form");
    }
    // All two or three expressions have been read, so the dummies are no longer needed.
    if (con->domain != nullptr) mpl_close_scope(mpl, con->domain);
    first = convert_to_lfm(mpl, first);
    second = convert_to_lfm(mpl, second);
    if (third != nullptr) third = convert_to_lfm(mpl, third);
    if (third == nullptr) {
        // The sides are stored as written, without moving variables to the left: "x >= 2" gives
        // code x and lbnd 2, and "10 <= x" gives code 10 and ubnd x. An equality is marked by both
        // bounds being one pointer.
        con->code = first;
        if (rho == T_EQ)
            con->lbnd = con->ubnd = second;
        else if (rho == T_GE)
            con->lbnd = second;
        else
            con->ubnd = second;
    } else {
        // The middle expression is the body and the direction decides which end is which. "0 <= x
        // <= 5" gives lbnd 0 and ubnd 5; "5 >= x >= 0" has 5 first, so the two are swapped and the
        // result is the same.
        con->code = second;
        con->lbnd = rho == T_LE ? first : third;
        con->ubnd = rho == T_LE ? third : first;
    }
    if (mpl->token != T_SEMICOLON) mpl_error(mpl, "syntax error in constraint statement");
    mpl_get_token(mpl);
    return con;
}

CONSTRAINT *mpl_objective_statement(MPL *mpl) {
    xassert(mpl_is_keyword(mpl, "minimize") || mpl_is_keyword(mpl, "maximize"));
    if (mpl->flag_s) mpl_error(mpl, "objective statement must precede solve statement");
    // Must be read before the token moves on, as the keyword is the only record of the direction.
    int type = mpl_is_keyword(mpl, "minimize") ? A_MINIMIZE : A_MAXIMIZE;
    mpl_get_token(mpl);
    CONSTRAINT *obj = constraint_head(mpl, type);
    // Tested after conversion, so the stored code is a linear form whatever type the expression
    // had before.
    CODE *code = convert_to_lfm(mpl, mpl_expression_5(mpl));
    if (code->type != A_FORMULA) mpl_error(mpl, "expression following colon has invalid type");
    obj->code = code;
    if (obj->domain != nullptr) mpl_close_scope(mpl, obj->domain);
    if (mpl->token != T_SEMICOLON) mpl_error(mpl, "syntax error in objective statement");
    mpl_get_token(mpl);
    return obj;
}

void mpl_solve_statement(MPL *mpl) {
    xassert(mpl_is_keyword(mpl, "solve"));
    if (mpl->flag_s) mpl_error(mpl, "at most one solve statement allowed");
    // From now on variable, constraint and objective statements are refused, and so is a second
    // solve.
    mpl->flag_s = 1;
    mpl_get_token(mpl);
    if (mpl->token != T_SEMICOLON) mpl_error(mpl, "syntax error in solve statement");
    mpl_get_token(mpl);
}

CHECK *mpl_check_statement(MPL *mpl) {
    xassert(mpl_is_keyword(mpl, "check"));
    CHECK *chk = pool_alloc<CHECK>(mpl);
    chk->domain = nullptr;
    chk->code = nullptr;
    mpl_get_token(mpl);
    // The domain is optional here, hence the null test before its scope is closed.
    if (mpl->token == T_LBRACE) chk->domain = mpl_indexing_expression(mpl);
    optional_colon(mpl);
    chk->code = mpl_expression_13(mpl);
    // Nothing is converted to logical here, so a numeric expression such as "check: 1" is refused
    // if it is parsed as numeric.
    if (chk->code->type != A_LOGICAL) mpl_error(mpl, "expression has invalid type");
    if (chk->domain != nullptr) mpl_close_scope(mpl, chk->domain);
    if (mpl->token != T_SEMICOLON) mpl_error(mpl, "syntax error in check statement");
    mpl_get_token(mpl);
    return chk;
}

DISPLAY *mpl_display_statement(MPL *mpl) {
    xassert(mpl_is_keyword(mpl, "display"));
    DISPLAY *dpy = pool_alloc<DISPLAY>(mpl);
    dpy->domain = nullptr;
    dpy->list = nullptr;
    DISPLAY_ITEM *tail = nullptr;
    mpl_get_token(mpl);
    if (mpl->token == T_LBRACE) dpy->domain = mpl_indexing_expression(mpl);
    optional_colon(mpl);
    for (;;) {
        DISPLAY_ITEM *item = pool_alloc<DISPLAY_ITEM>(mpl);
        // 0 means not classified yet. An item that still has it after the name tests below is
        // parsed as an expression.
        item->type = 0;
        item->u.code = nullptr;
        item->list = nullptr;
        item->next = nullptr;
        if (mpl->token == T_NAME) {
            // Looks one token past the name and then puts it back, so that the name is current
            // again for whichever branch takes over. The copy is needed because the lookahead
            // replaces image.
            char name[MAX_LENGTH + 1];
            std::strcpy(name, mpl->image);
            mpl_get_token(mpl);
            int next = mpl->token;
            mpl_unget_token(mpl);
            AVLNODE *node = avl_find_by_key(mpl->tree, name);
            // A name standing alone shows the object itself. In "display x, x + 1;" the first item
            // is taken here, while the second is followed by "+" and goes to the expression
            // parser.
            if (next == T_COMMA || next == T_SEMICOLON) {
                if (node == nullptr) mpl_error(mpl, "%s not defined", name);
                item->type = node->type;
                switch (node->type) {
                case A_INDEX:
                    item->u.slot = static_cast<DOMAIN_SLOT *>(node->link);
                    break;
                case A_SET:
                    item->u.set = static_cast<SET *>(node->link);
                    break;
                case A_PARAMETER:
                    item->u.par = static_cast<PARAMETER *>(node->link);
                    break;
                case A_VARIABLE:
                    item->u.var = static_cast<VARIABLE *>(node->link);
                    break;
                // Everything that is not an index, set, parameter or variable is taken for a
                // constraint. A new kind of symbol needs its own case above, or its link would be
                // cast to the wrong type.
                default:
                    item->u.con = static_cast<CONSTRAINT *>(node->link);
                    break;
                }
                mpl_get_token(mpl);
            } else if (next == T_LBRACKET && node != nullptr && node->type == A_CONSTRAINT) {
                CONSTRAINT *con = static_cast<CONSTRAINT *>(node->link);
                // Moves from the name to the bracket, where mpl_subscript_list starts. Only
                // constraints and objectives are handled here; other subscripted names are left to
                // the expression parser.
                mpl_get_token(mpl);
                if (con->dim == 0) mpl_error(mpl, "%s cannot be subscripted", name);
                item->type = A_CONSTRAINT;
                item->u.con = con;
                item->list = mpl_subscript_list(mpl);
                int len = mpl_arg_list_len(mpl, item->list);
                if (len != con->dim)
                    mpl_error(mpl, "%s must have %d subscript%s rather than %d", name, con->dim,
                              plural(con->dim), len);
            }
        }
        if (item->type == 0) {
            item->type = A_EXPRESSION;
            item->u.code = mpl_expression_13(mpl);
        }
        if (tail == nullptr)
            dpy->list = item;
        else
            tail->next = item;
        tail = item;
        // After a comma another item is read without looking for the semicolon, so unlike in
        // declarations a trailing comma is not skipped.
        if (mpl->token == T_COMMA) {
            mpl_get_token(mpl);
            continue;
        }
        if (mpl->token == T_SEMICOLON) break;
        mpl_error(mpl, "syntax error in display statement");
    }
    if (dpy->domain != nullptr) mpl_close_scope(mpl, dpy->domain);
    mpl_get_token(mpl);
    return dpy;
}

PRINTF *mpl_printf_statement(MPL *mpl) {
    xassert(mpl_is_keyword(mpl, "printf"));
    PRINTF *prt = pool_alloc<PRINTF>(mpl);
    prt->domain = nullptr;
    prt->fmt = nullptr;
    prt->list = nullptr;
    PRINTF_ARG *tail = nullptr;
    mpl_get_token(mpl);
    if (mpl->token == T_LBRACE) prt->domain = mpl_indexing_expression(mpl);
    optional_colon(mpl);
    // Only the format is converted to a symbol. The arguments below keep their own type, which may
    // be numeric, symbolic or logical.
    prt->fmt = convert_to_sym(mpl, mpl_expression_5(mpl));
    if (prt->fmt->type != A_SYMBOLIC) mpl_error(mpl, "format expression has invalid type");
    while (mpl->token == T_COMMA) {
        mpl_get_token(mpl);
        CODE *code = mpl_expression_13(mpl);
        if (!(code->type == A_NUMERIC || code->type == A_SYMBOLIC || code->type == A_LOGICAL))
            mpl_error(mpl, "only numeric, symbolic, or logical expression allowed");
        PRINTF_ARG *arg = pool_alloc<PRINTF_ARG>(mpl);
        arg->code = code;
        arg->next = nullptr;
        if (tail == nullptr)
            prt->list = arg;
        else
            tail->next = arg;
        tail = arg;
    }
    if (prt->domain != nullptr) mpl_close_scope(mpl, prt->domain);
    if (mpl->token != T_SEMICOLON) mpl_error(mpl, "syntax error in printf statement");
    mpl_get_token(mpl);
    return prt;
}

FOR *mpl_for_statement(MPL *mpl) {
    xassert(mpl_is_keyword(mpl, "for"));
    // Taken before anything is parsed: a body may contain further for statements, which come back
    // here through mpl_simple_statement, so the depth of recursion follows the input.
    NestingGuard nesting(mpl);
    FOR *fur = pool_alloc<FOR>(mpl);
    fur->domain = nullptr;
    fur->list = nullptr;
    mpl_get_token(mpl);
    // Unlike in check, display and printf, the domain is required. That is why its scope is closed
    // below without a null test.
    if (mpl->token != T_LBRACE) mpl_error(mpl, "indexing expression missing where expected");
    fur->domain = mpl_indexing_expression(mpl);
    optional_colon(mpl);
    STATEMENT *tail = nullptr;
    if (mpl->token == T_LBRACE) {
        mpl_get_token(mpl);
        // An empty pair of braces is accepted and leaves the list null. If the input ends before
        // the closing brace, mpl_simple_statement reports the error, so the loop cannot spin.
        while (mpl->token != T_RBRACE)
            append_statement(fur->list, tail, mpl_simple_statement(mpl, 1));
        mpl_get_token(mpl);
    } else {
        append_statement(fur->list, tail, mpl_simple_statement(mpl, 1));
    }
    // The scope covers the whole body, so it is closed after the last inner statement. No token is
    // read after this, because the closing brace or the inner statement's own ending has already
    // been passed.
    mpl_close_scope(mpl, fur->domain);
    return fur;
}

void mpl_end_statement(MPL *mpl) {
    // With flag_d set, "end" is matched as a literal instead of a keyword.
    bool end_seen =
        mpl->flag_d == 0 ? mpl_is_keyword(mpl, "end") != 0 : mpl_is_literal(mpl, "end") != 0;
    if (end_seen) {
        mpl_get_token(mpl);
        if (mpl->token == T_SEMICOLON)
            mpl_get_token(mpl);
        else
            mpl_warning(mpl, "no semicolon following end statement; missing semicolon inserted");
    } else {
        // Every irregularity here is just a warning. If the current token is neither "end" nor the
        // end of input, both this warning and the one about ignored text are given.
        mpl_warning(mpl, "unexpected end of file; missing end statement inserted");
    }
    if (mpl->token != T_EOF)
        mpl_warning(mpl, "some text detected beyond end statement; text ignored");
}

STATEMENT *mpl_simple_statement(MPL *mpl, int in_for) {
    STATEMENT *stmt = pool_alloc<STATEMENT>(mpl);
    // Taken before parsing, so a statement spread over several lines is recorded with the line it
    // starts on.
    stmt->line = mpl->line;
    stmt->next = nullptr;
    // Remains null for a solve statement, which has no object of its own.
    stmt->u.set = nullptr;
    // Called before the statement's parser in each branch that uses it, so nothing is declared
    // inside a for. Only check, display, printf and a nested for are allowed there.
    auto not_in_for = [mpl, in_for](const char *what) {
        if (in_for) mpl_error(mpl, "%s statement not allowed here", what);
    };
    if (mpl_is_keyword(mpl, "set")) {
        not_in_for("set");
        stmt->type = A_SET;
        stmt->u.set = mpl_set_statement(mpl);
    } else if (mpl_is_keyword(mpl, "param")) {
        not_in_for("parameter");
        stmt->type = A_PARAMETER;
        stmt->u.par = mpl_parameter_statement(mpl);
    } else if (mpl_is_keyword(mpl, "var")) {
        not_in_for("variable");
        stmt->type = A_VARIABLE;
        stmt->u.var = mpl_variable_statement(mpl);
    } else if (mpl_is_keyword(mpl, "minimize") || mpl_is_keyword(mpl, "maximize")) {
        not_in_for("objective");
        // An objective shares the statement type and the structure of a constraint; con->type
        // holds the direction.
        stmt->type = A_CONSTRAINT;
        stmt->u.con = mpl_objective_statement(mpl);
    } else if (mpl_is_keyword(mpl, "solve")) {
        not_in_for("solve");
        stmt->type = A_SOLVE;
        mpl_solve_statement(mpl);
    } else if (mpl_is_keyword(mpl, "check")) {
        stmt->type = A_CHECK;
        stmt->u.chk = mpl_check_statement(mpl);
    } else if (mpl_is_keyword(mpl, "display")) {
        stmt->type = A_DISPLAY;
        stmt->u.dpy = mpl_display_statement(mpl);
    } else if (mpl_is_keyword(mpl, "printf")) {
        stmt->type = A_PRINTF;
        stmt->u.prt = mpl_printf_statement(mpl);
    } else if (mpl_is_keyword(mpl, "for")) {
        stmt->type = A_FOR;
        stmt->u.fur = mpl_for_statement(mpl);
    } else if (mpl->token == T_NAME || mpl->token == T_ST) {
        // "subject to", "subj to", "s.t." or just the constraint's name
        not_in_for("constraint");
        stmt->type = A_CONSTRAINT;
        stmt->u.con = mpl_constraint_statement(mpl);
    } else if (mpl_is_reserved(mpl)) {
        mpl_error(mpl, "invalid use of reserved keyword %s", mpl->image);
    } else {
        mpl_error(mpl, "syntax error in model section");
    }
    return stmt;
}

void mpl_model_section(MPL *mpl) {
    // The model must be empty because tail starts out null, and append_statement needs head and
    // tail to agree.
    xassert(mpl->model == NULL);
    STATEMENT *tail = nullptr;
    // Stops with "data", "end" or the end of input still current, leaving that token to the
    // caller.
    while (!(mpl->token == T_EOF || mpl_is_keyword(mpl, "data") || mpl_is_keyword(mpl, "end")))
        append_statement(mpl->model, tail, mpl_simple_statement(mpl, 0));
}
}
