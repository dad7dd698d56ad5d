// CParticle: one of the game's ".fgp" particle effects placed on a scene: an
// animation updated with the frame time, a drawable drawn in layer order,
// and a particle player (interface 13). It can follow an animated object
// (its position, or its bounding rectangle as the emitter area) and can run
// for a limited time.
#pragma once

#include <cstddef>
#include <string>

#include "framework/animation/Animation.h"
#include "framework/animation/Drawable.h"
#include "framework/animation/IObjectData.h"
#include "framework/animation/IParticle.h"
#include "framework/animation/IScene.h"
#include "framework/animation/ObjectAnimation.h"
#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"
#include "game/common/effects/ParticleFiles.h"
#include "game/common/effects/ParticleManager.h"

// The count comes first among the bases: the optimiser then sees `delete
// this` free the block the object starts at (with the large system first it
// took the count's place for the block's and warned of a bad free).
class CParticle : public GF::TRefCounted<GF::IObjectAnimation, GF::IDrawable, GF::Eng::IParticle>,
                  public CParticleManager {
public:
    static constexpr int kDefaultLayer = 10000;

    // Loads "path" (a missing file keeps the defaults), runs for `lifetimeSec`
    // seconds (−1: endless), follows its object and takes its texture from
    // the texture cache (slot = the file's texture number − 8).
    static GF::THolder<CParticle> Create(const std::string& path, float lifetimeSec, bool detachAtEnd);
    // The same, reading the file through `files`, which keeps it for the
    // next effect of the same file.
    static GF::THolder<CParticle> Create(CParticleFiles& files, const std::string& path, float lifetimeSec,
                                         bool detachAtEnd);
    // The engine texture of an effect's texture number (cache slot = the
    // number − 8), loaded when it is not yet; 0 for a number outside the
    // cache.
    static EngTexture EffectTexture(int32_t textureNumber);
    // Has the memory of `count` effects ready (at most kKeptBlocks), so
    // that the first effects made later do not ask the heap.
    static void ReserveMemory(int count);
    // The memory of dropped effects kept for the next ones.
    static constexpr int kKeptBlocks = 8;

    // An effect is large (its particle pool is inline) and is placed and
    // dropped many times a level: the memory of a few dropped ones is kept
    // for the next.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;

    bool QueryInterface(const int& id, void** out) override;

    // Moves the emitter; with two or more guide points, re-aims point 1.
    void SetPosition(float x, float y);
    void SetFollowOffset(float x, float y)
    {
        m_followOffsetX = x;
        m_followOffsetY = y;
    }
    // Fit-to-rectangle: the followed object's bounding rectangle becomes the
    // emitter area, with an emission rate of its half extents × `areaFactor`.
    void SetFitToRect(bool fit, float areaFactor)
    {
        m_fitToRect = fit;
        m_areaFactor = areaFactor;
    }
    void SetLayer(int layer) { m_layer = layer; }
    float GetRemainingLifetime() const { return m_remaining; }
    bool IsFollowing() const { return m_following; }
    // Effect time 0, following as given.
    void Restart(bool following);

    // Object animation.
    bool IsPlaying() override { return m_following; }
    const std::string& GetName() override;
    GF::THolder<GF::IObjectData> GetObjectData() override { return {}; }
    GF::TAnimationPtr GetAnimation() override { return m_followed; }
    void SetObjectData(const GF::THolder<GF::IObjectData>&) override {}
    // Leaves the old followed object's children and joins the new one's.
    void SetAnimation(const GF::TAnimationPtr& animation) override;
    // Stop: restart with following off, then let go of the followed object.
    void Detach() override;
    void SetPlaying(bool following) override { Restart(following); }
    bool Update(const float& dt) override;

    // Drawable.
    void Draw() override { DrawParticles(); }
    int GetLayer() override { return m_layer; }
    GF::TRect<int> GetBoundingRect() override { return {}; }
    GF::THolder<GF::IScene> GetScene() override { return m_scene; }
    bool IsVisible() override { return m_visible; }
    void SetScene(const GF::THolder<GF::IScene>& scene) override;
    void SetVisible(bool visible) override;

    // Particle player.
    bool HasNoAnimation() override { return !m_followed; }
    bool IsAlive() override { return m_liveCount > 0 || m_following; }
    void SetMoveParticles(bool following) override { Restart(following); }

private:
    void Start(float lifetimeSec, bool detachAtEnd);
    void Follow();

    float m_remaining = -1.0f;
    bool m_detachAtEnd = false;
    bool m_following = true;
    float m_effectTime = 0.0f;
    float m_followOffsetX = 0.0f;
    float m_followOffsetY = 0.0f;
    GF::TAnimationPtr m_followed;
    bool m_fitToRect = false;
    float m_areaFactor = 0.0f;
    GF::THolder<GF::IScene> m_scene;
    bool m_visible = true;
    int m_layer = kDefaultLayer;
};
