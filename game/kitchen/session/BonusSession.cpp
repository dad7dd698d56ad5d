#include "game/kitchen/session/BonusSession.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace {

// A frame time the clocks can take: 0 for a negative or not finite one.
float FrameTime(float dt)
{
    return std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
}

BonusEvent EventOf(BonusEvent::Type type)
{
    BonusEvent event;
    event.type = type;
    return event;
}

}  // namespace

BonusSession::BonusSession(const LevelData& level, int bonusIndex, int levelNumber, BonusKind kind, Draw draw,
                           BonusTimings timings)
    : m_kind(kind), m_bonusIndex(bonusIndex), m_levelNumber(levelNumber), m_thresholds(LevelThresholds(level)),
      m_draw(std::move(draw)), m_timings(timings)
{
    if (bonusIndex < 1 || bonusIndex > kBonusLevelCount) {
        m_problems.push_back("Bonus level " + std::to_string(bonusIndex) + " does not exist (1 to " +
                             std::to_string(kBonusLevelCount) + "); the level is played as none");
        m_bonusIndex = 0;
    }
    m_clock.Start(level.time);
    m_result.bonus = true;
    SetAnimationLengths(m_timings.animations);
}

void BonusSession::SetAnimationLengths(const AnimationLengths& lengths)
{
    m_timings.animations = lengths;
    m_queueTimings.actions = m_timings.actions;
    m_queueTimings.animations = lengths;
}

// --- Set-up ---

BonusSession::Events BonusSession::StartSearch(std::vector<std::string> candidates)
{
    Events events;
    // The list holds as many names as the top threshold asks for, or all
    // the level has when that is fewer: never an empty name that no object
    // could ever answer.
    const int wanted = CBonusRules::Goal(m_thresholds);
    if (candidates.size() > static_cast<size_t>(wanted))
        candidates.resize(static_cast<size_t>(wanted));
    if (candidates.size() < static_cast<size_t>(wanted))
        m_problems.push_back("Bonus level " + std::to_string(m_bonusIndex) + " lists " +
                             std::to_string(candidates.size()) + " objects to find of the " + std::to_string(wanted) +
                             " it asks for");
    m_list = std::move(candidates);
    m_total = static_cast<int>(m_list.size());
    m_rules = CBonusRules(m_thresholds, m_total);
    // The count step below counts one off.
    m_remaining = CBonusRules::StartRemaining(false, m_total) + 1;
    Count(events);
    m_goal = std::max(m_remaining, 0);
    return events;
}

BonusSession::Events BonusSession::StartCatch(int kinds, bool randomScale)
{
    Events events;
    m_list.clear();
    m_throwKinds = std::max(kinds, 0);
    m_randomScale = randomScale;
    m_rules = CBonusRules(m_thresholds, -1);
    m_total = CBonusRules::Goal(m_thresholds);
    // The count step below counts one off.
    m_remaining = CBonusRules::StartRemaining(true, m_total) + 1;
    Count(events);
    m_goal = std::max(m_remaining, 0);
    return events;
}

// --- Commands ---

BonusSession::Events BonusSession::StartIntro()
{
    Events events;
    if (m_phase != BonusPhase::Idle)
        return events;
    m_phase = BonusPhase::Intro;
    const AnimationLengths& lengths = m_timings.animations;
    QueueShow(BonusShow::PlateShow, CookTask::Kind::AnimationWait, lengths.plateShowMs, events);
    QueueShow(BonusShow::IntroWait, CookTask::Kind::Wait, m_timings.introWaitMs, events);
    // A title that is not there is not waited on.
    if (lengths.bonusTitleMs >= 0.0f)
        QueueShow(BonusShow::Title, CookTask::Kind::AnimationWait, lengths.bonusTitleMs, events);
    QueueShow(BonusShow::FlapWork, CookTask::Kind::AnimationWait, lengths.flapWorkMs, events);
    return events;
}

BonusSession::Events BonusSession::Found()
{
    Events events;
    if (!Counts())
        return events;
    Pay(CBonusRules::kFoundMoney, events);
    Count(events);
    return events;
}

