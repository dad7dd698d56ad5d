#include "framework/resources/ResourceCache.h"

#include <gtest/gtest.h>

#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/resources/Resource.h"
#include "framework/resources/ResourceReader.h"
#include "platform/PngImage.h"
#include "tests/support/ScopedEngine.h"
#include "tests/support/TempDir.h"

using GF::THolder;
using GF::Eng::CEngSpriteInfo;
using GF::Eng::CResource;
using GF::Eng::CResourceCache;
using GF::Eng::CResourceReader;

namespace {

// A cache (not the process-wide one) with textures "Texture\0".."Texture\5";
// textures 0 to 4 have images, 5 has none.
class ResourceCacheTest : public RecordingEngineTest {
protected:
    ResourceCacheTest()
    {
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(cache->AddTexture("tex" + std::to_string(i), "Texture\\" + std::to_string(i)), i);
            if (i < 5)
                engine.AddTexture("Texture\\" + std::to_string(i) + ".png", 16, 16);
        }
        for (int i : {0, 1, 2, 2, 5})
            cache->AddToGroup("interfaces", i);
        cache->AddToGroup("main_menu", 3);
    }

    // The start-up loop, with a cap so that a hang shows as a failure.
    int LoadUntilComplete()
    {
        int steps = 0;
        while (cache->GetProgress() < 1.0f && steps < 100) {
            cache->LoadNext();
            ++steps;
        }
        return steps;
    }

    THolder<CResourceCache> cache{new CResourceCache()};
};

TEST_F(ResourceCacheTest, GetTextureLoadsOnceAndCountsOnce)
{
    EXPECT_EQ(cache->GetTexture(-1), 0u);
    EXPECT_EQ(cache->GetLoadedCount(), 0);
    EXPECT_TRUE(engine.LogLines().empty());

    const EngTexture first = cache->GetTexture(1);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(engine.ContainsLog("Texture 1 now loading"));
    EXPECT_EQ(engine.TextureName(first), "Texture\\1.png");
    EXPECT_EQ(cache->GetLoadedCount(), 1);
    EXPECT_EQ(cache->GetLoadSetSize(), 1u);

    engine.ClearRecords();
    EXPECT_EQ(cache->GetTexture(1), first);
    EXPECT_TRUE(engine.LogLines().empty());
    EXPECT_EQ(engine.CountCalls("Texture_Load"), 0);
    EXPECT_EQ(cache->GetLoadedCount(), 1);
    EXPECT_EQ(cache->GetTextureObject(1)->GetGroup(), "tex1");
}

TEST_F(ResourceCacheTest, FailingTextureIsTriedAgainButCountedOnce)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        engine.ClearRecords();
        EXPECT_EQ(cache->GetTexture(5), 0u);
        EXPECT_TRUE(engine.ContainsLog("Texture 5 now loading")) << attempt;
        EXPECT_EQ(cache->GetLoadedCount(), 1) << attempt;
    }
    // Past the list: nothing loads, nothing is counted.
    engine.ClearRecords();
    EXPECT_EQ(cache->GetTexture(6), 0u);
    EXPECT_EQ(cache->GetTexture(1 << 30), 0u);
    EXPECT_EQ(engine.CountCalls("Texture_Load"), 0);
    EXPECT_EQ(cache->GetLoadSetSize(), 1u);
}

