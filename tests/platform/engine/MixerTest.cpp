// The mixer's sums without a sound device: Mix is called as the device's
// thread would call it, and its output is read back.
#include "platform/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A stereo sound whose frames are `left` (and `right`, or `left` again).
Mixer::Samples Sound(const std::vector<int16_t>& left, const std::vector<int16_t>& right = {})
{
    auto sound = std::make_shared<Mixer::Decoded>();
    for (size_t i = 0; i < left.size(); ++i) {
        sound->samples.push_back(left[i]);
        sound->samples.push_back(right.empty() ? left[i] : right[i]);
    }
    return sound;
}

// The same sound held as one channel.
Mixer::Samples MonoSound(const std::vector<int16_t>& samples)
{
    auto sound = std::make_shared<Mixer::Decoded>();
    sound->samples = samples;
    sound->channels = 1;
    return sound;
}

Mixer::Samples Constant(int16_t value, size_t frames)
{
    return Sound(std::vector<int16_t>(frames, value));
}

// `frames` frames mixed into a buffer that held noise; the left samples.
std::vector<int16_t> MixLeft(Mixer& mixer, int frames)
{
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0x5555);
    mixer.Mix(out.data(), frames);
    std::vector<int16_t> left;
    for (size_t i = 0; i < out.size(); i += 2)
        left.push_back(out[i]);
    return left;
}

// A source that gives `frames` frames of `value`, then ends (or never
// ends, giving silence, as a decoder stalled on damaged data would not).
class CountedSource : public MixSource {
public:
    CountedSource(int frames, int16_t value) : left_(frames), value_(value) {}
    int Fill(uint8_t* out, int length) override
    {
        auto* samples = reinterpret_cast<int16_t*>(out);
        const int frames = length / 4;
        const int given = std::min(frames, left_);
        for (int i = 0; i < frames * 2; ++i)
            samples[i] = i < given * 2 ? value_ : 0;
        left_ -= given;
        return given * 4;
    }
    bool Ended() const override { return left_ == 0; }

private:
    int left_;
    int16_t value_;
};

