// The restaurant field on the first level's kitchen: its input states, the
// clicks of a player (cards, plate, objects, floor), the order release, the
// hint charge, serving and paying, and the level's end with its statistics.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/animation/INamedPart.h"
#include "framework/animation/TextSprite.h"
#include "framework/core/EngineLog.h"
#include "framework/media/GameSound.h"
#include "framework/resources/Resource.h"
#include "framework/resources/SpriteObjectData.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/kitchen/field/AnimationParts.h"
#include "game/kitchen/field/NameBalloon.h"
#include "game/kitchen/field/Pers.h"
#include "game/kitchen/orders/ReceptPanel.h"
#include "game/kitchen/rules/HintCharge.h"
#include "game/kitchen/rules/RankThresholds.h"
#include "platform/SdlEngine.h"
#include "tests/game/kitchen/play/PlayFixture.h"

namespace {

using namespace GF;
using kitchen_play::PlayTest;

using GameFieldTest = PlayTest;

TEST_F(GameFieldTest, TheLevelStartsWaitingAndIsReadyOnceTheOpeningIsOver)
{
    StartField();
    EXPECT_EQ(m_game->GetInputState(), CGameField::InputState::Waiting);
    for (const THolder<CCookObject>& object : m_game->GetKitchenObjects())
        EXPECT_FALSE(object->IsActive()) << object->GetName();
    // A click while waiting is not read.
    m_input.ClickAt({400.0f, 450.0f});
    Play(1);
    EXPECT_EQ(m_game->GetClock().GetElapsed(), 0.0f);
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetInputState() == CGameField::InputState::Ready; }));
    for (const THolder<CCookObject>& object : m_game->GetKitchenObjects())
        EXPECT_TRUE(object->IsActive()) << object->GetName();
    // The first customer came with the opening.
    EXPECT_EQ(m_game->GetPanel().GetOrderCount(), 1u);
    EXPECT_TRUE(m_game->GetPanel().GetSelected());
}

// The field reads the input it is given, not the process-wide mouse and
// key set: a click given at the first step's object claims the step and its
// pointer lights the object while the mouse stands elsewhere with a press
// pending, which is left to whoever takes it.
TEST_F(GameFieldTest, TheFieldReadsTheInputItIsGivenNotTheProcessWideMouse)
{
    StartPlaying();
    const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
    ASSERT_TRUE(order);
    const THolder<CCookObject> object = Object(order->Rules().GetIngredient(0).objectName);
    ASSERT_TRUE(object);
    ASSERT_TRUE(PlayUntil([&] { return object->IsUsable() && object->IsActive(); }));
    GF::GetMouse()->SetPosition(5.0f, 595.0f);
    GF::GetKeyset()->SetState(GF::CKeyset::KEY_LBUTTON, 1);
    const TPoint<float> on = PointOn(object);
    m_input.MoveTo(on.x, on.y);
    Play(60);
    EXPECT_TRUE(object->IsHighlighted());
    const int claimed = order->Rules().GetClaimedSteps();
    Click(on);
    EXPECT_EQ(order->Rules().GetClaimedSteps(), claimed + 1);
    EXPECT_TRUE(GF::GetKeyset()->TakeState(GF::CKeyset::KEY_LBUTTON)) << "the key set's press is not the field's";
}

// The object under the resting pointer is searched for again only when the
// pointer moves or something the search reads of an object under it
// changes: it follows an object made unusable and usable again, hidden and
// shown, moved or shrunk to nothing and put back, and a pointer moved off
// and back, with no frame between the changes.
TEST_F(GameFieldTest, TheObjectUnderTheRestingPointerFollowsEveryChangeTheSearchReads)
{
    StartPlaying();
    const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
    ASSERT_TRUE(order);
    const THolder<CCookObject> object = Object(order->Rules().GetIngredient(0).objectName);
    ASSERT_TRUE(object);
    ASSERT_TRUE(object->GetAnimation());
    ASSERT_TRUE(PlayUntil([&] { return object->IsUsable() && object->IsActive(); }));
    const TPoint<float> on = PointOn(object);
    m_input.MoveTo(on.x, on.y);
    const TAnimationPtr animation = object->GetAnimation();
    const CPropertiesTransform placed = animation->GetTransform();
    struct Step {
        const char* what;
        std::function<void()> change;
        bool hit;
    };
    const Step steps[] = {
        {"resting", [] {}, true},
        {"resting still", [] {}, true},
        {"unusable", [&] { object->SetUsable(false); }, false},
        {"usable again", [&] { object->SetUsable(true); }, true},
        {"hidden", [&] { object->SetActive(false); }, false},
        {"shown", [&] { object->SetActive(true); }, true},
        {"moved away", [&] { animation->SetPosition(placed.x + 2000.0f, placed.y); }, false},
        {"moved back", [&] { animation->SetPosition(placed.x, placed.y); }, true},
        {"shrunk to nothing", [&] { animation->SetScale(0.0f, 0.0f); }, false},
        {"full size", [&] { animation->SetScale(placed.scaleX, placed.scaleY); }, true},
        {"pointer off", [&] { m_input.MoveTo(on.x + 2000.0f, on.y); }, false},
        {"pointer back", [&] { m_input.MoveTo(on.x, on.y); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(m_game->ObjectUnderPointer().Get(), step.hit ? object.Get() : nullptr);
        EXPECT_EQ(m_game->ObjectUnderPointer().Get(), m_game->FindObjectAt(m_input.Pointer()).Get());
    }
}

TEST_F(GameFieldTest, LevelOneNeverShowsMoreThanOneCustomer)
{
    StartPlaying(1);
    Play(600);
    EXPECT_EQ(m_game->GetPanel().GetOrderCount(), 1u);
}

// The served card stays on the panel while its dish flies to it and it is
// paid: it still counts, so the next customer comes only once it has left.
TEST_F(GameFieldTest, LevelOneShowsOneCustomerAlsoWhileADishIsServed)
{
    StartPlaying(1);
    const THolder<CZacaz> first = m_game->GetPanel().GetSelected();
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrder());
    int servingFrames = 0;
    ASSERT_TRUE(PlayUntil(
        [&] {
            EXPECT_LE(m_game->GetPanel().GetOrderCount(), 1u);
            servingFrames += m_game->GetPanel().Contains(first) ? 1 : 0;
            return !m_game->GetPanel().Contains(first);
        },
        1000));
    // The serving took its time (the walk, the dish's flight, the pay).
    EXPECT_GT(servingFrames, 50);
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetPanel().GetOrderCount() == 1; }, 50));
    EXPECT_NE(m_game->GetPanel().GetOrders().front().Get(), first.Get());
    // The next customer's card is selected for the player, as the level's
    // first was, and the clicks on its ingredients cook it.
    EXPECT_EQ(m_game->GetPanel().GetSelected().Get(), m_game->GetPanel().GetOrders().front().Get());
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrder());
}

// Each arriving customer turns the order stand once ("_rotate", 100 to 1100
// ms of its clock); between customers it stands still and free to turn.
TEST_F(GameFieldTest, EachArrivingCustomerTurnsTheOrderStand)
{
    StartField(2);
    const TAnimationPtr stand = FieldParts::Content(m_display, "vertushka");
    ASSERT_TRUE(stand);
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetPanel().GetOrderCount() == 1; }, 500));
    const auto turning = [&] { return stand->GetCurrentTime() > 100.0f && !stand->IsFinished(); };
    Play(5);
    EXPECT_TRUE(turning()) << stand->GetCurrentTime();
    ASSERT_TRUE(PlayUntil([&] { return stand->IsFinished(); }, 100));
    EXPECT_FLOAT_EQ(stand->GetCurrentTime(), 1099.0f);
    // The second customer turns it again.
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetPanel().GetOrderCount() == 2; }, 1000));
    Play(5);
    EXPECT_TRUE(turning()) << stand->GetCurrentTime();
}

