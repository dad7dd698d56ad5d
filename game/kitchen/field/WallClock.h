// WallClock: the living parts of a restaurant's background scene, owned by
// the game field: a wall clock whose hands show the player's local time, a
// sun replayed every 20 seconds, a dark overlay, the fountain and fireplace
// effects, and the night (with stars) that the field shows when the day's
// orders close. Parts are the kitchen root's place parts "_clock", "_sun",
// "_dark", "_fontain", "_fire_place_0".."_fire_place_9" and "_star_place";
// a missing part is simply skipped.
#pragma once

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "platform/LocalTime.h"

class CFieldEffects;

class WallClock {
public:
    // Milliseconds after set-up of the first sun replay's timer, and the
    // period of the replays.
    static constexpr float kStartTimerMs = 5000.0f;
    static constexpr float kSunPeriodMs = 20000.0f;

    struct HandAngles {
        float hour = 0.0f;
        float minute = 0.0f;
        float second = 0.0f;
    };
    // Angles (radians, clockwise from twelve) of the three hands at `time`:
    // the hour hand over 12 hours (13:00 to 23:59 fold onto 1 to 12; 12:xx
    // itself is not folded), the minute hand with its seconds, the second
    // hand in whole seconds.
    static HandAngles AnglesAt(const LocalClockTime& time);

    // Plays "_idle" on the root, finds the parts, halts the sun, shows the
    // dark overlay's "_idle" and starts the fountain and fireplace effects.
    // The effects join the root's scene, else `scene` (the field's).
    void Setup(const GF::TAnimationPtr& root, const GF::THolder<GF::IScene>& scene, CFieldEffects& effects);
    // The timer, the clock hands (from the local time) and the sun.
    void Update(float dt);
    // The same with a given time (tests).
    void Update(float dt, const LocalClockTime& time);
    // The root and the dark overlay play "_night"; stars over the
    // "_star_place" part.
    void ShowNight(CFieldEffects& effects);
    // A won level after the night fell: the dark overlay plays its "_hide"
    // (the back wall's shade lifts for the celebration).
    void PlayHide();
    // Lets the parts go, last to first.
    void Clear();

    float GetTimer() const { return m_timer; }
    const GF::TAnimationPtr& GetClock() const { return m_clock; }
    const GF::TAnimationPtr& GetSun() const { return m_sun; }
    const GF::TAnimationPtr& GetDark() const { return m_dark; }

private:
    GF::TAnimationPtr m_dark;
    GF::TAnimationPtr m_root;
    GF::THolder<GF::IScene> m_scene;
    GF::TAnimationPtr m_clock;
    // The clock's hands, the contents of its parts "_hour", "_min" and
    // "_second".
    GF::TAnimationPtr m_hour;
    GF::TAnimationPtr m_minute;
    GF::TAnimationPtr m_second;
    GF::TAnimationPtr m_sun;
    // The local time, worked out again only when its second moves.
    LocalTimeEachSecond m_localTime;
    float m_timer = 0.0f;
    bool m_night = false;
};
