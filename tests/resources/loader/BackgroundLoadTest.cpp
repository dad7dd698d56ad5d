// The resource descriptions loaded on a thread of their own (StartLoadAll,
// taken by LoadAll): the registry comes out as a load on the caller's thread
// fills it; a script that does not build leaves it empty either way; Clear
// waits for a load still running; the first screen's pictures named to the
// load are decoded on its thread and taken by their first use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/resources/Resource.h"
#include "framework/resources/ResourceCache.h"
#include "platform/PngImage.h"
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
    engine.AddFile("Binary\\textdata.txt",
                   TempDir::ReadFile(std::filesystem::path(ContentDir()) / "Binary" / "textdata.txt"));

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
    EXPECT_FALSE(registry->LoadAll());
    EXPECT_EQ(registry->GetModuleCount(), 0);
    EXPECT_TRUE(registry->Images().empty());

    // Cleared while the load may still run: Clear waits for it, and the
    // registry is empty afterwards.
    registry->StartLoadAll();
    registry->Clear();
    EXPECT_EQ(registry->GetModuleCount(), 0);
}

// The colour of the PNG served for "Texture\\<n>": one per file number.
uint32_t FileColour(int n)
{
    return 0xFF000000u | static_cast<uint32_t>(n) * 0x010305u;
}

TEST_F(BackgroundLoad, NamedTexturesAreDecodedOnTheLoadThreadAndTheirFirstUseTakesThem)
{
    const std::string script = TempDir::ReadFile(std::filesystem::path(ContentDir()) / "Animation" / "effects.as");
    PPP_REQUIRE_CONTENT(!script.empty());
    engine.AddFile("Animation\\effects.as", script);
    constexpr int kFiles = 256;
    for (int n = 0; n < kFiles; ++n) {
        const std::vector<uint32_t> pixels(4, FileColour(n));
        std::vector<uint8_t> png;
        ASSERT_TRUE(PngImage::Encode(pixels.data(), 2, 2, 8, true, png));
        engine.AddFile("Texture\\" + std::to_string(n) + ".png", png);
    }

    engine.AddFile("Binary\\textdata.txt",
                   TempDir::ReadFile(std::filesystem::path(ContentDir()) / "Binary" / "textdata.txt"));
    THolder<CResource> registry(new CResource());
    registry->StartLoadAll({"splash_back", "no such texture", "title"});
    EXPECT_TRUE(registry->LoadAll());
    const THolder<CResourceCache> cache = CResourceCache::Instance();
    std::vector<int> preloaded;
    for (int i = 0; i < cache->GetTextureCount(); ++i)
        if (cache->GetTextureObject(i)->IsPreloaded())
            preloaded.push_back(i);
    ASSERT_EQ(preloaded.size(), 2u);
    EXPECT_EQ(cache->GetTextureObject(preloaded[0])->GetGroup(), "splash_back");
    EXPECT_EQ(cache->GetTextureObject(preloaded[1])->GetGroup(), "title");

    engine.ClearRecords();
    for (const int index : preloaded) {
        const std::string file = cache->GetTextureObject(index)->GetFileName();
        ASSERT_EQ(file.rfind("Texture\\", 0), 0u) << file;
        const int n = std::stoi(file.substr(8));
        ASSERT_LT(n, kFiles) << file;
        const EngTexture texture = cache->GetTexture(index);
        ASSERT_NE(texture, 0u) << file;
        EXPECT_EQ(engine.TexturePixel(texture, 1, 1), FileColour(n)) << file;
    }
    EXPECT_TRUE(engine.TextureLoads().empty());
    EXPECT_TRUE(engine.ResourceRequests().empty());
    registry->Clear();
}

}  // namespace
