// A whole process that opens a bare SDL window with a GL context of the
// game's size, clears and swaps once, and exits: the anchor that the game's
// start-up benchmark runs beside the game itself.
#include "bench/platform/PlainGlWindow.h"

int main()
{
    PlainGlWindow window;
    if (!window.Open(800, 600))
        return 1;
    window.Frame();
    window.Close();
    return 0;
}
