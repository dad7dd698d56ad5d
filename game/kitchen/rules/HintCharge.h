// CHintCharge: the charge of the hint button. It fills with the time of
// play; once it is full the button may be used, and a hint given empties it
// again. It knows nothing of the scene: the field shows the charge on its
// bar and enables the button.
//
// Depends on: nothing.
#pragma once

class CHintCharge {
public:
    // Milliseconds of play that fill the charge.
    static constexpr float kFullMs = 30000.0f;

    // One frame of play.
    void Advance(float dt) { m_chargeMs += dt; }
    // A hint was given (or the level starts again).
    void Empty() { m_chargeMs = 0.0f; }
    bool IsFull() const { return m_chargeMs >= kFullMs; }
    // Milliseconds charged (not capped at full).
    float GetMs() const { return m_chargeMs; }

private:
    float m_chargeMs = 0.0f;
};
