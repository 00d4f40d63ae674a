// Sparse symmetric kernels: transposition, the normal-equation matrix, the
// minimum degree ordering, the Cholesky factor and the triangular solves.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "ipm/ipm_internal.h"
#include "ovix/mat.h"
#include "ovix/qmd.h"

namespace {

using ovx::Block;

// A zeroed work array of n+1 entries (element 0 included).
template <typename T>
T *zeroed(Block<T> &block, int n) {
    // The Block keeps ownership; the returned pointer is a plain view for the inner loops, so the
    // Block must outlive it.
    block.reset(ovx::alloc<T>(1 + n));
    std::memset(block.get(), 0, sizeof(T) * static_cast<size_t>(1 + n));
    return block.get();
}

// Index array ind[1..len] grown from capacity size to 2*size, keeping its
// first used entries.
void double_capacity(Block<int> &ind, int &size, int used) {
    // Entries past used are left unset, and the caller writes them next. The copy has to finish
    // before reset, because ind still holds the old array until then.
    int *grown = ovx::alloc<int>(1 + 2 * size);
    std::memcpy(&grown[1], &ind[1], sizeof(int) * static_cast<size_t>(used));
    ind.reset(grown);
    size *= 2;
}

// The final index array: exactly entries 1..len plus element 0.
int *trimmed(const Block<int> &ind, int len) {
    // Nothing here keeps hold of the new array, so ownership passes to the caller, and through the
    // symbolic routines to theirs.
    int *out = ovx::alloc<int>(1 + len);
    std::memcpy(&out[1], &ind[1], sizeof(int) * static_cast<size_t>(len));
    return out;
}

} // namespace

