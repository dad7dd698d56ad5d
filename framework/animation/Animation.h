// GF::IAnimation (interface id 7): an animated object as screens, controls,
// scenes and the game see it: its clock over the description's time line,
// its named parts, its placement, its children and its links to a scene and
// a container. GF::CAnimationObject implements it.
#pragma once

#include <string>

#include "framework/core/Delegate.h"
#include "framework/core/DelegateList.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "framework/core/Rect.h"
#include "framework/core/RefCount.h"

class CPropertiesTransform;

namespace GF {

class IAnimation;
class IAnimationData;
class IDrawable;
class IObjectAnimation;
class IScene;
class ISubstitutedContainer;

using TAnimationPtr = TSmartIPtr<IAnimation, IID_ANIMATION>;
using TFinishedListener = IDelegate1<void, TAnimationPtr>;
using TFinishedListeners = TDelegateList<TFinishedListener>;

class IAnimation : public virtual IBase {
public:
    // Children: players made from the description's parts.
    virtual bool AddChildObject(const THolder<IObjectAnimation>& object) = 0;
    virtual void UpdateTransform() = 0;
    virtual void Dispose() = 0;
    virtual void ReleaseLinks() = 0;
    virtual bool GetChildrenVisible() = 0;
    virtual bool IsVisible() = 0;
    virtual THolder<IAnimationData> GetObjectData() = 0;
    virtual TFinishedListeners& GetFinishedListeners() = 0;
    virtual const float& GetCurrentTime() = 0;
    virtual int ChildCount() = 0;
    virtual TSmartIPtr<IDrawable, IID_DRAWABLE> ChildByIndex(int index) = 0;
    virtual TSmartIPtr<IDrawable, IID_DRAWABLE> FindChildByName(const std::string& name) = 0;
    virtual const float& GetEndTime() = 0;
    virtual int GetLayer() = 0;
    // The description's name; null without a description.
    virtual const char* GetName() = 0;
    virtual THolder<IObjectAnimation> FindObjectByName(const std::string& name) = 0;
    // The text of the text-sprite child of that name; null when there is none.
    virtual const char16_t* GetPartText(const std::string& name) = 0;
    virtual const CPropertiesTransform& GetTransform() = 0;
    virtual const float& GetAlpha() = 0;
    virtual TRect<int> GetBoundingRect() = 0;
    virtual float GetAngle() = 0;
    virtual TPoint<float> GetScale() = 0;
    virtual THolder<IScene> GetScene() = 0;
    virtual const float& GetStartTime() = 0;
    virtual TSmartIPtr<ISubstitutedContainer, IID_SUBSTITUTED_CONTAINER> GetContainer() = 0;
    virtual bool IsDone() = 0;
    virtual bool IsFinished() = 0;
    // Plays a named part `repeat` times (0: the part's default, -1: endless;
    // a part whose default is 0 also plays endlessly).
    virtual bool PlayByName(const std::string& part, int repeat, bool stopAfter) = 0;
    virtual bool PlayByNameNow(const std::string& part, int repeat, bool stopAfter) = 0;
    virtual bool RemoveChildObject(const THolder<IObjectAnimation>& object) = 0;
    virtual void ShowFrame(float time) = 0;
    virtual void ResumeSounds() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetObjectData(const THolder<IAnimationData>& data) = 0;
    virtual void ShowAfter(float delay, bool show) = 0;
    virtual void PlayTo(float time) = 0;
    virtual void HideWhenFinished() = 0;
    virtual void SetLayer(int layer) = 0;
    virtual void SetParticlesFlag(bool flag) = 0;
    virtual void SetPartVisible(const std::string& name, bool visible) = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual void SetPosition(const TPoint<float>& position) = 0;
    virtual void SetX(float x) = 0;
    virtual void SetY(float y) = 0;
    virtual bool SetPartTextByKey(const std::string& name, const std::string& key) = 0;
    virtual bool SetPartText(const std::string& name, const std::u16string& text) = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual void Stop() = 0;
    virtual void FinishAfterThisPass() = 0;
    virtual void SetAngle(float radians) = 0;
    virtual void SetScale(float x, float y) = 0;
    virtual void SetScaleX(float x) = 0;
    virtual void SetScaleY(float y) = 0;
    virtual void SetDrawablesScene(const THolder<IScene>& scene) = 0;
    virtual void PlayFrom(float time) = 0;
    virtual void StopSounds() = 0;
    virtual void SetSpeed(float speed) = 0;
    virtual void SetContainer(const TSmartIPtr<ISubstitutedContainer, IID_SUBSTITUTED_CONTAINER>& container,
                              bool keep) = 0;
    virtual void SetScene(const THolder<IScene>& scene) = 0;
    virtual void SetChildrenVisible(bool visible) = 0;
    virtual void PauseSounds() = 0;
    // Advances the clock by the frame time (ms); false once done.
    virtual bool Update(const float& dt) = 0;
    // Told by a child that something changed it from outside its update
    // (its tracks bound anew, an animation substituted into it, started or
    // stopped): the next update updates it, whatever the animation knew of
    // it. Nothing to do for an animation that updates every child always.
    virtual void ChildChanged() {}
    // Whether an update now would change nothing and call no one, whatever
    // its step, while the placement of its container (if any) stays as it
    // is. An animation that answers true tells its container when it is
    // changed from outside (ISubstitutedContainer::SubstitutedChanged).
    // One that cannot tell answers false, as this default does.
    virtual bool StandsStill() { return false; }
};

}  // namespace GF