// Standing idle, the cook blinks every six to nine seconds: her idle pose
// ends, the blink plays once, and the next blink plays it again.
TEST_F(GameFieldTest, AnIdleCookBlinksAgainAndAgain)
{
    StartPlaying(1);
    const THolder<CPers> cook = m_game->GetCook();
    ASSERT_TRUE(PlayUntil([&] { return m_game->IsCookQueueEmpty() && cook->GetState() == CPers::State::Idle; }));
    int blinks = 0;
    bool wasBlinking = false;
    for (int frame = 0; frame < 1200 && blinks < 2; ++frame) {
        Play(1);
        const bool blinking = cook->GetAnimationIndex() == CPers::kBlink && !cook->GetAnimation()->IsFinished();
        blinks += blinking && !wasBlinking ? 1 : 0;
        wasBlinking = blinking;
    }
    EXPECT_EQ(blinks, 2);
}

// Play stops (a pause, the level's end): the plate's running part stands
// still on its frame and goes on from there when play resumes.
TEST_F(GameFieldTest, StoppedPlayHoldsThePlatesAnimationAndResumesIt)
{
    StartPlaying(1);
    const TAnimationPtr plate = m_game->GetPlate();
    ASSERT_TRUE(plate->PlayByName("_work", 0, false));
    Play(5);
    m_game->StopPlay(true);
    const float held = plate->GetCurrentTime();
    Play(20);
    EXPECT_FLOAT_EQ(plate->GetCurrentTime(), held);
    EXPECT_FALSE(plate->IsFinished());
    m_game->StopPlay(false);
    Play(5);
    EXPECT_GT(plate->GetCurrentTime(), held);
    ASSERT_TRUE(PlayUntil([&] { return plate->IsFinished(); }, 100));
    // A stop when nothing runs leaves the plate as it is: what it plays
    // next runs.
    m_game->StopPlay(true);
    ASSERT_TRUE(plate->PlayByName("_work", 0, false));
    const float start = plate->GetCurrentTime();
    Play(5);
    EXPECT_GT(plate->GetCurrentTime(), start);
    m_game->StopPlay(false);
}

TEST_F(GameFieldTest, OtherLevelsReleaseUpToThreeAndStretchTheIntervalInTheLastQuarter)
{
    StartPlaying(2);
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetPanel().GetOrderCount() == 3; }, 1000));
    Play(600);
    EXPECT_EQ(m_game->GetPanel().GetOrderCount(), 3u);

    // In the last quarter the timer runs at 0.6 of the frame time.
    const float time = m_game->GetLevel().time;
    while (m_game->GetClock().GetElapsed() < 0.76f * time)
        m_game->Update(1000.0f);
    ASSERT_TRUE(m_game->GetClock().IsHurry() || PlayUntil([&] { return m_game->GetClock().IsHurry(); }, 200));
    const float before = m_game->GetClock().GetOrderTimer();
    Play(10);
    EXPECT_NEAR(m_game->GetClock().GetOrderTimer() - before, 10 * 20.0f * CLevelClock::kHurryPace, 0.01f);
}

TEST_F(GameFieldTest, AClickOnTheFloorWalksTheCookAndTheGridEdgeIsNotFloor)
{
    StartPlaying();
    const CFieldGeometry::Quad& quad = m_game->GetGeometry()->quad;
    // The floor's front-left corner maps to the grid's edge.
    Click({quad[4], quad[5]});
    EXPECT_TRUE(m_game->IsCookQueueEmpty());
    const TPoint<float> p = FloorMath::GridToScreen(quad, {3.5f, 12.5f});
    Click(p);
    ASSERT_FALSE(m_game->IsCookQueueEmpty());
    ASSERT_TRUE(PlayUntil([&] { return m_game->IsCookQueueEmpty(); }));
    EXPECT_EQ(m_game->GetCook()->GetCell(), (TPoint<int>{3, 12}));
}

TEST_F(GameFieldTest, AClickStormIsCappedAndTheSurplusIsDroppedWhole)
{
    StartPlaying();
    const CFieldGeometry::Quad& quad = m_game->GetGeometry()->quad;
    const TPoint<float> far = FloorMath::GridToScreen(quad, {2.5f, 13.5f});
    const TPoint<float> near = FloorMath::GridToScreen(quad, {13.5f, 3.5f});
    for (int i = 0; i < 500; ++i)
        m_game->OnClick(i % 2 ? far : near);
    EXPECT_EQ(m_game->CookQueueSize(), CGameField::kMaxQueuedActions);
    // An object click on the full queue claims nothing.
    const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
    ASSERT_TRUE(order);
    const THolder<CCookObject> pasta = Object("product_other.other_012");
    m_game->OnClick(PointOn(pasta));
    EXPECT_EQ(order->Rules().GetClaimedSteps(), 0);
    EXPECT_TRUE(pasta->IsUsable());
    EXPECT_EQ(m_game->CookQueueSize(), CGameField::kMaxQueuedActions);
}

TEST_F(GameFieldTest, TheSameClickWorksWhileTheCookIsBusy)
{
    StartPlaying();
    const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
    ASSERT_TRUE(order);
    const CFieldGeometry::Quad& quad = m_game->GetGeometry()->quad;
    Click(FloorMath::GridToScreen(quad, {2.5f, 13.5f}));
    ASSERT_FALSE(m_game->IsCookQueueEmpty());
    // The ingredient click is appended behind the walk; the store is taken
    // for the order and is not offered again before the cook reaches it.
    const THolder<CCookObject> pasta = Object("product_other.other_012");
    Click(PointOn(pasta));
    EXPECT_EQ(order->Rules().GetClaimedSteps(), 1);
    EXPECT_EQ(m_game->CookQueueSize(), 3u);
    EXPECT_FALSE(pasta->IsUsable());
}

TEST_F(GameFieldTest, AWrongClickWaitsForAnEmptyQueueAndTheCookShakesHerHead)
{
    StartPlaying();
    // The plate without a ready order, on its rectangle's edge.
    const TRect<int> plate = m_game->GetPlate()->GetBoundingRect();
    Click({static_cast<float>(plate.left), static_cast<float>(plate.top)});
    ASSERT_EQ(m_game->CookQueueSize(), 1u);
    EXPECT_EQ(m_game->GetCook()->GetAnimationIndex(), CPers::kCancel);
    // Not again while the queue runs.
    Click(PlatePoint());
    EXPECT_EQ(m_game->CookQueueSize(), 1u);
    ASSERT_TRUE(PlayUntil([&] { return m_game->IsCookQueueEmpty(); }));
    // An object the order does not need yet: the saucepan before its
    // ingredients.
    Click(PointOn(Object("Devices.saucepan")));
    EXPECT_EQ(m_game->CookQueueSize(), 1u);
    EXPECT_EQ(m_game->GetPanel().GetSelected()->Rules().GetClaimedSteps(), 0);
}

