// Sound streams and channels on SDL2_mixer. A stream is a decoded chunk; each
// Play gives a channel handle that is never reused, so a handle whose sound
// has ended or whose mixer channel went to another sound is inert.
//
// On the stepped clock (headless runs with a fixed frame time) the channels
// keep the game's time instead of the sound device's: a sound lasts its
// length in the time Advance adds, nothing is mixed, and a channel's end
// never depends on how fast the machine runs the frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

class Audio {
public:
    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the sound device; when it cannot be opened, falls back to SDL's
    // dummy driver. False when even that fails (every call is then inert).
    bool Open();
    void Close();
    bool IsOpen() const { return open_; }

    // Decodes a sound file (Ogg Vorbis, WAV, ... as the mixer supports).
    uint32_t Load(const void* data, size_t size);
    void Free(uint32_t stream);
    uint32_t Play(uint32_t stream, bool loop, int volume);
    void SetVolume(uint32_t channel, int volume);
    void Pause(uint32_t channel);
    void Resume(uint32_t channel);
    void Stop(uint32_t channel);
    void StopAll();
    // True while the channel's sound plays or is paused.
    bool IsPlaying(uint32_t channel);

    // Puts the channels on the stepped clock (before anything plays) or
    // back on the sound device's.
    void SetSteppedClock(bool stepped);
    bool IsSteppedClock() const { return stepped_; }
    // Moves the stepped clock on: unpaused sounds play that much further.
    void Advance(double seconds);
    // Seconds a stream lasts when played once; 0 for an unknown stream.
    double Length(uint32_t stream) const;

    // Engine volume 0..100 (clamped) to mixer volume 0..128.
    static int MixerVolume(int volume);

private:
    struct ChannelRef {
        int mixChannel;
        uint32_t stream;
        // The stepped clock's: seconds still to play, looping, paused.
        double remaining = 0.0;
        bool loop = false;
        bool paused = false;
    };
    uint32_t PlayStepped(uint32_t stream, bool loop);
    // Mixer channel of a live handle, or -1.
    int MixChannelOf(uint32_t channel);
    int FreeMixChannel();

    bool open_ = false;
    bool stepped_ = false;
    uint32_t nextStream_ = 1;
    uint32_t nextChannel_ = 1;
    std::unordered_map<uint32_t, Mix_Chunk*> streams_;
    std::unordered_map<uint32_t, ChannelRef> channels_;
    std::vector<uint32_t> owner_;  // handle currently on each mixer channel
};
