#include "framework/media/Particle.h"

#include <string>

#include "framework/core/EngineRef.h"
#include "framework/media/ParticleList.h"
#include "framework/media/PlayerCommon.h"
#include "framework/resources/Resource.h"
#include "platform/Engine.h"

namespace GF::Eng {

namespace {

// Blend track values map to the sprite's engine blend: 0 and 2 blend by
// alpha, 1 adds; other values leave the sprite as it is.
void SetSpriteBlend(engSprite& sprite, int value)
{
    if (value == 0 || value == 2)
        sprite.SetBlendMode(BLEND_COLORMUL | BLEND_ALPHABLEND);
    else if (value == 1)
        sprite.SetBlendMode(BLEND_COLORMUL | BLEND_ALPHAADD);
}

}  // namespace

CParticle::CParticle()
{
    CParticleList::Instance().RegisterParticle(CParticleList::ParticlePtr(static_cast<IParticle*>(this)));
}

CParticle::~CParticle() = default;

bool CParticle::QueryInterface(const int& id, void** out)
{
    switch (id) {
    case IID_BASE:
        return ProvideInterface<IBase>(static_cast<IObjectAnimation*>(this), out);
    case IID_OBJECT_ANIMATION:
        return ProvideInterface<IObjectAnimation>(this, out);
    case IID_DRAWABLE:
        return ProvideInterface<IDrawable>(this, out);
    case IID_PARTICLE:
        return ProvideInterface<IParticle>(this, out);
    default:
        *out = nullptr;
        return false;
    }
}

void CParticle::SetObjectData(const THolder<IObjectData>& data)
{
    m_blend.Clear();
    m_offset.Clear();
    m_systemId.Clear();
    m_spriteId.Clear();
    m_layer.Clear();
    m_opaque.Clear();
    m_command.Clear();
    m_objectData = THolder<IParticleObjectData>(dynamic_cast<IParticleObjectData*>(data.Get()));
    m_modifier.Reset();
    if (!m_objectData)
        return;
    m_blend.Bind(m_objectData->GetBlendKeys());
    m_offset.Bind(m_objectData->GetOffsetKeys());
    m_systemId.Bind(m_objectData->GetIDResourceKeys());
    m_layer.Bind(m_objectData->GetLayerKeys());
    m_opaque.Bind(m_objectData->GetOpaqueKeys());
    m_spriteId.Bind(m_objectData->GetParticleSpriteKeys());
    m_command.Bind(m_objectData->GetParticleCommandKeys());
    m_modifier = CreatePlayerModifier(m_objectData->GetParamModifiers());
}

void CParticle::Detach()
{
    DropAnimation();
    if (m_system)
        m_system->Stop(false);
}

bool CParticle::IsAlive()
{
    // Without a system nothing can ever come alive again once the particle
    // has left its animation: report it dead so the particle list drops it.
    return m_system && m_system->GetParticlesAlive() > 0;
}

void CParticle::EvaluateTracks(float time)
{
    // A track without keys reports no change, whatever it reported before.
    auto run = [time](auto& track) {
        track.SetChanged(false);
        track.Update(time);
    };
    run(m_blend);
    run(m_offset);
    run(m_systemId);
    run(m_layer);
    run(m_opaque);
    run(m_spriteId);
    run(m_command);
}

void CParticle::ClearChangedFlags()
{
    m_blend.SetChanged(false);
    m_offset.SetChanged(false);
    m_systemId.SetChanged(false);
    m_layer.SetChanged(false);
    m_opaque.SetChanged(false);
    m_spriteId.SetChanged(false);
    m_command.SetChanged(false);
}

void CParticle::BuildTransform()
{
    // Composition works in place, so the record starts afresh each frame.
    m_transform = CPropertiesTransform{};
    CPropertiesTransform::FromProperties(m_transform, *this);
    if (m_animation)
        CPropertiesTransform::Compose(m_transform, m_animation->GetTransform());
}

bool CParticle::Update(const float& dt)
{
    // The update may hand this particle's last holder to a call that drops it.
    const THolder<IObjectAnimation> self(static_cast<IObjectAnimation*>(this));

    if (m_animation) {
        const TAnimationPtr owner = m_animation;
        if (m_playing) {
            EvaluateTracks(owner->GetCurrentTime());
            BuildTransform();
            if (owner->IsFinished())
                SetPlaying(false);
        } else {
            ClearChangedFlags();
            BuildTransform();
            if (!owner->IsFinished())
                SetPlaying(true);
        }

        if (m_systemId.IsChanged() || m_spriteId.IsChanged()) {
            Reload();
        } else if (m_system) {
            ApplyModifier();
            if (m_command.IsChanged())
                RunCommand(m_command.GetValue());
            if (m_system && m_blend.IsChanged())
                ApplyBlend();
        }
    } else {
        // Without an animation the emitter stays where it was left; the
        // changes of its last animated frame are no changes any more.
        m_transform.changed = 0;
    }

    if (m_system) {
        if ((m_transform.changed & CPropertiesTransform::ChangedLayer) && m_scene)
            m_scene->RequestSort();
        // The object's opacity reaches only the particles born in this step.
        engParticleSystemInfo& info = m_system->info;
        const float startAlpha = info.colColorStart.a;
        const float endAlpha = info.colColorEnd.a;
        info.colColorStart.a = startAlpha * m_transform.alpha;
        info.colColorEnd.a = endAlpha * m_transform.alpha;
        m_system->MoveTo(m_transform.x, m_transform.y, m_moveParticles);
        m_system->Update(FrameSeconds());
        info.colColorStart.a = startAlpha;
        info.colColorEnd.a = endAlpha;
    }
    return true;
}

void CParticle::Reload()
{
    m_system.Reset();
    m_image.Reset();
    const std::string file = "Particle\\" + std::to_string(m_systemId.GetValue()) + ".psi";
    m_image = CResource::Instance()->GetImage(m_spriteId.GetValue());
    THolder<CEngSprite> sprite = m_image ? m_image->GetSprite() : THolder<CEngSprite>();

    engParticleSystemInfo info;
    bool loaded = false;
    if (const CEngineRef engine; engine) {
        // A file shorter than the description counts as missing.
        loaded = engParticleSystemInfo::Load(engine.Get(), file.c_str(), info);
    }
    if (!sprite || !loaded) {
        m_image.Reset();
        return;
    }
    engSprite& drawn = sprite->Sprite();
    SetSpriteBlend(drawn, m_blend.GetValue());
    // Particles turn about the middle of their sprite.
    drawn.SetHotSpot(drawn.GetWidth() * 0.5f, drawn.GetHeight() * 0.5f);
    m_system = THolder<CEngParticleSystem>(new CEngParticleSystem(info, sprite, kStepsPerSecond));
    RunCommand(m_command.GetValue());
}

void CParticle::RunCommand(int command)
{
    if (!m_system)
        return;
    switch (command) {
    case CommandFire:
        m_system->Fire();
        break;
    case CommandStop:
        m_system->Stop(false);
        break;
    case CommandDrop:
        m_system.Reset();
        m_image.Reset();
        break;
    default:
        break;
    }
}

void CParticle::ApplyBlend()
{
    if (m_system && m_system->info.sprite)
        SetSpriteBlend(*m_system->info.sprite, m_blend.GetValue());
}

void CParticle::ApplyModifier()
{
    if (m_modifier)
        ApplyModifierOffset(*m_modifier, m_transform);
}

void CParticle::Draw()
{
    if (m_system)
        m_system->Render();
}

TRect<int> CParticle::GetBoundingRect()
{
    m_boundingRect = TRect<int>{};
    if (!m_system)
        return m_boundingRect;
    const engRect& box = m_system->GetBoundingBox();
    // A system that does not track its box reports an empty rectangle.
    if (box.bClean)
        return m_boundingRect;
    m_boundingRect = RoundedBoxRect(box);
    return m_boundingRect;
}

void CParticle::SetScene(const THolder<IScene>& scene)
{
    const THolder<IScene> incoming = scene;
    if (m_scene && m_visible)
        m_scene->RemoveDrawable(THolder<IDrawable>(static_cast<IDrawable*>(this)));
    m_scene = incoming;
    if (m_scene && m_visible)
        m_scene->RegisterDrawable(TSmartIPtr<IDrawable, IID_DRAWABLE>(static_cast<IDrawable*>(this)));
}

void CParticle::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (!m_scene)
        return;
    const THolder<IScene> scene = m_scene;
    if (visible)
        scene->RegisterDrawable(TSmartIPtr<IDrawable, IID_DRAWABLE>(static_cast<IDrawable*>(this)));
    else
        scene->RemoveDrawable(THolder<IDrawable>(static_cast<IDrawable*>(this)));
}

THolder<IObjectAnimation> CreateParticle(const THolder<IObjectData>& data)
{
    THolder<CParticle> particle(new CParticle());
    particle->SetObjectData(data);
    return THolder<IObjectAnimation>(particle);
}

}  // namespace GF::Eng
