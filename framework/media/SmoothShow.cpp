/*
 * Fades out a snapshot of one frame. Start draws the frame once into an offscreen render target
 * sized to the game's virtual resolution and wraps that target's texture in a sprite. Update
 * lowers the sprite's alpha as the remaining time runs down, and Render draws the sprite until the
 * time is spent or a focus-gain signal calls Finish. With a null engine no target or sprite is
 * ever made, so IsFinished holds at once.
 */
#include "framework/media/SmoothShow.h"

#include <algorithm>
#include <cmath>

#include "framework/core/CoreSingletons.h"

namespace GF::Eng {

CSmoothShow::CSmoothShow(IEngine* engine, FocusGainList& focusGain) : m_engine(engine)
{
    if (m_engine)
        m_engine->System_Log("CSmoothShow::CSmoothShow()");
    // Finish only zeroes the remaining time, so a focus gain ends the fade at the next Render's
    // IsFinished check.
    m_focusGain = focusGain.Connect(CreateDelegate(this, &CSmoothShow::Finish));
}

CSmoothShow::~CSmoothShow()
{
    // The list (the game manager's) may already be gone at exit.
    m_focusGain.Disconnect();
    if (m_engine) {
        m_engine->System_Log("CSmoothShow::~CSmoothShow()");
        if (m_target != 0)
            m_engine->Target_Free(m_target);
    }
    m_sprite.reset();
}

void CSmoothShow::Start(IScene* scene, float durationMs)
{
    Start(
        [scene] {
            if (scene != nullptr)
                scene->Render();
        },
        durationMs);
}

void CSmoothShow::Start(const std::function<void()>& drawSnapshot, float durationMs)
{
    m_duration = durationMs;
    m_remaining = durationMs;
    if (!m_engine)
        return;

    // A second start replaces the earlier snapshot.
    m_sprite.reset();
    if (m_target != 0) {
        m_engine->Target_Free(m_target);
        m_target = 0;
    }

    const THolder<CGameProperties> properties = GetGameProperties();
    const int width = properties->virtualWidth;
    const int height = properties->virtualHeight;
    m_target = m_engine->Target_Create(width, height, false);
    if (m_target == 0)
        return;

    const EngTexture texture = m_engine->Target_GetTexture(m_target);
    if (m_engine->Gfx_BeginScene(m_target)) {
        if (drawSnapshot)
            drawSnapshot();
        m_engine->Gfx_EndScene();
    }
    m_sprite = std::make_unique<engSprite>(texture, 0.0f, 0.0f, static_cast<float>(width),
                                           static_cast<float>(height));
}

void CSmoothShow::BeginScene()
{
    if (m_engine)
        m_engine->Gfx_BeginScene(0);
}

void CSmoothShow::Render()
{
    if (!IsFinished())
        m_sprite->Render(0.0f, 0.0f);
}

bool CSmoothShow::IsFinished()
{
    return !(m_remaining > 0.0f && m_sprite);
}

void CSmoothShow::Update(float dtMs)
{
    if (!m_sprite)
        return;
    m_remaining = std::max(m_remaining - dtMs, 0.0f);
    // A fade of no length has nothing to show (and must not divide by 0).
    const float fraction = m_duration > 0.0f ? m_remaining / m_duration : 0.0f;
    // Example: 250 of 1000 ms left gives 0.25 × 255 = 63.75, which rounds to alpha 64 in the top
    // byte while the colour's low 24 bits are kept.
    const long alpha = std::lrint(std::clamp(fraction, 0.0f, 1.0f) * 255.0f);
    const uint32_t rgb = m_sprite->GetColor(0) & 0x00FFFFFFu;
    m_sprite->SetColor(rgb | (static_cast<uint32_t>(alpha) << 24), -1);
}

void CSmoothShow::Finish()
{
    m_remaining = 0.0f;
}

}  // namespace GF::Eng
