/*
 * Runs a bonus level, search or catch, as a state machine over BonusPhase: Idle, Intro, Play,
 * PayOut, Closing, Over. Each command returns the changes it made as a list of BonusEvent values.
 * StartSearch or StartCatch sets the list and the counter, and StartIntro queues the opening on
 * the cook queue. Each frame's work is split over Advance, AdvanceQueue, AdvanceFlights and
 * AdvanceThrows. Coins, throws and fading cards live in m_flights, and money is paid when a coin
 * lands. The count climbs the rank through CBonusRules, and every random number passes through
 * Next.
 */
#include "game/kitchen/session/BonusSession.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>

#include "game/common/files/Shuffle.h"

namespace {

// A frame time the clocks can take: 0 for a negative or not finite one.
float FrameTime(float dt)
{
    // Rejects NaN and infinity as well as negatives; e.g. a dt of -5 or NaN advances nothing.
    return std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
}

BonusEvent EventOf(BonusEvent::Type type)
{
    // Builds an event with only its type set; every other field keeps its default.
    BonusEvent event;
    event.type = type;
    return event;
}

}  // namespace

BonusSession::BonusSession(const LevelData& level, int bonusIndex, int levelNumber, BonusKind kind, Draw draw,
                           BonusTimings timings, const KitchenObjects::KindLookup& kinds)
    : m_kind(kind), m_bonusIndex(bonusIndex), m_levelNumber(levelNumber), m_thresholds(LevelThresholds(level)),
      m_draw(std::move(draw)), m_timings(timings), m_cook(level.floorBlock, level.floorQuad, CookWalk::kStepTimeMs, {}),
      m_floorQuad(level.floorQuad), m_rest{level.restColumn, level.restRow}, m_objects(level.objects, kinds)
{
    // An index outside the bonus levels is reported in m_problems and set to 0, and construction
    // goes on.
    if (bonusIndex < 1 || bonusIndex > kBonusLevelCount) {
        m_problems.push_back("Bonus level " + std::to_string(bonusIndex) + " does not exist (1 to " +
                             std::to_string(kBonusLevelCount) + "); the level is played as none");
        m_bonusIndex = 0;
    }
    // A level time of 0 or less makes the bonus clock's share 1, so play ends on the first Play
    // frame.
    m_clock.Start(level.time);
    m_result.bonus = true;
    // Also copies the action timings into m_queueTimings, which is what the cook queue reads
    // through QueueParts.
    SetAnimationLengths(m_timings.animations);
}

void BonusSession::SetAnimationLengths(const AnimationLengths& lengths)
{
    // Keeps the session's copy and the queue's copy of the lengths in step; the queue reads only
    // m_queueTimings.
    m_timings.animations = lengths;
    m_queueTimings.actions = m_timings.actions;
    m_queueTimings.animations = lengths;
}

// --- Set-up ---

BonusSession::Events BonusSession::StartSearch(std::vector<std::string> names)
{
    Events events;
    // Each object once, in the kitchen's order, then shuffled.
    std::vector<std::string> candidates;
    // Duplicate names are dropped, keeping the first; e.g. {pan, cup, pan} leaves {pan, cup}.
    std::unordered_set<std::string> seen;
    for (std::string& name : names)
        if (seen.insert(name).second)
            candidates.push_back(std::move(name));
    // The shuffle draws through Next, so it uses numbers from the same draw as the throws and
    // coins.
    Shuffle(candidates.begin(), candidates.end(), [this] { return Next(); });
    // The list holds as many names as the top threshold asks for, or all
    // the level has when that is fewer: never an empty name that no object
    // could ever answer.
    const int wanted = CBonusRules::Goal(m_thresholds);
    // Example: a goal of 8 with 10 distinct names keeps 8 after the shuffle; with 6 names, all 6
    // stay and the shortfall is reported below.
    if (candidates.size() > static_cast<size_t>(wanted))
        candidates.resize(static_cast<size_t>(wanted));
    if (candidates.size() < static_cast<size_t>(wanted))
        m_problems.push_back("Bonus level " + std::to_string(m_bonusIndex) + " lists " +
                             std::to_string(candidates.size()) + " objects to find of the " + std::to_string(wanted) +
                             " it asks for");
    m_list = std::move(candidates);
    m_total = static_cast<int>(m_list.size());
    // The rules are built once the list is known, so the thresholds are capped by the list's real
    // length.
    m_rules = CBonusRules(m_thresholds, m_total);
    // The count step below counts one off.
    m_remaining = CBonusRules::StartRemaining(false, m_total) + 1;
    Count(events);
    // The goal is the counter after that first Count, floored at 0; Percent measures against it.
    m_goal = std::max(m_remaining, 0);
    return events;
}

