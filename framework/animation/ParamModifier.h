// GF::Eng::CParamModifier: the parameter modifier of sprites, text sprites,
// clipping areas and particle systems. Each entry of its description sums
// sine waves whose periods are drawn at random when the data is set, so that
// objects made from one description do not sway in step.
#pragma once

#include <vector>

#include "framework/animation/IParamModifier.h"
#include "framework/animation/KeyLists.h"
#include "framework/core/Holder.h"

namespace GF::Eng {

class CParamModifier : public IParamModifier {
public:
    // The kind of entry that sways; any other kind contributes 0.
    static constexpr int kKindSine = 1;
    // Waves beyond this many weigh less than 1.5^-64 of the first one and
    // cannot change a float sum; they are neither drawn nor stored.
    static constexpr int kMaxWaves = 64;

    struct Wave {
        float period = 0.0f;
        float weight = 0.0f;
    };
    struct Entry {
        std::vector<Wave> waves;
        float value = 0.0f;
    };

    bool Update(const float& dt) override;
    float GetValue(int id) override;
    void SetData(const THolder<ParamModifierList>& data) override;

    const std::vector<Entry>& GetEntries() const { return m_state; }
    float GetTime() const { return m_time; }

private:
    THolder<ParamModifierList> m_data;
    std::vector<Entry> m_state;
    float m_time = 0.0f;
};

}  // namespace GF::Eng

namespace GF {

// A new parameter modifier per call, in the caller's holder.
void CreateParamModifier(THolder<IParamModifier>& out);
THolder<IParamModifier> CreateParamModifier();

}  // namespace GF
