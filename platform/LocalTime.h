// The player's local wall-clock time, for the kitchen's clock.
#pragma once

struct LocalClockTime {
    int hours = 0;    // 0..23
    int minutes = 0;  // 0..59
    int seconds = 0;  // 0..60 (60 only in a leap second)
};

// The current local time; midnight (all zero, logged) if it cannot be read.
LocalClockTime CurrentLocalTime();
