// GF::Eng::CChangeMusic: one running volume ramp of the music: a straight
// line from its start factor over its length, scaling the volume it
// captured when it was made, applied to one channel. A fade-out ramp names
// its track, which is removed when the ramp ends.
#pragma once

#include <string>

#include "framework/animation/LineCalcStrategy.h"
#include "framework/core/Holder.h"
#include "platform/Engine.h"

namespace GF::Eng {

class CChangeMusic : public DoLineCalcStrategy<float> {
public:
    static constexpr float kLengthMs = 1000.0f;

    // The factor at `elapsed`; also kept as the last value.
    float Advance(float dtMs)
    {
        elapsed += dtMs;
        float factor = 0.0f;
        Apply(factor, elapsed);
        return factor;
    }
    bool IsFadeOut() const { return slope < 0.0f; }
    bool IsDone() const { return elapsed >= length; }

    float length = 0.0f;
    float elapsed = 0.0f;
    EngChannel channel = 0;
    int volume = 0;
    std::string name;
};

// A new ramp from `from` to `to` over one second on `channel` at `volume`.
THolder<CChangeMusic> CreateChangeMusic(float from, float to, EngChannel channel, int volume,
                                        const std::string& name = {});

}  // namespace GF::Eng
