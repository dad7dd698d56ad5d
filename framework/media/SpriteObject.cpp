/*
 * Plays sprite object data. Each Update lets the drawable base step the tracks, then takes a new
 * sprite when the resource id changes, resetting the held one in place where it can. It pushes
 * colour, blend, opacity and hot spot into the engine sprite only when they change. The position
 * is copied at update time for Draw and GetBoundingRect. Instances come from a shared block pool,
 * and PreloadAnimationImages walks an animation tree to decode its images ahead.
 */
#include "framework/media/SpriteObject.h"

#include "framework/core/BlockPool.h"
#include "framework/media/PlayerCommon.h"
#include "framework/resources/Resource.h"
#include "platform/Engine.h"

namespace GF::Eng {

namespace {

// Blocks the size of one CSpriteObject, used by the class's operator new and delete.
constinit TNeverDestroyed<CBlockPool> g_spriteObjectBlocks(sizeof(CSpriteObject), 64);

// alpha × 255 truncated, for an alpha that may lie outside 0..1.
uint32_t AlphaByte(float alpha)
{
    const float v = alpha * 255.0f;
    // The negated test also sends NaN to 0; alpha 0.5 gives 127.5, cut to 127.
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return static_cast<uint32_t>(v);
}

}  // namespace

CSpriteObject::~CSpriteObject() = default;

int CSpriteObject::EngineBlend(int blendNumber)
{
    switch (blendNumber) {
    // Blend numbers 0 and 2 give the same engine blend; any number above 4 or below 0 gives -1.
    case 0:
    case 2:
        return BLEND_COLORMUL | BLEND_ALPHABLEND;
    case 1:
        return BLEND_COLORADD | BLEND_ALPHABLEND;
    case 3:
        return BLEND_COLORADD | BLEND_ALPHAADD;
    case 4:
        return BLEND_COLORMUL | BLEND_ALPHAADD;
    default:
        return -1;
    }
}

bool CSpriteObject::QueryInterface(const int& id, void** out)
{
    if (id == IID_SPRITE)
        return ProvideInterface<ISprite>(this, out);
    return QueryDrawableInterface(id, out);
}

void CSpriteObject::SetObjectData(const THolder<IObjectData>& data)
{
    CDrawableAbstract::SetObjectData(data);
    m_modifier.Reset();
    if (m_objectData)
        m_modifier = CreatePlayerModifier(m_objectData->GetParamModifiers());
}

void CSpriteObject::ApplyModifier()
{
    if (!m_modifier)
        return;
    ApplyModifierOffset(*m_modifier, m_transform);
    const float turn = m_modifier->GetValue(1);
    // The modifier's value 1 is added to the angle and flagged as an angle change.
    if (turn != 0.0f) {
        m_transform.SetAngle(m_transform.angle + turn);
        m_transform.changed |= CPropertiesTransform::ChangedAngle;
    }
}

bool CSpriteObject::Update(const float& dt)
{
    // Held only when the update may call out (and drop it).
    const THolder<IObjectAnimation> self = HoldSelfForUpdate();
    CDrawableAbstract::Update(dt);
    if (IDResourceChanged()) {
        // A sprite that only this object and its image hold takes the new
        // picture in place, as a new one would be made, without allocating.
        const bool own = m_image && m_sprite && m_image->GetRefCount() == 1 && m_sprite->GetRefCount() == 2;
        if (!own || !CResource::Instance()->ResetSprite(GetIDResourceTrack().GetValue(), *m_sprite)) {
            m_image = CResource::Instance()->GetImage(GetIDResourceTrack().GetValue());
            m_sprite = m_image ? m_image->GetSprite() : THolder<CEngSprite>();
        }
        // A sprite just taken or reset gets the current colour, blend and hot spot whether or not
        // those tracks changed.
        if (m_sprite) {
            ApplyColorAndBlend();
            ApplyHotspot();
        }
    } else if (m_sprite) {
        if ((m_transform.changed & CPropertiesTransform::ChangedAlpha) || ColorChanged() || BlendChanged())
            ApplyColorAndBlend();
        if (HotspotChanged())
            ApplyHotspot();
    }
    // Draw and GetBoundingRect use the position as of the last update.
    m_x = m_transform.x;
    m_y = m_transform.y;
    return true;
}

void CSpriteObject::ApplyColorAndBlend()
{
    engSprite& sprite = m_sprite->Sprite();
    const int number = GetBlendTrack().GetValue();
    const int blend = EngineBlend(number);
    if (blend >= 0)
        sprite.SetBlendMode(blend);
    // Blend number 0 draws untinted white; any other number takes the colour track's RGB. Opacity
    // goes in the top byte: alpha 1 with number 0 gives 0xFFFFFFFF.
    const uint32_t rgb = number == 0 ? 0x00FFFFFFu : (GetColorTrack().GetValue().GetHWColor() & 0x00FFFFFFu);
    sprite.SetColor(rgb | AlphaByte(m_transform.alpha) << 24);
}

void CSpriteObject::ApplyHotspot()
{
    engSprite& sprite = m_sprite->Sprite();
    const TPoint<float>& hot = GetHotspotTrack().GetValue();
    // A hot value of 10000 is the full side: a 64-pixel-wide sprite with hot.x 5000 gets its hot
    // spot at x 32.
    sprite.SetHotSpot(sprite.GetWidth() / 10000.0f * hot.x, sprite.GetHeight() / 10000.0f * hot.y);
}

void CSpriteObject::Draw()
{
    if (m_sprite)
        m_sprite->Sprite().RenderEx(m_x, m_y, m_transform.angle, m_transform.scaleX, m_transform.scaleY, m_turn);
}

void CSpriteObject::PrefetchDraw(int stage)
{
    if (stage == 0) {
        // The placement's turn and scales lie beside the drawable's
        // interface; the sprite, pen and turn at the object's end.
        __builtin_prefetch(&m_transform.scaleY);
        __builtin_prefetch(&m_sprite);
        __builtin_prefetch(&m_turn + 1);
        return;
    }
    // The sprite's quad, size and hot spot: RenderEx reads and writes them.
    if (m_sprite) {
        const char* sprite = reinterpret_cast<const char*>(&m_sprite->Sprite());
        for (size_t at = 0; at < sizeof(engSprite); at += 64)
            __builtin_prefetch(sprite + at);
        // Covers the last cache line when the sprite does not start on a 64-byte boundary.
        __builtin_prefetch(sprite + sizeof(engSprite) - 1);
    }
}

TRect<int> CSpriteObject::GetBoundingRect()
{
    if (!m_sprite) {
        // Without a sprite the stored rectangle is emptied too.
        m_boundingRect = TRect<int>{};
        return m_boundingRect;
    }
    engRect box;
    m_sprite->Sprite().GetBoundingBoxEx(m_x, m_y, m_transform.angle, m_transform.scaleX, m_transform.scaleY, &box);
    m_boundingRect = RoundedBoxRect(box);
    return m_boundingRect;
}

uint32_t CSpriteObject::GetColor()
{
    // Without a sprite the colour reads as opaque white.
    return m_sprite ? m_sprite->Sprite().GetColor(0) : 0xFFFFFFFFu;
}

void CSpriteObject::SetColor(uint32_t argb)
{
    if (!m_sprite)
        return;
    m_sprite->Sprite().SetColor(argb);
    // This is the blend of blend number 1. The next colour, blend or opacity change in Update
    // overwrites both through ApplyColorAndBlend.
    m_sprite->Sprite().SetBlendMode(BLEND_COLORADD | BLEND_ALPHABLEND);
}

void* CSpriteObject::operator new(size_t size)
{
    return g_spriteObjectBlocks->Allocate(size);
}

void CSpriteObject::operator delete(void* block, size_t size) noexcept
{
    g_spriteObjectBlocks->Free(block, size);
}

THolder<IObjectAnimation> CreateSpriteObject(const THolder<IObjectData>& data)
{
    THolder<CSpriteObject> sprite(new CSpriteObject());
    sprite->SetObjectData(data);
    return THolder<IObjectAnimation>(sprite);
}

void PreloadAnimationImages(IAnimation& animation)
{
    const THolder<CResource> resource = CResource::Instance();
    const int count = animation.ChildCount();
    for (int i = 0; i < count; ++i) {
        const TSmartIPtr<IDrawable, IID_DRAWABLE> child = animation.ChildByIndex(i);
        auto* drawable = dynamic_cast<CDrawableAbstract*>(child.Get());
        if (!drawable)
            continue;
        // Only sprite players preload. Other drawables, text sprites among them, are still
        // searched for substituted animations.
        if (dynamic_cast<CSpriteObject*>(drawable)) {
            for (const auto& key : drawable->GetIDResourceTrack().GetKeyList())
                resource->PreloadImageTexture(key.value);
        }
        // Each substituted animation is walked by the same rule, to any depth.
        for (int s = 0; s < drawable->GetSubstAnimationCount(); ++s) {
            if (const THolder<IAnimation> substituted = drawable->GetSubstAnimation(s))
                PreloadAnimationImages(*substituted);
        }
    }
}

}  // namespace GF::Eng
