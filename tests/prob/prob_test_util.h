// Helpers of the problem object tests.

#ifndef OVIX_TESTS_PROB_PROB_TEST_UTIL_H
#define OVIX_TESTS_PROB_PROB_TEST_UTIL_H

#include <string>
#include <utility>
#include <vector>

#include "ovix/lpx.h"

namespace prob_test {

// A problem object that is deleted with the test.
class Prob {
  public:
    // The wrapper owns the object from here on, and the destructor hands it back to
    // lpx_delete_prob, so a test never deletes it itself.
    Prob() : lp_(lpx_create_prob()) {}
    // Delegating to Prob() first means the destructor still runs if something later in this
    // constructor throws. A count of zero is skipped because lpx_add_rows and lpx_add_cols treat
    // it as a fatal error.
    Prob(int m, int n) : Prob() {
        if (m > 0) lpx_add_rows(lp_, m);
        if (n > 0) lpx_add_cols(lp_, n);
    }
    // A copy would hold the same pointer, and the object would then be deleted twice.
    Prob(const Prob &) = delete;
    Prob &operator=(const Prob &) = delete;
    ~Prob() { lpx_delete_prob(lp_); }
    LPX *get() const { return lp_; }
    operator LPX *() const { return lp_; }
    LPX *operator->() const { return lp_; }

  private:
    LPX *lp_;
};

// (index, value) pairs of a row or column in list order.
using Entries = std::vector<std::pair<int, double>>;

// The library fills its arrays from index 1, so the buffers need n + 1 places for a full row, and
// slot 0 is dropped from the result.
inline Entries row_entries(LPX *lp, int i) {
    std::vector<int> ind(lp->n + 1);
    std::vector<double> val(lp->n + 1);
    int len = lpx_get_mat_row(lp, i, ind.data(), val.data());
    Entries e;
    for (int k = 1; k <= len; k++) e.emplace_back(ind[k], val[k]);
    return e;
}

inline Entries col_entries(LPX *lp, int j) {
    std::vector<int> ind(lp->m + 1);
    std::vector<double> val(lp->m + 1);
    int len = lpx_get_mat_col(lp, j, ind.data(), val.data());
    Entries e;
    for (int k = 1; k <= len; k++) e.emplace_back(ind[k], val[k]);
    return e;
}

// Checks the links of every list and record; returns a description of the
// first fault found, or an empty string.
inline std::string check_structure(LPX *lp) {
    // Elements are counted once along the row lists and once along the column lists, to be
    // compared with the pool at the end.
    long in_rows = 0, in_cols = 0;
    for (int i = 1; i <= lp->m; i++) {
        LPXROW *row = lp->row[i];
        if (row->i != i)
            return "row " + std::to_string(i) + " has number " + std::to_string(row->i);
        LPXAIJ *prev = nullptr;
        // The first element must have a null r_prev. The same check ends the walk on a list that
        // loops back, since an element met again still points to its first predecessor.
        for (LPXAIJ *a = row->ptr; a != nullptr; prev = a, a = a->r_next, in_rows++) {
            if (a->row != row) return "element in the list of row " + std::to_string(i);
            if (a->r_prev != prev) return "r_prev in row " + std::to_string(i);
            if (a->val == 0.0) return "zero element in row " + std::to_string(i);
        }
    }
    for (int j = 1; j <= lp->n; j++) {
        LPXCOL *col = lp->col[j];
        if (col->j != j)
            return "column " + std::to_string(j) + " has number " + std::to_string(col->j);
        LPXAIJ *prev = nullptr;
        for (LPXAIJ *a = col->ptr; a != nullptr; prev = a, a = a->c_next, in_cols++) {
            if (a->col != col) return "element in the list of column " + std::to_string(j);
            if (a->c_prev != prev) return "c_prev in column " + std::to_string(j);
        }
    }
    // This finds elements linked in one direction only or lost from both. With 12 elements in the
    // pool and one unlinked from its column, the counts are 12 / 11, pool 12.
    if (in_rows != lp->aij_pool->count || in_cols != lp->aij_pool->count)
        return "lists hold " + std::to_string(in_rows) + " / " + std::to_string(in_cols) +
               " elements, pool " + std::to_string(lp->aij_pool->count);
    return "";
}

} // namespace prob_test

#endif
