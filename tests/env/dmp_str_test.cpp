// Memory pools and segmented strings.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "ovix/dmp.h"
#include "ovix/str.h"

namespace {

// Signed number of bytes from a to b. The casts are needed because standard C++ has no arithmetic
// on void pointers.
std::ptrdiff_t distance(void *a, void *b) {
    return static_cast<char *>(b) - static_cast<char *>(a);
}

} // namespace

// Atoms taken one after another from a fresh pool are adjacent, so the distance between two of
// them is the step the pool uses. A fixed pool keeps a size of 12 as it is, while a variable-sized
// pool rounds up to a multiple of 8.
TEST(Pool, AtomStepsFollowTheKindOfPool) {
    DMP *fixed2 = dmp_create_pool(2);
    void *a = dmp_get_atom(fixed2), *b = dmp_get_atom(fixed2);
    // A free atom holds the link to the next one, so an atom takes at least a pointer.
    EXPECT_EQ(distance(a, b), static_cast<std::ptrdiff_t>(sizeof(void *)));
    dmp_delete_pool(fixed2);

    DMP *fixed12 = dmp_create_pool(12);
    a = dmp_get_atom(fixed12), b = dmp_get_atom(fixed12);
    EXPECT_EQ(distance(a, b), 12);
    dmp_delete_pool(fixed12);

    DMP *var = dmp_create_pool(0);
    // The requests of 9, 1 and 4 bytes take steps of 16, 8 and 8. The last atom only marks where
    // the third one ends.
    a = dmp_get_atomv(var, 9);
    b = dmp_get_atomv(var, 1);
    void *c = dmp_get_atomv(var, 4);
    void *d = dmp_get_atomv(var, 256);
    EXPECT_EQ(distance(a, b), 16);
    EXPECT_EQ(distance(b, c), 8);
    EXPECT_EQ(distance(c, d), 8);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
    EXPECT_EQ(var->count, 4);
    dmp_delete_pool(var);
}

TEST(Pool, AtomsAreFilledWithQuestionMarks) {
    DMP *pool = dmp_create_pool(24);
    auto *p = static_cast<unsigned char *>(dmp_get_atom(pool));
    // Overwriting the atom before it goes back shows that the filling happens on each handout, not
    // just when a block is first carved.
    std::memset(p, 0, 24);
    dmp_free_atom(pool, p);
    p = static_cast<unsigned char *>(dmp_get_atom(pool));
    for (int k = 0; k < 24; k++) EXPECT_EQ(p[k], 0x3F);
    dmp_delete_pool(pool);
    DMP *var = dmp_create_pool(0);
    auto *v = static_cast<unsigned char *>(dmp_get_atomv(var, 5));
    // The request for 5 bytes is rounded up to 8, so reading three bytes past the requested size
    // stays inside the atom.
    for (int k = 0; k < 8; k++) EXPECT_EQ(v[k], 0x3F) << "the whole step is filled";
    dmp_delete_pool(var);
}

TEST(Pool, BlocksHold31AtomsOf256Bytes) {
    LIBENV *env = lib_env_ptr();
    DMP *pool = dmp_create_pool(256);
    // Read after the pool is created, so the differences below count only the blocks it takes for
    // atoms.
    int count0 = env->mem_count;
    void *first = dmp_get_atom(pool);
    EXPECT_EQ(env->mem_count, count0 + 1);
    for (int k = 2; k <= 31; k++) dmp_get_atom(pool);
    EXPECT_EQ(env->mem_count, count0 + 1);
    // used is an offset from the start of the block and includes the 8 bytes in front of the first
    // atom: 8 + 31 * 256 = 7944.
    EXPECT_EQ(pool->used, 8 + 31 * 256);
    void *next = dmp_get_atom(pool);
    EXPECT_EQ(env->mem_count, count0 + 2) << "the 32nd atom starts a new block";
    // A new block goes to the head of the list and its first atom starts 8 bytes in. Those leading
    // bytes hold the pointer to the older block, which the next check reads.
    EXPECT_EQ(pool->blocks, static_cast<char *>(next) - 8);
    EXPECT_EQ(static_cast<char *>(first) - 8 + 0, *static_cast<char **>(pool->blocks))
        << "the older block follows in the list";
    EXPECT_EQ(pool->count, 32);
    dmp_delete_pool(pool);
}

