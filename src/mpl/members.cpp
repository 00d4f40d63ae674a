// Members of declared objects: located or computed on first use, checked
// against the declarations' attributes, and kept in the objects' arrays.

#include <cmath>
#include <cstring>

#include "mpl/mpl_internal.h"

using namespace ovx::mpl;

namespace {

// Supplies the value of one member of a parameter, set, variable or constraint, computing it once
// and finding it in the object's array from then on. A reference enters through mpl_eval_member_*,
// which for parameters and sets first has the given data checked, then calls the matching
// mpl_take_member_* inside the test of the tuple against the domain. On a miss in the array, the
// take routine evaluates the declaration's code and stores the result. That code may need other
// members, so these calls nest. mpl_eval_whole_* drives the same path for each tuple of a domain.
constexpr int kNameBuf = 256;

const char *relation_text(int rho) {
    switch (rho) {
    case O_LT:
        return "<";
    case O_LE:
        return "<=";
    case O_EQ:
        return "=";
    case O_GE:
        return ">=";
    case O_GT:
        return ">";
    default:
        return "<>";
    }
}

// Marks a member as being computed for the lifetime of the object, so that
// a definition reaching back to the very same member is reported.
class ComputingScope {
  public:
    // Walks the chain from the innermost member outwards before linking this one in. Object and
    // tuple must both match: x[2] computed from x[1] passes, while x[1] computed from x[1],
    // directly or by way of some y, is reported. The chain is still unchanged when that error is
    // raised, so nothing has to be undone.
    ComputingScope(MPL *mpl, const void *object, const char *name, TUPLE *tuple)
        : mpl_(mpl), frame_{object, tuple, work(mpl)->computing} {
        for (Computing *c = frame_.outer; c != nullptr; c = c->outer)
            if (c->object == object && mpl_compare_tuples(mpl, c->tuple, tuple) == 0)
                mpl_error(mpl, "%s%s depends on itself", name, mpl_format_tuple(mpl, '[', tuple));
        work(mpl)->computing = &frame_;
    }
    // The chain holds the address of frame_, so a copied object would unlink a frame it never
    // linked.
    ComputingScope(const ComputingScope &) = delete;
    ComputingScope &operator=(const ComputingScope &) = delete;
    // Since mpl_error throws, this also runs when an evaluation fails, and the chain never keeps a
    // frame that has left the stack.
    ~ComputingScope() { work(mpl_)->computing = frame_.outer; }

