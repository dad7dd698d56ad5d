// GF::ICurve: moves attached animations over a fixed duration, with
// calculation strategies for position, alpha, angle and scale.
#pragma once

#include "framework/animation/Animation.h"
#include "framework/animation/BaseStrategy.h"
#include "framework/core/Delegate.h"
#include "framework/core/DelegateList.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "framework/core/RefCount.h"

namespace GF {

// Reference-counted through CRefCount; both strategy aliases take a float time, with PointStrategy
// yielding a TPoint<float> and FloatStrategy a float.
class ICurve : public CRefCount {
public:
    using PointStrategy = DoBaseStrategy<TPoint<float>, float>;
    using FloatStrategy = DoBaseStrategy<float, float>;
    using FinishedListeners = TDelegateList<IDelegate1<void, THolder<ICurve>>>;

    virtual void AttachAnimation(const TAnimationPtr& animation) = 0;
    // Position and scale take point strategies that set x and y together; alpha and angle take
    // float strategies.
    virtual void SetPositionStrategy(const THolder<PointStrategy>& strategy) = 0;
    virtual void SetAlphaStrategy(const THolder<FloatStrategy>& strategy) = 0;
    virtual void SetAngleStrategy(const THolder<FloatStrategy>& strategy) = 0;
    virtual void SetScaleStrategy(const THolder<PointStrategy>& strategy) = 0;
    virtual void ClearAnimations(bool dispose) = 0;
    virtual void ReleaseStrategies() = 0;
    virtual bool IsRunning() = 0;
    virtual const float& GetDuration() = 0;
    virtual const float& GetTime() = 0;
    virtual void ResetTime() = 0;
    virtual void SetDuration(const float& duration) = 0;
    virtual void SetRunning(bool running) = 0;
    virtual bool Update(const float& dt) = 0;
    virtual void OnFinished() = 0;
    // Listeners take a THolder<ICurve> and return nothing; the list comes back by non-const
    // reference, so callers can change it in place.
    virtual FinishedListeners& GetFinishedListeners() = 0;
};

}  // namespace GF
