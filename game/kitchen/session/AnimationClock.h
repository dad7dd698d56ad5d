// AnimationClock: an animation part's clock as the scene runs it, for the
// rules that wait on an animation's end without a scene (the cook's queue,
// the delivery plate, the order cards).
//
// Depends on: nothing.
#pragma once

// PlayFor(L) starts it (a length of 0 or less, or not a number, is an
// animation that has already ended); Step moves it by one frame: a part runs
// from its start to one millisecond before its end, and the step that finds
// the clock there ends it.
struct AnimationClock {
    float time = 0.0f;
    float end = 0.0f;
    bool finished = true;

    void PlayFor(float lengthMs)
    {
        time = 0.0f;
        end = lengthMs - 1.0f;
        finished = !(lengthMs > 0.0f);
    }

    void Step(float dt)
    {
        if (finished)
            return;
        if (time == end) {
            finished = true;
            return;
        }
        time = time + dt;
        if (time > end)
            time = end;
    }
};
