// The cook's balloons on level 1 for a new player, through the restaurant
// field as the player plays it: left idle, the cook teaches the first step
// once and then chats; the first ingredient taken, the order ready and the
// dish served walk the lessons on, each used up for good.
#include <string>
#include <vector>

#include "framework/resources/TextTable.h"
#include "game/flow/players/Players.h"
#include "game/kitchen/effects/HintTable.h"
#include "tests/game/kitchen/play/PlayFixture.h"

namespace {

using namespace GF;
using kitchen_play::PlayTest;

class TutorialPlayTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        // A new player: every hint still to show.
        GetPlayers()->AddPlayer(u"Ann");
        for (int i = 0; i < HintTable::kCount; ++i)
            ASSERT_TRUE(GetHintTable()->IsPending(i)) << i;
    }

    // The texts of the cook's balloons in the scene now.
    std::vector<std::u16string> Balloons() const
    {
        std::vector<std::u16string> texts;
        for (const TAnimationPtr& animation : m_scene->GetAnimations()) {
            const char* name = animation->GetName();
            if (name == nullptr || std::string(name).rfind("baloon_", 0) != 0)
                continue;
            const char16_t* text = animation->GetPartText("_text");
            texts.push_back(text != nullptr ? text : u"");
        }
        return texts;
    }
    static std::vector<std::u16string> Texts(std::initializer_list<const char*> keys)
    {
        std::vector<std::u16string> texts;
        for (const char* key : keys) {
            const char16_t* text = ::GetText(key);
            texts.push_back(text != nullptr ? text : u"");
        }
        return texts;
    }
    bool Pending(int hint) const { return GetHintTable()->IsPending(hint); }
    bool Saved(int hint) const { return GetPlayers()->GetHintFlag(hint); }
};

TEST_F(TutorialPlayTest, AnIdleCookTeachesTheFirstStepOnceThenChats)
{
    StartPlaying(1);
    EXPECT_TRUE(Balloons().empty());
    // Five seconds of an idle cook (a few frames more for her last steps).
    ASSERT_TRUE(PlayUntil([&] { return !Balloons().empty(); }, 400));
    EXPECT_EQ(Balloons(), Texts({"tutorial_2"}));
    EXPECT_FALSE(Pending(1));
    EXPECT_FALSE(Saved(1));
    // While it is up, another idle spell brings nothing more.
    Play(300);
    EXPECT_EQ(Balloons(), Texts({"tutorial_2"}));

    // A key hides it; the next idle spell brings the cook's chat, and the
    // lesson does not come back.
    m_game->OnKeysetEvent(CKeyset::KEY_SPACE);
    ASSERT_TRUE(PlayUntil([&] { return Balloons().empty(); }, 50));
    ASSERT_TRUE(PlayUntil([&] { return !Balloons().empty(); }, 300));
    EXPECT_EQ(Balloons(), Texts({"lilu_phrase_11"}));
}

TEST_F(TutorialPlayTest, TakingServingAndTheDishWalkTheLessonsOn)
{
    StartPlaying(1);
    // The first ingredient taken before the cook could teach it: that lesson
    // is done for good.
    CookSelectedOrder();
    EXPECT_FALSE(Pending(1));
    EXPECT_FALSE(Saved(1));
    // Ready and served: the serving lesson is done too, and the dish brings
    // its balloon over the cook.
    EXPECT_FALSE(Pending(3));
    EXPECT_FALSE(Saved(3));
    ASSERT_TRUE(PlayUntil([&] { return !Balloons().empty(); }, 500));
    EXPECT_EQ(Balloons(), Texts({"tutorial_7"}));
    // The hint button's lesson waits for the button.
    EXPECT_TRUE(Pending(6));
    EXPECT_TRUE(Pending(2));
}

}  // namespace
