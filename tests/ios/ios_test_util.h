// Helpers of the integer optimization suite tests: a MIP held by the test,
// a callback that builds it at IOS_V_INIT and serves the other events with
// the ready-made routines (or with what a test adds), and captured messages.

#ifndef OVIX_TESTS_IOS_IOS_TEST_UTIL_H
#define OVIX_TESTS_IOS_IOS_TEST_UTIL_H

#include <functional>
#include <string>
#include <vector>

#include "ovix/ios.h"
#include "ovix/lpx.h"

namespace ios_test {

struct Bounds {
    int type; // IET_FR .. IET_FX
    double lb, ub;
};

struct Element {
    int i, j;
    double val;
};

// A mixed-integer program in the suite's terms.
struct Mip {
    int dir = IOS_MIN;
    double c0 = 0.0;
    std::vector<Bounds> rows;
    std::vector<Bounds> cols;
    std::vector<double> obj;  // obj[j - 1]
    std::vector<bool> is_int; // is_int[j - 1]
    std::vector<Element> a;   // 1-based i and j
    bool int_obj = false;

    int add_col(Bounds b, double c, bool integer) {
        cols.push_back(b), obj.push_back(c), is_int.push_back(integer);
        return static_cast<int>(cols.size());
    }
    int add_row(Bounds b, const std::vector<std::pair<int, double>> &coefs) {
        rows.push_back(b);
        int i = static_cast<int>(rows.size());
        for (auto [j, v] : coefs) a.push_back({i, j, v});
        return i;
    }
    double objective(const std::vector<double> &x) const; // x[j - 1]
};

// The MIP of a problem object (kinds LPX_IV become integer columns).
Mip mip_of(LPX *lp);

// Loads the MIP into the current subproblem (IOS_V_INIT).
void build_root(IOS *ios, const Mip &mip);

enum class Branch { kFirst, kLast, kDrtom };
enum class Select { kFifo, kLifo, kBest };

// What the callback does and what it saw.
struct Search {
    const Mip *mip = nullptr;
    Branch branch = Branch::kDrtom;
    Select select = Select::kLifo;
    int msg_lev = 0;
    // Run before the default action of an event; an action may set `handled`
    // to skip the default.
    std::function<void(IOS *, Search &)> action;
    bool handled = false;

    int events[IOS_V_TERM + 1] = {};
    std::vector<int> trace; // every event in order
    bool found = false;
    double best = 0.0;
    std::vector<double> x; // the incumbent's column values
    int nodes = 0;         // nodes created, read at IOS_V_TERM
};

// Cover cuts x(C) <= |C| - 1 (with complemented columns where a row has a
// negative coefficient) that the LP solution violates, for the rows
// sum a_j x_j <= b over binary columns; returns the number added.
int add_cover_cuts(IOS *ios);

// Whether every integer point has an integral objective value.
bool integral_objective(const Mip &mip);

// Runs ios_driver on the search; returns its result.
int run(Search &search);

// Lines printed by the library while alive; nothing reaches the standard output.
class Capture {
  public:
    Capture();
    ~Capture();
    const std::vector<std::string> &lines() const { return lines_; }
    bool has(const std::string &line) const;
    int count(const std::string &line) const;

  private:
    static int hook(void *info, const char *msg);
    std::vector<std::string> lines_;
};

} // namespace ios_test

#endif
