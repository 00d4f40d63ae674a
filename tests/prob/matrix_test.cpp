// Constraint matrix: list orders after each way of building it, rejection of
// duplicates and zeros, and a long random edit sequence against a plain map.

#include <algorithm>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "prob/prob_test_util.h"

using prob_test::col_entries;
using prob_test::Entries;
using prob_test::Prob;
using prob_test::row_entries;

namespace {

// Holds a matrix in the one-based form that lpx_load_matrix takes. Each array starts with an
// unused element 0, and the elements keep the order in which the test lists them, which the
// list-order checks and the positions in the messages depend on.
struct Triplets {
    std::vector<int> ia{0}, ja{0};
    std::vector<double> ar{0};
    Triplets(std::initializer_list<std::tuple<int, int, double>> list) {
        // The three arrays grow together, so position k describes the same element in each.
        for (auto [i, j, v] : list) ia.push_back(i), ja.push_back(j), ar.push_back(v);
    }
    // Leaves out the unused slot 0; an empty list therefore gives 0.
    int ne() const { return static_cast<int>(ia.size()) - 1; }
    void load(LPX *lp) const { lpx_load_matrix(lp, ne(), ia.data(), ja.data(), ar.data()); }
};

} // namespace

TEST(Matrix, ListOrdersAfterLoadSetAndOrder) {
    Prob lp(3, 3);
    Triplets t{{1, 2, 12}, {1, 1, 11}, {2, 3, 23}, {3, 1, 31}, {1, 3, 13}, {2, 1, 21}};
    t.load(lp);
    EXPECT_EQ(lpx_get_num_nz(lp), 6);
    // Row lists in the reverse of the input, column lists by decreasing row.
    EXPECT_EQ(row_entries(lp, 1), (Entries{{3, 13}, {1, 11}, {2, 12}}));
    EXPECT_EQ(row_entries(lp, 2), (Entries{{1, 21}, {3, 23}}));
    EXPECT_EQ(row_entries(lp, 3), (Entries{{1, 31}}));
    // Column 1 is given rows 1, 3, 2. The mere reverse of that would be 2, 3, 1, so this check
    // tells decreasing row order from reversed input.
    EXPECT_EQ(col_entries(lp, 1), (Entries{{3, 31}, {2, 21}, {1, 11}}));
    EXPECT_EQ(col_entries(lp, 2), (Entries{{1, 12}}));
    EXPECT_EQ(col_entries(lp, 3), (Entries{{2, 23}, {1, 13}}));
    EXPECT_EQ(prob_test::check_structure(lp), "");

    // A replaced column holds the reverse of its input; its elements go to
    // the front of the crossing row lists.
    const int ind[] = {0, 1, 3};
    const double val[] = {0, -12, -32};
    lpx_set_mat_col(lp, 2, 2, ind, val);
    EXPECT_EQ(col_entries(lp, 2), (Entries{{3, -32}, {1, -12}}));
    // The old (1,2) stood last in row 1. Its replacement is a new element linked at the front, not
    // the old one with a changed value.
    EXPECT_EQ(row_entries(lp, 1), (Entries{{2, -12}, {3, 13}, {1, 11}}));
    EXPECT_EQ(row_entries(lp, 3), (Entries{{2, -32}, {1, 31}}));
    // One element of column 2 is dropped and two are added: 6 - 1 + 2 = 7.
    EXPECT_EQ(lpx_get_num_nz(lp), 7);

    const int rind[] = {0, 3, 2};
    const double rval[] = {0, 23.5, 22};
    // Row 2 held columns 1 and 3. Column 1 is dropped, column 2 is new, and column 3 gets a new
    // value, so the total stays at 7.
    lpx_set_mat_row(lp, 2, 2, rind, rval);
    EXPECT_EQ(row_entries(lp, 2), (Entries{{2, 22}, {3, 23.5}}));
    EXPECT_EQ(col_entries(lp, 1), (Entries{{3, 31}, {1, 11}})) << "the old (2,1) is gone";
    EXPECT_EQ(col_entries(lp, 2), (Entries{{2, 22}, {3, -32}, {1, -12}}));
    // The new 23.5 takes the front of column 3, ahead of the untouched element of row 1.
    EXPECT_EQ(col_entries(lp, 3), (Entries{{2, 23.5}, {1, 13}}));
    EXPECT_EQ(prob_test::check_structure(lp), "");

    // Sorts the row lists by column and the column lists by row without changing any element.
    lpx_order_matrix(lp);
    EXPECT_EQ(row_entries(lp, 1), (Entries{{1, 11}, {2, -12}, {3, 13}}));
    EXPECT_EQ(row_entries(lp, 2), (Entries{{2, 22}, {3, 23.5}}));
    EXPECT_EQ(row_entries(lp, 3), (Entries{{1, 31}, {2, -32}}));
    EXPECT_EQ(col_entries(lp, 1), (Entries{{1, 11}, {3, 31}}));
    EXPECT_EQ(col_entries(lp, 2), (Entries{{1, -12}, {2, 22}, {3, -32}}));
    EXPECT_EQ(col_entries(lp, 3), (Entries{{1, 13}, {2, 23.5}}));
    EXPECT_EQ(prob_test::check_structure(lp), "");

    // Length 0 empties, and the queries accept null arrays.
    lpx_set_mat_row(lp, 2, 0, nullptr, nullptr);
    // With null arrays only the length comes back. Column 2 had three elements and lost the one in
    // row 2.
    EXPECT_EQ(lpx_get_mat_row(lp, 2, nullptr, nullptr), 0);
    EXPECT_EQ(lpx_get_mat_col(lp, 2, nullptr, nullptr), 2);
    lpx_set_mat_col(lp, 1, 0, nullptr, nullptr);
    // From 7 elements, emptying row 2 removes two and emptying column 1 removes (1,1) and (3,1).
    // What remains is (1,2), (1,3) and (3,2).
    EXPECT_EQ(lpx_get_num_nz(lp), 3);
    EXPECT_EQ(prob_test::check_structure(lp), "");

    // A new load replaces everything; ne = 0 empties.
    lpx_load_matrix(lp, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(lpx_get_num_nz(lp), 0);
    // The matrix is 3 by 3, so one counter covers both rows and columns.
    for (int k = 1; k <= 3; k++) {
        EXPECT_EQ(lpx_get_mat_row(lp, k, nullptr, nullptr), 0);
        EXPECT_EQ(lpx_get_mat_col(lp, k, nullptr, nullptr), 0);
    }
}

TEST(MatrixDeathTest, BadElementsAreRejected) {
    Prob lp(2, 3);
    struct Case {
        Triplets t;
        const char *msg;
    };
    // A duplicate is reported at the last position of the repeated element: with (2,3) at
    // positions 1, 2 and 4 the message names 4. The range cases step just outside the 2 by 3
    // problem, with row 3 and column 0.
    const Case loads[] = {
        {{{1, 1, 1}, {2, 2, 1}, {1, 1, 2}},
         "lpx_load_mat: ia[3] = 1; ja[3] = 1; duplicate elements not allowed"},
        {{{2, 3, 1}, {2, 3, 2}, {1, 1, 1}, {2, 3, 4}},
         "lpx_load_mat: ia[4] = 2; ja[4] = 3; duplicate elements not allowed"},
        {{{1, 2, 1}, {1, 2, 2}, {2, 2, 1}},
         "lpx_load_mat: ia[2] = 1; ja[2] = 2; duplicate elements not allowed"},
        {{{1, 1, 1}, {3, 1, 1}}, "lpx_load_matrix: ia[2] = 3; row index out of range"},
        {{{1, 0, 1}}, "lpx_load_matrix: ja[1] = 0; column index out of range"},
        {{{1, 1, 1}, {2, 1, 0.0}}, "lpx_load_matrix: ar[2] = 0; zero element not allowed"},
    };
    for (const Case &c : loads) EXPECT_FAULT(c.t.load(lp), c.msg);
    EXPECT_FAULT(lpx_load_matrix(lp, -1, nullptr, nullptr, nullptr),
                 "lpx_load_matrix: ne = -1; invalid number of matrix elements");

    // These arrays are shared by the calls below, and the length decides what each call sees. The
    // first two entries of dup are the distinct indices 2 and 1; only with length 3 does it
    // contain a duplicate.
    const int dup[] = {0, 2, 1, 2};
    const int out[] = {0, 1, 4};
    const int rows_out[] = {0, 3};
    const double ones[] = {0, 1, 1, 1};
    const double zero2[] = {0, 1, 0};
    EXPECT_FAULT(lpx_set_mat_row(lp, 1, 3, dup, ones),
                 "lpx_set_mat_row: i = 1; ind[3] = 2; duplicate column indices not allowed");
    EXPECT_FAULT(lpx_set_mat_row(lp, 2, 2, out, ones),
                 "lpx_set_mat_row: i = 2; ind[2] = 4; column index out of range");
    // Both indices are valid at this length, so the zero in the second value is the only thing to
    // reject.
    EXPECT_FAULT(lpx_set_mat_row(lp, 2, 2, dup, zero2),
                 "lpx_set_mat_row: i = 2; ind[2] = 1; zero element not allowed");
    // A row can have at most n = 3 elements. The arrays hold no fourth one, so the length has to
    // be refused before the elements are read.
    EXPECT_FAULT(lpx_set_mat_row(lp, 1, 4, dup, ones),
                 "lpx_set_mat_row: i = 1; len = 4; invalid row length");
    EXPECT_FAULT(lpx_set_mat_row(lp, 1, -1, dup, ones),
                 "lpx_set_mat_row: i = 1; len = -1; invalid row length");
    // The row number is checked even for length 0, which would only empty the row.
    EXPECT_FAULT(lpx_set_mat_row(lp, 3, 0, dup, ones),
                 "lpx_set_mat_row: i = 3; row number out of range");
    const int dup_rows[] = {0, 2, 2};
    EXPECT_FAULT(lpx_set_mat_col(lp, 3, 2, dup_rows, ones),
                 "lpx_set_mat_col: j = 3; ind[2] = 2; duplicate row indices not allowed");
    EXPECT_FAULT(lpx_set_mat_col(lp, 1, 1, rows_out, ones),
                 "lpx_set_mat_col: j = 1; ind[1] = 3; row index out of range");
    EXPECT_FAULT(lpx_set_mat_col(lp, 1, 2, dup, zero2),
                 "lpx_set_mat_col: j = 1; ind[2] = 1; zero element not allowed");
    // Length 3 is legal for a row but not for a column, since m is 2. The length is therefore
    // reported here, although the same indices also contain a duplicate.
    EXPECT_FAULT(lpx_set_mat_col(lp, 1, 3, dup, ones),
                 "lpx_set_mat_col: j = 1; len = 3; invalid column length");
    EXPECT_FAULT(lpx_set_mat_col(lp, 0, 0, dup, ones),
                 "lpx_set_mat_col: j = 0; column number out of range");
    EXPECT_FAULT(lpx_get_mat_row(lp, 0, nullptr, nullptr),
                 "lpx_get_mat_row: i = 0; row number out of range");
    EXPECT_FAULT(lpx_get_mat_col(lp, 4, nullptr, nullptr),
                 "lpx_get_mat_col: j = 4; column number out of range");
}

// Random edits of every kind, checked after each step against a map of the
// elements; ordering is checked where the result is sorted.
TEST(Matrix, RandomEditsAgreeWithAMap) {
    // A fixed seed makes a failing step repeatable with the same standard library. The generator's
    // output is fixed by the standard, but that of the distributions and of std::shuffle is not.
    std::mt19937 gen(20240611);
    // Both ends are included. All random choices draw from the one generator, so adding a draw
    // changes every later step.
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    Prob lp(8, 10);
    std::map<std::pair<int, int>, double> ref; // (i, j) -> a_ij
    // Each new element takes a fresh number, so an element that lands in the wrong place or keeps
    // an old value cannot pass for the right one. The numbers start at 1, and none is ever zero.
    double next_val = 1;
    for (int step = 0; step < 600; step++) {
        // Sizes before the edit. The checks at the end of the step read lp->m and lp->n again,
        // since the edit may have changed them.
        int m = lp->m, n = lp->n;
        switch (uniform(0, 6)) {
        case 0: { // replace a row
            int i = uniform(1, m);
            std::vector<int> cols(n);
            for (int j = 0; j < n; j++) cols[j] = j + 1;
            // Taking the first len entries of a shuffled column list gives distinct indices in
            // random order; a repeated index would be rejected.
            std::shuffle(cols.begin(), cols.end(), gen);
            // Zero is possible and empties the row.
            int len = uniform(0, n);
            std::vector<int> ind{0};
            std::vector<double> val{0};
            // The call replaces the whole row, so the map must forget all its old elements before
            // it receives the new ones.
            std::erase_if(ref, [&](const auto &e) { return e.first.first == i; });
            for (int k = 0; k < len; k++) {
                ind.push_back(cols[k]);
                val.push_back(next_val);
                ref[{i, cols[k]}] = next_val++;
            }
            lpx_set_mat_row(lp, i, len, ind.data(), val.data());
            break;
        }
        case 1: { // replace a column
            int j = uniform(1, n);
            std::vector<int> ind{0};
            std::vector<double> val{0};
            std::erase_if(ref, [&](const auto &e) { return e.first.second == j; });
            // Each row is taken with probability 1/3. Going through the rows once keeps the
            // indices distinct, and the negative values mark elements that came from a column
            // edit.
            for (int i = 1; i <= m; i++)
                if (uniform(0, 2) == 0) {
                    ind.push_back(i);
                    val.push_back(-next_val);
                    ref[{i, j}] = -next_val++;
                }
            lpx_set_mat_col(lp, j, static_cast<int>(ind.size()) - 1, ind.data(), val.data());
            break;
        }
        case 2:
        case 3: { // delete rows or columns, renumbering the map alike
            bool rows = uniform(0, 1) == 0;
            int count = rows ? m : n;
            // At most two are deleted, so at least one row and one column always remain. The draws
            // uniform(1, m) and uniform(1, n) need that.
            if (count < 3) break;
            std::vector<int> num{0};
            std::vector<bool> gone(count + 1);
            for (int k = 0, want = uniform(1, 2); k < want; k++) {
                int x = uniform(1, count);
                // A number drawn twice is listed once, so the list may hold one number although
                // two were wanted.
                if (!gone[x]) gone[x] = true, num.push_back(x);
            }
            std::vector<int> renum(count + 1);
            // Survivors are numbered consecutively in their old order and deleted ones get 0.
            // Deleting 2 and 4 of five gives 1, 0, 2, 0, 3.
            for (int x = 1, kept = 0; x <= count; x++) renum[x] = gone[x] ? 0 : ++kept;
            std::map<std::pair<int, int>, double> moved;
            // Map keys cannot be changed in place, so the renumbered elements go into a new map.
            // The reference x selects the row or the column half of the copied key, which lets one
            // loop serve both kinds of deletion.
            for (auto [key, v] : ref) {
                std::pair<int, int> ij = key;
                int &x = rows ? ij.first : ij.second;
                if (renum[x] == 0) continue;
                x = renum[x];
                moved[ij] = v;
            }
            ref = moved;
            if (rows)
                lpx_del_rows(lp, static_cast<int>(num.size()) - 1, num.data());
            else
                lpx_del_cols(lp, static_cast<int>(num.size()) - 1, num.data());
            break;
        }
        // New rows and columns are empty, so the map needs no change.
        case 4: // grow
            if (uniform(0, 1) == 0)
                lpx_add_rows(lp, uniform(1, 3));
            else
                lpx_add_cols(lp, uniform(1, 3));
            break;
        case 5: { // reload with a random subset
            std::vector<int> ia{0}, ja{0};
            std::vector<double> ar{0};
            // A load discards all earlier elements, so the map starts afresh too.
            ref.clear();
            for (int i = 1; i <= m; i++)
                for (int j = 1; j <= n; j++)
                    if (uniform(0, 3) == 0) {
                        ia.push_back(i), ja.push_back(j), ar.push_back(next_val);
                        ref[{i, j}] = next_val++;
                    }
            // Input order must not matter for the contents.
            std::vector<int> perm(ia.size() - 1);
            // Holds the positions 1 to ne, leaving out the placeholder at 0.
            for (size_t k = 0; k < perm.size(); k++) perm[k] = static_cast<int>(k) + 1;
            std::shuffle(perm.begin(), perm.end(), gen);
            std::vector<int> pia{0}, pja{0};
            std::vector<double> par{0};
            // All three arrays follow the same permutation, so every value stays with its indices.
            for (int k : perm) pia.push_back(ia[k]), pja.push_back(ja[k]), par.push_back(ar[k]);
            lpx_load_matrix(lp, static_cast<int>(perm.size()), pia.data(), pja.data(), par.data());
            break;
        }
        default:
            // Sorting changes only the order within the lists, so the map stays as it is.
            lpx_order_matrix(lp);
            break;
        }
        // Structure is checked first, before the lists are walked. The assertions end the test at
        // the first bad step, because later steps would only repeat the damage.
        ASSERT_EQ(prob_test::check_structure(lp), "") << "step " << step;
        ASSERT_EQ(lpx_get_num_nz(lp), static_cast<int>(ref.size())) << "step " << step;
        std::vector<Entries> want_rows(lp->m + 1), want_cols(lp->n + 1);
        // The map is ordered by row, then column, so every expected list is filled in ascending
        // order. Only the lists read from the problem need sorting before the comparison.
        for (auto [ij, v] : ref) {
            want_rows[ij.first].emplace_back(ij.second, v);
            want_cols[ij.second].emplace_back(ij.first, v);
        }
        for (int i = 1; i <= lp->m; i++) {
            Entries got = row_entries(lp, i);
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, want_rows[i]) << "row " << i << " step " << step;
        }
        for (int j = 1; j <= lp->n; j++) {
            Entries got = col_entries(lp, j);
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, want_cols[j]) << "column " << j << " step " << step;
        }
    }
    lpx_order_matrix(lp);
    // The lists are taken as stored here, without sorting, since their order is what is being
    // tested.
    for (int i = 1; i <= lp->m; i++) {
        Entries got = row_entries(lp, i);
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end())) << "row " << i;
    }
    for (int j = 1; j <= lp->n; j++) {
        Entries got = col_entries(lp, j);
        EXPECT_TRUE(std::is_sorted(got.begin(), got.end())) << "column " << j;
    }
}
