#include "game/kitchen/field/FieldHints.h"

#include <algorithm>
#include <cstddef>

#include "framework/core/ProcessWide.h"
#include "framework/core/RefCount.h"
#include "game/common/effects/HintTable.h"
#include "game/kitchen/effects/HintPopup.h"
#include "game/kitchen/effects/Tutorial.h"
#include "game/kitchen/field/GameFieldBase.h"
#include "game/kitchen/field/Pers.h"

namespace {

// The cook's balloons of the level being played: built afresh for each
// level, as the field that owns them would be.
class CFieldTutorial final : public GF::CRefCount {
public:
    Tutorial tutorial;
    // Play time since the last page showed (the level stands still while
    // it is open); a new level starts with the gap passed.
    float sinceLastPage = FieldHints::kPageGapMs;
    bool dishWaiting = false;
};


constinit GF::TProcessWide<CFieldTutorial> g_fieldTutorial;

CFieldTutorial& Pace()
{
    return *g_fieldTutorial.Get();
}

Tutorial& Balloons()
{
    return Pace().tutorial;
}

// The balloons built afresh for a new level. They do not keep the field (it
// owns them); the cook and the scene are what they are shown with.
void AttachBalloons(const GF::THolder<CPers>& cook, const GF::THolder<GF::IScene>& scene)
{
    Tutorial& balloons = Balloons();
    balloons.Detach();
    balloons.Build();
    balloons.Attach(GF::THolder<CGameFieldBase>(), cook, scene);
    Pace().sinceLastPage = FieldHints::kPageGapMs;
    Pace().dishWaiting = false;
}

}  // namespace

namespace FieldHints {

bool ShowHint(int hint, const GF::TAnimationPtr& target, const GF::THolder<GF::IScene>& scene)
{
    CFieldTutorial& pace = Pace();
    if (pace.dishWaiting || pace.sinceLastPage < kPageGapMs)
        return false;
    const bool shown =
        target ? ::ShowHint(hint, scene, target) : ShowHintIfPending(hint, scene, GF::TRect<int>{0, 0, 0, 0});
    if (shown)
        pace.sinceLastPage = 0.0f;
    return shown;
}

void SetDishWaiting(bool waiting)
{
    Pace().dishWaiting = waiting;
}

bool IsHintPending(int hint)
{
    return GetHintTable()->IsPending(hint);
}

int PendingDeviceHint(const std::string& objectName)
{
    const GF::THolder<HintTable> table = GetHintTable();
    for (int i = 0; i < HintTable::kCount; ++i) {
        const HintRecord& record = table->GetRecords()[static_cast<size_t>(i)];
        if (table->IsPending(i) && !record.deviceName.empty() && HintTable::DeviceMatches(record.deviceName, objectName))
            return i;
    }
    return -1;
}

void ClearObjectHint(const std::string& objectName)
{
    GetHintTable()->ClearHint(objectName);
}

void LevelLoaded(const GF::THolder<CPers>& cook, const GF::THolder<GF::IScene>& scene)
{
    AttachBalloons(cook, scene);
}

void Notify(Event event, int arg)
{
    Tutorial& balloons = Balloons();
    switch (event) {
    case Event::LevelLoaded:
        AttachBalloons(GF::THolder<CPers>(), GF::THolder<GF::IScene>());
        break;
    case Event::ReadyToServe:
        balloons.ArmStep();
        break;
    case Event::OrderSelected:
        // The order hint (the newest card's) and its balloon step are done.
        GetHintTable()->UseUp(balloons.GetSteps()[Tutorial::kStepOrderCard].hint);
        break;
    case Event::ObjectTaken:
        balloons.CompleteStep(Tutorial::kStepFirstClick);
        break;
    case Event::WrongClick:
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

void Update(float dt)
{
    Balloons().UpdateBalloonTime(dt);
    CFieldTutorial& pace = Pace();
    pace.sinceLastPage = std::min(pace.sinceLastPage + dt, kPageGapMs);
}

static_assert(kStepChat == Tutorial::kStepChat);

int TutorialStep()
{
    Tutorial& balloons = Balloons();
    if (balloons.Update() == Tutorial::kBalloonShown)
        return -1;
    return balloons.GetShownStep();
}

}  // namespace FieldHints
