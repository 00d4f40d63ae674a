// Equilibration and geometric mean scaling of a sparse matrix.

#include <cfloat>
#include <cmath>

#include "env/lib_internal.h"
#include "simplex/scaling_methods.h"

namespace ovx::scaling {

namespace {

// Reads rows and columns through the accessor, checking what it returns;
// the messages carry the name of the method.
class Reader {
  public:
    Reader(const char *who, int m, int n, void *info, MatFn mat)
        : who_(who), m_(m), n_(n), info_(info), mat_(mat), ndx_(1 + (m > n ? m : n)),
          val_(1 + (m > n ? m : n)) {}

    int row(int i) {
        int len = mat_(info_, +i, ndx_.get(), val_.get());
        if (!(0 <= len && len <= n_))
            lib_fault("%s: i = %d; len = %d; invalid row length", who_, i, len);
        for (int t = 1; t <= len; t++) {
            int j = ndx_[t];
            if (!(1 <= j && j <= n_))
                lib_fault("%s: i = %d; j = %d; invalid column index", who_, i, j);
        }
        return len;
    }

    int col(int j) {
        int len = mat_(info_, -j, ndx_.get(), val_.get());
        if (!(0 <= len && len <= m_))
            lib_fault("%s: j = %d; len = %d; invalid column length", who_, j, len);
        for (int t = 1; t <= len; t++) {
            int i = ndx_[t];
            if (!(1 <= i && i <= m_))
                lib_fault("%s: i = %d; j = %d; invalid row index", who_, i, j);
        }
        return len;
    }

    int ndx(int t) const { return ndx_[t]; }
    double val(int t) const { return val_[t]; }

  private:
    const char *who_;
    int m_, n_;
    void *info_;
    MatFn mat_;
    Block<int> ndx_;
    Block<double> val_;
};

// Smallest and largest scaled magnitude |a|*R*S over the non-zero products
// of one row (k > 0) or column (k < 0) just read.
struct Range {
    double min = DBL_MAX, max = 0.0;
    void add(double x) {
        if (x == 0.0) return;
        if (x < min) min = x;
        if (x > max) max = x;
    }
};

Range row_range(const Reader &rd, int len, double ri, const double S[]) {
    Range r;
    for (int t = 1; t <= len; t++) r.add(std::fabs(rd.val(t)) * ri * S[rd.ndx(t)]);
    return r;
}

Range col_range(const Reader &rd, int len, const double R[], double sj) {
    Range r;
    for (int t = 1; t <= len; t++) r.add(std::fabs(rd.val(t)) * R[rd.ndx(t)] * sj);
    return r;
}

// Divides a scale factor by d unless the quotient would leave the range of
// positive finite doubles (elements near the ends of that range), which no
// factor may do.
void divide(double *factor, double d) {
    if (d == 0.0) return;
    double f = *factor / d;
    if (f > 0.0 && f <= DBL_MAX) *factor = f;
}

// One pass of a method over all rows (rows set) or all columns; factor(r)
// gives the divisor of the scale factor from the range of its line, 0 to
// leave it alone.
template <typename Factor>
void scale_pass(Reader &rd, int m, int n, double R[], double S[], bool rows, Factor factor) {
    if (rows) {
        for (int i = 1; i <= m; i++) divide(&R[i], factor(row_range(rd, rd.row(i), R[i], S)));
    } else {
        for (int j = 1; j <= n; j++) divide(&S[j], factor(col_range(rd, rd.col(j), R, S[j])));
    }
}

} // namespace

void eq_scal(int m, int n, void *info, MatFn mat, double R[], double S[], int ord) {
    if (!(m >= 1 && n >= 1)) lib_fault("eq_scal: m = %d; n = %d; invalid parameters", m, n);
    Reader rd("eq_scal", m, n, info, mat);
    auto big = [](const Range &r) { return r.max; };
    for (int pass = 0; pass <= 1; pass++) scale_pass(rd, m, n, R, S, pass == ord, big);
}

void gm_scal(int m, int n, void *info, MatFn mat, double R[], double S[], int ord, int it_max,
             double eps) {
    if (!(m >= 1 && n >= 1)) lib_fault("gm_scal: m = %d; n = %d; invalid parameters", m, n);
    Reader rd("gm_scal", m, n, info, mat);
    auto mean = [](const Range &r) {
        if (r.max == 0.0) return 0.0;
        double g = std::sqrt(r.min * r.max);
        // The product can overflow or underflow where the mean itself cannot.
        if (g == 0.0 || g > DBL_MAX) g = std::sqrt(r.min) * std::sqrt(r.max);
        return g;
    };
    double old = DBL_MAX, ratio;
    for (int k = 1;; k++) {
        Range all;
        for (int i = 1; i <= m; i++) {
            Range r = row_range(rd, rd.row(i), R[i], S);
            all.add(r.min == DBL_MAX ? 0.0 : r.min);
            all.add(r.max);
        }
        ratio = all.max != 0.0 ? all.max / all.min : 1.0;
        if (k == 1) lib_print("gm_scal: max / min = %9.3e", ratio);
        if (k > it_max || old - ratio < eps * old) break;
        old = ratio;
        for (int pass = 0; pass <= 1; pass++) scale_pass(rd, m, n, R, S, pass == ord, mean);
    }
    lib_print("gm_scal: max / min = %9.3e", ratio);
}

} // namespace ovx::scaling
