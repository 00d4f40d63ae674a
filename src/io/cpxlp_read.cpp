// Reader of the CPLEX LP format (objective, constraints, bounds, integer and
// binary sections).  A syntax error prints its message and abandons the
// parse by an exception caught in lpx_read_cpxlp, which releases everything.

#include <cerrno>
#include <cstring>
#include <type_traits>

#include "env/c_locale.h"
#include "io/cpxlp.h"
#include "io/io_internal.h"
#include "ovix/lpx_io.h"

using namespace ovx::io;

namespace {

// Builds a problem from LP text in one pass. scan_token turns characters into token_, image_ and
// value_; read walks the sections and calls the parse routines, which leave the token after a
// finished form, constraint or bound as the current one. find_col adds a column at its first
// mention, in whatever section that is. Bounds only collect in lb_ and ub_ until finish_columns
// stores them, so it must run last. The name lookups need the index that lpx_read_cpxlp sets up
// around the parse.
constexpr double kInf = 1.7976931348623157e+308;

enum Token {
    T_EOF,
    T_MINIMIZE,
    T_MAXIMIZE,
    T_SUBJECT_TO,
    T_BOUNDS,
    T_GENERAL,
    T_INTEGER,
    T_BINARY,
    T_END,
    T_NAME,
    T_NUMBER,
    T_PLUS,
    T_MINUS,
    T_COLON,
    T_LE,
    T_GE,
    T_EQ
};

int lower(int c) {
    return 'A' <= c && c <= 'Z' ? c - 'A' + 'a' : c;
}

// Case-insensitive comparison of keywords.
bool the_same(const char *s, const char *keyword) {
    // Only s is folded, so keyword must be given in lower case. Both have to end together, which
    // keeps "min" from matching "minimum".
    for (; *s != '\0' && *keyword != '\0'; s++, keyword++)
        if (lower(*s) != *keyword) return false;
    return *s == '\0' && *keyword == '\0';
}

class CpxReader : public CharReader {
  public:
    CpxReader(const char *fname, FILE *fp, LPX *lp)
        : CharReader(fname, fp, "missing final LF"), lp_(lp) {}
    void read();

  private:
    void next_char() {
        // scan_token needs the previous character to tell whether a token starts its line.
        prev_ = c_;
        read_char();
    }
    void add_char();
    void scan_token();
    void keyword();
    // Whether the name just scanned is followed (after blanks) by ':'.
    bool label_follows() {
        while (c_ == ' ') next_char();
        return c_ == ':';
    }
    bool starts_term() const {
        return token_ == T_NAME || token_ == T_NUMBER || token_ == T_PLUS || token_ == T_MINUS;
    }
    bool is_name(const char *word) const { return token_ == T_NAME && the_same(image_, word); }
    bool is_infinity() const { return is_name("inf") || is_name("infinity"); }
    int find_col(const char *name);
    int parse_linear_form();
    void parse_constraint();
    void parse_bound();
    double parse_bound_value(bool lower);
    double parse_lower() { return parse_bound_value(true); }
    double parse_upper() { return parse_bound_value(false); }
    void set_lower_bound(int j, double lb);
    void set_upper_bound(int j, double ub);
    void finish_columns();

