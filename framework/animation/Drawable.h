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
    // Starts loading what Draw reads, for a scene that draws one drawable
    // after another (each lies elsewhere in memory, and a draw mostly waits
    // for its lines): at stage 0 the drawable's own lines beyond the one its
    // interface lies in, at stage 1 (called later, once those are loaded)
    // what they point to (read from the lines stage 0 loaded). Changes
    // nothing; a drawable that has nothing more to load, as this default,
    // does nothing.
    virtual void PrefetchDraw(int stage) { (void)stage; }
    virtual int GetLayer() = 0;
    virtual TRect<int> GetBoundingRect() = 0;
    virtual THolder<IScene> GetScene() = 0;
    virtual bool IsVisible() = 0;
    // Leaves the old scene and registers with the new one while visible.
    virtual void SetScene(const THolder<IScene>& scene) = 0;
    virtual void SetVisible(bool visible) = 0;
};

}  // namespace GF
