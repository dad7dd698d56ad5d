/*
 * Makes the cheat listener, the players table and the hint table by calling each accessor in turn.
 */
#include "game/flow/tables/GlobalObjects.h"

#include "game/common/effects/HintTable.h"
#include "game/flow/players/CheatClass.h"
#include "game/flow/players/Players.h"

void MakeGlobalObjects()
{
    CCheatClass::Instance();
    GetPlayers();
    GetHintTable();
}
