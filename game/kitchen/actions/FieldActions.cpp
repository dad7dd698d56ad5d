/*
 * Implements the cook's queued field actions, with their factory functions and shared helpers:
 * walking, taking an ingredient, running a device, serving a dish, waiting, revealing objects,
 * pulsing a hinted object, waiting on an animation, running calls and showing hints. Each action
 * does its first work in Start, advances in Update with the frame time (in milliseconds) and sets
 * m_finished when it is done. Most actions reach their collaborators through an ActionContext: the
 * effects list, flight worker, outcomes, hints, plate, scene and timings. A missing collaborator
 * usually makes the action finish at once or skip that step. Device work is driven through the
 * KitchenObjects states and order rules, and several visible steps are split into Show* methods
 * that Start and Update call with what the model returned.
 */
#include "game/kitchen/actions/FieldActions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "framework/animation/PropertiesTransform.h"
#include "framework/core/EngineLog.h"
#include "framework/media/GameSound.h"
#include "framework/media/ISprite.h"
#include "game/common/actions/ActionWorker.h"
#include "game/common/actions/FlyObjectWorker.h"
#include "game/common/effects/Particle.h"
#include "game/common/effects/PlaySound.h"
#include "game/common/effects/Speech.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/kitchen/field/AnimationParts.h"
#include "game/kitchen/field/CookObject.h"
#include "game/kitchen/field/FieldEffects.h"
#include "game/kitchen/field/FieldHints.h"
#include "game/kitchen/field/Pers.h"
#include "game/kitchen/orders/Zacaz.h"

