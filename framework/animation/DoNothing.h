// GF::DoNothing: the hold strategy of a key span; the track keeps the value it
// loaded from the key when the span began.
#pragma once

#include "framework/animation/BaseStrategy.h"

namespace GF {

template <class Key, class TimeT>
class DoNothing : public DoBaseStrategy<typename Key::ValueType, TimeT> {
public:
    void Apply(typename Key::ValueType&, const TimeT&) override {}
};

}  // namespace GF
