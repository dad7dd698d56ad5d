#include "game/kitchen/field/ObjectHighlight.h"

#include <algorithm>

namespace {

// The grey the glow's rise is measured in: half of it lights the glow.
constexpr float kGlowGrey = 0.3f;

}  // namespace

void CObjectHighlight::Update(const GF::THolder<CCookObject>& under, float dt)
{
    if (under.Get() != m_lit.Get()) {
        if (m_fading)
            m_fading->SetHighlight(false);
        m_fading = m_lit;
        m_fadeTime = m_litTime;
        m_lit = under;
        m_litTime = 0.0f;
        if (m_lit && m_glow == Glow::AtOnce)
            m_lit->SetHighlight(true);
    }
    if (m_lit) {
        m_litTime = std::min(m_litTime + dt, m_riseMs);
        // The glow shows once the pointer has rested on the object a moment.
        if (m_glow == Glow::AfterHalfRise)
            m_lit->SetHighlight(kGlowGrey * m_litTime / m_riseMs > kGlowGrey * 0.5f);
    }
    if (m_fading) {
        m_fadeTime -= dt;
        if (m_fadeTime <= 0.0f) {
            m_fading->SetHighlight(false);
            m_fading.Reset();
        }
    }
}

void CObjectHighlight::Reset()
{
    m_lit.Reset();
    m_fading.Reset();
}
