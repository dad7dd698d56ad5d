#include "platform/LocalTime.h"

#include "tests/support/ScopedEnv.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <thread>

namespace {

int SecondsOfDay(int h, int m, int s)
{
    return (h * 60 + m) * 60 + s;
}

TEST(LocalTime, FollowsTheLocalTimeZone)
{
    // Five and a half hours east of UTC: a clock that read UTC (or dropped
    // the minutes of the offset) would be off.
    std::time_t before, after;
    LocalClockTime now;
    {
        ScopedEnv tz("TZ", "XXX-5:30");
        tzset();
        before = std::time(nullptr);
        now = CurrentLocalTime();
        after = std::time(nullptr);
    }
    tzset();  // back to the process's own zone

    std::tm utc{};
    gmtime_r(&before, &utc);
    int expected = (SecondsOfDay(utc.tm_hour, utc.tm_min, utc.tm_sec) + 5 * 3600 + 30 * 60) % 86400;
    int got = SecondsOfDay(now.hours, now.minutes, now.seconds);
    int slack = static_cast<int>(after - before);
    int diff = (got - expected + 86400) % 86400;
    EXPECT_LE(diff, slack) << now.hours << ":" << now.minutes << ":" << now.seconds;
    EXPECT_GE(now.hours, 0);
    EXPECT_LT(now.hours, 24);
    EXPECT_LT(now.minutes, 60);
}

TEST(LocalTime, EachSecondFollowsTheZoneOfTheSecond)
{
    // Read every frame, the time is worked out again once the second moves:
    // a zone changed meanwhile shows from the next second on, and within a
    // second every read gives what the direct reading gives.
    LocalTimeEachSecond clock;
    for (const char* zone : {"XXX-5:30", "YYY+3:15"}) {
        ScopedEnv tz("TZ", zone);
        tzset();
        // Past the second in which the zone changed.
        const std::time_t changed = std::time(nullptr);
        for (int i = 0; i < 300 && std::time(nullptr) == changed; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (int attempt = 0; attempt < 5; ++attempt) {
            const std::time_t before = std::time(nullptr);
            const LocalClockTime kept = clock.Now();
            const LocalClockTime again = clock.Now();
            const LocalClockTime direct = CurrentLocalTime();
            if (std::time(nullptr) != before)
                continue;  // the second moved between the reads
            EXPECT_EQ(SecondsOfDay(kept.hours, kept.minutes, kept.seconds),
                      SecondsOfDay(direct.hours, direct.minutes, direct.seconds))
                << zone;
            EXPECT_EQ(SecondsOfDay(again.hours, again.minutes, again.seconds),
                      SecondsOfDay(direct.hours, direct.minutes, direct.seconds))
                << zone;
            break;
        }
    }
    tzset();
}

}  // namespace
