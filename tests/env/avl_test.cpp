// AVL tree with ranks.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/avl.h"

namespace {

// Checks the AVL tree by recomputing its stored fields from the node links and by replaying the
// same operations on a standard container. check_tree walks the whole tree and returns an empty
// string if the fields agree, so a failed comparison prints the faults found. Positions in the
// tree count from 1. The tests keep the storage of their keys alive and unmoved until the tree is
// deleted, since nodes are compared through their key pointers.
int cmp_int(void *, const void *a, const void *b) {
    int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
    // Subtracting y from x could overflow for distant values; this gives -1, 0 or 1 for any pair.
    return (x > y) - (x < y);
}

// Recomputes size and height of a subtree and checks every stored field.
int check_subtree(AVLNODE *p, AVLNODE *up, int flag, int *size, std::string *err) {
    // An empty subtree has size 0 and height 0, which lets a node with one child or none go
    // through the same checks.
    if (p == nullptr) {
        *size = 0;
        return 0;
    }
    if (p->up != up) *err += "wrong up; ";
    // flag tells which child a node is: 0 for left, 1 for right.
    if (p->flag != flag) *err += "wrong flag; ";
    int ls, rs;
    int lh = check_subtree(p->left, p, 0, &ls, err);
    int rh = check_subtree(p->right, p, 1, &rs, err);
    // rank is the node's position within its own subtree, not in the whole tree: with three nodes
    // on the left it is 4.
    if (p->rank != ls + 1) *err += "wrong rank; ";
    // bal is the right height minus the left one, so it is positive when the right side is higher.
    if (p->bal != rh - lh) *err += "wrong bal; ";
    // Tested apart from bal, because a stored balance can match the heights and still be out of
    // range.
    if (rh - lh < -1 || rh - lh > 1) *err += "unbalanced; ";
    *size = ls + rs + 1;
    return 1 + std::max(lh, rh);
}

std::string check_tree(AVLTREE *tree) {
    std::string err;
    int size;
    // The root has no parent and carries flag 0, like a left child.
    int height = check_subtree(tree->root, nullptr, 0, &size, &err);
    if (size != tree->size) err += "wrong size; ";
    if (height != tree->height) err += "wrong height; ";
    if (tree->root != nullptr && tree->root->flag != 0) err += "root flag; ";
    return err;
}

std::vector<AVLNODE *> in_order(AVLTREE *tree) {
    std::vector<AVLNODE *> nodes;
    // A null node asks for the first one, and a null result marks the end, so an empty tree gives
    // an empty list.
    for (AVLNODE *p = avl_find_next_node(tree, nullptr); p != nullptr;
         p = avl_find_next_node(tree, p))
        nodes.push_back(p);
    return nodes;
}

} // namespace

TEST(Avl, EmptyTreeAndEnds) {
    AVLTREE *tree = avl_create_tree(nullptr, avl_strcmp);
    EXPECT_EQ(tree->size, 0);
    EXPECT_EQ(tree->height, 0);
    EXPECT_EQ(avl_find_next_node(tree, nullptr), nullptr);
    EXPECT_EQ(avl_find_prev_node(tree, nullptr), nullptr);
    EXPECT_EQ(avl_find_by_key(tree, const_cast<char *>("x")), nullptr);
    char keys[][2] = {"m", "c", "x", "a"};
    for (auto &k : keys) avl_insert_by_key(tree, k);
    EXPECT_STREQ(static_cast<char *>(avl_find_next_node(tree, nullptr)->key), "a");
    EXPECT_STREQ(static_cast<char *>(avl_find_prev_node(tree, nullptr)->key), "x");
    EXPECT_EQ(check_tree(tree), "");
    avl_delete_tree(tree);
}

TEST(Avl, EqualKeysNewestFirst) {
    AVLTREE *tree = avl_create_tree(nullptr, avl_strcmp);
    // probe is a separate buffer, so the search can succeed only by comparing contents, not
    // addresses.
    char b1[] = "b", a[] = "a", b2[] = "b", probe[] = "b";
    AVLNODE *n1 = avl_insert_by_key(tree, b1);
    avl_insert_by_key(tree, a);
    AVLNODE *n2 = avl_insert_by_key(tree, b2);
    // A new node starts with type 0 and a null link; the caller fills them in.
    EXPECT_EQ(n2->type, 0);
    EXPECT_EQ(n2->link, nullptr);
    // The search has to return the first of the equal nodes in tree order. From there
    // avl_next_by_key leads through the older ones and ends with null.
    EXPECT_EQ(avl_find_by_key(tree, probe), n2);
    EXPECT_EQ(avl_next_by_key(tree, n2), n1);
    EXPECT_EQ(avl_next_by_key(tree, n1), nullptr);
    avl_delete_tree(tree);
}

