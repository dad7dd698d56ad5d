// CFlyObject: a short flight of one or more animated objects along a path
// (coins to the money counter, a thrown ingredient), optionally after a
// start delay; tells its listeners once when it arrives. A new flying object
// is running; the path set-up uses the duration set before it.
#pragma once

#include "framework/animation/Animation.h"
#include "framework/animation/Curve.h"
#include "framework/core/Delegate.h"
#include "framework/core/DelegateList.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"

class CFlyObject : public GF::CCurve {
public:
    using Point = GF::TPoint<float>;
    using FlyListeners = GF::TDelegateList<GF::IDelegate1<void, GF::THolder<CFlyObject>>>;

    CFlyObject() { m_running = true; }

    // While the delay runs the targets are held at the path's start; the
    // frame in which it runs out does not move them yet.
    bool Update(const float& dt) override;
    // The curve's own finished listeners first, then the flight's.
    void OnFinished() override;

    void SetParabola(const Point& start, const Point& middle, const Point& end);
    void SetLine(const Point& start, const Point& end);
    void SetFreeFall(const Point& start, const Point& end, const Point& acceleration);
    void SetAlphaLine(float from, float to);
    void SetAngleLine(float from, float to);
    // Uniform scale from (from, from) to (to, to).
    void SetScaleLine(float from, float to);

    void SetDelay(float delayMs) { m_delay = delayMs; }
    // The wait still left before the flight moves.
    float GetDelay() const { return m_delay; }
    // The first attached object, or an empty holder when none is attached.
    GF::TAnimationPtr GetFirstTarget() const;
    FlyListeners& GetFlyListeners() { return m_flyListeners; }

private:
    float m_delay = 0.0f;
    FlyListeners m_flyListeners;
};

GF::THolder<CFlyObject> CreateFlyObject();
