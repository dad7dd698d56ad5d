// The table of player factories by object-data kind. The media library
// installs the factory of each player (sprite, text sprite, clipping,
// particle system, sound); an object data creates its player through it, so
// adding a player needs no change here.
#pragma once

#include <functional>

#include "framework/core/Holder.h"

namespace GF {
class IObjectAnimation;
class IObjectData;
}

namespace GF::Eng {

enum class EObjectDataKind { Clipping, Sprite, TextSprite, Particle, Sound, Count };

class CObjectAnimationFactory {
public:
    // Makes a player bound to the given object data (the factory calls the
    // player's own SetObjectData), or an empty holder.
    using Factory = std::function<THolder<IObjectAnimation>(const THolder<IObjectData>& data)>;

    // Installs (or, with an empty function, removes) the factory of a kind.
    static void Install(EObjectDataKind kind, Factory factory);
    static bool IsInstalled(EObjectDataKind kind);
    // The player of the kind for the data; without a factory an empty holder
    // and a log line.
    static THolder<IObjectAnimation> Create(EObjectDataKind kind, const THolder<IObjectData>& data);
};

}  // namespace GF::Eng
