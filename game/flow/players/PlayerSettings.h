// CPlayerSettings: the settings a player takes along (the two volumes, the
// custom cursor, full screen). They are copied from the running game into
// the player's record before another player is selected and before saving,
// and made the running game's when the player becomes current. Uses the
// property store, the music player, the custom cursor and the engine.
#pragma once

#include <cstdint>

struct CPlayerSettings {
    // The animation shown as the custom cursor.
    static constexpr const char* kCursorAnimation = "cursor.custom";

    // Fills the settings from the running game: the properties
    // "MusicVolume", "SoundVolume" (each kept within 0 to 100) and
    // "CustomCursor", and full screen from the engine's windowed state.
    void ReadFromProperties();
    // Makes the settings the running game's: the properties, the music's
    // volume, the cursor and the engine's windowed state.
    void Apply() const;

    bool operator==(const CPlayerSettings&) const = default;

    int32_t musicVolume = 60;
    int32_t soundVolume = 100;
    bool customCursor = false;
    bool fullScreen = true;
};