  private:
    MPL *mpl_;
    Computing frame_;
};

[[noreturn]] void out_of_domain(MPL *mpl, const char *name, TUPLE *tuple) {
    mpl_error(mpl, "%s%s out of domain", name, mpl_format_tuple(mpl, '[', tuple));
}

// Kept out of line: its buffer would otherwise take stack in every level of
// a member computed from other members.
[[noreturn, gnu::noinline]] void no_value(MPL *mpl, const char *name, TUPLE *tuple) {
    char full[kNameBuf];
    mpl_error(mpl, "no value for %s", member_name(mpl, name, tuple, full));
}

// What the actions called within a domain test work on.
struct MemberInfo {
    // Each action casts this back to the type it was written for, so object and action must be
    // passed as a matching pair.
    void *object;
    TUPLE *tuple;
    MEMBER *memb;
    // Only the field that belongs to the take function in use is set, and the caller has to read
    // that same one, as mpl_eval_member_num does with take_num and num.
    union {
        double num;
        SYMBOL *sym;
        ELEMSET *set;
        ELEMVAR *var;
        ELEMCON *con;
    } result;
};

int check_num_member(MPL *mpl, void *info) {
    MemberInfo *m = static_cast<MemberInfo *>(info);
    mpl_check_value_num(mpl, static_cast<PARAMETER *>(m->object), m->memb->tuple,
                        m->memb->value.num);
    return 0;
}

int check_sym_member(MPL *mpl, void *info) {
    MemberInfo *m = static_cast<MemberInfo *>(info);
    mpl_check_value_sym(mpl, static_cast<PARAMETER *>(m->object), m->memb->tuple,
                        m->memb->value.sym);
    return 0;
}

int check_set_member(MPL *mpl, void *info) {
    MemberInfo *m = static_cast<MemberInfo *>(info);
    mpl_check_elem_set(mpl, static_cast<SET *>(m->object), m->memb->tuple, m->memb->value.set);
    return 0;
}

// The first use of an object given data checks every member the data
// section gave it.
void check_data(MPL *mpl, int &data, void *object, const char *name, DOMAIN *domain, ARRAY *array,
                int (*check)(MPL *, void *)) {
    if (data != 1) return;
    // Set before the loop: a check may evaluate conditions that refer to this same object, and
    // that nested call must return at once instead of starting the checks over.
    data = 2;
    // The checks can cause more members of this array to be computed. Those are checked by
    // mpl_take_member_* before they are added, so the loop stops at the member that was last when
    // it began.
    MEMBER *last = array->tail;
    for (MEMBER *memb = array->head; memb != nullptr; memb = memb->next) {
        MemberInfo info{};
        info.object = object;
        info.memb = memb;
        if (mpl_eval_within_domain(mpl, domain, memb->tuple, &info, check) != 0)
            out_of_domain(mpl, name, memb->tuple);
        if (memb == last) break;
    }
}

// Like the four functions after it, fits a mpl_take_member_* routine to the callback form of
// mpl_eval_within_domain: the arguments come in through info and the value goes back through
// result.
int take_num(MPL *mpl, void *info) {
    MemberInfo *m = static_cast<MemberInfo *>(info);
    m->result.num = mpl_take_member_num(mpl, static_cast<PARAMETER *>(m->object), m->tuple);
    return 0;
}

int take_sym(MPL *mpl, void *info) {
    MemberInfo *m = static_cast<MemberInfo *>(info);
    m->result.sym = mpl_take_member_sym(mpl, static_cast<PARAMETER *>(m->object), m->tuple);
    return 0;
}

int take_set(MPL *mpl, void *info) {
    MemberInfo *m = static_cast<MemberInfo *>(info);
    m->result.set = mpl_take_member_set(mpl, static_cast<SET *>(m->object), m->tuple);
    return 0;
}

int take_var(MPL *mpl, void *info) {
    MemberInfo *m = static_cast<MemberInfo *>(info);
    m->result.var = mpl_take_member_var(mpl, static_cast<VARIABLE *>(m->object), m->tuple);
    return 0;
}

int take_con(MPL *mpl, void *info) {
    MemberInfo *m = static_cast<MemberInfo *>(info);
    m->result.con = mpl_take_member_con(mpl, static_cast<CONSTRAINT *>(m->object), m->tuple);
    return 0;
}

// A nonzero answer from the domain test ends in an error that names the member, so a caller that
// gets a MemberInfo back can rely on its result.
MemberInfo take_within_domain(MPL *mpl, void *object, const char *name, DOMAIN *domain,
                              TUPLE *tuple, int (*take)(MPL *, void *)) {
    MemberInfo info{};
    info.object = object;
    info.tuple = tuple;
    if (mpl_eval_within_domain(mpl, domain, tuple, &info, take) != 0)
        out_of_domain(mpl, name, tuple);
    return info;
}

// Whole objects: every member of the domain, in enumeration order.
struct WholeInfo {
    void *object;
    DOMAIN *domain;
    // A plain function pointer, so the lambdas passed to loop_whole capture nothing and receive
    // the object as an argument.
    void (*member)(MPL *, void *, TUPLE *);
};

int whole_member(MPL *mpl, void *info) {
    WholeInfo *w = static_cast<WholeInfo *>(info);
    // Built from the index values the domain holds at this step, and owned here. It may be deleted
    // after the call because the take routines store a copy of the tuple in the array.
    TUPLE *tuple = mpl_get_domain_tuple(mpl, w->domain);
    w->member(mpl, w->object, tuple);
    mpl_delete_tuple(mpl, tuple);
    return 0;
}

void loop_whole(MPL *mpl, void *object, DOMAIN *domain, void (*member)(MPL *, void *, TUPLE *)) {
    WholeInfo info{object, domain, member};
    mpl_loop_within_domain(mpl, domain, &info, whole_member);
}

// The constant part of a form that has no variable terms.
double constant_of(FORMULA *form) {
    double c = 0.0;
    for (; form != nullptr; form = form->next) {
        xassert(form->var == NULL);
        c += form->coef;
    }
    return c;
}

// -c, with a zero constant giving +0 rather than -0.
double negated(double c) {
    return 0.0 - c;
}

} // namespace