// The level's sounds are read and decoded while it loads: no frame of the
// level decodes one (which would stall that frame), from the opening
// through a dish cooked, served and paid, a wrong click and the cook's
// grumbling when kept waiting.
TEST_F(GameFieldTest, NoFrameOfTheLevelDecodesASound)
{
    auto* sdl = dynamic_cast<SdlEngine*>(m_engine);
    ASSERT_NE(sdl, nullptr);
    StartField();
    const uint64_t atLoad = sdl->Sound().Decodes();
    EXPECT_GT(atLoad, 0u) << "the level's sounds are made ready with it";
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetInputState() == CGameField::InputState::Ready; }));
    const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
    ASSERT_TRUE(order);
    // The saucepan before its ingredients: the cook says no.
    Click(PointOn(Object("Devices.saucepan")));
    Play(100);
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrder());
    ASSERT_TRUE(PlayUntil([&] { return order->IsPaid(); }));
    // Long enough idle for the cook to say she is waiting.
    Play(1000);
    EXPECT_EQ(sdl->Sound().Decodes(), atLoad);
}

// An order is paid at its field's level number (a later restaurant pays
// more for the same dish), whatever the process-wide player's record says.
TEST_F(GameFieldTest, AnOrderIsPaidAtItsFieldsLevelNumber)
{
    constexpr int kLevel = 6;
    ASSERT_NE(RestaurantOfLevel(kLevel), RestaurantOfLevel(1));
    StartPlaying(kLevel);
    const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
    ASSERT_TRUE(order);
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrder());
    ASSERT_TRUE(PlayUntil([&] { return !m_game->GetPanel().Contains(order) && !m_game->Flights().HasFlyObjects(); }));
    const OrderPayment payment = order->Rules().ComputePayment(kLevel);
    EXPECT_NE(payment.base, order->Rules().ComputePayment(1).base);
    EXPECT_EQ(m_game->GetMoney(), payment.base + payment.tip);
}

TEST_F(GameFieldTest, ServingAnOrderPaysItsBaseAndTipWhenTheCoinsLand)
{
    StartPlaying();
    const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
    ASSERT_TRUE(order);
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrder());
    const float patience = order->Rules().GetPatience();
    // The serving action: a sign over the plate until it starts, then the
    // dish flies to the card and stays in its recipe place once paid.
    const TActionPtr held = m_game->GetTaskPicture(m_game->GetSession().GetQueue().GetQueue().back().id);
    const auto* serving = dynamic_cast<const CShowZacazAction*>(held.Get());
    ASSERT_NE(serving, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return order->IsPaid(); }));
    ASSERT_TRUE(serving->GetDish());
    EXPECT_TRUE(serving->GetDish()->GetContainer());
    EXPECT_TRUE(serving->IsPaying());
    const OrderPayment payment = order->Rules().ComputePayment(1);
    EXPECT_GT(payment.base, 0);
    ASSERT_TRUE(PlayUntil([&] { return !m_game->GetPanel().Contains(order) && !m_game->Flights().HasFlyObjects(); }));
    EXPECT_EQ(m_game->GetMoney(), payment.base + payment.tip);
    EXPECT_EQ(m_game->GetTally().GetOrdersServed(), 1);
    EXPECT_EQ(m_game->GetTally().GetHearts(), static_cast<int>(patience * 7.0f));
    EXPECT_EQ(m_game->GetTally().GetQuickOrders(), patience >= 0.5f ? 1 : 0);
    EXPECT_FLOAT_EQ(m_game->GetTally().GetServedValue(), static_cast<float>(payment.base));
    // Four of the five steps are ingredients.
    EXPECT_EQ(m_game->GetTally().GetServedIngredients(), 4);
    // The next customer comes once the card is free.
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetPanel().GetOrderCount() == 1; }, 50));
}

// A paid order's coins are its level session's payments: each flies as a
// picture among the field's flights and is credited in the frame it lands,
// not as it leaves; the payments the session counts in the air are coins
// still among the flights.
TEST_F(GameFieldTest, APaidOrdersCoinsAreTheSessionsPaymentsCreditedAsEachLands)
{
    StartPlaying();
    const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
    ASSERT_TRUE(order);
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrder());
    ASSERT_TRUE(PlayUntil([&] { return order->IsPaid(); }));
    const OrderPayment payment = order->Rules().ComputePayment(1);
    const KitchenSession& session = m_game->GetSession();
    EXPECT_GE(session.GetPaymentsInAir(), CZacaz::kCoinCount);
    EXPECT_EQ(m_game->GetMoney(), 0) << "nothing is credited as the coins leave";
    int money = 0;
    int credits = 0;
    for (int frame = 0; frame < 200 && session.GetPaymentsInAir() > 0; ++frame) {
        Play(1);
        EXPECT_LE(static_cast<size_t>(session.GetPaymentsInAir()), m_game->Flights().FlyObjectCount());
        if (m_game->GetMoney() != money) {
            money = m_game->GetMoney();
            ++credits;
        }
    }
    EXPECT_EQ(session.GetPaymentsInAir(), 0);
    EXPECT_EQ(money, payment.base + payment.tip);
    EXPECT_GE(credits, 2) << "credited coin by coin, as they land over a second";
}

// The coins a paid order shows are the session's payment: one picture for
// each of its coins, in its order, each flying after the wait and for the
// time the session drew and keeps for it.
TEST_F(GameFieldTest, ThePaidCoinsShownCarryTheSessionsNumbers)
{
    StartPlaying();
    const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
    ASSERT_TRUE(order);
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrder());
    ASSERT_TRUE(PlayUntil([&] { return order->IsPaid(); }));
    const ServedPayment& paid = m_game->GetSession().GetLastPayment();
    EXPECT_EQ(paid.order, order->GetId());
    const std::vector<THolder<CFlyObject>>& pictures = m_game->GetCoinPictures();
    ASSERT_EQ(pictures.size(), paid.coins.size());
    ASSERT_GT(pictures.size(), static_cast<size_t>(CZacaz::kCoinCount));
    std::set<float> times;
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE("coin " + std::to_string(i));
        EXPECT_EQ(pictures[i]->GetDuration(), paid.coins[i].flightMs);
        EXPECT_EQ(pictures[i]->GetDelay(), paid.coins[i].delayMs);
        EXPECT_TRUE(pictures[i]->GetFirstTarget());
        times.insert(paid.coins[i].flightMs);
    }
    EXPECT_GT(times.size(), 1u) << "each coin's time is a draw of its own";
}

// The session keeps the delivery plate's parts as clocks of their lengths:
// frame for frame the plate stands still in the session when its picture
// does, through an order cooked (its ingredients landing work the plate),
// served (it opens and closes) and another order picked (it turns).
TEST_F(GameFieldTest, TheSessionsPlateStandsStillWhenThePictureDoes)
{
    // (The first level has one customer at a time.)
    StartPlaying(2);
    const TAnimationPtr plate = m_game->GetPlate();
    ASSERT_TRUE(plate);
    int frames = 0;
    int busy = 0;
    m_afterFrame = [&] {
        ++frames;
        busy += !plate->IsFinished();
        EXPECT_EQ(m_game->GetSession().IsPlateFinished(), plate->IsFinished()) << "frame " << frames;
    };
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrder());
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetPanel().GetOrderCount() >= 2; }, 6000));
    ASSERT_TRUE(PlayUntil([&] { return plate->IsFinished() && m_game->GetPanel().IsIdle(); }));
    const THolder<CZacaz> selected = m_game->GetPanel().GetSelected();
    THolder<CZacaz> other;
    for (const THolder<CZacaz>& order : m_game->GetPanel().GetOrders())
        if (order.Get() != selected.Get())
            other = order;
    ASSERT_TRUE(other);
    const TRect<int> r = other->GetCard()->GetBoundingRect();
    Click({static_cast<float>(r.left + r.right) / 2.0f, static_cast<float>(r.top + 10)});
    ASSERT_EQ(m_game->GetPanel().GetSelected().Get(), other.Get());
    EXPECT_FALSE(plate->IsFinished()) << "the plate turns";
    Play(30);
    m_afterFrame = nullptr;
    EXPECT_GT(busy, 30);
}

