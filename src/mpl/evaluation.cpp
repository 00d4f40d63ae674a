// Evaluation of code trees with their caches, enumeration of domains and the
// membership test.

#include <cfloat>
#include <cmath>

#include "mpl/mpl_internal.h"

using namespace ovx::mpl;

namespace {

// Drops the cached value of a code node.
void drop_cache(MPL *mpl, CODE *code) {
    // An invalid cache owns nothing, so leaving early is both quick and required: the pointers
    // below may be stale or never set. The upward walk in mpl_assign_dummy_index relies on this,
    // as it calls here for many nodes that hold no value.
    if (!code->valid) return;
    code->valid = 0;
    switch (code->type) {
    case A_SYMBOLIC:
        // The cache holds its own copy of a symbol, tuple, set or formula, separate from what
        // callers were given, so it must be freed here. Numeric and logical values own no storage
        // and fall to the default.
        mpl_delete_symbol(mpl, code->value.sym);
        break;
    case A_TUPLE:
        mpl_delete_tuple(mpl, code->value.tuple);
        break;
    case A_ELEMSET:
        mpl_delete_elemset(mpl, code->value.set);
        break;
    case A_FORMULA:
        mpl_delete_formula(mpl, code->value.form);
        break;
    default:
        break;
    }
    code->value.num = 0.0;
}

// A volatile node computes its value every time.
void prepare_cache(MPL *mpl, CODE *code) {
    // The old value is dropped just before the new one is computed, not when it was returned. A
    // volatile node therefore may hold a valid cache between two evaluations, but that value is
    // not reused.
    if (code->vflag && code->valid) drop_cache(mpl, code);
}

// Owner of a tuple that a routine builds and gives back at its end.
class TupleOwner {
  public:
    // Takes over the tuple: the destructor deletes it at the end of the scope, after a return
    // expression that still uses get() has been computed. The caller must not delete it as well.
    TupleOwner(MPL *mpl, TUPLE *tuple) : mpl_(mpl), tuple_(tuple) {}
    TupleOwner(const TupleOwner &) = delete;
    TupleOwner &operator=(const TupleOwner &) = delete;
    ~TupleOwner() {
        // after an error the pools are released whole
        if (mpl_->state != 4) mpl_delete_tuple(mpl_, tuple_);
    }
    TUPLE *get() const { return tuple_; }
    // Does not delete the tuple held before, so it fits only an owner that holds nothing yet, as
    // in test_block, which starts with a null owner and fills it later.
    void reset(TUPLE *tuple) { tuple_ = tuple; }

