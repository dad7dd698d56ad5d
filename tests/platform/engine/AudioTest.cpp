// Streams and channels on the silent sound driver.
#include "tests/platform/engine/EngineFixture.h"

#include "platform/Audio.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>

namespace {

// A mono 16-bit WAV file of the given length, a quiet square wave.
std::string MakeWav(int milliseconds)
{
    const uint32_t rate = 22050;
    const uint32_t samples = rate * static_cast<uint32_t>(milliseconds) / 1000;
    const uint32_t dataBytes = samples * 2;
    std::string wav;
    auto u32 = [&](uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav += "RIFF";
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>((i / 50) % 2 ? 1000 : -1000));
    return wav;
}

class AudioTest : public RealEngineTest {
protected:
    EngStream LoadWav(int ms)
    {
        wavs_.push_back(MakeWav(ms));
        return engine_->Stream_Load(wavs_.back().data(), static_cast<uint32_t>(wavs_.back().size()));
    }
    std::vector<std::string> wavs_;
};

TEST_F(AudioTest, ChannelsPlayPauseResumeAndStop)
{
    EngStream s = LoadWav(200);
    ASSERT_NE(s, 0u);
    EngChannel ch = engine_->Stream_Play(s, true, 80);
    ASSERT_NE(ch, 0u);
    EXPECT_TRUE(engine_->Channel_IsPlaying(ch));
    engine_->Channel_Pause(ch);
    EXPECT_TRUE(engine_->Channel_IsPlaying(ch)) << "a paused channel is still live";
    engine_->Channel_Resume(ch);
    EXPECT_TRUE(engine_->Channel_IsPlaying(ch));
    engine_->Channel_SetVolume(ch, 500);
    engine_->Channel_SetVolume(ch, -20);
    engine_->Channel_Stop(ch);
    EXPECT_FALSE(engine_->Channel_IsPlaying(ch));

    // A later channel never reuses the handle, and the old one stays inert
    // although the mixer channel now plays another sound.
    EngChannel next = engine_->Stream_Play(s, true, 100);
    ASSERT_NE(next, 0u);
    EXPECT_NE(next, ch);
    engine_->Channel_Stop(ch);
    engine_->Channel_Pause(ch);
    EXPECT_FALSE(engine_->Channel_IsPlaying(ch));
    EXPECT_TRUE(engine_->Channel_IsPlaying(next));
    engine_->Channel_StopAll();
    EXPECT_FALSE(engine_->Channel_IsPlaying(next));
}

TEST_F(AudioTest, ShortSoundEndsByItself)
{
    EngStream s = LoadWav(30);
    ASSERT_NE(s, 0u);
    EngChannel ch = engine_->Stream_Play(s, false, 100);
    ASSERT_NE(ch, 0u);
    for (int i = 0; i < 300 && engine_->Channel_IsPlaying(ch); ++i)
        SDL_Delay(10);
    EXPECT_FALSE(engine_->Channel_IsPlaying(ch));
}

TEST_F(AudioTest, SoundStartedOnAChannelLeftPausedPlaysToItsEnd)
{
    // A paused channel that is stopped (alone, with all, or by freeing its
    // stream) must not hand its pause on to the next sound on that channel.
    EngStream longSound = LoadWav(2000);
    EngStream shortSound = LoadWav(30);
    ASSERT_NE(longSound, 0u);
    ASSERT_NE(shortSound, 0u);
    const std::function<void(EngChannel)> stops[] = {
        [&](EngChannel ch) { engine_->Channel_Stop(ch); },
        [&](EngChannel) { engine_->Channel_StopAll(); },
    };
    for (size_t i = 0; i < std::size(stops); ++i) {
        SCOPED_TRACE(i);
        EngChannel paused = engine_->Stream_Play(longSound, false, 100);
        ASSERT_NE(paused, 0u);
        engine_->Channel_Pause(paused);
        stops[i](paused);
        EngChannel next = engine_->Stream_Play(shortSound, false, 100);
        ASSERT_NE(next, 0u);
        for (int k = 0; k < 300 && engine_->Channel_IsPlaying(next); ++k)
            SDL_Delay(10);
        EXPECT_FALSE(engine_->Channel_IsPlaying(next)) << "the short sound never ended";
    }
}

TEST_F(AudioTest, VolumeZeroPlaysSilentlyAndLoopsUntilStopped)
{
    // A looping track started at volume 0 (to be faded in) is playing.
    EngStream s = LoadWav(30);
    ASSERT_NE(s, 0u);
    EngChannel ch = engine_->Stream_Play(s, true, 0);
    ASSERT_NE(ch, 0u);
    SDL_Delay(200);
    EXPECT_TRUE(engine_->Channel_IsPlaying(ch)) << "a loop outlives its sound";
    engine_->Channel_Stop(ch);
    EXPECT_FALSE(engine_->Channel_IsPlaying(ch));
    LogCapture log;
    EXPECT_EQ(engine_->Stream_Play(0, false, 100), 0u);
    EXPECT_TRUE(log.Lines().empty()) << "a sound that did not load plays silently";
}

TEST_F(AudioTest, ManyChannelsAndFreeingAStreamStopsItsChannels)
{
    EngStream a = LoadWav(100);
    EngStream b = LoadWav(100);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    std::vector<EngChannel> channels;
    for (int i = 0; i < 40; ++i) {
        EngChannel ch = engine_->Stream_Play(i % 2 ? a : b, true, 50);
        ASSERT_NE(ch, 0u) << i;
        channels.push_back(ch);
    }
    for (EngChannel ch : channels)
        EXPECT_TRUE(engine_->Channel_IsPlaying(ch));
    engine_->Stream_Free(a);
    for (size_t i = 0; i < channels.size(); ++i)
        EXPECT_EQ(engine_->Channel_IsPlaying(channels[i]), i % 2 == 0) << i;
    EXPECT_EQ(engine_->Stream_Play(a, false, 100), 0u) << "freed stream";
    engine_->Stream_Free(a);
}

TEST_F(AudioTest, MissingOrDamagedFilesGiveNoStream)
{
    TempDir data;
    ScopedEnv env("PPP_DATA_DIR", data.path().string());
    data.WriteFile("Sound/bad.ogg", std::string("OggS") + std::string(200, '\x01'));
    LogCapture log;
    EXPECT_EQ(engine_->Stream_Load("Sound\\missing.ogg", 0), 0u);
    EXPECT_EQ(engine_->Stream_Load("Sound\\bad.ogg", 0), 0u);
    EXPECT_EQ(engine_->Stream_Load(nullptr, 0), 0u);
    // Callers try several names: a missing file is not worth a log line.
    EXPECT_FALSE(log.Contains("missing.ogg"));
    EXPECT_TRUE(log.Contains("Stream_Load: can't decode Sound\\bad.ogg"));
    EXPECT_EQ(engine_->Stream_Play(987, false, 100), 0u);
    engine_->Stream_Free(987);
    EXPECT_FALSE(engine_->Channel_IsPlaying(987));
}

TEST_F(AudioTest, OggSoundsOfTheSampleContentPlayFromThePack)
{
    const std::string pack = ContentDir() + "/resource.dat";
    ASSERT_TRUE(engine_->Resource_AttachPack(pack.c_str(), nullptr)) << pack;
    for (const char* name : {"Sound\\0.ogg", "sound/3.OGG", "Sound\\2"}) {
        EngStream s = engine_->Stream_Load(name, 0);
        ASSERT_NE(s, 0u) << name;
        EngChannel ch = engine_->Stream_Play(s, false, 100);
        EXPECT_NE(ch, 0u) << name;
        EXPECT_TRUE(engine_->Channel_IsPlaying(ch)) << name;
        engine_->Stream_Free(s);
        EXPECT_FALSE(engine_->Channel_IsPlaying(ch)) << name;
    }
}

TEST(AudioVolume, EngineVolumeIsClampedAndScaledToMixer)
{
    const struct {
        int in, out;
    } cases[] = {{-50, 0}, {0, 0}, {50, 64}, {100, 128}, {101, 128}, {100000, 128}, {1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Audio::MixerVolume(c.in), c.out) << c.in;
}

}  // namespace

namespace {

// With a fixed frame time the channels keep the engine's clock: a sound
// ends when the frames have added up its length, however long the frames
// take on the machine; a paused sound waits, a loop goes on, and the engine
// on the real clock refuses a step.
class SteppedAudioTest : public AudioTest {
protected:
    ScopedEnv fixed_{"PPP_FIXED_DT_MS", "40"};
};

TEST_F(SteppedAudioTest, SoundsLastTheirLengthInSteppedTimeNotInRealTime)
{
    EngStream s = LoadWav(200);
    ASSERT_NE(s, 0u);
    EngChannel once = engine_->Stream_Play(s, false, 100);
    EngChannel loop = engine_->Stream_Play(s, true, 100);
    EngChannel paused = engine_->Stream_Play(s, false, 100);
    ASSERT_NE(once, 0u);
    engine_->Channel_Pause(paused);
    // Real time alone ends nothing.
    SDL_Delay(400);
    EXPECT_TRUE(engine_->Channel_IsPlaying(once));
    // 160 ms of frames: still playing; 240 ms: over.
    for (int i = 0; i < 4; ++i)
        engine_->Timer_Step(0.04f);
    EXPECT_FLOAT_EQ(engine_->Timer_GetDelta(), 0.04f);
    EXPECT_NEAR(engine_->Timer_GetTime(), 0.16f, 1e-5f);
    EXPECT_TRUE(engine_->Channel_IsPlaying(once));
    engine_->Timer_Step(0.04f);
    engine_->Timer_Step(0.04f);
    EXPECT_FALSE(engine_->Channel_IsPlaying(once));
    EXPECT_TRUE(engine_->Channel_IsPlaying(loop)) << "a loop outlives its sound";
    EXPECT_TRUE(engine_->Channel_IsPlaying(paused)) << "a paused sound waits";
    // Resumed, the paused sound plays its whole length from where it was.
    engine_->Channel_Resume(paused);
    for (int i = 0; i < 4; ++i)
        engine_->Timer_Step(0.04f);
    EXPECT_TRUE(engine_->Channel_IsPlaying(paused));
    engine_->Timer_Step(0.05f);
    EXPECT_FALSE(engine_->Channel_IsPlaying(paused));
    engine_->Channel_Stop(loop);
    EXPECT_FALSE(engine_->Channel_IsPlaying(loop));
}

TEST_F(AudioTest, TheRealClockRefusesAStep)
{
    LogCapture log;
    engine_->Timer_Step(0.04f);
    EXPECT_TRUE(log.Contains("Timer_Step: the engine runs on the real clock"));
    EXPECT_NE(engine_->Timer_GetDelta(), 0.04f);
}

}  // namespace
