// CFlowState: what the screen flow tells the next screen, as one typed
// process-wide record instead of loose game properties. The flow's table
// (ScreenFlow.h) sets it as one screen leads to the next; the level screen,
// the help, the options, the story dialog, the statistics and the recipe
// notice read it when they start. Depends on the framework's process-wide
// slot and the level result's plain record.
#pragma once

#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"
#include "game/kitchen/session/LevelResult.h"

class CFlowState final : public GF::CRefCount {
public:
    // The kind of level the level screen plays: 0 a restaurant level, else
    // the bonus kind (as the players table numbers them).
    int levelType = 0;
    // The help was opened by the map before the player's first level: its
    // end starts that level.
    bool helpBeforeLevel = false;
    // The options or the help lie over a running level (the pause menu's
    // buttons, the level kept in sight behind the help).
    bool overLevel = false;
    // The story dialog plays the level's stage story, opened by the map:
    // its end starts the level. Otherwise it plays the story before the
    // level, after the level before it.
    bool stageStory = false;
    // The cooking book was opened from the trophy room, and leads back to it.
    bool bookFromTrophies = false;
    // The results of the level just won, which the statistics screen shows
    // (the level screen sets them as the level ends).
    LevelResult levelResult;
};

// The flow's state, made on first use; a process-wide object.
GF::THolder<CFlowState> GetFlowState();
