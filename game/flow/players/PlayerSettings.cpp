/*
 * Moves the player's settings between the shared game properties and the engine.
 * ReadFromProperties fills the fields from the properties and the window state. Apply writes them
 * back and puts the music volume, the cursor and the window mode into effect at once.
 */
#include "game/flow/players/PlayerSettings.h"

#include <algorithm>

#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineRef.h"
#include "framework/media/CustomCursor.h"
#include "framework/media/Music.h"

namespace {

// The volumes are percentages; the save file keeps them in one byte each.
int32_t ClampVolume(int value)
{
    return std::clamp(value, 0, 100);
}

}  // namespace

void CPlayerSettings::ReadFromProperties()
{
    // With no engine, fullScreen keeps the value it had.
    if (const GF::CEngineRef engine; engine)
        fullScreen = !engine->System_GetStateBool(ENG_STATE_WINDOWED);
    const GF::THolder<GF::CGameProperties> properties = GF::GetGameProperties();
    // A stored volume outside 0 to 100 is brought within it, for example 140 becomes 100.
    musicVolume = ClampVolume(properties->GetInt("MusicVolume"));
    soundVolume = ClampVolume(properties->GetInt("SoundVolume"));
    customCursor = properties->GetInt("CustomCursor") != 0;
}

void CPlayerSettings::Apply() const
{
    const GF::THolder<GF::CGameProperties> properties = GF::GetGameProperties();
    properties->SetInt("MusicVolume", musicVolume);
    properties->SetInt("SoundVolume", soundVolume);
    // This runs after both volumes are in the properties.
    GF::Eng::CMusic::Create()->ApplyVolume();
    properties->SetInt("CustomCursor", customCursor ? 1 : 0);
    properties->SetInt("FullScreen", fullScreen ? 1 : 0);
    // The custom cursor is shown with kCursorAnimation when on and removed when off.
    if (customCursor)
        GF::Eng::CCustomCursor::Instance()->SetCursor(kCursorAnimation);
    else
        GF::Eng::CCustomCursor::Instance()->Remove();
    if (const GF::CEngineRef engine; engine)
        engine->System_SetStateBool(ENG_STATE_WINDOWED, !fullScreen);
}
