// MPS writers, fixed and free format.

#include <cerrno>
#include <cmath>
#include <cstring>

#include "env/c_locale.h"
#include "io/mps_names.h"
#include "ovix/lpx_io.h"

using namespace ovx::io;

namespace {

// Writes a problem object as an MPS text file, in fixed columns or as blank-separated fields. The
// two exported functions select the C number form and call write_file, which opens the file,
// refuses a problem without rows or columns, runs one MpsWriter and checks for write errors. The
// writer first settles how the objective is represented and how many entries each column has,
// because the sections depend on both. It then emits the sections in MPS order, sharing the name
// rules, the number formatter and the pair-per-line state between them.
constexpr int kNumberBuf = 32;

// x in at most 12 characters, with as many significant digits (12 down to
// 6) as fit: %G, or %E with one digit fewer after the point for magnitudes
// below 0.002, the exponent written without '+' and leading zeros.  A number
// that does not fit even with 6 digits is fatal.
const char *mps_number(double x, char *buf, const char *who) {
    if (x == 0.0) return std::strcpy(buf, "0");
    for (int p = 12; p >= 6; p--) {
        if (std::fabs(x) < 0.002)
            std::snprintf(buf, kNumberBuf, "%.*E", p - 1, x);
        else
            std::snprintf(buf, kNumberBuf, "%.*G", p, x);
        char *e = std::strchr(buf, 'E');
        if (e != nullptr) {
            char *out = e + 1, *in = e + 1;
            if (*in == '+')
                in++;
            else if (*in == '-')
                *out++ = *in++;
            while (in[0] == '0' && in[1] != '\0') in++;
            // The ranges overlap, hence memmove; the extra byte carries the terminator along.
            std::memmove(out, in, std::strlen(in) + 1);
        }
        if (std::strlen(buf) <= 12) return buf;
    }
    // Reached, for example, by -1E-100: with 6 digits it is -1.00000E-100, which is 13 characters.
    lib_fault("%s: unable to convert floating point number %g to character string", who, x);
}

// Objective coefficients and the constant term below this are written as 0.
constexpr double kTinyObj = 1e-12;

// Serves one write() call: the objective choice and the column counts are computed there and then
// read by the section writers.
class MpsWriter {
  public:
    MpsWriter(LPX *lp, FILE *fp, bool fixed, const char *who)
        : lp_(lp), fp_(fp), fixed_(fixed), who_(who), m_(lpx_get_num_rows(lp)),
          n_(lpx_get_num_cols(lp)) {}
    void write();

  private:
    // Row 0 means the objective. A reserved name gives way to one built from the number, so row 12
    // becomes R0000012. Some callers ignore the result and read buf, so every path has to fill
    // buf.
    const char *row_name(int i, char *buf) {
        const char *name = i == 0 ? lpx_get_obj_name(lp_) : lpx_get_row_name(lp_, i);
        if ((i == 0 && obj_generated_) || mps_reserved_name(name, 'R', i)) {
            std::snprintf(buf, kNameBuf, "R%07d", i);
            return buf;
        }
        return fixed_ ? fixed_row_name(lp_, i, buf) : free_row_name(lp_, i, buf);
    }
    const char *col_name(int j, char *buf) {
        if (mps_reserved_name(lpx_get_col_name(lp_, j), 'C', j)) {
            std::snprintf(buf, kNameBuf, "C%07d", j);
            return buf;
        }
        return fixed_ ? fixed_col_name(lp_, j, buf) : free_col_name(lp_, j, buf);
    }
    // The text lives in num_ and is overwritten by the next call, so print it before converting
    // another number.
    const char *number(double x) { return mps_number(x, num_, who_); }
    // Index 0 is the constant term. Counting and writing both go through this cutoff, so col_len_
    // agrees with the entries that write_columns emits.
    double obj_coef(int j) const {
        double c = lpx_get_obj_coef(lp_, j);
        return std::fabs(c) < kTinyObj ? 0.0 : c;
    }
    void write_header();
    void write_rows();
    void write_columns();
    void write_rhs();
    void write_ranges();
    void write_bounds();
    // Data lines of (row, value) pairs: one or two pairs a line.
    void begin_line(const char *head);
    void pair(const char *head, const char *row, double value);
    void end_pairs();
    // COLUMNS and BOUNDS share this test, so a bound cannot name a column that was left out.
    bool column_written(int j) const { return !(lp_->mps_skip && col_len_[j] == 0); }

