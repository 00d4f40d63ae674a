/* AVL tree with ranks: an ordered multiset searched by key and a sequence
   addressed by position at once. */

#ifndef OVIX_AVL_H
#define OVIX_AVL_H

#include "ovix/common.h"
#include "ovix/dmp.h"

OVX_BEGIN_DECLS

typedef struct AVLNODE AVLNODE;
typedef struct AVLTREE AVLTREE;

/* Comparison routine: negative, zero or positive like strcmp. */
typedef int (*AVLCMP)(void *info, const void *key1, const void *key2);

struct AVLTREE {
    DMP *pool;     /* pool of the nodes */
    void *info;    /* first argument of fcmp */
    AVLCMP fcmp;   /* comparison routine; NULL allows positional operations only */
    int size;      /* number of nodes */
    AVLNODE *root; /* root node, NULL if the tree is empty */
    int height;    /* height of the tree, 0 if empty */
};

struct AVLNODE {
    void *key;      /* the node's key, never copied or freed by the tree */
    int rank;       /* 1 + number of nodes in the left subtree */
    int type;       /* caller's field, 0 on insertion */
    void *link;     /* caller's field, NULL on insertion */
    AVLNODE *up;    /* parent, NULL at the root */
    short int flag; /* 0 if the left child of its parent (or the root), 1 if the right */
    short int bal;  /* -1 left subtree higher, 0 equal, +1 right subtree higher */
    AVLNODE *left;  /* left child */
    AVLNODE *right; /* right child */
};

#define avl_create_tree ovx_avl_create_tree
#define avl_strcmp ovx_avl_strcmp
#define avl_insert_by_key ovx_avl_insert_by_key
#define avl_find_by_key ovx_avl_find_by_key
#define avl_next_by_key ovx_avl_next_by_key
#define avl_insert_by_pos ovx_avl_insert_by_pos
#define avl_find_by_pos ovx_avl_find_by_pos
#define avl_find_next_node ovx_avl_find_next_node
#define avl_find_prev_node ovx_avl_find_prev_node
#define avl_delete_node ovx_avl_delete_node
#define avl_rotate_subtree ovx_avl_rotate_subtree
#define avl_delete_tree ovx_avl_delete_tree

OVX_API AVLTREE *avl_create_tree(void *info, AVLCMP fcmp);
OVX_API int avl_strcmp(void *info, const void *key1, const void *key2);
OVX_API AVLNODE *avl_insert_by_key(AVLTREE *tree, void *key);
OVX_API AVLNODE *avl_find_by_key(AVLTREE *tree, void *key);
OVX_API AVLNODE *avl_next_by_key(AVLTREE *tree, AVLNODE *node);
OVX_API AVLNODE *avl_insert_by_pos(AVLTREE *tree, int pos);
OVX_API AVLNODE *avl_find_by_pos(AVLTREE *tree, int pos);
OVX_API AVLNODE *avl_find_next_node(AVLTREE *tree, AVLNODE *node);
OVX_API AVLNODE *avl_find_prev_node(AVLTREE *tree, AVLNODE *node);
OVX_API void avl_delete_node(AVLTREE *tree, AVLNODE *node);
OVX_API AVLNODE *avl_rotate_subtree(AVLTREE *tree, AVLNODE *node);
OVX_API void avl_delete_tree(AVLTREE *tree);

OVX_END_DECLS

#endif
