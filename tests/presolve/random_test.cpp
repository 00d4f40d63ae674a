// Small random LPs of every shape the presolver works on (fixed, free and
// singleton columns, singleton, forcing, equality and range rows, both
// senses) solved with and without it: the same outcome, and a recovered
// solution that is optimal as it stands and, where the optimum is unique,
// the very one a direct solve finds.

#include <cmath>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "presolve/presolve_util.h"

namespace {

struct Random {
    std::mt19937 gen;
    explicit Random(unsigned seed) : gen(seed) {}
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
    bool one_in(int k) { return uniform(1, k) == 1; }
};

// Bounds of a row or column of a random type over small integers and halves.
lp_test::Bound random_bound(Random &rnd) {
    double lb = rnd.uniform(-4, 4) + (rnd.one_in(4) ? 0.5 : 0.0), ub = lb + rnd.uniform(1, 5);
    switch (rnd.uniform(0, 9)) {
    case 0:
        return {LPX_FR, 0, 0};
    case 1:
    case 2:
        return {LPX_LO, lb, 0};
    case 3:
    case 4:
        return {LPX_UP, 0, ub};
    case 5:
    case 6:
    case 7:
        return {LPX_DB, lb, ub};
    default:
        return {LPX_FX, lb, lb};
    }
}

bool has_lower(const lp_test::Bound &b) {
    return b.type == LPX_LO || b.type == LPX_DB || b.type == LPX_FX;
}

bool has_upper(const lp_test::Bound &b) {
    return b.type == LPX_UP || b.type == LPX_DB || b.type == LPX_FX;
}

// Most problems are built around a point x0 within the column bounds, their
// rows holding x0 or the least activity of the row (a forcing row) at one
// of their bounds or inside them, so that they are mostly feasible.
LPX *random_lp(unsigned seed) {
    Random rnd(seed);
    int m = rnd.uniform(1, 7), n = rnd.uniform(1, 8);
    std::vector<lp_test::Bound> rows, cols;
    std::vector<lp_test::Elem> elems;
    std::vector<double> cost{static_cast<double>(rnd.uniform(-3, 3))}, x0(1 + n);
    for (int j = 1; j <= n; j++) {
        lp_test::Bound b = random_bound(rnd);
        cols.push_back(b);
        double lo = has_lower(b) ? b.lb : (has_upper(b) ? b.ub - 3 : -3);
        double hi = has_upper(b) ? b.ub : lo + 3;
        int at = rnd.uniform(0, 2);
        x0[j] = at == 0 ? lo : at == 1 ? hi : lo + rnd.uniform(0, static_cast<int>(hi - lo));
        cost.push_back(rnd.one_in(4) ? 0.0 : rnd.uniform(-5, 5) * (rnd.one_in(3) ? 0.5 : 1.0));
    }
    bool near_x0 = !rnd.one_in(5);
    for (int i = 1; i <= m; i++) {
        bool singleton = rnd.one_in(6);
        double density = 0.2 + 0.1 * rnd.uniform(0, 6), activity = 0.0, least = 0.0;
        bool least_finite = true;
        for (int j = 1, len = 0; j <= n; j++) {
            if (singleton ? len > 0 || !rnd.one_in(n - j + 1) : rnd.uniform(1, 100) > 100 * density)
                continue;
            double a = rnd.uniform(1, 4) * (rnd.one_in(2) ? 1.0 : -1.0);
            if (rnd.one_in(4)) a *= rnd.one_in(2) ? 0.5 : 1.0 / 3.0;
            elems.push_back({i, j, a});
            len++;
            activity += a * x0[j];
            const lp_test::Bound &b = cols[j - 1];
            if (a > 0 ? has_lower(b) : has_upper(b))
                least += a * (a > 0 ? b.lb : b.ub);
            else
                least_finite = false;
        }
        lp_test::Bound b = random_bound(rnd);
        if (near_x0) {
            bool forcing = least_finite && rnd.one_in(4);
            double base = forcing ? least : activity;
            b.lb = base - (forcing || rnd.one_in(3) ? 0 : rnd.uniform(1, 4));
            b.ub = base + (rnd.one_in(3) ? 0 : rnd.uniform(1, 4));
            if (b.type == LPX_FX) b.lb = b.ub = base;
            if (b.type == LPX_DB && b.lb == b.ub) b.ub += 1;
        }
        rows.push_back(b);
    }
    LPX *lp = lp_test::make_lp(rnd.one_in(2) ? LPX_MAX : LPX_MIN, rows, cols, elems, cost);
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    return lp;
}

struct Var {
    int stat;
    double prim, dual;
};

// Variables k = 1..m+n, rows first.
std::vector<Var> solution(LPX *lp) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    std::vector<Var> x(1 + m + n);
    for (int k = 1; k <= m + n; k++) {
        if (k <= m)
            lpx_get_row_info(lp, k, &x[k].stat, &x[k].prim, &x[k].dual);
        else
            lpx_get_col_info(lp, k - m, &x[k].stat, &x[k].prim, &x[k].dual);
    }
    return x;
}

