/* The part of the Java binding that C code may call. */

#ifndef OVIX_OVIX_JNI_H
#define OVIX_OVIX_JNI_H

#include "ovix/common.h"

OVX_BEGIN_DECLS

/* _hook_fn: forwards a message to the Java object recorded by the last call of
   OvixSolver.enablePrints (info is that call's hook record), calling its
   method faultHook when is_fault is nonzero and printHook otherwise.  Returns
   1 once Java has been called, 0 when the class or method is missing or a
   Java exception (thrown by an earlier hook) is pending.  The
   record holds the JNI environment of the thread that called enablePrints and
   is valid only in that thread. */
OVX_API int ovx__hook_fn(void *info, const char *msg, int is_fault);

OVX_END_DECLS

#endif
