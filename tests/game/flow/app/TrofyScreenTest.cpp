// The trophy room through the game's application on the recording engine
// with the sample content: buying with enough and with too little money,
// the states and the room after a purchase and after an award has been
// announced, the developer key's money, and the trophy-room hint, whose
// closing buys the trophy chosen under it.
#include "game/flow/screens/TrofyScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/CoreSingletons.h"
#include "framework/core/Keyset.h"
#include "framework/media/Scene.h"
#include "framework/media/TextSpriteObject.h"
#include "framework/resources/Resource.h"
#include "framework/animation/Drawable.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/GameManager.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/common/effects/HintTable.h"
#include "game/common/effects/Particle.h"
#include "game/flow/Application.h"
#include "tests/game/flow/app/SampleAppFixture.h"
#include "tests/support/TestPaths.h"

namespace {

class TrofyScreenTest : public SampleAppTest {
protected:
    TrofyScreenTest()
    {
        players->AddPlayer(u"Anna");
        record = &players->GetCurrentPlayer();
        record->helpPending = false;
        // The trophy-room hint has been seen, unless a test wants it.
        record->hintFlags[CTrofyScreen::kHintIndex] = false;
    }
    CTrofyScreen* Open()
    {
        manager->CreateScreen("TrofyScreen", "trofyroom.trofy", nullptr, nullptr);
        auto* screen = dynamic_cast<CTrofyScreen*>(manager->GetTopScreen().Get());
        // Past the "_show" phase, into the idle one.
        for (int i = 0; i < 30; ++i)
            manager->Update(20.0f);
        return screen;
    }
    bool InRoom(CTrofyScreen* screen, const std::string& key)
    {
        return screen->GetRoomAnimations().count(key) != 0;
    }
    // The particle effects in the room's scene and their live particles;
    // `longestLife` keeps the longest particle life seen.
    static std::pair<int, int> Sparkles(const GF::Eng::CScene& scene, float& longestLife)
    {
        int live = 0, effects = 0;
        for (const auto& drawable : scene.GetDrawables())
            if (const auto* effect = dynamic_cast<const CParticle*>(drawable.Get())) {
                ++effects;
                live += effect->GetLiveCount();
                longestLife = std::max(longestLife, effect->GetHeader().lifetimeMax);
            }
        return {effects, live};
    }
    // When the sparkles were last seen and when the scene was back to
    // `before` effects (−1: not within 600 frames of 20 ms), with the
    // longest particle life seen; `eachFrame` runs after every frame.
    struct SparkleSpan {
        float seenAt = -1.0f;
        float goneAt = -1.0f;
        float longestLife = 0.0f;
    };
    SparkleSpan WatchSparkles(const GF::Eng::CScene& scene, int before, const std::function<void(int)>& eachFrame = {})
    {
        SparkleSpan span;
        for (int i = 1; i <= 600 && span.goneAt < 0.0f; ++i) {
            manager->Update(20.0f);
            if (eachFrame)
                eachFrame(i);
            const auto [effects, live] = Sparkles(scene, span.longestLife);
            if (live > 0)
                span.seenAt = 20.0f * static_cast<float>(i);
            else if (span.seenAt > 0.0f && effects == before)
                span.goneAt = 20.0f * static_cast<float>(i);
        }
        return span;
    }

