#include "platform/ProcessClock.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "platform/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Origin {
    Clock::time_point firstCall;
    double beforeFirstCall = 0.0;  // ms from the process's start to firstCall
};

// The process's start time since boot in ms, from /proc/self/stat (field 22,
// in clock ticks); negative when it cannot be read.
double ProcessStartSinceBootMs()
{
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    if (file == nullptr)
        return -1.0;
    char line[1024];
    const size_t length = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    line[length] = '\0';
    // The command name (field 2) is in parentheses and may hold spaces and
    // parentheses itself: the fields that follow start after the last ')'.
    const char* rest = std::strrchr(line, ')');
    if (rest == nullptr)
        return -1.0;
    unsigned long long startTicks = 0;
    // Fields 3 to 21 skipped, field 22 read.
    if (std::sscanf(rest + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &startTicks) != 1)
        return -1.0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0)
        return -1.0;
    return static_cast<double>(startTicks) * 1000.0 / static_cast<double>(ticksPerSecond);
}

const Origin& GetOrigin()
{
    static const Origin origin = [] {
        Origin made;
        made.firstCall = Clock::now();
        timespec boot{};
        const double start = ProcessStartSinceBootMs();
        if (start >= 0.0 && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
            const double now = static_cast<double>(boot.tv_sec) * 1000.0 + static_cast<double>(boot.tv_nsec) / 1e6;
            if (now > start)
                made.beforeFirstCall = now - start;
        }
        return made;
    }();
    return origin;
}

}  // namespace

double MillisecondsSinceProcessStart()
{
    const Origin& origin = GetOrigin();
    const std::chrono::duration<double, std::milli> since = Clock::now() - origin.firstCall;
    return origin.beforeFirstCall + since.count();
}

void LogProcessTime(const char* what)
{
    LogLine("At %.1f ms: %s", MillisecondsSinceProcessStart(), what != nullptr ? what : "");
}
