// FrameFences: bounds the frames the GL may still hold queued. Each presented
// frame gets a fence; a frame that would go beyond the bound first waits for
// the oldest one. A swap that blocks (a real window's) keeps the queue short
// by itself; the offscreen driver's swap returns at once, and without this
// bound its queued frames, and the memory they hold, grow without limit.
// The GL calls go through Sync, so that the bookkeeping is testable alone.
#pragma once

#include <GL/glcorearb.h>

#include <array>
#include <cstddef>
#include <cstdint>

class FrameFences {
public:
    // The most fences (frames in flight) the renderer keeps.
    static constexpr size_t kMaxFramesInFlight = 2;
    // How long a frame waits for the oldest one before it gives up on it.
    static constexpr uint64_t kWaitNs = 1'000'000'000;

    // The GL's sync objects.
    class Sync {
    public:
        virtual GLsync Fence() = 0;
        // True when the fence has signalled within timeoutNs (0: just asks).
        virtual bool Wait(GLsync fence, uint64_t timeoutNs) = 0;
        virtual void Delete(GLsync fence) = 0;

    protected:
        ~Sync() = default;
    };

    // A frame was presented: finished frames are forgotten, the oldest one
    // is waited for when the bound is reached, and the new frame is fenced.
    void FramePresented(Sync& sync);
    // Deletes every fence without waiting (before the context goes away).
    void Clear(Sync& sync);
    size_t InFlight() const { return m_count; }

private:
    void DropOldest(Sync& sync);

    std::array<GLsync, kMaxFramesInFlight> m_fences{};  // oldest first
    size_t m_count = 0;
};
