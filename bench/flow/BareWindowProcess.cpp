// A whole process that opens a bare SDL window with a GL context of the
// game's size, clears and swaps once, and exits: the anchor that the game's
// start-up benchmark runs beside the game itself. With the argument "quad"
// it also compiles a shader and draws one textured, alpha-blended quad over
// the window before the swap: the software renderer's cost of a first draw.
// Like the game, it logs "first frame shown" once the frame is swapped, and
// it ends as the game does: by _Exit, leaving the window, the GL context and
// the video system to the system to close and free, so that the two whole
// processes do the same work at their end.
//
// With "paced HZ SECONDS" it draws that quad a frame, HZ frames a second
// for SECONDS seconds, sleeping until each frame's deadline (absolute
// deadlines on the monotonic clock): a plain program that idles as a
// considerate one does, for the idle benchmark.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/platform/PlainGlWindow.h"
#include "platform/ProcessClock.h"

namespace {

int Paced(int hz, int seconds)
{
    if (hz <= 0 || hz > 1000 || seconds <= 0)
        return 2;
    PlainGlWindow window;
    if (!window.Open(800, 600) || !window.PrepareQuad())
        return 1;
    constexpr long kNsPerSecond = 1'000'000'000;
    const long period = kNsPerSecond / hz;
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    for (long frame = 0; frame < static_cast<long>(hz) * seconds; ++frame) {
        window.Frame();
        deadline.tv_nsec += period;
        while (deadline.tv_nsec >= kNsPerSecond) {
            deadline.tv_nsec -= kNsPerSecond;
            ++deadline.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 3 && std::strcmp(argv[1], "paced") == 0)
        return Paced(std::atoi(argv[2]), std::atoi(argv[3]));
    const bool quad = argc > 1 && std::strcmp(argv[1], "quad") == 0;
    // Not closed once the frame is shown: _Exit runs no destructor.
    PlainGlWindow window;
    if (!window.Open(800, 600))
        return 1;
    if (quad && !window.PrepareQuad())
        return 1;
    window.Frame();
    LogProcessTime("first frame shown");
    LogProcessTime("shut down");
    std::fflush(nullptr);
    std::_Exit(0);
}
