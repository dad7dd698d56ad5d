// The cook's balloons on level 1 for a new player, through the restaurant
// field as the player plays it: left idle, the cook teaches the first step
// once and then chats; the first ingredient taken, the order ready and the
// dish served walk the lessons on, each used up for good; a hovered
// object's name gives way to her balloon.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "framework/media/GameSound.h"
#include "framework/resources/TextTable.h"
#include "game/common/effects/HintTable.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/flow/players/Players.h"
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
    EXPECT_EQ(Balloons(), Texts({"lilu_phrase_3"}));
}

// The pointer resting on an object names it; when the cook starts to speak
// the name goes (two balloons would cover each other) and the object is
// named again, the pointer not moving, once her balloon has gone.
TEST_F(TutorialPlayTest, AnObjectsNameGivesWayToTheCooksBalloon)
{
    StartPlaying(1);
    const TPoint<float> p = PointOn(Object("product_vegetables.vegetables_092"));
    m_input.MoveTo(p.x, p.y);
    Play(60);
    ASSERT_TRUE(Balloons().empty());
    EXPECT_TRUE(m_game->GetBalloon());
    ASSERT_TRUE(PlayUntil([&] { return !Balloons().empty(); }, 400));
    EXPECT_FALSE(m_game->GetBalloon());
    Play(60);
    EXPECT_FALSE(m_game->GetBalloon());
    m_game->OnKeysetEvent(CKeyset::KEY_SPACE);
    ASSERT_TRUE(PlayUntil([&] { return Balloons().empty(); }, 50));
    ASSERT_TRUE(PlayUntil([&] { return static_cast<bool>(m_game->GetBalloon()); }, 60));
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
    // its balloon over the cook: a word on the hint button, whose own page
    // is still to come.
    EXPECT_FALSE(Pending(3));
    EXPECT_FALSE(Saved(3));
    ASSERT_TRUE(PlayUntil([&] { return !Balloons().empty(); }, 500));
    EXPECT_EQ(Balloons(), Texts({"tutorial_7"}));
    EXPECT_TRUE(Pending(6));
    EXPECT_TRUE(Saved(6));
    EXPECT_TRUE(Pending(2));
}

// A dish ready at the plate and a player who hesitates: the cook says how to
// serve it (the lesson is not used up by anything before).
TEST_F(TutorialPlayTest, AHesitatingPlayerIsToldToServeTheReadyDishOnce)
{
    StartPlaying(1);
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrderSteps());
    EXPECT_TRUE(Pending(3));
    ASSERT_TRUE(PlayUntil([&] { return Balloons() == Texts({"tutorial_5"}); }, 600));
    EXPECT_FALSE(Pending(3));
    EXPECT_FALSE(Saved(3));
    // Served, and the next dish made ready: the lesson does not come again.
    const THolder<CZacaz> first = m_game->GetPanel().GetSelected();
    Click(PlatePoint());
    ASSERT_TRUE(first->Rules().IsBeingServed());
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetPanel().GetOrderCount() == 1 &&
                                       m_game->GetPanel().GetSelected().Get() != first.Get(); }, 1000));
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrderSteps());
    m_afterFrame = [&] { EXPECT_NE(Balloons(), Texts({"tutorial_5"})); };
    Play(400);
}

// A click anywhere takes the cook's balloon away, also one that moves
// nothing (the wall above the counter).
TEST_F(TutorialPlayTest, AClickHidesTheCooksBalloon)
{
    StartPlaying(1);
    ASSERT_TRUE(PlayUntil([&] { return Balloons() == Texts({"tutorial_2"}); }, 400));
    const size_t queued = m_game->CookQueueSize();
    Click({400.0f, 90.0f});
    EXPECT_EQ(m_game->CookQueueSize(), queued);
    ASSERT_TRUE(PlayUntil([&] { return Balloons().empty(); }, 50));
}

