// The resource descriptions loaded on a thread of their own (StartLoadAll,
// taken by LoadAll): the registry comes out as a load on the caller's thread
// fills it; a script that does not build leaves it empty either way; Clear
// waits for a load still running.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/resources/Resource.h"
#include "framework/resources/ResourceCache.h"
#include "tests/support/RequireContent.h"
#include "tests/support/ScopedEngine.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

using namespace GF;
using namespace GF::Eng;

namespace {

// What a load put into the registry and the texture cache.
struct Filled {
    std::vector<std::string> modules;
    std::vector<int> animations;
    size_t images = 0;
    size_t fonts = 0;
    size_t sounds = 0;
    int texts = 0;
    int textures = 0;

    bool operator==(const Filled&) const = default;
};

Filled Take(CResource& registry)
{
    Filled filled;
    for (int i = 0; i < registry.GetModuleCount(); ++i) {
        filled.modules.push_back(registry.GetModuleName(i));
        filled.animations.push_back(registry.GetAnimationCount(filled.modules.back()));
    }
    filled.images = registry.Images().size();
    filled.fonts = registry.Fonts().size();
    filled.sounds = registry.SoundNames().size();
    filled.texts = registry.GetTextDescriptionCount();
    filled.textures = CResourceCache::Instance()->GetTextureCount();
    return filled;
}

using BackgroundLoad = RecordingEngineTest;

TEST_F(BackgroundLoad, FillsTheRegistryAsALoadOnTheCallersThread)
{
    const std::string script = TempDir::ReadFile(std::filesystem::path(ContentDir()) / "Animation" / "effects.as");
    PPP_REQUIRE_CONTENT(!script.empty());
    engine.AddFile("Animation\\effects.as", script);

    THolder<CResource> here(new CResource());
    EXPECT_TRUE(here->LoadAll());
    const Filled expected = Take(*here);
    here->Clear();
    ASSERT_FALSE(expected.modules.empty());
    ASSERT_GT(expected.textures, 0);

    THolder<CResource> background(new CResource());
    background->StartLoadAll();
    EXPECT_TRUE(background->LoadAll());
    EXPECT_TRUE(Take(*background) == expected);
    background->Clear();
    EXPECT_EQ(background->GetModuleCount(), 0);
}

TEST_F(BackgroundLoad, AScriptThatDoesNotBuildLeavesTheRegistryEmptyAndClearWaits)
{
    engine.AddFile("Animation\\effects.as", std::string("void Start( { r.CreateModule(\"broken\"); }"));
    THolder<CResource> registry(new CResource());
    registry->StartLoadAll();
    EXPECT_TRUE(registry->LoadAll());
    EXPECT_EQ(registry->GetModuleCount(), 0);
    EXPECT_TRUE(registry->Images().empty());

    // Cleared while the load may still run: Clear waits for it, and the
    // registry is empty afterwards.
    registry->StartLoadAll();
    registry->Clear();
    EXPECT_EQ(registry->GetModuleCount(), 0);
}

}  // namespace
