// The particle player of an animated object: loading by system and sprite
// ids, the commands, the opacity of new particles, missing files.
#include <cstring>
#include <string>

#include "framework/media/Particle.h"
#include "framework/resources/ParticleObjectData.h"
#include "tests/support/RecordingScene.h"
#include "tests/media/players/PlayerFixtures.h"

namespace players {
namespace {

// Builds the bytes of a particle file: 128 zero bytes with `emission` and `lifetime` written at
// offsets 4 and 8, `life` at 12 and 16, and 1.0 in the eight float slots from 88 to 116. The
// length matters, because the test with a 127-byte file shows that one byte less loads no system.
std::string PsiBytes(int emission, float lifetime)
{
    std::string bytes(128, '\0');
    const float life = 10.0f;
    const float one = 1.0f;
    std::memcpy(bytes.data() + 4, &emission, 4);
    std::memcpy(bytes.data() + 8, &lifetime, 4);
    std::memcpy(bytes.data() + 12, &life, 4);
    std::memcpy(bytes.data() + 16, &life, 4);
    for (int offset : {88, 92, 96, 100, 104, 108, 112, 116})
        std::memcpy(bytes.data() + offset, &one, 4);
    return bytes;
}

class ParticleTest : public PlayerTest {
protected:
    ParticleTest()
    {
        // System 0 gets a lifetime of -1 and system 1 gets 100 s, and both emit 50 particles a
        // second. At that rate each 20 ms frame adds one particle, so ten frames leave ten alive,
        // as several tests expect.
        engine.AddFile("Particle\\0.psi", PsiBytes(50, -1.0f));
        engine.AddFile("Particle\\1.psi", PsiBytes(50, 100.0f));
        // Registered after the files so that `Data` can use its id as the sprite. A 16 x 8
        // rectangle gives the hot spot of 8, 4 checked below.
        image = AddImage(16.0f, 8.0f);
    }

    // Each track key here reads {value, 0, length in ms}, and the keys of one track run one after
    // another. For example, {0, 0, 300}, {1, 0, 700} holds 0 for the first 300 ms and 1 after
    // that. The id and sprite hold one value for the full 1000 ms, and `commands` replaces the
    // command track whole.
    THolder<CParticleObjectData> Data(int system, std::vector<ParticleCommandKey> commands)
    {
        THolder<CParticleObjectData> data(new CParticleObjectData());
        data->m_idResource->Get().push_back({system, 0, 1000.0f});
        data->m_sprite->Get().push_back({image, 0, 1000.0f});
        data->m_command->Get() = std::move(commands);
        return data;
    }

    // Plays the data and returns the particle player after `frames` frames
    // of 20 ms.
    TAnimationPtr Run(const THolder<CParticleObjectData>& data, int frames)
    {
        // The object data goes into a one-part description of 1000 ms with a repeat of -1. `Play`
        // records the animation so that the fixture disposes of it.
        TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}, 1000.0f, -1));
        Advance(animation, frames);
        return animation;
    }
    // Each call is one 20 ms update of the whole animation. N frames therefore move the clock on
    // by N * 20 ms.
    static void Advance(const TAnimationPtr& animation, int frames)
    {
        for (int i = 0; i < frames; ++i)
            animation->Update(20.0f);
    }
    // The first child of the animation is taken as the particle player. `PlayerAs` throws if that
    // child is of another kind, so a test stops there rather than reading through null.
    static CParticle* Player(const TAnimationPtr& animation) { return PlayerAs<CParticle>(animation->ChildByIndex(0)); }

    // Holds -1 only until the constructor registers the image.
    int image = -1;
};

// With an empty command track the system loads but never starts. After 60 ms it is still stopped
// with no particles, and its update step equals the 0.02 s frame.
TEST_F(ParticleTest, LoadsTheSystemStoppedUntilFired)
{
    TAnimationPtr animation = Run(Data(0, {}), 3);
    CParticle* particle = Player(animation);
    ASSERT_NE(particle, nullptr);
    ASSERT_TRUE(particle->GetSystem());
    EXPECT_EQ(particle->GetSystem()->GetAge(), engParticleSystem::kStopped);
    EXPECT_EQ(particle->GetSystem()->GetParticlesAlive(), 0);
    EXPECT_FLOAT_EQ(particle->GetSystem()->GetUpdateStep(), 0.02f);
    // The sprite turns about its middle.
    float hx = 0, hy = 0;
    particle->GetSystem()->info.sprite->GetHotSpot(&hx, &hy);
    EXPECT_FLOAT_EQ(hx, 8.0f);
    EXPECT_FLOAT_EQ(hy, 4.0f);
    // Loading the file and the sprite leaves no resource request pending.
    EXPECT_EQ(engine.OutstandingResources(), 0u);
}

