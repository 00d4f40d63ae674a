// Memory pools: small atoms carved from 8000-byte blocks.

#include <cstring>

#include "env/lib_internal.h"
#include "ovix/dmp.h"

namespace {

// The first word of a block (and of a free atom) links it into its list.
// memcpy keeps the access legal whatever the alignment of the atom.
void *get_link(const void *p) {
    void *link;
    std::memcpy(&link, p, sizeof link);
    return link;
}

void set_link(void *p, void *link) {
    std::memcpy(p, &link, sizeof link);
}

// The link area keeps atoms 8-byte aligned.
constexpr int kLinkArea = 8;
// The link of a block must fit in the area ahead of its first atom.
static_assert(sizeof(void *) <= kLinkArea);

// A free atom must be able to hold the link to the next one.
constexpr int kMinStep = static_cast<int>(sizeof(void *));

// The field used is an offset into the first block of the list only. If the step does not fit
// there, the rest of that block is left unused and a new block becomes the head.
void *carve(DMP *pool, int step) {
    if (pool->blocks == nullptr || pool->used + step > DMP_BLK_SIZE) {
        void *blk;
        // Blocks set aside by dmp_free_all are used up before more memory is requested.
        if (pool->spare_blocks != nullptr) {
            blk = pool->spare_blocks;
            pool->spare_blocks = get_link(blk);
        } else {
            blk = lib_umalloc(DMP_BLK_SIZE);
        }
        set_link(blk, pool->blocks);
        pool->blocks = blk;
        pool->used = kLinkArea;
    }
    void *atom = static_cast<char *>(pool->blocks) + pool->used;
    pool->used += step;
    return atom;
}

void release_list(void *blk) {
    while (blk != nullptr) {
        // The link lies inside the block, so it must be read before the block is freed.
        void *next = get_link(blk);
        lib_ufree(blk);
        blk = next;
    }
}

} // namespace

extern "C" {

// A size of 0 makes a variable-sized pool, served by dmp_get_atomv; any other size makes a
// fixed-sized pool, served by dmp_get_atom.
DMP *dmp_create_pool(int size) {
    if (!(0 <= size && size <= 256))
        lib_fault("dmp_create_pool: size = %d; invalid atom size", size);
    DMP *pool = ovx::alloc<DMP>(1);
    pool->atom_size = size;
    pool->free_atoms = nullptr;
    pool->blocks = nullptr;
    pool->used = 0;
    pool->spare_blocks = nullptr;
    pool->count = 0;
    return pool;
}

void *dmp_get_atom(DMP *pool) {
    if (pool->atom_size == 0)
        lib_fault("dmp_get_atom: pool = %p; attempt to obtain atom from variable-sized pool",
                  static_cast<void *>(pool));
    void *atom;
    // Returned atoms are reused first, the latest one first. The link must be taken out before the
    // fill below overwrites it.
    if (pool->free_atoms != nullptr) {
        atom = pool->free_atoms;
        pool->free_atoms = get_link(atom);
    } else {
        atom = carve(pool, pool->atom_size < kMinStep ? kMinStep : pool->atom_size);
    }
    pool->count++;
    // The fill means callers cannot count on zeroed memory and must set the fields themselves.
    std::memset(atom, '?', static_cast<size_t>(pool->atom_size));
    return atom;
}

void *dmp_get_atomv(DMP *pool, int size) {
    if (pool->atom_size != 0)
        lib_fault("dmp_get_atomv: pool = %p; attempt to obtain atom from fixed-sized pool",
                  static_cast<void *>(pool));
    if (!(1 <= size && size <= 256)) lib_fault("dmp_get_atomv: size = %d; invalid atom size", size);
    // Rounding up to a multiple of 8 keeps the next atom aligned: 20 takes 24 bytes, 24 stays 24.
    int step = size < 4 ? 8 : (size + 7) & ~7;
    void *atom = carve(pool, step);
    pool->count++;
    std::memset(atom, '?', static_cast<size_t>(step));
    return atom;
}

// Variable-sized pools keep no record of atom sizes, so their atoms go back only all together,
// through dmp_free_all or dmp_delete_pool.
void dmp_free_atom(DMP *pool, void *atom) {
    if (pool->atom_size == 0)
        lib_fault("dmp_free_atom: pool = %p; attempt to return atom to variable-sized pool",
                  static_cast<void *>(pool));
    if (pool->count == 0)
        lib_fault("dmp_free_atom: pool = %p; pool allocation error", static_cast<void *>(pool));
    // The link overwrites the start of the atom, so its contents are lost once it is returned.
    set_link(atom, pool->free_atoms);
    pool->free_atoms = atom;
    pool->count--;
}

// Invalidates every atom at once but keeps the blocks for reuse, so refilling the pool needs no
// new allocation until they run out.
void dmp_free_all(DMP *pool) {
    while (pool->blocks != nullptr) {
        void *blk = pool->blocks;
        pool->blocks = get_link(blk);
        // The link to the next block was read just above, since this call overwrites the same
        // word.
        set_link(blk, pool->spare_blocks);
        pool->spare_blocks = blk;
    }
    // Free atoms lie inside blocks that will be carved afresh, so keeping the list would hand out
    // the same memory twice.
    pool->free_atoms = nullptr;
    pool->used = 0;
    pool->count = 0;
}

void dmp_delete_pool(DMP *pool) {
    release_list(pool->blocks);
    // Blocks that dmp_free_all moved aside are on this second list and still belong to the pool.
    release_list(pool->spare_blocks);
    lib_ufree(pool);
}
}