TEST(Pool, ReturnedAtomsComeBackLastInFirstOut) {
    DMP *pool = dmp_create_pool(16);
    void *a = dmp_get_atom(pool), *b = dmp_get_atom(pool), *c = dmp_get_atom(pool);
    // The atoms go back in the order a, c, so c must come out first. b stays in use, which is why
    // count is 1 afterwards.
    dmp_free_atom(pool, a);
    dmp_free_atom(pool, c);
    EXPECT_EQ(pool->count, 1);
    EXPECT_EQ(dmp_get_atom(pool), c);
    EXPECT_EQ(dmp_get_atom(pool), a);
    void *d = dmp_get_atom(pool);
    // With steps of 16, b lies at 16, c at 32 and the newly carved d at 48 from a, hence 48 - 16 =
    // 32.
    EXPECT_EQ(distance(b, d), 32) << "carving resumes after the free list is empty";
    dmp_delete_pool(pool);
}

TEST(Pool, FreeAllKeepsBlocksForReuse) {
    LIBENV *env = lib_env_ptr();
    // Read before the pool exists, so the block counts below subtract one more for the pool object
    // itself.
    int count0 = env->mem_count;
    DMP *pool = dmp_create_pool(100);
    for (int k = 0; k < 250; k++) dmp_get_atom(pool); // 79 atoms per block: 4 blocks
    int blocks = env->mem_count - count0 - 1;
    EXPECT_EQ(blocks, 4);
    // All atoms are given up at once: pointers to them must not be used afterwards. The blocks
    // leave the list of blocks in use but stay allocated.
    dmp_free_all(pool);
    EXPECT_EQ(pool->count, 0);
    EXPECT_EQ(pool->blocks, nullptr);
    EXPECT_EQ(pool->free_atoms, nullptr);
    for (int k = 0; k < 250; k++) dmp_get_atom(pool);
    EXPECT_EQ(env->mem_count - count0 - 1, blocks) << "spare blocks are reused";
    // This empties the list of blocks in use again, so the deletion has the spare blocks to
    // release. If it missed them, mem_count would stay above count0.
    dmp_free_all(pool);
    dmp_delete_pool(pool);
    EXPECT_EQ(env->mem_count, count0) << "blocks in use and spare blocks are released";
}

TEST(PoolDeathTest, FatalMisuse) {
    // Sizes 1 to 256 make a fixed pool and 0 makes a variable-sized one, so 257 and -1 are the
    // nearest values refused on either side.
    EXPECT_FAULT(dmp_create_pool(257), "dmp_create_pool: size = 257; invalid atom size");
    EXPECT_FAULT(dmp_create_pool(-1), "dmp_create_pool: size = -1; invalid atom size");
    EXPECT_FAULT_RE(dmp_get_atom(dmp_create_pool(0)),
                    "^dmp_get_atom: pool = 0x[0-9a-f]+; attempt to obtain atom from "
                    "variable-sized pool\n$");
    EXPECT_FAULT_RE(dmp_get_atomv(dmp_create_pool(8), 8),
                    "^dmp_get_atomv: pool = 0x[0-9a-f]+; attempt to obtain atom from fixed-sized "
                    "pool\n$");
    EXPECT_FAULT(dmp_get_atomv(dmp_create_pool(0), 0),
                 "dmp_get_atomv: size = 0; invalid atom size");
    EXPECT_FAULT(dmp_get_atomv(dmp_create_pool(0), 257),
                 "dmp_get_atomv: size = 257; invalid atom size");
    EXPECT_FAULT_RE(
        {
            DMP *pool = dmp_create_pool(0);
            dmp_free_atom(pool, dmp_get_atomv(pool, 8));
        },
        "^dmp_free_atom: pool = 0x[0-9a-f]+; attempt to return atom to variable-sized pool\n$");
    // The first return brings count down to 0, so the pool has no atom out when the second one
    // arrives.
    EXPECT_FAULT_RE(
        {
            DMP *pool = dmp_create_pool(8);
            void *a = dmp_get_atom(pool);
            dmp_free_atom(pool, a);
            dmp_free_atom(pool, a);
        },
        "^dmp_free_atom: pool = 0x[0-9a-f]+; pool allocation error\n$");
}