// The cook's queue keeps the plate's opening as a clock of the part's
// length: frame for frame the clock has ended when the plate has, in play
// and under a page that covers the level in the frame the plate reaches its
// last millisecond (play stopped, the plate held, the shared scene still
// stepping it: the step notes its end).
TEST_F(GameFieldTest, TheServingsPlateClockEndsWithThePlateInPlayAndUnderAPage)
{
    StartPlaying();
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrder());
    const auto serving = [&]() -> const CookTask* {
        const auto& queue = m_game->GetSession().GetQueue().GetQueue();
        return !queue.empty() && queue.front().kind == CookTask::Kind::Serve ? &queue.front() : nullptr;
    };
    ASSERT_TRUE(PlayUntil([&] { return serving() != nullptr; }));
    const TAnimationPtr plate = m_game->GetPlate();
    ASSERT_TRUE(plate);
    bool paged = false;
    for (int frame = 0; frame < 60 && serving() && serving()->flight == 0; ++frame) {
        const AnimationClock& clock = serving()->clock;
        EXPECT_EQ(clock.finished, plate->IsFinished()) << frame;
        if (!paged && !clock.finished && clock.time == clock.end) {
            paged = true;
            m_game->StopPlay(true);
            for (int i = 0; i < 3; ++i) {
                m_game->UpdateIdle(20.0f);
                m_scene->Update(20.0f);
                EXPECT_EQ(serving()->clock.finished, plate->IsFinished()) << "under the page, " << i;
            }
            m_game->StopPlay(false);
        }
        Play(1);
    }
    EXPECT_TRUE(paged);
    ASSERT_TRUE(serving());
    EXPECT_NE(serving()->flight, 0);
}

// The served dish rests in its card's recipe place from the end of its
// flight until the card leaves. Each frame looked at is drawn twice, with
// the dish and without it, so that what differs is the dish alone: it is
// drawn at the place on the card, and nothing of it at the screen's top left
// corner (a dish placed at the screen position (0, 0) instead of at its
// place stood there for a second after every serve).
TEST_F(GameFieldTest, TheServedDishIsDrawnOnItsCardAndNotInTheCorner)
{
    StartPlaying();
    const THolder<CZacaz> order = m_game->GetPanel().GetSelected();
    ASSERT_TRUE(order);
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrder());
    const TActionPtr held = m_game->GetTaskPicture(m_game->GetSession().GetQueue().GetQueue().back().id);
    const auto* serving = dynamic_cast<const CShowZacazAction*>(held.Get());
    ASSERT_NE(serving, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return order->IsPaid(); }));
    const TAnimationPtr dish = serving->GetDish();
    ASSERT_TRUE(dish);
    // The mean difference per channel of the two drawings over a box.
    const auto differs = [this](const std::vector<uint32_t>& with, int x0, int y0, int x1, int y1) {
        long long sum = 0;
        long long count = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, 600); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, 800); ++x) {
                const uint32_t a = with[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)];
                const uint32_t b = Pixel(x, y);
                for (int shift = 0; shift < 24; shift += 8)
                    sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
                count += 3;
            }
        return count == 0 ? 0.0 : static_cast<double>(sum) / static_cast<double>(count);
    };
    const TAnimationPtr card = order->GetCard();
    ASSERT_TRUE(card);
    int looks = 0;
    for (int frame = 0; frame < 60 && m_game->GetPanel().Contains(order) && card->IsVisible();
         frame += 6, Play(6)) {
        SCOPED_TRACE(frame);
        TPoint<float> place{};
        ASSERT_TRUE(FieldParts::PartPosition(order->GetList(), "_recept_place", place));
        ASSERT_GT(place.x, 100.0f);
        ASSERT_GT(place.y, 100.0f);
        const TRect<int> drawn = dish->GetBoundingRect();
        EXPECT_NEAR(static_cast<float>(drawn.left + drawn.right) / 2.0f, place.x, 12.0f);
        EXPECT_NEAR(static_cast<float>(drawn.top + drawn.bottom) / 2.0f, place.y, 12.0f);
        ASSERT_NO_FATAL_FAILURE(RenderFrame("served_dish.png"));
        const std::vector<uint32_t> with = m_pixels;
        dish->SetChildrenVisible(false);
        ASSERT_NO_FATAL_FAILURE(RenderFrame("served_dish_hidden.png"));
        dish->SetChildrenVisible(true);
        const int px = static_cast<int>(place.x);
        const int py = static_cast<int>(place.y);
        EXPECT_GT(differs(with, px - 12, py - 12, px + 12, py + 12), 20.0) << "no dish on the card";
        EXPECT_LT(differs(with, 0, 0, 80, 80), 0.5) << "a dish in the corner";
        ++looks;
    }
    EXPECT_GE(looks, 4);
}

TEST_F(GameFieldTest, EveryPictureOfTheCooksPosesIsDecodedWithTheLevel)
{
    StartPlaying();
    // A pose's later pictures (a blink, the next step) are shown first
    // during play: none of them is decoded in that frame.
    const THolder<Eng::CResource> resource = Eng::CResource::Instance();
    int pictures = 0;
    for (const std::string& name : CPers::AnimationNames()) {
        if (name.empty())
            continue;
        const THolder<IAnimationData> data = resource->GetAnimationData(name);
        ASSERT_TRUE(data) << name;
        for (int part = 0; part < data->GetObjectDataCount(); ++part) {
            const THolder<IObjectData> object = data->GetObjectData(part);
            if (!object || !dynamic_cast<Eng::CSpriteObjectData*>(object.Get()))
                continue;
            const auto keys = object->GetIDResourceKeys();
            if (!keys)
                continue;
            for (const auto& key : keys->Get()) {
                ASSERT_GE(key.value, 0) << name;
                ASSERT_LT(static_cast<size_t>(key.value), resource->Images().size()) << name;
                const int texture = resource->Images()[static_cast<size_t>(key.value)]->textureIndex;
                EXPECT_TRUE(m_textures.IsLoaded(texture) || m_textures.IsPreloaded(texture))
                    << name << " picture " << key.value;
                ++pictures;
            }
        }
    }
    // Some pose has more than its first picture.
    EXPECT_GT(pictures, 10);
}

