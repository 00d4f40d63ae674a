// Helpers of the enumeration tree tests.

#ifndef OVIX_TESTS_IOS_IET_TEST_UTIL_H
#define OVIX_TESTS_IOS_IET_TEST_UTIL_H

#include <cstdint>
#include <vector>

#include "ovix/iet.h"

namespace iet_test {

// Owner of a tree; whatever subproblem is current is frozen before the tree goes.
class Tree {
  public:
    Tree() : iet_(iet_create_tree()) {}
    Tree(const Tree &) = delete;
    Tree &operator=(const Tree &) = delete;
    ~Tree() {
        if (iet_get_curr_node(iet_) != 0) iet_freeze_node(iet_);
        iet_delete_tree(iet_);
    }
    operator IET *() const { return iet_; }
    IET *operator->() const { return iet_; }

    // Clones p into nnn children and returns their reference numbers.
    std::vector<int> clone(int p, int nnn) {
        std::vector<int> ref(1 + nnn);
        iet_clone_node(iet_, p, nnn, ref.data());
        return std::vector<int>(ref.begin() + 1, ref.end());
    }

  private:
    IET *iet_;
};

// Small integers carried as user pointers.
inline void *tag(intptr_t id) {
    return reinterpret_cast<void *>(id);
}
inline intptr_t id_of(void *link) {
    return reinterpret_cast<intptr_t>(link);
}

} // namespace iet_test

#endif