  private:
    MPL *mpl_;
    TUPLE *tuple_;
};

// Iterated operations: what the action of each combination accumulates.
struct LoopState {
    // The iterated node itself; the callbacks read its operator and the expression or domain to
    // evaluate for each combination.
    CODE *code;
    double value;
    // Result of forall and exists. It starts as the answer for an empty domain, 1 for forall and 0
    // for exists, and is changed at most once.
    int bit;
    ELEMSET *set;
    // Ends of the chain of linear terms; keeping the tail lets each new piece be appended without
    // walking the terms gathered so far.
    FORMULA *head, *tail;
};

// Runs once per combination, with the dummy indices already set by enter_block, so evaluating the
// same expression x gives the term of the current combination. Returning 0 asks the loop to go on;
// the numeric operations have no early end.
int iterate_numeric(MPL *mpl, void *info) {
    LoopState *s = static_cast<LoopState *>(info);
    double t = mpl_eval_numeric(mpl, s->code->arg.loop.x);
    switch (s->code->op) {
    case O_SUM:
        s->value = mpl_fp_add(mpl, s->value, t);
        break;
    case O_PROD:
        s->value = mpl_fp_mul(mpl, s->value, t);
        break;
    case O_MINIMUM:
        if (s->value > t) s->value = t;
        break;
    case O_MAXIMUM:
        if (s->value < t) s->value = t;
        break;
    default:
        xassert(s != s);
    }
    return 0;
}

// A nonzero return stops the whole enumeration. For forall over 1..5 with the condition i < 3, the
// values 1 and 2 pass, 3 sets bit to 0 and stops, and 4 and 5 are not evaluated.
int iterate_logical(MPL *mpl, void *info) {
    LoopState *s = static_cast<LoopState *>(info);
    int t = mpl_eval_logical(mpl, s->code->arg.loop.x);
    if (s->code->op == O_FORALL) {
        if (!t) {
            s->bit = 0;
            return 1;
        }
    } else if (t) {
        s->bit = 1;
        return 1;
    }
    return 0;
}

int iterate_setof(MPL *mpl, void *info) {
    LoopState *s = static_cast<LoopState *>(info);
    TUPLE *tuple = mpl_eval_tuple(mpl, s->code->arg.loop.x);
    // Different combinations may yield equal tuples, and a set holds a tuple once. The evaluated
    // tuple belongs to this function, so it either goes into the set or is deleted.
    if (mpl_find_tuple(mpl, s->set, tuple) == nullptr)
        mpl_add_tuple(mpl, s->set, tuple);
    else
        mpl_delete_tuple(mpl, tuple);
    return 0;
}

// Adds without a search, unlike iterate_setof: the tuple is made of the dummy indices of the
// combination itself, not of an expression that could map two combinations to one tuple.
int iterate_build(MPL *mpl, void *info) {
    LoopState *s = static_cast<LoopState *>(info);
    mpl_add_tuple(mpl, s->set, mpl_get_domain_tuple(mpl, s->code->arg.loop.domain));
    return 0;
}

int iterate_formula(MPL *mpl, void *info) {
    LoopState *s = static_cast<LoopState *>(info);
    FORMULA *form = mpl_eval_formula(mpl, s->code->arg.loop.x);
    // A null formula has no terms, for example from a conditional without an else branch. It must
    // be skipped, since the walk to the last term below would dereference it.
    if (form == nullptr) return 0;
    if (s->head == nullptr)
        s->head = form;
    else
        s->tail->next = form;
    while (form->next != nullptr) form = form->next;
    // The evaluated formula may have several terms, so the tail moves to its last one, not to its
    // first. The pieces are linked in as they are; like terms are dealt with once, on the full
    // chain, in compute_formula.
    s->tail = form;
    return 0;
}

// Does the work of mpl_eval_numeric after a cache miss and stores nothing itself. Operands go back
// through the public evaluators, so each subexpression uses its own cache.
double compute_numeric(MPL *mpl, CODE *code) {
    switch (code->op) {
    case O_NUMBER:
        return code->arg.num;
    case O_MEMNUM: {
        TupleOwner tuple(mpl, eval_subscripts(mpl, code->arg.par.list));
        return mpl_eval_member_num(mpl, code->arg.par.par, tuple.get());
    }
    // In a numeric expression a reference to a variable stands for the number in its prim field;
    // the same operator in compute_formula gives a linear term instead.
    case O_MEMVAR: {
        TupleOwner tuple(mpl, eval_subscripts(mpl, code->arg.var.list));
        return mpl_eval_member_var(mpl, code->arg.var.var, tuple.get())->prim;
    }
    case O_IRAND224:
        return mpl_fp_irand224(mpl);
    case O_UNIFORM01:
        return mpl_fp_uniform01(mpl);
    case O_NORMAL01:
        return mpl_fp_normal01(mpl);
    case O_CVTNUM: {
        SYMBOL *sym = mpl_eval_symbolic(mpl, code->arg.arg.x);
        // Only a symbol without text is taken as a number; one that has text is reported as an
        // error and its num field is not used.
        if (sym->text != nullptr)
            mpl_error(mpl, "cannot convert %s to floating-point number",
                      mpl_format_symbol(mpl, sym));
        double value = sym->num;
        mpl_delete_symbol(mpl, sym);
        return value;
    }
    case O_PLUS:
        return mpl_eval_numeric(mpl, code->arg.arg.x);
    case O_MINUS:
        return -mpl_eval_numeric(mpl, code->arg.arg.x);
    case O_ABS:
        return std::fabs(mpl_eval_numeric(mpl, code->arg.arg.x));
    case O_CEIL:
        return std::ceil(mpl_eval_numeric(mpl, code->arg.arg.x));
    case O_FLOOR:
        return std::floor(mpl_eval_numeric(mpl, code->arg.arg.x));
    case O_EXP:
        return mpl_fp_exp(mpl, mpl_eval_numeric(mpl, code->arg.arg.x));
    case O_LOG:
        return mpl_fp_log(mpl, mpl_eval_numeric(mpl, code->arg.arg.x));
    case O_LOG10:
        return mpl_fp_log10(mpl, mpl_eval_numeric(mpl, code->arg.arg.x));
    case O_SQRT:
        return mpl_fp_sqrt(mpl, mpl_eval_numeric(mpl, code->arg.arg.x));
    case O_ROUND:
        return mpl_fp_round(mpl, mpl_eval_numeric(mpl, code->arg.arg.x), 0.0);
    case O_TRUNC1:
        return mpl_fp_trunc(mpl, mpl_eval_numeric(mpl, code->arg.arg.x), 0.0);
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
    case O_UNIFORM:
    case O_NORMAL: {
        // The second operand is evaluated first. The order shows when both operands draw random
        // numbers: it decides which of them gets the earlier draw, so swapping these two
        // statements changes the results of a model with a given seed.
        double y = mpl_eval_numeric(mpl, code->arg.arg.y);
        double x = mpl_eval_numeric(mpl, code->arg.arg.x);
        switch (code->op) {
        case O_ADD:
            return mpl_fp_add(mpl, x, y);
        case O_SUB:
            return mpl_fp_sub(mpl, x, y);
        case O_LESS:
            return mpl_fp_less(mpl, x, y);
        case O_MUL:
            return mpl_fp_mul(mpl, x, y);
        case O_DIV:
            return mpl_fp_div(mpl, x, y);
        case O_IDIV:
            return mpl_fp_idiv(mpl, x, y);
        case O_MOD:
            return mpl_fp_mod(mpl, x, y);
        case O_POWER:
            return mpl_fp_power(mpl, x, y);
        case O_ROUND2:
            return mpl_fp_round(mpl, x, y);
        case O_TRUNC2:
            return mpl_fp_trunc(mpl, x, y);
        case O_UNIFORM:
            return mpl_fp_uniform(mpl, x, y);
        default:
            return mpl_fp_normal(mpl, x, y);
        }
    }
    case O_FORK:
        // Only the chosen branch is evaluated, so errors and random draws of the other do not
        // happen. A missing else branch counts as 0.
        if (mpl_eval_logical(mpl, code->arg.arg.x)) return mpl_eval_numeric(mpl, code->arg.arg.y);
        if (code->arg.arg.z == nullptr) return 0.0;
        return mpl_eval_numeric(mpl, code->arg.arg.z);
    case O_MIN:
    case O_MAX: {
        // Starts from the far end of the range so that the first argument replaces it. For min(3,
        // 1, 2) the value goes from DBL_MAX to 3, then to 1, and stays there.
        double value = code->op == O_MIN ? +DBL_MAX : -DBL_MAX;
        for (ARG_LIST *e = code->arg.list; e != nullptr; e = e->next) {
            double t = mpl_eval_numeric(mpl, e->x);
            if (code->op == O_MIN ? t < value : t > value) value = t;
        }
        return value;
    }
    case O_SUM:
    case O_PROD:
    case O_MINIMUM:
    case O_MAXIMUM: {
        LoopState s{};
        s.code = code;
        // Each operation starts from its neutral value, so an empty sum gives 0 and an empty
        // product 1. For min and max the starting value also serves as the mark of an empty
        // domain, which the checks after the loop report.
        s.value = code->op == O_SUM       ? 0.0
                  : code->op == O_PROD    ? 1.0
                  : code->op == O_MINIMUM ? +DBL_MAX
                                          : -DBL_MAX;
        mpl_loop_within_domain(mpl, code->arg.loop.domain, &s, iterate_numeric);
        if (code->op == O_MINIMUM && s.value == +DBL_MAX)
            mpl_error(mpl, "min{} over empty set; result undefined");
        if (code->op == O_MAXIMUM && s.value == -DBL_MAX)
            mpl_error(mpl, "max{} over empty set; result undefined");
        return s.value;
    }
    default:
        xassert(code != code);
        return 0.0;
    }
}

SYMBOL *compute_symbolic(MPL *mpl, CODE *code) {
    switch (code->op) {
    case O_STRING:
        return mpl_create_symbol_str(mpl, mpl_create_string(mpl, code->arg.str));
    case O_INDEX:
        // A dummy index has a value only once its domain block has been entered, so evaluating it
        // outside its scope fails here. The slot keeps its symbol and the caller gets a copy that
        // it must delete.
        xassert(code->arg.index.slot->value != NULL);
        return mpl_copy_symbol(mpl, code->arg.index.slot->value);
    case O_MEMSYM: {
        TupleOwner tuple(mpl, eval_subscripts(mpl, code->arg.par.list));
        return mpl_eval_member_sym(mpl, code->arg.par.par, tuple.get());
    }
    case O_CVTSYM:
        return mpl_create_symbol_num(mpl, mpl_eval_numeric(mpl, code->arg.arg.x));
    case O_CONCAT: {
        // As with the numeric operators, the right operand is evaluated before the left one, while
        // the operands are still passed on in their written order.
        SYMBOL *y = mpl_eval_symbolic(mpl, code->arg.arg.y);
        SYMBOL *x = mpl_eval_symbolic(mpl, code->arg.arg.x);
        return mpl_concat_symbols(mpl, x, y);
    }
    case O_FORK:
        if (mpl_eval_logical(mpl, code->arg.arg.x)) return mpl_eval_symbolic(mpl, code->arg.arg.y);
        if (code->arg.arg.z == nullptr) return mpl_create_symbol_num(mpl, 0.0);
        return mpl_eval_symbolic(mpl, code->arg.arg.z);
    default:
        xassert(code != code);
        return nullptr;
    }
}

int compute_logical(MPL *mpl, CODE *code) {
    switch (code->op) {
    case O_CVTLOG:
        return mpl_eval_numeric(mpl, code->arg.arg.x) != 0.0;
    case O_NOT:
        return !mpl_eval_logical(mpl, code->arg.arg.x);
    case O_LT:
    case O_LE:
    case O_GE:
    case O_GT: {
        // Here the left operand comes first, the opposite of the arithmetic operators. Keep the
        // order, because operands with random draws depend on it.
        double x = mpl_eval_numeric(mpl, code->arg.arg.x);
        double y = mpl_eval_numeric(mpl, code->arg.arg.y);
        switch (code->op) {
        case O_LT:
            return x < y;
        case O_LE:
            return x <= y;
        case O_GE:
            return x >= y;
        default:
            return x > y;
        }
    }
    case O_EQ:
    case O_NE: {
        bool equal;
        // The type of the left operand decides how both are compared. The right one must have the
        // same type, or the xassert of its evaluator fails.
        if (code->arg.arg.x->type == A_NUMERIC) {
            double x = mpl_eval_numeric(mpl, code->arg.arg.x);
            double y = mpl_eval_numeric(mpl, code->arg.arg.y);
            equal = x == y;
        } else {
            SYMBOL *x = mpl_eval_symbolic(mpl, code->arg.arg.x);
            SYMBOL *y = mpl_eval_symbolic(mpl, code->arg.arg.y);
            equal = mpl_compare_symbols(mpl, x, y) == 0;
            mpl_delete_symbol(mpl, x);
            mpl_delete_symbol(mpl, y);
        }
        return code->op == O_EQ ? equal : !equal;
    }
    case O_AND:
        // The second operand is evaluated only if the first does not settle the result, so a first
        // condition can guard the second against an error such as a division by zero.
        return mpl_eval_logical(mpl, code->arg.arg.x) && mpl_eval_logical(mpl, code->arg.arg.y);
    case O_OR:
        return mpl_eval_logical(mpl, code->arg.arg.x) || mpl_eval_logical(mpl, code->arg.arg.y);
    case O_IN:
    case O_NOTIN: {
        TupleOwner tuple(mpl, mpl_eval_tuple(mpl, code->arg.arg.x));
        // The right-hand set is not built; mpl_is_member works through its expression for this one
        // tuple, which is why a test against a large union or range stays cheap.
        int member = mpl_is_member(mpl, code->arg.arg.y, tuple.get());
        return code->op == O_IN ? member : !member;
    }
    case O_WITHIN:
    case O_NOTWITHIN: {
        ELEMSET *set = mpl_eval_elemset(mpl, code->arg.arg.x);
        // The result stays 1 unless a member speaks against it, so an empty left set satisfies
        // both within and not within. The two are not opposites: {1, 2} against {2, 3} gives 0 for
        // within because of 1, and 0 for not within because of 2.
        int result = 1;
        for (MEMBER *memb = set->head; memb != nullptr; memb = memb->next) {
            int member = mpl_is_member(mpl, code->arg.arg.y, memb->tuple);
            if (code->op == O_WITHIN ? !member : member) {
                result = 0;
                break;
            }
        }
        mpl_delete_elemset(mpl, set);
        return result;
    }
    case O_FORK:
        if (mpl_eval_logical(mpl, code->arg.arg.x)) return mpl_eval_logical(mpl, code->arg.arg.y);
        if (code->arg.arg.z == nullptr) return 0;
        return mpl_eval_logical(mpl, code->arg.arg.z);
    case O_FORALL:
    case O_EXISTS: {
        LoopState s{};
        s.code = code;
        // With no combination to visit the starting bit is the result: forall is true and exists
        // is false.
        s.bit = code->op == O_FORALL;
        mpl_loop_within_domain(mpl, code->arg.loop.domain, &s, iterate_logical);
        return s.bit;
    }
    default:
        xassert(code != code);
        return 0;
    }
}

TUPLE *compute_tuple(MPL *mpl, CODE *code) {
    switch (code->op) {
    case O_TUPLE: {
        TUPLE *tuple = mpl_create_tuple(mpl);
        // Components are appended in list order, and each evaluated symbol is handed to the tuple,
        // so it is not deleted here.
        for (ARG_LIST *e = code->arg.list; e != nullptr; e = e->next)
            tuple = mpl_expand_tuple(mpl, tuple, mpl_eval_symbolic(mpl, e->x));
        return tuple;
    }
    case O_CVTTUP:
        return mpl_expand_tuple(mpl, mpl_create_tuple(mpl),
                                mpl_eval_symbolic(mpl, code->arg.arg.x));
    default:
        xassert(code != code);
        return nullptr;
    }
}

ELEMSET *compute_elemset(MPL *mpl, CODE *code) {
    switch (code->op) {
    case O_MEMSET: {
        TupleOwner tuple(mpl, eval_subscripts(mpl, code->arg.set.list));
        // The member set stays with the model, whereas a caller of mpl_eval_elemset deletes what
        // it gets, hence the copy. loop_block avoids this cost by walking the member set directly.
        return mpl_copy_elemset(mpl, mpl_eval_member_set(mpl, code->arg.set.set, tuple.get()));
    }
    case O_MAKE: {
        ELEMSET *set = mpl_create_elemset(mpl, code->dim);
        // Tuples written out in a list may repeat, so they are added through the checking routine
        // and not with mpl_add_tuple.
        for (ARG_LIST *e = code->arg.list; e != nullptr; e = e->next)
            mpl_check_then_add(mpl, set, mpl_eval_tuple(mpl, e->x));
        return set;
    }
    case O_UNION:
    case O_DIFF:
    case O_SYMDIFF:
    case O_INTER:
    case O_CROSS: {
        // The right operand is evaluated first here too; the difference and the cross product
        // depend on X and Y being passed in the written order afterwards.
        ELEMSET *Y = mpl_eval_elemset(mpl, code->arg.arg.y);
        ELEMSET *X = mpl_eval_elemset(mpl, code->arg.arg.x);
        switch (code->op) {
        case O_UNION:
            return mpl_set_union(mpl, X, Y);
        case O_DIFF:
            return mpl_set_diff(mpl, X, Y);
        case O_SYMDIFF:
            return mpl_set_symdiff(mpl, X, Y);
        case O_INTER:
            return mpl_set_inter(mpl, X, Y);
        default:
            return mpl_set_cross(mpl, X, Y);
        }
    }
    case O_DOTS: {
        double dt = code->arg.arg.z == nullptr ? 1.0 : mpl_eval_numeric(mpl, code->arg.arg.z);
        double tf = mpl_eval_numeric(mpl, code->arg.arg.y);
        double t0 = mpl_eval_numeric(mpl, code->arg.arg.x);
        return mpl_create_arelset(mpl, t0, tf, dt);
    }
    case O_FORK:
        // Unlike the numeric, symbolic, logical and formula conditionals, this one has no default
        // for a missing else branch: a null z fails the xassert in mpl_eval_elemset.
        if (mpl_eval_logical(mpl, code->arg.arg.x)) return mpl_eval_elemset(mpl, code->arg.arg.y);
        return mpl_eval_elemset(mpl, code->arg.arg.z);
    case O_SETOF:
    case O_BUILD: {
        LoopState s{};
        s.code = code;
        // The set is created before the loop, so a domain without combinations gives an empty set
        // of the right dimension and not a null pointer.
        s.set = mpl_create_elemset(mpl, code->dim);
        mpl_loop_within_domain(mpl, code->arg.loop.domain, &s,
                               code->op == O_SETOF ? iterate_setof : iterate_build);
        return s.set;
    }
    default:
        xassert(code != code);
        return nullptr;
    }
}

FORMULA *compute_formula(MPL *mpl, CODE *code) {
    switch (code->op) {
    case O_MEMVAR: {
        TupleOwner tuple(mpl, eval_subscripts(mpl, code->arg.var.list));
        return mpl_single_variable(mpl, mpl_eval_member_var(mpl, code->arg.var.var, tuple.get()));
    }
    case O_CVTLFM:
        return mpl_constant_term(mpl, mpl_eval_numeric(mpl, code->arg.arg.x));
    case O_PLUS:
        // mpl_linear_comb takes two pairs of factor and formula. The unary operators use just the
        // second pair, with factor +1 or -1, and leave the first empty.
        return mpl_linear_comb(mpl, 0.0, nullptr, +1.0, mpl_eval_formula(mpl, code->arg.arg.x));
    case O_MINUS:
        return mpl_linear_comb(mpl, 0.0, nullptr, -1.0, mpl_eval_formula(mpl, code->arg.arg.x));
    case O_ADD:
    case O_SUB: {
        FORMULA *y = mpl_eval_formula(mpl, code->arg.arg.y);
        FORMULA *x = mpl_eval_formula(mpl, code->arg.arg.x);
        return mpl_linear_comb(mpl, 1.0, x, code->op == O_ADD ? +1.0 : -1.0, y);
    }
    case O_MUL: {
        CODE *form_code = code->arg.arg.x, *num_code = code->arg.arg.y;
        // One factor must be a formula and the other a number, in either order. For 3 * x[1] the
        // formula is the second operand, so the two are swapped; a product of two formulas fails
        // the xassert that follows.
        if (form_code->type != A_FORMULA) std::swap(form_code, num_code);
        xassert(form_code->type == A_FORMULA && num_code->type == A_NUMERIC);
        FORMULA *form = mpl_eval_formula(mpl, form_code);
        double factor = mpl_eval_numeric(mpl, num_code);
        return mpl_linear_comb(mpl, factor, form, 0.0, nullptr);
    }
    case O_DIV: {
        FORMULA *form = mpl_eval_formula(mpl, code->arg.arg.x);
        double divisor = mpl_eval_numeric(mpl, code->arg.arg.y);
        // Dividing means scaling by the reciprocal: a divisor of 4 gives the factor 0.25. The
        // reciprocal is taken with mpl_fp_div, the same routine that serves the numeric division.
        return mpl_linear_comb(mpl, mpl_fp_div(mpl, 1.0, divisor), form, 0.0, nullptr);
    }
    case O_FORK:
        if (mpl_eval_logical(mpl, code->arg.arg.x)) return mpl_eval_formula(mpl, code->arg.arg.y);
        // A null formula is the empty linear form, that is zero; iterate_formula is prepared for
        // it.
        if (code->arg.arg.z == nullptr) return nullptr;
        return mpl_eval_formula(mpl, code->arg.arg.z);
    case O_SUM: {
        LoopState s{};
        s.code = code;
        mpl_loop_within_domain(mpl, code->arg.loop.domain, &s, iterate_formula);
        // The head stays null for an empty domain. Otherwise the chain may hold the same variable
        // several times, as each combination adds its own terms, and it is reduced in one pass at
        // the end.
        return mpl_reduce_terms(mpl, s.head);
    }
    default:
        xassert(code != code);
        return nullptr;
    }
}

// A value that the code computes and keeps a copy of in its cache.
template <typename T>
T *cached(MPL *mpl, CODE *code, T *&cache, T *(*compute)(MPL *, CODE *), T *(*copy)(MPL *, T *)) {
    // From here on there are two separate objects: the cache keeps one and the caller owns the
    // other and has to delete it or pass it on. Handing out the cached pointer itself would let a
    // caller free what drop_cache frees again.
    prepare_cache(mpl, code);
    if (code->valid) return copy(mpl, cache);
    T *value = compute(mpl, code);
    // Must be set after compute. A loop inside the computation changes dummy indices, and each
    // change walks up through the parent nodes, this one included, dropping valid caches; with the
    // flag set early it would touch a cache not yet filled.
    code->valid = 1;
    cache = copy(mpl, value);
    return value;
}

// Enumeration of a domain, block by block.
struct DomainLoop {
    DOMAIN *domain;
    void *info;
    // A nonzero return ends the enumeration at once, through all the blocks.
    int (*func)(MPL *mpl, void *info);
};

int loop_block(MPL *mpl, DomainLoop *loop, DOMAIN_BLOCK *block);

// Tells next_block where to go on. It lives on the stack of loop_block, which is enough because
// enter_block makes its call before it returns.
struct BlockStep {
    DomainLoop *loop;
    DOMAIN_BLOCK *next;
};

// Bridges enter_block, which knows only a callback and its info pointer, and the recursion over
// blocks: once one block has its values, the following block is enumerated under them.
int next_block(MPL *mpl, void *info) {
    BlockStep *step = static_cast<BlockStep *>(info);
    return loop_block(mpl, step->loop, step->next);
}

// The fixed components of a block, evaluated in slot order (NULL for a
// free position).
class FixedComponents {
  public:
    // The expressions are evaluated once per visit to the block, not per member, so they may use
    // the indices of earlier blocks but do not follow the values that this block's own loop
    // assigns. Null entries keep the positions aligned with the tuples compared in match.
    FixedComponents(MPL *mpl, DOMAIN_BLOCK *block) : mpl_(mpl) {
        for (DOMAIN_SLOT *slot = block->list; slot != nullptr; slot = slot->next)
            syms_ = mpl_expand_tuple(
                mpl, syms_, slot->code == nullptr ? nullptr : mpl_eval_symbolic(mpl, slot->code));
    }
    FixedComponents(const FixedComponents &) = delete;
    FixedComponents &operator=(const FixedComponents &) = delete;
    ~FixedComponents() {
        // In this state the pools are released whole, as with TupleOwner, so nothing is freed
        // piecemeal.
        if (mpl_->state == 4) return;
        while (syms_ != nullptr) {
            // The link is read before the atom goes back to its pool. The list is taken apart by
            // hand because free positions have no symbol to delete.
            TUPLE *next = syms_->next;
            if (syms_->sym != nullptr) mpl_delete_symbol(mpl_, syms_->sym);
            dmp_free_atom(mpl_->tuples, syms_);
            syms_ = next;
        }
    }
    // Lets the loops skip the comparison when the block has no fixed position.
    bool any() const {
        for (TUPLE *t = syms_; t != nullptr; t = t->next)
            if (t->sym != nullptr) return true;
        return false;
    }
    // Expects a tuple with at least as many components as the block has slots. With (i, 3) the
    // list is (null, 3): the tuple (5, 3) matches whatever i is, and (5, 4) does not.
    bool match(TUPLE *tuple) const {
        for (TUPLE *t = syms_; t != nullptr; t = t->next, tuple = tuple->next)
            if (t->sym != nullptr && mpl_compare_symbols(mpl_, t->sym, tuple->sym) != 0)
                return false;
        return true;
    }

