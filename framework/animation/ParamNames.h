// The parameters of key-framed tracks: one tag type per parameter with its
// index, name, value type, key type and the value a track starts with.
// CParamTrack<GF::Param::Offset> is the player of the "Offset" parameter.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/animation/CommandSubst.h"
#include "framework/animation/Param.h"
#include "framework/core/EngColor.h"
#include "framework/core/Point.h"

namespace GF::Param {

template <class T, int N>
struct Def {
    using Value = T;
    using Key = TParam<T, float, N>;
    static constexpr int Index = N;
};

struct Flip : Def<int32_t, 0> {
    static constexpr const char* Name = "Flip";
    static Value Start() { return 0; }
};
struct IDResource : Def<int32_t, 1> {
    static constexpr const char* Name = "IDResource";
    static Value Start() { return -1; }
};
struct Layer : Def<int32_t, 2> {
    static constexpr const char* Name = "Layer";
    static Value Start() { return 0; }
};
struct Opaque : Def<float, 3> {
    static constexpr const char* Name = "Opaque";
    static Value Start() { return 1.0f; }
};
struct Rotate : Def<float, 4> {
    static constexpr const char* Name = "Rotate";
    static Value Start() { return 0.0f; }
};
struct Hotspot : Def<TPoint<float>, 5> {
    static constexpr const char* Name = "Hotspot";
    static Value Start() { return {0.0f, 0.0f}; }
};
struct Offset : Def<TPoint<float>, 6> {
    static constexpr const char* Name = "Offset";
    static Value Start() { return {0.0f, 0.0f}; }
};
// Index 7 ("Skew") has no track.
struct Scale : Def<TPoint<float>, 8> {
    static constexpr const char* Name = "Scale";
    static Value Start() { return {1.0f, 1.0f}; }
};
struct CommandSubstAnimation : Def<CCommandSubst, 9> {
    static constexpr const char* Name = "CommandSubstAnimation";
    static Value Start() { return {}; }
};
struct ActionSound : Def<int32_t, 10> {
    static constexpr const char* Name = "ActionSound";
    static Value Start() { return 0; }
};
struct ParticleCommand : Def<int32_t, 11> {
    static constexpr const char* Name = "ParticleCommand";
    // A particle system starts with command 2 until its keys say otherwise.
    static Value Start() { return 2; }
};
struct Color : Def<engColor, 12> {
    static constexpr const char* Name = "Color";
    static Value Start() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
};
struct Blend : Def<int32_t, 13> {
    static constexpr const char* Name = "Blend";
    static Value Start() { return 0; }
};
struct ParamSound : Def<TPoint<int>, 14> {
    static constexpr const char* Name = "ParamSound";
    static Value Start() { return {0, 0}; }
};

}  // namespace GF::Param

namespace GF {

// A drawable's command keys are its own, made from its object data's
// records and changed only by the drawable, which plays them every update:
// editing them tells no one else.
template <>
inline constexpr bool kCountsEdits<std::vector<Param::CommandSubstAnimation::Key>> = false;

}  // namespace GF
