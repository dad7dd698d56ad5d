/*
 * Tests the game's seeded random generator. GameSrand restarts both the sequence and the draw
 * count, and GameRand returns values from 0 to kGameRandMax. SeedFromEnvironment reads PPP_SEED
 * and falls back to its argument when the value is not a plain number in range.
 */
#include "platform/GameRand.h"

#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Seeds the generator, then returns the next n draws in order, which leaves the draw count at n.
std::vector<int> Draw(uint32_t seed, int n)
{
    GameSrand(seed);
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(GameRand());
    return out;
}

TEST(GameRand, ReproducesTheClassicSequences)
{
    EXPECT_EQ(Draw(1, 5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    EXPECT_EQ(Draw(0, 5), (std::vector<int>{38, 7719, 21238, 2437, 8855}));
    // Reseeding restarts the sequence.
    EXPECT_EQ(Draw(1, 3), (std::vector<int>{41, 18467, 6334}));
}

TEST(GameRand, CountsTheDrawsSinceTheSeed)
{
    Draw(5, 4);
    EXPECT_EQ(GameRandDraws(), 4u);
    GameRand();
    EXPECT_EQ(GameRandDraws(), 5u);
    // A new seed starts the count again.
    GameSrand(5);
    EXPECT_EQ(GameRandDraws(), 0u);
}

TEST(GameRand, StaysInFifteenBitsAcrossStateWrap)
{
    // Starting from the largest seed and drawing 10000 times checks that the range holds as the
    // state wraps.
    GameSrand(0xFFFFFFFFu);
    for (int i = 0; i < 10000; ++i) {
        int v = GameRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kGameRandMax);
    }
}

TEST(GameRand, SeedFromEnvironment)
{
    struct Case {
        const char* value;  // null: unset
        uint32_t expected;
    } cases[] = {
        {nullptr, 7},     {"", 7},          {"42", 42},        {"-1", 0xFFFFFFFFu},
        {"4294967295", 0xFFFFFFFFu},        {"4294967296", 7}, {"12x", 7},
        {"abc", 7},       {"010", 10},      {" 5", 7},         {"+5", 7},
        {"-", 7},         {"5 ", 7},
    };
    // "-1" becomes 0xFFFFFFFF and "010" reads as decimal 10. Spaces, a plus sign, trailing text or
    // values above 4294967295 fall back to 7.
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        ScopedEnv env("PPP_SEED", c.value);
        EXPECT_EQ(SeedFromEnvironment(7), c.expected);
    }
    // A rejected value is logged with its text in quotes.
    EXPECT_TRUE(log.Contains("PPP_SEED \"12x\""));
}

}  // namespace
