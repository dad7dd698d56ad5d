// Timings: the durations the kitchen's level rules wait on, in one record a
// level session is made with, so that a test or a headless run may give its
// own. Each field says what waits on it; the defaults are the game's.
//
// Depends on: nothing.
#pragma once

struct Timings {
    // Once the level has ended (its result written), the cook's queue holds
    // this long behind the level-complete picture before the level is over
    // and the game screen moves on.
    float levelEndWaitMs = 1500.0f;
};
