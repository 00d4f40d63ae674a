// The library's plain text problem format: the whole problem object by row
// and column numbers, one line per item of data.

#include <cerrno>
#include <cstring>
#include <type_traits>

#include "env/c_locale.h"
#include "io/io_internal.h"
#include "ovix/lpx_io.h"

using namespace ovx::io;

namespace {

// ---------------------------------------------------------------- writing

// Printable non-blank characters as they are, every other one as '_'.
const char *text_name(const char *name, char *buf) {
    int len = 0;
    for (const unsigned char *s = reinterpret_cast<const unsigned char *>(name); *s; s++)
        buf[len++] = 0x21 <= *s && *s <= 0x7E ? static_cast<char>(*s) : '_';
    buf[len] = '\0';
    return buf;
}

void write_bounds(FILE *fp, int type, double lb, double ub) {
    char a[kRealBuf], b[kRealBuf];
    switch (type) {
    case LPX_FR:
        std::fprintf(fp, "F\n");
        break;
    case LPX_LO:
        std::fprintf(fp, "L %s\n", format_real(lb, a));
        break;
    case LPX_UP:
        std::fprintf(fp, "U %s\n", format_real(ub, a));
        break;
    case LPX_DB:
        std::fprintf(fp, "D %s %s\n", format_real(lb, a), format_real(ub, b));
        break;
    default:
        std::fprintf(fp, "S %s\n", format_real(lb, a));
        break;
    }
}

void write_text(LPX *lp, FILE *fp) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    int klass = lpx_get_class(lp), dir = lpx_get_obj_dir(lp);
    bool mip = klass == LPX_MIP;
    std::fprintf(fp, "P %s %s %d %d %d\n",
                 klass == LPX_LP ? "LP"
                 : mip           ? "MIP"
                                 : "???",
                 dir == LPX_MIN   ? "MIN"
                 : dir == LPX_MAX ? "MAX"
                                  : "???",
                 m, n, lpx_get_num_nz(lp));
    char name[LPX_NAME_MAX + 1], num[kRealBuf];
    if (const char *s = lpx_get_prob_name(lp)) std::fprintf(fp, "N %s\n", text_name(s, name));
    for (int i = 1; i <= m; i++) {
        int type;
        double lb, ub;
        lpx_get_row_bnds(lp, i, &type, &lb, &ub);
        std::fprintf(fp, "R %d ", i);
        write_bounds(fp, type, lb, ub);
    }
    for (int j = 1; j <= n; j++) {
        int type;
        double lb, ub;
        lpx_get_col_bnds(lp, j, &type, &lb, &ub);
        std::fprintf(fp, "C %d ", j);
        if (mip) std::fputs(lpx_get_col_kind(lp, j) == LPX_IV ? "I " : "C ", fp);
        write_bounds(fp, type, lb, ub);
    }
    for (int j = 0; j <= n; j++) {
        double c = lpx_get_obj_coef(lp, j);
        if (c != 0.0) std::fprintf(fp, "A 0 %d %s\n", j, format_real(c, num));
    }
    ovx::Block<int> ind(n + 1);
    ovx::Block<double> val(n + 1);
    for (int i = 1; i <= m; i++) {
        int len = lpx_get_mat_row(lp, i, ind.get(), val.get());
        for (int k = 1; k <= len; k++)
            std::fprintf(fp, "A %d %d %s\n", i, ind[k], format_real(val[k], num));
    }
    for (int i = 0; i <= m; i++) {
        const char *s = i == 0 ? lpx_get_obj_name(lp) : lpx_get_row_name(lp, i);
        if (s != nullptr) std::fprintf(fp, "I %d %s\n", i, text_name(s, name));
    }
    for (int j = 1; j <= n; j++)
        if (const char *s = lpx_get_col_name(lp, j))
            std::fprintf(fp, "J %d %s\n", j, text_name(s, name));
    std::fprintf(fp, "E N D\n");
}

