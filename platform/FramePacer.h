// FramePacer: holds the frame loop to its frame rate. Waiting sleeps in the
// kernel until just before the deadline and spins only the last few tens of
// microseconds, so that a capped loop neither wakes late nor keeps a core
// busy. Deadlines are absolute: each one is the last plus the period, so a
// wake-up that comes late shortens the next wait instead of stretching every
// frame.
#pragma once

#include <cstdint>

class FramePacer {
public:
    // The spin at the end of a wait, in nanoseconds.
    static constexpr int64_t kSpinNs = 30'000;
    // A frame that ends more than this far past its deadline was a stall
    // (loading, a dragged window, a machine too busy to run the game): the
    // schedule starts again from it instead of hurrying the frames after it.
    // The longer of a number of periods and a time.
    static constexpr uint64_t kResyncPeriods = 2;
    static constexpr int64_t kResyncNs = 100'000'000;

    // The deadline of the frame after one whose deadline was `previous`,
    // when that frame's work ended at `now` (all in performance-counter
    // ticks): `previous + period`, or `now` itself (no wait) once the loop
    // has fallen more than `maxLag` behind. A `previous` of 0 starts the
    // schedule at `now`.
    static uint64_t NextDeadline(uint64_t previous, uint64_t period, uint64_t now, uint64_t maxLag);
    // The lag after which the schedule of the given period starts again,
    // in ticks of a counter of the given frequency.
    static uint64_t MaxLag(uint64_t period, uint64_t frequency);

    // The frames a second the loop is held to: the cap `capFps` (0: none),
    // lowered to `paceHz` when the loop must pace itself to a refresh (0:
    // none). The cap stays the upper bound whatever the refresh.
    static int PacedFps(int capFps, int paceHz);
    // The refresh a run asks to be paced to where the display gives none
    // (PPP_REFRESH_HZ): a whole number of frames a second from 1 to
    // kMaxRefreshHz; 0 when `text` is null or empty, and -1 when it is
    // anything else.
    static constexpr int kMaxRefreshHz = 1000;
    static int ParseRefreshHz(const char* text);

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
