// Customer orders and the order panel on the first level's kitchen, loaded
// from the sample content on the real engine: patience, faces, payments and
// their coins, the leave after the level's time, selection and layout, the
// open card's list, damaged order records; and a rendered panel.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/animation/INamedPart.h"
#include "framework/resources/BlobReader.h"
#include "game/common/files/KitchenFilePaths.h"
#include "game/common/files/LevelFile.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/kitchen/orders/DeliveryButton.h"
#include "game/kitchen/orders/ReceptPanel.h"
#include "game/kitchen/session/OrderRelease.h"
#include "platform/GameRand.h"
#include "tests/game/kitchen/render/KitchenRenderFixture.h"

namespace {

using namespace GF;
using kitchen_render::FindContent;
using kitchen_render::KitchenRenderTest;

OrderRecord Record(const std::string& recipe, int open, int closed, int customer, OrderKind kind = OrderKind::Ordinary)
{
    OrderRecord record;
    record.recipe = recipe;
    record.patienceA = open;
    record.patienceB = closed;
    record.customer = customer;
    record.kind = kind;
    return record;
}

// A recipe with these work times (0: an ingredient from its store).
void RegisterTestRecept(const std::string& name, const std::vector<int>& workTimes)
{
    THolder<CRecept> recept(new CRecept());
    recept->name = name;
    recept->text1 = u"Test\\ndish";
    const char* stores[] = {"product_other.other_012", "product_vegetables.vegetables_092",
                            "product_vegetables.vegetables_112", "product_meat.meat_133"};
    int i = 0;
    for (const int work : workTimes) {
        RecipeIngredient step;
        step.objectName = work ? "Devices.saucepan" : stores[i++ % 4];
        step.displayName = work ? u"Boil" : u"Tomato";
        step.workTime = work;
        recept->ingredients.push_back(step);
    }
    recept->price = ReceptPrice(recept->ingredients);
    recept->specialPrice = 100;
    RegisterRecept(recept);
}

class OrderPanelTest : public KitchenRenderTest {
protected:
    void SetUp() override
    {
        KitchenRenderTest::SetUp();
        ASSERT_TRUE(LoadRecepts());
        LoadKitchen(1);
        m_panel.SetHost(m_field.Get());
    }
    void TearDown() override
    {
        m_panel.Reset();
        ReleaseRecepts();
        KitchenRenderTest::TearDown();
    }
    void PanelFrames(int count, float dt)
    {
        for (int i = 0; i < count; ++i) {
            m_panel.Update(dt);
            Frames(1, dt);
        }
    }
    CReceptPanel m_panel;
};

TEST_F(OrderPanelTest, PatienceDrainsByTheOpenAndTheClosedTime)
{
    const THolder<CZacaz> open = m_panel.AddZacaz(Record("recepts.recepts_001", 30, 60, 3), false);
    const THolder<CZacaz> closed = m_panel.AddZacaz(Record("recepts.recepts_001", 30, 60, 4), false);
    ASSERT_TRUE(open && closed);
    EXPECT_TRUE(open->Rules().IsOpen());
    EXPECT_FALSE(closed->Rules().IsOpen());
    for (int i = 0; i < 150; ++i)
        open->Update(100.0f), closed->Update(100.0f);
    EXPECT_NEAR(open->Rules().GetPatience(), 0.5f, 1e-3f);
    EXPECT_NEAR(closed->Rules().GetPatience(), 0.75f, 1e-3f);
    // 7 parts at half patience show trunc(3.5 + 0.5) = 4; the customer is calm.
    EXPECT_EQ(open->Rules().GetShownSegments(), 4);
    EXPECT_TRUE(open->Rules().IsCalm());
    // Switching the selection changes the rates at once.
    m_panel.Select(closed);
    for (int i = 0; i < 30; ++i)
        open->Update(100.0f), closed->Update(100.0f);
    EXPECT_NEAR(open->Rules().GetPatience(), 0.45f, 1e-3f);
    EXPECT_NEAR(closed->Rules().GetPatience(), 0.65f, 1e-3f);
    // Passing to 3 parts turns the customer negative.
    for (int i = 0; i < 20; ++i)
        open->Update(100.0f);
    EXPECT_EQ(open->Rules().GetShownSegments(), 3);
    EXPECT_FALSE(open->Rules().IsCalm());
    EXPECT_EQ(open->GetPortraitName(), "interfaces.pers_negative_3");
    for (int i = 0; i < 1000; ++i)
        open->Update(100.0f);
    EXPECT_EQ(open->Rules().GetPatience(), 0.0f);
    EXPECT_EQ(open->Rules().GetShownSegments(), 0);
}

// The bar's parts as the patience drains, frame by frame and in frames long
// enough to lose several at once: every part lost hides ("_hide", 100 to
// 400 ms of the part's animation), the parts kept stand ("_idle", from 0)
// but the last one kept blinks ("_blink", from 400) once three or fewer are
// left.
TEST_F(OrderPanelTest, EveryBarPartLostHidesAndTheLastKeptBlinksFromThreeOn)
{
    for (const float frameMs : {100.0f, 2500.0f}) {
        SCOPED_TRACE(std::to_string(frameMs) + " ms frames");
        const THolder<CZacaz> order = m_panel.AddZacaz(Record("recepts.recepts_001", 7, 7, 3), false);
        ASSERT_TRUE(order);
        const TAnimationPtr bar = FindContent(order->GetCard(), "_status");
        ASSERT_TRUE(bar);
        ASSERT_EQ(bar->ChildCount(), 7);
        const auto partStart = [&bar](int index) {
            TSmartIPtr<ISubstitutedContainer, IID_SUBSTITUTED_CONTAINER> part(bar->ChildByIndex(index).Get());
            const TAnimationPtr segment = part ? TAnimationPtr(part->GetSubstAnimation(0)) : TAnimationPtr();
            return segment ? segment->GetStartTime() : -1.0f;
        };
        int lostOnce = 0;
        for (int frame = 0; frame < 100 && order->Rules().GetShownSegments() > 0; ++frame) {
            const int before = order->Rules().GetShownSegments();
            order->Update(frameMs);
            const int shown = order->Rules().GetShownSegments();
            if (before - shown > 1)
                ++lostOnce;
            for (int i = 0; i < 7; ++i) {
                float expected = 0.0f;
                if (i >= shown)
                    expected = 100.0f;
                else if (i == shown - 1 && shown <= 3)
                    expected = 400.0f;
                EXPECT_EQ(partStart(i), expected) << "part " << i << " of " << shown << " shown";
            }
        }
        EXPECT_EQ(order->Rules().GetShownSegments(), 0);
        EXPECT_EQ(lostOnce > 0, frameMs > 1000.0f) << "long frames lose several parts at once";
        m_panel.RemoveZacaz(order);
    }
}

TEST_F(OrderPanelTest, KindsDecideBarFrameAndFace)
{
    const THolder<CZacaz> special =
        m_panel.AddZacaz(Record("recepts.recepts_001", 1, 1, 5, OrderKind::Special), false);
    const THolder<CZacaz> gold = m_panel.AddZacaz(Record("recepts.recepts_001", 1, 1, 6, OrderKind::Gold), false);
    const THolder<CZacaz> bonus = m_panel.AddZacaz(Record("recepts.recepts_001", 1, 1, 7, OrderKind::Bonus), false);
    ASSERT_TRUE(special && gold && bonus);
    EXPECT_TRUE(m_panel.IsSpecialOnPanel());
    EXPECT_TRUE(m_panel.IsGoldOnPanel());
    EXPECT_TRUE(special->GetFrame() && gold->GetFrame());
    EXPECT_EQ(special->Rules().GetSegmentCount(), 7);
    for (int i = 0; i < 30; ++i)
        special->Update(100.0f), bonus->Update(100.0f);
    EXPECT_TRUE(special->Rules().IsCalm()) << "a special customer never turns negative";
    EXPECT_EQ(special->GetPortraitName(), "interfaces.pers_5");
    EXPECT_FALSE(bonus->Rules().HasPatienceBar());
    EXPECT_EQ(bonus->Rules().GetPatience(), 1.0f) << "an order without a bar never loses patience";
    bonus->Open();
    EXPECT_FALSE(bonus->GetDeliveryButton()) << "the bonus order has no delivery item";
    m_panel.RemoveZacaz(gold);
    EXPECT_FALSE(m_panel.IsGoldOnPanel());
}

TEST_F(OrderPanelTest, PaymentFollowsPriceRestaurantAndPatience)
{
    RegisterTestRecept("test.thirty", {0, 0, 1000});  // 10 + 6 + 6 + 8
    const THolder<CZacaz> order = m_panel.AddZacaz(Record("test.thirty", 30, 30, 1), false);
    ASSERT_TRUE(order);
    ASSERT_EQ(order->Rules().GetRecept()->price, 30);
    struct Case {
        int level;
        int base;
        int tip;
    } cases[] = {{1, 35, 7}, {5, 35, 7}, {6, 40, 8}, {0, 30, 6}, {50, 70, 14}};
    for (const Case& c : cases) {
        const OrderPayment pay = order->Rules().ComputePayment(c.level);
        EXPECT_EQ(pay.base, c.base) << "level " << c.level;
        EXPECT_EQ(pay.tip, c.tip) << "level " << c.level;
    }
    // Half the patience halves the tip's share of the price.
    for (int i = 0; i < 150; ++i)
        order->Update(100.0f);
    EXPECT_EQ(order->Rules().ComputePayment(1).tip, 3);
}

// A payment of `base` and `tip` by `order`, its coins split as the session
// splits them (no random part in their flights).
ServedPayment Paid(const THolder<CZacaz>& order, int32_t base, int32_t tip)
{
    ServedPayment paid;
    paid.order = order->GetId();
    paid.base = base;
    paid.tip = tip;
    const COrderRules& rules = order->Rules();
    paid.coins = Payment::SplitCoins(base, tip, rules.HasPatienceBar() ? rules.GetShownSegments() : 0, {}, {});
    return paid;
}

TEST_F(OrderPanelTest, ServedOrderPaysShownAmountsExactlyOnce)
{
    const THolder<CZacaz> order = m_panel.AddZacaz(Record("recepts.recepts_001", 30, 30, 2), false);
    ASSERT_TRUE(order);
    PanelFrames(20, 20.0f);
    const size_t before = m_field->Flights().FlyObjectCount();
    order->ShowPayment(Paid(order, 12, 7));
    EXPECT_TRUE(order->IsPaid());
    EXPECT_EQ(m_field->Flights().FlyObjectCount(), before + 15 + 7) << "15 coins and the 7 bar parts";
    const TAnimationPtr display = order->GetPaymentDisplay();
    ASSERT_TRUE(display);
    EXPECT_EQ(std::u16string(display->GetPartText("_many")), u"$12");
    EXPECT_EQ(std::u16string(display->GetPartText("_tips")), u"Tip 7");
    EXPECT_EQ(m_field->GetMoney(), 0) << "money comes on arrival";
    // The coins of the base fly for 1 s at once; the bar's parts leave one
    // every 100 ms after them, the tip on the first two (5 and 2).
    const struct {
        int frames;
        int money;
    } landed[] = {{53, 12}, {5, 17}, {5, 19}, {87, 19}};
    for (const auto& step : landed) {
        PanelFrames(step.frames, 20.0f);
        EXPECT_EQ(m_field->GetMoney(), step.money) << "after " << step.frames << " more frames";
    }
    EXPECT_FALSE(m_field->Flights().HasFlyObjects());
    PanelFrames(50, 20.0f);
    EXPECT_EQ(m_field->GetMoney(), 19);
}

TEST_F(OrderPanelTest, TipWithoutBarPartsRidesOnTheCoins)
{
    const THolder<CZacaz> order = m_panel.AddZacaz(Record("recepts.recepts_001", 1, 1, 2), false);
    ASSERT_TRUE(order);
    for (int i = 0; i < 20; ++i)
        order->Update(100.0f);
    ASSERT_EQ(order->Rules().GetShownSegments(), 0);
    order->ShowPayment(Paid(order, 40, 3));
    PanelFrames(150, 20.0f);
    EXPECT_EQ(m_field->GetMoney(), 43) << "a tip that is shown is paid";
}

TEST_F(OrderPanelTest, LostCustomerLeavesTenSecondsAfterTheLevelCloses)
{
    const THolder<CZacaz> order = m_panel.AddZacaz(Record("recepts.recepts_001", 1, 1, 8), false);
    ASSERT_TRUE(order);
    PanelFrames(100, 100.0f);  // patience gone long ago; the level still runs
    EXPECT_EQ(order->Rules().GetPatience(), 0.0f);
    EXPECT_EQ(m_panel.GetOrderCount(), 1u);
    m_panel.Orders().Close(1.0f);
    PanelFrames(99, 100.0f);
    EXPECT_EQ(m_panel.GetOrderCount(), 1u);
    PanelFrames(1, 100.0f);
    EXPECT_EQ(m_panel.GetOrderCount(), 0u);
    EXPECT_FALSE(m_panel.GetSelected());
    // At speed factor 2 the grace time runs out in 5 s.
    const THolder<CZacaz> second = m_panel.AddZacaz(Record("recepts.recepts_001", 1, 1, 9), false);
    m_panel.Orders().Close(2.0f);
    PanelFrames(4, 100.0f);  // layout
    PanelFrames(6, 100.0f);  // 1 s of patience at double speed
    ASSERT_EQ(second->Rules().GetPatience(), 0.0f);
    PanelFrames(48, 100.0f);
    EXPECT_EQ(m_panel.GetOrderCount(), 1u);
    PanelFrames(2, 100.0f);
    EXPECT_EQ(m_panel.GetOrderCount(), 0u);
}

TEST_F(OrderPanelTest, OrdersAndTheirCardsDoNotHoldTheirField)
{
    // The field owns the panel: a hold from its orders would keep a field
    // alive that nothing else holds.
    const int before = m_field->GetRefCount();
    const THolder<CZacaz> first = m_panel.AddZacaz(Record("recepts.recepts_001", 30, 30, 1), false);
    const THolder<CZacaz> second = m_panel.AddZacaz(Record("recepts.recepts_002", 30, 30, 2), false);
    ASSERT_TRUE(first && second);
    // Opening builds the list with its delivery button, whose clicks go to
    // the field; the payment flies to the field's counter.
    m_panel.Select(second);
    PanelFrames(20, 20.0f);
    ASSERT_TRUE(second->GetDeliveryButton());
    second->ShowPayment(Paid(second, 10, 2));
    EXPECT_EQ(m_field->GetRefCount(), before);
    m_panel.RemoveZacaz(second);
    PanelFrames(20, 20.0f);
    EXPECT_EQ(m_field->GetRefCount(), before);
}

// A panel without a level's book (the bonus level's) draws each leaving
// card's fly-off pull from the game's random sequence, one draw a card, as
// the game always has: the bonus level's later draws follow from it.
TEST_F(OrderPanelTest, ACardLeavingThePanelsOwnBookDrawsFromTheGameSequence)
{
    const THolder<CZacaz> order = m_panel.AddZacaz(Record("recepts.recepts_001", 30, 30, 1), false);
    ASSERT_TRUE(order && order->GetCard());
    GameSrand(3);
    m_panel.RemoveZacaz(order);
    EXPECT_EQ(GameRandDraws(), 1u);
    PanelFrames(20, 20.0f);
}

TEST_F(OrderPanelTest, SelectionOpensOneCardAndLaysOutTheColumn)
{
    const THolder<CZacaz> first = m_panel.AddZacaz(Record("recepts.recepts_001", 30, 30, 1), true);
    const THolder<CZacaz> second = m_panel.AddZacaz(Record("recepts.recepts_002", 30, 30, 2), true);
    const THolder<CZacaz> third = m_panel.AddZacaz(Record("recepts.recepts_003", 30, 30, 3), true);
    EXPECT_EQ(m_panel.GetSelected().Get(), first.Get());
    EXPECT_TRUE(first->Rules().IsOpen());
    EXPECT_FALSE(second->Rules().IsOpen());
    m_panel.Select(second);
    EXPECT_FALSE(first->Rules().IsOpen());
    EXPECT_TRUE(second->Rules().IsOpen());
    EXPECT_EQ(m_panel.HitTest(700.0f, 100.0f).Get(), nullptr) << "no hits while the cards move";
    PanelFrames(20, 20.0f);
    EXPECT_TRUE(m_panel.IsIdle());
    const float ys[] = {50.0f, 120.0f, 380.0f};
    const CZacaz* orders[] = {first.Get(), second.Get(), third.Get()};
    for (int i = 0; i < 3; ++i) {
        const GF::TAnimationPtr card = orders[i]->GetCard();
        ASSERT_TRUE(card);
        EXPECT_NEAR(card->GetTransform().x, 730.0f, 0.5f);
        EXPECT_NEAR(card->GetTransform().y, ys[i], 0.5f);
    }
    EXPECT_EQ(m_panel.HitTest(730.0f, 420.0f).Get(), third.Get());
    EXPECT_EQ(m_panel.HitTest(640.0f, 420.0f).Get(), nullptr);
    // Removing the selected order selects the oldest one left.
    const size_t flying = m_field->Flights().FlyObjectCount();
    m_panel.RemoveZacaz(second);
    EXPECT_EQ(m_panel.GetSelected().Get(), first.Get());
    EXPECT_TRUE(first->Rules().IsOpen());
    // Its card flies off for the book's fly-off time.
    const int flyOffFrames = static_cast<int>(m_panel.Orders().GetTimings().cardFlyAwayMs / 20.0f);
    ASSERT_GT(flyOffFrames, 2);
    EXPECT_EQ(m_field->Flights().FlyObjectCount(), flying + 1);
    PanelFrames(flyOffFrames - 1, 20.0f);
    EXPECT_EQ(m_field->Flights().FlyObjectCount(), flying + 1) << "still flying";
    // (It leaves the flights in the frame after it lands.)
    PanelFrames(3, 20.0f);
    EXPECT_EQ(m_field->Flights().FlyObjectCount(), flying);
    // Another card of the same order id (a card left over from before) is
    // not the panel's: removing it sends none of the panel's off.
    const THolder<CZacaz> stale(
        new CZacaz(&m_panel.Orders(), first->GetId(), Record("recepts.recepts_001", 30, 30, 1), nullptr, {}));
    m_panel.RemoveZacaz(stale);
    EXPECT_EQ(m_panel.GetOrderCount(), 2u);
    EXPECT_EQ(m_panel.GetSelected().Get(), first.Get());
}

// Cards of one dish selected in turn, some while the column still moves:
// only the selected card shows its list (paper, step lines); a closed card
// shows its head alone, and shows its lines again once reopened.
TEST_F(OrderPanelTest, OnlyTheSelectedCardShowsItsList)
{
    std::vector<THolder<CZacaz>> orders;
    for (int customer = 1; customer <= 3; ++customer)
        orders.push_back(m_panel.AddZacaz(Record("recepts.recepts_001", 30, 30, customer), false));
    for (const THolder<CZacaz>& order : orders)
        ASSERT_TRUE(order && order->GetList());
    auto visible = [](const TAnimationPtr& parent, const char* part) {
        const TSmartIPtr<IDrawable, IID_DRAWABLE> drawable = parent->FindChildByName(part);
        return drawable && drawable->IsVisible();
    };
    // Selected in turn, with the frames between them (0: the next select
    // comes while the cards move).
    const std::pair<int, int> selects[] = {{1, 20}, {2, 0}, {0, 3}, {2, 20}, {1, 20}};
    for (const auto& [index, frames] : selects) {
        m_panel.Select(orders[static_cast<size_t>(index)]);
        PanelFrames(frames, 20.0f);
        for (size_t i = 0; i < orders.size(); ++i) {
            const bool selected = static_cast<int>(i) == index;
            SCOPED_TRACE("card " + std::to_string(i) + " after selecting " + std::to_string(index));
            EXPECT_EQ(orders[i]->Rules().IsOpen(), selected);
            EXPECT_EQ(visible(orders[i]->GetList(), "_paper"), selected);
            int shownLines = 0;
            for (const TAnimationPtr& line : orders[i]->GetAllLines())
                shownLines += visible(line, "_text");
            if (selected)
                EXPECT_GT(shownLines, 0);
            else
                EXPECT_EQ(shownLines, 0);
        }
    }
}

// A card lower in the column covers the one above it whole: every part of
// a card (its head, name, glow, list lines) draws below the next card's
// head, also after a card leaves and the column closes up.
TEST_F(OrderPanelTest, EachCardDrawsWhollyAboveTheCardBeforeIt)
{
    std::vector<THolder<CZacaz>> orders;
    for (int customer = 1; customer <= 4; ++customer)
        orders.push_back(m_panel.AddZacaz(Record("recepts.recepts_001", 30, 30, customer), false));
    for (const THolder<CZacaz>& order : orders)
        ASSERT_TRUE(order);
    auto layer = [](const TAnimationPtr& parent, const char* part) {
        const TSmartIPtr<IDrawable, IID_DRAWABLE> drawable = parent->FindChildByName(part);
        return drawable ? drawable->GetLayer() : -1;
    };
    auto check = [&](const std::vector<THolder<CZacaz>>& column) {
        for (size_t i = 0; i + 1 < column.size(); ++i) {
            SCOPED_TRACE("card " + std::to_string(i) + " of " + std::to_string(column.size()));
            const TAnimationPtr card = column[i]->GetCard();
            int top = std::max({layer(card, "_head"), layer(card, "_glow"), layer(card, "_glow_ready"),
                                layer(card, "_recept_1"), layer(card, "_recept_2"), layer(card, "_recept_3")});
            // The lines drawn (a closed card's are hidden).
            for (const TAnimationPtr& line : column[i]->GetAllLines()) {
                const TSmartIPtr<IDrawable, IID_DRAWABLE> text = line->FindChildByName("_text");
                if (text && text->IsVisible())
                    top = std::max(top, text->GetLayer());
            }
            EXPECT_LT(top, layer(column[i + 1]->GetCard(), "_head"));
        }
    };
    // Every card opened once, so each has its list lines.
    for (const THolder<CZacaz>& order : orders) {
        m_panel.Select(order);
        PanelFrames(3, 20.0f);
    }
    PanelFrames(20, 20.0f);
    check(orders);
    m_panel.RemoveZacaz(orders[1]);
    orders.erase(orders.begin() + 1);
    PanelFrames(20, 20.0f);
    check(orders);
    // The card that moved up opens with its lines in its new band.
    m_panel.Select(orders[1]);
    PanelFrames(20, 20.0f);
    check(orders);
}

TEST_F(OrderPanelTest, ListShowsGroupsAndStepsMoveThem)
{
    RegisterTestRecept("test.groups", {0, 0, 1000, 0, 1000});
    const THolder<CZacaz> order = m_panel.AddZacaz(Record("test.groups", 30, 30, 1), false);
    ASSERT_TRUE(order && order->IsListBuilt());
    // Tab 1, three lines, tab 2, two lines, the delivery item.
    EXPECT_EQ(order->GetAllLines().size(), 8u);
    EXPECT_EQ(order->GetTabs().size(), 2u);
    EXPECT_EQ(order->Rules().GetCurrentStep(), 2);
    ASSERT_TRUE(order->GetDeliveryButton());
    EXPECT_FALSE(order->GetDeliveryButton()->IsEnabled());
    order->SetStepDone(7);
    EXPECT_EQ(order->Rules().GetStepsDone(), 0) << "a step beyond the recipe changes nothing";
    for (int step : {0, 1, 2}) {
        order->SetStepClaimed(step);
        order->SetStepDone(step);
    }
    EXPECT_EQ(order->GetTabsStruck(), 1);
    EXPECT_EQ(order->Rules().GetCurrentStep(), 4);
    // The device's step done, the next group's ingredient turns to the
    // ingredients' colour; its device stays grey until that is done.
    const auto colour = [&order](size_t line) {
        TSmartIPtr<ITextSprite, IID_TEXT_SPRITE> text{order->GetAllLines()[line]->FindChildByName("_text").Get()};
        return text ? text->GetColor() : 0u;
    };
    EXPECT_EQ(colour(5), 0xFF000000u | CZacaz::kLineIngredient);
    EXPECT_EQ(colour(6), 0xFF000000u | CZacaz::kLineGrey);
    // The lines of the steps done are struck through ("_stroke", from
    // 400 ms of the line's animation); the others are not.
    for (const size_t line : {1u, 2u, 3u, 5u, 6u}) {
        const TAnimationPtr& item = order->GetAllLines()[line];
        const THolder<INamedPart> stroke = item->GetObjectData()->FindNamedPart("_stroke");
        ASSERT_TRUE(stroke);
        EXPECT_EQ(item->GetStartTime() == stroke->GetStartTime(), line < 4) << "line " << line;
    }
    for (int step : {3, 4}) {
        EXPECT_FALSE(order->GetDeliveryButton()->IsEnabled()) << "not before every step is done, step " << step;
        order->SetStepClaimed(step);
        order->SetStepDone(step);
    }
    EXPECT_TRUE(order->GetDeliveryButton()->IsEnabled());
    EXPECT_TRUE(order->Rules().IsReadyToServe());
    // The button follows its item while the list moves.
    const TRect<int> item = order->GetAllLines().back()->GetBoundingRect();
    order->Update(20.0f);
    EXPECT_EQ(order->GetDeliveryButton()->GetRect().top, item.top);
}

TEST_F(OrderPanelTest, TheRulesSeeTheStepLinesTheCardShows)
{
    // Eleven ingredients and a device: a tab, twelve step lines and the
    // delivery item, more than the list's window holds.
    RegisterTestRecept("test.long", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1000});
    const THolder<CZacaz> order = m_panel.AddZacaz(Record("test.long", 30, 30, 1), false);
    ASSERT_TRUE(order && order->IsListBuilt());
    ASSERT_EQ(order->GetAllLines().size(), 14u);
    // Step s stands on line s + 1, under the tab.
    auto expectSame = [&](const char* when) {
        for (int step = 0; step < 12; ++step)
            EXPECT_EQ(order->Rules().IsStepLineShown(step),
                      order->GetAllLines()[static_cast<size_t>(step) + 1]->IsVisible())
                << when << ", step " << step;
    };
    expectSame("built");
    EXPECT_TRUE(order->Rules().IsStepLineShown(0));
    EXPECT_FALSE(order->Rules().IsStepLineShown(11)) << "below the window";
    for (int step = 0; step < 8; ++step) {
        order->SetStepClaimed(step);
        order->SetStepDone(step);
    }
    PanelFrames(100, 20.0f);
    expectSame("scrolled");
    EXPECT_FALSE(order->Rules().IsStepLineShown(0)) << "scrolled out above";
    EXPECT_TRUE(order->Rules().IsStepLineShown(11)) << "scrolled in";
    order->Detach();
    for (int step = 0; step < 12; ++step)
        EXPECT_FALSE(order->Rules().IsStepLineShown(step)) << "a detached card shows no line, step " << step;
}

