#include "platform/LocalTime.h"

#include "platform/Log.h"

namespace {

bool ReadLocalTime(std::time_t now, LocalClockTime& result)
{
    std::tm parts{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &parts)) {
        LogLine("Can't read the local time");
        return false;
    }
    result.hours = parts.tm_hour;
    result.minutes = parts.tm_min;
    result.seconds = parts.tm_sec;
    return true;
}

}  // namespace

LocalClockTime CurrentLocalTime()
{
    LocalClockTime result;
    ReadLocalTime(std::time(nullptr), result);
    return result;
}

LocalClockTime LocalTimeEachSecond::Now()
{
    const std::time_t now = std::time(nullptr);
    if (now != m_second || now == static_cast<std::time_t>(-1)) {
        // A time that cannot be read is midnight, and is not kept: the next
        // call reads again.
        m_time = LocalClockTime{};
        m_second = ReadLocalTime(now, m_time) ? now : static_cast<std::time_t>(-1);
    }
    return m_time;
}