BonusSession::Events BonusSession::StartCatch(std::vector<std::string> names, bool randomScale)
{
    Events events;
    m_list.clear();
    m_throwNames = std::move(names);
    Shuffle(m_throwNames.begin(), m_throwNames.end(), [this] { return Next(); });
    m_randomScale = randomScale;
    m_rules = CBonusRules(m_thresholds, -1);
    // The catch game's total is the goal itself, and its rules have no list cap (-1).
    m_total = CBonusRules::Goal(m_thresholds);
    // The count step below counts one off.
    m_remaining = CBonusRules::StartRemaining(true, m_total) + 1;
    Count(events);
    // Here the goal comes out as 7, so Percent counts only the catches and not the step counted
    // before play.
    m_goal = std::max(m_remaining, 0);
    return events;
}

// --- Commands ---

BonusSession::Events BonusSession::StartIntro()
{
    Events events;
    // Only from Idle; a second call adds nothing.
    if (m_phase != BonusPhase::Idle)
        return events;
    m_phase = BonusPhase::Intro;
    const AnimationLengths& lengths = m_timings.animations;
    // The opening is queued in order on the cook queue: plate show, intro wait, optional title,
    // flap. Advance leaves Intro once the queue has run empty.
    QueueShow(BonusTask::PlateShow, CookTask::Kind::AnimationWait, lengths.plateShowMs, events);
    QueueShow(BonusTask::IntroWait, CookTask::Kind::Wait, m_timings.introWaitMs, events);
    // A title that is not there is not waited on.
    if (lengths.bonusTitleMs >= 0.0f)
        QueueShow(BonusTask::Title, CookTask::Kind::AnimationWait, lengths.bonusTitleMs, events);
    QueueShow(BonusTask::FlapWork, CookTask::Kind::AnimationWait, lengths.flapWorkMs, events);
    return events;
}

BonusSession::Events BonusSession::Found()
{
    Events events;
    // When Counts() is false, a find pays and counts nothing.
    if (!Counts())
        return events;
    Pay(CBonusRules::kFoundMoney, events);
    Count(events);
    return events;
}

BonusSession::Events BonusSession::SendCook(int object)
{
    Events events;
    // Acts only during Play in the search; otherwise it returns no event.
    if (m_phase != BonusPhase::Play || m_kind != BonusKind::Search)
        return events;
    // An object the level lacks is reported and not queued.
    if (!m_objects.Find(object)) {
        m_problems.push_back("The cook was sent for kitchen object " + std::to_string(object) + ", which bonus level " +
                             std::to_string(m_bonusIndex) + " does not have (it has " +
                             std::to_string(m_objects.Count()) + ")");
        return events;
    }
    // The cook first walks to the cell that StandCell gives for the object and her picture height;
    // the walk's events come first in the list.
    const GF::TPoint<int> cell = StandCell(object, CookPictureHeight());
    const Events walking = WalkTo(cell.x, cell.y);
    events.insert(events.end(), walking.begin(), walking.end());
    CookTask take;
    take.kind = CookTask::Kind::Take;
    take.tag = static_cast<int>(BonusTask::CookTake);
    take.object = object;
    // The take is queued behind the walk. The ingredient's landing later reaches Found through
    // OnQueueEvent.
    QueueCook(take, events);
    return events;
}

BonusSession::Events BonusSession::WalkTo(int x, int y)
{
    Events events;
    if (m_phase != BonusPhase::Play || m_kind != BonusKind::Search)
        return events;
    CookTask walkTo;
    walkTo.kind = CookTask::Kind::Walk;
    walkTo.tag = static_cast<int>(BonusTask::CookWalk);
    walkTo.x = x;
    walkTo.y = y;
    QueueCook(walkTo, events);
    return events;
}

BonusSession::Events BonusSession::WrongPick()
{
    Events events;
    // A wrong pick pauses the cook only when no task is queued, so it never delays a walk or a
    // take.
    if (m_phase != BonusPhase::Play || m_kind != BonusKind::Search || !m_queue.IsQueueEmpty())
        return events;
    CookTask pause;
    pause.kind = CookTask::Kind::Wait;
    pause.tag = static_cast<int>(BonusTask::CookPause);
    pause.ms = m_timings.wrongPickPauseMs;
    QueueCook(pause, events);
    return events;
}