// A store whose ingredient was taken is away restocking: it stays in view as
// a pale ghost, is not taken, and a click on it gets the cook's answer that
// it is restocking, with no walk and no pause. A click while the served dish
// is on its way and the cards re-stack gets "that dish is done" at once,
// busy as the cook is, never "not yet" or silence. Each answer has its own
// spoken line.
TEST_F(TutorialPlayTest, TheCookSaysWhyAClickOnARestockingStoreOrAServedDishDoesNothing)
{
    StartPlaying(1);
    const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
    ASSERT_TRUE(order);
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrderSteps());
    THolder<CCookObject> store;
    for (const THolder<CCookObject>& object : m_game->GetKitchenObjects())
        if (object->IsRestocking())
            store = object;
    ASSERT_TRUE(store) << "a taken store is restocking";
    EXPECT_FALSE(store->IsActive());
    ASSERT_TRUE(store->GetAnimation());
    EXPECT_TRUE(store->GetAnimation()->IsVisible());
    EXPECT_FLOAT_EQ(store->GetAnimation()->GetTransform().alpha, CCookObject::kRestockingAlpha);
    TPoint<float> on{-1.0f, -1.0f};
    const TRect<int> r = store->GetRect();
    for (int y = r.top; y <= r.bottom && on.x < 0.0f; ++y)
        for (int x = r.left; x <= r.right && on.x < 0.0f; ++x)
            if (store->HitTest({x, y}) && !m_game->FindObjectAt({static_cast<float>(x), static_cast<float>(y)}))
                on = {static_cast<float>(x), static_cast<float>(y)};
    ASSERT_GE(on.x, 0.0f);
    ASSERT_TRUE(PlayUntil([&] { return m_game->IsCookQueueEmpty(); }));
    Click(on);
    EXPECT_EQ(Balloons(), Texts({"lilu_restocking"}));
    EXPECT_TRUE(GF::Eng::CGameSound::Instance()->Find("L_Speech_restock") != nullptr);
    EXPECT_TRUE(m_game->IsCookQueueEmpty()) << "the cook neither goes for it nor stops for the answer";
    Play(60);

    Click(PlatePoint());
    ASSERT_TRUE(order->Rules().IsBeingServed());
    Play(10);
    ASSERT_EQ(m_game->GetPanel().GetSelected().Get(), order.Get()) << "the served card is still selected";
    THolder<CCookObject> other;
    for (const THolder<CCookObject>& object : m_game->GetKitchenObjects())
        if (object->IsActive() && object->IsUsable())
            other = object;
    ASSERT_TRUE(other);
    Click(PointOn(other));
    EXPECT_EQ(Balloons(), Texts({"lilu_dish_done"}));
    EXPECT_TRUE(GF::Eng::CGameSound::Instance()->Find("L_Speech_served") != nullptr);

    // The next sweep over the kitchen brings the store back whole.
    ASSERT_TRUE(PlayUntil([&] { return store->IsActive(); }, 2000));
    EXPECT_FALSE(store->IsRestocking());
    EXPECT_FLOAT_EQ(store->GetAnimation()->GetTransform().alpha, 1.0f);
}

// The served dish's balloon (the hint button's lesson) comes once per
// player: one balloon for the first dish, none for the next ones.
TEST_F(TutorialPlayTest, TheServedDishsLessonComesOncePerPlayer)
{
    StartPlaying(1);
    std::set<const void*> dishBalloons;
    m_afterFrame = [&] {
        for (const TAnimationPtr& animation : m_scene->GetAnimations()) {
            const char* name = animation->GetName();
            const char16_t* text = animation->GetPartText("_text");
            if (name != nullptr && std::string(name).rfind("baloon_", 0) == 0 && text != nullptr &&
                text == Texts({"tutorial_7"}).front())
                dishBalloons.insert(animation.Get());
        }
    };
    for (int dish = 0; dish < 2; ++dish) {
        SCOPED_TRACE(dish);
        const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
        ASSERT_TRUE(order);
        ASSERT_NO_FATAL_FAILURE(CookSelectedOrder());
        ASSERT_TRUE(PlayUntil([&] { return !m_game->GetPanel().Contains(order); }, 1000));
        Play(100);
        EXPECT_EQ(dishBalloons.size(), 1u);
        ASSERT_TRUE(PlayUntil([&] { return m_game->GetPanel().GetOrderCount() == 1; }, 100));
    }
}

