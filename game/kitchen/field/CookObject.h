// CCookObject: one ingredient store, device or prop that the level places on
// the kitchen floor, as the field shows it: its animation in the game scene,
// the screen rectangle it covered when it was placed, its look (the
// restocking ghost, the highlight, a device's "_idle" and "_work"), and its
// object description with the hit mask. Its state (shown, usable, away
// restocking, a device off or working) is an entry of a KitchenObjects
// model: the level session's once the field binds it there (Bind), else a
// model of the object's own. Its commands change that entry and show the
// change. The game field keeps one per object record of the level and asks
// each for a hit when the player clicks.
//
// Depends on: the kitchen objects' model (game/kitchen/session), the object
// description, the animation.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "framework/core/Rect.h"
#include "framework/core/RefCount.h"
#include "game/common/files/LevelData.h"
#include "game/common/files/ObjectDescript.h"
#include "game/kitchen/session/KitchenObjects.h"

class CCookObject : public GF::CRefCount {
public:
    // Device states shown by the object's animation: "_idle" (off), "_work"
    // (working).
    using DeviceState = KitchenObjects::DeviceState;

    CCookObject(const CCookObject&) = delete;
    CCookObject& operator=(const CCookObject&) = delete;

    // The kind of object a description makes: none, a prop; device kind 0
    // a store, 1 a standing device, any other a device.
    static KitchenObjects::Kind KindOf(const CObjectDescript* descript);

    const GF::TAnimationPtr& GetAnimation() const { return m_animation; }
    const GF::THolder<CObjectDescript>& GetDescript() const { return m_descript; }
    const std::string& GetName() const { return m_name; }
    const GF::TRect<int>& GetRect() const { return m_rect; }

    // True when the point (screen units) lies in the placed rectangle (edges
    // inside) and on the object's outline (CMask::HitPlaced: its solid
    // pixels and the holes they enclose). An object without a description
    // or mask is never hit (logged once).
    bool HitTest(const GF::TPoint<int>& point) const;
    // Whether the object's picture is drawn at the point (a solid pixel of
    // its mask, its holes left out): what a name balloon keeps clear of.
    bool Shows(const GF::TPoint<int>& point) const;
    // What the field's search for the object under a point reads of the
    // object besides its rectangle, mask and animation (which stay as they
    // were made): whether it is usable and active, and where its animation
    // stands (zeros without one). Equal inputs give the same hits.
    struct HitInputs {
        bool clickable = false;
        float x = 0.0f;
        float y = 0.0f;
        float scaleX = 0.0f;
        float scaleY = 0.0f;
        float sin = 0.0f;
        float cos = 0.0f;
        bool operator==(const HitInputs&) const = default;
    };
    HitInputs GetHitInputs() const;

    // --- State (the model's entry) ---

    // From now on the object shows entry `index` of `states` (the level
    // session's objects, which must outlive the binding) and sends its
    // commands there; an index the model does not hold keeps the object's
    // own (logged). The field unbinds its objects before their model goes.
    void Bind(KitchenObjects& states, int index);
    // Back to a model of its own, which keeps the state the object shows.
    void Unbind();
    // The model the object's state is in, and its entry there.
    KitchenObjects& GetStates() { return m_states->Find(m_index) ? *m_states : m_own; }
    int GetIndex() const { return m_states->Find(m_index) ? m_index : 0; }
    KitchenObjects::Kind GetKind() const { return State().kind; }

    bool IsActive() const { return State().active; }
    // Stores the flag and shows or hides the animation with it (ending a
    // restocking look).
    void SetActive(bool active);
    // The store's ingredient has been taken: the store is away restocking
    // until the kitchen is next revealed. It is not active (so not clicked)
    // but stays in view as a pale ghost of itself, so the player sees that
    // it is there and not to be taken now.
    void StartRestocking();
    bool IsRestocking() const { return State().restocking; }
    // How opaque the ghost is, against the object's own opacity.
    static constexpr float kRestockingAlpha = 0.35f;
    bool IsUsable() const { return State().usable; }
    void SetUsable(bool usable) { GetStates().SetUsable(GetIndex(), usable); }

    // Lights the object up (the pointer is over it) or puts it back. An
    // object without a description is skipped (logged once).
    void SetHighlight(bool on);
    bool IsHighlighted() const { return m_highlighted; }
    // Sets the device's state and plays its look; the usable flag follows
    // (false while working).
    void SetDeviceState(DeviceState state);
    // Plays the look of the device's state as the model holds it (after a
    // device's work started or ended there).
    void ShowDeviceState();

private:
    friend GF::THolder<CCookObject> CreateCookObject(const ObjectRecord& record, const GF::THolder<GF::IScene>& scene);
    CCookObject() = default;
    bool HasDescript() const;
    // The object's placement for a point inside its rectangle; false
    // outside it or without a mask.
    bool Placed(const GF::TPoint<int>& point, CMask::Placement& at) const;
    const KitchenObjects::Object& State() const;

    GF::TRect<int> m_rect;
    // The object's own model (one entry), and the model its state is in:
    // the own one, or the session's it is bound to.
    KitchenObjects m_own;
    KitchenObjects* m_states = &m_own;
    int m_index = 0;
    // The opacity the level gives the object.
    float m_alpha = 1.0f;
    bool m_highlighted = false;
    mutable bool m_missingLogged = false;
    GF::TAnimationPtr m_animation;
    GF::THolder<CObjectDescript> m_descript;
    std::string m_name;
};

// Makes the object of a level record: its description by name, its
// animation in `scene` (the field's) by the same name, placed (position,
// scale, angle, alpha, layer) and updated once; the rectangle is taken then.
GF::THolder<CCookObject> CreateCookObject(const ObjectRecord& record, const GF::THolder<GF::IScene>& scene);
