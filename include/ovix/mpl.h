/* Modeling language translator: reads a model written in the library's
   algebraic modeling language with its data, evaluates it and generates the
   rows and columns of a problem object.

   The driver routines (mpl_initialize .. mpl_terminate, lpx_read_model) are
   the translator's interface; the records and the other routines below are
   its working parts, exported for callers that inspect a translation (the
   code trees of a model, the members of its objects).  Routines that can
   report an error in the model do so through mpl_error, which leaves the
   driver routine that is running; they may only be called while one is
   (within a driver routine's work, for example from the action of
   loop_within_domain), otherwise the error is a failed assertion. */

#ifndef OVIX_MPL_H
#define OVIX_MPL_H

#include <stdio.h>

#include "ovix/common.h"
#include "ovix/avl.h"
#include "ovix/dmp.h"
#include "ovix/lpx.h"
#include "ovix/rng.h"

OVX_BEGIN_DECLS

/* Longest token image, size of the context buffer, longest output line + 1. */
#define MAX_LENGTH 100
#define CONTEXT_SIZE 60
#define OUTBUF_SIZE 1024

/* Token codes. */
#define T_EOF 201       /* end of input */
#define T_NAME 202      /* symbolic name (model section) */
#define T_SYMBOL 203    /* symbol that is not a number (data section) */
#define T_NUMBER 204    /* numeric literal */
#define T_STRING 205    /* string literal */
#define T_AND 206       /* and && */
#define T_BY 207        /* by */
#define T_CROSS 208     /* cross */
#define T_DIFF 209      /* diff */
#define T_DIV 210       /* div */
#define T_ELSE 211      /* else */
#define T_IF 212        /* if */
#define T_IN 213        /* in */
#define T_INTER 214     /* inter */
#define T_LESS 215      /* less */
#define T_MOD 216       /* mod */
#define T_NOT 217       /* not ! */
#define T_OR 218        /* or || */
#define T_ST 219        /* s.t. */
#define T_SYMDIFF 220   /* symdiff */
#define T_THEN 221      /* then */
#define T_UNION 222     /* union */
#define T_WITHIN 223    /* within */
#define T_PLUS 224      /* + */
#define T_MINUS 225     /* - */
#define T_ASTERISK 226  /* * */
#define T_SLASH 227     /* / */
#define T_POWER 228     /* ^ ** */
#define T_LT 229        /* < */
#define T_LE 230        /* <= */
#define T_EQ 231        /* = == */
#define T_GE 232        /* >= */
#define T_GT 233        /* > */
#define T_NE 234        /* <> != */
#define T_CONCAT 235    /* & */
#define T_BAR 236       /* | */
#define T_POINT 237     /* . */
#define T_COMMA 238     /* , */
#define T_COLON 239     /* : */
#define T_SEMICOLON 240 /* ; */
#define T_ASSIGN 241    /* := */
#define T_DOTS 242      /* .. */
#define T_LEFT 243      /* ( */
#define T_RIGHT 244     /* ) */
#define T_LBRACKET 245  /* [ */
#define T_RBRACKET 246  /* ] */
#define T_LBRACE 247    /* { */
#define T_RBRACE 248    /* } */

/* Type codes: value types of code nodes, kinds of symbol-table entries,
   arrays and statements, and declaration attributes. */
#define A_BINARY 101
#define A_CHECK 102
#define A_CONSTRAINT 103
#define A_DISPLAY 104
#define A_ELEMCON 105
#define A_ELEMSET 106
#define A_ELEMVAR 107
#define A_EXPRESSION 108
#define A_FOR 109
#define A_FORMULA 110
#define A_INDEX 111
#define A_INTEGER 112
#define A_LOGICAL 113
#define A_MAXIMIZE 114
#define A_MINIMIZE 115
#define A_NONE 116
#define A_NUMERIC 117
#define A_PARAMETER 118
#define A_PRINTF 119
#define A_SET 120
#define A_SOLVE 121
#define A_SYMBOLIC 122
#define A_TUPLE 123
#define A_VARIABLE 124

/* Operation codes of code nodes.  The one-argument trunc(x) is O_TRUNC1:
   the name O_TRUNC belongs to an open flag of <fcntl.h>. */
#define O_NUMBER 301    /* numeric literal */
#define O_STRING 302    /* string literal */
#define O_INDEX 303     /* dummy index */
#define O_MEMNUM 304    /* member of a numeric parameter */
#define O_MEMSYM 305    /* member of a symbolic parameter */
#define O_MEMSET 306    /* member of a set */
#define O_MEMVAR 307    /* member of a variable */
#define O_TUPLE 308     /* (e1, e2, ...) */
#define O_MAKE 309      /* literal set {t1, t2, ...} */
#define O_SLICE 310     /* slice in front of "in" */
#define O_IRAND224 311  /* Irand224() */
#define O_UNIFORM01 312 /* Uniform01() */
#define O_NORMAL01 313  /* Normal01() */
#define O_CVTNUM 314    /* symbol to number */
#define O_CVTSYM 315    /* number to symbol */
#define O_CVTLOG 316    /* number to logical */
#define O_CVTTUP 317    /* symbol to 1-tuple */
#define O_CVTLFM 318    /* number to linear form */
#define O_PLUS 319      /* + x */
#define O_MINUS 320     /* - x */
#define O_NOT 321       /* not x */
#define O_ABS 322
#define O_CEIL 323
#define O_FLOOR 324
#define O_EXP 325
#define O_LOG 326
#define O_LOG10 327
#define O_SQRT 328
#define O_ROUND 329
#define O_TRUNC1 330
#define O_ADD 331
#define O_SUB 332
#define O_LESS 333
#define O_MUL 334
#define O_DIV 335
#define O_IDIV 336
#define O_MOD 337
#define O_POWER 338
#define O_ROUND2 339
#define O_TRUNC2 340
#define O_UNIFORM 341
#define O_NORMAL 342
#define O_CONCAT 343
#define O_LT 344
#define O_LE 345
#define O_EQ 346
#define O_GE 347
#define O_GT 348
#define O_NE 349
#define O_AND 350
#define O_OR 351
#define O_UNION 352
#define O_DIFF 353
#define O_SYMDIFF 354
#define O_INTER 355
#define O_CROSS 356
#define O_IN 357
#define O_NOTIN 358
#define O_WITHIN 359
#define O_NOTWITHIN 360
#define O_DOTS 361    /* a .. b [by c] */
#define O_FORK 362    /* if c then x [else y] */
#define O_MIN 363     /* min(x1, ...) */
#define O_MAX 364     /* max(x1, ...) */
#define O_SUM 365     /* sum{domain} x */
#define O_PROD 366    /* prod{domain} x */
#define O_MINIMUM 367 /* min{domain} x */
#define O_MAXIMUM 368 /* max{domain} x */
#define O_FORALL 369  /* forall{domain} x */
#define O_EXISTS 370  /* exists{domain} x */
#define O_SETOF 371   /* setof{domain} t */
#define O_BUILD 372   /* {domain} as a set */