TEST(MixerTest, ChannelsAreSummedAtTheirVolumesAndClipped)
{
    const struct {
        const char* what;
        int16_t a;
        int volumeA;
        int16_t b;
        int volumeB;
        int16_t expected;
    } cases[] = {
        {"full volumes add", 1000, 128, 2000, 128, 3000},
        {"half volume halves", 1000, 128, -300, 64, 850},
        {"quarter volumes", 4000, 32, 4000, 32, 2000},
        {"volume zero is silent", 1000, 0, 7, 128, 7},
        {"volumes above the range clamp", 1000, 500, 0, 128, 1000},
        {"volumes below the range clamp", 1000, -20, 5, 128, 5},
        {"scaling rounds toward zero", -3, 64, 3, 64, 0},
        {"the sum clips high", 30000, 128, 20000, 128, 32767},
        {"the sum clips low", -30000, 128, -20000, 128, -32768},
        {"a sum that comes back in range is not clipped", 30000, 128, -20000, 128, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer;
        ASSERT_TRUE(mixer.Play(0, Constant(c.a, 64), true, c.volumeA));
        ASSERT_TRUE(mixer.Play(5, Constant(c.b, 64), true, c.volumeB));
        EXPECT_EQ(MixLeft(mixer, 16), std::vector<int16_t>(16, c.expected));
    }
}

TEST(MixerTest, LeftAndRightStayApart)
{
    Mixer mixer;
    ASSERT_TRUE(mixer.Play(0, Sound({100, 200}, {-100, -200}), false, 128));
    std::vector<int16_t> out(4, 0x5555);
    mixer.Mix(out.data(), 2);
    EXPECT_EQ(out, (std::vector<int16_t>{100, -100, 200, -200}));
}

TEST(MixerTest, ASoundHeldAsOneChannelMixesAsItDoesOnBothSides)
{
    // Samples that round differently at part volumes, both signs, the
    // range's ends.
    std::vector<int16_t> samples;
    for (int i = 0; i < 3000; ++i)
        samples.push_back(static_cast<int16_t>((i * 7919) % 65536 - 32768));
    const struct {
        const char* what;
        int volume;
        bool loop;
        std::vector<int> buffers;  // frames mixed in each call
    } cases[] = {
        {"full volume, across blocks of mixing", 128, false, {2500, 1000}},
        {"a part volume rounds alike", 37, false, {700, 700, 2000}},
        {"a loop wraps alike", 101, true, {4096, 2000}},
        {"silent", 0, true, {64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int16_t> outs[2];
        const Mixer::Samples sounds[2] = {Sound(samples), MonoSound(samples)};
        for (int held = 0; held < 2; ++held) {
            Mixer mixer;
            // A second channel under it: the sums clip alike.
            ASSERT_TRUE(mixer.Play(0, Constant(-20000, 9000), true, 128));
            ASSERT_TRUE(mixer.Play(7, sounds[held], c.loop, c.volume));
            for (int frames : c.buffers) {
                std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0x5555);
                mixer.Mix(out.data(), frames);
                outs[held].insert(outs[held].end(), out.begin(), out.end());
            }
            EXPECT_EQ(mixer.Playing(7), c.loop) << held;
        }
        EXPECT_EQ(outs[0], outs[1]);
    }
}

TEST(MixerTest, SoundsEndOrLoopWhereTheirSamplesEnd)
{
    const struct {
        const char* what;
        bool loop;
        std::vector<int> buffers;  // frames mixed in each call
        std::vector<int16_t> expected;
        bool playingAfter;
    } cases[] = {
        {"a sound ends mid-buffer, silence after", false, {5}, {1, 2, 3, 0, 0}, false},
        {"a sound ending with the buffer is over at once", false, {3}, {1, 2, 3}, false},
        {"a sound longer than the buffer goes on in the next", false, {2, 2}, {1, 2, 3, 0}, false},
        {"a sound not yet at its end plays", false, {2}, {1, 2}, true},
        {"a loop wraps inside a buffer", true, {8}, {1, 2, 3, 1, 2, 3, 1, 2}, true},
        {"a loop wraps across the buffer's end", true, {2, 2, 3}, {1, 2, 3, 1, 2, 3, 1}, true},
        {"a loop over more than one block of mixing", true, {2050}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer;
        ASSERT_TRUE(mixer.Play(3, Sound({1, 2, 3}), c.loop, 128));
        std::vector<int16_t> got;
        for (int frames : c.buffers) {
            const std::vector<int16_t> part = MixLeft(mixer, frames);
            got.insert(got.end(), part.begin(), part.end());
        }
        std::vector<int16_t> expected = c.expected;
        if (expected.empty())
            for (size_t i = 0; i < got.size(); ++i)
                expected.push_back(static_cast<int16_t>(i % 3 + 1));
        EXPECT_EQ(got, expected);
        EXPECT_EQ(mixer.Playing(3), c.playingAfter);
    }
}

TEST(MixerTest, PausedChannelsWaitAndHaltedOnesAreSilent)
{
    Mixer mixer;
    ASSERT_TRUE(mixer.Play(0, Sound({1, 2, 3, 4, 5, 6}), false, 128));
    ASSERT_TRUE(mixer.Play(1, Constant(100, 1000), true, 128));
    EXPECT_EQ(MixLeft(mixer, 2), (std::vector<int16_t>{101, 102}));
    mixer.Pause(0);
    EXPECT_TRUE(mixer.Playing(0)) << "a paused channel is live";
    EXPECT_EQ(MixLeft(mixer, 2), (std::vector<int16_t>{100, 100}));
    mixer.Resume(0);
    EXPECT_EQ(MixLeft(mixer, 2), (std::vector<int16_t>{103, 104})) << "resumed where it was paused";
    mixer.Halt(1);
    EXPECT_FALSE(mixer.Playing(1));
    EXPECT_EQ(MixLeft(mixer, 3), (std::vector<int16_t>{5, 6, 0}));
    EXPECT_FALSE(mixer.Playing(0));
    // Pausing or resuming an ended or halted channel starts nothing.
    mixer.Pause(0);
    mixer.Pause(1);
    EXPECT_FALSE(mixer.Playing(0));
    EXPECT_FALSE(mixer.Playing(1));
    mixer.Resume(0);
    mixer.Resume(1);
    EXPECT_FALSE(mixer.Playing(0));
    EXPECT_FALSE(mixer.Playing(1));
    EXPECT_EQ(MixLeft(mixer, 2), (std::vector<int16_t>{0, 0}));

    // Halting all ends paused channels too; a new sound on a channel that
    // was paused plays.
    ASSERT_TRUE(mixer.Play(0, Constant(7, 100), true, 128));
    ASSERT_TRUE(mixer.Play(9, Constant(9, 100), true, 128));
    mixer.Pause(0);
    mixer.Halt(-1);
    EXPECT_FALSE(mixer.Playing(0));
    EXPECT_FALSE(mixer.Playing(9));
    EXPECT_EQ(MixLeft(mixer, 2), (std::vector<int16_t>{0, 0}));
    ASSERT_TRUE(mixer.Play(0, Constant(7, 100), true, 128));
    EXPECT_EQ(MixLeft(mixer, 2), (std::vector<int16_t>{7, 7}));
}

TEST(MixerTest, ACrossFadeStepsBothTracksEachBuffer)
{
    // The music's cross-fade: one track's volume goes down as the other's
    // goes up, a step per buffer; each buffer mixes both at its step.
    Mixer mixer;
    ASSERT_TRUE(mixer.Play(0, Constant(1000, 50), true, 128));
    ASSERT_TRUE(mixer.Play(1, Constant(3000, 70), true, 0));
    const struct {
        int out, in;
        int16_t expected;
    } steps[] = {{128, 0, 1000},
                 {96, 32, 1500},
                 {64, 64, 2000},
                 {32, 96, 2500},
                 {0, 128, 3000},
                 // Beyond the range, clamped.
                 {-40, 300, 3000},
                 {500, -1, 1000}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.out);
        mixer.SetVolume(0, s.out);
        mixer.SetVolume(1, s.in);
        EXPECT_EQ(MixLeft(mixer, 64), std::vector<int16_t>(64, s.expected));
    }
    mixer.SetVolume(0, 0);
    EXPECT_TRUE(mixer.Playing(0)) << "a track faded to nothing plays on until stopped";
}

TEST(MixerTest, StreamedSourcesPlayAtTheirVolumeAndEndWithTheirSound)
{
    Mixer mixer;
    ASSERT_TRUE(mixer.PlayStream(2, std::make_unique<CountedSource>(5, 1000), 64));
    EXPECT_EQ(MixLeft(mixer, 3), (std::vector<int16_t>(3, 500)));
    EXPECT_TRUE(mixer.Playing(2));
    EXPECT_EQ(MixLeft(mixer, 4), (std::vector<int16_t>{500, 500, 0, 0}));
    EXPECT_FALSE(mixer.Playing(2)) << "ends in the buffer that took its last frames";

    // A source that has given all it has exactly at a buffer's end ends in
    // the next, silent, buffer.
    ASSERT_TRUE(mixer.PlayStream(2, std::make_unique<CountedSource>(4, 10), 128));
    EXPECT_EQ(MixLeft(mixer, 4), (std::vector<int16_t>(4, 10)));
    EXPECT_EQ(MixLeft(mixer, 1), (std::vector<int16_t>{0}));
    EXPECT_FALSE(mixer.Playing(2));

    // A decoder that has read its file to the end still gives what it had
    // converted: the channel plays on until the sound stops coming.
    class Draining : public CountedSource {
    public:
        Draining() : CountedSource(6, 20) {}
        bool Ended() const override { return true; }
    };
    ASSERT_TRUE(mixer.PlayStream(2, std::make_unique<Draining>(), 128));
    EXPECT_EQ(MixLeft(mixer, 4), (std::vector<int16_t>(4, 20)));
    EXPECT_TRUE(mixer.Playing(2)) << "ended while its sound still came";
    EXPECT_EQ(MixLeft(mixer, 4), (std::vector<int16_t>{20, 20, 0, 0}));
    EXPECT_FALSE(mixer.Playing(2));

    // A source that goes on without sound (a stalled decoder) keeps the
    // channel, silently.
    class Stalled : public MixSource {
    public:
        int Fill(uint8_t* out, int length) override
        {
            std::fill(out, out + length, uint8_t{0});
            return 0;
        }
        bool Ended() const override { return false; }
    };
    ASSERT_TRUE(mixer.PlayStream(4, std::make_unique<Stalled>(), 128));
    EXPECT_EQ(MixLeft(mixer, 3), (std::vector<int16_t>(3, 0)));
    EXPECT_TRUE(mixer.Playing(4));
}

TEST(MixerTest, ChannelsAreHandedOutLowestFirstAndBadArgumentsAreInert)
{
    Mixer mixer;
    EXPECT_EQ(mixer.FreeChannel(), 0);
    ASSERT_TRUE(mixer.Play(0, Constant(1, 10), true, 128));
    ASSERT_TRUE(mixer.Play(1, Constant(1, 10), false, 128));
    mixer.Pause(1);
    EXPECT_EQ(mixer.FreeChannel(), 2) << "a paused channel is not free";
    mixer.Halt(0);
    EXPECT_EQ(mixer.FreeChannel(), 0);
    for (int i = 0; i < Mixer::kChannels; ++i)
        ASSERT_TRUE(mixer.Play(i, Constant(0, 10), true, 128)) << i;
    EXPECT_EQ(mixer.FreeChannel(), -1);

    // Nothing to play, or a channel out of range: refused or ignored.
    EXPECT_FALSE(mixer.Play(Mixer::kChannels, Constant(1, 10), true, 128));
    EXPECT_FALSE(mixer.Play(-1, Constant(1, 10), true, 128));
    EXPECT_FALSE(mixer.Play(3, nullptr, true, 128));
    EXPECT_FALSE(mixer.Play(3, std::make_shared<Mixer::Decoded>(), true, 128));
    EXPECT_FALSE(mixer.Play(3, MonoSound({}), true, 128));
    for (int channels : {0, 3, -1}) {
        auto odd = std::make_shared<Mixer::Decoded>();
        odd->samples.assign(12, 1);
        odd->channels = channels;
        EXPECT_FALSE(mixer.Play(3, odd, true, 128)) << channels;
    }
    EXPECT_FALSE(mixer.PlayStream(3, nullptr, 128));
    EXPECT_TRUE(mixer.Playing(3)) << "a refused play leaves the channel's sound";
    for (int bad : {-2, -1, Mixer::kChannels, 100000}) {
        mixer.SetVolume(bad, 5);
        mixer.Pause(bad);
        mixer.Resume(bad);
        EXPECT_FALSE(mixer.Playing(bad)) << bad;
    }
    mixer.Halt(Mixer::kChannels);
    mixer.Halt(-2);
    EXPECT_EQ(mixer.FreeChannel(), -1) << "a bad halt ends nothing";
    mixer.Mix(nullptr, 10);
    std::vector<int16_t> out(2, 0x5555);
    mixer.Mix(out.data(), 0);
    EXPECT_EQ(out[0], 0x5555) << "no frames asked, none written";
}

}  // namespace