TEST_F(ResourceCacheTest, GroupLoadsOneTexturePerStepUpToProgressOne)
{
    ASSERT_NE(cache->FindGroup("interfaces"), nullptr);
    EXPECT_EQ(cache->FindGroup("interfaces")->size(), 4u);  // texture 2 twice, kept once

    cache->RequestGroup("no_such_group");
    EXPECT_EQ(cache->GetRequestedCount(), 0u);
    cache->RequestGroup("interfaces");
    EXPECT_EQ(cache->GetRequestedCount(), 4u);
    cache->StartRequested();
    EXPECT_EQ(cache->GetRequestedCount(), 0u);

    const std::vector<float> expected = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (size_t step = 0; step < expected.size(); ++step) {
        EXPECT_FLOAT_EQ(cache->GetProgress(), expected[step]) << step;
        cache->LoadNext();
    }
    cache->LoadNext();  // at the end: nothing
    EXPECT_FLOAT_EQ(cache->GetProgress(), 1.0f);
    EXPECT_EQ(engine.CountCalls("Texture_Load"), 4);  // 0, 1, 2 and the missing 5
    for (int i : {0, 1, 2})
        EXPECT_TRUE(cache->GetTextureObject(i)->IsLoaded()) << i;
    EXPECT_FALSE(cache->GetTextureObject(3)->IsLoaded());
}

TEST_F(ResourceCacheTest, OnDemandLoadsStillLetTheGroupReachExactlyOne)
{
    // Each case loads some textures on demand at a point of the group load;
    // the progress must reach exactly 1 within one step per entry.
    const struct {
        const char* what;
        std::vector<int> before;  // on demand before StartRequested
        std::vector<int> during;  // on demand after StartRequested, before any step
        int loads;                // engine loads in all
    } cases[] = {
        {"none", {}, {}, 4},
        {"part of the group before", {0, 2}, {}, 4},
        {"others before", {3, 4}, {}, 6},
        {"group textures after the start", {}, {1, 2}, 4},
        {"the failing texture before", {5}, {}, 4},
        {"the failing texture after the start", {}, {5}, 4},
        {"everything after the start", {}, {0, 1, 2, 5, 3}, 5},
    };
    for (const auto& c : cases) {
        cache->UnloadAll();
        engine.ClearRecords();
        for (int i : c.before)
            cache->GetTexture(i);
        cache->RequestGroup("interfaces");
        cache->StartRequested();
        for (int i : c.during)
            cache->GetTexture(i);
        const int steps = LoadUntilComplete();
        EXPECT_FLOAT_EQ(cache->GetProgress(), 1.0f) << c.what;
        EXPECT_LE(steps, static_cast<int>(cache->GetLoadSetSize())) << c.what;
        EXPECT_EQ(cache->GetLoadedCount(), static_cast<int>(cache->GetLoadSetSize())) << c.what;
        EXPECT_EQ(engine.CountCalls("Texture_Load"), c.loads) << c.what;
    }
}

// A texture that failed on demand is counted as done: a group load that
// reaches it before its other entries does not try it again.
TEST_F(ResourceCacheTest, GroupLoadSkipsATextureThatAlreadyFailed)
{
    ASSERT_EQ(cache->AddTexture("tex6", "Texture\\6"), 6);
    engine.AddTexture("Texture\\6.png", 16, 16);
    cache->AddToGroup("late", 5);
    cache->AddToGroup("late", 6);
    EXPECT_EQ(cache->GetTexture(5), 0u);
    engine.ClearRecords();
    cache->LoadGroup("late");
    EXPECT_FLOAT_EQ(cache->GetProgress(), 1.0f);
    EXPECT_TRUE(cache->GetTextureObject(6)->IsLoaded());
    EXPECT_EQ(engine.CountCalls("Texture_Load"), 1);
}

TEST_F(ResourceCacheTest, EntriesWithoutATextureCountAsDone)
{
    cache->AddToGroup("odd", -1);
    cache->AddToGroup("odd", 99);
    cache->AddToGroup("odd", 4);
    cache->LoadGroup("odd");
    EXPECT_FLOAT_EQ(cache->GetProgress(), 1.0f);
    EXPECT_TRUE(cache->GetTextureObject(4)->IsLoaded());
    EXPECT_EQ(engine.CountCalls("Texture_Load"), 1);
}

// A PNG of width x height pixels all of one colour (B, G, R, A packed).
std::vector<uint8_t> FlatPng(int width, int height, uint32_t bgra)
{
    const std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), bgra);
    std::vector<uint8_t> png;
    EXPECT_TRUE(PngImage::Encode(pixels.data(), width, height, static_cast<size_t>(width) * 4, true, png));
    return png;
}

