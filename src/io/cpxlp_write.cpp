// Writer of the CPLEX LP format.

#include <cctype>
#include <cerrno>
#include <cstring>

#include "env/c_locale.h"
#include "io/cpxlp.h"
#include "io/io_internal.h"
#include "ovix/avl.h"
#include "ovix/dmp.h"
#include "ovix/lpx_io.h"

using namespace ovx::io;

namespace {

// Lines of the objective and the constraints, split before a piece that
// would take them past 72 characters.
class LineBuilder {
  public:
    explicit LineBuilder(FILE *fp) : fp_(fp) {}
    void piece(const char *text) {
        size_t n = std::strlen(text);
        if (len_ > 0 && len_ + n > kWidth) flush();
        xassert(len_ + n < sizeof line_);
        std::memcpy(line_ + len_, text, n + 1);
        len_ += n;
    }
    void flush() {
        if (len_ > 0) std::fprintf(fp_, "%s\n", line_);
        len_ = 0;
        line_[0] = '\0';
    }

  private:
    static constexpr size_t kWidth = 72;
    FILE *fp_;
    char line_[2 * (LPX_NAME_MAX + kRealBuf) + kWidth];
    size_t len_ = 0;
};

// The name as written: adjusted, and replaced when missing or still invalid.
const char *lp_name(const char *name, const char *format, int k, char *buf) {
    if (name != nullptr) {
        std::strcpy(buf, name);
        cpxlp_adjust_name(buf);
        if (cpxlp_check_name(buf)) return buf;
    }
    std::snprintf(buf, LPX_NAME_MAX + 1, format, k);
    return buf;
}

// The written names of the columns (or rows).  Adjusting can make two names
// equal ("a]" and "a)"), and a generated name can equal a given one; the
// reader would then merge the columns or reject the file, so a name already
// taken is replaced by the generated one, with a suffix while that is taken.
class WrittenNames {
  public:
    explicit WrittenNames(int count)
        : pool_(dmp_create_pool(0)), tree_(avl_create_tree(nullptr, avl_strcmp)),
          names_(count + 1) {
        for (int k = 0; k <= count; k++) names_[k] = nullptr;
    }
    WrittenNames(const WrittenNames &) = delete;
    WrittenNames &operator=(const WrittenNames &) = delete;
    ~WrittenNames() {
        avl_delete_tree(tree_);
        dmp_delete_pool(pool_);
    }
    void assign(int k, const char *name, const char *format) {
        char buf[LPX_NAME_MAX + 1];
        lp_name(name, format, k, buf);
        if (taken(buf)) {
            char generated[32]; // "x_%d" or "r_%d"
            std::snprintf(generated, sizeof generated, format, k);
            std::strcpy(buf, generated);
            for (int suffix = 1; taken(buf); suffix++)
                std::snprintf(buf, sizeof buf, "%s_%d", generated, suffix);
        }
        size_t len = std::strlen(buf) + 1;
        auto *copy = static_cast<char *>(dmp_get_atomv(pool_, static_cast<int>(len)));
        std::memcpy(copy, buf, len);
        avl_insert_by_key(tree_, copy);
        names_[k] = copy;
    }
    const char *get(int k) const { return names_[k]; }

  private:
    bool taken(char *name) const { return avl_find_by_key(tree_, name) != nullptr; }
    DMP *pool_;
    AVLTREE *tree_;
    ovx::Block<char *> names_;
};

class CpxWriter {
  public:
    CpxWriter(LPX *lp, FILE *fp)
        : lp_(lp), fp_(fp), m_(lpx_get_num_rows(lp)), n_(lpx_get_num_cols(lp)), ind_(n_ + 1),
          val_(n_ + 1), shown_(n_ + 1), cols_(n_), rows_(m_) {
        for (int j = 1; j <= n_; j++) cols_.assign(j, lpx_get_col_name(lp_, j), "x_%d");
        for (int i = 1; i <= m_; i++)
            if (lpx_get_row_type(lp_, i) != LPX_FR)
                rows_.assign(i, lpx_get_row_name(lp_, i), "r_%d");
    }
    void write();

  private:
    const char *col_name(int j, char *buf) { return std::strcpy(buf, cols_.get(j)); }
    void terms(LineBuilder &out, int len);
    void write_bounds();

