// GF::Eng::IFrameCursor: what the frame renderer needs of the custom cursor:
// it follows the mouse every frame, is drawn last, and gives the system
// cursor back when the renderer goes.
#pragma once

#include "framework/core/RefCount.h"

namespace GF::Eng {

class IFrameCursor : public CRefCount {
public:
    virtual void Update(float dtMs) = 0;
    virtual void Render() = 0;
    virtual void Remove() = 0;
};

}  // namespace GF::Eng
