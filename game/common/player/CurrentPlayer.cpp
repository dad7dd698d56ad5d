#include "game/common/player/ICurrentPlayer.h"

namespace {

// Set and cleared by the players table; the kitchen only reads it.
ICurrentPlayer* g_currentPlayer = nullptr;

}  // namespace

void InstallCurrentPlayer(ICurrentPlayer* player)
{
    g_currentPlayer = player;
}

ICurrentPlayer* CurrentPlayer()
{
    return g_currentPlayer;
}