BonusSession::Events BonusSession::Catch(int id)
{
    Events events;
    const auto it = std::find(m_inAir.begin(), m_inAir.end(), id);
    if (!Counts() || it == m_inAir.end())
        return events;
    // Once caught, an id leaves m_inAir, so a second Catch with the same id finds nothing.
    m_inAir.erase(it);
    // The throw's flight fades out where it is, from now.
    for (Flight& flight : m_flights) {
        if (flight.kind == Flight::Kind::Throw && flight.id == id) {
            flight.kind = Flight::Kind::Fade;
            flight.ms = FrameTime(m_timings.caughtFadeMs);
            flight.time = 0.0f;
            flight.landed = false;
        }
    }
    BonusEvent caught;
    caught.type = BonusEvent::Type::Caught;
    caught.id = id;
    caught.coins = CBonusRules::kCatchCoins;
    caught.amount = CBonusRules::kCoinValue;
    events.push_back(caught);
    // Each coin is a flight of its own; its money is paid only when it lands, in AdvanceFlights.
    for (int i = 0; i < CBonusRules::kCatchCoins; ++i)
        SendCoin(BonusEvent::Type::CoinFlying, CBonusRules::kCoinValue, events);
    // The step is counted after the coins are sent, so CountChanged follows the coin events in the
    // list.
    Count(events);
    return events;
}

BonusSession::Events BonusSession::AddMoney(int amount)
{
    Events events;
    if (Counts())
        Pay(amount, events);
    return events;
}

BonusSession::Events BonusSession::EndPlay()
{
    Events events;
    // Ends play from outside and records whether the time was up; EndPlay itself does nothing
    // outside Intro and Play.
    EndPlay(m_clock.IsTimeUp(), events);
    return events;
}

BonusSession::Events BonusSession::AdvanceThrows(float dt)
{
    Events events;
    if (m_kind != BonusKind::Catch || m_phase != BonusPhase::Play)
        return events;
    m_throwTimer -= FrameTime(dt);
    if (m_throwTimer > 0.0f)
        return events;
    // The next interval is drawn before the throw's own numbers; e.g. a draw of 1234 gives 534 +
    // 700 = 1234 ms.
    m_throwTimer = CBonusRules::NextThrowMs(Next());
    Throw(events);
    return events;
}

BonusSession::Events BonusSession::AdvanceFlights(float dt)
{
    Events events;
    dt = FrameTime(dt);
    // Those that landed in an earlier frame are gone now.
    std::erase_if(m_flights, [](const Flight& flight) { return flight.landed; });
    // A flight's own steps: the landing is tested before the time moves, so
    // a flight lands in the frame after its time has run out.
    for (size_t i = 0; i < m_flights.size(); ++i) {
        Flight& flight = m_flights[i];
        // Example: with ms 1000 and dt 400, time goes to 400, then 800, then 1000 (capped), and
        // the fourth call lands it.
        if (flight.time >= flight.ms) {
            flight.landed = true;
            if (flight.kind == Flight::Kind::Coin) {
                if (Counts())
                    Pay(flight.amount, events);
            } else if (flight.kind == Flight::Kind::Throw) {
                // A throw that lands uncaught is a miss; leaving m_inAir frees room for MayThrow.
                std::erase(m_inAir, flight.id);
                BonusEvent missed;
                missed.type = BonusEvent::Type::Missed;
                missed.id = flight.id;
                events.push_back(missed);
            }
            continue;
        }
        flight.time = flight.time + dt;
        if (flight.time > flight.ms)
            flight.time = flight.ms;
    }
    // The objects the cook took, on their way to the plate.
    m_queue.AdvanceFlights(dt);
    return events;
}

