// Text listings of a problem object: its data, and its basic, interior-point
// and integer solutions.

#include <cstdio>
#include <initializer_list>

#include "env/c_locale.h"
#include "basis/report_format.h"
#include "env/lib_internal.h"
#include "ovix/lpx.h"
#include "ovix/lpx_basis.h"
#include "ovix/lpx_print.h"

using namespace ovx::report;

namespace {

// The solution a listing shows.
enum class Solution { basic, interior, integer };

const char *dir_text(int dir) {
    if (dir == LPX_MIN) return "(MINimum)";
    if (dir == LPX_MAX) return "(MAXimum)";
    return "(?]";
}

// Shared by the three solution listings. The caller passes the status text ready made, while sol
// decides whether the integer counts appear and which objective value is fetched.
void put_header(LPX *lp, FILE *fp, Solution sol, const char *status) {
    const char *name = lpx_get_prob_name(lp);
    std::fprintf(fp, "%-12s%s\n", "Problem:", name != nullptr ? name : "");
    std::fprintf(fp, "%-12s%d\n", "Rows:", lpx_get_num_rows(lp));
    if (sol == Solution::integer)
        std::fprintf(fp, "%-12s%d (%d integer, %d binary)\n", "Columns:", lpx_get_num_cols(lp),
                     lpx_get_num_int(lp), lpx_get_num_bin(lp));
    else
        std::fprintf(fp, "%-12s%d\n", "Columns:", lpx_get_num_cols(lp));
    std::fprintf(fp, "%-12s%d\n", "Non-zeros:", lpx_get_num_nz(lp));
    std::fprintf(fp, "%-12s%s\n", "Status:", status);
    const char *obj = lpx_get_obj_name(lp);
    // The equals sign goes away together with a missing name: an objective named z gives "z = 12.5
    // (MINimum)", an unnamed one just "12.5 (MINimum)".
    const char *eq = obj != nullptr ? " = " : "";
    if (obj == nullptr) obj = "";
    const char *dir = dir_text(lpx_get_obj_dir(lp));
    switch (sol) {
    case Solution::basic:
        std::fprintf(fp, "%-12s%s%s%.10g %s\n", "Objective:", obj, eq, lpx_get_obj_val(lp), dir);
        break;
    case Solution::interior:
        std::fprintf(fp, "%-12s%s%s%.10g %s\n", "Objective:", obj, eq, lpx_ipt_obj_val(lp), dir);
        break;
    case Solution::integer:
        // Two values are shown here: the integer solution's objective first, then the one from
        // lpx_get_obj_val, marked (LP), so that they can be compared.
        std::fprintf(fp, "%-12s%s%s%.10g %s %.10g (LP)\n", "Objective:", obj, eq,
                     lpx_mip_obj_val(lp), dir, lpx_get_obj_val(lp));
        break;
    }
}

// Lower and upper bound fields of the basic and interior-point listings.
void put_bound_fields(FILE *fp, int type, double lb, double ub) {
    // Each case fills two 13-character fields, each with a blank after it, so the Marginal column
    // that follows stays aligned whatever the type. A bound that the type does not have is left
    // blank instead of printing the number stored for it.
    switch (type) {
    case LPX_FR:
        std::fprintf(fp, "%13s %13s ", "", "");
        break;
    case LPX_LO:
        std::fprintf(fp, "%13.6g %13s ", lb, "");
        break;
    case LPX_UP:
        std::fprintf(fp, "%13s %13.6g ", "", ub);
        break;
    case LPX_DB:
        std::fprintf(fp, "%13.6g %13.6g ", lb, ub);
        break;
    case LPX_FX:
        // A fixed item has one value, taken from lb; the "=" in the upper field tells it from an
        // item with just a lower bound.
        std::fprintf(fp, "%13.6g %13s ", lb, "=");
        break;
    default:
        // type != type is false for an int, so the assertion fails for an unknown type.
        xassert(type != type);
    }
}

// Bound text after the value in the integer listing.
void put_bound_text(FILE *fp, int type, double lb, double ub) {
    // The bounds end the line here, so the blanks lead instead of trail and nothing is padded
    // after the last number. A free item adds nothing at all.
    switch (type) {
    case LPX_FR:
        break;
    case LPX_LO:
        std::fprintf(fp, " %13.6g", lb);
        break;
    case LPX_UP:
        std::fprintf(fp, " %13s %13.6g", "", ub);
        break;
    case LPX_DB:
        std::fprintf(fp, " %13.6g %13.6g", lb, ub);
        break;
    case LPX_FX:
        std::fprintf(fp, " %13.6g %13s", lb, "=");
        break;
    default:
        xassert(type != type);
    }
}

// One row (rows = true) or column of a solution listing.
struct Item {
    // type decides which of lb and ub mean anything; stat is the basis status and is used by the
    // basic listing alone.
    int type, stat;
    // prim and dual start as the basic solution's values, and the interior-point listing
    // overwrites them. mipx has no value until the integer listing sets it.
    double lb, ub, prim, dual, mipx;
    // Null when the row or column has no name.
    const char *name;
};

// Collects what the three solution listings have in common. p counts from 1 within the rows or
// within the columns, not across both. mipx is left unset, so a caller must not read it before
// storing a value there.
Item item_of(LPX *lp, bool rows, int p) {
    Item it;
    // Stays alive until the return, so it spans the bound and solution queries below. It is gone
    // once the caller has the item; the callers that fetch further values create their own.
    RoundOne round(lp);
    if (rows) {
        lpx_get_row_bnds(lp, p, &it.type, &it.lb, &it.ub);
        lpx_get_row_info(lp, p, &it.stat, &it.prim, &it.dual);
        it.name = lpx_get_row_name(lp, p);
    } else {
        lpx_get_col_bnds(lp, p, &it.type, &it.lb, &it.ub);
        lpx_get_col_info(lp, p, &it.stat, &it.prim, &it.dual);
        it.name = lpx_get_col_name(lp, p);
    }
    return it;
}

void put_basic_sections(LPX *lp, FILE *fp) {
    // One pass for the rows, then one for the columns. The same code serves both, so a change of
    // layout must suit the two tables and their shared heading rule.
    for (bool rows : {true, false}) {
        std::fprintf(fp, "\n");
        std::fprintf(fp, "   No. %-12s St   Activity     Lower bound   Upper bound    Marginal\n",
                     rows ? "  Row name" : "Column name");
        std::fprintf(fp, "------ ------------ -- ------------- ------------- ------------- "
                         "-------------\n");
        int count = rows ? lpx_get_num_rows(lp) : lpx_get_num_cols(lp);
        for (int p = 1; p <= count; p++) {
            Item it = item_of(lp, rows, p);
            std::fprintf(fp, "%6d ", p);
            put_name_field(fp, it.name);
            std::fprintf(fp, "%s %13.6g ", stat_text(it.stat), it.prim);
            put_bound_fields(fp, it.type, it.lb, it.ub);
            // A basic item gets no marginal and its line ends after the bounds. For the others the
            // comparison with 0.0 is exact: "< eps" replaces a dual value that is zero as
            // returned, not one that is merely small.
            if (it.stat != LPX_BS) {
                if (it.dual == 0.0)
                    std::fprintf(fp, "%13s", "< eps");
                else
                    std::fprintf(fp, "%13.6g", it.dual);
            }
            std::fprintf(fp, "\n");
        }
    }
}

// A variable number as "row i" or "column j".
const char *var_kind(LPX *lp, int k) {
    // Rows and columns share one numbering, with k = 1..m for the rows and the columns following
    // from m + 1. With 3 rows, k = 2 is "row" and k = 5 is "column".
    return k <= lpx_get_num_rows(lp) ? "row" : "column";
}
int var_index(LPX *lp, int k) {
    int m = lpx_get_num_rows(lp);
    // Must split at the same point as var_kind, as the two results are printed side by side: with
    // m = 3, k = 5 gives 5 - 3 = 2, so the text reads "column 2".
    return k <= m ? k : k - m;
}

void put_quality(FILE *fp, int quality, const char *failing) {
    // The quality is a letter code. Any code other than H, M or L prints the caller's text, which
    // names the condition that failed. The blank line at the end separates one condition's block
    // from the next.
    switch (quality) {
    case 'H':
        std::fprintf(fp, "        High quality\n");
        break;
    case 'M':
        std::fprintf(fp, "        Medium quality\n");
        break;
    case 'L':
        std::fprintf(fp, "        Low quality\n");
        break;
    default:
        std::fprintf(fp, "        %s\n", failing);
        break;
    }
    std::fprintf(fp, "\n");
}

void put_kkt(LPX *lp, FILE *fp) {
    LPXKKT kkt;
    std::fprintf(fp, "Karush-Kuhn-Tucker optimality conditions:\n\n");
    // Fills the whole of kkt, so it has to come before the first field is read.
    lpx_check_kkt(lp, 1, &kkt);
    std::fprintf(fp, "KKT.PE: max.abs.err. = %.2e on row %d\n", kkt.pe_ae_max, kkt.pe_ae_row);
    std::fprintf(fp, "        max.rel.err. = %.2e on row %d\n", kkt.pe_re_max, kkt.pe_re_row);
    put_quality(fp, kkt.pe_quality, "PRIMAL SOLUTION IS WRONG");
    // The bound conditions PB and DB apply to rows and columns alike, so their index is in the
    // shared numbering and needs var_kind and var_index. PE gives a plain row number and DE a
    // plain column number, printed as they are.
    std::fprintf(fp, "KKT.PB: max.abs.err. = %.2e on %s %d\n", kkt.pb_ae_max,
                 var_kind(lp, kkt.pb_ae_ind), var_index(lp, kkt.pb_ae_ind));
    std::fprintf(fp, "        max.rel.err. = %.2e on %s %d\n", kkt.pb_re_max,
                 var_kind(lp, kkt.pb_re_ind), var_index(lp, kkt.pb_re_ind));
    put_quality(fp, kkt.pb_quality, "PRIMAL SOLUTION IS INFEASIBLE");
    std::fprintf(fp, "KKT.DE: max.abs.err. = %.2e on column %d\n", kkt.de_ae_max, kkt.de_ae_col);
    std::fprintf(fp, "        max.rel.err. = %.2e on column %d\n", kkt.de_re_max, kkt.de_re_col);
    put_quality(fp, kkt.de_quality, "DUAL SOLUTION IS WRONG");
    std::fprintf(fp, "KKT.DB: max.abs.err. = %.2e on %s %d\n", kkt.db_ae_max,
                 var_kind(lp, kkt.db_ae_ind), var_index(lp, kkt.db_ae_ind));
    std::fprintf(fp, "        max.rel.err. = %.2e on %s %d\n", kkt.db_re_max,
                 var_kind(lp, kkt.db_re_ind), var_index(lp, kkt.db_re_ind));
    put_quality(fp, kkt.db_quality, "DUAL SOLUTION IS INFEASIBLE");
}

void put_interior_sections(LPX *lp, FILE *fp) {
    for (bool rows : {true, false}) {
        std::fprintf(fp, "\n");
        std::fprintf(fp, "   No. %-12s      Activity     Lower bound   Upper bound    Marginal\n",
                     rows ? "  Row name" : "Column name");
        std::fprintf(fp, "------ ------------    ------------- ------------- ------------- "
                         "-------------\n");
        int count = rows ? lpx_get_num_rows(lp) : lpx_get_num_cols(lp);
        for (int p = 1; p <= count; p++) {
            Item it = item_of(lp, rows, p);
            {
                // item_of supplies the type, bounds and name; its basic solution values are
                // replaced here. The inner block gives this object a lifetime covering just the
                // two fetches, after the one in item_of has ended.
                RoundOne round(lp);
                it.prim = rows ? lpx_ipt_row_prim(lp, p) : lpx_ipt_col_prim(lp, p);
                it.dual = rows ? lpx_ipt_row_dual(lp, p) : lpx_ipt_col_dual(lp, p);
            }
            std::fprintf(fp, "%6d ", p);
            put_name_field(fp, it.name);
            std::fprintf(fp, "   %13.6g ", it.prim);
            put_bound_fields(fp, it.type, it.lb, it.ub);
            // The marginal is printed for each item, zero included. No basis status is consulted,
            // which is also why the heading has blanks where the basic listing has St.
            std::fprintf(fp, "%13.6g\n", it.dual);
        }
    }
}

void put_integer_sections(LPX *lp, FILE *fp) {
    for (bool rows : {true, false}) {
        std::fprintf(fp, "\n");
        std::fprintf(fp, "   No. %-12s      Activity     Lower bound   Upper bound\n",
                     rows ? "  Row name" : "Column name");
        std::fprintf(fp, "------ ------------    ------------- ------------- -------------\n");
        int count = rows ? lpx_get_num_rows(lp) : lpx_get_num_cols(lp);
        for (int p = 1; p <= count; p++) {
            Item it = item_of(lp, rows, p);
            {
                RoundOne round(lp);
                // The item's first use of mipx. The prim and dual values that item_of fetched are
                // not printed in this listing.
                it.mipx = rows ? lpx_mip_row_val(lp, p) : lpx_mip_col_val(lp, p);
            }
            const char *kind = " ";
            if (!rows) {
                int k = lpx_get_col_kind(lp, p);
                // Rows keep the blank. For columns, "*" marks an integer one and "?" a kind that
                // is neither continuous nor integer.
                kind = k == LPX_CV ? " " : k == LPX_IV ? "*" : "?";
            }
            std::fprintf(fp, "%6d ", p);
            put_name_field(fp, it.name);
            // One mark and two blanks take the same three places as the status and its blank in
            // the basic listing, so the activities start in the same position.
            std::fprintf(fp, "%s  %13.6g", kind, it.mipx);
            put_bound_text(fp, it.type, it.lb, it.ub);
            std::fprintf(fp, "\n");
        }
    }
}

// Takes the status from lpx_ipt_status, whose codes are separate from those of the basic and
// integer solutions; each has its own text function. An unknown code prints question marks and the
// listing goes on.
const char *ipt_status_text(int t_stat) {
    switch (t_stat) {
    case LPX_T_UNDEF:
        return "INTERIOR UNDEFINED";
    case LPX_T_OPT:
        return "INTERIOR OPTIMAL";
    default:
        return "???";
    }
}

const char *mip_status_text(int i_stat) {
    switch (i_stat) {
    case LPX_I_UNDEF:
        return "INTEGER UNDEFINED";
    case LPX_I_OPT:
        return "INTEGER OPTIMAL";
    case LPX_I_FEAS:
        return "INTEGER NON-OPTIMAL";
    case LPX_I_NOFEAS:
        return "INTEGER EMPTY";
    default:
        return "???";
    }
}

// The problem listing writes a missing name as R.i or C.j.
const char *row_name2(LPX *lp, int i, char *buf, int size) {
    // The result is either the problem's own name or buf. In the second case it lasts until buf is
    // written again, so with a shared buffer it must be printed before the next name is asked for.
    const char *name = lpx_get_row_name(lp, i);
    if (name != nullptr) return name;
    std::snprintf(buf, size, "R.%d", i);
    return buf;
}

const char *col_name2(LPX *lp, int j, char *buf, int size) {
    const char *name = lpx_get_col_name(lp, j);
    if (name != nullptr) return name;
    std::snprintf(buf, size, "C.%d", j);
    return buf;
}

void put_bounds_expr(FILE *fp, int type, double lb, double ub) {
    // Each text begins with a blank because it follows a name on the same line. A row with bounds
    // 0 and 10 reads " >= 0 <= 10", one fixed at 4 reads " = 4".
    switch (type) {
    case LPX_FR:
        std::fprintf(fp, " free");
        break;
    case LPX_LO:
        std::fprintf(fp, " >= %.*g", 15, lb);
        break;
    case LPX_UP:
        std::fprintf(fp, " <= %.*g", 15, ub);
        break;
    case LPX_DB:
        std::fprintf(fp, " >= %.*g <= %.*g", 15, lb, 15, ub);
        break;
    case LPX_FX:
        std::fprintf(fp, " = %.*g", 15, lb);
        break;
    default:
        xassert(type != type);
    }
}

void put_term(FILE *fp, double coef, const char *what) {
    // The stars take the width 22 and the precision 15 from the arguments. The longest such
    // number, as in -1.23456789012345e-100, has exactly 22 characters, so the names line up.
    std::fprintf(fp, "%*.*g %s\n", 22, 15, coef, what);
}

// Prints the coefficient matrix twice, first by rows and then by columns, so each nonzero can be
// looked up from either side. Names that are missing are generated on the fly and the problem is
// not given them.
void put_problem(LPX *lp, FILE *fp) {
    // Holds generated names alone; the longest, such as C.2147483647, has 12 characters. A given
    // name is printed from its own storage and may be longer.
    char buf[32];
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    bool mip = lpx_get_class(lp) == LPX_MIP;
    const char *name = lpx_get_prob_name(lp);
    std::fprintf(fp, "Problem:    %s\n", name != nullptr ? name : "(unnamed)");
    std::fprintf(fp, "Class:      %s\n", mip ? "MIP" : "LP");
    std::fprintf(fp, "Rows:       %d\n", m);
    if (mip)
        std::fprintf(fp, "Columns:    %d (%d integer, %d binary)\n", n, lpx_get_num_int(lp),
                     lpx_get_num_bin(lp));
    else
        std::fprintf(fp, "Columns:    %d\n", n);
    std::fprintf(fp, "Non-zeros:  %d\n", lpx_get_num_nz(lp));
    std::fprintf(fp, "\n*** OBJECTIVE FUNCTION ***\n\n");
    int dir = lpx_get_obj_dir(lp);
    // Checked before the heading is written, because the choice below would show any direction
    // other than LPX_MIN as "Maximize:".
    if (dir != LPX_MIN && dir != LPX_MAX) xassert(dir != dir);
    const char *obj = lpx_get_obj_name(lp);
    std::fprintf(fp, "%s %s\n",
                 dir == LPX_MIN ? "Minimize:" : "Maximize:", obj != nullptr ? obj : "(unnamed)");
    // Coefficient 0 is the constant term of the objective; the columns start at 1.
    double c0 = lpx_get_obj_coef(lp, 0);
    if (c0 != 0.0) put_term(fp, c0, "(constant term)");
    for (int j = 1; j <= n; j++) {
        double c = lpx_get_obj_coef(lp, j);
        if (c != 0.0) put_term(fp, c, col_name2(lp, j, buf, sizeof buf));
    }
    // The same arrays receive rows of up to n entries and columns of up to m, stored from index 1.
    // With m = 2 and n = 5 that takes 1 + 5 = 6 elements.
    ovx::Block<int> ind(1 + (m > n ? m : n));
    ovx::Block<double> val(1 + (m > n ? m : n));
    std::fprintf(fp, "\n*** ROWS (CONSTRAINTS) ***\n");
    for (int i = 1; i <= m; i++) {
        int type;
        double lb, ub;
        // The row name is written out before the loop below reuses buf for column names.
        std::fprintf(fp, "\nRow %d: %s", i, row_name2(lp, i, buf, sizeof buf));
        lpx_get_row_bnds(lp, i, &type, &lb, &ub);
        put_bounds_expr(fp, type, lb, ub);
        std::fprintf(fp, "\n");
        int len = lpx_get_mat_row(lp, i, ind.get(), val.get());
        for (int t = 1; t <= len; t++) put_term(fp, val[t], col_name2(lp, ind[t], buf, sizeof buf));
    }
    std::fprintf(fp, "\n*** COLUMNS (VARIABLES) ***\n");
    for (int j = 1; j <= n; j++) {
        int type;
        double lb, ub;
        std::fprintf(fp, "\nCol %d: %s", j, col_name2(lp, j, buf, sizeof buf));
        if (mip && lpx_get_col_kind(lp, j) == LPX_IV) std::fprintf(fp, " integer");
        lpx_get_col_bnds(lp, j, &type, &lb, &ub);
        put_bounds_expr(fp, type, lb, ub);
        std::fprintf(fp, "\n");
        // The objective coefficient is not part of the matrix column, so it is fetched separately
        // and listed ahead of the entries.
        double c = lpx_get_obj_coef(lp, j);
        if (c != 0.0) put_term(fp, c, "(objective)");
        int len = lpx_get_mat_col(lp, j, ind.get(), val.get());
        for (int t = 1; t <= len; t++) put_term(fp, val[t], row_name2(lp, ind[t], buf, sizeof buf));
    }
    std::fprintf(fp, "\nEnd of output\n");
}

} // namespace