TEST(Avl, PositionalInsertAndFind) {
    AVLTREE *tree = avl_create_tree(nullptr, nullptr);
    std::vector<int> ref;
    // The fixed seed repeats the same sequence in every run.
    std::mt19937 gen(3);
    std::vector<int> labels(500);
    for (int k = 0; k < 500; k++) {
        // Valid positions run from 1 to size + 1; in the empty tree the remainder is 0 and the
        // position 1.
        int pos = 1 + static_cast<int>(gen() % (tree->size + 1));
        AVLNODE *node = avl_insert_by_pos(tree, pos);
        EXPECT_EQ(node->key, nullptr);
        labels[k] = k;
        // labels has its full size from the start, so these pointers stay valid.
        node->link = &labels[k];
        // The new node takes position pos and pushes later ones back, which is index pos - 1 in
        // the vector.
        ref.insert(ref.begin() + (pos - 1), k);
    }
    AVLNODE *last = avl_insert_by_pos(tree, tree->size + 1);
    EXPECT_EQ(avl_find_prev_node(tree, nullptr), last) << "size + 1 appends";
    // This node has no label and no counterpart in ref, so it must go before the loop follows the
    // links.
    avl_delete_node(tree, last);
    for (int pos = 1; pos <= tree->size; pos++)
        ASSERT_EQ(*static_cast<int *>(avl_find_by_pos(tree, pos)->link), ref[pos - 1]);
    EXPECT_EQ(check_tree(tree), "");
    avl_delete_tree(tree);
}

TEST(Avl, DeletingANodeWithTwoChildrenMovesNoOtherNode) {
    AVLTREE *tree = avl_create_tree(nullptr, cmp_int);
    int keys[15];
    std::vector<AVLNODE *> nodes;
    for (int k = 0; k < 15; k++) {
        keys[k] = k;
        AVLNODE *node = avl_insert_by_key(tree, &keys[k]);
        node->type = 100 + k;
        node->link = &keys[k];
        nodes.push_back(node);
    }
    // The two assertions below make sure that the root has both children, the case in which a
    // deletion could be done by copying another node's contents.
    AVLNODE *victim = tree->root;
    ASSERT_NE(victim->left, nullptr);
    ASSERT_NE(victim->right, nullptr);
    // The key is read before the deletion, as the node must not be used afterwards.
    int vk = *static_cast<int *>(victim->key);
    avl_delete_node(tree, victim);
    EXPECT_EQ(check_tree(tree), "");
    std::vector<AVLNODE *> order = in_order(tree);
    ASSERT_EQ(order.size(), 14u);
    int pos = 0;
    for (int k = 0; k < 15; k++) {
        // pos advances for survivors only, so order[pos] stays paired with nodes[k] after the gap.
        if (k == vk) continue;
        EXPECT_EQ(order[pos], nodes[k]) << "node object kept its address";
        EXPECT_EQ(*static_cast<int *>(order[pos]->key), k);
        EXPECT_EQ(order[pos]->type, 100 + k);
        EXPECT_EQ(order[pos]->link, &keys[k]);
        pos++;
    }
    avl_delete_tree(tree);
}

