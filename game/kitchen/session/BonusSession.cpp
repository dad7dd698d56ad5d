#include "game/kitchen/session/BonusSession.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>


namespace {

// A frame time the clocks can take: 0 for a negative or not finite one.
float FrameTime(float dt)
{
    return std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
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

BonusSession::Events BonusSession::StartCatch()
{
    Events events;
    m_list.clear();
    m_rules = CBonusRules(m_thresholds, -1);
    m_total = CBonusRules::Goal(m_thresholds);
    // The count step below counts one off.
    m_remaining = CBonusRules::StartRemaining(true, m_total) + 1;
    Count(events);
    m_goal = std::max(m_remaining, 0);
    return events;
}

// --- Commands ---

void BonusSession::StartIntro()
{
    if (m_phase == BonusPhase::Idle)
        m_phase = BonusPhase::Intro;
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

int BonusSession::Throw()
{
    if (!Counts() || !CBonusRules::MayThrow(m_remaining, InAir()))
        return 0;
    const int id = m_nextThrowId++;
    m_inAir.push_back(id);
    return id;
}

BonusSession::Events BonusSession::Catch(int id)
{
    Events events;
    const auto it = std::find(m_inAir.begin(), m_inAir.end(), id);
    if (!Counts() || it == m_inAir.end())
        return events;
    m_inAir.erase(it);
    BonusEvent caught;
    caught.type = BonusEvent::Type::Caught;
    caught.id = id;
    caught.coins = CBonusRules::kCatchCoins;
    caught.amount = CBonusRules::kCoinValue;
    events.push_back(caught);
    Count(events);
    return events;
}

BonusSession::Events BonusSession::ThrowLanded(int id)
{
    Events events;
    const auto it = std::find(m_inAir.begin(), m_inAir.end(), id);
    if (it == m_inAir.end())
        return events;
    m_inAir.erase(it);
    BonusEvent missed;
    missed.type = BonusEvent::Type::Missed;
    missed.id = id;
    events.push_back(missed);
    return events;
}

BonusSession::Events BonusSession::CoinLanded(int amount)
{
    Events events;
    if (Counts())
        Pay(amount, events);
    return events;
}

BonusSession::Events BonusSession::PayBonusSum()
{
    Events events;
    if (!Counts() || m_bonusPaid)
        return events;
    m_bonusPaid = true;
    Pay(BonusSum(), events);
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
    m_throwTimer = CBonusRules::NextThrowMs(m_draw ? std::max(m_draw(), 0) : 0);
    BonusEvent due;
    due.type = BonusEvent::Type::ThrowDue;
    events.push_back(due);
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
        if (!facts.showRunning) {
            m_phase = BonusPhase::Play;
            events.push_back({BonusEvent::Type::PlayStarted});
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
            if (coinDue) {
                BonusEvent coin;
                coin.type = BonusEvent::Type::PayoutCoin;
                coin.coins = 1;
                coin.amount = CBonusRules::kCoinValue;
                events.push_back(coin);
            }
            break;
        }
        if (facts.flightsInAir)
            break;
        m_phase = BonusPhase::Closing;
        events.push_back({BonusEvent::Type::PayoutDone});
        break;
    }
    case BonusPhase::Closing:
        if (facts.flightsInAir || facts.showRunning)
            break;
        // Throws caught while the time was paid out count too: the rank and
        // the count written are the ones the congratulation showed.
        WriteCount();
        m_result.score = m_money;
        m_phase = BonusPhase::Over;
        events.push_back({BonusEvent::Type::LevelEnded});
        break;
    }
    return events;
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
