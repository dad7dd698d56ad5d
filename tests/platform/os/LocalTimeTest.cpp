#include "platform/LocalTime.h"

#include "tests/support/ScopedEnv.h"

#include <ctime>
#include <gtest/gtest.h>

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

}  // namespace