TEST_F(GameFieldTest, TheHintChargesForThirtySecondsAndPointsAtWhatTheOrderNeeds)
{
    StartPlaying();
    // The icon shown when the charge is full is read with the level, not
    // during play.
    EXPECT_TRUE(m_game->GetEffects().KeepsFile("Particle\\hint_icon.fgp"));
    // So are the pictures of the cook's balloons: the first balloon, during
    // play, loads nothing in its frame.
    for (const char* picture : {"baloon_1", "baloon_2", "baloon_3"}) {
        int texture = -1;
        for (const THolder<Eng::CEngSpriteInfo>& image : Eng::CResource::Instance()->Images())
            if (image->name == picture)
                texture = image->textureIndex;
        ASSERT_GE(texture, 0) << picture;
        EXPECT_TRUE(m_textures.IsLoaded(texture)) << picture;
    }
    // A hint before the charge does nothing.
    m_game->UseHint();
    EXPECT_EQ(m_game->GetTally().GetHintsUsed(), 0);
    const size_t parallel = m_game->Actions().ParallelCount();
    while (m_game->GetHintCharge() + 20.0f < CHintCharge::kFullMs)
        Play(1);
    m_game->UseHint();
    EXPECT_EQ(m_game->GetTally().GetHintsUsed(), 0);
    Play(1);
    ASSERT_GE(m_game->GetHintCharge(), CHintCharge::kFullMs);
    m_game->UseHint();
    EXPECT_EQ(m_game->GetTally().GetHintsUsed(), 1);
    EXPECT_EQ(m_game->GetHintCharge(), 0.0f);
    EXPECT_GE(m_game->Actions().ParallelCount(), parallel + 1);
    // The second use right after finds the charge empty.
    m_game->UseHint();
    EXPECT_EQ(m_game->GetTally().GetHintsUsed(), 1);
}

// The bar under the hint button shows the charge's share of its length
// frame by frame, holds its last frame once the charge is full, and goes
// back to its first frame when a hint is used.
TEST_F(GameFieldTest, TheHintBarShowsTheChargesShareOfItsLength)
{
    StartPlaying();
    const TAnimationPtr bar = FieldParts::Content(m_display, "_delivery_progres");
    ASSERT_TRUE(bar);
    const THolder<IAnimationData> data = bar->GetObjectData();
    ASSERT_TRUE(data);
    const THolder<INamedPart> idle = data->FindNamedPart("_idle");
    ASSERT_TRUE(idle);
    // As the bar's clock plays the part: to one before its end.
    const float length = idle->GetEndTime() - 1.0f - idle->GetStartTime();
    ASSERT_GT(length, 0.0f);
    const auto expected = [&] { return std::min(length * m_game->GetHintCharge() / CHintCharge::kFullMs, length); };
    for (int i = 0; i < 100; ++i) {
        Play(1);
        ASSERT_NEAR(bar->GetCurrentTime(), expected(), 0.01f) << "frame " << i;
    }
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetHintCharge() >= CHintCharge::kFullMs; }));
    Play(1);
    EXPECT_EQ(bar->GetCurrentTime(), length);
    Play(30);
    EXPECT_EQ(bar->GetCurrentTime(), length);
    m_game->UseHint();
    ASSERT_EQ(m_game->GetTally().GetHintsUsed(), 1);
    EXPECT_EQ(bar->GetCurrentTime(), 0.0f);
    Play(1);
    EXPECT_NEAR(bar->GetCurrentTime(), expected(), 0.01f);
}

// A frame shown again is left as it stands only while the animation stands
// frozen at it: hidden, playing or at another time, it is shown.
TEST_F(GameFieldTest, AStillFrameIsShownUnlessTheAnimationStandsFrozenAtIt)
{
    StartField();
    const TAnimationPtr bar = FieldParts::Content(m_display, "_delivery_progres");
    ASSERT_TRUE(bar);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool shown;
    };
    const Case cases[] = {
        {"frozen there", [] {}, false},
        {"hidden", [&] { bar->SetVisible(false); }, true},
        {"playing", [&] { bar->PlayByName("_idle", 0, false); }, true},
        {"at another time", [&] { bar->ShowFrame(100.0f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar->ShowFrame(500.0f);
        m_scene->Update(20.0f);
        c.change();
        m_scene->Update(20.0f);
        ASSERT_EQ(bar->GetTransform().changed, 0u);
        FieldParts::ShowStillFrame(bar, 500.0f);
        // Shown: its placement is marked changed for its drawables.
        EXPECT_EQ(bar->GetTransform().changed != 0, c.shown);
        EXPECT_TRUE(bar->IsVisible());
        EXPECT_TRUE(bar->IsFinished());
        EXPECT_EQ(bar->GetCurrentTime(), 500.0f);
    }
}

TEST_F(GameFieldTest, AHintWithNothingToPointAtCountsAndKeepsTheCharge)
{
    StartPlaying();
    m_game->GetPanel().Select(THolder<CZacaz>());
    while (m_game->GetHintCharge() < CHintCharge::kFullMs)
        Play(1);
    m_game->UseHint();
    EXPECT_EQ(m_game->GetTally().GetHintsUsed(), 1);
    EXPECT_GE(m_game->GetHintCharge(), CHintCharge::kFullMs);
}

TEST_F(GameFieldTest, TheLevelEndsWhenTimeIsUpAndTheLastCustomerHasLeft)
{
    StartPlaying();
    const float time = m_game->GetLevel().time;
    while (m_game->GetClock().GetElapsed() < time)
        m_game->Update(500.0f);
    Play(1);
    EXPECT_TRUE(m_game->GetClock().AreOrdersClosed());
    EXPECT_TRUE(m_game->GetPanel().IsClosing());
    // The customer still waits: her patience drains, then 10 s of grace.
    EXPECT_FALSE(m_game->IsLevelOver());
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetInputState() == CGameField::InputState::LevelOver; }, 5000, 50.0f));
    EXPECT_FALSE(m_game->IsLevelOver());
    ASSERT_TRUE(PlayUntil([&] { return m_game->IsLevelOver(); }, 100));
    EXPECT_TRUE(m_game->IsPaused());
    const LevelResult& result = m_game->GetResult();
    EXPECT_FALSE(result.bonus);
    const std::string pairs = result.Pairs();
    for (const char* key : {"zacaz_count", "score", "ingridient_count", "zacaz_complete_count", "int_time_zacaz",
                            "zacaz_complete_cost", "quick_zacaz_count", "heart_count", "rang", "hint_count"})
        EXPECT_NE(pairs.find(std::string(" ") + key + "="), std::string::npos) << key;
    EXPECT_EQ(result.orders, static_cast<int>(m_game->GetLevel().orders.size()));
    EXPECT_EQ(result.score, 0);
    EXPECT_EQ(result.rank, 0);
}

