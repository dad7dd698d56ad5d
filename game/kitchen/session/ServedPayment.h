// ServedPayment: what a served order pays and how its money flies to the
// money counter, worked out by the level's session as the served dish
// reaches the order's card. The base amount is split over kCoinCount coins
// of at most kCoinValue each (the last one carries the rest, and the tip
// too when no part of the patience bar is left to carry it); each part of
// the patience bar still shown carries a share of the tip of at most
// kCoinValue (the last one the rest), leaving one after another
// `tipCoinDelayMs` apart. Each coin's flight time, and the numbers its
// picture is drawn with, are draws from the game's random sequence, made
// here in the order the coins have always drawn them.
//
// Depends on: the timings, the random draw.
#pragma once

#include <cstdint>
#include <vector>

#include "game/kitchen/session/RandomDraw.h"
#include "game/kitchen/session/Timings.h"

// One coin (or a patience bar's part) flying to the money counter.
struct PaymentCoin {
    // The money it carries, credited in the frame it lands.
    int32_t amount = 0;
    // Its wait before it flies and its flight time (ms).
    float delayMs = 0.0f;
    float flightMs = 0.0f;
    // A part of the patience bar (`segment`, from 0) carrying the tip:
    // it turns by `turn` and shrinks on its way; else a coin of the base,
    // whose spinning picture starts `offsetMs` into its animation.
    bool tip = false;
    int segment = -1;
    float offsetMs = 0.0f;
    float turn = 0.0f;
    // The downward pull of its free fall (picture units per ms squared).
    float gravity = 0.0f;
};

// A served order's payment.
struct ServedPayment {
    // The order's id in its book.
    int order = 0;
    int32_t base = 0;
    int32_t tip = 0;
    // The recipe's steps that need no device, which the level counts.
    int plainSteps = 0;
    // The coins, in the order they leave the card.
    std::vector<PaymentCoin> coins;
};

namespace Payment {

// Coins that carry the base amount, and what each carries at most.
inline constexpr int kCoinCount = 15;
inline constexpr int32_t kCoinValue = 5;

// The coins of a payment of `base` and `tip` from a card whose patience
// bar shows `tipParts` parts (0: none, the tip rides on the last coin), with
// the coins' flights of `timings` and their draws from `draw`, in order:
// for each coin its picture's start, its flight time and its pull; then for
// each bar part its flight time, its pull and its turn.
std::vector<PaymentCoin> SplitCoins(int32_t base, int32_t tip, int tipParts, const OrderTimings& timings,
                                    const RandomDraw& draw);

}  // namespace Payment
