// GF::Eng::CSpriteObject: the player of sprite object data. It draws one
// image of the resource registry, chosen by its "IDResource" track, with
// the blend, colour, hot spot, rotation, scale and opacity its tracks and
// its animation give it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/animation/Animation.h"
#include "framework/animation/DrawableAbstract.h"
#include "framework/animation/IParamModifier.h"
#include "framework/core/Holder.h"
#include "framework/core/Rect.h"
#include "framework/media/ISprite.h"
#include "framework/resources/EngSprite.h"
#include "framework/resources/Image.h"

namespace GF::Eng {

class CSpriteObject : public CDrawableAbstract, public ISprite {
public:
    // Sprite players come and go with every substituted animation: the
    // memory of dropped ones is kept for the next.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;

    CSpriteObject() = default;
    ~CSpriteObject() override;

    bool QueryInterface(const int& id, void** out) override;

    void SetObjectData(const THolder<IObjectData>& data) override;
    bool Update(const float& dt) override;
    void ApplyModifier() override;
    bool StepsEveryFrame() const override { return static_cast<bool>(m_modifier); }
    void Draw() override;
    void PrefetchDraw(int stage) override;
    TRect<int> GetBoundingRect() override;

    // Sprite.
    uint32_t GetColor() override;
    void SetColor(uint32_t argb) override;

    const THolder<CEngSprite>& GetSprite() const { return m_sprite; }
    const CPropertiesTransform& GetTransformRecord() const { return m_transform; }

    // The engine blend value of a blend number; -1 for a number that leaves
    // the sprite's blend as it is.
    static int EngineBlend(int blendNumber);

private:
    void ApplyColorAndBlend();
    void ApplyHotspot();

    // The image is kept with its sprite: it keeps the texture alive.
    THolder<IImage> m_image;
    THolder<CEngSprite> m_sprite;
    TRect<int> m_boundingRect;
    float m_x = 0.0f;
    float m_y = 0.0f;
    // The cosine and sine of the angle last drawn at.
    engSprite::Turn m_turn;
    THolder<IParamModifier> m_modifier;
};

// A new sprite player bound to the data, in a holder.
THolder<IObjectAnimation> CreateSpriteObject(const THolder<IObjectData>& data);

// Reads and decodes ahead the pictures of every image that the sprites of
// `animation`, and of the animations substituted into its drawables, can
// show in any of their keys (CResource::PreloadImageTexture), so that a
// picture first shown during play is only handed to the engine in that
// frame. The engine textures are made when first drawn, as without this,
// so each takes the same place on the renderer's texture pages. Text
// sprites name text layouts, not images, and are passed over.
void PreloadAnimationImages(IAnimation& animation);

}  // namespace GF::Eng
