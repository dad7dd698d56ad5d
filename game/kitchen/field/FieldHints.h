// FieldHints: the one place where the restaurant field and the level screen
// reach the in-game hints and the tutorial balloons of the first levels. The
// field tells it what the player did (an order selected, an object clicked,
// a wrong click, a dish served, the hint button used) and asks it to show a
// hint at an object; what is shown, and when, is the hint system's.
//
// Depends on: nothing of the field (the calls carry what they need).
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "game/common/effects/HintTable.h"

class CPers;

namespace FieldHints {

// Hint numbers the field asks for.
inline constexpr int kHintWelcome = Hints::kWelcome;
inline constexpr int kHintNewOrder = Hints::kNewOrder;
inline constexpr int kHintButton = Hints::kHintButton;
inline constexpr int kHintStars = Hints::kStars;
inline constexpr int kHintClosing = Hints::kClosingTime;

// The tutorial's step of the cook's idle chat (TutorialStep answers it while
// the cook chats).
inline constexpr int kStepChat = 6;

// What the player or the level did, for the tutorial balloons.
enum class Event {
    LevelLoaded,      // a level was loaded (arg: its number)
    ReadyToServe,     // the selected order can be served (every frame)
    OrderSelected,    // another order card was selected
    ObjectTaken,      // a kitchen object was given to the cook
    WrongClick,       // a click the order does not need now (arg: a WrongClick)
    Served,           // an order was served (the plate clicked)
    DishShown,        // the served dish comes out at the plate
    HintUsed,         // the hint button was used
    Hide,             // a key, a pause or the level's end hides the balloon
    Reset,            // the field was reset
};

// Play time that passes after a page before the next page may open, so
// that two pages never come one straight after the other.
inline constexpr float kPageGapMs = 6000.0f;

// Why a click did nothing, as the cook answers it.
enum class WrongClick {
    NotNeeded,   // the order does not take the object
    NotYet,      // it takes it, only after the steps before
    Restocking,  // the store is away restocking
    DishDone,    // the selected order has been served already
};

// Shows hint `hint` pointing at `target` (may be empty) when it is still
// pending for the current player, no other hint page is open, no dish
// waits to be served and the last page was closed at least kPageGapMs of
// play ago; true when it was shown. A page not shown stays pending, and is
// offered again at its next moment. The page opens in `scene` (the field's).
bool ShowHint(int hint, const GF::TAnimationPtr& target, const GF::THolder<GF::IScene>& scene);
// Whether a ready dish waits to be served; the field says it every frame.
void SetDishWaiting(bool waiting);
// Whether hint `hint` is still to be shown.
bool IsHintPending(int hint);
// The pending hint that explains the kitchen device `objectName` (a
// numbered stove counts as the stove); -1 when none.
int PendingDeviceHint(const std::string& objectName);
// The hint that names kitchen object `objectName` is no longer needed.
void ClearObjectHint(const std::string& objectName);
// The tutorial balloons learn what happened. Event::LevelLoaded builds
// them with no cook and no scene; the field that loads a level calls
// LevelLoaded.
void Notify(Event event, int arg = 0);
// A level was loaded: the tutorial balloons are built afresh and shown with
// `cook` (may be empty) in `scene` (the field's).
void LevelLoaded(const GF::THolder<CPers>& cook, const GF::THolder<GF::IScene>& scene);
// One frame of the tutorial balloons and of the time since the last page.
void Update(float dt);
// The tutorial step the balloons wait on (-1 when none).
int TutorialStep();

}  // namespace FieldHints