// ---------------------------------------------------------------- reading

class TextReader : public CharReader {
  public:
    TextReader(const char *fname, FILE *fp, LPX *lp) : CharReader(fname, fp), lp_(lp) {}
    void read();

  private:
    // The next line that is not a comment; its first character is current.
    void next_line();
    // The next item of the line into buf; false at the end of the line.
    bool read_item(char *buf);
    // An item that must be there.
    const char *item();
    void end_of_line();
    int int_item();
    double real_item();
    // Reads the type letter and its bounds; false for an unknown letter.
    bool bounds(int &type, double &lb, double &ub);
    int count(const char *what, double bytes_each);
    void read_coef();
    void load_matrix();

    LPX *lp_;
    char item_[LPX_NAME_MAX + 1];
    int m_ = 0, n_ = 0, nnz_ = 0;
    // Constraint coefficients read so far, with their lines.
    int ne_ = 0, cap_ = 0;
    ovx::Block<int> ia_, ja_, line_of_;
    ovx::Block<double> ar_;
};

void TextReader::next_line() {
    for (;;) {
        read_char();
        if (c_ == kEof) fail("unexpected end of file");
        if (c_ != '*') return;
        while (c_ != '\n') read_char();
    }
}

bool TextReader::read_item(char *buf) {
    while (c_ == ' ') read_char();
    if (c_ == '\n') return false;
    int len = 0;
    while (c_ != ' ' && c_ != '\n') {
        if (len == LPX_NAME_MAX) {
            buf[len] = '\0';
            fail("data item `%.255s...' too long", buf);
        }
        buf[len++] = static_cast<char>(c_);
        read_char();
    }
    buf[len] = '\0';
    return true;
}

const char *TextReader::item() {
    if (!read_item(item_)) fail("unexpected end of line");
    return item_;
}

void TextReader::end_of_line() {
    while (c_ == ' ') read_char();
    if (c_ != '\n') fail("extra data item(s) detected");
}

int TextReader::int_item() {
    int x = 0;
    switch (lib_str2int(item(), &x)) {
    case 0:
        return x;
    case 1:
        fail("integer value `%s' out of range", item_);
    default:
        fail("invalid integer value `%s'", item_);
    }
}

double TextReader::real_item() {
    double x = 0.0;
    switch (lib_str2dbl(item(), &x)) {
    case 0:
        return x;
    case 1:
        fail("floating-point value `%s' out of range", item_);
    default:
        fail("invalid floating-point value `%s'", item_);
    }
}

bool TextReader::bounds(int &type, double &lb, double &ub) {
    const char *t = item();
    lb = ub = 0.0;
    if (std::strcmp(t, "F") == 0) {
        type = LPX_FR;
    } else if (std::strcmp(t, "L") == 0) {
        type = LPX_LO;
        lb = real_item();
    } else if (std::strcmp(t, "U") == 0) {
        type = LPX_UP;
        ub = real_item();
    } else if (std::strcmp(t, "D") == 0) {
        type = LPX_DB;
        lb = real_item();
        ub = real_item();
    } else if (std::strcmp(t, "S") == 0) {
        type = LPX_FX;
        lb = ub = real_item();
    } else {
        return false;
    }
    return true;
}

// A count of the problem line.  Counts that memory could never hold are
// refused here rather than left to end the process in the allocator.
int TextReader::count(const char *what, double bytes_each) {
    // What the pools and arrays take beyond bytes_each per item: a few
    // blocks and block headers.
    constexpr double kSlack = 65536;
    int k = int_item();
    const LIBENV *env = lib_env_ptr();
    double room = static_cast<double>(env->mem_limit) - env->mem_total - kSlack;
    if (k < 0 || static_cast<double>(k) * bytes_each > room) fail("invalid number of %s", what);
    return k;
}

