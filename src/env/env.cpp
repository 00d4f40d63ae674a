// Creation and release of the library environment.

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "env/lib_internal.h"

extern "C" {

// Owns the life of the single library environment: creation fills one record and publishes it
// through lib_set_ptr, release undoes that, and lib_env_ptr creates the record on first use so
// that callers need no explicit start. The hook setters go through lib_env_ptr as well. After
// lib_free_env, the next lib_env_ptr starts again with a fresh record, its hooks and counters
// reset.
int lib_init_env(void) {
    if (lib_get_ptr() != nullptr) return 1;
    // The record itself cannot come from lib_umalloc, which needs it.
    auto *env = static_cast<LIBENV *>(std::malloc(sizeof(LIBENV)));
    if (env == nullptr) return 2;
    env->print_info = nullptr;
    env->print_hook = nullptr;
    env->fault_info = nullptr;
    env->fault_hook = nullptr;
    env->mem_blocks = nullptr;
    env->mem_limit = INT_MAX;
    env->mem_total = 0;
    env->mem_total_peak = 0;
    env->mem_count = 0;
    env->mem_count_peak = 0;
    for (FILE *&fp : env->open_files) fp = nullptr;
    lib_set_ptr(env);
    return 0;
}

int lib_free_env(void) {
    auto *env = static_cast<LIBENV *>(lib_get_ptr());
    if (env == nullptr) return 1;
    // The head moves on before the block is freed, since next lies inside that block. Pointers
    // callers still hold into it become invalid.
    while (env->mem_blocks != nullptr) {
        LIBMEM *blk = env->mem_blocks;
        env->mem_blocks = blk->next;
        std::free(blk);
    }
    for (FILE *&fp : env->open_files) {
        if (fp != nullptr) std::fclose(fp);
        fp = nullptr;
    }
    std::free(env);
    lib_set_ptr(nullptr);
    return 0;
}

LIBENV *lib_env_ptr(void) {
    if (lib_get_ptr() == nullptr && lib_init_env() != 0) {
        // lib_fault needs an environment itself, so this failure goes straight to stderr.
        std::fputs("\nlib_env_ptr: library environment initialization failed\n", stderr);
        std::fflush(stderr);
        std::exit(1);
    }
    return static_cast<LIBENV *>(lib_get_ptr());
}

void lib_set_print_hook(void *info, LIBHOOK hook) {
    LIBENV *env = lib_env_ptr();
    env->print_info = info;
    env->print_hook = hook;
}

void lib_set_fault_hook(void *info, LIBHOOK hook) {
    LIBENV *env = lib_env_ptr();
    env->fault_info = info;
    env->fault_hook = hook;
}
}
