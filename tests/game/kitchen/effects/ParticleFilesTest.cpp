/*
 * Tests CParticleFiles, which keeps the parsed content of particle effect files so that effects
 * made through it read each file once and each get their own copy of what it holds. Each test
 * gives the recording engine byte images through AddFile, makes effects with CParticle::Create
 * with or without the kept files, and counts the engine's resource requests and log lines to tell
 * a fresh read from a reuse. GuidedEffectFile lays out a header and its guide points as one file
 * image. StillHeader gives effects with zero vertical velocity and spread, one fixed lifetime and
 * full alpha at both ends.
 */
#include "game/common/effects/ParticleFiles.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/resources/ResourceCache.h"
#include "game/common/effects/Particle.h"
#include "tests/support/ScopedEngine.h"

namespace {

using Header = CParticleManager::Header;

// Builds the header followed directly by the points' raw bytes, with guidePointCount overwritten
// to match; two points give sizeof(Header) + 2 * sizeof(GuidePoint) bytes, and no points give the
// header alone.
std::vector<uint8_t> GuidedEffectFile(const Header& header, const std::vector<CParticleManager::GuidePoint>& points = {})
{
    Header h = header;
    h.guidePointCount = static_cast<int32_t>(points.size());
    std::vector<uint8_t> bytes(sizeof(Header) + points.size() * sizeof(CParticleManager::GuidePoint));
    std::memcpy(bytes.data(), &h, sizeof h);
    // The copy is skipped for no points, since data() of an empty vector need not point anywhere.
    if (!points.empty())
        std::memcpy(bytes.data() + sizeof h, points.data(), points.size() * sizeof(CParticleManager::GuidePoint));
    return bytes;
}

Header StillHeader(float rate)
{
    Header h;
    h.emissionRate = rate;
    h.lifetimeMin = h.lifetimeMax = 10.0f;
    h.velocityY = 0.0f;
    h.spreadY = 0.0f;
    h.startColour[3] = h.endColour[3] = 255.0f;
    return h;
}

class ParticleFilesTest : public RecordingEngineTest {
protected:
    // Counts the requests for exactly this path; the whole string must match, so other files'
    // reads do not count.
    size_t Requests(const std::string& path) const
    {
        const auto& asked = engine.ResourceRequests();
        return static_cast<size_t>(std::count(asked.begin(), asked.end(), path));
    }
};

TEST_F(ParticleFilesTest, EffectsOfOneKeptFileAreIndependentCopiesOfIt)
{
    Header h = StillHeader(50.0f);
    h.blend = 5;
    engine.AddFile("fx/steam.fgp", GuidedEffectFile(h, {{0, 0, 0.1f, 0, 0}, {100, 50, 2.0f, 0, 0}}));
    CParticleFiles files;
    GF::THolder<CParticle> read = CParticle::Create("fx/steam.fgp", -1.0f, false);
    GF::THolder<CParticle> first = CParticle::Create(files, "fx/steam.fgp", -1.0f, false);
    GF::THolder<CParticle> second = CParticle::Create(files, "fx/steam.fgp", 2.0f, true);
    // Two requests: one from the plain Create and one from the first Create through the kept
    // files; the second kept Create adds none.
    EXPECT_EQ(Requests("fx/steam.fgp"), 2u) << "the kept file is read once";
    ASSERT_TRUE(files.Keeps("fx/steam.fgp"));

    // Each holds what a plain read of the file gives.
    for (const CParticle* effect : {first.Get(), second.Get()}) {
        // Raw bytes are compared, so every header field must equal what a plain read produced.
        EXPECT_EQ(std::memcmp(&effect->GetHeader(), &read->GetHeader(), sizeof(Header)), 0);
        ASSERT_EQ(effect->GetGuidePointCount(), 2);
        EXPECT_FLOAT_EQ(effect->GetGuidePoint(1).x, 100.0f);
    }
    // The second effect was made with a lifetime of 2.0, which a kept file does not override.
    EXPECT_FLOAT_EQ(second->GetRemainingLifetime(), 2.0f);

    // Changing one effect changes neither the other nor the next one made.
    first->SetPosition(20.0f, 10.0f);
    // The edit reaches only the first effect's header, which the later checks on the second and
    // third effects prove.
    first->EditHeader().emissionRate = 0.0f;
    first->Update(100.0f);
    second->Update(100.0f);
    EXPECT_EQ(first->GetLiveCount(), 0);
    // A rate of 50 over an update of 100 gives 5 live particles, while the first effect, with its
    // rate set to 0, has none.
    EXPECT_EQ(second->GetLiveCount(), 5);
    EXPECT_FLOAT_EQ(second->GetGuidePoint(1).velocityX, 0.0f);
    GF::THolder<CParticle> third = CParticle::Create(files, "fx/steam.fgp", -1.0f, false);
    // The third effect starts from the kept file, not from the first effect's edited header or its
    // moved position.
    EXPECT_FLOAT_EQ(third->GetHeader().emissionRate, 50.0f);
    EXPECT_FLOAT_EQ(third->GetGuidePoint(0).x, 0.0f);
    EXPECT_EQ(Requests("fx/steam.fgp"), 2u);
}

TEST_F(ParticleFilesTest, DamagedFileIsLoggedWhenReadAndItsRepairIsKept)
{
    Header h = StillHeader(10.0f);
    // The NaN velocity and the colour channel of 900 make this header damaged.
    h.velocityX = std::numeric_limits<float>::quiet_NaN();
    h.startColour[0] = 900.0f;
    engine.AddFile("fx/broken.fgp", GuidedEffectFile(h));
    engine.AddFile("fx/short.fgp", std::string(20, 'x'));
    CParticleFiles files;
    GF::THolder<CParticle> a = CParticle::Create(files, "fx/broken.fgp", -1.0f, false);
    const auto logged = [&](const std::string& part) {
        return std::count_if(engine.LogLines().begin(), engine.LogLines().end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    // Reading the damaged file logs its path once.
    EXPECT_EQ(logged("fx/broken.fgp"), 1);
    GF::THolder<CParticle> b = CParticle::Create(files, "fx/broken.fgp", -1.0f, false);
    for (const CParticle* effect : {a.Get(), b.Get()}) {
        // Both effects carry the repair: velocityX back to the default header's value and the
        // colour brought to 255, so the kept copy holds the repaired header.
        EXPECT_FLOAT_EQ(effect->GetHeader().velocityX, Header{}.velocityX);
        EXPECT_FLOAT_EQ(effect->GetHeader().startColour[0], 255.0f);
    }

    // A file shorter than its header leaves the defaults, kept or not.
    GF::THolder<CParticle> s1 = CParticle::Create(files, "fx/short.fgp", -1.0f, false);
    GF::THolder<CParticle> s2 = CParticle::Create(files, "fx/short.fgp", -1.0f, false);
    // Two Creates, one log line: a file too short for its header is logged when read and not
    // again.
    EXPECT_EQ(logged("fx/short.fgp"), 1);
    const CParticleManager defaults;
    for (const CParticle* effect : {s1.Get(), s2.Get()}) {
        EXPECT_EQ(std::memcmp(&effect->GetHeader(), &defaults.GetHeader(), sizeof(Header)), 0);
        // With no points read, guide point 0 still answers, with duration 0.1.
        EXPECT_FLOAT_EQ(effect->GetGuidePoint(0).duration, 0.1f);
    }
}

TEST_F(ParticleFilesTest, MissingFileIsNotKeptAndIsReadOnceItAppears)
{
    CParticleFiles files;
    GF::THolder<CParticle> missing = CParticle::Create(files, "fx/later.fgp", -1.0f, false);
    const CParticleManager defaults;
    EXPECT_EQ(std::memcmp(&missing->GetHeader(), &defaults.GetHeader(), sizeof(Header)), 0);
    // A missing file is not kept, so the Load that follows asks the engine again: two requests.
    EXPECT_FALSE(files.Keeps("fx/later.fgp"));
    CParticleManager target;
    EXPECT_FALSE(files.Load(target, "fx/later.fgp"));
    EXPECT_EQ(Requests("fx/later.fgp"), 2u);
    // Missed twice through the kept files, then twice as plain effects (and
    // another file once that way): the log names each once.
    const auto named = [&](const std::string& path) {
        return std::count_if(engine.LogLines().begin(), engine.LogLines().end(), [&](const std::string& line) {
            return line.find(path) != std::string::npos && line.find("cannot be read") != std::string::npos;
        });
    };
    EXPECT_EQ(named("fx/later.fgp"), 1);
    GF::THolder<CParticle> plain = CParticle::Create("fx/later.fgp", -1.0f, false);
    EXPECT_FALSE(target.Load("fx/later.fgp"));
    // Plain reads ask again as well, making four requests, yet the log still names the path only
    // once.
    EXPECT_EQ(Requests("fx/later.fgp"), 4u);
    EXPECT_EQ(named("fx/later.fgp"), 1);
    GF::THolder<CParticle> other = CParticle::Create("fx/elsewhere.fgp", -1.0f, false);
    EXPECT_EQ(named("fx/elsewhere.fgp"), 1);

    // Once the file exists, the next Create through the kept files reads it and keeps it.
    engine.AddFile("fx/later.fgp", GuidedEffectFile(StillHeader(33.0f)));
    GF::THolder<CParticle> found = CParticle::Create(files, "fx/later.fgp", -1.0f, false);
    EXPECT_FLOAT_EQ(found->GetHeader().emissionRate, 33.0f);
    EXPECT_TRUE(files.Keeps("fx/later.fgp"));
}

TEST_F(ParticleFilesTest, APreloadedFileServesLaterEffectsWithoutBeingReadAgain)
{
    // The effect's texture loads with the file, not with the first effect.
    const GF::THolder<GF::Eng::CResourceCache> cache = GF::Eng::CResourceCache::Instance();
    const int texture = cache->AddTexture("fx_star", "Texture\\fx_star");
    Header header = StillHeader(12.0f);
    header.textureNumber = texture + 8;
    engine.AddFile("fx/hint.fgp", GuidedEffectFile(header));
    CParticleFiles files;
    // Preloading reads the file and loads its texture, so the cache counts one load before any
    // effect exists.
    EXPECT_TRUE(files.Preload("fx/hint.fgp"));
    // Asked for once: counted by the cache as loaded.
    EXPECT_EQ(cache->GetLoadedCount(), 1);
    // A preload of an absent file fails and keeps nothing.
    EXPECT_FALSE(files.Preload("fx/absent.fgp"));
    EXPECT_FALSE(files.Keeps("fx/absent.fgp"));
    EXPECT_EQ(Requests("fx/hint.fgp"), 1u);
    GF::THolder<CParticle> effect = CParticle::Create(files, "fx/hint.fgp", 2.0f, false);
    EXPECT_FLOAT_EQ(effect->GetHeader().emissionRate, 12.0f);
    // The effect is served from the preloaded file: still one request and one texture load.
    EXPECT_EQ(Requests("fx/hint.fgp"), 1u);
    EXPECT_EQ(cache->GetLoadedCount(), 1);
    // The cache is a process-wide instance, so it is shut down here before later tests use it.
    cache->Shutdown();
}

TEST_F(ParticleFilesTest, AtMostTheBoundIsKeptAndTheLongestUnusedMakesRoom)
{
    // Three more files than the bound; each file's emission rate equals its index, so a read can
    // be told from its header.
    const size_t total = CParticleFiles::kKeptFiles + 3;
    for (size_t i = 0; i < total; ++i)
        engine.AddFile("fx/" + std::to_string(i) + ".fgp", GuidedEffectFile(StillHeader(static_cast<float>(i))));
    CParticleFiles files;
    CParticleManager effect;
    for (size_t i = 0; i < CParticleFiles::kKeptFiles; ++i)
        ASSERT_TRUE(files.Load(effect, "fx/" + std::to_string(i) + ".fgp"));
    // File 0 is used again: file 1 is now the one unused longest.
    ASSERT_TRUE(files.Load(effect, "fx/0.fgp"));
    // Each of the three new loads drops the file unused longest: 1, then 2, then 3, because 0 was
    // used again.
    for (size_t i = CParticleFiles::kKeptFiles; i < total; ++i) {
        ASSERT_TRUE(files.Load(effect, "fx/" + std::to_string(i) + ".fgp"));
        EXPECT_FLOAT_EQ(effect.GetHeader().emissionRate, static_cast<float>(i));
    }
    EXPECT_EQ(files.KeptCount(), CParticleFiles::kKeptFiles);
    EXPECT_TRUE(files.Keeps("fx/0.fgp"));
    for (const char* gone : {"fx/1.fgp", "fx/2.fgp", "fx/3.fgp"})
        EXPECT_FALSE(files.Keeps(gone)) << gone;
    EXPECT_TRUE(files.Keeps("fx/4.fgp"));
    // A dropped file is read again, with what it holds now.
    engine.AddFile("fx/1.fgp", GuidedEffectFile(StillHeader(77.0f)));
    ASSERT_TRUE(files.Load(effect, "fx/1.fgp"));
    EXPECT_FLOAT_EQ(effect.GetHeader().emissionRate, 77.0f);
}

TEST_F(ParticleFilesTest, AnEffectMadeInADroppedOnesMemoryStartsAfresh)
{
    engine.AddFile("fx/busy.fgp", GuidedEffectFile(StillHeader(1000.0f)));
    CParticleFiles files;
    const void* place = nullptr;
    {
        GF::THolder<CParticle> busy = CParticle::Create(files, "fx/busy.fgp", -1.0f, false);
        busy->SetPosition(5.0f, 6.0f);
        // A rate of 1000 over an update of 500 leaves more than 100 particles alive.
        busy->Update(500.0f);
        ASSERT_GT(busy->GetLiveCount(), 100);
        // Only the address is kept; the holder releases the effect at the closing brace.
        place = busy.Get();
    }
    GF::THolder<CParticle> fresh = CParticle::Create("fx/none.fgp", -1.0f, false);
    // The new effect is expected at the same address, so any state left in that memory would show
    // below.
    EXPECT_EQ(static_cast<const void*>(fresh.Get()), place) << "the dropped effect's memory is used again";
    EXPECT_EQ(fresh->GetLiveCount(), 0);
    EXPECT_EQ(fresh->GetEmitterY(), 0.0f);
    const CParticleManager defaults;
    EXPECT_EQ(std::memcmp(&fresh->GetHeader(), &defaults.GetHeader(), sizeof(Header)), 0);
    fresh->Update(16.0f);
    // After an update of 16, the fresh effect has at most one particle.
    EXPECT_LE(fresh->GetLiveCount(), 1);
}

}  // namespace
