// Helpers shared by the pieces of the modeling language translator.

#ifndef OVIX_SRC_MPL_MPL_INTERNAL_H
#define OVIX_SRC_MPL_MPL_INTERNAL_H

#include <cstdint>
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
// tree, and the stack that nested evaluations may take (members computed
// from the expressions of other members, one inside the other).
constexpr int kMaxNesting = 100;
constexpr int kMaxCodeDepth = 1000;
constexpr std::uintptr_t kEvalStackBytes = 512 * 1024;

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
    int nesting;               // syntactic constructs being parsed, one inside the other
    std::uintptr_t stack_base; // frame address where the running driver routine began
    Computing *computing;      // innermost member being computed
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

// The key of an array member in its search tree: codes of the first two
// components that order as the components do, so that most comparisons in a
// search look at the key alone and not at the symbols of the tuple.
struct TupleKey {
    std::uint64_t code[2];
    unsigned char kind[2]; // kNoCode, kNumber, kWholeText, kTextPrefix
    TUPLE *tuple;
};

// A member with the key it has in its array's tree.
struct MemberNode {
    MEMBER memb;
    TupleKey key;
};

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

[[noreturn]] void eval_too_deep(MPL *mpl);

inline std::uintptr_t frame_address() {
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// Ends an evaluation that has gone too deep for the stack budget.
inline void check_eval_stack(MPL *mpl) {
    std::uintptr_t base = work(mpl)->stack_base, here = frame_address();
    std::uintptr_t used = base > here ? base - here : here - base;
    if (used > kEvalStackBytes) eval_too_deep(mpl);
}

// Runs the work of a driver routine: an error in the model ends it with the
// state 4, which is returned, as is the state after success.
template <typename Body>
int run_translation(MPL *mpl, Body body) {
    int frame = 0;
    void *outer = mpl->jump;
    mpl->jump = &frame;
    work(mpl)->stack_base = frame_address();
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

// Adds a member with the tuple (taken) unless one with an equal tuple
// exists, which is then stored in *existing and NULL returned; one search of
// the tree either way.
MEMBER *add_new_member(MPL *mpl, ARRAY *array, TUPLE *tuple, MEMBER **existing);

// The subscripts of a reference evaluated into a new tuple.
TUPLE *eval_subscripts(MPL *mpl, ARG_LIST *list);

// Implicit conversions of a code to the given type where the language
// allows one; the code comes back unchanged otherwise.
CODE *convert_to_num(MPL *mpl, CODE *x);
CODE *convert_to_sym(MPL *mpl, CODE *x);
CODE *convert_to_log(MPL *mpl, CODE *x);
CODE *convert_to_lfm(MPL *mpl, CODE *x);
CODE *convert_to_tuple(MPL *mpl, CODE *x);

} // namespace ovx::mpl

#endif
