/*
 * Runs the ios_driver search on a MIP held by the test and records what happened. The Search
 * passed to run travels as the callback's info pointer, carrying the chosen rules in and the
 * results out. Each event is logged, offered to the test's action, then given a default response
 * unless the action set handled. The root is loaded during IOS_V_INIT, so the Mip that Search
 * points to must still exist when run is called. Capture works separately, collecting library
 * messages through a print hook.
 */
#include "ios/ios_test_util.h"

#include <algorithm>
#include <cmath>

#include "ovix/iet.h"
#include "ovix/lib.h"

namespace ios_test {

// x is 0-based and needs at least one entry per column; c0 is the constant term.
double Mip::objective(const std::vector<double> &x) const {
    double z = c0;
    for (size_t j = 0; j < cols.size(); j++) z += obj[j] * x[j];
    return z;
}

Mip mip_of(LPX *lp) {
    Mip mip;
    mip.dir = lpx_get_obj_dir(lp) == LPX_MIN ? IOS_MIN : IOS_MAX;
    mip.c0 = lpx_get_obj_coef(lp, 0);
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    for (int i = 1; i <= m; i++) {
        Bounds b;
        lpx_get_row_bnds(lp, i, &b.type, &b.lb, &b.ub);
        // Shifts the bound type from LPX to IET numbering, which relies on both listing the types
        // in the same order.
        b.type += IET_FR - LPX_FR;
        mip.rows.push_back(b);
    }
    for (int j = 1; j <= n; j++) {
        Bounds b;
        lpx_get_col_bnds(lp, j, &b.type, &b.lb, &b.ub);
        b.type += IET_FR - LPX_FR;
        mip.add_col(b, lpx_get_obj_coef(lp, j), lpx_get_col_kind(lp, j) == LPX_IV);
    }
    std::vector<int> ind(1 + n);
    std::vector<double> val(1 + n);
    for (int i = 1; i <= m; i++) {
        int len = lpx_get_mat_row(lp, i, ind.data(), val.data());
        for (int t = 1; t <= len; t++) mip.a.push_back({i, ind[t], val[t]});
    }
    // int_obj keeps its default of false; a caller wanting it set does so afterwards, for example
    // from integral_objective.
    return mip;
}

void build_root(IOS *ios, const Mip &mip) {
    int m = static_cast<int>(mip.rows.size()), n = static_cast<int>(mip.cols.size());
    ios_set_obj_dir(ios, mip.dir);
    if (m > 0) ios_add_rows(ios, m);
    if (n > 0) ios_add_cols(ios, n);
    for (int i = 1; i <= m; i++) {
        const Bounds &b = mip.rows[i - 1];
        ios_set_row_bnds(ios, i, b.type, b.lb, b.ub);
    }
    for (int j = 1; j <= n; j++) {
        const Bounds &b = mip.cols[j - 1];
        ios_set_col_bnds(ios, j, b.type, b.lb, b.ub);
        if (mip.is_int[j - 1]) ios_set_col_kind(ios, j, IOS_INT);
        ios_set_obj_coef(ios, j, mip.obj[j - 1]);
    }
    ios_set_obj_coef(ios, 0, mip.c0);
    // Regroups the row-ordered elements by column. Slot 0 is a placeholder for 1-based arrays, so
    // a column with two elements has size 3 and passes length 2.
    std::vector<std::vector<int>> ind(1 + n, std::vector<int>(1));
    std::vector<std::vector<double>> val(1 + n, std::vector<double>(1));
    for (const Element &e : mip.a) ind[e.j].push_back(e.i), val[e.j].push_back(e.val);
    for (int j = 1; j <= n; j++)
        ios_set_mat_col(ios, j, static_cast<int>(ind[j].size()) - 1, ind[j].data(), val[j].data());
    ios->int_obj = mip.int_obj;
}

// Looks greedily for one violated cover per row, so it can miss some. m is read before the loop,
// so rows added here are not scanned themselves.
int add_cover_cuts(IOS *ios) {
    int m = ios_get_num_rows(ios), n = ios_get_num_cols(ios), added = 0;
    std::vector<int> ind(1 + n);
    std::vector<double> val(1 + n), x(1 + n);
    for (int j = 1; j <= n; j++) ios_get_col_soln(ios, j, &x[j], nullptr);
    struct Item {
        int j;
        double a, z; // coefficient and value of the (complemented) column
        bool complemented;
    };
    for (int i = 1; i <= m; i++) {
        double lb, ub;
        if (ios_get_row_bnds(ios, i, &lb, &ub) != IET_UP) continue;
        int len = ios_get_mat_row(ios, i, ind.data(), val.data());
        std::vector<Item> items;
        double b = ub;
        for (int t = 1; t <= len; t++) {
            int j = ind[t];
            double clb, cub;
            // Stopping at a column that is not binary leaves items shorter than len, which rejects
            // the row below.
            if (ios_get_col_kind(ios, j) != IOS_INT ||
                ios_get_col_bnds(ios, j, &clb, &cub) != IET_DB || clb != 0.0 || cub != 1.0)
                break;
            bool neg = val[t] < 0.0;
            // Substituting x = 1 - x' makes the coefficient positive: 2x1 - 3x2 <= 1 becomes 2x1 +
            // 3x2' <= 4.
            if (neg) b -= val[t];
            items.push_back({j, std::fabs(val[t]), neg ? 1.0 - x[j] : x[j], neg});
        }
        if (static_cast<int>(items.size()) != len || len < 2) continue;
        // Columns that cost the least slack per unit of weight enter the cover first.
        std::sort(items.begin(), items.end(), [](const Item &p, const Item &q) {
            return (1.0 - p.z) / p.a < (1.0 - q.z) / q.a;
        });
        double weight = 0.0, slack = 0.0;
        int k = 0;
        while (k < len && weight <= b) weight += items[k].a, slack += 1.0 - items[k].z, k++;
        // Without enough weight there is no cover. The cut is violated only when the slack is
        // below 1, here by a margin of 1e-6.
        if (weight <= b || slack >= 1.0 - 1e-6) continue;
        std::vector<int> cind(1);
        std::vector<double> cval(1);
        // Complemented columns are turned back into x, each lowering the right side by 1. In the
        // example above both columns form the cover, giving x1 - x2 <= 0.
        double rhs = k - 1.0;
        for (int t = 0; t < k; t++) {
            cind.push_back(items[t].j);
            cval.push_back(items[t].complemented ? -1.0 : 1.0);
            if (items[t].complemented) rhs -= 1.0;
        }
        int r = ios_add_rows(ios, 1);
        ios_set_row_bnds(ios, r, IET_UP, 0.0, rhs);
        ios_set_mat_row(ios, r, k, cind.data(), cval.data());
        added++;
    }
    return added;
}

// A sufficient test: the constant must be integral, and each column with a nonzero cost must be
// integer with an integral cost.
bool integral_objective(const Mip &mip) {
    if (mip.c0 != std::floor(mip.c0)) return false;
    for (size_t j = 0; j < mip.cols.size(); j++)
        if (mip.obj[j] != 0.0 && (!mip.is_int[j] || mip.obj[j] != std::floor(mip.obj[j])))
            return false;
    return true;
}

namespace {

int choose_branch(IOS *ios, Branch rule, int *next) {
    switch (rule) {
    case Branch::kFirst:
        return ios_branch_first(ios, next);
    case Branch::kLast:
        return ios_branch_last(ios, next);
    default:
        return ios_branch_drtom(ios, next);
    }
}

int choose_node(IOS *ios, Select rule) {
    switch (rule) {
    case Select::kFifo:
        return ios_select_fifo(ios);
    case Select::kLifo:
        return ios_select_lifo(ios);
    default:
        break;
    }
    int chosen = 0;
    double best = 0.0;
    for (int p = ios_get_next_node(ios, 0); p != 0; p = ios_get_next_node(ios, p)) {
        double bound = static_cast<IOSNPD *>(iet_get_node_link(ios->tree, p))->bound;
        bool better = ios->dir == IOS_MIN ? bound < best : bound > best;
        // The first node is taken unconditionally, so the initial best does not matter; on equal
        // bounds the earlier node stays.
        if (chosen == 0 || better) chosen = p, best = bound;
    }
    return chosen;
}

void callback(IOS *ios, void *info) {
    Search &s = *static_cast<Search *>(info);
    s.events[ios->event]++;
    s.trace.push_back(ios->event);
    // Cleared for each event so that an action's choice does not carry over to the next one.
    s.handled = false;
    // Set before the action runs, so an action can still override it.
    if (ios->event == IOS_V_INIT) ios->msg_lev = s.msg_lev;
    if (s.action) s.action(ios, s);
    if (s.handled) return;
    switch (ios->event) {
    case IOS_V_INIT:
        if (s.mip != nullptr) build_root(ios, *s.mip);
        break;
    // Each new solution overwrites the last. An action that sets handled here also prevents found,
    // best and x from being recorded.
    case IOS_V_INTSOL: {
        s.found = true;
        s.best = ios->best;
        int n = ios_get_num_cols(ios);
        s.x.assign(n, 0.0);
        for (int j = 1; j <= n; j++) ios_get_col_soln(ios, j, &s.x[j - 1], nullptr);
        break;
    }
    case IOS_V_BRANCH: {
        int next = 0;
        int j = choose_branch(ios, s.branch, &next);
        ios_branch_on(ios, j, next);
        break;
    }
    case IOS_V_SELECT:
        ios_select_node(ios, choose_node(ios, s.select));
        break;
    case IOS_V_TERM:
        iet_get_tree_size(ios->tree, nullptr, nullptr, &s.nodes);
        break;
    default:
        break;
    }
}

} // namespace

// Nothing in search is reset, so reusing an object adds to its events and trace.
int run(Search &search) {
    return ios_driver(callback, &search);
}

// The hook receives this object's address, so the object must not move while capturing.
Capture::Capture() {
    lib_set_print_hook(this, hook);
}

// Clears the hook instead of restoring an earlier one, so captures should not overlap.
Capture::~Capture() {
    lib_set_print_hook(nullptr, nullptr);
}

// Stores one entry per call; the nonzero result keeps the message off the standard output.
int Capture::hook(void *info, const char *msg) {
    static_cast<Capture *>(info)->lines_.emplace_back(msg);
    return 1;
}

bool Capture::has(const std::string &line) const {
    return count(line) > 0;
}

// Compares whole entries, not substrings.
int Capture::count(const std::string &line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

} // namespace ios_test