namespace {

using SpritePtr = GF::TSmartIPtr<GF::ISprite, GF::IID_SPRITE>;

constexpr const char* kSignName = "interfaces.sign";
// The sign lies this many layers above its object.
constexpr int kSignAbove = 5;
constexpr uint32_t kPlainColour = 0xFF000000u;
constexpr uint32_t kGlowColour = 0xFF663333u;
constexpr float kGlowSec = 2.5f;
// A working device's sound repeats once more than 1000 ms of frame time has built up since it last
// played.
constexpr float kSoundRepeatMs = 1000.0f;
// The sparkle where an ingredient is taken lasts a moment.
constexpr float kTakenEffectSec = 0.5f;

GF::TPoint<float> Position(const GF::TAnimationPtr& animation)
{
    // The caller must pass a non-null animation; only the transform's x and y are read.
    const CPropertiesTransform& at = animation->GetTransform();
    return {at.x, at.y};
}

// The sprite of an animation's first child (its picture).
SpritePtr FirstSprite(const GF::TAnimationPtr& animation)
{
    if (!animation || animation->ChildCount() == 0)
        return {};
    return SpritePtr(animation->ChildByIndex(0).Get());
}

void SetSpriteColour(const GF::TAnimationPtr& animation, uint32_t argb)
{
    if (const SpritePtr sprite = FirstSprite(animation))
        sprite->SetColor(argb);
}

uint32_t Argb(float r, float g, float b, float a)
{
    // Each channel is clamped to 0..1, rounded to a byte and packed as alpha, red, green, blue
    // from the top byte down. Argb(0.8, 0.3, 0.3, 1) gives the bytes 255, 204, 77, 77.
    const auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// "interfaces.sign" over `at`, a few layers above `layer`, showing.
GF::TAnimationPtr MakeSign(const GF::TAnimationPtr& at)
{
    // No source animation, or no scene, yields an empty sign, which every caller tests.
    const GF::THolder<GF::IScene> scene = at ? at->GetScene() : GF::THolder<GF::IScene>();
    GF::TAnimationPtr sign = scene ? scene->CreateAnimationObject(kSignName) : GF::TAnimationPtr();
    if (!sign)
        return sign;
    const GF::TPoint<float> p = Position(at);
    sign->SetPosition(p.x, p.y);
    // In 64 bits: the layer of an object can be any int, and its magnitude
    // plus the offset is kept within int.
    const int64_t above = std::abs(static_cast<int64_t>(at->GetLayer())) + kSignAbove;
    // Layer -3 gives |-3| + 5 = 8, so a negative layer still puts the sign above zero, and the
    // maximum int plus 5 is clipped to the maximum int.
    sign->SetLayer(static_cast<int>(std::min<int64_t>(above, std::numeric_limits<int>::max())));
    sign->PlayByName("_show", 0, false);
    // A sort is requested because the sign's layer was set after it was created.
    scene->RequestSort();
    return sign;
}

void HideSign(GF::TAnimationPtr& sign)
{
    if (!sign)
        return;
    // The sign hides itself when "_hide" ends, while the action drops its reference at once, so a
    // second HideSign call does nothing.
    sign->PlayByName("_hide", 1, true);
    sign->HideWhenFinished();
    sign.Reset();
}

}  // namespace

namespace FieldActions {

std::string StartSoundName(const std::string& deviceName, const std::string& soundName)
{
    // Only the microwave has a separate start sound; for it, a sound named beep starts as beep1.
    return deviceName == kMicrowave ? soundName + "1" : soundName;
}

void PrepareSounds(const std::vector<GF::THolder<CCookObject>>& objects)
{
    for (const char* speech : {"get_ingridient", "zacaz_complete"})
        PrepareSpeech(speech);
    for (const char* sound : {"action_itemway", "bell", "action_done", "action_money"})
        PrepareSound(sound);
    // Each device's sound, and its start variant when that differs, is prepared up front; objects
    // without a description or sound are skipped.
    for (const GF::THolder<CCookObject>& object : objects) {
        const GF::THolder<CObjectDescript>& descript = object ? object->GetDescript() : GF::THolder<CObjectDescript>();
        if (!descript || descript->soundName.empty())
            continue;
        PrepareSound(descript->soundName);
        const std::string start = StartSoundName(object->GetName(), descript->soundName);
        if (start != descript->soundName)
            PrepareSound(start);
    }
}

void DeviceEffectPath(const std::string& deviceName, const std::string& effect, std::string& path)
{
    // The path is cleared first, so an empty effect leaves it empty, and callers test
    // path.empty().
    path.clear();
    if (effect.empty())
        return;
    // The device named kElectricStove7 always uses one fixed file. Every other device builds its
    // path from the step's effect name, so an effect called steam becomes Particle\steam.fgp.
    if (deviceName == kElectricStove7) {
        path.assign("Particle\\oven_7.fgp");
        return;
    }
    path.append("Particle\\").append(effect).append(".fgp");
}

}  // namespace FieldActions

const ActionTimings& ActionContext::Timings() const
{
    // Actions given no timings share one default-constructed ActionTimings.
    static const ActionTimings game;
    return timings ? *timings : game;
}

// --- Walk ---

CPersMoveAction::CPersMoveAction(const GF::THolder<CPers>& cook, float x, float y)
    : m_x(static_cast<int>(x)), m_y(static_cast<int>(y)), m_cook(cook)
{
}

// The target was truncated to whole units when the action was made, so an x of 10.7 walks to 10.
void CPersMoveAction::Start()
{
    // The walk plays the walking sound itself.
    if (m_cook)
        m_cook->WalkTo({static_cast<float>(m_x), static_cast<float>(m_y)});
}

void CPersMoveAction::Update(const float&)
{
    // The walk is over once the cook is idle again or plays kHide; a null cook ends the walk on
    // the first update.
    if (!m_cook || m_cook->GetState() == CPers::State::Idle || m_cook->GetAnimationIndex() == CPers::kHide)
        m_finished = true;
}

// --- Take an ingredient or start a device ---

CGetObjectAction::CGetObjectAction(const ActionContext& parts, const GF::THolder<CCookObject>& object,
                                   const GF::THolder<CZacaz>& order, int slot)
    : m_parts(parts), m_slot(slot), m_object(object), m_order(order)
{
    // The sign over the object appears as soon as the action is made, before it starts.
    if (m_object)
        m_sign = MakeSign(m_object->GetAnimation());
}

CGetObjectAction::~CGetObjectAction()
{
    // A queue cleared before the action ran leaves no sign behind.
    if (m_sign)
        m_sign->Dispose();
}

void CGetObjectAction::Start()
{
    HideSign(m_sign);
    if (!m_object) {
        m_finished = true;
        return;
    }
    m_object->SetUsable(true);
    // A device's work runs as its own parallel action so that this queue moves on. Without an
    // action list the device is not started, but this action still finishes.
    if (KitchenObjects::IsDevice(m_object->GetKind())) {
        if (m_parts.actions)
            m_parts.actions->AddParallelAction(CreateWorkObjectAction(m_parts, m_object, m_order, m_slot));
        m_finished = true;
        return;
    }
    // The flying ingredient's pull is drawn as its flight is made.
    TakeIngredient(m_parts.Timings().ingredientFlightMs, std::nullopt);
}

void CGetObjectAction::ShowStarted()
{
    HideSign(m_sign);
}

void CGetObjectAction::ShowTaken(float flightMs, float gravity)
{
    if (m_object)
        TakeIngredient(flightMs, gravity);
}

void CGetObjectAction::ShowLanded(const OrderEvents& events)
{
    // The flight is over once the ingredient has landed, so the reference is dropped before the
    // order is updated.
    m_flight.Reset();
    if (!m_order)
        return;
    // A detached card keeps its order's rules itself; the book has the step
    // of an order still there.
    if (m_order->IsDetached())
        m_order->SetStepDone(m_slot);
    else
        m_order->ShowStepsDone(m_slot, events);
}

void CGetObjectAction::TakeIngredient(float flightMs, std::optional<float> gravity)
{
    PlaySpeech("get_ingridient");
    PlaySound("action_itemway", 1);
    // The store restocks even when no copy can be made or there is no flight worker. In that case
    // nothing flies, and Update finishes at once and reports the step done.
    m_object->StartRestocking();
    const GF::TAnimationPtr& original = m_object->GetAnimation();
    const GF::THolder<GF::IScene> scene = original ? original->GetScene() : GF::THolder<GF::IScene>();
    const char* name = original ? original->GetName() : nullptr;
    // The copy is a new object of the original's name, given its position, scale and angle, so it
    // starts where the original stands.
    GF::TAnimationPtr copy = scene && name ? scene->CreateAnimationObject(name) : GF::TAnimationPtr();
    if (!copy || !m_parts.flights)
        return;
    const GF::TPoint<float> from = Position(original);
    copy->SetPosition(from.x, from.y);
    const GF::TPoint<float> scale = original->GetScale();
    copy->SetScale(scale.x, scale.y);
    copy->SetAngle(original->GetAngle());
    copy->SetLayer(FieldActions::kFlyingIngredientLayer);
    copy->PlayByName("_idle", 0, false);
    if (m_parts.effects)
        m_parts.effects->Place("Particle\\get_object.fgp", kTakenEffectSec, from.x, from.y,
                               FieldActions::kFlyingIngredientLayer, scene);

    // The ingredient flies to the device of the order's current step, or to
    // the plate once no device step is left.
    GF::TPoint<float> to = from;
    bool aimed = false;
    // Aiming needs the order, the outcomes and an unfinished recipe. An empty StepDevice result,
    // or a device without an animation, falls back to the plate; with no plate, the copy lands
    // where it started.
    if (m_order && m_parts.outcomes && m_order->Rules().GetCurrentStep() < m_order->Rules().GetStepCount()) {
        const COrderRules& rules = m_order->Rules();
        const std::string& target = rules.GetIngredient(rules.GetCurrentStep()).objectName;
        if (const GF::THolder<CCookObject> device = m_parts.outcomes->StepDevice(target)) {
            if (device->GetAnimation()) {
                to = Position(device->GetAnimation());
                aimed = true;
            }
        }
    }
    if (!aimed && m_parts.plate)
        to = Position(m_parts.plate);

    // Over the flight, the copy shrinks to half its size and turns half a turn.
    m_flight = CreateFlyObject();
    m_flight->SetDuration(flightMs);
    m_flight->SetScaleLine(1.0f, 0.5f);
    m_flight->SetAngleLine(0.0f, std::numbers::pi_v<float>);
    // (5 or 6) / 10000, drawn only for a flight that is made.
    if (!gravity)
        gravity = static_cast<float>(5 + DrawBelow(m_parts.draw, 2)) / 10000.0f;
    m_flight->SetFreeFall(from, to, {0.0f, *gravity});
    m_flight->AttachAnimation(copy);
    // The landed listener hears the flight's end; the step itself is reported by Update once the
    // flight stops running.
    if (m_parts.ingredientLanded)
        m_flight->GetFlyListeners().Add(m_parts.ingredientLanded);
    m_parts.flights->AddFlyObject(m_flight);
}

void CGetObjectAction::Update(const float&)
{
    // StepDone is reported in the update that finds no running flight, which includes the case
    // where no flight was ever made.
    if (m_flight && m_flight->IsRunning())
        return;
    m_finished = true;
    m_flight.Reset();
    if (m_order && m_parts.outcomes)
        m_parts.outcomes->StepDone(m_order, m_slot);
}

// --- A device works ---

CWorkObjectAction::CWorkObjectAction(const ActionContext& parts, const GF::THolder<CCookObject>& object,
                                     const GF::THolder<CZacaz>& order, int slot)
    : m_cook(parts.cook), m_effects(parts.effects), m_slot(slot), m_object(object), m_order(order)
{
}

void CWorkObjectAction::Start()
{
    if (!m_object || !m_order) {
        m_finished = true;
        return;
    }
    // The work is the kitchen's: the device's state and its time run in the
    // model the object shows, for the order the card holds.
    const KitchenObjects::Events started =
        m_object->GetStates().StartWork(m_object->GetIndex(), m_order->GetId(), m_slot, m_order->Rules());
    if (started.empty()) {
        m_finished = true;
        return;
    }
    // The card marks its order busy (the cook's queue does it for a work
    // of its own).
    ShowStarted(started.front().work, started.front().duration, m_order->SetBusy(true));
}

void CWorkObjectAction::ShowStarted(int work, float duration, bool busyChanged)
{
    if (!m_object || !m_order)
        return;
    m_work = work;
    m_duration = duration;
    // A standing device keeps the cook in the kWork pose for the whole work, and StopWalking ends
    // that pose at the end.
    m_standing = m_object->GetKind() == KitchenObjects::Kind::StandingDevice;
    const GF::THolder<CObjectDescript>& descript = m_object->GetDescript();
    const std::string sound = descript ? descript->soundName : std::string();
    if (!sound.empty())
        PlaySound(FieldActions::StartSoundName(m_object->GetName(), sound), 1);
    // The timer restarts here, so the repeating sound first comes more than kSoundRepeatMs after
    // the start sound.
    m_soundTimer = 0.0f;
    if (busyChanged)
        m_order->ShowBusy(true, m_slot);
    m_object->ShowDeviceState();
    if (m_standing && m_cook)
        m_cook->Stand(CPers::kWork);
    const RecipeIngredient& step = m_order->Rules().GetIngredient(m_slot);
    // One path at a time: its room serves every device start.
    static std::string effect;
    // DeviceEffectPath clears the string before filling it, so no earlier path carries over into
    // this start.
    FieldActions::DeviceEffectPath(m_object->GetName(), step.effectName, effect);
    const GF::TAnimationPtr& animation = m_object->GetAnimation();
    if (!effect.empty() && m_effects && animation) {
        const GF::TPoint<float> at = Position(animation);
        // m_duration is in milliseconds, and Place takes seconds, so a 4000 ms work gives a 4 s
        // effect at the device's position.
        m_effect = m_effects->Place(effect, m_duration / 1000.0f, at.x, at.y, FieldActions::kDeviceEffectLayer,
                                    animation->GetScene());
    }
}

float CWorkObjectAction::GetElapsed() const
{
    // The model holds the elapsed time; a work it no longer holds reads as 0.
    const KitchenObjects::Work* work = m_object ? m_object->GetStates().FindWork(m_work) : nullptr;
    return work ? work->elapsed : 0.0f;
}

void CWorkObjectAction::Update(const float& dt)
{
    // The model decides the end: the step's time run out, or the order gone
    // (its card detached has no book; an order that left the panel has left
    // the book). A work the model no longer holds ends with nothing.
    KitchenObjects& states = m_object->GetStates();
    KitchenObjectEvent ended;
    bool end = false;
    if (states.FindWork(m_work)) {
        OrderBook* book = m_order->IsDetached() ? nullptr : m_order->GetBook();
        const KitchenObjects::Events events = states.AdvanceWork(m_work, dt, book);
        if (!events.empty()) {
            ended = events.front();
            end = true;
        }
    } else {
        end = true;
    }
    // The busy mark is cleared only when the ending event reports delivered, and busyChanged tells
    // ShowFrame whether it actually changed.
    const bool busyChanged = end && ended.delivered && m_order && m_order->SetBusy(false);
    ShowFrame(dt, end, ended.delivered, ended.orderEvents, busyChanged);
}

void CWorkObjectAction::ShowFrame(float dt, bool end, bool delivered, const OrderEvents& events, bool busyChanged)
{
    if (!m_object || !m_order)
        return;
    m_soundTimer += dt;
    // The step icon keeps moving while the device works and on a delivered end; an undelivered end
    // leaves it where it is.
    if (!end || delivered)
        m_order->AdvanceStepIcon(dt);
    const GF::THolder<CObjectDescript>& descript = m_object->GetDescript();
    static const std::string kNoSound;
    const std::string& sound = descript ? descript->soundName : kNoSound;
    // With 16 ms frames, the timer passes 1000 on the 63rd frame (1008 ms), the sound plays again
    // and the count restarts from 0.
    if (m_soundTimer > kSoundRepeatMs) {
        m_soundTimer = 0.0f;
        if (!sound.empty())
            PlaySound(sound, 1);
    }
    if (!end)
        return;
    // At the end, the device's sound is stopped, the bell rings and the action finishes, all in
    // the same frame.
    if (!sound.empty())
        GF::Eng::CGameSound::Instance()->Stop(sound);
    PlaySound("bell", 1);
    m_finished = true;
    // Off: the device is usable again.
    m_object->ShowDeviceState();
    if (m_effect) {
        // The effect is stopped, and this action drops its hold on it.
        m_effect->SetPlaying(false);
        m_effect.Reset();
    }
    // Steps are shown done only for a delivered work, and the busy look is cleared only if
    // SetBusy(false) changed the mark.
    if (delivered) {
        if (busyChanged)
            m_order->ShowBusy(false, m_slot);
        m_order->ShowStepsDone(m_slot, events);
    }
    if (m_standing && m_cook)
        m_cook->StopWalking();
}

// --- Serving ---

CShowZacazAction::CShowZacazAction(const ActionContext& parts, const GF::THolder<CZacaz>& order)
    : m_parts(parts), m_order(order)
{
    // (The serving's claim on the order, one step past its recipe, and
    // its busy mark are the level's: its session makes them as the order
    // is served.)
    m_sign = MakeSign(m_parts.plate);
    // The recipe is captured at construction, so Pay uses the recipe the order had when the action
    // was made.
    if (m_order)
        m_recept = m_order->Rules().GetRecept();
}

CShowZacazAction::~CShowZacazAction()
{
    // As in CGetObjectAction, a sign that Start never hid is disposed here.
    if (m_sign)
        m_sign->Dispose();
}

void CShowZacazAction::Start()
{
    if (m_parts.hints)
        m_parts.hints->Notify(FieldHints::Event::DishShown);
    HideSign(m_sign);
    // Without the flights' worker the dish could not fly: no serving.
    if (!m_order || !m_parts.flights) {
        m_finished = true;
        return;
    }
    PlaySpeech("zacaz_complete");
    PlaySound("action_done", 1);
    const GF::THolder<GF::IScene>& scene = m_parts.scene;
    // The dish animation is named after the recipe. Without a recipe or a scene there is no dish,
    // and the later flight runs empty.
    if (m_recept && scene)
        m_dish = scene->CreateAnimationObject(m_recept->name);
    if (const GF::TAnimationPtr& plate = m_parts.plate) {
        // The plate opens; Update waits for this animation to finish before the dish flies.
        plate->PlayByName("_open", 0, false);
        if (m_dish) {
            const GF::TPoint<float> at = Position(plate);
            m_dish->SetPosition(at.x, at.y);
            m_dish->SetLayer(plate->GetLayer() + 1);
        }
    }
    if (m_dish) {
        m_dish->PlayByName("all", 0, false);
        // The dish's "all" animation is advanced by 0.2 before the dish becomes visible.
        m_dish->Update(0.2f);
        m_dish->SetVisible(true);
        scene->RequestSort();
    }
    // The serve state is reset so that a run begins with the plate phase.
    m_timer = 0.0f;
    m_firstFlight = true;
    m_paying = false;
}

void CShowZacazAction::StartDishFlight(float flightMs)
{
    m_flight = CreateFlyObject();
    m_flight->SetDuration(flightMs);
    // An empty flight keeps the timing, because Update still waits for it to stop running before
    // paying.
    if (!m_dish) {
        // Nothing to fly: an empty flight of the same time.
        if (m_parts.flights)
            m_parts.flights->AddFlyObject(m_flight);
        return;
    }
    m_flight->SetScaleLine(1.0f, 0.5f);
    m_flight->SetAngleLine(0.0f, 2.0f * std::numbers::pi_v<float>);
    const GF::TPoint<float> from = Position(m_dish);
    GF::TPoint<float> to = from;
    const GF::TAnimationPtr card = m_order->GetCard();
    // Only a visible card is a target. Its list hides, and the dish aims at the list's
    // "_recept_place" part, or at the card if that part is missing; otherwise the dish lands where
    // it started.
    if (card && card->IsVisible()) {
        if (const GF::TAnimationPtr list = m_order->GetList())
            list->PlayByName("_hide", 0, false);
        const GF::TAnimationPtr list = m_order->GetList();
        if (!FieldParts::PartPosition(list, "_recept_place", to))
            to = Position(card);
        const int layer = FieldParts::PartLayer(list, "_recept_place");
        // The dish is raised to the part's layer when that layer is higher, so it draws over the
        // list.
        if (layer > m_dish->GetLayer())
            m_dish->SetLayer(layer);
    }
    // The middle point lies halfway across and three quarters of the way down, so a flight from
    // (0, 0) to (100, 200) passes (50, 150).
    const GF::TPoint<float> middle{0.5f * to.x + 0.5f * from.x, 0.75f * to.y + 0.25f * from.y};
    m_flight->SetParabola(from, middle, to);
    m_flight->AttachAnimation(m_dish);
    if (m_parts.flights)
        m_parts.flights->AddFlyObject(m_flight);
}

void CShowZacazAction::Pay()
{
    // Paying needs the order and the recipe captured at construction; without them there is no
    // payment report and no sound.
    if (!m_order || !m_recept)
        return;
    if (m_parts.outcomes)
        m_parts.outcomes->DishPaid(m_order, *m_recept);
    PlaySound("action_money", 1);
}

void CShowZacazAction::ShowDishFlying(float flightMs)
{
    // Without the dish's rules nothing flies (the serving could not start).
    if (!m_order)
        return;
    // (Its "_dish" flight without a dish's picture: an empty one of the same
    // time.)
    StartDishFlight(flightMs);
    // The plate closes as the dish leaves it.
    if (const GF::TAnimationPtr& plate = m_parts.plate)
        plate->PlayByName("_closed", 0, false);
}

void CShowZacazAction::ShowFlightFrame()
{
    // Once per action, when the order's rules are no longer open during the flight, the scale line
    // changes to end at 0, so the dish shrinks to nothing instead of to half.
    if (m_flight && m_order && !m_order->Rules().IsOpen() && m_firstFlight) {
        m_firstFlight = false;
        m_flight->SetScaleLine(1.0f, 0.0f);
    }
}

void CShowZacazAction::ShowPaid(const ServedPayment* payment)
{
    if (!m_order)
        return;
    m_paying = true;
    if (m_dish && m_flight) {
        // The dish is taken off the flight and reset to full alpha, unit scale and no angle, which
        // undoes the flight's changes before the card takes it.
        m_flight->ClearAnimations(false);
        m_dish->SetAlpha(1.0f);
        m_dish->SetScale(1.0f, 1.0f);
        m_dish->SetAngle(0.0f);
        m_order->ShowReceptPlace(m_dish);
    }
    // Update passes null here, so only the dish placement happens; the payment report goes through
    // Pay and DishPaid.
    if (!payment)
        return;
    m_order->ShowPayment(*payment);
    PlaySound("action_money", 1);
}

void CShowZacazAction::ShowLeaving()
{
    if (m_order && m_parts.outcomes)
        m_parts.outcomes->ServedOrderLeaves(m_order);
}

void CShowZacazAction::Update(const float& dt)
{
    m_timer += dt;
    const GF::TAnimationPtr plate = m_parts.plate;
    // The dish flight starts only once the plate's animation has finished or there is no plate,
    // and it has zero length when there is no dish.
    if (!m_flight && (!plate || plate->IsFinished()))
        // Without a dish to fly the flight ends on its first frame.
        ShowDishFlying(m_dish ? m_parts.Timings().dishFlightMs : 0.0f);
    if (!m_flight)
        return;
    if (m_flight->IsRunning()) {
        ShowFlightFrame();
        return;
    }
    // In the first update after the flight stops, the timer restarts, the dish is placed on the
    // card and the payment is reported once.
    if (!m_paying) {
        m_timer = 0.0f;
        ShowPaid(nullptr);
        Pay();
    }
    // The wait after paying counts twice the frame time against twice its
    // length; it starts in the frame the dish is paid, which counts once.
    m_timer += dt;
    // With servePayWaitMs of 500 and 20 ms frames, the paying frame adds 20 and every later frame
    // adds 40. The timer passes 1000 after 25 more frames, which is 500 ms, and the order then
    // leaves.
    if (m_timer > 2.0f * m_parts.Timings().servePayWaitMs) {
        ShowLeaving();
        m_finished = true;
    }
}

// --- Wait ---

CWaitAction::CWaitAction(const GF::THolder<CPers>& cook, float time, int animation)
    : m_cook(cook), m_timeLeft(time), m_animation(animation)
{
}

void CWaitAction::Start()
{
    // A cook already in the kWork pose keeps it, and an animation of -1 changes no pose, neither
    // here nor at the end.
    if (m_cook && m_animation != -1 && m_cook->GetAnimationIndex() != CPers::kWork)
        m_cook->Stand(m_animation);
}

void CWaitAction::Update(const float& dt)
{
    // A wait of 100 with 30 ms frames ends on the fourth frame, when the time left first reaches
    // -20.
    m_timeLeft -= dt;
    if (m_timeLeft > 0.0f)
        return;
    ShowEnd();
    m_finished = true;
}

void CWaitAction::ShowEnd()
{
    if (m_cook && m_animation != -1)
        m_cook->StopWalking();
}

// --- Reveal ---

CShowObjectAction::CShowObjectAction(const ActionContext& parts)
    : m_objects(parts.objects), m_duration(parts.Timings().revealMs)
{
}

void CShowObjectAction::Start()
{
    // The list of revealed objects is rebuilt on each start.
    m_revealed.clear();
    m_elapsed = 0.0f;
    if (!m_objects)
        return;
    for (const GF::THolder<CCookObject>& object : *m_objects) {
        const GF::TAnimationPtr& animation = object->GetAnimation();
        if (!animation)
            continue;
        // Inactive objects are revealed: their pictures become fully transparent and inactive,
        // then ShowProgress fades them in. Active objects are switched off and on again.
        if (!object->IsActive()) {
            // A store away restocking leaves its ghost look and comes back
            // with the others.
            if (object->IsRestocking())
                object->SetActive(false);
            m_revealed.push_back(animation);
            SetSpriteColour(animation, 0u);
            FieldParts::SetActive(animation, false);
        } else {
            object->SetActive(false);
            object->SetActive(true);
        }
    }
}

void CShowObjectAction::Update(const float& dt)
{
    m_elapsed += dt;
    // f is the fraction of the reveal time that has passed; the last frame is clamped to 1.
    float f = m_elapsed / m_duration;
    const bool done = f >= 1.0f;
    ShowProgress(done ? 1.0f : f, done);
    if (done)
        m_finished = true;
}

void CShowObjectAction::ShowProgress(float f, bool done)
{
    if (done) {
        // At the end, every object still inactive is set active, including restocking stores.
        if (m_objects) {
            for (const GF::THolder<CCookObject>& object : *m_objects)
                if (!object->IsActive())
                    object->SetActive(true);
        }
    }
    // A horizontal line moves down from y 0 to kRevealDepth, and each picture's look depends on
    // how far the line has passed its y, measured in units of kRevealEdge.
    const float line = FieldActions::kRevealDepth * f;
    for (const GF::TAnimationPtr& animation : m_revealed) {
        const float d = std::clamp((line - Position(animation).y) / FieldActions::kRevealEdge, 0.0f, 1.0f);
        // In the first half the tint fades in, with alpha rising to 1; in the second half alpha
        // stays at 1 and the colour falls towards 0. At d = 0.25 alpha is 0.5; at d = 0.75, k is
        // 0.5 and the colour is (0.4, 0.15, 0.15); at d = 1 the colour is (0, 0, 0).
        if (d <= 0.5f) {
            SetSpriteColour(animation, Argb(0.8f, 0.3f, 0.3f, 2.0f * d));
        } else {
            const float k = 2.0f - 2.0f * d;
            SetSpriteColour(animation, Argb(0.8f * k, 0.3f * k, 0.3f * k, 1.0f));
        }
        FieldParts::SetActive(animation, true);
    }
}

// --- Highlight of a hinted object ---

CLightObjectAction::CLightObjectAction(const ActionContext& parts, const GF::TAnimationPtr& animation,
                                       const GF::THolder<CCookObject>& object, float amplitude, float duration,
                                       bool glow)
    : m_effects(parts.effects),
      m_duration(duration),
      m_amplitude(amplitude),
      m_glow(glow),
      m_animation(animation),
      m_object(object)
{
}

CLightObjectAction::~CLightObjectAction()
{
    if (m_effect)
        m_effect->SetPlaying(false);
}

void CLightObjectAction::Start()
{
    if (!m_animation) {
        m_finished = true;
        return;
    }
    // The start scale is recorded so that End can restore it.
    m_startScale = m_animation->GetScale();
    if (!m_glow)
        return;
    // Only a glowing highlight tints the sprite and places the hint effect, which lasts kGlowSec.
    SetSpriteColour(m_animation, kGlowColour);
    if (m_effects) {
        const GF::TPoint<float> at = Position(m_animation);
        m_effect = m_effects->Place("Particle\\hint.fgp", kGlowSec, at.x, at.y, FieldActions::kHintGlowLayer,
                                    m_animation->GetScene());
    }
}

void CLightObjectAction::End()
{
    if (m_effect) {
        m_effect->SetPlaying(false);
        m_effect.Reset();
    }
    if (m_glow)
        SetSpriteColour(m_animation, kPlainColour);
    // End always restores the start scale, and it restores the plain colour when the sprite was
    // tinted.
    m_animation->SetScale(m_startScale.x, m_startScale.y);
    m_finished = true;
}

void CLightObjectAction::Update(const float& dt)
{
    m_elapsed += dt;
    float f = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
    // An object that becomes unusable or inactive ends the highlight at once.
    if (m_object && (!m_object->IsUsable() || !m_object->IsActive()))
        f = 1.0f;
    // The scale pulses once, rising to 1 + amplitude at half time and falling back to 1, so an
    // amplitude of 0.1 at f = 0.5 gives 1.1; a duration of 0 ends the highlight on the first
    // update.
    const float pulse = 1.0f + m_amplitude * std::sin(std::numbers::pi_v<float> * std::min(f, 1.0f));
    m_animation->SetScale(m_startScale.x * pulse, m_startScale.y * pulse);
    if (f >= 1.0f)
        End();
}

// --- Wait for an animation ---

CAnimationWaitAction::CAnimationWaitAction(const GF::TAnimationPtr& animation, const std::string& name, int parameter,
                                           bool flag)
    : m_animation(animation), m_name(name), m_parameter(parameter), m_flag(flag)
{
}

void CAnimationWaitAction::Start()
{
    if (!m_animation) {
        m_finished = true;
        return;
    }
    // The animation is made active before it plays; with an empty name, the action only waits for
    // whatever the animation is already playing.
    FieldParts::SetActive(m_animation, true);
    if (!m_name.empty())
        m_animation->PlayByName(m_name, m_parameter, m_flag);
}

void CAnimationWaitAction::Update(const float&)
{
    if (m_animation->IsFinished())
        m_finished = true;
}

// --- Calls and hints ---

CExecuteAction::CExecuteAction(const GF::THolder<GF::IDelegate0<void>>& call)
{
    // A null call is not stored, so Start then invokes nothing but still finishes.
    if (call)
        m_calls.push_back(call);
}

void CExecuteAction::Start()
{
    for (const GF::THolder<GF::IDelegate0<void>>& call : m_calls)
        call->Invoke();
    m_finished = true;
}

void CExecuteAction::Update(const float&) {}

CShowHintAction::CShowHintAction(int hint, const GF::TAnimationPtr& animation, const GF::THolder<CFieldHints>& hints)
    : m_animation(animation), m_hints(hints), m_hint(hint)
{
}

void CShowHintAction::Start()
{
    // A hint shows when there is an animation to point at; without one, it shows only while it is
    // still pending.
    if (m_hints && (m_animation || m_hints->IsHintPending(m_hint)))
        m_hints->ShowHint(m_hint, m_animation);
    m_finished = true;
}

void CShowHintAction::Update(const float&) {}

// --- Factories ---

TActionPtr CreatePersMoveAction(const GF::THolder<CPers>& cook, float x, float y)
{
    return TActionPtr(new CPersMoveAction(cook, x, y));
}

TActionPtr CreateGetObjectAction(const ActionContext& parts, const GF::THolder<CCookObject>& object,
                                 const GF::THolder<CZacaz>& order, int slot)
{
    return TActionPtr(new CGetObjectAction(parts, object, order, slot));
}

TActionPtr CreateWorkObjectAction(const ActionContext& parts, const GF::THolder<CCookObject>& object,
                                  const GF::THolder<CZacaz>& order, int slot)
{
    return TActionPtr(new CWorkObjectAction(parts, object, order, slot));
}

TActionPtr CreateShowZacazAction(const ActionContext& parts, const GF::THolder<CZacaz>& order)
{
    return TActionPtr(new CShowZacazAction(parts, order));
}

TActionPtr CreateWaitAction(const GF::THolder<CPers>& cook, float time, int animation)
{
    return TActionPtr(new CWaitAction(cook, time, animation));
}

TActionPtr CreateShowObjectAction(const ActionContext& parts)
{
    return TActionPtr(new CShowObjectAction(parts));
}

TActionPtr CreateLightObjectAction(const ActionContext& parts, const GF::TAnimationPtr& animation, float amplitude,
                                   float duration, bool glow)
{
    // Without an object, the highlight has no usability check and runs for its full duration.
    return TActionPtr(new CLightObjectAction(parts, animation, GF::THolder<CCookObject>(), amplitude, duration, glow));
}

TActionPtr CreateLightObjectActionAt(const ActionContext& parts, const GF::THolder<CCookObject>& object,
                                     float amplitude, float duration, bool glow)
{
    // A null object gives an empty animation, and Start then finishes at once.
    return TActionPtr(new CLightObjectAction(parts, object ? object->GetAnimation() : GF::TAnimationPtr(), object,
                                             amplitude, duration, glow));
}

TActionPtr CreateAnimationWaitAction(const GF::TAnimationPtr& animation, const std::string& name, int parameter,
                                     bool flag)
{
    return TActionPtr(new CAnimationWaitAction(animation, name, parameter, flag));
}

TActionPtr CreateExecuteAction(const GF::THolder<GF::IDelegate0<void>>& call)
{
    return TActionPtr(new CExecuteAction(call));
}

TActionPtr CreateShowHintAction(int hint, const GF::TAnimationPtr& animation, const GF::THolder<CFieldHints>& hints)
{
    return TActionPtr(new CShowHintAction(hint, animation, hints));
}
