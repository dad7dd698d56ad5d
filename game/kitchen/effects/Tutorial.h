// Tutorial: the cook's speech balloons on the restaurant levels. A fixed
// list of ten steps, each with its text keys, the hint of the hint table
// whose pending flag says whether the step is still due (showing or
// completing a teaching step uses that hint up), an armed flag and a time.
// The restaurant field owns one, attaches it when it loads a level and fires
// its triggers: the idle trigger (Update), the first click (ArmStep), the
// steps done (CompleteStep), the notices shown directly (ShowStepBalloon),
// and HideBalloon on the player's next action. The hint flags are those of
// the hint table it is given (SetHintTable); without one no step is due. A balloon is the animation
// "tutorials.baloon_<lines>" (1 to 3 lines of text) placed over the cook.
//
// Depends on: the hint table it is given, the text table, the cook figure (its
// animation's bounding rectangle), the game scene.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"

class CGameFieldBase;
class HintTable;
class CPers;

struct TutorialStep {
    // Text-table keys, at least one; the shared counter picks among them.
    std::vector<std::string> texts;
    // Hint table index: the step is due while that hint is pending.
    int hint = -1;
    // Only an armed step is shown by the idle trigger.
    bool armed = false;
    // Milliseconds the balloon stays (-1: until the next action).
    float time = -1.0f;
};

class Tutorial {
public:
    // Step numbers the field's triggers use.
    enum : int {
        kStepFirstClick = 0,    // "tutorial_2": click a kitchen object
        kStepServe = 1,         // "tutorial_5": serve the ready order
        kStepHintButton = 2,    // "tutorial_7": the hint button
        kStepPhrases = 3,
        kStepWrongClick = 4,    // a wrong click, the object not needed
        kStepWrongDevice = 5,   // a wrong click, needed only later
        kStepChat = 6,          // the cook chats while left idle
        kStepOrderCard = 7,
        kStepRestocking = 8,    // a wrong click, the store away restocking
        kStepDishDone = 9,      // a wrong click, the selected dish served
        kStepCount = 10,
    };
    // What the idle trigger returns while a balloon is shown.
    static constexpr int kBalloonShown = -1;
    // Layer of the balloons.
    static constexpr int kBalloonLayer = 10000;
    // How far below the top of the cook's rectangle a balloon is placed.
    static constexpr int kBalloonDrop = 50;
    // Half the width of the balloons' pictures.
    static constexpr float kBalloonHalfWidth = 120.0f;

    // Builds the steps (Build).
    Tutorial();
    ~Tutorial();
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    // Fills the steps as a new field has them; the counter 0.
    void Build();
    // Keeps the field, the cook and the scene (each replaces the one
    // before), and loads the balloons' pictures. Called when the restaurant
    // field loads a level.
    void Attach(const GF::THolder<CGameFieldBase>& field, const GF::THolder<CPers>& cook,
                const GF::THolder<GF::IScene>& scene);
    // Tells whether the field shows an award text: while it does, no
    // balloon shows and a shown one hides.
    void SetAwardShown(std::function<bool()> awardShown) { m_awardShown = std::move(awardShown); }
    // The hint table whose flags say which steps are due (the field's).
    void SetHintTable(GF::THolder<HintTable> table);
    // Hides a shown balloon and lets the field, cook and scene go.
    void Detach();

    // The idle trigger, called when the cook has stood idle for a while:
    // kBalloonShown while a balloon is up; else the first armed step whose
    // hint is pending is shown (its hint used up) and its hint index is
    // returned; else the cook's chat (step 6) is shown and step 6's hint
    // index (2) returned, its hint neither read nor used up.
    int Update();
    // The first click of the level: the serve step becomes armed.
    void ArmStep();
    // Steps 0, 1 and 2 are done: their hint is used up. Other steps: nothing.
    void CompleteStep(int step);
    // Whether step `step`'s hint is still pending (the step is due); false
    // for a step outside the list.
    bool IsStepDue(int step) const;
    // Shows the balloon of step 2, 4, 5, 8 or 9 whatever its hint; other
    // steps: nothing.
    void ShowStepBalloon(int step);
    // A reminder that leads to a page of its own: while step `step`'s hint
    // is pending, its balloon shows once per level (until Build), and the
    // hint is left for its page or the first use of what it explains; true
    // when it showed.
    bool ShowReminder(int step);
    // Hides a shown balloon, then shows the next text of step `step` over
    // the cook (nothing for a step outside the list or without a scene).
    void ShowBalloon(int step);
    // A shown balloon plays "_hide" and is let go.
    void HideBalloon();
    // Counts a shown balloon's time down by dt: at 0 it is hidden. Steps
    // without a time (-1) stay until hidden.
    void UpdateBalloonTime(float dt);

    // Lines (1 to 3) a text takes: 2 when its first written line break (a
    // backslash and the letter n) lies after the first character and before
    // the last two, 3 when a second one after it does too.
    static int CountLines(const std::u16string& text);
    static constexpr int kBalloonLines = 3;
    // Where a balloon stands across for a cook whose middle is at cookX:
    // over her, but whole on the screen and left of the order cards when
    // she works near them.
    static float BalloonX(float cookX);

    const std::vector<TutorialStep>& GetSteps() const { return m_steps; }
    const GF::TAnimationPtr& GetBalloon() const { return m_balloon; }
    float GetBalloonTime() const { return m_balloonTime; }
    int GetCounter() const { return m_counter; }
    // The text key and the step of the balloon shown last; empty and -1
    // before the first.
    const std::string& GetShownKey() const { return m_shownKey; }
    int GetShownStep() const { return m_shownStep; }

private:
    // The balloon still fading out is hidden at once.
    void DropLeaving();
    // The field's award text is on the screen.
    bool AwardShown() const;

    GF::THolder<CGameFieldBase> m_field;
    GF::THolder<HintTable> m_hintTable;
    // The balloon last hidden, while it fades out.
    GF::TAnimationPtr m_leaving;
    std::function<bool()> m_awardShown;
    float m_balloonTime = -1.0f;
    GF::THolder<CPers> m_cook;
    GF::THolder<GF::IScene> m_scene;
    std::vector<TutorialStep> m_steps;
    GF::TAnimationPtr m_balloon;
    int m_counter = 0;
    std::string m_shownKey;
    int m_shownStep = -1;
    // The reminder has shown in this level.
    bool m_reminderShown = false;
};
