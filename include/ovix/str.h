/* Segmented strings: a descriptor and a chain of 12-character segments, all
   atoms of one string pool. */

#ifndef OVIX_STR_H
#define OVIX_STR_H

#include "ovix/common.h"
#include "ovix/dmp.h"

OVX_BEGIN_DECLS

/* Characters held by one segment. */
#define SQE_SIZE 12

typedef struct SQE SQE;
struct SQE {
    char data[SQE_SIZE]; /* characters, without terminator */
    SQE *next;           /* following segment or NULL */
};

typedef struct STR STR;
struct STR {
    DMP *pool; /* pool of the descriptor and its segments */
    int len;   /* length of the text */
    SQE *head; /* first segment, NULL if len is 0 */
    SQE *tail; /* last segment, NULL if len is 0 */
};

/* Atom size of a string pool: large enough for either record. */
#define STR_ATOM_SIZE ((int)(sizeof(STR) > sizeof(SQE) ? sizeof(STR) : sizeof(SQE)))

#define create_str_pool ovx_create_str_pool
#define create_str ovx_create_str
#define set_str ovx_set_str
#define get_str ovx_get_str
#define clear_str ovx_clear_str
#define delete_str ovx_delete_str
#define compare_str ovx_compare_str

OVX_API DMP *create_str_pool(void);
OVX_API STR *create_str(DMP *pool);
OVX_API STR *set_str(STR *str, const char *text);
/* buf must hold len + 1 characters */
OVX_API char *get_str(char *buf, STR *str);
OVX_API STR *clear_str(STR *str);
OVX_API void delete_str(STR *str);
OVX_API int compare_str(STR *str1, STR *str2);

OVX_END_DECLS

#endif