/* Bound types, row kinds and column kinds of the generated problem. */
#define MPL_FR 401  /* free */
#define MPL_LO 402  /* lower bound only */
#define MPL_UP 403  /* upper bound only */
#define MPL_DB 404  /* both bounds */
#define MPL_FX 405  /* fixed */
#define MPL_ST 411  /* constraint */
#define MPL_MIN 412 /* objective to minimize */
#define MPL_MAX 413 /* objective to maximize */
#define MPL_NUM 421 /* continuous column */
#define MPL_INT 422 /* integer column */
#define MPL_BIN 423 /* binary column */

typedef struct MPL MPL;
typedef struct STRING STRING;
typedef struct SYMBOL SYMBOL;
typedef struct TUPLE TUPLE;
typedef struct ARRAY ARRAY;
typedef struct ARRAY ELEMSET; /* an array of type A_NONE */
typedef struct MEMBER MEMBER;
typedef struct FORMULA FORMULA;
typedef struct ELEMVAR ELEMVAR;
typedef struct ELEMCON ELEMCON;
typedef struct CODE CODE;
typedef struct ARG_LIST ARG_LIST;
typedef struct DOMAIN DOMAIN;
typedef struct DOMAIN_BLOCK DOMAIN_BLOCK;
typedef struct DOMAIN_SLOT DOMAIN_SLOT;
typedef struct SET SET;
typedef struct WITHIN WITHIN;
typedef struct PARAMETER PARAMETER;
typedef struct CONDITION CONDITION;
typedef struct VARIABLE VARIABLE;
typedef struct CONSTRAINT CONSTRAINT;
typedef struct CHECK CHECK;
typedef struct DISPLAY DISPLAY;
typedef struct DISPLAY_ITEM DISPLAY_ITEM;
typedef struct PRINTF PRINTF;
typedef struct PRINTF_ARG PRINTF_ARG;
typedef struct FOR FOR;
typedef struct STATEMENT STATEMENT;
typedef struct TUPLE SLICE; /* positions with a null sym are free ("*") */

/* Translator workspace, from mpl_initialize to mpl_terminate. */
struct MPL {
    /* scanner */
    int line;     /* current input line, 1-based once reading started */
    int c;        /* current character or EOF */
    int token;    /* current token, T_EOF .. T_RBRACE (0 before the first) */
    int imlen;    /* length of its image, 0..MAX_LENGTH */
    char *image;  /* its text [MAX_LENGTH+1]; a string literal without quotes */
    double value; /* its value when it is a number */
    int p_token;  /* previous token, kept for one push-back */
    int p_imlen;
    char *p_image;
    double p_value;
    int dots_pending; /* the first dot of ".." ended a number; ".." comes next */
    int f_scan;       /* a token was pushed back; f_token comes next */
    int f_token;      /* following token saved by the push-back */
    int f_imlen;
    char *f_image;
    double f_value;
    char *context; /* circular buffer of the last CONTEXT_SIZE characters read */
    int c_ptr;     /* next write position in context */
    int flag_d;    /* data section mode */
    /* parser */
    DMP *pool;          /* names, code nodes, statements, domains, declarations */
    AVLTREE *tree;      /* symbol table: declared objects and dummy indices in scope */
    STATEMENT *model;   /* first statement of the model section */
    int idx_paren;      /* the "(" now current begins an entry of an indexing expression */
    int warned_within;  /* "keyword in understood as within" was given */
    int warned_in;      /* "keyword within understood as in" was given */
    int warned_logical; /* "keyword logical understood as binary" was given */
    int flag_s;         /* the solve statement has been parsed */
    /* content pools of generation */
    DMP *strings;  /* STRING segments */
    DMP *symbols;  /* SYMBOL */
    DMP *tuples;   /* TUPLE components */
    DMP *arrays;   /* ARRAY */
    DMP *members;  /* MEMBER */
    DMP *elemvars; /* ELEMVAR */
    DMP *formulae; /* FORMULA terms */
    DMP *elemcons; /* ELEMCON */
    ARRAY *a_list; /* every array, the newest first */
    char *sym_buf; /* result of format_symbol [256] */
    char *tup_buf; /* result of format_tuple [256] */
    RNG *rand;     /* generator of the random functions */
    /* generation */
    int flag_p;      /* the post-solve phase has started */
    STATEMENT *stmt; /* statement being executed; after mpl_generate, the solve statement
                        where generation stopped (NULL if there is none) */
    int m;           /* number of rows */
    int n;           /* number of columns */
    ELEMCON **row;   /* row[1..m] */
    ELEMVAR **col;   /* col[1..n] */
    /* input and output */
    FILE *in_fp;    /* current input file or NULL */
    char *in_file;  /* its name */
    FILE *out_fp;   /* output of display and printf (stdout: through lib_print) */
    char *out_file; /* its name, "<stdout>" for the standard output */
    char *out_buf;  /* the unfinished output line [OUTBUF_SIZE] */
    int out_cnt;    /* its length */
    /* driver */
    void *jump;     /* return point of the driver routine now running, NULL if none */
    int state;      /* 0 initial, 1 model read, 2 data read, 3 generated, 4 failed */
    char *mod_file; /* model file name, kept after the input is closed */
    char *name_buf; /* result of the name queries [256] */
};

/* Values. */

/* One segment of a character string of at most MAX_LENGTH characters; the
   text ends at the first zero byte. */
struct STRING {
    char seg[12];
    STRING *next;
};

/* A number (text == NULL) or a character string. */
struct SYMBOL {
    double num;
    STRING *text;
};

/* One component of an n-tuple; the empty tuple is NULL. */
struct TUPLE {
    SYMBOL *sym;
    TUPLE *next;
};

/* Value of an array member, by the array type. */
typedef union {
    double num;   /* A_NUMERIC */
    SYMBOL *sym;  /* A_SYMBOLIC */
    ELEMSET *set; /* A_ELEMSET */
    ELEMVAR *var; /* A_ELEMVAR */
    ELEMCON *con; /* A_ELEMCON */
} VALUE;

/* Members keyed by n-tuples of a common dimension, in insertion order. */
struct ARRAY {
    int type;      /* A_NONE, A_NUMERIC, A_SYMBOLIC, A_ELEMSET, A_ELEMVAR, A_ELEMCON */
    int dim;       /* dimension of the member tuples */
    int size;      /* number of members */
    MEMBER *head;  /* first member */
    MEMBER *tail;  /* last member */
    AVLTREE *tree; /* search tree by tuple, NULL until the array grows past 30 members */
    ARRAY *prev;   /* list of all arrays of the translator */
    ARRAY *next;
};

struct MEMBER {
    TUPLE *tuple;
    MEMBER *next;
    VALUE value; /* nothing for A_NONE */
};

/* One term of a linear form; the zero form is NULL. */
struct FORMULA {
    double coef;
    ELEMVAR *var; /* NULL for the constant term */
    FORMULA *next;
};