// The night falls over the back wall when the orders close; a won level
// lifts it again ("_hide" of the dark overlay, 2100 to 2700 ms), and the
// plate stands still once the level is over.
TEST_F(GameFieldTest, TheNightFallsAtClosingAndAWonLevelLiftsIt)
{
    StartPlaying();
    const TAnimationPtr dark = m_game->GetWallClock().GetDark();
    ASSERT_TRUE(dark);
    EXPECT_LT(dark->GetCurrentTime(), 100.0f);
    // Gold, one star a call: the last customers then wait half as long.
    for (int star = 0; star < 3; ++star)
        m_game->AddMoney(star == 0 ? m_game->GetLevel().threshold3 : 0);
    ASSERT_EQ(m_game->GetRank(), 3);
    // The level clock stands while the gold award's text plays.
    ASSERT_TRUE(m_game->GetAwardText());
    EXPECT_FLOAT_EQ(m_game->GetClockPause(),
                    m_game->GetAwardText()->GetEndTime() - m_game->GetAwardText()->GetStartTime());
    while (m_game->GetClock().GetElapsed() < m_game->GetLevel().time)
        m_game->Update(500.0f);
    Play(60);
    ASSERT_TRUE(m_game->GetClock().AreOrdersClosed());
    EXPECT_FLOAT_EQ(m_game->GetPanel().GetSpeedFactor(), 2.0f);
    EXPECT_GT(dark->GetCurrentTime(), 100.0f);
    EXPECT_LE(dark->GetCurrentTime(), 2100.0f);
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetInputState() == CGameField::InputState::LevelOver; }, 5000, 50.0f));
    Play(5);
    EXPECT_GT(dark->GetCurrentTime(), 2100.0f);
    ASSERT_TRUE(PlayUntil([&] { return dark->IsFinished(); }, 100));
    EXPECT_FLOAT_EQ(dark->GetCurrentTime(), 2699.0f);
    ASSERT_TRUE(PlayUntil([&] { return m_game->IsLevelOver(); }, 200));
    const TAnimationPtr plate = m_game->GetPlate();
    ASSERT_TRUE(plate);
    if (!plate->IsFinished()) {
        const float held = plate->GetCurrentTime();
        Play(10);
        EXPECT_FLOAT_EQ(plate->GetCurrentTime(), held);
    }
}

// The session keeps the panel's cards, their fly-offs and the award text's
// end as models the field's pictures show: after every frame (of the field
// and of the scene) they agree, through awards that hurry each other, a
// served card and the customers lost after the closing.
TEST_F(GameFieldTest, TheSessionsCardsFlyOffsAndAwardFollowTheirPicturesFrameForFrame)
{
    StartPlaying(2);
    int frames = 0;
    int mismatches = 0;
    bool awarded = false;
    size_t mostFlyOffs = 0;
    m_afterFrame = [&] {
        ++frames;
        const KitchenSession& session = m_game->GetSession();
        const TAnimationPtr& text = m_game->GetAwardText();
        const bool playing = text && !text->IsFinished();
        awarded = awarded || playing;
        mostFlyOffs = std::max(mostFlyOffs, m_game->GetLeavingCardFlights());
        if (session.IsAwardPlaying() != playing ||
            static_cast<size_t>(session.GetOrders().GetFlyOffsInAir()) != m_game->GetLeavingCardFlights() ||
            static_cast<size_t>(session.GetOrders().GetCardCount()) != m_game->GetPanel().GetOrderCount()) {
            if (mismatches++ == 0)
                ADD_FAILURE() << "frame " << frames << ": award " << session.IsAwardPlaying() << " / " << playing
                              << ", fly-offs " << session.GetOrders().GetFlyOffsInAir() << " / "
                              << m_game->GetLeavingCardFlights() << ", cards " << session.GetOrders().GetCardCount()
                              << " / " << m_game->GetPanel().GetOrderCount();
        }
    };
    ASSERT_NO_FATAL_FAILURE(CookSelectedOrder());
    // Bronze, silver and gold, a call each, the later ones hurrying the
    // texts before them.
    m_game->AddMoney(m_game->GetLevel().threshold3);
    Play(20, 40.0f);
    m_game->AddMoney(0);
    Play(3, 40.0f);
    m_game->AddMoney(0);
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetClock().AreOrdersClosed(); }, 10000, 40.0f));
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetInputState() == CGameField::InputState::LevelOver; }, 5000, 16.0f));
    EXPECT_TRUE(awarded);
    EXPECT_GT(mostFlyOffs, 0u);
    EXPECT_EQ(mismatches, 0);
    m_afterFrame = {};
}

TEST_F(GameFieldTest, ALevelWhoseOrdersCanNeverBeMadeStillEnds)
{
    StartPlaying();
    // From now on no recipe of the level is known (a level made for dishes
    // the game lacks): no further customer can be made.
    ReleaseRecepts();
    THolder<CRecept> other(new CRecept());
    other->name = "recepts.not_in_this_level";
    RegisterRecept(other);
    ASSERT_TRUE(m_game->GetPanel().GetSelected());
    // The first customer waits for a dish whose steps are never clicked.
    while (m_game->GetClock().GetElapsed() < m_game->GetLevel().time)
        m_game->Update(500.0f);
    ASSERT_TRUE(PlayUntil([&] { return m_game->IsLevelOver(); }, 5000, 50.0f));
    EXPECT_EQ(m_game->GetResult().ordersServed, 0);
}

TEST_F(GameFieldTest, HoverNamesTheObjectInABalloonAndMovingHidesIt)
{
    StartPlaying();
    const TPoint<float> p = PointOn(Object("product_vegetables.vegetables_092"));
    m_input.MoveTo(p.x, p.y);
    Play(60);
    ASSERT_TRUE(m_game->GetBalloon());
    EXPECT_TRUE(Object("product_vegetables.vegetables_092")->IsHighlighted());
    m_input.MoveTo(p.x + 200.0f, p.y + 100.0f);
    Play(2);
    EXPECT_FALSE(m_game->GetBalloon());
}

// On level 11's crowded top shelf the broccoli has no free place beside it:
// its balloon stands off in free space, and a stem runs from the tip of the
// balloon's tail to the broccoli's outline, crossing no other object; both
// go when the pointer moves away.
TEST_F(GameFieldTest, ACrowdedObjectsBalloonStandsOffWithAStemToIt)
{
    StartPlaying(11);
    const THolder<CCookObject> broccoli = Object("product_vegetables.vegetables_034");
    ASSERT_TRUE(broccoli);
    const TPoint<float> p = PointOn(broccoli);
    m_input.MoveTo(p.x, p.y);
    Play(60);
    ASSERT_TRUE(m_game->GetBalloon());
    ASSERT_TRUE(m_game->GetBalloonStem());
    EXPECT_STREQ(m_game->GetBalloonStem()->GetName(), "balon_stem");
    const std::string shown = m_game->GetBalloon()->GetName();
    EXPECT_TRUE(shown.starts_with("balon_4") || shown.starts_with("balon_5") || shown.starts_with("balon_6")) << shown;
    // The stem: from its place, its picture's length stretched, turned.
    const CPropertiesTransform& stem = m_game->GetBalloonStem()->GetTransform();
    const float length = NameBalloon::kStemPictureLength * stem.scaleX;
    EXPECT_GT(length, 10.0f);
    EXPECT_LE(length, NameBalloon::kMaxStemLength);
    const TPoint<float> dir{std::cos(stem.angle), std::sin(stem.angle)};
    const auto objectAt = [&](float along) {
        return m_game->FindObjectAt({stem.x + along * dir.x, stem.y + along * dir.y});
    };
    // It ends on the broccoli, and nothing else lies along it.
    EXPECT_EQ(objectAt(length + 1.5f).Get(), broccoli.Get());
    for (float along = 0.0f; along < length - NameBalloon::kStemOverlap; along += 1.0f)
        EXPECT_FALSE(objectAt(along)) << "at " << along << " of " << length;
    // It starts at the tip of the balloon's tail, beside the balloon.
    const CPropertiesTransform& balloon = m_game->GetBalloon()->GetTransform();
    EXPECT_LT(std::abs(stem.x - balloon.x), 130.0f);
    EXPECT_LE(std::abs(stem.y - balloon.y), NameBalloon::kCompactHeight);
    m_input.MoveTo(p.x + 300.0f, p.y + 300.0f);
    Play(2);
    EXPECT_FALSE(m_game->GetBalloon());
    EXPECT_FALSE(m_game->GetBalloonStem());
}

