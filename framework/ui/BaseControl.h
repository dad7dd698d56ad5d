// GF::Eng::CBaseControl: the base of every UI control of a screen. It keeps
// the control's name, hit rectangle, visible and enabled flags, the delegate
// lists through which screens hear of mouse events, and the current state of
// its mouse state machine (see BaseControlStates.h).
#pragma once

#include <string>

#include "framework/core/Delegate.h"
#include "framework/core/DelegateList.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "framework/core/Rect.h"
#include "framework/core/RefCount.h"
#include "framework/ui/BaseState.h"

namespace GF::Eng {

class CBaseControl;
class CScreenAbstract;

using ControlDelegate = IDelegate1<void, THolder<CBaseControl>>;
using ControlDelegateList = TDelegateList<ControlDelegate>;
using ControlPointDelegate = IDelegate3<void, THolder<CBaseControl>, const TPoint<int>&, int>;
using ControlPointDelegateList = TDelegateList<ControlPointDelegate>;
using ControlAttachDelegate = IDelegate2<void, THolder<CBaseControl>, THolder<CScreenAbstract>>;
using ControlAttachDelegateList = TDelegateList<ControlAttachDelegate>;
using ControlState = CBaseState<CBaseControl>;

class CBaseControl : public CRefCount {
public:
    // Mouse-button bits of GetMouseButtons.
    enum : int { MouseLeft = 1, MouseRight = 2, MouseMiddle = 4 };

    CBaseControl() = default;
    ~CBaseControl() override;

    virtual bool UpdateState(const float& dt);
    virtual void OnDetach(THolder<CBaseControl> control);
    // Stores the name; derived controls find their layout objects through
    // the screen.
    virtual void Init(const std::string& name, const THolder<CScreenAbstract>& screen);
    virtual void Detach();
    // One frame while visible; always true.
    virtual bool Update(const float& dt);
    // Called once by the screen's factory after Init: enters the first state.
    virtual void Attach(THolder<CBaseControl> control, THolder<CScreenAbstract> screen);
    virtual void OnOver(THolder<CBaseControl> control);
    virtual void OnLeave(THolder<CBaseControl> control);
    virtual void OnDown(THolder<CBaseControl> control, const TPoint<int>& point, int buttons);
    virtual void OnUp(THolder<CBaseControl> control, const TPoint<int>& point, int buttons);
    virtual void OnClick(THolder<CBaseControl> control, const TPoint<int>& point, int buttons);
    virtual void OnVisibleChanged(THolder<CBaseControl> control);
    virtual void OnEnabledChanged(THolder<CBaseControl> control);
    // Takes the hit rectangle from the layout; nothing in the base.
    virtual void UpdateRect();

    // Enters `state` (its Enter runs while the old state still stands).
    bool SetState(const THolder<ControlState>& state);
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    // The cursor lies within the rectangle, all four edges included.
    bool IsMouseInside() const;
    // The mouse buttons held now (MouseLeft, MouseRight, MouseMiddle bits).
    static int GetMouseButtons();
    // The buttons a press of this frame's input put down.
    static int GetFreshMouseButtons();
    static TPoint<int> GetMousePoint();

    const std::string& GetName() const { return m_name; }
    const TRect<int>& GetRect() const { return m_rect; }
    void SetRect(const TRect<int>& rect) { m_rect = rect; }
    int GetTag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    bool IsOver() const { return m_over; }
    bool IsVisible() const { return m_visible; }
    bool IsEnabled() const { return m_enabled; }
    // The current state's id (0 without a state).
    int GetStateId() const;

    ControlAttachDelegateList& GetAttachDelegates() { return m_attachList; }
    ControlDelegateList& GetDetachDelegates() { return m_detachList; }
    ControlDelegateList& GetOverDelegates() { return m_overList; }
    ControlDelegateList& GetLeaveDelegates() { return m_leaveList; }
    ControlPointDelegateList& GetDownDelegates() { return m_downList; }
    ControlPointDelegateList& GetUpDelegates() { return m_upList; }
    ControlPointDelegateList& GetClickDelegates() { return m_clickList; }
    ControlDelegateList& GetVisibleDelegates() { return m_visibleList; }
    ControlDelegateList& GetEnabledDelegates() { return m_enabledList; }

protected:
    THolder<CBaseControl> Self() { return THolder<CBaseControl>(this); }

    bool m_over = false;
    std::string m_name;
    TRect<int> m_rect{};
    int m_tag = 0;
    ControlAttachDelegateList m_attachList;
    ControlDelegateList m_detachList;
    ControlDelegateList m_overList;
    ControlDelegateList m_leaveList;
    ControlPointDelegateList m_downList;
    ControlPointDelegateList m_upList;
    ControlPointDelegateList m_clickList;
    ControlDelegateList m_visibleList;
    ControlDelegateList m_enabledList;
    THolder<ControlState> m_state;
    bool m_visible = true;
    bool m_enabled = true;
};

// Removes the first delegate of `list` equal to `delegate` (at most one).
template <class List, class Holder>
void RemoveDelegate(List& list, const Holder& delegate)
{
    list.Remove(delegate);
}

}  // namespace GF::Eng
