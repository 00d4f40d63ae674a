// The LP of a problem object solved by the interior-point method: the scaled
// problem in standard form, the solve, and the solution recovered for the
// rows and columns of the object.

#include <cstring>

#include "ipm/ipm_internal.h"
#include "ovix/ipm.h"
#include "ovix/lpx_interior.h"

namespace {

using ovx::Block;

// The transformation of one solve.
struct DSA {
    LPX *lp;
    int M, N;       // rows and columns of the object
    Block<int> ref; // [1+M+N]: first standard-form row (column) of each row (column), 0 if none
    int m, n;       // size of the standard form
    Block<int> ia, ja;
    Block<double> ar; // coefficients of the standard form as triplets
    int ne, size;
    Block<double> b, c, x, y, z;
    Block<double> R, S; // scale factors of the object
};

void new_coef(DSA &dsa, int i, int j, double aij) {
    xassert(1 <= i && i <= dsa.m);
    xassert(1 <= j && j <= dsa.n);
    xassert(aij != 0.0);
    if (dsa.ne == dsa.size) {
        int size = 2 * dsa.size;
        Block<int> ia(1 + size), ja(1 + size);
        Block<double> ar(1 + size);
        std::memcpy(&ia[1], &dsa.ia[1], sizeof(int) * static_cast<size_t>(dsa.ne));
        std::memcpy(&ja[1], &dsa.ja[1], sizeof(int) * static_cast<size_t>(dsa.ne));
        std::memcpy(&ar[1], &dsa.ar[1], sizeof(double) * static_cast<size_t>(dsa.ne));
        dsa.ia.reset(ia.release());
        dsa.ja.reset(ja.release());
        dsa.ar.reset(ar.release());
        dsa.size = size;
    }
    xassert(dsa.ne < dsa.size);
    dsa.ne++;
    dsa.ia[dsa.ne] = i;
    dsa.ja[dsa.ne] = j;
    dsa.ar[dsa.ne] = aij;
}

// Type and bounds of column k of the scaled problem.
void scaled_col_bnds(const DSA &dsa, int k, int &type, double &lb, double &ub) {
    lpx_get_col_bnds(dsa.lp, k, &type, &lb, &ub);
    lb /= dsa.S[k];
    ub /= dsa.S[k];
}

// Rows and columns of the standard form.
void count_standard_form(const DSA &dsa, int &m, int &n) {
    m = n = 0;
    for (int i = 1; i <= dsa.M; i++) {
        switch (lpx_get_row_type(dsa.lp, i)) {
        case LPX_LO:
        case LPX_UP:
            m++, n++;
            break;
        case LPX_DB:
            m += 2, n += 2;
            break;
        case LPX_FX:
            m++;
            break;
        default:
            break;
        }
    }
    for (int j = 1; j <= dsa.N; j++) {
        switch (lpx_get_col_type(dsa.lp, j)) {
        case LPX_FR:
            n += 2;
            break;
        case LPX_LO:
        case LPX_UP:
            n++;
            break;
        case LPX_DB:
            m++, n += 2;
            break;
        default:
            break;
        }
    }
}

// The scaled problem in standard form, as triplets, b and c.
void transform(DSA &dsa) {
    LPX *lp = dsa.lp;
    int M = dsa.M, N = dsa.N, i = 0, j = 0;
    const double *R = dsa.R.get(), *S = dsa.S.get();
    double *b = dsa.b.get(), *c = dsa.c.get();
    for (int k = 1; k <= dsa.m; k++) b[k] = 0.0;
    for (int k = 1; k <= dsa.n; k++) c[k] = 0.0;
    c[0] = lpx_get_obj_coef(lp, 0);
    for (int k = 1; k <= M; k++) {
        int type;
        double lb, ub;
        lpx_get_row_bnds(lp, k, &type, &lb, &ub);
        lb *= R[k];
        ub *= R[k];
        switch (type) {
        case LPX_FR:
            dsa.ref[k] = 0;
            break;
        case LPX_LO: // a'x - s = lb
            dsa.ref[k] = ++i;
            new_coef(dsa, i, ++j, -1.0);
            b[i] = lb;
            break;
        case LPX_UP: // a'x + s = ub
            dsa.ref[k] = ++i;
            new_coef(dsa, i, ++j, +1.0);
            b[i] = ub;
            break;
        case LPX_DB: // a'x - s = lb, s + t = ub - lb
            dsa.ref[k] = ++i;
            new_coef(dsa, i, ++j, -1.0);
            b[i] = lb;
            new_coef(dsa, i + 1, j, +1.0);
            new_coef(dsa, i + 1, j + 1, +1.0);
            b[i + 1] = ub - lb;
            i++, j++;
            break;
        case LPX_FX:
            dsa.ref[k] = ++i;
            b[i] = lb;
            break;
        default:
            xassert(type != type);
        }
    }
    Block<int> ind(1 + M);
    Block<double> val(1 + M);
    for (int k = 1; k <= N; k++) {
        int type;
        double lb, ub;
        scaled_col_bnds(dsa, k, type, lb, ub);
        double cs = lpx_get_obj_coef(lp, k) * S[k];
        int len = lpx_get_mat_col(lp, k, ind.get(), val.get());
        for (int t = 1; t <= len; t++) val[t] *= R[ind[t]] * S[k];
        // Each coefficient of the column in a row that is kept, in that row.
        auto coefs = [&](auto each) {
            for (int t = 1; t <= len; t++) {
                int row = dsa.ref[ind[t]];
                if (row != 0) each(row, val[t]);
            }
        };
        switch (type) {
        case LPX_FR: // x = x' - x''
            dsa.ref[M + k] = j + 1;
            coefs([&](int row, double a) {
                new_coef(dsa, row, j + 1, a);
                new_coef(dsa, row, j + 2, -a);
            });
            c[j + 1] = cs;
            c[j + 2] = -cs;
            j += 2;
            break;
        case LPX_LO: // x = lb + x'
        case LPX_DB: // and x' + x'' = ub - lb
            dsa.ref[M + k] = ++j;
            coefs([&](int row, double a) {
                new_coef(dsa, row, j, a);
                b[row] -= lb * a;
            });
            c[j] = cs;
            c[0] += lb * cs;
            if (type == LPX_DB) {
                new_coef(dsa, ++i, j, +1.0);
                new_coef(dsa, i, j + 1, +1.0);
                b[i] = ub - lb;
                j++;
            }
            break;
        case LPX_UP: // x = ub - x'
            dsa.ref[M + k] = ++j;
            coefs([&](int row, double a) {
                new_coef(dsa, row, j, -a);
                b[row] -= ub * a;
            });
            c[j] = -cs;
            c[0] += ub * cs;
            break;
        case LPX_FX: // x = lb
            dsa.ref[M + k] = 0;
            coefs([&](int row, double a) { b[row] -= lb * a; });
            c[0] += lb * cs;
            break;
        default:
            xassert(type != type);
        }
    }
    xassert(i == dsa.m && j == dsa.n);
    if (lpx_get_obj_dir(lp) == LPX_MAX)
        for (int k = 0; k <= dsa.n; k++) c[k] = -c[k];
}

// The triplets by rows, in the arrays of ipm_main; the triplets go.
void to_rows(DSA &dsa, Block<int> &A_ptr, Block<int> &A_ind, Block<double> &A_val) {
    int m = dsa.m, ne = dsa.ne;
    A_ptr.reset(ovx::alloc<int>(1 + m + 1));
    A_ind.reset(ovx::alloc<int>(1 + ne));
    A_val.reset(ovx::alloc<double>(1 + ne));
    for (int i = 1; i <= m; i++) A_ptr[i] = 0;
    for (int t = 1; t <= ne; t++) A_ptr[dsa.ia[t]]++;
    int pos = 1;
    for (int i = 1; i <= m; i++) {
        pos += A_ptr[i];
        A_ptr[i] = pos;
    }
    A_ptr[m + 1] = pos;
    xassert(pos - 1 == dsa.ne);
    for (int t = ne; t >= 1; t--) {
        int at = --A_ptr[dsa.ia[t]];
        A_ind[at] = dsa.ja[t];
        A_val[at] = dsa.ar[t];
    }
    dsa.ia.reset();
    dsa.ja.reset();
    dsa.ar.reset();
}

// The point of the standard form as the interior-point solution of the
// object, with status t_stat.
void recover(DSA &dsa, int t_stat) {
    LPX *lp = dsa.lp;
    int M = dsa.M, N = dsa.N, m = dsa.m;
    const double *R = dsa.R.get(), *S = dsa.S.get(), *x = dsa.x.get(), *y = dsa.y.get();
    Block<double> row_pval(1 + M), row_dval(1 + M), col_pval(1 + N), col_dval(1 + N);
    // Column values, scaled.
    for (int k = 1; k <= N; k++) {
        int type;
        double lb, ub;
        scaled_col_bnds(dsa, k, type, lb, ub);
        int t = dsa.ref[M + k];
        switch (type) {
        case LPX_FR:
            col_pval[k] = x[t] - x[t + 1];
            break;
        case LPX_LO:
        case LPX_DB:
            col_pval[k] = lb + x[t];
            break;
        case LPX_UP:
            col_pval[k] = ub - x[t];
            break;
        default:
            col_pval[k] = lb;
            break;
        }
    }
    // Row values from the scaled rows, row duals, then everything unscaled.
    bool maximize = lpx_get_obj_dir(lp) == LPX_MAX;
    Block<int> ind(1 + N);
    Block<double> val(1 + N);
    for (int k = 1; k <= M; k++) {
        int len = lpx_get_mat_row(lp, k, ind.get(), val.get());
        long double sum = 0.0L;
        for (int t = 1; t <= len; t++) sum += R[k] * val[t] * S[ind[t]] * col_pval[ind[t]];
        row_pval[k] = static_cast<double>(sum);
        int i = dsa.ref[k];
        if (lpx_get_row_type(lp, k) == LPX_FR) {
            xassert(i == 0);
            row_dval[k] = 0.0;
        } else {
            xassert(1 <= i && i <= m);
            row_dval[k] = maximize ? -y[i] : y[i];
        }
        row_pval[k] /= R[k];
        row_dval[k] *= R[k];
    }
    for (int k = 1; k <= N; k++) col_pval[k] *= S[k];
    // Reduced costs from the unscaled data.
    Block<int> rows(1 + M);
    Block<double> coefs(1 + M);
    for (int k = 1; k <= N; k++) {
        int len = lpx_get_mat_col(lp, k, rows.get(), coefs.get());
        long double sum = lpx_get_obj_coef(lp, k);
        for (int t = 1; t <= len; t++) sum -= coefs[t] * row_dval[rows[t]];
        col_dval[k] = static_cast<double>(sum);
    }
    lpx_put_ipt_soln(lp, t_stat, row_pval.get(), row_dval.get(), col_pval.get(), col_dval.get());
}

} // namespace

