// The table of streams the library has open.

#include <cstdio>

#include "env/lib_internal.h"

extern "C" {

// Wraps fopen and fclose with a table of LIB_MAX_OPEN slots, so that lib_free_env can close
// whatever is left open; a null slot is free. A full table or a stream missing from it is fatal,
// while a failed fopen only returns null and takes no slot.
FILE *lib_ufopen(const char *fname, const char *mode) {
    LIBENV *env = lib_env_ptr();
    int k;
    for (k = 0; k < LIB_MAX_OPEN; k++)
        if (env->open_files[k] == nullptr) break;
    if (k == LIB_MAX_OPEN) lib_fault("ufopen: too many open files");
    FILE *fp = std::fopen(fname, mode);
    if (fp != nullptr) env->open_files[k] = fp;
    return fp;
}

void lib_ufclose(FILE *fp) {
    LIBENV *env = lib_env_ptr();
    if (fp == nullptr) lib_fault("ufclose: fp = %p; null i/o stream", static_cast<void *>(fp));
    int k;
    for (k = 0; k < LIB_MAX_OPEN; k++)
        if (env->open_files[k] == fp) break;
    if (k == LIB_MAX_OPEN)
        lib_fault("ufclose: fp = %p; invalid i/o stream", static_cast<void *>(fp));
    std::fclose(fp);
    env->open_files[k] = nullptr;
}
}
