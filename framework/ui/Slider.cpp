/*
 * Implements the slider control. Init finds the optional arrow buttons and measures the track: it
 * shows the first and last frames of the item's "all" part and reads the thumb's position at each.
 * The first Update then calls LayOut, which measures the track again and places the thumb for the
 * current value. A value becomes a thumb position through Fraction, and a thumb position becomes a
 * value through ThumbToValue. Dragging starts in OnDown and goes on in Update while the left
 * button is held. Every listener in m_valueList hears of changes through OnValueChanged.
 */
#include "framework/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/animation/IAnimationData.h"
#include "framework/animation/INamedPart.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/ui/ScreenAbstract.h"

namespace GF::Eng {

namespace {

using ContainerPtr = TSmartIPtr<ISubstitutedContainer, IID_SUBSTITUTED_CONTAINER>;

// Returns the first substituted animation of the named child. It is empty when there is no parent
// or when the child's container pointer comes out empty.
TAnimationPtr ElementOfChild(const TAnimationPtr& parent, const std::string& name)
{
    if (!parent)
        return {};
    ContainerPtr container(parent->FindChildByName(name).Get());
    return container ? TAnimationPtr(container->GetSubstAnimation(0)) : TAnimationPtr();
}

// The arrow item "_item_" + name directly under the root, or under the
// root's first sub-layout.
bool HasItem(const THolder<CScreenAbstract>& screen, const std::string& controlName)
{
    return static_cast<bool>(CButtonControl::FindItem(screen, controlName));
}

// Bounds and steps may lie anywhere in the int range: their sums and
// differences are taken in 64 bits.
int ClampToInt(int64_t v)
{
    // Example: a value of 2147483640 plus a step of 10 is 2147483650 in 64 bits, which this cuts
    // to INT_MAX instead of letting it wrap.
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

CSliderControl::~CSliderControl()
{
    m_valueList.Clear();
}

void CSliderControl::Init(const std::string& name, const THolder<CScreenAbstract>& screen)
{
    CButtonControl::Init(name, screen);

    if (screen) {
        // The "_up" arrow becomes the decrement button and "_down" becomes the increment button.
        if (HasItem(screen, name + "_up")) {
            m_decrement = screen->CreateButton(name + "_up");
            m_decrement->GetClickDelegates().Add(CreateDelegate(this, &CSliderControl::OnDecrementClick));
        }
        if (HasItem(screen, name + "_down")) {
            m_increment = screen->CreateButton(name + "_down");
            m_increment->GetClickDelegates().Add(CreateDelegate(this, &CSliderControl::OnIncrementClick));
        }
        UpdateArrowButtons();
    }
    if (!m_item)
        return;
    m_item->PlayByNameNow("all", 0, false);
    m_thumb = ElementOfChild(m_item, "_cursor");
    // The thumb stands where the start of "all" puts it before it is read.
    m_item->UpdateTransform();
    // Start and end are read with the same thumb at the two ends of "all". A track from (10,40) to
    // (210,40) gives the vector (200,0).
    m_trackStart = ThumbPosition();
    m_item->ShowFrame(m_item->GetEndTime());
    m_trackEnd = ThumbPosition();
    m_trackVector = m_trackEnd - m_trackStart;
    m_item->SetSpeed(4.0f);
    m_progress = ElementOfChild(m_item, "_progress");
    if (m_progress) {
        m_progress->Stop();
        m_progress->SetSpeed(4.0f);
    }
}

TPoint<float> CSliderControl::ThumbPosition() const
{
    if (!m_thumb)
        return {};
    const CPropertiesTransform& t = m_thumb->GetTransform();
    return {t.x, t.y};
}

bool CSliderControl::Update(const float& dt)
{
    if (!m_visible)
        return true;
    const bool left = (GetMouseButtons() & MouseLeft) != 0;
    // The button state is polled every frame, so a release anywhere ends the drag, not only a
    // release over the control.
    if (m_dragging && !left)
        m_dragging = false;
    if (m_dragging) {
        const TPoint<int> mouse = GetMousePoint();
        const TPoint<float> cursor{static_cast<float>(mouse.x), static_cast<float>(mouse.y)};
        // The thumb keeps its offset from the cursor. If the grab was at x=100 with the thumb at
        // 90 and the cursor is now at 150, the thumb goes to 140, then is clamped to the track.
        SetThumbCoordinate(ClampToTrack(Along(cursor) - Along(m_grabPoint) + Along(m_thumbAtGrab)));
        // While m_dragging is set, SetValue snaps the thumb to the value's place but does not
        // notify, so the listeners are told here on every dragged frame.
        SetValue(ThumbToValue(), false);
        OnValueChanged(Self());
    }
    UpdateArrowButtons();
    if (!m_laidOut)
        LayOut();
    UpdateState(dt);
    return true;
}

void CSliderControl::LayOut()
{
    m_laidOut = true;
    // The track is measured again here rather than kept from Init: the
    // item's placement may have changed since (the screen's showing part
    // moves its layout), and the thumb is then set between the ends the
    // track has when the slider is first updated.
    if (m_item) {
        m_item->SetVisible(true);
        m_item->PlayByNameNow("all", 0, false);
        m_item->UpdateTransform();
        m_trackStart = ThumbPosition();
        m_item->ShowFrame(m_item->GetEndTime());
        m_trackEnd = ThumbPosition();
        m_trackVector = m_trackEnd - m_trackStart;
    }
    // Animate mode only shows the value through the animations, so laying out never notifies the
    // listeners.
    SetValue(m_value, true);
}

void CSliderControl::OnOver(THolder<CBaseControl> control)
{
    CBaseControl::OnOver(control);
}

void CSliderControl::OnLeave(THolder<CBaseControl> control)
{
    CBaseControl::OnLeave(control);
}

void CSliderControl::OnDown(THolder<CBaseControl> control, const TPoint<int>& point, int buttons)
{
    if (m_thumb) {
        const TRect<int> box = m_thumb->GetBoundingRect();
        // The thumb's box includes its edges. A press on the thumb starts a drag; a press
        // elsewhere moves the thumb straight to the press, measured along the slider's axis only.
        if (box.left <= point.x && point.x <= box.right && box.top <= point.y && point.y <= box.bottom) {
            m_dragging = true;
            m_grabPoint = {static_cast<float>(point.x), static_cast<float>(point.y)};
            m_thumbAtGrab = ThumbPosition();
        } else {
            const TPoint<float> p{static_cast<float>(point.x), static_cast<float>(point.y)};
            SetThumbCoordinate(ClampToTrack(Along(p)));
            SetValue(ThumbToValue(), false);
            OnValueChanged(Self());
        }
    }
    CBaseControl::OnDown(control, point, buttons);
}

void CSliderControl::OnVisibleChanged(THolder<CBaseControl> control)
{
    // When a drag was going on, the listeners are told once more as it ends.
    EndDrag();
    if (m_decrement)
        m_decrement->SetVisible(m_visible);
    if (m_increment)
        m_increment->SetVisible(m_visible);
    CButtonControl::OnVisibleChanged(control);
}

void CSliderControl::OnEnabledChanged(THolder<CBaseControl> control)
{
    EndDrag();
    UpdateArrowButtons();
    ApplyLookRange();
    CButtonControl::OnEnabledChanged(control);
}

void CSliderControl::EndDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    OnValueChanged(Self());
}

void CSliderControl::OnValueChanged(THolder<CBaseControl> control)
{
    m_valueList.Fire(control);
}

void CSliderControl::SetBounds(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // min and max are taken first, so reversed bounds still clamp: bounds (100, 0) keep the value
    // within 0..100.
    m_value = std::clamp(m_value, std::min(m_minimum, m_maximum), std::max(m_minimum, m_maximum));
}

void CSliderControl::ShowFraction(const TAnimationPtr& animation)
{
    if (!animation)
        return;
    animation->PlayByName("all", 0, false);
    const float offset = Fraction();
    // The frame is the part's length times the fraction: a part 2.0 long at a fraction of 0.25
    // shows frame 0.5.
    animation->ShowFrame((animation->GetEndTime() - animation->GetStartTime()) * offset);
}

void CSliderControl::SetValue(int value, bool animate)
{
    m_value = std::clamp(value, std::min(m_minimum, m_maximum), std::max(m_minimum, m_maximum));
    const float offset = Fraction();
    // Before LayOut has run, the track may not be measured yet, so the animations carry the value
    // instead.
    if (m_laidOut && !animate) {
        if (m_thumb) {
            if (m_horizontal)
                m_thumb->SetX(m_trackStart.x + m_trackVector.x * offset);
            else
                m_thumb->SetY(m_trackStart.y + m_trackVector.y * offset);
        }
        if (!m_dragging)
            OnValueChanged(Self());
        ShowFraction(m_progress);
    } else {
        ShowFraction(m_item);
        ShowFraction(m_progress);
        UpdateArrowButtons();
    }
}

float CSliderControl::Range() const
{
    // The difference is taken in 64 bits: INT_MIN..INT_MAX gives 4294967295 rather than an
    // overflow.
    return static_cast<float>(static_cast<int64_t>(m_maximum) - m_minimum);
}

float CSliderControl::Fraction() const
{
    // The value is measured from the minimum, so that a slider whose range
    // does not start at 0 still spans its whole track.
    const float range = Range();
    // Example: with a minimum of 20, a maximum of 120 and a value of 70, the fraction is 0.5. An
    // empty range gives 0.
    return range != 0.0f ? static_cast<float>(static_cast<int64_t>(m_value) - m_minimum) / range : 0.0f;
}

int CSliderControl::ThumbToValue() const
{
    if (!m_thumb)
        return m_minimum;
    const float vector = Along(m_trackVector);
    const float range = Range();
    if (vector == 0.0f || range == 0.0f)
        return m_minimum;
    // The track length per unit gives the step count; adding 0.5 rounds the count to the nearest
    // step when it is truncated. For a 200-pixel track with a range of 100, a thumb 51 pixels in
    // gives 25.5 + 0.5, so the value is the minimum + 26.
    const float steps = (Along(ThumbPosition()) - Along(m_trackStart)) / (vector / range) + 0.5f;
    if (!std::isfinite(steps))
        return m_minimum;
    // Within the track the steps lie in 0 .. range; anything beyond is cut
    // there before it becomes an integer.
    const double bounded = std::clamp(static_cast<double>(steps), -1.0, static_cast<double>(range) + 1.0);
    // The clamp above keeps the double within the range of a 64-bit integer before the cast, and
    // ClampToInt brings the sum back into int.
    return ClampToInt(static_cast<int64_t>(bounded) + m_minimum);
}

float CSliderControl::ClampToTrack(float coordinate) const
{
    const float a = Along(m_trackStart);
    const float b = Along(m_trackEnd);
    return std::clamp(coordinate, std::min(a, b), std::max(a, b));
}

void CSliderControl::SetThumbCoordinate(float coordinate)
{
    if (!m_thumb)
        return;
    if (m_horizontal)
        m_thumb->SetX(coordinate);
    else
        m_thumb->SetY(coordinate);
}

void CSliderControl::UpdateArrowButtons()
{
    if (m_decrement)
        m_decrement->SetEnabled(m_enabled && m_value > m_minimum);
    if (m_increment)
        m_increment->SetEnabled(m_enabled && m_value < m_maximum);
}

void CSliderControl::ApplyLookRange()
{
    if (!m_item)
        return;
    const THolder<IAnimationData> data = m_item->GetObjectData();
    if (!data)
        return;
    // The item plays from the start of "_enabled" or "_disabled", matching the control's state.
    // Nothing changes when that part is missing.
    const THolder<INamedPart> part = data->FindNamedPart(m_enabled ? "_enabled" : "_disabled");
    if (!part)
        return;
    m_lookStart = part->GetStartTime();
    m_item->PlayFrom(m_lookStart);
}

void CSliderControl::OnDecrementClick(THolder<CBaseControl>, const TPoint<int>&, int)
{
    // Example: a value of 5 and a step of 10 give -5, which SetValue then clamps to a minimum of
    // 0.
    SetValue(ClampToInt(static_cast<int64_t>(m_value) - m_step), false);
}

void CSliderControl::OnIncrementClick(THolder<CBaseControl>, const TPoint<int>&, int)
{
    SetValue(ClampToInt(static_cast<int64_t>(m_value) + m_step), false);
}

}  // namespace GF::Eng