extern "C" {

int lpx_interior(LPX *lp) {
    int lev = lpx_get_int_parm(lp, LPX_K_MSGLEV);
    DSA dsa;
    dsa.lp = lp;
    dsa.M = lpx_get_num_rows(lp);
    dsa.N = lpx_get_num_cols(lp);
    int M = dsa.M, N = dsa.N;
    if (M == 0 || N == 0) {
        if (lev >= 1) lib_print("lpx_interior: problem has no rows and/or columns");
        return LPX_E_FAULT;
    }
    if (M >= 200 && lev >= 2) {
        int dense = 0;
        for (int k = 1; k <= N; k++)
            if (lpx_get_mat_col(lp, k, nullptr, nullptr) > 0.3 * M) dense++;
        if (dense == 1)
            lib_print("lpx_interior: WARNING: PROBLEM HAS ONE DENSE COLUMN");
        else if (dense > 1)
            lib_print("lpx_interior: WARNING: PROBLEM HAS %d DENSE COLUMNS", dense);
    }
    if (lev >= 3) lib_print("lpx_interior: original LP problem has %d rows and %d columns", M, N);
    count_standard_form(dsa, dsa.m, dsa.n);
    int m = dsa.m, n = dsa.n;
    if (lev >= 3)
        lib_print("lpx_interior: transformed LP problem has %d rows and %d columns", m, n);
    if (m == 0 || n == 0) {
        // Without equality constraints or without variables there is nothing
        // for the method to work on; the simplex method settles such a problem.
        if (lev >= 1) lib_print("lpx_interior: transformed LP problem has no rows and/or columns");
        return LPX_E_FAULT;
    }
    dsa.R.reset(ovx::alloc<double>(1 + M));
    dsa.S.reset(ovx::alloc<double>(1 + N));
    for (int k = 1; k <= M; k++) dsa.R[k] = lpx_get_rii(lp, k);
    for (int k = 1; k <= N; k++) dsa.S[k] = lpx_get_sjj(lp, k);
    dsa.ref.reset(ovx::alloc<int>(1 + M + N));
    dsa.size = lpx_get_num_nz(lp);
    if (dsa.size < m) dsa.size = m;
    if (dsa.size < n) dsa.size = n;
    dsa.ne = 0;
    dsa.ia.reset(ovx::alloc<int>(1 + dsa.size));
    dsa.ja.reset(ovx::alloc<int>(1 + dsa.size));
    dsa.ar.reset(ovx::alloc<double>(1 + dsa.size));
    dsa.b.reset(ovx::alloc<double>(1 + m));
    dsa.c.reset(ovx::alloc<double>(1 + n));
    dsa.x.reset(ovx::alloc<double>(1 + n));
    dsa.y.reset(ovx::alloc<double>(1 + m));
    dsa.z.reset(ovx::alloc<double>(1 + n));
    transform(dsa);
    Block<int> A_ptr, A_ind;
    Block<double> A_val;
    to_rows(dsa, A_ptr, A_ind, A_val);
    int r = ovx::ipm::solve(m, n, A_ptr.get(), A_ind.get(), A_val.get(), dsa.b.get(), dsa.c.get(),
                            dsa.x.get(), dsa.y.get(), dsa.z.get(), lev);
    static const int kCode[] = {LPX_E_OK, LPX_E_NOFEAS, LPX_E_NOCONV, LPX_E_ITLIM, LPX_E_INSTAB};
    xassert(0 <= r && r <= 4);
    int ret = kCode[r];
    recover(dsa, ret == LPX_E_OK ? LPX_T_OPT : LPX_T_UNDEF);
    return ret;
}

} // extern "C"