/* Elemental variable: a column of the problem. */
struct ELEMVAR {
    int j;         /* column number, 0 until the problem is built */
    VARIABLE *var; /* declaration */
    MEMBER *memb;  /* member of its array */
    double lbnd;   /* lower bound value, 0 without one */
    double ubnd;   /* upper bound value, 0 without one */
    double temp;   /* scratch of linear_comb and reduce_terms, normally 0 */
    double prim;   /* primal value stored after solving */
};

/* Elemental constraint or objective: a row of the problem. */
struct ELEMCON {
    int i;           /* row number, 0 until the problem is built */
    CONSTRAINT *con; /* declaration */
    MEMBER *memb;    /* member of its array */
    FORMULA *form;   /* variable terms */
    double lbnd;     /* bounds with the constant moved; the negated constant */
    double ubnd;     /* term for an objective */
};

/* Code. */

/* Operands of a code node, by operation. */
typedef union {
    double num; /* O_NUMBER */
    char *str;  /* O_STRING */
    struct {
        DOMAIN_SLOT *slot; /* O_INDEX: the dummy index */
        CODE *next;        /* next O_INDEX node referring to it */
    } index;
    struct {
        PARAMETER *par; /* O_MEMNUM, O_MEMSYM */
        ARG_LIST *list; /* subscripts */
    } par;
    struct {
        SET *set; /* O_MEMSET */
        ARG_LIST *list;
    } set;
    struct {
        VARIABLE *var; /* O_MEMVAR */
        ARG_LIST *list;
    } var;
    ARG_LIST *list;      /* O_TUPLE, O_MAKE, O_MIN, O_MAX */
    DOMAIN_BLOCK *slice; /* O_SLICE */
    struct {
        CODE *x, *y, *z; /* unary, binary and ternary operations */
    } arg;
    struct {
        DOMAIN *domain; /* iterated operations */
        CODE *x;        /* integrand, NULL for O_BUILD */
    } loop;
} OPERANDS;

/* Cached value of a code node, by its type. */
typedef union {
    double num;    /* A_NUMERIC */
    SYMBOL *sym;   /* A_SYMBOLIC */
    int bit;       /* A_LOGICAL */
    TUPLE *tuple;  /* A_TUPLE */
    ELEMSET *set;  /* A_ELEMSET */
    FORMULA *form; /* A_FORMULA */
} VALUE_CACHE;

struct CODE {
    int op; /* O_NUMBER .. O_BUILD */
    OPERANDS arg;
    int type;  /* A_NUMERIC, A_SYMBOLIC, A_LOGICAL, A_TUPLE, A_ELEMSET, A_FORMULA */
    int dim;   /* dimension of a tuple or set, else 0 */
    CODE *up;  /* parent node, NULL for a root */
    int vflag; /* volatile: random, or depends on something random */
    int valid; /* value holds the last computed value */
    VALUE_CACHE value;
};

struct ARG_LIST {
    CODE *x;
    ARG_LIST *next;
};

/* Indexing expression: blocks of slots and an optional predicate. */
struct DOMAIN {
    DOMAIN_BLOCK *list; /* first block */
    CODE *code;         /* predicate after ":", or NULL */
};

struct DOMAIN_BLOCK {
    DOMAIN_SLOT *list; /* first slot */
    CODE *code;        /* set the block runs over */
    TUPLE *tuple;      /* tuple assigned to the block while it is enumerated */
    DOMAIN_BLOCK *next;
};

struct DOMAIN_SLOT {
    char *name;    /* dummy index, or NULL */
    CODE *code;    /* expression fixing this position, or NULL */
    SYMBOL *value; /* current value of the dummy */
    CODE *list;    /* first O_INDEX node referring to it */
    DOMAIN_SLOT *next;
};

/* Declarations and statements. */

struct WITHIN {
    CODE *code;
    WITHIN *next;
};

struct SET {
    char *name;
    char *alias;    /* or NULL */
    int dim;        /* number of subscripts */
    DOMAIN *domain; /* or NULL */
    int dimen;      /* dimension of each member set, 1..20; 0 while undetermined */
    WITHIN *within; /* sets every member set must be contained in */
    CODE *assign;   /* after ":=", or NULL */
    CODE *option;   /* after "default", or NULL */
    int data;       /* 0 no data, 1 data given (not checked yet), 2 data checked */
    ARRAY *array;   /* members (A_ELEMSET) */
};

struct CONDITION {
    int rho; /* O_LT, O_LE, O_EQ, O_GE, O_GT, O_NE */
    CODE *code;
    CONDITION *next;
};

struct PARAMETER {
    char *name;
    char *alias;
    int dim;
    DOMAIN *domain;
    int type;        /* A_NUMERIC, A_INTEGER, A_BINARY, A_SYMBOLIC */
    CONDITION *cond; /* restrictions */
    WITHIN *in;      /* sets of dimension 1 every value must belong to */
    CODE *assign;
    CODE *option;
    int data;
    SYMBOL *defval; /* default value given in the data section, or NULL */
    ARRAY *array;   /* members (A_NUMERIC or A_SYMBOLIC) */
};

struct VARIABLE {
    char *name;
    char *alias;
    int dim;
    DOMAIN *domain;
    int type;     /* A_NUMERIC, A_INTEGER, A_BINARY */
    CODE *lbnd;   /* lower bound or NULL */
    CODE *ubnd;   /* upper bound or NULL; the same code as lbnd for a fixed value */
    ARRAY *array; /* members (A_ELEMVAR) */
};

struct CONSTRAINT {
    char *name;
    char *alias;
    int dim;
    DOMAIN *domain;
    int type;     /* A_CONSTRAINT, A_MINIMIZE, A_MAXIMIZE */
    CODE *code;   /* linear form */
    CODE *lbnd;   /* lower bound or NULL */
    CODE *ubnd;   /* upper bound or NULL; the same code as lbnd for an equality */
    ARRAY *array; /* members (A_ELEMCON) */
};

struct CHECK {
    DOMAIN *domain;
    CODE *code;
};

struct DISPLAY_ITEM {
    int type; /* A_INDEX, A_SET, A_PARAMETER, A_VARIABLE, A_CONSTRAINT, A_EXPRESSION */
    union {
        DOMAIN_SLOT *slot;
        SET *set;
        PARAMETER *par;
        VARIABLE *var;
        CONSTRAINT *con;
        CODE *code;
    } u;
    ARG_LIST *list; /* subscripts of a constraint member, or NULL */
    DISPLAY_ITEM *next;
};

struct DISPLAY {
    DOMAIN *domain;
    DISPLAY_ITEM *list;
};

struct PRINTF_ARG {
    CODE *code;
    PRINTF_ARG *next;
};

struct PRINTF {
    DOMAIN *domain;
    CODE *fmt;
    PRINTF_ARG *list;
};

struct FOR {
    DOMAIN *domain;
    STATEMENT *list; /* first statement of the body */
};