  private:
    MPL *mpl_;
    TUPLE *syms_ = nullptr;
};

// Enters a block with a candidate tuple; test asks for the membership test
// first (not needed for a tuple just taken from the set the block runs over
// when evaluating that set again gives the same set).
int enter_block(MPL *mpl, DOMAIN_BLOCK *block, TUPLE *tuple, void *info,
                int (*func)(MPL *mpl, void *info), bool test) {
    // A failed test returns 0, the same as a normal visit, so the enumeration just goes on to the
    // next candidate.
    if (test && !mpl_is_member(mpl, block->code, tuple)) return 0;
    // The same block can be entered again while it is active, for example by a recursive
    // definition, so the earlier tuple is kept and put back. The block only borrows the tuple,
    // which must live until this function returns.
    TUPLE *saved = block->tuple;
    block->tuple = tuple;
    mpl_update_dummy_indices(mpl, block);
    int stop = func(mpl, info);
    block->tuple = saved;
    // Gives the indices their former values again for the outer visit. If there was none, the
    // saved tuple is null and this call changes nothing: the slots keep their last values, and
    // entering again with equal values finds the caches still usable.
    mpl_update_dummy_indices(mpl, block);
    return stop;
}

// Each recursion level stands for one block, so a domain of two blocks runs like two nested loops.
// Past the last block the condition of the domain is checked, then the action is called. The
// result is nonzero if the action asked to stop, and each level passes it on.
int loop_block(MPL *mpl, DomainLoop *loop, DOMAIN_BLOCK *block) {
    check_eval_stack(mpl);
    if (block == nullptr) {
        // A combination that fails the condition is skipped with 0, which keeps the enumeration
        // running.
        if (loop->domain->code != nullptr && !mpl_eval_logical(mpl, loop->domain->code)) return 0;
        return loop->func(mpl, loop->info);
    }
    BlockStep step{loop, block->next};
    FixedComponents fixed(mpl, block);
    CODE *code = block->code;
    // the members of an arithmetic set or of a declared set are members of
    // it again as long as nothing random decides which set it is
    bool test = code->vflag != 0;
    // The range is walked by number without building a set. Each member is computed from t0, so
    // rounding errors do not pile up: for 1..10 by 3 the third is 1 + 2 * 3 = 7.
    if (code->op == O_DOTS) {
        double t0 = mpl_eval_numeric(mpl, code->arg.arg.x);
        double tf = mpl_eval_numeric(mpl, code->arg.arg.y);
        double dt = code->arg.arg.z == nullptr ? 1.0 : mpl_eval_numeric(mpl, code->arg.arg.z);
        int size = mpl_arelset_size(mpl, t0, tf, dt);
        for (int j = 1; j <= size; j++) {
            TupleOwner tuple(mpl, mpl_expand_tuple(mpl, nullptr,
                                                   mpl_create_symbol_num(
                                                       mpl, t0 + static_cast<double>(j - 1) * dt)));
            if (enter_block(mpl, block, tuple.get(), &step, next_block, test)) return 1;
        }
        return 0;
    }
    bool filter = fixed.any();
    int stop = 0;
    if (code->op == O_MEMSET && !code->vflag) {
        // the member set itself: it stays as it is while the loop runs
        TupleOwner subscripts(mpl, eval_subscripts(mpl, code->arg.set.list));
        // Points at the stored set, so its tuples are lent to the block without being copied, and
        // it must not be deleted here. Being free of volatile parts, the reference needs no
        // membership test for its own members.
        ELEMSET *set = mpl_eval_member_set(mpl, code->arg.set.set, subscripts.get());
        for (MEMBER *memb = set->head; memb != nullptr && !stop; memb = memb->next) {
            if (filter && !fixed.match(memb->tuple)) continue;
            stop = enter_block(mpl, block, memb->tuple, &step, next_block, false);
        }
        return stop;
    }
    // For other set expressions the loop owns the evaluated set and must delete it after the last
    // visit, also after an early stop, which is why the loop ends through its condition and not by
    // a return.
    ELEMSET *set = mpl_eval_elemset(mpl, code);
    for (MEMBER *memb = set->head; memb != nullptr && !stop; memb = memb->next) {
        if (filter && !fixed.match(memb->tuple)) continue;
        // The membership test is made for each candidate here. A block that runs over setof{}
        // therefore ends in the error that mpl_is_member reports for that operator, as soon as a
        // candidate reaches the test.
        stop = enter_block(mpl, block, memb->tuple, &step, next_block, true);
    }
    mpl_delete_elemset(mpl, set);
    return stop;
}

// Testing a given tuple against a domain, block by block.
struct DomainTest {
    DOMAIN *domain;
    // Shared by the whole recursion: each block takes its free components off the front, so the
    // next one finds its own there, and at the end nothing may be left.
    TUPLE *rest; // components of the given tuple not yet used
    void *info;
    int (*func)(MPL *mpl, void *info);
};

// Returns 0 if the tuple lies in the domain, 1 if some block's set does not contain its part, and
// 2 if the condition of the domain is false. On 0 the action, if there is one, has run with the
// dummy indices set, and its own result is ignored.
int test_block(MPL *mpl, DomainTest *test, DOMAIN_BLOCK *block) {
    check_eval_stack(mpl);
    if (block == nullptr) {
        xassert(test->rest == NULL);
        if (test->domain->code != nullptr && !mpl_eval_logical(mpl, test->domain->code)) return 2;
        if (test->func != nullptr) test->func(mpl, test->info);
        return 0;
    }
    bool fixed = false;
    for (DOMAIN_SLOT *slot = block->list; slot != nullptr; slot = slot->next)
        if (slot->code != nullptr) fixed = true;
    TUPLE *bt;
    // Declared before the branches so that it outlives the use of bt further down. It stays empty
    // when the components are only borrowed from the given tuple.
    TupleOwner built(mpl, nullptr);
    if (!fixed) {
        // the block's components are the next ones of the given tuple; the
        // membership test and the dummies use only as many as there are slots
        bt = test->rest;
        for (DOMAIN_SLOT *slot = block->list; slot != nullptr; slot = slot->next) {
            xassert(test->rest != NULL);
            test->rest = test->rest->next;
        }
    } else {
        // Fixed positions take the value of their expression and use up nothing of the given
        // tuple. With slots (i, 3) and (5, 7) still unused, the block's tuple becomes (5, 3) and 7
        // is left for the next block.
        bt = mpl_create_tuple(mpl);
        for (DOMAIN_SLOT *slot = block->list; slot != nullptr; slot = slot->next) {
            if (slot->code != nullptr) {
                bt = mpl_expand_tuple(mpl, bt, mpl_eval_symbolic(mpl, slot->code));
            } else {
                xassert(test->rest != NULL);
                bt = mpl_expand_tuple(mpl, bt, mpl_copy_symbol(mpl, test->rest->sym));
                test->rest = test->rest->next;
            }
        }
        built.reset(bt);
    }
    // The test comes before the indices are assigned, so a tuple outside the set leaves them and
    // the dependent caches untouched.
    if (!mpl_is_member(mpl, block->code, bt)) return 1;
    TUPLE *saved = block->tuple;
    block->tuple = bt;
    mpl_update_dummy_indices(mpl, block);
    // Runs while this block's indices hold their new values, because sets, fixed components and
    // the condition further on may refer to them.
    int result = test_block(mpl, test, block->next);
    block->tuple = saved;
    mpl_update_dummy_indices(mpl, block);
    return result;
}

void clean_list(MPL *mpl, ARG_LIST *list) {
    for (ARG_LIST *e = list; e != nullptr; e = e->next) mpl_clean_code(mpl, e->x);
}

} // namespace

