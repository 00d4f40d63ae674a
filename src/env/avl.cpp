// AVL tree with ranks.

#include <cstring>

#include "env/lib_internal.h"
#include "ovix/avl.h"

namespace {

// Hangs a fresh node below p on the given side (p null: as the root) and
// restores the balance on the way up.
AVLNODE *attach_new_node(AVLTREE *tree, AVLNODE *p, short int flag, void *key) {
    // The pool hands out atoms filled with '?', so each field used later has to be set here. The
    // callers have already raised the ranks on the path down; this function handles links,
    // balance, size and height.
    auto *r = static_cast<AVLNODE *>(dmp_get_atom(tree->pool));
    r->key = key;
    r->rank = 1;
    r->type = 0;
    r->link = nullptr;
    r->up = p;
    r->flag = p == nullptr ? 0 : flag;
    r->bal = 0;
    r->left = r->right = nullptr;
    tree->size++;
    if (p == nullptr)
        tree->root = r;
    else if (flag == 0)
        p->left = r;
    else
        p->right = r;
    // Walk up while the subtree that grew makes its parent taller.
    while (p != nullptr) {
        // Here bal is the height of the right subtree minus that of the left, and flag tells which
        // side of p has grown (0 left, 1 right). If p leaned the other way it is now even and no
        // taller, so the walk ends.
        if (flag == 0) {
            if (p->bal > 0) {
                p->bal = 0;
                break;
            }
            if (p->bal < 0) {
                p->bal = -2;
                // After an insertion the rotation brings the subtree back to its former height, so
                // nothing above needs adjusting.
                avl_rotate_subtree(tree, p);
                break;
            }
            p->bal = -1;
        } else {
            if (p->bal < 0) {
                p->bal = 0;
                break;
            }
            if (p->bal > 0) {
                p->bal = +2;
                avl_rotate_subtree(tree, p);
                break;
            }
            p->bal = +1;
        }
        flag = p->flag;
        p = p->up;
    }
    // The walk runs past the root only if every subtree on the path grew, or if the tree was
    // empty. A break leaves p non-null and the height unchanged.
    if (p == nullptr) tree->height++;
    return r;
}

// Points the child link of parent on the given side (the root if parent is null) at node.
void replace_child(AVLTREE *tree, AVLNODE *parent, short int flag, AVLNODE *node) {
    if (parent == nullptr)
        tree->root = node;
    else if (flag == 0)
        parent->left = node;
    else
        parent->right = node;
}

} // namespace