struct STATEMENT {
    int line; /* input line on which the statement begins */
    int type; /* A_SET, A_PARAMETER, A_VARIABLE, A_CONSTRAINT, A_SOLVE, A_CHECK,
                 A_DISPLAY, A_PRINTF, A_FOR */
    union {
        SET *set;
        PARAMETER *par;
        VARIABLE *var;
        CONSTRAINT *con;
        CHECK *chk;
        DISPLAY *dpy;
        PRINTF *prt;
        FOR *fur;
    } u;
    STATEMENT *next;
};

/* Input, lexical analysis, messages and the output channel. */
#define mpl_open_input ovx_mpl_open_input
#define mpl_read_char ovx_mpl_read_char
#define mpl_close_input ovx_mpl_close_input
#define mpl_get_char ovx_mpl_get_char
#define mpl_append_char ovx_mpl_append_char
#define mpl_get_token ovx_mpl_get_token
#define mpl_unget_token ovx_mpl_unget_token
#define mpl_is_keyword ovx_mpl_is_keyword
#define mpl_is_reserved ovx_mpl_is_reserved
#define mpl_enter_context ovx_mpl_enter_context
#define mpl_print_context ovx_mpl_print_context
#define mpl_error ovx_mpl_error
#define mpl_warning ovx_mpl_warning
#define mpl_open_output ovx_mpl_open_output
#define mpl_write_char ovx_mpl_write_char
#define mpl_write_text ovx_mpl_write_text
#define mpl_flush_output ovx_mpl_flush_output

OVX_API void mpl_open_input(MPL *mpl, const char *file);
OVX_API int mpl_read_char(MPL *mpl);
OVX_API void mpl_close_input(MPL *mpl);
OVX_API void mpl_get_char(MPL *mpl);
OVX_API void mpl_append_char(MPL *mpl);
OVX_API void mpl_get_token(MPL *mpl);
OVX_API void mpl_unget_token(MPL *mpl);
OVX_API int mpl_is_keyword(MPL *mpl, const char *keyword);
OVX_API int mpl_is_reserved(MPL *mpl);
OVX_API void mpl_enter_context(MPL *mpl);
OVX_API void mpl_print_context(MPL *mpl);
OVX_API OVX_NORETURN void mpl_error(MPL *mpl, const char *fmt, ...) OVX_PRINTF(2, 3);
OVX_API void mpl_warning(MPL *mpl, const char *fmt, ...) OVX_PRINTF(2, 3);
OVX_API void mpl_open_output(MPL *mpl, const char *file);
OVX_API void mpl_write_char(MPL *mpl, int c);
OVX_API void mpl_write_text(MPL *mpl, const char *fmt, ...) OVX_PRINTF(2, 3);
OVX_API void mpl_flush_output(MPL *mpl);

/* Expressions and their code. */
#define mpl_make_code ovx_mpl_make_code
#define mpl_make_unary ovx_mpl_make_unary
#define mpl_make_binary ovx_mpl_make_binary
#define mpl_make_ternary ovx_mpl_make_ternary
#define mpl_numeric_literal ovx_mpl_numeric_literal
#define mpl_string_literal ovx_mpl_string_literal
#define mpl_create_arg_list ovx_mpl_create_arg_list
#define mpl_expand_arg_list ovx_mpl_expand_arg_list
#define mpl_arg_list_len ovx_mpl_arg_list_len
#define mpl_subscript_list ovx_mpl_subscript_list
#define mpl_object_reference ovx_mpl_object_reference
#define mpl_numeric_argument ovx_mpl_numeric_argument
#define mpl_function_reference ovx_mpl_function_reference
#define mpl_create_domain ovx_mpl_create_domain
#define mpl_create_block ovx_mpl_create_block
#define mpl_append_slot ovx_mpl_append_slot
#define mpl_append_block ovx_mpl_append_block
#define mpl_domain_arity ovx_mpl_domain_arity
#define mpl_close_scope ovx_mpl_close_scope
#define mpl_expression_list ovx_mpl_expression_list
#define mpl_literal_set ovx_mpl_literal_set
#define mpl_indexing_expression ovx_mpl_indexing_expression
#define mpl_iterated_expression ovx_mpl_iterated_expression
#define mpl_set_expression ovx_mpl_set_expression
#define mpl_branched_expression ovx_mpl_branched_expression
#define mpl_primary_expression ovx_mpl_primary_expression
#define mpl_error_preceding ovx_mpl_error_preceding
#define mpl_error_following ovx_mpl_error_following
#define mpl_error_dimension ovx_mpl_error_dimension
#define mpl_expression_0 ovx_mpl_expression_0
#define mpl_expression_1 ovx_mpl_expression_1
#define mpl_expression_2 ovx_mpl_expression_2
#define mpl_expression_3 ovx_mpl_expression_3
#define mpl_expression_4 ovx_mpl_expression_4
#define mpl_expression_5 ovx_mpl_expression_5
#define mpl_expression_6 ovx_mpl_expression_6
#define mpl_expression_7 ovx_mpl_expression_7
#define mpl_expression_8 ovx_mpl_expression_8
#define mpl_expression_9 ovx_mpl_expression_9
#define mpl_expression_10 ovx_mpl_expression_10
#define mpl_expression_11 ovx_mpl_expression_11
#define mpl_expression_12 ovx_mpl_expression_12
#define mpl_expression_13 ovx_mpl_expression_13

/* make_code copies the operands the operation uses and becomes their parent. */
OVX_API CODE *mpl_make_code(MPL *mpl, int op, OPERANDS *arg, int type, int dim);
OVX_API CODE *mpl_make_unary(MPL *mpl, int op, CODE *x, int type, int dim);
OVX_API CODE *mpl_make_binary(MPL *mpl, int op, CODE *x, CODE *y, int type, int dim);
OVX_API CODE *mpl_make_ternary(MPL *mpl, int op, CODE *x, CODE *y, CODE *z, int type, int dim);
OVX_API CODE *mpl_numeric_literal(MPL *mpl);
OVX_API CODE *mpl_string_literal(MPL *mpl);
OVX_API ARG_LIST *mpl_create_arg_list(MPL *mpl);
OVX_API ARG_LIST *mpl_expand_arg_list(MPL *mpl, ARG_LIST *list, CODE *x);
OVX_API int mpl_arg_list_len(MPL *mpl, ARG_LIST *list);
OVX_API ARG_LIST *mpl_subscript_list(MPL *mpl);
OVX_API CODE *mpl_object_reference(MPL *mpl);
OVX_API CODE *mpl_numeric_argument(MPL *mpl, const char *func);
OVX_API CODE *mpl_function_reference(MPL *mpl);
OVX_API DOMAIN *mpl_create_domain(MPL *mpl);
OVX_API DOMAIN_BLOCK *mpl_create_block(MPL *mpl);
OVX_API void mpl_append_slot(MPL *mpl, DOMAIN_BLOCK *block, char *name, CODE *code);
OVX_API void mpl_append_block(MPL *mpl, DOMAIN *domain, DOMAIN_BLOCK *block);
OVX_API int mpl_domain_arity(MPL *mpl, DOMAIN *domain);
OVX_API void mpl_close_scope(MPL *mpl, DOMAIN *domain);
OVX_API CODE *mpl_expression_list(MPL *mpl);
/* further members of a literal set whose first member is x */
OVX_API CODE *mpl_literal_set(MPL *mpl, CODE *x);
OVX_API DOMAIN *mpl_indexing_expression(MPL *mpl);
OVX_API CODE *mpl_iterated_expression(MPL *mpl);
OVX_API CODE *mpl_set_expression(MPL *mpl);
OVX_API CODE *mpl_branched_expression(MPL *mpl);
OVX_API CODE *mpl_primary_expression(MPL *mpl);
OVX_API OVX_NORETURN void mpl_error_preceding(MPL *mpl, const char *opstr);
OVX_API OVX_NORETURN void mpl_error_following(MPL *mpl, const char *opstr);
OVX_API OVX_NORETURN void mpl_error_dimension(MPL *mpl, const char *opstr, int dim1, int dim2);
OVX_API CODE *mpl_expression_0(MPL *mpl);
OVX_API CODE *mpl_expression_1(MPL *mpl);
OVX_API CODE *mpl_expression_2(MPL *mpl);
OVX_API CODE *mpl_expression_3(MPL *mpl);
OVX_API CODE *mpl_expression_4(MPL *mpl);
OVX_API CODE *mpl_expression_5(MPL *mpl);
OVX_API CODE *mpl_expression_6(MPL *mpl);
OVX_API CODE *mpl_expression_7(MPL *mpl);
OVX_API CODE *mpl_expression_8(MPL *mpl);
OVX_API CODE *mpl_expression_9(MPL *mpl);
OVX_API CODE *mpl_expression_10(MPL *mpl);
OVX_API CODE *mpl_expression_11(MPL *mpl);
OVX_API CODE *mpl_expression_12(MPL *mpl);
OVX_API CODE *mpl_expression_13(MPL *mpl);

