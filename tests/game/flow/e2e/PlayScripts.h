// The input scripts that play whole levels in the real game at 50 ms frames:
// the first level by a steady round of clicks over its stores, devices and
// delivery plate, and a bonus search by clicks on every store. Shared by
// the level-play, bonus-play and replay tests.
#pragma once

#include <string>

#include "tests/game/flow/e2e/GameRun.h"

namespace play_scripts {

constexpr int kFrameMs = 50;

inline int Frames(int ms)
{
    return ms / kFrameMs;
}

// The first level up to frame `maxFrames`.
inline std::string LevelOneScript(int maxFrames)
{
    std::string script;
    // The notice of the level's first ingredients: its "OK".
    script += Click(Frames(4000), 400, 476);
    // The first level's stores and devices (where its level file puts them),
    // clicked over and over in a steady round: what comes before a device
    // step, the devices, what comes after, then the delivery plate or, every
    // other round, the card's delivery button. A click the open orders do not
    // need changes nothing, so the round does not depend on when customers
    // arrive or how long the cook takes.
    const int round[][2] = {{100, 230}, {600, 215}, {200, 215}, {55, 380}, {325, 200}, {475, 200},
                            {55, 310},  {55, 380},  {55, 450},  {55, 520}, {400, 572}};
    int n = 0;
    for (int frame = Frames(6000); frame < maxFrames - Frames(3000); ++n) {
        for (const auto& p : round) {
            const bool button = p[1] == 572 && n % 2 == 1;
            script += Click(frame, button ? 720 : p[0], button ? 255 : p[1]);
            frame += Frames(600);
        }
    }
    return script;
}

// Where the bonus levels put their stores (the level sources' order), after
// the two devices.
constexpr int kSpots[][2] = {{100, 230}, {180, 235}, {260, 240}, {560, 240}, {620, 235}, {55, 310}, {55, 380},
                             {55, 450},  {55, 520},  {150, 330}, {230, 420}, {140, 500}, {330, 360}, {470, 360},
                             {400, 470}, {560, 440}, {600, 520}, {300, 540}, {480, 560}, {200, 575}};

// A bonus search over the level's first `stores` stores.
inline std::string SearchScript(int stores)
{
    std::string script;
    // After the title: every store once, then again a little lower and
    // higher (a thin picture may be empty in its middle).
    int frame = Frames(5000);
    for (const int dy : {0, 8, -8})
        for (int i = 0; i < stores; ++i)
            script += Click(frame += Frames(300), kSpots[i][0], kSpots[i][1] + dy);
    return script;
}

}  // namespace play_scripts
