// A whole process that opens a bare SDL window with a GL context of the
// game's size, clears and swaps once, and exits: the anchor that the game's
// start-up benchmark runs beside the game itself. With the argument "quad"
// it also compiles a shader and draws one textured, alpha-blended quad over
// the window before the swap: the software renderer's cost of a first draw.
// Like the game, it logs "first frame shown" once the frame is swapped, and
// it ends as the game does: by _Exit, leaving the window, the GL context and
// the video system to the system to close and free, so that the two whole
// processes do the same work at their end.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/platform/PlainGlWindow.h"
#include "platform/ProcessClock.h"

int main(int argc, char** argv)
{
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
