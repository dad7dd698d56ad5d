// FramePacer: holds the frame loop to its frame rate. Waiting sleeps in the
// kernel until just before the deadline and spins only the last few tens of
// microseconds, so that a capped loop neither wakes late nor keeps a core
// busy.
#pragma once

#include <cstdint>

class FramePacer {
public:
    // The spin at the end of a wait, in nanoseconds.
    static constexpr int64_t kSpinNs = 30'000;

    // Lowers the calling thread's timer slack for the pacer's lifetime, so
    // that a sleep ends within microseconds of its deadline; the previous
    // slack comes back on destruction.
    FramePacer();
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Waits until the SDL performance counter reaches `deadline`; returns at
    // once when it already has.
    void WaitUntil(uint64_t deadline) const;

private:
    long m_previousSlack = -1;
    uint64_t m_frequency = 0;
};
