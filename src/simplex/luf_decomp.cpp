// Sparse LU factorization: Gaussian elimination with Markowitz pivoting and a
// threshold test, working inside the sparse vector area of the record.

#include <cfloat>
#include <climits>
#include <cmath>

#include "env/lib_internal.h"
#include "simplex/luf_internal.h"

namespace {

enum class Outcome { done, singular, unstable, overflow };

// The active rows and columns, linked into lists by their lengths.
class ActiveLists {
  public:
    ActiveLists(LUF *luf, LUF_WA *wa) : luf_(luf), wa_(wa) {}

    void link_row(int i) {
        int len = luf_->vr_len[i];
        wa_->rs_prev[i] = 0;
        wa_->rs_next[i] = wa_->rs_head[len];
        if (wa_->rs_next[i] != 0) wa_->rs_prev[wa_->rs_next[i]] = i;
        wa_->rs_head[len] = i;
    }

    void unlink_row(int i) {
        if (wa_->rs_prev[i] == 0)
            wa_->rs_head[luf_->vr_len[i]] = wa_->rs_next[i];
        else
            wa_->rs_next[wa_->rs_prev[i]] = wa_->rs_next[i];
        if (wa_->rs_next[i] != 0) wa_->rs_prev[wa_->rs_next[i]] = wa_->rs_prev[i];
    }

    bool excluded(int j) const { return wa_->cs_prev[j] == j && wa_->cs_next[j] == j; }

    void link_col(int j) {
        int len = luf_->vc_len[j];
        wa_->cs_prev[j] = 0;
        wa_->cs_next[j] = wa_->cs_head[len];
        if (wa_->cs_next[j] != 0) wa_->cs_prev[wa_->cs_next[j]] = j;
        wa_->cs_head[len] = j;
    }

    // An excluded column is in no list and stays marked as excluded.
    void unlink_col(int j) {
        if (excluded(j)) return;
        if (wa_->cs_prev[j] == 0)
            wa_->cs_head[luf_->vc_len[j]] = wa_->cs_next[j];
        else
            wa_->cs_next[wa_->cs_prev[j]] = wa_->cs_next[j];
        if (wa_->cs_next[j] != 0) wa_->cs_prev[wa_->cs_next[j]] = wa_->cs_prev[j];
        wa_->cs_prev[j] = wa_->cs_next[j] = 0;
    }

    void exclude_col(int j) {
        unlink_col(j);
        wa_->cs_prev[j] = wa_->cs_next[j] = j;
    }

  private:
    LUF *luf_;
    LUF_WA *wa_;
};

class Decomposition {
  public:
    Decomposition(LUF *luf, LUF_WA *wa) : luf_(luf), wa_(wa), lists_(luf, wa) {}

    Outcome run(void *info, int (*col)(void *, int, int[], double[]));

  private:
    bool initialize(void *info, int (*col)(void *, int, int[], double[]));
    bool find_pivot(int &p, int &q);
    double row_max(int i);
    bool eliminate(int p, int q);
    bool build_v_cols();
    bool build_f_rows();

    bool make_room(int need);
    void remove_from_row(int i, int loc);
    void remove_from_col(int j, int loc);
    int row_loc_in_col(int ptr, int i) const;
    int col_loc_in_row(int loc, int i, int j) const;