// An optimum that is unique with a unique basis: every basic variable
// strictly inside its bounds, every non-basic one that is not fixed with a
// non-zero reduced cost.
bool nondegenerate(LPX *lp, const std::vector<Var> &x) {
    int m = lpx_get_num_rows(lp);
    for (size_t k = 1; k < x.size(); k++) {
        int type;
        double lb, ub;
        if (static_cast<int>(k) <= m)
            lpx_get_row_bnds(lp, static_cast<int>(k), &type, &lb, &ub);
        else
            lpx_get_col_bnds(lp, static_cast<int>(k) - m, &type, &lb, &ub);
        lp_test::Bound b{type, lb, ub};
        if (x[k].stat == LPX_BS) {
            if ((has_lower(b) && x[k].prim < lb + 1e-6) || (has_upper(b) && x[k].prim > ub - 1e-6))
                return false;
        } else if (x[k].stat != LPX_NS && std::fabs(x[k].dual) < 1e-6) {
            return false;
        }
    }
    return true;
}

bool near(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * (1.0 + std::fabs(a));
}

void expect_same_solution(const std::vector<Var> &x, const std::vector<Var> &y) {
    ASSERT_EQ(x.size(), y.size());
    for (size_t k = 1; k < x.size(); k++) {
        SCOPED_TRACE(testing::Message() << "variable " << k);
        EXPECT_EQ(x[k].stat, y[k].stat);
        EXPECT_PRED2(near, x[k].prim, y[k].prim);
        EXPECT_PRED2(near, x[k].dual, y[k].dual);
    }
}

TEST(LppRandom, PresolvedSolveAgreesWithTheDirectOne) {
    std::set<int> types_seen;
    int unique_optima = 0;
    for (unsigned seed = 1; seed <= 3000; seed++) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        LPX *direct = random_lp(seed), *presolved = random_lp(seed);
        for (int type : presolve_test::presolve(direct).types) types_seen.insert(type);
        int direct_ret = lpx_simplex(direct);
        lpx_set_int_parm(presolved, LPX_K_PRESOL, 1);
        ovx_test::MemSnapshot snap;
        int ret = lpx_simplex(presolved);
        EXPECT_TRUE(snap.unchanged()) << "memory left allocated";
        ASSERT_EQ(direct_ret, LPX_E_OK);
        switch (lpx_get_status(direct)) {
        case LPX_OPT: {
            ASSERT_EQ(ret, LPX_E_OK);
            ASSERT_EQ(lpx_get_status(presolved), LPX_OPT);
            EXPECT_PRED2(near, lpx_get_obj_val(direct), lpx_get_obj_val(presolved));
            for (int scaled : {0, 1}) {
                LPXKKT kkt;
                lpx_check_kkt(presolved, scaled, &kkt);
                for (int q : {kkt.pe_quality, kkt.pb_quality, kkt.de_quality, kkt.db_quality})
                    EXPECT_TRUE(q == 'H' || q == 'M') << "quality " << static_cast<char>(q);
            }
            std::vector<Var> recovered = solution(presolved);
            if (nondegenerate(direct, solution(direct))) {
                unique_optima++;
                expect_same_solution(solution(direct), recovered);
            }
            // The recovered basis is optimal, and its statuses give back the
            // recovered values.
            int iters = lpx_get_int_parm(presolved, LPX_K_ITCNT);
            lpx_set_int_parm(presolved, LPX_K_PRESOL, 0);
            EXPECT_EQ(lpx_simplex(presolved), LPX_E_OK);
            EXPECT_EQ(lpx_get_int_parm(presolved, LPX_K_ITCNT), iters);
            expect_same_solution(recovered, solution(presolved));
            break;
        }
        case LPX_NOFEAS:
            // An infeasible problem may also be found to be dual infeasible.
            EXPECT_TRUE(ret == LPX_E_NOPFS || ret == LPX_E_NODFS) << ret;
            EXPECT_EQ(lpx_get_status(presolved), LPX_UNDEF);
            break;
        case LPX_UNBND:
            EXPECT_EQ(ret, LPX_E_NODFS);
            EXPECT_EQ(lpx_get_status(presolved), LPX_UNDEF);
            break;
        default:
            ADD_FAILURE() << "direct solve ends with status " << lpx_get_status(direct);
        }
        lpx_delete_prob(direct);
        lpx_delete_prob(presolved);
        if (HasFailure()) break;
    }
    // The problems reach every transformation, and enough of them have one
    // optimal basis for the comparison to mean something.
    EXPECT_EQ(types_seen.size(), 9u);
    EXPECT_GT(unique_optima, 100);
}

} // namespace
