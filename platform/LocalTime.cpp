#include "platform/LocalTime.h"

#include "platform/Log.h"

#include <ctime>

LocalClockTime CurrentLocalTime()
{
    LocalClockTime result;
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &parts)) {
        LogLine("Can't read the local time");
        return result;
    }
    result.hours = parts.tm_hour;
    result.minutes = parts.tm_min;
    result.seconds = parts.tm_sec;
    return result;
}