/* Declarations and statements of the model section. */
#define mpl_set_statement ovx_mpl_set_statement
#define mpl_parameter_statement ovx_mpl_parameter_statement
#define mpl_variable_statement ovx_mpl_variable_statement
#define mpl_constraint_statement ovx_mpl_constraint_statement
#define mpl_objective_statement ovx_mpl_objective_statement
#define mpl_solve_statement ovx_mpl_solve_statement
#define mpl_check_statement ovx_mpl_check_statement
#define mpl_display_statement ovx_mpl_display_statement
#define mpl_printf_statement ovx_mpl_printf_statement
#define mpl_for_statement ovx_mpl_for_statement
#define mpl_end_statement ovx_mpl_end_statement
#define mpl_simple_statement ovx_mpl_simple_statement
#define mpl_model_section ovx_mpl_model_section

OVX_API SET *mpl_set_statement(MPL *mpl);
OVX_API PARAMETER *mpl_parameter_statement(MPL *mpl);
OVX_API VARIABLE *mpl_variable_statement(MPL *mpl);
OVX_API CONSTRAINT *mpl_constraint_statement(MPL *mpl);
OVX_API CONSTRAINT *mpl_objective_statement(MPL *mpl);
OVX_API void mpl_solve_statement(MPL *mpl);
OVX_API CHECK *mpl_check_statement(MPL *mpl);
OVX_API DISPLAY *mpl_display_statement(MPL *mpl);
OVX_API PRINTF *mpl_printf_statement(MPL *mpl);
OVX_API FOR *mpl_for_statement(MPL *mpl);
OVX_API void mpl_end_statement(MPL *mpl);
OVX_API STATEMENT *mpl_simple_statement(MPL *mpl, int in_for);
OVX_API void mpl_model_section(MPL *mpl);

/* Data section. */
#define mpl_create_slice ovx_mpl_create_slice
#define mpl_expand_slice ovx_mpl_expand_slice
#define mpl_slice_dimen ovx_mpl_slice_dimen
#define mpl_slice_arity ovx_mpl_slice_arity
#define mpl_fake_slice ovx_mpl_fake_slice
#define mpl_delete_slice ovx_mpl_delete_slice
#define mpl_is_number ovx_mpl_is_number
#define mpl_is_symbol ovx_mpl_is_symbol
#define mpl_is_literal ovx_mpl_is_literal
#define mpl_read_number ovx_mpl_read_number
#define mpl_read_symbol ovx_mpl_read_symbol
#define mpl_read_slice ovx_mpl_read_slice
#define mpl_select_set ovx_mpl_select_set
#define mpl_simple_format ovx_mpl_simple_format
#define mpl_matrix_format ovx_mpl_matrix_format
#define mpl_set_data ovx_mpl_set_data
#define mpl_select_parameter ovx_mpl_select_parameter
#define mpl_set_default ovx_mpl_set_default
#define mpl_read_value ovx_mpl_read_value
#define mpl_plain_format ovx_mpl_plain_format
#define mpl_tabular_format ovx_mpl_tabular_format
#define mpl_tabbing_format ovx_mpl_tabbing_format
#define mpl_parameter_data ovx_mpl_parameter_data
#define mpl_data_section ovx_mpl_data_section

OVX_API SLICE *mpl_create_slice(MPL *mpl);
/* appends a position: the symbol (taken), or NULL for a free one */
OVX_API SLICE *mpl_expand_slice(MPL *mpl, SLICE *slice, SYMBOL *sym);
OVX_API int mpl_slice_dimen(MPL *mpl, SLICE *slice);
OVX_API int mpl_slice_arity(MPL *mpl, SLICE *slice);
OVX_API SLICE *mpl_fake_slice(MPL *mpl, int dim);
OVX_API void mpl_delete_slice(MPL *mpl, SLICE *slice);
OVX_API int mpl_is_number(MPL *mpl);
OVX_API int mpl_is_symbol(MPL *mpl);
OVX_API int mpl_is_literal(MPL *mpl, const char *literal);
OVX_API double mpl_read_number(MPL *mpl);
OVX_API SYMBOL *mpl_read_symbol(MPL *mpl);
OVX_API SLICE *mpl_read_slice(MPL *mpl, const char *name, int dim);
OVX_API SET *mpl_select_set(MPL *mpl, const char *name);
OVX_API void mpl_simple_format(MPL *mpl, SET *set, MEMBER *memb, SLICE *slice);
OVX_API void mpl_matrix_format(MPL *mpl, SET *set, MEMBER *memb, SLICE *slice, int tr);
OVX_API void mpl_set_data(MPL *mpl);
OVX_API PARAMETER *mpl_select_parameter(MPL *mpl, const char *name);
OVX_API void mpl_set_default(MPL *mpl, PARAMETER *par, SYMBOL *altval);
/* stores the value now current for the member with this tuple (taken) */
OVX_API MEMBER *mpl_read_value(MPL *mpl, PARAMETER *par, TUPLE *tuple);
OVX_API void mpl_plain_format(MPL *mpl, PARAMETER *par, SLICE *slice);
OVX_API void mpl_tabular_format(MPL *mpl, PARAMETER *par, SLICE *slice, int tr);
OVX_API void mpl_tabbing_format(MPL *mpl, SYMBOL *altval);
OVX_API void mpl_parameter_data(MPL *mpl);
OVX_API void mpl_data_section(MPL *mpl);

