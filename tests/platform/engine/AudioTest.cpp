// Streams and channels on the silent sound driver.
#include "tests/platform/engine/EngineFixture.h"

#include "platform/Audio.h"
#include "platform/OggStream.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A PCM WAV file of `frames` frames at `rate` of `channels` samples of
// `bits` bits; sample i (counted over every channel) is `sample(i)` (8-bit
// samples are unsigned, so 128 is silence).
std::string MakeWavFile(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames,
                        const std::function<int(uint32_t)>& sample)
{
    const uint32_t frameBytes = channels * bits / 8u;
    const uint32_t dataBytes = frames * frameBytes;
    std::string wav;
    auto u32 = [&](uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav += "RIFF";
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(channels);
    u32(rate);
    u32(rate * frameBytes);
    u16(static_cast<uint16_t>(frameBytes));
    u16(bits);
    wav += "data";
    u32(dataBytes);
    for (uint32_t i = 0; i < frames * channels; ++i) {
        if (bits == 8)
            wav += static_cast<char>(sample(i));
        else
            u16(static_cast<uint16_t>(sample(i)));
    }
    return wav;
}

// A mono 16-bit WAV file of the given length, a quiet square wave.
std::string MakeWav(int milliseconds)
{
    const uint32_t rate = 22050;
    return MakeWavFile(rate, 1, 16, rate * static_cast<uint32_t>(milliseconds) / 1000,
                       [](uint32_t i) { return (i / 50) % 2 ? 1000 : -1000; });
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
    // Asked again (each time it would play), the damaged sound is neither
    // decoded nor logged again.
    log.Clear();
    EXPECT_EQ(engine_->Stream_Load("Sound\\bad.ogg", 0), 0u);
    EXPECT_FALSE(log.Contains("bad.ogg"));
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
        // Looped, so that a short sound cannot end on the device's thread
        // before it is asked whether it plays.
        EngChannel ch = engine_->Stream_Play(s, true, 100);
        EXPECT_NE(ch, 0u) << name;
        EXPECT_TRUE(engine_->Channel_IsPlaying(ch)) << name;
        engine_->Stream_Free(s);
        EXPECT_FALSE(engine_->Channel_IsPlaying(ch)) << name;
    }
}

TEST_F(AudioTest, ASoundLoadedByNameIsReadAndDecodedOnce)
{
    const std::string pack = ContentDir() + "/resource.dat";
    ASSERT_TRUE(engine_->Resource_AttachPack(pack.c_str(), nullptr)) << pack;
    const Audio& audio = sdl_->Sound();
    const uint64_t decodesBefore = audio.Decodes();
    std::vector<EngStream> streams;
    std::vector<EngChannel> channels;
    for (int play = 0; play < 4; ++play) {
        streams.push_back(engine_->Stream_Load("Sound\\2", 0));
        ASSERT_NE(streams.back(), 0u);
        channels.push_back(engine_->Stream_Play(streams.back(), true, 100));
        EXPECT_TRUE(engine_->Channel_IsPlaying(channels.back()));
    }
    EXPECT_EQ(audio.Decodes() - decodesBefore, 1u);
    // Each load is a stream of its own: freeing one ends only its channels.
    EXPECT_EQ(std::set<EngStream>(streams.begin(), streams.end()).size(), streams.size());
    engine_->Stream_Free(streams[0]);
    EXPECT_FALSE(engine_->Channel_IsPlaying(channels[0]));
    for (size_t i = 1; i < channels.size(); ++i)
        EXPECT_TRUE(engine_->Channel_IsPlaying(channels[i])) << i;
    for (size_t i = 1; i < streams.size(); ++i)
        engine_->Stream_Free(streams[i]);
    // The cache still holds it after every stream is freed.
    const EngStream again = engine_->Stream_Load("Sound\\2", 0);
    EXPECT_NE(again, 0u);
    EXPECT_EQ(audio.Decodes() - decodesBefore, 1u);
    engine_->Stream_Free(again);
    // Loads from memory are not cached.
    const EngStream wav = LoadWav(50);
    const EngStream wav2 = LoadWav(50);
    EXPECT_NE(wav, 0u);
    EXPECT_NE(wav2, 0u);
    EXPECT_EQ(audio.Decodes() - decodesBefore, 3u);
}