extern "C" {

void mpl_check_value_num(MPL *mpl, PARAMETER *par, TUPLE *tuple, double value) {
    char name[kNameBuf];
    // Called only inside the error messages, so a value that passes costs no formatting of names.
    auto full_name = [&]() { return member_name(mpl, par->name, tuple, name); };
    if (par->type == A_INTEGER && value != std::floor(value))
        mpl_error(mpl, "%s = %.*g not integer", full_name(), kDigits, value);
    if (par->type == A_BINARY && !(value == 0.0 || value == 1.0))
        mpl_error(mpl, "%s = %.*g not binary", full_name(), kDigits, value);
    // Counts the conditions from 1 for the message: a failure of the second one ends in "see (2)".
    // The count starts again for the sets below.
    int k = 0;
    for (CONDITION *cond = par->cond; cond != nullptr; cond = cond->next) {
        k++;
        double bound = mpl_eval_numeric(mpl, cond->code);
        bool ok;
        switch (cond->rho) {
        case O_LT:
            ok = value < bound;
            break;
        case O_LE:
            ok = value <= bound;
            break;
        case O_EQ:
            ok = value == bound;
            break;
        case O_GE:
            ok = value >= bound;
            break;
        case O_GT:
            ok = value > bound;
            break;
        default:
            ok = value != bound;
            break;
        }
        if (!ok)
            mpl_error(mpl, "%s = %.*g not %s %.*g; see (%d)", full_name(), kDigits, value,
                      relation_text(cond->rho), kDigits, bound, k);
    }
    k = 0;
    for (WITHIN *in = par->in; in != nullptr; in = in->next) {
        k++;
        // Membership is tested on tuples, so the number is wrapped in a tuple of one component,
        // which is deleted before any error is raised.
        TUPLE *single = mpl_expand_tuple(mpl, nullptr, mpl_create_symbol_num(mpl, value));
        int member = mpl_is_member(mpl, in->code, single);
        mpl_delete_tuple(mpl, single);
        if (!member)
            mpl_error(mpl, "%s = %.*g not in specified set; see (%d)", full_name(), kDigits, value,
                      k);
    }
}

void mpl_check_value_sym(MPL *mpl, PARAMETER *par, TUPLE *tuple, SYMBOL *value) {
    char name[kNameBuf], value_text[kNameBuf];
    for (CONDITION *cond = par->cond; cond != nullptr; cond = cond->next) {
        SYMBOL *bound = mpl_eval_symbolic(mpl, cond->code);
        bool equal = mpl_compare_symbols(mpl, value, bound) == 0;
        if (cond->rho == O_EQ ? !equal : equal) {
            member_name(mpl, par->name, tuple, name);
            // Copied out first, so that formatting bound for the same message cannot disturb the
            // text of value.
            std::strcpy(value_text, mpl_format_symbol(mpl, value));
            mpl_error(mpl, "%s = %s not %s %s", name, value_text, relation_text(cond->rho),
                      mpl_format_symbol(mpl, bound));
        }
        mpl_delete_symbol(mpl, bound);
    }
    int k = 0;
    for (WITHIN *in = par->in; in != nullptr; in = in->next) {
        k++;
        // The tuple gets a copy of the symbol, because deleting the tuple must leave value intact
        // for the caller, which goes on to store it.
        TUPLE *single = mpl_expand_tuple(mpl, nullptr, mpl_copy_symbol(mpl, value));
        int member = mpl_is_member(mpl, in->code, single);
        mpl_delete_tuple(mpl, single);
        if (!member) {
            member_name(mpl, par->name, tuple, name);
            mpl_error(mpl, "%s = %s not in specified set; see (%d)", name,
                      mpl_format_symbol(mpl, value), k);
        }
    }
}

// Tests each element of refer against each set of the declaration, so 3 elements and 2 sets take
// up to 6 membership tests. An empty refer passes without evaluating anything.
void mpl_check_elem_set(MPL *mpl, SET *set, TUPLE *tuple, ELEMSET *refer) {
    char name[kNameBuf];
    int k = 0;
    for (WITHIN *within = set->within; within != nullptr; within = within->next) {
        k++;
        for (MEMBER *memb = refer->head; memb != nullptr; memb = memb->next)
            if (!mpl_is_member(mpl, within->code, memb->tuple)) {
                std::strcpy(name, mpl_format_tuple(mpl, '[', tuple));
                mpl_error(mpl, "%s%s contains %s which not within specified set; see (%d)",
                          set->name, name, mpl_format_tuple(mpl, '(', memb->tuple), k);
            }
    }
}

// A stored member is returned as it is, without a second check. Otherwise the value comes from
// assign, failing that from option, failing that from defval, and with none of them the member has
// no value. The check comes before mpl_add_member, so a rejected value does not enter the array.
double mpl_take_member_num(MPL *mpl, PARAMETER *par, TUPLE *tuple) {
    MEMBER *memb = mpl_find_member(mpl, par->array, tuple);
    if (memb != nullptr) return memb->value.num;
    double value;
    if (par->assign != nullptr || par->option != nullptr) {
        ComputingScope computing(mpl, par, par->name, tuple);
        value = mpl_eval_numeric(mpl, par->assign != nullptr ? par->assign : par->option);
    } else if (par->defval != nullptr) {
        // defval is a symbol and may hold text; a null text field marks it as a number, whose
        // value is then in num.
        if (par->defval->text != nullptr)
            mpl_error(mpl, "cannot convert %s to floating-point number",
                      mpl_format_symbol(mpl, par->defval));
        value = par->defval->num;
    } else {
        no_value(mpl, par->name, tuple);
    }
    mpl_check_value_num(mpl, par, tuple, value);
    memb = mpl_add_member(mpl, par->array, mpl_copy_tuple(mpl, tuple));
    memb->value.num = value;
    return value;
}

// Picks the value in the same order as mpl_take_member_num, but ownership differs: the array keeps
// one symbol and the caller gets a copy, on a hit as well as on a miss, which it must delete.
// Handing out the stored symbol would let a caller free what the array still refers to.
SYMBOL *mpl_take_member_sym(MPL *mpl, PARAMETER *par, TUPLE *tuple) {
    MEMBER *memb = mpl_find_member(mpl, par->array, tuple);
    if (memb != nullptr) return mpl_copy_symbol(mpl, memb->value.sym);
    SYMBOL *value;
    if (par->assign != nullptr || par->option != nullptr) {
        ComputingScope computing(mpl, par, par->name, tuple);
        value = mpl_eval_symbolic(mpl, par->assign != nullptr ? par->assign : par->option);
    } else if (par->defval != nullptr) {
        value = mpl_copy_symbol(mpl, par->defval);
    } else {
        no_value(mpl, par->name, tuple);
    }
    mpl_check_value_sym(mpl, par, tuple, value);
    memb = mpl_add_member(mpl, par->array, mpl_copy_tuple(mpl, tuple));
    memb->value.sym = value;
    return mpl_copy_symbol(mpl, value);
}

// Returns the stored set itself and not a copy, so callers must neither delete nor change it. Sets
// have no defval to fall back on: without assign or option, a member not already in the array is
// an error.
ELEMSET *mpl_take_member_set(MPL *mpl, SET *set, TUPLE *tuple) {
    MEMBER *memb = mpl_find_member(mpl, set->array, tuple);
    if (memb != nullptr) return memb->value.set;
    ELEMSET *value;
    if (set->assign != nullptr || set->option != nullptr) {
        ComputingScope computing(mpl, set, set->name, tuple);
        value = mpl_eval_elemset(mpl, set->assign != nullptr ? set->assign : set->option);
    } else {
        no_value(mpl, set->name, tuple);
    }
    mpl_check_elem_set(mpl, set, tuple, value);
    memb = mpl_add_member(mpl, set->array, mpl_copy_tuple(mpl, tuple));
    memb->value.set = value;
    return value;
}

// A missing bound is stored as 0, which looks the same as a real bound of 0. Only a null lbnd or
// ubnd in the VARIABLE tells the two apart, so code that reads an ELEMVAR has to look there too.
ELEMVAR *mpl_take_member_var(MPL *mpl, VARIABLE *var, TUPLE *tuple) {
    MEMBER *memb = mpl_find_member(mpl, var->array, tuple);
    if (memb != nullptr) return memb->value.var;
    double lbnd = var->lbnd == nullptr ? 0.0 : mpl_eval_numeric(mpl, var->lbnd);
    // The same code pointer in both places means one value for both bounds, so it is reused
    // instead of being evaluated twice.
    double ubnd = var->ubnd == nullptr     ? 0.0
                  : var->ubnd == var->lbnd ? lbnd
                                           : mpl_eval_numeric(mpl, var->ubnd);
    // Added only after the bounds are known, so that nothing evaluated for them can find a member
    // whose value is not filled in yet.
    memb = mpl_add_member(mpl, var->array, mpl_copy_tuple(mpl, tuple));
    ELEMVAR *elem = static_cast<ELEMVAR *>(dmp_get_atom(mpl->elemvars));
    elem->j = 0;
    elem->var = var;
    elem->memb = memb;
    elem->lbnd = lbnd;
    elem->ubnd = ubnd;
    elem->temp = 0.0;
    elem->prim = 0.0;
    memb->value.var = elem;
    return elem;
}

// Reduces the constraint to a form with variable terms only and moves all constants into the
// bounds. Which of the cases applies depends on the code pointers of the declaration, not on the
// values they evaluate to.
ELEMCON *mpl_take_member_con(MPL *mpl, CONSTRAINT *con, TUPLE *tuple) {
    MEMBER *memb = mpl_find_member(mpl, con->array, tuple);
    if (memb != nullptr) return memb->value.con;
    FORMULA *form = mpl_eval_formula(mpl, con->code);
    double lbnd, ubnd, c;
    // Anything other than a plain constraint carries its constant, with the sign changed, in both
    // bounds: 2x + 5 is kept as the form 2x with lbnd = ubnd = -5.
    if (con->type != A_CONSTRAINT) {
        form = mpl_remove_constant(mpl, form, &c);
        lbnd = ubnd = negated(c);
    } else if (con->lbnd != nullptr && con->ubnd == nullptr) {
        // The bound may contain variables, so the whole of it is moved to the left. For x + 3 >= y
        // + 10 the difference is x - y - 7, c is -7 and lbnd becomes 7. The 0 in ubnd is a filler;
        // the null con->ubnd says that there is no upper bound.
        form = mpl_linear_comb(mpl, +1.0, form, -1.0, mpl_eval_formula(mpl, con->lbnd));
        form = mpl_remove_constant(mpl, form, &c);
        lbnd = negated(c);
        ubnd = 0.0;
    } else if (con->lbnd == nullptr && con->ubnd != nullptr) {
        // The mirror case: x + 3 <= 10 gives c = -7 and ubnd = 7, with lbnd as the filler.
        form = mpl_linear_comb(mpl, +1.0, form, -1.0, mpl_eval_formula(mpl, con->ubnd));
        form = mpl_remove_constant(mpl, form, &c);
        lbnd = 0.0;
        ubnd = negated(c);
    } else if (con->lbnd == con->ubnd) {
        // One code for both bounds is an equality: 2x + 1 = y + 5 becomes 2x - y - 4, so both
        // bounds are 4.
        form = mpl_linear_comb(mpl, +1.0, form, -1.0, mpl_eval_formula(mpl, con->lbnd));
        form = mpl_remove_constant(mpl, form, &c);
        lbnd = ubnd = negated(c);
    } else {
        xassert(con->lbnd != NULL && con->ubnd != NULL);
        // Two separate bounds cannot both be subtracted from one form, so they stay apart and only
        // the constant of the form is taken from each: 1 <= x + 2 <= 9 leaves x with c = 2 and
        // bounds 1 - 2 = -1 and 9 - 2 = 7.
        form = mpl_remove_constant(mpl, form, &c);
        FORMULA *l = mpl_eval_formula(mpl, con->lbnd);
        FORMULA *u = mpl_eval_formula(mpl, con->ubnd);
        lbnd = mpl_fp_sub(mpl, constant_of(l), c);
        ubnd = mpl_fp_sub(mpl, constant_of(u), c);
        // Only the constants of these two forms were used, so they are released here.
        mpl_delete_formula(mpl, l);
        mpl_delete_formula(mpl, u);
    }
    memb = mpl_add_member(mpl, con->array, mpl_copy_tuple(mpl, tuple));
    ELEMCON *elem = static_cast<ELEMCON *>(dmp_get_atom(mpl->elemcons));
    elem->i = 0;
    elem->con = con;
    elem->memb = memb;
    elem->form = form;
    elem->lbnd = lbnd;
    elem->ubnd = ubnd;
    memb->value.con = elem;
    return elem;
}

// Numeric parameters keep their members in value.num and symbolic ones in value.sym; the assertion
// stops a caller from reading the field that was not set.
double mpl_eval_member_num(MPL *mpl, PARAMETER *par, TUPLE *tuple) {
    xassert(par->type != A_SYMBOLIC);
    check_data(mpl, par->data, par, par->name, par->domain, par->array, check_num_member);
    return take_within_domain(mpl, par, par->name, par->domain, tuple, take_num).result.num;
}

SYMBOL *mpl_eval_member_sym(MPL *mpl, PARAMETER *par, TUPLE *tuple) {
    xassert(par->type == A_SYMBOLIC);
    check_data(mpl, par->data, par, par->name, par->domain, par->array, check_sym_member);
    return take_within_domain(mpl, par, par->name, par->domain, tuple, take_sym).result.sym;
}

// The data check runs ahead of the lookup, because mpl_take_member_set returns a member found in
// the array without checking it.
ELEMSET *mpl_eval_member_set(MPL *mpl, SET *set, TUPLE *tuple) {
    check_data(mpl, set->data, set, set->name, set->domain, set->array, check_set_member);
    return take_within_domain(mpl, set, set->name, set->domain, tuple, take_set).result.set;
}

ELEMVAR *mpl_eval_member_var(MPL *mpl, VARIABLE *var, TUPLE *tuple) {
    return take_within_domain(mpl, var, var->name, var->domain, tuple, take_var).result.var;
}

ELEMCON *mpl_eval_member_con(MPL *mpl, CONSTRAINT *con, TUPLE *tuple) {
    return take_within_domain(mpl, con, con->name, con->domain, tuple, take_con).result.con;
}

// Run for its effect on the array and for the errors it may raise; the values are dropped.
// Symbolic members come back as copies and have to be deleted here, numeric ones need nothing.
void mpl_eval_whole_par(MPL *mpl, PARAMETER *par) {
    loop_whole(mpl, par, par->domain, [](MPL *m, void *object, TUPLE *tuple) {
        PARAMETER *p = static_cast<PARAMETER *>(object);
        if (p->type == A_SYMBOLIC)
            mpl_delete_symbol(m, mpl_eval_member_sym(m, p, tuple));
        else
            mpl_eval_member_num(m, p, tuple);
    });
}

void mpl_eval_whole_set(MPL *mpl, SET *set) {
    loop_whole(mpl, set, set->domain, [](MPL *m, void *object, TUPLE *tuple) {
        mpl_eval_member_set(m, static_cast<SET *>(object), tuple);
    });
}

// Leaves an ELEMVAR in the array for each tuple of the domain. One already made by an earlier
// reference is found and kept, with its bounds unchanged.
void mpl_eval_whole_var(MPL *mpl, VARIABLE *var) {
    loop_whole(mpl, var, var->domain, [](MPL *m, void *object, TUPLE *tuple) {
        mpl_eval_member_var(m, static_cast<VARIABLE *>(object), tuple);
    });
}

// The returned pointers can be dropped, since the array holds each ELEMCON through value.con.
void mpl_eval_whole_con(MPL *mpl, CONSTRAINT *con) {
    loop_whole(mpl, con, con->domain, [](MPL *m, void *object, TUPLE *tuple) {
        mpl_eval_member_con(m, static_cast<CONSTRAINT *>(object), tuple);
    });
}
}