// Bytes per atom of the given size taken from a memory pool, the block
// headers and the unused end of each block included (a bound that holds for
// atoms of up to 200 bytes).
constexpr double pooled(size_t size) {
    return static_cast<double>(size) * 33.0 / 32.0;
}

void TextReader::read() {
    next_line();
    if (!read_item(item_) || std::strcmp(item_, "P") != 0) fail("problem line missing");
    const char *klass = item();
    if (std::strcmp(klass, "LP") == 0)
        lpx_set_class(lp_, LPX_LP);
    else if (std::strcmp(klass, "MIP") == 0)
        lpx_set_class(lp_, LPX_MIP);
    else
        fail("unknown problem class");
    const char *sense = item();
    if (std::strcmp(sense, "MIN") == 0)
        lpx_set_obj_dir(lp_, LPX_MIN);
    else if (std::strcmp(sense, "MAX") == 0)
        lpx_set_obj_dir(lp_, LPX_MAX);
    else
        fail("invalid objective sense");
    // The row and column arrays may reach twice the count (and three times
    // while they grow); the basis header grows with the rows; loading the
    // matrix takes one int per row and column, and the elements while the
    // four arrays of the coefficient lines are still held.
    m_ = count("rows", pooled(sizeof(LPXROW)) + 2 * sizeof(LPXROW *) + 3 * sizeof(int));
    if (m_ > 0) lpx_add_rows(lp_, m_);
    n_ = count("columns", pooled(sizeof(LPXCOL)) + 2 * sizeof(LPXCOL *) + sizeof(int));
    if (n_ > 0) lpx_add_cols(lp_, n_);
    nnz_ = count("non-zeros", pooled(sizeof(LPXAIJ)) + 4 * sizeof(int) + sizeof(double));
    end_of_line();
    lib_print("lpx_read_prob: %d row%s, %d column%s, %d non-zero%s", m_, plural(m_), n_, plural(n_),
              nnz_, plural(nnz_));
    bool mip = lpx_get_class(lp_) == LPX_MIP;
    for (;;) {
        next_line();
        const char *what = item();
        char type = what[1] == '\0' ? what[0] : '?';
        switch (type) {
        case 'N':
            lpx_set_prob_name(lp_, item());
            break;
        case 'R': {
            int i = int_item();
            if (!(1 <= i && i <= m_)) fail("row number out of range");
            int t;
            double lb, ub;
            if (!bounds(t, lb, ub)) fail("unknown row type");
            lpx_set_row_bnds(lp_, i, t, lb, ub);
            break;
        }
        case 'C': {
            int j = int_item();
            if (!(1 <= j && j <= n_)) fail("column number out of range");
            if (mip) {
                const char *kind = item();
                if (std::strcmp(kind, "C") == 0)
                    lpx_set_col_kind(lp_, j, LPX_CV);
                else if (std::strcmp(kind, "I") == 0)
                    lpx_set_col_kind(lp_, j, LPX_IV);
                else
                    fail("unknown column kind");
            }
            int t;
            double lb, ub;
            if (!bounds(t, lb, ub)) fail("unknown column type");
            lpx_set_col_bnds(lp_, j, t, lb, ub);
            break;
        }
        case 'A':
            read_coef();
            break;
        case 'I': {
            int i = int_item();
            if (!(0 <= i && i <= m_)) fail("row number out of range");
            if (i == 0)
                lpx_set_obj_name(lp_, item());
            else
                lpx_set_row_name(lp_, i, item());
            break;
        }
        case 'J': {
            int j = int_item();
            if (!(1 <= j && j <= n_)) fail("column number out of range");
            lpx_set_col_name(lp_, j, item());
            break;
        }
        case 'E':
            if (!read_item(item_) || std::strcmp(item_, "N") != 0 || !read_item(item_) ||
                std::strcmp(item_, "D") != 0)
                fail("end line invalid or incomplete");
            end_of_line();
            if (ne_ < nnz_) fail("too few constraint coefficients");
            load_matrix();
            lib_print("lpx_read_prob: %d lines were read", line_);
            return;
        default:
            fail("unknown line type");
        }
        end_of_line();
    }
}