TEST_F(ParticleTest, CommandsFireStopAndFireAgain)
{
    // 1, 1: fires once, so the age of a 100 s emission keeps counting.
    {
        // The command is 1 over 0-100 ms and again over 100-1000 ms. The second key does not
        // restart the system, so after 200 ms its age is 0.2 s and 0.2 s * 50/s gives 10
        // particles.
        TAnimationPtr animation = Run(Data(1, {{1, 0, 100.0f}, {1, 0, 900.0f}}), 10);
        CParticle* particle = Player(animation);
        ASSERT_TRUE(particle->GetSystem());
        EXPECT_NEAR(particle->GetSystem()->GetAge(), 0.2f, 1e-4f);
        EXPECT_EQ(particle->GetSystem()->GetParticlesAlive(), 10);
    }
    // 1, 2, 1: fires, stops, fires again.
    {
        // After 7 frames (140 ms) the stop key (100-200 ms) is in force. The particles from the
        // first 100 ms are still alive, since they live 10 s.
        TAnimationPtr animation = Run(Data(1, {{1, 0, 100.0f}, {2, 0, 100.0f}, {1, 0, 800.0f}}), 7);
        CParticle* particle = Player(animation);
        ASSERT_TRUE(particle->GetSystem());
        EXPECT_EQ(particle->GetSystem()->GetAge(), engParticleSystem::kStopped);
        const int alive = particle->GetSystem()->GetParticlesAlive();
        EXPECT_GT(alive, 0);
        // At 240 ms the second fire key (from 200 ms) has restarted emission. New particles join
        // the old ones, so the count grows.
        Advance(animation, 5);
        EXPECT_GE(particle->GetSystem()->GetAge(), 0.0f);
        EXPECT_GT(particle->GetSystem()->GetParticlesAlive(), alive);
    }
}

TEST_F(ParticleTest, DropCommandRemovesTheSystemUntilTheIdChanges)
{
    THolder<CParticleObjectData> data = Data(0, {{1, 0, 100.0f}, {3, 0, 100.0f}, {1, 0, 800.0f}});
    // The system id stays 0 for 300 ms and then becomes 1. This change of id is what brings a
    // system back after the drop.
    data->m_idResource->Get() = {{0, 0, 300.0f}, {1, 0, 700.0f}};
    TAnimationPtr animation = Run(data, 10);
    CParticle* particle = Player(animation);
    // Dropped at 100 ms; the fire command at 200 ms finds no system.
    EXPECT_FALSE(particle->GetSystem());
    // A player with no system counts as not alive.
    EXPECT_FALSE(particle->IsAlive());
    Advance(animation, 10);  // 400 ms: the system id changed to 1 at 300 ms
    ASSERT_TRUE(particle->GetSystem());
    EXPECT_GE(particle->GetSystem()->GetAge(), 0.0f);
}

TEST_F(ParticleTest, OpacityReachesOnlyParticlesBornAfterIt)
{
    THolder<CParticleObjectData> data = Data(0, {{1, 0, 1000.0f}});
    // Opacity is 1 for 0-100 ms and 0.5 afterwards. One particle is born per 20 ms frame: those at
    // 20, 40, 60 and 80 ms keep alpha 1, and the six from 100 ms to 200 ms get 0.5.
    data->m_opaque->Get() = {{1.0f, 0, 100.0f}, {0.5f, 0, 900.0f}};
    TAnimationPtr animation = Run(data, 10);
    CParticle* particle = Player(animation);
    ASSERT_TRUE(particle->GetSystem());
    const engParticleSystem& system = *particle->GetSystem();
    ASSERT_EQ(system.GetParticlesAlive(), 10);
    int full = 0, half = 0;
    for (int i = 0; i < system.GetParticlesAlive(); ++i) {
        const float a = system.GetParticle(i).colColor.a;
        full += a > 0.99f;
        half += a > 0.49f && a < 0.51f;
    }
    EXPECT_EQ(full, 4);
    EXPECT_EQ(half, 6);
    // The description keeps its own alphas.
    EXPECT_FLOAT_EQ(system.info.colColorStart.a, 1.0f);
    EXPECT_FLOAT_EQ(system.info.colColorEnd.a, 1.0f);
}

