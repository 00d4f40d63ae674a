// The translator's driver: workspace, reading the model and the data,
// generation, the queries of the generated problem, the post-solve phase
// and termination.

#include <cstring>

#include "mpl/mpl_internal.h"

using namespace ovx::mpl;

namespace {

// Carries a model through its life by means of mpl->state: 0 when new, 1 once the model is read, 2
// with data, 3 after generation, and 4 for a workspace whose content is not cleaned piece by
// piece. Each entry point checks the state first, and the working phases then run inside
// run_translation. Generation executes the statements up to solve and numbers the rows and
// columns; the queries read that numbering, and the post-solve phase resumes from the saved
// statement. Termination gives content back to the pools, checks that they are empty, and frees
// the workspace.
constexpr int kBufSize = 256;

// Atom sizes of the content pools follow the records they hold.
constexpr int kStringAtom = static_cast<int>(sizeof(STRING));
constexpr int kSymbolAtom = static_cast<int>(sizeof(SYMBOL));
constexpr int kTupleAtom = static_cast<int>(sizeof(TUPLE));
constexpr int kArrayAtom = static_cast<int>(sizeof(ARRAY));
// Sized by MemberNode, not MEMBER, because the pool must hold the whole node.
constexpr int kMemberAtom = static_cast<int>(sizeof(MemberNode));
constexpr int kElemVarAtom = static_cast<int>(sizeof(ELEMVAR));
constexpr int kFormulaAtom = static_cast<int>(sizeof(FORMULA));
constexpr int kElemConAtom = static_cast<int>(sizeof(ELEMCON));

void check_state(bool ok, const char *routine) {
    if (!ok) lib_fault("%s: invalid call sequence", routine);
}

// Rows are numbered from 1, so 0 is rejected although row[0] exists. The state is checked first,
// since m and row have no meaning before generation.
ELEMCON *row_of(MPL *mpl, int i, const char *routine) {
    check_state(mpl->state == 3, routine);
    if (!(1 <= i && i <= mpl->m)) lib_fault("%s: i = %d; row number out of range", routine, i);
    return mpl->row[i];
}

ELEMVAR *col_of(MPL *mpl, int j, const char *routine) {
    check_state(mpl->state == 3, routine);
    if (!(1 <= j && j <= mpl->n)) lib_fault("%s: j = %d; column number out of range", routine, j);
    return mpl->col[j];
}

// The bound type that a declaration's bound expressions give.
int bound_type(const CODE *lbnd, const CODE *ubnd) {
    if (lbnd == nullptr && ubnd == nullptr) return MPL_FR;
    if (ubnd == nullptr) return MPL_LO;
    if (lbnd == nullptr) return MPL_UP;
    // Compares the expressions themselves, not their values. One shared expression means fixed;
    // two separate expressions that both give 5 still count as double-bounded, with 5 on each
    // side.
    return lbnd == ubnd ? MPL_FX : MPL_DB;
}

// A side that the type does not have is returned as 0.0, so callers must go by the type and not
// read 0.0 as a bound. Either pointer may be null.
void store_bounds(int type, double lbnd, double ubnd, double *lb, double *ub) {
    if (lb != nullptr) *lb = type == MPL_LO || type == MPL_DB || type == MPL_FX ? lbnd : 0.0;
    if (ub != nullptr) *ub = type == MPL_UP || type == MPL_DB || type == MPL_FX ? ubnd : 0.0;
}

// Content of the model, released statement by statement at termination.
void clean_statements(MPL *mpl, STATEMENT *list);

void clean_within(MPL *mpl, WITHIN *list) {
    for (; list != nullptr; list = list->next) mpl_clean_code(mpl, list->code);
}

// The elemental sets are reached through the array, so they are deleted before it. The same order,
// values first and then the array, holds for the other kinds of object below.
void clean_set(MPL *mpl, SET *set) {
    mpl_clean_domain(mpl, set->domain);
    clean_within(mpl, set->within);
    mpl_clean_code(mpl, set->assign);
    mpl_clean_code(mpl, set->option);
    if (set->array == nullptr) return;
    for (MEMBER *memb = set->array->head; memb != nullptr; memb = memb->next)
        mpl_delete_elemset(mpl, memb->value.set);
    mpl_delete_array(mpl, set->array);
    set->array = nullptr;
}

void clean_parameter(MPL *mpl, PARAMETER *par) {
    mpl_clean_domain(mpl, par->domain);
    for (CONDITION *cond = par->cond; cond != nullptr; cond = cond->next)
        mpl_clean_code(mpl, cond->code);
    clean_within(mpl, par->in);
    mpl_clean_code(mpl, par->assign);
    mpl_clean_code(mpl, par->option);
    // A default given in the data section is a symbol owned by the parameter, unlike option, which
    // is an expression.
    if (par->defval != nullptr) {
        mpl_delete_symbol(mpl, par->defval);
        par->defval = nullptr;
    }
    if (par->array == nullptr) return;
    // Only symbolic members own a symbol; numeric values are stored in the member itself and need
    // no release.
    if (par->type == A_SYMBOLIC)
        for (MEMBER *memb = par->array->head; memb != nullptr; memb = memb->next)
            mpl_delete_symbol(mpl, memb->value.sym);
    mpl_delete_array(mpl, par->array);
    par->array = nullptr;
}

void clean_variable(MPL *mpl, VARIABLE *var) {
    mpl_clean_domain(mpl, var->domain);
    mpl_clean_code(mpl, var->lbnd);
    // A fixed variable shares one expression between both bounds, so it must be cleaned only once.
    if (var->ubnd != var->lbnd) mpl_clean_code(mpl, var->ubnd);
    if (var->array == nullptr) return;
    for (MEMBER *memb = var->array->head; memb != nullptr; memb = memb->next)
        dmp_free_atom(mpl->elemvars, memb->value.var);
    mpl_delete_array(mpl, var->array);
    var->array = nullptr;
}

void clean_constraint(MPL *mpl, CONSTRAINT *con) {
    mpl_clean_domain(mpl, con->domain);
    mpl_clean_code(mpl, con->code);
    mpl_clean_code(mpl, con->lbnd);
    // The same sharing occurs for equality constraints.
    if (con->ubnd != con->lbnd) mpl_clean_code(mpl, con->ubnd);
    if (con->array == nullptr) return;
    for (MEMBER *memb = con->array->head; memb != nullptr; memb = memb->next) {
        // The linear form hangs on the elemental constraint, so it goes first, while the record
        // can still be read.
        mpl_delete_formula(mpl, memb->value.con->form);
        dmp_free_atom(mpl->elemcons, memb->value.con);
    }
    mpl_delete_array(mpl, con->array);
    con->array = nullptr;
}

void clean_statements(MPL *mpl, STATEMENT *list) {
    for (STATEMENT *stmt = list; stmt != nullptr; stmt = stmt->next) {
        switch (stmt->type) {
        case A_SET:
            clean_set(mpl, stmt->u.set);
            break;
        case A_PARAMETER:
            clean_parameter(mpl, stmt->u.par);
            break;
        case A_VARIABLE:
            clean_variable(mpl, stmt->u.var);
            break;
        case A_CONSTRAINT:
            clean_constraint(mpl, stmt->u.con);
            break;
        case A_CHECK:
            mpl_clean_domain(mpl, stmt->u.chk->domain);
            mpl_clean_code(mpl, stmt->u.chk->code);
            break;
        case A_DISPLAY:
            mpl_clean_domain(mpl, stmt->u.dpy->domain);
            for (DISPLAY_ITEM *item = stmt->u.dpy->list; item != nullptr; item = item->next) {
                // Only an expression item has code of its own; the subscript list after it is
                // cleaned for every kind of item.
                if (item->type == A_EXPRESSION) mpl_clean_code(mpl, item->u.code);
                for (ARG_LIST *e = item->list; e != nullptr; e = e->next) mpl_clean_code(mpl, e->x);
            }
            break;
        case A_PRINTF:
            mpl_clean_domain(mpl, stmt->u.prt->domain);
            mpl_clean_code(mpl, stmt->u.prt->fmt);
            for (PRINTF_ARG *arg = stmt->u.prt->list; arg != nullptr; arg = arg->next)
                mpl_clean_code(mpl, arg->code);
            break;
        case A_FOR:
            mpl_clean_domain(mpl, stmt->u.fur->domain);
            // The body of a for statement is a statement list like the model's, so it is cleaned
            // by recursion, to any depth.
            clean_statements(mpl, stmt->u.fur->list);
            break;
        default:
            break;
        }
    }
}

// Numbers the rows and the columns they use, and fills row and col.
void build_problem(MPL *mpl) {
    // Works in three passes: number the rows and mark the variables they use with -1, number the
    // marked variables, then fill the lookup arrays. Say x, y and z are declared in that order and
    // the rows use only z and x. Those two are marked, y stays at 0, and the result is x = 1, z =
    // 2 and n = 2. Columns thus follow the order of declaration, not of use, and an unused
    // variable has no column.
    int m = 0, n = 0;
    for (STATEMENT *stmt = mpl->model; stmt != nullptr; stmt = stmt->next) {
        // Objectives are constraint statements too, told apart only by con->type, so they take row
        // numbers among the constraints.
        if (stmt->type != A_CONSTRAINT) continue;
        for (MEMBER *memb = stmt->u.con->array->head; memb != nullptr; memb = memb->next) {
            memb->value.con->i = ++m;
            for (FORMULA *term = memb->value.con->form; term != nullptr; term = term->next)
                term->var->j = -1;
        }
    }
    for (STATEMENT *stmt = mpl->model; stmt != nullptr; stmt = stmt->next) {
        if (stmt->type != A_VARIABLE) continue;
        for (MEMBER *memb = stmt->u.var->array->head; memb != nullptr; memb = memb->next)
            if (memb->value.var->j != 0) memb->value.var->j = ++n;
    }
    mpl->m = m;
    mpl->n = n;
    // One extra element lets the arrays be indexed from 1, and a problem without rows or columns
    // still gets a valid array.
    mpl->row = ovx::alloc<ELEMCON *>(1 + m);
    mpl->col = ovx::alloc<ELEMVAR *>(1 + n);
    mpl->row[0] = nullptr;
    mpl->col[0] = nullptr;
    for (STATEMENT *stmt = mpl->model; stmt != nullptr; stmt = stmt->next) {
        if (stmt->type == A_CONSTRAINT) {
            for (MEMBER *memb = stmt->u.con->array->head; memb != nullptr; memb = memb->next)
                mpl->row[memb->value.con->i] = memb->value.con;
        } else if (stmt->type == A_VARIABLE) {
            for (MEMBER *memb = stmt->u.var->array->head; memb != nullptr; memb = memb->next)
                if (memb->value.var->j != 0) mpl->col[memb->value.var->j] = memb->value.var;
        }
    }
}

// After cleaning, every content pool should be empty, so anything left means that some owner
// failed to release it.
void report_lost_content(MPL *mpl) {
    struct Pool {
        DMP *pool;
        const char *what;
    } pools[] = {{mpl->strings, "string segment(s)"},   {mpl->symbols, "symbol(s)"},
                 {mpl->tuples, "n-tuple component(s)"}, {mpl->arrays, "array(s)"},
                 {mpl->members, "array member(s)"},     {mpl->elemvars, "elemental variable(s)"},
                 {mpl->formulae, "linear term(s)"},     {mpl->elemcons, "elemental constraint(s)"}};
    // Finds the last pool with something left, so that the earlier ones are printed first and
    // lib_fault is called just once, at the end.
    int last = -1;
    for (int k = 0; k < 8; k++)
        if (pools[k].pool->count != 0) last = k;
    for (int k = 0; k <= last; k++) {
        if (pools[k].pool->count == 0) continue;
        if (k < last)
            lib_print("internal logic error: %d %s were lost", pools[k].pool->count, pools[k].what);
        else
            lib_fault("internal logic error: %d %s were lost", pools[k].pool->count, pools[k].what);
    }
}

} // namespace

