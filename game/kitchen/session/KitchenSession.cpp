#include "game/kitchen/session/KitchenSession.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "game/kitchen/rules/RankThresholds.h"
#include "game/kitchen/session/OrderRelease.h"

namespace {

// A duration the clocks can take: 0 for a negative or not finite one, so
// that no clock runs backwards or turns into not a number.
float Duration(float ms)
{
    return std::isfinite(ms) && ms > 0.0f ? ms : 0.0f;
}

}  // namespace

const OrderBook::CardView& IKitchenFrameView::Cards() const
{
    static const OrderBook::CardView none;
    return none;
}

KitchenSession::KitchenSession(const LevelData& level, int levelNumber, const Timings& timings,
                               OrderBook::RecipeLookup recipes, const KitchenObjects::KindLookup& kinds)
    : m_orders(level.orders), m_levelNumber(levelNumber), m_timings(timings),
      m_moneyRank(LevelThresholds(level), levelNumber), m_orderBook(std::move(recipes), levelNumber, timings.orders),
      m_objects(level.objects, kinds), m_cook(level.floorBlock, level.floorQuad, timings.cookStepMs, {})
{
    m_floorQuad = level.floorQuad;
    m_restCell = {level.restColumn, level.restRow};
    m_clock.Start(level.time);
}

CookQueue::Parts KitchenSession::QueueParts()
{
    CookQueue::Parts parts;
    parts.book = &m_orderBook;
    parts.objects = &m_objects;
    parts.timings = &m_timings;
    parts.cook = &m_cook;
    // The cook leaves the kitchen as the level ends.
    parts.cookGone = m_ended;
    parts.view = m_queueView;
    parts.plate = &m_plate;
    parts.draw = &m_draw;
    parts.payer = this;
    return parts;
}

void KitchenSession::SetRandom(RandomDraw draw)
{
    m_cook.SetDraw(draw);
    m_draw = std::move(draw);
    m_orderBook.SetRandom(m_draw);
}

void KitchenSession::Emit(KitchenEvent::Kind kind, int value, int amount, float speed)
{
    m_events.push_back({kind, value, amount, speed});
}

std::vector<KitchenEvent> KitchenSession::TakeEvents()
{
    std::vector<KitchenEvent> events;
    events.swap(m_events);
    return events;
}

void KitchenSession::ReturnEvents(std::vector<KitchenEvent>&& handled)
{
    // Only the room comes back: events emitted since stay as they are.
    if (m_events.empty() && handled.capacity() > m_events.capacity()) {
        handled.clear();
        m_events.swap(handled);
    }
}

void KitchenSession::Start()
{
    // A start out of turn (again, or after the end) lowers no rank.
    if (!m_ended)
        m_rank = std::max(m_rank, m_moneyRank.StartRank());
}

void KitchenSession::AddMoney(int amount)
{
    m_money = static_cast<int>(static_cast<unsigned>(m_money) + static_cast<unsigned>(amount));
    Emit(KitchenEvent::Kind::MoneyChanged, m_money, amount);
    StepRank();
}

void KitchenSession::StepRank()
{
    // The level's end wrote the final rank: money paid later (a coin that
    // lands after it) does not change it.
    if (m_ended)
        return;
    const int next = m_moneyRank.StepRank(m_rank, m_money);
    if (next == m_rank)
        return;
    m_rank = next;
    Emit(KitchenEvent::Kind::RankChanged, m_rank);
    // The new rank's award text plays.
    StartAward(m_timings.animations.StarTextMs(m_rank));
}

const OrderRecord* KitchenSession::TakeOrderForRelease(int activeOrders)
{
    if (!CLevelClock::HasRoom(m_levelNumber, activeOrders))
        return nullptr;
    const OrderRecord* record = TakeNextOrder(m_orders, m_nextOrder, m_specialReleased);
    if (record)
        m_clock.OrderReleased();
    return record;
}

KitchenSession::ReleasedOrder KitchenSession::ReleaseNextOrder()
{
    ReleasedOrder released;
    // A card being served still stands on the panel (the dish flies to it
    // and it is paid there), so the next customer waits until it has left.
    released.record = TakeOrderForRelease(m_orderBook.GetCardCount());
    if (!released.record)
        return released;
    released.id = m_orderBook.Place(*released.record);
    OrderPlaced(released.id != 0);
    return released;
}

void KitchenSession::WithdrawOrder(int id)
{
    m_orderBook.Remove(id);
    OrderPlaced(false);
}

