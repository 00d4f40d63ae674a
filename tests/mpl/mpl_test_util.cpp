// Code trees written out for the parser tests.

#include "mpl/mpl_test_util.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace mpl_test {

namespace {

// Turns code trees and domains into compact text, so that a test can compare a whole parsed
// expression with one string. tree picks the notation by the op of the node and calls itself for
// the operands; subscripts, lists and domains go through helpers that call back into tree. The
// nodes are only read, and a null node or an unknown code still gives text.
const char *op_name(int op) {
    // Indexed by op - O_NUMBER, so the names must stand in the order of the O_ constants without a
    // gap; a constant inserted there needs its name at the same place here.
    static const char *const names[] = {
        "NUMBER",  "STRING", "INDEX",    "MEMNUM",    "MEMSYM",   "MEMSET",  "MEMVAR", "TUPLE",
        "MAKE",    "SLICE",  "IRAND224", "UNIFORM01", "NORMAL01", "CVTNUM",  "CVTSYM", "CVTLOG",
        "CVTTUP",  "CVTLFM", "PLUS",     "MINUS",     "NOT",      "ABS",     "CEIL",   "FLOOR",
        "EXP",     "LOG",    "LOG10",    "SQRT",      "ROUND",    "TRUNC1",  "ADD",    "SUB",
        "LESS",    "MUL",    "DIV",      "IDIV",      "MOD",      "POWER",   "ROUND2", "TRUNC2",
        "UNIFORM", "NORMAL", "CONCAT",   "LT",        "LE",       "EQ",      "GE",     "GT",
        "NE",      "AND",    "OR",       "UNION",     "DIFF",     "SYMDIFF", "INTER",  "CROSS",
        "IN",      "NOTIN",  "WITHIN",   "NOTWITHIN", "DOTS",     "FORK",    "MIN",    "MAX",
        "SUM",     "PROD",   "MINIMUM",  "MAXIMUM",   "FORALL",   "EXISTS",  "SETOF",  "BUILD"};
    if (op < O_NUMBER || op > O_BUILD) return "?";
    return names[op - O_NUMBER];
}

std::string type_name(const CODE *code) {
    switch (code->type) {
    case A_NUMERIC:
        return "num";
    case A_SYMBOLIC:
        return "sym";
    case A_LOGICAL:
        return "log";
    case A_TUPLE:
        return "tup" + std::to_string(code->dim);
    case A_ELEMSET:
        return "set" + std::to_string(code->dim);
    case A_FORMULA:
        return "lfm";
    default:
        return "?";
    }
}

// Entries go through tree, so a subscript or member may be any expression. A null list gives an
// empty string.
std::string list_text(const ARG_LIST *list) {
    std::string s;
    for (const ARG_LIST *e = list; e != nullptr; e = e->next) {
        if (e != list) s += ",";
        s += tree(e->x);
    }
    return s;
}

std::string reference(const char *name, const ARG_LIST *list, const CODE *code) {
    std::string s = name;
    // A null list means no subscripts, and the brackets are left out: p:num, but p[i,j]:num for a
    // list of i and j.
    if (list != nullptr) {
        s += '[';
        s += list_text(list);
        s += ']';
    }
    s += ':';
    s += type_name(code);
    return s;
}

} // namespace

std::string domain_text(const DOMAIN *domain) {
    std::string s = "{";
    for (const DOMAIN_BLOCK *block = domain->list; block != nullptr; block = block->next) {
        if (block != domain->list) s += ", ";
        // Counted ahead because parentheses go only around two or more names: i in I:set1, but
        // (i,j) in J:set2.
        int slots = 0;
        for (const DOMAIN_SLOT *slot = block->list; slot != nullptr; slot = slot->next) slots++;
        std::string names;
        for (const DOMAIN_SLOT *slot = block->list; slot != nullptr; slot = slot->next) {
            if (slot != block->list) names += ",";
            // The name wins even if the slot has code as well; a slot with neither shows as _, for
            // example (i,_) in J:set2.
            names += slot->name != nullptr   ? slot->name
                     : slot->code != nullptr ? tree(slot->code)
                                             : "_";
        }
        s += (slots > 1 ? "(" + names + ")" : names) + " in " + tree(block->code);
    }
    if (domain->code != nullptr) s += ": " + tree(domain->code);
    return s + "}";
}

std::string tree(const CODE *code) {
    if (code == nullptr) return "null";
    // appended piece by piece: GCC 12 warns wrongly about chains of +
    std::string s;
    auto head = [&]() {
        s += op_name(code->op);
        s += ':';
        s += type_name(code);
    };
    // Each case reads the part of arg that goes with its op, so an operation with another operand
    // layout needs a case of its own; the default takes up to three operands from arg.arg.
    switch (code->op) {
    case O_NUMBER: {
        char buf[64];
        // Up to 15 significant digits without trailing zeros: 1 prints as 1 and 0.1 as 0.1.
        std::snprintf(buf, sizeof buf, "%.15g", code->arg.num);
        s += buf;
        break;
    }
    case O_STRING:
        s += '\'';
        s += code->arg.str;
        s += '\'';
        break;
    case O_INDEX:
        s += code->arg.index.slot->name;
        break;
    case O_MEMNUM:
    case O_MEMSYM:
        s += reference(code->arg.par.par->name, code->arg.par.list, code);
        break;
    case O_MEMSET:
        s += reference(code->arg.set.set->name, code->arg.set.list, code);
        break;
    case O_MEMVAR:
        s += reference(code->arg.var.var->name, code->arg.var.list, code);
        break;
    case O_TUPLE:
    case O_MAKE:
    case O_MIN:
    case O_MAX:
        head();
        s += '(';
        s += list_text(code->arg.list);
        s += ')';
        break;
    case O_SUM:
    case O_PROD:
    case O_MINIMUM:
    case O_MAXIMUM:
    case O_FORALL:
    case O_EXISTS:
    case O_SETOF:
    case O_BUILD:
        head();
        s += domain_text(code->arg.loop.domain);
        if (code->arg.loop.x != nullptr) {
            s += '(';
            s += tree(code->arg.loop.x);
            s += ')';
        }
        break;
    case O_IRAND224:
    case O_UNIFORM01:
    case O_NORMAL01:
        head();
        s += "()";
        break;
    default:
        head();
        s += '(';
        // The first operand is written even if null, while a missing second or third one is
        // skipped: ADD:num(1,2).
        s += tree(code->arg.arg.x);
        for (const CODE *operand : {code->arg.arg.y, code->arg.arg.z})
            if (operand != nullptr) {
                s += ',';
                s += tree(operand);
            }
        s += ')';
        break;
    }
    return s;
}

} // namespace mpl_test