    LPX *lp_;
    FILE *fp_;
    bool fixed_;
    const char *who_;
    int m_, n_;
    bool obj_row_ = false;       // the objective is written as a row of its own
    bool obj_generated_ = false; // ... under the generated name R0000000
    int first_free_ = 0;         // the free row that stands for the objective, if any
    ovx::Block<int> col_len_;    // entries written per column
    // Between calls of pair() this is 0, or 1 when a wide line is half full.
    int pairs_on_line_ = 0;
    char num_[kNumberBuf];
    char name_[kNameBuf];
};

void MpsWriter::write() {
    int free_rows = 0;
    // The counter advances on free rows alone, so first_free_ keeps the lowest such row and stays
    // 0 if there is none.
    for (int i = 1; i <= m_; i++)
        if (lpx_get_row_type(lp_, i) == LPX_FR && free_rows++ == 0) first_free_ = i;
    // Setting 1 always adds an objective row; setting 2 adds it when no free row can stand in for
    // it.
    obj_row_ = lp_->mps_obj == 1 || (lp_->mps_obj == 2 && free_rows == 0);
    if (obj_row_) {
        // Two rows of one name would make the file unreadable.
        char obj[kNameBuf], row[kNameBuf];
        row_name(0, obj);
        // Once set, the flag makes row_name(0) return R0000000 from then on, so this must finish
        // before any section is written.
        for (int i = 1; i <= m_ && !obj_generated_; i++)
            if (std::strcmp(obj, row_name(i, row)) == 0) obj_generated_ = true;
    }
    // Rows and columns count from 1, so element 0 is unused.
    col_len_.reset(ovx::alloc<int>(n_ + 1));
    for (int j = 1; j <= n_; j++)
        col_len_[j] =
            lpx_get_mat_col(lp_, j, nullptr, nullptr) + (obj_row_ && obj_coef(j) != 0.0 ? 1 : 0);
    if (lp_->mps_info) write_header();
    const char *name = lpx_get_prob_name(lp_);
    // Fixed format cuts the name to 8 characters, starting in column 15; a name that free_text
    // rejects leaves a bare NAME line.
    if (name == nullptr)
        std::fprintf(fp_, "NAME\n");
    else if (fixed_)
        std::fprintf(fp_, "NAME          %.8s\n", without_controls(name, name_));
    else if (free_text(name, name_) == nullptr)
        std::fprintf(fp_, "NAME\n");
    else
        std::fprintf(fp_, "NAME %s\n", name_);
    // Names have to be declared before they are used: ROWS precedes COLUMNS, and BOUNDS refers to
    // columns already listed.
    write_rows();
    write_columns();
    write_rhs();
    write_ranges();
    write_bounds();
    std::fprintf(fp_, "ENDATA\n");
}

// Lines starting with '*' are MPS comments. The counts describe the problem object, so columns
// omitted through mps_skip are still included.
void MpsWriter::write_header() {
    const char *name = lpx_get_prob_name(lp_);
    name = name == nullptr ? "UNKNOWN" : without_controls(name, name_);
    if (fixed_)
        std::fprintf(fp_, "* Problem:    %.31s\n", name);
    else
        std::fprintf(fp_, "* Problem:    %s\n", name);
    bool mip = lpx_get_class(lp_) == LPX_MIP;
    std::fprintf(fp_, "* Class:      %s\n", mip ? "MIP" : "LP");
    std::fprintf(fp_, "* Rows:       %d\n", m_);
    if (mip)
        std::fprintf(fp_, "* Columns:    %d (%d integer, %d binary)\n", n_, lpx_get_num_int(lp_),
                     lpx_get_num_bin(lp_));
    else
        std::fprintf(fp_, "* Columns:    %d\n", n_);
    std::fprintf(fp_, "* Non-zeros:  %d\n", lpx_get_num_nz(lp_));
    std::fprintf(fp_, "* Format:     %s\n", fixed_ ? "Fixed MPS" : "Free MPS");
    std::fprintf(fp_, "*\n");
}

void MpsWriter::write_rows() {
    std::fprintf(fp_, "ROWS\n");
    const char *format = fixed_ ? " %c  %s\n" : " %c %s\n";
    // Goes first because MPS readers customarily take the first N row as the objective.
    if (obj_row_) std::fprintf(fp_, format, 'N', row_name(0, name_));
    for (int i = 1; i <= m_; i++) {
        char letter;
        switch (lpx_get_row_type(lp_, i)) {
        case LPX_FR:
            letter = 'N';
            break;
        case LPX_LO:
            letter = 'G';
            break;
        case LPX_UP:
            letter = 'L';
            break;
        // Covers fixed and double-bounded rows; the latter get their second bound from RANGES.
        default:
            letter = 'E';
            break;
        }
        std::fprintf(fp_, format, letter, row_name(i, name_));
    }
}

void MpsWriter::begin_line(const char *head) {
    if (fixed_)
        std::fprintf(fp_, "    %-8s  ", head);
    else
        std::fprintf(fp_, " %s", head);
}

// In fixed format the pairs start in columns 15 and 40. The head is printed just for the first
// pair of a line and ignored for the second.
void MpsWriter::pair(const char *head, const char *row, double value) {
    if (pairs_on_line_ == 0) {
        begin_line(head);
    } else if (fixed_) {
        std::fputs("   ", fp_);
    }
    if (fixed_)
        std::fprintf(fp_, "%-8s  %12s", row, number(value));
    else
        std::fprintf(fp_, " %s %s", row, number(value));
    pairs_on_line_++;
    if (pairs_on_line_ == (lp_->mps_wide ? 2 : 1)) end_pairs();
}

// Does nothing when no line is open, so sections can call it unconditionally to finish a
// half-filled line.
void MpsWriter::end_pairs() {
    if (pairs_on_line_ > 0) std::fputc('\n', fp_);
    pairs_on_line_ = 0;
}

void MpsWriter::write_columns() {
    std::fprintf(fp_, "COLUMNS\n");
    bool mip = lpx_get_class(lp_) == LPX_MIP;
    bool marker_open = false;
    int markers = 0;
    const char *marker_format =
        fixed_ ? "    M%07d  'MARKER'                 '%s'\n" : " M%07d 'MARKER' '%s'\n";
    ovx::Block<int> ind(m_ + 1);
    ovx::Block<double> val(m_ + 1);
    char col[kNameBuf], row[kNameBuf];
    for (int j = 1; j <= n_; j++) {
        if (!column_written(j)) continue;
        if (mip) {
            bool integer = lpx_get_col_kind(lp_, j) == LPX_IV;
            // A marker is written where the kind changes. For kinds C, I, I, C, INTORG M0000001
            // precedes column 2 and INTEND M0000002 precedes column 4.
            if (integer != marker_open) {
                std::fprintf(fp_, marker_format, ++markers, integer ? "INTORG" : "INTEND");
                marker_open = integer;
            }
        }
        col_name(j, col);
        // A zero entry in row 1 declares the column, which would otherwise be absent from the
        // file. This relies on write_file refusing problems without rows.
        if (col_len_[j] == 0) {
            row_name(1, row);
            if (fixed_)
                std::fprintf(fp_, "    %-8s  %-8s  %12s   $ empty column\n", col, row, "0");
            else
                std::fprintf(fp_, " %s %s %s $ empty column\n", col, row, "0");
            continue;
        }
        // After the column's first line its name is left out with MPSFREE.
        const char *head = col;
        auto advance = [&] {
            // Free format keeps the name, since its fields are told apart by position in the line
            // and a missing one would shift the rest.
            if (fixed_ && lp_->mps_free && pairs_on_line_ == 0) head = "";
        };
        if (obj_row_ && obj_coef(j) != 0.0) {
            pair(head, row_name(0, row), obj_coef(j));
            advance();
        }
        int len = lpx_get_mat_col(lp_, j, ind.get(), val.get());
        for (int k = 1; k <= len; k++) {
            pair(head, row_name(ind[k], row), val[k]);
            advance();
        }
        // The next column or marker must start on a new line, even after an odd number of pairs.
        end_pairs();
    }
    // Closes an integer block that runs to the last written column.
    if (marker_open) std::fprintf(fp_, marker_format, ++markers, "INTEND");
}

void MpsWriter::write_rhs() {
    const char *vector = fixed_ && lp_->mps_free ? "" : "RHS1";
    bool any = false;
    char row[kNameBuf];
    // Row 0 takes part only if the objective has a row of its own in ROWS.
    for (int i = obj_row_ ? 0 : 1; i <= m_; i++) {
        double rhs = 0.0;
        if (i == 0) {
            rhs = obj_coef(0);
        } else {
            int type;
            double lb, ub;
            lpx_get_row_bnds(lp_, i, &type, &lb, &ub);
            switch (type) {
            case LPX_LO:
            case LPX_FX:
                rhs = lb;
                break;
            case LPX_UP:
                rhs = ub;
                break;
            case LPX_DB:
                // Picks the side that write_ranges extends from, so both must use the same test on
                // ub.
                rhs = ub > 0.0 ? lb : ub;
                break;
            default:
                // The free row that the reader takes for the objective carries
                // the constant term, which would otherwise be lost.
                if (i == first_free_ && !obj_row_ && lp_->mps_obj == 2) rhs = obj_coef(0);
                break;
            }
        }
        // A missing right-hand side means zero, and the section header waits for the first nonzero
        // value.
        if (rhs == 0.0) continue;
        if (!any) std::fprintf(fp_, "RHS\n");
        any = true;
        pair(vector, row_name(i, row), rhs);
    }
    end_pairs();
}

void MpsWriter::write_ranges() {
    const char *vector = fixed_ && lp_->mps_free ? "" : "RNG1";
    bool any = false;
    char row[kNameBuf];
    for (int i = 1; i <= m_; i++) {
        int type;
        double lb, ub;
        lpx_get_row_bnds(lp_, i, &type, &lb, &ub);
        if (type != LPX_DB) continue;
        // On an E row a positive range extends upward from the right-hand side and a negative one
        // downward. Bounds 2..5 give rhs 2 and range 3; bounds -5..-2 give rhs -2 and range -3.
        double range = ub > 0.0 ? ub - lb : lb - ub;
        // Equal bounds need no entry, as the E row alone already fixes the value.
        if (range == 0.0) continue;
        if (!any) std::fprintf(fp_, "RANGES\n");
        any = true;
        pair(vector, row_name(i, row), range);
    }
    end_pairs();
}

void MpsWriter::write_bounds() {
    const char *vector = fixed_ && lp_->mps_free ? "" : "BND1";
    bool any = false;
    char col[kNameBuf];
    // Reads col by reference, so col_name must have filled it for the current column first.
    auto line = [&](const char *bt, bool with_value, double value) {
        if (!any) std::fprintf(fp_, "BOUNDS\n");
        any = true;
        if (fixed_) {
            std::fprintf(fp_, " %s %-8s  %-8s", bt, vector, col);
            if (with_value) std::fprintf(fp_, "  %12s", number(value));
        } else {
            std::fprintf(fp_, " %s BND1 %s", bt, col);
            if (with_value) std::fprintf(fp_, " %s", number(value));
        }
        std::fputc('\n', fp_);
    };
    for (int j = 1; j <= n_; j++) {
        // A column left out of COLUMNS cannot take bounds either.
        if (!column_written(j)) continue;
        int type;
        double lb, ub;
        lpx_get_col_bnds(lp_, j, &type, &lb, &ub);
        // Zero to infinity is the MPS default for a column.
        if (type == LPX_LO && lb == 0.0) continue;
        col_name(j, col);
        switch (type) {
        case LPX_FR:
            line("FR", false, 0.0);
            break;
        case LPX_LO:
            line("LO", true, lb);
            break;
        case LPX_UP:
            // The default lower bound is zero, so it has to be removed explicitly before the upper
            // bound is given.
            line("MI", false, 0.0);
            line("UP", true, ub);
            break;
        case LPX_DB:
            if (lb != 0.0) line("LO", true, lb);
            line("UP", true, ub);
            break;
        default:
            line("FX", true, lb);
            break;
        }
    }
}

// Returns 0 on success and 1 if the file cannot be created or written.
int write_file(LPX *lp, const char *fname, bool fixed) {
    const char *who = fixed ? "lpx_write_mps" : "lpx_write_freemps";
    lib_print("%s: writing problem data to `%s'...", who, fname);
    File file(lib_ufopen(fname, "w"));
    if (!file) {
        lib_print("%s: unable to create `%s' - %s", who, fname, std::strerror(errno));
        return 1;
    }
    if (lpx_get_num_rows(lp) == 0 || lpx_get_num_cols(lp) == 0)
        lib_fault("%s: problem has no rows/columns", who);
    MpsWriter(lp, file.get(), fixed, who).write();
    // Pushes out buffered data first, so that a failure such as a full disk shows up in ferror.
    std::fflush(file.get());
    if (std::ferror(file.get())) {
        lib_print("%s: write error on `%s' - %s", who, fname, std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace

extern "C" {

// The scope must last through write_file: under a locale with a decimal comma, printf would write
// 0.5 as 0,5.
int lpx_write_mps(LPX *lp, const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    return write_file(lp, fname, true);
}

int lpx_write_freemps(LPX *lp, const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    return write_file(lp, fname, false);
}
}
