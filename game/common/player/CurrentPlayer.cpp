#include "game/common/player/ICurrentPlayer.h"

#include <utility>

namespace {

// Set and cleared by the players table; the kitchen only reads it.
ICurrentPlayer* g_currentPlayer = nullptr;
// Set by the part of the kitchen that mirrors the record.
CurrentPlayerHook g_currentPlayerHook = nullptr;

}  // namespace

void InstallCurrentPlayer(ICurrentPlayer* player)
{
    g_currentPlayer = player;
}

ICurrentPlayer* CurrentPlayer()
{
    return g_currentPlayer;
}

CurrentPlayerHook SetCurrentPlayerHook(CurrentPlayerHook hook)
{
    return std::exchange(g_currentPlayerHook, hook);
}

void CurrentPlayerChanged()
{
    if (g_currentPlayerHook != nullptr && g_currentPlayer != nullptr)
        g_currentPlayerHook(*g_currentPlayer);
}
