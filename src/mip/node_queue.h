// The active nodes of a search ordered by the key of a backtracking rule, so
// that choosing the next node does not scan the whole active list.

#ifndef OVIX_SRC_MIP_NODE_QUEUE_H
#define OVIX_SRC_MIP_NODE_QUEUE_H

#include "mip/mip_internal.h"

namespace ovx::mip {

// Picks the active node with the smallest key, the oldest of equals, just as
// a scan of the active list from its head would.  Keys are fixed while a
// node waits in the list (its bound and its parent's do not change), except
// that the projection rule depends on the incumbent: after a new incumbent
// the queue must be invalidated.  Nodes that left the list meanwhile are
// skipped when they come up.
class NodeQueue {
  public:
    enum Rule {
        kProjection, // the parent's projected bound (BTRACK 2)
        kBestBound,  // the node's own local bound (BTRACK 3)
    };
    NodeQueue(MIPTREE *tree, Rule rule) : tree_(tree), rule_(rule) {}
    NodeQueue(const NodeQueue &) = delete;
    NodeQueue &operator=(const NodeQueue &) = delete;
    ~NodeQueue();

    // Keys must be computed afresh before the next choice.
    void invalidate() { stale_ = true; }
    // A node just appended at the tail of the active list.
    void push(MIPNODE *node);
    // Removes and returns the reference number of the chosen active node;
    // no node may be current and the active list must not be empty.
    int pop();

  private:
    struct Entry {
        double key;
        int seq; // position in the active list, in order of creation
        int p;
    };
    double key(MIPNODE *node) const;
    bool before(const Entry &a, const Entry &b) const {
        return a.key < b.key || (a.key == b.key && a.seq < b.seq);
    }
    bool waiting(const Entry &e) const;
    void rebuild();
    void sift_up(int t);
    void sift_down(int t);

    MIPTREE *tree_;
    Rule rule_;
    bool stale_ = true;
    double deg_ = 0.0; // objective change per unit of integer infeasibility
    Entry *heap_ = nullptr;
    int size_ = 0, cap_ = 0;
    int *seq_of_ = nullptr; // seq_of_[p]: seq of the node last pushed in slot p
    int slots_ = 0;
    int next_seq_ = 0;
};

} // namespace ovx::mip

#endif
