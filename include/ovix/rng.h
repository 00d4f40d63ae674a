/* Portable pseudo-random generator of 31-bit integers (subtractive lagged
   Fibonacci, x(n) = (x(n-55) - x(n-24)) mod 2^31). */

#ifndef OVIX_RNG_H
#define OVIX_RNG_H

#include "ovix/common.h"

OVX_BEGIN_DECLS

typedef struct RNG RNG;
struct RNG {
    int A[56]; /* A[0] = -1 is a sentinel; A[1..55] the current batch */
    int *fptr; /* next value to hand out, moving down towards A[0] */
};

#define rng_create_rand ovx_rng_create_rand
#define rng_init_rand ovx_rng_init_rand
#define rng_next_rand ovx_rng_next_rand
#define rng_unif_rand ovx_rng_unif_rand
#define rng_delete_rand ovx_rng_delete_rand

OVX_API RNG *rng_create_rand(void);
OVX_API void rng_init_rand(RNG *rng, int seed);
/* next value in 0..2^31-1 */
OVX_API int rng_next_rand(RNG *rng);
/* uniform value in 0..m-1, m > 0 */
OVX_API int rng_unif_rand(RNG *rng, int m);
OVX_API void rng_delete_rand(RNG *rng);

OVX_END_DECLS

#endif