    LUF *luf_;
    LUF_WA *wa_;
    ActiveLists lists_;
    int *map_ = nullptr;
};

// At least need free locations, defragmenting if that is the only way.  A
// defragmentation that leaves less than an eighth of the area free counts
// as exhaustion: the decomposition starts over in a larger area instead of
// squeezing the same one again and again.
bool Decomposition::make_room(int need) {
    LUF *luf = luf_;
    if (luf->sv_end - luf->sv_beg >= need) return true;
    luf_defrag_sva(luf);
    int free = luf->sv_end - luf->sv_beg;
    return free >= need && free >= luf->sv_size / 8;
}

// Removes the element at location loc from row i of V; the last element of
// the row takes its place.
void Decomposition::remove_from_row(int i, int loc) {
    LUF *luf = luf_;
    int last = luf->vr_ptr[i] + luf->vr_len[i] - 1;
    if (loc != last) {
        luf->sv_ndx[loc] = luf->sv_ndx[last];
        luf->sv_val[loc] = luf->sv_val[last];
        map_[loc] = map_[last];
        if (map_[loc] != 0) map_[map_[loc]] = loc;
    }
    luf->vr_len[i]--;
}

// Removes the row index at location loc from column j of V likewise.
void Decomposition::remove_from_col(int j, int loc) {
    LUF *luf = luf_;
    int last = luf->vc_ptr[j] + luf->vc_len[j] - 1;
    if (loc != last) {
        luf->sv_ndx[loc] = luf->sv_ndx[last];
        map_[loc] = map_[last];
        map_[map_[loc]] = loc;
    }
    luf->vc_len[j]--;
}

// Location in row i of the element whose row index sits at location ptr of
// a column.
int Decomposition::row_loc_in_col(int ptr, int i) const {
    int i_ptr = map_[ptr], i_beg = luf_->vr_ptr[i], i_end = i_beg + luf_->vr_len[i] - 1;
    xassert(i_beg <= i_ptr && i_ptr <= i_end);
    return i_ptr;
}

// Location in column j of the row index of the element of row i at loc.
int Decomposition::col_loc_in_row(int loc, int i, int j) const {
    int j_ptr = map_[loc], j_beg = luf_->vc_ptr[j], j_end = j_beg + luf_->vc_len[j] - 1;
    xassert(j_beg <= j_ptr && j_ptr <= j_end && luf_->sv_ndx[j_ptr] == i);
    return j_ptr;
}

Outcome Decomposition::run(void *info, int (*col)(void *, int, int[], double[])) {
    LUF *luf = luf_;
    const int n = luf->n;
    // The partner map is live as long as the elimination: the moves of the
    // SVA keep it up to date only then.
    map_ = ovx::luf_private(luf)->sv_links;
    struct Detach {
        LUF *luf;
        ~Detach() { ovx::luf_private(luf)->sv_map = nullptr; }
    } detach{luf};
    ovx::luf_private(luf)->sv_map = map_;
    if (!initialize(info, col)) return Outcome::overflow;
    int *pp_row = luf->pp_row, *pp_col = luf->pp_col;
    int *qq_row = luf->qq_row, *qq_col = luf->qq_col;
    for (int k = 1; k <= n; k++) {
        int p, q;
        if (!find_pivot(p, q)) {
            luf->rank = k - 1;
            return Outcome::singular;
        }
        int i = pp_col[p], j = qq_row[q];
        xassert(k <= i && i <= n && k <= j && j <= n);
        pp_row[i] = pp_row[k];
        pp_col[pp_row[i]] = i;
        pp_row[k] = p;
        pp_col[p] = k;
        qq_col[j] = qq_col[k];
        qq_row[qq_col[j]] = j;
        qq_col[k] = q;
        qq_row[q] = k;
        if (!eliminate(p, q)) return Outcome::overflow;
        if (luf->big_v > luf->max_gro * luf->max_a) {
            luf->rank = k - 1;
            return Outcome::unstable;
        }
    }
    ovx::luf_private(luf)->sv_map = nullptr;
    luf_defrag_sva(luf);
    if (!build_v_cols() || !build_f_rows()) return Outcome::overflow;
    luf->valid = 1;
    luf->rank = n;
    // Room for the next decomposition of a similar matrix and its updates.
    long long nnz = 3LL * (n + luf->nnz_v) + 2LL * luf->nnz_f;
    if (luf->sv_size < nnz) {
        int size = luf->sv_size;
        while (size < nnz && size < INT_MAX - 1) size = ovx::twice_sva(size);
        luf->new_sva = size;
    }
    return Outcome::done;
}

// Loads A into the SVA, columns first and rows after them; false if the SVA
// is too small.
bool Decomposition::initialize(void *info, int (*col)(void *, int, int[], double[])) {
    LUF *luf = luf_;
    const int n = luf->n, sv_size = luf->sv_size;
    int *sv_ndx = luf->sv_ndx, *flag = luf->flag;
    double *sv_val = luf->sv_val;
    int *vr_ptr = luf->vr_ptr, *vr_len = luf->vr_len, *vr_cap = luf->vr_cap;
    int *vc_ptr = luf->vc_ptr, *vc_len = luf->vc_len, *vc_cap = luf->vc_cap;
    for (int i = 1; i <= n; i++) {
        luf->fc_ptr[i] = sv_size + 1;
        luf->fc_len[i] = 0;
        vr_cap[i] = vr_len[i] = 0;
        flag[i] = 0;
    }
    // The callback writes into arrays of the record that are rebuilt below.
    int *rn = luf->pp_row;
    double *aa = luf->work;
    int loc = 1, nnz = 0;
    double max_a = 0.0;
    for (int j = 1; j <= n; j++) {
        int len = col(info, j, rn, aa);
        if (!(0 <= len && len <= n))
            lib_fault("luf_decomp: j = %d; len = %d; invalid column length", j, len);
        if (sv_size + 1 - loc < len) return false;
        vc_ptr[j] = loc;
        vc_len[j] = vc_cap[j] = len;
        for (int t = 1; t <= len; t++) {
            int i = rn[t];
            double v = aa[t];
            if (!(1 <= i && i <= n))
                lib_fault("luf_decomp: i = %d; j = %d; invalid row index", i, j);
            if (flag[i])
                lib_fault("luf_decomp: i = %d; j = %d; duplicate element not allowed", i, j);
            if (v == 0.0) lib_fault("luf_decomp: i = %d; j = %d; zero element not allowed", i, j);
            flag[i] = 1;
            if (max_a < std::fabs(v)) max_a = std::fabs(v);
            vr_cap[i]++;
            sv_ndx[loc] = i;
            sv_val[loc] = v;
            loc++;
        }
        nnz += len;
        for (int ptr = vc_ptr[j]; ptr < loc; ptr++) flag[sv_ndx[ptr]] = 0;
    }
    if (sv_size + 1 - loc < nnz) return false;
    for (int i = 1; i <= n; i++) {
        vr_ptr[i] = loc;
        loc += vr_cap[i];
    }
    for (int j = 1; j <= n; j++) {
        for (int ptr = vc_ptr[j], end = ptr + vc_len[j]; ptr < end; ptr++) {
            int i = sv_ndx[ptr];
            int at = vr_ptr[i] + vr_len[i]++;
            sv_ndx[at] = j;
            sv_val[at] = sv_val[ptr];
            map_[ptr] = at;
            map_[at] = ptr;
        }
    }
    for (int k = 1; k <= n; k++) {
        luf->pp_row[k] = luf->pp_col[k] = k;
        luf->qq_row[k] = luf->qq_col[k] = k;
    }
    luf->sv_beg = loc;
    luf->sv_end = sv_size + 1;
    // Columns n+1 .. 2n, then rows 1 .. n.
    for (int node = 1; node <= n + n; node++) {
        int prev = node == n + 1 ? 0 : node == 1 ? n + n : node - 1;
        int next = node == n ? 0 : node == n + n ? 1 : node + 1;
        luf->sv_prev[node] = prev;
        luf->sv_next[node] = next;
    }
    luf->sv_head = n + 1;
    luf->sv_tail = n;
    for (int k = 1; k <= n; k++) luf->work[k] = 0.0;
    luf->nnz_a = luf->nnz_v = nnz;
    luf->nnz_f = 0;
    luf->max_a = luf->big_v = max_a;
    luf->rank = -1;
    for (int len = 0; len <= n; len++) wa_->rs_head[len] = wa_->cs_head[len] = 0;
    for (int i = 1; i <= n; i++) {
        wa_->rs_max[i] = -1.0;
        lists_.link_row(i);
    }
    for (int j = 1; j <= n; j++) lists_.link_col(j);
    return true;
}

double Decomposition::row_max(int i) {
    double big = wa_->rs_max[i];
    if (big < 0.0) {
        big = 0.0;
        for (int ptr = luf_->vr_ptr[i], end = ptr + luf_->vr_len[i]; ptr < end; ptr++)
            if (big < std::fabs(luf_->sv_val[ptr])) big = std::fabs(luf_->sv_val[ptr]);
        wa_->rs_max[i] = big;
    }
    return big;
}

// Singletons first, then the Markowitz search over at most piv_lim
// candidates; ties keep the earlier candidate.
bool Decomposition::find_pivot(int &p, int &q) {
    LUF *luf = luf_;
    LUF_WA *wa = wa_;
    const int n = luf->n;
    const int *sv_ndx = luf->sv_ndx;
    const double *sv_val = luf->sv_val;
    const int *vr_ptr = luf->vr_ptr, *vr_len = luf->vr_len;
    const int *vc_ptr = luf->vc_ptr, *vc_len = luf->vc_len;
    const double piv_tol = luf->piv_tol;
    if (wa->cs_head[1] != 0) {
        int j = wa->cs_head[1];
        xassert(vc_len[j] == 1);
        p = sv_ndx[vc_ptr[j]];
        q = j;
        return true;
    }
    if (wa->rs_head[1] != 0) {
        int i = wa->rs_head[1];
        xassert(vr_len[i] == 1);
        p = i;
        q = sv_ndx[vr_ptr[i]];
        return true;
    }
    double best = DBL_MAX;
    int ncand = 0;
    p = q = 0;
    for (int len = 2; len <= n; len++) {
        for (int j = wa->cs_head[len], next_j; j != 0; j = next_j) {
            next_j = wa->cs_next[j];
            int min_len = INT_MAX, best_i = 0;
            for (int ptr = vc_ptr[j], end = ptr + vc_len[j]; ptr < end; ptr++) {
                int i = sv_ndx[ptr];
                if (vr_len[i] >= min_len) continue;
                double big = row_max(i);
                int i_ptr = row_loc_in_col(ptr, i);
                if (std::fabs(sv_val[i_ptr]) < piv_tol * big) continue;
                best_i = i;
                min_len = vr_len[i];
                if (min_len <= len) {
                    p = i;
                    q = j;
                    return true;
                }
            }
            if (best_i != 0) {
                ncand++;
                double cost = static_cast<double>(min_len - 1) * static_cast<double>(len - 1);
                if (cost < best) {
                    p = best_i;
                    q = j;
                    best = cost;
                }
                if (ncand == luf->piv_lim) return true;
            } else if (luf->suhl) {
                lists_.exclude_col(j);
            }
        }
        for (int i = wa->rs_head[len]; i != 0; i = wa->rs_next[i]) {
            double big = row_max(i);
            int min_len = INT_MAX, best_j = 0;
            for (int ptr = vr_ptr[i], end = ptr + vr_len[i]; ptr < end; ptr++) {
                int j = sv_ndx[ptr];
                if (vc_len[j] >= min_len) continue;
                if (std::fabs(sv_val[ptr]) < piv_tol * big) continue;
                best_j = j;
                min_len = vc_len[j];
                if (min_len <= len) {
                    p = i;
                    q = j;
                    return true;
                }
            }
            xassert(best_j != 0);
            ncand++;
            double cost = static_cast<double>(len - 1) * static_cast<double>(min_len - 1);
            if (cost < best) {
                p = i;
                q = best_j;
                best = cost;
            }
            if (ncand == luf->piv_lim) return true;
        }
    }
    return p != 0;
}

// One step of the elimination with pivot v[p,q]; false if the SVA ran out.
// Starts of rows and columns are read afresh after every enlargement, which
// may move any of them.  Elements are found through the partner map, and
// every removal lets the last element of its row or column take its place.
bool Decomposition::eliminate(int p, int q) {
    LUF *luf = luf_;
    int *sv_ndx = luf->sv_ndx;
    double *sv_val = luf->sv_val;
    int *vr_ptr = luf->vr_ptr, *vr_len = luf->vr_len, *vr_cap = luf->vr_cap;
    int *vc_ptr = luf->vc_ptr, *vc_len = luf->vc_len, *vc_cap = luf->vc_cap;
    int *flag = luf->flag;
    double *work = luf->work;
    int *map = map_;
    const double eps_tol = luf->eps_tol;

    lists_.unlink_row(p);
    lists_.unlink_col(q);

    int p_ptr = vr_ptr[p], p_end = p_ptr + vr_len[p] - 1;
    while (p_ptr <= p_end && sv_ndx[p_ptr] != q) p_ptr++;
    xassert(p_ptr <= p_end);
    double piv = luf->vr_piv[p] = sv_val[p_ptr];
    int q_ptr = col_loc_in_row(p_ptr, p, q);
    remove_from_row(p, p_ptr);
    remove_from_col(q, q_ptr);

    // Row p leaves the active submatrix: its elements lose their column
    // entries and their partners.
    for (int ptr = vr_ptr[p], end = ptr + vr_len[p]; ptr < end; ptr++) {
        int j = sv_ndx[ptr];
        flag[j] = 1;
        work[j] = sv_val[ptr];
        lists_.unlink_col(j);
        remove_from_col(j, col_loc_in_row(ptr, p, j));
        map[ptr] = 0;
    }

    while (vc_len[q] > 0) {
        int front = vc_ptr[q];
        int i = sv_ndx[front];
        int i_ptr = map[front];
        remove_from_col(q, front);
        lists_.unlink_row(i);
        int i_end = vr_ptr[i] + vr_len[i] - 1;
        xassert(vr_ptr[i] <= i_ptr && i_ptr <= i_end);
        double f = sv_val[i_ptr] / piv;
        remove_from_row(i, i_ptr);

        // Update the elements of row i that lie in columns of the pivot row.
        int matches = 0;
        for (int ptr = vr_ptr[i]; ptr < vr_ptr[i] + vr_len[i];) {
            int j = sv_ndx[ptr];
            if (!flag[j]) {
                ptr++;
                continue;
            }
            flag[j] = 0;
            matches++;
            double v = sv_val[ptr] -= f * work[j];
            if (v == 0.0 || std::fabs(v) < eps_tol) {
                int j_ptr = col_loc_in_row(ptr, i, j);
                remove_from_row(i, ptr);
                remove_from_col(j, j_ptr);
                continue;
            }
            if (luf->big_v < std::fabs(v)) luf->big_v = std::fabs(v);
            ptr++;
        }

        int fill = vr_len[p] - matches;
        if (vr_cap[i] < vr_len[i] + fill) {
            if (!make_room(vr_len[i] + fill) || luf_enlarge_row(luf, i, vr_len[i] + fill))
                return false;
        }

        // Fill-in: the columns of the pivot row still marked; the others get
        // their mark back for the next row.
        int first_new = vr_len[i];
        for (int ptr = vr_ptr[p], end = ptr + vr_len[p]; ptr < end; ptr++) {
            int j = sv_ndx[ptr];
            if (!flag[j]) {
                flag[j] = 1;
                continue;
            }
            double v = -f * work[j];
            if (v == 0.0 || std::fabs(v) < eps_tol) continue;
            int at = vr_ptr[i] + vr_len[i]++;
            sv_ndx[at] = j;
            sv_val[at] = v;
            map[at] = 0;
            if (luf->big_v < std::fabs(v)) luf->big_v = std::fabs(v);
        }
        // The new elements sit at the end of row i, whose position within
        // the row survives any move.
        for (int pos = first_new; pos < vr_len[i]; pos++) {
            int j = sv_ndx[vr_ptr[i] + pos];
            if (vc_cap[j] < vc_len[j] + 1) {
                if (!make_room(vc_len[j] + 10) || luf_enlarge_col(luf, j, vc_len[j] + 10))
                    return false;
            }
            int at = vc_ptr[j] + vc_len[j]++, row_at = vr_ptr[i] + pos;
            sv_ndx[at] = i;
            map[at] = row_at;
            map[row_at] = at;
        }

        lists_.link_row(i);
        wa_->rs_max[i] = -1.0;

        if (luf->sv_beg == luf->sv_end && !make_room(1)) return false;
        luf->sv_end--;
        sv_ndx[luf->sv_end] = i;
        sv_val[luf->sv_end] = f;
        luf->fc_len[p]++;
    }

    xassert(vc_len[q] == 0);
    vc_cap[q] = 0;
    ovx::luf_unlink_node(luf, luf->n + q);
    luf->fc_ptr[p] = luf->sv_end;

    for (int ptr = vr_ptr[p], end = ptr + vr_len[p]; ptr < end; ptr++) {
        int j = sv_ndx[ptr];
        flag[j] = 0;
        work[j] = 0.0;
        // An excluded column that has become a singleton is offered again.
        if (lists_.excluded(j) && vc_len[j] != 1) continue;
        lists_.link_col(j);
    }
    return true;
}

// The column-wise copy of V with values, laid out after the rows.
bool Decomposition::build_v_cols() {
    LUF *luf = luf_;
    const int n = luf->n;
    int *sv_ndx = luf->sv_ndx;
    double *sv_val = luf->sv_val;
    int *vc_ptr = luf->vc_ptr, *vc_len = luf->vc_len, *vc_cap = luf->vc_cap;
    for (int j = 1; j <= n; j++) vc_cap[j] = 0;
    int nnz = 0;
    for (int i = 1; i <= n; i++) {
        for (int ptr = luf->vr_ptr[i], end = ptr + luf->vr_len[i]; ptr < end; ptr++)
            vc_cap[sv_ndx[ptr]]++;
        nnz += luf->vr_len[i];
    }
    luf->nnz_v = nnz;
    if (luf->sv_end - luf->sv_beg < nnz) return false;
    int loc = luf->sv_beg;
    for (int j = 1; j <= n; j++) {
        vc_ptr[j] = loc;
        vc_len[j] = 0;
        loc += vc_cap[j];
    }
    for (int i = 1; i <= n; i++) {
        for (int ptr = luf->vr_ptr[i], end = ptr + luf->vr_len[i]; ptr < end; ptr++) {
            int j = sv_ndx[ptr];
            int at = vc_ptr[j] + vc_len[j]++;
            sv_ndx[at] = i;
            sv_val[at] = sv_val[ptr];
        }
    }
    luf->sv_beg = loc;
    for (int j = 1; j <= n; j++) ovx::luf_append_node(luf, n + j);
    return true;
}

// The row-wise copy of F, placed downwards from sv_end.
bool Decomposition::build_f_rows() {
    LUF *luf = luf_;
    const int n = luf->n;
    int *sv_ndx = luf->sv_ndx;
    double *sv_val = luf->sv_val;
    int *fr_ptr = luf->fr_ptr, *fr_len = luf->fr_len;
    for (int i = 1; i <= n; i++) fr_len[i] = 0;
    int nnz = 0;
    for (int j = 1; j <= n; j++) {
        for (int ptr = luf->fc_ptr[j], end = ptr + luf->fc_len[j]; ptr < end; ptr++)
            fr_len[sv_ndx[ptr]]++;
        nnz += luf->fc_len[j];
    }
    luf->nnz_f = nnz;
    if (luf->sv_end - luf->sv_beg < nnz) return false;
    // fr_ptr[i] first marks the end of row i's block and moves down to its
    // start as the block fills.
    for (int i = 1; i <= n; i++) {
        fr_ptr[i] = luf->sv_end;
        luf->sv_end -= fr_len[i];
    }
    for (int j = 1; j <= n; j++) {
        for (int ptr = luf->fc_ptr[j], end = ptr + luf->fc_len[j]; ptr < end; ptr++) {
            int at = --fr_ptr[sv_ndx[ptr]];
            sv_ndx[at] = j;
            sv_val[at] = sv_val[ptr];
        }
    }
    return true;
}

} // namespace