// Sound layers of their own on the silent driver (no engine), with caches
// bounded to 2.5 of the test's sounds' bytes or to two sounds.
TEST(AudioCacheTest, TheCacheDropsTheLeastRecentlyUsedSoundAtItsBounds)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    const std::string wav = MakeWav(100);
    // 100 ms at the mixer's rate and format: find it from one load.
    Audio probe;
    ASSERT_TRUE(probe.Open());
    ASSERT_NE(probe.Load(wav.data(), wav.size(), "probe"), 0u);
    const size_t soundBytes = probe.CachedBytes();
    probe.Close();
    ASSERT_GT(soundBytes, 0u);

    struct Case {
        const char* what;
        size_t bytes, sounds;
    };
    for (const Case& c : {Case{"byte bound", soundBytes * 5 / 2, 100}, Case{"count bound", soundBytes * 100, 2}}) {
        SCOPED_TRACE(c.what);
        Audio audio(c.bytes, c.sounds);
        ASSERT_TRUE(audio.Open());
        const uint32_t a = audio.Load(wav.data(), wav.size(), "a");
        ASSERT_NE(a, 0u);
        ASSERT_NE(audio.Load(wav.data(), wav.size(), "b"), 0u);
        // "a" is used again, so "b" is now the least recently used.
        EXPECT_NE(audio.LoadCached("a"), 0u);
        ASSERT_NE(audio.Load(wav.data(), wav.size(), "c"), 0u);
        EXPECT_LE(audio.CachedBytes(), c.bytes);
        EXPECT_LE(audio.CachedSounds(), c.sounds);
        EXPECT_EQ(audio.CachedSounds(), 2u);
        EXPECT_EQ(audio.LoadCached("b"), 0u) << "the least recently used goes first";
        EXPECT_NE(audio.LoadCached("a"), 0u);
        EXPECT_NE(audio.LoadCached("c"), 0u);
        EXPECT_EQ(audio.Decodes(), 3u);
        // A stream of a sound the cache dropped still plays.
        const uint32_t channel = audio.Play(a, true, 100);
        EXPECT_TRUE(audio.IsPlaying(channel));
        // A sound larger than the whole cache is not kept.
        Audio tiny(soundBytes / 2, 10);
        ASSERT_TRUE(tiny.Open());
        EXPECT_NE(tiny.Load(wav.data(), wav.size(), "big"), 0u);
        EXPECT_EQ(tiny.CachedSounds(), 0u);
        tiny.Close();
        audio.Close();
    }
}

// Files the decoders refuse leave nothing of SDL's behind, however short
// (the reader of the file among them).
TEST(AudioLoadTest, RefusedFilesLeaveNoAllocationBehind)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Audio audio;
    ASSERT_TRUE(audio.Open());
    const std::string files[] = {std::string("\0\0\0\0\0-MD\x19", 9), std::string("RIFF"),
                                 std::string(40, '\x02')};
    // The first refusal sets up SDL's error message buffer.
    EXPECT_EQ(audio.Load(files[0].data(), files[0].size()), 0u);
    for (const std::string& file : files) {
        const int before = SDL_GetNumAllocations();
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(audio.Load(file.data(), file.size()), 0u);
        EXPECT_EQ(SDL_GetNumAllocations(), before) << file.size() << " bytes";
    }
    audio.Close();
}