void KitchenSession::OrderServed(float patience)
{
    m_tally.Serve(std::isnan(patience) ? 0.0f : std::clamp(patience, 0.0f, 1.0f), m_clock.IsInTime());
}

bool KitchenSession::ServeOrder(int id)
{
    const COrderRules* rules = m_orderBook.Find(id);
    if (!rules || !m_orderBook.IsReadyToServe(id) || !HasQueueRoom(2))
        return false;
    OrderServed(rules->GetPatience());
    // The next dish may steam at once.
    m_plateFogTimer = m_timings.plateFogMs;
    m_orderBook.AddClaimedStep(id);
    m_orderBook.SetBusy(id, true);
    QueueWalk(static_cast<float>(m_restCell.x), static_cast<float>(m_restCell.y));
    CookTask serve;
    serve.kind = CookTask::Kind::Serve;
    serve.order = id;
    QueueTask(serve);
    return true;
}

void KitchenSession::DishPaid(float value, int ingredients)
{
    // The served amounts stay below what the result's whole number holds.
    constexpr float kMaxServedValue = 1e9f;
    const float room = kMaxServedValue - m_tally.GetServedValue();
    const float paid = std::isfinite(value) && value > 0.0f ? std::min(value, room) : 0.0f;
    const int counted = std::clamp(ingredients, 0, std::numeric_limits<int>::max() - m_tally.GetServedIngredients());
    m_tally.AddDish(paid, counted);
}

const ServedPayment* KitchenSession::PayServed(int id)
{
    const COrderRules* rules = m_orderBook.Find(id);
    if (!rules || !rules->GetRecept())
        return nullptr;
    m_payment = {};
    m_payment.order = id;
    const OrderPayment payment = m_orderBook.Payment(id);
    m_payment.base = payment.base;
    m_payment.tip = payment.tip;
    for (const RecipeIngredient& step : rules->GetRecept()->ingredients)
        m_payment.plainSteps += step.workTime == 0;
    DishPaid(static_cast<float>(payment.base), m_payment.plainSteps);
    // The tip rides on the patience bar's parts still shown.
    const int tipParts = rules->HasPatienceBar() ? rules->GetShownSegments() : 0;
    m_payment.coins = ::Payment::SplitCoins(payment.base, payment.tip, tipParts, m_timings.orders, m_draw);
    for (PaymentCoin& coin : m_payment.coins) {
        const PaymentFlight kept = PayLater(coin.amount, coin.delayMs, coin.flightMs);
        coin.delayMs = kept.delayMs;
        coin.flightMs = kept.flightMs;
    }
    return &m_payment;
}

void KitchenSession::HoldClock(float ms)
{
    m_clock.Pause(Duration(ms));
}

void KitchenSession::StartAward(float ms)
{
    // The older text, hurried, is not waited on: only the newest counts.
    m_award = {};
    if (!std::isfinite(ms) || ms < 0.0f)
        return;
    HoldClock(ms);
    m_award.playing = true;
    // The text's clock stops 1 ms short of its length (an animation played
    // once ends 1 ms before its part's end).
    m_award.endMs = std::max(ms - 1.0f, 0.0f);
    // The text's first frame, of no time, as it is shown: a text of no
    // length has played at once.
    AdvanceAward(0.0f);
}

void KitchenSession::AdvanceAward(float dt)
{
    if (!m_award.playing)
        return;
    // The steps and comparisons of an animation played once: it has played
    // in the frame that finds its time at its end, and its time moves up to
    // the end and no further.
    if (m_award.timeMs == m_award.endMs) {
        m_award.playing = false;
        return;
    }
    m_award.timeMs = m_award.timeMs + Duration(dt);
    if (m_award.timeMs > m_award.endMs)
        m_award.timeMs = m_award.endMs;
}

bool KitchenSession::UseHint()
{
    if (!m_hintCharge.IsFull())
        return false;
    m_tally.HintUsed();
    return true;
}