    PlayerRecord* record = nullptr;
};

TEST_F(TrofyScreenTest, ANewPlayerSeesTheBareRoomAndOnlyTheTrophiesSheCanPay)
{
    record->totalScore = 600;
    CTrofyScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    for (const char* key : {"trofyroom.glas_bad", "trofyroom.table_1", "trofyroom.floor_bad"})
        EXPECT_TRUE(InRoom(screen, key)) << key;
    EXPECT_EQ(screen->GetRoomAnimations().size(), 3u);
    const auto& room = screen->GetRoom();
    EXPECT_TRUE(room[1].lit);   // 100, no prerequisites
    EXPECT_TRUE(room[2].lit);   // 550
    EXPECT_FALSE(room[3].lit);  // 1550: too dear
    EXPECT_FALSE(room[4].lit);  // needs 1, 2 and 3
    EXPECT_EQ(record->cheapestItemPrice, 100);
    EXPECT_EQ(record->trophyState[0], 1);
}

TEST_F(TrofyScreenTest, BuyingWithEnoughMoneyFurnishesTheRoomAndCountsTheMoneyDown)
{
    record->totalScore = 200;
    CTrofyScreen* screen = Open();
    screen->SelectTrophy(1);
    // The preview already lays the new floor.
    EXPECT_TRUE(InRoom(screen, "trofyroom.floor"));
    EXPECT_FALSE(InRoom(screen, "trofyroom.floor_bad"));
    ASSERT_TRUE(screen->BuySelected());
    EXPECT_EQ(record->trophyState[1], 1);
    EXPECT_EQ(record->totalScore, 100);
    EXPECT_TRUE(screen->GetRoom()[1].sold);
    EXPECT_FALSE(screen->GetRoom()[1].lit);
    EXPECT_TRUE(InRoom(screen, "trofyroom.floor"));
    EXPECT_EQ(record->cheapestItemPrice, 550);
    // Bought twice: nothing more is paid.
    EXPECT_FALSE(screen->BuySelected());
    EXPECT_EQ(record->totalScore, 100);
    EXPECT_FLOAT_EQ(screen->GetShownMoney(), 200.0f);
    for (int i = 0; i < 60; ++i)
        manager->Update(20.0f);
    EXPECT_FLOAT_EQ(screen->GetShownMoney(), 100.0f);
}

// The name and price of the trophy under the pointer are written on a line
// of their own, clear of the prices above the shelf and of its icons.
TEST_F(TrofyScreenTest, TheTrophysLabelIsWrittenClearOfThePriceTags)
{
    record->totalScore = 600;
    CTrofyScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SelectTrophy(2);
    for (int i = 0; i < 15; ++i)
        manager->Update(20.0f);
    const auto lineOf = [](const GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE>& part) {
        const auto* text = dynamic_cast<const GF::Eng::CTextSpriteObject*>(part.Get());
        return text != nullptr ? text->GetTransformRecord().y : -1000.0f;
    };
    ASSERT_NE(std::u16string(screen->GetRootObject()->GetPartText("_tooltips")).find(u"$550"), std::u16string::npos);
    const float label = lineOf(screen->GetRootObject()->FindChildByName("_tooltips"));
    ASSERT_GT(label, 0.0f);
    // Half the height of a line of the label's font, and a little more.
    constexpr float kHalfLine = 14.0f;
    int checked = 0;
    for (const TrofyRoomItem& item : screen->GetRoom()) {
        if (!item.icon || !item.icon->IsVisible())
            continue;
        const float price = lineOf(item.icon->FindChildByName("_price"));
        ASSERT_GT(price, 0.0f) << item.icon->GetName();
        EXPECT_GE(std::fabs(label - price), 2.0f * kHalfLine) << item.icon->GetName();
        const GF::TRect<int> icon = item.icon->GetBoundingRect();
        ASSERT_GT(icon.bottom, icon.top) << item.icon->GetName();
        EXPECT_TRUE(label + kHalfLine <= static_cast<float>(icon.top) || label - kHalfLine >= static_cast<float>(icon.bottom))
            << item.icon->GetName() << " at y " << icon.top << ".." << icon.bottom << ", the label at " << label;
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

// The sparkles of a purchase go off over the new decoration for a second,
// then emit no more; the particles left live out their lives (they do not
// stand frozen where they were) and the effect leaves the room's scene with
// the last of them.
TEST_F(TrofyScreenTest, APurchasesSparklesEndAndLeaveTheRoom)
{
    record->totalScore = 200;
    CTrofyScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    const auto* scene = dynamic_cast<GF::Eng::CScene*>(screen->GetScene().Get());
    ASSERT_NE(scene, nullptr);
    float longestLife = 0.0f;
    const int before = Sparkles(*scene, longestLife).first;
    screen->SelectTrophy(1);
    ASSERT_TRUE(screen->BuySelected());
    const SparkleSpan span = WatchSparkles(*scene, before);
    EXPECT_GT(span.seenAt, 900.0f) << "sparkles for about a second";
    ASSERT_GT(span.goneAt, 0.0f) << "the sparkles never left the scene";
    // A second of sparkling, then at most one particle's life.
    EXPECT_LE(span.goneAt, 1000.0f + 1000.0f * span.longestLife + 40.0f);
}

// An awarded trophy's sparkles go on while its notice stands over the room
// (the room's scene is the notice's): they end after a second and leave the
// scene with their last particle before the notice has been answered.
TEST_F(TrofyScreenTest, AnAnnouncedTrophysSparklesGoOnUnderItsNotice)
{
    record->trophyState[22] = 2;
    record->levelAdvanced = true;
    manager->CreateScreen("TrofyScreen", "trofyroom.trofy", nullptr, nullptr);
    auto* screen = dynamic_cast<CTrofyScreen*>(manager->GetTopScreen().Get());
    ASSERT_NE(screen, nullptr);
    const auto* scene = dynamic_cast<GF::Eng::CScene*>(screen->GetScene().Get());
    ASSERT_NE(scene, nullptr);
    float longestLife = 0.0f;
    const int before = Sparkles(*scene, longestLife).first;
    for (int i = 0; i < 60 && manager->GetTopScreen()->GetTypeName() != "NewArtefactScreen"; ++i)
        manager->Update(20.0f);
    ASSERT_EQ(manager->GetTopScreen()->GetTypeName(), "NewArtefactScreen");
    ASSERT_GT(Sparkles(*scene, longestLife).first, before) << "the award sparkles";
    const SparkleSpan span = WatchSparkles(*scene, before, [this](int frame) {
        EXPECT_EQ(manager->GetTopScreen()->GetTypeName(), "NewArtefactScreen") << frame;
    });
    EXPECT_GT(span.seenAt, 500.0f) << "sparkles under the notice";
    ASSERT_GT(span.goneAt, 0.0f) << "the sparkles stood still under the notice";
    EXPECT_LE(span.goneAt, 1000.0f + 1000.0f * std::max(span.longestLife, longestLife) + 40.0f);
}

// Every trophy on the shelf shows its price, lit or dark, without the
// pointer on it; a sold one shows none.
TEST_F(TrofyScreenTest, TheShelfShowsEveryPriceUntilTheTrophyIsSold)
{
    record->totalScore = 200;
    record->trophyState[2] = 1;
    CTrofyScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    const auto& room = screen->GetRoom();
    int priced = 0;
    for (size_t i = 1; i < room.size(); ++i) {
        if (!room[i].icon || room[i].price <= 0)
            continue;
        SCOPED_TRACE(i);
        const char16_t* shown = room[i].icon->GetPartText("_price");
        ASSERT_NE(shown, nullptr);
        const std::string price = "$" + std::to_string(room[i].price);
        if (room[i].sold) {
            EXPECT_EQ(std::u16string(shown), u" ");
        } else {
            EXPECT_EQ(std::u16string(shown), std::u16string(price.begin(), price.end()));
            ++priced;
        }
    }
    EXPECT_TRUE(room[2].sold);
    EXPECT_GT(priced, 10);
}

TEST_F(TrofyScreenTest, TooLittleMoneyOrAMissingPrerequisiteBuysNothing)
{
    struct Case {
        int trophy;
        int money;
    };
    for (const Case c : {Case{1, 99}, Case{3, 1000}, Case{4, 100000}, Case{14, 100000}}) {
        SCOPED_TRACE(c.trophy);
        record->totalScore = c.money;
        record->trophyState.fill(0);
        CTrofyScreen* screen = Open();
        screen->SelectTrophy(c.trophy);
        EXPECT_FALSE(screen->GetRoom()[static_cast<size_t>(c.trophy)].lit);
        EXPECT_FALSE(screen->BuySelected());
        EXPECT_EQ(record->totalScore, c.money);
        EXPECT_EQ(record->trophyState[static_cast<size_t>(c.trophy)], 0);
        manager->DestroyAllScreens();
    }
}

// A trophy that needs several others is offered only once every one of them
// is owned: with some but not all of them it stays dark, its price is not
// the cheapest offer (the next trophy the player can buy is) and it cannot
// be bought, whatever the money; with all of them it is lit and bought.
TEST_F(TrofyScreenTest, ATrophyThatNeedsSeveralIsOfferedOnlyWhenAllAreOwned)
{
    const struct Case {
        int trophy;
        std::vector<int> owned;
        bool offered;
        int cheapest;
    } cases[] = {
        // The new table needs the floor, the window and the walls.
        {4, {1, 2}, false, 1550},
        {4, {1, 3}, false, 550},
        {4, {2, 3}, false, 100},
        {4, {1, 2, 3}, true, 1000},
        // The bottles need the new floor, the chairs and the table setting:
        // without the setting (1500, then the cheapest) or the chairs
        // (1000) they stay dark; with all three the coffee machine (500)
        // is the cheapest offer.
        {8, {1, 2, 3, 4, 5, 6}, false, 1500},
        {8, {1, 2, 3, 4, 5, 7}, false, 1000},
        {8, {1, 2, 3, 4, 5, 6, 7}, true, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("trophy " + std::to_string(c.trophy) + " with " + std::to_string(c.owned.size()) + " owned");
        record->totalScore = 100000;
        record->trophyState.fill(0);
        for (const int owned : c.owned)
            record->trophyState[static_cast<size_t>(owned)] = 1;
        CTrofyScreen* screen = Open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetRoom()[static_cast<size_t>(c.trophy)].lit, c.offered);
        EXPECT_EQ(record->cheapestItemPrice, c.cheapest);
        screen->SelectTrophy(c.trophy);
        EXPECT_EQ(screen->BuySelected(), c.offered);
        EXPECT_EQ(record->trophyState[static_cast<size_t>(c.trophy)], c.offered ? 1 : 0);
        EXPECT_EQ(record->totalScore, c.offered ? 100000 - screen->GetRoom()[static_cast<size_t>(c.trophy)].price
                                                : 100000);
        manager->DestroyAllScreens();
    }
}

// Money to the coin is enough: the trophy is lit and bought, leaving
// nothing. Only the shelf's trophies are for sale: the bare room, the empty
// entry and the trophies awarded for progress cannot be bought, whatever
// the money.
TEST_F(TrofyScreenTest, ThePriceToTheCoinBuysAndOnlyTheShelfIsForSale)
{
    record->totalScore = 550;
    CTrofyScreen* screen = Open();
    EXPECT_TRUE(screen->GetRoom()[2].lit);
    screen->SelectTrophy(2);
    ASSERT_TRUE(screen->BuySelected());
    EXPECT_EQ(record->totalScore, 0);
    EXPECT_EQ(record->trophyState[2], 1);
    manager->DestroyAllScreens();

    for (const int trophy : {0, 20, 21, 24}) {
        SCOPED_TRACE(trophy);
        record->totalScore = 100000;
        record->trophyState.fill(0);
        screen = Open();
        screen->SelectTrophy(trophy);
        EXPECT_FALSE(screen->BuySelected());
        EXPECT_EQ(record->totalScore, 100000);
        for (int t = 1; t < PlayerRecord::kTrophyCount; ++t)
            EXPECT_EQ(record->trophyState[static_cast<size_t>(t)], 0) << t;
        manager->DestroyAllScreens();
    }
}

TEST_F(TrofyScreenTest, AnAwardedTrophyIsAnnouncedOneAtATimeAndThenOwned)
{
    record->trophyState[22] = 2;
    record->trophyState[24] = 2;
    record->levelAdvanced = true;
    CTrofyScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(manager->GetTopScreen()->GetTypeName(), "NewArtefactScreen");
    EXPECT_EQ(record->trophyState[22], 1);
    EXPECT_EQ(record->trophyState[24], 2);
    EXPECT_TRUE(InRoom(screen, "trofyroom.tachka"));
    EXPECT_TRUE(screen->GetRoom()[22].sold);

    // "ok" of the notice: the room is on top again and announces the next.
    GF::GetKeyset()->OnKeyDown(GF::CKeyset::KEY_RETURN, true);
    for (int i = 0; i < 40 && manager->GetTopScreen()->GetTypeName() == "NewArtefactScreen"; ++i)
        manager->Update(20.0f);
    GF::GetKeyset()->OnKeyUp(GF::CKeyset::KEY_RETURN, true);
    for (int i = 0; i < 30; ++i)
        manager->Update(20.0f);
    EXPECT_EQ(record->trophyState[24], 1);
    EXPECT_TRUE(InRoom(screen, "trofyroom.afrodita"));
    EXPECT_TRUE(record->levelAdvanced);  // the map clears it, not the room
    manager->DestroyAllScreens();

    // Each trophy awarded for progress, the first among them, has its notice.
    for (const size_t trophy : {21u, 23u}) {
        SCOPED_TRACE(trophy);
        record->trophyState.fill(0);
        record->trophyState[trophy] = 2;
        Open();
        EXPECT_EQ(manager->GetTopScreen()->GetTypeName(), "NewArtefactScreen");
        EXPECT_EQ(record->trophyState[trophy], 1);
        manager->DestroyAllScreens();
    }
}

TEST_F(TrofyScreenTest, EveryIconAndDecorationOfTheCatalogueIsInTheContent)
{
    const GF::THolder<GF::Eng::CResource> resources = GF::Eng::CResource::Instance();
    for (const TrophyCatalogueEntry& entry : GetTrophyCatalogue()) {
        if (!entry.icon.empty()) {
            EXPECT_TRUE(resources->GetAnimationData(entry.icon)) << entry.icon;
        }
        for (const auto* list : {&entry.added, &entry.replaced})
            for (const TrophyDecoration& decoration : *list)
                EXPECT_TRUE(resources->GetAnimationData(decoration.key)) << decoration.key;
    }
}

TEST(TrofyScreenMoney, TheDeveloperKeyMultipliesUpToTheCapAndNeverLowers)
{
    struct Case {
        int32_t before;
        int32_t after;
    };
    for (const Case c : {Case{0, 10}, Case{5, 50}, Case{200000, 1000000}, Case{99999, 999990},
                         Case{2000000, 2000000}, Case{INT32_MAX, INT32_MAX}})
        EXPECT_EQ(CTrofyScreen::DevKeyMoney(c.before), c.after) << c.before;
}

// The first lit trophy chosen while the trophy-room hint is pending opens
// the hint over "buy"; "buy" does nothing while it stands, and closing it
// buys that trophy, once.
TEST_F(TrofyScreenTest, ClosingTheTrophyRoomHintBuysTheTrophyChosenUnderIt)
{
    record->totalScore = 500;
    record->hintFlags[CTrofyScreen::kHintIndex] = true;
    CTrofyScreen* screen = Open();
    // A trophy too dear to buy neither locks nor opens the hint.
    screen->SelectTrophy(3);
    EXPECT_FALSE(screen->IsHintLocked());
    screen->SelectTrophy(1);
    EXPECT_TRUE(screen->IsHintLocked());
    screen->OnBuy({}, {0, 0}, 1);
    EXPECT_EQ(record->trophyState[1], 0);
    manager->Update(20.0f);
    ASSERT_EQ(manager->GetTopScreen()->GetTypeName(), "HintScreen");
    EXPECT_FALSE(GetHintTable()->IsPending(CTrofyScreen::kHintIndex));
    EXPECT_EQ(record->trophyState[1], 0);
    EXPECT_EQ(record->totalScore, 500);
    // The hint goes: the chosen trophy is bought and "buy" waits.
    manager->DestroyScreen("HintScreen");
    screen->Activate();
    EXPECT_FALSE(screen->IsHintLocked());
    EXPECT_EQ(record->trophyState[1], 1);
    EXPECT_EQ(record->totalScore, 400);
    EXPECT_TRUE(screen->GetRoom()[1].sold);
    ASSERT_TRUE(screen->GetBuyButton());
    EXPECT_FALSE(screen->GetBuyButton()->IsEnabled());
    // Neither the press that closed it nor a later activation buys again.
    screen->OnBuy({}, {0, 0}, 1);
    screen->Activate();
    EXPECT_EQ(record->totalScore, 400);
    EXPECT_EQ(record->trophyState[2], 0);
}

// The trophy-room hint stands above the shelf, pointing at the chosen
// trophy's price: the row of trophies and "buy" stay uncovered, and a press
// on "buy" closes the hint and buys the trophy, once.
TEST_F(TrofyScreenTest, TheTrophyRoomHintLeavesTheShelfAndBuyInViewAndBuyBuys)
{
    record->totalScore = 500;
    record->hintFlags[CTrofyScreen::kHintIndex] = true;
    CTrofyScreen* screen = Open();
    screen->SelectTrophy(1);
    ASSERT_TRUE(screen->IsHintLocked());
    manager->Update(20.0f);
    const GF::THolder<GF::IScreen> page = manager->GetTopScreen();
    ASSERT_EQ(page->GetTypeName(), "HintScreen");
    for (int i = 0; i < 30; ++i)
        manager->Update(20.0f);
    auto* hint = dynamic_cast<GF::Eng::CScreenAbstract*>(page.Get());
    ASSERT_TRUE(hint && hint->GetRootObject());
    const GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> card = hint->GetRootObject()->FindChildByName("_panel");
    ASSERT_TRUE(card);
    const GF::TRect<int> box = card->GetBoundingRect();
    ASSERT_GT(box.bottom, box.top);
    const GF::TRect<int> buy = screen->GetBuyButton()->GetRect();
    for (int k = 1; k < static_cast<int>(screen->GetRoom().size()); ++k) {
        const GF::TAnimationPtr& icon = screen->GetRoom()[static_cast<size_t>(k)].icon;
        if (!icon || !icon->IsVisible())
            continue;
        const GF::TRect<int> item = icon->GetBoundingRect();
        // The icon with its price above it.
        EXPECT_LE(box.bottom, item.top - 30) << "the hint covers trophy " << k;
    }
    EXPECT_LE(box.bottom, buy.top) << "the hint covers buy";
    EXPECT_EQ(record->trophyState[1], 0);

    GF::GetMouse()->SetPosition(static_cast<float>((buy.left + buy.right) / 2),
                                static_cast<float>((buy.top + buy.bottom) / 2));
    GF::GetKeyset()->OnKeyDown(GF::CKeyset::KEY_LBUTTON, true);
    EXPECT_EQ(manager->GetTopScreen()->GetTypeName(), "TrofyScreen");
    EXPECT_EQ(record->trophyState[1], 1);
    EXPECT_EQ(record->totalScore, 400);
    GF::GetKeyset()->OnKeyUp(GF::CKeyset::KEY_LBUTTON, true);
    for (int i = 0; i < 10; ++i)
        manager->Update(20.0f);
    EXPECT_EQ(record->totalScore, 400);
}

}  // namespace

// The fountain's spray follows the fountain and is one of its children, so
// each holds the other: closing the room must part them, or the fountain,
// its spray and the room's scene outlive the screen.
TEST_F(TrofyScreenTest, TheFountainAndItsSprayGoWithTheRoom)
{
    record->trophyState[13] = 1;
    record->trophyState[14] = 1;
    CTrofyScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    const auto it = screen->GetRoomAnimations().find(CTrofyScreen::kFountain);
    ASSERT_NE(it, screen->GetRoomAnimations().end());
    const GF::TAnimationPtr fountain = it->second;
    const auto* scene = dynamic_cast<GF::Eng::CScene*>(screen->GetScene().Get());
    ASSERT_NE(scene, nullptr);
    float longestLife = 0.0f;
    ASSERT_EQ(Sparkles(*scene, longestLife).first, 1) << "the spray stands in the room";
    manager->DestroyScreen("TrofyScreen");
    for (int i = 0; i < 5; ++i)
        manager->Update(20.0f);
    auto* counted = dynamic_cast<GF::CRefCount*>(fountain.Get());
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(counted->GetRefCount(), 1) << "something still holds the fountain after the room closed";
}
