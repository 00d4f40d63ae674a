// Implicit enumeration tree: what storing and reviving a node costs.
//
// For two sizes of subproblem, the root gets every row, column and
// coefficient; then a chain of nodes grows to depth D, each chain node
// cloned into two children: one continues the chain with one bound change
// of its own, the other stays a leaf without changes (about 2 D nodes in
// all).  Leaves at several depths are revived and frozen again; the tip of
// the chain is revived with k changes of its own stored.
//
// Reviving walks the path and rebuilds the subproblem once: its time grows
// with the subproblem size plus one step per level of the path, and the
// slope per level is the same for every subproblem size (a store of whole
// subproblems per ancestor would scale the slope with the size).  Freezing
// compares the subproblem once and stores only the node's own changes.
//
//     taskset -c 0 build/bench/ios_tree [depth]    (depth 5000 by default)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench_util.h"
#include "ovix/iet.h"
#include "ovix/lib.h"

namespace {

struct Size {
    int m, n, per_col; // rows, columns, coefficients per column
};

// The root subproblem: every column double-bounded with per_col coefficients.
void build_root(IET *iet, const Size &size) {
    iet_revive_node(iet, 1);
    iet_add_rows(iet, size.m);
    iet_add_cols(iet, size.n);
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> row(1, size.m);
    std::vector<int> ind(1 + size.per_col);
    std::vector<double> val(1 + size.per_col, 1.5);
    for (int i = 1; i <= size.m; i++) iet_set_row_bnds(iet, i, IET_UP, 0.0, 10.0);
    for (int j = 1; j <= size.n; j++) {
        iet_set_col_bnds(iet, j, IET_DB, 0.0, 1e6);
        iet_set_obj_coef(iet, j, 1.0);
        for (int t = 1; t <= size.per_col; t++) {
            int i;
            do i = row(gen);
            while (std::find(ind.begin() + 1, ind.begin() + t, i) != ind.begin() + t);
            ind[t] = i;
        }
        iet_set_mat_col(iet, j, size.per_col, ind.data(), val.data());
    }
    iet_freeze_node(iet);
}

struct Chain {
    std::vector<int> leaf; // leaf[d]: the leaf at depth d (d >= 1)
    int tip = 1;           // the deepest chain node
};

Chain grow(IET *iet, const Size &size, int depth, double *per_node) {
    Chain chain;
    chain.leaf.assign(1 + depth, 0);
    double t0 = bench::seconds_now();
    int ref[1 + 2];
    for (int d = 1; d <= depth; d++) {
        iet_clone_node(iet, chain.tip, 2, ref);
        chain.leaf[d] = ref[2];
        chain.tip = ref[1];
        iet_revive_node(iet, chain.tip);
        int j = 1 + (d * 7919) % size.n;
        iet_set_col_bnds(iet, j, IET_DB, 0.0, 1e6 - d);
        iet_freeze_node(iet);
    }
    *per_node = (bench::seconds_now() - t0) / depth;
    return chain;
}

// Seconds of reviving node p and of freezing it again, the best of reps runs.
void time_node(IET *iet, int p, int reps, double *revive, double *freeze) {
    *revive = *freeze = 1e30;
    for (int r = 0; r < reps; r++) {
        double t0 = bench::seconds_now();
        iet_revive_node(iet, p);
        double t1 = bench::seconds_now();
        iet_freeze_node(iet);
        *revive = std::min(*revive, t1 - t0);
        *freeze = std::min(*freeze, bench::seconds_now() - t1);
    }
}

void run(const Size &size, int depth) {
    IET *iet = iet_create_tree();
    build_root(iet, size);
    double per_node;
    Chain chain = grow(iet, size, depth, &per_node);
    int a_cnt, n_cnt;
    iet_get_tree_size(iet, &a_cnt, &n_cnt, nullptr);
    int nz = size.n * size.per_col;
    std::printf("\nsubproblem %d rows, %d columns, %d coefficients; %d nodes, %d active\n", size.m,
                size.n, nz, n_cnt, a_cnt);
    std::printf("growing: %.1f us per chain level (clone, revive, change, freeze)\n",
                per_node * 1e6);
    std::printf("stored: %d bound changes, %d patterns, %d coefficients; %.1f MB in use\n",
                iet->bqe_pool->count, iet->aqe_pool->count, iet->aij_pool->count,
                lib_env_ptr()->mem_total / 1048576.0);
    std::printf("%8s %14s %14s\n", "depth", "revive (us)", "freeze (us)");
    double first = 0.0, last = 0.0;
    int d_first = 0, d_last = 0;
    for (int d = 1; d <= depth; d *= 10) {
        double tr, tf;
        time_node(iet, chain.leaf[d], 30, &tr, &tf);
        std::printf("%8d %14.1f %14.1f\n", d, tr * 1e6, tf * 1e6);
        if (d_first == 0) first = tr, d_first = d;
        last = tr, d_last = d;
    }
    if (d_last != depth) {
        double tr, tf;
        time_node(iet, chain.leaf[depth], 30, &tr, &tf);
        std::printf("%8d %14.1f %14.1f\n", depth, tr * 1e6, tf * 1e6);
        last = tr, d_last = depth;
    }
    std::printf("slope: %.3f us per level of the path (depth %d to %d)\n",
                (last - first) * 1e6 / (d_last - d_first), d_first, d_last);
    // The tip with k changes of its own.
    std::printf("%8s %14s %14s   (tip at depth %d)\n", "own", "revive (us)", "freeze (us)", depth);
    int changed = 0;
    for (int k : {1, 10, 100, 1000}) {
        if (k > size.n) break;
        iet_revive_node(iet, chain.tip);
        for (; changed < k; changed++) iet_set_col_bnds(iet, 1 + changed, IET_FX, 2.0, 2.0);
        iet_freeze_node(iet);
        double tr, tf;
        time_node(iet, chain.tip, 30, &tr, &tf);
        std::printf("%8d %14.1f %14.1f\n", changed, tr * 1e6, tf * 1e6);
    }
    iet_delete_tree(iet);
}

} // namespace

int main(int argc, char **argv) {
    int depth = argc > 1 ? std::atoi(argv[1]) : 5000;
    if (depth < 1) {
        std::fprintf(stderr, "usage: ios_tree [depth]\n");
        return 2;
    }
    std::printf("Implicit enumeration tree: a chain of depth %d, each level one bound change\n",
                depth);
    run({50, 100, 5}, depth);
    run({2000, 4000, 5}, depth);
    return 0;
}
