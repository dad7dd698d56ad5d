#include "game/kitchen/field/WallClock.h"

#include <numbers>
#include <string>

#include "game/kitchen/field/AnimationParts.h"
#include "game/kitchen/field/FieldEffects.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kFireplaces = 10;
// Layer of the fountain's water, in front of the kitchen's furniture.
constexpr int kFountainLayer = 1500;

// The scene an effect of a part joins: the root's own, else the field's.
GF::THolder<GF::IScene> SceneOf(const GF::TAnimationPtr& root, const GF::THolder<GF::IScene>& fieldScene)
{
    GF::THolder<GF::IScene> scene = root ? root->GetScene() : GF::THolder<GF::IScene>();
    return scene ? scene : fieldScene;
}

}  // namespace

WallClock::HandAngles WallClock::AnglesAt(const LocalClockTime& time)
{
    float hours = static_cast<float>(time.hours) + static_cast<float>(time.minutes) / 60.0f;
    if (hours > 12.0f)
        hours -= 12.0f;
    HandAngles angles;
    angles.hour = hours * kPi / 6.0f;
    angles.minute = (static_cast<float>(time.minutes) + static_cast<float>(time.seconds) / 60.0f) * kPi / 30.0f;
    angles.second = static_cast<float>(time.seconds) * kPi / 30.0f;
    return angles;
}

void WallClock::Setup(const GF::TAnimationPtr& root, const GF::THolder<GF::IScene>& fieldScene, CFieldEffects& effects)
{
    m_root = root;
    m_scene = fieldScene;
    m_timer = kStartTimerMs;
    m_night = false;
    m_clock.Reset();
    m_hour.Reset();
    m_minute.Reset();
    m_second.Reset();
    m_sun.Reset();
    m_dark.Reset();
    if (!m_root)
        return;
    m_root->PlayByName("_idle", 0, false);
    m_root->Update(0.0f);
    m_clock = FieldParts::Content(m_root, "_clock");
    // The hands are looked up once: a search by name every frame costs more
    // than the rest of the clock's frame.
    m_hour = FieldParts::Content(m_clock, "_hour");
    m_minute = FieldParts::Content(m_clock, "_min");
    m_second = FieldParts::Content(m_clock, "_second");
    m_sun = FieldParts::Content(m_root, "_sun");
    FieldParts::Halt(m_sun);
    m_dark = FieldParts::Content(m_root, "_dark");
    if (m_dark)
        m_dark->PlayByName("_idle", 0, false);

    // Effects sit at their parts' screen positions (the effects place
    // their emitters in screen units).
    const GF::THolder<GF::IScene> scene = SceneOf(m_root, m_scene);
    GF::TPoint<float> at;
    if (FieldParts::PartPosition(m_root, "_fontain", at))
        effects.Place("Particle\\fontain_6.fgp", -1.0f, at.x, at.y, kFountainLayer, scene);
    for (int n = 0; n < kFireplaces; ++n) {
        const std::string name = "_fire_place_" + std::to_string(n);
        if (FieldParts::PartPosition(m_root, name, at))
            effects.Place("Particle\\fire_small.fgp", -1.0f, at.x, at.y, FieldParts::PartLayer(m_root, name) + 1,
                          scene);
    }
}

void WallClock::Update(float dt)
{
    Update(dt, m_clock ? m_localTime.Now() : LocalClockTime{});
}

void WallClock::Update(float dt, const LocalClockTime& time)
{
    m_timer += dt;
    if (m_clock) {
        const HandAngles angles = AnglesAt(time);
        if (m_hour)
            m_hour->SetAngle(angles.hour);
        if (m_minute)
            m_minute->SetAngle(angles.minute);
        if (m_second)
            m_second->SetAngle(angles.second);
    }
    if (m_sun && m_timer > kSunPeriodMs) {
        m_sun->PlayByName("all", 1, false);
        m_timer = 0.0f;
    }
}

void WallClock::ShowNight(CFieldEffects& effects)
{
    if (!m_root)
        return;
    m_root->PlayByName("_night", 0, false);
    m_night = true;
    // The back wall's shade falls with the night (a won level lifts it).
    if (m_dark)
        m_dark->PlayByName("_night", 0, false);
    GF::TPoint<float> at;
    if (FieldParts::PartPosition(m_root, "_star_place", at))
        effects.Place("Particle\\stars.fgp", -1.0f, at.x, at.y, FieldParts::PartLayer(m_root, "_star_place"),
                      SceneOf(m_root, m_scene));
}

void WallClock::PlayHide()
{
    // By day the shade is clear: nothing to lift (its "_hide" starts from
    // the night's shade and would flash it up first).
    if (m_dark && m_night)
        m_dark->PlayByName("_hide", 1, false);
}

void WallClock::Clear()
{
    m_sun.Reset();
    m_second.Reset();
    m_minute.Reset();
    m_hour.Reset();
    m_clock.Reset();
    m_root.Reset();
    m_dark.Reset();
    m_scene.Reset();
}