// Each object's balloon place is worked out when the level loads, one
// search per named object: hovering (the broccoli with its stem, a
// vegetable with a plain balloon) searches no more and shows the place the
// search among the objects seen would find.
TEST_F(GameFieldTest, EveryBalloonsPlaceIsWorkedOutWhenTheLevelLoads)
{
    StartField(11);
    int named = 0;
    for (const THolder<CCookObject>& object : m_game->GetKitchenObjects())
        named += object->GetDescript() && !object->GetDescript()->displayName.empty();
    ASSERT_GT(named, 0);
    EXPECT_EQ(m_game->GetBalloonSearches(), named);
    ASSERT_TRUE(PlayUntil([&] { return m_game->GetInputState() == CGameField::InputState::Ready; }));
    for (const char* name : {"product_vegetables.vegetables_034", "Devices.saucepan"}) {
        const THolder<CCookObject> object = Object(name);
        ASSERT_TRUE(object);
        std::vector<NameBalloon::Obstacle> obstacles = NameBalloon::ScreenAreas();
        for (const THolder<CCookObject>& other : m_game->GetKitchenObjects()) {
            if (other.Get() == object.Get() || !other->IsActive())
                continue;
            const TRect<int> r = other->GetRect();
            obstacles.push_back({{static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                                  static_cast<float>(r.bottom)},
                                 [o = other.Get()](int x, int y) { return o->HitTest({x, y}); }});
        }
        const NameBalloon::Place expected =
            NameBalloon::PlaceFor(object->GetRect(), [o = object.Get()](int x, int y) { return o->HitTest({x, y}); },
                                  CGameField::BalloonTextWidth(object->GetDescript()->displayName), obstacles);
        const TPoint<float> p = PointOn(object);
        m_input.MoveTo(p.x, p.y);
        Play(60);
        ASSERT_TRUE(m_game->GetBalloon()) << name;
        const CPropertiesTransform& at = m_game->GetBalloon()->GetTransform();
        EXPECT_EQ(m_game->GetBalloon()->GetName(), expected.AnimationName().substr(expected.AnimationName().find('.') + 1))
            << name;
        EXPECT_FLOAT_EQ(at.x, expected.centre.x) << name;
        EXPECT_FLOAT_EQ(at.y, expected.centre.y) << name;
        EXPECT_EQ(static_cast<bool>(m_game->GetBalloonStem()), expected.stem) << name;
        m_input.MoveTo(p.x + 300.0f, p.y + 300.0f);
        Play(2);
    }
    EXPECT_EQ(m_game->GetBalloonSearches(), named) << "a hover searched for its balloon's place";
}

// The pointer already resting on an object while the level opens names it
// once the level is ready to play, without moving.
TEST_F(GameFieldTest, ThePointerRestingOnAnObjectAtTheOpeningNamesItOnceReady)
{
    StartField();
    const THolder<CCookObject> object = Object("product_vegetables.vegetables_092");
    // A point on the object's picture (it is not yet active, so no click
    // reaches it).
    const TRect<int> r = object->GetRect();
    TPoint<int> p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    for (int y = r.top; y <= r.bottom && !object->HitTest(p); ++y)
        for (int x = r.left; x <= r.right && !object->HitTest(p); ++x)
            p = {x, y};
    ASSERT_TRUE(object->HitTest(p));
    m_input.MoveTo(p.x, p.y);
    int frames = 0;
    for (; m_game->GetInputState() == CGameField::InputState::Waiting && frames < 3000; ++frames) {
        EXPECT_FALSE(m_game->GetBalloon()) << "frame " << frames;
        Play(1);
    }
    ASSERT_EQ(m_game->GetInputState(), CGameField::InputState::Ready);
    // The pointer rested longer than the hover delay before the level was
    // ready, and rests on the object.
    ASSERT_GT(frames * 20.0f, CGameField::kHoverDelayMs);
    ASSERT_EQ(m_game->FindObjectAt({static_cast<float>(p.x), static_cast<float>(p.y)}).Get(), object.Get());
    Play(2);
    EXPECT_TRUE(m_game->GetBalloon());
}

// One balloon at a time: the cook's word ("Not yet!") and an award take the
// place of the name balloon of the object under the resting pointer; it is
// not shown while they are up, and names the object again once they have
// gone.
class OneBalloonTest : public PlayTest, public testing::WithParamInterface<bool> {};

TEST_P(OneBalloonTest, TheCooksWordAndAnAwardTakeThePlaceOfTheNameBalloon)
{
    const bool award = GetParam();
    StartPlaying();
    const TPoint<float> p = PointOn(Object("product_vegetables.vegetables_092"));
    m_input.MoveTo(p.x, p.y);
    Play(60);
    ASSERT_TRUE(m_game->GetBalloon());
    const auto otherUp = [&] {
        return award ? m_game->GetAwardText() && !m_game->GetAwardText()->IsFinished()
                     : static_cast<bool>(m_game->Hints()->GetTutorial().GetBalloon());
    };
    if (award)
        m_game->PlayStarAward(0);
    else
        m_game->Hints()->Notify(FieldHints::Event::WrongClick, static_cast<int>(FieldHints::WrongClick::NotYet));
    Play(1);
    ASSERT_TRUE(otherUp());
    int frames = 0;
    for (; otherUp() && frames < 1000; ++frames) {
        EXPECT_FALSE(m_game->GetBalloon()) << "frame " << frames;
        // Nor one made and sent away again: once the shown one has faded
        // (300 ms), no name balloon is in the scene at all.
        if (frames > 20) {
            const std::vector<TAnimationPtr> all = m_scene->GetAnimations();
            EXPECT_TRUE(std::none_of(all.begin(), all.end(),
                                     [](const TAnimationPtr& a) { return std::string(a->GetName()).starts_with("balon"); }))
                << "frame " << frames;
        }
        Play(1);
    }
    EXPECT_FALSE(otherUp());
    Play(2);
    EXPECT_TRUE(m_game->GetBalloon()) << "the pointer rests on the object still";
}

INSTANTIATE_TEST_SUITE_P(Over, OneBalloonTest, testing::Bool(), [](const testing::TestParamInfo<bool>& param) {
    return param.param ? std::string("AnAward") : std::string("TheCooksWord");
});

// The balloon that names a hovered object stands beside it, whole on the
// screen, over none of its pixels, with its tail's tip on it: the saucepan
// and the gas range (above them); beside the garlic between the tomato and
// the pancetta and the mascarpone under the head-up bar (tail pointing
// left); the oil and the basil at the right edge (tail pointing right); the
// red wine on level 12's and level 46's crowded top shelf in the compact
// balloon, beside it and hanging below it. The pointer rests on the
// object's far side, which the balloon must not follow.
struct BalloonCase {
    int level;
    const char* object;
    const char* balloon;
};

void PrintTo(const BalloonCase& c, std::ostream* os)
{
    *os << "level " << c.level << ": " << c.object << " in " << c.balloon;
}

class NameBalloonTest : public PlayTest, public testing::WithParamInterface<BalloonCase> {};

