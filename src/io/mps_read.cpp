// MPS readers, fixed and free format.  Both cut every data line into the six
// fields of the fixed layout and share the meaning of the sections; they
// differ in how lines are cut and in the wording of some messages.

#include <cerrno>
#include <cstring>

#include "env/c_locale.h"
#include "io/io_internal.h"
#include "io/mps_card.h"
#include "ovix/lpx_io.h"

using namespace ovx::io;

namespace {

// The largest finite double. read_bounds uses it, with either sign, as the mark of a missing
// bound; rhs_pair uses it as the limit that a computed bound may not pass.
constexpr double kInf = 1.7976931348623157e+308;

// Tells split() which items a free-format line holds, since there the meaning of an item depends
// on its place in the line. The fixed format has the same columns in all sections and ignores it.
enum class Section { rows, columns, rhs, ranges, bounds };

// The lines of an MPS file, whatever the variant.
class MpsSource {
  public:
    virtual ~MpsSource() = default;
    // Moves to the next line that is not a comment.
    virtual void next() = 0;
    virtual bool is_indicator() const = 0;
    virtual bool indicator_is(const char *word) const = 0;
    // The problem name on the NAME line, "" if none.
    virtual const char *problem_name() = 0;
    // Cuts the current data line into fields 1..6 as the section reads them.
    virtual void split(Section section) = 0;
    // The pointer leads into the buffers of the source, which later lines overwrite. Text that
    // must outlive the line has to be copied, as is done for cur_name_ and the vector names.
    virtual const char *field(int k) const = 0;
    virtual const InputPlace &place() const = 0;
};

class FixedSource final : public MpsSource {
  public:
    FixedSource(const char *fname, FILE *fp) : cards_(fname, fp) {}
    void next() override { cards_.read_card(); }
    bool is_indicator() const override { return cards_.is_indicator(); }
    bool indicator_is(const char *word) const override { return cards_.indicator_is(word); }
    const char *problem_name() override { return cards_.name_at_15(); }
    void split(Section) override { cards_.split_fields(); }
    const char *field(int k) const override { return cards_.field(k); }
    const InputPlace &place() const override { return cards_; }

  private:
    CardReader cards_;
};

// Records of the free format: one line each, items separated by blanks.
class FreeSource final : public MpsSource, public CharReader {
  public:
    FreeSource(const char *fname, FILE *fp) : CharReader(fname, fp) {}
    void next() override;
    bool is_indicator() const override { return indicator_; }
    bool indicator_is(const char *word) const override {
        return count_ > 0 && std::strcmp(item_[0], word) == 0;
    }
    const char *problem_name() override { return item(1); }
    void split(Section section) override;
    const char *field(int k) const override { return field_[k]; }
    const InputPlace &place() const override { return *this; }

  private:
    static constexpr int kItems = 6;
    bool read_item(char *buf);
    // item_ is not cleared between records, so an index at or past count_ would show text of an
    // earlier line; it reads as "" instead, which the reader takes for a missing field.
    const char *item(int k) const { return k < count_ ? item_[k] : ""; }