TEST_F(ResourceCacheTest, PreloadDecodesTheNamedTexturesAndTheirFirstUseTakesThePixels)
{
    constexpr uint32_t kRed = 0xFFFF0000u;
    engine.AddFile("Texture\\0.png", FlatPng(2, 2, kRed));
    engine.AddFile("Texture\\1.png", FlatPng(3, 2, kRed));
    engine.AddFile("Texture\\3.png", std::string("not a picture"));
    engine.AddFile("Texture\\4.png", FlatPng(3, 2, kRed));
    ASSERT_NE(cache->GetTexture(4), 0u);

    // tex1 and tex0 preload; tex3 does not decode, tex2 has no file, tex4
    // is loaded already and "tex9" names no texture.
    EXPECT_EQ(cache->PreloadTextures({"tex3", "tex1", "tex9", "tex4", "tex2", "tex0"}), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cache->GetTextureObject(i)->IsPreloaded(), i == 0 || i == 1) << i;

    engine.ClearRecords();
    const EngTexture preloaded = cache->GetTexture(1);
    ASSERT_NE(preloaded, 0u);
    EXPECT_TRUE(engine.TextureLoads().empty());
    EXPECT_EQ(engine.Texture_GetWidth(preloaded, true), 3);
    EXPECT_EQ(engine.TexturePixel(preloaded, 2, 1), kRed);
    EXPECT_TRUE(engine.ContainsLog("Texture 1 now loading"));

    // One that did not preload loads the usual way.
    engine.ClearRecords();
    EXPECT_NE(cache->GetTexture(3), 0u);
    EXPECT_EQ(engine.TextureLoads(), std::vector<std::string>{"Texture\\3.png"});

    // Pixels no load took are given back; the texture then loads as usual.
    cache->DropPreloads();
    EXPECT_FALSE(cache->GetTextureObject(0)->IsPreloaded());
    engine.ClearRecords();
    EXPECT_NE(cache->GetTexture(0), 0u);
    EXPECT_EQ(engine.TextureLoads(), std::vector<std::string>{"Texture\\0.png"});
}

// A level's groups made before its first frame: the PNGs decode beside
// the level's own load (on loader threads or, without any, on the calling
// thread), a texture that load made itself is not made again, a picture
// that does not decode loads the usual way and another group is left.
TEST_F(ResourceCacheTest, GroupsLoadedAheadAreMadeAfterTheLoadBesideThemWithoutMakingATextureTwice)
{
    constexpr uint32_t kGreen = 0xFF00FF00u;
    for (const int threads : {0, 2}) {
        SCOPED_TRACE(threads);
        THolder<CResourceCache> level(new CResourceCache());
        for (int i = 0; i < 6; ++i)
            level->AddTexture("tex" + std::to_string(i), "Texture\\" + std::to_string(i));
        for (int i : {0, 1, 2, 5})
            level->AddToGroup("interfaces", i);
        level->AddToGroup("main_menu", 3);
        engine.AddFile("Texture\\0.png", FlatPng(2, 2, kGreen));
        engine.AddFile("Texture\\1.png", FlatPng(3, 2, kGreen));
        engine.AddFile("Texture\\2.png", std::string("not a picture"));
        engine.ClearRecords();
        int loads = 0;
        const int made = level->LoadGroupsAhead({"interfaces", "no such group"}, threads, [&] {
            ++loads;
            EXPECT_NE(level->GetTexture(1), 0u);
        });
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(made, 1);
        // Texture 1 was loaded by the level itself, texture 2 (which does
        // not decode) and texture 5 (no file: it fails) the usual way;
        // texture 0 from the pixels decoded ahead, made once.
        EXPECT_EQ(engine.TextureLoads(),
                  (std::vector<std::string>{"Texture\\1.png", "Texture\\2.png", "Texture\\5.png"}));
        EXPECT_EQ(engine.CountCalls("Texture_CreateWith"), 1);
        const EngTexture ahead = level->GetTextureObject(0)->GetTexture();
        ASSERT_NE(ahead, 0u);
        EXPECT_EQ(engine.TexturePixel(ahead, 1, 1), kGreen);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(level->GetTextureObject(i)->IsLoaded(), i <= 2) << i;
        // Every entry of the group counts, the one without a picture too.
        EXPECT_FLOAT_EQ(level->GetProgress(), 1.0f);
        EXPECT_EQ(level->GetLoadSetSize(), 4u);
        // Nothing else is left to make: a second load only tries the
        // failing one again, as its first use would.
        engine.ClearRecords();
        EXPECT_EQ(level->LoadGroupsAhead({"interfaces"}, threads, nullptr), 0);
        EXPECT_EQ(engine.TextureLoads(), std::vector<std::string>{"Texture\\5.png"});
        EXPECT_EQ(engine.CountCalls("Texture_CreateWith"), 0);
        level->Shutdown();
    }
}

