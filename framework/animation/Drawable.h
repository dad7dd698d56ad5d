// GF::IDrawable (interface id 3): something a scene draws in layer order.
#pragma once

#include "framework/core/Holder.h"
#include "framework/core/Rect.h"
#include "framework/core/RefCount.h"

namespace GF {

class IScene;

class IDrawable : public virtual IBase {
public:
    virtual void Detach() = 0;
    virtual void Draw() = 0;
    virtual int GetLayer() = 0;
    virtual TRect<int> GetBoundingRect() = 0;
    virtual THolder<IScene> GetScene() = 0;
    virtual bool IsVisible() = 0;
    // Leaves the old scene and registers with the new one while visible.
    virtual void SetScene(const THolder<IScene>& scene) = 0;
    virtual void SetVisible(bool visible) = 0;
};

}  // namespace GF
