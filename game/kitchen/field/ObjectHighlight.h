// CObjectHighlight: the glow of the kitchen object under the pointer, as
// both game fields show it. The object under the pointer is lit; its time
// lit counts up to a rise time, and it glows at once or once half the rise
// has passed. An object the pointer leaves keeps its glow as long as it had
// been lit (at most the rise time), then loses it.
//
// Depends on: the kitchen objects (CookObject.h).
#pragma once

#include "framework/core/Holder.h"
#include "game/kitchen/field/CookObject.h"

class CObjectHighlight {
public:
    enum class Glow { AtOnce, AfterHalfRise };

    CObjectHighlight(float riseMs, Glow glow) : m_riseMs(riseMs), m_glow(glow) {}

    // One frame with `under` (may be empty) under the pointer.
    void Update(const GF::THolder<CCookObject>& under, float dt);
    // Forgets both objects, leaving their glow as it is.
    void Reset();

private:
    float m_riseMs;
    Glow m_glow;
    GF::THolder<CCookObject> m_lit;
    GF::THolder<CCookObject> m_fading;
    float m_litTime = 0.0f;
    float m_fadeTime = 0.0f;
};
