// GF::DoLine: the linear strategy of a key span: moves from the span's key
// value to the next key's value over the span's duration, then holds it.
#pragma once

#include "framework/animation/BaseStrategy.h"
#include "framework/animation/Interpolate.h"

namespace GF {

template <class Key, class TimeT>
class DoLine : public DoBaseStrategy<typename Key::ValueType, TimeT> {
public:
    using Value = typename Key::ValueType;

    DoLine(const Key& from, const Key& to) { Reset(from, to); }

    // Aims the strategy at another span, as if it were made anew.
    void Reset(const Key& from, const Key& to)
    {
        m_from = from;
        m_to = to;
        m_duration = from.duration == TimeT(0) ? TimeT(1) : from.duration;
        m_clamp = true;
    }

    void Apply(Value& value, const TimeT& time) override
    {
        if constexpr (Interpolable<Value>) {
            float f = static_cast<float>(time / m_duration);
            // Capped at the next key; a negative time extrapolates backwards.
            if (m_clamp && f > 1.0f)
                f = 1.0f;
            Interpolate(value, m_from.value, m_to.value, f);
        }
    }

    const Key& From() const { return m_from; }
    const Key& To() const { return m_to; }
    TimeT Duration() const { return m_duration; }

private:
    Key m_from{};
    Key m_to{};
    TimeT m_duration{};
    bool m_clamp = true;
};

}  // namespace GF
