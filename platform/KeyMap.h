// Translation of SDL keys into the Windows virtual-key codes that the game's
// input tables are written in.
#pragma once

#include <SDL2/SDL_keyboard.h>

// The virtual-key code of a key, 0 when it has none. The key code (layout)
// decides; letters and digits fall back to the physical key so that they
// still work on layouts without Latin letters.
int VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

// Left and right modifier keys have codes of their own (0xA0..0xA5) so that
// the shared codes 0x10, 0x11 and 0x12 can be held while either side is.
int SideVirtualKeyFromSdl(SDL_Keycode key);
