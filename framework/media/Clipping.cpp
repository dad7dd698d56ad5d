/*
 * Plays clipping object data. Each update advances the placement tracks from the owning
 * animation's time, composes them with the owner's transform and applies the modifier. It then
 * turns the result into a rectangle cut to the virtual screen. Draw hands the last update's
 * rectangle to the engine as its clipping area.
 */
#include "framework/media/Clipping.h"

#include <algorithm>
#include <cstdint>

#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineRef.h"
#include "framework/media/PlayerCommon.h"
#include "platform/Engine.h"

namespace GF::Eng {

namespace {

// Truncation toward zero of a float that may lie far outside the int range
// or be no number at all.
int64_t Truncate(float v)
{
    // Only NaN compares unequal to itself, and it gives 0. The limit lies past the int range, so
    // the cast stays defined and ClampInt cuts the value later.
    if (!(v == v))
        return 0;
    const float limit = 4.0e9f;
    return static_cast<int64_t>(std::clamp(v, -limit, limit));
}

int ClampInt(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

CClipping::~CClipping() = default;

bool CClipping::QueryInterface(const int& id, void** out)
{
    switch (id) {
    case IID_BASE:
        // IBase is always handed out through the IObjectAnimation base, so this id gives one fixed
        // pointer.
        return ProvideInterface<IBase>(static_cast<IObjectAnimation*>(this), out);
    case IID_OBJECT_ANIMATION:
        return ProvideInterface<IObjectAnimation>(this, out);
    case IID_DRAWABLE:
        return ProvideInterface<IDrawable>(this, out);
    default:
        *out = nullptr;
        return false;
    }
}

void CClipping::SetObjectData(const THolder<IObjectData>& data)
{
    // The tracks and the modifier are cleared first, so data that is not clipping data leaves a
    // player with no keys and no modifier.
    m_offset.Clear();
    m_hotspot.Clear();
    m_layer.Clear();
    m_scale.Clear();
    m_objectData = THolder<IClippingObjectData>(dynamic_cast<IClippingObjectData*>(data.Get()));
    m_modifier.Reset();
    if (!m_objectData)
        return;
    m_offset.Bind(m_objectData->GetOffsetKeys());
    m_hotspot.Bind(m_objectData->GetHotspotKeys());
    m_layer.Bind(m_objectData->GetLayerKeys());
    m_scale.Bind(m_objectData->GetScaleKeys());
    m_modifier = CreatePlayerModifier(m_objectData->GetParamModifiers());
}

void CClipping::Detach()
{
    DropAnimation();
    SetScene(THolder<IScene>());
}

bool CClipping::Update(const float& dt)
{
    const THolder<IObjectAnimation> self(static_cast<IObjectAnimation*>(this));
    const TAnimationPtr owner = m_animation;

    if (m_playing && owner) {
        const float time = owner->GetCurrentTime();
        // Changed flags are cleared before each track moves, so they report only this frame's
        // changes; a stopped player clears them without moving the tracks.
        auto run = [time](auto& track) {
            track.SetChanged(false);
            track.Update(time);
        };
        run(m_offset);
        run(m_hotspot);
        run(m_layer);
        run(m_scale);
    } else {
        m_offset.SetChanged(false);
        m_hotspot.SetChanged(false);
        m_layer.SetChanged(false);
        m_scale.SetChanged(false);
    }
    // Composition works in place, so the record starts afresh each frame.
    m_transform = CPropertiesTransform{};
    CPropertiesTransform::FromProperties(m_transform, *this);
    if (owner) {
        CPropertiesTransform::Compose(m_transform, owner->GetTransform());
        // Once the owner finishes, the tracks stop following its time from the next update on.
        SetPlaying(!owner->IsFinished());
    }

    // Scale 1 is 100 pixels. The size is taken before the modifier adjusts the transform.
    const float width = m_transform.scaleX * 100.0f;
    const float height = m_transform.scaleY * 100.0f;
    ApplyModifier();

    const THolder<CGameProperties> properties = GetGameProperties();
    const TPoint<float>& hot = m_hotspot.GetValue();
    m_clipRect = ComputeRect(m_transform.x, m_transform.y, width, height, hot.x, hot.y, properties->virtualWidth,
                             properties->virtualHeight);
    if ((m_transform.changed & CPropertiesTransform::ChangedLayer) && m_scene)
        m_scene->RequestSort();
    return true;
}

TRect<int> CClipping::ComputeRect(float x, float y, float width, float height, float hotX, float hotY,
                                  int screenWidth, int screenHeight)
{
    // Example: x 300, width 200 and hotX 5000 give left 300 - 200/10000*5000 = 200 and right 400.
    // On a 1024 by 768 screen that stays 200..400.
    const int64_t left = Truncate(x - width / 10000.0f * hotX);
    const int64_t top = Truncate(y - height / 10000.0f * hotY);
    const int64_t right = left + Truncate(width);
    const int64_t bottom = top + Truncate(height);

    TRect<int> rect;
    const bool ownArea = right > left && bottom > top;
    const bool screenArea = screenWidth > 0 && screenHeight > 0;
    if (ownArea && screenArea) {
        const int64_t l = std::max<int64_t>(left, 0);
        const int64_t t = std::max<int64_t>(top, 0);
        const int64_t r = std::min<int64_t>(right, screenWidth);
        const int64_t b = std::min<int64_t>(bottom, screenHeight);
        // Wholly off screen the overlap is inverted; it is taken as no area,
        // so that the engine never gets a negative width or height.
        if (r > l && b > t)
            rect = {ClampInt(l), ClampInt(t), ClampInt(r), ClampInt(b)};
    }
    // A rectangle of zero width or zero height has its right or bottom moved out by one, so it
    // becomes one pixel wide or high.
    if (rect.right - rect.left <= 0)
        rect.right += 1;
    if (rect.bottom - rect.top <= 0)
        rect.bottom += 1;
    return rect;
}

void CClipping::ApplyModifier()
{
    if (m_modifier)
        ApplyModifierOffset(*m_modifier, m_transform);
}

void CClipping::Draw()
{
    if (!m_visible)
        return;
    // Draws nothing itself. It sets the engine's clipping to this rectangle, given as a width and
    // height.
    if (const CEngineRef engine; engine)
        engine->Gfx_SetClipping(m_clipRect.left, m_clipRect.top, m_clipRect.right - m_clipRect.left,
                                m_clipRect.bottom - m_clipRect.top);
}

void CClipping::SetScene(const THolder<IScene>& scene)
{
    // The scene is copied first because the argument may be m_scene itself, which is reassigned
    // below.
    const THolder<IScene> incoming = scene;
    const THolder<IDrawable> self(static_cast<IDrawable*>(this));
    if (m_scene)
        m_scene->RemoveDrawable(self);
    m_scene = incoming;
    if (m_scene)
        m_scene->RegisterDrawable(TSmartIPtr<IDrawable, IID_DRAWABLE>(static_cast<IDrawable*>(this)));
}

THolder<IObjectAnimation> CreateClipping(const THolder<IObjectData>& data)
{
    THolder<CClipping> clipping(new CClipping());
    clipping->SetObjectData(data);
    return THolder<IObjectAnimation>(clipping);
}

}  // namespace GF::Eng
