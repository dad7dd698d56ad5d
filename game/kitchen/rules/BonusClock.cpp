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
    return std::max(0, static_cast<int>(m_levelTime - m_elapsed));
}