TEST_F(OrderPanelTest, DamagedOrderRecordsAreSkippedOrMadeSane)
{
    struct Case {
        OrderRecord record;
        bool made;
        int customer;
    } cases[] = {
        {Record("recepts.no_such_recipe", 30, 30, 1), false, 0},
        {Record("", 30, 30, 1), false, 0},
        {Record("recepts.recepts_001", 0, -5, 0), true, 1},
        {Record("recepts.recepts_001", -1, 0, -3), true, 1},
        {Record("recepts.recepts_001", 30, 30, 99), true, 20},
        {Record("recepts.recepts_001", 30, 30, 4, static_cast<OrderKind>(7)), true, 4},
    };
    for (const Case& c : cases) {
        const size_t before = m_panel.GetOrderCount();
        const THolder<CZacaz> order = m_panel.AddZacaz(c.record, false);
        EXPECT_EQ(static_cast<bool>(order), c.made) << c.record.recipe;
        EXPECT_EQ(m_panel.GetOrderCount(), before + (c.made ? 1 : 0));
        if (!order)
            continue;
        EXPECT_EQ(order->GetCustomer(), c.customer);
        order->Update(500.0f);
        EXPECT_TRUE(std::isfinite(order->Rules().GetPatience()));
        EXPECT_GE(order->Rules().GetPatience(), 0.0f);
    }
}

