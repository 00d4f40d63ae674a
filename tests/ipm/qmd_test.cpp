// The quotient minimum degree ordering: its fill against an exact minimum
// degree elimination and on graphs whose minimum degree fill is known.

#include <numeric>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ipm/ipm_fixture.h"
#include "ovix/mat.h"
#include "ovix/qmd.h"

namespace {

using ipm_test::Graph;

struct Ordering {
    std::vector<int> perm, invp;
    int nofsub = -1;
};

// qmd_genqmd on the full adjacency structure of g.
Ordering genqmd(const Graph &g) {
    int n = g.n;
    std::vector<std::vector<int>> adj(n + 1);
    for (auto [u, v] : g.edges) {
        adj[u].push_back(v);
        adj[v].push_back(u);
    }
    std::vector<int> xadj{0, 1}, adjncy{0};
    for (int v = 1; v <= n; v++) {
        adjncy.insert(adjncy.end(), adj[v].begin(), adj[v].end());
        xadj.push_back(static_cast<int>(adjncy.size()));
    }
    Ordering o;
    o.perm.assign(n + 1, 0);
    o.invp.assign(n + 1, 0);
    std::vector<int> deg(n + 1), marker(n + 1), rchset(n + 1), nbrhd(n + 1), qsize(n + 1),
        qlink(n + 1);
    qmd_genqmd(&n, xadj.data(), adjncy.data(), o.perm.data(), o.invp.data(), deg.data(),
               marker.data(), rchset.data(), nbrhd.data(), qsize.data(), qlink.data(), &o.nofsub);
    return o;
}

void expect_permutation(const Ordering &o, int n) {
    std::vector<bool> seen(n + 1, false);
    for (int i = 1; i <= n; i++) {
        ASSERT_TRUE(1 <= o.perm[i] && o.perm[i] <= n);
        ASSERT_FALSE(seen[o.perm[i]]);
        seen[o.perm[i]] = true;
        ASSERT_EQ(o.invp[o.perm[i]], i);
    }
}

// The ordering of mat_min_degree on g's upper triangle.
std::vector<int> min_degree_perm(const Graph &g) {
    ipm_test::RowMatrix s = ipm_test::upper_pattern(g);
    std::vector<int> per(2 * g.n + 1);
    mat_min_degree(g.n, s.ptr.data(), s.ind.data(), per.data());
    return std::vector<int>(per.begin(), per.begin() + g.n + 1);
}

Graph random_tree(int n, std::mt19937 &rng) {
    Graph g;
    g.n = n;
    for (int v = 2; v <= n; v++)
        g.edges.emplace_back(std::uniform_int_distribution<int>(1, v - 1)(rng), v);
    return ipm_test::scrambled(g, rng);
}

TEST(QmdGenqmd, ForestsAndCyclesGetTheFillOfMinimumDegree) {
    std::mt19937 rng(5);
    // A tree eliminated leaf by leaf fills nothing; a cycle fills n - 3.
    // With no fill, nofsub counts one subscript per edge.
    for (int n : {1, 2, 3, 17, 400}) {
        SCOPED_TRACE(n);
        Graph tree = random_tree(n, rng);
        Ordering o = genqmd(tree);
        expect_permutation(o, n);
        EXPECT_EQ(ipm_test::factor_size(tree, o.perm), n - 1);
        EXPECT_EQ(o.nofsub, n - 1);
    }
    for (int n : {3, 4, 10, 301}) {
        SCOPED_TRACE(n);
        Graph cycle;
        cycle.n = n;
        for (int v = 1; v <= n; v++) cycle.edges.emplace_back(v, v % n + 1);
        cycle = ipm_test::scrambled(cycle, rng);
        Ordering o = genqmd(cycle);
        expect_permutation(o, n);
        EXPECT_EQ(ipm_test::factor_size(cycle, o.perm), n + (n - 3));
    }
    // A forest of stars and isolated nodes.
    Graph forest;
    forest.n = 50;
    for (int v = 2; v <= 20; v++) forest.edges.emplace_back(1, v);
    for (int v = 22; v <= 40; v += 2) forest.edges.emplace_back(v, v + 1);
    forest = ipm_test::scrambled(forest, rng);
    Ordering o = genqmd(forest);
    expect_permutation(o, 50);
    EXPECT_EQ(ipm_test::factor_size(forest, o.perm), 19 + 10);
    EXPECT_EQ(o.nofsub, 29);
}

TEST(QmdGenqmd, CompleteGraphCountsEverySubscript) {
    // No node of a complete graph meets another eliminated supernode than
    // the one of the step, so none is merged: every elimination adds its
    // exact degree, 11 + 10 + ... + 0.
    Graph k;
    k.n = 12;
    for (int u = 1; u <= 12; u++)
        for (int v = u + 1; v <= 12; v++) k.edges.emplace_back(u, v);
    Ordering o = genqmd(k);
    expect_permutation(o, 12);
    EXPECT_EQ(o.nofsub, 66);
}

// Fill of the factor under the quotient minimum degree ordering, relative to
// the exact minimum degree elimination of the reference, on grid graphs in
// their natural and in scrambled numberings and on random sparse graphs.
TEST(MatMinDegree, FillIsCloseToExactMinimumDegree) {
    std::mt19937 rng(17);
    struct Case {
        const char *what;
        Graph g;
    };
    std::vector<Case> cases;
    for (int k : {8, 15, 30}) {
        cases.push_back({"grid", ipm_test::grid(k)});
        cases.push_back({"scrambled grid", ipm_test::scrambled(ipm_test::grid(k), rng)});
    }
    for (int n : {100, 400}) {
        Graph g;
        g.n = n;
        std::uniform_int_distribution<int> node(1, n);
        for (int e = 0; e < 2 * n; e++) g.edges.emplace_back(node(rng), node(rng));
        cases.push_back({"random graph", g});
    }
    for (const Case &c : cases) {
        std::vector<int> perm = min_degree_perm(c.g);
        int fill = ipm_test::factor_size(c.g, perm);
        int reference = ipm_test::factor_size(c.g, ipm_test::reference_min_degree(c.g));
        std::vector<int> natural(c.g.n + 1);
        std::iota(natural.begin(), natural.end(), 0);
        int unordered = ipm_test::factor_size(c.g, natural);
        SCOPED_TRACE(testing::Message()
                     << c.what << ", " << c.g.n << " nodes: fill " << fill
                     << ", exact minimum degree " << reference << ", natural order " << unordered);
        EXPECT_LE(fill, 1.10 * reference);
        EXPECT_GE(fill, 0.90 * reference);
    }
}

} // namespace
