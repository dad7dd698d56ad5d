// The developer keys (the cheat code, the test keys of the level and trophy
// screens) work only while the environment variable PPP_DEV_KEYS is "1", so
// that nothing a player types changes money or progress.
#pragma once

// True when PPP_DEV_KEYS is exactly "1"; read afresh on every call.
bool DevKeysEnabled();
