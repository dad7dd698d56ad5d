// GF::Eng::IParticle (interface id 13): a particle-system player as the global
// particle list and its animation see it.
#pragma once

#include "framework/core/RefCount.h"

namespace GF::Eng {

class IParticle : public virtual IBase {
public:
    virtual bool HasNoAnimation() = 0;
    virtual bool IsAlive() = 0;
    virtual void SetMoveParticles(bool move) = 0;
};

}  // namespace GF::Eng
