// The timed actions that script one kitchen level: the cook's walk, taking
// an ingredient for an order, a device working on an order's step, serving
// a finished order at the delivery plate, plain waits, the reveal sweep of
// the kitchen objects, the highlight of a hinted object, waiting for an
// animation, firing delegates and showing a hint. The field's click handling
// and level rules make them and hand them to the field's action worker:
// mostly its queue, a device's work its parallel list.
//
// The actions that reach the level are given its field when they are made:
// its kitchen objects, cook, delivery plate, order panel, flying objects,
// effects, served-order counters and hint sink; the hint action is given
// the hint sink alone. The field owns them (its action worker holds them
// and they go with it), so they keep a plain pointer to it.
// Every piece that is missing (no field, no cook, no sign, no effect name)
// leaves out the steps that use it; no action fails.
#pragma once

#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Delegate.h"
#include "framework/core/Holder.h"
#include "game/common/actions/ActionBase.h"
#include "game/common/actions/FlyObject.h"

class CFieldHints;
class CGameFieldBase;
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
// A thrown ingredient's flight and a served dish's flight (ms).
inline constexpr float kIngredientFlightMs = 500.0f;
inline constexpr float kDishFlightMs = 500.0f;
// The reveal sweep: its length (ms), how far down it runs and how soft its
// edge is (screen units).
inline constexpr float kRevealMs = 2000.0f;
inline constexpr float kRevealDepth = 900.0f;
inline constexpr float kRevealEdge = 300.0f;
// How long the serving waits after paying (its timer runs twice as fast
// then).
inline constexpr float kServePayWait = 2000.0f;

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

// The cook takes the ingredient of step `slot` for `order` from `object`,
// or starts the device `object` on that step (a CWorkObjectAction in the
// field's parallel list). A sign shows over the object until the action
// starts. A taken ingredient flies to the device of the order's current
// step (the plate when none is left); the step is done when it lands.
class CGetObjectAction : public CActionBase {
public:
    CGetObjectAction(CGameFieldBase* field, const GF::THolder<CCookObject>& object, const GF::THolder<CZacaz>& order,
                     int slot);
    ~CGetObjectAction() override;
    void Start() override;
    void Update(const float& dt) override;
    const GF::TAnimationPtr& GetSign() const { return m_sign; }
    const GF::THolder<CFlyObject>& GetFlight() const { return m_flight; }

private:
    void TakeIngredient();

    CGameFieldBase* m_field;
    GF::TAnimationPtr m_sign;
    int m_slot;
    GF::THolder<CFlyObject> m_flight;
    GF::THolder<CCookObject> m_object;
    GF::THolder<CZacaz> m_order;
};

// A device works on step `slot` of `order` for the step's work time: its
// sound (again every second), its "_work" look, the cook standing at it
// (standing devices), the step's effect. At the end it rings "bell", the
// device is idle and usable again and the step is done. An order that is
// gone meanwhile (served, lost, or taken off the panel) ends the work at
// once and gets nothing.
class CWorkObjectAction : public CActionBase {
public:
    CWorkObjectAction(CGameFieldBase* field, const GF::THolder<CCookObject>& object, const GF::THolder<CZacaz>& order,
                      int slot);
    void Start() override;
    void Update(const float& dt) override;
    float GetDuration() const { return m_duration; }
    float GetElapsed() const { return m_elapsed; }

private:
    bool OrderGone() const;

    CGameFieldBase* m_field;
    int m_slot;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    GF::THolder<CCookObject> m_object;
    GF::THolder<CZacaz> m_order;
    float m_soundTimer = 0.0f;
    GF::THolder<CParticle> m_effect;
};

// Serves `order` at the delivery plate: the plate opens, the dish flies to
// the order's card, the order pays and, a moment later, leaves the panel.
class CShowZacazAction : public CActionBase {
public:
    CShowZacazAction(CGameFieldBase* field, const GF::THolder<CZacaz>& order);
    ~CShowZacazAction() override;
    void Start() override;
    void Update(const float& dt) override;
    bool IsPaying() const { return m_paying; }
    const GF::TAnimationPtr& GetDish() const { return m_dish; }

private:
    void StartDishFlight();
    void Pay();

    CGameFieldBase* m_field;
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

private:
    GF::THolder<CPers> m_cook;
    float m_timeLeft;
    int m_animation;
};

// Reveals the hidden kitchen objects with a sweep from the top of the
// screen down (2000 ms), each one tinted as the line passes it.
class CShowObjectAction : public CActionBase {
public:
    explicit CShowObjectAction(CGameFieldBase* field) : m_field(field) {}
    void Start() override;
    void Update(const float& dt) override;
    size_t RevealCount() const { return m_revealed.size(); }

private:
    CGameFieldBase* m_field;
    float m_elapsed = 0.0f;
    std::vector<GF::TAnimationPtr> m_revealed;
};

// Pulses `animation`'s scale by `amplitude` over `duration` ms; with the
// glow, it is tinted red and a hint glow plays over it. With a kitchen
// object, the pulse ends as soon as the object is not usable or not active.
class CLightObjectAction : public CActionBase {
public:
    CLightObjectAction(CGameFieldBase* field, const GF::TAnimationPtr& animation,
                       const GF::THolder<CCookObject>& object, float amplitude, float duration, bool glow);
    ~CLightObjectAction() override;
    void Start() override;
    void Update(const float& dt) override;

private:
    void End();

    CGameFieldBase* m_field;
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
TActionPtr CreateGetObjectAction(CGameFieldBase* field, const GF::THolder<CCookObject>& object,
                                 const GF::THolder<CZacaz>& order, int slot);
TActionPtr CreateWorkObjectAction(CGameFieldBase* field, const GF::THolder<CCookObject>& object,
                                  const GF::THolder<CZacaz>& order, int slot);
TActionPtr CreateShowZacazAction(CGameFieldBase* field, const GF::THolder<CZacaz>& order);
TActionPtr CreateWaitAction(const GF::THolder<CPers>& cook, float time, int animation);
TActionPtr CreateShowObjectAction(CGameFieldBase* field);
TActionPtr CreateLightObjectAction(CGameFieldBase* field, const GF::TAnimationPtr& animation, float amplitude,
                                   float duration, bool glow);
TActionPtr CreateLightObjectActionAt(CGameFieldBase* field, const GF::THolder<CCookObject>& object, float amplitude,
                                     float duration, bool glow);
TActionPtr CreateAnimationWaitAction(const GF::TAnimationPtr& animation, const std::string& name, int parameter,
                                     bool flag);
TActionPtr CreateExecuteAction(const GF::THolder<GF::IDelegate0<void>>& call);
TActionPtr CreateShowHintAction(int hint, const GF::TAnimationPtr& animation, const GF::THolder<CFieldHints>& hints);
