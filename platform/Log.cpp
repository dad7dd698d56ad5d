#include "platform/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::atomic<unsigned long long> g_lines{0};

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
    // A line that fits the buffer on the stack (most do) is written from it
    // without touching the heap; the buffer keeps room for the newline.
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small - 1, fmt, copy);
    va_end(copy);
    if (n < 0)
        return;
    std::string longLine;
    std::string_view line;
    if (static_cast<size_t>(n) < sizeof small - 1) {
        size_t size = static_cast<size_t>(n);
        if (size == 0 || small[size - 1] != '\n')
            small[size++] = '\n';
        line = std::string_view(small, size);
    } else {
        longLine.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(longLine.data(), longLine.size(), fmt, args);
        longLine.resize(static_cast<size_t>(n));
        if (longLine.back() != '\n')
            longLine.push_back('\n');
        line = longLine;
    }

    std::lock_guard lock(LogMutex());
    g_lines.fetch_add(1, std::memory_order_relaxed);
    const char* path = std::getenv("PPP_LOG");
    if (path && *path) {
        // Opened per line: the log survives a crash and may be removed or
        // redirected between runs of the same process (tests do that).
        // Non-blocking, so that a FIFO without a reader (or one that stops
        // reading) never stalls the game: the line then goes to stderr, or
        // is cut short, instead.
        const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd >= 0) {
            size_t done = 0;
            while (done < line.size()) {
                const ssize_t written = write(fd, line.data() + done, line.size() - done);
                if (written > 0)
                    done += static_cast<size_t>(written);
                else if (written < 0 && errno == EINTR)
                    continue;
                else
                    break;
            }
            close(fd);
            return;
        }
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

unsigned long long LoggedLines()
{
    return g_lines.load(std::memory_order_relaxed);
}

void LogLine(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    LogLineV(fmt, args);
    va_end(args);
}
