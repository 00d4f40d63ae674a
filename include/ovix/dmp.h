/* Memory pools of small atoms carved from 8000-byte blocks. */

#ifndef OVIX_DMP_H
#define OVIX_DMP_H

#include "ovix/common.h"

OVX_BEGIN_DECLS

/* Size of a pool block, the link area included. */
#define DMP_BLK_SIZE 8000

typedef struct DMP DMP;
struct DMP {
    int atom_size;      /* size of every atom, 1..256; 0 for a variable-sized pool */
    void *free_atoms;   /* returned atoms (fixed-sized pools only) */
    void *blocks;       /* blocks in use, the one being carved first */
    int used;           /* bytes taken in the first block, link area included */
    void *spare_blocks; /* blocks kept for reuse after dmp_free_all */
    int count;          /* atoms currently handed out */
};

#define dmp_create_pool ovx_dmp_create_pool
#define dmp_get_atom ovx_dmp_get_atom
#define dmp_get_atomv ovx_dmp_get_atomv
#define dmp_free_atom ovx_dmp_free_atom
#define dmp_free_all ovx_dmp_free_all
#define dmp_delete_pool ovx_dmp_delete_pool

OVX_API DMP *dmp_create_pool(int size);
OVX_API void *dmp_get_atom(DMP *pool);
OVX_API void *dmp_get_atomv(DMP *pool, int size);
OVX_API void dmp_free_atom(DMP *pool, void *atom);
OVX_API void dmp_free_all(DMP *pool);
OVX_API void dmp_delete_pool(DMP *pool);

OVX_END_DECLS

#endif