void KitchenSession::Advance(float dt, const ViewFacts& facts)
{
    if (m_ended)
        return;
    dt = Duration(dt);
    const bool wasHurry = m_clock.IsHurry();
    m_clock.Advance(dt);
    if (m_clock.IsHurry() && !wasHurry)
        Emit(KitchenEvent::Kind::HurryBegan, m_rank);
    if (!m_clock.IsTimeUp()) {
        if (m_clock.IsOrderDue(m_orderBook.GetCardCount(), m_releaseFailed))
            Emit(KitchenEvent::Kind::OrderDue, m_nextOrder);
    } else {
        if (m_clock.CloseOrders()) {
            m_orderBook.Close(CMoneyRank::ClosingSpeed(m_rank));
            Emit(KitchenEvent::Kind::OrdersClosed, m_rank, 0, CMoneyRank::ClosingSpeed(m_rank));
        }
        // The end waits for the last customers, the panel's cards to stand,
        // the money, the cards flying off and the cook's flights in the air,
        // and the last award.
        const bool inAir = facts.otherFlightsInAir || !m_payments.empty() || m_orderBook.GetFlyOffsInAir() > 0 ||
                           m_queue.FlightsInAir() > 0;
        if (m_clock.MayEnd(m_orderBook.GetCardCount(), !m_orderBook.IsLayingOut(), inAir, m_award.playing))
            EndLevel();
    }
    if (!m_ended)
        m_hintCharge.Advance(dt);
}

void KitchenSession::EndLevel()
{
    if (m_ended)
        return;
    m_ended = true;
    // The cook leaves the kitchen.
    m_cook.Leave();
    m_rank = m_moneyRank.FinalRank(m_rank);
    m_result.orders = static_cast<int>(m_orders.size());
    m_result.score = m_money;
    m_result.ingredients = m_tally.GetServedIngredients();
    m_result.ordersServed = m_tally.GetOrdersServed();
    m_result.ordersInTime = m_tally.GetOrdersInTime();
    m_result.servedValue = m_tally.GetServedValueWhole();
    m_result.quickOrders = m_tally.GetQuickOrders();
    m_result.hearts = m_tally.GetHearts();
    m_result.rank = m_rank;
    m_result.hintsUsed = m_tally.GetHintsUsed();
    Emit(KitchenEvent::Kind::LevelEnded, m_rank);
}

// --- The level's opening and closing ---

bool KitchenSession::OpenLevel()
{
    if (m_opened)
        return false;
    m_opened = true;
    if (m_moneyRank.IsLastRestaurant()) {
        // Two stars are given: the money starts at the silver star's.
        Start();
        AddMoney(0);
    }
    const AnimationLengths& lengths = m_timings.animations;
    CookTask task;
    task.kind = CookTask::Kind::Reveal;
    QueueTask(task);
    task.kind = CookTask::Kind::ReleaseOrder;
    QueueTask(task);
    task.kind = CookTask::Kind::AnimationWait;
    task.ms = lengths.plateShowMs;
    task.tag = kPlateShow;
    task.onPlate = true;
    QueueTask(task);
    task.ms = lengths.flapWorkMs;
    task.tag = kFlapWork;
    task.onPlate = false;
    QueueTask(task);
    m_playState = PlayState::Waiting;
    return true;
}

bool KitchenSession::CloseLevel()
{
    if (!m_ended || m_closed || m_playState == PlayState::LevelOver)
        return false;
    m_closed = true;
    // The level-complete picture of a won level is waited on when it is
    // there.
    const float complete = m_timings.animations.LevelCompleteMs(m_rank);
    if (m_rank > 0 && complete >= 0.0f) {
        CookTask task;
        task.kind = CookTask::Kind::AnimationWait;
        task.ms = complete;
        task.tag = kLevelComplete;
        QueueTask(task);
    }
    CookTask wait;
    wait.kind = CookTask::Kind::Wait;
    wait.ms = m_timings.levelEndWaitMs;
    QueueTask(wait);
    m_playState = PlayState::LevelOver;
    return true;
}

// --- The delivery plate ---

void KitchenSession::AdvanceQueueFlights(float dt)
{
    const int landed = m_queue.AdvanceFlights(dt);
    // A landing works the plate when it stands still; a second one in the
    // same frame finds it busy.
    for (int i = 0; i < landed; ++i)
        if (m_plate.finished)
            m_plate.PlayFor(m_timings.animations.plateWorkMs);
}

bool KitchenSession::SwitchPlate()
{
    if (!m_plate.finished)
        return false;
    m_plate.PlayFor(m_timings.animations.plateSwitchMs);
    return true;
}

bool KitchenSession::IsDishWaiting() const
{
    const int open = m_orderBook.GetOpenCard();
    return open != 0 && m_orderBook.IsReadyToServe(open);
}

int KitchenSession::AdvancePlateFog(float dt)
{
    if (!IsDishWaiting() || !m_plate.finished)
        return 0;
    m_plateFogTimer += Duration(dt);
    if (m_plateFogTimer < m_timings.plateFogMs)
        return 0;
    m_plateFogTimer = 0.0f;
    const int draw = 1 + DrawBelow(m_draw, 4);
    return draw < 3 ? 0 : draw == 3 ? 1 : -1;
}

