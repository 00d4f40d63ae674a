/* Library environment: hooks, messages, fatal errors, checked memory,
   the table of open files, time and number conversions. */

#ifndef OVIX_LIB_H
#define OVIX_LIB_H

#include <stdio.h>
#include "ovix/common.h"

OVX_BEGIN_DECLS

/* Header that precedes every block handed out by lib_umalloc. */
typedef struct LIBMEM LIBMEM;
struct LIBMEM {
    int size;     /* total size of the block, header included */
    int flag;     /* LIB_MEM_FLAG while the block is allocated */
    LIBMEM *prev; /* previous block in the list of allocated blocks */
    LIBMEM *next; /* next block in the list */
};

/* Bytes the header takes in front of the caller's memory: the header rounded
   up to 16 bytes, so that the caller's memory keeps malloc's alignment. */
#define LIB_MEM_SIZE ((int)((sizeof(LIBMEM) + 15) / 16 * 16))

/* Magic word of an allocated block. */
#define LIB_MEM_FLAG 0x20101960

/* Number of files the library may have open at once. */
#define LIB_MAX_OPEN 20

/* Form of the print and fault hooks. */
typedef int (*LIBHOOK)(void *info, const char *msg);

/* The process-wide library environment. */
typedef struct LIBENV LIBENV;
struct LIBENV {
    void *print_info;               /* first argument of the print hook */
    LIBHOOK print_hook;             /* print hook or NULL */
    void *fault_info;               /* first argument of the fault hook */
    LIBHOOK fault_hook;             /* fault hook or NULL */
    LIBMEM *mem_blocks;             /* allocated blocks, most recent first */
    int mem_limit;                  /* upper bound of mem_total */
    int mem_total;                  /* bytes allocated, headers included */
    int mem_total_peak;             /* largest value of mem_total */
    int mem_count;                  /* blocks allocated */
    int mem_count_peak;             /* largest value of mem_count */
    FILE *open_files[LIB_MAX_OPEN]; /* streams opened by lib_ufopen */
};

#define lib_set_ptr ovx_lib_set_ptr
#define lib_get_ptr ovx_lib_get_ptr
#define lib_init_env ovx_lib_init_env
#define lib_free_env ovx_lib_free_env
#define lib_env_ptr ovx_lib_env_ptr
#define lib_set_print_hook ovx_lib_set_print_hook
#define lib_set_fault_hook ovx_lib_set_fault_hook
#define lib_print ovx_lib_print
#define lib_fault ovx_lib_fault
#define lib_insist ovx_lib_insist
#define lib_umalloc ovx_lib_umalloc
#define lib_ucalloc ovx_lib_ucalloc
#define lib_ufree ovx_lib_ufree
#define lib_ufopen ovx_lib_ufopen
#define lib_ufclose ovx_lib_ufclose
#define lib_get_time ovx_lib_get_time
#define lib_str2int ovx_lib_str2int
#define lib_str2dbl ovx_lib_str2dbl
#define lib_strspx ovx_lib_strspx
#define lib_strtrim ovx_lib_strtrim
#define lib_fp2rat ovx_lib_fp2rat

/* Environment. */
OVX_API void lib_set_ptr(void *ptr);
OVX_API void *lib_get_ptr(void);
/* 0 created, 1 an environment exists already, 2 no memory */
OVX_API int lib_init_env(void);
/* 0 released, 1 there was no environment */
OVX_API int lib_free_env(void);
OVX_API LIBENV *lib_env_ptr(void);

/* Hooks and messages.  A message is one line without a trailing newline. */
OVX_API void lib_set_print_hook(void *info, LIBHOOK hook);
OVX_API void lib_set_fault_hook(void *info, LIBHOOK hook);
OVX_API void lib_print(const char *fmt, ...) OVX_PRINTF(1, 2);
OVX_API OVX_NORETURN void lib_fault(const char *fmt, ...) OVX_PRINTF(1, 2);
OVX_API OVX_NORETURN void lib_insist(const char *expr, const char *file, int line);

/* Checked memory; fresh memory is filled with the byte 0x3F. */
OVX_API void *lib_umalloc(int size);
OVX_API void *lib_ucalloc(int nmemb, int size);
OVX_API void lib_ufree(void *ptr);

/* Files. */
OVX_API FILE *lib_ufopen(const char *fname, const char *mode);
OVX_API void lib_ufclose(FILE *fp);

/* Seconds since 2000-01-01 12:00:00 UTC, in whole seconds. */
OVX_API double lib_get_time(void);

/* Conversions: 0 done, 1 out of range, 2 not a number. */
OVX_API int lib_str2int(const char *str, int *val);
OVX_API int lib_str2dbl(const char *str, double *val);
OVX_API char *lib_strspx(char *str);
OVX_API char *lib_strtrim(char *str);
OVX_API int lib_fp2rat(double x, double eps, double *p, double *q);

OVX_END_DECLS

#endif
