/* Random small integer programs solved through ios_driver with the ready-made
   branching and selection routines, each checked against an enumeration of
   all its integer points: a check of the suite written in C99 against the
   public header alone.  Exit status 0 when every search agrees. */

#include <math.h>
#include <stdio.h>

#include <ovix.h>

/* Array limits; rows and columns are numbered from 1, hence the 1 + in the dimensions. With each
   x_j at most 3 the enumeration visits no more than 4^8 = 65536 points for a problem. */
#define MAX_M 4
#define MAX_N 8

struct problem {
    int dir, m, n;
    double c[1 + MAX_N];            /* objective */
    double a[1 + MAX_M][1 + MAX_N]; /* constraint matrix */
    int type[1 + MAX_M];            /* IET_LO, IET_UP or IET_DB */
    double lb[1 + MAX_M], ub[1 + MAX_M];
    int cap[1 + MAX_N]; /* x_j in 0..cap[j], integer */
};

/* The first three members are set by main and tell the callback what to build and which rules to
   use. The callback writes found and best, so main resets them before each search. */
struct search {
    const struct problem *prob;
    int branch, select; /* 0 first, 1 last, 2 drtom; 0 fifo, 1 lifo */
    int found;
    double best;
};

static unsigned long seed = 12345;

/* Returns a number from lo to hi, both included: pick(-5, 9) takes a remainder modulo 15 and adds
   it to -5. Unsigned overflow wraps by definition, and the shift drops the low bits, which repeat
   soonest. */
static int pick(int lo, int hi) {
    seed = seed * 1103515245UL + 12345UL;
    return lo + (int)((seed >> 16) % (unsigned long)(hi - lo + 1));
}

/* The problems depend on the order of the pick calls, so one call more or less changes every
   problem that follows. */
static void make_problem(struct problem *p) {
    int i, j;
    p->dir = pick(0, 1) ? IOS_MAX : IOS_MIN;
    p->m = pick(1, MAX_M);
    p->n = pick(2, MAX_N);
    for (j = 1; j <= p->n; j++) {
        p->c[j] = pick(-5, 9);
        p->cap[j] = pick(1, 3);
    }
    for (i = 1; i <= p->m; i++) {
        double sum = 0.0;
        for (j = 1; j <= p->n; j++) {
            p->a[i][j] = pick(0, 2) == 0 ? 0.0 : pick(-3, 6);
            /* The largest value the row can reach with x_j in 0..cap[j]; it scales the distance
               between the bounds below. */
            sum += p->a[i][j] > 0.0 ? p->a[i][j] * p->cap[j] : 0.0;
        }
        p->type[i] = pick(0, 2) == 0 ? IET_LO : pick(0, 1) ? IET_UP : IET_DB;
        /* Coefficients and points are whole numbers but the bounds end in .5, so no integer point
           lies on a bound and row_holds can compare without a tolerance. The distance is at least
           1, which keeps the two bounds of an IET_DB row apart. */
        p->lb[i] = pick(-4, 2) + 0.5;
        p->ub[i] = p->lb[i] + pick(1, (int)sum + 2);
    }
}

static int row_holds(const struct problem *p, int i, double v) {
    if ((p->type[i] == IET_LO || p->type[i] == IET_DB) && v < p->lb[i]) return 0;
    if ((p->type[i] == IET_UP || p->type[i] == IET_DB) && v > p->ub[i]) return 0;
    return 1;
}

/* Returns whether an integer point is feasible; *best is its optimum. */
static int enumerate(const struct problem *p, double *best) {
    int x[1 + MAX_N] = {0}, i, j, found = 0;
    for (;;) {
        int ok = 1;
        double z = 0.0;
        for (i = 1; i <= p->m && ok; i++) {
            double v = 0.0;
            for (j = 1; j <= p->n; j++) v += p->a[i][j] * x[j];
            ok = row_holds(p, i, v);
        }
        if (ok) {
            for (j = 1; j <= p->n; j++) z += p->c[j] * x[j];
            if (!found || (p->dir == IOS_MIN ? z < *best : z > *best)) *best = z;
            found = 1;
        }
        /* Steps to the next point like an odometer: columns at their cap go back to 0 and the next
           one rises. With caps 1 and 2 the points are 00, 10, 01, 11, 02, 12; then all columns
           roll over and the loop ends. */
        for (j = 1; j <= p->n && x[j] == p->cap[j]; j++) x[j] = 0;
        if (j > p->n) return found;
        x[j]++;
    }
}