// --- Payments in the air ---

KitchenSession::PaymentFlight KitchenSession::PayLater(int amount, float delayMs, float flightMs)
{
    Payment payment;
    payment.amount = amount;
    payment.delayMs = Duration(delayMs);
    payment.flightMs = Duration(flightMs);
    m_payments.push_back(payment);
    return {payment.delayMs, payment.flightMs};
}

void KitchenSession::AdvancePayments(float dt)
{
    dt = Duration(dt);
    // Those that landed before leave now; money is never dropped with them.
    while (LandPayment()) {
    }
    std::erase_if(m_payments, [](const Payment& payment) { return payment.landed; });
    // The same steps and comparisons as a flight's frame: the landing is
    // tested before the time moves, so a payment lands in the frame after
    // its time has run out; while the wait lasts the time stands.
    for (Payment& payment : m_payments) {
        if (payment.timeMs >= payment.flightMs) {
            payment.landed = true;
            continue;
        }
        if (payment.delayMs > 0.0f) {
            payment.delayMs -= dt;
            continue;
        }
        payment.timeMs = payment.timeMs + dt;
        if (payment.timeMs > payment.flightMs)
            payment.timeMs = payment.flightMs;
    }
}

bool KitchenSession::LandPayment()
{
    const auto next = std::find_if(m_payments.begin(), m_payments.end(),
                                   [](const Payment& payment) { return payment.landed && !payment.credited; });
    if (next == m_payments.end())
        return false;
    next->credited = true;
    AddMoney(next->amount);
    return true;
}

// --- The frame ---

void KitchenSession::AdvanceFlights(float dt, IKitchenFrameView& view)
{
    view.FlightsBegin();
    m_orderBook.AdvanceFlyOffs(dt);
    // The money lands before the flights move, one payment at a time, each
    // shown before the next.
    AdvancePayments(dt);
    while (LandPayment())
        view.PaymentLanded();
    AdvanceQueueFlights(dt);
}

void KitchenSession::Frame(float dt, IKitchenFrameView& view)
{
    AdvanceFlights(dt, view);
    view.FlightsMoved(dt);
    AdvanceQueue(dt);
    view.QueueRan(dt);
    if (m_orderBook.IsLayingOut())
        view.LayoutMoved(dt, m_orderBook.AdvanceLayout(dt));
    else
        m_orderBook.AdvanceOrders(dt, view.Cards());
    switch (m_playState) {
    case PlayState::Waiting:
        if (m_queue.IsQueueEmpty())
            m_playState = PlayState::Ready;
        break;
    case PlayState::Ready: ReadyFrame(dt, view); break;
    case PlayState::LevelOver:
        if (m_queue.IsQueueEmpty() && !m_playOver) {
            m_playOver = true;
            view.PlayOver();
        }
        break;
    }
    const bool idle = m_cook.GetState() == CookWalk::State::Idle;
    const CookWalk::Change change = AdvanceCook(dt);
    view.CookMoved(dt, change, idle);
    view.BeforeAnimations(dt);
    AdvanceQueueAnimations(dt);
    AdvancePlate(dt);
}

void KitchenSession::ReadyFrame(float dt, IKitchenFrameView& view)
{
    view.ReadyInput(dt, AdvancePlateFog(dt));
    if (!m_queue.IsQueueEmpty()) {
        m_idleTime = 0.0f;
    } else {
        m_idleTime += dt;
        if (m_idleTime >= m_timings.idleHintMs) {
            view.IdleHint();
            m_idleTime = 0.0f;
        }
    }
    Advance(dt, view.FrameFacts());
    std::vector<KitchenEvent> events = TakeEvents();
    view.ClockRan(events);
    ReturnEvents(std::move(events));
    if (m_playState != PlayState::Ready)
        return;
    view.OfferHints();
    m_revealTimer += dt;
    if (m_revealTimer >= m_timings.showObjectsMs) {
        m_revealTimer = 0.0f;
        CookTask reveal;
        reveal.kind = CookTask::Kind::Reveal;
        QueueParallelTask(reveal);
    }
    ShowHintCharge(dt, view);
    if (m_idleTime > m_timings.returnToRestMs && !IsCookAtRest()) {
        m_idleTime = 0.0f;
        WalkToRest();
        view.ReturnedToRest();
    }
    view.ReadyShown(dt);
}

