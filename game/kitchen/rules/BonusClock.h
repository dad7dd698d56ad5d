// CBonusClock: the clock of a bonus level. The level time runs until it is
// up (or the count is done); its last quarter is marked; then the time left
// is paid out at twenty-fold speed, one coin for every 100 ms of real time,
// the remainder kept so that the frame rate does not change what is paid.
// It knows nothing of the scene.
//
// Depends on: nothing.
#pragma once

class CBonusClock {
public:
    // Pay-out: the clock's speed-up and the real time between two coins.
    static constexpr float kPayoutSpeed = 20.0f;
    static constexpr float kCoinIntervalMs = 100.0f;
    // The last quarter starts here.
    static constexpr float kLastQuarter = 0.75f;

    // A new level of `levelTime` ms.
    void Start(float levelTime);
    // One frame of play.
    void Advance(float dt) { m_elapsed += dt; }
    // One frame of the pay-out: the clock runs twenty-fold; true when a coin
    // is due this frame.
    bool AdvancePayout(float dt);
    // The level time's share used; not capped (1 for a level without time).
    float Share() const;
    bool IsLastQuarter() const { return Share() > kLastQuarter; }
    bool IsTimeUp() const { return Share() >= 1.0f; }
    // Whole milliseconds of level time left (0 once it is up).
    int TimeLeftMs() const;
    float GetElapsed() const { return m_elapsed; }

private:
    float m_levelTime = 0.0f;
    float m_elapsed = 0.0f;
    float m_coinTimer = 0.0f;
};
