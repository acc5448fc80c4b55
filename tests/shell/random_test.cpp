// The random table, its rewind at a level start and the draw counter.
#include "game/level.h"
#include "shell/random.h"
#include "support/randcount.h"
#include "support/testhome.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

// The rule, computed here in 64-bit arithmetic, apart from the game's own table.
static std::vector<uint32_t> ruleValues(int count)
{
    std::vector<uint32_t> v;
    uint64_t x = 1;
    for (int i = 0; i < count; i++) {
        // x stays below 2^32 and the multiplier below 2^18, so the product fits 64 bits and only
        // the modulus wraps it. The first step gives 214013 + 2531011 = 2745024, whose bits from
        // 16 up are 41.
        x = (x * 214013 + 2531011) % 4294967296ull;
        v.push_back(static_cast<uint32_t>(x >> 16) & 0x7FFF);
    }
    return v;
}

TEST(RandomTable, HoldsTheFirstOutputsOfTheRule)
{
    std::vector<uint32_t> rule = ruleValues(RAND_TABLE_SIZE);
    for (int i = 0; i < RAND_TABLE_SIZE; i++)
        ASSERT_EQ(rList[i], rule[i]) << "entry " << i;

    // Written-out values catch a mistake that ruleValues and the table might share.
    const uint32_t first[16] = {41,    18467, 6334, 26500, 19169, 15724, 11478, 29358,
                                26962, 24464, 5705, 28145, 23281, 16827, 9961,  491};
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(rList[i], first[i]) << "entry " << i;
    const uint32_t last[6] = {16202, 2634, 24272, 20055, 20328, 22646};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(rList[250 + i], last[i]) << "entry " << 250 + i;
    // The sum also covers entries 16 to 249, which the two lists leave out.
    uint64_t sum = 0;
    for (uint32_t v : rList)
        sum += v;
    EXPECT_EQ(sum, 4187458u);
}

TEST(RandomTable, SrandTakesTheLowByteAndDrawsWrap)
{
    // 257 is 0x101, so the low byte is 1 and the first draw gives entry 1.
    INTERNAL_srand(257);
    EXPECT_EQ(randIndex(), 1);
    EXPECT_EQ(INTERNAL_rand(), 18467);
    INTERNAL_srand(-1); // low byte 255
    EXPECT_EQ(INTERNAL_rand(), 22646);
    EXPECT_EQ(INTERNAL_rand(), 41) << "the index wraps from 255 to 0";
}

TEST(RandomTable, CounterCountsDraws)
{
    RandCounter counter;
    // 300 draws pass the end of the 256 entries, so a count taken from the index would be wrong.
    for (int i = 0; i < 300; i++)
        INTERNAL_rand();
    EXPECT_EQ(counter.draws(), 300u);
    counter.reset();
    EXPECT_EQ(counter.draws(), 0u);
    setRandIndex(7);
    EXPECT_EQ(static_cast<uint32_t>(INTERNAL_rand()), rList[7]);
    EXPECT_EQ(counter.draws(), 1u);
}

TEST(RandomTable, LevelStartRewindsTheTable)
{
    freshHome();
    ASSERT_TRUE(loadObjectFixture(OBJECTS_NORMAL, 2, {objectAt(AI_GIRL, 1000, 1000)}));
    // A start away from 0 makes the rewind visible.
    setRandIndex(123);
    startLevel(2, 1);
    std::vector<uint32_t> rule = ruleValues(RAND_TABLE_SIZE);
    // Draw 257 is compared with rule[0], which covers the wrap as well.
    for (int n = 1; n <= 257; n++)
        ASSERT_EQ(static_cast<uint32_t>(INTERNAL_rand()), rule[(n - 1) % 256]) << "draw " << n;
}