TEST(OrderRelease, CyclesAndReleasesTheSpecialOrderOnce)
{
    int index = 0;
    bool special = false;
    EXPECT_EQ(TakeNextOrder({}, index, special), nullptr);
    const std::vector<OrderRecord> onlySpecial = {Record("a", 1, 1, 1, OrderKind::Special),
                                                  Record("b", 1, 1, 1, OrderKind::Special)};
    EXPECT_EQ(TakeNextOrder(onlySpecial, index, special), &onlySpecial[0]);
    EXPECT_TRUE(special);
    EXPECT_EQ(TakeNextOrder(onlySpecial, index, special), nullptr);
    const std::vector<OrderRecord> mixed = {Record("a", 1, 1, 1), Record("s", 1, 1, 1, OrderKind::Special),
                                            Record("c", 1, 1, 1)};
    index = 0;
    special = true;
    EXPECT_EQ(TakeNextOrder(mixed, index, special), &mixed[0]);
    EXPECT_EQ(TakeNextOrder(mixed, index, special), &mixed[2]);
    EXPECT_EQ(TakeNextOrder(mixed, index, special), &mixed[0]);
}

TEST(OrderNames, DishNamePartsAndStepIcons)
{
    EXPECT_STREQ(CZacaz::DishNamePart(u"Cacio e pepe"), "_recept_1");
    EXPECT_STREQ(CZacaz::DishNamePart(u"Cacio\\ne pepe"), "_recept_2");
    EXPECT_STREQ(CZacaz::DishNamePart(u"Ca\\ncio\\ne pepe"), "_recept_3");
    EXPECT_STREQ(CZacaz::DishNamePart(u"Cacio e pe\\n"), "_recept_1");
    EXPECT_STREQ(CZacaz::DishNamePart(u"\\nCacio"), "_recept_1");
    EXPECT_EQ(CZacaz::StepIconName("product_other.other_012"), "icon_other.other_012");
    EXPECT_EQ(CZacaz::StepIconName("Devices.electric_stove_6"), "icon_electric_stove");
    EXPECT_EQ(CZacaz::StepIconName("product_vegetables.vegetables_092"), "icon_vegetables.vegetables_092");
}

