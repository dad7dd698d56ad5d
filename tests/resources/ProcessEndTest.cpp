#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "framework/core/SmallBlocks.h"
#include "framework/resources/EngSprite.h"
#include "tests/support/ChildRun.h"

namespace {

// Sprites and small blocks a process still holds as it exits: freed by a
// static destructor registered before any of the library's own (its
// priority makes it first to be made, so last to go), after every other
// static object of the process is gone.
struct LateHeld {
    GF::Eng::CEngSprite* sprites[3] = {};
    void* small = nullptr;
    ~LateHeld()
    {
        for (GF::Eng::CEngSprite*& sprite : sprites) {
            delete sprite;
            sprite = nullptr;
        }
        GF::FreeSmall(small, 24);
    }
};
__attribute__((init_priority(101))) LateHeld g_lateHeld;

}  // namespace

// A process that ends normally with sprites alive frees them into pools that
// are still there: the sanitizers find neither a write into a dead pool nor
// a block left behind (the child's exit status says so).
TEST(ProcessEnd, ObjectsFreedAfterEveryStaticDestructorGoBackToLivePools)
{
    std::fflush(nullptr);
    const int status = RunInChild([] {
        for (GF::Eng::CEngSprite*& sprite : g_lateHeld.sprites)
            sprite = new GF::Eng::CEngSprite(0, 0.0f, 0.0f, 4.0f, 4.0f);
        // The pools keep blocks at exit too: one sprite and one small block
        // dropped now.
        delete new GF::Eng::CEngSprite(0, 0.0f, 0.0f, 1.0f, 1.0f);
        GF::FreeSmall(GF::AllocateSmall(24), 24);
        g_lateHeld.small = GF::AllocateSmall(24);
        std::exit(0);
        return 1;
    });
    EXPECT_EQ(status, 0) << "the process did not end cleanly (a sanitizer report is above)";
}
