// Helpers shared by the pieces of the modeling language translator.

#ifndef OVIX_SRC_MPL_MPL_INTERNAL_H
#define OVIX_SRC_MPL_MPL_INTERNAL_H

#include <cstring>

#include "env/lib_internal.h"
#include "ovix/mpl.h"

namespace ovx::mpl {

// Thrown by mpl_error once the message is printed and the state is 4; caught
// by the driver routine that is running, which then returns 4.
struct TranslationError {};

// Significant digits of every number the translator prints.
constexpr int kDigits = 15;

// 0.999 times the largest double: the bound of the checked arithmetic.
constexpr double kBigValue = 0.999 * 1.7976931348623157e+308;

// Limits that keep the translator's recursion within a modest stack (a Java
// thread has 1 MB): syntactic nesting of the model text, depth of a code
// tree, and nesting of evaluations (members computed from the expressions
// of other members).
constexpr int kMaxNesting = 100;
constexpr int kMaxCodeDepth = 1000;
constexpr int kMaxEvalDepth = 3000;

// Components of a tuple within parentheses, and dimension of a set.
constexpr int kMaxTupleDim = 20;

// A member of a parameter or set whose value is being computed: the chain
// lets a definition that refers to itself be reported instead of recursing
// without end.
struct Computing {
    const void *object;
    TUPLE *tuple;
    Computing *outer;
};

// The workspace with the translator's private bookkeeping after the record
// that callers see.
struct Workspace {
    MPL mpl;
    int nesting;          // syntactic constructs being parsed, one inside the other
    int eval_depth;       // evaluations in progress, one inside the other
    Computing *computing; // innermost member being computed
};

inline Workspace *work(MPL *mpl) {
    return reinterpret_cast<Workspace *>(mpl);
}

// A code node with the depth of its tree, which bounds the recursion of
// evaluating and cleaning it.
struct CodeNode {
    CODE code;
    int depth;
};

inline int code_depth(const CODE *code) {
    return code == nullptr ? 0 : reinterpret_cast<const CodeNode *>(code)->depth;
}

// Counts a syntactic construct nested in another for its lifetime.
class NestingGuard {
  public:
    explicit NestingGuard(MPL *mpl);
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;
    ~NestingGuard() { work(mpl_)->nesting--; }

  private:
    MPL *mpl_;
};

// Counts an evaluation nested in others for its lifetime.
class EvalGuard {
  public:
    explicit EvalGuard(MPL *mpl) : mpl_(mpl) {
        if (work(mpl)->eval_depth >= kMaxEvalDepth) too_deep();
        work(mpl)->eval_depth++;
    }
    EvalGuard(const EvalGuard &) = delete;
    EvalGuard &operator=(const EvalGuard &) = delete;
    ~EvalGuard() { work(mpl_)->eval_depth--; }

  private:
    [[noreturn]] void too_deep();
    MPL *mpl_;
};

// Runs the work of a driver routine: an error in the model ends it with the
// state 4, which is returned, as is the state after success.
template <typename Body>
int run_translation(MPL *mpl, Body body) {
    int frame = 0;
    void *outer = mpl->jump;
    mpl->jump = &frame;
    try {
        body();
    } catch (const TranslationError &) {
        xassert(mpl->state == 4);
    }
    mpl->jump = outer;
    return mpl->state;
}

// "s" unless the count is 1.
inline const char *plural(int count) {
    return count == 1 ? "" : "s";
}

// A copy of text in the parser pool.
char *pool_copy(MPL *mpl, const char *text);

// Allocation of a parser record.
template <typename T>
T *pool_alloc(MPL *mpl) {
    return static_cast<T *>(dmp_get_atomv(mpl->pool, static_cast<int>(sizeof(T))));
}

// Text of a symbol without quotes, numbers as "%.15g"; buf holds
// MAX_LENGTH + 1 characters.
const char *symbol_text(MPL *mpl, SYMBOL *sym, char *buf);

// A string allocated by the library's allocator; freed with lib_ufree.
char *copy_text(const char *text);

// The name of an object with the subscripts of a member, as "x[1,a]", cut to
// 252 characters and "..." when it reaches 255; buf holds 256 characters.
char *member_name(MPL *mpl, const char *name, TUPLE *tuple, char *buf);

// Implicit conversions of a code to the given type where the language
// allows one; the code comes back unchanged otherwise.
CODE *convert_to_num(MPL *mpl, CODE *x);
CODE *convert_to_sym(MPL *mpl, CODE *x);
CODE *convert_to_log(MPL *mpl, CODE *x);
CODE *convert_to_lfm(MPL *mpl, CODE *x);
CODE *convert_to_tuple(MPL *mpl, CODE *x);

} // namespace ovx::mpl

#endif