BonusSession::Events BonusSession::Advance(float dt)
{
    Events events;
    dt = FrameTime(dt);
    switch (m_phase) {
    case BonusPhase::Idle:
    case BonusPhase::Over: break;
    case BonusPhase::Intro:
        if (m_queue.IsQueueEmpty()) {
            // Play starts once every task of the intro has run.
            m_phase = BonusPhase::Play;
            events.push_back(EventOf(BonusEvent::Type::PlayStarted));
        }
        break;
    case BonusPhase::Play:
        if (m_kind == BonusKind::Search) {
            // After a while without tasks the cook walks back to rest.
            m_idleMs = m_queue.IsQueueEmpty() ? m_idleMs + dt : 0.0f;
            if (m_idleMs > m_timings.returnToRestMs && m_cook.GetCell() != m_rest) {
                m_idleMs = 0.0f;
                const Events walking = WalkTo(m_rest.x, m_rest.y);
                events.insert(events.end(), walking.begin(), walking.end());
            }
        }
        // The clock runs before the end test, so the frame that uses up the time also ends play.
        m_clock.Advance(dt);
        // Play ends when the time is up or the counter reaches 0; timeUp tells the two apart in
        // PlayEnded.
        if (CBonusRules::IsOver(m_clock.IsTimeUp(), m_remaining))
            EndPlay(m_clock.IsTimeUp(), events);
        break;
    case BonusPhase::PayOut: {
        // The pay-out runs the clock at kPayoutSpeed and sends a coin every kCoinIntervalMs of
        // real time until the level time is spent; e.g. 3000 ms left pays out in 150 ms, about one
        // coin.
        const bool coinDue = m_clock.AdvancePayout(dt);
        if (!m_clock.IsTimeUp()) {
            if (coinDue)
                SendCoin(BonusEvent::Type::PayoutCoin, CBonusRules::kCoinValue, events);
            break;
        }
        // Closing waits until every coin and fade in m_flights has landed and every object the
        // cook took has reached the plate, so no payment is lost.
        if (!m_flights.empty() || m_queue.FlightsInAir() > 0)
            break;
        m_phase = BonusPhase::Closing;
        events.push_back(EventOf(BonusEvent::Type::PayoutDone));
        // Behind the cook's last tasks.
        QueueClosing(events);
        break;
    }
    case BonusPhase::Closing:
        // The level ends only when the closing tasks, the card's fade and all flights are done.
        if (!m_flights.empty() || m_queue.FlightsInAir() > 0 || !m_queue.IsQueueEmpty())
            break;
        // Throws caught while the time was paid out count too: the rank and
        // the count written are the ones the congratulation showed.
        WriteCount();
        // The score is the money at this point, with the bonus sum and late coins included.
        m_result.score = m_money;
        m_phase = BonusPhase::Over;
        events.push_back(EventOf(BonusEvent::Type::LevelEnded));
        break;
    }
    return events;
}

// --- The opening and the closing ---

namespace {

// Hands what the queue tells to the session, which turns it into events.
class QueueCollector : public ICookQueueView {
public:
    // Wraps a callback so that each QueueCook or AdvanceQueue call routes the queue's reports into
    // that call's own event list.
    explicit QueueCollector(std::function<void(const CookTask&, const CookQueueEvent&)> told) : m_told(std::move(told))
    {
    }
    void Show(const CookTask& task, const CookQueueEvent& event) override { m_told(task, event); }

private:
    std::function<void(const CookTask&, const CookQueueEvent&)> m_told;
};

}  // namespace

// The parts point into the session's own members and into the given view, which lives only as long
// as the one queue call.
CookQueue::Parts BonusSession::QueueParts(ICookQueueView& view)
{
    CookQueue::Parts parts;
    parts.objects = &m_objects;
    parts.timings = &m_queueTimings;
    // Her walk only: the tasks' tags are the bonus level's, not her poses.
    parts.walk = &m_cook.GetWalk();
    parts.draw = &m_draw;
    parts.view = &view;
    return parts;
}

void BonusSession::QueueShow(BonusTask task, CookTask::Kind kind, float ms, Events& events)
{
    CookTask added;
    added.kind = kind;
    added.ms = ms;
    added.tag = static_cast<int>(task);
    QueueCook(added, events);
}

void BonusSession::QueueCook(CookTask task, Events& events)
{
    // The lambda captures events by reference, so whatever the queue reports while adding the task
    // lands in this call's list.
    QueueCollector view([&](const CookTask& told, const CookQueueEvent& event) { OnQueueEvent(told, event, events); });
    m_queue.Add(task, QueueParts(view));
}

BonusSession::Events BonusSession::AdvanceQueue(float dt)
{
    Events events;
    QueueCollector view([&](const CookTask& told, const CookQueueEvent& event) { OnQueueEvent(told, event, events); });
    m_queue.Advance(dt, QueueParts(view));
    return events;
}