TEST_F(OrderPanelTest, PanelOfThreeCardsOnTheKitchen)
{
    m_panel.AddZacaz(Record("recepts.recepts_001", 30, 60, 9), false);
    m_panel.AddZacaz(Record("recepts.recepts_003", 30, 60, 16, OrderKind::Gold), true);
    m_panel.AddZacaz(Record("recepts.recepts_002", 30, 60, 3, OrderKind::Silver), true);
    PanelFrames(40, 20.0f);
    RenderFrame("order_panel.png");
    // The open card's cream head and its list paper, the column's closed
    // cards below it.
    EXPECT_GT(Near(690, 70, 790, 110, 250, 240, 215), 500) << "head of the open card";
    EXPECT_GT(Near(690, 160, 790, 280, 255, 250, 240), 2000) << "list paper";
    EXPECT_GT(Near(690, 330, 790, 370, 250, 240, 215), 500) << "second card";
}

}  // namespace

namespace {

// Every recipe of the content (and so every dish name a level or a bonus
// level can order): the card's name, once the card rests in the column,
// ends inside the card's frame and on the screen, and starts right of the
// customer's portrait.
TEST_F(OrderPanelTest, EveryDishNameFitsTheVisiblePartOfItsCard)
{
    std::vector<THolder<CRecept>> recipes;
    {
        const std::string path = KitchenFilePath("recepts.bin");
        THolder<IBlobReader> reader = CreateBlobReader();
        ASSERT_TRUE(reader->Open(path.c_str()));
        ASSERT_TRUE(ReadRecepts(*reader, path.c_str(), recipes));
    }
    ASSERT_EQ(recipes.size(), 122u);
    int customer = 0;
    int small = 0;
    for (const THolder<CRecept>& recipe : recipes) {
        SCOPED_TRACE(recipe->name);
        const THolder<CZacaz> order = m_panel.AddZacaz(Record(recipe->name, 30, 30, 1 + customer++ % 20), false);
        ASSERT_TRUE(order);
        const TAnimationPtr card = order->GetCard();
        ASSERT_TRUE(card);
        // Frames of the level until the card has come to its place.
        for (int frame = 0; frame < 200 && std::fabs(card->GetTransform().x - CReceptPanel::kCardX) > 0.5f; ++frame) {
            m_scene->Update(20.0f);
            m_panel.Update(20.0f);
            order->Update(20.0f);
        }
        card->Update(0.0f);
        ASSERT_NEAR(card->GetTransform().x, CReceptPanel::kCardX, 0.5f);
        const TSmartIPtr<IDrawable, IID_DRAWABLE> head = card->FindChildByName("_head");
        ASSERT_TRUE(head);
        const TRect<int> frame = head->GetBoundingRect();
        // The head's picture is 150 px wide, its frame's inside ends 5 px
        // left of its right edge.
        const int frameInside = frame.right - static_cast<int>(std::lround(5.0f * (frame.right - frame.left) / 150.0f));
        // The top of the patience bar under the name.
        const TAnimationPtr bar = order->GetBar();
        ASSERT_TRUE(bar);
        bar->Update(0.0f);
        const int barTop = bar->GetBoundingRect().top;
        ASSERT_GT(barTop, frame.top);
        int shown = 0;
        for (const char* part : {"_recept_1", "_recept_2", "_recept_3", "_recept_small_1", "_recept_small_2",
                                 "_recept_small_3"}) {
            const TSmartIPtr<IDrawable, IID_DRAWABLE> name = card->FindChildByName(part);
            if (!name || !name->IsVisible())
                continue;
            ++shown;
            small += std::string(part).find("small") != std::string::npos;
            const TRect<int> rect = name->GetBoundingRect();
            // The text's rectangle is its first line's; each written break
            // draws one more line a line's height (and the layout's 1 px of
            // spacing) lower, at the part's size (82 % for the small ones).
            const std::u16string text = card->GetPartText(part);
            int lines = 1;
            for (size_t at = text.find(u"\\n"); at != std::u16string::npos; at = text.find(u"\\n", at + 2))
                ++lines;
            const float scale = std::string(part).find("small") != std::string::npos ? 0.82f : 1.0f;
            const int bottom =
                rect.bottom + static_cast<int>(std::lround((lines - 1) * (rect.bottom - rect.top + 1) * scale));
            EXPECT_LT(rect.right, frameInside) << part;
            EXPECT_LT(rect.right, 800 - 2) << part << " reaches the screen's edge";
            EXPECT_GT(rect.left, frame.left + 60) << part;
            // From top to bottom inside the head's frame and above the
            // patience bar.
            EXPECT_GE(rect.top, frame.top + 3) << part << " above the card's edge";
            EXPECT_LE(bottom, barTop) << part << " over the patience bar";
            EXPECT_LE(bottom, frame.bottom - 3) << part;
        }
        EXPECT_EQ(shown, 1);
        m_panel.RemoveZacaz(order);
    }
    // The smaller size is kept for the few names with a long word.
    EXPECT_LT(small, 20);
}

}  // namespace
