// GF::Eng::IGfxEffect: a transition effect. It begins each frame's scene and
// may draw over the top screen (a fading snapshot of the screen before).
#pragma once

#include "framework/core/RefCount.h"

namespace GF::Eng {

class IGfxEffect : public CRefCount {
public:
    // Begins the engine's scene for this frame.
    virtual void BeginScene() = 0;
    // Draws over the top screen.
    virtual void Render() = 0;
    virtual bool IsFinished() = 0;
    virtual void Update(float dtMs) = 0;
};

}  // namespace GF::Eng