void BonusSession::OnQueueEvent(const CookTask& task, const CookQueueEvent& event, Events& events)
{
    // The task's tag carries the BonusTask it was queued with; the object and cell pass through
    // into the event.
    const BonusTask which = static_cast<BonusTask>(task.tag);
    BonusEvent told;
    told.task = which;
    told.id = task.object;
    told.cellX = task.x;
    told.cellY = task.y;
    switch (event.kind) {
    // Started falls out of the switch to the shared TaskStarted handling below; every other kind
    // returns inside it.
    case CookQueueEvent::Kind::Started: break;
    case CookQueueEvent::Kind::Finished:
        // Only the pause reports its end, and the cook is stood down at that point.
        if (which == BonusTask::CookPause) {
            // She stands idle again.
            m_cook.StandDown();
            told.type = BonusEvent::Type::TaskEnded;
            events.push_back(told);
        }
        return;
    case CookQueueEvent::Kind::IngredientTaken:
        told.type = BonusEvent::Type::IngredientTaken;
        told.ms = event.ms;
        told.gravity = event.gravity;
        events.push_back(told);
        return;
    case CookQueueEvent::Kind::IngredientLanded: {
        told.type = BonusEvent::Type::IngredientLanded;
        events.push_back(told);
        // The ingredient reaching the plate is what counts a find, and Found's own events follow
        // the landing event.
        const Events found = Found();
        events.insert(events.end(), found.begin(), found.end());
        return;
    }
    default: return;
    }
    told.type = BonusEvent::Type::TaskStarted;
    events.push_back(told);
    switch (which) {
    case BonusTask::CookWalk: m_cook.WalkTo(task.x, task.y); break;
    // She stands in her cancel pose (unless she stands at work).
    case BonusTask::CookPause: m_cook.StandInPose(Cook::kCancel); break;
    case BonusTask::PayBonusSum:
        // The bonus sum is paid when its cue starts, and only while Counts() holds.
        if (Counts())
            Pay(BonusSum(), events);
        break;
    case BonusTask::CloseOrder:
        // The search's card flies off the panel.
        if (m_kind == BonusKind::Search) {
            Flight card;
            card.kind = Flight::Kind::Fade;
            card.ms = FrameTime(m_timings.cardFlyAwayMs);
            m_flights.push_back(card);
        }
        break;
    case BonusTask::LevelComplete: {
        // The congratulation's picture is waited on at a rank above 0, when
        // it is there.
        const float length = m_timings.animations.LevelCompleteMs(m_rank);
        // At rank 0, or with no picture (a negative length), nothing is queued, so the closing
        // ends sooner.
        if (m_rank > 0 && length >= 0.0f)
            QueueShow(BonusTask::LevelCompleteLabel, CookTask::Kind::AnimationWait, length, events);
        break;
    }
    default: break;
    }
}

void BonusSession::QueueClosing(Events& events)
{
    // The closing order is: wait, pay the sum, its animation, the flap, the card's exit, the
    // congratulation. The cues last 0 ms and act when they start.
    QueueShow(BonusTask::BonusSumWait, CookTask::Kind::Wait, m_timings.bonusSumDelayMs, events);
    QueueShow(BonusTask::PayBonusSum, CookTask::Kind::Cue, 0.0f, events);
    QueueShow(BonusTask::BonusSum, CookTask::Kind::AnimationWait, m_timings.animations.bonusSumMs, events);
    QueueShow(BonusTask::FlapClosed, CookTask::Kind::AnimationWait, m_timings.animations.flapClosedMs, events);
    QueueShow(BonusTask::CloseOrder, CookTask::Kind::Cue, 0.0f, events);
    QueueShow(BonusTask::LevelComplete, CookTask::Kind::Cue, 0.0f, events);
}

// --- Draws and flights ---

int BonusSession::Next()
{
    // Without a draw, every number is 0. Negatives are raised to 0, so the modulo results below
    // stay non-negative.
    return m_draw ? std::max(m_draw(), 0) : 0;
}