TEST_F(ParticleTest, MissingFileOrImageOrShortFileLeavesNoSystem)
{
    // System 4 has no file at all. File 5 is one byte shorter than the 128 that `PsiBytes` writes.
    engine.AddFile("Particle\\5.psi", std::string(127, '\0'));
    for (int system : {4, 5}) {
        SCOPED_TRACE(system);
        TAnimationPtr animation = Run(Data(system, {{1, 0, 1000.0f}}), 3);
        CParticle* particle = Player(animation);
        EXPECT_FALSE(particle->GetSystem());
        EXPECT_FALSE(particle->IsAlive());
        engine.ClearRecords();
        // Without a system, drawing emits no quads and the bounding rectangle is the empty
        // default.
        particle->Draw();
        EXPECT_TRUE(engine.Quads().empty());
        EXPECT_EQ(particle->GetBoundingRect(), TRect<int>{});
    }
    THolder<CParticleObjectData> noImage = Data(0, {{1, 0, 1000.0f}});
    // Sprite id 99 was never registered, so the system is refused even though its file exists.
    noImage->m_sprite->Get() = {{99, 0, 1000.0f}};
    TAnimationPtr animation = Run(noImage, 3);
    EXPECT_FALSE(Player(animation)->GetSystem());
}

TEST_F(ParticleTest, FollowsTheAnimationAndDrawsItsParticles)
{
    THolder<CParticleObjectData> data = Data(0, {{1, 0, 1000.0f}});
    // With the animation placed at 100, 100, the offset 10, 20 puts the emitter at 110, 120.
    data->m_offset->Get() = {{{10.0f, 20.0f}, 0, 1000.0f}};
    data->m_blend->Get() = {{1, 0, 1000.0f}};
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}, 1000.0f, -1));
    animation->SetPosition(100.0f, 100.0f);
    animation->Update(20.0f);
    CParticle* particle = Player(animation);
    ASSERT_TRUE(particle->GetSystem());
    float x = 0, y = 0;
    particle->GetSystem()->GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 110.0f);
    EXPECT_FLOAT_EQ(y, 120.0f);
    // Blend value 1 gives colour multiply with additive alpha.
    EXPECT_EQ(particle->GetSystem()->info.sprite->GetBlendMode(), BLEND_COLORMUL | BLEND_ALPHAADD);
    engine.ClearRecords();
    particle->Draw();
    // One 20 ms update at 50 particles a second gives one particle, and so one quad.
    EXPECT_EQ(engine.Quads().size(), 1u);
}

TEST_F(ParticleTest, RunningEmitterTakesANewBlendAndANewLayer)
{
    // At 100 ms the blend turns additive and the emitter moves to layer 3:
    // the running system's sprite blends the new way and the scene sorts
    // its drawing order again.
    THolder<CParticleObjectData> data = Data(0, {{1, 0, 1000.0f}});
    data->m_blend->Get() = {{0, 0, 100.0f}, {1, 0, 900.0f}};
    data->m_layer->Get() = {{0, 0, 100.0f}, {3, 0, 900.0f}};
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}, 1000.0f, -1));
    THolder<RecordingScene> scene(new RecordingScene());
    CParticle* particle = Player(animation);
    // The test keeps its own holder of the scene, so the counters can still be read after the
    // player takes it.
    particle->SetScene(THolder<IScene>(scene.Get()));
    Advance(animation, 1);
    ASSERT_TRUE(particle->GetSystem());
    // At 20 ms blend 0 is in force, which blends by alpha.
    EXPECT_EQ(particle->GetSystem()->info.sprite->GetBlendMode(), BLEND_COLORMUL | BLEND_ALPHABLEND);
    // The count is taken after the first frame, so only the layer change at 100 ms is counted. The
    // expected rise is exactly one sort request.
    const int sortsBefore = scene->sortRequests;
    Advance(animation, 5);  // 120 ms
    ASSERT_TRUE(particle->GetSystem());
    EXPECT_EQ(particle->GetSystem()->info.sprite->GetBlendMode(), BLEND_COLORMUL | BLEND_ALPHAADD);
    EXPECT_EQ(particle->GetLayer(), 3);
    EXPECT_EQ(scene->sortRequests, sortsBefore + 1);
}