namespace ovx::mpl {

// Evaluates the subscripts from left to right into a new tuple owned by the caller; the evaluators
// above put it in a TupleOwner. An empty list gives the tuple without components.
TUPLE *eval_subscripts(MPL *mpl, ARG_LIST *list) {
    TUPLE *tuple = mpl_create_tuple(mpl);
    for (ARG_LIST *e = list; e != nullptr; e = e->next)
        tuple = mpl_expand_tuple(mpl, tuple, mpl_eval_symbolic(mpl, e->x));
    return tuple;
}

} // namespace ovx::mpl

extern "C" {

// Returns the cached number if there is one. The cache stays usable until an index below the node
// changes, the code is cleaned, or, for a volatile node, until the next evaluation.
double mpl_eval_numeric(MPL *mpl, CODE *code) {
    xassert(code != NULL && code->type == A_NUMERIC && code->dim == 0);
    check_eval_stack(mpl);
    prepare_cache(mpl, code);
    if (code->valid) return code->value.num;
    double value = compute_numeric(mpl, code);
    // Set only after the computation for the same reason as in cached: loops inside it drop the
    // caches of parent nodes, this one among them.
    code->valid = 1;
    code->value.num = value;
    return value;
}

// The returned symbol belongs to the caller. A dummy index bypasses the cache, so its own node is
// not marked valid here.
SYMBOL *mpl_eval_symbolic(MPL *mpl, CODE *code) {
    xassert(code != NULL && code->type == A_SYMBOLIC && code->dim == 0);
    check_eval_stack(mpl);
    // a cached copy of a dummy index would cost what copying its value costs
    if (code->op == O_INDEX) return compute_symbolic(mpl, code);
    return cached(mpl, code, code->value.sym, compute_symbolic, mpl_copy_symbol);
}

int mpl_eval_logical(MPL *mpl, CODE *code) {
    xassert(code != NULL && code->type == A_LOGICAL && code->dim == 0);
    check_eval_stack(mpl);
    prepare_cache(mpl, code);
    if (code->valid) return code->value.bit;
    int value = compute_logical(mpl, code);
    code->valid = 1;
    code->value.bit = value;
    return value;
}

// The returned tuple belongs to the caller, who often wraps it in a TupleOwner.
TUPLE *mpl_eval_tuple(MPL *mpl, CODE *code) {
    xassert(code != NULL && code->type == A_TUPLE && code->dim > 0);
    check_eval_stack(mpl);
    return cached(mpl, code, code->value.tuple, compute_tuple, mpl_copy_tuple);
}

// Gives the caller a full set of its own, which costs a copy of all the members even on a cache
// hit. Where only membership matters, mpl_is_member is the cheaper way.
ELEMSET *mpl_eval_elemset(MPL *mpl, CODE *code) {
    xassert(code != NULL && code->type == A_ELEMSET && code->dim > 0);
    check_eval_stack(mpl);
    return cached(mpl, code, code->value.set, compute_elemset, mpl_copy_elemset);
}

FORMULA *mpl_eval_formula(MPL *mpl, CODE *code) {
    xassert(code != NULL && code->type == A_FORMULA && code->dim == 0);
    check_eval_stack(mpl);
    return cached(mpl, code, code->value.form, compute_formula, mpl_copy_formula);
}

// Decides membership by following the set expression, without building sets for the operators. The
// tuple may be longer than the dimension of the set; the surplus components are ignored, which the
// cross product and test_block depend on.
int mpl_is_member(MPL *mpl, CODE *code, TUPLE *tuple) {
    xassert(code != NULL && code->type == A_ELEMSET && code->dim > 0);
    xassert(mpl_tuple_dimen(mpl, tuple) >= code->dim);
    check_eval_stack(mpl);
    switch (code->op) {
    case O_MEMSET: {
        SET *decl = code->arg.set.set;
        ELEMSET *set;
        if (code->arg.set.list == nullptr && decl->data != 1 && decl->array->head != nullptr) {
            // the one member of a set without subscripts, computed or checked
            // already: what evaluating the reference would give
            set = decl->array->head->value.set;
        } else {
            // The subscripts are needed just to find the member set, which stays with the model,
            // so they can go at the end of this scope.
            TupleOwner subscripts(mpl, eval_subscripts(mpl, code->arg.set.list));
            set = mpl_eval_member_set(mpl, decl, subscripts.get());
        }
        // the search sees the first components only: the list is cut after
        // them for the time of the search
        TUPLE *last = tuple;
        for (int k = 1; k < code->dim; k++) last = last->next;
        TUPLE *rest = last->next;
        // The tuple belongs to the caller and may be a live member of a set, so the cut must be
        // undone before anything else is evaluated. That is why the member set is looked up before
        // it.
        last->next = nullptr;
        int found = mpl_find_tuple(mpl, set, tuple) != nullptr;
        last->next = rest;
        return found;
    }
    case O_MAKE: {
        for (ARG_LIST *e = code->arg.list; e != nullptr; e = e->next) {
            TupleOwner member(mpl, mpl_eval_tuple(mpl, e->x));
            bool equal = true;
            // The comparison runs to the end of the listed tuple, so the further components of the
            // given one do not count.
            for (TUPLE *a = member.get(), *b = tuple; a != nullptr && equal;
                 a = a->next, b = b->next)
                equal = mpl_compare_symbols(mpl, a->sym, b->sym) == 0;
            if (equal) return 1;
        }
        return 0;
    }
    case O_UNION:
        return mpl_is_member(mpl, code->arg.arg.x, tuple) ||
               mpl_is_member(mpl, code->arg.arg.y, tuple);
    case O_DIFF:
        return mpl_is_member(mpl, code->arg.arg.x, tuple) &&
               !mpl_is_member(mpl, code->arg.arg.y, tuple);
    case O_SYMDIFF: {
        // Neither half can be skipped, as both answers are needed. They can be compared directly
        // because the cases here give exactly 0 or 1.
        int in_x = mpl_is_member(mpl, code->arg.arg.x, tuple);
        int in_y = mpl_is_member(mpl, code->arg.arg.y, tuple);
        return in_x != in_y;
    }
    case O_INTER:
        return mpl_is_member(mpl, code->arg.arg.x, tuple) &&
               mpl_is_member(mpl, code->arg.arg.y, tuple);
    case O_CROSS: {
        if (!mpl_is_member(mpl, code->arg.arg.x, tuple)) return 0;
        // The left set judges the leading components and the right set gets the list from where
        // those end. For a left set of dimension 2 and the tuple (a, b, c), the right one is asked
        // about (c).
        TUPLE *rest = tuple;
        for (int k = 0; k < code->arg.arg.x->dim; k++) rest = rest->next;
        return mpl_is_member(mpl, code->arg.arg.y, rest);
    }
    case O_DOTS: {
        double t0 = mpl_eval_numeric(mpl, code->arg.arg.x);
        double tf = mpl_eval_numeric(mpl, code->arg.arg.y);
        double dt = code->arg.arg.z == nullptr ? 1.0 : mpl_eval_numeric(mpl, code->arg.arg.z);
        int size = mpl_arelset_size(mpl, t0, tf, dt);
        SYMBOL *sym = tuple->sym;
        if (sym->text != nullptr) return 0;
        double x = sym->num;
        // The direction of the range follows the sign of dt: for 10..1 by -3 the number must lie
        // between 1 and 10 with the ends swapped.
        if (dt > 0.0 ? !(t0 <= x && x <= tf) : !(tf <= x && x <= t0)) return 0;
        // Finds the nearest position in the range, counted from 1, and the member there must then
        // equal x. In 1..10 by 3, x = 7 gives trunc(2.5) + 1 = 3, whose member is 7; x = 6 gives
        // trunc(2.17) + 1 = 3 as well, and 6 is not 7. It stays a double until its bounds are
        // checked, so the conversion to int cannot overflow.
        double j = std::trunc((x - t0) / dt + 0.5) + 1.0;
        // a number past the last member of the range is no member
        if (!(1.0 <= j && j <= static_cast<double>(size))) return 0;
        return mpl_arelset_member(mpl, t0, tf, dt, static_cast<int>(j)) == x;
    }
    case O_FORK:
        if (mpl_eval_logical(mpl, code->arg.arg.x))
            return mpl_is_member(mpl, code->arg.arg.y, tuple);
        return mpl_is_member(mpl, code->arg.arg.z, tuple);
    case O_SETOF:
        mpl_error(mpl, "implementation restriction; in/within setof{} not allowed");
    case O_BUILD: {
        // mpl_eval_within_domain insists on exactly as many components as the domain has free
        // slots, so the surplus ones are cut off in a copy. No action is passed, as only the
        // verdict matters.
        TupleOwner key(mpl, mpl_build_subtuple(mpl, tuple, code->dim));
        return mpl_eval_within_domain(mpl, code->arg.loop.domain, key.get(), nullptr, nullptr) == 0;
    }
    default:
        xassert(code != code);
        return 0;
    }
}

void mpl_assign_dummy_index(MPL *mpl, DOMAIN_SLOT *slot, SYMBOL *value) {
    if (slot->value != nullptr) {
        // An equal value leaves the slot and the caches alone. This lets the expressions that
        // depend only on outer indices keep their values while an inner loop runs.
        if (mpl_compare_symbols(mpl, slot->value, value) == 0) return;
        mpl_delete_symbol(mpl, slot->value);
    }
    // The slot needs a symbol of its own, because the tuple it comes from may be gone while the
    // slot still holds the value, as after a range loop.
    slot->value = mpl_copy_symbol(mpl, value);
    // every cached value computed with the old value is stale now
    for (CODE *leaf = slot->list; leaf != nullptr; leaf = leaf->arg.index.next)
        for (CODE *code = leaf; code != nullptr; code = code->up) drop_cache(mpl, code);
}

void mpl_update_dummy_indices(MPL *mpl, DOMAIN_BLOCK *block) {
    // Without a current tuple the slots keep what they have; enter_block and test_block rely on
    // this when they restore a block that was not active before.
    if (block->tuple == nullptr) return;
    TUPLE *t = block->tuple;
    // Fixed slots are assigned as well as free ones. The tuple may be longer than the list of
    // slots, but not shorter.
    for (DOMAIN_SLOT *slot = block->list; slot != nullptr; slot = slot->next, t = t->next) {
        xassert(t != NULL);
        mpl_assign_dummy_index(mpl, slot, t->sym);
    }
}

// The entry for callers outside this file, who get the membership test each time, since nothing is
// known about where their tuple comes from.
int mpl_enter_domain_block(MPL *mpl, DOMAIN_BLOCK *block, TUPLE *tuple, void *info,
                           int (*func)(MPL *mpl, void *info)) {
    return enter_block(mpl, block, tuple, info, func, true);
}

// The counterpart of test_block: it collects the free components only, in the order in which that
// function takes them off again. With {(i, 3) in S, j in T}, i = 5 and j = 7, the tuple is (5, 7).
// The caller owns it.
TUPLE *mpl_get_domain_tuple(MPL *mpl, DOMAIN *domain) {
    TUPLE *tuple = mpl_create_tuple(mpl);
    if (domain == nullptr) return tuple;
    for (DOMAIN_BLOCK *block = domain->list; block != nullptr; block = block->next)
        for (DOMAIN_SLOT *slot = block->list; slot != nullptr; slot = slot->next)
            if (slot->code == nullptr) {
                // Holds only while the domain is being visited, when each free slot has been given
                // a value.
                xassert(slot->value != NULL);
                tuple = mpl_expand_tuple(mpl, tuple, mpl_copy_symbol(mpl, slot->value));
            }
    return tuple;
}

// Without a domain the action runs exactly once. Whether it stopped the loop early is not
// reported, so an action leaves its findings in info, as iterate_logical does.
void mpl_loop_within_domain(MPL *mpl, DOMAIN *domain, void *info,
                            int (*func)(MPL *mpl, void *info)) {
    if (domain == nullptr) {
        func(mpl, info);
        return;
    }
    DomainLoop loop{domain, info, func};
    loop_block(mpl, &loop, domain->list);
}

int mpl_eval_within_domain(MPL *mpl, DOMAIN *domain, TUPLE *tuple, void *info,
                           int (*func)(MPL *mpl, void *info)) {
    if (domain == nullptr) {
        xassert(tuple == NULL);
        if (func != nullptr) func(mpl, info);
        return 0;
    }
    // One component per free slot is required, because test_block takes them off one by one and
    // checks at the end that none is left.
    xassert(mpl_tuple_dimen(mpl, tuple) == mpl_domain_arity(mpl, domain));
    DomainTest test{domain, tuple, info, func};
    return test_block(mpl, &test, domain->list);
}

// Drops the cached values of a whole expression tree and leaves the tree itself in place, so it
// can be evaluated again. Null operands are accepted, which keeps the default case below simple.
void mpl_clean_code(MPL *mpl, CODE *code) {
    if (code == nullptr) return;
    drop_cache(mpl, code);
    switch (code->op) {
    // Leaves of the tree: there is no operand to descend into.
    case O_NUMBER:
    case O_STRING:
    case O_INDEX:
    case O_IRAND224:
    case O_UNIFORM01:
    case O_NORMAL01:
        break;
    case O_MEMNUM:
    case O_MEMSYM:
        clean_list(mpl, code->arg.par.list);
        break;
    case O_MEMSET:
        clean_list(mpl, code->arg.set.list);
        break;
    case O_MEMVAR:
        clean_list(mpl, code->arg.var.list);
        break;
    case O_TUPLE:
    case O_MAKE:
    case O_MIN:
    case O_MAX:
        clean_list(mpl, code->arg.list);
        break;
    case O_SLICE:
        break;
    case O_SUM:
    case O_PROD:
    case O_MINIMUM:
    case O_MAXIMUM:
    case O_FORALL:
    case O_EXISTS:
    case O_SETOF:
    case O_BUILD:
        // The domain carries expressions and index values of its own, so cleaning the iterated
        // expression alone would leave those behind.
        mpl_clean_domain(mpl, code->arg.loop.domain);
        mpl_clean_code(mpl, code->arg.loop.x);
        break;
    // Covers the operators with up to three operands. A new operator that keeps its arguments
    // elsewhere needs a case of its own, since x, y and z are taken as its operands here.
    default:
        mpl_clean_code(mpl, code->arg.arg.x);
        mpl_clean_code(mpl, code->arg.arg.y);
        mpl_clean_code(mpl, code->arg.arg.z);
        break;
    }
}

// Cleans the expressions of the slots, the sets of the blocks and the condition, working in mutual
// recursion with mpl_clean_code.
void mpl_clean_domain(MPL *mpl, DOMAIN *domain) {
    if (domain == nullptr) return;
    for (DOMAIN_BLOCK *block = domain->list; block != nullptr; block = block->next) {
        for (DOMAIN_SLOT *slot = block->list; slot != nullptr; slot = slot->next) {
            mpl_clean_code(mpl, slot->code);
            if (slot->value != nullptr) {
                mpl_delete_symbol(mpl, slot->value);
                // The null pointer marks the index as unassigned; otherwise the next
                // mpl_assign_dummy_index would compare with a deleted symbol and delete it again.
                slot->value = nullptr;
            }
        }
        mpl_clean_code(mpl, block->code);
    }
    mpl_clean_code(mpl, domain->code);
}
}
