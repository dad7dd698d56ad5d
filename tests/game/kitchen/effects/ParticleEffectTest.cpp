/*
 * Checks the particle engine against byte images of effect files: the header, then the segment,
 * bounce-line and guide-point tables. A small builder copies the structs into a file image;
 * CParticleManager loads it, steps it with UpdateParticles and draws through the recording engine.
 * The tests cover clamped counts and values, carried-over emission fractions, the pool limit,
 * lifetime, bounces and jitter timing. Later tests drive CParticle, the scene object: its
 * interfaces, its texture taken from the resource cache, scene membership as it is shown or
 * hidden, and a limited lifetime.
 */
#include "game/common/effects/Particle.h"
#include "game/common/effects/ParticleManager.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "framework/resources/ResourceCache.h"
#include "tests/support/RecordingScene.h"
#include "tests/support/ScopedEngine.h"

namespace {

using Header = CParticleManager::Header;

// An effect file image: the header, then the three tables as declared.
std::vector<uint8_t> EffectFile(const Header& header, const std::vector<CParticleManager::Segment>& segments = {},
                                const std::vector<CParticleManager::BounceLine>& lines = {},
                                const std::vector<CParticleManager::GuidePoint>& points = {})
{
    // The header and each record are copied byte for byte, so the image follows the structs'
    // in-memory layout and the tables come in the order segments, bounce lines, guide points.
    std::vector<uint8_t> bytes(sizeof(Header));
    std::memcpy(bytes.data(), &header, sizeof header);
    auto append = [&](const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    for (const auto& s : segments)
        append(&s, sizeof s);
    for (const auto& l : lines)
        append(&l, sizeof l);
    for (const auto& g : points)
        append(&g, sizeof g);
    return bytes;
}

class ParticleManagerTest : public RecordingEngineTest {
protected:
    // A still emitter: particles live 10 s and do not move.
    static Header StillHeader(float rate)
    {
        Header h;
        h.emissionRate = rate;
        h.lifetimeMin = h.lifetimeMax = 10.0f;
        h.velocityY = 0.0f;
        h.spreadY = 0.0f;
        // Alpha is 255 at both ends, so a drawn still particle is fully opaque.
        h.startColour[3] = 255.0f;
        h.endColour[3] = 255.0f;
        return h;
    }
};

TEST_F(ParticleManagerTest, FileRoundTripKeepsHeaderAndTables)
{
    Header h = StillHeader(25.0f);
    h.blend = 3;
    h.segmentCount = 1;
    h.bounceLineCount = 2;
    h.guidePointCount = 1;
    // Each record is copied as it is declared: one segment and two bounce lines of six numbers
    // each, and one guide point of five whose second number, 8, is read back as y.
    const std::vector<uint8_t> file = EffectFile(h, {{1, 2, 3, 4, 0, 0}}, {{0, 0, 10, 0, 0, 1}, {5, 5, 6, 6, 1, 0}},
                                                 {{7, 8, 0.5f, 1, 2}});
    CParticleManager manager;
    ASSERT_TRUE(manager.LoadFromMemory(file.data(), file.size(), "round_trip"));
    EXPECT_EQ(manager.GetHeader().blend, 3);
    EXPECT_FLOAT_EQ(manager.GetHeader().emissionRate, 25.0f);
    EXPECT_EQ(manager.GetSegmentCount(), 1);
    EXPECT_EQ(manager.GetBounceLineCount(), 2);
    EXPECT_EQ(manager.GetGuidePointCount(), 1);
    EXPECT_FLOAT_EQ(manager.GetGuidePoint(0).y, 8.0f);
}

TEST_F(ParticleManagerTest, DamagedFilesAreReadOnlyAsFarAsTheyAreSound)
{
    struct Case {
        const char* name;
        int32_t segments, lines, points;
        size_t cutBytes;  // taken off the end of the file
        int wantSegments, wantLines, wantPoints;
    };
    // The expected counts are what the loader keeps. Negative counts become 0, and 41 is cut to
    // the 40 slots. In the last case, three guide points of 20 bytes lose 20 bytes at the end, so
    // only 2 are read.
    const Case cases[] = {
        {"negative counts", -5, -1, -100, 0, 0, 0, 0},
        {"counts above the 40 slots", 41, 0, 0, 0, 40, 0, 0},
        {"huge count, tables run past the file", 0x7fffffff, 0, 0, 0, 40, 0, 0},
        {"last table cut short", 0, 0, 3, 20, 0, 0, 2},
    };
    for (const Case& c : cases) {
        Header h = StillHeader(10.0f);
        h.segmentCount = c.segments;
        h.bounceLineCount = c.lines;
        h.guidePointCount = c.points;
        // At most 45 segments are written, so the huge count writes 45 records, not 0x7fffffff.
        // The loader still keeps only 40.
        std::vector<CParticleManager::Segment> segments(static_cast<size_t>(std::max(0, std::min(c.segments, 45))));
        std::vector<CParticleManager::GuidePoint> points(static_cast<size_t>(std::max(0, c.points)));
        std::vector<uint8_t> file = EffectFile(h, segments, {}, points);
        // A cut of 0 leaves the image whole.
        file.resize(file.size() - c.cutBytes);
        CParticleManager manager;
        EXPECT_TRUE(manager.LoadFromMemory(file.data(), file.size(), c.name)) << c.name;
        EXPECT_EQ(manager.GetSegmentCount(), c.wantSegments) << c.name;
        EXPECT_EQ(manager.GetBounceLineCount(), c.wantLines) << c.name;
        EXPECT_EQ(manager.GetGuidePointCount(), c.wantPoints) << c.name;
    }
}

TEST_F(ParticleManagerTest, ShortFileKeepsTheDefaultsAndNotANumberIsReplaced)
{
    const Header defaults;
    Header h = StillHeader(10.0f);
    std::vector<uint8_t> file = EffectFile(h);
    CParticleManager shortOne;
    // Only 159 bytes are given, and the header is expected to keep its defaults rather than take
    // the partial bytes.
    shortOne.LoadFromMemory(file.data(), 159, "short");
    EXPECT_FLOAT_EQ(shortOne.GetHeader().emissionRate, defaults.emissionRate);
    EXPECT_FLOAT_EQ(shortOne.GetHeader().velocityY, defaults.velocityY);

    // Values that are not finite are expected to fall back to the defaults.
    h.emissionRate = std::nanf("");
    h.lifetimeMax = INFINITY;
    file = EffectFile(h);
    CParticleManager broken;
    broken.LoadFromMemory(file.data(), file.size(), "nan");
    EXPECT_FLOAT_EQ(broken.GetHeader().emissionRate, defaults.emissionRate);
    EXPECT_FLOAT_EQ(broken.GetHeader().lifetimeMax, defaults.lifetimeMax);
    // Steps of NaN or infinite length must not emit, so the pool stays empty.
    broken.UpdateParticles(NAN);
    broken.UpdateParticles(INFINITY);
    EXPECT_EQ(broken.GetLiveCount(), 0);
}

// Colours beyond a byte's ends are read as those ends, so that the steps
// between start and end stay finite; a blink so fast that its alpha is not a
// number draws the particle transparent.
TEST_F(ParticleManagerTest, ColoursOutOfRangeAreBoundedAndNoColourIsEverNotANumber)
{
    // Red from 3e38 to -3e38 is read as 255 to 0. The particle is born within the first 1 s update
    // and is 4 to 5 s old when drawn, so red falls to between 255·0.5 and 255·0.6, about 127.5 to
    // 153. The bounds 127 and 154 leave room for rounding.
    const struct {
        const char* what;
        float startRed, endRed, blink;
        uint32_t redLow, redHigh, alpha;  // of the point drawn 4 to 5 s into its 10
    } cases[] = {
        {"red from 3e38 to -3e38 fades from 255 to 0", 3e38f, -3e38f, 0.0f, 127, 154, 255},
        {"red of 1e30 stays at 255", 1e30f, 1e30f, 0.0f, 255, 255, 255},
        {"blink of 3e38 is transparent", 100.0f, 100.0f, 3e38f, 100, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Header h = StillHeader(0.0f);
        h.startColour[0] = c.startRed;
        h.endColour[0] = c.endRed;
        h.colourVariation = 0.0f;
        h.blinkFrequency = c.blink;
        const std::vector<uint8_t> file = EffectFile(h);
        CParticleManager manager;
        ASSERT_TRUE(manager.LoadFromMemory(file.data(), file.size(), "colours"));
        EXPECT_LE(manager.GetHeader().startColour[0], 255.0f);
        EXPECT_GE(manager.GetHeader().endColour[0], 0.0f);
        // A rate of 1 over 1 s gives exactly one particle; the rate then returns to 0, so no more
        // appear.
        manager.EditHeader().emissionRate = 1.0f;
        manager.UpdateParticles(1.0f);
        manager.EditHeader().emissionRate = 0.0f;
        ASSERT_EQ(manager.GetLiveCount(), 1);
        manager.UpdateParticles(4.0f);
        manager.SetTexture(7);
        engine.Gfx_BeginScene(0);
        manager.DrawParticles();
        engine.Gfx_EndScene();
        ASSERT_FALSE(engine.Batches().empty());
        ASSERT_EQ(engine.Batches().back().points.size(), 1u);
        const uint32_t col = engine.Batches().back().points[0].col;
        // The drawn colour packs alpha in the top byte and red in the next.
        EXPECT_GE(col >> 16 & 0xFF, c.redLow);
        EXPECT_LE(col >> 16 & 0xFF, c.redHigh);
        EXPECT_EQ(col >> 24, c.alpha);
    }
}

TEST_F(ParticleManagerTest, EmissionCarriesTheFractionOver)
{
    // 10 particles a second in 16 ms frames: one every sixth or seventh frame.
    CParticleManager manager;
    manager.EditHeader() = StillHeader(10.0f);
    std::vector<int> emittedAt;
    int before = 0;
    // Each 16 ms frame adds 0.16 of a particle, so one is due every 6.25 frames. Over 40 frames
    // (0.64 s) that gives 6 particles, 6 or 7 frames apart, because the fraction is carried from
    // frame to frame.
    for (int frame = 1; frame <= 40; ++frame) {
        manager.UpdateParticles(0.016f);
        if (manager.GetLiveCount() > before)
            emittedAt.push_back(frame);
        before = manager.GetLiveCount();
    }
    ASSERT_EQ(emittedAt.size(), 6u);
    for (size_t i = 1; i < emittedAt.size(); ++i) {
        const int gap = emittedAt[i] - emittedAt[i - 1];
        EXPECT_TRUE(gap == 6 || gap == 7) << gap;
    }
}

TEST_F(ParticleManagerTest, HugeRatesFillThePoolAndNoMore)
{
    CParticleManager manager;
    manager.EditHeader() = StillHeader(1e30f);
    manager.UpdateParticles(1.0f);
    // A second update at the same rate must not push the count past the pool.
    manager.UpdateParticles(1.0f);
    EXPECT_EQ(manager.GetLiveCount(), CParticleManager::kMaxParticles);
}

TEST_F(ParticleManagerTest, ParticleReachingItsLifetimeIsFreedBeforeMoving)
{
    CParticleManager manager;
    Header h = StillHeader(0.0f);
    h.lifetimeMin = h.lifetimeMax = 0.5f;
    manager.EditHeader() = h;
    manager.EditHeader().emissionRate = 1000.0f;
    // At 1000 per second, 0.001 s gives exactly one particle.
    manager.UpdateParticles(0.001f);  // one particle
    manager.EditHeader().emissionRate = 0.0f;
    ASSERT_EQ(manager.GetLiveCount(), 1);
    // Quarter seconds add up exactly: the second one reaches the lifetime.
    manager.UpdateParticles(0.25f);
    EXPECT_EQ(manager.GetLiveCount(), 1);
    // The ages add up to 0.5 s, the lifetime, so the particle is freed on this step.
    manager.UpdateParticles(0.25f);
    EXPECT_EQ(manager.GetLiveCount(), 0);
}

TEST_F(ParticleManagerTest, ParticleHittingABounceLineStaysAndLeavesMirrored)
{
    CParticleManager manager;
    Header h = StillHeader(0.0f);
    h.velocityY = 100.0f;  // straight down
    manager.EditHeader() = h;
    manager.SetEmitterPosition(50.0f, 0.0f);
    manager.AddBounceLine(0.0f, 10.0f, 100.0f, 10.0f);
    manager.EditHeader().emissionRate = 1000.0f;
    manager.UpdateParticles(0.001f);
    manager.EditHeader().emissionRate = 0.0f;
    ASSERT_EQ(manager.GetLiveCount(), 1);
    manager.UpdateParticles(0.05f);  // to y = 5
    EXPECT_NEAR(manager.GetVertex(0).y, 5.0f, 1e-3f);
    // A move from y = 5 to 15 would cross the line at y = 10. The particle stays at 5 and its
    // velocity becomes -100, so the next 0.02 s takes it to 3.
    manager.UpdateParticles(0.1f);  // would cross y = 10: stays, velocity mirrored
    EXPECT_NEAR(manager.GetVertex(0).y, 5.0f, 1e-3f);
    manager.UpdateParticles(0.02f);  // now moving up
    EXPECT_NEAR(manager.GetVertex(0).y, 3.0f, 1e-3f);
}

// An emission's numbers and the periodic jitter are drawn from the engine,
// the jitter in every update that takes the periodic step, one that emits
// nothing included; an update that does neither draws nothing.
TEST_F(ParticleManagerTest, PeriodicJitterIsDrawnFromTheEngineWithoutAnEmission)
{
    CParticleManager manager;
    Header h = StillHeader(1000.0f);
    h.jitterX = 50.0f;
    manager.EditHeader() = h;
    const int atStart = engine.CountCalls("Random_Float");
    manager.UpdateParticles(0.001f);  // one particle, its draws the engine's
    EXPECT_GT(engine.CountCalls("Random_Float"), atStart);
    manager.EditHeader().emissionRate = 0.0f;
    ASSERT_EQ(manager.GetLiveCount(), 1);
    const float x = manager.GetVertex(0).x;

    const int before = engine.CountCalls("Random_Float");
    // About 0.05 s have passed since emission, short of the 0.1 s period, so nothing is drawn from
    // the engine.
    manager.UpdateParticles(0.05f);  // no emission, no periodic step
    EXPECT_EQ(engine.CountCalls("Random_Float"), before);
    EXPECT_FLOAT_EQ(manager.GetVertex(0).x, x);

    engine.QueueRandomFloat(40.0f);
    // About 0.11 s have now passed, so exactly one Random_Float is drawn. The queued 40 becomes
    // the x velocity before this step's move.
    manager.UpdateParticles(0.06f);  // past a tenth of a second: the step
    EXPECT_EQ(engine.CountCalls("Random_Float"), before + 1);
    // The step comes before the move: 40 units a second for 0.06 s.
    EXPECT_NEAR(manager.GetVertex(0).x, x + 40.0f * 0.06f, 1e-3f);
}

TEST_F(ParticleManagerTest, DrawsLiveParticlesInOnePointBatch)
{
    CParticleManager manager;
    manager.EditHeader() = StillHeader(100.0f);
    manager.SetTexture(7);
    manager.UpdateParticles(0.05f);
    const int live = manager.GetLiveCount();
    ASSERT_GT(live, 0);
    engine.Gfx_BeginScene(0);
    manager.DrawParticles();
    engine.Gfx_EndScene();
    ASSERT_EQ(engine.Batches().size(), 1u);
    // All live particles go out as one point-sprite batch, opaque because of StillHeader's alpha.
    EXPECT_EQ(engine.Batches()[0].primType, ENG_PRIM_POINTSPRITES);
    EXPECT_EQ(engine.Batches()[0].count, live);
    EXPECT_EQ(engine.Batches()[0].points[0].col >> 24, 255u);

    // Without a texture nothing is drawn.
    manager.SetTexture(0);
    engine.Gfx_BeginScene(0);
    manager.DrawParticles();
    engine.Gfx_EndScene();
    // Texture 0 adds no batch, so the count stays at the first one.
    EXPECT_EQ(engine.Batches().size(), 1u);
}

TEST_F(ParticleManagerTest, GuidePointOneIsReaimedWhenTheEmitterMoves)
{
    Header h = StillHeader(0.0f);
    h.guidePointCount = 2;
    const std::vector<uint8_t> file = EffectFile(h, {}, {}, {{0, 0, 0.1f, 0, 0}, {100, 50, 2.0f, 0, 0}});
    GF::THolder<CParticle> effect(new CParticle());
    ASSERT_TRUE(effect->LoadFromMemory(file.data(), file.size(), "guide"));
    effect->SetPosition(20.0f, 10.0f);
    EXPECT_FLOAT_EQ(effect->GetGuidePoint(0).x, 20.0f);
    // Guide point 0 is moved to the emitter at (20, 10). Point 1 is re-aimed so it reaches (100,
    // 50) in 2.0: (100−20)/2 = 40 and (50−10)/2 = 20.
    EXPECT_FLOAT_EQ(effect->GetGuidePoint(1).velocityX, 40.0f);
    EXPECT_FLOAT_EQ(effect->GetGuidePoint(1).velocityY, 20.0f);
}

TEST_F(ParticleManagerTest, EffectAnswersItsFourInterfaces)
{
    // The file does not exist, yet Create still returns an effect with its defaults.
    GF::THolder<CParticle> effect = CParticle::Create("Particle\\missing.fgp", -1.0f, false);
    for (int id : {GF::IID_BASE, GF::IID_OBJECT_ANIMATION, GF::IID_DRAWABLE, GF::IID_PARTICLE}) {
        void* out = nullptr;
        EXPECT_TRUE(effect->QueryInterface(id, &out)) << id;
        // Each answered query is followed by one Release, reached through the IObjectAnimation
        // base, so every query is balanced before the next.
        static_cast<GF::IBase*>(static_cast<GF::IObjectAnimation*>(effect.Get()))->Release();
    }
    void* out = nullptr;
    EXPECT_FALSE(effect->QueryInterface(GF::IID_SPRITE, &out));
    EXPECT_EQ(effect->GetLayer(), CParticle::kDefaultLayer);
    EXPECT_EQ(effect->GetName(), "particle");
    // A lifetime of -1 with following off still leaves the effect alive.
    EXPECT_TRUE(effect->IsAlive());  // following
}

// An effect file numbers its texture as the texture cache's slot plus 8;
// a number that names no slot draws nothing.
TEST_F(ParticleManagerTest, StartedEffectTakesTheCachesTextureItsFileNumbers)
{
    const GF::THolder<GF::Eng::CResourceCache> cache = GF::Eng::CResourceCache::Instance();
    // This fills cache slots 0 to 2, each pointing at a texture the engine knows.
    for (int i = 0; i < 3; ++i) {
        cache->AddTexture("tex" + std::to_string(i), "Texture\\" + std::to_string(i));
        engine.AddTexture("Texture\\" + std::to_string(i) + ".png", 16, 16);
    }
    const struct {
        int32_t number;
        const char* texture;
    } cases[] = {{9, "Texture\\1.png"}, {8, "Texture\\0.png"}, {10, "Texture\\2.png"}, {7, ""}, {11, ""}};
    for (const auto& c : cases) {
        Header h = StillHeader(0.0f);
        h.textureNumber = c.number;
        // Each case replaces the same file's image before Create reads it.
        engine.AddFile("Particle\\numbered.fgp", EffectFile(h));
        const GF::THolder<CParticle> effect = CParticle::Create("Particle\\numbered.fgp", -1.0f, false);
        const EngTexture texture = effect->GetTexture();
        EXPECT_EQ(texture != 0 ? engine.TextureName(texture) : "", c.texture) << c.number;
    }
    // The cache comes from Instance, so it is shut down here to keep these slots out of later
    // tests.
    cache->Shutdown();
}

// A scene draws an effect only while it is shown: a hidden one moved to a
// scene stays out of its drawables until it is shown again.
TEST_F(ParticleManagerTest, OnlyAShownEffectIsInItsScenesDrawables)
{
    const GF::THolder<RecordingScene> first(new RecordingScene());
    const GF::THolder<RecordingScene> second(new RecordingScene());
    GF::THolder<CParticle> effect = CParticle::Create("Particle\\missing.fgp", -1.0f, false);
    effect->SetVisible(false);
    // While hidden, setting a scene adds nothing to its drawables.
    effect->SetScene(GF::THolder<GF::IScene>(first.Get()));
    EXPECT_TRUE(first->drawables.empty());
    effect->SetVisible(true);
    EXPECT_EQ(first->drawables.size(), 1u);
    // Moving a shown effect takes it out of the first scene and puts it into the second.
    effect->SetScene(GF::THolder<GF::IScene>(second.Get()));
    EXPECT_TRUE(first->drawables.empty());
    EXPECT_EQ(second->drawables.size(), 1u);
    effect->SetVisible(false);
    EXPECT_TRUE(second->drawables.empty());
    effect->SetScene(GF::THolder<GF::IScene>());
    // The second scene saw one add and one remove. Clearing the scene while the effect is hidden
    // removes nothing more.
    EXPECT_EQ(second->log, (std::vector<std::string>{"+", "-"}));
}

TEST_F(ParticleManagerTest, LimitedEffectStopsFollowingAtItsEnd)
{
    // Steps of 62.5 ms add up exactly: the second one ends the 0.125 s.
    GF::THolder<CParticle> effect = CParticle::Create("Particle\\missing.fgp", 0.125f, true);
    // Update takes milliseconds and the lifetime is in seconds: 62.5 + 62.5 = 125 ms, which is the
    // full 0.125 s.
    effect->Update(62.5f);
    EXPECT_TRUE(effect->IsFollowing());
    effect->Update(62.5f);
    EXPECT_FALSE(effect->IsFollowing());
    EXPECT_FLOAT_EQ(effect->GetRemainingLifetime(), 0.0f);
}

}  // namespace
