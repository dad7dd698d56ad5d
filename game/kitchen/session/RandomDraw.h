// RandomDraw: the game's random sequence as a session draws from it. A
// level's session is given the draw (the game gives GameRand's; a test its
// own, or none) and makes every draw the level makes from the sequence
// itself, in the order the level has always made them: a headless run then
// meets the same numbers as a run with its pictures. The numbers that only
// decide a picture (a coin's turn, a card's fall, a flight's pull, the
// plate's steam) are drawn here too and handed to the view with the event
// that shows them.
//
// Depends on: nothing.
#pragma once

#include <functional>

// The next number of the sequence (0 .. 0x7FFF); an empty draw is a
// sequence that is not drawn from.
using RandomDraw = std::function<int()>;

// A number in 0 .. n - 1 from one draw; 0, and nothing drawn, for a bound
// of 0 or less or an empty draw.
inline int DrawBelow(const RandomDraw& draw, int n)
{
    return n > 0 && draw ? draw() % n : 0;
}
