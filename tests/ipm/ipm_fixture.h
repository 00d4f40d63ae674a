// Sparse matrices by rows for the kernels and the ordering, with dense
// references, shared by the interior-point tests.

#ifndef OVIX_TESTS_IPM_IPM_FIXTURE_H
#define OVIX_TESTS_IPM_IPM_FIXTURE_H

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "ovix/lib.h"
#include "ovix/mat.h"

namespace ipm_test {

// A matrix by rows in the layout of the kernels: ptr[1..rows+1], ind and val
// from position 1; element 0 of every array unused.
struct RowMatrix {
    int rows = 0, cols = 0;
    std::vector<int> ptr{0, 1}, ind{0};
    std::vector<double> val{0.0};

    RowMatrix() = default;
    RowMatrix(int r, int c) : rows(r), cols(c), ptr{0, 1} {}
    // Appends a row given as (column, value) pairs.
    void add_row(const std::vector<std::pair<int, double>> &row) {
        for (const auto &[j, v] : row) {
            ind.push_back(j);
            val.push_back(v);
        }
        ptr.push_back(static_cast<int>(ind.size()));
    }
    int nnz() const { return ptr[rows + 1] - 1; }
    // Dense copy, 1-based: d[i][j].
    std::vector<std::vector<double>> dense() const {
        std::vector<std::vector<double>> d(rows + 1, std::vector<double>(cols + 1));
        for (int i = 1; i <= rows; i++)
            for (int t = ptr[i]; t < ptr[i + 1]; t++) d[i][ind[t]] += val[t];
        return d;
    }
};

// A random m x n matrix with about density*m*n elements in [-1, -0.1] and
// [0.1, 1]; rows listed in a shuffled order of columns.
inline RowMatrix random_matrix(int m, int n, double density, std::mt19937 &rng) {
    std::uniform_real_distribution<double> coin(0.0, 1.0), mag(0.1, 1.0);
    RowMatrix a(m, n);
    for (int i = 1; i <= m; i++) {
        std::vector<std::pair<int, double>> row;
        for (int j = 1; j <= n; j++)
            if (coin(rng) < density) row.emplace_back(j, coin(rng) < 0.5 ? -mag(rng) : mag(rng));
        std::shuffle(row.begin(), row.end(), rng);
        a.add_row(row);
    }
    return a;
}

// A permutation in the P_per layout of the kernels: [1..n] new -> old,
// [n+1..2n] old -> new.
inline std::vector<int> random_permutation(int n, std::mt19937 &rng) {
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<int> per(2 * n + 1);
    for (int i = 1; i <= n; i++) {
        per[i] = order[i - 1];
        per[n + order[i - 1]] = i;
    }
    return per;
}

// An undirected graph on nodes 1..n as its edge list.
struct Graph {
    int n = 0;
    std::vector<std::pair<int, int>> edges;
};

// The strict upper triangle of the graph's pattern after renumbering node v
// as new_of[v] (identity when empty).
inline RowMatrix upper_pattern(const Graph &g, const std::vector<int> &new_of = {}) {
    std::vector<std::set<int>> rows(g.n + 1);
    for (auto [u, v] : g.edges) {
        if (!new_of.empty()) {
            u = new_of[u];
            v = new_of[v];
        }
        if (u == v) continue;
        rows[(std::min(u, v))].insert(std::max(u, v));
    }
    RowMatrix a(g.n, g.n);
    for (int i = 1; i <= g.n; i++) {
        std::vector<std::pair<int, double>> row;
        for (int j : rows[i]) row.emplace_back(j, 1.0);
        a.add_row(row);
    }
    return a;
}

// The k x k grid of the 5-point stencil.
inline Graph grid(int k) {
    Graph g;
    g.n = k * k;
    auto node = [k](int r, int c) { return r * k + c + 1; };
    for (int r = 0; r < k; r++) {
        for (int c = 0; c < k; c++) {
            if (c + 1 < k) g.edges.emplace_back(node(r, c), node(r, c + 1));
            if (r + 1 < k) g.edges.emplace_back(node(r, c), node(r + 1, c));
        }
    }
    return g;
}

// The same graph with its nodes numbered at random.
inline Graph scrambled(const Graph &g, std::mt19937 &rng) {
    std::vector<int> label(g.n);
    std::iota(label.begin(), label.end(), 1);
    std::shuffle(label.begin(), label.end(), rng);
    Graph h;
    h.n = g.n;
    for (auto [u, v] : g.edges) h.edges.emplace_back(label[u - 1], label[v - 1]);
    return h;
}

// Off-diagonal non-zeros of the Cholesky factor of the graph's pattern
// eliminated in the order perm[1..n] (new position -> node).
inline int factor_size(const Graph &g, const std::vector<int> &perm) {
    std::vector<int> new_of(g.n + 1);
    for (int i = 1; i <= g.n; i++) new_of[perm[i]] = i;
    RowMatrix s = upper_pattern(g, new_of);
    std::vector<int> U_ptr(g.n + 2);
    int *U_ind = mat_chol_symbolic(g.n, s.ptr.data(), s.ind.data(), U_ptr.data());
    lib_ufree(U_ind);
    return U_ptr[g.n + 1] - 1;
}

// An exact minimum degree elimination on explicit elimination graphs: the
// node of smallest current degree first, ties to the lowest number.
// Returns perm[1..n].
inline std::vector<int> reference_min_degree(const Graph &g) {
    std::vector<std::set<int>> adj(g.n + 1);
    for (auto [u, v] : g.edges) {
        if (u == v) continue;
        adj[u].insert(v);
        adj[v].insert(u);
    }
    std::set<std::pair<int, int>> queue; // (degree, node)
    for (int v = 1; v <= g.n; v++) queue.emplace(static_cast<int>(adj[v].size()), v);
    std::vector<int> perm{0};
    while (!queue.empty()) {
        int v = queue.begin()->second;
        queue.erase(queue.begin());
        perm.push_back(v);
        std::vector<int> nb(adj[v].begin(), adj[v].end());
        for (int u : nb) {
            queue.erase({static_cast<int>(adj[u].size()), u});
            adj[u].erase(v);
        }
        for (int u : nb)
            for (int w : nb)
                if (u != w) adj[u].insert(w);
        for (int u : nb) queue.emplace(static_cast<int>(adj[u].size()), u);
        adj[v].clear();
    }
    return perm;
}

} // namespace ipm_test

#endif
