// Mixer: the game's sound channels summed into the sound device's buffer
// (16-bit stereo in the machine's byte order). A channel plays a decoded
// sound (once or looping) or a source that decodes as it goes, at its own
// volume (0..128); paused channels keep their place. A decoded sound holds
// one channel, played on both sides, or two; the summed samples are clipped
// once, at the end.
//
// The device's thread calls Mix; the game's thread starts, stops and
// changes channels. Both hold one mutex, the device's thread for one
// buffer's mixing, the game's for a few assignments. Mix allocates and
// frees nothing: a channel that ends keeps its sound until the game's
// thread starts another on it or halts it, which then lets go of the old
// one after the mutex is released.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// A sound decoded while it plays: it writes the mixer's format.
class MixSource {
public:
    virtual ~MixSource() = default;
    // Writes `length` bytes: the sound, then silence after its end. Returns
    // the bytes of sound.
    virtual int Fill(uint8_t* out, int length) = 0;
    // True once the sound has given all it has.
    virtual bool Ended() const = 0;
};

class Mixer {
public:
    // Sounds at once.
    static constexpr int kChannels = 256;
    static constexpr int kMaxVolume = 128;
    static constexpr int kOutChannels = 2;
    // A decoded sound at the device's rate: frames of `channels` samples
    // (1: the same sample on both sides; 2: left and right, interleaved).
    // A sound whose sides are the same throughout is held as one channel,
    // which mixes to the same output in half the memory.
    struct Decoded {
        std::vector<int16_t> samples;
        int channels = kOutChannels;
        size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    };
    using Samples = std::shared_ptr<const Decoded>;

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Starts a decoded sound, or a source, on a channel, ending what it
    // played. False for a channel out of range, nothing to play or a sound
    // of neither one nor two channels.
    bool Play(int channel, Samples samples, bool loop, int volume);
    bool PlayStream(int channel, std::unique_ptr<MixSource> source, int volume);
    // The lowest channel that neither plays nor is paused; -1 when all are.
    int FreeChannel() const;
    // Volume 0..128, clamped.
    void SetVolume(int channel, int volume);
    void Pause(int channel);
    void Resume(int channel);
    // Ends a channel; -1 ends them all.
    void Halt(int channel);
    // True while the channel's sound plays or is paused.
    bool Playing(int channel) const;

    // The device's callback: `frames` stereo frames of every playing
    // channel summed.
    void Mix(int16_t* out, int frames);

private:
    // Frames mixed at a time, whatever the device asks for.
    static constexpr int kBlockFrames = 1024;

    enum class State : uint8_t { Idle, Playing, Paused };
    struct Channel {
        State state = State::Idle;
        bool loop = false;
        int volume = kMaxVolume;
        Samples samples;
        size_t position = 0;  // next frame of the samples
        std::unique_ptr<MixSource> source;
    };
    struct Released {
        Samples samples;
        std::unique_ptr<MixSource> source;
    };

    bool Valid(int channel) const { return channel >= 0 && channel < kChannels; }
    // Takes a channel's sound out (under the mutex) for the caller to let
    // go of outside it.
    static Released Release(Channel& channel);
    // Puts `sound` (its samples or its source, and whether it loops) on
    // `channel` at `volume`, from its start; the sound it played before is
    // let go of outside the mutex.
    bool Start(int channel, Channel sound, int volume);
    void AddSamples(Channel& channel, int frames);
    void AddSource(Channel& channel, int frames);

    mutable std::mutex mutex_;
    std::vector<Channel> channels_;
    std::array<int32_t, kBlockFrames * kOutChannels> sum_{};
    std::array<int16_t, kBlockFrames * kOutChannels> sourceBuffer_{};
};
