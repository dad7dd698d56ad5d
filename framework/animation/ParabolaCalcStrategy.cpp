/*
 * SetPoints fits the coefficients once, and Apply evaluates them each step, moving x linearly with
 * the time fraction and taking y from the fit.
 */
#include "framework/animation/ParabolaCalcStrategy.h"

namespace GF {

void DoParabolaCalcStrategy::SetPoints(const TPoint<float>& s, const TPoint<float>& e, const TPoint<float>& m)
{
    m_start = s;
    m_end = e;
    m_vertical = e.x == s.x;
    if (m.x != s.x && m.x != e.x && e.x != s.x) {
        const float k = (m.y - s.y) / (m.x - s.x);
        // For example, start (0,0), through (1,1) and end (2,0) give k = 1, a = -1, b = 2 and c =
        // 0, so y = -x² + 2x, which passes through all three points.
        m_a = ((e.x - s.x) * k - (e.y - s.y)) / (e.x - s.x) / (m.x - e.x);
        m_b = k - (s.x + m.x) * m_a;
        m_c = s.y - s.x * (m_a * s.x + m_b);
    } else if (e.x != s.x) {
        m_a = 0.0f;
        m_b = (e.y - s.y) / (e.x - s.x);
        m_c = s.y - s.x * m_b;
    } else {
        m_a = 0.0f;
        m_b = 0.0f;
        m_c = s.y;
    }
}

void DoParabolaCalcStrategy::Apply(TPoint<float>& point, const float& time)
{
    // A path without duration is at its end from the start.
    float f = m_duration != 0.0f ? time / m_duration : 1.0f;
    // Only the upper end is capped: a negative time extrapolates before the start point.
    if (f > 1.0f)
        f = 1.0f;
    const float x = (1.0f - f) * m_start.x + f * m_end.x;
    const float y = m_vertical ? (1.0f - f) * m_start.y + f * m_end.y : m_a * x * x + m_b * x + m_c;
    point.x = x;
    point.y = y;
    m_last = point;
}

}  // namespace GF
