/*
 * Keeps a restaurant level's elapsed time, pause, hurry flag and release timer. Advance drives all
 * of them each frame, while IsOrderDue, OrderReleased and CloseOrders read or reset that state.
 */
#include "game/kitchen/rules/LevelClock.h"

#include <algorithm>

void CLevelClock::Start(float levelTime)
{
    *this = CLevelClock();
    m_levelTime = levelTime;
}

void CLevelClock::Advance(float dt)
{
    // A pause holds the level time but not the release timer, which still runs below.
    if (m_pause > 0.0f)
        m_pause -= dt;
    else
        m_elapsed += dt;
    const float f = Fraction();
    // The hurry latches: nothing here clears it except Start.
    if (f > kHurryFraction)
        m_hurry = true;
    if (f < 1.0f)
        m_orderTimer += m_hurry ? dt * kHurryPace : dt;
}

float CLevelClock::Fraction() const
{
    if (!(m_levelTime > 0.0f))
        return 1.0f;
    return std::min(m_elapsed / m_levelTime, 1.0f);
}

bool CLevelClock::IsOrderDue(int activeOrders, bool lastReleaseFailed) const
{
    return (activeOrders == 0 && !lastReleaseFailed) || m_orderTimer > kOrderIntervalMs;
}

bool CLevelClock::CloseOrders()
{
    if (m_ordersClosed || !IsTimeUp())
        return false;
    m_ordersClosed = true;
    return true;
}
