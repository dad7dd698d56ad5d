/*
 * Builds the flights' paths: each setter turns its end values and the duration already set into a
 * strategy object and hands it to the curve, which applies it on every update. Update holds the
 * curve still while the start delay runs. OnFinished passes a holder of the flight to the flight's
 * own listeners after the curve's listeners have run.
 */
#include "game/common/actions/FlyObject.h"

#include "framework/animation/LineCalcStrategy.h"
#include "framework/animation/ParabolaCalcStrategy.h"
#include "game/common/actions/FreeFall.h"

namespace {

// The per-millisecond rate that covers (to − from) in the duration; a flight
// without time stays where it starts.
float Rate(float from, float to, float duration)
{
    // From 0 to 100 over 500 ms this gives 0.2. A zero, negative or NaN duration gives 0, so the
    // value stays at from.
    return duration > 0.0f ? (to - from) / duration : 0.0f;
}

template <class V>
GF::THolder<GF::DoLineCalcStrategy<V>> MakeLine(const V& slope, const V& start)
{
    return GF::THolder<GF::DoLineCalcStrategy<V>>(new GF::DoLineCalcStrategy<V>(slope, start));
}

}  // namespace

GF::THolder<CFlyObject> CreateFlyObject()
{
    return GF::THolder<CFlyObject>(new CFlyObject());
}

bool CFlyObject::Update(const float& dt)
{
    // The negated test also lets a NaN delay through, so such a flight moves at once. With a delay
    // of 30 and dt of 16, frames one and two pass 0 (the delay becomes 14, then −2), and frame
    // three passes 16.
    if (!(m_delay > 0.0f)) {
        GF::CCurve::Update(dt);
        return true;
    }
    GF::CCurve::Update(0.0f);
    if (m_delay > 0.0f)
        m_delay -= dt;
    return true;
}

void CFlyObject::OnFinished()
{
    GF::THolder<CFlyObject> self(this);
    GF::CCurve::OnFinished();
    m_flyListeners.Fire(self);
}

void CFlyObject::SetParabola(const Point& start, const Point& middle, const Point& end)
{
    GF::THolder<GF::DoParabolaCalcStrategy> strategy(new GF::DoParabolaCalcStrategy());
    // SetPoints takes the end before the middle, the reverse of this method's parameter order.
    strategy->SetPoints(start, end, middle);
    strategy->SetDuration(m_duration);
    SetPositionStrategy(strategy);
}

void CFlyObject::SetLine(const Point& start, const Point& end)
{
    const Point slope(Rate(start.x, end.x, m_duration), Rate(start.y, end.y, m_duration));
    SetPositionStrategy(MakeLine(slope, start));
}

void CFlyObject::SetFreeFall(const Point& start, const Point& end, const Point& acceleration)
{
    SetPositionStrategy(GF::THolder<PointStrategy>(new TFreeFall<Point>(start, end, acceleration, m_duration)));
}

void CFlyObject::SetAlphaLine(float from, float to)
{
    SetAlphaStrategy(MakeLine(Rate(from, to, m_duration), from));
}

void CFlyObject::SetAngleLine(float from, float to)
{
    SetAngleStrategy(MakeLine(Rate(from, to, m_duration), from));
}

void CFlyObject::SetScaleLine(float from, float to)
{
    const float rate = Rate(from, to, m_duration);
    SetScaleStrategy(MakeLine(Point(rate, rate), Point(from, from)));
}

GF::TAnimationPtr CFlyObject::GetFirstTarget() const
{
    return m_animations.empty() ? GF::TAnimationPtr() : m_animations.front();
}
