// GF::Eng::CParticle: the particle-system player of an animated object tree.
// It reads seven tracks of its object data (system id, sprite id, command,
// blend, offset, layer, opacity), loads the ".psi" system and its sprite
// when the ids change, fires and stops it on the commands, moves the
// emitter with the object's absolute position, steps it every frame and
// draws its particles in the scene's layer order.
#pragma once

#include "framework/animation/Drawable.h"
#include "framework/animation/IParamModifier.h"
#include "framework/animation/IParticle.h"
#include "framework/animation/IPropertiesTransform.h"
#include "framework/animation/IScene.h"
#include "framework/animation/ObjectAnimationAbstract.h"
#include "framework/animation/ParamNames.h"
#include "framework/animation/ParamTrack.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/core/Holder.h"
#include "framework/media/EngParticleSystem.h"
#include "framework/resources/Image.h"
#include "framework/resources/ParticleObjectData.h"

namespace GF::Eng {

class CParticle : public CObjectAnimationAbstract<THolder<IParticleObjectData>>,
                  public IParticle,
                  public IDrawable,
                  public IPropertiesTransform {
public:
    // Fixed steps per second of every particle object's system.
    static constexpr float kStepsPerSecond = 50.0f;

    enum ECommand { CommandFire = 1, CommandStop = 2, CommandDrop = 3 };

    // Registers the new particle in the process-wide particle list.
    CParticle();
    ~CParticle() override;

    bool QueryInterface(const int& id, void** out) override;

    // Player.
    void SetObjectData(const THolder<IObjectData>& data) override;
    void Detach() override;
    bool Update(const float& dt) override;

    // Particle.
    bool HasNoAnimation() override { return !m_animation; }
    bool IsAlive() override;
    void SetMoveParticles(bool move) override { m_moveParticles = move; }

    // Drawable.
    void Draw() override;
    int GetLayer() override { return m_transform.layer; }
    TRect<int> GetBoundingRect() override;
    THolder<IScene> GetScene() override { return m_scene; }
    bool IsVisible() override { return m_visible; }
    void SetScene(const THolder<IScene>& scene) override;
    void SetVisible(bool visible) override;

    // Placement tracks (the emitter has no hot spot, rotation or scale).
    const CParamTrack<Param::Offset>* GetPositionParam() const override { return &m_offset; }
    const CParamTrack<Param::Hotspot>* GetHotspotParam() const override { return nullptr; }
    const CParamTrack<Param::Layer>* GetLayerParam() const override { return &m_layer; }
    const CParamTrack<Param::Opaque>* GetAlphaParam() const override { return &m_opaque; }
    const CParamTrack<Param::Rotate>* GetAngleParam() const override { return nullptr; }
    const CParamTrack<Param::Scale>* GetScaleParam() const override { return nullptr; }

    const CPropertiesTransform& GetTransform() const { return m_transform; }
    const THolder<CEngParticleSystem>& GetSystem() const { return m_system; }
    bool GetMoveParticles() const { return m_moveParticles; }

private:
    void EvaluateTracks(float time);
    void ClearChangedFlags();
    void BuildTransform();
    void Reload();
    void RunCommand(int command);
    void ApplyBlend();
    void ApplyModifier();

    THolder<IParamModifier> m_modifier;
    bool m_visible = true;
    THolder<IScene> m_scene;
    CParamTrack<Param::Blend> m_blend;
    CParamTrack<Param::Offset> m_offset;
    CParamTrack<Param::IDResource> m_systemId;
    CParamTrack<Param::IDResource> m_spriteId;
    CParamTrack<Param::Layer> m_layer;
    CParamTrack<Param::Opaque> m_opaque;
    CParamTrack<Param::ParticleCommand> m_command;
    CPropertiesTransform m_transform;
    THolder<CEngParticleSystem> m_system;
    THolder<IImage> m_image;
    TRect<int> m_boundingRect;
    bool m_moveParticles = false;
};

// A new particle player bound to the data, in a holder.
THolder<IObjectAnimation> CreateParticle(const THolder<IObjectData>& data);

}  // namespace GF::Eng
