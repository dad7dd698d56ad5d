// GF::IScene: one screen's lists of animations and drawables; it updates the
// animations, keeps the drawables in layer order and renders them.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/core/Delegate.h"
#include "framework/core/DelegateList.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "framework/core/RefCount.h"

namespace GF {

class IDrawable;

class IScene : public CRefCount {
public:
    using FrameListeners = TDelegateList<IDelegate1<void, float>>;

    virtual void RegisterAnimation(const TAnimationPtr& animation) = 0;
    virtual void RegisterDrawable(const TSmartIPtr<IDrawable, IID_DRAWABLE>& drawable) = 0;
    virtual TAnimationPtr CreateAnimationObject(const std::string& name) = 0;
    virtual TAnimationPtr CreateAndPlayAt(const std::string& name, const float& x, const float& y,
                                          const std::string& part, int repeat, const float& delay) = 0;
    virtual TAnimationPtr CreateAndPlay(const std::string& name, const TPoint<float>& position,
                                        const std::string& part, int repeat, const float& delay) = 0;
    virtual void Render() = 0;
    virtual void Sort() = 0;
    virtual void RemoveAnimation(const THolder<IAnimation>& animation) = 0;
    virtual void RemoveDrawable(const THolder<IDrawable>& drawable) = 0;
    virtual bool Update(const float& dt) = 0;
    virtual void Reset() = 0;
    virtual void PauseSounds() = 0;
    virtual void ResumeSounds() = 0;
    virtual void StopSounds() = 0;
    virtual void SetUpdateEnabled(bool enabled) = 0;
    virtual void RequestSort() = 0;
    // The highest layer of the drawables in the scene (0 without any): a
    // screen laid over the scene's other screens is put above it.
    virtual int GetTopLayer() = 0;
    virtual void SetRenderEnabled(bool enabled) = 0;
    virtual FrameListeners& GetFrameListeners() = 0;
    virtual THolder<CRefCount>& GetAttachment() = 0;
    virtual void SetAttachment(const THolder<CRefCount>& attachment) = 0;
};

}  // namespace GF
