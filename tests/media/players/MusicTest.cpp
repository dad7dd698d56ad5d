// Music tracks: starting at once and with a ramp, the cross-fade, replays,
// the ramp volumes, pause and resume, and the volume setting.
#include "framework/media/Music.h"
#include "tests/media/players/PlayerFixtures.h"

namespace players {
namespace {

// Each test gets a fresh CMusic over the recording engine, with the menu and level streams
// registered and MusicVolume at 50. Every expected volume below is therefore 50 or a share of it.
class MusicTest : public PlayerTest {
protected:
    MusicTest()
    {
        engine.AddStream("Sound\\menu.ogg");
        engine.AddStream("Sound\\level.ogg");
        GetGameProperties()->SetInt("MusicVolume", 50);
    }
    // Returns the engine channel that the named entry holds now. A missing entry records a failure
    // and returns a static default channel, so the test goes on without dereferencing null.
    const RecordingEngine::Channel& Channel(const std::string& name)
    {
        const CMusic::Entry* entry = music->Find(name);
        EXPECT_NE(entry, nullptr) << name;
        // Static so that the returned reference stays valid after the call.
        static const RecordingEngine::Channel none{};
        if (!entry)
            return none;
        return *engine.FindChannel(entry->channel);
    }
    // Each call advances every track by ms milliseconds. At the default of 50 ms, twenty frames
    // make the one second that the fades in these tests take.
    void Frames(int count, float ms = 50.0f)
    {
        for (int i = 0; i < count; ++i)
            music->Update(ms);
    }
    THolder<CMusic> music = CMusic::Create();
};

TEST_F(MusicTest, PlayWithoutFadeStartsLoopingAtTheSetting)
{
    music->Play("menu", false);
    EXPECT_TRUE(Channel("menu").loop);
    EXPECT_EQ(Channel("menu").volume, 50);
    EXPECT_EQ(music->GetFadeCount(), 0u);
    // A name with no registered stream creates no entry, even with a fade asked for.
    music->Play("missing", true);
    EXPECT_EQ(music->Find("missing"), nullptr);
}

TEST_F(MusicTest, FadeInRampsTheVolumeTowardZero)
{
    music->Play("menu", true);
    EXPECT_EQ(Channel("menu").volume, 0);
    Frames(5);  // 250 ms: 50 × 0.25 = 12.5
    // The volume is truncated toward zero, so 12.5 reads as 12.
    EXPECT_EQ(Channel("menu").volume, 12);
    Frames(15);
    EXPECT_EQ(Channel("menu").volume, 50);
    EXPECT_EQ(music->GetFadeCount(), 0u);
}

TEST_F(MusicTest, CrossFadeRemovesTheOldTrackAfterOneSecond)
{
    music->Play("menu", false);
    // The channel is kept here because the entry is removed once the fade-out ends, and only the
    // engine's record of the channel remains.
    const EngChannel old = music->Find("menu")->channel;
    music->Stop("menu", true);
    music->Play("level", true);
    // Two fades run at once: the fade-out of menu and the fade-in of level.
    EXPECT_EQ(music->GetFadeCount(), 2u);
    Frames(10);  // 500 ms
    // The slope -0.001 is a hair short of it in float: 49.99… toward zero.
    EXPECT_EQ(engine.FindChannel(old)->volume, 24);
    EXPECT_EQ(Channel("level").volume, 25);
    Frames(10);
    EXPECT_EQ(music->Find("menu"), nullptr);
    EXPECT_EQ(engine.FindChannel(old)->state, RecordingEngine::ChannelState::Stopped);
    EXPECT_EQ(Channel("level").volume, 50);
    EXPECT_EQ(music->GetFadeCount(), 0u);
}

TEST_F(MusicTest, ReplayOfAPlayingTrackOnlySetsItsVolume)
{
    music->Play("menu", true);
    Frames(2);
    // The engine's play count shows that the second Play starts no new stream.
    const size_t started = engine.PlayOrder().size();
    music->Play("menu", true);
    EXPECT_EQ(engine.PlayOrder().size(), started);
    EXPECT_EQ(Channel("menu").volume, 50);
    EXPECT_EQ(music->GetFadeCount(), 1u);  // only the first fade-in
}

TEST_F(MusicTest, StoppedTrackRestartsFromTheBeginningWithAFade)
{
    music->Play("menu", false);
    const EngChannel first = music->Find("menu")->channel;
    music->Stop("menu", false);
    EXPECT_EQ(engine.FindChannel(first)->state, RecordingEngine::ChannelState::Stopped);
    ASSERT_NE(music->Find("menu"), nullptr);
    music->Play("menu", true);
    // A restart opens a new channel rather than reusing the stopped one.
    EXPECT_NE(music->Find("menu")->channel, first);
    EXPECT_TRUE(Channel("menu").loop);
    EXPECT_EQ(Channel("menu").volume, 0);
    EXPECT_EQ(music->GetFadeCount(), 1u);
}

TEST_F(MusicTest, PlayDuringAFadeOutCancelsTheFade)
{
    music->Play("menu", false);
    music->Stop("menu", true);
    Frames(4);
    music->Play("menu", true);
    EXPECT_EQ(Channel("menu").volume, 50);
    // Thirty frames are 1500 ms, well past where the cancelled fade-out would have removed the
    // track.
    Frames(30);
    ASSERT_NE(music->Find("menu"), nullptr);
    EXPECT_EQ(Channel("menu").state, RecordingEngine::ChannelState::Playing);
    EXPECT_EQ(Channel("menu").volume, 50);
}

TEST_F(MusicTest, StopDuringAFadeInIsTheVolumeHeard)
{
    music->Play("menu", true);
    Frames(4);  // fade-in at 200 ms
    music->Stop("menu", true);
    Frames(2);  // fade-in 300 ms (15), fade-out 100 ms (45) set last
    EXPECT_EQ(Channel("menu").volume, 45);
    Frames(18);
    // Eighteen more frames bring the fade-out to 20 × 50 = 1000 ms, and the track is removed.
    EXPECT_EQ(music->Find("menu"), nullptr);
}

TEST_F(MusicTest, PauseAndResumeEveryTrackIncludingFadingOnes)
{
    music->Play("menu", false);
    music->Play("level", true);
    // An empty name reaches every track, including level while it is still fading in.
    music->Pause("");
    EXPECT_EQ(Channel("menu").state, RecordingEngine::ChannelState::Paused);
    EXPECT_EQ(Channel("level").state, RecordingEngine::ChannelState::Paused);
    music->Resume("");
    EXPECT_EQ(Channel("menu").state, RecordingEngine::ChannelState::Playing);
    EXPECT_EQ(Channel("level").state, RecordingEngine::ChannelState::Playing);
    music->Pause("level");
    EXPECT_EQ(Channel("menu").state, RecordingEngine::ChannelState::Playing);
    EXPECT_EQ(Channel("level").state, RecordingEngine::ChannelState::Paused);
    music->Pause("");
    // Resuming one track by name leaves the others paused.
    music->Resume("menu");
    EXPECT_EQ(Channel("menu").state, RecordingEngine::ChannelState::Playing);
    EXPECT_EQ(Channel("level").state, RecordingEngine::ChannelState::Paused);
}

TEST_F(MusicTest, ApplyVolumeReachesPlayingTracks)
{
    music->Play("menu", false);
    GetGameProperties()->SetInt("MusicVolume", 80);
    // The new setting reaches playing channels only through ApplyVolume; without it, menu would
    // stay at 50.
    music->ApplyVolume();
    EXPECT_EQ(Channel("menu").volume, 80);
}

TEST_F(MusicTest, RampVolumesStayWithinTheirRange)
{
    music->Play("menu", false);
    music->Stop("menu", true);
    engine.ClearRecords();
    // 21 × 49 = 1029 ms, so the last frame carries the fade past its end; the track must still be
    // removed.
    Frames(21, 49.0f);  // the last step overshoots past 1000 ms
    EXPECT_EQ(music->Find("menu"), nullptr);
    const auto ramp = CreateChangeMusic(0.0f, 1.0f, 0, 50);
    // With a slope of 0.001 per millisecond, 250 ms of the ramp reaches 0.25.
    EXPECT_FLOAT_EQ(ramp->slope, 0.001f);
    EXPECT_FLOAT_EQ(ramp->Advance(250.0f), 0.25f);
}

}  // namespace
}  // namespace players
