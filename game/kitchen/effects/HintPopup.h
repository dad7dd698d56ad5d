// HintPopup: the one in-game hint being shown, and the operations through
// which the game field, its actions, the progress map and the trophy room
// show a hint. Showing a hint uses it up (in the hint table and the current
// player's record) and, when its record says so, opens the hint's page over
// the current screen with the hint's layout, through the page the flow
// installs (IHintPage.h). The page reads this state when it starts (flags,
// targets, rectangle) and calls Reset when it ends; the application calls
// Close when the page was closed with its button, which offers the hint
// chained to it. Whether a hint is pending, and its using up, is the hint
// table the caller hands in (the field's, the map's, the trophy room's).
// A process-wide object: there is one hint page on the
// screen at a time, whoever opened it. It knows no field: the page keeps
// running the level of the screen it covers, and a field's own hint state
// (balloons, pacing) is the field's hint sink (FieldHints.h).
//
// Depends on: the hint table it is handed, the installed hint page (to
// open the page).
#pragma once

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "framework/core/Rect.h"
#include "framework/core/RefCount.h"
#include "game/kitchen/effects/IHintPage.h"

class CCookObject;
class HintTable;

class HintPopup final : public GF::CRefCount {
public:
    HintPopup() = default;
    ~HintPopup() override = default;
    HintPopup(const HintPopup&) = delete;
    HintPopup& operator=(const HintPopup&) = delete;

    // Flags of the hint being shown, copied from its record.
    bool GetDeviceFlag() const { return m_deviceFlag; }
    bool GetPointFlag() const { return m_pointFlag; }
    bool GetScreenFlag() const { return m_screenFlag; }
    // Index of the hint being shown; -1 between hints.
    int GetCurrent() const { return m_current; }
    // Hint offered when the current one is closed; -1 for none.
    int GetNext() const { return m_next; }
    // Index of the last hint whose page ended; -1 at start.
    int GetLast() const { return m_last; }
    // What the hint points at: an animation (may be empty), a second one
    // (emptied by every hint shown), a kitchen object (the same) and a
    // rectangle in virtual-screen pixels (all 0 when the hint has a target
    // animation or no place).
    const GF::TAnimationPtr& GetTarget() const { return m_target; }
    const GF::TAnimationPtr& GetSecondTarget() const { return m_secondTarget; }
    const GF::THolder<CCookObject>& GetTargetObject() const { return m_targetObject; }
    const GF::TRect<int>& GetRect() const { return m_rect; }

    // The page of the current hint was closed with its button: the chained
    // hint (next) is offered when it is still pending in `table`, and next
    // becomes -1.
    void Close(HintTable& table, const GF::THolder<GF::IScene>& owner);
    // The page has ended: last = current, targets and rectangle emptied,
    // current = -1.
    void Reset();

    // Used by the show operations below.
    void SetTargets(const GF::TAnimationPtr& target, const GF::TRect<int>& rect);
    void SetTargetObject(const GF::THolder<CCookObject>& object);
    void SetShown(int index, bool pointFlag, bool screenFlag, bool deviceFlag, int next);

private:
    bool m_deviceFlag = false;
    bool m_pointFlag = false;
    bool m_screenFlag = false;
    int m_current = -1;
    int m_next = -1;
    int m_last = -1;
    GF::TAnimationPtr m_target;
    GF::TAnimationPtr m_secondTarget;
    GF::THolder<CCookObject> m_targetObject;
    GF::TRect<int> m_rect{0, 0, 0, 0};
};

// The one popup state, made on first access.
GF::THolder<HintPopup> GetHintPopup();

// The show operations read and use up the hint's flag in `table`.
// Shows hint `index` pointing at `animation` when the hint is pending: the
// animation is updated once with 0 and becomes the popup's target, the
// rectangle is 0, then ShowHintScreen. True when the hint was shown (used
// up); false when it was not pending (nothing happens).
bool ShowHint(HintTable& table, int index, const GF::THolder<GF::IScene>& owner, const GF::TAnimationPtr& animation);
// The same pointing at a kitchen object: its animation is the target, and
// the page closes on a click that takes the object (its hit test, as the
// level's clicks are tested).
bool ShowHintOnObject(HintTable& table, int index, const GF::THolder<GF::IScene>& owner,
                      const GF::THolder<CCookObject>& object);
// Shows hint `index` at the rectangle `rect` (all 0: no place) when it is
// pending: the targets are emptied, the rectangle copied, then
// ShowHintScreen. True when shown.
bool ShowHintIfPending(HintTable& table, int index, const GF::THolder<GF::IScene>& owner, const GF::TRect<int>& rect);
// Shows hint `index` whatever its pending flag: it is used up at once, the
// popup takes its flags and chained hint, and the installed hint page opens
// over the current screen (in `owner`'s scene; the page takes the current
// screen's when `owner` is empty) with the record's layout when the record's screen flag
// is set. A hint page already open is not covered by another: the hint
// then stays pending and false is returned (as for an index outside the
// table); true otherwise.
bool ShowHintScreen(HintTable& table, int index, const GF::THolder<GF::IScene>& owner);
