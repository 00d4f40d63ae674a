// Pseudo-random generator.

#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/rng.h"

// The generator produces its numbers in batches kept in the array A and hands them out from the
// top index down, refilling when the batch is used up. The tests compare it with known values,
// check that equal seeds give equal sequences, follow fptr through one refill and sample the
// ranges. rng_unif_rand draws from the same sequence and maps it to 0 up to m - 1.
TEST(Rng, KnownSequenceOfTheSubtractiveMethod) {
    // Reference values of the subtractive lagged-Fibonacci generator with
    // this seeding (Knuth's published check of the method).
    RNG *rng = rng_create_rand();
    rng_init_rand(rng, -314159);
    EXPECT_EQ(rng_next_rand(rng), 119318998);
    for (int k = 1; k <= 133; k++) rng_next_rand(rng);
    EXPECT_EQ(rng_unif_rand(rng, 0x55555555), 748103812);
    rng_delete_rand(rng);
}

TEST(Rng, ReproducibleAndNewEqualsSeedZero) {
    RNG *a = rng_create_rand(), *b = rng_create_rand(), *c = rng_create_rand();
    rng_init_rand(b, 0);
    rng_init_rand(a, 12345);
    rng_init_rand(c, 12345);
    // This one is never seeded explicitly, so it must follow b, which was seeded with 0.
    RNG *fresh = rng_create_rand();
    for (int k = 0; k < 1000; k++) {
        ASSERT_EQ(rng_next_rand(a), rng_next_rand(c));
        ASSERT_EQ(rng_next_rand(fresh), rng_next_rand(b));
    }
    for (RNG *r : {a, b, c, fresh}) rng_delete_rand(r);
}

TEST(Rng, BatchIsHandedOutDownwardsThenRefilled) {
    RNG *rng = rng_create_rand();
    rng_init_rand(rng, 99);
    // The batch is copied before drawing because a refill overwrites A in place.
    std::vector<int> batch(rng->A, rng->A + 56);
    EXPECT_EQ(rng->fptr, &rng->A[54]);
    for (int i = 54; i >= 1; i--) ASSERT_EQ(rng_next_rand(rng), batch[i]);
    EXPECT_EQ(rng->fptr, &rng->A[0]);
    int v = rng_next_rand(rng);
    EXPECT_EQ(v, rng->A[55]) << "a refill hands out the new A[55]";
    EXPECT_NE(v, batch[55]);
    EXPECT_EQ(rng_next_rand(rng), rng->A[54]);
    rng_delete_rand(rng);
}

TEST(Rng, Ranges) {
    // Taken before the generator is created, so that deleting it must bring memory use back to
    // this state.
    ovx_test::MemSnapshot snap;
    RNG *rng = rng_create_rand();
    int max_seen = 0;
    for (int k = 0; k < 100000; k++) {
        int v = rng_next_rand(rng);
        ASSERT_GE(v, 0);
        max_seen = std::max(max_seen, v);
    }
    EXPECT_GT(max_seen, 0x7F000000) << "the full 31 bits are used";
    for (int k = 0; k < 1000; k++) ASSERT_EQ(rng_unif_rand(rng, 1), 0);
    int hits[7] = {0};
    // Each of the 7 values is expected 70000 / 7 = 10000 times with a standard deviation of about
    // 93, so 600 leaves ample room.
    for (int k = 0; k < 70000; k++) {
        int v = rng_unif_rand(rng, 1 << 24);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 1 << 24);
        hits[rng_unif_rand(rng, 7)]++;
    }
    for (int h : hits) EXPECT_NEAR(h, 10000, 600);
    rng_delete_rand(rng);
    EXPECT_TRUE(snap.unchanged());
}
