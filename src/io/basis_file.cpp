// Basis files: the statuses of rows and columns in fixed MPS cards.  The
// k-th non-basic row is written together with the k-th basic column; what
// the file does not name keeps the standard basis.

#include <cerrno>
#include <cstring>

#include "env/c_locale.h"
#include "basis/report_format.h"
#include "io/mps_card.h"
#include "io/mps_names.h"
#include "ovix/lpx_io.h"
#include "ovix/lpx_simplex.h"

using namespace ovx::io;

namespace {

// Saves and restores a simplex basis as a text file of cards. Writing first checks that non-basic
// rows and basic columns are equal in number, then pairs them off in order and adds cards for
// double-bounded non-basic columns. Reading starts from the standard basis and lets each card
// change one column, or one row and one column, while a name index resolves the names. Bad input
// leaves read_basis by an InputError, which lpx_read_bas turns into a return of 1.
void write_header(LPX *lp, FILE *fp) {
    char buf[LPX_NAME_MAX + 1];
    const char *name = lpx_get_prob_name(lp);
    std::fprintf(fp, "* Problem:    %.31s\n",
                 name == nullptr ? "UNKNOWN" : without_controls(name, buf));
    std::fprintf(fp, "* Rows:       %d\n", lpx_get_num_rows(lp));
    std::fprintf(fp, "* Columns:    %d\n", lpx_get_num_cols(lp));
    std::fprintf(fp, "* Non-zeros:  %d\n", lpx_get_num_nz(lp));
    std::fprintf(fp, "* Status:     %s\n", ovx::report::status_text(lpx_get_status(lp)));
    char obj[LPX_NAME_MAX + 1];
    const char *obj_name = lpx_get_obj_name(lp);
    without_controls(obj_name == nullptr ? "" : obj_name, obj);
    int dir = lpx_get_obj_dir(lp);
    std::fprintf(fp, "* Objective:  %s%s%.10g %s\n", obj, obj_name == nullptr ? "" : " = ",
                 lpx_get_obj_val(lp),
                 dir == LPX_MIN   ? "(MINimum)"
                 : dir == LPX_MAX ? "(MAXimum)"
                                  : "(?]");
    std::fprintf(fp, "* Format:     Fixed MPS\n");
    std::fprintf(fp, "*\n");
}

void write_basis(LPX *lp, FILE *fp) {
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    if (lp->mps_info) write_header(lp, fp);
    char buf[LPX_NAME_MAX + 1];
    const char *name = lpx_get_prob_name(lp);
    // The NAME card takes at most eight characters of the problem name, the width of a name field
    // in fixed MPS.
    if (name == nullptr)
        std::fprintf(fp, "NAME\n");
    else
        std::fprintf(fp, "NAME          %.8s\n", without_controls(name, buf));
    char row[kNameBuf], col[kNameBuf];
    // j runs on across the whole row loop and never goes back, which is what makes the pairs. With
    // rows 2 and 5 non-basic and columns 1 and 4 basic, column 1 is written with row 2 and column
    // 4 with row 5.
    int j = 0;
    for (int i = 1; i <= m; i++) {
        if (lpx_get_row_stat(lp, i) == LPX_BS) continue;
        do j++;
        while (lpx_get_col_stat(lp, j) != LPX_BS); // the pairs were counted beforehand
        // A double-bounded row is the one kind that can rest on either of two different bounds, so
        // it alone needs XU; the other non-basic rows are written as XL whatever their status
        // says.
        bool upper = lpx_get_row_type(lp, i) == LPX_DB && lpx_get_row_stat(lp, i) == LPX_NU;
        std::fprintf(fp, " %s %-8s  %s\n", upper ? "XU" : "XL", fixed_col_name(lp, j, col),
                     fixed_row_name(lp, i, row));
    }
    for (j = 1; j <= n; j++) {
        // A non-basic column of another type has no choice between two bounds to record, so it
        // gets no card. Basic columns were already named by the row loop.
        if (lpx_get_col_type(lp, j) != LPX_DB || lpx_get_col_stat(lp, j) == LPX_BS) continue;
        std::fprintf(fp, " %s %s\n", lpx_get_col_stat(lp, j) == LPX_NU ? "UL" : "LL",
                     fixed_col_name(lp, j, col));
    }
    std::fprintf(fp, "ENDATA\n");
}

// Reads the cards after NAME into the statuses of lp.
void read_basis(LPX *lp, CardReader &cards) {
    cards.read_card();
    if (!(cards.is_indicator() && cards.indicator_is("NAME")))
        cards.fail("NAME indicator card missing");
    // The cards state only departures from this basis, so it has to be set before the first of
    // them is applied. When a later card is bad, the problem keeps this basis with the changes
    // made up to then.
    lpx_std_basis(lp);
    for (;;) {
        cards.read_card();
        if (cards.is_indicator()) {
            if (!cards.indicator_is("ENDATA")) cards.fail("ENDATA indicator card missing");
            return;
        }
        cards.split_fields();
        const char *ind = cards.field(1);
        bool xl = std::strcmp(ind, "XL") == 0, xu = std::strcmp(ind, "XU") == 0;
        bool ll = std::strcmp(ind, "LL") == 0, ul = std::strcmp(ind, "UL") == 0;
        if (!(xl || xu || ll || ul)) cards.fail("invalid indicator in filed 1");
        const char *col = cards.field(2);
        if (col[0] == '\0') cards.fail("missing column name in field 2");
        int j = lpx_find_col(lp, col);
        if (j == 0) cards.fail("column %s not found", col);
        int i = 0;
        const char *row = cards.field(3);
        // Only the X cards carry a row name. For LL and UL i stays 0 and is not used below, and a
        // name in field 3 is an error.
        if (xl || xu) {
            if (row[0] == '\0') cards.fail("missing row name in field 3");
            i = lpx_find_row(lp, row);
            if (i == 0) cards.fail("row %s not found", row);
        } else if (row[0] != '\0') {
            cards.fail("invalid data card; field 3 must be blank");
        }
        if (cards.field(4)[0] || cards.field(5)[0] || cards.field(6)[0])
            cards.fail("invalid data card; fields 4-6 must be blank");
        // An X card exchanges two statuses: the row goes to its lower or upper bound and the
        // column becomes basic. An L or U card moves a column between bounds and touches no row.
        if (xl || xu) {
            lpx_set_row_stat(lp, i, xl ? LPX_NL : LPX_NU);
            lpx_set_col_stat(lp, j, LPX_BS);
        } else {
            lpx_set_col_stat(lp, j, ll ? LPX_NL : LPX_NU);
        }
    }
}

// The name index for the time of the read; an index the caller had stays.
class BorrowedIndex {
  public:
    // had_ is worked out before lpx_create_index runs, since afterwards it could no longer tell
    // whose index it is.
    explicit BorrowedIndex(LPX *lp)
        : lp_(lp), had_(lp->r_tree != nullptr && lp->c_tree != nullptr) {
        lpx_create_index(lp);
    }
    BorrowedIndex(const BorrowedIndex &) = delete;
    BorrowedIndex &operator=(const BorrowedIndex &) = delete;
    ~BorrowedIndex() {
        if (!had_) lpx_delete_index(lp_);
    }

