/*
 * Places and runs particle effects. Create loads a file, then Start sets the lifetime and picks
 * the texture from the file's header. Each frame, Update moves the emitter after the followed
 * object, counts the lifetime down and advances the particles. SetAnimation and Detach keep the
 * followed object's child list in step with m_followed. The memory for effects comes from a shared
 * block pool.
 */
#include "game/common/effects/Particle.h"

#include <cmath>

#include "framework/animation/IObjectData.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/core/BlockPool.h"
#include "framework/resources/ResourceCache.h"
#include "game/common/effects/SceneDrawable.h"

namespace {

// The memory of a few dropped effects: a busy level has a handful at once
// (the kitchen's own, the devices' and the interface's).
constinit GF::TNeverDestroyed<GF::CBlockPool> g_effectBlocks(sizeof(CParticle), CParticle::kKeptBlocks);

}  // namespace

EngTexture CParticle::EffectTexture(int32_t textureNumber)
{
    GF::THolder<GF::Eng::CResourceCache> cache = GF::Eng::CResourceCache::Instance();
    // Widened to 64 bits so that subtracting 8 cannot overflow for the lowest int32 value. Number
    // 10 gives slot 2; number 5 gives −3 and so texture 0.
    const int64_t slot = static_cast<int64_t>(textureNumber) - 8;
    if (!cache || slot < 0 || slot >= cache->GetTextureCount())
        return 0;
    return cache->GetTexture(static_cast<int>(slot));
}

GF::THolder<CParticle> CParticle::Create(const std::string& path, float lifetimeSec, bool detachAtEnd)
{
    GF::THolder<CParticle> effect(new CParticle());
    // Start must follow loading, because it reads the texture number from the loaded header.
    effect->Load(path);
    effect->Start(lifetimeSec, detachAtEnd);
    return effect;
}

GF::THolder<CParticle> CParticle::Create(CParticleFiles& files, const std::string& path, float lifetimeSec,
                                         bool detachAtEnd)
{
    GF::THolder<CParticle> effect(new CParticle());
    files.Load(*effect, path);
    effect->Start(lifetimeSec, detachAtEnd);
    return effect;
}

void CParticle::ReserveMemory(int count)
{
    g_effectBlocks->Reserve(count);
}

void CParticle::Start(float lifetimeSec, bool detachAtEnd)
{
    m_remaining = lifetimeSec;
    m_detachAtEnd = detachAtEnd;
    m_following = true;
    SetTexture(EffectTexture(GetHeader().textureNumber));
}

void* CParticle::operator new(size_t size)
{
    return g_effectBlocks->Allocate(size);
}

void CParticle::operator delete(void* block, size_t size) noexcept
{
    g_effectBlocks->Free(block, size);
}

bool CParticle::QueryInterface(const int& id, void** out)
{
    switch (id) {
    case GF::IID_BASE:
        // IBase is reached through the object-animation base, which picks one conversion path
        // among the several interface bases.
        return GF::ProvideInterface<GF::IBase>(static_cast<GF::IObjectAnimation*>(this), out);
    case GF::IID_OBJECT_ANIMATION:
        return GF::ProvideInterface<GF::IObjectAnimation>(this, out);
    case GF::IID_DRAWABLE:
        return GF::ProvideInterface<GF::IDrawable>(this, out);
    case GF::IID_PARTICLE:
        return GF::ProvideInterface<GF::Eng::IParticle>(this, out);
    default:
        *out = nullptr;
        return false;
    }
}

const std::string& CParticle::GetName()
{
    static const std::string name = "particle";
    return name;
}

void CParticle::SetPosition(float x, float y)
{
    SetEmitterPosition(x, y);
    if (m_guidePointCount >= 2) {
        GuidePoint& point = m_guidePoints[1];
        // Point 1 is re-aimed to arrive from the new emitter position within its duration: a
        // target x of 100, emitter x of 40 and duration of 2 give a velocity of 30. A duration of
        // 0 or less keeps the old velocity.
        if (point.duration > 0.0f) {
            point.velocityX = (point.x - x) / point.duration;
            point.velocityY = (point.y - y) / point.duration;
        }
    }
}

void CParticle::Restart(bool following)
{
    m_effectTime = 0.0f;
    m_following = following;
}

void CParticle::SetAnimation(const GF::TAnimationPtr& animation)
{
    GF::THolder<GF::IObjectAnimation> self(static_cast<GF::IObjectAnimation*>(this));
    // The copy is taken first because animation may refer to m_followed itself, which the move
    // below empties.
    GF::TAnimationPtr incoming = animation;
    if (m_followed) {
        GF::TAnimationPtr old = std::move(m_followed);
        old->RemoveChildObject(self);
    }
    m_followed = incoming;
    if (m_followed)
        m_followed->AddChildObject(self);
}

void CParticle::Detach()
{
    GF::THolder<GF::IObjectAnimation> self(static_cast<GF::IObjectAnimation*>(this));
    Restart(false);
    // Leaving the followed object's children also ends the two holders that
    // keep each other alive; when the object is the one letting go, the
    // second removal finds nothing.
    if (GF::TAnimationPtr old = std::move(m_followed))
        old->RemoveChildObject(self);
}

void CParticle::Follow()
{
    if (!m_followed)
        return;
    if (!m_fitToRect) {
        const CPropertiesTransform& transform = m_followed->GetTransform();
        SetPosition(transform.x + m_followOffsetX, transform.y + m_followOffsetY);
        return;
    }
    const GF::TRect<int> rect = m_followed->GetBoundingRect();
    // An all-zero rectangle leaves the position and the rate as they were.
    if (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0)
        return;
    const float width = static_cast<float>(rect.right - rect.left);
    const float height = static_cast<float>(rect.bottom - rect.top);
    SetPosition(static_cast<float>(rect.left) + width * 0.5f, static_cast<float>(rect.top) + height * 0.5f);
    m_header.halfWidth = width * 0.5f;
    m_header.halfHeight = height * 0.5f;
    // Rect (10, 20, 110, 60) gives centre (60, 40), half extents 50 and 20, and a rate of 1000 ×
    // m_areaFactor. A non-finite or negative result becomes 0.
    m_header.emissionRate = m_header.halfWidth * m_header.halfHeight * m_areaFactor;
    if (!std::isfinite(m_header.emissionRate) || m_header.emissionRate < 0.0f)
        m_header.emissionRate = 0.0f;
}

bool CParticle::Update(const float& dt)
{
    // dt is in milliseconds. NaN or negative frames count as 0, and the countdown and the
    // particles work in seconds.
    const float ms = std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
    if (m_following)
        Follow();
    // −1 means endless. The countdown clamps at 0, so a running lifetime never lands on −1. With
    // 0.5 s left and dt of 16, 0.484 s remain.
    if (m_remaining != -1.0f) {
        m_remaining -= ms / 1000.0f;
        if (m_remaining <= 0.0f) {
            m_remaining = 0.0f;
            m_following = false;
            if (m_detachAtEnd)
                Detach();
        }
    }
    // Even after Detach has reset the effect time to 0, this frame's step is still added to it.
    m_effectTime += ms / 1000.0f;
    UpdateParticles(ms / 1000.0f);
    return true;
}

void CParticle::SetScene(const GF::THolder<GF::IScene>& scene)
{
    MoveDrawableToScene(*this, m_scene, scene, m_visible);
}

void CParticle::SetVisible(bool visible)
{
    // An unchanged value returns early, so the scene is not told again.
    if (visible == m_visible)
        return;
    m_visible = visible;
    ShowDrawableInScene(*this, m_scene, visible);
}
