// The player's local wall-clock time, for the kitchen's clock.
#pragma once

#include <ctime>

struct LocalClockTime {
    int hours = 0;    // 0..23
    int minutes = 0;  // 0..59
    int seconds = 0;  // 0..60 (60 only in a leap second)
};

// The current local time; midnight (all zero, logged) if it cannot be read.
LocalClockTime CurrentLocalTime();

// The current local time for a caller that asks every frame: the broken-down
// time is worked out (through the time zone's rules) only when the clock's
// second moves, and kept in between. The zone is the one in force when the
// second began.
class LocalTimeEachSecond {
public:
    LocalClockTime Now();

private:
    std::time_t m_second = static_cast<std::time_t>(-1);
    LocalClockTime m_time;
};
