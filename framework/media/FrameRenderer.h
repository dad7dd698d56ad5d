// GF::Eng::FrameRenderer: frames every drawn frame of the game manager. It
// begins the scene directly with the default view or through the running
// transition effect, advances the cursor and the effect, and drops an effect
// once it has finished.
#pragma once

#include "framework/core/EngineRef.h"
#include "framework/core/Holder.h"
#include "framework/media/FrameCursor.h"
#include "framework/media/GfxEffect.h"
#include "platform/Engine.h"

namespace GF::Eng {

// The seven values handed to the engine's Gfx_SetTransform.
struct SView {
    float x = 0.0f;
    float y = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    float rot = 0.0f;
    float hscale = 1.0f;
    float vscale = 1.0f;
};

// The process-wide default view (identity).
extern SView DefaultView;

// Begins the engine's scene on the screen with a view's transform.
void BeginSceneWithView(IEngine* engine, const SView& view);

class FrameRenderer {
public:
    // Takes the engine and the process's custom cursor.
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Replaces the running effect (an empty holder removes it).
    void SetEffect(const THolder<IGfxEffect>& effect) { m_effect = effect; }
    const THolder<IGfxEffect>& GetEffect() const { return m_effect; }

    // The cursor drawn last in every frame (empty: none); the process's
    // custom cursor unless another one is set.
    void SetCursor(const THolder<IFrameCursor>& cursor) { m_cursor = cursor; }
    const THolder<IFrameCursor>& GetCursor() const { return m_cursor; }

    // Advances the cursor and the effect; a finished effect is released.
    void Update(float dtMs);
    void BeginScene();
    // Draws the effect over the screen, then the cursor.
    void RenderOverlays();
    void EndScene();

    IEngine* Engine() const { return m_engine.Get(); }
    const SView& View() const { return *m_view; }

private:
    CEngineRef m_engine;
    const SView* m_view;
    THolder<IGfxEffect> m_effect;
    THolder<IFrameCursor> m_cursor;
};

}  // namespace GF::Eng