// Blend values 0 and 2 blend by alpha, 1 adds: a running emitter follows
// each change of its blend track.
TEST_F(ParticleTest, EveryBlendValueReachesTheRunningEmitter)
{
    THolder<CParticleObjectData> data = Data(0, {{1, 0, 1000.0f}});
    // Keys are 1 for 0-100 ms, 2 for 100-200 ms, 1 for 200-300 ms, and 0 from 300 ms on.
    data->m_blend->Get() = {{1, 0, 100.0f}, {2, 0, 100.0f}, {1, 0, 100.0f}, {0, 0, 700.0f}};
    TAnimationPtr animation = Run(data, 1);
    CParticle* particle = Player(animation);
    const struct {
        int frames;
        int blend;
    } steps[] = {
        {0, BLEND_COLORMUL | BLEND_ALPHAADD},
        {5, BLEND_COLORMUL | BLEND_ALPHABLEND},  // 120 ms: 2
        {5, BLEND_COLORMUL | BLEND_ALPHAADD},    // 220 ms: 1
        {5, BLEND_COLORMUL | BLEND_ALPHABLEND},  // 320 ms: 0
    };
    // The first step advances no frames, so it checks the state after the single frame of `Run`
    // (20 ms).
    for (const auto& step : steps) {
        Advance(animation, step.frames);
        ASSERT_TRUE(particle->GetSystem());
        EXPECT_EQ(particle->GetSystem()->info.sprite->GetBlendMode(), step.blend) << step.frames;
    }
}

// A new sprite id alone loads the emitter again with the new picture.
TEST_F(ParticleTest, ANewSpriteIdTakesTheNewPicture)
{
    const int other = AddImage(4.0f, 2.0f);
    THolder<CParticleObjectData> data = Data(0, {{1, 0, 1000.0f}});
    // The sprite is the 16-wide image for the first 100 ms, then the 4 x 2 image.
    data->m_sprite->Get() = {{image, 0, 100.0f}, {other, 0, 900.0f}};
    TAnimationPtr animation = Run(data, 1);
    CParticle* particle = Player(animation);
    ASSERT_TRUE(particle->GetSystem());
    EXPECT_FLOAT_EQ(particle->GetSystem()->info.sprite->GetWidth(), 16.0f);
    Advance(animation, 5);
    ASSERT_TRUE(particle->GetSystem());
    // At 120 ms the system has been reloaded with the other image. The id of the system did not
    // change.
    EXPECT_FLOAT_EQ(particle->GetSystem()->info.sprite->GetWidth(), 4.0f);
}

// Unless asked to, particles already out stay where they are when their
// emitter moves.
TEST_F(ParticleTest, ParticlesStayWhereTheyAreWhenTheEmitterMoves)
{
    TAnimationPtr animation = Run(Data(0, {{1, 0, 1000.0f}}), 2);
    CParticle* particle = Player(animation);
    ASSERT_TRUE(particle->GetSystem());
    ASSERT_GT(particle->GetSystem()->GetParticlesAlive(), 0);
    const float before = particle->GetSystem()->GetParticle(0).vecLocation.x;
    const float speed = particle->GetSystem()->GetParticle(0).vecVelocity.x;
    // The emitter jumps 300 to the right. Particle 0 still advances only by its own velocity in
    // the next update and does not shift with the emitter.
    animation->SetPosition(300.0f, 0.0f);
    Advance(animation, 1);
    EXPECT_FLOAT_EQ(particle->GetSystem()->GetParticle(0).vecLocation.x, before + speed);
}

