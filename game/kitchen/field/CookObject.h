// CCookObject: one ingredient store, device or prop that the level places on
// the kitchen floor: its animation in the game scene, the screen rectangle
// it covered when it was placed, the active and usable flags the field
// actions use, and its object description with the hit mask. The game field
// keeps one per object record of the level and asks each for a hit when the
// player clicks.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "framework/core/Rect.h"
#include "framework/core/RefCount.h"
#include "game/common/files/LevelData.h"
#include "game/common/files/ObjectDescript.h"

class CCookObject : public GF::CRefCount {
public:
    // Device states shown by the object's animation: "_idle" (off), "_work"
    // (working).
    enum class DeviceState { Off, Working };

    const GF::TAnimationPtr& GetAnimation() const { return m_animation; }
    const GF::THolder<CObjectDescript>& GetDescript() const { return m_descript; }
    const std::string& GetName() const { return m_name; }
    const GF::TRect<int>& GetRect() const { return m_rect; }

    // True when the point (screen units) lies in the placed rectangle (edges
    // inside) and on a solid pixel of the object's mask. An object without a
    // description or mask is never hit (logged once).
    bool HitTest(const GF::TPoint<int>& point) const;

    bool IsActive() const { return m_active; }
    // Stores the flag and shows or hides the animation with it (ending a
    // restocking look).
    void SetActive(bool active);
    // The store's ingredient has been taken: the store is away restocking
    // until the kitchen is next revealed. It is not active (so not clicked)
    // but stays in view as a pale ghost of itself, so the player sees that
    // it is there and not to be taken now.
    void StartRestocking();
    bool IsRestocking() const { return m_restocking; }
    // How opaque the ghost is, against the object's own opacity.
    static constexpr float kRestockingAlpha = 0.35f;
    bool IsUsable() const { return m_usable; }
    void SetUsable(bool usable) { m_usable = usable; }

    // Lights the object up (the pointer is over it) or puts it back. An
    // object without a description is skipped (logged once).
    void SetHighlight(bool on);
    bool IsHighlighted() const { return m_highlighted; }
    // Plays the device's look of that state; the usable flag follows (false
    // while working).
    void SetDeviceState(DeviceState state);

private:
    friend GF::THolder<CCookObject> CreateCookObject(const ObjectRecord& record, const GF::THolder<GF::IScene>& scene);
    bool HasDescript() const;

    GF::TRect<int> m_rect;
    bool m_active = true;
    bool m_restocking = false;
    // The opacity the level gives the object.
    float m_alpha = 1.0f;
    bool m_usable = true;
    bool m_highlighted = false;
    DeviceState m_deviceState = DeviceState::Off;
    mutable bool m_missingLogged = false;
    GF::TAnimationPtr m_animation;
    GF::THolder<CObjectDescript> m_descript;
    std::string m_name;
};

// Makes the object of a level record: its description by name, its
// animation in `scene` (the field's) by the same name, placed (position,
// scale, angle, alpha, layer) and updated once; the rectangle is taken then.
GF::THolder<CCookObject> CreateCookObject(const ObjectRecord& record, const GF::THolder<GF::IScene>& scene);
