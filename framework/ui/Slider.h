// GF::Eng::CSliderControl: an integer value between a minimum and a maximum,
// shown by a thumb ("_cursor") that moves along the straight track the
// item's part "all" describes, and optionally by a progress object. The
// thumb can be dragged, the track clicked, and the optional arrow buttons
// ("<name>_up", "<name>_down") step the value down and up.
#pragma once

#include <string>

#include "framework/core/Point.h"
#include "framework/ui/Button.h"

namespace GF::Eng {

class CSliderControl : public CButtonControl {
public:
    CSliderControl() = default;
    ~CSliderControl() override;

    void Init(const std::string& name, const THolder<CScreenAbstract>& screen) override;
    bool Update(const float& dt) override;
    void OnOver(THolder<CBaseControl> control) override;
    void OnLeave(THolder<CBaseControl> control) override;
    void OnDown(THolder<CBaseControl> control, const TPoint<int>& point, int buttons) override;
    void OnVisibleChanged(THolder<CBaseControl> control) override;
    void OnEnabledChanged(THolder<CBaseControl> control) override;
    void UpdateLook() override {}

    virtual void OnValueChanged(THolder<CBaseControl> control);

    // Sets the value (clamped to the bounds). Direct mode (animate false,
    // once laid out) puts the thumb on the track and tells the listeners
    // unless a drag is going on; animate mode lets the item's "all" part
    // carry the thumb.
    void SetValue(int value, bool animate);
    // Stores the bounds as given (the screen's factory orders them).
    void SetBounds(int minimum, int maximum);
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    void SetStep(int step) { m_step = step; }

    int GetValue() const { return m_value; }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    int GetStep() const { return m_step; }
    bool IsHorizontal() const { return m_horizontal; }
    bool IsDragging() const { return m_dragging; }
    bool IsLaidOut() const { return m_laidOut; }
    TPoint<float> GetTrackStart() const { return m_trackStart; }
    TPoint<float> GetTrackEnd() const { return m_trackEnd; }
    const THolder<CButtonControl>& GetDecrementButton() const { return m_decrement; }
    const THolder<CButtonControl>& GetIncrementButton() const { return m_increment; }
    ControlDelegateList& GetValueDelegates() { return m_valueList; }

    // The value the thumb's place on the track stands for.
    int ThumbToValue() const;

private:
    // maximum - minimum, and where the value lies in it (0 .. 1).
    float Range() const;
    float Fraction() const;
    TPoint<float> ThumbPosition() const;
    float Along(const TPoint<float>& p) const { return m_horizontal ? p.x : p.y; }
    void SetThumbCoordinate(float coordinate);
    float ClampToTrack(float coordinate) const;
    void ShowFraction(const TAnimationPtr& animation);
    void LayOut();
    void UpdateArrowButtons();
    void ApplyLookRange();
    void EndDrag();
    void OnDecrementClick(THolder<CBaseControl> control, const TPoint<int>& point, int buttons);
    void OnIncrementClick(THolder<CBaseControl> control, const TPoint<int>& point, int buttons);

    float m_lookStart = 0.0f;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 0;
    TPoint<float> m_grabPoint{};
    TPoint<float> m_thumbAtGrab{};
    TPoint<float> m_trackStart{};
    TPoint<float> m_trackEnd{};
    TPoint<float> m_trackVector{};
    bool m_laidOut = false;
    TAnimationPtr m_thumb;
    TAnimationPtr m_progress;
    bool m_dragging = false;
    bool m_horizontal = true;
    ControlDelegateList m_valueList;
    THolder<CButtonControl> m_decrement;
    THolder<CButtonControl> m_increment;
    int m_step = 10;
};

}  // namespace GF::Eng
