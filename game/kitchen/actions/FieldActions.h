// The timed actions that script one kitchen level: the cook's walk, taking
// an ingredient for an order, a device working on an order's step, serving
// a finished order at the delivery plate, plain waits, the reveal sweep of
// the kitchen objects, the highlight of a hinted object, waiting for an
// animation, firing delegates and showing a hint. The field's click handling
// and level rules make them and hand them to the field's action worker:
// mostly its queue, a device's work its parallel list.
//
// An action keeps only what it draws and waits on, given when it is made as
// an ActionContext: a small value of holders and plain pointers to the
// level's parts (its scene, cook, kitchen objects, delivery plate, action
// and flight workers, effects, hint sink, the listener of a landed
// ingredient, the durations its rules wait on) and the level's outcome sink
// (IActionOutcomes, ActionOutcomes.h), through which a taken ingredient's
// step done, a dish paid and a served card leaving reach the level. The
// kitchen objects' states and a device's work are the kitchen model's
// (KitchenObjects, the level session's) that each object shows; the actions
// send their commands there through the object. No action holds the field
// itself: the field makes the context from its own parts (ActionParts) and
// implements the sink, and a test may give a context of its own (a fake
// sink, shorter timings). The field owns the parts its pointers name and
// its action worker; the worker's actions run only while the field is
// whole, and an action's destructor reaches none of those parts.
// Every piece that is missing (no cook, no flights, no sink, no sign, no
// effect name) leaves out the steps that use it; no action fails.
//
// Two ways to run: a worker runs an action (Start, then Update each frame
// until it is finished; the bonus field's cook), or the action presents a
// task of the restaurant level's cook's queue (CookQueue, the level
// session's), which decides when each step happens and calls the action's
// Show... operations at that point: they draw and sound what the worker's
// Update would have at the same point, and decide nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Delegate.h"
#include "framework/core/Holder.h"
#include "game/common/actions/ActionBase.h"
#include "game/common/actions/FlyObject.h"
#include "game/kitchen/actions/ActionOutcomes.h"
#include "game/kitchen/session/OrderBook.h"
#include "game/kitchen/session/RandomDraw.h"
#include "game/kitchen/session/ServedPayment.h"
#include "game/kitchen/session/Timings.h"

class CActionWorker;
class CFieldEffects;
class CFieldHints;
class CFlyObjectWorker;
class CPers;
class CCookObject;
class CZacaz;
class CRecept;
class CParticle;

namespace FieldActions {

// The one spelling of the devices the actions treat specially, as the
// kitchen content names them.
inline constexpr const char* kMicrowave = "Devices.microwave";
inline constexpr const char* kElectricStove7 = "Devices.electric_stove_7";
inline constexpr const char* kMixer = "Devices.mixer";

// Layers: a device's effect, a thrown ingredient.
inline constexpr int kDeviceEffectLayer = 1485;
inline constexpr int kFlyingIngredientLayer = 8000;
inline constexpr int kHintGlowLayer = 12000;
// The reveal sweep: how far down it runs and how soft its edge is (screen
// units; its length is ActionTimings::revealMs).
inline constexpr float kRevealDepth = 900.0f;
inline constexpr float kRevealEdge = 300.0f;

// The work sound of a device as its work starts: the microwave has its own
// opening sound (its name with "1"); every other device plays its sound.
std::string StartSoundName(const std::string& deviceName, const std::string& soundName);
// Makes the sounds of the field's actions ready as a level loads: the
// cook's words and the serving's, and the work sounds of the level's
// devices.
void PrepareSounds(const std::vector<GF::THolder<CCookObject>>& objects);
// The effect file of a device working on a step with effect `effect`
// (empty: none), written into `path` (whose room is reused).
void DeviceEffectPath(const std::string& deviceName, const std::string& effect, std::string& path);

}  // namespace FieldActions

