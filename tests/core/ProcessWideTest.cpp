#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/ProcessWide.h"
#include "framework/core/RefCount.h"

namespace {

std::vector<std::string> g_released;

// Notes its destruction; the B object asks for the A slot from its
// destructor, as a global that uses another while it goes would.
template <char Name>
class CNoted : public GF::CRefCount {
public:
    ~CNoted() override;
};

constinit GF::TProcessWide<CNoted<'A'>> g_a;
constinit GF::TProcessWide<CNoted<'B'>> g_b;
constinit GF::TProcessWide<CNoted<'C'>> g_c;
bool g_bAsksForA = false;

template <char Name>
CNoted<Name>::~CNoted()
{
    g_released.push_back(std::string(1, Name));
    if (Name == 'B' && g_bAsksForA)
        g_a.Get();
}

void NoteStep()
{
    g_released.push_back("step");
}
constinit GF::CReleaseStep g_step(NoteStep);

class ProcessWideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GF::ReleaseProcessWide();
        g_released.clear();
        g_bAsksForA = false;
    }
    void TearDown() override { GF::ReleaseProcessWide(); }
};

TEST_F(ProcessWideTest, ReleasesLastMadeFirstAndEachOnce)
{
    g_b.Get();
    g_step.Arm();
    g_a.Get();
    g_c.Get();
    g_a.Get();  // a second access neither makes nor lists anything
    EXPECT_EQ(GF::ProcessWideCount(), 4);

    GF::ReleaseProcessWide();
    EXPECT_EQ(g_released, (std::vector<std::string>{"C", "A", "step", "B"}));
    EXPECT_EQ(GF::ProcessWideCount(), 0);
    EXPECT_FALSE(g_a.Has());
    EXPECT_FALSE(g_b.Has());
}

TEST_F(ProcessWideTest, AnObjectReleasedAloneLeavesTheListAndComesBackAtItsEnd)
{
    g_a.Get();
    g_b.Get();
    g_a.Release();
    EXPECT_EQ(GF::ProcessWideCount(), 1);
    g_a.Get();  // made afresh: now the newest

    GF::ReleaseProcessWide();
    EXPECT_EQ(g_released, (std::vector<std::string>{"A", "A", "B"}));
}

TEST_F(ProcessWideTest, ObjectsMadeWhileTheListDrainsAreDrainedToo)
{
    g_b.Get();
    g_a.Get();
    g_bAsksForA = true;

    // A goes first; B's destructor makes a fresh A, which goes as well.
    GF::ReleaseProcessWide();
    EXPECT_EQ(GF::ProcessWideCount(), 0);
    EXPECT_FALSE(g_a.Has());
    EXPECT_EQ(g_released, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(ProcessWideTest, ReleaseIfLeavesAnotherObjectInPlace)
{
    const GF::THolder<CNoted<'A'>> first = g_a.Get();
    g_a.Release();
    const GF::THolder<CNoted<'A'>> second = g_a.Get();
    g_a.ReleaseIf(first.Get());
    EXPECT_EQ(g_a.Peek().Get(), second.Get());
    g_a.ReleaseIf(second.Get());
    EXPECT_FALSE(g_a.Has());
}

}  // namespace
