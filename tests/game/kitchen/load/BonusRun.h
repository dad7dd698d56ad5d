// A bonus level played on its session alone, frame by frame in the order
// the bonus field runs its frame (the flights, the session's queue, the
// phase's step, the cook's walk, the animations at the frame's end), by a
// simple player: in the search it sends the cook for the listed objects in
// turn, one whenever her queue is empty as a frame of play begins (her
// picture as tall as the session's cook reckons it, which decides where she
// stands to take each); in the catch
// game it catches each throw kCatchAfterFrames frames after the frame it
// left in (a click on where the throw was shown: the scene takes a new
// picture in at its next frame, and a click finds it from the frame after).
// What each frame leaves is recorded, so that a run through the real field
// can be held against it.
#pragma once

#include <string>
#include <vector>

#include "game/kitchen/session/BonusSession.h"

namespace bonus_run {

// What the bonus field gives its session to shuffle: the names of the
// kitchen's objects that are no devices, in the kitchen's order.
inline std::vector<std::string> KitchenNames(const LevelData& level, const KitchenObjects::KindLookup& kinds)
{
    std::vector<std::string> names;
    for (const ObjectRecord& record : level.objects)
        if (!KitchenObjects::IsDevice(kinds ? kinds(record.name) : KitchenObjects::Kind::Prop))
            names.push_back(record.name);
    return names;
}

// The session's state after one frame.
struct FrameState {
    BonusPhase phase = BonusPhase::Idle;
    int remaining = 0;
    int money = 0;
    int rank = 0;

    bool operator==(const FrameState&) const = default;
};

inline std::string Describe(const FrameState& state)
{
    return "phase " + std::to_string(static_cast<int>(state.phase)) + ", remaining " + std::to_string(state.remaining) +
           ", money " + std::to_string(state.money) + ", rank " + std::to_string(state.rank);
}

inline FrameState StateOf(const BonusSession& session)
{
    return {session.Phase(), session.Remaining(), session.Money(), session.Rank()};
}

// Frames after the frame a throw left in until the player catches it.
constexpr int kCatchAfterFrames = 2;

class BonusRun {
public:
    explicit BonusRun(BonusSession& session) : m_session(session) {}

    // The search's objects to send the cook for, in turn (kitchen object
    // indices).
    void SetSearch(std::vector<int> objects) { m_objects = std::move(objects); }

    // Starts the opening (the field does as the level is prepared).
    void Start() { Collect(m_session.StartIntro()); }

    // One frame of `dt` ms.
    void Frame(float dt)
    {
        ++m_frame;
        // The player looks at the frame before: play, and the cook idle.
        const bool send = !m_session.IsCatch() && m_session.Phase() == BonusPhase::Play &&
                          m_session.GetQueue().IsQueueEmpty() && m_sent < m_objects.size();
        Collect(m_session.AdvanceFlights(dt));
        Collect(m_session.AdvanceQueue(dt));
        switch (m_session.Phase()) {
        case BonusPhase::Play:
            if (m_session.IsCatch()) {
                Collect(m_session.AdvanceThrows(dt));
                CatchEarlierThrows();
            } else if (send) {
                SendCook();
            }
            break;
        case BonusPhase::PayOut: CatchEarlierThrows(); break;
        default: break;
        }
        Collect(m_session.Advance(dt));
        m_session.AdvanceWalk(dt);
        m_session.AdvanceQueueAnimations(dt);
        m_states.push_back(StateOf(m_session));
    }

    // Frames until the level is over (at most `maxFrames`); whether it is.
    bool RunToEnd(float dt, int maxFrames)
    {
        for (int i = 0; i < maxFrames && m_session.Phase() != BonusPhase::Over; ++i)
            Frame(dt);
        return m_session.Phase() == BonusPhase::Over;
    }

    const std::vector<FrameState>& States() const { return m_states; }
    // The objects the cook was sent for.
    size_t Sent() const { return m_sent; }
    // The cell she walked to for each of them.
    const std::vector<GF::TPoint<int>>& Cells() const { return m_cells; }
    int Caught() const { return m_caught; }
    int PayoutCoins() const { return m_payoutCoins; }

private:
    void Collect(const BonusSession::Events& events)
    {
        for (const BonusEvent& event : events) {
            if (event.type == BonusEvent::Type::Thrown)
                m_thrown.push_back({event.id, m_frame});
            else if (event.type == BonusEvent::Type::PayoutCoin)
                ++m_payoutCoins;
        }
    }

    // The player's click on the next listed object (the queue is empty: her
    // walk there starts at once).
    void SendCook()
    {
        const BonusSession::Events events = m_session.SendCook(m_objects[m_sent++]);
        for (const BonusEvent& event : events)
            if (event.type == BonusEvent::Type::TaskStarted && event.task == BonusTask::CookWalk)
                m_cells.push_back({event.cellX, event.cellY});
        Collect(events);
    }

    // The player's click: every throw that left long enough ago.
    void CatchEarlierThrows()
    {
        std::vector<Throw> later;
        for (const Throw& thrown : m_thrown) {
            if (m_frame - thrown.frame < kCatchAfterFrames) {
                later.push_back(thrown);
                continue;
            }
            const BonusSession::Events events = m_session.Catch(thrown.id);
            if (!events.empty())
                ++m_caught;
            Collect(events);
        }
        m_thrown = later;
    }

    struct Throw {
        int id = 0;
        int frame = 0;
    };

    BonusSession& m_session;
    int m_frame = 0;
    int m_caught = 0;
    int m_payoutCoins = 0;
    std::vector<int> m_objects;
    std::vector<GF::TPoint<int>> m_cells;
    size_t m_sent = 0;
    std::vector<Throw> m_thrown;
    std::vector<FrameState> m_states;
};

}  // namespace bonus_run