extern "C" {

int luf_decomp(LUF *luf, void *info, int (*col)(void *info, int j, int rn[], double aa[]),
               LUF_WA *wa) {
    if (!(0.0 < luf->piv_tol && luf->piv_tol < 1.0))
        lib_fault("luf_decomp: piv_tol = %g; invalid parameter", luf->piv_tol);
    if (!(luf->piv_lim >= 1))
        lib_fault("luf_decomp: piv_lim = %d; invalid parameter", luf->piv_lim);
    if (!(luf->suhl == 0 || luf->suhl == 1))
        lib_fault("luf_decomp: suhl = %d; invalid parameter", luf->suhl);
    if (!(0.0 <= luf->eps_tol && luf->eps_tol <= 1.0))
        lib_fault("luf_decomp: eps_tol = %g; invalid_parameter", luf->eps_tol);
    if (!(luf->max_gro >= 1.0))
        lib_fault("luf_decomp: max_gro = %g; invalid parameter", luf->max_gro);
    if (wa != nullptr && wa->n != luf->n)
        lib_fault("luf_decomp: wa->n = %d; n = %d; work area of another order", wa->n, luf->n);
    luf->valid = 0;
    LUF_WA *own_wa = nullptr;
    if (wa == nullptr) wa = own_wa = luf_alloc_wa(luf);
    Decomposition decomp(luf, wa);
    Outcome outcome;
    for (;;) {
        if (luf->new_sva > 0) {
            ovx::luf_free_sva(luf);
            ovx::luf_alloc_sva(luf, luf->new_sva);
            luf->new_sva = 0;
        }
        outcome = decomp.run(info, col);
        if (outcome != Outcome::overflow) break;
        luf->new_sva = ovx::twice_sva(luf->sv_size);
    }
    if (own_wa != nullptr) luf_free_wa(own_wa);
    switch (outcome) {
    case Outcome::done:
        ovx::luf_list_f(luf);
        return 0;
    case Outcome::singular:
        return 1;
    default:
        return 2;
    }
}

} // extern "C"