/* Values: strings, symbols, n-tuples, arrays, elemental sets, linear forms.
   Routines that take a value delete it or keep it; those that return one
   hand over a new value. */
#define mpl_create_string ovx_mpl_create_string
#define mpl_copy_string ovx_mpl_copy_string
#define mpl_compare_strings ovx_mpl_compare_strings
#define mpl_fetch_string ovx_mpl_fetch_string
#define mpl_delete_string ovx_mpl_delete_string
#define mpl_create_symbol_num ovx_mpl_create_symbol_num
#define mpl_create_symbol_str ovx_mpl_create_symbol_str
#define mpl_copy_symbol ovx_mpl_copy_symbol
#define mpl_compare_symbols ovx_mpl_compare_symbols
#define mpl_delete_symbol ovx_mpl_delete_symbol
#define mpl_format_symbol ovx_mpl_format_symbol
#define mpl_concat_symbols ovx_mpl_concat_symbols
#define mpl_create_tuple ovx_mpl_create_tuple
#define mpl_expand_tuple ovx_mpl_expand_tuple
#define mpl_tuple_dimen ovx_mpl_tuple_dimen
#define mpl_copy_tuple ovx_mpl_copy_tuple
#define mpl_compare_tuples ovx_mpl_compare_tuples
#define mpl_build_subtuple ovx_mpl_build_subtuple
#define mpl_delete_tuple ovx_mpl_delete_tuple
#define mpl_format_tuple ovx_mpl_format_tuple
#define mpl_create_array ovx_mpl_create_array
#define mpl_find_member ovx_mpl_find_member
#define mpl_add_member ovx_mpl_add_member
#define mpl_delete_array ovx_mpl_delete_array
#define mpl_create_elemset ovx_mpl_create_elemset
#define mpl_find_tuple ovx_mpl_find_tuple
#define mpl_add_tuple ovx_mpl_add_tuple
#define mpl_check_then_add ovx_mpl_check_then_add
#define mpl_copy_elemset ovx_mpl_copy_elemset
#define mpl_delete_elemset ovx_mpl_delete_elemset
#define mpl_arelset_size ovx_mpl_arelset_size
#define mpl_arelset_member ovx_mpl_arelset_member
#define mpl_create_arelset ovx_mpl_create_arelset
#define mpl_set_union ovx_mpl_set_union
#define mpl_set_diff ovx_mpl_set_diff
#define mpl_set_symdiff ovx_mpl_set_symdiff
#define mpl_set_inter ovx_mpl_set_inter
#define mpl_set_cross ovx_mpl_set_cross
#define mpl_constant_term ovx_mpl_constant_term
#define mpl_single_variable ovx_mpl_single_variable
#define mpl_copy_formula ovx_mpl_copy_formula
#define mpl_delete_formula ovx_mpl_delete_formula
#define mpl_linear_comb ovx_mpl_linear_comb
#define mpl_remove_constant ovx_mpl_remove_constant
#define mpl_reduce_terms ovx_mpl_reduce_terms

OVX_API STRING *mpl_create_string(MPL *mpl, const char *buf);
OVX_API STRING *mpl_copy_string(MPL *mpl, STRING *str);
OVX_API int mpl_compare_strings(MPL *mpl, STRING *str1, STRING *str2);
/* buf holds MAX_LENGTH+1 characters */
OVX_API char *mpl_fetch_string(MPL *mpl, STRING *str, char *buf);
OVX_API void mpl_delete_string(MPL *mpl, STRING *str);
OVX_API SYMBOL *mpl_create_symbol_num(MPL *mpl, double num);
OVX_API SYMBOL *mpl_create_symbol_str(MPL *mpl, STRING *str);
OVX_API SYMBOL *mpl_copy_symbol(MPL *mpl, SYMBOL *sym);
OVX_API int mpl_compare_symbols(MPL *mpl, SYMBOL *sym1, SYMBOL *sym2);
OVX_API void mpl_delete_symbol(MPL *mpl, SYMBOL *sym);
/* result in sym_buf */
OVX_API char *mpl_format_symbol(MPL *mpl, SYMBOL *sym);
OVX_API SYMBOL *mpl_concat_symbols(MPL *mpl, SYMBOL *sym1, SYMBOL *sym2);
OVX_API TUPLE *mpl_create_tuple(MPL *mpl);
OVX_API TUPLE *mpl_expand_tuple(MPL *mpl, TUPLE *tuple, SYMBOL *sym);
OVX_API int mpl_tuple_dimen(MPL *mpl, TUPLE *tuple);
OVX_API TUPLE *mpl_copy_tuple(MPL *mpl, TUPLE *tuple);
OVX_API int mpl_compare_tuples(MPL *mpl, TUPLE *tuple1, TUPLE *tuple2);
OVX_API TUPLE *mpl_build_subtuple(MPL *mpl, TUPLE *tuple, int dim);
OVX_API void mpl_delete_tuple(MPL *mpl, TUPLE *tuple);
/* c is '[' or '('; result in tup_buf */
OVX_API char *mpl_format_tuple(MPL *mpl, int c, TUPLE *tuple);
OVX_API ARRAY *mpl_create_array(MPL *mpl, int type, int dim);
OVX_API MEMBER *mpl_find_member(MPL *mpl, ARRAY *array, TUPLE *tuple);
OVX_API MEMBER *mpl_add_member(MPL *mpl, ARRAY *array, TUPLE *tuple);
OVX_API void mpl_delete_array(MPL *mpl, ARRAY *array);
OVX_API ELEMSET *mpl_create_elemset(MPL *mpl, int dim);
OVX_API MEMBER *mpl_find_tuple(MPL *mpl, ELEMSET *set, TUPLE *tuple);
OVX_API MEMBER *mpl_add_tuple(MPL *mpl, ELEMSET *set, TUPLE *tuple);
OVX_API MEMBER *mpl_check_then_add(MPL *mpl, ELEMSET *set, TUPLE *tuple);
OVX_API ELEMSET *mpl_copy_elemset(MPL *mpl, ELEMSET *set);
OVX_API void mpl_delete_elemset(MPL *mpl, ELEMSET *set);
OVX_API int mpl_arelset_size(MPL *mpl, double t0, double tf, double dt);
OVX_API double mpl_arelset_member(MPL *mpl, double t0, double tf, double dt, int j);
OVX_API ELEMSET *mpl_create_arelset(MPL *mpl, double t0, double tf, double dt);
OVX_API ELEMSET *mpl_set_union(MPL *mpl, ELEMSET *X, ELEMSET *Y);
OVX_API ELEMSET *mpl_set_diff(MPL *mpl, ELEMSET *X, ELEMSET *Y);
OVX_API ELEMSET *mpl_set_symdiff(MPL *mpl, ELEMSET *X, ELEMSET *Y);
OVX_API ELEMSET *mpl_set_inter(MPL *mpl, ELEMSET *X, ELEMSET *Y);
OVX_API ELEMSET *mpl_set_cross(MPL *mpl, ELEMSET *X, ELEMSET *Y);
OVX_API FORMULA *mpl_constant_term(MPL *mpl, double coef);
OVX_API FORMULA *mpl_single_variable(MPL *mpl, ELEMVAR *var);
OVX_API FORMULA *mpl_copy_formula(MPL *mpl, FORMULA *form);
OVX_API void mpl_delete_formula(MPL *mpl, FORMULA *form);
OVX_API FORMULA *mpl_linear_comb(MPL *mpl, double a, FORMULA *fx, double b, FORMULA *fy);
OVX_API FORMULA *mpl_remove_constant(MPL *mpl, FORMULA *form, double *coef);
OVX_API FORMULA *mpl_reduce_terms(MPL *mpl, FORMULA *form);

