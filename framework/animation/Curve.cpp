#include "framework/animation/Curve.h"

#include <cmath>
#include <utility>

namespace GF {

namespace {

// Whole units, halves rounded up: floor(value + 0.5). Truncating toward zero
// instead would move every negative coordinate one unit toward 0 (-50 would
// be written as -49). Kept as float so that huge values cannot overflow.
float RoundCoordinate(float value)
{
    return std::floor(value + 0.5f);
}

}  // namespace

void CCurve::AttachAnimation(const TAnimationPtr& animation)
{
    if (animation)
        m_animations.push_back(animation);
}

void CCurve::ClearAnimations(bool dispose)
{
    std::vector<TAnimationPtr> animations = std::exchange(m_animations, {});
    if (dispose) {
        for (TAnimationPtr& animation : animations)
            animation->Dispose();
    }
}

void CCurve::ReleaseStrategies()
{
    m_position.Reset();
    m_alpha.Reset();
    m_angle.Reset();
    m_scale.Reset();
}

void CCurve::OnFinished()
{
    THolder<ICurve> self(this);
    m_finishedListeners.Fire(self);
}

bool CCurve::Update(const float& dt)
{
    if (!m_running)
        return true;
    THolder<ICurve> self(this);
    if (m_time >= m_duration) {
        m_running = false;
        OnFinished();
        return true;
    }
    m_time = m_time + dt;
    if (m_time > m_duration)
        m_time = m_duration;
    if (m_animations.empty())
        return true;

    m_state.changed = 0;
    if (m_position) {
        TPoint<float> p(m_state.x, m_state.y);
        m_position->Apply(p, m_time);
        const float x = RoundCoordinate(p.x);
        const float y = RoundCoordinate(p.y);
        if (x != m_state.x) {
            m_state.x = x;
            m_state.changed |= CPropertiesTransform::ChangedPosition;
        }
        if (y != m_state.y) {
            m_state.y = y;
            m_state.changed |= CPropertiesTransform::ChangedPosition;
        }
    }
    if (m_alpha) {
        float a = m_state.alpha;
        m_alpha->Apply(a, m_time);
        if (a != m_state.alpha) {
            m_state.alpha = a;
            m_state.changed |= CPropertiesTransform::ChangedAlpha;
        }
    }
    if (m_angle) {
        float angle = m_state.angle;
        m_angle->Apply(angle, m_time);
        if (angle != m_state.angle) {
            m_state.SetAngle(angle);
            m_state.changed |= CPropertiesTransform::ChangedAngle;
        }
    }
    if (m_scale) {
        TPoint<float> s(m_state.scaleX, m_state.scaleY);
        m_scale->Apply(s, m_time);
        if (s.x != m_state.scaleX) {
            m_state.scaleX = s.x;
            m_state.changed |= CPropertiesTransform::ChangedScale;
        }
        if (s.y != m_state.scaleY) {
            m_state.scaleY = s.y;
            m_state.changed |= CPropertiesTransform::ChangedScale;
        }
    }
    if (m_state.changed == 0)
        return true;
    // By index, each animation held while it is set: an animation's
    // listeners may clear or extend this list. No copy of the list is made,
    // so a running curve allocates nothing in its frames.
    for (size_t i = 0; i < m_animations.size(); ++i) {
        const TAnimationPtr animation = m_animations[i];
        if (m_state.changed & CPropertiesTransform::ChangedPosition)
            animation->SetPosition(m_state.x, m_state.y);
        if (m_state.changed & CPropertiesTransform::ChangedAlpha)
            animation->SetAlpha(m_state.alpha);
        if (m_state.changed & CPropertiesTransform::ChangedAngle)
            animation->SetAngle(m_state.angle);
        if (m_state.changed & CPropertiesTransform::ChangedScale) {
            animation->SetScaleX(m_state.scaleX);
            animation->SetScaleY(m_state.scaleY);
        }
    }
    return true;
}

}  // namespace GF