static void build(IOS *ios, const struct problem *p) {
    int i, j, ind[1 + MAX_N];
    double val[1 + MAX_N];
    ios_set_obj_dir(ios, p->dir);
    ios_add_rows(ios, p->m);
    ios_add_cols(ios, p->n);
    for (j = 1; j <= p->n; j++) {
        ios_set_col_bnds(ios, j, IET_DB, 0.0, p->cap[j]);
        ios_set_col_kind(ios, j, IOS_INT);
        ios_set_obj_coef(ios, j, p->c[j]);
    }
    for (i = 1; i <= p->m; i++) {
        int len = 0;
        ios_set_row_bnds(ios, i, p->type[i], p->lb[i], p->ub[i]);
        for (j = 1; j <= p->n; j++)
            if (p->a[i][j] != 0.0) ind[++len] = j, val[len] = p->a[i][j];
        ios_set_mat_row(ios, i, len, ind, val);
    }
    /* All costs are whole, so the objective is whole at every integer point and bounds may be
       rounded. */
    ios->int_obj = 1;
    ios->msg_lev = 1;
}

static void callback(IOS *ios, void *info) {
    struct search *s = info;
    int j, next;
    switch (ios->event) {
    case IOS_V_INIT:
        build(ios, s->prob);
        break;
    case IOS_V_INTSOL:
        /* A later solution overwrites an earlier one, so main compares the last one reported. */
        s->found = 1;
        s->best = ios->best;
        break;
    case IOS_V_BRANCH:
        j = s->branch == 0   ? ios_branch_first(ios, &next)
            : s->branch == 1 ? ios_branch_last(ios, &next)
                             : ios_branch_drtom(ios, &next);
        ios_branch_on(ios, j, next);
        break;
    case IOS_V_SELECT:
        ios_select_node(ios, s->select == 0 ? ios_select_fifo(ios) : ios_select_lifo(ios));
        break;
    default:
        break;
    }
}

int main(void) {
    int k, rule, searches = 0, wrong = 0, impossible = 0;
    for (k = 0; k < 150; k++) {
        struct problem p;
        double opt = 0.0;
        int feasible, ret;
        make_problem(&p);
        feasible = enumerate(&p, &opt);
        /* The six rules pair each branching choice with each selection: rule 4 gives branch 1
           (last) and select 1 (lifo). */
        for (rule = 0; rule < 6; rule++) {
            struct search s;
            s.prob = &p;
            s.branch = rule % 3;
            s.select = rule / 3;
            s.found = 0;
            s.best = 0.0;
            searches++;
            /* Result 1: the relaxation has no feasible solution (every column
               is bounded, so it cannot be unbounded). */
            ret = ios_driver(callback, &s);
            impossible += ret == 1;
            /* Result 0 without a solution is no disagreement when the enumeration finds none
               either, since the relaxation can be feasible when no integer point is. */
            if ((ret == 1 && feasible) || s.found != feasible ||
                (feasible && fabs(s.best - opt) > 1e-6 * (1.0 + fabs(opt)))) {
                printf("problem %d, rule %d: result %d found %d best %g; enumeration %d %g\n", k,
                       rule, ret, s.found, s.best, feasible, opt);
                wrong++;
            }
        }
    }
    printf("ios_check: %d searches (%d with an infeasible relaxation), %d disagree with the "
           "enumeration\n",
           searches, impossible, wrong);
    return wrong == 0 ? 0 : 1;
}