extern "C" {

// The workspace record contains the MPL, and callers hold a pointer to that inner part;
// mpl_terminate gets back to the outer record through work(). Pointers to things opened or built
// later start as null, which is how mpl_terminate tells what there is to release.
MPL *mpl_initialize(void) {
    Workspace *work = ovx::alloc<Workspace>(1);
    work->nesting = 0;
    work->stack_base = 0;
    work->computing = nullptr;
    MPL *mpl = &work->mpl;
    mpl->line = 0;
    mpl->c = 0;
    mpl->token = 0;
    mpl->imlen = 0;
    // One more than MAX_LENGTH, for the terminating zero. The current, previous and looked-ahead
    // tokens each have such a buffer.
    mpl->image = ovx::alloc<char>(MAX_LENGTH + 1);
    mpl->image[0] = '\0';
    mpl->value = 0.0;
    mpl->p_token = 0;
    mpl->p_imlen = 0;
    mpl->p_image = ovx::alloc<char>(MAX_LENGTH + 1);
    mpl->p_image[0] = '\0';
    mpl->p_value = 0.0;
    mpl->dots_pending = 0;
    mpl->f_scan = 0;
    mpl->f_token = 0;
    mpl->f_imlen = 0;
    mpl->f_image = ovx::alloc<char>(MAX_LENGTH + 1);
    mpl->f_image[0] = '\0';
    mpl->f_value = 0.0;
    mpl->context = ovx::alloc<char>(CONTEXT_SIZE);
    // Filled with blanks, not zeros, so the context has printable text from the start.
    std::memset(mpl->context, ' ', CONTEXT_SIZE);
    mpl->c_ptr = 0;
    mpl->flag_d = 0;
    mpl->pool = dmp_create_pool(0);
    // Names are compared as strings, and each node carries the kind of object it names; the data
    // section uses this to tell sets from parameters.
    mpl->tree = avl_create_tree(nullptr, avl_strcmp);
    mpl->model = nullptr;
    mpl->idx_paren = 0;
    mpl->warned_within = 0;
    mpl->warned_in = 0;
    mpl->warned_logical = 0;
    mpl->flag_s = 0;
    mpl->strings = dmp_create_pool(kStringAtom);
    mpl->symbols = dmp_create_pool(kSymbolAtom);
    mpl->tuples = dmp_create_pool(kTupleAtom);
    mpl->arrays = dmp_create_pool(kArrayAtom);
    mpl->members = dmp_create_pool(kMemberAtom);
    mpl->elemvars = dmp_create_pool(kElemVarAtom);
    mpl->formulae = dmp_create_pool(kFormulaAtom);
    mpl->elemcons = dmp_create_pool(kElemConAtom);
    mpl->a_list = nullptr;
    // These buffers, like name_buf below, are shared by successive calls, so text kept in them
    // lasts only until the next use.
    mpl->sym_buf = ovx::alloc<char>(kBufSize);
    mpl->sym_buf[0] = '\0';
    mpl->tup_buf = ovx::alloc<char>(kBufSize);
    mpl->tup_buf[0] = '\0';
    mpl->rand = rng_create_rand();
    mpl->flag_p = 0;
    mpl->stmt = nullptr;
    mpl->m = 0;
    mpl->n = 0;
    mpl->row = nullptr;
    mpl->col = nullptr;
    mpl->in_fp = nullptr;
    mpl->in_file = nullptr;
    mpl->out_fp = nullptr;
    mpl->out_file = nullptr;
    mpl->out_buf = nullptr;
    mpl->out_cnt = 0;
    mpl->jump = nullptr;
    mpl->state = 0;
    mpl->mod_file = nullptr;
    mpl->name_buf = ovx::alloc<char>(kBufSize);
    mpl->name_buf[0] = '\0';
    return mpl;
}

// Gives each declared object its empty array. This must come before any data section, which adds
// members to the arrays directly, and before generation.
void mpl_alloc_content(MPL *mpl) {
    for (STATEMENT *stmt = mpl->model; stmt != nullptr; stmt = stmt->next) {
        switch (stmt->type) {
        case A_SET:
            stmt->u.set->array = mpl_create_array(mpl, A_ELEMSET, stmt->u.set->dim);
            break;
        case A_PARAMETER:
            // Every type except symbolic is stored as numeric. mpl_read_value makes the same
            // choice by par->type, and the two must agree, because it decides which part of a
            // member's value is in use.
            stmt->u.par->array = mpl_create_array(
                mpl, stmt->u.par->type == A_SYMBOLIC ? A_SYMBOLIC : A_NUMERIC, stmt->u.par->dim);
            break;
        case A_VARIABLE:
            stmt->u.var->array = mpl_create_array(mpl, A_ELEMVAR, stmt->u.var->dim);
            break;
        case A_CONSTRAINT:
            stmt->u.con->array = mpl_create_array(mpl, A_ELEMCON, stmt->u.con->dim);
            break;
        default:
            break;
        }
    }
}

// Can be called once, on a new workspace. It ends in state 1 if the file has no data section or it
// was skipped, and mpl_read_data may then supply one; after reading a data section it ends in
// state 2, which rules that out.
int mpl_read_model(MPL *mpl, const char *file, int skip_data) {
    check_state(mpl->state == 0, "mpl_read_model");
    if (file == nullptr) lib_fault("mpl_read_model: no input filename specified");
    return run_translation(mpl, [&] {
        mpl->state = 1;
        lib_print("Reading model section from %s...", file);
        mpl_open_input(mpl, file);
        mpl_model_section(mpl);
        if (mpl->model == nullptr) mpl_error(mpl, "empty model section not allowed");
        // Copied because mpl_get_prob_name needs the name long after this call.
        mpl->mod_file = copy_text(file);
        mpl_alloc_content(mpl);
        if (!mpl_is_keyword(mpl, "data")) {
            mpl_end_statement(mpl);
        } else if (skip_data) {
            // The state stays at 1, so data can still be read from another file.
            mpl_warning(mpl, "data section ignored");
        } else {
            // Set before the next token is fetched, so that scanning already knows it is in the
            // data section.
            mpl->flag_d = 1;
            mpl_get_token(mpl);
            if (mpl->token != T_SEMICOLON) mpl_error(mpl, "semicolon missing where expected");
            mpl_get_token(mpl);
            mpl->state = 2;
            lib_print("Reading data section from %s...", file);
            mpl_data_section(mpl);
            mpl_end_statement(mpl);
        }
        lib_print("%d line%s were read", mpl->line, plural(mpl->line));
        mpl_close_input(mpl);
    });
}

// Accepted once and only in state 1, so data comes either from the model file or from a single
// separate file, not both.
int mpl_read_data(MPL *mpl, const char *file) {
    check_state(mpl->state == 1, "mpl_read_data");
    if (file == nullptr) lib_fault("mpl_read_data: no input filename specified");
    return run_translation(mpl, [&] {
        mpl->state = 2;
        lib_print("Reading data section from %s...", file);
        mpl->flag_d = 1;
        mpl_open_input(mpl, file);
        // The "data;" heading is optional in a separate file. The test relies on mpl_open_input
        // having loaded the first token.
        if (mpl_is_literal(mpl, "data")) {
            mpl_get_token(mpl);
            if (mpl->token != T_SEMICOLON) mpl_error(mpl, "semicolon missing where expected");
            mpl_get_token(mpl);
        }
        mpl_data_section(mpl);
        mpl_end_statement(mpl);
        lib_print("%d line%s were read", mpl->line, plural(mpl->line));
        mpl_close_input(mpl);
    });
}

// Data is optional, so both states 1 and 2 are accepted. Moving to state 3 also prevents a second
// generation.
int mpl_generate(MPL *mpl, const char *file) {
    check_state(mpl->state == 1 || mpl->state == 2, "mpl_generate");
    return run_translation(mpl, [&] {
        mpl->state = 3;
        mpl_open_output(mpl, file);
        STATEMENT *stop = nullptr;
        for (STATEMENT *stmt = mpl->model; stmt != nullptr; stmt = stmt->next) {
            mpl_execute_statement(mpl, stmt);
            // The solve statement is executed before the loop stops, and statements after it wait
            // for mpl_postsolve. Without a solve, the whole model runs here and stop remains null.
            if (stmt->type == A_SOLVE) {
                stop = stmt;
                break;
            }
        }
        mpl->stmt = stop;
        mpl_flush_output(mpl);
        // Comes after execution, since it numbers the elemental variables and constraints found in
        // the arrays at that point.
        build_problem(mpl);
        lib_print("Model has been successfully generated");
    });
}

char *mpl_get_prob_name(MPL *mpl) {
    check_state(mpl->state == 3, "mpl_get_prob_name");
    const char *file = mpl->mod_file;
    // Drops the directory part, taking both kinds of slash and the drive colon as separators.
    for (const char *s = file; *s != '\0'; s++)
        if (*s == '/' || *s == '\\' || *s == ':') file = s + 1;
    int len = 0;
    // Keeps letters, digits and underscores up to the first other character: models/diet.mod gives
    // diet, and my-plan.mod gives my. A file name that starts with another character gives
    // Unknown.
    for (const char *s = file; len < kBufSize - 1; s++) {
        int c = static_cast<unsigned char>(*s);
        if (!(('A' <= c && c <= 'Z') || ('a' <= c && c <= 'z') || ('0' <= c && c <= '9') ||
              c == '_'))
            break;
        mpl->name_buf[len++] = static_cast<char>(c);
    }
    mpl->name_buf[len] = '\0';
    if (len == 0) std::strcpy(mpl->name_buf, "Unknown");
    return mpl->name_buf;
}

int mpl_get_num_rows(MPL *mpl) {
    check_state(mpl->state == 3, "mpl_get_num_rows");
    return mpl->m;
}

int mpl_get_num_cols(MPL *mpl) {
    check_state(mpl->state == 3, "mpl_get_num_cols");
    return mpl->n;
}

// The name is built in name_buf, which the column and problem names use as well, so the caller
// must copy it before asking for another.
char *mpl_get_row_name(MPL *mpl, int i) {
    ELEMCON *row = row_of(mpl, i, "mpl_get_row_name");
    return member_name(mpl, row->con->name, row->memb->tuple, mpl->name_buf);
}

int mpl_get_row_kind(MPL *mpl, int i) {
    ELEMCON *row = row_of(mpl, i, "mpl_get_row_kind");
    switch (row->con->type) {
    case A_CONSTRAINT:
        return MPL_ST;
    case A_MINIMIZE:
        return MPL_MIN;
    // What is neither a constraint nor a minimized objective is a maximized one.
    default:
        return MPL_MAX;
    }
}

// An objective row is always free, and both bounds come back as 0.0. Its constant term, kept in
// lbnd, is given by mpl_get_row_c0 instead.
int mpl_get_row_bnds(MPL *mpl, int i, double *lb, double *ub) {
    ELEMCON *row = row_of(mpl, i, "mpl_get_row_bnds");
    int type = row->con->type == A_CONSTRAINT ? bound_type(row->con->lbnd, row->con->ubnd) : MPL_FR;
    store_bounds(type, row->lbnd, row->ubnd, lb, ub);
    return type;
}

// Fills ndx and val from element 1, leaving element 0 alone, and returns the number of terms.
// Either array may be null, so a caller can ask for the length first and then allocate length + 1
// elements.
int mpl_get_mat_row(MPL *mpl, int i, int ndx[], double val[]) {
    ELEMCON *row = row_of(mpl, i, "mpl_get_mat_row");
    int len = 0;
    for (FORMULA *term = row->form; term != nullptr; term = term->next) {
        // Holds because build_problem marks every variable found in a row's form, so each of them
        // has received a column number.
        xassert(term->var != NULL && 1 <= term->var->j && term->var->j <= mpl->n);
        len++;
        if (ndx != nullptr) ndx[len] = term->var->j;
        if (val != nullptr) val[len] = term->coef;
    }
    return len;
}

double mpl_get_row_c0(MPL *mpl, int i) {
    ELEMCON *row = row_of(mpl, i, "mpl_get_row_c0");
    // The stored lbnd has the opposite sign to the constant: a value of -7 there means a constant
    // of 7. Subtracting from 0.0, rather than negating, turns a stored 0.0 into 0.0 and not into
    // minus zero.
    return row->con->type == A_CONSTRAINT ? 0.0 : 0.0 - row->lbnd;
}

char *mpl_get_col_name(MPL *mpl, int j) {
    ELEMVAR *col = col_of(mpl, j, "mpl_get_col_name");
    return member_name(mpl, col->var->name, col->memb->tuple, mpl->name_buf);
}

int mpl_get_col_kind(MPL *mpl, int j) {
    ELEMVAR *col = col_of(mpl, j, "mpl_get_col_kind");
    switch (col->var->type) {
    case A_INTEGER:
        return MPL_INT;
    case A_BINARY:
        return MPL_BIN;
    default:
        return MPL_NUM;
    }
}

// The type comes from the declaration and is the same for all members of a variable, while the
// values are those of the single column.
int mpl_get_col_bnds(MPL *mpl, int j, double *lb, double *ub) {
    ELEMVAR *col = col_of(mpl, j, "mpl_get_col_bnds");
    int type = bound_type(col->var->lbnd, col->var->ubnd);
    store_bounds(type, col->lbnd, col->ubnd, lb, ub);
    return type;
}

int mpl_has_solve_stmt(MPL *mpl) {
    check_state(mpl->state == 3, "mpl_has_solve_stmt");
    return mpl->flag_s;
}

// Stores the value in the elemental variable itself, so it must be set before mpl_postsolve runs
// the statements that may refer to it. Variables without a column cannot be reached from here.
void mpl_put_col_value(MPL *mpl, int j, double val) {
    col_of(mpl, j, "mpl_put_col_value")->prim = val;
}

// Runs at most once after generation, because flag_p is tested here and set below while the state
// stays at 3.
int mpl_postsolve(MPL *mpl) {
    check_state(mpl->state == 3 && !mpl->flag_p, "mpl_postsolve");
    return run_translation(mpl, [&] {
        mpl->flag_p = 1;
        // Starts with the saved solve statement itself, so that one is executed a second time, now
        // with flag_p set. If the model has no solve, there is nothing to run.
        for (STATEMENT *stmt = mpl->stmt; stmt != nullptr; stmt = stmt->next)
            mpl_execute_statement(mpl, stmt);
        mpl->stmt = nullptr;
        mpl_flush_output(mpl);
        lib_print("Model has been successfully processed");
    });
}

void mpl_terminate(MPL *mpl) {
    // Outside state 4, all content is released object by object, so that a pool that is not empty
    // points to an error in the bookkeeping. This has to happen while the statements, which live
    // until the pools are deleted below, can still be walked.
    if (mpl->state != 4) {
        run_translation(mpl, [&] {
            clean_statements(mpl, mpl->model);
            report_lost_content(mpl);
        });
    } else {
        // In state 4 the arrays were not deleted one by one. Their records go with the pools, but
        // the search trees do not, so they are found through a_list and deleted here, before the
        // arrays pool disappears.
        for (ARRAY *a = mpl->a_list; a != nullptr; a = a->next)
            if (a->tree != nullptr) {
                avl_delete_tree(a->tree);
                a->tree = nullptr;
            }
    }
    lib_ufree(mpl->image);
    lib_ufree(mpl->p_image);
    lib_ufree(mpl->f_image);
    lib_ufree(mpl->context);
    dmp_delete_pool(mpl->pool);
    avl_delete_tree(mpl->tree);
    dmp_delete_pool(mpl->strings);
    dmp_delete_pool(mpl->symbols);
    dmp_delete_pool(mpl->tuples);
    dmp_delete_pool(mpl->arrays);
    dmp_delete_pool(mpl->members);
    dmp_delete_pool(mpl->elemvars);
    dmp_delete_pool(mpl->formulae);
    dmp_delete_pool(mpl->elemcons);
    lib_ufree(mpl->sym_buf);
    lib_ufree(mpl->tup_buf);
    rng_delete_rand(mpl->rand);
    // Only the pointer tables are freed; the records they point to belonged to the elemcons and
    // elemvars pools.
    if (mpl->row != nullptr) lib_ufree(mpl->row);
    if (mpl->col != nullptr) lib_ufree(mpl->col);
    if (mpl->in_fp != nullptr) lib_ufclose(mpl->in_fp);
    if (mpl->in_file != nullptr) lib_ufree(mpl->in_file);
    // Standard output is not owned by the workspace and stays open.
    if (mpl->out_fp != nullptr && mpl->out_fp != stdout) lib_ufclose(mpl->out_fp);
    if (mpl->out_file != nullptr) lib_ufree(mpl->out_file);
    if (mpl->out_buf != nullptr) lib_ufree(mpl->out_buf);
    if (mpl->mod_file != nullptr) lib_ufree(mpl->mod_file);
    lib_ufree(mpl->name_buf);
    // Must be last: mpl lies inside this record, so none of its fields can be read afterwards.
    lib_ufree(work(mpl));
}
}
