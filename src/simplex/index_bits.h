// A set of indices 1..n kept as bits of a word array, taken out in order.

#ifndef OVIX_SRC_SIMPLEX_INDEX_BITS_H
#define OVIX_SRC_SIMPLEX_INDEX_BITS_H

#include <climits>
#include <cstdint>

namespace ovx {

// The word array holds 1 + n/64 words and is all zero whenever no set is
// using it; a set leaves it so once every index has been taken.  A
// triangular solve only ever adds steps beyond the one it processes, so
// taking the lowest (or highest) step each time visits them in the order of
// the dense loop; adding indices and taking them all sorts them.
class IndexBits {
  public:
    explicit IndexBits(std::uint64_t *bits) : bits_(bits) {}

    void add(int k) {
        int w = k >> 6;
        bits_[w] |= std::uint64_t{1} << (k & 63);
        if (w < lo_) lo_ = w;
        if (w > hi_) hi_ = w;
    }

    // The lowest index, taken out of the set; 0 when the set is empty.
    int take_lowest() {
        for (; lo_ <= hi_; lo_++) {
            std::uint64_t word = bits_[lo_];
            if (word != 0) {
                bits_[lo_] = word & (word - 1);
                return (lo_ << 6) | __builtin_ctzll(word);
            }
        }
        return 0;
    }

    // The highest index, taken out of the set; 0 when the set is empty.
    int take_highest() {
        for (; hi_ >= lo_; hi_--) {
            std::uint64_t word = bits_[hi_];
            if (word != 0) {
                int b = 63 - __builtin_clzll(word);
                bits_[hi_] = word & ~(std::uint64_t{1} << b);
                return (hi_ << 6) | b;
            }
        }
        return 0;
    }

  private:
    std::uint64_t *bits_;
    int lo_ = INT_MAX, hi_ = -1;
};

// Positions of the non-zeros of x[1..len] into ind, in increasing order;
// their count is returned.  Written without a branch on the values, which
// makes the scan of a half-full vector as fast as that of an empty one.
inline int nonzero_positions(const double x[], int len, int ind[]) {
    int nnz = 0;
    for (int i = 1; i <= len; i++) {
        ind[nnz + 1] = i;
        nnz += x[i] != 0.0;
    }
    return nnz;
}

// Puts the distinct indices ind[1..nnz] in increasing order.
inline void sort_indices(std::uint64_t *bits, int ind[], int nnz) {
    IndexBits set(bits);
    for (int t = 1; t <= nnz; t++) set.add(ind[t]);
    for (int t = 1; t <= nnz; t++) ind[t] = set.take_lowest();
}

} // namespace ovx

#endif
