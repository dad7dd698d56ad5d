// GF::IParamModifier: a slow, irregular sway that a drawable adds to some of
// its properties; each entry yields a value by id that changes over time.
#pragma once

#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"
#include "framework/animation/KeyLists.h"

namespace GF {

class IParamModifier : public CRefCount {
public:
    // Advances the modifier's clock by `dt` (in the owner's time unit); the
    // values are those of the time before the step. Always true.
    virtual bool Update(const float& dt) = 0;
    // The current value of the first entry with that id; 0 when none has it.
    virtual float GetValue(int id) = 0;
    // Takes the shared entry list and draws new wave periods for it.
    virtual void SetData(const THolder<Eng::ParamModifierList>& data) = 0;
};

}  // namespace GF
