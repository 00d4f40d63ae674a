// Helpers shared by every module of the library.

#ifndef OVIX_SRC_ENV_LIB_INTERNAL_H
#define OVIX_SRC_ENV_LIB_INTERNAL_H

#include "ovix/lib.h"

// Internal consistency check; a false expression is fatal with its text,
// the source file and the line.
#define xassert(expr) ((void)((expr) || (lib_insist(#expr, __FILE__, __LINE__), 0)))

namespace ovx {

// Typed array from the checked allocator: n elements, not zeroed.
template <typename T>
inline T *alloc(int n) {
    return static_cast<T *>(lib_ucalloc(n, static_cast<int>(sizeof(T))));
}

// Owner of a block from the checked allocator, released when it goes out of
// scope; keeps error paths inside a routine from leaking.
template <typename T>
class Block {
  public:
    Block() = default;
    explicit Block(int n) : ptr_(alloc<T>(n)) {}
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;
    ~Block() { reset(); }
    T *get() const { return ptr_; }
    T &operator[](int i) const { return ptr_[i]; }
    T *release() {
        T *p = ptr_;
        ptr_ = nullptr;
        return p;
    }
    void reset(T *p = nullptr) {
        if (ptr_ != nullptr) lib_ufree(ptr_);
        ptr_ = p;
    }

  private:
    T *ptr_ = nullptr;
};

} // namespace ovx

#endif