    bool indicator_ = false;
    int count_ = 0; // items kept from the current record
    char item_[kItems][LPX_NAME_MAX + 1];
    const char *field_[7] = {};
};

// Reads the next item of the record into buf; false at the end of the record
// (the current character is then its newline).
bool FreeSource::read_item(char *buf) {
    while (c_ == ' ') read_char();
    // Tested just at the start of an item: a '$' there makes the rest of the line a comment, while
    // the one inside "a$b" is an ordinary character.
    if (c_ == '$')
        while (c_ != '\n') read_char();
    if (c_ == '\n') return false;
    int len = 0;
    while (c_ != ' ' && c_ != '\n') {
        // Checked before the character is stored, so an item of exactly LPX_NAME_MAX characters is
        // accepted and the terminating null still has room.
        if (len == LPX_NAME_MAX) {
            buf[len] = '\0';
            fail("item `%.15s...' too long", buf);
        }
        buf[len++] = static_cast<char>(c_);
        read_char();
    }
    buf[len] = '\0';
    return true;
}

// Reads one whole record into item_ and leaves c_ on its newline. The first read_char() of the
// next call steps over that newline; the loop that skips a '*' line stops at the same point for
// the same reason.
void FreeSource::next() {
    // The previous record ends at its newline, so nothing past the last
    // record read (ENDATA) is ever looked at.
    for (;;) {
        read_char();
        if (c_ == TextInput::kEof) fail("unexpected EOF");
        if (c_ != '*') break;
        while (c_ != '\n') read_char();
    }
    // Must be noted before read_item moves c_ on. An empty line is no indicator: it passes as a
    // data line without items and fails in the section reader, in ROWS with "missing row type".
    indicator_ = c_ != ' ' && c_ != '\n';
    count_ = 0;
    char extra[LPX_NAME_MAX + 1];
    // Items past the sixth go to extra, so the line is still consumed up to its newline and an
    // item that is too long is still reported.
    while (read_item(count_ < kItems ? item_[count_] : extra))
        if (count_ < kItems) count_++;
}

// Puts the items where the fixed layout has them, so that MpsReader needs no second set of rules.
// Fields without an item are "".
void FreeSource::split(Section section) {
    static const char empty[] = "";
    for (int k = 1; k <= 6; k++) field_[k] = empty;
    switch (section) {
    case Section::rows:
        field_[1] = item(0);
        field_[2] = item(1);
        break;
    case Section::columns:
        // "x1 R1 2.5 R2 -1" fills fields 2 to 6 in order. In a marker line "M1 'MARKER' 'INTORG'"
        // the third item is the marker type, which belongs in field 5 and not in the value field
        // 4.
        field_[2] = item(0);
        field_[3] = item(1);
        if (std::strcmp(item(1), "'MARKER'") == 0) {
            field_[5] = item(2);
        } else {
            field_[4] = item(2);
            field_[5] = item(3);
            field_[6] = item(4);
        }
        break;
    case Section::rhs:
    case Section::ranges:
        // The first item is taken as the vector name, so it cannot be left out: "R1 10" would make
        // R1 the vector and look for a row called 10.
        for (int k = 2; k <= 6; k++) field_[k] = item(k - 2);
        break;
    case Section::bounds:
        for (int k = 1; k <= 4; k++) field_[k] = item(k - 1);
        break;
    }
}

// Builds the problem from one file, line by line, through the fields of the source. It keeps
// references to the source and the problem but owns neither; both must outlive it.
class MpsReader {
  public:
    MpsReader(MpsSource &src, bool fixed, const char *who, LPX *lp)
        : src_(src), fixed_(fixed), who_(who), unit_(fixed ? "card" : "record"), lp_(lp) {}
    void read();

  private:
    [[noreturn]] void missing_indicator(const char *word) const {
        fail("%s indicator %s missing", word, unit_);
    }
    template <typename... Args>
    [[noreturn]] void fail(const char *fmt, Args... args) const {
        src_.place().fail(fmt, args...);
    }
    // " in field k" in the fixed format's messages, nothing in the free one's.
    const char *in_field(int k) const {
        static const char *const text[] = {
            "",           " in field 1", " in field 2", " in field 3", " in field 4", " in field 5",
            " in field 6"};
        return fixed_ ? text[k] : "";
    }
    const char *f(int k) const { return src_.field(k); }
    bool indicator(const char *word) const {
        // The word alone is not enough: in the free format a data line " RHS R1 5" also has RHS as
        // its first item, and just the blank in column 1 tells it from the start of the section.
        return src_.is_indicator() && src_.indicator_is(word);
    }
    void read_rows();
    void read_columns();
    void open_column(const char *name);
    void close_column();
    void add_coef(int kname, int kval);
    void read_rhs_ranges(bool ranges);
    void rhs_pair(bool ranges, int kname, int kval, char *seen);
    void read_bounds();
    // Checks the vector name of a RHS, RANGES or BOUNDS line.
    void check_vector(const char *what, bool &first, char *vector);
    double number(int k, const char *what) const;
    void make_integer(int j);

