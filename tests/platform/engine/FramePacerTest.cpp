// The frame loop's waits: never short of the deadline, and the thread's
// timer slack comes back afterwards; deadlines follow one absolute schedule.
#include "platform/FramePacer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <cstdint>

namespace {

TEST(FramePacerTest, NextDeadlineKeepsTheScheduleAndResynchronisesAfterAStall)
{
    constexpr uint64_t kPeriod = 1000;
    constexpr uint64_t kMaxLag = 2000;
    struct Case {
        const char* what;
        uint64_t previous, now, expected;
    };
    const Case cases[] = {
        {"first frame starts the schedule", 0, 5000, 5000 + kPeriod},
        {"work ended early", 10000, 10300, 11000},
        {"late wake-up is made up", 10000, 10990, 11000},
        {"past the next deadline, one frame hurries", 10000, 11500, 11000},
        {"two periods behind still catches up", 10000, 13000, 11000},
        {"a stall restarts from now", 10000, 13001, 13001},
        {"a long stall restarts from now", 10000, 500000, 500000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer::NextDeadline(c.previous, kPeriod, c.now, kMaxLag), c.expected) << c.what;

    // Frames whose wake-ups always come 300 ticks late keep the period: the
    // hundredth deadline is exactly a hundred periods after the first,
    // where waiting from each frame's own start would drift by 300 a frame.
    uint64_t deadline = 0;
    uint64_t now = 1000;
    for (int frame = 0; frame < 100; ++frame) {
        deadline = FramePacer::NextDeadline(deadline, kPeriod, now, kMaxLag);
        now = deadline + 300 + 200;  // the late wake-up and the frame's work
    }
    EXPECT_EQ(deadline, 1000 + 100 * kPeriod);

    // A stall counts as long past whichever is longer, two periods or a
    // tenth of a second: at 200 frames a second (period 5 ms, counter in
    // microseconds) 100 ms, at 5 frames a second 400 ms.
    EXPECT_EQ(FramePacer::MaxLag(5000, 1'000'000), 100'000u);
    EXPECT_EQ(FramePacer::MaxLag(200'000, 1'000'000), 400'000u);
}

// The loop's pace: the cap, lowered to a refresh the loop paces itself to
// but never raised by one; the refresh a run asks for, read strictly.
TEST(FramePacerTest, PacedFpsKeepsTheCapAsTheUpperBoundAndTheAskedRefreshIsReadStrictly)
{
    struct PaceCase {
        int cap, paceHz, expected;
    };
    const PaceCase paces[] = {
        {200, 0, 200}, {200, 60, 60}, {200, 240, 200}, {200, 200, 200}, {0, 60, 60}, {0, 0, 0}, {-5, 0, 0},
    };
    for (const PaceCase& c : paces)
        EXPECT_EQ(FramePacer::PacedFps(c.cap, c.paceHz), c.expected) << c.cap << " " << c.paceHz;

    struct TextCase {
        const char* text;
        int expected;
    };
    const TextCase texts[] = {
        {nullptr, 0}, {"", 0},    {"60", 60},  {"1", 1},    {"1000", 1000}, {"0", -1},
        {"1001", -1}, {"-60", -1}, {"60hz", -1}, {"6 0", -1}, {"x", -1},      {"99999999999999999999", -1},
    };
    for (const TextCase& c : texts)
        EXPECT_EQ(FramePacer::ParseRefreshHz(c.text), c.expected) << (c.text ? c.text : "(null)");
}

TEST(FramePacerTest, WaitsReachTheirDeadlineAndPastDeadlinesReturnAtOnce)
{
    const int slackBefore = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    {
        const FramePacer pacer;
        const uint64_t freq = SDL_GetPerformanceFrequency();
        // Past, within the spin, just beyond it, and a whole frame away.
        const double waitsMs[] = {-1.0, 0.0, 0.01, 0.05, 0.5, 4.0};
        for (double ms : waitsMs) {
            const uint64_t now = SDL_GetPerformanceCounter();
            const auto offset = static_cast<int64_t>(ms * static_cast<double>(freq) / 1000.0);
            const uint64_t deadline = now + static_cast<uint64_t>(offset);
            pacer.WaitUntil(deadline);
            if (ms > 0) {
                EXPECT_GE(SDL_GetPerformanceCounter(), deadline) << ms << " ms";
            }
        }
    }
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), slackBefore);
}

}  // namespace