// The emitter is on its scene's drawing list once while it is visible and
// not at all while it is hidden, however often either is asked for.
TEST_F(ParticleTest, VisibilityPutsTheEmitterOnItsSceneOnce)
{
    THolder<CParticle> particle(new CParticle());
    THolder<RecordingScene> scene(new RecordingScene());
    // `RecordingScene` logs "+" when a drawable is added and "-" when it is removed.
    particle->SetScene(THolder<IScene>(scene.Get()));
    particle->SetVisible(true);
    EXPECT_EQ(scene->log, (std::vector<std::string>{"+"}));
    particle->SetVisible(false);
    // A second hide logs nothing more, since the emitter is already off the list.
    particle->SetVisible(false);
    THolder<RecordingScene> other(new RecordingScene());
    particle->SetScene(THolder<IScene>(other.Get()));  // hidden: neither scene lists it
    EXPECT_EQ(scene->log, (std::vector<std::string>{"+", "-"}));
    EXPECT_TRUE(other->log.empty());
    particle->SetVisible(true);
    EXPECT_EQ(other->log, (std::vector<std::string>{"+"}));
    // An empty scene holder detaches the emitter. As it was visible, it is removed from the old
    // scene, leaving no drawables there.
    particle->SetScene(THolder<IScene>());
    EXPECT_EQ(other->log, (std::vector<std::string>{"+", "-"}));
    EXPECT_TRUE(other->drawables.empty());
}

TEST_F(ParticleTest, ModifierMovesTheEmitter)
{
    THolder<CParticleObjectData> data = Data(0, {{1, 0, 1000.0f}});
    data->m_offset->Get() = {{{100.0f, 50.0f}, 0, 1000.0f}};
    // The steady modifiers move right by 10 and up by 5. The offset 100, 50 therefore becomes 110,
    // 45, because the animation's own position is 0, 0.
    AddSteadyModifiers(*data->m_modifiers);
    TAnimationPtr animation = Run(data, 2);
    ASSERT_TRUE(Player(animation)->GetSystem());
    float x = 0, y = 0;
    Player(animation)->GetSystem()->GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 110.0f);
    EXPECT_FLOAT_EQ(y, 45.0f);
}

TEST_F(ParticleTest, DetachedParticleLivesOutInTheParticleList)
{
    TAnimationPtr animation = Run(Data(0, {{1, 0, 1000.0f}}), 3);
    // This holder keeps the player alive after the animation is disposed, so the list can still be
    // asked about it.
    TSmartIPtr<IParticle, IID_PARTICLE> particle(animation->ChildByIndex(0).Get());
    ASSERT_TRUE(particle);
    EXPECT_TRUE(CParticleList::Instance().Contains(particle.Get()));
    EXPECT_FALSE(particle->HasNoAnimation());
    CParticle* player = Player(animation);
    // Disposing stops emission but keeps the system. The particles already out keep the player
    // alive.
    animation->Dispose();
    EXPECT_TRUE(particle->HasNoAnimation());
    EXPECT_TRUE(particle->IsAlive());
    ASSERT_TRUE(player->GetSystem());
    EXPECT_EQ(player->GetSystem()->GetAge(), engParticleSystem::kStopped);
    // Emission stopped: the particles (10 s lives) keep the player listed.
    CParticleList::Instance().Update(20.0f);
    EXPECT_TRUE(CParticleList::Instance().Contains(particle.Get()));
}

// An emitter that never fired has no particles to live out: once its
// animation has gone it leaves the particle list.
TEST_F(ParticleTest, DetachedEmitterWithoutParticlesLeavesTheParticleList)
{
    // No command ever fires. At disposal the system is stopped with no particles, so the player is
    // no longer alive.
    TAnimationPtr animation = Run(Data(0, {}), 3);
    TSmartIPtr<IParticle, IID_PARTICLE> particle(animation->ChildByIndex(0).Get());
    ASSERT_TRUE(particle);
    ASSERT_TRUE(Player(animation)->GetSystem());
    animation->Dispose();
    EXPECT_FALSE(particle->IsAlive());
    // The next update of the list drops the players that are no longer alive.
    CParticleList::Instance().Update(20.0f);
    EXPECT_FALSE(CParticleList::Instance().Contains(particle.Get()));
}

TEST_F(ParticleTest, DetachedParticleWithoutSystemLeavesTheParticleList)
{
    // A missing particle file leaves the player without a system.
    TAnimationPtr animation = Run(Data(4, {{1, 0, 1000.0f}}), 3);
    TSmartIPtr<IParticle, IID_PARTICLE> particle(animation->ChildByIndex(0).Get());
    ASSERT_TRUE(particle);
    ASSERT_TRUE(CParticleList::Instance().Contains(particle.Get()));
    // A player with no system is not alive. Once its animation is gone, the next list update
    // removes it.
    animation->Dispose();
    CParticleList::Instance().Update(20.0f);
    EXPECT_FALSE(CParticleList::Instance().Contains(particle.Get()));
}

}  // namespace
}  // namespace players