extern "C" {

AVLTREE *avl_create_tree(void *info, AVLCMP fcmp) {
    AVLTREE *tree = ovx::alloc<AVLTREE>(1);
    // Nodes come from a fixed-size pool owned by the tree, which lets avl_delete_tree drop them
    // all without a traversal.
    tree->pool = dmp_create_pool(static_cast<int>(sizeof(AVLNODE)));
    tree->info = info;
    tree->fcmp = fcmp;
    tree->size = 0;
    tree->root = nullptr;
    tree->height = 0;
    return tree;
}

int avl_strcmp(void *info, const void *key1, const void *key2) {
    (void)info;
    return std::strcmp(static_cast<const char *>(key1), static_cast<const char *>(key2));
}

// The tree stores the key pointer itself, so the key must stay valid and keep its order while the
// node is in use.
AVLNODE *avl_insert_by_key(AVLTREE *tree, void *key) {
    if (tree->fcmp == nullptr) lib_fault("avl_insert_by_key: key comparison routine not defined");
    AVLNODE *p = nullptr, *q = tree->root;
    short int flag = 0;
    while (q != nullptr) {
        p = q;
        // Equal keys go left, so a new node comes before existing nodes with the same key. Going
        // left also adds one node to the left subtree of p, and rank, which is one plus the size
        // of that subtree, must follow.
        if (tree->fcmp(tree->info, key, p->key) <= 0) {
            flag = 0;
            q = p->left;
            p->rank++;
        } else {
            flag = 1;
            q = p->right;
        }
    }
    return attach_new_node(tree, p, flag, key);
}

AVLNODE *avl_find_by_key(AVLTREE *tree, void *key) {
    if (tree->fcmp == nullptr) lib_fault("avl_find_by_key: key comparison routine not defined");
    AVLNODE *p = tree->root;
    while (p != nullptr) {
        int c = tree->fcmp(tree->info, key, p->key);
        if (c == 0) break;
        p = c < 0 ? p->left : p->right;
    }
    if (p != nullptr) {
        // Equal keys may lie before the one met first: return the earliest.
        for (;;) {
            // Rotations can leave equal keys on either side of a node, but they stay adjacent in
            // tree order, so stepping back until the key differs finds the first of them.
            AVLNODE *q = avl_find_prev_node(tree, p);
            if (q == nullptr || tree->fcmp(tree->info, key, q->key) != 0) break;
            p = q;
        }
    }
    return p;
}

AVLNODE *avl_next_by_key(AVLTREE *tree, AVLNODE *node) {
    if (tree->fcmp == nullptr) lib_fault("avl_next_by_key: key comparison routine not defined");
    if (node == nullptr) lib_fault("avl_next_by_key: null node pointer not allowed");
    AVLNODE *q = avl_find_next_node(tree, node);
    // Equal keys are neighbours in order, so a differing successor means there are no more.
    // Starting from avl_find_by_key, repeated calls visit each node with that key.
    if (q != nullptr && tree->fcmp(tree->info, node->key, q->key) != 0) q = nullptr;
    return q;
}

// The new node ends up at position pos, and nodes from there on move up by one; size + 1 appends.
// Its key is null, so the caller has to fill in what it needs.
AVLNODE *avl_insert_by_pos(AVLTREE *tree, int pos) {
    if (!(1 <= pos && pos <= tree->size + 1))
        lib_fault("avl_insert_by_pos: pos = %d; invalid position", pos);
    AVLNODE *p = nullptr, *q = tree->root;
    short int flag = 0;
    while (q != nullptr) {
        p = q;
        // Going right skips p and its left subtree, which are rank nodes. Inserting at 3 in a
        // three-node tree whose root has rank 2 goes right with pos = 1, then left of the last
        // node, whose rank becomes 2.
        if (p->rank < pos) {
            flag = 1;
            q = p->right;
            pos -= p->rank;
        } else {
            flag = 0;
            q = p->left;
            p->rank++;
        }
    }
    return attach_new_node(tree, p, flag, nullptr);
}

AVLNODE *avl_find_by_pos(AVLTREE *tree, int pos) {
    if (!(1 <= pos && pos <= tree->size))
        lib_fault("avl_find_by_pos: pos = %d; invalid position", pos);
    AVLNODE *p = tree->root;
    for (;;) {
        xassert(p != NULL);
        // The rank of p is its position within its own subtree, so equality is a hit. Going right
        // turns pos into a position within the right subtree.
        if (pos == p->rank) break;
        if (pos < p->rank) {
            p = p->left;
        } else {
            pos -= p->rank;
            p = p->right;
        }
    }
    return p;
}

AVLNODE *avl_find_next_node(AVLTREE *tree, AVLNODE *node) {
    AVLNODE *p = node, *q;
    if (tree->root == nullptr) return nullptr;
    // A null node asks for the first node in order, so a loop can start from null and end when
    // null comes back.
    if (p == nullptr) {
        for (q = tree->root; q->left != nullptr; q = q->left) {
        }
        return q;
    }
    // The successor is the leftmost node of the right subtree if there is one. Otherwise it is the
    // first ancestor reached from a left child, or null after the last node.
    if (p->right != nullptr) {
        for (q = p->right; q->left != nullptr; q = q->left) {
        }
        return q;
    }
    while (p->up != nullptr && p->flag == 1) p = p->up;
    return p->up;
}

AVLNODE *avl_find_prev_node(AVLTREE *tree, AVLNODE *node) {
    AVLNODE *p = node, *q;
    if (tree->root == nullptr) return nullptr;
    if (p == nullptr) {
        for (q = tree->root; q->right != nullptr; q = q->right) {
        }
        return q;
    }
    // Mirror image of avl_find_next_node. The root carries flag 0, so the climb below must test up
    // as well as flag to stop there.
    if (p->left != nullptr) {
        for (q = p->left; q->right != nullptr; q = q->right) {
        }
        return q;
    }
    while (p->up != nullptr && p->flag == 0) p = p->up;
    return p->up;
}

void avl_delete_node(AVLTREE *tree, AVLNODE *node) {
    if (node == nullptr) lib_fault("avl_delete_node: null node pointer not allowed");
    AVLNODE *p = node;
    if (p->left != nullptr && p->right != nullptr) {
        // Exchange p with its successor r by relinking, so that no node
        // moves in memory; afterwards p has no left child.
        AVLNODE *f = p->up, *q = p->left;
        // As p has a right child, r is the leftmost node of that subtree and has no left child; s
        // is the only child it can have.
        AVLNODE *r = avl_find_next_node(tree, p), *s = r->right;
        replace_child(tree, f, p->flag, r);
        if (p->right == r) {
            // r takes over the rank and balance of p along with its place. Its left subtree is the
            // one p had, so the rank stays right even after p is removed from the right side.
            r->rank = p->rank;
            r->up = f;
            r->flag = p->flag;
            r->bal = p->bal;
            r->left = q;
            r->right = p;
            q->up = r;
            p->up = r;
            p->flag = 1;
        } else {
            // r lies deeper, so p takes its place as left child of y, while the old right child of
            // p goes under r.
            AVLNODE *x = p->right, *y = r->up;
            r->rank = p->rank;
            r->up = f;
            r->flag = p->flag;
            r->bal = p->bal;
            r->left = q;
            r->right = x;
            q->up = r;
            x->up = r;
            y->left = p;
            p->up = y;
            p->flag = 0;
        }
        p->rank = 1;
        // Without a left child, the right subtree of p can be at most one level high, so its
        // balance is 0 or +1.
        p->bal = static_cast<short int>(s == nullptr ? 0 : +1);
        p->left = nullptr;
        p->right = s;
        if (s != nullptr) s->up = p;
    }
    // Every ancestor that has p in its left subtree loses one from its rank.
    for (AVLNODE *q = p, *f = p->up; f != nullptr; q = f, f = f->up)
        if (q->flag == 0) f->rank--;
    AVLNODE *f = p->up;
    short int flag = p->flag;
    // At this point p has at most one child, which can simply move up into its place.
    AVLNODE *q = p->left != nullptr ? p->left : p->right;
    replace_child(tree, f, flag, q);
    if (q != nullptr) {
        q->up = f;
        q->flag = flag;
    }
    tree->size--;
    // Walk up while the subtree that shrank makes its parent lower.
    while (f != nullptr) {
        if (flag == 0) {
            // An even node that loses height on one side keeps its own height, so the walk stops.
            // If the taller side shrank, the node becomes even and lower, and the walk goes on.
            if (f->bal == 0) {
                f->bal = +1;
                break;
            }
            if (f->bal < 0) {
                f->bal = 0;
            } else {
                f->bal = +2;
                // The rotation returns the new subtree root, and the walk must continue from it. A
                // non-zero balance there means the height did not change; zero means the subtree
                // became lower.
                f = avl_rotate_subtree(tree, f);
                if (f->bal != 0) break;
            }
        } else {
            if (f->bal == 0) {
                f->bal = -1;
                break;
            }
            if (f->bal > 0) {
                f->bal = 0;
            } else {
                f->bal = -2;
                f = avl_rotate_subtree(tree, f);
                if (f->bal != 0) break;
            }
        }
        flag = f->flag;
        f = f->up;
    }
    // Running past the root means the height loss reached the top.
    if (f == nullptr) tree->height--;
    // Only the node goes back to the pool; its key is left to the caller.
    dmp_free_atom(tree->pool, p);
}

// Expects bal to be -2 or +2 and returns the new subtree root. Order is preserved, and the new
// root inherits the parent link and flag of the old one, so callers fix nothing above it.
AVLNODE *avl_rotate_subtree(AVLTREE *tree, AVLNODE *node) {
    xassert(node != NULL);
    AVLNODE *p = node;
    AVLNODE *f = p->up;
    if (p->bal < 0) {
        AVLNODE *q = p->left, *r = q->right;
        if (q->bal <= 0) {
            // single right rotation
            replace_child(tree, f, p->flag, q);
            // p loses q and the left subtree of q from its left side, which are q->rank nodes.
            // With ranks 5 and 3, p ends at 2 while q keeps 3.
            p->rank -= q->rank;
            q->up = f;
            q->flag = p->flag;
            // A balance of -1 makes both nodes even. A balance of 0, which arises only on
            // deletion, gives q +1 and p -1, and the subtree keeps its height.
            q->bal++;
            q->right = p;
            p->up = q;
            p->flag = 1;
            p->bal = static_cast<short int>(-q->bal);
            p->left = r;
            if (r != nullptr) {
                r->up = p;
                r->flag = 0;
            }
            return q;
        }
        // double rotation through r
        AVLNODE *x = r->left, *y = r->right;
        replace_child(tree, f, p->flag, r);
        // The rank of p must be reduced before r->rank changes, since it uses the old value. With
        // ranks p = 6, q = 2 and r = 2, p becomes 2 and r becomes 4.
        p->rank -= r->rank + q->rank;
        r->rank += q->rank;
        // The subtrees of r are split between q and p, so whichever node receives the shorter one
        // leans away from it. If r was even, both become even.
        p->bal = static_cast<short int>(r->bal < 0 ? +1 : 0);
        q->bal = static_cast<short int>(r->bal > 0 ? -1 : 0);
        r->up = f;
        r->flag = p->flag;
        r->bal = 0;
        r->left = q;
        r->right = p;
        p->up = r;
        p->flag = 1;
        p->left = y;
        q->up = r;
        q->flag = 0;
        q->right = x;
        if (x != nullptr) {
            x->up = q;
            x->flag = 1;
        }
        if (y != nullptr) {
            y->up = p;
            y->flag = 0;
        }
        return r;
    }
    AVLNODE *q = p->right, *r = q->left;
    if (q->bal >= 0) {
        // single left rotation
        replace_child(tree, f, p->flag, q);
        // q gains p and the left subtree of p on its left, which are p->rank nodes; the rank of p
        // does not change.
        q->rank += p->rank;
        q->up = f;
        q->flag = p->flag;
        q->bal--;
        q->left = p;
        p->up = q;
        p->flag = 0;
        p->bal = static_cast<short int>(-q->bal);
        p->right = r;
        if (r != nullptr) {
            r->up = p;
            r->flag = 1;
        }
        return q;
    }
    // double rotation through r
    AVLNODE *x = r->left, *y = r->right;
    replace_child(tree, f, p->flag, r);
    // As in the mirrored case, the old r->rank is needed here, so this comes before r->rank is
    // raised.
    q->rank -= r->rank;
    r->rank += p->rank;
    p->bal = static_cast<short int>(r->bal > 0 ? -1 : 0);
    q->bal = static_cast<short int>(r->bal < 0 ? +1 : 0);
    r->up = f;
    r->flag = p->flag;
    r->bal = 0;
    r->left = p;
    r->right = q;
    p->up = r;
    p->flag = 0;
    p->right = x;
    q->up = r;
    q->flag = 1;
    q->left = y;
    if (x != nullptr) {
        x->up = p;
        x->flag = 1;
    }
    if (y != nullptr) {
        y->up = q;
        y->flag = 0;
    }
    return r;
}

void avl_delete_tree(AVLTREE *tree) {
    // The pool goes first because its pointer is stored in the tree. Keys and linked data are not
    // touched.
    dmp_delete_pool(tree->pool);
    lib_ufree(tree);
}
}