TEST_F(AudioTest, LongSoundsStreamAndSoundLikeTheirWholeDecoding)
{
    const std::string pack = ContentDir() + "/resource.dat";
    ASSERT_TRUE(engine_->Resource_AttachPack(pack.c_str(), nullptr)) << pack;
    // Sound 9 is the sample content's 7-second menu tune.
    uint32_t size = 0;
    void* file = engine_->Resource_Load("Sound\\9", &size);
    ASSERT_NE(file, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(file);
    auto encoded = std::make_shared<const std::vector<uint8_t>>(bytes, bytes + size);
    engine_->Resource_Free(file);
    const double seconds = OggStream::Duration(encoded->data(), encoded->size());
    ASSERT_GT(seconds, Audio::kStreamSeconds);
    EXPECT_LT(OggStream::Duration(reinterpret_cast<const uint8_t*>("OggS not really"), 15), 0);

    // Decoded piece by piece (mono 22 kHz into 44.1 kHz stereo), the sound
    // lasts as long as the file says, is not silent, and ends in silence;
    // a looping stream goes on past the end.
    const OggStream::Format format{44100, AUDIO_S16LSB, 2};
    const size_t expectedBytes = static_cast<size_t>(seconds * 44100) * 4;
    for (bool loop : {false, true}) {
        std::unique_ptr<OggStream> stream = OggStream::Open(encoded, format, loop);
        ASSERT_NE(stream, nullptr);
        std::vector<uint8_t> piece(4096 * 4);
        size_t sound = 0;
        int loudest = 0;
        for (size_t pieces = 0; pieces < expectedBytes / piece.size() + 20; ++pieces) {
            sound += static_cast<size_t>(stream->Fill(piece.data(), static_cast<int>(piece.size())));
            for (size_t i = 0; i + 1 < piece.size(); i += 2)
                loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<int16_t>(piece[i] | piece[i + 1] << 8))));
        }
        EXPECT_GT(loudest, 1000) << loop;
        if (loop) {
            EXPECT_FALSE(stream->Ended());
            EXPECT_GT(sound, expectedBytes + 10 * piece.size());
        } else {
            EXPECT_TRUE(stream->Ended());
            EXPECT_NEAR(static_cast<double>(sound), static_cast<double>(expectedBytes), 4096.0 * 4);
            EXPECT_EQ(stream->Fill(piece.data(), static_cast<int>(piece.size())), 0);
            EXPECT_TRUE(std::all_of(piece.begin(), piece.end(), [](uint8_t b) { return b == 0; }));
        }
    }

    // A short sound of the pack decodes whole to the length its file says,
    // and not silent.
    {
        void* shortFile = engine_->Resource_Load("Sound\\2", &size);
        ASSERT_NE(shortFile, nullptr);
        const auto* shortBytes = static_cast<const uint8_t*>(shortFile);
        const double shortSeconds = OggStream::Duration(shortBytes, size);
        std::string error;
        const Mixer::Samples whole = Audio::Decode(shortBytes, size, error);
        engine_->Resource_Free(shortFile);
        ASSERT_GT(shortSeconds, 0.0);
        ASSERT_LT(shortSeconds, Audio::kStreamSeconds);
        ASSERT_NE(whole, nullptr) << error;
        EXPECT_NEAR(static_cast<double>(whole->Frames()), shortSeconds * Audio::kRate, 64.0);
        int loudest = 0;
        for (int16_t sample : whole->samples)
            loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
        EXPECT_GT(loudest, 1000);
    }

    // Through the engine: loading keeps it encoded, and its channel plays,
    // pauses, resumes and ends with its stream like any other.
    const uint64_t decodesBefore = sdl_->Sound().Decodes();
    const EngStream music = engine_->Stream_Load("Sound\\9", 0);
    ASSERT_NE(music, 0u);
    EXPECT_TRUE(sdl_->Sound().IsStreamed(music));
    EXPECT_EQ(sdl_->Sound().Decodes() - decodesBefore, 1u);
    const EngChannel once = engine_->Stream_Play(music, false, 100);
    const EngChannel looped = engine_->Stream_Play(music, true, 100);
    ASSERT_NE(once, 0u);
    ASSERT_NE(looped, 0u);
    engine_->Channel_Pause(once);
    EXPECT_TRUE(engine_->Channel_IsPlaying(once));
    engine_->Channel_Resume(once);
    SDL_Delay(50);
    EXPECT_TRUE(engine_->Channel_IsPlaying(once));
    EXPECT_TRUE(engine_->Channel_IsPlaying(looped));
    engine_->Stream_Free(music);
    EXPECT_FALSE(engine_->Channel_IsPlaying(once));
    EXPECT_FALSE(engine_->Channel_IsPlaying(looped));
}

// A WAV file of `frames` frames, every sample `value` (8-bit samples are
// unsigned, so 128 is silence).
std::string MakeWavOf(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames, int value)
{
    return MakeWavFile(rate, channels, bits, frames, [value](uint32_t) { return value; });
}