void TextReader::read_coef() {
    int i = int_item();
    if (!(0 <= i && i <= m_)) fail("row number out of range");
    int j = int_item();
    if (!((i == 0 ? 0 : 1) <= j && j <= n_)) fail("column number out of range");
    double x = real_item();
    if (i == 0) {
        lpx_set_obj_coef(lp_, j, x);
        return;
    }
    if (ne_ == nnz_) fail("too many constraint coefficients");
    // The matrix loader would end the process on these.
    if (x == 0.0) fail("zero constraint coefficient not allowed");
    if (ne_ == cap_) {
        // Grown by what the file holds, not by what its problem line claims.
        int cap = cap_ == 0 ? 1024 : cap_ < nnz_ / 2 ? 2 * cap_ : nnz_;
        if (cap > nnz_) cap = nnz_;
        auto grow = [&](auto &block) {
            using T = std::remove_reference_t<decltype(block[0])>;
            ovx::Block<T> bigger(cap + 1);
            if (ne_ > 0) std::memcpy(bigger.get(), block.get(), sizeof(T) * (ne_ + 1));
            block.reset(bigger.release());
        };
        grow(ia_);
        grow(ja_);
        grow(ar_);
        grow(line_of_);
        cap_ = cap;
    }
    ne_++;
    ia_[ne_] = i;
    ja_[ne_] = j;
    ar_[ne_] = x;
    line_of_[ne_] = line_;
}

// Loads the coefficients once no pair (i, j) comes twice, which the loader
// would take for a fatal error.
void TextReader::load_matrix() {
    if (ne_ > 0) {
        ovx::Block<int> start(m_ + 2), order(ne_ + 1), seen(n_ + 1);
        for (int i = 0; i <= m_ + 1; i++) start[i] = 0;
        for (int k = 1; k <= ne_; k++) start[ia_[k] + 1]++;
        for (int i = 1; i <= m_ + 1; i++) start[i] += start[i - 1];
        for (int k = 1; k <= ne_; k++) order[++start[ia_[k]]] = k;
        for (int j = 0; j <= n_; j++) seen[j] = 0;
        // Row by row, in input order within a row: seen[j] holds the last
        // row that used column j.
        for (int pos = 1; pos <= ne_; pos++) {
            int k = order[pos];
            if (seen[ja_[k]] == ia_[k]) {
                line_ = line_of_[k];
                fail("constraint coefficient in row %d, column %d multiply specified", ia_[k],
                     ja_[k]);
            }
            seen[ja_[k]] = ia_[k];
        }
    }
    lpx_load_matrix(lp_, ne_, ia_.get(), ja_.get(), ar_.get());
}

} // namespace

extern "C" {

int lpx_write_prob(LPX *lp, const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    lib_print("lpx_write_prob: writing problem data to `%s'...", fname);
    File file(lib_ufopen(fname, "w"));
    if (!file) {
        lib_print("lpx_write_prob: unable to create `%s' - %s", fname, std::strerror(errno));
        return 1;
    }
    write_text(lp, file.get());
    std::fflush(file.get());
    if (std::ferror(file.get())) {
        lib_print("lpx_write_prob: write error on `%s' - %s", fname, std::strerror(errno));
        return 1;
    }
    return 0;
}

LPX *lpx_read_prob(const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    lib_print("lpx_read_prob: reading problem data from `%s'...", fname);
    File file(lib_ufopen(fname, "r"));
    if (!file) {
        lib_print("lpx_read_prob: unable to open `%s' - %s", fname, std::strerror(errno));
        return nullptr;
    }
    try {
        ProbOwner prob;
        TextReader(fname, file.get(), prob.get()).read();
        return prob.release();
    } catch (const InputError &) {
        return nullptr;
    }
}
}
