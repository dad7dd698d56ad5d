// GF::TParam: one key of a parameter track (value at the start of the key's
// span, how the span is played, and its length). N is the parameter's index,
// so two parameters of one value type still have distinct key types.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/animation/ContainerRef.h"

namespace GF {

// Key modes.
enum : int32_t {
    PARAM_MODE_HOLD = 0,  // keep the key's value for the whole span
    PARAM_MODE_LINE = 1,  // move linearly to the next key's value
};

template <class T, class TimeT, int N>
struct TParam {
    using ValueType = T;
    static constexpr int Index = N;

    T value{};
    int32_t mode = PARAM_MODE_HOLD;
    // Length of the span in ms; for command-substitution keys the absolute
    // time at which the key takes effect.
    TimeT duration{};
};

// A shared list of keys is what players bind their tracks to: handing it
// out for changing moves the edit count.
template <class T, class TimeT, int N>
inline constexpr bool kCountsEdits<std::vector<TParam<T, TimeT, N>>> = true;

}  // namespace GF
