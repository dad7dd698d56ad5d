// One line of a restaurant level's state for a frame: what two runs of one
// level (on the real engine and without it) must agree on frame by frame,
// so that the first frame where they part is found at once by comparing
// their lines. The count of the game sequence's draws is there too: a draw
// one run makes and the other does not shifts every later one.
#pragma once

#include <cstdio>
#include <string>

#include "game/kitchen/session/CookWalk.h"
#include "game/kitchen/session/KitchenSession.h"
#include "platform/GameRand.h"

// Frame `frame` of `session`; `walk` is the cook's walk (none: not shown).
inline std::string SessionTraceLine(int frame, const KitchenSession& session, const CookWalk* walk)
{
    const CookQueue& queue = session.GetQueue();
    const int head = queue.IsQueueEmpty() ? -1 : static_cast<int>(queue.GetQueue().front().kind);
    const OrderBook& book = session.GetOrders();
    char line[320];
    std::snprintf(line, sizeof line, "f%d t%.3f p%.3f m%d r%d q%zu:%d par%zu c%d lay%d fo%d pay%d fl%d e%d d%llu",
                  frame, static_cast<double>(session.GetClock().GetElapsed()),
                  static_cast<double>(session.GetClock().GetPause()), session.GetMoney(), session.GetRank(),
                  queue.QueueSize(), head, queue.ParallelCount(), book.GetCardCount(), book.IsLayingOut() ? 1 : 0,
                  book.GetFlyOffsInAir(), session.GetPaymentsInAir(), queue.FlightsInAir(), session.IsEnded() ? 1 : 0,
                  static_cast<unsigned long long>(GameRandDraws()));
    std::string text = line;
    if (walk) {
        std::snprintf(line, sizeof line, " w%d %.3f,%.3f", static_cast<int>(walk->GetState()),
                      static_cast<double>(walk->GetPosition().x), static_cast<double>(walk->GetPosition().y));
        text += line;
    }
    return text;
}
