// The frame loop's waits: never short of the deadline, and the thread's
// timer slack comes back afterwards.
#include "platform/FramePacer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>

namespace {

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
