#include "game/kitchen/rules/BonusClock.h"

#include <algorithm>

void CBonusClock::Start(float levelTime)
{
    *this = CBonusClock();
    m_levelTime = levelTime;
}

bool CBonusClock::AdvancePayout(float dt)
{
    m_elapsed += dt * kPayoutSpeed;
    if (IsTimeUp())
        return false;
    m_coinTimer += dt;
    if (m_coinTimer < kCoinIntervalMs)
        return false;
    m_coinTimer -= kCoinIntervalMs;
    return true;
}

float CBonusClock::Share() const
{
    return m_levelTime > 0.0f ? m_elapsed / m_levelTime : 1.0f;
}

int CBonusClock::TimeLeftMs() const
{
    // Taken apart before the whole number is made: a frame far past the
    // level's end (or a level time past what an int holds) converts safely.
    const float left = m_levelTime - m_elapsed;
    if (!(left > 0.0f))
        return 0;
    return static_cast<int>(std::min(left, 2e9f));
}
