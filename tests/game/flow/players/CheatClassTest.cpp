// The cheat listener: the code typed in one go, broken sequences, capitals,
// no current player, what it changes in the record, with the developer keys
// on or off alike.
#include "game/flow/players/CheatClass.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

#include "game/flow/players/PlayerRecord.h"
#include "tests/game/flow/players/PlayersFixture.h"
#include "tests/support/ScopedEnv.h"

namespace {

// The cheat on the real players table, with one current player.
class CheatTest : public PlayersTest {
protected:
    CheatTest()
    {
        players->AddPlayer(u"Ann");
        Record().restaurant = 2;
        Record().level = 3;
        Record().receptCount = 5;
    }
    ~CheatTest() override { CCheatClass::ReleaseInstance(); }
    // Types `text` one character at a time; how often the code took effect.
    int Type(std::u16string_view text)
    {
        int applied = 0;
        for (const char16_t c : text) {
            Record().levelAdvanced = false;
            cheat->OnChar(c);
            applied += Record().levelAdvanced ? 1 : 0;
        }
        return applied;
    }
    PlayerRecord& Record() { return players->GetCurrentPlayer(); }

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
        CCheatClass::ReleaseInstance();
        cheat = CCheatClass::Instance();
        EXPECT_EQ(Type(c.typed), c.applied);
    }
}

TEST_F(CheatTest, ApplyMovesThePlayerToANearlyFinishedGame)
{
    PlayerRecord& record = Record();
    record.levelRank[46] = 1;
    record.trophyState[0] = 1;
    record.trophyState[20] = 0;
    PlayerRecord want = record;
    EXPECT_EQ(Type(u"velkor"), 1);
    for (size_t i = 0; i < 46; ++i)
        want.levelRank[i] = 3;
    want.restaurant = 7;
    want.level = 4;
    want.receptCount = 1000;
    want.helpPending = false;
    for (size_t i = 21; i <= 24; ++i)
        want.trophyState[i] = 2;
    want.levelAdvanced = true;
    // Nothing else of the record changes: the level number, the money, the
    // other ranks and trophies stay.
    EXPECT_EQ(record, want);
    EXPECT_EQ(cheat->GetNextIndex(), 0);
    // The other players keep their records.
    players->AddPlayer(u"Bob");
    EXPECT_EQ(*players->FindPlayer(u"Bob"), PlayerRecord());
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
    players->RemovePlayer(u"Ann");
    ASSERT_FALSE(players->HasPlayer());
    EXPECT_EQ(Type(u"velkor"), 0);
    EXPECT_TRUE(players->GetPlayerTable().empty());
    EXPECT_EQ(cheat->GetNextIndex(), 0);
}

// The code is the players' own: it works without the developer keys.
TEST_F(CheatTest, EveryPlayerCanTypeTheCode)
{
    for (const char* value : {static_cast<const char*>(nullptr), "", "0", "1"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        ScopedEnv keys("PPP_DEV_KEYS", value);
        Record().restaurant = 2;
        EXPECT_EQ(Type(u"velko"), 0);
        EXPECT_EQ(cheat->GetNextIndex(), 5);
        EXPECT_EQ(Type(u"r"), 1);
        EXPECT_EQ(Record().restaurant, 7);
        EXPECT_EQ(cheat->GetNextIndex(), 0);
    }
}

}  // namespace
