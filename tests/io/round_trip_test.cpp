// Every shared Netlib problem written in each format and read back: the
// problem compares value by value (with the differences each format is
// allowed), and the copy solves to the published optimum.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "io/io_test_util.h"
#include "io/netlib_util.h"
#include "ovix/lpx_simplex.h"

namespace {

using io_test::Lp;
using io_test::Messages;
using io_test::TempFile;

enum class Format { fixed_mps, free_mps, cplex_lp, plain_text };

struct FormatInfo {
    Format format;
    const char *name;
    int (*write)(LPX *, const char *);
    LPX *(*read)(const char *);
};

const FormatInfo kFormats[] = {
    {Format::fixed_mps, "FixedMps", lpx_write_mps, lpx_read_mps},
    {Format::free_mps, "FreeMps", lpx_write_freemps, lpx_read_freemps},
    {Format::cplex_lp, "CplexLp", lpx_write_cpxlp, lpx_read_cpxlp},
    {Format::plain_text, "PlainText", lpx_write_prob, lpx_read_prob},
};

// Identical problems: the MPS and plain text formats keep rows, columns,
// their order and names (the objective of a problem read from MPS stays its
// first free row).
void expect_same(LPX *a, LPX *b, const std::string &what, bool names) {
    ASSERT_EQ(lpx_get_num_rows(b), lpx_get_num_rows(a)) << what;
    ASSERT_EQ(lpx_get_num_cols(b), lpx_get_num_cols(a)) << what;
    ASSERT_EQ(lpx_get_num_nz(b), lpx_get_num_nz(a)) << what;
    EXPECT_EQ(lpx_get_class(b), lpx_get_class(a)) << what;
    EXPECT_EQ(lpx_get_obj_dir(b), lpx_get_obj_dir(a)) << what;
    if (names) {
        EXPECT_EQ(io_test::prob_name(b), io_test::prob_name(a)) << what;
        EXPECT_EQ(io_test::obj_name(b), io_test::obj_name(a)) << what;
    }
    int m = lpx_get_num_rows(a), n = lpx_get_num_cols(a);
    for (int i = 1; i <= m; i++) {
        ASSERT_EQ(io_test::row_bounds(b, i), io_test::row_bounds(a, i)) << what << " row " << i;
        if (names) {
            ASSERT_EQ(io_test::row_name(b, i), io_test::row_name(a, i)) << what;
        }
        auto ea = io_test::row_entries(a, i), eb = io_test::row_entries(b, i);
        std::sort(ea.begin(), ea.end());
        std::sort(eb.begin(), eb.end());
        ASSERT_EQ(eb, ea) << what << " row " << i;
    }
    for (int j = 0; j <= n; j++)
        ASSERT_EQ(lpx_get_obj_coef(b, j), lpx_get_obj_coef(a, j)) << what << " obj " << j;
    for (int j = 1; j <= n; j++) {
        ASSERT_EQ(io_test::col_bounds(b, j), io_test::col_bounds(a, j)) << what << " col " << j;
        if (names) {
            ASSERT_EQ(io_test::col_name(b, j), io_test::col_name(a, j)) << what;
        }
    }
}

std::string adjusted_name(const char *name, const std::string &generated);

// The name the CPLEX LP writer gives: adjusted, or generated when invalid;
// one already given to another column (row) is replaced by the generated
// name, suffixed with _1, _2, ... while that is taken too.
std::string cplex_name(const char *name, const std::string &generated,
                       std::set<std::string> &taken) {
    std::string s = adjusted_name(name, generated);
    if (taken.count(s)) {
        s = generated;
        for (int k = 1; taken.count(s); k++) s = generated + "_" + std::to_string(k);
    }
    taken.insert(s);
    return s;
}

std::string adjusted_name(const char *name, const std::string &generated) {
    if (name == nullptr) return generated;
    std::string s = name;
    for (char &c : s) c = c == ' ' ? '_' : c == '-' ? '~' : c == '[' ? '(' : c == ']' ? ')' : c;
    auto special = [](char c) {
        return std::string("!\"#$%&()/,.;?@_`'{}|~").find(c) != std::string::npos;
    };
    bool ok = !s.empty() && !std::isdigit(static_cast<unsigned char>(s[0])) && s[0] != '.';
    for (char c : s) ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || special(c));
    return ok ? s : generated;
}