TEST_F(ResourceCacheTest, PreloadByIndexDecodesOnlyWhatIsNotLoadedAndTheFirstUseTakesThePixels)
{
    constexpr uint32_t kBlue = 0xFF0000FFu;
    engine.AddFile("Texture\\1.png", FlatPng(3, 2, kBlue));
    engine.AddFile("Texture\\4.png", FlatPng(2, 2, kBlue));
    ASSERT_NE(cache->GetTexture(4), 0u);

    // Indices outside the list, a loaded texture and one without a file
    // are passed over; asking twice decodes once.
    for (const int index : {-1, 1, 1, 2, 4, 99})
        cache->PreloadTexture(index);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cache->GetTextureObject(i)->IsPreloaded(), i == 1) << i;
    // What the start-up preloaded is given back after the first frame;
    // this waits for its use.
    cache->DropPreloads();
    EXPECT_TRUE(cache->GetTextureObject(1)->IsPreloaded());

    engine.ClearRecords();
    const EngTexture preloaded = cache->GetTexture(1);
    ASSERT_NE(preloaded, 0u);
    EXPECT_TRUE(engine.TextureLoads().empty());
    EXPECT_EQ(engine.TexturePixel(preloaded, 2, 1), kBlue);
}

TEST_F(ResourceCacheTest, UnloadAllFreesEveryTextureAndLaterRequestsReload)
{
    cache->LoadGroup("interfaces");
    const EngTexture before = cache->GetTexture(3);
    ASSERT_NE(before, 0u);
    EXPECT_EQ(engine.LiveTextureCount(), 4u);

    cache->UnloadAll();
    EXPECT_EQ(engine.LiveTextureCount(), 0u);
    EXPECT_EQ(cache->GetLoadSetSize(), 0u);
    EXPECT_EQ(cache->GetLoadedCount(), 0);
    // Nothing left to load is complete, not 0 ÷ 0.
    EXPECT_FLOAT_EQ(cache->GetProgress(), 1.0f);
    cache->LoadNext();  // nothing to do, no crash

    const EngTexture after = cache->GetTexture(3);
    EXPECT_NE(after, 0u);
    EXPECT_NE(after, before);
    EXPECT_EQ(cache->GetLoadedCount(), 1);
}

