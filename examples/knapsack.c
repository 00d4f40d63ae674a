/* A 0-1 knapsack problem solved through the integer optimization suite:
   pack items of the largest total value whose weight is at most the capacity.
   The callback builds the root subproblem, adds a cover cut at the root,
   branches by the penalties of Driebeek and Tomlin and searches depth first. */

#include <stdio.h>

#include <ovix.h>

#define N 10

static const double value[1 + N] = {0, 15, 10, 9, 5, 8, 7, 3, 12, 11, 6};
static const double weight[1 + N] = {0, 7, 5, 4, 3, 6, 5, 2, 8, 9, 4};
static const double capacity = 26.0;

struct search {
    int cuts;          /* cover cuts added */
    double best;       /* value of the best packing found */
    int packed[1 + N]; /* its items */
};

static void build_root(IOS *ios) {
    int j, ind[1 + N];
    ios_set_obj_dir(ios, IOS_MAX);
    ios_add_rows(ios, 1);
    ios_set_row_name(ios, 1, "weight");
    ios_set_row_bnds(ios, 1, IET_UP, 0.0, capacity);
    ios_add_cols(ios, N);
    for (j = 1; j <= N; j++) {
        ios_set_col_bnds(ios, j, IET_DB, 0.0, 1.0);
        ios_set_col_kind(ios, j, IOS_INT);
        ios_set_obj_coef(ios, j, value[j]);
        ind[j] = j;
    }
    ios_set_mat_row(ios, 1, N, ind, weight);
    ios->int_obj = 1; /* the values are integers, so is every packing's */
    ios->gen_cuts = 1;
}

/* The items that the LP solution packs, wholly or in part, weigh more than
   the capacity, so not all of them fit: x(C) <= |C| - 1.  Added once, at
   the root, if the solution violates it. */
static void add_cover_cut(IOS *ios, struct search *s) {
    int j, i, len = 0, ind[1 + N];
    double x, w = 0.0, sum = 0.0, val[1 + N];
    if (s->cuts > 0 || ios_get_curr_node(ios) != 1) return;
    for (j = 1; j <= N; j++) {
        ios_get_col_soln(ios, j, &x, NULL);
        if (x > 1e-9) {
            len++;
            ind[len] = j, val[len] = 1.0;
            w += weight[j], sum += x;
        }
    }
    if (w <= capacity || sum <= len - 1 + 1e-6) return;
    i = ios_add_rows(ios, 1);
    ios_set_row_name(ios, i, "cover");
    ios_set_row_bnds(ios, i, IET_UP, 0.0, len - 1.0);
    ios_set_mat_row(ios, i, len, ind, val);
    s->cuts++;
}

static void callback(IOS *ios, void *info) {
    struct search *s = info;
    int j, next;
    double x;
    switch (ios->event) {
    case IOS_V_INIT:
        build_root(ios);
        break;
    case IOS_V_GENCUT:
        add_cover_cut(ios, s);
        break;
    case IOS_V_INTSOL: /* the LP solution of the current node is integral */
        s->best = ios->best;
        for (j = 1; j <= N; j++) {
            ios_get_col_soln(ios, j, &x, NULL);
            s->packed[j] = x > 0.5;
        }
        break;
    case IOS_V_BRANCH:
        j = ios_branch_drtom(ios, &next);
        ios_branch_on(ios, j, next);
        break;
    case IOS_V_SELECT:
        ios_select_node(ios, ios_select_lifo(ios));
        break;
    default:
        break;
    }
}

int main(void) {
    struct search s = {0, 0.0, {0}};
    int j;
    if (ios_driver(callback, &s) != 0) return 1;
    printf("z = %g\n", s.best);
    printf("items:");
    for (j = 1; j <= N; j++)
        if (s.packed[j]) printf(" %d", j);
    printf("\n");
    return 0;
}
