/*
 * Runs each frame's stages: Update advances the cursor and then the effect, BeginScene lets the
 * running effect begin the scene or else uses the view's transform, RenderOverlays draws the
 * effect and then the cursor, and EndScene closes the engine's scene and the drawn-text frame.
 * Each effect call goes through a local holder, so the effect stays alive even if it is replaced
 * during its own call.
 */
#include "framework/media/FrameRenderer.h"

#include "framework/media/CustomCursor.h"
#include "framework/media/DrawnTexts.h"

namespace GF::Eng {

SView DefaultView;

void BeginSceneWithView(IEngine* engine, const SView& view)
{
    if (engine == nullptr)
        return;
    engine->Gfx_BeginScene(0);
    engine->Gfx_SetTransform(view.x, view.y, view.dx, view.dy, view.rot, view.hscale, view.vscale);
}

FrameRenderer::FrameRenderer()
    : m_view(&DefaultView), m_cursor(CCustomCursor::Instance())
{
    CDrawnTexts::StartFromEnvironment();
}

FrameRenderer::~FrameRenderer()
{
    // The system cursor comes back when the renderer goes.
    if (m_cursor)
        m_cursor->Remove();
    m_cursor.Reset();
    m_effect.Reset();
}

void FrameRenderer::Update(float dtMs)
{
    if (m_cursor)
        m_cursor->Update(dtMs);
    if (m_effect) {
        // Held across the calls: the effect may drop itself from elsewhere.
        THolder<IGfxEffect> effect = m_effect;
        effect->Update(dtMs);
        // Reset only when the effect is still the one that was updated, so an effect installed
        // during that Update is kept.
        if (effect->IsFinished() && m_effect == effect)
            m_effect.Reset();
    }
}

void FrameRenderer::BeginScene()
{
    if (m_effect) {
        THolder<IGfxEffect> effect = m_effect;
        effect->BeginScene();
    } else {
        BeginSceneWithView(m_engine.Get(), *m_view);
    }
}

void FrameRenderer::RenderOverlays()
{
    if (m_effect) {
        THolder<IGfxEffect> effect = m_effect;
        effect->Render();
    }
    if (m_cursor)
        m_cursor->Render();
}

void FrameRenderer::EndScene()
{
    if (m_engine)
        m_engine->Gfx_EndScene();
    CDrawnTexts::EndFrame();
}

}  // namespace GF::Eng
