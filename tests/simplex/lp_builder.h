// Small problem objects for the solver tests, and a print hook that keeps
// the lines the library prints.

#ifndef OVIX_TESTS_SIMPLEX_LP_BUILDER_H
#define OVIX_TESTS_SIMPLEX_LP_BUILDER_H

#include <string>
#include <vector>

#include "ovix/lib.h"
#include "ovix/lpx.h"

namespace lp_test {

struct Bound {
    int type;
    double lb, ub;
};

struct Elem {
    int i, j;
    double val;
};

// A problem object with the given rows, columns, elements and objective
// coefficients (cost[0] is the constant term).
inline LPX *make_lp(int dir, const std::vector<Bound> &rows, const std::vector<Bound> &cols,
                    const std::vector<Elem> &elems, const std::vector<double> &cost) {
    LPX *lp = lpx_create_prob();
    lpx_set_obj_dir(lp, dir);
    if (!rows.empty()) lpx_add_rows(lp, static_cast<int>(rows.size()));
    if (!cols.empty()) lpx_add_cols(lp, static_cast<int>(cols.size()));
    for (size_t i = 0; i < rows.size(); i++)
        lpx_set_row_bnds(lp, static_cast<int>(i + 1), rows[i].type, rows[i].lb, rows[i].ub);
    for (size_t j = 0; j < cols.size(); j++)
        lpx_set_col_bnds(lp, static_cast<int>(j + 1), cols[j].type, cols[j].lb, cols[j].ub);
    std::vector<int> ia(1), ja(1);
    std::vector<double> ar(1);
    for (const Elem &e : elems) {
        ia.push_back(e.i);
        ja.push_back(e.j);
        ar.push_back(e.val);
    }
    lpx_load_matrix(lp, static_cast<int>(elems.size()), ia.data(), ja.data(), ar.data());
    for (size_t j = 0; j < cost.size(); j++) lpx_set_obj_coef(lp, static_cast<int>(j), cost[j]);
    return lp;
}

// Keeps every line printed while it lives instead of writing it out.
class Capture {
  public:
    Capture() { lib_set_print_hook(this, keep); }
    ~Capture() { lib_set_print_hook(nullptr, nullptr); }
    Capture(const Capture &) = delete;
    Capture &operator=(const Capture &) = delete;
    std::vector<std::string> lines;

  private:
    static int keep(void *info, const char *msg) {
        static_cast<Capture *>(info)->lines.push_back(msg);
        return 1;
    }
};

} // namespace lp_test

#endif
