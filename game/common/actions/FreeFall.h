// TFreeFall: a curve's position under constant acceleration, aimed so that
// the path leaves the start and reaches the end exactly at the duration:
// value(t) = S + V·t + G·t²/2 with V = ((E − S) − G·T²/2) / T, per coordinate.
#pragma once

#include "framework/animation/BaseStrategy.h"
#include "framework/core/Point.h"

template <class V>
class TFreeFall;

template <>
class TFreeFall<GF::TPoint<float>> : public GF::DoBaseStrategy<GF::TPoint<float>, float> {
public:
    using Point = GF::TPoint<float>;

    // A duration of 0 or less (or not a number) leaves the object at the
    // start: there is no time in which to move it.
    TFreeFall(const Point& start, const Point& end, const Point& acceleration, float duration)
        : m_start(start), m_acceleration(acceleration)
    {
        if (duration > 0.0f) {
            m_velocity.x = ((end.x - start.x) - acceleration.x * duration * duration * 0.5f) / duration;
            m_velocity.y = ((end.y - start.y) - acceleration.y * duration * duration * 0.5f) / duration;
        } else {
            m_acceleration = Point(0.0f, 0.0f);
        }
    }

    void Apply(Point& value, const float& t) override
    {
        value.x = m_start.x + m_velocity.x * t + m_acceleration.x * t * t * 0.5f;
        value.y = m_start.y + m_velocity.y * t + m_acceleration.y * t * t * 0.5f;
    }

private:
    Point m_start;
    Point m_acceleration;
    Point m_velocity{0.0f, 0.0f};
};
