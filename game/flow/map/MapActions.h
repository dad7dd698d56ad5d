// The progress map's timed actions, queued in the map screen's action
// worker to play the progress sequences: a wait, the figure moving to the
// current restaurant, an upgraded building fading in, the rank badge
// cross-fading to the current rank, a recommendation card that waits for a
// click, and a call of a map screen's method as the last step. Those that
// reach the map are given its screen when they are made; the screen owns
// them (its action worker holds them and clears them as it goes). Depends
// on the action base, the animation interfaces, the particle effects and
// the players table.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/core/Delegate.h"
#include "game/common/actions/ActionBase.h"

class CMapScreen;

// The base of the map actions: each names itself ("wait 1500", "move",
// "show", "rank", "recommend", "call"), so a sequence can be read back.
class CMapAction : public CActionBase {
public:
    virtual std::string Describe() const = 0;
    // The card the action shows on the map while it runs; empty for none.
    virtual GF::TAnimationPtr ShownCard() const { return {}; }
};

// Waits `ms` milliseconds of frame time (0 or less: one update).
TActionPtr MakeMapWaitAction(float ms);
// Moves the map's figure (or one from off the map) to the current
// restaurant's place in 1000 ms, then shows the newest decoration and the
// figure and opens the current restaurant's icons.
TActionPtr MakeMapMovePersAction(CMapScreen& map);
// Fades `object` (an upgraded building) in over 1000 ms.
TActionPtr MakeMapShowAction(CMapScreen& map, const GF::TAnimationPtr& object);
// Places the current restaurant's rank badge and cross-fades the old one
// out in 1000 ms.
TActionPtr MakeMapShowRangAction(CMapScreen& map);
// Shows "ProgressMap.rec_" + (restaurant - 1) until a left click after it
// has shown, then hides it.
TActionPtr MakeMapShowRecomendAction(CMapScreen& map);
// Calls `call` once and finishes.
TActionPtr MakeMapCallAction(const GF::THolder<GF::IDelegate0<void>>& call);