void BonusSession::Throw(Events& events)
{
    // The problem is reported only once, through m_emptyThrowTold; the throw timer still runs, so
    // this point is reached again at each interval.
    if (m_throwNames.empty()) {
        // Nothing to throw: the level runs out its time and ends as usual.
        if (!m_emptyThrowTold)
            m_problems.push_back("Bonus level " + std::to_string(m_bonusIndex) +
                                 " throws nothing: its level has no object to catch");
        m_emptyThrowTold = true;
        return;
    }
    // Every number in the order the game draws them, the picture's too.
    BonusEvent thrown;
    thrown.type = BonusEvent::Type::Thrown;
    BonusThrowLook& look = thrown.look;
    // All eight or nine numbers are drawn before the MayThrow test, so a refused throw moves the
    // draw just as an accepted one does.
    look.startY = static_cast<float>(Next() % 500);
    look.endY = static_cast<float>(Next() % 500);
    look.fromRight = Next() % 2 == 0;
    look.pick = Next() % static_cast<int>(m_throwNames.size());
    if (m_randomScale)
        look.scale = static_cast<float>(Next() % 100) / 200.0f + 0.5f;
    thrown.ms = CBonusRules::ThrowFlightMs(Next());
    look.angle = static_cast<float>(Next() % 20 - 10);
    look.midX = static_cast<float>(Next() % 400 + 200);
    look.midY = static_cast<float>(Next() % 300 + 50);
    // A refused throw sends no event and takes no id.
    if (!Counts() || !CBonusRules::MayThrow(m_remaining, InAir()))
        return;
    // Ids only grow, so a late Catch for an old throw cannot match a new one.
    thrown.id = m_nextThrowId++;
    m_inAir.push_back(thrown.id);
    Flight flight;
    flight.kind = Flight::Kind::Throw;
    flight.id = thrown.id;
    flight.ms = thrown.ms;
    m_flights.push_back(flight);
    events.push_back(thrown);
}

void BonusSession::SendCoin(BonusEvent::Type type, int amount, Events& events)
{
    BonusEvent sent;
    sent.type = type;
    sent.coins = 1;
    sent.amount = amount;
    // Each coin draws five numbers. Its look travels in the event, while the flight keeps only its
    // amount and length; e.g. a length draw of 2500 gives 1500 ms.
    sent.coin.phase = static_cast<float>(Next() % 1000);
    sent.coin.dx = static_cast<float>(Next() % 40 - 20);
    sent.coin.dy = static_cast<float>(Next() % 40 - 20);
    sent.ms = static_cast<float>(Next() % 1000 + 1000);
    sent.coin.gravity = static_cast<float>(Next() % 5 + 5) / 10000.0f;
    Flight flight;
    flight.kind = Flight::Kind::Coin;
    flight.amount = amount;
    flight.ms = sent.ms;
    m_flights.push_back(flight);
    events.push_back(sent);
}

// --- The count, the money, the end ---

void BonusSession::Count(Events& events)
{
    // Each call counts one step: it lowers the counter first, then the done count (total minus
    // remaining) climbs the rank by at most one step.
    --m_remaining;
    BonusEvent count;
    count.type = BonusEvent::Type::CountChanged;
    // With a total of 0 the rank never changes and the bar is left unset.
    if (m_total > 0) {
        const int next = m_rules.StepRank(m_rank, m_total - m_remaining);
        if (next != m_rank) {
            m_rank = next;
            BonusEvent rank;
            rank.type = BonusEvent::Type::RankChanged;
            rank.rank = m_rank;
            events.push_back(rank);
        }
        // From gold on, the bar keeps its default value in the event.
        if (m_rank < CBonusRules::kGold)
            count.bar = m_rules.BarPosition(m_rank, m_total - m_remaining);
    }
    count.remaining = m_remaining;
    events.push_back(count);
}

void BonusSession::Pay(int amount, Events& events)
{
    // Wrapping sum: money is never trapped on, however a level pays.
    m_money = static_cast<int>(static_cast<unsigned>(m_money) + static_cast<unsigned>(amount));
    BonusEvent paid;
    paid.type = BonusEvent::Type::MoneyChanged;
    paid.amount = amount;
    paid.money = m_money;
    events.push_back(paid);
}

void BonusSession::EndPlay(bool timeUp, Events& events)
{
    // Only the first end counts. From PayOut on the call does nothing, so both Advance and an
    // outside EndPlay may call it.
    if (m_phase != BonusPhase::Intro && m_phase != BonusPhase::Play)
        return;
    m_phase = BonusPhase::PayOut;
    // The time left is taken before the pay-out runs the clock down, so it records what the player
    // left.
    m_result.timeLeftMs = m_clock.TimeLeftMs();
    // The count is written here and again at the close, so the final result includes catches made
    // during the pay-out.
    WriteCount();
    BonusEvent ended;
    ended.type = BonusEvent::Type::PlayEnded;
    ended.timeUp = timeUp;
    events.push_back(ended);
}

void BonusSession::WriteCount()
{
    m_result.rank = m_rank;
    // The share of the things to find or catch that were, in per cent (the
    // catch game's first step is counted before play and is not the
    // player's).
    m_result.percent = CBonusRules::Percent(m_goal, m_remaining);
}