BonusSession::Events BonusSession::Catch(int id)
{
    Events events;
    const auto it = std::find(m_inAir.begin(), m_inAir.end(), id);
    if (!Counts() || it == m_inAir.end())
        return events;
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
    for (int i = 0; i < CBonusRules::kCatchCoins; ++i)
        SendCoin(BonusEvent::Type::CoinFlying, CBonusRules::kCoinValue, events);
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
        if (flight.time >= flight.ms) {
            flight.landed = true;
            if (flight.kind == Flight::Kind::Coin) {
                if (Counts())
                    Pay(flight.amount, events);
            } else if (flight.kind == Flight::Kind::Throw) {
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
    return events;
}

BonusSession::Events BonusSession::Advance(float dt, const BonusViewFacts& facts)
{
    Events events;
    dt = FrameTime(dt);
    switch (m_phase) {
    case BonusPhase::Idle:
    case BonusPhase::Over: break;
    case BonusPhase::Intro:
        if (m_queue.IsQueueEmpty() && !facts.cookBusy) {
            m_phase = BonusPhase::Play;
            events.push_back(EventOf(BonusEvent::Type::PlayStarted));
        }
        break;
    case BonusPhase::Play:
        m_clock.Advance(dt);
        if (CBonusRules::IsOver(m_clock.IsTimeUp(), m_remaining))
            EndPlay(m_clock.IsTimeUp(), events);
        break;
    case BonusPhase::PayOut: {
        const bool coinDue = m_clock.AdvancePayout(dt);
        if (!m_clock.IsTimeUp()) {
            if (coinDue)
                SendCoin(BonusEvent::Type::PayoutCoin, CBonusRules::kCoinValue, events);
            break;
        }
        if (facts.flightsInAir || !m_flights.empty())
            break;
        m_phase = BonusPhase::Closing;
        events.push_back(EventOf(BonusEvent::Type::PayoutDone));
        if (!facts.cookBusy)
            QueueClosing(events);
        break;
    }
    case BonusPhase::Closing:
        // The closing waits behind the cook's last actions.
        if (!m_closingQueued) {
            if (!facts.cookBusy)
                QueueClosing(events);
            break;
        }
        if (facts.flightsInAir || !m_flights.empty() || facts.cookBusy || !m_queue.IsQueueEmpty())
            break;
        // Throws caught while the time was paid out count too: the rank and
        // the count written are the ones the congratulation showed.
        WriteCount();
        m_result.score = m_money;
        m_phase = BonusPhase::Over;
        events.push_back(EventOf(BonusEvent::Type::LevelEnded));
        break;
    }
    return events;
}

// --- The opening and the closing ---

namespace {

// Collects the queue's starts for the session, which turns them into events.
class ShowCollector : public ICookQueueView {
public:
    explicit ShowCollector(std::function<void(const CookTask&)> started) : m_started(std::move(started)) {}
    void Show(const CookTask& task, const CookQueueEvent& event) override
    {
        if (event.kind == CookQueueEvent::Kind::Started)
            m_started(task);
    }

private:
    std::function<void(const CookTask&)> m_started;
};

}  // namespace

CookQueue::Parts BonusSession::QueueParts(ICookQueueView& view)
{
    CookQueue::Parts parts;
    parts.timings = &m_queueTimings;
    parts.view = &view;
    return parts;
}

void BonusSession::QueueShow(BonusShow show, CookTask::Kind kind, float ms, Events& events)
{
    CookTask task;
    task.kind = kind;
    task.ms = ms;
    task.tag = static_cast<int>(show);
    ShowCollector view([&](const CookTask& started) { ShowStarted(started, events); });
    m_queue.Add(task, QueueParts(view));
}

BonusSession::Events BonusSession::AdvanceQueue(float dt)
{
    Events events;
    ShowCollector view([&](const CookTask& started) { ShowStarted(started, events); });
    m_queue.Advance(dt, QueueParts(view));
    return events;
}

void BonusSession::ShowStarted(const CookTask& task, Events& events)
{
    BonusEvent started;
    started.type = BonusEvent::Type::ShowStarted;
    started.show = static_cast<BonusShow>(task.tag);
    events.push_back(started);
    switch (started.show) {
    case BonusShow::PayBonusSum:
        if (Counts() && !m_bonusPaid) {
            m_bonusPaid = true;
            Pay(BonusSum(), events);
        }
        break;
    case BonusShow::LevelComplete: {
        // The congratulation's picture is waited on at a rank above 0, when
        // it is there.
        const float length = m_timings.animations.LevelCompleteMs(m_rank);
        if (m_rank > 0 && length >= 0.0f)
            QueueShow(BonusShow::LevelCompleteLabel, CookTask::Kind::AnimationWait, length, events);
        break;
    }
    default: break;
    }
}

void BonusSession::QueueClosing(Events& events)
{
    m_closingQueued = true;
    QueueShow(BonusShow::BonusSumWait, CookTask::Kind::Wait, m_timings.bonusSumDelayMs, events);
    QueueShow(BonusShow::PayBonusSum, CookTask::Kind::Cue, 0.0f, events);
    QueueShow(BonusShow::BonusSum, CookTask::Kind::AnimationWait, m_timings.animations.bonusSumMs, events);
    QueueShow(BonusShow::FlapClosed, CookTask::Kind::AnimationWait, m_timings.animations.flapClosedMs, events);
    QueueShow(BonusShow::CloseOrder, CookTask::Kind::Cue, 0.0f, events);
    QueueShow(BonusShow::LevelComplete, CookTask::Kind::Cue, 0.0f, events);
}

// --- Draws and flights ---

int BonusSession::Next()
{
    return m_draw ? std::max(m_draw(), 0) : 0;
}

void BonusSession::Throw(Events& events)
{
    if (m_throwKinds <= 0) {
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
    look.startY = static_cast<float>(Next() % 500);
    look.endY = static_cast<float>(Next() % 500);
    look.fromRight = Next() % 2 == 0;
    look.pick = Next() % m_throwKinds;
    if (m_randomScale)
        look.scale = static_cast<float>(Next() % 100) / 200.0f + 0.5f;
    thrown.ms = CBonusRules::ThrowFlightMs(Next());
    look.angle = static_cast<float>(Next() % 20 - 10);
    look.midX = static_cast<float>(Next() % 400 + 200);
    look.midY = static_cast<float>(Next() % 300 + 50);
    if (!Counts() || !CBonusRules::MayThrow(m_remaining, InAir()))
        return;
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
    --m_remaining;
    BonusEvent count;
    count.type = BonusEvent::Type::CountChanged;
    if (m_total > 0) {
        const int next = m_rules.StepRank(m_rank, m_total - m_remaining);
        if (next != m_rank) {
            m_rank = next;
            BonusEvent rank;
            rank.type = BonusEvent::Type::RankChanged;
            rank.rank = m_rank;
            events.push_back(rank);
        }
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
    if (m_phase != BonusPhase::Intro && m_phase != BonusPhase::Play)
        return;
    m_phase = BonusPhase::PayOut;
    m_result.timeLeftMs = m_clock.TimeLeftMs();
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
