// The engine particle system: emission per step with its residue, fixed
// steps, lifetimes, moving the emitter, the pool limit, drawing, and the
// description reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "framework/media/ParticleSystem.h"
#include "tests/support/ScopedEngine.h"

namespace {

engParticleSystemInfo Description(int emission, float lifetime = -1.0f)
{
    engParticleSystemInfo info;
    info.nEmission = emission;
    info.fLifetime = lifetime;
    info.fParticleLifeMin = 10.0f;
    info.fParticleLifeMax = 10.0f;
    info.fSizeStart = info.fSizeEnd = 1.0f;
    info.colColorStart = engColor(1.0f, 0.5f, 0.25f, 1.0f);
    info.colColorEnd = engColor(1.0f, 0.5f, 0.25f, 1.0f);
    return info;
}

std::vector<uint8_t> FileBytes(int emission, float lifetime, size_t size = 128)
{
    std::vector<uint8_t> bytes(size, 0);
    std::memcpy(bytes.data() + 4, &emission, 4);
    std::memcpy(bytes.data() + 8, &lifetime, 4);
    const float colour = 0.75f;
    std::memcpy(bytes.data() + 116, &colour, 4);  // end alpha
    bytes[28] = 1;
    return bytes;
}

class ParticleSystemTest : public RecordingEngineTest {};

TEST_F(ParticleSystemTest, EmitsPerStepAndCarriesTheRoundingResidue)
{
    struct Case {
        int emission;
        std::vector<int> counts;
        std::vector<float> residues;
    };
    const Case cases[] = {
        {100, {2, 2, 2, 2}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {30, {1, 0, 1, 0, 1, 1, 0}, {-0.4f, 0.2f, -0.2f, 0.4f, 0.0f, -0.4f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emission);
        engParticleSystem system(Description(c.emission), 50.0f);
        system.Fire();
        int before = 0;
        for (size_t i = 0; i < c.counts.size(); ++i) {
            system.Update(0.02f);
            EXPECT_EQ(system.GetParticlesAlive() - before, c.counts[i]) << "step " << i;
            EXPECT_NEAR(system.GetEmissionResidue(), c.residues[i], 1e-5f) << "step " << i;
            before = system.GetParticlesAlive();
        }
    }
}

TEST_F(ParticleSystemTest, TakesAtMostOneFixedStepPerUpdate)
{
    engParticleSystem system(Description(100), 50.0f);
    EXPECT_FLOAT_EQ(system.GetUpdateStep(), 0.02f);
    system.Fire();
    system.Update(0.05f);
    EXPECT_EQ(system.GetParticlesAlive(), 2);  // one step of 0.02 s
    EXPECT_NEAR(system.GetResidue(), 0.01f, 1e-6f);
    system.Update(0.005f);  // 0.015 s gathered: no step
    EXPECT_EQ(system.GetParticlesAlive(), 2);
    system.Update(0.005f);
    EXPECT_EQ(system.GetParticlesAlive(), 4);

    // A huge frame time takes one step and keeps less than a step.
    system.Update(1.0e30f);
    EXPECT_EQ(system.GetParticlesAlive(), 6);
    EXPECT_LT(system.GetResidue(), 0.02f);
}

// A step that uses up the gathered time exactly leaves nothing over: the
// next short frame takes no step.
TEST_F(ParticleSystemTest, AStepThatUsesTheTimeUpExactlyKeepsNoneOver)
{
    engParticleSystem system(Description(100), 50.0f);
    system.Fire();
    system.Update(0.04f);
    EXPECT_EQ(system.GetParticlesAlive(), 2);
    EXPECT_EQ(system.GetResidue(), 0.0f);
    system.Update(0.005f);
    EXPECT_EQ(system.GetParticlesAlive(), 2);
}

// A whole-frame step so long that the particles it would emit are past any
// number emits none and leaves the emitter working.
TEST_F(ParticleSystemTest, AnEmissionPastAnyNumberEmitsNothingAndTheNextStepEmits)
{
    engParticleSystem system(Description(std::numeric_limits<int32_t>::max()), 0.0f);
    system.Fire();
    system.Update(3.0e38f);
    EXPECT_EQ(system.GetParticlesAlive(), 0);
    EXPECT_EQ(system.GetEmissionResidue(), 0.0f);
    system.info.nEmission = 100;
    system.Update(0.02f);
    EXPECT_EQ(system.GetParticlesAlive(), 2);
}

TEST_F(ParticleSystemTest, WithoutFixedRateStepsByTheWholeFrame)
{
    engParticleSystem system(Description(100), 0.0f);
    system.Fire();
    system.Update(0.1f);
    EXPECT_EQ(system.GetParticlesAlive(), 10);
}

TEST_F(ParticleSystemTest, LifetimeEndsEmissionAndParticlesLiveOut)
{
    engParticleSystemInfo info = Description(50, 2.0f);
    info.fParticleLifeMin = info.fParticleLifeMax = 0.5f;
    engParticleSystem system(info, 50.0f);
    system.Fire();
    EXPECT_EQ(system.GetAge(), 0.0f);
    int steps = 0;
    while (system.GetAge() != engParticleSystem::kStopped && steps < 1000) {
        system.Update(0.02f);
        ++steps;
    }
    EXPECT_NEAR(steps, 100, 1);
    EXPECT_GT(system.GetParticlesAlive(), 0);
    for (int i = 0; i < 30; ++i)
        system.Update(0.02f);
    EXPECT_EQ(system.GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemTest, EndlessSystemEmitsUntilStopped)
{
    engParticleSystem system(Description(50, -1.0f), 50.0f);
    system.Fire();
    EXPECT_EQ(system.GetAge(), engParticleSystem::kEndless);
    for (int i = 0; i < 300; ++i)
        system.Update(0.02f);
    EXPECT_EQ(system.GetAge(), engParticleSystem::kEndless);
    EXPECT_EQ(system.GetParticlesAlive(), 300);
    const int alive = system.GetParticlesAlive();
    system.Stop(false);
    system.Update(0.02f);
    EXPECT_EQ(system.GetParticlesAlive(), alive);
    system.Stop(true);
    EXPECT_EQ(system.GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemTest, PoolHoldsFiveHundredParticles)
{
    // The surplus past the pool is lost: only the rounding remainder is
    // carried, even for the largest emission a file can hold.
    for (int emission : {100000, std::numeric_limits<int32_t>::max()}) {
        SCOPED_TRACE(emission);
        engParticleSystem system(Description(emission), 0.0f);
        system.Fire();
        system.Update(0.02f);
        EXPECT_EQ(system.GetParticlesAlive(), engParticleSystem::kMaxParticles);
        EXPECT_LE(std::abs(system.GetEmissionResidue()), 0.5f);
        system.Update(0.02f);
        EXPECT_EQ(system.GetParticlesAlive(), engParticleSystem::kMaxParticles);
        EXPECT_LE(std::abs(system.GetEmissionResidue()), 0.5f);
    }
}

TEST_F(ParticleSystemTest, NotANumberEmissionEmitsNothing)
{
    engParticleSystem system(Description(10), 0.0f);
    system.Fire();
    system.Update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(system.GetParticlesAlive(), 0);
    system.Update(0.1f);
    EXPECT_EQ(system.GetParticlesAlive(), 1);
}

TEST_F(ParticleSystemTest, BrokenFrameTimeLeavesTheAgesAlone)
{
    // Whole-frame stepping with a lifetime: a non-number or infinite frame
    // is dropped, so the emission still ends after its lifetime.
    const float broken[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float dt : broken) {
        SCOPED_TRACE(dt);
        engParticleSystemInfo info = Description(50, 0.1f);
        info.fParticleLifeMin = info.fParticleLifeMax = 0.05f;
        engParticleSystem system(info, 0.0f);
        system.Fire();
        system.Update(0.02f);
        ASSERT_EQ(system.GetParticlesAlive(), 1);
        system.Update(dt);
        EXPECT_FLOAT_EQ(system.GetAge(), 0.02f);
        EXPECT_FLOAT_EQ(system.GetParticle(0).fAge, 0.0f);
        system.Update(0.1f);
        EXPECT_EQ(system.GetAge(), engParticleSystem::kStopped);
        system.Update(0.1f);
        EXPECT_EQ(system.GetParticlesAlive(), 0);
    }
}

TEST_F(ParticleSystemTest, StepAcceleratesAlongAndAcrossTheLineFromTheEmitter)
{
    engParticleSystem system(Description(50), 0.0f);
    system.MoveTo(0.0f, 0.0f);
    // In draw order: terminal age, place along the path, jitter x and y,
    // spread, speed, gravity, radial and tangential acceleration.
    for (float value : {10.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 5.0f, 2.0f, 3.0f})
        engine.QueueRandomFloat(value);
    system.Fire();
    system.Update(0.02f);
    ASSERT_EQ(system.GetParticlesAlive(), 1);
    EXPECT_FLOAT_EQ(system.GetParticle(0).vecLocation.x, 10.0f);
    EXPECT_FLOAT_EQ(system.GetParticle(0).vecLocation.y, 0.0f);

    system.info.nEmission = 0;
    system.Update(0.5f);
    ASSERT_EQ(system.GetParticlesAlive(), 1);
    // Radial (1, 0) × 2 and tangential (0, 1) × 3 for half a second, then
    // gravity 5 × 0.5 downwards; the velocity moves the particle once per
    // step, not per second.
    const ParticleRecord& p = system.GetParticle(0);
    EXPECT_NEAR(p.vecVelocity.x, 1.0f, 1e-2f);
    EXPECT_NEAR(p.vecVelocity.y, 4.0f, 1e-2f);
    EXPECT_NEAR(p.vecLocation.x, 11.0f, 1e-2f);
    EXPECT_NEAR(p.vecLocation.y, 4.0f, 1e-2f);
}

TEST_F(ParticleSystemTest, RelativeDirectionTurnsWithTheEmittersMovement)
{
    // Direction 0 without spread: straight up on its own; relative to the
    // movement, straight back along the line the emitter came.
    const struct {
        bool relative;
        float moveX, moveY;
        float vx, vy;
    } cases[] = {
        {false, 10.0f, 0.0f, 0.0f, -10.0f},
        {true, 10.0f, 0.0f, -10.0f, 0.0f},
        {true, -10.0f, 0.0f, 10.0f, 0.0f},
        {true, 0.0f, -10.0f, 0.0f, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.relative) + " " + std::to_string(c.moveX) + "," + std::to_string(c.moveY));
        engParticleSystemInfo info = Description(50);
        info.bRelative = c.relative;
        engParticleSystem system(info, 0.0f);
        system.MoveTo(0.0f, 0.0f);
        system.Fire();
        system.MoveTo(c.moveX, c.moveY);
        // Terminal age, place along the path, jitter x and y, spread, speed.
        for (float value : {10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.0f})
            engine.QueueRandomFloat(value);
        system.Update(0.02f);
        ASSERT_EQ(system.GetParticlesAlive(), 1);
        EXPECT_NEAR(system.GetParticle(0).vecVelocity.x, c.vx, 1e-3f);
        EXPECT_NEAR(system.GetParticle(0).vecVelocity.y, c.vy, 1e-3f);
    }
}

TEST_F(ParticleSystemTest, DrawsFifteenRandomNumbersPerParticle)
{
    engParticleSystem system(Description(50), 0.0f);
    system.Fire();
    engine.ClearRecords();
    system.Update(0.02f);
    EXPECT_EQ(system.GetParticlesAlive(), 1);
    EXPECT_EQ(engine.CountCalls("Random_Float"), 15);
}

TEST_F(ParticleSystemTest, StoppedEmitterJumpsWithoutStreaking)
{
    engParticleSystemInfo info = Description(50);
    engParticleSystem system(info, 0.0f);
    system.MoveTo(100.0f, 100.0f);
    system.MoveTo(300.0f, 200.0f);  // stopped: both locations move
    // Location factor 1.0 would put a streaking particle at (300, 200) as
    // well; 0.0 shows where the previous location is.
    engine.QueueRandomFloat(10.0f);  // terminal age
    engine.QueueRandomFloat(0.0f);   // along the path
    engine.QueueRandomFloat(0.0f);   // jitter x
    engine.QueueRandomFloat(0.0f);   // jitter y
    system.Fire();
    system.Update(0.02f);
    ASSERT_EQ(system.GetParticlesAlive(), 1);
    EXPECT_FLOAT_EQ(system.GetParticle(0).vecLocation.x, 300.0f);
    EXPECT_FLOAT_EQ(system.GetParticle(0).vecLocation.y, 200.0f);
}

TEST_F(ParticleSystemTest, MovingParticlesShiftsTheLiveOnes)
{
    engParticleSystem system(Description(50), 0.0f);
    system.MoveTo(0.0f, 0.0f);
    system.Fire();
    system.Update(0.02f);
    ASSERT_EQ(system.GetParticlesAlive(), 1);
    const Vector2 before = system.GetParticle(0).vecLocation;
    system.MoveTo(10.0f, 5.0f, true);
    EXPECT_FLOAT_EQ(system.GetParticle(0).vecLocation.x, before.x + 10.0f);
    EXPECT_FLOAT_EQ(system.GetParticle(0).vecLocation.y, before.y + 5.0f);
    system.MoveTo(20.0f, 5.0f, false);
    EXPECT_FLOAT_EQ(system.GetParticle(0).vecLocation.x, before.x + 10.0f);
}

// Moving the live particles with the emitter moves the point it last
// emitted from too, so the next particles do not streak from the old place.
TEST_F(ParticleSystemTest, MovingParticlesMovesThePlaceOfTheLastEmission)
{
    engParticleSystem system(Description(50), 0.0f);
    system.MoveTo(0.0f, 0.0f);
    system.Fire();
    system.Update(0.02f);
    ASSERT_EQ(system.GetParticlesAlive(), 1);
    system.MoveTo(40.0f, 30.0f, true);
    // Terminal age, the start of the path, no jitter.
    for (float value : {10.0f, 0.0f, 0.0f, 0.0f})
        engine.QueueRandomFloat(value);
    system.info.fParticleLifeMin = system.info.fParticleLifeMax = 10.0f;
    system.Update(0.02f);
    ASSERT_EQ(system.GetParticlesAlive(), 2);
    EXPECT_FLOAT_EQ(system.GetParticle(1).vecLocation.x, 40.0f);
    EXPECT_FLOAT_EQ(system.GetParticle(1).vecLocation.y, 30.0f);
}

TEST_F(ParticleSystemTest, RendersEachParticleInItsColourAndRestoresTheSprite)
{
    engSprite sprite(0, 0.0f, 0.0f, 8.0f, 8.0f);
    sprite.SetColor(0x11223344);
    engParticleSystemInfo info = Description(100);
    info.sprite = &sprite;
    engParticleSystem system(info, 0.0f);
    system.Transpose(5.0f, 0.0f);
    system.Fire();
    system.Update(0.02f);
    engine.ClearRecords();
    system.Render();
    ASSERT_EQ(engine.Quads().size(), 2u);
    EXPECT_EQ(engine.Quads()[0].v[0].col, engColor(1.0f, 0.5f, 0.25f, 1.0f).GetHWColor());
    EXPECT_EQ(sprite.GetColor(0), 0x11223344u);
}

// A particle starts at the description's start values (no variation asked:
// exactly them), moves its size, spin and colour toward the end values over
// its own life, and draws at its place plus the system's shift, turned by
// its spin times its age.
TEST_F(ParticleSystemTest, AParticleGoesFromItsStartToItsEndValuesOverItsLife)
{
    engSprite sprite(0, 0.0f, 0.0f, 8.0f, 8.0f);
    engParticleSystemInfo info = Description(50);
    info.sprite = &sprite;
    info.fSpread = 1.0f;
    info.fSizeStart = 1.0f;
    info.fSizeEnd = 3.0f;
    info.fSpinStart = 2.0f;
    info.fSpinEnd = 0.0f;
    info.colColorStart = engColor(1.0f, 0.5f, 0.0f, 1.0f);
    info.colColorEnd = engColor(0.0f, 0.5f, 1.0f, 0.0f);
    info.fAlphaVar = 0.5f;  // the alpha alone varies
    engParticleSystem system(info, 0.0f);
    system.MoveTo(0.0f, 0.0f);
    // Terminal age, place along the path, jitter x and y, spread (its middle),
    // speed, gravity, radial and tangential acceleration; the rest is drawn.
    for (float value : {0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 10.0f, 0.0f, 0.0f, 0.0f})
        engine.QueueRandomFloat(value);
    system.Fire();
    system.Update(0.02f);
    ASSERT_EQ(system.GetParticlesAlive(), 1);
    const ParticleRecord& p = system.GetParticle(0);
    EXPECT_NEAR(p.vecVelocity.x, 0.0f, 1e-4f);  // straight up: the spread's middle
    EXPECT_NEAR(p.vecVelocity.y, -10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.fSize, 1.0f);
    EXPECT_FLOAT_EQ(p.fSpin, 2.0f);
    EXPECT_FLOAT_EQ(p.colColor.r, 1.0f);
    EXPECT_FLOAT_EQ(p.colColor.g, 0.5f);
    EXPECT_FLOAT_EQ(p.colColor.b, 0.0f);
    const float startAlpha = p.colColor.a;
    EXPECT_GE(startAlpha, 0.5f);
    EXPECT_LE(startAlpha, 1.0f);

    // Half its life of 0.5 s later.
    system.info.nEmission = 0;
    system.Update(0.25f);
    ASSERT_EQ(system.GetParticlesAlive(), 1);
    EXPECT_FLOAT_EQ(p.fSize, 2.0f);
    EXPECT_FLOAT_EQ(p.fSpin, 1.0f);
    EXPECT_FLOAT_EQ(p.colColor.r, 0.5f);
    EXPECT_FLOAT_EQ(p.colColor.g, 0.5f);
    EXPECT_FLOAT_EQ(p.colColor.b, 0.5f);
    EXPECT_FLOAT_EQ(p.colColor.a, startAlpha * 0.5f);

    system.Transpose(5.0f, 7.0f);
    engine.ClearRecords();
    system.Render();
    ASSERT_EQ(engine.Quads().size(), 1u);
    EngineQuad expected{};
    ASSERT_TRUE(sprite.PlaceEx(p.vecLocation.x + 5.0f, p.vecLocation.y + 7.0f, 1.0f * 0.25f, 2.0f, 0.0f, expected));
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(engine.Quads()[0].v[k].x, expected.v[k].x) << k;
        EXPECT_FLOAT_EQ(engine.Quads()[0].v[k].y, expected.v[k].y) << k;
        EXPECT_EQ(engine.Quads()[0].v[k].col, p.colColor.GetHWColor()) << k;
    }
}

TEST_F(ParticleSystemTest, DescriptionReaderTakesExactly128Bytes)
{
    engParticleSystemInfo info;
    const std::vector<uint8_t> full = FileBytes(42, 1.5f, 200);
    ASSERT_TRUE(info.Decode(full.data(), full.size()));
    EXPECT_EQ(info.nEmission, 42);
    EXPECT_FLOAT_EQ(info.fLifetime, 1.5f);
    EXPECT_TRUE(info.bRelative);
    EXPECT_FLOAT_EQ(info.colColorEnd.a, 0.75f);

    engParticleSystemInfo shortInfo;
    const std::vector<uint8_t> shortBytes = FileBytes(42, 1.5f, 127);
    EXPECT_FALSE(shortInfo.Decode(shortBytes.data(), shortBytes.size()));
    EXPECT_EQ(shortInfo.nEmission, 0);
    EXPECT_FALSE(shortInfo.Decode(nullptr, 128));
}

// Every field of the record at its own offset, each with a value whose four
// bytes all differ, so that a field read from the wrong place or with its
// bytes in the wrong order shows.
TEST_F(ParticleSystemTest, DescriptionReaderTakesEveryFieldFromItsPlace)
{
    std::vector<uint8_t> bytes(128, 0);
    const int32_t emission = 0x01020304;
    std::memcpy(bytes.data() + 4, &emission, 4);
    bytes[28] = 1;
    auto value = [](int offset) { return 1.0f + static_cast<float>(offset) / 1024.0f + 1.0f / 4099.0f; };
    for (int offset = 8; offset < 128; offset += 4) {
        if (offset == 28)
            continue;
        const float v = value(offset);
        std::memcpy(bytes.data() + offset, &v, 4);
    }
    engParticleSystemInfo info;
    ASSERT_TRUE(info.Decode(bytes.data(), bytes.size()));
    EXPECT_EQ(info.nEmission, emission);
    EXPECT_TRUE(info.bRelative);
    const struct {
        int offset;
        float got;
    } fields[] = {
        {8, info.fLifetime},
        {12, info.fParticleLifeMin},
        {16, info.fParticleLifeMax},
        {20, info.fDirection},
        {24, info.fSpread},
        {32, info.fSpeedMin},
        {36, info.fSpeedMax},
        {40, info.fGravityMin},
        {44, info.fGravityMax},
        {48, info.fRadialAccelMin},
        {52, info.fRadialAccelMax},
        {56, info.fTangentialAccelMin},
        {60, info.fTangentialAccelMax},
        {64, info.fSizeStart},
        {68, info.fSizeEnd},
        {72, info.fSizeVar},
        {76, info.fSpinStart},
        {80, info.fSpinEnd},
        {84, info.fSpinVar},
        {88, info.colColorStart.r},
        {92, info.colColorStart.g},
        {96, info.colColorStart.b},
        {100, info.colColorStart.a},
        {104, info.colColorEnd.r},
        {108, info.colColorEnd.g},
        {112, info.colColorEnd.b},
        {116, info.colColorEnd.a},
        {120, info.fColorVar},
        {124, info.fAlphaVar},
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.got, value(f.offset)) << "offset " << f.offset;
}

TEST_F(ParticleSystemTest, LoadsThroughTheEngineAndFreesTheFile)
{
    engine.AddFile("Particle\\7.psi", std::string(reinterpret_cast<const char*>(FileBytes(9, 2.0f).data()), 128));
    engine.AddFile("Particle\\8.psi", std::string(100, '\0'));
    engParticleSystemInfo info;
    EXPECT_TRUE(engParticleSystemInfo::Load(&engine, "Particle\\7.psi", info));
    EXPECT_EQ(info.nEmission, 9);
    EXPECT_FALSE(engParticleSystemInfo::Load(&engine, "Particle\\8.psi", info));
    EXPECT_FALSE(engParticleSystemInfo::Load(&engine, "Particle\\9.psi", info));
    EXPECT_EQ(engine.OutstandingResources(), 0u);

    engSprite sprite(0, 0.0f, 0.0f, 4.0f, 4.0f);
    engParticleSystem fromFile("Particle\\7.psi", &sprite, 50.0f);
    EXPECT_EQ(fromFile.info.nEmission, 9);
    EXPECT_EQ(fromFile.info.sprite, &sprite);
    engParticleSystem missing("Particle\\9.psi", &sprite, 50.0f);
    EXPECT_EQ(missing.info.nEmission, 0);
}

}  // namespace
