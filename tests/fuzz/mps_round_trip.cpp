// What both MPS targets check of the copy their writer and reader make.

#include "fuzz/mps_round_trip.h"

#include <vector>

namespace ovx_fuzz {

// Decides which problems the MPS writers can carry, sets the writers' options, and compares the
// copy read back with the original. mps_writable has to hold before a writer runs, because a
// number that does not fit ends the process. mps_compare takes the names to expect from the
// function passed to it; object_name, generated_name and reserved_name supply the parts of such a
// function.
const char *object_name(LPX *lp, char what, int k) {
    switch (what) {
    case 'P':
        return lpx_get_prob_name(lp);
    case 'C':
        return lpx_get_col_name(lp, k);
    default:
        return k == 0 ? lpx_get_obj_name(lp) : lpx_get_row_name(lp, k);
    }
}

std::string generated_name(char what, int k) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%07d", what, k);
    return buf;
}

bool reserved_name(const char *name, char what, int k) {
    std::string s = name;
    if (what == 'R' && s == "'MARKER'") return true;
    // The form is what %07d gives: seven digits, or more without a leading zero. For column 1,
    // C0000002 is reserved and C0000001 is not; C00000012 has eight digits with a leading zero, so
    // it counts as an ordinary name.
    bool generated_form = s.size() >= 8 && s[0] == what && (s.size() == 8 || s[1] != '0') &&
                          s.find_first_not_of("0123456789", 1) == std::string::npos;
    return generated_form && s != generated_name(what, k);
}

bool mps_number_fits(double x) {
    if (x == 0.0) return true;
    char buf[64];
    // Precision drops until the text fits: -123456.789012 takes 14 characters at 12 digits, 13 at
    // 11, and fits as -123456.789 at 10. %E keeps trailing zeros, so -1E-100 still takes 13
    // characters at 6 digits and is refused.
    for (int p = 12; p >= 6; p--) {
        if (std::fabs(x) < 0.002)
            std::snprintf(buf, sizeof buf, "%.*E", p - 1, x);
        else
            std::snprintf(buf, sizeof buf, "%.*G", p, x);
        size_t len = std::strlen(buf);
        if (const char *e = std::strchr(buf, 'E')) {
            // The exponent loses its '+' and its leading zeros.
            const char *s = e + 1;
            if (*s == '+') len--;
            if (*s == '+' || *s == '-') s++;
            while (s[0] == '0' && s[1] != '\0') s++, len--;
        }
        if (len <= 12) return true;
    }
    return false;
}

bool mps_number_keeps(double x) {
    return mps_number_fits(x) && !(x != 0.0 && std::fabs(x) < 1e-307);
}

bool mps_writable(LPX *lp) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    if (m == 0 || n == 0) return false;
    std::vector<int> ind(n + 1);
    std::vector<double> val(n + 1);
    for (int i = 1; i <= m; i++) {
        int len = lpx_get_mat_row(lp, i, ind.data(), val.data());
        for (int k = 1; k <= len; k++)
            if (!mps_number_keeps(val[k])) return false;
        Bounds b = row_bounds(lp, i);
        // The right-hand side, and the range of a double-bounded row.
        double rhs = b.type == LPX_UP ? b.ub : b.lb;
        // A row from -1 to 3 has right-hand side -1 and range 4; one from -5 to -2 has -2 and -3.
        // The range is a difference, so it can need more digits than either bound and is tested
        // separately.
        if (b.type == LPX_DB && !(b.ub > 0.0)) rhs = b.ub;
        if (!mps_number_keeps(rhs)) return false;
        if (b.type == LPX_DB && !mps_number_keeps(b.ub > 0.0 ? b.ub - b.lb : b.lb - b.ub))
            return false;
    }
    for (int j = 0; j <= n; j++) {
        double c = lpx_get_obj_coef(lp, j);
        // Coefficients below 1e-12 are exempt, the same floor that mps_compare sets for the
        // constant term, j = 0.
        if (std::fabs(c) >= 1e-12 && !mps_number_keeps(c)) return false;
        if (j == 0) continue;
        Bounds b = col_bounds(lp, j);
        if (!mps_number_keeps(b.lb) || !mps_number_keeps(b.ub)) return false;
    }
    return true;
}

void mps_prepare(LPX *lp, uint32_t variant) {
    lpx_set_int_parm(lp, LPX_K_MPSORIG, 1);
    lpx_set_int_parm(lp, LPX_K_MPSWIDE, variant & 1);
    lpx_set_int_parm(lp, LPX_K_MPSFREE, (variant >> 1) & 1);
    lpx_set_int_parm(lp, LPX_K_MPSINFO, (variant >> 2) & 1);
}

void mps_compare(LPX *a, LPX *b, MpsName name) {
    int m = lpx_get_num_rows(a), n = lpx_get_num_cols(a);
    int free_row = 0;
    // Counting down leaves the lowest-numbered free row in free_row; the copy's objective is
    // expected to bear its name.
    for (int i = m; i >= 1; i--)
        if (lpx_get_row_type(a, i) == LPX_FR) free_row = i;
    SameShape how;
    how.tol = 1e-5; // 6 significant digits at least
    how.db_may_fix = true;
    how.row_offset = free_row == 0 ? 1 : 0;
    how.c0_floor = 1e-12;
    expect_same(a, b, how);
    std::string obj = free_row == 0 ? name(a, 'R', 0) : name(a, 'R', free_row);
    expect_name("problem", 0, name(a, 'P', 0), lpx_get_prob_name(b));
    expect_name("objective", 0, obj, lpx_get_obj_name(b));
    if (free_row == 0) {
        // The objective row written on its own: free, named, without entries
        // (the objective of a problem read without a free row is empty).
        if (lpx_get_row_type(b, 1) != LPX_FR || lpx_get_mat_row(b, 1, nullptr, nullptr) != 0)
            fail("the objective row written came back with bounds or coefficients");
        expect_name("row", 1, obj, lpx_get_row_name(b, 1));
    }
    for (int i = 1; i <= m; i++)
        expect_name("row", i, name(a, 'R', i), lpx_get_row_name(b, i + how.row_offset));
    for (int j = 1; j <= n; j++) expect_name("column", j, name(a, 'C', j), lpx_get_col_name(b, j));
}

} // namespace ovx_fuzz
