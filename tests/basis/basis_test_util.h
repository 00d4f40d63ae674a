// Helpers of the basis analysis tests: small problems with a known optimal
// basis, quiet solving, messages and files.

#ifndef OVIX_TESTS_BASIS_BASIS_TEST_UTIL_H
#define OVIX_TESTS_BASIS_BASIS_TEST_UTIL_H

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "ovix.h"
#include "prob/prob_test_util.h"

namespace basis_test {

using prob_test::Prob;

// Collects the library's messages instead of printing them.
class MessageLog {
  public:
    MessageLog() { lib_set_print_hook(this, hook); }
    MessageLog(const MessageLog &) = delete;
    MessageLog &operator=(const MessageLog &) = delete;
    ~MessageLog() { lib_set_print_hook(nullptr, nullptr); }
    const std::vector<std::string> &lines() const { return lines_; }
    bool has(const std::string &line) const {
        for (const auto &l : lines_)
            if (l == line) return true;
        return false;
    }

  private:
    static int hook(void *info, const char *msg) {
        static_cast<MessageLog *>(info)->lines_.emplace_back(msg);
        return 1;
    }
    std::vector<std::string> lines_;
};

// max z = x1 + 2 x2
//   r1: x1 +   x2 <= 4
//   r2: x1 + 3 x2 <= 6
//   0 <= x1 <= 5, x2 >= 0
// Optimum x = (3, 1), z = 5, both rows at their upper bounds with duals
// 0.5 and 0.5.
inline void build_two_by_two(LPX *lp) {
    lpx_add_rows(lp, 2);
    lpx_add_cols(lp, 2);
    lpx_set_obj_dir(lp, LPX_MAX);
    lpx_set_row_bnds(lp, 1, LPX_UP, 0.0, 4.0);
    lpx_set_row_bnds(lp, 2, LPX_UP, 0.0, 6.0);
    lpx_set_col_bnds(lp, 1, LPX_DB, 0.0, 5.0);
    lpx_set_col_bnds(lp, 2, LPX_LO, 0.0, 0.0);
    lpx_set_obj_coef(lp, 1, 1.0);
    lpx_set_obj_coef(lp, 2, 2.0);
    const int ia[] = {0, 1, 1, 2, 2};
    const int ja[] = {0, 1, 2, 1, 2};
    const double ar[] = {0, 1.0, 1.0, 1.0, 3.0};
    lpx_load_matrix(lp, 4, ia, ja, ar);
}

// The optimal basis of build_two_by_two, set by hand.
inline void set_two_by_two_optimal_basis(LPX *lp) {
    lpx_set_row_stat(lp, 1, LPX_NU);
    lpx_set_row_stat(lp, 2, LPX_NU);
    lpx_set_col_stat(lp, 1, LPX_BS);
    lpx_set_col_stat(lp, 2, LPX_BS);
}

// min z = 2 x1 + 3 x2 + x3 + 4 x4 + 10
//   r1:  x1 +   x2 + x3        >= 2
//   r2:  x1 - 2 x2      + x4   =  1
//   r3:  x2 + 2 x3 + x4  in [1, 8]
//   r4:  x1 + x2 + x3 + x4   free
//   0 <= x1 <= 3, x2 >= 0, x3 in [0, 4], x4 = 0.5 (fixed)
// A problem with every row and column type.  Optimum z = 14.5 at x = (0.5,
// 0, 1.5, 0.5) with x1, x3, r3, r4 basic; row duals 1 and 1 for r1 and r2,
// reduced costs 4 and 3 for x2 and x4.
inline void build_mixed(LPX *lp) {
    lpx_set_prob_name(lp, "mixed");
    lpx_add_rows(lp, 4);
    lpx_add_cols(lp, 4);
    lpx_set_obj_dir(lp, LPX_MIN);
    lpx_set_obj_coef(lp, 0, 10.0);
    const double c[] = {0, 2.0, 3.0, 1.0, 4.0};
    for (int j = 1; j <= 4; j++) lpx_set_obj_coef(lp, j, c[j]);
    lpx_set_row_bnds(lp, 1, LPX_LO, 2.0, 0.0);
    lpx_set_row_bnds(lp, 2, LPX_FX, 1.0, 1.0);
    lpx_set_row_bnds(lp, 3, LPX_DB, 1.0, 8.0);
    lpx_set_row_bnds(lp, 4, LPX_FR, 0.0, 0.0);
    lpx_set_col_bnds(lp, 1, LPX_DB, 0.0, 3.0);
    lpx_set_col_bnds(lp, 2, LPX_LO, 0.0, 0.0);
    lpx_set_col_bnds(lp, 3, LPX_DB, 0.0, 4.0);
    lpx_set_col_bnds(lp, 4, LPX_FX, 0.5, 0.5);
    const int ia[] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4};
    const int ja[] = {0, 1, 2, 3, 1, 2, 4, 2, 3, 4, 1, 2, 3, 4};
    const double ar[] = {0, 1, 1, 1, 1, -2, 1, 1, 2, 1, 1, 1, 1, 1};
    lpx_load_matrix(lp, 13, ia, ja, ar);
}

