#include "platform/FrameFences.h"

#include "platform/Log.h"

void FrameFences::DropOldest(Sync& sync)
{
    sync.Delete(m_fences[0]);
    for (size_t i = 1; i < m_count; ++i)
        m_fences[i - 1] = m_fences[i];
    m_fences[--m_count] = nullptr;
}

void FrameFences::FramePresented(Sync& sync)
{
    while (m_count > 0 && sync.Wait(m_fences[0], 0))
        DropOldest(sync);
    if (m_count == kMaxFramesInFlight) {
        // A fence that does not signal in time is given up all the same:
        // the bound holds, and a stuck GL shows in the log.
        if (!sync.Wait(m_fences[0], kWaitNs))
            LogLine("A frame did not finish within %llu ms; not waiting for it any longer",
                    static_cast<unsigned long long>(kWaitNs / 1'000'000));
        DropOldest(sync);
    }
    if (GLsync fence = sync.Fence())
        m_fences[m_count++] = fence;
}

void FrameFences::Clear(Sync& sync)
{
    while (m_count > 0)
        DropOldest(sync);
}
