// Execution of the statements: generation of constraints, check, display,
// printf and for.

#include <cstdio>
#include <cstring>

#include "env/c_locale.h"
#include "mpl/mpl_internal.h"

using namespace ovx::mpl;

namespace {

// Room for one formatted printf conversion with its terminating null. printf_func compares the
// length that snprintf reports with this size, so a result that does not fit ends in an error
// instead of being cut short.
constexpr int kConvBuf = 1024;

// The subscripts of a member formatted with "[", copied out of tup_buf.
struct Subscripts {
    char text[256];
    Subscripts(MPL *mpl, TUPLE *tuple) { std::strcpy(text, mpl_format_tuple(mpl, '[', tuple)); }
};

// Prints one set member as a heading line followed by one line per tuple. Nothing is evaluated
// here: the value is read straight from the member, so callers must have it computed first.
void display_set_member(MPL *mpl, SET *set, MEMBER *memb) {
    ELEMSET *value = memb->value.set;
    Subscripts sub(mpl, memb->tuple);
    mpl_write_text(mpl, "%s%s%s\n", set->name, sub.text,
                   value->head == nullptr ? " is empty" : ":");
    for (MEMBER *m = value->head; m != nullptr; m = m->next)
        mpl_write_text(mpl, "   %s\n", mpl_format_tuple(mpl, '(', m->tuple));
}

// The parameter's type decides which field of the value is meaningful: the symbol for a symbolic
// parameter, the number for the others. Like the other member printers, it relies on the caller to
// have evaluated the member.
void display_par_member(MPL *mpl, PARAMETER *par, MEMBER *memb) {
    Subscripts sub(mpl, memb->tuple);
    if (par->type == A_SYMBOLIC)
        mpl_write_text(mpl, "%s%s = %s\n", par->name, sub.text,
                       mpl_format_symbol(mpl, memb->value.sym));
    else
        mpl_write_text(mpl, "%s%s = %.*g\n", par->name, sub.text, kDigits, memb->value.num);
}

// With flag_p set the variable is shown by its prim value, otherwise by its bounds. The bound
// tests look at the declaration's expressions: a null pointer means that side was not given, and
// the number in the elemental variable is read only for a side that exists.
void display_var_member(MPL *mpl, VARIABLE *var, MEMBER *memb) {
    ELEMVAR *elem = memb->value.var;
    Subscripts sub(mpl, memb->tuple);
    if (mpl->flag_p) {
        mpl_write_text(mpl, "%s%s = %.*g\n", var->name, sub.text, kDigits, elem->prim);
    } else if (var->lbnd == nullptr && var->ubnd == nullptr) {
        mpl_write_text(mpl, "%s%s\n", var->name, sub.text);
    } else if (var->ubnd == nullptr) {
        mpl_write_text(mpl, "%s%s >= %.*g\n", var->name, sub.text, kDigits, elem->lbnd);
    } else if (var->lbnd == nullptr) {
        mpl_write_text(mpl, "%s%s <= %.*g\n", var->name, sub.text, kDigits, elem->ubnd);
    } else if (var->lbnd == var->ubnd) {
        // The same pointer on both sides means that one expression serves as both bounds, shown as
        // a fixed value. Two separate expressions that both evaluate to 5 do not come here but to
        // the last branch, as 5 <= x <= 5.
        mpl_write_text(mpl, "%s%s = %.*g\n", var->name, sub.text, kDigits, elem->lbnd);
    } else {
        mpl_write_text(mpl, "%.*g <= %s%s <= %.*g\n", kDigits, elem->lbnd, var->name, sub.text,
                       kDigits, elem->ubnd);
    }
}

// Prints a heading with the bounds, then one line per term. The bounds are told apart by the
// expressions in the declaration, in the same way as for variables; an objective gets a heading
// without bounds.
void display_con_member(MPL *mpl, CONSTRAINT *con, MEMBER *memb) {
    ELEMCON *elem = memb->value.con;
    Subscripts sub(mpl, memb->tuple);
    if (con->type != A_CONSTRAINT)
        mpl_write_text(mpl, "%s%s:\n", con->name, sub.text);
    else if (con->ubnd == nullptr)
        mpl_write_text(mpl, "%s%s >= %.*g:\n", con->name, sub.text, kDigits, elem->lbnd);
    else if (con->lbnd == nullptr)
        mpl_write_text(mpl, "%s%s <= %.*g:\n", con->name, sub.text, kDigits, elem->ubnd);
    else if (con->lbnd == con->ubnd)
        mpl_write_text(mpl, "%s%s = %.*g:\n", con->name, sub.text, kDigits, elem->lbnd);
    else
        mpl_write_text(mpl, "%.*g <= %s%s <= %.*g:\n", kDigits, elem->lbnd, con->name, sub.text,
                       kDigits, elem->ubnd);
    // Stays true until a constant or a term is printed, so that a row with neither still gets a
    // line of its own.
    bool empty = true;
    // An objective keeps its constant term with the sign turned in lbnd, so it is turned back for
    // display: an lbnd of -5 is printed as 5. A zero constant is left out and does not count as
    // content.
    if (con->type != A_CONSTRAINT && elem->lbnd != 0.0) {
        mpl_write_text(mpl, "   %.*g\n", kDigits, 0.0 - elem->lbnd);
        empty = false;
    }
    for (FORMULA *term = elem->form; term != nullptr; term = term->next) {
        // Each term here must have a variable, because the next statement reads its name and
        // subscripts. This differs from the formulas in display_code, where a term without a
        // variable is the constant.
        xassert(term->var != NULL);
        mpl_write_text(mpl, "   %.*g %s%s\n", kDigits, term->coef, term->var->var->name,
                       mpl_format_tuple(mpl, '[', term->var->memb->tuple));
        empty = false;
    }
    if (empty) mpl_write_text(mpl, "   empty linear form\n");
}

// A set with an assign expression is computed as a whole before it is listed. Without one the
// listing is limited to the members already in the array, and just the first of them is evaluated
// beforehand; an empty array skips even that and is reported as empty.
void display_whole_set(MPL *mpl, SET *set) {
    if (set->assign != nullptr)
        mpl_eval_whole_set(mpl, set);
    else if (set->array->head != nullptr)
        mpl_eval_member_set(mpl, set, set->array->head->tuple);
    if (set->array->head == nullptr) {
        mpl_write_text(mpl, "%s has empty content\n", set->name);
        return;
    }
    for (MEMBER *memb = set->array->head; memb != nullptr; memb = memb->next)
        display_set_member(mpl, set, memb);
}

void display_whole_par(MPL *mpl, PARAMETER *par) {
    if (par->assign != nullptr) {
        mpl_eval_whole_par(mpl, par);
    } else if (par->array->head != nullptr) {
        // Evaluating a symbolic member returns a symbol that this code has to delete. The listing
        // below does not need it, because it reads the value stored in the member itself.
        if (par->type == A_SYMBOLIC)
            mpl_delete_symbol(mpl, mpl_eval_member_sym(mpl, par, par->array->head->tuple));
        else
            mpl_eval_member_num(mpl, par, par->array->head->tuple);
    }
    if (par->array->head == nullptr) {
        mpl_write_text(mpl, "%s has empty content\n", par->name);
        return;
    }
    for (MEMBER *memb = par->array->head; memb != nullptr; memb = memb->next)
        display_par_member(mpl, par, memb);
}

// Unlike sets, parameters and constraints, variables are not evaluated here. The listing shows the
// members that the array holds at this moment, which may be none.
void display_whole_var(MPL *mpl, VARIABLE *var) {
    if (var->array->head == nullptr) {
        mpl_write_text(mpl, "%s has empty content\n", var->name);
        return;
    }
    for (MEMBER *memb = var->array->head; memb != nullptr; memb = memb->next)
        display_var_member(mpl, var, memb);
}

void display_whole_con(MPL *mpl, CONSTRAINT *con) {
    // The constraint is generated over its whole domain first, so the listing does not depend on
    // whether its own statement has been executed yet.
    mpl_eval_whole_con(mpl, con);
    if (con->array->head == nullptr) {
        mpl_write_text(mpl, "%s has empty content\n", con->name);
        return;
    }
    for (MEMBER *memb = con->array->head; memb != nullptr; memb = memb->next)
        display_con_member(mpl, con, memb);
}

// A reference to a member of a parameter, set or variable is shown as that
// member; any other expression by the type of its value.
void display_code(MPL *mpl, CODE *code) {
    // References are picked out by operator before the type is looked at, because their value
    // alone would no longer tell the name and subscripts to print. The subscript tuple built in
    // each case belongs to this function and is deleted after use.
    switch (code->op) {
    case O_MEMNUM:
    case O_MEMSYM: {
        PARAMETER *par = code->arg.par.par;
        TUPLE *tuple = eval_subscripts(mpl, code->arg.par.list);
        // The value returned is not used, but the evaluation has to come before the search below:
        // the printer dereferences the member it is given, so the member must exist in the array
        // by then.
        if (par->type == A_SYMBOLIC)
            mpl_delete_symbol(mpl, mpl_eval_member_sym(mpl, par, tuple));
        else
            mpl_eval_member_num(mpl, par, tuple);
        display_par_member(mpl, par, mpl_find_member(mpl, par->array, tuple));
        mpl_delete_tuple(mpl, tuple);
        return;
    }
    case O_MEMSET: {
        SET *set = code->arg.set.set;
        TUPLE *tuple = eval_subscripts(mpl, code->arg.set.list);
        mpl_eval_member_set(mpl, set, tuple);
        display_set_member(mpl, set, mpl_find_member(mpl, set->array, tuple));
        mpl_delete_tuple(mpl, tuple);
        return;
    }
    case O_MEMVAR: {
        VARIABLE *var = code->arg.var.var;
        TUPLE *tuple = eval_subscripts(mpl, code->arg.var.list);
        // The elemental variable points back to its member, so no search of the array is needed.
        display_var_member(mpl, var, mpl_eval_member_var(mpl, var, tuple)->memb);
        mpl_delete_tuple(mpl, tuple);
        return;
    }
    default:
        break;
    }
    // For other expressions the value is computed here, printed and released again, except for
    // numbers and logical values, which need no release.
    switch (code->type) {
    case A_NUMERIC:
        mpl_write_text(mpl, "%.*g\n", kDigits, mpl_eval_numeric(mpl, code));
        break;
    case A_SYMBOLIC: {
        SYMBOL *sym = mpl_eval_symbolic(mpl, code);
        mpl_write_text(mpl, "%s\n", mpl_format_symbol(mpl, sym));
        mpl_delete_symbol(mpl, sym);
        break;
    }
    case A_LOGICAL:
        mpl_write_text(mpl, "%s\n", mpl_eval_logical(mpl, code) ? "true" : "false");
        break;
    case A_TUPLE: {
        TUPLE *tuple = mpl_eval_tuple(mpl, code);
        mpl_write_text(mpl, "%s\n", mpl_format_tuple(mpl, '(', tuple));
        mpl_delete_tuple(mpl, tuple);
        break;
    }
    case A_ELEMSET: {
        ELEMSET *set = mpl_eval_elemset(mpl, code);
        if (set->head == nullptr) mpl_write_text(mpl, "set is empty\n");
        for (MEMBER *memb = set->head; memb != nullptr; memb = memb->next)
            mpl_write_text(mpl, "   %s\n", mpl_format_tuple(mpl, '(', memb->tuple));
        mpl_delete_elemset(mpl, set);
        break;
    }
    case A_FORMULA: {
        FORMULA *form = mpl_eval_formula(mpl, code);
        if (form == nullptr) mpl_write_text(mpl, "linear form is empty\n");
        for (FORMULA *term = form; term != nullptr; term = term->next) {
            // A term without a variable is the constant term of the linear form, printed as a bare
            // number.
            if (term->var == nullptr)
                mpl_write_text(mpl, "   %.*g\n", kDigits, term->coef);
            else
                mpl_write_text(mpl, "   %.*g %s%s\n", kDigits, term->coef, term->var->var->name,
                               mpl_format_tuple(mpl, '[', term->var->memb->tuple));
        }
        mpl_delete_formula(mpl, form);
        break;
    }
    default:
        // A condition that cannot hold, so an expression of an unexpected type stops here instead
        // of being skipped silently. The same device is used for unknown statement types.
        xassert(code != code);
    }
}

void display_item(MPL *mpl, DISPLAY_ITEM *item) {
    switch (item->type) {
    case A_INDEX:
        // A dummy index can be shown only while it has a value, which it gets from the domain loop
        // that calls display_func.
        xassert(item->u.slot->value != NULL);
        mpl_write_text(mpl, "%s = %s\n", item->u.slot->name,
                       mpl_format_symbol(mpl, item->u.slot->value));
        break;
    case A_SET:
        display_whole_set(mpl, item->u.set);
        break;
    case A_PARAMETER:
        display_whole_par(mpl, item->u.par);
        break;
    case A_VARIABLE:
        display_whole_var(mpl, item->u.var);
        break;
    case A_CONSTRAINT:
        // A constraint item keeps its subscripts in the item itself, because mpl_object_reference
        // refuses constraints inside expressions. No list means the whole constraint, otherwise
        // just the one member is generated and shown.
        if (item->list == nullptr) {
            display_whole_con(mpl, item->u.con);
        } else {
            TUPLE *tuple = eval_subscripts(mpl, item->list);
            ELEMCON *elem = mpl_eval_member_con(mpl, item->u.con, tuple);
            display_con_member(mpl, item->u.con, elem->memb);
            mpl_delete_tuple(mpl, tuple);
        }
        break;
    default:
        display_code(mpl, item->u.code);
        break;
    }
}

int check_func(MPL *mpl, void *info) {
    CHECK *chk = static_cast<CHECK *>(info);
    if (!mpl_eval_logical(mpl, chk->code)) {
        // The tuple of current index values makes the message point at the failing case, for
        // example check[1,b] failed. mpl_error does not return, so the return below is reached
        // only when the condition holds.
        TUPLE *tuple = mpl_get_domain_tuple(mpl, chk->domain);
        mpl_error(mpl, "check%s failed", mpl_format_tuple(mpl, '[', tuple));
    }
    return 0;
}

int display_func(MPL *mpl, void *info) {
    DISPLAY *dpy = static_cast<DISPLAY *>(info);
    for (DISPLAY_ITEM *item = dpy->list; item != nullptr; item = item->next)
        display_item(mpl, item);
    return 0;
}

// A width or precision given in a printf conversion, saturated well above
// anything that fits into an output line.
int read_count(const char *&s) {
    // The pointer moves past all the digits even after the value stops growing, so that parsing
    // goes on at the right character. For 123456789 the value reaches 123456, is then no longer
    // below 100000 and stays there, which rules out integer overflow. Without digits the result is
    // 0.
    int value = 0;
    while ('0' <= *s && *s <= '9') {
        if (value < 100000) value = value * 10 + (*s - '0');
        s++;
    }
    return value;
}

[[noreturn]] void conversion_too_long(MPL *mpl) {
    mpl_error(mpl, "printf conversion result exceeds %d characters", OUTBUF_SIZE - 1);
}

// The number a printf argument gives to a numeric conversion.
double numeric_argument(MPL *mpl, CODE *code) {
    // A symbol is accepted only if it holds a number; one that holds text ends in an error. Any
    // type other than numeric and symbolic is evaluated as a logical value and gives 1 or 0.
    switch (code->type) {
    case A_NUMERIC:
        return mpl_eval_numeric(mpl, code);
    case A_SYMBOLIC: {
        SYMBOL *sym = mpl_eval_symbolic(mpl, code);
        if (sym->text != nullptr)
            mpl_error(mpl, "cannot convert %s to floating-point number",
                      mpl_format_symbol(mpl, sym));
        double value = sym->num;
        mpl_delete_symbol(mpl, sym);
        return value;
    }
    default:
        return mpl_eval_logical(mpl, code) ? 1.0 : 0.0;
    }
}

// The text a printf argument gives to an s conversion; buf holds
// MAX_LENGTH + 1 characters.
const char *text_argument(MPL *mpl, CODE *code, char *buf) {
    // Each type is turned into characters in the caller's buffer, which is also what is returned.
    // Logical values become T or F here, not the words that display prints.
    switch (code->type) {
    case A_NUMERIC: {
        ovx::CLocaleScope c_numbers;
        std::snprintf(buf, MAX_LENGTH + 1, "%.*g", kDigits, mpl_eval_numeric(mpl, code));
        return buf;
    }
    case A_SYMBOLIC: {
        SYMBOL *sym = mpl_eval_symbolic(mpl, code);
        symbol_text(mpl, sym, buf);
        mpl_delete_symbol(mpl, sym);
        return buf;
    }
    default:
        std::strcpy(buf, mpl_eval_logical(mpl, code) ? "T" : "F");
        return buf;
    }
}

// Runs once for each element of the domain. The format is evaluated anew each time, so it may
// depend on the dummy indices, and the argument list starts again from its head. Arguments left
// over at the end of the format are ignored.
int printf_func(MPL *mpl, void *info) {
    PRINTF *prt = static_cast<PRINTF *>(info);
    char fmt[MAX_LENGTH + 1];
    {
        SYMBOL *sym = mpl_eval_symbolic(mpl, prt->fmt);
        symbol_text(mpl, sym, fmt);
        mpl_delete_symbol(mpl, sym);
    }
    PRINTF_ARG *arg = prt->list;
    for (const char *c = fmt; *c != '\0';) {
        if (c[0] == '%' && c[1] == '%') {
            mpl_write_char(mpl, '%');
            c += 2;
        } else if (c[0] == '%') {
            // When a conversion finds no argument left, output stops there without an error. With
            // the format "%d and %d" and the single argument 7, the text "7 and " is written.
            if (arg == nullptr) break;
            const char *from = c++;
            while (*c == '-' || *c == '+' || *c == ' ' || *c == '#' || *c == '0') c++;
            int width = read_count(c), precision = 0;
            if (*c == '.') {
                c++;
                precision = read_count(c);
            }
            char conv = *c;
            // The null test is needed because strchr also finds the terminating null of its
            // string. Length modifiers and the * width are refused here too, which keeps the one
            // value passed to snprintf matched to its conversion.
            if (conv == '\0' || std::strchr("dieEfFgGs", conv) == nullptr)
                mpl_error(mpl, "format specifier missing or invalid");
            c++;
            // a result that cannot fit into an output line is refused before
            // it is formatted
            if (width >= OUTBUF_SIZE) conversion_too_long(mpl);
            // A large precision does not by itself make the result long for s, where it is only an
            // upper limit, or for g and G, which normally drop trailing zeros. These are left to
            // the length check after formatting.
            if (precision >= OUTBUF_SIZE && std::strchr("sgG", conv) == nullptr)
                conversion_too_long(mpl);
            // Holds just the one conversion, such as %-8.3f, with its own terminating null, so
            // that snprintf never sees the rest of the format. It is a part of fmt and therefore
            // fits.
            char piece[MAX_LENGTH + 8];
            int piece_len = static_cast<int>(c - from);
            std::memcpy(piece, from, static_cast<size_t>(piece_len));
            piece[piece_len] = '\0';
            char out[kConvBuf];
            int len;
            {
                double value = 0.0;
                char text[MAX_LENGTH + 1];
                if (conv != 's')
                    value = numeric_argument(mpl, arg->code);
                else
                    text_argument(mpl, arg->code, text);
                ovx::CLocaleScope c_numbers;
                if (conv == 'd' || conv == 'i') {
                    // The range test is written as a negation so that a NaN, for which both
                    // comparisons are false, is refused as well.
                    if (!(-2147483647.0 <= value && value <= +2147483647.0))
                        mpl_error(mpl, "cannot convert %.*g to integer", kDigits, value);
                    len = std::snprintf(out, sizeof out, piece, static_cast<int>(value + 0.5));
                } else if (conv == 's') {
                    len = std::snprintf(out, sizeof out, piece, text);
                } else {
                    len = std::snprintf(out, sizeof out, piece, value);
                }
            }
            // snprintf returns the length the full result would have had, so a value of kConvBuf
            // or more means that out holds only a part of it.
            if (len < 0 || len >= kConvBuf) conversion_too_long(mpl);
            for (const char *s = out; *s != '\0'; s++)
                mpl_write_char(mpl, static_cast<unsigned char>(*s));
            arg = arg->next;
        } else if (c[0] == '\\') {
            if (c[1] == 't') {
                mpl_write_char(mpl, '\t');
                c += 2;
            } else if (c[1] == 'n') {
                mpl_write_char(mpl, '\n');
                c += 2;
            } else if (c[1] == '\0') {
                // a backslash at the end of the format stands for itself
                mpl_write_char(mpl, '\\');
                c += 1;
            } else {
                mpl_write_char(mpl, static_cast<unsigned char>(c[1]));
                c += 2;
            }
        } else {
            mpl_write_char(mpl, static_cast<unsigned char>(*c));
            c++;
        }
    }
    return 0;
}

struct ForInfo {
    FOR *fur;
    // The for statement itself, kept so that it can be made current again after each statement of
    // its body.
    STATEMENT *stmt;
};

int for_func(MPL *mpl, void *info) {
    ForInfo *f = static_cast<ForInfo *>(info);
    for (STATEMENT *stmt = f->fur->list; stmt != nullptr; stmt = stmt->next) {
        mpl_execute_statement(mpl, stmt);
        // Executing a body statement makes that statement the current one. It is set back here so
        // that the next evaluation of the for domain runs with the for statement as current.
        mpl->stmt = f->stmt;
    }
    return 0;
}

} // namespace

