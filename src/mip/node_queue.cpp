// A binary heap of active nodes keyed by a backtracking rule.

#include "mip/node_queue.h"

namespace ovx::mip {

namespace {

// Grows a 1-based array from the checked allocator to hold [0..need].
template <typename T>
void grow(T *&array, int &cap, int need) {
    if (need <= cap) return;
    int new_cap = cap < 16 ? 16 : cap;
    while (new_cap < need) new_cap *= 2;
    T *bigger = ovx::alloc<T>(1 + new_cap);
    for (int t = 1; t <= cap; t++) bigger[t] = array[t];
    if (array != nullptr) lib_ufree(array);
    array = bigger;
    cap = new_cap;
}

} // namespace

NodeQueue::~NodeQueue() {
    if (heap_ != nullptr) lib_ufree(heap_);
    if (seq_of_ != nullptr) lib_ufree(seq_of_);
}

// Projection rule: without an incumbent, the node whose parent is nearest to
// integrality; with one, the best projection of the parent's bound, the
// objective being taken to degrade in proportion to the integer
// infeasibility left, at the rate the root and the incumbent show.
double NodeQueue::key(MIPNODE *node) const {
    if (rule_ == kBestBound) return tree_->dir == LPX_MIN ? node->bound : -node->bound;
    xassert(node->up != NULL);
    if (!tree_->found) return node->up->ii_sum;
    double val = node->up->bound + deg_ * node->up->ii_sum;
    return tree_->dir == LPX_MAX ? -val : val;
}

bool NodeQueue::waiting(const Entry &e) const {
    MIPNODE *node = tree_->slot[e.p].node;
    return node != nullptr && seq_of_[e.p] == e.seq && node->count == 0 && node != tree_->curr;
}

void NodeQueue::push(MIPNODE *node) {
    if (stale_) return; // the next rebuild takes it from the active list
    grow(seq_of_, slots_, tree_->nslots);
    grow(heap_, cap_, size_ + 1);
    Entry e{key(node), next_seq_++, node->p};
    seq_of_[e.p] = e.seq;
    heap_[++size_] = e;
    sift_up(size_);
}

void NodeQueue::rebuild() {
    if (rule_ == kProjection && tree_->found) {
        MIPNODE *root = tree_->slot[1].node;
        xassert(root != NULL);
        xassert(root->ii_sum > 0.0);
        deg_ = (tree_->best_obj - root->bound) / root->ii_sum;
    }
    stale_ = false;
    size_ = 0;
    for (MIPNODE *node = tree_->head; node != nullptr; node = node->next) push(node);
}

int NodeQueue::pop() {
    if (stale_) rebuild();
    while (size_ > 0) {
        Entry top = heap_[1];
        heap_[1] = heap_[size_--];
        sift_down(1);
        if (waiting(top)) return top.p;
    }
    xassert(size_ > 0);
    return 0;
}

void NodeQueue::sift_up(int t) {
    Entry e = heap_[t];
    while (t > 1 && before(e, heap_[t / 2])) {
        heap_[t] = heap_[t / 2];
        t /= 2;
    }
    heap_[t] = e;
}

void NodeQueue::sift_down(int t) {
    if (size_ == 0) return;
    Entry e = heap_[t];
    for (;;) {
        int c = 2 * t;
        if (c > size_) break;
        if (c < size_ && before(heap_[c + 1], heap_[c])) c++;
        if (!before(heap_[c], e)) break;
        heap_[t] = heap_[c];
        t = c;
    }
    heap_[t] = e;
}

} // namespace ovx::mip