/* Checked arithmetic and random numbers. */
#define mpl_fp_add ovx_mpl_fp_add
#define mpl_fp_sub ovx_mpl_fp_sub
#define mpl_fp_less ovx_mpl_fp_less
#define mpl_fp_mul ovx_mpl_fp_mul
#define mpl_fp_div ovx_mpl_fp_div
#define mpl_fp_idiv ovx_mpl_fp_idiv
#define mpl_fp_mod ovx_mpl_fp_mod
#define mpl_fp_power ovx_mpl_fp_power
#define mpl_fp_exp ovx_mpl_fp_exp
#define mpl_fp_log ovx_mpl_fp_log
#define mpl_fp_log10 ovx_mpl_fp_log10
#define mpl_fp_sqrt ovx_mpl_fp_sqrt
#define mpl_fp_round ovx_mpl_fp_round
#define mpl_fp_trunc ovx_mpl_fp_trunc
#define mpl_fp_irand224 ovx_mpl_fp_irand224
#define mpl_fp_uniform01 ovx_mpl_fp_uniform01
#define mpl_fp_uniform ovx_mpl_fp_uniform
#define mpl_fp_normal01 ovx_mpl_fp_normal01
#define mpl_fp_normal ovx_mpl_fp_normal

OVX_API double mpl_fp_add(MPL *mpl, double x, double y);
OVX_API double mpl_fp_sub(MPL *mpl, double x, double y);
OVX_API double mpl_fp_less(MPL *mpl, double x, double y);
OVX_API double mpl_fp_mul(MPL *mpl, double x, double y);
OVX_API double mpl_fp_div(MPL *mpl, double x, double y);
OVX_API double mpl_fp_idiv(MPL *mpl, double x, double y);
OVX_API double mpl_fp_mod(MPL *mpl, double x, double y);
OVX_API double mpl_fp_power(MPL *mpl, double x, double y);
OVX_API double mpl_fp_exp(MPL *mpl, double x);
OVX_API double mpl_fp_log(MPL *mpl, double x);
OVX_API double mpl_fp_log10(MPL *mpl, double x);
OVX_API double mpl_fp_sqrt(MPL *mpl, double x);
OVX_API double mpl_fp_round(MPL *mpl, double x, double n);
OVX_API double mpl_fp_trunc(MPL *mpl, double x, double n);
OVX_API double mpl_fp_irand224(MPL *mpl);
OVX_API double mpl_fp_uniform01(MPL *mpl);
OVX_API double mpl_fp_uniform(MPL *mpl, double a, double b);
OVX_API double mpl_fp_normal01(MPL *mpl);
OVX_API double mpl_fp_normal(MPL *mpl, double mu, double sigma);

/* Evaluation of code and domains. */
#define mpl_eval_numeric ovx_mpl_eval_numeric
#define mpl_eval_symbolic ovx_mpl_eval_symbolic
#define mpl_eval_logical ovx_mpl_eval_logical
#define mpl_eval_tuple ovx_mpl_eval_tuple
#define mpl_eval_elemset ovx_mpl_eval_elemset
#define mpl_eval_formula ovx_mpl_eval_formula
#define mpl_is_member ovx_mpl_is_member
#define mpl_assign_dummy_index ovx_mpl_assign_dummy_index
#define mpl_update_dummy_indices ovx_mpl_update_dummy_indices
#define mpl_enter_domain_block ovx_mpl_enter_domain_block
#define mpl_get_domain_tuple ovx_mpl_get_domain_tuple
#define mpl_loop_within_domain ovx_mpl_loop_within_domain
#define mpl_eval_within_domain ovx_mpl_eval_within_domain
#define mpl_clean_code ovx_mpl_clean_code
#define mpl_clean_domain ovx_mpl_clean_domain

/* Action called for each combination of a domain; non-zero stops the loop. */
typedef int (*MPL_ACTION)(MPL *mpl, void *info);

OVX_API double mpl_eval_numeric(MPL *mpl, CODE *code);
OVX_API SYMBOL *mpl_eval_symbolic(MPL *mpl, CODE *code);
OVX_API int mpl_eval_logical(MPL *mpl, CODE *code);
OVX_API TUPLE *mpl_eval_tuple(MPL *mpl, CODE *code);
OVX_API ELEMSET *mpl_eval_elemset(MPL *mpl, CODE *code);
OVX_API FORMULA *mpl_eval_formula(MPL *mpl, CODE *code);
OVX_API int mpl_is_member(MPL *mpl, CODE *code, TUPLE *tuple);
OVX_API void mpl_assign_dummy_index(MPL *mpl, DOMAIN_SLOT *slot, SYMBOL *value);
OVX_API void mpl_update_dummy_indices(MPL *mpl, DOMAIN_BLOCK *block);
/* enters the block with the candidate tuple and runs the inner levels;
   returns non-zero when the action stopped the loop */
OVX_API int mpl_enter_domain_block(MPL *mpl, DOMAIN_BLOCK *block, TUPLE *tuple, void *info,
                                   int (*func)(MPL *mpl, void *info));
OVX_API TUPLE *mpl_get_domain_tuple(MPL *mpl, DOMAIN *domain);
OVX_API void mpl_loop_within_domain(MPL *mpl, DOMAIN *domain, void *info,
                                    int (*func)(MPL *mpl, void *info));
/* 0 the tuple is in the domain (func was called), 1 not in a block's set,
   2 the predicate is false; func may be NULL */
OVX_API int mpl_eval_within_domain(MPL *mpl, DOMAIN *domain, TUPLE *tuple, void *info,
                                   int (*func)(MPL *mpl, void *info));
OVX_API void mpl_clean_code(MPL *mpl, CODE *code);
OVX_API void mpl_clean_domain(MPL *mpl, DOMAIN *domain);