TEST(Avl, InvariantsHoldAfterLongRandomSequences) {
    std::mt19937 gen(2026);
    for (int round = 0; round < 4; round++) {
        AVLTREE *tree = avl_create_tree(nullptr, cmp_int);
        // The nodes point into this vector, so it must not grow; 6000 steps use fewer than its
        // 20000 elements.
        std::vector<int> storage(20000);
        std::vector<AVLNODE *> live;
        std::multiset<int> ref;
        for (int step = 0; step < 6000; step++) {
            unsigned op = gen() % 10;
            // About half of the steps insert, a fifth delete by key and the rest by position. An
            // empty tree forces an insertion, which also keeps the remainder by tree->size from
            // dividing by zero.
            if (op < 5 || live.empty()) {
                int idx = step;
                // Only 400 different keys over thousands of insertions make duplicates frequent.
                storage[idx] = static_cast<int>(gen() % 400);
                live.push_back(avl_insert_by_key(tree, &storage[idx]));
                ref.insert(storage[idx]);
            } else if (op < 7) {
                // delete by key
                int key = static_cast<int>(gen() % 400);
                AVLNODE *node = avl_find_by_key(tree, &key);
                if (node != nullptr) {
                    // Erasing through the iterator removes one occurrence; erasing by value would
                    // drop all equal keys.
                    ref.erase(ref.find(key));
                    live.erase(std::find(live.begin(), live.end(), node));
                    avl_delete_node(tree, node);
                }
            } else {
                // delete by position
                int pos = 1 + static_cast<int>(gen() % tree->size);
                AVLNODE *node = avl_find_by_pos(tree, pos);
                // The key has to be read while the node still exists.
                ref.erase(ref.find(*static_cast<int *>(node->key)));
                live.erase(std::find(live.begin(), live.end(), node));
                avl_delete_node(tree, node);
            }
            // A check visits the whole tree, so it runs only at every 97th step.
            if (step % 97 == 0) {
                ASSERT_EQ(check_tree(tree), "") << "step " << step;
            }
        }
        ASSERT_EQ(check_tree(tree), "");
        ASSERT_EQ(tree->size, static_cast<int>(ref.size()));
        std::vector<AVLNODE *> order = in_order(tree);
        auto it = ref.begin();
        for (int pos = 1; pos <= tree->size; pos++, ++it) {
            ASSERT_EQ(avl_find_by_pos(tree, pos), order[pos - 1]);
            ASSERT_EQ(*static_cast<int *>(order[pos - 1]->key), *it);
        }
        // A balanced tree: height within the AVL bound 1.44 log2(n + 2).
        EXPECT_LE(tree->height, 1.45 * std::log2(tree->size + 2.0));
        // Delete everything by position from the front.
        while (tree->size > 0) avl_delete_node(tree, avl_find_by_pos(tree, 1));
        // For an empty tree this also requires size and height to be back at 0.
        EXPECT_EQ(check_tree(tree), "");
        EXPECT_EQ(tree->root, nullptr);
        avl_delete_tree(tree);
    }
}

TEST(Avl, DeleteTreeLeavesKeysAlone) {
    // Taken before the tree is created, so the tree and its nodes must all be returned to match
    // it.
    ovx_test::MemSnapshot snap;
    AVLTREE *tree = avl_create_tree(nullptr, avl_strcmp);
    char keys[100][8];
    for (int k = 0; k < 100; k++) {
        std::snprintf(keys[k], sizeof keys[k], "k%03d", k);
        avl_insert_by_key(tree, keys[k]);
    }
    avl_delete_tree(tree);
    EXPECT_STREQ(keys[42], "k042");
    EXPECT_TRUE(snap.unchanged());
}

TEST(AvlDeathTest, FatalMisuse) {
    char key[] = "k";
    EXPECT_FAULT(avl_insert_by_key(avl_create_tree(nullptr, nullptr), key),
                 "avl_insert_by_key: key comparison routine not defined");
    EXPECT_FAULT(avl_find_by_key(avl_create_tree(nullptr, nullptr), key),
                 "avl_find_by_key: key comparison routine not defined");
    // Both arguments are bad here; the missing comparison routine is reported before the null
    // node.
    EXPECT_FAULT(avl_next_by_key(avl_create_tree(nullptr, nullptr), nullptr),
                 "avl_next_by_key: key comparison routine not defined");
    EXPECT_FAULT(avl_next_by_key(avl_create_tree(nullptr, avl_strcmp), nullptr),
                 "avl_next_by_key: null node pointer not allowed");
    EXPECT_FAULT(avl_delete_node(avl_create_tree(nullptr, nullptr), nullptr),
                 "avl_delete_node: null node pointer not allowed");
    EXPECT_FAULT(avl_find_by_pos(avl_create_tree(nullptr, nullptr), 1),
                 "avl_find_by_pos: pos = 1; invalid position");
    // A non-empty tree shows that 0 is refused for itself, not for lack of nodes.
    EXPECT_FAULT(
        {
            AVLTREE *tree = avl_create_tree(nullptr, nullptr);
            avl_insert_by_pos(tree, 1);
            avl_find_by_pos(tree, 0);
        },
        "avl_find_by_pos: pos = 0; invalid position");
    // With one node, positions 1 and 2 are open for insertion; 3 would leave a gap.
    EXPECT_FAULT(
        {
            AVLTREE *tree = avl_create_tree(nullptr, nullptr);
            avl_insert_by_pos(tree, 1);
            avl_insert_by_pos(tree, 3);
        },
        "avl_insert_by_pos: pos = 3; invalid position");
    // The pattern stops after the file name, so the rest of the message is left open.
    EXPECT_FAULT_RE(avl_rotate_subtree(avl_create_tree(nullptr, nullptr), nullptr),
                    "^Assertion failed: node != NULL; file src/env/avl\\.cpp");
}