TEST_F(ResourceCacheTest, ProcessWideCacheShutsDownAndReleasesEverything)
{
    THolder<CResourceCache> shared = CResourceCache::Instance();
    EXPECT_EQ(CResourceCache::Instance().Get(), shared.Get());
    shared->AddTexture("a", "Texture\\0");
    shared->AddTexture("b", "Texture\\1");
    shared->AddToGroup("interfaces", 0);
    shared->AddToGroup("interfaces", 1);
    shared->LoadGroup("interfaces");
    EXPECT_EQ(engine.LiveTextureCount(), 2u);

    shared->Shutdown();
    EXPECT_EQ(engine.LiveTextureCount(), 0u);
    EXPECT_EQ(shared->GetTextureCount(), 0);
    EXPECT_EQ(shared->FindGroup("interfaces"), nullptr);
    EXPECT_FLOAT_EQ(shared->GetProgress(), 1.0f);
    // The singleton is gone: the next request makes a new, empty cache.
    THolder<CResourceCache> next = CResourceCache::Instance();
    EXPECT_NE(next.Get(), shared.Get());
    EXPECT_EQ(next->GetTextureCount(), 0);
    next->Shutdown();

    // Dropping the last holder during Shutdown is safe.
    shared.Reset();
    CResourceCache::Instance()->Shutdown();
    EXPECT_TRUE(engine.Misuses().empty());
}

// Each test starts from an empty process-wide cache.
class RegistryWithCache : public RecordingEngineTest {
protected:
    RegistryWithCache() { CResourceCache::Instance()->Shutdown(); }
};

TEST_F(RegistryWithCache, ImagesTakeTheirTexturesFromTheProcessWideCache)
{
    engine.AddTexture("Texture\\0.png", 32, 32);
    THolder<CResourceCache> cache = CResourceCache::Instance();
    ASSERT_EQ(cache->AddTexture("logo", "Texture\\0"), 0);
    THolder<CResource> registry(new CResource());
    registry->AddImage(THolder<CEngSpriteInfo>(new CEngSpriteInfo("logo", 0, 4, 4, 8, 8)));

    auto first = registry->GetImage(0);
    auto second = registry->GetImage("logo");
    ASSERT_TRUE(first && second);
    const EngTexture texture = first->GetSprite()->Sprite().GetTexture();
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(second->GetSprite()->Sprite().GetTexture(), texture);
    EXPECT_EQ(engine.CountCalls("Texture_Load"), 1);

    registry->UnloadTextures();
    EXPECT_FALSE(engine.IsTextureLive(texture));
    EXPECT_FALSE(cache->GetTextureObject(0)->IsLoaded());

    registry->Clear();
    EXPECT_TRUE(engine.ContainsLog("-------------------------------Texture--------------------------"));
    EXPECT_EQ(cache->GetTextureCount(), 0);
    EXPECT_NE(CResourceCache::Instance().Get(), cache.Get());
    CResourceCache::Instance()->Shutdown();
}

TEST_F(RegistryWithCache, SampleContentGroupLoadsCompletely)
{
    const std::string content = ContentDir();
    const std::filesystem::path source = std::filesystem::path(content) / "Animation" / "effects.as";
    std::ifstream in(source, std::ios::binary);
    ASSERT_TRUE(in) << source;
    std::stringstream text;
    text << in.rdbuf();
    engine.AddFile("Animation\\effects.as", text.str());
    engine.SetUnknownTextureSize(16, 16);

    TempDir dir;
    THolder<CResource> registry(new CResource());
    THolder<CResourceReader> reader(new CResourceReader(registry.Get()));
    reader->SetByteCodePath(dir / "effects.bs");
    ASSERT_TRUE(reader->Load());
    ASSERT_TRUE(reader->FillResource());
    reader.Reset();

    THolder<CResourceCache> cache = CResourceCache::Instance();
    ASSERT_GT(cache->GetTextureCount(), 0);
    EXPECT_EQ(cache->GetTextureObject(0)->GetFileName(), "Texture\\0");
    const std::set<int>* group = cache->FindGroup("interfaces");
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(group->empty());

    // One sprite of the group was already shown before the start-up load.
    registry->GetImage(0);
    cache->LoadGroup("interfaces");
    EXPECT_FLOAT_EQ(cache->GetProgress(), 1.0f);
    for (int index : *group)
        EXPECT_TRUE(cache->GetTextureObject(index)->IsLoaded()) << index;

    registry->Clear();
    EXPECT_EQ(engine.LiveTextureCount(), 0u);
}

}  // namespace
