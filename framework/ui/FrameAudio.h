// GF::Eng::IFrameAudio: what the game manager needs of the music and of the
// sound system: an update each frame (volume ramps, finished channels) and a
// pause and resume when the window loses and regains focus.
#pragma once

#include "framework/core/RefCount.h"

namespace GF::Eng {

class IFrameAudio : public CRefCount {
public:
    virtual void Update(float dtMs) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

}  // namespace GF::Eng
