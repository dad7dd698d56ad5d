#include "game/kitchen/session/ServedPayment.h"

#include <algorithm>
#include <cmath>

namespace {

// The bound of a random part of `ms` milliseconds, in whole ones: none for
// a part below one or not finite, at most a billion (a draw below it).
int RandomBound(float ms)
{
    constexpr float kMaxBound = 1e9f;
    return std::isfinite(ms) && ms >= 1.0f ? static_cast<int>(std::min(ms, kMaxBound)) : 0;
}

// A coin's start in its spinning animation (ms): below a second.
constexpr int kCoinOffsetBound = 1000;
// The free fall's pull: (5 .. 9) / 10000.
constexpr int kGravityBase = 5;
constexpr int kGravitySpread = 5;
constexpr float kGravityDivisor = 10000.0f;
// A bar part's turn on its way: -5 .. 4.
constexpr int kTurnSpread = 10;
constexpr int kTurnShift = 5;

// The flight of a coin leaving after `delayMs`: its time, then its pull.
void DrawFlight(PaymentCoin& coin, float delayMs, const OrderTimings& timings, const RandomDraw& draw)
{
    coin.delayMs = delayMs;
    coin.flightMs = timings.coinFlightMs + static_cast<float>(DrawBelow(draw, RandomBound(timings.coinFlightSpreadMs)));
    coin.gravity = static_cast<float>(kGravityBase + DrawBelow(draw, kGravitySpread)) / kGravityDivisor;
}

}  // namespace

std::vector<PaymentCoin> Payment::SplitCoins(int32_t base, int32_t tip, int tipParts, const OrderTimings& timings,
                                             const RandomDraw& draw)
{
    std::vector<PaymentCoin> coins;
    tipParts = std::max(tipParts, 0);
    coins.reserve(static_cast<size_t>(kCoinCount + tipParts));
    // Whatever is shown is paid: with no bar part to carry it, the tip
    // rides on the last coin.
    const int32_t extra = tipParts > 0 ? 0 : tip;
    int32_t left = base;
    for (int i = 0; i < kCoinCount; ++i) {
        PaymentCoin coin;
        const bool last = i == kCoinCount - 1;
        coin.amount = last ? static_cast<int32_t>(static_cast<uint32_t>(left) + static_cast<uint32_t>(extra))
                           : std::min(left, kCoinValue);
        left = last ? 0 : left - coin.amount;
        coin.offsetMs = static_cast<float>(DrawBelow(draw, kCoinOffsetBound));
        DrawFlight(coin, 0.0f, timings, draw);
        coins.push_back(coin);
    }
    left = tip;
    for (int i = 0; i < tipParts; ++i) {
        PaymentCoin coin;
        coin.tip = true;
        coin.segment = i;
        coin.amount = i == tipParts - 1 ? left : std::min(left, kCoinValue);
        left -= coin.amount;
        DrawFlight(coin, static_cast<float>(i + 1) * timings.tipCoinDelayMs, timings, draw);
        coin.turn = static_cast<float>(DrawBelow(draw, kTurnSpread) - kTurnShift);
        coins.push_back(coin);
    }
    return coins;
}
