// Every branching rule with every backtracking rule reaches the optimum that
// an enumeration of all integer points finds, on small generated MIPs.

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "mip/mip_test_util.h"

namespace {

using mip_test::Bound;
using mip_test::Capture;
using mip_test::Elem;

// A generated MIP: integer columns 1..n_int, each in a known box, then
// continuous columns; every type of bounds and rows occurs.
struct Instance {
    int dir = LPX_MIN;
    int n_int = 0, n_cont = 0;
    std::vector<Bound> rows, cols;
    std::vector<Elem> elems;
    std::vector<double> cost;
    std::vector<int> box_lo, box_hi; // of the integer columns, 1-based

    LPX *build() const {
        LPX *lp = mip_test::make_lp(dir, rows, cols, elems, cost);
        lpx_set_class(lp, LPX_MIP);
        for (int j = 1; j <= n_int; j++) lpx_set_col_kind(lp, j, LPX_IV);
        lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
        return lp;
    }
};

Instance generate(std::mt19937 &rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Instance in;
    in.dir = pick(0, 1) ? LPX_MIN : LPX_MAX;
    in.n_int = pick(2, 5);
    in.n_cont = pick(0, 2);
    int n = in.n_int + in.n_cont;
    in.box_lo.assign(1 + in.n_int, 0);
    in.box_hi.assign(1 + in.n_int, 0);
    // Integer columns: a box, given as bounds or, for one-sided and free
    // columns, completed by a row on the column alone.
    for (int j = 1; j <= in.n_int; j++) {
        int lo = pick(-2, 1), hi = lo + pick(0, 3);
        in.box_lo[j] = lo;
        in.box_hi[j] = hi;
        switch (lo == hi ? 4 : pick(0, 3)) {
        case 0:
            in.cols.push_back({LPX_DB, double(lo), double(hi)});
            break;
        case 1:
            in.cols.push_back({LPX_LO, double(lo), 0});
            in.rows.push_back({LPX_UP, 0, double(hi)});
            in.elems.push_back({int(in.rows.size()), j, 1.0});
            break;
        case 2:
            in.cols.push_back({LPX_UP, 0, double(hi)});
            in.rows.push_back({LPX_LO, double(lo), 0});
            in.elems.push_back({int(in.rows.size()), j, 1.0});
            break;
        case 3:
            in.cols.push_back({LPX_FR, 0, 0});
            in.rows.push_back({LPX_DB, double(lo), double(hi)});
            in.elems.push_back({int(in.rows.size()), j, 2.0});
            in.rows.back().lb *= 2.0, in.rows.back().ub *= 2.0;
            break;
        default:
            in.cols.push_back({LPX_FX, double(lo), double(lo)});
            break;
        }
    }
    for (int j = 1; j <= in.n_cont; j++) in.cols.push_back({LPX_DB, -1.0, double(pick(1, 3))});
    // Constraints through a random point of the box, with some slack.
    int rows = pick(1, 4);
    for (int r = 0; r < rows; r++) {
        int i = int(in.rows.size()) + 1;
        double at = 0.0;
        for (int j = 1; j <= n; j++) {
            int a = pick(-3, 3);
            if (a == 0) continue;
            double x = j <= in.n_int ? pick(in.box_lo[j], in.box_hi[j]) : 0.5;
            in.elems.push_back({i, j, double(a)});
            at += a * x;
        }
        double slack = pick(0, 4) * 0.5;
        switch (pick(0, 3)) {
        case 0:
            in.rows.push_back({LPX_UP, 0, at + slack});
            break;
        case 1:
            in.rows.push_back({LPX_LO, at - slack, 0});
            break;
        case 2:
            in.rows.push_back({LPX_DB, at - slack, at + slack + 1.0});
            break;
        default:
            // An equation shifted off the lattice may leave no integer point.
            in.rows.push_back({LPX_FX, at + 0.5 * pick(0, 1), 0});
            break;
        }
    }
    // Objective: integral on the integer columns in most instances.
    in.cost.push_back(pick(0, 3) == 0 ? 0.5 : double(pick(-2, 2)));
    bool quarters = pick(0, 3) == 0;
    for (int j = 1; j <= n; j++)
        in.cost.push_back(j <= in.n_int && !quarters ? pick(-5, 5) : pick(-10, 10) * 0.25);
    return in;
}

struct Optimum {
    bool feasible = false;
    double value = 0.0;
};

// Every integer point of the box; the continuous columns, if any, by the
// simplex method with the integer columns fixed.
Optimum enumerate(const Instance &in) {
    LPX *lp = in.build();
    lpx_set_class(lp, LPX_LP);
    std::vector<int> x(1 + in.n_int);
    for (int j = 1; j <= in.n_int; j++) x[j] = in.box_lo[j];
    Optimum best;
    for (;;) {
        for (int j = 1; j <= in.n_int; j++) lpx_set_col_bnds(lp, j, LPX_FX, x[j], x[j]);
        lpx_std_basis(lp);
        EXPECT_EQ(lpx_simplex(lp), LPX_E_OK);
        if (lpx_get_prim_stat(lp) == LPX_P_FEAS) {
            EXPECT_EQ(lpx_get_status(lp), LPX_OPT);
            double z = lpx_get_obj_val(lp);
            if (!best.feasible || (in.dir == LPX_MIN ? z < best.value : z > best.value))
                best = {true, z};
        }
        int j = 1;
        while (j <= in.n_int && x[j] == in.box_hi[j]) x[j] = in.box_lo[j], j++;
        if (j > in.n_int) break;
        x[j]++;
    }
    lpx_delete_prob(lp);
    return best;
}

// Nodes removed from the tree, from the final progress line.
int nodes_of(const std::vector<std::string> &lines) {
    for (auto l = lines.rbegin(); l != lines.rend(); ++l) {
        size_t semi = l->rfind("; ");
        if ((*l)[0] == '+' && semi != std::string::npos) return std::atoi(l->c_str() + semi + 2);
    }
    return -1;
}

TEST(MipBruteForce, EveryRuleCombinationFindsTheEnumeratedOptimum) {
    std::mt19937 rng(20240611);
    int solved = 0, infeasible = 0, branched = 0, refused = 0;
    for (int t = 0; t < 300; t++) {
        Instance in = generate(rng);
        Optimum best = enumerate(in);
        LPX *lp = in.build();
        lpx_scale_prob(lp);
        if (!mip_test::solve_relaxation(lp)) {
            // The relaxation has no feasible point: neither has the MIP.
            EXPECT_EQ(lpx_get_status(lp), LPX_NOFEAS) << "instance " << t;
            EXPECT_FALSE(best.feasible) << "instance " << t;
            refused++;
            lpx_delete_prob(lp);
            continue;
        }
        for (int branch = 0; branch <= 3; branch++) {
            for (int btrack = 0; btrack <= 3; btrack++) {
                SCOPED_TRACE("instance " + std::to_string(t) + ", BRANCH " +
                             std::to_string(branch) + ", BTRACK " + std::to_string(btrack));
                lpx_set_int_parm(lp, LPX_K_BRANCH, branch);
                lpx_set_int_parm(lp, LPX_K_BTRACK, btrack);
                Capture cap;
                ASSERT_EQ(lpx_integer(lp), LPX_E_OK);
                if (!best.feasible) {
                    EXPECT_EQ(lpx_mip_status(lp), LPX_I_NOFEAS);
                } else {
                    ASSERT_EQ(lpx_mip_status(lp), LPX_I_OPT);
                    EXPECT_TRUE(mip_test::same_objective(lpx_mip_obj_val(lp), best.value))
                        << lpx_mip_obj_val(lp) << " against " << best.value;
                    EXPECT_LE(mip_test::mip_violation(lp), 1e-6);
                }
                if (branch == 2 && btrack == 2) branched += nodes_of(cap.lines) > 1;
            }
        }
        (best.feasible ? solved : infeasible)++;
        lpx_delete_prob(lp);
    }
    // The generator yields searches of every kind.
    EXPECT_GT(solved, 150);
    EXPECT_GT(infeasible, 20);
    EXPECT_GT(refused, 20);
    EXPECT_GT(branched, 80);
}

} // namespace