  private:
    LPX *lp_;
    bool had_;
};

} // namespace

extern "C" {

int lpx_write_bas(LPX *lp, const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    lib_print("lpx_write_bas: writing LP basis to `%s'...", fname);
    int m = lpx_get_num_rows(lp), n = lpx_get_num_cols(lp);
    if (m > 0 && n > 0) {
        // Every non-basic row needs a basic column to go with it, and every
        // basic column a row; otherwise the file could not give the
        // statuses back, and none is written.
        int nonbasic_rows = 0, basic_cols = 0;
        for (int i = 1; i <= m; i++)
            if (lpx_get_row_stat(lp, i) != LPX_BS) nonbasic_rows++;
        for (int j = 1; j <= n; j++)
            if (lpx_get_col_stat(lp, j) == LPX_BS) basic_cols++;
        if (nonbasic_rows != basic_cols) {
            lib_print("lpx_write_bas: %d non-basic row%s but %d basic column%s; statuses do not "
                      "form a basis",
                      nonbasic_rows, plural(nonbasic_rows), basic_cols, plural(basic_cols));
            return 1;
        }
    }
    // Opening with "w" empties an existing file, so this waits until the statuses have passed the
    // check; a refused basis leaves the old file as it was.
    File file(lib_ufopen(fname, "w"));
    if (!file) {
        lib_print("lpx_write_bas: unable to create `%s' - %s", fname, std::strerror(errno));
        return 1;
    }
    if (m == 0 || n == 0) lib_fault("lpx_write_bas: problem has no rows/columns");
    write_basis(lp, file.get());
    // Output may sit in the stream's buffer, and a full disk shows only when it is written out, so
    // the flush has to come before ferror.
    std::fflush(file.get());
    if (std::ferror(file.get())) {
        lib_print("lpx_write_bas: write error on `%s' - %s", fname, std::strerror(errno));
        return 1;
    }
    return 0;
}

int lpx_read_bas(LPX *lp, const char *fname) {
    ovx::CLocaleScope c_numbers; // files hold numbers in the C form
    lib_print("lpx_read_bas: reading LP basis from `%s'...", fname);
    File file(lib_ufopen(fname, "r"));
    if (!file) {
        lib_print("lpx_read_bas: unable to open `%s' - %s", fname, std::strerror(errno));
        return 1;
    }
    BorrowedIndex index(lp);
    CardReader cards(fname, file.get());
    try {
        read_basis(lp, cards);
    } catch (const InputError &) {
        // Returning here still runs the destructor of index, so an index made just for this read
        // is dropped on errors too.
        return 1;
    }
    lib_print("lpx_read_bas: %d cards were read", cards.line());
    return 0;
}
}
