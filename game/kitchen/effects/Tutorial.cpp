#include "game/kitchen/effects/Tutorial.h"

#include <algorithm>

#include "framework/core/Rect.h"
#include "framework/resources/Resource.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "game/common/effects/HintTable.h"
#include "game/kitchen/field/GameFieldBase.h"
#include "game/kitchen/field/Pers.h"
#include "game/kitchen/orders/ReceptPanel.h"

namespace {

// The balloons' words, named by the level files.
const GF::CTextKey kBalloonKeys("{}", {}, GF::ETextNeed::ContentNamed);

}  // namespace

Tutorial::Tutorial()
{
    Build();
}

Tutorial::~Tutorial()
{
    Detach();
}

void Tutorial::Build()
{
    m_steps = {
        {{"tutorial_2"}, Hints::kPickIngredient, true, -1.0f},
        {{"tutorial_5"}, Hints::kReadyToServe, false, -1.0f},
        {{"tutorial_7"}, Hints::kHintButton, false, -1.0f},
        {{"lilu_phrase_2", "lilu_phrase_3", "lilu_phrase_4", "lilu_phrase_5", "lilu_phrase_6"},
         Hints::kChat,
         false,
         1000.0f},
        {{"lilu_phrase_7", "lilu_phrase_8", "lilu_phrase_9"}, Hints::kWrongClick, false, 800.0f},
        {{"lilu_phrase_10"}, Hints::kPlayAgain, false, 800.0f},
        // The cook's idle chat: every chat line, the two that call for the
        // next order among them.
        {{"lilu_phrase_11", "lilu_phrase_2", "lilu_phrase_3", "lilu_phrase_12", "lilu_phrase_4", "lilu_phrase_5",
          "lilu_phrase_6"},
         Hints::kMicrowave,
         false,
         1000.0f},
        {{"tutorial_3"}, Hints::kNewOrder, false, -1.0f},
        {{"lilu_restocking"}, Hints::kWrongClick, false, 800.0f},
        {{"lilu_dish_done"}, Hints::kWrongClick, false, 800.0f},
    };
    m_counter = 0;
    m_shownKey.clear();
    m_shownStep = -1;
    m_reminderShown = false;
}

void Tutorial::Attach(const GF::THolder<CGameFieldBase>& field, const GF::THolder<CPers>& cook,
                      const GF::THolder<GF::IScene>& scene)
{
    m_field = field;
    m_cook = cook;
    m_scene = scene;
    if (!scene)
        return;
    // The balloons' pictures load with the level: the first balloon, shown
    // during play, then neither decodes a picture nor makes the renderer
    // open a new texture page in its frame. Each balloon "baloon_<lines>"
    // draws the picture of the same name.
    const GF::THolder<GF::Eng::CResource> resource = GF::Eng::CResource::Instance();
    for (int lines = 1; lines <= kBalloonLines; ++lines)
        resource->GetImage("baloon_" + std::to_string(lines));
}

void Tutorial::SetHintTable(GF::THolder<HintTable> table)
{
    m_hintTable = std::move(table);
}

void Tutorial::Detach()
{
    HideBalloon();
    m_leaving.Reset();
    m_field.Reset();
    m_cook.Reset();
    m_scene.Reset();
}

int Tutorial::Update()
{
    // An award on the screen holds the idle trigger back as a balloon does.
    if (m_balloon || AwardShown())
        return kBalloonShown;
    for (int step = 0; step < kStepCount; ++step) {
        const TutorialStep& s = m_steps[static_cast<size_t>(step)];
        if (s.armed && m_hintTable && m_hintTable->IsPending(s.hint)) {
            m_hintTable->UseUp(s.hint);
            ShowBalloon(step);
            return s.hint;
        }
    }
    ShowBalloon(kStepChat);
    return m_steps[kStepChat].hint;
}

void Tutorial::ArmStep()
{
    m_steps[kStepServe].armed = true;
}

