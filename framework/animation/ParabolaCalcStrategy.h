// GF::DoParabolaCalcStrategy: the path y = a·x² + b·x + c through a start, a
// middle and an end point, with x moving at constant speed from start to end
// over the duration.
#pragma once

#include "framework/animation/BaseStrategy.h"
#include "framework/core/Point.h"

namespace GF {

class DoParabolaCalcStrategy : public DoBaseStrategy<TPoint<float>, float> {
public:
    // Fits the parabola through start, through and end. When the three points
    // cannot define one (two of them share an x), the path becomes the
    // straight line from start to end; when start and end share their x, the
    // point moves straight up or down between them.
    void SetPoints(const TPoint<float>& start, const TPoint<float>& end, const TPoint<float>& through);
    void SetDuration(float duration) { m_duration = duration; }
    float GetDuration() const { return m_duration; }

    void Apply(TPoint<float>& point, const float& time) override;

    float A() const { return m_a; }
    float B() const { return m_b; }
    float C() const { return m_c; }
    const TPoint<float>& Last() const { return m_last; }

private:
    float m_a = 0.0f;
    float m_b = 0.0f;
    float m_c = 0.0f;
    TPoint<float> m_last{};
    TPoint<float> m_start{};
    TPoint<float> m_end{};
    float m_duration = 0.0f;
    // Start and end share their x: y moves linearly instead of on the curve.
    bool m_vertical = false;
};

}  // namespace GF
