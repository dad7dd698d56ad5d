// The developer keys (the test keys of the level and trophy screens, and the
// developer start-ups) work only while the environment variable PPP_DEV_KEYS
// is "1", so that no key a player presses by chance ends a level or changes
// money.
#pragma once

// True when PPP_DEV_KEYS is exactly "1"; read afresh on every call.
bool DevKeysEnabled();