void Tutorial::CompleteStep(int step)
{
    if (step < kStepFirstClick || step > kStepHintButton || !m_hintTable)
        return;
    m_hintTable->UseUp(m_steps[static_cast<size_t>(step)].hint);
}

bool Tutorial::IsStepDue(int step) const
{
    if (step < 0 || step >= kStepCount || !m_hintTable)
        return false;
    return m_hintTable->IsPending(m_steps[static_cast<size_t>(step)].hint);
}

void Tutorial::ShowStepBalloon(int step)
{
    if (step == kStepHintButton || step == kStepWrongClick || step == kStepWrongDevice || step == kStepRestocking ||
        step == kStepDishDone)
        ShowBalloon(step);
}

bool Tutorial::ShowReminder(int step)
{
    if (m_reminderShown || !IsStepDue(step) || AwardShown())
        return false;
    m_reminderShown = true;
    ShowBalloon(step);
    return true;
}

int Tutorial::CountLines(const std::u16string& text)
{
    // A break counts only strictly inside the text: after its first
    // character and before its last two.
    const std::u16string mark = u"\\n";
    const auto inside = [&text](size_t at) { return at != std::u16string::npos && at > 0 && at + 2 < text.size(); };
    const size_t first = text.find(mark);
    if (!inside(first))
        return 1;
    return inside(text.find(mark, first + 1)) ? 3 : 2;
}

void Tutorial::ShowBalloon(int step)
{
    if (step < 0 || step >= kStepCount)
        return;
    HideBalloon();
    // One balloon at a time: the one leaving goes at once, not drawn
    // under the new one's text while it fades.
    DropLeaving();
    const TutorialStep& s = m_steps[static_cast<size_t>(step)];
    ++m_counter;
    m_shownKey = s.texts[static_cast<size_t>(m_counter) % s.texts.size()];
    m_shownStep = step;
    const char16_t* found = ::GetText(kBalloonKeys(m_shownKey));
    const std::u16string text = found != nullptr ? std::u16string(found) : std::u16string();
    m_balloonTime = s.time;
    // Nothing over an award while it is shown: the word waits for no one.
    if (!m_scene || AwardShown())
        return;
    m_balloon = m_scene->CreateAnimationObject("tutorials.baloon_" + std::to_string(CountLines(text)));
    if (!m_balloon)
        return;
    m_balloon->SetLayer(kBalloonLayer);
    m_balloon->PlayByName("_show", 0, false);
    m_balloon->SetPartText("_text", text);
    if (m_cook) {
        if (const GF::TAnimationPtr& figure = m_cook->GetAnimation()) {
            const GF::TRect<int> rect = figure->GetBoundingRect();
            m_balloon->SetPosition(BalloonX(static_cast<float>((rect.left + rect.right) / 2)),
                                   static_cast<float>(rect.top + kBalloonDrop));
        }
    }
}

float Tutorial::BalloonX(float cookX)
{
    return std::clamp(cookX, kBalloonHalfWidth, CReceptPanel::kHitLeft - kBalloonHalfWidth);
}

void Tutorial::HideBalloon()
{
    if (!m_balloon)
        return;
    m_balloon->PlayByName("_hide", 1, true);
    m_leaving = m_balloon;
    m_balloon.Reset();
}

void Tutorial::DropLeaving()
{
    // Straight to the end of its "_hide": gone from the screen, and from the
    // scene with the next frame.
    if (m_leaving && !m_leaving->IsFinished())
        m_leaving->Stop();
    m_leaving.Reset();
}

bool Tutorial::AwardShown() const
{
    return m_awardShown && m_awardShown();
}

void Tutorial::UpdateBalloonTime(float dt)
{
    if (m_balloon && AwardShown())
        HideBalloon();
    if (m_balloonTime == -1.0f)
        return;
    m_balloonTime -= dt;
    if (m_balloonTime <= 0.0f) {
        m_balloonTime = -1.0f;
        HideBalloon();
    }
}
