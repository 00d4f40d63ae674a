// The round trip of a problem file reader and the comparisons behind it.

#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ovx_fuzz {

namespace {

// Holds the latest library message, cut to 4095 characters. It starts out empty and is not cleared
// between inputs.
char last[4096];

using Entries = std::vector<std::pair<int, double>>;

// Collects row i as (column, value) pairs sorted by column, so two rows compare equal whatever
// order their coefficients are stored in. A non-null map_col is indexed by column number from 1.
Entries row_entries(LPX *lp, int i, const int *map_col) {
    // Room for a whole row, kept from row to row: work per row in proportion
    // to the columns would make problems of many empty rows slow.
    static std::vector<int> ind;
    static std::vector<double> val;
    // The library fills elements 1 to len and element 0 goes unused, hence one more than the
    // number of columns.
    size_t room = static_cast<size_t>(lpx_get_num_cols(lp)) + 1;
    // The arrays only grow; values left over from a longer row are harmless because the loop below
    // stops at len.
    if (ind.size() < room) {
        ind.resize(room);
        val.resize(room);
    }
    int len = lpx_get_mat_row(lp, i, ind.data(), val.data());
    Entries e;
    for (int k = 1; k <= len; k++)
        e.emplace_back(map_col == nullptr ? ind[k] : map_col[ind[k]], val[k]);
    std::sort(e.begin(), e.end());
    return e;
}

// The name the plain text writer gives s: printable characters are kept and
// every other one is made '_'.
std::string plain_text_name(const char *s) {
    std::string name = text(s);
    for (char &c : name)
        if (!(0x21 <= static_cast<unsigned char>(c) && static_cast<unsigned char>(c) <= 0x7E))
            c = '_';
    return name;
}

} // namespace

int keep_last(void *, const char *msg) {
    // The message goes through "%s" because its text may itself contain percent signs.
    std::snprintf(last, sizeof last, "%s", msg);
    return 1;
}

// A caller that needs hooks of its own sets them after this call, as run_model_translation does;
// its print hook still forwards to keep_last, so last_message() keeps working.
void install_hooks() {
    lib_set_print_hook(nullptr, keep_last);
    lib_set_fault_hook(nullptr, abort_on_fault);
}

const char *last_message() {
    return last;
}

// The sizes are compared first, which lets the loop index both lists with the same k.
void expect_row(LPX *a, int i, LPX *b, int ib, const int *map_col, double tol) {
    Entries ea = row_entries(a, i, map_col), eb = row_entries(b, ib, nullptr);
    if (ea.size() != eb.size())
        fail("row %d: %zu coefficients came back as %zu in row %d", i, ea.size(), eb.size(), ib);
    for (size_t k = 0; k < ea.size(); k++)
        if (ea[k].first != eb[k].first || !near(ea[k].second, eb[k].second, tol))
            fail("row %d: coefficient %.17g in column %d came back as %.17g in column %d", i,
                 ea[k].second, ea[k].first, eb[k].second, eb[k].first);
}

void expect_same_counts(LPX *a, LPX *b, int row_offset) {
    int m = lpx_get_num_rows(a), n = lpx_get_num_cols(a);
    if (lpx_get_num_rows(b) != m + row_offset || lpx_get_num_cols(b) != n)
        fail("%d rows and %d columns came back as %d and %d", m, n, lpx_get_num_rows(b),
             lpx_get_num_cols(b));
    // The totals must match even when b has extra rows, so those rows may hold no coefficients.
    if (lpx_get_num_nz(b) != lpx_get_num_nz(a))
        fail("%d coefficients came back as %d", lpx_get_num_nz(a), lpx_get_num_nz(b));
    if (lpx_get_class(b) != lpx_get_class(a)) fail("the problem class changed");
    if (lpx_get_obj_dir(b) != lpx_get_obj_dir(a)) fail("the objective sense changed");
}

void expect_same(LPX *a, LPX *b, const SameShape &how) {
    int m = lpx_get_num_rows(a), n = lpx_get_num_cols(a);
    expect_same_counts(a, b, how.row_offset);
    // With row_offset 1, row 3 of a is held against row 4 of b; the extra top rows are not
    // compared themselves.
    for (int i = 1; i <= m; i++) {
        expect_bounds("row", i, row_bounds(a, i), row_bounds(b, i + how.row_offset), how.tol,
                      how.db_may_fix);
        expect_row(a, i, b, i + how.row_offset, nullptr, how.tol);
    }
    bool mip = lpx_get_class(a) == LPX_MIP;
    for (int j = 0; j <= n; j++) {
        double ca = lpx_get_obj_coef(a, j), cb = lpx_get_obj_coef(b, j);
        // With c0_floor 1e-10, a constant term of 1e-12 is expected back as 0. The default floor
        // of 0 never applies, as no magnitude is below it.
        if (j == 0 && std::fabs(ca) < how.c0_floor) ca = 0.0;
        if (!near(ca, cb, how.tol))
            fail("objective coefficient %d: %.17g came back as %.17g", j, ca, cb);
        // Index 0 is the constant term, which has neither bounds nor a kind.
        if (j == 0) continue;
        expect_bounds("column", j, col_bounds(a, j), col_bounds(b, j), how.tol, how.db_may_fix);
        if (mip && lpx_get_col_kind(a, j) != lpx_get_col_kind(b, j))
            fail("column %d: the kind changed", j);
    }
}

// Rows and columns are paired by equal number, without an offset, so the counts should be checked
// beforehand. A null name and an empty one compare equal.
void expect_same_names(LPX *a, LPX *b, std::string (*written)(const char *)) {
    expect_name("problem", 0, written(lpx_get_prob_name(a)), lpx_get_prob_name(b));
    expect_name("objective", 0, written(lpx_get_obj_name(a)), lpx_get_obj_name(b));
    for (int i = 1; i <= lpx_get_num_rows(a); i++)
        expect_name("row", i, written(lpx_get_row_name(a, i)), lpx_get_row_name(b, i));
    for (int j = 1; j <= lpx_get_num_cols(a); j++)
        expect_name("column", j, written(lpx_get_col_name(a, j)), lpx_get_col_name(b, j));
}

void expect_plain_text_copy(LPX *a, LPX *b) {
    expect_same(a, b, SameShape{}); // every number written exactly
    expect_same_names(a, b, plain_text_name);
}

int run_problem_reader(const ProblemFormat &format, const uint8_t *data, size_t size) {
    install_hooks();
    static Scratch input("input"), copy("copy");
    // Taken before the first read, so it covers all that the readers, the writer and the
    // comparison allocate.
    Balance balance;
    input.write(data, size);
    LPX *a = format.read(input.path());
    if (a == nullptr) {
        balance.check("after a failed read");
        return 0;
    }
    if (format.writable(a)) {
        format.prepare(a, input_hash(data, size));
        // Taken after prepare, so that memory the settings may need is not blamed on the writer.
        Balance before_write;
        if (format.write(a, copy.path()) != 0) fail("the writer failed: %s", last_message());
        before_write.check("after writing");
        LPX *b = format.read(copy.path());
        if (b == nullptr) fail("the written copy does not read back: %s", last_message());
        format.compare(a, b);
        lpx_delete_prob(b);
    }
    // A problem the writer cannot take still gets here, so its reading and deletion are checked
    // too.
    lpx_delete_prob(a);
    balance.check("after deleting the problems read");
    return 0;
}

} // namespace ovx_fuzz
