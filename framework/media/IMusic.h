// GF::IMusic: the background music as the game manager, the engine bridge
// and the game see it: tracks by name, started and stopped at once or with
// a one-second volume ramp, paused and resumed with the window's focus.
#pragma once

#include <string>

#include "framework/core/RefCount.h"

namespace GF {

class IMusic : public CRefCount {
public:
    // Sets "MusicVolume" on every playing track.
    virtual void ApplyVolume() = 0;
    virtual void Play(const std::string& name, bool fade) = 0;
    // An empty name acts on every track.
    virtual void Resume(const std::string& name) = 0;
    virtual void Stop(const std::string& name, bool fade) = 0;
    virtual void Pause(const std::string& name) = 0;
    // Once a frame with the frame time in milliseconds.
    virtual void Update(const float& dtMs) = 0;
};

}  // namespace GF