extern "C" {

void mpl_execute_check(MPL *mpl, CHECK *chk) {
    mpl_loop_within_domain(mpl, chk->domain, chk, check_func);
}

void mpl_execute_display(MPL *mpl, DISPLAY *dpy) {
    // The line number comes from the current statement, which mpl_execute_statement sets before it
    // calls this function.
    mpl_write_text(mpl, "Display statement at line %d\n", mpl->stmt->line);
    mpl_loop_within_domain(mpl, dpy->domain, dpy, display_func);
}

void mpl_execute_printf(MPL *mpl, PRINTF *prt) {
    mpl_loop_within_domain(mpl, prt->domain, prt, printf_func);
}

void mpl_execute_for(MPL *mpl, FOR *fur) {
    // This lives on the stack, which is enough because it is used only while the loop below runs.
    ForInfo info{fur, mpl->stmt};
    mpl_loop_within_domain(mpl, fur->domain, &info, for_func);
}

void mpl_execute_statement(MPL *mpl, STATEMENT *stmt) {
    // Must come before the dispatch: display takes its line number from here, and for saves this
    // pointer to restore it later.
    mpl->stmt = stmt;
    switch (stmt->type) {
    case A_SET:
    case A_PARAMETER:
    case A_VARIABLE:
    case A_SOLVE:
        // These statements need no work at this point. Sets and parameters, for instance, are
        // evaluated when something such as display asks for their values.
        break;
    case A_CONSTRAINT:
        lib_print("Generating %s...", stmt->u.con->name);
        mpl_eval_whole_con(mpl, stmt->u.con);
        break;
    case A_CHECK:
        mpl_execute_check(mpl, stmt->u.chk);
        break;
    case A_DISPLAY:
        mpl_execute_display(mpl, stmt->u.dpy);
        break;
    case A_PRINTF:
        mpl_execute_printf(mpl, stmt->u.prt);
        break;
    case A_FOR:
        mpl_execute_for(mpl, stmt->u.fur);
        break;
    default:
        xassert(stmt != stmt);
    }
}
}
