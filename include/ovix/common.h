/* Common definitions of the ovix public headers. */

#ifndef OVIX_COMMON_H
#define OVIX_COMMON_H

/* Every routine of the library is exported under its link name, which is its
   own name with the prefix ovx_.  The headers map each name to its link name,
   so C callers may write either. */

#if defined(__GNUC__)
#define OVX_API __attribute__((visibility("default")))
#define OVX_NORETURN __attribute__((noreturn))
#define OVX_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define OVX_API
#define OVX_NORETURN
#define OVX_PRINTF(fmt, args)
#endif

#ifdef __cplusplus
#define OVX_BEGIN_DECLS extern "C" {
#define OVX_END_DECLS }
#else
#define OVX_BEGIN_DECLS
#define OVX_END_DECLS
#endif

#endif