void KitchenSession::ShowHintCharge(float dt, IKitchenFrameView& view)
{
    HintButtonChange change = HintButtonChange::None;
    if (m_hintCharge.IsFull() != m_hintButtonUsable) {
        m_hintButtonUsable = !m_hintButtonUsable;
        change = m_hintButtonUsable ? HintButtonChange::Usable : HintButtonChange::Unusable;
    }
    view.ChargeShown(dt, change);
    // The cook goes back to her place before the button's page opens.
    if (change == HintButtonChange::Usable && view.ShowsHintButtonPage())
        CueAfterWalkToRest(kHintButtonPage);
}

// --- The player's clicks ---

ObjectUse KitchenSession::CheckObjectUse(int order, int object) const
{
    ObjectUse use;
    const COrderRules* rules = order != 0 ? m_orderBook.Find(order) : nullptr;
    const KitchenObjects::Object* target = m_objects.Find(object);
    // An object claimed by a click still queued, working, or hidden is not
    // there to click.
    if (!rules || !m_orderBook.IsActive(order) || !target || !target->usable || !target->active)
        return use;
    // The selected dish is served and waits for its pay while the cards
    // re-stack: nothing of it is to be made any more.
    if (rules->IsBeingServed()) {
        use.result = ObjectUse::Result::DishDone;
        return use;
    }
    int step = rules->NextStepForSupplier(target->name);
    // A device takes any step it gives (one may wait for it while it works
    // on another).
    if (step < 0 && KitchenObjects::IsDevice(target->kind))
        step = rules->StepForSupplier(target->name);
    if (step < 0) {
        // Something the order takes later ("not yet") or not at all.
        const bool later = rules->SupplierMatches(target->name) || rules->NeedsLater(target->name);
        use.result = later ? ObjectUse::Result::NotYet : ObjectUse::Result::NotNeeded;
        return use;
    }
    use.step = step;
    use.result = HasQueueRoom(2) ? ObjectUse::Result::Use : ObjectUse::Result::QueueFull;
    return use;
}

ObjectUse KitchenSession::UseObject(int order, int object, float cookHeight)
{
    ObjectUse use = CheckObjectUse(order, object);
    if (use.result != ObjectUse::Result::Use)
        return use;
    m_orderBook.SetStepClaimed(order, use.step);
    // Claimed: not clicked again until its take starts.
    m_objects.SetUsable(object, false);
    use.standCell = StandCell(object, cookHeight);
    use.walkTask = QueueWalk(static_cast<float>(use.standCell.x), static_cast<float>(use.standCell.y));
    CookTask take;
    take.kind = CookTask::Kind::Take;
    take.object = object;
    take.order = order;
    take.slot = use.step;
    use.takeTask = QueueTask(take);
    return use;
}

GF::TPoint<int> KitchenSession::StandCell(int object, float cookHeight) const
{
    return m_objects.StandCell(object, m_floorQuad, cookHeight);
}

int KitchenSession::QueueWalk(float x, float y)
{
    CookTask walk;
    walk.kind = CookTask::Kind::Walk;
    // Whole cells, as the walk takes them.
    walk.x = static_cast<int>(x);
    walk.y = static_cast<int>(y);
    return QueueTask(walk);
}

bool KitchenSession::ClickFloor(const GF::TPoint<float>& grid)
{
    if (!FloorMath::IsOnFloor(grid) || !HasQueueRoom(1))
        return false;
    QueueWalk(grid.x, grid.y);
    return true;
}

bool KitchenSession::WalkToRest()
{
    if (!HasQueueRoom(1))
        return false;
    QueueWalk(static_cast<float>(m_restCell.x), static_cast<float>(m_restCell.y));
    return true;
}

int KitchenSession::CueAfterWalkToRest(int tag)
{
    WalkToRest();
    CookTask cue;
    cue.kind = CookTask::Kind::Cue;
    cue.tag = tag;
    return QueueTask(cue);
}

bool KitchenSession::IsCookAtRest() const
{
    const GF::TPoint<int> cell = m_cook.GetCell();
    return cell.x == m_restCell.x && cell.y == m_restCell.y;
}

int KitchenSession::PauseAfterWrongClick()
{
    if (!m_queue.IsQueueEmpty())
        return 0;
    CookTask wait;
    wait.kind = CookTask::Kind::Wait;
    wait.ms = m_timings.wrongClickWaitMs;
    wait.tag = kWrongClickPose;
    return QueueTask(wait);
}
