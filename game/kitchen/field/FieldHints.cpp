/*
 * Helpers and the field's hint sink. The FieldHints functions read and clear a HintTable's pending
 * flags for kitchen devices and objects. CFieldHints holds the field's scene, the table it is
 * given and its tutorial balloons; without a table its calls answer false, -1 or nothing. Pages
 * are paced: ShowHint and ShowHintOnObject refuse while a dish waits or while less than kPageGapMs
 * of play has passed since the last page. A shown page restarts that timer, and Update advances
 * it. Notify turns the field's events into tutorial steps and balloons.
 */
#include "game/kitchen/field/FieldHints.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "game/common/effects/HintTable.h"
#include "game/kitchen/effects/HintPopup.h"
#include "game/kitchen/field/CookObject.h"
#include "game/kitchen/field/GameFieldBase.h"
#include "game/kitchen/field/Pers.h"

namespace FieldHints {

bool IsHintPending(const HintTable& table, int hint)
{
    return table.IsPending(hint);
}

int PendingDeviceHint(HintTable& table, const std::string& objectName)
{
    // Walks the records in table order, so the lowest-numbered pending match wins; a record with
    // no device name never matches.
    for (int i = 0; i < HintTable::kCount; ++i) {
        const HintRecord& record = table.GetRecords()[static_cast<size_t>(i)];
        if (table.IsPending(i) && !record.deviceName.empty() && HintTable::DeviceMatches(record.deviceName, objectName))
            return i;
    }
    return -1;
}

// The same walk without the pending test, so the list can be kept once per object and rechecked
// cheaply with FirstPendingHint.
std::vector<int> DeviceHints(HintTable& table, const std::string& objectName)
{
    std::vector<int> hints;
    for (int i = 0; i < HintTable::kCount; ++i) {
        const HintRecord& record = table.GetRecords()[static_cast<size_t>(i)];
        if (!record.deviceName.empty() && HintTable::DeviceMatches(record.deviceName, objectName))
            hints.push_back(i);
    }
    return hints;
}

int FirstPendingHint(const HintTable& table, const std::vector<int>& hints)
{
    for (const int hint : hints) {
        if (table.IsPending(hint))
            return hint;
    }
    return -1;
}

void ClearObjectHint(HintTable& table, const std::string& objectName)
{
    table.ClearHint(objectName);
}

}  // namespace FieldHints

using FieldHints::Event;
using FieldHints::WrongClick;

CFieldHints::CFieldHints(GF::THolder<GF::IScene> scene) : m_scene(std::move(scene)) {}

void CFieldHints::SetHintTable(GF::THolder<HintTable> table)
{
    m_table = std::move(table);
    // The tutorial gets the same table, so balloons and pages read and use up one set of flags.
    m_tutorial.SetHintTable(m_table);
}

bool CFieldHints::IsHintPending(int hint) const
{
    return m_table && FieldHints::IsHintPending(*m_table, hint);
}

std::vector<int> CFieldHints::DeviceHints(const std::string& objectName) const
{
    return m_table ? FieldHints::DeviceHints(*m_table, objectName) : std::vector<int>();
}

int CFieldHints::FirstPendingHint(const std::vector<int>& hints) const
{
    return m_table ? FieldHints::FirstPendingHint(*m_table, hints) : -1;
}

void CFieldHints::ClearObjectHint(const std::string& objectName)
{
    if (m_table)
        FieldHints::ClearObjectHint(*m_table, objectName);
}

void CFieldHints::AttachBalloons(const GF::THolder<CPers>& cook, const GF::THolder<GF::IScene>& scene)
{
    // The old balloons are detached before new ones are built, and the field holder passed is
    // empty. The gap starts as passed, so a level's first page may open at once.
    m_tutorial.Detach();
    m_tutorial.Build();
    m_tutorial.Attach(GF::THolder<CGameFieldBase>(), cook, scene);
    m_sinceLastPage = FieldHints::kPageGapMs;
    m_dishWaiting = false;
}

