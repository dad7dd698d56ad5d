// FieldHints: how the restaurant field and its actions reach the in-game
// hints and the tutorial balloons of the first levels. Each field owns its
// CFieldHints (the field's hint sink), made with the field's scene: the
// field and the actions it makes tell it what the player did (an order
// selected, an object clicked, a wrong click, a dish served, the hint button
// used) and ask it to show a hint at an object; what is shown, and when, is
// the hint system's. The balloons and the pacing of pages belong to that one
// field and go with it, so two fields never see each other's. Whether a hint
// is still due is the hint table's the field is given (by its screen: the
// current player's flags), not the field's.
//
// Depends on: the hint table it is given, the hint popup (to open a page), the tutorial
// balloons; nothing of the field (the calls carry what they need).
#pragma once

#include <functional>
#include <utility>

#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"
#include "game/common/effects/HintTable.h"
#include "game/kitchen/effects/Tutorial.h"

class CCookObject;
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

// Whether hint `hint` is still to be shown in `table`.
bool IsHintPending(const HintTable& table, int hint);
// The hint of `table` pending that explains the kitchen device `objectName`
// (a numbered stove counts as the stove); -1 when none.
int PendingDeviceHint(HintTable& table, const std::string& objectName);
// The hints that explain the kitchen device `objectName`, pending or not,
// in the hint table's order (PendingDeviceHint gives the first pending one).
std::vector<int> DeviceHints(HintTable& table, const std::string& objectName);
// The first of `hints` still pending in `table`; -1 when none.
int FirstPendingHint(const HintTable& table, const std::vector<int>& hints);
// The hint that names kitchen object `objectName` is no longer needed.
void ClearObjectHint(HintTable& table, const std::string& objectName);

}  // namespace FieldHints

// The hint sink of one field: its tutorial balloons and the pacing of its
// hint pages. Built for each level (LevelLoaded), as the field that owns it.
class CFieldHints final : public GF::CRefCount {
public:
    // `scene` is the field's: its pages open there and its balloons show
    // there (empty: pages open over the current screen, no balloons).
    explicit CFieldHints(GF::THolder<GF::IScene> scene);
    ~CFieldHints() override = default;
    CFieldHints(const CFieldHints&) = delete;
    CFieldHints& operator=(const CFieldHints&) = delete;

    // The hint table whose flags this field reads and uses up (its screen
    // gives it the player's). Without one no hint is pending: nothing shows
    // and nothing is used up.
    void SetHintTable(GF::THolder<HintTable> table);
    // The FieldHints operations on this field's table (false, -1, nothing
    // without one).
    bool IsHintPending(int hint) const;
    std::vector<int> DeviceHints(const std::string& objectName) const;
    int FirstPendingHint(const std::vector<int>& hints) const;
    void ClearObjectHint(const std::string& objectName);

    // Shows hint `hint` pointing at `target` (may be empty) when it is still
    // pending for the current player, no other hint page is open, no dish
    // waits to be served and this field's last page was closed at least
    // kPageGapMs of play ago; true when it was shown. A page not shown stays
    // pending, and is offered again at its next moment.
    bool ShowHint(int hint, const GF::TAnimationPtr& target);
    // The same pointing at a kitchen object, whose page closes on a click
    // that takes the object.
    bool ShowHintOnObject(int hint, const GF::THolder<CCookObject>& object);
    // Whether a ready dish waits to be served; the field says it every frame.
    void SetDishWaiting(bool waiting);
    // The tutorial balloons learn what happened. Event::LevelLoaded builds
    // them with no cook and no scene; the field that loads a level calls
    // LevelLoaded.
    void Notify(FieldHints::Event event, int arg = 0);
    // A level was loaded: the tutorial balloons are built afresh and shown
    // with `cook` (may be empty) in the field's scene.
    void LevelLoaded(const GF::THolder<CPers>& cook);
    // One frame of the tutorial balloons and of the time since the last page.
    void Update(float dt);
    // The tutorial step the balloons wait on (-1 when none).
    int TutorialStep();

    // The balloons, as far as a test reads them.
    const Tutorial& GetTutorial() const { return m_tutorial; }
    // See Tutorial::SetAwardShown.
    void SetAwardShown(std::function<bool()> awardShown) { m_tutorial.SetAwardShown(std::move(awardShown)); }

private:
    // The balloons built afresh for a new level. They do not keep the field
    // (it owns them); the cook and the scene are what they are shown with.
    void AttachBalloons(const GF::THolder<CPers>& cook, const GF::THolder<GF::IScene>& scene);

    const GF::THolder<GF::IScene> m_scene;
    GF::THolder<HintTable> m_table;
    Tutorial m_tutorial;
    // Play time since the last page showed (the level stands still while
    // it is open); a new level starts with the gap passed.
    float m_sinceLastPage = FieldHints::kPageGapMs;
    bool m_dishWaiting = false;
};