    LPX *lp_;
    int prev_ = '\n'; // the character before c_
    int token_ = T_EOF;
    char image_[LPX_NAME_MAX + 1] = "";
    int len_ = 0;
    double value_ = 0.0;
    // Column map, grown with the problem: flag used while parsing one form,
    // bounds as read so far (+inf lower and -inf upper mean not given), and
    // the terms of the form.
    int cap_ = 0;
    ovx::Block<char> flag_;
    ovx::Block<double> lb_, ub_;
    ovx::Block<int> ind_;
    ovx::Block<double> val_;
};

// Appends c_ to the token and reads on. The length is tested first, as image_ holds LPX_NAME_MAX
// characters and a terminator; the terminator is renewed each time so that error messages can show
// an unfinished token.
void CpxReader::add_char() {
    if (len_ == LPX_NAME_MAX) fail("token `%.15s...' too long", image_);
    image_[len_++] = static_cast<char>(c_);
    image_[len_] = '\0';
    next_char();
}

// Skips blanks, newlines and comments running from a backslash to the end of the line, then reads
// one token. On return c_ is the first character after it, unread, which label_follows and the
// end-of-line check in parse_constraint rely on.
void CpxReader::scan_token() {
    for (;;) {
        if (c_ == ' ' || c_ == '\n') {
            next_char();
        } else if (c_ == '\\') {
            while (c_ != '\n' && c_ != kEof) next_char();
        } else {
            break;
        }
    }
    len_ = 0;
    image_[0] = '\0';
    value_ = 0.0;
    if (c_ == kEof) {
        token_ = T_EOF;
        return;
    }
    // Taken before add_char moves prev_ on. Keywords count only in the first column of a line:
    // "end" after a blank is an ordinary name.
    bool line_start = prev_ == '\n';
    // A point may occur inside a name but not begin one, so "s.t." is a name and ".5" a number.
    if (cpxlp_letter(c_) || (cpxlp_special(c_) && c_ != '.')) {
        token_ = T_NAME;
        while (cpxlp_letter(c_) || cpxlp_digit(c_) || cpxlp_special(c_)) add_char();
        if (line_start && cpxlp_letter(image_[0])) keyword();
        return;
    }
    if (cpxlp_digit(c_) || c_ == '.') {
        token_ = T_NUMBER;
        while (cpxlp_digit(c_)) add_char();
        if (c_ == '.') {
            add_char();
            // A length of 1 means the point had no digit before it: ".5" and "5." pass, "." alone
            // fails.
            if (len_ == 1 && !cpxlp_digit(c_)) fail("invalid use of decimal point");
            while (cpxlp_digit(c_)) add_char();
        }
        if (c_ == 'e' || c_ == 'E') {
            add_char();
            if (c_ == '+' || c_ == '-') add_char();
            if (!cpxlp_digit(c_)) fail("numeric constant `%s' incomplete", image_);
            while (cpxlp_digit(c_)) add_char();
        }
        if (lib_str2dbl(image_, &value_) != 0) fail("numeric constant `%s' out of range", image_);
        return;
    }
    switch (c_) {
    case '+':
        token_ = T_PLUS;
        add_char();
        break;
    case '-':
        token_ = T_MINUS;
        add_char();
        break;
    case ':':
        token_ = T_COLON;
        add_char();
        break;
    case '<':
        token_ = T_LE;
        add_char();
        if (c_ == '=') add_char();
        break;
    case '>':
        token_ = T_GE;
        add_char();
        if (c_ == '=') add_char();
        break;
    case '=':
        // The sign may come second or first: "=<" means the same as "<=", and "=>" the same as
        // ">=".
        token_ = T_EQ;
        add_char();
        if (c_ == '<') {
            token_ = T_LE;
            add_char();
        } else if (c_ == '>') {
            token_ = T_GE;
            add_char();
        }
        break;
    default:
        fail("character `%c' not recognized", c_);
    }
}

// A name at the start of a line: one of the keywords, or the first word of
// "subject to" / "such that".
void CpxReader::keyword() {
    static const struct {
        const char *text;
        int token;
    } table[] = {{"minimize", T_MINIMIZE}, {"minimum", T_MINIMIZE}, {"min", T_MINIMIZE},
                 {"maximize", T_MAXIMIZE}, {"maximum", T_MAXIMIZE}, {"max", T_MAXIMIZE},
                 {"st", T_SUBJECT_TO},     {"s.t.", T_SUBJECT_TO},  {"st.", T_SUBJECT_TO},
                 {"bounds", T_BOUNDS},     {"bound", T_BOUNDS},     {"general", T_GENERAL},
                 {"generals", T_GENERAL},  {"gen", T_GENERAL},      {"integer", T_INTEGER},
                 {"integers", T_INTEGER},  {"int", T_INTEGER},      {"binary", T_BINARY},
                 {"binaries", T_BINARY},   {"bin", T_BINARY},       {"end", T_END}};
    for (const auto &k : table) {
        if (the_same(image_, k.text)) {
            token_ = k.token;
            return;
        }
    }
    const char *second, *whole; // the word after the blank, the whole keyword
    if (the_same(image_, "subject"))
        second = "to", whole = "subject to";
    else if (the_same(image_, "such"))
        second = "that", whole = "such that";
    else
        return;
    if (c_ != ' ') return;
    // Giving up after this loses nothing but a blank, which scan_token would skip anyway, so
    // "subject" stays a plain name. Once the first letter of the second word fits there is no way
    // back: "subject tax" fails as an incomplete keyword.
    next_char();
    if (lower(c_) != second[0]) return;
    image_[len_++] = ' ';
    image_[len_] = '\0';
    for (const char *s = second; *s; s++) {
        if (lower(c_) != *s) fail("keyword `%s' incomplete", whole);
        add_char();
    }
    if (cpxlp_letter(c_)) fail("keyword `%s%c...' not recognized", image_, c_);
    token_ = T_SUBJECT_TO;
}

// Returns the number of the named column, adding the column if the name is new. Columns come one
// at a time, so a single growth step is enough: the map has room for 100, then 200, then 400.
// Growth replaces the blocks, so no pointer into them may be kept across a call.
int CpxReader::find_col(const char *name) {
    int j = lpx_find_col(lp_, name);
    if (j != 0) return j;
    j = lpx_add_cols(lp_, 1);
    lpx_set_col_name(lp_, j, name);
    if (j > cap_) {
        int cap = cap_ == 0 ? 100 : 2 * cap_;
        auto grow = [&](auto &block, auto fill) {
            using T = std::remove_reference_t<decltype(block[0])>;
            ovx::Block<T> bigger(cap + 1);
            for (int k = 1; k <= cap_; k++) bigger[k] = block[k];
            for (int k = cap_ + 1; k <= cap; k++) bigger[k] = fill;
            // release() gives up the array before reset() stores it; otherwise the destructor of
            // bigger would free the memory now in use.
            block.reset(bigger.release());
        };
        grow(flag_, char{0});
        grow(lb_, +kInf);
        grow(ub_, -kInf);
        grow(ind_, 0);
        grow(val_, 0.0);
        cap_ = cap;
    }
    return j;
}

// Collects terms into ind_ and val_ from position 1 and returns how many are non-zero. "3 x - y +
// 0 z" gives x with 3 and y with -1 and returns 2, though z still becomes a column. A missing
// coefficient counts as 1, and a number without a variable is an error. Repeated variables are
// refused before they are stored, so the terms cannot outnumber the columns and fit the blocks.
int CpxReader::parse_linear_form() {
    int len = 0;
    for (;;) {
        double sign = +1.0;
        if (token_ == T_PLUS) {
            scan_token();
        } else if (token_ == T_MINUS) {
            sign = -1.0;
            scan_token();
        }
        double coef = 1.0;
        if (token_ == T_NUMBER) {
            coef = value_;
            scan_token();
        }
        if (token_ != T_NAME) fail("missing variable name");
        int j = find_col(image_);
        if (flag_[j]) fail("multiple use of variable `%s' not allowed", image_);
        flag_[j] = 1;
        len++;
        ind_[len] = j;
        val_[len] = sign * coef;
        scan_token();
        if (token_ != T_PLUS && token_ != T_MINUS) break;
    }
    int nz = 0;
    for (int k = 1; k <= len; k++) {
        // Clears the marks for the next form and drops zero terms in place; nz never passes k, so
        // no unread term is overwritten.
        flag_[ind_[k]] = 0;
        if (val_[k] == 0.0) continue;
        nz++;
        ind_[nz] = ind_[k];
        val_[nz] = val_[k];
    }
    return nz;
}

void CpxReader::parse_constraint() {
    char name[LPX_NAME_MAX + 1];
    int start = line_;
    bool labelled = token_ == T_NAME && label_follows();
    if (labelled)
        std::strcpy(name, image_);
    else
        std::snprintf(name, sizeof name, "r.%d", start);
    if (lpx_find_row(lp_, name) != 0) fail("constraint `%s' multiply defined", name);
    if (labelled) {
        scan_token(); // the colon
        scan_token();
    }
    int i = lpx_add_rows(lp_, 1);
    lpx_set_row_name(lp_, i, name);
    int len = parse_linear_form();
    lpx_set_mat_row(lp_, i, len, ind_.get(), val_.get());
    int type;
    if (token_ == T_LE)
        type = LPX_UP;
    else if (token_ == T_GE)
        type = LPX_LO;
    else if (token_ == T_EQ)
        type = LPX_FX;
    else
        fail("missing constraint sense");
    scan_token();
    double sign = +1.0;
    if (token_ == T_PLUS) {
        scan_token();
    } else if (token_ == T_MINUS) {
        sign = -1.0;
        scan_token();
    }
    if (token_ != T_NUMBER) fail("missing right-hand side");
    double rhs = sign * value_;
    while (c_ == ' ') next_char();
    // Looked up in c_ because the next scan_token would pass over the newline unnoticed.
    if (c_ != '\n' && c_ != kEof) fail("invalid symbol(s) beyond right-hand side");
    lpx_set_row_bnds(lp_, i, type, type == LPX_UP ? 0.0 : rhs, type == LPX_LO ? 0.0 : rhs);
    scan_token();
}

// A bound value: a signed number, or the infinity that fits the bound
// (-inf for a lower, +inf for an upper bound).  Its last token stays the
// current one, so that a warning about the bound shows its line.
double CpxReader::parse_bound_value(bool lower) {
    if (token_ == T_NUMBER) return value_;
    if (token_ == T_PLUS || token_ == T_MINUS) {
        double sign = token_ == T_PLUS ? +1.0 : -1.0;
        scan_token();
        if (token_ == T_NUMBER) return sign * value_;
        // Reached only after a sign, so a bare "inf" is reported as a missing bound.
        if (is_infinity()) {
            if (lower && sign > 0.0) fail("invalid use of `+inf' as lower bound");
            if (!lower && sign < 0.0) fail("invalid use of `-inf' as upper bound");
            return lower ? -kInf : +kInf;
        }
    }
    fail(lower ? "missing lower bound" : "missing upper bound");
}

void CpxReader::set_lower_bound(int j, double lb) {
    if (lb_[j] != +kInf)
        warning("lower bound of variable `%s' redefined", lpx_get_col_name(lp_, j));
    lb_[j] = lb;
}

void CpxReader::set_upper_bound(int j, double ub) {
    if (ub_[j] != -kInf)
        warning("upper bound of variable `%s' redefined", lpx_get_col_name(lp_, j));
    ub_[j] = ub;
}

// Takes either a name first, as in "x <= 4", "x >= -2", "x = 3" or "x free", or a lower bound
// first, as in "-1 <= x <= 5", where the upper part may be left out. A name not met before adds a
// column. The token after the bound is current on return, and read decides by it whether another
// bound follows.
void CpxReader::parse_bound() {
    if (token_ == T_NAME) {
        int j = find_col(image_);
        scan_token();
        if (token_ == T_LE) {
            scan_token();
            set_upper_bound(j, parse_upper());
            scan_token();
        } else if (token_ == T_GE) {
            scan_token();
            set_lower_bound(j, parse_lower());
            scan_token();
        } else if (token_ == T_EQ) {
            scan_token();
            double sign = +1.0;
            if (token_ == T_PLUS) {
                scan_token();
            } else if (token_ == T_MINUS) {
                sign = -1.0;
                scan_token();
            }
            if (token_ != T_NUMBER) fail("missing fixed value");
            set_lower_bound(j, sign * value_);
            set_upper_bound(j, sign * value_);
            scan_token();
        } else if (is_name("free")) {
            set_lower_bound(j, -kInf);
            set_upper_bound(j, +kInf);
            scan_token();
        } else {
            fail("invalid bound definition");
        }
        return;
    }
    double lb = parse_lower();
    scan_token();
    if (token_ != T_LE) fail("missing `<', `<=', or `=<' after lower bound");
    scan_token();
    if (token_ != T_NAME) fail("missing variable name");
    int j = find_col(image_);
    set_lower_bound(j, lb);
    scan_token();
    if (token_ == T_LE) {
        scan_token();
        set_upper_bound(j, parse_upper());
        scan_token();
    } else if (token_ == T_GE || token_ == T_EQ || is_name("free")) {
        fail("invalid bound definition");
    }
}

// Fills in what was not given, 0 below and infinity above, and lets the pair choose the type. "x
// <= 4" alone becomes LPX_DB with 0 and 4, "x = 3" LPX_FX, "x free" LPX_FR, and a column without
// bounds LPX_LO at 0. LPX_UP needs an explicit "x >= -inf" beside the upper bound.
void CpxReader::finish_columns() {
    int n = lpx_get_num_cols(lp_);
    for (int j = 1; j <= n; j++) {
        double lb = lb_[j] == +kInf ? 0.0 : lb_[j];
        double ub = ub_[j] == -kInf ? +kInf : ub_[j];
        if (lb == -kInf)
            lpx_set_col_bnds(lp_, j, ub == +kInf ? LPX_FR : LPX_UP, 0.0, ub == +kInf ? 0.0 : ub);
        else if (ub == +kInf)
            lpx_set_col_bnds(lp_, j, LPX_LO, lb, 0.0);
        else
            lpx_set_col_bnds(lp_, j, lb == ub ? LPX_FX : LPX_DB, lb, ub);
    }
}

// Takes the sections in a fixed order: objective, constraints, an optional bounds section, then
// integer and binary sections in any order and number. Each step relies on the one before it
// having stopped at a token it could not use.
void CpxReader::read() {
    scan_token();
    if (token_ == T_MINIMIZE)
        lpx_set_obj_dir(lp_, LPX_MIN);
    else if (token_ == T_MAXIMIZE)
        lpx_set_obj_dir(lp_, LPX_MAX);
    else
        fail("`minimize' or `maximize' keyword missing");
    scan_token();
    if (token_ == T_NAME && label_follows()) {
        lpx_set_obj_name(lp_, image_);
        scan_token(); // the colon
        scan_token();
    } else {
        lpx_set_obj_name(lp_, "obj");
    }
    int len = parse_linear_form();
    for (int k = 1; k <= len; k++) lpx_set_obj_coef(lp_, ind_[k], val_[k]);
    if (token_ != T_SUBJECT_TO) fail("constraints section missing");
    scan_token();
    while (starts_term()) parse_constraint();
    if (token_ == T_BOUNDS) {
        scan_token();
        while (starts_term()) parse_bound();
    }
    while (token_ == T_GENERAL || token_ == T_INTEGER || token_ == T_BINARY) {
        bool binary = token_ == T_BINARY;
        scan_token();
        while (token_ == T_NAME) {
            int j = find_col(image_);
            // The class changes with the first name listed, so an empty integer section leaves a
            // plain LP.
            if (lpx_get_class(lp_) != LPX_MIP) lpx_set_class(lp_, LPX_MIP);
            lpx_set_col_kind(lp_, j, LPX_IV);
            if (binary) {
                // Going through the setters, 0 and 1 replace bounds given earlier, with a warning.
                set_lower_bound(j, 0.0);
                set_upper_bound(j, 1.0);
            }
            scan_token();
        }
    }
    if (token_ == T_END) {
        scan_token();
        if (token_ != T_EOF) fail("extra symbol(s) detected beyond `end'");
    } else if (token_ == T_EOF) {
        warning("keyword `end' missing");
    } else {
        fail("symbol `%s' in wrong position", image_);
    }
    finish_columns();
    int m = lpx_get_num_rows(lp_), n = lpx_get_num_cols(lp_), nz = lpx_get_num_nz(lp_);
    lib_print("lpx_read_cpxlp: %d row%s, %d column%s, %d non-zero%s", m, plural(m), n, plural(n),
              nz, plural(nz));
    if (lpx_get_class(lp_) == LPX_MIP) print_int_summary("lpx_read_cpxlp", lp_);
    // At the end of the file the count stands on the line after the last.
    lib_print("lpx_read_cpxlp: %d lines were read", line_ - 1);
}

} // namespace

// Returns a new problem that the caller then owns, or null if the file cannot be opened or has an
// error. Until release() the problem belongs to prob inside the try block, so an InputError
// discards it half built.
extern "C" LPX *lpx_read_cpxlp(const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    lib_print("lpx_read_cpxlp: reading problem data from `%s'...", fname);
    File file(lib_ufopen(fname, "r"));
    if (!file) {
        lib_print("lpx_read_cpxlp: unable to open `%s' - %s", fname, std::strerror(errno));
        return nullptr;
    }
    try {
        ProbOwner prob;
        {
            // The inner block ends the index and the reader while prob still holds the problem
            // they refer to.
            IndexScope index(prob.get());
            CpxReader(fname, file.get(), prob.get()).read();
        }
        file.close();
        lpx_order_matrix(prob.get());
        return prob.release();
    } catch (const InputError &) {
        return nullptr;
    }
}