bool CFieldHints::ShowHint(int hint, const GF::TAnimationPtr& target)
{
    // A refused hint is not touched in the table, so it stays pending and is offered again later.
    if (!m_table || m_dishWaiting || m_sinceLastPage < FieldHints::kPageGapMs)
        return false;
    // Without a target, the pending-only variant is called with an all-zero rectangle.
    const bool shown = target ? ::ShowHint(*m_table, hint, m_scene, target)
                              : ShowHintIfPending(*m_table, hint, m_scene, GF::TRect<int>{0, 0, 0, 0});
    if (shown)
        m_sinceLastPage = 0.0f;
    return shown;
}

bool CFieldHints::ShowHintOnObject(int hint, const GF::THolder<CCookObject>& object)
{
    if (!m_table || m_dishWaiting || m_sinceLastPage < FieldHints::kPageGapMs)
        return false;
    const bool shown = ::ShowHintOnObject(*m_table, hint, m_scene, object);
    if (shown)
        m_sinceLastPage = 0.0f;
    return shown;
}

void CFieldHints::SetDishWaiting(bool waiting)
{
    m_dishWaiting = waiting;
}

void CFieldHints::LevelLoaded(const GF::THolder<CPers>& cook)
{
    AttachBalloons(cook, m_scene);
}

void CFieldHints::Notify(Event event, int arg)
{
    Tutorial& balloons = m_tutorial;
    switch (event) {
    case Event::LevelLoaded:
        AttachBalloons(GF::THolder<CPers>(), GF::THolder<GF::IScene>());
        break;
    case Event::ReadyToServe:
        balloons.ArmStep();
        break;
    case Event::OrderSelected:
        // The order hint (the newest card's) and its balloon step are done.
        if (m_table)
            m_table->UseUp(balloons.GetSteps()[Tutorial::kStepOrderCard].hint);
        break;
    case Event::ObjectTaken:
        balloons.CompleteStep(Tutorial::kStepFirstClick);
        break;
    case Event::WrongClick:
        // arg carries a WrongClick cast to int; NotNeeded and any other value fall to the general
        // wrong-click balloon.
        switch (static_cast<WrongClick>(arg)) {
        case WrongClick::NotYet:
            balloons.ShowStepBalloon(Tutorial::kStepWrongDevice);
            break;
        case WrongClick::Restocking:
            balloons.ShowStepBalloon(Tutorial::kStepRestocking);
            break;
        case WrongClick::DishDone:
            balloons.ShowStepBalloon(Tutorial::kStepDishDone);
            break;
        default:
            balloons.ShowStepBalloon(Tutorial::kStepWrongClick);
            break;
        }
        break;
    case Event::Served:
        balloons.CompleteStep(Tutorial::kStepServe);
        break;
    case Event::DishShown:
        // The cook back at her place with the dish: a word on the hint
        // button, once a level while its page is still to come. The hint is
        // used up by its page or the button's first use, not by the word.
        balloons.ShowReminder(Tutorial::kStepHintButton);
        break;
    case Event::HintUsed:
        balloons.CompleteStep(Tutorial::kStepHintButton);
        break;
    case Event::Hide:
        balloons.HideBalloon();
        break;
    case Event::Reset:
        balloons.Detach();
        break;
    }
}

void CFieldHints::Update(float dt)
{
    m_tutorial.UpdateBalloonTime(dt);
    // Capped at the gap: after 5000 ms, a 2000 ms frame gives 6000, not 7000, so the value stays
    // bounded over a long level.
    m_sinceLastPage = std::min(m_sinceLastPage + dt, FieldHints::kPageGapMs);
}

// IdleHint compares TutorialStep against FieldHints::kStepChat, so the two numbers must agree.
static_assert(FieldHints::kStepChat == Tutorial::kStepChat);

int CFieldHints::TutorialStep()
{
    // Each call also steps the balloons; while that step reports a shown balloon, the answer is
    // -1.
    if (m_tutorial.Update() == Tutorial::kBalloonShown)
        return -1;
    return m_tutorial.GetShownStep();
}
