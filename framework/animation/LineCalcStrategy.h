// GF::DoLineCalcStrategy: the straight-line strategy of curves and of the
// music's volume ramp: value = slope × time + start, with nothing limiting
// the time. Derived classes set the fields themselves.
#pragma once

#include "framework/animation/BaseStrategy.h"
#include "framework/core/Point.h"

namespace GF {

template <class V>
class DoLineCalcStrategy : public DoBaseStrategy<V, float> {
public:
    DoLineCalcStrategy() = default;
    DoLineCalcStrategy(const V& slopePerMs, const V& startValue) : slope(slopePerMs), start(startValue) {}

    void Apply(V& value, const float& time) override
    {
        value = Line(slope, start, time);
        last = value;
    }

    V slope{};
    V last{};
    V start{};

private:
    static float Line(float k, float s, float t)
    {
        return static_cast<float>(static_cast<double>(k) * static_cast<double>(t) + static_cast<double>(s));
    }
    static TPoint<float> Line(const TPoint<float>& k, const TPoint<float>& s, float t)
    {
        TPoint<float> p;
        p.x = Line(k.x, s.x, t);
        p.y = Line(k.y, s.y, t);
        return p;
    }
};

}  // namespace GF
