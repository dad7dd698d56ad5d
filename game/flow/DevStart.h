// The start-ups for tests, replays and developers, read from the
// environment: PPP_START_LEVEL / PPP_START_BONUS play a level at once with a
// scratch player; with the developer keys on, PPP_DEV_SCREEN opens a screen
// the flow reaches only late in a game (PPP_DEV_HINT and PPP_DEV_STORY name
// the hint page and the story). Depends on the game manager, the players
// table, the hint table and popup, the flow's state and the screen ids.
#pragma once

#include "framework/ui/GameManager.h"

// Opens the level screen of PPP_START_LEVEL (or PPP_START_BONUS) at
// start-up; false when the variable is not set (or names no level).
bool StartLevelAtOnce(GF::Eng::CGameManager& manager);

// With the developer keys on, opens the screen PPP_DEV_SCREEN names over
// the start screen; nothing without them or the variable.
void OpenDeveloperScreen(GF::Eng::CGameManager& manager);

// The hint PPP_DEV_HINT names (5 when unset, -1 when it names none).
int DeveloperHintIndex();