// Every balloon the cook shows while a new player plays level 1 is true of
// the level as it stands: what it names can be clicked for the order then,
// the plate it names holds a ready dish, a "not yet" is said of what the
// order takes later and a "not on the order" of what it does not take.
class LessonTextTest : public TutorialPlayTest {
protected:
    static std::u16string Plain(const std::u16string& text)
    {
        std::u16string plain;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
                plain += u' ';
                ++i;
                continue;
            }
            const char16_t c = text[i];
            plain += c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
        }
        return plain;
    }
    static bool NamesWord(const std::u16string& text, const std::u16string& word)
    {
        const auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || c == u'\''; };
        for (size_t at = text.find(word); at != std::u16string::npos; at = text.find(word, at + 1)) {
            const bool before = at == 0 || !letter(text[at - 1]);
            const bool after = at + word.size() >= text.size() || !letter(text[at + word.size()]);
            if (before && after)
                return true;
        }
        return false;
    }
    THolder<CCookObject> LevelObject(const std::string& name) const
    {
        for (const THolder<CCookObject>& object : m_game->GetKitchenObjects())
            if (object->GetName() == name)
                return object;
        return {};
    }

    // Checks the balloon that has just come up with `text`.
    void CheckBalloon(const std::u16string& text)
    {
        const std::u16string plain = Plain(text);
        const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
        for (const THolder<CObjectDescript>& descript : GetObjectDescripts()) {
            const std::u16string name = Plain(descript->displayName);
            if (name.empty() || !NamesWord(plain, name))
                continue;
            const THolder<CCookObject> object = LevelObject(descript->name);
            ASSERT_TRUE(object) << "a lesson names an object level 1 does not have: " << descript->name;
            ASSERT_TRUE(order);
            EXPECT_TRUE(object->IsUsable() && object->IsActive() &&
                        (order->Rules().NextStepForSupplier(object->GetName()) >= 0 ||
                         order->Rules().StepForSupplier(object->GetName()) >= 0))
                << "a lesson names " << descript->name << ", which the order cannot take now";
        }
        if (NamesWord(plain, u"plate")) {
            EXPECT_TRUE(order && order->Rules().IsReadyToServe()) << "a lesson names the plate before a dish is ready";
        }
        const auto isOneOf = [&](std::initializer_list<const char*> keys) {
            for (const std::u16string& t : Texts(keys))
                if (t == text)
                    return true;
            return false;
        };
        if (isOneOf({"lilu_phrase_10"})) {
            ASSERT_TRUE(m_lastClicked && order);
            EXPECT_TRUE(order->Rules().NeedsLater(m_lastClicked->GetName()))
                << "\"not yet\" of " << m_lastClicked->GetName();
        }
        if (isOneOf({"lilu_phrase_7", "lilu_phrase_8"})) {
            ASSERT_TRUE(m_lastClicked && order);
            EXPECT_FALSE(order->Rules().NeedsLater(m_lastClicked->GetName()))
                << "\"not on the order\" of " << m_lastClicked->GetName();
        }
        m_seen.push_back(text);
    }

    void WatchBalloons()
    {
        m_afterFrame = [this] {
            for (const TAnimationPtr& animation : m_scene->GetAnimations()) {
                const char* name = animation->GetName();
                if (name == nullptr || std::string(name).rfind("baloon_", 0) != 0 ||
                    !m_shown.insert(animation.Get()).second)
                    continue;
                // Held, so that no later balloon takes its address.
                m_held.push_back(animation);
                const char16_t* text = animation->GetPartText("_text");
                CheckBalloon(text != nullptr ? text : u"");
            }
        };
    }

    void ClickObject(const char* name)
    {
        m_lastClicked = Object(name);
        ASSERT_TRUE(m_lastClicked);
        ASSERT_TRUE(PlayUntil([&] { return m_game->IsCookQueueEmpty(); }));
        Click(PointOn(m_lastClicked));
    }
    bool Seen(const char* key) const
    {
        const std::u16string text = Texts({key}).front();
        return std::find(m_seen.begin(), m_seen.end(), text) != m_seen.end();
    }

    std::set<const void*> m_shown;
    std::vector<TAnimationPtr> m_held;
    std::vector<std::u16string> m_seen;
    THolder<CCookObject> m_lastClicked;
};

TEST_F(LessonTextTest, EveryBalloonOfLevelOneIsTrueWhenItComes)
{
    StartPlaying(1);
    WatchBalloons();
    // Left idle: the first lesson.
    ASSERT_TRUE(PlayUntil([&] { return Seen("tutorial_2"); }, 400));
    // The tomato before the boiling, then something the order does not take.
    ASSERT_NO_FATAL_FAILURE(ClickObject("product_vegetables.vegetables_092"));
    ASSERT_TRUE(PlayUntil([&] { return Seen("lilu_phrase_10"); }, 5));
    ASSERT_NO_FATAL_FAILURE(ClickObject("product_meat.meat_133"));
    ASSERT_TRUE(PlayUntil([&] { return m_seen.size() >= 3; }, 5));
    m_lastClicked.Reset();
    // The dish made and left waiting, then served.
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrderSteps());
    ASSERT_TRUE(PlayUntil([&] { return Seen("tutorial_5"); }, 600));
    Click(PlatePoint());
    ASSERT_TRUE(PlayUntil([&] { return Seen("tutorial_7"); }, 500));
    // A click takes that away; left idle again, the cook chats.
    Click({400.0f, 90.0f});
    ASSERT_TRUE(PlayUntil(
        [&] {
            for (const char* line : {"lilu_phrase_2", "lilu_phrase_3", "lilu_phrase_4", "lilu_phrase_5", "lilu_phrase_6",
                                     "lilu_phrase_11", "lilu_phrase_12"})
                if (Seen(line))
                    return true;
            return false;
        },
        800));
}

}  // namespace
