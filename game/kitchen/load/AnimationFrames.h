// When an animation played from a named part reports itself finished, in
// frames: the clock starts at the part's start and ends 1 ms before its end;
// each frame first tests whether the clock stands at its end (then the
// animation is finished, or starts the part again while repeats are left),
// else moves it on by the frame's time, held at the end. The counts follow
// the scene's animation frame for frame, in the same float arithmetic.
//
// Depends on: nothing.
#pragma once

// The frame (1 for the first update after the part was started) at which an
// animation playing the part [startMs, endMs) `repeats` times at
// `frameMs` a frame reports itself finished; -1 when it never does (no
// finite positive frame time or part bound, a repeat count below 1 (-1
// loops for ever), or beyond `maxFrames`).
inline int AnimationFinishFrame(float startMs, float endMs, float frameMs, int repeats = 1, int maxFrames = 10'000'000)
{
    const auto finite = [](float v) { return v - v == 0.0f; };
    if (!(frameMs > 0.0f) || !finite(frameMs) || !finite(startMs) || !finite(endMs) || repeats < 1)
        return -1;
    const float end = endMs - 1.0f;
    float current = startMs;
    int left = repeats;
    for (int frame = 1; frame <= maxFrames; ++frame) {
        if (current == end) {
            if (--left > 0) {
                current = startMs;
                continue;
            }
            return frame;
        }
        current = current + frameMs;
        if (current > end)
            current = end;
    }
    return -1;
}

// The same for a part of `lengthMs` starting at 0 (a Timings length).
inline int AnimationFinishFrame(float lengthMs, float frameMs)
{
    return AnimationFinishFrame(0.0f, lengthMs, frameMs);
}
