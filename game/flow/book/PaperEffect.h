// CPaperEffect: one sheet of the cooking book. Its front shows a right-hand
// page, its back a left-hand page; the sheet can be curled over a fold line
// at any progress from 0 (flat on the right, front up) to 1 (turned onto the
// left, back up). The two sides are captured once into 512 x 512 textures by
// drawing page objects into a render target and reading it back through
// Texture_Lock (the page's alpha comes from a mask texture); the sheet is
// drawn as a 16 x 16 distortion mesh whose nodes are laid over a cylinder
// when the progress changes. A drawable of the scene; depends on the engine,
// the animation interfaces and the resource cache (the masks). The page
// drawn on the back is mirrored as it is read back, since it is seen
// through the sheet.
#pragma once

#include <cstdint>

#include "framework/animation/Animation.h"
#include "framework/animation/Drawable.h"
#include "framework/animation/IScene.h"
#include "framework/core/EngineRef.h"
#include "framework/core/Holder.h"
#include "framework/core/Rect.h"
#include "framework/core/RefCount.h"
#include "framework/media/DistortionMesh.h"
#include "platform/Engine.h"

class CPaperEffect : public GF::TRefCounted<GF::IDrawable> {
public:
    static constexpr int kColumns = 16;
    static constexpr int kRows = 16;
    static constexpr int kTextureSize = 512;
    static constexpr int kDefaultLayer = 5;
    // The curl's length never exceeds half a turn of a cylinder of radius 100.
    static constexpr float kMaxCurl = 314.15927f;
    static constexpr float kPi = 3.1415927f;

    // A sheet at `rect` (screen pixels), turned by `angle` radians as a
    // whole; the fold line's direction runs from `foldFrom` (progress 0) to
    // `foldTo` (progress 1), both in radians.
    static GF::THolder<CPaperEffect> Create(float angle, float foldFrom, float foldTo, const GF::TRect<int>& rect);
    ~CPaperEffect() override;

    bool QueryInterface(const int& id, void** out) override;

    // Draws the given pages (either may be empty) into the sheet's textures:
    // the right page on the front, the left page on the back, each with its
    // mask texture of the resource cache. A side without a page keeps what
    // it had. False (logged) when a texture cannot be made or a capture
    // fails; the owner then shows its pages without the effect.
    bool CaptureTextures(const GF::TAnimationPtr& rightPage, const GF::TAnimationPtr& leftPage, int rightMask,
                         int leftMask);
    // The same with the masks' engine textures.
    bool CaptureWithMasks(const GF::TAnimationPtr& rightPage, const GF::TAnimationPtr& leftPage,
                          EngTexture rightMask, EngTexture leftMask);
    // Lays the mesh out for `progress` (0..1) and keeps the progress for
    // drawing; always true.
    bool Render(float progress);

    // Drawable.
    void Detach() override {}
    void Draw() override;
    int GetLayer() override { return m_layer; }
    GF::TRect<int> GetBoundingRect() override { return m_rect; }
    GF::THolder<GF::IScene> GetScene() override { return m_scene; }
    bool IsVisible() override { return m_visible; }
    // Leaves the old scene and registers with the new one while visible.
    void SetScene(const GF::THolder<GF::IScene>& scene) override;
    void SetVisible(bool visible) override;

    void SetLayer(int layer) { m_layer = layer; }
    float GetProgress() const { return m_progress; }
    bool IsReady() const { return m_ready; }
    EngTexture GetFrontTexture() const { return m_front; }
    EngTexture GetBackTexture() const { return m_back; }
    const DistortionMesh& GetMesh() const { return m_mesh; }

private:
    CPaperEffect(float angle, float foldFrom, float foldTo, const GF::TRect<int>& rect);

    // Creates the side's texture when it has none; false (logged) on failure.
    bool EnsureTexture(EngTexture& texture, int side);
    // Draws `page` into a render target and copies it into `destination`
    // with the alpha of `mask`, mirrored left to right when asked; false
    // (logged) on any failure, leaving `destination` as it was.
    bool RenderPageToTexture(EngTexture mask, EngTexture destination, const GF::TAnimationPtr& page, bool mirrored);

    GF::TRect<int> m_rect;
    float m_sin = 0.0f;
    float m_cos = 1.0f;
    float m_progress = 0.0f;
    float m_sinFrom = 0.0f;
    float m_cosFrom = 1.0f;
    float m_sinTo = 0.0f;
    float m_cosTo = 1.0f;
    GF::CEngineRef m_engine;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    EngTexture m_front = 0;
    EngTexture m_back = 0;
    DistortionMesh m_mesh{kColumns, kRows};
    bool m_visible = true;
    int m_layer = kDefaultLayer;
    bool m_ready = false;
    GF::THolder<GF::IScene> m_scene;
};
