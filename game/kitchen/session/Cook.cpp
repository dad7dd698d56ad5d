#include "game/kitchen/session/Cook.h"

#include <utility>

Cook::Cook(const CookWalk::Floor& floor, float stepTimeMs, CookWalk::Draw draw)
    : m_walk(stepTimeMs, std::move(draw)), m_floor(floor)
{
}

CookWalk::Change Cook::WalkTo(int x, int y)
{
    if (m_left)
        return CookWalk::Change::Nothing;
    // Whatever the walk answers, her picture turns to it: no longer at work.
    m_atWork = false;
    return m_walk.WalkTo(m_floor, {static_cast<float>(x), static_cast<float>(y)});
}

CookWalk::Change Cook::Advance(float dt)
{
    const CookWalk::Change change = m_walk.Update(dt);
    if (change == CookWalk::Change::Stopped)
        StandDown();
    return change;
}

void Cook::StandAtWork()
{
    m_walk.Stand();
    m_atWork = true;
    m_left = false;
}

bool Cook::StandInPose()
{
    if (m_atWork)
        return false;
    m_walk.Stand();
    m_left = false;
    return true;
}

void Cook::StandDown()
{
    m_walk.Stop();
    m_atWork = false;
    m_left = false;
}

void Cook::Leave()
{
    m_walk.SetState(CookWalk::State::None);
    m_atWork = false;
    m_left = true;
}
