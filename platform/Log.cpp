#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void LogLineV(const char* fmt, va_list args)
{
    if (!fmt)
        return;
    // Format first so that the line is written with one call and lines from
    // different threads never interleave.
    char small[512];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0)
        return;
    std::string line;
    if (static_cast<size_t>(n) < sizeof small) {
        line.assign(small, static_cast<size_t>(n));
    } else {
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, args);
        line.resize(static_cast<size_t>(n));
    }
    if (line.empty() || line.back() != '\n')
        line.push_back('\n');

    std::lock_guard lock(LogMutex());
    const char* path = std::getenv("PPP_LOG");
    if (path && *path) {
        // Opened per line: the log survives a crash and may be removed or
        // redirected between runs of the same process (tests do that).
        if (FILE* f = std::fopen(path, "a")) {
            std::fwrite(line.data(), 1, line.size(), f);
            std::fclose(f);
            return;
        }
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void LogLine(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    LogLineV(fmt, args);
    va_end(args);
}
