// The installation of the media players: the sprite, text-sprite, clipping,
// particle-system and sound players become the factories of their kinds of
// object data, so that animation descriptions create them.
#pragma once

namespace GF::Eng {

// Installs every media player's factory (again on a second call). Also
// gives drawables the registry's animation look-up when none is installed.
void InstallMediaPlayers();
// Gives drawables the registry's animation look-up for the descriptions
// they substitute, unless a look-up is installed already.
void ConnectAnimationDataLookup();
// Removes them again (object data then create no players). The text
// sprites' fonts belong to the resource registry and go with its Clear.
void RemoveMediaPlayers();

}  // namespace GF::Eng
