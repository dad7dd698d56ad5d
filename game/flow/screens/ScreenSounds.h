// The interface sounds of the game's screens: a click on a control plays
// "face_click", the cursor entering it plays "face_mouseover". The sound
// handlers are free functions hung on a control's click and mouse-over
// lists; they ignore their arguments. Depends on the framework's controls
// and the sound player.
#pragma once

#include <string>

#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/ScreenAbstract.h"

inline constexpr const char* kClickSound = "face_click";
inline constexpr const char* kMouseOverSound = "face_mouseover";
inline constexpr const char* kFadeInSound = "face_fadein";
inline constexpr const char* kFadeOutSound = "face_fadeout";

// Plays "face_click".
void PlayClickSound(GF::THolder<GF::Eng::CBaseControl> control, const GF::TPoint<int>& point, int buttons);
// Plays "face_mouseover".
void PlayMouseOverSound(GF::THolder<GF::Eng::CBaseControl> control);

// Hangs both sound handlers on the screen's control of that name; nothing
// when the screen has no such control.
void AttachControlSounds(GF::Eng::CScreenAbstract& screen, const std::string& controlName);
// The same for the screens that speak of buttons.
void AttachButtonSounds(GF::Eng::CScreenAbstract& screen, const std::string& controlName);

// Plays an interface sound once.
void PlayInterfaceSound(const std::string& name);
