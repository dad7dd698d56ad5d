/*
 * Builds a kitchen object from its level record and keeps its state, hit testing and looks
 * together. CreateCookObject gives each object a one-entry state model of its own (m_own). Bind
 * then points the object at the level's shared model at an index, and Unbind copies that entry
 * back into the own model. State, SetActive and SetDeviceState read and write through whichever
 * model is current. Hit tests first check the rectangle taken at creation, then the description's
 * mask with the animation's present transform. Looks are chosen by playing the parts "_idle",
 * "_work" and "_highlight".
 */
#include "game/kitchen/field/CookObject.h"

#include "framework/animation/PropertiesTransform.h"
#include "framework/core/EngineLog.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/kitchen/field/AnimationParts.h"
#include "game/kitchen/load/KitchenLevelSource.h"

GF::THolder<CCookObject> CreateCookObject(const ObjectRecord& record, const GF::THolder<GF::IScene>& scene)
{
    GF::THolder<CCookObject> object(new CCookObject());
    object->m_name = record.name;
    object->m_descript = GetObjectDescript(record.name);
    KitchenObjects::Object state;
    state.name = record.name;
    state.kind = CCookObject::KindOf(object->m_descript.Get());
    object->m_own = KitchenObjects({state});
    if (scene)
        object->m_animation = scene->CreateAnimationObject(record.name);
    // An object without an animation is still returned, with its name, description and own state,
    // but with no placement.
    if (!object->m_animation) {
        GF::EngineLog("Kitchen object \"%s\" has no animation", record.name.c_str());
        return object;
    }
    GF::IAnimation& animation = *object->m_animation;
    // "all" is played only when the animation has no "_idle" part.
    if (!animation.PlayByName("_idle", 0, false))
        animation.PlayByName("all", 0, false);
    animation.SetPosition(record.x, record.y);
    animation.SetScale(record.scaleX, record.scaleY);
    animation.SetAngle(record.angle);
    animation.SetAlpha(record.alpha);
    object->m_alpha = record.alpha;
    animation.SetLayer(record.layer);
    // The bounding rectangle is read after one update with 0, so that it is taken with the
    // transform just set.
    animation.Update(0.0f);
    object->m_rect = animation.GetBoundingRect();
    return object;
}

KitchenObjects::Kind CCookObject::KindOf(const CObjectDescript* descript)
{
    // The headless level reader gives the session the same kinds.
    return KitchenObjectKind(descript);
}

void CCookObject::Bind(KitchenObjects& states, int index)
{
    // An index missing from the level's model leaves the current binding as it was.
    if (!states.Find(index)) {
        GF::EngineLog("Kitchen object \"%s\" has no state %d in the level; it keeps its own", m_name.c_str(), index);
        return;
    }
    m_states = &states;
    m_index = index;
}

void CCookObject::Unbind()
{
    // Already on its own model: there is nothing to copy back.
    if (m_states == &m_own)
        return;
    // The bound entry is copied so the object keeps its last state after the shared model is gone;
    // index 0 is then the own model's only entry.
    if (const KitchenObjects::Object* state = m_states->Find(m_index))
        m_own = KitchenObjects({*state});
    m_states = &m_own;
    m_index = 0;
}

const KitchenObjects::Object& CCookObject::State() const
{
    // When the bound index is gone, entry 0 of the own model is used, and a static default only
    // when that is missing too.
    if (const KitchenObjects::Object* state = m_states->Find(m_index))
        return *state;
    // The own model always holds the object's entry.
    static const KitchenObjects::Object none;
    const KitchenObjects::Object* own = m_own.Find(0);
    return own ? *own : none;
}

bool CCookObject::HasDescript() const
{
    // Both the description and its mask are required; the missing case is logged only once per
    // object.
    if (m_descript && m_descript->mask)
        return true;
    if (!m_missingLogged) {
        GF::EngineLog("Kitchen object \"%s\" has no description or hit mask; it is skipped", m_name.c_str());
        m_missingLogged = true;
    }
    return false;
}

bool CCookObject::Placed(const GF::TPoint<int>& point, CMask::Placement& at) const
{
    // The bounds are inclusive, and this cheap rectangle check rejects a point before the mask is
    // consulted.
    if (point.x < m_rect.left || point.x > m_rect.right || point.y < m_rect.top || point.y > m_rect.bottom)
        return false;
    if (!m_animation || !HasDescript())
        return false;
    // The rectangle the object covered when it was placed, and where its
    // animation stands now.
    const CPropertiesTransform& transform = m_animation->GetTransform();
    at.left = m_rect.left;
    at.top = m_rect.top;
    at.right = m_rect.right;
    at.bottom = m_rect.bottom;
    at.x = transform.x;
    at.y = transform.y;
    at.scaleX = transform.scaleX;
    at.scaleY = transform.scaleY;
    at.sin = transform.sin;
    at.cos = transform.cos;
    return true;
}

bool CCookObject::HitTest(const GF::TPoint<int>& point) const
{
    CMask::Placement at;
    return Placed(point, at) && m_descript->mask->HitPlaced(at, point.x, point.y);
}

bool CCookObject::Shows(const GF::TPoint<int>& point) const
{
    CMask::Placement at;
    return Placed(point, at) && m_descript->mask->CoversPlaced(at, point.x, point.y);
}

CCookObject::HitInputs CCookObject::GetHitInputs() const
{
    HitInputs inputs;
    // Clickable needs both usable and active; without an animation the transform fields keep their
    // defaults.
    inputs.clickable = IsUsable() && IsActive();
    if (m_animation) {
        const CPropertiesTransform& t = m_animation->GetTransform();
        inputs.x = t.x;
        inputs.y = t.y;
        inputs.scaleX = t.scaleX;
        inputs.scaleY = t.scaleY;
        inputs.sin = t.sin;
        inputs.cos = t.cos;
    }
    return inputs;
}

void CCookObject::SetActive(bool active)
{
    // Read before the state changes, so that an object leaving restocking gets its full alpha
    // back, undoing the kRestockingAlpha dimming.
    const bool wasRestocking = IsRestocking();
    GetStates().SetActive(GetIndex(), active);
    FieldParts::SetActive(m_animation, active);
    if (wasRestocking && m_animation)
        m_animation->SetAlpha(m_alpha);
}

void CCookObject::StartRestocking()
{
    // The object is deactivated first; when Take fails or there is no animation, it stays hidden.
    SetActive(false);
    // Only a store restocks; its ghost stays in view.
    if (!GetStates().Take(GetIndex()) || !m_animation)
        return;
    FieldParts::SetActive(m_animation, true);
    m_animation->SetAlpha(m_alpha * kRestockingAlpha);
}

void CCookObject::SetHighlight(bool on)
{
    // Repeating the current highlight setting does nothing, so the part is not restarted.
    if (!m_animation || !HasDescript() || on == m_highlighted)
        return;
    m_highlighted = on;
    // "_highlight" and "_idle" are the object's looks with and without the
    // glow; the device's state look comes back when the glow ends.
    if (on)
        m_animation->PlayByName("_highlight", 0, false);
    else
        SetDeviceState(State().device);
}

void CCookObject::SetDeviceState(DeviceState state)
{
    GetStates().SetDeviceState(GetIndex(), state);
    ShowDeviceState();
}

void CCookObject::ShowDeviceState()
{
    if (!m_animation)
        return;
    const char* part = State().device == DeviceState::Working ? "_work" : "_idle";
    // Falls back to "_idle" when the animation has no "_work" part.
    if (!m_animation->PlayByName(part, 0, false))
        m_animation->PlayByName("_idle", 0, false);
}