    MpsSource &src_;
    bool fixed_;
    const char *who_;
    const char *unit_;
    LPX *lp_;
    int obj_row_ = 0; // the first N row, 0 if none
    // The column being read: number, name and its (row, value) pairs so far;
    // in_col_[i] marks the rows it has a value in.
    int cur_ = 0;
    char cur_name_[LPX_NAME_MAX + 1] = "";
    // The pairs lie in ind_ and val_ at 1..len_; index 0 is not used.
    int len_ = 0;
    ovx::Block<int> ind_;
    ovx::Block<double> val_;
    ovx::Block<char> in_col_;
    bool int_mode_ = false;
};

// Sections are accepted in this order alone, with RHS, RANGES and BOUNDS optional. Each section
// reader returns with its closing indicator line still current, so there is no next() between
// them. RANGES has to follow RHS because a range is measured from the bound that RHS has set; an
// RHS section after RANGES ends in "ENDATA indicator missing".
void MpsReader::read() {
    src_.next();
    if (!indicator("NAME")) missing_indicator("NAME");
    const char *name = src_.problem_name();
    if (name[0] != '\0') {
        lpx_set_prob_name(lp_, name);
        lib_print("%s: problem %s", who_, name);
    } else {
        lib_print("%s: problem name not specified", who_);
    }
    src_.next();
    if (!indicator("ROWS")) missing_indicator("ROWS");
    read_rows();
    if (!indicator("COLUMNS")) missing_indicator("COLUMNS");
    read_columns();
    int m = lpx_get_num_rows(lp_), n = lpx_get_num_cols(lp_), nz = lpx_get_num_nz(lp_);
    lib_print("%s: %d row%s, %d column%s, %d non-zero%s", who_, m, plural(m), n, plural(n), nz,
              plural(nz));
    if (indicator("RHS")) read_rhs_ranges(false);
    if (indicator("RANGES")) read_rhs_ranges(true);
    if (indicator("BOUNDS")) read_bounds();
    if (!indicator("ENDATA")) missing_indicator("ENDATA");
    if (lpx_get_class(lp_) == LPX_MIP) print_int_summary(who_, lp_);
    lib_print("%s: %d %ss were read", who_, src_.place().line(), unit_);
}

// Adds a row for each line with its bounds at zero; the type chosen here later tells rhs_pair
// which side a right-hand side belongs to.
void MpsReader::read_rows() {
    for (;;) {
        src_.next();
        if (src_.is_indicator()) return;
        src_.split(Section::rows);
        if (f(1)[0] == '\0') fail("missing row type%s", in_field(1));
        int type;
        // A type of more than one character, such as "LE", becomes '?' and so reaches the default
        // case instead of passing as 'L'.
        switch (f(1)[1] == '\0' ? f(1)[0] : '?') {
        case 'N':
            type = LPX_FR;
            break;
        case 'L':
            type = LPX_UP;
            break;
        case 'G':
            type = LPX_LO;
            break;
        case 'E':
            type = LPX_FX;
            break;
        default:
            fail("invalid row type%s", in_field(1));
        }
        if (f(2)[0] == '\0') fail("missing row name%s", in_field(2));
        // Also in the free format: a second row of the same name would make
        // every later reference to it ambiguous.
        if (lpx_find_row(lp_, f(2)) != 0) fail("row %s multiply specified", f(2));
        if (fixed_ && (f(3)[0] || f(4)[0] || f(5)[0] || f(6)[0]))
            fail("invalid data card; fields 3-6 must be blank");
        int i = lpx_add_rows(lp_, 1);
        lpx_set_row_bnds(lp_, i, type, 0.0, 0.0);
        lpx_set_row_name(lp_, i, f(2));
        // The first N row serves as the objective but also stays in the problem as a free row.
        // Later N rows are free rows and nothing more.
        if (type == LPX_FR && obj_row_ == 0) {
            obj_row_ = i;
            lpx_set_obj_name(lp_, f(2));
        }
    }
}

double MpsReader::number(int k, const char *what) const {
    if (f(k)[0] == '\0') fail("missing %s value%s", what, in_field(k));
    double x;
    if (lib_str2dbl(f(k), &x) != 0) fail("invalid %s value%s", what, in_field(k));
    return x;
}

// Collects the coefficients of one column at a time and hands them over when the name changes or
// the section ends. The lines of a column must therefore stand together.
void MpsReader::read_columns() {
    int m = lpx_get_num_rows(lp_);
    // Rows count from 1, hence m + 1. in_col_ admits a row once per column, so a column never has
    // more than m pairs. This relies on no row being added after ROWS.
    ind_.reset(ovx::alloc<int>(m + 1));
    val_.reset(ovx::alloc<double>(m + 1));
    in_col_.reset(ovx::alloc<char>(m + 1));
    std::memset(in_col_.get(), 0, static_cast<size_t>(m) + 1);
    for (;;) {
        src_.next();
        if (src_.is_indicator()) break;
        src_.split(Section::columns);
        if (fixed_ && f(1)[0] != '\0') fail("invalid data card; field 1 must be blank");
        // A marker line neither closes the current column nor changes its kind; it sets the mode
        // for columns opened after it.
        if (std::strcmp(f(3), "'MARKER'") == 0) {
            if (fixed_ && (f(4)[0] || f(6)[0]))
                fail("invalid data card; fields 4 and 6 must be blank");
            if (f(2)[0] == '\0') fail("missing marker name%s", in_field(2));
            if (f(5)[0] == '\0') fail("missing marker type%s", in_field(5));
            if (std::strcmp(f(5), "'INTORG'") == 0)
                int_mode_ = true;
            else if (std::strcmp(f(5), "'INTEND'") == 0)
                int_mode_ = false;
            else
                fail("invalid marker type%s", in_field(5));
            continue;
        }
        const char *name = f(2);
        // The null column number before the first column also rules out a blank name there, as
        // there is nothing to continue.
        if (name[0] == '\0') {
            // Fixed format: an empty name continues the current column.
            if (!fixed_ || cur_ == 0) fail("missing column name%s", in_field(2));
            name = cur_name_;
        }
        // With the lines x, y, x the third differs from the current y and is found among the
        // columns, so it fails rather than adding a second part to x.
        if (cur_ == 0 || std::strcmp(name, cur_name_) != 0) {
            if (lpx_find_col(lp_, name) != 0) fail("column %s multiply specified", name);
            close_column();
            open_column(name);
        }
        add_coef(3, 4);
        if (f(5)[0] != '\0')
            add_coef(5, 6);
        else if (f(6)[0] != '\0')
            fail("missing row name%s", in_field(5));
    }
    // No further name follows the last column, so its pairs are stored here. Without a single
    // column the call does nothing.
    close_column();
    ind_.reset();
    val_.reset();
    in_col_.reset();
}

void MpsReader::open_column(const char *name) {
    cur_ = lpx_add_cols(lp_, 1);
    // The copy fits, since a free item has at most LPX_NAME_MAX characters and a fixed name 8.
    // name is never cur_name_ itself here: a continued column compares equal in read_columns and
    // does not get this far.
    std::strcpy(cur_name_, name);
    lpx_set_col_name(lp_, cur_, name);
    if (int_mode_) make_integer(cur_);
    // The default is a lower bound of zero and no upper bound. BOUNDS lines start from it and
    // change one side or both.
    lpx_set_col_bnds(lp_, cur_, LPX_LO, 0.0, 0.0);
}

// The class is switched at the first integer column, so a problem without one is not turned into a
// MIP and read() prints no integer summary for it.
void MpsReader::make_integer(int j) {
    if (lpx_get_class(lp_) != LPX_MIP) lpx_set_class(lp_, LPX_MIP);
    lpx_set_col_kind(lp_, j, LPX_IV);
}

// Takes one row name and value from the current line and appends them to the pairs of the current
// column. A zero is recorded too, so that a repeated row is reported even when one of its values
// is zero; close_column drops the zeros.
void MpsReader::add_coef(int kname, int kval) {
    const char *row = f(kname);
    if (row[0] == '\0') fail("missing row name%s", in_field(kname));
    int i = lpx_find_row(lp_, row);
    if (i == 0) fail("row %s not found", row);
    double x = number(kval, "coefficient");
    if (in_col_[i]) fail("coefficient in row %s multiply specified", row);
    in_col_[i] = 1;
    len_++;
    ind_[len_] = i;
    val_[len_] = x;
}

// Also called before the first column is opened, when there is nothing to store.
void MpsReader::close_column() {
    if (cur_ == 0) return;
    // Zeros are dropped; the objective row's value is also the objective
    // coefficient.
    int nz = 0;
    double coef = 0.0;
    for (int k = 1; k <= len_; k++) {
        // Clears just the marks this column has set, zeros included, which leaves in_col_ all zero
        // for the next column without going over all m rows.
        in_col_[ind_[k]] = 0;
        if (val_[k] == 0.0) continue;
        if (ind_[k] == obj_row_) coef = val_[k];
        nz++;
        // Packs the pairs in place. nz never exceeds k, so no unread pair is overwritten: rows 2,
        // 4, 1 with values 3, 0, 5 become rows 2, 1 with values 3, 5.
        ind_[nz] = ind_[k];
        val_[nz] = val_[k];
    }
    lpx_set_mat_col(lp_, cur_, nz, ind_.get(), val_.get());
    if (coef != 0.0) lpx_set_obj_coef(lp_, cur_, coef);
    len_ = 0;
}

// The first line of a section settles the vector name. Later lines must repeat it or, in the fixed
// format, leave it blank. If the first fixed card has a blank name, a later card with a name
// fails. first and vector belong to the caller, so each section may use a name of its own.
void MpsReader::check_vector(const char *what, bool &first, char *vector) {
    if (!fixed_ && f(2)[0] == '\0') fail("missing %s vector name", what);
    if (first) {
        std::strcpy(vector, f(2));
        first = false;
    } else if (f(2)[0] != '\0' && std::strcmp(f(2), vector) != 0) {
        fail("at most one %s vector allowed", what);
    }
}

void MpsReader::read_rhs_ranges(bool ranges) {
    const char *vector_word = ranges ? (fixed_ ? "ranges" : "range") : "rhs";
    int m = lpx_get_num_rows(lp_);
    // Made anew for each section, so a row may have both a right-hand side and a range, but not
    // two of either.
    ovx::Block<char> seen(m + 1);
    std::memset(seen.get(), 0, static_cast<size_t>(m) + 1);
    bool first = true;
    char vector[LPX_NAME_MAX + 1];
    for (;;) {
        src_.next();
        if (src_.is_indicator()) return;
        src_.split(ranges ? Section::ranges : Section::rhs);
        if (fixed_ && f(1)[0] != '\0') fail("invalid data card; field 1 must be blank");
        check_vector(vector_word, first, vector);
        rhs_pair(ranges, 3, 4, seen.get());
        if (f(5)[0] != '\0')
            rhs_pair(ranges, 5, 6, seen.get());
        else if (f(6)[0] != '\0')
            fail("missing row name%s", in_field(5));
    }
}

// Applies one row name and value. A right-hand side replaces the zero bound from ROWS on the side
// given by the row type; a range then widens that bound into an interval.
void MpsReader::rhs_pair(bool ranges, int kname, int kval, char *seen) {
    const char *what = ranges ? "range" : "rhs";
    const char *name = f(kname);
    if (name[0] == '\0') fail("missing row name%s", in_field(kname));
    int i = lpx_find_row(lp_, name);
    if (i == 0) fail("row %s not found", name);
    double x = number(kval, what);
    if (seen[i]) fail("%s for row %s multiply specified", what, name);
    seen[i] = 1;
    int type;
    double lb, ub;
    lpx_get_row_bnds(lp_, i, &type, &lb, &ub);
    if (!ranges) {
        switch (type) {
        case LPX_LO:
            lpx_set_row_bnds(lp_, i, LPX_LO, x, 0.0);
            break;
        case LPX_UP:
            lpx_set_row_bnds(lp_, i, LPX_UP, 0.0, x);
            break;
        case LPX_FX:
            lpx_set_row_bnds(lp_, i, LPX_FX, x, x);
            break;
        default:
            // The right-hand side of the objective row is stored as objective coefficient 0, with
            // its sign unchanged. For other free rows a zero passes silently.
            if (i == obj_row_)
                lpx_set_obj_coef(lp_, 0, x);
            else if (x != 0.0)
                src_.place().warning("non-zero rhs for free row %s ignored", name);
            break;
        }
        return;
    }
    // The sign matters for E rows alone. With a right-hand side of 10 and a range of 4 or -4, a G
    // row becomes 10..14 and an L row 6..10; an E row becomes 10..14 for 4 and 6..10 for -4.
    double r = x < 0.0 ? -x : x;
    // A bound beyond the largest number (1e308 with a range of 1e308) would
    // be infinite, which no routine of the library takes for a bound.
    bool from_lower = type == LPX_LO || (type == LPX_FX && x > 0.0);
    bool from_upper = type == LPX_UP || (type == LPX_FX && x < 0.0);
    if ((from_lower && lb + r > kInf) || (from_upper && ub - r < -kInf))
        fail("range for row %s out of range", name);
    switch (type) {
    case LPX_LO:
        // A range of zero makes both bounds equal, which is stored as a fixed row and not as a
        // double-bounded one. An E row with a zero range is already fixed and is left as it is.
        if (x != 0.0)
            lpx_set_row_bnds(lp_, i, LPX_DB, lb, lb + r);
        else
            lpx_set_row_bnds(lp_, i, LPX_FX, lb, lb);
        break;
    case LPX_UP:
        if (x != 0.0)
            lpx_set_row_bnds(lp_, i, LPX_DB, ub - r, ub);
        else
            lpx_set_row_bnds(lp_, i, LPX_FX, ub, ub);
        break;
    case LPX_FX:
        if (x > 0.0)
            lpx_set_row_bnds(lp_, i, LPX_DB, lb, lb + r);
        else if (x < 0.0)
            lpx_set_row_bnds(lp_, i, LPX_DB, lb - r, lb);
        break;
    default:
        src_.place().warning("range value for free row %s ignored", name);
        break;
    }
}

// Lines are applied in file order, each to the bounds left by those before it, so several lines
// can shape one column.
void MpsReader::read_bounds() {
    // The values index types[], so both lists must keep the same order. kTypes is the number of
    // types and also what the search ends with when nothing matches.
    enum { UP, LO, FX, FR, MI, PL, UI, BV, kTypes };
    static const char *const types[kTypes] = {"UP", "LO", "FX", "FR", "MI", "PL", "UI", "BV"};
    const char *vector_word = fixed_ ? "bounds" : "bound";
    bool first = true;
    char vector[LPX_NAME_MAX + 1];
    for (;;) {
        src_.next();
        if (src_.is_indicator()) return;
        src_.split(Section::bounds);
        if (f(1)[0] == '\0') fail("missing bound type%s", in_field(1));
        int bt = 0;
        while (bt < kTypes && std::strcmp(f(1), types[bt]) != 0) bt++;
        if (bt == kTypes) fail("invalid bound type%s", in_field(1));
        check_vector(vector_word, first, vector);
        const char *name = f(3);
        if (name[0] == '\0') fail("missing column name%s", in_field(3));
        int j = lpx_find_col(lp_, name);
        if (j == 0) fail("column %s not found", name);
        // For the other types field 4 is not looked at, so text in it is neither converted nor
        // reported.
        bool needs_value = bt == UP || bt == LO || bt == FX || bt == UI;
        double x = needs_value ? number(4, "bound") : 0.0;
        if (fixed_ && (f(5)[0] || f(6)[0])) fail("invalid data card; fields 5-6 must be blank");
        // Replaces whatever bounds the column had, so the merging below is skipped.
        if (bt == BV) {
            make_integer(j);
            lpx_set_col_bnds(lp_, j, LPX_DB, 0.0, 1.0);
            continue;
        }
        // Work on the pair (lb, ub) with infinities for missing bounds.
        int type;
        double lb, ub;
        lpx_get_col_bnds(lp_, j, &type, &lb, &ub);
        // The side that the type lacks is set here, whatever lpx_get_col_bnds stored for it, so
        // that the switch can change one side and keep the other.
        if (type == LPX_FR || type == LPX_UP) lb = -kInf;
        if (type == LPX_FR || type == LPX_LO) ub = +kInf;
        switch (bt) {
        case UP:
            ub = x;
            break;
        case LO:
            lb = x;
            break;
        case FX:
            lb = ub = x;
            break;
        case FR:
            lb = -kInf, ub = +kInf;
            break;
        case MI:
            lb = -kInf;
            break;
        case PL:
            ub = +kInf;
            break;
        case UI:
            ub = x;
            make_integer(j);
            break;
        }
        // Turns the pair back into a bound type. From the default 0 and no upper bound, UP 4 gives
        // a double bound 0..4; a following MI leaves the upper bound 4 alone, while a following LO
        // 4 makes the column fixed at 4.
        if (lb == -kInf && ub == +kInf)
            lpx_set_col_bnds(lp_, j, LPX_FR, 0.0, 0.0);
        else if (lb == -kInf)
            lpx_set_col_bnds(lp_, j, LPX_UP, 0.0, ub);
        else if (ub == +kInf)
            lpx_set_col_bnds(lp_, j, LPX_LO, lb, 0.0);
        else
            lpx_set_col_bnds(lp_, j, lb == ub ? LPX_FX : LPX_DB, lb, ub);
    }
}

// Returns the finished problem, or null when the file cannot be opened or an InputError ends the
// read.
LPX *read_file(const char *who, bool fixed, const char *fname) {
    lib_print("%s: reading problem data from `%s'...", who, fname);
    File file(lib_ufopen(fname, "r"));
    if (!file) {
        // errno still has to be the one set by the failed open, so no call that may change it
        // belongs between the open and this line.
        lib_print("%s: unable to open `%s' - %s", who, fname, std::strerror(errno));
        return nullptr;
    }
    try {
        ProbOwner prob;
        {
            // Covers the whole read, with its lookups of rows and columns by name, and ends with
            // the inner block, before the matrix is ordered and the problem released.
            IndexScope index(prob.get());
            if (fixed) {
                FixedSource src(fname, file.get());
                MpsReader(src, true, who, prob.get()).read();
            } else {
                FreeSource src(fname, file.get());
                MpsReader(src, false, who, prob.get()).read();
            }
        }
        file.close();
        lpx_order_matrix(prob.get());
        return prob.release();
    } catch (const InputError &) {
        return nullptr;
    }
}

} // namespace

extern "C" {

// The caller takes over the problem returned and must expect null on failure.
LPX *lpx_read_mps(const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    return read_file("lpx_read_mps", true, fname);
}

// Unlike in the fixed format, names cannot contain blanks, a coefficient line must name its
// column, and a line in RHS, RANGES or BOUNDS must name its vector.
LPX *lpx_read_freemps(const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    return read_file("lpx_read_freemps", false, fname);
}
}