// The parts of a level an action is given when it is made (see the header
// comment). A copy is cheap: holders and plain pointers.
struct ActionContext {
    // The scene the served dish is made in.
    GF::THolder<GF::IScene> scene;
    // The cook, who stands at a standing device while it works.
    GF::THolder<CPers> cook;
    // The level's kitchen objects, which the reveal sweeps into view.
    const std::vector<GF::THolder<CCookObject>>* objects = nullptr;
    // The delivery plate: the serving opens it, the dish starts there, an
    // ingredient with no device to aim at flies to it.
    GF::TAnimationPtr plate;
    // The action worker a device's work joins (its parallel list).
    CActionWorker* actions = nullptr;
    // The flights' worker that flies thrown ingredients and served dishes.
    CFlyObjectWorker* flights = nullptr;
    // Where a device's effect, a taken ingredient's sparkle and a hint's
    // glow are placed.
    CFieldEffects* effects = nullptr;
    // The hint sink told that a dish is shown.
    GF::THolder<CFieldHints> hints;
    // Told when a thrown ingredient lands.
    GF::THolder<GF::IDelegate1<void, GF::THolder<CFlyObject>>> ingredientLanded;
    // The durations the actions wait on (the level session's); null: the
    // game's.
    const ActionTimings* timings = nullptr;
    // The level's outcome sink; null: the outcomes reach nothing (a taken
    // ingredient's step is not marked done, a dish not paid).
    IActionOutcomes* outcomes = nullptr;
    // The game's random sequence an action run by a worker draws its
    // pictures' numbers from (a taken ingredient's pull); none: each is 0.
    // An action that presents a task of the cook's queue is given them.
    RandomDraw draw;

    // The durations given, or the game's.
    const ActionTimings& Timings() const;
};

// The cook walks to the floor cell (x, y), truncated to whole cells. Ends
// when the cook is idle again (the walk ended) or hidden.
class CPersMoveAction : public CActionBase {
public:
    CPersMoveAction(const GF::THolder<CPers>& cook, float x, float y);
    void Start() override;
    void Update(const float& dt) override;
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }

private:
    int m_x;
    int m_y;
    GF::THolder<CPers> m_cook;
};

// The cook takes the ingredient of step `slot` for `order` from `object`
// (the store restocks in the kitchen model the object shows), or starts the
// device `object` on that step (a CWorkObjectAction in the action worker's
// parallel list). A sign shows over the object until the
// action starts. A taken ingredient flies to the device of the order's
// current step (the plate when none is left) in the ingredient flight's
// time; when it lands the level is told the step is done.
class CGetObjectAction : public CActionBase {
public:
    CGetObjectAction(const ActionContext& parts, const GF::THolder<CCookObject>& object,
                     const GF::THolder<CZacaz>& order, int slot);
    ~CGetObjectAction() override;
    void Start() override;
    void Update(const float& dt) override;
    const GF::TAnimationPtr& GetSign() const { return m_sign; }
    const GF::THolder<CFlyObject>& GetFlight() const { return m_flight; }
    const GF::THolder<CCookObject>& GetObject() const { return m_object; }
    const GF::THolder<CZacaz>& GetOrder() const { return m_order; }
    int GetSlot() const { return m_slot; }

    // --- As a task of the cook's queue ---

    // The take starts: the sign goes.
    void ShowStarted();
    // The store's ingredient is taken: the speech and sounds, the store's
    // restocking look, the sparkle and the ingredient's flight of `flightMs`
    // pulled down by `gravity` (GetFlight; none without a picture to fly).
    void ShowTaken(float flightMs, float gravity);
    // The ingredient landed; the step went to the order in the book with
    // `events` (the card shows them), or the order's card is detached and
    // keeps the step in the rules it holds.
    void ShowLanded(const OrderEvents& events);

private:
    // The ingredient flies for `flightMs` pulled down by `gravity`; none:
    // drawn from the context's sequence as the flight is made.
    void TakeIngredient(float flightMs, std::optional<float> gravity);

    ActionContext m_parts;
    GF::TAnimationPtr m_sign;
    int m_slot;
    GF::THolder<CFlyObject> m_flight;
    GF::THolder<CCookObject> m_object;
    GF::THolder<CZacaz> m_order;
};

