// CClipedBack: the backdrop of the story dialogs, a drawable with three small
// scenes of its own. One backdrop fills the screen; once a second one is set
// the screen splits into halves, the first on the left and the second on the
// right; a later backdrop for the right half fades in over half a second
// before it takes the old one's place. Each half is drawn with the engine's
// clipping rectangle. Depends on the scene and the engine.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/animation/Drawable.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

class CClipedBack : public GF::TRefCounted<GF::IDrawable> {
public:
    // Seconds the right half takes to fade into a new backdrop.
    static constexpr float kChangeSeconds = 0.5f;
    static constexpr int kLayer = -5;

    CClipedBack();
    ~CClipedBack() override;

    bool QueryInterface(const int& id, void** out) override;

    // The backdrop of the whole screen (of the left half once split).
    void SetMainBackground(const std::string& name);
    // The right half's backdrop: without a main backdrop it is simply kept
    // (and not drawn); with one, it fades in over the old right half.
    void SetRightBackground(const std::string& name);
    GF::TAnimationPtr GetMainBackground() const { return m_main; }
    // The backdrop coming in while the right half changes, else the right
    // half's.
    GF::TAnimationPtr GetRightBackground() const { return m_incoming ? m_incoming : m_right; }
    bool IsChanging() const { return m_changing; }
    float GetChangeTime() const { return m_changeTime; }

    // Drawable.
    void Detach() override {}
    // Advances the change-over by the engine's frame time, then updates and
    // draws the scenes, each clipped to its part of the screen.
    void Draw() override;
    int GetLayer() override { return m_layer; }
    GF::TRect<int> GetBoundingRect() override { return m_bounds; }
    GF::THolder<GF::IScene> GetScene() override { return {}; }
    bool IsVisible() override { return m_visible; }
    void SetScene(const GF::THolder<GF::IScene>&) override {}
    void SetVisible(bool visible) override { m_visible = visible; }

private:
    // Creates a backdrop in `scene`, idle at the screen's centre.
    static GF::TAnimationPtr Create(const GF::THolder<GF::IScene>& scene, const std::string& name);
    static void Leave(GF::TAnimationPtr& backdrop);
    void Render(const GF::THolder<GF::IScene>& scene, float dtMs, int x, int width);

    GF::TRect<int> m_bounds{};
    bool m_changing = false;
    float m_changeTime = 0.0f;
    GF::TAnimationPtr m_incoming;
    GF::TAnimationPtr m_main;
    GF::TAnimationPtr m_right;
    GF::THolder<GF::IScene> m_mainScene;
    GF::THolder<GF::IScene> m_rightScene;
    GF::THolder<GF::IScene> m_changeScene;
    int m_layer = kLayer;
    bool m_visible = true;
};

GF::THolder<CClipedBack> CreateClipedBack();
