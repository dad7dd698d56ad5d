/*
 * Computes frame deadlines in SDL performance-counter ticks and waits for them. The static helpers
 * are pure arithmetic; only the constructor, the destructor and WaitUntil touch the process,
 * through timer slack and sleeping.
 */
#include "platform/FramePacer.h"

#include <SDL2/SDL.h>
#include <sys/prctl.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int64_t kNsPerSecond = 1'000'000'000;
// The timer slack while pacing, in nanoseconds.
constexpr unsigned long kPacingSlackNs = 1'000;

}  // namespace

FramePacer::FramePacer() : m_frequency(SDL_GetPerformanceFrequency())
{
    // The old slack is kept only when both calls succeed, so the destructor restores only a slack
    // it changed.
    const int previous = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    if (previous >= 0 && prctl(PR_SET_TIMERSLACK, kPacingSlackNs, 0, 0, 0) == 0)
        m_previousSlack = previous;
}

FramePacer::~FramePacer()
{
    if (m_previousSlack >= 0)
        prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(m_previousSlack), 0, 0, 0);
}

uint64_t FramePacer::NextDeadline(uint64_t previous, uint64_t period, uint64_t now, uint64_t maxLag)
{
    if (previous == 0)
        return now + period;
    const uint64_t next = previous + period;
    // With previous 1000, period 100 and maxLag 200: now 1250 is 150 behind and keeps 1100, so
    // there is no wait; now 1350 is 250 behind and restarts at 1350. Testing now > next first
    // keeps the unsigned subtraction from wrapping.
    if (now > next && now - next > maxLag)
        return now;
    return next;
}

int FramePacer::PacedFps(int capFps, int paceHz)
{
    // A negative cap counts as none. Cap 144 with refresh 60 gives 60; cap 0 with refresh 60 gives
    // 60.
    if (paceHz <= 0)
        return std::max(capFps, 0);
    return capFps > 0 ? std::min(capFps, paceHz) : paceHz;
}

int FramePacer::ParseRefreshHz(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // Trailing text, overflow (ERANGE) and values out of range all give -1, unlike null or empty
    // text.
    if (errno != 0 || end == text || *end != '\0' || value < 1 || value > kMaxRefreshHz)
        return -1;
    return static_cast<int>(value);
}

uint64_t FramePacer::MaxLag(uint64_t period, uint64_t frequency)
{
    // At a 1 GHz counter, 100 ms is 100,000,000 ticks, more than two 16.7 ms periods, so the time
    // bound wins.
    const auto time = static_cast<uint64_t>(static_cast<double>(frequency) * kResyncNs / kNsPerSecond);
    return std::max(kResyncPeriods * period, time);
}

void FramePacer::WaitUntil(uint64_t deadline) const
{
    const uint64_t now = SDL_GetPerformanceCounter();
    if (now >= deadline || m_frequency == 0)
        return;
    // The performance counter may run on another clock than the sleep: sleep
    // for the remaining time measured from now on the monotonic clock.
    const uint64_t ticks = deadline - now;
    const auto remainingNs = static_cast<int64_t>(static_cast<double>(ticks) * kNsPerSecond / static_cast<double>(m_frequency));
    if (remainingNs > kSpinNs) {
        timespec wake{};
        clock_gettime(CLOCK_MONOTONIC, &wake);
        // The sum may pass a second, so the carry moves into tv_sec.
        int64_t ns = wake.tv_nsec + (remainingNs - kSpinNs);
        wake.tv_sec += static_cast<time_t>(ns / kNsPerSecond);
        wake.tv_nsec = static_cast<long>(ns % kNsPerSecond);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
        }
    }
    while (SDL_GetPerformanceCounter() < deadline) {
    }
}
