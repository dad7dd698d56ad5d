// The bound on presented frames the GL may still hold: finished frames are
// forgotten without waiting, the oldest unfinished one is waited for before
// the bound is passed, and every fence is deleted once.
#include "platform/FrameFences.h"

#include "tests/platform/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace {

// Fences as numbered tokens; the test decides which have signalled.
class FakeSync final : public FrameFences::Sync {
public:
    GLsync Fence() override
    {
        auto fence = reinterpret_cast<GLsync>(static_cast<uintptr_t>(++m_made));
        m_live[fence] = false;
        return fence;
    }
    bool Wait(GLsync fence, uint64_t timeoutNs) override
    {
        EXPECT_TRUE(m_live.count(fence)) << "waited on a deleted fence";
        if (timeoutNs > 0) {
            m_blockingWaits.push_back(Number(fence));
            m_live[fence] = true;  // the GL finishes it meanwhile
        }
        return m_live[fence];
    }
    void Delete(GLsync fence) override
    {
        EXPECT_EQ(m_live.erase(fence), 1u) << "deleted twice or never made";
    }

    void FinishAll()
    {
        for (auto& [fence, done] : m_live)
            done = true;
    }
    static uintptr_t Number(GLsync fence) { return reinterpret_cast<uintptr_t>(fence); }

    uintptr_t m_made = 0;
    std::map<GLsync, bool> m_live;
    std::vector<uintptr_t> m_blockingWaits;
};

TEST(FrameFencesTest, TheOldestUnfinishedFrameIsWaitedForAtTheBound)
{
    FakeSync sync;
    FrameFences fences;
    // The GL never finishes by itself: from the third frame on, each frame
    // waits for the oldest, in order, and no more than the bound are kept.
    for (int frame = 0; frame < 10; ++frame) {
        fences.FramePresented(sync);
        EXPECT_LE(fences.InFlight(), FrameFences::kMaxFramesInFlight);
        EXPECT_EQ(sync.m_live.size(), fences.InFlight());
    }
    ASSERT_EQ(sync.m_blockingWaits.size(), 10u - FrameFences::kMaxFramesInFlight);
    for (size_t i = 0; i < sync.m_blockingWaits.size(); ++i)
        EXPECT_EQ(sync.m_blockingWaits[i], i + 1);

    // Finished frames are dropped without a blocking wait.
    sync.FinishAll();
    sync.m_blockingWaits.clear();
    fences.FramePresented(sync);
    EXPECT_TRUE(sync.m_blockingWaits.empty());
    EXPECT_EQ(fences.InFlight(), 1u);

    fences.Clear(sync);
    EXPECT_EQ(fences.InFlight(), 0u);
    EXPECT_TRUE(sync.m_live.empty()) << "every fence is deleted";
}

class FrameFencesEngineTest : public RealEngineTest {};

TEST_F(FrameFencesEngineTest, TheOffscreenDriverKeepsAtMostTheBoundInFlight)
{
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_TRUE(engine_->Gfx_BeginScene(0));
        engine_->Gfx_Clear(0xFF204060u);
        engine_->Gfx_EndScene();
        EXPECT_GE(sdl_->FramesInFlight(), 1u);
        EXPECT_LE(sdl_->FramesInFlight(), FrameFences::kMaxFramesInFlight);
    }
}

}  // namespace