extern "C" {

int lpx_print_prob(LPX *lp, const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    lib_print("lpx_write_prob: writing problem data to `%s'...", fname);
    // The message format goes along to open_report with places for the file name and the error
    // text, so a null result just returns 1 here. After a successful open, the result is that of
    // close_report.
    FILE *fp = open_report(fname, "lpx_write_prob: unable to create `%s' - %s");
    if (fp == nullptr) return 1;
    put_problem(lp, fp);
    return close_report(fp, fname, "lpx_write_prob: write error on `%s' - %s");
}

int lpx_print_sol(LPX *lp, const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    lib_print("lpx_print_sol: writing LP problem solution to `%s'...", fname);
    FILE *fp = open_report(fname, "lpx_print_sol: can't create `%s' - %s");
    if (fp == nullptr) return 1;
    int status = lpx_get_status(lp);
    put_header(lp, fp, Solution::basic, status_text(status));
    put_basic_sections(lp, fp);
    std::fprintf(fp, "\n");
    // The optimality check needs both a primal and a dual solution, so it is left out as soon as
    // either is undefined.
    if (lpx_get_prim_stat(lp) != LPX_P_UNDEF && lpx_get_dual_stat(lp) != LPX_D_UNDEF)
        put_kkt(lp, fp);
    if (status == LPX_UNBND) {
        // The ray is given in the shared row and column numbering: with 3 rows, 5 prints as
        // "column 2".
        int ray = lpx_get_ray_info(lp);
        std::fprintf(fp, "Unbounded ray: %s %d\n\n", var_kind(lp, ray), var_index(lp, ray));
    }
    std::fprintf(fp, "End of output\n");
    return close_report(fp, fname, "lpx_print_sol: can't write to `%s' - %s");
}

int lpx_print_ips(LPX *lp, const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    lib_print("lpx_print_ips: writing LP problem solution to `%s'...", fname);
    FILE *fp = open_report(fname, "lpx_print_ips: can't create `%s' - %s");
    if (fp == nullptr) return 1;
    // The status text is produced before the header, which prints it without knowing which
    // solver's codes it came from.
    put_header(lp, fp, Solution::interior, ipt_status_text(lpx_ipt_status(lp)));
    put_interior_sections(lp, fp);
    std::fprintf(fp, "\nEnd of output\n");
    return close_report(fp, fname, "lpx_print_ips: can't write to `%s' - %s");
}

int lpx_print_mip(LPX *lp, const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    // Tested before the file is opened, so a call for a pure LP does not get as far as creating a
    // report.
    if (lpx_get_class(lp) != LPX_MIP) lib_fault("lpx_print_mip: error -- not a MIP problem");
    lib_print("lpx_print_mip: writing MIP problem solution to `%s'...", fname);
    FILE *fp = open_report(fname, "lpx_print_mip: can't create `%s' - %s");
    if (fp == nullptr) return 1;
    put_header(lp, fp, Solution::integer, mip_status_text(lpx_mip_status(lp)));
    put_integer_sections(lp, fp);
    std::fprintf(fp, "\nEnd of output\n");
    return close_report(fp, fname, "lpx_print_mip: can't write to `%s' - %s");
}

} // extern "C"
