// CLevelClock: the clock of a restaurant level and the pace of its
// customers. The level time runs unless an award holds it; in its last
// quarter the customers come more slowly (the hurry); while it lasts the
// next customer is due at once when no card waits, else after the release
// interval; when it is up the orders close, once. It knows nothing of the
// scene: the field turns the clock hand, blinks the segment and releases
// the orders.
//
// Depends on: nothing.
#pragma once

class CLevelClock {
public:
    // Milliseconds an order waits at most before the next one comes (while
    // a card is free), and the slower pace in the level's last quarter.
    static constexpr float kOrderIntervalMs = 5000.0f;
    static constexpr float kHurryPace = 0.6f;
    static constexpr float kHurryFraction = 0.75f;
    // How many customers wait at once (one on the first level).
    static constexpr int kMaxActiveOrders = 3;

    // Customers that wait at once on global level `levelNumber`.
    static int MaxActiveOrders(int levelNumber) { return levelNumber == 1 ? 1 : kMaxActiveOrders; }
    // Another customer may come to `activeOrders` waiting ones.
    static bool HasRoom(int levelNumber, int activeOrders) { return activeOrders < MaxActiveOrders(levelNumber); }

    // A new level of `levelTime` ms: nothing elapsed, no pause, no hurry,
    // the orders open.
    void Start(float levelTime);
    // Holds the clock for `ms` (the length of an award text).
    void Pause(float ms) { m_pause = ms; }
    // One frame: a pause drains first while the clock stands, else the
    // level time runs on; past three quarters the hurry starts; while the
    // time lasts the release timer runs (at the hurry's pace in the hurry).
    void Advance(float dt);
    // The level time's share used (0 .. 1); 1 for a level without time.
    float Fraction() const;
    bool IsTimeUp() const { return Fraction() >= 1.0f; }
    bool IsHurry() const { return m_hurry; }
    // A dish served now is served in time.
    bool IsInTime() const { return m_elapsed < m_levelTime; }
    float GetElapsed() const { return m_elapsed; }
    float GetPause() const { return m_pause; }
    float GetOrderTimer() const { return m_orderTimer; }
    // The next customer is due: at once with no card waiting, unless the
    // last release made no order (then the interval passes first, so a
    // broken record is not retried every frame); else after the interval.
    bool IsOrderDue(int activeOrders, bool lastReleaseFailed) const;
    // An order record was taken for release: the interval starts again.
    void OrderReleased() { m_orderTimer = 0.0f; }
    // True once, the first time it is asked after the time is up: the
    // orders close then.
    bool CloseOrders();
    bool AreOrdersClosed() const { return m_ordersClosed; }
    // The level may end: the orders are closed, no card is left, the panel
    // is idle, no coin flies and no award text still plays.
    bool MayEnd(int cards, bool panelIdle, bool coinsFlying, bool awardPlaying) const
    {
        return m_ordersClosed && cards == 0 && panelIdle && !coinsFlying && !awardPlaying;
    }

private:
    float m_levelTime = 0.0f;
    float m_elapsed = 0.0f;
    float m_pause = 0.0f;
    float m_orderTimer = 0.0f;
    bool m_hurry = false;
    bool m_ordersClosed = false;
};
