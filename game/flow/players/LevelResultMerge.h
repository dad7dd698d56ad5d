// What a level's result changes in a player's record, in one place: the
// level screen hands every result here, won or lost, restaurant or bonus
// level, and the developer keys' win too. The record alone changes; the
// caller writes the results' properties, enters a finished game's total in
// the high-score list and saves.
//
// Depends on: the player record, the level result, the recipe table (the
// recipes a first win teaches) and the levels per restaurant.
#pragma once

#include "game/flow/players/PlayerRecord.h"

struct LevelResult;

// Merges `result` into `record`. `replay` says whether the level was played
// before (only its best results may improve then).
//
// A won restaurant level (rank above 0, levelNumber 1 to 50): the record's
// level number moves on by one; the level's best rank is kept (a worse
// replay leaves it); on a first play the level's score and hearts are stored,
// the money and the totals of orders served, quick orders, hearts and known
// recipes grow, the progress advances and the new-recipe notice is set due
// (not after a level of the last restaurant, which ends with its story); on
// a replay only a better score or more hearts raise the stored ones and the
// totals by the difference. A lost restaurant level changes nothing.
//
// A bonus level (result.bonus), taken as the one that follows the record's
// level number: it is marked played, won or lost; a win with a score above
// the level's best raises the best and the money by the difference.
//
// Any win then sets the trophies the record has earned. Ranks above the
// highest count as the highest; scores and counts are held within the
// record's counter bound; a restaurant result with a level number outside
// 1 to 50, or a bonus result where no bonus level follows, changes nothing
// but what is said above of trophies and is logged.
//
// True when the result finished the game: the caller then checks the total
// against the high-score list.
bool ApplyLevelResult(PlayerRecord& record, const LevelResult& result, bool replay);

// What the developer keys' win of a restaurant level gives.
inline constexpr int kDeveloperWinMoney = 200;
inline constexpr int kDeveloperWinRank = 2;

// The developer keys' win of a restaurant level: the money grows by
// kDeveloperWinMoney on any play; on a first play the level's best rank
// becomes kDeveloperWinRank and the totals of orders served, quick orders
// and hearts grow by a fixed amount; then `result` is merged as a won level
// whatever its rank (the level ends at once, its results as they stand).
// A bonus result is merged as ApplyLevelResult merges it. True when the
// result finished the game.
bool ApplyDeveloperWin(PlayerRecord& record, const LevelResult& result, bool replay);

// Moves the record's progress one level on after a first win: the next level
// of the restaurant, the first of the next restaurant (the restaurant then
// counts as finished), or, after the last level of the game, the first of
// the last restaurant with the game finished. Marks the progress as advanced
// for the map. True when this step finished the game.
bool AdvanceProgress(PlayerRecord& record);

// Sets the special trophies the record's progress and ranks have won (state
// 2, still to be shown); a trophy already won keeps its state.
void UnlockTrophies(PlayerRecord& record);