// The CPLEX LP copy: free rows gone, a double-bounded row split into a row
// with its lower and a row with its upper bound, columns in the order they
// first appear and found by their written names, the constant term gone.
void expect_cplex_copy(LPX *a, LPX *b, const std::string &what) {
    int m = lpx_get_num_rows(a), n = lpx_get_num_cols(a);
    ASSERT_EQ(lpx_get_num_cols(b), n) << what;
    EXPECT_EQ(lpx_get_obj_dir(b), lpx_get_obj_dir(a)) << what;
    EXPECT_EQ(lpx_get_obj_coef(b, 0), 0.0) << what;
    std::map<std::string, int> where;
    for (int j = 1; j <= n; j++) where[io_test::col_name(b, j)] = j;
    ASSERT_EQ(where.size(), static_cast<size_t>(n)) << what << ": column names not unique";
    std::vector<int> map(n + 1);
    std::set<std::string> taken_cols, taken_rows;
    std::vector<std::string> row_names(m + 1);
    for (int i = 1; i <= m; i++)
        if (lpx_get_row_type(a, i) != LPX_FR)
            row_names[i] = cplex_name(lpx_get_row_name(a, i), "r_" + std::to_string(i), taken_rows);
    for (int j = 1; j <= n; j++) {
        auto it =
            where.find(cplex_name(lpx_get_col_name(a, j), "x_" + std::to_string(j), taken_cols));
        ASSERT_NE(it, where.end()) << what << " col " << j;
        map[j] = it->second;
        ASSERT_EQ(io_test::col_bounds(b, map[j]), io_test::col_bounds(a, j))
            << what << " col " << j;
        ASSERT_EQ(lpx_get_obj_coef(b, map[j]), lpx_get_obj_coef(a, j)) << what << " obj " << j;
    }
    int k = 0; // rows of b used so far
    for (int i = 1; i <= m; i++) {
        auto bounds = io_test::row_bounds(a, i);
        if (bounds.type == LPX_FR) continue;
        io_test::Entries want;
        for (auto [j, v] : io_test::row_entries(a, i)) want.emplace_back(map[j], v);
        std::sort(want.begin(), want.end());
        std::vector<io_test::Bounds> parts;
        if (bounds.type == LPX_DB)
            parts = {{LPX_LO, bounds.lb, 0}, {LPX_UP, 0, bounds.ub}};
        else
            parts = {bounds};
        for (size_t p = 0; p < parts.size(); p++) {
            ASSERT_LT(k, lpx_get_num_rows(b)) << what;
            k++;
            ASSERT_EQ(io_test::row_bounds(b, k), parts[p]) << what << " row " << i;
            if (p == 0) {
                EXPECT_EQ(io_test::row_name(b, k), row_names[i]) << what;
            }
            auto got = io_test::row_entries(b, k);
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, want) << what << " row " << i;
        }
    }
    EXPECT_EQ(k, lpx_get_num_rows(b)) << what;
}

class RoundTrip : public ::testing::TestWithParam<FormatInfo> {};

TEST_P(RoundTrip, EveryNetlibProblem) {
    const FormatInfo &f = GetParam();
    auto problems = io_test::netlib_problems();
    ASSERT_EQ(problems.size(), io_test::kNetlibCount) << "optimal.tsv missing or incomplete";
    Messages msgs;
    for (const auto &p : problems) {
        std::string what = std::string(f.name) + " " + p.name;
        Lp lp(lpx_read_mps(p.path().c_str()));
        ASSERT_NE(lp.get(), nullptr) << what;
        lpx_set_int_parm(lp, LPX_K_MPSORIG, 1);
        TempFile file(p.name);
        ovx_test::MemSnapshot before;
        ASSERT_EQ(f.write(lp, file.path()), 0) << what;
        EXPECT_TRUE(before.unchanged()) << what << ": writer left memory allocated";
        Lp back(f.read(file.path()));
        ASSERT_NE(back.get(), nullptr) << what << "\n" << msgs.last();
        if (f.format == Format::cplex_lp)
            expect_cplex_copy(lp, back, what);
        else
            expect_same(lp, back, what, true);
        if (HasFatalFailure()) return;
        // The copy solves to the optimum; the CPLEX LP copy lacks the constant.
        lpx_set_int_parm(back, LPX_K_MSGLEV, 0);
        lpx_scale_prob(back);
        lpx_adv_basis(back);
        EXPECT_EQ(lpx_simplex(back), LPX_E_OK) << what;
        ASSERT_EQ(lpx_get_status(back), LPX_OPT) << what;
        double z = lpx_get_obj_val(back);
        if (f.format == Format::cplex_lp) z += lpx_get_obj_coef(lp, 0);
        EXPECT_NEAR(z, p.optimum, 1e-7 * (1 + std::fabs(p.optimum))) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Netlib, RoundTrip, ::testing::ValuesIn(kFormats),
                         [](const auto &info) { return std::string(info.param.name); });

// Writing what was read back gives the same file again.
TEST(RoundTripText, SecondGenerationIsIdentical) {
    Messages msgs;
    for (const auto &f : kFormats) {
        Lp lp(lpx_read_mps(OVIX_NETLIB_DIR "/boeing1.mps"));
        ASSERT_NE(lp.get(), nullptr);
        lpx_set_int_parm(lp, LPX_K_MPSORIG, 1);
        TempFile first("first"), second("second");
        ASSERT_EQ(f.write(lp, first.path()), 0);
        Lp back(f.read(first.path()));
        ASSERT_NE(back.get(), nullptr) << f.name;
        // The plain text reader leaves row lists reversed; sorting them
        // makes the order of its coefficient lines comparable.
        lpx_order_matrix(back);
        lpx_set_int_parm(back, LPX_K_MPSORIG, 1);
        ASSERT_EQ(f.write(back, second.path()), 0);
        if (f.format == Format::cplex_lp) continue; // row names of split rows differ
        EXPECT_EQ(second.read(), first.read()) << f.name;
    }
}

} // namespace
