// GF::DoBaseStrategy: the reference-counted base of every calculation strategy;
// Apply writes the value for a given time (local time of a key span for track
// interpolation, time since the start for curves).
#pragma once

#include "framework/core/RefCount.h"

namespace GF {

template <class V, class TimeT>
class DoBaseStrategy : public CRefCount {
public:
    using ValueType = V;
    virtual void Apply(V& value, const TimeT& time) = 0;
};

}  // namespace GF
