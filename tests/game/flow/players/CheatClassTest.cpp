// The cheat listener: the code typed in one go, broken sequences, capitals,
// no current player, what it changes in the record, with the developer keys
// on or off alike.
#include "game/flow/players/CheatClass.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

#include "game/common/player/ICurrentPlayer.h"
#include "tests/support/ScopedEngine.h"
#include "tests/support/ScopedEnv.h"

namespace {

// A current player's record as far as the cheat reaches it.
class FakePlayer : public ICurrentPlayer {
public:
    bool HasPlayer() const override { return hasPlayer; }
    bool GetHintFlag(int) const override { return true; }
    void ClearHintFlag(int) override {}
    void SetLevelRank(int index, int rank) override { ranks.at(static_cast<size_t>(index)) = rank; }
    void SetProgress(int r, int l) override
    {
        restaurant = r;
        level = l;
    }
    void SetReceptCount(int count) override { receptCount = count; }
    void SetHelpPending(bool pending) override { helpPending = pending; }
    void SetTrophyState(int index, int state) override { trophies.at(static_cast<size_t>(index)) = state; }
    void SetLevelAdvanced(bool advanced) override
    {
        levelAdvanced = advanced;
        ++applied;
    }

    bool hasPlayer = true;
    std::array<int, 50> ranks{};
    std::array<int, kTrophyCount> trophies{};
    int restaurant = 2;
    int level = 3;
    int receptCount = 5;
    bool helpPending = true;
    bool levelAdvanced = false;
    int applied = 0;
};

class CheatTest : public RecordingEngineTest {
protected:
    CheatTest() { InstallCurrentPlayer(&player); }
    ~CheatTest() override
    {
        InstallCurrentPlayer(nullptr);
        CCheatClass::ReleaseInstance();
    }
    void Type(std::u16string_view text)
    {
        for (const char16_t c : text)
            cheat->OnChar(c);
    }

    FakePlayer player;
    GF::THolder<CCheatClass> cheat = CCheatClass::Instance();
};

TEST_F(CheatTest, TypedSequences)
{
    struct Case {
        const char16_t* typed;
        int applied;
    };
    const Case cases[] = {
        {u"velkor", 1},
        {u"velkorvelkor", 2},
        {u"xxvelkorxx", 1},
        {u"velkoxvelkor", 1},
        // The letter that breaks a sequence does not start the next one.
        {u"vvelkor", 0},
        {u"velkovelkor", 0},
        {u"VELKOR", 0},
        {u"Velkor", 0},
        {u"velko", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
        player = FakePlayer{};
        CCheatClass::ReleaseInstance();
        cheat = CCheatClass::Instance();
        Type(c.typed);
        EXPECT_EQ(player.applied, c.applied);
    }
}

TEST_F(CheatTest, ApplyMovesThePlayerToANearlyFinishedGame)
{
    player.ranks[46] = 1;
    player.trophies[0] = 1;
    player.trophies[20] = 0;
    Type(u"velkor");
    for (size_t i = 0; i < 46; ++i)
        EXPECT_EQ(player.ranks[i], 3) << i;
    EXPECT_EQ(player.ranks[46], 1);
    EXPECT_EQ(player.ranks[49], 0);
    EXPECT_EQ(player.restaurant, 7);
    EXPECT_EQ(player.level, 4);
    EXPECT_EQ(player.receptCount, 1000);
    EXPECT_FALSE(player.helpPending);
    for (size_t i = 0; i < player.trophies.size(); ++i)
        EXPECT_EQ(player.trophies[i], i >= 21 ? 2 : (i == 0 ? 1 : 0)) << i;
    EXPECT_TRUE(player.levelAdvanced);
    EXPECT_EQ(cheat->GetNextIndex(), 0);
}

TEST_F(CheatTest, EachMatchedLetterIsLoggedAndNothingElse)
{
    engine.ClearRecords();
    Type(u"qvexlkor");
    // q: no match; v, e: matched; x breaks; l, k, o, r start nothing.
    EXPECT_EQ(engine.LogLines(), (std::vector<std::string>{"v", "e"}));
}

TEST_F(CheatTest, NoCurrentPlayerChangesNothing)
{
    player.hasPlayer = false;
    Type(u"velkor");
    EXPECT_EQ(player.applied, 0);
    EXPECT_EQ(player.restaurant, 2);
    EXPECT_EQ(cheat->GetNextIndex(), 0);
    InstallCurrentPlayer(nullptr);
    Type(u"velkor");
    EXPECT_EQ(cheat->GetNextIndex(), 0);
}

// The code is the players' own: it works without the developer keys.
TEST_F(CheatTest, EveryPlayerCanTypeTheCode)
{
    int applied = 0;
    for (const char* value : {static_cast<const char*>(nullptr), "", "0", "1"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        ScopedEnv keys("PPP_DEV_KEYS", value);
        player.restaurant = 2;
        Type(u"velko");
        EXPECT_EQ(cheat->GetNextIndex(), 5);
        Type(u"r");
        EXPECT_EQ(player.applied, ++applied);
        EXPECT_EQ(player.restaurant, 7);
        EXPECT_EQ(cheat->GetNextIndex(), 0);
    }
}

}  // namespace
