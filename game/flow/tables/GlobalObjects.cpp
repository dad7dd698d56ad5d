#include "game/flow/tables/GlobalObjects.h"

#include "game/flow/players/Players.h"
#include "game/kitchen/effects/CheatClass.h"
#include "game/kitchen/effects/HintTable.h"

void MakeGlobalObjects()
{
    CCheatClass::Instance();
    GetPlayers();
    GetHintTable();
}
