// Subtractive lagged-Fibonacci generator; only 32-bit integer subtraction
// and masking, so sequences agree on every platform.

#include <cstdint>

#include "env/lib_internal.h"
#include "ovix/rng.h"

namespace {

// (x - y) mod 2^31, computed without signed overflow.
int mod_diff(int x, int y) {
    // Unsigned subtraction wraps and the mask drops the top bit: 3 - 5 gives 0xFFFFFFFE, then
    // 0x7FFFFFFE, which is 2^31 - 2.
    return static_cast<int>((static_cast<uint32_t>(x) - static_cast<uint32_t>(y)) & 0x7FFFFFFFu);
}

int flip_cycle(RNG *rng) {
    int *A = rng->A;
    for (int i = 1; i <= 24; i++) A[i] = mod_diff(A[i], A[i + 31]);
    // Here A[i - 24] has already been renewed in this cycle, so this loop must come second and run
    // upwards.
    for (int i = 25; i <= 55; i++) A[i] = mod_diff(A[i], A[i - 24]);
    rng->fptr = &A[54];
    return A[55];
}

} // namespace

extern "C" {

RNG *rng_create_rand(void) {
    RNG *rng = ovx::alloc<RNG>(1);
    // A negative sentinel that no masked value can equal: rng_next_rand walks fptr downwards and
    // starts a new cycle when it meets A[0].
    rng->A[0] = -1;
    for (int i = 1; i <= 55; i++) rng->A[i] = 0;
    rng->fptr = &rng->A[0];
    rng_init_rand(rng, 0);
    return rng;
}

void rng_init_rand(RNG *rng, int seed) {
    int *A = rng->A;
    int prev = mod_diff(seed, 0), next = 1;
    int t = prev;
    A[55] = prev;
    // Steps of 21 modulo 55 visit each index from 1 to 54 once before reaching 0, as 21 and 55
    // share no factor.
    for (int i = 21; i != 0; i = (i + 21) % 55) {
        A[i] = next;
        next = mod_diff(prev, next);
        if (t & 1)
            t = 0x40000000 + (t >> 1);
        else
            t >>= 1;
        next = mod_diff(next, t);
        prev = A[i];
    }
    for (int k = 0; k < 5; k++) flip_cycle(rng);
}

int rng_next_rand(RNG *rng) {
    if (*rng->fptr >= 0) return *rng->fptr--;
    return flip_cycle(rng);
}

int rng_unif_rand(RNG *rng, int m) {
    xassert(m > 0);
    const uint32_t two_to_31 = 0x80000000u;
    uint32_t t = two_to_31 - (two_to_31 % static_cast<uint32_t>(m));
    int r;
    // Values from t upwards are drawn again, which keeps the residues equally likely: m = 3 gives
    // t = 2^31 - 2, so just the top two values are refused.
    do {
        r = rng_next_rand(rng);
    } while (static_cast<uint32_t>(r) >= t);
    return r % m;
}

void rng_delete_rand(RNG *rng) {
    lib_ufree(rng);
}
}