extern "C" {

// Works as a counting sort on column indices. AT_ptr needs n+1 usable entries from 1, AT_ind as
// many as A has elements; with either value array null only the pattern is transposed.
void mat_transpose(int m, int n, const int A_ptr[], const int A_ind[], const double A_val[],
                   int AT_ptr[], int AT_ind[], double AT_val[]) {
    for (int j = 1; j <= n; j++) AT_ptr[j] = 0;
    for (int i = 1; i <= m; i++)
        for (int t = A_ptr[i]; t < A_ptr[i + 1]; t++) AT_ptr[A_ind[t]]++;
    int pos = 1;
    // Each pointer is first set just past the end of its row and the filling steps it down to the
    // start. Counts 2, 0, 1 give 3, 3, 4, which end as 1, 3, 3, with AT_ptr[4] = 4 closing the
    // last row.
    for (int j = 1; j <= n; j++) {
        pos += AT_ptr[j];
        AT_ptr[j] = pos;
    }
    AT_ptr[n + 1] = pos;
    // Filling from the last row down leaves each row of A' in increasing order.
    bool values = A_val != nullptr && AT_val != nullptr;
    for (int i = m; i >= 1; i--) {
        for (int t = A_ptr[i]; t < A_ptr[i + 1]; t++) {
            int at = --AT_ptr[A_ind[t]];
            AT_ind[at] = i;
            if (values) AT_val[at] = A_val[t];
        }
    }
}

// Finds the pattern of S = P*A*A'*P' strictly above the diagonal, row by row: two rows of A meet
// in S when they share a column. P_per[ii] is the row of A placed at position ii, and P_per[m+i]
// is the position of row i. Column indices within a row of S come out unsorted.
int *mat_adat_symbolic(int m, int n, const int P_per[], const int A_ptr[], const int A_ind[],
                       int S_ptr[]) {
    int nnz = A_ptr[m + 1] - 1;
    Block<int> AT_ptr(1 + n + 1), AT_ind(1 + nnz);
    mat_transpose(m, n, A_ptr, A_ind, nullptr, AT_ptr.get(), AT_ind.get(), nullptr);
    int size = std::max(nnz, m);
    Block<int> S_ind(1 + size), ind(1 + m), map_block;
    int *map = zeroed(map_block, m);
    S_ptr[1] = 1;
    for (int ii = 1; ii <= m; ii++) {
        int i = P_per[ii], len = 0;
        for (int t = A_ptr[i]; t < A_ptr[i + 1]; t++) {
            int k = A_ind[t];
            for (int tt = AT_ptr[k]; tt < AT_ptr[k + 1]; tt++) {
                int jj = P_per[m + AT_ind[tt]];
                // Rows i and j may share several columns, so map lets jj in once. Dropping jj <=
                // ii leaves out the diagonal and the half known by symmetry.
                if (jj > ii && map[jj] == 0) {
                    ind[++len] = jj;
                    map[jj] = 1;
                }
            }
        }
        S_ptr[ii + 1] = S_ptr[ii] + len;
        // One doubling always suffices: a row adds fewer than m <= size entries.
        if (S_ptr[ii + 1] - 1 > size) double_capacity(S_ind, size, S_ptr[ii] - 1);
        ipm_assert(S_ptr[ii + 1] - 1 <= size, "S_ptr[ii+1] - 1 <= size");
        std::memcpy(&S_ind[S_ptr[ii]], &ind[1], sizeof(int) * static_cast<size_t>(len));
        // Resetting just the marks that were set keeps the cost tied to the row length instead of
        // m.
        for (int t = 1; t <= len; t++) map[ind[t]] = 0;
    }
    return trimmed(S_ind, S_ptr[m + 1] - 1);
}

// S_ptr and S_ind must come from mat_adat_symbolic for the same A pattern and P_per, since the
// values are stored in that order. D_diag is indexed by the columns of A.
void mat_adat_numeric(int m, int n, const int P_per[], const int A_ptr[], const int A_ind[],
                      const double A_val[], const double D_diag[], const int S_ptr[],
                      const int S_ind[], double S_val[], double S_diag[]) {
    // Row ii of S is accumulated from the columns that row i of A meets, each
    // term a_ik*D_k*a_jk formed as in a dot product of rows i and j: the work
    // is that of the symbolic product, however long the rows of A are.
    int nnz = A_ptr[m + 1] - 1;
    Block<int> AT_ptr(1 + n + 1), AT_ind(1 + nnz), touched(1 + m);
    Block<double> AT_val(1 + nnz);
    mat_transpose(m, n, A_ptr, A_ind, A_val, AT_ptr.get(), AT_ind.get(), AT_val.get());
    Block<long double> acc_block;
    long double *acc = zeroed(acc_block, m);
    Block<char> seen_block;
    char *seen = zeroed(seen_block, m);
    for (int ii = 1; ii <= m; ii++) {
        int i = P_per[ii], len = 0;
        long double diag = 0.0L;
        for (int t = A_ptr[i]; t < A_ptr[i + 1]; t++) {
            int k = A_ind[t];
            double w = A_val[t] * D_diag[k];
            for (int tt = AT_ptr[k]; tt < AT_ptr[k + 1]; tt++) {
                int jj = P_per[m + AT_ind[tt]];
                if (jj <= ii) continue;
                acc[jj] += w * AT_val[tt];
                // A separate flag is needed because acc[jj] can be zero after terms cancel, and
                // then jj would be listed twice.
                if (!seen[jj]) {
                    seen[jj] = 1;
                    touched[++len] = jj;
                }
            }
            diag += A_val[t] * w;
        }
        for (int t = S_ptr[ii]; t < S_ptr[ii + 1]; t++)
            S_val[t] = static_cast<double>(acc[S_ind[t]]);
        for (int t = 1; t <= len; t++) {
            acc[touched[t]] = 0.0L;
            seen[touched[t]] = 0;
        }
        S_diag[ii] = static_cast<double>(diag);
    }
}

void mat_min_degree(int n, const int A_ptr[], const int A_ind[], int P_per[]) {
    int ne = 2 * (A_ptr[n + 1] - 1);
    // The full adjacency structure: each upper element (i, j) in rows i and j.
    Block<int> xadj(1 + n + 1), adjncy(1 + ne);
    for (int i = 1; i <= n; i++) xadj[i] = 0;
    for (int i = 1; i <= n; i++) {
        for (int t = A_ptr[i]; t < A_ptr[i + 1]; t++) {
            int j = A_ind[t];
            xassert(i < j && j <= n);
            xadj[i]++;
            xadj[j]++;
        }
    }
    int pos = 1;
    for (int i = 1; i <= n; i++) {
        // The same end-pointer scheme as in mat_transpose, with two entries per element. For n = 3
        // and elements (1,2), (1,3) the counts 2, 1, 1 become 3, 4, 5 and finish as 1, 3, 4,
        // closed by 5.
        pos += xadj[i];
        xadj[i] = pos;
    }
    xadj[n + 1] = pos;
    xassert(pos - 1 == ne);
    for (int i = 1; i <= n; i++) {
        for (int t = A_ptr[i]; t < A_ptr[i + 1]; t++) {
            int j = A_ind[t];
            adjncy[--xadj[i]] = j;
            adjncy[--xadj[j]] = i;
        }
    }
    Block<int> deg(1 + n), marker(1 + n), rchset(1 + n), nbrhd(1 + n), qsize(1 + n), qlink(1 + n);
    int nofsub;
    // P_per holds 2n entries: the ordering goes in 1..n and its inverse in n+1..2n, the layout
    // that the mat_adat routines read.
    qmd_genqmd(&n, xadj.get(), adjncy.get(), P_per, P_per + n, deg.get(), marker.get(),
               rchset.get(), nbrhd.get(), qsize.get(), qlink.get(), &nofsub);
    // If both checks hold for each i, no j occurs twice, as P_per[n+j] can match a single i, so
    // P_per[1..n] is a true permutation.
    for (int i = 1; i <= n; i++) {
        int j = P_per[i];
        xassert(1 <= j && j <= n);
        ipm_assert(P_per[n + j] == i, "P_per[n+j] == i");
    }
}

// Builds the rows of U in order, where A = U'*U and A is given strictly above the diagonal. Row k
// is the union of row k of A and the earlier rows of U listed under head[k], which are chained
// through next.
int *mat_chol_symbolic(int n, const int A_ptr[], const int A_ind[], int U_ptr[]) {
    // Starting from at least 2n makes one doubling enough, because a row adds fewer than n
    // entries.
    int size = 2 * std::max(A_ptr[n + 1] - 1, n);
    Block<int> U_ind(1 + size), head_block, next(1 + n), ind(1 + n), map_block;
    int *head = zeroed(head_block, n), *map = zeroed(map_block, n);
    U_ptr[1] = 1;
    for (int k = 1; k <= n; k++) {
        int len = 0;
        for (int t = A_ptr[k]; t < A_ptr[k + 1]; t++) {
            int j = A_ind[t];
            xassert(k < j && j <= n);
            if (map[j] == 0) {
                ind[++len] = j;
                map[j] = 1;
            }
        }
        // Row k also holds what the earlier rows with their first column at k
        // leave beyond k.
        for (int i = head[k]; i != 0; i = next[i]) {
            for (int t = U_ptr[i]; t < U_ptr[i + 1]; t++) {
                int j = U_ind[t];
                if (j > k && map[j] == 0) {
                    ind[++len] = j;
                    map[j] = 1;
                }
            }
        }
        U_ptr[k + 1] = U_ptr[k] + len;
        if (U_ptr[k + 1] - 1 > size) double_capacity(U_ind, size, U_ptr[k] - 1);
        ipm_assert(U_ptr[k + 1] - 1 <= size, "U_ptr[k+1] - 1 <= size");
        std::memcpy(&U_ind[U_ptr[k]], &ind[1], sizeof(int) * static_cast<size_t>(len));
        int first = n + 1;
        for (int t = 1; t <= len; t++) {
            map[ind[t]] = 0;
            first = std::min(first, ind[t]);
        }
        // A row is passed on just once, to the row of its first column, which carries the rest
        // further. A row with columns 3 and 5 is merged into row 3, and 5 then reaches later rows
        // from there. An empty row joins no list.
        if (len > 0) {
            next[k] = head[first];
            head[first] = k;
        }
    }
    return trimmed(U_ind, U_ptr[n + 1] - 1);
}

// Factors A = U'*U row by row: row k is scaled by its pivot, then its products are subtracted from
// the later rows it touches. The pattern must be that of mat_chol_symbolic. Returns how many
// pivots were not positive and had to be replaced.
int mat_chol_numeric(int n, const int A_ptr[], const int A_ind[], const double A_val[],
                     const double A_diag[], const int U_ptr[], const int U_ind[], double U_val[],
                     double U_diag[]) {
    Block<double> w_block;
    double *w = zeroed(w_block, n);
    // A into the pattern of U, which contains it, so the gather clears w.
    for (int i = 1; i <= n; i++) {
        for (int t = A_ptr[i]; t < A_ptr[i + 1]; t++) w[A_ind[t]] = A_val[t];
        // Positions of U that A lacks read zero from w, so fill-in starts at 0.0.
        for (int t = U_ptr[i]; t < U_ptr[i + 1]; t++) {
            int j = U_ind[t];
            U_val[t] = w[j];
            w[j] = 0.0;
        }
        U_diag[i] = A_diag[i];
    }
    int count = 0;
    for (int k = 1; k <= n; k++) {
        if (U_diag[k] > 0.0) {
            U_diag[k] = std::sqrt(U_diag[k]);
        } else {
            // The row becomes negligible and its component practically zero.
            U_diag[k] = DBL_MAX;
            count++;
        }
        double ukk = U_diag[k];
        for (int t = U_ptr[k]; t < U_ptr[k + 1]; t++) {
            U_val[t] /= ukk;
            w[U_ind[t]] = U_val[t];
        }
        for (int t = U_ptr[k]; t < U_ptr[k + 1]; t++) {
            int i = U_ind[t];
            xassert(i > k);
            double u = w[i];
            // w is zero outside row k, so other columns stay unchanged. If row k holds 2 in column
            // 3 and 3 in column 5, element (3,5) drops by 6 and diagonals 3 and 5 drop by 4 and 9.
            // The symbolic pattern guarantees that (3,5) has a place.
            for (int tt = U_ptr[i]; tt < U_ptr[i + 1]; tt++) U_val[tt] -= u * w[U_ind[tt]];
            U_diag[i] -= u * u;
        }
        for (int t = U_ptr[k]; t < U_ptr[k + 1]; t++) w[U_ind[t]] = 0.0;
    }
    return count;
}

// Solves U'*x = b in place, going forward. The rows of U are the columns of U', so each finished
// component is subtracted at once from the later ones. With U = [2 1; 0 3] and b = (4, 11), x1 = 2
// and x2 = (11 - 2) / 3 = 3.
void mat_ut_solve(int n, const int U_ptr[], const int U_ind[], const double U_val[],
                  const double U_diag[], double x[]) {
    for (int i = 1; i <= n; i++) {
        xassert(U_diag[i] != 0.0);
        double t = x[i] /= U_diag[i];
        if (t == 0.0) continue;
        for (int p = U_ptr[i]; p < U_ptr[i + 1]; p++) x[U_ind[p]] -= U_val[p] * t;
    }
}

// Solves U*x = b in place from the last component back, since row i needs the components after it.
// Run after mat_ut_solve it completes the solution of U'*U*x = b: (2, 3) from the example there
// gives x2 = 1 and x1 = (2 - 1) / 2 = 0.5.
void mat_u_solve(int n, const int U_ptr[], const int U_ind[], const double U_val[],
                 const double U_diag[], double x[]) {
    for (int i = n; i >= 1; i--) {
        double t = x[i];
        for (int p = U_ptr[i]; p < U_ptr[i + 1]; p++) t -= U_val[p] * x[U_ind[p]];
        xassert(U_diag[i] != 0.0);
        x[i] = t / U_diag[i];
    }
}

} // extern "C"