/* Members of declared objects, generation and statement execution. */
#define mpl_take_member_num ovx_mpl_take_member_num
#define mpl_take_member_sym ovx_mpl_take_member_sym
#define mpl_take_member_set ovx_mpl_take_member_set
#define mpl_take_member_var ovx_mpl_take_member_var
#define mpl_take_member_con ovx_mpl_take_member_con
#define mpl_eval_member_num ovx_mpl_eval_member_num
#define mpl_eval_member_sym ovx_mpl_eval_member_sym
#define mpl_eval_member_set ovx_mpl_eval_member_set
#define mpl_eval_member_var ovx_mpl_eval_member_var
#define mpl_eval_member_con ovx_mpl_eval_member_con
#define mpl_check_value_num ovx_mpl_check_value_num
#define mpl_check_value_sym ovx_mpl_check_value_sym
#define mpl_check_elem_set ovx_mpl_check_elem_set
#define mpl_eval_whole_par ovx_mpl_eval_whole_par
#define mpl_eval_whole_set ovx_mpl_eval_whole_set
#define mpl_eval_whole_var ovx_mpl_eval_whole_var
#define mpl_eval_whole_con ovx_mpl_eval_whole_con
#define mpl_execute_check ovx_mpl_execute_check
#define mpl_execute_display ovx_mpl_execute_display
#define mpl_execute_printf ovx_mpl_execute_printf
#define mpl_execute_for ovx_mpl_execute_for
#define mpl_execute_statement ovx_mpl_execute_statement

OVX_API double mpl_take_member_num(MPL *mpl, PARAMETER *par, TUPLE *tuple);
OVX_API SYMBOL *mpl_take_member_sym(MPL *mpl, PARAMETER *par, TUPLE *tuple);
OVX_API ELEMSET *mpl_take_member_set(MPL *mpl, SET *set, TUPLE *tuple);
OVX_API ELEMVAR *mpl_take_member_var(MPL *mpl, VARIABLE *var, TUPLE *tuple);
OVX_API ELEMCON *mpl_take_member_con(MPL *mpl, CONSTRAINT *con, TUPLE *tuple);
OVX_API double mpl_eval_member_num(MPL *mpl, PARAMETER *par, TUPLE *tuple);
OVX_API SYMBOL *mpl_eval_member_sym(MPL *mpl, PARAMETER *par, TUPLE *tuple);
/* the member set itself, owned by the set's array */
OVX_API ELEMSET *mpl_eval_member_set(MPL *mpl, SET *set, TUPLE *tuple);
OVX_API ELEMVAR *mpl_eval_member_var(MPL *mpl, VARIABLE *var, TUPLE *tuple);
OVX_API ELEMCON *mpl_eval_member_con(MPL *mpl, CONSTRAINT *con, TUPLE *tuple);
OVX_API void mpl_check_value_num(MPL *mpl, PARAMETER *par, TUPLE *tuple, double value);
OVX_API void mpl_check_value_sym(MPL *mpl, PARAMETER *par, TUPLE *tuple, SYMBOL *value);
OVX_API void mpl_check_elem_set(MPL *mpl, SET *set, TUPLE *tuple, ELEMSET *refer);
OVX_API void mpl_eval_whole_par(MPL *mpl, PARAMETER *par);
OVX_API void mpl_eval_whole_set(MPL *mpl, SET *set);
OVX_API void mpl_eval_whole_var(MPL *mpl, VARIABLE *var);
OVX_API void mpl_eval_whole_con(MPL *mpl, CONSTRAINT *con);
OVX_API void mpl_execute_check(MPL *mpl, CHECK *chk);
OVX_API void mpl_execute_display(MPL *mpl, DISPLAY *dpy);
OVX_API void mpl_execute_printf(MPL *mpl, PRINTF *prt);
OVX_API void mpl_execute_for(MPL *mpl, FOR *fur);
OVX_API void mpl_execute_statement(MPL *mpl, STATEMENT *stmt);

/* Driver and problem extraction.  A call in the wrong state, or with an
   index out of range, is fatal; after a failed translation (state 4) only
   mpl_terminate may be called. */
#define mpl_initialize ovx_mpl_initialize
#define mpl_alloc_content ovx_mpl_alloc_content
#define mpl_read_model ovx_mpl_read_model
#define mpl_read_data ovx_mpl_read_data
#define mpl_generate ovx_mpl_generate
#define mpl_get_prob_name ovx_mpl_get_prob_name
#define mpl_get_num_rows ovx_mpl_get_num_rows
#define mpl_get_num_cols ovx_mpl_get_num_cols
#define mpl_get_row_name ovx_mpl_get_row_name
#define mpl_get_row_kind ovx_mpl_get_row_kind
#define mpl_get_row_bnds ovx_mpl_get_row_bnds
#define mpl_get_mat_row ovx_mpl_get_mat_row
#define mpl_get_row_c0 ovx_mpl_get_row_c0
#define mpl_get_col_name ovx_mpl_get_col_name
#define mpl_get_col_kind ovx_mpl_get_col_kind
#define mpl_get_col_bnds ovx_mpl_get_col_bnds
#define mpl_has_solve_stmt ovx_mpl_has_solve_stmt
#define mpl_put_col_value ovx_mpl_put_col_value
#define mpl_postsolve ovx_mpl_postsolve
#define mpl_terminate ovx_mpl_terminate
#define lpx_extract_prob ovx_lpx_extract_prob
#define lpx_read_model ovx_lpx_read_model

OVX_API MPL *mpl_initialize(void);
/* creates the arrays of every declared object */
OVX_API void mpl_alloc_content(MPL *mpl);
/* each returns the new state: 1 model read, 2 data read, 3 generated, 4 failed */
OVX_API int mpl_read_model(MPL *mpl, const char *file, int skip_data);
OVX_API int mpl_read_data(MPL *mpl, const char *file);
/* file receives the display and printf output; NULL: the standard output */
OVX_API int mpl_generate(MPL *mpl, const char *file);
OVX_API char *mpl_get_prob_name(MPL *mpl);
OVX_API int mpl_get_num_rows(MPL *mpl);
OVX_API int mpl_get_num_cols(MPL *mpl);
OVX_API char *mpl_get_row_name(MPL *mpl, int i);
OVX_API int mpl_get_row_kind(MPL *mpl, int i);
OVX_API int mpl_get_row_bnds(MPL *mpl, int i, double *lb, double *ub);
OVX_API int mpl_get_mat_row(MPL *mpl, int i, int ndx[], double val[]);
OVX_API double mpl_get_row_c0(MPL *mpl, int i);
OVX_API char *mpl_get_col_name(MPL *mpl, int j);
OVX_API int mpl_get_col_kind(MPL *mpl, int j);
OVX_API int mpl_get_col_bnds(MPL *mpl, int j, double *lb, double *ub);
OVX_API int mpl_has_solve_stmt(MPL *mpl);
OVX_API void mpl_put_col_value(MPL *mpl, int j, double val);
OVX_API int mpl_postsolve(MPL *mpl);
OVX_API void mpl_terminate(MPL *mpl);

/* The problem generated by the translator in a new problem object. */
OVX_API LPX *lpx_extract_prob(MPL *mpl);
/* Translates the model (and the data file, if not NULL; a data section in
   the model file is then ignored) with the display and printf output going
   to output (NULL: the standard output); a new problem object, or NULL after
   the translator's messages. */
OVX_API LPX *lpx_read_model(const char *model, const char *data, const char *output);

OVX_END_DECLS

#endif