TEST_P(NameBalloonTest, StandsBesideItsObjectWithItsTailOnIt)
{
    const BalloonCase& c = GetParam();
    StartPlaying(c.level);
    const THolder<CCookObject> object = Object(c.object);
    ASSERT_TRUE(object);
    const TRect<int> r = object->GetRect();
    TPoint<float> p = PointOn(object);
    for (int x = r.right; x > static_cast<int>(p.x); --x)
        if (m_game->FindObjectAt({static_cast<float>(x), p.y}).Get() == object.Get()) {
            p.x = static_cast<float>(x);
            break;
        }
    m_input.MoveTo(p.x, p.y);
    Play(60);
    ASSERT_TRUE(m_game->GetBalloon());
    // The form asked for, as wide as the name.
    const std::string shown = m_game->GetBalloon()->GetName();
    const std::string form = std::string(c.balloon) + "_";
    ASSERT_EQ(shown.substr(0, form.size()), form);
    const std::string rest = shown.substr(form.size());
    ASSERT_TRUE(!rest.empty() && std::all_of(rest.begin(), rest.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        << shown;
    const int width = std::atoi(rest.c_str());
    const std::string balloon = c.balloon;
    const bool compact = balloon.starts_with("balon_4") || balloon.starts_with("balon_5") ||
                         balloon.starts_with("balon_6");
    const float textWidth = CGameField::BalloonTextWidth(object->GetDescript()->displayName);
    EXPECT_EQ(width, compact ? NameBalloon::CompactWidthFor(textWidth) : NameBalloon::WidthFor(textWidth));
    EXPECT_LT(width, 180) << "a short name";
    const CPropertiesTransform& at = m_game->GetBalloon()->GetTransform();
    const NameBalloon::Place place{{at.x, at.y},
                                   {},
                                   balloon.starts_with("balon_2") || balloon.starts_with("balon_5"),
                                   balloon.ends_with("_r"),
                                   width,
                                   balloon.starts_with("balon_3") || balloon.starts_with("balon_6"),
                                   compact,
                                   false,
                                   {}};
    // Beside its object: no stem.
    EXPECT_FALSE(m_game->GetBalloonStem());
    const TRect<float> b = place.Box();
    EXPECT_TRUE(b.left >= 0.0f && b.top >= 0.0f && b.right <= 800.0f && b.bottom <= 600.0f)
        << b.left << ".." << b.right << ", " << b.top << ".." << b.bottom;
    int covered = 0;
    const TRect<float> body = place.Body();
    for (int y = static_cast<int>(body.top); y < static_cast<int>(body.bottom); ++y)
        for (int x = static_cast<int>(body.left); x < static_cast<int>(body.right); ++x)
            covered += object->HitTest({x, y});
    EXPECT_EQ(covered, 0);
    const float tipX = at.x + (place.tailRight ? place.TipX() : -place.TipX() - (place.side ? 1.0f : 0.0f));
    const float tipY = at.y + place.TipY() - (place.below ? 1.0f : 0.0f);
    EXPECT_TRUE(object->HitTest({static_cast<int>(tipX), static_cast<int>(tipY)})) << tipX << ", " << tipY;
}

INSTANTIATE_TEST_SUITE_P(Objects, NameBalloonTest,
                         testing::Values(BalloonCase{1, "Devices.saucepan", "balon"},
                                         BalloonCase{1, "Devices.electric_stove_6", "balon"},
                                         BalloonCase{1, "product_vegetables.vegetables_112", "balon_3"},
                                         BalloonCase{2, "product_other.other_122", "balon_3_r"},
                                         BalloonCase{12, "product_vegetables.vegetables_086", "balon_3_r"},
                                         BalloonCase{27, "product_other.other_144", "balon_3"},
                                         BalloonCase{12, "product_drink.drink_042", "balon_6"},
                                         BalloonCase{46, "product_drink.drink_042", "balon_5"}),
                         [](const testing::TestParamInfo<BalloonCase>& param) {
                             std::string name = std::to_string(param.param.level) + "_" + param.param.object;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// The level's star display at its start: the rank, the share of the bar
// that is full, and the goal beside the star.
class StarDisplayTest : public PlayTest {
protected:
    void ExpectStart(int level, int rank, float filled)
    {
        StartField(level);
        Play(1);
        EXPECT_EQ(m_game->GetRank(), rank);
        const TAnimationPtr& bar = m_game->GetLevelProgress();
        ASSERT_TRUE(bar);
        const float start = m_game->GetProgressStart();
        const float end = m_game->GetProgressEnd();
        ASSERT_GT(end, start);
        EXPECT_NEAR((bar->GetStartTime() - start) / (end - start), filled, 0.01f);
        const RankThresholds goals = LevelThresholds(m_game->GetLevel());
        TSmartIPtr<ITextSprite, IID_TEXT_SPRITE> count(m_display->FindChildByName("_count").Get());
        ASSERT_TRUE(count);
        const std::string goal = "$" + std::to_string(goals[rank]);
        EXPECT_EQ(count->GetText(), std::u16string(goal.begin(), goal.end()));
        // The stars given stand in the star place: silver for two.
        if (rank == 2) {
            ASSERT_TRUE(m_game->GetAwardStar());
            EXPECT_STREQ(m_game->GetAwardStar()->GetName(), "star_sriblo_b");
        } else {
            EXPECT_FALSE(m_game->GetAwardStar());
        }

        // On the screen: the bar's green fill reaches past its middle when
        // two thirds are full, and not at all at an empty start.
        RenderFrame("star_display.png");
        const uint32_t middle = Pixel(kBarMiddleX, kBarY);
        const uint32_t nearEnd = Pixel(kBarNearEndX, kBarY);
        const int greenMiddle = Green(middle) - std::max(Red(middle), Blue(middle));
        const int greenEnd = Green(nearEnd) - std::max(Red(nearEnd), Blue(nearEnd));
        if (filled > 0.5f)
            EXPECT_GT(greenMiddle, greenEnd + 30) << std::hex << middle << " " << nearEnd;
        else
            EXPECT_LT(std::abs(greenMiddle - greenEnd), 10) << std::hex << middle << " " << nearEnd;
    }

    static constexpr int kBarY = 24;
    static constexpr int kBarMiddleX = 400;
    static constexpr int kBarNearEndX = 500;
};

TEST_F(StarDisplayTest, AFirstLevelStartsEmptyWithTheBronzePrice)
{
    ExpectStart(1, 0, 0.0f);
}

// The seventh restaurant's levels start with two stars given: the bar is
// full to the silver mark, and the goal beside the star is the gold price.
TEST_F(StarDisplayTest, TheLastRestaurantsLevelsStartAtTheSilverMarkWithTheGoldPrice)
{
    ExpectStart(44, 2, 2.0f / 3.0f);
    // The two stars given are not won: ended without gold the level is lost.
    m_game->OnLevelComplete();
    EXPECT_EQ(m_game->GetResult().rank, 0);
}

TEST_F(GameFieldTest, ResetEmptiesTheFieldAndTheNextLevelStartsClean)
{
    StartPlaying();
    Play(100);
    ASSERT_GT(m_game->GetClock().GetElapsed(), 0.0f);
    ASSERT_TRUE(m_game->LoadLevel(LevelRecord(2), 2));
    EXPECT_EQ(m_game->GetClock().GetElapsed(), 0.0f);
    EXPECT_EQ(m_game->GetPanel().GetOrderCount(), 0u);
    EXPECT_EQ(m_game->GetKitchenObjects().size(), m_game->GetLevel().objects.size());
    EXPECT_TRUE(m_game->GetCook());
    EXPECT_EQ(m_game->GetLevelNumber(), 2);
}

}  // namespace