// The largest block SDL is asked for while one lives: SDL's memory
// functions wrapped, the blocks still made and freed by the ones before.
class LargestSdlBlock {
public:
    LargestSdlBlock()
    {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        largest_ = 0;
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, free_);
    }
    ~LargestSdlBlock() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    size_t Bytes() const { return largest_; }

private:
    static void* Malloc(size_t size)
    {
        largest_ = std::max(largest_, size);
        return malloc_(size);
    }
    static void* Calloc(size_t count, size_t size)
    {
        largest_ = std::max(largest_, count * size);
        return calloc_(count, size);
    }
    static void* Realloc(void* block, size_t size)
    {
        largest_ = std::max(largest_, size);
        return realloc_(block, size);
    }
    static inline SDL_malloc_func malloc_ = nullptr;
    static inline SDL_calloc_func calloc_ = nullptr;
    static inline SDL_realloc_func realloc_ = nullptr;
    static inline SDL_free_func free_ = nullptr;
    static inline size_t largest_ = 0;
};

// The WAV file with its data chunk's length changed.
std::string ClaimedLength(std::string wav, uint32_t length)
{
    std::memcpy(wav.data() + 40, &length, 4);
    return wav;
}

// A stereo WAV file whose sides hold `left` and `right` throughout.
std::string MakeStereoWav(uint32_t frames, int left, int right)
{
    return MakeWavFile(44100, 2, 16, frames, [=](uint32_t i) { return i % 2 == 0 ? left : right; });
}

TEST(AudioDecodeTest, FilesDecodeAtTheDeviceRateOnTheirSidesOrAreRefused)
{
    const struct {
        const char* what;
        std::string file;
        size_t frames;  // at 44.1 kHz, give or take the converter's edge
        int16_t left, right;  // every sample away from the edges
        int channels;         // held: one when the sides are the same throughout
        const char* error;
    } cases[] = {
        {"16-bit mono at half the rate", MakeWavOf(22050, 1, 16, 2205, 1000), 4410, 1000, 1000, 1, nullptr},
        {"16-bit stereo, both sides alike", MakeWavOf(44100, 2, 16, 300, -700), 300, -700, -700, 1, nullptr},
        {"16-bit stereo, the sides apart", MakeStereoWav(300, -700, 300), 300, -700, 300, 2, nullptr},
        {"8-bit mono", MakeWavOf(44100, 1, 8, 300, 128 + 64), 300, 64 * 256, 64 * 256, 1, nullptr},
        {"no samples", MakeWavOf(44100, 1, 16, 0, 0), 0, 0, 0, 0, "holds no sound"},
        // A slow rate blows a small file up past what may be decoded whole.
        {"too long once converted", MakeWavOf(100, 1, 8, 1 << 20, 128), 0, 0, 0, 0, "too long"},
        // SDL would make a buffer of the length the file claims.
        {"a data chunk longer than the file", ClaimedLength(MakeWavOf(44100, 1, 16, 300, 9), 0xFFFFFFF0u), 300, 9, 9, 1,
         nullptr},
        {"neither Ogg nor WAV", std::string(64, 'x'), 0, 0, 0, 0, ""},
        {"a WAV cut short", MakeWavOf(44100, 1, 16, 300, 5).substr(0, 30), 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        Mixer::Samples samples;
        {
            LargestSdlBlock largest;
            samples = Audio::Decode(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), error);
            // SDL holds the file's samples, and no more than the file has.
            EXPECT_LE(largest.Bytes(), c.file.size() + 65536);
        }
        if (c.error) {
            EXPECT_EQ(samples, nullptr);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_FALSE(error.empty());
            continue;
        }
        ASSERT_NE(samples, nullptr) << error;
        ASSERT_EQ(samples->channels, c.channels);
        const size_t frames = samples->Frames();
        EXPECT_EQ(samples->samples.size(), frames * static_cast<size_t>(c.channels));
        EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(c.frames), 4.0);
        const size_t step = static_cast<size_t>(c.channels);
        for (size_t i = 64; i + 64 < frames; ++i) {
            ASSERT_NEAR(samples->samples[step * i], c.left, 2) << i;
            ASSERT_NEAR(samples->samples[step * i + step - 1], c.right, 2) << i;
        }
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
