/*
 * Keeps one process-wide hint popup and the installed hint page, and shows a table's hint only
 * while it is pending and no hint page is open. Each Show... entry point sets the popup's target
 * (an animation, a kitchen object or a screen rect), then calls ShowHintScreen. ShowHintScreen
 * finds the record, uses it up, records it on the popup as shown and opens its page when the
 * record asks for a screen. Close shows the shown hint's follow-up, and Reset clears the targets
 * while remembering the hint just shown.
 */
#include "game/kitchen/effects/HintPopup.h"

#include "framework/core/EngineLog.h"
#include "framework/core/ProcessWide.h"
#include "game/common/effects/HintTable.h"
#include "game/kitchen/field/CookObject.h"

namespace {

// The single popup whose targets and shown state every Show... call overwrites.
constinit GF::TProcessWide<HintPopup> g_hintPopup;
// Set and cleared by the flow; the kitchen only uses it.
IHintPage* g_hintPage = nullptr;

// Whether a hint page is open now (it is never covered by a second one).
bool IsPageOpen()
{
    // An installed but closed page does not block hints; only an open one does.
    return g_hintPage != nullptr && g_hintPage->IsOpen();
}

}  // namespace

void InstallHintPage(IHintPage* page)
{
    g_hintPage = page;
}

IHintPage* InstalledHintPage()
{
    return g_hintPage;
}

GF::THolder<HintPopup> GetHintPopup()
{
    return g_hintPopup.Get();
}

void HintPopup::SetTargets(const GF::TAnimationPtr& target, const GF::TRect<int>& rect)
{
    m_target = target;
    // A new target drops the kitchen object, so SetTargetObject has to follow this call, as
    // ShowHintOnObject does.
    m_secondTarget.Reset();
    m_targetObject.Reset();
    m_rect = rect;
}

void HintPopup::SetTargetObject(const GF::THolder<CCookObject>& object)
{
    m_targetObject = object;
}

void HintPopup::SetShown(int index, bool pointFlag, bool screenFlag, bool deviceFlag, int next)
{
    m_current = index;
    m_pointFlag = pointFlag;
    m_screenFlag = screenFlag;
    m_deviceFlag = deviceFlag;
    m_next = next;
}

void HintPopup::Close(HintTable& table, const GF::THolder<GF::IScene>& owner)
{
    // -1 means no follow-up. Clearing it before showing makes a second Close do nothing unless the
    // follow-up sets a new next.
    if (m_next == -1)
        return;
    const int next = m_next;
    m_next = -1;
    ShowHintIfPending(table, next, owner, GF::TRect<int>{0, 0, 0, 0});
}

void HintPopup::Reset()
{
    // m_last keeps the hint that was showing; -1 in m_current marks none shown.
    m_last = m_current;
    m_target.Reset();
    m_secondTarget.Reset();
    m_targetObject.Reset();
    m_rect = GF::TRect<int>{0, 0, 0, 0};
    m_current = -1;
}

bool ShowHint(HintTable& table, int index, const GF::THolder<GF::IScene>& owner, const GF::TAnimationPtr& animation)
{
    if (!table.IsPending(index) || IsPageOpen())
        return false;
    // An update of 0 ms refreshes the animation's state without advancing it, before it becomes
    // the target.
    if (animation)
        animation->Update(0.0f);
    GetHintPopup()->SetTargets(animation, GF::TRect<int>{0, 0, 0, 0});
    return ShowHintScreen(table, index, owner);
}

bool ShowHintOnObject(HintTable& table, int index, const GF::THolder<GF::IScene>& owner,
                      const GF::THolder<CCookObject>& object)
{
    // An object without an animation gets no hint, and the hint stays pending.
    if (!object || !object->GetAnimation())
        return false;
    if (!table.IsPending(index) || IsPageOpen())
        return false;
    object->GetAnimation()->Update(0.0f);
    const GF::THolder<HintPopup> popup = GetHintPopup();
    popup->SetTargets(object->GetAnimation(), GF::TRect<int>{0, 0, 0, 0});
    popup->SetTargetObject(object);
    return ShowHintScreen(table, index, owner);
}

bool ShowHintIfPending(HintTable& table, int index, const GF::THolder<GF::IScene>& owner, const GF::TRect<int>& rect)
{
    if (!table.IsPending(index) || IsPageOpen())
        return false;
    GetHintPopup()->SetTargets(GF::TAnimationPtr(), rect);
    return ShowHintScreen(table, index, owner);
}

bool ShowHintScreen(HintTable& table, int index, const GF::THolder<GF::IScene>& owner)
{
    const HintRecord* record = table.Find(index);
    if (record == nullptr) {
        GF::EngineLog("No hint %d", index);
        return false;
    }
    // Checked again because ShowHintScreen can also be called directly.
    if (IsPageOpen()) {
        // The page open now keeps the popup's state; this hint waits for
        // its next chance.
        GF::EngineLog("Hint %d waits: a hint page is open", index);
        return false;
    }
    // Used up before the page checks, so a screen hint with no installed page still counts as
    // shown and returns true.
    table.UseUp(index);
    GetHintPopup()->SetShown(index, record->point, record->screen, record->device, record->next);
    if (!record->screen)
        return true;
    if (g_hintPage == nullptr) {
        GF::EngineLog("Hint %d has a page but no hint page is installed", index);
        return true;
    }
    // The page shares the scene of the screen it covers (the owner's; the
    // page finds the covered screen's when there is none).
    g_hintPage->Open(record->name, owner.Get());
    return true;
}
