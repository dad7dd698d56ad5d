// Timings and BonusTimings: the durations the kitchen's level rules wait on,
// in one record a level session is made with (the restaurant level's and the
// bonus level's), so that a test or a headless run may give its own. Each
// field says what waits on it; the defaults are the game's.
//
// Depends on: nothing.
#pragma once

struct Timings {
    // Once the level has ended (its result written), the cook's queue holds
    // this long behind the level-complete picture before the level is over
    // and the game screen moves on.
    float levelEndWaitMs = 1500.0f;
};

struct BonusTimings {
    // After the pay-out's last coin has landed, the wait before the bonus
    // sum is paid (the first wait of the closing show).
    float bonusSumDelayMs = 500.0f;
    // The cook's pause after an object that is not on the list was clicked.
    float wrongPickPauseMs = 1000.0f;
    // A caught object stops and fades out in this time.
    float caughtFadeMs = 200.0f;
};