// One row r1 = a*x1 and one column, defaults otherwise (r1 free and basic,
// x1 fixed at 0).
inline void build_one_by_one(LPX *lp, double a) {
    lpx_add_rows(lp, 1);
    lpx_add_cols(lp, 1);
    const int ind[] = {0, 1};
    const double val[] = {0, a};
    lpx_set_mat_row(lp, 1, 1, ind, val);
}

// Solves with the simplex method, silently; returns its code.
inline int solve_quietly(LPX *lp) {
    int lev = lpx_get_int_parm(lp, LPX_K_MSGLEV);
    lpx_set_int_parm(lp, LPX_K_MSGLEV, 0);
    int ret = lpx_simplex(lp);
    lpx_set_int_parm(lp, LPX_K_MSGLEV, lev);
    return ret;
}

// A Netlib problem read without messages, or NULL.
inline LPX *read_netlib(const std::string &name) {
    MessageLog quiet;
    return lpx_read_mps((std::string(OVIX_NETLIB_DIR) + "/" + name + ".mps").c_str());
}

// Scales and solves lp as the simplex method is normally used; returns lp at
// its optimum, or deletes it and returns NULL.
inline LPX *scaled_optimum(LPX *lp) {
    if (lp == nullptr) return nullptr;
    lpx_scale_prob(lp);
    if (solve_quietly(lp) != LPX_E_OK || lpx_get_status(lp) != LPX_OPT) {
        lpx_delete_prob(lp);
        return nullptr;
    }
    return lp;
}

// Gives every row and column an arbitrary scale factor, fixed by a seed.
inline void set_odd_scale_factors(LPX *lp, unsigned seed) {
    RNG *rng = rng_create_rand();
    rng_init_rand(rng, static_cast<int>(seed));
    auto factor = [&] {
        return std::ldexp(1.0 + rng_unif_rand(rng, 1000) / 1000.0, rng_unif_rand(rng, 9) - 4);
    };
    for (int i = 1; i <= lpx_get_num_rows(lp); i++) lpx_set_rii(lp, i, factor());
    for (int j = 1; j <= lpx_get_num_cols(lp); j++) lpx_set_sjj(lp, j, factor());
    rng_delete_rand(rng);
}

// Statuses of all variables, rows first.
inline std::vector<int> statuses(LPX *lp) {
    std::vector<int> s;
    for (int i = 1; i <= lpx_get_num_rows(lp); i++) s.push_back(lpx_get_row_stat(lp, i));
    for (int j = 1; j <= lpx_get_num_cols(lp); j++) s.push_back(lpx_get_col_stat(lp, j));
    return s;
}

// A file name in the temporary folder, unique to this process: several test
// runs may share the folder at once.
inline std::string temp_path(const std::string &name) {
    return ::testing::TempDir() + "ovix_" + std::to_string(::getpid()) + "_" + name;
}

inline std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string golden(const std::string &name) {
    return read_file(std::string(OVIX_TEST_DATA_DIR) + "/" + name);
}

} // namespace basis_test

#endif