// A device works on step `slot` of `order`: the work itself (the device's
// state, its time, its end and the step done) is the kitchen model's that
// the object shows (KitchenObjects::StartWork and AdvanceWork, run from this
// action's update, the point of the frame the step's end has always been
// decided at). The action shows it: the device's sound (again every
// second), its "_work" look, the cook standing at it (standing devices),
// the step's effect and the card's step icon. When the model ends the work
// it rings "bell", the device looks idle again and, for an order still
// there, the card shows the step done; an order gone meanwhile (detached,
// or left the level: served, lost, or taken off the panel) gets nothing.
class CWorkObjectAction : public CActionBase {
public:
    CWorkObjectAction(const ActionContext& parts, const GF::THolder<CCookObject>& object,
                      const GF::THolder<CZacaz>& order, int slot);
    void Start() override;
    void Update(const float& dt) override;
    float GetDuration() const { return m_duration; }
    // The time the work has run in the model (0 once it has ended).
    float GetElapsed() const;
    // The work's id in the model (0: not started).
    int GetWork() const { return m_work; }

    // --- As a task of the cook's queue (which runs the work) ---

    // Work `work` of `duration` ms started in the kitchen objects: the
    // device's sound and look, the cook at a standing device, the step's
    // effect and, when its order turned busy with it (`busyChanged`), the
    // card's step icon.
    void ShowStarted(int work, float duration, bool busyChanged);
    // A frame of `dt` of the work; with `done` it ended (`delivered`: the
    // step went to the order, with the book's `events`, and the order is
    // no longer busy, `busyChanged` when it was): the bell, the device
    // idle, the card's step done, the cook free.
    void ShowFrame(float dt, bool done, bool delivered, const OrderEvents& events, bool busyChanged);

private:
    GF::THolder<CPers> m_cook;
    CFieldEffects* m_effects;
    int m_slot;
    int m_work = 0;
    bool m_standing = false;
    float m_duration = 0.0f;
    GF::THolder<CCookObject> m_object;
    GF::THolder<CZacaz> m_order;
    float m_soundTimer = 0.0f;
    GF::THolder<CParticle> m_effect;
};

// Serves `order` at the delivery plate: the plate opens, the dish flies to
// the order's card, the level is told the order is paid and, once the pay
// wait is over, that its card leaves the panel.
class CShowZacazAction : public CActionBase {
public:
    CShowZacazAction(const ActionContext& parts, const GF::THolder<CZacaz>& order);
    ~CShowZacazAction() override;
    void Start() override;
    void Update(const float& dt) override;
    bool IsPaying() const { return m_paying; }
    const GF::TAnimationPtr& GetDish() const { return m_dish; }
    const GF::THolder<CFlyObject>& GetFlight() const { return m_flight; }

    // --- As a task of the cook's queue ---

    // The plate has opened: it closes and the dish flies for `flightMs`.
    void ShowDishFlying(float flightMs);
    // A frame of the dish's flight: a card closed meanwhile takes the dish
    // in smaller.
    void ShowFlightFrame();
    // The dish landed on the card: it stays there and the order is paid;
    // the card shows `payment` (the session's; null: nothing was paid) and
    // its coins fly. Run by a worker, the level's outcome sink is told to
    // pay instead.
    void ShowPaid(const ServedPayment* payment);
    // The pay wait is over: the card leaves the panel (run by a worker,
    // through the level's outcome sink; a task's card has left the book).
    void ShowLeaving();

private:
    void StartDishFlight(float flightMs);
    void Pay();

    ActionContext m_parts;
    GF::TAnimationPtr m_sign;
    bool m_paying = false;
    bool m_firstFlight = true;
    GF::THolder<CFlyObject> m_flight;
    GF::TAnimationPtr m_dish;
    float m_timer = 0.0f;
    GF::THolder<CZacaz> m_order;
    GF::THolder<CRecept> m_recept;
};

// Waits `time` ms; with a cook and an animation index other than -1, the
// cook stands in that pose meanwhile and is idle again at the end.
class CWaitAction : public CActionBase {
public:
    CWaitAction(const GF::THolder<CPers>& cook, float time, int animation);
    void Start() override;
    void Update(const float& dt) override;
    // The wait is over: the cook in a pose is idle again.
    void ShowEnd();

private:
    GF::THolder<CPers> m_cook;
    float m_timeLeft;
    int m_animation;
};

