// Checked memory allocation with exact accounting of every block.

#include <climits>
#include <cstdlib>
#include <cstring>

#include "env/lib_internal.h"

extern "C" {

// Hands out malloc blocks with a LIBMEM record in front, linked into a list in the environment,
// which keeps the totals and lets lib_free_env release what is left. lib_ucalloc checks the
// product and calls lib_umalloc; lib_ufree steps back from the pointer to the record and unlinks
// it. Failures end in lib_fault, which exits, so callers need not test for null.
void *lib_umalloc(int size) {
    LIBENV *env = lib_env_ptr();
    if (size <= 0) lib_fault("umalloc: size = %d; invalid parameter", size);
    if (size > INT_MAX - LIB_MEM_SIZE) lib_fault("umalloc: size = %d; size too big", size);
    size += LIB_MEM_SIZE;
    // The test subtracts because adding size to the total could overflow: with a limit of 1000 and
    // a total of 900, a size of 150 fails as 150 > 100.
    if (size > env->mem_limit - env->mem_total)
        lib_fault("umalloc: size = %d; no memory available", size);
    auto *blk = static_cast<LIBMEM *>(std::malloc(static_cast<size_t>(size)));
    if (blk == nullptr) lib_fault("umalloc: size = %d; malloc failed", size);
    // Fresh memory never reads as zero, so every record is set up field by field.
    std::memset(blk, '?', static_cast<size_t>(size));
    blk->size = size;
    blk->flag = LIB_MEM_FLAG;
    blk->prev = nullptr;
    blk->next = env->mem_blocks;
    if (blk->next != nullptr) blk->next->prev = blk;
    env->mem_blocks = blk;
    env->mem_total += size;
    if (env->mem_total_peak < env->mem_total) env->mem_total_peak = env->mem_total;
    env->mem_count++;
    if (env->mem_count_peak < env->mem_count) env->mem_count_peak = env->mem_count;
    return reinterpret_cast<char *>(blk) + LIB_MEM_SIZE;
}

void *lib_ucalloc(int nmemb, int size) {
    if (nmemb <= 0) lib_fault("ucalloc: nmemb = %d; invalid parameter", nmemb);
    if (size <= 0) lib_fault("ucalloc: size = %d; invalid parameter", size);
    // Dividing avoids forming a product that overflows: for size 8 and a 32-bit int, nmemb may be
    // at most 268435455.
    if (nmemb > INT_MAX / size)
        lib_fault("ucalloc: nmemb = %d; size = %d; array too big", nmemb, size);
    return lib_umalloc(nmemb * size);
}

void lib_ufree(void *ptr) {
    LIBENV *env = lib_env_ptr();
    if (ptr == nullptr) lib_fault("ufree: ptr = %p; null pointer", ptr);
    auto *blk = reinterpret_cast<LIBMEM *>(static_cast<char *>(ptr) - LIB_MEM_SIZE);
    if (blk->flag != LIB_MEM_FLAG) lib_fault("ufree: ptr = %p; invalid pointer", ptr);
    if (env->mem_total < blk->size || env->mem_count == 0)
        lib_fault("ufree: ptr = %p; memory allocation error", ptr);
    // A null prev marks the head of the list, so the environment's pointer has to move instead of
    // a neighbour's.
    if (blk->prev == nullptr)
        env->mem_blocks = blk->next;
    else
        blk->prev->next = blk->next;
    if (blk->next != nullptr) blk->next->prev = blk->prev;
    env->mem_total -= blk->size;
    env->mem_count--;
    std::memset(blk, '?', sizeof(LIBMEM));
    std::free(blk);
}
}
