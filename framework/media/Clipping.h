// GF::Eng::CClipping: the player of clipping object data. An invisible,
// animated drawable that, when its scene draws it, restricts the rest of
// that scene pass to a screen rectangle: its position and hot spot as for
// any drawable, its size taken from its scale (scale 1 is 100 pixels).
#pragma once

#include "framework/animation/Drawable.h"
#include "framework/animation/IParamModifier.h"
#include "framework/animation/IPropertiesTransform.h"
#include "framework/animation/IScene.h"
#include "framework/animation/ObjectAnimationAbstract.h"
#include "framework/animation/ParamNames.h"
#include "framework/animation/ParamTrack.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/core/Holder.h"
#include "framework/core/Rect.h"
#include "framework/resources/ClippingObjectData.h"

namespace GF::Eng {

class CClipping : public CObjectAnimationAbstract<THolder<IClippingObjectData>>,
                  public IDrawable,
                  public IPropertiesTransform {
public:
    CClipping() = default;
    ~CClipping() override;

    bool QueryInterface(const int& id, void** out) override;

    // Player.
    void SetObjectData(const THolder<IObjectData>& data) override;
    void Detach() override;
    bool Update(const float& dt) override;

    // Drawable.
    void Draw() override;
    int GetLayer() override { return m_transform.layer; }
    TRect<int> GetBoundingRect() override { return m_clipRect; }
    THolder<IScene> GetScene() override { return m_scene; }
    bool IsVisible() override { return m_visible; }
    void SetScene(const THolder<IScene>& scene) override;
    // A hidden clipping object leaves the engine's clipping as it is.
    void SetVisible(bool visible) override { m_visible = visible; }

    // Placement tracks.
    const CParamTrack<Param::Offset>* GetPositionParam() const override { return &m_offset; }
    const CParamTrack<Param::Hotspot>* GetHotspotParam() const override { return &m_hotspot; }
    const CParamTrack<Param::Layer>* GetLayerParam() const override { return &m_layer; }
    const CParamTrack<Param::Opaque>* GetAlphaParam() const override { return nullptr; }
    const CParamTrack<Param::Rotate>* GetAngleParam() const override { return nullptr; }
    const CParamTrack<Param::Scale>* GetScaleParam() const override { return &m_scale; }

    const CPropertiesTransform& GetTransform() const { return m_transform; }

    // The clip rectangle of a placement: position (x, y), size in pixels,
    // hot spot in ten-thousandths of the size, cut to a screen of the given
    // size. Never all zeros (that would switch clipping off): a rectangle
    // without area comes out 1 pixel wide and high at the screen's corner.
    static TRect<int> ComputeRect(float x, float y, float width, float height, float hotX, float hotY,
                                  int screenWidth, int screenHeight);

private:
    void ApplyModifier();

    THolder<IParamModifier> m_modifier;
    CParamTrack<Param::Offset> m_offset;
    CParamTrack<Param::Hotspot> m_hotspot;
    CParamTrack<Param::Layer> m_layer;
    CParamTrack<Param::Scale> m_scale;
    TRect<int> m_clipRect;
    THolder<IScene> m_scene;
    bool m_visible = true;
    CPropertiesTransform m_transform;
};

// A new clipping player bound to the data, in a holder.
THolder<IObjectAnimation> CreateClipping(const THolder<IObjectData>& data);

}  // namespace GF::Eng