    LPX *lp_;
    FILE *fp_;
    int m_, n_;
    ovx::Block<int> ind_;
    ovx::Block<double> val_;
    ovx::Block<char> shown_; // the column appears in the objective or a constraint
    WrittenNames cols_, rows_;
    char name_[LPX_NAME_MAX + 1];
    char num_[kRealBuf];
    char piece_[LPX_NAME_MAX + kRealBuf + 16];
};

// The terms of ind_/val_[1..len], or a single zero term for column 1.
void CpxWriter::terms(LineBuilder &out, int len) {
    if (len == 0) {
        std::snprintf(piece_, sizeof piece_, " 0 %s", col_name(1, name_));
        out.piece(piece_);
        shown_[1] = 1;
        return;
    }
    for (int k = 1; k <= len; k++) {
        double a = val_[k];
        const char *sign = a < 0.0 ? "-" : "+";
        col_name(ind_[k], name_);
        shown_[ind_[k]] = 1;
        if (a == 1.0 || a == -1.0)
            std::snprintf(piece_, sizeof piece_, " %s %s", sign, name_);
        else
            std::snprintf(piece_, sizeof piece_, " %s %s %s", sign,
                          format_real(a < 0.0 ? -a : a, num_), name_);
        out.piece(piece_);
    }
}

void CpxWriter::write() {
    for (int j = 1; j <= n_; j++) shown_[j] = 0;
    // A line end in the name would end the comment early.
    const char *prob = lpx_get_prob_name(lp_);
    if (prob == nullptr)
        std::strcpy(name_, "Unknown");
    else
        without_controls(prob, name_);
    std::fprintf(fp_, "\\* Problem: %s *\\\n\n", name_);
    std::fprintf(fp_, "%s\n", lpx_get_obj_dir(lp_) == LPX_MAX ? "Maximize" : "Minimize");

    LineBuilder out(fp_);
    std::snprintf(piece_, sizeof piece_, " %s:", lp_name(lpx_get_obj_name(lp_), "obj", 0, name_));
    out.piece(piece_);
    int len = 0;
    for (int j = 1; j <= n_; j++) {
        double c = lpx_get_obj_coef(lp_, j);
        if (c == 0.0) continue;
        len++;
        ind_[len] = j;
        val_[len] = c;
    }
    terms(out, len);
    out.flush();
    double c0 = lpx_get_obj_coef(lp_, 0);
    if (c0 != 0.0) std::fprintf(fp_, "\\* constant term = %s *\\\n", format_real(c0, num_));
    std::fprintf(fp_, "\nSubject To\n");

    char row[LPX_NAME_MAX + 1];
    for (int i = 1; i <= m_; i++) {
        int type;
        double lb, ub;
        lpx_get_row_bnds(lp_, i, &type, &lb, &ub);
        if (type == LPX_FR) continue;
        std::strcpy(row, rows_.get(i));
        std::snprintf(piece_, sizeof piece_, " %s:", row);
        out.piece(piece_);
        len = lpx_get_mat_row(lp_, i, ind_.get(), val_.get());
        terms(out, len);
        const char *rel = type == LPX_UP ? "<=" : type == LPX_FX ? "=" : ">=";
        std::snprintf(piece_, sizeof piece_, " %s %s", rel,
                      format_real(type == LPX_UP ? ub : lb, num_));
        out.piece(piece_);
        out.flush();
        if (type == LPX_DB) {
            // The upper bound as a second, unlabelled row.
            size_t width = std::strlen(row) + 2;
            std::memset(piece_, ' ', width);
            piece_[width] = '\0';
            out.piece(piece_);
            terms(out, len);
            std::snprintf(piece_, sizeof piece_, " <= %s", format_real(ub, num_));
            out.piece(piece_);
            out.flush();
        }
    }
    write_bounds();
    if (lpx_get_class(lp_) == LPX_MIP) {
        bool any = false;
        for (int j = 1; j <= n_; j++) {
            if (lpx_get_col_kind(lp_, j) != LPX_IV) continue;
            if (!any) std::fprintf(fp_, "\nGenerals\n");
            any = true;
            std::fprintf(fp_, " %s\n", col_name(j, name_));
        }
    }
    std::fprintf(fp_, "\nEnd\n");
}

void CpxWriter::write_bounds() {
    bool mip = lpx_get_class(lp_) == LPX_MIP;
    bool any = false;
    char a[kRealBuf], b[kRealBuf];
    for (int j = 1; j <= n_; j++) {
        int type;
        double lb, ub;
        lpx_get_col_bnds(lp_, j, &type, &lb, &ub);
        // A column with the default bounds that no other line names would
        // not exist when the file is read back: it gets its bound written.
        bool hidden = !shown_[j] && !(mip && lpx_get_col_kind(lp_, j) == LPX_IV);
        if (type == LPX_LO && lb == 0.0 && !hidden) continue;
        if (!any) std::fprintf(fp_, "\nBounds\n");
        any = true;
        col_name(j, name_);
        switch (type) {
        case LPX_FR:
            std::fprintf(fp_, " %s free\n", name_);
            break;
        case LPX_LO:
            std::fprintf(fp_, " %s >= %s\n", name_, format_real(lb, a));
            break;
        case LPX_UP:
            std::fprintf(fp_, " -inf <= %s <= %s\n", name_, format_real(ub, a));
            break;
        case LPX_DB:
            std::fprintf(fp_, " %s <= %s <= %s\n", format_real(lb, a), name_, format_real(ub, b));
            break;
        default:
            std::fprintf(fp_, " %s = %s\n", name_, format_real(lb, a));
            break;
        }
    }
}

} // namespace

extern "C" int lpx_write_cpxlp(LPX *lp, const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    lib_print("lpx_write_cpxlp: writing problem data to `%s'...", fname);
    File file(lib_ufopen(fname, "w"));
    if (!file) {
        lib_print("lpx_write_cpxlp: unable to create `%s' - %s", fname, std::strerror(errno));
        return 1;
    }
    if (lpx_get_num_rows(lp) == 0 || lpx_get_num_cols(lp) == 0)
        lib_fault("lpx_write_cpxlp: problem has no rows/columns");
    CpxWriter(lp, file.get()).write();
    std::fflush(file.get());
    if (std::ferror(file.get())) {
        lib_print("lpx_write_cpxlp: write error on `%s' - %s", fname, std::strerror(errno));
        return 1;
    }
    return 0;
}
