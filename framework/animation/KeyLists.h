// The key types and shared key lists that the description script fills and
// the players read: one GF::TParam type per parameter, each list a
// reference-counted vector shared by holder.
#pragma once

#include <string>
#include <vector>

#include "framework/animation/CommandSubstAnimation.h"
#include "framework/animation/ContainerRef.h"
#include "framework/animation/ParamNames.h"
#include "framework/core/EngColor.h"
#include "framework/core/Point.h"

namespace GF {

using FlipKey = Param::Flip::Key;
using IDResourceKey = Param::IDResource::Key;
using LayerKey = Param::Layer::Key;
using OpaqueKey = Param::Opaque::Key;
using RotateKey = Param::Rotate::Key;
using HotspotKey = Param::Hotspot::Key;
using OffsetKey = Param::Offset::Key;
using ScaleKey = Param::Scale::Key;
using ActionSoundKey = Param::ActionSound::Key;
using ParticleCommandKey = Param::ParticleCommand::Key;
using ColorKey = Param::Color::Key;
using BlendKey = Param::Blend::Key;
using ParamSoundKey = Param::ParamSound::Key;

// A key list shared by its object data and every player bound to it.
template <class Key>
using TKeyList = CContainerRef<std::vector<Key>>;
template <class Key>
using TKeyListHolder = THolder<TKeyList<Key>>;

using CommandSubstList = CContainerRef<std::vector<CCommandSubstAnimation>>;

namespace Eng {

// One parameter modifier of a player (used by the parameter modifier): which
// parameter, the wave kind and count, the range and the period range in
// seconds.
struct CParamModifierData {
    int id = 0;
    int kind = 0;
    int waveCount = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float periodMin = 0.0f;
    float periodMax = 0.0f;
};

using ParamModifierList = CContainerRef<std::vector<CParamModifierData>>;

}  // namespace Eng
}  // namespace GF