// Reveals the hidden kitchen objects with a sweep from the top of the
// screen down (ActionTimings::revealMs), each one tinted as the line passes
// it.
class CShowObjectAction : public CActionBase {
public:
    explicit CShowObjectAction(const ActionContext& parts);
    void Start() override;
    void Update(const float& dt) override;
    size_t RevealCount() const { return m_revealed.size(); }
    // The sweep at `f` (0 to 1) of its way; with `done` it has ended and
    // every hidden object shows again.
    void ShowProgress(float f, bool done);

private:
    const std::vector<GF::THolder<CCookObject>>* m_objects;
    float m_duration;
    float m_elapsed = 0.0f;
    std::vector<GF::TAnimationPtr> m_revealed;
};

// Pulses `animation`'s scale by `amplitude` over `duration` ms; with the
// glow, it is tinted red and a hint glow plays over it. With a kitchen
// object, the pulse ends as soon as the object is not usable or not active.
class CLightObjectAction : public CActionBase {
public:
    CLightObjectAction(const ActionContext& parts, const GF::TAnimationPtr& animation,
                       const GF::THolder<CCookObject>& object, float amplitude, float duration, bool glow);
    ~CLightObjectAction() override;
    void Start() override;
    void Update(const float& dt) override;

private:
    void End();

    CFieldEffects* m_effects;
    float m_duration;
    float m_elapsed = 0.0f;
    float m_amplitude;
    bool m_glow;
    GF::TAnimationPtr m_animation;
    GF::TPoint<float> m_startScale{1.0f, 1.0f};
    GF::THolder<CCookObject> m_object;
    GF::THolder<CParticle> m_effect;
};

// Activates `animation`, plays its part `name` (none when empty) and ends
// when the animation has finished.
class CAnimationWaitAction : public CActionBase {
public:
    CAnimationWaitAction(const GF::TAnimationPtr& animation, const std::string& name, int parameter, bool flag);
    void Start() override;
    void Update(const float& dt) override;

private:
    GF::TAnimationPtr m_animation;
    std::string m_name;
    int m_parameter;
    bool m_flag;
};

// Calls its delegate once, as it starts.
class CExecuteAction : public CActionBase {
public:
    explicit CExecuteAction(const GF::THolder<GF::IDelegate0<void>>& call);
    void Start() override;
    void Update(const float& dt) override;

private:
    std::vector<GF::THolder<GF::IDelegate0<void>>> m_calls;
};

// Shows hint `hint` through the field's hint sink `hints`: at `animation`
// when one is given, else only while the hint is pending (nothing without a
// sink).
class CShowHintAction : public CActionBase {
public:
    CShowHintAction(int hint, const GF::TAnimationPtr& animation, const GF::THolder<CFieldHints>& hints);
    void Start() override;
    void Update(const float& dt) override;

private:
    GF::TAnimationPtr m_animation;
    GF::THolder<CFieldHints> m_hints;
    int m_hint;
};

TActionPtr CreatePersMoveAction(const GF::THolder<CPers>& cook, float x, float y);
TActionPtr CreateGetObjectAction(const ActionContext& parts, const GF::THolder<CCookObject>& object,
                                 const GF::THolder<CZacaz>& order, int slot);
TActionPtr CreateWorkObjectAction(const ActionContext& parts, const GF::THolder<CCookObject>& object,
                                  const GF::THolder<CZacaz>& order, int slot);
TActionPtr CreateShowZacazAction(const ActionContext& parts, const GF::THolder<CZacaz>& order);
TActionPtr CreateWaitAction(const GF::THolder<CPers>& cook, float time, int animation);
TActionPtr CreateShowObjectAction(const ActionContext& parts);
TActionPtr CreateLightObjectAction(const ActionContext& parts, const GF::TAnimationPtr& animation, float amplitude,
                                   float duration, bool glow);
TActionPtr CreateLightObjectActionAt(const ActionContext& parts, const GF::THolder<CCookObject>& object,
                                     float amplitude, float duration, bool glow);
TActionPtr CreateAnimationWaitAction(const GF::TAnimationPtr& animation, const std::string& name, int parameter,
                                     bool flag);
TActionPtr CreateExecuteAction(const GF::THolder<GF::IDelegate0<void>>& call);
TActionPtr CreateShowHintAction(int hint, const GF::TAnimationPtr& animation, const GF::THolder<CFieldHints>& hints);