TEST(SegmentedString, SegmentsPerLength) {
    DMP *pool = create_str_pool();
    EXPECT_EQ(pool->atom_size, STR_ATOM_SIZE);
    // String headers and segments come from the same fixed-size pool, so one atom must be large
    // enough for either.
    EXPECT_GE(STR_ATOM_SIZE, static_cast<int>(sizeof(STR)));
    EXPECT_GE(STR_ATOM_SIZE, static_cast<int>(sizeof(SQE)));
    STR *s = create_str(pool);
    EXPECT_EQ(pool->count, 1);
    struct Case {
        // A segment holds 12 characters. A length of 24 fills two exactly, while 255 = 21 * 12 + 3
        // needs 22.
        int len, segments;
    } cases[] = {{0, 0}, {1, 1}, {12, 1}, {13, 2}, {24, 2}, {25, 3}, {255, 22}};
    char buf[300];
    for (const Case &c : cases) {
        std::string text;
        for (int k = 0; k < c.len; k++) text += static_cast<char>('a' + k % 26);
        // The same string is set again for each case. The count check below therefore also proves
        // that segments of the previous text were returned to the pool.
        set_str(s, text.c_str());
        EXPECT_EQ(s->len, c.len);
        EXPECT_EQ(pool->count, 1 + c.segments) << c.len;
        EXPECT_EQ(s->head == nullptr, c.len == 0);
        EXPECT_EQ(s->tail == nullptr, c.len == 0);
        // Filling the buffer first means that the end of the text is found only if get_str writes
        // the terminating zero itself.
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(get_str(buf, s), buf);
        EXPECT_EQ(std::string(buf), text);
    }
    // Clearing returns the segments but keeps the header, so one atom stays in use until
    // delete_str returns that too.
    clear_str(s);
    EXPECT_EQ(pool->count, 1);
    EXPECT_EQ(s->len, 0);
    delete_str(s);
    EXPECT_EQ(pool->count, 0);
    dmp_delete_pool(pool);
}

// The result is exactly -1, 0 or +1, not merely a value with the right sign.
TEST(SegmentedString, ComparisonIsUnsignedStrcmp) {
    DMP *pool = create_str_pool();
    STR *a = create_str(pool), *b = create_str(pool);
    struct Case {
        const char *x, *y;
        int expected;
    } cases[] = {
        {"ab", "abc", -1},
        {"abc", "ab", +1},
        {"", "", 0},
        {"", "a", -1},
        {"same-long-name-here", "same-long-name-here", 0},
        {"abcdefghijklm", "abcdefghijkln", -1}, // differs in the second segment
        {"abcdefghijkl", "abcdefghijklm", -1},  // prefix ending on a segment boundary
        {"\xc3\xa9t\xc3\xa9", "zeta", +1},      // bytes above 127 come after ASCII
        {"Z", "a", -1},
    };
    for (const Case &c : cases) {
        set_str(a, c.x);
        set_str(b, c.y);
        EXPECT_EQ(compare_str(a, b), c.expected) << c.x << " vs " << c.y;
    }
    // Random texts against strcmp on unsigned characters.
    std::mt19937 gen(7);
    for (int t = 0; t < 2000; t++) {
        std::string x, y;
        int lx = static_cast<int>(gen() % 30), ly = static_cast<int>(gen() % 30);
        // The remainder is taken before the multiplication, so the characters are 1, 101 or 201.
        // None is zero, which would cut the text short, and 201 is negative as a signed char, so a
        // signed comparison would fail here.
        for (int k = 0; k < lx; k++) x += static_cast<char>(1 + gen() % 3 * 100);
        // y starts as a prefix of x, so the first difference often lies deep in the text or past
        // its end. If ly <= lx nothing is added and y is a plain prefix or an equal text.
        y = x.substr(0, std::min(lx, ly));
        for (int k = static_cast<int>(y.size()); k < ly; k++)
            y += static_cast<char>(1 + gen() % 3 * 100);
        set_str(a, x.c_str());
        set_str(b, y.c_str());
        int ref = std::strcmp(x.c_str(), y.c_str());
        // strcmp promises only the sign of its result, so the reference is reduced to -1, 0 or +1
        // first.
        ASSERT_EQ(compare_str(a, b), (ref > 0) - (ref < 0)) << t;
    }
    dmp_delete_pool(pool);
}

TEST(SegmentedStringDeathTest, ShortChainIsAnAssertion) {
    // The length claims 20 characters while the chain has the single segment needed for "abc", so
    // the walk runs out of segments.
    EXPECT_FAULT_RE(
        {
            DMP *pool = create_str_pool();
            STR *s = create_str(pool);
            set_str(s, "abc");
            s->len = 20;
            char buf[32];
            get_str(buf, s);
        },
        "^Assertion failed: sqe != NULL; file src/env/str\\.cpp; line [0-9]+\n$");
    // The first 12 characters agree, so the first segments cannot decide the order. The comparison
    // must go on to a second segment, which t lacks despite its length of 20.
    EXPECT_FAULT_RE(
        {
            DMP *pool = create_str_pool();
            STR *s = create_str(pool);
            STR *t = create_str(pool);
            set_str(s, "abcdefghijklmnopqrst");
            set_str(t, "abcdefghijkl");
            t->len = 20;
            compare_str(s, t);
        },
        "^Assertion failed: sqe2 != NULL");
}
