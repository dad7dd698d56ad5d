#include "game/flow/tables/GlobalObjects.h"

#include "game/flow/players/Players.h"
#include "game/flow/tables/TutorialTable.h"
#include "game/kitchen/effects/CheatClass.h"

void MakeGlobalObjects()
{
    CCheatClass::Instance();
    GetPlayers();
    GetTutorialTable();
}
