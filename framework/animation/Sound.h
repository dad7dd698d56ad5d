// GF::ISound (interface id 2): the sound player of an animation part.
#pragma once

#include "framework/core/RefCount.h"

namespace GF {

class ISound : public virtual IBase {
public:
    virtual void Play() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
};

}  // namespace GF
