// GF::CCurve: runs its strategies over its duration and writes the values
// that changed (position rounded to whole units) into every attached
// animation; fires its finished listeners in the update after the end.
// The game's flying objects derive from it.
#pragma once

#include <vector>

#include "framework/animation/ICurve.h"
#include "framework/animation/PropertiesTransform.h"

namespace GF {

class CCurve : public ICurve {
public:
    void AttachAnimation(const TAnimationPtr& animation) override;
    void SetPositionStrategy(const THolder<PointStrategy>& strategy) override { m_position = strategy; }
    void SetAlphaStrategy(const THolder<FloatStrategy>& strategy) override { m_alpha = strategy; }
    void SetAngleStrategy(const THolder<FloatStrategy>& strategy) override { m_angle = strategy; }
    void SetScaleStrategy(const THolder<PointStrategy>& strategy) override { m_scale = strategy; }
    void ClearAnimations(bool dispose) override;
    void ReleaseStrategies() override;
    bool IsRunning() override { return m_running; }
    const float& GetDuration() override { return m_duration; }
    const float& GetTime() override { return m_time; }
    void ResetTime() override { m_time = 0.0f; }
    void SetDuration(const float& duration) override { m_duration = duration; }
    void SetRunning(bool running) override { m_running = running; }
    bool Update(const float& dt) override;
    void OnFinished() override;
    FinishedListeners& GetFinishedListeners() override { return m_finishedListeners; }

    // The last values written.
    const CPropertiesTransform& GetState() const { return m_state; }
    size_t AnimationCount() const { return m_animations.size(); }

protected:
    std::vector<TAnimationPtr> m_animations;
    THolder<PointStrategy> m_position;
    THolder<PointStrategy> m_scale;
    THolder<FloatStrategy> m_alpha;
    THolder<FloatStrategy> m_angle;
    bool m_running = false;
    float m_duration = 0.0f;
    float m_time = 0.0f;
    CPropertiesTransform m_state;
    FinishedListeners m_finishedListeners;
};

}  // namespace GF
